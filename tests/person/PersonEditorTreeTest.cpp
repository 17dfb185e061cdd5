#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

#include "DialogAnswer.h"
#include "PersonFixtures.h"
#include "TestSupport.h"
#include "app/MainFrm.h"
#include "person/InlineField.h"
#include "person/PersonFrm.h"
#include "app/Wiring.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeAccessible.h"
#include "treeview/TreeUndoStack.h"
#include "treeview/TreeViewHost.h"

#include <QAccessible>
#include <QDir>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

/// The main window with a tree open and the person editor wired to it as
/// the program wires them.
class PersonEditorTree : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Editor = std::make_unique<TPersonForm>(Main->Edits(), Main->Settings());
        Editor->PortraitDelayMs = 0;
        WirePersonForm(*Main, *Editor);
    }
    void TearDown() override
    {
        Editor.reset();
        MainWindowFixture::TearDown();
    }

    void OpenTree(const std::function<void(TTreeDataBase&)>& fill)
    {
        MakeTree(QStringLiteral("10000001.db"), fill);
        Main->OpenTree(QStringLiteral("10000001.db"));
        WaitLoaded();
    }
    /// The editor shown for `id` as "Show personal data" opens it.
    void Edit(int id)
    {
        emit Main->PersonEditorRequested(id);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        ASSERT_EQ(Editor->PersonID(), id);
    }
    QList<TPersonBox*> Boxes(int id)
    {
        QList<TTreeControl*> nodes;
        Main->FindPerson(id, nodes);
        QList<TPersonBox*> boxes;
        for (TTreeControl* n : nodes)
            boxes << n->Persons[n->IndexOfPerson(id)].PersonRect;
        return boxes;
    }
    template <class T = QWidget>
    T* EditorChild(const QString& parent, const QString& name = QString())
    {
        QWidget* p = Editor->findChild<QWidget*>(parent);
        EXPECT_NE(p, nullptr) << parent.toStdString();
        if (name.isEmpty() || !p)
            return qobject_cast<T*>(p);
        return p->findChild<T*>(name);
    }
    TTreeControl* Root() { return Main->Host().Root(); }

    std::unique_ptr<TPersonForm> Editor;
};

TEST_F(PersonEditorTree, ConfirmedEditsRedrawEveryBoxOfThePerson)
{
    int mum = 0, kid = 0;
    OpenTree([&](TTreeDataBase& db) {
        mum = Person(db, "Mum", 1);
        const int dad = Person(db, "Dad", 0);
        db.AddCouple(mum, dad);
        kid = Person(db, "Kid", 0, mum, dad);
        db.SetSettingInteger(QStringLiteral("CurrentID"), mum);
    });
    ASSERT_FALSE(Boxes(kid).isEmpty());
    Edit(kid);
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("FirstName"), QStringLiteral("Button")), Qt::LeftButton);
    auto* edit = EditorChild<QLineEdit>(QStringLiteral("FirstName"), QStringLiteral("Edit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Kasimir"));
    QTest::keyClick(edit, Qt::Key_Return);
    for (TPersonBox* box : Boxes(kid))
        EXPECT_TRUE(box->NameText().contains(QStringLiteral("Kasimir"))) << box->NameText().toStdString();

    Editor->OpenDateMenu(QString(), 1, 0);
    EditorChild<QSpinBox>(QStringLiteral("Year1"))->setValue(1950);
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
    for (TPersonBox* box : Boxes(kid))
        EXPECT_TRUE(box->DateText().contains(QStringLiteral("1950"))) << box->DateText().toStdString();

    // Undo on the tree's stack: the boxes and the editor follow at once.
    Main->UndoStack().undo();
    Main->UndoStack().undo();
    for (TPersonBox* box : Boxes(kid)) {
        EXPECT_TRUE(box->NameText().contains(QStringLiteral("Kid"))) << box->NameText().toStdString();
        EXPECT_FALSE(box->DateText().contains(QStringLiteral("1950")));
    }
    EXPECT_EQ(EditorChild<TInlineField>(QStringLiteral("FirstName"))->Text(), QStringLiteral("Kid"));
    EXPECT_EQ(EditorChild<TDateField>(QStringLiteral("BirthDate"))->Text(), QString());
}

