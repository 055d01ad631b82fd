/*
 * A catalogue becomes a hash from name to Control, and each field with a Chinese caption gets a
 * Label entry as well. Every getter and setter goes through at(). A name missing from the hash
 * goes to one process-wide handler, which by default prints the name and aborts. A test may
 * install a handler that returns, and then the lookup hands back a scratch control. fresh() copies
 * a prototype that is built on its first call.
 */
#include "MemoryForm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

MemoryForm::UnknownNameHandler& unknownNameHandler()
{
    // As a function-local static the default exists before any test installs its own, and a
    // replacement applies to every form in the process.
    static MemoryForm::UnknownNameHandler handler = [](const QString& name) {
        std::fprintf(stderr, "the main window has no control %s\n", qPrintable(name));
        std::abort();
    };
    return handler;
}

} // namespace

void MemoryForm::setUnknownNameHandler(UnknownNameHandler handler)
{
    unknownNameHandler() = std::move(handler);
}

MemoryForm MemoryForm::fresh()
{
    // Built once, on the first call, from the Chinese main-window catalogue; each call returns a
    // copy, so changes to one fresh form never reach another.
    static const MemoryForm prototype;
    return prototype;
}

MemoryForm::MemoryForm(bool english)
    : MemoryForm(FormCatalogue::mainWindow(), english)
{}

MemoryForm::MemoryForm(Catalogue catalogue, bool english)
{
    for (const ControlDef& def : catalogue) {
        Control c;
        c.kind = def.kind;
        // Edit and Spin controls start with the catalogue's text; the other kinds show the caption
        // in the chosen language.
        c.text = def.kind == ControlKind::Edit || def.kind == ControlKind::Spin
                     ? def.text
                     : def.caption.text(english);
        // Only controls with a choice get items and a starting index; the others keep index -1.
        if (def.choice) {
            c.items = def.choice->items(english);
            c.index = def.index;
        }
        c.checked = def.checked;
        c.enabled = def.enabled;
        c.visible = def.visible;
        c.time = def.time;
        m_controls.insert(def.name, c);
        // The companion label takes the field's enabled and visible state only here; later
        // setEnabled or setVisible calls on the field leave the label as it is.
        if (FormCatalogue::isField(def.kind) && !def.caption.cn.isEmpty()) {
            Control label;
            label.kind = ControlKind::Label;
            label.text = def.caption.text(english);
            label.enabled = def.enabled;
            label.visible = def.visible;
            m_controls.insert(FormCatalogue::labelName(def.name), label);
        }
    }
}

MemoryForm::Control& MemoryForm::at(const QString& name)
{
    auto it = m_controls.find(name);
    if (it == m_controls.end()) {
        // When the handler returns, the caller gets a scratch control shared by all forms and
        // reset to defaults on every miss, so reads see defaults and writes are lost at the next
        // miss.
        unknownNameHandler()(name);
        static Control scratch;
        scratch = Control{};
        return scratch;
    }
    return *it;
}

const MemoryForm::Control& MemoryForm::at(const QString& name) const
{
    // The non-const lookup only finds and never inserts, so the form's hash is left unchanged.
    return const_cast<MemoryForm*>(this)->at(name);
}

bool MemoryForm::has(const QString& name) const
{
    return m_controls.contains(name);
}

QString MemoryForm::text(const QString& name) const
{
    return at(name).text;
}

void MemoryForm::setText(const QString& name, const QString& text)
{
    at(name).text = text;
}

int MemoryForm::itemIndex(const QString& name) const
{
    return at(name).index;
}

void MemoryForm::setItemIndex(const QString& name, int index)
{
    Control& c = at(name);
    // Example: with 3 items, index 3 or -2 gives -1 and clears the choice, while index 2 is kept.
    c.index = index >= 0 && index < c.items.size() ? index : -1;
    // An editable list shows the entry chosen, as its edit line does.
    if (c.kind == ControlKind::EditCombo)
        c.text = c.index >= 0 ? c.items.at(c.index) : QString();
}

QStringList MemoryForm::items(const QString& name) const
{
    return at(name).items;
}

void MemoryForm::setItems(const QString& name, const QStringList& items)
{
    Control& c = at(name);
    c.items = items;
    // New items always clear the choice, since the old index may not match the new list.
    c.index = -1;
    if (c.kind == ControlKind::EditCombo)
        c.text.clear();
}

int MemoryForm::position(const QString& name) const
{
    return at(name).position;
}

void MemoryForm::setPosition(const QString& name, int position, int maximum)
{
    Control& c = at(name);
    c.maximum = maximum;
    // Example: maximum 50 turns position 80 into 50 and position -5 into 0.
    c.position = std::clamp(position, 0, maximum);
}

int MemoryForm::maximum(const QString& name) const
{
    return at(name).maximum;
}

bool MemoryForm::checked(const QString& name) const
{
    return at(name).checked;
}

void MemoryForm::setChecked(const QString& name, bool checked)
{
    at(name).checked = checked;
}

bool MemoryForm::enabled(const QString& name) const
{
    return at(name).enabled;
}

void MemoryForm::setEnabled(const QString& name, bool enabled)
{
    at(name).enabled = enabled;
}

bool MemoryForm::visible(const QString& name) const
{
    return at(name).visible;
}

void MemoryForm::setVisible(const QString& name, bool visible)
{
    at(name).visible = visible;
}

QTime MemoryForm::time(const QString& name) const
{
    return at(name).time;
}

void MemoryForm::setTime(const QString& name, const QTime& time)
{
    at(name).time = time;
}

bool MemoryForm::focus(const QString& name)
{
    const Control& c = at(name);
    // A hidden or disabled control refuses focus and leaves focused as it was.
    if (!c.visible || !c.enabled)
        return false;
    focused = name;
    return true;
}

void MemoryForm::choose(const QString& name, const QString& entry)
{
    Control& c = at(name);
    // indexOf gives -1 when no entry matches; unlike setItemIndex, this leaves an editable list's
    // text unchanged.
    c.index = static_cast<int>(c.items.indexOf(entry));
}
