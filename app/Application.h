#pragma once

#include <QApplication>
#include <QString>

#include <functional>

/// Runs `handler` and shows any exception that leaves it in the error dialog;
/// the program then goes on. Returns the handler's result, or false after an
/// exception.
bool RunGuarded(const std::function<bool()>& handler);

/// The program's application object. Every event goes through
/// RunGuarded, so an exception thrown by a slot or event handler is shown to
/// the user instead of ending the program.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
