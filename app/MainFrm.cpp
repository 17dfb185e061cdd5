/*
 * Main window of the program. It holds two full-size pages, the tree manager and the tree view,
 * and above them slide overlays for menus, person actions, the first-person panel, the about card
 * and progress. The constructor creates the settings and tree stores in dependency order, builds
 * every page and overlay, then wires the tree host's signals to the window. OpenTree opens a tree
 * file, restores its zoom and loads a person; CloseTree stops any load, stores the zoom and closes
 * the file. Every way of zooming, whether buttons with delayed repeat, keys, Ctrl+wheel or
 * gestures, goes through ZoomAt, which keeps one content point fixed under an anchor.
 */
#include "app/MainFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Application.h"
#include "app/Example.h"
#include "widgets/FormPlacement.h"
#include "widgets/AppIcon.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MessageDialog.h"
#include "widgets/ProgressOverlay.h"
#include "widgets/WhiteLabel.h"
#include "widgets/ToolButton.h"
#include "widgets/MenuEntry.h"
#include "widgets/PanelEntry.h"
#include "widgets/SlideOverlay.h"
#include "manager/ManagerStyle.h"
#include "manager/TreeManager.h"
#include "treeview/TreeOverview.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeUndoStack.h"
#include "treeview/TreeViewHost.h"

namespace {

// Object name of the window and the key under which its placement is stored and restored.
const QString MainFormName = QStringLiteral("MainForm");
// Used at creation and when full screen ends, before the stored placement is applied.
constexpr QSize DefaultClientSize(821, 492);
constexpr int ToolbarHeight = 40;
// Windows narrower than this collapse all toolbar buttons except the two menu buttons.
constexpr int NarrowWidth = 500;

QString WithColon(TLangKey key)
{
    return Lang(key) + QLatin1Char(':');
}

/// A toolbar strip: black, 40 high.
class TToolbarStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(FrameColors::ToolbarFill));
    }
};

/// Lays `page` out as a margin-less column whose first row is a new toolbar
/// strip ToolbarHeight high, and returns the column. `toolbar` is the strip,
/// `row` its row, `leftMargin` from the strip's left side.
QVBoxLayout* BuildPage(QWidget* page, int leftMargin, QWidget*& toolbar, QHBoxLayout*& row)
{
    // The column has no margins and no spacing, so the toolbar strip touches the window's edges
    // and the content directly below it.
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    toolbar = new TToolbarStrip(page);
    toolbar->setFixedHeight(ToolbarHeight);
    row = new QHBoxLayout(toolbar);
    row->setContentsMargins(leftMargin, 0, 0, 0);
    row->setSpacing(0);
    v->addWidget(toolbar);
    return v;
}

/// The filler under a size grip: the colour of the scroll bars' corner.
class TGripFiller : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Fills the grip corner with the palette's window colour, so a visible scroll bar pair
        // does not leave an odd square beneath the grip.
        p.fillRect(rect(), palette().color(QPalette::Window));
    }
};

QImage DefaultTreePicture()
{
    return ManagerTreePicture();
}

} // namespace

// Scales run from a lower bound up to 4. The lower bound is 0.05, or lower when needed to show the
// whole content. With content 20000×4000 and client 800×400, the fit is min(0.04, 0.1) = 0.04, so
// 0.04 becomes the bound. With empty content or client it stays 0.05. A NaN or infinite scale
// gives 1.
qreal ClampedScale(qreal scale, const QSizeF& content, const QSizeF& client)
{
    constexpr qreal upper = 4.0;
    qreal lower = 0.05;
    if (content.width() > 0 && content.height() > 0 && client.width() > 0 && client.height() > 0) {
        const qreal fit = std::min(client.width() / content.width(), client.height() / content.height());
        lower = std::min(lower, fit);
    }
    if (!std::isfinite(scale))
        return 1.0;
    return std::clamp(scale, lower, upper);
}

// ---------------------------------------------------------------------------
// Creation and destruction

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
{
    // The global error handler is the application object (TApplication),
    // which is in place before any window exists.
    setObjectName(MainFormName);
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(LogoIcon());
    setFocusPolicy(Qt::StrongFocus);

    // The order matters: the host takes the database and settings, the edits take the database and
    // notifier, and the undo stack takes the edits, all by reference, so each must exist before
    // what uses it.
    FSettings = std::make_unique<TAppSettings>();
    FDataBase = std::make_unique<TTreeDataBase>();
    FHost = std::make_unique<TTreeViewHost>(*FDataBase, *FSettings, TreeStyle());
    FNotifier = std::make_unique<TTreeNotifier>();
    FEdits = std::make_unique<TTreeEdits>(*FDataBase, FNotifier.get());
    FUndoStack = std::make_unique<TTreeUndoStack>(*FEdits);

    // The tree manager needs ManagerScrollBox from BuildManagerView. NameChildren and ConnectHost
    // use buttons from every builder, so they come after all of them.
    BuildManagerView();
    BuildTreeView();
    BuildMenus();
    BuildActionMenu();
    BuildCreatePanel();
    BuildAboutPanel();
    BuildProgressOverlay();
    TreeManager = new TTreeManager(*this, *ManagerScrollBox);
    NameChildren();

    // Both zoom timers start with the delay before repetition; ZoomRepeatTick switches them to the
    // repeat interval on their first tick.
    ZoomInTimer = new QTimer(this);
    ZoomInTimer->setObjectName(QStringLiteral("ZoomInTimer"));
    ZoomInTimer->setInterval(ZoomRepeatDelayMs);
    connect(ZoomInTimer, &QTimer::timeout, this, &TMainForm::ZoomInTimerTimer);
    ZoomOutTimer = new QTimer(this);
    ZoomOutTimer->setObjectName(QStringLiteral("ZoomOutTimer"));
    ZoomOutTimer->setInterval(ZoomRepeatDelayMs);
    connect(ZoomOutTimer, &QTimer::timeout, this, &TMainForm::ZoomOutTimerTimer);

    ConnectHost();

    // The stored language is used, or the system's when none is stored. SetLanguage needs the tree
    // manager, which already exists here.
    SelectLanguage(FSettings->GetInteger(QStringLiteral("Language"), SystemLanguage()));
    SetLanguage();

    // The default size is set first, so without a stored placement the window keeps that size.
    resize(DefaultClientSize);
    RestoreFormPlacement(*this, *FSettings, MainFormName);

    if (!FSettings->GetBoolean(QStringLiteral("ExampleExported"), false)) {
        // The flag is stored before the copy, so the example is exported at most once, even when
        // the copy throws.
        FSettings->SetBoolean(QStringLiteral("ExampleExported"), true);
        ExportExample();
    }
    ShowManagerView();
}

TMainForm::~TMainForm()
{
    // A running loader is stopped and waited for (while its steps are
    // served) before the stores go: the tree store, then the settings.
    FHost.reset();
    FDataBase.reset();
    FSettings.reset();
}

