/*
 * Paints a full-width menu entry on the hover button: a background that is lit while the entry is
 * hovered or focused, then the icon and the elided text.
 */
#include "widgets/MenuEntry.h"

#include <QPainter>

#include "widgets/AppIcon.h"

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
    // A disabled entry never lights up, and its icon and text are drawn at 40% opacity.
    const bool lit = isEnabled() && (Hovered() || hasFocus());
    p.fillRect(rect(), QColor::fromRgba(lit ? FrameColors::MenuHover : FrameColors::MenuFill));
    if (!isEnabled())
        p.setOpacity(0.4);
    PaintIcon(p, FIcon, QRectF(14, (height() - 20) / 2.0, 20, 20));
    p.setPen(QColor(0x21, 0x21, 0x21));
    // The text starts past the icon and keeps 8 pixels free on the right.
    const QRect textRect(48, 0, width() - 56, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
