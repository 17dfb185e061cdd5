#include "person/resizeimageunit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---- Kernels ---------------------------------------------------------------

double BoxKernel(double x)
{
    return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
}

double TriangleKernel(double x)
{
    const double a = std::fabs(x);
    return a < 1.0 ? 1.0 - a : 0.0;
}

double CosineKernel(double x)
{
    return std::fabs(x) < 1.0 ? (std::cos(Pi * x) + 1.0) / 2.0 : 0.0;
}

double HermiteKernel(double x)
{
    const double a = std::fabs(x);
    return a < 1.0 ? (2.0 * a - 3.0) * a * a + 1.0 : 0.0;
}

double BellKernel(double x)
{
    const double a = std::fabs(x);
    if (a < 0.5)
        return 0.75 - a * a;
    if (a < 1.5)
        return 0.5 * (a - 1.5) * (a - 1.5);
    return 0.0;
}

double GaussianKernel(double x)
{
    // No cut-off here: the table's radius bounds the entries it asks for.
    return std::exp(-2.0 * x * x) * std::sqrt(2.0 / Pi);
}

double SplineKernel(double x)
{
    const double a = std::fabs(x);
    if (a < 1.0)
        return 0.5 * a * a * a - a * a + 2.0 / 3.0;
    if (a < 2.0)
        return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
    return 0.0;
}

double Sinc(double t)
{
    if (t == 0.0)
        return 1.0;
    const double pt = Pi * t;
    return std::sin(pt) / pt;
}

