#pragma once

#include "person/optimizedscanlineunit.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <functional>
#include <vector>

/// One contribution to a destination pixel along one axis.
struct TContributor
{
    int Pixel = 0;      ///< source position (column or row)
    float Weight = 0.f; ///< share of that source pixel
};

/// The contributions to one destination pixel along one axis; after
/// BuildWeightTable its weights sum to 1 (up to the precision of a float).
using TCluster = std::vector<TContributor>;

/// One cluster per destination position along one axis.
using TMappingTable = std::vector<TCluster>;

/// A reconstruction kernel: its value at signed distance `x`, in source pixels.
using TFilterFunction = double (*)(double x);

/// One entry of the filter table.
struct TFilterEntry
{
    const char* Name;
    TFilterFunction Filter;
    double Radius; ///< support radius in source pixels
};

/// Number of filters in the table; valid indexes are 0 .. FilterCount - 1.
constexpr int FilterCount = 10;
/// Lanczos with three lobes: the filter every picture operation uses.
constexpr int LanczosFilter = 7;

/// The filter table: box, triangle, cosine, Hermite, bell, Gaussian,
/// cubic B-spline, Lanczos 3, Mitchell, Catmull-Rom.
const std::array<TFilterEntry, FilterCount>& ResampleFilters();

/// The filter at `index`; throws std::out_of_range for an index outside 0..9.
const TFilterEntry& ResampleFilter(int index);

/// The weights of one axis: one cluster per destination position in
/// [dstLo, dstHi) taken from the source range [srcLo, srcHi) of a bitmap
/// `srcExtent` pixels long. Shrinking stretches the kernel; positions beyond
/// the range are clamped to it (repeating the edge pixels), or with `wrap`
/// set and enlarging, taken from the opposite side of the bitmap. Each
/// cluster is normalised by taking its excess over 1 off its middle entry.
/// Empty when the destination or source range is empty.
TMappingTable BuildWeightTable(int dstLo, int dstHi, int srcLo, int srcHi, int srcExtent,
                               TFilterFunction filter, double radius, bool wrap);

/// Resamples the source rectangle into the destination rectangle with the
/// filter at index `filter`. Both bitmaps stay mapped by the caller; this
/// touches nothing else, so it runs on any thread. Does nothing unless both
/// rectangles are more than 1 pixel wide and high. Output bytes are the
/// filtered sums clamped to 0..255 (negative lobes cannot wrap around).
/// `threads` is the number of threads used for the destination rows (0:
/// decided by the size of the job); the result does not depend on it.
/// Throws std::out_of_range for a bad filter index and std::invalid_argument
/// for a rectangle that does not lie inside its bitmap.
void ResampleBitmap(const TBitmapData& src, int srcX, int srcY, int srcWidth, int srcHeight,
                    const TBitmapData& dst, int dstX, int dstY, int dstWidth, int dstHeight,
                    int filter, bool wrap, int threads = 0);

/// The whole picture resampled into a new picture of `size` (aspect ratio
/// not kept), in Format_ARGB32 or, for a source without alpha, Format_RGB32.
/// Unlike ResampleBitmap it also handles 1-pixel sides: a 1-pixel source
/// side is repeated, a 1-pixel destination side is averaged down from 2.
/// A null source or an empty size gives a null picture.
QImage ResampleImage(const QImage& src, QSize size, int filter = LanczosFilter, int threads = 0);

/// The same pixels as ResampleImage on a transparent canvas of `canvasSize`
/// with `picture` copied unscaled to `offset`, without building the canvas
/// (its transparent parts cost nothing). Format_ARGB32; null when the
/// picture is null or a size is empty.
QImage ResamplePlacedImage(const QImage& picture, QSize canvasSize, QPoint offset, QSize size,
                           int filter = LanczosFilter, int threads = 0);

/// The resampler's band pool: runs band(0) .. band(count - 1), band 0 on the
/// calling thread and each other band on a thread of its own (on the calling
/// thread too when no thread can be started). Returns when every band has
/// ended, also when some of them threw; then the exception of the lowest
/// band that threw is rethrown.
void RunBands(int count, const std::function<void(int)>& band);

/// Instruction sets for the resampler's inner loop. Every one gives the
/// same bytes; Auto (the best this machine runs) is what the program uses.
enum class TResampleKernel { Auto, Generic, Sse2, Avx2 };

/// Makes the resampler use `kernel` from now on, for the whole process (tests
/// compare the kernels). Returns false, changing nothing, when this machine
/// cannot run it.
bool SetResampleKernel(TResampleKernel kernel);
