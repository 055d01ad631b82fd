#pragma once
// SerialPortSession: the serial link. It is the one place where the serial port is opened,
// configured and closed: the port dialog collects the user's choices and calls it, the start-up,
// the search and the SMS modem's change of line settings call it without the dialog. It keeps the
// port number, the line codes, PortOpened and the table of opened ports of the program state,
// writes the link panel ("COM1,9600,NONE,8,1"), and holds the one serial utility (TCommFun)
// through which every frame is written and every poll reads.

#include "core/Link.h"
#include "serial/commfunction.h"

#include <QObject>
#include <QString>

class IFeedback;
class IFrameTap;
class ISerialLibrary;
struct ProgramState;

class SerialPortSession : public QObject, public ILink
{
    Q_OBJECT
public:
    // The choices of the port dialog, as positions in its lists: port 1 for COM1; baud "300" ..
    // "115200", parity "NONE", "ODD", "EVEN", "Mark", "Space", data bits "5" .. "9", stop bits
    // "1", "1.5", "2". -1: nothing chosen.
    struct LineChoice
    {
        int port = 1;
        int baud = -1;
        int parity = -1;
        int dataBits = -1;
        int stopBits = 0;
    };

    SerialPortSession(ProgramState& state, ISerialLibrary& library, IFeedback& feedback,
                      QObject* parent = nullptr);

    // The creation step: the port and speed of the settings (a speed outside the list becomes
    // 115200), no parity, 8 data bits; with the serial link the port is opened at once.
    void start();

    [[nodiscard]] const LineChoice& choice() const { return m_choice; }
    void choose(const LineChoice& choice);
    // Baud, data bits, stop bits and parity by position (the search, the SMS modem's change); a
    // position outside its list chooses nothing.
    void selectLineSettings(int baud, int dataBits, int stopBits, int parity);

    // Opens the chosen port with the chosen line settings, closing any other port the tool holds.
    void Open();
    // Closes the port of PortNumber.
    void Close();

    // ILink
    [[nodiscard]] LinkKind kind() const override { return LinkKind::Com; }
    bool send(const QByteArray& frame) override { return SendSerialFrame(frame); }
    void open() override { Open(); }
    void close() override { Close(); }
    [[nodiscard]] bool isOpen() const override;

    // Writes one frame to PortNumber; never retries, never waits for the answer.
    bool SendSerialFrame(const QByteArray& frame);
    // Told of every frame written (the frame monitor); nullptr: nobody. Not owned.
    void setFrameTap(IFrameTap* tap) { m_tap = tap; }
    // The bytes received since the last poll.
    [[nodiscard]] QByteArray poll();

    // "COM1,9600,NONE,8,1" of the last Open.
    [[nodiscard]] const QString& PortSettingsText() const { return m_portSettingsText; }
    // The device a port names on this machine ("" when none).
    [[nodiscard]] QString deviceName(int port) const;
    [[nodiscard]] bool isMarkedOpen(int port) const;
    [[nodiscard]] TCommFun& commFun() { return m_commFun; }

Q_SIGNALS:
    // The choice changed (the start, the search, the SMS modem's change): the dialog shows it.
    // withPort: the port too, not only the line settings.
    void choiceChanged(bool withPort);
    void opened(int port);
    // An open failed: a running search ends.
    void openFailed(int port);
    // The port was closed: a running search ends.
    void closed(int port);

private:
    void failedOpen(int port);
    void logOpenFailure(int port);

    ProgramState& m_state;
    ISerialLibrary& m_library;
    IFeedback& m_feedback;
    TCommFun m_commFun;
    LineChoice m_choice;
    QString m_portSettingsText;
    IFrameTap* m_tap = nullptr;
};
