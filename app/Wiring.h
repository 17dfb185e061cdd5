#pragma once

class TMainForm;
class TManagerStyleForm;
class TPersonForm;
class TSettingsForm;

/// The program's windows, for the wiring that involves all of them. A
/// window not created (a test that builds only some) is null and skipped.
struct TProgramWindows
{
    TMainForm* Main = nullptr;
    TSettingsForm* Settings = nullptr;
    TManagerStyleForm* ManagerStyle = nullptr;
    TPersonForm* Person = nullptr;
};

/// Connects the program's windows to each other: every request one window
/// makes of another goes through here, so no window knows another's members.
void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm);

/// Connects the person editor and the main window both ways: the main
/// window's person actions open the editor, a removal, a tree load or the
/// tree's closing reach it; the editor undoes on the open tree's undo stack,
/// "Show in family tree" and "Delete this person" act on the drawn tree.
void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm);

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
/// its relatives' tiles).
void ApplyLanguage(const TProgramWindows& windows);
