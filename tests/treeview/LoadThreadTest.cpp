/*
 * Tests the tree view's loader through TTreeViewHost. LoadID starts a load that runs in steps:
 * LoadStarted fires at once, ProgressChanged fires as it goes and LoadStopped fires at the end,
 * with the content layer hidden meanwhile. The resulting node tree is checked through Root,
 * FindLayout and the fixture's box and child ID helpers. Further tests cover the generation limit,
 * cycles in parent links, reloading a person already drawn, a second load during a running one,
 * cancelling, a store error and destroying the host mid-load.
 */
#include "TreeFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Gives the load tests TTreeFixture's store, settings and host under their own suite name.
class LoadThread : public TTreeFixture
{
};

} // namespace

// Halves round to even: 1/8 is 12.5 giving 12, 3/8 is 37.5 giving 38, 3/200 is 1.5 giving 2, and
// 1/200 is 0.5 giving 0. A maximum of zero or below gives "0 %" whatever the position. A position
// past the maximum is not capped: 13/10 gives "130 %".
TEST(LoadProgressText, RoundsHalvesToEven)
{
    const struct {
        int Pos, Max;
        const char* Text;
    } cases[] = {
        {0, 0, "0 %"},  {5, 0, "0 %"},    {3, -1, "0 %"},   {0, 10, "0 %"},    {1, 8, "12 %"},
        {3, 8, "38 %"}, {1, 200, "0 %"},  {3, 200, "2 %"},  {199, 200, "100 %"}, {10, 10, "100 %"},
        {13, 10, "130 %"}, {1, 3, "33 %"}, {2, 3, "67 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.Pos).arg(c.Max).toStdString());
        EXPECT_EQ(LoadProgressText(c.Pos, c.Max), QString::fromLatin1(c.Text));
    }
}

TEST_F(LoadThread, LonePersonGivesOneCentredBoxAt100Percent)
{
    const int a = Person(QStringLiteral("Alone"));
    QSignalSpy started(Host.get(), &TTreeViewHost::LoadStarted);
    QSignalSpy progress(Host.get(), &TTreeViewHost::ProgressChanged);
    QSignalSpy stopped(Host.get(), &TTreeViewHost::LoadStopped);
    QSignalSpy centred(Host.get(), &TTreeViewHost::CenterRequested);
    Host->LoadID(a);
    // LoadStarted fires within LoadID, and the content layer stays hidden until the load ends.
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(Host->ContentLayer()->isVisible());
    Host->WaitForLoad();

    ASSERT_NE(Host->Root(), nullptr);
    EXPECT_EQ(AllNodes(Host->Root()).size(), 1);
    EXPECT_EQ(BoxIDs(Host->Root()), QList<int>{a});
    EXPECT_EQ(Host->ProgressText(), QStringLiteral("100 %"));
    EXPECT_EQ(progress.last()[2].toString(), QStringLiteral("100 %"));
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(Host->ContentLayer()->isVisible());
    ASSERT_EQ(centred.size(), 1);
    // The centre request carries one point in scene coordinates; the (150, 100) offset is the same
    // one the reload test adds to a box's position.
    EXPECT_EQ(centred[0][0].toPointF(), QPointF(30 + 150, 50 + 100));
    // The loaded person is stored as the CurrentID setting.
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), a);
    EXPECT_FALSE(Host->IsLoading());
    // A finished load keeps its loader, whose ErrorMessage stays empty on success.
    EXPECT_EQ(Host->LoadThread()->ErrorMessage, QString());
}

