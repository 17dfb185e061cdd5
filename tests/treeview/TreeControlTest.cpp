#include "TreeFixture.h"

#include <QRandomGenerator>

namespace {

// Empty subclass that only names the test suite; all state and helpers come from TTreeFixture.
class TreeControl : public TTreeFixture
{
};

/// Everything the layout decides about a drawing, in pre-order, as text
/// (readable when two drawings differ).
QStringList Geometry(TTreeControl* root)
{
    // Formats a rectangle as "x,y wxh"; for example QRectF(178, 0, 4, 150) becomes "178,0 4x150".
    auto r = [](const QRectF& x) {
        return QStringLiteral("%1,%2 %3x%4").arg(x.x()).arg(x.y()).arg(x.width()).arg(x.height());
    };
    // A hidden line prints as "-", so the rectangle it still holds never makes two drawings
    // differ.
    auto line = [&](const TNodeRect& l) { return l.Visible ? r(l.Rect) : QStringLiteral("-"); };
    QStringList out;
    for (TTreeControl* n : AllNodes(root)) {
        // One string per node in AllNodes pre-order, so drawings compare equal only if their nodes
        // also come in the same order.
        QString s = QStringLiteral("node %1 at %2,%3 size %4x%5 partner %6 horiz %7")
                        .arg(n->PersonID)
                        .arg(n->x())
                        .arg(n->y())
                        .arg(n->Width())
                        .arg(n->Height())
                        .arg(line(n->PartnerLine), line(n->HorizChildLine));
        // Appends one segment per box, holding its position and its four line or button places.
        for (const TPersonRec& e : n->Persons)
            s += QStringLiteral(" | box %1 at %2,%3 parent %4 child %5 pb %6 cb %7")
                     .arg(e.ID())
                     .arg(e.PersonRect->x())
                     .arg(e.PersonRect->y())
                     .arg(line(e.ParentLine), line(e.ChildLine), line(e.ParentExpandImage),
                          line(e.ChildExpandImage));
        out << s;
    }
    return out;
}

/// The lookups by brute force: a pre-order walk over the drawing.
TTreeControl* WalkFindLayout(TTreeControl* root, int id)
{
    // Returns the first match in pre-order; FindLayout must pick the same node when a person is
    // drawn in several nodes.
    for (TTreeControl* n : AllNodes(root))
        if (n->PersonID == id)
            return n;
    return nullptr;
}

// Collects every node for which HasPartner(id) is true, in pre-order, and returns an empty list
// when there is none.
QList<TTreeControl*> WalkFindPerson(TTreeControl* root, int id)
{
    QList<TTreeControl*> out;
    for (TTreeControl* n : AllNodes(root))
        if (n->HasPartner(id))
            out.append(n);
    return out;
}

} // namespace

TEST_F(TreeControl, SingleNodeIsOneSlotWithItsBoxAtTheTemplatePlace)
{
    const int a = Person(QStringLiteral("Ann"));
    TTreeControl* n = Root(a);
    // The width is a 300-wide box plus a 30 margin on each side; the height is 50 above the
    // 200-high box plus 50 below it.
    EXPECT_EQ(n->Width(), 360);
    EXPECT_EQ(n->Height(), 300);
    ASSERT_EQ(n->Persons.size(), 1);
    const TPersonRec& e = n->Persons[0];
    EXPECT_EQ(e.ID(), a);
    EXPECT_EQ(e.PersonRect->pos(), QPointF(30, 50));
    EXPECT_EQ(e.PersonRect->boundingRect().size(), QSizeF(300, 200));
    EXPECT_FALSE(n->PartnerLine.Visible);
    EXPECT_FALSE(n->HorizChildLine.Visible);
    EXPECT_FALSE(e.ParentLine.Visible);
    EXPECT_FALSE(e.ChildLine.Visible);
    EXPECT_FALSE(e.HasParent);
    EXPECT_FALSE(e.HasChild);
    // Buttons that were never shown need no item.
    EXPECT_EQ(e.ParentButton, nullptr);
    EXPECT_EQ(e.ChildButton, nullptr);
    EXPECT_EQ(Host->Root(), n);
    // With a single node, the drawing's rectangle is just the root's slot.
    EXPECT_EQ(Host->DrawingRect(), QRectF(0, 0, 360, 300));
}

