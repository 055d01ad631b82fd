/*
 * Tests PrivateProfile, a reader and writer of INI-style settings files, against a fixed CRLF file
 * that holds GBK text. The tests check that lookups ignore case, that integers parse in decimal
 * and hex, and that absent or unparsable values give the caller's default. They also check that
 * commit rewrites only the lines of the keys written and leaves every other byte as it was. Each
 * test writes through the object, calls commit, and then compares the file's raw bytes. A
 * parameterized byte-for-byte suite covers line ends, repeated writes and the UTF-8 mark. Further
 * tests cover unreadable, read-only and oversized files, Unix file modes and integer text.
 */
#include "store/PrivateProfile.h"

#include "CaseName.h"
#include "TempDir.h"
#include "core/OperationError.h"
#include "store/CodePage.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A settings file as an installer's PC holds it: CRLF, a comment, Chinese company text in GBK,
// odd spacing and case.
const QByteArray kFixture = "; DTU tool settings\r\n"
                            "[info]\r\n"
                            "COM=3\r\n"
                            "BaudRate = 5 \r\n"
                            "CO=" +
                            CodePage::toAnsi(QStringLiteral("深圳市某某科技")) +
                            "\r\n"
                            "\r\n"
                            "[Network]\r\n"
                            "TCPPort=$22B8\r\n"
                            "UDPPort=0x1E61\r\n"
                            "Protocol=\"TCP\"\r\n"
                            "Bad=12abc\r\n"
                            "\r\n";

// Each test gets a fresh temporary folder holding Config.ini with exactly the kFixture bytes, so
// an edit made by one test never reaches another.
class ProfileFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // path must be set before writeFileBytes runs; the QTemporaryDir removes the folder and
        // file when the fixture is destroyed.
        path = dir.filePath("Config.ini");
        writeFileBytes(path, kFixture);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProfileFile, ReadsKeysWithoutRegardToCase)
{
    const PrivateProfile f(path);
    // "INFO"/"com" finds "[info]"/"COM=3". "baudrate" finds "BaudRate = 5 ", with the spaces
    // around the key and the value trimmed, which gives 5.
    EXPECT_EQ(f.readInteger("INFO", "com", 1), 3);
    EXPECT_EQ(f.readInteger("info", "baudrate", 9), 5);
    // The CO bytes were produced by CodePage::toAnsi, so readString must decode them back to the
    // same Unicode text.
    EXPECT_EQ(f.readString("Info", "Co", {}), QStringLiteral("深圳市某某科技"));
}

TEST_F(ProfileFile, ReadsHexIntegersAndQuotedText)
{
    const PrivateProfile f(path);
    // "$22B8" and "0x1E61" are the two hex forms; they must read as 8888 and 7777.
    EXPECT_EQ(f.readInteger("Network", "TCPPort", 0), 8888);
    EXPECT_EQ(f.readInteger("Network", "UDPPort", 0), 7777);
    // The surrounding double quotes are removed from the value.
    EXPECT_EQ(f.readString("Network", "Protocol", {}), "TCP");
}

TEST_F(ProfileFile, MissingOrBadValuesGiveTheDefault)
{
    const PrivateProfile f(path);
    // "12abc" starts with digits but is not wholly a number, so the default 42 comes back rather
    // than 12.
    EXPECT_EQ(f.readInteger("Network", "Bad", 42), 42);
    EXPECT_EQ(f.readInteger("Network", "Missing", 42), 42);
    EXPECT_EQ(f.readInteger("NoSuchSection", "COM", 42), 42);
    EXPECT_EQ(f.readString("info", "Missing", "dflt"), "dflt");
}

