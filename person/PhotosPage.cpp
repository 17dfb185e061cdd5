/*
 * Runs the Photos page of the person editor. The constructor wires the toolbar, grid, single
 * viewer, import queue and store notifier together. LoadID turns the person's photo IDs into
 * tiles, and a tile click hands the grid order to the viewer. Every write goes through FEdits;
 * when the edits have a notifier, the page updates from its PhotosAdded, PhotosRemoved and
 * PhotoChanged news, otherwise each write calls those handlers itself. FSingleView decides whether
 * the grid or the viewer is shown, and ApplyViewRules enables the toolbar's actions to match.
 */
#include "person/PhotosPage.h"

#include <QBuffer>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "person/MediaToolbar.h"
#include "person/PhotoImport.h"
#include "person/PhotoLogic.h"
#include "person/PhotoRect.h"
#include "person/PhotoViewer.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "widgets/MessageDialog.h"
#include "widgets/SlideOverlay.h"

namespace {

// Settings key for the last folder used: it is the start folder of the Add dialog and of the
// proposed Save path, and is written after each Add.
const QString InitialDirKey = QStringLiteral("InitialDir");

// The toolbar's actions in menu order. Back, Next and MultiView use AlwaysShown and Share uses
// NeverShown; the others carry a number whose meaning belongs to TMediaActionDef.
std::vector<TMediaActionDef> PhotoActions()
{
    using A = TMediaAction;
    constexpr int always = TMediaActionDef::AlwaysShown;
    return {
        {A::Add, QStringLiteral("add_photo"), TxtAddPhoto, 400, true},
        {A::SaveTo, QStringLiteral("save"), TxtSaveTo, 450, true},
        {A::Share, QStringLiteral("share"), TxtShare, TMediaActionDef::NeverShown, false},
        {A::Delete, QStringLiteral("delete"), TxtDelete, 450, true},
        {A::Back, QStringLiteral("back"), TxtBack, always, true},
        {A::Next, QStringLiteral("next"), TxtNext, always, true},
        {A::ZoomIn, QStringLiteral("zoom_in"), TxtZoomIn, 500, true},
        {A::ZoomOut, QStringLiteral("zoom_out"), TxtZoomOut, 500, true},
        {A::SelectMode, QStringLiteral("select_mode"), TxtSelectMode, 350, true},
        {A::SelectAll, QStringLiteral("select_all"), TxtSelectAllNone, 350, true},
        {A::SingleView, QStringLiteral("single_view"), TxtSingleViewMode, 550, true},
        {A::MultiView, QStringLiteral("multi_view"), TxtMultiViewMode, always, true},
    };
}

} // namespace

