#pragma once
// CodecTestSupport: byte vectors written as spaced hex, the records of a payload, a form whose
// every parameter group holds values that fit, and a snapshot of all controls.

#include "MemoryForm.h"
#include "core/Conversions.h"
#include "core/FormCatalogue.h"
#include "params/ParameterTables.h"

#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

// Failures show texts, not bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace CodecTest {

// "7B 9A 00 00 7C" -> the five bytes.
inline QByteArray hexBytes(QString spaced)
{
    return Conversions::HexToBytes(spaced.remove(QLatin1Char(' ')));
}

inline QString spacedHex(const QByteArray& bytes)
{
    return Conversions::BytesToHex(bytes, true).trimmed();
}

struct Record
{
    quint8 tag;
    QByteArray value;
};

// The records of a payload, or nothing when a length byte claims more than follows.
inline std::optional<std::vector<Record>> splitRecords(const QByteArray& payload)
{
    std::vector<Record> records;
    qsizetype pos = 0;
    while (pos < payload.size()) {
        if (payload.size() - pos < 2)
            return std::nullopt;
        const auto length = quint8(payload[pos + 1]);
        if (payload.size() - pos - 2 < length)
            return std::nullopt;
        records.push_back({quint8(payload[pos]), payload.mid(pos + 2, length)});
        pos += 2 + length;
    }
    return records;
}

inline std::vector<quint8> tagsOf(const std::vector<Record>& records)
{
    std::vector<quint8> tags;
    for (const Record& r : records)
        tags.push_back(r.tag);
    return tags;
}

inline quint64 maxOfWidth(int width)
{
    return (quint64(1) << (8 * width)) - 1;
}

// Puts a value that fits into every field of the rows, each distinct enough to show a field mix-up:
// the largest number of the width, the last entry of a list, GBK texts, both message types.
inline void fillRows(MemoryForm& form, std::span<const ParameterTables::EncodeRow> rows)
{
    using ParameterTables::Encoding;
    for (const auto& row : rows) {
        if (!row.box.isEmpty())
            form.setChecked(row.box, true);
        const QString tag = QString::number(row.tag, 16).toUpper();
        const auto lastEntry = [&](const QString& field) {
            form.setItemIndex(field, int(form.items(field).size()) - 1);
        };
        switch (row.encoding) {
        case Encoding::Text:
            form.setText(row.fields[0], QStringLiteral("文本 %1").arg(tag));
            break;
        case Encoding::FixedText:
            form.setText(row.fields[0],
                         row.width == 11 ? QStringLiteral("13912345678") : QStringLiteral("0571"));
            break;
        case Encoding::Number:
            form.setText(row.fields[0], QString::number(maxOfWidth(row.width) - row.tag));
            break;
        case Encoding::Index:
        case Encoding::IndexPlus1:
        case Encoding::ChoiceNumber:
            lastEntry(row.fields[0]);
            break;
        case Encoding::HexDigits:
            form.setText(row.fields[0], QStringLiteral("A1B2C3"));
            break;
        case Encoding::Ucs2:
            form.setText(row.fields[0], QStringLiteral("设备Äb"));
            break;
        case Encoding::Message:
            // Odd tags as USC2, even tags as ASCII.
            form.setItemIndex(row.fields[1], row.tag % 2 ? 2 : 1);
            form.setText(row.fields[0], QStringLiteral("报警 %1").arg(tag));
            break;
        case Encoding::ControlNumbers:
            form.setText(row.fields[0], QStringLiteral("13800000001"));
            form.setText(row.fields[1], QStringLiteral("+8613900000002"));
            form.setText(row.fields[2], QString());
            break;
        case Encoding::TimedSwitch:
            form.setItemIndex(QStringLiteral("ComboBox27"), 0);
            form.setItemIndex(QStringLiteral("ComboBox28"), 1);
            form.setTime(QStringLiteral("DateTimePicker1"), QTime(6, 30, 0));
            form.setTime(QStringLiteral("DateTimePicker2"), QTime(22, 0, 59));
            form.setItemIndex(QStringLiteral("ComboBox29"), 9);
            break;
        }
    }
}

inline void fillEveryGroup(MemoryForm& form)
{
    for (int g = 1; g <= ParameterTables::kDtuGroupCount; ++g)
        fillRows(form, ParameterTables::dtuGroup(g));
    for (int g = 1; g <= ParameterTables::kSmsModemGroupCount; ++g)
        fillRows(form, ParameterTables::smsModemGroup(g));
}

// Every control and label of the window with what the codec can change in it.
inline QStringList snapshot(const MemoryForm& form)
{
    QStringList lines;
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        for (const QString& name : {def.name, FormCatalogue::labelName(def.name)}) {
            if (!form.has(name))
                continue;
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(name, form.text(name))
                         .arg(form.itemIndex(name))
                         .arg(form.visible(name))
                         .arg(form.time(name).toString());
        }
    }
    return lines;
}

} // namespace CodecTest
