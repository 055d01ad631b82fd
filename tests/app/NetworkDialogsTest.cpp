// The network dialog and the target options dialog as widgets, offscreen, in both languages:
// captions, key filters, OK and Cancel, the field checks on leaving, the lamp, the connection
// state while hidden, modality.
#include "FakeNetworkControl.h"
#include "RecordingFeedback.h"
#include "ScriptedPrompter.h"
#include "app/Lamp.h"
#include "app/Unit5.h"
#include "app/Unit_options.h"
#include "app/WidgetForm.h"
#include "core/GlobleVar.h"
#include "net/NetworkDialogCatalogue.h"
#include "net/OptionsCatalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace N = NetworkDialogCatalogue;
namespace O = OptionsCatalogue;
using Kind = ScriptedPrompter::Kind;

// The language is the parameter: "CN" or "EN".
class DialogTest : public ::testing::TestWithParam<const char*>
{
protected:
    // The base constructor body runs before any derived fixture's members are built, so the dialog
    // under test is constructed with the language already set from the test parameter.
    DialogTest() { state.Language = QString::fromLatin1(GetParam()); }
    // English is whatever `isChinese` rejects; with the parameters "CN" and "EN" this is exactly
    // the "EN" run.
    [[nodiscard]] bool english() const { return !state.isChinese(); }
    // Returns the expected caption for the current language, decoding either UTF-8 literal, so one
    // assertion covers both runs.
    [[nodiscard]] QString pick(const char* cn, const char* en) const
    {
        return QString::fromUtf8(english() ? en : cn);
    }
    // On a missing child this records a non-fatal failure that carries the object name, so the
    // report says which name was not found, and the test goes on.
    template <typename T> static T* child(QWidget& root, const QString& name)
    {
        T* w = root.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Key clicks and Tab focus moves only reach an active window, so this waits up to 5000 ms for
    // activation and fails the check if it does not come.
    static void showActive(QWidget& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 5000));
    }
    // Lets the queued checks of a left field run.
    static void settle()
    {
        // Three passes give events posted while an earlier pass ran, such as a check queued when a
        // field loses focus, a chance to be handled too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Shared with the dialog under test; tests set it before building or showing the dialog and
    // read it after each action to see what the dialog took over.
    ProgramState state;
    // Records each prompt the dialogs raise; tests read `asked` for the count and `texts(Kind)`
    // for the messages of one kind.
    ScriptedPrompter prompter;
};

// ---- Network settings and test dialog ------------------------------------------------------

class NetworkDialogWidget : public DialogTest
{
protected:
    // Two distinct hosts let the Connect check tell which server was used: choosing Server No.2
    // must yield "relay-two.test".
    NetworkDialogWidget()
    {
        state.ServerIP = "relay-one.test";
        state.ServerIP2 = "relay-two.test";
    }
    QPushButton* button(const QString& name) { return child<QPushButton>(dialog, name); }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(dialog, name); }

    // Members are built in declaration order, so the feedback, control and IO fakes exist before
    // `dialog` takes references to them.
    RecordingFeedback mainWindow;
    FakeNetworkControl control;
    FakeNetworkIo io;
    // Declared last so it is destroyed first, before the fakes it refers to.
    TForm5 dialog{state, mainWindow, prompter, control, io};
};

