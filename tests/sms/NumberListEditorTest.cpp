// The number list dialog on the in-memory forms, in Chinese and English: loading at start, showing,
// OK saving the file before the target number box takes the list, and the refusals that keep the
// old file, the box's list and the dialog open.
#include "sms/NumberListEditor.h"

#include "CaseName.h"
#include "MemoryForm.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/GlobleVar.h"
#include "sms/NumberDialogCatalogue.h"
#include "sms/NumberList.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace C = NumberDialogCatalogue;
using Kind = ScriptedPrompter::Kind;

// "张三" and "备注" in GBK.
const QByteArray kZhangSan("\xd5\xc5\xc8\xfd");
const QByteArray kNote("\xb1\xb8\xd7\xa2");
// CRLF file with a blank line between two numbers. Refusal tests check that it survives byte for
// byte.
const QByteArray kTwoAroundABlank("13800000001\r\n\r\n13900000002\r\n");

// The language is the parameter: "CN" or "EN".
class NumberEditor : public ::testing::TestWithParam<const char*>
{
protected:
    // Every member, logic included, is built before this body runs, so logic gets state while its
    // Language and WorkDir are still defaults; they are set here afterwards.
    NumberEditor()
    {
        state.Language = QString::fromLatin1(GetParam());
        state.WorkDir = dir.path();
        // What the box held before: a list of an earlier run, a number typed in.
        mainWindow.setItems(C::TargetNumber, {"10086", "10010"});
        mainWindow.setText(C::TargetNumber, "typed");
    }
    [[nodiscard]] bool english() const { return !state.isChinese(); }
    [[nodiscard]] QString pick(const QString& cn, const QString& en) const
    {
        return english() ? en : cn;
    }
    [[nodiscard]] QString path() const { return NumberList::path(dir.path()); }
    [[nodiscard]] QStringList items() const { return mainWindow.items(C::TargetNumber); }
    [[nodiscard]] QString editor() const { return dialog.text(C::Editor); }
    void type(const QString& text) { dialog.setText(C::Editor, text); }

    QTemporaryDir dir;
    ProgramState state;
    // Any parameter other than "CN" builds the dialog with English captions.
    MemoryForm dialog{C::controls(), std::string_view(GetParam()) != "CN"};
    MemoryForm mainWindow = MemoryForm::fresh();
    ScriptedPrompter prompter;
    NumberListEditor logic{dialog, mainWindow, prompter, state};
};

TEST_P(NumberEditor, TheCatalogueHoldsTheCaptionsOfBothLanguages)
{
    EXPECT_EQ(dialog.text(C::Dialog), pick("手机号码", "Edit Number"));
    EXPECT_EQ(dialog.text(FormCatalogue::labelName(C::Editor)),
              pick("目标号码：", "Target Number"));
    EXPECT_EQ(dialog.text(C::OkButton), pick("确定", "OK"));
    EXPECT_EQ(dialog.text(C::CancelButton), pick("取消", "Cancel"));
    EXPECT_EQ(FormCatalogue::find(C::controls(), C::Editor)->kind, ControlKind::Memo);
    // The dialog's editor is a memo, and the main window's target number box is an editable combo.
    EXPECT_EQ(FormCatalogue::find(C::TargetNumber)->kind, ControlKind::EditCombo);
}

