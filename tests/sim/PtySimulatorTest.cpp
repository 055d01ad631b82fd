#include "PtySimulator.h"

#include "SimBytes.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace dtusim;
using simtest::hx;

namespace {

// The tool's side of the line: the slave device opened the way the tool opens its COM port.
class OnAPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.isOpen()) << sim.errorString().toStdString();
        sim.device().knobs().searchWindowMs = 0; // no race with the test's own pace
        sim.device().powerOn();
        QObject::connect(&sim, &PtySimulator::wrote,
                         [this](const QByteArray& piece) { written.append(piece); });
        ASSERT_TRUE(open());
    }

    // The path the tool has in its Config.ini.
    [[nodiscard]] virtual QString toolPath() const { return sim.slavePath(); }

    bool open()
    {
        port.setPortName(toolPath());
        if (!port.open(QIODevice::ReadWrite))
            return false;
        port.setBaudRate(QSerialPort::Baud115200);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        return true;
    }

    // Writes a request and collects the answer until it has the expected size.
    QByteArray exchange(const QByteArray& request, qsizetype expectedSize)
    {
        port.write(request);
        QByteArray arrived;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                arrived += port.readAll();
                return arrived.size() >= expectedSize;
            },
            5000));
        return arrived;
    }

    // Collects one whole frame, its length taken from its header.
    QByteArray exchangeFrame(const QByteArray& request)
    {
        port.write(request);
        QByteArray arrived;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                arrived += port.readAll();
                return arrived.size() >= 4 &&
                       arrived.size() >= 5 + (quint8(arrived[2]) << 8 | quint8(arrived[3]));
            },
            5000));
        return arrived;
    }

    PtySimulator sim;
    QSerialPort port;
    QList<QByteArray> written;
};

TEST_F(OnAPty, PiecesWithDelaysArriveWholeAndInOrder)
{
    sim.device().knobs().pieces = 4;
    sim.device().knobs().pieceGapMs = 30;
    sim.device().knobs().leadingNoise = hx("00 FF");
    const QByteArray expected = hx("00 FF 7B 90 00 11") + "HW(V1.0),SW(V2.3)" + hx("7C");

    EXPECT_EQ(exchange(QByteArray(10, char(0xAA)), expected.size()), expected);
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written.join(), expected);

    // A second answer queued behind a slow one keeps its place.
    sim.device().knobs().pieces = 2;
    sim.device().knobs().leadingNoise.clear();
    const QByteArray twoAnswers = hx("7B 92 00 00 7C 7B 92 00 00 7C");
    EXPECT_EQ(exchange(hx("7B 95 00 00 7C 7B 95 00 00 7C"), twoAnswers.size()), twoAnswers);
}

TEST_F(OnAPty, TheToolMayCloseAndReopenItsPort)
{
    EXPECT_EQ(exchange(QByteArray(10, char(0xAA)) + hx("7B 94 00 01 0E 7C"), 29),
              hx("7B 90 00 11") + "HW(V1.0),SW(V2.3)" + hx("7C 7B 91 00 06 0E 04") + "0000" +
                  hx("7C"));
    port.close();
    ASSERT_TRUE(open());
    EXPECT_EQ(exchange(hx("7B 95 00 00 7C"), 5), hx("7B 92 00 00 7C"));
    EXPECT_EQ(sim.device().receivedFrames().last(), hx("7B 95 00 00 7C"));
}

// ---- the line pulled out and plugged in again, as a USB adapter is ---------------------------

const QByteArray kDtuBurst(10, char(0xAA));
const QByteArray kSearchAnswer = hx("7B 90 00 11") + "HW(V1.0),SW(V2.3)" + hx("7C");
const QByteArray kSetHeartbeat30 = hx("7B 91 00 04 08 02 00 1E 7C");
const QByteArray kReadHeartbeat = hx("7B 94 00 01 08 7C");

// What poll() says of a descriptor at once, without waiting.
short eventsNow(int fd)
{
    pollfd watched{fd, POLLIN | POLLOUT, 0};
    return ::poll(&watched, 1, 0) == 1 ? watched.revents : 0;
}

