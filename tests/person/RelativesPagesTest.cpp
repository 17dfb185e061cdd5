/*
 * Drives the person editor's parents, spouses and children pages with simulated clicks and keys,
 * then checks the store, the undo stack and the tiles after each step. The RelativesPages fixture
 * extends PersonFormTest and uses its Form, Db, Edits and Undo. Its helpers read tile ids, parent
 * slots and which move buttons show. The effects of a click reach the tiles only after queued
 * events run, so store values are checked at once, while tile lists are awaited with WAIT_EQ and
 * WAIT_TRUE. Several tests loop over cases and reopen the person in each round.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

#include "PersonFormFixture.h"
#include "person/InlineField.h"
#include "person/PartnerRect.h"
#include "person/PersonPicker.h"
#include "person/RelativeTiles.h"
#include "person/RelativesPages.h"
#include "store/TreeColumns.h"
#include "widgets/SlideOverlay.h"

using namespace TreeColumns;

// Bounded waits reported to GoogleTest (QTest's own macros report only
// inside a QTest run).
#define WAIT_EQ(a, b)                                                                                              \
    do {                                                                                                           \
        (void)QTest::qWaitFor([&] { return (a) == (b); }, 5000);                                                        \
        EXPECT_EQ(a, b);                                                                                           \
    } while (0)
// Both macros poll for up to five seconds and then assert once. A condition that never comes true
// fails with GoogleTest's message after the timeout instead of hanging. qWaitFor's result is cast
// away because the EXPECT that follows does the reporting.
#define WAIT_TRUE(c)                                                                                               \
    do {                                                                                                           \
        (void)QTest::qWaitFor([&] { return bool(c); }, 5000);                                                           \
        EXPECT_TRUE(c);                                                                                            \
    } while (0)

namespace {

/// The person editor with helpers for its relatives pages.
class RelativesPages : public PersonFormTest
{
protected:
    TRelativesPages& Pages() { return *Form->Relatives(); }
    // Stores a person with a first name, a gender (1 for the women in these tests) and parent ids
    // (0 for none), and returns its id.
    int Add(const QString& first, int gender = 0, int p1 = 0, int p2 = 0)
    {
        const int id = Db->AddPerson(gender);
        Db->SetPersonString(id, FirstName, first);
        Db->SetPersonParents(id, p1, p2);
        return id;
    }
    // Reads both parent slots straight from the store, giving -1 for a missing value. This lets
    // the store be checked before the tiles catch up.
    QList<int> Parents(int id) { return {Db->GetPersonInteger(id, Parent1, -1), Db->GetPersonInteger(id, Parent2, -1)}; }
    template <class T>
    static QList<int> IDs(const QList<T*>& tiles)
    {
        QList<int> ids;
        for (T* t : tiles)
            ids << t->PersonID();
        return ids;
    }
    QList<int> ParentTiles() { return IDs(Pages().ParentList()); }
    QList<int> ChildTiles() { return IDs(Pages().ChildList()); }
    QList<int> PartnerTiles() { return IDs(Pages().PartnerList()); }
    /// Which move buttons each parent tile shows, as "ud", "u-", "-d", "--".
    QStringList MoveButtons()
    {
        QStringList shown;
        // isVisibleTo(t) asks about the button relative to its own tile, so the answer does not
        // depend on whether the page or the window is shown.
        for (TParentRect* t : Pages().ParentList())
            shown << QStringLiteral("%1%2").arg(t->MoveUpButton()->isVisibleTo(t) ? 'u' : '-')
                                            .arg(t->MoveDownButton()->isVisibleTo(t) ? 'd' : '-');
        return shown;
    }
    QWidget* AddParentBtn() { return Child(QStringLiteral("AddParentBtn")); }
    void ShowPage(const char* name)
    {
        auto* pages = Child<QTabWidget>(QStringLiteral("Pages"));
        // Tiles on pages that are not current are hidden, so a test selects the page before any
        // isVisible check on its tiles.
        pages->setCurrentWidget(Child(QString::fromLatin1(name)));
    }
    /// Lets the queued work of a click (tile updates, opening) run.
    void Settle() { QTest::qWait(0); QCoreApplication::processEvents(); }
    TPersonPicker& Picker() { return *Pages().Picker(); }
    TSlideOverlay& PickerLayout() { return *Pages().PickerLayout(); }
    // Waits on the overlay's visibility rather than on the selection mode. In
    // PickerKeyboardAndWaysOut the mode is already 0 right after a way out, while the overlay's
    // hiding still has to be awaited.
    void WaitPickerClosed() { WAIT_TRUE(!PickerLayout().isVisible()); }
};

} // namespace

// Two parents hide "Add parent"; removing either, without being asked,
// shows it again, keeps the remaining parent in the first slot and leaves
// the other slot empty.
TEST_F(RelativesPages, RemovingEitherOfTwoParents)
{
    const int dad = Add(QStringLiteral("Dad"));
    const int mum = Add(QStringLiteral("Mum"), 1);
    // The first round removes dad from slot 1 and the second removes mum from slot 2. Each round
    // builds a new me with both parents.
    for (const int removed : {dad, mum}) {
        SCOPED_TRACE(removed == dad ? "PARENT1" : "PARENT2");
        const int me = Add(QStringLiteral("Me"), 0, dad, mum);
        Open(me);
        ShowPage("ParentsPage");
        ASSERT_EQ(ParentTiles(), (QList<int>{dad, mum}));
        EXPECT_FALSE(AddParentBtn()->isVisible());
        // With two parents, the first tile shows only move down and the second only move up.
        EXPECT_EQ(MoveButtons(), (QStringList{QStringLiteral("-d"), QStringLiteral("u-")}));
        TParentRect* tile = Pages().ParentList()[removed == dad ? 0 : 1];
        EXPECT_EQ(tile->DeleteButton()->accessibleName(), QStringLiteral("Remove as parent"));
        // QPointer becomes null if the tile is deleted, so it shows whether the tile survived the
        // click that removed its own person.
        QPointer<TParentRect> guard(tile);
        QTest::mouseClick(tile->DeleteButton(), Qt::LeftButton);
        EXPECT_TRUE(guard) << "the clicked tile outlives its own click";
        const int left = removed == dad ? mum : dad;
        // The store changes at once. The remaining parent is in slot 1 and slot 2 is 0, whichever
        // side was removed.
        EXPECT_EQ(Parents(me), (QList<int>{left, 0}));
        WAIT_EQ(ParentTiles(), QList<int>{left});
        EXPECT_TRUE(AddParentBtn()->isVisible());
        EXPECT_EQ(MoveButtons(), QStringList{QStringLiteral("--")});
        // And back with one undo.
        Undo->undo();
        WAIT_EQ(ParentTiles(), (QList<int>{dad, mum}));
        EXPECT_FALSE(AddParentBtn()->isVisible());
    }
}

// "Move down" on the first parent swaps the slots and the tiles; the first
// tile offers only "Move down" again, and twice is back where it started.
TEST_F(RelativesPages, MovingTheFirstParentDownTwice)
{
    const int dad = Add(QStringLiteral("Dad"));
    const int mum = Add(QStringLiteral("Mum"), 1);
    const int me = Add(QStringLiteral("Me"), 0, dad, mum);
    Open(me);
    ShowPage("ParentsPage");
    // Each click on the first tile's move down swaps the slots: dad,mum becomes mum,dad and then
    // dad,mum again. The first tile keeps showing only move down.
    const QList<int> orders[] = {{mum, dad}, {dad, mum}};
    for (const QList<int>& want : orders) {
        QTest::mouseClick(Pages().ParentList().first()->MoveDownButton(), Qt::LeftButton);
        EXPECT_EQ(Parents(me), want);
        WAIT_EQ(ParentTiles(), want);
        EXPECT_EQ(MoveButtons(), (QStringList{QStringLiteral("-d"), QStringLiteral("u-")}));
    }
    // Move up on the last tile makes the same swap from the other end.
    QTest::mouseClick(Pages().ParentList().last()->MoveUpButton(), Qt::LeftButton);
    EXPECT_EQ(Parents(me), (QList<int>{mum, dad}));
    WAIT_EQ(ParentTiles(), (QList<int>{mum, dad}));
}

// Removing this person as a child's parent clears only its own slot.
TEST_F(RelativesPages, RemovingAChildClearsOnlyThisPersonsSlot)
{
    const int me = Add(QStringLiteral("Me"));
    const int other = Add(QStringLiteral("Other"), 1);
    // P1 and P2 are the child's parent slots before the removal, and After holds them afterwards.
    // Only me's slot becomes 0, and the other parent stays where it was.
    struct Case { const char* Name; int P1, P2; QList<int> After; };
    const Case cases[] = {
        {"as second parent", other, me, {other, 0}},
        {"as first parent", me, other, {0, other}},
        {"as only parent", me, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int child = Add(QStringLiteral("Child"), 0, c.P1, c.P2);
        Open(me);
        ShowPage("ChildrenPage");
        ASSERT_TRUE(ChildTiles().contains(child));
        TChildRect* tile = Pages().ChildList()[ChildTiles().indexOf(child)];
        EXPECT_EQ(tile->DeleteButton()->accessibleName(), QStringLiteral("Remove as child"));
        QTest::mouseClick(tile->DeleteButton(), Qt::LeftButton);
        EXPECT_EQ(Parents(child), c.After);
        WAIT_TRUE(!ChildTiles().contains(child));
        // The number of TChildRect widgets under the page must equal the tile list, so the removed
        // tile has left the page and not only the list.
        EXPECT_EQ(Child(QStringLiteral("ChildrenPage"))->findChildren<TChildRect*>().size(),
                  ChildTiles().size() + 0);
    }
}

// One tile per couple in store order; a couple whose other side is nobody or
// the person itself makes none. Removing a partner deletes just the couple.
TEST_F(RelativesPages, PartnerTilesAndRemovingAPartner)
{
    const int me = Add(QStringLiteral("Me"));
    const int first = Add(QStringLiteral("First"), 1);
    const int second = Add(QStringLiteral("Second"), 1);
    // There are four couples: with first, with nobody (0), with me itself, and with second on the
    // other side. Only first and second get tiles, in that order.
    const int c1 = Db->AddCouple(me, first);
    Db->AddCouple(me, 0);
    Db->AddCouple(me, me);
    Db->AddCouple(second, me);
    Open(me);
    ShowPage("SpousesPage");
    ASSERT_EQ(PartnerTiles(), (QList<int>{first, second}));
    TPartnerRect* tile = Pages().PartnerList().first();
    EXPECT_EQ(tile->CoupleID(), c1);
    EXPECT_EQ(tile->DataRect()->accessibleName(), QStringLiteral("First"));
    auto* remove = tile->DataRect()->findChild<TRoundIconButton*>(QStringLiteral("DeleteButton"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove as spouse"));
    // Removing the spouse deletes only couple c1. first still exists as a person, and GetPartners
    // lists only second.
    QTest::mouseClick(remove, Qt::LeftButton);
    WAIT_EQ(PartnerTiles(), QList<int>{second});
    EXPECT_TRUE(Db->PersonExists(first));
    TIDList partners;
    Db->GetPartners(me, partners);
    EXPECT_EQ(partners, TIDList{second});
}

// The relationship: the list drops down at the label, a pick writes it, and
// the rows and the height follow: divorced shows all three rows, back to
// engaged none.
TEST_F(RelativesPages, RelationshipRowsAndHeightFollowTheChoice)
{
    const int me = Add(QStringLiteral("Me"));
    const int wife = Add(QStringLiteral("Wife"), 1);
    const int couple = Db->AddCouple(me, wife);
    Open(me);
    ShowPage("SpousesPage");
    TPartnerRect* tile = Pages().PartnerList().first();
    // Value is the relationship index, Rows is the visibility of the four rows, and Height is the
    // tile height. The heights 123, 197 and 234 match PartnerRows for one, three and four shown
    // rows.
    struct Case { int Value; std::array<bool, 4> Rows; int Height; };
    const Case cases[] = {
        {3, {true, true, true, true}, 234},
        {1, {true, false, false, false}, 123},
        {2, {true, true, true, false}, 197},
        {0, {true, false, false, false}, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        TRelationshipField* field = tile->RelationshipField();
        // The speed button starts editing with the list dropped down. The popup is closed before
        // the index is set, and a second click on the same button confirms the choice and writes
        // it to the couple.
        QTest::mouseClick(field->findChild<QAbstractButton*>(QStringLiteral("RelationshipSpeedButton")), Qt::LeftButton);
        ASSERT_TRUE(field->Editing());
        QComboBox* list = field->ComboBox();
        EXPECT_TRUE(list->isVisible());
        list->hidePopup();
        list->setCurrentIndex(c.Value);
        QTest::mouseClick(field->findChild<QAbstractButton*>(QStringLiteral("RelationshipSpeedButton")), Qt::LeftButton);
        EXPECT_FALSE(field->Editing());
        EXPECT_EQ(Db->GetCoupleInteger(couple, Relationship, -1), c.Value);
        Settle();
        // Settling leaves the same tile pointer, so a relationship change updates the tile instead
        // of rebuilding the list.
        ASSERT_EQ(Pages().PartnerList().first(), tile) << "a couple's data is shown in place";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tile->Row(i)->isVisibleTo(tile), c.Rows[size_t(i)]) << "row " << i;
        EXPECT_EQ(tile->height(), c.Height);
        // The label shows the chosen item's caption, which is an empty text for index 0.
        EXPECT_EQ(field->findChild<QLabel*>(QStringLiteral("RelationshipLabel2"))->text(),
                  QStringList({QString(), QStringLiteral("Engaged"), QStringLiteral("Married"),
                               QStringLiteral("Divorced")})[c.Value]);
    }
    // Escape leaves the list without a change.
    QTest::mouseClick(tile->RelationshipField()->findChild<QAbstractButton*>(QStringLiteral("RelationshipSpeedButton")),
                      Qt::LeftButton);
    tile->RelationshipField()->ComboBox()->hidePopup();
    tile->RelationshipField()->ComboBox()->setCurrentIndex(3);
    // Escape after picking 3 ends editing and leaves the stored relationship at 0, the last value
    // that was confirmed.
    QTest::keyClick(tile->RelationshipField()->ComboBox(), Qt::Key_Escape);
    EXPECT_FALSE(tile->RelationshipField()->Editing());
    EXPECT_EQ(Db->GetCoupleInteger(couple, Relationship, -1), 0);
}

// The marriage place is confirmed with Enter; the dates go through the
// window's date dialog in modes 3 and 4 and show on the tile.
TEST_F(RelativesPages, MarriagePlaceAndDatesOfACouple)
{
    const int me = Add(QStringLiteral("Me"));
    const int wife = Add(QStringLiteral("Wife"), 1);
    const int couple = Db->AddCouple(me, wife);
    // Relationship 3 shows every row, so the divorced date field is reachable as well as the
    // married one.
    Db->SetCoupleInteger(couple, Relationship, 3);
    Db->SetCoupleString(couple, MarriedDate, QStringLiteral("1 JAN 1990"));
    Open(me);
    ShowPage("SpousesPage");
    TPartnerRect* tile = Pages().PartnerList().first();
    EXPECT_EQ(tile->MarriedDate(), QStringLiteral("1 JAN 1990"));
    EXPECT_FALSE(tile->MarriedDateField()->Text().isEmpty());
    // LableWidth is only checked to be at least 10.
    EXPECT_GE(tile->LableWidth(), 10);

    TInlineField* place = tile->MarriedPlaceField();
    QTest::mouseClick(place->findChild<QAbstractButton*>(QStringLiteral("Button")), Qt::LeftButton);
    auto* edit = place->findChild<QLineEdit*>(QStringLiteral("Edit"));
    QTest::keyClicks(edit, QStringLiteral("Bergen"));
    // Return confirms the inline edit, and both the store and the field text take the value
    // Bergen.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Db->GetCoupleString(couple, MarriedPlace, QString()), QStringLiteral("Bergen"));
    EXPECT_EQ(place->Text(), QStringLiteral("Bergen"));

    // Mode 3 edits the married date and mode 4 the divorced date, both through the form's shared
    // date dialog, which is told the couple through SelectCoupleID.
    for (const int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        // Each round waits until the previous dialog has closed before opening the next one.
        WAIT_TRUE(!Child(QStringLiteral("DateLayout"))->isVisible());
        TDateField* field = mode == 3 ? tile->MarriedDateField() : tile->DivorcedDateField();
        QTest::mouseClick(field->findChild<QAbstractButton*>(QStringLiteral("Button")), Qt::LeftButton);
        ASSERT_EQ(Form->SelectDateMode(), mode);
        EXPECT_EQ(Form->SelectCoupleID(), couple);
        // Year 2003 or 2004 goes into the dialog's first year box. The stored date, the field text
        // and the tile's date must all carry it.
        Child<QSpinBox>(QStringLiteral("Year1"))->setValue(2000 + mode);
        QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
        const QString column = mode == 3 ? MarriedDate : DivorcedDate;
        EXPECT_TRUE(Db->GetCoupleString(couple, column, QString()).contains(QString::number(2000 + mode)));
        WAIT_TRUE(field->Text().contains(QString::number(2000 + mode)));
        EXPECT_EQ(mode == 3 ? tile->MarriedDate() : tile->DivorcedDate(), Db->GetCoupleString(couple, column, QString()));
    }
}

// A click on a relative shows that person in the same window, once the click
// has been handled.
TEST_F(RelativesPages, ClickingARelativeOpensItHere)
{
    const int dad = Add(QStringLiteral("Dad"));
    const int me = Add(QStringLiteral("Me"), 0, dad);
    const int wife = Add(QStringLiteral("Wife"), 1);
    Db->AddCouple(me, wife);
    const int kid = Add(QStringLiteral("Kid"), 0, me);
    // Tile yields the widget to click on its page. For spouses this is the tile's data part, not
    // the whole partner tile.
    struct Case { const char* Page; std::function<QWidget*()> Tile; int Want; };
    const Case cases[] = {
        {"ParentsPage", [&] { return static_cast<QWidget*>(Pages().ParentList().first()); }, dad},
        {"SpousesPage", [&] { return static_cast<QWidget*>(Pages().PartnerList().first()->DataRect()); }, wife},
        {"ChildrenPage", [&] { return static_cast<QWidget*>(Pages().ChildList().first()); }, kid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        Open(me);
        ShowPage(c.Page);
        QWidget* tile = c.Tile();
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        // Right after the click the form still shows me. The switch to the relative happens only
        // once queued events run.
        EXPECT_EQ(Form->PersonID(), me) << "not inside the click";
        WAIT_EQ(Form->PersonID(), c.Want);
        // Opening the relative returns the tab widget to its first page.
        EXPECT_EQ(Child<QTabWidget>(QStringLiteral("Pages"))->currentIndex(), 0);
    }
}

// The picker lists everybody the search finds but the person and its
// relatives of the kind being added, ten a page.
TEST_F(RelativesPages, ThePickerExcludesThePersonAndItsRelativesAndPagesByTen)
{
    const int dad = Add(QStringLiteral("Dad Lind"));
    const int me = Add(QStringLiteral("Me Lind"), 0, dad);
    QList<int> strangers;
    // This makes 25 strangers, Lind 0 to Lind 24, with alternating genders. dad and me also
    // contain Lind, but the parent picker leaves out the person and its parents.
    for (int i = 0; i < 25; ++i)
        strangers << Add(QStringLiteral("Lind %1").arg(i), i % 2);
    Open(me);
    ShowPage("ParentsPage");
    QTest::mouseClick(AddParentBtn(), Qt::LeftButton);
    ASSERT_TRUE(PickerLayout().IsOpen());
    EXPECT_EQ(Pages().SelectPersonMode(), 1);
    auto* search = Child<QLineEdit>(QStringLiteral("SelectLayout"), QStringLiteral("SearchEdit"));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Name"));
    QTest::keyClicks(search, QStringLiteral("lind"));
    WAIT_EQ(Picker().Candidates(), TIDList(strangers));
    auto* pages = Child<QComboBox>(QStringLiteral("SelectLayout"), QStringLiteral("PageComboBox"));
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i)
        texts << pages->itemText(i);
    // 25 candidates at ten a page give three pages, the last covering 21 to 25.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1 - 10"), QStringLiteral("11 - 20"), QStringLiteral("21 - 25")}));
    EXPECT_TRUE(Child(QStringLiteral("SelectLayout"), QStringLiteral("Pager"))->isVisible());
    EXPECT_EQ(Picker().SelectList().size(), 10);

    auto* next = Child(QStringLiteral("SelectLayout"), QStringLiteral("NextPageBtn"));
    auto* previous = Child(QStringLiteral("SelectLayout"), QStringLiteral("PreviousPageBtn"));
    EXPECT_FALSE(previous->isEnabled());
    // Two clicks on next move the start from 0 to 10 and then to 20. That last page holds five
    // tiles, and next is disabled there.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(Picker().StartIndex(), 20);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(Picker().SelectList().size(), 5);
    EXPECT_FALSE(next->isEnabled());
    // Choosing the second entry in the combo box sets the start to 10, so its first tile is
    // strangers[10].
    pages->setCurrentIndex(1);
    EXPECT_EQ(Picker().StartIndex(), 10);
    EXPECT_EQ(Picker().SelectList().first()->PersonID(), strangers[10]);

    // With 20 candidates a start beyond the end falls back to the last page.
    // (renamed through the edits, as any window renames: the picker hears of it)
    for (int i = 20; i < 25; ++i)
        Edits->SetPersonString(strangers[i], FirstName, QStringLiteral("Other"));
    // Renaming five strangers through Edits leaves 20 candidates. A start of 20 lies past the last
    // candidate, so the picker falls back to 10, the start of the last page, and the combo box
    // drops to two entries.
    Picker().SetStartIndex(20);
    EXPECT_EQ(Picker().StartIndex(), 10);
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->itemText(1), QStringLiteral("11 - 20"));

    // Ten or fewer: no pager. The partner picker leaves out only partners.
    QTest::keyClicks(search, QStringLiteral(" 2"));
    WAIT_TRUE(!Child(QStringLiteral("SelectLayout"), QStringLiteral("Pager"))->isVisible());
    EXPECT_EQ(Picker().Candidates(), TIDList{strangers[2]});
}

// Linking a picked person as parent, partner or child: one edit each; a
// second parent already partnered with the first gets no second couple.
TEST_F(RelativesPages, PickingLinksTheChosenRelative)
{
    const int me = Add(QStringLiteral("Me"));
    const int dad = Add(QStringLiteral("Dad"));
    const int mum = Add(QStringLiteral("Mum"), 1);
    // mum and dad already form a couple. Making mum the second parent must therefore add no
    // couple, as checked after the loop.
    Db->AddCouple(mum, dad);
    Db->SetPersonParents(me, dad, 0);
    const int wife = Add(QStringLiteral("Wife"), 1);
    const int kid = Add(QStringLiteral("Kid"));
    // Linked checks the store or the tiles for the new link of each kind.
    struct Case { const char* Name; const char* Page; const char* Button; int Pick; std::function<bool()> Linked; };
    const Case cases[] = {
        {"parent", "ParentsPage", "AddParentBtn", mum, [&] { return Parents(me) == QList<int>{dad, mum}; }},
        {"partner", "SpousesPage", "AddPartnerBtn", wife, [&] { return PartnerTiles() == QList<int>{wife}; }},
        {"child", "ChildrenPage", "AddChildBtn", kid, [&] { return Parents(kid) == QList<int>{me, 0}; }},
    };
    Open(me);
    const int couples = Db->GetCoupleCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowPage(c.Page);
        // Each pick must push exactly one entry onto the undo stack.
        const int stacked = Undo->count();
        QTest::mouseClick(Child(QString::fromLatin1(c.Button)), Qt::LeftButton);
        auto* search = Child<QLineEdit>(QStringLiteral("SelectLayout"), QStringLiteral("SearchEdit"));
        // The search text is the pick's first name, and the tile is then found by id among the
        // results.
        QTest::keyClicks(search, Db->GetPersonString(c.Pick, FirstName, QString()));
        WAIT_TRUE(Picker().SelectList().size() >= 1);
        TSelectRect* tile = nullptr;
        for (TSelectRect* t : Picker().SelectList())
            if (t->PersonID() == c.Pick)
                tile = t;
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        // The selection mode is back to 0 right after the click, while the link itself is awaited.
        EXPECT_EQ(Pages().SelectPersonMode(), 0);
        WAIT_TRUE(c.Linked());
        EXPECT_EQ(Undo->count(), stacked + 1);
        WaitPickerClosed();
        EXPECT_TRUE(Picker().SelectList().isEmpty());
        EXPECT_TRUE(search->text().isEmpty());
    }
    // Across the three picks, only the partner link adds a couple.
    EXPECT_EQ(Db->GetCoupleCount(), couples + 1) << "only the new partner's couple";
    WAIT_EQ(ParentTiles(), (QList<int>{dad, mum}));
    WAIT_EQ(ChildTiles(), QList<int>{kid});
}

// A child that has two parents is not linked, and the user is told why.
TEST_F(RelativesPages, AChildWithTwoParentsIsRefusedWithAWord)
{
    const int me = Add(QStringLiteral("Me"));
    const int a = Add(QStringLiteral("A"));
    const int b = Add(QStringLiteral("B"), 1);
    const int kid = Add(QStringLiteral("Kid"), 0, a, b);
    Open(me);
    ShowPage("ChildrenPage");
    const int stacked = Undo->count();
    // The answer object is set to reply OK to the next dialog and reports afterwards whether it
    // answered and what text it was shown.
    TDialogAnswer answer(QStringLiteral("OK"));
    // kid already has a and b as parents, so linking kid in mode 3 is refused. Both slots stay as
    // they were, and the undo stack does not grow.
    Pages().LinkSelectedPerson(kid, 3);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Text(), QStringLiteral("This person already has two parents and cannot be added as a child."));
    EXPECT_EQ(Parents(kid), (QList<int>{a, b}));
    EXPECT_EQ(Undo->count(), stacked);
    Settle();
    EXPECT_TRUE(ChildTiles().isEmpty());
}

// "Create new person" makes the person in its role's gender and links it in
// one edit; a man's new spouse is a woman.
TEST_F(RelativesPages, CreateNewPersonTakesTheGenderOfItsRole)
{
    const int man = Add(QStringLiteral("Man"));
    const int woman = Add(QStringLiteral("Woman"), 1);
    struct Case { const char* Name; int Person; const char* Page; const char* Button; int Gender; };
    // Gender 0 is a man and 1 a woman. The fourth case builds on the third: the parent created
    // there is the man's father, so the next new parent becomes a mother.
    const Case cases[] = {
        {"a man's spouse", man, "SpousesPage", "AddPartnerBtn", 1},
        {"a woman's spouse", woman, "SpousesPage", "AddPartnerBtn", 0},
        {"a first parent", man, "ParentsPage", "AddParentBtn", 0},
        {"beside a father", man, "ParentsPage", "AddParentBtn", 1},
        {"a child", woman, "ChildrenPage", "AddChildBtn", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Person);
        ShowPage(c.Page);
        const int persons = Db->GetPersonCount();
        const int stacked = Undo->count();
        QTest::mouseClick(Child(QString::fromLatin1(c.Button)), Qt::LeftButton);
        QTest::mouseClick(Child(QStringLiteral("SelectLayout"), QStringLiteral("CreatePersonBtn")), Qt::LeftButton);
        EXPECT_FALSE(PickerLayout().isVisible()) << "hidden at once";
        ASSERT_EQ(Db->GetPersonCount(), persons + 1);
        EXPECT_EQ(Undo->count(), stacked + 1);
        // An empty search returns the persons without names, and the newly created person is taken
        // as the last of them.
        const int added = Db->GetPersonCount() > 0 ? [&] {
            TIDList all;
            Db->SearchPerson(QString(), all);
            return all.last();
        }() : 0;
        EXPECT_EQ(Db->GetPersonInteger(added, Gender, -1), c.Gender);
        Settle();
        // Which page the new relative lands on depends on the case, so any of the three tile lists
        // may hold it.
        const bool linked = ParentTiles().contains(added) || PartnerTiles().contains(added) || ChildTiles().contains(added);
        EXPECT_TRUE(linked);
    }
}

// Cancel, a click on the dimmed background and Escape close the picker and
// link nothing; the list is walked with the arrow keys and Enter picks.
TEST_F(RelativesPages, PickerKeyboardAndWaysOut)
{
    const int me = Add(QStringLiteral("Me"));
    const int a = Add(QStringLiteral("Anna"), 1);
    const int b = Add(QStringLiteral("Berta"), 1);
    Open(me);
    ShowPage("SpousesPage");
    // The three ways out are the Cancel button, a click at 2,2 on the overlay itself, and Escape
    // in the search field.
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(Child(QStringLiteral("SelectLayout"), QStringLiteral("CancelBtn")), Qt::LeftButton); },
        [&] { QTest::mouseClick(&PickerLayout(), Qt::LeftButton, {}, QPoint(2, 2)); },
        [&] { QTest::keyClick(Child(QStringLiteral("SelectLayout"), QStringLiteral("SearchEdit")), Qt::Key_Escape); },
    };
    for (const auto& out : ways) {
        QTest::mouseClick(Child(QStringLiteral("AddPartnerBtn")), Qt::LeftButton);
        ASSERT_TRUE(PickerLayout().IsOpen());
        out();
        EXPECT_EQ(Pages().SelectPersonMode(), 0);
        WaitPickerClosed();
        EXPECT_TRUE(Picker().SelectList().isEmpty());
    }
    // None of the ways out linked anyone.
    EXPECT_TRUE(PartnerTiles().isEmpty());

    QTest::mouseClick(Child(QStringLiteral("AddPartnerBtn")), Qt::LeftButton);
    auto* search = Child<QLineEdit>(QStringLiteral("SelectLayout"), QStringLiteral("SearchEdit"));
    // With no text typed, only persons without names are candidates, and every person here has a
    // name.
    EXPECT_TRUE(Picker().Candidates().isEmpty()) << "an empty text finds only persons without names";
    QTest::keyClicks(search, QStringLiteral("a"));
    WAIT_EQ(IDs(Picker().SelectList()), (QList<int>{a, b}));
    // Down in the search field moves focus to the first result tile and Down again to the next.
    // Return on a focused tile picks it like a click.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Picker().SelectList()[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Picker().SelectList()[1]);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("Berta"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    WAIT_EQ(PartnerTiles(), QList<int>{b});
}

// Every caption of the pages and of an open partner tile follows the language.
TEST_F(RelativesPages, LanguageSwitchReTextsPagesAndTiles)
{
    const int me = Add(QStringLiteral("Me"));
    const int wife = Add(QStringLiteral("Wife"), 1);
    const int couple = Db->AddCouple(me, wife);
    Db->SetCoupleInteger(couple, Relationship, 2);
    Open(me);
    // Switches to German and retexts the form. The checks compare against Lang, so they hold for
    // whatever the German texts are, and a later check makes sure they differ from English.
    SelectLanguage(LangGerman);
    Form->SetLanguage();
    // This couple's relationship is 2, so its label must show the current language's word for
    // Married.
    TPartnerRect* tile = Pages().PartnerList().first();
    EXPECT_EQ(Child<QPushButton>(QStringLiteral("AddPartnerBtn"))->text(), Lang(TxtAddSpouse));
    EXPECT_EQ(tile->Row(0)->findChild<QLabel*>(QStringLiteral("Caption"))->text(), Lang(TxtRelationship) + QLatin1Char(':'));
    EXPECT_EQ(tile->RelationshipField()->findChild<QLabel*>(QStringLiteral("RelationshipLabel2"))->text(),
              Lang(TxtMarried));
    EXPECT_EQ(Child<QPushButton>(QStringLiteral("SelectLayout"), QStringLiteral("CreatePersonBtn"))->text(),
              Lang(TxtCreateNewPerson));
    EXPECT_NE(Lang(TxtMarried), QStringLiteral("Married"));
    // English is selected again, so later tests in the same process see the English texts.
    SelectLanguage(LangEnglish);
}
