/*
 * Shows photos one at a time in three widget layers. TZoomView paints one picture at a scale and
 * scroll, handling mouse drags, two-finger pinches and swipes. TPhotoViewPage pairs a zoom view
 * with note and time buttons filled from the database. TPhotoViewer stacks three pages and follows
 * PhotoLogic::TCarousel. When the carousel rotates, the page widgets in FPages rotate the same
 * way, so FPages[i] always shows Pages[i] and only the page brought round has to reload.
 */
#include "person/PhotoViewer.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "imaging/PictureOps.h"
#include "person/PersonLayout.h"
#include "settings/LangUtils.h"
#include "store/TreeDataBase.h"

namespace {

/// A horizontal drag this long (pixels) over a picture that cannot pan is a swipe.
constexpr int SwipeDistance = 50;

} // namespace

// ---------------------------------------------------------------------------
// TZoomView

TZoomView::TZoomView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZoomView"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(50, 50);
}

// A new picture is fitted to the view with its scroll reset to the start.
void TZoomView::SetPicture(const QImage& picture)
{
    FPicture = picture;
    FFitted = true;
    FScale = PhotoLogic::FitZoom(width(), height(), picture.width(), picture.height());
    FScroll = {};
    update();
}

QSizeF TZoomView::ShownSize() const
{
    return {FPicture.width() * FScale, FPicture.height() * FScale};
}

// Clearing FFitted stops resizes from refitting. The scroll is rescaled from the old scale to the
// new one so the view zooms around the same point, then clamped.
void TZoomView::SetScale(double scale)
{
    scale = std::max(scale, PhotoLogic::MinZoom);
    FFitted = false;
    const double old = FScale;
    FScale = scale;
    SetScroll(PersonLayout::ZoomedScroll(FScroll, size(), FPicture.size(), old, FScale));
}

// Every scroll change goes through this clamp, which is measured against the currently shown size.
void TZoomView::SetScroll(QPointF scroll)
{
    FScroll = PersonLayout::ClampScroll(scroll, size(), ShownSize());
    update();
}

void TZoomView::PinchBegin(double distance)
{
    FPinching = true;
    FLastDistance = distance;
}

void TZoomView::PinchUpdate(double distance)
{
    if (!FPinching)
        return;
    // Each update scales from the previous distance, so the zoom builds up step by step over the
    // pinch.
    SetScale(PhotoLogic::PinchZoom(FScale, width(), distance, FLastDistance));
    FLastDistance = distance;
}

void TZoomView::PinchEnd()
{
    FPinching = false;
}

bool TZoomView::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(e);
        const auto& points = touch->points();
        // Two touch points, outside a touch end, start or continue a pinch. Any other count ends a
        // running pinch.
        if (points.size() == 2 && e->type() != QEvent::TouchEnd) {
            const double d = QLineF(points[0].position(), points[1].position()).length();
            if (!FPinching)
                PinchBegin(d);
            else
                PinchUpdate(d);
        } else if (FPinching) {
            PinchEnd();
        }
        e->accept();
        // One finger still drags and swipes as the mouse does.
        return points.size() == 2 || QWidget::event(e);
    }
    default:
        return QWidget::event(e);
    }
}

void TZoomView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x21, 0x24));
    if (FPicture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // PictureOrigin turns the scroll, view size and scale into the top-left corner where the
    // picture is drawn.
    const QPointF origin = PersonLayout::PictureOrigin(FScroll, size(), FPicture.size(), FScale);
    p.drawImage(QRectF(origin, ShownSize()), FPicture);
}

void TZoomView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Until the user zooms, the picture keeps fitting the view (a page
    // loaded while hidden gets its size only when it comes to the front).
    if (FFitted)
        FScale = PhotoLogic::FitZoom(width(), height(), FPicture.width(), FPicture.height());
    // The view size has changed, so the kept scroll is clamped again.
    SetScroll(FScroll);
}

void TZoomView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    FDragging = true;
    FDragStart = e->position();
    FScrollStart = FScroll;
    setCursor(Qt::ClosedHandCursor);
}

