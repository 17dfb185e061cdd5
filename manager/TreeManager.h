#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "manager/ImportController.h"
#include "manager/ManagerStyle.h"

class QLabel;
class QScrollArea;
class TBackgroundJobs;
class TImportThread;
class TManagerHost;
class TManagerStyleForm;
class TNewTreeRect;
class TPanelEntry;
class TTreeRect;
struct TImportSummary;
namespace DataFolder {
struct TEntry;
}

/// The grid of the tree manager: places its boxes in 390-wide cells
/// (ComputeGridMetrics) in the order of its list, and asks for the height of
/// all rows, so the scroll area scrolls vertically only.
class TTreeGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TTreeGrid(QWidget* parent = nullptr);
    /// The boxes in grid order (the new-tree box, when present, first).
    const QList<QWidget*>& Boxes() const { return FBoxes; }
    void Append(QWidget* box);
    void Prepend(QWidget* box);
    /// Takes the box out of the grid (the caller frees it).
    void Remove(QWidget* box);
    /// The metrics of the current width.
    TGridMetrics Metrics() const;
    /// Places every box for the current width and asks for the grid height.
    void Realign();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QList<QWidget*> FBoxes;
};

/// A file filter in the stored form ("Text|pattern;pattern|...") in the form the
/// Qt file dialogs take ("Text (pattern pattern);;...").
QString DialogFilter(const QString& filter);

/// The tree manager inside its host window: lists the data folder as tree
/// boxes, runs the options panel and its seven entries, creates and imports
/// trees (one import worker at most), and paints the manager background.
///
/// Created by its host window right after the frame; it fills the scroll
/// area it is given with its grid (and paints the area's background) and
/// fills the host's tree options panel. It reaches the window only through
/// TManagerHost. Its look comes from the manager style window once
/// one is attached, from the stored style before that. Everything runs on
/// the main thread; the import, optimise and picture workers report back
/// to it there.
class TTreeManager : public QObject
{
    Q_OBJECT
public:
    TTreeManager(TManagerHost& host, QScrollArea& scroll);
    /// Cancels a running import (its partial file is removed).
    ~TTreeManager() override;

    // --- style ---
    /// Makes `form` the source of the boxes' look and applies its "Apply".
    void AttachStyleForm(TManagerStyleForm* form);
    /// The look new boxes copy: the style window's current values, or the
    /// stored style when no window is attached.
    const TManagerStyle& Style() const;
    /// Applies the current style: the background, the new-tree box and every
    /// tree box (box size and corner radius stay as they are).
    void ApplyStyle();
    /// Paints the manager background with the style's background.
    void ApplyBackground();

    /// Re-applies the texts of the options panel, the new-tree box and
    /// every tree box from the current language table.
    void SetLanguage();

    // --- listing ---
    /// The first-show work of the manager: background, the new-tree box when
    /// "ShowCreateNew" is on, the listing.
    void FirstShow();
    /// Lists the data folder into the grid: refreshes the boxes of files
    /// already listed, adds a box for each new tree file, sets a file that
    /// is not a tree file aside as ".bak". A file that cannot be read now
    /// because another connection holds it is left alone; the current tree
    /// is read through the open tree store.
    void EnumDataDir();
    /// The new-tree box at the first cell (when not there yet).
    void CreateNewTreeRect();
    /// Removes the new-tree box.
    void FreeNewTreeRect();
    TNewTreeRect* NewTreeRect() const;
    TTreeGrid* Grid() const { return FGrid; }
    /// The tree boxes in grid order.
    QList<TTreeRect*> TreeRects() const;
    TTreeRect* FindTreeRect(const QString& fileName) const;
    /// Re-places the boxes for the scroll area's width.
    void VertScrollBox1Resized();

