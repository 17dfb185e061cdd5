/*
 * Pure geometry for the person editor's "Person" page and its crop overlay; every function depends
 * only on its arguments and keeps no state. ArrangementFor and PagePadding turn the window width
 * into an arrangement and a padding. PageGeometry uses both to place the portrait, its three
 * buttons (PlaceButtons) and the ten rows (PlaceRows), and reports the content height. The crop
 * functions share PictureOrigin: CropRegion maps a viewer frame back to picture pixels,
 * ZoomedScroll keeps the centre point fixed across a zoom change, and ClampScroll then bounds that
 * scroll.
 */
#include "person/PersonLayout.h"

#include <algorithm>
#include <cmath>

namespace PersonLayout {

// Thresholds are tested from the widest down, so 700 gives Wide, 699 Columns, 549 Top and 399
// Stacked.
TArrangement ArrangementFor(int windowWidth)
{
    if (windowWidth >= 700)
        return TArrangement::Wide;
    if (windowWidth >= 550)
        return TArrangement::Columns;
    if (windowWidth >= 400)
        return TArrangement::Top;
    return TArrangement::Stacked;
}

int PagePadding(int windowWidth)
{
    return windowWidth < 600 ? 10 : 20;
}

namespace {

int PortraitHeightFor(int width)
{
    // Dividing first truncates: a width of 250 gives 83 × 4 = 332, not 333.
    return width / 3 * 4;
}

/// Lays the ten rows out from `top` in a column at `left`, `width` wide.
int PlaceRows(TPageGeometry& g, int left, int top, int width, int captionWidth, bool captionsLeft,
              const std::array<bool, RowCount>& shown)
{
    // Rows 4 (gender) and 7 (alive) carry their own texts and no caption.
    constexpr std::array<bool, RowCount> hasCaption = {true, true, true, true, false,
                                                       true, true, false, true, true};
    // Each row's rectangles are reset before the shown test, so a hidden row stays empty and adds
    // no height; the returned y lies just below the last shown row.
    int y = top;
    for (int row = 0; row < RowCount; ++row) {
        g.Captions[static_cast<size_t>(row)] = {};
        g.Fields[static_cast<size_t>(row)] = {};
        if (!shown[static_cast<size_t>(row)])
            continue;
        if (captionsLeft) {
            if (hasCaption[static_cast<size_t>(row)])
                g.Captions[static_cast<size_t>(row)] = QRect(left, y, captionWidth, WideRowHeight);
            // The field starts after the caption. With left 290, width 490 and captionWidth 100,
            // the field is at 390 and 390 wide; it is 0 wide when the caption fills the column.
            const int fieldLeft = left + captionWidth;
            g.Fields[static_cast<size_t>(row)] = QRect(fieldLeft, y, std::max(0, left + width - fieldLeft), WideRowHeight);
            y += WideRowHeight;
        } else {
            if (hasCaption[static_cast<size_t>(row)]) {
                g.Captions[static_cast<size_t>(row)] = QRect(left, y, width, CaptionHeight);
                g.Fields[static_cast<size_t>(row)] = QRect(left, y + CaptionHeight, width, FieldHeight);
            } else {
                // The control sits where a field would, level with its neighbours' fields.
                g.Fields[static_cast<size_t>(row)] = QRect(left, y + CaptionHeight, width, FieldHeight);
            }
            // A stacked row always advances 56, caption or not: 20 caption plus 30 field leaves 6
            // below the field.
            y += StackedRowHeight;
        }
    }
    return y;
}

/// Three buttons one under the other from `top`.
int PlaceButtons(TPageGeometry& g, int left, int top, int width)
{
    int y = top;
    for (QRect& b : g.Buttons) {
        b = QRect(left, y, width, ButtonHeight);
        y += ButtonHeight + Gap;
    }
    // The last gap is taken back, so the result is the last button's bottom edge: from top 0 the
    // buttons sit at 0, 42 and 84, and 120 is returned.
    return y - Gap;
}

} // namespace

TPageGeometry PageGeometry(int windowWidth, int pageWidth, int captionWidth,
                           const std::array<bool, RowCount>& shown)
{
    TPageGeometry g;
    g.Arrangement = ArrangementFor(windowWidth);
    const int pad = PagePadding(windowWidth);
    // The width between the paddings: a page 800 wide with padding 20 gives 760.
    const int inner = std::max(0, pageWidth - 2 * pad);
    int bottom = pad;
    switch (g.Arrangement) {
    case TArrangement::Wide:
    case TArrangement::Columns: {
        // Window and page 800 wide: the portrait is 250 × 332 at (20, 20) and the buttons start at
        // 352 + 12 = 364. The grid starts at 290 and is 20 + 760 − 290 = 490 wide.
        const int column = std::min(PortraitColumnWidth, inner);
        g.Portrait = QRect(pad, pad, column, PortraitHeightFor(column));
        const int buttonsEnd = PlaceButtons(g, pad, g.Portrait.bottom() + 1 + Gap * 2, column);
        const int gridLeft = pad + column + pad;
        const int gridWidth = std::max(0, pad + inner - gridLeft);
        const int rowsEnd = PlaceRows(g, gridLeft, pad, gridWidth, captionWidth,
                                      g.Arrangement == TArrangement::Wide, shown);
        // The page ends below whichever column, buttons or rows, reaches lower.
        bottom = std::max(buttonsEnd, rowsEnd);
        break;
    }
    case TArrangement::Top: {
        // The portrait takes what the button column leaves, up to the usual column.
        const int portrait = std::clamp(inner - ButtonColumnWidth - pad, 0, PortraitColumnWidth);
        g.Portrait = QRect(pad, pad, portrait, PortraitHeightFor(portrait));
        PlaceButtons(g, pad + portrait + pad, pad, std::min(ButtonColumnWidth, std::max(0, inner - portrait - pad)));
        const int gridTop = std::max(g.Portrait.bottom() + 1, g.Buttons[2].bottom() + 1) + pad;
        bottom = PlaceRows(g, pad, gridTop, inner, captionWidth, false, shown);
        break;
    }
    case TArrangement::Stacked: {
        const int portrait = std::min(PortraitColumnWidth, inner);
        // Centred in the inner width: page 300, padding 10 and inner 280 put the 250-wide portrait
        // at x 25.
        g.Portrait = QRect(pad + (inner - portrait) / 2, pad, portrait, PortraitHeightFor(portrait));
        const int buttonsEnd = PlaceButtons(g, pad, g.Portrait.bottom() + 1 + Gap * 2, inner);
        bottom = PlaceRows(g, pad, buttonsEnd + pad, inner, captionWidth, false, shown);
        break;
    }
    }
    // The padding is added below the content as well.
    g.Height = bottom + pad;
    return g;
}

QPointF PictureOrigin(QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom)
{
    // A picture smaller than the viewer on an axis is centred on that axis
    // and cannot scroll there; only the centring offset lies before it.
    const qreal shownW = pictureSize.width() * zoom;
    const qreal shownH = pictureSize.height() * zoom;
    // Example: a picture 100 wide at zoom 2 is shown 200 wide in a viewer 300 wide, so its offset
    // is 50.
    const qreal offsetX = shownW < viewerSize.width() ? (viewerSize.width() - shownW) / 2 : 0;
    const qreal offsetY = shownH < viewerSize.height() ? (viewerSize.height() - shownH) / 2 : 0;
    return {offsetX - scroll.x(), offsetY - scroll.y()};
}

QRect CropRegion(const QRectF& frame, QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom)
{
    const QPointF origin = PictureOrigin(scroll, viewerSize, pictureSize, zoom);
    // Edges are rounded to the nearest picture pixel. With an origin at x 50 and zoom 2, a frame
    // from 60 to 260 gives 5 and 105. QRect's right edge is inclusive, hence the − 1 below, which
    // yields a width of 100.
    const auto toPicture = [zoom](qreal v) { return static_cast<int>(std::lround(v / zoom)); };
    const int left = toPicture(frame.left() - origin.x());
    const int top = toPicture(frame.top() - origin.y());
    const int right = toPicture(frame.right() - origin.x());
    const int bottom = toPicture(frame.bottom() - origin.y());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPointF ZoomedScroll(QPointF scroll, QSizeF viewerSize, QSize pictureSize, qreal zoom, qreal newZoom)
{
    const QPointF centre(viewerSize.width() / 2.0, viewerSize.height() / 2.0);
    // The picture point under the centre at the old zoom. The new scroll s solves centred − s +
    // point × newZoom = centre, which is what the return computes.
    const QPointF picturePoint = (centre - PictureOrigin(scroll, viewerSize, pictureSize, zoom)) / zoom;
    const QPointF centred = PictureOrigin({}, viewerSize, pictureSize, newZoom);
    return centred + picturePoint * newZoom - centre;
}

QPointF ClampScroll(QPointF scroll, QSizeF viewerSize, QSizeF shownSize)
{
    // The max with 0 keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a smaller picture therefore gets 0.
    return {std::clamp(scroll.x(), 0.0, std::max(0.0, shownSize.width() - viewerSize.width())),
            std::clamp(scroll.y(), 0.0, std::max(0.0, shownSize.height() - viewerSize.height()))};
}

qreal FitZoom(QSizeF viewerSize, QSize pictureSize)
{
    // Guards the divisions below against a zero picture width or height.
    if (pictureSize.isEmpty())
        return 1;
    // A viewer of 420 × 320 and a picture of 800 × 600 give min(400 / 800, 300 / 600) = 0.5. A
    // viewer 15 wide goes negative and falls back to 1 / 800.
    const qreal z = std::min((viewerSize.width() - 20) / pictureSize.width(),
                             (viewerSize.height() - 20) / pictureSize.height());
    // A viewer smaller than its margins still shows something.
    return z > 0 ? z : 1.0 / std::max(pictureSize.width(), pictureSize.height());
}

QSizeF StartFrameSize(QSizeF viewerSize)
{
    // A viewer 200 high gives 150 × 200. One 40 high is raised to 66.67 high, so the frame keeps
    // the 50 minimum width.
    qreal h = 300;
    if (viewerSize.height() < 300)
        h = viewerSize.height();
    h = std::max(h, MinFrameWidth * 4 / 3);
    return {h * 3 / 4, h};
}

} // namespace PersonLayout
