#pragma once

#include <QPointF>
#include <QString>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include "manager/ManagerHost.h"
#include "treeview/ScrollBox.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QSizeGrip;
class QTimer;
class TAppSettings;
class TMenuEntry;
class TProgressOverlay;
class TPanelEntry;
class TSlideOverlay;
class TToolButton;
class TTreeControl;
class TTreeDataBase;
class TTreeEdits;
class TTreeManager;
class TTreeNotifier;
class TTreeUndoStack;
class TTreeViewHost;

/// Lower and upper bound of the tree view's scale for a tree of `content`
/// size (content units) in a view of `client` size: the upper bound is 4;
/// the lower bound lets the whole tree fit in the view, or is 0.05 when that
/// is smaller. `scale` is returned clamped to them.
qreal ClampedScale(qreal scale, const QSizeF& content, const QSizeF& client);

/// The program's main window: the tree manager and the tree view of the
/// current tree file, with their toolbars, menus and overlays.
///
/// Owns the application settings and the one tree store for its whole life.
/// Creating it opens "settings.db" in the data folder (DataDir must be
/// resolved first; the settings store's EDatabaseError propagates), selects
/// the language and restores the window placement. Main thread only.
///
/// Other windows never reach into it: it asks for them by signals (wired in
/// WireWindows) and its controls are found by object name.
class TMainForm : public QWidget, public TManagerHost, private TScrollBoxHandler
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- TManagerHost ---
    QWidget* HostWindow() override { return this; }
    TAppSettings& Settings() const override { return *FSettings; }
    TTreeDataBase& DataBase() const override { return *FDataBase; }
    /// File name (no folder) of the open tree; empty when none.
    QString CurrentTreeFile() const override { return CurrentTree; }
    bool Closing() const override { return IsClosing; }
    bool TreeLoading() const override;
    /// Every edit of the open tree goes through Edits(); Notifier() announces
    /// them (the drawn tree follows it), UndoStack() holds them until the
    /// tree closes.
    TTreeEdits& Edits() const { return *FEdits; }
    TTreeNotifier& Notifier() const { return *FNotifier; }
    TTreeUndoStack& UndoStack() const { return *FUndoStack; }
    /// Shows the tree view for tree file `f` (no folder), opening it when it
    /// is not the current tree; the current tree is only switched back to.
    void OpenTree(const QString& f) override;
    /// Closes the current tree file (storing its scale) and returns to the
    /// tree manager.
    void CloseTree() override;
    /// Shows a tree name in the tree view's toolbar (the current tree was renamed).
    void ShowTreeName(const QString& name) override;
    /// Shows a tree picture in the tree view's toolbar (the current tree got a new one).
    void ShowTreePhoto(const QImage& photo) override;
    /// Shows the progress overlay with its progress part at 0 %; its
    /// "Cancel" runs `cancelAction`.
    void ShowProgress(std::function<void()> cancelAction) override;
    /// Shows the progress overlay with its busy part ("Please wait...").
    void ShowBusy() override;
    void SetProgressPosition(int value, int maximum, const QString& text) override;
    void HideProgress() override;
    TSlideOverlay& OptionsOverlay() override { return *OptionsLayout; }
    void HideManagerMenu() override;

    /// The drawn tree: its scene, loader, lookups and box events.
    TTreeViewHost& Host() const { return *FHost; }
    /// The tree manager of the manager view (boxes, options panel, import).
    TTreeManager& Manager() const { return *TreeManager; }
    /// True once the first-show work has run.
    bool WasShown() const { return IsShowed; }
    /// True while the user drags the tree view.
    bool Dragging() const { return IsMoved; }
    /// The person the action menu was last opened for.
    int ActionMenuPerson() const { return OpenLayoutID; }

    // --- lifecycle ---
    /// Copies the shipped example tree into the data folder.
    void ExportExample();
    /// A file handed to the program (command line, second start): starts its
    /// import; a file that does not exist is reported, one handed over while
    /// an import runs is ignored. While a tree loads the file waits until the
    /// load has ended or was cancelled.
    void InstanceFiles(const QString& path);
    /// Brings the window to the front, restoring it when minimised.
    void ActivateFromSecondStart();
    /// Re-applies every text of the window from the current language table.
    void SetLanguage();
    /// Full-screen mode on, or off with the stored placement put back as
    /// at creation ("MainForm" keys; centred at the default size when none
    /// is stored).
    void SetFullScreen(bool on);
    /// Lists the data folder into the tree manager.
    void EnumDataDir();

    // --- the drawn tree ---
    /// Starts loading the tree around person `ID` (ignored while a load runs).
    void LoadID(int ID);
    /// Scrolls so that the first box showing `ID` is centred; nothing when
    /// the person is not drawn.
    void CenterID(int ID);
    /// The node built around `ID`, or null.
    TTreeControl* FindLayout(int ID) const;
    /// Appends every node showing `ID`, in pre-order.
    void FindPerson(int ID, QList<TTreeControl*>& list) const;

    // --- person actions ---
    /// A click on a person's box: the action menu, or the person editor when
    /// the setting "OptionsMenu" is off.
    void PersonClick(int ID);
    void OpenPersonBtnClick();
    void AddParentBtnClick();
    void AddPartnerBtnClick();
    void AddChildrenBtnClick();
    void DeletePersonBtnClick();
    /// Removes person `ID` as one undoable tree edit, without asking (the
    /// caller has asked): the person editor and persons list hear of it
    /// first, the drawing follows the notifier.
    void RemovePerson(int ID);
    void CreateFirstBtnClick();
    void Rectangle36Click();
    /// Opens the first-person panel of an empty tree.
    void OpenCreateLayout();

    // --- navigation ---
    /// Holding a zoom control: the pause before the repeat, then the time
    /// between repeated steps, in milliseconds. Taken at each press.
    int ZoomRepeatDelayMs = 500;
    int ZoomRepeatIntervalMs = 50;
    qreal Scale() const;
    void ZoomAt(QPointF p, qreal d);
    QPointF ViewportToContent(QPointF p) const;
    void ScrollContentPointTo(QPointF p, QPointF c);
    void SpeedButton1MouseDown();
    void SpeedButton1MouseUp();
    void SpeedButton2MouseDown();
    void SpeedButton2MouseUp();
    void ZoomInTimerTimer();
    void ZoomOutTimerTimer();
    void StopZoomTimers();

    // --- input of the tree view (TScrollBoxHandler) ---
    void ScrollBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos) override;
    void ScrollBoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF pos) override;
    void ScrollBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos) override;
    bool ScrollBoxMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPointF pos) override;
    void ScrollBoxResized() override;
    void ScrollBoxGesture(bool begin, bool end, qreal distance, QPointF pos) override;

    /// The homepage address for the current language.
    static QString HomepageUrl();

    // --- menus and buttons of the frame ---
    void ManagerMenuBtnClick();
    void TreeMenuBtnClick();
    void BackToManagerClick();
    void AboutClick();
    void NewTreeClick();
    void ImportTreeClick();
    void ManagerStyleClick();
    void SettingsClick();
    void TreeStyleClick();
    void SearchClick();

