/*
 * Provides the colour, gradient and font pickers of the style editor. Colour edits travel upward
 * by signals. TColorPanel emits ColorChanged on each pick. TColorPanelBox updates its R, G, B and
 * hex readouts and emits in turn. TColorComboBox stores the colour from its popup box and emits
 * again. TGradientEditor keeps its stops in insertion order and sorts a copy whenever it needs
 * them by offset. Every translucent colour is drawn over the checkerboard from PaintChecker.
 */
#include "app/StyleControls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "store/TreeUtils.h"

namespace {

/// A light/dark checkerboard behind translucent colours.
void PaintChecker(QPainter& p, const QRectF& r, double cell = 5)
{
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0xFF, 0xFF, 0xFF));
    const QColor dark(0xD0, 0xD0, 0xD0);
    // A cell is dark when its column index plus its row index is odd. With cell 5, the cell at
    // offsets x 7 and y 2 has indices 1 and 0, so it is dark. The clip keeps partial edge cells
    // inside r.
    for (double y = r.top(); y < r.bottom(); y += cell)
        for (double x = r.left(); x < r.right(); x += cell)
            if ((static_cast<int>((x - r.left()) / cell) + static_cast<int>((y - r.top()) / cell)) % 2)
                p.fillRect(QRectF(x, y, cell, cell), dark);
    p.restore();
}

QColor FrameColor(const QWidget* w)
{
    return w->palette().color(QPalette::Mid);
}

/// A small marker drawn on a strip: a white ring with a dark outline.
void PaintRing(QPainter& p, QPointF c, double r)
{
    p.setBrush(Qt::NoBrush);
    // A wide translucent dark stroke lies under a thin white one, so the ring shows on both light
    // and dark areas.
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(c, r, r);
}

} // namespace

QString ColorHexText(QRgb color)
{
    // Formats all 32 bits, alpha first, as eight upper-case hex digits: 0xFFFF0000 gives
    // #FFFF0000.
    return QStringLiteral("#%1").arg(static_cast<uint>(color), 8, 16, QLatin1Char('0')).toUpper();
}

// ---------------------------------------------------------------------------
// TColorPanel

