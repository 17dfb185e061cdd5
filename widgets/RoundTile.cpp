/*
 * Provides clickable widgets that act like buttons without being QAbstractButton: a rounded list
 * tile and a round icon button. TClickable holds the hover and pressed state, turns a left-button
 * press and release inside the widget, or Enter, Return or Space, into a call of Press(). Each
 * subclass turns Press() into its own signal. TClickable also installs, once per process, an
 * accessibility factory through which screen readers see every TClickable as a button and can
 * press it. The subclasses only paint, reading Hovered() and the focus state.
 */
#include "widgets/RoundTile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/AppIcon.h"

namespace {
bool IsClickKey(const QKeyEvent* e)
{
    // Key_Enter is the keypad key, Key_Return the main one.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

/// A tile or round button as a screen reader sees it: a button with its
/// accessible name whose press does what a click does.
class TRoundAccessible : public QAccessibleWidget
{
public:
    explicit TRoundAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Button)
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Only the press action is offered; any other name, or a disabled widget, does nothing.
        if (name != pressAction() || !widget()->isEnabled())
            return;
        if (auto* clickable = qobject_cast<TClickable*>(widget()))
            clickable->Press();
    }
};

QAccessibleInterface* RoundAccessibleFactory(const QString&, QObject* object)
{
    // Returning null for other objects leaves them to Qt's other factories.
    if (qobject_cast<TClickable*>(object))
        return new TRoundAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void InstallRoundAccessibility()
{
    // A function-local static is initialised once, so the factory is installed once however many
    // clickable widgets are built.
    static const bool installed = [] {
        QAccessible::installFactory(RoundAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

TClickable::TClickable(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    InstallRoundAccessibility();
}

void TClickable::enterEvent(QEnterEvent* e)
{
    FHovered = true;
    update();
    QWidget::enterEvent(e);
}

void TClickable::leaveEvent(QEvent* e)
{
    FHovered = false;
    // Leaving disarms a press, so releasing after the pointer has left or come back does not
    // click.
    FPressed = false;
    update();
    QWidget::leaveEvent(e);
}

void TClickable::mousePressEvent(QMouseEvent* e)
{
    // A press of any other button disarms, so only a left press followed by a left release can
    // click.
    FPressed = e->button() == Qt::LeftButton;
    e->accept();
}

void TClickable::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must fall inside the widget, so dragging off and letting go cancels the click.
    const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressed = false;
    e->accept();
    // Press() runs last, after the press state is cleared and the event accepted.
    if (click)
        Press();
}

void TClickable::keyPressEvent(QKeyEvent* e)
{
    // Only unmodified keys click; Shift+Enter and the like go on to the base class.
    if (IsClickKey(e) && e->modifiers() == Qt::NoModifier) {
        Press();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TClickable::focusInEvent(QFocusEvent* e)
{
    // Repaints so the focus ring appears; the same happens on focus out so it disappears.
    update();
    QWidget::focusInEvent(e);
}

void TClickable::focusOutEvent(QFocusEvent* e)
{
    update();
    QWidget::focusOutEvent(e);
}

TRoundTile::TRoundTile(QWidget* parent)
    : TClickable(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TRoundTile::SetColors(QColor border, QColor fill, QColor hoverFill)
{
    FBorder = border;
    FFill = fill;
    FHoverFill = hoverFill;
    update();
}

void TRoundTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1-pixel pen on pixel centres, so the border is crisp and not
    // clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : FBorder, hasFocus() ? 2 : 1));
    p.setBrush(Hovered() ? FHoverFill : FFill);
    p.drawRoundedRect(r, Radius, Radius);
}

TRoundIconButton::TRoundIconButton(const QString& iconName, QWidget* parent, int side)
    : TClickable(parent)
    , FIconName(iconName)
    , FIcon(AppIcon(iconName, QColor(0xFF37474F)))
{
    // Tab focus only, so clicking does not take focus away from the widget that has it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(side, side);
}

void TRoundIconButton::SetGlyphColor(const QColor& color)
{
    // The icon is built again from its name, since a QIcon's colour cannot be changed afterwards.
    FIcon = AppIcon(FIconName, color);
    update();
}

void TRoundIconButton::SetHint(const QString& hint)
{
    setToolTip(hint);
    setAccessibleName(hint);
}

void TRoundIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Hover draws a translucent dark disc without an outline; focus adds a 2-pixel highlight ring.
    if (Hovered() || hasFocus()) {
        p.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 2) : Qt::NoPen);
        p.setBrush(QColor(0x30000000));
        p.drawEllipse(r);
    }
    // A glyph drawn half transparent reads as secondary next to the name;
    // a disabled button (first or last page) fades further.
    p.setOpacity(!isEnabled() ? 0.2 : Hovered() ? 1.0 : 0.6);
    // The glyph keeps the same share of the button at every size.
    const qreal inset = width() * 6.0 / Side;
    // Example: at the default side of 32 the inset is 6, so the glyph takes 18 of the 30-pixel
    // circle; at a side of 24 the inset is 4.5.
    PaintIcon(p, FIcon, r.adjusted(inset, inset, -inset, -inset));
}
