/*
 * Tests the program's weight tables, bitmap resampler, band runner and image-level resizing. Most
 * results are checked against the Ref transcription, either exactly or within one byte value.
 * Other tests check invariants that need no reference: uniform colours kept, edges repeated,
 * overshoot clamped, untouched pixels, thread and instruction-set independence. Helpers build
 * ARGB32 pictures and resample whole rectangles into zero-filled destinations. TKernelGuard resets
 * the chosen kernel so that kernel selection in one test cannot leak into the next.
 */
#include "person/resizeimageunit.h"

#include "ReferenceResampler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include <QColor>

#include <cstring>

namespace {

// The indices Ref::Kernel knows. ResampleBitmap is expected to reject 10 and -1.
const int AllFilters[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The pixel value passed in is written as is, so 0 gives a transparent black ARGB32 picture.
QImage Filled(int w, int h, QRgb argb, QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(w, h, format);
    img.fill(argb);
    return img;
}

// Fills a whole picture with one 32-bit value, whatever its format means.
void FillRaw(QImage& img, quint32 value)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            std::memcpy(img.scanLine(y) + x * 4, &value, 4);
}

// Resizes the whole of src into a new zero-filled ARGB32 picture of w×h. threads is passed on
// unchanged.
QImage Resampled(const QImage& src, int w, int h, int filter, int threads = 0, bool wrap = false)
{
    QImage dst = Filled(w, h, 0);
    ResampleBitmap(MapBitmapRead(src), 0, 0, src.width(), src.height(), MapBitmapWrite(dst), 0, 0, w, h, filter,
                   wrap, threads);
    return dst;
}

QImage Referenced(const QImage& src, int w, int h, int filter, bool wrap = false)
{
    QImage dst = Filled(w, h, 0);
    Ref::Resample(src, src.rect(), dst, dst.rect(), filter, wrap);
    return dst;
}

struct TKernelGuard
{
    // Runs on scope exit, even after a failed ASSERT, so later tests use the automatic kernel
    // choice again.
    ~TKernelGuard() { SetResampleKernel(TResampleKernel::Auto); }
};

} // namespace

TEST(BuildWeightTable, MatchesThePlainRulesForEveryFilterAndScale)
{
    struct TAxis { int DstLo, DstHi, SrcLo, SrcHi, Extent; bool Wrap; };
    // Each row is one axis. A shrink from 17 to 5 has s=5/17, which stretches each kernel by 3.4.
    // Shrinking 400 to 4 stretches it by 100.
    const TAxis axes[] = {
        {0, 5, 0, 17, 17, false},   // shrink
        {0, 4, 0, 400, 400, false}, // strong shrink: wide stretched kernel
        {0, 31, 0, 9, 9, false},    // enlarge
        {0, 31, 0, 9, 9, true},     // enlarge, wrapping
        {0, 12, 0, 12, 12, false},  // same size
        {3, 10, 5, 19, 30, false},  // ranges not starting at 0
        {0, 7, 0, 2, 2, false},     // 2-pixel source
    };
    for (int f : AllFilters)
        for (const TAxis& a : axes) {
            SCOPED_TRACE(testing::Message() << "filter " << f << " dst " << a.DstLo << ".." << a.DstHi << " src "
                                            << a.SrcLo << ".." << a.SrcHi << " wrap " << a.Wrap);
            // The filter function and radius are taken from the program, and the cluster layout
            // (count, positions, order) must match Ref exactly.
            const TFilterEntry& e = ResampleFilter(f);
            const TMappingTable ours = BuildWeightTable(a.DstLo, a.DstHi, a.SrcLo, a.SrcHi, a.Extent, e.Filter,
                                                        e.Radius, a.Wrap);
            const Ref::TTable ref = Ref::Weights(a.DstLo, a.DstHi, a.SrcLo, a.SrcHi, a.Extent, f, a.Wrap);
            ASSERT_EQ(ours.size(), ref.size());
            for (size_t i = 0; i < ours.size(); ++i) {
                ASSERT_EQ(ours[i].size(), ref[i].size()) << "cluster " << i;
                double sum = 0;
                for (size_t k = 0; k < ours[i].size(); ++k) {
                    EXPECT_EQ(ours[i][k].Pixel, ref[i][k].Pos) << "cluster " << i << " entry " << k;
                    EXPECT_NEAR(ours[i][k].Weight, ref[i][k].W, 1e-6) << "cluster " << i << " entry " << k;
                    EXPECT_GE(ours[i][k].Pixel, 0);
                    EXPECT_LT(ours[i][k].Pixel, a.Extent);
                    // Without wrap, positions must stay inside the source range, because edges are
                    // clamped, not read from outside.
                    if (!a.Wrap) {
                        EXPECT_GE(ours[i][k].Pixel, a.SrcLo);
                        EXPECT_LT(ours[i][k].Pixel, a.SrcHi);
                    }
                    sum += ours[i][k].Weight;
                }
                // Normalised: 1 up to the precision of the float weights.
                EXPECT_NEAR(sum, 1.0, 2e-7) << "cluster " << i;
            }
        }
}

