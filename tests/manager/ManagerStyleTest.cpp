/*
 * Checks how the tree manager's look is read from and written to the settings store, and the
 * geometry that places boxes in the grid and the parts inside each box. The style tests run
 * against a fresh settings database per test, so every key starts missing and each case sets only
 * what it needs. LoadManagerStyle and SaveManagerStyle are exercised in pairs, while
 * LoadGradientPoints is driven directly with key prefixes. The layout tests call
 * ComputeGridMetrics, GridBoxRect and the box layout functions with fixed sizes and compare the
 * results against hand-worked rectangles.
 */
#include "manager/ManagerStyle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "TestSupport.h"

namespace {

// Gives each test its own empty settings file, which disappears with the temporary directory.
class ManagerStyleStore : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // Dir is declared before Settings so it is constructed first. Settings needs Dir.filePath, and
    // reordering the two members would build the path from a directory that does not exist yet.
    TAppSettings Settings{Dir.filePath(QStringLiteral("settings.db"))};
};

} // namespace

TEST_F(ManagerStyleStore, WithoutKeysTheBoxesShowTheBuiltInSheetOnARedRadialBackground)
{
    // The database is empty, so every field comes from its fallback rather than from a stored key.
    const TManagerStyle s = LoadManagerStyle(Settings);
    EXPECT_EQ(s.Background.Kind, TFillKind::Gradient);
    EXPECT_EQ(s.Background.GradientType, TGradientKind::Radial);
    EXPECT_EQ(s.Background.Stops, (TGradientStops{{0xFF500B0B, 0}, {0xFFED0101, 1}}));
    // Even with a gradient as the active kind, the picture, colour and wrap fields keep fallback
    // values, so switching the kind later still has something to show.
    EXPECT_TRUE(s.Background.Bitmap.isNull());
    EXPECT_EQ(s.Background.Color, 0xFFDCDCDCu);
    EXPECT_EQ(s.Background.WrapMode, TWrapMode::Tile);

    // Guards the first() calls below, which must not run on an empty list.
    ASSERT_FALSE(ManagerSheetSamples().isEmpty());
    EXPECT_EQ(s.Sheet.Kind, TFillKind::Picture);
    EXPECT_EQ(s.Sheet.Bitmap, ManagerSheetSamples().first());
    EXPECT_EQ(s.Sheet.Stops, (TGradientStops{{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}}));
    EXPECT_EQ(s.Sheet.Color, 0xFFFFFFFFu);
    EXPECT_EQ(s.SheetBorderWidth, 0.f);
    EXPECT_EQ(s.SheetBorderRadius, 0.f);
    EXPECT_EQ(s.SheetBorderColor, 0xFFA9A9A9u);
    EXPECT_EQ(s.SymbolMargins, (TMargins{40, 10, 10, 40}));
    EXPECT_EQ(s.HeadLabelMargins, (TMargins{40, 40, 35, 3}));
    EXPECT_EQ(s.SideLayoutMargins, (TMargins{10, 40, 10, 40}));
    EXPECT_EQ(s.HeadLabelFont, (TTextLook{QString(), 0xFF000000, ManagerDesign::TitleSize, true}));
    EXPECT_EQ(s.SideLayoutFont, (TTextLook{QString(), 0xFF000000, ManagerDesign::TextSize, false}));
    // Ties the field-by-field expectations to ManagerStyleDefaults, so a change to the defaults
    // has to be mirrored in both places.
    EXPECT_EQ(s, ManagerStyleDefaults());
}