double Lanczos3Kernel(double x)
{
    return std::fabs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

double MitchellKernel(double x)
{
    const double a = std::fabs(x);
    if (a < 1.0)
        return (7.0 * a * a * a - 12.0 * a * a + 16.0 / 3.0) / 6.0;
    if (a < 2.0)
        return (-7.0 / 3.0 * a * a * a + 12.0 * a * a - 20.0 * a + 32.0 / 3.0) / 6.0;
    return 0.0;
}

double CatmullRomKernel(double x)
{
    const double a = std::fabs(x);
    if (a < 1.0)
        return 0.5 * (3.0 * a * a * a - 5.0 * a * a + 2.0);
    if (a < 2.0)
        return 0.5 * (-a * a * a + 5.0 * a * a - 8.0 * a + 4.0);
    return 0.0;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
// One build for every x86-64 machine plus an AVX2 build, chosen at load
// time; both give the same bytes (no fused multiply-add, see CMakeLists).
#define VELMORA_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VELMORA_VECTOR_CLONES
#endif

// Four channel sums of one pixel.
#if defined(__GNUC__)
typedef float TSum4 __attribute__((vector_size(16)));
// Two pixels' sums; loaded from and stored to TSum4 arrays with memcpy.
typedef float TSum8 __attribute__((vector_size(32)));
#else
struct TSum4
{
    float v[4] = {0.f, 0.f, 0.f, 0.f};
};
#endif

// ---- Weight tables in the form the passes use --------------------------------

// The weights of a cluster rounded to multiples of 2^-bits, with `bits` as
// large as possible while every weight fits `maxAbs` and, for 8-bit inputs,
// every partial sum stays below 2^24 (exact in single precision). The
// rounding excess goes to the middle entry, as in the table itself, so the
// rounded weights sum to exactly 1: a uniform picture stays exactly uniform.
int QuantizeCluster(const TCluster& cluster, long long maxAbs, std::vector<long long>& q)
{
    const size_t count = cluster.size();
    int bits = 16;
    for (;; --bits) {
        const double scale = std::ldexp(1.0, bits);
        q.assign(count, 0);
        long long sum = 0;
        for (size_t e = 0; e < count; ++e) {
            q[e] = std::llround(static_cast<double>(cluster[e].Weight) * scale);
            sum += q[e];
        }
        q[(count - 1) / 2] -= sum - static_cast<long long>(scale);
        long long absSum = 0;
        long long largest = 0;
        for (long long v : q) {
            absSum += std::llabs(v);
            largest = std::max(largest, std::llabs(v));
        }
        if ((absSum * 255 < (1LL << 24) && largest <= maxAbs) || bits == 1)
            return bits;
    }
}

// Horizontal table: float weights, source columns relative to X0. Equal
// neighbouring columns (the clamped edges) are merged into one entry, so a
// cluster's columns are usually consecutive (Contiguous), and the pass can
// read two pixels' sums at a time with the weights spread to four lanes.
struct THorzTable
{
    std::vector<int> Start; // cluster j: entries Start[j] .. Start[j + 1] - 1
    std::vector<int> Pixel;
    std::vector<float> Weight;
    std::vector<TSum4> Weight4; // Weight[e] in all four lanes
    std::vector<char> Contiguous;
    int X0 = 0;
    int Columns = 0; // columns X0 .. X0 + Columns - 1 are used
};

// Entries of columns outside [keepLo, keepHi) are left out after the
// weights are quantised: those columns are transparent, their sums exactly
// 0, so leaving them out changes no byte and spares the work and the band
// memory of a picture placed on a much larger canvas.
THorzTable MakeHorzTable(const TMappingTable& table, int keepLo, int keepHi)
{
    THorzTable t;
    auto kept = [&](int pixel) { return pixel >= keepLo && pixel < keepHi; };
    int lo = keepHi;
    int hi = keepLo;
    for (const TCluster& cluster : table)
        for (const TContributor& e : cluster) {
            if (kept(e.Pixel)) {
                lo = std::min(lo, e.Pixel);
                hi = std::max(hi, e.Pixel);
            }
        }
    if (lo > hi) {
        // Nothing to keep: one column that no entry reads.
        lo = hi = keepLo;
    }
    t.X0 = lo;
    t.Columns = hi - lo + 1;
    t.Start.reserve(table.size() + 1);
    t.Start.push_back(0);
    std::vector<long long> q;
    for (const TCluster& cluster : table) {
        const int bits = QuantizeCluster(cluster, 1LL << 40, q);
        const size_t first = t.Pixel.size();
        for (size_t e = 0; e < cluster.size(); ++e) {
            if (!kept(cluster[e].Pixel))
                continue;
            const int pixel = cluster[e].Pixel - lo;
            // Multiples of 2^-bits well inside float precision: the sum is exact.
            const float w = static_cast<float>(std::ldexp(static_cast<double>(q[e]), -bits));
            if (t.Pixel.size() > first && t.Pixel.back() == pixel)
                t.Weight.back() += w;
            else {
                t.Pixel.push_back(pixel);
                t.Weight.push_back(w);
            }
        }
        // An empty cluster takes the general path, which reads no entry.
        bool contiguous = t.Pixel.size() > first;
        for (size_t e = first + 1; e < t.Pixel.size(); ++e)
            contiguous = contiguous && t.Pixel[e] == t.Pixel[e - 1] + 1;
        t.Contiguous.push_back(contiguous ? 1 : 0);
        t.Start.push_back(static_cast<int>(t.Pixel.size()));
    }
    t.Weight4.reserve(t.Weight.size());
    for (float w : t.Weight) {
#if defined(__GNUC__)
        t.Weight4.push_back(TSum4{w, w, w, w});
#else
        t.Weight4.push_back(TSum4{{w, w, w, w}});
#endif
    }
    return t;
}

// Vertical table: per destination row the source row pointers and 16-bit
// weights (a multiple of 2^-Bits each), padded to an even count. Taps on
// transparent rows (no pointer) are left out: they add exactly nothing.
struct TVertTable
{
    std::vector<int> Start;
    std::vector<const uchar*> Row;
    std::vector<qint16> Weight;
    std::vector<qint32> Pair; // weights t and t + 1 as the two halves of one word, for pmaddwd
    std::vector<float> Scale; // 2^-Bits of each cluster
};

TVertTable MakeVertTable(const TMappingTable& table, const std::vector<const uchar*>& rows)
{
    TVertTable t;
    t.Start.reserve(table.size() + 1);
    t.Start.push_back(0);
    std::vector<long long> q;
    for (const TCluster& cluster : table) {
        const int bits = QuantizeCluster(cluster, 32767, q);
        const size_t first = t.Row.size();
        for (size_t e = 0; e < cluster.size(); ++e) {
            const uchar* row = rows[static_cast<size_t>(cluster[e].Pixel)];
            if (row && q[e] != 0) {
                t.Row.push_back(row);
                t.Weight.push_back(static_cast<qint16>(q[e]));
            }
        }
        if ((t.Row.size() - first) % 2 == 1) {
            t.Row.push_back(t.Row.back());
            t.Weight.push_back(0);
        }
        t.Scale.push_back(static_cast<float>(std::ldexp(1.0, -bits)));
        for (size_t e = first; e < t.Row.size(); e += 2)
            t.Pair.push_back(static_cast<qint32>(static_cast<quint32>(static_cast<quint16>(t.Weight[e]))
                                                 | (static_cast<quint32>(static_cast<quint16>(t.Weight[e + 1])) << 16)));
        t.Start.push_back(static_cast<int>(t.Row.size()));
    }
    return t;
}

// ---- Vertical pass ---------------------------------------------------------------
//
// out[k] = scale * sum over taps t of weight[t] * rows[t][offset + k], for k
// in [0, count): integer sums, so every variant below gives the same floats.
// `taps` is even.

using TVerticalFn = void (*)(const uchar* const* rows, const qint16* weight, const qint32* pair, int taps,
                             size_t offset, size_t count, float scale, float* out);

void VerticalGeneric(const uchar* const* rows, const qint16* weight, const qint32*, int taps, size_t offset,
                     size_t count, float scale, float* out)
{
    constexpr size_t Chunk = 1024;
    qint32 acc[Chunk];
    for (size_t c0 = 0; c0 < count; c0 += Chunk) {
        const size_t n = std::min(Chunk, count - c0);
        std::fill_n(acc, n, 0);
        for (int t = 0; t < taps; ++t) {
            const uchar* a = rows[t] + offset + c0;
            const qint32 w = weight[t];
            for (size_t k = 0; k < n; ++k)
                acc[k] += w * a[k];
        }
        for (size_t k = 0; k < n; ++k)
            out[c0 + k] = static_cast<float>(acc[k]) * scale;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELMORA_X86_KERNELS 1

// Two source rows at a time: their bytes interleaved and widened to 16-bit
// pairs, each pair multiplied by the pair of weights and added (pmaddwd).
void VerticalSse2(const uchar* const* rows, const qint16* weight, const qint32* pair, int taps, size_t offset,
                  size_t count, float scale, float* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 s = _mm_set1_ps(scale);
    size_t k = 0;
    for (; k + 16 <= count; k += 16) {
        __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (int t = 0; t < taps; t += 2) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + offset + k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + offset + k));
            const __m128i w = _mm_set1_epi32(pair[t / 2]);
            const __m128i lo = _mm_unpacklo_epi8(x, y);
            const __m128i hi = _mm_unpackhi_epi8(x, y);
            a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), w));
            a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), w));
            a2 = _mm_add_epi32(a2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), w));
            a3 = _mm_add_epi32(a3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), w));
        }
        _mm_storeu_ps(out + k, _mm_mul_ps(_mm_cvtepi32_ps(a0), s));
        _mm_storeu_ps(out + k + 4, _mm_mul_ps(_mm_cvtepi32_ps(a1), s));
        _mm_storeu_ps(out + k + 8, _mm_mul_ps(_mm_cvtepi32_ps(a2), s));
        _mm_storeu_ps(out + k + 12, _mm_mul_ps(_mm_cvtepi32_ps(a3), s));
    }
    if (k < count)
        VerticalGeneric(rows, weight, pair, taps, offset + k, count - k, scale, out + k);
}

