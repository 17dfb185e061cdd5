#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>

#include "treeview/TreeLayout.h"

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class TAppSettings;
class TLoadThread;
class TTreeControl;
class TTreeDataBase;
class TTreeStyle;
struct TTreeChanges;

/// The tree view's side of the main window: the scene with the drawn tree,
/// the loader and its progress, the lookups by person, and the box events.
/// The main window adopts one host: it shows Scene() in its scroll view
/// (passing the view to SetView so that CenterID can scroll it), connects
/// its progress overlay to the load signals and its scroll handlers and
/// person action to the box signals, and frees the drawing when a load ends
/// with CloseTreeRequested.
///
/// Main thread only (the loader calls FindLayout from its thread while the
/// main thread waits). The store, settings and template must outlive the
/// host. The scene holds nothing but the drawing: the content layer with
/// the root node.
class TTreeViewHost : public QObject
{
    Q_OBJECT

public:
    TTreeViewHost(TTreeDataBase& db, TAppSettings& settings, TTreeStyle& style, QObject* parent = nullptr);
    /// Stops a running load (serving its steps until it ends) and frees the drawing.
    ~TTreeViewHost() override;

    TTreeDataBase& DataBase() const { return FDataBase; }
    TAppSettings& Settings() const { return FSettings; }
    TTreeStyle& Style() const { return FStyle; }
    QGraphicsScene* Scene() const { return FScene; }
    /// The item the root node is placed on (hidden while a load runs).
    QGraphicsItem* ContentLayer() const { return FContent; }
    /// The root node of the drawing, or null.
    TTreeControl* Root() const { return FRoot; }
    /// The view CenterID scrolls; may be null.
    void SetView(QGraphicsView* view) { FView = view; }
    QGraphicsView* View() const { return FView; }

    /// Creates a node and places it on the content layer as the new root
    /// (the previous root, if any, is for the caller to re-hang or free).
    TTreeControl* CreateRootNode();
    /// Frees the root node and so the whole drawing. Not while a load runs.
    void ClearDrawing();
    /// The root node's rectangle in scene coordinates (empty without root).
    QRectF DrawingRect() const;
    /// Sets the scene's extent to the drawing. Done after loads and whenever
    /// the root node is re-arranged; call it after moving the root node.
    void UpdateSceneExtent();
    /// The template's current box look, shared by every box styled with it.
    std::shared_ptr<const TreeLayout::TBoxLook> BoxLook();

    /// Update mode: node arrangements are collected and done once, children
    /// before parents, when the update ends. Used around loads.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdating; }

    // --- loading ---
    /// Starts loading around person ID, unless a load is still running (then
    /// nothing happens, not even storing "CurrentID"). Stores ID as tree
    /// setting "CurrentID", announces LoadStarted with progress 0, hides the
    /// content layer, enters update mode and starts the loader.
    void LoadID(int ID);
    /// Ends the load display: content shown, pending arrangements done,
    /// scene extent recomputed, LoadStopped emitted.
    void StopThread();
    /// A failed load: LoadFailed(s) (the main window shows the error and
    /// returns when it is dismissed), StopThread, then CloseTreeRequested.
    /// Inside the loader's own step the close follows once the loader has
    /// ended: the tree cannot close under a loader that still runs.
    void ErrorThread(const QString& s);
    /// Cancel of a running load: stop the loader and wait for it (serving
    /// its steps), free it, StopThread, then CloseTreeRequested. From inside
    /// one of the loader's steps the same happens once the loader has ended.
    void LoadProgressCancelBtnClick();
    /// Scrolls the view so that the first box showing ID is centred, and
    /// emits CenterRequested with that box's centre. Nothing when ID is not
    /// drawn.
    void CenterID(int ID);
    /// The node whose own person is ID, first in pre-order from the root;
    /// null when there is none. Uses an index, not a walk over the drawing.
    TTreeControl* FindLayout(int ID) const;
    /// Appends, in pre-order, every node with a box showing ID (each node
    /// once). Does not clear the list.
    void FindPerson(int ID, QList<TTreeControl*>& list) const;

    /// The generation limit of later loads: -1 (the default) takes it from
    /// the application settings at each load, 0 means none, N > 0 is N.
    void SetGenerationLimit(int limit) { FGenerationLimit = limit; }
    int GenerationLimit() const { return FGenerationLimit; }
    /// The limit the next load uses (0: none): the one set, else the
    /// application settings ("LimitGenerations", "MaxGenerations"; a limit
    /// switched on without a stored number is SettingDefaults::MaxGenerations).
    int EffectiveGenerationLimit() const;

    // --- following the edits ---
    /// Brings the drawing up to date after an edit, or its undo or redo (the
    /// notifier's Changed). Boxes show the new data; partners, child nodes
    /// and lines follow in place as far as that shows the family as the
    /// person actions describe; a new parent or child of the edit's person
    /// reloads around that person when a node is built around it. After a
    /// removal, an unlink, an undo or a redo the drawing then equals a fresh
    /// load of the file, or a reload around the tree's current person makes
    /// it so (around the first person when it is gone; DrawingEmptied when
    /// no person is left). Ignored while a load runs.
    void ApplyChanges(const TTreeChanges& changes);
    /// Whether the drawing is what a fresh load around the tree's current
    /// person ("CurrentID", or the first person) would draw.
    bool MatchesFreshLoad();

