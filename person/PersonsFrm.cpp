/*
 * Builds and runs the persons search window: a search edit, a scrolling column of TListRect rows,
 * a pager, a Close button and a progress overlay. A text change restarts a single-shot timer whose
 * timeout calls FillList. FillList searches the store, pages the result with MakePageView, and
 * rebuilds the rows and the page list; the pager only moves FStartIndex and refills. While
 * SetTreeBusy(true) holds, wanted fills and row refreshes are recorded in FFillPending and
 * FRefreshPending and replayed when the load ends. Notifier signals remove or reload single rows,
 * and arrow and page keys move the focus through an event filter on the edit and each row.
 */
#include "person/PersonsFrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "person/ListRect.h"
#include "person/PersonPaging.h"
#include "settings/LangUtils.h"
#include "store/TreeDataBase.h"
#include "store/TreeNotifier.h"
#include "widgets/FormPlacement.h"
#include "widgets/ProgressOverlay.h"
#include "widgets/RoundTile.h"

namespace {

const QString PlacementName = QStringLiteral("PersonsForm");

} // namespace

TPersonsForm::TPersonsForm(TTreeDataBase& db, TTreeNotifier* notifier, TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FDb(db)
    , FSettings(settings)
{
    setObjectName(QStringLiteral("PersonsForm"));
    // Closing only hides the window, so the one instance and every pointer to it survive a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(404, 406);
    setMinimumSize(280, 240);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchBar = new QWidget(this);
    searchBar->setObjectName(QStringLiteral("SearchBar"));
    auto* searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(10, 10, 10, 0);
    FSearchEdit = new QLineEdit(searchBar);
    FSearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    searchRow->addWidget(FSearchEdit);
    column->addWidget(searchBar);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("VertScrollBox"));
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setWidgetResizable(true);
    FListContent = new QWidget;
    FListContent->setObjectName(QStringLiteral("ListContent"));
    FListLayout = new QVBoxLayout(FListContent);
    // Each row 10 below the one before, 10 from the sides.
    FListLayout->setContentsMargins(10, 10, 10, 10);
    FListLayout->setSpacing(10);
    // The stretch stays the last item and keeps the rows at the top; AddRow inserts before it.
    FListLayout->addStretch(1);
    FScroll->setWidget(FListContent);
    column->addWidget(FScroll, 1);

    FPager = new QWidget(this);
    FPager->setObjectName(QStringLiteral("PagerLayout"));
    auto* pagerRow = new QHBoxLayout(FPager);
    pagerRow->setContentsMargins(10, 4, 10, 4);
    FPrevious = new TRoundIconButton(QStringLiteral("chevron_left"), FPager);
    FPrevious->setObjectName(QStringLiteral("Rectangle1"));
    FPageList = new QComboBox(FPager);
    FPageList->setObjectName(QStringLiteral("ComboBox1"));
    // A whole tree can make ten thousand pages: the list holds its texts in
    // one string list model, and its width follows the longest text (the
    // last) instead of measuring every entry.
    FPageModel = new QStringListModel(FPageList);
    FPageList->setModel(FPageModel);
    FPageList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FNext = new TRoundIconButton(QStringLiteral("chevron_right"), FPager);
    FNext->setObjectName(QStringLiteral("Rectangle6"));
    pagerRow->addWidget(FPrevious);
    pagerRow->addStretch(1);
    pagerRow->addWidget(FPageList);
    pagerRow->addStretch(1);
    pagerRow->addWidget(FNext);
    // Hidden until a fill's page view asks for it.
    FPager->hide();
    column->addWidget(FPager);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomBar"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(10, 6, 10, 6);
    bottomRow->addStretch(1);
    FClose = new QPushButton(bottom);
    FClose->setObjectName(QStringLiteral("CloseBtn"));
    bottomRow->addWidget(FClose);
    column->addWidget(bottom);

    FProgress = new TProgressOverlay(this);
    FProgress->setObjectName(QStringLiteral("ProgressLayout"));
    // Hidden at start; SetTreeBusy shows it during a load.
    FProgress->HideNow();

    // A burst of keys (fast typing, a paste) restarts the timer: one search
    // runs for the text the user ends on, not one per key behind it.
    FSearchTimer = new QTimer(this);
    FSearchTimer->setObjectName(QStringLiteral("SearchTimer"));
    FSearchTimer->setSingleShot(true);
    connect(FSearchTimer, &QTimer::timeout, this, &TPersonsForm::FillList);
    FPrepareTimer = new QTimer(this);
    FPrepareTimer->setObjectName(QStringLiteral("PrepareTimer"));
    FPrepareTimer->setSingleShot(true);
    // With a zero interval, the preparation runs once pending events are handled, and several
    // starts before then fold into one run.
    FPrepareTimer->setInterval(0);
    connect(FPrepareTimer, &QTimer::timeout, this, [this] {
        // Skipped during a load (the store is the loader's), while hidden, or with no tree open.
        if (!FBusy && isVisible() && FDb.IsOpen())
            FDb.PrepareSearch();
    });
    connect(FSearchEdit, &QLineEdit::textChanged, this, &TPersonsForm::SearchEditChangeTracking);
    connect(FPageList, &QComboBox::currentIndexChanged, this, &TPersonsForm::ComboBox1Change);
    connect(FPrevious, &TRoundIconButton::clicked, this, &TPersonsForm::Rectangle1Click);
    connect(FNext, &TRoundIconButton::clicked, this, &TPersonsForm::Rectangle6Click);
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);
    // Key presses in the edit pass through eventFilter, so that Down can move into the list.
    FSearchEdit->installEventFilter(this);

    if (notifier) {
        connect(notifier, &TTreeNotifier::PersonsRemoved, this, [this](const TIDList& IDs) {
            for (int ID : IDs)
                DeletePerson(ID);
        });
        connect(notifier, &TTreeNotifier::PersonChanged, this, [this](int ID, const QString&) { PersonChanged(ID); });
        // Any change to the tree has the names prepared again for the next search.
        connect(notifier, &TTreeNotifier::Changed, this, &TPersonsForm::PrepareSearchSoon);
    }

    SetLanguage();
    RestoreFormPlacement(*this, FSettings, PlacementName);
}