// Whether a key is there does not depend on what it holds: empty, no number, or any character.
TEST_F(ProfileFile, AKeyIsThereWhateverItHolds)
{
    PrivateProfile f(path);
    EXPECT_TRUE(f.contains("network", "bad"));
    EXPECT_FALSE(f.contains("Network", "Missing"));
    EXPECT_FALSE(f.contains("NoSuchSection", "COM"));
    // An empty value and a control character each still create the key, and contains sees them
    // before any commit.
    f.writeString("Network", "Empty", {});
    f.writeString("Network", "Odd", QStringLiteral("\x01"));
    EXPECT_TRUE(f.contains("Network", "Empty"));
    EXPECT_TRUE(f.contains("Network", "Odd"));
}

TEST_F(ProfileFile, ReplacingAKeyChangesOnlyItsLine)
{
    PrivateProfile f(path);
    // The line is found despite the differing case. The rewritten line keeps the key's spelling
    // from the file ("BaudRate"), drops the spaces around '=' and keeps its CRLF.
    f.writeInteger("INFO", "baudrate", 9);
    f.commit();
    QByteArray expected = kFixture;
    expected.replace("BaudRate = 5 \r\n", "BaudRate=9\r\n");
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(ProfileFile, NewKeyGoesAtTheEndOfItsSectionAndNewSectionAtTheEnd)
{
    PrivateProfile f(path);
    // The new key goes after the last key line of [info] and before the blank line that separates
    // it from [Network]; that blank line stays.
    f.writeString("info", "FontName", QStringLiteral("宋体"));
    f.writeString("Heart", "Interval", "30");
    f.commit();
    QByteArray expected = kFixture;
    expected.replace("\r\n\r\n[Network]",
                     "\r\nFontName=" + CodePage::toAnsi(QStringLiteral("宋体")) +
                         "\r\n\r\n[Network]");
    // A section absent from the file is appended after the file's final blank line, with CRLF like
    // the rest of the file.
    expected += "[Heart]\r\nInterval=30\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(ProfileFile, ReadingNeverCreatesTheFile)
{
    const QString missing = dir.filePath("none.ini");
    // The path does not exist, so reads return their defaults.
    const PrivateProfile f(missing);
    EXPECT_EQ(f.readInteger("info", "COM", 7), 7);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ProfileFile, NewFilesUseCrlfAndExistingFilesKeepTheirLineEnds)
{
    const QString fresh = dir.filePath("fresh.ini");
    PrivateProfile created(fresh);
    created.writeInteger("info", "COM", 1);
    created.commit();
    // With no existing line end to follow, a new file uses CRLF.
    EXPECT_EQ(readFileBytes(fresh), "[info]\r\nCOM=1\r\n");

    const QString unix = dir.filePath("unix.ini");
    writeFileBytes(unix, "[info]\nCOM=1"); // no line end after the last line
    PrivateProfile lf(unix);
    lf.writeInteger("info", "BaudRate", 9);
    lf.commit();
    // The last line had no line end. It gets the LF the file uses elsewhere, and the appended line
    // takes LF as well.
    EXPECT_EQ(readFileBytes(unix), "[info]\nCOM=1\nBaudRate=9\n");
}

TEST_F(ProfileFile, DuplicateSectionsAndKeysUseTheFirst)
{
    // "[A]" repeats "[a]" if case is ignored. Only the first [a] and its first k are read and
    // written; "k=2" and the later section keep their bytes.
    writeFileBytes(path, "[a]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n");
    PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("a", "k", 0), 1);
    f.writeInteger("a", "k", 9);
    f.commit();
    EXPECT_EQ(readFileBytes(path), "[a]\r\nk=9\r\nk=2\r\n[A]\r\nk=3\r\n");
}

TEST_F(ProfileFile, JunkAndLinesWithoutEqualsAreIgnored)
{
    QByteArray junk;
    // Because 131 is odd, each block of 256 values of i gives every byte value once, so the 4096
    // bytes hold each value 16 times. That includes '[', '=', CR and LF at scattered places.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 131) % 256));
    // LF separators put "[info]" on a line of its own; "nonsense line" has no '=' and is skipped.
    writeFileBytes(path, junk + "\n[info]\nnonsense line\nCOM=2\n" + junk);
    PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("info", "COM", 1), 2);
    f.writeInteger("info", "COM", 4);
    f.commit();
    PrivateProfile again(path);
    EXPECT_EQ(again.readInteger("info", "COM", 1), 4);
    // The junk before [info] is written back unchanged.
    EXPECT_TRUE(readFileBytes(path).startsWith(junk));
}

