/*
 * Drives the person editor against a live main window. Each test writes a tree file through a
 * separate store, opens it in the window and waits for the load and its progress overlay to end.
 * It then acts through the editor's widgets and checks both the stored data and the drawn boxes.
 * The fixture builds the editor from the window's own edits and settings and wires it with
 * WirePersonForm, so edits, undo, removal and "Show in tree" travel the same signal paths as in
 * the program. The last test runs nine relatives edits, each on a freshly written tree, and checks
 * that the drawing never shows a relation the file lacks.
 */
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
    // The editor is built after the base fixture has created the window, because it takes the
    // window's edits and settings. The portrait delay is set to zero milliseconds, and wiring
    // comes last, once both sides exist.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Editor = std::make_unique<TPersonForm>(Main->Edits(), Main->Settings());
        Editor->PortraitDelayMs = 0;
        WirePersonForm(*Main, *Editor);
    }
    // The editor goes first because it was built from the window's edits and settings, which the
    // base fixture frees together with the window.
    void TearDown() override
    {
        Editor.reset();
        MainWindowFixture::TearDown();
    }

    // MakeTree fills the file through a store that is gone when it returns, so the window opens a
    // file that is already complete. The window opens it under the same name, and the call blocks
    // until no load runs and the overlay is hidden.
    void OpenTree(const std::function<void(TTreeDataBase&)>& fill)
    {
        MakeTree(QStringLiteral("10000001.db"), fill);
        Main->OpenTree(QStringLiteral("10000001.db"));
        WaitLoaded();
    }
    /// The editor shown for `id` as "Show personal data" opens it.
    void Edit(int id)
    {
        // The request goes through the window's signal rather than LoadID, so the wiring decides
        // which person is loaded. The assertions end the test if the window never appears or shows
        // another id.
        emit Main->PersonEditorRequested(id);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        ASSERT_EQ(Editor->PersonID(), id);
    }
    // FindPerson fills one node for each place the person is drawn, and the person's record index
    // in that node gives its box. A person drawn twice yields two boxes, and one not drawn at all
    // yields an empty list.
    QList<TPersonBox*> Boxes(int id)
    {
        QList<TTreeControl*> nodes;
        Main->FindPerson(id, nodes);
        QList<TPersonBox*> boxes;
        for (TTreeControl* n : nodes)
            boxes << n->Persons[n->IndexOfPerson(id)].PersonRect;
        return boxes;
    }
    // Finds the named editor child and, when `name` is given, a descendant of it with that name. A
    // missing parent records a failure and returns null instead of dereferencing it. With no name,
    // the qobject_cast gives null when the parent is not a T.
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
    // Mum is made the current person through the CurrentID setting, so Kid is drawn as her child.
    // The assert below makes sure at least one box of Kid exists before any edit.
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
    // Clicking the inline field's button switches it to its line edit. Return then confirms the
    // typed name, which must reach every box of Kid without a reload.
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("FirstName"), QStringLiteral("Button")), Qt::LeftButton);
    auto* edit = EditorChild<QLineEdit>(QStringLiteral("FirstName"), QStringLiteral("Edit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Kasimir"));
    QTest::keyClick(edit, Qt::Key_Return);
    for (TPersonBox* box : Boxes(kid))
        EXPECT_TRUE(box->NameText().contains(QStringLiteral("Kasimir"))) << box->NameText().toStdString();

    // Mode 1 with couple 0 opens the dialog for the birth date on empty text, as the BirthDate
    // check at the end of the test confirms.
    Editor->OpenDateMenu(QString(), 1, 0);
    EditorChild<QSpinBox>(QStringLiteral("Year1"))->setValue(1950);
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
    for (TPersonBox* box : Boxes(kid))
        EXPECT_TRUE(box->DateText().contains(QStringLiteral("1950"))) << box->DateText().toStdString();

    // Undo on the tree's stack: the boxes and the editor follow at once.
    Main->UndoStack().undo();
    // The two edits are popped in reverse order: the first undo took back the year, and this one
    // takes back the name.
    Main->UndoStack().undo();
    for (TPersonBox* box : Boxes(kid)) {
        EXPECT_TRUE(box->NameText().contains(QStringLiteral("Kid"))) << box->NameText().toStdString();
        EXPECT_FALSE(box->DateText().contains(QStringLiteral("1950")));
    }
    // The editor's own fields must follow the tree's undo too, so the name shows "Kid" again and
    // the birth date is empty.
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
    // With the options menu turned off, a click on a person is expected to open the editor
    // directly instead of a menu.
    Main->Settings().SetBoolean(QStringLiteral("OptionsMenu"), false);
    Main->PersonClick(a);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    EXPECT_EQ(Editor->PersonID(), a);

    // B has no relation to A, so no box of B exists. "Show in tree" must therefore rebuild the
    // tree around B rather than find a drawn box.
    Editor->LoadID(b);
    ASSERT_TRUE(Boxes(b).isEmpty()) << "b is not related to a";
    QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("ShowInTreeBtn")), Qt::LeftButton);
    // The editor hides as soon as the button is clicked; WaitLoaded then waits out the rebuild so
    // that Root() reflects it.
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
    // B is the current person, so the tree is rooted at the person about to be deleted.
    ASSERT_EQ(Root()->PersonID, b);
    Edit(b);
    {
        // The answer object is scoped to this one click, so "Yes" applies to the confirmation that
        // Delete raises.
        TDialogAnswer answer(QStringLiteral("Yes"));
        QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("DeletePersonBtn")), Qt::LeftButton);
    }
    EXPECT_FALSE(Editor->isVisible());
    WaitLoaded();
    EXPECT_FALSE(Main->DataBase().PersonExists(b));
    ASSERT_NE(Root(), nullptr);
    // With the root deleted, the window rebuilds around the one remaining person, A.
    EXPECT_EQ(Root()->PersonID, a);

    Edit(a);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        QTest::mouseClick(EditorChild<QAbstractButton>(QStringLiteral("DeletePersonBtn")), Qt::LeftButton);
    }
    // Deleting the last person leaves no root, and the window shows its CreateLayout prompt in
    // place of a tree.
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
    // Removing the person shown in the editor through the window hides the editor.
    Main->RemovePerson(b);
    EXPECT_FALSE(Editor->isVisible());
    Edit(a);
    Main->Settings().SetBoolean(QStringLiteral("OptionsMenu"), true);
    // b is the last id added, and b + 1 is treated as an id that no person has, as the failure
    // message says. Removing it must leave the editor open on A.
    Main->RemovePerson(b + 1);
    EXPECT_TRUE(Editor->isVisible()) << "no such person: the editor stays";
}

