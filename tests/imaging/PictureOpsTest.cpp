/*
 * Tests the picture operations: decoding with size limits and EXIF orientation, the portrait crop,
 * the tree picture, the square canvas and thumbnail, the reduced size, photo import and the
 * taken-time lookup. Helpers at the top build inputs byte by byte. Some are encoded gradients
 * whose JPEG, PNG or BMP headers are patched to claim other sizes; others are JPEGs with a
 * hand-written EXIF APP1 segment. Failures are expected either as EPictureError, carrying a
 * caller's text or its English default, or as std::invalid_argument for empty input. Resampled
 * results are compared with ResampleImage and with Qt's conversion to ARGB32.
 */
#include "imaging/PictureOps.h"

#include "imaging/resizeimageunit.h"

#include "ReferenceResampler.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <vector>

using namespace PictureOps;

namespace {

// Encodes img into memory with QImageWriter; quality -1 keeps the format's default. A write
// failure is recorded as a test failure, and whatever bytes were written are returned.
QByteArray Encode(const QImage& img, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
    return bytes;
}

// A smooth, opaque picture (JPEG-friendly).
QImage Gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

quint32 Crc32(const QByteArray& data)
{
    // Reflected CRC-32 with polynomial 0xEDB88320, the checksum PNG chunks carry, starting from
    // all ones and inverted at the end. The expression 0u - (crc & 1u) is all ones when the low
    // bit is set and zero otherwise, so the polynomial is XORed in only in that case.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<uchar>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(QByteArray& b, int at, quint32 v, int bytes)
{
    // Overwrites the bytes at at..at+bytes-1, most significant byte first: v = 0x12C0 with bytes =
    // 2 gives 0x12 then 0xC0. The array must already be that long.
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>((v >> (8 * (bytes - 1 - i))) & 0xFF);
}

void PutLittleEndian(QByteArray& b, int at, quint32 v, int bytes)
{
    // Same, but least significant byte first: 0x12C0 gives 0xC0 then 0x12.
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Valid files whose headers claim a w x h picture.
QByteArray JpegClaiming(int w, int h)
{
    QByteArray b = Encode(Gradient(16, 16), "jpeg");
    // First baseline SOF0 marker. After it come a 2-byte length and a 1-byte precision, so the
    // height sits at sof+5 and the width at sof+7, both big-endian. Only the header changes; the
    // scan data still holds 16 by 16 pixels.
    const int sof = static_cast<int>(b.indexOf(QByteArray("\xFF\xC0", 2)));
    EXPECT_GT(sof, 0);
    PutBigEndian(b, sof + 5, static_cast<quint32>(h), 2);
    PutBigEndian(b, sof + 7, static_cast<quint32>(w), 2);
    return b;
}

QByteArray PngClaiming(int w, int h)
{
    QByteArray b = Encode(Gradient(16, 16), "png");
    // After the 8-byte signature, IHDR's length sits at 8 and its type at 12, so the width is at
    // 16 and the height at 20. Its CRC at 29 covers the 4 type bytes and 13 data bytes starting at
    // 12, and it is recomputed so the chunk stays valid with the new size.
    PutBigEndian(b, 16, static_cast<quint32>(w), 4);
    PutBigEndian(b, 20, static_cast<quint32>(h), 4);
    PutBigEndian(b, 29, Crc32(b.mid(12, 17)), 4); // IHDR's CRC over type and data
    return b;
}

QByteArray BmpClaiming(int w, int h)
{
    QByteArray b = Encode(Gradient(16, 16), "bmp");
    // The width and height of the BMP info header sit little-endian at 18 and 22; there is no
    // checksum to redo.
    PutLittleEndian(b, 18, static_cast<quint32>(w), 4);
    PutLittleEndian(b, 22, static_cast<quint32>(h), 4);
    return b;
}

// A 97-byte BMP, one pixel wide, whose rows are stored top-down (a negative
// height): Qt fills in the missing rows, so it decodes to any height claimed.
QByteArray TopDownBmp(int rows)
{
    QByteArray b = QByteArray::fromHex(
        "424d6600000000000000360000002800000001000000040000f801001800000000003000f200000000000000000000"
        "0000000000600000002800000027000000040700000100180000000000ffff000700000100180004003131312800ff000000");
    // The height is written as -rows in 32-bit two's complement: 70000 becomes 0xFFFEEE90.
    PutLittleEndian(b, 22, static_cast<quint32>(-rows), 4);
    return b;
}

// ---- EXIF: a minimal APP1 segment written by hand -----------------------------

struct TExifTag
{
    // True puts the tag in the Exif sub-IFD, which is reached through tag 0x8769; false puts it in
    // IFD0.
    bool InExifIfd;
    quint16 Tag;
    // The ASCII value without its terminating NUL, which ExifApp1 appends.
    QByteArray Text;
};

// Builds a little-endian TIFF block with IFD0, an Exif IFD when any tag asks for one, and a data
// area for values longer than 4 bytes, then wraps the block in an APP1 segment. Offsets count from
// the first byte of the TIFF header. Example: one Exif tag gives an IFD0 holding only the pointer
// entry, so exifAt = 8+2+12+4 = 26 and dataAt = 26+2+12+4 = 44, which is where a 20-byte date
// string then goes.
QByteArray ExifApp1(std::vector<TExifTag> tags)
{
    std::vector<TExifTag> ifd0, exif;
    for (const TExifTag& t : tags)
        (t.InExifIfd ? exif : ifd0).push_back(t);
    const bool hasExif = !exif.empty();
    // IFD0 holds one extra entry for the pointer to the Exif IFD.
    const int n0 = static_cast<int>(ifd0.size()) + (hasExif ? 1 : 0);
    const int n1 = static_cast<int>(exif.size());
    const int ifd0At = 8;
    // Each IFD is a 2-byte count, 12 bytes per entry and a 4-byte next-IFD offset, so the Exif IFD
    // starts right after IFD0 and the data area right after that.
    const int exifAt = ifd0At + 2 + 12 * n0 + 4;
    int dataAt = exifAt + (hasExif ? 2 + 12 * n1 + 4 : 0);

    QByteArray tiff("II*\0\x08\0\0\0", 8);
    QByteArray data;
    // Captures data and dataAt by reference, so long values get offsets in the order the entries
    // are built. That order must match appending IFD0 first, then the Exif IFD, with the data
    // placed after both.
    auto entries = [&](std::vector<TExifTag> list, quint32 exifPointer) {
        QByteArray ifd(2, '\0');
        PutLittleEndian(ifd, 0, static_cast<quint32>(list.size() + (exifPointer ? 1 : 0)), 2);
        // TIFF entries must be in ascending tag order, so the pointer entry is slipped in before
        // the first tag above 0x8769, or else at the end.
        std::sort(list.begin(), list.end(), [](const TExifTag& a, const TExifTag& b) { return a.Tag < b.Tag; });
        bool pointerDone = exifPointer == 0;
        auto addPointer = [&] {
            QByteArray e(12, '\0');
            PutLittleEndian(e, 0, 0x8769, 2);
            PutLittleEndian(e, 2, 4, 2); // LONG
            PutLittleEndian(e, 4, 1, 4);
            PutLittleEndian(e, 8, exifPointer, 4);
            ifd += e;
            pointerDone = true;
        };
        for (const TExifTag& t : list) {
            if (!pointerDone && t.Tag > 0x8769)
                addPointer();
            // The ASCII count includes the NUL. Up to 4 bytes fit in the value field itself;
            // longer text goes to the data area, and its offset goes in the value field instead.
            QByteArray text = t.Text + '\0';
            QByteArray e(12, '\0');
            PutLittleEndian(e, 0, t.Tag, 2);
            PutLittleEndian(e, 2, 2, 2); // ASCII
            PutLittleEndian(e, 4, static_cast<quint32>(text.size()), 4);
            if (text.size() <= 4) {
                for (int i = 0; i < text.size(); ++i)
                    e[8 + i] = text[i];
            } else {
                PutLittleEndian(e, 8, static_cast<quint32>(dataAt + data.size()), 4);
                data += text;
            }
            ifd += e;
        }
        if (!pointerDone)
            addPointer();
        ifd += QByteArray(4, '\0'); // no next IFD
        return ifd;
    };
    tiff += entries(ifd0, hasExif ? static_cast<quint32>(exifAt) : 0);
    if (hasExif)
        tiff += entries(exif, 0);
    tiff += data;

    QByteArray app1("\xFF\xE1\0\0", 4);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The APP1 length counts its own 2 bytes and the body, but not the marker.
    PutBigEndian(app1, 2, static_cast<quint32>(body.size() + 2), 2);
    return app1 + body;
}

QByteArray JpegWithExif(const std::vector<TExifTag>& tags)
{
    const QByteArray jpeg = Encode(Gradient(32, 24), "jpeg");
    // The segment is inserted right after the 2-byte start-of-image marker, ahead of the encoder's
    // own segments.
    return jpeg.left(2) + ExifApp1(tags) + jpeg.mid(2);
}

constexpr quint16 TagDateTime = 0x0132;
constexpr quint16 TagMake = 0x010F;
constexpr quint16 TagDateTimeOriginal = 0x9003;
constexpr quint16 TagSubSecTime = 0x9290;
constexpr quint16 TagSubSecTimeOriginal = 0x9291;

QDateTime Local(int y, int mo, int d, int h, int mi, int s, int ms)
{
    // A QDateTime in local time, the zone the taken-time tests compare against.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The first quantisation table of a JPEG file, in file (zig-zag) order.
std::vector<int> FirstQuantTable(const QByteArray& jpeg)
{
    // The marker, a 2-byte length and one precision/id byte come before the 64 values, hence at+5;
    // this assumes 8-bit entries. A file with no DQT gives an empty table.
    const int at = static_cast<int>(jpeg.indexOf(QByteArray("\xFF\xDB", 2)));
    if (at < 0)
        return {};
    std::vector<int> table;
    for (int i = 0; i < 64; ++i)
        table.push_back(static_cast<uchar>(jpeg[at + 5 + i]));
    return table;
}

} // namespace

TEST(DecodePicture, DecodesTheUsualFormats)
{
    const QImage picture = Gradient(40, 30);
    for (const char* format : {"png", "jpeg", "bmp"}) {
        SCOPED_TRACE(format);
        const QImage decoded = DecodePicture(Encode(picture, format));
        EXPECT_EQ(decoded.size(), QSize(40, 30));
    }
}

// A phone photo stores its pixels as the sensor saw them and says in the
// EXIF orientation tag how to turn them; the decoded picture is upright.
TEST(DecodePicture, TurnsPhonePicturesUpright)
{
    // Left half red, right half blue, 32 × 24.
    QImage picture(32, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixelColor(x, y, x < 16 ? Qt::red : Qt::blue);
    const QByteArray jpeg = Encode(picture, "jpeg", 95);
    // Builds the JPEG again with an APP1 whose IFD0 holds one orientation entry: tag 0x0112, type
    // 3 (SHORT), count 1, with the value in the first two bytes of the value field. The
    // zero-filled tail is a next-IFD offset of 0.
    const auto withOrientation = [&jpeg](quint16 value) {
        // APP1 "Exif": little-endian TIFF, IFD0 with the one SHORT tag 0x0112.
        QByteArray tiff("II*\0\x08\0\0\0", 8);
        QByteArray ifd(2 + 12 + 4, '\0');
        PutLittleEndian(ifd, 0, 1, 2);
        PutLittleEndian(ifd, 2, 0x0112, 2);
        PutLittleEndian(ifd, 4, 3, 2);
        PutLittleEndian(ifd, 6, 1, 4);
        PutLittleEndian(ifd, 10, value, 2);
        const QByteArray body = QByteArray("Exif\0\0", 6) + tiff + ifd;
        QByteArray app1("\xFF\xE1\0\0", 4);
        PutBigEndian(app1, 2, static_cast<quint32>(body.size() + 2), 2);
        return jpeg.left(2) + app1 + body + jpeg.mid(2);
    };
    // red and blue are points where each half is expected after turning, chosen well away from the
    // seam and from JPEG blur.
    struct Case { quint16 orientation; QSize size; QPoint red, blue; };
    const Case cases[] = {
        {1, {32, 24}, {4, 12}, {28, 12}},
        {6, {24, 32}, {12, 4}, {12, 28}},  // turned a quarter clockwise
        {3, {32, 24}, {28, 12}, {4, 12}},  // upside down
        {99, {32, 24}, {4, 12}, {28, 12}}, // nonsense: taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QImage decoded = DecodePicture(withOrientation(c.orientation));
        ASSERT_EQ(decoded.size(), c.size);
        EXPECT_GT(decoded.pixelColor(c.red).red(), 200);
        EXPECT_GT(decoded.pixelColor(c.blue).blue(), 200);
    }
}

TEST(DecodePicture, RefusesWhatIsNoPictureWithTheGivenText)
{
    // Empty input, plain text, and a PNG cut to its first 30 bytes, which keeps the signature and
    // the start of the header but no pixels.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("hello, not a picture"),
                                    Encode(Gradient(40, 30), "png").left(30)}) {
        try {
            DecodePicture(bytes);
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const EPictureError& e) {
            EXPECT_STREQ(e.what(), "This file is not supported.");
        }
    }
    // Rethrows after checking the text, so that EXPECT_THROW also confirms the exception type.
    EXPECT_THROW(
        {
            try {
                DecodePicture("garbage", QStringLiteral("Diese Datei wird nicht unterstützt."));
            } catch (const EPictureError& e) {
                EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Diese Datei wird nicht unterstützt."));
                throw;
            }
        },
        EPictureError);
    QTemporaryDir dir;
    // A missing file is refused with the same exception type as bad bytes.
    EXPECT_THROW(LoadPicture(dir.filePath(QStringLiteral("missing.png"))), EPictureError);
}

TEST(DecodePicture, RefusesDecompressionBombsFromTheHeader)
{
    struct TBomb
    {
        const char* Name;
        QByteArray Bytes;
    };
    // The two "just over the limit" claims give 10001 × 10000 = 100,010,000 and 20000 × 5001 =
    // 100,020,000 pixels.
    const TBomb bombs[] = {
        {"jpeg 60000x60000", JpegClaiming(60000, 60000)},
        {"png 60000x60000", PngClaiming(60000, 60000)},
        {"bmp 60000x60000", BmpClaiming(60000, 60000)},
        {"png just over the limit", PngClaiming(10001, 10000)},
        {"jpeg just over the limit", JpegClaiming(20000, 5001)},
        {"png 100000x100000", PngClaiming(100000, 100000)},
        // Thin pictures pass the pixel limit; their long side alone refuses them.
        {"png 20000000x1", PngClaiming(20'000'000, 1)},
        {"png 1x65536", PngClaiming(1, 65536)},
        {"bmp 65536x1", BmpClaiming(65536, 1)},
        // A negative height means top-down rows; its size is its magnitude.
        {"bmp 1x70000 top-down", TopDownBmp(70000)},
        {"bmp 1x134217724 top-down", TopDownBmp(134217724)},
    };
    for (const TBomb& b : bombs) {
        SCOPED_TRACE(b.Name);
        try {
            DecodePicture(b.Bytes);
            ADD_FAILURE() << "decoded";
        } catch (const EPictureError& e) {
            EXPECT_STREQ(e.what(), "This file is not supported.");
        }
    }
}

TEST(DecodePicture, WholeThinFilesStopAtTheSideLimit)
{
    // Real files, pixels and all, as a hostile sender would make them: one
    // pixel over the limit is refused, the limit itself is decoded.
    struct TThin
    {
        QSize Size;
        bool Decoded;
    };
    // Real encoded BMPs at MaxPictureSide and one pixel past it, along either axis.
    const TThin cases[] = {
        {{MaxPictureSide, 1}, true},
        {{1, MaxPictureSide}, true},
        {{MaxPictureSide + 1, 1}, false},
        {{1, MaxPictureSide + 1}, false},
    };
    for (const TThin& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size.width() << "x" << c.Size.height());
        QImage thin(c.Size, QImage::Format_RGB32);
        thin.fill(qRgb(10, 200, 30));
        const QByteArray bmp = Encode(thin, "bmp");
        if (c.Decoded) {
            const QImage decoded = DecodePicture(bmp);
            EXPECT_EQ(decoded.size(), c.Size);
            // What the photo import and the tree picture do next stays sound.
            EXPECT_EQ(MakeThumbnail(decoded).size(), QSize(ThumbnailSize, ThumbnailSize));
            const QImage tree = MakeTreePicture(decoded);
            // A one-colour thin picture stretched to 100 by 100 keeps its fill colour in the
            // middle.
            EXPECT_EQ(tree.pixel(50, 50), qRgb(10, 200, 30));
        } else {
            EXPECT_THROW(DecodePicture(bmp), EPictureError);
        }
    }
}

TEST(PictureOps, PortraitIsTheRegionScaledTo225By300)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    // The 90 × 120 region scales by 2.5 on both axes to reach 225 × 300.
    const QRect region(100, 50, 90, 120);
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QImage portrait = CropPortrait(picture, region);
    ASSERT_EQ(portrait.size(), QSize(225, 300));
    QImage red(225, 300, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    EXPECT_EQ(portrait, red) << "only the region's own pixels are used";

    // A region reaching past the picture is transparent there.
    const QImage past = CropPortrait(picture, QRect(350, 250, 90, 120));
    // The region 350..439 × 250..369 runs past the 400 × 300 picture. Portrait point (2,2) maps to
    // about (350,250), which is inside; (220,295) maps to about (438,368), which is outside.
    EXPECT_EQ(qAlpha(past.pixel(2, 2)), 255);
    EXPECT_EQ(qAlpha(past.pixel(220, 295)), 0);

    // A zero-width region and a null picture are both refused.
    EXPECT_THROW(CropPortrait(picture, QRect(10, 10, 0, 5)), std::invalid_argument);
    EXPECT_THROW(CropPortrait(QImage(), QRect(0, 0, 5, 5)), std::invalid_argument);
}

TEST(PictureOps, TreePictureIsStretchedTo100By100)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, x < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QImage tree = MakeTreePicture(picture);
    ASSERT_EQ(tree.size(), QSize(100, 100));
    EXPECT_EQ(tree.format(), QImage::Format_ARGB32);
    // x shrinks by 4 and y by 2, so the red/blue boundary lands at x 50; the sample columns keep
    // clear of the blended pixels there.
    for (int y : {0, 50, 99}) {
        EXPECT_EQ(tree.pixel(0, y), qRgb(255, 0, 0));
        EXPECT_EQ(tree.pixel(30, y), qRgb(255, 0, 0));
        EXPECT_EQ(tree.pixel(70, y), qRgb(0, 0, 255));
        EXPECT_EQ(tree.pixel(99, y), qRgb(0, 0, 255));
    }
    EXPECT_THROW(MakeTreePicture(QImage()), std::invalid_argument);
}

