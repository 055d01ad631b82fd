/*
 * Tests Settings::LoadSettings and Settings::SaveSettings, which move ProgramState fields between
 * a PrivateProfile and memory. Loading falls back to defaults for absent or unparsable values,
 * raises short periods to 5 and can replace server addresses. Saving writes a fixed list of keys
 * in a fixed order and leaves every other section and key where it was. An oversized file loads as
 * defaults, and saving to it throws without changing it. SerialPortKey reads a device path from
 * the SerialPorts section of Config.ini in a given folder.
 */
#include "store/Settings.h"

#include "TempDir.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"
#include "store/PrivateProfile.h"

#include <gtest/gtest.h>

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    // Writes the bytes first, then loads them into a default-constructed ProgramState.
    ProgramState load(const QByteArray& content)
    {
        writeFileBytes(path, content);
        ProgramState s;
        Settings::LoadSettings(PrivateProfile(path), s);
        return s;
    }
    QTemporaryDir dir;
    // dir is declared before path, and members are initialised in declaration order, so the folder
    // exists when the path is built.
    QString path = dir.filePath("Config.ini");
};

TEST_F(SettingsFile, NoFileGivesTheDefaults)
{
    ProgramState s;
    // With no Config.ini, every field gets its default, and loading creates no file.
    Settings::LoadSettings(PrivateProfile(path), s);
    EXPECT_EQ(s.Language, "CN");
    EXPECT_EQ(s.PortNumber, 1);
    EXPECT_EQ(s.BaudIndex, 9);
    EXPECT_EQ(s.Link, LinkKind::Com);
    EXPECT_EQ(s.BrandingCode, 1);
    EXPECT_EQ(s.CompanyText, Settings::kDefaultCompany);
    EXPECT_FALSE(s.HeartEnabled);
    EXPECT_FALSE(s.CheckOnlineEnabled);
    EXPECT_EQ(s.HeartInterval, 30);
    EXPECT_EQ(s.Protect, 0);
    EXPECT_EQ(s.DeviceKind, 0);
    EXPECT_EQ(s.Protocol, "UDP");
    EXPECT_EQ(s.TcpPort, 8888);
    EXPECT_EQ(s.UdpPort, 7777);
    EXPECT_TRUE(s.TargetZonValid);
    EXPECT_EQ(s.TargetGPRSID, "00000000000");
    EXPECT_EQ(s.ServerIP, Settings::kDefaultServer1);
    EXPECT_EQ(s.ServerIP2, Settings::kDefaultServer2);
    EXPECT_FALSE(s.ShowCommands);
    EXPECT_FALSE(s.ShowJinWei);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SettingsFile, PeriodsBelowFiveBecomeFive)
{
    // 2 and -4 both fall below 5, so each is raised to 5.
    const ProgramState s = load("[Heart]\r\nInterval=2\r\n[CheckOnLine]\r\nInterval=-4\r\n");
    EXPECT_EQ(s.HeartInterval, 5);
    EXPECT_EQ(s.CheckOnlineInterval, 5);
}

TEST_F(SettingsFile, OnlyTheExactTextNetworkChoosesTheNetwork)
{
    // The comparison is case-sensitive: "network" and "Serial" both leave the link on Com.
    EXPECT_EQ(load("[Network]\r\nCommunicationType=network\r\n").Link, LinkKind::Com);
    EXPECT_EQ(load("[Network]\r\nCommunicationType=Serial\r\n").Link, LinkKind::Com);
    EXPECT_EQ(load("[Network]\r\nCommunicationType=Network\r\n").Link, LinkKind::Network);
}

TEST_F(SettingsFile, FixedDefaultsToTrueAndForcesTheBuiltInServersInNetworkMode)
{
    // Fixed is absent and counts as on, so in network mode the file's ServerIP is replaced with
    // kDefaultServer1.
    const ProgramState fixed =
        load("[Network]\r\nCommunicationType=Network\r\nServerIP=10.0.0.1\r\n");
    EXPECT_EQ(fixed.ServerIP, Settings::kDefaultServer1);
    const ProgramState free =
        load("[Network]\r\nCommunicationType=Network\r\nFixed=0\r\nServerIP=10.0.0.1\r\n");
    // With Fixed=0 the address from the file is kept, while the absent ServerIP2 gets its default.
    EXPECT_EQ(free.ServerIP, "10.0.0.1");
    EXPECT_EQ(free.ServerIP2, Settings::kDefaultServer2);
}

TEST_F(SettingsFile, FirstComChoosesTheWorkMode)
{
    EXPECT_EQ(load("[Program]\r\nFirstCom=1\r\n").DeviceKind, 1);
    // Any non-zero FirstCom, such as 7, gives DeviceKind 1.
    EXPECT_EQ(load("[Program]\r\nFirstCom=7\r\n").DeviceKind, 1);
    EXPECT_EQ(load("[Program]\r\nFirstCom=0\r\n").DeviceKind, 0);
}

