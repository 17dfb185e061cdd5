#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWidget;
class TChildRect;
class TParentRect;
class TPartnerRect;
class TPersonPicker;
class TSlideOverlay;
class TTreeDataBase;
class TTreeEdits;
struct TTreeChanges;

/// The "Parents", "Spouses" and "Children" pages of the person editor and
/// its person picker.
///
/// Each page holds its add button ("Add parent", "Add spouse", "Add
/// children") and then the relatives' tiles in store order; "Add parent" is
/// hidden while two parents are shown. A click on a tile opens that relative
/// (OpenPersonRequested, queued: the receiver may free the tile); the tiles'
/// buttons unlink a relative or move a parent, without confirmation. Every
/// write is one TTreeEdits edit; the tiles follow the notifier (these
/// edits, their undo, other windows) once the current event is handled, so
/// no tile is freed inside its own handler.
///
/// The add buttons open the picker over the window; picking a person, or
/// "Create new person", links it as parent, partner or child. A child that
/// has two parents already is not linked and the user is told why.
/// Main thread only; `edits` and the pages outlive the object.
class TRelativesPages : public QObject
{
    Q_OBJECT
public:
    /// Builds the three pages' content inside the given scroll areas and the
    /// picker overlay over `window`.
    TRelativesPages(TTreeEdits& edits, QScrollArea* parentsPage, QScrollArea* spousesPage,
                    QScrollArea* childrenPage, QWidget* window);
    ~TRelativesPages() override;

    /// Shows the relatives of `personID`: picker closed and emptied, tiles of
    /// "PARENT1" then "PARENT2" (each when set), of every couple
    /// (GetCouples order) and every child (GetChilds order).
    void Load(int personID);
    int PersonID() const { return FPersonID; }
    /// Captions, hints and the open tiles in the current language.
    void SetLanguage();
    /// Closes the picker at once and ends every inline editor unsaved.
    void Discard();
    /// A tree load runs (true) or ended: while it runs the loader reads the
    /// store from its thread, so the tiles catch up only when it has ended.
    void SetStoreBusy(bool busy);
    /// Escape: closes the picker when it is open; true when it did.
    bool HandleEscape();

    const QList<TParentRect*>& ParentList() const { return FParentList; }
    const QList<TPartnerRect*>& PartnerList() const { return FPartnerList; }
    const QList<TChildRect*>& ChildList() const { return FChildList; }
    TPersonPicker* Picker() const { return FPicker; }
    TSlideOverlay* PickerLayout() const { return FPickerLayout; }
    /// What the open picker adds (0 while closed).
    int SelectPersonMode() const;

    // The page actions, as the buttons run them.
    void AddParentBtnClick();
    void AddPartnerBtnClick();
    void AddChildBtnClick();
    /// "Create new person" in the open picker.
    void CreatePersonBtnClick();
    /// Links person `ID` as the relative `mode` (1 to 3) asks for.
    void LinkSelectedPerson(int ID, int mode);

signals:
    /// Show person `ID` in the window (the click that asked has been handled).
    void OpenPersonRequested(int ID);
    /// Open the date dialog on a couple's date (mode 3 marriage, 4 divorce).
    void DateRequested(const QString& storedDate, int mode, int coupleID);

private:
    QVBoxLayout* BuildPage(QScrollArea* page, QPushButton*& addButton, const char* buttonName, const char* icon);
    void AddParentTile(int ID);
    void AddPartnerTile(int coupleID);
    void AddChildTile(int ID);
    void SetParentMoveButtons();
    void LoadParents();
    void LoadPartners();
    void LoadChilds();
    void OpenPicker(int mode);
    void PickerPicked(int ID);
    void ClosePicker();
    void OpenLater(int ID);

    // following the store
    void StoreChanged(const TTreeChanges& changes);
    void Refresh();

    TTreeEdits& FEdits;
    TTreeDataBase& FDb;
    QWidget* FWindow;
    int FPersonID = 0;

    // Set while the columns are built: declared first.
    QPushButton* FAddParent = nullptr;
    QPushButton* FAddPartner = nullptr;
    QPushButton* FAddChild = nullptr;
    QVBoxLayout* FParentColumn;
    QVBoxLayout* FPartnerColumn;
    QVBoxLayout* FChildColumn;
    QList<TParentRect*> FParentList;
    QList<TPartnerRect*> FPartnerList;
    QList<TChildRect*> FChildList;

    TSlideOverlay* FPickerLayout;
    TPersonPicker* FPicker;

    QTimer* FRefreshTimer;
    bool FStoreBusy = false;
    bool FReloadParents = false;
    bool FReloadPartners = false;
    bool FReloadChilds = false;
    QSet<int> FChangedPersons;
    QSet<int> FChangedCouples;
};
