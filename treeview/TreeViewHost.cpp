#include "treeview/TreeViewHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <vector>

#include "settings/Settings.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeWalk.h"

namespace {

/// The content layer: an empty item that carries the root node.
class TContentLayer : public QGraphicsItem
{
public:
    TContentLayer() { setFlag(ItemHasNoContents, true); }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

/// The chain of nodes from the topmost ancestor down to `node`.
QList<const TTreeControl*> PathFromTop(const TTreeControl* node)
{
    QList<const TTreeControl*> path;
    for (; node; node = node->ParentNode())
        path.prepend(node);
    return path;
}

/// Whether `a` comes before `b` in a pre-order walk of their common tree.
bool PreOrderBefore(const TTreeControl* a, const TTreeControl* b)
{
    const QList<const TTreeControl*> pa = PathFromTop(a);
    const QList<const TTreeControl*> pb = PathFromTop(b);
    qsizetype i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
        ++i;
    if (i == pa.size())
        return i != pb.size(); // a is b's ancestor (or b itself)
    if (i == pb.size() || i == 0)
        return false;
    const QList<TTreeControl*>& siblings = pa[i - 1]->Childs;
    return siblings.indexOf(const_cast<TTreeControl*>(pa[i])) < siblings.indexOf(const_cast<TTreeControl*>(pb[i]));
}

} // namespace

TTreeViewHost::TTreeViewHost(TTreeDataBase& db, TAppSettings& settings, TTreeStyle& style, QObject* parent)
    : QObject(parent)
    , FDataBase(db)
    , FSettings(settings)
    , FStyle(style)
    , FScene(new QGraphicsScene(this))
    , FProgressText(LoadProgressText(0, 0))
{
    // Nodes contain their subtrees, so the scene's own recursive walk with
    // culling serves painting and hit tests; a spatial index would only
    // slow down building and moving thousands of items.
    FScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // An explicit extent: without one the scene measures every item after
    // each change, which makes building a large drawing quadratic.
    UpdateSceneExtent();
    CreateContentLayer();
}

TTreeViewHost::~TTreeViewHost()
{
    // Nothing may be told of the load's end any more.
    FCloseWhenEnded = false;
    if (FLoadThread) {
        FLoadThread->requestInterruption();
        FLoadThread->Steps().WaitFor();
    }
    FLoadThread.reset();
    ClearDrawing();
    FClearing = true;
    delete FScene;
    FScene = nullptr;
}

void TTreeViewHost::CreateContentLayer()
{
    FContent = new TContentLayer;
    FContent->setVisible(!FContentHidden);
    FScene->addItem(FContent);
}

TTreeControl* TTreeViewHost::CreateRootNode()
{
    auto* node = new TTreeControl(*this);
    if (FUpdating && (!FRoot || !FRoot->scene())) {
        // A drawing built from scratch during an update stays outside the
        // scene until the update ends: the scene would otherwise re-walk the
        // path to every new item after each step.
        node->FParentNode = nullptr;
        FRoot = node;
    } else {
        PlaceOnContent(node);
    }
    return node;
}

void TTreeViewHost::PlaceOnContent(TTreeControl* node)
{
    node->SetParentNode(nullptr);
    FRoot = node;
}

void TTreeViewHost::FlushPolish()
{
    // Items wait in the scene's polish queue until the event loop runs it;
    // removing items from a long queue is slow, so empty it first.
    QCoreApplication::sendPostedEvents(FScene, QEvent::MetaCall);
}

void TTreeViewHost::DetachTopDown(TTreeControl* node)
{
    // Freeing an item costs time in proportion to its depth; with every node
    // taken off its parent first (parents before children, so each has a
    // short way up), freeing a deep drawing stays linear.
    QList<TTreeControl*> stack{node};
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        for (TTreeControl* c : std::as_const(n->Childs)) {
            c->setParentItem(nullptr);
            stack.append(c);
        }
    }
}

void TTreeViewHost::FreeNode(TTreeControl* node)
{
    if (!node)
        return;
    FlushPolish();
    // Taken apart bottom-up from a flat list: child nodes are no longer
    // child items, so each node must be freed on its own.
    QList<TTreeControl*> nodes;
    QList<TTreeControl*> stack{node};
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        nodes.append(n);
        stack.append(n->Childs);
    }
    DetachTopDown(node);
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        (*it)->Childs.clear();
        delete *it;
    }
}

