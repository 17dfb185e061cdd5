#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStringListModel;
class QTimer;
class QVBoxLayout;
class TAppSettings;
class TListRect;
class TProgressOverlay;
class TRoundIconButton;
class TTreeDataBase;
class TTreeNotifier;

/// The persons list ("Search for person"): a search field and the persons of
/// the open tree whose names contain its text, ten rows a page, with a page
/// list and previous/next buttons. One window for the whole run, shown
/// non-modal and hidden (not freed) when closed; placement under the
/// "PersonsForm" keys.
///
/// The list is filled only when the search text or the page changes; rows
/// hold person identifiers of the tree that was open when they were filled,
/// so the list empties when another tree file is opened (TreeOpened). A
/// removed person's row goes (DeletePerson) without a refill; a person whose
/// stored data changes is shown anew in its row.
///
/// What the window cannot do itself it asks for by signal: the tree around a
/// person (a row's click or Enter), the person editor (the row's button).
/// While the tree loads the store belongs to the loader: the window covers
/// itself and searches when the load has ended. Store errors propagate as
/// EDatabaseError. Main thread only.
class TPersonsForm : public QWidget
{
    Q_OBJECT
public:
    /// Reads persons from `db` and follows the edits `notifier` announces
    /// (may be null); `settings` hold the placement. All three outlive the
    /// window. Restores the placement (EDatabaseError when the settings file
    /// fails); the list starts empty.
    TPersonsForm(TTreeDataBase& db, TTreeNotifier* notifier, TAppSettings& settings, QWidget* parent = nullptr);
    ~TPersonsForm() override;

    /// Empties the list and refills it from the search text, starting at
    /// StartIndex (moved to the last page when it lies beyond the end).
    /// Deferred while the tree loads.
    void FillList();
    /// Removes the row of person `ID` when one is shown; nothing else changes.
    void DeletePerson(int ID);
    /// Caption, "Close", the search prompt and the hints in the current language.
    void SetLanguage();
    /// A tree load starts (true) or ends: the window covers itself meanwhile.
    void SetTreeBusy(bool busy);
    /// Tree file `file` (no folder) was opened: the list empties unless its
    /// rows come from that same file.
    void TreeOpened(const QString& file);

    /// The shown rows in display order (RectList).
    const QList<TListRect*>& Rows() const { return RectList; }
    /// Position of the first shown candidate.
    int StartIndex() const { return FStartIndex; }

    /// Pause between a change of the search text and the search, so that a
    /// burst of typing runs one search; 0 searches as soon as the typed
    /// keys have been taken in.
    int SearchDelayMs = 0;

signals:
    /// A row was clicked or entered: the tree is asked to show person `ID`.
    void ShowTreeRequested(int ID);
    /// A row's "Show personal data" button: the editor is asked to show `ID`.
    void PersonEditorRequested(int ID);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SearchEditChangeTracking();
    void ComboBox1Change(int index);
    void Rectangle1Click();
    void Rectangle6Click();
    void RowClicked(TListRect* row);
    /// Frees every row (after the current event; a row may be in its own handler).
    void ClearRows();
    void RemoveRow(int index);
    void AddRow(int ID);
    /// Reads every shown row's content again (deferred while the store is busy or closed).
    void RefreshRows();
    void PersonChanged(int ID);
    /// Gives row `index` the keyboard focus; false when there is no such row.
    bool FocusRow(int index);
    int IndexOfRow(const QObject* row) const;
    /// Keyboard paging: the page `step` pages on, its first row focused.
    void TurnPage(int step);
    void PrepareSearchSoon();

    TTreeDataBase& FDb;
    TAppSettings& FSettings;

    QList<TListRect*> RectList;
    int FStartIndex = 0;
    /// The tree file the rows belong to.
    QString FTreeFile;
    bool FBusy = false;
    bool FFillPending = false;
    bool FRefreshPending = false;

    QLineEdit* FSearchEdit = nullptr;
    QTimer* FSearchTimer = nullptr;
    /// Reads the names for the search in an idle moment while the window
    /// shows (after it appears, after an edit, after a load), so that the
    /// first key typed does not wait for the file.
    QTimer* FPrepareTimer = nullptr;
    QScrollArea* FScroll = nullptr;
    QWidget* FListContent = nullptr;
    QVBoxLayout* FListLayout = nullptr;
    QWidget* FPager = nullptr;
    TRoundIconButton* FPrevious = nullptr;
    TRoundIconButton* FNext = nullptr;
    QComboBox* FPageList = nullptr;
    QStringListModel* FPageModel = nullptr;
    QPushButton* FClose = nullptr;
    TProgressOverlay* FProgress = nullptr;
};