TEST(PictureOps, ThumbnailIsTheSquareCanvasScaledTo128)
{
    // 300 × 200 gives a 300 × 300 canvas with the picture at top 50. 129 × 128 gives side 129 with
    // top (129-128)/2 = 0, so the padding is only the bottom row and the corner stays opaque. 1 ×
    // 40 puts the single column at left 19.
    for (QSize size : {QSize(300, 200), QSize(200, 300), QSize(129, 128), QSize(64, 64), QSize(1, 40)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage picture = Ref::RandomPicture(size.width(), size.height(), 7).convertToFormat(QImage::Format_RGB32);
        const QImage canvas = MakeSquareCanvas(picture);
        const int side = std::max(size.width(), size.height());
        ASSERT_EQ(canvas.size(), QSize(side, side));
        const int left = (side - size.width()) / 2;
        const int top = (side - size.height()) / 2;
        EXPECT_EQ(canvas.copy(left, top, size.width(), size.height()), picture.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(qAlpha(canvas.pixel(0, 0)), left > 0 || top > 0 ? 0 : 255);
        // The thumbnail must equal the canvas resampled straight to 128 × 128.
        EXPECT_EQ(MakeThumbnail(picture), ResampleImage(canvas, QSize(128, 128)).convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PictureOps, ReducedSizeKeepsTheAspectRatioWithTheLongerEdgeAtR)
{
    struct TCase { int W, H, R, Ew, Eh; };
    // The longer edge goes to R and the other edge scales by R over the longer one: 1001 ×
    // 512/1024 = 500.5 and 1003 gives 501.5, while 5000 × 2 at 800 gives 0.32 before the floor of
    // 1. 1600 × 1200 at R 300 gives 300 × 225.
    const TCase cases[] = {
        {600, 400, 800, 600, 400},   // within: unchanged
        {800, 800, 800, 800, 800},   // exactly R: unchanged
        {1600, 1200, 800, 800, 600},
        {1200, 1600, 800, 600, 800},
        {1000, 1000, 800, 800, 800}, // square counts as portrait: width rounded
        {1024, 1001, 512, 512, 500}, // 500.5 rounds half to even
        {1024, 1003, 512, 512, 502}, // 501.5 rounds half to even
        {5000, 2, 800, 800, 1},      // never 0 pixels
        {1600, 1200, 0, 800, 600},   // no usable ReduceSize: the default
        {1600, 1200, -5, 800, 600},
        {1600, 1200, 300, 300, 225},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " R " << c.R);
        EXPECT_EQ(ReducedSize(QSize(c.W, c.H), c.R), QSize(c.Ew, c.Eh));
    }
}

TEST(PhotoImport, SmallJpegIsStoredByteForByte)
{
    const QByteArray file = Encode(Gradient(600, 400), "jpeg", 80);
    // 600 × 400 already fits within 800, so the input bytes are kept without recompression.
    const TPhotoImport photo = ImportPhoto(file, TPhotoKind::Jpeg, 800);
    EXPECT_EQ(photo.Photo, file);
    EXPECT_FALSE(photo.Reencoded);
    EXPECT_EQ(photo.SourceSize, QSize(600, 400));
    EXPECT_EQ(photo.PhotoSize, QSize(600, 400));
    ASSERT_EQ(photo.Thumbnail.size(), QSize(128, 128));
    // Landscape: transparent bars above and below.
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 0)), 0);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 127)), 0);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 64)), 255);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(0, 64)), 255);
}

