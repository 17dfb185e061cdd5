#pragma once

// The fill of a box sheet or a background, shared by the tree style and the
// manager style, and how it is painted.

#include <QBrush>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QRgb>

class QPainter;

/// What fills the box sheet or the tree background; the stored integers.
enum class TFillKind : int { Picture = 0, Gradient = 1, Color = 2 };
/// Gradient shape; the stored integers.
enum class TGradientKind : int { Radial = 0, Linear = 1 };
/// How a background picture covers the view; the stored integers.
enum class TWrapMode : int { Tile = 0, Stretch = 1 };

/// One colour stop of a gradient: ARGB colour at an offset from 0 to 1.
/// For a radial gradient offset 0 lies on the rim and 1 in the centre; for a
/// linear one 0 is the top edge and 1 the bottom edge.
struct TGradientStop
{
    QRgb Color = 0;
    float Offset = 0;
    bool operator==(const TGradientStop&) const = default;
};
using TGradientStops = QList<TGradientStop>;

/// The fill of a rectangle: a stretched (or, for the background, possibly
/// tiled) picture, a gradient or a plain colour. All parts are kept whatever
/// the kind, so switching kinds keeps the other settings.
struct TFill
{
    TFillKind Kind = TFillKind::Color;
    QImage Bitmap;
    QRgb Color = 0xFFFFFFFF;
    TGradientKind GradientType = TGradientKind::Radial;
    TGradientStops Stops;
    TWrapMode WrapMode = TWrapMode::Tile;
    bool operator==(const TFill& o) const;
};

/// The brush of a gradient or colour fill, laid out over the bounding box of
/// whatever it paints (pictures are drawn by PaintFill); gradient stops follow
/// the conventions of TGradientStop.
QBrush FillBrush(const TFill& fill);
/// Paints `fill` into `rect` within the painter's current clip. Pictures are
/// stretched, or tiled when the fill's wrap mode says so.
void PaintFill(QPainter& painter, const TFill& fill, const QRectF& rect);