void TTreeViewHost::ClearDrawing()
{
    if (!FScene)
        return;
    FlushPolish();
    // Clearing the scene drops its item bookkeeping before freeing the
    // items, which frees a large drawing far faster than item by item.
    FClearing = true;
    FOwnIndex.clear();
    FShowIndex.clear();
    if (FRoot) {
        const bool inScene = FRoot->scene() != nullptr;
        if (inScene)
            DetachTopDown(FRoot); // every node becomes a top-level item the scene frees
        else
            FreeNode(FRoot);
    }
    FScene->clear();
    FRoot = nullptr;
    FContent = nullptr;
    FClearing = false;
    CreateContentLayer();
    UpdateSceneExtent();
}

QRectF TTreeViewHost::DrawingRect() const
{
    if (!FRoot)
        return {};
    return QRectF(FRoot->scenePos(), QSizeF(FRoot->Width(), FRoot->Height()));
}

void TTreeViewHost::UpdateSceneExtent()
{
    const QRectF drawing = DrawingRect();
    // A null rectangle would hand the extent back to the scene's own
    // measuring; keep a token one without a drawing.
    FScene->setSceneRect(drawing.isEmpty() ? QRectF(0, 0, 1, 1) : drawing);
}

std::shared_ptr<const TreeLayout::TBoxLook> TTreeViewHost::BoxLook()
{
    TreeLayout::TBoxLook now = TreeLayout::TBoxLook::FromStyle(FStyle);
    if (!FBoxLook || !(*FBoxLook == now))
        FBoxLook = std::make_shared<const TreeLayout::TBoxLook>(std::move(now));
    return FBoxLook;
}

void TTreeViewHost::BeginUpdate()
{
    FUpdating = true;
}

void TTreeViewHost::EndUpdate()
{
    if (!FUpdating)
        return;
    FUpdating = false;
    ArrangePending();
    if (FRoot && !FRoot->scene())
        JoinScene();
    UpdateSceneExtent();
}

void TTreeViewHost::JoinScene()
{
    // The drawing built off-scene joins the content node by node, parents
    // first: a subtree added whole, or shown after being hidden, costs the
    // scene time in proportion to its size for every item in it.
    QList<TTreeControl*> order;
    QList<TTreeControl*> stack{FRoot};
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        order.append(n);
        for (auto it = n->Childs.crbegin(); it != n->Childs.crend(); ++it)
            stack.append(*it);
    }
    DetachTopDown(FRoot);
    FRoot->setParentItem(FContent);
    for (TTreeControl* n : std::as_const(order))
        for (TTreeControl* c : std::as_const(n->Childs))
            c->setParentItem(n);
}

void TTreeViewHost::MarkDirty(TTreeControl* node)
{
    node->FLayoutDirty = true;
    for (TTreeControl* p = node->ParentNode(); p && !p->FLayoutDirty; p = p->ParentNode())
        p->FLayoutDirty = true;
}

void TTreeViewHost::ArrangePending()
{
    if (!FRoot)
        return;
    // Post-order without recursion (a drawing may be thousands of
    // generations deep): a node is arranged when it was marked or when one of
    // its child nodes was arranged.
    struct TFrame
    {
        TTreeControl* Node;
        qsizetype Next;
        bool ChildArranged;
    };
    std::vector<TFrame> stack;
    stack.push_back({FRoot, 0, false});
    while (!stack.empty()) {
        TFrame& f = stack.back();
        if (f.Next < f.Node->Childs.size()) {
            TTreeControl* child = f.Node->Childs[f.Next++];
            stack.push_back({child, 0, false});
            continue;
        }
        const bool arrange = f.Node->FLayoutDirty || f.ChildArranged;
        if (arrange) {
            f.Node->ArrangeSelf();
            f.Node->FLayoutDirty = false;
        }
        stack.pop_back();
        if (arrange && !stack.empty())
            stack.back().ChildArranged = true;
    }
}

// ------------------------------------------------------------------- loading