// The tool keeps the stable path in its Config.ini and has its port open on it.
class BehindALink : public OnAPty
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        link = dir.filePath(QStringLiteral("serial/by-id/usb-dtu-if00")); // the folder is made
        ASSERT_TRUE(sim.setStablePath(link)) << sim.errorString().toStdString();
        QObject::connect(&sim, &PtySimulator::lineChanged, [this] { ++lineChanges; });
        OnAPty::SetUp();
    }

    [[nodiscard]] QString toolPath() const override { return link; }

    [[nodiscard]] bool linkLeadsToTheSlave() const
    {
        const QFileInfo info(link);
        return info.isSymLink() && info.symLinkTarget() == sim.slavePath() && info.exists();
    }

    [[nodiscard]] bool linkIsGone() const
    {
        const QFileInfo info(link);
        return !info.exists() && !info.isSymLink();
    }

    QTemporaryDir dir;
    QString link;
    int lineChanges = 0;
};

TEST_F(BehindALink, TheLinkLeadsToTheSlave)
{
    EXPECT_EQ(sim.stablePath(), link);
    EXPECT_TRUE(linkLeadsToTheSlave());
    EXPECT_EQ(exchange(kDtuBurst, kSearchAnswer.size()), kSearchAnswer);
}

TEST_F(BehindALink, AHangUpReachesTheToolsOpenPortAndTakesTheDeviceAway)
{
    QList<QSerialPort::SerialPortError> errors;
    QObject::connect(&port, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError)
            return;
        errors.append(e);
        port.close(); // as the tool does; left open, the port keeps reporting
    });
    const QString slave = sim.slavePath();
    const int fd = int(port.handle());

    sim.hangUp();

    EXPECT_FALSE(sim.isOpen());
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_EQ(lineChanges, 1);
    EXPECT_TRUE(linkIsGone());
    EXPECT_FALSE(QFileInfo::exists(slave)) << "the device node outlived its line";

    EXPECT_TRUE(eventsNow(fd) & POLLHUP);
    char byte = 0;
    errno = 0;
    const ssize_t n = ::read(fd, &byte, 1);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == EIO)) << n << " errno " << errno;

    // QSerialPort reports a read or resource error; which one depends on errno left over from
    // earlier calls, since a hung-up tty reads 0 bytes without setting it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_TRUE(errors.first() == QSerialPort::ReadError ||
                errors.first() == QSerialPort::ResourceError)
        << errors.first();

    // Until it comes back there is nothing to open.
    QSerialPort again;
    again.setPortName(link);
    EXPECT_FALSE(again.open(QIODevice::ReadWrite));
    EXPECT_EQ(again.error(), QSerialPort::DeviceNotFoundError);
}

TEST_F(BehindALink, AfterComingBackTheLinkLeadsToTheSameDeviceOnANewSlave)
{
    EXPECT_EQ(exchange(kDtuBurst, kSearchAnswer.size()), kSearchAnswer);
    EXPECT_EQ(exchangeFrame(kSetHeartbeat30), hx("7B 92 00 00 7C"));
    const QString before = sim.slavePath();

    sim.hangUp();
    // The DTU itself stays powered: only its line is gone.
    EXPECT_TRUE(sim.device().isPoweredOn());
    EXPECT_TRUE(sim.device().isInSettingMode());
    ASSERT_TRUE(sim.comeBack()) << sim.errorString().toStdString();

    EXPECT_TRUE(sim.isOpen());
    EXPECT_FALSE(sim.isHungUp());
    EXPECT_EQ(lineChanges, 2);
    // The old slave is still held by the port hung up under the tool, so its number is taken.
    EXPECT_NE(sim.slavePath(), before);
    EXPECT_TRUE(linkLeadsToTheSlave());

    port.close();
    ASSERT_TRUE(open());
    // Still in setting mode, with the heartbeat set before: no new search needed.
    EXPECT_EQ(exchangeFrame(kReadHeartbeat), kSetHeartbeat30);
    EXPECT_EQ(sim.device().receivedFrames().last(), kReadHeartbeat);
}

