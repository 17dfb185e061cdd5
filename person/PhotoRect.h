#pragma once

#include <QAbstractButton>
#include <QImage>

/// One tile of the photo grid: the thumbnail stretched to the cell (decoded
/// from its stored file when the tile is first painted, so a long gallery
/// opens without decoding what is never seen) and, in
/// selection mode only, a check box at the top. A click toggles the check
/// box when it is shown, otherwise emits ClickAction. Tab reaches it, Space
/// and Enter press it; its accessible name is set by the page.
class TPhotoRect : public QAbstractButton
{
    Q_OBJECT
public:
    /// `thumbnail`: the stored thumbnail file (PNG).
    TPhotoRect(int photoID, const QByteArray& thumbnail, QWidget* parent);

    int PhotoID() const { return FPhotoID; }
    /// The decoded thumbnail (null when the stored file is damaged).
    const QImage& Thumbnail() const;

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
    mutable QByteArray FThumbnailFile;
    mutable QImage FThumbnail;
};