// FDb is the store behind `edits`, so reads and edits meet the same data. FImport is parented to
// the page and is deleted with it.
TPhotosPage::TPhotosPage(TTreeEdits& edits, TAppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , FEdits(edits)
    , FDb(edits.DataBase())
    , FSettings(settings)
    , FImport(new TPhotoImportQueue(this))
{
    setObjectName(QStringLiteral("PhotosPageContent"));
    // No layout: the editor pads the layouts of its pages, and the toolbar
    // belongs flush at the top.
    FToolbar = new TMediaToolbar(PhotoActions(), this, this);
    // The Documents page has a toolbar of the same kind in the same window.
    FToolbar->setObjectName(QStringLiteral("PhotoToolbar"));
    FToolbar->Menu()->setObjectName(QStringLiteral("PhotoMenuLayout"));
    connect(FToolbar, &TMediaToolbar::Triggered, this, &TPhotosPage::Triggered);
    connect(FToolbar, &TMediaToolbar::DeleteConfirmed, this, &TPhotosPage::DeleteConfirmed);
    connect(FToolbar, &TMediaToolbar::SelectModeChanged, this, [this](bool on) {
        for (TPhotoRect* tile : std::as_const(FPhotoList))
            tile->SetCheckBoxVisible(on);
    });
    // Select all also shows every check box, even when select mode is off.
    connect(FToolbar, &TMediaToolbar::SelectAllChanged, this, [this](bool checked) {
        for (TPhotoRect* tile : std::as_const(FPhotoList)) {
            tile->SetCheckBoxVisible(true);
            tile->setChecked(checked);
        }
    });

    FGridScroll = new QScrollArea(this);
    FGridScroll->setObjectName(QStringLiteral("PhotoGrid"));
    FGridScroll->setFrameShape(QFrame::NoFrame);
    FGridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: RelayoutGrid sizes the grid widget itself to the computed height.
    FGridScroll->setWidgetResizable(false);
    FGrid = new QWidget;
    FGrid->setObjectName(QStringLiteral("PhotoGridContent"));
    FGridScroll->setWidget(FGrid);
    // Viewport resizes reach eventFilter so the grid follows the viewport's width rather than the
    // page's.
    FGridScroll->viewport()->installEventFilter(this);

    // Hidden at first: the page starts in multi view.
    FViewer = new TPhotoViewer(FDb, this);
    FViewer->hide();
    connect(FViewer, &TPhotoViewer::NoteClicked, this, &TPhotosPage::OpenNoteEditor);
    connect(FViewer, &TPhotoViewer::TimeClicked, this, &TPhotosPage::OpenTimeEditor);

    BuildOverlays();

    connect(FImport, &TPhotoImportQueue::Busy, this, &TPhotosPage::BusyChanged);
    connect(FImport, &TPhotoImportQueue::Converted, this, &TPhotosPage::Stored);
    // The failing file's name is dropped; only the message is queued.
    connect(FImport, &TPhotoImportQueue::Failed, this,
            [this](const QString&, const QString& message) { QueueError(message); });

    // Without a notifier, Stored, DeleteConfirmed, SaveNote and SaveTime call the matching handler
    // directly.
    if (TTreeNotifier* notifier = FEdits.Notifier()) {
        connect(notifier, &TTreeNotifier::PhotosAdded, this, &TPhotosPage::PhotosAdded);
        connect(notifier, &TTreeNotifier::PhotosRemoved, this, &TPhotosPage::PhotosRemoved);
        connect(notifier, &TTreeNotifier::PhotoChanged, this, [this](int ID, const QString&) { PhotoChanged(ID); });
    }

    // Default dialogs, which tests may replace. The start folder is empty until an Add has stored
    // one.
    ChooseFiles = [this] {
        return QFileDialog::getOpenFileNames(
            this, Lang(TxtAddPhoto), FSettings.GetString(InitialDirKey, QString()),
            QStringLiteral("Images (*.jpeg *.jpg *.bmp);;Jpeg (*.jpeg);;Jpg (*.jpg);;Bitmap (*.bmp)"));
    };
    ChooseSaveFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, Lang(TxtSaveTo), proposed, QStringLiteral("Jpeg (*.jpeg)"));
    };

    // FSingleView is still false, so this enables the multi view actions.
    ApplyViewRules();
    SetLanguage();
}

TPhotosPage::~TPhotosPage() = default;

