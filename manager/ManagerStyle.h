#pragma once

// The look of the tree manager: its style values with their settings keys,
// the built-in pictures, and the arithmetic of the grid and of the boxes.
// Qt Gui only (no widgets), so all of it is tested headless.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "treeview/TreeStyle.h"

class TAppSettings;

/// Every value of the manager style. The sheet picture is always drawn
/// stretched; the background picture tiled or stretched by its wrap mode.
/// Plain value type (pictures are shared until changed).
struct TManagerStyle
{
    TFill Sheet;                        ///< fill of the tree boxes
    float SheetBorderWidth = 0;         ///< 0 = no outline
    float SheetBorderRadius = 0;        ///< corner radius of the boxes
    QRgb SheetBorderColor = 0xFFA9A9A9;
    TMargins SymbolMargins;             ///< margins of the tree picture
    TMargins HeadLabelMargins;          ///< margins of the title
    TTextLook HeadLabelFont;            ///< the title; empty family = default font
    TMargins SideLayoutMargins;         ///< margins of the text column
    TTextLook SideLayoutFont;           ///< the five texts of the column; size = row height
    TFill Background;                   ///< the manager's background

    bool operator==(const TManagerStyle&) const = default;
};

/// Design values of the boxes that are not style values.
namespace ManagerDesign {
inline constexpr double SampleWidth = 350;   ///< the sample box
inline constexpr double SampleHeight = 200;
inline constexpr double BoxMargin = 20;      ///< box margins inside its grid cell
inline constexpr double CellWidth = 390;
inline constexpr double CellHeight = 240;
inline constexpr double RowGap = 5;          ///< bottom margin of the person row
inline constexpr double OptionsHeight = 30;  ///< the options button; radius = half
inline constexpr double GlyphSize = 20;      ///< options icon
inline constexpr double GlyphMargin = 5;
inline constexpr double OptionsCaptionMargin = 4; ///< left margin of the options caption
inline constexpr double CaptionExtra = 3;    ///< added to the wider caption
inline constexpr float TitleSize = 18;       ///< design size of the title
inline constexpr float TextSize = 12;        ///< design size of the texts (and row height)
/// Width from which the new-tree box shows its picture (besides boxes at
/// least as wide as the sample).
inline constexpr double NewTreePictureWidth = 200;
/// Boxes this wide or narrower hide the tree picture.
inline constexpr double NarrowBoxWidth = 300;
} // namespace ManagerDesign

/// The settings keys of the manager style, in the order they are read and written.
namespace ManagerKeys {
inline const QString SheetType = QStringLiteral("ManagerSheetType");
inline const QString SheetBitmap = QStringLiteral("ManagerSheetBitmap");
inline const QString SheetColor = QStringLiteral("ManagerSheetColor");
inline const QString SheetGradientType = QStringLiteral("ManagerSheetGradientType");
inline const QString SheetGradientPointColor = QStringLiteral("ManagerSheetGradientPointColor");
inline const QString SheetGradientPointOffset = QStringLiteral("ManagerSheetGradientPointOffset");
inline const QString SheetBorderWidth = QStringLiteral("ManagerSheetBorderWidth");
inline const QString SheetBorderRadius = QStringLiteral("ManagerSheetBorderRadius");
inline const QString SheetBorderColor = QStringLiteral("ManagerSheetBorderColor");
inline const QString SymbolMarginLeft = QStringLiteral("ManagerSymbolMarginLeft");
inline const QString SymbolMarginRight = QStringLiteral("ManagerSymbolMarginRight");
inline const QString SymbolMarginTop = QStringLiteral("ManagerSymbolMarginTop");
inline const QString SymbolMarginBottom = QStringLiteral("ManagerSymbolMarginBottom");
inline const QString HeadLabelMarginLeft = QStringLiteral("ManagerHeadLabelMarginLeft");
inline const QString HeadLabelMarginRight = QStringLiteral("ManagerHeadLabelMarginRight");
inline const QString HeadLabelMarginTop = QStringLiteral("ManagerHeadLabelMarginTop");
inline const QString HeadLabelMarginBottom = QStringLiteral("ManagerHeadLabelMarginBottom");
inline const QString HeadLabelFontType = QStringLiteral("ManagerHeadLabelFontType");
inline const QString HeadLabelFontColor = QStringLiteral("ManagerHeadLabelFontColor");
inline const QString HeadLabelFontSize = QStringLiteral("ManagerHeadLabelFontSize");
inline const QString HeadLabelFontStyle = QStringLiteral("ManagerHeadLabelFontStyle");
inline const QString SideLayoutMarginLeft = QStringLiteral("ManagerSideLayoutMarginLeft");
inline const QString SideLayoutMarginRight = QStringLiteral("ManagerSideLayoutMarginRight");
inline const QString SideLayoutMarginTop = QStringLiteral("ManagerSideLayoutMarginTop");
inline const QString SideLayoutMarginBottom = QStringLiteral("ManagerSideLayoutMarginBottom");
inline const QString SideLayoutFontType = QStringLiteral("ManagerSideLayoutFontType");
inline const QString SideLayoutFontColor = QStringLiteral("ManagerSideLayoutFontColor");
inline const QString SideLayoutFontSize = QStringLiteral("ManagerSideLayoutFontSize");
inline const QString SideLayoutFontStyle = QStringLiteral("ManagerSideLayoutFontStyle");
inline const QString BackgroundType = QStringLiteral("ManagerBackgroundType");
inline const QString BackgroundWrapMode = QStringLiteral("ManagerBackgroundWrapMode");
inline const QString BackgroundBitmap = QStringLiteral("ManagerBackgroundBitmap");
inline const QString BackgroundColor = QStringLiteral("ManagerBackgroundColor");
inline const QString BackgroundGradientType = QStringLiteral("ManagerBackgroundGradientType");
inline const QString BackgroundGradientPointColor = QStringLiteral("ManagerBackgroundGradientPointColor");
inline const QString BackgroundGradientPointOffset = QStringLiteral("ManagerBackgroundGradientPointOffset");
/// The text a font key holds for the window's default font.
inline const QString DefaultFontName = QStringLiteral("Default");
/// Gradient points read back (and cleared before writing).
inline constexpr int MaxGradientPoints = 10;
} // namespace ManagerKeys

