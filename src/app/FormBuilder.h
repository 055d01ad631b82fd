#pragma once
// FormBuilder: makes the main window's controls from the form catalogue (pages, boxes, labels,
// fields, buttons, menus, toolbar, log pane), and a dialog's from its catalogue; lays them out,
// and switches their texts between the two languages.

#include "core/FormCatalogue.h"

#include <QString>

class QDialog;
class QFont;
class QMainWindow;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class WidgetForm;

class FormBuilder
{
public:
    struct Parts
    {
        QWidget* toolbar = nullptr;
        QTabWidget* pages = nullptr;
        QPlainTextEdit* log = nullptr;
    };

    // Builds every control with its Chinese caption, design value, limit and flags, each with its
    // designer name as object name.
    [[nodiscard]] static Parts build(QMainWindow& window);
    // A dialog from its catalogue (the first row is the dialog: its name and title).
    static void buildDialog(QDialog& dialog, Catalogue catalogue);

    // Captions, tooltips, list entries, accessible names and length limits of one language.
    // Entries without an English text keep their Chinese one.
    static void applyLanguage(WidgetForm& form, bool english);
    static void applyLanguage(WidgetForm& form, Catalogue catalogue, bool english);
    // A dialog's language: its design font, or Arial in English, and its captions.
    static void applyDialogLanguage(QWidget& dialog, const QFont& designFont, WidgetForm& form,
                                    Catalogue catalogue, bool english);
};
