#pragma once

class QLabel;
class QWidget;

/// Gives `l` white text, its font `pointDelta` points larger, bold or not:
/// the texts on the dark toolbars and panels.
void MakeWhite(QLabel* l, int pointDelta = 0, bool bold = false);

/// A new label with white text (see MakeWhite).
QLabel* WhiteLabel(QWidget* parent, int pointDelta = 0, bool bold = false);