TEST(PhotoImport, LargeJpegIsReducedAndStoredAtQuality95)
{
    const QByteArray file = Encode(Gradient(1600, 1200), "jpeg", 80);
    const TPhotoImport photo = ImportPhoto(file, TPhotoKind::Jpeg, 800);
    EXPECT_TRUE(photo.Reencoded);
    EXPECT_EQ(photo.PhotoSize, QSize(800, 600));
    EXPECT_EQ(DecodePicture(photo.Photo).size(), QSize(800, 600));
    // The standard luminance table scaled for quality 95: 16 -> 2, 99 -> 10.
    const std::vector<int> q = FirstQuantTable(photo.Photo);
    ASSERT_EQ(q.size(), 64u);
    EXPECT_EQ(q.front(), 2);
    EXPECT_EQ(q.back(), 10);

    // The same file at R 300 gives 300 × 225, that is 1200 scaled by 300/1600.
    const TPhotoImport small = ImportPhoto(file, TPhotoKind::Jpeg, 300);
    EXPECT_EQ(DecodePicture(small.Photo).size(), QSize(300, 225));
}

TEST(PhotoImport, VeryLargeJpegIsShrunkByTheDecoderAndLooksLikeTheFullResampling)
{
    // 3200 x 2400 to 800 x 600: the decoder may halve it (1600 x 1200 is
    // still twice the target), not quarter it.
    const QImage source = Gradient(3200, 2400);
    const QByteArray file = Encode(source, "jpeg", 90);
    const TPhotoImport photo = ImportPhoto(file, TPhotoKind::Jpeg, 800);
    EXPECT_TRUE(photo.Reencoded);
    EXPECT_EQ(photo.SourceSize, QSize(3200, 2400));
    EXPECT_EQ(photo.PhotoSize, QSize(800, 600));
    const QImage stored = DecodePicture(photo.Photo);
    ASSERT_EQ(stored.size(), QSize(800, 600));
    const QImage full = ResampleImage(DecodePicture(file), QSize(800, 600));
    // Mean absolute per-channel difference over a 7-pixel grid: y takes 86 values (0..595) and x
    // takes 115 (0..798), and the average must stay below 3 levels.
    double diff = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) {
            const QRgb a = stored.pixel(x, y);
            const QRgb b = full.pixel(x, y);
            diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(diff / (3.0 * (600 / 7 + 1) * (800 / 7 + 1)), 3.0);
    ASSERT_EQ(photo.Thumbnail.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 5)), 0); // landscape: bars above and below
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 64)), 255);

    // An odd size the decoder cannot divide exactly is decoded whole.
    const TPhotoImport odd = ImportPhoto(Encode(Gradient(3201, 2401), "jpeg", 90), TPhotoKind::Jpeg, 800);
    // 2401 × 800/3201 is about 600.06, so the stored size is still 800 × 600.
    EXPECT_EQ(DecodePicture(odd.Photo).size(), QSize(800, 600));
}

