/*
 * The tree manager's style window. It edits a working copy of the manager style in FStyle and
 * shows it on a sample tree box that is rendered into a preview over the style's background. The
 * constructor builds the widgets, connects them, sets the texts and then loads the stored style
 * into the controls. Each editor's change writes its part of FStyle and calls UpdatePreview. Apply
 * writes FStyle to the settings and emits Applied, Cancel reloads the stored style, and Reset
 * shows the reset values. Pictures come from an overlay list of built-in samples or from a file
 * dialog, and the current tab decides whether the sheet or the background gets them.
 */
#include "manager/ManagerStyleFrm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "widgets/MessageDialog.h"
#include "widgets/FormPlacement.h"
#include "widgets/AppIcon.h"
#include "widgets/PanelEntry.h"
#include "widgets/SlideOverlay.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FillEditor.h"
#include "widgets/MarginsEditor.h"
#include "widgets/NumberBox.h"
#include "widgets/TextLookEditor.h"
#include "manager/TreeManager.h"
#include "manager/TreeRect.h"
#include "imaging/PictureOps.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"

namespace {

const QString FormName = QStringLiteral("ManagerStyleForm");
// Compared with the whole scroll area's width, not its viewport's, in ArrangeContent.
constexpr int WideWidth = 700;       ///< from this width the settings sit beside the preview
constexpr int SettingsWidth = 380;
// In the narrow arrangement the settings pane always gets this height, and the preview sits below
// it.
constexpr int SettingsHeight = 400;  ///< narrow arrangement: settings on top
// For example, a viewport 700 high gives a preview 300 high. A viewport 600 high gives the 220
// high preview, so the content is 620 high and scrolls.
constexpr int TallHeight = 620;      ///< narrow and this high: the preview fills the rest
constexpr int ShortPreviewHeight = 220;

/// The preview: the style's background with the sample box centred on it,
/// drawn smaller when the preview is too small for the box and its margins.
class TPreviewBackground : public QWidget
{
public:
    // Only the pointer is kept and is read at each paint, so a changed background shows after the
    // next update(). It must stay valid as long as the preview.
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
            // Rendered at twice the screen's pixel ratio so that the box stays sharp when drawn
            // scaled. At ratio 1 the 350 × 200 box becomes a 700 × 400 pixmap.
            const qreal dpr = devicePixelRatioF() * 2;
            FSamplePicture = QPixmap(FSample->size() * dpr);
            FSamplePicture.setDevicePixelRatio(dpr);
            FSamplePicture.fill(Qt::transparent);
            // Only the widget and its children are drawn into the transparent pixmap, so whatever
            // the box leaves transparent shows the background fill beneath.
            FSample->render(&FSamplePicture, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        update();
    }
    /// Where the sample box is drawn.
    QRectF SampleRect() const
    {
        const double margin = 20;
        const double w = ManagerDesign::SampleWidth, h = ManagerDesign::SampleHeight;
        // The box shrinks to fit inside a 20 margin and is never enlarged. For a 300 × 200
        // preview, min(260 / 350, 160 / 200) = 0.743 gives a box of about 260 × 149, centred.
        const double scale = std::clamp(std::min((width() - 2 * margin) / w, (height() - 2 * margin) / h), 0.1, 1.0);
        return {(width() - w * scale) / 2, (height() - h * scale) / 2, w * scale, h * scale};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Grey goes down first, so any part that the background fill leaves transparent shows
        // grey.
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

/// One built-in picture in the sample list: the picture and a check mark.
class TSampleItem : public QAbstractButton
{
public:
    TSampleItem(const QImage& picture, QWidget* parent)
        : QAbstractButton(parent)
        , FPicture(picture)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(76);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, FHover ? QColor(0x3C, 0x40, 0x43) : QColor(0x2A, 0x2C, 0x30));
        p.setPen(QPen(isChecked() ? QColor(0x8A, 0xB4, 0xF8) : QColor(0x3C, 0x40, 0x43), isChecked() ? 2 : 1));
        p.drawPath(path);
        // The picture, fitted into its slot with its proportions.
        const QRectF slot(10, 8, r.width() - 60, r.height() - 16);
        // The picture is fitted with its proportions kept. For example, a 200 × 100 picture in a
        // 300 × 60 slot becomes 120 × 60 and is centred horizontally.
        QSizeF s = QSizeF(FPicture.size()).scaled(slot.size(), Qt::KeepAspectRatio);
        const QRectF pic(slot.left() + (slot.width() - s.width()) / 2, slot.top() + (slot.height() - s.height()) / 2,
                         s.width(), s.height());
        p.drawImage(pic, FPicture);
        const QRectF check(r.right() - 38, r.center().y() - 12, 24, 24);
        // A ticked item shows the check icon, and an unticked one shows an empty circle in the
        // same spot.
        if (isChecked()) {
            AppIcon(QStringLiteral("check"), QColor(0x8A, 0xB4, 0xF8)).paint(&p, check.toAlignedRect());
        } else {
            p.setPen(QPen(QColor(0x9A, 0xA0, 0xA6), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(check.adjusted(3, 3, -3, -3));
        }
    }
    void enterEvent(QEnterEvent*) override
    {
        // The hover state only changes the fill colour and asks for a repaint.
        FHover = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        FHover = false;
        update();
    }

private:
    QImage FPicture;
    bool FHover = false;
};

/// A tab page that scrolls when the window is too small for it.
QWidget* Scrolling(QWidget* page)
{
    // Because the page is resized to the viewport and the horizontal bar is off, each page follows
    // the window's width and scrolls only vertically.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    return scroll;
}


} // namespace

// ---------------------------------------------------------------------------
// Creation

TManagerStyleForm::TManagerStyleForm(TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FSettings(settings)
{
    setObjectName(FormName);
    setWindowIcon(LogoIcon());
    // Kept as a member callable, and CustomPictureClick asks only it for the file path.
    OpenFileDialog = [this](const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, dir, filter);
    };
    // FStyle must hold a valid style before Build, because the preview keeps a pointer to
    // FStyle.Background from then on.
    FStyle = ManagerStyleDefaults();
    Build();
    Connect();
    SetLanguage();
    // This is the first size. A placement stored under FormName replaces it on the next line.
    resize(713, 448);
    RestoreFormPlacement(*this, FSettings, FormName);
    // Loading comes last because it needs every control built and connected.
    LoadStyle();
}

void TManagerStyleForm::Build()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    ContentScroll = new QScrollArea(this);
    ContentScroll->setObjectName(QStringLiteral("ContentScroll"));
    ContentScroll->setFrameShape(QFrame::NoFrame);
    // Not resizable: ArrangeContent sizes the content itself. The viewport's resize events reach
    // it through this form's event filter.
    ContentScroll->setWidgetResizable(false);
    ContentScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    ContentScroll->setWidget(content);
    ContentScroll->viewport()->installEventFilter(this);
    v->addWidget(ContentScroll, 1);

