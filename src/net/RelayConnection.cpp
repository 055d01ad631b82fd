/*
 * Keeps the link to the relay server and sends every frame through it, over TCP or UDP by the
 * Protocol setting. networkSend builds the frame with RelayFrames and hands it to tcpSend or
 * udpSend. Over TCP without a connection, the frame is queued and an attempt is started; the queue
 * is flushed in onConnected or dropped after kQueueDeadlineMs. Failed attempts retry after a pause
 * that doubles up to kLastRetryMs. handleChunk takes data from both transports, recognises
 * heartbeat and online-check answers, and passes anything else to the reply sink.
 */
#include "net/RelayConnection.h"

#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/FrameTap.h"
#include "core/GlobleVar.h"
#include "core/NetworkView.h"
#include "core/Prompter.h"
#include "core/ReplySink.h"
#include "net/ClientSocket.h"
#include "net/DatagramSocket.h"
#include "net/LocalTimeText.h"
#include "net/RelayFrames.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <climits>
#include <exception>

namespace {

// Stands in for the network dialog until it is given.
NullNetworkView& noView()
{
    static NullNetworkView view;
    return view;
}

bool validPort(int port)
{
    // 1 to 65535; 0 counts as no port.
    return port > 0 && port <= 0xFFFF;
}

// "(TCP)" in the texts of data that came on the connection, "(UDP)" for a datagram.
QString tagged(const char* text, bool udp)
{
    // Only the "(TCP)" marker is replaced, so a text without it reads the same on both transports.
    QString s = QString::fromUtf8(text);
    if (udp)
        s.replace(QLatin1String("(TCP)"), QLatin1String("(UDP)"));
    return s;
}

} // namespace

RelayConnection::RelayConnection(Parts parts, QObject* parent)
    : QObject(parent)
    , m_state(parts.state)
    , m_feedback(parts.feedback)
    , m_replies(parts.replies)
    , m_tcp(parts.tcp)
    , m_udp(parts.udp)
    , m_heartbeat(parts.heartbeat)
    , m_onlineCheck(parts.onlineCheck)
    , m_view(&noView())
{
    // Both timers fire once per start: each deadline or retry is armed explicitly.
    m_queueTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    connect(&m_queueTimer, &QTimer::timeout, this, &RelayConnection::queueExpired);
    connect(&m_retryTimer, &QTimer::timeout, this, &RelayConnection::retryDue);
    connect(&m_heartbeat, &QTimer::timeout, this, &RelayConnection::heartbeatTimerTick);
    connect(&m_onlineCheck, &QTimer::timeout, this, &RelayConnection::onlineCheckTimerTick);

    // The sockets call back only through these lambdas, which the destructor clears.
    m_tcp.setHandlers({
        .connected = [this] { onConnected(); },
        .disconnected = [this] { onDisconnected(); },
        .error = [this](const QString& reason) { onError(reason); },
        .readyRead = [this] { onReadyRead(); },
    });
    m_udp.setHandlers({
        .received = [this](const QByteArray& datagram) { handleChunk(datagram, Transport::Udp); },
        .sendFailed =
            [this](const QString&) {
                message(QStringLiteral("Send Error(UDP)!"),
                        QStringLiteral("向服务器UDP协议发送数据时出现错误！"));
            },
    });
}

RelayConnection::~RelayConnection()
{
    // The sockets may outlive this object: nothing of it must be called any more.
    m_tcp.setHandlers({});
    m_udp.setHandlers({});
}

void RelayConnection::setView(INetworkView& view)
{
    m_view = &view;
    // A newly given view is brought to the current connection state at once.
    m_view->showConnected(m_connected);
}

QString RelayConnection::pick(const QString& en, const QString& cn) const
{
    // The argument order swaps: English first here, Chinese first for pickCn.
    return m_state.pickCn(cn, en);
}

void RelayConnection::message(const QString& en, const QString& cn)
{
    m_feedback.setStatus(StatusPanel::Operation, pick(en, cn));
}

QString RelayConnection::serverAddress() const
{
    // CurrentServer 1 means the first address; any other value means the second.
    return m_state.CurrentServer == 1 ? m_state.ServerIP : m_state.ServerIP2;
}

