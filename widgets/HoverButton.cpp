#include "widgets/HoverButton.h"

#include <QEnterEvent>

#include "widgets/AppIcon.h"

THoverButton::THoverButton(const QString& iconName, const QColor& glyph, QWidget* parent)
    : QAbstractButton(parent)
    , FIcon(AppIcon(iconName, glyph))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void THoverButton::enterEvent(QEnterEvent* e)
{
    FHovered = true;
    update();
    QAbstractButton::enterEvent(e);
}

void THoverButton::leaveEvent(QEvent* e)
{
    FHovered = false;
    update();
    emit Left();
    QAbstractButton::leaveEvent(e);
}
