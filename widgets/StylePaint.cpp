/*
 * Holds painting helpers used by the style editors: a checkerboard for showing translucent
 * colours, the frame colour taken from a widget's palette, and a two-tone ring marker.
 */
#include "widgets/StylePaint.h"

#include <QPainter>
#include <QWidget>

void PaintChecker(QPainter& p, const QRectF& r, double cell)
{
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0xFF, 0xFF, 0xFF));
    const QColor dark(0xD0, 0xD0, 0xD0);
    // Cells whose column and row indexes sum to an odd number are dark, so the top-left cell is
    // white and its right-hand neighbour dark; the clip cuts off partial cells at the edges.
    for (double y = r.top(); y < r.bottom(); y += cell)
        for (double x = r.left(); x < r.right(); x += cell)
            if ((static_cast<int>((x - r.left()) / cell) + static_cast<int>((y - r.top()) / cell)) % 2)
                p.fillRect(QRectF(x, y, cell, cell), dark);
    p.restore();
}

QColor FrameColor(const QWidget* w)
{
    return w->palette().color(QPalette::Mid);
}

void PaintRing(QPainter& p, QPointF c, double r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.drawEllipse(c, r, r);
    // The white 1.5-pixel line on the 3-pixel dark one leaves a 0.75-pixel dark edge on each side.
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(c, r, r);
}