void RelayConnection::StartUp()
{
    // The host is the current server's address from now on, whatever the protocol: a switch to
    // TCP in the dialog then reaches the server without a Connect.
    m_host = serverAddress();
    // An invalid TCP port is stored as 0, which hostKnown treats as no server.
    m_port = quint16(validPort(m_state.TcpPort) ? m_state.TcpPort : 0);
    // With UDP, only host and port are recorded: no connection is made.
    if (m_state.Protocol != QLatin1String("TCP"))
        return;
    if (m_host.isEmpty() || m_port == 0) {
        message(QStringLiteral("Connect Error！"), QStringLiteral("连接出错！"));
        return;
    }
    attempt();
}

bool RelayConnection::send(const QByteArray& frame)
{
    return networkSend(PayloadKind::SendData, frame, Origin::User);
}

void RelayConnection::open()
{
    // Does nothing while connected, while an attempt is running, or without both host and port.
    if (!m_connected && !m_tcp.isConnecting() && hostKnown())
        attempt();
}

void RelayConnection::close()
{
    Disconnect();
}

void RelayConnection::NetworkSend(PayloadKind kind, const QByteArray& payload)
{
    (void)networkSend(kind, payload, Origin::User);
}

bool RelayConnection::networkSend(PayloadKind kind, const QByteArray& payload, Origin origin)
{
    // HeartData ignores the payload and builds the heartbeat frame from the state alone.
    const QByteArray bytes = kind == PayloadKind::HeartData
                                 ? RelayFrames::HeartbeatFrame(m_state)
                                 : RelayFrames::SendData(m_state, payload);
    if (m_state.Protocol == QLatin1String("UDP"))
        return udpSend(bytes);
    if (m_state.Protocol == QLatin1String("TCP"))
        return tcpSend(bytes, origin);
    return false; // any other protocol text sends nothing
}

bool RelayConnection::hostKnown() const
{
    return !m_host.isEmpty() && m_port != 0;
}

void RelayConnection::tellNoServer()
{
    // Once, not at every tick: the timers of a settings file may run in serial mode too.
    if (m_noServerTold)
        return;
    m_noServerTold = true;
    message(QStringLiteral("No relay server is set: nothing is sent to the network."),
            QStringLiteral("未设置服务器，数据没有发送到网络。"));
}

void RelayConnection::logSent(const QByteArray& bytes)
{
    if (m_state.ShowCommands)
        m_feedback.appendLog(QStringLiteral("Send:") + Conversions::BytesToHex(bytes, true));
}

bool RelayConnection::tcpWrite(const QByteArray& bytes)
{
    if (!m_tcp.write(bytes))
        return false;
    // The tap sees only bytes the socket accepted.
    if (m_tap)
        m_tap->frame(FrameDirection::Send, FrameRoad::Tcp, 0, bytes);
    return true;
}

bool RelayConnection::tcpSend(const QByteArray& bytes, Origin origin)
{
    // Logged before the outcome is known, so a logged frame may still fail or expire in the queue.
    logSent(bytes);
    if (m_connected) {
        if (tcpWrite(bytes))
            return true;
        message(QStringLiteral("Send Error(TCP)!"),
                QStringLiteral("向服务器TCP协议发送数据时出现错误！"));
        return false;
    }
    if (!hostKnown()) {
        tellNoServer();
        return false;
    }
    // Not connected: the bytes wait for the connection, which is opened unless an attempt is
    // under way or planned (a request of the user brings a planned one forward).
    m_queue.append(bytes);
    // The deadline runs from the first queued frame and is not restarted for later ones, so every
    // frame waits at most kQueueDeadlineMs from that first one.
    if (!m_queueTimer.isActive())
        m_queueTimer.start(kQueueDeadlineMs);
    if (m_tcp.isConnecting())
        return true;
    // True here means queued, not sent; a timer send leaves a planned retry in place.
    if (m_retryTimer.isActive() && origin == Origin::Timer)
        return true;
    m_retryTimer.stop();
    attempt();
    return true;
}

bool RelayConnection::udpSend(const QByteArray& bytes)
{
    const QString host = serverAddress();
    // Empty bytes are refused before any logging.
    if (bytes.isEmpty())
        return false;
    if (host.isEmpty()) {
        tellNoServer();
        return false;
    }
    logSent(bytes);
    // The UDP port setting is checked on every send; it is not the port recorded in StartUp.
    if (!validPort(m_state.UdpPort)) {
        message(QStringLiteral("Send Error(UDP)!"),
                QStringLiteral("向服务器UDP协议发送数据时出现错误！"));
        return false;
    }
    // True only means handed to the socket: an unresolved host or a failed write arrives later
    // through sendFailed.
    m_udp.send(bytes, host, quint16(m_state.UdpPort));
    if (m_tap)
        m_tap->frame(FrameDirection::Send, FrameRoad::Udp, 0, bytes);
    return true;
}

