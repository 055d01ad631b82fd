// The frame monitor's line in words, on a table of frames of both roads, in both languages: the
// command or reply by name, the records by the names of their fields with their values as the
// decoder reads them, the relay's envelope with the DTU frame inside, and the marks of a cut
// record, a cut frame and a bad sum.
#include "protocol/FrameDescriber.h"

#include "CaseName.h"
#include "core/Conversions.h"

#include <gtest/gtest.h>

namespace {

using D = FrameDirection;
using R = FrameRoad;

// A tag-length-value record: the tag, one length byte, then the value. The length is a single
// char, so values built here stay under 256 bytes.
QByteArray rec(quint8 tag, const QByteArray& value)
{
    return QByteArray(1, char(tag)) + char(value.size()) + value;
}

// Each int becomes one byte, so only values from 0 to 255 are meant.
QByteArray raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out.append(char(b));
    return out;
}

// 7B code LH LL payload 7C
QByteArray serialFrame(quint8 code, const QByteArray& payload)
{
    // The length goes big-endian over two bytes; a 19-byte payload gives 00 13.
    return raw({0x7B, code, int(payload.size() >> 8), int(payload.size() & 0xFF)}) + payload +
           raw({0x7C});
}

QByteArray withSum(const QByteArray& bytes)
{
    // Appends the one-byte sum of all the bytes before it, the way network frames and envelopes
    // end.
    return bytes + char(Conversions::SumChecksum(bytes));
}

// A8 81, the DTU's ID and zone, the code, the zone flag.
QByteArray networkHead(quint8 code, const QByteArray& zone = "0000")
{
    // With the default zone the head is 2 + 11 + 4 + 1 + 1 = 19 bytes. For networkHead(0xA0) the
    // sum is 168 + 129 + 540 + 192 + 160 + 1 = 1190, and 1190 mod 256 = 0xA6, the value the
    // bad-sum case expects.
    return raw({0xA8, 0x81}) + "13800000000" + zone + char(code) + char(0x01);
}

QByteArray envelope()
{
    // A8 83, an 11-character sender, four bytes, an 11-character receiver, then the sum: 29 bytes,
    // so index 28 is the sum. The sum is 168 + 131 + 528 + 1 + 540 = 1368, and 1368 mod 256 =
    // 0x58.
    return withSum(raw({0xA8, 0x83}) + "00000000000" + raw({0, 0, 0, 1}) + "13800000000");
}

QByteArray heartbeat()
{
    // Nineteen bytes with no sum. Its sum would be 168 + 128 + 528 + 192 + 2 = 1018, and 1018 mod
    // 256 = 0xFA; the wrong-sum case uses a value one above that.
    return raw({0xA8, 0x80}) + "00000000000" + "0000" + raw({0x02, 0x00});
}

QByteArray cutReadReply()
{
    // As a noisy line delivers it: four bytes lost before the end byte, the length kept.
    QByteArray frame = serialFrame(0x91, rec(0x0E, "0571") + rec(0x04, "13800000000"));
    // The payload is 6 + 13 = 19 bytes and the frame 24. Removing four bytes from index 19 keeps
    // the end byte and leaves 15 payload bytes, so the GPRS ID record holds 7 of its 11 bytes.
    frame.remove(frame.size() - 5, 4);
    return frame;
}

// One row of the table: the frame, its expected line in each language, whether it must be flagged,
// and the device kind passed to the describer.
struct Case
{
    const char* what;
    D direction;
    R road;
    QByteArray bytes;
    const char* en;
    const char* cn;
    bool flawed = false;
    int deviceKind = 0;
};

