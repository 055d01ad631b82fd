/*
 * Runs the parameter commands of the settings window. Each operation names itself in
 * CurrentOperation, builds its frame with BuildCommandFrame, shows a status text in the window's
 * language and, if the link took the frame, starts the reply watch with that link's timeout. Sets
 * go group by group through kSetGroups: a page check, then records encoded from the form. Reads go
 * through kReads; they empty the fields they fill and give them back when no reply comes. A set
 * may arm m_verification so that ReadBack reads the same group again. Network sets and restarts,
 * and every restore, ask for the password first.
 */
#include "protocol/ParameterOperations.h"

#include "core/Feedback.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "params/ParameterCodec.h"
#include "params/ParameterFields.h"
#include "protocol/CommandBuilder.h"
#include "protocol/ReplyWatch.h"
#include "store/Validation.h"

#include <array>
#include <memory>

namespace {

using CheckFn = bool (*)(IFormView&, IPrompter&, const ProgramState&);

using Texts = ParameterOperations::Texts;

// The row for group g is at index g - 1. A check that returns false stops the set, and that check
// is expected to have told the user why.
struct SetGroupRow
{
    CheckFn check; // nullptr: the group is sent without a check
    Texts serial;
    Texts network;
    const char* passwordTitleEn; // the network password box's English title
};

// Groups 1..7 of the DTU work mode.
const std::array<SetGroupRow, 7> kSetGroups{{
    {&Validation::CheckLocalParams,
     {"Setting local parameters......", "正在设置本地参数......"},
     {"Setting local parameters by network......", "正在通过网络设置本地参数......"},
     "Password"},
    {&Validation::CheckApnServerParams,
     {"Setting APN and server parameters......", "正在设置APN及服务器参数......"},
     {"Setting APN and server parameters by network......",
      "正在通过网络设置APN及服务器参数......"},
     "password"},
    {&Validation::CheckComParams,
     {"Setting COM parameters......", "正在设置串口参数......"},
     {"Setting COM parameters by network......", "正在通过网络设置串口参数......"},
     "Password"},
    // The position output group runs the COM page's check and shows its texts.
    {&Validation::CheckComParams,
     {"Setting COM parameters......", "正在设置串口参数......"},
     {"Setting COM parameters by network......", "正在通过网络设置串口参数......"},
     "Password"},
    {&Validation::CheckSourceNumberOutput,
     {"Setting Back up SMS control number and number output mode......",
      "正在设置备用短信控制号码以及号码输出方式......"},
     {"Setting Back up SMS control number and number output mode......",
      "正在设置备用短信控制号码以及号码输出方式......"},
     "password"},
    {&Validation::CheckIoAlarmDataTypes,
     {"Setting IO Alarm data and type......", "正在设置IO报警数据类型与信息......"},
     {"Setting IO Alarm data and type......", "正在设置IO报警数据类型与信息......"},
     "password"},
    {nullptr,
     {"Setting Marlo DTU parameters......", "正在设置马洛DTU定制参数......"},
     {"Setting Marlo DTU parameters by network......", "正在通过网络设置马洛DTU参数......"},
     "Password"},
}};

// Read all, the backup SMS control numbers, the IO alarm settings.
const std::array<ParameterOperations::ReadRow, 3> kReads{{
    {&ParameterFields::AllParameterFields,
     Command::ReadAll,
     1,
     {"Reading parameters......", "正在读取所有参数......"},
     {"Reading parameters by network......", "正在通过网络读取所有参数......"}},
    {&ParameterFields::BackupNumberFields,
     Command::ReadBackupNumbers,
     5,
     {"Reading SMS backup control number parameters......", "正在读取短信控制号码等参数......"},
     {"Reading SMS backup control number by network......", "正在读取短信控制号码等参数......"}},
    {&ParameterFields::IoAlarmMessageFields,
     Command::ReadIoAlarm,
     6,
     {"Reading IO alarm data type parameters......", "正在读取IO报警数据类型等参数......"},
     {"Reading IO alarm data type by network......", "正在读取IO报警数据类型等参数......"}},
}};

// The command byte of an operation on each road.
struct Commands
{
    // The command byte for the serial road (and any link that is not Network).
    quint8 serial;
    quint8 network;

