/*
 * Edits the program's tree style template in place, with a live preview of one node drawn as in
 * the tree view. The constructor builds the controls, connects them, sets their texts, restores
 * the window placement and then loads the style from the settings into the template and the
 * controls. Each control edit writes straight into the shared template and redraws the preview;
 * `FShowing` blocks these handlers while `ShowStyle` fills the controls. Apply saves the template
 * and emits `Applied` with whether the line thickness changed; Cancel, Escape and closing by the
 * frame reload the stored style, so the template and the date options match the settings again.
 */
#include "treeview/TreeStyleFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"
#include "widgets/AppIcon.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FillEditor.h"
#include "widgets/FormPlacement.h"
#include "widgets/MarginsEditor.h"
#include "widgets/NumberBox.h"
#include "widgets/StylePanes.h"
#include "widgets/PictureEditor.h"
#include "widgets/TextLookEditor.h"
#include "widgets/ToolButton.h"

namespace {

// Used both as the window's object name and as the settings key under which the window placement
// is stored and restored.
const QString FormName = QStringLiteral("TreeStyleForm");
// The rule handed to the pane container built in `Build`, which places the pages and the preview.
constexpr TPaneRule Arrangement{850, 520, 400, 700, 300};
// The size set before the stored placement is restored, so it only matters when no placement was
// stored.
constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 680;

// Tab indices in the order `Build` adds the pages; `SetLanguage`'s tab texts and `TargetOfPage`
// both depend on this order matching.
enum TPage { PersonPage, PhotoPage, FramePage, TextPage, NamePage, DatePage, LinesPage, ExpandPage, BackgroundPage };

// Makes an unparented page with a grid or a vertical layout and hands the layout back through
// `layout`; callers cast it back to the kind they asked for. In the grid, column 1 stretches, so
// controls take the width beside their captions.
QWidget* Page(QLayout*& layout, bool grid)
{
    auto* page = new QWidget;
    if (grid) {
        auto* g = new QGridLayout(page);
        g->setHorizontalSpacing(10);
        g->setVerticalSpacing(8);
        g->setColumnStretch(1, 1);
        layout = g;
    } else {
        layout = new QVBoxLayout(page);
        static_cast<QVBoxLayout*>(layout)->setSpacing(8);
    }
    layout->setContentsMargins(12, 12, 12, 12);
    return page;
}

/// Tabs with less room beside their texts: the nine pages' tabs fit the
/// 520-wide column instead of scrolling.
class TCompactTabStyle : public QProxyStyle
{
public:
    // Only the horizontal space beside the tab text is halved; every other metric is passed
    // through unchanged.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int v = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? v / 2 : v;
    }
};

/// `style`'s value `v` inside [lo, hi]; not-a-number takes `fallback`.
void Clamp(float& v, float lo, float hi, float fallback)
{
    // Infinities are treated like not-a-number: with the range 0 to 99 and fallback 4, a value of
    // -5 becomes 0, 150 becomes 99, and infinity becomes 4 rather than 99.
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

} // namespace

/// The preview: one node of a drawing of its own, over the tree background.
/// The node is the drawn tree's own kind, so the box, its lines and buttons
/// look exactly as in the tree view; its person has a parent and a child in
/// a scratch store, so both lines and both buttons show.
class TTreeStylePreview : public QWidget
{
public:
    // Builds the scratch store with three persons: the shown person's Parent1 is the second
    // person, and the third person's Parent1 is the shown one. The host draws from this store but
    // from the real template, so every edit to the template shows in the preview.
    TTreeStylePreview(TAppSettings& settings, TTreeStyle& style, QWidget* parent)
        : QWidget(parent)
        , FStyle(style)
    {
        setObjectName(QStringLiteral("Rectangle24"));
        // `PaintTo` fills the whole widget, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The scratch store lives only as long as the preview and never touches the user's tree.
        FDataBase.OpenDB(QStringLiteral(":memory:"));
        const int person = FDataBase.AddPerson(0);
        const int parent1 = FDataBase.AddPerson(0);
        const int child = FDataBase.AddPerson(0);
        FDataBase.SetPersonInteger(person, TreeColumns::Parent1, parent1);
        FDataBase.SetPersonInteger(child, TreeColumns::Parent1, person);
        // The host must be created after the persons exist so the root node finds its parent and
        // child when its ID is set.
        FHost = std::make_unique<TTreeViewHost>(FDataBase, settings, style);
        FRoot = FHost->CreateRootNode();
        FRoot->SetID(person);
    }
    // The host goes first, while the store it reads from is still alive.
    ~TTreeStylePreview() override { FHost.reset(); }

