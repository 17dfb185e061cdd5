/*
 * An HSV colour picker: a saturation/brightness square for the current hue, then a vertical hue
 * strip and a vertical opacity strip. The colour is held as four doubles in 0..1 and is turned
 * into ARGB only in Color(). A press chooses which part is dragged. Each press, and each move with
 * the left button held, goes through Pick, which sets the matching components, repaints and emits
 * ColorChanged; SetColor changes them silently. The square's pixels are cached in an image that is
 * rebuilt only when its size or the hue changes.
 */
#include "widgets/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "widgets/StylePaint.h"

TColorPanel::TColorPanel(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRgb TColorPanel::Color() const
{
    QColor c = QColor::fromHsvF(static_cast<float>(FHue), static_cast<float>(FSat), static_cast<float>(FVal),
                                static_cast<float>(FAlpha));
    return c.rgba();
}

void TColorPanel::SetColor(QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    float h, s, v, a;
    // Qt reports a hue of -1 for achromatic colours, so the hue is only taken when it is valid.
    c.getHsvF(&h, &s, &v, &a);
    // Grey has no hue: keep the one shown, so the square does not jump.
    if (h >= 0)
        FHue = h;
    FSat = s;
    FVal = v;
    FAlpha = a;
    update();
}

QRectF TColorPanel::SquareRect() const
{
    // Reserves room for two 16 px strips, each after an 8 px gap, plus a 1 px border; each side is
    // at least 10. E.g. a 240 by 150 panel gives a 190 by 148 square at (1, 1), the hue strip at x
    // 199 and the alpha strip at x 223.
    const double strips = 2 * 16 + 2 * 8;
    return QRectF(1, 1, std::max(10.0, width() - strips - 2), std::max(10.0, height() - 2.0));
}

QRectF TColorPanel::HueRect() const
{
    const QRectF sq = SquareRect();
    return QRectF(sq.right() + 8, sq.top(), 16, sq.height());
}

QRectF TColorPanel::AlphaRect() const
{
    const QRectF hue = HueRect();
    return QRectF(hue.right() + 8, hue.top(), 16, hue.height());
}

void TColorPanel::resizeEvent(QResizeEvent*)
{
    // Forces the next paint to rebuild the square cache; -1 never equals a stored hue.
    FSquareCacheHue = -1;
}

void TColorPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sq = SquareRect();
    // Saturation runs left to right, brightness bottom to top.
    const QSize px(std::max(1, int(sq.width())), std::max(1, int(sq.height())));
    if (FSquareCache.size() != px || FSquareCacheHue != FHue) {
        FSquareCache = QImage(px, QImage::Format_RGB32);
        for (int y = 0; y < px.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(FSquareCache.scanLine(y));
            // The top row has brightness 1 and the bottom row 0; the max(1, ...) avoids dividing
            // by zero for a one-pixel-high image.
            const float v = 1.f - float(y) / std::max(1, px.height() - 1);
            for (int x = 0; x < px.width(); ++x)
                row[x] = QColor::fromHsvF(float(FHue), float(x) / std::max(1, px.width() - 1), v).rgb();
        }
        FSquareCacheHue = FHue;
    }
    // The cache holds whole pixels and is scaled into the fractional square.
    p.drawImage(sq, FSquareCache);
    p.setPen(QPen(FrameColor(this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sq);
    // The ring marks the current saturation across and the brightness down, with 1 - FVal so full
    // brightness sits at the top.
    PaintRing(p, QPointF(sq.left() + FSat * sq.width(), sq.top() + (1 - FVal) * sq.height()), 5);

    const QRectF hue = HueRect();
    QLinearGradient hg(hue.topLeft(), hue.bottomLeft());
    for (int i = 0; i <= 6; ++i)
        hg.setColorAt(i / 6.0, QColor::fromHsvF(std::min(0.9999f, i / 6.f), 1, 1));
    QPainterPath hp;
    hp.addRoundedRect(hue, 3, 3);
    p.fillPath(hp, hg);
    p.setPen(QPen(FrameColor(this), 1));
    p.drawPath(hp);

    const QRectF alpha = AlphaRect();
    QPainterPath ap;
    ap.addRoundedRect(alpha, 3, 3);
    p.save();
    p.setClipPath(ap);
    PaintChecker(p, alpha, 4);
    // The strip shows the current colour opaque at the top, fading to clear at the bottom, to
    // match the handle placed at 1 - FAlpha.
    QColor opaque = QColor::fromRgba(Color());
    opaque.setAlpha(255);
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient ag(alpha.topLeft(), alpha.bottomLeft());
    ag.setColorAt(0, opaque);
    ag.setColorAt(1, clear);
    p.fillRect(alpha, ag);
    p.restore();
    p.setPen(QPen(FrameColor(this), 1));
    p.drawPath(ap);

    auto handle = [&p](const QRectF& strip, double at) {
        const double y = strip.top() + at * strip.height();
        // A 6 px tall bar centred at fraction `at` of the strip's height, reaching 2 px past each
        // side.
        const QRectF h(strip.left() - 2, y - 3, strip.width() + 4, 6);
        p.setPen(QPen(QColor(0, 0, 0, 170), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(h, 2, 2);
    };
    handle(hue, FHue);
    handle(alpha, 1 - FAlpha);
}

void TColorPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF p = e->position();
    // Each hit zone is grown by 4 px, so a press just outside a part still grabs it and Pick
    // clamps the value to its edge. A press anywhere else sets None, and later moves change
    // nothing until the next press.
    if (SquareRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Square;
    else if (HueRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Hue;
    else if (AlphaRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Alpha;
    else
        FDragging = TPart::None;
    Pick(p);
}

void TColorPanel::mouseMoveEvent(QMouseEvent* e)
{
    // The part chosen on press stays in use even if the pointer crosses into another part.
    if (e->buttons() & Qt::LeftButton)
        Pick(e->position());
}

void TColorPanel::Pick(QPointF p)
{
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    switch (FDragging) {
    case TPart::Square: {
        const QRectF sq = SquareRect();
        FSat = unit((p.x() - sq.left()) / sq.width());
        FVal = 1 - unit((p.y() - sq.top()) / sq.height());
        break;
    }
    case TPart::Hue: {
        const QRectF r = HueRect();
        // The hue is capped just below 1 so the bottom of the strip matches the red at its end;
        // e.g. a press at the strip's top gives hue 0.
        FHue = std::min(0.9999, unit((p.y() - r.top()) / r.height()));
        break;
    }
    case TPart::Alpha: {
        const QRectF r = AlphaRect();
        FAlpha = 1 - unit((p.y() - r.top()) / r.height());
        break;
    }
    case TPart::None:
        // No part was hit, so nothing is repainted or signalled.
        return;
    }
    update();
    emit ColorChanged(Color());
}
