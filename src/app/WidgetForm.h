#pragma once
// WidgetForm: the form view over the real widgets of the main window or of a dialog, found by
// object name.

#include "core/FormCatalogue.h"
#include "core/FormView.h"

#include <QHash>
#include <QPointer>

class QObject;
class QTabWidget;
class QWidget;

class WidgetForm final : public IFormView
{
public:
    // Indexes every control of the catalogue (and every field's label) under root, root itself
    // included (a dialog's title); pages are the pages of `pages`, when the window has them.
    WidgetForm(QWidget& root, QTabWidget& pages);
    WidgetForm(QWidget& root, Catalogue catalogue, QTabWidget* pages = nullptr);

    [[nodiscard]] bool has(const QString& name) const override;
    [[nodiscard]] QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    [[nodiscard]] int itemIndex(const QString& name) const override;
    void setItemIndex(const QString& name, int index) override;
    [[nodiscard]] QStringList items(const QString& name) const override;
    void setItems(const QString& name, const QStringList& items) override;
    [[nodiscard]] int position(const QString& name) const override;
    void setPosition(const QString& name, int position, int maximum) override;
    [[nodiscard]] bool checked(const QString& name) const override;
    void setChecked(const QString& name, bool checked) override;
    [[nodiscard]] bool enabled(const QString& name) const override;
    void setEnabled(const QString& name, bool enabled) override;
    [[nodiscard]] bool visible(const QString& name) const override;
    void setVisible(const QString& name, bool visible) override;
    [[nodiscard]] QTime time(const QString& name) const override;
    void setTime(const QString& name, const QTime& time) override;
    bool focus(const QString& name) override;

    // The widget, action or menu of that name; nullptr when the window has none.
    [[nodiscard]] QObject* object(const QString& name) const;

private:
    [[nodiscard]] QObject* find(const QString& name) const;
    // The position of a page in the page area, -1 when the name is no page.
    [[nodiscard]] int pageIndex(const QObject* object) const;

    QHash<QString, QPointer<QObject>> m_objects;
    QTabWidget* m_pages = nullptr;
};