TEST_F(ManagerStyleStore, ResetDiffersFromTheLoadDefaultsOnlyInFontSizesAndBackgroundPicture)
{
    // The three fields that may differ are overwritten with the load defaults. Full equality
    // afterwards then proves that no other field differs.
    TManagerStyle reset = ManagerStyleResetValues();
    EXPECT_EQ(reset.HeadLabelFont.Size, ManagerDefaultTextSize());
    EXPECT_EQ(reset.SideLayoutFont.Size, ManagerDefaultTextSize());
    ASSERT_FALSE(ManagerBackgroundSamples().isEmpty());
    EXPECT_EQ(reset.Background.Bitmap, ManagerBackgroundSamples().first());
    // Loading uses the title and text sizes, while resetting uses ManagerDefaultTextSize for both
    // fonts.
    reset.HeadLabelFont.Size = ManagerDesign::TitleSize;
    reset.SideLayoutFont.Size = ManagerDesign::TextSize;
    reset.Background.Bitmap = QImage();
    EXPECT_EQ(reset, ManagerStyleDefaults());
}

TEST_F(ManagerStyleStore, EverythingWrittenReadsBackTheSame)
{
    // Every field is moved off its default, so a field that is not saved, or is saved under the
    // wrong key, shows up as a mismatch.
    TManagerStyle s = ManagerStyleDefaults();
    QImage sheet(4, 4, QImage::Format_ARGB32);
    sheet.fill(0xFF336699);
    QImage back(4, 4, QImage::Format_ARGB32);
    back.fill(0xFF996633);
    // The sheet is set to a plain colour yet still carries a picture, three stops and a wrap mode,
    // which checks that the inactive parts of a fill are stored too. The middle stop has partial
    // alpha and offset 0.25.
    s.Sheet = {TFillKind::Color, sheet, 0xFF102030, TGradientKind::Linear,
               {{0xFF010203, 0}, {0x80FF0000, 0.25f}, {0xFF00FF00, 1}}, TWrapMode::Stretch};
    s.SheetBorderWidth = 3;
    s.SheetBorderRadius = 10;
    s.SheetBorderColor = 0xFF123456;
    s.SymbolMargins = {1, 2, 3, 4};
    s.HeadLabelMargins = {5, 6, 7, 8};
    s.HeadLabelFont = {QStringLiteral("DejaVu Serif"), 0xFFAA0000, 22, false};
    s.SideLayoutMargins = {9, 10, 11, 12};
    s.SideLayoutFont = {QStringLiteral("DejaVu Sans Mono"), 0xFF00AA00, 14, true};
    s.Background = {TFillKind::Picture, back, 0xFF445566, TGradientKind::Linear,
                    {{0xFF000000, 0}, {0xFFFFFFFF, 0.5f}}, TWrapMode::Stretch};
    SaveManagerStyle(s, Settings);
    const TManagerStyle r = LoadManagerStyle(Settings);
    EXPECT_EQ(r.Sheet.Stops, s.Sheet.Stops);
    // Both pictures are filled with a single colour, so one pixel is enough to show that the right
    // image came back.
    EXPECT_EQ(r.Sheet.Bitmap.pixel(1, 1), sheet.pixel(1, 1));
    EXPECT_EQ(r.Background.Bitmap.pixel(1, 1), back.pixel(1, 1));
    // Pictures come back decoded from PNG; compare the rest as values.
    TManagerStyle a = r, b = s;
    // The chained assignment clears the pictures on both copies, so the value comparison skips
    // them.
    a.Sheet.Bitmap = b.Sheet.Bitmap = QImage();
    a.Background.Bitmap = b.Background.Bitmap = QImage();
    EXPECT_EQ(a, b);
    // The raw keys show the storage format: the family as a string and the sheet kind as an
    // integer, here 2 for TFillKind::Color.
    EXPECT_EQ(Settings.GetString(ManagerKeys::HeadLabelFontType, QString()), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Settings.GetInteger(ManagerKeys::SheetType, -1), 2);
}

