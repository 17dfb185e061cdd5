#include "app/Wiring.h"

#include "app/MainFrm.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/TreeManager.h"
#include "person/PersonFrm.h"
#include "treeview/TreeStyleFrm.h"
#include "treeview/TreeUndoStack.h"

void WireWindows(TMainForm& mainForm, TManagerStyleForm& managerStyleForm)
{
    // The boxes of the tree manager copy their look from the style window's
    // current values, and follow its "Apply".
    mainForm.Manager().AttachStyleForm(&managerStyleForm);
    QObject::connect(&mainForm, &TMainForm::ManagerStyleRequested, &managerStyleForm, [&managerStyleForm] {
        managerStyleForm.setWindowModality(Qt::ApplicationModal);
        managerStyleForm.show();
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

void WireTreeStyleForm(TMainForm& mainForm, TTreeStyleForm& treeStyleForm)
{
    mainForm.ApplyTreeStyle(false);
    QObject::connect(&mainForm, &TMainForm::TreeStyleRequested, &treeStyleForm, [&treeStyleForm] {
        treeStyleForm.setWindowModality(Qt::ApplicationModal);
        treeStyleForm.show();
        treeStyleForm.raise();
        treeStyleForm.activateWindow();
    });
    QObject::connect(&treeStyleForm, &TTreeStyleForm::Applied, &mainForm,
                     [&mainForm](bool resize) { mainForm.ApplyTreeStyle(resize); });
}