    /// The running or last finished loader, or null.
    TLoadThread* LoadThread() const { return FLoadThread.get(); }
    /// Whether a loader is running.
    bool IsLoading() const;
    /// Serves the loader's steps until it has finished, and returns true
    /// (at once without a running loader). Returns false without waiting
    /// when called from inside one of the loader's steps, where the loader
    /// cannot finish before the step returns.
    bool WaitForLoad();
    /// Asks a running loader to stop and waits for it as WaitForLoad does.
    bool StopLoad();
    /// Emits CloseTreeRequested once the running loader has ended (at once
    /// when none runs). For a close asked for inside one of its steps.
    void CloseWhenLoadEnds();

    /// The pause of later loaders after 100 %, in milliseconds.
    int LoadEndPauseMs() const { return FLoadEndPauseMs; }
    void SetLoadEndPauseMs(int ms) { FLoadEndPauseMs = ms; }

    /// Progress model of the overlay.
    int ProgressValue() const { return FProgressValue; }
    int ProgressMaximum() const { return FProgressMaximum; }
    const QString& ProgressText() const { return FProgressText; }
    /// Sets the progress and emits ProgressChanged (the loader's UpdateProgress).
    void SetProgress(int value, int maximum);

signals:
    /// A load began: show the progress overlay and cover the person editor.
    void LoadStarted();
    void ProgressChanged(int value, int maximum, const QString& text);
    /// The load display ended: hide the overlays.
    void LoadStopped();
    /// A load failed with this message; show it (modally) to the user.
    void LoadFailed(const QString& message);
    /// Close the tree and return to the tree manager (after an error or a cancel).
    void CloseTreeRequested();
    /// The drawing was changed in place by an edit: realign the view.
    void DrawingChanged();
    /// An edit left the tree without persons; the drawing is gone.
    void DrawingEmptied();
    /// The loader has ended (after its last step; once per load). The
    /// store is free for the main thread again.
    void LoadEnded();
    /// CenterID centred the view on this scene point.
    void CenterRequested(QPointF scenePoint);
    /// Mouse input on a person box, forwarded to the scroll view's own
    /// handlers. Positions are in the view's viewport coordinates (scene
    /// coordinates when the event did not come through a view).
    void BoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void BoxMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF position);
    void BoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    /// A click (no drag) on the box of person ID: the person action. Queued,
    /// so the handler may free the drawing.
    void PersonClicked(int ID);

private:
    friend class TTreeControl;
    friend class TPersonBox;
    friend class TExpandButton;

    // index upkeep, called by the nodes
    void IndexOwnPerson(TTreeControl* node, int oldID, int newID);
    void IndexEntryAdded(TTreeControl* node, int ID);
    void IndexEntryRemoved(TTreeControl* node, int ID);
    void PlaceOnContent(TTreeControl* node);
    /// Frees a node that is no longer in any node's Childs.
    void FreeNode(TTreeControl* node);
    void FlushPolish();
    void DetachTopDown(TTreeControl* node);
    void JoinScene();
    void MarkDirty(TTreeControl* node);
    void ArrangePending();
    void ExpandClick(int ID);
    bool InDrawing(const TTreeControl* node) const;
    void CreateContentLayer();
    /// The person a fresh load of the file starts with, or 0 for none.
    int FreshStartID();
    /// MatchesFreshLoad for a start person already looked up.
    bool MatchesFreshLoadFrom(int start);
    /// Calls `fn` on every node showing ID.
    template <class Fn>
    void ForEachShowing(int ID, Fn fn);
    /// The loader has ended: a close held back until then is done now.
    void LoaderEnded();

    TTreeDataBase& FDataBase;
    TAppSettings& FSettings;
    TTreeStyle& FStyle;
    QGraphicsScene* FScene = nullptr;
    QGraphicsItem* FContent = nullptr;
    QGraphicsView* FView = nullptr;
    TTreeControl* FRoot = nullptr;
    std::unique_ptr<TLoadThread> FLoadThread;
    std::shared_ptr<const TreeLayout::TBoxLook> FBoxLook;
    bool FUpdating = false;
    bool FClearing = false;
    bool FContentHidden = false;
    bool FCloseWhenEnded = false;
    bool FEndReported = true;
    int FGenerationLimit = -1;
    int FLoadEndPauseMs = 100;
    int FProgressValue = 0;
    int FProgressMaximum = 0;
    QString FProgressText;
    QHash<int, QList<TTreeControl*>> FOwnIndex;  ///< own person -> nodes
    QHash<int, QList<TTreeControl*>> FShowIndex; ///< shown person -> nodes, once per entry
};
