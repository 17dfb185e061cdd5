#pragma once

class TMainForm;
class TManagerStyleForm;

/// Connects the program's windows to each other: every request one window
/// makes of another goes through here, so no window knows another's members.
void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm);
