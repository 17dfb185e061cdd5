/*
 * A clickable colour field that paints a checkered swatch, the colour's hex text and a drop-down
 * arrow. A left click, or Space, Return or Down, opens a popup holding a TColorPanelBox that
 * starts at the current colour. Each change in that panel is written straight into FColor,
 * repainted and re-emitted as ColorChanged, so there is no confirm step. FPopup tracks the one
 * open popup and is cleared when the popup is destroyed on closing.
 */
#include "widgets/ColorComboBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/ColorPanelBox.h"
#include "widgets/StylePaint.h"

namespace {

/// The drop-down panel of a colour box.
class TColorPopup : public QWidget
{
public:
    // Qt::Popup makes this a top-level window that closes when the user clicks outside it;
    // WA_DeleteOnClose then deletes it, which fires destroyed so the owner can clear FPopup.
    TColorPopup(TColorComboBox* owner)
        : QWidget(owner, Qt::Popup)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(8, 8, 8, 8);
        Box = new TColorPanelBox(this);
        // Seeded once from the owner; SetColor emits nothing, so opening the popup reports no
        // change.
        Box->SetColor(owner->Color());
        v->addWidget(Box);
        // The size must be set before ShowPopup reads width() and height() to place the popup on
        // screen.
        resize(280, 210);
    }
    // Public so the owner can connect to its ColorChanged signal.
    TColorPanelBox* Box;

protected:
    // Paints an opaque background and a 1 px frame; the half-pixel inset puts the outline on whole
    // pixels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TColorComboBox::sizeHint() const
{
    // The height is the font height plus 10, at least 26; e.g. a 14 px font gives 26 and a 20 px
    // font gives 30.
    return {150, std::max(26, fontMetrics().height() + 10)};
}

// Sets the colour from code; no ColorChanged is emitted.
void TColorComboBox::SetColor(QRgb color)
{
    FColor = color;
    update();
}

void TColorComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : FrameColor(this), 1));
    p.setBrush(FHovered ? palette().color(QPalette::Button).lighter(104) : palette().color(QPalette::Base));
    p.drawRoundedRect(r, 4, 4);
    // The swatch sits 4 px inside top and bottom and is 1.6 times as wide as tall; e.g. a 26 px
    // box gives r a height of 25, so s is 17 and the swatch is 27.2 by 17.
    const double s = r.height() - 8;
    const QRectF swatch(r.left() + 5, r.top() + 4, s * 1.6, s);
    QPainterPath sp;
    sp.addRoundedRect(swatch, 3, 3);
    p.save();
    // Clipping to the rounded swatch lets the checkerboard show through translucent colours
    // without spilling past the corners.
    p.setClipPath(sp);
    PaintChecker(p, swatch, 4);
    p.fillRect(swatch, QColor::fromRgba(FColor));
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sp);
    p.setPen(palette().color(QPalette::Text));
    // The text starts 8 px right of the swatch and ends 17 px short of the right edge, leaving
    // room for the arrow centred 11 px in.
    const QRectF text(swatch.right() + 8, r.top(), r.width() - swatch.width() - 30, r.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, ColorHexText(FColor));
    // The drop-down arrow.
    const QPointF c(r.right() - 11, r.center().y());
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-4, -2));
    arrow.lineTo(c + QPointF(4, -2));
    arrow.lineTo(c + QPointF(0, 3));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Text));
    p.drawPath(arrow);
}

void TColorComboBox::ShowPopup()
{
    // Only one popup at a time; a call while one is open does nothing.
    if (FPopup)
        return;
    auto* popup = new TColorPopup(this);
    FPopup = popup;
    connect(popup, &QObject::destroyed, this, [this] { FPopup = nullptr; });
    connect(popup->Box, &TColorPanelBox::ColorChanged, this, [this](QRgb c) {
        FColor = c;
        update();
        emit ColorChanged(c);
    });
    // The popup goes under the box's bottom-left corner. Its x is kept on the available screen
    // area; e.g. on a 1920 px wide screen a 280 px popup at x 1800 moves to 1639. If it would pass
    // the screen's bottom, it opens above the box instead.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        // The inner max keeps clamp's upper bound at or above its lower one when the popup is
        // wider than the screen; the popup is then pinned to the left edge.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup->width())));
        if (at.y() + popup->height() > avail.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    }
    popup->move(at);
    popup->show();
}

void TColorComboBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ShowPopup();
}

void TColorComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Down)
        ShowPopup();
    else
        QWidget::keyPressEvent(e);
}

void TColorComboBox::enterEvent(QEnterEvent*)
{
    // The hover flag only tints the background in paintEvent.
    FHovered = true;
    update();
}

void TColorComboBox::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
}
