#include <QRandomGenerator>

#include <functional>

#include "TreeFixture.h"
#include "store/TreeColumns.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "treeview/TreeUndoStack.h"
#include "treeview/TreeWalk.h"

using namespace TreeColumns;

namespace {

/// A drawing whose host follows the edits of the store.
class TreeEditsView : public TTreeFixture
{
protected:
    void SetUp() override
    {
        TTreeFixture::SetUp();
        Edits = std::make_unique<TTreeEdits>(Db, &Notifier);
        QObject::connect(&Notifier, &TTreeNotifier::Changed, Host.get(), &TTreeViewHost::ApplyChanges);
    }
    void TearDown() override
    {
        Host->WaitForLoad();
        Edits.reset();
        TTreeFixture::TearDown();
    }

    TTreeControl* Node(int id) const { return Host->FindLayout(id); }
    QString NameShown(int id) const
    {
        QList<TTreeControl*> nodes;
        Host->FindPerson(id, nodes);
        if (nodes.isEmpty())
            return QStringLiteral("<not drawn>");
        return nodes.first()->Persons[nodes.first()->IndexOfPerson(id)].PersonRect->NameText();
    }

    TTreeNotifier Notifier;
    std::unique_ptr<TTreeEdits> Edits;
    std::unique_ptr<TTreeEdit> Last; ///< the last edit done
};

} // namespace

// The plan a removal is checked against is the loader's own walk: for a
// tangled family (pedigree loops, half-siblings, second marriages, persons
// in both parent slots of nobody) and any generation limit both give the
// same drawing from every start person.
TEST_F(TreeEditsView, TheFreshLoadPlanIsWhatTheLoaderDraws)
{
    QRandomGenerator random(20261212);
    QList<int> ids;
    for (int i = 0; i < 40; ++i) {
        const int p1 = ids.isEmpty() || random.bounded(4) == 0 ? 0 : ids[random.bounded(int(ids.size()))];
        const int p2 = ids.isEmpty() || random.bounded(3) == 0 ? 0 : ids[random.bounded(int(ids.size()))];
        ids << Person(QStringLiteral("P%1").arg(i), random.bounded(2), p1, p2 == p1 ? 0 : p2);
        if (i > 0 && random.bounded(3) == 0)
            Couple(ids.last(), ids[random.bounded(int(ids.size()) - 1)]);
    }
    for (const int limit : {0, 1, 2}) {
        Host->SetGenerationLimit(limit);
        for (const int start : {ids[0], ids[7], ids[20], ids[39]}) {
            SCOPED_TRACE(QStringLiteral("limit %1, start %2").arg(limit).arg(start).toStdString());
            Host->ClearDrawing();
            Load(start);
            const TreePlan::TShape drawn = TreePlan::DrawingShape(Host->Root());
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_EQ(drawn, TreePlan::FreshLoadShape(Db, start, limit));
            EXPECT_TRUE(Host->MatchesFreshLoad());
        }
    }
}

// The person editor's edits show in the drawing without any window calling
// another: the host follows the notifier.
TEST_F(TreeEditsView, EditsOfRelativesAndFieldsShowInTheDrawing)
{
    const int dad = Person(QStringLiteral("Dad"), 0);
    const int mum = Person(QStringLiteral("Mum"), 1);
    Couple(dad, mum);
    const int kid = Person(QStringLiteral("Kid"), 0, dad, mum);
    const int lone = Person(QStringLiteral("Lone"), 1);
    const int other = Person(QStringLiteral("Other"), 1);
    Db.SetSettingInteger(TreeKeys::CurrentID, kid);
    Load(kid);
    ASSERT_EQ(Host->Root()->PersonID, mum);
    int couple = 0;

    struct Case
    {
        const char* Name;
        std::function<void()> Edit;
        std::function<bool()> Shown;
    };
    const Case cases[] = {
        {"a new first name", [&] { Edits->SetPersonString(kid, FirstName, QStringLiteral("Karl")); },
         [&] { return NameShown(kid).contains(QStringLiteral("Karl")); }},
        {"its undo", [&] { Edits->Undo(*Last); }, [&] { return NameShown(kid).contains(QStringLiteral("Kid")); }},
        {"a partner linked", [&] { couple = Edits->LinkPartner(kid, lone); },
         [&] { return BoxIDs(Node(kid)) == QList<int>{kid, lone}; }},
        {"the partner unlinked", [&] { Edits->UnlinkPartner(couple); },
         [&] { return BoxIDs(Node(kid)) == QList<int>{kid}; }},
        {"a child linked to the root", [&] { Edits->LinkChild(mum, other); },
         [&] { return ChildIDs(Node(mum)) == QList<int>{kid, other}; }},
        {"the child unlinked", [&] { Edits->UnlinkChild(mum, other); },
         [&] { return ChildIDs(Node(mum)) == QList<int>{kid}; }},
        {"the parents swapped: the drawing stays", [&] { Edits->MoveParentDown(kid, dad); },
         [&] { return Host->Root()->PersonID == mum && ChildIDs(Node(mum)) == QList<int>{kid}; }},
        {"a parent unlinked: the person's node becomes the root",
         [&] { Edits->UnlinkParent(kid, dad); },
         [&] { return Node(dad) == nullptr && Host->Root()->PersonID == mum; }},
        // Back in the second slot, the father is drawn above the person now.
        {"and undone", [&] { Edits->Undo(*Last); },
         [&] { return Host->Root()->PersonID == dad && BoxIDs(Node(dad)) == QList<int>{dad, mum}; }},
    };
    Edits->Done = [this](std::unique_ptr<TTreeEdit> e) { Last = std::move(e); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Edit();
        Host->WaitForLoad();
        EXPECT_TRUE(c.Shown());
        EXPECT_TRUE(Host->MatchesFreshLoad());
    }
}

// The undo stack holds every edit once; an undo that fails keeps both the
// file and the stack's position, so the next undo tries the same edit.
TEST_F(TreeEditsView, AFailedUndoKeepsTheStackWhereItWas)
{
    TTreeUndoStack stack(*Edits);
    const int root = Person(QStringLiteral("Root"), 0);
    Load(root);
    const int child = Edits->AddChild(root);
    Host->WaitForLoad();
    Edits->SetPersonString(child, FirstName, QStringLiteral("Ada"));
    ASSERT_EQ(stack.count(), 2);
    ASSERT_EQ(stack.index(), 2);

    Edits->FailAfterWrites = 0;
    EXPECT_THROW(stack.undo(), EDatabaseError);
    EXPECT_EQ(stack.index(), 2);
    EXPECT_EQ(Db.GetPersonString(child, FirstName, QString()), QStringLiteral("Ada"));
    EXPECT_TRUE(NameShown(child).contains(QStringLiteral("Ada")));

    Edits->FailAfterWrites = -1;
    stack.undo();
    stack.undo();
    EXPECT_EQ(stack.index(), 0);
    EXPECT_FALSE(Db.PersonExists(child));
    EXPECT_EQ(Node(child), nullptr);
    stack.redo();
    Host->WaitForLoad();
    EXPECT_TRUE(Db.PersonExists(child));
    EXPECT_TRUE(Host->MatchesFreshLoad());
    EXPECT_EQ(ChildIDs(Node(root)), QList<int>{child});
}