void TTreeViewHost::LoadID(int ID)
{
    if (FLoadThread) {
        if (!FLoadThread->isFinished())
            return;
        FLoadThread.reset();
    }
    // A tree file that cannot be written is still drawn; it just does not
    // remember where it was looked at.
    if (!FDataBase.IsReadOnly())
        FDataBase.SetSettingInteger(TreeKeys::CurrentID, ID);
    FProgressValue = 0;
    FProgressText = LoadProgressText(0, 0);
    emit LoadStarted();
    emit ProgressChanged(FProgressValue, FProgressMaximum, FProgressText);
    FContentHidden = true;
    FContent->setVisible(false);
    BeginUpdate();
    FEndReported = false;
    FLoadThread = std::make_unique<TLoadThread>(*this, ID, EffectiveGenerationLimit());
    connect(&FLoadThread->Steps(), &TWorkerSteps::Ended, this, &TTreeViewHost::LoaderEnded);
}

void TTreeViewHost::StopThread()
{
    FContentHidden = false;
    FContent->setVisible(true);
    EndUpdate();
    emit LoadStopped();
}

void TTreeViewHost::ErrorThread(const QString& s)
{
    emit LoadFailed(s);
    StopThread();
    CloseWhenLoadEnds();
}

void TTreeViewHost::LoadProgressCancelBtnClick()
{
    if (FLoadThread) {
        if (!StopLoad()) {
            // A cancel from inside a step: the loader sees the stop when
            // the step returns, makes its final steps and ends.
            CloseWhenLoadEnds();
            return;
        }
        FLoadThread.reset();
    }
    StopThread();
    emit CloseTreeRequested();
}

bool TTreeViewHost::IsLoading() const
{
    return FLoadThread && !FLoadThread->isFinished();
}

bool TTreeViewHost::WaitForLoad()
{
    if (!FLoadThread)
        return true;
    if (!FLoadThread->Steps().WaitFor())
        return false;
    LoaderEnded();
    return true;
}

bool TTreeViewHost::StopLoad()
{
    if (!FLoadThread)
        return true;
    FLoadThread->requestInterruption();
    return WaitForLoad();
}

void TTreeViewHost::CloseWhenLoadEnds()
{
    if (FLoadThread && !FLoadThread->isFinished()) {
        FCloseWhenEnded = true;
        return;
    }
    FCloseWhenEnded = false;
    emit CloseTreeRequested();
}

void TTreeViewHost::LoaderEnded()
{
    // Reached from the wait and from the queued end signal, whichever comes first.
    if (FEndReported)
        return;
    FEndReported = true;
    emit LoadEnded();
    if (!FCloseWhenEnded)
        return;
    FCloseWhenEnded = false;
    emit CloseTreeRequested();
}

void TTreeViewHost::SetProgress(int value, int maximum)
{
    FProgressValue = value;
    FProgressMaximum = maximum;
    FProgressText = LoadProgressText(value, maximum);
    emit ProgressChanged(value, maximum, FProgressText);
}

void TTreeViewHost::CenterID(int ID)
{
    QList<TTreeControl*> nodes;
    FindPerson(ID, nodes);
    if (nodes.isEmpty())
        return;
    const TTreeControl* node = nodes.first();
    const int i = node->IndexOfPerson(ID);
    if (i < 0)
        return;
    const TPersonBox* box = node->Persons[i].PersonRect;
    const QRectF r(box->pos(), box->boundingRect().size());
    const QPointF centre = node->mapToScene(r.center());
    if (FView)
        FView->centerOn(centre);
    emit CenterRequested(centre);
}

// -------------------------------------------------------------------- lookups

bool TTreeViewHost::InDrawing(const TTreeControl* node) const
{
    if (!FRoot)
        return false;
    while (const TTreeControl* p = node->ParentNode())
        node = p;
    return node == FRoot;
}

TTreeControl* TTreeViewHost::FindLayout(int ID) const
{
    const auto it = FOwnIndex.constFind(ID);
    if (it == FOwnIndex.constEnd())
        return nullptr;
    TTreeControl* best = nullptr;
    for (TTreeControl* node : *it)
        if (InDrawing(node) && (!best || PreOrderBefore(node, best)))
            best = node;
    return best;
}

void TTreeViewHost::FindPerson(int ID, QList<TTreeControl*>& list) const
{
    const auto it = FShowIndex.constFind(ID);
    if (it == FShowIndex.constEnd())
        return;
    QList<TTreeControl*> nodes;
    for (TTreeControl* node : *it)
        if (!nodes.contains(node) && InDrawing(node))
            nodes.append(node);
    std::sort(nodes.begin(), nodes.end(), PreOrderBefore);
    list.append(nodes);
}

