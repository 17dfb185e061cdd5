/*
 * Checks TTreeStyle itself: its built-in values, and the line, expand button and photo column
 * geometry derived from them. It also checks the built-in pictures, save and load round trips
 * through TAppSettings with their fallbacks, and PersonDisplayName. LoadTreeStyle also sets the
 * process-wide date options MonthBeforeDay, LongMonthNames and DateSeparator. The settings fixture
 * therefore saves them in SetUp and restores them in TearDown.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "treeview/TreeStyle.h"

namespace {

// A small opaque picture of one colour, so each colour gives a different image for the storage
// checks.
QImage Solid(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class TreeStyleSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Settings = std::make_unique<TAppSettings>(Dir.filePath(QStringLiteral("settings.db")));
        // Saved because LoadTreeStyle writes these globals, and later tests would otherwise see
        // this test's values.
        SavedMonthBeforeDay = MonthBeforeDay;
        SavedLongMonthNames = LongMonthNames;
        SavedSeparator = DateSeparator;
    }
    void TearDown() override
    {
        MonthBeforeDay = SavedMonthBeforeDay;
        LongMonthNames = SavedLongMonthNames;
        DateSeparator = SavedSeparator;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TAppSettings> Settings;
    bool SavedMonthBeforeDay = false;
    bool SavedLongMonthNames = true;
    QString SavedSeparator;
};

} // namespace

TEST(TreeStyle, TemplateGeometryFollowsLineThicknessAndPhotoRule)
{
    TTreeStyle s;
    // Built-in line size 4 in a 360 x 300 template. The vertical lines are centred on x = 180 (178
    // plus half of 4), the parent line on the upper half and the child line on the lower half. The
    // partner line is centred on y = 150, and the horizontal child line lies at 300 - 4 = 296.
    EXPECT_EQ(s.ParentLineRect(), QRectF(178, 0, 4, 150));
    EXPECT_EQ(s.ChildLineRect(), QRectF(178, 150, 4, 150));
    EXPECT_EQ(s.PartnerLineRect().y(), 148);
    EXPECT_EQ(s.PartnerLineRect().height(), 4);
    EXPECT_EQ(s.HorizChildLineRect(), QRectF(0, 296, 360, 4));
    // The expand buttons are 30 x 30 and centred on x = 180, one near the top and one near the
    // bottom.
    EXPECT_EQ(s.ParentExpandRect(), QRectF(165, 14, 30, 30));
    EXPECT_EQ(s.ChildExpandRect(), QRectF(165, 256, 30, 30));
    // Built-in photo margins top 36 and bottom 40 with padding 3 give h = 200 - 36 - 40 = 124, and
    // (124 - 3) * 3/4 + 3 = 93.75.
    EXPECT_DOUBLE_EQ(s.PhotoColumnWidth(), 93.75);

    s.LineSize = 2;
    // Line size 2: the partner line starts at 150 - 1, the horizontal child line at 300 - 2, and
    // the vertical lines at x = 180 - 1.
    EXPECT_EQ(s.PartnerLineRect().y(), 149);
    EXPECT_EQ(s.HorizChildLineRect().y(), 298);
    EXPECT_EQ(s.ParentLineRect().x(), 179);
    EXPECT_EQ(s.ChildLineRect(), QRectF(179, 150, 2, 150));

    // (h - p) * 3/4 + p with h = 200 - top - bottom.
    s.PhotoPadding = 10;
    s.PhotoMargins.Top = 20;
    s.PhotoMargins.Bottom = 20;
    // Here h = 200 - 20 - 20 = 160, and (160 - 10) * 3/4 + 10 = 122.5.
    EXPECT_DOUBLE_EQ(s.PhotoColumnWidth(), 122.5);
}

TEST(TreeStyle, BuiltInDefaults)
{
    const TTreeStyle s;
    EXPECT_EQ(s.Sheet.Kind, TFillKind::Picture);
    EXPECT_EQ(s.Sheet.Bitmap.cacheKey(), BuiltinPictures(TBuiltinKind::Sheet).first().cacheKey());
    EXPECT_EQ(s.Sheet.Stops, TTreeStyle::DefaultSheetStops());
    EXPECT_EQ(s.Sheet.Stops.value(0), (TGradientStop{0xFFC0C0C0, 0}));
    EXPECT_EQ(s.Background.Kind, TFillKind::Gradient);
    EXPECT_EQ(s.Background.WrapMode, TWrapMode::Tile);
    EXPECT_EQ(s.Background.Color, 0xFFDCDCDCu);
    EXPECT_EQ(s.Background.Stops, (TGradientStops{{0xFF500B0B, 0}, {0xFFED0101, 1}}));
    EXPECT_EQ(s.FramePicture.cacheKey(), BuiltinPictures(TBuiltinKind::Frame).at(1).cacheKey());
    EXPECT_EQ(s.LineColor, 0xFFDAA520u);
    EXPECT_TRUE(s.NameFont.Bold);
    EXPECT_FALSE(s.DateFont.Bold);
    // By default the date font has the same size as the name font.
    EXPECT_EQ(s.NameFont.Size, s.DateFont.Size);
    EXPECT_EQ(s.BirthPrefix, QStringLiteral("* "));
    EXPECT_EQ(s.DeathPrefix, QStringLiteral("\u2020 "));
    EXPECT_EQ(s.DateSeparator, QStringLiteral("."));
    // TMargins are in the order left, right, top, bottom; the top 36 and bottom 40 here give the
    // 124-high photo area used above.
    EXPECT_EQ(s.PhotoMargins, (TMargins{30, 10, 36, 40}));
    EXPECT_EQ(s.TextMargins, (TMargins{0, 25, 36, 40}));
}

TEST(TreeStyle, BuiltInPicturesOfEveryKindArePresentAndDistinct)
{
    // Each kind must offer at least this many pictures, none of them null and no two equal.
    const struct {
        TBuiltinKind Kind;
        int AtLeast;
    } kinds[] = {{TBuiltinKind::Sheet, 3}, {TBuiltinKind::Background, 3}, {TBuiltinKind::Frame, 3},
                 {TBuiltinKind::Expand, 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.Kind));
        const QList<QImage> pictures = BuiltinPictures(k.Kind);
        ASSERT_GE(pictures.size(), k.AtLeast);
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            EXPECT_FALSE(pictures[i].isNull());
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_NE(pictures[i], pictures[j]);
        }
    }
    // Frames leave the picture visible: the middle is transparent.
    for (const QImage& frame : BuiltinPictures(TBuiltinKind::Frame))
        EXPECT_EQ(qAlpha(frame.pixel(frame.width() / 2, frame.height() / 2)), 0);
    // Portraits are 3 : 4 like the picture column, and differ by gender.
    EXPECT_EQ(BuiltinMalePicture().width() * 4, BuiltinMalePicture().height() * 3);
    EXPECT_NE(BuiltinMalePicture(), BuiltinFemalePicture());
    // Only 1 selects the female picture; 0 and any other value, such as 7, give the male picture.
    EXPECT_EQ(DefaultPicture(1), TreeStyle().FemalePicture);
    EXPECT_EQ(DefaultPicture(0), TreeStyle().MalePicture);
    EXPECT_EQ(DefaultPicture(7), TreeStyle().MalePicture);
}

TEST_F(TreeStyleSettings, EmptySettingsLoadTheBuiltInStyle)
{
    TTreeStyle s;
    s.LineSize = 9;
    s.Sheet.Kind = TFillKind::Color;
    s.Sheet.Bitmap = Solid(0xFF112233);
    s.BirthPrefix = QStringLiteral("b.");
    s.ShowMarriedName = false;
    // Loading from empty settings replaces every edited field with its built-in value rather than
    // keeping the caller's values.
    LoadTreeStyle(s, *Settings);
    const TTreeStyle builtin;
    EXPECT_EQ(s.LineSize, 4);
    EXPECT_EQ(s.Sheet, builtin.Sheet);
    EXPECT_EQ(s.Background, builtin.Background);
    EXPECT_EQ(s.BirthPrefix, QStringLiteral("* "));
    EXPECT_TRUE(s.ShowMarriedName);
    EXPECT_EQ(s.NameFont, builtin.NameFont);
    EXPECT_EQ(s.DateFont, builtin.DateFont);
    EXPECT_EQ(s.ExpandPicture.cacheKey(), builtin.ExpandPicture.cacheKey());
}

TEST_F(TreeStyleSettings, EveryValueSurvivesSaveAndLoad)
{
    // An installed family is used because loading drops unknown families.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    TTreeStyle s;
    s.Sheet = {TFillKind::Gradient, Solid(0xFF010203), 0xFF0A0B0C, TGradientKind::Linear,
               {{0xFF111111, 0}, {0x80222222, 0.25f}, {0xFF333333, 1}}, TWrapMode::Stretch};
    s.SheetBorderWidth = 2.5f;
    s.SheetBorderRadius = 12;
    s.SheetBorderColor = 0xFF123456;
    s.PhotoMargins = {5, 6, 7, 8};
    s.PhotoPadding = 1.5f;
    s.FramePicture = Solid(0xFF445566);
    s.TextMargins = {1, 2, 3, 4};
    s.NameFont = {family, 0xFF654321, 17, false};
    s.ShowMiddleName = false;
    s.ShowMarriedName = false;
    s.DateFont = {family, 0xFF0000FF, 9.5f, true};
    s.MonthBeforeDay = true;
    s.LongMonthNames = false;
    s.DateSeparator = QStringLiteral("/");
    s.BirthPrefix = QStringLiteral("b. ");
    s.DeathPrefix = QStringLiteral("d. ");
    s.LineColor = 0xFF00FF00;
    s.LineSize = 2;
    s.ExpandPicture = Solid(0xFF778899);
    s.Background = {TFillKind::Picture, Solid(0xFF998877), 0xFF101010, TGradientKind::Linear,
                    {{0xFF000000, 0.1f}, {0xFFFFFFFF, 0.9f}}, TWrapMode::Stretch};
    SaveTreeStyle(s, *Settings);

    TTreeStyle r;
    LoadTreeStyle(r, *Settings);
    EXPECT_EQ(r.Sheet.Kind, s.Sheet.Kind);
    EXPECT_EQ(r.Sheet.Color, s.Sheet.Color);
    EXPECT_EQ(r.Sheet.GradientType, s.Sheet.GradientType);
    EXPECT_EQ(r.Sheet.Stops, s.Sheet.Stops);
    // Images may come back in another pixel format, so they are converted to ARGB32 before
    // comparing with the Solid originals.
    EXPECT_EQ(r.Sheet.Bitmap.convertToFormat(QImage::Format_ARGB32), s.Sheet.Bitmap);
    EXPECT_EQ(r.SheetBorderWidth, 2.5f);
    EXPECT_EQ(r.SheetBorderRadius, 12);
    EXPECT_EQ(r.SheetBorderColor, 0xFF123456u);
    EXPECT_EQ(r.PhotoMargins, s.PhotoMargins);
    EXPECT_EQ(r.PhotoPadding, 1.5f);
    EXPECT_EQ(r.FramePicture.convertToFormat(QImage::Format_ARGB32), s.FramePicture);
    EXPECT_EQ(r.TextMargins, s.TextMargins);
    EXPECT_EQ(r.NameFont, s.NameFont);
    EXPECT_EQ(r.DateFont, s.DateFont);
    EXPECT_FALSE(r.ShowMiddleName);
    EXPECT_FALSE(r.ShowMarriedName);
    EXPECT_TRUE(r.MonthBeforeDay);
    EXPECT_FALSE(r.LongMonthNames);
    EXPECT_EQ(r.DateSeparator, QStringLiteral("/"));
    EXPECT_EQ(r.BirthPrefix, QStringLiteral("b. "));
    EXPECT_EQ(r.DeathPrefix, QStringLiteral("d. "));
    EXPECT_EQ(r.LineColor, 0xFF00FF00u);
    EXPECT_EQ(r.LineSize, 2);
    EXPECT_EQ(r.ExpandPicture.convertToFormat(QImage::Format_ARGB32), s.ExpandPicture);
    EXPECT_EQ(r.Background.Kind, TFillKind::Picture);
    EXPECT_EQ(r.Background.WrapMode, TWrapMode::Stretch);
    EXPECT_EQ(r.Background.Color, 0xFF101010u);
    EXPECT_EQ(r.Background.Stops, s.Background.Stops);
    EXPECT_EQ(r.Background.Bitmap.convertToFormat(QImage::Format_ARGB32), s.Background.Bitmap);

    // The stored forms other programs and older versions read.
    EXPECT_EQ(Settings->GetString(QStringLiteral("TreeNameLabelFontStyle"), {}), QStringLiteral("0"));
    EXPECT_EQ(Settings->GetString(QStringLiteral("TreeDateLabelFontStyle"), {}), QStringLiteral("1"));
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("TreeLineColor"), 0), static_cast<int>(0xFF00FF00u));
    EXPECT_FALSE(Settings->GetBoolean(QStringLiteral("TreeNameLabelShowMarriedName"), true));
}

TEST_F(TreeStyleSettings, GradientStopsAreReadUpToTheFirstIncompletePair)
{
    // Stop i uses the colour and offset keys ending in i. Reading stops at the first index where
    // either key is missing. No complete stop gives DefaultSheetStops, and a single complete stop
    // is followed by white at offset 1.
    const QString c = QStringLiteral("TreeSheetGradientPointColor");
    const QString o = QStringLiteral("TreeSheetGradientPointOffset");
    const TGradientStop white{0xFFFFFFFF, 1};
    struct Case {
        const char* Name;
        QList<int> Colors;  // stop indexes with a colour key
        QList<int> Offsets; // stop indexes with an offset key
        TGradientStops Expected;
    } cases[] = {
        {"three stops, colour of stop 1 missing", {0, 2}, {0, 1, 2}, {{0xFF000010, 0.0f}, white}},
        {"no stop", {}, {}, TTreeStyle::DefaultSheetStops()},
        {"one stop", {0}, {0}, {{0xFF000010, 0.0f}, white}},
        {"offset of stop 0 missing", {0, 1}, {1}, TTreeStyle::DefaultSheetStops()},
        {"three complete stops", {0, 1, 2}, {0, 1, 2},
         {{0xFF000010, 0.0f}, {0xFF000011, 0.5f}, {0xFF000012, 1.0f}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Clears indexes 0 to 9 from the previous case, so each case sees only its own keys.
        for (int i = 0; i < 10; ++i) {
            Settings->Delete(c + QString::number(i));
            Settings->Delete(o + QString::number(i));
        }
        for (int i : k.Colors)
            Settings->SetInteger(c + QString::number(i), static_cast<int>(0xFF000010u + i));
        for (int i : k.Offsets)
            Settings->SetSingle(o + QString::number(i), i * 0.5f);
        TTreeStyle s;
        LoadTreeStyle(s, *Settings);
        EXPECT_EQ(s.Sheet.Stops, k.Expected);
    }
}

TEST_F(TreeStyleSettings, SavingFewerStopsRemovesTheOldOnes)
{
    TTreeStyle s;
    s.Background.Stops = {{0xFF000001, 0}, {0xFF000002, 0.5f}, {0xFF000003, 1}};
    SaveTreeStyle(s, *Settings);
    EXPECT_TRUE(Settings->Exists(QStringLiteral("TreeBackgroundGradientPointColor2")));
    s.Background.Stops = {{0xFF000004, 0}, {0xFF000005, 1}};
    SaveTreeStyle(s, *Settings);
    // The save with two stops deletes the index-2 keys; otherwise the load below would still find
    // a complete third pair.
    EXPECT_FALSE(Settings->Exists(QStringLiteral("TreeBackgroundGradientPointColor2")));
    EXPECT_FALSE(Settings->Exists(QStringLiteral("TreeBackgroundGradientPointOffset2")));
    TTreeStyle r;
    LoadTreeStyle(r, *Settings);
    EXPECT_EQ(r.Background.Stops, s.Background.Stops);
}

TEST_F(TreeStyleSettings, PrefixesKeepTheirSpaceThroughStorage)
{
    TTreeStyle s;
    s.BirthPrefix = QStringLiteral("b. ");
    SaveTreeStyle(s, *Settings);
    // The first space of each prefix is stored as a no-break space, including the unchanged
    // built-in death prefix.
    EXPECT_EQ(Settings->GetString(QStringLiteral("TreeDateLabelBirthPrefix"), {}), QStringLiteral("b.\u00A0"));
    EXPECT_EQ(Settings->GetString(QStringLiteral("TreeDateLabelDeathPrefix"), {}), QStringLiteral("\u2020\u00A0"));
    TTreeStyle r;
    LoadTreeStyle(r, *Settings);
    EXPECT_EQ(r.BirthPrefix, QStringLiteral("b. "));

    // Only the first space changes, either way.
    EXPECT_EQ(PrefixToStored(QStringLiteral("a b c")), QStringLiteral("a\u00A0b c"));
    // Only the first no-break space is turned back into a space; the second one stays.
    EXPECT_EQ(PrefixFromStored(QStringLiteral("a\u00A0b\u00A0")), QStringLiteral("a b\u00A0"));
    // A prefix without a space is stored unchanged.
    EXPECT_EQ(PrefixToStored(QStringLiteral("*")), QStringLiteral("*"));
}

TEST_F(TreeStyleSettings, UnknownFontsAndKindsFallBack)
{
    Settings->SetString(QStringLiteral("TreeNameLabelFontType"), QStringLiteral("No Such Font Family 123"));
    Settings->SetInteger(QStringLiteral("TreeSheetType"), 7);
    Settings->SetInteger(QStringLiteral("TreeBackgroundWrapMode"), -1);
    Settings->SetSingle(QStringLiteral("TreeNameLabelFontSize"), 21);
    TTreeStyle s;
    LoadTreeStyle(s, *Settings);
    // The unknown family becomes empty; sheet type 7 and wrap mode -1 fall back to Picture and
    // Tile.
    EXPECT_TRUE(s.NameFont.Family.isEmpty());
    EXPECT_EQ(s.Sheet.Kind, TFillKind::Picture);
    EXPECT_EQ(s.Background.WrapMode, TWrapMode::Tile);
    // The date size defaults to the name size read just before.
    EXPECT_EQ(s.NameFont.Size, 21);
    EXPECT_EQ(s.DateFont.Size, 21);
}

TEST_F(TreeStyleSettings, LoadingSetsTheDateDisplayOptions)
{
    Settings->SetBoolean(QStringLiteral("TreeDateLabelMonthBefore"), true);
    Settings->SetBoolean(QStringLiteral("TreeDateLabelLongMonth"), false);
    Settings->SetString(QStringLiteral("TreeDateLabelSeparator"), QStringLiteral("-"));
    TTreeStyle s;
    LoadTreeStyle(s, *Settings);
    EXPECT_TRUE(MonthBeforeDay);
    EXPECT_FALSE(LongMonthNames);
    EXPECT_EQ(DateSeparator, QStringLiteral("-"));
    // Month first, short months and "-" give 12-31-1999.
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("12-31-1999"));

    Settings->Delete(QStringLiteral("TreeDateLabelMonthBefore"));
    Settings->Delete(QStringLiteral("TreeDateLabelLongMonth"));
    Settings->Delete(QStringLiteral("TreeDateLabelSeparator"));
    LoadTreeStyle(s, *Settings);
    // With the keys deleted, a second load brings back the built-in options instead of keeping
    // those from the first load.
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("31. December 1999"));
}

TEST(TreeStyle, DisplayNameRule)
{
    // Present parts are joined by single spaces: first, middle if shown, then the married name if
    // shown and present, otherwise the surname. "(born surname)" is added only when a shown
    // married name and a surname are both present.
    struct Case {
        const char* Name;
        bool Middle, Married;
        const char *F, *M, *S, *R, *Expected;
    } cases[] = {
        {"all four names", true, true, "Anna", "Maria", "Berg", "Walker", "Anna Maria Walker (born Berg)"},
        {"no married name", true, true, "Anna", "Maria", "Berg", "", "Anna Maria Berg"},
        {"surname only", true, true, "", "", "Berg", "", "Berg"},
        {"no names", true, true, "", "", "", "", ""},
        {"married name only", true, true, "", "", "", "Walker", "Walker"},
        {"first and married", true, true, "Anna", "", "", "Walker", "Anna Walker"},
        {"married off", true, false, "Anna", "Maria", "Berg", "Walker", "Anna Maria Berg"},
        {"married off, no surname", true, false, "Anna", "", "", "Walker", "Anna"},
        {"middle off", false, true, "Anna", "Maria", "Berg", "Walker", "Anna Walker (born Berg)"},
        {"middle name alone", true, true, "", "Maria", "", "", "Maria"},
        {"middle name alone, off", false, true, "", "Maria", "", "", ""},
        {"no first name", true, true, "", "Maria", "Berg", "Walker", "Maria Walker (born Berg)"},
    };
    TTreeStyle style;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        style.ShowMiddleName = k.Middle;
        style.ShowMarriedName = k.Married;
        EXPECT_EQ(PersonDisplayName(style, QStringLiteral("born"), QString::fromUtf8(k.F), QString::fromUtf8(k.M),
                                    QString::fromUtf8(k.S), QString::fromUtf8(k.R)),
                  QString::fromUtf8(k.Expected));
    }
}

TEST(TreeStyle, DisplayNameUsesTheCurrentLanguage)
{
    const int before = CurrentLanguage();
    SelectLanguage(LangGerman);
    // This overload takes the word for "born" from the current language; the earlier language is
    // selected again at the end for the tests that follow.
    EXPECT_EQ(PersonDisplayName(QStringLiteral("Anna"), {}, QStringLiteral("Berg"), QStringLiteral("Walker")),
              QStringLiteral("Anna Walker (geb. Berg)"));
    SelectLanguage(LangEnglish);
    EXPECT_EQ(PersonDisplayName(QStringLiteral("Anna"), {}, QStringLiteral("Berg"), QStringLiteral("Walker")),
              QStringLiteral("Anna Walker (born Berg)"));
    SelectLanguage(before);
}
