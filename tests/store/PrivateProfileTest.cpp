#include "store/PrivateProfile.h"

#include "TempDir.h"
#include "core/OperationError.h"
#include "store/CodePage.h"

#include <gtest/gtest.h>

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

class ProfileFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath("Config.ini");
        writeFileBytes(path, kFixture);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProfileFile, ReadsKeysWithoutRegardToCase)
{
    const PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("INFO", "com", 1), 3);
    EXPECT_EQ(f.readInteger("info", "baudrate", 9), 5);
    EXPECT_EQ(f.readString("Info", "Co", {}), QStringLiteral("深圳市某某科技"));
}

TEST_F(ProfileFile, ReadsHexIntegersAndQuotedText)
{
    const PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("Network", "TCPPort", 0), 8888);
    EXPECT_EQ(f.readInteger("Network", "UDPPort", 0), 7777);
    EXPECT_EQ(f.readString("Network", "Protocol", {}), "TCP");
}

TEST_F(ProfileFile, MissingOrBadValuesGiveTheDefault)
{
    const PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("Network", "Bad", 42), 42);
    EXPECT_EQ(f.readInteger("Network", "Missing", 42), 42);
    EXPECT_EQ(f.readInteger("NoSuchSection", "COM", 42), 42);
    EXPECT_EQ(f.readString("info", "Missing", "dflt"), "dflt");
}

TEST_F(ProfileFile, ReplacingAKeyChangesOnlyItsLine)
{
    PrivateProfile f(path);
    f.writeInteger("INFO", "baudrate", 9);
    f.commit();
    QByteArray expected = kFixture;
    expected.replace("BaudRate = 5 \r\n", "BaudRate=9\r\n");
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(ProfileFile, NewKeyGoesAtTheEndOfItsSectionAndNewSectionAtTheEnd)
{
    PrivateProfile f(path);
    f.writeString("info", "FontName", QStringLiteral("宋体"));
    f.writeString("Heart", "Interval", "30");
    f.commit();
    QByteArray expected = kFixture;
    expected.replace("\r\n\r\n[Network]",
                     "\r\nFontName=" + CodePage::toAnsi(QStringLiteral("宋体")) +
                         "\r\n\r\n[Network]");
    expected += "[Heart]\r\nInterval=30\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(ProfileFile, ReadingNeverCreatesTheFile)
{
    const QString missing = dir.filePath("none.ini");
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
    EXPECT_EQ(readFileBytes(fresh), "[info]\r\nCOM=1\r\n");

    const QString unix = dir.filePath("unix.ini");
    writeFileBytes(unix, "[info]\nCOM=1"); // no line end after the last line
    PrivateProfile lf(unix);
    lf.writeInteger("info", "BaudRate", 9);
    lf.commit();
    EXPECT_EQ(readFileBytes(unix), "[info]\nCOM=1\nBaudRate=9\n");
}

TEST_F(ProfileFile, DuplicateSectionsAndKeysUseTheFirst)
{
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
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 131) % 256));
    writeFileBytes(path, junk + "\n[info]\nnonsense line\nCOM=2\n" + junk);
    PrivateProfile f(path);
    EXPECT_EQ(f.readInteger("info", "COM", 1), 2);
    f.writeInteger("info", "COM", 4);
    f.commit();
    PrivateProfile again(path);
    EXPECT_EQ(again.readInteger("info", "COM", 1), 4);
    EXPECT_TRUE(readFileBytes(path).startsWith(junk));
}

TEST_F(ProfileFile, ValuesCannotBreakTheFileApart)
{
    PrivateProfile f(path);
    f.writeString("info", "CO", "line1\r\n[evil]\r\nCOM=9");
    f.commit();
    const PrivateProfile again(path);
    EXPECT_EQ(again.readInteger("evil", "COM", -1), -1);
    EXPECT_EQ(again.readInteger("info", "COM", -1), 3);
}

TEST_F(ProfileFile, AnUnwritableFileReportsUnableToWrite)
{
    const QString target = dir.filePath("missing-folder/Config.ini");
    PrivateProfile f(target);
    f.writeInteger("info", "COM", 1);
    try {
        f.commit();
        FAIL() << "commit should fail";
    } catch (const OperationError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + target);
    }
}

struct IntegerCase
{
    const char* text;
    std::optional<qint32> value;
};

class IntegerParsing : public ::testing::TestWithParam<IntegerCase>
{};

TEST_P(IntegerParsing, ReadsDecimalAndHex)
{
    EXPECT_EQ(PrivateProfile::parseInteger(QString::fromLatin1(GetParam().text)), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerParsing,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{" -7 ", -7}, IntegerCase{"+3", 3},
                      IntegerCase{"$ff", 255}, IntegerCase{"0x1E", 30},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"12abc", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"$123456789", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"true", std::nullopt}));

} // namespace