TEST(PhotoImport, BmpIsAlwaysStoredAsJpeg)
{
    const QByteArray file = Encode(Gradient(400, 600), "bmp");
    // A BMP within R is still recompressed as JPEG; a first quantisation value of 2 shows quality
    // 95, as in the test above.
    const TPhotoImport photo = ImportPhoto(file, TPhotoKind::Bmp, 800);
    EXPECT_TRUE(photo.Reencoded);
    EXPECT_TRUE(photo.Photo.startsWith("\xFF\xD8"));
    EXPECT_EQ(DecodePicture(photo.Photo).size(), QSize(400, 600));
    EXPECT_EQ(FirstQuantTable(photo.Photo).front(), 2);
    ASSERT_EQ(photo.Thumbnail.size(), QSize(128, 128));
    // Portrait: transparent bars left and right.
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(0, 64)), 0);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(127, 64)), 0);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 64)), 255);
    EXPECT_EQ(qAlpha(photo.Thumbnail.pixel(64, 0)), 255);

    // Larger than R: reduced first, and the thumbnail made from that picture.
    const QImage big = Gradient(1000, 500);
    const TPhotoImport reduced = ImportPhoto(Encode(big, "bmp"), TPhotoKind::Bmp, 800);
    EXPECT_EQ(reduced.PhotoSize, QSize(800, 400));
    EXPECT_EQ(DecodePicture(reduced.Photo).size(), QSize(800, 400));
    // The thumbnail must match one made from the reduced 800 × 400 picture, not from the original.
    EXPECT_EQ(reduced.Thumbnail, MakeThumbnail(ResampleImage(big, QSize(800, 400))));
}

