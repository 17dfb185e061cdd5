#include <gtest/gtest.h>

#include "TestSupport.h"
#include "imaging/PictureOps.h"
#include "person/PhotoLogic.h"

using namespace PhotoLogic;

namespace {

TEST(PhotoLogic, GridColumnsCellsAndHeight)
{
    struct TCase
    {
        int Width, Tiles;
        int Columns;
        double Cell;
        int Height;
    };
    const TCase cases[] = {
        {512, 8, 4, 128, 256},      // exact fit
        {600, 5, 4, 150, 300},      // cells widen to share the rest
        {600, 4, 4, 150, 150},      // a full row
        {700, 11, 5, 140, 420},     // ceil(11 / 5) rows
        {100, 3, 0, 100, 300},      // narrower than a thumbnail: one column the whole width
        {385, 1, 3, 385.0 / 3, 129}, // a fraction of a pixel rounds the height up
        {600, 0, 4, 150, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " wide, " << c.Tiles << " tiles");
        const TGridGeometry g = GridGeometry(c.Width, c.Tiles);
        EXPECT_EQ(g.Columns, c.Columns);
        EXPECT_DOUBLE_EQ(g.Cell, c.Cell);
        EXPECT_EQ(g.Height, c.Height);
    }
}

TEST(PhotoLogic, CarouselPlacementForOneTwoAndMorePhotos)
{
    struct TCase
    {
        const char* Name;
        QList<int> List;
        int Index;
        std::array<int, 3> Pages;
        int Active;
    };
    const TCase cases[] = {
        {"one photo", {7}, 0, {0, 7, 0}, 1},
        {"two, the first", {7, 8}, 0, {0, 7, 8}, 1},
        {"two, the second: first on the left, right disabled", {7, 8}, 1, {7, 8, 0}, 1},
        {"three or more, the first is on the left page", {1, 2, 3, 4}, 0, {1, 2, 3}, 0},
        {"the last is on the right page", {1, 2, 3, 4}, 3, {2, 3, 4}, 2},
        {"in between it is the centre", {1, 2, 3, 4}, 2, {2, 3, 4}, 1},
        {"an index outside the list shows nothing", {1, 2}, 5, {0, 0, 0}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCarousel carousel = TCarousel::Open(c.List, c.Index);
        EXPECT_EQ(carousel.Pages, c.Pages);
        EXPECT_EQ(carousel.Active, c.Active);
    }
}

TEST(PhotoLogic, CarouselMovesBringPagesRoundAndRefuseDisabledOnes)
{
    const QList<int> five = {1, 2, 3, 4, 5};
    TCarousel c = TCarousel::Open(five, 0);
    // From the left end: onto the centre page, nothing comes round.
    auto m = c.Next(five);
    EXPECT_TRUE(m.Moved);
    EXPECT_EQ(m.Reloaded, -1);
    EXPECT_EQ(c.ActivePhoto(), 2);
    // Onto the right page, whose photo has a successor: the left page comes
    // round to the right end with photo 4.
    m = c.Next(five);
    EXPECT_EQ(m.Reloaded, 2);
    EXPECT_EQ(c.Pages, (std::array<int, 3>{2, 3, 4}));
    EXPECT_EQ(c.Active, 1);
    c.Next(five);
    m = c.Next(five);
    EXPECT_EQ(c.ActivePhoto(), 5);
    EXPECT_EQ(c.Active, 2);
    EXPECT_EQ(c.Pages, (std::array<int, 3>{3, 4, 5}));
    // Past the end there is no page.
    m = c.Next(five);
    EXPECT_FALSE(m.Moved);
    EXPECT_EQ(c.ActivePhoto(), 5);
    // And back: onto the left page with a predecessor brings the right one round.
    c.Back(five);
    m = c.Back(five);
    EXPECT_EQ(m.Reloaded, 0);
    EXPECT_EQ(c.Pages, (std::array<int, 3>{2, 3, 4}));
    EXPECT_EQ(c.ActivePhoto(), 3);

    // Two photos: the disabled right page refuses Next, Back reaches the first.
    const QList<int> two = {7, 8};
    TCarousel d = TCarousel::Open(two, 1);
    EXPECT_FALSE(d.Next(two).Moved);
    EXPECT_EQ(d.ActivePhoto(), 8);
    EXPECT_TRUE(d.Back(two).Moved);
    EXPECT_EQ(d.ActivePhoto(), 7);
    EXPECT_FALSE(d.Back(two).Moved);
    EXPECT_TRUE(d.Next(two).Moved);
    EXPECT_EQ(d.ActivePhoto(), 8);

    // One photo: nothing moves.
    TCarousel e = TCarousel::Open({9}, 0);
    EXPECT_FALSE(e.Back({9}).Moved);
    EXPECT_FALSE(e.Next({9}).Moved);
}

TEST(PhotoLogic, NoteAndTimeLines)
{
    const QString edit = QStringLiteral("Edit description");
    EXPECT_EQ(NoteLine(QString(), edit), edit);
    EXPECT_EQ(NoteLine(QStringLiteral("At the lake"), edit), QStringLiteral("At the lake"));
    EXPECT_EQ(NoteLine(QStringLiteral("At the lake\nwith Anna"), edit), QStringLiteral("At the lake..."));
    EXPECT_EQ(NoteLine(QStringLiteral("\nsecond"), edit), QStringLiteral("..."));

    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QDateTime t(QDate(1999, 7, 4), QTime(13, 5, 9));
    EXPECT_EQ(TimeLine(t, en, QStringLiteral("Edit time")),
              en.toString(t.date(), QLocale::LongFormat) + QStringLiteral(" ") + en.toString(t.time(), QLocale::LongFormat));
    EXPECT_TRUE(TimeLine(t, en, QStringLiteral("Edit time")).contains(QStringLiteral("1999")));
    EXPECT_EQ(TimeLine(QDateTime(), en, QStringLiteral("Edit time")), QStringLiteral("Edit time"));
    EXPECT_EQ(TimeLine(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), en, QStringLiteral("Edit time")),
              QStringLiteral("Edit time"));
}

TEST(PhotoLogic, ZoomStepsStayAboveZero)
{
    EXPECT_DOUBLE_EQ(FitZoom(810, 610, 1600, 1200), 0.5);
    EXPECT_DOUBLE_EQ(FitZoom(410, 1000, 800, 600), 0.5);
    EXPECT_DOUBLE_EQ(ZoomIn(0.5, 800), 0.55);
    EXPECT_DOUBLE_EQ(ZoomIn(2.0, 5000), 2.0); // 10000 pixels wide already
    EXPECT_DOUBLE_EQ(ZoomOut(0.5), 0.45);

    double scale = 0.12;
    for (int i = 0; i < 10; ++i) {
        scale = ZoomOut(scale);
        EXPECT_GT(scale, 0.0);
    }
    EXPECT_DOUBLE_EQ(scale, MinZoom);
    EXPECT_DOUBLE_EQ(ZoomOut(0.004), 0.004); // a tiny fit scale is not raised by zooming out

    // Pinch: (width + distance − previous) / width per update.
    EXPECT_DOUBLE_EQ(PinchZoom(1.0, 400, 150, 100), 1.125);
    EXPECT_DOUBLE_EQ(PinchZoom(1.0, 400, 100, 150), 0.875);
    EXPECT_DOUBLE_EQ(PinchZoom(0.5, 400, 0, 1000), MinZoom);
}

TEST(PhotoLogic, ReductionTargetKeepsTheAspectWithTheLongEdgeAtReduceSize)
{
    struct TCase
    {
        QSize Source;
        int Reduce;
        QSize Target;
    };
    const TCase cases[] = {
        {{600, 400}, 800, {600, 400}}, {{1600, 1200}, 800, {800, 600}}, {{1200, 1600}, 800, {600, 800}},
        {{800, 800}, 800, {800, 800}}, {{801, 801}, 800, {800, 800}},   {{3000, 7}, 800, {800, 2}},
        {{1600, 1200}, 0, {800, 600}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source.width() << "x" << c.Source.height() << " to " << c.Reduce);
        EXPECT_EQ(PictureOps::ReducedSize(c.Source, c.Reduce), c.Target);
    }
}

} // namespace
