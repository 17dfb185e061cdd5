/*
 * GUI tests of TPersonsForm, the window that searches persons by name and lists them in pages of
 * ten. The fixture builds a fresh form on the store, notifier and settings from TreeFileFixture
 * and opens it on a named tree. Helpers find child widgets by object name, type into the search
 * field and wait for its timer to stop, then read back the shown person IDs and page texts. Tests
 * cover paging, one search per burst of keys, stale pages after deletions, row removal, row clicks
 * and their signals, keyboard focus, accessible names, switching trees, the busy cover, stored
 * placement and language changes.
 */
#include "person/PersonsFrm.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include "PersonFixtures.h"
#include "TestSupport.h"
#include "person/ListRect.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "gedcom/GedComUtils.h"
#include "widgets/RoundTile.h"

/// The persons list over a tree file in a scratch data folder, English,
/// with the store's edits announced as the main window announces them.
class PersonsFormTest : public TreeFileFixture
{
protected:
    // The base fixture runs first, because the form needs its store, notifier and settings.
    void SetUp() override
    {
        TreeFileFixture::SetUp();
        MakeForm();
    }
    void TearDown() override
    {
        // The form holds references to the fixture's store and settings, so it is destroyed before
        // the fixture tears them down.
        Form.reset();
        TreeFileFixture::TearDown();
    }
    void MakeForm()
    {
        Form = std::make_unique<TPersonsForm>(*Db, Notifier.get(), *Settings);
        // The tree name passed here is the one AnotherTreeEmptiesTheListTheSameTreeKeepsIt later
        // reopens as the same tree.
        Form->TreeOpened(QStringLiteral("10000001.db"));
    }
    void Show()
    {
        Form->show();
        // Visibility and focus checks only mean something once the window is actually exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    /// Persons "<first> <i>" for i = 1..count, with the surname "Harrow".
    QList<int> AddPersons(const QString& first, int count)
    {
        QList<int> ids;
        // The adds run in one batch that is committed at the end. i % 2 alternates the value
        // passed to AddPerson, and the returned IDs follow the numbering, so ids[0] is "<first>
        // 1".
        TTreeDataBase::TBatch batch(*Db);
        for (int i = 1; i <= count; ++i) {
            const int id = Db->AddPerson(i % 2);
            Db->SetPersonString(id, TreeColumns::FirstName, QStringLiteral("%1 %2").arg(first).arg(i));
            Db->SetPersonString(id, TreeColumns::Surname, QStringLiteral("Harrow"));
            ids << id;
        }
        batch.Commit();
        return ids;
    }

    QLineEdit* Search() const { return Child<QLineEdit>(*Form, "SearchEdit"); }
    QComboBox* Pages() const { return Child<QComboBox>(*Form, "ComboBox1"); }
    QWidget* Pager() const { return Child<QWidget>(*Form, "PagerLayout"); }
    TRoundIconButton* Previous() const { return Child<TRoundIconButton>(*Form, "Rectangle1"); }
    TRoundIconButton* Next() const { return Child<TRoundIconButton>(*Form, "Rectangle6"); }
    QTimer* SearchTimer() const { return Child<QTimer>(*Form, "SearchTimer"); }

    /// Types `text` into the empty search field and waits for the list it gives.
    void Type(const QString& text)
    {
        // The field is cleared first so the typed text replaces any earlier search rather than
        // extending it.
        Search()->clear();
        QTest::keyClicks(Search(), text);
        // The search is taken as run once its timer is no longer active. The wait is capped at
        // five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!SearchTimer()->isActive(), 5000);
    }
    QList<int> ShownIDs() const
    {
        QList<int> ids;
        // Rows() lists the rows from top to bottom, so the IDs come out in display order.
        for (const TListRect* row : Form->Rows())
            ids << row->PersonID();
        return ids;
    }
    QStringList PageTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Pages()->count(); ++i)
            texts << Pages()->itemText(i);
        return texts;
    }

    std::unique_ptr<TPersonsForm> Form;
};

