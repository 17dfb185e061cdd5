/*
 * Works out the tree drawing's geometry from plain numbers. FromStyle copies line and button
 * widths out of the style's template rectangles. Arrange uses them to put a node's entry boxes
 * side by side in slots and its child nodes in a row below, centring the narrower row on the
 * wider. ParentLineSpan and ChildLineSpan give the vertical extent of the connector lines and
 * whether a button shows. TBoxLook::FromStyle takes a snapshot of a box's geometry and fonts, and
 * PlaceTexts stacks the name and date inside that snapshot's text column.
 */
#include "treeview/TreeLayout.h"

#include <QFontMetricsF>

#include <algorithm>

namespace TreeLayout {

TTemplate TTemplate::FromStyle(const TTreeStyle& style)
{
    TTemplate t;
    // Only the three widths come from the style; slot size and BoxX keep the defaults from the
    // header.
    t.ParentLineWidth = style.ParentLineRect().width();
    t.ChildLineWidth = style.ChildLineRect().width();
    t.ChildButtonWidth = style.ChildExpandRect().width();
    return t;
}

TArrangement Arrange(const TTemplate& t, const QList<TEntryIn>& entries, const QList<TChildIn>& childs)
{
    TArrangement a;
    const double S = t.SlotWidth;
    const double L = t.BoxX;
    const auto n = static_cast<double>(entries.size());

    double sumW = 0;
    double maxH = 0;
    for (const TChildIn& c : childs) {
        sumW += c.Width;
        maxH = std::max(maxH, c.Height);
    }
    a.Height = maxH + t.SlotHeight;

    double boxOffset = 0;
    double childOffset = 0;
    // The wider row sets the node's width and the narrower one is shifted to the centre. With S =
    // 100 and two entries (200) over children totalling 300, the width is 300 and the boxes move
    // right by 150 - 100 = 50. With one child of width 80, the width is 200 and the child row
    // moves right by 100 - 40 = 60. A tie takes this branch with zero offset, and no entries with
    // no children gives width 0.
    if (S * n <= sumW) {
        a.Width = sumW;
        boxOffset = sumW / 2 - S * n / 2;
    } else {
        a.Width = S * n;
        childOffset = S * n / 2 - sumW / 2;
    }

    a.Entries.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TEntryIn& e = entries[i];
        TEntryOut o;
        const double w = e.BoxWidth;
        // Box i sits in slot i, L units in from the slot's left edge, after the centring shift.
        o.BoxX = boxOffset + S * static_cast<double>(i) + L;
        // Lines and buttons are centred on the box using the entry's current widths, not the
        // template's.
        o.ParentLineX = o.BoxX + w / 2 - e.ParentLineWidth / 2;
        o.ParentButtonX = o.BoxX + w / 2 - e.ParentButtonWidth / 2;
        // Only the own person of a couple (entry 0 with at least one partner) takes the gap
        // position; a single entry hangs its child line from its own box centre.
        if (i == 0 && entries.size() >= 2) {
            // The couple's children hang from the middle of the gap between
            // the own person's box and the first partner's box.
            o.ChildLineX = o.BoxX + w + L - t.ChildLineWidth / 2;
            // The button is centred on the same X as the line, the box's right edge plus L, using
            // the template's widths.
            o.ChildButtonX = o.BoxX + w + L - t.ChildButtonWidth / 2;
        } else {
            o.ChildLineX = o.BoxX + w / 2 - e.ChildLineWidth / 2;
            o.ChildButtonX = o.BoxX + w / 2 - e.ChildButtonWidth / 2;
        }
        a.Entries.append(o);
    }

    // The horizontal child line has to reach from the own person's child line to the outermost
    // children's parent lines; c0 is that child line's X, or 0 with no entries.
    const double c0 = a.Entries.isEmpty() ? 0 : a.Entries[0].ChildLineX;
    double hcStart = 0;
    double hcEnd = 0;
    double x = 0;
    a.ChildX.reserve(childs.size());
    // Children are packed left to right with no gaps, starting at childOffset; x is the running
    // sum of the widths before child j.
    for (qsizetype j = 0; j < childs.size(); ++j) {
        const double cx = childOffset + x;
        a.ChildX.append(cx);
        x += childs[j].Width;
        // Converts the child's parent-line X from the child's own coordinates into this node's
        // coordinates.
        const double pj = cx + childs[j].ParentLineX;
        // The min and max with c0 make the line reach the child line even when every child lies to
        // one side of it. With no children both ends stay 0.
        if (j == 0)
            hcStart = std::min(c0, pj);
        if (j == childs.size() - 1)
            hcEnd = std::max(c0, pj);
    }

