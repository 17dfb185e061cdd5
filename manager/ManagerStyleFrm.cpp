#include "manager/ManagerStyleFrm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "widgets/AppIcon.h"
#include "widgets/FormPlacement.h"
#include "widgets/PictureChooser.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FillEditor.h"
#include "widgets/MarginsEditor.h"
#include "widgets/NumberBox.h"
#include "widgets/StylePanes.h"
#include "widgets/TextLookEditor.h"
#include "manager/TreeManager.h"
#include "manager/TreeRect.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"

namespace {

const QString FormName = QStringLiteral("ManagerStyleForm");
constexpr int WideWidth = 700;       ///< from this width the settings sit beside the preview
constexpr int SettingsWidth = 380;
constexpr int SettingsHeight = 400;  ///< narrow arrangement: settings on top
constexpr int TallHeight = 620;      ///< narrow and this high: the preview fills the rest
constexpr int ShortPreviewHeight = 220;

/// The preview: the style's background with the sample box centred on it,
/// drawn smaller when the preview is too small for the box and its margins.
class TPreviewBackground : public QWidget
{
public:
    TPreviewBackground(const TFill* fill, QWidget* parent)
        : QWidget(parent)
        , FFill(fill)
    {
        setObjectName(QStringLiteral("Rectangle24"));
    }
    /// The sample box, rendered into the preview (it is not shown itself).
    void SetSample(QWidget* sample)
    {
        FSample = sample;
        Refresh();
    }
    void Refresh()
    {
        if (FSample) {
            const qreal dpr = devicePixelRatioF() * 2;
            FSamplePicture = QPixmap(FSample->size() * dpr);
            FSamplePicture.setDevicePixelRatio(dpr);
            FSamplePicture.fill(Qt::transparent);
            FSample->render(&FSamplePicture, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        update();
    }
    /// Where the sample box is drawn.
    QRectF SampleRect() const
    {
        const double margin = 20;
        const double w = ManagerDesign::SampleWidth, h = ManagerDesign::SampleHeight;
        const double scale = std::clamp(std::min((width() - 2 * margin) / w, (height() - 2 * margin) / h), 0.1, 1.0);
        return {(width() - w * scale) / 2, (height() - h * scale) / 2, w * scale, h * scale};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), QColor::fromRgba(0xFFDCDCDC));
        PaintFill(p, *FFill, QRectF(rect()));
        if (!FSamplePicture.isNull())
            p.drawPixmap(SampleRect(), FSamplePicture, QRectF(FSamplePicture.rect()));
    }

private:
    const TFill* FFill;
    QWidget* FSample = nullptr;
    QPixmap FSamplePicture;
};

} // namespace

// ---------------------------------------------------------------------------
// Creation

TManagerStyleForm::TManagerStyleForm(TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FSettings(settings)
{
    setObjectName(FormName);
    setWindowIcon(LogoIcon());
    OpenFileDialog = ToolkitOpenFileDialog(this);
    FStyle = ManagerStyleDefaults();
    Build();
    Connect();
    SetLanguage();
    resize(713, 448);
    RestoreFormPlacement(*this, FSettings, FormName);
    LoadStyle();
}

void TManagerStyleForm::Build()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    static constexpr TPaneRule Rule{WideWidth, SettingsWidth, SettingsHeight, TallHeight, ShortPreviewHeight};
    ContentScroll = new TStylePanes(Rule, this);
    v->addWidget(ContentScroll, 1);
    SettingsPane = ContentScroll->Pages();
    auto* sv = new QVBoxLayout(SettingsPane);
    sv->setContentsMargins(8, 8, 8, 8);
    TabControl1 = new QTabWidget(SettingsPane);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDocumentMode(false);
    TabControl1->addTab(ScrollingPage(BuildSheetTab()), QString());
    auto* picture = new QWidget;
    auto* pv = new QVBoxLayout(picture);
    pv->setContentsMargins(12, 12, 12, 12);
    SymbolMargins = new TMarginsEditor(picture);
    SymbolMargins->setObjectName(QStringLiteral("SymbolMargins"));
    pv->addWidget(SymbolMargins);
    pv->addStretch(1);
    TabControl1->addTab(ScrollingPage(picture), QString());
    TabControl1->addTab(ScrollingPage(BuildFontTab(HeadMargins, HeadLook, "Head")), QString());
    TabControl1->addTab(ScrollingPage(BuildFontTab(SideMargins, SideLook, "Side")), QString());
    TabControl1->addTab(ScrollingPage(BuildBackgroundTab()), QString());
    TabControl1->setUsesScrollButtons(true);
    sv->addWidget(TabControl1);

    PreviewPane = ContentScroll->Preview();
    auto* preview = new TPreviewBackground(&FStyle.Background, PreviewPane);
    Rectangle24 = preview;
    SheetRect = new TTreeRect(Rectangle24);
    SheetRect->setObjectName(QStringLiteral("SheetRect"));
    SheetRect->setAttribute(Qt::WA_DontShowOnScreen);
    SheetRect->resize(static_cast<int>(ManagerDesign::SampleWidth), static_cast<int>(ManagerDesign::SampleHeight));
    SheetRect->SetPhoto(ManagerTreePicture());
    SheetRect->hide();
    preview->SetSample(SheetRect);
    connect(ContentScroll, &TStylePanes::Arranged, this, [this] { Rectangle24->setGeometry(PreviewPane->rect()); });

    // Bottom buttons.
    QPushButton *reset = nullptr, *cancel = nullptr, *apply = nullptr;
    QWidget* bar = NewStyleButtonBar(this, reset, cancel, apply);
    ResetBtn = reset;
    CancelBtn = cancel;
    ApplyBtn = apply;
    v->addWidget(bar);

    SampleLayout = new TPictureChooser(this);
}

