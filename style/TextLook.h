#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

/// Font settings of one box text. An empty family stands for the default font.
struct TTextLook
{
    QString Family;
    QRgb Color = 0xFF000000;
    float Size = 12;
    bool Bold = false;
    /// The font to draw with; the size is in drawing units (pixels at scale 1).
    QFont Font() const;
    bool operator==(const TTextLook&) const = default;
};