TEST(BuildWeightTable, SinglePixelSourceAndEmptyRanges)
{
    const TFilterEntry& e = ResampleFilter(LanczosFilter);
    // A single source pixel at 4: every cluster is that pixel with weight exactly 1.
    const TMappingTable one = BuildWeightTable(0, 6, 4, 5, 10, e.Filter, e.Radius, false);
    ASSERT_EQ(one.size(), 6u);
    for (const TCluster& c : one) {
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].Pixel, 4);
        EXPECT_EQ(c[0].Weight, 1.f);
    }
    // An empty destination range and an empty source range both give an empty table.
    EXPECT_TRUE(BuildWeightTable(3, 3, 0, 10, 10, e.Filter, e.Radius, false).empty());
    EXPECT_TRUE(BuildWeightTable(0, 5, 2, 2, 10, e.Filter, e.Radius, false).empty());
}

TEST(BuildWeightTable, WrapTakesTheOppositeEdgeOnlyWhenEnlarging)
{
    const TFilterEntry& e = ResampleFilter(LanczosFilter);
    // With 10 to 20, pixel 0 has centre -0.25, so negative j wrap to columns 9, 8, and so on.
    const TMappingTable enlarged = BuildWeightTable(0, 20, 0, 10, 10, e.Filter, e.Radius, true);
    bool usesRightEdge = false;
    for (const TContributor& c : enlarged.front())
        usesRightEdge = usesRightEdge || c.Pixel >= 7;
    EXPECT_TRUE(usesRightEdge) << "the first pixel of a wrapped enlargement sees the last columns";

    // Shrinking clamps even with wrap set: the columns left of the first
    // one all become column 0.
    const TMappingTable shrunk = BuildWeightTable(0, 4, 0, 10, 10, e.Filter, e.Radius, true);
    int atZero = 0;
    for (const TContributor& c : shrunk.front())
        atZero += c.Pixel == 0 ? 1 : 0;
    EXPECT_GT(atZero, 3);
}

TEST(ResampleBitmap, UniformPicturesStayUniformForEveryFilterAndScale)
{
    const QSize sizes[] = {{5, 4}, {9, 7}, {17, 13}, {40, 31}, {2, 2}, {3, 50}};
    // Extremes and odd values in every byte, alpha included. The comparison is exact, so a channel
    // sum may not fall even 1/65536 below its value before the fraction is dropped.
    const quint32 colours[] = {0x80C8321Eu, 0xFFFFFFFFu, 0x00000000u, 0x01FE7F80u};
    for (int f : AllFilters)
        for (QSize d : sizes)
            for (quint32 colour : colours) {
                SCOPED_TRACE(testing::Message() << "filter " << f << " to " << d.width() << "x" << d.height()
                                                << " colour " << std::hex << colour);
                QImage src(17, 13, QImage::Format_ARGB32);
                FillRaw(src, colour);
                // One source size, 17×13, taken to sizes that shrink, enlarge, or do both on
                // different axes.
                const QImage out = Resampled(src, d.width(), d.height(), f);
                QImage expected(d, QImage::Format_ARGB32);
                FillRaw(expected, colour);
                EXPECT_EQ(out, expected);
            }
}