TEST_F(PersonEditorTree, ScreenReadersFindEachBoxAndItsPressOpensTheEditor)
{
    // Installs the tree's accessibility support so that the view's viewport reports one accessible
    // child for each drawn box.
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
    // Mum and Kid give exactly two children. Mum's accessible name starts with her name and also
    // carries her birth year.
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
    // Pressing the second box through its action interface must act as a click does with the
    // options menu off, opening the editor on Kid. QTRY_VERIFY allows the opening to happen later
    // in the event loop.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(Editor->isVisible());
    EXPECT_EQ(Editor->PersonID(), kid);
}

// ---------------------------------------------------------------------------
// The relatives pages and the drawn tree

#include <QLineEdit>

#include "person/PartnerRect.h"
#include "person/PersonPicker.h"
#include "person/RelativeTiles.h"
#include "person/RelativesPages.h"
#include "store/TreeColumns.h"

namespace {

/// A bounded wait that GoogleTest hears about.
bool WaitUntil(const std::function<bool()>& condition, int ms = 10000)
{
    // qWaitFor keeps processing events until the condition holds or the time, 10000 ms by default,
    // runs out. The bool lets each caller report a timeout through EXPECT or ASSERT with its own
    // message.
    return QTest::qWaitFor(condition, ms);
}

/// What the drawing suggests that the file does not hold: a child node
/// under a person who is not its parent, a partner box of someone who is no
/// partner, a partner drawn more often than the two have couples.
QStringList UnheldRelations(TTreeDataBase& db, const TTreeControl* node)
{
    QStringList wrong;
    if (!node)
        return wrong;
    // The loop skips index 0 and treats each later record as a partner box. It counts how often
    // that id appears among all records. For example, a partner drawn twice with one couple gives
    // 2 > 1 and is reported once for each copy drawn.
    TIDList partners;
    db.GetPartners(node->PersonID, partners);
    for (qsizetype i = 1; i < node->Persons.size(); ++i) {
        const int p = node->Persons[i].ID();
        qsizetype drawn = 0;
        for (const TPersonRec& r : node->Persons)
            drawn += r.ID() == p ? 1 : 0;
        if (drawn > partners.count(p))
            wrong << QStringLiteral("%1 beside %2").arg(p).arg(node->PersonID);
    }
    // Each child node must list this node's person among its parents in the file. The check
    // recurses, so one call from the root covers the whole drawn tree, and a null node adds
    // nothing.
    for (const TTreeControl* c : node->Childs) {
        TIDList parents;
        db.GetParents(c->PersonID, parents);
        if (!parents.contains(node->PersonID))
            wrong << QStringLiteral("%1 under %2").arg(c->PersonID).arg(node->PersonID);
        wrong << UnheldRelations(db, c);
    }
    return wrong;
}

} // namespace

