/*
 * Stores each field's value in a hash keyed by name, with a Kind marking which member of the Value
 * the last setter filled, plus a list of names in first-write order. Getters read through
 * QHash::value, so an unwritten name yields a default Value: empty text, index -1, unchecked and a
 * null time.
 */
#include "params/FieldValues.h"

#include "core/Choices.h"
#include "core/FormCatalogue.h"

FieldValues::Value& FieldValues::slot(const QString& name, Kind kind)
{
    auto it = m_values.find(name);
    // Only the first write appends the name to m_order; later writes reuse the slot, so the order
    // stays that of the first write.
    if (it == m_values.end()) {
        m_order << name;
        it = m_values.insert(name, Value{});
    }
    // The kind follows the latest setter. A text written after a check is shown as text, while the
    // old checked member stays as it was.
    it->kind = kind;
    return *it;
}

QString FieldValues::shown(const QString& name, bool english) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.cend())
        return {};
    switch (it->kind) {
    case Kind::Text:
        return it->text;
    case Kind::Index: {
        // -1 is both the default and "no selection".
        if (it->index < 0)
            return english ? QStringLiteral("(none)") : QStringLiteral("（无）");
        const QStringList entries = shownItems(name, english);
        // An index beyond the catalogue's list, for example 5 in a 3-entry list or in a list
        // filled at run time, is shown as the number itself.
        return it->index < entries.size() ? entries.at(it->index) : QString::number(it->index);
    }
    case Kind::Check:
        return it->checked ? (english ? QStringLiteral("on") : QStringLiteral("选中"))
                           : (english ? QStringLiteral("off") : QStringLiteral("未选中"));
    case Kind::Time:
        // Seconds are dropped.
        return it->time.toString(QStringLiteral("HH:mm"));
    }
    return {};
}

QString FieldValues::text(const QString& name) const
{
    return m_values.value(name).text;
}

void FieldValues::setText(const QString& name, const QString& text)
{
    slot(name, Kind::Text).text = text;
}

int FieldValues::itemIndex(const QString& name) const
{
    return m_values.value(name).index;
}

void FieldValues::setItemIndex(const QString& name, int index)
{
    // Kept as given: a list filled at run time is not in the catalogue.
    slot(name, Kind::Index).index = index;
}

QStringList FieldValues::shownItems(const QString& name, bool english)
{
    const ControlDef* def = FormCatalogue::find(name);
    // A name missing from FormCatalogue, or one that is not a choice, yields an empty list.
    return def && def->choice ? def->choice->items(english) : QStringList{};
}

QStringList FieldValues::items(const QString& name) const
{
    // Always the entries for english == false.
    return shownItems(name, false);
}

bool FieldValues::checked(const QString& name) const
{
    return m_values.value(name).checked;
}

void FieldValues::setChecked(const QString& name, bool checked)
{
    slot(name, Kind::Check).checked = checked;
}

QTime FieldValues::time(const QString& name) const
{
    return m_values.value(name).time;
}

void FieldValues::setTime(const QString& name, const QTime& time)
{
    slot(name, Kind::Time).time = time;
}