TPersonsForm::~TPersonsForm() = default;

// ---------------------------------------------------------------------------
// Filling

void TPersonsForm::SearchEditChangeTracking()
{
    // New text always starts at the first page.
    FStartIndex = 0;
    FSearchTimer->start(SearchDelayMs);
}

void TPersonsForm::ComboBox1Change(int index)
{
    // An index of -1 (no current entry) leaves the list as it is.
    if (index < 0)
        return;
    // Turns a page index into the first candidate shown: with ten a page, index 3 starts at 30.
    FStartIndex = index * TPageView::PageSize;
    FillList();
}

void TPersonsForm::Rectangle1Click()
{
    FStartIndex -= TPageView::PageSize;
    FillList();
}

void TPersonsForm::Rectangle6Click()
{
    FStartIndex += TPageView::PageSize;
    FillList();
}

void TPersonsForm::FillList()
{
    // Stopped so that a search already timed does not fill the list a second time.
    FSearchTimer->stop();
    if (FBusy) {
        // During a load this only records that a fill is wanted; SetTreeBusy(false) replays it.
        FFillPending = true;
        return;
    }
    FFillPending = false;
    // A fill reloads every row, so any pending refresh is settled as well.
    FRefreshPending = false;

    TIDList candidates;
    // With no tree open, candidates stay empty and the list is emptied.
    if (FDb.IsOpen())
        FDb.SearchPerson(FSearchEdit->text(), candidates);
    const TPageView view = MakePageView(static_cast<int>(candidates.size()), FStartIndex);
    // Keeps the start the view settled on. A start beyond the end becomes the last page's start,
    // so the next previous or next step counts from there.
    FStartIndex = view.Start;

    // A row that had the keyboard hands it to the new page's first row.
    const bool rowHadFocus = IndexOfRow(focusWidget()) >= 0;
    if (rowHadFocus)
        FSearchEdit->setFocus(Qt::OtherFocusReason);
    // Painting is paused while rows are swapped, so the list is drawn once.
    FListContent->setUpdatesEnabled(false);
    ClearRows();
    for (int i = 0; i < view.Shown; ++i)
        AddRow(candidates.at(view.Start + i));
    FListContent->setUpdatesEnabled(true);

    {
        // Blocked so that replacing the texts and setting the index do not call ComboBox1Change
        // and refill again.
        const QSignalBlocker detached(FPageList);
        FPageList->setMinimumContentsLength(view.PageTexts.isEmpty() ? 0 : view.PageTexts.last().size());
        FPageModel->setStringList(view.PageTexts);
        FPageList->setCurrentIndex(view.PageIndex);
    }
    FPager->setVisible(view.PagerVisible);
    FPrevious->setEnabled(view.PreviousEnabled);
    FNext->setEnabled(view.NextEnabled);
    // Each page is shown from its top.
    FScroll->verticalScrollBar()->setValue(0);
    // When the new page has no rows, focus stays on the edit.
    if (rowHadFocus && !FocusRow(0))
        FSearchEdit->setFocus(Qt::OtherFocusReason);
}

