/*
 * Draws the toolbar pictures in code rather than loading image files. painterFor picks the drawing
 * function for each ToolbarIcon, and render runs it antialiased on a transparent pixmap whose
 * device pixel ratio equals the scale, so every drawing works in the same 32 by 32 logical units.
 * icon() renders each picture at scales 1 and 2 and also adds a greyed copy of each as the
 * Disabled mode, so Qt can choose the sharper one for the screen. drawArrow is shared by the Read
 * and Exit pictures.
 */
#include "app/ToolbarIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

constexpr int kSize = 32;

// An arrow pointing right, its tip at x 31, its tail starting at tailX.
void drawArrow(QPainter& p, const QColor& color, double tailX, QPointF offset)
{
    QPainterPath arrow;
    // The head spans y 9 to 23 with its back at x 24; the shaft runs from tailX to 24 between y 13
    // and 19.
    arrow.moveTo(31, 16);
    arrow.lineTo(24, 23);
    arrow.lineTo(24, 19);
    arrow.lineTo(tailX, 19);
    arrow.lineTo(tailX, 13);
    arrow.lineTo(24, 13);
    arrow.lineTo(24, 9);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Translating the path moves the whole arrow: Read's offset (-1, 6) puts the tip at (30, 22).
    p.drawPath(arrow.translated(offset));
}

void drawSearch(QPainter& p)
{
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
}

void drawStop(QPainter& p)
{
    QPainterPath octagon;
    // Vertices sit at 22.5 plus 45 degrees steps on radius 14 around (16, 16), so the edges face
    // straight up, down, left and right.
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(22.5 + 45.0 * i);
        const QPointF pt(16 + 14 * qCos(a), 16 + 14 * qSin(a));
        i == 0 ? octagon.moveTo(pt) : octagon.lineTo(pt);
    }
    octagon.closeSubpath();
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1.5));
    p.setBrush(QColor(0xD9, 0x28, 0x28));
    p.drawPath(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white bar runs from x 9 to 23 and y 14 to 18, centred on the octagon.
    p.drawRect(QRectF(9, 14, 14, 4));
}

void drawRead(QPainter& p)
{
    // A sheet with lines and an arrow pointing into it.
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 18, 25));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.5));
    for (int y = 9; y <= 21; y += 4)
        p.drawLine(QPointF(8, y), QPointF(20, y));
    drawArrow(p, QColor(0x2E, 0x8B, 0x57), 16, QPointF(-1, 6));
}

void drawOptions(QPainter& p)
{
    // A cog wheel.
    QPainterPath cog;
    const int teeth = 8;
    // Sixteen arcs of 22.5 degrees alternate between radius 14 and 10.5; each lineTo that joins
    // two of them draws a tooth flank, giving eight teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = 2 * M_PI * i / (teeth * 2);
        const double a1 = 2 * M_PI * (i + 1) / (teeth * 2);
        const double r = i % 2 == 0 ? 14.0 : 10.5;
        const QPointF from(16 + r * qCos(a0), 16 + r * qSin(a0));
        const QPointF to(16 + r * qCos(a1), 16 + r * qSin(a1));
        i == 0 ? cog.moveTo(from) : cog.lineTo(from);
        cog.lineTo(to);
    }
    cog.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    p.setBrush(QColor(0x8A, 0x94, 0xA0));
    // Subtracting the hole leaves the centre transparent instead of painting over it.
    p.drawPath(cog.subtracted(hole));
}

void drawClear(QPainter& p)
{
    // An eraser slanted over a line.
    p.setPen(QPen(QColor(0x66, 0x66, 0x66), 1.5));
    p.drawLine(QPointF(4, 28), QPointF(28, 28));
    // The translate and rotate also apply to both rounded rectangles below; the painter is local
    // to render, so the turn goes no further.
    p.translate(16, 15);
    p.rotate(-35);
    p.setBrush(QColor(0xF4, 0x8F, 0xB1));
    p.drawRoundedRect(QRectF(-12, -6, 14, 12), 2, 2);
    p.setBrush(QColor(0x42, 0x7B, 0xC8));
    p.drawRoundedRect(QRectF(2, -6, 10, 12), 2, 2);
}

void drawExit(QPainter& p)
{
    // An open door with an arrow leaving it.
    p.setPen(QPen(QColor(0x55, 0x33, 0x11), 1.5));
    p.setBrush(QColor(0xC8, 0x9B, 0x6A));
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setBrush(QColor(0x8B, 0x5A, 0x2B));
    QPolygonF leaf{QPointF(4, 3), QPointF(12, 6), QPointF(12, 31), QPointF(4, 29)};
    p.drawPolygon(leaf);
    drawArrow(p, QColor(0xC0, 0x20, 0x20), 15, QPointF(0, 0));
}

using Painter = void (*)(QPainter&);

Painter painterFor(ToolbarIcon which)
{
    switch (which) {
    case ToolbarIcon::Search:
        return drawSearch;
    case ToolbarIcon::Stop:
        return drawStop;
    case ToolbarIcon::Read:
        return drawRead;
    case ToolbarIcon::Options:
        return drawOptions;
    case ToolbarIcon::Clear:
        return drawClear;
    case ToolbarIcon::Exit:
        return drawExit;
    }
    // Reached only for a value outside the enum.
    return drawSearch;
}

QPixmap render(ToolbarIcon which, int scale)
{
    // At scale 2 the pixmap is 64 by 64 pixels but, with ratio 2, still 32 logical units.
    QPixmap pixmap(kSize * scale, kSize * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    painterFor(which)(p);
    return pixmap;
}

// The picture of a disabled button: grey and a little faded, but plain on the toolbar's blue
// (the style's own disabled picture is nearly white there).
QPixmap disabled(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grey is three quarters of the luminance, and alpha is cut the same way: opaque white
            // (255) becomes grey 191 with alpha 191.
            const int grey = qGray(line[x]) * 3 / 4;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 4);
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    // Taking the ratio from the source keeps the scale 2 copy at 32 logical units.
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

} // namespace

namespace ToolbarIcons {

QIcon icon(ToolbarIcon which)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        const QPixmap picture = render(which, scale);
        icon.addPixmap(picture);
        icon.addPixmap(disabled(picture), QIcon::Disabled);
    }
    return icon;
}

} // namespace ToolbarIcons