    // Both panes are children of the content widget without a layout, and ArrangeContent alone
    // sets their geometry.
    SettingsPane = new QWidget(content);
    SettingsPane->setObjectName(QStringLiteral("SettingsPane"));
    auto* sv = new QVBoxLayout(SettingsPane);
    sv->setContentsMargins(8, 8, 8, 8);
    TabControl1 = new QTabWidget(SettingsPane);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDocumentMode(false);
    // The tab order matters. SetLanguage names the tabs by index, and EditingBackground takes
    // index 4 as the background tab.
    TabControl1->addTab(Scrolling(BuildSheetTab()), QString());
    auto* picture = new QWidget;
    auto* pv = new QVBoxLayout(picture);
    pv->setContentsMargins(12, 12, 12, 12);
    SymbolMargins = new TMarginsEditor(picture);
    SymbolMargins->setObjectName(QStringLiteral("SymbolMargins"));
    pv->addWidget(SymbolMargins);
    pv->addStretch(1);
    TabControl1->addTab(Scrolling(picture), QString());
    TabControl1->addTab(Scrolling(BuildFontTab(HeadMargins, HeadLook, "Head")), QString());
    TabControl1->addTab(Scrolling(BuildFontTab(SideMargins, SideLook, "Side")), QString());
    TabControl1->addTab(Scrolling(BuildBackgroundTab()), QString());
    TabControl1->setUsesScrollButtons(true);
    sv->addWidget(TabControl1);

