// libFuzzer target for the network road's receive side: chunks of any bytes arriving on the TCP
// connection or as UDP datagrams, each recognised as the relay's heartbeat or online-check answer
// or handed to the reply dispatcher in network mode, under any operation in progress. The
// identities the relay's answers are compared with are the ones of the settings.
#include "DispatchRig.h"
#include "FakeSockets.h"
#include "FuzzApp.h"
#include "FuzzInput.h"
#include "net/RelayConnection.h"

namespace {

const char* const kOperations[] = {"", "Read", "Set", "Restar"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    FuzzInput in(data, size);
    const uint8_t mode = in.byte();

    DispatchRig rig(mode & 0x01);
    rig.state.Link = LinkKind::Network;
    rig.state.DeviceKind = (mode >> 1) & 1;
    rig.state.Protocol = QLatin1String((mode & 0x04) ? "UDP" : "TCP");
    rig.state.ServerIP = QStringLiteral("relay.test");
    rig.state.TcpPort = 9000;
    rig.state.UdpPort = 9001;
    rig.state.LocalID = QStringLiteral("13912345678");
    rig.state.LocalZone = QStringLiteral("0755");
    rig.state.TargetGPRSID = QStringLiteral("13800000001");
    rig.state.CurrentOperation = QLatin1String(kOperations[(mode >> 3) & 3]);
    if (mode & 0x20)
        rig.feedback.boxes.confirmAnswers.push_back(true);

    FakeNetworkView dialog;
    FakeClientSocket tcp;
    FakeDatagramSocket udp;
    QTimer heartbeat;
    QTimer onlineCheck;
    RelayConnection relay({rig.state, rig.feedback, rig, tcp, udp, heartbeat, onlineCheck});
    relay.setView(dialog);
    relay.StartUp();
    if (tcp.isConnecting())
        tcp.connectNow();

    while (!in.atEnd()) {
        const bool datagram = in.byte() & 1;
        const QByteArray chunk = in.block();
        if (datagram)
            udp.handlers.received(chunk);
        else
            tcp.arrive(chunk);
    }
    return 0;
}
