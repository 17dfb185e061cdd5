#include "widgets/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

const QString Title = QStringLiteral("Velmora");

void ShowWithOk(QMessageBox::Icon icon, const QString& message, QWidget* parent, const QString& objectName)
{
    QMessageBox box(icon, Title, message, QMessageBox::NoButton, parent);
    // An explicit caption: the platform's translation of the standard button
    // would not follow the program's own language.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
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
    QMessageBox box(QMessageBox::Question, Title, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setObjectName(objectName);
    return box.exec() == QMessageBox::Yes;
}
