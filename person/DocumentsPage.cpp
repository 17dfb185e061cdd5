/*
 * Shows one person's documents as a grid of tiles under a media toolbar and turns the toolbar's
 * actions into document edits or file writes. The page keeps FDocumentList, its tiles in grid
 * order, and FPersonID, the person loaded by LoadID; RelayoutGrid places the tiles after every
 * change to that list or to the viewport's size. Each write goes through one Edit* method to the
 * tree edits. The page changes its tiles only when the notifier's DocumentsAdded, DocumentsRemoved
 * and DocumentChanged arrive, or, without a notifier, when the Edit* method calls those handlers
 * itself.
 */
#include "person/DocumentsPage.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <new>

#include "person/DocRect.h"
#include "person/DocumentFiles.h"
#include "person/MediaToolbar.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/Sqlite.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "widgets/MessageDialog.h"

namespace {

// The settings key both dialogs start in: the folder of the first file added, or the folder last
// saved to.
const QString InitialDirKey = QStringLiteral("InitialDir");

// SQLite's result codes for a row beyond its length limit and for memory
// running out while it is stored.
constexpr int SqliteTooBig = 18;
// AddFiles uses these two codes to tell a document that is too large for the store from any other
// store error.
constexpr int SqliteNoMem = 7;

// Triggered handles only Add and SaveTo. Delete arrives through DeleteConfirmed, and the two
// selection actions through the toolbar's own signals. Share is marked NeverShown.
std::vector<TMediaActionDef> DocumentActions()
{
    using A = TMediaAction;
    return {
        {A::Add, QStringLiteral("add_document"), TxtAddDocument, 400, true},
        {A::SaveTo, QStringLiteral("save"), TxtSaveTo, 450, true},
        {A::Share, QStringLiteral("share"), TxtShare, TMediaActionDef::NeverShown, false},
        {A::Delete, QStringLiteral("delete"), TxtDelete, 450, true},
        {A::SelectMode, QStringLiteral("select_mode"), TxtSelectMode, 350, true},
        {A::SelectAll, QStringLiteral("select_all"), TxtSelectAllNone, 350, true},
    };
}

// Puts `name`, such as a file path, into the first placeholder of the language text.
QString Named(TLangKey key, const QString& name)
{
    return Lang(key).arg(name);
}

} // namespace

// The toolbar and the scroll area get their places in resizeEvent, not from a layout. The four
// dialog and opener members are set here to the real dialogs and the system's opener, and tests
// may replace them afterwards.
TDocumentsPage::TDocumentsPage(TTreeEdits& edits, TAppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , FEdits(edits)
    , FDb(edits.DataBase())
    , FSettings(settings)
{
    setObjectName(QStringLiteral("DocumentsPageContent"));
    // No layout: the editor pads the layouts of its pages, and the toolbar
    // belongs flush at the top.
    FToolbar = new TMediaToolbar(DocumentActions(), this, this);
    connect(FToolbar, &TMediaToolbar::Triggered, this, &TDocumentsPage::Triggered);
    connect(FToolbar, &TMediaToolbar::DeleteConfirmed, this, &TDocumentsPage::DeleteConfirmed);
    // Turning select mode on or off shows or hides the check box of every tile.
    connect(FToolbar, &TMediaToolbar::SelectModeChanged, this, [this](bool on) {
        for (TDocRect* tile : std::as_const(FDocumentList))
            tile->SetCheckBoxVisible(on);
    });
    // Select all also shows the check boxes when select mode was off, then checks every tile or
    // none.
    connect(FToolbar, &TMediaToolbar::SelectAllChanged, this, [this](bool checked) {
        for (TDocRect* tile : std::as_const(FDocumentList)) {
            tile->SetCheckBoxVisible(true);
            tile->SetChecked(checked);
        }
    });

    FGridScroll = new QScrollArea(this);
    FGridScroll->setObjectName(QStringLiteral("DocumentGrid"));
    FGridScroll->setFrameShape(QFrame::NoFrame);
    FGridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: RelayoutGrid itself sets the grid to the viewport's width and to the height
    // of the rows.
    FGridScroll->setWidgetResizable(false);
    FGrid = new QWidget;
    FGrid->setObjectName(QStringLiteral("DocumentGridContent"));
    FGridScroll->setWidget(FGrid);
    // Every resize of the viewport, for example when the vertical scroll bar appears, reaches
    // eventFilter and lays the grid out again.
    FGridScroll->viewport()->installEventFilter(this);

    // Without a notifier the Edit* methods call these three handlers directly.
    if (TTreeNotifier* notifier = FEdits.Notifier()) {
        connect(notifier, &TTreeNotifier::DocumentsAdded, this, &TDocumentsPage::DocumentsAdded);
        connect(notifier, &TTreeNotifier::DocumentsRemoved, this, &TDocumentsPage::DocumentsRemoved);
        connect(notifier, &TTreeNotifier::DocumentChanged, this,
                [this](int ID, const QString&) { DocumentChanged(ID); });
    }

    ChooseFiles = [this] {
        return QFileDialog::getOpenFileNames(this, Lang(TxtAddDocument),
                                             FSettings.GetString(InitialDirKey, QString()), QStringLiteral("All (*)"));
    };
    ChooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, Lang(TxtSelectDirectory),
                                                 FSettings.GetString(InitialDirKey, QString()));
    };
    // Cancel gives nullopt. Accepted text is returned as it is, even when it is empty.
    AskDescription = [this](const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, Lang(TxtEditDescription), Lang(TxtNote) + QLatin1Char(':'),
                                                   QLineEdit::Normal, current, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    Opener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    FToolbar->ApplySelectionRule();
    SetLanguage();
}

