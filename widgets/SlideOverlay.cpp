/*
 * Animates a layer over its parent that holds one panel: a centred card or list, or a menu or
 * drop-down hanging below a top edge. The panel's content sits in a scroll area that keeps the
 * panel's full target size while FProgress, from 0 to 1, grows the panel's width (card, list) or
 * height (menu, drop-down) around it. A QVariantAnimation drives FProgress through SetProgress()
 * and Relayout(), and the dimming painted by the layer follows it too. When an animation finishes,
 * AnimationEnded() restores the scroll bars and hides the layer once the progress is back at 0. An
 * event filter on the content lays the panel out again whenever the content's layout asks for a
 * new size.
 */
#include "widgets/SlideOverlay.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <algorithm>

#include "widgets/AppIcon.h"

namespace {

/// The visible card of an overlay; paints its own background so that the
/// card keeps its look whatever the style sheet of its parents.
class TOverlayPanel : public QWidget
{
public:
    TOverlayPanel(bool light, QWidget* parent)
        : QWidget(parent)
        , FLight(light)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (FLight) {
            // Menus and drop-downs get the light menu fill with a grey frame; cards and lists get
            // the panel colours.
            p.fillRect(rect(), QColor::fromRgba(FrameColors::MenuFill));
            p.setPen(QColor(0xC8, 0xC8, 0xC8));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        } else {
            p.fillRect(rect(), QColor::fromRgba(FrameColors::PanelFill));
            p.setPen(QColor::fromRgba(FrameColors::PanelBorder));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    bool FLight;
};

} // namespace

TSlideOverlay::TSlideOverlay(TKind kind, QWidget* parent)
    : QWidget(parent)
    , FKind(kind)
    , FPanel(new TOverlayPanel(kind == TKind::Menu || kind == TKind::DropDown, this))
    , FScroll(new QScrollArea(FPanel))
    , FContent(new QWidget)
    , FAnimation(new QVariantAnimation(this))
{
    // Mouse presses on the layer never reach the window below, so the layer blocks clicks while it
    // is shown.
    setAttribute(Qt::WA_NoMousePropagation);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FScroll->setWidgetResizable(true);
    FScroll->viewport()->setAutoFillBackground(false);
    // The scroll area stays transparent so that the painted panel shows through.
    FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Watches the content's layout requests; see eventFilter().
    FContent->installEventFilter(this);
    FScroll->setWidget(FContent);
    // The card paints the background; the content lies on it unfilled
    // (setWidget turns filling on).
    FContent->setAutoFillBackground(false);
    FAnimation->setDuration(200);
    connect(FAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { SetProgress(v.toReal()); });
    // The end value tells AnimationEnded() whether this was an opening (1) or a closing (0).
    connect(FAnimation, &QVariantAnimation::finished, this,
            [this] { AnimationEnded(FAnimation->endValue().toReal()); });
    // The layer starts hidden until Open() or ShowNow() is called.
    hide();
}

bool TSlideOverlay::Animating() const
{
    return FAnimation->state() == QAbstractAnimation::Running;
}

qreal TSlideOverlay::DimOpacity() const
{
    // Example: halfway through, the progress of 0.5 gives 0.4, which paintEvent() turns into alpha
    // 102.
    return FKind == TKind::Menu || FKind == TKind::DropDown ? 0.0 : 0.8 * FProgress;
}

void TSlideOverlay::SetMenuTop(int top)
{
    FMenuTop = top;
    Relayout();
}

int TSlideOverlay::ContentHeight(int width) const
{
    QLayout* l = FContent->layout();
    if (!l)
        return FContent->sizeHint().height();
    // Activating first makes the hints reflect entries shown or hidden since the last pass.
    l->activate();
    // Height-for-width counts wrapped labels at the panel's width, not at their one-line size.
    if (l->hasHeightForWidth())
        return l->totalHeightForWidth(width);
    return l->totalSizeHint().height();
}

int TSlideOverlay::DropDownLeft(int width)
{
    if (width < 250)
        return 0;
    // Example: 200 gives 0, 255 gives 5, and 400 or wider gives the full margin of 10.
    return std::min(10, width - 250);
}

QSize TSlideOverlay::TargetPanelSize() const
{
    const bool menu = FKind == TKind::Menu || FKind == TKind::DropDown;
    const int maxWidth = menu ? 250 : 300;
    const int w = std::min(maxWidth, width());
    int h = ContentHeight(w);
    // A card's height is not capped; a list is capped at the layer's height and scrolls beyond it.
    if (FKind == TKind::List)
        h = std::min(h, height());
    if (menu)
        h = std::min(h, std::max(0, height() - FMenuTop));
    return {w, h};
}

void TSlideOverlay::Relayout()
{
    const QSize target = TargetPanelSize();
    const qreal t = FProgress;
    QRect panel;
    if (FKind == TKind::Menu || FKind == TKind::DropDown) {
        const int h = qRound(target.height() * t);
        const int left = FKind == TKind::Menu ? width() - target.width() : DropDownLeft(width());
        panel = QRect(left, FMenuTop, target.width(), h);
        // The scroll area keeps the full target size at the panel's top, so a growing menu
        // uncovers its content from the top down.
        FScroll->setGeometry(0, 0, target.width(), target.height());
    } else {
        const int w = qRound(target.width() * t);
        panel = QRect((width() - w) / 2, (height() - target.height()) / 2, w, target.height());
        // The card grows from its middle; its content keeps its final width.
        FScroll->setGeometry((w - target.width()) / 2, 0, target.width(), target.height());
    }
    FPanel->setGeometry(panel);
    update();
}

void TSlideOverlay::SetProgress(qreal p)
{
    FProgress = p;
    Relayout();
}

void TSlideOverlay::Animate(qreal to)
{
    // Stopping first lets a reversal halfway start from the current progress and not jump.
    FAnimation->stop();
    if (AnimationMs <= 0) {
        SetProgress(to);
        AnimationEnded(to);
        return;
    }
    // Scroll bars stay hidden while the panel moves.
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FAnimation->setStartValue(FProgress);
    FAnimation->setEndValue(to);
    // The duration is read at each start, so a change of AnimationMs applies to the next
    // animation.
    FAnimation->setDuration(AnimationMs);
    FAnimation->start();
}

void TSlideOverlay::AnimationEnded(qreal at)
{
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only a finished closing hides the layer; a finished opening only gets its scroll bars back.
    if (at == 0.0) {
        hide();
        FOpen = false;
        emit Closed();
    }
}

void TSlideOverlay::Open()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    FOpen = true;
    show();
    raise();
    // Starting from 0, even during a closing animation, so the panel always grows from nothing;
    // Animate() then stops the old animation.
    FProgress = 0;
    Relayout();
    Animate(1.0);
}