void TMainForm::NameChildren()
{
    // Controls without a name of their own take the name they have in this
    // class, so that tests and accessibility tools can find them.
    const std::pair<QObject*, const char*> named[] = {
        {ManagerTitleBar, "ManagerTitleBar"}, {TreeToolBar, "TreeToolBar"},
        {NewTreeBtn, "NewTreeBtn"}, {ImportTreeBtn, "ImportTreeBtn"}, {ManagerStyleBtn, "ManagerStyleBtn"},
        {ManagerSettingsBtn, "ManagerSettingsBtn"}, {ManagerMenuBtn, "ManagerMenuBtn"},
        {BackToManagerBtn, "BackToManagerBtn"}, {ZoomInBtn, "ZoomInBtn"}, {ZoomOutBtn, "ZoomOutBtn"},
        {TreeStyleBtn, "TreeStyleBtn"}, {SearchBtn, "SearchBtn"}, {TreeSettingsBtn, "TreeSettingsBtn"},
        {TreeMenuBtn, "TreeMenuBtn"},
        {MNewTree, "MNewTree"}, {MImportTree, "MImportTree"}, {MManagerStyle, "MManagerStyle"},
        {MManagerSettings, "MManagerSettings"}, {MManagerAbout, "MManagerAbout"}, {MManagerClose, "MManagerClose"},
        {MBackToManager, "MBackToManager"}, {MZoomIn, "MZoomIn"}, {MZoomOut, "MZoomOut"},
        {MTreeStyle, "MTreeStyle"}, {MSearch, "MSearch"}, {MTreeSettings, "MTreeSettings"},
        {MTreeAbout, "MTreeAbout"}, {MTreeClose, "MTreeClose"},
        {OpenPersonBtn, "OpenPersonBtn"}, {AddParentBtn, "AddParentBtn"}, {AddPartnerBtn, "AddPartnerBtn"},
        {AddChildrenBtn, "AddChildrenBtn"}, {DeletePersonBtn, "DeletePersonBtn"},
        {CreateFirstBtn, "CreateFirstBtn"}, {Rectangle36, "Rectangle36"}, {AboutCloseBtn, "AboutCloseBtn"},
        {TreeSizeGrip, "TreeSizeGrip"}, {TreeGripFiller, "TreeGripFiller"},
        {ManagerSizeGrip, "ManagerSizeGrip"}, {ManagerGripFiller, "ManagerGripFiller"},
    };
    // Each pair overrides any earlier name, so the names here win over those set while building.
    for (const auto& [object, name] : named)
        object->setObjectName(QLatin1String(name));
}

void TMainForm::ExportExample()
{
    ::ExportExample(ExampleTreeFile(), TreeUtils::DataDir());
}

void TMainForm::ConnectHost()
{
    // The view shows the host's scene, and the callbacks below let the scroll box read the host's
    // current root whenever it needs it.
    ScrollBox->setScene(FHost->Scene());
    FHost->SetView(ScrollBox);
    ScrollBox->RootItem = [this]() -> QGraphicsItem* { return FHost->Root(); };
    ScrollBox->RootSize = [](QGraphicsItem* item) {
        // The root item is always treated as a TTreeControl, whose width and height give the
        // content size used by ClampedScale.
        const auto* node = static_cast<const TTreeControl*>(item);
        return QSizeF(node->Width(), node->Height());
    };
    ScrollBox->PaintBackground = [this](QPainter& p, const QRectF& r) { PaintFill(p, FHost->Style().Background, r); };
    // A whole large tree in view: thousands of boxes a few pixels wide, drawn
    // as plain shapes so that zooming and dragging stay fluid.
    ScrollBox->LowDetail = [this] {
        const TTreeControl* root = FHost->Root();
        return root && root->isVisible() && Scale() * TTreeStyle::BoxWidth < LowDetailBoxWidth;
    };
    ScrollBox->PaintLowDetail = [this](QPainter& p, qreal scale, QPointF scroll, const QRect& exposed) {
        if (const TTreeControl* root = FHost->Root())
            PaintTreeOverview(p, *root, scale, scroll, exposed);
    };

    connect(FHost.get(), &TTreeViewHost::LoadStarted, this, [this] {
        // Cancelling the progress overlay asks the host to cancel the load, through the action
        // that ShowProgress stores.
        ShowProgress([this] { FHost->LoadProgressCancelBtnClick(); });
        emit TreeBusy(true);
    });
    connect(FHost.get(), &TTreeViewHost::ProgressChanged, this, [this](int value, int maximum, const QString& text) {
        // A load that has not counted its persons yet shows an empty bar.
        ProgressLayout->SetPosition(value, maximum, text, 1);
    });
    connect(FHost.get(), &TTreeViewHost::LoadStopped, this, [this] {
        // When loading stops, the finished drawing is realigned before the progress overlay goes
        // away.
        RealignContent();
        HideProgress();
        emit TreeBusy(false);
    });
    connect(FHost.get(), &TTreeViewHost::LoadFailed, this, [this](const QString& message) { ShowErrorDialog(message, this); });
    connect(FHost.get(), &TTreeViewHost::CloseTreeRequested, this, &TMainForm::CloseTree);
    // Not from inside the end of the load (a cancel or a close may still be
    // on its way out): from the event loop.
    connect(FHost.get(), &TTreeViewHost::LoadEnded, this, &TMainForm::HandOverHeldFile, Qt::QueuedConnection);
    connect(FHost.get(), &TTreeViewHost::BoxMouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) { ScrollBoxMouseDown(b, m, p); });
    connect(FHost.get(), &TTreeViewHost::BoxMouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPointF p) { ScrollBoxMouseMove(b, m, p); });
    connect(FHost.get(), &TTreeViewHost::BoxMouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) { ScrollBoxMouseUp(b, m, p); });
    connect(FHost.get(), &TTreeViewHost::PersonClicked, this, &TMainForm::PersonClick);
    // The drawing follows every edit, whoever made it.
    connect(FNotifier.get(), &TTreeNotifier::Changed, FHost.get(), &TTreeViewHost::ApplyChanges);
    connect(FHost.get(), &TTreeViewHost::DrawingChanged, this, &TMainForm::RealignContent);
    // A drawing left without persons brings up the first-person panel.
    connect(FHost.get(), &TTreeViewHost::DrawingEmptied, this, &TMainForm::OpenCreateLayout);

    connect(OpenPersonBtn, &QAbstractButton::clicked, this, &TMainForm::OpenPersonBtnClick);
    connect(AddParentBtn, &QAbstractButton::clicked, this, &TMainForm::AddParentBtnClick);
    connect(AddPartnerBtn, &QAbstractButton::clicked, this, &TMainForm::AddPartnerBtnClick);
    connect(AddChildrenBtn, &QAbstractButton::clicked, this, &TMainForm::AddChildrenBtnClick);
    connect(DeletePersonBtn, &QAbstractButton::clicked, this, &TMainForm::DeletePersonBtnClick);
    connect(CreateFirstBtn, &QAbstractButton::clicked, this, &TMainForm::CreateFirstBtnClick);
    connect(Rectangle36, &QAbstractButton::clicked, this, &TMainForm::Rectangle36Click);
}

// ---------------------------------------------------------------------------
// Building the frame