TEST_P(NetworkDialogWidget, ShowsTheCaptionsOfTheLanguage)
{
    dialog.show();
    EXPECT_EQ(dialog.objectName(), N::Dialog);
    EXPECT_EQ(dialog.windowTitle(), pick("通讯设置", "Communication Setting"));
    EXPECT_EQ(child<QGroupBox>(dialog, "GroupBoxProtocol")->title(),
              pick("网络协议与端口(服务器)", "Protocol and Port(Server)"));
    EXPECT_EQ(child<QLabel>(dialog, "EditTcpPortLabel")->text(), pick("TCP端口", "TCP Port"));
    EXPECT_EQ(child<QCheckBox>(dialog, N::AutoSwitch)->text(),
              pick("自动切换服务器：", "Auto switch"));
    EXPECT_EQ(child<QLabel>(dialog, N::NoAnswerTimes)->text(), pick("次时", "Times"));
    EXPECT_EQ(button(N::CheckButton)->text(), pick("通讯测试", "Check Communication"));
    EXPECT_EQ(button(N::DisConButton)->text(), pick("断开", "DisCon"));
    EXPECT_EQ(button(N::OkButton)->text(), pick("确定", "OK"));
    auto* server = child<QComboBox>(dialog, N::Server);
    // Index 1 is the second server, the same index the Connect test selects as `kServerNo2`.
    EXPECT_EQ(server->itemText(1), pick("服务器二", "Server No.2"));
    EXPECT_EQ(child<QComboBox>(dialog, N::In10)->itemText(0), pick("低电平", "Low"));
    EXPECT_EQ(child<QLabel>(dialog, "ComboBoxIn10Label")->text(),
              pick("输入(10脚)", "Input(10pin)"));
    // The range 5 to 3000 and the start value 30 match the `HeartInterval` of 30 that the OK test
    // expects to stay when OK fails.
    auto* spin = child<QSpinBox>(dialog, N::Heartbeat);
    EXPECT_EQ(spin->minimum(), 5);
    EXPECT_EQ(spin->maximum(), 3000);
    EXPECT_EQ(spin->value(), 30);
    // An Arial font is expected in the English run and any other family in the Chinese run.
    EXPECT_EQ(dialog.font().family() == QLatin1String("Arial"), english());
}

TEST_P(NetworkDialogWidget, IsModeless)
{
    dialog.show();
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    // No modal widget is active after showing, so the main window stays usable beside this dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(NetworkDialogWidget, PortFieldsTakeDigitsOnlyAndAreTakenOnLeaving)
{
    showActive(dialog);
    QLineEdit* tcp = edit(N::TcpPort);
    tcp->clear();
    // Letters and the plus sign are dropped as typed: "90a1+" leaves "901".
    QTest::keyClicks(tcp, "90a1+");
    EXPECT_EQ(tcp->text(), "901");
    QLineEdit* noAnswer = edit(N::NoAnswer);
    noAnswer->clear();
    // Unlike the port, this field takes any text; its number is only checked when OK is pressed.
    QTest::keyClicks(noAnswer, "x1"); // free text
    EXPECT_EQ(noAnswer->text(), "x1");

    // Tab leaves the port field; after `settle` the value is taken into `state.TcpPort` as 901
    // with no prompt, without pressing OK.
    tcp->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tcp, Qt::Key_Tab);
    settle();
    EXPECT_EQ(state.TcpPort, 901);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(NetworkDialogWidget, OkStaysOpenOnABadNumberAndClosesOtherwise)
{
    dialog.show();
    // A non-number here and a changed heartbeat together show that a failed OK takes neither:
    // `HeartInterval` stays at 30 although the spin box reads 45.
    edit(N::NoAnswer)->setText("abc");
    child<QSpinBox>(dialog, N::Heartbeat)->setValue(45);
    button(N::OkButton)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompter.texts(Kind::Error),
              QStringList{pick("'abc'不是有效的整数值", "'abc' is not a valid integer value")});
    EXPECT_EQ(state.HeartInterval, 30);

    // Once the number is valid the same OK closes the dialog and takes both values.
    edit(N::NoAnswer)->setText("4");
    button(N::OkButton)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.NoBackTimes, 4);
    EXPECT_EQ(state.HeartInterval, 45);
    EXPECT_EQ(control.timerApplications, 2); // the failed OK had switched the timers already
    // With the protocol left as the state had it, the operation panel of the main window reports
    // UDP.
    EXPECT_EQ(mainWindow.panels[size_t(StatusPanel::Operation)],
              pick("网络协议：UDP", "Protocol：UDP"));
}

TEST_P(NetworkDialogWidget, CancelClosesAndTheNextShowingRefills)
{
    dialog.show();
    // Both edits are made only in the widgets; Cancel must leave `NoBackTimes` at 3, the heartbeat
    // off and the timers untouched.
    edit(N::NoAnswer)->setText("8");
    child<QCheckBox>(dialog, N::HeartbeatEnabled)->setChecked(true);
    button(N::CancelButton)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.NoBackTimes, 3);
    EXPECT_FALSE(state.HeartEnabled);
    EXPECT_EQ(control.timerApplications, 0);
    // Showing again refills the widgets from the state, so the cancelled "8" and the ticked box
    // are gone.
    dialog.show();
    EXPECT_EQ(edit(N::NoAnswer)->text(), "3");
    EXPECT_FALSE(child<QCheckBox>(dialog, N::HeartbeatEnabled)->isChecked());
}

