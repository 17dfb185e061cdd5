/*
 * Tests the person action menu of the main form and the edits it starts: opening the menu from a
 * box, adding children, parents and partners, and removing persons. Each test builds a small tree
 * file with MakeTree and opens it with OpenAndWait. It then calls the form's button handlers
 * directly and checks both the database, through Db(), and the drawn nodes, through Root,
 * FindLayout and Shown. Actions that reload the drawing are followed by WaitLoaded. The
 * PersonRemoval tests compare the drawing after a removal, and after its undo, with the drawing of
 * the freshly reopened file.
 */
#include <QBuffer>
#include <QLabel>

#include "TreeFixture.h"
#include "store/TreeColumns.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeUndoStack.h"

class PersonActions : public MainFormTree
{
protected:
    /// Opens the action menu of `id` as a click on its box does, then acts.
    void Menu(int id)
    {
        // A failing ASSERT_TRUE only leaves this helper, not the test, so callers go on to read
        // the menu's controls as if it had opened.
        Form->PersonClick(id);
        ASSERT_TRUE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());
    }
    // Reads one integer column straight from the database, with -1 passed as the default; GENDER
    // is 0 for the male persons these tests make and 1 for the female ones.
    int Int(int id, const char* column) { return Db().GetPersonInteger(id, QString::fromLatin1(column), -1); }
    int CoupleCount() { return Db().GetCoupleCount(); }
    bool Shown(int id)
    {
        // FindPerson collects the tree controls that draw the person, so an empty list means the
        // person is on no box of the current drawing.
        QList<TTreeControl*> nodes;
        Form->FindPerson(id, nodes);
        return !nodes.isEmpty();
    }
};

TEST_F(PersonActions, MenuHeaderAndParentEntry)
{
    int both = 0, mother = 0, father = 0, lone = 0;
    // Lena has both parents, while Otto has only Anna, in the second parent slot, so only Otto's
    // menu may offer "Add parent".
    OpenAndWait(MakeTree(QStringLiteral("10000001.db"), [&](TTreeDataBase& db) {
        father = Person(db, QStringLiteral("Karl"), 0);
        mother = Person(db, QStringLiteral("Anna"), 1);
        db.AddCouple(father, mother);
        both = Person(db, QStringLiteral("Lena"), 1, mother, father);
        db.SetPersonString(both, TreeColumns::Surname, QStringLiteral("Berg"));
        lone = Person(db, QStringLiteral("Otto"), 1, 0, mother);
        // Lena has no photo, so her menu must show the default picture for gender 1; Otto's green
        // 4×4 photo is checked by a single pixel further down.
        QImage photo(4, 4, QImage::Format_ARGB32);
        photo.fill(Qt::green);
        db.SetPersonPhoto(lone, photo);
    }));
    Menu(both);
    EXPECT_TRUE(Child<TPanelEntry>(*Form, "AddParentBtn")->isHidden()) << "two parents: no \"Add parent\"";
    EXPECT_EQ(Child<QLabel>(*Form, "OpenNameLabel")->toolTip(), QStringLiteral("Lena Berg"));
    EXPECT_EQ(Child<QLabel>(*Form, "OpenPhoto")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              DefaultPicture(1).convertToFormat(QImage::Format_ARGB32));
    // The first menu is hidden before the menu is opened for Otto.
    Child<TSlideOverlay>(*Form, "OpenLayout")->HideNow();

    Menu(lone);
    EXPECT_FALSE(Child<TPanelEntry>(*Form, "AddParentBtn")->isHidden());
    // Right below "Show personal data".
    EXPECT_LT(Child<TPanelEntry>(*Form, "OpenPersonBtn")->y(), Child<TPanelEntry>(*Form, "AddParentBtn")->y());
    EXPECT_LT(Child<TPanelEntry>(*Form, "AddParentBtn")->y(), Child<TPanelEntry>(*Form, "AddPartnerBtn")->y());
    EXPECT_EQ(Child<QLabel>(*Form, "OpenPhoto")->pixmap().toImage().pixel(1, 1), QColor(Qt::green).rgb());
    // The panel ends ten units below "Remove from family tree".
    QTRY_VERIFY(!Child<TSlideOverlay>(*Form, "OpenLayout")->Animating());
    // geometry().bottom() is the button's last pixel row, hence the + 1: with a bottom of 289 the
    // panel must be 289 + 1 + 10 = 300 high. The wait above lets the slide finish before the
    // height is read.
    EXPECT_EQ(Child<TSlideOverlay>(*Form, "OpenLayout")->Panel()->height(), Child<TPanelEntry>(*Form, "DeletePersonBtn")->geometry().bottom() + 1 + 10);

    // A click on the dimmed area closes it.
    QTest::mouseClick(Child<TSlideOverlay>(*Form, "OpenLayout"), Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_VERIFY(!Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());
}

TEST_F(PersonActions, WithoutTheMenuSettingAClickOpensThePersonEditor)
{
    int id = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000002.db"), [&](TTreeDataBase& db) { id = Person(db, QStringLiteral("Ida"), 1); }));
    QList<int> shown;
    // Records every editor request with its person id; the form is the context object, so the
    // connection goes with it.
    QObject::connect(Form.get(), &TMainForm::PersonEditorRequested, Form.get(), [&](int p) { shown << p; });
    // With "OptionsMenu" off a click on the box asks for the editor directly and no menu appears.
    Form->Settings().SetBoolean(QStringLiteral("OptionsMenu"), false);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxCentre(id));
    QTRY_COMPARE(shown, QList<int>{id});
    EXPECT_FALSE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());

    Form->Settings().SetBoolean(QStringLiteral("OptionsMenu"), true);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxCentre(id));
    QTRY_VERIFY(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());
    // With the option on, the click only opens the menu, and "Show personal data" asks for the
    // editor once more, so the id is recorded twice.
    QTest::mouseClick(Child<TPanelEntry>(*Form, "OpenPersonBtn"), Qt::LeftButton);
    EXPECT_FALSE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible()) << "every entry hides the menu at once";
    EXPECT_EQ(shown, (QList<int>{id, id}));
}

