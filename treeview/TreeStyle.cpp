/*
 * Holds the tree template: its built-in defaults, the geometry derived from the line and box
 * constants, and loading and saving through TAppSettings under fixed keys. A single process-wide
 * TTreeStyle is reached through TreeStyle(), and the display-name, prefix and default-picture
 * helpers read it. Built-in pictures are decoded once from the library's resources and handed out
 * as shared QImage copies. LoadTreeStyle also pushes the date options into the global date
 * settings, so it must run before dates are formatted with the new template.
 */
#include "treeview/TreeStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeUtils.h"

// The pictures live in a static library; pull its resource block in.
static void InitTreeViewResources()
{
    // The helper sits outside any namespace because Q_INIT_RESOURCE cannot be used inside one.
    Q_INIT_RESOURCE(treeview);
}

namespace {

// Stands in for the first space of a stored date prefix; see PrefixToStored.
constexpr QChar NoBreakSpace(0x00A0);
// Gradients keep at most ten stops in settings, under keys with the suffixes 0 to 9.
constexpr int MaxStops = 10;

QImage ResourcePicture(const QString& name)
{
    // The function-local static runs the resource registration once, on the first call, before any
    // picture is opened.
    static const bool initialised = (InitTreeViewResources(), true);
    Q_UNUSED(initialised);
    QImage image(QStringLiteral(":/tree/") + name);
    // Checked only in debug builds; otherwise a missing picture gives a null image.
    Q_ASSERT_X(!image.isNull(), "ResourcePicture", qPrintable(name));
    // Premultiplied ARGB is the format QPainter draws fastest.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage FirstOf(const QList<QImage>& pictures, int index = 0)
{
    // Gives a null image when the list is shorter than index + 1.
    return index < pictures.size() ? pictures[index] : QImage();
}

TGradientStops LoadStops(TAppSettings& settings, const QString& colorKey, const QString& offsetKey,
                         const TGradientStops& defaults)
{
    TGradientStops stops;
    // Reading stops at the first index where either the colour or the offset key is missing, so a
    // gap ends the list.
    for (int i = 0; i < MaxStops; ++i) {
        const QString c = colorKey + QString::number(i);
        const QString o = offsetKey + QString::number(i);
        if (!settings.Exists(c) || !settings.Exists(o))
            break;
        stops.append({static_cast<QRgb>(settings.GetInteger(c, 0)), settings.GetSingle(o, 0)});
    }
    // Always returns at least two stops, padding from defaults. With only stop 0 stored, the
    // result is that stop followed by defaults[1].
    if (stops.isEmpty())
        stops.append(defaults.value(0));
    if (stops.size() == 1)
        stops.append(defaults.value(1));
    return stops;
}

void SaveStops(TAppSettings& settings, const QString& colorKey, const QString& offsetKey,
               const TGradientStops& stops)
{
    // All ten slots are deleted first; otherwise a shorter list would leave old higher stops that
    // LoadStops would read back.
    for (int i = 0; i < MaxStops; ++i) {
        settings.Delete(colorKey + QString::number(i));
        settings.Delete(offsetKey + QString::number(i));
    }
    // Only as many stops as a later load reads back.
    for (int i = 0; i < stops.size() && i < MaxStops; ++i) {
        settings.SetInteger(colorKey + QString::number(i), static_cast<int>(stops[i].Color));
        settings.SetSingle(offsetKey + QString::number(i), stops[i].Offset);
    }
}

template <typename E>
E LoadKind(TAppSettings& settings, const QString& key, E fallback, int last)
{
    const int v = settings.GetInteger(key, static_cast<int>(fallback));
    // Stored values outside 0..last fall back. For example, a stored fill kind of 5 with last = 2
    // gives the fallback.
    return v >= 0 && v <= last ? static_cast<E>(v) : fallback;
}

QRgb LoadColor(TAppSettings& settings, const QString& key, QRgb fallback)
{
    // ARGB values are stored as signed ints; casting back to QRgb restores the same bits.
    return static_cast<QRgb>(settings.GetInteger(key, static_cast<int>(fallback)));
}

void SaveColor(TAppSettings& settings, const QString& key, QRgb color)
{
    settings.SetInteger(key, static_cast<int>(color));
}

} // namespace

TTreeStyle::TTreeStyle()
{
    // A new style always starts from the built-in template.
    ResetToDefaults();
}

void TTreeStyle::ResetToDefaults()
{
    Sheet = TFill{};
    // The sheet also gets a colour, gradient and stops, although it shows a picture, so switching
    // kind later has values ready.
    Sheet.Kind = TFillKind::Picture;
    Sheet.Bitmap = FirstOf(BuiltinPictures(TBuiltinKind::Sheet));
    Sheet.Color = 0xFFFFFFFF;
    Sheet.GradientType = TGradientKind::Radial;
    Sheet.Stops = DefaultSheetStops();
    Sheet.WrapMode = TWrapMode::Stretch;
    SheetBorderWidth = 0;
    SheetBorderRadius = 0;
    SheetBorderColor = 0xFFA9A9A9;
    PhotoMargins = {30, 10, 36, 40};
    PhotoPadding = 3;
    // The frame uses the second built-in frame picture, not the first.
    FramePicture = FirstOf(BuiltinPictures(TBuiltinKind::Frame), 1);
    MalePicture = BuiltinMalePicture();
    FemalePicture = BuiltinFemalePicture();
    TextMargins = {0, 25, 36, 40};
    // Name and date start at the same size, taken from the application font.
    const float size = DefaultFontSize();
    NameFont = {QString(), 0xFF000000, size, true};
    ShowMiddleName = true;
    ShowMarriedName = true;
    DateFont = {QString(), 0xFF000000, size, false};
    MonthBeforeDay = false;
    LongMonthNames = true;
    DateSeparator = QStringLiteral(".");
    BirthPrefix = QStringLiteral("* ");
    DeathPrefix = QStringLiteral("\u2020 ");
    LineColor = 0xFFDAA520;
    LineSize = 4;
    ExpandPicture = FirstOf(BuiltinPictures(TBuiltinKind::Expand));
    Background = TFill{};
    Background.Kind = TFillKind::Gradient;
    Background.WrapMode = TWrapMode::Tile;
    Background.Bitmap = FirstOf(BuiltinPictures(TBuiltinKind::Background));
    Background.Color = 0xFFDCDCDC;
    Background.GradientType = TGradientKind::Radial;
    Background.Stops = DefaultBackgroundStops();
}

QRectF TTreeStyle::ParentLineRect() const
{
    // A vertical line centred on the box, starting at the slot top.
    return {BoxX + BoxWidth / 2 - LineSize / 2.0, 0, LineSize, LineLength};
}

QRectF TTreeStyle::ChildLineRect() const
{
    // The same X as the parent line, starting at ChildLineY.
    return {BoxX + BoxWidth / 2 - LineSize / 2.0, ChildLineY, LineSize, LineLength};
}

QRectF TTreeStyle::PartnerLineRect() const
{
    // X and width belong to the layout; these are the values the layout
    // gives a node with one box.
    return {BoxX + BoxWidth / 2, BoxY + BoxHeight / 2 - LineSize / 2.0, BoxWidth / 2, LineSize};
}

QRectF TTreeStyle::HorizChildLineRect() const
{
    // Runs along the bottom of one slot; Arrange sets the real X and width per node.
    return {0, SlotHeight - LineSize, SlotWidth, LineSize};
}

double TTreeStyle::PhotoColumnWidth() const
{
    // Example: a column height of 120 with padding 3 gives (120 - 3) × 3 / 4 + 3 = 90.75.
    const double h = BoxHeight - PhotoMargins.Top - PhotoMargins.Bottom;
    return (h - PhotoPadding) * 3.0 / 4.0 + PhotoPadding;
}

TGradientStops TTreeStyle::DefaultSheetStops()
{
    return {{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}};
}

TGradientStops TTreeStyle::DefaultBackgroundStops()
{
    return {{0xFF500B0B, 0}, {0xFFED0101, 1}};
}

float TTreeStyle::DefaultFontSize()
{
    // Without an application object there is no application font to ask, so 12 is used.
    if (!QGuiApplication::instance())
        return 12;
    const QFont font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        return static_cast<float>(font.pixelSize());
    if (font.pointSizeF() > 0)
        return static_cast<float>(std::round(font.pointSizeF() * 4.0 / 3.0));
    return 12;
}

TTreeStyle& TreeStyle()
{
    // Created on first use and shared by every caller for the rest of the process.
    static TTreeStyle style;
    return style;
}

QString ResolveFontFamily(const QString& family)
{
    if (family.isEmpty())
        return {};
    QStringList families;
    TreeUtils::ListFontFamilies(families);
    // A family not installed on this system becomes an empty string.
    return families.contains(family) ? family : QString();
}

QString PrefixToStored(const QString& prefix)
{
    QString s = prefix;
    // Only the first space is replaced; "a b c" is stored with a no-break space after "a" and the
    // second space left as it is. PrefixFromStored undoes exactly that swap.
    const qsizetype i = s.indexOf(QLatin1Char(' '));
    if (i >= 0)
        s[i] = NoBreakSpace;
    return s;
}

QString PrefixFromStored(const QString& stored)
{
    QString s = stored;
    const qsizetype i = s.indexOf(NoBreakSpace);
    if (i >= 0)
        s[i] = QLatin1Char(' ');
    return s;
}

void ApplyDateDisplayOptions(const TTreeStyle& style)
{
    ::MonthBeforeDay = style.MonthBeforeDay;
    ::LongMonthNames = style.LongMonthNames;
    ::DateSeparator = style.DateSeparator;
}

void LoadTreeStyle(TTreeStyle& style, TAppSettings& settings)
{
    // A freshly built default style, used only to supply built-in pictures as fallbacks for bitmap
    // keys.
    const TTreeStyle builtin;

    // 1. box fill
    style.Sheet.Kind = LoadKind(settings, QStringLiteral("TreeSheetType"), TFillKind::Picture, 2);
    style.Sheet.Bitmap = settings.GetBitmap(QStringLiteral("TreeSheetBitmap"), builtin.Sheet.Bitmap);
    style.Sheet.Color = LoadColor(settings, QStringLiteral("TreeSheetColor"), 0xFFFFFFFF);
    style.Sheet.GradientType =
        LoadKind(settings, QStringLiteral("TreeSheetGradientType"), TGradientKind::Radial, 1);
    style.Sheet.Stops = LoadStops(settings, QStringLiteral("TreeSheetGradientPointColor"),
                                  QStringLiteral("TreeSheetGradientPointOffset"),
                                  TTreeStyle::DefaultSheetStops());
    // 2. outline
    style.SheetBorderWidth = settings.GetSingle(QStringLiteral("TreeSheetBorderWidth"), 0);
    style.SheetBorderRadius = settings.GetSingle(QStringLiteral("TreeSheetBorderRadius"), 0);
    style.SheetBorderColor = LoadColor(settings, QStringLiteral("TreeSheetBorderColor"), 0xFFA9A9A9);
    // 3. photo column (its width follows by the 3 : 4 rule) and frame
    style.PhotoMargins.Left = settings.GetSingle(QStringLiteral("TreePhotoMarginLeft"), 30);
    style.PhotoMargins.Right = settings.GetSingle(QStringLiteral("TreePhotoMarginRight"), 10);
    style.PhotoMargins.Top = settings.GetSingle(QStringLiteral("TreePhotoMarginTop"), 36);
    style.PhotoMargins.Bottom = settings.GetSingle(QStringLiteral("TreePhotoMarginBottom"), 40);
    style.PhotoPadding = settings.GetSingle(QStringLiteral("TreePhotoPadding"), 3);
    style.FramePicture = settings.GetBitmap(QStringLiteral("TreeFrameBitmap"), builtin.FramePicture);
    // 4. text column
    style.TextMargins.Left = settings.GetSingle(QStringLiteral("TreeTextMarginLeft"), 0);
    style.TextMargins.Right = settings.GetSingle(QStringLiteral("TreeTextMarginRight"), 25);
    style.TextMargins.Top = settings.GetSingle(QStringLiteral("TreeTextMarginTop"), 36);
    style.TextMargins.Bottom = settings.GetSingle(QStringLiteral("TreeTextMarginBottom"), 40);
    // 5. name
    style.NameFont.Family = ResolveFontFamily(settings.GetString(QStringLiteral("TreeNameLabelFontType"), QString()));
    style.NameFont.Color = LoadColor(settings, QStringLiteral("TreeNameLabelFontColor"), 0xFF000000);
    style.NameFont.Size = settings.GetSingle(QStringLiteral("TreeNameLabelFontSize"), TTreeStyle::DefaultFontSize());
    // Only a stored 1 means bold; any other value loads as regular.
    style.NameFont.Bold = settings.GetInteger(QStringLiteral("TreeNameLabelFontStyle"), 1) == 1;
    style.ShowMiddleName = settings.GetBoolean(QStringLiteral("TreeNameLabelShowMiddleName"), true);
    style.ShowMarriedName = settings.GetBoolean(QStringLiteral("TreeNameLabelShowMarriedName"), true);
    // 6. date
    style.DateFont.Family = ResolveFontFamily(settings.GetString(QStringLiteral("TreeDateLabelFontType"), QString()));
    style.DateFont.Color = LoadColor(settings, QStringLiteral("TreeDateLabelFontColor"), 0xFF000000);
    // With no stored size, the date takes the name size just loaded, not the application default.
    style.DateFont.Size = settings.GetSingle(QStringLiteral("TreeDateLabelFontSize"), style.NameFont.Size);
    style.DateFont.Bold = settings.GetInteger(QStringLiteral("TreeDateLabelFontStyle"), 0) == 1;
    style.MonthBeforeDay = settings.GetBoolean(QStringLiteral("TreeDateLabelMonthBefore"), false);
    style.LongMonthNames = settings.GetBoolean(QStringLiteral("TreeDateLabelLongMonth"), true);
    style.DateSeparator = settings.GetString(QStringLiteral("TreeDateLabelSeparator"), QStringLiteral("."));
    style.BirthPrefix = PrefixFromStored(
        settings.GetString(QStringLiteral("TreeDateLabelBirthPrefix"), PrefixToStored(QStringLiteral("* "))));
    style.DeathPrefix = PrefixFromStored(
        settings.GetString(QStringLiteral("TreeDateLabelDeathPrefix"), PrefixToStored(QStringLiteral("\u2020 "))));
    // Runs before the remaining keys load, so the global date options match the template as soon
    // as the date keys are read.
    ApplyDateDisplayOptions(style);
    // 7. lines (their positions follow the thickness)
    style.LineColor = LoadColor(settings, QStringLiteral("TreeLineColor"), 0xFFDAA520);
    style.LineSize = settings.GetSingle(QStringLiteral("TreeLineSize"), 4);
    // 8. buttons
    style.ExpandPicture = settings.GetBitmap(QStringLiteral("TreeExpandBitmap"), builtin.ExpandPicture);
    // 9. background
    style.Background.Kind = LoadKind(settings, QStringLiteral("TreeBackgroundType"), TFillKind::Gradient, 2);
    // Only values 0 and 1 are accepted for the wrap mode.
    style.Background.WrapMode = LoadKind(settings, QStringLiteral("TreeBackgroundWrapMode"), TWrapMode::Tile, 1);
    style.Background.Bitmap = settings.GetBitmap(QStringLiteral("TreeBackgroundBitmap"), builtin.Background.Bitmap);
    style.Background.Color = LoadColor(settings, QStringLiteral("TreeBackgroundColor"), 0xFFDCDCDC);
    style.Background.GradientType =
        LoadKind(settings, QStringLiteral("TreeBackgroundGradientType"), TGradientKind::Radial, 1);
    style.Background.Stops = LoadStops(settings, QStringLiteral("TreeBackgroundGradientPointColor"),
                                       QStringLiteral("TreeBackgroundGradientPointOffset"),
                                       TTreeStyle::DefaultBackgroundStops());
}

void SaveTreeStyle(const TTreeStyle& style, TAppSettings& settings)
{
    // Some eighty keys: one commit, and a failure stores none of them.
    TAppSettings::TBatch batch(settings);
    // Enum kinds are stored as their integer values; LoadKind range-checks them when read back.
    settings.SetInteger(QStringLiteral("TreeSheetType"), static_cast<int>(style.Sheet.Kind));
    settings.SetBitmap(QStringLiteral("TreeSheetBitmap"), style.Sheet.Bitmap);
    SaveColor(settings, QStringLiteral("TreeSheetColor"), style.Sheet.Color);
    settings.SetInteger(QStringLiteral("TreeSheetGradientType"), static_cast<int>(style.Sheet.GradientType));
    // SaveStops clears all ten slots before writing, so the stored list matches this style
    // exactly.
    SaveStops(settings, QStringLiteral("TreeSheetGradientPointColor"), QStringLiteral("TreeSheetGradientPointOffset"),
              style.Sheet.Stops);
    settings.SetSingle(QStringLiteral("TreeSheetBorderWidth"), style.SheetBorderWidth);
    settings.SetSingle(QStringLiteral("TreeSheetBorderRadius"), style.SheetBorderRadius);
    SaveColor(settings, QStringLiteral("TreeSheetBorderColor"), style.SheetBorderColor);
    settings.SetSingle(QStringLiteral("TreePhotoMarginLeft"), style.PhotoMargins.Left);
    settings.SetSingle(QStringLiteral("TreePhotoMarginRight"), style.PhotoMargins.Right);
    settings.SetSingle(QStringLiteral("TreePhotoMarginTop"), style.PhotoMargins.Top);
    settings.SetSingle(QStringLiteral("TreePhotoMarginBottom"), style.PhotoMargins.Bottom);
    settings.SetSingle(QStringLiteral("TreePhotoPadding"), style.PhotoPadding);
    settings.SetBitmap(QStringLiteral("TreeFrameBitmap"), style.FramePicture);
    settings.SetSingle(QStringLiteral("TreeTextMarginLeft"), style.TextMargins.Left);
    settings.SetSingle(QStringLiteral("TreeTextMarginRight"), style.TextMargins.Right);
    settings.SetSingle(QStringLiteral("TreeTextMarginTop"), style.TextMargins.Top);
    settings.SetSingle(QStringLiteral("TreeTextMarginBottom"), style.TextMargins.Bottom);
    settings.SetString(QStringLiteral("TreeNameLabelFontType"), style.NameFont.Family);
    SaveColor(settings, QStringLiteral("TreeNameLabelFontColor"), style.NameFont.Color);
    settings.SetSingle(QStringLiteral("TreeNameLabelFontSize"), style.NameFont.Size);
    // Bold is written as 1 or 0, the only encoding LoadTreeStyle reads as bold.
    settings.SetInteger(QStringLiteral("TreeNameLabelFontStyle"), style.NameFont.Bold ? 1 : 0);
    settings.SetBoolean(QStringLiteral("TreeNameLabelShowMiddleName"), style.ShowMiddleName);
    settings.SetBoolean(QStringLiteral("TreeNameLabelShowMarriedName"), style.ShowMarriedName);
    settings.SetString(QStringLiteral("TreeDateLabelFontType"), style.DateFont.Family);
    SaveColor(settings, QStringLiteral("TreeDateLabelFontColor"), style.DateFont.Color);
    settings.SetSingle(QStringLiteral("TreeDateLabelFontSize"), style.DateFont.Size);
    settings.SetInteger(QStringLiteral("TreeDateLabelFontStyle"), style.DateFont.Bold ? 1 : 0);
    settings.SetBoolean(QStringLiteral("TreeDateLabelMonthBefore"), style.MonthBeforeDay);
    settings.SetBoolean(QStringLiteral("TreeDateLabelLongMonth"), style.LongMonthNames);
    settings.SetString(QStringLiteral("TreeDateLabelSeparator"), style.DateSeparator);
    // Prefixes are written in stored form, with the first space swapped out.
    settings.SetString(QStringLiteral("TreeDateLabelBirthPrefix"), PrefixToStored(style.BirthPrefix));
    settings.SetString(QStringLiteral("TreeDateLabelDeathPrefix"), PrefixToStored(style.DeathPrefix));
    SaveColor(settings, QStringLiteral("TreeLineColor"), style.LineColor);
    settings.SetSingle(QStringLiteral("TreeLineSize"), style.LineSize);
    settings.SetBitmap(QStringLiteral("TreeExpandBitmap"), style.ExpandPicture);
    settings.SetInteger(QStringLiteral("TreeBackgroundType"), static_cast<int>(style.Background.Kind));
    settings.SetInteger(QStringLiteral("TreeBackgroundWrapMode"), static_cast<int>(style.Background.WrapMode));
    settings.SetBitmap(QStringLiteral("TreeBackgroundBitmap"), style.Background.Bitmap);
    SaveColor(settings, QStringLiteral("TreeBackgroundColor"), style.Background.Color);
    settings.SetInteger(QStringLiteral("TreeBackgroundGradientType"),
                        static_cast<int>(style.Background.GradientType));
    SaveStops(settings, QStringLiteral("TreeBackgroundGradientPointColor"),
              QStringLiteral("TreeBackgroundGradientPointOffset"), style.Background.Stops);
    batch.Commit();
}

QString PersonDisplayName(const TTreeStyle& style, const QString& born, const QString& first,
                          const QString& middle, const QString& surname, const QString& married)
{
    QString t;
    // With a surname and a married name the result is married, then born, then surname in
    // brackets; with no married name the surname alone is used. For example, married S, born "née"
    // and surname J give "S (née J)".
    if (style.ShowMarriedName) {
        t = married;
        if (!surname.isEmpty())
            t = t.isEmpty() ? surname : married + QStringLiteral(" (") + born + QLatin1Char(' ') + surname + QLatin1Char(')');
    } else {
        t = surname;
    }
    // The middle name goes in front of what has been built so far, or stands alone when that is
    // empty.
    if (style.ShowMiddleName) {
        if (t.isEmpty())
            t = middle;
        else if (!middle.isEmpty())
            t = middle + QLatin1Char(' ') + t;
    }
    // The first name always goes in front. First F and middle M with the example above give "F M S
    // (née J)".
    if (t.isEmpty())
        t = first;
    else if (!first.isEmpty())
        t = first + QLatin1Char(' ') + t;
    return t;
}

QString PersonDisplayName(const QString& first, const QString& middle, const QString& surname,
                          const QString& married)
{
    // Uses the shared template and the translated word for the birth name.
    return PersonDisplayName(TreeStyle(), Lang(TxtBorn), first, middle, surname, married);
}

QImage DefaultPicture(int gender)
{
    const TTreeStyle& style = TreeStyle();
    // Gender 1 picks the female picture; any other value picks the male one.
    return gender == 1 ? style.FemalePicture : style.MalePicture;
}

QString BirthPrefix()
{
    return TreeStyle().BirthPrefix;
}

QString DeathPrefix()
{
    return TreeStyle().DeathPrefix;
}

QList<QImage> BuiltinPictures(TBuiltinKind kind)
{
    QString stem;
    int count = 0;
    switch (kind) {
    // Pictures are named stem1.png to stemN.png inside the tree resource folder.
    case TBuiltinKind::Sheet: stem = QStringLiteral("sheet"); count = 3; break;
    case TBuiltinKind::Background: stem = QStringLiteral("background"); count = 3; break;
    case TBuiltinKind::Frame: stem = QStringLiteral("frame"); count = 3; break;
    case TBuiltinKind::Expand: stem = QStringLiteral("expand"); count = 2; break;
    }
    // Decoded once; every caller gets a shared copy of the same pictures.
    static QHash<int, QList<QImage>> cache;
    auto it = cache.find(static_cast<int>(kind));
    if (it == cache.end()) {
        QList<QImage> pictures;
        for (int i = 1; i <= count; ++i)
            pictures.append(ResourcePicture(QStringLiteral("%1%2.png").arg(stem).arg(i)));
        it = cache.insert(static_cast<int>(kind), pictures);
    }
    return *it;
}

QImage BuiltinMalePicture()
{
    // Decoded on the first call only; later calls return copies of the same image.
    static const QImage picture = ResourcePicture(QStringLiteral("male.png"));
    return picture;
}

QImage BuiltinFemalePicture()
{
    static const QImage picture = ResourcePicture(QStringLiteral("female.png"));
    return picture;
}
