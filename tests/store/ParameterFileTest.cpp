// Parameter sets in Config.ini or any .ini file: the 48 keys, their defaults, the menu actions
// and what a failure leaves behind.
#include "store/ParameterFile.h"

#include "CaseName.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "TempDir.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"
#include "store/CodePage.h"
#include "store/ParameterFileActions.h"
#include "store/PrivateProfile.h"

#include <QFile>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Kind = ScriptedPrompter::Kind;

// WorkDir points at a fresh temporary folder and the language is English unless a test changes it;
// the actions work on the in-memory form.
struct Files : ::testing::Test
{
    Files()
    {
        state.WorkDir = dir.path();
        state.Language = "EN";
    }
    // Config.ini in WorkDir is the file GetParameters and SaveParameters use.
    [[nodiscard]] QString config() const { return dir.filePath("Config.ini"); }

    // Every field of the set holds a value of its own: texts, the last entry of each list, both
    // boxes ticked.
    void fillTheSet()
    {
        // n numbers the text fields so each gets a value of its own; the Chinese in them goes
        // through the code page.
        int n = 0;
        for (const ParameterFile::Key& k : ParameterFile::keys()) {
            const QString field = QLatin1String(k.field);
            switch (k.kind) {
            case ParameterFile::Kind::Text:
                form.setText(field, QStringLiteral("值 %1").arg(++n));
                break;
            case ParameterFile::Kind::Choice:
                // Picks the last item; a field with no items gets -1, the same as no choice.
                form.setItemIndex(field, int(form.items(field).size()) - 1);
                break;
            case ParameterFile::Kind::Truth:
                form.setChecked(field, true);
                break;
            }
        }
    }

    QTemporaryDir dir;
    ProgramState state;
    MemoryForm form;
    RecordingFeedback feedback;
    ParameterFileActions actions{state, form, feedback};
};

TEST_F(Files, SavingThenGettingRestoresAllFortyEightFields)
{
    fillTheSet();
    form.setItemIndex("ComboBox9", -1); // a choice a read left empty travels as -1
    // A copy of the form keeps the expected values after the form is cleared.
    const MemoryForm saved = form;
    actions.SaveParameters();
    EXPECT_EQ(feedback.boxes.texts(Kind::Information),
              QStringList{"Save Parameters successfully!"});
    // ComboBox9 is saved under DataBits, and its -1 is written as it is.
    EXPECT_TRUE(readFileBytes(config()).contains("DataBits=-1\r\n"));

    // A fresh form holds nothing, so every match below must come from the file.
    form = MemoryForm{};
    EXPECT_TRUE(actions.GetParameters());
    for (const ParameterFile::Key& k : ParameterFile::keys()) {
        const QString field = QLatin1String(k.field);
        EXPECT_EQ(form.text(field), saved.text(field)) << k.key;
        EXPECT_EQ(form.itemIndex(field), saved.itemIndex(field)) << k.key;
        EXPECT_EQ(form.checked(field), saved.checked(field)) << k.key;
    }
    // The loop above went over every key, and there are 48.
    EXPECT_EQ(ParameterFile::keys().size(), 48u);
    EXPECT_EQ(feedback.boxes.texts(Kind::Information).last(), "Get Parameters successfully!");
}

// With only BaudRate in the file, every other key falls back to its default and overwrites what
// fillTheSet put in; a default can be an empty text, as Edit11 shows.
TEST_F(Files, MissingKeysLoadTheirDefaults)
{
    writeFileBytes(config(), "[COMParameters]\r\nBaudRate=10\r\n");
    fillTheSet();
    EXPECT_TRUE(actions.GetParameters());
    EXPECT_EQ(form.text("Edit1"), "00000000000");
    EXPECT_EQ(form.text("Edit16"), "cmnet");
    EXPECT_EQ(form.text("Edit19"), ParameterFile::kDefaultServer);
    EXPECT_EQ(form.text("Edit21"), ParameterFile::kDefaultServer);
    EXPECT_EQ(form.text("Edit49"), ParameterFile::kDefaultWebAddress);
    EXPECT_EQ(form.text("Edit13"), "120");
    EXPECT_EQ(form.text("Edit11"), "");
    EXPECT_EQ(form.itemIndex("ComboBox6"), 1); // TCP
    EXPECT_EQ(form.itemIndex("ComboBox7"), 2); // Single
    EXPECT_EQ(form.itemIndex("ComboBox8"), 10);
    EXPECT_EQ(form.itemIndex("ComboBox9"), 3); // 8 data bits
    EXPECT_FALSE(form.checked("CheckBox4"));
    // Fields outside the set keep what they hold.
    form.setText("Edit85", "86400");
    // Edit85 is not one of the keys, so getting the parameters leaves it alone.
    EXPECT_TRUE(actions.GetParameters());
    EXPECT_EQ(form.text("Edit85"), "86400");
}

