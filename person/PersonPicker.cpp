/*
 * A searchable, paged list of person tiles from which one person is picked. Start sets the person
 * and mode and fills the list at once. Typing refills it after a delay through a single-shot
 * timer, and the pager buttons and combo box refill it from another start. FillSelectList rebuilds
 * the tiles from the search index, RelativeRules::PickerCandidates and MakePageView. A click on a
 * tile, or Enter with one match, emits Picked; Escape or the cancel button emits CancelClicked;
 * arrow keys move focus through the event filter. Clear and EndPicking reset the mode to 0.
 */
#include "person/PersonPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "person/RelativeRules.h"
#include "person/RelativeTiles.h"
#include "settings/LangUtils.h"

TPersonPicker::TPersonPicker(TTreeDataBase& db, QWidget* parent)
    : QWidget(parent)
    , FDb(db)
    , FSearch(new QLineEdit(this))
    , FSearchTimer(new QTimer(this))
    , FScroll(new QScrollArea(this))
    , FListContent(new QWidget)
    , FListColumn(new QVBoxLayout(FListContent))
    , FPager(new QWidget(this))
    , FPrevious(new TRoundIconButton(QStringLiteral("previous"), FPager))
    , FPages(new QComboBox(FPager))
    , FNext(new TRoundIconButton(QStringLiteral("next"), FPager))
    , FCreate(new QPushButton(this))
    , FCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("PersonPicker"));
    FSearch->setObjectName(QStringLiteral("SearchEdit"));
    FSearch->setClearButtonEnabled(true);
    FScroll->setObjectName(QStringLiteral("SelectList"));
    FPager->setObjectName(QStringLiteral("Pager"));
    FPrevious->setObjectName(QStringLiteral("PreviousPageBtn"));
    FPages->setObjectName(QStringLiteral("PageComboBox"));
    FNext->setObjectName(QStringLiteral("NextPageBtn"));
    FCreate->setObjectName(QStringLiteral("CreatePersonBtn"));
    FCancel->setObjectName(QStringLiteral("CancelBtn"));

    FScroll->setWidget(FListContent);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setFocusPolicy(Qt::NoFocus);
    FScroll->viewport()->setAutoFillBackground(false);
    FListContent->setAutoFillBackground(false);
    FListColumn->setContentsMargins(0, 0, 0, 0);
    FListColumn->setSpacing(10);
    // The trailing stretch keeps the tiles packed at the top; tiles are inserted before it by
    // index.
    FListColumn->addStretch(1);

    auto* pagerRow = new QHBoxLayout(FPager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->addWidget(FPrevious);
    pagerRow->addWidget(FPages, 1);
    pagerRow->addWidget(FNext);
    // Stays hidden until a fill finds more than one page.
    FPager->hide();
    // The picker's panel is dark.
    FPrevious->SetGlyphColor(Qt::white);
    FNext->SetGlyphColor(Qt::white);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    column->addWidget(FSearch);
    column->addWidget(FScroll, 1);
    column->addWidget(FPager);
    column->addWidget(FCreate);
    column->addWidget(FCancel);

    FSearchTimer->setSingleShot(true);
    // Each keystroke restarts the single-shot timer, so the list refills SearchDelayMs after the
    // last keystroke.
    connect(FSearchTimer, &QTimer::timeout, this, &TPersonPicker::FillSelectList);
    connect(FSearch, &QLineEdit::textChanged, this, &TPersonPicker::SearchTextChanged);
    connect(FPages, &QComboBox::currentIndexChanged, this, &TPersonPicker::PageChosen);
    // The view's flags are checked as well as the button's enabled state.
    connect(FPrevious, &TRoundIconButton::clicked, this, [this] {
        if (FView.PreviousEnabled)
            SetStartIndex(FStartIndex - TPageView::PageSize);
    });
    connect(FNext, &TRoundIconButton::clicked, this, [this] {
        if (FView.NextEnabled)
            SetStartIndex(FStartIndex + TPageView::PageSize);
    });
    connect(FCreate, &QPushButton::clicked, this, &TPersonPicker::CreateClicked);
    connect(FCancel, &QPushButton::clicked, this, &TPersonPicker::CancelClicked);
    // Arrow keys and Enter in the search field are handled by eventFilter.
    FSearch->installEventFilter(this);
    setTabOrder(FSearch, FPrevious);
    setTabOrder(FPrevious, FPages);
    setTabOrder(FPages, FNext);
    setTabOrder(FNext, FCreate);
    setTabOrder(FCreate, FCancel);
    SetLanguage();
}

void TPersonPicker::SetLanguage()
{
    FSearch->setPlaceholderText(Lang(TxtName));
    FSearch->setAccessibleName(Lang(TxtName));
    FPrevious->SetHint(Lang(TxtBack));
    FNext->SetHint(Lang(TxtNext));
    FPages->setAccessibleName(Lang(TxtPersons));
    FCreate->setText(Lang(TxtCreateNewPerson));
    FCancel->setText(Lang(TxtCancel));
}

void TPersonPicker::Start(int personID, int mode)
{
    FPersonID = personID;
    FMode = mode;
    FStartIndex = 0;
    // A pending typed search is dropped because the list is filled now.
    FSearchTimer->stop();
    FillSelectList();
    FSearch->setFocus(Qt::OtherFocusReason);
}