void TTreeViewHost::IndexOwnPerson(TTreeControl* node, int oldID, int newID)
{
    if (oldID != 0) {
        auto it = FOwnIndex.find(oldID);
        if (it != FOwnIndex.end()) {
            it->removeOne(node);
            if (it->isEmpty())
                FOwnIndex.erase(it);
        }
    }
    if (newID != 0)
        FOwnIndex[newID].append(node);
}

void TTreeViewHost::IndexEntryAdded(TTreeControl* node, int ID)
{
    FShowIndex[ID].append(node);
}

void TTreeViewHost::IndexEntryRemoved(TTreeControl* node, int ID)
{
    auto it = FShowIndex.find(ID);
    if (it == FShowIndex.end())
        return;
    it->removeOne(node);
    if (it->isEmpty())
        FShowIndex.erase(it);
}

void TTreeViewHost::ExpandClick(int ID)
{
    // Not inside the button's own handler: the button goes with the drawing.
    QMetaObject::invokeMethod(
        this,
        [this, ID] {
            if (IsLoading())
                return;
            ClearDrawing();
            LoadID(ID);
        },
        Qt::QueuedConnection);
}

int TTreeViewHost::EffectiveGenerationLimit() const
{
    if (FGenerationLimit >= 0)
        return FGenerationLimit;
    // Without a stored number the limit is the one the settings window
    // shows for it, so that ticking "Limit to:" alone limits the drawing.
    return FSettings.GetBoolean(QStringLiteral("LimitGenerations"), false)
        ? std::max(0, FSettings.GetInteger(QStringLiteral("MaxGenerations"), SettingDefaults::MaxGenerations))
        : 0;
}

// ------------------------------------------------------------- following edits

template <class Fn>
void TTreeViewHost::ForEachShowing(int ID, Fn fn)
{
    if (ID <= 0)
        return;
    QList<TTreeControl*> nodes;
    FindPerson(ID, nodes);
    for (TTreeControl* n : std::as_const(nodes))
        fn(n);
}

int TTreeViewHost::FreshStartID()
{
    // As opening the file does: the current person, else the first one.
    int id = FDataBase.GetSettingInteger(TreeKeys::CurrentID, 0);
    if (id != 0 && !FDataBase.PersonExists(id))
        id = 0;
    if (id == 0)
        id = FDataBase.GetFirstPersonID();
    return id;
}

bool TTreeViewHost::MatchesFreshLoad()
{
    return MatchesFreshLoadFrom(FreshStartID());
}

bool TTreeViewHost::MatchesFreshLoadFrom(int start)
{
    if (start == 0)
        return FRoot == nullptr;
    return TreePlan::DrawingShape(FRoot) == TreePlan::FreshLoadShape(FDataBase, start, EffectiveGenerationLimit());
}

