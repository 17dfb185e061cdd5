#pragma once

#include <QImage>
#include <QtGlobal>

/// One pixel of the resampler's working layout: a 32-bit ARGB value in the
/// machine's byte order (bytes blue, green, red, alpha on little-endian
/// machines), the layout of QImage::Format_ARGB32. Not premultiplied.
using TWorkPixel = quint32;

/// The pixel format whose rows are the working layout itself.
constexpr QImage::Format WorkPixelFormat = QImage::Format_ARGB32;

/// Mapped pixels of a picture: size, pixel format, first row and row pitch.
/// It owns nothing; the picture must stay alive and unchanged (and, for a
/// writable mapping, unshared) while the data is used.
struct TBitmapData
{
    int Width = 0;
    int Height = 0;
    QImage::Format PixelFormat = QImage::Format_Invalid;
    uchar* Bits = nullptr;
    qsizetype Pitch = 0; ///< bytes from one row to the next

    /// Start of row `y` (no range check).
    uchar* Scanline(int y) const { return Bits + static_cast<qsizetype>(y) * Pitch; }
};

/// Maps a picture for reading; nothing is copied. The resampler only reads
/// through such a mapping.
TBitmapData MapBitmapRead(const QImage& image);
/// Maps a picture for writing; detaches it first, so that pictures sharing
/// its pixels are not changed.
TBitmapData MapBitmapWrite(QImage& image);

/// Bytes per pixel of `format`, or 0 for formats whose pixels have no whole
/// byte size (1-bit formats) or only mean something with a colour table
/// (indexed formats). Rows of such formats are not converted.
int PixelFormatBytes(QImage::Format format);

/// Converts `count` pixels of a row in `format` into working pixels.
/// Red/blue-swapped 4-byte rows: bytes 0 and 2 of every pixel exchanged;
/// working-layout rows: plain copy; other formats with a byte size: Qt's
/// colour conversion; formats without one: `dst` is left as it is.
void ReadScanlineARGB(const uchar* row, TWorkPixel* dst, int count, QImage::Format format);

/// Converts `count` working pixels back into a row in `format`, by the same
/// rules as ReadScanlineARGB. Formats without alpha get opaque pixels.
void WriteScanlineARGB(const TWorkPixel* src, uchar* row, int count, QImage::Format format);
