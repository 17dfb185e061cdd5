/*
 * Provides the frame's icons and its custom-painted controls. Icon sources are read once from the
 * resource file and cached by name. An SVG engine redraws them at any size and pixel ratio, in one
 * colour or in their own colours. Three hover-button kinds share one hover flag and icon and
 * differ only in size and painting. The activity indicator spins only while it is shown.
 * TSlideOverlay covers its parent, slides a card in or out by animating a progress value from 0 to
 * 1, and recomputes the card's size whenever that value, its own size or its content's layout
 * changes.
 */
#include "app/FrameWidgets.h"

#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

// The lambda runs on the first call only, because a function-local static is initialised once, so
// the resource is registered a single time.
static void InitIconResources()
{
    // The icons live in a resource file of a static library; make sure its
    // initialiser runs even though nothing references it by symbol.
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace {

/// Source text of an icon, read once.
QByteArray IconSource(const QString& name)
{
    // A missing or unreadable file also stores an empty array, so later calls return empty at once
    // and never try to open that file again.
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    // The resource must be registered before the first ":/icons/" path is opened.
    InitIconResources();
    QFile f(QStringLiteral(":/icons/%1.svg").arg(name));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    cache.insert(name, data);
    return data;
}

/// Draws an SVG glyph at whatever size and device pixel ratio is asked for,
/// with the glyph's black strokes and fills replaced by one colour.
class TSvgIconEngine : public QIconEngine
{
public:
    // The engine keeps the untouched source in FSvg and builds its renderer once, from a copy in
    // which every literal "#000000" is replaced by the colour's "#rrggbb" name when recolouring is
    // on.
    TSvgIconEngine(QByteArray svg, const QColor& color, bool recolour)
        : FSvg(std::move(svg))
        , FColor(color)
        , FRecolour(recolour)
    {
        QByteArray data = FSvg;
        if (FRecolour)
            data.replace("#000000", FColor.name(QColor::HexRgb).toLatin1());
        FRenderer = std::make_shared<QSvgRenderer>(data);
    }

    // A disabled icon is drawn at 40% opacity. The painter is saved and restored so the caller's
    // opacity and state come back unchanged.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        FRenderer->render(painter, QRectF(rect));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The pixmap has device pixels: a 22×22 request at scale 2 makes a 44×44 pixmap, painted over
    // its whole area, which then reports 22×22 logical units through its pixel ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    // A vector glyph fits any size, so the requested size is always returned.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy is rebuilt from the original source and flags, so it repeats the same recolouring.
    QIconEngine* clone() const override { return new TSvgIconEngine(FSvg, FColor, FRecolour); }
    QString key() const override { return QStringLiteral("velmora-svg"); }
    // A source the renderer could not parse gives a null icon.
    bool isNull() override { return !FRenderer->isValid(); }

private:
    QByteArray FSvg;
    QColor FColor;
    bool FRecolour;
    std::shared_ptr<QSvgRenderer> FRenderer;
};

// toAlignedRect takes the smallest integer rectangle that holds `r`, because QIcon::paint works in
// whole pixels.
void PaintIcon(QPainter& p, const QIcon& icon, const QRectF& r)
{
    icon.paint(&p, r.toAlignedRect());
}

} // namespace

// An empty source, which is what a missing file gives, yields a null QIcon. Otherwise the QIcon
// owns the new engine.
QIcon AppIcon(const QString& name, const QColor& color)
{
    const QByteArray svg = IconSource(name);
    if (svg.isEmpty())
        return {};
    return QIcon(new TSvgIconEngine(svg, color, true));
}

// The logo keeps its own colours: recolouring is off, so the colour given is never applied.
QIcon LogoIcon()
{
    const QByteArray svg = IconSource(QStringLiteral("logo"));
    if (svg.isEmpty())
        return {};
    return QIcon(new TSvgIconEngine(svg, Qt::black, false));
}

// ---------------------------------------------------------------------------

THoverButton::THoverButton(const QString& iconName, const QColor& glyph, QWidget* parent)
    : QAbstractButton(parent)
    , FIcon(AppIcon(iconName, glyph))
{
    // No focus, so clicking a frame button does not take keyboard focus from the main window,
    // which handles zoom and scroll keys itself.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void THoverButton::enterEvent(QEnterEvent* e)
{
    // The hover flag drives each subclass's paintEvent; update() repaints the control in its hover
    // colour.
    FHovered = true;
    update();
    QAbstractButton::enterEvent(e);
}

void THoverButton::leaveEvent(QEvent* e)
{
    FHovered = false;
    update();
    // Left is emitted on every leave. The main window uses it to stop zoom repetition when the
    // pointer leaves a held zoom button.
    emit Left();
    QAbstractButton::leaveEvent(e);
}

// ---------------------------------------------------------------------------

TToolButton::TToolButton(const QString& iconName, QWidget* parent)
    : THoverButton(iconName, QColor::fromRgba(FrameColors::ToolbarGlyph), parent)
{
    // 40 is the toolbar height, so the toolbar buttons are square.
    setFixedSize(40, 40);
}

QSize TToolButton::sizeHint() const
{
    return {40, 40};
}

void TToolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Hovered() ? FrameColors::ToolbarHover : FrameColors::ToolbarFill));
    // The main window's narrow rule sets the width to 0. Below 8 units only the fill is painted
    // and no glyph is squeezed in.
    if (width() < 8)
        return;
    const qreal side = 22;
    // The 22-unit glyph is centred: at 40×40 it starts at (9, 9).
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    p.setRenderHint(QPainter::Antialiasing);
    // While held down, the glyph moves one unit lower to show the press.
    PaintIcon(p, FIcon, isDown() ? r.translated(0, 1) : r);
}