TEST_F(TreeControl, CoupleWithThreeChildren)
{
    const int a = Person(QStringLiteral("Ann"), 1);
    const int b = Person(QStringLiteral("Bob"));
    Couple(a, b);
    const int c1 = Person(QStringLiteral("C1"), 0, a, b);
    const int c2 = Person(QStringLiteral("C2"), 0, a, b);
    const int c3 = Person(QStringLiteral("C3"), 0, a, b);
    TTreeControl* n = Root(a);
    n->AddPartner(b);
    QList<TTreeControl*> kids{n->AddChild(c1), n->AddChild(c2), n->AddChild(c3)};

    // Three child slots of 360 set the width; the height is two rows of 300.
    EXPECT_EQ(n->Width(), 1080);
    EXPECT_EQ(n->Height(), 600);
    // The two boxes fill 720 of the 1080, centred from 180, so the first box sits at 180 + 30 =
    // 210 and the second one slot later at 570.
    EXPECT_EQ(n->Persons[0].PersonRect->pos(), QPointF(210, 50));
    EXPECT_EQ(n->Persons[1].PersonRect->pos(), QPointF(570, 50));
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Each child takes the next 360 slot in the second row, starting at y 300.
        EXPECT_EQ(kids[j]->pos(), QPointF(360.0 * j, 300));
        // Children hang below their parents' node: line up to the slot's top, no button.
        const TPersonRec& e = kids[j]->Persons[0];
        EXPECT_TRUE(e.ParentLine.Visible);
        // x 178 = 30 + 150 - 2, the box centre minus half the line thickness; the line runs from
        // the slot top down to the box middle at 150.
        EXPECT_EQ(e.ParentLine.Rect, QRectF(178, 0, 4, 150));
        EXPECT_FALSE(ButtonShown(e.ParentExpandImage, e.ParentButton));
    }
    // The couple's children hang from the middle of the gap between the boxes.
    const TPersonRec& own = n->Persons[0];
    // The first box ends at 510 and the partner starts at 570, so the middle of the gap is 540,
    // minus 2 for the thickness.
    EXPECT_EQ(own.ChildLine.Rect, QRectF(210 + 330 - 2, 150, 4, 150));
    EXPECT_TRUE(own.ChildLine.Visible);
    EXPECT_TRUE(own.HasChild);
    EXPECT_FALSE(ButtonShown(own.ChildExpandImage, own.ChildButton));
    EXPECT_TRUE(n->HorizChildLine.Visible);
    // Runs from the first child's parent line (178) to the last one's (720 + 178 = 898) plus one
    // thickness, at y 296 = 300 - 4.
    EXPECT_EQ(n->HorizChildLine.Rect, QRectF(178, 296, 898 - 178 + 4, 4));
    EXPECT_TRUE(n->PartnerLine.Visible);
    // Starts at the first box centre (210 + 150) at y 150 - 2; the width is 300 per box minus 150,
    // so 450 for two boxes.
    EXPECT_EQ(n->PartnerLine.Rect, QRectF(360, 148, 450, 4));
    // All the partner's children are shared: no descendant button under it.
    EXPECT_FALSE(n->Persons[1].HasChild);
    EXPECT_FALSE(n->Persons[1].ChildLine.Visible);

    // A child of the partner from another relationship shows the button.
    const int other = Person(QStringLiteral("Other"));
    // Half's parents are b and another person, not a, so b now has a child that is not drawn;
    // UpdateChild refreshes b's box.
    Person(QStringLiteral("Half"), 0, b, other);
    n->UpdateChild(b);
    const TPersonRec& partner = n->Persons[1];
    EXPECT_TRUE(partner.HasChild);
    // The line stops at 256, where the 30-high button starts; the button x of 705 = 570 + 150 - 15
    // centres it under the box.
    EXPECT_EQ(partner.ChildLine.Rect, QRectF(570 + 150 - 2, 150, 4, 106));
    EXPECT_TRUE(ButtonShown(partner.ChildExpandImage, partner.ChildButton));
    EXPECT_EQ(partner.ChildButton->pos(), QPointF(570 + 150 - 15, 256));
}

