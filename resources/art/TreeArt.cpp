// Draws the built-in pictures of the tree view: box sheets, photo frames,
// expand buttons, tileable backgrounds and the two default portraits.
//
//   cmake -S resources/art -B /tmp/tree-art && cmake --build /tmp/tree-art
//   /tmp/tree-art/tree-art resources/tree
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
#include <cstdio>
#include <cstdint>
#include <vector>

namespace {

// ------------------------------------------------------------------ noise

/// The noise of these pictures: the shared lattice noise with this set's
/// own seed mixing.
class TNoise : public TArtNoise
{
public:
    // The multiply-add scrambles the seed before TArtNoise runs its xorshift steps, so seeds that
    // differ by small steps (Octaves adds 7919 per octave) start from unrelated states; the
    // arithmetic wraps modulo 2^32 because it is done on uint32_t.
    TNoise(uint32_t seed, int period)
        : TArtNoise(seed * 2654435761u + 12345u, period)
    {
    }
};

/// Fractal noise over an image of `size` pixels that tiles: octave k uses a
/// lattice of base << k cells across the picture.
double Fractal(const std::vector<TNoise>& octaves, int base, double x, double y, int size)
{
    // Each octave gets half the weight of the one before (1, 0.5, 0.25, …), and dividing by the
    // sum of the weights keeps the result in 0..1, since every At is in 0..1; with 4 octaves norm
    // is 1.875.
    double sum = 0, amp = 1, norm = 0;
    for (size_t k = 0; k < octaves.size(); ++k) {
        // Octave k must be built with period base << k (as Octaves does) and `base` must match the
        // one given to Octaves: x/size*cells then runs over exactly one lattice period across the
        // picture, so column 0 and column `size` hit the same lattice values and the texture
        // tiles. Example: base 4 gives 4, 8, 16, 32 cells.
        const double cells = base << k;
        sum += amp * octaves[k].At(x / size * cells, y / size * cells);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

// Octave k gets seed + 7919·k, so each octave has its own lattice values, and period base << k,
// which matches the cells that Fractal uses for that octave.
std::vector<TNoise> Octaves(uint32_t seed, int base, int count)
{
    std::vector<TNoise> v;
    for (int k = 0; k < count; ++k)
        v.emplace_back(seed + static_cast<uint32_t>(k) * 7919u, base << k);
    return v;
}

// Linear blend per channel, alpha included; t is clamped, so noise sums that overshoot 0..1 stay
// between a and b. Example: red 0xFD (253) to 0xEE (238) at t = 0.5 gives 245.5, which lround
// makes 246.
QRgb Mix(QRgb a, QRgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgba(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)), m(qAlpha(a), qAlpha(b)));
}

QRgb Shade(QRgb c, double f)
{
    auto s = [f](int x) { return std::clamp(static_cast<int>(std::lround(x * f)), 0, 255); };
    return qRgba(s(qRed(c)), s(qGreen(c)), s(qBlue(c)), qAlpha(c));
}

/// A tileable texture: base colour shaded by fractal noise, with optional
/// fine fibres (horizontal and vertical threads) for cloth.
QImage Texture(int size, QRgb light, QRgb dark, uint32_t seed, double cloud, double grain, double weave)
{
    // Non-premultiplied ARGB32, so each scanline can be written directly as QRgb values; every
    // pixel is written below, so no fill is needed.
    QImage img(size, size, QImage::Format_ARGB32);
    // Four independent noise sets with their own seed offsets: broad clouds (4..32 cells), fine
    // grain (64 and 128 cells, a few pixels per cell on a 256 tile) and two thread sets that
    // differ only in seed.
    const auto clouds = Octaves(seed, 4, 4);
    const auto fine = Octaves(seed + 101, 64, 2);
    const auto threadsH = Octaves(seed + 202, 8, 3);
    const auto threadsV = Octaves(seed + 303, 8, 3);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // t starts at the midpoint, and each term adds strength × (noise − 0.5), so cloud,
            // grain and weave act as amplitudes around 0.5; Mix clamps whatever leaves 0..1.
            double t = 0.5;
            t += cloud * (Fractal(clouds, 4, x, y, size) - 0.5);
            t += grain * (Fractal(fine, 64, x, y, size) - 0.5);
            if (weave > 0) {
                // Threads: a thin periodic ridge every 4 pixels whose
                // strength wanders along the thread.
                const double h = 0.5 + 0.5 * std::cos(2 * M_PI * y / 4.0);
                // The cosine has a 4-pixel period, which divides the 256-pixel tiles used here, so
                // the ridges line up across the tile edge.
                const double v = 0.5 + 0.5 * std::cos(2 * M_PI * x / 4.0);
                // Scaling x by 0.25 and y by 4 stretches the noise along the horizontal threads,
                // so a thread's strength changes slowly along it and quickly from one thread to
                // the next; sv is the same with the axes swapped.
                const double sh = Fractal(threadsH, 8, x * 0.25, y * 4.0, size);
                const double sv = Fractal(threadsV, 8, x * 4.0, y * 0.25, size);
                // h·sh + v·sv ranges from 0 to 2, so subtracting 0.5 darkens where threads cross
                // and lightens between them.
                t += weave * ((h * sh + v * sv) - 0.5);
            }
            // Higher t moves toward `dark`.
            row[x] = Mix(light, dark, t);
        }
    }
    return img;
}

