#pragma once
// FieldInput: the help and input behaviour of the fields of a window: the help text that replaces
// the log pane when a field of the main window is entered, the key filters of the numeric and
// telephone fields (of the dialogs too), and the output interval that becomes "0" when left empty.

#include "core/FormCatalogue.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class IFeedback;
class WidgetForm;
struct ProgramState;

class FieldInput final : public QObject
{
    Q_OBJECT
public:
    // catalogue: the window's controls (the main window's unless given).
    FieldInput(const ProgramState& state, IFeedback& feedback, WidgetForm& form,
               QObject* parent = nullptr);
    FieldInput(const ProgramState& state, IFeedback& feedback, WidgetForm& form,
               Catalogue catalogue, QObject* parent = nullptr);
    // The key filters of a window's fields alone, for a dialog that has no help to show.
    FieldInput(const ProgramState& state, WidgetForm& form, Catalogue catalogue,
               QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field
    {
        QString name;
        KeyFilter filter = KeyFilter::None;
        bool help = false;
        bool zeroWhenEmpty = false;
    };

    FieldInput(const ProgramState& state, IFeedback* feedback, WidgetForm& form,
               Catalogue catalogue, QObject* parent);

    void entered(QObject* watched, const Field& field);
    void left(QObject* watched, const Field& field);
    [[nodiscard]] static bool refusesKey(const Field& field, QEvent* event);
    [[nodiscard]] static bool filterInputMethod(QObject* watched, const Field& field,
                                                QEvent* event);

    const ProgramState& m_state;
    IFeedback* m_feedback; // nullptr: no help is shown
    QHash<QObject*, Field> m_fields;
    // The field the user is in: a field entered again after the window or a popup had the
    // focus is not entered anew, so a message box never wipes the log pane on its way out.
    QPointer<QObject> m_current;
};