void TMainForm::BuildManagerView()
{
    ManagerLayout = new QWidget(this);
    ManagerLayout->setObjectName(QStringLiteral("ManagerLayout"));
    QHBoxLayout* h = nullptr;
    // The manager's toolbar row starts 8 from the left, room for the logo.
    QVBoxLayout* v = BuildPage(ManagerLayout, 8, ManagerTitleBar, h);
    auto* icon = new QLabel(ManagerTitleBar);
    icon->setObjectName(QStringLiteral("ManagerIcon"));
    // The pixmap is made at the window's device pixel ratio, so the logo stays sharp on
    // high-density screens.
    icon->setPixmap(LogoIcon().pixmap(QSize(28, 28), devicePixelRatioF()));
    icon->setFixedSize(28, 28);
    h->addWidget(icon);
    h->addSpacing(10);
    auto* title = WhiteLabel(ManagerTitleBar, 1, true);
    title->setObjectName(QStringLiteral("ManagerTitle"));
    h->addWidget(title, 1);
    NewTreeBtn = new TToolButton(QStringLiteral("new_tree"), ManagerTitleBar);
    ImportTreeBtn = new TToolButton(QStringLiteral("import"), ManagerTitleBar);
    ManagerStyleBtn = new TToolButton(QStringLiteral("manager_style"), ManagerTitleBar);
    ManagerSettingsBtn = new TToolButton(QStringLiteral("settings"), ManagerTitleBar);
    ManagerMenuBtn = new TToolButton(QStringLiteral("menu"), ManagerTitleBar);
    for (TToolButton* b : {NewTreeBtn, ImportTreeBtn, ManagerStyleBtn, ManagerSettingsBtn, ManagerMenuBtn}) {
        h->addWidget(b);
        // Every toolbar button's Left stops both zoom timers; for buttons that never start them
        // this has no effect.
        connect(b, &TToolButton::Left, this, &TMainForm::StopZoomTimers);
    }
    connect(NewTreeBtn, &QAbstractButton::clicked, this, &TMainForm::NewTreeClick);
    connect(ImportTreeBtn, &QAbstractButton::clicked, this, &TMainForm::ImportTreeClick);
    connect(ManagerStyleBtn, &QAbstractButton::clicked, this, &TMainForm::ManagerStyleClick);
    connect(ManagerSettingsBtn, &QAbstractButton::clicked, this, &TMainForm::SettingsClick);
    connect(ManagerMenuBtn, &QAbstractButton::clicked, this, &TMainForm::ManagerMenuBtnClick);

    ManagerScrollBox = new QScrollArea(ManagerLayout);
    ManagerScrollBox->setObjectName(QStringLiteral("ManagerScrollBox"));
    ManagerScrollBox->setFrameShape(QFrame::NoFrame);
    ManagerScrollBox->setWidgetResizable(true);
    ManagerScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ManagerScrollBox->setFocusPolicy(Qt::NoFocus);
    v->addWidget(ManagerScrollBox, 1);

    // Grip and filler are children of the page, outside its layout; UpdateSizeGrips places them by
    // hand in the bottom-right corner.
    ManagerGripFiller = new TGripFiller(ManagerLayout);
    ManagerSizeGrip = new QSizeGrip(ManagerLayout);
    // These filters let UpdateSizeGrips follow page resizes and scroll bars appearing or
    // disappearing.
    ManagerLayout->installEventFilter(this);
    ManagerScrollBox->verticalScrollBar()->installEventFilter(this);
}

void TMainForm::BuildTreeView()
{
    TreeLayout = new QWidget(this);
    TreeLayout->setObjectName(QStringLiteral("TreeLayout"));
    QHBoxLayout* h = nullptr;
    // The tree toolbar row starts only 2 from the left, beside the tree's photo.
    QVBoxLayout* v = BuildPage(TreeLayout, 2, TreeToolBar, h);
    TreePhotoBox = new QLabel(TreeToolBar);
    TreePhotoBox->setObjectName(QStringLiteral("TreePhotoBox"));
    TreePhotoBox->setFixedSize(36, 36);
    TreePhotoBox->setScaledContents(true);
    h->addWidget(TreePhotoBox);
    h->addSpacing(10);
    auto* name = new TElidedLabel(TreeToolBar);
    MakeWhite(name, 1, true);
    TreeNameLabel = name;
    TreeNameLabel->setObjectName(QStringLiteral("TreeNameLabel"));
    h->addWidget(TreeNameLabel, 1);
    BackToManagerBtn = new TToolButton(QStringLiteral("manager"), TreeToolBar);
    ZoomInBtn = new TToolButton(QStringLiteral("zoom_in"), TreeToolBar);
    ZoomOutBtn = new TToolButton(QStringLiteral("zoom_out"), TreeToolBar);
    TreeStyleBtn = new TToolButton(QStringLiteral("tree_style"), TreeToolBar);
    SearchBtn = new TToolButton(QStringLiteral("search"), TreeToolBar);
    TreeSettingsBtn = new TToolButton(QStringLiteral("settings"), TreeToolBar);
    TreeMenuBtn = new TToolButton(QStringLiteral("menu"), TreeToolBar);
    for (TToolButton* b : {BackToManagerBtn, ZoomInBtn, ZoomOutBtn, TreeStyleBtn, SearchBtn, TreeSettingsBtn, TreeMenuBtn}) {
        h->addWidget(b);
        connect(b, &TToolButton::Left, this, &TMainForm::StopZoomTimers);
    }
    connect(BackToManagerBtn, &QAbstractButton::clicked, this, &TMainForm::BackToManagerClick);
    WireZoomButton(ZoomInBtn, true);
    WireZoomButton(ZoomOutBtn, false);
    connect(TreeStyleBtn, &QAbstractButton::clicked, this, &TMainForm::TreeStyleClick);
    connect(SearchBtn, &QAbstractButton::clicked, this, &TMainForm::SearchClick);
    connect(TreeSettingsBtn, &QAbstractButton::clicked, this, &TMainForm::SettingsClick);
    connect(TreeMenuBtn, &QAbstractButton::clicked, this, &TMainForm::TreeMenuBtnClick);

    ScrollBox = new TScrollBox(*this, TreeLayout);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    v->addWidget(ScrollBox, 1);

    TreeGripFiller = new TGripFiller(TreeLayout);
    TreeSizeGrip = new QSizeGrip(TreeLayout);
    TreeLayout->installEventFilter(this);
    ScrollBox->horizontalScrollBar()->installEventFilter(this);
    ScrollBox->verticalScrollBar()->installEventFilter(this);
    // The tree page starts hidden; the constructor ends by showing the manager.
    TreeLayout->hide();
}

void TMainForm::WireZoomButton(QAbstractButton* button, bool zoomIn)
{
    // A button held down reports "pressed" again when the pointer comes
    // back over it; only a real press (mouse or key) may start zooming.
    button->installEventFilter(this);
    connect(button, &QAbstractButton::pressed, this, [this, button, zoomIn] {
        if (FZoomPressOn != button)
            return;
        zoomIn ? SpeedButton1MouseDown() : SpeedButton2MouseDown();
    });
    connect(button, &QAbstractButton::released, this, [this, button, zoomIn] {
        if (FZoomPressOn == button)
            FZoomPressOn = nullptr;
        zoomIn ? SpeedButton1MouseUp() : SpeedButton2MouseUp();
    });
}