// Both language tests run every case, and the prefix test cuts each one at every length, so a case
// added here is tried all three ways. The noise case counts the two bytes before 7B. The chunk
// case joins two frames with " | ". The UCS-2 message reads "0041" as "A" because its type record
// 0x60 comes first in the same frame.
const Case kCases[] = {
    {"a read request", D::Send, R::Serial, serialFrame(0x94, {}), "read parameters (0x94)",
     "读取参数 (0x94)"},
    {"a read reply with records", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x04, "13800000000") + rec(0x22, raw({0x01})) +
                           rec(0x30, raw({0x00, 0x00, 0x25, 0x80})) + rec(0x0E, "0571")),
     "read reply (0x91): 4 records: GPRS ID = \"13800000000\"; Network Protocol = TCP (1); "
     "Baud Rate = 9600; Zone = \"0571\"",
     "读参数应答 (0x91): 4条记录: GPRS ID = \"13800000000\"; 网络协议 = TCP (1); 波特率 = 9600; "
     "区号 = \"0571\""},
    {"a set frame", D::Send, R::Serial,
     serialFrame(0x91,
                 rec(0x06, raw({0x00, 0x1E})) + rec(0x0C, raw({0x02})) + rec(0x11, "138,,140")),
     "set parameters (0x91): 3 records: Dis_Recon Interval(S) = 30; Debug Information = Detail "
     "(2); SMS Control Number1 = \"138\", SMS Control Number2 = \"\", SMS Control Number3 = "
     "\"140\"",
     "设置参数 (0x91): 3条记录: 重连间隔(S) = 30; 调试输出信息 = Detail (2); 短信控制号码1 = "
     "\"138\", 短信控制号码2 = \"\", 短信控制号码3 = \"140\""},
    {"a cut record", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x0E, "0571") + raw({0x04, 0x0B}) + "1380"),
     "read reply (0x91): 2 records: Zone = \"0571\"; GPRS ID = \"1380\" [cut record: 4 of 11 "
     "bytes]",
     "读参数应答 (0x91): 2条记录: 区号 = \"0571\"; GPRS ID = \"1380\" "
     "[记录不完整：11字节中只有4字节]",
     true},
    {"bytes lost before the end byte", D::Receive, R::Serial, cutReadReply(),
     "read reply (0x91): 2 records: Zone = \"0571\"; GPRS ID = \"1380000\" [cut record: 7 of 11 "
     "bytes] [cut frame: length 19, 15 bytes present]",
     "读参数应答 (0x91): 2条记录: 区号 = \"0571\"; GPRS ID = \"1380000\" "
     "[记录不完整：11字节中只有7字节] [帧不完整：长度19，实有15字节]",
     true},
    {"a record header cut", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x0E, "0571") + raw({0x04})),
     "read reply (0x91): 1 record: Zone = \"0571\"; [cut record: tag 0x04 without its length]",
     "读参数应答 (0x91): 1条记录: 区号 = \"0571\"; [记录不完整：标签0x04缺少长度]", true},
    {"an unknown reply code", D::Receive, R::Serial, serialFrame(0x55, {}), "unknown reply (0x55)",
     "未知应答 (0x55)"},
    {"an unknown command code", D::Send, R::Serial, serialFrame(0x42, {}), "unknown command (0x42)",
     "未知命令 (0x42)"},
    {"an unknown tag", D::Receive, R::Serial, serialFrame(0x91, rec(0x71, raw({0x01, 0x02}))),
     "read reply (0x91): 1 record: tag 0x71 = 01 02",
     "读参数应答 (0x91): 1条记录: 标签0x71 = 01 02"},
    {"a relay envelope with a DTU frame inside", D::Send, R::Tcp,
     envelope() + withSum(networkHead(0x80)),
     "envelope from 00000000000 to 13800000000: read parameters (0x80), DTU 13800000000, zone "
     "0000",
     "转发封装，00000000000发往13800000000: 读取参数 (0x80)，DTU 13800000000，区号 0000"},
    {"an envelope with a bad sum", D::Send, R::Tcp,
     [] {
         // The sum at index 28 is raised by one, so the describer reports 0x59 against the 0x58 it
         // works out. The text after the envelope is still described.
         QByteArray e = envelope();
         e[28] = char(quint8(e[28]) + 1);
         return e + "CheckOnLine?";
     }(),
     "envelope from 00000000000 to 13800000000 [bad sum: 0x59, should be 0x58]: online check "
     "(CheckOnLine?)",
     "转发封装，00000000000发往13800000000 [校验和错误：0x59，应为0x58]: 在线检测 (CheckOnLine?)",
     true},
    {"a heartbeat with a wrong sum", D::Send, R::Udp, heartbeat() + char(0xFB),
     "heartbeat, ID 00000000000, zone 0000 [bad sum: 0xFB, should be 0xFA]",
     "心跳，ID 00000000000，区号 0000 [校验和错误：0xFB，应为0xFA]", true},
    {"a heartbeat", D::Send, R::Tcp, withSum(heartbeat()), "heartbeat, ID 00000000000, zone 0000",
     "心跳，ID 00000000000，区号 0000"},
    {"a heartbeat without its sum", D::Send, R::Tcp, heartbeat(),
     "heartbeat, ID 00000000000, zone 0000 [no sum byte]",
     "心跳，ID 00000000000，区号 0000 [缺少校验和]", true},
    {"the search burst", D::Send, R::Serial, QByteArray(10, char(0xAA)),
     "search for a DTU (AA ×10)", "搜索DTU (AA ×10)"},
    {"the search answer", D::Receive, R::Serial, serialFrame(0x90, "HW(V1.0),SW(V2.3)"),
     "search answer (0x90): \"HW(V1.0),SW(V2.3)\"", "搜索应答 (0x90): \"HW(V1.0),SW(V2.3)\""},
    {"noise before the frame", D::Receive, R::Serial, raw({0x00, 0xFF, 0x7B, 0x92, 0, 0, 0x7C}),
     "set accepted (0x92) [2 bytes before the frame]", "设置成功 (0x92) [帧前有2字节]"},
    {"the mode switched", D::Receive, R::Serial, raw({0x7B, 0x99, 0x00, 0x01, 0x7C}),
     "mode switched (0x99): work mode", "模式已切换 (0x99): 工作模式"},
    {"a restart without its end byte", D::Send, R::Serial, raw({0x7B, 0x9A, 0x00, 0x00}),
     "restart (0x9A) [no end byte 7C]", "重启 (0x9A) [缺少结束符7C]", true},
    {"a network read reply", D::Receive, R::Tcp,
     withSum(networkHead(0x81, "0571") + raw({0x00, 0x06}) + rec(0x0E, "0571")),
     "read reply (0x81), DTU 13800000000, zone 0571: 1 record: Zone = \"0571\"",
     "读参数应答 (0x81)，DTU 13800000000，区号 0571: 1条记录: 区号 = \"0571\""},
    {"a network reply with a bad sum", D::Receive, R::Tcp, networkHead(0xA0) + char(0x00),
     "set accepted (0xA0), DTU 13800000000, zone 0000 [bad sum: 0x00, should be 0xA6]",
     "设置成功 (0xA0)，DTU 13800000000，区号 0000 [校验和错误：0x00，应为0xA6]", true},
    {"the IO inputs read", D::Receive, R::Udp, withSum(networkHead(0x07) + raw({0x01, 0x00})),
     "IO inputs read (0x07), DTU 13800000000, zone 0000: pin 6 = high, pin 10 = low",
     "IO输入读取应答 (0x07)，DTU 13800000000，区号 0000：6脚 = 高，10脚 = 低"},
    {"the IO outputs set", D::Send, R::Tcp, withSum(networkHead(0x04) + raw({0x01, 0x00})),
     "set IO outputs (0x04), DTU 13800000000, zone 0000: pin 5 = high, pin 8 = low",
     "设置IO输出 (0x04)，DTU 13800000000，区号 0000：5脚 = 高，8脚 = 低"},
    {"a group read by the network", D::Send, R::Tcp, withSum(networkHead(0x80)) + raw({0x83, 0x50}),
     "read parameters (0x80), DTU 13800000000, zone 0000: 2 tags: Output, Number 1",
     "读取参数 (0x80)，DTU 13800000000，区号 0000: 2个标签：是否输出, 备用号码1"},
    {"a network set without its sum", D::Send, R::Tcp, networkHead(0x9A),
     "restart (0x9A), DTU 13800000000, zone 0000 [no sum byte]",
     "重启 (0x9A)，DTU 13800000000，区号 0000 [缺少校验和]", true},
    {"an online check answer", D::Receive, R::Tcp,
     withSum(raw({0xA8, 0x80}) + "13800000000" + "FFFF" + raw({0x05, 0x01})),
     "online check answer: DTU 13800000000 online", "在线检测应答: DTU 13800000000 在线"},
    {"a heartbeat answer and a reply in one chunk", D::Receive, R::Tcp,
     withSum(raw({0xA8, 0x80}) + "00000000000" + "0000" + raw({0x03, 0x00})) +
         withSum(networkHead(0xA1)),
     "heartbeat answer, ID 00000000000, zone 0000 | set refused (0xA1), DTU 13800000000, zone 0000",
     "心跳应答，ID 00000000000，区号 0000 | 设置失败 (0xA1)，DTU 13800000000，区号 0000"},
    {"the online check alone", D::Send, R::Udp, "CheckOnLine?", "online check (CheckOnLine?)",
     "在线检测 (CheckOnLine?)"},
    {"an SMS message", D::Send, R::Serial,
     raw({0x7B, 0x8B}) + "13800000000" + raw({0x00, 0x05}) + "hello" + raw({0x7D}),
     "SMS message to 13800000000: \"hello\"", "短信发往 13800000000: \"hello\""},
    {"an SMS report", D::Receive, R::Serial,
     raw({0x7B, 0x8B}) + "13800000000" + raw({0x00, 0x05, 0x02, 0x7D}),
     "SMS report 13800000000: failed (0x02)", "短信发送结果 13800000000: 发送失败 (0x02)"},
    {"text from the modem", D::Receive, R::Serial, QByteArray("ring\r\n"),
     "text or data: \"ring\\x0D\\x0A\"", "文本或数据: \"ring\\x0D\\x0A\""},
    {"an SMS modem's records", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x01, raw({0x01})) + rec(0x04, raw({0x00, 0x00, 0x25, 0x80}))),
     "read reply (0x91): 2 records: Device type = SMS Modem (1); Baud Rate = 9600",
     "读参数应答 (0x91): 2条记录: 设备类型 = SMS Modem (1); 波特率 = 9600", false, 1},
    {"a message after its UCS-2 type", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x60, raw({0x03})) + rec(0x64, "0041")),
     "read reply (0x91): 2 records: I1 Low Data Type = USC2 (3); I1 Low Message = \"A\"",
     "读参数应答 (0x91): 2条记录: Input1低类型 = USC2 (3); Input1低时信息 = \"A\""},
    {"the timed switch record", D::Receive, R::Serial,
     serialFrame(0x91, rec(0xC0, raw({0x00, 0x08, 0x00, 0x00, 0x12, 0x00, 0x00, 0x01}))),
     "read reply (0x91): 1 record: timed power-on/off: Power-on switch = 启用, Power-off switch "
     "= 启用, Power-on time = 08:00:00, Power-off time = 18:00:00, Control module address = 1",
     "读参数应答 (0x91): 1条记录: 定时开关: 开启开关 = 启用, 关闭开关 = 启用, 开启时间 = "
     "08:00:00, 关闭时间 = 18:00:00, 控制模块地址 = 1"},
    {"a choice the list does not have", D::Receive, R::Serial,
     serialFrame(0x91, rec(0x22, raw({0x07}))),
     "read reply (0x91): 1 record: Network Protocol = 7 (no such choice)",
     "读参数应答 (0x91): 1条记录: 网络协议 = 7 (无此选项)"},
};

