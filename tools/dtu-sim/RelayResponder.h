#pragma once
// RelayResponder: the relay server as the tool meets it, on whole messages and without sockets.
// It answers heartbeats and online checks itself and forwards command frames to the DTU behind
// it, whose answer it passes back. One responder serves every connection and datagram of a
// relay, so they all reach the same DTU.

#include "DeviceSimulator.h"
#include "RelayAssembler.h"
#include "RelayKnobs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace dtusim {

class RelayResponder : public QObject
{
    Q_OBJECT

public:
    // The parameter tags that name the DTU at the relay.
    static constexpr quint8 kGprsIdTag = 0x04;
    static constexpr quint8 kZoneTag = 0x0E;

    // The DTU is not owned and must outlive the responder; only its DTU parameters are used.
    explicit RelayResponder(DeviceSimulator& dtu, QObject* parent = nullptr);

    [[nodiscard]] RelayKnobs& knobs() { return m_knobs; }
    [[nodiscard]] const RelayKnobs& knobs() const { return m_knobs; }
    [[nodiscard]] DeviceSimulator& dtu() { return m_dtu; }
    [[nodiscard]] const DeviceSimulator& dtu() const { return m_dtu; }

    // The GPRS ID and zone the DTU is known by: what its parameters hold, as a DTU logs in to
    // its relay with its configured ID (factory 13800000000 and 0000).
    [[nodiscard]] QByteArray dtuId() const;
    [[nodiscard]] QByteArray dtuZone() const;
    // Powered on, and not taken offline by the knob.
    [[nodiscard]] bool isDtuOnline() const;
    // The DTU's outputs as the last IO set left them: 0 low, 1 high.
    [[nodiscard]] quint8 outputPin5() const { return m_outputPin5; }
    [[nodiscard]] quint8 outputPin8() const { return m_outputPin8; }

    // Acts on one item of the stream and returns what goes back to its sender; empty for
    // nothing.
    [[nodiscard]] QByteArray respond(const RelayMessage& message);

    // Every message received, noise left out, in order.
    [[nodiscard]] const QList<RelayMessage>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }

    // What a message asks, in a few words for the console: "heartbeat", "group read", ...
    [[nodiscard]] static QString describe(const RelayMessage& message);

Q_SIGNALS:
    void messageReceived(const RelayMessage& message);
    // An answer as decided, before it is written.
    void answered(const QByteArray& answer, const RelayMessage& to);
    // A line for the console about what the relay or the DTU did or ignored.
    void noted(const QString& text);

private:
    [[nodiscard]] QByteArray answerHeartbeat(const QByteArray& heartbeat);
    [[nodiscard]] QByteArray answerOnlineCheck(const RelayMessage& message);
    [[nodiscard]] QByteArray forward(const RelayMessage& message);
    [[nodiscard]] QByteArray actOnFrame(const QByteArray& frame);
    [[nodiscard]] bool isEnvelopeSound(const RelayMessage& message);

    DeviceSimulator& m_dtu;
    RelayKnobs m_knobs;
    quint8 m_outputPin5 = 0;
    quint8 m_outputPin8 = 0;
    QList<RelayMessage> m_messages;
};

} // namespace dtusim
