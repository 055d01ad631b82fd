#include "protocol/SetVerification.h"

#include "core/Conversions.h"
#include "core/FormCatalogue.h"
#include "params/FieldValues.h"
#include "params/ParameterCodec.h"
#include "params/ParameterTables.h"

#include <QSet>
#include <utility>

namespace {

// The tags of whole records in a reply's hex digits.
QSet<quint8> tagsOf(QStringView hex)
{
    const QByteArray bytes = Conversions::HexToBytes(hex.toString());
    QSet<quint8> tags;
    for (qsizetype i = 0; i + 1 < bytes.size();) {
        const qsizetype next = i + 2 + quint8(bytes[i + 1]);
        if (next > bytes.size())
            break;
        tags.insert(quint8(bytes[i]));
        i = next;
    }
    return tags;
}

} // namespace

void SetVerification::expect(int group, QByteArray records, bool smsModemRecords)
{
    m_group = group;
    m_records = std::move(records);
    m_smsModem = smsModemRecords;
}

QList<SetVerification::Difference> SetVerification::compare(QStringView readBackHex, bool english,
                                                            IFeedback& feedback)
{
    // What was sent is decoded without a word to the log: its lines belong to what came back.
    const auto decode = [&](FieldValues& values, QStringView hex, IFeedback* log) {
        if (m_smsModem)
            ParameterCodec::DecodeSmsModemRecords(values, hex);
        else if (log)
            ParameterCodec::DecodeParameterRecords(values, *log, hex);
        else
            ParameterCodec::DecodeParameterRecords(values, hex);
    };
    FieldValues sent;
    decode(sent, Conversions::BytesToHex(m_records, false), nullptr);
    FieldValues readBack;
    decode(readBack, readBackHex, &feedback);
    const QSet<quint8> tagsRead = tagsOf(readBackHex);
    const auto rows =
        m_smsModem ? ParameterTables::smsModemGroup(m_group) : ParameterTables::dtuGroup(m_group);
    // A field the read-back left alone: its record did not come, or it came with a value the
    // window has no place for (an entry no list holds).
    const auto missing = [&](const QString& field) {
        for (const ParameterTables::EncodeRow& row : rows) {
            if (row.fields.contains(field) && tagsRead.contains(row.tag))
                return english ? QStringLiteral("(a value the tool cannot show)")
                               : QStringLiteral("（无法识别的值）");
        }
        return english ? QStringLiteral("(not read back)") : QStringLiteral("（未读回）");
    };
    clear();

    QList<Difference> differences;
    for (const QString& field : sent.written()) {
        const QString wanted = sent.shown(field, english);
        const QString held =
            readBack.wasWritten(field) ? readBack.shown(field, english) : missing(field);
        if (wanted == held)
            continue;
        const QString name = FormCatalogue::messageName(field, english);
        differences.append({name.isEmpty() ? field : name, wanted, held});
    }
    return differences;
}
