#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "PersonFixtures.h"
#include "TestSupport.h"
#include "app/MainFrm.h"
#include "app/Wiring.h"
#include "person/ListRect.h"
#include "person/PersonFrm.h"
#include "person/PersonsFrm.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeUndoStack.h"
#include "treeview/TreeViewHost.h"
#include "widgets/MenuEntry.h"

/// The main window, the persons list and the person editor, created and
/// wired as the program does.
class PersonsListTree : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Main->Host().SetLoadEndPauseMs(0);
        List = std::make_unique<TPersonsForm>(Main->DataBase(), &Main->Notifier(), Main->Settings());
        WirePersonsForm(*Main, *List);
        Editor = std::make_unique<TPersonForm>(Main->Edits(), Main->Settings());
        WirePersonForm(*Main, *Editor);
    }
    void TearDown() override
    {
        Editor.reset();
        List.reset();
        MainWindowFixture::TearDown();
    }

    void Open(const QString& file)
    {
        Main->OpenTree(file);
        WaitLoaded();
    }
    /// "Search for person" from the tree view's menu, then `text` typed.
    void Search(const QString& text)
    {
        Child<TMenuEntry>(*Main, "MSearch")->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(List.get()));
        auto* edit = Child<QLineEdit>(*List, "SearchEdit");
        edit->clear();
        QTest::keyClicks(edit, text);
        QTRY_VERIFY_WITH_TIMEOUT(!Child<QTimer>(*List, "SearchTimer")->isActive(), 5000);
    }
    TListRect* Row(int id) const
    {
        for (TListRect* row : List->Rows())
            if (row->PersonID() == id)
                return row;
        return nullptr;
    }

    std::unique_ptr<TPersonsForm> List;
    std::unique_ptr<TPersonForm> Editor;
};

TEST_F(PersonsListTree, ARowRebuildsTheTreeAroundItsPersonAndItsButtonOpensTheEditor)
{
    int anna = 0, otto = 0;
    MakeTree(QStringLiteral("10000001.db"), [&](TTreeDataBase& db) {
        anna = Person(db, "Anna", 1);
        otto = Person(db, "Otto", 0); // unrelated: not drawn around Anna
        db.SetSettingInteger(QStringLiteral("CurrentID"), anna);
    });
    Open(QStringLiteral("10000001.db"));
    ASSERT_EQ(Main->Host().Root()->PersonID, anna);
    EXPECT_EQ(Child<QAbstractButton>(*Main, "SearchBtn")->accessibleName(), QStringLiteral("Search for person"));

    Search(QStringLiteral("otto"));
    ASSERT_NE(Row(otto), nullptr);
    ASSERT_EQ(List->Rows().size(), 1);
    // Meanwhile the user went back to the manager; the tree stays open.
    Child<QAbstractButton>(*Main, "BackToManagerBtn")->click();
    QTest::mouseClick(Row(otto), Qt::LeftButton, {}, QPoint(20, 10));
    WaitLoaded();
    ASSERT_NE(Main->Host().Root(), nullptr);
    EXPECT_EQ(Main->Host().Root()->PersonID, otto);
    EXPECT_TRUE(Child<QWidget>(*Main, "TreeLayout")->isVisible()) << "the tree is in front again";
    EXPECT_TRUE(List->isVisible()) << "the list stays open";

    QTest::mouseClick(Row(otto)->ShowDataButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    EXPECT_EQ(Editor->PersonID(), otto);
}

TEST_F(PersonsListTree, RemovalsTheTreesClosingAndAnotherTreeReachTheList)
{
    int anna = 0, annika = 0;
    MakeTree(QStringLiteral("10000001.db"), [&](TTreeDataBase& db) {
        anna = Person(db, "Anna", 1);
        annika = Person(db, "Annika", 1, anna);
        Person(db, "Annabel", 1, anna);
        db.SetSettingInteger(QStringLiteral("CurrentID"), anna);
    });
    MakeTree(QStringLiteral("10000002.db"), [&](TTreeDataBase& db) { Person(db, "Anton", 0); });
    Open(QStringLiteral("10000001.db"));
    Search(QStringLiteral("ann"));
    ASSERT_EQ(List->Rows().size(), 3);

    // Removed through the tree's person action: just that row goes.
    Main->RemovePerson(annika);
    WaitLoaded();
    EXPECT_EQ(List->Rows().size(), 2);
    EXPECT_EQ(Row(annika), nullptr);
    // Undone: the person is back, the list is not refilled.
    Main->UndoStack().undo();
    WaitLoaded();
    EXPECT_EQ(List->Rows().size(), 2);

    // Closing the tree closes the list; the same tree again keeps its rows.
    Main->CloseTree();
    EXPECT_FALSE(List->isVisible());
    Open(QStringLiteral("10000001.db"));
    EXPECT_EQ(List->Rows().size(), 2);

    // Another tree: its identifiers mean other persons, the list empties.
    Open(QStringLiteral("10000002.db"));
    EXPECT_FALSE(List->isVisible());
    EXPECT_TRUE(List->Rows().isEmpty());
    Search(QStringLiteral("an"));
    ASSERT_EQ(List->Rows().size(), 1);
    EXPECT_EQ(List->Rows().first()->Name(), QStringLiteral("Anton"));
}