TEST_F(BehindALink, WhatTheDeviceSendsWhileHungUpIsLost)
{
    QList<QByteArray> lost;
    QObject::connect(&sim, &PtySimulator::lost, [&](const QByteArray& piece) { lost << piece; });
    sim.hangUp();
    sim.device().deliverUnsolicited("+CMT: 1");
    EXPECT_EQ(lost, QList<QByteArray>{"+CMT: 1"});
    ASSERT_TRUE(sim.comeBack());

    port.close();
    ASSERT_TRUE(open());
    EXPECT_EQ(exchange(kDtuBurst, kSearchAnswer.size()), kSearchAnswer);
    EXPECT_EQ(written.join(), kSearchAnswer);
}

TEST_F(BehindALink, TheLineMayGoInTheMiddleOfAFrame)
{
    QList<QByteArray> lost;
    QObject::connect(&sim, &PtySimulator::lost, [&](const QByteArray& piece) { lost << piece; });
    QObject::connect(&sim.device(), &DeviceSimulator::frameReceived, &sim, &PtySimulator::hangUp);
    port.write(kDtuBurst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.isHungUp(); }, 5000));
    port.close();
    EXPECT_EQ(lost, QList<QByteArray>{kSearchAnswer});
    EXPECT_TRUE(written.isEmpty());

    ASSERT_TRUE(sim.comeBack());
    QObject::disconnect(&sim.device(), &DeviceSimulator::frameReceived, &sim, nullptr);
    ASSERT_TRUE(open());
    EXPECT_EQ(exchangeFrame(hx("7B 95 00 00 7C")), hx("7B 92 00 00 7C"));
}

TEST_F(BehindALink, HangUpForComesBackByItself)
{
    sim.hangUpFor(300);
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_TRUE(sim.isComeBackScheduled());
    EXPECT_TRUE(linkIsGone());
    port.close(); // the tool gives up its hung-up port, then waits for the device

    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.isOpen(); }, 10000));
    EXPECT_EQ(lineChanges, 2);
    EXPECT_TRUE(linkLeadsToTheSlave());
    port.close();
    ASSERT_TRUE(open());
    EXPECT_EQ(exchangeFrame(kDtuBurst), kSearchAnswer);
}

TEST_F(BehindALink, APlainHangUpCallsOffAScheduledReturn)
{
    sim.hangUpFor(100);
    sim.hangUp();
    EXPECT_FALSE(sim.isComeBackScheduled());
    EXPECT_EQ(lineChanges, 1);
}

TEST_F(BehindALink, AnOldLinkIsReplacedAndAnotherPathTakesOver)
{
    const QString stale = dir.filePath(QStringLiteral("stale"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/does-not-exist"), stale));
    ASSERT_TRUE(sim.setStablePath(stale)) << sim.errorString().toStdString();
    EXPECT_EQ(QFileInfo(stale).symLinkTarget(), sim.slavePath());
    EXPECT_TRUE(linkIsGone()) << "the link given up on stays";
}

TEST(PtySimulatorLink, AFileOfTheUsersIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dtu"));
    writeFileBytes(file, "mine");
    PtySimulator sim;
    ASSERT_TRUE(sim.isOpen());
    EXPECT_FALSE(sim.setStablePath(file));
    EXPECT_FALSE(sim.errorString().isEmpty());
    EXPECT_TRUE(sim.stablePath().isEmpty());
    EXPECT_EQ(readFileBytes(file), "mine");

    // Nor a directory.
    EXPECT_FALSE(sim.setStablePath(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(PtySimulatorLink, TheLinkGoesWithTheSimulatorUnlessSomebodyElseTookItOver)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("dtu"));
    {
        PtySimulator sim;
        ASSERT_TRUE(sim.setStablePath(link));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    {
        PtySimulator sim;
        ASSERT_TRUE(sim.setStablePath(link));
        // Another simulator started on the same path since.
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    }
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
}

TEST(PtySimulatorLink, ALinkSetWhileHungUpAppearsWhenTheLineComesBack)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("dtu"));
    PtySimulator sim;
    sim.hangUp();
    ASSERT_TRUE(sim.setStablePath(link));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(sim.comeBack());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.slavePath());
}

} // namespace
