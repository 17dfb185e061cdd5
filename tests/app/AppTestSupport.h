#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>

#include <memory>

#include "TestSupport.h"

/// Path of the real program built beside the tests.
inline QString ProgramPath()
{
    return QStringLiteral(VELMORA_PROGRAM_PATH);
}

/// Environment for a child process of the program: the test's scratch HOME
/// and temporary folder, the offscreen platform.
inline QProcessEnvironment ChildEnvironment(const QString& home, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

/// Answers the next modal message box with the button whose text is
/// `buttonText`, remembering the box's text. Polls until the box appears.
class TDialogAnswer : public QObject
{
public:
    explicit TDialogAnswer(QString buttonText)
        : FButton(std::move(buttonText))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }
    bool Answered() const { return FAnswered; }
    const QString& Text() const { return FText; }
    const QStringList& Buttons() const { return FButtons; }
    QString DefaultButton() const { return FDefault; }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        FTimer.stop();
        FText = box->text();
        for (QAbstractButton* b : box->buttons())
            FButtons << b->text().remove(QLatin1Char('&'));
        if (box->defaultButton())
            FDefault = box->defaultButton()->text().remove(QLatin1Char('&'));
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == FButton) {
                FAnswered = true;
                b->click();
                return;
            }
        box->reject();
    }

    QString FButton;
    QTimer FTimer;
    bool FAnswered = false;
    QString FText;
    QStringList FButtons;
    QString FDefault;
};
