#pragma once
// Settings: the tool's own keys in Config.ini, loaded once at start and partly saved at exit.

#include <QString>

struct ProgramState;
class PrivateProfile;

namespace Settings {

// The two relay servers the tool falls back to (and that Network/Fixed forces).
inline const QString kDefaultServer1 = QStringLiteral("relay1.example.com");
inline const QString kDefaultServer2 = QStringLiteral("relay2.example.net");
inline const QString kDefaultCompany = QStringLiteral("深圳市Velmora科技有限公司");
inline constexpr int kMinPeriodSeconds = 5;

[[nodiscard]] QString configPath(const QString& workDir);

// The device the key COMn of [SerialPorts] in the Config.ini of workDir names, "" when none. The
// file is read afresh each time: the user may edit the section while the tool runs.
[[nodiscard]] QString SerialPortKey(const QString& workDir, int port);

// Reads every key into the state, in the file's table order, with the defaults and the rules that
// belong to the values themselves (period floor, link kind, fixed servers, initial work mode).
void LoadSettings(const PrivateProfile& file, ProgramState& state);

// Writes the persistent subset in its fixed order and commits the file.
// Throws OperationError "Unable to write to ..." when the file cannot be written.
void SaveSettings(PrivateProfile& file, const ProgramState& state);

// The choices of the Settings menu, each written and committed as soon as it is made: the
// interface language ([Ver] CEO) and the read-back after a set ([Program] VerifyAfterSet).
// Throw OperationError "Unable to write to ..." when the file cannot be written.
void SaveLanguage(PrivateProfile& file, const ProgramState& state);
void SaveVerifyAfterSet(PrivateProfile& file, const ProgramState& state);

} // namespace Settings
