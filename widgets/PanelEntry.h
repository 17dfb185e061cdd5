#pragma once


#include "widgets/HoverButton.h"

/// An entry of a panel (action menu, first-person panel): a light grey
/// gradient with corner radius 5 and an icon; solid while the pointer is over it.
class TPanelEntry : public THoverButton
{
    Q_OBJECT
public:
    TPanelEntry(const QString& iconName, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
