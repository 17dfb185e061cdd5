/*
 * Shows a picture at a zoom and scroll offset, with a 3 : 4 selection frame drawn over it in
 * widget coordinates. Every zoom and scroll change goes through SetZoom and SetScroll, which clamp
 * the value and repaint. A left press picks the mode: on a corner handle it resizes the frame,
 * elsewhere it pans the picture. Moves act on that mode until the release clears it. Because the
 * frame stays put in the widget while panning and zooming move the picture beneath it, Region maps
 * the frame to picture pixels through PersonLayout, using the current scroll, widget size and
 * zoom.
 */
#include "person/CropViewer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "person/PersonLayout.h"

namespace {
// Side of the drawn handle squares. HandleAt accepts points up to a full HandleSize from a corner
// on each axis, so the hit area is 20 × 20, twice the drawn square.
constexpr qreal HandleSize = 10;
// Bounds that SetZoom clamps to, so repeated wheel or key steps stop here.
constexpr qreal MinZoom = 1e-4;
constexpr qreal MaxZoom = 16;
} // namespace

TCropViewer::TCropViewer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CropViewer"));
    // Strong focus lets the arrow, plus and minus keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would only run while a button is held, and the cursor would
    // not change over the handles.
    setMouseTracking(true);
    setMinimumSize(100, 100);
}

void TCropViewer::SetPicture(const QImage& picture)
{
    FPicture = picture;
    // The fit is computed for the widget's size at the moment of the call.
    FZoom = PersonLayout::FitZoom(size(), FPicture.size());
    FScroll = {};
    const QSizeF f = PersonLayout::StartFrameSize(size());
    // Centres the frame: a 400 × 300 widget with a 150 × 200 start size puts its top-left at (125,
    // 50). FFrame is set directly here, so SetFrame's minimum and aspect rule are not applied.
    FFrame = QRectF(QPointF((width() - f.width()) / 2, (height() - f.height()) / 2), f);
    update();
}

void TCropViewer::Clear()
{
    FPicture = QImage();
    FZoom = 1;
    FScroll = {};
    update();
}

QSizeF TCropViewer::ShownSize() const
{
    return {FPicture.width() * FZoom, FPicture.height() * FZoom};
}

void TCropViewer::SetZoom(qreal zoom)
{
    // Clamping before the old zoom is saved means ZoomedScroll always works between two valid
    // zooms.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    const qreal old = FZoom;
    FZoom = zoom;
    // Put the same picture point back under the centre, as far as the
    // scroll range allows.
    SetScroll(PersonLayout::ZoomedScroll(FScroll, size(), FPicture.size(), old, FZoom));
}

void TCropViewer::SetScroll(QPointF scroll)
{
    // ShownSize uses the current FZoom, which is why SetZoom stores the new zoom before calling
    // this.
    FScroll = PersonLayout::ClampScroll(scroll, size(), ShownSize());
    update();
}

void TCropViewer::SetFrame(const QRectF& frame)
{
    // The minimum height is MinFrameWidth × 4 / 3, so the width, at 3 / 4 of the height, is never
    // below MinFrameWidth. A requested height of 200 gives a width of 150.
    const qreal h = std::max(frame.height(), PersonLayout::MinFrameWidth * 4 / 3);
    FFrame = QRectF(frame.topLeft(), QSizeF(h * 3 / 4, h));
    update();
}

QRect TCropViewer::Region() const
{
    return PersonLayout::CropRegion(FFrame, FScroll, size(), FPicture.size(), FZoom);
}

void TCropViewer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x30, 0x30, 0x30));
    if (!FPicture.isNull()) {
        const QPointF origin = PersonLayout::PictureOrigin(FScroll, size(), FPicture.size(), FZoom);
        // Smoothing is used only when the picture is scaled down. At zoom 1 and above, pixels are
        // drawn as sharp blocks.
        p.setRenderHint(QPainter::SmoothPixmapTransform, FZoom < 1);
        p.drawImage(QRectF(origin, ShownSize()), FPicture);
    }
    // Everything outside the frame is dimmed.
    QPainterPath outside;
    // Both rectangles go into one path, which fills with the odd-even rule by default, so the
    // frame's area becomes a hole and only the surroundings are darkened.
    outside.addRect(rect());
    outside.addRect(FFrame);
    p.fillPath(outside, QColor(0, 0, 0, 110));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(FFrame);
    // The brush is set only after the outline is drawn, so the frame stays unfilled while the
    // handles are filled.
    p.setBrush(Qt::white);
    for (const QPointF c : {FFrame.topLeft(), FFrame.topRight(), FFrame.bottomRight(), FFrame.bottomLeft()})
        p.drawRect(QRectF(c - QPointF(HandleSize / 2, HandleSize / 2), QSizeF(HandleSize, HandleSize)));
}

