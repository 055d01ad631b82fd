#pragma once
// CommandBuilder: the bytes of every command the tool sends, in the serial framing
// (7B cmd LH LL payload 7C) or the network framing (A8 81 id zone cmd flag ... checksum).

#include <QByteArray>
#include <QString>

class IFormView;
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

// The complete frame for the link kind ("Com" or "Network"), or an empty frame when the command
// is not defined there. For the serial set the encoder follows state.DeviceKind (the timed-switch
// group 7 always takes the DTU's record); the network set always uses the DTU encoder. group: the
// parameter group of a set, the output choice of 0x04 (0, 1, 10 or 11; any other value gives an
// empty frame, as an IO set without its two pin states is no frame), ignored otherwise.
//
// A set whose values do not fit their records is never built: run ParameterCodec::CheckRecordsFit
// first (it warns and moves the focus); should a set get here anyway, this throws OperationError
// with the warning text in the state's language.
[[nodiscard]] QByteArray BuildCommandFrame(const ProgramState& state, const IFormView& form,
                                           const QString& linkKind, quint8 command, int group);

// Whether a set built for this link kind takes the SMS modem's records: the smsModemEncoder
// argument of ParameterCodec::CheckRecordsFit.
[[nodiscard]] bool SetUsesSmsModemEncoder(const ProgramState& state, const QString& linkKind);

// A8 81, target id and zone, command, zone flag, then the command's part and the checksum.
[[nodiscard]] QByteArray BuildNetworkFrame(const ProgramState& state, quint8 command,
                                           const QByteArray& payload);
