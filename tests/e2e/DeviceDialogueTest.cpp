// The real main window, the real serial layer and the device simulator on a pseudo-terminal:
// the first complete dialogue with a device, from the search to a set and its restart.
#include "WindowOnPty.h"
#include "app/MainController.h"
#include "core/FormCatalogue.h"
#include "params/ParameterCodec.h"
#include "params/ParameterTables.h"
#include "protocol/DeviceSearch.h"

#include <QTimer>
#include <map>
#include <string>
#include <vector>

namespace {

using Kind = ScriptedPrompter::Kind;

// Splits a payload into tag-length-value records: each record is a tag byte, a length byte, then
// that many value bytes. For example, the bytes 04 02 AA BB 05 00 give {0x04: AA BB, 0x05: empty}.
std::map<quint8, QByteArray> records(const QByteArray& payload)
{
    std::map<quint8, QByteArray> out;
    // The loop runs only while both the tag and the length byte are present, so a lone trailing
    // byte is dropped. A length running past the end gets only the bytes left, because mid stops
    // at the end.
    for (qsizetype i = 0; i + 1 < payload.size();) {
        const auto tag = quint8(payload[i]);
        const auto length = quint8(payload[i + 1]);
        // A tag seen twice keeps only its later value.
        out[tag] = payload.mid(i + 2, length);
        i += 2 + length;
    }
    return out;
}

// Adds the steps most dialogues share on top of the window on the pseudo-terminal: opening, the
// search with a device switched on during it, a first read, and the texts the boxes and panels are
// expected to show.
class Dialogue : public WindowOnPty
{
protected:
    // extraConfig is INI text added to the start-up configuration, as the SMS modem test passes a
    // [Program] section. device is the path the port opens, as the reconnect test passes its
    // stable link.
    void start(const QByteArray& extraConfig = {}, const QString& device = {})
    {
        openWindow(extraConfig, device);
    }

    // A DTU found at power-up and read once: where most dialogues begin.
    void startFoundAndRead()
    {
        start();
        // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside the helper only returns
        // from the helper; without it the test would go on without a found device.
        ASSERT_NO_FATAL_FAILURE(searchAndPowerOn(foundDtu()));
        click("SpeedButton9");
        ASSERT_TRUE(boxShown(readDone()));
    }
    [[nodiscard]] QString foundDtu() const
    {
        // Boxes are matched by exact text, so the version numbers here have to agree with what the
        // simulated device reports.
        return tr("Searched DTU Successfully!\r\nHardware:V1.0,Software:V2.3",
                  "成功搜索到DTU！\r\n硬件：V1.0,软件：V2.3");
    }
    [[nodiscard]] QString readDone() const
    {
        return tr("Read parameters Successfully!", "参数读取成功！");
    }

    // The user starts the search, then switches the device on while the bursts go out.
    void searchAndPowerOn(const QString& found)
    {
        click("SpeedButtonSearch");
        // Waiting until the search runs before the power-on makes the device appear during the
        // bursts rather than before them.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->controller().search().running(); }, kCeilingMs));
        // The device must still be off here, so a find can only come from the search catching it
        // after it switches on.
        ASSERT_FALSE(sim.device().isPoweredOn());
        sim.device().powerOn();
        // On failure, every box text shown so far is printed, joined with " | ".
        ASSERT_TRUE(boxShown(found)) << prompter.texts().join(" | ").toStdString();
    }