    TTreeViewHost& Host() const { return *FHost; }

    /// Restyles the node from the template and shows the texts in its box.
    void Refresh(const QString& name, const QString& dates)
    {
        // The node is restyled from the template before its content is set, so the texts are laid
        // out with the current fonts and margins.
        FRoot->UpdateStyle(true);
        // The preview always shows the male default picture as the photo.
        FRoot->Persons[0].PersonRect->SetContent(name, dates, FStyle.MalePicture);
        update();
    }

    /// Where the node is drawn: centred, smaller when the room is too small.
    QRectF NodeRect(const QSizeF& area) const
    {
        // Example: for a drawing of 360 by 300 in an area of 200 by 200, the scales are 180/360 =
        // 0.5 and 180/300 = 0.6, the smaller one wins, and the node is 180 by 150 at (10, 25). The
        // clamp never enlarges the node beyond its own size and never shrinks it below a tenth,
        // even when the room is zero.
        const QRectF drawing = FHost->DrawingRect();
        const double margin = 10;
        const double scale = std::clamp(std::min((area.width() - 2 * margin) / drawing.width(),
                                                 (area.height() - 2 * margin) / drawing.height()),
                                        0.1, 1.0);
        const QSizeF s = drawing.size() * scale;
        return {(area.width() - s.width()) / 2, (area.height() - s.height()) / 2, s.width(), s.height()};
    }

    // Shared by `paintEvent` and `PreviewImage`, so the window and the exported image look the
    // same.
    void PaintTo(QPainter& p, const QSizeF& area) const
    {
        const QRectF all(QPointF(0, 0), area);
        // White first, so a background fill with transparent parts shows over white and the result
        // is always opaque.
        p.fillRect(all, Qt::white);
        PaintFill(p, FStyle.Background, all);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        FHost->Scene()->render(&p, NodeRect(area), FHost->DrawingRect(), Qt::KeepAspectRatio);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintTo(p, size());
    }

private:
    TTreeStyle& FStyle;
    TTreeDataBase FDataBase;
    std::unique_ptr<TTreeViewHost> FHost;
    TTreeControl* FRoot = nullptr;
};

// ---------------------------------------------------------------------------
// Creation

