#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "store/TreeDataBase.h"

class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimeEdit;
class TAppSettings;
class TMediaToolbar;
class TPhotoImportQueue;
class TPhotoRect;
class TPhotoViewer;
class TSlideOverlay;
class TTreeEdits;
struct TPhotoFile;
enum class TMediaAction;

/// The "Photos" page of the person editor: the toolbar, the thumbnail grid
/// (multi view) or the single viewer, the note and time editors, and the
/// photo work behind them (add, save to files, delete).
///
/// Every write is a photo edit of `edits` (undoable); the page follows the
/// edits' notifier, so an undo shows here too. Photos are added on
/// background workers (TPhotoImportQueue); while they run the page asks for
/// the window's "Please wait..." overlay with BusyChanged. Main thread only.
///
/// Children by object name: the toolbar's buttons (TMediaToolbar), "PhotoGrid"
/// (the scroll area) holding "PhotoRect<ID>" tiles, "PhotoViewer",
/// "PhotoNoteLayout" ("PhotoNoteMemo", "SavePhotoNoteBtn"), "PhotoTimeLayout"
/// ("PhotoDate", "PhotoTime", "SavePhotoTimeBtn", "CancelPhotoTimeBtn").
class TPhotosPage : public QWidget
{
    Q_OBJECT
public:
    /// `edits` and `settings` outlive the page.
    TPhotosPage(TTreeEdits& edits, TAppSettings& settings, QWidget* parent = nullptr);
    ~TPhotosPage() override;

    /// Shows the photos of person `ID`: multi view, selection off, editors
    /// and drop-down closed. Files still being added for the previous person
    /// are stored for that person.
    void LoadID(int ID);
    int PersonID() const { return FPersonID; }
    /// The editor switched pages: back to multi view, the drop-down and the
    /// note and time editors closed, the grid laid out again.
    void PageChanged();
    void SetLanguage();

    /// "Add photo" after the file dialog: the files, in order.
    void AddFiles(const QStringList& files);

    bool SingleView() const { return FSingleView; }
    /// Opens the single view on photo `ID` of the grid.
    void OpenSingleView(int ID);
    void ShowMultiView();
    /// The photos in grid order.
    QList<int> PhotoIDs() const;
    TPhotoRect* Tile(int ID) const;
    TMediaToolbar* Toolbar() const { return FToolbar; }
    TPhotoViewer* Viewer() const { return FViewer; }
    TPhotoImportQueue* ImportQueue() const { return FImport; }

    /// The file dialogs ("Add photo", and "Save to..." with the proposed
    /// path); tests replace them. An empty answer is a cancel.
    std::function<QStringList()> ChooseFiles;
    std::function<QString(const QString& proposed)> ChooseSaveFile;

    /// The pauses of adding photos and the overlays' animations, in
    /// milliseconds (500 and 200 by default); tests set 0.
    void SetDelays(int pauseMs, int animationMs);

signals:
    /// Photos are being added (true) or all are done: the window shows or
    /// hides its "Please wait..." overlay.
    void BusyChanged(bool busy);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildOverlays();
    void Triggered(TMediaAction action);
    void ApplyViewRules();
    void RelayoutGrid();
    void AddPhotoTile(int ID);
    void RemoveTile(int ID);
    void NameTile(TPhotoRect* tile);
    void ClearTiles();
    QList<int> CheckedIDs() const;

    void AddPhotoClicked();
    void SaveToClicked();
    void DeleteConfirmed();
    void Stored(const TPhotoFile& file);
    void QueueError(const QString& message);
    void ShowErrors();

    void OpenNoteEditor(int photoID);
    void SaveNote();
    void OpenTimeEditor(int photoID);
    void SaveTime();
    void CloseEditors();
    void SizeOverlays();

    // the notifier's news about photos
    void PhotosAdded(const TIDList& IDs);
    void PhotosRemoved(const TIDList& IDs);
    void PhotoChanged(int ID);

    TTreeEdits& FEdits;
    TTreeDataBase& FDb;
    TAppSettings& FSettings;
    int FPersonID = 0;
    bool FSingleView = false;

    TMediaToolbar* FToolbar = nullptr;
    QScrollArea* FGridScroll = nullptr;
    QWidget* FGrid = nullptr;
    QList<TPhotoRect*> FPhotoList;
    TPhotoViewer* FViewer = nullptr;

    TSlideOverlay* FNoteLayout = nullptr;
    QPlainTextEdit* FNoteMemo = nullptr;
    QPushButton* FSaveNote = nullptr;
    TSlideOverlay* FTimeLayout = nullptr;
    QDateEdit* FDateEdit = nullptr;
    QTimeEdit* FTimeEdit = nullptr;
    QPushButton* FSaveTime = nullptr;
    QPushButton* FCancelTime = nullptr;
    int FEditPhotoID = 0;

    TPhotoImportQueue* FImport = nullptr;
    QStringList FErrors;
    bool FShowingErrors = false;
};
