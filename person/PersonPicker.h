#pragma once

#include <QList>
#include <QWidget>

#include "person/PersonPaging.h"
#include "person/RelativeRules.h"
#include "store/TreeDataBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TRoundIconButton;
class TSelectRect;

/// The person picker's panel: a search field (prompt "Name"), the list of
/// candidates as tiles, ten a page, a pager (previous page, page list, next
/// page; only with more than ten candidates), "Create new person" and
/// "Cancel". The candidates are the persons SearchPerson finds for the text,
/// without the edited person and its relatives of the kind being added.
///
/// Typing restarts the search timer (SearchDelayMs, 0 by default): a burst
/// of keystrokes already queued searches once, for the last text. The list
/// is walked with the arrow keys; Enter or a click on a tile picks it;
/// Escape cancels. Children by object name: "SearchEdit", "SelectList",
/// "PageComboBox", "PreviousPageBtn", "NextPageBtn", "Pager",
/// "CreatePersonBtn", "CancelBtn". Main thread only; `db` outlives it.
class TPersonPicker : public QWidget
{
    Q_OBJECT
public:
    explicit TPersonPicker(TTreeDataBase& db, QWidget* parent = nullptr);

    /// Starts picking for `personID` in `mode` (1 parent, 2 partner, 3
    /// child): first page, list filled for the current search text.
    void Start(int personID, int mode);
    /// Empties the search text and the list; the mode becomes 0.
    void Clear();
    /// The mode becomes 0 (the panel is sliding out); the list stays shown.
    void EndPicking();
    /// Rebuilds the list for the search text from StartIndex (a start beyond
    /// the end moves to the last page) with the page list and the pager.
    void FillSelectList();

    int SelectPersonMode() const { return FMode; }
    int StartIndex() const { return FStartIndex; }
    void SetStartIndex(int start);
    /// The candidates of the last fill, and how they were paged.
    const TIDList& Candidates() const { return FCandidates; }
    const TPageView& PageView() const { return FView; }
    const QList<TSelectRect*>& SelectList() const { return FSelectList; }
    /// Persons or their names changed: the next search reads the keys anew.
    void DropSearchIndex() { FIndex.Clear(); }
    void SetLanguage();

    /// Delay between a keystroke and its search, in milliseconds.
    int SearchDelayMs = 0;

signals:
    /// A tile was clicked (or Enter pressed on it).
    void Picked(int personID);
    void CreateClicked();
    void CancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SearchTextChanged();
    void PageChosen(int index);
    void MoveFocus(QWidget* from, int step);

    TTreeDataBase& FDb;
    int FPersonID = 0;
    int FMode = 0;
    int FStartIndex = 0;
    TIDList FCandidates;
    /// The names searched while the picker is open, read at its first search.
    RelativeRules::TSearchIndex FIndex;
    TPageView FView;
    QList<TSelectRect*> FSelectList;

    QLineEdit* FSearch;
    QTimer* FSearchTimer;
    QScrollArea* FScroll;
    QWidget* FListContent;
    QVBoxLayout* FListColumn;
    QWidget* FPager;
    TRoundIconButton* FPrevious;
    QComboBox* FPages;
    TRoundIconButton* FNext;
    QPushButton* FCreate;
    QPushButton* FCancel;
};
