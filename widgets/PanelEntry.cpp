/*
 * Paints a panel entry as a rounded, outlined button with an icon and elided text. The base
 * class's hover state chooses between a solid fill and a vertical gradient.
 */
#include "widgets/PanelEntry.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/AppIcon.h"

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
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so the widget's edges do not
    // cut it off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    if (Hovered()) {
        p.fillPath(path, QColor(0xF5, 0xF5, 0xF5));
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        g.setColorAt(1, QColor(0xCF, 0xCF, 0xCF));
        p.fillPath(path, g);
    }
    p.setPen(QPen(QColor(0xA8, 0xA8, 0xA8), 1));
    p.drawPath(path);
    // The 22-pixel icon is centred vertically: at the hinted height of 44 its top is at 11.
    PaintIcon(p, FIcon, QRectF(12, (height() - 22) / 2.0, 22, 22));
    p.setPen(QColor(0x20, 0x20, 0x20));
    // The text begins past the icon and keeps 8 pixels free on the right.
    const QRect textRect(46, 0, width() - 54, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
