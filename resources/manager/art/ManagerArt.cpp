// Draws the built-in pictures of the tree manager: the sheets of the tree
// boxes, the tileable manager backgrounds, the default tree picture and the
// picture of the new-tree box.
//
//   cmake -S resources/manager/art -B /tmp/manager-art && cmake --build /tmp/manager-art
//   QT_QPA_PLATFORM=offscreen /tmp/manager-art/manager-art resources/manager
//
// Deterministic: the same program always draws the same pictures.

#include "ArtNoise.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// ------------------------------------------------------------------ noise

/// The noise of these pictures: the shared lattice noise with this set's
/// own seed mixing.
class TNoise : public TArtNoise
{
public:
    // Different constants from the tree view's set, so the same seed gives different lattices in
    // the two sets.
    TNoise(uint32_t seed, int period)
        : TArtNoise(seed * 747796405u + 2891336453u, period)
    {
    }
};

/// Fractal noise that tiles over a `w` × `h` picture: octave k has
/// base << k cells across each side.
class TFractal
{
public:
    // Octave k gets seed + 7919·k and a lattice period of base << k, matching the cells At uses
    // for it.
    TFractal(uint32_t seed, int base, int octaves)
        : FBase(base)
    {
        for (int k = 0; k < octaves; ++k)
            FOctaves.emplace_back(seed + 7919u * static_cast<uint32_t>(k), base << k);
    }
    // x/w and y/h each run over 0..1, so every octave covers exactly one period across each side
    // and even non-square pictures tile. Example: base 3 with 4 octaves gives 3, 6, 12 and 24
    // cells, weights 1, 0.5, 0.25, 0.125 and a divisor of 1.875.
    double At(double x, double y, double w, double h) const
    {
        double sum = 0, amp = 1, norm = 0;
        for (size_t k = 0; k < FOctaves.size(); ++k) {
            const double cells = FBase << k;
            sum += amp * FOctaves[k].At(x / w * cells, y / h * cells);
            norm += amp;
            amp *= 0.5;
        }
        return sum / norm;
    }

private:
    int FBase;
    std::vector<TNoise> FOctaves;
};

QRgb Mix(QRgb a, QRgb b, double t)
{
    // Per-channel linear blend with t clamped to 0..1, so out-of-range noise sums land on `light`
    // or `dark`.
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgba(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)), m(qAlpha(a), qAlpha(b)));
}

/// A texture of `w` × `h` pixels between two colours: clouds, fine grain and,
/// optionally, a weave of threads every `weave` pixels.
QImage Texture(int w, int h, QRgb light, QRgb dark, uint32_t seed, double cloud, double grain, int weave,
               double weaveStrength)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // Three noise sets with separate seeds: clouds (3..24 cells), fine grain (48 and 96 cells) and
    // threads (6..24 cells).
    const TFractal clouds(seed, 3, 4);
    const TFractal fine(seed + 11, 48, 2);
    const TFractal threads(seed + 23, 6, 3);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Starts at 0.5; cloud and grain add amplitude × (noise − 0.5) around that midpoint.
            double t = 0.5 + cloud * (clouds.At(x, y, w, h) - 0.5) + grain * (fine.At(x, y, w, h) - 0.5);
            if (weave > 0) {
                // `weave` is the thread spacing in pixels; with the 256-pixel tiles and spacing 4
                // there are 64 whole periods, so the ridges join at the edges.
                const double ph = 0.5 + 0.5 * std::cos(2 * M_PI * y / weave);
                const double pv = 0.5 + 0.5 * std::cos(2 * M_PI * x / weave);
                // Scaling x by 0.2 and y by 3 stretches the strength noise along the horizontal
                // threads; sv swaps the axes for the vertical ones.
                const double sh = threads.At(x * 0.2, y * 3.0, w, h);
                const double sv = threads.At(x * 3.0, y * 0.2, w, h);
                t += weaveStrength * (ph * sh + pv * sv - 0.5);
            }
            row[x] = Mix(light, dark, t);
        }
    }
    return img;
}

