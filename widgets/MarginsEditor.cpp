/*
 * Builds a grid of labelled number boxes, one for each margin side and optionally one for padding,
 * each bound to the float it edits. A box's slot writes its whole value into that float and emits
 * Changed() unless FShowing is set; SetMargins and SetPadding raise FShowing while they fill the
 * boxes.
 */
#include "widgets/MarginsEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "settings/LangUtils.h"
#include "widgets/NumberBox.h"

TMarginsEditor::TMarginsEditor(QWidget* parent)
    : TMarginsEditor(false, parent)
{
}

TMarginsEditor::TMarginsEditor(bool withPadding, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Only column 1, the boxes, widens with the editor.
    grid->setColumnStretch(1, 1);
    AddRow(FLeft, FLeftCaption, "MarginLeft", &FMargins.Left);
    AddRow(FRight, FRightCaption, "MarginRight", &FMargins.Right);
    AddRow(FTop, FTopCaption, "MarginTop", &FMargins.Top);
    AddRow(FBottom, FBottomCaption, "MarginBottom", &FMargins.Bottom);
    if (withPadding)
        AddRow(FPaddingBox, FPaddingCaption, "Padding", &FPadding);
    SetLanguage();
}

void TMarginsEditor::AddRow(QSpinBox*& box, QLabel*& caption, const char* name, float* value)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // The row comes from the items already in the grid: the third row finds four items, so r is 2.
    const int r = grid->count() / 2; // two items a row
    caption = new QLabel(this);
    box = NewNumberBox(0, 99, this);
    box->setObjectName(QLatin1String(name));
    caption->setBuddy(box);
    grid->addWidget(caption, r, 0);
    grid->addWidget(box, r, 1);
    // `value` points into this editor's own members, so it stays valid as long as the box.
    connect(box, &QSpinBox::valueChanged, this, [this, value](int v) {
        *value = static_cast<float>(v);
        if (!FShowing)
            emit Changed();
    });
}

void TMarginsEditor::SetMargins(const TMargins& margins)
{
    FShowing = true;
    FLeft->setValue(RoundedValue(margins.Left));
    FRight->setValue(RoundedValue(margins.Right));
    FTop->setValue(RoundedValue(margins.Top));
    FBottom->setValue(RoundedValue(margins.Bottom));
    // Assigned after the boxes, because each setValue has written a rounded side through its slot;
    // this puts the exact values back, so a stored 2.4 shows 2 but stays 2.4.
    FMargins = margins;
    FShowing = false;
}

void TMarginsEditor::SetPadding(float padding)
{
    if (!FPaddingBox)
        return;
    FShowing = true;
    FPaddingBox->setValue(RoundedValue(padding));
    FPadding = padding;
    FShowing = false;
}

void TMarginsEditor::SetLanguage()
{
    const QString colon = QStringLiteral(":");
    const std::pair<QLabel*, TLangKey> rows[] = {{FLeftCaption, TxtMarginLeft},
                                                 {FRightCaption, TxtMarginRight},
                                                 {FTopCaption, TxtMarginTop},
                                                 {FBottomCaption, TxtMarginBottom},
                                                 {FPaddingCaption, TxtPadding}};
    for (const auto& [caption, key] : rows) {
        // FPaddingCaption is null without the padding row.
        if (!caption)
            continue;
        caption->setText(Lang(key) + colon);
        // This relies on the buddy set in AddRow. The box takes the caption's text, colon
        // included, as its accessible name.
        caption->buddy()->setAccessibleName(caption->text());
    }
}
