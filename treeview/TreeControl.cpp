/*
 * Builds the graphics items of the drawn family tree: a node item per family, person boxes inside
 * it and lazily created expand buttons. Every structural change on a node (partner, child or
 * parent added or removed) follows the same path: create or free entries, style them, fill them
 * from the store, recompute their connector lines and buttons, then ArrangeNode, which runs
 * ArrangeSelf on the node and then on each ancestor. The host is shared state throughout: it
 * supplies style, look and store, keeps an index of which node shows which person, and in update
 * mode suppresses repaints and defers arrangement. Boxes forward pointer events to host signals
 * and queue PersonClicked for a click without a drag; buttons hand clicks to the node's
 * ExpandClick, which passes them to the host.
 */
#include "treeview/TreeControl.h"

#include <QBuffer>
#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QImageReader>
#include <QPainterPath>
#include <QtMath>
#include <QWidget>

#include <algorithm>

#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "treeview/TreeViewHost.h"

namespace {

// Where a forwarded pointer position lies: the viewport of the view the
// event came through, as the view's own mouse handlers see it.
QPointF ViewportPosition(const QGraphicsSceneMouseEvent* event)
{
    // Maps the global screen position into the widget that delivered the event. Without a widget,
    // the scene position is returned instead, which is in scene coordinates rather than viewport
    // coordinates.
    if (const QWidget* w = event->widget())
        return QPointF(w->mapFromGlobal(event->screenPos()));
    return event->scenePos();
}

// This is the hover-event twin of the mouse overload; the two event types share no base that
// offers widget() and screenPos().
QPointF ViewportPosition(const QGraphicsSceneHoverEvent* event)
{
    if (const QWidget* w = event->widget())
        return QPointF(w->mapFromGlobal(event->screenPos()));
    return event->scenePos();
}

// Texts are stored with CR LF between lines; the painter wants a plain LF.
QString ShownText(const QString& text)
{
    // Only CR LF pairs are replaced, so a lone CR or LF passes through unchanged.
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// Name and date use the same flags, so their placement from TreeLayout and the actual drawing wrap
// the same way.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

// Scaling is requested only when `shown` is usable, the header gives a size, and the stored
// picture is larger in at least one dimension; boundedTo never enlarges a dimension. For example,
// full 800x600 with shown 100x120 decodes at 100x120, without keeping the aspect ratio. Full
// 800x60 gives 100x60, and full 80x60 is decoded as stored.
QImage DecodePortrait(const QByteArray& bytes, QSize shown)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader reads from the buffer, so the buffer must be open before size() and read() are
    // called.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (shown.isValid() && !shown.isEmpty() && full.isValid()
        && (full.width() > shown.width() || full.height() > shown.height()))
        reader.setScaledSize(shown.boundedTo(full));
    QImage picture;
    // A decode failure yields a null image, and the caller then falls back to the sample pictures.
    if (!reader.read(&picture))
        return QImage();
    return picture;
}

// ---------------------------------------------------------------- TPersonBox

TPersonBox::TPersonBox(TTreeControl* node, int tag)
    : FNode(node)
    , FTag(tag)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
}

// Looks are compared by shared pointer, so a fresh but equal look still counts as a change.
// prepareGeometryChange has to run before FLook changes because boundingRect is derived from the
// look's size, and it is skipped when only colours or fonts differ.
void TPersonBox::SetLook(std::shared_ptr<const TreeLayout::TBoxLook> look)
{
    if (look == FLook)
        return;
    if (!FLook || FLook->Size != look->Size)
        prepareGeometryChange();
    FLook = std::move(look);
    // In update mode no repaint is queued; the host shows the drawing as a whole afterwards.
    if (!FNode->Host().IsUpdating())
        update();
}

// All three parts are replaced together, so a caller that refreshes only the name must still pass
// the current date and picture.
void TPersonBox::SetContent(const QString& name, const QString& date, const QImage& picture)
{
    FName = name;
    FDate = date;
    FPicture = picture;
    if (!FNode->Host().IsUpdating())
        update();
}

// Applies the same CR LF conversion as paint, so the returned rectangles match the drawn text. A
// look must already be set.
TreeLayout::TTextPlacement TPersonBox::TextPlacement() const
{
    return TreeLayout::PlaceTexts(*FLook, ShownText(FName), ShownText(FDate));
}

