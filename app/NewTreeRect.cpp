/*
 * Draws a clickable box with a word-wrapped heading and, when the layout has room for it, the
 * new-tree picture, on top of the shared sheet background. It emits Clicked() after a completed
 * left click. FLook drives both painting and layout: Layout() gets the head and photo rectangles
 * from ComputeNewTreeBoxLayout, using the widget size and the wrapped heading height. The sheet is
 * painted once into FSheetCache, and a style change or resize clears that cache.
 */
#include "app/NewTreeRect.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/TreeRect.h"

TNewTreeRect::TNewTreeRect(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewTreeRect"));
    setCursor(Qt::PointingHandCursor);
    // SetStyle also takes the corner radius from the style; ApplyStyle alone keeps the current
    // radius.
    SetStyle(ManagerStyleDefaults());
    resize(static_cast<int>(ManagerDesign::SampleWidth), static_cast<int>(ManagerDesign::SampleHeight));
}

void TNewTreeRect::SetStyle(const TManagerStyle& style)
{
    FRadius = style.SheetBorderRadius;
    ApplyStyle(style);
}

void TNewTreeRect::ApplyStyle(const TManagerStyle& style)
{
    FLook = style;
    // The stored copy always uses Stretch, whatever wrap mode the given style carries.
    FLook.Sheet.WrapMode = TWrapMode::Stretch;
    FSheetCache = QPixmap();
    update();
}

void TNewTreeRect::SetHeadText(const QString& text)
{
    FHead = text;
    update();
}

double TNewTreeRect::HeadHeight() const
{
    const TMargins& m = FLook.HeadLabelMargins;
    // The wrap width is the widget width less the label margins, floored at 1: width 200 with
    // margins 10 and 10 gives 180.
    const double w = std::max(1.0, static_cast<double>(width() - m.Left - m.Right));
    const QFontMetricsF fm(FLook.HeadLabelFont.Font());
    // The very tall rectangle lets wrapping run without a height limit, so the result is the
    // height of all wrapped lines.
    return fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignLeft, FHead).height();
}

TNewTreeBoxLayout TNewTreeRect::Layout() const
{
    return ComputeNewTreeBoxLayout(FLook, QSizeF(size()), HeadHeight());
}

void TNewTreeRect::resizeEvent(QResizeEvent*)
{
    FSheetCache = QPixmap();
    update();
}

void TNewTreeRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // The cache is sized in device pixels: a 100x80 widget at ratio 2 needs 200x160, so a ratio
    // change also forces a rebuild.
    if (FSheetCache.isNull() || FSheetCache.size() != size() * dpr) {
        FSheetCache = QPixmap(size() * dpr);
        FSheetCache.setDevicePixelRatio(dpr);
        FSheetCache.fill(Qt::transparent);
        QPainter sp(&FSheetCache);
        PaintSheet(sp, QRectF(rect()), FLook.Sheet, FLook.SheetBorderWidth, FLook.SheetBorderColor, FRadius);
    }
    p.drawPixmap(0, 0, FSheetCache);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const TNewTreeBoxLayout l = Layout();
    p.setFont(FLook.HeadLabelFont.Font());
    p.setPen(QColor::fromRgba(FLook.HeadLabelFont.Color));
    p.drawText(l.Head, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, FHead);
    if (l.PhotoVisible)
        p.drawImage(l.Photo, ManagerNewTreePicture());
}

void TNewTreeRect::mousePressEvent(QMouseEvent* e)
{
    FPressed = e->button() == Qt::LeftButton;
}

void TNewTreeRect::mouseReleaseEvent(QMouseEvent* e)
{
    // The press and the release must both use the left button, and the release must land inside
    // the widget, so dragging out cancels the click.
    const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressed = false;
    if (click)
        emit Clicked();
}
