#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <array>

#include "person/PhotoLogic.h"

class QPushButton;
class QStackedLayout;
class TTreeDataBase;

/// A picture at a scale: centred where it is smaller than the view, panned
/// by dragging where it is larger. A horizontal drag over a picture that
/// cannot pan sideways is a swipe; two touch points pinch.
class TZoomView : public QWidget
{
    Q_OBJECT
public:
    explicit TZoomView(QWidget* parent = nullptr);

    /// Shows `picture` at the scale that fits it (PhotoLogic::FitZoom).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return FPicture; }
    double Scale() const { return FScale; }
    /// Sets the scale (at least PhotoLogic::MinZoom), keeping the view's
    /// centre on the same picture point.
    void SetScale(double scale);

    /// A pinch: Begin, one Update per new distance between the fingers
    /// (pixels), End. Each update multiplies the scale as PhotoLogic::PinchZoom.
    void PinchBegin(double distance);
    void PinchUpdate(double distance);
    void PinchEnd();

signals:
    /// A swipe to the left (+1, towards the next photo) or right (−1).
    void Swiped(int direction);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetScroll(QPointF scroll);
    QSizeF ShownSize() const;

    QImage FPicture;
    double FScale = 1;
    bool FFitted = true;  ///< the scale still is the fitting one
    QPointF FScroll;
    bool FDragging = false;
    bool FPinching = false;
    QPointF FDragStart, FScrollStart;
    double FLastDistance = 0;  ///< the pinch's previous distance between the fingers
};

/// One page of the single viewer: the picture, its note line and its time
/// line. It remembers the photo it shows, the full note and the time.
class TPhotoViewPage : public QWidget
{
    Q_OBJECT
public:
    explicit TPhotoViewPage(QWidget* parent = nullptr);

    /// Reads photo `ID` (0: none) from the store: the picture upright (its
    /// EXIF orientation applied), the note and the time.
    void Load(TTreeDataBase& db, int ID);
    /// Reads the note and time again (they changed in the store).
    void Refresh(TTreeDataBase& db);
    /// The note and time lines in the current language.
    void ShowTexts();

    int PhotoID() const { return FPhotoID; }
    const QString& Note() const { return FNote; }
    const QDateTime& Time() const { return FTime; }
    TZoomView* View() const { return FView; }
    QPushButton* NoteLine() const { return FNoteLine; }
    QPushButton* TimeLine() const { return FTimeLine; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int FPhotoID = 0;
    QString FNote;
    QDateTime FTime;
    TZoomView* FView;
    QPushButton* FNoteLine;
    QPushButton* FTimeLine;
};

/// The single viewer of the Photos page: a carousel of three pages
/// (PhotoLogic::TCarousel), one of them in front. Back, Next and the swipes
/// move between them, a move into a disabled page is refused; a page
/// brought round loads its new photo, so at most three pictures are held.
/// Left and Right keys move, "+" and "-" zoom.
class TPhotoViewer : public QWidget
{
    Q_OBJECT
public:
    TPhotoViewer(TTreeDataBase& db, QWidget* parent = nullptr);

    /// Opens on `list[index]` (`list`: the photos in grid order).
    void Open(const QList<int>& list, int index);
    /// Drops the pictures (back to the grid).
    void Clear();
    /// The photo list changed (a photo deleted or added elsewhere): moves
    /// keep following `list`.
    void SetList(const QList<int>& list) { FList = list; }

    bool Back();
    bool Next();
    void ZoomIn();
    void ZoomOut();

    const PhotoLogic::TCarousel& Carousel() const { return FCarousel; }
    /// The page in front, and the pages left to right.
    TPhotoViewPage* ActivePage() const;
    TPhotoViewPage* Page(int index) const { return FPages[static_cast<size_t>(index)]; }
    int ActivePhotoID() const { return FCarousel.ActivePhoto(); }

    /// Photo `ID` changed in the store: the pages showing it read it again.
    void Refresh(int ID);
    void SetLanguage();

signals:
    void NoteClicked(int photoID);
    void TimeClicked(int photoID);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Show(const PhotoLogic::TCarousel::TMove& move, const std::array<TPhotoViewPage*, 3>& before);
    void ShowActive();

    TTreeDataBase& FDb;
    QList<int> FList;
    PhotoLogic::TCarousel FCarousel;
    std::array<TPhotoViewPage*, 3> FPages{};
    QStackedLayout* FStack;
};
