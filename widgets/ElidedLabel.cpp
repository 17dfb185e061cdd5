#include "widgets/ElidedLabel.h"

#include <algorithm>

TElidedLabel::TElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

void TElidedLabel::SetFullText(const QString& text)
{
    FText = text;
    setToolTip(text);
    Update();
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Any width will do: the text is cut to whatever the layout gives.
    return {10, QLabel::minimumSizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    Update();
}

void TElidedLabel::Update()
{
    setText(fontMetrics().elidedText(FText, Qt::ElideRight, std::max(0, width())));
}
