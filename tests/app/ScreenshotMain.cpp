// Screenshots of every page of the main window in both languages, of the port settings dialog,
// the About box, the network settings and test dialog, the target options dialog and the number
// list dialog, for the documentation. Run by scripts/screenshots under Xvfb; not a test.
//
//   app_screenshots <output directory>

#include "FakeClock.h"
#include "FakeNetworkControl.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "app/Portset.h"
#include "app/Unit3.h"
#include "app/Unit5.h"
#include "app/Unit_Number.h"
#include "app/Unit_options.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "net/LocalTimeText.h"
#include "sms/NumberList.h"
#include "sms/SmsSender.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// One main-window page to capture: the file name stem, the object name of its tab page, and
// whether the SMS modem mode must be chosen first for the page to be shown.
struct Shot
{
    const char* file;
    const char* page;
    bool smsModem;
};

// The DTU pages come first and the SMS modem pages last, so the mode radio button changes only
// once along the list.
const Shot kPages[] = {
    {"local", "TabSheetLocal", false},       {"apn", "TabSheetApn", false},
    {"com", "TabSheetCom", false},           {"timer", "TabSheetTimer", false},
    {"position", "TabSheetPosition", false}, {"dtu-sms", "TabSheetDtuSms", false},
    {"sms-modem", "TabSheetSmsModem", true}, {"sms-extend", "TabSheetSmsExtend", true},
    {"sms-send", "TabSheetSmsSend", true},
};

