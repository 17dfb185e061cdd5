/*
 * An editable gradient bar: a checkered strip showing the gradient, with a marker below it for
 * each stop. FStops keeps the stops in the order they were added, not sorted; painting and ColorAt
 * sort a copy. FCurrent is the selected stop and FDragging the one being dragged. Presses select
 * or add stops, drags move them, and dropping a stop well below the editor removes it; Delete, the
 * arrow keys and Tab act from the keyboard. Changed reports edits to stops and CurrentChanged a
 * new selection; SetStops emits neither.
 */
#include "widgets/GradientEditor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "widgets/StylePaint.h"

namespace {
constexpr double BarHeight = 22;
constexpr double MarkerWidth = 12;
constexpr double MarkerHeight = 16;
// Half a marker plus 1 px keeps the markers at offsets 0 and 1 inside the widget.
constexpr double Side = MarkerWidth / 2 + 1; ///< room for the end markers
} // namespace

TGradientEditor::TGradientEditor(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fixed at 22 + 16 + 8 = 46 px: the bar, the markers and the margins.
    setFixedHeight(static_cast<int>(BarHeight + MarkerHeight + 8));
    FStops = {{0xFF000000, 0}, {0xFFFFFFFF, 1}};
}

void TGradientEditor::SetStops(const TGradientStops& stops)
{
    FStops = stops;
    // Selects the first stop, or -1 when there are none, and drops any drag in progress.
    FCurrent = FStops.isEmpty() ? -1 : 0;
    FDragging = -1;
    update();
}

void TGradientEditor::SetCurrentIndex(int index)
{
    // An invalid or unchanged index emits nothing.
    if (index < 0 || index >= FStops.size() || index == FCurrent)
        return;
    FCurrent = index;
    update();
    emit CurrentChanged(index);
}

QRgb TGradientEditor::CurrentColor() const
{
    return FCurrent >= 0 && FCurrent < FStops.size() ? FStops.at(FCurrent).Color : 0xFF000000;
}

void TGradientEditor::SetCurrentColor(QRgb color)
{
    // An equal colour is ignored, so the colour panel feeding this does not cause repeated Changed
    // signals.
    if (FCurrent < 0 || FCurrent >= FStops.size() || FStops[FCurrent].Color == color)
        return;
    FStops[FCurrent].Color = color;
    update();
    emit Changed();
}

// Mixes each channel linearly between the two sorted stops around `offset` and uses the end colour
// outside them. E.g. black at 0 and white at 1 at offset 0.25 gives t 0.25, each channel
// lround(255 * 0.25) = 64, so 0xFF404040. stable_sort keeps stops with equal offsets in their
// added order, and a zero span gives the earlier stop's colour.
QRgb TGradientEditor::ColorAt(const TGradientStops& stops, float offset)
{
    if (stops.isEmpty())
        return 0xFF000000;
    TGradientStops sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TGradientStop& a, const TGradientStop& b) { return a.Offset < b.Offset; });
    if (offset <= sorted.first().Offset)
        return sorted.first().Color;
    if (offset >= sorted.last().Offset)
        return sorted.last().Color;
    for (int i = 1; i < sorted.size(); ++i) {
        const TGradientStop& a = sorted.at(i - 1);
        const TGradientStop& b = sorted.at(i);
        if (offset <= b.Offset) {
            const float span = b.Offset - a.Offset;
            const float t = span > 0 ? (offset - a.Offset) / span : 0.f;
            auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
            return qRgba(mix(qRed(a.Color), qRed(b.Color)), mix(qGreen(a.Color), qGreen(b.Color)),
                         mix(qBlue(a.Color), qBlue(b.Color)), mix(qAlpha(a.Color), qAlpha(b.Color)));
        }
    }
    return sorted.last().Color;
}

int TGradientEditor::AddStop(float offset)
{
    offset = std::clamp(offset, 0.f, 1.f);
    // The new stop takes the colour the gradient already has there, so adding it does not change
    // the look; it is appended and selected.
    FStops << TGradientStop{ColorAt(FStops, offset), offset};
    FCurrent = static_cast<int>(FStops.size()) - 1;
    update();
    emit Changed();
    emit CurrentChanged(FCurrent);
    return FCurrent;
}

void TGradientEditor::MoveStop(int index, float offset)
{
    if (index < 0 || index >= FStops.size())
        return;
    offset = std::clamp(offset, 0.f, 1.f);
    // An unchanged offset emits nothing, so a drag that does not move stays silent.
    if (FStops[index].Offset == offset)
        return;
    FStops[index].Offset = offset;
    update();
    emit Changed();
}

bool TGradientEditor::RemoveStop(int index)
{
    // At least two stops are always kept; the call then returns false and changes nothing.
    if (index < 0 || index >= FStops.size() || FStops.size() <= 2)
        return false;
    FStops.removeAt(index);
    // If the removed stop was selected, the one before it is selected. E.g. with four stops and
    // stop 2 selected, removing 2 gives min(2, 2) = 2, which equals the index, so the selection
    // becomes 1. CurrentChanged is emitted even when the index stays the same.
    FCurrent = std::min(FCurrent, static_cast<int>(FStops.size()) - 1);
    if (FCurrent == index || FCurrent < 0)
        FCurrent = std::clamp(index - 1, 0, static_cast<int>(FStops.size()) - 1);
    update();
    emit Changed();
    emit CurrentChanged(FCurrent);
    return true;
}

