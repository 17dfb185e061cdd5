/*
 * Draws the boxes of the tree manager and turns clicks on them into signals. PaintSheet fills a
 * rounded rectangle and draws its outline inside it. TSheetBox keeps that sheet as a pixmap
 * matching the widget's size and device pixel ratio, and emits Clicked() for a left press released
 * inside the box. TTreeRect paints its title, picture and two caption/value rows over the cached
 * sheet, and places its one child widget, the options button, from ComputeTreeBoxLayout whenever
 * its size or look changes. An accessibility factory, installed once by the first TSheetBox, shows
 * each box as a button whose press action emits Clicked().
 */
#include "manager/TreeRect.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "widgets/AppIcon.h"

namespace {

/// A box of the tree manager as a screen reader sees it: a button named
/// after the box's caption whose press does what a click does.
class TSheetBoxAccessible : public QAccessibleWidget
{
public:
    // Gives the box the Button role, so a screen reader offers it as something to press.
    explicit TSheetBoxAccessible(TSheetBox* box)
        : QAccessibleWidget(box, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Only the press action is handled; any other action name does nothing. Pressing emits the
    // same Clicked() as a mouse click, so both lead to the same handlers.
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<TSheetBox*>(widget())->Clicked();
    }
};

// Returns null for every object that is not a TSheetBox, so Qt's other interfaces serve all other
// widgets.
QAccessibleInterface* SheetBoxAccessibleFactory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<TSheetBox*>(object))
        return new TSheetBoxAccessible(box);
    return nullptr;
}

// Turns line breaks into spaces, e.g. "A\nB" becomes "A B", so text measured and elided here stays
// on one line and its drawn width matches the measured width.
QString NoWrap(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

} // namespace

void PaintSheet(QPainter& p, const QRectF& r, const TFill& fill, float borderWidth, QRgb borderColor, float radius)
{
    // A negative border width counts as zero. The radius is capped at half the shorter side: a 200
    // × 100 box with radius 80 uses 50.
    const double bw = std::max(0.f, borderWidth);
    const double rad = std::clamp<double>(radius, 0, std::min(r.width(), r.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(r, rad, rad);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip keeps the fill out of the cut corners. The save/restore pair drops the clip again
    // before the outline is drawn.
    p.setClipPath(shape, Qt::IntersectClip);
    PaintFill(p, fill, r);
    p.restore();
    if (bw > 0) {
        // The outline lies inside the box, so boxes never overlap their cell.
        const QRectF inner = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        // The outline radius shrinks by half the border so the stroke follows the fill's curve:
        // radius 10 with border 4 gives a rectangle inset by 2 and radius 8.
        const double ir = std::max(0.0, rad - bw / 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(borderColor), bw));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inner, ir, ir);
        p.restore();
    }
}

// ---------------------------------------------------------------------------
// TOptionsButton

