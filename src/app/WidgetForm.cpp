/*
 * Maps the control names of a form catalogue to the live Qt objects under one root widget, then
 * reads and writes them through a single name-based interface. The constructor builds the index
 * once. Each accessor then looks the name up through find() and branches on the object's concrete
 * class with qobject_cast. Pages of the tab widget are tested first, so a page's text, enabled
 * state and visibility are those of its tab rather than of the page widget. The index holds
 * QPointer entries, so an object destroyed later reads back as absent.
 */
#include "app/WidgetForm.h"

#include "core/FormCatalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QWidget>

// The main window's form: the main-window catalogue, with that window's tab widget as the page
// area.
WidgetForm::WidgetForm(QWidget& root, QTabWidget& pages)
    : WidgetForm(root, FormCatalogue::mainWindow(), &pages)
{}

WidgetForm::WidgetForm(QWidget& root, Catalogue catalogue, QTabWidget* pages)
    : m_pages(pages)
{
    // Indexes every named object under root, root first. On a duplicate name the first one found
    // is kept, so a child never replaces root or an earlier child; objects without a name are
    // skipped.
    QHash<QString, QObject*> byName;
    byName.insert(root.objectName(), &root);
    const auto children = root.findChildren<QObject*>();
    for (QObject* child : children) {
        const QString name = child->objectName();
        if (!name.isEmpty() && !byName.contains(name))
            byName.insert(name, child);
    }
    // Only catalogue names and their label names are kept. A catalogue entry the window lacks is
    // simply not indexed, so has() reports false for it and find() warns.
    for (const ControlDef& def : catalogue) {
        for (const QString& name : {def.name, FormCatalogue::labelName(def.name)}) {
            if (QObject* object = byName.value(name))
                m_objects.insert(name, object);
        }
    }
}

// Unlike find(), a name that is not indexed gives nullptr here without a warning or an assertion.
QObject* WidgetForm::object(const QString& name) const
{
    return m_objects.value(name);
}

// In a release build a missing name returns nullptr. Every caller's qobject_cast then yields null,
// so getters fall back to their default result and setters do nothing.
QObject* WidgetForm::find(const QString& name) const
{
    QObject* object = m_objects.value(name);
    if (!object)
        qWarning("WidgetForm: the window has no control %s", qPrintable(name));
    Q_ASSERT_X(object, "WidgetForm", qPrintable(name));
    return object;
}

// indexOf gives -1 for any widget that is not itself a page, including controls that sit on a
// page. The const_cast is there only because indexOf takes a non-const pointer.
int WidgetForm::pageIndex(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && m_pages ? m_pages->indexOf(const_cast<QWidget*>(widget)) : -1;
}

bool WidgetForm::has(const QString& name) const
{
    return m_objects.contains(name);
}

// The order of the tests matters. The generic window test comes last because every widget is a
// QWidget, and QMenu comes before it since a popup menu is also a window. A type matched by no
// branch reads as an empty string.
QString WidgetForm::text(const QString& name) const
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0)
        return m_pages->tabText(page);
    if (auto* w = qobject_cast<QLineEdit*>(o))
        return w->text();
    if (auto* w = qobject_cast<QComboBox*>(o))
        return w->currentText();
    if (auto* w = qobject_cast<QPlainTextEdit*>(o))
        return w->toPlainText();
    // cleanText leaves out the prefix and suffix, so a spin box showing "9600 bps" with suffix "
    // bps" reads "9600".
    if (auto* w = qobject_cast<QSpinBox*>(o))
        return w->cleanText();
    if (auto* w = qobject_cast<QTimeEdit*>(o))
        return w->text();
    if (auto* w = qobject_cast<QLabel*>(o))
        return w->text();
    if (auto* w = qobject_cast<QAbstractButton*>(o))
        return w->text();
    if (auto* w = qobject_cast<QGroupBox*>(o))
        return w->title();
    if (auto* w = qobject_cast<QMenu*>(o))
        return w->title();
    if (auto* w = qobject_cast<QAction*>(o))
        return w->text();
    if (auto* w = qobject_cast<QProgressBar*>(o))
        return QString::number(w->value());
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        return w->windowTitle(); // a dialog's title
    return {};
}

// Follows the same type order as text(), so each name reads back through the branch that wrote it.
void WidgetForm::setText(const QString& name, const QString& text)
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0) {
        m_pages->setTabText(page, text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
        // A fixed list shows only its entries: a text that is none of them selects nothing.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(o)) {
        // The same branch order as text() means a control without a matching kind gets nothing
        // written to it.
        memo->setPlainText(text);
    } else if (auto* spin = qobject_cast<QSpinBox*>(o)) {
        bool ok = false;
        // Text that is not a whole number, such as "12a", leaves the value unchanged; " 12 " sets
        // 12.
        const int value = text.trimmed().toInt(&ok);
        if (ok)
            spin->setValue(value);
    } else if (auto* picker = qobject_cast<QTimeEdit*>(o)) {
        // The text must match the control's own display format; a time that fails to parse is
        // ignored.
        const QTime time = QTime::fromString(text, picker->displayFormat());
        if (time.isValid())
            picker->setTime(time);
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        // A doubled ampersand shows as one ("Save && Restar"), as in every caption of the tool.
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
        group->setTitle(text);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(o)) {
        action->setText(text);
    } else if (auto* window = qobject_cast<QWidget*>(o); window && window->isWindow()) {
        window->setWindowTitle(text);
    }
}

