#include "PtySimulator.h"

#include "SimBytes.h"

#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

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

    bool open()
    {
        port.setPortName(sim.slavePath());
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

} // namespace
