/*
 * Shows the progress of a job on a card overlay, either as a bar with a text and a cancel entry or
 * as a busy indicator with a waiting text. Both parts sit in the overlay's content layout, and
 * only one is visible at a time. ShowProgress() and ShowBusy() choose the part and show the card
 * at once through the base class's ShowNow(), with no animation. SetPosition() then updates the
 * bar, and SetTexts() supplies the translated captions. The cancel entry only forwards its click
 * as CancelClicked().
 */
#include "widgets/ProgressOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/ActivityIndicator.h"
#include "widgets/PanelEntry.h"
#include "widgets/WhiteLabel.h"

TProgressOverlay::TProgressOverlay(QWidget* parent)
    : TSlideOverlay(TKind::Card, parent)
{
    auto* v = new QVBoxLayout(Content());
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(0);

    FProgressPart = new QWidget(Content());
    FProgressPart->setObjectName(QStringLiteral("Layout2"));
    auto* pv = new QVBoxLayout(FProgressPart);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(10);
    auto* row = new QHBoxLayout;
    FBar = new QProgressBar(FProgressPart);
    FBar->setObjectName(QStringLiteral("ProgressBar1"));
    FBar->setTextVisible(false);
    FBar->setFixedHeight(10);
    // The bar carries its own colours, so it keeps this look whatever style sheet its parents
    // have.
    FBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #3c4043; border: none; border-radius: 5px; }"
        "QProgressBar::chunk { background: #8ab4f8; border-radius: 5px; }"));
    row->addWidget(FBar, 1);
    FText = WhiteLabel(FProgressPart);
    FText->setObjectName(QStringLiteral("Text3"));
    FText->setMinimumWidth(48);
    FText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(FText);
    pv->addLayout(row);
    FCancel = new TPanelEntry(QStringLiteral("cancel"), FProgressPart);
    FCancel->setObjectName(QStringLiteral("Rectangle45"));
    // The click is only forwarded; stopping the job is up to whoever listens to the signal.
    connect(FCancel, &QAbstractButton::clicked, this, &TProgressOverlay::CancelClicked);
    pv->addWidget(FCancel);
    v->addWidget(FProgressPart);

    FBusyPart = new QWidget(Content());
    FBusyPart->setObjectName(QStringLiteral("Layout8"));
    auto* bh = new QHBoxLayout(FBusyPart);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(14);
    FIndicator = new TActivityIndicator(FBusyPart);
    FIndicator->setObjectName(QStringLiteral("AniIndicator"));
    bh->addWidget(FIndicator);
    FPleaseWait = WhiteLabel(FBusyPart, 1);
    FPleaseWait->setObjectName(QStringLiteral("PleaseWaitLabel"));
    bh->addWidget(FPleaseWait, 1);
    v->addWidget(FBusyPart);
    // Hidden at first, so the card starts with only the progress part; a hidden part takes no room
    // in the layout, and the card's height follows the visible one.
    FBusyPart->hide();
}

void TProgressOverlay::ShowProgress()
{
    // The hidden part is switched before ShowNow(), so the card is sized for the right part.
    FProgressPart->show();
    FBusyPart->hide();
    // Resets a bar that may still be at the maximum of an earlier job.
    FBar->setMaximum(100);
    FBar->setValue(0);
    FText->setText(QStringLiteral("0 %"));
    ShowNow();
}

void TProgressOverlay::ShowBusy()
{
    FProgressPart->hide();
    FBusyPart->show();
    ShowNow();
}

void TProgressOverlay::SetPosition(int value, int maximum, const QString& text, int minimumMaximum)
{
    // The text first: whoever watches the bar sees the text of its new value.
    FText->setText(text);
    // Example: value 150, maximum 0 and minimumMaximum 100 give a maximum of 100 and a value of
    // 100; a negative value shows as 0.
    const int top = std::max(minimumMaximum, maximum);
    FBar->setMaximum(top);
    FBar->setValue(std::clamp(value, 0, top));
}

void TProgressOverlay::SetTexts(const QString& cancel, const QString& pleaseWait)
{
    FCancel->setText(cancel);
    FPleaseWait->setText(pleaseWait);
}

bool TProgressOverlay::ShowsProgress() const
{
    // isHidden() reads the part's own hidden flag. isVisible() on the part would also be false
    // while the overlay is hidden, so the overlay is checked separately.
    return isVisible() && !FProgressPart->isHidden();
}

bool TProgressOverlay::ShowsBusy() const
{
    return isVisible() && !FBusyPart->isHidden();
}