TEST_F(TreeControl, FourEntriesCentreTheirOnlyChild)
{
    const int a = Person(QStringLiteral("A"));
    TTreeControl* n = Root(a);
    for (int i = 0; i < 3; ++i) {
        const int p = Person(QStringLiteral("P%1").arg(i), 1);
        Couple(a, p);
        n->AddPartner(p);
    }
    TTreeControl* k = n->AddChild(Person(QStringLiteral("K"), 0, a));
    // Four boxes are wider than the one child, so the child is centred: (1440 - 360) / 2 = 540.
    EXPECT_EQ(n->Width(), 1440);
    EXPECT_EQ(n->Height(), 600);
    EXPECT_EQ(k->pos(), QPointF(540, 300));
    EXPECT_EQ(n->Persons[3].PersonRect->x(), 30 + 3 * 360);
    // 300 per box minus 150 gives 1050 for four boxes.
    EXPECT_EQ(n->PartnerLine.Rect.width(), 300 * 4 - 150);
}

TEST_F(TreeControl, OwnPersonWithChildrenNotDrawnShowsTheDescendantButton)
{
    const int a = Person(QStringLiteral("A"));
    Person(QStringLiteral("K"), 0, a);
    TTreeControl* n = Root(a);
    const TPersonRec& e = n->Persons[0];
    EXPECT_TRUE(e.HasChild);
    // With no child node, the line is shortened to end at the button: 150 + 106 = 256.
    EXPECT_EQ(e.ChildLine.Rect, QRectF(178, 150, 4, 106));
    EXPECT_TRUE(ButtonShown(e.ChildExpandImage, e.ChildButton));
    EXPECT_EQ(e.ChildButton->pos(), QPointF(165, 256));
    EXPECT_EQ(e.ChildButton->boundingRect().size(), QSizeF(30, 30));
    EXPECT_FALSE(n->HorizChildLine.Visible);
}

TEST_F(TreeControl, AddParentPutsANewRootOneSlotAbove)
{
    const int p = Person(QStringLiteral("Parent"));
    const int a = Person(QStringLiteral("Child"), 0, p);
    TTreeControl* r = Root(a);
    // A root with parents starts its parent line at the ancestor button.
    EXPECT_EQ(r->Persons[0].ParentLine.Rect, QRectF(178, 29, 4, 121));
    EXPECT_TRUE(ButtonShown(r->Persons[0].ParentExpandImage, r->Persons[0].ParentButton));
    EXPECT_EQ(r->Persons[0].ParentButton->pos(), QPointF(165, 14));

    // AddParent returns the new root, and the host's root moves to it; the old root shifts down
    // one row to y 300.
    TTreeControl* top = r->AddParent(p);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Host->Root(), top);
    EXPECT_EQ(r->ParentNode(), top);
    EXPECT_EQ(top->Childs, QList<TTreeControl*>{r});
    EXPECT_EQ(r->y(), 300);
    EXPECT_EQ(r->Persons[0].ParentLine.Rect, QRectF(178, 0, 4, 150));
    EXPECT_FALSE(ButtonShown(r->Persons[0].ParentExpandImage, r->Persons[0].ParentButton));
    EXPECT_TRUE(top->Persons[0].ChildLine.Visible);
    EXPECT_EQ(top->Persons[0].ChildLine.Rect.height(), 150);
    EXPECT_TRUE(top->HorizChildLine.Visible);
    EXPECT_EQ(top->Height(), 600);
    EXPECT_EQ(Host->DrawingRect(), QRectF(0, 0, 360, 600));

    // Only the root can take a parent.
    EXPECT_EQ(r->AddParent(Person(QStringLiteral("Other"))), nullptr);
    EXPECT_EQ(Host->Root(), top);
}

