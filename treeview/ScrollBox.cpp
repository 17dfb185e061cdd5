/*
 * Wraps QGraphicsView as the tree's scroll box. The view transform is the uniform zoom, the scroll
 * bars hold the scroll position, and the scene rect spans from the origin to the root item's far
 * corner. Mouse input that no item grabs, wheel turns, resizes and zoom gestures go to the
 * handler. Pinch and touch-pad gestures both become a finger distance that starts at 100. The
 * background and an optional low-detail rendering are painted through callbacks in viewport
 * pixels.
 */
#include "treeview/ScrollBox.h"

#include <QGestureEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TScrollBox::TScrollBox(TScrollBoxHandler& handler, QWidget* parent)
    : QGraphicsView(parent)
    , FHandler(handler)
{
    setObjectName(QStringLiteral("ScrollBox"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without anchors, a new transform or size leaves the scroll bars alone; keeping the tree
    // centred is left to Realign.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setFocusPolicy(Qt::NoFocus);
    // The background stays put while the content scrolls, so every scroll
    // repaints the viewport instead of moving its pixels.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing, true);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    viewport()->grabGesture(Qt::PinchGesture);
    RootSize = [](QGraphicsItem* item) { return item->boundingRect().size(); };
}

qreal TScrollBox::Scale() const
{
    // Horizontal factor of the transform; SetScale keeps both factors equal, so this one stands
    // for both.
    return transform().m11();
}

void TScrollBox::SetScale(qreal s)
{
    setTransform(QTransform::fromScale(s, s));
}

QPointF TScrollBox::ScrollPosition() const
{
    return {qreal(horizontalScrollBar()->value()), qreal(verticalScrollBar()->value())};
}

void TScrollBox::SetScrollPosition(QPointF pos)
{
    // Rounded to whole scroll bar steps; QScrollBar clamps values outside its range.
    horizontalScrollBar()->setValue(qRound(pos.x()));
    verticalScrollBar()->setValue(qRound(pos.y()));
}

QSize TScrollBox::ClientSize() const
{
    return viewport()->size();
}

void TScrollBox::CalcContentBounds()
{
    QRectF bounds(0, 0, 0, 0);
    if (QGraphicsItem* root = Root()) {
        const QSizeF size = RootSize(root);
        // A root at (50, 20) sized 300x200 gives bounds from (0, 0) to (350, 220); without a root
        // the bounds stay an empty rectangle at the origin.
        bounds.setRight(std::max(0.0, root->pos().x() + size.width()));
        bounds.setBottom(std::max(0.0, root->pos().y() + size.height()));
    }
    // Scene and view rects are both set so the view's scroll range matches the content; each is
    // written only when it differs.
    if (scene() && bounds != scene()->sceneRect())
        scene()->setSceneRect(bounds);
    if (bounds != sceneRect())
        setSceneRect(bounds);
}

void TScrollBox::Realign()
{
    QGraphicsItem* root = Root();
    if (!root)
        return;
    const QSizeF size = RootSize(root);
    const QSize client = ClientSize();
    const qreal s = Scale();
    // Half the client size in content units minus half the root. A client 800 wide at scale 2 is
    // 400 units, so a root 100 wide goes to x = 150 and its centre lands at the viewport's centre.
    // A root wider than 400 units stays at 0.
    const qreal x = std::max(0.0, client.width() / 2.0 / s - size.width() / 2);
    const qreal y = std::max(0.0, client.height() / 2.0 / s - size.height() / 2);
    if (root->pos() != QPointF(x, y))
        root->setPos(x, y);
}

bool TScrollBox::ItemHasMouse() const
{
    return scene() && scene()->mouseGrabberItem();
}

void TScrollBox::mousePressEvent(QMouseEvent* e)
{
    // The base class runs first, so an item under the cursor can grab the mouse before the check.
    QGraphicsView::mousePressEvent(e);
    // A press that no item took is a press on the background.
    if (!ItemHasMouse())
        FHandler.ScrollBoxMouseDown(e->button(), e->modifiers(), e->position());
}

void TScrollBox::mouseMoveEvent(QMouseEvent* e)
{
    if (!ItemHasMouse())
        FHandler.ScrollBoxMouseMove(e->buttons(), e->modifiers(), e->position());
    QGraphicsView::mouseMoveEvent(e);
}

void TScrollBox::mouseReleaseEvent(QMouseEvent* e)
{
    // Read before the base class releases the grabbing item; checked afterwards, every release
    // would look like a release on the background.
    const bool item = ItemHasMouse();
    QGraphicsView::mouseReleaseEvent(e);
    if (!item)
        FHandler.ScrollBoxMouseUp(e->button(), e->modifiers(), e->position());
}

void TScrollBox::wheelEvent(QWheelEvent* e)
{
    // Vertical turns take precedence; the horizontal delta is used only when the vertical one is
    // zero.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (FHandler.ScrollBoxMouseWheel(e->modifiers(), delta, e->position())) {
        e->accept();
        return;
    }
    QGraphicsView::wheelEvent(e);
}

void TScrollBox::resizeEvent(QResizeEvent* e)
{
    // The base class runs first, so the handler reads the new viewport size.
    QGraphicsView::resizeEvent(e);
    FHandler.ScrollBoxResized();
}

bool TScrollBox::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            // The gesture centre comes in global coordinates and is mapped into the viewport.
            const QPointF pos = viewport()->mapFromGlobal(pinch->centerPoint().toPoint());
            // The finger distance relative to the start of the gesture.
            const qreal distance = pinch->totalScaleFactor() * 100.0;
            FHandler.ScrollBoxGesture(pinch->state() == Qt::GestureStarted,
                                      pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled,
                                      distance, pos);
            ge->accept(pinch);
        }
        return true;
    }
    if (e->type() == QEvent::NativeGesture) {
        auto* ne = static_cast<QNativeGestureEvent*>(e);
        // Touch pads report relative steps; their product stands for the
        // finger distance.
        switch (ne->gestureType()) {
        case Qt::BeginNativeGesture:
            FNativeDistance = 100;
            FHandler.ScrollBoxGesture(true, false, FNativeDistance, ne->position());
            break;
        case Qt::ZoomNativeGesture:
            // Zoom values multiply up: 100, then +0.1 gives 110, then -0.1 gives 99.
            FNativeDistance *= 1.0 + ne->value();
            FHandler.ScrollBoxGesture(false, false, FNativeDistance, ne->position());
            break;
        case Qt::EndNativeGesture:
            FHandler.ScrollBoxGesture(false, true, FNativeDistance, ne->position());
            break;
        default:
            break;
        }
        // Other native gestures are swallowed as well, so none of them reaches the base class.
        e->accept();
        return true;
    }
    return QGraphicsView::viewportEvent(e);
}

void TScrollBox::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!PaintBackground) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    painter->save();
    // Painting in viewport pixels keeps the background fixed while the content scrolls and zooms;
    // restore gives the items their scene transform back.
    painter->resetTransform();
    PaintBackground(*painter, QRectF(viewport()->rect()));
    painter->restore();
}

void TScrollBox::paintEvent(QPaintEvent* e)
{
    // The low-detail path needs both callbacks set and LowDetail reporting true; otherwise the
    // items are drawn as usual.
    if (!PaintLowDetail || !LowDetail || !LowDetail()) {
        QGraphicsView::paintEvent(e);
        return;
    }
    // Items are not drawn at all on this path: the whole background is repainted, then
    // PaintLowDetail covers the exposed rectangle.
    QPainter p(viewport());
    const QRect exposed = e->rect();
    if (PaintBackground)
        PaintBackground(p, QRectF(viewport()->rect()));
    else
        p.fillRect(exposed, backgroundBrush());
    PaintLowDetail(p, Scale(), ScrollPosition(), exposed);
}
