/*
 * Starts the windowed tool: program state, prompter, clock and a serial library whose port numbers
 * resolve through Settings keys under the current directory or the system's ports, then the main
 * window and the event loop.
 */
#include "app/MainForm.h"
#include "app/QtPrompter.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "serial/PortResolver.h"
#include "serial/QtSerialLibrary.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane Software"));

    ProgramState state;
    QtPrompter prompter;
    SystemClock clock;
    const QString workDir = QDir::currentPath();
    QtSerialLibrary serial(
        PortResolver([workDir](int port) { return Settings::SerialPortKey(workDir, port); },
                     &PortResolver::listSystemPorts));

    TForm1 form(state, serial, prompter, clock);
    prompter.setParent(&form);
    form.show();
    return QApplication::exec();
}
