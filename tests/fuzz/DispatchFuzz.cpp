// libFuzzer target for the reply dispatcher: a few blocks of any bytes, as they would arrive from
// the serial line or the relay, in either work mode, language and road, under every operation the
// tool can have in progress (and with a group of messages under way). The dispatcher must touch
// only controls the window has (the in-memory form aborts on any other name), read nothing outside
// its blocks, and leave the tool in an operation it knows.
#include "DispatchRig.h"
#include "FuzzApp.h"
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// "" is idle; "?" is a name no operation of the tool sets.
const char* const kOperations[] = {"",    "Search",  "Read",   "Set", "Restar",
                                   "SMS", "Restore", "Verify", "?"};

bool known(const QString& operation)
{
    for (const char* name : kOperations)
        if (operation == QLatin1String(name))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzApplication();
    FuzzInput in(data, size);
    const uint8_t mode = in.byte();
    const uint8_t operation = in.byte();
    const bool english = mode & 0x01;

    DispatchRig rig(english);
    rig.state.DeviceKind = (mode >> 1) & 1;
    rig.state.Link = (mode & 0x04) ? LinkKind::Network : LinkKind::Com;
    rig.form.setChecked(QStringLiteral("CheckBoxNewVersion"), mode & 0x08);
    for (int i = 0; i < 4 && (mode & 0x10); ++i)
        rig.feedback.boxes.confirmAnswers.push_back(true); // Yes to every question
    if (mode & 0x20) {
        // A group run over two numbers, waiting for its first report.
        rig.state.SmsModemReady = true;
        rig.form.setItems(QStringLiteral("ComboBoxTargetNumber"),
                          {QStringLiteral("13800000001"), QStringLiteral("8613912345678")});
        rig.form.setItemIndex(QStringLiteral("ComboBoxTargetNumber"), 0);
        rig.form.setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("abc"));
        rig.form.setChecked(QStringLiteral("CheckBoxGroupSend"), true);
        rig.sms.Send();
    }

    for (int n = 0; n < 6 && !in.atEnd(); ++n) {
        if (n == 0 || (mode & 0x40))
            rig.state.CurrentOperation =
                QLatin1String(kOperations[(operation >> (n % 3)) % std::size(kOperations)]);
        rig.dispatcher.DispatchReply(in.block());
        if (!known(rig.state.CurrentOperation)) {
            std::fprintf(stderr, "unknown operation after a reply: %s\n",
                         qPrintable(rig.state.CurrentOperation));
            std::abort();
        }
    }
    return 0;
}