    PreviewPane = new QWidget(content);
    PreviewPane->setObjectName(QStringLiteral("PreviewPane"));
    // The pointer into FStyle stays valid because FStyle is a member: later assignments replace
    // its value, not its address.
    auto* preview = new TPreviewBackground(&FStyle.Background, PreviewPane);
    Rectangle24 = preview;
    SheetRect = new TTreeRect(Rectangle24);
    SheetRect->setObjectName(QStringLiteral("SheetRect"));
    // The sample box never appears on screen. It exists only to be rendered into the preview at
    // the design size of 350 × 200.
    SheetRect->setAttribute(Qt::WA_DontShowOnScreen);
    SheetRect->resize(static_cast<int>(ManagerDesign::SampleWidth), static_cast<int>(ManagerDesign::SampleHeight));
    SheetRect->SetPhoto(ManagerTreePicture());
    SheetRect->hide();
    preview->SetSample(SheetRect);

    // Bottom buttons.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ButtonBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(8);
    auto* reset = new QPushButton(bar);
    reset->setObjectName(QStringLiteral("ResetBtn"));
    ResetBtn = reset;
    h->addWidget(reset);
    h->addStretch(1);
    auto* cancel = new QPushButton(bar);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn = cancel;
    h->addWidget(cancel);
    auto* apply = new QPushButton(bar);
    apply->setObjectName(QStringLiteral("ApplyBtn"));
    apply->setDefault(true);
    ApplyBtn = apply;
    h->addWidget(apply);
    for (QPushButton* b : {reset, cancel, apply})
        b->setMinimumWidth(96);
    v->addWidget(bar);

