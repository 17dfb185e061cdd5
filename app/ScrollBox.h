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

/// The scroll box of the tree view: a viewport over the content layer (the
/// scene), which holds at most one item, the root node of the drawn tree.
///
/// The content scale is the view's transform (equal in both directions);
/// the scroll position is the pair of scroll bar values, so a viewport point
/// p shows the content point (p + scroll) / scale. The content bounds run
/// from the origin to the root's bottom right corner. The background (the
/// tree style's) stays fixed behind the scrolling content.
class TScrollBox : public QGraphicsView
{
    Q_OBJECT
public:
    TScrollBox(TScrollBoxHandler& handler, QWidget* parent);

    QGraphicsScene* Content() const { return FScene; }
    /// The root node, or null.
    QGraphicsItem* Root() const;
    /// Makes `item` the root, putting it on the content layer when it is
    /// not there yet (the scene owns it then); null forgets the root without
    /// freeing it.
    void SetRoot(QGraphicsItem* item);
    /// Frees the root node (and everything under it).
    void FreeRoot();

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

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    TScrollBoxHandler& FHandler;
    QGraphicsScene* FScene;
    QGraphicsItem* FRoot = nullptr;
};