void TPhotosPage::BuildOverlays()
{
    FNoteLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    FNoteLayout->setObjectName(QStringLiteral("PhotoNoteLayout"));
    auto* noteColumn = new QVBoxLayout(FNoteLayout->Content());
    noteColumn->setContentsMargins(10, 10, 10, 10);
    FNoteMemo = new QPlainTextEdit(FNoteLayout->Content());
    FNoteMemo->setObjectName(QStringLiteral("PhotoNoteMemo"));
    FNoteMemo->setTabChangesFocus(true);
    FSaveNote = new QPushButton(FNoteLayout->Content());
    FSaveNote->setObjectName(QStringLiteral("SavePhotoNoteBtn"));
    noteColumn->addWidget(FNoteMemo, 1);
    noteColumn->addWidget(FSaveNote);
    // Any edit enables Save; OpenNoteEditor disables it again after loading the text.
    connect(FNoteMemo, &QPlainTextEdit::textChanged, this, [this] { FSaveNote->setEnabled(true); });
    connect(FSaveNote, &QPushButton::clicked, this, &TPhotosPage::SaveNote);
    connect(FNoteLayout, &TSlideOverlay::OutsideClicked, FNoteLayout, &TSlideOverlay::Close);

    FTimeLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    FTimeLayout->setObjectName(QStringLiteral("PhotoTimeLayout"));
    auto* timeColumn = new QVBoxLayout(FTimeLayout->Content());
    timeColumn->setContentsMargins(10, 10, 10, 10);
    FDateEdit = new QDateEdit(FTimeLayout->Content());
    FDateEdit->setObjectName(QStringLiteral("PhotoDate"));
    FDateEdit->setCalendarPopup(true);
    // Lowest date the field accepts: year 100, 1 January.
    FDateEdit->setMinimumDate(QDate(100, 1, 1));
    FTimeEdit = new QTimeEdit(FTimeLayout->Content());
    FTimeEdit->setObjectName(QStringLiteral("PhotoTime"));
    FTimeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* buttons = new QHBoxLayout;
    FSaveTime = new QPushButton(FTimeLayout->Content());
    FSaveTime->setObjectName(QStringLiteral("SavePhotoTimeBtn"));
    FCancelTime = new QPushButton(FTimeLayout->Content());
    FCancelTime->setObjectName(QStringLiteral("CancelPhotoTimeBtn"));
    buttons->addWidget(FSaveTime);
    buttons->addWidget(FCancelTime);
    timeColumn->addWidget(FDateEdit);
    timeColumn->addWidget(FTimeEdit);
    timeColumn->addLayout(buttons);
    connect(FSaveTime, &QPushButton::clicked, this, &TPhotosPage::SaveTime);
    connect(FCancelTime, &QPushButton::clicked, FTimeLayout, &TSlideOverlay::Close);
    connect(FTimeLayout, &TSlideOverlay::OutsideClicked, FTimeLayout, &TSlideOverlay::Close);

    // Ctrl+Enter saves the note (Enter alone starts a new line in it).
    auto* saveNote = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), FNoteMemo, nullptr, nullptr,
                                   Qt::WidgetShortcut);
    // Ctrl+Return saves only when Save is enabled, that is after a change since the editor opened.
    connect(saveNote, &QShortcut::activated, this, [this] {
        if (FSaveNote->isEnabled())
            SaveNote();
    });
}