    QString status() const { return window->status(StatusPanel::Operation); }
    [[nodiscard]] QString restartQuestion() const
    {
        // Compared character for character with the box, including the full-width question mark,
        // so the text has to stay exactly as written.
        return tr("Set parameters Successfully,Will you restar DTU(Restar will exit setting "
                  "status)？",
                  "参数设置成功，需要现在重启使参数生效吗(重启后会退出参数配置状态)？");
    }
    QTimer* timer(const char* name) const
    {
        // findChild returns null when no child has that name, and the callers dereference the
        // result directly.
        return window->findChild<QTimer*>(QLatin1String(name));
    }
};

TEST_P(Dialogue, SearchFindsADtuSwitchedOnDuringTheSearch)
{
    start();
    searchAndPowerOn(foundDtu());
    EXPECT_EQ(status(), foundDtu());
    // After a find, the search timer is stopped, the button reads Search again and reading is
    // enabled.
    EXPECT_FALSE(timer("Timer2")->isActive());
    EXPECT_EQ(window->form().text("SpeedButtonSearch"), tr("Search", "搜索"));
    EXPECT_TRUE(window->form().enabled("SpeedButton9"));
    EXPECT_TRUE(sim.device().isInSettingMode());
    // Each frame the device received is the 10-byte search burst, so the search sent nothing else;
    // an empty list passes this loop unchecked.
    for (const QByteArray& frame : sim.device().receivedFrames())
        EXPECT_EQ(frame, QByteArray(10, char(0xAA)));
}

TEST_P(Dialogue, ReadAllFillsEveryFieldTheDeviceHolds)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());

    // Every record the device holds comes back from the fields when the groups are encoded
    // again: the fields hold exactly what the device sent.
    IFormView& form = window->form();
    // Without these boxes the multi-server records are not encoded, and their tags would drop out
    // of the comparison.
    form.setChecked("CheckBox4", true); // the multi-server records go only with their box
    form.setChecked("CheckBox5", true);
    std::map<quint8, QByteArray> fromFields;
    for (int group = 1; group <= 7; ++group)
        fromFields.merge(records(ParameterCodec::EncodeParameterGroup(form, group).payload));
    const dtusim::ParameterStore& store = sim.device().parameters();
    int compared = 0;
    for (const quint8 tag : store.tags()) {
        // Only tags that both the device holds and the fields encode are compared.
        if (!fromFields.count(tag))
            continue; // values the device measures (RF power, position, time) are shown only
        EXPECT_EQ(fromFields[tag].toHex(' '), store.value(tag)->toHex(' ')) << "tag " << int(tag);
        ++compared;
    }
    // Requiring more than 60 matches keeps the test from passing when most tags quietly fail to
    // come back from the fields.
    EXPECT_GT(compared, 60);
    // The first byte of tag 0x80 is shown as an unsigned decimal; the quint8 cast keeps a byte
    // such as 0xC8 as "200" instead of a negative number.
    EXPECT_EQ(form.text("Edit84"), QString::number(quint8(store.value(0x80)->at(0))));
    EXPECT_FALSE(form.text("Edit50").isEmpty());
    EXPECT_FALSE(form.text("Edit52").isEmpty());
}

