#pragma once

/// Margins of a column inside the box, in drawing units.
struct TMargins
{
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool operator==(const TMargins&) const = default;
};