TEST_F(ManagerStyleStore, GradientPointsFollowTheStoredKeys)
{
    // c and o are key prefixes, and the point index is appended to each, giving keys such as c +
    // "0".
    const QString c = ManagerKeys::SheetGradientPointColor, o = ManagerKeys::SheetGradientPointOffset;
    const TGradientStops defaults{{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}};
    struct TCase
    {
        const char* Name;
        std::function<void(TAppSettings&)> Store;
        TGradientStops Expected;
    };
    // A point exists only where its colour key is stored, so an offset alone leaves the defaults.
    // With one stored point, the second default stop is appended at offset 1. Reading stops at the
    // first missing index: with points 0, 1 and 3 stored, index 2 ends the list and point 3 is
    // never read.
    const TCase cases[] = {
        {"nothing stored", [](TAppSettings&) {}, defaults},
        {"only an offset for point 0",
         [&](TAppSettings& s) { s.SetSingle(o + QStringLiteral("0"), 0.3f); }, defaults},
        {"one point: the second default joins at 1",
         [&](TAppSettings& s) {
             // The ARGB value is above the int range, so it is cast to be stored under an integer
             // key.
             s.SetInteger(c + QStringLiteral("0"), static_cast<int>(0xFF112233));
             s.SetSingle(o + QStringLiteral("0"), 0.4f);
         },
         {{0xFF112233, 0.4f}, {0xFFFFFFFF, 1}}},
        {"a gap ends the list",
         [&](TAppSettings& s) {
             for (int i : {0, 1, 3}) {
                 s.SetInteger(c + QString::number(i), static_cast<int>(0xFF000000u + i));
                 // Offsets are i / 4, so point 1 gets 0.25, matching the expected list.
                 s.SetSingle(o + QString::number(i), i / 4.f);
             }
         },
         {{0xFF000000, 0}, {0xFF000001, 0.25f}}},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        // A separate temporary database per case keeps keys from earlier cases from leaking in.
        // The fixture's Settings is not used here.
        QTemporaryDir dir;
        TAppSettings s(dir.filePath(QStringLiteral("s.db")));
        tc.Store(s);
        EXPECT_EQ(LoadGradientPoints(s, c, o, defaults), tc.Expected);
    }
}

// Five points are saved, then three. If keys 3 and 4 from the first save stayed behind, loading
// would read five points instead of three.
TEST_F(ManagerStyleStore, SavingClearsOldPointsAndWritesEveryPoint)
{
    TManagerStyle s = ManagerStyleDefaults();
    s.Sheet.Stops.clear();
    // Offsets run 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < 5; ++i)
        s.Sheet.Stops << TGradientStop{0xFF000000u + static_cast<QRgb>(i), i / 4.f};
    SaveManagerStyle(s, Settings);
    s.Sheet.Stops = {{0xFFAAAAAA, 0}, {0xFFBBBBBB, 0.5f}, {0xFFCCCCCC, 1}};
    SaveManagerStyle(s, Settings);
    EXPECT_FALSE(Settings.Exists(ManagerKeys::SheetGradientPointColor + QStringLiteral("3")));
    EXPECT_FALSE(Settings.Exists(ManagerKeys::SheetGradientPointOffset + QStringLiteral("4")));
    EXPECT_EQ(LoadManagerStyle(Settings).Sheet.Stops, s.Sheet.Stops);
}

