#pragma once

class TMainForm;
class TPersonForm;

/// Connects the person editor and the main window both ways: the main
/// window's person actions open the editor, a removal or a tree load reach
/// it; the editor undoes on the open tree's undo stack, "Show in family
/// tree" and "Delete this person" act on the drawn tree.
void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm);
