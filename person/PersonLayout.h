#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>

/// The plain numbers behind the person editor's "Person" page and its crop
/// overlay, kept apart from the widgets so they are checked without a window.
namespace PersonLayout {

/// How the "Person" page arranges itself, chosen by the window width.
enum class TArrangement {
    Wide,     ///< 700 and more: portrait column left, captions left of fields
    Columns,  ///< 550-699: portrait column left, captions above fields
    Top,      ///< 400-549: portrait with its buttons on top, grid below
    Stacked,  ///< below 400: portrait, buttons, grid, one under the other
};

TArrangement ArrangementFor(int windowWidth);
/// Padding of every page's scroll area: 10 below a window width of 600, else 20.
int PagePadding(int windowWidth);

inline constexpr int RowCount = 10;
inline constexpr int PortraitColumnWidth = 250;
inline constexpr int ButtonColumnWidth = 200;
inline constexpr int WideRowHeight = 37;
inline constexpr int StackedRowHeight = 56;
inline constexpr int CaptionHeight = 20;
inline constexpr int FieldHeight = 30;
inline constexpr int ButtonHeight = 36;
inline constexpr int Gap = 6;

/// Where everything of the "Person" page goes, in the coordinates of the
/// page's scrolled content (its width is the page width).
struct TPageGeometry
{
    TArrangement Arrangement = TArrangement::Wide;
    QRect Portrait;                     ///< 3 : 4, height = width / 3 × 4
    std::array<QRect, 3> Buttons;       ///< "Show in family tree", "Change photo", "Delete this person"
    std::array<QRect, RowCount> Captions; ///< empty for hidden rows and rows without caption
    std::array<QRect, RowCount> Fields;   ///< empty for hidden rows
    int Height = 0;                     ///< content height including the bottom padding
};

/// The page for a window `windowWidth` wide whose page is `pageWidth` wide
/// (the scroll area's viewport). `captionWidth` is the widest caption plus 5
/// (used only where captions stand left of their fields); a row whose
/// `shown` entry is false takes no room (the collapsed death rows).
TPageGeometry PageGeometry(int windowWidth, int pageWidth, int captionWidth,
                           const std::array<bool, RowCount>& shown);

/// The part of a picture a crop frame shows, in picture pixels.
///
/// The viewer shows the picture `pictureSize` at `zoom` inside a client area
/// `viewerSize`, scrolled by `scroll` (content pixels) and centred on each
/// axis where the shown picture is smaller than the viewer. `frame` is in
/// viewer coordinates. Each edge is rounded to the nearest picture pixel;
/// the result may reach outside the picture when the frame does.
QRect CropRegion(const QRectF& frame, QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom);

/// Where the shown picture's top-left lies in viewer coordinates (the
/// centring offset minus the scroll position).
QPointF PictureOrigin(QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom);

/// The scroll position that keeps the picture point under the viewer's
/// centre there when the zoom changes from `zoom` to `newZoom` (not yet
/// kept within the scroll range: see ClampScroll).
QPointF ZoomedScroll(QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom, qreal newZoom);

/// `scroll` kept within what a picture shown `shownSize` large can scroll
/// in the viewer (0 on an axis where it is smaller).
QPointF ClampScroll(QPointF scroll, QSizeF viewerSize, QSizeF shownSize);

/// The zoom that fits a picture into a viewer with 10 pixels free on each side.
qreal FitZoom(QSizeF viewerSize, QSize pictureSize);

/// The crop frame's start size in a viewer: 225 × 300, or the viewer's
/// height (and 3/4 of it as width) when the viewer is less than 300 high;
/// never narrower than the 50 pixels minimum.
QSizeF StartFrameSize(QSizeF viewerSize);
inline constexpr qreal MinFrameWidth = 50;

} // namespace PersonLayout
