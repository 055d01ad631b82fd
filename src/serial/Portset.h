#pragma once
// Portset: TfrmPortSet, the port settings dialog. It chooses the serial port and its line
// settings and is the only place where the port is opened, configured and closed; start-up, the
// search and the SMS modem's serial change run its Open and Close without showing it.

#include "serial/PortControl.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class IFeedback;
class IFormView;
class IPrompter;
class ISerialLibrary;
class QComboBox;
class QLabel;
class QPushButton;
struct ProgramState;

class TfrmPortSet : public QDialog, public IPortControl
{
    Q_OBJECT
public:
    // Runs the creation step: selects PortNumber and BaudIndex and, in serial mode, opens the
    // port. mainForm and feedback are the main window's (search captions, status panels);
    // stopSearchLoop ends a running search.
    TfrmPortSet(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter,
                IFeedback& feedback, IFormView& mainForm, std::function<void()> stopSearchLoop,
                QWidget* parent = nullptr);

    void Open() override;
    void Close() override;
    void selectLineSettings(int baudPosition, int dataBitsPosition, int stopBitsPosition,
                            int parityPosition) override
    {
        selectLine(baudPosition, dataBitsPosition, stopBitsPosition, parityPosition);
    }

    // Selections by list position, as the search start and the SMS modem's serial change make
    // them. A position outside its list selects nothing.
    void selectPort(int port); // 1 for COM1
    void selectLine(int baudPosition, int dataBitsPosition, int stopBitsPosition,
                    int parityPosition);

    // The text of the last Open for status panel 1, "COM1,9600,NONE,8,1".
    [[nodiscard]] const QString& PortSettingsText() const { return m_portSettingsText; }

    void setStopSearchLoop(std::function<void()> stopSearchLoop);

    // Line codes of the serial library for the texts of the lists. Texts outside the lists give
    // nothing, and the caller keeps the code it had.
    [[nodiscard]] static std::optional<int> baudCode(const QString& text);
    [[nodiscard]] static std::optional<int> parityCode(const QString& text);
    [[nodiscard]] static int dataBitsCode(const QString& text);
    [[nodiscard]] static std::optional<int> stopBitsCode(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ComboBoxPortClick();
    void showDevice();
    void applyLanguage();
    void failedOpen(int port);
    void logOpenFailure(int port);
    [[nodiscard]] int selectedPort() const;

    ProgramState& m_state;
    ISerialLibrary& m_serial;
    IPrompter& m_prompter;
    IFeedback& m_feedback;
    IFormView& m_mainForm;
    std::function<void()> m_stopSearchLoop;
    QString m_portSettingsText;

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