void TPersonsForm::AddRow(int ID)
{
    auto* row = new TListRect(ID, FListContent);
    row->LoadContent(FDb);
    // The connection ends when the row is destroyed, so the captured pointer is never used after
    // it.
    connect(row, &TRoundTile::Clicked, this, [this, row] { RowClicked(row); });
    connect(row, &TListRect::OnShowData, this, &TPersonsForm::PersonEditorRequested);
    // The row's key presses go through eventFilter for arrow and page navigation.
    row->installEventFilter(this);
    // Rows go above the stretch that keeps them at the top.
    FListLayout->insertWidget(static_cast<int>(RectList.size()), row);
    // At once, not when the layout gets round to it: the keyboard may move
    // to the row before the next event.
    row->show();
    RectList.append(row);
}

void TPersonsForm::ClearRows()
{
    // Always removes the last row, so the indices still to remove stay valid.
    while (!RectList.isEmpty())
        RemoveRow(static_cast<int>(RectList.size()) - 1);
}

void TPersonsForm::RemoveRow(int index)
{
    TListRect* row = RectList.takeAt(index);
    // The filter is removed first, so a row awaiting deletion sends no more keys here.
    row->removeEventFilter(this);
    row->hide();
    FListLayout->removeWidget(row);
    row->deleteLater();
}