QRectF TPersonBox::boundingRect() const
{
    // Without a look, the box has an empty rectangle, so it neither paints nor receives hits.
    return FLook ? QRectF(QPointF(0, 0), FLook->Size) : QRectF();
}

void TPersonBox::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!FLook)
        return;
    const TreeLayout::TBoxLook& look = *FLook;
    const QRectF box(QPointF(0, 0), look.Size);
    painter->save();
    // Antialiasing is switched on only for rounded corners, which keeps straight edges on whole
    // pixels.
    painter->setRenderHint(QPainter::Antialiasing, look.BorderRadius > 0);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    // Sheet: the fill takes the rounded shape of the box.
    if (look.BorderRadius > 0) {
        // Clipping to the rounded path gives the fill round corners. The inner save/restore drops
        // this clip again before the outline and texts are drawn.
        QPainterPath shape;
        shape.addRoundedRect(box, look.BorderRadius, look.BorderRadius);
        painter->save();
        painter->setClipPath(shape, Qt::IntersectClip);
        PaintFill(*painter, look.Fill, box);
        painter->restore();
    } else {
        PaintFill(*painter, look.Fill, box);
    }
    if (look.BorderWidth > 0) {
        // The outline lies inside the box, like the fill.
        const qreal half = look.BorderWidth / 2.0;
        QPen pen(QColor::fromRgba(look.BorderColor), look.BorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QRectF inner = box.adjusted(half, half, -half, -half);
        if (look.BorderRadius > 0)
            painter->drawRoundedRect(inner, std::max<qreal>(0, look.BorderRadius - half),
                                     std::max<qreal>(0, look.BorderRadius - half));
        else
            painter->drawRect(inner);
    }

    // Picture stretched into its column, the frame over the whole column.
    if (!FPicture.isNull() && !look.PhotoRect.isEmpty())
        painter->drawImage(look.PhotoRect, FPicture);
    // The frame is drawn after the picture, so it covers it, and it spans the whole picture column
    // (PhotoLayout), not just PhotoRect.
    if (!look.Frame.isNull() && !look.PhotoLayout.isEmpty())
        painter->drawImage(look.PhotoLayout, look.Frame);

    // Texts, clipped at the text column.
    if (!look.TextLayout.isEmpty()) {
        // The placement is recomputed on every paint from the converted texts, so changing the
        // content needs no cached layout.
        const QString name = ShownText(FName);
        const QString date = ShownText(FDate);
        const TreeLayout::TTextPlacement place = TreeLayout::PlaceTexts(look, name, date);
        // The clip is intersected with the current one, so text never spills out of the text
        // column; the final restore removes it.
        painter->setClipRect(look.TextLayout, Qt::IntersectClip);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        if (!name.isEmpty()) {
            painter->setFont(look.NameFont);
            painter->setPen(QColor::fromRgba(look.Name.Color));
            painter->drawText(place.Name, TextFlags, name);
        }
        if (!date.isEmpty()) {
            painter->setFont(look.DateFont);
            painter->setPen(QColor::fromRgba(look.Date.Color));
            painter->drawText(place.Date, TextFlags, date);
        }
    }
    painter->restore();
}

// Each press starts as "not dragged". Accepting the press makes this box the mouse grabber, which
// is what delivers the following move and release events to it.
void TPersonBox::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    TTreeControl* node = Node();
    node->MouseMoved = false;
    emit node->Host().BoxMouseDown(event->button(), event->modifiers(), ViewportPosition(event));
    event->accept();
}

// Only a move with the left button held marks a drag and shows the move cursor; every move is
// forwarded either way.
void TPersonBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    TTreeControl* node = Node();
    if (event->buttons() & Qt::LeftButton) {
        node->MouseMoved = true;
        setCursor(Qt::SizeAllCursor);
    }
    emit node->Host().BoxMouseMove(event->buttons(), event->modifiers(), ViewportPosition(event));
}

// The cursor is reset and the release is forwarded for any button before deciding whether this was
// a click.
void TPersonBox::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    TTreeControl* node = Node();
    setCursor(Qt::PointingHandCursor);
    TTreeViewHost& host = node->Host();
    emit host.BoxMouseUp(event->button(), event->modifiers(), ViewportPosition(event));
    // A click is a release over the box that ends a press without a drag.
    if (event->button() == Qt::LeftButton && !node->MouseMoved && boundingRect().contains(event->pos())) {
        const int id = FTag;
        // The tag is copied into the lambda, so the queued call never reads the box. The signal is
        // emitted from the event loop once this handler has returned, so its slots do not run
        // inside the box's own event handling.
        QMetaObject::invokeMethod(&host, [&host, id] { emit host.PersonClicked(id); }, Qt::QueuedConnection);
    }
}

