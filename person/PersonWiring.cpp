#include "person/PersonWiring.h"

#include <QList>

#include "app/MainFrm.h"
#include "person/PersonFrm.h"
#include "treeview/TreeControl.h"

void WirePersonForm(TMainForm& mainForm, TPersonForm& personForm)
{
    mainForm.PersonForm = &personForm;
    mainForm.ShowPersonEditor = [&personForm](int ID) {
        personForm.LoadID(ID);
        personForm.show();
        personForm.raise();
        personForm.activateWindow();
    };
    mainForm.PersonRemoving = [&personForm](int ID) { personForm.PersonRemoving(ID); };
    mainForm.PersonEditorBusy = [&personForm](bool busy) { personForm.SetTreeBusy(busy); };
    QObject::connect(&personForm, &TPersonForm::PersonDataChanged, &mainForm, [&mainForm](int ID) {
        QList<TTreeControl*> nodes;
        mainForm.FindPerson(ID, nodes);
        for (TTreeControl* node : nodes)
            node->SetPersonData(ID);
    });
    QObject::connect(&personForm, &TPersonForm::ShowInTreeRequested, &mainForm, [&mainForm](int ID) {
        if (mainForm.FindLayout(ID))
            mainForm.CenterID(ID);
        else
            mainForm.LoadID(ID);
    });
    QObject::connect(&personForm, &TPersonForm::RemovePersonRequested, &mainForm,
                     [&mainForm](int ID) { mainForm.RemovePerson(ID); });
}