// Each unlink, move and link of the relatives pages is written as one edit,
// and the drawn tree follows it and its undo without ever showing a
// relation the file does not hold.
TEST_F(PersonEditorTree, RelativesEditsKeepTheDrawingToTheFile)
{
    using namespace TreeColumns;
    int dad = 0, mum = 0, me = 0, wife = 0, kid = 0, solo = 0, lone = 0, other = 0;
    // Empty parent slots are read as 0, with -1 only as the fallback for a missing value.
    // Unlinking Dad from Me expects {Mum, 0}, while unlinking Kid from Me expects {0, Wife}.
    auto parents = [&](int id) {
        return QList<int>{Main->DataBase().GetPersonInteger(id, Parent1, -1),
                          Main->DataBase().GetPersonInteger(id, Parent2, -1)};
    };
    auto partners = [&](int id) {
        TIDList list;
        Main->DataBase().GetPartners(id, list);
        return list;
    };
    auto pages = [&] { return Editor->Relatives(); };
    // The load the edit started has ended, with its closing pause.
    const std::function<bool()> loaded = [&] {
        return !Main->Host().IsLoading() && !Main->findChild<QWidget*>(QStringLiteral("ProgressLayout"))->isVisible();
    };
    // Returns the tile showing `id`, or a null pointer of the list's element type so that both
    // paths of the lambda share one return type.
    auto tileOf = [](const auto& list, int id) {
        for (auto* t : list)
            if (t->PersonID() == id)
                return t;
        return static_cast<std::remove_reference_t<decltype(list.first())>>(nullptr);
    };
    // Opens the picker with the named button, types the person's first name into the search, waits
    // for a matching tile and clicks it at (20, 20). A failed ASSERT here only returns from this
    // lambda; the case then fails on its stored check.
    auto pick = [&](const char* button, int id) {
        QTest::mouseClick(Editor->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
        auto* search = Editor->findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
        QTest::keyClicks(search, Main->DataBase().GetPersonString(id, FirstName, QString()));
        ASSERT_TRUE(WaitUntil([&] { return tileOf(pages()->Picker()->SelectList(), id) != nullptr; }));
        QTest::mouseClick(tileOf(pages()->Picker()->SelectList(), id), Qt::LeftButton, {}, QPoint(20, 20));
    };
    // A Person value of 1 edits Solo and any other value edits Me. Stored reads the file, Drawn
    // inspects the tree, and Unlink marks the cases whose drawing must equal a fresh load.
    struct Case
    {
        const char* Name;
        int Person;
        std::function<void()> Act;
        std::function<bool()> Stored;
        std::function<bool()> Drawn;
        bool Unlink = false;
    };
    // In the second-parent case Solo, whose only parent is Dad, gains Mum in the second slot.
    // Dad's partners must still be exactly {Mum}, so the link adds no new couple.
    const Case cases[] = {
        {"unlink the first parent", 0,
         [&] { QTest::mouseClick(tileOf(pages()->ParentList(), dad)->DeleteButton(), Qt::LeftButton); },
         [&] { return parents(me) == QList<int>{mum, 0}; },
         [&] { return !Main->Host().FindLayout(dad) || !Main->Host().FindLayout(dad)->HasChild(me); }, true},
        {"unlink the second parent", 0,
         [&] { QTest::mouseClick(tileOf(pages()->ParentList(), mum)->DeleteButton(), Qt::LeftButton); },
         [&] { return parents(me) == QList<int>{dad, 0}; }, [] { return true; }, true},
        {"unlink a child", 0,
         [&] { QTest::mouseClick(tileOf(pages()->ChildList(), kid)->DeleteButton(), Qt::LeftButton); },
         [&] { return parents(kid) == QList<int>{0, wife}; },
         [&] { return !Main->Host().FindLayout(me) || !Main->Host().FindLayout(me)->HasChild(kid); }, true},
        {"unlink a partner", 0,
         [&] {
             // Me's only partner is Wife, so the first partner tile is hers; its delete button is
             // looked up by name inside the data rect.
             auto* t = pages()->PartnerList().first();
             QTest::mouseClick(t->DataRect()->findChild<TRoundIconButton*>(QStringLiteral("DeleteButton")), Qt::LeftButton);
         },
         [&] { return partners(me).isEmpty(); },
         [&] { return !Main->Host().FindLayout(me) || !Main->Host().FindLayout(me)->HasPartner(wife); }, true},
        {"move the first parent down", 0,
         [&] { QTest::mouseClick(tileOf(pages()->ParentList(), dad)->MoveDownButton(), Qt::LeftButton); },
         [&] { return parents(me) == QList<int>{mum, dad}; }, [] { return true; }, true},
        {"link a second parent who is the first one's partner", 1, [&] { pick("AddParentBtn", mum); },
         [&] { return parents(solo) == QList<int>{dad, mum} && partners(dad) == TIDList{mum}; },
         [&] { return Main->Host().FindLayout(solo) != nullptr; }},
        {"link a child", 0, [&] { pick("AddChildBtn", lone); },
         [&] { return parents(lone) == QList<int>{me, 0}; },
         [&] { return Main->Host().FindLayout(me) && Main->Host().FindLayout(me)->HasChild(lone); }},
        {"link a partner", 0, [&] { pick("AddPartnerBtn", other); },
         [&] { return partners(me).contains(other); },
         [&] { return Main->Host().FindLayout(me) && Main->Host().FindLayout(me)->HasPartner(other); }},
        {"create a child", 0,
         [&] {
             // "Add child" followed by "Create person" makes a new child of Me without a picker
             // search. Together with Kid, that gives two children in the file and in the drawing.
             QTest::mouseClick(Editor->findChild<QWidget*>(QStringLiteral("AddChildBtn")), Qt::LeftButton);
             QTest::mouseClick(Editor->findChild<QWidget*>(QStringLiteral("CreatePersonBtn")), Qt::LeftButton);
         },
         [&] {
             TIDList childs;
             Main->DataBase().GetChilds(me, childs);
             return childs.size() == 2;
         },
         [&] { return Main->Host().FindLayout(me) && Main->Host().FindLayout(me)->Childs.size() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case rebuilds the same family. Dad and Mum are a couple with Me as their child,
        // and Me and Wife are a couple with Kid. Solo has only Dad as a parent, and Lone and Other
        // have no relations.
        OpenTree([&](TTreeDataBase& db) {
            dad = Person(db, "Dad", 0);
            mum = Person(db, "Mum", 1);
            db.AddCouple(dad, mum);
            me = Person(db, "Me", 0, dad, mum);
            wife = Person(db, "Wife", 1);
            db.AddCouple(me, wife);
            kid = Person(db, "Kid", 0, me, wife);
            solo = Person(db, "Solo", 1, dad);
            lone = Person(db, "Lone", 0);
            other = Person(db, "Other", 1);
            db.SetSettingInteger(QStringLiteral("CurrentID"), dad);
        });
        ASSERT_TRUE(WaitUntil(loaded));
        // The count is taken after the load has ended, so the check below sees exactly the
        // commands that the edit pushed.
        const int stacked = Main->UndoStack().count();
        Edit(c.Person == 1 ? solo : me);
        c.Act();
        EXPECT_TRUE(WaitUntil(c.Stored)) << "stored";
        EXPECT_EQ(Main->UndoStack().count(), stacked + 1) << "one edit";
        EXPECT_TRUE(WaitUntil(loaded));
        EXPECT_TRUE(c.Drawn()) << "drawn";
        // The drawing is checked against the file after every edit, and again after its undo.
        EXPECT_EQ(UnheldRelations(Main->DataBase(), Root()), QStringList());
        // An unlink leaves what a fresh load draws; a link extends the
        // drawing around the person as a reload there does.
        if (c.Unlink) {
            EXPECT_TRUE(Main->Host().MatchesFreshLoad());
        }

        // The undo must take back the stored change at once, while the redrawing may need a load.
        // MatchesFreshLoad then requires the tree to look just as loading the file anew would.
        Main->UndoStack().undo();
        EXPECT_FALSE(c.Stored());
        EXPECT_TRUE(WaitUntil(loaded));
        EXPECT_EQ(UnheldRelations(Main->DataBase(), Root()), QStringList()) << "after the undo";
        EXPECT_TRUE(Main->Host().MatchesFreshLoad()) << "after the undo";
        // The editor and the tree are closed so that the next case starts by writing and opening
        // the tree file again.
        Editor->close();
        Main->CloseTree();
    }
}
