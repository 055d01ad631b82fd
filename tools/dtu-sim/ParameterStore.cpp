/*
 * Holds one device kind's parameter values as a tag-to-bytes map, seeded from the factory values
 * in that kind's tag table. Reads emit tag, length and value records, in table order or in the
 * order asked, capped at kMaxPayload. apply() parses set records, checks them against the table
 * and commits all of them or none. setValue, alter and remove edit the map directly, outside the
 * table's checks.
 */
#include "ParameterStore.h"

#include "TagTable.h"

#include <algorithm>

namespace dtusim {

ParameterStore::ParameterStore(DeviceKind kind)
    : m_kind(kind)
{
    restoreFactoryDefaults();
}

// Tags without a factory value stay absent rather than empty.
void ParameterStore::restoreFactoryDefaults()
{
    m_values.clear();
    for (const TagInfo& info : tagTable(m_kind)) {
        if (info.factory)
            m_values[info.tag] = *info.factory;
    }
}

// Gives a tag's position in the table. For example, with a 20-entry table an unlisted tag 0x05
// ranks 25, after every listed tag.
int ParameterStore::rank(quint8 tag) const
{
    const auto table = tagTable(m_kind);
    const auto it = std::find_if(table.begin(), table.end(),
                                 [tag](const TagInfo& info) { return info.tag == tag; });
    // Tags outside the table (put there by hand) follow the table, by tag.
    return it != table.end() ? int(it - table.begin()) : int(table.size()) + tag;
}

QList<quint8> ParameterStore::tags() const
{
    QList<quint8> out;
    for (const auto& entry : m_values)
        out.append(entry.first);
    // The map yields tags in ascending order, and the sort puts them into table order.
    std::stable_sort(out.begin(), out.end(),
                     [this](quint8 a, quint8 b) { return rank(a) < rank(b); });
    return out;
}

void ParameterStore::appendRecord(QByteArray& out, quint8 tag, const QByteArray& value)
{
    // A reply never outgrows its two length bytes; what would not fit is left out.
    if (out.size() + 2 + value.size() > kMaxPayload)
        return;
    out.append(char(tag));
    out.append(char(value.size()));
    out.append(value);
}

QByteArray ParameterStore::readAll() const
{
    QByteArray out;
    for (const quint8 tag : tags())
        appendRecord(out, tag, m_values.at(tag));
    return out;
}

QByteArray ParameterStore::read(QByteArrayView tags) const
{
    QByteArray out;
    // Records follow the order of the requested tags; unknown tags are skipped and a repeated tag
    // is read again.
    for (const char c : tags) {
        const auto it = m_values.find(quint8(c));
        if (it != m_values.end())
            appendRecord(out, it->first, it->second);
    }
    return out;
}

ParameterStore::SetResult ParameterStore::apply(QByteArrayView records)
{
    // Changes are collected first and written only after every record has passed, so a refused set
    // leaves the store unchanged; a repeated tag keeps its last value.
    std::map<quint8, QByteArray> changes;
    qsizetype at = 0;
    while (at < records.size()) {
        if (records.size() - at < 2)
            return {false, QStringLiteral("a record is cut off after its tag")};
        const quint8 tag = quint8(records[at]);
        const qsizetype length = quint8(records[at + 1]);
        if (records.size() - at - 2 < length) {
            return {false, QStringLiteral("record %1 claims %2 bytes, %3 are left")
                               .arg(tag, 2, 16, QLatin1Char('0'))
                               .arg(length)
                               .arg(records.size() - at - 2)};
        }
        const QByteArray value = records.sliced(at + 2, length).toByteArray();
        at += 2 + length;

        const TagInfo* info = findTag(m_kind, tag);
        // Unknown and read-only tags are skipped without refusing the set.
        if (!info || info->readOnly)
            continue;
        // A fixed width must match exactly, unless the tag may be empty and the record carries no
        // value.
        const bool widthOk = info->width == TagInfo::kAnyWidth || length == info->width ||
                             (info->mayBeEmpty && length == 0);
        if (!widthOk) {
            return {false, QStringLiteral("record %1 has %2 bytes instead of %3")
                               .arg(tag, 2, 16, QLatin1Char('0'))
                               .arg(length)
                               .arg(info->width)};
        }
        changes[tag] = value;
    }
    // An empty payload reaches here with no changes and is accepted.
    for (auto& [tag, value] : changes)
        m_values[tag] = std::move(value);
    return {true, {}};
}

std::optional<QByteArray> ParameterStore::value(quint8 tag) const
{
    const auto it = m_values.find(tag);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool ParameterStore::setValue(quint8 tag, const QByteArray& value)
{
    // Only the length is checked; the tag is not looked up in the table.
    if (value.size() > kMaxValueLength)
        return false;
    m_values[tag] = value;
    return true;
}

// Flips the lowest bit of the last byte; a missing or empty value is left as it is.
void ParameterStore::alter(quint8 tag)
{
    const auto it = m_values.find(tag);
    if (it != m_values.end() && !it->second.isEmpty())
        it->second.back() = char(it->second.back() ^ 0x01);
}

void ParameterStore::remove(quint8 tag)
{
    // Erasing a tag that is not stored does nothing.
    m_values.erase(tag);
}

} // namespace dtusim
