#pragma once
// MemoryForm: the main window's controls in memory, seeded from the form catalogue, for tests and
// fuzz targets of the logic without widgets. Asking for a name the window does not have is a
// fault of the caller: it goes to the unknown-name handler (the tests fail the test; the default
// aborts the run).

#include "core/FormCatalogue.h"
#include "core/FormView.h"

#include <QHash>
#include <functional>

class MemoryForm final : public IFormView
{
public:
    struct Control
    {
        ControlKind kind = ControlKind::Edit;
        QString text;
        int index = -1;
        QStringList items;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        QTime time;
        int position = 0; // progress bars
        int maximum = 100;
    };

    explicit MemoryForm(bool english = false);
    // The controls of another catalogue (a dialog's).
    explicit MemoryForm(Catalogue catalogue, bool english = false);

    // A copy of the window as the catalogue builds it in Chinese (copying is cheaper than
    // building).
    [[nodiscard]] static MemoryForm fresh();

    using UnknownNameHandler = std::function<void(const QString& name)>;
    static void setUnknownNameHandler(UnknownNameHandler handler);

    [[nodiscard]] bool has(const QString& name) const override;
    [[nodiscard]] QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    [[nodiscard]] int itemIndex(const QString& name) const override;
    void setItemIndex(const QString& name, int index) override;
    [[nodiscard]] QStringList items(const QString& name) const override;
    void setItems(const QString& name, const QStringList& items) override;
    [[nodiscard]] int position(const QString& name) const override;
    void setPosition(const QString& name, int position, int maximum) override;
    // A progress bar's end of range.
    [[nodiscard]] int maximum(const QString& name) const;
    [[nodiscard]] bool checked(const QString& name) const override;
    void setChecked(const QString& name, bool checked) override;
    [[nodiscard]] bool enabled(const QString& name) const override;
    void setEnabled(const QString& name, bool enabled) override;
    [[nodiscard]] bool visible(const QString& name) const override;
    void setVisible(const QString& name, bool visible) override;
    [[nodiscard]] QTime time(const QString& name) const override;
    void setTime(const QString& name, const QTime& time) override;
    bool focus(const QString& name) override;

    // The control with the keyboard focus ("" when focus() was never called successfully).
    QString focused;
    // Selects the entry with this text (the test's way of "choosing" it); -1 when none matches.
    void choose(const QString& name, const QString& entry);

private:
    Control& at(const QString& name);
    const Control& at(const QString& name) const;
    QHash<QString, Control> m_controls;
};