TDocumentsPage::~TDocumentsPage() = default;

void TDocumentsPage::SetAnimationMs(int ms)
{
    FToolbar->SetMenuAnimationMs(ms);
}

void TDocumentsPage::SetLanguage()
{
    FToolbar->SetLanguage();
    FGridScroll->setAccessibleName(Lang(TxtDocuments));
    for (TDocRect* tile : std::as_const(FDocumentList))
        tile->SetEditHint(Lang(TxtEditDescription));
}

// ---------------------------------------------------------------------------
// Loading and layout

void TDocumentsPage::LoadID(int ID)
{
    // Rebuilds every tile in the store's order. Updates are off while the tiles are created, so
    // the grid is not repainted once per tile, and the view then starts at the top.
    FPersonID = ID;
    FToolbar->Reset();
    FToolbar->ApplySelectionRule();
    ClearTiles();
    TIDList documents;
    FDb.GetDocuments(ID, documents);
    FGrid->setUpdatesEnabled(false);
    for (const int document : std::as_const(documents))
        AddDocTile(document);
    FGrid->setUpdatesEnabled(true);
    RelayoutGrid();
    FGridScroll->verticalScrollBar()->setValue(0);
}

void TDocumentsPage::PageChanged()
{
    FToolbar->CloseMenu();
    RelayoutGrid();
}

void TDocumentsPage::ClearTiles()
{
    // Deletes the tiles at once, unlike RemoveTile, which uses deleteLater.
    for (TDocRect* tile : std::as_const(FDocumentList))
        delete tile;
    FDocumentList.clear();
}

void TDocumentsPage::AddDocTile(int ID)
{
    // The tile is a child of the scrolled grid widget, not of the page.
    auto* tile = new TDocRect(ID, FGrid);
    ShowTileContent(tile);
    tile->SetEditHint(Lang(TxtEditDescription));
    tile->SetCheckBoxVisible(FToolbar->SelectMode());
    // Queued: the tile's own click must not run into a dialog that may
    // outlive it (a LoadID from elsewhere while the dialog is open).
    connect(tile, &TDocRect::ClickAction, this,
            [this](TDocRect*, int docID) { OpenDocument(docID); }, Qt::QueuedConnection);
    connect(tile, &TDocRect::EditButtonClick, this,
            [this](TDocRect*, int docID) { EditDescription(docID); }, Qt::QueuedConnection);
    FDocumentList.append(tile);
    tile->show();
}

