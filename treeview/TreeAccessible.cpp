/*
 * Exposes the person boxes of a graphics view to screen readers. A factory gives each
 * QGraphicsView viewport an interface whose children are the visible person boxes in reading
 * order, rebuilt from the scene on every query. Each box gets a registered interface, kept in a
 * per-viewport cache of ids, and that interface checks on every use that its box is still shown.
 * Activating a box queues the host's PersonClicked signal with the box's tag.
 * InstallTreeAccessibility registers the factory once.
 */
#include "treeview/TreeAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QPointer>

#include <algorithm>

#include "treeview/TreeControl.h"
#include "treeview/TreeViewHost.h"

namespace {

/// The person boxes a view shows, top to bottom and left to right, as a
/// reader goes through a page.
QList<TPersonBox*> BoxesOf(const QGraphicsView* view)
{
    QList<TPersonBox*> boxes;
    if (!view || !view->scene())
        return boxes;
    // The scene is scanned and sorted on every call; only visible items of the person box type are
    // taken, which is what the static_cast below relies on.
    for (QGraphicsItem* item : view->scene()->items())
        if (item->type() == TPersonBox::Type && item->isVisible())
            boxes << static_cast<TPersonBox*>(item);
    std::sort(boxes.begin(), boxes.end(), [](const TPersonBox* a, const TPersonBox* b) {
        const QPointF pa = a->scenePos();
        const QPointF pb = b->scenePos();
        // Ordered by the y of the scene position, then by x for equal y.
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return boxes;
}

/// One person box. The box is no QObject, so every use first checks that the
/// view still shows it (a reload frees boxes under a screen reader's feet).
class TPersonBoxAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TPersonBoxAccessible(QGraphicsView* view, TPersonBox* box)
        : FView(view)
        , FBox(box)
    {
    }

    TPersonBox* Box() const
    {
        // Membership in a fresh scan decides validity; the QPointer turns null when the view is
        // destroyed.
        return FView && BoxesOf(FView).contains(FBox) ? FBox : nullptr;
    }

    bool isValid() const override { return Box() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // The parent is the viewport's interface, which the factory below provides.
        return FView ? QAccessible::queryAccessibleInterface(FView->viewport()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const TPersonBox* box = Box();
        if (!box || t != QAccessible::Name)
            return {};
        QString dates = box->DateText();
        // "\r\n" is replaced first so it becomes a single separator: a name N with dates
        // "1900\n1970" reads "N, 1900, 1970".
        dates.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        dates.replace(QLatin1Char('\n'), QStringLiteral(", "));
        return dates.isEmpty() ? box->NameText() : box->NameText() + QStringLiteral(", ") + dates;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const TPersonBox* box = Box();
        if (!box)
            return {};
        // The scene rect becomes a view polygon and then its bounding box; the top left is mapped
        // to screen coordinates and the size is kept.
        const QRect inView = FView->mapFromScene(box->sceneBoundingRect()).boundingRect();
        return QRect(FView->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = false;
        s.invisible = !isValid();
        // Offscreen when the box's rectangle in the view misses the viewport entirely.
        s.offscreen = isValid() && !FView->viewport()->rect().intersects(FView->mapFromScene(FBox->sceneBoundingRect()).boundingRect());
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        TPersonBox* box = Box();
        if (!box || name != pressAction())
            return;
        // What a click does: the person action, after the event in progress.
        TTreeViewHost* host = &box->Node()->Host();
        const int id = box->Tag();
        QMetaObject::invokeMethod(host, [host, id] { emit host->PersonClicked(id); }, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QGraphicsView> FView;
    TPersonBox* FBox;
};

/// The tree view's viewport with the boxes as its children.
class TTreeViewportAccessible : public QAccessibleWidget
{
public:
    TTreeViewportAccessible(QWidget* viewport, QGraphicsView* view)
        : QAccessibleWidget(viewport, QAccessible::Client)
        , FView(view)
    {
    }

    int childCount() const override { return static_cast<int>(BoxesOf(FView).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<TPersonBox*> boxes = BoxesOf(FView);
        if (index < 0 || index >= boxes.size())
            return nullptr;
        // The index is into the current reading order, so after a reload the same index can name a
        // different box.
        return InterfaceOf(boxes[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Maps an interface back through the cached ids; one not cached, or whose box is no longer
        // shown, gives -1.
        for (auto it = FIds.cbegin(); it != FIds.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return static_cast<int>(BoxesOf(FView).indexOf(it.key()));
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y are screen coordinates, compared with each box's screen rect. The first box in
        // reading order that contains the point wins, and an interface is made for every box tried
        // on the way.
        for (TPersonBox* box : BoxesOf(FView)) {
            QAccessibleInterface* i = InterfaceOf(box);
            if (i->rect().contains(x, y))
                return i;
        }
        return nullptr;
    }

private:
    /// One interface per box for as long as the box lives; the cache of the
    /// accessibility framework owns it.
    QAccessibleInterface* InterfaceOf(TPersonBox* box) const
    {
        // A cached interface is reused while its box is still shown; a stale one is deleted before
        // a new one takes its place in the cache.
        if (const auto it = FIds.constFind(box); it != FIds.cend()) {
            QAccessibleInterface* known = QAccessible::accessibleInterface(it.value());
            if (known && known->isValid())
                return known;
            if (known)
                QAccessible::deleteAccessibleInterface(it.value());
        }
        auto* made = new TPersonBoxAccessible(FView, box);
        FIds.insert(box, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QPointer<QGraphicsView> FView;
    // Mutable because the const queries above fill the cache.
    mutable QHash<TPersonBox*, QAccessible::Id> FIds;
};

QAccessibleInterface* TreeAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Only a widget that is the viewport of a QGraphicsView gets this interface, and any graphics
    // view qualifies, not only the tree's. For anything else, nullptr lets Qt try its other
    // factories.
    auto* view = widget ? qobject_cast<QGraphicsView*>(widget->parentWidget()) : nullptr;
    if (!view || view->viewport() != widget)
        return nullptr;
    return new TTreeViewportAccessible(widget, view);
}

} // namespace

void InstallTreeAccessibility()
{
    static bool installed = false;
    // A second call does nothing, so the factory is never installed twice.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(TreeAccessibleFactory);
}
