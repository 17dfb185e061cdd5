#pragma once

#include <QColor>
#include <QIcon>

class QPainter;

/// The program's own icon set (resources/icons): line glyphs drawn in
/// `color` at any size, sharp on high-density screens. Unknown names give a
/// null icon.
QIcon AppIcon(const QString& name, const QColor& color);
/// The coloured program logo.
QIcon LogoIcon();
/// An icon of the set drawn in its own colours (the logo, the document
/// type icons "doc_pdf", ...). Unknown names give a null icon.
QIcon ColourIcon(const QString& name);

/// Colours of the window frame shared by toolbars, menus and panels.
namespace FrameColors {
inline constexpr QRgb ToolbarFill = 0xFF000000;
inline constexpr QRgb ToolbarHover = 0xFF2F4F4F;
inline constexpr QRgb ToolbarGlyph = 0xFFEDEDED;
inline constexpr QRgb MenuFill = 0xFFFFFFFF;
inline constexpr QRgb MenuHover = 0xFFDCDCDC;
inline constexpr QRgb MenuGlyph = 0xFF37474F;
inline constexpr QRgb PanelFill = 0xFF202124;
inline constexpr QRgb PanelBorder = 0xFF3C4043;
} // namespace FrameColors

/// Paints `icon` into `r`, at the painter's device pixel ratio.
void PaintIcon(QPainter& p, const QIcon& icon, const QRectF& r);
