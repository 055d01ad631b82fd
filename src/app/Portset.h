#pragma once
// Portset: TfrmPortSet, the port settings dialog. It shows the port and line settings chosen in the
// serial port session and the device the chosen COMn names, and hands the user's choices to the
// session's Open and Close; the session tells it the outcome.

#include "serial/SerialPortSession.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
struct ProgramState;

class TfrmPortSet : public QDialog
{
    Q_OBJECT
public:
    TfrmPortSet(const ProgramState& state, SerialPortSession& session, QWidget* parent = nullptr);

    // The Open and Close buttons.
    void Open();
    void Close();
    // Chooses a port in the list, as the user would (1 for COM1); a number outside it changes
    // nothing.
    void selectPort(int port);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChoice(bool withPort);
    [[nodiscard]] SerialPortSession::LineChoice listsChoice() const;
    void ComboBoxPortClick();
    void showDevice();
    void applyLanguage();

    const ProgramState& m_state;
    SerialPortSession& m_session;

    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_startBits = nullptr;
    QComboBox* m_stopBits = nullptr;
    QLabel* m_device = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_exit = nullptr;
};