TEST_F(PersonsFormTest, PagesOfTenFollowTheNumberOfMatches)
{
    struct Case {
        const char* name;
        int matches;
        QStringList pages;
        bool pager;
    };
    const QString a = QStringLiteral("1 - 10");
    // Each name matches only its own persons. Ten matches fit one page, so the pager stays hidden
    // and the next button stays disabled in that case.
    const Case cases[] = {
        {"Ada", 25, {a, QStringLiteral("11 - 20"), QStringLiteral("21 - 25")}, true},
        {"Bea", 20, {a, QStringLiteral("11 - 20")}, true},
        {"Cleo", 10, {a}, false},
        {"Dora", 3, {QStringLiteral("1 - 3")}, false},
    };
    QMap<QString, QList<int>> ids;
    for (const Case& c : cases)
        ids[QString::fromLatin1(c.name)] = AddPersons(QString::fromLatin1(c.name), c.matches);
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int>& all = ids[QString::fromLatin1(c.name)];
        // The name is typed in lower case while it is stored capitalised, so matching must ignore
        // case.
        Type(QString::fromLatin1(c.name).toLower());
        EXPECT_EQ(PageTexts(), c.pages);
        EXPECT_EQ(Pages()->currentIndex(), 0);
        EXPECT_EQ(Pager()->isVisible(), c.pager);
        EXPECT_FALSE(Previous()->isEnabled());
        EXPECT_EQ(Next()->isEnabled(), c.pager);
        // Matches appear in the order they were added, so each page is a slice of the added IDs.
        EXPECT_EQ(ShownIDs(), all.mid(0, 10));
        if (!c.pager)
            continue;
        // Forward to the last page with the next button, back with previous.
        int start = 0;
        while (Next()->isEnabled()) {
            QTest::mouseClick(Next(), Qt::LeftButton);
            start += 10;
            EXPECT_EQ(Form->StartIndex(), start);
            EXPECT_EQ(ShownIDs(), all.mid(start, 10));
            EXPECT_EQ(Pages()->currentIndex(), start / 10);
            EXPECT_TRUE(Previous()->isEnabled());
        }
        // The last page starts at (matches - 1) / 10 * 10: 25 matches give 20, 20 matches give 10.
        EXPECT_EQ(start, (c.matches - 1) / 10 * 10);
        QTest::mouseClick(Previous(), Qt::LeftButton);
        EXPECT_EQ(ShownIDs(), all.mid(start - 10, 10));
        EXPECT_TRUE(Next()->isEnabled());
        // The page list jumps straight to a page.
        Pages()->setCurrentIndex(0);
        EXPECT_EQ(ShownIDs(), all.mid(0, 10));
        EXPECT_FALSE(Previous()->isEnabled());
    }
}

