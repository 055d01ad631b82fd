// The pictures of docs/screenshots for the installer's workbench, taken from the real window in a
// real dialogue with the simulator, in both languages: the frame monitor after a search and a
// read, a set whose read-back found a value the device keeps otherwise, a parameter file's
// differences from the device, and the Settings menu with its language and verify entries. They
// run only when DTU_SHOTS_DIR names the folder (scripts/screenshots, under Xvfb); CTest does not
// run them.
#include "WindowOnPty.h"
#include "app/FrameMonitorDock.h"
#include "store/ParameterFile.h"
#include "store/PrivateProfile.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QToolTip>
#include <cstdio>

namespace {

class Shots : public WindowOnPty
{
protected:
    void SetUp() override
    {
        m_out = qEnvironmentVariable("DTU_SHOTS_DIR");
        if (m_out.isEmpty())
            GTEST_SKIP() << "DTU_SHOTS_DIR names no folder";
    }

    void searchAndRead()
    {
        ASSERT_NO_FATAL_FAILURE(openFindAndRead());
        window->resize(1000, 760);
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(30);
        }
    }
    QString path(const char* name) const
    {
        return QDir(m_out).filePath(
            QStringLiteral("%1-%2.png")
                .arg(english() ? QStringLiteral("en") : QStringLiteral("cn"), QLatin1String(name)));
    }
    void save(QWidget& widget, const char* name)
    {
        settle();
        EXPECT_TRUE(widget.grab().save(path(name)));
        std::printf("wrote %s\n", qPrintable(path(name)));
    }
    // The screen as the user sees it, menus and tooltips included, cut to the window.
    void saveScreen(const char* name)
    {
        settle();
        const QRect frame = window->frameGeometry();
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.copy(frame.adjusted(0, 0, 0, 0)).save(path(name)));
        std::printf("wrote %s\n", qPrintable(path(name)));
    }

    QString m_out;
};

TEST_P(Shots, FrameMonitor)
{
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    click("MenuFrameMonitor");
    window->frameMonitor().resize(1000, 330);
    save(*window, "frame-monitor");
}

TEST_P(Shots, VerifyAfterSet)
{
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    state.VerifyAfterSet = true;
    sim.device().knobs().storeDifferently = 0x04;
    prompter.confirmAnswers = {false};
    click("SpeedButton4");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !prompter.texts(ScriptedPrompter::Kind::Warning).isEmpty(); }, kCeilingMs));
    save(*window, "verify-after-set");
    // The box as the tool shows it.
    QString text = prompter.texts(ScriptedPrompter::Kind::Warning).constFirst();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
    box.show();
    save(box, "verify-box");
}

TEST_P(Shots, FileDifferences)
{
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    const QString file = dir.filePath("site.ini");
    {
        PrivateProfile profile(file);
        ParameterFile::SaveParameterSet(window->form(), profile);
        profile.writeString("APNParameters", "APN", "internet");
        profile.writeString("APNParameters", "MainServerPort", "6000");
        profile.writeInteger("APNParameters", "NetworkProtocol",
                             window->form().itemIndex("ComboBox6") == 0 ? 1 : 0);
        profile.commit();
    }
    prompter.fileAnswers = {file};
    click("MenuLoadFile");
    window->setCurrentPage(QStringLiteral("TabSheetApn"));
    settle();
    auto* apn = qobject_cast<QWidget*>(window->widgetForm().object("Edit16"));
    ASSERT_NE(apn, nullptr);
    QToolTip::showText(apn->mapToGlobal(QPoint(apn->width() / 2, apn->height())), apn->toolTip(),
                       apn);
    saveScreen("file-differences");
}

TEST_P(Shots, SettingsMenu)
{
    openWindow();
    window->resize(1000, 760);
    settle();
    auto* settings = qobject_cast<QMenu*>(window->widgetForm().object("MenuSettings"));
    auto* language = qobject_cast<QMenu*>(window->widgetForm().object("MenuLanguage"));
    ASSERT_TRUE(settings && language);
    QAction* entry = settings->menuAction();
    const QRect at = window->menuBar()->actionGeometry(entry);
    settings->popup(window->menuBar()->mapToGlobal(at.bottomLeft()));
    settle();
    settings->setActiveAction(language->menuAction());
    language->popup(
        settings->mapToGlobal(settings->actionGeometry(language->menuAction()).topRight()));
    saveScreen("settings-menu");
    language->close();
    settings->close();
}

DTU_IN_BOTH_LANGUAGES(Shots);

} // namespace