signals:
    /// The first-show work has run.
    void Shown();
    /// The window was closed by the user or the program; the run ends.
    void Closed();
    /// The person editor is asked to show person `id`.
    void PersonEditorRequested(int id);
    /// Person `id` is about to be removed from the tree: a window showing
    /// the person lets go of it.
    void PersonRemoving(int id);
    /// A tree load starts (true) or ends (false): windows that show the
    /// tree's persons cover themselves meanwhile.
    void TreeBusy(bool busy);
    /// The open tree is being closed: windows that show its persons close.
    void TreeClosing();
    /// The user asked for the manager style window, the settings window,
    /// the tree style window or the persons list.
    void ManagerStyleRequested();
    void SettingsRequested();
    void TreeStyleRequested();
    void PersonsListRequested();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildManagerView();
    void BuildTreeView();
    void BuildMenus();
    void BuildAboutPanel();
    void BuildProgressOverlay();
    void BuildActionMenu();
    void BuildCreatePanel();
    void NameChildren();
    void ApplyNarrowRule();
    void UpdateSizeGrips();
    void ShowManagerView();
    void ShowTreeView();
    /// Hides `hidden`, shows `shown` under the overlays that are visible.
    void SwitchView(QWidget* shown, QWidget* hidden);
    /// Every overlay of the window, bottom to top.
    QList<TSlideOverlay*> Overlays() const;
    void FirstShow();
    void ConnectHost();
    /// Realigns the content and recomputes the scroll range.
    void RealignContent();
    QPointF KeyAnchor() const;
    QPointF ViewportCentre() const;
    void WireZoomButton(QAbstractButton* button, bool zoomIn);
    void HandOverHeldFile();
    void StartZoomRepeat(QTimer* timer, bool& repeating);
    /// One tick of a zoom timer: false for the tick that ends the pause.
    bool ZoomRepeatTick(QTimer* timer, bool& repeating);

    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TTreeDataBase> FDataBase;
    std::unique_ptr<TTreeViewHost> FHost;
    TTreeManager* TreeManager = nullptr;

    // --- state (all zero, false or empty after creation) ---
    QString CurrentTree;      ///< file name (no folder) of the open tree; empty when none
    int LastScale = 0;        ///< finger distance of the last pinch event
    bool IsMoved = false;     ///< a drag of the tree view is in progress
    QPointF MoveStart;        ///< content point grabbed when the drag began
    bool IsShowed = false;    ///< the first-show work has run
    bool IsClosing = false;   ///< the window is closing

    TScrollBox* ScrollBox = nullptr;
    QTimer* ZoomInTimer = nullptr;
    QTimer* ZoomOutTimer = nullptr;

    // --- frame: layers and controls ---
    QWidget* ManagerLayout = nullptr;       ///< tree manager view
    QWidget* TreeLayout = nullptr;          ///< tree view
    TSlideOverlay* Layout4 = nullptr;       ///< manager menu
    TSlideOverlay* MenuLayout = nullptr;    ///< tree-view menu
    TSlideOverlay* OptionsLayout = nullptr; ///< tree options panel (tree manager)
    TSlideOverlay* OpenLayout = nullptr;    ///< action menu
    TSlideOverlay* CreateLayout = nullptr;  ///< first-person panel
    TSlideOverlay* AboutLayout = nullptr;   ///< About panel
    TProgressOverlay* ProgressLayout = nullptr;
    /// What the progress part's "Cancel" does; set by whoever shows it.
    std::function<void()> ProgressCancelAction;

    QWidget* ManagerTitleBar = nullptr;
    QWidget* TreeToolBar = nullptr;
    QScrollArea* ManagerScrollBox = nullptr; ///< scrolling area of the tree boxes
    QLabel* TreeNameLabel = nullptr;
    QLabel* TreePhotoBox = nullptr;

    // toolbar buttons, left to right
    TToolButton *NewTreeBtn = nullptr, *ImportTreeBtn = nullptr, *ManagerStyleBtn = nullptr,
                *ManagerSettingsBtn = nullptr, *ManagerMenuBtn = nullptr;
    TToolButton *BackToManagerBtn = nullptr, *ZoomInBtn = nullptr, *ZoomOutBtn = nullptr,
                *TreeStyleBtn = nullptr, *SearchBtn = nullptr, *TreeSettingsBtn = nullptr,
                *TreeMenuBtn = nullptr;
    // menu entries
    TMenuEntry *MNewTree = nullptr, *MImportTree = nullptr, *MManagerStyle = nullptr,
               *MManagerSettings = nullptr, *MManagerAbout = nullptr, *MManagerClose = nullptr;
    TMenuEntry *MBackToManager = nullptr, *MZoomIn = nullptr, *MZoomOut = nullptr, *MTreeStyle = nullptr,
               *MSearch = nullptr, *MTreeSettings = nullptr, *MTreeAbout = nullptr, *MTreeClose = nullptr;

    // About panel
    QLabel* AboutVersionLabel = nullptr;
    QLabel* AboutHomepageLabel = nullptr;
    QAbstractButton* AboutCloseBtn = nullptr;

    // action menu and first-person panel
    QLabel* OpenPhoto = nullptr;
    QLabel* OpenNameLabel = nullptr;
    TPanelEntry *OpenPersonBtn = nullptr, *AddParentBtn = nullptr, *AddPartnerBtn = nullptr,
                *AddChildrenBtn = nullptr, *DeletePersonBtn = nullptr;
    TPanelEntry *CreateFirstBtn = nullptr, *Rectangle36 = nullptr;
    int OpenLayoutID = 0; ///< the person the action menu was opened for

    // size grips
    QSizeGrip* TreeSizeGrip = nullptr;
    QWidget* TreeGripFiller = nullptr;
    QSizeGrip* ManagerSizeGrip = nullptr;
    QWidget* ManagerGripFiller = nullptr;

    std::unique_ptr<TTreeNotifier> FNotifier;
    std::unique_ptr<TTreeEdits> FEdits;
    std::unique_ptr<TTreeUndoStack> FUndoStack;
    /// A file handed over during a load, imported once the load has ended.
    /// The zoom control a real press went to, until it is released.
    QAbstractButton* FZoomPressOn = nullptr;
    bool FZoomInRepeating = false;  ///< the zoom-in timer is past its pause
    bool FZoomOutRepeating = false;
};