// Stores 32 sums of the AVX2 loop in order. Unpacking works within 128-bit
// lanes: of 32 bytes, a0 holds the sums of bytes 0-3 and 16-19, a1 of 4-7
// and 20-23, a2 of 8-11 and 24-27, a3 of 12-15 and 28-31.
__attribute__((target("avx2"))) inline void StoreSums32(float* o, __m256i a0, __m256i a1, __m256i a2, __m256i a3,
                                                        __m256 s)
{
    _mm256_storeu_ps(o, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(a0, a1, 0x20)), s));
    _mm256_storeu_ps(o + 8, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(a2, a3, 0x20)), s));
    _mm256_storeu_ps(o + 16, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(a0, a1, 0x31)), s));
    _mm256_storeu_ps(o + 24, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_permute2x128_si256(a2, a3, 0x31)), s));
}

__attribute__((target("avx2"))) void VerticalAvx2(const uchar* const* rows, const qint16* weight,
                                                  const qint32* pair, int taps, size_t offset, size_t count,
                                                  float scale, float* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256 s = _mm256_set1_ps(scale);
    size_t k = 0;
    for (; k + 64 <= count; k += 64) {
        __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero, b0 = zero, b1 = zero, b2 = zero, b3 = zero;
        for (int t = 0; t < taps; t += 2) {
            const uchar* r0 = rows[t] + offset + k;
            const uchar* r1 = rows[t + 1] + offset + k;
            _mm_prefetch(reinterpret_cast<const char*>(r0) + 512, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(r1) + 512, _MM_HINT_T0);
            const __m256i w = _mm256_set1_epi32(pair[t / 2]);
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1));
            const __m256i lo = _mm256_unpacklo_epi8(x, y);
            const __m256i hi = _mm256_unpackhi_epi8(x, y);
            a0 = _mm256_add_epi32(a0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), w));
            a1 = _mm256_add_epi32(a1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), w));
            a2 = _mm256_add_epi32(a2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), w));
            a3 = _mm256_add_epi32(a3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), w));
            const __m256i x2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + 32));
            const __m256i y2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + 32));
            const __m256i lo2 = _mm256_unpacklo_epi8(x2, y2);
            const __m256i hi2 = _mm256_unpackhi_epi8(x2, y2);
            b0 = _mm256_add_epi32(b0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo2, zero), w));
            b1 = _mm256_add_epi32(b1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo2, zero), w));
            b2 = _mm256_add_epi32(b2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi2, zero), w));
            b3 = _mm256_add_epi32(b3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi2, zero), w));
        }
        StoreSums32(out + k, a0, a1, a2, a3, s);
        StoreSums32(out + k + 32, b0, b1, b2, b3, s);
    }
    if (k < count)
        VerticalSse2(rows, weight, pair, taps, offset + k, count - k, scale, out + k);
}
#endif

