// A port lost under the tool: told in both languages, its mark cleared, the waiting operation
// ended, and the port opened again by itself once the device is back.
#include "serial/PortRecovery.h"

#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"

#include <gtest/gtest.h>

namespace {

// The fixture starts with COM2 open on the fake library at 9600, even parity, 7 data bits and 2
// stop bits, and the state and Link panel already say so. The recovery is declared last, so it is
// built once the state, library and feedback exist.
struct Recovery : ::testing::Test
{
    Recovery()
    {
        state.PortNumber = 2;
        state.BaudCode = sio::kB9600;
        state.ParityCode = sio::kParityEven;
        state.DataBitsCode = sio::kBits7;
        state.StopBitsCode = sio::kStop2;
        lib.devices = {{2, QStringLiteral("/dev/serial/by-id/usb-dtu")}};
        EXPECT_EQ(lib.sio_open(2), sio::kOk);
        state.PortOpened = true;
        // Slot 1 is the mark these tests expect for COM2.
        state.OpenedPortTable[1] = true;
        feedback.panels[size_t(StatusPanel::Link)] = "COM2,9600,EVEN,7,2";
    }
    QString panel(StatusPanel p) const { return feedback.panels[size_t(p)]; }

    ProgramState state;
    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    int operationsEnded = 0;
    // The callback counts each time the recovery ends the waiting operation.
    PortRecovery recovery{state, lib, feedback, [this] {
                              ++operationsEnded;
                          }};
};

TEST_F(Recovery, ALostPortIsToldAndItsOperationEnds)
{
    // Runs the same loss once per language, so the end-callback count reaches 2. Before each pass
    // the log is cleared, the device is marked present, and COM2 is reopened if the previous pass
    // left it closed.
    for (const auto& [language, text] :
         {std::pair{"EN", "COM2 closed: the device is gone (/dev/serial/by-id/usb-dtu)"},
          std::pair{"CN", "COM2已关闭：设备已断开（/dev/serial/by-id/usb-dtu）"}}) {
        state.Language = language;
        feedback.log.clear();
        lib.away.clear();
        if (!lib.port(2).open) {
            ASSERT_EQ(lib.sio_open(2), sio::kOk);
        }
        state.PortOpened = true;
        state.OpenedPortTable[1] = true;
        // The hang-up reaches the recovery through the fake library. The message must appear in
        // both panels and the log, while no message box is asked.
        lib.hangUp(2);
        EXPECT_FALSE(state.PortOpened);
        EXPECT_FALSE(state.OpenedPortTable[1]);
        EXPECT_EQ(panel(StatusPanel::Link), QString::fromUtf8(text));
        EXPECT_EQ(panel(StatusPanel::Operation), QString::fromUtf8(text));
        EXPECT_EQ(feedback.log, QStringList{QString::fromUtf8(text)});
        EXPECT_TRUE(recovery.waitingForDevice());
        EXPECT_TRUE(feedback.boxes.asked.empty());
    }
    EXPECT_EQ(operationsEnded, 2);
}

TEST_F(Recovery, ThePortOpensAgainWithItsLineSettingsOnceTheDeviceIsBack)
{
    state.Language = "EN";
    lib.hangUp(2);
    // While the device is still away, two retries leave the port closed and keep the wait going.
    recovery.retry();
    recovery.retry();
    EXPECT_FALSE(state.PortOpened);
    EXPECT_TRUE(recovery.waitingForDevice());

    lib.away.clear(); // plugged in again
    recovery.retry();
    EXPECT_FALSE(recovery.waitingForDevice());
    EXPECT_TRUE(state.PortOpened);
    EXPECT_TRUE(state.OpenedPortTable[1]);
    EXPECT_TRUE(lib.port(2).open);
    EXPECT_EQ(lib.port(2).baud, sio::kB9600);
    // Parity, data bits and stop bits are expected OR-ed into a single mode value.
    EXPECT_EQ(lib.port(2).mode, sio::kParityEven | sio::kBits7 | sio::kStop2);
    EXPECT_EQ(panel(StatusPanel::Link), "COM2,9600,EVEN,7,2");
    const QString back = "COM2 opened again: the device is back (/dev/serial/by-id/usb-dtu)";
    EXPECT_EQ(panel(StatusPanel::Operation), back);
    EXPECT_EQ(feedback.log.last(), back);
    EXPECT_TRUE(feedback.boxes.asked.empty());
    // Passing false gives the Chinese text, and the path is inserted as given.
    EXPECT_EQ(PortRecovery::backText(false, 2, "/dev/x"),
              QStringLiteral("COM2已重新打开：设备已恢复连接（/dev/x）"));
}

// Once the state names another opened port, a retry ends the wait without reopening COM2.
TEST_F(Recovery, APortTheUserOpenedMeanwhileEndsTheWait)
{
    lib.hangUp(2);
    state.PortNumber = 3; // the port dialog opened COM3
    state.PortOpened = true;
    lib.away.clear();
    recovery.retry();
    EXPECT_FALSE(recovery.waitingForDevice());
    EXPECT_FALSE(lib.port(2).open);
}

// The lost COM2 is not the current port 5, so only its mark is cleared: nothing is told,
// PortOpened stays set and no operation is ended.
TEST_F(Recovery, APortLeftBehindOnlyLosesItsMark)
{
    state.PortNumber = 5;
    lib.hangUp(2);
    EXPECT_FALSE(state.OpenedPortTable[1]);
    EXPECT_TRUE(state.PortOpened);
    EXPECT_FALSE(recovery.waitingForDevice());
    EXPECT_TRUE(feedback.log.isEmpty());
    EXPECT_EQ(operationsEnded, 0);
}

} // namespace
