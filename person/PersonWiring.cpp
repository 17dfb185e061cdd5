#include "person/PersonWiring.h"

#include <QList>
#include <QPointer>

#include "app/MainFrm.h"
#include "person/PersonFrm.h"
#include "treeview/TreeUndoStack.h"

void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm)
{
    mainForm.PersonForm = &personForm;
    // The main window may outlive the editor (a load that ends while the
    // program shuts down still reports), so its hooks hold a guarded pointer.
    const QPointer<TPersonForm> editor(&personForm);
    mainForm.ShowPersonEditor = [editor](int ID) {
        if (!editor)
            return;
        editor->LoadID(ID);
        editor->show();
        editor->raise();
        editor->activateWindow();
    };
    mainForm.PersonRemoving = [editor](int ID) {
        if (editor)
            editor->PersonRemoving(ID);
    };
    mainForm.PersonEditorBusy = [editor](bool busy) {
        if (editor)
            editor->SetTreeBusy(busy);
    };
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