bool KernelSupported(TResampleKernel kernel)
{
    switch (kernel) {
    case TResampleKernel::Auto:
    case TResampleKernel::Generic:
        return true;
#ifdef VELMORA_X86_KERNELS
    case TResampleKernel::Sse2:
        return true;
    case TResampleKernel::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
    case TResampleKernel::Sse2:
    case TResampleKernel::Avx2:
        return false;
#endif
    }
    return false;
}

TVerticalFn VerticalFor(TResampleKernel kernel)
{
    switch (kernel) {
    case TResampleKernel::Generic:
        return VerticalGeneric;
#ifdef VELMORA_X86_KERNELS
    case TResampleKernel::Sse2:
        return VerticalSse2;
    case TResampleKernel::Avx2:
        return VerticalAvx2;
    case TResampleKernel::Auto:
        return KernelSupported(TResampleKernel::Avx2) ? VerticalAvx2 : VerticalSse2;
#else
    default:
        return VerticalGeneric;
#endif
    }
    return VerticalGeneric;
}

std::atomic<TVerticalFn> ActiveVertical{VerticalFor(TResampleKernel::Auto)};

// ---- Horizontal pass -------------------------------------------------------------

// The output byte of one channel sum: the sums carry 65536 times the value
// (256 per pass); round, clamp to [0, 255 * 65536] and drop the 16 bits.
inline uchar OutputByte(float sum)
{
    const float s = sum * 65536.f;
    if (!(s > 0.f))
        return 0;
    if (s >= 16711680.f)
        return 255;
    return static_cast<uchar>(std::lrint(s) >> 16);
}

#if defined(__GNUC__)
// OutputByte for the four channels of a pixel at once.
inline void OutputPixel(TSum4 acc, uchar* out)
{
#if defined(__x86_64__)
    // Clamped first, then rounded to nearest even as lrint does: the same bytes.
    __m128 s = _mm_mul_ps(reinterpret_cast<__m128>(acc), _mm_set1_ps(65536.f));
    s = _mm_min_ps(_mm_max_ps(s, _mm_setzero_ps()), _mm_set1_ps(16711680.f));
    __m128i r = _mm_srli_epi32(_mm_cvtps_epi32(s), 16);
    r = _mm_packs_epi32(r, r);
    r = _mm_packus_epi16(r, r);
    const int bytes = _mm_cvtsi128_si32(r);
    std::memcpy(out, &bytes, 4);
#else
    for (int k = 0; k < 4; ++k)
        out[k] = OutputByte(acc[k]);
#endif
}
#endif

// Each destination pixel j sums the intermediate entries of its cluster.
VELMORA_VECTOR_CLONES
void HorizontalPass(const TSum4* inter, const THorzTable& h, int width, uchar* out)
{
    const int* start = h.Start.data();
    const int* pixel = h.Pixel.data();
    for (int j = 0; j < width; ++j, out += 4) {
        const int first = start[j];
        const int count = start[j + 1] - first;
#if defined(__GNUC__)
        TSum4 acc = {0.f, 0.f, 0.f, 0.f};
        const TSum4* w = h.Weight4.data() + first;
        if (h.Contiguous[static_cast<size_t>(j)]) {
            // Two pixels per step, in two running sums so that the additions
            // do not wait on each other.
            const TSum4* x = inter + pixel[first];
            TSum8 a = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
            TSum8 b = a;
            int t = 0;
            TSum8 x0, w0, x1, w1;
            for (; t + 3 < count; t += 4) {
                std::memcpy(&x0, x + t, sizeof x0);
                std::memcpy(&w0, w + t, sizeof w0);
                std::memcpy(&x1, x + t + 2, sizeof x1);
                std::memcpy(&w1, w + t + 2, sizeof w1);
                a += x0 * w0;
                b += x1 * w1;
            }
            if (t + 1 < count) {
                std::memcpy(&x0, x + t, sizeof x0);
                std::memcpy(&w0, w + t, sizeof w0);
                a += x0 * w0;
                t += 2;
            }
            a += b;
            acc = TSum4{a[0], a[1], a[2], a[3]} + TSum4{a[4], a[5], a[6], a[7]};
            if (t < count)
                acc += x[t] * w[t];
        } else {
            for (int t = 0; t < count; ++t)
                acc += inter[pixel[first + t]] * w[t];
        }
        OutputPixel(acc, out);
#else
        float acc[4] = {0.f, 0.f, 0.f, 0.f};
        for (int e = first; e < first + count; ++e)
            for (int k = 0; k < 4; ++k)
                acc[k] += inter[pixel[e]].v[k] * h.Weight[e];
        for (int k = 0; k < 4; ++k)
            out[k] = OutputByte(acc[k]);
#endif
    }
}