    // Any link kind other than Network, LinkKind::Com included, takes the serial byte.
    [[nodiscard]] quint8 on(LinkKind link) const
    {
        return link == LinkKind::Network ? network : serial;
    }
};

// The English password title differs per group row and comes from it; the prompt and the Chinese
// title are shared.
const QString kPasswordPromptEn = QStringLiteral("Please input password:");
const QString kPasswordTitleCn = QStringLiteral("密码");
const QString kPasswordPromptCn = QStringLiteral("请输入密码：");

} // namespace

// m_link is the link the settings use, and its kind chooses the command bytes and the timeout;
// m_serial is used only for the SMS modem.
ParameterOperations::ParameterOperations(ProgramState& state, IFormView& form, IFeedback& feedback,
                                         ILink& link, ILink& serial, ReplyWatch& watch)
    : m_state(state)
    , m_form(form)
    , m_feedback(feedback)
    , m_link(link)
    , m_serial(serial)
    , m_watch(watch)
{}

// The texts are UTF-8 C strings; pickCn takes the Chinese text first.
QString ParameterOperations::text(const Texts& texts) const
{
    return m_state.pickCn(QString::fromUtf8(texts.cn), QString::fromUtf8(texts.en));
}

// A cancelled box gives no value and counts as refused, like a wrong password.
bool ParameterOperations::passwordAccepted(const QString& titleEn, const QString& promptEn)
{
    const auto entered = m_feedback.prompter().password(
        m_state.pickCn(kPasswordTitleCn, titleEn), m_state.pickCn(kPasswordPromptCn, promptEn));
    // A wrong or cancelled password ends the operation without a word.
    return entered && *entered == kNetworkPassword;
}

// The status is shown before sending, so it appears even when the send fails; the result is the
// link's own.
bool ParameterOperations::send(ILink& link, quint8 command, int group, const QByteArray& records,
                               const QString& status)
{
    const QByteArray frame = BuildCommandFrame(m_state, link.kind(), command, group, records);
    m_feedback.setStatus(StatusPanel::Operation, status);
    return link.send(frame);
}

// The encoder follows SetUsesSmsModemEncoder for the link. A field that cannot be encoded gets the
// focus and its message, and nothing is returned, so nothing is sent.
std::optional<QByteArray> ParameterOperations::recordsToSet(int group, LinkKind link)
{
    const auto encoder = SetUsesSmsModemEncoder(m_state, link) ? ParameterCodec::Encoder::SmsModem
                                                               : ParameterCodec::Encoder::Dtu;
    ParameterCodec::SetRecords set = ParameterCodec::EncodeForSet(m_form, group, encoder);
    if (set.unfit) {
        m_form.focus(set.unfit->field);
        m_feedback.prompter().warning(m_state.pick(set.unfit->en, set.unfit->cn));
        return std::nullopt;
    }
    return std::move(set.encoded.payload);
}

// The group must be 1 to 7. The page check runs before encoding, and the encoding follows the kind
// of m_link.
std::optional<QByteArray> ParameterOperations::checkedRecords(int group)
{
    const SetGroupRow& row = kSetGroups[size_t(group - 1)];
    if (row.check && !row.check(m_form, m_feedback.prompter(), m_state))
        return std::nullopt;
    return recordsToSet(group, m_link.kind());
}

// Runs the same check and encoding as SetGroup without sending, so its warnings show; a group out
// of range gives false.
bool ParameterOperations::CheckGroup(int group)
{
    return group >= 1 && group <= int(kSetGroups.size()) && checkedRecords(group).has_value();
}

