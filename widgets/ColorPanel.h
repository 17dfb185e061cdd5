#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>

/// A colour chooser: a saturation/brightness square, a hue strip and an
/// opacity strip. Drag in any of them to change the colour.
class TColorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TColorPanel(QWidget* parent = nullptr);
    QRgb Color() const;
    /// Shows `color` (ARGB); no signal.
    void SetColor(QRgb color);
    QSize sizeHint() const override { return {240, 150}; }
    QSize minimumSizeHint() const override { return {120, 80}; }

signals:
    /// The user changed the colour.
    void ColorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    enum class TPart { None, Square, Hue, Alpha };
    QRectF SquareRect() const;
    QRectF HueRect() const;
    QRectF AlphaRect() const;
    void Pick(QPointF p);

    double FHue = 0, FSat = 0, FVal = 1, FAlpha = 1; ///< each 0 .. 1
    TPart FDragging = TPart::None;
    QImage FSquareCache;
    double FSquareCacheHue = -1;
};
