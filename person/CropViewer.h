#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

/// The picture viewer of the crop overlay: the picture at a zoom, centred
/// where it is smaller than the viewer, panned by dragging with the left
/// button (or the arrow keys), with a selection frame of aspect 3 : 4 whose
/// corner handles resize it (never narrower than 50 pixels). The wheel zooms.
class TCropViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TCropViewer(QWidget* parent = nullptr);

    /// Shows `picture` zoomed to fit, scrolled to the start, with the frame
    /// at its start size in the middle.
    void SetPicture(const QImage& picture);
    /// No picture, zoom 1.
    void Clear();
    const QImage& Picture() const { return FPicture; }

    qreal Zoom() const { return FZoom; }
    /// Zooms keeping the viewer's centre on the same picture point.
    void SetZoom(qreal zoom);
    QPointF Scroll() const { return FScroll; }
    /// Scrolls, kept within the shown picture.
    void SetScroll(QPointF scroll);
    QRectF Frame() const { return FFrame; }
    /// Places the frame; its height decides, the width follows (3 : 4).
    void SetFrame(const QRectF& frame);

    /// The picture pixels inside the frame.
    QRect Region() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    /// The corner of the frame under `p` (0-3 clockwise from top-left), or -1.
    int HandleAt(QPointF p) const;
    QSizeF ShownSize() const;

    QImage FPicture;
    qreal FZoom = 1;
    QPointF FScroll;
    QRectF FFrame;
    bool IsMoved = false;   ///< a pan is in progress
    QPointF MoveStart;      ///< pointer position when the pan began
    QPointF FScrollStart;
    int FHandle = -1;       ///< corner being dragged
};