TEST_F(PersonActions, AddChildrenDrawsTheNewChild)
{
    int parent = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000003.db"), [&](TTreeDataBase& db) { parent = Person(db, QStringLiteral("Max"), 0); }));
    Menu(parent);
    // Adding a child reloads the drawing, hence WaitLoaded before the child is looked up in the
    // database and in the nodes.
    Form->AddChildrenBtnClick();
    WaitLoaded();
    TIDList childs;
    Db().GetChilds(parent, childs);
    ASSERT_EQ(childs.size(), 1);
    const int child = childs.first();
    EXPECT_EQ(Int(child, "GENDER"), 0);
    EXPECT_EQ(Int(child, "PARENT1"), parent);
    // The new child must get its own node under Max's layout, and Max's box must show that he has
    // a child.
    ASSERT_NE(Form->FindLayout(parent), nullptr);
    ASSERT_EQ(Form->FindLayout(parent)->Childs.size(), 1);
    EXPECT_EQ(Form->FindLayout(parent)->Childs.first()->PersonID, child);
    EXPECT_TRUE(Form->FindLayout(parent)->Persons.first().HasChild);
}

TEST_F(PersonActions, AddParentTwiceMakesACoupleOfOtherGenders)
{
    int kid = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000004.db"), [&](TTreeDataBase& db) { kid = Person(db, QStringLiteral("Tim"), 0); }));
    Menu(kid);
    // The first parent goes into PARENT1 as a male person, with no couple since there is no second
    // parent yet.
    Form->AddParentBtnClick();
    WaitLoaded();
    const int first = Int(kid, "PARENT1");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Int(first, "GENDER"), 0) << "a person without parents gets a male parent";
    EXPECT_EQ(Int(kid, "PARENT2"), 0);
    EXPECT_EQ(CoupleCount(), 0);
    EXPECT_TRUE(Shown(first));

    Menu(kid);
    // The second parent takes PARENT2 with the other gender and becomes a couple with the first,
    // after which the menu hides "Add parent".
    Form->AddParentBtnClick();
    WaitLoaded();
    const int second = Int(kid, "PARENT2");
    ASSERT_GT(second, 0);
    EXPECT_EQ(Int(kid, "PARENT1"), first);
    EXPECT_EQ(Int(second, "GENDER"), 1);
    TIDList partners;
    Db().GetPartners(second, partners);
    EXPECT_EQ(partners, TIDList{first});
    // The tree above the child shows both parents.
    EXPECT_TRUE(Shown(first));
    EXPECT_TRUE(Shown(second));

    Menu(kid);
    EXPECT_TRUE(Child<TPanelEntry>(*Form, "AddParentBtn")->isHidden());
}

