#pragma once
// FrameMonitorDock: the frame monitor panel of the main window (View › Frame Monitor, Ctrl+M):
// every frame sent and received on either road in a table, filtered by direction and road, the
// selected rows copied as tab-separated text (Ctrl+C), the session saved as a text file. Hidden
// until the user asks for it; the frames are kept all the same, so that it shows what happened
// before it was opened.

#include <QDockWidget>

class FrameMonitor;
class IClock;
class IPrompter;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
struct ProgramState;

class FrameMonitorDock final : public QDockWidget
{
    Q_OBJECT
public:
    // Docks itself at the foot of the window, hidden.
    FrameMonitorDock(const ProgramState& state, IPrompter& prompter, const IClock& clock,
                     QMainWindow& window);

    // The tap the roads report to, and the model of the table.
    [[nodiscard]] FrameMonitor& monitor() { return *m_monitor; }
    [[nodiscard]] QTableView& view() { return *m_view; }

    // The menu entry that shows and hides the panel: it gets its check mark and Ctrl+M.
    void bindMenuEntry(QAction& entry);
    // Captions of the language; the decoded lines follow.
    void applyLanguage(bool english);

    // The selected rows to the clipboard, one line each, the columns separated by tabs.
    void copySelection();
    // Asks for a file and writes every frame kept into it.
    void saveSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildContent();
    void applyDirectionFilter(int position);
    void applyRoadFilter(int position);
    void showCount();
    [[nodiscard]] QString countText(qsizetype all, qsizetype shown) const;

    const ProgramState& m_state;
    IPrompter& m_prompter;
    FrameMonitor* m_monitor = nullptr; // child QObject
    QTableView* m_view = nullptr;
    QComboBox* m_direction = nullptr;
    QComboBox* m_road = nullptr;
    QLabel* m_directionLabel = nullptr;
    QLabel* m_roadLabel = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_english = false;
    bool m_following = true; // the view was at its newest row when frames came
};