void TDocumentsPage::ShowTileContent(TDocRect* tile)
{
    const int id = tile->DocID();
    // The tile shows the description, the stored size as text and the type, each read fresh from
    // the store.
    tile->SetContent(FDb.GetDocumentDescription(id), TreeUtils::SizeText(FDb.GetDocumentSize(id)),
                     FDb.GetDocumentType(id));
}

void TDocumentsPage::RemoveTile(int ID)
{
    for (qsizetype i = 0; i < FDocumentList.size(); ++i)
        if (FDocumentList[i]->DocID() == ID) {
            // Deletions come from the toolbar or the notifier, never from
            // inside the tile's own click; the tile may still have queued
            // work, which deleteLater lets pass.
            TDocRect* tile = FDocumentList.takeAt(i);
            tile->hide();
            tile->deleteLater();
            return;
        }
}

// A linear search. nullptr means the document is not shown on this page, and several methods use
// that as their "is this document here" test.
TDocRect* TDocumentsPage::Tile(int ID) const
{
    for (TDocRect* tile : FDocumentList)
        if (tile->DocID() == ID)
            return tile;
    return nullptr;
}

QList<int> TDocumentsPage::DocumentIDs() const
{
    QList<int> ids;
    ids.reserve(FDocumentList.size());
    for (TDocRect* tile : FDocumentList)
        ids.append(tile->DocID());
    return ids;
}

QList<int> TDocumentsPage::CheckedIDs() const
{
    QList<int> ids;
    for (TDocRect* tile : FDocumentList)
        if (tile->Checked())
            ids.append(tile->DocID());
    return ids;
}

void TDocumentsPage::RelayoutGrid()
{
    const int width = FGridScroll->viewport()->width();
    const TDocGridGeometry g = DocGridGeometry(width, static_cast<int>(FDocumentList.size()));
    FGrid->resize(width, g.Height);
    // Cell widths may be fractional, so each column edge is rounded on its own from column *
    // CellWidth. With CellWidth 166.67 the edges are 0, 167, 333 and 500, which fill the width
    // without adding up rounding errors.
    const auto left = [&g](int column) { return static_cast<int>(std::lround(column * g.CellWidth)); };
    const int m = TDocRect::Margin;
    for (qsizetype i = 0; i < FDocumentList.size(); ++i) {
        // Tiles fill row by row: index 4 with 3 columns is row 1, column 1.
        const int row = static_cast<int>(i) / g.Columns;
        const int column = static_cast<int>(i) % g.Columns;
        // The cell runs from its own left edge to one pixel before the next column's edge, and is
        // then inset by Margin on every side.
        const QRect cell(QPoint(left(column), row * TDocRect::CellHeight),
                         QPoint(left(column + 1) - 1, (row + 1) * TDocRect::CellHeight - 1));
        FDocumentList[i]->setGeometry(cell.adjusted(m, m, -m, -m));
    }
    // Tab follows the grid, row by row.
    for (qsizetype i = 1; i < FDocumentList.size(); ++i)
        setTabOrder(FDocumentList[i - 1], FDocumentList[i]);
}

void TDocumentsPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The toolbar has a fixed height at the top; the scroll area takes the rest, and its height
    // never goes below 0.
    FToolbar->setGeometry(0, 0, width(), TMediaToolbar::BarHeight);
    FGridScroll->setGeometry(0, TMediaToolbar::BarHeight, width(),
                             std::max(0, height() - TMediaToolbar::BarHeight));
}

bool TDocumentsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGridScroll->viewport() && event->type() == QEvent::Resize)
        RelayoutGrid();
    // The event is only watched, never consumed.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Actions

void TDocumentsPage::Triggered(TMediaAction action)
{
    switch (action) {
    case TMediaAction::Add:
        AddDocumentClicked();
        break;
    case TMediaAction::SaveTo:
        SaveToClicked();
        break;
    default:
        break;
    }
}

void TDocumentsPage::AddDocumentClicked()
{
    const QStringList files = ChooseFiles ? ChooseFiles() : QStringList();
    if (files.isEmpty())
        return;
    // The next dialog starts in the folder of the first chosen file.
    FSettings.SetString(InitialDirKey, QFileInfo(files.first()).absolutePath());
    AddFiles(files);
}

