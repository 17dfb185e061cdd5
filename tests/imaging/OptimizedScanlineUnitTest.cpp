/*
 * Checks the row converters between Qt pixel formats and TWorkPixel, the 32-bit ARGB working form,
 * using QImage::convertToFormat as the reference. ReadScanlineARGB turns count pixels of a row in
 * the given format into working pixels, and WriteScanlineARGB does the reverse. PixelFormatBytes
 * gives the bytes per pixel; a result of 0 marks formats that both converters leave alone, with
 * both buffers unchanged.
 */
#include "imaging/optimizedscanlineunit.h"

#include "ReferenceResampler.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ScanlineARGB, ReadsEveryByteSizedFormatAsItsARGB32Form)
{
    const QImage argb = Ref::RandomPicture(13, 1, 4);
    for (QImage::Format f : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGBA8888,
                             QImage::Format_RGBX8888, QImage::Format_RGB888, QImage::Format_BGR888,
                             QImage::Format_RGB16, QImage::Format_Grayscale8, QImage::Format_RGBA64,
                             QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(static_cast<int>(f));
        const QImage row = argb.convertToFormat(f);
        // The reference is the already converted row brought back to ARGB32, so lossy formats such
        // as RGB16 and Grayscale8 are compared with what they can hold rather than with the random
        // source.
        const QImage expected = row.convertToFormat(QImage::Format_ARGB32);
        // Prefilled with a marker value so that any pixel the reader skips shows up as a mismatch.
        std::vector<TWorkPixel> work(13, 0xDEADBEEF);
        ReadScanlineARGB(row.constScanLine(0), work.data(), 13, f);
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(work[static_cast<size_t>(x)], expected.pixel(x, 0)) << "pixel " << x;
    }
}

TEST(ScanlineARGB, WritesWorkingPixelsInEveryByteSizedFormat)
{
    const QImage argb = Ref::RandomPicture(11, 1, 5);
    // The ARGB32 row's own scanline serves directly as the working pixels to write.
    const auto* work = reinterpret_cast<const TWorkPixel*>(argb.constScanLine(0));
    for (QImage::Format f : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGBA8888,
                             QImage::Format_RGBX8888, QImage::Format_RGB888, QImage::Format_RGB16,
                             QImage::Format_Grayscale8}) {
        SCOPED_TRACE(static_cast<int>(f));
        QImage row(11, 1, f);
        // Zeroed first so that the row starts from a known state before the writer fills it.
        row.fill(0);
        WriteScanlineARGB(work, row.scanLine(0), 11, f);
        EXPECT_EQ(row, argb.convertToFormat(f));
        // Formats without alpha must read back as fully opaque, whatever alpha the working pixel
        // carried.
        if (!row.hasAlphaChannel()) {
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(qAlpha(row.pixel(x, 0)), 255);
        }
    }
}

TEST(ScanlineARGB, SwappedFormatExchangesRedAndBlueBytesOnly)
{
    // RGBA8888 keeps its bytes in memory order R, G, B, A on any host, so two pixels take eight
    // bytes and reading them gives qRgba of the same values in the same order.
    const uchar rgba[8] = {10, 20, 30, 40, 250, 0, 128, 7};
    TWorkPixel work[2] = {0, 0};
    ReadScanlineARGB(rgba, work, 2, QImage::Format_RGBA8888);
    EXPECT_EQ(work[0], qRgba(10, 20, 30, 40));
    EXPECT_EQ(work[1], qRgba(250, 0, 128, 7));
    uchar back[8] = {};
    // Writing back must reproduce the exact bytes, alpha included.
    WriteScanlineARGB(work, back, 2, QImage::Format_RGBA8888);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 8), QByteArray(reinterpret_cast<const char*>(rgba), 8));
}

TEST(ScanlineARGB, FormatsWithoutAByteSizeAreLeftAlone)
{
    EXPECT_EQ(PixelFormatBytes(QImage::Format_Mono), 0);
    EXPECT_EQ(PixelFormatBytes(QImage::Format_Indexed8), 0);
    EXPECT_EQ(PixelFormatBytes(QImage::Format_Invalid), 0);
    EXPECT_EQ(PixelFormatBytes(QImage::Format_RGB888), 3);
    EXPECT_EQ(PixelFormatBytes(QImage::Format_RGBA64), 8);

    // Two bytes of one-bit pixels; because Mono reports 0 bytes per pixel, the reader must leave
    // the prefilled working pixels as they were, and the writer the output bytes.
    const uchar mono[2] = {0xAA, 0x55};
    TWorkPixel work[8];
    std::fill(std::begin(work), std::end(work), 0x12345678u);
    ReadScanlineARGB(mono, work, 8, QImage::Format_Mono);
    for (TWorkPixel p : work)
        EXPECT_EQ(p, 0x12345678u);
    uchar out[2] = {1, 2};
    WriteScanlineARGB(work, out, 8, QImage::Format_Mono);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
}
