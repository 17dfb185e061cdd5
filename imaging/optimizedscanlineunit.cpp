/*
 * Moves pixel rows between a QImage's own pixel format and the 32-bit working layout, and maps
 * pictures to their size, first-row pointer and pitch. Reading and writing each pick one of four
 * paths: a plain copy, a swap of red and blue bytes, Qt's conversion of a one-row image wrapped
 * around the row, or nothing at all for formats without a whole byte size.
 */
#include "imaging/optimizedscanlineunit.h"

#include <cstring>

namespace {

// Formats whose four bytes are the working layout with red and blue swapped.
bool IsSwappedRedBlue(QImage::Format format)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // On little-endian machines RGBA8888 stores bytes R,G,B,A and ARGB32 stores B,G,R,A, so only
    // bytes 0 and 2 differ. On big-endian machines the two orders are not such a swap, so those
    // formats take the generic path.
    return format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888;
#else
    Q_UNUSED(format);
    return false;
#endif
}

// Bytes 0 and 2 are both read before either is written, so src and dst may be the same buffer.
// `opaque` forces the fourth byte to 0xFF, which RGBX8888 pixels must hold.
void SwapRedBlue(const uchar* src, uchar* dst, int count, bool opaque)
{
    for (int i = 0; i < count; ++i, src += 4, dst += 4) {
        const uchar b0 = src[0];
        const uchar b2 = src[2];
        dst[0] = b2;
        dst[1] = src[1];
        dst[2] = b0;
        dst[3] = opaque ? 0xFF : src[3];
    }
}

} // namespace

TBitmapData MapBitmapRead(const QImage& image)
{
    TBitmapData d;
    d.Width = image.width();
    d.Height = image.height();
    d.PixelFormat = image.format();
    // Only ever read through; the const_cast avoids a second struct type.
    d.Bits = const_cast<uchar*>(image.constBits());
    d.Pitch = image.bytesPerLine();
    return d;
}

TBitmapData MapBitmapWrite(QImage& image)
{
    TBitmapData d;
    d.Width = image.width();
    d.Height = image.height();
    d.PixelFormat = image.format();
    d.Bits = image.bits();
    d.Pitch = image.bytesPerLine();
    return d;
}

int PixelFormatBytes(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 0;
    const QPixelFormat pf = QImage::toPixelFormat(format);
    if (pf.colorModel() == QPixelFormat::Indexed)
        return 0;
    const int bits = pf.bitsPerPixel();
    // RGB888 has 24 bits and gives 3. RGBA64 gives 8. A 1-bit format gives 0.
    return bits % 8 == 0 ? bits / 8 : 0;
}

void ReadScanlineARGB(const uchar* row, TWorkPixel* dst, int count, QImage::Format format)
{
    if (count <= 0)
        return;
    if (format == WorkPixelFormat || format == QImage::Format_RGB32) {
        // RGB32 keeps 0xFF in its alpha byte, so it is the working layout too.
        std::memcpy(dst, row, static_cast<size_t>(count) * sizeof(TWorkPixel));
        return;
    }
    if (IsSwappedRedBlue(format)) {
        SwapRedBlue(row, reinterpret_cast<uchar*>(dst), count, format == QImage::Format_RGBX8888);
        return;
    }
    const int bytes = PixelFormatBytes(format);
    if (bytes == 0)
        return;
    // Qt converts a one-row picture that wraps the row without copying it.
    const QImage wrapped(row, count, 1, static_cast<qsizetype>(count) * bytes, format);
    // The converted image holds `count` working pixels in one row, and that row is copied out.
    // `row` must hold at least count * bytes bytes.
    const QImage converted = wrapped.convertToFormat(WorkPixelFormat);
    std::memcpy(dst, converted.constBits(), static_cast<size_t>(count) * sizeof(TWorkPixel));
}

void WriteScanlineARGB(const TWorkPixel* src, uchar* row, int count, QImage::Format format)
{
    if (count <= 0)
        return;
    if (format == WorkPixelFormat) {
        std::memcpy(row, src, static_cast<size_t>(count) * sizeof(TWorkPixel));
        return;
    }
    if (format == QImage::Format_RGB32) {
        // Pictures of this format must hold 0xFF in every alpha byte.
        auto* out = reinterpret_cast<TWorkPixel*>(row);
        for (int i = 0; i < count; ++i)
            out[i] = src[i] | 0xFF000000u;
        return;
    }
    if (IsSwappedRedBlue(format)) {
        SwapRedBlue(reinterpret_cast<const uchar*>(src), row, count, format == QImage::Format_RGBX8888);
        return;
    }
    const int bytes = PixelFormatBytes(format);
    if (bytes == 0)
        return;
    // The working pixels are wrapped as a one-row ARGB32 image, 4 bytes each, and Qt converts it.
    // The result's first count * bytes bytes are the row, for example 3 bytes per pixel for
    // RGB888.
    const QImage wrapped(reinterpret_cast<const uchar*>(src), count, 1,
                         static_cast<qsizetype>(count) * 4, WorkPixelFormat);
    const QImage converted = wrapped.convertToFormat(format);
    std::memcpy(row, converted.constBits(), static_cast<size_t>(count) * bytes);
}
