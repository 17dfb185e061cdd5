#pragma once

#include <QPointF>
#include <QRect>
#include <QRgb>

class QPainter;
class TTreeControl;
struct TFill;

/// Below this on-screen box width (device pixels) the tree view draws the
/// tree in low detail: names, dates and pictures are no longer legible there.
inline constexpr double LowDetailBoxWidth = 24.0;

/// One colour that stands for a fill at a glance: the colour, the mean of
/// the gradient stops, or the mean colour of the picture.
QRgb FillSummaryColor(const TFill& fill);

/// Paints the drawing under `root` in low detail into the viewport region
/// `exposed`: every box as a rectangle in its sheet's colour with a darker
/// picture column, every visible connector line in its colour, each at least
/// one pixel wide. A viewport point p shows the content point
/// (p + scroll) / scale. Subtrees outside `exposed` are skipped.
void PaintTreeOverview(QPainter& painter, const TTreeControl& root, double scale, QPointF scroll, const QRect& exposed);
