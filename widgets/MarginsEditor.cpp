#include "widgets/MarginsEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "settings/LangUtils.h"
#include "widgets/NumberBox.h"

TMarginsEditor::TMarginsEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const std::tuple<QSpinBox**, QLabel**, const char*, float TMargins::*> sides[] = {
        {&FLeft, &FLeftCaption, "MarginLeft", &TMargins::Left},
        {&FRight, &FRightCaption, "MarginRight", &TMargins::Right},
        {&FTop, &FTopCaption, "MarginTop", &TMargins::Top},
        {&FBottom, &FBottomCaption, "MarginBottom", &TMargins::Bottom}};
    int r = 0;
    for (const auto& [box, caption, name, side] : sides) {
        *caption = new QLabel(this);
        *box = NewNumberBox(0, 99, this);
        (*box)->setObjectName(QLatin1String(name));
        grid->addWidget(*caption, r, 0);
        grid->addWidget(*box, r, 1);
        connect(*box, &QSpinBox::valueChanged, this, [this, side = side](int v) {
            FMargins.*side = static_cast<float>(v);
            if (!FShowing)
                emit Changed();
        });
        ++r;
    }
    grid->setColumnStretch(1, 1);
    SetLanguage();
}

void TMarginsEditor::SetMargins(const TMargins& margins)
{
    FShowing = true;
    FLeft->setValue(RoundedValue(margins.Left));
    FRight->setValue(RoundedValue(margins.Right));
    FTop->setValue(RoundedValue(margins.Top));
    FBottom->setValue(RoundedValue(margins.Bottom));
    FMargins = margins;
    FShowing = false;
}

void TMarginsEditor::SetLanguage()
{
    const QString colon = QStringLiteral(":");
    FLeftCaption->setText(Lang(TxtMarginLeft) + colon);
    FRightCaption->setText(Lang(TxtMarginRight) + colon);
    FTopCaption->setText(Lang(TxtMarginTop) + colon);
    FBottomCaption->setText(Lang(TxtMarginBottom) + colon);
}