// ---- The whole resampling ----------------------------------------------------------

// The source as the passes see it: working-layout rows, each pointing at
// column ColLo; a row without pointer, and every column outside
// [ColLo, ColHi), is transparent (all bytes 0).
struct TSourceView
{
    int Width = 0;
    int Height = 0;
    std::vector<const uchar*> Rows;
    int ColLo = 0;
    int ColHi = 0;
};

struct TResampleJob
{
    THorzTable Horz;
    TVertTable Vert;
    TVerticalFn Vertical = nullptr;
    int ValidLo = 0; // columns of [X0, X0 + Columns) that hold pixels
    int ValidHi = 0;
    int ColLo = 0;
    const TBitmapData* Dst = nullptr;
    int DstX = 0;
    int DstY = 0;
    int DstWidth = 0;
    int DstBytes = 0;
    size_t ColumnChunk = 4096; // bytes, a multiple of 64
    int GroupRows = 16;        // destination rows whose sums a band keeps at once
};

// Destination rows are done in groups: the vertical pass of a group goes
// through the columns in chunks, so that the source rows the group shares
// are read into the cache once per group rather than once per row. The
// chunk is as wide as lets those rows stay in the second-level cache.
constexpr int RowGroup = 16;
constexpr size_t GroupCacheBytes = 768 * 1024;
// The sums of a group take 16 bytes per source column and row; a very wide
// source (one pixel high, say) gets fewer rows per group, so that a band's
// memory stays near this size instead of growing with the source width.
constexpr size_t GroupSumsBytes = 1024 * 1024;

void ResampleRows(const TResampleJob& job, int rowBegin, int rowEnd, TSum4* inter, TWorkPixel* rowBuffer)
{
    const bool direct = job.Dst->PixelFormat == WorkPixelFormat;
    const THorzTable& h = job.Horz;
    const size_t before = static_cast<size_t>(std::max(0, job.ValidLo - h.X0)) * 4;
    const size_t valid = static_cast<size_t>(std::max(0, job.ValidHi - job.ValidLo)) * 4;
    const size_t total = static_cast<size_t>(h.Columns) * 4;
    const size_t offset = static_cast<size_t>(job.ValidLo - job.ColLo) * 4;
    auto sumsOf = [&](int g) { return reinterpret_cast<float*>(inter + static_cast<size_t>(g) * h.Columns); };

    for (int g0 = rowBegin; g0 < rowEnd; g0 += job.GroupRows) {
        const int g1 = std::min(g0 + job.GroupRows, rowEnd);
        for (int i = g0; i < g1; ++i) {
            float* sums = sumsOf(i - g0);
            const bool empty = job.Vert.Start[i + 1] == job.Vert.Start[i] || valid == 0;
            std::fill_n(sums, empty ? total : before, 0.f);
            if (!empty)
                std::fill(sums + before + valid, sums + total, 0.f);
        }
        for (size_t c0 = 0; c0 < valid; c0 += job.ColumnChunk) {
            const size_t n = std::min(job.ColumnChunk, valid - c0);
            for (int i = g0; i < g1; ++i) {
                const int first = job.Vert.Start[i];
                const int taps = job.Vert.Start[i + 1] - first;
                if (taps > 0)
                    job.Vertical(job.Vert.Row.data() + first, job.Vert.Weight.data() + first,
                                 job.Vert.Pair.data() + first / 2, taps, offset + c0, n, job.Vert.Scale[i],
                                 sumsOf(i - g0) + before + c0);
            }
        }
        for (int i = g0; i < g1; ++i) {
            const TSum4* sums = inter + static_cast<size_t>(i - g0) * h.Columns;
            uchar* dstRow = job.Dst->Scanline(job.DstY + i);
            if (direct) {
                HorizontalPass(sums, h, job.DstWidth, dstRow + static_cast<qsizetype>(job.DstX) * 4);
            } else {
                HorizontalPass(sums, h, job.DstWidth, reinterpret_cast<uchar*>(rowBuffer));
                WriteScanlineARGB(rowBuffer, dstRow + static_cast<qsizetype>(job.DstX) * job.DstBytes,
                                  job.DstWidth, job.Dst->PixelFormat);
            }
        }
    }
}

