#pragma once
// MainForm: TForm1, the tool's main window. It builds and lays out the controls, owns the timers
// and CommFun, and routes events to the logic.

#include "app/Feedback.h"

#include <QMainWindow>

#include <memory>

class IClock;
class IPrompter;
class ISerialLibrary;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TCommFun;
struct ProgramState;

class TForm1 : public QMainWindow, public IFeedback
{
    Q_OBJECT
public:
    TForm1(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter, const IClock& clock,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // IFeedback
    void setStatus(StatusPanel panel, const QString& text) override;
    [[nodiscard]] QString status(StatusPanel panel) const override;
    void appendLog(const QString& line) override;
    void clearLog() override;
    [[nodiscard]] QStringList logLines() const override;
    [[nodiscard]] IPrompter& prompter() override { return m_prompter; }

    [[nodiscard]] QTimer* pollTimer() const { return m_timer1; }
    [[nodiscard]] bool aboutEntryVisible() const { return m_aboutVisible; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void openPortAtStart();

    ProgramState& m_state;
    ISerialLibrary& m_serial;
    IPrompter& m_prompter;
    const IClock& m_clock;
    std::unique_ptr<TCommFun> m_commFun;
    bool m_aboutVisible = false;
    bool m_closed = false;

    QTimer* m_timer1 = nullptr; // serial poll, 20 ms
    QLabel* m_panels[3] = {};
    QPlainTextEdit* m_log = nullptr;
};