// ------------------------------------------------------------------ sheets

constexpr int SheetW = 700, SheetH = 400;

/// The card outline of every sheet: inset for the shadow, rounded.
QRectF CardRect()
{
    // 12-px margins at the sides, 9 at the top and 15 at the bottom (card 676×376), leaving the
    // larger margin below for the downward shadow.
    return QRectF(12, 9, SheetW - 24, SheetH - 24);
}

void PaintShadow(QPainter& p, const QRectF& card, double radius)
{
    // Nine layers of alpha 6, largest first: layer i grows the card by i − 1 at the sides, i − 4
    // at the top and i + 2 at the bottom. Example: i = 9 adds 8, 5 and 11 px; i = 1 is the card
    // moved 3 px down.
    for (int i = 9; i >= 1; --i) {
        QPainterPath s;
        s.addRoundedRect(card.adjusted(-i + 1, -i + 4, i - 1, i + 2), radius + i, radius + i);
        p.fillPath(s, QColor(30, 25, 20, 6));
    }
}

/// Darkens the card toward its rim (an ellipse over the card).
void PaintVignette(QPainter& p, const QRectF& card, QColor tint, double from)
{
    p.save();
    p.translate(card.center());
    // Scaling y by height/width turns the circle into an ellipse with the card's aspect ratio; r
    // is 0.64 of the card width in these units.
    p.scale(1.0, card.height() / card.width());
    const double r = card.width() * 0.64;
    QRadialGradient g(QPointF(0, 0), r);
    // The clear stops use the tint's own colour at alpha 0, so only the alpha changes along the
    // gradient.
    QColor clear = tint;
    clear.setAlpha(0);
    g.setColorAt(0, clear);
    // `from` is the fraction of r out to which the card stays untinted.
    g.setColorAt(from, clear);
    g.setColorAt(1, tint);
    // The fill covers the whole card; the caller's clip keeps it inside the card shape.
    p.fillRect(QRectF(-r, -r, 2 * r, 2 * r), g);
    p.restore();
}