// ---------------------------------------------------------------------------

TMenuEntry::TMenuEntry(const QString& iconName, QWidget* parent)
    : THoverButton(iconName, QColor::fromRgba(FrameColors::MenuGlyph), parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TMenuEntry::sizeHint() const
{
    return {200, 42};
}

void TMenuEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(Hovered() ? FrameColors::MenuHover : FrameColors::MenuFill));
    // The 20-unit glyph sits 14 from the left and is centred vertically: at height 42 its top is
    // at 11.
    PaintIcon(p, FIcon, QRectF(14, (height() - 20) / 2.0, 20, 20));
    p.setPen(QColor(0x21, 0x21, 0x21));
    // The text starts at 48 and ends 8 short of the right edge. Text too long for that width ends
    // in an ellipsis.
    const QRect textRect(48, 0, width() - 56, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

// ---------------------------------------------------------------------------

TPanelEntry::TPanelEntry(const QString& iconName, QWidget* parent)
    : THoverButton(iconName, QColor(0x30, 0x30, 0x30), parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TPanelEntry::sizeHint() const
{
    return {240, 44};
}

void TPanelEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-unit inset puts the 1-unit border stroke on pixel centres inside the widget. The
    // corners have a radius of 5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    if (Hovered()) {
        p.fillPath(path, QColor(0xF5, 0xF5, 0xF5));
    } else {
        // When not hovered, the fill is a vertical gradient from light at the top to darker at the
        // bottom.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        g.setColorAt(1, QColor(0xCF, 0xCF, 0xCF));
        p.fillPath(path, g);
    }
    p.setPen(QPen(QColor(0xA8, 0xA8, 0xA8), 1));
    p.drawPath(path);
    PaintIcon(p, FIcon, QRectF(12, (height() - 22) / 2.0, 22, 22));
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QRect textRect(46, 0, width() - 54, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

// ---------------------------------------------------------------------------

TActivityIndicator::TActivityIndicator(QWidget* parent)
    : QWidget(parent)
    , FSpin(new QVariantAnimation(this))
{
    // One turn from 0 to 360 degrees takes 1000 ms. A loop count of -1 repeats it until stopped,
    // and every new value repaints the ring.
    FSpin->setStartValue(0.0);
    FSpin->setEndValue(360.0);
    FSpin->setDuration(1000);
    FSpin->setLoopCount(-1);
    connect(FSpin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFixedSize(40, 40);
}

bool TActivityIndicator::Running() const
{
    return FSpin->state() == QAbstractAnimation::Running;
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is inset by 5 on every side: a 30-unit circle inside the 40×40 widget.
    const QRectF r = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(QPen(QColor(255, 255, 255, 50), 4));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 4, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree and run counter-clockwise. Negating the value
    // turns the arc clockwise: at 90 the start is -1440, and the arc always spans 100 degrees.
    const int start = -static_cast<int>(FSpin->currentValue().toDouble() * 16);
    p.drawArc(r, start, 100 * 16);
}

void TActivityIndicator::showEvent(QShowEvent* e)
{
    // The animation runs only while the indicator is shown, so a hidden spinner does not repaint.
    FSpin->start();
    QWidget::showEvent(e);
}

void TActivityIndicator::hideEvent(QHideEvent* e)
{
    FSpin->stop();
    QWidget::hideEvent(e);
}

// ---------------------------------------------------------------------------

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
            // Menus (light) use the menu fill with a grey border; other kinds use the panel
            // colours.
            p.fillRect(rect(), QColor::fromRgba(FrameColors::MenuFill));
            p.setPen(QColor(0xC8, 0xC8, 0xC8));
            // The rectangle shrinks by one so that the 1-unit border lies inside the widget.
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

// Four layers: the overlay covers its parent, the card is its child, the scroll area lies in the
// card, and FContent is the scroll area's widget. WA_NoMousePropagation stops clicks on the
// overlay from reaching the widgets below it.
TSlideOverlay::TSlideOverlay(TKind kind, QWidget* parent)
    : QWidget(parent)
    , FKind(kind)
    , FPanel(new TOverlayPanel(kind == TKind::Menu, this))
    , FScroll(new QScrollArea(FPanel))
    , FContent(new QWidget)
    , FAnimation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FScroll->setWidgetResizable(true);
    FScroll->viewport()->setAutoFillBackground(false);
    FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The filter watches FContent's layout requests, so entries shown or hidden later resize the
    // card.
    FContent->installEventFilter(this);
    FScroll->setWidget(FContent);
    // The card paints the background; the content lies on it unfilled
    // (setWidget turns filling on).
    FContent->setAutoFillBackground(false);
    FAnimation->setDuration(200);
    connect(FAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { SetProgress(v.toReal()); });
    // The scroll bars come back once the motion ends. Only an animation that ended at 0, a close,
    // hides the overlay, clears the open flag and emits Closed; an opening leaves it shown.
    connect(FAnimation, &QVariantAnimation::finished, this, [this] {
        FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (FAnimation->endValue().toReal() == 0.0) {
            hide();
            FOpen = false;
            emit Closed();
        }
    });
    // Every overlay starts hidden until Open or ShowNow.
    hide();
}

bool TSlideOverlay::Animating() const
{
    return FAnimation->state() == QAbstractAnimation::Running;
}

qreal TSlideOverlay::DimOpacity() const
{
    // Menus never dim what lies beneath. Other kinds darken up to 0.8 at full progress: at
    // progress 0.5 the dim is 0.4, an alpha of 102.
    return FKind == TKind::Menu ? 0.0 : 0.8 * FProgress;
}

void TSlideOverlay::SetMenuTop(int top)
{
    FMenuTop = top;
    Relayout();
}

// The layout is activated first so its hints are current. Height-for-width is used when the layout
// supports it, so the height matches the card's width.
int TSlideOverlay::ContentHeight(int width) const
{
    QLayout* l = FContent->layout();
    if (!l)
        return FContent->sizeHint().height();
    l->activate();
    if (l->hasHeightForWidth())
        return l->totalHeightForWidth(width);
    return l->totalSizeHint().height();
}

// Width is capped at 250 for menus and 300 otherwise, and by the overlay's width. Lists are at
// most the overlay's height. Menus are at most the space below FMenuTop, never negative. Cards
// keep their content height.
QSize TSlideOverlay::TargetPanelSize() const
{
    const int maxWidth = FKind == TKind::Menu ? 250 : 300;
    const int w = std::min(maxWidth, width());
    int h = ContentHeight(w);
    if (FKind == TKind::List)
        h = std::min(h, height());
    if (FKind == TKind::Menu)
        h = std::min(h, std::max(0, height() - FMenuTop));
    return {w, h};
}

// A menu hangs from the right edge at FMenuTop and grows downwards: a 250×300 target at progress
// 0.5 is 150 high. Other kinds grow sideways from the middle. The scroll area always has the full
// target size, so the content never reflows, and the card clips it.
void TSlideOverlay::Relayout()
{
    const QSize target = TargetPanelSize();
    const qreal t = FProgress;
    QRect panel;
    if (FKind == TKind::Menu) {
        const int h = qRound(target.height() * t);
        panel = QRect(width() - target.width(), FMenuTop, target.width(), h);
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

// The animation starts from the current progress, so a close during an opening reverses from where
// the card is, without a jump. It always takes 200 ms.
void TSlideOverlay::Animate(qreal to)
{
    FAnimation->stop();
    // Scroll bars stay hidden while the panel moves.
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FAnimation->setStartValue(FProgress);
    FAnimation->setEndValue(to);
    FAnimation->setDuration(200);
    FAnimation->start();
}

void TSlideOverlay::Open()
{
    // The overlay is sized to the parent on every opening, so it covers the parent even after
    // resizes while it was hidden.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    FOpen = true;
    show();
    raise();
    // Progress goes back to 0 before the animation, so every Open slides in from closed.
    FProgress = 0;
    Relayout();
    Animate(1.0);
}

void TSlideOverlay::Close()
{
    // A hidden overlay is only marked closed: no animation runs, so no Closed signal is emitted.
    if (!isVisible()) {
        FOpen = false;
        return;
    }
    Animate(0.0);
}

// HideNow skips the animation and emits no Closed signal; the scroll bar policy is restored here
// because no finished handler runs.
void TSlideOverlay::HideNow()
{
    FAnimation->stop();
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
    // Only the dimming is painted here; the card paints itself.
    if (dim <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dim)));
}

void TSlideOverlay::mousePressEvent(QMouseEvent* e)
{
    // A press outside the card asks for closing. It is accepted in every case, so it never reaches
    // the page beneath.
    if (!FPanel->geometry().contains(e->position().toPoint()))
        emit OutsideClicked();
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
