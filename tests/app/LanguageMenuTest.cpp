// Settings › Language on the real window: the whole interface switches at once, both ways, open
// and later dialogs included, and the choice is kept in Config.ini for the next start.
#include "WindowFixture.h"
#include "app/MainController.h"
#include "app/Portset.h"
#include "app/Unit5.h"
#include "app/Unit_ChangeMode.h"
#include "app/WidgetForm.h"
#include "protocol/DeviceSearch.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QAction>
#include <QLineEdit>

namespace {

// Drives the real menu entries and reads back what was written to Config.ini in the fixture's
// directory.
class LanguageMenu : public WindowFixture
{
protected:
    // Triggers the entry as a user would. processEvents then lets queued interface updates run
    // before the checks.
    void choose(bool english)
    {
        auto* entry = qobject_cast<QAction*>(
            window->widgetForm().object(english ? "MenuLanguageEn" : "MenuLanguageCn"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QString storedLanguage() const
    {
        // The "(none)" default tells a missing [Ver] CEO key apart from either language code.
        return PrivateProfile(dir.filePath("Config.ini")).readString("Ver", "CEO", "(none)");
    }
    [[nodiscard]] bool ticked(const char* entry) const { return window->form().checked(entry); }
};

// What each language shows in a few places of the window.
struct Look
{
    const char* file;
    const char* search;
    const char* read;
    QString title;
};

const Look kChinese{"文件", "搜索", "读取参数", QStringLiteral("Corvane 配置软件 V2.47")};
const Look kEnglish{"File", "Search", "Read Parameters", "Corvane Setting Software V2.47"};

// From each start language, the test switches away and back. Each switch updates captions, ticks
// and the stored code. A restart with a fresh ProgramState then checks that the last choice is in
// force.
TEST_F(LanguageMenu, SwitchesTheWindowBothWaysAndTheNextStartKeepsTheChoice)
{
    inEachLanguage([this](bool english) {
        start(languageConfig(english));
        for (const bool to : {!english, english}) {
            SCOPED_TRACE(to ? "to EN" : "to CN");
            choose(to);
            const Look& look = to ? kEnglish : kChinese;
            EXPECT_EQ(form().text("MenuFile"), QString::fromUtf8(look.file));
            EXPECT_EQ(form().text("SpeedButtonSearch"), QString::fromUtf8(look.search));
            EXPECT_EQ(form().text("SpeedButton9"), QString::fromUtf8(look.read));
            EXPECT_EQ(window->windowTitle(), look.title);
            EXPECT_EQ(ticked("MenuLanguageEn"), to);
            EXPECT_EQ(ticked("MenuLanguageCn"), !to);
            // The language menu names each language in its own words.
            EXPECT_EQ(form().text("MenuLanguageCn"), QStringLiteral("中文"));
            EXPECT_EQ(form().text("MenuLanguageEn"), "English");
            EXPECT_EQ(storedLanguage(), to ? "EN" : "CN");
        }
        choose(!english);
        window.reset();
        state = ProgramState{};
        start();
        EXPECT_EQ(state.isEnglish(), !english) << "the next start speaks the language chosen";
        EXPECT_EQ(form().text("MenuFile"),
                  QString::fromUtf8((!english ? kEnglish : kChinese).file));
    });
}

TEST_F(LanguageMenu, ChoosingTheCurrentLanguageWritesNothing)
{
    // The default start is Chinese, so choosing Chinese again must not even create Config.ini.
    start();
    choose(false);
    EXPECT_FALSE(QFile::exists(dir.filePath("Config.ini")));
    EXPECT_TRUE(ticked("MenuLanguageCn"));
}

// The open network dialog retranslates on the spot, while the mode dialog takes the new language
// only when it is next shown.
TEST_F(LanguageMenu, AnOpenNetworkDialogSwitchesAtOnceAndModalOnesAtTheirNextShowing)
{
    start(
        "[Network]\r\nCommunicationType=Network\r\nServerIP=127.0.0.1\r\nServerIP2=127.0.0.1\r\n");
    TForm5& network = window->controller().networkDialog();
    network.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(network.windowTitle(), QStringLiteral("通讯设置"));

    TForm_ChangeMode& changeMode = window->controller().changeModeDialog();
    changeMode.show();
    EXPECT_EQ(changeMode.windowTitle(), QStringLiteral("配置模式与工作模式切换"));
    changeMode.hide();

    choose(true);
    EXPECT_EQ(network.windowTitle(), "Communication Setting");
    changeMode.show();
    EXPECT_EQ(changeMode.windowTitle(), "Setting mode and work mode Convert");
    changeMode.hide();

    choose(false);
    EXPECT_EQ(network.windowTitle(), QStringLiteral("通讯设置"));
    changeMode.show();
    EXPECT_EQ(changeMode.windowTitle(), QStringLiteral("配置模式与工作模式切换"));
    changeMode.hide();
    network.hide();
}

TEST_F(LanguageMenu, ThePortDialogFollowsBothWays)
{
    start();
    TfrmPortSet& ports = window->portDialog();
    for (const bool english : {true, false}) {
        choose(english);
        ports.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ports.windowTitle(),
                  english ? QString("COM port setting") : QStringLiteral("串口设置"));
        ports.hide();
    }
}

// While a search runs, the button and menu show their stop captions, and a language switch must
// keep that state rather than restore the idle captions.
TEST_F(LanguageMenu, ASearchUnderWayKeepsItsStopCaptionInTheNewLanguage)
{
    start();
    window->controller().search().Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->controller().search().running(); }, 5000));
    ASSERT_EQ(form().text("SpeedButtonSearch"), QStringLiteral("停止"));
    choose(true);
    EXPECT_EQ(form().text("SpeedButtonSearch"), "Stop");
    EXPECT_EQ(form().text("MenuSearch"), "Stop Search");
    window->controller().search().Stop();
}

// maxLength limits only new input, so 20 digits set under the English limit remain after the
// Chinese limit of 11 applies.
TEST_F(LanguageMenu, TextTypedUnderTheLongerEnglishLimitIsNotCutInChinese)
{
    start(languageConfig(true));
    auto* sim = widget<QLineEdit>("Edit2");
    sim->setText("12345678901234567890"); // 20 digits: the English limit, the Chinese one is 11
    choose(false);
    EXPECT_EQ(sim->text(), "12345678901234567890");
}

// The entry toggles: one trigger sets both the state and [Program] VerifyAfterSet, and the next
// start reads the value back.
TEST_F(LanguageMenu, VerifyAfterSetIsOffByDefaultAndRemembered)
{
    start();
    EXPECT_FALSE(ticked("MenuVerifyAfterSet"));
    EXPECT_FALSE(state.VerifyAfterSet);
    auto* entry = qobject_cast<QAction*>(window->widgetForm().object("MenuVerifyAfterSet"));
    entry->trigger();
    EXPECT_TRUE(state.VerifyAfterSet);
    EXPECT_TRUE(
        PrivateProfile(dir.filePath("Config.ini")).readBool("Program", "VerifyAfterSet", false));
    window.reset();
    state = ProgramState{};
    start();
    EXPECT_TRUE(ticked("MenuVerifyAfterSet"));
    EXPECT_TRUE(state.VerifyAfterSet);
}

} // namespace