TEST(ResampleBitmap, MatchesTheReferenceWithinOneOnRandomPictures)
{
    struct TCase { int Sw, Sh, Dw, Dh; };
    const TCase cases[] = {
        {64, 48, 17, 13},  // shrink by about 3.7
        {37, 29, 80, 71},  // enlarge
        {50, 50, 50, 50},  // same size
        {300, 20, 7, 45},  // shrink one axis, enlarge the other
        {23, 41, 22, 40},  // a little smaller
    };
    // Each case gets its own seed, and the seeds repeat from run to run.
    unsigned seed = 1;
    for (int f : AllFilters)
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "filter " << f << " " << c.Sw << "x" << c.Sh << " -> " << c.Dw << "x"
                                            << c.Dh);
            const QImage src = Ref::RandomPicture(c.Sw, c.Sh, seed++);
            // One unit is allowed between the program's float sums and Ref's double sums.
            EXPECT_LE(Ref::MaxByteDiff(Resampled(src, c.Dw, c.Dh, f), Referenced(src, c.Dw, c.Dh, f)), 1);
        }
    // Wrapping enlargement.
    const QImage src = Ref::RandomPicture(12, 9, 99);
    EXPECT_LE(Ref::MaxByteDiff(Resampled(src, 40, 33, 7, 0, true), Referenced(src, 40, 33, 7, true)), 1);
}

TEST(ResampleBitmap, RectanglesInsideLargerBitmaps)
{
    const QImage src = Ref::RandomPicture(60, 50, 5);
    const QRect srcRect(7, 11, 31, 23);
    const QRect dstRect(4, 6, 13, 17);
    QImage ours = Filled(30, 30, 0xFF102030);
    // Both start from the same background, so a byte written outside dstRect shows up in the
    // comparison and in the loop below.
    QImage ref = ours;
    ResampleBitmap(MapBitmapRead(src), srcRect.x(), srcRect.y(), srcRect.width(), srcRect.height(),
                   MapBitmapWrite(ours), dstRect.x(), dstRect.y(), dstRect.width(), dstRect.height(), 7, false);
    Ref::Resample(src, srcRect, ref, dstRect, 7, false);
    EXPECT_LE(Ref::MaxByteDiff(ours, ref), 1);
    // Outside the destination rectangle nothing changed.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (!dstRect.contains(x, y)) {
                ASSERT_EQ(ours.pixel(x, y), 0xFF102030u) << x << "," << y;
            }
}

TEST(ResampleBitmap, EdgesRepeatInsteadOfDarkening)
{
    // A uniform rectangle inside a black bitmap: only the rectangle is read,
    // and near its edges its own pixels are repeated.
    QImage src = Filled(10, 10, 0xFF000000);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            src.setPixel(x, y, 0xFFC8C8C8);
    // Sizes that shrink, enlarge, and keep the rectangle's 6×6.
    for (QSize d : {QSize(3, 3), QSize(12, 12), QSize(6, 6)})
        for (int f : AllFilters) {
            SCOPED_TRACE(testing::Message() << "filter " << f << " size " << d.width());
            QImage dst = Filled(d.width(), d.height(), 0);
            // Only the 6×6 rectangle at (2,2) is read. Clamping repeats its grey edge, so even
            // filters with negative lobes can give nothing but that grey.
            ResampleBitmap(MapBitmapRead(src), 2, 2, 6, 6, MapBitmapWrite(dst), 0, 0, d.width(), d.height(), f, false);
            EXPECT_EQ(dst, Filled(d.width(), d.height(), 0xFFC8C8C8));
        }
}

