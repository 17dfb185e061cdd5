#include "app/Wiring.h"

#include <QPointer>

#include "app/MainFrm.h"
#include "app/QtTranslation.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/TreeManager.h"
#include "person/PersonFrm.h"
#include "settings/LangUtils.h"
#include "settings/SettingsFrm.h"
#include "treeview/TreeUndoStack.h"

void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm)
{
    // The boxes of the tree manager copy their look from the style window's
    // current values, and follow its "Apply".
    mainForm.Manager().AttachStyleForm(&managerStyleForm);
    QObject::connect(&mainForm, &TMainForm::ManagerStyleRequested, &managerStyleForm, [&managerStyleForm] {
        managerStyleForm.setWindowModality(Qt::ApplicationModal);
        managerStyleForm.show();
        // Brought to the front itself: without a window manager that does
        // it, the window would stay stacked below the main window.
        managerStyleForm.raise();
        managerStyleForm.activateWindow();
    });
}

void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm)
{
    // The connections have the editor as their context object, so they end
    // with it: the main window may outlive the editor (a load that ends
    // while the program shuts down still reports).
    QObject::connect(&mainForm, &TMainForm::PersonEditorRequested, &personForm, [&personForm](int ID) {
        personForm.LoadID(ID);
        personForm.show();
        personForm.raise();
        personForm.activateWindow();
    });
    QObject::connect(&mainForm, &TMainForm::PersonRemoving, &personForm, &TPersonForm::PersonRemoving);
    QObject::connect(&mainForm, &TMainForm::TreeBusy, &personForm, &TPersonForm::SetTreeBusy);
    QObject::connect(&mainForm, &TMainForm::TreeClosing, &personForm, &QWidget::close);
    personForm.SetUndoStack(&mainForm.UndoStack());
    QObject::connect(&personForm, &TPersonForm::ShowInTreeRequested, &mainForm, [&mainForm](int ID) {
        if (mainForm.FindLayout(ID))
            mainForm.CenterID(ID);
        else
            mainForm.LoadID(ID);
    });
    QObject::connect(&personForm, &TPersonForm::RemovePersonRequested, &mainForm,
                     [&mainForm](int ID) { mainForm.RemovePerson(ID); });
}

void WireSettingsForm(TMainForm& mainForm, TSettingsForm& settingsForm)
{
    QObject::connect(&mainForm, &TMainForm::SettingsRequested, &settingsForm, [&settingsForm] {
        settingsForm.show();
        settingsForm.raise();
        settingsForm.activateWindow();
    });
    QObject::connect(&settingsForm, &TSettingsForm::FullScreenChanged, &mainForm, &TMainForm::SetFullScreen);
    QObject::connect(&settingsForm, &TSettingsForm::ShowCreateNewChanged, &mainForm, [&mainForm](bool on) {
        if (on)
            mainForm.Manager().CreateNewTreeRect();
        else
            mainForm.Manager().FreeNewTreeRect();
    });
    QObject::connect(&mainForm, &TMainForm::Closed, &settingsForm, &QWidget::close);
}

namespace {

/// The windows as guarded pointers: a window that is gone by the time the
/// language changes is skipped.
struct TGuardedWindows
{
    QPointer<TMainForm> Main;
    QPointer<TSettingsForm> Settings;
    QPointer<TManagerStyleForm> ManagerStyle;
    QPointer<TPersonForm> Person;

    TProgramWindows Present() const { return {Main, Settings, ManagerStyle, Person}; }
};

} // namespace

void WireLanguage(const TProgramWindows& windows)
{
    if (!windows.Main)
        return;
    const TGuardedWindows guarded{windows.Main, windows.Settings, windows.ManagerStyle, windows.Person};
    QObject::connect(&LanguageNotifier(), &TLanguageNotifier::LanguageChanged, windows.Main,
                     [guarded] { ApplyLanguage(guarded.Present()); });
}

void ApplyLanguage(const TProgramWindows& windows)
{
    // Qt's own texts first: installing its translation re-texts Qt's
    // widgets, which the windows' own texts then override where they set them.
    ApplyQtTranslation(LanguageCode());
    if (windows.Main)
        windows.Main->SetLanguage();
    if (windows.Settings)
        windows.Settings->SetLanguage();
    if (windows.ManagerStyle)
        windows.ManagerStyle->SetLanguage();
    if (windows.Person)
        windows.Person->SetLanguage();
}