TEST_F(PersonsFormTest, TypingGoesBackToTheFirstPageAndRunsOneSearchForABurst)
{
    const QList<int> ada = AddPersons(QStringLiteral("Ada"), 25);
    Show();
    Type(QStringLiteral("ada"));
    // The third entry is the page that starts at 20.
    Pages()->setCurrentIndex(2);
    ASSERT_EQ(Form->StartIndex(), 20);
    // Backspace turns "ada" into "ad", which still matches all 25 persons, yet the list must go
    // back to the first page.
    QTest::keyClick(Search(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(Pages()->currentIndex(), 0, 5000);
    EXPECT_EQ(Form->StartIndex(), 0);
    EXPECT_EQ(ShownIDs(), ada.mid(0, 10));

    // Keys that arrive before the search has run leave one search behind:
    // the rows are those of the whole text, built once.
    Form->SearchDelayMs = 60000;
    QTest::keyClicks(Search(), QStringLiteral("a 2"));
    EXPECT_EQ(ShownIDs(), ada.mid(0, 10)) << "nothing searched while keys keep coming";
    QTimer* timer = SearchTimer();
    ASSERT_TRUE(timer->isActive());
    QSignalSpy fills(timer, &QTimer::timeout);
    timer->setInterval(0);
    timer->start();
    QTRY_COMPARE_WITH_TIMEOUT(fills.count(), 1, 5000);
    // "Ada 2", "Ada 20" .. "Ada 25"
    EXPECT_EQ(ShownIDs(), (QList<int>{ada[1], ada[19], ada[20], ada[21], ada[22], ada[23], ada[24]}));
    // Seven matches fit on one page, so the pager hides.
    EXPECT_FALSE(Pager()->isVisible());
}

TEST_F(PersonsFormTest, ALaterPageBeyondShrunkenMatchesShowsTheLastPage)
{
    struct Case {
        const char* name;
        bool byPageList; ///< else the previous button
        int remaining;
        QList<int> wantRows; ///< indexes into the persons of the name
        QStringList wantPages;
    };
    // With 25 persons of a name, the persons from index "remaining" onward are deleted while the
    // third page is shown. Both ways of leaving that page (the page list, or the previous button)
    // must land on the last page that still has persons.
    const Case cases[] = {
        // the stale page list still offers "11 - 20"
        {"Ada", true, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {QStringLiteral("1 - 9")}},
        {"Eve", false, 4, {0, 1, 2, 3}, {QStringLiteral("1 - 4")}},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> ids = AddPersons(QString::fromLatin1(c.name), 25);
        Type(QString::fromLatin1(c.name));
        Pages()->setCurrentIndex(2);
        // The third page shows persons 21 to 25.
        ASSERT_EQ(ShownIDs(), ids.mid(20, 5));
        // Persons removed behind the window's back: the list does not know.
        {
            TTreeDataBase::TBatch batch(*Db);
            for (int i = c.remaining; i < ids.size(); ++i)
                Db->DeletePerson(ids[i]);
            batch.Commit();
        }
        if (c.byPageList) {
            Pages()->setCurrentIndex(1);
        } else {
            QTest::mouseClick(Previous(), Qt::LeftButton);
        }
        QList<int> want;
        for (int i : c.wantRows)
            want << ids[i];
        EXPECT_EQ(ShownIDs(), want);
        EXPECT_EQ(PageTexts(), c.wantPages);
        // After the jump, the page list is rebuilt for the smaller count and its last entry is
        // selected.
        EXPECT_EQ(Pages()->currentIndex(), c.wantPages.size() - 1);
        EXPECT_FALSE(Next()->isEnabled());
    }
}

TEST_F(PersonsFormTest, DeletePersonRemovesJustThatRow)
{
    const QList<int> ada = AddPersons(QStringLiteral("Ada"), 25);
    Show();
    Type(QStringLiteral("ada"));
    // Removing a shown person drops only its row. The search is not run again, so the three page
    // entries stay.
    Form->DeletePerson(ada[3]);
    QList<int> want = ada.mid(0, 10);
    want.removeAt(3);
    EXPECT_EQ(ShownIDs(), want);
    EXPECT_EQ(PageTexts().size(), 3) << "no refill: the pages stay as they were";
    EXPECT_TRUE(Pager()->isVisible());

    // ada[15] sits on the second page, so removing it leaves the shown rows unchanged.
    Form->DeletePerson(ada[15]); // not shown
    EXPECT_EQ(ShownIDs(), want);

    // An edit that removes a shown person (an undo of adding it, say)
    // removes its row the same way.
    Edits->RemovePerson(ada[0]);
    want.removeAt(0);
    EXPECT_EQ(ShownIDs(), want);
    // The freed rows leave the window.
    QTRY_COMPARE_WITH_TIMEOUT(Form->findChildren<TListRect*>().size(), want.size(), 5000);
}

TEST_F(PersonsFormTest, RowsShowThePersonAndAskForTheTreeOrTheEditor)
{
    const int ada = Db->AddPerson(1);
    Db->SetPersonString(ada, TreeColumns::FirstName, QStringLiteral("Ada"));
    Db->SetPersonString(ada, TreeColumns::Surname, QStringLiteral("Harrow"));
    Db->SetPersonString(ada, TreeColumns::BirthDate, QStringLiteral("12 MAR 1901"));
    const int bob = AddPersons(QStringLiteral("Bob"), 1).first();
    Show();
    // Both persons have the surname Harrow, so a search for the surname lists Ada first and then
    // Bob.
    Type(QStringLiteral("harrow"));
    ASSERT_EQ(ShownIDs(), (QList<int>{ada, bob}));
    TListRect* row = Form->Rows().first();
    EXPECT_EQ(row->height(), 88);
    EXPECT_EQ(row->PictureSize().width(), 60);
    EXPECT_EQ(row->Name(), QStringLiteral("Ada Harrow"));
    EXPECT_TRUE(row->Dates().contains(QStringLiteral("1901")));
    EXPECT_TRUE(row->findChild<QLabel*>(QStringLiteral("NameLabel"))->font().bold());
    EXPECT_EQ(row->accessibleName(), QStringLiteral("Ada Harrow"));
    EXPECT_EQ(row->ShowDataButton()->toolTip(), QStringLiteral("Show personal data"));
    // A row's y plus its height is one past its last pixel, so 10 here means a gap of ten pixels
    // between rows.
    EXPECT_EQ(Form->Rows().at(1)->y() - (row->y() + row->height()), 10) << "rows 10 apart";

    QSignalSpy tree(Form.get(), &TPersonsForm::ShowTreeRequested);
    QSignalSpy editor(Form.get(), &TPersonsForm::PersonEditorRequested);
    // A click away from the data button, near the top of the row, asks for the tree of that row's
    // person.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 10));
    ASSERT_EQ(tree.count(), 1);
    EXPECT_EQ(tree.first().first().toInt(), ada);
    EXPECT_EQ(editor.count(), 0);
    QTest::mouseClick(Form->Rows().at(1)->ShowDataButton(), Qt::LeftButton);
    ASSERT_EQ(editor.count(), 1);
    EXPECT_EQ(editor.first().first().toInt(), bob);
    EXPECT_EQ(tree.count(), 1) << "the button does not click the row";
    EXPECT_TRUE(Form->isVisible()) << "the list stays open";

    // Stored data changed elsewhere shows in the row; the list is not refilled.
    Edits->SetPersonString(ada, TreeColumns::FirstName, QStringLiteral("Adaline"));
    EXPECT_EQ(Form->Rows().first()->Name(), QStringLiteral("Adaline Harrow"));

    // A person removed without word is not loaded: its row goes instead.
    Db->DeletePerson(bob);
    QTest::mouseClick(Form->Rows().at(1), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(tree.count(), 1);
    EXPECT_EQ(ShownIDs(), (QList<int>{ada}));
}

TEST_F(PersonsFormTest, KeyboardWalksTheRowsAndPages)
{
    // Twelve matches give a full first page and two persons on the second.
    const QList<int> ada = AddPersons(QStringLiteral("Ada"), 12);
    Show();
    Form->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(Search()->hasFocus(), 5000);
    Type(QStringLiteral("ada"));
    QSignalSpy tree(Form.get(), &TPersonsForm::ShowTreeRequested);

    // Down in the search field moves the focus to the first row, and Up and Down then move between
    // rows.
    QTest::keyClick(Search(), Qt::Key_Down);
    EXPECT_TRUE(Form->Rows().at(0)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(Form->Rows().at(2)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    ASSERT_TRUE(Form->Rows().at(1)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(tree.count(), 1);
    EXPECT_EQ(tree.last().first().toInt(), ada[1]);

    // Down past the last row turns the page; Page Up turns it back.
    for (int i = 1; i < 10; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Form->StartIndex(), 10);
    ASSERT_TRUE(Form->Rows().at(0)->hasFocus());
    // Enter opens the focused row just as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(tree.last().first().toInt(), ada[10]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(Form->StartIndex(), 0);
    EXPECT_TRUE(Form->Rows().at(0)->hasFocus());
    // Up from the first row of the first page returns to the search field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(Search()->hasFocus());

    // Escape hides the window. Showing it again keeps the search text and the ten rows.
    QTest::keyClick(Search(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    // Shown again: the search field has the keyboard, the rows stay.
    Show();
    Form->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(Search()->hasFocus(), 5000);
    EXPECT_EQ(Search()->text(), QStringLiteral("ada"));
    EXPECT_EQ(Form->Rows().size(), 10);
}

TEST_F(PersonsFormTest, ScreenReadersFindEveryControlByName)
{
    AddPersons(QStringLiteral("Ada"), 12);
    Show();
    Type(QStringLiteral("ada"));
    EXPECT_EQ(Search()->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(Search()->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(Pages()->accessibleName(), QStringLiteral("Page"));
    EXPECT_EQ(Previous()->toolTip(), QStringLiteral("Previous page"));
    EXPECT_EQ(Next()->accessibleName(), QStringLiteral("Next page"));

    QSignalSpy tree(Form.get(), &TPersonsForm::ShowTreeRequested);
    QSignalSpy editor(Form.get(), &TPersonsForm::PersonEditorRequested);
    TListRect* row = Form->Rows().first();
    QAccessibleInterface* rowFace = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(rowFace, nullptr);
    // Each row reports the Button role, and its press action asks for the tree just as a click
    // does.
    EXPECT_EQ(rowFace->role(), QAccessible::Button);
    EXPECT_EQ(rowFace->text(QAccessible::Name), QStringLiteral("Ada 1 Harrow"));
    ASSERT_NE(rowFace->actionInterface(), nullptr);
    rowFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tree.count(), 1);

    QAccessibleInterface* buttonFace = QAccessible::queryAccessibleInterface(row->ShowDataButton());
    ASSERT_NE(buttonFace, nullptr);
    EXPECT_EQ(buttonFace->text(QAccessible::Name), QStringLiteral("Show personal data"));
    buttonFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(editor.count(), 1);

    // A disabled pager button cannot be pressed.
    QAccessibleInterface* previousFace = QAccessible::queryAccessibleInterface(Previous());
    // The previous button is disabled on the first page, so pressing it leaves the start at 0,
    // while pressing next moves the start to 10.
    previousFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Form->StartIndex(), 0);
    QAccessible::queryAccessibleInterface(Next())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Form->StartIndex(), 10);
}

TEST_F(PersonsFormTest, AnotherTreeEmptiesTheListTheSameTreeKeepsIt)
{
    AddPersons(QStringLiteral("Ada"), 25);
    Show();
    Type(QStringLiteral("ada"));
    Pages()->setCurrentIndex(1);

    // Reopening the tree that is already open keeps the rows and the second page.
    Form->TreeOpened(QStringLiteral("10000001.db"));
    EXPECT_EQ(Form->Rows().size(), 10);
    EXPECT_EQ(Form->StartIndex(), 10);

    // A different tree clears the search text, the rows, the page list and the pager, and resets
    // the start to 0.
    Form->TreeOpened(QStringLiteral("10000002.db"));
    EXPECT_TRUE(Form->Rows().isEmpty());
    EXPECT_TRUE(Search()->text().isEmpty());
    EXPECT_EQ(Pages()->count(), 0);
    EXPECT_FALSE(Pager()->isVisible());
    EXPECT_EQ(Form->StartIndex(), 0);
    // Lets any pending event run, to show that clearing the field does not start a search that
    // fills the list.
    QTest::qWait(0);
    EXPECT_TRUE(Form->Rows().isEmpty()) << "emptying the field searches nothing";
}

TEST_F(PersonsFormTest, WhileTheTreeLoadsTheWindowWaitsWithItsSearch)
{
    const QList<int> ada = AddPersons(QStringLiteral("Ada"), 3);
    AddPersons(QStringLiteral("Bob"), 2);
    Show();
    Type(QStringLiteral("ada"));
    // While busy, the form shows its progress cover and leaves the store alone.
    Form->SetTreeBusy(true);
    EXPECT_TRUE(Child<QWidget>(*Form, "ProgressLayout")->isVisible());
    // Keys that reach the field meanwhile (typed before the cover came up)
    // must not read the store the loader is reading.
    Search()->setText(QStringLiteral("bob"));
    QTest::qWait(0);
    Edits->SetPersonString(ada[0], TreeColumns::FirstName, QStringLiteral("Adam"));
    EXPECT_EQ(ShownIDs(), ada);
    EXPECT_EQ(Form->Rows().first()->Name(), QStringLiteral("Ada 1 Harrow"));
    // Clearing the busy state runs the search that was held back, so the two persons matching
    // "bob" appear.
    Form->SetTreeBusy(false);
    EXPECT_FALSE(Child<QWidget>(*Form, "ProgressLayout")->isVisible());
    EXPECT_EQ(ShownIDs().size(), 2) << "the waiting search ran";
}

TEST_F(PersonsFormTest, PlacementIsRestoredAndStoredUnderPersonsForm)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // With no stored placement the window is 404 by 406 and centred: its position is half the
    // screen less half its size (202, 203), rounded.
    EXPECT_EQ(Form->size(), QSize(404, 406));
    EXPECT_EQ(Form->pos(), QPoint(qRound(screen.width() / 2.0 - 202), qRound(screen.height() / 2.0 - 203)));
    EXPECT_TRUE(Form->isWindow());
    // Having no parent, the form is a top-level window of its own.
    EXPECT_EQ(Form->parentWidget(), nullptr) << "its own task-bar entry";

    // The placement is read from settings keys prefixed "PersonsForm" when the form is built,
    // which is why a new form is made here.
    Settings->SetInteger(QStringLiteral("PersonsFormLeft"), 31);
    Settings->SetInteger(QStringLiteral("PersonsFormTop"), 42);
    Settings->SetInteger(QStringLiteral("PersonsFormWidth"), 500);
    Settings->SetInteger(QStringLiteral("PersonsFormHeight"), 460);
    MakeForm();
    EXPECT_EQ(Form->pos(), QPoint(31, 42));
    EXPECT_EQ(Form->size(), QSize(500, 460));

    Show();
    Form->resize(420, 430);
    // Closing the window writes its current size back and stores the window state as false. A new
    // form then opens at that size.
    Form->close();
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("PersonsFormWidth"), 0), 420);
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("PersonsFormHeight"), 0), 430);
    EXPECT_FALSE(Settings->GetBoolean(QStringLiteral("PersonsFormWindowState"), true));
    MakeForm();
    EXPECT_EQ(Form->size(), QSize(420, 430));
}

TEST_F(PersonsFormTest, TextsFollowTheLanguage)
{
    // LongMonthNames is set so that dates spell out the month, which lets the month names be
    // compared in each language.
    LongMonthNames = true;
    AddPersons(QStringLiteral("Ada"), 12);
    // The birth date goes to the first stored person, which the rows show first.
    Db->SetPersonString(Db->GetFirstPersonID(), TreeColumns::BirthDate, QStringLiteral("12 MAR 1901"));
    Show();
    Type(QStringLiteral("ada"));
    struct Case {
        int language;
        const char* title;
        const char* close;
        const char* month;
    };
    const Case cases[] = {
        {LangGerman, "Person suchen", "Schließen", "März"},
        {LangEnglish, "Search for person", "Close", "March"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SelectLanguage(c.language);
        // After the global language changes, SetLanguage must relabel the window and the rows
        // already shown, including their dates, without a new search.
        Form->SetLanguage();
        EXPECT_EQ(Form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(Child<QPushButton>(*Form, "CloseBtn")->text(), QString::fromUtf8(c.close));
        EXPECT_EQ(Search()->placeholderText(), Lang(TxtName));
        EXPECT_EQ(Next()->toolTip(), Lang(TxtNextPage));
        EXPECT_EQ(Form->Rows().first()->ShowDataButton()->toolTip(), Lang(TxtShowPersonalData));
        EXPECT_TRUE(Form->Rows().first()->Dates().contains(QString::fromUtf8(c.month)))
            << Form->Rows().first()->Dates().toStdString();
    }
}
