/*
 * Builds a three-tab fill editor for a picture, a gradient or a plain colour, and keeps a TFill
 * copy in which each control writes only its own field. The tab index maps directly onto TFillKind
 * 0..2. SetFill pushes every field into the controls with FShowing set, so the signals those
 * controls fire are stopped in Edited and only user edits emit Changed. The tabs and combo items
 * start with empty text because SetLanguage fills in every caption.
 */
#include "widgets/FillEditor.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/LangUtils.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorPanelBox.h"
#include "widgets/GradientEditor.h"
#include "widgets/PictureEditor.h"

TFillEditor::TFillEditor(bool withWrapMode, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("Tabs"));
    outer->addWidget(FTabs);

    // Created without a parent; addTab gives it the tab widget as parent, as it does for the other
    // two pages.
    FPicture = new TPictureEditor(withWrapMode);
    FPicture->setObjectName(QStringLiteral("Picture"));
    FTabs->addTab(FPicture, QString());

    auto* grad = new QWidget;
    auto* gv = new QVBoxLayout(grad);
    gv->setContentsMargins(8, 8, 8, 8);
    gv->setSpacing(6);
    FGradient = new TGradientEditor(grad);
    FGradient->setObjectName(QStringLiteral("Gradient"));
    // This panel edits the selected gradient point, not the fill; its changes reach FFill through
    // the gradient editor's Changed signal.
    FGradientColor = new TColorPanel(grad);
    FGradientColor->setObjectName(QStringLiteral("GradientColor"));
    FGradientColor->setMinimumHeight(96);
    FGradientType = new QComboBox(grad);
    FGradientType->setObjectName(QStringLiteral("GradientType"));
    // Item 0 is radial and item 1 is linear; SetLanguage supplies the captions.
    FGradientType->addItems({QString(), QString()});
    gv->addWidget(FGradient);
    gv->addWidget(FGradientColor, 1);
    gv->addWidget(FGradientType);
    FTabs->addTab(grad, QString());

    auto* col = new QWidget;
    auto* cv = new QVBoxLayout(col);
    cv->setContentsMargins(8, 8, 8, 8);
    FColor = new TColorPanelBox(col);
    FColor->setObjectName(QStringLiteral("Color"));
    FColor->setMinimumHeight(130);
    cv->addWidget(FColor);
    FTabs->addTab(col, QString());
    FTabs->setMinimumHeight(230);

    connect(FPicture, &TPictureEditor::SamplePictureRequested, this, &TFillEditor::SamplePictureRequested);
    connect(FPicture, &TPictureEditor::CustomPictureRequested, this, &TFillEditor::CustomPictureRequested);
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int i) {
        // The tab order must match TFillKind's values 0, 1 and 2; the clamp keeps any other index
        // in that range.
        FFill.Kind = static_cast<TFillKind>(std::clamp(i, 0, 2));
        Edited();
    });
    connect(FPicture, &TPictureEditor::WrapModeChanged, this, [this](TWrapMode mode) {
        FFill.WrapMode = mode;
        Edited();
    });
    connect(FGradient, &TGradientEditor::Changed, this, [this] {
        FFill.Stops = FGradient->Stops();
        Edited();
    });
    // The colour panel edits the selected point; selecting another point is
    // no edit of the fill.
    connect(FGradient, &TGradientEditor::CurrentChanged, this,
            [this] { FGradientColor->SetColor(FGradient->CurrentColor()); });
    // Each panel change recolours the selected point. SetCurrentColor ignores an equal colour, so
    // only real changes come back through Changed into FFill.Stops.
    connect(FGradientColor, &TColorPanel::ColorChanged, this, [this](QRgb c) { FGradient->SetCurrentColor(c); });
    connect(FGradientType, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Every index other than 1, including -1 for an empty combo, counts as radial.
        FFill.GradientType = i == 1 ? TGradientKind::Linear : TGradientKind::Radial;
        Edited();
    });
    connect(FColor, &TColorPanelBox::ColorChanged, this, [this](QRgb c) {
        FFill.Color = c;
        Edited();
    });
    SetLanguage();
}

void TFillEditor::SetFill(const TFill& fill)
{
    // FFill is assigned before the controls are set because the handlers those setters trigger
    // write their values back into it.
    FShowing = true;
    FFill = fill;
    FTabs->setCurrentIndex(std::clamp(static_cast<int>(fill.Kind), 0, 2));
    FPicture->SetWrapMode(fill.WrapMode);
    // SetStops selects the first point without emitting CurrentChanged, so the point's colour
    // panel is set by hand on the next line.
    FGradient->SetStops(fill.Stops);
    FGradientColor->SetColor(FGradient->CurrentColor());
    FGradientType->setCurrentIndex(fill.GradientType == TGradientKind::Linear ? 1 : 0);
    FColor->SetColor(fill.Color);
    FShowing = false;
    FPicture->SetPicture(fill.Bitmap);
}

void TFillEditor::SetPicture(const QImage& picture)
{
    // Stores the picture and shows it; no Changed is emitted.
    FFill.Bitmap = picture;
    FPicture->SetPicture(picture);
}

void TFillEditor::SetLanguage()
{
    FTabs->setTabText(0, Lang(TxtPicture));
    FTabs->setTabText(1, Lang(TxtGradient));
    FTabs->setTabText(2, Lang(TxtColor));
    FPicture->SetLanguage();
    FGradientType->setItemText(0, Lang(TxtRadial));
    FGradientType->setItemText(1, Lang(TxtLinear));
    // A single accessible name covers both choices of the combo box.
    FGradientType->setAccessibleName(Lang(TxtRadial) + QStringLiteral(" / ") + Lang(TxtLinear));
    FGradient->setAccessibleName(Lang(TxtGradient));
    FGradientColor->setAccessibleName(Lang(TxtColor));
    FColor->Panel()->setAccessibleName(Lang(TxtColor));
}

void TFillEditor::Edited()
{
    // Changes made while SetFill is showing a fill are not user edits and are not reported.
    if (!FShowing)
        emit Changed();
}