/// A small sprig of leaves: a curved stem from `base` with leaves on both sides.
void PaintSprig(QPainter& p, QPointF base, double length, double angleDeg, QColor stem, QColor leaf, int leaves)
{
    // After translate and rotate the stem runs along +x from `base`; the curve bows toward −y by
    // about 6 % of the length.
    p.save();
    p.translate(base);
    p.rotate(angleDeg);
    QPainterPath s;
    s.moveTo(0, 0);
    s.quadTo(length * 0.5, -length * 0.12, length, 0);
    p.setPen(QPen(stem, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < leaves; ++i) {
        // Leaves sit evenly from 18 % to 98 % of the stem; with 6 leaves that is 0.18, 0.34, 0.50,
        // 0.66, 0.82, 0.98. max(1, …) keeps a single leaf from dividing by zero (it lands at
        // 0.18).
        const double t = 0.18 + 0.8 * i / std::max(1, leaves - 1);
        // pointAtPercent measures along the curve's length, so the leaves are spaced evenly along
        // the stem.
        const QPointF at = s.pointAtPercent(t);
        // Leaves shrink toward the tip: for length 74, about 13.7 px at t = 0.18 and 9.0 px at t =
        // 0.98.
        const double size = length * (0.2 - 0.08 * t);
        for (int side : {-1, 1}) {
            // The last position gets only the −1 leaf, so the stem ends in a single leaf.
            if (i == leaves - 1 && side == 1)
                continue;
            p.save();
            p.translate(at);
            // Sides −1 and +1 give −54° and 42°, both tipped slightly toward the stem's start.
            p.rotate(side * 48 - 6);
            QPainterPath l;
            l.moveTo(0, 0);
            l.cubicTo(size * 0.35, -size * 0.32, size * 0.8, -size * 0.26, size, 0);
            l.cubicTo(size * 0.8, size * 0.26, size * 0.35, size * 0.32, 0, 0);
            QColor c = leaf;
            // Lightness cycles 100, 107, 114 % over every three leaves.
            c = c.lighter(100 + (i % 3) * 7);
            p.setBrush(c);
            p.drawPath(l);
            p.restore();
        }
    }
    p.restore();
}

// Puts a fresh transparent sheet into `img` and starts `p` on it; the callers ignore the returned
// copy, draw through `p` into `img` and must call p.end() before returning `img`.
QImage BeginSheet(QPainter& p, QImage& img)
{
    img = QImage(SheetW, SheetH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    return img;
}

/// Ivory stationery with a gilt hairline and a sprig in the corner.
QImage IvorySheet()
{
    QImage img;
    QPainter p;
    BeginSheet(p, img);
    const QRectF card = CardRect();
    const double radius = 16;
    PaintShadow(p, card, radius);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    p.save();
    p.setClipPath(shape);
    // The texture is generated at the card's exact size (676×376), so it is drawn unscaled and not
    // tiled.
    p.drawImage(card, Texture(int(card.width()), int(card.height()), qRgb(0xFD, 0xFA, 0xF2), qRgb(0xEE, 0xE4, 0xCF),
                              4, 0.55, 0.18, 0, 0));
    // The tint's alpha of 70 caps the darkening at the rim, which begins at 70 % of the radius.
    PaintVignette(p, card, QColor(0x9C, 0x84, 0x55, 70), 0.7);
    // A rotation of −128° turns the stem up and to the left, so the sprig grows from 22 px inside
    // the right edge into the upper-right corner.
    PaintSprig(p, QPointF(card.right() - 22, card.top() + 86), 74, -128, QColor(0x9E, 0x86, 0x52, 160),
               QColor(0xA9, 0x93, 0x5E, 120), 6);
    // Restoring before the outline drops the clip, so the rim pen draws at full width.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC2, 0xA8, 0x6B), 1.6));
    p.drawPath(shape);
    p.setPen(QPen(QColor(0xCF, 0xB9, 0x84, 190), 1.2));
    p.drawRoundedRect(card.adjusted(13, 13, -13, -13), radius - 7, radius - 7);
    p.end();
    return img;
}

/// Pale sage linen with a stitched seam.
QImage SageSheet()
{
    QImage img;
    QPainter p;
    BeginSheet(p, img);
    const QRectF card = CardRect();
    const double radius = 14;
    PaintShadow(p, card, radius);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    p.save();
    p.setClipPath(shape);
    p.drawImage(card, Texture(int(card.width()), int(card.height()), qRgb(0xF1, 0xF4, 0xEC), qRgb(0xD6, 0xDE, 0xCC),
                              17, 0.4, 0.16, 4, 0.22));
    PaintVignette(p, card, QColor(0x56, 0x6E, 0x48, 55), 0.75);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9D, 0xAE, 0x8E), 1.6));
    p.drawPath(shape);
    // Qt measures dash patterns in pen widths: 3.5 and 3.0 at width 1.6 give 5.6-px stitches with
    // 4.8-px gaps, which the round caps lengthen slightly.
    QPen stitch(QColor(0x86, 0x9B, 0x74, 200), 1.6, Qt::CustomDashLine, Qt::RoundCap);
    stitch.setDashPattern({3.5, 3.0});
    p.setPen(stitch);
    p.drawRoundedRect(card.adjusted(11, 11, -11, -11), radius - 5, radius - 5);
    p.end();
    return img;
}