TEST(PhotoImport, UndecodableFilesStoreNothing)
{
    try {
        // The error must carry the caller's text.
        ImportPhoto("not a jpeg at all", TPhotoKind::Jpeg, 800, QStringLiteral("Fichier non pris en charge."));
        ADD_FAILURE() << "imported";
    } catch (const EPictureError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Fichier non pris en charge."));
    }
    // A header claiming a size above the limit refuses the import, and TPhotoKind::None refuses
    // even a valid JPEG.
    EXPECT_THROW(ImportPhoto(JpegClaiming(60000, 60000), TPhotoKind::Jpeg, 800), EPictureError);
    EXPECT_THROW(ImportPhoto(Encode(Gradient(8, 8), "jpeg"), TPhotoKind::None, 800), EPictureError);
}

TEST(PhotoImport, KindFollowsTheExtension)
{
    // Only the last suffix counts, case-insensitively, and directories in the path are ignored.
    const std::pair<const char*, TPhotoKind> cases[] = {
        {"a.JPG", TPhotoKind::Jpeg}, {"b.jpeg", TPhotoKind::Jpeg}, {"/x/y/c.JpEg", TPhotoKind::Jpeg},
        {"d.Bmp", TPhotoKind::Bmp},  {"e.png", TPhotoKind::None},  {"f", TPhotoKind::None},
        {"g.jpg.txt", TPhotoKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoKindOf(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(ExifTakenTime, OriginalTimeFirstThenTheMainTime)
{
    struct TCase
    {
        const char* Name;
        std::vector<TExifTag> Tags;
        std::optional<QDateTime> Expected;
    };
    // DateTimeOriginal wins and pairs with SubSecTimeOriginal, so the IFD0 time and SubSecTime 9
    // are ignored. Sub-seconds are read as a decimal fraction: 25 gives 250 ms, 5 gives 500 ms and
    // 1234 gives 123 ms. An original of all zeros counts as unset.
    const TCase cases[] = {
        {"original with sub-seconds",
         {{true, TagDateTimeOriginal, "2021:06:15 14:30:45"}, {true, TagSubSecTimeOriginal, "25"},
          {false, TagDateTime, "2000:01:01 00:00:00"}, {true, TagSubSecTime, "9"}},
         Local(2021, 6, 15, 14, 30, 45, 250)},
        {"main time only", {{false, TagDateTime, "2019:12:31 23:59:59"}, {true, TagSubSecTime, "5"}},
         Local(2019, 12, 31, 23, 59, 59, 500)},
        {"unset original falls back",
         {{true, TagDateTimeOriginal, "0000:00:00 00:00:00"}, {false, TagDateTime, "2010:03:04 05:06:07"}},
         Local(2010, 3, 4, 5, 6, 7, 0)},
        {"long sub-seconds", {{true, TagDateTimeOriginal, "2001:02:03 04:05:06"}, {true, TagSubSecTimeOriginal, "1234"}},
         Local(2001, 2, 3, 4, 5, 6, 123)},
        {"no date at all", {{false, TagMake, "Camera"}}, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<QDateTime> t = ExifTakenTime(JpegWithExif(c.Tags));
        ASSERT_EQ(t.has_value(), c.Expected.has_value());
        if (t) {
            EXPECT_EQ(*t, *c.Expected) << t->toString(Qt::ISODateWithMs).toStdString();
        }
    }
    EXPECT_FALSE(ExifTakenTime(Encode(Gradient(8, 8), "jpeg")).has_value());
    EXPECT_FALSE(ExifTakenTime(QByteArray()).has_value());
    // The length field 0xFFFF claims far more bytes than follow, so no time is returned.
    EXPECT_FALSE(ExifTakenTime("\xFF\xD8\xFF\xE1\xFF\xFF" "Exif").has_value()); // truncated segment
}

TEST(PhotoTakenTime, JpegWithoutExifAndBmpGetTheFileTime)
{
    QTemporaryDir dir;
    const QDateTime old = Local(2001, 2, 3, 4, 5, 6, 0);
    // Writes the bytes and sets the modification time to old, so that it clearly differs from now.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.setFileTime(old, QFileDevice::FileModificationTime);
        f.close();
        return path;
    };
    // Where the file system keeps a creation time, that is now; otherwise the
    // modification time set above stands in for it.
    auto expectFileTime = [&](const QString& path, const QDateTime& t) {
        if (QFileInfo(path).birthTime().isValid()) {
            // The birth time of a file just written is now, with 10 minutes allowed for slow runs.
            EXPECT_LT(std::abs(t.secsTo(QDateTime::currentDateTime())), 600);
        } else {
            EXPECT_EQ(t, old);
        }
    };

    const QByteArray plain = Encode(Gradient(16, 16), "jpeg");
    const QString noExif = write(QStringLiteral("plain.jpg"), plain);
    expectFileTime(noExif, PhotoTakenTime(noExif, plain));

    const QByteArray withExif = JpegWithExif({{true, TagDateTimeOriginal, "2015:05:05 10:00:00"}});
    const QString exifPath = write(QStringLiteral("camera.JPEG"), withExif);
    // When there is an EXIF original time, it is used instead of the file's time.
    EXPECT_EQ(PhotoTakenTime(exifPath, withExif), Local(2015, 5, 5, 10, 0, 0, 0));

    const QByteArray bmp = Encode(Gradient(16, 16), "bmp");
    const QString bmpPath = write(QStringLiteral("scan.bmp"), bmp);
    expectFileTime(bmpPath, PhotoTakenTime(bmpPath, bmp));

    // A missing file has no creation time and gives an invalid QDateTime.
    EXPECT_FALSE(FileCreationTime(dir.filePath(QStringLiteral("missing.jpg"))).isValid());
}
