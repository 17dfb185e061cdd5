#pragma once

class TMainForm;
class TManagerStyleForm;
class TPersonForm;
class TPersonsForm;

/// Connects the program's windows to each other: every request one window
/// makes of another goes through here, so no window knows another's members.
void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm);

/// Connects the person editor and the main window both ways: the main
/// window's person actions open the editor, a removal, a tree load or the
/// tree's closing reach it; the editor undoes on the open tree's undo stack,
/// "Show in family tree" and "Delete this person" act on the drawn tree.
void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm);

/// Connects the persons list and the main window: "Search for person" shows
/// the list; a removal, a tree load, another tree file or the tree's closing
/// reach it; a row opens the tree around its person (the main window to the
/// front) and the row's button asks for the person editor as the main
/// window's own person actions do.
void WirePersonsForm(TMainForm& mainForm, TPersonsForm& personsForm);
