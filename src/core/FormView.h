#pragma once
// FormView: the main window's controls as the logic sees them, addressed by designer name
// (Edit1, ComboBox13, CheckBox4, SpeedButton4, DateTimePicker1, N12 ...). Tag tables, checks,
// parameter-file keys and help texts are plain data keyed by these names.
//
// enabled() and visible() are the control's own flags, whatever its page or parent shows.
// Asking for a name the form does not have is a programming error (asserted in debug builds);
// release builds read empty values and ignore writes.

#include <QString>
#include <QStringList>
#include <QTime>

class IFormView
{
public:
    virtual ~IFormView() = default;

    [[nodiscard]] virtual bool has(const QString& name) const = 0;

    // The text of an edit, or the caption of a label, button, box, page or menu entry.
    [[nodiscard]] virtual QString text(const QString& name) const = 0;
    virtual void setText(const QString& name, const QString& text) = 0;

    // Choice lists: the selected position, -1 when nothing is selected. Setting a position
    // outside the list leaves nothing selected.
    [[nodiscard]] virtual int itemIndex(const QString& name) const = 0;
    virtual void setItemIndex(const QString& name, int index) = 0;
    [[nodiscard]] virtual QStringList items(const QString& name) const = 0;
    // Replaces the entries of a list; nothing is selected afterwards (an editable list shows no
    // text).
    virtual void setItems(const QString& name, const QStringList& items) = 0;

    // Progress bars: the position, within a range from 0 to maximum.
    [[nodiscard]] virtual int position(const QString& name) const = 0;
    virtual void setPosition(const QString& name, int position, int maximum) = 0;

    // Check boxes and radio buttons. Setting acts like a click: the window's enabling rules follow.
    [[nodiscard]] virtual bool checked(const QString& name) const = 0;
    virtual void setChecked(const QString& name, bool checked) = 0;

    [[nodiscard]] virtual bool enabled(const QString& name) const = 0;
    virtual void setEnabled(const QString& name, bool enabled) = 0;
    [[nodiscard]] virtual bool visible(const QString& name) const = 0;
    virtual void setVisible(const QString& name, bool visible) = 0;

    // Time pickers.
    [[nodiscard]] virtual QTime time(const QString& name) const = 0;
    virtual void setTime(const QString& name, const QTime& time) = 0;

    // Moves the keyboard focus to the control when it can take it (shown, enabled, on the page
    // in view); false otherwise.
    virtual bool focus(const QString& name) = 0;
};
