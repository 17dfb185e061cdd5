#pragma once

#include <QAbstractButton>
#include <QImage>

/// One tile of the photo grid: the thumbnail stretched to the cell and, in
/// selection mode only, a check box at the top. A click toggles the check
/// box when it is shown, otherwise emits ClickAction. Tab reaches it, Space
/// and Enter press it; its accessible name is set by the page.
class TPhotoRect : public QAbstractButton
{
    Q_OBJECT
public:
    TPhotoRect(int photoID, const QImage& thumbnail, QWidget* parent);

    int PhotoID() const { return FPhotoID; }
    const QImage& Thumbnail() const { return FThumbnail; }

    /// Shows or hides the check box; hiding it also unchecks it.
    void SetCheckBoxVisible(bool visible);
    bool CheckBoxVisible() const { return isCheckable(); }

signals:
    /// A click outside selection mode.
    void ClickAction(TPhotoRect* tile, int photoID);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int FPhotoID;
    QImage FThumbnail;
};