/// A cool blue-grey card with a gentle top light and a fine border.
QImage SlateSheet()
{
    QImage img;
    QPainter p;
    BeginSheet(p, img);
    const QRectF card = CardRect();
    const double radius = 20;
    PaintShadow(p, card, radius);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    p.save();
    p.setClipPath(shape);
    p.drawImage(card, Texture(int(card.width()), int(card.height()), qRgb(0xF6, 0xF8, 0xFB), qRgb(0xDC, 0xE3, 0xEC),
                              29, 0.45, 0.1, 0, 0));
    QLinearGradient light(card.topLeft(), card.bottomLeft());
    // White fading out by 45 % of the height, then a faint blue-grey toward the bottom.
    light.setColorAt(0, QColor(255, 255, 255, 120));
    light.setColorAt(0.45, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0x70, 0x84, 0x9C, 40));
    p.fillRect(card, light);
    // A band along the left edge, behind the tree picture.
    QLinearGradient band(card.topLeft(), card.topLeft() + QPointF(18, 0));
    band.setColorAt(0, QColor(0x5E, 0x7A, 0x99, 150));
    band.setColorAt(1, QColor(0x5E, 0x7A, 0x99, 0));
    p.fillRect(QRectF(card.left(), card.top(), 18, card.height()), band);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xA7, 0xB5, 0xC6), 1.6));
    p.drawPath(shape);
    p.end();
    return img;
}

/// Old parchment with darkened, slightly burnt edges.
QImage ParchmentSheet()
{
    QImage img;
    QPainter p;
    BeginSheet(p, img);
    const QRectF card = CardRect();
    const double radius = 8;
    PaintShadow(p, card, radius);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    p.save();
    p.setClipPath(shape);
    p.drawImage(card, Texture(int(card.width()), int(card.height()), qRgb(0xF7, 0xEA, 0xC8), qRgb(0xD9, 0xBE, 0x8A),
                              41, 0.9, 0.22, 0, 0));
    // A strong tint (alpha 150) that starts early (62 %) gives the darkened rim.
    PaintVignette(p, card, QColor(0x6B, 0x45, 0x1C, 150), 0.62);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8E, 0x6A, 0x3A, 200), 1.4));
    p.drawPath(shape);
    p.end();
    return img;
}

// ------------------------------------------------------------------ backgrounds

constexpr int Tile = 256;

/// Walnut boards running across, with grain and joints.
QImage WalnutBackground()
{
    QImage img(Tile, Tile, QImage::Format_ARGB32);
    const TFractal grain(61, 2, 4);
    const TFractal fine(67, 32, 2);
    // A 64-px board height gives four boards per 256-px tile, so the tile edge falls on a joint.
    const int board = 64;
    for (int y = 0; y < Tile; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int b = y / board;
        for (int x = 0; x < Tile; ++x) {
            // Grain lines: noise stretched along the board, folded into rings.
            const double n = grain.At(x * 0.25 + b * 37, y * 2.0, Tile, Tile);
            // The per-board phase shift of b·1.7 keeps adjacent boards' ring lines from continuing
            // into each other.
            const double ring = 0.5 + 0.5 * std::sin(n * 46.0 + b * 1.7);
            // Odd boards get +0.08, so boards alternate slightly in darkness.
            double t = 0.3 + 0.45 * ring + 0.3 * (fine.At(x, y, Tile, Tile) - 0.5) + 0.08 * (b % 2);
            const int inBoard = y % board;
            // Row 0 of each board gets t 1.25, which Mix clamps to the dark colour (the joint);
            // row 1 is pushed to nearly the light colour, a highlight just below it.
            if (inBoard == 0)
                t = 1.25;
            else if (inBoard == 1)
                t = std::min(t, 0.05);
            row[x] = Mix(qRgb(0x8A, 0x5A, 0x36), qRgb(0x4B, 0x2E, 0x1A), t);
        }
    }
    return img;
}

/// Deep green felt.
QImage FeltBackground()
{
    return Texture(Tile, Tile, qRgb(0x3E, 0x6B, 0x4C), qRgb(0x24, 0x44, 0x2F), 73, 0.7, 0.45, 0, 0);
}

