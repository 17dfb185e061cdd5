#pragma once

// Editing controls of the style windows: a colour panel, a colour drop-down,
// a gradient editor and a font list. They know nothing about the settings;
// each shows a value and reports the user's changes by a signal. Setting a
// value from code never emits the change signal.

#include <QColor>
#include <QComboBox>
#include <QWidget>

#include "treeview/TreeStyle.h"

class QLabel;
class QLineEdit;
class QSpinBox;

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

/// A colour panel with the read-only red, green and blue values (0 to 255)
/// and the hex text "#AARRGGBB" of the colour below it.
class TColorPanelBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorPanelBox(QWidget* parent = nullptr);
    QRgb Color() const;
    void SetColor(QRgb color);
    TColorPanel* Panel() const { return FPanel; }
    QSpinBox* RedBox() const { return FRed; }
    QSpinBox* GreenBox() const { return FGreen; }
    QSpinBox* BlueBox() const { return FBlue; }
    QLineEdit* HexEdit() const { return FHex; }

signals:
    void ColorChanged(QRgb color);

private:
    void ShowComponents(QRgb color);

    TColorPanel* FPanel;
    QSpinBox *FRed, *FGreen, *FBlue;
    QLineEdit* FHex;
};

/// "#" followed by the eight hex digits AARRGGBB of an ARGB colour (upper case).
QString ColorHexText(QRgb color);

/// A drop-down for a colour: shows a swatch and the hex text; a click opens
/// a colour panel under it whose changes apply at once.
class TColorComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);
    QRgb Color() const { return FColor; }
    void SetColor(QRgb color);
    QSize sizeHint() const override;
    /// Opens the panel (also what a click does).
    void ShowPopup();
    /// The open panel, or null.
    QWidget* Popup() const { return FPopup; }

signals:
    void ColorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QRgb FColor = 0xFF000000;
    bool FHovered = false;
    QWidget* FPopup = nullptr;
};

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

/// The font list of the style windows: "Default" followed by the installed
/// font families, each item drawn in its own font.
class TFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TFontComboBox(QWidget* parent = nullptr);
    /// Selects `family` when listed, otherwise item 0 ("Default"). No signal.
    void SetFamily(const QString& family);
    /// The selected family; empty for "Default".
    QString Family() const;

signals:
    /// The user chose another item.
    void FamilyChanged(const QString& family);
};