bool RectInside(const TBitmapData& b, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && static_cast<qint64>(x) + w <= b.Width && static_cast<qint64>(y) + h <= b.Height;
}

// Resamples the rectangle of the source view into the destination rectangle;
// the callers have checked the rectangles and the sizes (all above 1).
void RunResample(const TSourceView& src, int srcX, int srcY, int srcWidth, int srcHeight, const TBitmapData& dst,
                 int dstX, int dstY, int dstWidth, int dstHeight, const TFilterEntry& f, bool wrap, int threads)
{
    const int dstBytes = PixelFormatBytes(dst.PixelFormat);
    if (dstBytes == 0)
        return; // rows of such a format cannot be written
    const TMappingTable horz =
        BuildWeightTable(dstX, dstX + dstWidth, srcX, srcX + srcWidth, src.Width, f.Filter, f.Radius, wrap);
    const TMappingTable vert =
        BuildWeightTable(dstY, dstY + dstHeight, srcY, srcY + srcHeight, src.Height, f.Filter, f.Radius, wrap);
    if (horz.empty() || vert.empty())
        return;

    TResampleJob job;
    job.Horz = MakeHorzTable(horz, src.ColLo, src.ColHi);
    job.Vert = MakeVertTable(vert, src.Rows);
    job.Vertical = ActiveVertical.load();
    job.ValidLo = std::max(job.Horz.X0, src.ColLo);
    job.ValidHi = std::min(job.Horz.X0 + job.Horz.Columns, src.ColHi);
    job.ColLo = src.ColLo;
    job.Dst = &dst;
    job.DstX = dstX;
    job.DstY = dstY;
    job.DstWidth = dstWidth;
    job.DstBytes = dstBytes;
    const double rowsPerGroup = static_cast<double>(job.Vert.Row.size()) / dstHeight
                                + (RowGroup - 1) * std::max(1.0, static_cast<double>(srcHeight) / dstHeight);
    job.ColumnChunk = std::clamp(static_cast<size_t>(GroupCacheBytes / std::max(1.0, rowsPerGroup)) / 64 * 64,
                                 size_t{1024}, size_t{65536});

    const size_t rowSumsBytes = static_cast<size_t>(job.Horz.Columns) * sizeof(TSum4);
    job.GroupRows = static_cast<int>(std::clamp<size_t>(GroupSumsBytes / std::max<size_t>(1, rowSumsBytes), 1,
                                                         static_cast<size_t>(std::min(RowGroup, dstHeight))));

    // Split the destination rows into contiguous bands, one per thread; each
    // row is computed the same way whichever band it falls into.
    int bands = threads;
    if (bands <= 0) {
        const double work = static_cast<double>(job.Vert.Row.size()) * std::max(0, job.ValidHi - job.ValidLo) * 4.0
                            + static_cast<double>(job.Horz.Pixel.size()) * dstHeight * 4.0;
        const unsigned hardware = std::thread::hardware_concurrency();
        bands = work < 2.0e6 ? 1 : static_cast<int>(std::max(1u, hardware));
    }
    bands = std::clamp(bands, 1, std::min(dstHeight, 64));
    auto bandRows = [&](int b) { return static_cast<int>(static_cast<qint64>(dstHeight) * b / bands); };
    // Each band allocates its own buffers on its own thread, so that a band
    // that cannot get them fails alone and reports through RunBands.
    RunBands(bands, [&](int b) {
        std::vector<TSum4> inter(rowSumsBytes / sizeof(TSum4) * static_cast<size_t>(job.GroupRows));
        std::vector<TWorkPixel> rowBuffer(dst.PixelFormat != WorkPixelFormat ? static_cast<size_t>(dstWidth) : 0);
        ResampleRows(job, bandRows(b), bandRows(b + 1), inter.data(), rowBuffer.data());
    });
}

bool IsWorkLayout(QImage::Format format)
{
    return format == WorkPixelFormat || format == QImage::Format_RGB32;
}

} // namespace

const std::array<TFilterEntry, FilterCount>& ResampleFilters()
{
    static const std::array<TFilterEntry, FilterCount> filters{{
        {"Box", BoxKernel, 1.0},
        {"Triangle", TriangleKernel, 1.0},
        {"Cosine", CosineKernel, 1.0},
        {"Hermite", HermiteKernel, 1.0},
        {"Bell", BellKernel, 1.5},
        {"Gaussian", GaussianKernel, 1.25},
        {"Spline", SplineKernel, 2.0},
        {"Lanczos3", Lanczos3Kernel, 3.0},
        {"Mitchell", MitchellKernel, 2.0},
        {"CatmullRom", CatmullRomKernel, 2.0},
    }};
    return filters;
}

