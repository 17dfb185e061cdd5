#include "widgets/ElidedLabel.h"

#include <QTextLayout>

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
    const int w = std::max(0, width());
    if (!wordWrap()) {
        setText(fontMetrics().elidedText(FText, Qt::ElideRight, w));
        return;
    }
    // The lines as they wrap at this width; what does not fit the height is
    // cut, the last shown line ending in an ellipsis. The breaks are given
    // explicitly so the label does not wrap them once more its own way.
    const QFontMetrics fm = fontMetrics();
    const int fitting = std::max(1, height() / std::max(1, fm.lineSpacing()));
    QTextLayout layout(FText, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(w);
        if (static_cast<int>(lines.size()) == fitting - 1) {
            lines << fm.elidedText(FText.mid(line.textStart()).simplified(), Qt::ElideRight, w);
            break;
        }
        lines << FText.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    setText(lines.join(QLatin1Char('\n')));
}