// Hover moves reach the host as moves with no button held, so the host sees the pointer move while
// nothing is pressed.
void TPersonBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    emit Node()->Host().BoxMouseMove(Qt::NoButton, event->modifiers(), ViewportPosition(event));
}

// Resets the cursor in case the move cursor from a drag is still set.
void TPersonBox::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

// ------------------------------------------------------------- TExpandButton

TExpandButton::TExpandButton(TTreeControl* node, int tag)
    : FNode(node)
    , FTag(tag)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    // A z value of 1 draws the button above the sibling boxes, which keep the default of 0.
    setZValue(1); // in front of the boxes and lines of the node
}

void TExpandButton::SetGeometry(const QRectF& rect)
{
    // prepareGeometryChange is called only when the size differs, because boundingRect depends
    // only on FSize; a pure move needs just setPos.
    if (rect.size() != FSize) {
        prepareGeometryChange();
        FSize = rect.size();
    }
    setPos(rect.topLeft());
}

void TExpandButton::SetPicture(const QImage& picture)
{
    // Copies of one QImage share a cache key, so reapplying the template's picture causes no
    // repaint.
    if (picture.cacheKey() == FPicture.cacheKey())
        return;
    FPicture = picture;
    update();
}

QRectF TExpandButton::boundingRect() const
{
    return QRectF(QPointF(0, 0), FSize);
}

void TExpandButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // A button without a picture draws nothing, but it still takes clicks over its rectangle.
    if (FPicture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(boundingRect(), FPicture);
}

void TExpandButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting the press is required, otherwise the button never receives the release.
    event->accept();
}

void TExpandButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // As with boxes, the release must fall inside the button for the click to count.
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()))
        FNode->ExpandClick(FTag);
}

// -------------------------------------------------------------- TTreeControl

TTreeControl::TTreeControl(TTreeViewHost& host)
    : FHost(host)
    , FSize(TTreeStyle::SlotWidth, TTreeStyle::SlotHeight)
{
    // Every part of the subtree lies inside the node, so painting and hit
    // tests can skip whole subtrees outside the area of interest.
    setFlag(ItemContainsChildrenInShape, true);
    // The node itself takes no buttons; input goes to its boxes and buttons only.
    setAcceptedMouseButtons(Qt::NoButton);
    const TTreeStyle& s = host.Style();
    // The node's own lines start hidden. Only their vertical placement from the template matters
    // until ArrangeSelf sets left and width.
    HorizChildLine = {s.HorizChildLineRect(), s.LineColor, false};
    PartnerLine = {s.PartnerLineRect(), s.LineColor, false};
}

TTreeControl::~TTreeControl()
{
    // While the host clears the whole drawing, it skips these per-entry index updates. Otherwise
    // each entry is removed from the host's index, and the own-person mapping is moved from
    // PersonID to 0.
    if (!FHost.FClearing) {
        for (const TPersonRec& rec : std::as_const(Persons))
            FHost.IndexEntryRemoved(this, rec.ID());
        FHost.IndexOwnPerson(this, PersonID, 0);
    }
    if (FHost.FRoot == this)
        FHost.FRoot = nullptr;
    // Boxes, buttons and child nodes are child items; the base class frees them.
}

void TTreeControl::Repaint()
{
    if (!FHost.IsUpdating())
        update();
}

void TTreeControl::SetParentNode(TTreeControl* parent)
{
    // A null parent hangs the node under the content layer, so a node without a parent node still
    // stays in the drawing.
    FParentNode = parent;
    setParentItem(parent ? static_cast<QGraphicsItem*>(parent) : FHost.ContentLayer());
}

QRectF TTreeControl::boundingRect() const
{
    return QRectF(QPointF(0, 0), FSize);
}

