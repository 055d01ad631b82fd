/*
 * Checks the TCommFun wrapper against a fake serial library and a prompter that records its boxes.
 * Each library result code of open, configure, write and close is mapped to what the wrapper
 * returns and which box, if any, it shows. Configure passes the speed and the line-mode values
 * ORed together. Polling drains queued bytes in order, keeping zero bytes, asks the queue once
 * when nothing waits, and spreads a large queue over several polls.
 */
#include "CaseName.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "core/GlobleVar.h"
#include "serial/commfunction.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

struct CommFunFixture : ::testing::Test
{
    FakeSerialLibrary lib;
    ScriptedPrompter prompter;
    // fun is built from lib and prompter, so it is declared after them; members are constructed in
    // declaration order.
    TCommFun fun{lib, prompter};
};

enum class Call
{
    Open,
    Configure,
    Write,
    Close
};

// One library result code of one wrapper: what the wrapper returns and which box it shows.
struct CodeCase
{
    const char* what;
    Call call;
    int code;
    bool result;
    std::optional<Kind> box;
    QString message;
};

struct LibraryCodes : CommFunFixture, ::testing::WithParamInterface<CodeCase>
{};

TEST_P(LibraryCodes, AreReportedAsTheToolExpects)
{
    const CodeCase& c = GetParam();
    // Configure returns nothing, so its cases keep this starting true, and each configure case
    // expects true.
    bool result = true;
    switch (c.call) {
    case Call::Open:
        lib.nextOpen = c.code;
        result = fun.SerialOpen(1);
        break;
    case Call::Configure:
        lib.nextIoctl = c.code;
        fun.SerialConfigure(1, 0x10, 0x18, 0x04, 0x02);
        break;
    case Call::Write:
        lib.nextWrite = c.code;
        result = fun.SerialWrite(1, "abc", 3);
        break;
    case Call::Close:
        lib.nextClose = c.code;
        result = fun.SerialClose(1);
        break;
    }
    EXPECT_EQ(result, c.result);
    // A case with a box expects exactly one prompt with that kind and text. A case without one
    // expects no prompt at all, even when the call fails, as with open -2 or write -3.
    if (c.box) {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].kind, *c.box);
        EXPECT_EQ(prompter.asked[0].text, c.message);
    } else {
        EXPECT_TRUE(prompter.asked.empty());
    }
}

// The same text is shown for -8 from open, configure and close.
const QString kWin32 = "Call Win32 function Fail!";

INSTANTIATE_TEST_SUITE_P(
    Codes, LibraryCodes,
    ::testing::Values(
        CodeCase{"open ok", Call::Open, 0, true, std::nullopt, {}},
        CodeCase{"open hardware", Call::Open, -1, false, Kind::Warning,
                 "Open the COM port fail,hardware error!"},
        CodeCase{"open busy", Call::Open, -5, false, Kind::Warning,
                 "Open the COM port fail or the COM port be used or not exist!"},
        CodeCase{"open win32", Call::Open, -8, false, Kind::Warning, kWin32},
        CodeCase{"open other", Call::Open, -2, false, std::nullopt, {}},
        CodeCase{"configure ok", Call::Configure, 0, true, std::nullopt, {}},
        CodeCase{"configure not open", Call::Configure, -1, true, Kind::Warning,
                 "The COM Port not be opened!"},
        CodeCase{"configure win32", Call::Configure, -8, true, Kind::Warning, kWin32},
        CodeCase{"configure other", Call::Configure, -7, true, std::nullopt, {}},
        CodeCase{"write none", Call::Write, 0, true, std::nullopt, {}},
        CodeCase{"write three", Call::Write, 3, true, std::nullopt, {}},
        CodeCase{"write not open", Call::Write, -1, false, Kind::Warning,
                 "The COM Port NOT opened!"},
        CodeCase{"write -7", Call::Write, -7, false, Kind::Error, "The Parameters error!"},
        CodeCase{"write -11", Call::Write, -11, false, Kind::Warning, "The Parameters error!"},
        CodeCase{"write -12", Call::Write, -12, false, std::nullopt, {}},
        CodeCase{"write other", Call::Write, -3, false, std::nullopt, {}},
        CodeCase{"close ok", Call::Close, 0, true, std::nullopt, {}},
        CodeCase{"close not open", Call::Close, -1, false, Kind::Warning,
                 "Close the COM port Fail or The COM Port Not exist!"},
        CodeCase{"close win32", Call::Close, -8, false, Kind::Warning, kWin32},
        CodeCase{"close other", Call::Close, -4, false, std::nullopt, {}}),
    CaseName());

TEST_F(CommFunFixture, ConfigurePassesSpeedAndTheOredLineMode)
{
    ASSERT_TRUE(fun.SerialOpen(3));
    fun.SerialConfigure(3, 0x0D, 0x18, 0x04, 0x02);
    EXPECT_EQ(lib.port(3).baud, 0x0D);
    // The three line-mode values are ORed: 0x18 | 0x04 | 0x02 = 0x1E.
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
    // The queue is asked once; with nothing waiting, no read is made.
    EXPECT_EQ(lib.iqueueCalls, 1);
    EXPECT_EQ(lib.readCalls, 0);
}

TEST_F(CommFunFixture, PollKeepsZeroBytes)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    // The length is given explicitly because the char pointer constructor alone would stop at the
    // zero byte.
    lib.receive(1, QByteArray("\x7B\x00\x7C", 3));
    EXPECT_EQ(fun.SerialPoll(1), QByteArray("\x7B\x00\x7C", 3));
}

TEST_F(CommFunFixture, PollOnAClosedPortReturnsEmptySilently)
{
    // The port was never opened here.
    EXPECT_TRUE(fun.SerialPoll(1).isEmpty());
    EXPECT_TRUE(prompter.asked.empty());
}

// The library hands the waiting bytes over in pieces and more arrive between the calls: every
// byte must come out once, in order (repeated reads into the start of the block lost them).
TEST_F(CommFunFixture, PollKeepsEveryByteAcrossRepeatedReads)
{
    ASSERT_TRUE(fun.SerialOpen(1));
    // The library hands out two bytes per read, and "FG" arrives while a read is running.
    lib.readChunk = 2;
    lib.receive(1, "ABCDE");
    lib.arrivingDuringRead[1] = "FG";
    const QByteArray first = fun.SerialPoll(1);
    const QByteArray second = fun.SerialPoll(1);
    EXPECT_EQ(first + second, QByteArray("ABCDEFG"));
    // The first poll returns exactly the five bytes queued when it began, read as 2, 2 and 1. "FG"
    // comes out in the second poll.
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
    // Four polls have emptied the queue, so a fifth returns nothing.
    EXPECT_EQ(fun.SerialPoll(1).size(), 0);
}

} // namespace
