/*
 * Tests the layout arithmetic in PersonLayout using plain numbers, with no widgets created. The
 * first three tests cover the page: which arrangement and padding each window width picks, where
 * the portrait, buttons, captions and fields fall in each arrangement, and that hidden rows give
 * up their room. The last two cover picture framing: how a frame drawn over a zoomed, scrolled or
 * centred picture maps back to picture pixels, and the starting zoom and frame size. Widths are
 * chosen on both sides of each threshold, so moving a threshold breaks a named case.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "person/PersonLayout.h"

using namespace PersonLayout;

namespace {

// Builds the visibility set with every row shown, the baseline for every geometry call here.
std::array<bool, RowCount> AllRows()
{
    std::array<bool, RowCount> shown;
    // A local std::array<bool> is not zero-initialised, so the fill is needed before the array is
    // returned.
    shown.fill(true);
    return shown;
}

} // namespace

TEST(PersonLayout, ArrangementAndPaddingFollowTheWindowWidth)
{
    struct Case { int width; TArrangement arrangement; int padding; };
    // Cases come in pairs across each boundary: 700/699 switches Wide to Columns, 600/599 drops
    // the padding from 20 to 10, 550/549 switches Columns to Top, and 400/399 switches Top to
    // Stacked.
    const Case cases[] = {
        {1280, TArrangement::Wide, 20},    {700, TArrangement::Wide, 20},
        {699, TArrangement::Columns, 20},  {600, TArrangement::Columns, 20},
        {599, TArrangement::Columns, 10},  {550, TArrangement::Columns, 10},
        {549, TArrangement::Top, 10},      {400, TArrangement::Top, 10},
        {399, TArrangement::Stacked, 10},  {200, TArrangement::Stacked, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ArrangementFor(c.width), c.arrangement);
        EXPECT_EQ(PagePadding(c.width), c.padding);
    }
}

TEST(PersonLayout, EachArrangementPlacesPortraitButtonsAndRowsWithoutOverlap)
{
    // Going by the thresholds above, these widths give one of each arrangement: 1280 Wide, 650
    // Columns, 480 Top, 360 Stacked.
    for (const int width : {1280, 650, 480, 360}) {
        SCOPED_TRACE(width);
        // The 120 passed here comes back as the caption width in the Wide case below, and the
        // buttons must end inside the second argument less the padding.
        const TPageGeometry g = PageGeometry(width, width - 20, 120, AllRows());
        const int pad = PagePadding(width);
        // The portrait keeps a 3:4 ratio using integer division: a width of 150 gives 150 / 3 * 4
        // = 200.
        EXPECT_EQ(g.Portrait.height(), g.Portrait.width() / 3 * 4);
        EXPECT_GT(g.Portrait.width(), 0);
        for (const QRect& b : g.Buttons) {
            EXPECT_FALSE(b.isEmpty());
            EXPECT_FALSE(b.intersects(g.Portrait));
            EXPECT_LE(b.right(), width - 20 - pad);
        }
        for (int row = 0; row < RowCount; ++row) {
            SCOPED_TRACE(row);
            const QRect& f = g.Fields[static_cast<size_t>(row)];
            EXPECT_FALSE(f.isEmpty());
            EXPECT_FALSE(f.intersects(g.Portrait));
            for (const QRect& b : g.Buttons)
                EXPECT_FALSE(f.intersects(b));
            if (row > 0) {
                // Row tops must increase strictly, so the fields appear in their array order from
                // top to bottom.
                EXPECT_GT(f.top(), g.Fields[static_cast<size_t>(row - 1)].top()) << "rows go down in order";
            }
            EXPECT_LE(f.bottom(), g.Height);
        }
        switch (g.Arrangement) {
        case TArrangement::Wide:
            EXPECT_EQ(g.Portrait.width(), PortraitColumnWidth);
            // QRect::right() is left + width - 1, so a caption that touches its field has right()
            // + 1 equal to the field's left(). The same reasoning applies to bottom() + 1 in the
            // Columns case.
            EXPECT_EQ(g.Captions[0].right() + 1, g.Fields[0].left()) << "captions left of their fields";
            EXPECT_EQ(g.Captions[0].width(), 120);
            EXPECT_EQ(g.Fields[1].top() - g.Fields[0].top(), WideRowHeight);
            break;
        case TArrangement::Columns:
            EXPECT_EQ(g.Portrait.width(), PortraitColumnWidth);
            EXPECT_EQ(g.Captions[0].bottom() + 1, g.Fields[0].top()) << "captions above their fields";
            EXPECT_EQ(g.Captions[0].height(), CaptionHeight);
            EXPECT_EQ(g.Fields[0].height(), FieldHeight);
            EXPECT_EQ(g.Fields[1].top() - g.Fields[0].top(), StackedRowHeight);
            break;
        case TArrangement::Top:
            EXPECT_GT(g.Buttons[0].left(), g.Portrait.right()) << "buttons right of the portrait";
            EXPECT_LE(g.Buttons[0].width(), ButtonColumnWidth);
            EXPECT_GT(g.Fields[0].top(), g.Portrait.bottom()) << "grid below the portrait";
            break;
        case TArrangement::Stacked:
            EXPECT_GT(g.Buttons[0].top(), g.Portrait.bottom());
            EXPECT_GT(g.Fields[0].top(), g.Buttons[2].bottom());
            break;
        }
    }
}

TEST(PersonLayout, CollapsedRowsTakeNoRoomInAnyArrangement)
{
    std::array<bool, RowCount> shown = AllRows();
    // Hides the last two rows. Row 7, which comes before them, must keep exactly the position it
    // has with every row shown.
    shown[8] = shown[9] = false;
    for (const int width : {1280, 650, 480, 360}) {
        SCOPED_TRACE(width);
        const TPageGeometry all = PageGeometry(width, width, 100, AllRows());
        const TPageGeometry collapsed = PageGeometry(width, width, 100, shown);
        EXPECT_TRUE(collapsed.Fields[8].isEmpty());
        EXPECT_TRUE(collapsed.Captions[9].isEmpty());
        EXPECT_EQ(collapsed.Fields[7], all.Fields[7]);
        // Only the narrow arrangements (Top and Stacked) are checked for height, which must shrink
        // by exactly the two hidden rows.
        if (width < 550) {
            EXPECT_EQ(all.Height - collapsed.Height, 2 * StackedRowHeight);
        }
    }
}

TEST(PersonLayout, CropRegionIsWhatTheFrameShows)
{
    struct Case
    {
        const char* name;
        QRectF frame;
        QPointF scroll;
        QSizeF viewer;
        QSize picture;
        qreal zoom;
        QRect expected;
    };
    const Case cases[] = {
        // 100 × 50 at zoom 2 in a 300 × 400 viewer: shown 200 × 100, centred
        // at (50, 150). The frame from (50, 150) covers the picture's origin.
        {"smaller on both axes", {50, 150, 75, 100}, {0, 0}, {300, 400}, {100, 50}, 2.0, {0, 0, 38, 50}},
        // 1000 × 200 at zoom 0.5: shown 500 × 100, wider than the viewer
        // (scrolls) but lower (centred at y 150).
        {"larger across, smaller down", {30, 160, 60, 80}, {100, 0}, {300, 400}, {1000, 200}, 0.5, {260, 20, 120, 160}},
        // Both axes larger: only the scroll position counts.
        {"larger on both axes", {10, 20, 30, 40}, {40, 60}, {300, 400}, {2000, 2000}, 1.0, {50, 80, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is in picture pixels: the frame is shifted by the scroll or centring offset
        // and divided by the zoom. In the first case 75 / 2 = 37.5 comes out as 38.
        EXPECT_EQ(CropRegion(c.frame, c.scroll, c.viewer, c.picture, c.zoom), c.expected);
    }
}

TEST(PersonLayout, FitZoomAndStartFrame)
{
    // Neither expectation equals the smaller viewer-to-picture ratio (300 / 560 is about 0.54 and
    // 300 / 28 is about 10.7), so the result is not that raw ratio.
    EXPECT_DOUBLE_EQ(FitZoom({300, 400}, {560, 380}), 0.5);
    EXPECT_DOUBLE_EQ(FitZoom({300, 400}, {28, 38}), 10.0);
    // Both expected frames have a 3:4 width-to-height ratio: 300 tall gives 225 wide, 200 tall
    // gives 150 wide. A picture only 20 tall still gets a frame MinFrameWidth wide.
    EXPECT_EQ(StartFrameSize({280, 330}), QSizeF(225, 300));
    EXPECT_EQ(StartFrameSize({280, 200}), QSizeF(150, 200));
    EXPECT_EQ(StartFrameSize({280, 20}).width(), MinFrameWidth);
}
