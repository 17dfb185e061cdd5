/*
 * Whitens a label's text through its palette and adjusts its font; WhiteLabel creates a label and
 * applies this.
 */
#include "widgets/WhiteLabel.h"

#include <QLabel>

void MakeWhite(QLabel* l, int pointDelta, bool bold)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    QFont f = l->font();
    // A delta of 0 leaves the font size untouched.
    if (pointDelta)
        f.setPointSizeF(f.pointSizeF() + pointDelta);
    f.setBold(bold);
    l->setFont(f);
}

QLabel* WhiteLabel(QWidget* parent, int pointDelta, bool bold)
{
    auto* l = new QLabel(parent);
    MakeWhite(l, pointDelta, bold);
    return l;
}