TEST_F(LoadThread, GenerationLimitOne)
{
    // Grandparents G1+G2 -> parents P (+ partner Q) and aunt U -> start S
    // (+ partner T) and sibling B -> grandchild K of S and nephew N of B.
    const int g1 = Person(QStringLiteral("G1"));
    const int g2 = Person(QStringLiteral("G2"), 1);
    Couple(g1, g2);
    const int p = Person(QStringLiteral("P"), 0, g1, g2);
    const int q = Person(QStringLiteral("Q"), 1);
    Couple(p, q);
    const int u = Person(QStringLiteral("U"), 1, g1, g2);
    const int s = Person(QStringLiteral("S"), 0, p, q);
    const int t = Person(QStringLiteral("T"), 1);
    Couple(s, t);
    const int b = Person(QStringLiteral("B"), 0, p, q);
    const int c = Person(QStringLiteral("C"), 0, s, t);
    const int k = Person(QStringLiteral("K"), 0, c);
    const int n = Person(QStringLiteral("N"), 0, b);
    Q_UNUSED(u);

    // Limit 1 from S reaches one generation up (P and Q) and one down (C). This cuts off G1 and
    // G2, the grandchild K, and the sibling B's child N.
    Settings->SetBoolean(QStringLiteral("LimitGenerations"), true);
    Settings->SetInteger(QStringLiteral("MaxGenerations"), 1);
    Load(s);
    EXPECT_EQ(Host->LoadThread()->MaxGenerations, 1);
    TTreeControl* root = Host->Root();
    // The second parent (Q) is the node above, the first beside it as partner.
    EXPECT_EQ(root->PersonID, q);
    EXPECT_EQ(BoxIDs(root), (QList<int>{q, p}));
    EXPECT_EQ(ChildIDs(root), (QList<int>{s, b}));
    TTreeControl* sn = Host->FindLayout(s);
    EXPECT_EQ(BoxIDs(sn), (QList<int>{s, t}));        // partners always drawn
    EXPECT_EQ(ChildIDs(sn), QList<int>{c});           // children drawn
    EXPECT_TRUE(Host->FindLayout(c)->Childs.isEmpty()); // grandchildren not
    EXPECT_TRUE(Host->FindLayout(b)->Childs.isEmpty()); // sibling without children
    for (int none : {g1, g2, k, n})
        EXPECT_EQ(Host->FindLayout(none), nullptr);
    // The cut-off shows as buttons: the sibling's children, the parents' parents.
    const TPersonRec& bRec = Host->FindLayout(b)->Persons[0];
    EXPECT_TRUE(ButtonShown(bRec.ChildExpandImage, bRec.ChildButton));
    const TPersonRec& pRec = root->Persons[1];
    EXPECT_TRUE(ButtonShown(pRec.ParentExpandImage, pRec.ParentButton));

    // Without "LimitGenerations" the number has no effect.
    Settings->SetBoolean(QStringLiteral("LimitGenerations"), false);
    // Cleared first: loading a person already drawn would otherwise extend the old drawing instead
    // of building anew.
    Host->ClearDrawing();
    Load(s);
    // With LimitGenerations off, the loader's MaxGenerations is 0 and no generation is cut off.
    EXPECT_EQ(Host->LoadThread()->MaxGenerations, 0);
    EXPECT_NE(Host->FindLayout(k), nullptr);
    EXPECT_NE(Host->FindLayout(n), nullptr);
}

TEST_F(LoadThread, SiblingsBranchCountsFromOne)
{
    // Limit 2: the start person shows two generations below, a sibling one.
    const int p = Person(QStringLiteral("P"));
    const int s = Person(QStringLiteral("S"), 0, p);
    const int b = Person(QStringLiteral("B"), 0, p);
    const int s1 = Person(QStringLiteral("S1"), 0, s);
    const int s2 = Person(QStringLiteral("S2"), 0, s1);
    const int b1 = Person(QStringLiteral("B1"), 0, b);
    const int b2 = Person(QStringLiteral("B2"), 0, b1);
    // The limit is set on the host directly here, not through Settings.
    Host->SetGenerationLimit(2);
    Load(s);
    EXPECT_NE(Host->FindLayout(s2), nullptr);
    // S reaches two generations down (S2), but the sibling's branch counts B itself as its first
    // step, so it gets only B1 and not B2.
    EXPECT_NE(Host->FindLayout(b1), nullptr);
    EXPECT_EQ(Host->FindLayout(b2), nullptr);
}

TEST_F(LoadThread, SharedChildOfACoupleIsDrawnOnce)
{
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"), 1);
    Couple(a, b);
    const int c = Person(QStringLiteral("C"), 0, a, b);
    Load(a);
    TTreeControl* root = Host->Root();
    EXPECT_EQ(BoxIDs(root), (QList<int>{a, b}));
    // C, a child of both A and B, hangs once under the couple's node.
    EXPECT_EQ(ChildIDs(root), QList<int>{c});
    QList<TTreeControl*> shown;
    Host->FindPerson(c, shown);
    EXPECT_EQ(shown.size(), 1);
    // The partner's child button stays hidden, as it has no child left to expand.
    EXPECT_FALSE(ButtonShown(root->Persons[1].ChildExpandImage, root->Persons[1].ChildButton));
}

