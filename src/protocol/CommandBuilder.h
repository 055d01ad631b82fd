#pragma once
// CommandBuilder: the bytes of every command the tool sends, in the serial framing
// (7B cmd LH LL payload 7C) or the network framing (A8 81 id zone cmd flag ... checksum).

#include "core/Link.h"

#include <QByteArray>

struct ProgramState;

namespace Command {
inline constexpr quint8 SetGroup = 0x91;   // serial set
inline constexpr quint8 ReadAll = 0x94;    // serial read
inline constexpr quint8 Restore = 0x95;    // serial restore
inline constexpr quint8 Restart = 0x9A;    // both links
inline constexpr quint8 SwitchMode = 0x99; // built by the mode switch itself
inline constexpr quint8 ReadBackupNumbers = 0x1E;
inline constexpr quint8 ReadIoAlarm = 0x1F;
inline constexpr quint8 NetSetGroup = 0x81;
inline constexpr quint8 NetReadAll = 0x80;
inline constexpr quint8 NetRestore = 0x82;
inline constexpr quint8 NetSetIo = 0x04;
inline constexpr quint8 NetReadIo = 0x06;
} // namespace Command

// The complete frame of the command on the link's road, or an empty frame when the command is not
// defined there. records: the encoded records of a set (0x91, 0x81), as the group's encoder gave
// them; group: the output choice of 0x04 (0, 1, 10 or 11; any other value gives an empty frame,
// as an IO set without its two pin states is no frame), ignored otherwise. The network frames
// take the target's identity from the state.
[[nodiscard]] QByteArray BuildCommandFrame(const ProgramState& state, LinkKind link, quint8 command,
                                           int group, const QByteArray& records = {});

// Whether a set on this link takes the SMS modem's records: only over the serial line in the SMS
// modem work mode (and never for the timed switch, which is the DTU's record in both modes).
[[nodiscard]] bool SetUsesSmsModemEncoder(const ProgramState& state, LinkKind link);

// A8 81, target id and zone, command, zone flag, then the command's part and the checksum.
[[nodiscard]] QByteArray BuildNetworkFrame(const ProgramState& state, quint8 command,
                                           const QByteArray& payload);
