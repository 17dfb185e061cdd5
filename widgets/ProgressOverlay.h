#pragma once

#include <QString>

#include "widgets/SlideOverlay.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class TActivityIndicator;

/// The progress card over a window, in one of two parts: the progress part
/// (a bar, its text and "Cancel") for a job that counts its steps, or the
/// busy part (a turning indicator and "Please wait...") for one that does
/// not. "Cancel" only emits CancelClicked(); whoever started the job stops it.
///
/// Children by object name: "Layout2" (progress part), "ProgressBar1",
/// "Text3" (its text), "Rectangle45" ("Cancel"), "Layout8" (busy part),
/// "AniIndicator", "PleaseWaitLabel".
class TProgressOverlay : public TSlideOverlay
{
    Q_OBJECT
public:
    explicit TProgressOverlay(QWidget* parent);

    /// Shows the overlay at once with its progress part at 0 %.
    void ShowProgress();
    /// Shows the overlay at once with its busy part.
    void ShowBusy();
    /// Moves the bar to `value` of `maximum` (each clamped to at least
    /// `minimumMaximum`, the value to the maximum) and shows `text` beside it.
    void SetPosition(int value, int maximum, const QString& text, int minimumMaximum = 0);
    /// The captions of "Cancel" and of the busy text.
    void SetTexts(const QString& cancel, const QString& pleaseWait);

    bool ShowsProgress() const;
    bool ShowsBusy() const;

signals:
    /// The user pressed "Cancel" on the progress part.
    void CancelClicked();

private:
    QWidget* FProgressPart;
    QWidget* FBusyPart;
    QProgressBar* FBar;
    QLabel* FText;
    QAbstractButton* FCancel;
    TActivityIndicator* FIndicator;
    QLabel* FPleaseWait;
};
