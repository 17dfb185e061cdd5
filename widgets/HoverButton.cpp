#include "widgets/HoverButton.h"

#include <QEnterEvent>
#include <QEvent>

#include "widgets/AppIcon.h"

THoverButton::THoverButton(const QString& iconName, const QColor& glyph, QWidget* parent)
    : QAbstractButton(parent)
    , FIcon(AppIcon(iconName, glyph))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

bool THoverButton::event(QEvent* e)
{
    // A name a caller set on purpose stays; one taken from the hint follows
    // the hint, so a language switch reaches screen readers too.
    if (e->type() == QEvent::ToolTipChange && (accessibleName().isEmpty() || accessibleName() == FNameFromHint)) {
        FNameFromHint = toolTip();
        setAccessibleName(FNameFromHint);
    }
    return QAbstractButton::event(e);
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
