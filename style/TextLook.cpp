/*
 * Builds the drawing font from a text look, with whole-pixel sizes of at least one.
 */
#include "style/TextLook.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

QFont TTextLook::Font() const
{
    QFont font = Family.isEmpty() ? QGuiApplication::font() : QFont(Family);
    // A size of 12.5 rounds to 13; 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(Size))));
    font.setBold(Bold);
    return font;
}
