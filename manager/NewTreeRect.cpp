/*
 * Draws the new-tree box: the shared sheet from TSheetBox, then the word-wrapped head text and,
 * when the layout allows it, the new-tree picture. HeadHeight measures the wrapped text at the
 * current width, and Layout passes that height to ComputeNewTreeBoxLayout, whose rectangles
 * paintEvent draws into.
 */
#include "manager/NewTreeRect.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

TNewTreeRect::TNewTreeRect(QWidget* parent)
    : TSheetBox(parent)
{
    setObjectName(QStringLiteral("NewTreeRect"));
    SetStyle(ManagerStyleDefaults());
    resize(static_cast<int>(ManagerDesign::SampleWidth), static_cast<int>(ManagerDesign::SampleHeight));
}

void TNewTreeRect::SetHeadText(const QString& text)
{
    FHead = text;
    setAccessibleName(text);
    update();
}

double TNewTreeRect::HeadHeight() const
{
    const TMargins& m = FLook.HeadLabelMargins;
    // The text width is the box width minus the head margins, kept at least 1 so that a very
    // narrow box still measures.
    const double w = std::max(1.0, static_cast<double>(width() - m.Left - m.Right));
    const QFontMetricsF fm(FLook.HeadLabelFont.Font());
    // A very tall rectangle leaves the height unbounded, so the result is the height of the whole
    // wrapped text.
    return fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignLeft, FHead).height();
}

TNewTreeBoxLayout TNewTreeRect::Layout() const
{
    return ComputeNewTreeBoxLayout(FLook, QSizeF(size()), HeadHeight());
}

void TNewTreeRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawSheet(p);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const TNewTreeBoxLayout l = Layout();
    p.setFont(FLook.HeadLabelFont.Font());
    p.setPen(QColor::fromRgba(FLook.HeadLabelFont.Color));
    p.drawText(l.Head, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, FHead);
    if (l.PhotoVisible)
        p.drawImage(l.Photo, ManagerNewTreePicture());
}
