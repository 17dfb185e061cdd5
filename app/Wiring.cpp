#include "app/Wiring.h"

#include "app/MainFrm.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/TreeManager.h"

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
