#pragma once


#include "widgets/HoverButton.h"

/// A 40 × 40 toolbar button: black, #FF2F4F4F while the pointer is over it,
/// a light glyph. Its tool tip is the text of the menu entry it duplicates.
class TToolButton : public THoverButton
{
    Q_OBJECT
public:
    TToolButton(const QString& iconName, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