QWidget* TManagerStyleForm::BuildSheetTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    SheetFill = new TFillEditor(false, page);
    SheetFill->setObjectName(QStringLiteral("SheetFill"));
    v->addWidget(SheetFill, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    BorderWidth = NewNumberBox(0, 99, page);
    BorderWidth->setObjectName(QStringLiteral("BorderWidth"));
    BorderRadius = NewNumberBox(0, 99, page);
    BorderRadius->setObjectName(QStringLiteral("BorderRadius"));
    BorderColor = new TColorComboBox(page);
    BorderColor->setObjectName(QStringLiteral("BorderColor"));
    const std::pair<TLangKey, QWidget*> rows[] = {
        {TxtBorderWidth, BorderWidth}, {TxtBorderRadius, BorderRadius}, {TxtBorderColor, BorderColor}};
    int r = 0;
    for (const auto& [key, control] : rows) {
        auto* l = new QLabel(page);
        FCaptions << std::pair<QLabel*, int>{l, key};
        grid->addWidget(l, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    return page;
}

QWidget* TManagerStyleForm::BuildFontTab(TMarginsEditor*& margins, TTextLookEditor*& look, const char* name)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);
    margins = new TMarginsEditor(page);
    margins->setObjectName(QLatin1String(name) + QStringLiteral("Margins"));
    look = new TTextLookEditor(page);
    look->setObjectName(QLatin1String(name) + QStringLiteral("Look"));
    v->addWidget(margins);
    v->addWidget(look);
    v->addStretch(1);
    return page;
}

QWidget* TManagerStyleForm::BuildBackgroundTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 8);
    BackgroundFill = new TFillEditor(true, page);
    BackgroundFill->setObjectName(QStringLiteral("BackgroundFill"));
    v->addWidget(BackgroundFill, 1);
    return page;
}

// ---------------------------------------------------------------------------
// Texts

void TManagerStyleForm::SetLanguage()
{
    setWindowTitle(Lang(TxtManagerStyle));
    TabControl1->setTabText(0, Lang(TxtFamilyTree));
    TabControl1->setTabText(1, Lang(TxtPicture));
    TabControl1->setTabText(2, Lang(TxtTitle));
    TabControl1->setTabText(3, Lang(TxtText));
    TabControl1->setTabText(4, Lang(TxtBackground));
    for (TFillEditor* e : {SheetFill, BackgroundFill})
        e->SetLanguage();
    for (TMarginsEditor* e : {SymbolMargins, HeadMargins, SideMargins})
        e->SetLanguage();
    for (TTextLookEditor* e : {HeadLook, SideLook})
        e->SetLanguage();
    for (const auto& [label, key] : FCaptions)
        label->setText(Lang(static_cast<TLangKey>(key)) + QLatin1Char(':'));
    CancelBtn->setText(Lang(TxtCancel));
    ApplyBtn->setText(Lang(TxtApply));
    ResetBtn->setText(Lang(TxtReset));
    SampleLayout->SetLanguage();

    SheetRect->SetHeadText(Lang(TxtFamilyTree));
    SheetRect->SetPersonCaption(Lang(TxtPersons) + QLatin1Char(':'));
    SheetRect->SetSizeCaption(Lang(TxtSize) + QLatin1Char(':'));
    SheetRect->SetOptionsCaption(Lang(TxtOptions));
    SheetRect->SetPersonText(QStringLiteral("0"));
    SheetRect->SetSizeText(QStringLiteral("0"));
    SheetRect->UpdateLabelSize();
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
}

// ---------------------------------------------------------------------------
// Controls and preview

void TManagerStyleForm::Edits(TFillEditor* editor, TFill TManagerStyle::*part)
{
    connect(editor, &TFillEditor::Changed, this, [this, editor, part] {
        FStyle.*part = editor->Fill();
        UpdatePreview();
    });
    connect(editor, &TFillEditor::SamplePictureRequested, this, &TManagerStyleForm::SamplePictureClick);
    connect(editor, &TFillEditor::CustomPictureRequested, this, &TManagerStyleForm::CustomPictureClick);
}

void TManagerStyleForm::Edits(TMarginsEditor* editor, TMargins TManagerStyle::*part)
{
    connect(editor, &TMarginsEditor::Changed, this, [this, editor, part] {
        FStyle.*part = editor->Margins();
        UpdatePreview();
    });
}

