#pragma once

class QSpinBox;
class QWidget;

/// A number box of the style windows: whole numbers from `min` to `max`,
/// faster while an arrow is held.
QSpinBox* NewNumberBox(int min, int max, QWidget* parent = nullptr);

/// `v` rounded to the nearest whole number, as a number box shows it.
int RoundedValue(double v);
