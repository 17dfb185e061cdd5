#pragma once

#include <QColor>
#include <QWidget>

/// A widget clicked like a button: by the left mouse button pressed and
/// released on it, by Enter or Space, and by a screen reader's press (it
/// shows to them as a button with its accessible name). Hand cursor; it
/// repaints as the pointer enters and leaves and as it takes or loses focus.
class TClickable : public QWidget
{
    Q_OBJECT
public:
    explicit TClickable(QWidget* parent = nullptr);
    bool Hovered() const { return FHovered; }
    /// What a click does (each kind emits its own signal).
    virtual void Press() = 0;

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool FHovered = false;
    bool FPressed = false;
};

/// A rounded, clickable tile (corner radius 5): a border, a translucent fill
/// that lightens while the pointer is over it, a hand cursor. Tab reaches it;
/// Enter or Space click it like the mouse does. Lists of tiles (relatives,
/// search results, documents) put their content into it with a layout.
///
/// The tile is named for screen readers by its accessible name (the person's
/// or document's name) and shows to them as a button whose press clicks it;
/// clicks on child buttons do not click the tile.
class TRoundTile : public TClickable
{
    Q_OBJECT
public:
    explicit TRoundTile(QWidget* parent = nullptr);

    /// Border, fill and the fill while the pointer is over the tile.
    void SetColors(QColor border, QColor fill, QColor hoverFill);
    QColor Fill() const { return FFill; }
    QColor HoverFill() const { return FHoverFill; }
    void Press() override { emit Clicked(); }

    static constexpr int Radius = 5;
    static constexpr int Padding = 10;
    /// The look of relatives' and list tiles.
    static constexpr QRgb DefaultBorder = 0xFFC0C0C0;
    static constexpr QRgb DefaultFill = 0xBFF5F5F5;
    static constexpr QRgb DefaultHoverFill = 0xFFE0E0E0;

signals:
    /// A click (left button pressed and released on the tile) or Enter/Space.
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor FBorder{DefaultBorder};
    QColor FFill{DefaultFill};
    QColor FHoverFill{DefaultHoverFill};
};

/// A round button showing only an icon of the program's set, for the button
/// column of tiles and for pagers. Its hint (tool tip) is its accessible name;
/// Tab reaches it; screen readers press it like a button. Disabled, its glyph
/// fades.
class TRoundIconButton : public TClickable
{
    Q_OBJECT
public:
    /// `iconName` from resources/icons; the glyph is drawn dark grey. The
    /// button is `side` pixels square (Side unless a tile asks for a smaller one).
    TRoundIconButton(const QString& iconName, QWidget* parent = nullptr, int side = Side);
    /// The hint: tool tip and accessible name.
    void SetHint(const QString& hint);
    /// The glyph's colour (dark grey by default; light on a dark panel).
    void SetGlyphColor(const QColor& color);
    QSize sizeHint() const override { return size(); }
    void Press() override { emit clicked(); }
    static constexpr int Side = 32;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString FIconName;
    QIcon FIcon;
};