TTreeStyleForm::TTreeStyleForm(TAppSettings& settings, TTreeStyle& style, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FSettings(settings)
    , FStyle(style)
{
    // Order matters: `Connect` needs the widgets from `Build`, `SetLanguage` needs the preview for
    // its redraw, and `LoadStyle` comes last so the controls are filled with the stored style.
    setObjectName(FormName);
    setWindowIcon(LogoIcon());
    OpenFileDialog = ToolkitOpenFileDialog(this);
    Build();
    Connect();
    // The small-screen bar stays hidden on this platform; the buttons below serve.
    ToolBar1->hide();
    ButtonBar->show();
    FLinesChanged = false;
    SetLanguage();
    resize(DefaultWidth, DefaultHeight);
    // Restored after the default size, so a stored placement wins.
    RestoreFormPlacement(*this, FSettings, FormName);
    LoadStyle();
}

TTreeStyleForm::~TTreeStyleForm() = default;

TTreeViewHost& TTreeStyleForm::PreviewHost() const
{
    return Rectangle24->Host();
}

// Because `PaintTo` paints the whole area white first, the transparent fill is covered everywhere.
QImage TTreeStyleForm::PreviewImage(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Rectangle24->PaintTo(p, QSizeF(size));
    p.end();
    return image;
}

void TTreeStyleForm::Build()
{
    // The window is a vertical stack: small-screen toolbar, the pages beside the preview, then the
    // button bar.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ToolBar1 = BuildToolBar();
    v->addWidget(ToolBar1);

    VertScrollBox1 = new TStylePanes(Arrangement, this);
    v->addWidget(VertScrollBox1, 1);
    auto* pv = new QVBoxLayout(VertScrollBox1->Pages());
    pv->setContentsMargins(8, 8, 8, 8);
    TabControl1 = new QTabWidget(VertScrollBox1->Pages());
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setUsesScrollButtons(true);
    // `setStyle` does not take ownership, so the style is parented to the tab bar and is deleted
    // with it.
    auto* compact = new TCompactTabStyle;
    compact->setParent(TabControl1->tabBar());
    TabControl1->tabBar()->setStyle(compact);
    pv->addWidget(TabControl1);

    QLayout* l = nullptr;
    // Pages are added in `TPage` order; `l` is reused for each page built by `Page` here.
    TabControl1->addTab(ScrollingPage(BuildPersonPage()), QString());

    QWidget* photo = Page(l, false);
    PhotoMargins = new TMarginsEditor(true, photo);
    PhotoMargins->setObjectName(QStringLiteral("PhotoMargins"));
    l->addWidget(PhotoMargins);
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    TabControl1->addTab(ScrollingPage(photo), QString());

    // The picture editors are added as tabs directly, without a scrolling page.
    FramePicture = new TPictureEditor(false);
    FramePicture->setObjectName(QStringLiteral("FramePicture"));
    TabControl1->addTab(FramePicture, QString());

    QWidget* text = Page(l, false);
    TextMargins = new TMarginsEditor(text);
    TextMargins->setObjectName(QStringLiteral("TextMargins"));
    l->addWidget(TextMargins);
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    TabControl1->addTab(ScrollingPage(text), QString());

    TabControl1->addTab(ScrollingPage(BuildNamePage()), QString());
    TabControl1->addTab(ScrollingPage(BuildDatePage()), QString());
    TabControl1->addTab(ScrollingPage(BuildLinesPage()), QString());

    ExpandPicture = new TPictureEditor(false);
    ExpandPicture->setObjectName(QStringLiteral("ExpandPicture"));
    TabControl1->addTab(ExpandPicture, QString());

    QWidget* background = Page(l, false);
    // The background page uses smaller margins than the 12 that `Page` sets.
    l->setContentsMargins(8, 8, 8, 8);
    BackgroundFill = new TFillEditor(true, background);
    BackgroundFill->setObjectName(QStringLiteral("BackgroundFill"));
    l->addWidget(BackgroundFill);
    TabControl1->addTab(ScrollingPage(background), QString());

    // The preview is a child of the preview pane and is resized to fill it whenever the panes are
    // arranged again.
    Rectangle24 = new TTreeStylePreview(FSettings, FStyle, VertScrollBox1->Preview());
    connect(VertScrollBox1, &TStylePanes::Arranged, this,
            [this] { Rectangle24->setGeometry(VertScrollBox1->Preview()->rect()); });

    // `NewStyleButtonBar` fills the three button pointers through its reference parameters.
    QPushButton *reset = nullptr, *cancel = nullptr, *apply = nullptr;
    ButtonBar = NewStyleButtonBar(this, reset, cancel, apply);
    ResetBtn = reset;
    CancelBtn = cancel;
    ApplyBtn = apply;
    v->addWidget(ButtonBar);

    // The chooser of built-in pictures, opened by `SamplePictureClick` and closed first by Escape.
    SampleLayout = new TPictureChooser(this);
}

QWidget* TTreeStyleForm::BuildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    bar->setPalette(pal);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* back = new TToolButton(QStringLiteral("back"), bar);
    back->setObjectName(QStringLiteral("BackBtn"));
    auto* reset = new TToolButton(QStringLiteral("undo"), bar);
    reset->setObjectName(QStringLiteral("ToolResetBtn"));
    auto* apply = new TToolButton(QStringLiteral("confirm"), bar);
    apply->setObjectName(QStringLiteral("ToolApplyBtn"));
    h->addWidget(back);
    h->addStretch(1);
    h->addWidget(reset);
    h->addWidget(apply);
    BackBtn = back;
    ToolResetBtn = reset;
    ToolApplyBtn = apply;
    return bar;
}

