/*
 * Checks SwitchMode: which frame it writes for a mode number, which status text it shows for each
 * language, and which link it uses. Each test passes the fixture's shared state, feedback, serial
 * session and reply watch, and reads back the fake library's port buffer and the feedback panels.
 * In network mode it still goes to the serial session, so with no COM port open the user gets the
 * "not opened" box.
 */
#include "protocol/ModeSwitch.h"

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"
#include "protocol/ReplyWatch.h"
#include "serial/SerialPortSession.h"

#include <gtest/gtest.h>

namespace {

struct Switch : ::testing::Test
{
    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession serial{state, lib, feedback};
    FakeClock clock;
    ReplyWatch watch{state, feedback, clock};
};

TEST_F(Switch, SendsTheFrameOfTheChosenMode)
{
    ASSERT_EQ(lib.sio_open(1), sio::kOk);
    SwitchMode(state, feedback, serial, watch, 0);
    SwitchMode(state, feedback, serial, watch, 1);
    // Mode 7 writes the same frame as mode 1: only 0 gives the payload byte 00, and the other
    // values shown give 01, so all three frames together are 18 bytes.
    SwitchMode(state, feedback, serial, watch, 7);
    EXPECT_EQ(lib.port(1).written, QByteArray("\x7B\x99\x00\x01\x00\x7C"
                                              "\x7B\x99\x00\x01\x01\x7C"
                                              "\x7B\x99\x00\x01\x01\x7C",
                                              18));
    EXPECT_EQ(state.CurrentOperation, "Set");
}

TEST_F(Switch, StatusIsChineseOnlyForCn)
{
    for (const auto& [language, expected] :
         {std::pair{"EN", QStringLiteral("Changing mode......")},
          std::pair{"CN", QStringLiteral("正在转换模式......")},
          std::pair{"XX", QStringLiteral("Changing mode......")}}) {
        // Only "CN" picks the Chinese text; the unknown code "XX" falls back to English, like
        // "EN".
        state.Language = language;
        SwitchMode(state, feedback, serial, watch, 0);
        EXPECT_EQ(feedback.panels[size_t(StatusPanel::Operation)], expected) << language;
    }
}

TEST_F(Switch, GoesToTheSerialPortEvenInNetworkMode)
{
    // Language stays at the ProgramState default here, under which the panel is expected to show
    // the Chinese status text even though the send is refused.
    state.Link = LinkKind::Network;
    SwitchMode(state, feedback, serial, watch, 1);
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"The COM Port NOT opened!"});
    EXPECT_EQ(feedback.panels[size_t(StatusPanel::Operation)],
              QStringLiteral("正在转换模式......"));
}

} // namespace