// Gives -1 for any control that is not a combo box, the same value as a combo box with nothing
// selected.
int WidgetForm::itemIndex(const QString& name) const
{
    auto* combo = qobject_cast<QComboBox*>(find(name));
    return combo ? combo->currentIndex() : -1;
}

// An index outside the list clears the selection: with 3 items, an index of 5 becomes -1.
void WidgetForm::setItemIndex(const QString& name, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(find(name)))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QStringList WidgetForm::items(const QString& name) const
{
    QStringList items;
    if (auto* combo = qobject_cast<QComboBox*>(find(name))) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    }
    return items;
}

// Clearing and refilling would otherwise leave the first new item selected in a fixed list.
// Setting -1 leaves nothing chosen until the caller picks an item.
void WidgetForm::setItems(const QString& name, const QStringList& items)
{
    if (auto* combo = qobject_cast<QComboBox*>(find(name))) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
    }
}

int WidgetForm::position(const QString& name) const
{
    auto* bar = qobject_cast<QProgressBar*>(find(name));
    return bar ? bar->value() : 0;
}

// The range is set before the value, so a position of 150 out of 200 is not clamped by an older
// maximum of 100.
void WidgetForm::setPosition(const QString& name, int position, int maximum)
{
    if (auto* bar = qobject_cast<QProgressBar*>(find(name))) {
        bar->setRange(0, maximum);
        bar->setValue(position);
    }
}

// Controls that are neither buttons nor actions always read as unchecked.
bool WidgetForm::checked(const QString& name) const
{
    QObject* o = find(name);
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return button->isChecked();
    if (auto* action = qobject_cast<QAction*>(o))
        return action->isChecked();
    return false;
}

void WidgetForm::setChecked(const QString& name, bool checked)
{
    // toggled follows, so the window's rules run as after a click.
    QObject* o = find(name);
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        button->setChecked(checked);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setChecked(checked);
}

// WA_Disabled is the widget's own setting. A control inside a disabled parent still reads as
// enabled here, unlike with isEnabled().
bool WidgetForm::enabled(const QString& name) const
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0)
        return m_pages->isTabEnabled(page);
    if (auto* menu = qobject_cast<QMenu*>(o))
        return menu->menuAction()->isEnabled();
    if (auto* action = qobject_cast<QAction*>(o))
        return action->isEnabled();
    if (auto* widget = qobject_cast<QWidget*>(o))
        return !widget->testAttribute(Qt::WA_Disabled);
    return false;
}

void WidgetForm::setEnabled(const QString& name, bool enabled)
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0)
        m_pages->setTabEnabled(page, enabled);
    else if (auto* menu = qobject_cast<QMenu*>(o))
        menu->menuAction()->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(o))
        widget->setEnabled(enabled);
}

// isHidden reflects the widget's own setting, so a control reads as visible before its window is
// shown.
bool WidgetForm::visible(const QString& name) const
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0)
        return m_pages->isTabVisible(page);
    if (auto* menu = qobject_cast<QMenu*>(o))
        return menu->menuAction()->isVisible();
    if (auto* action = qobject_cast<QAction*>(o))
        return action->isVisible();
    if (auto* widget = qobject_cast<QWidget*>(o))
        return !widget->isHidden();
    return false;
}

void WidgetForm::setVisible(const QString& name, bool visible)
{
    QObject* o = find(name);
    if (const int page = pageIndex(o); page >= 0)
        m_pages->setTabVisible(page, visible);
    else if (auto* menu = qobject_cast<QMenu*>(o))
        menu->menuAction()->setVisible(visible);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setVisible(visible);
    else if (auto* widget = qobject_cast<QWidget*>(o))
        widget->setVisible(visible);
}

// A control that is not a time edit gives a null QTime.
QTime WidgetForm::time(const QString& name) const
{
    auto* edit = qobject_cast<QTimeEdit*>(find(name));
    return edit ? edit->time() : QTime();
}

void WidgetForm::setTime(const QString& name, const QTime& time)
{
    if (auto* edit = qobject_cast<QTimeEdit*>(find(name)))
        edit->setTime(time);
}

// Returns whether the focus was set. The page check refuses the page widgets themselves, which
// take no focus here.
bool WidgetForm::focus(const QString& name)
{
    auto* widget = qobject_cast<QWidget*>(find(name));
    // A control on a page not in view is not visible to its window and takes no focus.
    if (!widget || pageIndex(widget) >= 0 || !widget->isEnabled() ||
        !widget->isVisibleTo(widget->window()) || widget->focusPolicy() == Qt::NoFocus)
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}