void RelayConnection::HeartbeatTick()
{
    (void)networkSend(PayloadKind::HeartData, {}, Origin::User);
}

void RelayConnection::heartbeatTimerTick()
{
    (void)networkSend(PayloadKind::HeartData, {}, Origin::Timer);
}

void RelayConnection::onlineCheckTimerTick()
{
    (void)networkSend(PayloadKind::SendData, RelayFrames::kCheckOnline, Origin::Timer);
}

bool RelayConnection::Connect(const QString& host, int port)
{
    // Retries stop and the socket closes before validation, so a refused Connect still leaves the
    // link closed.
    m_retryTimer.stop();
    m_tcp.close();
    if (host.isEmpty() || !validPort(port))
        return false;
    m_host = host;
    m_port = quint16(port);
    // A new server lets the no-server notice be shown again.
    m_noServerTold = false;
    attempt();
    return true;
}

void RelayConnection::Disconnect()
{
    const bool retryPlanned = m_retryTimer.isActive();
    m_retryTimer.stop();
    // An established connection reports its end through the disconnected event.
    m_tcp.close();
    // Status is set here only when a retry was planned with no connection, since no disconnected
    // event follows then.
    if (retryPlanned && !m_connected)
        m_feedback.setStatus(StatusPanel::Link, pick(QStringLiteral("TCP disconnect! "),
                                                     QStringLiteral("连接被断开！")));
}

void RelayConnection::applyTimers()
{
    const auto apply = [](QTimer& timer, bool enabled, int seconds) {
        // A huge period from the settings file must not wrap round.
        timer.setInterval(std::clamp(seconds, 0, INT_MAX / 1000) * 1000);
        // start restarts a running timer, so a changed interval takes effect at once.
        enabled ? timer.start() : timer.stop();
    };
    apply(m_heartbeat, m_state.HeartEnabled, m_state.HeartInterval);
    apply(m_onlineCheck, m_state.CheckOnlineEnabled, m_state.CheckOnlineInterval);
}

void RelayConnection::attempt()
{
    ++m_attempts;
    // Closing first ends any earlier attempt before the new one opens.
    m_tcp.close();
    m_tcp.open(m_host, m_port);
}

void RelayConnection::retryDue()
{
    // Skipped when the link came back or another attempt started in the meantime.
    if (!m_connected && !m_tcp.isConnecting() && hostKnown())
        attempt();
}

void RelayConnection::queueExpired()
{
    m_queueTimer.stop();
    // Frames are dropped only when still unsent and the link is down.
    if (m_queue.isEmpty() || m_connected)
        return;
    const qsizetype dropped = m_queue.size();
    m_queue.clear();
    message(QStringLiteral("No connection to the relay server within 10 s: %1 frame(s) not sent.")
                .arg(dropped),
            QStringLiteral("10秒内未能连接到服务器，%1帧数据没有发送。").arg(dropped));
}

int RelayConnection::retryDelayMs() const
{
    // 0 means no retry is planned.
    return m_retryTimer.isActive() ? m_retryTimer.interval() : 0;
}

void RelayConnection::dialogLog(const QString& line)
{
    // Past kDialogLogLines lines, the log is cleared as a whole before the new line is added.
    if (m_view->logLineCount() > kDialogLogLines)
        m_view->clearLog();
    m_view->appendLog(line);
}

void RelayConnection::onConnected()
{
    m_connected = true;
    // A connection resets the back-off to its first pause.
    m_nextRetryMs = kFirstRetryMs;
    m_retryTimer.stop();
    const bool first = m_state.CurrentServer == 1;
    const QString server =
        pick(first ? QStringLiteral("Server No.1") : QStringLiteral("Server No.2"),
             first ? QStringLiteral("服务器一") : QStringLiteral("服务器二"));
    m_feedback.setStatus(StatusPanel::Link, pick(QStringLiteral("TCP Connected Successfully!("),
                                                 QStringLiteral("连接成功！(")) +
                                                server + QLatin1Char(')'));
    dialogLog(pick(QStringLiteral("TCP Connected Successfully!"), QStringLiteral("TCP连接成功！")));
    m_view->showConnected(true);

    // What waited for the connection goes out now, in order.
    m_queueTimer.stop();
    // The queue is emptied before writing, so a write failure drops the rest of the batch rather
    // than leaving it queued.
    const QList<QByteArray> waiting = std::exchange(m_queue, {});
    for (const QByteArray& bytes : waiting) {
        if (!tcpWrite(bytes)) {
            message(QStringLiteral("Send Error(TCP)!"),
                    QStringLiteral("向服务器TCP协议发送数据时出现错误！"));
            break;
        }
    }
}