// The form is checked and encoded before the password is asked for, so a form that fails its check
// never reaches the password box.
void ParameterOperations::SetGroup(int group)
{
    if (group < 1 || group > int(kSetGroups.size()))
        return;
    const SetGroupRow& row = kSetGroups[size_t(group - 1)];
    m_state.CurrentOperation = QStringLiteral("Set");
    const std::optional<QByteArray> records = checkedRecords(group);
    if (!records)
        return;
    const LinkKind link = m_link.kind();
    if (link == LinkKind::Network &&
        !passwordAccepted(QString::fromLatin1(row.passwordTitleEn), kPasswordPromptEn))
        return;
    const Commands set{Command::SetGroup, Command::NetSetGroup};
    // Cleared before sending, so a verification still waiting from an earlier set cannot outlive
    // this one. Expectations are set only after the link took the frame, and they hold the records
    // actually sent.
    m_verification.clear();
    if (send(m_link, set.on(link), group, *records,
             text(link == LinkKind::Network ? row.network : row.serial))) {
        if (m_state.VerifyAfterSet)
            m_verification.expect(group, *records, SetUsesSmsModemEncoder(m_state, link));
        watch(m_link);
    }
}

// Returns false when no set awaits verification, or when the read-back could not be sent; the
// latter also clears the verification and puts the operation back to Set.
bool ParameterOperations::ReadBack()
{
    if (!m_verification.pending())
        return false;
    // The backup numbers and the IO alarm settings have reads of their own; the rest comes with
    // all parameters.
    const int group = m_verification.group();
    // Example: a verified group 5 reads the backup numbers (group 5), group 6 the IO alarm
    // settings (group 6), and group 3 falls to read all with group 1.
    const ReadRow& row = group == kReads[1].group   ? kReads[1]
                         : group == kReads[2].group ? kReads[2]
                                                    : kReads[0];
    m_state.CurrentOperation = QStringLiteral("Verify");
    const LinkKind link = m_link.kind();
    // Only read all has a network command of its own; the other reads send the same byte on both
    // roads.
    const Commands read{row.command,
                        row.command == Command::ReadAll ? Command::NetReadAll : row.command};
    const Texts status =
        link == LinkKind::Network
            ? Texts{"Reading back by network to verify......", "正在通过网络回读校验......"}
            : Texts{"Reading back to verify......", "正在回读校验......"};
    if (send(m_link, read.on(link), row.group, {}, text(status))) {
        watch(m_link);
        return true;
    }
    m_verification.clear();
    m_state.CurrentOperation = QStringLiteral("Set");
    return false;
}

void ParameterOperations::watch(const ILink& link, std::function<void()> undo)
{
    // The network timeout is chosen only for a Network link; every other kind waits kTimeoutMs.
    m_watch.start(std::move(undo), link.kind() == LinkKind::Network ? ReplyWatch::kNetworkTimeoutMs
                                                                    : ReplyWatch::kTimeoutMs);
}

void ParameterOperations::read(const ReadRow& row)
{
    m_state.CurrentOperation = QStringLiteral("Read");
    // The fields the reply fills are emptied first, so that what it leaves out stays empty. When
    // no reply comes they get back what they held: nothing typed is lost to a silent device.
    const ParameterFields::FieldSet& fields = row.fields();
    // The snapshot is taken after supersede, so it holds the values the earlier read put back, not
    // the fields it had emptied.
    m_watch.supersede(); // a read still waiting puts its fields back first
    auto before = std::make_shared<const ParameterFields::Snapshot>(m_form, fields);
    ParameterFields::Clear(m_form, fields);
    const LinkKind link = m_link.kind();
    const Commands read{row.command,
                        row.command == Command::ReadAll ? Command::NetReadAll : row.command};
    // The undo keeps the snapshot alive through the shared pointer and uses this object's form, so
    // this object must outlive the watch.
    if (send(m_link, read.on(link), row.group, {},
             text(link == LinkKind::Network ? row.network : row.serial)))
        watch(m_link, [this, before] { before->restore(m_form); });
}

void ParameterOperations::ReadAll()
{
    // kReads[0]: read all, group 1.
    read(kReads[0]);
}

void ParameterOperations::ReadBackupNumbers()
{
    // kReads[1]: backup numbers, group 5.
    read(kReads[1]);
}