// Five rounds of event processing with 20 ms waits, about 100 ms in all, let layouts and deferred
// repaints finish before a grab.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Grabs the widget into <dir>/<name>.png and prints a wrote or FAILED line with the path; the
// result feeds the exit code.
bool save(QWidget& widget, const QString& dir, const QString& name)
{
    settle();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The two dialogs of the network side, connected and after some traffic, as a user meets them.
bool shootNetworkDialogs(const QString& out, const char* language)
{
    // File names start with the lower-cased language, e.g. "cn-network-dialog".
    const QString prefix = QString::fromLatin1(language).toLower() + QLatin1Char('-');
    ProgramState state;
    state.Language = QString::fromLatin1(language);
    state.Protocol = QStringLiteral("TCP");
    state.HeartEnabled = true;
    state.TargetGPRSID = QStringLiteral("13912345678");
    state.TargetZone = QStringLiteral("0571");
    state.LocalID = QStringLiteral("13800000001");
    state.LocalZone = QStringLiteral("0021");
    const bool english = state.isEnglish();
    RecordingFeedback mainWindow;
    ScriptedPrompter prompter;
    FakeNetworkControl control;
    // The fake control reports a connection, so the dialog is captured in its connected state.
    control.connected = true;
    FakeNetworkIo io;

    TForm5 network(state, mainWindow, prompter, control, io);
    network.show();
    network.appendLog(english ? QStringLiteral("TCP Connected Successfully!")
                              : QStringLiteral("TCP连接成功！"));
    // A fixed date and time keep the log text the same on every run.
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    network.appendLog(LocalTimeText(when) + (english ? QStringLiteral(":13912345678:Online")
                                                     : QStringLiteral(":13912345678:在线")));
    network.showReceived(when);
    network.setPinLevel(6, 1);
    network.setPinLevel(10, 0);
    // save sits before the && so a failed earlier shot never skips this one; the same pattern
    // recurs below.
    bool ok = save(network, out, prefix + QStringLiteral("network-dialog"));
    network.hide();

    TForm_options options(state, prompter);
    options.show();
    ok = save(options, out, prefix + QStringLiteral("options-dialog")) && ok;
    options.hide();
    return ok;
}

// The number list dialog with a few numbers, a blank line and a note, as SimCode.txt holds them.
bool shootNumberDialog(const QString& out, const char* language)
{
    // The temporary directory and the number file last until the function returns, after the grab.
    QTemporaryDir work;
    ProgramState state;
    state.Language = QString::fromLatin1(language);
    state.WorkDir = work.path();
    // Lines end in CR LF and include an empty line, as the file may hold them.
    writeFileBytes(NumberList::path(work.path()),
                   "13800000001\r\n13900000002\r\n\r\n"
                   "\xd5\xc5\xc8\xfd 13700000003\r\n15000000004\r\n");
    MemoryForm mainWindow;
    ScriptedPrompter prompter;
    TForm_Number dialog(state, mainWindow, prompter);
    dialog.LoadAtStart();
    dialog.show();
    const QString prefix = QString::fromLatin1(language).toLower() + QLatin1Char('-');
    const bool ok = save(dialog, out, prefix + QStringLiteral("number-dialog"));
    dialog.hide();
    return ok;
}

// A group run on the sending page, two of five numbers answered: the page locked, the progress
// bar at the third.
bool shootSmsRun(const QString& out, const char* language)
{
    QTemporaryDir work;
    // The window is built with the temporary directory as the current directory, where this
    // Config.ini is written; FirstCom=1 picks the SMS modem mode, which holds the sending page.
    CurrentDirScope cwd(work.path());
    writeFileBytes(work.filePath(QStringLiteral("Config.ini")),
                   QByteArray("[Ver]\r\nCEO=") + language + "\r\n[Program]\r\nFirstCom=1\r\n");
    const QStringList numbers{QStringLiteral("13800000001"), QStringLiteral("13900000002"),
                              QStringLiteral("13700000003"), QStringLiteral("15000000004"),
                              QStringLiteral("18600000005")};
    writeFileBytes(NumberList::path(work.path()),
                   numbers.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    TForm1 form(state, serial, prompter, clock);
    form.show();
    settle();
    form.setCurrentPage(QStringLiteral("TabSheetSmsSend"));
    form.form().setChecked(QStringLiteral("CheckBoxGroupSend"), true);
    form.form().setText(QStringLiteral("MemoSmsMessage"),
                        state.isEnglish() ? QStringLiteral("Meter reading due on Friday.")
                                          : QStringLiteral("请于周五前抄表。"));
    SmsSender& sender = form.controller().smsSender();
    sender.Send();
    // The first two numbers get replies, each framed as 0x7B, then 0x80 plus the number's length
    // (0x8B for these 11 digits), the digits and four fixed bytes; the other three stay
    // unanswered.
    for (const QString& number : numbers.mid(0, 2)) {
        sender.handleSmsReply(QByteArray("\x7B", 1) + char(0x80 + number.size()) +
                              number.toLatin1() + QByteArray("\x00\x20\x01\x7D", 4));
    }
    const QString prefix = QString::fromLatin1(language).toLower() + QLatin1Char('-');
    const bool ok = save(form, out, prefix + QStringLiteral("sms-run"));
    // The run is stopped before the window closes.
    sender.Stop();
    form.close();
    return ok;
}

bool shootLanguage(const QString& out, const char* language)
{
    QTemporaryDir work;
    CurrentDirScope cwd(work.path());
    // The position page shows only with ShowJinWei; the About entry only under the customer
    // branding. Both are wanted in the pictures.
    writeFileBytes(work.filePath(QStringLiteral("Config.ini")),
                   QByteArray("[Ver]\r\nCEO=") + language +
                       "\r\nOri=9999\r\n[Program]\r\nShowJinWei=1\r\n");
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    TForm1 form(state, serial, prompter, clock);
    form.show();
    settle();
    const QString prefix = QString::fromLatin1(language).toLower() + QLatin1Char('-');

    bool ok = true;
    for (const Shot& shot : kPages) {
        // Each shot first picks the mode its page needs, then switches to the page.
        form.form().setChecked(shot.smsModem ? QStringLiteral("RadioButtonSmsModem")
                                             : QStringLiteral("RadioButtonDtu"),
                               true);
        form.setCurrentPage(QLatin1String(shot.page));
        ok = save(form, out, prefix + QLatin1String(shot.file)) && ok;
    }
    // The APN page with the device-name panel and the multi-server fields in use.
    form.form().setChecked(QStringLiteral("RadioButtonDtu"), true);
    form.setCurrentPage(QStringLiteral("TabSheetApn"));
    // Item 3 of ComboBox7, the device-name panel and CheckBox4 bring out the extra fields of the
    // APN page for the apn-zjdl picture.
    form.form().setItemIndex(QStringLiteral("ComboBox7"), 3);
    form.form().setVisible(QStringLiteral("PanelDeviceName"), true);
    form.form().setChecked(QStringLiteral("CheckBox4"), true);
    ok = save(form, out, prefix + QStringLiteral("apn-zjdl")) && ok;

    // The port dialog and the About box are shown one at a time, each hidden again after its grab.
    form.portDialog().show();
    ok = save(form.portDialog(), out, prefix + QStringLiteral("port-dialog")) && ok;
    form.portDialog().hide();
    form.aboutBox().show();
    ok = save(form.aboutBox(), out, prefix + QStringLiteral("about")) && ok;
    form.aboutBox().hide();
    form.close();
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object comes before any widget and before the argument check.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        // Exit code 2 marks a missing argument, 1 a shot that failed to save.
        return 2;
    }
    // Made absolute so the printed paths are complete, then created along with any missing parent
    // directories.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // Both languages are taken even when the first fails.
    bool ok = true;
    for (const char* language : {"CN", "EN"}) {
        ok = shootNetworkDialogs(out, language) && ok;
        ok = shootNumberDialog(out, language) && ok;
        ok = shootSmsRun(out, language) && ok;
    }
    // The main window's pages are shot after the dialogs of both languages.
    const bool chinese = shootLanguage(out, "CN");
    const bool english = shootLanguage(out, "EN");
    ok = ok && chinese && english;
    return ok ? 0 : 1;
}