// At start the box's list is the file's non-blank lines, the first one selected and shown; the
// editor holds every line.
TEST(NumberEditorStart, FillsTheBoxAndTheEditor)
{
    struct Case
    {
        const char* what;
        // nullopt means no file is written for this case.
        std::optional<QByteArray> file;
        QStringList items;
        QString editor;
    };
    // "no end after the last line" shows that the editor gets a final line end ("1\r\n2" gives
    // "1\n2\n"). "blank lines only" shows that whitespace-only lines stay in the editor but give
    // no item.
    const Case cases[] = {
        {"no file", std::nullopt, {}, ""},
        {"two numbers around a blank line",
         kTwoAroundABlank,
         {"13800000001", "13900000002"},
         "13800000001\n\n13900000002\n"},
        {"a Chinese note line",
         "13800000001\r\n" + kNote + "\r\n",
         {"13800000001", QStringLiteral("备注")},
         QStringLiteral("13800000001\n备注\n")},
        {"line feeds only", "1\n\n2\n", {"1", "2"}, "1\n\n2\n"},
        {"no end after the last line", "1\r\n2", {"1", "2"}, "1\n2\n"},
        {"blank lines only", "\r\n  \r\n", {}, "\n  \n"},
    };
    // Both languages are looped by hand because this test has no parameterised fixture. Each case
    // gets a fresh directory, state and forms, so nothing carries over.
    for (const char* language : {"CN", "EN"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.what);
            QTemporaryDir dir;
            ProgramState state;
            state.Language = language;
            state.WorkDir = dir.path();
            if (c.file)
                writeFileBytes(NumberList::path(dir.path()), *c.file);
            MemoryForm dialog(C::controls(), state.isEnglish());
            // Text left in the editor shows that loading replaces it.
            dialog.setText(C::Editor, "left over");
            MemoryForm mainWindow = MemoryForm::fresh();
            mainWindow.setItems(C::TargetNumber, {"10086"});
            mainWindow.setItemIndex(C::TargetNumber, 0);
            ScriptedPrompter prompter;
            NumberListEditor(dialog, mainWindow, prompter, state).LoadAtStart();

            EXPECT_EQ(mainWindow.items(C::TargetNumber), c.items);
            // The index is -1 for an empty list, otherwise 0. value(0) gives an empty string when
            // there are no items.
            EXPECT_EQ(mainWindow.itemIndex(C::TargetNumber), c.items.isEmpty() ? -1 : 0);
            EXPECT_EQ(mainWindow.text(C::TargetNumber), c.items.value(0));
            EXPECT_EQ(dialog.text(C::Editor), c.editor);
            EXPECT_TRUE(prompter.asked.empty());
            // Loading never writes.
            EXPECT_EQ(QFileInfo::exists(NumberList::path(dir.path())), c.file.has_value());
        }
    }
}

TEST_P(NumberEditor, ShowingReloadsTheFileAndDiscardsCancelledEdits)
{
    writeFileBytes(path(), kTwoAroundABlank);
    logic.LoadAtStart();
    logic.Show();
    EXPECT_EQ(editor(), "13800000001\n\n13900000002\n");

    // Edits, then Cancel: the dialog closes without the logic, and nothing is taken.
    type("13700000000\n");
    EXPECT_EQ(items(), (QStringList{"13800000001", "13900000002"}));
    EXPECT_EQ(readFileBytes(path()), kTwoAroundABlank);

    // Changed outside the tool meanwhile: the next showing has the file as it is now.
    writeFileBytes(path(), "13600000000\r\n");
    // Show reads the file again instead of reusing what LoadAtStart read.
    logic.Show();
    EXPECT_EQ(editor(), "13600000000\n");
    // The box keeps its list until OK.
    EXPECT_EQ(items(), (QStringList{"13800000001", "13900000002"}));

    QFile::remove(path());
    // A missing file gives an empty editor and no prompt.
    logic.Show();
    EXPECT_EQ(editor(), "");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(NumberEditor, OkKeepsTheBlankLineCrlfAndTheGbkBytes)
{
    const QByteArray file = "13800000001\r\n\r\n" + kZhangSan + " 13900000002\r\n" + kNote + "\r\n";
    writeFileBytes(path(), file);
    logic.LoadAtStart();
    logic.Show();
    ASSERT_TRUE(logic.Ok());
    // Hex comparison makes a failure print the bytes. The blank line, the CRLF ends and the GBK
    // names must come back unchanged.
    EXPECT_EQ(readFileBytes(path()).toHex(' '), file.toHex(' '));
    EXPECT_EQ(items(), (QStringList{"13800000001", QStringLiteral("张三 13900000002"),
                                    QStringLiteral("备注")}));
    // The blank line gives no item, and the first item is selected and shown.
    EXPECT_EQ(mainWindow.itemIndex(C::TargetNumber), 0);
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "13800000001");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(NumberEditor, OkSavesTheEditedLinesAndTheBoxTakesThem)
{
    logic.Show();
    // Lines typed with plain line feeds are saved with CRLF. The whitespace-only line is kept in
    // the file but gives no item in the box.
    type(QStringLiteral("13700000000\n\n  \n李四 13500000000\n"));
    ASSERT_TRUE(logic.Ok());
    EXPECT_EQ(readFileBytes(path()).toHex(' '),
              QByteArray("13700000000\r\n\r\n  \r\n\xc0\xee\xcb\xc4 13500000000\r\n").toHex(' '));
    EXPECT_EQ(items(), (QStringList{"13700000000", QStringLiteral("李四 13500000000")}));
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "13700000000");
}

TEST_P(NumberEditor, OkWithAnEmptyEditorLeavesAnEmptyFileAndNoItems)
{
    writeFileBytes(path(), kTwoAroundABlank);
    logic.LoadAtStart();
    logic.Show();
    type("");
    ASSERT_TRUE(logic.Ok());
    // An empty editor leaves the file in place with no bytes in it, rather than deleting it.
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(readFileBytes(path()), "");
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(mainWindow.itemIndex(C::TargetNumber), -1);
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "");
}