TColorPanel::TColorPanel(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRgb TColorPanel::Color() const
{
    // The panel stores only hue, saturation, value and alpha fractions; the RGB value is rebuilt
    // from them on every call.
    QColor c = QColor::fromHsvF(static_cast<float>(FHue), static_cast<float>(FSat), static_cast<float>(FVal),
                                static_cast<float>(FAlpha));
    return c.rgba();
}

void TColorPanel::SetColor(QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    float h, s, v, a;
    c.getHsvF(&h, &s, &v, &a);
    // Grey has no hue: keep the one shown, so the square does not jump.
    if (h >= 0)
        FHue = h;
    FSat = s;
    FVal = v;
    FAlpha = a;
    update();
}

QRectF TColorPanel::SquareRect() const
{
    const double strips = 2 * 16 + 2 * 8;
    // Room is kept for two 16-wide strips, each with an 8-pixel gap. Both sides are floored at 10,
    // and a width of 200 gives a square 150 wide.
    return QRectF(1, 1, std::max(10.0, width() - strips - 2), std::max(10.0, height() - 2.0));
}

QRectF TColorPanel::HueRect() const
{
    const QRectF sq = SquareRect();
    // Each strip shares the square's top and height, so one vertical fraction maps to the same y
    // on all three parts.
    return QRectF(sq.right() + 8, sq.top(), 16, sq.height());
}

QRectF TColorPanel::AlphaRect() const
{
    const QRectF hue = HueRect();
    return QRectF(hue.right() + 8, hue.top(), 16, hue.height());
}

void TColorPanel::resizeEvent(QResizeEvent*)
{
    // This forces the next paint to rebuild the square image.
    FSquareCacheHue = -1;
}

void TColorPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sq = SquareRect();
    // Saturation runs left to right, brightness bottom to top.
    const QSize px(std::max(1, int(sq.width())), std::max(1, int(sq.height())));
    // The square image depends only on its pixel size and on the hue. Changes to saturation, value
    // or alpha do not rebuild it.
    if (FSquareCache.size() != px || FSquareCacheHue != FHue) {
        FSquareCache = QImage(px, QImage::Format_RGB32);
        for (int y = 0; y < px.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(FSquareCache.scanLine(y));
            // Dividing by height minus 1 gives exact ends, full brightness at the top and zero at
            // the bottom. With height 101, row 50 gets v 0.5. The max avoids division by zero for
            // a one-pixel image.
            const float v = 1.f - float(y) / std::max(1, px.height() - 1);
            for (int x = 0; x < px.width(); ++x)
                row[x] = QColor::fromHsvF(float(FHue), float(x) / std::max(1, px.width() - 1), v).rgb();
        }
        FSquareCacheHue = FHue;
    }
    p.drawImage(sq, FSquareCache);
    p.setPen(QPen(FrameColor(this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sq);
    // The ring sits at FSat across and 1 - FVal down: FSat 0.25 with FVal 1 puts it a quarter
    // across on the top edge.
    PaintRing(p, QPointF(sq.left() + FSat * sq.width(), sq.top() + (1 - FVal) * sq.height()), 5);

    const QRectF hue = HueRect();
    QLinearGradient hg(hue.topLeft(), hue.bottomLeft());
    for (int i = 0; i <= 6; ++i)
        hg.setColorAt(i / 6.0, QColor::fromHsvF(std::min(0.9999f, i / 6.f), 1, 1));
    QPainterPath hp;
    hp.addRoundedRect(hue, 3, 3);
    p.fillPath(hp, hg);
    p.setPen(QPen(FrameColor(this), 1));
    p.drawPath(hp);

    const QRectF alpha = AlphaRect();
    QPainterPath ap;
    ap.addRoundedRect(alpha, 3, 3);
    p.save();
    p.setClipPath(ap);
    PaintChecker(p, alpha, 4);
    // The strip fades the current colour from opaque at the top to clear at the bottom, which
    // matches the handle placed at 1 - FAlpha.
    QColor opaque = QColor::fromRgba(Color());
    opaque.setAlpha(255);
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient ag(alpha.topLeft(), alpha.bottomLeft());
    ag.setColorAt(0, opaque);
    ag.setColorAt(1, clear);
    p.fillRect(alpha, ag);
    p.restore();
    p.setPen(QPen(FrameColor(this), 1));
    p.drawPath(ap);

    auto handle = [&p](const QRectF& strip, double at) {
        // A handle sits at a fraction of the way down its strip: 0.5 puts it in the middle.
        const double y = strip.top() + at * strip.height();
        const QRectF h(strip.left() - 2, y - 3, strip.width() + 4, 6);
        p.setPen(QPen(QColor(0, 0, 0, 170), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(h, 2, 2);
    };
    handle(hue, FHue);
    handle(alpha, 1 - FAlpha);
}

void TColorPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF p = e->position();
    // Each target is widened by 4 pixels. The part chosen at the press stays fixed for the whole
    // drag, because mouseMoveEvent only calls Pick.
    if (SquareRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Square;
    else if (HueRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Hue;
    else if (AlphaRect().adjusted(-4, -4, 4, 4).contains(p))
        FDragging = TPart::Alpha;
    else
        FDragging = TPart::None;
    // Picking at once lets a plain click set the colour without any movement.
    Pick(p);
}

void TColorPanel::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton)
        Pick(e->position());
}

void TColorPanel::Pick(QPointF p)
{
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    switch (FDragging) {
    case TPart::Square: {
        const QRectF sq = SquareRect();
        // Clamping holds a value at 0 or 1 when the pointer passes an edge: a pointer above the
        // square gives FVal 1.
        FSat = unit((p.x() - sq.left()) / sq.width());
        FVal = 1 - unit((p.y() - sq.top()) / sq.height());
        break;
    }
    case TPart::Hue: {
        const QRectF r = HueRect();
        FHue = std::min(0.9999, unit((p.y() - r.top()) / r.height()));
        break;
    }
    case TPart::Alpha: {
        const QRectF r = AlphaRect();
        FAlpha = 1 - unit((p.y() - r.top()) / r.height());
        break;
    }
    case TPart::None:
        // A press outside every part changes nothing and emits nothing.
        return;
    }
    update();
    emit ColorChanged(Color());
}

// ---------------------------------------------------------------------------
// TColorPanelBox

TColorPanelBox::TColorPanelBox(QWidget* parent)
    : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    FPanel = new TColorPanel(this);
    v->addWidget(FPanel, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto component = [this, row](const QString& caption) {
        auto* l = new QLabel(caption, this);
        row->addWidget(l);
        auto* box = new QSpinBox(this);
        box->setRange(0, 255);
        box->setReadOnly(true);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMinimumWidth(36);
        row->addWidget(box);
        return box;
    };
    FRed = component(QStringLiteral("R:"));
    FGreen = component(QStringLiteral("G:"));
    FBlue = component(QStringLiteral("B:"));
    row->addSpacing(4);
    FHex = new QLineEdit(this);
    FHex->setReadOnly(true);
    FHex->setFocusPolicy(Qt::ClickFocus);
    FHex->setMinimumWidth(84);
    row->addWidget(FHex, 1);
    v->addLayout(row);
    // Picks update the readouts before the signal is re-emitted, so listeners see matching
    // numbers.
    connect(FPanel, &TColorPanel::ColorChanged, this, [this](QRgb c) {
        ShowComponents(c);
        emit ColorChanged(c);
    });
    ShowComponents(FPanel->Color());
}

QRgb TColorPanelBox::Color() const
{
    return FPanel->Color();
}

void TColorPanelBox::SetColor(QRgb color)
{
    FPanel->SetColor(color);
    // The panel's SetColor emits nothing, so the readouts have to be updated here.
    ShowComponents(color);
}

void TColorPanelBox::ShowComponents(QRgb color)
{
    FRed->setValue(qRed(color));
    FGreen->setValue(qGreen(color));
    FBlue->setValue(qBlue(color));
    FHex->setText(ColorHexText(color));
}

// ---------------------------------------------------------------------------
// TColorComboBox

namespace {

/// The drop-down panel of a colour box.
class TColorPopup : public QWidget
{
public:
    TColorPopup(TColorComboBox* owner)
        : QWidget(owner, Qt::Popup)
    {
        // The popup deletes itself on close, and ShowPopup clears the owner's pointer when that
        // happens.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(8, 8, 8, 8);
        Box = new TColorPanelBox(this);
        Box->SetColor(owner->Color());
        v->addWidget(Box);
        resize(280, 210);
    }
    TColorPanelBox* Box;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TColorComboBox::sizeHint() const
{
    // The height is at least 26, or the font height plus 10 when that is larger.
    return {150, std::max(26, fontMetrics().height() + 10)};
}

void TColorComboBox::SetColor(QRgb color)
{
    FColor = color;
    update();
}

void TColorComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : FrameColor(this), 1));
    p.setBrush(FHovered ? palette().color(QPalette::Button).lighter(104) : palette().color(QPalette::Base));
    p.drawRoundedRect(r, 4, 4);
    // The frame is the widget less half a pixel on each edge. A 26-high widget has a 25-high
    // frame, which gives a swatch 17 high and 27.2 wide.
    const double s = r.height() - 8;
    const QRectF swatch(r.left() + 5, r.top() + 4, s * 1.6, s);
    QPainterPath sp;
    sp.addRoundedRect(swatch, 3, 3);
    p.save();
    p.setClipPath(sp);
    PaintChecker(p, swatch, 4);
    p.fillRect(swatch, QColor::fromRgba(FColor));
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sp);
    p.setPen(palette().color(QPalette::Text));
    // The text width leaves 30 pixels past the swatch for the gaps and the arrow.
    const QRectF text(swatch.right() + 8, r.top(), r.width() - swatch.width() - 30, r.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, ColorHexText(FColor));
    // The drop-down arrow.
    const QPointF c(r.right() - 11, r.center().y());
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-4, -2));
    arrow.lineTo(c + QPointF(4, -2));
    arrow.lineTo(c + QPointF(0, 3));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Text));
    p.drawPath(arrow);
}