void RelayConnection::onDisconnected()
{
    m_connected = false;
    m_feedback.setStatus(StatusPanel::Link,
                         pick(QStringLiteral("TCP disconnect! "), QStringLiteral("连接被断开！")));
    dialogLog(pick(QStringLiteral("TCP disconnect!"), QStringLiteral("TCP连接被断开！")));
    m_view->showConnected(false);
}

void RelayConnection::onError(const QString&)
{
    m_connected = false;
    m_tcp.close();
    // The next attempt after a pause that doubles up to its ceiling; a connection resets it.
    const int delay = m_nextRetryMs;
    // With a first pause F, the pauses run F, 2F, 4F and so on, each capped at kLastRetryMs.
    m_nextRetryMs = std::min(2 * m_nextRetryMs, kLastRetryMs);
    m_retryTimer.start(delay);
    // The status shows the wall-clock time of the next attempt: an error at 10:00:00 with a 5000
    // ms pause shows 10:00:05.
    const QString at = QTime::currentTime().addMSecs(delay).toString(QStringLiteral("HH:mm:ss"));
    m_feedback.setStatus(
        StatusPanel::Link,
        pick(QStringLiteral("Connect Error! ") + QStringLiteral("Next attempt at ") + at,
             QStringLiteral("连接出错！") + at + QStringLiteral(" 重新连接")));
    dialogLog(pick(QStringLiteral("TCP Connect Error!"), QStringLiteral("TCP连接出错！")));
    m_view->showConnected(false);
}

void RelayConnection::onReadyRead()
{
    handleChunk(m_tcp.readAll(), Transport::Tcp);
}

void RelayConnection::handleChunk(const QByteArray& chunk, Transport transport)
{
    // An empty read, such as readAll with nothing buffered, is ignored.
    if (chunk.isEmpty())
        return;
    const bool udp = transport == Transport::Udp;
    // The tap sees the raw chunk before any recognition.
    if (m_tap)
        m_tap->frame(FrameDirection::Receive, udp ? FrameRoad::Udp : FrameRoad::Tcp, 0, chunk);
    // Any std::exception from recognition or dispatch becomes an error box, and that chunk is not
    // handled further.
    try {
        // The last-receive time is updated for every chunk, even one whose handling then throws.
        m_view->showReceived(QDateTime::currentDateTime());
        const RelayFrames::Answer answer = RelayFrames::Recognise(chunk, m_state);
        switch (answer.kind) {
        case RelayFrames::AnswerKind::Heartbeat:
            message(tagged("Recieved Heartbeat answer from network(TCP)!", udp),
                    tagged("收到网络(TCP)心跳的应答！", udp));
            break;
        case RelayFrames::AnswerKind::OnlineCheck:
            showOnlineState(answer.id, answer.online);
            message(tagged("Recieved Checkonline answer from network(TCP)!", udp),
                    tagged("收到网络(TCP)在线检测的应答！", udp));
            break;
        case RelayFrames::AnswerKind::Other:
            message(tagged("Recieved data from network(TCP)!", udp),
                    tagged("收到来自网络(TCP)的数据！", udp));
            // Only unrecognised data reaches the reply sink; heartbeat and online answers stop
            // here.
            m_replies.DispatchReply(chunk);
            break;
        }
    } catch (const std::exception&) {
        m_feedback.prompter().error(QStringLiteral("Error when recieve data from netwrok!"));
    }
}

void RelayConnection::showOnlineState(const QString& id, bool online)
{
    const QString state = online ? pick(QStringLiteral(":Online"), QStringLiteral(":在线"))
                                 : pick(QStringLiteral(":Offline"), QStringLiteral(":离线"));
    // Logs the local time text, then ':', the id, then ":Online" or ":Offline" in the chosen
    // language.
    dialogLog(LocalTimeText(QDateTime::currentDateTime()) + QLatin1Char(':') + id + state);
}
