/*
 * Turns a TFill into painting. FillBrush builds a solid-colour or gradient brush. PaintFill fills
 * a rectangle with that brush, or with the fill's picture, either tiled from the rectangle's
 * corner or stretched over it.
 */
#include "style/Fill.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

bool TFill::operator==(const TFill& o) const
{
    // Pictures compare by cacheKey, so two copies of one image are equal, but two separately
    // loaded identical images are not.
    return Kind == o.Kind && Color == o.Color && GradientType == o.GradientType && Stops == o.Stops
        && WrapMode == o.WrapMode && Bitmap.cacheKey() == o.Bitmap.cacheKey();
}

QBrush FillBrush(const TFill& fill)
{
    if (fill.Kind != TFillKind::Gradient)
        return QBrush(QColor::fromRgba(fill.Color));
    QGradientStops stops;
    const bool radial = fill.GradientType == TGradientKind::Radial;
    for (const TGradientStop& s : fill.Stops) {
        // A radial gradient runs from the rim (0) to the centre (1).
        const qreal at = std::clamp<qreal>(radial ? 1.0 - s.Offset : s.Offset, 0, 1);
        stops.append({at, QColor::fromRgba(s.Color)});
    }
    // The radial flip can leave stops descending, and gradients need ascending positions.
    // stable_sort keeps stops at equal positions in their given order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    // Both gradients are laid out over the painted shape's bounding box: the
    // radial one as the ellipse touching its edges, the linear one top down.
    if (radial) {
        QRadialGradient g(QPointF(0.5, 0.5), 0.5);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setStops(stops);
        return QBrush(g);
    }
    QLinearGradient g(QPointF(0, 0), QPointF(0, 1));
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setStops(stops);
    return QBrush(g);
}

void PaintFill(QPainter& painter, const TFill& fill, const QRectF& rect)
{
    if (fill.Kind == TFillKind::Picture) {
        if (fill.Bitmap.isNull())
            return;
        if (fill.WrapMode == TWrapMode::Tile) {
            QBrush brush(fill.Bitmap);
            // Shifting the brush to the rectangle's corner starts the tiles there instead of at
            // the painter's origin.
            brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
            painter.fillRect(rect, brush);
        } else {
            painter.drawImage(rect, fill.Bitmap);
        }
        return;
    }
    painter.fillRect(rect, FillBrush(fill));
}