void TDocumentsPage::AddFiles(const QStringList& files)
{
    // Each file's maximum size is the store's row limit minus the share of that file's own type
    // and description.
    const qint64 limit = FDb.LengthLimit();
    for (const QString& file : files) {
        const QString shown = QDir::toNativeSeparators(file);
        const DocumentFiles::TDocumentName name = DocumentFiles::DocumentNameOf(file);
        const qint64 most = DocumentFiles::MaxDocumentBytes(limit, name.Type, name.Description);
        DocumentFiles::TReadFile read = DocumentFiles::ReadDocumentFile(file, most);
        // An unreadable file shows the system's reason, and the next file is still tried.
        if (read.Result == DocumentFiles::TReadFile::Unreadable) {
            ShowErrorDialog(Named(TxtDocumentUnreadable, shown) + QStringLiteral("\n") + read.Error, window());
            continue;
        }
        bool stored = read.Result == DocumentFiles::TReadFile::Read;
        if (stored) {
            // A file that is too large, memory running out, or the store refusing the row for its
            // size or for memory all lead to the same "too large" message. Any other database
            // error is thrown on and stops the remaining files.
            try {
                EditAddDocument(name.Type, name.Description, read.Content);
            } catch (const std::bad_alloc&) {
                stored = false;
            } catch (const EDatabaseError& e) {
                // Only a document the file or memory cannot take is this
                // file's own problem; any other store error is the tree's.
                if (e.Code() != SqliteTooBig && e.Code() != SqliteNoMem)
                    throw;
                stored = false;
            }
        }
        // Releases the file's content before the dialog and the next file are read.
        read.Content = QByteArray();
        if (!stored)
            ShowErrorDialog(Named(TxtDocumentTooLarge, shown), window());
    }
}

QByteArray TDocumentsPage::Content(int ID)
{
    // Starts non-null, so an empty document gives an empty, non-null array. The buffer writes the
    // stored content into it.
    QByteArray bytes("");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FDb.GetDocument(ID, buffer);
    return bytes;
}

void TDocumentsPage::OpenDocument(int ID)
{
    // Everything about the file is decided from the stored description and type, which may come
    // from another person's tree file.
    const QString description = FDb.GetDocumentDescription(ID);
    const QString type = FDb.GetDocumentType(ID);
    const QString fileName = DocumentFiles::SafeFileName(description, type);
    const QByteArray bytes = Content(ID);
    // A program inside a tree file from elsewhere would run with the user's
    // rights: such a document is only ever saved, where the user decides.
    if (DocumentFiles::IsExecutableDocument(fileName, bytes)) {
        // Saving is offered only when the user confirms, and then through the folder dialog, for
        // this one document.
        if (ConfirmDialog(Named(TxtDocumentNotOpened, fileName), window(), QStringLiteral("NotOpenedDialog")))
            SaveWithDialog({ID});
        return;
    }
    const QString folder = DocumentFiles::PrivateOpenFolder(TempRoot);
    // Without a private folder the write counts as Failed, with the safe name as its path and no
    // system reason.
    const DocumentFiles::TWriteFile written = folder.isEmpty()
        ? DocumentFiles::TWriteFile{DocumentFiles::TWriteFile::Failed, fileName, QString()}
        : DocumentFiles::WriteForOpening(folder, description, type, bytes);
    if (written.Result != DocumentFiles::TWriteFile::Written) {
        ShowErrorDialog(Named(TxtDocumentNotWritten, fileName) + QStringLiteral("\n") + written.Error, window());
        return;
    }
    // Opener is called only with a file that was written.
    if (Opener)
        Opener(written.Path);
}

void TDocumentsPage::EditDescription(int ID)
{
    // The tile may be gone by the time the queued edit click arrives, for example after a removal
    // or a LoadID. Nothing is asked then.
    if (!Tile(ID) || !AskDescription)
        return;
    const std::optional<QString> text = AskDescription(FDb.GetDocumentDescription(ID));
    if (!text)
        return;
    EditDocumentDescription(ID, *text);
}

