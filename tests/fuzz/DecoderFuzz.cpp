// libFuzzer target for the two record decoders. Every input is decoded into a fresh window, either
// as received bytes (the receive path's hex text) or as raw characters (odd digit counts, garbage
// digits); then every group of the filled window must still encode to well-formed records, the
// set frame must be built exactly when the values fit, and a fitting set read back and sent again
// must give the same bytes. Any other outcome aborts the run. The frame monitor's describer reads
// the same bytes as any frame.
#include "MemoryForm.h"
#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "params/ParameterCodec.h"
#include "params/ParameterTables.h"
#include "protocol/CommandBuilder.h"
#include "protocol/FrameDescriber.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class SilentPrompter final : public IPrompter
{
public:
    void warning(const QString&) override {}
    void information(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    std::optional<QString> password(const QString&, const QString&) override { return {}; }
    std::optional<QString> openFileName(const QString&) override { return {}; }
    std::optional<QString> saveFileName(const QString&) override { return {}; }
    std::optional<QString> saveTextFileName(const QString&) override { return {}; }
};

class LogOnlyFeedback final : public IFeedback
{
public:
    void setStatus(StatusPanel, const QString&) override {}
    QString status(StatusPanel) const override { return {}; }
    void appendLog(const QString& line) override { m_log << line; }
    void clearLog() override { m_log.clear(); }
    QStringList logLines() const override { return m_log; }
    IPrompter& prompter() override { return m_prompter; }

private:
    QStringList m_log;
    SilentPrompter m_prompter;
};

[[noreturn]] void fail(const char* what, int group, bool smsModem, const QByteArray& bytes = {})
{
    std::fprintf(stderr, "%s (%s group %d) %s\n", what, smsModem ? "SMS modem" : "DTU", group,
                 qPrintable(Conversions::BytesToHex(bytes, true)));
    std::abort();
}

bool wellFormed(const QByteArray& payload)
{
    qsizetype pos = 0;
    while (pos < payload.size()) {
        if (payload.size() - pos < 2)
            return false;
        pos += 2 + quint8(payload[pos + 1]);
    }
    return pos == payload.size();
}

void decode(IFormView& form, IFeedback& feedback, const QString& hex, bool smsModem)
{
    if (smsModem)
        ParameterCodec::DecodeSmsModemRecords(form, hex);
    else
        ParameterCodec::DecodeParameterRecords(form, feedback, hex);
}

void checkGroup(const MemoryForm& form, int group, bool smsModem)
{
    // The timed-switch page travels as the DTU's record in both work modes.
    const bool smsModemRecords = smsModem && group != ParameterTables::kTimedSwitchGroup;
    const auto encode = [&](const IFormView& f) {
        return smsModemRecords ? ParameterCodec::EncodeSmsModemGroup(f, group)
                               : ParameterCodec::EncodeParameterGroup(f, group);
    };
    const auto encoded = encode(form);
    if (!wellFormed(encoded.payload))
        fail("malformed records", group, smsModem, encoded.payload);
    if (!encoded.lengthHex.isEmpty() &&
        Conversions::HexToInt(encoded.lengthHex) != encoded.payload.size())
        fail("length text does not count the payload", group, smsModem, encoded.payload);

    // Checked and encoded in one walk: the records of a set are those of the bare encoder
    // exactly when every value fits, and the frame carries them.
    const auto set = ParameterCodec::EncodeForSet(
        form, group, smsModem ? ParameterCodec::Encoder::SmsModem : ParameterCodec::Encoder::Dtu);
    const bool fits = !set.unfit.has_value();
    if (!fits) {
        if (!set.encoded.payload.isEmpty())
            fail("an unfit set carries records", group, smsModem, set.encoded.payload);
        return;
    }
    if (set.encoded.payload != encoded.payload)
        fail("the set's records differ from the encoder's", group, smsModem, set.encoded.payload);
    ProgramState state;
    state.DeviceKind = smsModem ? 1 : 0;
    const QByteArray frame =
        BuildCommandFrame(state, LinkKind::Com, Command::SetGroup, group, set.encoded.payload);
    if (frame.size() < 5 || frame.front() != '\x7B' || frame.back() != '\x7C' ||
        ((quint8(frame[2]) << 8) | quint8(frame[3])) != frame.size() - 5 ||
        frame.mid(4, frame.size() - 5) != encoded.payload)
        fail("set frame does not carry the records", group, smsModem, frame);

    // Read back into an untouched window and sent again: the same records.
    // Fields left out of the set because they are empty are empty on the device too.
    MemoryForm readBack = MemoryForm::fresh();
    const auto rows =
        smsModemRecords ? ParameterTables::smsModemGroup(group) : ParameterTables::dtuGroup(group);
    for (const auto& row : rows) {
        if (row.when == ParameterTables::When::NonEmpty && form.text(row.fields[0]).isEmpty())
            readBack.setText(row.fields[0], QString());
    }
    LogOnlyFeedback feedback;
    decode(readBack, feedback, Conversions::BytesToHex(encoded.payload), smsModemRecords);
    const auto again = encode(readBack);
    if (again.payload != encoded.payload)
        fail("read back and sent again differs", group, smsModem, again.payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool smsModem = selector & 1;
    const QString hex =
        (selector & 2) ? QString::fromLatin1(bytes) : Conversions::BytesToHex(bytes);

    MemoryForm form = MemoryForm::fresh();
    LogOnlyFeedback feedback;
    decode(form, feedback, hex, smsModem);

    // The conversions the decoders use, on the raw text too.
    (void)ParameterCodec::Ucs2HexToText(hex);
    (void)ParameterCodec::SplitControlNumbers(QString::fromLatin1(bytes));

    // The frame monitor puts the same bytes into words, as any frame of either road and direction.
    for (const FrameRoad road : {FrameRoad::Serial, FrameRoad::Tcp, FrameRoad::Udp}) {
        for (const FrameDirection direction : {FrameDirection::Send, FrameDirection::Receive})
            (void)FrameDescriber::Describe(direction, road, bytes,
                                           {bool(selector & 4), smsModem ? 1 : 0});
    }

    for (int group = 0; group <= ParameterTables::kDtuGroupCount + 1; ++group)
        checkGroup(form, group, false);
    for (int group = 0; group <= ParameterTables::kSmsModemGroupCount + 1; ++group)
        checkGroup(form, group, true);
    return 0;
}