void TSlideOverlay::Close()
{
    // A hidden layer needs no animation, and Closed() is not emitted for it.
    if (!isVisible()) {
        FOpen = false;
        return;
    }
    Animate(0.0);
}

void TSlideOverlay::HideNow()
{
    FAnimation->stop();
    // An animation stopped halfway may have hidden the scroll bars; HideNow() restores them and
    // does not emit Closed().
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FProgress = 0;
    FOpen = false;
    hide();
}

void TSlideOverlay::ShowNow()
{
    FAnimation->stop();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    FOpen = true;
    FProgress = 1;
    show();
    raise();
    Relayout();
}

void TSlideOverlay::paintEvent(QPaintEvent*)
{
    const qreal dim = DimOpacity();
    // Nothing is painted for menus or at progress 0, so the layer stays fully transparent there.
    if (dim <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dim)));
}

void TSlideOverlay::mousePressEvent(QMouseEvent* e)
{
    if (!FPanel->geometry().contains(e->position().toPoint()))
        emit OutsideClicked();
    // Accepted in both cases, so presses inside or outside the panel end at the layer.
    e->accept();
}

void TSlideOverlay::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Relayout();
}

bool TSlideOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Entries shown or hidden inside the content change the panel's height.
    if (watched == FContent && event->type() == QEvent::LayoutRequest && isVisible())
        QMetaObject::invokeMethod(this, &TSlideOverlay::Relayout, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
