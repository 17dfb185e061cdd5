#pragma once

#include <QList>

#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"

/// The walk of a tree load over the store, apart from what it builds: from
/// the start person its descendants with their partners, then the line of
/// ancestors, each ancestor with partners and with its other children and
/// their descendants. The loader builds the drawing with it (each addition a
/// step on the main thread); the plan of a fresh load is built with it
/// headless, so that the drawing can be checked against what a fresh load
/// would show.
///
/// `TBuilder` provides `TNode`, the lookups `FindLayout(int)` (a node whose
/// own person is the person, or null), `HasPartner(TNode*, int)`,
/// `HasChild(TNode*, int)`, `ParentNode(TNode*)`, and the additions
/// `AddPartner(TNode*, int)`, `AddChild(TNode*, int, TNode*&)` and
/// `AddParent(TNode*, int, TNode*&)`, which return false when the walk is to
/// stop. The walks recurse once per generation.
template <class TBuilder>
class TTreeWalk
{
public:
    using TNode = typename TBuilder::TNode;

    /// `maxGenerations` 0 means no limit.
    TTreeWalk(TTreeDataBase& db, TBuilder& builder, int maxGenerations)
        : FDb(db)
        , FBuilder(builder)
        , FMaxGenerations(maxGenerations)
    {
    }

    /// Descendants below node TC, whose own person is ID. False when stopped.
    bool LoadChilds(int ID, int Generation, TNode* TC)
    {
        TIDList partners;
        FDb.GetPartners(ID, partners);
        for (const int P : std::as_const(partners)) {
            if (!FBuilder.HasPartner(TC, P) && !FBuilder.AddPartner(TC, P))
                return false;
        }
        // Partners are shown also at the generation limit.
        if (FMaxGenerations > 0 && Generation >= FMaxGenerations)
            return true;
        TIDList childs;
        FDb.GetChilds(ID, childs);
        for (const int C : std::as_const(childs)) {
            // A person drawn as a node elsewhere is not drawn again: this
            // ends loops in the data and repeated subtrees.
            if (FBuilder.HasChild(TC, C) || FBuilder.FindLayout(C))
                continue;
            TNode* N = nullptr;
            if (!FBuilder.AddChild(TC, C, N) || !LoadChilds(C, Generation + 1, N))
                return false;
        }
        return true;
    }

    /// Ancestors above node TC, whose own person is ID. False when stopped.
    bool LoadParents(int ID, int Generation, int ChildGeneration, TNode* TC)
    {
        if (FMaxGenerations > 0 && Generation >= FMaxGenerations)
            return true;
        const int P1 = FDb.GetPersonInteger(ID, TreeColumns::Parent1, 0);
        const int P2 = FDb.GetPersonInteger(ID, TreeColumns::Parent2, 0);
        // With two parents the second becomes the node's own person and the
        // first is shown beside it, as its partner.
        int Q = 0;
        if (P1 > 0) {
            if (FBuilder.FindLayout(P1))
                return true;
            if (P2 > 0) {
                if (FBuilder.FindLayout(P2))
                    return true;
                Q = P2;
            } else {
                Q = P1;
            }
        } else {
            if (P2 <= 0 || FBuilder.FindLayout(P2))
                return true;
            Q = P2;
        }
        if (!FDb.PersonExists(Q))
            return true;
        // Only the root can take a parent node. A start node that hangs below
        // another node (drawn earlier as somebody's child) keeps its place.
        if (FBuilder.ParentNode(TC))
            return true;

        TNode* A = nullptr;
        if (!FBuilder.AddParent(TC, Q, A))
            return false;
        if (!A)
            return true;
        TIDList partners;
        FDb.GetPartners(Q, partners);
        for (const int P : std::as_const(partners)) {
            if (!FBuilder.HasPartner(A, P) && !FBuilder.AddPartner(A, P))
                return false;
        }
        TIDList childs;
        FDb.GetChilds(Q, childs);
        for (const int C : std::as_const(childs)) {
            if (FBuilder.HasChild(A, C))
                continue;
            // A sibling drawn elsewhere still gets a node here, without a subtree.
            const bool drawn = FBuilder.FindLayout(C) != nullptr;
            TNode* N = nullptr;
            if (!FBuilder.AddChild(A, C, N))
                return false;
            if (!drawn && !LoadChilds(C, ChildGeneration + 1, N))
                return false;
        }
        return LoadParents(Q, Generation + 1, ChildGeneration, A);
    }

private:
    TTreeDataBase& FDb;
    TBuilder& FBuilder;
    int FMaxGenerations;
};

class TTreeControl;

namespace TreePlan {

/// A drawing's shape in pre-order: for each node its own person, the number
/// of its boxes and their persons, the number of its child nodes, then the
/// child nodes the same way.
using TShape = QList<int>;

/// The shape a fresh load around `startID` draws from the store, with the
/// generation limit `maxGenerations` (0: none). Runs on a thread of its own
/// with a large stack while the caller waits (the walk recurses once per
/// generation); the caller must not use the store meanwhile.
TShape FreshLoadShape(TTreeDataBase& db, int startID, int maxGenerations);

/// The shape of the drawing below `root` (empty without a root).
TShape DrawingShape(const TTreeControl* root);

} // namespace TreePlan
