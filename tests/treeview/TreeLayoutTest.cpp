#include <gtest/gtest.h>

#include "treeview/TreeLayout.h"

using namespace TreeLayout;

namespace {

TChildIn Childless()
{
    // A node with one box: 360 x 300, its parent line at 178.
    return {360, 300, 178};
}

} // namespace

TEST(TreeLayout, SingleNodeIsOneSlot)
{
    const TArrangement a = Arrange(TTemplate{}, {TEntryIn{}}, {});
    EXPECT_EQ(a.Width, 360);
    EXPECT_EQ(a.Height, 300);
    ASSERT_EQ(a.Entries.size(), 1);
    EXPECT_EQ(a.Entries[0].BoxX, 30);
    EXPECT_EQ(a.Entries[0].ParentLineX, 178);
    EXPECT_EQ(a.Entries[0].ChildLineX, 178);
    EXPECT_EQ(a.Entries[0].ParentButtonX, 165);
    EXPECT_EQ(a.Entries[0].ChildButtonX, 165);
}

TEST(TreeLayout, CoupleWithThreeChildren)
{
    const TArrangement a = Arrange(TTemplate{}, {TEntryIn{}, TEntryIn{}}, {Childless(), Childless(), Childless()});
    EXPECT_EQ(a.Width, 1080);
    EXPECT_EQ(a.Height, 600);
    EXPECT_EQ(a.Entries[0].BoxX, 210);
    EXPECT_EQ(a.Entries[1].BoxX, 570);
    EXPECT_EQ(a.ChildX, (QList<double>{0, 360, 720}));
    // The couple's child line hangs in the middle of the 60-wide gap: 210 + 330 - 2.
    EXPECT_EQ(a.Entries[0].ChildLineX, 538);
    EXPECT_EQ(a.Entries[0].ChildButtonX, 210 + 330 - 15);
    // The partner's own lines stay centred under its box.
    EXPECT_EQ(a.Entries[1].ChildLineX, 570 + 150 - 2);
    // Partner line from the centre of the first box to behind the last.
    EXPECT_EQ(a.PartnerLineX, 360);
    EXPECT_EQ(a.PartnerLineWidth, 450);
    // Horizontal child line: from the first child's parent line (178) to the
    // last one's (898), plus one thickness.
    EXPECT_EQ(a.HorizChildLineX, 178);
    EXPECT_EQ(a.HorizChildLineWidth, 898 - 178 + 4);
}

TEST(TreeLayout, BoxesWiderThanChildrenCentreTheChildren)
{
    const TArrangement a =
        Arrange(TTemplate{}, {TEntryIn{}, TEntryIn{}, TEntryIn{}, TEntryIn{}}, {Childless()});
    EXPECT_EQ(a.Width, 1440);
    EXPECT_EQ(a.Height, 600);
    EXPECT_EQ(a.ChildX, (QList<double>{540}));
    EXPECT_EQ(a.Entries[3].BoxX, 30 + 3 * 360);
    // One child: the line spans from the gap line (30 + 300 + 30 - 2) to the
    // child's parent line (540 + 178).
    EXPECT_EQ(a.HorizChildLineX, 358);
    EXPECT_EQ(a.HorizChildLineWidth, 718 - 358 + 4);
}

TEST(TreeLayout, ChildRowTakesTheHeightOfTheTallestChild)
{
    const TArrangement a = Arrange(TTemplate{}, {TEntryIn{}}, {{360, 900, 178}, {720, 600, 358}});
    EXPECT_EQ(a.Width, 1080);
    EXPECT_EQ(a.Height, 1200);
    EXPECT_EQ(a.Entries[0].BoxX, 1080 / 2 - 180 + 30);
    EXPECT_EQ(a.ChildX, (QList<double>{0, 360}));
    EXPECT_EQ(a.HorizChildLineX, 178);
    EXPECT_EQ(a.HorizChildLineWidth, 360 + 358 - 178 + 4);
}

TEST(TreeLayout, LineWidthsComeFromEntriesAndTemplate)
{
    // An entry styled with thickness 2 while the template says 6: centred
    // lines use the entry's width, the gap line the template's.
    TTemplate t;
    t.ParentLineWidth = 6;
    t.ChildLineWidth = 6;
    TEntryIn e{300, 2, 2, 30, 30};
    const TArrangement a = Arrange(t, {e, e}, {});
    EXPECT_EQ(a.Entries[0].ParentLineX, 30 + 150 - 1);
    EXPECT_EQ(a.Entries[0].ChildLineX, 30 + 300 + 30 - 3);
    EXPECT_EQ(a.Entries[1].ChildLineX, 390 + 150 - 1);
    EXPECT_EQ(a.HorizChildLineWidth, 6);
}

TEST(TreeLayout, NodeWithoutEntries)
{
    const TArrangement a = Arrange(TTemplate{}, {}, {Childless()});
    EXPECT_EQ(a.Width, 360);
    EXPECT_TRUE(a.Entries.isEmpty());
    EXPECT_EQ(a.PartnerLineWidth, 0);
}

TEST(TreeLayout, LineSpans)
{
    const TTreeStyle s;
    const TLineSpan above = ParentLineSpan(s, true);
    EXPECT_EQ(above.Y, 0);
    EXPECT_EQ(above.Height, 150);
    EXPECT_FALSE(above.ButtonVisible);
    const TLineSpan button = ParentLineSpan(s, false);
    EXPECT_EQ(button.Y, 29);
    EXPECT_EQ(button.Height, 121);
    EXPECT_TRUE(button.ButtonVisible);
    EXPECT_EQ(ChildLineSpan(s, true).Height, 150);
    EXPECT_EQ(ChildLineSpan(s, false).Height, 106);
    EXPECT_TRUE(ChildLineSpan(s, false).ButtonVisible);
}

TEST(TreeLayout, BoxColumnsFollowTheMargins)
{
    TTreeStyle s;
    const TBoxLook look = TBoxLook::FromStyle(s);
    EXPECT_EQ(look.Size, QSizeF(300, 200));
    EXPECT_EQ(look.PhotoLayout, QRectF(30, 36, 93.75, 124));
    EXPECT_EQ(look.PhotoRect, QRectF(33, 39, 87.75, 118));
    EXPECT_EQ(look.TextLayout, QRectF(133.75, 36, 300 - 133.75 - 25, 124));

    s.TextMargins.Left = 5;
    s.PhotoMargins.Right = 0;
    const TBoxLook changed = TBoxLook::FromStyle(s);
    EXPECT_EQ(changed.TextLayout.x(), 30 + 93.75 + 0 + 5);
    EXPECT_FALSE(changed == look);
    EXPECT_TRUE(TBoxLook::FromStyle(s) == changed);
}

TEST(TreeLayout, DateFollowsTheWrappedName)
{
    const TBoxLook look = TBoxLook::FromStyle(TTreeStyle());
    const TTextPlacement shortName = PlaceTexts(look, QStringLiteral("Ann"), QStringLiteral("* 1999"));
    const TTextPlacement longName = PlaceTexts(
        look, QStringLiteral("Anna Maria Theresia Walker (born Berg-Lindqvist)"), QStringLiteral("* 1999"));
    EXPECT_EQ(shortName.Name.topLeft(), look.TextLayout.topLeft());
    EXPECT_GT(longName.Name.height(), shortName.Name.height() * 1.5); // wrapped onto more lines
    EXPECT_DOUBLE_EQ(longName.Date.y(), longName.Name.bottom() + 10);
    EXPECT_EQ(longName.Name.width(), look.TextLayout.width());
}
