#pragma once

#include <QString>

#include <functional>

class QImage;
class QWidget;
class TAppSettings;
class TSlideOverlay;
class TTreeDataBase;

/// What the tree manager needs from the window it lives in: the stores, the
/// tree view's open tree, the progress overlay and the options panel. The
/// main window implements it; the manager knows nothing else of it.
class TManagerHost
{
public:
    virtual ~TManagerHost() = default;

    /// The window: parent of the manager's dialogs.
    virtual QWidget* HostWindow() = 0;
    virtual TAppSettings& Settings() const = 0;
    /// The one tree store; open while a tree is shown.
    virtual TTreeDataBase& DataBase() const = 0;
    /// File name (no folder) of the open tree; empty when none.
    virtual QString CurrentTreeFile() const = 0;
    /// True once the window has begun to close.
    virtual bool Closing() const = 0;
    /// True while the tree view loads a tree: it reads the store and holds
    /// the progress overlay until then.
    virtual bool TreeLoading() const = 0;

    /// Shows the tree view for tree file `f` (no folder).
    virtual void OpenTree(const QString& f) = 0;
    /// Closes the open tree and returns to the manager.
    virtual void CloseTree() = 0;
    /// The open tree was renamed / got a new picture: the tree view's toolbar follows.
    virtual void ShowTreeName(const QString& name) = 0;
    virtual void ShowTreePhoto(const QImage& photo) = 0;

    /// The progress overlay: its progress part at 0 % ("Cancel" runs
    /// `cancelAction`), its busy part, a new position, hidden.
    virtual void ShowProgress(std::function<void()> cancelAction) = 0;
    virtual void ShowBusy() = 0;
    virtual void SetProgressPosition(int value, int maximum, const QString& text) = 0;
    virtual void HideProgress() = 0;

    /// The overlay that holds the tree options panel (the manager fills it).
    virtual TSlideOverlay& OptionsOverlay() = 0;
    /// Hides the manager's drop-down menu at once.
    virtual void HideManagerMenu() = 0;
};