void TPersonPicker::Clear()
{
    FMode = 0;
    FSearchTimer->stop();
    {
        // Blocked so that clearing does not restart the search timer through textChanged.
        const QSignalBlocker block(FSearch);
        FSearch->clear();
    }
    for (TSelectRect* tile : std::as_const(FSelectList)) {
        tile->hide();
        tile->deleteLater();
    }
    FSelectList.clear();
    FCandidates.clear();
    FIndex.Clear();
    // The view of no candidates: no pages, pager hidden, previous and next disabled.
    FView = MakePageView(0, 0);
    {
        const QSignalBlocker block(FPages);
        FPages->clear();
    }
    FPager->hide();
}

void TPersonPicker::EndPicking()
{
    // Leaves the tiles and search text in place; only the mode is reset and a pending refill
    // stopped.
    FMode = 0;
    FSearchTimer->stop();
}

void TPersonPicker::SetStartIndex(int start)
{
    FStartIndex = start;
    FSearchTimer->stop();
    FillSelectList();
}

void TPersonPicker::SearchTextChanged()
{
    // A new search always starts on the first page.
    FStartIndex = 0;
    FSearchTimer->start(SearchDelayMs);
}

void TPersonPicker::PageChosen(int index)
{
    // An index of −1 (no current item) is ignored.
    if (index >= 0)
        SetStartIndex(index * TPageView::PageSize);
}

void TPersonPicker::FillSelectList()
{
    // Checked before the tiles go, so focus can move to the new first tile, or to the search field
    // when none is left.
    const bool tileFocused = FListContent->isAncestorOf(focusWidget());
    // A tile may be the one whose key press led here: it goes once the
    // event is over.
    for (TSelectRect* tile : std::as_const(FSelectList)) {
        tile->hide();
        tile->deleteLater();
    }
    FSelectList.clear();
    // The index is loaded on the first fill and again after Clear.
    if (!FIndex.IsLoaded())
        FIndex.Load(FDb);
    FCandidates = RelativeRules::PickerCandidates(FDb, FIndex.Find(FSearch->text()), FPersonID, FMode);
    FView = MakePageView(int(FCandidates.size()), FStartIndex);
    // Keeps the corrected start (30 with 25 candidates becomes 20), so previous and next step from
    // a real page start.
    FStartIndex = FView.Start;
    FListContent->setUpdatesEnabled(false);
    for (int i = 0; i < FView.Shown; ++i) {
        auto* tile = new TSelectRect(FCandidates[FView.Start + i], FListContent);
        tile->LoadContent(FDb);
        tile->installEventFilter(this);
        const int id = tile->PersonID();
        // The id is captured by value, so the handler does not rely on the tile object.
        connect(tile, &TRoundTile::Clicked, this, [this, id] { emit Picked(id); });
        FListColumn->insertWidget(i, tile);
        tile->show(); // now, not when the layout gets round to it: arrow keys may follow at once
        FSelectList.append(tile);
    }
    FListContent->setUpdatesEnabled(true);
    {
        // Blocked so that refilling the combo box does not reach PageChosen and start another
        // fill.
        const QSignalBlocker block(FPages);
        FPages->clear();
        FPages->addItems(FView.PageTexts);
        FPages->setCurrentIndex(FView.PageIndex);
    }
    FPager->setVisible(FView.PagerVisible);
    FPrevious->setEnabled(FView.PreviousEnabled);
    FNext->setEnabled(FView.NextEnabled);
    FScroll->verticalScrollBar()->setValue(0);
    // Tab walks the list after the search field.
    QWidget* previous = FSearch;
    for (TSelectRect* tile : std::as_const(FSelectList)) {
        setTabOrder(previous, tile);
        previous = tile;
    }
    setTabOrder(previous, FPrevious);
    if (tileFocused && !FSelectList.isEmpty())
        FSelectList.first()->setFocus(Qt::OtherFocusReason);
    else if (tileFocused)
        FSearch->setFocus(Qt::OtherFocusReason);
}

void TPersonPicker::MoveFocus(QWidget* from, int step)
{
    // The search field counts as position −1, so Down from it reaches tile 0 and Up from tile 0
    // returns to it.
    qsizetype i = from == FSearch ? -1 : FSelectList.indexOf(static_cast<TSelectRect*>(from));
    i += step;
    if (i < 0) {
        FSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Down on the last tile does nothing.
    if (i >= FSelectList.size())
        return;
    FSelectList[i]->setFocus(Qt::OtherFocusReason);
    FScroll->ensureWidgetVisible(FSelectList[i], 0, 0);
}

bool TPersonPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        const bool inList = w == FSearch || FSelectList.contains(static_cast<TSelectRect*>(w));
        // Only the search field and the tiles, and only unmodified keys, are handled; everything
        // else passes on.
        if (inList && key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Down) {
                MoveFocus(w, 1);
                return true;
            }
            // Up in the search field is left to the line edit.
            if (key->key() == Qt::Key_Up && w != FSearch) {
                MoveFocus(w, -1);
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w == FSearch
                && FSelectList.size() == 1) {
                // One match left: Enter in the search field takes it.
                emit Picked(FSelectList.first()->PersonID());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPersonPicker::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape acts like the cancel button.
        emit CancelClicked();
        return;
    }
    QWidget::keyPressEvent(e);
}