struct Describe : ::testing::TestWithParam<Case>
{};

TEST_P(Describe, InEnglish)
{
    const Case& c = GetParam();
    // The first option picks English when true; the second is the device kind, which switches the
    // tag names. With kind 1, tag 04 is read as a baud rate instead of the GPRS ID.
    const FrameDescriber::Description d =
        FrameDescriber::Describe(c.direction, c.road, c.bytes, {true, c.deviceKind});
    EXPECT_EQ(d.text, QString::fromUtf8(c.en));
    // The flag must come out the same in both languages, so marks such as a cut record or a bad
    // sum show up in the flag and not only in the text.
    EXPECT_EQ(d.flawed, c.flawed);
}

TEST_P(Describe, InChinese)
{
    const Case& c = GetParam();
    const FrameDescriber::Description d =
        FrameDescriber::Describe(c.direction, c.road, c.bytes, {false, c.deviceKind});
    EXPECT_EQ(d.text, QString::fromUtf8(c.cn));
    EXPECT_EQ(d.flawed, c.flawed);
}

INSTANTIATE_TEST_SUITE_P(Frames, Describe, ::testing::ValuesIn(kCases), CaseName());

TEST(DescribeCodes, EveryCodeOfTheFrameTablesHasANameInBothLanguages)
{
    using F = FrameDescriber::Framing;
    // Serial sends and receives both name 0x91 and 0x99, and the network both ways names 0x81, so
    // a code's name is looked up by its direction as well.
    const struct
    {
        F framing;
        D direction;
        std::initializer_list<int> codes;
    } tables[] = {
        {F::Serial, D::Send, {0x91, 0x94, 0x95, 0x9A, 0x99}},
        {F::Serial, D::Receive, {0x90, 0x91, 0x92, 0x93, 0x99, 0x9B}},
        {F::Network, D::Send, {0x81, 0x80, 0x82, 0x9A, 0x04, 0x06}},
        {F::Network, D::Receive, {0x81, 0xA0, 0xA1, 0x05, 0x07}},
    };
    for (const auto& table : tables) {
        for (const int code : table.codes) {
            const auto en =
                FrameDescriber::CodeName(table.framing, table.direction, quint8(code), true);
            const auto cn =
                FrameDescriber::CodeName(table.framing, table.direction, quint8(code), false);
            // An empty optional means no name. Both languages must have one, and the Chinese must
            // differ from the English, so an entry left untranslated fails.
            ASSERT_TRUE(en && cn) << std::hex << code;
            EXPECT_FALSE(en->isEmpty());
            EXPECT_NE(*en, *cn) << std::hex << code;
        }
    }
    // 0x55 is not a serial command, so the optional comes back empty and tests false.
    EXPECT_FALSE(FrameDescriber::CodeName(F::Serial, D::Send, 0x55, true));
}

TEST(DescribeAnything, NeverReadsOutsideTheBytesWhateverTheyAre)
{
    // Every prefix of every frame of the table, both ways and on every road: a line, no crash.
    for (const Case& c : kCases) {
        // n runs up to the full size, so both the empty array and the whole frame are tried.
        for (qsizetype n = 0; n <= c.bytes.size(); ++n) {
            const QByteArray cut = c.bytes.left(n);
            for (const R road : {R::Serial, R::Tcp, R::Udp}) {
                for (const D direction : {D::Send, D::Receive}) {
                    // Each cut is also described on roads and in directions it was not made for.
                    // The language alternates with n's parity, so both languages get prefixes
                    // without doubling the loops.
                    const auto d = FrameDescriber::Describe(direction, road, cut, {n % 2 == 0, 0});
                    EXPECT_FALSE(d.text.isEmpty()) << c.what;
                }
            }
        }
    }
}

} // namespace
