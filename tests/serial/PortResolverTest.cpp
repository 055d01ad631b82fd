#include "TempDir.h"

#include "serial/PortResolver.h"

#include <gtest/gtest.h>

namespace {

TEST(PortResolver, ConfiguredDeviceComesFirst)
{
    const PortResolver r([](int port) { return port == 2 ? QStringLiteral("/dev/ttyS9") : QString(); },
                         [] { return QStringList{"/dev/ttyUSB0"}; });
    EXPECT_EQ(r.device(2), "/dev/ttyS9");
#ifndef Q_OS_WIN
    EXPECT_EQ(r.device(1), "/dev/ttyUSB0");
    EXPECT_EQ(r.device(3), "");
#endif
    EXPECT_EQ(r.device(0), "");
}

TEST(PortResolver, SystemPortsAreNumberedUsbFirstThenByName)
{
    const QStringList ordered = PortResolver::orderSystemPorts(
        {"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyS0"});
    EXPECT_EQ(ordered, (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0",
                                    "/dev/ttyS2", "/dev/ttyS10"}));
}

TEST(PortResolver, ReadsTheSerialPortsSectionOfConfigIni)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("Config.ini"), "[info]\r\nCOM=1\r\n[SerialPorts]\r\ncom1 = /dev/pts/7\r\n");
    const PortResolver r = PortResolver::forWorkDir(dir.path());
    EXPECT_EQ(r.device(1), "/dev/pts/7");
}

} // namespace