// ------------------------------------------------------------------ sheets

/// A card: the texture inside a rounded rectangle with a soft shadow around
/// it, and a faint darkening toward the card's edge.
QImage Sheet(const QImage& texture, QRgb edgeTint, double edgeStrength, QRgb lineColor, bool innerLine)
{
    // The card is 580×380, inset 10 px at the sides and shifted up 2 px (top at 8, bottom at 388),
    // which leaves more room below for the shadow that falls downward.
    const int W = 600, H = 400, inset = 10;
    const double radius = 18;
    // Starts fully transparent, so outside the card only the shadow layers show.
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(inset, inset - 2, W - 2 * inset, H - 2 * inset);

    // Shadow: stacked translucent rounded rectangles, offset downward.
    for (int i = 8; i >= 1; --i) {
        QPainterPath s;
        // Layer i grows the card by i − 1 at the sides, by i − 3 at the top and by i + 1 at the
        // bottom, with radius 18 + i. Example: i = 8 adds 7 px at the sides, 5 px at the top and 9
        // px at the bottom; i = 1 is the card moved 2 px down.
        s.addRoundedRect(card.adjusted(-i + 1, -i + 3, i - 1, i + 1), radius + i, radius + i);
        // Each layer has alpha 7 and the layers overlap near the card, so the shadow builds up
        // toward the card and fades outward.
        p.fillPath(s, QColor(40, 30, 20, 7));
    }
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    p.save();
    // Clipping to the rounded outline keeps the texture and the edge tint inside the corners.
    p.setClipPath(shape);
    // A QBrush with an image tiles it from the painter origin; the 256-pixel texture repeats
    // across the 580-pixel card, and this is why Texture builds its noise to tile.
    p.fillRect(card, QBrush(texture));
    // Edge tint: an elliptical darkening toward the rim, centred on the card.
    p.translate(card.center());
    // Squashing y by height/width (380/580 ≈ 0.655) turns the circular gradient into an ellipse
    // with the card's aspect ratio.
    p.scale(1.0, card.height() / card.width());
    // r = 359.6 in the scaled units, where the card is 580 square: its side edges sit at about
    // 0.81 of r and its corners beyond r, where the gradient keeps its end colour. The tint stays
    // clear out to 0.72 of r.
    const double r = card.width() * 0.62;
    QRadialGradient g(QPointF(0, 0), r);
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.72, QColor(0, 0, 0, 0));
    QColor tint = QColor::fromRgba(edgeTint);
    // The alpha of `edgeTint` is replaced, so `edgeStrength` alone sets how dark the rim gets.
    tint.setAlphaF(edgeStrength);
    g.setColorAt(1.0, tint);
    // The square covers the whole card in scaled coordinates; the clip trims it to the card shape.
    p.fillRect(QRectF(-r, -r, 2 * r, 2 * r), g);
    // Restoring drops both the clip and the transform, so the rim pen below is drawn at full
    // width, straddling the outline.
    p.restore();
    // A fine highlight along the top and a rim line.
    QPen rim(QColor::fromRgba(lineColor), 1.6);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    if (innerLine) {
        QPen inner(QColor::fromRgba(lineColor), 1.2);
        // The colour given to the constructor is overridden by one 15 % lighter; only the width
        // comes from the constructor.
        inner.setColor(QColor::fromRgba(lineColor).lighter(115));
        p.setPen(inner);
        // The inner line runs 14 px inside the card with a corner radius 8 px smaller than the
        // card's.
        p.drawRoundedRect(card.adjusted(14, 14, -14, -14), radius - 8, radius - 8);
    }
    p.end();
    return img;
}

