/*
 * A window for editing the visual style of the tree manager, held in memory as FStyle and shown
 * live on a preview. The constructor builds five tabs of controls, wires them, sets their texts,
 * then loads the stored style. ShowStyle pushes FStyle into the controls while FShowing is set, so
 * their handlers do not write back. After that, each control edit writes one FStyle field and
 * calls UpdatePreview, which restyles a hidden sample box and renders it over the style's
 * background. Pictures come from a slide-over list of built-in samples or from a file dialog, and
 * Apply saves FStyle to the settings. A resize filter on the scroll viewport places the settings
 * beside the preview or above it.
 */
#include "app/ManagerStyleFrm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

#include "app/Application.h"
#include "app/FormPlacement.h"
#include "app/FrameWidgets.h"
#include "app/MainFrm.h"
#include "app/StyleControls.h"
#include "app/TreeManager.h"
#include "app/TreeRect.h"
#include "person/PictureOps.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"

namespace {

// Object name of the window and the settings key under which its placement is stored and restored.
const QString FormName = QStringLiteral("ManagerStyleForm");
constexpr int WideWidth = 700;       ///< from this width the settings sit beside the preview
// Width of the settings pane in the wide arrangement; the preview takes the remaining width.
constexpr int SettingsWidth = 380;
constexpr int SettingsHeight = 400;  ///< narrow arrangement: settings on top
constexpr int TallHeight = 620;      ///< narrow and this high: the preview fills the rest
// Preview height used when the window is narrow and lower than TallHeight. The content is then 400
// + 220 = 620 high and scrolls inside a shorter viewport.
constexpr int ShortPreviewHeight = 220;

/// The preview: the style's background with the sample box centred on it,
/// drawn smaller when the preview is too small for the box and its margins.
class TPreviewBackground : public QWidget
{
public:
    // Only the pointer to the fill is kept. Build passes &FStyle.Background, so each repaint uses
    // the form's current background without being told it changed.
    TPreviewBackground(const TFill* fill, QWidget* parent)
        : QWidget(parent)
        , FFill(fill)
    {
        setObjectName(QStringLiteral("Rectangle24"));
    }
    /// The sample box, rendered into the preview (it is not shown itself).
    void SetSample(QWidget* sample)
    {
        // The sample is captured right away, so a preview exists before the first style is shown.
        FSample = sample;
        Refresh();
    }
    void Refresh()
    {
        if (FSample) {
            // The pixmap holds twice as many pixels as the screen needs, giving smooth downscaling
            // in paintEvent. For example, at a device ratio of 1 a 400×300 box becomes an 800×600
            // pixmap. Its ratio is set so its logical size still equals the box size.
            const qreal dpr = devicePixelRatioF() * 2;
            FSamplePicture = QPixmap(FSample->size() * dpr);
            FSamplePicture.setDevicePixelRatio(dpr);
            // Starts transparent so the parts the box leaves unpainted, such as outside rounded
            // corners, show the background underneath.
            FSamplePicture.fill(Qt::transparent);
            // The sample never appears on screen, so this render is the only way it is seen. It
            // must be called again whenever the box's style or texts change.
            FSample->render(&FSamplePicture, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        // Repaints even when no sample is set, so a changed background still shows.
        update();
    }
    /// Where the sample box is drawn.
    QRectF SampleRect() const
    {
        // The box keeps a 20-pixel margin on every side and shrinks to fit, but never grows past
        // its design size or below a tenth of it.
        const double margin = 20;
        const double w = ManagerDesign::SampleWidth, h = ManagerDesign::SampleHeight;
        // For example, a 300×500 preview with a 400×300 box gives min(260/400, 460/300) = 0.65.
        // The box is drawn 260×195 and centred.
        const double scale = std::clamp(std::min((width() - 2 * margin) / w, (height() - 2 * margin) / h), 0.1, 1.0);
        return {(width() - w * scale) / 2, (height() - h * scale) / 2, w * scale, h * scale};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // An opaque base is painted first, so fills with transparent parts show this colour rather
        // than stale pixels.
        p.fillRect(rect(), QColor::fromRgba(0xFFDCDCDC));
        PaintFill(p, *FFill, QRectF(rect()));
        // Null until SetSample has rendered something.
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
        // Checkable so the list handler can tick exactly one item and untick the rest.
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
        // Inset by half a pixel so the one-pixel border falls on pixel centres and is not clipped
        // at the edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, FHover ? QColor(0x3C, 0x40, 0x43) : QColor(0x2A, 0x2C, 0x30));
        // A ticked item gets a 2-pixel accent border; others get a 1-pixel border in the hover
        // colour.
        p.setPen(QPen(isChecked() ? QColor(0x8A, 0xB4, 0xF8) : QColor(0x3C, 0x40, 0x43), isChecked() ? 2 : 1));
        p.drawPath(path);
        // The picture, fitted into its slot with its proportions.
        const QRectF slot(10, 8, r.width() - 60, r.height() - 16);
        // The picture is fitted inside the slot, keeping its aspect ratio. The slot leaves 10
        // pixels on the left, 8 above and below, and 60 on the right for the check mark. In a
        // 300-wide item the slot spans x 10 to 240 and the mark spans about 262 to 286.
        QSizeF s = QSizeF(FPicture.size()).scaled(slot.size(), Qt::KeepAspectRatio);
        const QRectF pic(slot.left() + (slot.width() - s.width()) / 2, slot.top() + (slot.height() - s.height()) / 2,
                         s.width(), s.height());
        p.drawImage(pic, FPicture);
        // A 24×24 square, vertically centred, 38 pixels in from the right edge.
        const QRectF check(r.right() - 38, r.center().y() - 12, 24, 24);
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
        // Hover only changes the fill colour chosen in paintEvent, so a repaint is requested.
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
    // The scroll area takes the page. Because the widget is resizable, the page follows the area's
    // size and scrolls only when it cannot shrink further. Horizontal scrolling is disabled, so
    // pages always fit the width.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    return scroll;
}

QSpinBox* NumberBox(int min, int max)
{
    auto* box = new QSpinBox;
    box->setRange(min, max);
    // Holding an arrow down speeds up stepping, which helps across the 0 to 99 ranges used here.
    box->setAccelerated(true);
    box->setMinimumWidth(70);
    return box;
}

/// A label showing the chosen picture, fitted into it.
QLabel* PictureView(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(60);
    // Ignored size policy keeps the fitted pixmap from feeding back into the label's size.
    // Otherwise each resize could grow the label to its last pixmap.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return l;
}

void ShowPicture(QLabel* view, const QImage& picture)
{
    // A form with no picture shows an em dash in place of an image.
    if (picture.isNull()) {
        view->setPixmap(QPixmap());
        view->setText(QStringLiteral("\u2014"));
        return;
    }
    const qreal dpr = view->devicePixelRatioF();
    // The picture is fitted into the label minus 4 pixels per side, never smaller than 40×40. For
    // example, a 200×100 label at device ratio 2 fits the image into 384×184 pixels, shown as
    // 192×92.
    const QSize box(std::max(40, view->width() - 8), std::max(40, view->height() - 8));
    QPixmap pm = QPixmap::fromImage(picture.scaled(box * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pm.setDevicePixelRatio(dpr);
    view->setPixmap(pm);
}

int Rounded(float v)
{
    // Rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(v));
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TManagerStyleForm::TManagerStyleForm(TMainForm& mainForm)
    : TManagerStyleForm(mainForm.Settings())
{
    // The delegated constructor has already built and loaded the form, so the main form and tree
    // manager receive a complete window.
    FMainForm = &mainForm;
    mainForm.ManagerStyleForm = this;
    if (mainForm.TreeManager)
        mainForm.TreeManager->AttachStyleForm(this);
}

// Qt::Window makes this a separate window even when a parent is given.
TManagerStyleForm::TManagerStyleForm(TAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FSettings(settings)
{
    setObjectName(FormName);
    setWindowIcon(LogoIcon());
    // CustomPictureClick asks for the path through this member, so assigning another function
    // changes how the file is chosen.
    OpenFileDialog = [this](const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, dir, filter);
    };
    // FStyle is set before Build, which hands the preview a pointer into it. Later assignments
    // replace its contents in place, so that pointer stays valid.
    FStyle = ManagerStyleDefaults();
    // Order matters: Connect needs the widgets Build creates, and SetLanguage fills the captions
    // Build records in FCaptions.
    Build();
    Connect();
    SetLanguage();
    connect(&LanguageNotifier(), &TLanguageNotifier::LanguageChanged, this, &TManagerStyleForm::SetLanguage);
    // A starting size that the stored placement, when present, replaces.
    resize(713, 448);
    RestoreFormPlacement(*this, FSettings, FormName);
    // Loading comes last, so ShowStyle fills controls that are already connected; FShowing keeps
    // their handlers quiet.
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
    // Not resizable: ArrangeContent sizes the content itself and decides how tall it is. The
    // viewport's resize events reach eventFilter and trigger that arrangement.
    ContentScroll->setWidgetResizable(false);
    ContentScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    ContentScroll->setWidget(content);
    ContentScroll->viewport()->installEventFilter(this);
    v->addWidget(ContentScroll, 1);

    // Both panes sit in the content without a layout and are positioned only by ArrangeContent.
    SettingsPane = new QWidget(content);
    SettingsPane->setObjectName(QStringLiteral("SettingsPane"));
    auto* sv = new QVBoxLayout(SettingsPane);
    sv->setContentsMargins(8, 8, 8, 8);
    TabControl1 = new QTabWidget(SettingsPane);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDocumentMode(false);
    // Tab indices 0 to 4 are relied on by SetLanguage for the titles and by EditingBackground,
    // which treats index 4 as the background tab.
    TabControl1->addTab(Scrolling(BuildSheetTab()), QString());
    TabControl1->addTab(Scrolling(BuildPictureTab()), QString());
    TabControl1->addTab(Scrolling(BuildFontTab(true)), QString());
    TabControl1->addTab(Scrolling(BuildFontTab(false)), QString());
    TabControl1->addTab(Scrolling(BuildBackgroundTab()), QString());
    TabControl1->setUsesScrollButtons(true);
    sv->addWidget(TabControl1);

    PreviewPane = new QWidget(content);
    PreviewPane->setObjectName(QStringLiteral("PreviewPane"));
    auto* preview = new TPreviewBackground(&FStyle.Background, PreviewPane);
    Rectangle24 = preview;
    // The sample box is a child of the preview but never displayed. WA_DontShowOnScreen and hide
    // keep it off screen, and it is only rendered into the preview's pixmap at its fixed design
    // size.
    SheetRect = new TTreeRect(Rectangle24);
    SheetRect->setObjectName(QStringLiteral("SheetRect"));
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
    // Enter in the window triggers Apply.
    apply->setDefault(true);
    ApplyBtn = apply;
    h->addWidget(apply);
    for (QPushButton* b : {reset, cancel, apply})
        b->setMinimumWidth(96);
    v->addWidget(bar);

    BuildSampleOverlay();
    // The picture views are watched for resizes so their pictures are refitted to the new size.
    SheetPictureView->installEventFilter(this);
    BackgroundPictureView->installEventFilter(this);
}

QWidget* TManagerStyleForm::BuildSheetTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);

    // Tab index stands for the sheet's fill kind: picture, gradient, colour. Connect and ShowStyle
    // convert between the index and TFillKind.
    SheetTabs = new QTabWidget(page);
    SheetTabs->setObjectName(QStringLiteral("SheetTabs"));
    // Picture
    auto* pic = new QWidget;
    auto* pv = new QVBoxLayout(pic);
    pv->setContentsMargins(10, 12, 10, 12);
    pv->setSpacing(8);
    auto* sample = new QPushButton(pic);
    sample->setObjectName(QStringLiteral("SheetSampleBtn"));
    auto* custom = new QPushButton(pic);
    custom->setObjectName(QStringLiteral("SheetCustomBtn"));
    SheetPictureView = PictureView(pic);
    pv->addWidget(sample);
    pv->addWidget(custom);
    pv->addWidget(SheetPictureView, 1);
    // The sheet and background buttons share these slots. Each slot decides which fill to change
    // from the active outer tab when it runs.
    connect(sample, &QPushButton::clicked, this, &TManagerStyleForm::SamplePictureClick);
    connect(custom, &QPushButton::clicked, this, &TManagerStyleForm::CustomPictureClick);
    // Buttons take their caption without a trailing colon; labels get one.
    FCaptions << TCaption{sample, TxtSamplePicture, false} << TCaption{custom, TxtCustomPicture, false};
    SheetTabs->addTab(pic, QString());
    // Gradient
    auto* grad = new QWidget;
    auto* gv = new QVBoxLayout(grad);
    gv->setContentsMargins(8, 8, 8, 8);
    gv->setSpacing(6);
    SheetGradient = new TGradientEditor(grad);
    SheetGradient->setObjectName(QStringLiteral("SheetGradient"));
    SheetGradientColor = new TColorPanel(grad);
    SheetGradientColor->setMinimumHeight(96);
    SheetGradientType = new QComboBox(grad);
    // Two blank items whose texts SetLanguage fills. Index 0 means radial and 1 means linear in
    // Connect and ShowStyle.
    SheetGradientType->addItems({QString(), QString()});
    gv->addWidget(SheetGradient);
    gv->addWidget(SheetGradientColor, 1);
    gv->addWidget(SheetGradientType);
    SheetTabs->addTab(grad, QString());
    // Colour
    auto* col = new QWidget;
    auto* cv = new QVBoxLayout(col);
    cv->setContentsMargins(8, 8, 8, 8);
    SheetColor = new TColorPanelBox(col);
    SheetColor->setMinimumHeight(130);
    cv->addWidget(SheetColor);
    SheetTabs->addTab(col, QString());
    SheetTabs->setMinimumHeight(230);
    v->addWidget(SheetTabs, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Adds a captioned row to the grid and records the label so SetLanguage can translate it.
    auto row = [this, grid, page](int r, TLangKey key, QWidget* control) {
        auto* l = new QLabel(page);
        FCaptions << TCaption{l, key, true};
        grid->addWidget(l, r, 0);
        grid->addWidget(control, r, 1);
    };
    // Stored styles outside 0 to 99 are clamped to this range by ShowStyle.
    BorderWidth = NumberBox(0, 99);
    BorderRadius = NumberBox(0, 99);
    BorderColor = new TColorComboBox(page);
    row(0, TxtBorderWidth, BorderWidth);
    row(1, TxtBorderRadius, BorderRadius);
    row(2, TxtBorderColor, BorderColor);
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    return page;
}

QWidget* TManagerStyleForm::BuildPictureTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    SymbolMarginLeft = NumberBox(0, 99);
    SymbolMarginRight = NumberBox(0, 99);
    SymbolMarginTop = NumberBox(0, 99);
    SymbolMarginBottom = NumberBox(0, 99);
    const std::pair<TLangKey, QSpinBox*> rows[] = {{TxtMarginLeft, SymbolMarginLeft},
                                                   {TxtMarginRight, SymbolMarginRight},
                                                   {TxtMarginTop, SymbolMarginTop},
                                                   {TxtMarginBottom, SymbolMarginBottom}};
    int r = 0;
    // One labelled row per margin, in the order left, right, top, bottom.
    for (const auto& [key, box] : rows) {
        auto* l = new QLabel(page);
        FCaptions << TCaption{l, key, true};
        grid->addWidget(l, r, 0);
        grid->addWidget(box, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // An empty stretching row after the last one keeps the rows packed at the top.
    grid->setRowStretch(r, 1);
    return page;
}

// Called twice with the same layout. title true fills the Head* fields for the title; false fills
// the Side* fields for the text column.
QWidget* TManagerStyleForm::BuildFontTab(bool title)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    QSpinBox* left = NumberBox(0, 99);
    QSpinBox* right = NumberBox(0, 99);
    QSpinBox* top = NumberBox(0, 99);
    QSpinBox* bottom = NumberBox(0, 99);
    auto* type = new TFontComboBox(page);
    auto* color = new TColorComboBox(page);
    // Font size starts at 1, so ShowStyle raises a stored size of 0 to 1.
    QSpinBox* size = NumberBox(1, 99);
    auto* bold = new QCheckBox(page);
    FCaptions << TCaption{bold, TxtBold, false};
    const std::pair<TLangKey, QWidget*> rows[] = {
        {TxtMarginLeft, left}, {TxtMarginRight, right}, {TxtMarginTop, top}, {TxtMarginBottom, bottom},
        {TxtFontType, type},   {TxtFontColor, color},   {TxtFontSize, size}, {TxtFontStyle, bold}};
    int r = 0;
    for (const auto& [key, control] : rows) {
        auto* l = new QLabel(page);
        FCaptions << TCaption{l, key, true};
        grid->addWidget(l, r, 0);
        grid->addWidget(control, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(r, 1);
    // The local controls are only reachable through these fields afterwards, which Connect and
    // ShowStyle use.
    if (title) {
        HeadMarginLeft = left, HeadMarginRight = right, HeadMarginTop = top, HeadMarginBottom = bottom;
        HeadFontType = type, HeadFontColor = color, HeadFontSize = size, HeadBold = bold;
        type->setObjectName(QStringLiteral("HeadFontType"));
    } else {
        SideMarginLeft = left, SideMarginRight = right, SideMarginTop = top, SideMarginBottom = bottom;
        SideFontType = type, SideFontColor = color, SideFontSize = size, SideBold = bold;
        type->setObjectName(QStringLiteral("SideFontType"));
    }
    return page;
}

QWidget* TManagerStyleForm::BuildBackgroundTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 8);
    BackgroundTabs = new QTabWidget(page);
    BackgroundTabs->setObjectName(QStringLiteral("BackgroundTabs"));
    // Picture
    auto* pic = new QWidget;
    auto* pv = new QVBoxLayout(pic);
    pv->setContentsMargins(10, 12, 10, 12);
    pv->setSpacing(8);
    auto* sample = new QPushButton(pic);
    sample->setObjectName(QStringLiteral("BackgroundSampleBtn"));
    auto* custom = new QPushButton(pic);
    custom->setObjectName(QStringLiteral("BackgroundCustomBtn"));
    BackgroundWrap = new QComboBox(pic);
    // Index 0 means tile and 1 means stretch.
    BackgroundWrap->addItems({QString(), QString()});
    BackgroundPictureView = PictureView(pic);
    pv->addWidget(sample);
    pv->addWidget(custom);
    pv->addWidget(BackgroundWrap);
    pv->addWidget(BackgroundPictureView, 1);
    connect(sample, &QPushButton::clicked, this, &TManagerStyleForm::SamplePictureClick);
    connect(custom, &QPushButton::clicked, this, &TManagerStyleForm::CustomPictureClick);
    FCaptions << TCaption{sample, TxtSamplePicture, false} << TCaption{custom, TxtCustomPicture, false};
    BackgroundTabs->addTab(pic, QString());
    // Gradient
    auto* grad = new QWidget;
    auto* gv = new QVBoxLayout(grad);
    gv->setContentsMargins(8, 8, 8, 8);
    gv->setSpacing(6);
    BackgroundGradient = new TGradientEditor(grad);
    BackgroundGradient->setObjectName(QStringLiteral("BackgroundGradient"));
    BackgroundGradientColor = new TColorPanel(grad);
    BackgroundGradientColor->setMinimumHeight(96);
    BackgroundGradientType = new QComboBox(grad);
    BackgroundGradientType->addItems({QString(), QString()});
    gv->addWidget(BackgroundGradient);
    gv->addWidget(BackgroundGradientColor, 1);
    gv->addWidget(BackgroundGradientType);
    BackgroundTabs->addTab(grad, QString());
    // Colour
    auto* col = new QWidget;
    auto* cv = new QVBoxLayout(col);
    cv->setContentsMargins(8, 8, 8, 8);
    BackgroundColor = new TColorPanelBox(col);
    BackgroundColor->setMinimumHeight(130);
    cv->addWidget(BackgroundColor);
    BackgroundTabs->addTab(col, QString());
    BackgroundTabs->setMinimumHeight(230);
    v->addWidget(BackgroundTabs, 1);
    return page;
}

void TManagerStyleForm::BuildSampleOverlay()
{
    // A list overlay over the whole window. SamplePictureClick fills it with picture items above
    // the button row created here.
    SampleLayout = new TSlideOverlay(TSlideOverlay::TKind::List, this);
    SampleLayout->setObjectName(QStringLiteral("SampleLayout"));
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
    // Cancel and a click outside both close the list without touching the style.
    connect(SampleCancelBtn, &QAbstractButton::clicked, SampleLayout, &TSlideOverlay::Close);
    connect(SampleLayout, &TSlideOverlay::OutsideClicked, SampleLayout, &TSlideOverlay::Close);
    SampleLayout->hide();
}

// ---------------------------------------------------------------------------
// Texts

void TManagerStyleForm::SetLanguage()
{
    // Every text in the window is set here from the current language, both at construction and on
    // each language change.
    setWindowTitle(Lang(TxtManagerStyle));
    TabControl1->setTabText(0, Lang(TxtFamilyTree));
    TabControl1->setTabText(1, Lang(TxtPicture));
    TabControl1->setTabText(2, Lang(TxtTitle));
    TabControl1->setTabText(3, Lang(TxtText));
    TabControl1->setTabText(4, Lang(TxtBackground));
    for (QTabWidget* inner : {SheetTabs, BackgroundTabs}) {
        inner->setTabText(0, Lang(TxtPicture));
        inner->setTabText(1, Lang(TxtGradient));
        inner->setTabText(2, Lang(TxtColor));
    }
    for (QComboBox* c : {SheetGradientType, BackgroundGradientType}) {
        c->setItemText(0, Lang(TxtRadial));
        c->setItemText(1, Lang(TxtLinear));
    }
    BackgroundWrap->setItemText(0, Lang(TxtTilePicture));
    BackgroundWrap->setItemText(1, Lang(TxtStretchPicture));
    for (const TCaption& c : FCaptions) {
        // Labels from the grids get a trailing colon; buttons and the bold check box do not.
        const QString text = Lang(static_cast<TLangKey>(c.Key)) + (c.Colon ? QStringLiteral(":") : QString());
        // Captions may be labels or buttons, and each type has its own setText.
        if (auto* l = qobject_cast<QLabel*>(c.Widget))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(c.Widget))
            b->setText(text);
    }
    CancelBtn->setText(Lang(TxtCancel));
    ApplyBtn->setText(Lang(TxtApply));
    ResetBtn->setText(Lang(TxtReset));
    SampleApplyBtn->setText(Lang(TxtApply));
    SampleCancelBtn->setText(Lang(TxtCancel));

    // The sample box shows fixed texts, with zero counts, so the preview depends only on the
    // style.
    SheetRect->SetHeadText(Lang(TxtFamilyTree));
    SheetRect->SetPersonCaption(Lang(TxtPersons) + QLatin1Char(':'));
    SheetRect->SetSizeCaption(Lang(TxtSize) + QLatin1Char(':'));
    SheetRect->SetOptionsCaption(Lang(TxtOptions));
    SheetRect->SetPersonText(QStringLiteral("0"));
    SheetRect->SetSizeText(QStringLiteral("0"));
    SheetRect->UpdateLabelSize();
    // The box's texts changed, so it is rendered again. The cast relies on Rectangle24 being the
    // TPreviewBackground created in Build.
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
}

// ---------------------------------------------------------------------------
// Controls and preview

void TManagerStyleForm::Connect()
{
    // Wraps a handler so it does nothing while ShowStyle is filling controls. Otherwise it writes
    // its field into FStyle and refreshes the preview once.
    auto edited = [this](auto&& change) {
        return [this, change](auto&&... args) {
            if (FShowing)
                return;
            change(args...);
            UpdatePreview();
        };
    };
    // Connects a number box to a float field of FStyle. The box's int becomes a float, so 12 is
    // stored as 12.0.
    auto spin = [this, edited](QSpinBox* box, float* target) {
        connect(box, &QSpinBox::valueChanged, this, edited([target](int v) { *target = static_cast<float>(v); }));
    };

    // The box sheet.
    connect(SheetTabs, &QTabWidget::currentChanged, this,
            edited([this](int i) { FStyle.Sheet.Kind = FillKindFromStored(i); }));
    // The tab switch above maps the tab index to the sheet's fill kind. Gradient edits copy the
    // editor's whole stop list into the style.
    connect(SheetGradient, &TGradientEditor::Changed, this, edited([this] { FStyle.Sheet.Stops = SheetGradient->Stops(); }));
    // Not wrapped: selecting another stop only shows its colour in the panel and changes no style
    // field.
    connect(SheetGradient, &TGradientEditor::CurrentChanged, this,
            [this] { SheetGradientColor->SetColor(SheetGradient->CurrentColor()); });
    // A colour picked in the panel goes to the editor's current stop. The style's stops are only
    // rewritten by the Changed handler above.
    connect(SheetGradientColor, &TColorPanel::ColorChanged, this, [this](QRgb c) { SheetGradient->SetCurrentColor(c); });
    // Index 1 gives a linear gradient; any other index gives a radial one.
    connect(SheetGradientType, &QComboBox::currentIndexChanged, this, edited([this](int i) {
                FStyle.Sheet.GradientType = i == 1 ? TGradientKind::Linear : TGradientKind::Radial;
            }));
    connect(SheetColor, &TColorPanelBox::ColorChanged, this, edited([this](QRgb c) { FStyle.Sheet.Color = c; }));
    // Border width and radius are whole numbers in the boxes but stored as floats.
    spin(BorderWidth, &FStyle.SheetBorderWidth);
    spin(BorderRadius, &FStyle.SheetBorderRadius);
    connect(BorderColor, &TColorComboBox::ColorChanged, this, edited([this](QRgb c) { FStyle.SheetBorderColor = c; }));

    // The tree picture.
    spin(SymbolMarginLeft, &FStyle.SymbolMargins.Left);
    spin(SymbolMarginRight, &FStyle.SymbolMargins.Right);
    spin(SymbolMarginTop, &FStyle.SymbolMargins.Top);
    spin(SymbolMarginBottom, &FStyle.SymbolMargins.Bottom);

    // Title and text column.
    spin(HeadMarginLeft, &FStyle.HeadLabelMargins.Left);
    spin(HeadMarginRight, &FStyle.HeadLabelMargins.Right);
    spin(HeadMarginTop, &FStyle.HeadLabelMargins.Top);
    spin(HeadMarginBottom, &FStyle.HeadLabelMargins.Bottom);
    // Title font size, 1 to 99, stored as a float like the margins.
    spin(HeadFontSize, &FStyle.HeadLabelFont.Size);
    connect(HeadFontType, &TFontComboBox::FamilyChanged, this,
            edited([this](const QString& f) { FStyle.HeadLabelFont.Family = f; }));
    connect(HeadFontColor, &TColorComboBox::ColorChanged, this,
            edited([this](QRgb c) { FStyle.HeadLabelFont.Color = c; }));
    // toggled fires on both ticking and unticking, so Bold follows the box either way.
    connect(HeadBold, &QCheckBox::toggled, this, edited([this](bool b) { FStyle.HeadLabelFont.Bold = b; }));
    spin(SideMarginLeft, &FStyle.SideLayoutMargins.Left);
    spin(SideMarginRight, &FStyle.SideLayoutMargins.Right);
    spin(SideMarginTop, &FStyle.SideLayoutMargins.Top);
    spin(SideMarginBottom, &FStyle.SideLayoutMargins.Bottom);
    spin(SideFontSize, &FStyle.SideLayoutFont.Size);
    connect(SideFontType, &TFontComboBox::FamilyChanged, this,
            edited([this](const QString& f) { FStyle.SideLayoutFont.Family = f; }));
    connect(SideFontColor, &TColorComboBox::ColorChanged, this,
            edited([this](QRgb c) { FStyle.SideLayoutFont.Color = c; }));
    connect(SideBold, &QCheckBox::toggled, this, edited([this](bool b) { FStyle.SideLayoutFont.Bold = b; }));

    // The background.
    connect(BackgroundTabs, &QTabWidget::currentChanged, this,
            edited([this](int i) { FStyle.Background.Kind = FillKindFromStored(i); }));
    // Index 1 stretches the background picture; any other index tiles it.
    connect(BackgroundWrap, &QComboBox::currentIndexChanged, this, edited([this](int i) {
                FStyle.Background.WrapMode = i == 1 ? TWrapMode::Stretch : TWrapMode::Tile;
            }));
    connect(BackgroundGradient, &TGradientEditor::Changed, this,
            edited([this] { FStyle.Background.Stops = BackgroundGradient->Stops(); }));
    connect(BackgroundGradient, &TGradientEditor::CurrentChanged, this,
            [this] { BackgroundGradientColor->SetColor(BackgroundGradient->CurrentColor()); });
    connect(BackgroundGradientColor, &TColorPanel::ColorChanged, this,
            [this](QRgb c) { BackgroundGradient->SetCurrentColor(c); });
    connect(BackgroundGradientType, &QComboBox::currentIndexChanged, this, edited([this](int i) {
                FStyle.Background.GradientType = i == 1 ? TGradientKind::Linear : TGradientKind::Radial;
            }));
    connect(BackgroundColor, &TColorPanelBox::ColorChanged, this,
            edited([this](QRgb c) { FStyle.Background.Color = c; }));

    // The three window buttons; each handler is defined under loading and saving.
    connect(ApplyBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::ApplyBtnClick);
    connect(CancelBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::CancelBtnClick);
    connect(ResetBtn, &QAbstractButton::clicked, this, &TManagerStyleForm::ResetBtnClick);
}

void TManagerStyleForm::ShowStyle()
{
    // The controls take the values without running their handlers; the
    // preview is brought up to date once at the end.
    FShowing = true;
    // Clamped so any stored kind still selects one of the three tabs. For example, 5 selects tab 2
    // and -1 selects tab 0.
    auto kindIndex = [](TFillKind k) { return std::clamp(static_cast<int>(k), 0, 2); };
    SheetTabs->setCurrentIndex(kindIndex(FStyle.Sheet.Kind));
    SheetGradient->SetStops(FStyle.Sheet.Stops);
    // The colour panel shows the colour of whichever stop the editor selects after taking the
    // stops.
    SheetGradientColor->SetColor(SheetGradient->CurrentColor());
    SheetGradientType->setCurrentIndex(FStyle.Sheet.GradientType == TGradientKind::Linear ? 1 : 0);
    SheetColor->SetColor(FStyle.Sheet.Color);
    // Boxes show rounded values while FStyle keeps its own. A stored width of 2.6 shows as 3 but
    // stays 2.6 until the box is edited.
    BorderWidth->setValue(Rounded(FStyle.SheetBorderWidth));
    BorderRadius->setValue(Rounded(FStyle.SheetBorderRadius));
    BorderColor->SetColor(FStyle.SheetBorderColor);
    SymbolMarginLeft->setValue(Rounded(FStyle.SymbolMargins.Left));
    SymbolMarginRight->setValue(Rounded(FStyle.SymbolMargins.Right));
    SymbolMarginTop->setValue(Rounded(FStyle.SymbolMargins.Top));
    SymbolMarginBottom->setValue(Rounded(FStyle.SymbolMargins.Bottom));
    HeadMarginLeft->setValue(Rounded(FStyle.HeadLabelMargins.Left));
    HeadMarginRight->setValue(Rounded(FStyle.HeadLabelMargins.Right));
    HeadMarginTop->setValue(Rounded(FStyle.HeadLabelMargins.Top));
    HeadMarginBottom->setValue(Rounded(FStyle.HeadLabelMargins.Bottom));
    HeadFontType->SetFamily(FStyle.HeadLabelFont.Family);
    // Read back so FStyle holds the same family name the combo box shows, which later edits and
    // saving will see.
    FStyle.HeadLabelFont.Family = HeadFontType->Family();
    HeadFontColor->SetColor(FStyle.HeadLabelFont.Color);
    HeadFontSize->setValue(Rounded(FStyle.HeadLabelFont.Size));
    HeadBold->setChecked(FStyle.HeadLabelFont.Bold);
    SideMarginLeft->setValue(Rounded(FStyle.SideLayoutMargins.Left));
    SideMarginRight->setValue(Rounded(FStyle.SideLayoutMargins.Right));
    SideMarginTop->setValue(Rounded(FStyle.SideLayoutMargins.Top));
    SideMarginBottom->setValue(Rounded(FStyle.SideLayoutMargins.Bottom));
    SideFontType->SetFamily(FStyle.SideLayoutFont.Family);
    FStyle.SideLayoutFont.Family = SideFontType->Family();
    SideFontColor->SetColor(FStyle.SideLayoutFont.Color);
    SideFontSize->setValue(Rounded(FStyle.SideLayoutFont.Size));
    SideBold->setChecked(FStyle.SideLayoutFont.Bold);
    BackgroundTabs->setCurrentIndex(kindIndex(FStyle.Background.Kind));
    BackgroundWrap->setCurrentIndex(FStyle.Background.WrapMode == TWrapMode::Stretch ? 1 : 0);
    BackgroundGradient->SetStops(FStyle.Background.Stops);
    BackgroundGradientColor->SetColor(BackgroundGradient->CurrentColor());
    BackgroundGradientType->setCurrentIndex(FStyle.Background.GradientType == TGradientKind::Linear ? 1 : 0);
    BackgroundColor->SetColor(FStyle.Background.Color);
    // The style holds nothing the number boxes could not: a value outside
    // a box's range takes its nearest end. Within the range a stored value
    // stays as it is, fractions too, until the user changes its box.
    auto inRange = [](float& v, const QSpinBox* box) {
        v = std::clamp(v, static_cast<float>(box->minimum()), static_cast<float>(box->maximum()));
    };
    // Clamps border width, border radius and the two font sizes. For example, a width of 120
    // becomes 99 and a size of 0 becomes 1.
    inRange(FStyle.SheetBorderWidth, BorderWidth);
    inRange(FStyle.SheetBorderRadius, BorderRadius);
    inRange(FStyle.HeadLabelFont.Size, HeadFontSize);
    inRange(FStyle.SideLayoutFont.Size, SideFontSize);
    // Cleared before the single preview update, so later control edits are handled normally again.
    FShowing = false;
    UpdatePreview();
}

void TManagerStyleForm::UpdatePreview()
{
    // Style first, then label sizes, then the render. Refresh captures the box as it is at that
    // moment, so the order is needed.
    SheetRect->SetStyle(FStyle);
    SheetRect->UpdateLabelSize();
    static_cast<TPreviewBackground*>(Rectangle24)->Refresh();
    // The picture views are refreshed too, since a picture choice also passes through here.
    ShowPicture(SheetPictureView, FStyle.Sheet.Bitmap);
    ShowPicture(BackgroundPictureView, FStyle.Background.Bitmap);
}

// ---------------------------------------------------------------------------
// Loading, saving, buttons

void TManagerStyleForm::LoadStyle()
{
    // Replaces the whole in-memory style with the stored one and shows it.
    FStyle = LoadManagerStyle(FSettings);
    ShowStyle();
}

void TManagerStyleForm::SaveStyle()
{
    // Writes the in-memory style, edited or not, into the settings.
    SaveManagerStyle(FStyle, FSettings);
}

void TManagerStyleForm::ApplyBtnClick()
{
    // Saved before closing and before Applied is emitted, so listeners reading the settings see
    // the new style.
    SaveStyle();
    close();
    emit Applied();
}

void TManagerStyleForm::CancelBtnClick()
{
    // Reloading drops unsaved edits, so the next opening starts from the stored style.
    LoadStyle();
    close();
}

void TManagerStyleForm::ResetBtnClick()
{
    // The reset values are only shown; they are stored only if Apply follows.
    FStyle = ManagerStyleResetValues();
    ShowStyle();
}

bool TManagerStyleForm::EditingBackground() const
{
    // Index 4 is the background tab as added in Build.
    return TabControl1->currentIndex() == 4;
}

void TManagerStyleForm::SamplePictureClick()
{
    // Recorded when the list opens, so SampleApplyClick changes the fill whose tab opened it even
    // if the tab changes meanwhile.
    FSampleForBackground = EditingBackground();
    FSampleImages = FSampleForBackground ? ManagerBackgroundSamples() : ManagerSheetSamples();
    // The list is built anew on every opening, nothing ticked.
    for (QAbstractButton* item : SampleItems)
        item->deleteLater();
    // Old items are deleted later but already left out of the list, so the tick loop only sees new
    // items.
    SampleItems.clear();
    // -1 means nothing is ticked; Apply stays disabled until an item is clicked.
    FSampleTicked = -1;
    auto* v = static_cast<QVBoxLayout*>(SampleLayout->Content()->layout());
    for (int i = 0; i < FSampleImages.size(); ++i) {
        auto* item = new TSampleItem(FSampleImages.at(i), SampleLayout->Content());
        item->setObjectName(QStringLiteral("SampleItem%1").arg(i));
        // Each item captures its own index. A click ticks it, unticks all others and enables
        // Apply.
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            FSampleTicked = i;
            for (int k = 0; k < SampleItems.size(); ++k)
                SampleItems.at(k)->setChecked(k == i);
            SampleApplyBtn->setEnabled(true);
        });
        // Inserted at position i so the button row built with the overlay stays last.
        v->insertWidget(i, item);
        SampleItems << item;
    }
    SampleApplyBtn->setEnabled(false);
    SampleLayout->Open();
}

void TManagerStyleForm::SampleApplyClick()
{
    // Apply only takes an index within the list, and an image of zero width or height is ignored.
    // The list closes in every case.
    if (FSampleTicked >= 0 && FSampleTicked < FSampleImages.size()) {
        const QImage& picture = FSampleImages.at(FSampleTicked);
        if (picture.width() > 0 && picture.height() > 0) {
            if (FSampleForBackground)
                FStyle.Background.Bitmap = picture;
            else
                FStyle.Sheet.Bitmap = picture;
            UpdatePreview();
        }
    }
    SampleLayout->Close();
}

void TManagerStyleForm::CustomPictureClick()
{
    const bool background = EditingBackground();
    // The folder last used for a picture, or the user's documents folder the first time.
    const QString initial = FSettings.GetString(QStringLiteral("InitialDir"),
                                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Only PNG files are offered.
    const QString path = OpenFileDialog(Lang(TxtCustomPicture), initial, DialogFilter(QStringLiteral("PNG (*.png)|*.png")));
    // An empty path means the dialog was cancelled; nothing changes.
    if (path.isEmpty())
        return;
    // The folder is remembered even if loading the picture then fails.
    FSettings.SetString(QStringLiteral("InitialDir"), QFileInfo(path).absolutePath());
    QImage picture;
    try {
        // A file that cannot be loaded raises EPictureError. Its message is shown and the style is
        // left unchanged.
        picture = PictureOps::LoadPicture(path, Lang(TxtFileNotSupported));
    } catch (const PictureOps::EPictureError& e) {
        ShowErrorDialog(QString::fromUtf8(e.what()), this);
        return;
    }
    // Uses the tab that was active when the button was clicked, read before the dialog opened.
    if (background)
        FStyle.Background.Bitmap = picture;
    else
        FStyle.Sheet.Bitmap = picture;
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Arrangement and window events

void TManagerStyleForm::ArrangeContent()
{
    QWidget* content = ContentScroll->widget();
    QWidget* vp = ContentScroll->viewport();
    // Viewport size, which excludes any scroll bar.
    const int W = vp->width();
    const int H = vp->height();
    // Decided on the whole width: a scroll bar shown by the narrow
    // arrangement must not keep the window narrow.
    if (ContentScroll->width() >= WideWidth) {
        // Wide: for example, at 900 wide the settings take 0 to 380 and the preview 380 to 900,
        // both full height, with no scrolling.
        content->resize(W, H);
        SettingsPane->setGeometry(0, 0, SettingsWidth, H);
        PreviewPane->setGeometry(SettingsWidth, 0, W - SettingsWidth, H);
    } else {
        // Narrow: a 700-high viewport gives the preview 300 and fits exactly. A 500-high one gives
        // 220, making the content 620 high, which scrolls.
        const int previewHeight = H >= TallHeight ? H - SettingsHeight : ShortPreviewHeight;
        content->resize(W, SettingsHeight + previewHeight);
        SettingsPane->setGeometry(0, 0, W, SettingsHeight);
        PreviewPane->setGeometry(0, SettingsHeight, W, previewHeight);
    }
    // The preview widget fills its pane, so SampleRect rescales the sample box to the new size.
    Rectangle24->setGeometry(PreviewPane->rect());
}

bool TManagerStyleForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes matter. The viewport rearranges the panes; a picture view refits its picture to
    // its new size.
    if (event->type() == QEvent::Resize) {
        if (watched == ContentScroll->viewport())
            ArrangeContent();
        else if (watched == SheetPictureView)
            ShowPicture(SheetPictureView, FStyle.Sheet.Bitmap);
        else if (watched == BackgroundPictureView)
            ShowPicture(BackgroundPictureView, FStyle.Background.Bitmap);
    }
    // Events are passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}

void TManagerStyleForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The open sample list covers the whole window and follows its size.
    if (SampleLayout && SampleLayout->isVisible())
        SampleLayout->setGeometry(rect());
}

void TManagerStyleForm::closeEvent(QCloseEvent* e)
{
    // The list is hidden at once so it is gone when the window reopens. The placement is then
    // stored under FormName.
    SampleLayout->HideNow();
    StoreFormPlacement(*this, FSettings, FormName);
    QWidget::closeEvent(e);
}