void TTreeControl::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The node draws its connectors itself, behind its boxes and child nodes.
    auto fill = [painter](const TNodeRect& line) {
        // Hidden or empty lines are skipped. Child items paint above their parent, so these lines
        // always lie behind the boxes, buttons and child nodes.
        if (line.Visible && !line.Rect.isEmpty())
            painter->fillRect(line.Rect, QColor::fromRgba(line.Color));
    };
    fill(HorizChildLine);
    fill(PartnerLine);
    for (const TPersonRec& rec : std::as_const(Persons)) {
        fill(rec.ParentLine);
        fill(rec.ChildLine);
    }
}

int TTreeControl::IndexOfPerson(int ID) const
{
    // This is a linear search; with a duplicate ID only the first entry is found.
    for (qsizetype i = 0; i < Persons.size(); ++i)
        if (Persons[i].ID() == ID)
            return static_cast<int>(i);
    return -1;
}

void TTreeControl::SetID(int ID)
{
    // The index is told of the change from the old to the new own person before the box is
    // created. Entry 0 is the own person only if the node had no entries yet; otherwise the new
    // box is appended after the others.
    const int old = PersonID;
    PersonID = ID;
    FHost.IndexOwnPerson(this, old, ID);
    AddPartner(ID);
}

void TTreeControl::AddPartner(int ID)
{
    // The box goes through create, style, store data, parent and child lines, and then the
    // arrangement of this node and its ancestors.
    const int i = CreatePersonBox(ID);
    StylePersonBox(i);
    SetPersonData(ID);
    UpdateParent(ID);
    UpdateChild(ID);
    ArrangeNode(true);
    // The partner line shows from two entries on: one entry hides it, two or more show it.
    PartnerLine.Visible = Persons.size() >= 2;
    Repaint();
}

void TTreeControl::DeletePartner(int ID)
{
    const int i = IndexOfPerson(ID);
    // With no matching entry nothing is freed, but the partner line and repaint are still
    // refreshed.
    if (i >= 0) {
        FreeEntry(Persons[i]);
        Persons.removeAt(i);
        FHost.IndexEntryRemoved(this, ID);
        ArrangeNode(true);
    }
    PartnerLine.Visible = Persons.size() >= 2;
    Repaint();
}

bool TTreeControl::HasPartner(int ID) const
{
    return IndexOfPerson(ID) >= 0;
}

TTreeControl* TTreeControl::AddChild(int ID)
{
    auto* node = new TTreeControl(FHost);
    Childs.append(node);
    // Below this node from here on. Its boxes are built before it joins the
    // items of the drawing: every change to an item deep in the drawing costs
    // time in proportion to its depth.
    node->FParentNode = this;
    node->SetID(ID);
    node->setY(TTreeStyle::SlotHeight);
    // The child joins the items only here, after its boxes exist and it sits one slot height down.
    node->setParentItem(this);
    // UpdateChild now finds Childs non-empty, so the own box gets its child line without an expand
    // button, and the horizontal line appears.
    UpdateChild(PersonID);
    ArrangeNode(true);
    return node;
}

void TTreeControl::DeleteChild(int ID)
{
    // Only the first matching child is removed, and the host frees it. The lines are recomputed
    // even when nothing matched.
    for (qsizetype j = 0; j < Childs.size(); ++j) {
        if (Childs[j]->PersonID == ID) {
            TTreeControl* node = Childs.takeAt(j);
            FHost.FreeNode(node);
            break;
        }
    }
    UpdateChild(PersonID);
    ArrangeNode(true);
}

bool TTreeControl::HasChild(int ID) const
{
    for (const TTreeControl* c : Childs)
        if (c->PersonID == ID)
            return true;
    return false;
}

TTreeControl* TTreeControl::AddParent(int ID)
{
    if (FHost.Root() != this)
        return nullptr;
    // This node is appended to the new parent's Childs before SetID. As a result, the UpdateChild
    // inside the parent's AddPartner already takes the "has child nodes" branch for its own
    // person.
    TTreeControl* parent = FHost.CreateRootNode();
    parent->Childs.append(this);
    parent->SetID(ID);
    SetParentNode(parent);
    setY(TTreeStyle::SlotHeight);
    // With a parent node now set, entry 0 here is laid out with the parent-node variant of the
    // parent line span.
    UpdateParent(PersonID);
    parent->UpdateChild(PersonID);
    ArrangeNode(true);
    return parent;
}

