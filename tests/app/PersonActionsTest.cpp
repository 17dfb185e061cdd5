#include <QBuffer>
#include <QLabel>

#include "TreeFixture.h"
#include "treeview/TreeStyle.h"

class PersonActions : public MainFormTree
{
protected:
    /// Opens the action menu of `id` as a click on its box does, then acts.
    void Menu(int id)
    {
        Form->PersonClick(id);
        ASSERT_TRUE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());
    }
    int Int(int id, const char* column) { return Db().GetPersonInteger(id, QString::fromLatin1(column), -1); }
    int CoupleCount() { return Db().GetCoupleCount(); }
    bool Shown(int id)
    {
        QList<TTreeControl*> nodes;
        Form->FindPerson(id, nodes);
        return !nodes.isEmpty();
    }
};

TEST_F(PersonActions, MenuHeaderAndParentEntry)
{
    int both = 0, mother = 0, father = 0, lone = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000001.db"), [&](TTreeDataBase& db) {
        father = Person(db, QStringLiteral("Karl"), 0);
        mother = Person(db, QStringLiteral("Anna"), 1);
        db.AddCouple(father, mother);
        both = Person(db, QStringLiteral("Lena"), 1, mother, father);
        db.SetPersonString(both, QStringLiteral("SURNAME"), QStringLiteral("Berg"));
        lone = Person(db, QStringLiteral("Otto"), 1, 0, mother);
        QImage photo(4, 4, QImage::Format_ARGB32);
        photo.fill(Qt::green);
        db.SetPersonPhoto(lone, photo);
    }));
    Menu(both);
    EXPECT_TRUE(Child<TPanelEntry>(*Form, "AddParentBtn")->isHidden()) << "two parents: no \"Add parent\"";
    EXPECT_EQ(Child<QLabel>(*Form, "OpenNameLabel")->toolTip(), QStringLiteral("Lena Berg"));
    EXPECT_EQ(Child<QLabel>(*Form, "OpenPhoto")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              DefaultPicture(1).convertToFormat(QImage::Format_ARGB32));
    Child<TSlideOverlay>(*Form, "OpenLayout")->HideNow();

    Menu(lone);
    EXPECT_FALSE(Child<TPanelEntry>(*Form, "AddParentBtn")->isHidden());
    // Right below "Show personal data".
    EXPECT_LT(Child<TPanelEntry>(*Form, "OpenPersonBtn")->y(), Child<TPanelEntry>(*Form, "AddParentBtn")->y());
    EXPECT_LT(Child<TPanelEntry>(*Form, "AddParentBtn")->y(), Child<TPanelEntry>(*Form, "AddPartnerBtn")->y());
    EXPECT_EQ(Child<QLabel>(*Form, "OpenPhoto")->pixmap().toImage().pixel(1, 1), QColor(Qt::green).rgb());
    // The panel ends ten units below "Remove from family tree".
    QTRY_VERIFY(!Child<TSlideOverlay>(*Form, "OpenLayout")->Animating());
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
    QObject::connect(Form.get(), &TMainForm::PersonEditorRequested, Form.get(), [&](int p) { shown << p; });
    Form->Settings().SetBoolean(QStringLiteral("OptionsMenu"), false);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxCentre(id));
    QTRY_COMPARE(shown, QList<int>{id});
    EXPECT_FALSE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());

    Form->Settings().SetBoolean(QStringLiteral("OptionsMenu"), true);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxCentre(id));
    QTRY_VERIFY(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible());
    QTest::mouseClick(Child<TPanelEntry>(*Form, "OpenPersonBtn"), Qt::LeftButton);
    EXPECT_FALSE(Child<TSlideOverlay>(*Form, "OpenLayout")->isVisible()) << "every entry hides the menu at once";
    EXPECT_EQ(shown, (QList<int>{id, id}));
}

TEST_F(PersonActions, AddChildrenDrawsTheNewChild)
{
    int parent = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000003.db"), [&](TTreeDataBase& db) { parent = Person(db, QStringLiteral("Max"), 0); }));
    Menu(parent);
    Form->AddChildrenBtnClick();
    WaitLoaded();
    TIDList childs;
    Db().GetChilds(parent, childs);
    ASSERT_EQ(childs.size(), 1);
    const int child = childs.first();
    EXPECT_EQ(Int(child, "GENDER"), 0);
    EXPECT_EQ(Int(child, "PARENT1"), parent);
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
    Form->AddParentBtnClick();
    WaitLoaded();
    const int first = Int(kid, "PARENT1");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Int(first, "GENDER"), 0) << "a person without parents gets a male parent";
    EXPECT_EQ(Int(kid, "PARENT2"), 0);
    EXPECT_EQ(CoupleCount(), 0);
    EXPECT_TRUE(Shown(first));

    Menu(kid);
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
        db.SetSettingInteger(QStringLiteral("CurrentID"), kid);
    }));
    Menu(kid);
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
    const double width = Root()->Width();
    Menu(woman);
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
        QBuffer data;
        data.setData("file");
        data.open(QIODevice::ReadOnly);
        db.AddPhoto(kid, QDateTime::currentDateTime(), data, QImage());
        data.seek(0);
        db.AddDocument(kid, QStringLiteral("txt"), QStringLiteral("note"), data);
        db.SetSettingInteger(QStringLiteral("CurrentID"), mum);
    }));
    ASSERT_TRUE(Shown(kid));
    ASSERT_EQ(Root()->PersonID, mum);
    (void)dad;
    QList<int> removing;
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
    EXPECT_EQ(CoupleCount(), 1) << "only the parents' couple is left";
    EXPECT_EQ(Db().GetPhotoCount(), 0);
    EXPECT_EQ(Db().GetDocumentCount(), 0);
    EXPECT_FALSE(Form->Host().IsLoading()) << "removing a non-root node reloads nothing";
    EXPECT_EQ(Root()->PersonID, mum);
    EXPECT_TRUE(Root()->Childs.isEmpty());
}

TEST_F(PersonActions, RemovingTheRootReloadsAroundTheFirstAndTheLastShowsThePanel)
{
    int a = 0, b = 0;
    OpenAndWait(MakeTree(QStringLiteral("10000009.db"), [&](TTreeDataBase& db) {
        a = Person(db, QStringLiteral("A"), 0);
        b = Person(db, QStringLiteral("B"), 1);
        db.SetSettingInteger(QStringLiteral("CurrentID"), b);
    }));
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
        Form->DeletePersonBtnClick();
    }
    EXPECT_EQ(Db().GetPersonCount(), 0);
    EXPECT_EQ(Root(), nullptr);
    EXPECT_TRUE(Child<TSlideOverlay>(*Form, "CreateLayout")->isVisible());
}
