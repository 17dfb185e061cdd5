#pragma once

#include <QGraphicsView>
#include <QPointF>

#include <functional>

class QGestureEvent;
class QGraphicsItem;
class QGraphicsScene;

/// Receiver of the tree view's input; the main window implements it.
class TScrollBoxHandler
{
public:
    virtual ~TScrollBoxHandler() = default;
    virtual void ScrollBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos) = 0;
    virtual void ScrollBoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF pos) = 0;
    virtual void ScrollBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos) = 0;
    /// Returns true when the wheel event was used (and must not scroll).
    virtual bool ScrollBoxMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPointF pos) = 0;
    virtual void ScrollBoxResized() = 0;
    /// A zoom gesture: `begin`/`end` flags and the finger distance.
    virtual void ScrollBoxGesture(bool begin, bool end, qreal distance, QPointF pos) = 0;
};

/// The scroll box of the tree view: a viewport over the scene of the drawn
/// tree, whose content layer holds at most one item, the root node.
///
/// The content scale is the view's transform (equal in both directions);
/// the scroll position is the pair of scroll bar values, so a viewport point
/// p shows the content point (p + scroll) / scale. The content bounds run
/// from the origin to the root's bottom right corner. The background (the
/// tree style's) stays fixed behind the scrolling content.
///
/// Mouse input on the background goes to the handler; input that an item
/// of the drawing takes (a person box) reaches the handler through the item.
class TScrollBox : public QGraphicsView
{
    Q_OBJECT
public:
    TScrollBox(TScrollBoxHandler& handler, QWidget* parent);

    /// The root node, or null.
    QGraphicsItem* Root() const { return RootItem ? RootItem() : nullptr; }
    /// Where the root node comes from (the drawing's owner); none by default.
    std::function<QGraphicsItem*()> RootItem;
    /// Size of the root node in content units (its bounding box by default).
    std::function<QSizeF(QGraphicsItem*)> RootSize;

    qreal Scale() const;
    /// Sets both scale factors.
    void SetScale(qreal s);
    QPointF ScrollPosition() const;
    /// Scrolls to (x, y), clipped to the scroll range.
    void SetScrollPosition(QPointF pos);
    /// Client width and height (W, H).
    QSize ClientSize() const;
    /// Recomputes the content bounds (origin to the root's far corner).
    void CalcContentBounds();
    /// Places the root: centred while the tree is smaller than the view,
    /// otherwise at the top left corner.
    void Realign();

    /// The brush painted behind the content, fixed to the viewport.
    std::function<void(QPainter&, const QRectF&)> PaintBackground;
    /// Draws the content in low detail into the exposed viewport rectangle
    /// (scale, scroll position, exposed). Used instead of the items when
    /// LowDetail says so; none by default.
    std::function<void(QPainter&, qreal, QPointF, const QRect&)> PaintLowDetail;
    /// Whether the content is drawn in low detail now.
    std::function<bool()> LowDetail;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool ItemHasMouse() const;

    TScrollBoxHandler& FHandler;
    qreal FNativeDistance = 100;
};
