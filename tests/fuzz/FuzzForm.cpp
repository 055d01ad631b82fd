/*
 * Keeps the main window's controls in a hash by name, built once from the form catalogue into a
 * static prototype that fresh() hands out as copies. Every accessor goes through at(), which
 * aborts with the name when the window has no such control.
 */
#include "FuzzForm.h"

#include "app/FormCatalogue.h"

#include <cstdio>
#include <cstdlib>

FuzzForm::FuzzForm()
{
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        Control c;
        c.text = def.text;
        if (def.choice) {
            c.items = def.choice->items(false);
            c.index = def.index;
        }
        c.checked = def.checked;
        c.enabled = def.enabled;
        c.visible = def.visible;
        c.time = def.time;
        m_controls.insert(def.name, c);
        // An entry with a non-empty cn caption also gets an empty control under its label name, so
        // writes to the label find it.
        if (!def.caption.cn.isEmpty())
            m_controls.insert(FormCatalogue::labelName(def.name), Control{});
    }
}

FuzzForm FuzzForm::fresh()
{
    // Built on the first call only; each run gets its own copy, so changes made by one input never
    // reach the next.
    static const FuzzForm prototype;
    return prototype;
}

FuzzForm::Control& FuzzForm::at(const QString& name)
{
    // find rather than operator[]: indexing a QHash would insert a default control for an unknown
    // name and hide the fault.
    const auto it = m_controls.find(name);
    if (it == m_controls.end()) {
        std::fprintf(stderr, "the main window has no control %s\n", qPrintable(name));
        std::abort();
    }
    return *it;
}

const FuzzForm::Control& FuzzForm::at(const QString& name) const
{
    return const_cast<FuzzForm*>(this)->at(name);
}

bool FuzzForm::has(const QString& name) const
{
    return m_controls.contains(name);
}

QString FuzzForm::text(const QString& name) const
{
    return at(name).text;
}

void FuzzForm::setText(const QString& name, const QString& text)
{
    at(name).text = text;
}

int FuzzForm::itemIndex(const QString& name) const
{
    return at(name).index;
}

void FuzzForm::setItemIndex(const QString& name, int index)
{
    Control& c = at(name);
    // An index outside the items, such as 2 on a list of two or -5, leaves nothing chosen (-1).
    c.index = index >= 0 && index < c.items.size() ? index : -1;
}

QStringList FuzzForm::items(const QString& name) const
{
    return at(name).items;
}

bool FuzzForm::checked(const QString& name) const
{
    return at(name).checked;
}

void FuzzForm::setChecked(const QString& name, bool checked)
{
    at(name).checked = checked;
}

bool FuzzForm::enabled(const QString& name) const
{
    return at(name).enabled;
}

void FuzzForm::setEnabled(const QString& name, bool enabled)
{
    at(name).enabled = enabled;
}

bool FuzzForm::visible(const QString& name) const
{
    return at(name).visible;
}

void FuzzForm::setVisible(const QString& name, bool visible)
{
    at(name).visible = visible;
}

QTime FuzzForm::time(const QString& name) const
{
    return at(name).time;
}

void FuzzForm::setTime(const QString& name, const QTime& time)
{
    at(name).time = time;
}

// Focus succeeds only on a visible control; nothing records which control has it.
bool FuzzForm::focus(const QString& name)
{
    return at(name).visible;
}
