/*
 * Edits a TTextLook held in FLook through a four-row grid of captioned controls: font family,
 * colour, size and bold. Each control's change signal writes only its own field of FLook, then
 * calls Edited, which emits Changed unless FShowing is set. SetLook sets FShowing while it pushes
 * a look into the controls, so those updates stay silent, and then trims FLook to what the
 * controls can show. SetLanguage refreshes the captions and accessible names, and the constructor
 * calls it once.
 */
#include "widgets/TextLookEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

#include "settings/LangUtils.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FontComboBox.h"
#include "widgets/NumberBox.h"

TTextLookEditor::TTextLookEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    FFont = new TFontComboBox(this);
    FFont->setObjectName(QStringLiteral("FontType"));
    FColor = new TColorComboBox(this);
    FColor->setObjectName(QStringLiteral("FontColor"));
    FSize = NewNumberBox(1, 99, this);
    FSize->setObjectName(QStringLiteral("FontSize"));
    FBold = new QCheckBox(this);
    FBold->setObjectName(QStringLiteral("Bold"));
    FFontCaption = new QLabel(this);
    FColorCaption = new QLabel(this);
    FSizeCaption = new QLabel(this);
    FStyleCaption = new QLabel(this);
    // Each caption becomes its control's buddy, so a mnemonic in the caption focuses that control.
    // The array order gives the grid row, from 0 to 3.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {FFontCaption, FFont}, {FColorCaption, FColor}, {FSizeCaption, FSize}, {FStyleCaption, FBold}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
        caption->setBuddy(control);
        grid->addWidget(caption, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    // Column 1 takes all extra width, so the controls stretch and the captions keep their natural
    // size.
    grid->setColumnStretch(1, 1);

    connect(FFont, &TFontComboBox::FamilyChanged, this, [this](const QString& f) {
        FLook.Family = f;
        Edited();
    });
    connect(FColor, &TColorComboBox::ColorChanged, this, [this](QRgb c) {
        FLook.Color = c;
        Edited();
    });
    // The spin box reports whole numbers only, so any edit makes the size whole. For example, 12.5
    // becomes an integer once the user changes the box.
    connect(FSize, &QSpinBox::valueChanged, this, [this](int v) {
        FLook.Size = static_cast<float>(v);
        Edited();
    });
    connect(FBold, &QCheckBox::toggled, this, [this](bool b) {
        FLook.Bold = b;
        Edited();
    });
    SetLanguage();
}

void TTextLookEditor::SetLook(const TTextLook& look)
{
    // Setting the controls below may fire their change signals, whose handlers write into FLook
    // and call Edited. The flag keeps those calls from emitting Changed.
    FShowing = true;
    FLook = look;
    FFont->SetFamily(look.Family);
    FColor->SetColor(look.Color);
    FSize->setValue(RoundedValue(look.Size));
    FBold->setChecked(look.Bold);
    // The look holds nothing the controls could not show: an unlisted family
    // is the default font, a size outside the box's range its nearest end.
    // A fraction within the range stays until the user changes the size.
    FLook.Family = FFont->Family();
    // The size-box handler may already have overwritten the size with the rounded box value, so
    // the original is restored here, clamped to the box's range. For example, 150 becomes 99 and
    // 12.5 stays 12.5.
    FLook.Size = std::clamp(look.Size, static_cast<float>(FSize->minimum()), static_cast<float>(FSize->maximum()));
    FShowing = false;
}

void TTextLookEditor::SetLanguage()
{
    const QString colon = QStringLiteral(":");
    FFontCaption->setText(Lang(TxtFontType) + colon);
    FColorCaption->setText(Lang(TxtFontColor) + colon);
    FSizeCaption->setText(Lang(TxtFontSize) + colon);
    FStyleCaption->setText(Lang(TxtFontStyle) + colon);
    FBold->setText(Lang(TxtBold));
    // The bold box needs no accessible name from a caption, because its own text already names it.
    FFont->setAccessibleName(FFontCaption->text());
    FColor->setAccessibleName(FColorCaption->text());
    FSize->setAccessibleName(FSizeCaption->text());
}

void TTextLookEditor::Edited()
{
    // This runs for user edits only; programmatic changes made inside SetLook are suppressed.
    if (!FShowing)
        emit Changed();
}