// The caption is made without text; its language key is kept in `FCaptions` so `SetLanguage` can
// set and later change it.
void TTreeStyleForm::AddRow(QGridLayout* grid, int key, QWidget* control)
{
    auto* caption = new QLabel(control->parentWidget());
    caption->setBuddy(control);
    FCaptions << std::pair<QLabel*, int>{caption, key};
    // An empty `QGridLayout` still reports one row, so the first caption goes to row 0 and each
    // later one to the next free row: after one row (two widgets, row count 1) the next goes to
    // row 1.
    const int r = grid->rowCount() - (grid->count() == 0 ? 1 : 0);
    grid->addWidget(caption, r, 0);
    grid->addWidget(control, r, 1);
}

QWidget* TTreeStyleForm::BuildPersonPage()
{
    QLayout* l = nullptr;
    QWidget* page = Page(l, false);
    l->setContentsMargins(8, 8, 8, 8);
    SheetFill = new TFillEditor(false, page);
    SheetFill->setObjectName(QStringLiteral("SheetFill"));
    l->addWidget(SheetFill);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    // The 0 to 99 ranges of the number boxes match the ranges `ShowStyle` clamps stored values to.
    BorderWidth = NewNumberBox(0, 99, page);
    BorderWidth->setObjectName(QStringLiteral("BorderWidth"));
    BorderRadius = NewNumberBox(0, 99, page);
    BorderRadius->setObjectName(QStringLiteral("BorderRadius"));
    BorderColor = new TColorComboBox(page);
    BorderColor->setObjectName(QStringLiteral("BorderColor"));
    AddRow(grid, TxtBorderWidth, BorderWidth);
    AddRow(grid, TxtBorderRadius, BorderRadius);
    AddRow(grid, TxtBorderColor, BorderColor);
    static_cast<QVBoxLayout*>(l)->addLayout(grid);
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    return page;
}

QWidget* TTreeStyleForm::BuildNamePage()
{
    QLayout* l = nullptr;
    QWidget* page = Page(l, false);
    NameLook = new TTextLookEditor(page);
    NameLook->setObjectName(QStringLiteral("NameLook"));
    ShowMiddleName = new QCheckBox(page);
    ShowMiddleName->setObjectName(QStringLiteral("ShowMiddleName"));
    ShowMarriedName = new QCheckBox(page);
    ShowMarriedName->setObjectName(QStringLiteral("ShowMarriedName"));
    l->addWidget(NameLook);
    l->addWidget(ShowMiddleName);
    l->addWidget(ShowMarriedName);
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    return page;
}

QWidget* TTreeStyleForm::BuildDatePage()
{
    QLayout* l = nullptr;
    QWidget* page = Page(l, false);
    DateLook = new TTextLookEditor(page);
    DateLook->setObjectName(QStringLiteral("DateLook"));
    MonthBeforeDay = new QCheckBox(page);
    MonthBeforeDay->setObjectName(QStringLiteral("MonthBeforeDay"));
    LongMonthNames = new QCheckBox(page);
    LongMonthNames->setObjectName(QStringLiteral("LongMonthNames"));
    l->addWidget(DateLook);
    l->addWidget(MonthBeforeDay);
    l->addWidget(LongMonthNames);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    DateSeparator = new QLineEdit(page);
    DateSeparator->setObjectName(QStringLiteral("DateSeparator"));
    BirthPrefix = new QLineEdit(page);
    BirthPrefix->setObjectName(QStringLiteral("BirthPrefix"));
    DeathPrefix = new QLineEdit(page);
    DeathPrefix->setObjectName(QStringLiteral("DeathPrefix"));
    AddRow(grid, TxtDateSeparator, DateSeparator);
    AddRow(grid, TxtBirthdayPrefix, BirthPrefix);
    AddRow(grid, TxtDeathDayPrefix, DeathPrefix);
    static_cast<QVBoxLayout*>(l)->addLayout(grid);
    static_cast<QVBoxLayout*>(l)->addStretch(1);
    return page;
}