void TPhotosPage::keyPressEvent(QKeyEvent* e)
{
    // Keys the editors' fields leave alone come up here: Escape closes the
    // editor in front, Enter saves the time.
    const bool editorOpen = FNoteLayout->IsOpen() || FTimeLayout->IsOpen();
    if (e->key() == Qt::Key_Escape && editorOpen) {
        CloseEditors();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && FTimeLayout->IsOpen()) {
        SaveTime();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The pause goes to the import queue; the animation time goes to the toolbar's menu and to both
// overlays.
void TPhotosPage::SetDelays(int pauseMs, int animationMs)
{
    FImport->PauseMs = pauseMs;
    FToolbar->SetMenuAnimationMs(animationMs);
    FNoteLayout->AnimationMs = animationMs;
    FTimeLayout->AnimationMs = animationMs;
}

void TPhotosPage::SetLanguage()
{
    FToolbar->SetLanguage();
    FViewer->SetLanguage();
    FSaveNote->setText(Lang(TxtSaveChanges));
    FSaveTime->setText(Lang(TxtSaveChanges));
    FCancelTime->setText(Lang(TxtCancel));
    FNoteMemo->setAccessibleName(Lang(TxtEditDescription));
    FDateEdit->setAccessibleName(Lang(TxtEditTime));
    FTimeEdit->setAccessibleName(Lang(TxtEditTime));
    FGridScroll->setAccessibleName(Lang(TxtPhotos));
    // Tile names are rebuilt because they hold the translated word "Photo" and a time written in
    // the locale.
    for (TPhotoRect* tile : std::as_const(FPhotoList))
        NameTile(tile);
}

// ---------------------------------------------------------------------------
// Loading and layout

void TPhotosPage::LoadID(int ID)
{
    // The person is set first so later PhotosAdded news is filtered against the new person.
    // ShowMultiView clears the viewer before the tiles go.
    FPersonID = ID;
    FToolbar->Reset();
    FNoteLayout->HideNow();
    FTimeLayout->HideNow();
    ShowMultiView();
    ClearTiles();
    TIDList photos;
    FDb.GetPhotos(ID, photos);
    // Repainting is held off while all tiles are added, then restored before the layout.
    FGrid->setUpdatesEnabled(false);
    for (const int photo : std::as_const(photos))
        AddPhotoTile(photo);
    FGrid->setUpdatesEnabled(true);
    RelayoutGrid();
    FGridScroll->verticalScrollBar()->setValue(0);
}

void TPhotosPage::PageChanged()
{
    ShowMultiView();
    FToolbar->CloseMenu();
    FNoteLayout->HideNow();
    FTimeLayout->HideNow();
    RelayoutGrid();
}

void TPhotosPage::ClearTiles()
{
    for (TPhotoRect* tile : std::as_const(FPhotoList))
        delete tile;
    FPhotoList.clear();
}

// A photo with an empty thumbnail gets no tile, so it is also left out of PhotoIDs and the single
// view's list.
void TPhotosPage::AddPhotoTile(int ID)
{
    const QByteArray thumbnail = FDb.GetThumbnailBytes(ID);
    if (thumbnail.isEmpty())
        return;
    auto* tile = new TPhotoRect(ID, thumbnail, FGrid);
    // A new tile's check box follows the current select mode.
    tile->SetCheckBoxVisible(FToolbar->SelectMode());
    connect(tile, &TPhotoRect::ClickAction, this, [this](TPhotoRect*, int photoID) { OpenSingleView(photoID); });
    NameTile(tile);
    FPhotoList.append(tile);
    tile->show();
}

// Example: the note "Beach\nday two" gives "Beach". An empty note gives the translated "Photo"
// plus the time line, trimmed so an empty time line leaves no trailing space.
void TPhotosPage::NameTile(TPhotoRect* tile)
{
    // A screen reader hears the note's first line, else "Photo" and its time.
    QString name = FDb.GetPhotoNote(tile->PhotoID()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (name.isEmpty())
        name = (Lang(TxtPhoto) + QLatin1Char(' ')
                + PhotoLogic::TimeLine(FDb.GetPhotoTime(tile->PhotoID(), QDateTime()), QLocale(), QString()))
                   .trimmed();
    tile->setAccessibleName(name);
    tile->setToolTip(name);
}

void TPhotosPage::RemoveTile(int ID)
{
    // Only the first tile with that ID is removed and deleted.
    for (qsizetype i = 0; i < FPhotoList.size(); ++i)
        if (FPhotoList[i]->PhotoID() == ID) {
            // Not from inside its own click: deletions come from the toolbar.
            delete FPhotoList.takeAt(i);
            return;
        }
}

// Linear search in grid order; returns nullptr when no tile holds `ID`.
TPhotoRect* TPhotosPage::Tile(int ID) const
{
    for (TPhotoRect* tile : FPhotoList)
        if (tile->PhotoID() == ID)
            return tile;
    return nullptr;
}

QList<int> TPhotosPage::PhotoIDs() const
{
    QList<int> ids;
    ids.reserve(FPhotoList.size());
    for (TPhotoRect* tile : FPhotoList)
        ids.append(tile->PhotoID());
    return ids;
}

// Checked photos in grid order; empty when none are checked.
QList<int> TPhotosPage::CheckedIDs() const
{
    QList<int> ids;
    for (TPhotoRect* tile : FPhotoList)
        if (tile->isChecked())
            ids.append(tile->PhotoID());
    return ids;
}

void TPhotosPage::RelayoutGrid()
{
    // Width and height come from PhotoLogic::GridGeometry. Columns are clamped to at least 1 so
    // the row and column division below is never by zero.
    const int width = FGridScroll->viewport()->width();
    const PhotoLogic::TGridGeometry g = PhotoLogic::GridGeometry(width, static_cast<int>(FPhotoList.size()));
    FGrid->resize(width, g.Height);
    const int columns = std::max(1, g.Columns);
    // Edges are rounded from i × Cell so cells meet without gaps. With a Cell of 123.5, the edges
    // are 0, 124 and 247: tile 0 spans 0..123 and tile 1 spans 124..246, because a QRect built
    // from two points includes both.
    const auto edge = [&g](int i) { return static_cast<int>(std::lround(i * g.Cell)); };
    for (qsizetype i = 0; i < FPhotoList.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        FPhotoList[i]->setGeometry(QRect(QPoint(edge(column), edge(row)),
                                         QPoint(edge(column + 1) - 1, edge(row + 1) - 1)));
    }
    // Tab follows the grid, row by row.
    for (qsizetype i = 1; i < FPhotoList.size(); ++i)
        setTabOrder(FPhotoList[i - 1], FPhotoList[i]);
}

void TPhotosPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FToolbar->setGeometry(0, 0, width(), TMediaToolbar::BarHeight);
    // The grid and the viewer share the area under the toolbar; its height is clamped at 0 when
    // the page is shorter than the bar.
    const QRect body(0, TMediaToolbar::BarHeight, width(), std::max(0, height() - TMediaToolbar::BarHeight));
    FGridScroll->setGeometry(body);
    FViewer->setGeometry(body);
    // Only visible overlays are resized; see SizeOverlays.
    SizeOverlays();
}

bool TPhotosPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGridScroll->viewport() && event->type() == QEvent::Resize)
        RelayoutGrid();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Views and actions

void TPhotosPage::ApplyViewRules()
{
    using A = TMediaAction;
    // Multi view enables Add, SingleView and selection; single view enables Back, Next, zoom and
    // MultiView. SaveTo, Share and Delete follow the toolbar's selection rule in multi view and
    // are off in single view.
    const bool multi = !FSingleView;
    for (A a : {A::Add, A::SingleView, A::SelectMode, A::SelectAll})
        FToolbar->SetActionEnabled(a, multi);
    for (A a : {A::Back, A::Next, A::ZoomIn, A::ZoomOut, A::MultiView})
        FToolbar->SetActionEnabled(a, !multi);
    if (multi)
        FToolbar->ApplySelectionRule();
    else
        for (A a : {A::SaveTo, A::Share, A::Delete})
            FToolbar->SetActionEnabled(a, false);
}

void TPhotosPage::OpenSingleView(int ID)
{
    const QList<int> ids = PhotoIDs();
    // An ID with no tile does nothing.
    const qsizetype index = ids.indexOf(ID);
    if (index < 0)
        return;
    FSingleView = true;
    FGridScroll->hide();
    FViewer->show();
    FViewer->Open(ids, static_cast<int>(index));
    ApplyViewRules();
    // Focus goes to the viewer so the Left, Right, "+" and "-" keys reach it.
    FViewer->setFocus(Qt::OtherFocusReason);
}

void TPhotosPage::ShowMultiView()
{
    const bool wasSingle = FSingleView;
    FSingleView = false;
    FViewer->hide();
    // Clear drops the viewer's pictures.
    FViewer->Clear();
    FGridScroll->show();
    ApplyViewRules();
    // The layout is redone only on the way back from single view; a call made while already in
    // multi view leaves it alone.
    if (wasSingle)
        RelayoutGrid();
}

void TPhotosPage::Triggered(TMediaAction action)
{
    switch (action) {
    case TMediaAction::Add:
        AddPhotoClicked();
        break;
    case TMediaAction::SaveTo:
        SaveToClicked();
        break;
    case TMediaAction::Back:
        FViewer->Back();
        break;
    case TMediaAction::Next:
        FViewer->Next();
        break;
    case TMediaAction::ZoomIn:
        FViewer->ZoomIn();
        break;
    case TMediaAction::ZoomOut:
        FViewer->ZoomOut();
        break;
    // Opens on the first tile; nothing happens when the grid is empty.
    case TMediaAction::SingleView:
        if (!FPhotoList.isEmpty())
            OpenSingleView(FPhotoList.first()->PhotoID());
        break;
    case TMediaAction::MultiView:
        ShowMultiView();
        break;
    // Delete arrives through DeleteConfirmed, and the selection actions through their own signals.
    default:
        break;
    }
}

void TPhotosPage::AddPhotoClicked()
{
    const QStringList files = ChooseFiles ? ChooseFiles() : QStringList();
    if (files.isEmpty())
        return;
    // The folder of the first chosen file becomes the next start folder.
    FSettings.SetString(InitialDirKey, QFileInfo(files.first()).absolutePath());
    AddFiles(files);
}

void TPhotosPage::AddFiles(const QStringList& files)
{
    // "ReduceSize" is written by the settings window as a whole number;
    // anything else reads as the default.
    const int reduce = PictureOps::EffectiveReduceSize(
        FSettings.GetInteger(QStringLiteral("ReduceSize"), PictureOps::DefaultReduceSize));
    // The person is passed with the files, so Stored files them under that person even if another
    // person is loaded by then.
    FImport->Add(files, FPersonID, reduce, Lang(TxtFileNotSupported));
}

void TPhotosPage::Stored(const TPhotoFile& file)
{
    try {
        // file.PersonID may differ from the shown person; PhotosAdded filters the IDs to the shown
        // person's photos.
        const int id = FEdits.AddPhoto(file.PersonID, file.TakenTime, file.Import.Photo, file.Import.Thumbnail);
        if (!FEdits.Notifier())
            PhotosAdded({id});
    } catch (const std::exception& e) {
        // The other files go on; this one is reported like a bad picture.
        QueueError(QString::fromUtf8(e.what()));
    }
}

void TPhotosPage::QueueError(const QString& message)
{
    // Each error queues one ShowErrors call. The first call drains the whole list, so later calls
    // find it empty.
    FErrors.append(message);
    // Shown from the event loop, never inside the import's hand-back.
    QMetaObject::invokeMethod(this, &TPhotosPage::ShowErrors, Qt::QueuedConnection);
}

void TPhotosPage::ShowErrors()
{
    // A call that arrives while dialogs are showing returns at once; the running loop checks the
    // list again and shows the new message too.
    if (FShowingErrors)
        return;
    FShowingErrors = true;
    while (!FErrors.isEmpty())
        ShowErrorDialog(FErrors.takeFirst(), window());
    FShowingErrors = false;
}

void TPhotosPage::SaveToClicked()
{
    const QString dir = FSettings.GetString(InitialDirKey, QString());
    // One save dialog is shown per checked photo, proposing e.g. "<dir>/42.jpeg" for ID 42. A
    // cancel skips only that photo.
    for (const int id : CheckedIDs()) {
        const QString proposed = QDir(dir).filePath(QString::number(id) + QStringLiteral(".jpeg"));
        const QString path = ChooseSaveFile ? ChooseSaveFile(proposed) : QString();
        if (path.isEmpty())
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The stored photo bytes are read whole into memory before the file is written.
        FDb.GetPhoto(id, buffer);
        // The file of that name is replaced whole, or left as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            ShowErrorDialog(out.errorString() + QStringLiteral("\n") + QDir::toNativeSeparators(path), window());
    }
    // Select mode ends after saving, even when every dialog was cancelled.
    FToolbar->SetSelectMode(false);
}

void TPhotosPage::DeleteConfirmed()
{
    const QList<int> ids = CheckedIDs();
    if (!ids.isEmpty()) {
        FEdits.DeletePhotos(ids);
        if (!FEdits.Notifier())
            PhotosRemoved(ids);
    }
    FToolbar->SetSelectMode(false);
}

// ---------------------------------------------------------------------------
// Following the store

void TPhotosPage::PhotosAdded(const TIDList& IDs)
{
    // With no person loaded, the news is ignored.
    if (FPersonID == 0)
        return;
    TIDList mine;
    // Re-reads the shown person's photos so that only IDs belonging to this person, and not yet
    // tiled, get tiles.
    FDb.GetPhotos(FPersonID, mine);
    bool added = false;
    // Appended at the end of the grid, in the store's order among themselves.
    for (const int id : std::as_const(mine))
        if (IDs.contains(id) && !Tile(id)) {
            AddPhotoTile(id);
            added = true;
        }
    if (!added)
        return;
    RelayoutGrid();
    // The viewer's list is updated so Back and Next reach the new photos.
    if (FSingleView)
        FViewer->SetList(PhotoIDs());
}

void TPhotosPage::PhotosRemoved(const TIDList& IDs)
{
    bool removed = false;
    for (const int id : IDs)
        if (Tile(id)) {
            RemoveTile(id);
            removed = true;
        }
    if (!removed)
        return;
    if (FSingleView) {
        // The carousel may hold a photo that is gone: start again on the grid.
        const auto& pages = FViewer->Carousel().Pages;
        // Carousel pages hold 0 when empty, so 0 never counts as a deleted photo.
        if (std::any_of(pages.begin(), pages.end(), [&IDs](int id) { return id != 0 && IDs.contains(id); }))
            ShowMultiView();
        else
            FViewer->SetList(PhotoIDs());
    }
    RelayoutGrid();
}

void TPhotosPage::PhotoChanged(int ID)
{
    if (TPhotoRect* tile = Tile(ID))
        NameTile(tile);
    FViewer->Refresh(ID);
}

// ---------------------------------------------------------------------------
// Note and time editors

void TPhotosPage::SizeOverlays()
{
    // The note panel is min(300, width) wide and 20 less than the page high.
    FNoteMemo->setFixedHeight(std::max(60, height() - 20 - 20 - FSaveNote->sizeHint().height() - 6));
    // Memo height is the page height less 40, the Save button's height and 6, with a floor of 60.
    // For a 500 px page and a 30 px button: 500 − 40 − 30 − 6 = 424.
    for (TSlideOverlay* overlay : {FNoteLayout, FTimeLayout})
        if (overlay->isVisible()) {
            overlay->setGeometry(rect());
            overlay->Relayout();
        }
}

void TPhotosPage::OpenNoteEditor(int photoID)
{
    FEditPhotoID = photoID;
    FNoteMemo->setPlainText(FDb.GetPhotoNote(photoID));
    // Must follow setPlainText, whose textChanged would otherwise leave Save enabled.
    FSaveNote->setEnabled(false);
    SizeOverlays();
    FNoteLayout->Open();
    FNoteMemo->setFocus(Qt::OtherFocusReason);
}

void TPhotosPage::SaveNote()
{
    // Does nothing while the note editor is closed.
    if (!FNoteLayout->IsOpen())
        return;
    // The field's line breaks are stored as "\n".
    QString note = FNoteMemo->toPlainText();
    // Example: "a\r\nb" is stored as "a\nb"; paragraph separators also become "\n".
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    FEdits.SetPhotoNote(FEditPhotoID, note);
    if (!FEdits.Notifier())
        PhotoChanged(FEditPhotoID);
    FNoteLayout->Close();
    FViewer->setFocus(Qt::OtherFocusReason);
}

void TPhotosPage::OpenTimeEditor(int photoID)
{
    FEditPhotoID = photoID;
    // The start value comes from the viewer's active page, not from the store. An unset time
    // starts the fields at the current time.
    QDateTime kept = FViewer->ActivePage()->Time();
    if (!PhotoLogic::TimeIsSet(kept))
        kept = QDateTime::currentDateTime();
    FDateEdit->setDate(kept.date());
    FTimeEdit->setTime(kept.time());
    FTimeLayout->Open();
    FDateEdit->setFocus(Qt::OtherFocusReason);
}

void TPhotosPage::SaveTime()
{
    if (!FTimeLayout->IsOpen())
        return;
    // The date and time fields are joined into one local date-time.
    const QDateTime time(FDateEdit->date(), FTimeEdit->time());
    FEdits.SetPhotoTime(FEditPhotoID, time);
    if (!FEdits.Notifier())
        PhotoChanged(FEditPhotoID);
    FTimeLayout->Close();
    FViewer->setFocus(Qt::OtherFocusReason);
}

void TPhotosPage::CloseEditors()
{
    FNoteLayout->Close();
    FTimeLayout->Close();
}
