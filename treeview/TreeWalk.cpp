/*
 * Builds the plan of a fresh load in memory, with no drawing, and reduces both that plan and the
 * drawn node tree to the same pre-order list of integers so the two can be compared. TPlanBuilder
 * gives TTreeWalk the builder calls it needs: it keeps plan nodes in a deque and indexes them by
 * their own person. FreshLoadShape runs the walk on a thread with a large stack, descendants first
 * and then ancestors, and passes any exception back to the caller. DrawingShape reads the same
 * shape from TTreeControl nodes.
 */
#include "treeview/TreeWalk.h"

#include <QHash>
#include <QThread>

#include <deque>
#include <exception>

#include "treeview/TreeControl.h"

namespace {

// As the loader's: the walks recurse once per generation.
constexpr uint PlanStackSize = 256u * 1024u * 1024u;

/// A node of the plan: persons and child nodes only.
struct TPlanNode
{
    int PersonID = 0;
    QList<int> Persons;
    QList<TPlanNode*> Childs;
    TPlanNode* Parent = nullptr;
};

/// Builds the plan of a fresh load in memory.
class TPlanBuilder
{
public:
    using TNode = TPlanNode;

    TPlanNode* NewNode(int ID)
    {
        // A deque keeps the address of every node stable as more are added, so the pointers held
        // in FOwn, Childs and Parent stay valid.
        TPlanNode& n = FNodes.emplace_back();
        n.PersonID = ID;
        n.Persons.append(ID);
        // insert keeps only the latest node per ID, so a sibling that LoadParents adds a second
        // time replaces the earlier entry.
        FOwn.insert(ID, &n);
        return &n;
    }
    TPlanNode* FindLayout(int ID) const { return FOwn.value(ID, nullptr); }
    bool HasPartner(TPlanNode* n, int ID) const { return n->Persons.contains(ID); }
    bool HasChild(TPlanNode* n, int ID) const
    {
        for (const TPlanNode* c : n->Childs)
            if (c->PersonID == ID)
                return true;
        return false;
    }
    TPlanNode* ParentNode(TPlanNode* n) const { return n->Parent; }
    bool AddPartner(TPlanNode* n, int ID)
    {
        n->Persons.append(ID);
        return true;
    }
    bool AddChild(TPlanNode* n, int ID, TPlanNode*& out)
    {
        out = NewNode(ID);
        out->Parent = n;
        n->Childs.append(out);
        return true;
    }
    bool AddParent(TPlanNode* n, int ID, TPlanNode*& out)
    {
        out = NewNode(ID);
        out->Childs.append(n);
        n->Parent = out;
        // Ancestors are always added above the current top, so each new parent becomes the root
        // that ShapeOf starts from.
        Root = out;
        return true;
    }

    TPlanNode* Root = nullptr;

private:
    std::deque<TPlanNode> FNodes;
    QHash<int, TPlanNode*> FOwn;
};

/// The pre-order shape of a node tree, without recursion.
template <class TNode, class TPersons, class TChilds>
TreePlan::TShape ShapeOf(const TNode* root, TPersons persons, TChilds childs)
{
    TreePlan::TShape shape;
    if (!root)
        return shape;
    // Children are pushed in reverse order, so the first child is popped next and the list comes
    // out in pre-order. For a root R with children A and B, the stack holds [B, A] and A follows
    // R.
    QList<const TNode*> stack{root};
    while (!stack.isEmpty()) {
        const TNode* n = stack.takeLast();
        const QList<int> ids = persons(n);
        // A node of person 5 with boxes 5 and 9 and two child nodes appends 5, 2, 5, 9, then 2.
        shape << n->PersonID << static_cast<int>(ids.size()) << ids;
        const auto& below = childs(n);
        shape << static_cast<int>(below.size());
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack.append(*it);
    }
    return shape;
}

} // namespace

namespace TreePlan {

TShape FreshLoadShape(TTreeDataBase& db, int startID, int maxGenerations)
{
    TShape shape;
    std::exception_ptr error;
    // The lambda catches everything, because an exception escaping the thread function would end
    // the program. The exception is stored and rethrown on the caller's thread.
    auto plan = [&] {
        try {
            TPlanBuilder builder;
            builder.Root = builder.NewNode(startID);
            TTreeWalk<TPlanBuilder> walk(db, builder, maxGenerations);
            TPlanNode* start = builder.Root;
            walk.LoadChilds(startID, 0, start);
            walk.LoadParents(startID, 0, 0, start);
            shape = ShapeOf(
                static_cast<const TPlanNode*>(builder.Root), [](const TPlanNode* n) { return n->Persons; },
                [](const TPlanNode* n) -> const QList<TPlanNode*>& { return n->Childs; });
        } catch (...) {
            error = std::current_exception();
        }
    };
    std::unique_ptr<QThread> thread(QThread::create(plan));
    // The stack size only takes effect when it is set before start().
    thread->setStackSize(PlanStackSize);
    thread->start();
    // The caller blocks here, so shape and error are read only after the thread has finished.
    thread->wait();
    if (error)
        std::rethrow_exception(error);
    return shape;
}

TShape DrawingShape(const TTreeControl* root)
{
    return ShapeOf(
        root,
        [](const TTreeControl* n) {
            QList<int> ids;
            for (const TPersonRec& rec : n->Persons)
                ids << rec.ID();
            return ids;
        },
        [](const TTreeControl* n) -> const QList<TTreeControl*>& { return n->Childs; });
}

} // namespace TreePlan