TEST_F(PersonActions, AddParentBesideAParentInTheSecondSlotOnly)
{
    int kid = 0, mother = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000005.db"), [&](TTreeDataBase& db) {
        mother = Person(db, QStringLiteral("Rosa"), 1);
        kid = Person(db, QStringLiteral("Jan"), 0, 0, mother);
        // CurrentID sets the person the tree is loaded around.
        db.SetSettingInteger(TreeKeys::CurrentID, kid);
    }));
    Menu(kid);
    // With Rosa only in PARENT2, the new parent fills PARENT1 with the other gender, 0, and no
    // couple is made.
    Form->AddParentBtnClick();
    WaitLoaded();
    const int added = Int(kid, "PARENT1");
    ASSERT_GT(added, 0);
    EXPECT_NE(added, mother);
    EXPECT_EQ(Int(kid, "PARENT2"), mother);
    EXPECT_EQ(Int(added, "GENDER"), 0) << "the other gender of the mother";
    EXPECT_EQ(CoupleCount(), 0) << "no couple when the existing parent is only in PARENT2";
}

TEST_F(PersonActions, AddSpouseGetsTheOtherGender)
{
    int woman = 0, man = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000006.db"), [&](TTreeDataBase& db) {
        woman = Person(db, QStringLiteral("Eva"), 1);
        man = Person(db, QStringLiteral("Ole"), 0, woman);
    }));
    // The root's width is taken first, to see the new partner box widen the drawing.
    const double width = Root()->Width();
    Menu(woman);
    // A partner is added to the drawing in place: no reload, and the partner becomes the second
    // box of Eva's layout.
    Form->AddPartnerBtnClick();
    EXPECT_FALSE(Form->Host().IsLoading()) << "no reload";
    TIDList partners;
    Db().GetPartners(woman, partners);
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(Int(partners.first(), "GENDER"), 0);
    ASSERT_EQ(Form->FindLayout(woman)->Persons.size(), 2);
    EXPECT_EQ(Form->FindLayout(woman)->Persons[1].ID(), partners.first());
    EXPECT_GT(Root()->Width(), width);

    Menu(man);
    // Ole is male, so his new partner must get GENDER 1.
    Form->AddPartnerBtnClick();
    Db().GetPartners(man, partners);
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(Int(partners.first(), "GENDER"), 1);
}

TEST_F(PersonActions, RemoveAskedWithNoAsDefault)
{
    int a = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000007.db"), [&](TTreeDataBase& db) {
        a = Person(db, QStringLiteral("Ada"), 1);
        Person(db, QStringLiteral("Bo"), 0, a);
    }));
    Menu(a);
    {
        // The answer lives only inside the braces, so it has ended before the database is checked;
        // "No" must leave both persons and the root.
        TDialogAnswer answer(QStringLiteral("No"));
        Form->DeletePersonBtnClick();
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(answer.Text(), QStringLiteral("Do you really want to delete this person?"));
        EXPECT_EQ(answer.DefaultButton(), QStringLiteral("No"));
    }
    EXPECT_EQ(Db().GetPersonCount(), 2);
    EXPECT_TRUE(Db().PersonExists(a));
    EXPECT_EQ(Root()->PersonID, a);
}