TEST_P(NetworkDialogWidget, TheLampTurnsGreenOnReceivedDataAndStaysSo)
{
    auto* lamp = child<Lamp>(dialog, N::Lamp);
    // Black before any data arrives; `showReceived` turns it pure green and fills the read-only
    // last-receive field.
    EXPECT_EQ(lamp->color(), QColor(Qt::black));
    dialog.showReceived(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(dialog.lampColor(), QColor(0, 255, 0));
    EXPECT_FALSE(edit(N::LastReceive)->text().isEmpty());
    EXPECT_TRUE(edit(N::LastReceive)->isReadOnly());
    dialog.show();
    // Neither a lost connection nor clearing the log resets the lamp: once data has arrived it
    // stays green.
    dialog.showConnected(false);
    dialog.clearLog();
    EXPECT_EQ(lamp->color(), QColor(0, 255, 0));
}

TEST_P(NetworkDialogWidget, ConnectAndDisConFollowTheConnectionWhileHidden)
{
    // Both buttons start disabled; `showConnected` toggles them even while the dialog is hidden.
    ASSERT_FALSE(dialog.isVisible());
    EXPECT_FALSE(button(N::ConnectButton)->isEnabled());
    EXPECT_FALSE(button(N::DisConButton)->isEnabled());
    dialog.showConnected(true);
    EXPECT_FALSE(button(N::ConnectButton)->isEnabled());
    EXPECT_TRUE(button(N::DisConButton)->isEnabled());
    dialog.showConnected(false);
    EXPECT_TRUE(button(N::ConnectButton)->isEnabled());
    EXPECT_FALSE(button(N::DisConButton)->isEnabled());
    // Shown, the buttons take the connection's state.
    control.connected = true;
    // On showing, the buttons follow `control.connected` rather than the last `showConnected`
    // call.
    dialog.show();
    EXPECT_FALSE(button(N::ConnectButton)->isEnabled());
    EXPECT_TRUE(button(N::DisConButton)->isEnabled());
    // Hidden again, a disconnect still enables Connect and the log still takes lines.
    dialog.hide();
    dialog.showConnected(false);
    dialog.appendLog("TCP disconnect!");
    EXPECT_TRUE(button(N::ConnectButton)->isEnabled());
    EXPECT_EQ(dialog.logLineCount(), 1);
}

TEST_P(NetworkDialogWidget, EveryButtonReachesItsOperation)
{
    // Set before showing, so the protocol and server combo boxes are filled from these values.
    state.Protocol = "TCP";
    state.CurrentServer = 1;
    dialog.show();
    auto* protocol = child<QComboBox>(dialog, N::Protocol);
    // `setCurrentIndex` alone does not emit `activated`, which Qt only sends for user choices, so
    // the signal is emitted by hand to reach the handler that enables or disables Connect.
    protocol->setCurrentIndex(N::kProtocolUdp);
    Q_EMIT protocol->activated(N::kProtocolUdp);
    EXPECT_FALSE(button(N::ConnectButton)->isEnabled());
    protocol->setCurrentIndex(N::kProtocolTcp);
    Q_EMIT protocol->activated(N::kProtocolTcp);
    ASSERT_TRUE(button(N::ConnectButton)->isEnabled());

    // Server No.2 must connect to the second host and store `CurrentServer` as 2, a one-based
    // number.
    child<QComboBox>(dialog, N::Server)->setCurrentIndex(N::kServerNo2);
    button(N::ConnectButton)->click();
    ASSERT_EQ(control.attempts.size(), 1u);
    EXPECT_EQ(control.attempts[0].host, "relay-two.test");
    EXPECT_EQ(control.attempts[0].port, 8888);
    EXPECT_EQ(state.CurrentServer, 2);
    // Enabled by hand so the click reaches its handler whatever state the fake connection reports.
    button(N::DisConButton)->setEnabled(true);
    button(N::DisConButton)->click();
    EXPECT_EQ(control.disconnects, 2); // Connect closes first
    // Check Communication sends one heartbeat, and Check Online sends the literal payload
    // "CheckOnLine?".
    button(N::CheckButton)->click();
    EXPECT_EQ(control.heartbeatTicks, 1);
    button(N::CheckOnlineButton)->click();
    ASSERT_EQ(control.sent.size(), 1u);
    EXPECT_EQ(control.sent[0].payload, QByteArray("CheckOnLine?"));

    // With Out5 at index 1 and Out8 still at its initial choice, IoSet refuses with one warning
    // and sets nothing; after Out8 is set to index 0, one value, 10, is sent.
    child<QComboBox>(dialog, N::Out5)->setCurrentIndex(1);
    button(N::IoSetButton)->click();
    EXPECT_TRUE(io.setValues.empty());
    EXPECT_EQ(prompter.texts(Kind::Warning).size(), 1);
    child<QComboBox>(dialog, N::Out8)->setCurrentIndex(0);
    button(N::IoSetButton)->click();
    EXPECT_EQ(io.setValues, std::vector<int>{10});
    button(N::IoReadButton)->click();
    EXPECT_EQ(io.reads, 1);

    // A reported pin level selects that index in the matching input combo box, here In6 at index
    // 1.
    dialog.setPinLevel(6, 1);
    EXPECT_EQ(child<QComboBox>(dialog, N::In6)->currentIndex(), 1);
    dialog.appendLog("a");
    dialog.appendLog("b");
    EXPECT_EQ(dialog.logLineCount(), 2);
    button(N::ClearButton)->click();
    EXPECT_EQ(dialog.logLineCount(), 0);

    // The auto-switch box enables or disables the no-answer count together with its "Times" label.
    auto* autoSwitch = child<QCheckBox>(dialog, N::AutoSwitch);
    autoSwitch->setChecked(false);
    EXPECT_FALSE(edit(N::NoAnswer)->isEnabled());
    EXPECT_FALSE(child<QLabel>(dialog, N::NoAnswerTimes)->isEnabled());
    autoSwitch->setChecked(true);
    EXPECT_TRUE(edit(N::NoAnswer)->isEnabled());
}

// Every test of the suite runs once per language.
INSTANTIATE_TEST_SUITE_P(Language, NetworkDialogWidget, ::testing::Values("CN", "EN"));

// ---- Target options dialog -----------------------------------------------------------------

class OptionsDialogWidget : public DialogTest
{
protected:
    // Valid identities: 11-digit IDs and 4-digit zones, so each test changes only the field it
    // checks.
    OptionsDialogWidget()
    {
        state.TargetGPRSID = "13912345678";
        state.TargetZone = "0571";
        state.LocalID = "13800000001";
        state.LocalZone = "0021";
    }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(dialog, name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(dialog, name); }
    // In a fixed order, so one list comparison shows whether OK took all four fields or none.
    [[nodiscard]] QStringList identities() const
    {
        return {state.TargetGPRSID, state.TargetZone, state.LocalID, state.LocalZone};
    }
    [[nodiscard]] QString gprsIdWarning() const
    {
        return pick("GPRS ID应该为11位！", "GPRS ID Must be 11 bytes!");
    }

    // Built with only the state and the prompter; it has no main window and no connection.
    TForm_options dialog{state, prompter};
};

TEST_P(OptionsDialogWidget, IsModalWithTheCaptionsOfTheLanguage)
{
    dialog.show();
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), pick("选项", "Options"));
    EXPECT_EQ(child<QGroupBox>(dialog, "GroupBoxTarget")->title(), pick("目标GPRS", "Target GPRS"));
    EXPECT_EQ(child<QLabel>(dialog, "EditLocalZoneLabel")->text(), pick("本地区号", "Local Zone"));
    EXPECT_EQ(child<QCheckBox>(dialog, O::ZoneValid)->text(), pick("区号有效", "Zone Enabed"));
    EXPECT_EQ(button(O::CancelButton)->text(), pick("取消", "Cancel"));
    EXPECT_EQ(edit(O::TargetId)->text(), "13912345678");
    EXPECT_EQ(edit(O::LocalZone)->text(), "0021");
    // The length limits match the 11-digit ID and 4-digit zone the warnings ask for.
    EXPECT_EQ(edit(O::TargetId)->maxLength(), 11);
    EXPECT_EQ(edit(O::TargetZone)->maxLength(), 4);
}