TEST_F(ManagerStyleStore, StoredValuesOutsideTheWindowsChoicesReadSafely)
{
    // Each key holds something the loader has to turn into a usable value: a family that does not
    // exist, the word Default, a sheet kind of 7, a zero font size and an empty stored picture.
    Settings.SetString(ManagerKeys::HeadLabelFontType, QStringLiteral("No Such Font Family 123"));
    Settings.SetString(ManagerKeys::SideLayoutFontType, QStringLiteral("Default"));
    Settings.SetInteger(ManagerKeys::SheetType, 7);
    Settings.SetInteger(ManagerKeys::BackgroundType, 2);
    Settings.SetSingle(ManagerKeys::SideLayoutFontSize, 0);
    Settings.SetBitmap(ManagerKeys::SheetBitmap, QImage());
    const TManagerStyle s = LoadManagerStyle(Settings);
    // Both the unknown family and "Default" load as an empty family.
    EXPECT_TRUE(s.HeadLabelFont.Family.isEmpty());
    EXPECT_TRUE(s.SideLayoutFont.Family.isEmpty());
    // Sheet kind 7 matches no kind and falls back to the picture fill of the defaults.
    EXPECT_EQ(s.Sheet.Kind, TFillKind::Picture);
    // BackgroundType 2 loads as a colour fill, the same number the round-trip test stores for the
    // sheet's Color kind.
    EXPECT_EQ(s.Background.Kind, TFillKind::Color);
    // A stored size of 0 is raised to at least 1. Only the lower bound is checked.
    EXPECT_GE(s.SideLayoutFont.Size, 1.f);
    // A cleared picture key falls back to the built-in sheet.
    EXPECT_EQ(s.Sheet.Bitmap, ManagerSheetSamples().first());
}

TEST(ManagerStylePictures, BuiltInPicturesArePresent)
{
    EXPECT_GE(ManagerSheetSamples().size(), 2);
    EXPECT_GE(ManagerBackgroundSamples().size(), 2);
    // Iterates the concatenation of both lists, so every built-in picture is checked for being
    // non-null.
    for (const QImage& img : ManagerSheetSamples() + ManagerBackgroundSamples())
        EXPECT_FALSE(img.isNull());
    EXPECT_EQ(ManagerTreePicture().size(), QSize(200, 200));
    EXPECT_FALSE(ManagerNewTreePicture().isNull());
}

// ---------------------------------------------------------------------------

TEST(ManagerGrid, ColumnsAreCentredByEqualMargins)
{
    struct TCase
    {
        double Width;
        int Count;
        int Columns;
        double Cell, Margin, Height;
    };
    // Cells are 390 wide and each row is 240 high. The margin is (width - columns * 390) / 2: 800
    // fits 2 cells, giving (800 - 780) / 2 = 10; 1280 fits 3, giving 55; 700 fits 1, giving 155.
    // Height is rows * 240, so 7 boxes in 3 columns make 3 rows, or 720. Below 390 the single cell
    // shrinks to the width with no margin, and no boxes gives height 0.
    const TCase cases[] = {
        {700, 3, 1, 390, 155, 720},   // one column, centred
        {800, 3, 2, 390, 10, 480},    // two columns
        {390, 1, 1, 390, 0, 240},     // exactly one cell
        {1280, 7, 3, 390, 55, 720},   // three columns, three rows
        {389, 2, 1, 389, 0, 480},     // narrower than a cell: one column as wide as the client
        {200, 0, 1, 200, 0, 0},       // empty grid
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        const TGridMetrics g = ComputeGridMetrics(c.Width, c.Count);
        EXPECT_EQ(g.Columns, c.Columns);
        EXPECT_DOUBLE_EQ(g.CellWidth, c.Cell);
        EXPECT_DOUBLE_EQ(g.Margin, c.Margin);
        EXPECT_DOUBLE_EQ(g.Height, c.Height);
    }
    const TGridMetrics g = ComputeGridMetrics(800, 3);
    // Each box sits 20 inside its cell, making it 350 by 200 in a 390 by 240 cell. Box 1 starts at
    // 10 + 390 + 20 = 420, and box 2 wraps to the second row at 240 + 20 = 260.
    EXPECT_EQ(GridBoxRect(g, 0), QRectF(30, 20, 350, 200));
    EXPECT_EQ(GridBoxRect(g, 1), QRectF(420, 20, 350, 200));
    EXPECT_EQ(GridBoxRect(g, 2), QRectF(30, 260, 350, 200));
}

