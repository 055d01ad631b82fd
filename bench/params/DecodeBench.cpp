// Decoding is linear in the payload: 64 KiB read replies of several shapes, decoded into the
// in-memory window. Run: build/bench/params/bench_params_decode
#include "CodecTestSupport.h"
#include "RecordingFeedback.h"
#include "params/ParameterCodec.h"
#include "store/CodePage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace CodecTest;

// Raw payload size; the hex text handed to the decoders is twice as long, which is why the
// benchmarks halve hex.size() to count bytes.
constexpr qsizetype kPayload = 64 * 1024;

// Whole records repeated up to 64 KiB.
QString repeatedTo64KiB(const QByteArray& records)
{
    QByteArray payload;
    // Only whole copies are appended, so the payload never passes 64 KiB and always ends on a
    // record boundary: a 3-byte record fits 21,845 times (65,535 bytes), and a 257-byte record
    // fits 255 times (also 65,535).
    while (payload.size() + records.size() <= kPayload)
        payload += records;
    return Conversions::BytesToHex(payload);
}

QByteArray record(quint8 tag, const QByteArray& value)
{
    // One tag byte, one length byte, then the value: record(0x0C, "\x01") gives 0C 01 01. The
    // length byte holds only 0 to 255, so every value built here stays within that.
    return QByteArray(1, char(tag)) + char(value.size()) + value;
}

QString dtuReadAllReplies()
{
    MemoryForm form;
    fillEveryGroup(form);
    QByteArray reply;
    // Each of the seven DTU groups is encoded from the same filled form and the payloads are
    // joined into one read reply before it is repeated.
    for (int group = 1; group <= 7; ++group)
        reply += ParameterCodec::EncodeParameterGroup(form, group).payload;
    return repeatedTo64KiB(reply);
}

// The same replies with the texts a DTU usually holds: ASCII addresses, names and numbers.
QString dtuAsciiReadAllReplies()
{
    using ParameterTables::Encoding;
    MemoryForm form;
    fillEveryGroup(form);
    QByteArray reply;
    for (int group = 1; group <= 7; ++group) {
        for (const auto& row : ParameterTables::dtuGroup(group)) {
            // Only Text and Message rows are overwritten, with "text <tag>", so those fields are
            // encoded as plain ASCII while every other field keeps its filled value.
            if (row.encoding == Encoding::Text || row.encoding == Encoding::Message)
                form.setText(row.fields[0], QStringLiteral("text %1").arg(row.tag));
        }
        reply += ParameterCodec::EncodeParameterGroup(form, group).payload;
    }
    return repeatedTo64KiB(reply);
}

QString smsModemReadAllReplies()
{
    MemoryForm form;
    fillEveryGroup(form);
    QByteArray reply;
    // The SMS modem reply is built from groups 1 to 3, through its own encoder.
    for (int group = 1; group <= 3; ++group)
        reply += ParameterCodec::EncodeSmsModemGroup(form, group).payload;
    return repeatedTo64KiB(reply);
}

// A window that takes every write and keeps nothing: what remains is the decoder's own work.
class DiscardingForm final : public IFormView
{
public:
    // Every field name counts as present, so the decoder goes on to write each field; every read
    // returns an empty or default value.
    bool has(const QString&) const override { return true; }
    QString text(const QString&) const override { return {}; }
    void setText(const QString&, const QString&) override {}
    int itemIndex(const QString&) const override { return -1; }
    void setItemIndex(const QString&, int) override {}
    QStringList items(const QString&) const override { return {}; }
    void setItems(const QString&, const QStringList&) override {}
    int position(const QString&) const override { return 0; }
    void setPosition(const QString&, int, int) override {}
    bool checked(const QString&) const override { return false; }
    void setChecked(const QString&, bool) override {}
    bool enabled(const QString&) const override { return true; }
    void setEnabled(const QString&, bool) override {}
    bool visible(const QString&) const override { return true; }
    void setVisible(const QString&, bool) override {}
    QTime time(const QString&) const override { return {}; }
    void setTime(const QString&, const QTime&) override {}
    bool focus(const QString&) override { return false; }
};

void BM_DtuReadAllRepliesDecoderOnly(benchmark::State& state)
{
    const QString hex = dtuReadAllReplies();
    // With the discarding form, the time left is the parsing and conversion, not the storing of
    // values.
    DiscardingForm form;
    RecordingFeedback feedback;
    for (auto _ : state)
        ParameterCodec::DecodeParameterRecords(form, feedback, hex);
    state.SetBytesProcessed(state.iterations() * (hex.size() / 2));
}

void decodeDtu(benchmark::State& state, const QString& hex)
{
    MemoryForm form;
    RecordingFeedback feedback;
    for (auto _ : state)
        ParameterCodec::DecodeParameterRecords(form, feedback, hex);
    state.SetBytesProcessed(state.iterations() * (hex.size() / 2));
    // Reported beside the rate so runs with different record shapes can be compared by size.
    state.counters["payload_bytes"] = double(hex.size() / 2);
}

void BM_DtuReadAllReplies(benchmark::State& state)
{
    decodeDtu(state, dtuReadAllReplies());
}

void BM_DtuAsciiReadAllReplies(benchmark::State& state)
{
    decodeDtu(state, dtuAsciiReadAllReplies());
}

void BM_UnknownTags(benchmark::State& state)
{
    // 255 records of tag 0x71, each carrying 255 bytes.
    decodeDtu(state, repeatedTo64KiB(record(0x71, QByteArray(255, '\x5A'))));
}

void BM_ThreeByteChoiceRecords(benchmark::State& state)
{
    // The shortest record shape, so the per-record cost dominates: 21,845 records in the payload.
    decodeDtu(state, repeatedTo64KiB(record(0x0C, QByteArray(1, '\x01'))));
}

void BM_TextRecordsInGbk(benchmark::State& state)
{
    // The length byte is the size of the converted text, so the text is kept short enough that
    // this size stays at most 255.
    decodeDtu(state, repeatedTo64KiB(record(0x01, CodePage::toAnsi(QString(100, QChar(0x4E2D))))));
}

void BM_WideNumberRecords(benchmark::State& state)
{
    // 255 bytes of 0xFF under tag 0x80, the longest value one length byte allows.
    decodeDtu(state, repeatedTo64KiB(record(0x80, QByteArray(255, '\xFF'))));
}

void BM_SmsModemReadAllReplies(benchmark::State& state)
{
    const QString hex = smsModemReadAllReplies();
    MemoryForm form;
    for (auto _ : state)
        ParameterCodec::DecodeSmsModemRecords(form, hex);
    state.SetBytesProcessed(state.iterations() * (hex.size() / 2));
}

BENCHMARK(BM_DtuReadAllReplies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DtuReadAllRepliesDecoderOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DtuAsciiReadAllReplies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmsModemReadAllReplies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnknownTags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeByteChoiceRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRecordsInGbk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideNumberRecords)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