TEST_P(OptionsDialogWidget, FieldsTakeDigitsOnly)
{
    dialog.show();
    for (const QString& name : {O::TargetId, O::TargetZone, O::LocalId, O::LocalZone}) {
        QLineEdit* field = edit(name);
        field->clear();
        // In every one of the four fields, "1a-2" keeps only its digits, "12".
        QTest::keyClicks(field, "1a-2");
        EXPECT_EQ(field->text(), "12") << name.toStdString();
    }
}

TEST_P(OptionsDialogWidget, OkRefusesATenDigitIdAndTakesAValidSetTogether)
{
    dialog.show();
    const QStringList before = identities();
    // One bad ID blocks the whole set: the valid new local zone "0099" is not taken either.
    edit(O::TargetId)->setText("1391234567");
    edit(O::LocalZone)->setText("0099");
    button(O::OkButton)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{gprsIdWarning()});
    EXPECT_EQ(identities(), before);

    // With the ID corrected, the same OK accepts and takes all four fields and the unticked zone
    // box at once; the prompt count stays at the single earlier warning.
    edit(O::TargetId)->setText("13912345670");
    child<QCheckBox>(dialog, O::ZoneValid)->setChecked(false);
    button(O::OkButton)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(identities(), (QStringList{"13912345670", "0571", "13800000001", "0099"}));
    EXPECT_FALSE(state.TargetZonValid);
    EXPECT_EQ(prompter.asked.size(), 1u);
}

