// The number list of a large user: a SimCode.txt of 10,000 numbers loaded at start into the real
// main window's target number box and the number dialog's editor, the dialog shown with them (its
// first paint included), OK saving them back, and the box's list opened. Each step should stay
// under 100 ms. Prints the median and the worst of each step over the rounds.
//   bench_number_list [rounds]
#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainForm.h"
#include "app/Unit_Number.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "sms/NumberDialogCatalogue.h"
#include "sms/NumberList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

namespace C = NumberDialogCatalogue;

constexpr int kNumbers = 10000;

QByteArray simCode()
{
    QByteArray bytes;
    for (int i = 0; i < kNumbers; ++i)
        bytes += "138" + QByteArray::number(i).rightJustified(8, '0') + "\r\n";
    return bytes;
}

struct Step
{
    const char* name;
    std::vector<double> ms;

    void print() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-36s median %7.2f ms   worst %7.2f ms\n", name, sorted[sorted.size() / 2],
                    sorted.back());
    }
};

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir work;
    CurrentDirScope cwd(work.path());
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    TForm1 window(state, serial, prompter, clock);
    window.show();
    QCoreApplication::processEvents();
    writeFileBytes(NumberList::path(state.WorkDir), simCode());

    TForm_Number dialog(state, window.form(), prompter, &window);
    auto* box = window.findChild<QComboBox*>(C::TargetNumber);
    auto* editor = dialog.findChild<QPlainTextEdit*>(C::Editor);
    auto* ok = dialog.findChild<QPushButton*>(C::OkButton);

    Step load{"load at start (box and editor)", {}};
    Step show{"show the dialog (with first paint)", {}};
    Step save{"OK (file written, box refilled)", {}};
    Step drop{"open the box's drop-down list", {}};
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        dialog.LoadAtStart();
        load.ms.push_back(msSince(timer));

        timer.start();
        dialog.show();
        QCoreApplication::processEvents();
        show.ms.push_back(msSince(timer));

        timer.start();
        ok->click();
        save.ms.push_back(msSince(timer));
        QCoreApplication::processEvents();

        // What the user meets next: the box's list, opened with its 10,000 entries.
        timer.start();
        box->showPopup();
        QCoreApplication::processEvents();
        drop.ms.push_back(msSince(timer));
        box->hidePopup();
        QCoreApplication::processEvents();
    }

    std::printf("%d numbers, %d rounds: the box holds %d items, the editor %d lines\n", kNumbers,
                rounds, box->count(), editor->blockCount() - 1);
    load.print();
    show.print();
    save.print();
    drop.print();
    const bool whole = box->count() == kNumbers && !dialog.isVisible() &&
                       prompter.texts(ScriptedPrompter::Kind::Error).isEmpty();
    return whole ? 0 : 1;
}