void TZoomView::mouseMoveEvent(QMouseEvent* e)
{
    // The picture follows the pointer, so the scroll moves opposite to the drag offset.
    if (FDragging)
        SetScroll(FScrollStart - (e->position() - FDragStart));
}

void TZoomView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!FDragging || e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    FDragging = false;
    unsetCursor();
    const QPointF d = e->position() - FDragStart;
    // A swipe counts only when the picture cannot pan sideways and the horizontal movement
    // dominates. Example: a release 80 pixels left and 10 down on a fitted picture emits
    // Swiped(1), meaning next.
    const bool pansSideways = ShownSize().width() > width();
    if (!pansSideways && std::abs(d.x()) >= SwipeDistance && std::abs(d.x()) > std::abs(d.y()))
        emit Swiped(d.x() < 0 ? 1 : -1);
}

// ---------------------------------------------------------------------------
// TPhotoViewPage

TPhotoViewPage::TPhotoViewPage(QWidget* parent)
    : QWidget(parent)
    , FView(new TZoomView(this))
    , FNoteLine(new QPushButton(this))
    , FTimeLine(new QPushButton(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FView, 1);
    for (QPushButton* line : {FNoteLine, FTimeLine}) {
        line->setFlat(true);
        line->setCursor(Qt::PointingHandCursor);
        line->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border: none; }"
                                           "QPushButton:hover, QPushButton:focus { background: #E8EAED; }"));
        column->addWidget(line);
    }
    FNoteLine->setObjectName(QStringLiteral("NoteLine"));
    FTimeLine->setObjectName(QStringLiteral("TimeLine"));
    {
        QFont f = FNoteLine->font();
        f.setBold(true);
        FNoteLine->setFont(f);
    }
}

// An ID of 0 or less loads no picture and empty texts. Otherwise the stored picture is copied into
// memory before decoding.
void TPhotoViewPage::Load(TTreeDataBase& db, int ID)
{
    FPhotoID = ID;
    QImage picture;
    if (ID > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        db.GetPhoto(ID, buffer);
        try {
            picture = PictureOps::DecodePicture(bytes);
        } catch (const PictureOps::EPictureError&) {
            // A damaged picture shows as an empty page; its note and time stay usable.
        }
    }
    FView->SetPicture(picture);
    Refresh(db);
}

void TPhotoViewPage::Refresh(TTreeDataBase& db)
{
    // A page without a photo shows the edit prompts, since both values stay empty.
    FNote = FPhotoID > 0 ? db.GetPhotoNote(FPhotoID) : QString();
    FTime = FPhotoID > 0 ? db.GetPhotoTime(FPhotoID, QDateTime()) : QDateTime();
    ShowTexts();
}

void TPhotoViewPage::ShowTexts()
{
    const QString note = PhotoLogic::NoteLine(FNote, Lang(TxtEditDescription));
    // The note is shortened to the button's width minus room for its 10-pixel side padding, with a
    // floor of 40 pixels.
    FNoteLine->setText(FNoteLine->fontMetrics().elidedText(note, Qt::ElideRight, std::max(40, width() - 24)));
    FNoteLine->setToolTip(note);
    FNoteLine->setAccessibleName(note);
    const QString time = PhotoLogic::TimeLine(FTime, QLocale(), Lang(TxtEditTime));
    FTimeLine->setText(time);
    FTimeLine->setAccessibleName(time);
}

void TPhotoViewPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The note line is shortened to the width it has now.
    ShowTexts();
}

// ---------------------------------------------------------------------------
// TPhotoViewer

TPhotoViewer::TPhotoViewer(TTreeDataBase& db, QWidget* parent)
    : QWidget(parent)
    , FDb(db)
    , FStack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("PhotoViewer"));
    setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i < FPages.size(); ++i) {
        auto* page = new TPhotoViewPage(this);
        page->setObjectName(QStringLiteral("ViewPage%1").arg(i));
        FPages[i] = page;
        FStack->addWidget(page);
        // A positive swipe direction moves to the next photo, and any other value moves back.
        connect(page->View(), &TZoomView::Swiped, this, [this](int direction) { direction > 0 ? Next() : Back(); });
        connect(page->NoteLine(), &QPushButton::clicked, this, [this, page] {
            // Clicks on a page that is not in front, or that has no photo, are ignored.
            if (page == ActivePage() && page->PhotoID() > 0)
                emit NoteClicked(page->PhotoID());
        });
        connect(page->TimeLine(), &QPushButton::clicked, this, [this, page] {
            if (page == ActivePage() && page->PhotoID() > 0)
                emit TimeClicked(page->PhotoID());
        });
    }
}

