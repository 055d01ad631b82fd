// Memory over a long group run: the real main window (offscreen) in the SMS modem work mode, a
// list of 10,000 numbers, each message answered at once by a "sent" report. Prints the resident
// memory every thousand messages and the time per message; asserts nothing.
//
//   bench_sms_group_run [numbers [runs]]     (default 10000 numbers, 2 runs)

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "sms/SmsSender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {

// What the heap holds in use, apart from what the allocator keeps for later.
long heapInUseKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray report(const QString& number)
{
    return QByteArray("\x7B", 1) + char(0x80 + number.size()) + number.toLatin1() +
           QByteArray("\x00\x05\x01\x7D", 4);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;

    QTemporaryDir work;
    CurrentDirScope cwd(work.path());
    writeFileBytes(work.filePath(QStringLiteral("Config.ini")),
                   "[Ver]\r\nCEO=EN\r\n[Program]\r\nFirstCom=1\r\n");
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    TForm1 window(state, serial, prompter, clock);
    window.show();
    QCoreApplication::processEvents();

    IFormView& form = window.form();
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
    form.setItems(QStringLiteral("ComboBoxTargetNumber"), numbers);
    form.setItemIndex(QStringLiteral("ComboBoxTargetNumber"), 0);
    form.setChecked(QStringLiteral("CheckBoxGroupSend"), true);
    form.setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("hello"));
    SmsSender& sender = window.controller().smsSender();

    std::printf("%d numbers; before the run: %ld KiB resident, %ld KiB heap in use\n", count,
                residentKiB(), heapInUseKiB());
    QElapsedTimer timer;
    timer.start();
    for (int run = 1; run <= runs; ++run) {
        sender.Send();
        for (int i = 0; i < count; ++i) {
            sender.handleSmsReply(report(numbers[i]));
            serial.port(1).written.clear(); // the fake line keeps nothing of the run
            if ((i + 1) % (count / 10 > 0 ? count / 10 : 1) == 0) {
                QCoreApplication::processEvents();
                std::printf("run %d, after %5d messages: %ld KiB resident, %ld KiB heap in use, "
                            "log %lld lines\n",
                            run, i + 1, residentKiB(), heapInUseKiB(),
                            static_cast<long long>(window.logLines().size()));
            }
        }
    }
    std::printf("%.3f ms per message; running: %s; last status: %s\n",
                double(timer.elapsed()) / (double(count) * runs), sender.running() ? "yes" : "no",
                qPrintable(window.status(StatusPanel::Operation)));
    return 0;
}