TEST(ResampleBitmap, NegativeLobesAreClampedNotWrapped)
{
    // A hard black/white edge, enlarged: the filters with negative lobes
    // overshoot below 0 and above 255 next to it.
    QImage src(16, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            std::memset(src.scanLine(y) + x * 4, x < 8 ? 0 : 255, 4);
    for (int f : {7, 8, 9}) {
        SCOPED_TRACE(testing::Message() << "filter " << f);
        const QImage out = Resampled(src, 61, 4, f);
        QImage ref = Filled(61, 4, 0);
        std::vector<double> raw;
        // raw keeps Ref's values before clamping, in row, pixel, channel order, so index y·61·4+k
        // matches byte k of output row y.
        Ref::Resample(src, src.rect(), ref, ref.rect(), f, false, &raw);
        int below = 0, above = 0;
        for (int y = 0; y < 4; ++y)
            for (int k = 0; k < 61 * 4; ++k) {
                const double v = raw[static_cast<size_t>(y * 61 * 4 + k)];
                const int got = out.constScanLine(y)[k];
                // The 0.01 margin leaves out values that are 0 or 255 up to rounding. Only clear
                // overshoot is checked.
                if (v < -0.01) {
                    ++below;
                    EXPECT_EQ(got, 0) << "byte " << k;
                } else if (v > 255.01) {
                    ++above;
                    EXPECT_EQ(got, 255) << "byte " << k;
                }
            }
        // Both counts must be positive, so the clamping checks above actually ran.
        EXPECT_GT(below, 0);
        EXPECT_GT(above, 0);
    }
}

TEST(ResampleBitmap, OutputDropsTheFractionOfTheSum)
{
    // Box filter, half the width: every output is the mean of two columns,
    // 3 and 4, that is exactly 3.5 in every channel; the shift keeps 3.
    QImage src(8, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            std::memset(src.scanLine(y) + x * 4, x % 2 ? 4 : 3, 4);
    QImage expected(4, 2, QImage::Format_ARGB32);
    FillRaw(expected, 0x03030303u);
    // Box filter with s=0.5: pixel 0 has centre 0.5 and stretched radius 2. Only j=0 and j=1 fall
    // inside the box, each with weight 0.5, which gives 3.5 and keeps 3.
    EXPECT_EQ(Resampled(src, 4, 2, 0), expected);
}

TEST(ResampleBitmap, OnePixelSourcesAndDestinationsLeaveTheDestinationUntouched)
{
    // Each pair is a source size and a destination size, with one side of 1 in one of them.
    const QSize sizes[][2] = {
        {{1, 5}, {6, 6}}, {{5, 1}, {6, 6}}, {{1, 1}, {6, 6}},
        {{5, 5}, {1, 6}}, {{5, 5}, {6, 1}}, {{5, 5}, {1, 1}},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0].width() << "x" << s[0].height() << " -> " << s[1].width() << "x"
                                        << s[1].height());
        const QImage src = Ref::RandomPicture(s[0].width(), s[0].height(), 3);
        QImage dst = Filled(s[1].width(), s[1].height(), 0x12345678);
        // copy() makes a separate buffer, so before cannot change along with dst.
        const QImage before = dst.copy();
        ResampleBitmap(MapBitmapRead(src), 0, 0, src.width(), src.height(), MapBitmapWrite(dst), 0, 0, dst.width(),
                       dst.height(), 7, false);
        EXPECT_EQ(dst, before);
    }
}

TEST(ResampleBitmap, ThreadCountDoesNotChangeASingleByte)
{
    const QImage big = Ref::RandomPicture(640, 480, 11);
    const QImage small = Ref::RandomPicture(64, 48, 12);
    for (int f : {7, 5, 9}) {
        // The single-thread results are the baseline. Every other thread count must give identical
        // bytes, for both shrinking and enlarging.
        const QImage shrunk = Resampled(big, 211, 157, f, 1);
        const QImage grown = Resampled(small, 300, 250, f, 1);
        for (int threads : {0, 2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message() << "filter " << f << " threads " << threads);
            EXPECT_EQ(Resampled(big, 211, 157, f, threads), shrunk);
            EXPECT_EQ(Resampled(small, 300, 250, f, threads), grown);
        }
    }
}

TEST(RunBands, EveryBandRunsAndFailuresComeBackAfterAllHaveEnded)
{
    // A band that throws, on the calling thread or on a worker, must neither
    // end the program nor leave a thread running over freed buffers.
    struct TCase
    {
        int Count;
        int Throwing; // -1: none
    };
    // Cases cover no failure, a failure in the first band, one in the middle, and one in the last
    // of 64.
    const TCase cases[] = {{1, -1}, {4, -1}, {4, 0}, {4, 2}, {64, 63}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " bands, band " << c.Throwing << " throws");
        // One counter per band, atomic because bands may run on different threads.
        std::vector<std::atomic<int>> ran(static_cast<size_t>(c.Count));
        auto band = [&](int b) {
            if (b == c.Throwing)
                throw std::runtime_error("band " + std::to_string(b));
            ran[static_cast<size_t>(b)].fetch_add(1);
        };
        if (c.Throwing < 0) {
            RunBands(c.Count, band);
        } else {
            try {
                RunBands(c.Count, band);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                // The exception is expected to reach the caller with its own message.
                EXPECT_EQ(std::string(e.what()), "band " + std::to_string(c.Throwing));
            }
        }
        // Returned only after every other band has run, exactly once.
        for (int b = 0; b < c.Count; ++b)
            EXPECT_EQ(ran[static_cast<size_t>(b)].load(), b == c.Throwing ? 0 : 1) << "band " << b;
    }
}