void TMainForm::BuildMenus()
{
    // Each menu drops from just below the toolbar, and a click outside it closes it with the
    // slide.
    auto makeMenu = [this](const QString& name) {
        auto* menu = new TSlideOverlay(TSlideOverlay::TKind::Menu, this);
        menu->setObjectName(name);
        menu->SetMenuTop(ToolbarHeight);
        auto* v = new QVBoxLayout(menu->Content());
        // The menu ends one unit below its last entry.
        v->setContentsMargins(0, 0, 0, 1);
        v->setSpacing(0);
        connect(menu, &TSlideOverlay::OutsideClicked, menu, &TSlideOverlay::Close);
        return menu;
    };
    auto add = [](TSlideOverlay* menu, const QString& icon) {
        auto* e = new TMenuEntry(icon, menu->Content());
        // Entries stack in the menu's column in the order they are added.
        menu->Content()->layout()->addWidget(e);
        return e;
    };

    Layout4 = makeMenu(QStringLiteral("Layout4"));
    MNewTree = add(Layout4, QStringLiteral("new_tree"));
    MImportTree = add(Layout4, QStringLiteral("import"));
    MManagerStyle = add(Layout4, QStringLiteral("manager_style"));
    MManagerSettings = add(Layout4, QStringLiteral("settings"));
    MManagerAbout = add(Layout4, QStringLiteral("about"));
    MManagerClose = add(Layout4, QStringLiteral("close_program"));
    // New and Import hide the menu at once, before their own dialog or action. The other entries
    // leave hiding to their handlers, such as ManagerStyleClick and AboutClick.
    connect(MNewTree, &QAbstractButton::clicked, this, [this] {
        Layout4->HideNow();
        NewTreeClick();
    });
    connect(MImportTree, &QAbstractButton::clicked, this, [this] {
        Layout4->HideNow();
        ImportTreeClick();
    });
    connect(MManagerStyle, &QAbstractButton::clicked, this, &TMainForm::ManagerStyleClick);
    connect(MManagerSettings, &QAbstractButton::clicked, this, &TMainForm::SettingsClick);
    connect(MManagerAbout, &QAbstractButton::clicked, this, &TMainForm::AboutClick);
    // Closing the window goes through closeEvent, which closes the tree first.
    connect(MManagerClose, &QAbstractButton::clicked, this, &QWidget::close);

    MenuLayout = makeMenu(QStringLiteral("MenuLayout"));
    MBackToManager = add(MenuLayout, QStringLiteral("manager"));
    MZoomIn = add(MenuLayout, QStringLiteral("zoom_in"));
    MZoomOut = add(MenuLayout, QStringLiteral("zoom_out"));
    MTreeStyle = add(MenuLayout, QStringLiteral("tree_style"));
    MSearch = add(MenuLayout, QStringLiteral("search"));
    MTreeSettings = add(MenuLayout, QStringLiteral("settings"));
    MTreeAbout = add(MenuLayout, QStringLiteral("about"));
    MTreeClose = add(MenuLayout, QStringLiteral("close_program"));
    connect(MBackToManager, &QAbstractButton::clicked, this, &TMainForm::BackToManagerClick);
    WireZoomButton(MZoomIn, true);
    WireZoomButton(MZoomOut, false);
    // Leaving a zoom entry stops the repetition, as leaving the toolbar zoom buttons does.
    connect(MZoomIn, &TMenuEntry::Left, this, &TMainForm::StopZoomTimers);
    connect(MZoomOut, &TMenuEntry::Left, this, &TMainForm::StopZoomTimers);
    connect(MTreeStyle, &QAbstractButton::clicked, this, &TMainForm::TreeStyleClick);
    connect(MSearch, &QAbstractButton::clicked, this, &TMainForm::SearchClick);
    connect(MTreeSettings, &QAbstractButton::clicked, this, &TMainForm::SettingsClick);
    connect(MTreeAbout, &QAbstractButton::clicked, this, &TMainForm::AboutClick);
    connect(MTreeClose, &QAbstractButton::clicked, this, &QWidget::close);

    // The tree options panel belongs to the tree manager, which fills it.
    OptionsLayout = new TSlideOverlay(TSlideOverlay::TKind::List, this);
    OptionsLayout->setObjectName(QStringLiteral("OptionsLayout"));
    connect(OptionsLayout, &TSlideOverlay::OutsideClicked, OptionsLayout, &TSlideOverlay::Close);
}

void TMainForm::BuildActionMenu()
{
    // The person-actions list: photo and name above five action entries for the person last
    // clicked.
    OpenLayout = new TSlideOverlay(TSlideOverlay::TKind::List, this);
    OpenLayout->setObjectName(QStringLiteral("OpenLayout"));
    auto* v = new QVBoxLayout(OpenLayout->Content());
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    auto* header = new QWidget(OpenLayout->Content());
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 4);
    h->setSpacing(12);
    OpenPhoto = new QLabel(header);
    OpenPhoto->setObjectName(QStringLiteral("OpenPhoto"));
    OpenPhoto->setFixedSize(39, 52);
    OpenPhoto->setScaledContents(true);
    h->addWidget(OpenPhoto);
    auto* name = new TElidedLabel(header);
    MakeWhite(name, 1, true);
    OpenNameLabel = name;
    OpenNameLabel->setObjectName(QStringLiteral("OpenNameLabel"));
    h->addWidget(OpenNameLabel, 1);
    v->addWidget(header);
    OpenPersonBtn = new TPanelEntry(QStringLiteral("person_card"), OpenLayout->Content());
    AddParentBtn = new TPanelEntry(QStringLiteral("add_parent"), OpenLayout->Content());
    AddPartnerBtn = new TPanelEntry(QStringLiteral("add_spouse"), OpenLayout->Content());
    AddChildrenBtn = new TPanelEntry(QStringLiteral("add_child"), OpenLayout->Content());
    DeletePersonBtn = new TPanelEntry(QStringLiteral("remove_person"), OpenLayout->Content());
    for (TPanelEntry* e : {OpenPersonBtn, AddParentBtn, AddPartnerBtn, AddChildrenBtn, DeletePersonBtn})
        v->addWidget(e);
    connect(OpenLayout, &TSlideOverlay::OutsideClicked, OpenLayout, &TSlideOverlay::Close);
}

void TMainForm::BuildCreatePanel()
{
    // This card has no outside-click handling; only its two entries leave it.
    CreateLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    CreateLayout->setObjectName(QStringLiteral("CreateLayout"));
    auto* v = new QVBoxLayout(CreateLayout->Content());
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);
    CreateFirstBtn = new TPanelEntry(QStringLiteral("add_person"), CreateLayout->Content());
    Rectangle36 = new TPanelEntry(QStringLiteral("cancel"), CreateLayout->Content());
    v->addWidget(CreateFirstBtn);
    v->addWidget(Rectangle36);
}

