/*
 * Holds the tree manager's look: built-in pictures loaded once from a compiled resource, the
 * default and reset styles, and loading and saving a TManagerStyle through TAppSettings under
 * ManagerKeys names. It also gives the geometry of the box grid and of each box's parts. Loading
 * starts from the defaults and passes their values as fallbacks. Saving writes every value with
 * the encoding loading reads: numbers for kinds, 0/1 for flags, ints for colours, and consecutive
 * numbered keys for gradient points. The layout functions only compute: the grid gives each box's
 * rectangle, and the box layouts place title, picture and side rows inside it from the style's
 * margins and the measured title height.
 */
#include "manager/ManagerStyle.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "settings/Settings.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function sits at file scope outside
// the anonymous namespace. The static local runs the registration once, on the first call from any
// resource reader.
static void InitManagerResources()
{
    // The pictures live in a resource file of a static library; its
    // initialiser must run although nothing references it by symbol.
    static const bool done = [] {
        Q_INIT_RESOURCE(manager);
        return true;
    }();
    (void)done;
}

namespace {

// Returns a null QImage when `name` is not in the resource, and premultiplied ARGB32 otherwise.
QImage ResourcePicture(const QString& name)
{
    InitManagerResources();
    QImage img(QStringLiteral(":/manager/") + name);
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QList<QImage> ResourcePictures(const QString& stem)
{
    QList<QImage> list;
    // Numbering starts at 1 and stops at the first gap. With sheet1.png and sheet2.png but no
    // sheet3.png, the list holds two pictures, and a sheet4.png would never be read.
    for (int i = 1;; ++i) {
        const QString name = stem + QString::number(i) + QStringLiteral(".png");
        // Registration has to come before the exists check so that the resource file's entries can
        // be found.
        InitManagerResources();
        if (!QFile::exists(QStringLiteral(":/manager/") + name))
            break;
        list << ResourcePicture(name);
    }
    return list;
}

const QList<QImage>& CachedSheets()
{
    // Built on the first call and kept for the program's life. value(0) on an empty list gives
    // ManagerStyleDefaults a null picture.
    static const QList<QImage> list = ResourcePictures(QStringLiteral("sheet"));
    return list;
}

const QList<QImage>& CachedBackgrounds()
{
    static const QList<QImage> list = ResourcePictures(QStringLiteral("background"));
    return list;
}

TGradientStops SheetStops()
{
    // Colours are 0xAARRGGBB. Offsets run from 0 at the gradient's start to 1 at its end.
    return {{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}};
}

TGradientStops BackgroundStops()
{
    return {{0xFF500B0B, 0}, {0xFFED0101, 1}};
}

QRgb ReadColor(TAppSettings& settings, const QString& key, QRgb fallback)
{
    // Colours are stored as int. 0xFFA9A9A9 becomes a negative int, and the cast back gives the
    // same 32 bits. `fallback` goes through the same cast.
    return static_cast<QRgb>(settings.GetInteger(key, static_cast<int>(fallback)));
}

void WriteColor(TAppSettings& settings, const QString& key, QRgb value)
{
    settings.SetInteger(key, static_cast<int>(value));
}

QString ReadFontFamily(TAppSettings& settings, const QString& key)
{
    // The default font name stands for "no family", so an empty Family means the default font.
    // StoredFontFamily writes an empty family back as that name, so the pair round trips.
    const QString stored = settings.GetString(key, ManagerKeys::DefaultFontName);
    if (stored == ManagerKeys::DefaultFontName)
        return {};
    return ResolveFontFamily(stored);
}

QString StoredFontFamily(const QString& family)
{
    return family.isEmpty() ? ManagerKeys::DefaultFontName : family;
}

TMargins ReadMargins(TAppSettings& settings, const QString& left, const QString& right, const QString& top,
                     const QString& bottom, const TMargins& fallback)
{
    TMargins m;
    m.Left = settings.GetSingle(left, fallback.Left);
    m.Right = settings.GetSingle(right, fallback.Right);
    m.Top = settings.GetSingle(top, fallback.Top);
    m.Bottom = settings.GetSingle(bottom, fallback.Bottom);
    return m;
}

void WriteMargins(TAppSettings& settings, const QString& left, const QString& right, const QString& top,
                  const QString& bottom, const TMargins& m)
{
    settings.SetSingle(left, m.Left);
    settings.SetSingle(right, m.Right);
    settings.SetSingle(top, m.Top);
    settings.SetSingle(bottom, m.Bottom);
}

void WriteGradientPoints(TAppSettings& settings, const QString& colorKey, const QString& offsetKey,
                         const TGradientStops& stops)
{
    // Every slot up to MaxGradientPoints is cleared first. Otherwise, saving two stops over four
    // would leave points 2 and 3, which LoadGradientPoints would read back as part of the
    // gradient.
    for (int i = 0; i < ManagerKeys::MaxGradientPoints; ++i) {
        settings.Delete(colorKey + QString::number(i));
        settings.Delete(offsetKey + QString::number(i));
    }
    for (int i = 0; i < stops.size(); ++i) {
        WriteColor(settings, colorKey + QString::number(i), stops.at(i).Color);
        settings.SetSingle(offsetKey + QString::number(i), stops.at(i).Offset);
    }
}

int StoredKind(TFillKind kind)
{
    // The enum's number is what is stored. FillKindFromStored turns 1 into Gradient, 2 into Color,
    // and any other number into Picture.
    return static_cast<int>(kind);
}

} // namespace

// ---------------------------------------------------------------------------
// Values

float ManagerDefaultTextSize()
{
    return TTreeStyle::DefaultFontSize();
}

// The sheet starts as the first built-in sheet picture, stretched (null when none is found). The
// background starts as a radial gradient with no picture. The title is bold and the side text
// regular, both in the default font family (empty).
TManagerStyle ManagerStyleDefaults()
{
    TManagerStyle s;
    s.Sheet.Kind = TFillKind::Picture;
    s.Sheet.Bitmap = CachedSheets().value(0);
    s.Sheet.Color = 0xFFFFFFFF;
    s.Sheet.GradientType = TGradientKind::Radial;
    s.Sheet.Stops = SheetStops();
    s.Sheet.WrapMode = TWrapMode::Stretch;
    s.SheetBorderWidth = 0;
    s.SheetBorderRadius = 0;
    s.SheetBorderColor = 0xFFA9A9A9;
    s.SymbolMargins = {40, 10, 10, 40};
    s.HeadLabelMargins = {40, 40, 35, 3};
    s.HeadLabelFont = {QString(), 0xFF000000, ManagerDesign::TitleSize, true};
    s.SideLayoutMargins = {10, 40, 10, 40};
    s.SideLayoutFont = {QString(), 0xFF000000, ManagerDesign::TextSize, false};
    s.Background.Kind = TFillKind::Gradient;
    s.Background.WrapMode = TWrapMode::Tile;
    s.Background.Bitmap = QImage();
    s.Background.Color = 0xFFDCDCDC;
    s.Background.GradientType = TGradientKind::Radial;
    s.Background.Stops = BackgroundStops();
    return s;
}

TManagerStyle ManagerStyleResetValues()
{
    // The reset style differs from the defaults in two ways: text sizes come from the tree style's
    // default font size rather than the design sizes, and the background picture is the first
    // built-in one.
    TManagerStyle s = ManagerStyleDefaults();
    s.HeadLabelFont.Size = ManagerDefaultTextSize();
    s.SideLayoutFont.Size = ManagerDefaultTextSize();
    s.Background.Bitmap = CachedBackgrounds().value(0);
    return s;
}

TFillKind FillKindFromStored(int type)
{
    switch (type) {
    case 1:
        return TFillKind::Gradient;
    case 2:
        return TFillKind::Color;
    default:
        return TFillKind::Picture;
    }
}

TGradientStops LoadGradientPoints(TAppSettings& settings, const QString& colorKey, const QString& offsetKey,
                                  const TGradientStops& defaults)
{
    TGradientStops stops;
    // Pairs are read at indexes 0, 1, 2, … and reading stops at the first index whose colour or
    // offset key is missing. Later indexes are ignored, even if they are present.
    for (int i = 0; i < ManagerKeys::MaxGradientPoints; ++i) {
        const QString c = colorKey + QString::number(i);
        const QString o = offsetKey + QString::number(i);
        if (!settings.Exists(c) || !settings.Exists(o))
            break;
        TGradientStop stop;
        stop.Color = ReadColor(settings, c, 0xFF000000);
        // Offsets outside 0..1 are clamped; for example, 1.5 becomes 1 and -0.2 becomes 0.
        stop.Offset = std::clamp(settings.GetSingle(o, 0.f), 0.f, 1.f);
        stops << stop;
    }
    // When the defaults have at least two stops, the result has at least two as well. Nothing
    // stored gives the first default stop plus the second default colour at offset 1. One stored
    // stop, such as {0xFF112233, 0.3}, gets the second default colour added at offset 1.
    if (stops.isEmpty() && !defaults.isEmpty())
        stops << defaults.first();
    if (stops.size() == 1 && defaults.size() > 1)
        stops << TGradientStop{defaults.at(1).Color, 1.f};
    return stops;
}

TManagerStyle LoadManagerStyle(TAppSettings& settings)
{
    using namespace ManagerKeys;
    // Every read gets the defaults' value, or the matching number, as its fallback.
    const TManagerStyle d = ManagerStyleDefaults();
    TManagerStyle s = d;

    s.Sheet.Kind = FillKindFromStored(settings.GetInteger(SheetType, StoredKind(d.Sheet.Kind)));
    s.Sheet.Bitmap = settings.GetBitmap(SheetBitmap, d.Sheet.Bitmap);
    s.Sheet.Color = ReadColor(settings, SheetColor, d.Sheet.Color);
    // Only a stored 1 means linear. 0, a missing key, or any other number gives radial, and saving
    // writes 1 or 0 to match.
    s.Sheet.GradientType = settings.GetInteger(SheetGradientType, 0) == 1 ? TGradientKind::Linear : TGradientKind::Radial;
    s.Sheet.Stops = LoadGradientPoints(settings, SheetGradientPointColor, SheetGradientPointOffset, d.Sheet.Stops);
    s.SheetBorderWidth = settings.GetSingle(SheetBorderWidth, d.SheetBorderWidth);
    s.SheetBorderRadius = settings.GetSingle(SheetBorderRadius, d.SheetBorderRadius);
    s.SheetBorderColor = ReadColor(settings, SheetBorderColor, d.SheetBorderColor);

    s.SymbolMargins = ReadMargins(settings, SymbolMarginLeft, SymbolMarginRight, SymbolMarginTop, SymbolMarginBottom,
                                  d.SymbolMargins);

    s.HeadLabelMargins = ReadMargins(settings, HeadLabelMarginLeft, HeadLabelMarginRight, HeadLabelMarginTop,
                                     HeadLabelMarginBottom, d.HeadLabelMargins);
    s.HeadLabelFont.Family = ReadFontFamily(settings, HeadLabelFontType);
    s.HeadLabelFont.Color = ReadColor(settings, HeadLabelFontColor, d.HeadLabelFont.Color);
    s.HeadLabelFont.Size = settings.GetSingle(HeadLabelFontSize, d.HeadLabelFont.Size);
    // The title is bold unless something other than 1 is stored. The side text is bold only when 1
    // is stored. A missing key therefore keeps a bold title and regular side text.
    s.HeadLabelFont.Bold = settings.GetInteger(HeadLabelFontStyle, 1) == 1;

    s.SideLayoutMargins = ReadMargins(settings, SideLayoutMarginLeft, SideLayoutMarginRight, SideLayoutMarginTop,
                                      SideLayoutMarginBottom, d.SideLayoutMargins);
    s.SideLayoutFont.Family = ReadFontFamily(settings, SideLayoutFontType);
    s.SideLayoutFont.Color = ReadColor(settings, SideLayoutFontColor, d.SideLayoutFont.Color);
    s.SideLayoutFont.Size = settings.GetSingle(SideLayoutFontSize, d.SideLayoutFont.Size);
    s.SideLayoutFont.Bold = settings.GetInteger(SideLayoutFontStyle, 0) == 1;

    s.Background.Kind = FillKindFromStored(settings.GetInteger(BackgroundType, StoredKind(d.Background.Kind)));
    // 1 means stretch; any other number, or no key, means tile.
    s.Background.WrapMode = settings.GetInteger(BackgroundWrapMode, 0) == 1 ? TWrapMode::Stretch : TWrapMode::Tile;
    s.Background.Bitmap = settings.GetBitmap(BackgroundBitmap, d.Background.Bitmap);
    s.Background.Color = ReadColor(settings, BackgroundColor, d.Background.Color);
    s.Background.GradientType =
        settings.GetInteger(BackgroundGradientType, 0) == 1 ? TGradientKind::Linear : TGradientKind::Radial;
    s.Background.Stops = LoadGradientPoints(settings, BackgroundGradientPointColor, BackgroundGradientPointOffset,
                                            d.Background.Stops);

    // Sizes and margins out of the window's ranges would only come from a
    // hand-edited file; keep them drawable.
    for (TTextLook* f : {&s.HeadLabelFont, &s.SideLayoutFont})
        if (!std::isfinite(f->Size) || f->Size < 1)
            f->Size = 1;
    return s;
}

void SaveManagerStyle(const TManagerStyle& s, TAppSettings& settings)
{
    using namespace ManagerKeys;
    // Writes each key that LoadManagerStyle reads, with the numbers it decodes. An empty font
    // family is stored as the default font name.
    settings.SetInteger(SheetType, StoredKind(s.Sheet.Kind));
    settings.SetBitmap(SheetBitmap, s.Sheet.Bitmap);
    WriteColor(settings, SheetColor, s.Sheet.Color);
    settings.SetInteger(SheetGradientType, s.Sheet.GradientType == TGradientKind::Linear ? 1 : 0);
    WriteGradientPoints(settings, SheetGradientPointColor, SheetGradientPointOffset, s.Sheet.Stops);
    settings.SetSingle(SheetBorderWidth, s.SheetBorderWidth);
    settings.SetSingle(SheetBorderRadius, s.SheetBorderRadius);
    WriteColor(settings, SheetBorderColor, s.SheetBorderColor);

    WriteMargins(settings, SymbolMarginLeft, SymbolMarginRight, SymbolMarginTop, SymbolMarginBottom, s.SymbolMargins);

    WriteMargins(settings, HeadLabelMarginLeft, HeadLabelMarginRight, HeadLabelMarginTop, HeadLabelMarginBottom,
                 s.HeadLabelMargins);
    settings.SetString(HeadLabelFontType, StoredFontFamily(s.HeadLabelFont.Family));
    WriteColor(settings, HeadLabelFontColor, s.HeadLabelFont.Color);
    settings.SetSingle(HeadLabelFontSize, s.HeadLabelFont.Size);
    settings.SetInteger(HeadLabelFontStyle, s.HeadLabelFont.Bold ? 1 : 0);

    WriteMargins(settings, SideLayoutMarginLeft, SideLayoutMarginRight, SideLayoutMarginTop, SideLayoutMarginBottom,
                 s.SideLayoutMargins);
    settings.SetString(SideLayoutFontType, StoredFontFamily(s.SideLayoutFont.Family));
    WriteColor(settings, SideLayoutFontColor, s.SideLayoutFont.Color);
    settings.SetSingle(SideLayoutFontSize, s.SideLayoutFont.Size);
    settings.SetInteger(SideLayoutFontStyle, s.SideLayoutFont.Bold ? 1 : 0);

    settings.SetInteger(BackgroundType, StoredKind(s.Background.Kind));
    settings.SetInteger(BackgroundWrapMode, s.Background.WrapMode == TWrapMode::Stretch ? 1 : 0);
    settings.SetBitmap(BackgroundBitmap, s.Background.Bitmap);
    WriteColor(settings, BackgroundColor, s.Background.Color);
    settings.SetInteger(BackgroundGradientType, s.Background.GradientType == TGradientKind::Linear ? 1 : 0);
    WriteGradientPoints(settings, BackgroundGradientPointColor, BackgroundGradientPointOffset, s.Background.Stops);
}

// ---------------------------------------------------------------------------
// Built-in pictures

QList<QImage> ManagerSheetSamples()
{
    // Returns a copy of the cached list. QList shares its data implicitly, so the pictures
    // themselves are not copied here.
    return CachedSheets();
}

QList<QImage> ManagerBackgroundSamples()
{
    return CachedBackgrounds();
}

QImage ManagerTreePicture()
{
    // Loaded once. Returning by value shares the image's data instead of copying its pixels.
    static const QImage img = ResourcePicture(QStringLiteral("tree.png"));
    return img;
}

QImage ManagerNewTreePicture()
{
    static const QImage img = ResourcePicture(QStringLiteral("newtree.png"));
    return img;
}

// ---------------------------------------------------------------------------
// Grid and boxes

TGridMetrics ComputeGridMetrics(double clientWidth, int count)
{
    using namespace ManagerDesign;
    TGridMetrics g;
    const double w = std::max(0.0, clientWidth);
    const int n = std::max(0, count);
    // With a width of 1000 and cells 300 wide: 3 columns, a margin of (1000 − 900) / 2 = 50 on
    // each side, and 7 boxes need ceil(7 / 3) = 3 rows. In this branch the width is at least one
    // cell, so Columns is at least 1.
    if (w >= CellWidth) {
        g.CellWidth = CellWidth;
        g.Columns = static_cast<int>(std::trunc(w / CellWidth));
        g.Height = CellHeight * std::ceil(static_cast<double>(n) / g.Columns);
        g.Margin = (w - CellWidth * g.Columns) / 2;
    } else {
        // Narrower than one cell: a single column as wide as the window, with one row per box.
        g.CellWidth = w;
        g.Columns = 1;
        g.Height = CellHeight * n;
        g.Margin = 0;
    }
    return g;
}

QRectF GridCellRect(const TGridMetrics& grid, int index)
{
    // Boxes fill each row left to right; with 3 columns, index 4 is row 1, column 1. Columns must
    // be at least 1, as ComputeGridMetrics gives.
    const int col = index % grid.Columns;
    const int row = index / grid.Columns;
    return {grid.Margin + col * grid.CellWidth, row * ManagerDesign::CellHeight, grid.CellWidth,
            ManagerDesign::CellHeight};
}

QRectF GridBoxRect(const TGridMetrics& grid, int index)
{
    const QRectF cell = GridCellRect(grid, index);
    const double m = ManagerDesign::BoxMargin;
    // The box is the cell shrunk by BoxMargin on every side, and its size never drops below zero.
    return {cell.x() + m, cell.y() + m, std::max(0.0, cell.width() - 2 * m), std::max(0.0, cell.height() - 2 * m)};
}

namespace {

/// The square picture side of a box `boxHeight` high whose picture has the
/// given top and bottom margins below a title block of `headBlock`.
double PictureSide(double boxHeight, double headBlock, double top, double bottom)
{
    return std::max(0.0, boxHeight - headBlock - top - bottom);
}

double HeadBlock(const TManagerStyle& style, double headHeight)
{
    return style.HeadLabelMargins.Top + headHeight + style.HeadLabelMargins.Bottom;
}

} // namespace

double SamplePictureWidth(const TManagerStyle& style, double headHeight)
{
    // The sample box's picture is as wide as it is high: the part of SampleHeight left after the
    // title block and the picture's top and bottom margins.
    return PictureSide(ManagerDesign::SampleHeight, HeadBlock(style, headHeight), style.SymbolMargins.Top,
                       style.SymbolMargins.Bottom);
}

double CaptionColumnWidth(double personsCaptionWidth, double sizeCaptionWidth)
{
    // Both captions share one column, wide enough for the longer one plus CaptionExtra.
    return std::max(personsCaptionWidth, sizeCaptionWidth) + ManagerDesign::CaptionExtra;
}

TTreeBoxLayout ComputeTreeBoxLayout(const TManagerStyle& style, QSizeF box, double headHeight, double captionWidth)
{
    using namespace ManagerDesign;
    TTreeBoxLayout l;
    const double W = std::max(0.0, box.width());
    const double H = std::max(0.0, box.height());
    const TMargins& hm = style.HeadLabelMargins;
    l.Head = QRectF(hm.Left, hm.Top, std::max(0.0, W - hm.Left - hm.Right), headHeight);
    const double top = HeadBlock(style, headHeight);

    const double samplePicture = SamplePictureWidth(style, headHeight);
    const TMargins& pm = style.SymbolMargins;
    TMargins sm = style.SideLayoutMargins;
    double pictureWidth = samplePicture;
    double pictureBottom = pm.Bottom;
    // There are three cases by width. A box at least the sample's width gets the sample's picture.
    // A box wider than NarrowBoxWidth but narrower than the sample gets a picture half as wide,
    // and its bottom margin grows by that same half, so the picture is also shorter. A box at
    // NarrowBoxWidth or less gets no picture and no left side margin. For example, a sample
    // picture 100 wide becomes 50 wide and 50 shorter in a medium box.
    if (W >= SampleWidth) {
        // the sample's picture and margins
    } else if (W > NarrowBoxWidth) {
        pictureWidth = samplePicture / 2;
        pictureBottom = pm.Bottom + samplePicture / 2;
    } else {
        pictureWidth = 0;
        sm.Left = 0;
        l.PhotoVisible = false;
    }
    // The picture's height follows the box height rather than its width, so the photo need not be
    // square. A zero width or zero height hides it.
    const double pictureHeight = std::max(0.0, H - top - pm.Top - pictureBottom);
    l.Photo = QRectF(pm.Left, top + pm.Top, pictureWidth, pictureHeight);
    if (pictureWidth <= 0 || pictureHeight <= 0)
        l.PhotoVisible = false;

    // The side part starts to the right of the picture and the picture's margins; with no picture
    // it starts at pm.Left + pm.Right.
    const double sideLeft = pm.Left + pictureWidth + pm.Right + sm.Left;
    const double sideTop = top + sm.Top;
    l.Side = QRectF(sideLeft, sideTop, std::max(0.0, W - sideLeft - sm.Right), std::max(0.0, H - sideTop - sm.Bottom));

    // Rows are as tall as the side font size. The size row sits RowGap below the persons row. The
    // options strip is pinned to the side part's bottom, so in a box too short for all three they
    // overlap.
    const double row = style.SideLayoutFont.Size;
    l.PersonsRow = QRectF(l.Side.left(), l.Side.top(), l.Side.width(), row);
    l.SizeRow = QRectF(l.Side.left(), l.PersonsRow.bottom() + RowGap, l.Side.width(), row);
    l.Options = QRectF(l.Side.left(), l.Side.bottom() - OptionsHeight, l.Side.width(), OptionsHeight);
    l.CaptionWidth = captionWidth;
    return l;
}

TNewTreeBoxLayout ComputeNewTreeBoxLayout(const TManagerStyle& style, QSizeF box, double headHeight)
{
    using namespace ManagerDesign;
    TNewTreeBoxLayout l;
    const double W = std::max(0.0, box.width());
    const double H = std::max(0.0, box.height());
    const TMargins& hm = style.HeadLabelMargins;
    l.Head = QRectF(hm.Left, hm.Top, std::max(0.0, W - hm.Left - hm.Right), headHeight);
    const double top = HeadBlock(style, headHeight);
    // The new-tree picture is square: as high as the space under the title allows, but no wider
    // than the box. It is centred, so W 200 and side 150 put it at x 25.
    const double side = std::min(W, PictureSide(H, top, style.SymbolMargins.Top, style.SymbolMargins.Bottom));
    l.Photo = QRectF((W - side) / 2, top + style.SymbolMargins.Top, side, side);
    // The picture shows only when its side is positive and the box is either at least the sample's
    // width or wider than NewTreePictureWidth.
    l.PhotoVisible = side > 0 && (W >= SampleWidth || W > NewTreePictureWidth);
    return l;
}
