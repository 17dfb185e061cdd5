#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class TAppSettings;

/// Where a window goes when it is created, by the rule every window of the
/// program shares. `stored` holds the values read from the settings.
struct TStoredPlacement
{
    int Left = -1;   ///< -1: nothing stored, centre the window
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

/// The window rectangle (left, top, width, height) for a window of
/// `current` size on a screen of `screen` size: centred when nothing is
/// stored (and no larger than the screen); otherwise the stored rectangle, pulled back inside when its left
/// or top edge lies at or beyond the screen's right or bottom edge. Negative
/// positions stay as they are.
QRect PlacementRect(const TStoredPlacement& stored, const QSize& current, const QSize& screen);

/// Restores the window's place from `name` + "Left", "Top", "Width",
/// "Height" and "WindowState" (maximised) in the settings. Throws
/// EDatabaseError when the settings file fails.
void RestoreFormPlacement(QWidget& form, TAppSettings& settings, const QString& name);

/// Stores the window's place when it closes: left, top, width and height
/// only in the normal state, the maximised flag always.
void StoreFormPlacement(QWidget& form, TAppSettings& settings, const QString& name);