void TMainForm::BuildAboutPanel()
{
    AboutLayout = new TSlideOverlay(TSlideOverlay::TKind::Card, this);
    AboutLayout->setObjectName(QStringLiteral("AboutLayout"));
    auto* v = new QVBoxLayout(AboutLayout->Content());
    v->setContentsMargins(20, 20, 20, 14);
    v->setSpacing(8);
    auto* logo = new QLabel(AboutLayout->Content());
    logo->setPixmap(LogoIcon().pixmap(QSize(72, 72), devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    v->addWidget(logo);
    auto* product = WhiteLabel(AboutLayout->Content(), 6, true);
    product->setText(QStringLiteral("Velmora"));
    product->setAlignment(Qt::AlignCenter);
    v->addWidget(product);
    AboutVersionLabel = WhiteLabel(AboutLayout->Content());
    AboutVersionLabel->setObjectName(QStringLiteral("AboutVersionLabel"));
    AboutVersionLabel->setAlignment(Qt::AlignCenter);
    v->addWidget(AboutVersionLabel);
    AboutHomepageLabel = WhiteLabel(AboutLayout->Content());
    AboutHomepageLabel->setObjectName(QStringLiteral("AboutHomepageLabel"));
    AboutHomepageLabel->setAlignment(Qt::AlignCenter);
    AboutHomepageLabel->setTextFormat(Qt::RichText);
    AboutHomepageLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Qt does not open the link itself; activation opens the homepage for the current language
    // through the shell.
    AboutHomepageLabel->setOpenExternalLinks(false);
    connect(AboutHomepageLabel, &QLabel::linkActivated, this,
            [](const QString&) { TreeUtils::OpenWithShell(HomepageUrl()); });
    v->addWidget(AboutHomepageLabel);
    v->addSpacing(8);
    auto* close = new TPanelEntry(QStringLiteral("cancel"), AboutLayout->Content());
    AboutCloseBtn = close;
    v->addWidget(close);
    connect(close, &QAbstractButton::clicked, AboutLayout, &TSlideOverlay::Close);
    connect(AboutLayout, &TSlideOverlay::OutsideClicked, AboutLayout, &TSlideOverlay::Close);
}

void TMainForm::BuildProgressOverlay()
{
    ProgressLayout = new TProgressOverlay(this);
    ProgressLayout->setObjectName(QStringLiteral("ProgressLayout"));
    // The action is whatever ShowProgress stored last; when none is stored, Cancel does nothing.
    connect(ProgressLayout, &TProgressOverlay::CancelClicked, this, [this] {
        if (ProgressCancelAction)
            ProgressCancelAction();
    });
}

// ---------------------------------------------------------------------------
// Texts

QString TMainForm::HomepageUrl()
{
    // The homepage path ends in the current language code and a slash.
    return QStringLiteral("https://velmora.example.org/") + LanguageCode() + QLatin1Char('/');
}

// Called again after every change of language, so each text is set here and not when building. The
// manager title has no member and is found by object name.
void TMainForm::SetLanguage()
{
    if (auto* title = ManagerTitleBar->findChild<QLabel*>(QStringLiteral("ManagerTitle")))
        title->setText(Lang(TxtFamilyTreeManager));

    NewTreeBtn->setToolTip(Lang(TxtNewFamilyTree));
    ImportTreeBtn->setToolTip(Lang(TxtImportFamilyTree));
    ManagerStyleBtn->setToolTip(Lang(TxtManagerStyle));
    ManagerSettingsBtn->setToolTip(Lang(TxtSettings));
    ManagerMenuBtn->setToolTip(Lang(TxtMenu));
    BackToManagerBtn->setToolTip(Lang(TxtFamilyTreeManager));
    ZoomInBtn->setToolTip(Lang(TxtZoomIn));
    ZoomOutBtn->setToolTip(Lang(TxtZoomOut));
    TreeStyleBtn->setToolTip(Lang(TxtFamilyTreeStyle));
    SearchBtn->setToolTip(Lang(TxtSearchForPerson));
    TreeSettingsBtn->setToolTip(Lang(TxtSettings));
    TreeMenuBtn->setToolTip(Lang(TxtMenu));

    MNewTree->setText(Lang(TxtNewFamilyTree));
    MImportTree->setText(Lang(TxtImportFamilyTree));
    MManagerStyle->setText(Lang(TxtManagerStyle));
    MManagerSettings->setText(Lang(TxtSettings));
    MManagerAbout->setText(Lang(TxtAboutMenu));
    MManagerClose->setText(Lang(TxtCloseProgram));
    MBackToManager->setText(Lang(TxtFamilyTreeManager));
    MZoomIn->setText(Lang(TxtZoomIn));
    MZoomOut->setText(Lang(TxtZoomOut));
    MTreeStyle->setText(Lang(TxtFamilyTreeStyle));
    MSearch->setText(Lang(TxtSearchForPerson));
    MTreeSettings->setText(Lang(TxtSettings));
    MTreeAbout->setText(Lang(TxtAboutMenu));
    MTreeClose->setText(Lang(TxtCloseProgram));

    OpenPersonBtn->setText(Lang(TxtShowPersonalData));
    AddParentBtn->setText(Lang(TxtAddParent));
    AddPartnerBtn->setText(Lang(TxtAddSpouse));
    AddChildrenBtn->setText(Lang(TxtAddChildren));
    DeletePersonBtn->setText(Lang(TxtRemoveFromFamilyTree));
    CreateFirstBtn->setText(Lang(TxtAddPerson));
    Rectangle36->setText(Lang(TxtCancel));

    const QString version = TreeUtils::GetVersionText();
    AboutVersionLabel->setText(WithColon(TxtVersion) + QLatin1Char(' ') + version);
    AboutHomepageLabel->setText(
        QStringLiteral("%1 <a href=\"%2\" style=\"color:#8ab4f8;\">%2</a>")
            .arg(WithColon(TxtHomepage).toHtmlEscaped(), HomepageUrl().toHtmlEscaped()));
    AboutCloseBtn->setText(Lang(TxtClose));

    ProgressLayout->SetTexts(Lang(TxtCancel), Lang(TxtPleaseWait));
    // The manager's options panel and boxes are part of this window.
    TreeManager->SetLanguage();
}

void TMainForm::SetFullScreen(bool on)
{
    if (on) {
        showFullScreen();
        return;
    }
    // Both flags are cleared, so leaving full screen never leaves the window maximised.
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    // The placement rule starts from the default size, as at creation, so
    // that without a stored placement the window is centred at that size
    // instead of at the size of the screen it just filled.
    resize(DefaultClientSize);
    RestoreFormPlacement(*this, *FSettings, MainFormName);
}

// ---------------------------------------------------------------------------
// Views

void TMainForm::SwitchView(QWidget* shown, QWidget* hidden)
{
    // The old page is hidden before the new one is raised. Visible overlays are then raised again,
    // so they stay above the new page.
    hidden->hide();
    shown->show();
    shown->raise();
    for (TSlideOverlay* o : Overlays())
        if (o->isVisible())
            o->raise();
    UpdateSizeGrips();
}

QList<TSlideOverlay*> TMainForm::Overlays() const
{
    // ProgressLayout is included as a slide overlay, so it follows resizes and view switches like
    // the others.
    return {Layout4, MenuLayout, OptionsLayout, OpenLayout, CreateLayout, AboutLayout, ProgressLayout};
}

void TMainForm::ShowManagerView()
{
    SwitchView(ManagerLayout, TreeLayout);
}

void TMainForm::ShowTreeView()
{
    SwitchView(TreeLayout, ManagerLayout);
}

void TMainForm::EnumDataDir()
{
    TreeManager->EnumDataDir();
}

void TMainForm::ShowTreeName(const QString& name)
{
    // The cast holds because TreeNameLabel is the TElidedLabel made in BuildTreeView.
    static_cast<TElidedLabel*>(TreeNameLabel)->SetFullText(name);
}

void TMainForm::ShowTreePhoto(const QImage& photo)
{
    TreePhotoBox->setPixmap(QPixmap::fromImage(photo));
}

void TMainForm::OpenTree(const QString& f)
{
    // Another file closes the current one first. The same file is not reopened: the tree view is
    // only shown again.
    if (f != CurrentTree)
        CloseTree();
    ShowTreeView();
    if (f == CurrentTree) {
        // A tree left at its first-person panel shows the panel again.
        if (!FHost->Root() && !FHost->IsLoading() && !CreateLayout->isVisible())
            OpenCreateLayout();
        return;
    }

    const QString path = QDir(TreeUtils::DataDir()).filePath(f);
    const bool existed = QFileInfo::exists(path);
    // A failed open returns to the manager and rethrows. The application object then shows the
    // error, and CurrentTree stays empty.
    try {
        FDataBase->OpenDB(path);
    } catch (...) {
        // Nothing was opened: back to the manager, which still lists the file.
        ShowManagerView();
        throw;
    }
    CurrentTree = f;
    // A file that did not exist before the open gets the default tree name.
    if (!existed)
        FDataBase->SetSettingString(QStringLiteral("TreeName"), Lang(TxtFamilyTree));

    static_cast<TElidedLabel*>(TreeNameLabel)->SetFullText(FDataBase->GetSettingString(QStringLiteral("TreeName"), QString()));
    const QImage photo = FDataBase->GetSettingBitmap(QStringLiteral("TreePhoto"), DefaultTreePicture());
    TreePhotoBox->setPixmap(QPixmap::fromImage(photo));

    // A damaged or hand-edited "Scale" must not leave the view unusable.
    qreal scale = FDataBase->GetSettingSingle(QStringLiteral("Scale"), 1.0f);
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    scale = std::min(scale, 4.0);
    ScrollBox->viewport()->setUpdatesEnabled(false);
    ScrollBox->SetScale(scale);
    ScrollBox->CalcContentBounds();
    ScrollBox->viewport()->setUpdatesEnabled(true);

    // An ID whose person no longer exists falls back to the first person. A tree without persons
    // opens the first-person panel.
    int id = FDataBase->GetSettingInteger(QStringLiteral("CurrentID"), 0);
    if (id != 0 && !FDataBase->PersonExists(id))
        id = 0;
    if (id == 0 && FDataBase->GetPersonCount() > 0)
        id = FDataBase->GetFirstPersonID();
    if (id != 0)
        LoadID(id);
    else
        OpenCreateLayout();
}

void TMainForm::CloseTree()
{
    // Closing while the tree is still being drawn: stop the loader first,
    // serving its remaining steps. Asked from inside one of its steps, the
    // loader cannot end before that step returns: the close follows then.
    if (FHost->IsLoading() && !FHost->StopLoad()) {
        FHost->CloseWhenLoadEnds();
        return;
    }
    // The drawing is cleared before the panels close and before TreeClosing is emitted.
    if (FHost->Root())
        FHost->ClearDrawing();
    OpenLayout->HideNow();
    CreateLayout->HideNow();
    emit TreeClosing();
    // The edits of this tree cannot be undone on another one.
    FUndoStack->clear();
    // The zoom is stored only while a tree is open, and before its file closes.
    if (!CurrentTree.isEmpty()) {
        FDataBase->SetSettingSingle(QStringLiteral("Scale"), static_cast<float>(ScrollBox->Scale()));
        FDataBase->CloseDB();
        CurrentTree.clear();
    }
    // Returns to the manager unless it alone is already shown. While the window closes, the data
    // folder is not listed again.
    if (TreeLayout->isVisible() || !ManagerLayout->isVisible()) {
        ShowManagerView();
        if (!IsClosing)
            EnumDataDir();
    }
}

void TMainForm::BackToManagerClick()
{
    // The tree stays open, so opening the same file again only switches the view back.
    MenuLayout->HideNow();
    ShowManagerView();
    EnumDataDir();
}

void TMainForm::InstanceFiles(const QString& path)
{
    TreeManager->InstanceFiles(path);
}

void TMainForm::HandOverHeldFile()
{
    TreeManager->HandOverHeldFile();
}

bool TMainForm::TreeLoading() const
{
    return FHost->IsLoading();
}

void TMainForm::ActivateFromSecondStart()
{
    // Only the minimised flag is cleared, so a maximised or full-screen window keeps its state.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------
// Window events

void TMainForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows, such as after minimising, do not repeat the first-show work.
    if (IsShowed)
        return;
    IsShowed = true;
    FirstShow();
}

void TMainForm::FirstShow()
{
    // The tree view's background follows the tree style (painted by the
    // scroll box); the tree manager's comes from the manager style.
    ScrollBox->viewport()->update();
    // The manager's background, its new-tree box and the listing.
    TreeManager->FirstShow();
    const QStringList args = QCoreApplication::arguments();
    // The first argument after the program is handed to the tree manager as a file to take in.
    if (args.size() > 1)
        InstanceFiles(args.at(1));
    if (FSettings->GetBoolean(QStringLiteral("FullScreen"), false))
        QTimer::singleShot(0, this, [this] { showFullScreen(); });
    // The logo's glow is added one second after the first show.
    QTimer::singleShot(1000, this, [this] {
        if (auto* icon = ManagerTitleBar->findChild<QLabel*>(QStringLiteral("ManagerIcon"))) {
            auto* shadow = new QGraphicsDropShadowEffect(icon);
            shadow->setBlurRadius(8);
            shadow->setOffset(0, 1);
            shadow->setColor(QColor(255, 255, 255, 90));
            icon->setGraphicsEffect(shadow);
        }
    });
    emit Shown();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // IsClosing stops CloseTree from listing the data folder again. A full-screen geometry is not
    // stored as the window placement.
    IsClosing = true;
    CloseTree();
    if (!(windowState() & Qt::WindowFullScreen))
        StoreFormPlacement(*this, *FSettings, MainFormName);
    e->accept();
    emit Closed();
}

void TMainForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QRect r = rect();
    // Both pages and all overlays always cover the whole window.
    ManagerLayout->setGeometry(r);
    TreeLayout->setGeometry(r);
    for (TSlideOverlay* o : Overlays())
        o->setGeometry(r);
    ApplyNarrowRule();
    UpdateSizeGrips();
}

void TMainForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        UpdateSizeGrips();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Seen before the zoom button itself handles the press.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress) {
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(ZoomInBtn), static_cast<QAbstractButton*>(ZoomOutBtn),
                                   static_cast<QAbstractButton*>(MZoomIn), static_cast<QAbstractButton*>(MZoomOut)})
            if (watched == b)
                FZoomPressOn = b;
    }
    if ((t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide)
        && (watched == TreeLayout || watched == ManagerLayout || watched == ScrollBox->horizontalScrollBar()
            || watched == ScrollBox->verticalScrollBar() || watched == ManagerScrollBox->verticalScrollBar()))
        UpdateSizeGrips();
    return QWidget::eventFilter(watched, event);
}

