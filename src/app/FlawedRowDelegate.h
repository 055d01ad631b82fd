#pragma once
// FlawedRowDelegate: draws the rows of the frame monitor whose frame is cut or carries a bad sum
// in dark red, so that they stand out in a long session.

#include <QStyledItemDelegate>

class FlawedRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // role: the model's role that is true for such a row.
    FlawedRowDelegate(int role, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_role;
};
