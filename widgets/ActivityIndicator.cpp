/*
 * Draws a loading indicator: a faint full ring with a bright 100-degree arc that an endless
 * animation turns once per second. The animation starts when the widget is shown and stops when it
 * is hidden. Each change in its value triggers a repaint.
 */
#include "widgets/ActivityIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

#include "widgets/AppIcon.h"

TActivityIndicator::TActivityIndicator(QWidget* parent)
    : QWidget(parent)
    , FSpin(new QVariantAnimation(this))
{
    FSpin->setStartValue(0.0);
    FSpin->setEndValue(360.0);
    FSpin->setDuration(1000);
    // A loop count of -1 repeats the turn without end until hideEvent stops it.
    FSpin->setLoopCount(-1);
    connect(FSpin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFixedSize(40, 40);
}

bool TActivityIndicator::Running() const
{
    return FSpin->state() == QAbstractAnimation::Running;
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 5-pixel inset keeps the 4-pixel pen inside the fixed 40 by 40 widget.
    const QRectF r = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(QPen(QColor(255, 255, 255, 50), 4));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 4, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are sixteenths of a degree, counted counter-clockwise, so negating the angle
    // turns the arc clockwise. An animation value of 90 gives a start of -1440.
    const int start = -static_cast<int>(FSpin->currentValue().toDouble() * 16);
    p.drawArc(r, start, 100 * 16);
}

void TActivityIndicator::showEvent(QShowEvent* e)
{
    FSpin->start();
    QWidget::showEvent(e);
}

void TActivityIndicator::hideEvent(QHideEvent* e)
{
    FSpin->stop();
    QWidget::hideEvent(e);
}
