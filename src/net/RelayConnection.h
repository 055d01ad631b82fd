#pragma once
// RelayConnection: the road to a DTU through the relay server. It sends the heartbeat, the online
// check and every network command (TCP on one client connection, or UDP datagrams), recognises the
// relay's answers to the first two, and hands everything else to the reply dispatcher as a block
// from the serial line would be.
//
// Nothing here waits: a frame given while the connection is being opened waits in a queue and
// goes out in order on the connected event (or is dropped, with a word to the user, when no
// connection comes within ten seconds); after a failed attempt the next one comes after a pause
// that doubles from one second up to thirty, so an unreachable relay costs next to nothing.

#include "core/Link.h"
#include "net/NetworkControl.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class IClientSocket;
class IDatagramSocket;
class IFeedback;
class IFrameTap;
class INetworkView;
class IReplySink;
struct ProgramState;

class RelayConnection final : public QObject, public ILink, public INetworkControl
{
    Q_OBJECT
public:
    static constexpr int kQueueDeadlineMs = 10'000;
    static constexpr int kFirstRetryMs = 1'000;
    static constexpr int kLastRetryMs = 30'000;
    static constexpr int kDialogLogLines = 100; // more than this and the next line starts afresh

    struct Parts
    {
        ProgramState& state;
        IFeedback& feedback; // the connection and message panels, the log, the error box
        IReplySink& replies;
        IClientSocket& tcp;
        IDatagramSocket& udp;
        QTimer& heartbeat;   // Timer3
        QTimer& onlineCheck; // Timer4
    };

    explicit RelayConnection(Parts parts, QObject* parent = nullptr);
    ~RelayConnection() override;

    // The network dialog, which shows the log, the lamp and the connection state. Until it is
    // given, nothing is shown there.
    void setView(INetworkView& view);

    // Told of every message that leaves (heartbeat, online check, command: after it was handed to
    // the socket) and every chunk that comes in (the frame monitor); nullptr: nobody. Not owned.
    void setFrameTap(IFrameTap* tap) { m_tap = tap; }

    // The connection at start, in network mode: TCP opens to the current server at once.
    void StartUp();

    // ILink: a frame given to the link is a SendData payload.
    [[nodiscard]] LinkKind kind() const override { return LinkKind::Network; }
    bool send(const QByteArray& frame) override;
    void open() override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return m_connected; }

    // INetworkControl
    void NetworkSend(PayloadKind kind, const QByteArray& payload = {}) override;
    void HeartbeatTick() override;
    [[nodiscard]] bool isConnected() const override { return m_connected; }
    [[nodiscard]] bool Connect(const QString& host, int port) override;
    void Disconnect() override;
    void applyTimers() override;

    // The continuations of the two pauses; their timers call them, tests may too.
    void retryDue();
    void queueExpired();

    // For the tests and the benchmark: the pause before the next attempt (0 when none is
    // planned), the frames waiting for the connection, the attempts made so far.
    [[nodiscard]] int retryDelayMs() const;
    [[nodiscard]] qsizetype waitingFrames() const { return m_queue.size(); }
    [[nodiscard]] int attempts() const { return m_attempts; }

private:
    enum class Transport
    {
        Tcp,
        Udp,
    };
    // Who asked: the user's requests try at once; the timers wait for a planned attempt.
    enum class Origin
    {
        User,
        Timer,
    };

    bool networkSend(PayloadKind kind, const QByteArray& payload, Origin origin);
    bool tcpSend(const QByteArray& bytes, Origin origin);
    bool udpSend(const QByteArray& bytes);
    void heartbeatTimerTick();
    void onlineCheckTimerTick();

    void onConnected();
    void onDisconnected();
    void onError(const QString& reason);
    void onReadyRead();
    void handleChunk(const QByteArray& chunk, Transport transport);
    void showOnlineState(const QString& id, bool online);

    // Opens the connection with the host and port as last set.
    void attempt();
    [[nodiscard]] bool hostKnown() const;
    void tellNoServer();
    void logSent(const QByteArray& bytes);
    // Writes to the TCP connection; true when the socket took the bytes.
    bool tcpWrite(const QByteArray& bytes);
    void dialogLog(const QString& line);
    void message(const QString& en, const QString& cn);
    [[nodiscard]] QString pick(const QString& en, const QString& cn) const;
    [[nodiscard]] QString serverAddress() const;

    ProgramState& m_state;
    IFeedback& m_feedback;
    IReplySink& m_replies;
    IClientSocket& m_tcp;
    IDatagramSocket& m_udp;
    QTimer& m_heartbeat;
    QTimer& m_onlineCheck;
    INetworkView* m_view;
    IFrameTap* m_tap = nullptr;

    QString m_host; // set by the start-up step and by Connect
    quint16 m_port = 0;
    bool m_connected = false;
    bool m_noServerTold = false;
    int m_attempts = 0;

    QList<QByteArray> m_queue;
    QTimer m_queueTimer;
    QTimer m_retryTimer;
    int m_nextRetryMs = kFirstRetryMs;
};