TEST_F(ProfileFile, ValuesCannotBreakTheFileApart)
{
    PrivateProfile f(path);
    // The value contains CR LF and a section header. A second reader must find no [evil] section
    // and COM still 3, so the breaks never became separate lines in the file.
    f.writeString("info", "CO", "line1\r\n[evil]\r\nCOM=9");
    f.commit();
    const PrivateProfile again(path);
    EXPECT_EQ(again.readInteger("evil", "COM", -1), -1);
    EXPECT_EQ(again.readInteger("info", "COM", -1), 3);
}

TEST_F(ProfileFile, AnUnwritableFileReportsUnableToWrite)
{
    // The folder does not exist, so the write cannot succeed.
    const QString target = dir.filePath("missing-folder/Config.ini");
    PrivateProfile f(target);
    f.writeInteger("info", "COM", 1);
    try {
        f.commit();
        FAIL() << "commit should fail";
    } catch (const OperationError& e) {
        // The tool's text, then the system's reason on a line of its own.
        EXPECT_TRUE(e.message().startsWith("Unable to write to " + target + "\r\n"))
            << e.message().toStdString();
        // Something must follow the CRLF, which means the system's reason is not empty.
        EXPECT_GT(e.message().size(), QString("Unable to write to " + target + "\r\n").size());
    }
}

// What a write leaves of a file, byte for byte: only the line of the key written changes; every
// other line keeps its bytes, its line end included; a new line takes its neighbour's line end.
struct EditCase
{
    const char* what;
    QByteArray before;
    // Receives the opened profile; the test calls commit after it returns.
    std::function<void(PrivateProfile&)> edit;
    QByteArray after;
};

class Edits : public ::testing::TestWithParam<EditCase>
{};

TEST_P(Edits, ChangeOnlyWhatTheyConcern)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeFileBytes(path, GetParam().before);
    PrivateProfile f(path);
    GetParam().edit(f);
    f.commit();
    // Comparing hex dumps shows exactly which bytes differ, including CR and LF, which would
    // otherwise print invisibly.
    EXPECT_EQ(QString::fromLatin1(readFileBytes(path).toHex(' ')),
              QString::fromLatin1(GetParam().after.toHex(' ')));
}