TEST_F(LoadThread, UnlinkedParentsDrawOnlyTheSecond)
{
    const int p1 = Person(QStringLiteral("P1"));
    const int p2 = Person(QStringLiteral("P2"), 1);
    const int s = Person(QStringLiteral("S"), 0, p1, p2);
    Load(s);
    TTreeControl* root = Host->Root();
    // P1 and P2 are not a couple, so only the second parent becomes the node above S and the first
    // is drawn nowhere.
    EXPECT_EQ(BoxIDs(root), QList<int>{p2});
    EXPECT_EQ(ChildIDs(root), QList<int>{s});
    QList<TTreeControl*> shown;
    Host->FindPerson(p1, shown);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(LoadThread, ACycleEnds)
{
    // A is its own grandparent: A -> B -> A.
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"), 0, a);
    // Makes A a parent of its own parent B, closing the loop A -> B -> A.
    Db.SetPersonInteger(a, QStringLiteral("PARENT1"), b);
    const int lone = Person(QStringLiteral("Own parent"));
    Db.SetPersonInteger(lone, QStringLiteral("PARENT1"), lone);
    Load(a);
    // The walk ends with two nodes and the progress at 100 %.
    EXPECT_EQ(AllNodes(Host->Root()).size(), 2);
    EXPECT_EQ(Host->ProgressText(), QStringLiteral("100 %"));
    Host->ClearDrawing();
    Load(lone);
    // A person who is their own parent yields a single node.
    EXPECT_EQ(AllNodes(Host->Root()).size(), 1);
}

TEST_F(LoadThread, LoadingAPersonAlreadyDrawnKeepsAndExtendsTheDrawing)
{
    const int a = Person(QStringLiteral("A"));
    const int k = Person(QStringLiteral("K"), 0, a);
    const int g = Person(QStringLiteral("G"), 0, k);
    const int gg = Person(QStringLiteral("GG"), 0, g);
    Host->SetGenerationLimit(1);
    Load(a);
    TTreeControl* root = Host->Root();
    TTreeControl* kn = Host->FindLayout(k);
    ASSERT_NE(kn, nullptr);
    EXPECT_EQ(Host->FindLayout(g), nullptr);

    QSignalSpy centred(Host.get(), &TTreeViewHost::CenterRequested);
    // No ClearDrawing: loading K, already drawn under A, keeps the root and K's node and adds only
    // K's next generation, G, under the limit of 1.
    Load(k);
    EXPECT_EQ(Host->Root(), root); // same drawing, same nodes
    EXPECT_EQ(Host->FindLayout(k), kn);
    EXPECT_NE(Host->FindLayout(g), nullptr);
    EXPECT_EQ(Host->FindLayout(gg), nullptr);
    ASSERT_EQ(centred.size(), 1);
    // The expected point is the middle of K's box, mapped from the node into scene coordinates.
    const QPointF boxCentre = kn->mapToScene(kn->Persons[0].PersonRect->pos() + QPointF(150, 100));
    EXPECT_EQ(centred[0][0].toPointF(), boxCentre);
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), k);
}

TEST_F(LoadThread, StartPersonBelowAnotherNodeKeepsItsPlace)
{
    // K is drawn under A, but its stored parent is now somebody else: the
    // walk upward must not hang a parent above a node that is not the root.
    const int a = Person(QStringLiteral("A"));
    const int k = Person(QStringLiteral("K"), 0, a);
    Load(a);
    const int z = Person(QStringLiteral("Z"));
    // K's stored parent now points at Z, while the drawing still has K under A.
    Db.SetPersonInteger(k, QStringLiteral("PARENT1"), z);
    Load(k);
    EXPECT_EQ(Host->Root()->PersonID, a);
    EXPECT_EQ(Host->FindLayout(z), nullptr);
    EXPECT_EQ(Host->FindLayout(k)->ParentNode(), Host->Root());
}

TEST_F(LoadThread, SecondLoadWhileLoadingDoesNothing)
{
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"));
    // Keep the first load busy in its steps while the second call comes.
    QList<int> kids;
    // Fifty children keep the first load running while the second LoadID is called.
    for (int i = 0; i < 50; ++i)
        kids.append(Person(QStringLiteral("K%1").arg(i), 0, a));
    Host->LoadID(a);
    ASSERT_TRUE(Host->IsLoading());
    TLoadThread* first = Host->LoadThread();
    // A call during a running load is ignored: the loader stays and CurrentID still holds a.
    Host->LoadID(b);
    EXPECT_EQ(Host->LoadThread(), first);
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), a);
    Host->WaitForLoad();
    EXPECT_EQ(Host->Root()->PersonID, a);
    EXPECT_EQ(Host->Root()->Childs.size(), 50);

    // Once finished, the next load frees the old loader and runs.
    Load(b);
    // The finished loader is replaced on the next load, which builds a drawing rooted at b.
    EXPECT_NE(Host->LoadThread(), nullptr);
    EXPECT_EQ(Host->Root()->PersonID, b);
}