TPhotoViewPage* TPhotoViewer::ActivePage() const
{
    return FPages[static_cast<size_t>(FCarousel.Active)];
}

void TPhotoViewer::Open(const QList<int>& list, int index)
{
    // The list is kept because every later Back and Next searches it.
    FList = list;
    FCarousel = PhotoLogic::TCarousel::Open(list, index);
    // The page in front is sized before its picture is fitted to it.
    ShowActive();
    for (size_t i = 0; i < FPages.size(); ++i) {
        // Pages whose photo is 0 are disabled, which stops a move from landing on them.
        FPages[i]->setEnabled(FCarousel.Pages[i] != 0);
        FPages[i]->Load(FDb, FCarousel.Pages[i]);
    }
}

void TPhotoViewer::Clear()
{
    FCarousel = {};
    for (TPhotoViewPage* page : FPages)
        page->Load(FDb, 0);
}

void TPhotoViewer::ShowActive()
{
    TPhotoViewPage* active = ActivePage();
    active->setGeometry(contentsRect());
    FStack->setCurrentWidget(active);
}

bool TPhotoViewer::Back()
{
    // The old order is copied because Show rebuilds FPages from it after the carousel has rotated.
    const auto before = FPages;
    const auto move = FCarousel.Back(FList);
    Show(move, before);
    return move.Moved;
}

bool TPhotoViewer::Next()
{
    const auto before = FPages;
    const auto move = FCarousel.Next(FList);
    Show(move, before);
    return move.Moved;
}

void TPhotoViewer::Show(const PhotoLogic::TCarousel::TMove& move, const std::array<TPhotoViewPage*, 3>& before)
{
    if (!move.Moved)
        return;
    // Example: Back from {8,9,4} to {7,8,9} moves the widget that showed 4 to the left to show 7.
    // The widgets showing 8 and 9 keep their pictures and zoom.
    if (move.Reloaded == 0)
        FPages = {before[2], before[0], before[1]};
    else if (move.Reloaded == 2)
        FPages = {before[1], before[2], before[0]};
    ShowActive();
    // Only the page brought round is reloaded and re-enabled, because it may have been disabled
    // while it held 0.
    if (move.Reloaded >= 0) {
        TPhotoViewPage* page = FPages[static_cast<size_t>(move.Reloaded)];
        page->setEnabled(true);
        page->Load(FDb, FCarousel.Pages[static_cast<size_t>(move.Reloaded)]);
    }
}

void TPhotoViewer::ZoomIn()
{
    TZoomView* v = ActivePage()->View();
    v->SetScale(PhotoLogic::ZoomIn(v->Scale(), v->Picture().width()));
}

void TPhotoViewer::ZoomOut()
{
    TZoomView* v = ActivePage()->View();
    v->SetScale(PhotoLogic::ZoomOut(v->Scale()));
}

void TPhotoViewer::Refresh(int ID)
{
    // ID 0 is skipped because disabled pages also hold 0.
    for (TPhotoViewPage* page : FPages)
        if (ID != 0 && page->PhotoID() == ID)
            page->Refresh(FDb);
}

void TPhotoViewer::SetLanguage()
{
    // Rebuilding the texts picks up the current language's edit prompts.
    for (TPhotoViewPage* page : FPages)
        page->ShowTexts();
}

void TPhotoViewer::keyPressEvent(QKeyEvent* e)
{
    // The arrow keys and plus/minus act on the page in front, and other keys go to the base class.
    switch (e->key()) {
    case Qt::Key_Left:
        Back();
        return;
    case Qt::Key_Right:
        Next();
        return;
    case Qt::Key_Plus:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