void TColorComboBox::ShowPopup()
{
    // A request while the popup is open is ignored.
    if (FPopup)
        return;
    auto* popup = new TColorPopup(this);
    FPopup = popup;
    // Once the popup is destroyed, the next request opens a fresh one.
    connect(popup, &QObject::destroyed, this, [this] { FPopup = nullptr; });
    connect(popup->Box, &TColorPanelBox::ColorChanged, this, [this](QRgb c) {
        FColor = c;
        update();
        emit ColorChanged(c);
    });
    // The popup opens just below the box, in global coordinates. It is kept within the screen
    // width and flipped above the box when it would pass the bottom edge.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        // The max keeps the upper clamp bound at or above the lower one when the popup is wider
        // than the screen.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup->width())));
        if (at.y() + popup->height() > avail.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    }
    popup->move(at);
    popup->show();
}

void TColorComboBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ShowPopup();
}

void TColorComboBox::keyPressEvent(QKeyEvent* e)
{
    // Space, Return and Down open the popup; other keys get the default handling.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Down)
        ShowPopup();
    else
        QWidget::keyPressEvent(e);
}

void TColorComboBox::enterEvent(QEnterEvent*)
{
    FHovered = true;
    update();
}

void TColorComboBox::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
}

// ---------------------------------------------------------------------------
// TGradientEditor

