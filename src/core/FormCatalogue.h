#pragma once
// FormCatalogue: every control of the main window, once: designer name, kind, the container it
// sits in, its captions in both languages, its items, initial value and limits. The window builds
// itself from this table; the in-memory form of the tests is seeded from it.
//
// A field with a caption gets a label of its own, named after the field with "Label" appended
// (Edit48 has Edit48Label).

#include "core/Choices.h"

#include <QString>
#include <QTime>
#include <span>

enum class ControlKind
{
    Window,    // a dialog itself: its title, and the columns of its own layout
    Page,      // a page of the page area
    Group,     // a framed box with a caption
    Panel,     // a frameless box
    Label,     // a caption of its own (fields get their labels automatically)
    Edit,      // one-line text
    Combo,     // fixed drop-down list
    EditCombo, // editable drop-down list
    Check,     // check box
    Radio,     // radio button
    Time,      // time-of-day picker
    Spin,      // number field
    Button,    // push button
    Memo,      // multi-line text
    Progress,  // progress bar
    Lamp,      // round indicator light (its colour is the window's business)
    Menu,      // a menu of the menu bar
    MenuItem,  // an entry of a menu
    Separator, // a separator line of a menu
};

enum class KeyFilter
{
    None,
    Digits, // "0" to "9" and backspace
    Phone,  // "0" to "9", "+" and backspace
};

struct Bilingual
{
    QString cn;
    QString en; // empty: the English interface keeps the Chinese text

    [[nodiscard]] const QString& text(bool english) const DTU_LIFETIMEBOUND
    {
        return english && !en.isEmpty() ? en : cn;
    }
};

struct ControlDef
{
    QString name;
    ControlKind kind = ControlKind::Edit;
    QString parent;    // page, group, panel or menu that holds it; "" for the toolbar
    Bilingual caption; // own caption, or the caption of a field's label
    // The field's name in English messages, where its caption stays Chinese in English too.
    QString messageNameEn;
    const Choice* choice = nullptr;
    QString text;   // initial text of an edit
    int index = -1; // initial selection of a list
    bool checked = false;
    bool checkable = false; // a menu entry with a check mark
    QTime time;
    int maxLength = 0;   // 0: no limit of its own
    int maxLengthEn = 0; // the limit in the English interface when it differs
    // Spin fields: the range the field allows; a maximum of 0 leaves the builder's widest range.
    int minimum = 0;
    int maximum = 0;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    KeyFilter filter = KeyFilter::None;
    Bilingual tooltip;

    // Layout hints of the window (the in-memory form has no use for them). A container lays its
    // children out in rows of `columns` cells, a cell being a label and its field, a box, a panel
    // or a check box; its buttons stand in a row of their own at its foot.
    int columns = 1;     // containers: cells per row
    int span = 1;        // cells of its row the control takes
    bool newRow = false; // starts a new row
    bool beside = false; // shares the cell of the control before it (a unit, a button)
};

// The controls of one window: the main window, or a dialog (whose first row is the dialog itself,
// kind Window; its other rows with no parent stand in the dialog's own layout).
using Catalogue = std::span<const ControlDef>;

namespace FormCatalogue {

[[nodiscard]] Catalogue mainWindow();
// The definition of one control of the main window, or nullptr.
[[nodiscard]] const ControlDef* find(const QString& name);
// The definition of one control of a catalogue, or nullptr.
[[nodiscard]] const ControlDef* find(Catalogue catalogue, const QString& name);
// Whether a control of this kind is a field with a label of its own when it has a caption.
[[nodiscard]] bool isField(ControlKind kind);
[[nodiscard]] QString labelName(const QString& fieldName);
// The name of a field in a message: its caption in that language, wholly in that language.
[[nodiscard]] QString messageName(const QString& fieldName, bool english);

} // namespace FormCatalogue