TEST_P(OptionsDialogWidget, CancelUnderExecTakesNothing)
{
    // A zero timer fires inside the modal loop of `exec`, so the edits and the Cancel click happen
    // while `exec` is running.
    QTimer::singleShot(0, &dialog, [this] {
        edit(O::TargetId)->setText("1");
        child<QCheckBox>(dialog, O::ZoneValid)->setChecked(false);
        button(O::CancelButton)->click();
    });
    // Cancel takes nothing and raises no prompt, even for the invalid ID "1".
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(identities(), (QStringList{"13912345678", "0571", "13800000001", "0021"}));
    EXPECT_TRUE(state.TargetZonValid);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(OptionsDialogWidget, LeavingABadFieldWarnsOnceAndGivesTheFocusBack)
{
    showActive(dialog);
    // The next field in the tab order is wrong too: the focus given back must not check it.
    edit(O::TargetZone)->setText("05");
    QLineEdit* id = edit(O::TargetId);
    id->setFocus(Qt::TabFocusReason);
    id->setText("123");
    QTest::keyClick(id, Qt::Key_Tab);
    // After the warning the focus is back on the ID field; a second `settle` shows that no late
    // second warning follows.
    settle();
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{gprsIdWarning()});
    EXPECT_TRUE(id->hasFocus());
    settle();
    EXPECT_EQ(prompter.asked.size(), 1u);

    // Corrected, it lets the focus go; the zone then warns with its own text.
    id->setText("12345678901");
    QTest::keyClick(id, Qt::Key_Tab);
    settle();
    EXPECT_EQ(prompter.asked.size(), 1u);
    ASSERT_TRUE(edit(O::TargetZone)->hasFocus());
    QTest::keyClick(edit(O::TargetZone), Qt::Key_Backtab);
    settle();
    EXPECT_EQ(prompter.texts(Kind::Warning).last(),
              pick("区号应该为4位！", "Zone Must be 4 bytes!"));
    EXPECT_TRUE(edit(O::TargetZone)->hasFocus());
    EXPECT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(state.TargetGPRSID, "13912345678"); // leaving takes nothing over
}

TEST_P(OptionsDialogWidget, AClickOnOkChecksOnceForTheFieldItLeaves)
{
    showActive(dialog);
    // Clicking OK with the mouse moves the focus off the short local ID, so its leave check and
    // OK's own check both apply.
    QLineEdit* id = edit(O::LocalId);
    id->setFocus(Qt::TabFocusReason);
    id->setText("1");
    QTest::mouseClick(button(O::OkButton), Qt::LeftButton);
    settle();
    // Exactly one warning appears, and the dialog stays open with the focus back on the field.
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{pick("Local ID应该为11位！", "Local ID Must be 11 bytes!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(id->hasFocus());
}

// Every test of the suite runs once per language.
INSTANTIATE_TEST_SUITE_P(Language, OptionsDialogWidget, ::testing::Values("CN", "EN"));

} // namespace