void TCropViewer::resizeEvent(QResizeEvent*)
{
    // A new widget size changes the allowed scroll range, so the current scroll is clamped again.
    SetScroll(FScroll);
}

int TCropViewer::HandleAt(QPointF p) const
{
    const QPointF corners[4] = {FFrame.topLeft(), FFrame.topRight(), FFrame.bottomRight(), FFrame.bottomLeft()};
    // Corners are tested in order and the first hit wins, so on a small frame where hit areas
    // overlap, the lower index gets the drag.
    for (int i = 0; i < 4; ++i)
        if (std::abs(p.x() - corners[i].x()) <= HandleSize && std::abs(p.y() - corners[i].y()) <= HandleSize)
            return i;
    return -1;
}

void TCropViewer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    FHandle = HandleAt(e->position());
    // A press off every handle starts a pan. The scroll at that moment is stored so each move is
    // measured from the start.
    if (FHandle < 0) {
        IsMoved = true;
        MoveStart = e->position();
        FScrollStart = FScroll;
        setCursor(Qt::SizeAllCursor);
    }
}

void TCropViewer::mouseMoveEvent(QMouseEvent* e)
{
    if (IsMoved) {
        // The scroll moves against the pointer so the picture follows it. Dragging 30 to the right
        // lowers the scroll by 30 from its starting value.
        SetScroll(FScrollStart - (e->position() - MoveStart));
        return;
    }
    if (FHandle >= 0) {
        // The corner opposite the dragged one stays where it is.
        const QPointF corners[4] = {FFrame.topLeft(), FFrame.topRight(), FFrame.bottomRight(), FFrame.bottomLeft()};
        // Adding 2 modulo 4 gives the diagonal opposite corner: 0 with 2, and 1 with 3.
        const QPointF anchor = corners[(FHandle + 2) % 4];
        const QPointF d = e->position() - anchor;
        // The height covers the pointer on both axes. For d = (90, -100), the candidates are 100
        // and 120, so h = 120 and w = 90.
        qreal h = std::max({std::abs(d.y()), std::abs(d.x()) * 4 / 3, PersonLayout::MinFrameWidth * 4 / 3});
        h = std::min(h, static_cast<qreal>(height()));
        const qreal w = h * 3 / 4;
        // Handles 0 and 3 are the left corners, so the frame reaches left of the anchor. Handles 0
        // and 1 are the top corners, so it reaches above it.
        const qreal left = (FHandle == 0 || FHandle == 3) ? anchor.x() - w : anchor.x();
        const qreal top = (FHandle == 0 || FHandle == 1) ? anchor.y() - h : anchor.y();
        SetFrame(QRectF(left, top, w, h));
        return;
    }
    const int handle = HandleAt(e->position());
    // Corners 0 and 2 lie on the top-left to bottom-right diagonal and get the matching diagonal
    // cursor.
    setCursor(handle == 0 || handle == 2 ? Qt::SizeFDiagCursor
              : handle >= 0              ? Qt::SizeBDiagCursor
                                         : Qt::ArrowCursor);
}

void TCropViewer::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Ends both modes and drops the cursor set at the start of a pan.
    IsMoved = false;
    FHandle = -1;
    unsetCursor();
}

void TCropViewer::wheelEvent(QWheelEvent* e)
{
    // One wheel notch is 120. Integer division drops smaller deltas, so a touchpad delta of 60
    // does not zoom, while two notches multiply the zoom by 1.21.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        SetZoom(FZoom * std::pow(1.1, steps));
    e->accept();
}

void TCropViewer::keyPressEvent(QKeyEvent* e)
{
    constexpr qreal step = 20;
    switch (e->key()) {
    case Qt::Key_Left: SetScroll(FScroll - QPointF(step, 0)); break;
    case Qt::Key_Right: SetScroll(FScroll + QPointF(step, 0)); break;
    case Qt::Key_Up: SetScroll(FScroll - QPointF(0, step)); break;
    case Qt::Key_Down: SetScroll(FScroll + QPointF(0, step)); break;
    case Qt::Key_Plus: SetZoom(FZoom * 1.1); break;
    case Qt::Key_Minus: SetZoom(FZoom / 1.1); break;
    // Keys not handled here go to the base class, and the event is not accepted here.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}