// DeviceType 7 matches no item, so ComboBox1 is left empty and Edit48 is hidden; DeviceType 3
// shows Edit48 and Edit49Label.
TEST_F(Files, AChoiceOutsideItsListLeavesItEmptyAndTheDeviceTypeRuleFollows)
{
    writeFileBytes(config(), "[LocalParameters]\r\nDeviceType=7\r\n");
    EXPECT_TRUE(actions.GetParameters());
    EXPECT_EQ(form.itemIndex("ComboBox1"), -1);
    EXPECT_FALSE(form.visible("Edit48"));

    writeFileBytes(config(), "[LocalParameters]\r\nDeviceType=3\r\n");
    EXPECT_TRUE(actions.GetParameters());
    EXPECT_TRUE(form.visible("Edit48"));
    EXPECT_TRUE(form.visible("Edit49Label"));
}

TEST_F(Files, SavingIntoConfigIniKeepsEveryOtherLineByteForByte)
{
    // The file also holds other sections, a comment, a non-ASCII value, LF ends inside the
    // parameter section and no end after its last line.
    const QByteArray settings = "; tool settings\r\n"
                                "[info]\r\n"
                                "COM=3\r\n"
                                "CO=" +
                                CodePage::toAnsi(QStringLiteral("某某公司")) +
                                "\r\n"
                                "[LocalParameters]\n"
                                "; kept\n"
                                "GPRSID=13900000000\n"
                                "\n"
                                "[Network]\r\n"
                                "TCPPort=8888";
    writeFileBytes(config(), settings);
    EXPECT_TRUE(actions.GetParameters());
    form.setText("Edit1", "13912345678");
    actions.SaveParameters();
    const QByteArray saved = readFileBytes(config());
    // The settings keys stand as they stood; the parameter section keeps its own line ends.
    EXPECT_TRUE(saved.startsWith(
        "; tool settings\r\n[info]\r\nCOM=3\r\nCO=" + CodePage::toAnsi(QStringLiteral("某某公司")) +
        "\r\n[LocalParameters]\n; kept\nGPRSID=13912345678\nSIM="))
        << saved.left(200).toStdString();
    // Keys the file lacked are added after the section's last key with that section's LF ends,
    // before its blank line; the last line gains CRLF and a missing section is appended after it.
    EXPECT_TRUE(saved.contains("RFsignpower=\n\n[Network]\r\nTCPPort=8888\r\n[APNParameters]\r\n"))
        << saved.toStdString();
    // A fresh PrivateProfile still finds the other section's value and the changed one.
    PrivateProfile again(config());
    EXPECT_EQ(again.readInteger("info", "COM", 0), 3);
    EXPECT_EQ(again.readString("LocalParameters", "GPRSID", {}), "13912345678");
}

TEST_F(Files, SaveAsGivesTheNameTheIniExtension)
{
    // Each typed name, with no extension, another extension or an upper-case one, must leave
    // site1.ini; the file is removed first so each pass creates it anew.
    for (const char* typed : {"site1", "site1.txt", "site1.INI"}) {
        feedback.log.clear();
        QFile::remove(dir.filePath("site1.ini"));
        feedback.boxes.fileAnswers = {dir.filePath(QLatin1String(typed))};
        actions.SaveAs();
        EXPECT_TRUE(QFile::exists(dir.filePath("site1.ini"))) << typed;
        EXPECT_FALSE(QFile::exists(dir.filePath("site1.txt")));
        // The log line is Chinese in both languages.
        EXPECT_EQ(feedback.log,
                  QStringList{QStringLiteral("成功保存参数文件：") + dir.filePath("site1.ini")});
    }
    // The first request to the dialog carries WorkDir as its text.
    EXPECT_EQ(feedback.boxes.asked.front().text, dir.path()); // the dialog starts in WorkDir
    // Only a dot in the last name part counts: a dot in a folder name adds no extension, and of a
    // double suffix only the last part is replaced.
    EXPECT_EQ(ParameterFileActions::withIniExtension("/a.b/site"), "/a.b/site.ini");
    EXPECT_EQ(ParameterFileActions::withIniExtension("site.tar.gz"), "site.tar.ini");
}

