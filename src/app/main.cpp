#include "app/Clock.h"
#include "app/GlobleVar.h"
#include "app/MainForm.h"
#include "app/QtPrompter.h"
#include "serial/PortResolver.h"
#include "serial/QtSerialLibrary.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane Software"));

    ProgramState state;
    QtPrompter prompter;
    SystemClock clock;
    QtSerialLibrary serial(PortResolver::forWorkDir(QDir::currentPath()));

    TForm1 form(state, serial, prompter, clock);
    prompter.setParent(&form);
    form.show();
    return QApplication::exec();
}
