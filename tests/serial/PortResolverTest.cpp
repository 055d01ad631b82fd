/*
 * Tests PortResolver, which turns a COM number into a device path from two sources: a device
 * configured per port, which is asked first, and a list of system ports taken in order and
 * numbered from 1. Port 0 and numbers past the list resolve to an empty path. On builds other than
 * Windows, a stored adapter identity picks the listed port carrying that identity wherever it now
 * sits, and the list position decides only when no port carries it.
 */
#include "serial/PortResolver.h"

#include <gtest/gtest.h>

namespace {

TEST(PortResolver, ConfiguredDeviceComesFirst)
{
    const PortResolver r(
        [](int port) { return port == 2 ? QStringLiteral("/dev/ttyS9") : QString(); },
        [] {
            return QList<PortResolver::SystemPort>{{"/dev/ttyUSB0", {}}};
        });
    EXPECT_EQ(r.device(2), "/dev/ttyS9");
#ifndef Q_OS_WIN
    EXPECT_EQ(r.device(1), "/dev/ttyUSB0");
    EXPECT_EQ(r.device(3), "");
#endif
    EXPECT_EQ(r.device(0), "");
}

TEST(PortResolver, SystemPortsAreNumberedUsbFirstThenByName)
{
    // ACM and USB devices come before ttyS ones, and within a prefix the number sorts by value, so
    // ttyS10 follows ttyS2.
    const QStringList ordered =
        PortResolver::orderSystemPorts({"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyUSB1",
                                        "/dev/ttyUSB0", "/dev/ttyS0"});
    EXPECT_EQ(ordered, (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0",
                                    "/dev/ttyS2", "/dev/ttyS10"}));
}

TEST(PortResolver, APortKeepsItsAdapterWhereverItIsListedNow)
{
    QList<PortResolver::SystemPort> listed{{"/dev/ttyUSB0", "0403:6001:A1"},
                                           {"/dev/ttyUSB1", "067b:2303:"}};
    const PortResolver r([](int) { return QString(); }, [&listed] { return listed; });
#ifndef Q_OS_WIN
    EXPECT_EQ(r.identityOf("/dev/ttyUSB1"), "067b:2303:");
    EXPECT_EQ(r.identityOf("/dev/ttyS0"), "");
    EXPECT_EQ(r.device(2, "067b:2303:"), "/dev/ttyUSB1");
    // Plugged in again, the adapter of COM2 came back first in the list.
    listed = {{"/dev/ttyUSB0", "067b:2303:"}, {"/dev/ttyUSB1", "0403:6001:A1"}};
    EXPECT_EQ(r.device(2, "067b:2303:"), "/dev/ttyUSB0");
    // Not there: the order decides.
    EXPECT_EQ(r.device(2, "1a86:7523:"), "/dev/ttyUSB1");
#endif
}

} // namespace
