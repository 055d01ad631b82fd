// SimCode.txt against byte-exact fixtures: the line ends it is read with, blank lines kept for the
// editor and left out of the entries, GBK both ways, a line GBK cannot hold refused, the editor's
// text splitting as the file does, and the files that cannot be read or written.
#include "sms/NumberList.h"

#include "CaseName.h"
#include "TempDir.h"
#include "core/OperationError.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// "张三" and "备注" in GBK.
const QByteArray kZhangSan("\xd5\xc5\xc8\xfd");
const QByteArray kNote("\xb1\xb8\xd7\xa2");

// Builds a QStringList from UTF-8 literals, so the tables can hold Chinese text as it reads; an
// empty brace list gives an empty list, as the EmptyFile row uses.
QStringList list(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// One row of the Reading table: the exact file bytes, every line read from them including blank
// ones, the non-blank entries, and the bytes that saving those lines must produce.
struct ReadCase
{
    const char* what;
    QByteArray bytes;
    QStringList lines;
    QStringList entries;
    QByteArray written; // what saving the lines gives back
};

class Reading : public ::testing::TestWithParam<ReadCase>
{};

// Writes the row's bytes as they are before reading, so the line ends under test are the file's
// own, then checks read, fromBytes and a full trip through the editor and back to disk.
TEST_P(Reading, GivesEveryLineAndTheNonBlankOnesAsEntries)
{
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    writeFileBytes(NumberList::path(dir.path()), c.bytes);
    const NumberList file = NumberList::read(dir.path());
    EXPECT_EQ(file.status(), NumberList::Status::Read);
    // A successful read has no problem text; true selects the English wording, as the folder and
    // size tests show by asking for both.
    EXPECT_EQ(file.problem(true), "");
    EXPECT_EQ(file.lines(), c.lines);
    EXPECT_EQ(file.entries(), c.entries);
    // fromBytes has to split exactly as read does, with no file in between.
    EXPECT_EQ(NumberList::fromBytes(c.bytes).lines(), c.lines);

    // Through the editor and back: the same lines, each with CRLF, in GBK.
    const NumberList edited = NumberList::fromEditorText(file.editorText());
    EXPECT_EQ(edited.lines(), c.lines);
    ASSERT_TRUE(edited.encoded().has_value());
    // Comparing spaced hex dumps makes a wrong byte show up readably in the failure message.
    EXPECT_EQ(edited.encoded()->toHex(' '), c.written.toHex(' '));
    // write must put out exactly what encoded() gave, so the file is read back and compared with
    // the same expected bytes.
    edited.write(dir.path());
    EXPECT_EQ(readFileBytes(NumberList::path(dir.path())).toHex(' '), c.written.toHex(' '));
}

// Every row saves with CRLF after every line whatever ends it was read with: a missing final end
// gains one, lone CRs and LFs become CRLF, a line of only spaces and tabs stays a line but is no
// entry, and spaces around a number survive in the entries.
INSTANTIATE_TEST_SUITE_P(
    Table, Reading,
    ::testing::Values(
        ReadCase{"TwoNumbersAroundABlankLine", "13800000001\r\n\r\n13900000002\r\n",
                 list({"13800000001", "", "13900000002"}), list({"13800000001", "13900000002"}),
                 "13800000001\r\n\r\n13900000002\r\n"},
        ReadCase{"ChineseNoteLine",
                 "13800000001\r\n" + kZhangSan + " 13900000002\r\n" + kNote + "\r\n",
                 list({"13800000001", "张三 13900000002", "备注"}),
                 list({"13800000001", "张三 13900000002", "备注"}),
                 "13800000001\r\n" + kZhangSan + " 13900000002\r\n" + kNote + "\r\n"},
        ReadCase{"LineFeedsOnly", "13800000001\n\n13900000002\n",
                 list({"13800000001", "", "13900000002"}), list({"13800000001", "13900000002"}),
                 "13800000001\r\n\r\n13900000002\r\n"},
        ReadCase{"NoEndAfterTheLastLine", "13800000001\r\n13900000002",
                 list({"13800000001", "13900000002"}), list({"13800000001", "13900000002"}),
                 "13800000001\r\n13900000002\r\n"},
        ReadCase{"LoneCarriageReturns", "13800000001\r13900000002\r",
                 list({"13800000001", "13900000002"}), list({"13800000001", "13900000002"}),
                 "13800000001\r\n13900000002\r\n"},
        ReadCase{"MixedEnds", "1\r\n2\n3\r4", list({"1", "2", "3", "4"}),
                 list({"1", "2", "3", "4"}), "1\r\n2\r\n3\r\n4\r\n"},
        ReadCase{"BlankLinesAtTheEndStay", "13800000001\r\n\r\n \t\r\n",
                 list({"13800000001", "", " \t"}), list({"13800000001"}),
                 "13800000001\r\n\r\n \t\r\n"},
        ReadCase{"EntriesAsTheyStand", " +8613800000001 \r\nabc\r\n",
                 list({" +8613800000001 ", "abc"}), list({" +8613800000001 ", "abc"}),
                 " +8613800000001 \r\nabc\r\n"},
        ReadCase{"EmptyFile", "", {}, {}, ""},
        ReadCase{"OneEmptyLine", "\r\n", list({""}), {}, "\r\n"}),
    CaseName());

// A folder without SimCode.txt reads as Missing, not Unreadable; path() is that file name joined
// to the folder.
TEST(NumberList, AMissingFileIsAnEmptyListAndNoError)
{
    QTemporaryDir dir;
    const NumberList file = NumberList::read(dir.path());
    EXPECT_EQ(file.status(), NumberList::Status::Missing);
    EXPECT_TRUE(file.lines().isEmpty());
    EXPECT_TRUE(file.entries().isEmpty());
    EXPECT_EQ(file.editorText(), "");
    EXPECT_EQ(NumberList::path(dir.path()), dir.filePath("SimCode.txt"));
}

// Writing an empty list leaves an existing file in place at zero bytes instead of removing it.
TEST(NumberList, AnEmptyEditorIsAnEmptyFile)
{
    QTemporaryDir dir;
    writeFileBytes(NumberList::path(dir.path()), "13800000001\r\n");
    const NumberList empty = NumberList::fromEditorText(u"");
    EXPECT_TRUE(empty.lines().isEmpty());
    empty.write(dir.path());
    EXPECT_TRUE(QFileInfo::exists(NumberList::path(dir.path())));
    EXPECT_EQ(readFileBytes(NumberList::path(dir.path())), "");
}

// The editor's text splits as the file does: a line feed ends a line, so a final one adds no
// empty line, and two add one.
TEST(NumberList, TheEditorsTextSplitsLikeTheFile)
{
    EXPECT_EQ(NumberList::fromEditorText(u"1\n2").lines(), list({"1", "2"}));
    EXPECT_EQ(NumberList::fromEditorText(u"1\n2\n").lines(), list({"1", "2"}));
    EXPECT_EQ(NumberList::fromEditorText(u"1\n2\n\n").lines(), list({"1", "2", ""}));
    // editorText ends every line with a line feed, so an empty middle line shows as two feeds in a
    // row, and splitting that text by the rules above gives the three lines back.
    EXPECT_EQ(NumberList(list({"1", "", "2"})).editorText(), "1\n\n2\n");
}

// One row: the editor text, the 1-based number of the first line GBK cannot hold, and that line's
// failing characters, each listed once in order of appearance, as the doubled emoji and the Latin
// and Korean rows show.
struct UnencodableCase
{
    const char* what;
    const char* editor;
    int line;
    const char* characters;
};

class Unencodable : public ::testing::TestWithParam<UnencodableCase>
{};

// Written, these characters would become '?': the file is not written at all.
TEST_P(Unencodable, IsFoundAndNotWritten)
{
    const UnencodableCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = NumberList::path(dir.path());
    writeFileBytes(path, "old\r\n");
    const NumberList edited = NumberList::fromEditorText(QString::fromUtf8(c.editor));
    const auto bad = edited.firstUnencodable();
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->line, c.line);
    // line counts from 1, hence the minus one when indexing lines().
    EXPECT_EQ(bad->text, edited.lines().at(c.line - 1));
    EXPECT_EQ(bad->characters, QString::fromUtf8(c.characters));
    // encoded() is empty as soon as any line cannot be held, so there are no bytes for write to
    // put out.
    EXPECT_FALSE(edited.encoded().has_value());
    try {
        edited.write(dir.path());
        ADD_FAILURE() << "a line outside GBK was written";
    } catch (const OperationError& e) {
        // The message starts with the path, then CRLF, then "line" and the details of the first
        // bad line.
        EXPECT_TRUE(e.message().startsWith("Unable to write to " + path + "\r\nline "));
    }
    // The old bytes staying shows that a refused write leaves the existing file as it was.
    EXPECT_EQ(readFileBytes(path), "old\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, Unencodable,
                         ::testing::Values(UnencodableCase{"Emoji", "13800000001\n张三 😀😀\n", 2,
                                                           "😀"},
                                           UnencodableCase{"LatinAndKorean", "ÿ1한\n", 1, "ÿ한"},
                                           UnencodableCase{"UndecodableByteReadFromAFile",
                                                           "1\n\xef\xbf\xbd\n", 2, "\xef\xbf\xbd"}),
                         CaseName());

// A '?' the user typed encodes as itself and is not taken for a lost character; the lines are
// joined with CRLF in the encoded bytes.
TEST(NumberList, AQuestionMarkOfItsOwnIsNoLoss)
{
    const NumberList edited = NumberList::fromEditorText(u"1?2\n€·\n");
    EXPECT_FALSE(edited.firstUnencodable().has_value());
    EXPECT_EQ(edited.encoded()->toHex(' '), QByteArray("1?2\r\n\x80\xa1\xa4\r\n").toHex(' '));
}

// A folder in the file's place reads as Unreadable with a fixed reason in each language, and a
// write over it throws and leaves the folder standing.
TEST(NumberList, AFolderIsNotAFileToRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("SimCode.txt"));
    const NumberList file = NumberList::read(dir.path());
    EXPECT_EQ(file.status(), NumberList::Status::Unreadable);
    EXPECT_EQ(file.problem(true), "it is not a file");
    EXPECT_EQ(file.problem(false), QStringLiteral("它不是文件"));
    EXPECT_TRUE(file.lines().isEmpty());
    EXPECT_THROW(NumberList(list({"1"})).write(dir.path()), OperationError);
    EXPECT_TRUE(QFileInfo(NumberList::path(dir.path())).isDir());
}

