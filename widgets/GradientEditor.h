#pragma once

#include <QRgb>
#include <QWidget>

#include "style/Fill.h"

/// The gradient editor: the gradient drawn on a bar with a marker for
/// each colour point below it. Click a marker to select it, drag it to
/// move it, click the bar to add a point there (in the colour the gradient
/// has at that place). Drag a marker down off the editor, or press Delete,
/// to remove the selected point (two always stay). Offsets run 0 (left) to 1.
class TGradientEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TGradientEditor(QWidget* parent = nullptr);

    const TGradientStops& Stops() const { return FStops; }
    /// Shows the points; selects the first. No signal.
    void SetStops(const TGradientStops& stops);
    int CurrentIndex() const { return FCurrent; }
    void SetCurrentIndex(int index);
    QRgb CurrentColor() const;
    /// Recolours the selected point; emits Changed().
    void SetCurrentColor(QRgb color);
    /// Adds a point at `offset` in the colour the gradient has there and
    /// selects it; emits Changed() and CurrentChanged().
    int AddStop(float offset);
    /// Moves point `index` to `offset` (clamped to 0 .. 1); emits Changed().
    void MoveStop(int index, float offset);
    /// Removes point `index` unless only two are left; emits Changed().
    bool RemoveStop(int index);

    /// The colour of the gradient at `offset`, interpolated between points.
    static QRgb ColorAt(const TGradientStops& stops, float offset);

    /// Geometry, for the mouse and for tests: the bar, and the marker of point `index`.
    QRectF BarRect() const;
    QRectF MarkerRect(int index) const;

    QSize sizeHint() const override { return {240, 46}; }
    QSize minimumSizeHint() const override { return {80, 46}; }

signals:
    /// The user changed the points (colour, place, added or removed).
    void Changed();
    /// Another point was selected.
    void CurrentChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    int MarkerAt(QPointF p) const;
    float OffsetAt(double x) const;

    TGradientStops FStops;
    int FCurrent = 0;
    int FDragging = -1;
    bool FDragRemoves = false;
};
