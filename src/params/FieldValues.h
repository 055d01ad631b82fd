#pragma once
// FieldValues: a form without a window that only remembers what is written into it. The decoders
// fill it as they would fill the main window, so that two sets of records can be compared field
// by field (what a set sent, what the device gave back) without touching what the user sees.

#include "core/FormView.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

class FieldValues final : public IFormView
{
public:
    // The fields written, in the order they were first written.
    [[nodiscard]] const QStringList& written() const { return m_order; }
    [[nodiscard]] bool wasWritten(const QString& name) const { return m_values.contains(name); }
    // A field's value as the user reads it: the text, the list's entry, the check, the time.
    [[nodiscard]] QString shown(const QString& name, bool english) const;

    [[nodiscard]] bool has(const QString&) const override { return true; }
    [[nodiscard]] QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    [[nodiscard]] int itemIndex(const QString& name) const override;
    void setItemIndex(const QString& name, int index) override;
    [[nodiscard]] QStringList items(const QString& name) const override;
    void setItems(const QString&, const QStringList&) override {}
    [[nodiscard]] int position(const QString&) const override { return 0; }
    void setPosition(const QString&, int, int) override {}
    [[nodiscard]] bool checked(const QString& name) const override;
    void setChecked(const QString& name, bool checked) override;
    [[nodiscard]] bool enabled(const QString&) const override { return true; }
    void setEnabled(const QString&, bool) override {}
    [[nodiscard]] bool visible(const QString&) const override { return true; }
    void setVisible(const QString&, bool) override {}
    [[nodiscard]] QTime time(const QString& name) const override;
    void setTime(const QString& name, const QTime& time) override;
    bool focus(const QString&) override { return false; }

private:
    enum class Kind
    {
        Text,
        Index,
        Check,
        Time
    };
    struct Value
    {
        Kind kind = Kind::Text;
        QString text;
        int index = -1;
        bool checked = false;
        QTime time;
    };
    Value& slot(const QString& name, Kind kind);
    [[nodiscard]] static QStringList shownItems(const QString& name, bool english);

    QHash<QString, Value> m_values;
    QStringList m_order;
};
