#pragma once

class TMainForm;
class TManagerStyleForm;
class TPersonForm;
class TPersonsForm;
class TSettingsForm;
class TTreeStyleForm;

/// The program's windows, for the wiring that involves all of them. A
/// window not created (a test that builds only some) is null and skipped.
struct TProgramWindows
{
    TMainForm* Main = nullptr;
    TSettingsForm* Settings = nullptr;
    TManagerStyleForm* ManagerStyle = nullptr;
    TPersonForm* Person = nullptr;
    TPersonsForm* Persons = nullptr;
    TTreeStyleForm* TreeStyle = nullptr;
};

/// Connects the program's windows to each other: every request one window
/// makes of another goes through here, so no window knows another's members.
void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm);

/// Connects the person editor and the main window both ways: the main
/// window's person actions open the editor, a removal, a tree load or the
/// tree's closing reach it; the editor undoes on the open tree's undo stack,
/// "Show in family tree" and "Delete this person" act on the drawn tree.
void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm);

/// Connects the tree style window: the tree view's menu and toolbar open it
/// modally; its "Apply" restyles the tree view. The tree view starts with
/// the style the window's creation loaded.
void WireTreeStyleForm(TMainForm& mainForm, TTreeStyleForm& treeStyleForm);

/// Connects the settings window to the main window: the main window's
/// "Settings" shows it (non-modal), full screen and the new-tree box follow
/// its switches, closing the main window closes it.
void WireSettingsForm(TMainForm& mainForm, TSettingsForm& settingsForm);

/// From now on every change of the current language (SelectLanguage, the
/// settings window's drop-down) re-texts the windows by ApplyLanguage.
/// The connection ends with the main window.
void WireLanguage(const TProgramWindows& windows);

/// Re-texts every window there is for the current language, in this order:
/// Qt's own texts, the main window (with the tree manager and its boxes),
/// the settings window, the manager style window, the person editor (with
/// its relatives' tiles), the persons list, the tree style window.
void ApplyLanguage(const TProgramWindows& windows);
/// Connects the persons list and the main window: "Search for person" shows
/// the list; a removal, a tree load, another tree file or the tree's closing
/// reach it; a row opens the tree around its person (the main window to the
/// front) and the row's button asks for the person editor as the main
/// window's own person actions do.
void WirePersonsForm(TMainForm& mainForm, TPersonsForm& personsForm);
