/*
 * Paints a fixed-size round light. setColor repaints only when the colour actually changes, and
 * paintEvent draws a dark-rimmed circle centred in the widget.
 */
#include "app/Lamp.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kDiameter = 18;

} // namespace

Lamp::Lamp(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize Lamp::sizeHint() const
{
    return {kDiameter + 2, kDiameter + 2};
}

QSize Lamp::minimumSizeHint() const
{
    return sizeHint();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A thin dark rim keeps the light round on any background, green or black.
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(m_color);
    // Subtracting 2 keeps the 1-pixel pen inside: a 20x20 widget gets an 18-pixel circle starting
    // at 1.0.
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