void TTreeControl::DeleteParent(int)
{
    TTreeControl* parent = ParentNode();
    if (!parent || !FHost.Root())
        return;
    // This node is unhooked from its parent, both in Childs and as an item, before the old root is
    // freed. Otherwise the old root would free this node along with its subtree.
    parent->Childs.removeOne(this);
    SetParentNode(nullptr);
    TTreeControl* oldRoot = FHost.Root();
    // The root pointer is cleared before the old root is freed.
    FHost.FRoot = nullptr;
    FHost.FreeNode(oldRoot);
    FHost.PlaceOnContent(this);
    // As the new top node, this node sits at the origin of the content layer. Its parent line is
    // recomputed without a parent node.
    setPos(0, 0);
    UpdateParent(PersonID);
    ArrangeNode(true);
}

void TTreeControl::UpdateParent(int ID)
{
    const int i = IndexOfPerson(ID);
    if (i < 0)
        return;
    TPersonRec& rec = Persons[i];
    // This reads the store, so a store error propagates from here.
    rec.HasParent = FHost.DataBase().HasParents(ID);
    if (!rec.HasParent) {
        rec.ParentLine.Visible = false;
        rec.ParentExpandImage.Visible = false;
    } else {
        // The special span applies only to the own person (entry 0) of a node that hangs below a
        // parent node; partners and root entries use the plain span. The button is shown or hidden
        // by the span.
        const TreeLayout::TLineSpan span = TreeLayout::ParentLineSpan(FHost.Style(), i == 0 && ParentNode());
        rec.ParentLine.Visible = true;
        rec.ParentLine.Rect.moveTop(span.Y);
        rec.ParentLine.Rect.setHeight(span.Height);
        rec.ParentExpandImage.Visible = span.ButtonVisible;
    }
    SyncButtons(i);
    Repaint();
}

void TTreeControl::UpdateChild(int ID)
{
    // When the own person already has child nodes drawn, its line is forced visible with the
    // "child nodes shown" span and its expand button hidden. Without child nodes, the own person
    // falls to the store check below.
    if (ID == PersonID && !Childs.isEmpty() && !Persons.isEmpty()) {
        TPersonRec& rec = Persons[0];
        rec.HasChild = true;
        rec.ChildLine.Visible = true;
        rec.ChildLine.Rect.setHeight(TreeLayout::ChildLineSpan(FHost.Style(), true).Height);
        rec.ChildExpandImage.Visible = false;
        SyncButtons(0);
    } else if (const int i = IndexOfPerson(ID); i >= 0) {
        TPersonRec& rec = Persons[i];
        TTreeDataBase& db = FHost.DataBase();
        // For the own person the store is asked whether they have any child. A partner counts only
        // with a child shared with the own person.
        rec.HasChild = i == 0 ? db.HasChild(ID) : db.HasOwnChild(ID, PersonID);
        rec.ChildLine.Visible = rec.HasChild;
        rec.ChildExpandImage.Visible = rec.HasChild;
        if (rec.HasChild)
            rec.ChildLine.Rect.setHeight(TreeLayout::ChildLineSpan(FHost.Style(), false).Height);
        SyncButtons(i);
    }
    // The horizontal child line depends only on whether child nodes exist, not on the store.
    HorizChildLine.Visible = !Childs.isEmpty();
    Repaint();
}

void TTreeControl::UpdateStyle(bool Resize)
{
    // Pre-order for the look; its reverse arranges children before parents.
    QList<TTreeControl*> order;
    // The stack gets children in reverse, so they pop in their own order and `order` is pre-order.
    // For example, A with children B and C, where B has child D, gives A,B,D,C, and the reverse is
    // C,D,B,A.
    QList<TTreeControl*> stack{this};
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        order.append(n);
        for (auto it = n->Childs.crbegin(); it != n->Childs.crend(); ++it)
            stack.append(*it);
    }
    const TTreeStyle& s = FHost.Style();
    for (TTreeControl* n : std::as_const(order)) {
        // Only the vertical placement and colour come from the template; left and width are left
        // to ArrangeSelf.
        for (auto [line, tmpl] : {std::pair{&n->HorizChildLine, s.HorizChildLineRect()},
                                  std::pair{&n->PartnerLine, s.PartnerLineRect()}}) {
            line->Rect.moveTop(tmpl.y());
            line->Rect.setHeight(tmpl.height());
            line->Color = s.LineColor;
        }
        for (qsizetype i = 0; i < n->Persons.size(); ++i)
            n->StylePersonBox(static_cast<int>(i));
        n->Repaint();
    }
    // The reverse of the pre-order puts every node after all its descendants. Each ArrangeSelf
    // therefore reads final child sizes, and no recursion up the tree is needed.
    if (Resize)
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            (*it)->ArrangeNode(false);
}

