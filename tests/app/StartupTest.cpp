#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

#include "app/GlobleVar.h"
#include "app/MainForm.h"
#include "store/CodePage.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Startup : public ::testing::Test
{
protected:
    std::unique_ptr<TForm1> start(const QByteArray& config = {})
    {
        if (!config.isNull())
            writeFileBytes(dir.filePath("Config.ini"), config);
        return std::make_unique<TForm1>(state, lib, prompter, clock);
    }
    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    ProgramState state;
    FakeSerialLibrary lib;
    ScriptedPrompter prompter;
    FakeClock clock;
};

TEST_F(Startup, CustomerBrandingInEnglish)
{
    auto form = start("[Ver]\r\nCEO=EN\r\nOri=9999\r\n");
    EXPECT_EQ(form->windowTitle(), "DTU Setting Software V2.47");
    EXPECT_EQ(form->status(StatusPanel::Company), "Zureriv Marlo");
    EXPECT_TRUE(form->aboutEntryVisible());
}

TEST_F(Startup, NormalBrandingInChineseShowsTheCompanyFromTheFile)
{
    auto form = start("[info]\r\nCO=" + CodePage::toAnsi(QStringLiteral("某某公司")) + "\r\n");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane 配置软件 V2.47"));
    EXPECT_EQ(form->status(StatusPanel::Company), QStringLiteral("某某公司"));
    EXPECT_FALSE(form->aboutEntryVisible());
}

TEST_F(Startup, SerialModeOpensThePortAndPolls)
{
    auto form = start("[info]\r\nCOM=2\r\nBaudRate=12\r\n");
    EXPECT_TRUE(state.PortOpened);
    EXPECT_TRUE(lib.port(2).open);
    EXPECT_EQ(lib.port(2).baud, 0x10); // an index outside the list becomes 115200
    EXPECT_EQ(lib.port(2).mode, 0x03);
    EXPECT_TRUE(form->pollTimer()->isActive());
    EXPECT_EQ(state.IdleGap, 133);
}

TEST_F(Startup, NetworkModeLeavesThePortAloneAndStopsThePoll)
{
    auto form = start("[Network]\r\nCommunicationType=Network\r\n");
    EXPECT_FALSE(lib.port(1).open);
    EXPECT_FALSE(form->pollTimer()->isActive());
}

TEST_F(Startup, ABusyPortIsReportedAndTheToolRunsOn)
{
    lib.markBusy(1);
    auto form = start();
    EXPECT_FALSE(state.PortOpened);
    EXPECT_TRUE(prompter.texts().contains(
        "Open the COM port fail or the COM port be used or not exist!"));
    EXPECT_TRUE(form->pollTimer()->isActive());
}

TEST_F(Startup, ClosingWithoutASettingsFileCreatesIt)
{
    auto form = start();
    form->close();
    const QByteArray saved = readFileBytes(dir.filePath("Config.ini"));
    EXPECT_TRUE(saved.startsWith("[info]\r\nCOM=1\r\nBaudRate=9\r\n"));
    EXPECT_FALSE(saved.contains("CEO"));
    EXPECT_EQ(state.CommFun, nullptr);
}

TEST_F(Startup, IdleGapStartsAt133WhateverWasUsedBefore)
{
    state.IdleGap = 100;
    auto form = start();
    EXPECT_EQ(state.IdleGap, 133);
}

TEST_F(Startup, JunkSettingsStartWithDefaults)
{
    QByteArray junk(65536, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 31 + 7) % 256);
    auto form = start(junk);
    EXPECT_EQ(state.PortNumber, 1);
    EXPECT_EQ(state.LinkKind, "Com");
}

} // namespace
