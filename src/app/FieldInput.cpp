/*
 * Watches a window's fields through one event filter, installed only on widgets that need a key
 * filter, shown help or the zero-when-empty rule. Entering a field records it and may show its
 * help, and leaving it fills an empty output interval with "0". Key presses and input-method
 * commits are checked character by character against the field's filter. The public constructors
 * all end in one private constructor that takes the feedback as a pointer, null for a dialog
 * without help.
 */
#include "app/FieldInput.h"

#include "app/WidgetForm.h"
#include "core/Feedback.h"
#include "core/GlobleVar.h"
#include "store/FieldHelp.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

namespace {

// Object name of the output interval field, the only field given the zero-when-empty rule.
const QString kOutputInterval = QStringLiteral("Edit53");

// Focus that moves away to another window (a message box, a list's popup) and back is no
// entering or leaving of the field.
bool movesWithinWindow(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Keys that move the focus or edit without typing a character.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Select all, copy, cut, paste, undo and redo are no typed characters: they work as in any
// field (a paste is not filtered, as a paste through the menu is not).
bool isEditingShortcut(const QKeyEvent* key)
{
    static constexpr QKeySequence::StandardKey kShortcuts[] = {
        QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
        QKeySequence::Paste,     QKeySequence::Undo, QKeySequence::Redo};
    return std::any_of(
        std::begin(kShortcuts), std::end(kShortcuts),
        [key](QKeySequence::StandardKey shortcut) { return key->matches(shortcut); });
}

} // namespace

FieldInput::FieldInput(const ProgramState& state, IFeedback& feedback, WidgetForm& form,
                       QObject* parent)
    : FieldInput(state, feedback, form, FormCatalogue::mainWindow(), parent)
{}

FieldInput::FieldInput(const ProgramState& state, IFeedback& feedback, WidgetForm& form,
                       Catalogue catalogue, QObject* parent)
    : FieldInput(state, &feedback, form, catalogue, parent)
{}

FieldInput::FieldInput(const ProgramState& state, WidgetForm& form, Catalogue catalogue,
                       QObject* parent)
    : FieldInput(state, nullptr, form, catalogue, parent)
{}

FieldInput::FieldInput(const ProgramState& state, IFeedback* feedback, WidgetForm& form,
                       Catalogue catalogue, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_feedback(feedback)
{
    for (const ControlDef& def : catalogue) {
        // Help is decided once here, not on each focus: only with a feedback target and help lines
        // for the name under the current state.
        Field field{def.name, def.filter,
                    m_feedback && !FieldHelp::helpLines(def.name, state).isEmpty(),
                    def.name == kOutputInterval};
        // Fields with nothing to do are never watched, and neither are names the form cannot
        // resolve.
        if (field.filter == KeyFilter::None && !field.help && !field.zeroWhenEmpty)
            continue;
        QObject* object = form.object(def.name);
        if (!object)
            continue;
        m_fields.insert(object, field);
        object->installEventFilter(this);
    }
}

bool FieldInput::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = m_fields.constFind(watched);
    if (it == m_fields.constEnd())
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back from another window or a popup counts as entering only when it lands in a
        // different field from the one recorded.
        if (movesWithinWindow(event) || m_current != watched)
            entered(watched, *it);
        break;
    case QEvent::FocusOut:
        // Leaving for another window or a popup neither forgets the field nor zero-fills it.
        if (movesWithinWindow(event))
            left(watched, *it);
        break;
    case QEvent::KeyPress:
        return refusesKey(*it, event);
    case QEvent::InputMethod:
        return filterInputMethod(watched, *it, event);
    default:
        break;
    }
    return false;
}

void FieldInput::entered(QObject* watched, const Field& field)
{
    m_current = watched;
    if (field.help && m_feedback)
        FieldHelp::ShowFieldHelp(*m_feedback, FieldHelp::helpLines(field.name, m_state));
}

void FieldInput::left(QObject* watched, const Field& field)
{
    if (m_current == watched)
        m_current = nullptr;
    if (!field.zeroWhenEmpty)
        return;
    // Only a QLineEdit with empty text becomes "0". A field holding any text, even spaces, is
    // kept.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
}

bool FieldInput::refusesKey(const Field& field, QEvent* event)
{
    if (field.filter == KeyFilter::None)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Navigation keys and the standard editing shortcuts always pass, so a filtered field can
    // still be left, pasted into or undone.
    if (isNavigationKey(key->key()) || isEditingShortcut(key))
        return false;
    // A key with empty text, such as an arrow, has no character to refuse and passes, because
    // any_of over nothing is false.
    const QString typed = key->text();
    return std::any_of(typed.cbegin(), typed.cend(),
                       [&field](QChar c) { return !FieldHelp::accepts(field.filter, c); });
}

bool FieldInput::filterInputMethod(QObject* watched, const Field& field, QEvent* event)
{
    // Characters composed by an input method are typed characters too.
    if (field.filter == KeyFilter::None)
        return false;
    auto* input = static_cast<QInputMethodEvent*>(event);
    const QString commit = input->commitString();
    QString kept;
    for (QChar c : commit) {
        if (FieldHelp::accepts(field.filter, c))
            kept += c;
    }
    // If the filter kept every character, the event goes on unchanged. Otherwise only the accepted
    // characters are inserted and the event is swallowed.
    if (kept == commit)
        return false;
    // A watched object that is not a QLineEdit gets nothing inserted, yet the event is still
    // swallowed.
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
        edit->insert(kept);
    return true;
}