    // --- options panel ---
    /// Opens the options panel for `box`.
    void OptionsButtonClick(TTreeRect* box);
    /// The file the options panel was opened for.
    const QString& SelectedFileName() const { return SelectedFile; }
    void Rectangle55Click();   ///< Open
    void Rectangle15Click();   ///< Rename
    void SpeedButton10Click(); ///< Duplicate
    void Rectangle28Click();   ///< Picture
    void Rectangle26Click();   ///< Export
    void Rectangle18Click();   ///< Optimize
    void Rectangle34Click();   ///< Delete
    /// Stores a new tree picture for the selected file: resampled to
    /// 100 × 100 on a worker behind the busy overlay, then written.
    void ChangePhotoFinish(const QImage& bitmap);

    // --- new tree and import ---
    /// "New family tree": a fresh tree file, opened in the tree view.
    void NewTreeClick();
    /// "Import family tree": asks for a file and imports it.
    void ImportTreeClick();
    /// Imports `path` (command line, second start); a file that does not
    /// exist is reported, one that comes while an import runs is ignored,
    /// one that comes while a tree loads waits for HandOverHeldFile.
    void InstanceFiles(const QString& path);
    /// Imports the file kept while a tree loaded, once no tree loads.
    void HandOverHeldFile();
    /// Cancels the running import and hides the progress overlay.
    void ImportProgressCancelBtnClick();
    /// The running or last finished import worker, or null.
    TImportThread* CurrentImport() const { return FImports->Current(); }
    /// True while an import worker runs.
    bool ImportRunning() const;

    // --- dialogs; tests replace them ---
    /// Open-file dialog: (title, start folder, Qt filter) → chosen path or empty.
    std::function<QString(const QString&, const QString&, const QString&)> OpenFileDialog;
    /// Save-file dialog: (title, proposed path, Qt filter) → chosen path or
    /// empty. It asks before an existing file is replaced.
    std::function<QString(const QString&, const QString&, const QString&)> SaveFileDialog;
    /// Input dialog: (title, label, value) → the entered text, or nothing on Cancel.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> InputDialog;

    /// The pause of the picture worker before it resamples, in milliseconds.
    int PictureDelayMs = 500;
    /// The pause after the import's last progress step, in milliseconds.
    int ImportFinalPauseMs = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// A listing has run.
    void Listed();
    /// The picture worker has finished and the picture is stored.
    void PictureChanged();
    /// The optimise worker has finished.
    void Optimized();
    /// An import worker has ended and its outcome was shown (also after a cancel).
    void ImportEnded();

private:
    void BuildOptionsPanel();
    void ImportFinished(bool notSupported, const QString& summary);
    void AddTreeRect(const DataFolder::TEntry& entry);
    /// Opens a listed tree in the main window, unless its file holds schema
    /// objects the program never creates: then says so and stays here.
    void OpenListedTree(const QString& fileName);
    void RefreshTreeRect(TTreeRect* box, const DataFolder::TEntry& entry);
    bool IsCurrent(const QString& fileName) const;
    QString InitialDir();
    void StoreInitialDir(const QString& chosenFile);
    void CloseIfCurrent(const QString& fileName);

    TManagerHost& FHost;
    QString SelectedFile;
    // The options panel: the tree's picture and name, and its seven entries
    // (open, rename, duplicate, picture, export, optimise, delete).
    QLabel* OptionsPhoto = nullptr;
    QLabel* OptionsName = nullptr;
    TPanelEntry *Rectangle55 = nullptr, *Rectangle15 = nullptr, *SpeedButton10 = nullptr, *Rectangle28 = nullptr,
                *Rectangle26 = nullptr, *Rectangle18 = nullptr, *Rectangle34 = nullptr;
    QScrollArea* FScroll = nullptr;
    TTreeGrid* FGrid = nullptr;
    QPointer<TNewTreeRect> FNewTreeRect;
    QPointer<TManagerStyleForm> FStyleForm;
    mutable std::optional<TManagerStyle> FStoredStyle;
    TFill FBackground;
    TBackgroundJobs* FJobs = nullptr; ///< the picture and optimise jobs
    TImportController* FImports = nullptr; ///< the imports, one worker at a time
};