QRectF TGradientEditor::BarRect() const
{
    return QRectF(Side, 2, std::max(1.0, width() - 2 * Side), BarHeight);
}

QRectF TGradientEditor::MarkerRect(int index) const
{
    const QRectF bar = BarRect();
    // Offset 0 maps to the bar's left edge and 1 to its right edge; OffsetAt is the inverse.
    const double x = bar.left() + FStops.at(index).Offset * bar.width();
    return QRectF(x - MarkerWidth / 2, bar.bottom() + 2, MarkerWidth, MarkerHeight);
}

float TGradientEditor::OffsetAt(double x) const
{
    const QRectF bar = BarRect();
    return static_cast<float>(std::clamp((x - bar.left()) / bar.width(), 0.0, 1.0));
}

int TGradientEditor::MarkerAt(QPointF p) const
{
    // The selected marker wins when markers overlap, then the topmost drawn.
    if (FCurrent >= 0 && FCurrent < FStops.size() && MarkerRect(FCurrent).adjusted(-2, -2, 2, 2).contains(p))
        return FCurrent;
    // Later stops are drawn over earlier ones, so the search runs backwards to find the topmost.
    for (int i = static_cast<int>(FStops.size()) - 1; i >= 0; --i)
        if (MarkerRect(i).adjusted(-2, -2, 2, 2).contains(p))
            return i;
    return -1;
}

void TGradientEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = BarRect();
    QPainterPath bp;
    bp.addRoundedRect(bar, 4, 4);
    p.save();
    p.setClipPath(bp);
    PaintChecker(p, bar, 5);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    TGradientStops sorted = FStops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TGradientStop& a, const TGradientStop& b) { return a.Offset < b.Offset; });
    for (const TGradientStop& s : sorted)
        g.setColorAt(s.Offset, QColor::fromRgba(s.Color));
    p.fillRect(bar, g);
    p.restore();
    p.setPen(QPen(FrameColor(this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bp);

    auto marker = [&](int i) {
        const QRectF m = MarkerRect(i);
        QPainterPath path;
        path.moveTo(m.center().x(), m.top());
        path.lineTo(m.right(), m.top() + 5);
        path.lineTo(m.right(), m.bottom());
        path.lineTo(m.left(), m.bottom());
        path.lineTo(m.left(), m.top() + 5);
        path.closeSubpath();
        const bool current = i == FCurrent;
        p.setPen(QPen(current ? palette().color(QPalette::Highlight) : QColor(0x60, 0x60, 0x60), current ? 2 : 1));
        p.setBrush(Qt::white);
        p.drawPath(path);
        const QRectF swatch = m.adjusted(2.5, 6.5, -2.5, -2.5);
        PaintChecker(p, swatch, 3);
        p.fillRect(swatch, QColor::fromRgba(FStops.at(i).Color));
    };
    // The selected marker is drawn last so it sits on top, matching the order MarkerAt searches
    // in.
    for (int i = 0; i < FStops.size(); ++i)
        if (i != FCurrent)
            marker(i);
    if (FCurrent >= 0 && FCurrent < FStops.size())
        marker(FCurrent);
}

void TGradientEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const int hit = MarkerAt(e->position());
    if (hit >= 0) {
        SetCurrentIndex(hit);
        FDragging = hit;
        FDragRemoves = false;
        return;
    }
    // A press on the bar or the marker row that hits no marker adds a stop at that x and starts
    // dragging it; lower presses do nothing.
    if (e->position().y() <= BarRect().bottom() + MarkerHeight) {
        FDragging = AddStop(OffsetAt(e->position().x()));
        FDragRemoves = false;
    }
}

void TGradientEditor::mouseMoveEvent(QMouseEvent* e)
{
    if (FDragging < 0 || !(e->buttons() & Qt::LeftButton))
        return;
    // Pulled well below the editor, the point is shown as about to go.
    FDragRemoves = FStops.size() > 2 && e->position().y() > height() + 20;
    MoveStop(FDragging, OffsetAt(e->position().x()));
    setCursor(FDragRemoves ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void TGradientEditor::mouseReleaseEvent(QMouseEvent*)
{
    // The stop is removed only on release, so dragging back up before letting go keeps it.
    if (FDragging >= 0 && FDragRemoves)
        RemoveStop(FDragging);
    FDragging = -1;
    FDragRemoves = false;
    unsetCursor();
}

void TGradientEditor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
        RemoveStop(FCurrent);
        return;
    }
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        // Each arrow press moves the stop by one hundredth; MoveStop clamps the offset to 0..1.
        if (FCurrent >= 0 && FCurrent < FStops.size())
            MoveStop(FCurrent, FStops.at(FCurrent).Offset + (e->key() == Qt::Key_Left ? -0.01f : 0.01f));
        return;
    }
    if (e->key() == Qt::Key_Tab && !FStops.isEmpty()) {
        // Moves the selection to the next stop, wrapping to the first; with no selection it goes
        // to the first stop.
        SetCurrentIndex((FCurrent + 1) % static_cast<int>(FStops.size()));
        return;
    }
    QWidget::keyPressEvent(e);
}