namespace {
constexpr double BarHeight = 22;
constexpr double MarkerWidth = 12;
constexpr double MarkerHeight = 16;
constexpr double Side = MarkerWidth / 2 + 1; ///< room for the end markers
} // namespace

TGradientEditor::TGradientEditor(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height holds the bar, the marker band and 8 pixels of slack: 22 + 16 + 8 = 46.
    setFixedHeight(static_cast<int>(BarHeight + MarkerHeight + 8));
    // The editor starts with two stops, black to white, before any SetStops.
    FStops = {{0xFF000000, 0}, {0xFFFFFFFF, 1}};
}

void TGradientEditor::SetStops(const TGradientStops& stops)
{
    FStops = stops;
    // The first stop becomes current, or -1 when the list is empty, and any drag in progress is
    // dropped.
    FCurrent = FStops.isEmpty() ? -1 : 0;
    FDragging = -1;
    update();
}

void TGradientEditor::SetCurrentIndex(int index)
{
    // Only a real change to a valid index updates the editor and emits CurrentChanged.
    if (index < 0 || index >= FStops.size() || index == FCurrent)
        return;
    FCurrent = index;
    update();
    emit CurrentChanged(index);
}

QRgb TGradientEditor::CurrentColor() const
{
    // Opaque black is reported when there is no current stop.
    return FCurrent >= 0 && FCurrent < FStops.size() ? FStops.at(FCurrent).Color : 0xFF000000;
}

void TGradientEditor::SetCurrentColor(QRgb color)
{
    if (FCurrent < 0 || FCurrent >= FStops.size() || FStops[FCurrent].Color == color)
        return;
    FStops[FCurrent].Color = color;
    update();
    emit Changed();
}