TEST_F(TreeControl, DeletePartner)
{
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"));
    const int c = Person(QStringLiteral("C"));
    TTreeControl* n = Root(a);
    n->AddPartner(b);
    n->AddPartner(c);
    EXPECT_EQ(n->Width(), 1080);

    // A person not shown: only the partner line's visibility is refreshed.
    n->PartnerLine.Visible = false;
    n->DeletePartner(Person(QStringLiteral("Nobody")));
    EXPECT_EQ(BoxIDs(n), (QList<int>{a, b, c}));
    EXPECT_TRUE(n->PartnerLine.Visible);

    n->DeletePartner(b);
    EXPECT_EQ(BoxIDs(n), (QList<int>{a, c}));
    // One box fewer: the width drops to 720 and the remaining partner moves to the second slot at
    // 360 + 30.
    EXPECT_EQ(n->Width(), 720);
    EXPECT_EQ(n->Persons[1].PersonRect->x(), 390);
    EXPECT_TRUE(n->PartnerLine.Visible);
    QList<TTreeControl*> found;
    Host->FindPerson(b, found);
    EXPECT_TRUE(found.isEmpty());

    // After this, the node's PersonID stays a even though its only box now shows c.
    n->DeletePartner(a); // entry 0 may go too
    EXPECT_EQ(BoxIDs(n), (QList<int>{c}));
    EXPECT_FALSE(n->PartnerLine.Visible);
    EXPECT_EQ(n->PersonID, a);
}

TEST_F(TreeControl, DeleteChildFreesTheSubtree)
{
    const int a = Person(QStringLiteral("A"));
    const int k1 = Person(QStringLiteral("K1"), 0, a);
    const int k2 = Person(QStringLiteral("K2"), 0, a);
    const int g = Person(QStringLiteral("G"), 0, k1);
    TTreeControl* n = Root(a);
    n->AddChild(k1)->AddChild(g);
    n->AddChild(k2);
    EXPECT_EQ(n->Width(), 720);
    // Removing k1 also removes g below it; k2 slides to x 0 and the node shrinks to one slot.
    n->DeleteChild(k1);
    EXPECT_EQ(ChildIDs(n), QList<int>{k2});
    EXPECT_EQ(Host->FindLayout(k1), nullptr);
    EXPECT_EQ(Host->FindLayout(g), nullptr);
    EXPECT_EQ(n->Width(), 360);
    EXPECT_EQ(n->Childs[0]->x(), 0);
    n->DeleteChild(k2);
    EXPECT_FALSE(n->HorizChildLine.Visible);
    // Children remain in the store: the button now offers them.
    EXPECT_TRUE(ButtonShown(n->Persons[0].ChildExpandImage, n->Persons[0].ChildButton));
}

TEST_F(TreeControl, DeleteParentKeepsOnlyTheSubtree)
{
    const int g = Person(QStringLiteral("G"));
    const int p = Person(QStringLiteral("P"), 0, g);
    const int s = Person(QStringLiteral("S"), 0, g);
    const int c = Person(QStringLiteral("C"), 0, p);
    const int k = Person(QStringLiteral("K"), 0, c);
    TTreeControl* top = Root(g);
    TTreeControl* pn = top->AddChild(p);
    top->AddChild(s);
    TTreeControl* cn = pn->AddChild(c);
    cn->AddChild(k);

    // DeleteParent on a non-root makes it the root and keeps only its own subtree (cn and k); g, p
    // and s leave the lookups.
    cn->DeleteParent(0);
    EXPECT_EQ(Host->Root(), cn);
    EXPECT_EQ(cn->ParentNode(), nullptr);
    EXPECT_EQ(AllNodes(cn).size(), 2);
    for (int gone : {g, p, s})
        EXPECT_EQ(Host->FindLayout(gone), nullptr);
    EXPECT_EQ(Host->FindLayout(k), cn->Childs[0]);
    // Now a root with parents: the line starts at the ancestor button.
    EXPECT_TRUE(ButtonShown(cn->Persons[0].ParentExpandImage, cn->Persons[0].ParentButton));
    EXPECT_EQ(cn->Persons[0].ParentLine.Rect.y(), 29);

    // On the root itself nothing happens.
    cn->DeleteParent(0);
    EXPECT_EQ(Host->Root(), cn);
}

