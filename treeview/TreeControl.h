#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

#include "treeview/TreeLayout.h"

class TTreeViewHost;
class TTreeControl;

/// A plain rectangle of a node or entry (a connector line or a button's
/// place): geometry in the node's coordinates, fill colour and visibility.
/// Lines are painted by their node; they never take mouse input.
struct TNodeRect
{
    QRectF Rect;
    QRgb Color = 0;
    bool Visible = false;
};

/// The person box (`PersonRect` with the controls inside it): one graphics
/// item that paints its fill, outline, picture, frame, display name and
/// birth/death line. Only the box itself takes mouse input; its mouse
/// handlers belong to its node. Owned by its node.
/// Pixels a portrait is decoded at per unit of the box's picture rectangle:
/// sharp up to twice the normal zoom, and never more memory than that.
constexpr int PortraitDetail = 2;

/// Decodes a stored portrait straight to `shown` pixels (the box stretches
/// it to its picture rectangle anyway), so that a drawing's memory follows
/// its number of boxes, not the pixels of its photos; a smaller picture
/// stays as it is. Null for bytes that are no picture Qt can decode within
/// its allocation limit: the box shows the sample picture then.
QImage DecodePortrait(const QByteArray& bytes, QSize shown);

class TPersonBox : public QGraphicsItem
{
public:
    enum { Type = UserType + 0x5601 };

    /// A box of `node` for person `tag`, not yet hung into the node's items
    /// (the node does that once the box has its look and place).
    TPersonBox(TTreeControl* node, int tag);

    /// The person identifier the box shows.
    int Tag() const { return FTag; }
    /// The node the box belongs to.
    TTreeControl* Node() const { return FNode; }
    /// The look copied from the template (shared between boxes).
    const TreeLayout::TBoxLook& Look() const { return *FLook; }
    void SetLook(std::shared_ptr<const TreeLayout::TBoxLook> look);

    /// `NameLabel`, `DateLabel` and the picture of `PhotoRect`.
    const QString& NameText() const { return FName; }
    const QString& DateText() const { return FDate; }
    const QImage& Picture() const { return FPicture; }
    void SetContent(const QString& name, const QString& date, const QImage& picture);

    /// Where the name and date texts are placed (box coordinates).
    TreeLayout::TTextPlacement TextPlacement() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    TTreeControl* FNode;
    int FTag;
    std::shared_ptr<const TreeLayout::TBoxLook> FLook;
    QString FName;
    QString FDate;
    QImage FPicture;
};

/// An expand button (`ParentExpandImage` or `ChildExpandImage`): the button
/// picture stretched over its rectangle; a click rebuilds the drawing around
/// its person. Created by its node the first time the button is shown.
class TExpandButton : public QGraphicsItem
{
public:
    enum { Type = UserType + 0x5602 };

    /// A button of `node` for person `tag`, not yet hung into the node's items.
    TExpandButton(TTreeControl* node, int tag);
    int Tag() const { return FTag; }
    void SetGeometry(const QRectF& rect);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return FPicture; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    TTreeControl* FNode;
    int FTag;
    QSizeF FSize;
    QImage FPicture;
};

/// One person box of a node with its connectors and buttons. The person is
/// the box's tag. The two buttons exist as items only once shown; their
/// place and visibility are kept in the TNodeRect values either way.
struct TPersonRec
{
    bool HasParent = false;   ///< the person has a parent in the store
    bool HasChild = false;    ///< the box shows a child line
    TPersonBox* PersonRect = nullptr;
    TNodeRect ParentLine;
    TNodeRect ChildLine;
    TNodeRect ParentExpandImage;
    TNodeRect ChildExpandImage;
    TExpandButton* ParentButton = nullptr; ///< item of ParentExpandImage, or null
    TExpandButton* ChildButton = nullptr;  ///< item of ChildExpandImage, or null
    QImage ButtonPicture;                  ///< the buttons' picture, from the template

    int ID() const { return PersonRect ? PersonRect->Tag() : 0; }
};

/// One node of the drawn family tree: its own person's box, the partners'
/// boxes to the right, and below them the nodes of the own person's
/// children. Positions are relative to the parent node (or, for the root,
/// to the host's content layer). Every change re-arranges the node and its
/// ancestors, so a subtree is always as wide as its parts need and siblings
/// never overlap.
///
/// Main thread only, except that the loader reads `PersonID`, `Childs`,
/// HasPartner and HasChild while the main thread waits for it. Store errors
/// (EDatabaseError) propagate from the operations that read the store.
/// Freeing a node frees its subtree; child nodes are owned through `Childs`.
class TTreeControl : public QGraphicsItem
{
public:
    enum { Type = UserType + 0x5600 };

