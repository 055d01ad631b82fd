#pragma once
// Unit5: TForm5, the network settings and test dialog. Modeless; it exists for the whole run and
// is the network side's view (log, receive lamp, last-receive field, Connect and DisCon, IO
// levels), also while hidden. Its controls come from the network dialog catalogue; what its
// buttons do is NetworkDialog's.

#include "core/NetworkView.h"

#include <QDialog>
#include <memory>

class IFeedback;
class INetworkControl;
class INetworkIo;
class IPrompter;
class Lamp;
class NetworkDialog;
class WidgetForm;
struct ProgramState;

class TForm5 final : public QDialog, public INetworkView
{
    Q_OBJECT
public:
    TForm5(ProgramState& state, IFeedback& mainWindow, IPrompter& prompter,
           INetworkControl& control, INetworkIo& io, QWidget* parent = nullptr);
    ~TForm5() override;

    [[nodiscard]] WidgetForm& form() { return *m_form; }
    [[nodiscard]] NetworkDialog& logic() { return *m_logic; }
    [[nodiscard]] QColor lampColor() const;

    // INetworkView
    void setPinLevel(int pin, int level) override;
    void appendLog(const QString& line) override;
    [[nodiscard]] int logLineCount() const override;
    void clearLog() override;
    void showReceived(const QDateTime& when) override;
    void showConnected(bool connected) override;

    // Captions and font of the current language (on every show, and at once when the language
    // changes while the dialog is open).
    void applyLanguage();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire();

    const ProgramState& m_state;
    std::unique_ptr<WidgetForm> m_form;
    std::unique_ptr<NetworkDialog> m_logic;
    Lamp* m_lamp = nullptr;
    QFont m_designFont;
};
