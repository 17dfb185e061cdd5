/*
 * Draws a fixed 40 × 40 toolbar button with a hover-dependent fill and a 22-pixel centred icon.
 * The icon is dimmed when the button is disabled and nudged down while it is pressed, and a dotted
 * frame marks focus.
 */
#include "widgets/ToolButton.h"

#include <QPainter>

#include "widgets/AppIcon.h"

TToolButton::TToolButton(const QString& iconName, QWidget* parent)
    : THoverButton(iconName, QColor::fromRgba(FrameColors::ToolbarGlyph), parent)
{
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
    if (width() < 8)
        return;
    const qreal side = 22;
    // At width 40, the icon spans 9 to 31 on both axes.
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.35);
    PaintIcon(p, FIcon, isDown() ? r.translated(0, 1) : r);
    if (hasFocus()) {
        p.setOpacity(1);
        p.setPen(QPen(QColor::fromRgba(FrameColors::ToolbarGlyph), 1, Qt::DotLine));
        // The 2.5 inset with a 1-pixel pen puts the dotted line on pixel centres.
        p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
}