// The set frames are checked against the device's own reading, not the tool's encoder: fields
// filled by a read and set unchanged carry back exactly the bytes the device held, tag by tag.
TEST_P(Dialogue, EachCheckedGroupReachesTheDeviceByteForByteAndTheRestartFollows)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());
    // The values are copied before any set, so each set frame is compared with what the device
    // held after the read, not with what the tool's encoder would produce.
    const dtusim::ParameterStore& store = sim.device().parameters();
    std::map<quint8, QByteArray> held;
    for (const quint8 tag : store.tags())
        held[tag] = *store.value(tag);

    // The records every set of the group carries (the optional ones come on top).
    const auto range = [](int first, int last) {
        std::vector<quint8> tags;
        for (int t = first; t <= last; ++t)
            tags.push_back(quint8(t));
        return tags;
    };
    // range(0x04, 0x15) gives 18 tags, and 0x81 is added to them.
    std::vector<quint8> local = range(0x04, 0x15);
    local.push_back(0x81);
    // The backup group needs 0x83 plus the 16 tags 0x50 to 0x5F.
    std::vector<quint8> backup{0x83};
    for (const quint8 t : range(0x50, 0x5F))
        backup.push_back(t);
    // Each row holds the button that sets a group, the group's number and the tags its frame must
    // carry; further tags are allowed.
    const struct
    {
        const char* button;
        int group;
        std::vector<quint8> tags;
    } sets[] = {
        {"SpeedButton4", 1, local},
        {"SpeedButton6", 2, {0x01, 0x02, 0x03, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}},
        {"SpeedButton7", 3, range(0x30, 0x34)},
        {"SpeedButton16", 4, {0x93, 0x94}},
        {"SpeedButton18", 5, backup},
        {"SpeedButton19", 6, range(0x60, 0x6F)}};
    const QString question =
        tr("Set parameters Successfully,Will you restar DTU(Restar will exit setting status)？",
           "参数设置成功，需要现在重启使参数生效吗(重启后会退出参数配置状态)？");
    for (const auto& set : sets) {
        SCOPED_TRACE("group " + std::to_string(set.group));
        // Group 6 is the last row, so only its set answers the restart question with yes.
        const bool last = set.group == 6;
        // Clearing the logs makes first() below this set's frame, and clearing the prompter keeps
        // boxShown from matching the previous set's question.
        sim.device().clearLogs();
        prompter.clear();
        prompter.confirmAnswers = {last}; // restart after the last set only
        click(set.button);
        ASSERT_TRUE(boxShown(question)) << prompter.texts().join(" | ").toStdString();
        ASSERT_FALSE(sim.device().receivedFrames().isEmpty());
        const QByteArray frame = sim.device().receivedFrames().first();
        // Five bytes is the smallest frame: two head bytes, two length bytes and the end byte.
        ASSERT_GE(frame.size(), 5);
        EXPECT_EQ(frame.left(2), QByteArray("\x7B\x91", 2));
        EXPECT_EQ(frame.back(), '\x7C');
        // The payload lies between the four leading bytes and the end byte, so it is size − 5
        // long.
        const QByteArray payload = frame.mid(4, frame.size() - 5);
        // The length is big-endian across bytes 2 and 3: for example, 01 2C gives 300, which must
        // equal the payload's size.
        EXPECT_EQ((quint8(frame[2]) << 8) | quint8(frame[3]), payload.size());
        const std::map<quint8, QByteArray> sent = records(payload);
        for (const quint8 tag : set.tags)
            EXPECT_TRUE(sent.count(tag)) << "tag " << int(tag) << " missing";
        for (const auto& [tag, value] : sent)
            EXPECT_EQ(value.toHex(' '), held[tag].toHex(' ')) << "tag " << int(tag);
    }
    // The yes to the last question is what triggers this restart.
    ASSERT_TRUE(boxShown(tr("Restar successfully!", "重启成功！")));
    // The restart frame carries a zero length and no payload.
    EXPECT_EQ(sim.device().receivedFrames().last(), QByteArray("\x7B\x9A\x00\x00\x7C", 5));
}

TEST_P(Dialogue, ARefusedSetShowsSetFailed)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());
    // With this knob set the device refuses the set, so the group 3 set should end in a failure
    // box.
    sim.device().knobs().refuseSets = true;
    click("SpeedButton7");
    ASSERT_TRUE(boxShown(tr("Set parameters Failed!", "参数设置失败！")));
    EXPECT_EQ(status(), tr("Set Failed!", "设置失败！"));
}

// Verify after set: the group is read back before the restart question, the fields keep what
// the user set, and a value the device keeps otherwise is named with both values.
TEST_P(Dialogue, VerifyAfterSetNamesAValueTheDeviceKeptOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());
    // The test relies on the first row of group 1 being tag 0x04, because the knob below changes
    // exactly that tag on the device.
    const ParameterTables::EncodeRow& id = ParameterTables::dtuGroup(1)[0];
    ASSERT_EQ(id.tag, 0x04);
    const QString field = id.fields[0];
    const QString sent = window->form().text(field);
    ASSERT_FALSE(sent.isEmpty());
    QString held = sent;
    // XOR with 1 predicts what the device will store: '8' (0x38) becomes '9' (0x39), and '9'
    // becomes '8'.
    held.back() = QChar(held.back().unicode() ^ 1); // the device turns the last bit over
    state.VerifyAfterSet = true;
    sim.device().knobs().storeDifferently = 0x04;
    sim.device().clearLogs();
    prompter.clear();
    // Saying no to the restart keeps the device's frames at just the set and the read-back.
    prompter.confirmAnswers = {false};
    click("SpeedButton4");
    ASSERT_TRUE(boxShown(restartQuestion())) << prompter.texts().join(" | ").toStdString();

    const QList<QByteArray>& frames = sim.device().receivedFrames();
    ASSERT_EQ(frames.size(), 2) << "the set, then the read-back";
    // The second frame is the read request that performs the read-back.
    EXPECT_EQ(frames[1].left(2), QByteArray("\x7B\x94", 2));
    const QStringList warnings = prompter.texts(Kind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    // The field's name in the message follows the run's language, as does the format of the line
    // below.
    const QString name = FormCatalogue::messageName(field, english());
    const QString difference =
        english() ? QString("%1: sent \"%2\", read back \"%3\"").arg(name, sent, held)
                  : QStringLiteral("%1：设置为“%2”，回读为“%3”").arg(name, sent, held);
    // The warning is the count line, then CRLF, then one line for each field that differs.
    EXPECT_EQ(warnings[0], tr("Read back after the set, 1 field(s) differ from what was sent:",
                              "设置后回读，1 个字段与设置的不同：") +
                               "\r\n" + difference);
    EXPECT_TRUE(window->logLines().contains(difference));
    EXPECT_EQ(window->form().text(field), sent) << "the read-back leaves the fields alone";
    EXPECT_EQ(status(), tr("Verify failed: 1 field(s) differ!", "回读校验不一致：1 个字段不同！"));
}