void TTreeControl::SetPersonData(int ID)
{
    const int i = IndexOfPerson(ID);
    if (i < 0)
        return;
    TTreeDataBase& db = FHost.DataBase();
    const TTreeStyle& style = FHost.Style();
    // Missing store values default to the empty string.
    const QString empty;
    const QString name = PersonDisplayName(
        style, Lang(TxtBorn), db.GetPersonString(ID, TreeColumns::FirstName, empty),
        db.GetPersonString(ID, TreeColumns::MiddleName, empty),
        db.GetPersonString(ID, TreeColumns::Surname, empty), db.GetPersonString(ID, TreeColumns::MarryName, empty));
    const QString dates = LifeDatesText(db.GetPersonString(ID, TreeColumns::BirthDate, empty),
                                        db.GetPersonString(ID, TreeColumns::DeathDate, empty),
                                        style.BirthPrefix, style.DeathPrefix);
    // The host's current look is used, not the box's own. With PhotoRect 40.5x50 and detail 2, the
    // decode size is rounded up to 81x100.
    const QSizeF photo = FHost.BoxLook()->PhotoRect.size() * PortraitDetail;
    QImage picture = DecodePortrait(db.GetPersonPhotoBytes(ID), QSize(qCeil(photo.width()), qCeil(photo.height())));
    if (picture.isNull())
        picture = db.GetPersonInteger(ID, TreeColumns::Gender, 0) == 1 ? style.FemalePicture : style.MalePicture;
    Persons[i].PersonRect->SetContent(name, dates, picture);
}

int TTreeControl::CreatePersonBox(int ID)
{
    const TTreeStyle& s = FHost.Style();
    TPersonRec rec;
    // Look and place first, then into the node's items: one change to an
    // item in the drawing instead of several.
    rec.PersonRect = new TPersonBox(this, ID);
    rec.PersonRect->SetLook(FHost.BoxLook());
    rec.PersonRect->setPos(TTreeStyle::BoxX, TTreeStyle::BoxY);
    rec.PersonRect->setParentItem(this);
    rec.ParentLine = {s.ParentLineRect(), s.LineColor, false};
    rec.ChildLine = {s.ChildLineRect(), s.LineColor, false};
    // Button places get colour 0 and start hidden, so SyncButtons creates no item for them yet.
    rec.ParentExpandImage = {s.ParentExpandRect(), 0, false};
    rec.ChildExpandImage = {s.ChildExpandRect(), 0, false};
    Persons.append(rec);
    // The host's index is updated only after the entry is in Persons.
    FHost.IndexEntryAdded(this, ID);
    return static_cast<int>(Persons.size() - 1);
}

void TTreeControl::StylePersonBox(int Index)
{
    // An out-of-range index is ignored.
    if (Index < 0 || Index >= Persons.size())
        return;
    const TTreeStyle& s = FHost.Style();
    TPersonRec& rec = Persons[Index];
    rec.PersonRect->SetLook(FHost.BoxLook());
    for (TNodeRect* line : {&rec.ParentLine, &rec.ChildLine}) {
        // Only the widths change here; the line positions come from ArrangeSelf and UpdateParent
        // or UpdateChild.
        line->Rect.setWidth(s.LineSize);
        line->Color = s.LineColor;
    }
    const QRectF parentButton = s.ParentExpandRect();
    // Only the button sizes are taken from the template; their left edges are set by ArrangeSelf.
    rec.ParentExpandImage.Rect.setSize(parentButton.size());
    rec.ChildExpandImage.Rect.setSize(s.ChildExpandRect().size());
    rec.ButtonPicture = s.ExpandPicture;
    SyncButtons(Index);
    Repaint();
}