TEST(ResampleImage, ThinPicturesKeepTheirColour)
{
    // One pixel high or wide, and as long as the decoder lets in: the
    // resampler keeps its band memory small (a regression here ran out of
    // memory) and gives the uniform colour back.
    for (QSize size : {QSize(65535, 1), QSize(1, 65535), QSize(65535, 3)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QImage thin(size, QImage::Format_RGB32);
        thin.fill(qRgb(200, 100, 50));
        for (QSize target : {QSize(100, 100), QSize(225, 300), QSize(800, 1)}) {
            const QImage out = ResampleImage(thin, target);
            ASSERT_EQ(out.size(), target);
            // Only the centre pixel is checked; it must keep the fill colour exactly.
            EXPECT_EQ(out.pixel(target.width() / 2, target.height() / 2), qRgb(200, 100, 50));
        }
    }
}

TEST(ResampleBitmap, EveryInstructionSetGivesTheSameBytes)
{
    TKernelGuard guard;
    // 203 and 171 are odd sizes, so the vector loops reach their tail code.
    const QImage src = Ref::RandomPicture(203, 171, 21); // odd widths exercise the loop tails
    // The generic code sets the expected bytes. Other kernels are compared only where
    // SetResampleKernel accepts them.
    ASSERT_TRUE(SetResampleKernel(TResampleKernel::Generic));
    const QImage a = Resampled(src, 61, 59, 7);
    const QImage b = Resampled(src, 400, 30, 9);
    for (TResampleKernel k : {TResampleKernel::Sse2, TResampleKernel::Avx2, TResampleKernel::Auto}) {
        SCOPED_TRACE(static_cast<int>(k));
        if (!SetResampleKernel(k))
            continue; // not available on this machine
        EXPECT_EQ(Resampled(src, 61, 59, 7), a);
        EXPECT_EQ(Resampled(src, 400, 30, 9), b);
    }
}

TEST(ResampleBitmap, ReadsAndWritesOtherPixelFormats)
{
    const QImage src = Ref::RandomPicture(40, 30, 8);
    // The ARGB32 result of the same picture is the reference for every format below.
    const QImage expected = Resampled(src, 17, 23, 7);
    // Sources in other formats give what their ARGB32 form gives.
    for (QImage::Format f : {QImage::Format_RGBA8888, QImage::Format_RGB888, QImage::Format_RGB32,
                             QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(static_cast<int>(f));
        const QImage converted = src.convertToFormat(f);
        // Conversion to ARGB32 first must give the same bytes, including for formats without alpha
        // or colour.
        EXPECT_EQ(Resampled(converted, 17, 23, 7), Resampled(converted.convertToFormat(QImage::Format_ARGB32), 17, 23, 7));
    }
    // Destinations in other formats get the ARGB32 result converted.
    for (QImage::Format f : {QImage::Format_RGBA8888, QImage::Format_RGB888, QImage::Format_RGB32,
                             QImage::Format_Grayscale8, QImage::Format_RGB16}) {
        SCOPED_TRACE(static_cast<int>(f));
        QImage dst(17, 23, f);
        dst.fill(0);
        ResampleBitmap(MapBitmapRead(src), 0, 0, 40, 30, MapBitmapWrite(dst), 0, 0, 17, 23, 7, false);
        // The destination must hold the ARGB32 result as converted to its own format, including
        // lossy RGB16.
        EXPECT_EQ(dst, expected.convertToFormat(f));
    }
}

TEST(ResampleBitmap, RefusesBadFiltersAndRectangles)
{
    const QImage src = Ref::RandomPicture(8, 8, 1);
    QImage dst = Filled(4, 4, 0);
    const TBitmapData s = MapBitmapRead(src);
    const TBitmapData d = MapBitmapWrite(dst);
    // Filter indices outside 0..9 throw out_of_range. Rectangles that do not fit their bitmap
    // throw invalid_argument.
    EXPECT_THROW(ResampleBitmap(s, 0, 0, 8, 8, d, 0, 0, 4, 4, 10, false), std::out_of_range);
    EXPECT_THROW(ResampleBitmap(s, 0, 0, 8, 8, d, 0, 0, 4, 4, -1, false), std::out_of_range);
    // Source x 1 with width 8 ends past the 8-wide source. Below, destination y 1 with height 4
    // ends past the 4-high destination.
    EXPECT_THROW(ResampleBitmap(s, 1, 0, 8, 8, d, 0, 0, 4, 4, 7, false), std::invalid_argument);
    EXPECT_THROW(ResampleBitmap(s, 0, 0, 8, 8, d, 0, 1, 4, 4, 7, false), std::invalid_argument);
    EXPECT_THROW(ResampleBitmap(s, -1, 0, 4, 4, d, 0, 0, 4, 4, 7, false), std::invalid_argument);
    EXPECT_THROW(ResampleFilter(10), std::out_of_range);
}

TEST(ResampleImage, HandlesOnePixelSidesAndNullInput)
{
    const QImage red = Filled(1, 1, 0xFFFF0000);
    // ResampleBitmap leaves one-pixel sides untouched, but ResampleImage is expected to fill them.
    EXPECT_EQ(ResampleImage(red, QSize(10, 7)), Filled(10, 7, 0xFFFF0000));

    // A 1-pixel-wide column keeps its colours row by row.
    QImage column(1, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        column.setPixel(0, y, qRgba(y * 50, 255 - y * 50, 7, 200));
    const QImage wide = ResampleImage(column, QSize(4, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(wide.pixel(x, y), column.pixel(0, y)) << x << "," << y;

    // A 1-pixel destination side is still filled.
    const QImage line = ResampleImage(Filled(9, 9, 0xFF336699), QSize(1, 4));
    EXPECT_EQ(line.size(), QSize(1, 4));
    EXPECT_EQ(line.pixel(0, 2), 0xFF336699u);

    // A null input and a zero-width target both give a null image, and an unknown filter throws.
    EXPECT_TRUE(ResampleImage(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(ResampleImage(red, QSize(0, 4)).isNull());
    EXPECT_THROW(ResampleImage(red, QSize(4, 4), 12), std::out_of_range);
}

TEST(ResamplePlacedImage, EqualsResamplingTheCanvasItself)
{
    struct TCase { int W, H, Cw, Ch, X, Y, Dw, Dh; };
    // W×H picture, Cw×Ch canvas, placement X,Y, Dw×Dh target. Negative X and thin strips leave
    // canvas columns or rows that read only the background.
    const TCase cases[] = {
        {120, 80, 120, 120, 0, 20, 32, 32},   // landscape on its square
        {70, 150, 150, 150, 40, 0, 32, 32},   // portrait on its square
        {71, 40, 71, 71, 0, 15, 16, 16},      // odd difference
        {50, 50, 90, 60, -10, 30, 45, 30},    // partly outside the canvas
        {40, 30, 40, 30, 0, 0, 90, 70},       // no bars, enlarged
        {3, 400, 400, 400, 198, 0, 32, 32},   // a thin strip: most columns read nothing
        {400, 2, 400, 400, 0, 199, 32, 32},   // and across
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " on " << c.Cw << "x" << c.Ch);
        const QImage picture = Ref::RandomPicture(c.W, c.H, 17);
        // Transparent black background. The picture is pasted clipped to the canvas, so the result
        // must equal resizing that composed canvas.
        QImage canvas = Filled(c.Cw, c.Ch, 0x00000000);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x)
                if (QRect(0, 0, c.Cw, c.Ch).contains(c.X + x, c.Y + y))
                    canvas.setPixel(c.X + x, c.Y + y, picture.pixel(x, y));
        const QImage expected = ResampleImage(canvas, QSize(c.Dw, c.Dh));
        EXPECT_EQ(ResamplePlacedImage(picture, QSize(c.Cw, c.Ch), QPoint(c.X, c.Y), QSize(c.Dw, c.Dh)), expected);
        // Opaque pictures in RGB32 give the same bytes.
        const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
        QImage opaqueCanvas = Filled(c.Cw, c.Ch, 0x00000000);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x)
                if (QRect(0, 0, c.Cw, c.Ch).contains(c.X + x, c.Y + y))
                    opaqueCanvas.setPixel(c.X + x, c.Y + y, opaque.pixel(x, y));
        EXPECT_EQ(ResamplePlacedImage(opaque, QSize(c.Cw, c.Ch), QPoint(c.X, c.Y), QSize(c.Dw, c.Dh)),
                  ResampleImage(opaqueCanvas, QSize(c.Dw, c.Dh)));
    }
}