TEST_P(Dialogue, VerifyAfterSetSaysSoWhenTheDeviceHoldsWhatWasSent)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());
    state.VerifyAfterSet = true;
    prompter.clear();
    // A yes here lets the test also check that the restart still follows a read-back that matched.
    prompter.confirmAnswers = {true};
    click("SpeedButton4");
    ASSERT_TRUE(boxShown(restartQuestion())) << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(logged(
        tr("Verified: the device holds what was set.", "回读校验一致：设备保存的与设置的相同。")));
    EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty());
    ASSERT_TRUE(boxShown(tr("Restar successfully!", "重启成功！"))) << "the restart follows";
}

TEST_P(Dialogue, AnSmsModemSetRestartsAtOnceAndReopensThePort)
{
    // The device's kind and its restart delay are set before the window opens, so the search finds
    // a modem.
    sim.device().knobs().kind = dtusim::DeviceKind::SmsModem;
    sim.device().knobs().smsRestartDelayMs = 200;
    // FirstCom=1 is why the link panel later reads COM1.
    start("[Program]\r\nFirstCom=1\r\n");
    searchAndPowerOn(tr("Searched SMS Modem Successfully!\r\nHardware:V1.0,Software:V2.3",
                        "成功搜索到SMS Modem！\r\n硬件：V1.0,软件：V2.3"));
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_FALSE(window->form().enabled("SpeedButton11")); // a read comes first
    click("SpeedButton9");
    ASSERT_TRUE(boxShown(readDone()));

    const dtusim::ParameterStore& store = sim.device().parameters();
    std::map<quint8, QByteArray> held;
    for (const quint8 tag : store.tags())
        held[tag] = *store.value(tag);
    window->form().setItemIndex("ComboBox_8", 5); // the modem's new speed: 9600
    // 0x00002580 is 9600 as four big-endian bytes, the speed chosen just above.
    held[0x04] = QByteArray("\x00\x00\x25\x80", 4);
    sim.device().clearLogs();
    click("SpeedButton11");
    ASSERT_TRUE(boxShown(tr("Set parameters and Restar successfully!", "参数设置及重启成功！")));
    // At least the set frame and then the restart frame.
    ASSERT_GE(sim.device().receivedFrames().size(), 2);
    // The modem's group 1, as the modem holds it, with the new speed.
    const QByteArray frame = sim.device().receivedFrames()[0];
    EXPECT_EQ(frame.left(2), QByteArray("\x7B\x91", 2));
    const std::map<quint8, QByteArray> sent = records(frame.mid(4, frame.size() - 5));
    std::vector<quint8> tags;
    // A std::map iterates in ascending tag order, so comparing the whole list checks that no tag
    // is missing and none is extra.
    for (const auto& [tag, value] : sent) {
        tags.push_back(tag);
        EXPECT_EQ(value.toHex(' '), held[tag].toHex(' ')) << "tag " << int(tag);
    }
    EXPECT_EQ(tags, (std::vector<quint8>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x20, 0x21,
                                         0x22, 0x23, 0x24}));
    EXPECT_EQ(sim.device().receivedFrames()[1], QByteArray("\x7B\x9A\x00\x00\x7C", 5));
    EXPECT_TRUE(prompter.texts(Kind::Confirm).isEmpty()); // no question before the restart
    // After the restart the modem is ready, and the port is open again at the new speed, as the
    // link panel shows.
    EXPECT_TRUE(state.SmsModemReady);
    EXPECT_TRUE(state.PortOpened);
    EXPECT_EQ(window->status(StatusPanel::Link), "COM1,9600,NONE,8,1");
}

