/*
 * Answers a modal message box that would otherwise block a test. A 10 ms timer checks the active
 * modal widget, and the first QMessageBox it finds is read and answered once. Because polling
 * starts in the constructor, the object must exist before the code that shows the box.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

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
        // Other modal widgets are skipped, and polling goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before anything else, so a box is handled only once.
        FTimer.stop();
        FText = box->text();
        // Labels are stored without '&' mnemonic markers, so tests compare plain text.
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
        // If no button matches, the box is rejected so the test does not hang, and Answered stays
        // false.
        box->reject();
    }

    QString FButton;
    QTimer FTimer;
    bool FAnswered = false;
    QString FText;
    QStringList FButtons;
    QString FDefault;
};
