#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "style/Fill.h"
#include "style/Margins.h"
#include "style/TextLook.h"

class TAppSettings;

/// The tree style template: every value that nodes and person boxes copy
/// their geometry and look from, plus the display-name options, the date
/// options and the birth/death prefixes.
///
/// The fixed geometry of the template (slot, box, buttons) is given by the
/// constants; the geometry that follows a style value (photo column width by
/// the 3 : 4 rule, line positions by the line thickness) is computed by the
/// member functions, so it always agrees with the current values. Plain
/// value type: copying it copies the style (pictures are shared until
/// changed).
class TTreeStyle
{
public:
    /// The built-in style (as after "Reset"). Needs a running Qt GUI
    /// application for the built-in pictures and the default font size.
    TTreeStyle();

    /// Every value back to the built-in style.
    void ResetToDefaults();

    // --- fixed template geometry (drawing units) ---
    static constexpr double SlotWidth = 360;      ///< `Layout4`
    static constexpr double SlotHeight = 300;
    static constexpr double BoxX = 30;            ///< `Layout1` in the slot
    static constexpr double BoxY = 50;
    static constexpr double BoxWidth = 300;
    static constexpr double BoxHeight = 200;
    static constexpr double LineLength = 150;     ///< `ParentLine`/`ChildLine` height
    static constexpr double ChildLineY = 150;
    static constexpr double ButtonSize = 30;      ///< both expand buttons
    static constexpr double ButtonX = 165;
    static constexpr double ParentButtonY = 14;
    static constexpr double ChildButtonY = 256;
    static constexpr double DateTopMargin = 10;   ///< `DateLabel` below `NameLabel`

    // --- geometry that follows the style values ---
    /// `ParentLine`: (180 - t/2, 0, t, 150) with t the line thickness.
    QRectF ParentLineRect() const;
    /// `ChildLine`: (180 - t/2, 150, t, 150).
    QRectF ChildLineRect() const;
    /// `PartnerLine`: Y 150 - t/2, height t (X and width are set by the layout).
    QRectF PartnerLineRect() const;
    /// `HorizChildLine`: (0, 300 - t, 360, t).
    QRectF HorizChildLineRect() const;
    QRectF ParentExpandRect() const { return {ButtonX, ParentButtonY, ButtonSize, ButtonSize}; }
    QRectF ChildExpandRect() const { return {ButtonX, ChildButtonY, ButtonSize, ButtonSize}; }
    /// Width of `PhotoLayout` by the 3 : 4 rule: (h - p) * 3/4 + p, h being the
    /// column height (box height minus top and bottom photo margins).
    double PhotoColumnWidth() const;

    // --- style values ---
    TFill Sheet;                        ///< `PersonRect` fill
    float SheetBorderWidth = 0;         ///< 0 = no outline
    float SheetBorderRadius = 0;
    QRgb SheetBorderColor = 0xFFA9A9A9;
    TMargins PhotoMargins;
    float PhotoPadding = 3;
    QImage FramePicture;                ///< `FrameRect`
    QImage MalePicture;                 ///< `PhotoRect`: default picture, gender 0
    QImage FemalePicture;               ///< `PhotoRect2`: default picture, gender 1
    TMargins TextMargins;
    TTextLook NameFont;                 ///< `NameLabel`
    bool ShowMiddleName = true;
    bool ShowMarriedName = true;
    TTextLook DateFont;                 ///< `DateLabel`
    bool MonthBeforeDay = false;
    bool LongMonthNames = true;
    QString DateSeparator;
    QString BirthPrefix;                ///< shown form, with a plain space
    QString DeathPrefix;
    QRgb LineColor = 0xFFDAA520;
    float LineSize = 4;                 ///< line thickness t
    QImage ExpandPicture;               ///< both expand buttons
    TFill Background;                   ///< the whole tree view

    // --- built-in defaults ---
    static TGradientStops DefaultSheetStops();       ///< 0xFFC0C0C0 at 0, white at 1
    static TGradientStops DefaultBackgroundStops();  ///< 0xFF500B0B at 0, 0xFFED0101 at 1
    /// The platform's default text size in drawing units.
    static float DefaultFontSize();
};

/// The program's one template, created on first use (after the Qt
/// application exists) and kept until exit.
TTreeStyle& TreeStyle();

/// Reads every style value from the application settings into `style`, in the
/// documented order, taking the default for each missing key, and sets the
/// process-wide date display options from the date values. Throws
/// EDatabaseError when the settings file fails.
void LoadTreeStyle(TTreeStyle& style, TAppSettings& settings);
/// Writes every style value of `style` to the application settings, in the
/// documented order; each gradient's stop keys 0 to 9 are cleared first.
/// Throws EDatabaseError when the settings file fails.
void SaveTreeStyle(const TTreeStyle& style, TAppSettings& settings);
/// Sets the process-wide date display options (month before day, long month
/// names, separator) from the style.
void ApplyDateDisplayOptions(const TTreeStyle& style);

/// A font family as the style keeps it: the name itself when it is an
/// installed family, otherwise empty (the default font).
QString ResolveFontFamily(const QString& family);

/// The prefix as stored: its first space written as a no-break space, so a
/// trailing space survives storage.
QString PrefixToStored(const QString& prefix);
/// The prefix as shown: the first no-break space turned back into a space.
QString PrefixFromStored(const QString& stored);

/// The display name of a person by the style's name options (see the
/// overload without a style); `born` is the language's word for "born".
QString PersonDisplayName(const TTreeStyle& style, const QString& born, const QString& first,
                          const QString& middle, const QString& surname, const QString& married);
/// The display name of a person by the options of the program's template and
/// the current language: married name with the birth surname in parentheses
/// after the word for "born", middle name and first name in front, each part
/// only when present and its option is on.
QString PersonDisplayName(const QString& first, const QString& middle, const QString& surname,
                          const QString& married);

/// The default picture for a person without photo: the female picture of
/// the program's template for gender 1, the male one otherwise.
QImage DefaultPicture(int gender);
/// The birth and death prefixes of the program's template, as shown.
QString BirthPrefix();
QString DeathPrefix();

/// The kinds of built-in pictures offered by the style window.
enum class TBuiltinKind { Sheet, Background, Frame, Expand };
/// The built-in pictures of one kind, in the order offered.
QList<QImage> BuiltinPictures(TBuiltinKind kind);
/// The built-in default portraits.
QImage BuiltinMalePicture();
QImage BuiltinFemalePicture();