const TFilterEntry& ResampleFilter(int index)
{
    if (index < 0 || index >= FilterCount)
        throw std::out_of_range("resampling filter index out of range: " + std::to_string(index));
    return ResampleFilters()[static_cast<size_t>(index)];
}

TMappingTable BuildWeightTable(int dstLo, int dstHi, int srcLo, int srcHi, int srcExtent,
                               TFilterFunction filter, double radius, bool wrap)
{
    TMappingTable table;
    const int n = dstHi - dstLo;
    const int m = srcHi - srcLo;
    if (n <= 0 || m <= 0)
        return table;
    table.resize(static_cast<size_t>(n));
    if (m == 1) {
        for (TCluster& cluster : table)
            cluster.push_back({srcLo, 1.f});
        return table;
    }

    auto clamped = [&](double j) {
        return static_cast<int>(std::clamp(j, static_cast<double>(srcLo), static_cast<double>(srcHi - 1)));
    };
    auto wrapped = [&](double j) {
        if (wrap && srcExtent > 0 && (j < 0 || j >= srcExtent)) {
            // Taken modulo the extent, so that kernels wider than a tiny
            // bitmap still land inside it.
            const double r = std::fmod(j, static_cast<double>(srcExtent));
            return static_cast<int>(r < 0 ? r + srcExtent : r);
        }
        return clamped(j);
    };

    const double s = static_cast<double>(n) / m;
    for (int i = 0; i < n; ++i) {
        TCluster& cluster = table[static_cast<size_t>(i)];
        const double c = srcLo + (i + 0.5) / s - 0.5;
        if (s < 1.0) {
            const double r = radius / s;
            const double last = std::ceil(c + r);
            for (double j = std::floor(c - r); j <= last; j += 1.0) {
                const float w = static_cast<float>(filter((c - j) * s) * s);
                if (w != 0.f)
                    cluster.push_back({clamped(j), w});
            }
        } else {
            const double last = std::ceil(c + radius);
            for (double j = std::floor(c - radius); j <= last; j += 1.0) {
                const float w = static_cast<float>(filter(c - j));
                if (w != 0.f)
                    cluster.push_back({wrapped(j), w});
            }
        }
        if (cluster.empty())
            cluster.push_back({clamped(std::floor(c)), 1.f});

        double sum = 0.0;
        for (const TContributor& e : cluster)
            sum += e.Weight;
        if (sum != 1.0) {
            TContributor& middle = cluster[(cluster.size() - 1) / 2];
            middle.Weight = static_cast<float>(middle.Weight - (sum - 1.0));
        }
    }
    return table;
}

void ResampleBitmap(const TBitmapData& src, int srcX, int srcY, int srcWidth, int srcHeight,
                    const TBitmapData& dst, int dstX, int dstY, int dstWidth, int dstHeight,
                    int filter, bool wrap, int threads)
{
    const TFilterEntry& f = ResampleFilter(filter);
    if (srcWidth <= 1 || srcHeight <= 1 || dstWidth <= 1 || dstHeight <= 1)
        return;
    if (!RectInside(src, srcX, srcY, srcWidth, srcHeight) || !src.Bits)
        throw std::invalid_argument("resampling source rectangle lies outside the picture");
    if (!RectInside(dst, dstX, dstY, dstWidth, dstHeight) || !dst.Bits)
        throw std::invalid_argument("resampling destination rectangle lies outside the picture");

    TSourceView view;
    view.Width = src.Width;
    view.Height = src.Height;
    view.ColLo = 0;
    view.ColHi = src.Width;
    view.Rows.assign(static_cast<size_t>(src.Height), nullptr);
    std::vector<TWorkPixel> converted;
    if (IsWorkLayout(src.PixelFormat)) {
        for (int y = 0; y < src.Height; ++y)
            view.Rows[static_cast<size_t>(y)] = src.Scanline(y);
    } else {
        // Only the rows the vertical table refers to are converted. Rows of a
        // format that cannot be read stay zero, that is transparent black.
        const TMappingTable vert = BuildWeightTable(dstY, dstY + dstHeight, srcY, srcY + srcHeight, src.Height,
                                                    f.Filter, f.Radius, wrap);
        std::vector<int> used;
        for (const TCluster& cluster : vert)
            for (const TContributor& e : cluster)
                used.push_back(e.Pixel);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        converted.assign(used.size() * static_cast<size_t>(src.Width), 0);
        for (size_t k = 0; k < used.size(); ++k) {
            TWorkPixel* row = converted.data() + k * static_cast<size_t>(src.Width);
            ReadScanlineARGB(src.Scanline(used[k]), row, src.Width, src.PixelFormat);
            view.Rows[static_cast<size_t>(used[k])] = reinterpret_cast<const uchar*>(row);
        }
    }
    RunResample(view, srcX, srcY, srcWidth, srcHeight, dst, dstX, dstY, dstWidth, dstHeight, f, wrap, threads);
}