void TMainForm::ApplyNarrowRule()
{
    // Below 500 wide, for example at 480, these buttons get width 0 and paint only their fill. The
    // menu buttons stay 40 wide, so every command remains reachable.
    const bool narrow = width() < NarrowWidth;
    for (TToolButton* b : {NewTreeBtn, ImportTreeBtn, ManagerStyleBtn, ManagerSettingsBtn, BackToManagerBtn, ZoomInBtn,
                           ZoomOutBtn, TreeStyleBtn, SearchBtn, TreeSettingsBtn})
        b->setFixedWidth(narrow ? 0 : ToolbarHeight);
}

void TMainForm::UpdateSizeGrips()
{
    // Grips show only in the normal window state, where resizing by grip is possible.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox);
    const QScrollBar* hbar = ScrollBox->horizontalScrollBar();
    const QScrollBar* vbar = ScrollBox->verticalScrollBar();
    const bool bars = hbar->isVisible() || vbar->isVisible();
    // The grip takes the square the two scroll bars leave free in the bottom-right corner, one
    // scroll bar wide.
    const QRect corner(TreeLayout->width() - extent, TreeLayout->height() - extent, extent, extent);
    TreeSizeGrip->setGeometry(corner);
    TreeGripFiller->setGeometry(corner);
    TreeSizeGrip->setVisible(normal);
    // The filler shows only with a scroll bar present; the grip is raised last so it lies above
    // the filler.
    TreeGripFiller->setVisible(normal && bars);
    TreeGripFiller->raise();
    TreeSizeGrip->raise();

    const int mextent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ManagerScrollBox);
    const QRect mcorner(ManagerLayout->width() - mextent, ManagerLayout->height() - mextent, mextent, mextent);
    ManagerSizeGrip->setGeometry(mcorner);
    ManagerGripFiller->setGeometry(mcorner);
    ManagerSizeGrip->setVisible(normal);
    ManagerGripFiller->setVisible(normal && ManagerScrollBox->verticalScrollBar()->isVisible());
    ManagerGripFiller->raise();
    ManagerSizeGrip->raise();
}

