/*
 * Runs QtSerialLibrary against a real pseudo-terminal, with COM1 resolving to the pty's slave path
 * and every other number resolving to nothing. The tests open, configure, write and read bytes
 * that include zeros, and check the codes for a busy, missing or never-opened port. They also
 * check that a hung-up line is closed by the layer itself and reported once to an
 * ISerialLineObserver. Bytes cross the pty asynchronously, so arrivals are awaited with
 * QTest::qWaitFor instead of being read at once.
 */
#include "serial/QtSerialLibrary.h"

#include "Pty.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// With an empty system list, the configured device alone decides, so only port 1 has a path.
PortResolver resolverFor(const QString& device)
{
    return PortResolver([device](int port) { return port == 1 ? device : QString(); },
                        [] { return QList<PortResolver::SystemPort>{}; });
}

class RealSerialLayer : public ::testing::Test
{
protected:
    // Every test needs the pty, and a failed assertion in SetUp stops the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    Pty pty;
    // Declared after pty so that the slave path exists when the library's resolver captures it.
    QtSerialLibrary lib{resolverFor(pty.slavePath())};
};

TEST_F(RealSerialLayer, OpensConfiguresWritesAndCloses)
{
    ASSERT_EQ(lib.sio_open(1), 0);
    EXPECT_EQ(lib.sio_ioctl(1, sio::kB115200, sio::kBits8), 0);
    // The frame contains zero bytes, so its length is given explicitly; a C-string constructor
    // would stop at the first zero.
    const QByteArray frame("\x7B\x9A\x00\x00\x7C", 5);
    EXPECT_EQ(lib.sio_write(1, frame.constData(), int(frame.size())), 5);
    QByteArray arrived;
    // The bytes can arrive over several reads, so they are accumulated until the whole frame is
    // there or 5 s have passed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            arrived += pty.readAvailable();
            return arrived.size() >= frame.size();
        },
        5000));
    EXPECT_EQ(arrived, frame);
    EXPECT_EQ(lib.sio_close(1), 0);
}

TEST_F(RealSerialLayer, PollReturnsBytesIncludingZero)
{
    ASSERT_EQ(lib.sio_open(1), 0);
    const QByteArray reply("\x7B\x92\x00\x00\x7C", 5);
    pty.write(reply);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lib.sio_iqueue(1) >= 5; }, 5000));
    char buffer[16] = {};
    EXPECT_EQ(lib.sio_read(1, buffer, sizeof buffer), 5);
    EXPECT_EQ(QByteArray(buffer, 5), reply);
    // The read of up to 16 bytes took all 5 queued bytes, leaving nothing in the queue.
    EXPECT_EQ(lib.sio_iqueue(1), 0);
}

TEST_F(RealSerialLayer, ABusyPortGivesOpenFail)
{
    ASSERT_EQ(lib.sio_open(1), 0);
    QtSerialLibrary other(resolverFor(pty.slavePath()));
    EXPECT_EQ(other.sio_open(1), sio::kOpenFail);
    // A second open of a port this library already holds is refused, not reused.
    EXPECT_EQ(lib.sio_open(1), sio::kOpenFail); // held by this program already
}

TEST_F(RealSerialLayer, ClosingOrUsingAPortNeverOpenedGivesBadPort)
{
    char buffer[4];
    EXPECT_EQ(lib.sio_close(1), sio::kBadPort);
    EXPECT_EQ(lib.sio_write(1, "x", 1), sio::kBadPort);
    EXPECT_EQ(lib.sio_iqueue(1), sio::kBadPort);
    EXPECT_EQ(lib.sio_read(1, buffer, 4), sio::kBadPort);
    EXPECT_EQ(lib.sio_ioctl(1, sio::kB9600, sio::kBits8), sio::kBadPort);
}

TEST_F(RealSerialLayer, AMissingDeviceGivesOpenFail)
{
    QtSerialLibrary missing(resolverFor(QStringLiteral("/dev/does-not-exist-dtu")));
    EXPECT_EQ(missing.sio_open(1), sio::kOpenFail);
    // The fixture's resolver names only COM1, so COM2 fails at open without a device to try.
    EXPECT_EQ(lib.sio_open(2), sio::kOpenFail); // COM2 names no device at all
}

// The observer of the tests: what the layer reports of a lost port.
struct LostPorts final : ISerialLineObserver
{
    // The third argument is ignored; only the port and its device are recorded.
    void portLost(int port, const QString& device, const QString&) override
    {
        lost.append({port, device});
    }
    QList<std::pair<int, QString>> lost;
};

// After the hang-up the layer closes the port by itself, so iqueue and close give kBadPort. The 50
// ms wait lets any second report arrive before the count is checked. The observer is detached
// before it leaves scope.
TEST_F(RealSerialLayer, AHungUpLineIsClosedAndReportedOnce)
{
    LostPorts observer;
    lib.setLineObserver(&observer);
    ASSERT_EQ(lib.sio_open(1), 0);
    const QString device = pty.slavePath();
    pty.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !observer.lost.isEmpty(); }, 5000));
    EXPECT_EQ(observer.lost.first(), std::pair(1, device));
    EXPECT_EQ(lib.sio_iqueue(1), sio::kBadPort); // closed: a poll asks nothing of the dead line
    QTest::qWait(50);
    EXPECT_EQ(observer.lost.size(), 1);
    EXPECT_EQ(lib.sio_close(1), sio::kBadPort);
    lib.setLineObserver(nullptr);
}

TEST_F(RealSerialLayer, AFailedOpenSaysWhichDeviceAndWhy)
{
    QtSerialLibrary missing(resolverFor(QStringLiteral("/dev/does-not-exist-dtu")));
    ASSERT_EQ(missing.sio_open(1), sio::kOpenFail);
    const OpenFailure failure = missing.lastOpenFailure(1);
    EXPECT_EQ(failure.device, "/dev/does-not-exist-dtu");
    EXPECT_FALSE(failure.reason.isEmpty());
    // The device is absent rather than denied, so the failure is not a permission one.
    EXPECT_FALSE(failure.permission);
    EXPECT_EQ(missing.lastOpenFailure(2).device, ""); // COM2 names nothing
    ASSERT_EQ(lib.sio_open(1), 0);
    EXPECT_EQ(lib.deviceName(1), pty.slavePath());
}

TEST_F(RealSerialLayer, UnknownSpeedCodeIsABadParameter)
{
    ASSERT_EQ(lib.sio_open(1), 0);
    EXPECT_EQ(lib.sio_ioctl(1, 0x7F, sio::kBits8), sio::kBadParameter);
}

} // namespace