TEST_F(PersonActions, RemoveAChildNodeCleansUpEverything)
{
    int mum = 0, dad = 0, kid = 0, grandkid = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000008.db"), [&](TTreeDataBase& db) {
        mum = Person(db, QStringLiteral("Mum"), 1);
        dad = Person(db, QStringLiteral("Dad"), 0);
        db.AddCouple(mum, dad);
        kid = Person(db, QStringLiteral("Kid"), 0, mum, dad);
        const int partner = Person(db, QStringLiteral("Pat"), 1);
        db.AddCouple(kid, partner);
        grandkid = Person(db, QStringLiteral("Grandkid"), 1, kid, partner);
        // Kid gets a photo and a document made from the same bytes, so the removal can be checked
        // to delete both.
        QBuffer data;
        data.setData("file");
        data.open(QIODevice::ReadOnly);
        db.AddPhoto(kid, QDateTime::currentDateTime(), data, QImage());
        // Rewound so AddDocument reads the buffer from its first byte, whatever AddPhoto read.
        data.seek(0);
        db.AddDocument(kid, QStringLiteral("txt"), QStringLiteral("note"), data);
        db.SetSettingInteger(TreeKeys::CurrentID, mum);
    }));
    ASSERT_TRUE(Shown(kid));
    ASSERT_EQ(Root()->PersonID, mum);
    (void)dad;
    QList<int> removing;
    // Records the person the form announces before removing it.
    QObject::connect(Form.get(), &TMainForm::PersonRemoving, Form.get(), [&](int id) { removing << id; });
    Menu(kid);
    TDialogAnswer answer(QStringLiteral("Yes"));
    Form->DeletePersonBtnClick();
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(removing, QList<int>{kid});
    EXPECT_FALSE(Db().PersonExists(kid));
    EXPECT_FALSE(Shown(kid));
    // The grandchild's other parent moves into PARENT1.
    const int partner = kid + 1;
    EXPECT_EQ(Int(grandkid, "PARENT1"), partner);
    EXPECT_EQ(Int(grandkid, "PARENT2"), 0);
    // Mum and Dad stay a couple, while Kid's couple with Pat goes with Kid.
    EXPECT_EQ(CoupleCount(), 1) << "only the parents' couple is left";
    EXPECT_EQ(Db().GetPhotoCount(), 0);
    EXPECT_EQ(Db().GetDocumentCount(), 0);
    EXPECT_FALSE(Form->Host().IsLoading()) << "removing a non-root node reloads nothing";
    EXPECT_EQ(Root()->PersonID, mum);
    // Kid was Mum's only child node, so none is left under the root.
    EXPECT_TRUE(Root()->Childs.isEmpty());
}

TEST_F(PersonActions, RemovingTheRootReloadsAroundTheFirstAndTheLastShowsThePanel)
{
    int a = 0, b = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000009.db"), [&](TTreeDataBase& db) {
        a = Person(db, QStringLiteral("A"), 0);
        b = Person(db, QStringLiteral("B"), 1);
        db.SetSettingInteger(TreeKeys::CurrentID, b);
    }));
    // B is the start person and the root; removing the root reloads the drawing around A, the only
    // one left.
    ASSERT_EQ(Root()->PersonID, b);
    Menu(b);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        Form->DeletePersonBtnClick();
    }
    WaitLoaded();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->PersonID, a);

    Menu(a);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        // This removal leaves no person, so no root is drawn and the "CreateLayout" panel shows
        // instead.
        Form->DeletePersonBtnClick();
    }
    EXPECT_EQ(Db().GetPersonCount(), 0);
    EXPECT_EQ(Root(), nullptr);
    EXPECT_TRUE(Child<TSlideOverlay>(*Form, "CreateLayout")->isVisible());
}