QWidget* TTreeStyleForm::BuildLinesPage()
{
    QLayout* l = nullptr;
    QWidget* page = Page(l, true);
    auto* grid = static_cast<QGridLayout*>(l);
    LineColor = new TColorComboBox(page);
    LineColor->setObjectName(QStringLiteral("LineColor"));
    LineSize = NewNumberBox(0, 99, page);
    LineSize->setObjectName(QStringLiteral("LineSize"));
    AddRow(grid, TxtColor, LineColor);
    AddRow(grid, TxtThickness, LineSize);
    // An empty stretching row after the last one keeps the rows at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// ---------------------------------------------------------------------------
// Texts

void TTreeStyleForm::SetLanguage()
{
    setWindowTitle(Lang(TxtFamilyTreeStyle));
    // The keys follow the `TPage` order, one for each tab.
    const TLangKey tabs[] = {TxtPerson, TxtPhoto, TxtFrame, TxtText, TxtName,
                             TxtDate, TxtLines, TxtBranch, TxtBackground};
    for (int i = 0; i < TabControl1->count(); ++i)
        TabControl1->setTabText(i, Lang(tabs[i]));
    for (TFillEditor* e : {SheetFill, BackgroundFill})
        e->SetLanguage();
    for (TPictureEditor* e : {FramePicture, ExpandPicture})
        e->SetLanguage();
    for (TMarginsEditor* e : {PhotoMargins, TextMargins})
        e->SetLanguage();
    for (TTextLookEditor* e : {NameLook, DateLook})
        e->SetLanguage();
    for (const auto& [label, key] : std::as_const(FCaptions)) {
        // The key is stored as an int and cast back; the control's accessible name is the caption
        // text, colon included.
        label->setText(Lang(static_cast<TLangKey>(key)) + QLatin1Char(':'));
        label->buddy()->setAccessibleName(label->text());
    }
    ShowMiddleName->setText(Lang(TxtShowMiddleName));
    ShowMarriedName->setText(Lang(TxtShowMarriedName));
    MonthBeforeDay->setText(Lang(TxtMonthBeforeDay));
    LongMonthNames->setText(Lang(TxtLongMonthNames));
    CancelBtn->setText(Lang(TxtCancel));
    ResetBtn->setText(Lang(TxtReset));
    ApplyBtn->setText(Lang(TxtApply));
    BackBtn->setToolTip(Lang(TxtCancel));
    ToolResetBtn->setToolTip(Lang(TxtReset));
    ToolApplyBtn->setToolTip(Lang(TxtApply));
    SampleLayout->SetLanguage();
    Rectangle24->setAccessibleName(Lang(TxtFamilyTreeStyle));
    // The name preview is made of the language's words.
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Controls and preview

void TTreeStyleForm::Connect()
{
    // Wraps a setter into a slot that accepts whatever arguments the signal sends and passes them
    // on. While `ShowStyle` fills the controls the slot does nothing, so filling neither writes
    // back into the template nor redraws the preview once per control.
    auto edited = [this](auto&& apply) {
        return [this, apply](auto&&... value) {
            if (FShowing)
                return;
            apply(value...);
            UpdatePreview();
        };
    };
    connect(SheetFill, &TFillEditor::Changed, this, edited([this] { FStyle.Sheet = SheetFill->Fill(); }));
    connect(BorderWidth, &QSpinBox::valueChanged, this,
            edited([this](int v) { FStyle.SheetBorderWidth = static_cast<float>(v); }));
    connect(BorderRadius, &QSpinBox::valueChanged, this,
            edited([this](int v) { FStyle.SheetBorderRadius = static_cast<float>(v); }));
    connect(BorderColor, &TColorComboBox::ColorChanged, this, edited([this](QRgb c) { FStyle.SheetBorderColor = c; }));
    connect(PhotoMargins, &TMarginsEditor::Changed, this, edited([this] {
                FStyle.PhotoMargins = PhotoMargins->Margins();
                FStyle.PhotoPadding = PhotoMargins->Padding();
            }));
    connect(TextMargins, &TMarginsEditor::Changed, this, edited([this] { FStyle.TextMargins = TextMargins->Margins(); }));
    connect(NameLook, &TTextLookEditor::Changed, this, edited([this] { FStyle.NameFont = NameLook->Look(); }));
    connect(ShowMiddleName, &QCheckBox::toggled, this, edited([this](bool b) { FStyle.ShowMiddleName = b; }));
    connect(ShowMarriedName, &QCheckBox::toggled, this, edited([this](bool b) { FStyle.ShowMarriedName = b; }));
    connect(DateLook, &TTextLookEditor::Changed, this, edited([this] { FStyle.DateFont = DateLook->Look(); }));
    // The date controls also call `DateOptionsChanged`, so the change reaches every date formatted
    // from now on, not only the preview's.
    connect(MonthBeforeDay, &QCheckBox::toggled, this, edited([this](bool b) {
                FStyle.MonthBeforeDay = b;
                DateOptionsChanged();
            }));
    connect(LongMonthNames, &QCheckBox::toggled, this, edited([this](bool b) {
                FStyle.LongMonthNames = b;
                DateOptionsChanged();
            }));
    connect(DateSeparator, &QLineEdit::textChanged, this, edited([this](const QString& s) {
                FStyle.DateSeparator = s;
                DateOptionsChanged();
            }));
    connect(BirthPrefix, &QLineEdit::textChanged, this, edited([this](const QString& s) {
                FStyle.BirthPrefix = s;
                DateOptionsChanged();
            }));
    connect(DeathPrefix, &QLineEdit::textChanged, this, edited([this](const QString& s) {
                FStyle.DeathPrefix = s;
                DateOptionsChanged();
            }));
    connect(LineColor, &TColorComboBox::ColorChanged, this, edited([this](QRgb c) { FStyle.LineColor = c; }));
    // Only the thickness is tracked, because the line rectangles follow it; the flag is reported
    // through `Applied`.
    connect(LineSize, &QSpinBox::valueChanged, this, edited([this](int v) {
                FStyle.LineSize = static_cast<float>(v);
                FLinesChanged = true;
            }));
    connect(BackgroundFill, &TFillEditor::Changed, this, edited([this] { FStyle.Background = BackgroundFill->Fill(); }));

    // Fill editors and picture editors share the same two slots; the current tab decides which
    // value a chosen picture goes to.
    for (TFillEditor* e : {SheetFill, BackgroundFill}) {
        connect(e, &TFillEditor::SamplePictureRequested, this, &TTreeStyleForm::SamplePictureClick);
        connect(e, &TFillEditor::CustomPictureRequested, this, &TTreeStyleForm::CustomPictureClick);
    }
    for (TPictureEditor* e : {FramePicture, ExpandPicture}) {
        connect(e, &TPictureEditor::SamplePictureRequested, this, &TTreeStyleForm::SamplePictureClick);
        connect(e, &TPictureEditor::CustomPictureRequested, this, &TTreeStyleForm::CustomPictureClick);
    }

    // The toolbar buttons call the same slots as the button bar; Back acts as Cancel.
    connect(ApplyBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::ApplyBtnClick);
    connect(CancelBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::CancelBtnClick);
    connect(ResetBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::ResetBtnClick);
    connect(ToolApplyBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::ApplyBtnClick);
    connect(BackBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::CancelBtnClick);
    connect(ToolResetBtn, &QAbstractButton::clicked, this, &TTreeStyleForm::ResetBtnClick);
}

void TTreeStyleForm::DateOptionsChanged()
{
    // Every date text formatted from now on follows the window, not only
    // the preview's.
    ApplyDateDisplayOptions(FStyle);
}

void TTreeStyleForm::ShowStyle()
{
    // A stored value outside what a control offers takes the nearest value
    // it does offer, so the template never holds what the window could not
    // show (a negative margin would turn the box inside out).
    Clamp(FStyle.SheetBorderWidth, 0, 99, 0);
    Clamp(FStyle.SheetBorderRadius, 0, 99, 0);
    for (float* v : {&FStyle.PhotoMargins.Left, &FStyle.PhotoMargins.Right, &FStyle.PhotoMargins.Top,
                     &FStyle.PhotoMargins.Bottom, &FStyle.PhotoPadding, &FStyle.TextMargins.Left,
                     &FStyle.TextMargins.Right, &FStyle.TextMargins.Top, &FStyle.TextMargins.Bottom})
        Clamp(*v, 0, 99, 0);
    // A line size that is not finite falls back to 4, the built-in thickness, rather than 0.
    Clamp(FStyle.LineSize, 0, 99, 4);

    // From here to `FShowing = false`, control signals are ignored by the slots made in `Connect`.
    FShowing = true;
    SheetFill->SetFill(FStyle.Sheet);
    BorderWidth->setValue(RoundedValue(FStyle.SheetBorderWidth));
    BorderRadius->setValue(RoundedValue(FStyle.SheetBorderRadius));
    BorderColor->SetColor(FStyle.SheetBorderColor);
    PhotoMargins->SetMargins(FStyle.PhotoMargins);
    PhotoMargins->SetPadding(FStyle.PhotoPadding);
    FramePicture->SetPicture(FStyle.FramePicture);
    TextMargins->SetMargins(FStyle.TextMargins);
    NameLook->SetLook(FStyle.NameFont);
    ShowMiddleName->setChecked(FStyle.ShowMiddleName);
    ShowMarriedName->setChecked(FStyle.ShowMarriedName);
    DateLook->SetLook(FStyle.DateFont);
    MonthBeforeDay->setChecked(FStyle.MonthBeforeDay);
    LongMonthNames->setChecked(FStyle.LongMonthNames);
    DateSeparator->setText(FStyle.DateSeparator);
    BirthPrefix->setText(FStyle.BirthPrefix);
    DeathPrefix->setText(FStyle.DeathPrefix);
    LineColor->SetColor(FStyle.LineColor);
    LineSize->setValue(RoundedValue(FStyle.LineSize));
    ExpandPicture->SetPicture(FStyle.ExpandPicture);
    BackgroundFill->SetFill(FStyle.Background);
    // The editors keep a family that is not installed as the default font
    // and a size outside 1 to 99 as its nearest end.
    FStyle.NameFont = NameLook->Look();
    FStyle.DateFont = DateLook->Look();
    FShowing = false;
    // Called here because the date handlers were blocked while the controls were filled.
    ApplyDateDisplayOptions(FStyle);
    UpdatePreview();
}

void TTreeStyleForm::UpdatePreview()
{
    // Does nothing until `Build` has created the preview.
    if (!Rectangle24)
        return;
    // The language's words for the name parts stand in for a real person, so each name option's
    // effect shows in the preview.
    const QString name = PersonDisplayName(FStyle, Lang(TxtBorn), Lang(TxtFirstName), Lang(TxtMiddleName),
                                           Lang(TxtSurname), Lang(TxtMarriedName));
    // Fixed dates for the preview, shown with the style's prefixes.
    const QString dates = LifeDatesText(QStringLiteral("1 JAN 1999"), QStringLiteral("31 DEC 1999"),
                                        FStyle.BirthPrefix, FStyle.DeathPrefix);
    Rectangle24->Refresh(name, dates);
}

// ---------------------------------------------------------------------------
// Loading, saving, buttons

void TTreeStyleForm::LoadStyle()
{
    // Loading also sets the process-wide date options; an `EDatabaseError` from the settings file
    // propagates to the caller.
    LoadTreeStyle(FStyle, FSettings);
    ShowStyle();
}

void TTreeStyleForm::SaveStyle()
{
    SaveTreeStyle(FStyle, FSettings);
}

// Saves before closing; the flag tells `closeEvent` not to reload the style it has just saved.
void TTreeStyleForm::ApplyBtnClick()
{
    SaveStyle();
    FClosingByButton = true;
    close();
    FClosingByButton = false;
    // Read and cleared before emitting, so a handler that opens the window again starts with a
    // cleared flag.
    const bool resize = FLinesChanged;
    FLinesChanged = false;
    emit Applied(resize);
}

void TTreeStyleForm::CancelBtnClick()
{
    LoadStyle();
    // The template is the applied style again, the drawing's own.
    FLinesChanged = false;
    // Closing by a button skips the reload in `closeEvent`, which `LoadStyle` above has already
    // done.
    FClosingByButton = true;
    close();
    FClosingByButton = false;
}

void TTreeStyleForm::ResetBtnClick()
{
    // Kept to tell whether the reset changes the thickness, which would need the lines laid out
    // again.
    const float lineSize = FStyle.LineSize;
    // The default pictures of persons are no control's: they stay.
    const QImage male = FStyle.MalePicture, female = FStyle.FemalePicture;
    FStyle.ResetToDefaults();
    FStyle.MalePicture = male;
    FStyle.FemalePicture = female;
    // Only a real change sets the flag; resetting when the thickness is already the default leaves
    // it as it was.
    if (FStyle.LineSize != lineSize)
        FLinesChanged = true;
    // Shows the reset values in the controls and redraws the preview; nothing is saved until
    // Apply.
    ShowStyle();
}

// Only the person, frame, branch and background pages take pictures; on any other tab this returns
// false and the picture slots do nothing.
bool TTreeStyleForm::TargetOfPage(TPictureTarget& target) const
{
    switch (TabControl1->currentIndex()) {
    case PersonPage: target = TPictureTarget::Sheet; return true;
    case FramePage: target = TPictureTarget::Frame; return true;
    case ExpandPage: target = TPictureTarget::Expand; return true;
    case BackgroundPage: target = TPictureTarget::Background; return true;
    default: return false;
    }
}

void TTreeStyleForm::SamplePictureClick()
{
    TPictureTarget target;
    if (!TargetOfPage(target))
        return;
    // Indexed by the target's integer value, so the order here must follow the enumerators of
    // `TPictureTarget`.
    static const TBuiltinKind kinds[] = {TBuiltinKind::Sheet, TBuiltinKind::Frame, TBuiltinKind::Expand,
                                         TBuiltinKind::Background};
    // The callback runs when a picture is chosen; `target` is captured so a later tab change does
    // not redirect it.
    SampleLayout->Open(BuiltinPictures(kinds[static_cast<int>(target)]),
                       [this, target](const QImage& picture) { SetPicture(target, picture); });
}

void TTreeStyleForm::CustomPictureClick()
{
    TPictureTarget target;
    if (!TargetOfPage(target))
        return;
    // A null image, as when nothing is chosen, leaves the style unchanged.
    const QImage picture = ChooseCustomPicture(FSettings, this, OpenFileDialog);
    if (!picture.isNull())
        SetPicture(target, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TTreeStyleForm::SetPicture(TPictureTarget target, const QImage& picture)
{
    // The control and the template are both set here, then the preview is redrawn once below.
    switch (target) {
    case TPictureTarget::Sheet:
        SheetFill->SetPicture(picture);
        FStyle.Sheet.Bitmap = picture;
        break;
    case TPictureTarget::Frame:
        FramePicture->SetPicture(picture);
        FStyle.FramePicture = picture;
        break;
    case TPictureTarget::Expand:
        ExpandPicture->SetPicture(picture);
        FStyle.ExpandPicture = picture;
        break;
    case TPictureTarget::Background:
        BackgroundFill->SetPicture(picture);
        FStyle.Background.Bitmap = picture;
        break;
    }
    UpdatePreview();
}

// ---------------------------------------------------------------------------
// Arrangement and window events

void TTreeStyleForm::ArrangeContent()
{
    // Lays out the pages and the preview again; the preview follows through the `Arranged` signal
    // connected in `Build`.
    VertScrollBox1->Arrange();
}

void TTreeStyleForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The list on top goes first, then the window.
        if (SampleLayout->IsOpen())
            SampleLayout->Close();
        else
            CancelBtnClick();
        // Accepted so the key does not reach the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TTreeStyleForm::closeEvent(QCloseEvent* event)
{
    // The picture chooser is hidden at once so it does not outlive the window.
    SampleLayout->HideNow();
    // Closed by the frame: the edits are dropped as by "Cancel", so that
    // the date options everywhere match the stored style again.
    if (!FClosingByButton) {
        LoadStyle();
        FLinesChanged = false;
    }
    // The placement is stored on every close, by a button or by the frame.
    StoreFormPlacement(*this, FSettings, FormName);
    QWidget::closeEvent(event);
}