// One byte over kMaxFileSize is enough to refuse the file; the reason gives the cap as 32 MiB in
// both languages.
TEST(NumberList, AFileBeyondTheCapIsNotRead)
{
    QTemporaryDir dir;
    QFile big(NumberList::path(dir.path()));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(NumberList::kMaxFileSize + 1)); // sparse: no disk is used
    big.close();
    const NumberList file = NumberList::read(dir.path());
    EXPECT_EQ(file.status(), NumberList::Status::Unreadable);
    EXPECT_EQ(file.problem(true), "it is larger than 32 MiB");
    EXPECT_EQ(file.problem(false), QStringLiteral("文件大于32 MiB"));
}

#ifdef Q_OS_UNIX
// Overwriting a 0640 file keeps that mode; once the file is 0444 the write is refused with its own
// message and the last content stays.
TEST(NumberList, AReadOnlyFileIsNotWrittenAndAWrittenOneKeepsItsMode)
{
    QTemporaryDir dir;
    const QString path = NumberList::path(dir.path());
    const QByteArray name = QFile::encodeName(path);
    writeFileBytes(path, "1\r\n");
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    NumberList(list({"2"})).write(dir.path());
    struct stat after = {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    // Masking with 07777 keeps only the permission bits, dropping the file-type bits of st_mode.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(readFileBytes(path), "2\r\n");

    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    try {
        NumberList(list({"3"})).write(dir.path());
        ADD_FAILURE() << "a read-only file was written";
    } catch (const OperationError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path + "\r\nthe file is read-only");
    }
    EXPECT_EQ(readFileBytes(path), "2\r\n");
}

TEST(NumberList, AFileWithoutReadPermissionIsAnErrorWithTheSystemsReason)
{
    // With an effective user id of 0 the mode does not stop the read, so the expectation below
    // could not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    QTemporaryDir dir;
    const QString path = NumberList::path(dir.path());
    writeFileBytes(path, "1\r\n");
    // 0200 leaves the owner only write permission.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    const NumberList file = NumberList::read(dir.path());
    EXPECT_EQ(file.status(), NumberList::Status::Unreadable);
    // The reason comes from the system, so only its presence is checked, not its wording.
    EXPECT_FALSE(file.problem(true).isEmpty());
    EXPECT_TRUE(file.lines().isEmpty());
}
#endif

} // namespace
