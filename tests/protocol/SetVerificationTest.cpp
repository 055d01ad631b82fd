// The read-back after a set: both sides are decoded the same way and told in the window's words.
#include "protocol/SetVerification.h"

#include "RecordingFeedback.h"

#include <gtest/gtest.h>

namespace {

// Position output: 0x93 the interval (2 bytes), 0x94 the format (an entry of a list).
const QByteArray kSent = QByteArray::fromHex("9302000A 940101");

struct Case
{
    const char* name;
    const char* readBack; // hex digits of the reply's records
    bool english;
    QList<SetVerification::Difference> differences;
};

QList<SetVerification::Difference> compare(const Case& c)
{
    RecordingFeedback feedback;
    SetVerification verification;
    verification.expect(4, kSent, false);
    EXPECT_TRUE(verification.pending());
    QList<SetVerification::Difference> found =
        verification.compare(QString::fromLatin1(c.readBack), c.english, feedback);
    EXPECT_FALSE(verification.pending()) << "a comparison ends the verification";
    return found;
}

} // namespace

TEST(SetVerification, TellsEachFieldThatDiffersInTheWindowsWords)
{
    const Case cases[] = {
        {"the same", "9302000A940101", true, {}},
        {"the same, other records around", "040231319401019302000A", true, {}},
        {"one number otherwise", "9302000B940101", true, {{"", "10", "11"}}},
        {"a record missing", "9302000A", true, {{"", "", "(not read back)"}}},
        {"a record missing, Chinese", "9302000A", false, {{"", "", "（未读回）"}}},
        {"an entry no list holds: its number", "9302000A940163", true, {{"", "True", "99"}}},
        // The decoders read a cut record as far as it goes, as the window would show it.
        {"cut in the middle of a record", "9302000A9401", true, {{"", "True", "False"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SetVerification::Difference> found = compare(c);
        ASSERT_EQ(found.size(), c.differences.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_FALSE(found[i].field.isEmpty());
            if (!c.differences[i].sent.isEmpty()) {
                EXPECT_EQ(found[i].sent, c.differences[i].sent);
            }
            EXPECT_EQ(found[i].readBack, c.differences[i].readBack);
        }
    }
}
