#pragma once
// FuzzForm: the main window's controls in memory for the fuzz targets, seeded from the form
// catalogue like the tests' MemoryForm, without GoogleTest. A name the window does not have is a
// fault of the caller and aborts the run.

#include "app/FormView.h"

#include <QHash>

class FuzzForm final : public IFormView
{
public:
    // A copy of the window as the catalogue builds it (copying is cheaper than building).
    [[nodiscard]] static FuzzForm fresh();

    [[nodiscard]] bool has(const QString& name) const override;
    [[nodiscard]] QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    [[nodiscard]] int itemIndex(const QString& name) const override;
    void setItemIndex(const QString& name, int index) override;
    [[nodiscard]] QStringList items(const QString& name) const override;
    [[nodiscard]] bool checked(const QString& name) const override;
    void setChecked(const QString& name, bool checked) override;
    [[nodiscard]] bool enabled(const QString& name) const override;
    void setEnabled(const QString& name, bool enabled) override;
    [[nodiscard]] bool visible(const QString& name) const override;
    void setVisible(const QString& name, bool visible) override;
    [[nodiscard]] QTime time(const QString& name) const override;
    void setTime(const QString& name, const QTime& time) override;
    bool focus(const QString& name) override;

private:
    FuzzForm();

    struct Control
    {
        QString text;
        int index = -1;
        QStringList items;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        QTime time;
    };
    Control& at(const QString& name);
    const Control& at(const QString& name) const;
    QHash<QString, Control> m_controls;
};