// ------------------------------------------------------------------ frames

/// A picture frame around a transparent opening, `border` wide, drawn by
/// `paintBorder` into the ring and finished with an inner shadow.
template <typename F>
QImage Frame(double border, double radius, F paintBorder, QColor innerShadow)
{
    const int W = 300, H = 400;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outer rectangle runs from 0.5 to 299.5 across and 0.5 to 399.5 down.
    const QRectF outer(0.5, 0.5, W - 1, H - 1);
    // Example: the gold frame's 16-px border leaves a 267×367 opening.
    const QRectF opening = outer.adjusted(border, border, -border, -border);
    QPainterPath ring;
    ring.addRoundedRect(outer, radius, radius);
    QPainterPath hole;
    hole.addRect(opening);
    // Subtracting the opening makes a ring; paintBorder is clipped to it, so whatever it fills,
    // the opening stays transparent.
    ring = ring.subtracted(hole);
    p.save();
    p.setClipPath(ring);
    // save/restore around the callback keeps its pen, brush and clip changes away from the shadow
    // loop that follows.
    paintBorder(p, outer, opening);
    p.restore();
    // Shadow the frame casts onto the picture.
    for (int i = 0; i < 6; ++i) {
        QColor c = innerShadow;
        c.setAlphaF(innerShadow.alphaF() * (1.0 - i / 6.0));
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(opening.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
    }
    p.end();
    return img;
}

QImage GoldFrame()
{
    // 16-px border, corner radius 3.
    return Frame(
        16, 3,
        [](QPainter& p, const QRectF& outer, const QRectF& opening) {
            // Bevel: light from the top-left, gold tones across the moulding.
            QLinearGradient g(outer.topLeft(), outer.bottomRight());
            g.setColorAt(0.0, QColor(0xF3, 0xDD, 0x9A));
            g.setColorAt(0.35, QColor(0xC9, 0x9A, 0x3C));
            g.setColorAt(0.6, QColor(0xE8, 0xC7, 0x6E));
            g.setColorAt(1.0, QColor(0x8E, 0x65, 0x1E));
            p.fillRect(outer, g);
            // Moulding ridges.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xFF, 0xF0, 0xC0, 170), 1.5));
            // A light ridge 3.5 px in and a dark one 9.5 px in give the moulding its steps.
            p.drawRect(outer.adjusted(3.5, 3.5, -3.5, -3.5));
            p.setPen(QPen(QColor(0x6E, 0x4C, 0x12, 150), 1.5));
            p.drawRect(outer.adjusted(9.5, 9.5, -9.5, -9.5));
            p.setPen(QPen(QColor(0x5A, 0x3D, 0x0E), 2));
            // The dark line sits just outside the opening; its inner half falls in the opening and
            // is clipped away by the ring.
            p.drawRect(opening.adjusted(-1, -1, 1, 1));
            p.setPen(QPen(QColor(0x5A, 0x3D, 0x0E, 200), 1.5));
            p.drawRoundedRect(outer.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        },
        QColor(0, 0, 0, 110));
}

QImage MatFrame()
{
    // 14-px border, corner radius 1.
    return Frame(
        14, 1,
        [](QPainter& p, const QRectF& outer, const QRectF& opening) {
            // A white mat with a hairline bevel around the opening.
            QLinearGradient g(outer.topLeft(), outer.bottomLeft());
            g.setColorAt(0, QColor(0xFF, 0xFF, 0xFD));
            g.setColorAt(1, QColor(0xF1, 0xEF, 0xEA));
            p.fillRect(outer, g);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xD8, 0xD4, 0xCC), 3));
            // The 3-px pen is centred 1.5 px outside the opening, so the whole line lies in the
            // ring: a bevel band along the opening.
            p.drawRect(opening.adjusted(-1.5, -1.5, 1.5, 1.5));
            p.setPen(QPen(QColor(0xB9, 0xB3, 0xA8), 1.2));
            p.drawRect(outer.adjusted(0.6, 0.6, -0.6, -0.6));
        },
        QColor(0, 0, 0, 70));
}

