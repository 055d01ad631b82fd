#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"

#include "app/GlobleVar.h"
#include "serial/commfunction.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

struct CommFunFixture : ::testing::Test
{
    FakeSerialLibrary lib;
    ScriptedPrompter prompter;
    TCommFun fun{lib, prompter};
};

struct CodeCase
{
    int code;
    bool result;
    std::optional<Kind> box;
    QString message;
};

struct OpenCodes : CommFunFixture, ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(OpenCodes, ReportTheLibraryCode)
{
    lib.nextOpen = GetParam().code;
    EXPECT_EQ(fun.SerialOpen(1), GetParam().result);
    if (GetParam().box) {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].kind, *GetParam().box);
        EXPECT_EQ(prompter.asked[0].text, GetParam().message);
    } else {
        EXPECT_TRUE(prompter.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OpenCodes,
    ::testing::Values(
        CodeCase{0, true, std::nullopt, {}},
        CodeCase{-1, false, Kind::Warning, "Open the COM port fail,hardware error!"},
        CodeCase{-5, false, Kind::Warning,
                 "Open the COM port fail or the COM port be used or not exist!"},
        CodeCase{-8, false, Kind::Warning, "Call Win32 function Fail!"},
        CodeCase{-2, false, std::nullopt, {}}));

struct WriteCodes : CommFunFixture, ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(WriteCodes, ReportTheLibraryCode)
{
    lib.nextWrite = GetParam().code;
    EXPECT_EQ(fun.SerialWrite(1, "abc", 3), GetParam().result);
    if (GetParam().box) {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].kind, *GetParam().box);
        EXPECT_EQ(prompter.asked[0].text, GetParam().message);
    } else {
        EXPECT_TRUE(prompter.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WriteCodes,
    ::testing::Values(CodeCase{0, true, std::nullopt, {}}, CodeCase{3, true, std::nullopt, {}},
                      CodeCase{-1, false, Kind::Warning, "The COM Port NOT opened!"},
                      CodeCase{-7, false, Kind::Error, "The Parameters error!"},
                      CodeCase{-11, false, Kind::Warning, "The Parameters error!"},
                      CodeCase{-12, false, std::nullopt, {}},
                      CodeCase{-3, false, std::nullopt, {}}));

struct CloseCodes : CommFunFixture, ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(CloseCodes, ReportTheLibraryCode)
{
    lib.nextClose = GetParam().code;
    EXPECT_EQ(fun.SerialClose(1), GetParam().result);
    if (GetParam().box) {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].kind, *GetParam().box);
        EXPECT_EQ(prompter.asked[0].text, GetParam().message);
    } else {
        EXPECT_TRUE(prompter.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CloseCodes,
    ::testing::Values(
        CodeCase{0, true, std::nullopt, {}},
        CodeCase{-1, false, Kind::Warning, "Close the COM port Fail or The COM Port Not exist!"},
        CodeCase{-8, false, Kind::Warning, "Call Win32 function Fail!"},
        CodeCase{-4, false, std::nullopt, {}}));

struct ConfigureCodes : CommFunFixture, ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(ConfigureCodes, ReportTheLibraryCode)
{
    lib.nextIoctl = GetParam().code;
    fun.SerialConfigure(1, 0x10, 0x18, 0x04, 0x02);
    if (GetParam().box) {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, GetParam().message);
    } else {
        EXPECT_TRUE(prompter.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ConfigureCodes,
                         ::testing::Values(CodeCase{0, true, std::nullopt, {}},
                                           CodeCase{-1, false, Kind::Warning,
                                                    "The COM Port not be opened!"},
                                           CodeCase{-8, false, Kind::Warning,
                                                    "Call Win32 function Fail!"},
                                           CodeCase{-7, false, std::nullopt, {}}));

TEST_F(CommFunFixture, ConfigurePassesSpeedAndTheOredLineMode)
{
    ASSERT_TRUE(fun.SerialOpen(3));
    fun.SerialConfigure(3, 0x0D, 0x18, 0x04, 0x02);
    EXPECT_EQ(lib.port(3).baud, 0x0D);
    EXPECT_EQ(lib.port(3).mode, 0x1E);
}

TEST_F(CommFunFixture, WritingZeroBytesSucceeds)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    EXPECT_TRUE(fun.SerialWrite(1, QByteArray(), 0));
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(CommFunFixture, PollWithNothingWaitingMakesOneCallAndReturnsEmpty)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    const QByteArray got = fun.SerialPoll(1);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(lib.iqueueCalls, 1);
    EXPECT_EQ(lib.readCalls, 0);
}

TEST_F(CommFunFixture, PollKeepsZeroBytes)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    lib.receive(1, QByteArray("\x7B\x00\x7C", 3));
    EXPECT_EQ(fun.SerialPoll(1), QByteArray("\x7B\x00\x7C", 3));
}

TEST_F(CommFunFixture, PollOnAClosedPortReturnsEmptySilently)
{
    EXPECT_TRUE(fun.SerialPoll(1).isEmpty());
    EXPECT_TRUE(prompter.asked.empty());
}

// The library hands the waiting bytes over in pieces and more arrive between the calls: every
// byte must come out once, in order (repeated reads into the start of the block lost them).
TEST_F(CommFunFixture, PollKeepsEveryByteAcrossRepeatedReads)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    lib.readChunk = 2;
    lib.receive(1, "ABCDE");
    lib.arrivingDuringRead[1] = "FG";
    const QByteArray first = fun.SerialPoll(1);
    const QByteArray second = fun.SerialPoll(1);
    EXPECT_EQ(first + second, QByteArray("ABCDEFG"));
    EXPECT_EQ(first, QByteArray("ABCDE"));
}

TEST_F(CommFunFixture, PollTakesAtMostOneBlockAndLeavesTheRestQueued)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    QByteArray big(3000, 'x');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    lib.receive(1, big);
    QByteArray all;
    for (int i = 0; i < 4; ++i)
        all += fun.SerialPoll(1);
    EXPECT_EQ(all, big);
    EXPECT_EQ(fun.SerialPoll(1).size(), 0);
}

TEST(SendSerialFrame, WritesTheFrameToTheStatePort)
{
    FakeSerialLibrary lib;
    ScriptedPrompter prompter;
    TCommFun fun(lib, prompter);
    ProgramState state;
    state.CommFun = &fun;
    state.PortNumber = 4;
    EXPECT_FALSE(SendSerialFrame(state, "\x7B\x9A"));
    EXPECT_EQ(prompter.texts(), QStringList{"The COM Port NOT opened!"});
    ASSERT_TRUE(fun.SerialOpen(4));
    EXPECT_TRUE(SendSerialFrame(state, QByteArray("\x7B\x9A\x00\x00\x7C", 5)));
    EXPECT_EQ(lib.port(4).written, QByteArray("\x7B\x9A\x00\x00\x7C", 5));
}

} // namespace
