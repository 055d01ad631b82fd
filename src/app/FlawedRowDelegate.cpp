/*
 * Draws the text of a row in dark red when the model's data under the given role converts to true,
 * after the base delegate has filled the style option.
 */
#include "app/FlawedRowDelegate.h"

#include <QColor>
#include <QPalette>

FlawedRowDelegate::FlawedRowDelegate(int role, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_role(role)
{}

void FlawedRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(m_role).toBool())
        return;
    // Selected rows keep the selection's own text colour, which stays readable.
    const QColor red(0x9B, 0x00, 0x00);
    option->palette.setColor(QPalette::Text, red);
    option->palette.setColor(QPalette::WindowText, red);
}
