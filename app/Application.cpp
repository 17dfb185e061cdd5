#include "app/Application.h"

#include <exception>

#include "widgets/MessageDialog.h"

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