TEST(ManagerBox, PictureFollowsTheThreeResizeRules)
{
    const TManagerStyle s = ManagerStyleDefaults();
    const double head = 22;
    const double sample = SamplePictureWidth(s, head); // 200 - (35 + 22 + 3) - 10 - 40
    ASSERT_DOUBLE_EQ(sample, 90);

    // The photo's top of 70 is 35 + 22 + 3 + 10, the same terms as the sample width. The side
    // column starts at 40 + 90 + 10 + 10 = 150 and ends 40 short of 350, so it is 160 wide. Rows
    // are 12 high with a gap of 5 (70 + 12 + 5 = 87), and the options row ends level with the
    // photo at 160.
    const TTreeBoxLayout wide = ComputeTreeBoxLayout(s, {350, 200}, head, 60);
    EXPECT_TRUE(wide.PhotoVisible);
    EXPECT_EQ(wide.Photo, QRectF(40, 70, 90, 90));
    EXPECT_EQ(wide.Side, QRectF(150, 70, 160, 90));
    EXPECT_EQ(wide.PersonsRow, QRectF(150, 70, 160, 12));
    EXPECT_EQ(wide.SizeRow, QRectF(150, 87, 160, 12));
    EXPECT_EQ(wide.Options, QRectF(150, 130, 160, 30));

    // Wider boxes keep the sample's picture.
    EXPECT_EQ(ComputeTreeBoxLayout(s, {500, 200}, head, 60).Photo, QRectF(40, 70, 90, 90));

    // Narrower than the sample: half the picture, still square.
    const TTreeBoxLayout half = ComputeTreeBoxLayout(s, {320, 200}, head, 60);
    EXPECT_TRUE(half.PhotoVisible);
    // The photo is half of the sample's 90, and the side column's left edge moves in by the same
    // 45.
    EXPECT_EQ(half.Photo, QRectF(40, 70, 45, 45));
    EXPECT_DOUBLE_EQ(half.Side.left(), 40 + 45 + 10 + 10);

    // 300 or narrower: no picture, no left margin for the text column.
    const TTreeBoxLayout narrow = ComputeTreeBoxLayout(s, {300, 200}, head, 60);
    EXPECT_FALSE(narrow.PhotoVisible);
    EXPECT_DOUBLE_EQ(narrow.Photo.width(), 0);
    EXPECT_DOUBLE_EQ(narrow.Side.left(), 40 + 0 + 10 + 0);
}

TEST(ManagerBox, RowsAreAsHighAsTheTextSize)
{
    TManagerStyle s = ManagerStyleDefaults();
    s.SideLayoutFont.Size = 20;
    const TTreeBoxLayout l = ComputeTreeBoxLayout(s, {350, 200}, 22, 50);
    EXPECT_DOUBLE_EQ(l.PersonsRow.height(), 20);
    EXPECT_DOUBLE_EQ(l.SizeRow.height(), 20);
    EXPECT_DOUBLE_EQ(l.SizeRow.top(), l.PersonsRow.bottom() + 5);
    EXPECT_DOUBLE_EQ(CaptionColumnWidth(47, 30), 50);
}

TEST(ManagerBox, NewTreePictureShowsFromWidth200)
{
    const TManagerStyle s = ManagerStyleDefaults();
    // With a head height of 44, the photo is centred at 350 / 2 = 175 and starts 35 + 44 + 3 + 10
    // below the top.
    const TNewTreeBoxLayout wide = ComputeNewTreeBoxLayout(s, {350, 200}, 44);
    EXPECT_TRUE(wide.PhotoVisible);
    EXPECT_DOUBLE_EQ(wide.Photo.width(), wide.Photo.height());
    EXPECT_DOUBLE_EQ(wide.Photo.center().x(), 175);
    EXPECT_DOUBLE_EQ(wide.Photo.top(), 35 + 44 + 3 + 10);
    // The threshold is strict: a width of 201 shows the picture, while 200 does not.
    EXPECT_TRUE(ComputeNewTreeBoxLayout(s, {201, 200}, 44).PhotoVisible);
    EXPECT_FALSE(ComputeNewTreeBoxLayout(s, {200, 200}, 44).PhotoVisible);
}