QPointF TMainForm::ViewportCentre() const
{
    const QSize c = ScrollBox->ClientSize();
    return {c.width() / 2.0, c.height() / 2.0};
}

QPointF TMainForm::KeyAnchor() const
{
    // Keys zoom around the pointer when it is over the tree view, and around the view's centre
    // otherwise.
    const QPoint p = ScrollBox->viewport()->mapFromGlobal(QCursor::pos());
    if (ScrollBox->viewport()->rect().contains(p))
        return p;
    return ViewportCentre();
}

void TMainForm::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    QScrollBar* hbar = ScrollBox->horizontalScrollBar();
    QScrollBar* vbar = ScrollBox->verticalScrollBar();
    // Zoom keys match on the typed text, so both main-keyboard and keypad keys work, and only
    // while the tree page is shown. The arrow keys move the tree view's scroll bars by 10.
    if (text == QStringLiteral("+")) {
        if (TreeLayout->isVisible())
            ZoomAt(KeyAnchor(), 0.1);
    } else if (text == QStringLiteral("-")) {
        if (TreeLayout->isVisible())
            ZoomAt(KeyAnchor(), -0.1);
    } else if (e->key() == Qt::Key_Left) {
        hbar->setValue(hbar->value() - 10);
    } else if (e->key() == Qt::Key_Right) {
        hbar->setValue(hbar->value() + 10);
    } else if (e->key() == Qt::Key_Up) {
        vbar->setValue(vbar->value() - 10);
    } else if (e->key() == Qt::Key_Down) {
        vbar->setValue(vbar->value() + 10);
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

// ---------------------------------------------------------------------------
// Menus, panels and buttons of the frame

namespace {

/// A menu button's click: closes `menu` when open, else hides `panel` at once
/// and opens `menu`.
void ToggleMenu(TSlideOverlay* menu, TSlideOverlay* panel)
{
    // A second click on an open menu closes it; otherwise the competing panel vanishes at once
    // before the menu slides in.
    if (menu->IsOpen()) {
        menu->Close();
        return;
    }
    panel->HideNow();
    menu->Open();
}

} // namespace

void TMainForm::ManagerMenuBtnClick()
{
    ToggleMenu(Layout4, OptionsLayout);
}

void TMainForm::TreeMenuBtnClick()
{
    ToggleMenu(MenuLayout, OpenLayout);
}

void TMainForm::AboutClick()
{
    // Both menus go at once, since About is reachable from either page.
    Layout4->HideNow();
    MenuLayout->HideNow();
    AboutLayout->Open();
}

void TMainForm::NewTreeClick()
{
    TreeManager->NewTreeClick();
}

void TMainForm::ImportTreeClick()
{
    TreeManager->ImportTreeClick();
}

void TMainForm::ManagerStyleClick()
{
    OptionsLayout->HideNow();
    Layout4->HideNow();
    emit ManagerStyleRequested();
}

void TMainForm::SettingsClick()
{
    OptionsLayout->HideNow();
    Layout4->HideNow();
    MenuLayout->HideNow();
    emit SettingsRequested();
}

void TMainForm::TreeStyleClick()
{
    MenuLayout->HideNow();
    emit TreeStyleRequested();
}

void TMainForm::SearchClick()
{
    MenuLayout->HideNow();
    emit PersonsListRequested();
}

void TMainForm::ShowProgress(std::function<void()> cancelAction)
{
    // The cancel action is kept until HideProgress.
    ProgressCancelAction = std::move(cancelAction);
    ProgressLayout->ShowProgress();
}

void TMainForm::ShowBusy()
{
    ProgressLayout->ShowBusy();
}

void TMainForm::SetProgressPosition(int value, int maximum, const QString& text)
{
    ProgressLayout->SetPosition(value, maximum, text);
}

void TMainForm::HideManagerMenu()
{
    Layout4->HideNow();
}

void TMainForm::HideProgress()
{
    ProgressLayout->HideNow();
    // Clearing the action makes a late Cancel click do nothing.
    ProgressCancelAction = nullptr;
}

// ---------------------------------------------------------------------------
// Navigation

qreal TMainForm::Scale() const
{
    return ScrollBox->Scale();
}

QPointF TMainForm::ViewportToContent(QPointF p) const
{
    // Content point = (viewport point + scroll) / scale: viewport (100, 50) at scroll (300, 200)
    // and scale 2 gives (200, 125).
    const QPointF v = ScrollBox->ScrollPosition();
    const qreal s = Scale();
    return {(p.x() + v.x()) / s, (p.y() + v.y()) / s};
}

void TMainForm::ScrollContentPointTo(QPointF p, QPointF c)
{
    const qreal s = Scale();
    // The inverse of ViewportToContent: the scroll is chosen so content point c lies under
    // viewport point p.
    ScrollBox->SetScrollPosition({c.x() * s - p.x(), c.y() * s - p.y()});
}

void TMainForm::ZoomAt(QPointF p, qreal d)
{
    // The content point under the anchor is taken before the scale changes, so it can be put back
    // under the anchor afterwards.
    const QPointF c = ViewportToContent(p);
    QWidget* vp = ScrollBox->viewport();
    vp->setUpdatesEnabled(false);
    QSizeF content;
    if (QGraphicsItem* root = ScrollBox->Root())
        content = ScrollBox->RootSize(root);
    // The step is added: 0.1 at scale 1 gives 1.1. Continuing the example above at a new scale of
    // 2.1, the final scroll is (320, 212.5).
    const qreal s = ClampedScale(Scale() + d, content, QSizeF(ScrollBox->ClientSize()));
    if (s != Scale())
        ScrollBox->SetScale(s);
    // Bounds are computed on both sides of Realign, as RealignContent does, even when the scale is
    // unchanged.
    ScrollBox->CalcContentBounds();
    ScrollBox->Realign();
    ScrollBox->CalcContentBounds();
    ScrollContentPointTo(p, c);
    // Updates stay off until the scroll is set, so the view never shows the zoomed content at its
    // old scroll.
    vp->setUpdatesEnabled(true);
    vp->update();
    UpdateSizeGrips();
}

void TMainForm::SpeedButton1MouseDown()
{
    ZoomAt(ViewportCentre(), 0.1);
    // One step zooms at once; the timer then waits ZoomRepeatDelayMs before repeating.
    StartZoomRepeat(ZoomInTimer, FZoomInRepeating);
}

void TMainForm::SpeedButton1MouseUp()
{
    ZoomInTimer->stop();
}

void TMainForm::SpeedButton2MouseDown()
{
    ZoomAt(ViewportCentre(), -0.1);
    StartZoomRepeat(ZoomOutTimer, FZoomOutRepeating);
}

void TMainForm::SpeedButton2MouseUp()
{
    ZoomOutTimer->stop();
}

void TMainForm::StartZoomRepeat(QTimer* timer, bool& repeating)
{
    // Each press restarts with the delay, not the faster repeat interval.
    repeating = false;
    timer->setInterval(ZoomRepeatDelayMs);
    timer->start();
}

bool TMainForm::ZoomRepeatTick(QTimer* timer, bool& repeating)
{
    // The first tick only ends the pause before the repeat.
    if (!repeating) {
        // From here on, the timer ticks at the repeat interval and every tick zooms.
        repeating = true;
        timer->setInterval(ZoomRepeatIntervalMs);
        return false;
    }
    return true;
}

void TMainForm::ZoomInTimerTimer()
{
    if (ZoomRepeatTick(ZoomInTimer, FZoomInRepeating))
        ZoomAt(ViewportCentre(), 0.1);
}

void TMainForm::ZoomOutTimerTimer()
{
    if (ZoomRepeatTick(ZoomOutTimer, FZoomOutRepeating))
        ZoomAt(ViewportCentre(), -0.1);
}

void TMainForm::StopZoomTimers()
{
    ZoomInTimer->stop();
    ZoomOutTimer->stop();
}

void TMainForm::ScrollBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos)
{
    // Panning takes the left button with no modifier; the keypad flag alone does not count as one.
    if (button != Qt::LeftButton || (shift & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    IsMoved = true;
    ScrollBox->viewport()->setCursor(Qt::SizeAllCursor);
    // The start is kept in content coordinates, so each move keeps that point under the pointer.
    MoveStart = ViewportToContent(pos);
}

void TMainForm::ScrollBoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF pos)
{
    // Dragging continues only while the left button alone is held.
    if (IsMoved && buttons == Qt::LeftButton)
        ScrollContentPointTo(pos, MoveStart);
}

void TMainForm::ScrollBoxMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)
{
    IsMoved = false;
    ScrollBox->viewport()->unsetCursor();
}