namespace {

/// The drawing as a fresh load compares it: per node in pre-order its own
/// person, every box with its person and its line and button flags, the
/// node's own lines, and the number of child nodes.
QStringList Drawing(const TTreeControl* root)
{
    QStringList lines;
    QList<const TTreeControl*> stack;
    if (root)
        stack << root;
    while (!stack.isEmpty()) {
        const TTreeControl* n = stack.takeLast();
        QString line = QStringLiteral("node %1:").arg(n->PersonID);
        for (const TPersonRec& rec : n->Persons)
            line += QStringLiteral(" %1[p%2c%3 %4%5%6%7]")
                        .arg(rec.ID())
                        .arg(rec.HasParent)
                        .arg(rec.HasChild)
                        .arg(rec.ParentLine.Visible)
                        .arg(rec.ChildLine.Visible)
                        .arg(rec.ParentExpandImage.Visible)
                        .arg(rec.ChildExpandImage.Visible);
        line += QStringLiteral(" lines %1%2 childs %3")
                    .arg(n->HorizChildLine.Visible)
                    .arg(n->PartnerLine.Visible)
                    .arg(n->Childs.size());
        lines << line;
        for (auto it = n->Childs.crbegin(); it != n->Childs.crend(); ++it)
            stack << *it;
    }
    return lines;
}

/// Three generations around the start person Sam, with cousins who married:
///   Lone (alone, the first person of the file)
///   Gus + Gina -> Mona; Fred + Mona -> Sam, Bea; Sam -> Kurt;
///   Bea + Walt -> Wendy; Kurt + Wendy -> Cleo.
/// A fresh load around Sam draws Gina (+Gus) -> Mona (+Fred) -> [Sam -> Kurt
/// (+Wendy) -> Cleo], [Bea (+Walt) -> Wendy (+Kurt)].
struct TCousins
{
    // Person ids as returned while filling; all zero in a value-initialised TCousins.
    int Lone, Gus, Gina, Mona, Fred, Sam, Bea, Kurt, Walt, Wendy, Cleo;
};

} // namespace

class PersonRemoval : public PersonActions
{
protected:
    // Parents are passed as PARENT1 and PARENT2 in that order, so Gus is Mona's PARENT1; CurrentID
    // makes Sam the start person.
    TCousins Fill(TTreeDataBase& db)
    {
        TCousins f{};
        f.Lone = Person(db, QStringLiteral("Lone"), 1);
        f.Gus = Person(db, QStringLiteral("Gus"), 0);
        f.Gina = Person(db, QStringLiteral("Gina"), 1);
        db.AddCouple(f.Gus, f.Gina);
        f.Mona = Person(db, QStringLiteral("Mona"), 1, f.Gus, f.Gina);
        f.Fred = Person(db, QStringLiteral("Fred"), 0);
        db.AddCouple(f.Fred, f.Mona);
        f.Sam = Person(db, QStringLiteral("Sam"), 0, f.Fred, f.Mona);
        f.Bea = Person(db, QStringLiteral("Bea"), 1, f.Fred, f.Mona);
        f.Kurt = Person(db, QStringLiteral("Kurt"), 0, f.Sam);
        f.Walt = Person(db, QStringLiteral("Walt"), 0);
        db.AddCouple(f.Bea, f.Walt);
        f.Wendy = Person(db, QStringLiteral("Wendy"), 1, f.Walt, f.Bea);
        db.AddCouple(f.Kurt, f.Wendy);
        f.Cleo = Person(db, QStringLiteral("Cleo"), 1, f.Kurt, f.Wendy);
        db.SetSettingInteger(TreeKeys::CurrentID, f.Sam);
        return f;
    }

    /// The drawing of a fresh load of the open tree file (closed and opened again).
    QStringList FreshLoad()
    {
        const QString tree = Form->CurrentTreeFile();
        // Closing drops the drawing and the undo stack before the same file is opened again.
        Form->CloseTree();
        OpenAndWait(tree);
        return Drawing(Root());
    }

    // Opens the menu, answers "Yes" to the question and waits, since some removals reload the
    // drawing.
    void Remove(int id)
    {
        Menu(id);
        TDialogAnswer answer(QStringLiteral("Yes"));
        Form->DeletePersonBtnClick();
        EXPECT_TRUE(answer.Answered());
        WaitLoaded();
    }
};

namespace {

struct TRemovalCase
{
    const char* Name;
    // Pointer to the member of TCousins that holds the person to remove, read as f.*(c.Removed)
    // once the tree is filled.
    int TCousins::*Removed;
};

// The test parameter indexes this table, and Name also names the generated test.
const TRemovalCase RemovalCases[] = {
    {"root", &TCousins::Gina},
    {"partner_beside_a_node", &TCousins::Fred},
    {"mother_whose_children_stay_the_fathers", &TCousins::Mona},
    {"child_with_descendants_drawn_elsewhere_after", &TCousins::Kurt},
    {"start_person", &TCousins::Sam},
    {"parent_beside_the_start_line", &TCousins::Gus},
};

} // namespace