void TTreeViewHost::ApplyChanges(const TTreeChanges& changes)
{
    using namespace TreeColumns;
    if (IsLoading() || changes.IsEmpty())
        return;
    TTreeDataBase& db = FDataBase;
    bool check = changes.Replay && changes.Structural();
    bool rootRemoved = false;
    int reloadAround = 0;
    // Persons whose lines and buttons may change.
    QList<int> parentsOf, childsOf;

    // Removed persons leave the drawing: their nodes with the subtrees below,
    // and their boxes beside others.
    for (const TRecordChange& r : changes.Records) {
        if (r.Record != TTreeRecord::Person || r.Kind != TRecordChange::Removed)
            continue;
        check = true;
        childsOf << r.IntBefore(Parent1) << r.IntBefore(Parent2);
        for (TTreeControl* n = FindLayout(r.ID); n;) {
            if (TTreeControl* parent = n->ParentNode()) {
                if (!parent->HasChild(r.ID))
                    break;
                parent->DeleteChild(r.ID);
            } else {
                ClearDrawing();
                rootRemoved = true;
            }
            TTreeControl* next = FindLayout(r.ID);
            n = next != n ? next : nullptr;
        }
        ForEachShowing(r.ID, [&](TTreeControl* n) {
            while (n->HasPartner(r.ID))
                n->DeletePartner(r.ID);
        });
    }

    // Couples: a partner's box beside the node built around each side.
    for (const TRecordChange& r : changes.Records) {
        if (r.Record != TTreeRecord::Couple)
            continue;
        const bool added = r.Kind == TRecordChange::Added;
        const int a = added ? r.IntAfter(Partner1) : r.IntBefore(Partner1);
        const int b = added ? r.IntAfter(Partner2) : r.IntBefore(Partner2);
        childsOf << a << b;
        if (r.Kind == TRecordChange::Changed && !r.Fields.contains(Partner1) && !r.Fields.contains(Partner2))
            continue;
        if (r.Kind != TRecordChange::Added) {
            check = true;
            TIDList partners;
            db.GetPartners(a, partners);
            if (partners.contains(b))
                continue; // another couple of the two remains
            for (const auto& [own, other] : {std::pair{a, b}, std::pair{b, a}})
                if (TTreeControl* n = FindLayout(own); n && own != other)
                    n->DeletePartner(other);
        }
        if (r.Kind != TRecordChange::Removed) {
            const int a2 = r.IntAfter(Partner1);
            const int b2 = r.IntAfter(Partner2);
            for (const auto& [own, other] : {std::pair{a2, b2}, std::pair{b2, a2}})
                if (TTreeControl* n = FindLayout(own); n && other > 0 && own != other && !n->HasPartner(other))
                    n->AddPartner(other);
        }
    }

    // Parent links.
    bool linked = false;
    for (const TRecordChange& r : changes.Records) {
        if (r.Record != TTreeRecord::Person || r.Kind == TRecordChange::Removed)
            continue;
        const bool added = r.Kind == TRecordChange::Added;
        if (!added && !r.Fields.contains(Parent1) && !r.Fields.contains(Parent2))
            continue;
        const QList<int> before =
            added ? QList<int>{} : QList<int>{r.IntBefore(Parent1), r.IntBefore(Parent2)};
        const QList<int> after{r.IntAfter(Parent1), r.IntAfter(Parent2)};
        parentsOf << r.ID;
        childsOf << before << after;
        for (const int p : before) {
            if (p <= 0 || after.contains(p) || !db.PersonExists(p))
                continue;
            check = true;
            if (changes.Focus == r.ID && !changes.Replay) {
                // A parent unlinked from the person: the person's node becomes
                // the root, and its remaining parents are drawn anew.
                if (TTreeControl* n = FindLayout(r.ID); n && n->ParentNode()) {
                    n->DeleteParent(p);
                    if (db.HasParents(r.ID))
                        reloadAround = r.ID;
                }
            } else if (TTreeControl* n = FindLayout(p); n && n->HasChild(r.ID)) {
                n->DeleteChild(r.ID);
            }
        }
        for (const int p : after)
            if (p > 0 && !before.contains(p))
                linked = true;
    }
    if (linked && !changes.Replay && reloadAround == 0 && FindLayout(changes.Focus))
        reloadAround = changes.Focus;

    // Lines and buttons of the persons whose relatives changed.
    for (const int id : std::as_const(parentsOf))
        ForEachShowing(id, [id](TTreeControl* n) { n->UpdateParent(id); });
    for (const int id : std::as_const(childsOf))
        ForEachShowing(id, [id](TTreeControl* n) { n->UpdateChild(id); });

    // Data shown in the boxes.
    for (const TRecordChange& r : changes.Records) {
        if (r.Record != TTreeRecord::Person || r.Kind != TRecordChange::Changed)
            continue;
        bool shown = false;
        for (const QString& f : r.Fields)
            shown = shown || (f != Parent1 && f != Parent2);
        if (shown)
            ForEachShowing(r.ID, [&r](TTreeControl* n) { n->SetPersonData(r.ID); });
    }

    const TIDList addedPersons = changes.Added(TTreeRecord::Person);
    if (reloadAround != 0) {
        LoadID(reloadAround);
    } else if (rootRemoved || check || (!FRoot && !addedPersons.isEmpty())) {
        const int start = FreshStartID();
        if (start == 0) {
            if (FRoot)
                ClearDrawing();
            emit DrawingEmptied();
        } else if (rootRemoved || !MatchesFreshLoadFrom(start)) {
            ClearDrawing();
            LoadID(start);
        }
    }
    if (!IsLoading())
        emit DrawingChanged();
}