bool TMainForm::ScrollBoxMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPointF pos)
{
    // Without Ctrl the wheel is not handled here and false is returned; with Ctrl the event is
    // taken even when the delta is zero.
    if (!(shift & Qt::ControlModifier))
        return false;
    if (wheelDelta > 0)
        ZoomAt(pos, 0.1);
    else if (wheelDelta < 0)
        ZoomAt(pos, -0.1);
    return true;
}

void TMainForm::ScrollBoxResized()
{
    RealignContent();
}

void TMainForm::RealignContent()
{
    ScrollBox->CalcContentBounds();
    ScrollBox->Realign();
    ScrollBox->CalcContentBounds();
    UpdateSizeGrips();
}

void TMainForm::ScrollBoxGesture(bool begin, bool end, qreal distance, QPointF pos)
{
    const int d = qRound(distance);
    // The first gesture event only sets the reference distance; the end event changes nothing.
    if (begin) {
        LastScale = d;
        return;
    }
    if (end)
        return;
    const QPointF p = ScrollBox->viewport()->rect().contains(pos.toPoint()) ? pos : ViewportCentre();
    // Only the direction of change counts, and the step grows with the scale: 0.2 at scale 2, 0.05
    // at scale 0.5.
    if (d > LastScale)
        ZoomAt(p, 0.1 * Scale());
    else if (d < LastScale)
        ZoomAt(p, -0.1 * Scale());
    LastScale = d;
}

// ---------------------------------------------------------------------------
// The drawn tree

void TMainForm::LoadID(int ID)
{
    FHost->LoadID(ID);
}

void TMainForm::CenterID(int ID)
{
    FHost->CenterID(ID);
}

TTreeControl* TMainForm::FindLayout(int ID) const
{
    return FHost->FindLayout(ID);
}

void TMainForm::FindPerson(int ID, QList<TTreeControl*>& list) const
{
    FHost->FindPerson(ID, list);
}

// ---------------------------------------------------------------------------
// Person actions

void TMainForm::PersonClick(int ID)
{
    // With the options menu turned off, a click opens the person editor directly.
    if (!FSettings->GetBoolean(QStringLiteral("OptionsMenu"), true)) {
        emit PersonEditorRequested(ID);
        return;
    }
    TTreeDataBase& db = *FDataBase;
    const bool bothParents = db.GetPersonInteger(ID, TreeColumns::Parent1, 0) != 0
                          && db.GetPersonInteger(ID, TreeColumns::Parent2, 0) != 0;
    // Add Parent is offered only while at least one of the two parent slots is empty.
    AddParentBtn->setVisible(!bothParents);
    static_cast<TElidedLabel*>(OpenNameLabel)
        ->SetFullText(PersonDisplayName(db.GetPersonString(ID, TreeColumns::FirstName, QString()),
                                        db.GetPersonString(ID, TreeColumns::MiddleName, QString()),
                                        db.GetPersonString(ID, TreeColumns::Surname, QString()),
                                        db.GetPersonString(ID, TreeColumns::MarryName, QString())));
    QImage photo = db.GetPersonPhoto(ID);
    if (photo.isNull())
        photo = DefaultPicture(db.GetPersonInteger(ID, TreeColumns::Gender, 0));
    OpenPhoto->setPixmap(QPixmap::fromImage(photo));
    // The panel's buttons act on this ID until the next person click.
    OpenLayoutID = ID;
    MenuLayout->HideNow();
    OpenLayout->Open();
}

void TMainForm::OpenPersonBtnClick()
{
    OpenLayout->HideNow();
    emit PersonEditorRequested(OpenLayoutID);
}

void TMainForm::AddChildrenBtnClick()
{
    OpenLayout->HideNow();
    FEdits->AddChild(OpenLayoutID);
}

void TMainForm::AddParentBtnClick()
{
    OpenLayout->HideNow();
    FEdits->AddParent(OpenLayoutID);
}

void TMainForm::AddPartnerBtnClick()
{
    OpenLayout->HideNow();
    FEdits->AddSpouse(OpenLayoutID);
}

void TMainForm::DeletePersonBtnClick()
{
    OpenLayout->HideNow();
    // The ID is read before the confirmation dialog.
    const int id = OpenLayoutID;
    if (!ConfirmDialog(Lang(TxtConfirmDeletePerson), this))
        return;
    RemovePerson(id);
}

void TMainForm::RemovePerson(int id)
{
    // Listeners hear of the removal before the edit is applied.
    emit PersonRemoving(id);
    FEdits->RemovePerson(id);
}

void TMainForm::OpenCreateLayout()
{
    CreateLayout->Open();
}

void TMainForm::CreateFirstBtnClick()
{
    CreateLayout->HideNow();
    FEdits->AddFirstPerson();
}

void TMainForm::Rectangle36Click()
{
    // Back to the tree manager once the panel has slid out; the tree stays
    // open and the manager is not listed again.
    connect(CreateLayout, &TSlideOverlay::Closed, this, [this] {
        TreeLayout->hide();
        ManagerLayout->show();
        ManagerLayout->raise();
        UpdateSizeGrips();
    }, Qt::SingleShotConnection);
    CreateLayout->Close();
}