TEST_F(TreeControl, LookupsReturnNodesInPreOrder)
{
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"), 0, a);
    const int c = Person(QStringLiteral("C"), 0, a);
    const int x = Person(QStringLiteral("X"));
    TTreeControl* root = Root(a);
    TTreeControl* bn = root->AddChild(b);
    TTreeControl* cn = root->AddChild(c);
    // Created later in the subtree that comes first: the index must still
    // answer in pre-order, not in order of creation.
    TTreeControl* xUnderC = cn->AddChild(x);
    bn->AddPartner(x);
    TTreeControl* xUnderB = bn->AddChild(x);

    EXPECT_EQ(Host->FindLayout(x), xUnderB);
    QList<TTreeControl*> found{root};
    // FindPerson appends to the list it is given, so root stays in front even though it does not
    // hold x; bn matches through its partner box.
    Host->FindPerson(x, found); // appends
    EXPECT_EQ(found, (QList<TTreeControl*>{root, bn, xUnderB, xUnderC}));
    found.clear();
    Host->FindPerson(a, found);
    EXPECT_EQ(found, QList<TTreeControl*>{root});
    EXPECT_EQ(Host->FindLayout(Person(QStringLiteral("Undrawn"))), nullptr);

    // A node that is not part of the drawing is not found.
    auto* loose = new TTreeControl(*Host);
    loose->SetID(a);
    EXPECT_EQ(Host->FindLayout(a), root);
    delete loose;

    // After ClearDrawing, both lookups come back empty.
    Host->ClearDrawing();
    EXPECT_EQ(Host->FindLayout(a), nullptr);
    found.clear();
    Host->FindPerson(x, found);
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(TreeControl, IndexAgreesWithAWalkAfterRandomChanges)
{
    // Random family and random node operations; after each step the indexed
    // lookups must give what a pre-order walk gives.
    QRandomGenerator rng(20240611);
    QList<int> ids;
    for (int i = 0; i < 12; ++i)
        ids.append(Person(QStringLiteral("P%1").arg(i), i % 2, i > 1 ? ids[rng.bounded(i)] : 0));
    TTreeControl* root = Root(ids[0]);
    // Each step applies one random operation to a random node; cases 0 and 1 double the weight of
    // AddChild, and the caps keep the drawing at most 40 nodes and 4 boxes per node.
    for (int step = 0; step < 300; ++step) {
        QList<TTreeControl*> nodes = AllNodes(Host->Root());
        TTreeControl* n = nodes[rng.bounded(static_cast<int>(nodes.size()))];
        const int id = ids[rng.bounded(static_cast<int>(ids.size()))];
        switch (rng.bounded(6)) {
        case 0:
        case 1:
            if (nodes.size() < 40)
                n->AddChild(id);
            break;
        case 2:
            if (n->Persons.size() < 4)
                n->AddPartner(id);
            break;
        case 3:
            if (!n->Childs.isEmpty())
                n->DeleteChild(n->Childs[rng.bounded(static_cast<int>(n->Childs.size()))]->PersonID);
            break;
        case 4:
            n->DeletePartner(id);
            break;
        case 5:
            // In case 5, one time in four the node is cut to its own subtree; otherwise a parent
            // is added above the current root.
            if (rng.bounded(4) == 0)
                n->DeleteParent(0);
            else if (nodes.size() < 40)
                Host->Root()->AddParent(id);
            break;
        }
        // DeleteParent and AddParent replace the root, so the walk must start from the host's
        // current one.
        root = Host->Root();
        for (int probe : ids) {
            SCOPED_TRACE(QStringLiteral("step %1 person %2").arg(step).arg(probe).toStdString());
            // ASSERT stops at the first disagreement, and the trace names the step and the person.
            ASSERT_EQ(Host->FindLayout(probe), WalkFindLayout(root, probe));
            QList<TTreeControl*> found;
            Host->FindPerson(probe, found);
            ASSERT_EQ(found, WalkFindPerson(root, probe));
        }
    }
}

TEST_F(TreeControl, ArrangingInUpdateModeEndsWithTheSameLayout)
{
    // The same family built with immediate arrangement and inside an update
    // (as during a load) must be laid out identically.
    QList<int> ids;
    for (int i = 0; i < 30; ++i)
        ids.append(Person(QStringLiteral("P%1").arg(i), i % 2, i > 0 ? ids[(i - 1) / 3] : 0));
    auto build = [&] {
        // Clearing first lets the second build start from an empty drawing.
        Host->ClearDrawing();
        TTreeControl* root = Root(ids[5]);
        QList<TTreeControl*> nodes{root};
        for (int i = 6; i < 30; ++i) {
            // (i * 7) % nodes.size() spreads the new children over nodes already placed; every
            // fourth i also gives that node the partner ids[i - 3].
            TTreeControl* parent = nodes[(i * 7) % nodes.size()];
            nodes.append(parent->AddChild(ids[i]));
            if (i % 4 == 0)
                parent->AddPartner(ids[i - 3]);
        }
        // ids[5]'s parent is ids[1], and ids[1]'s is ids[0], so two AddParent calls stack them
        // above the root.
        Host->Root()->AddParent(ids[1])->AddParent(ids[0]);
        nodes[3]->DeletePartner(ids[0]);
        return Geometry(Host->Root());
    };
    const QStringList immediate = build();
    Host->BeginUpdate();
    const QStringList before = build();
    Host->EndUpdate();
    const QStringList deferred = Geometry(Host->Root());
    // Inside BeginUpdate nothing is arranged, so the drawing differs until EndUpdate lays it out.
    EXPECT_NE(before, immediate); // nothing was arranged during the update
    EXPECT_EQ(deferred, immediate);
}

TEST_F(TreeControl, UpdateStyleWithResizeReArrangesEveryNode)
{
    const int a = Person(QStringLiteral("A"));
    const int b = Person(QStringLiteral("B"));
    Couple(a, b);
    TTreeControl* n = Root(a);
    n->AddPartner(b);
    TTreeControl* k = n->AddChild(Person(QStringLiteral("K"), 0, a, b));
    TTreeControl* g = k->AddChild(Person(QStringLiteral("G"), 0, k->PersonID));

    Style.LineSize = 2;
    Style.LineColor = 0xFF0000FF;
    // With false, only thickness and colour change: the lines keep their x from the 4-thick
    // layout, while their y follows the new thickness (149 = 150 - 1, 298 = 300 - 2).
    n->UpdateStyle(false);
    // Look only: thickness and colour, positions kept.
    EXPECT_EQ(n->PartnerLine.Rect.y(), 149);
    EXPECT_EQ(n->HorizChildLine.Rect.y(), 298);
    EXPECT_EQ(g->Persons[0].ParentLine.Rect, QRectF(178, 0, 2, 150));
    EXPECT_EQ(g->Persons[0].ParentLine.Color, 0xFF0000FFu);
    EXPECT_EQ(n->HorizChildLine.Color, 0xFF0000FFu);

    n->UpdateStyle(true);
    // Re-arranging recentres the line: 30 + 150 - 1 = 179.
    EXPECT_EQ(g->Persons[0].ParentLine.Rect, QRectF(179, 0, 2, 150));
    EXPECT_EQ(n->Persons[0].ChildLine.Rect.x(), 30 + 330 - 1);
    // k is centred at (720 - 360) / 2 = 180, so its parent line (180 + 179) sits right under the
    // gap line at 359, and the span is just one thickness, 2.
    EXPECT_EQ(n->HorizChildLine.Rect.width(), 2 + (30 + 330 - 1) - (180 + 179));
}