// The GBK bytes of one character, which the last case expects to find in the file.
const QByteArray kGbkMiddle = CodePage::toAnsi(QStringLiteral("中"));
// The UTF-8 byte order mark; a file that starts with it is read and written as UTF-8.
const QByteArray kUtf8Mark = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Bytes, Edits,
    ::testing::Values(
        EditCase{"mixed line ends stay mixed", "[info]\nkeep=1\r\n[Extra]\r\nx=2\r\n",
                 [](PrivateProfile& f) { f.writeInteger("info", "COM", 3); },
                 "[info]\nkeep=1\r\nCOM=3\r\n[Extra]\r\nx=2\r\n"},
        EditCase{"a changed line keeps its own line end", "[a]\nk=1\r\nj=2\n",
                 [](PrivateProfile& f) { f.writeInteger("a", "k", 7); }, "[a]\nk=7\r\nj=2\n"},
        EditCase{"a lone CR at the end stays", "[a]\r\nk=1\r\n[b]\r\nx=2\r",
                 [](PrivateProfile& f) { f.writeInteger("a", "k", 5); },
                 "[a]\r\nk=5\r\n[b]\r\nx=2\r"},
        EditCase{"a new key after a last line without an end", "[a]\nk=1",
                 [](PrivateProfile& f) { f.writeInteger("a", "j", 2); }, "[a]\nk=1\nj=2\n"},
        EditCase{"a new section after a blank line", "[a]\nk=1\n\n",
                 [](PrivateProfile& f) { f.writeInteger("b", "j", 2); }, "[a]\nk=1\n\n[b]\nj=2\n"},
        EditCase{"a key written twice is one line", "[a]\r\nk=1\r\n",
                 [](PrivateProfile& f) {
                     // The same key written again in other case replaces the pending value instead
                     // of adding a line. "[Z]" likewise reuses the new "[z]" section, so only
                     // "q=3" is left.
                     f.writeInteger("a", "new", 1);
                     f.writeInteger("A", "NEW", 2);
                     f.writeInteger("z", "q", 1);
                     f.writeInteger("Z", "q", 3);
                 },
                 "[a]\r\nk=1\r\nnew=2\r\n[z]\r\nq=3\r\n"},
        EditCase{"a value written as it is changes nothing", "[a]\r\nk = \"TCP\" \r\n",
                 [](PrivateProfile& f) { f.writeString("a", "k", "TCP"); },
                 "[a]\r\nk = \"TCP\" \r\n"},
        // E4 B8 is one GBK character, AD the lead byte of a character cut off: read back and
        // written as it was, the bytes stay.
        EditCase{"text GBK cannot give back exactly is not re-encoded",
                 "[a]\r\nv=\xE4\xB8\xAD\r\nw=\x80\xFF\r\n",
                 [](PrivateProfile& f) {
                     // Writing back the value just read must leave these bytes, even where
                     // decoding them and encoding again would not reproduce them.
                     f.writeString("a", "v", f.readString("a", "v", {}));
                     f.writeString("a", "w", f.readString("a", "w", {}));
                     // The added key forces a real rewrite, so v and w are checked as they come
                     // out of an actual commit.
                     f.writeInteger("a", "n", 1);
                 },
                 "[a]\r\nv=\xE4\xB8\xAD\r\nw=\x80\xFF\r\nn=1\r\n"},
        EditCase{"a file with the UTF-8 mark is read and written as UTF-8",
                 kUtf8Mark + "[info]\r\nCO=" + QStringLiteral("深圳").toUtf8() + "\r\n",
                 [](PrivateProfile& f) {
                     // isUtf8 already reflects the mark before anything has been written.
                     EXPECT_TRUE(f.isUtf8());
                     EXPECT_EQ(f.readString("info", "CO", {}), QStringLiteral("深圳"));
                     f.writeString("info", "CO", QStringLiteral("上海马洛"));
                     f.writeInteger("info", "COM", 2);
                 },
                 kUtf8Mark + "[info]\r\nCO=" + QStringLiteral("上海马洛").toUtf8() +
                     "\r\nCOM=2\r\n"},
        EditCase{"a file without the mark stays GBK", "[info]\r\nCO=x\r\n",
                 [](PrivateProfile& f) { f.writeString("info", "CO", QStringLiteral("中")); },
                 "[info]\r\nCO=" + kGbkMiddle + "\r\n"}),
    CaseName());

TEST(Profile, AnUnreadableFileIsToldAndNeverWritten)
{
    QTemporaryDir dir;
    // A folder path cannot be read as a file, so status is Unreadable and problem gives a
    // non-empty reason.
    const PrivateProfile folder(dir.path()); // a folder
    EXPECT_EQ(folder.status(), PrivateProfile::Status::Unreadable);
    EXPECT_FALSE(folder.problem().isEmpty());

    const QString big = dir.filePath("big.ini");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Grows the file to one byte over kMaxFileSize; resize fills the new space with zero
        // bytes.
        f.resize(PrivateProfile::kMaxFileSize + 1);
    }
    PrivateProfile tooLarge(big);
    EXPECT_EQ(tooLarge.status(), PrivateProfile::Status::Unreadable);
    EXPECT_EQ(tooLarge.readInteger("info", "COM", 7), 7);
    tooLarge.writeInteger("info", "COM", 1);
    // An unreadable file is never replaced: commit throws, and the size stays one byte over the
    // limit.
    EXPECT_THROW(tooLarge.commit(), OperationError);
    EXPECT_EQ(QFileInfo(big).size(), PrivateProfile::kMaxFileSize + 1);

    const PrivateProfile missing(dir.filePath("none.ini"));
    // An absent file reports Missing, not Unreadable; earlier tests show that such a file can
    // still be created by commit.
    EXPECT_EQ(missing.status(), PrivateProfile::Status::Missing);
}