void TManagerStyleForm::Edits(TTextLookEditor* editor, TTextLook TManagerStyle::*part)
{
    connect(editor, &TTextLookEditor::Changed, this, [this, editor, part] {
        FStyle.*part = editor->Look();
        UpdatePreview();
    });
}

void TManagerStyleForm::Connect()
{
    auto spin = [this](QSpinBox* box, float TManagerStyle::*target) {
        connect(box, &QSpinBox::valueChanged, this, [this, target](int v) {
            if (FShowing)
                return;
            FStyle.*target = static_cast<float>(v);
            UpdatePreview();
        });
    };
    Edits(SheetFill, &TManagerStyle::Sheet);
    spin(BorderWidth, &TManagerStyle::SheetBorderWidth);
    spin(BorderRadius, &TManagerStyle::SheetBorderRadius);
    connect(BorderColor, &TColorComboBox::ColorChanged, this, [this](QRgb c) {
        if (FShowing)
            return;
        FStyle.SheetBorderColor = c;
        UpdatePreview();
    });
    Edits(SymbolMargins, &TManagerStyle::SymbolMargins);
    Edits(HeadMargins, &TManagerStyle::HeadLabelMargins);
    Edits(HeadLook, &TManagerStyle::HeadLabelFont);
    Edits(SideMargins, &TManagerStyle::SideLayoutMargins);
    Edits(SideLook, &TManagerStyle::SideLayoutFont);
    Edits(BackgroundFill, &TManagerStyle::Background);

    connect(ApplyBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::ApplyBtnClick);
    connect(CancelBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::CancelBtnClick);
    connect(ResetBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::ResetBtnClick);
}

void TManagerStyleForm::ShowStyle()
{
    // The controls take the values without running their handlers; the
    // preview is brought up to date once at the end.
    FShowing = true;
    SheetFill->SetFill(FStyle.Sheet);
    BorderWidth->setValue(RoundedValue(FStyle.SheetBorderWidth));
    BorderRadius->setValue(RoundedValue(FStyle.SheetBorderRadius));
    BorderColor->SetColor(FStyle.SheetBorderColor);
    SymbolMargins->SetMargins(FStyle.SymbolMargins);
    HeadMargins->SetMargins(FStyle.HeadLabelMargins);
    HeadLook->SetLook(FStyle.HeadLabelFont);
    SideMargins->SetMargins(FStyle.SideLayoutMargins);
    SideLook->SetLook(FStyle.SideLayoutFont);
    BackgroundFill->SetFill(FStyle.Background);
    // The style holds nothing the controls could not: a value outside a
    // box's range takes its nearest end. Within the range a stored value
    // stays as it is, fractions too, until the user changes its box.
    auto inRange = [](float& v, const QSpinBox* box) {
        v = std::clamp(v, static_cast<float>(box->minimum()), static_cast<float>(box->maximum()));
    };
    inRange(FStyle.SheetBorderWidth, BorderWidth);
    inRange(FStyle.SheetBorderRadius, BorderRadius);
    FStyle.HeadLabelFont = HeadLook->Look();
    FStyle.SideLayoutFont = SideLook->Look();
    FShowing = false;
    UpdatePreview();
}

void TManagerStyleForm::UpdatePreview()
{
    SheetRect->SetStyle(FStyle);
    SheetRect->UpdateLabelSize();
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
}

// ---------------------------------------------------------------------------
// Loading, saving, buttons

void TManagerStyleForm::LoadStyle()
{
    FStyle = LoadManagerStyle(FSettings);
    ShowStyle();
}

void TManagerStyleForm::SaveStyle()
{
    SaveManagerStyle(FStyle, FSettings);
}

void TManagerStyleForm::ApplyBtnClick()
{
    SaveStyle();
    close();
    emit Applied();
}

void TManagerStyleForm::CancelBtnClick()
{
    LoadStyle();
    close();
}

void TManagerStyleForm::ResetBtnClick()
{
    FStyle = ManagerStyleResetValues();
    ShowStyle();
}

bool TManagerStyleForm::EditingBackground() const
{
    return TabControl1->currentIndex() == 4;
}

void TManagerStyleForm::SamplePictureClick()
{
    const bool background = EditingBackground();
    SampleLayout->Open(background ? ManagerBackgroundSamples() : ManagerSheetSamples(),
                       [this, background](const QImage& picture) { SetPicture(background, picture); });
}

void TManagerStyleForm::CustomPictureClick()
{
    const bool background = EditingBackground();
    const QImage picture = ChooseCustomPicture(FSettings, this, OpenFileDialog);
    if (!picture.isNull())
        SetPicture(background, picture);
}

void TManagerStyleForm::SetPicture(bool background, const QImage& picture)
{
    TFillEditor* editor = background ? BackgroundFill : SheetFill;
    editor->SetPicture(picture);
    (background ? FStyle.Background : FStyle.Sheet).Bitmap = picture;
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Arrangement and window events

void TManagerStyleForm::ArrangeContent()
{
    ContentScroll->Arrange();
}

void TManagerStyleForm::closeEvent(QCloseEvent* e)
{
    SampleLayout->HideNow();
    StoreFormPlacement(*this, FSettings, FormName);
    QWidget::closeEvent(e);
}