// LoadFile puts the chosen file's APN into Edit16 and logs the path it read.
TEST_F(Files, LoadingAFileLogsItsName)
{
    const QString site = dir.filePath("site2.ini");
    writeFileBytes(site, "[APNParameters]\r\nAPN=internet\r\n");
    feedback.boxes.fileAnswers = {site};
    EXPECT_TRUE(actions.LoadFile());
    EXPECT_EQ(form.text("Edit16"), "internet");
    EXPECT_EQ(feedback.log, QStringList{QStringLiteral("成功读取参数文件：") + site});
}

TEST_F(Files, CancelAndAnEmptyNameEndTheActions)
{
    // Answers are used in order, one per dialog: a cancel, an empty name, then another cancel.
    feedback.boxes.fileAnswers = {std::nullopt, QString(), std::nullopt};
    actions.SaveAs(); // cancelled: not a word
    EXPECT_TRUE(feedback.boxes.texts(Kind::Warning).isEmpty());
    actions.SaveAs();                 // no name
    EXPECT_FALSE(actions.LoadFile()); // cancelled
    const QString noName = QStringLiteral("文件名为空，保存失败！");
    EXPECT_EQ(feedback.boxes.texts(Kind::Warning), (QStringList{noName, noName}));
    EXPECT_TRUE(feedback.log.isEmpty());
    EXPECT_TRUE(feedback.boxes.texts(Kind::Information).isEmpty());
}

// A file that cannot be read is no file of defaults: the user is told which and why, and the
// fields keep their contents.
TEST_F(Files, AnUnreadableFileIsToldAndChangesNoField)
{
    // Both languages run in one test; clearing the boxes keeps each pass's count of one error.
    for (const char* language : {"EN", "CN"}) {
        state.Language = language;
        feedback.boxes.clear();
        form.setText("Edit16", "typed");
        // The folder itself is chosen as the file, so reading it fails.
        feedback.boxes.fileAnswers = {dir.path()}; // a folder
        EXPECT_FALSE(actions.LoadFile());
        EXPECT_EQ(form.text("Edit16"), "typed");
        ASSERT_EQ(feedback.boxes.texts(Kind::Error).size(), 1);
        const QString error = feedback.boxes.texts(Kind::Error).first();
        // The error begins with the path and CRLF in the chosen language; the reason after it is
        // not checked.
        EXPECT_TRUE(error.startsWith(QLatin1String(language) == QLatin1String("EN")
                                         ? "Unable to read " + dir.path() + "\r\n"
                                         : QStringLiteral("无法读取") + dir.path() + "\r\n"))
            << error.toStdString();
        EXPECT_TRUE(feedback.boxes.texts(Kind::Information).isEmpty());
        EXPECT_TRUE(feedback.log.isEmpty());
    }
}

#ifdef Q_OS_UNIX
// All 48 keys or none: a file that cannot be written stays as it was, and nothing says success.
TEST_F(Files, AFailedSaveLeavesTheOldFileWholeAndSaysNoSuccess)
{
    // 0444 makes the file read-only; SaveAs has to throw OperationError, keep the old two lines,
    // and show and log nothing.
    const QString site = dir.filePath("site3.ini");
    writeFileBytes(site, "[LocalParameters]\r\nGPRSID=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(site).constData(), 0444), 0);
    fillTheSet();
    feedback.boxes.fileAnswers = {site};
    try {
        actions.SaveAs();
        ADD_FAILURE() << "a read-only file was written";
    } catch (const OperationError& e) {
        EXPECT_TRUE(e.message().startsWith("Unable to write to " + site));
    }
    EXPECT_EQ(readFileBytes(site), "[LocalParameters]\r\nGPRSID=1\r\n");
    EXPECT_TRUE(feedback.boxes.texts(Kind::Information).isEmpty());
    EXPECT_TRUE(feedback.log.isEmpty());
}
#endif

} // namespace