void TDocumentsPage::SaveToClicked()
{
    SaveWithDialog(CheckedIDs());
    // Select mode ends even when the folder dialog was cancelled.
    FToolbar->SetSelectMode(false);
}

void TDocumentsPage::SaveWithDialog(const QList<int>& IDs)
{
    const QString folder = ChooseFolder ? ChooseFolder() : QString();
    if (folder.isEmpty())
        return;
    // Only a chosen folder is remembered; a cancel leaves the setting as it was.
    FSettings.SetString(InitialDirKey, folder);
    SaveDocumentsTo(folder, IDs);
}

QStringList TDocumentsPage::SaveDocumentsTo(const QString& folder, const QList<int>& IDs)
{
    QStringList written;
    for (const int id : IDs) {
        const QString description = FDb.GetDocumentDescription(id);
        const QString type = FDb.GetDocumentType(id);
        const DocumentFiles::TWriteFile w = DocumentFiles::SaveToFolder(folder, description, type, Content(id));
        // A file already in the way (Exists) is skipped silently; only Failed shows a message, and
        // the remaining documents go on.
        if (w.Result == DocumentFiles::TWriteFile::Written)
            written << w.Path;
        else if (w.Result == DocumentFiles::TWriteFile::Failed)
            ShowErrorDialog(Named(TxtDocumentNotWritten, QDir::toNativeSeparators(w.Path)) + QStringLiteral("\n")
                                + w.Error,
                            window());
        // A file already there is left as it is and the document skipped.
    }
    // The paths written, in the order of `IDs`.
    return written;
}

void TDocumentsPage::DeleteConfirmed()
{
    const QList<int> ids = CheckedIDs();
    // An empty selection makes no edit, but select mode still ends.
    if (!ids.isEmpty())
        EditDeleteDocuments(ids);
    FToolbar->SetSelectMode(false);
}

// ---------------------------------------------------------------------------
// Writes: one undoable edit each; without a notifier the page follows itself.

int TDocumentsPage::EditAddDocument(const QString& type, const QString& description, const QByteArray& content)
{
    // Each call is one undoable edit. With a notifier, the page's tiles change only when the
    // notifier's news arrives.
    const int id = FEdits.AddDocument(FPersonID, type, description, content);
    if (!FEdits.Notifier())
        DocumentsAdded({id});
    return id;
}

void TDocumentsPage::EditDeleteDocuments(const QList<int>& IDs)
{
    FEdits.DeleteDocuments(FPersonID, IDs);
    if (!FEdits.Notifier())
        DocumentsRemoved(IDs);
}

void TDocumentsPage::EditDocumentDescription(int ID, const QString& description)
{
    FEdits.SetDocumentDescription(FPersonID, ID, description);
    if (!FEdits.Notifier())
        DocumentChanged(ID);
}

// ---------------------------------------------------------------------------
// Following the store

void TDocumentsPage::DocumentsAdded(const TIDList& IDs)
{
    // 0 means no person is loaded. The news may name documents of any person, so only the IDs also
    // in this person's stored list are kept, and a document already shown is not added twice.
    if (FPersonID == 0)
        return;
    TIDList mine;
    FDb.GetDocuments(FPersonID, mine);
    bool added = false;
    for (const int id : std::as_const(mine))
        if (IDs.contains(id) && !Tile(id)) {
            AddDocTile(id);
            added = true;
        }
    if (!added)
        return;
    // The grid keeps the store's order (ascending identifiers), also when an
    // undo brings back a document from the middle.
    std::sort(FDocumentList.begin(), FDocumentList.end(),
              [](const TDocRect* a, const TDocRect* b) { return a->DocID() < b->DocID(); });
    RelayoutGrid();
}

void TDocumentsPage::DocumentsRemoved(const TIDList& IDs)
{
    bool removed = false;
    // IDs without a tile on this page are ignored.
    for (const int id : IDs)
        if (Tile(id)) {
            RemoveTile(id);
            removed = true;
        }
    if (removed)
        RelayoutGrid();
}

void TDocumentsPage::DocumentChanged(int ID)
{
    // Only a shown document is read again; changes to other documents are ignored.
    if (TDocRect* tile = Tile(ID))
        ShowTileContent(tile);
}