#ifdef Q_OS_UNIX
TEST(Profile, AReplacedFileKeepsItsModeAndAReadOnlyFileIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeFileBytes(path, "[info]\r\nCOM=1\r\n");
    const QByteArray name = QFile::encodeName(path);
    // Gives the file a distinctive mode to compare against after commit.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    // Run as root, the tool may write another user's file: it stays theirs.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only root can give the file to other ids; the uid and gid are compared after commit.
        ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    }
    PrivateProfile f(path);
    f.writeInteger("info", "COM", 2);
    f.commit();
    struct stat after = {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
    }
    EXPECT_EQ(readFileBytes(path), "[info]\r\nCOM=2\r\n");

    // Read-only: not written, even by a user the system would let write it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    PrivateProfile readOnly(path);
    readOnly.writeInteger("info", "COM", 3);
    try {
        readOnly.commit();
        ADD_FAILURE() << "a read-only file was written";
    } catch (const OperationError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path + "\r\nthe file is read-only");
    }
    EXPECT_EQ(readFileBytes(path), "[info]\r\nCOM=2\r\n");
}

TEST(Profile, AFolderThatTakesNoTemporaryFileIsWrittenInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the system lets root write into any folder";
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeFileBytes(path, "[info]\r\nCOM=1\r\n");
    const QByteArray folder = QFile::encodeName(dir.path());
    // Mode 0555 forbids creating a temporary file in the folder. Commit must still succeed by
    // writing over the existing file, and the folder's write bit is restored before the check so
    // that QTemporaryDir can remove it.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    PrivateProfile f(path);
    f.writeInteger("info", "COM", 2);
    EXPECT_NO_THROW(f.commit());
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(readFileBytes(path), "[info]\r\nCOM=2\r\n");
}
#endif

struct IntegerCase
{
    const char* text;
    // nullopt means the text must not parse.
    std::optional<qint32> value;
};

class IntegerParsing : public ::testing::TestWithParam<IntegerCase>
{};

TEST_P(IntegerParsing, ReadsDecimalAndHex)
{
    EXPECT_EQ(PrivateProfile::parseInteger(QString::fromLatin1(GetParam().text)), GetParam().value)
        << GetParam().text;
}

// "$FFFFFFFF" gives -1 because the hex form takes the 32 bits as they stand. "2147483648"
// overflows qint32, and "$123456789" has nine hex digits, so both fail. Spaces around a whole
// number and a single sign are accepted, but no space, sign or second prefix inside.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerParsing,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{" -7 ", -7}, IntegerCase{"+3", 3},
                      IntegerCase{"$ff", 255}, IntegerCase{"0x1E", 30}, IntegerCase{"0X1e", 30},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", std::numeric_limits<qint32>::min()},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"12abc", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"$123456789", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"true", std::nullopt}, IntegerCase{"$ 1F", std::nullopt},
                      IntegerCase{"0x+5", std::nullopt}, IntegerCase{"0x0x5", std::nullopt},
                      IntegerCase{"$0x5", std::nullopt}, IntegerCase{"$-5", std::nullopt},
                      IntegerCase{"- 5", std::nullopt}, IntegerCase{"--5", std::nullopt}));

TEST(IntegerParsing, ANulAndWhatFollowsItIsNoNumber)
{
    // The explicit lengths keep the NUL in the QString. Text that stopped at the NUL would read as
    // 1 and 12, but both must fail.
    EXPECT_EQ(PrivateProfile::parseInteger(QString::fromLatin1("$1\0junk", 7)), std::nullopt);
    EXPECT_EQ(PrivateProfile::parseInteger(QString::fromLatin1("12\0", 3)), std::nullopt);
}

} // namespace
