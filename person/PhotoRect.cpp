/*
 * Draws one grid tile as a button: the thumbnail is decoded lazily on first use, with hover and
 * pressed tints, an optional check box on a light patch, and a focus frame. Making the button
 * checkable is what switches it into selection mode. Clicks then toggle the check, and ClickAction
 * is emitted only when the tile is not checkable.
 */
#include "person/PhotoRect.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

TPhotoRect::TPhotoRect(int photoID, const QByteArray& thumbnail, QWidget* parent)
    : QAbstractButton(parent)
    , FPhotoID(photoID)
    , FThumbnailFile(thumbnail)
{
    setObjectName(QStringLiteral("PhotoRect%1").arg(photoID));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // In selection mode the base class toggles the check on click, so this handler stays silent.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!isCheckable())
            emit ClickAction(this, FPhotoID);
    });
}

// The stored bytes are cleared after the first decode, so a damaged file yields a null image once
// and is never decoded again.
const QImage& TPhotoRect::Thumbnail() const
{
    if (!FThumbnailFile.isEmpty()) {
        FThumbnail.loadFromData(FThumbnailFile);
        FThumbnailFile.clear();
    }
    return FThumbnail;
}

void TPhotoRect::SetCheckBoxVisible(bool visible)
{
    if (!visible)
        setChecked(false);
    setCheckable(visible);
    if (!visible)
        setChecked(false);
    update();
}

void TPhotoRect::keyPressEvent(QKeyEvent* e)
{
    // Space is left to QAbstractButton, which already presses the button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void TPhotoRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 2-pixel inset keeps a gap between neighbouring tiles and leaves room for the 2-pixel focus
    // frame.
    const QRect cell = rect().adjusted(2, 2, -2, -2);
    p.drawImage(cell, Thumbnail());
    if (isDown() || underMouse())
        p.fillRect(cell, QColor(255, 255, 255, isDown() ? 60 : 30));
    if (isCheckable()) {
        // The check box sits at the top on a light patch, readable on any picture.
        QStyleOptionButton box;
        box.initFrom(this);
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, this);
        box.rect = QRect(cell.left() + 6, cell.top() + 6, side, side);
        box.state = QStyle::State_Enabled | (isChecked() ? QStyle::State_On : QStyle::State_Off);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(box.rect.adjusted(-3, -3, 3, 3), 3, 3);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
