#pragma once


#include "widgets/HoverButton.h"

/// An entry of a drop-down menu: white, #FFDCDCDC under the pointer, an icon
/// and a text.
class TMenuEntry : public THoverButton
{
    Q_OBJECT
public:
    TMenuEntry(const QString& iconName, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