void TPersonsForm::DeletePerson(int ID)
{
    for (int i = 0; i < RectList.size(); ++i) {
        if (RectList.at(i)->PersonID() != ID)
            continue;
        const bool hadFocus = RectList.at(i)->hasFocus();
        if (hadFocus)
            FSearchEdit->setFocus(Qt::OtherFocusReason);
        RemoveRow(i);
        // Focus goes to the row now at the same position, or to the new last row: removing focused
        // row 9 of 10 leaves 9 rows and focuses min(9, 8) = 8.
        if (hadFocus && !FocusRow(std::min(i, static_cast<int>(RectList.size()) - 1)))
            FSearchEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TPersonsForm::RefreshRows()
{
    if (FBusy || !FDb.IsOpen()) {
        // With no rows there is nothing to read again, so nothing is left pending.
        FRefreshPending = !RectList.isEmpty();
        return;
    }
    FRefreshPending = false;
    for (TListRect* row : RectList)
        row->LoadContent(FDb);
}

void TPersonsForm::PersonChanged(int ID)
{
    for (TListRect* row : RectList)
        if (row->PersonID() == ID) {
            // During a load or with the store closed, the change is only noted; the later refresh
            // rereads every row, this one included.
            if (FBusy || !FDb.IsOpen())
                FRefreshPending = true;
            else
                row->LoadContent(FDb);
            return;
        }
}

void TPersonsForm::TreeOpened(const QString& file)
{
    // The same file again: the rows' identifiers still hold, so only a deferred refresh is carried
    // out.
    if (file == FTreeFile) {
        if (FRefreshPending)
            RefreshRows();
        return;
    }
    FTreeFile = file;
    // The rows and the search belong to the other file: the window starts
    // over as it was created.
    FSearchTimer->stop();
    FFillPending = false;
    FRefreshPending = false;
    ClearRows();
    {
        // Blocked so that clearing the text does not start a search.
        const QSignalBlocker detached(FSearchEdit);
        FSearchEdit->clear();
    }
    {
        const QSignalBlocker detached(FPageList);
        // Blocked so that emptying the page list does not reach ComboBox1Change.
        FPageModel->setStringList({});
    }
    FStartIndex = 0;
    FPager->hide();
}

void TPersonsForm::SetTreeBusy(bool busy)
{
    FBusy = busy;
    if (busy) {
        FProgress->ShowBusy();
        return;
    }
    FProgress->HideNow();
    // A pending fill takes precedence, because it reloads every row anyway.
    if (FFillPending)
        FillList();
    else if (FRefreshPending)
        RefreshRows();
    // A load writes the tree's current person, which makes the search read
    // the names again.
    PrepareSearchSoon();
}

void TPersonsForm::PrepareSearchSoon()
{
    // A hidden window prepares nothing; showEvent asks again when it appears.
    if (isVisible())
        FPrepareTimer->start();
}

// ---------------------------------------------------------------------------
// Rows

void TPersonsForm::RowClicked(TListRect* row)
{
    // Clicks during a load are ignored.
    if (FBusy)
        return;
    const int ID = row->PersonID();
    // A row whose person has gone without word must not start a tree
    // around nobody.
    if (!FDb.IsOpen() || !FDb.PersonExists(ID)) {
        DeletePerson(ID);
        return;
    }
    emit ShowTreeRequested(ID);
}

// Compares pointers only; anything that is not a shown row, null included, gives -1.
int TPersonsForm::IndexOfRow(const QObject* row) const
{
    for (int i = 0; i < RectList.size(); ++i)
        if (RectList.at(i) == row)
            return i;
    return -1;
}

bool TPersonsForm::FocusRow(int index)
{
    if (index < 0 || index >= RectList.size())
        return false;
    TListRect* row = RectList.at(index);
    row->setFocus(Qt::OtherFocusReason);
    // A vertical margin of 10 keeps the gap around the row in view too.
    FScroll->ensureWidgetVisible(row, 0, 10);
    return true;
}

void TPersonsForm::TurnPage(int step)
{
    // Paging by key works only while the pager shows and that direction is enabled; otherwise
    // focus stays where it is.
    if (step < 0 && FPrevious->isEnabled() && FPager->isVisible())
        Rectangle1Click();
    else if (step > 0 && FNext->isEnabled() && FPager->isVisible())
        Rectangle6Click();
    else
        return;
    FocusRow(0);
}

// ---------------------------------------------------------------------------
// Language, keyboard, window events

void TPersonsForm::SetLanguage()
{
    setWindowTitle(Lang(TxtSearchForPerson));
    FClose->setText(Lang(TxtClose));
    FSearchEdit->setPlaceholderText(Lang(TxtName));
    FSearchEdit->setAccessibleName(Lang(TxtName));
    FScroll->setAccessibleName(Lang(TxtSearchForPerson));
    FPrevious->SetHint(Lang(TxtPreviousPage));
    FNext->SetHint(Lang(TxtNextPage));
    FPageList->setAccessibleName(Lang(TxtPage));
    FProgress->SetTexts(Lang(TxtCancel), Lang(TxtPleaseWait));
    for (TListRect* row : RectList)
        row->SetLanguage();
    // The life dates spell their months in the language.
    RefreshRows();
}

bool TPersonsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only keys without modifiers (keypad allowed) are handled; combinations go on unchanged.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    if (watched == FSearchEdit) {
        // Returns false when there is no row, so Down then reaches the edit as usual.
        if (key->key() == Qt::Key_Down)
            return FocusRow(0);
        return QWidget::eventFilter(watched, event);
    }
    const int index = IndexOfRow(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Down:
        // Down on the last row turns to the next page; the key is consumed either way.
        if (!FocusRow(index + 1))
            TurnPage(1);
        return true;
    case Qt::Key_Up:
        if (!FocusRow(index - 1))
            FSearchEdit->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_PageDown:
        TurnPage(1);
        return true;
    case Qt::Key_PageUp:
        TurnPage(-1);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TPersonsForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPersonsForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Each time the window shows, typing goes to the search edit.
    FSearchEdit->setFocus(Qt::OtherFocusReason);
    PrepareSearchSoon();
}

void TPersonsForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The overlay is fitted to the window only while it is shown.
    if (FProgress->isVisible()) {
        FProgress->setGeometry(rect());
        FProgress->Relayout();
    }
}

void TPersonsForm::closeEvent(QCloseEvent* e)
{
    // The placement is saved on every close, which only hides the window.
    StoreFormPlacement(*this, FSettings, PlacementName);
    e->accept();
}
