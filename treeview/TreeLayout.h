#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include "treeview/TreeStyle.h"

/// The arithmetic of the drawn tree's layout, as plain functions over plain
/// numbers. The node items (TTreeControl) gather their current sizes, call
/// these, and apply the results; nothing here knows about items or scenes.
/// All values are in drawing units, relative to the node.
namespace TreeLayout {

/// The template values the node arrangement uses.
struct TTemplate
{
    double SlotWidth = TTreeStyle::SlotWidth;    ///< S
    double SlotHeight = TTreeStyle::SlotHeight;
    double BoxX = TTreeStyle::BoxX;              ///< L
    double ParentLineWidth = 4;                  ///< template `ParentLine` width
    double ChildLineWidth = 4;                   ///< template `ChildLine` width
    double ChildButtonWidth = TTreeStyle::ButtonSize;
    static TTemplate FromStyle(const TTreeStyle& style);
};

/// Current sizes of one entry's controls (they may differ from the template
/// until the entry is styled again).
struct TEntryIn
{
    double BoxWidth = TTreeStyle::BoxWidth;
    double ParentLineWidth = 4;
    double ChildLineWidth = 4;
    double ParentButtonWidth = TTreeStyle::ButtonSize;
    double ChildButtonWidth = TTreeStyle::ButtonSize;
};

/// One child node as its parent sees it.
struct TChildIn
{
    double Width = 0;
    double Height = 0;
    double ParentLineX = 0; ///< X of the child's entry-0 `ParentLine`, in the child
};

struct TEntryOut
{
    double BoxX = 0;
    double ParentLineX = 0;
    double ChildLineX = 0;
    double ParentButtonX = 0;
    double ChildButtonX = 0;
};

/// Everything `ArrangeNode` sets on one node.
struct TArrangement
{
    double Width = 0;
    double Height = 0;
    QList<TEntryOut> Entries;
    QList<double> ChildX;     ///< X of each child node, in order
    double PartnerLineX = 0;
    double PartnerLineWidth = 0;
    double HorizChildLineX = 0;
    double HorizChildLineWidth = 0;
};

/// The arrangement of a node with the given entries (entry 0 = own person)
/// and child nodes: the boxes side by side in slots, the row of child nodes
/// below, both centred on each other; the wider sets the node's width. The
/// own person's child line hangs in the gap after its box when partners
/// follow. Without entries the partner line collapses to the left edge.
TArrangement Arrange(const TTemplate& t, const QList<TEntryIn>& entries, const QList<TChildIn>& childs);

/// Vertical placement of an entry's parent line and whether its ancestor
/// button shows, for a person with parents.
struct TLineSpan
{
    double Y = 0;
    double Height = 0;
    bool ButtonVisible = false;
};
/// `connectedAbove`: the entry is its node's own person and the node hangs
/// below a parent node (the line runs up to the slot's top edge); otherwise
/// the line starts at the centre of the ancestor button.
TLineSpan ParentLineSpan(const TTreeStyle& style, bool connectedAbove);
/// `drawnBelow`: the entry is the own person of a node with child nodes (the
/// line runs down to the slot's bottom edge); otherwise, for a person with
/// children not drawn below, the line ends at the descendant button.
TLineSpan ChildLineSpan(const TTreeStyle& style, bool drawnBelow);

/// The look of a person box as copied from the template: size, fill,
/// outline, the columns inside the box and the text settings. Boxes share
/// one snapshot as long as the template does not change.
struct TBoxLook
{
    QSizeF Size;
    TFill Fill;
    float BorderWidth = 0;
    float BorderRadius = 0;
    QRgb BorderColor = 0;
    QRectF PhotoLayout;   ///< picture column, in box coordinates
    QRectF PhotoRect;     ///< the picture: the column less the padding
    QRectF TextLayout;    ///< text column, in box coordinates
    QImage Frame;
    TTextLook Name;
    TTextLook Date;
    QFont NameFont;
    QFont DateFont;
    double DateTopMargin = TTreeStyle::DateTopMargin;

    static TBoxLook FromStyle(const TTreeStyle& style);
    bool operator==(const TBoxLook& o) const;
};

/// Where the name and date texts go inside the text column (box
/// coordinates): the name at the top, wrapped at the column width, its
/// height following the text; the date below it after the date's top
/// margin. The texts are clipped to the column when painted.
struct TTextPlacement
{
    QRectF Name;
    QRectF Date;
};
TTextPlacement PlaceTexts(const TBoxLook& look, const QString& name, const QString& date);

} // namespace TreeLayout