void TTreeControl::SyncButtons(int Index)
{
    // Index must be valid; it is not checked here.
    TPersonRec& rec = Persons[Index];
    auto sync = [&](const TNodeRect& place, TExpandButton*& button) {
        if (!button && !place.Visible)
            return; // never shown: no item needed yet
        // The item is given its geometry, picture and visibility before it joins the node's items,
        // so it enters the drawing in a single change.
        const bool created = !button;
        if (created)
            button = new TExpandButton(this, rec.ID());
        button->SetGeometry(place.Rect);
        button->SetPicture(rec.ButtonPicture);
        button->setVisible(place.Visible);
        if (created)
            button->setParentItem(this);
    };
    sync(rec.ParentExpandImage, rec.ParentButton);
    sync(rec.ChildExpandImage, rec.ChildButton);
}

void TTreeControl::FreeEntry(TPersonRec& rec)
{
    // Deleting a graphics item also takes it out of its parent. Nulling the pointers makes ID() of
    // the record return 0.
    delete rec.ParentButton;
    delete rec.ChildButton;
    delete rec.PersonRect;
    rec.ParentButton = nullptr;
    rec.ChildButton = nullptr;
    rec.PersonRect = nullptr;
}

void TTreeControl::ArrangeNode(bool Recursive)
{
    // In update mode the node is only marked, even with Recursive; the host does the arrangement
    // at the end of the update.
    if (FHost.IsUpdating()) {
        FHost.MarkDirty(this);
        return;
    }
    ArrangeSelf();
    if (Recursive)
        for (TTreeControl* p = ParentNode(); p; p = p->ParentNode())
            p->ArrangeSelf();
}

void TTreeControl::ArrangeSelf()
{
    QList<TreeLayout::TEntryIn> entries;
    entries.reserve(Persons.size());
    // These widths are the inputs to the layout. Each child's current size is read as it stands,
    // so children must already be arranged.
    for (const TPersonRec& rec : std::as_const(Persons))
        entries.append({rec.PersonRect->boundingRect().width(), rec.ParentLine.Rect.width(),
                        rec.ChildLine.Rect.width(), rec.ParentExpandImage.Rect.width(),
                        rec.ChildExpandImage.Rect.width()});
    QList<TreeLayout::TChildIn> childs;
    childs.reserve(Childs.size());
    for (const TTreeControl* c : std::as_const(Childs))
        childs.append({c->Width(), c->Height(), c->Persons.isEmpty() ? 0.0 : c->Persons[0].ParentLine.Rect.x()});

    const TreeLayout::TArrangement a =
        TreeLayout::Arrange(TreeLayout::TTemplate::FromStyle(FHost.Style()), entries, childs);

    SetSize(a.Width, a.Height);
    for (qsizetype i = 0; i < Persons.size(); ++i) {
        TPersonRec& rec = Persons[i];
        // a.Entries and a.ChildX are read by the same indexes as Persons and Childs.
        const TreeLayout::TEntryOut& o = a.Entries[i];
        rec.PersonRect->setX(o.BoxX);
        rec.ParentLine.Rect.moveLeft(o.ParentLineX);
        rec.ChildLine.Rect.moveLeft(o.ChildLineX);
        rec.ParentExpandImage.Rect.moveLeft(o.ParentButtonX);
        rec.ChildExpandImage.Rect.moveLeft(o.ChildButtonX);
        // Buttons not created yet keep their places only in the TNodeRect values; SyncButtons
        // applies those places later.
        if (rec.ParentButton)
            rec.ParentButton->SetGeometry(rec.ParentExpandImage.Rect);
        if (rec.ChildButton)
            rec.ChildButton->SetGeometry(rec.ChildExpandImage.Rect);
    }
    for (qsizetype j = 0; j < Childs.size(); ++j)
        Childs[j]->setX(a.ChildX[j]);
    PartnerLine.Rect.moveLeft(a.PartnerLineX);
    PartnerLine.Rect.setWidth(a.PartnerLineWidth);
    HorizChildLine.Rect.moveLeft(a.HorizChildLineX);
    HorizChildLine.Rect.setWidth(a.HorizChildLineWidth);
    Repaint();
    // Only the root's size changes the extent of the whole drawing.
    if (FHost.Root() == this)
        FHost.UpdateSceneExtent();
}

void TTreeControl::SetSize(double width, double height)
{
    const QSizeF size(width, height);
    if (size == FSize)
        return;
    // prepareGeometryChange must precede the change of FSize, which boundingRect returns; an equal
    // size skips both.
    prepareGeometryChange();
    FSize = size;
}

void TTreeControl::ExpandClick(int ID)
{
    // The button's tag is forwarded unchanged to the host.
    FHost.ExpandClick(ID);
}
