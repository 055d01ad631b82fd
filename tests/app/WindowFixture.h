#pragma once
// WindowFixture: the main window on the fake serial library and the scripted prompter, started
// in a directory of its own with the Config.ini a test gives.

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainForm.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class WindowFixture : public ::testing::Test
{
protected:
    // Creates the window (its creation step and the port dialog's run at once).
    TForm1& create(const QByteArray& config = {})
    {
        if (!config.isNull())
            writeFileBytes(dir.filePath("Config.ini"), config);
        window = std::make_unique<TForm1>(state, serial, prompter, clock);
        return *window;
    }
    // Creates and shows it: the show step switches the language and the search hint follows.
    TForm1& start(const QByteArray& config = {})
    {
        create(config);
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }
    // Shows it as the active window, so that focus changes arrive as they do for a user.
    TForm1& startActive(const QByteArray& config = {})
    {
        start(config);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
        return *window;
    }

    // Runs the body once in Chinese and once in English, each time on a window of its own.
    template <typename Body> void inEachLanguage(Body body)
    {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(english ? "EN" : "CN");
            body(english);
            window.reset();
        }
    }

    IFormView& form() { return window->form(); }
    template <typename T> T* widget(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    std::unique_ptr<TForm1> window;
};

// Config.ini texts for the two languages.
inline QByteArray languageConfig(bool english, const QByteArray& more = {})
{
    return QByteArray("[Ver]\r\nCEO=") + (english ? "EN" : "CN") + "\r\n" + more;
}