TEST_F(PersonEditorTree, ClickWithoutActionMenuOpensTheEditorAndShowInTreeRebuilds)
{
    int a = 0, b = 0;
    OpenTree([&](TTreeDataBase& db) {
        a = Person(db, "A", 0);
        b = Person(db, "B", 1);
        db.SetSettingInteger(QStringLiteral("CurrentID"), a);
    });
    Main->Settings().SetBoolean(QStringLiteral("OptionsMenu"), false);
    Main->PersonClick(a);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    EXPECT_EQ(Editor->PersonID(), a);

    Editor->LoadID(b);
    ASSERT_TRUE(Boxes(b).isEmpty()) << "b is not related to a";
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("ShowInTreeBtn")), Qt::LeftButton);
    EXPECT_FALSE(Editor->isVisible());
    WaitLoaded();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->PersonID, b);
}

TEST_F(PersonEditorTree, DeletingTheRootRebuildsAroundTheFirstAndTheLastShowsThePrompt)
{
    int a = 0, b = 0;
    OpenTree([&](TTreeDataBase& db) {
        a = Person(db, "A", 0);
        b = Person(db, "B", 1);
        db.SetSettingInteger(QStringLiteral("CurrentID"), b);
    });
    ASSERT_EQ(Root()->PersonID, b);
    Edit(b);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("DeletePersonBtn")), Qt::LeftButton);
    }
    EXPECT_FALSE(Editor->isVisible());
    WaitLoaded();
    EXPECT_FALSE(Main->DataBase().PersonExists(b));
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->PersonID, a);

    Edit(a);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("DeletePersonBtn")), Qt::LeftButton);
    }
    EXPECT_EQ(Main->DataBase().GetPersonCount(), 0);
    EXPECT_EQ(Root(), nullptr);
    EXPECT_TRUE(Main->findChild<QWidget*>(QStringLiteral("CreateLayout"))->isVisible());
}

TEST_F(PersonEditorTree, RemovingThePersonElsewhereClosesTheEditor)
{
    int a = 0, b = 0;
    OpenTree([&](TTreeDataBase& db) {
        a = Person(db, "A", 0);
        b = Person(db, "B", 1, a);
        db.SetSettingInteger(QStringLiteral("CurrentID"), a);
    });
    Edit(b);
    Main->RemovePerson(b);
    EXPECT_FALSE(Editor->isVisible());
    Edit(a);
    Main->Settings().SetBoolean(QStringLiteral("OptionsMenu"), true);
    Main->RemovePerson(b + 1);
    EXPECT_TRUE(Editor->isVisible()) << "no such person: the editor stays";
}

TEST_F(PersonEditorTree, ScreenReadersFindEachBoxAndItsPressOpensTheEditor)
{
    InstallTreeAccessibility();
    int mum = 0, kid = 0;
    OpenTree([&](TTreeDataBase& db) {
        mum = Person(db, "Mum", 1);
        db.SetPersonString(mum, QStringLiteral("BIRTHDATE"), QStringLiteral("1 JAN 1950"));
        kid = Person(db, "Kid", 0, mum);
        db.SetSettingInteger(QStringLiteral("CurrentID"), mum);
    });
    Main->Settings().SetBoolean(QStringLiteral("OptionsMenu"), false);
    auto* view = Main->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view->viewport());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->childCount(), 2);
    QAccessibleInterface* first = tree->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::Button);
    EXPECT_TRUE(first->text(QAccessible::Name).startsWith(QStringLiteral("Mum")));
    EXPECT_TRUE(first->text(QAccessible::Name).contains(QStringLiteral("1950")));
    EXPECT_EQ(tree->indexOfChild(first), 0);
    QAccessibleInterface* second = tree->child(1);
    EXPECT_TRUE(second->text(QAccessible::Name).startsWith(QStringLiteral("Kid")));
    EXPECT_EQ(second->parent(), tree);

    ASSERT_NE(second->actionInterface(), nullptr);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(Editor->isVisible());
    EXPECT_EQ(Editor->PersonID(), kid);
}