/// Light grey linen.
QImage LinenBackground()
{
    return Texture(Tile, Tile, qRgb(0xEE, 0xEC, 0xE8), qRgb(0xC9, 0xC5, 0xBD), 83, 0.35, 0.2, 4, 0.35);
}

/// Night blue with a quiet pattern of small leaves.
QImage MidnightBackground()
{
    // The leaves are painted straight onto the texture.
    QImage img = Texture(Tile, Tile, qRgb(0x2A, 0x37, 0x52), qRgb(0x16, 0x1E, 0x30), 97, 0.6, 0.15, 0, 0);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves on a staggered lattice; each is drawn at its place and, near an
    // edge, again one tile over so the pattern joins up.
    const QColor leaf(0x8F, 0xA8, 0xD0, 34);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // A 64-px lattice with odd rows shifted 32 px; example i = 0, j = 1 gives (48, 84).
            const double x = i * 64 + (j % 2) * 32 + 16;
            const double y = j * 64 + 20;
            // Angles step by 24° from −60° to 84°; example i = 1, j = 2 gives (3 + 10) % 7 = 6, so
            // 84°.
            const double angle = ((i * 3 + j * 5) % 7) * 24.0 - 60;
            // Each leaf is drawn at its place and at the eight positions one tile away.
            for (int dx : {-Tile, 0, Tile})
                for (int dy : {-Tile, 0, Tile}) {
                    p.save();
                    p.translate(x + dx, y + dy);
                    p.rotate(angle);
                    QPainterPath l;
                    l.moveTo(-11, 0);
                    l.cubicTo(-5, -8, 5, -8, 11, 0);
                    l.cubicTo(5, 8, -5, 8, -11, 0);
                    p.setPen(Qt::NoPen);
                    p.setBrush(leaf);
                    p.drawPath(l);
                    // The midrib is a darker line along the leaf's long axis.
                    p.setPen(QPen(QColor(0x16, 0x1E, 0x30, 60), 1));
                    p.drawLine(QPointF(-9, 0), QPointF(9, 0));
                    p.restore();
                }
        }
    }
    p.end();
    return img;
}

// ------------------------------------------------------------------ tree pictures

constexpr int PicSize = 200;

/// A rounded tree crown made of overlapping discs, shaded from the top left.
void PaintCrown(QPainter& p, const QPointF& c, double r, QColor light, QColor dark)
{
    // Offsets and radii are in units of r: eight discs making a rounded, lobed crown.
    const struct { double dx, dy, s; } blobs[] = {
        {-0.55, 0.18, 0.55}, {0.55, 0.18, 0.55}, {-0.3, -0.3, 0.6}, {0.32, -0.28, 0.6},
        {0.0, -0.55, 0.55},  {0.0, 0.2, 0.7},    {-0.72, -0.1, 0.4}, {0.72, -0.1, 0.4},
    };
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    for (const auto& b : blobs)
        crown.addEllipse(QPointF(c.x() + b.dx * r, c.y() + b.dy * r), b.s * r, b.s * r);
    // simplified() merges the overlapping discs into one outline without overlaps, so the gradient
    // fills the crown once as a single shape.
    crown = crown.simplified();
    // The gradient centre lies up and to the left of the crown, and its 1.6 r radius takes the
    // shading from `light` there to `dark` at the far lower right.
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.45), r * 1.6);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(crown);
    // Highlights on the upper blobs.
    p.setBrush(QColor(255, 255, 255, 34));
    p.drawEllipse(QPointF(c.x() - r * 0.32, c.y() - r * 0.42), r * 0.3, r * 0.22);
    p.drawEllipse(QPointF(c.x() + r * 0.1, c.y() - r * 0.66), r * 0.22, r * 0.15);
}

