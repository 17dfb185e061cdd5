#include "widgets/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "settings/LangUtils.h"

namespace {

const QString Title = QStringLiteral("Velmora");

void ShowWithOk(QMessageBox::Icon icon, const QString& message, QWidget* parent, const QString& objectName)
{
    QMessageBox box(icon, Title, message, QMessageBox::NoButton, parent);
    // Captions from the program's own table: the platform's translation of
    // the standard buttons would not follow the program's language.
    QPushButton* ok = box.addButton(Lang(TxtOK), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setObjectName(objectName);
    box.exec();
}

} // namespace

void ShowErrorDialog(const QString& message, QWidget* parent)
{
    ShowWithOk(QMessageBox::Critical, message, parent, QStringLiteral("ErrorDialog"));
}

void ShowMessageDialog(const QString& message, QWidget* parent, const QString& objectName)
{
    ShowWithOk(QMessageBox::Information, message, parent, objectName);
}

bool ConfirmDialog(const QString& question, QWidget* parent, const QString& objectName)
{
    QMessageBox box(QMessageBox::Question, Title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(Lang(TxtYes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Lang(TxtNo), QMessageBox::NoRole);
    box.setDefaultButton(no);
    // Escape and the window's close button answer "No".
    box.setEscapeButton(no);
    box.setObjectName(objectName);
    box.exec();
    return box.clickedButton() == yes;
}
