/*
 * Holds a slow, double-precision copy of the resampling rules that tests check the program's
 * resampler against. Kernel and Radius give each filter's curve and reach. Weights turns one axis
 * into a table of clusters, one per destination pixel, each listing source positions and float
 * weights. Resample builds one table per axis and applies them, vertical pass first, then
 * horizontal. RandomPicture, MaxByteDiff and the PrintTo overloads make test inputs, compare
 * outputs and print failures.
 */
#pragma once

// A plain transcription of the resampling rules, kept deliberately naive
// (double sums, one pixel and one channel at a time, no tables shared with
// the program), that the program's resampler is checked against.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Ref {

inline double Sinc(double t)
{
    // Sinc(0) is taken as its limit 1, which avoids dividing by zero.
    return t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
}

/// The kernel of filter `f` at distance x.
inline double Kernel(int f, double x)
{
    // Filters are numbered 0..9, and any other f gives 0 everywhere. Each curve is written for
    // distance in source pixels at scale 1. Weights stretches the curves itself when shrinking.
    const double a = std::fabs(x);
    switch (f) {
    // A half-open box, so a sample exactly halfway between two pixels goes to one side only and is
    // not counted twice.
    case 0: return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
    case 1: return a < 1 ? 1 - a : 0.0;
    case 2: return a < 1 ? (std::cos(M_PI * x) + 1) / 2 : 0.0;
    case 3: return a < 1 ? (2 * a - 3) * a * a + 1 : 0.0;
    case 4: return a < 0.5 ? 0.75 - a * a : a < 1.5 ? 0.5 * (a - 1.5) * (a - 1.5) : 0.0;
    // Unlike the other cases this curve never reaches zero, so Radius decides where it is cut off.
    case 5: return std::exp(-2 * x * x) * std::sqrt(2 / M_PI);
    case 6: return a < 1 ? 0.5 * a * a * a - a * a + 2.0 / 3.0 : a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0.0;
    // A sinc windowed by a sinc three times wider, cut at distance 3. It has negative lobes, as do
    // cases 8 and 9.
    case 7: return a < 3 ? Sinc(x) * Sinc(x / 3) : 0.0;
    case 8:
        return a < 1 ? (7 * a * a * a - 12 * a * a + 16.0 / 3.0) / 6
             : a < 2 ? (-7.0 / 3.0 * a * a * a + 12 * a * a - 20 * a + 32.0 / 3.0) / 6
                     : 0.0;
    case 9:
        return a < 1 ? 0.5 * (3 * a * a * a - 5 * a * a + 2) : a < 2 ? 0.5 * (-a * a * a + 5 * a * a - 8 * a + 4) : 0.0;
    }
    return 0.0;
}

inline double Radius(int f)
{
    // Each entry is the distance beyond which the matching Kernel case is zero (or cut, for case
    // 5). f must lie in 0..9.
    static const double radii[] = {1.0, 1.0, 1.0, 1.0, 1.5, 1.25, 2.0, 3.0, 2.0, 2.0};
    return radii[f];
}

struct TEntry
{
    // Source index along the axis. The same index can appear twice in one cluster after clamping.
    int Pos;
    float W;
};
using TTable = std::vector<std::vector<TEntry>>;

// Returns n clusters for destination range [dlo,dhi) from source range [slo,shi), or an empty
// table if either range is empty. Example, filter 1, 2 source pixels to 4: s=2, and pixel 0 has
// centre -0.25. j=-1 gets Kernel(0.75)=0.25 and j=0 gets Kernel(-0.25)=0.75. Both clamp to
// position 0 (with wrap and extent 2, j=-1 becomes 1).
inline TTable Weights(int dlo, int dhi, int slo, int shi, int extent, int f, bool wrap)
{
    const int n = dhi - dlo;
    const int m = shi - slo;
    TTable t(n > 0 ? n : 0);
    if (n <= 0 || m <= 0)
        return {};
    // A one-pixel source cannot be interpolated, so each output takes it whole.
    if (m == 1) {
        for (auto& c : t)
            c.push_back({slo, 1.f});
        return t;
    }
    const double s = static_cast<double>(n) / m;
    const double r = Radius(f);
    // Clamping to [slo,shi) repeats the rectangle's own edge pixels and never reads outside it.
    auto clampPos = [&](long j) { return static_cast<int>(std::min<long>(std::max<long>(j, slo), shi - 1)); };
    for (int i = 0; i < n; ++i) {
        auto& c = t[i];
        // Maps the destination pixel's middle back into source coordinates, with pixel centres at
        // integer positions.
        const double centre = slo + (i + 0.5) / s - 0.5;
        // When shrinking, the curve is widened by 1/s and its height scaled by s, so every source
        // pixel under it still contributes. Wrap is ignored here and edges always clamp.
        if (s < 1) {
            const double rr = r / s;
            for (long j = static_cast<long>(std::floor(centre - rr)); j <= static_cast<long>(std::ceil(centre + rr)); ++j) {
                const float w = static_cast<float>(Kernel(f, (centre - j) * s) * s);
                if (w != 0)
                    c.push_back({clampPos(j), w});
            }
        } else {
            for (long j = static_cast<long>(std::floor(centre - r)); j <= static_cast<long>(std::ceil(centre + r)); ++j) {
                const float w = static_cast<float>(Kernel(f, centre - j));
                if (w == 0)
                    continue;
                int pos;
                // Wrap sends j=-1 to extent-1 and j=extent to 0, reading the far side of the whole
                // bitmap instead of repeating the edge.
                if (wrap && j < 0)
                    pos = static_cast<int>(extent + j);
                else if (wrap && j >= extent)
                    pos = static_cast<int>(j - extent);
                else
                    pos = clampPos(j);
                c.push_back({pos, w});
            }
        }
        // If every sampled kernel value was zero, the pixel at or left of the centre takes the
        // full weight.
        if (c.empty())
            c.push_back({clampPos(static_cast<long>(std::floor(centre))), 1.f});
        double sum = 0;
        for (const auto& e : c)
            sum += e.W;
        // Float rounding leaves the sum slightly off 1. The difference is taken out of the middle
        // entry, so uniform input stays uniform.
        if (sum != 1) {
            const size_t k = c.size() - 1;
            c[k / 2].W = static_cast<float>(c[k / 2].W - (sum - 1));
        }
    }
    return t;
}