    // The overlay is built last, so it is a child of the form created after the content and the
    // button bar.
    BuildSampleOverlay();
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
    // The range 0 to 99 is also the range to which ShowStyle clamps the border width and radius of
    // the style.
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
        // Only the label and its text key are recorded here. SetLanguage fills in the texts, so
        // they can be set again later.
        FCaptions << std::pair<QLabel*, int>{l, key};
        grid->addWidget(l, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    return page;
}

// The editors are returned through the reference parameters, which set the caller's member
// pointers. Their object names are built from `name`, for example "HeadMargins".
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

void TManagerStyleForm::BuildSampleOverlay()
{
    SampleLayout = new TSlideOverlay(TSlideOverlay::TKind::List, this);
    SampleLayout->setObjectName(QStringLiteral("SampleLayout"));
    // The sample items are later inserted into this layout ahead of the button row, which stays
    // last.
    auto* v = new QVBoxLayout(SampleLayout->Content());
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto* buttons = new QWidget(SampleLayout->Content());
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(6);
    SampleApplyBtn = new TPanelEntry(QStringLiteral("check"), buttons);
    SampleApplyBtn->setObjectName(QStringLiteral("SampleApplyBtn"));
    SampleCancelBtn = new TPanelEntry(QStringLiteral("cancel"), buttons);
    SampleCancelBtn->setObjectName(QStringLiteral("SampleCancelBtn"));
    h->addWidget(SampleApplyBtn);
    h->addWidget(SampleCancelBtn);
    v->addWidget(buttons);
    connect(SampleApplyBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::SampleApplyClick);
    // Cancel and a click outside only close the overlay and change nothing.
    connect(SampleCancelBtn, &QAbstractButton::clicked, SampleLayout, &TSlideOverlay::Close);
    connect(SampleLayout, &TSlideOverlay::OutsideClicked, SampleLayout, &TSlideOverlay::Close);
    SampleLayout->hide();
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
    // Each caption gets its language text followed by a colon.
    for (const auto& [label, key] : FCaptions)
        label->setText(Lang(static_cast<TLangKey>(key)) + QLatin1Char(':'));
    CancelBtn->setText(Lang(TxtCancel));
    ApplyBtn->setText(Lang(TxtApply));
    ResetBtn->setText(Lang(TxtReset));
    SampleApplyBtn->setText(Lang(TxtApply));
    SampleCancelBtn->setText(Lang(TxtCancel));

    // The sample box shows fixed texts, with counts of "0", so the preview does not depend on any
    // real tree.
    SheetRect->SetHeadText(Lang(TxtFamilyTree));
    SheetRect->SetPersonCaption(Lang(TxtPersons) + QLatin1Char(':'));
    SheetRect->SetSizeCaption(Lang(TxtSize) + QLatin1Char(':'));
    SheetRect->SetOptionsCaption(Lang(TxtOptions));
    SheetRect->SetPersonText(QStringLiteral("0"));
    SheetRect->SetSizeText(QStringLiteral("0"));
    SheetRect->UpdateLabelSize();
    // The preview shows a rendered picture rather than the live box, so every change to the box
    // needs a new rendering.
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
}

// ---------------------------------------------------------------------------
// Controls and preview

void TManagerStyleForm::Edits(TFillEditor* editor, TFill TManagerStyle::*part)
{
    // Through the member pointer, one function serves every fill of the style. The editor's
    // current value is copied into that part of FStyle, and then the preview is redrawn.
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
        // While ShowStyle fills the controls, this handler does nothing. Otherwise a stored
        // fraction such as 1.5, shown as a rounded whole number, would be written back to FStyle
        // as that whole number.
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
    // As with the spin boxes, a colour set by ShowStyle is not written back.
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
        // For example, a stored width of 150 becomes 99, while 2.5 stays 2.5 even though its box
        // shows a whole number.
        v = std::clamp(v, static_cast<float>(box->minimum()), static_cast<float>(box->maximum()));
    };
    inRange(FStyle.SheetBorderWidth, BorderWidth);
    inRange(FStyle.SheetBorderRadius, BorderRadius);
    // The fonts are taken back from their editors, so that FStyle holds what the editors show.
    FStyle.HeadLabelFont = HeadLook->Look();
    FStyle.SideLayoutFont = SideLook->Look();
    FShowing = false;
    UpdatePreview();
}

void TManagerStyleForm::UpdatePreview()
{
    // The sample box takes the whole style, its labels are sized again, and then the preview
    // renders it anew.
    SheetRect->SetStyle(FStyle);
    SheetRect->UpdateLabelSize();
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
}

// ---------------------------------------------------------------------------
// Loading, saving, buttons

void TManagerStyleForm::LoadStyle()
{
    // Missing keys take their defaults, so this always returns a complete style.
    FStyle = LoadManagerStyle(FSettings);
    ShowStyle();
}

void TManagerStyleForm::SaveStyle()
{
    // SaveManagerStyle can throw EDatabaseError. If it does, ApplyBtnClick leaves before closing
    // and before emitting Applied.
    SaveManagerStyle(FStyle, FSettings);
}

void TManagerStyleForm::ApplyBtnClick()
{
    SaveStyle();
    // The window closes before Applied is emitted.
    close();
    emit Applied();
}

void TManagerStyleForm::CancelBtnClick()
{
    // Reloading throws away the unsaved edits, so the controls and FStyle show the stored style
    // again.
    LoadStyle();
    close();
}

void TManagerStyleForm::ResetBtnClick()
{
    // Reset only changes FStyle and the controls. Nothing is stored until Apply is pressed.
    FStyle = ManagerStyleResetValues();
    ShowStyle();
}

bool TManagerStyleForm::EditingBackground() const
{
    // Index 4 is the background tab, by the order of the tabs added in Build.
    return TabControl1->currentIndex() == 4;
}

void TManagerStyleForm::SamplePictureClick()
{
    // The target is fixed when the list opens, and SampleApplyClick uses this saved choice.
    FSampleForBackground = EditingBackground();
    FSampleImages = FSampleForBackground ? ManagerBackgroundSamples() : ManagerSheetSamples();
    // The list is built anew on every opening, nothing ticked.
    for (QAbstractButton* item : SampleItems) {
        // Nameless until it is gone, so that only the new list answers to the names.
        item->setObjectName(QString());
        // The old items are deleted later rather than at once, since one of them may still be
        // handling its own click.
        item->deleteLater();
    }
    SampleItems.clear();
    // -1 means nothing is ticked. Apply stays disabled until an item is clicked.
    FSampleTicked = -1;
    auto* v = static_cast<QVBoxLayout*>(SampleLayout->Content()->layout());
    for (int i = 0; i < FSampleImages.size(); ++i) {
        auto* item = new TSampleItem(FSampleImages.at(i), SampleLayout->Content());
        item->setObjectName(QStringLiteral("SampleItem%1").arg(i));
        // A click ticks only this item, unticks every other one, and enables Apply.
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            FSampleTicked = i;
            for (int k = 0; k < SampleItems.size(); ++k)
                SampleItems.at(k)->setChecked(k == i);
            SampleApplyBtn->setEnabled(true);
        });
        // Inserted at index i, so the items keep their list order above the Apply/Cancel row.
        v->insertWidget(i, item);
        SampleItems << item;
    }
    SampleApplyBtn->setEnabled(false);
    SampleLayout->Open();
}