TEST_F(SettingsFile, BadFilesGiveDefaultsForWhatCannotBeRead)
{
    QByteArray junk(200000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 256);
    // COM=abc does not parse, so PortNumber stays 1. The second [info] with COM=6 is ignored
    // because a repeated section is never read, while BaudRate=4 from the first is read.
    const ProgramState s = load(junk + "\n[info]\nCOM=abc\nBaudRate=4\n[info]\nCOM=6\n");
    EXPECT_EQ(s.PortNumber, 1);
    EXPECT_EQ(s.BaudIndex, 4);
    // An empty file gives the same default as a missing one.
    EXPECT_EQ(load("").PortNumber, 1);
}

TEST_F(SettingsFile, AnEnormousFileReadsAsDefaultsAndIsNeverRewritten)
{
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[info]\r\nCOM=5\r\n");
        // The valid lines at the start do not count, because the size limit makes the whole file
        // unreadable, so COM=5 is never seen.
        f.resize(PrivateProfile::kMaxFileSize + 1);
    }
    ProgramState s;
    PrivateProfile file(path);
    Settings::LoadSettings(file, s);
    EXPECT_EQ(s.PortNumber, 1);
    // The OperationError from the failed write reaches the caller, and the file keeps its size.
    EXPECT_THROW(Settings::SaveSettings(file, s), OperationError);
    EXPECT_EQ(QFileInfo(path).size(), PrivateProfile::kMaxFileSize + 1);
}

TEST_F(SettingsFile, SaveWritesExactlyTheSavedKeysInOrder)
{
    ProgramState s;
    s.PortNumber = 2;
    s.BaudIndex = 6;
    s.DeviceKind = 1;
    s.HeartInterval = 5;
    PrivateProfile file(path);
    // No file exists yet, so every line is new and ends in CRLF. The expected text fixes both
    // which keys are saved and their order.
    Settings::SaveSettings(file, s);
    EXPECT_EQ(readFileBytes(path),
              "[info]\r\nCOM=2\r\nBaudRate=6\r\n"
              "[Network]\r\nTargetGPRSID=00000000000\r\nTargetZone=0000\r\n"
              "TargetZonValid=1\r\nFirstIP=1\r\nUDPPort=7777\r\n"
              "TCPPort=8888\r\nProtocol=UDP\r\nAutoChange=1\r\n"
              "Nobacktimes=3\r\n"
              "[Local]\r\nLocalZone=0000\r\nLocalID=00000000000\r\n"
              "[Heart]\r\nInterval=5\r\nBLHeart=0\r\n"
              "[CheckOnLine]\r\nInterval=30\r\nCheckOnLine=0\r\n"
              "[Program]\r\nFontCharset=0\r\nFontName=Arial\r\nFirstCom=1\r\n");
}

TEST_F(SettingsFile, SaveLeavesUnsavedKeysAndParameterSectionsAlone)
{
    const QByteArray original = "[Ver]\r\nCEO=EN\r\nOri=9999\r\n"
                                "[LocalParameters]\r\nGPRSID=13800000000\r\n"
                                "[info]\r\nCOM=1\r\nCO=Acme\r\n";
    writeFileBytes(path, original);
    ProgramState s;
    PrivateProfile file(path);
    Settings::LoadSettings(file, s);
    s.PortNumber = 4;
    // [Ver], [LocalParameters] and CO are not saved keys and keep their bytes. COM is replaced in
    // place, and BaudRate, absent before, is added at the end of [info] with its default 9.
    Settings::SaveSettings(file, s);
    const QByteArray saved = readFileBytes(path);
    EXPECT_TRUE(saved.startsWith("[Ver]\r\nCEO=EN\r\nOri=9999\r\n"
                                 "[LocalParameters]\r\nGPRSID=13800000000\r\n"
                                 "[info]\r\nCOM=4\r\nCO=Acme\r\nBaudRate=9\r\n"));
}

TEST(SerialPortKey, ReadsTheSerialPortsSectionOfConfigIni)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("Config.ini"),
                   "[info]\r\nCOM=1\r\n[SerialPorts]\r\ncom1 = /dev/pts/7\r\n");
    // Port 1 finds "com1" with the spaces around '=' trimmed; port 2 has no key and gives empty
    // text.
    EXPECT_EQ(Settings::SerialPortKey(dir.path(), 1), "/dev/pts/7");
    EXPECT_EQ(Settings::SerialPortKey(dir.path(), 2), "");
}

} // namespace