QImage WoodFrame()
{
    // The grain is built once at the frame's own size and captured by reference; the lambda runs
    // inside Frame before WoodFrame returns, so the reference is still valid.
    const QImage grain = [] {
        QImage img(300, 400, QImage::Format_ARGB32);
        const auto n = Octaves(77, 4, 4);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Rings: stretched noise along one direction.
                const double w = Fractal(n, 4, x * 0.15, y * 1.0, 400);
                // Multiplying by 40 makes small changes in the noise sweep through several sine
                // periods, which folds the noise into ring-like bands.
                const double ring = 0.5 + 0.5 * std::sin(w * 40.0);
                // t stays between 0.35 and 0.85, so neither pure colour is reached.
                row[x] = Mix(qRgb(0x7A, 0x4E, 0x2C), qRgb(0x4A, 0x2C, 0x16), 0.35 + 0.5 * ring * w);
            }
        }
        return img;
    }();
    return Frame(
        20, 2,
        [&grain](QPainter& p, const QRectF& outer, const QRectF& opening) {
            // The 299×399 target rectangle scales the 300×400 grain very slightly.
            p.drawImage(outer, grain);
            // Mitred corners read as four boards: darken the side boards a little.
            QPainterPath left, right;
            left.moveTo(outer.topLeft());
            left.lineTo(opening.topLeft());
            left.lineTo(opening.bottomLeft());
            left.lineTo(outer.bottomLeft());
            left.closeSubpath();
            right.moveTo(outer.topRight());
            right.lineTo(opening.topRight());
            right.lineTo(opening.bottomRight());
            right.lineTo(outer.bottomRight());
            right.closeSubpath();
            p.fillPath(left, QColor(0, 0, 0, 35));
            p.fillPath(right, QColor(0, 0, 0, 55));
            p.setPen(QPen(QColor(0xC8, 0x9B, 0x6A, 120), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(outer.adjusted(2.5, 2.5, -2.5, -2.5));
            // This dark pen draws the line around the opening and, one line later, the outer
            // rounded outline as well.
            p.setPen(QPen(QColor(0x2A, 0x18, 0x0B), 2));
            p.drawRect(opening.adjusted(-1, -1, 1, 1));
            p.drawRoundedRect(outer.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
        },
        QColor(0, 0, 0, 120));
}

// ------------------------------------------------------------------ buttons

QImage ExpandButton(QColor discTop, QColor discBottom, QColor ring, QColor glyph)
{
    // A 120-px square; the disc has radius 49 around the centre (60, 60).
    const int S = 120;
    QImage img(S, S, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(S / 2.0, S / 2.0);
    // Soft shadow below the disc.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawEllipse(QPointF(c.x(), c.y() + 3), 50.0 + i, 50.0 + i);
    }
    // The gradient runs from y 8 to 112, slightly beyond the disc (11 to 109), so the end colours
    // are never quite reached.
    QLinearGradient g(0, 8, 0, S - 8);
    g.setColorAt(0, discTop);
    g.setColorAt(1, discBottom);
    p.setBrush(g);
    // The 5-px ring pen straddles the disc outline, half inside and half outside.
    p.setPen(QPen(ring, 5));
    p.drawEllipse(c, 49.0, 49.0);
    // Gloss on the upper half.
    QLinearGradient gloss(0, 12, 0, S / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - 38, 14, 76, 46));
    // The plus glyph with rounded ends.
    QPen pen(glyph, 13, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(c.x() - 24, c.y()), QPointF(c.x() + 24, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 24), QPointF(c.x(), c.y() + 24));
    p.end();
    return img;
}

// ------------------------------------------------------------------ portraits

QImage Portrait(bool female)
{
    const int W = 300, H = 400;
    // No transparent fill: the opaque background gradient below covers every pixel of the image.
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The light centre sits at 38 % of the height, behind the head, and the gradient reaches its
    // edge colour 300 px out.
    QRadialGradient bg(QPointF(W * 0.5, H * 0.38), H * 0.75);
    if (female) {
        bg.setColorAt(0, QColor(0xF3, 0xE4, 0xEA));
        bg.setColorAt(1, QColor(0xCF, 0xAE, 0xBD));
    } else {
        bg.setColorAt(0, QColor(0xE3, 0xEB, 0xF2));
        bg.setColorAt(1, QColor(0xA7, 0xBA, 0xCC));
    }
    p.fillRect(img.rect(), bg);
    const QColor figure = female ? QColor(0xFB, 0xF6, 0xF8) : QColor(0xF6, 0xF9, 0xFB);
    const QColor shadow = female ? QColor(0xB8, 0x93, 0xA4, 90) : QColor(0x8A, 0xA0, 0xB6, 90);

    const QColor hairColour = female ? QColor(0xE6, 0xD0, 0xDA) : QColor(0xD6, 0xE0, 0xE9);

    // Head and shoulders as one outline: the neck flows into the shoulders.
    auto silhouette = [&]() {
        QPainterPath s;
        s.moveTo(14, H + 5);
        s.cubicTo(16, 318, 52, 284, 112, 270);
        s.cubicTo(126, 266, 132, 254, 132, 236);
        s.lineTo(168, 236);
        s.cubicTo(168, 254, 174, 266, 188, 270);
        s.cubicTo(248, 284, 284, 318, 286, H + 5);
        s.closeSubpath();
        QPainterPath head;
        head.addEllipse(QPointF(150, 160), 56, 68);
        return s.united(head);
    };
    // Female hair is a closed outline around the face that reaches down past the shoulders; male
    // hair is a crescent between an outer arc over the head and an inner arc across the forehead.
    auto hair = [&]() {
        QPainterPath h;
        if (female) {
            // Long hair framing the face and falling behind the shoulders.
            h.moveTo(150, 84);
            h.cubicTo(226, 84, 222, 170, 222, 200);
            h.cubicTo(222, 236, 232, 262, 244, 284);
            h.cubicTo(212, 298, 184, 288, 176, 272);
            h.lineTo(124, 272);
            h.cubicTo(116, 288, 88, 298, 56, 284);
            h.cubicTo(68, 262, 78, 236, 78, 200);
            h.cubicTo(78, 170, 74, 84, 150, 84);
        } else {
            // Short hair: a cap over the top of the head.
            h.moveTo(92, 160);
            h.cubicTo(86, 100, 120, 86, 150, 86);
            h.cubicTo(182, 86, 214, 100, 208, 160);
            h.cubicTo(202, 132, 184, 118, 150, 120);
            h.cubicTo(118, 118, 98, 132, 92, 160);
        }
        return h;
    };

    p.setPen(Qt::NoPen);
    // Soft drop shadow of the whole figure.
    p.save();
    // The shadow is the figure and hair together, moved 5 px down and drawn in a translucent tint.
    p.translate(0, 5);
    p.setBrush(shadow);
    p.drawPath(silhouette().united(hair()));
    p.restore();
    // Order matters: long hair goes down before the body, so the shoulders cover its lower part;
    // the fringe, or the male cap, is painted after the body so it lies over the head.
    if (female) {
        p.setBrush(hairColour);
        p.drawPath(hair());
    }
    p.setBrush(figure);
    p.drawPath(silhouette());
    if (female) {
        // Fringe over the forehead, parted to one side.
        QPainterPath fringe;
        fringe.moveTo(94, 168);
        fringe.cubicTo(90, 110, 122, 92, 156, 92);
        fringe.cubicTo(196, 92, 212, 120, 208, 168);
        fringe.cubicTo(196, 130, 170, 118, 146, 112);
        fringe.cubicTo(126, 130, 108, 146, 94, 168);
        p.setBrush(hairColour);
        p.drawPath(fringe);
    } else {
        p.setBrush(hairColour);
        p.drawPath(hair());
    }
    p.end();
    return img;
}

// Writes a PNG into `dir`; on success prints the path and size, on failure prints an error and
// returns false so main can carry on.
bool Save(const QImage& img, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    if (!img.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), img.width(), img.height());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is set only when the variable is empty, so a platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means bad usage; main returns 1 when some picture could not be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: tree-art OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The result of mkpath is not checked; an output folder that cannot be made shows up as failed
    // saves.
    QDir().mkpath(out);

    // Three 256-px card textures; only linen gets the thread weave.
    const QImage ivory = Texture(256, qRgb(0xFD, 0xFA, 0xF2), qRgb(0xEE, 0xE6, 0xD4), 11, 0.55, 0.35, 0);
    const QImage linen = Texture(256, qRgb(0xF5, 0xF7, 0xF9), qRgb(0xDD, 0xE3, 0xE9), 23, 0.35, 0.2, 0.22);
    const QImage parchment = Texture(256, qRgb(0xF7, 0xEC, 0xD2), qRgb(0xE2, 0xCC, 0x9E), 37, 0.9, 0.3, 0);

    // `&=` keeps going after a failed save, so every picture is still attempted and the exit code
    // reports whether any failed.
    bool ok = true;
    ok &= Save(Sheet(ivory, qRgb(0x8A, 0x70, 0x40), 0.16, qRgba(0xC9, 0xB8, 0x94, 255), false), out,
               QStringLiteral("sheet1.png"));
    ok &= Save(Sheet(linen, qRgb(0x40, 0x55, 0x6A), 0.12, qRgba(0xB4, 0xC0, 0xCC, 255), true), out,
               QStringLiteral("sheet2.png"));
    ok &= Save(Sheet(parchment, qRgb(0x7A, 0x4A, 0x10), 0.30, qRgba(0xB8, 0x98, 0x60, 255), false), out,
               QStringLiteral("sheet3.png"));

    ok &= Save(GoldFrame(), out, QStringLiteral("frame1.png"));
    ok &= Save(MatFrame(), out, QStringLiteral("frame2.png"));
    ok &= Save(WoodFrame(), out, QStringLiteral("frame3.png"));

    ok &= Save(ExpandButton(QColor(0xF0, 0xC4, 0x4C), QColor(0xC8, 0x8E, 0x12), QColor(0xFF, 0xF8, 0xE6),
                            QColor(0xFF, 0xFF, 0xFF)),
               out, QStringLiteral("expand1.png"));
    ok &= Save(ExpandButton(QColor(0x6C, 0x80, 0x94), QColor(0x3E, 0x4E, 0x60), QColor(0xF2, 0xF5, 0xF8),
                            QColor(0xFF, 0xFF, 0xFF)),
               out, QStringLiteral("expand2.png"));

    // The backgrounds are bare Texture tiles, written unchanged.
    ok &= Save(Texture(256, qRgb(0xEF, 0xE8, 0xDA), qRgb(0xD6, 0xCB, 0xB4), 41, 0.45, 0.25, 0.28), out,
               QStringLiteral("background1.png"));
    ok &= Save(Texture(256, qRgb(0xEC, 0xEE, 0xEF), qRgb(0xCF, 0xD4, 0xD8), 53, 0.6, 0.35, 0), out,
               QStringLiteral("background2.png"));
    ok &= Save(Texture(256, qRgb(0x3C, 0x4C, 0x58), qRgb(0x24, 0x30, 0x3A), 67, 0.6, 0.3, 0.15), out,
               QStringLiteral("background3.png"));

    ok &= Save(Portrait(false), out, QStringLiteral("male.png"));
    ok &= Save(Portrait(true), out, QStringLiteral("female.png"));
    return ok ? 0 : 1;
}