void TManagerStyleForm::SampleApplyClick()
{
    // A picture is applied only when the index is inside the list and the picture has a size. The
    // overlay closes in every case.
    if (FSampleTicked >= 0 && FSampleTicked < FSampleImages.size()) {
        const QImage& picture = FSampleImages.at(FSampleTicked);
        if (picture.width() > 0 && picture.height() > 0) {
            SetPicture(FSampleForBackground, picture);
        }
    }
    SampleLayout->Close();
}

void TManagerStyleForm::CustomPictureClick()
{
    const bool background = EditingBackground();
    // The last folder used is stored under "InitialDir". Without it, the user's documents folder
    // is taken.
    const QString initial = FSettings.GetString(QStringLiteral("InitialDir"),
                                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString path = OpenFileDialog(Lang(TxtCustomPicture), initial, DialogFilter(QStringLiteral("PNG (*.png)|*.png")));
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.isEmpty())
        return;
    FSettings.SetString(QStringLiteral("InitialDir"), QFileInfo(path).absolutePath());
    QImage picture;
    try {
        // When a file cannot be loaded, the error is shown and the style keeps its old picture.
        picture = PictureOps::LoadPicture(path, Lang(TxtFileNotSupported));
    } catch (const PictureOps::EPictureError& e) {
        ShowErrorDialog(QString::fromUtf8(e.what()), this);
        return;
    }
    SetPicture(background, picture);
}

void TManagerStyleForm::SetPicture(bool background, const QImage& picture)
{
    TFillEditor* editor = background ? BackgroundFill : SheetFill;
    // The editor and FStyle are both set here directly, and the preview is updated once.
    editor->SetPicture(picture);
    (background ? FStyle.Background : FStyle.Sheet).Bitmap = picture;
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Arrangement and window events

void TManagerStyleForm::ArrangeContent()
{
    QWidget* content = ContentScroll->widget();
    QWidget* vp = ContentScroll->viewport();
    const int W = vp->width();
    const int H = vp->height();
    // Decided on the whole width: a scroll bar shown by the narrow
    // arrangement must not keep the window narrow.
    if (ContentScroll->width() >= WideWidth) {
        // In the wide arrangement the content is exactly the viewport's size, so nothing scrolls.
        // The settings take 380 and the preview takes the rest.
        content->resize(W, H);
        SettingsPane->setGeometry(0, 0, SettingsWidth, H);
        PreviewPane->setGeometry(SettingsWidth, 0, W - SettingsWidth, H);
    } else {
        const int previewHeight = H >= TallHeight ? H - SettingsHeight : ShortPreviewHeight;
        content->resize(W, SettingsHeight + previewHeight);
        SettingsPane->setGeometry(0, 0, W, SettingsHeight);
        PreviewPane->setGeometry(0, SettingsHeight, W, previewHeight);
    }
    // The preview always fills its pane, and its sample scale follows from this size at the next
    // paint.
    Rectangle24->setGeometry(PreviewPane->rect());
}

bool TManagerStyleForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // Only resizes of the scroll area's viewport rearrange the content.
        if (watched == ContentScroll->viewport())
            ArrangeContent();
    }
    return QWidget::eventFilter(watched, event);
}

void TManagerStyleForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // An open overlay always covers the whole window.
    if (SampleLayout && SampleLayout->isVisible())
        SampleLayout->setGeometry(rect());
}

void TManagerStyleForm::closeEvent(QCloseEvent* e)
{
    // The overlay is hidden at once before the window's placement is stored.
    SampleLayout->HideNow();
    StoreFormPlacement(*this, FSettings, FormName);
    QWidget::closeEvent(e);
}