TEST_F(LoadThread, CancelEndsTheLoadAndClosesTheTree)
{
    const int a = Person(QStringLiteral("A"));
    // Four hundred children keep the load running long enough for the cancel to land mid-load.
    for (int i = 0; i < 400; ++i)
        Person(QStringLiteral("K%1").arg(i), 0, a);
    QSignalSpy closeTree(Host.get(), &TTreeViewHost::CloseTreeRequested);
    QSignalSpy stopped(Host.get(), &TTreeViewHost::LoadStopped);
    int progressSteps = 0;
    // Cancel from inside the load, as the overlay's button would: after a
    // few progress steps have been served.
    QObject::connect(Host.get(), &TTreeViewHost::ProgressChanged, Host.get(), [&] {
        // The zero-delay timer runs the cancel from the event loop once the fifth progress signal
        // has returned, not inside its emission.
        if (++progressSteps == 5)
            QTimer::singleShot(0, Host.get(), [&] { Host->LoadProgressCancelBtnClick(); });
    });
    Host->LoadID(a);
    // Waits up to 60 seconds for the cancel to request closing the tree.
    QTRY_VERIFY_WITH_TIMEOUT(!closeTree.isEmpty(), 60000);
    EXPECT_EQ(Host->LoadThread(), nullptr); // freed by the cancel
    EXPECT_FALSE(Host->IsUpdating());
    EXPECT_TRUE(Host->ContentLayer()->isVisible());
    EXPECT_GE(stopped.size(), 1);
    ASSERT_NE(Host->Root(), nullptr);
    EXPECT_LT(Host->Root()->Childs.size(), 400); // stopped early
    // Even a cancelled load leaves the progress text at "100 %".
    EXPECT_EQ(Host->ProgressText(), QStringLiteral("100 %"));
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), a);
}

TEST_F(LoadThread, StoreErrorEndsTheLoadWithItsMessage)
{
    const int a = Person(QStringLiteral("A"));
    Person(QStringLiteral("K"), 0, a);
    // A file whose PERSONS lacks MARRYNAME: filling a box fails in a step.
    Db.CloseDB();
    {
        // With the store closed, a raw connection drops MARRYNAME from PERSONS; the store is then
        // reopened on the altered file.
        TSqliteConnection c;
        TSqliteOpenOptions o;
        c.Open(Dir.filePath(QStringLiteral("tree.db")), o);
        c.Exec(QStringLiteral("ALTER TABLE PERSONS DROP COLUMN MARRYNAME"));
        c.Close();
    }
    Db.OpenDB(Dir.filePath(QStringLiteral("tree.db")));
    QSignalSpy failed(Host.get(), &TTreeViewHost::LoadFailed);
    QSignalSpy closeTree(Host.get(), &TTreeViewHost::CloseTreeRequested);
    QSignalSpy stopped(Host.get(), &TTreeViewHost::LoadStopped);
    Load(a);
    // Exactly one LoadFailed, whose message names the missing column and is kept as the loader's
    // ErrorMessage.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0][0].toString().contains(QStringLiteral("MARRYNAME"))) << failed[0][0].toString().toStdString();
    EXPECT_EQ(Host->LoadThread()->ErrorMessage, failed[0][0].toString());
    EXPECT_EQ(closeTree.size(), 1);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(Host->ContentLayer()->isVisible());
    EXPECT_FALSE(Host->IsUpdating());
}

TEST_F(LoadThread, HostGoingAwayStopsARunningLoad)
{
    const int a = Person(QStringLiteral("A"));
    // Two hundred children keep the load running when the host is destroyed.
    for (int i = 0; i < 200; ++i)
        Person(QStringLiteral("K%1").arg(i), 0, a);
    Host->LoadID(a);
    ASSERT_TRUE(Host->IsLoading());
    // Destroying the host mid-load is the whole check: the test passes if this returns.
    Host.reset(); // must neither hang nor crash
    SUCCEED();
}
