#pragma once

class TMainForm;
class TManagerStyleForm;
class TPersonForm;
class TTreeStyleForm;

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