TEST_P(NumberEditor, ALineOutsideGbkIsRefusedByName)
{
    writeFileBytes(path(), kTwoAroundABlank);
    logic.Show();
    type(QStringLiteral("13800000001\n张三 😀\n"));
    EXPECT_FALSE(logic.Ok());
    // The warning names the line by its number counted from 1, quotes the line and the character
    // GBK lacks, and only that one warning is raised.
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{pick(QStringLiteral("第2行“张三 😀”无法保存：GBK编码中没有“😀”！"),
                               QStringLiteral("Line 2 \"张三 😀\" can not be saved: GBK has no "
                                              "\"😀\"!"))});
    // Focus goes back to the editor, while the file, the box's list and its text stay as they
    // were.
    EXPECT_EQ(dialog.focused, C::Editor);
    EXPECT_EQ(readFileBytes(path()), kTwoAroundABlank);
    EXPECT_EQ(items(), (QStringList{"10086", "10010"}));
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "typed");
}

TEST_P(NumberEditor, ALongLineIsCutInTheWarning)
{
    logic.Show();
    type(QString(50, QLatin1Char('1')) + QStringLiteral("ÿ\n"));
    EXPECT_FALSE(logic.Ok());
    // A 51-character line is quoted as its first 40 characters followed by an ellipsis; the
    // character GBK lacks is still named in full.
    const QString cut = QString(40, QLatin1Char('1')) + QChar(0x2026);
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{pick(
                  QStringLiteral("第1行“%1”无法保存：GBK编码中没有“ÿ”！").arg(cut),
                  QStringLiteral("Line 1 \"%1\" can not be saved: GBK has no \"ÿ\"!").arg(cut))});
}

#ifdef Q_OS_UNIX
// The file first: when it cannot be written, the box keeps its list, the old file stays whole
// and the dialog stays open.
TEST_P(NumberEditor, AReadOnlyFileIsNotReplacedAndTheBoxKeepsItsList)
{
    writeFileBytes(path(), kTwoAroundABlank);
    // Mode 0444 makes the file read-only for the owner, so the save has to fail.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    logic.Show();
    type("13700000000\n");
    EXPECT_FALSE(logic.Ok());
    EXPECT_EQ(
        prompter.texts(Kind::Error),
        QStringList{pick(QStringLiteral("无法写入") + path() + QStringLiteral("\r\n文件为只读"),
                         "Unable to write to " + path() + "\r\nthe file is read-only")});
    EXPECT_EQ(readFileBytes(path()), kTwoAroundABlank);
    EXPECT_EQ(items(), (QStringList{"10086", "10010"}));
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "typed");
    EXPECT_EQ(editor(), "13700000000\n"); // the edits stay for another try
}
#endif

// A folder with the list file's name sits where the file should be, so reading, showing and saving
// each meet it.
TEST_P(NumberEditor, AFolderInThePlaceOfTheFileIsToldAtEveryStep)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("SimCode.txt"));
    // The read error quotes the absolute path, while the write error below starts with path() as
    // it is.
    const QString absolute = QFileInfo(path()).absoluteFilePath();
    const QString unreadable = pick(QStringLiteral("无法读取%1\r\n它不是文件"),
                                    QStringLiteral("Unable to read %1\r\nit is not a file"))
                                   .arg(absolute);

    // At start: told, and the box keeps what it had.
    logic.LoadAtStart();
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{unreadable});
    EXPECT_EQ(items(), (QStringList{"10086", "10010"}));
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "typed");

    // Shown: told, with an empty editor.
    prompter.clear();
    type("left over\n");
    logic.Show();
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{unreadable});
    EXPECT_EQ(editor(), "");

    // OK: the folder cannot be replaced; the box keeps its list and the dialog stays open.
    prompter.clear();
    type("13700000000\n");
    EXPECT_FALSE(logic.Ok());
    const QStringList errors = prompter.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(
        pick(QStringLiteral("无法写入"), QStringLiteral("Unable to write to ")) + path() + "\r\n"))
        << errors.front().toStdString();
    // The write error must carry some reason after the path and line break; its wording is not
    // pinned.
    EXPECT_GT(errors.front().size(),
              (pick("无法写入", "Unable to write to ") + path() + "\r\n").size());
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(items(), (QStringList{"10086", "10010"}));
}

// Runs every NumberEditor test once with Chinese and once with English.
INSTANTIATE_TEST_SUITE_P(Languages, NumberEditor, ::testing::Values("CN", "EN"));

} // namespace