void PaintTrunk(QPainter& p, const QPointF& base, double h, QColor colour)
{
    // The trunk is 22 px wide at the base and tapers to 8 px at height h.
    QPainterPath t;
    t.moveTo(base.x() - 11, base.y());
    t.cubicTo(base.x() - 6, base.y() - h * 0.4, base.x() - 5, base.y() - h * 0.7, base.x() - 4, base.y() - h);
    t.lineTo(base.x() + 4, base.y() - h);
    t.cubicTo(base.x() + 5, base.y() - h * 0.7, base.x() + 6, base.y() - h * 0.4, base.x() + 11, base.y());
    t.closeSubpath();
    // Two branches into the crown.
    QPainterPath b1;
    b1.moveTo(base.x() - 2, base.y() - h * 0.55);
    b1.quadTo(base.x() - 16, base.y() - h * 0.75, base.x() - 26, base.y() - h * 0.95);
    QPainterPath b2;
    b2.moveTo(base.x() + 2, base.y() - h * 0.6);
    b2.quadTo(base.x() + 14, base.y() - h * 0.78, base.x() + 24, base.y() - h * 1.0);
    // The branches are stroked before the trunk is filled, so their lower ends disappear under the
    // trunk.
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b1);
    p.drawPath(b2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(t);
}

/// The picture of a tree without its own picture: a tree in a round badge.
QImage DefaultTreePicture()
{
    QImage img(PicSize, PicSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc is inset 6 px all round (188 px across).
    const QRectF disc(6, 6, PicSize - 12, PicSize - 12);
    QPainterPath circle;
    circle.addEllipse(disc);
    // Sky.
    QLinearGradient sky(disc.topLeft(), disc.bottomLeft());
    sky.setColorAt(0, QColor(0xD8, 0xEC, 0xF5));
    sky.setColorAt(0.7, QColor(0xF4, 0xF1, 0xE2));
    // The sky is filled through the circle path; the hill and tree below use it as a clip.
    p.fillPath(circle, sky);
    p.save();
    p.setClipPath(circle);
    // Hills.
    QPainterPath hill;
    // The hill's top edge runs from y 150 at the left, dipping in the middle, to 148 at the right;
    // the clip trims its corners to the circle.
    hill.moveTo(disc.left(), 150);
    hill.cubicTo(60, 132, 130, 138, disc.right(), 148);
    hill.lineTo(disc.right(), disc.bottom());
    hill.lineTo(disc.left(), disc.bottom());
    hill.closeSubpath();
    QLinearGradient grass(0, 135, 0, disc.bottom());
    grass.setColorAt(0, QColor(0x8C, 0xB8, 0x5A));
    grass.setColorAt(1, QColor(0x5B, 0x8A, 0x3A));
    p.fillPath(hill, grass);
    // The trunk rises from y 152 to 90 and its branches to y 90 or higher; the crown is drawn
    // after it, centred at y 76 with r 46, and covers the branch ends.
    PaintTrunk(p, QPointF(100, 152), 62, QColor(0x6B, 0x46, 0x2A));
    PaintCrown(p, QPointF(100, 76), 46, QColor(0x8F, 0xC8, 0x5C), QColor(0x2F, 0x6E, 0x36));
    p.restore();
    p.setBrush(Qt::NoBrush);
    // The 5-px white ring is inset by half its width so it lies wholly inside the disc; a thin
    // dark line then marks the disc edge.
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 230), 5));
    p.drawEllipse(disc.adjusted(2.5, 2.5, -2.5, -2.5));
    p.setPen(QPen(QColor(0x5C, 0x6B, 0x57, 120), 1.5));
    p.drawEllipse(disc);
    p.end();
    return img;
}

