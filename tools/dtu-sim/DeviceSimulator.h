#pragma once
// DeviceSimulator: a DTU or SMS modem as the tool sees it on its serial line. It is fed the bytes
// the tool sends and emits the bytes the device answers, piece by piece with the delay before
// each, so it runs the same over a pseudo-terminal and inside a unit test.

#include "FrameAssembler.h"
#include "ParameterStore.h"
#include "SimKnobs.h"
#include "core/Clock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

namespace dtusim {

// One message an SMS modem was asked to send.
struct SmsMessage
{
    quint8 lengthByte = 0; // data type in the top two bits when the tool's "new version" is on
    QByteArray number;
    QByteArray content;
};

class DeviceSimulator : public QObject
{
    Q_OBJECT

public:
    // A frame left unfinished this long is dropped when the next bytes come in, as a device's
    // receiver gives up on a frame whose rest never came.
    static constexpr int kStaleFrameMs = 1000;

    explicit DeviceSimulator(QObject* parent = nullptr);

    [[nodiscard]] SimKnobs& knobs() { return m_knobs; }
    [[nodiscard]] const SimKnobs& knobs() const { return m_knobs; }

    // The time base of the search window and of stale frames; not owned, must outlive the
    // simulator. Without one the local clock is used.
    void setClock(const IClock* clock);

    void powerOn(); // also a power cycle when already on
    void powerOnAfter(int ms);
    void powerOff();
    [[nodiscard]] bool isPoweredOn() const { return m_powered; }
    [[nodiscard]] bool isInSettingMode() const { return m_powered && m_settingMode; }
    [[nodiscard]] bool isSearchWindowOpen() const;

    // Bytes from the tool, in any split.
    void receive(QByteArrayView bytes);

    // The parameters of the current device kind.
    [[nodiscard]] ParameterStore& parameters();
    [[nodiscard]] const ParameterStore& parameters() const;
    // The parameters the device holds as the given kind, whichever kind it is now: the relay
    // reaches the DTU, never the SMS modem.
    [[nodiscard]] ParameterStore& parameters(DeviceKind kind);
    [[nodiscard]] const ParameterStore& parameters(DeviceKind kind) const;

    // A restart commanded over the network: the device restarts as for 7B 9A 00 00 7C but says
    // nothing on its serial line, since the answer goes back through the relay.
    void restartFromNetwork();

    // Every whole frame received while powered, in order: bursts, commands, SMS frames.
    [[nodiscard]] const QList<QByteArray>& receivedFrames() const { return m_frames; }
    // Every byte received while powered, as it came: what no frame holds too (a type B message
    // is its content alone).
    [[nodiscard]] const QByteArray& receivedBytes() const { return m_bytes; }
    [[nodiscard]] const QList<SmsMessage>& smsMessages() const { return m_smsMessages; }
    void clearLogs();

    // Text the modem passes on to the tool unasked, such as an SMS it received.
    void deliverUnsolicited(const QByteArray& bytes);

    [[nodiscard]] static QByteArray frame(quint8 code, QByteArrayView payload = {});

Q_SIGNALS:
    void frameReceived(const QByteArray& frame);
    // A whole answer, leading noise included, as it is decided; its first piece goes out
    // delayMs after the answer before it, the others follow.
    void answered(const QByteArray& bytes, int delayMs);
    // One piece for the line, to be written delayMs after the piece before it.
    void transmit(const QByteArray& piece, int delayMs);
    // A line for the console about what the device did or ignored.
    void noted(const QString& text);
    void stateChanged();

private:
    [[nodiscard]] qint32 now() const;
    [[nodiscard]] qint32 elapsedSince(qint32 then) const;
    [[nodiscard]] Framing framing() const;
    void handle(const ReceivedFrame& frame);
    void handleBurst(const QByteArray& burst);
    void handleCommand(const QByteArray& frame);
    void handleSms(const QByteArray& frame);
    void restart();
    void leaveForWorkMode();
    void answer(const QByteArray& bytes, int firstDelayMs = 0);

    SimKnobs m_knobs;
    SystemClock m_systemClock;
    const IClock* m_clock = &m_systemClock;
    QTimer m_powerOnTimer;

    bool m_powered = false;
    bool m_settingMode = false;
    qint32 m_poweredAt = 0;
    qint32 m_lastReceiveAt = 0;
    FrameAssembler m_assembler;
    std::array<ParameterStore, 2> m_stores{ParameterStore(DeviceKind::Dtu),
                                           ParameterStore(DeviceKind::SmsModem)};
    QList<QByteArray> m_frames;
    QByteArray m_bytes;
    QList<SmsMessage> m_smsMessages;
};

} // namespace dtusim