void ParameterOperations::ReadIoAlarm()
{
    // kReads[2]: IO alarm settings, group 6.
    read(kReads[2]);
}

// The password is asked for before CurrentOperation is set, so a refusal leaves the previous
// operation in place. The restore is sent as group 1 with no records.
void ParameterOperations::Restore()
{
    // Asked on both links, before the link is looked at.
    if (!passwordAccepted(QStringLiteral("password"), kPasswordPromptEn))
        return;
    // The device accepts a restore as a set (92). The tool returns to idle after every answer, so
    // the restore names itself: under no operation its answer would go unseen.
    m_state.CurrentOperation = QStringLiteral("Restore");
    const LinkKind link = m_link.kind();
    const Commands restore{Command::Restore, Command::NetRestore};
    const Texts status =
        link == LinkKind::Network
            ? Texts{"Restoring factory parameters by network......",
                    "正在通过网络恢复出厂参数......"}
            : Texts{"Restoring factory parameters......", "正在恢复出厂参数......"};
    if (send(m_link, restore.on(link), 1, {}, text(status)))
        watch(m_link);
}

void ParameterOperations::Restart()
{
    m_state.CurrentOperation = QStringLiteral("Restar");
    // Only a Network link asks for the password; the same Restart command, group 0, goes on both
    // roads.
    const LinkKind link = m_link.kind();
    if (link == LinkKind::Network &&
        !passwordAccepted(QStringLiteral("Password"), QStringLiteral("Please input password")))
        return;
    const Texts status =
        link == LinkKind::Network
            ? Texts{"Setting DTU restar by network......", "正在通过网络设置DTU重启......"}
            : Texts{"Setting DTU restar......", "正在设置DTU重启......"};
    if (send(m_link, Command::Restart, 0, {}, text(status)))
        watch(m_link);
}

// Always encoded for LinkKind::Com and sent over m_serial, whatever link the settings use. There
// is no page check and no password.
void ParameterOperations::SetSmsModemGroup(int group)
{
    m_state.CurrentOperation = QStringLiteral("Set");
    const std::optional<QByteArray> records = recordsToSet(group, LinkKind::Com);
    if (!records)
        return;
    // The modem counts as in configuration status until it confirms set and restart.
    m_state.SmsModemReady = false;
    if (send(m_serial, Command::SetGroup, group, *records,
             text({"Setting SMS Modem parameters......", "正在设置SMS Modem参数......"})))
        watch(m_serial);
}

void ParameterOperations::RestartSmsModem()
{
    // Not timed: the modem reports (7B 9B 00 00 7C) only once it has restarted, which takes its
    // own time.
    m_state.CurrentOperation = QStringLiteral("Restar");
    (void)send(m_serial, Command::Restart, 0, {},
               text({"Setting SMS Modem restar......", "正在设置SMS Modem重启......"}));
}

// Does nothing unless the settings use the network link; it returns before CurrentOperation
// changes.
void ParameterOperations::SetIo(int outputs)
{
    if (m_link.kind() != LinkKind::Network)
        return;
    m_state.CurrentOperation = QStringLiteral("Set");
    const QByteArray frame =
        BuildCommandFrame(m_state, LinkKind::Network, Command::NetSetIo, outputs);
    if (frame.isEmpty())
        return; // not two pin levels: no frame
    // The same text in both languages.
    m_feedback.setStatus(StatusPanel::Operation, QStringLiteral("正在通过网络设置IO输出......"));
    // The frame is built here rather than by send() so that an empty one can stop the operation
    // before any status is shown.
    if (m_link.send(frame))
        watch(m_link);
}

// Network only, like SetIo; the IO state is read as group 0 with no records.
void ParameterOperations::ReadIo()
{
    if (m_link.kind() != LinkKind::Network)
        return;
    m_state.CurrentOperation = QStringLiteral("Read");
    // The same text in both languages.
    if (send(m_link, Command::NetReadIo, 0, {}, QStringLiteral("正在通过网络读取IO状态......")))
        watch(m_link);
}
