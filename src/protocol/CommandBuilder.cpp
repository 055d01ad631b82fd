#include "protocol/CommandBuilder.h"

#include "core/Conversions.h"
#include "core/GlobleVar.h"
#include "params/ParameterTables.h"

#include <optional>

namespace {

constexpr char kFrameStart = 0x7B;
constexpr char kFrameEnd = 0x7C;
constexpr quint8 kNetworkHead[] = {0xA8, 0x81};
constexpr int kMaxPayload = 0xFFFF;

// 7B cmd LH LL payload 7C. The length bytes always count the payload that follows, also for a
// set whose encoder gave no length text.
QByteArray deviceFrame(quint8 command, const QByteArray& payload)
{
    if (payload.size() > kMaxPayload)
        return {};
    QByteArray frame;
    frame.reserve(payload.size() + 5);
    frame.append(kFrameStart);
    frame.append(char(command));
    frame.append(char((payload.size() >> 8) & 0xFF));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    frame.append(kFrameEnd);
    return frame;
}

// The tags a group read asks for are the tags of that group, in its order: 83 50 .. 5F for the
// backup numbers, 60 .. 6F for the IO alarm settings.
QByteArray tagList(quint8 selector)
{
    const int group = selector == Command::ReadBackupNumbers ? 5 : 6;
    QByteArray tags;
    for (const auto& row : ParameterTables::dtuGroup(group))
        tags.append(char(row.tag));
    return tags;
}

bool isGroupRead(quint8 command)
{
    return command == Command::ReadBackupNumbers || command == Command::ReadIoAlarm;
}

// Output pin 5 then pin 8, each 00 low or 01 high; the group is the two levels as decimal digits.
std::optional<QByteArray> ioOutputs(int group)
{
    switch (group) {
    case 0:
        return QByteArray("\x00\x00", 2);
    case 1:
        return QByteArray("\x00\x01", 2);
    case 10:
        return QByteArray("\x01\x00", 2);
    case 11:
        return QByteArray("\x01\x01", 2);
    default:
        return std::nullopt;
    }
}

QByteArray serialFrame(quint8 command, const QByteArray& records)
{
    switch (command) {
    case Command::SetGroup:
        return deviceFrame(command, records);
    case Command::ReadAll:
        return deviceFrame(command, {});
    case Command::ReadBackupNumbers:
    case Command::ReadIoAlarm:
        return deviceFrame(Command::ReadAll, tagList(command));
    case Command::Restore:
    case Command::Restart:
        return deviceFrame(command, {});
    default:
        return {};
    }
}

QByteArray networkFrame(const ProgramState& state, quint8 command, int group,
                        const QByteArray& records)
{
    switch (command) {
    case Command::NetSetGroup:
        return BuildNetworkFrame(state, command, records);
    case Command::NetReadAll:
    case Command::NetRestore:
    case Command::Restart:
    case Command::NetReadIo:
        return BuildNetworkFrame(state, command, {});
    case Command::ReadBackupNumbers:
    case Command::ReadIoAlarm:
        return BuildNetworkFrame(state, command, tagList(command));
    case Command::NetSetIo:
        if (const auto outputs = ioOutputs(group))
            return BuildNetworkFrame(state, command, *outputs);
        return {};
    default:
        return {};
    }
}

} // namespace

bool SetUsesSmsModemEncoder(const ProgramState& state, LinkKind link)
{
    return state.DeviceKind == 1 && link == LinkKind::Com;
}

QByteArray BuildCommandFrame(const ProgramState& state, LinkKind link, quint8 command, int group,
                             const QByteArray& records)
{
    switch (link) {
    case LinkKind::Com:
        return serialFrame(command, records);
    case LinkKind::Network:
        return networkFrame(state, command, group, records);
    }
    return {};
}

QByteArray BuildNetworkFrame(const ProgramState& state, quint8 command, const QByteArray& payload)
{
    const bool groupRead = isGroupRead(command);
    QByteArray frame;
    frame.reserve(24 + payload.size());
    for (const quint8 b : kNetworkHead)
        frame.append(char(b));
    // 11 and 4 ASCII characters, one byte each.
    frame.append(state.TargetGPRSID.toLatin1());
    frame.append(state.TargetZone.toLatin1());
    frame.append(char(groupRead ? Command::NetReadAll : command));
    frame.append(char(state.TargetZonValid ? 0x01 : 0x00));
    if (command == Command::NetSetGroup) {
        if (payload.size() > kMaxPayload)
            return {};
        frame.append(char((payload.size() >> 8) & 0xFF));
        frame.append(char(payload.size() & 0xFF));
        frame.append(payload);
    } else if (command == Command::NetSetIo) {
        frame.append(payload);
    }
    frame.append(char(Conversions::SumChecksum(frame)));
    // The tag list of a group read follows the checksum and is not covered by it.
    if (groupRead)
        frame.append(payload);
    return frame;
}
