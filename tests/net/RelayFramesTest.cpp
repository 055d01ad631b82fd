// The bytes exchanged with the relay: the heartbeat and the envelope against golden vectors, and
// the recognition of the relay's two answers by their fixed offsets.
#include "net/RelayFrames.h"

#include "CaseName.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"

#include <gtest/gtest.h>

namespace {

// Checks RelayFrames byte by byte: the heartbeat and the send envelope built from a ProgramState
// are compared with fixed hex vectors. Recognise is fed hand-made relay answers to show which
// kind, ID and online flag it reads. identities supplies the local ID, local zone and target ID
// that the frames carry and that Recognise compares a heartbeat answer against. All answers share
// one layout: two head bytes, an 11-character ID, a 4-character zone, a kind byte at offset 17,
// then anything. The table cases therefore differ only in the part under test.
ProgramState identities()
{
    ProgramState s;
    s.LocalID = QStringLiteral("13912345678");
    s.LocalZone = QStringLiteral("0755");
    s.TargetGPRSID = QStringLiteral("13800000001");
    return s;
}

QByteArray hex(const char* text)
{
    // Spaces only group the digits for reading; they are removed before the hex becomes bytes.
    return Conversions::HexToBytes(QString::fromLatin1(text).remove(QLatin1Char(' ')));
}

// A8 80, an ID, a zone, the kind, then whatever follows.
QByteArray answer(const char* id, const char* zone, char kind, const QByteArray& rest = {})
{
    // With an 11-character ID and a 4-character zone, the kind lands at offset 17 and the first
    // byte of rest at offset 18.
    return QByteArray("\xA8\x80", 2) + id + zone + kind + rest;
}

TEST(RelayFrames, HeartbeatCarriesTheLocalIdAndZone)
{
    // Head A8 80, then the local ID and zone as ASCII digits, then three fixed bytes.
    EXPECT_EQ(RelayFrames::HeartbeatFrame(identities()),
              hex("A8 80 3133393132333435363738 30373535 02 00 3C"));
}

TEST(RelayFrames, EnvelopeAddressesTheTargetAndItsSumLeavesThePayloadOut)
{
    ProgramState s = identities();
    // The envelope holds the local ID, the target ID and a final byte of 8A. SendData must put
    // exactly this in front of any payload, so that byte cannot depend on the payload.
    const QByteArray envelope =
        hex("A8 83 3133393132333435363738 00000001 3133383030303030303031 8A");
    EXPECT_EQ(RelayFrames::NetworkEnvelope(s), envelope);
    EXPECT_EQ(RelayFrames::SendData(s, RelayFrames::kCheckOnline), envelope + "CheckOnLine?");

    // Without the envelope the payload travels alone: the twelve bare characters.
    s.ISendProtocol = 1;
    // ISendProtocol 1 turns the envelope off; with the default state it is on.
    EXPECT_EQ(RelayFrames::SendData(s, RelayFrames::kCheckOnline), QByteArray("CheckOnLine?"));
}

struct RecogniseCase
{
    const char* what;
    QByteArray chunk;
    RelayFrames::AnswerKind kind;
    // Only online-check answers yield an ID, so every other case expects an empty ID and online
    // false.
    const char* id = "";
    bool online = false;
};

class Recognise : public ::testing::TestWithParam<RecogniseCase>
{};

TEST_P(Recognise, ReadsTheAnswerAtItsOffsets)
{
    const RecogniseCase& c = GetParam();
    // Recognise judges the chunk against the same identities, so a heartbeat answer counts only
    // for the local ID and zone.
    const RelayFrames::Answer a = RelayFrames::Recognise(c.chunk, identities());
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.id, QString::fromLatin1(c.id));
    EXPECT_EQ(a.online, c.online);
}

using K = RelayFrames::AnswerKind;
// Status byte 00 with one more byte after it; the case expects offline.
const QByteArray kStatus00("\x00\x5A", 2);

// How the cases read. The kind sits at offset 17, so left(17) keeps 17 bytes and drops the kind.
// The online status is the byte at offset 18: 00 means offline and any other value means online.
// An online check needs zone FFFF and its status byte. A heartbeat answer (kind 0x03) needs head
// A8 80 and the local ID and zone, but no bytes after its kind.
INSTANTIATE_TEST_SUITE_P(
    RelayFrames, Recognise,
    ::testing::Values(
        RecogniseCase{"heartbeat answer",
                      answer("13912345678", "0755", 0x03, QByteArray("\x00\x3D", 2)), K::Heartbeat},
        RecogniseCase{"heartbeat answer without the bytes after its kind",
                      answer("13912345678", "0755", 0x03), K::Heartbeat},
        // The whole chunk is the answer, whatever follows it.
        RecogniseCase{"heartbeat answer with trailing bytes",
                      answer("13912345678", "0755", 0x03, hex("00 3D 7B 92 00 00 7C")),
                      K::Heartbeat},
        RecogniseCase{"heartbeat answer for another ID", answer("13912345679", "0755", 0x03),
                      K::Other},
        RecogniseCase{"heartbeat answer for another zone", answer("13912345678", "0756", 0x03),
                      K::Other},
        RecogniseCase{"online check, offline", answer("13800000001", "FFFF", 0x05, kStatus00),
                      K::OnlineCheck, "13800000001", false},
        RecogniseCase{"online check, online", answer("13800000001", "FFFF", 0x05, "\x01"),
                      K::OnlineCheck, "13800000001", true},
        RecogniseCase{"online check, any other status is online",
                      answer("13800000009", "FFFF", 0x05, "\x7F"), K::OnlineCheck, "13800000009",
                      true},
        RecogniseCase{"online check without its status byte", answer("13800000001", "FFFF", 0x05),
                      K::Other},
        RecogniseCase{"online check with a zone other than FFFF",
                      answer("13800000001", "0755", 0x05, "\x01"), K::Other},
        RecogniseCase{"heartbeat kind under the wrong head",
                      QByteArray("\xA8\x81", 2) + "13912345678" + "0755" + '\x03', K::Other},
        RecogniseCase{"too short to hold the kind", answer("13912345678", "0755", 0x03).left(17),
                      K::Other},
        RecogniseCase{"empty", QByteArray(), K::Other}),
    CaseName());

} // namespace