QRgb TGradientEditor::ColorAt(const TGradientStops& stops, float offset)
{
    if (stops.isEmpty())
        return 0xFF000000;
    // The stable sort keeps stops that share an offset in their given order.
    TGradientStops sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TGradientStop& a, const TGradientStop& b) { return a.Offset < b.Offset; });
    // Outside the range of the stops, the nearest end colour is held.
    if (offset <= sorted.first().Offset)
        return sorted.first().Color;
    if (offset >= sorted.last().Offset)
        return sorted.last().Color;
    for (int i = 1; i < sorted.size(); ++i) {
        const TGradientStop& a = sorted.at(i - 1);
        const TGradientStop& b = sorted.at(i);
        if (offset <= b.Offset) {
            const float span = b.Offset - a.Offset;
            // Each channel, alpha included, is mixed linearly. Halfway between 0xFF000000 and
            // 0xFFFFFFFF, t is 0.5 and each colour channel becomes lround(127.5), which is 128.
            // Stops with equal offsets give t = 0.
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
    // The new stop takes the colour the gradient already has at that point, so the preview looks
    // the same. The stop is appended rather than inserted in order, and it becomes current.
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
    // An unchanged offset emits nothing.
    if (FStops[index].Offset == offset)
        return;
    FStops[index].Offset = offset;
    update();
    emit Changed();
}

bool TGradientEditor::RemoveStop(int index)
{
    // Removal is refused when two or fewer stops remain.
    if (index < 0 || index >= FStops.size() || FStops.size() <= 2)
        return false;
    FStops.removeAt(index);
    // The current index is first kept in range. If it pointed at the removed stop, the one before
    // it becomes current: removing stop 1 while stop 1 is current leaves stop 0 current.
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
    // The bar is inset by Side on each end, so the markers at offsets 0 and 1 stay inside the
    // widget.
    return QRectF(Side, 2, std::max(1.0, width() - 2 * Side), BarHeight);
}

QRectF TGradientEditor::MarkerRect(int index) const
{
    const QRectF bar = BarRect();
    const double x = bar.left() + FStops.at(index).Offset * bar.width();
    return QRectF(x - MarkerWidth / 2, bar.bottom() + 2, MarkerWidth, MarkerHeight);
}

float TGradientEditor::OffsetAt(double x) const
{
    const QRectF bar = BarRect();
    // This reverses MarkerRect's placement and is clamped to 0..1: an x at the middle of the bar
    // gives 0.5.
    return static_cast<float>(std::clamp((x - bar.left()) / bar.width(), 0.0, 1.0));
}

int TGradientEditor::MarkerAt(QPointF p) const
{
    // The selected marker wins when markers overlap, then the topmost drawn.
    if (FCurrent >= 0 && FCurrent < FStops.size() && MarkerRect(FCurrent).adjusted(-2, -2, 2, 2).contains(p))
        return FCurrent;
    // Later stops are drawn on top, which is why the search runs backward.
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
    // The gradient is fed from a sorted copy; FStops itself stays in insertion order.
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
    // The current marker is drawn last so it lies on top, which matches the preference in
    // MarkerAt.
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
    // Focus is taken so the arrow, Tab and Delete keys reach this editor.
    setFocus(Qt::MouseFocusReason);
    const int hit = MarkerAt(e->position());
    if (hit >= 0) {
        SetCurrentIndex(hit);
        FDragging = hit;
        FDragRemoves = false;
        return;
    }
    // A press no lower than the bottom of the marker band adds a stop at that x and starts
    // dragging it.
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
    // While marked for removal, the stop still follows the pointer; it is only removed on release.
    MoveStop(FDragging, OffsetAt(e->position().x()));
    setCursor(FDragRemoves ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void TGradientEditor::mouseReleaseEvent(QMouseEvent*)
{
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
        if (FCurrent >= 0 && FCurrent < FStops.size())
            MoveStop(FCurrent, FStops.at(FCurrent).Offset + (e->key() == Qt::Key_Left ? -0.01f : 0.01f));
        return;
    }
    if (e->key() == Qt::Key_Tab && !FStops.isEmpty()) {
        // Tab steps through the stops in list order and wraps to the first one; with no current
        // stop (-1), it selects stop 0.
        SetCurrentIndex((FCurrent + 1) % static_cast<int>(FStops.size()));
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// TFontComboBox

TFontComboBox::TFontComboBox(QWidget* parent)
    : QComboBox(parent)
{
    QStringList families;
    // Entry 0 is Default. It is shown in the application font, and Family() reports it as an empty
    // string.
    families << QStringLiteral("Default");
    TreeUtils::ListFontFamilies(families);
    auto* model = new QStandardItemModel(this);
    for (int i = 0; i < families.size(); ++i) {
        auto* item = new QStandardItem(families.at(i));
        QFont f = i == 0 ? QApplication::font() : QFont(families.at(i));
        // Every entry uses the application point size, so only the family differs.
        f.setPointSizeF(QApplication::font().pointSizeF());
        item->setData(f, Qt::FontRole);
        model->appendRow(item);
    }
    setModel(model);
    setMaxVisibleItems(16);
    // activated fires only on user choice, so SetFamily emits nothing.
    connect(this, &QComboBox::activated, this, [this](int) { emit FamilyChanged(Family()); });
}

void TFontComboBox::SetFamily(const QString& family)
{
    // An empty name, an unknown name (findText gives -1) or a match at index 0 all select Default.
    const int i = family.isEmpty() ? 0 : findText(family, Qt::MatchExactly);
    setCurrentIndex(i > 0 ? i : 0);
}

QString TFontComboBox::Family() const
{
    return currentIndex() > 0 ? currentText() : QString();
}