    /// Create: an empty node of one slot's size in `host`'s drawing, placed
    /// nowhere yet (the caller places it).
    explicit TTreeControl(TTreeViewHost& host);
    /// Destroy: frees the entries and the whole subtree.
    ~TTreeControl() override;
    TTreeControl(const TTreeControl&) = delete;
    TTreeControl& operator=(const TTreeControl&) = delete;

    bool MouseMoved = false;      ///< a drag is in progress on one of the boxes
    TNodeRect HorizChildLine;     ///< joins the lines to the child nodes
    TNodeRect PartnerLine;        ///< joins the boxes of the node
    QList<TPersonRec> Persons;    ///< entry 0 = own person, then partners
    QList<TTreeControl*> Childs;  ///< child nodes, in the order added (owned)
    int PersonID = 0;             ///< the own person

    double Width() const { return FSize.width(); }
    double Height() const { return FSize.height(); }
    /// The node this one hangs below, or null for a root (or a loose node).
    TTreeControl* ParentNode() const { return FParentNode; }
    TTreeViewHost& Host() const { return FHost; }

    /// `PersonID` := ID, then AddPartner(ID): the own person's box is entry 0.
    void SetID(int ID);
    /// Adds a box for person ID after the existing ones.
    void AddPartner(int ID);
    /// Removes the first entry showing ID (entry 0 too); with no such entry
    /// only the partner line's visibility is refreshed.
    void DeletePartner(int ID);
    /// Whether an entry shows ID.
    bool HasPartner(int ID) const;
    /// Adds and returns a child node for person ID, one slot height below.
    TTreeControl* AddChild(int ID);
    /// Frees the first child node whose own person is ID.
    void DeleteChild(int ID);
    /// Whether a child node's own person is ID.
    bool HasChild(int ID) const;
    /// On the root only: makes a new root node for person ID with this node
    /// as its child, and returns it. Returns null (and changes nothing) when
    /// this node is not the host's root.
    TTreeControl* AddParent(int ID);
    /// Makes this node the root, freeing everything above and beside it. The
    /// argument is not used. Does nothing for a node without parent node.
    void DeleteParent(int ID);
    /// Recomputes the parent line and ancestor button of the box of ID.
    void UpdateParent(int ID);
    /// Recomputes the child line and descendant button of the box of ID and
    /// the visibility of the horizontal child line.
    void UpdateChild(int ID);
    /// Re-applies the template to this node and every node below it; with
    /// `Resize` also re-arranges them (children before parents).
    void UpdateStyle(bool Resize);
    /// Refills the first box showing ID with the person's name, dates and
    /// picture from the store.
    void SetPersonData(int ID);
    /// Creates the controls of one entry, appends it and returns its index.
    int CreatePersonBox(int ID);
    /// Copies the template's look onto entry `Index`.
    void StylePersonBox(int Index);
    /// Sizes this node and places its boxes, lines, buttons and child nodes;
    /// with `Recursive` then the parent node, and so on up to the root.
    /// While the host is in update mode this only marks the nodes for the
    /// arrangement at the end of the update.
    void ArrangeNode(bool Recursive);

    /// The index of the first entry showing ID, or -1.
    int IndexOfPerson(int ID) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

private:
    friend class TPersonBox;
    friend class TExpandButton;
    friend class TTreeViewHost;

    void ArrangeSelf();
    void SetSize(double width, double height);
    void SetLineRect(TNodeRect& line, const QRectF& rect);
    void SyncButtons(int Index);
    void FreeEntry(TPersonRec& rec);
    void ExpandClick(int ID);
    /// Asks for a repaint, unless the host is in update mode (the drawing is
    /// hidden then and repainted as a whole when shown).
    void Repaint();
    /// Hangs this node below `parent` (null: the content layer) in the
    /// structure and among the items.
    void SetParentNode(TTreeControl* parent);

    TTreeViewHost& FHost;
    TTreeControl* FParentNode = nullptr;
    QSizeF FSize;
    bool FLayoutDirty = false; ///< arrangement pending (update mode)
};
