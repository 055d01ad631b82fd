#pragma once
// WindowOnPty: the real main window with the real serial layer, its COM1 the device simulator's
// pseudo-terminal, in a scratch working directory: where the dialogues with a device begin.

#include "Languages.h"
#include "PtySimulator.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "app/WidgetForm.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "protocol/DeviceSearch.h"
#include "serial/QtSerialLibrary.h"
#include "store/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowOnPty : public InBothLanguages
{
protected:
    static constexpr int kCeilingMs = 10000;

    // COM1 is the simulator's pseudo-terminal, or the path given (a link that follows it); the
    // port is open once the window stands.
    void openWindow(const QByteArray& extraConfig = {}, const QString& device = {})
    {
        ASSERT_TRUE(sim.isOpen()) << sim.errorString().toStdString();
        const QString com1 = device.isEmpty() ? sim.slavePath() : device;
        writeFileBytes(dir.filePath("Config.ini"),
                       "[Ver]\r\nCEO=" + ceo() +
                           "\r\n[info]\r\nCOM=1\r\nBaudRate=9\r\n[SerialPorts]\r\nCOM1=" +
                           com1.toLocal8Bit() + "\r\n" + extraConfig);
        const QString workDir = dir.path();
        serial = std::make_unique<QtSerialLibrary>(
            PortResolver([workDir](int port) { return Settings::SerialPortKey(workDir, port); },
                         &PortResolver::listSystemPorts));
        window = std::make_unique<TForm1>(state, *serial, prompter, clock);
        window->show();
        ASSERT_TRUE(state.PortOpened);
    }

    // A button or a menu entry of the main window, by designer name.
    void click(const char* name)
    {
        QObject* control = window->widgetForm().object(QLatin1String(name));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else if (auto* action = qobject_cast<QAction*>(control))
            action->trigger();
        else
            FAIL() << "no control " << name;
    }
    // The window opened, the device switched on while the search runs, then Read Parameters, until
    // the read's box is shown.
    void openFindAndRead()
    {
        openWindow();
        click("SpeedButtonSearch");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->controller().search().running(); }, kCeilingMs));
        sim.device().powerOn();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->form().enabled("SpeedButton9"); }, kCeilingMs));
        click("SpeedButton9");
        ASSERT_TRUE(boxShown(tr("Read parameters Successfully!", "参数读取成功！")));
    }

    // Waits until the log pane holds this line.
    bool logged(const QString& line)
    {
        return QTest::qWaitFor([&] { return window->logLines().contains(line); }, kCeilingMs);
    }
    // Waits until a box with this text was shown.
    bool boxShown(const QString& text)
    {
        return QTest::qWaitFor([&] { return prompter.texts().contains(text); }, kCeilingMs);
    }

    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    dtusim::PtySimulator sim;
    ProgramState state;
    ScriptedPrompter prompter;
    SystemClock clock;
    std::unique_ptr<QtSerialLibrary> serial;
    std::unique_ptr<TForm1> window;
};