TEST_P(Dialogue, AReplyInThreePiecesIsDispatchedOnce)
{
    // The simulator writes each reply in three pieces, 30 ms apart.
    sim.device().knobs().pieces = 3;
    sim.device().knobs().pieceGapMs = 30;
    // ShowCMD=1 makes the window log each frame as a "Receive:" line in hex.
    start("[Program]\r\nShowCMD=1\r\n");
    searchAndPowerOn(foundDtu());
    QStringList received;
    for (const QString& line : window->logLines())
        if (line.startsWith("Receive:"))
            received << line;
    // A single line shows that the three pieces were put together into one frame before it was
    // dispatched.
    ASSERT_EQ(received.size(), 1);
    // Length bytes 00 11 mean a 17-byte payload. Each byte is logged followed by a space, which is
    // why the line ends in "7C ".
    EXPECT_TRUE(received[0].startsWith("Receive:7B 90 00 11 "));
    EXPECT_TRUE(received[0].endsWith("7C "));
    EXPECT_EQ(prompter.texts(Kind::Information).count(foundDtu()), 1);
}

TEST_P(Dialogue, AReadThatGetsNoAnswerEndsAndPutsTheFieldsBack)
{
    ASSERT_NO_FATAL_FAILURE(startFoundAndRead());
    IFormView& form = window->form();
    // A hand-typed value checks that the fields come back as they were, not as they were after the
    // last read.
    form.setText("Edit16", "typed by hand");
    const QString gprsId = form.text("Edit1");
    const int baudRate = form.itemIndex("ComboBox8");

    // A silent device never answers, so the read has to end on its own.
    sim.device().knobs().silent = true; // as a device that restarted into work mode
    click("SpeedButton9");
    // The fields are emptied as soon as the read starts, before any reply arrives.
    EXPECT_EQ(form.text("Edit1"), ""); // emptied for the reply
    const QString noAnswer = tr("No answer from the device.", "设备无应答。");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == noAnswer; }, kCeilingMs));
    EXPECT_TRUE(window->logLines().contains(noAnswer));
    // An empty current operation lets the next command start.
    EXPECT_EQ(state.CurrentOperation, "");
    EXPECT_EQ(form.text("Edit16"), "typed by hand");
    EXPECT_EQ(form.text("Edit1"), gprsId);
    EXPECT_EQ(form.itemIndex("ComboBox8"), baudRate);
    EXPECT_TRUE(form.enabled("SpeedButton9"));
}

TEST_P(Dialogue, ADeviceThatGoesAwayIsFoundAgainAndTheNextReadWorks)
{
    const QString link = dir.filePath("dtu-link");
    // The stable path stays the same across hangUp and comeBack, so the window can open the same
    // name again.
    ASSERT_TRUE(sim.setStablePath(link)) << sim.errorString().toStdString();
    start({}, link);
    searchAndPowerOn(foundDtu());

    sim.hangUp(); // the adapter is pulled out
    // %1 is the link's path.
    const QString gone = tr("COM1 closed: the device is gone (%1)", "COM1已关闭：设备已断开（%1）");
    ASSERT_TRUE(logged(gone.arg(link))) << window->logLines().join(" | ").toStdString();
    EXPECT_FALSE(state.PortOpened);
    EXPECT_FALSE(state.OpenedPortTable[0]);
    EXPECT_EQ(window->status(StatusPanel::Link), gone.arg(link));

    ASSERT_TRUE(sim.comeBack()) << sim.errorString().toStdString(); // and plugged in again
    const QString back =
        tr("COM1 opened again: the device is back (%1)", "COM1已重新打开：设备已恢复连接（%1）");
    ASSERT_TRUE(logged(back.arg(link))) << window->logLines().join(" | ").toStdString();
    EXPECT_TRUE(state.PortOpened);
    // The port reopens at 115200 with the same settings as before.
    EXPECT_EQ(window->status(StatusPanel::Link), "COM1,115200,NONE,8,1");

    click("SpeedButton9"); // no search, no port dialog: the device kept its setting mode
    ASSERT_TRUE(boxShown(readDone()));
}

// Runs every test twice, as CN and as EN, with the language as the suffix of the test's name.
DTU_IN_BOTH_LANGUAGES(Dialogue);

} // namespace