// The parameter is the index into RemovalCases and whether the removal is undone afterwards.
class PersonRemovalEach : public PersonRemoval, public ::testing::WithParamInterface<std::tuple<size_t, bool>>
{
};

// After removing anyone the drawing is what opening the file shows, and so
// it is after the removal is undone.
TEST_P(PersonRemovalEach, TheDrawingEqualsAFreshLoad)
{
    const auto [index, undo] = GetParam();
    const TRemovalCase& c = RemovalCases[index];
    TCousins f{};
    // Each case gets its own file, 20000000.db to 20000005.db for indexes 0 to 5.
    OpenAndWait(MakeTree(QStringLiteral("2000000%1.db").arg(index), [&](TTreeDataBase& db) { f = Fill(db); }));
    // Sam is the start person, yet the topmost node drawn is Gina, his grandmother.
    ASSERT_EQ(Root()->PersonID, f.Gina);
    // Kept to check that an undo restores the very same drawing.
    const QStringList before = Drawing(Root());
    const int removed = f.*(c.Removed);
    Remove(removed);
    EXPECT_FALSE(Db().PersonExists(removed));
    EXPECT_FALSE(Shown(removed));
    if (undo) {
        // The undo reloads, so the drawing is awaited before the person is looked up.
        Form->UndoStack().undo();
        WaitLoaded();
        EXPECT_TRUE(Db().PersonExists(removed));
    }
    const QStringList drawn = Drawing(Root());
    EXPECT_EQ(drawn, FreshLoad());
    if (undo && removed != f.Sam) {
        // (Without the start person the tree was reloaded around the first
        // person, who stays the current one.)
        EXPECT_EQ(drawn, before) << "the undo brings the whole family back";
    }
}

// Six removals, each undone or not, give twelve tests named like "root" and "root_undone".
INSTANTIATE_TEST_SUITE_P(All, PersonRemovalEach,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(RemovalCases)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                             return std::string(RemovalCases[std::get<0>(info.param)].Name)
                                 + (std::get<1>(info.param) ? "_undone" : "");
                         });

TEST_F(PersonRemoval, EditsAreUndoneUntilTheTreeCloses)
{
    TCousins f{};
    OpenAndWait(MakeTree(QStringLiteral("20000100.db"), [&](TTreeDataBase& db) { f = Fill(db); }));
    const QStringList before = Drawing(Root());
    const int persons = Db().GetPersonCount();

    // An action of each kind, then all undone: the family is as it was.
    Menu(f.Cleo);
    // Adding children reloads and adding partners does not, hence WaitLoaded only after the
    // former; two children and two partners make four persons and four undo entries.
    Form->AddChildrenBtnClick();
    WaitLoaded();
    Menu(f.Lone);
    Form->AddPartnerBtnClick();
    Menu(f.Sam);
    Form->AddPartnerBtnClick();
    Menu(f.Bea);
    Form->AddChildrenBtnClick();
    WaitLoaded();
    EXPECT_EQ(Db().GetPersonCount(), persons + 4);
    ASSERT_EQ(Form->UndoStack().count(), 4);
    // Each undo may reload, so every step is awaited before the next.
    while (Form->UndoStack().canUndo()) {
        Form->UndoStack().undo();
        WaitLoaded();
    }
    EXPECT_EQ(Db().GetPersonCount(), persons);
    EXPECT_EQ(Drawing(Root()), FreshLoad());
    // The current person moved with the actions' reloads; drawn anew around
    // the start person the family is as before.
    Form->Host().ClearDrawing();
    Form->Host().LoadID(f.Sam);
    WaitLoaded();
    EXPECT_EQ(Drawing(Root()), before);

    Menu(f.Kurt);
    Form->AddChildrenBtnClick();
    WaitLoaded();
    EXPECT_TRUE(Form->UndoStack().canUndo());
    // Kurt's new child leaves an undo entry, so an empty stack afterwards shows that closing
    // cleared it.
    Form->CloseTree();
    EXPECT_FALSE(Form->UndoStack().canUndo()) << "closing the tree clears its undo stack";
}
