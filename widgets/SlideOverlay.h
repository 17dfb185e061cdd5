#pragma once

#include <QWidget>

class QScrollArea;
class QVariantAnimation;

/// The slide-in overlay of the windows' panels and menus: a layer over
/// the whole client area holding one content panel and, except for the menus,
/// a black dimming layer.
///
/// Opening shows and raises the layer, sizes the panel and animates the
/// dimming from 0 to 0.8 and the panel's width (menus: height) from 0 to its
/// target over 0.2 s; closing runs the same back and hides the layer when it
/// reaches 0. A press on the layer outside the panel emits OutsideClicked().
/// The caller fills Content() (give it a layout); the panel sizes follow the
/// rules of the overlay's kind whenever the layer is resized or opened.
class TSlideOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ Progress WRITE SetProgress)
public:
    enum class TKind {
        Card,  ///< min(300, width) wide, centred; height fixed by its content
        List,  ///< min(300, width) wide, centred; height its content, at most the layer's
        Menu,  ///< min(250, width) wide, right-aligned below the toolbar; no dimming
        /// min(250, width) wide, left-aligned below a page's toolbar with a
        /// margin of 10 when the layer is at least 250 wide; no dimming
        DropDown,
    };
    TSlideOverlay(TKind kind, QWidget* parent);

    /// The widget to fill; it keeps the panel's full target size while the
    /// panel grows around it.
    QWidget* Content() const { return FContent; }
    /// The panel (the visible card, including its frame).
    QWidget* Panel() const { return FPanel; }
    TKind Kind() const { return FKind; }

    void Open();
    void Close();
    /// Hides the layer at once, without animation.
    void HideNow();
    /// Shows it fully at once (dimming 0.8, panel at its target size).
    void ShowNow();
    /// True from Open()/ShowNow() until a close has finished or HideNow().
    bool IsOpen() const { return FOpen; }
    /// True while an opening or closing animation runs.
    bool Animating() const;

    /// Opacity of the black dimming layer (0 to 0.8); 0 for menus.
    qreal DimOpacity() const;
    /// Target size of the panel under the current layer size.
    QSize TargetPanelSize() const;
    /// Menus and drop-downs: the top edge of the panel (below the toolbar).
    void SetMenuTop(int top);
    /// Recomputes the panel geometry (after the content changed).
    void Relayout();

    /// Drop-downs: the left edge of a panel in a layer `width` wide (the
    /// margin shrinks rather than push the panel past the right edge).
    static int DropDownLeft(int width);

    /// Length of the opening and closing animations in milliseconds; 0
    /// opens and closes at once (tests).
    int AnimationMs = 200;

    qreal Progress() const { return FProgress; }
    void SetProgress(qreal p);

signals:
    void OutsideClicked();
    /// The closing animation ended and the layer is hidden.
    void Closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Animate(qreal to);
    void AnimationEnded(qreal at);
    int ContentHeight(int width) const;

    TKind FKind;
    QWidget* FPanel;
    class QScrollArea* FScroll;
    QWidget* FContent;
    QVariantAnimation* FAnimation;
    qreal FProgress = 0;
    bool FOpen = false;
    int FMenuTop = 40;
};