/// The picture of the new-tree box: a young tree in a dashed ring with a
/// plus badge.
QImage NewTreePicture()
{
    QImage img(PicSize, PicSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(8, 8, PicSize - 16, PicSize - 16);
    // A translucent white fill inside a dashed ring: dash 2.2 and gap 2.4 at pen width 4 give
    // 8.8-px dashes and 9.6-px gaps.
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 150));
    QPen ring(QColor(0x6D, 0x8F, 0x5A), 4, Qt::CustomDashLine, Qt::RoundCap);
    ring.setDashPattern({2.2, 2.4});
    p.setPen(ring);
    p.drawEllipse(disc);
    // Sapling: a thin stem with two pairs of leaves, on a mound of soil.
    QPainterPath mound;
    // closeSubpath joins the curve's ends with a straight line, giving the mound a flat base at y
    // 150.
    mound.moveTo(52, 150);
    mound.cubicTo(70, 128, 130, 128, 148, 150);
    mound.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x6A, 0x4C));
    p.drawPath(mound);
    p.setPen(QPen(QColor(0x4E, 0x7D, 0x38), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    stem.moveTo(100, 138);
    stem.cubicTo(98, 112, 104, 90, 100, 62);
    p.drawPath(stem);
    // Draws one leaf pointing along `angle` from `at`, with a pale vein along its axis.
    auto leaf = [&p](QPointF at, double angle, double size, QColor c) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        QPainterPath l;
        l.moveTo(0, 0);
        l.cubicTo(size * 0.3, -size * 0.42, size * 0.78, -size * 0.36, size, 0);
        l.cubicTo(size * 0.78, size * 0.36, size * 0.3, size * 0.42, 0, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(l);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
        p.drawLine(QPointF(size * 0.12, 0), QPointF(size * 0.85, 0));
        p.restore();
    };
    // Each pair is attached at about the same stem height, one leaf pointing up-right and one
    // up-left; the upper pair is smaller.
    leaf(QPointF(101, 100), -28, 40, QColor(0x7C, 0xB3, 0x4E));
    leaf(QPointF(100, 106), 208, 36, QColor(0x69, 0xA0, 0x42));
    leaf(QPointF(100, 66), -62, 30, QColor(0x8F, 0xC4, 0x5E));
    leaf(QPointF(100, 70), 238, 26, QColor(0x7C, 0xB3, 0x4E));
    // Plus badge.
    const QPointF c(150, 150);
    p.setPen(QPen(QColor(255, 255, 255), 4));
    QLinearGradient badge(c - QPointF(0, 24), c + QPointF(0, 24));
    badge.setColorAt(0, QColor(0x5B, 0xA3, 0xD9));
    badge.setColorAt(1, QColor(0x2F, 0x6F, 0xB0));
    p.setBrush(badge);
    p.drawEllipse(c, 24, 24);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(11, 0), c + QPointF(11, 0));
    p.drawLine(c - QPointF(0, 11), c + QPointF(0, 11));
    p.end();
    return img;
}

bool Save(const QImage& img, const QString& dir, const char* name)
{
    // The path is joined with '/', which Qt accepts on every platform.
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    // Converting to non-premultiplied ARGB32 first means the PNG gets straight, unpremultiplied
    // alpha values.
    if (!img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // Exit code 2 means bad usage; 1 means at least one picture could not be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: manager-art <output folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // `&=` lets every picture be attempted even after a failed save.
    bool ok = true;
    ok &= Save(IvorySheet(), dir, "sheet1.png");
    ok &= Save(SageSheet(), dir, "sheet2.png");
    ok &= Save(SlateSheet(), dir, "sheet3.png");
    ok &= Save(ParchmentSheet(), dir, "sheet4.png");
    ok &= Save(LinenBackground(), dir, "background1.png");
    ok &= Save(WalnutBackground(), dir, "background2.png");
    ok &= Save(FeltBackground(), dir, "background3.png");
    ok &= Save(MidnightBackground(), dir, "background4.png");
    ok &= Save(DefaultTreePicture(), dir, "tree.png");
    ok &= Save(NewTreePicture(), dir, "newtree.png");
    return ok ? 0 : 1;
}
