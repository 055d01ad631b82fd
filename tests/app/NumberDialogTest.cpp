// The number list dialog as a widget, offscreen, in both languages: captions and font, the editor
// with its vertical scroll bar, modality, OK that closes only once the file is written, Cancel.
#include "MemoryForm.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/Unit_Number.h"
#include "core/GlobleVar.h"
#include "sms/NumberDialogCatalogue.h"
#include "sms/NumberList.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

namespace C = NumberDialogCatalogue;
using Kind = ScriptedPrompter::Kind;

// CRLF line ends with an empty line between the numbers: the editor shows them with plain
// newlines, and the number box leaves the empty line out.
const QByteArray kTwoNumbers("13800000001\r\n\r\n13900000002\r\n");

// The language is the parameter: "CN" or "EN".
class NumberDialog : public ::testing::TestWithParam<const char*>
{
protected:
    // The file is written before `LoadAtStart`, so the dialog and the main window's box start from
    // these two numbers.
    NumberDialog()
    {
        state.Language = QString::fromLatin1(GetParam());
        // Each test gets its own temporary working directory, so file writes never reach another
        // test.
        state.WorkDir = dir.path();
        writeFileBytes(path(), kTwoNumbers);
        dialog.LoadAtStart();
    }
    [[nodiscard]] QString pick(const char* cn, const char* en) const
    {
        return QString::fromUtf8(state.isChinese() ? cn : en);
    }
    [[nodiscard]] QString path() const { return NumberList::path(dir.path()); }
    QPlainTextEdit* editor() { return dialog.findChild<QPlainTextEdit*>(C::Editor); }
    QPushButton* button(const QString& name) { return dialog.findChild<QPushButton*>(name); }
    [[nodiscard]] QStringList items() const { return mainWindow.items(C::TargetNumber); }

    // Runs the dialog as the main window does, and acts inside its modal loop.
    int execWhile(const std::function<void()>& act)
    {
        // `act` is captured by reference; this is sound because `exec` below does not return
        // before the timer's lambda has run.
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            act();
            // Whatever the act left open ends the loop: the test never hangs.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }

    // Declared first, so the directory exists before the dialog loads from it and is removed only
    // after the dialog is destroyed.
    QTemporaryDir dir;
    ProgramState state;
    MemoryForm mainWindow = MemoryForm::fresh();
    ScriptedPrompter prompter;
    TForm_Number dialog{state, mainWindow, prompter};
};

TEST_P(NumberDialog, ShowsTheCaptionsOfTheLanguage)
{
    dialog.show();
    EXPECT_EQ(dialog.objectName(), C::Dialog);
    EXPECT_EQ(dialog.windowTitle(), pick("手机号码", "Edit Number"));
    // The label is found by the name `FormCatalogue` derives from the editor's name, and its buddy
    // must be that editor.
    auto* label = dialog.findChild<QLabel*>(FormCatalogue::labelName(C::Editor));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), pick("目标号码：", "Target Number"));
    EXPECT_EQ(label->buddy(), editor());
    EXPECT_EQ(button(C::OkButton)->text(), pick("确定", "OK"));
    EXPECT_EQ(button(C::CancelButton)->text(), pick("取消", "Cancel"));
    EXPECT_EQ(dialog.font().family() == QLatin1String("Arial"), !state.isChinese());
    EXPECT_EQ(editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor()->toPlainText(), "13800000001\n\n13900000002\n");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(NumberDialog, OkSavesTheFileFillsTheBoxAndCloses)
{
    EXPECT_EQ(items(), (QStringList{"13800000001", "13900000002"}));
    const int result = execWhile([&] {
        // The empty line is kept in the file but not in the box, and the box's current text
        // becomes the first number.
        editor()->setPlainText(QStringLiteral("13700000000\n\n张三 13500000000\n"));
        button(C::OkButton)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Compared as hex so a mismatch shows byte by byte; the file gets CRLF line ends, and the
    // non-ASCII name is written as the exact bytes given in this literal.
    EXPECT_EQ(readFileBytes(path()).toHex(' '),
              QByteArray("13700000000\r\n\r\n\xd5\xc5\xc8\xfd 13500000000\r\n").toHex(' '));
    EXPECT_EQ(items(), (QStringList{"13700000000", QStringLiteral("张三 13500000000")}));
    EXPECT_EQ(mainWindow.text(C::TargetNumber), "13700000000");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_P(NumberDialog, CancelClosesAndKeepsTheFileAndTheBox)
{
    const int result = execWhile([&] {
        editor()->setPlainText("13700000000\n");
        button(C::CancelButton)->click();
        // Cancel closes at once, so the dialog is already hidden inside the act.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(readFileBytes(path()), kTwoNumbers);
    EXPECT_EQ(items(), (QStringList{"13800000001", "13900000002"}));
    // Shown again: the file, not the cancelled edits.
    dialog.show();
    EXPECT_EQ(editor()->toPlainText(), "13800000001\n\n13900000002\n");
    dialog.hide();
}

TEST_P(NumberDialog, OkStaysOpenWhenALineCannotBeSaved)
{
    bool openAfterOk = false;
    const int result = execWhile([&] {
        // A line that cannot be saved keeps OK from closing: one warning, the file and the box
        // untouched; the Cancel click then ends the loop as rejected.
        editor()->setPlainText(QStringLiteral("13700000000\n😀\n"));
        button(C::OkButton)->click();
        openAfterOk = dialog.isVisible();
        button(C::CancelButton)->click();
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(prompter.texts(Kind::Warning).size(), 1);
    EXPECT_EQ(readFileBytes(path()), kTwoNumbers);
    EXPECT_EQ(items(), (QStringList{"13800000001", "13900000002"}));
}

#ifdef Q_OS_UNIX
TEST_P(NumberDialog, OkStaysOpenWhenTheFileCannotBeWritten)
{
    // Read-only permissions make the first OK fail with an error naming the path.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    bool openAfterOk = false;
    const int result = execWhile([&] {
        editor()->setPlainText("13700000000\n");
        button(C::OkButton)->click();
        openAfterOk = dialog.isVisible();
        // Fixed meanwhile, the next OK goes through.
        ::chmod(QFile::encodeName(path()).constData(), 0644);
        // The same dialog then accepts, replacing the whole file and the box with the single new
        // number.
        button(C::OkButton)->click();
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(
        prompter.texts(Kind::Error),
        QStringList{state.isChinese()
                        ? QStringLiteral("无法写入") + path() + QStringLiteral("\r\n文件为只读")
                        : "Unable to write to " + path() + "\r\nthe file is read-only"});
    EXPECT_EQ(readFileBytes(path()), "13700000000\r\n");
    EXPECT_EQ(items(), QStringList{"13700000000"});
}
#endif

// Every test of the suite runs once per language.
INSTANTIATE_TEST_SUITE_P(Languages, NumberDialog, ::testing::Values("CN", "EN"));

} // namespace