inline int Byte(const QImage& img, int x, int y, int k)
{
    // Byte k (0..3) of the 4-byte pixel as stored. All four channels, alpha included, are handled
    // alike, whatever their order in memory.
    return img.constScanLine(y)[x * 4 + k];
}

/// Resamples srcRect of `src` (Format_ARGB32) into dstRect of `dst`
/// (Format_ARGB32) in place. With `raw`, also returns every unclamped
/// channel value (sum / 65536) of the destination rectangle, row by row.
inline void Resample(const QImage& src, QRect srcRect, QImage& dst, QRect dstRect, int f, bool wrap,
                     std::vector<double>* raw = nullptr)
{
    // Any side of one pixel or less leaves dst unchanged.
    if (srcRect.width() <= 1 || srcRect.height() <= 1 || dstRect.width() <= 1 || dstRect.height() <= 1)
        return;
    const TTable h = Weights(dstRect.x(), dstRect.x() + dstRect.width(), srcRect.x(), srcRect.x() + srcRect.width(),
                             src.width(), f, wrap);
    const TTable v = Weights(dstRect.y(), dstRect.y() + dstRect.height(), srcRect.y(),
                             srcRect.y() + srcRect.height(), src.height(), f, wrap);
    // x0..x1 is the span of columns that any horizontal cluster reads, so the intermediate row
    // covers only those.
    int x0 = h[0][0].Pos, x1 = x0;
    for (const auto& c : h)
        for (const auto& e : c) {
            x0 = std::min(x0, e.Pos);
            x1 = std::max(x1, e.Pos);
        }
    for (int i = 0; i < dstRect.height(); ++i) {
        // One vertically filtered row per destination row, holding 4 doubles per column and
        // starting at zero.
        std::vector<double> inter((x1 - x0 + 1) * 4, 0.0);
        for (int x = x0; x <= x1; ++x)
            for (const auto& e : v[i])
                for (int k = 0; k < 4; ++k)
                    inter[(x - x0) * 4 + k] += Byte(src, x, e.Pos, k) * (static_cast<double>(e.W) * 256.0);
        uchar* row = dst.scanLine(dstRect.y() + i);
        for (int j = 0; j < dstRect.width(); ++j)
            for (int k = 0; k < 4; ++k) {
                double sum = 0;
                for (const auto& e : h[j])
                    sum += inter[(e.Pos - x0) * 4 + k] * (static_cast<double>(e.W) * 256.0);
                if (raw)
                    raw->push_back(sum / 65536.0);
                // Rounds, then clamps to 0..255·65536 so negative lobes give 0 and overshoot gives
                // 255. The shift then drops the fraction: 3.5 is 229376, which becomes 3.
                const double r = std::clamp(std::nearbyint(sum), 0.0, 16711680.0);
                row[(dstRect.x() + j) * 4 + k] = static_cast<uchar>(static_cast<long>(r) >> 16);
            }
    }
}

/// A picture of random bytes (every channel, alpha too) in Format_ARGB32.
inline QImage RandomPicture(int w, int h, unsigned seed)
{
    // A fixed seed gives the same picture on every run and platform.
    std::mt19937 rng(seed);
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w * 4; ++x)
            row[x] = static_cast<uchar>(rng() & 0xFF);
    }
    return img;
}

/// The largest difference of any byte of two pictures of equal size and format.
inline int MaxByteDiff(const QImage& a, const QImage& b)
{
    // Compares only width·4 bytes per row, so any padding at the end of a scan line is ignored.
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (qsizetype x = 0; x < static_cast<qsizetype>(a.width()) * 4; ++x)
            d = std::max(d, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return d;
}

} // namespace Ref

#include <ostream>

/// Readable pictures in failure messages: size, format and the first pixels.
inline void PrintTo(const QImage& img, std::ostream* os)
{
    *os << "QImage " << img.width() << "x" << img.height() << " format " << static_cast<int>(img.format());
    // The first at most four pixels of row 0, in hex. An empty picture prints only its size and
    // format.
    for (int x = 0; x < std::min(4, img.width()) && img.height() > 0; ++x)
        *os << " " << std::hex << img.pixel(x, 0) << std::dec;
}

inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}