/// The style used when a key is missing ("default at load"): the first
/// built-in sheet, the design margins and sizes, a radial red background
/// gradient. Needs a running Qt GUI application for the pictures.
TManagerStyle ManagerStyleDefaults();
/// The values "Reset" puts into the style window: as the defaults, but both
/// font sizes are the window's default text size and the background picture
/// is the first built-in background sample.
TManagerStyle ManagerStyleResetValues();

/// The default text size of the windows, in pixels.
float ManagerDefaultTextSize();

/// Reads the manager style from the settings, taking the default of
/// ManagerStyleDefaults() for each missing key. A font family that is not
/// installed reads as the default font. Throws EDatabaseError.
TManagerStyle LoadManagerStyle(TAppSettings& settings);
/// Writes every key of the manager style; the gradient point keys 0 to 9
/// are removed first, then every point is written. A null picture clears
/// the stored one. Throws EDatabaseError.
void SaveManagerStyle(const TManagerStyle& style, TAppSettings& settings);

/// The gradient points stored under `colorKey` + i and `offsetKey` + i,
/// i = 0 .. 9, stopping at the first i with a missing key. Without points
/// the first of `defaults` is taken; with exactly one, the second of
/// `defaults` is added at offset 1.
TGradientStops LoadGradientPoints(TAppSettings& settings, const QString& colorKey, const QString& offsetKey,
                                  const TGradientStops& defaults);

/// The fill kind for a stored type: 1 gradient, 2 colour, anything else picture.
TFillKind FillKindFromStored(int type);

// --- built-in pictures ---

/// The sample pictures of box sheets, in the order offered (the first is the default).
QList<QImage> ManagerSheetSamples();
/// The sample pictures of the manager background, in the order offered.
QList<QImage> ManagerBackgroundSamples();
/// The picture of a tree file without "TreePhoto" (the sample box's picture).
QImage ManagerTreePicture();
/// The picture of the new-tree box.
QImage ManagerNewTreePicture();

// --- grid and box arithmetic ---

/// How the grid of boxes is laid out over a client `W` wide with `n` boxes.
struct TGridMetrics
{
    double CellWidth = 0;
    int Columns = 1;
    double Height = 0;  ///< grid height
    double Margin = 0;  ///< left and right margin of the grid
};
/// W ≥ 390: 390-wide cells in trunc(W / 390) columns centred by equal
/// margins; narrower: one column of cells W wide without margins. Cells
/// are 240 high.
TGridMetrics ComputeGridMetrics(double clientWidth, int count);
/// The cell of box `index` (row-major order).
QRectF GridCellRect(const TGridMetrics& grid, int index);
/// The box inside cell `index`: the cell minus the box margins.
QRectF GridBoxRect(const TGridMetrics& grid, int index);

/// Where the parts of a tree box go, in box coordinates.
struct TTreeBoxLayout
{
    QRectF Head;         ///< the title
    QRectF Photo;        ///< the tree picture (square; empty when hidden)
    bool PhotoVisible = true;
    QRectF Side;         ///< the text column
    QRectF PersonsRow;   ///< caption and person count
    QRectF SizeRow;      ///< caption and file size
    QRectF Options;      ///< the options button
    double CaptionWidth = 0; ///< width of both captions
};

/// The width of the sample box's picture: its height in the 350 × 200
/// sample, the picture being square.
double SamplePictureWidth(const TManagerStyle& style, double headHeight);

/// The layout of a tree box of `box` size whose title is `headHeight` high
/// and whose captions are `captionWidth` wide, by the resize rules: boxes
/// at least as wide as the sample show the sample picture width; narrower
/// ones above 300 show half of it (its bottom margin grown by that half, so
/// it stays square); boxes of 300 or less hide it and drop the text
/// column's left margin.
TTreeBoxLayout ComputeTreeBoxLayout(const TManagerStyle& style, QSizeF box, double headHeight, double captionWidth);

/// Where the parts of the new-tree box go.
struct TNewTreeBoxLayout
{
    QRectF Head;
    QRectF Photo;        ///< square, horizontally centred
    bool PhotoVisible = true;
};
/// The new-tree box: the word-wrapped title (`headHeight` high) at the top
/// with the title margins, the picture below with the tree picture's top
/// and bottom margins, shown when the box is at least as wide as the
/// sample or wider than 200.
TNewTreeBoxLayout ComputeNewTreeBoxLayout(const TManagerStyle& style, QSizeF box, double headHeight);

/// Both captions get the width of the wider one + 3.
double CaptionColumnWidth(double personsCaptionWidth, double sizeCaptionWidth);
