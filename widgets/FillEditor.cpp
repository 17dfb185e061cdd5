#include "widgets/FillEditor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/LangUtils.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorPanelBox.h"
#include "widgets/GradientEditor.h"

TFillEditor::TFillEditor(bool withWrapMode, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("Tabs"));
    outer->addWidget(FTabs);

    auto* pic = new QWidget;
    auto* pv = new QVBoxLayout(pic);
    pv->setContentsMargins(10, 12, 10, 12);
    pv->setSpacing(8);
    FSample = new QPushButton(pic);
    FSample->setObjectName(QStringLiteral("SampleBtn"));
    FCustom = new QPushButton(pic);
    FCustom->setObjectName(QStringLiteral("CustomBtn"));
    pv->addWidget(FSample);
    pv->addWidget(FCustom);
    if (withWrapMode) {
        FWrap = new QComboBox(pic);
        FWrap->setObjectName(QStringLiteral("Wrap"));
        FWrap->addItems({QString(), QString()});
        pv->addWidget(FWrap);
    }
    FPictureView = new QLabel(pic);
    FPictureView->setObjectName(QStringLiteral("PictureView"));
    FPictureView->setAlignment(Qt::AlignCenter);
    FPictureView->setMinimumHeight(60);
    // The view takes what room there is; the picture is fitted into it.
    FPictureView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FPictureView->installEventFilter(this);
    pv->addWidget(FPictureView, 1);
    FTabs->addTab(pic, QString());

    auto* grad = new QWidget;
    auto* gv = new QVBoxLayout(grad);
    gv->setContentsMargins(8, 8, 8, 8);
    gv->setSpacing(6);
    FGradient = new TGradientEditor(grad);
    FGradient->setObjectName(QStringLiteral("Gradient"));
    FGradientColor = new TColorPanel(grad);
    FGradientColor->setObjectName(QStringLiteral("GradientColor"));
    FGradientColor->setMinimumHeight(96);
    FGradientType = new QComboBox(grad);
    FGradientType->setObjectName(QStringLiteral("GradientType"));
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

    connect(FSample, &QPushButton::clicked, this, &TFillEditor::SamplePictureRequested);
    connect(FCustom, &QPushButton::clicked, this, &TFillEditor::CustomPictureRequested);
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int i) {
        FFill.Kind = static_cast<TFillKind>(std::clamp(i, 0, 2));
        Edited();
    });
    if (FWrap)
        connect(FWrap, &QComboBox::currentIndexChanged, this, [this](int i) {
            FFill.WrapMode = i == 1 ? TWrapMode::Stretch : TWrapMode::Tile;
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
    connect(FGradientColor, &TColorPanel::ColorChanged, this, [this](QRgb c) { FGradient->SetCurrentColor(c); });
    connect(FGradientType, &QComboBox::currentIndexChanged, this, [this](int i) {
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
    FShowing = true;
    FFill = fill;
    FTabs->setCurrentIndex(std::clamp(static_cast<int>(fill.Kind), 0, 2));
    if (FWrap)
        FWrap->setCurrentIndex(fill.WrapMode == TWrapMode::Stretch ? 1 : 0);
    FGradient->SetStops(fill.Stops);
    FGradientColor->SetColor(FGradient->CurrentColor());
    FGradientType->setCurrentIndex(fill.GradientType == TGradientKind::Linear ? 1 : 0);
    FColor->SetColor(fill.Color);
    FShowing = false;
    ShowPicture();
}

void TFillEditor::SetPicture(const QImage& picture)
{
    FFill.Bitmap = picture;
    ShowPicture();
}

void TFillEditor::SetLanguage()
{
    FTabs->setTabText(0, Lang(TxtPicture));
    FTabs->setTabText(1, Lang(TxtGradient));
    FTabs->setTabText(2, Lang(TxtColor));
    FSample->setText(Lang(TxtSamplePicture));
    FCustom->setText(Lang(TxtCustomPicture));
    if (FWrap) {
        FWrap->setItemText(0, Lang(TxtTilePicture));
        FWrap->setItemText(1, Lang(TxtStretchPicture));
    }
    FGradientType->setItemText(0, Lang(TxtRadial));
    FGradientType->setItemText(1, Lang(TxtLinear));
}

void TFillEditor::Edited()
{
    if (!FShowing)
        emit Changed();
}

void TFillEditor::ShowPicture()
{
    const QImage& picture = FFill.Bitmap;
    if (picture.isNull()) {
        FPictureView->setPixmap(QPixmap());
        FPictureView->setText(QStringLiteral("\u2014"));
        return;
    }
    const qreal dpr = FPictureView->devicePixelRatioF();
    const QSize box(std::max(40, FPictureView->width() - 8), std::max(40, FPictureView->height() - 8));
    QPixmap pm = QPixmap::fromImage(picture.scaled(box * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pm.setDevicePixelRatio(dpr);
    FPictureView->setPixmap(pm);
}

bool TFillEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPictureView && event->type() == QEvent::Resize)
        ShowPicture();
    return QWidget::eventFilter(watched, event);
}
