#include "app/Application.h"

#include <QMessageBox>
#include <QPushButton>

#include <exception>


void ShowErrorDialog(const QString& message, QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"), message, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setObjectName(QStringLiteral("ErrorDialog"));
    box.exec();
}

bool RunGuarded(const std::function<bool()>& handler)
{
    QString message;
    try {
        return handler();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    // Shown outside the catch block, so a second fault while the dialog runs
    // its own event loop does not happen inside exception handling.
    ShowErrorDialog(message);
    return false;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}
