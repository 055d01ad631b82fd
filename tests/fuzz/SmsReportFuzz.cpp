// libFuzzer target for what the SMS modem sends back: any block read as the report on a message
// (in both readings of the number's length byte) must give a number made only of the block's own
// bytes and a result only from inside the block; the SMS page given the block in the middle of a
// group run must stay in a state it knows. Any hex text turned into UCS2 characters must come back
// as the same digits when the characters are turned into hex again.
#include "DispatchRig.h"
#include "FuzzApp.h"
#include "FuzzInput.h"
#include "params/ParameterCodec.h"
#include "sms/SmsFrame.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& bytes)
{
    std::fprintf(stderr, "%s: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

void readReport(const QByteArray& block)
{
    for (const bool newVersion : {false, true}) {
        const SmsFrame::Report report = SmsFrame::ReadReport(block, newVersion);
        // A GBK character takes one or two bytes: never more characters than bytes read.
        if (report.number.size() > qMax<qsizetype>(0, block.size() - 2))
            fail("the number is longer than the block", block);
        if (report.result && block.size() < 5)
            fail("a result from outside the block", block);
    }
}

void ucs2(const QByteArray& bytes)
{
    const QString hexText = QString::fromLatin1(bytes);
    const QString text = ParameterCodec::Ucs2HexToText(hexText);
    if (text.size() > hexText.size() / 4)
        fail("more characters than groups of four digits", bytes);
    // Whole groups of hex digits only: the characters carry every digit.
    bool allHex = hexText.size() % 4 == 0;
    for (const QChar c : hexText)
        allHex = allHex && QStringLiteral("0123456789abcdefABCDEF").contains(c);
    if (allHex && ParameterCodec::TextToUcs2Hex(text).compare(hexText, Qt::CaseInsensitive) != 0)
        fail("hex digits changed on the way through the characters", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    FuzzInput in(data, size);
    const uint8_t mode = in.byte();
    const QByteArray block = in.rest();

    readReport(block);
    ucs2(block);

    // The page in a group run over three numbers, one of them longer than four bits can count.
    DispatchRig rig(mode & 0x01);
    rig.state.DeviceKind = 1;
    rig.state.SmsModemReady = true;
    rig.form.setChecked(QStringLiteral("CheckBoxNewVersion"), mode & 0x02);
    rig.form.setItems(QStringLiteral("ComboBoxTargetNumber"),
                      {QStringLiteral("13800000001"), QStringLiteral("+8613912345678901"),
                       QStringLiteral("10086")});
    rig.form.setItemIndex(QStringLiteral("ComboBoxTargetNumber"), 0);
    rig.form.setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("abc"));
    rig.form.setChecked(QStringLiteral("CheckBoxGroupSend"), mode & 0x04);
    rig.sms.Send();
    rig.sms.handleSmsReply(block);
    if (rig.sms.running() && rig.state.CurrentOperation != QLatin1String("SMS"))
        fail("the page runs outside the operation SMS", block);
    if (!(mode & 0x04) && block.startsWith('\x7B') && rig.sms.running())
        fail("a single message still runs after its report", block);
    return 0;
}
