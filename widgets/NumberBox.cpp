/*
 * Creates the style windows' spin boxes and rounds values for them.
 */
#include "widgets/NumberBox.h"

#include <QSpinBox>

#include <cmath>

QSpinBox* NewNumberBox(int min, int max, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setAccelerated(true);
    box->setMinimumWidth(70);
    return box;
}

int RoundedValue(double v)
{
    // Halves round away from zero: 2.5 gives 3.
    return static_cast<int>(std::lround(v));
}