TOptionsButton::TOptionsButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("OptionsButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TOptionsButton::SetCaptionLook(const TTextLook& look)
{
    FLook = look;
    update();
}

void TOptionsButton::paintEvent(QPaintEvent*)
{
    using namespace ManagerDesign;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    QPainterPath pill;
    pill.addRoundedRect(r, radius, radius);
    QColor bg(0, 0, 0);
    // The fill's opacity follows the hover state (0.1 or 0.2), so enter and leave events must
    // trigger a repaint.
    bg.setAlphaF(static_cast<float>(BackgroundOpacity()));
    p.fillPath(pill, bg);
    // The stroke #FF708090 at the background's opacity.
    QColor stroke = QColor::fromRgba(0xFF708090);
    stroke.setAlphaF(static_cast<float>(BackgroundOpacity()));
    p.setPen(QPen(stroke, 1));
    // The half-pixel inset puts the 1-pixel stroke on pixel centres, so it stays fully inside the
    // button.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    // Icon and caption as one group, centred in the button.
    const QFont font = FLook.Font();
    const QFontMetricsF fm(font);
    const QString caption = NoWrap(text());
    // The icon is at most GlyphSize and shrinks to the height left after both margins. It never
    // goes below zero.
    const double glyph = std::min(GlyphSize, std::max(0.0, r.height() - 2 * GlyphMargin));
    const double textWidth = fm.horizontalAdvance(caption);
    const double group = GlyphMargin + glyph + OptionsCaptionMargin + textWidth + GlyphMargin;
    // The icon-and-caption group is centred. When it is wider than the button, it starts at 0 and
    // the caption is elided to the space left.
    double x = std::max(0.0, (r.width() - group) / 2);
    const QIcon icon = AppIcon(QStringLiteral("tree_options"), QColor::fromRgba(FLook.Color));
    icon.paint(&p, QRectF(x + GlyphMargin, (r.height() - glyph) / 2, glyph, glyph).toAlignedRect());
    x += GlyphMargin + glyph + OptionsCaptionMargin;
    p.setFont(font);
    p.setPen(QColor::fromRgba(FLook.Color));
    const QRectF textRect(x, 0, std::max(0.0, r.width() - x - GlyphMargin), r.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(caption, Qt::ElideRight, textRect.width()));
}

void TOptionsButton::enterEvent(QEnterEvent* e)
{
    // The background opacity depends on FHovered, so the button repaints on entering.
    FHovered = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TOptionsButton::leaveEvent(QEvent* e)
{
    FHovered = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ---------------------------------------------------------------------------
// TSheetBox

TSheetBox::TSheetBox(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A function-local static initialises only once, so the factory is installed a single time
    // however many boxes are created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SheetBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void TSheetBox::SetStyle(const TManagerStyle& style)
{
    // SetStyle takes the corner radius from the style. ApplyStyle alone keeps the radius the box
    // already had.
    FRadius = style.SheetBorderRadius;
    ApplyStyle(style);
}

void TSheetBox::ApplyStyle(const TManagerStyle& style)
{
    FLook = style;
    // The sheet is always stretched over the whole box, whatever wrap mode the style holds.
    FLook.Sheet.WrapMode = TWrapMode::Stretch;
    // Emptying the cache makes the next DrawSheet paint with the new look.
    FSheetCache = QPixmap();
    LookChanged();
}

void TSheetBox::DrawSheet(QPainter& p)
{
    const qreal dpr = devicePixelRatioF();
    // The cache is rebuilt when it is empty or when its pixel size differs, e.g. after a resize or
    // a move to a screen with a different device pixel ratio.
    if (FSheetCache.isNull() || FSheetCache.size() != size() * dpr) {
        FSheetCache = QPixmap(size() * dpr);
        FSheetCache.setDevicePixelRatio(dpr);
        FSheetCache.fill(Qt::transparent);
        QPainter sp(&FSheetCache);
        PaintSheet(sp, QRectF(rect()), FLook.Sheet, FLook.SheetBorderWidth, FLook.SheetBorderColor, FRadius);
    }
    p.drawPixmap(0, 0, FSheetCache);
}

void TSheetBox::resizeEvent(QResizeEvent*)
{
    FSheetCache = QPixmap();
    update();
}

void TSheetBox::mousePressEvent(QMouseEvent* e)
{
    // A press only marks the start. Whether this is a click is decided on release.
    FPressed = e->button() == Qt::LeftButton;
}

void TSheetBox::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs a left press and a left release inside the box. Releasing outside drops the
    // press without emitting Clicked().
    const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressed = false;
    if (click)
        emit Clicked();
}

// ---------------------------------------------------------------------------
// TTreeRect

TTreeRect::TTreeRect(QWidget* parent)
    : TSheetBox(parent)
    , FOptions(new TOptionsButton(this))
{
    // The box is not opaque, so what lies under it shows through its rounded corners.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The default style and sample size hold until the manager applies its own style and cell
    // size.
    SetStyle(ManagerStyleDefaults());
    resize(static_cast<int>(ManagerDesign::SampleWidth), static_cast<int>(ManagerDesign::SampleHeight));
}

void TTreeRect::LookChanged()
{
    FOptions->SetCaptionLook(FLook.SideLayoutFont);
    // The layout may move or resize the picture's rectangle, so the scaled picture is dropped.
    FPhotoCache = QPixmap();
    UpdateLabelSize();
}

void TTreeRect::UpdateLabelSize()
{
    const QFontMetricsF fm(FLook.SideLayoutFont.Font());
    // Both captions share one column width derived from the wider caption, so the person and size
    // values start at the same x.
    FCaptionWidth = CaptionColumnWidth(fm.horizontalAdvance(NoWrap(FPersonCaption)),
                                       fm.horizontalAdvance(NoWrap(FSizeCaption)));
    Relayout();
}

void TTreeRect::SetHeadText(const QString& text)
{
    FHead = text;
    // The painted title may be cut with an ellipsis. The tooltip and the accessible name carry the
    // full text.
    setToolTip(text);
    setAccessibleName(text);
    update();
}

void TTreeRect::SetPhoto(const QImage& picture)
{
    FPhoto = picture;
    FPhotoCache = QPixmap();
    update();
}

void TTreeRect::SetPersonCaption(const QString& text)
{
    FPersonCaption = text;
    update();
}

void TTreeRect::SetPersonText(const QString& text)
{
    FPersonText = text;
    update();
}

void TTreeRect::SetSizeCaption(const QString& text)
{
    FSizeCaption = text;
    update();
}

void TTreeRect::SetSizeText(const QString& text)
{
    FSizeText = text;
    update();
}

void TTreeRect::SetOptionsCaption(const QString& text)
{
    FOptions->setText(text);
}

QString TTreeRect::OptionsCaption() const
{
    return FOptions->text();
}

double TTreeRect::HeadHeight() const
{
    return QFontMetricsF(FLook.HeadLabelFont.Font()).height();
}

TTreeBoxLayout TTreeRect::Layout() const
{
    return ComputeTreeBoxLayout(FLook, QSizeF(size()), HeadHeight(), FCaptionWidth);
}

void TTreeRect::Relayout()
{
    const TTreeBoxLayout l = Layout();
    // The options button is the only child widget, so it is the only part that must be moved by
    // hand when the layout changes.
    FOptions->setGeometry(l.Options.toAlignedRect());
    FPhotoCache = QPixmap();
    update();
}

void TTreeRect::resizeEvent(QResizeEvent* e)
{
    // The base class empties the sheet cache first. Relayout then places the button for the new
    // size.
    TSheetBox::resizeEvent(e);
    Relayout();
}

void TTreeRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawSheet(p);
    const qreal dpr = devicePixelRatioF();

    const TTreeBoxLayout l = Layout();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title: one line, cut with an ellipsis.
    {
        const QFont font = FLook.HeadLabelFont.Font();
        p.setFont(font);
        p.setPen(QColor::fromRgba(FLook.HeadLabelFont.Color));
        const QString text = QFontMetricsF(font).elidedText(NoWrap(FHead), Qt::ElideRight, l.Head.width());
        p.drawText(l.Head, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }

    if (l.PhotoVisible && !FPhoto.isNull()) {
        // The picture is scaled to the device-pixel size of its rectangle so it stays sharp at
        // high pixel ratios. Its aspect ratio is ignored, so it fills the rectangle exactly.
        const QSize px = (l.Photo.size() * dpr).toSize();
        // The picture is scaled again only when the target pixel size changes, not on every paint.
        if (FPhotoCache.isNull() || FPhotoCache.size() != px) {
            FPhotoCache = QPixmap::fromImage(
                FPhoto.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            FPhotoCache.setDevicePixelRatio(dpr);
        }
        p.drawPixmap(l.Photo.topLeft(), FPhotoCache);
    }

    // The person and size rows: caption column, then the value.
    const QFont font = FLook.SideLayoutFont.Font();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(QColor::fromRgba(FLook.SideLayoutFont.Color));
    auto row = [&](const QRectF& r, const QString& caption, const QString& value) {
        // The caption width is capped at the row width, so the value rectangle's width never goes
        // negative. The value takes whatever is left.
        const double cw = std::min(l.CaptionWidth, r.width());
        const QRectF c(r.left(), r.top(), cw, r.height());
        const QRectF v(r.left() + cw, r.top(), std::max(0.0, r.width() - cw), r.height());
        p.drawText(c, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fm.elidedText(NoWrap(caption), Qt::ElideRight, c.width()));
        p.drawText(v, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fm.elidedText(NoWrap(value), Qt::ElideRight, v.width()));
    };
    row(l.PersonsRow, FPersonCaption, FPersonText);
    row(l.SizeRow, FSizeCaption, FSizeText);
}
