/*
 * Paints a fast, low-detail picture of the tree using only filled rectangles. PaintTreeOverview
 * saves the painter state, turns off antialiasing, clips to the exposed region, and starts a
 * TOverviewPass at the root's scene position. The pass recurses through child nodes, adding each
 * child's position to the offset. It maps content rectangles to whole device pixels and draws each
 * node's lines, then its children, then its boxes. FillSummaryColor reduces each box fill to one
 * colour and caches the results for pictures.
 */
#include "treeview/TreeOverview.h"

#include <QColor>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"

namespace {

// Carries the painter and the view mapping for one paint call; Node recurses through it.
struct TOverviewPass
{
    QPainter& Painter;
    double Scale;
    QPointF Scroll;
    QRect Exposed;

    /// The device rectangle of a content rectangle, at least one pixel each way.
    QRect Device(const QRectF& r) const
    {
        // Content to device mapping: scale first, then subtract the scroll, which is already in
        // device units.
        const double x = r.x() * Scale - Scroll.x();
        const double y = r.y() * Scale - Scroll.y();
        // floor, not truncation, so rectangles partly left of or above the viewport round outward
        // and do not shift by a pixel.
        const int left = static_cast<int>(std::floor(x));
        const int top = static_cast<int>(std::floor(y));
        // Sizes are rounded and forced to at least 1, so a 4-unit line at scale 0.1 (0.4 pixel)
        // still paints one pixel.
        const int w = std::max(1, static_cast<int>(std::lround(r.width() * Scale)));
        const int h = std::max(1, static_cast<int>(std::lround(r.height() * Scale)));
        return {left, top, w, h};
    }

    void Line(const TNodeRect& line, QPointF offset)
    {
        // Hidden lines and empty rectangles are skipped.
        if (line.Visible && !line.Rect.isEmpty())
            Painter.fillRect(Device(line.Rect.translated(offset)), QColor::fromRgba(line.Color));
    }

    void Node(const TTreeControl& node, QPointF offset)
    {
        const QRect area = Device(QRectF(offset, QSizeF(node.Width(), node.Height())));
        // A node outside the exposed region is skipped together with its whole subtree, without
        // visiting the children.
        if (!area.intersects(Exposed))
            return;
        // A whole subtree narrower than two pixels is one stroke of the
        // sheet's colour: its parts would only paint the same pixels again.
        if (node.Width() * Scale < 2.0 && !node.Persons.isEmpty() && node.Persons.first().PersonRect) {
            Painter.fillRect(area, QColor::fromRgba(FillSummaryColor(node.Persons.first().PersonRect->Look().Fill)));
            return;
        }
        Line(node.HorizChildLine, offset);
        Line(node.PartnerLine, offset);
        for (const TPersonRec& rec : node.Persons) {
            Line(rec.ParentLine, offset);
            Line(rec.ChildLine, offset);
        }
        // Each child's position is relative to its parent, so the offsets add up down the tree.
        for (const TTreeControl* child : node.Childs)
            Node(*child, offset + child->pos());
        // Boxes over the lines, as in the full drawing.
        for (const TPersonRec& rec : node.Persons) {
            if (!rec.PersonRect)
                continue;
            const TreeLayout::TBoxLook& look = rec.PersonRect->Look();
            const QPointF at = offset + rec.PersonRect->pos();
            const QRgb sheet = FillSummaryColor(look.Fill);
            // Each box is one sheet-coloured rectangle; the photo column is drawn over it in the
            // same colour, darkened by a factor of 1.35.
            Painter.fillRect(Device(QRectF(at, look.Size)), QColor::fromRgba(sheet));
            if (!look.PhotoRect.isEmpty())
                Painter.fillRect(Device(look.PhotoRect.translated(at)), QColor::fromRgba(sheet).darker(135));
        }
    }
};

} // namespace

QRgb FillSummaryColor(const TFill& fill)
{
    // Kind values not handled by a case fall through to the plain colour at the end.
    switch (fill.Kind) {
    case TFillKind::Color:
        return fill.Color;
    case TFillKind::Gradient: {
        if (fill.Stops.isEmpty())
            return fill.Color;
        // Integer mean of each channel across all stops, truncated. Opaque red and opaque black
        // stops give red 127.
        int r = 0, g = 0, b = 0, a = 0;
        for (const TGradientStop& s : fill.Stops) {
            r += qRed(s.Color);
            g += qGreen(s.Color);
            b += qBlue(s.Color);
            a += qAlpha(s.Color);
        }
        const int n = static_cast<int>(fill.Stops.size());
        return qRgba(r / n, g / n, b / n, a / n);
    }
    case TFillKind::Picture: {
        if (fill.Bitmap.isNull())
            return fill.Color;
        // Pictures are shared between boxes; their mean is worked out once.
        static QHash<qint64, QRgb> cache;
        const qint64 key = fill.Bitmap.cacheKey();
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
        // Smooth scaling down to a single pixel averages the whole picture. The conversion first
        // gives a known 32-bit format.
        const QRgb mean = fill.Bitmap.convertToFormat(QImage::Format_ARGB32)
                              .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .pixel(0, 0);
        cache.insert(key, mean);
        return mean;
    }
    }
    return fill.Color;
}

void PaintTreeOverview(QPainter& painter, const TTreeControl& root, double scale, QPointF scroll, const QRect& exposed)
{
    // save/restore keeps the render hint and clip from leaking into the caller's painting.
    painter.save();
    // Without antialiasing the integer rectangles fill whole pixels and leave no blended edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(exposed);
    TOverviewPass pass{painter, scale, scroll, exposed};
    pass.Node(root, root.scenePos());
    painter.restore();
}
