#include "treeview/TreeViewHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>
#include <vector>

#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"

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
    FDataBase.SetSettingInteger(QStringLiteral("CurrentID"), ID);
    FProgressValue = 0;
    FProgressText = LoadProgressText(0, 0);
    emit LoadStarted();
    emit ProgressChanged(FProgressValue, FProgressMaximum, FProgressText);
    FContentHidden = true;
    FContent->setVisible(false);
    BeginUpdate();
    FEndReported = false;
    FLoadThread = std::make_unique<TLoadThread>(*this, ID, FGenerationLimit);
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