    const double w0 = entries.isEmpty() ? 0 : entries[0].BoxWidth;
    // With no entries the partner line starts at the left of where slot 0's box would be.
    const double box0 = entries.isEmpty() ? boxOffset + L : a.Entries[0].BoxX;
    a.PartnerLineX = box0 + w0 / 2;
    // The line runs from the centre of box 0 rightwards. For example, w0 = 100 and n = 3 give
    // width 250, ending at the centre of the third box. With n = 0 the width is 0.
    a.PartnerLineWidth = w0 * n - w0 / 2;
    a.HorizChildLineX = hcStart;
    // ParentLineX is a left edge, so one line width is added to cover the last child's line
    // completely. With no children this gives a stub of that width at X 0.
    a.HorizChildLineWidth = hcEnd - hcStart + t.ParentLineWidth;
    return a;
}

TLineSpan ParentLineSpan(const TTreeStyle& style, bool connectedAbove)
{
    // ParentLineRect starts at y 0, so subtracting y below keeps the line's bottom where the
    // template puts it.
    const QRectF line = style.ParentLineRect();
    if (connectedAbove)
        return {line.y(), line.height(), false};
    const QRectF button = style.ParentExpandRect();
    const double y = button.y() + button.height() / 2;
    // With no parent node above, the line starts halfway down the ancestor button, so the button
    // covers its top end.
    return {y, line.height() - y, true};
}

TLineSpan ChildLineSpan(const TTreeStyle& style, bool drawnBelow)
{
    const QRectF line = style.ChildLineRect();
    if (drawnBelow)
        return {line.y(), line.height(), false};
    // The line is cut off at the top of the descendant button.
    return {line.y(), style.ChildExpandRect().y() - line.y(), true};
}

TBoxLook TBoxLook::FromStyle(const TTreeStyle& style)
{
    TBoxLook look;
    // The box size comes from the TTreeStyle constants, not from stored settings.
    look.Size = QSizeF(TTreeStyle::BoxWidth, TTreeStyle::BoxHeight);
    look.Fill = style.Sheet;
    look.BorderWidth = style.SheetBorderWidth;
    look.BorderRadius = style.SheetBorderRadius;
    look.BorderColor = style.SheetBorderColor;
    const TMargins& pm = style.PhotoMargins;
    const double photoWidth = style.PhotoColumnWidth();
    // The photo column starts at the left and top photo margins, and its height is the box height
    // less the top and bottom margins.
    look.PhotoLayout = QRectF(pm.Left, pm.Top, photoWidth, look.Size.height() - pm.Top - pm.Bottom);
    const double p = style.PhotoPadding;
    // The picture is the column inset by PhotoPadding on every side.
    look.PhotoRect = look.PhotoLayout.adjusted(p, p, -p, -p);
    const TMargins& tm = style.TextMargins;
    // The text column starts after the photo column, its right margin, and the text's own left
    // margin.
    const double textLeft = pm.Left + photoWidth + pm.Right + tm.Left;
    look.TextLayout = QRectF(textLeft, tm.Top, look.Size.width() - textLeft - tm.Right,
                             look.Size.height() - tm.Top - tm.Bottom);
    look.Frame = style.FramePicture;
    look.Name = style.NameFont;
    look.Date = style.DateFont;
    // Fonts are built once here, so PlaceTexts and painting reuse them instead of resolving the
    // font again for each box.
    look.NameFont = style.NameFont.Font();
    look.DateFont = style.DateFont.Font();
    return look;
}

bool TBoxLook::operator==(const TBoxLook& o) const
{
    // Frame is compared by QImage cache key, so equal pixels held in separate images count as
    // different. NameFont and DateFont are left out because FromStyle derives them from Name and
    // Date.
    return Size == o.Size && Fill == o.Fill && BorderWidth == o.BorderWidth && BorderRadius == o.BorderRadius
        && BorderColor == o.BorderColor && PhotoLayout == o.PhotoLayout && PhotoRect == o.PhotoRect
        && TextLayout == o.TextLayout && Frame.cacheKey() == o.Frame.cacheKey() && Name == o.Name
        && Date == o.Date && DateTopMargin == o.DateTopMargin;
}

TTextPlacement PlaceTexts(const TBoxLook& look, const QString& name, const QString& date)
{
    const QRectF column = look.TextLayout;
    // A text column made negative by large margins is clamped to zero width.
    const double width = std::max(0.0, column.width());
    // A very tall measuring rectangle lets boundingRect report the full wrapped height instead of
    // clipping it.
    constexpr double Unbounded = 1e6;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    auto height = [&](const QFont& font, const QString& text) {
        // Empty text takes no height, so an empty name puts the date right at the column top plus
        // DateTopMargin.
        if (text.isEmpty())
            return 0.0;
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, Unbounded), flags, text).height();
    };
    TTextPlacement p;
    p.Name = QRectF(column.x(), column.y(), width, height(look.NameFont, name));
    // The date starts below the name's bottom. For example, a column top of 25 with a name height
    // of 30 puts the date at 55 plus DateTopMargin.
    p.Date = QRectF(column.x(), p.Name.bottom() + look.DateTopMargin, width, height(look.DateFont, date));
    return p;
}

} // namespace TreeLayout