QImage ResampleImage(const QImage& src, QSize size, int filter, int threads)
{
    ResampleFilter(filter); // a bad index fails before any work
    if (src.isNull() || size.width() <= 0 || size.height() <= 0)
        return QImage();

    QImage source = src;
    const QImage::Format f = source.format();
    if (!IsWorkLayout(f) && f != QImage::Format_RGBA8888 && f != QImage::Format_RGBX8888)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A 1-pixel side is the same picture as that pixel repeated twice (edges
    // are clamped), which the resampler can work with.
    if (source.width() == 1 || source.height() == 1)
        source = source.scaled(std::max(2, source.width()), std::max(2, source.height()));

    const QImage::Format outFormat = source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QSize work(std::max(2, size.width()), std::max(2, size.height()));
    QImage out(work, outFormat);
    if (out.isNull())
        return QImage();
    out.fill(Qt::transparent);
    ResampleBitmap(MapBitmapRead(source), 0, 0, source.width(), source.height(), MapBitmapWrite(out), 0, 0,
                   work.width(), work.height(), filter, false, threads);
    if (work != size)
        out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(outFormat);
    return out;
}

QImage ResamplePlacedImage(const QImage& picture, QSize canvasSize, QPoint offset, QSize size, int filter,
                           int threads)
{
    const TFilterEntry& f = ResampleFilter(filter);
    if (picture.isNull() || canvasSize.isEmpty() || size.isEmpty())
        return QImage();
    const QImage source = IsWorkLayout(picture.format()) ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const QRect placed = QRect(offset, source.size()).intersected(QRect(QPoint(0, 0), canvasSize));
    if (canvasSize.width() <= 1 || canvasSize.height() <= 1 || size.width() <= 1 || size.height() <= 1
        || placed.isEmpty()) {
        // Small or odd cases: build the canvas for real.
        QImage canvas(canvasSize, QImage::Format_ARGB32);
        if (canvas.isNull())
            return QImage();
        canvas.fill(Qt::transparent);
        for (int y = placed.top(); y <= placed.bottom(); ++y)
            std::memcpy(canvas.scanLine(y) + static_cast<qsizetype>(placed.left()) * 4,
                        source.constScanLine(y - offset.y()) + static_cast<qsizetype>(placed.left() - offset.x()) * 4,
                        static_cast<size_t>(placed.width()) * 4);
        return ResampleImage(canvas, size, filter, threads).convertToFormat(QImage::Format_ARGB32);
    }

    TSourceView view;
    view.Width = canvasSize.width();
    view.Height = canvasSize.height();
    view.ColLo = placed.left();
    view.ColHi = placed.right() + 1;
    view.Rows.assign(static_cast<size_t>(view.Height), nullptr);
    for (int y = placed.top(); y <= placed.bottom(); ++y)
        view.Rows[static_cast<size_t>(y)] =
            source.constScanLine(y - offset.y()) + static_cast<qsizetype>(placed.left() - offset.x()) * 4;

    QImage out(size, QImage::Format_ARGB32);
    if (out.isNull())
        return QImage();
    const TBitmapData dst = MapBitmapWrite(out);
    RunResample(view, 0, 0, view.Width, view.Height, dst, 0, 0, size.width(), size.height(), f, false, threads);
    return out;
}

void RunBands(int count, const std::function<void(int)>& band)
{
    if (count <= 0)
        return;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    auto guarded = [&](int b) noexcept {
        try {
            band(b);
        } catch (...) {
            failures[static_cast<size_t>(b)] = std::current_exception();
        }
    };
    // Both lists are reserved before any thread starts, so that nothing
    // below but starting a thread can fail.
    std::vector<int> onCaller;
    onCaller.reserve(static_cast<size_t>(count - 1));
    {
        // jthreads join when this block is left, however it is left: no
        // thread can outlive the buffers and the job its band works on.
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<size_t>(count - 1));
        for (int b = 1; b < count; ++b) {
            try {
                workers.emplace_back(guarded, b);
            } catch (const std::system_error&) {
                // No thread to be had: this band runs on the calling thread
                // after its own.
                onCaller.push_back(b);
            }
        }
        guarded(0);
        for (int b : onCaller)
            guarded(b);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

bool SetResampleKernel(TResampleKernel kernel)
{
    if (!KernelSupported(kernel))
        return false;
    ActiveVertical.store(VerticalFor(kernel));
    return true;
}
