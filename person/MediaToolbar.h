#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <vector>

#include "settings/LangUtils.h"

class QAbstractButton;
class TSlideOverlay;

/// What a button of a media page's toolbar does.
enum class TMediaAction {
    Add,        ///< "Add photo", "Add document"
    SaveTo,     ///< "Save to..."
    Share,      ///< "Share" (never shown on this platform)
    Delete,     ///< "Delete", after the confirmation
    Back,
    Next,
    ZoomIn,
    ZoomOut,
    SelectMode, ///< "Select mode"
    SelectAll,  ///< "Select all/none"
    SingleView, ///< "Single view mode"
    MultiView,  ///< "Multi view mode"
};

/// One button of a media toolbar and, when `InMenu`, its entry in the
/// drop-down.
struct TMediaActionDef
{
    /// `HideBelow` values besides a width.
    static constexpr int AlwaysShown = 0;
    static constexpr int NeverShown = -1;

    TMediaAction Action;
    QString Icon;     ///< name in the program's icon set
    TLangKey Hint;    ///< the button's hint and the entry's text
    int HideBelow;    ///< toolbar width under which the button hides, or AlwaysShown / NeverShown
    bool InMenu;
};

/// Whether a button that hides below `hideBelow` is shown on a toolbar
/// `width` wide.
bool MediaButtonShown(int hideBelow, int width);

/// The base of the object names of an action's controls: "Add", "SaveTo",
/// ...; the button is that followed by "Btn", the menu entry "M" before it.
QString MediaActionName(TMediaAction action);

/// The toolbar of the Photos and Documents pages of the person editor: a row
/// of square icon buttons (each hidden under its width), a "Menu" button and
/// its drop-down listing the same actions, the selection-mode and
/// select-all toggles and the delete confirmation.
///
/// Every menu entry is enabled exactly when its button is (SetActionEnabled
/// sets both); a menu entry runs what its button runs and closes the
/// drop-down. The drop-down covers `page` (the widget it is a layer of,
/// normally the toolbar's parent): min(250, page width) wide, a left margin
/// of 10 when the page is at least 250 wide, opening and closing by growing
/// and shrinking its height over MenuAnimationMs. Escape closes it.
///
/// Selection rules: "Select mode" toggles selection mode; turning it on
/// enables "Save to...", "Share" and "Delete", turning it off disables them;
/// either way the select-all toggle goes off. "Select all/none" turns
/// selection mode on, flips its own toggle and enables the three actions.
/// "Delete" asks "Are you sure you want to delete the selected files?"
/// (Yes / No, No the default) and emits DeleteConfirmed only on Yes.
///
/// Controls by object name: MediaActionName + "Btn" for each button,
/// "M" + MediaActionName for each entry, "MenuBtn", and the drop-down
/// "MenuLayout" (a child of `page`).
class TMediaToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 40;

    TMediaToolbar(std::vector<TMediaActionDef> actions, QWidget* page, QWidget* parent);

    /// The toolbar button and the menu entry of an action (null when the
    /// toolbar has none, or the action is not in the menu).
    QAbstractButton* Button(TMediaAction action) const;
    QAbstractButton* MenuEntry(TMediaAction action) const;
    QAbstractButton* MenuButton() const { return FMenuBtn; }
    TSlideOverlay* Menu() const { return FMenu; }

    /// Enables or disables an action: its button and its menu entry together.
    void SetActionEnabled(TMediaAction action, bool enabled);
    bool ActionEnabled(TMediaAction action) const;

    /// Selection mode and the select-all toggle.
    bool SelectMode() const { return FSelectMode; }
    bool SelectAll() const { return FSelectAll; }
    /// Turns selection mode on or off with the rules of "Select mode" (the
    /// three actions follow, select-all goes off) and emits SelectModeChanged.
    void SetSelectMode(bool on);
    /// What "Select all/none" does; emits SelectAllChanged with the new value.
    void ToggleSelectAll();
    /// Enables "Save to...", "Share" and "Delete" exactly while selection
    /// mode is on (a page coming back from a view that disabled them).
    void ApplySelectionRule();
    /// Selection mode and select-all off without a signal, the drop-down
    /// hidden at once (a new person is loaded).
    void Reset();

    void OpenMenu();
    /// Closes the drop-down with its animation.
    void CloseMenu();
    bool MenuOpen() const;

    /// Hints, entry texts and accessible names in the current language.
    void SetLanguage();

    /// Length of the drop-down's animation; tests set 0.
    void SetMenuAnimationMs(int ms);

signals:
    /// An action other than "Delete", "Select mode" and "Select all/none"
    /// was chosen (by its button or its entry).
    void Triggered(TMediaAction action);
    /// "Delete" was chosen and confirmed.
    void DeleteConfirmed();
    /// Selection mode went on or off ("Select mode", SetSelectMode); the
    /// check boxes show unchecked, or hide and uncheck.
    void SelectModeChanged(bool on);
    /// "Select all/none": every check box shows and takes `checked`.
    void SelectAllChanged(bool checked);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TControls
    {
        TMediaActionDef Def;
        QAbstractButton* Button = nullptr;
        QAbstractButton* Entry = nullptr;
    };

    void Run(TMediaAction action);
    void ArrangeButtons();
    void SetSelectionActions(bool enabled);
    const TControls* Find(TMediaAction action) const;

    QWidget* FPage;
    std::vector<TControls> FControls;
    QAbstractButton* FMenuBtn = nullptr;
    TSlideOverlay* FMenu = nullptr;
    bool FSelectMode = false;
    bool FSelectAll = false;
};
