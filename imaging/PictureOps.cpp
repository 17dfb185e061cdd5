#include "imaging/PictureOps.h"

#include "imaging/resizeimageunit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace PictureOps {

namespace {

// Qt refuses to allocate more than this for one decoded picture: enough for
// the largest accepted picture at 8 bytes a pixel (16-bit PNG files).
constexpr int AllocationLimitMB = static_cast<int>(MaxPicturePixels * 8 / (1024 * 1024)) + 1;

// A header may give a side as a negative number (a BMP stored top-down says
// so by a negative height), and Qt passes it on: the side is its magnitude.
bool TooLarge(QSize size)
{
    const qint64 w = std::abs(static_cast<qint64>(size.width()));
    const qint64 h = std::abs(static_cast<qint64>(size.height()));
    return w > MaxPictureSide || h > MaxPictureSide || w * h > MaxPicturePixels;
}

struct TExifDataFree
{
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

QByteArray ExifText(ExifData* data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry* e = exif_content_get_entry(data->ifd[ifd], tag);
    if (!e || !e->data || e->format != EXIF_FORMAT_ASCII)
        return {};
    const auto* text = reinterpret_cast<const char*>(e->data);
    return QByteArray(text, static_cast<qsizetype>(qstrnlen(text, e->size))).trimmed();
}

// "YYYY:MM:DD HH:MM:SS" plus the sub-second digits ("5" is half a second).
std::optional<QDateTime> ExifDateTime(const QByteArray& text, const QByteArray& subSeconds)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    QByteArray digits;
    for (char c : subSeconds) {
        if (c < '0' || c > '9')
            break;
        digits += c;
    }
    if (!digits.isEmpty()) {
        const int ms = (digits + "00").left(3).toInt();
        t = t.addMSecs(ms);
    }
    return t;
}

} // namespace

namespace {

/// The largest JPEG reduction (1/2, 1/4, 1/8, done by the decoder itself)
/// that divides the stored size exactly and still leaves at least twice
/// `upright` (a size after the orientation is applied); 1 when none does.
int JpegReduction(QSize stored, QImageIOHandler::Transformations turn, QSize upright)
{
    if (!upright.isValid())
        return 1;
    const QSize need = (turn & QImageIOHandler::TransformationRotate90) ? upright.transposed() * 2 : upright * 2;
    for (int d : {8, 4, 2})
        if (stored.width() % d == 0 && stored.height() % d == 0 && stored.width() / d >= need.width()
            && stored.height() / d >= need.height())
            return d;
    return 1;
}

QImage Decode(const QByteArray& bytes, const QString& failText, QSize atLeast)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Phone pictures carry their upright position as an orientation tag.
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMB);
    // The header's size decides before any pixel memory is taken.
    const QSize size = reader.size();
    if (!reader.canRead() || TooLarge(size))
        throw EPictureError(failText.toStdString());
    if (reader.format() == "jpeg") {
        const int d = JpegReduction(size, reader.transformation(), atLeast);
        if (d > 1)
            reader.setScaledSize(size / d);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull() || TooLarge(image.size()))
        throw EPictureError(failText.toStdString());
    return image;
}

} // namespace

QImage DecodePicture(const QByteArray& bytes, const QString& failText)
{
    return Decode(bytes, failText, QSize());
}

QSize UprightSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return QSize();
    return (reader.transformation() & QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

QImage LoadPicture(const QString& path, const QString& failText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(failText.toStdString());
    return DecodePicture(file.readAll(), failText);
}

QImage CropPortrait(const QImage& picture, const QRect& region)
{
    if (picture.isNull())
        throw std::invalid_argument("no picture to cut the portrait from");
    if (region.width() <= 0 || region.height() <= 0)
        throw std::invalid_argument("empty portrait region");
    // The parts of the region outside the picture are transparent; they are
    // never built, so a frame far larger than a thin picture costs no memory.
    return ResamplePlacedImage(picture, region.size(), -region.topLeft(), QSize(PortraitWidth, PortraitHeight),
                               LanczosFilter);
}

QImage MakeTreePicture(const QImage& picture)
{
    if (picture.isNull())
        throw std::invalid_argument("no picture for the tree");
    return ResampleImage(picture, QSize(TreePictureSize, TreePictureSize), LanczosFilter)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage MakeSquareCanvas(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    const int side = std::max(picture.width(), picture.height());
    QImage canvas(side, side, QImage::Format_ARGB32);
    if (canvas.isNull())
        return QImage();
    canvas.fill(Qt::transparent);
    // The picture fits the square at scale 1, centred on whole pixels, so a
    // plain copy of its rows does what drawing it would do, without blurring.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int left = (side - source.width()) / 2;
    const int top = (side - source.height()) / 2;
    const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(canvas.scanLine(top + y) + static_cast<qsizetype>(left) * 4, source.constScanLine(y), rowBytes);
    return canvas;
}

QImage MakeThumbnail(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    // The square canvas of MakeSquareCanvas, without allocating it.
    const int side = std::max(picture.width(), picture.height());
    const QPoint offset((side - picture.width()) / 2, (side - picture.height()) / 2);
    return ResamplePlacedImage(picture, QSize(side, side), offset, QSize(ThumbnailSize, ThumbnailSize),
                               LanczosFilter);
}

int EffectiveReduceSize(int reduceSize)
{
    return reduceSize < 1 ? DefaultReduceSize : reduceSize;
}

QSize ReducedSize(QSize size, int reduceSize)
{
    const int r = EffectiveReduceSize(reduceSize);
    const int w = size.width();
    const int h = size.height();
    if (w <= r && h <= r)
        return size;
    // Rounded half to even, like the rounding of the rest of the program.
    if (h < w)
        return QSize(r, std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(h) / w * r))));
    return QSize(std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(w) / h * r))), r);
}

QByteArray EncodeJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (picture.isNull() || !writer.write(picture))
        throw EPictureError("The picture could not be encoded as JPEG: "
                            + writer.errorString().toStdString());
    return bytes;
}

TPhotoKind PhotoKindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == QLatin1String("JPEG") || suffix == QLatin1String("JPG"))
        return TPhotoKind::Jpeg;
    if (suffix == QLatin1String("BMP"))
        return TPhotoKind::Bmp;
    return TPhotoKind::None;
}

TPhotoImport ImportPhoto(const QByteArray& fileBytes, TPhotoKind kind, int reduceSize, const QString& failText,
                         const std::function<void()>& decoded)
{
    if (kind == TPhotoKind::None)
        throw EPictureError(failText.toStdString());
    TPhotoImport result;
    if (kind == TPhotoKind::Jpeg) {
        const QSize upright = UprightSize(fileBytes);
        const QSize target = ReducedSize(upright, reduceSize);
        if (upright.isValid() && target != upright) {
            // Only the reduced picture is kept: the decoder itself shrinks a
            // large JPEG by 2, 4 or 8 while it still leaves twice the target,
            // which costs a fraction of decoding every pixel; the resampler
            // does the rest, and the thumbnail comes from the stored picture.
            const QImage picture = Decode(fileBytes, failText, target);
            if (decoded)
                decoded();
            const QImage stored = ResampleImage(picture, target, LanczosFilter);
            result.SourceSize = upright;
            result.Photo = EncodeJpeg(stored, JpegQuality);
            result.PhotoSize = target;
            result.Reencoded = true;
            result.Thumbnail = MakeThumbnail(stored);
            return result;
        }
        const QImage picture = DecodePicture(fileBytes, failText);
        if (decoded)
            decoded();
        result.SourceSize = picture.size();
        result.PhotoSize = picture.size();
        result.Thumbnail = MakeThumbnail(picture);
        result.Photo = fileBytes;
        return result;
    }

    const QImage picture = DecodePicture(fileBytes, failText);
    if (decoded)
        decoded();
    result.SourceSize = picture.size();
    const QSize target = ReducedSize(picture.size(), reduceSize);

    // BMP: reduced first when larger, always stored as JPEG, and the
    // thumbnail made from the picture that is stored.
    const QImage stored = target == picture.size() ? picture : ResampleImage(picture, target, LanczosFilter);
    result.Photo = EncodeJpeg(stored, JpegQuality);
    result.PhotoSize = stored.size();
    result.Reencoded = true;
    result.Thumbnail = MakeThumbnail(stored);
    return result;
}

std::optional<QDateTime> ExifTakenTime(const QByteArray& jpegBytes)
{
    std::unique_ptr<ExifData, TExifDataFree> data(exif_data_new());
    if (!data || jpegBytes.isEmpty())
        return std::nullopt;
    // Without this libexif "repairs" the data on load and would invent
    // mandatory entries, a date-time of now among them.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(jpegBytes.constData()),
                        static_cast<unsigned int>(jpegBytes.size()));
    if (auto t = ExifDateTime(ExifText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL),
                              ExifText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL)))
        return t;
    return ExifDateTime(ExifText(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME),
                        ExifText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME));
}

QDateTime FileCreationTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QDateTime();
    QDateTime t = info.birthTime();
    if (!t.isValid())
        t = info.lastModified();
    return t.toLocalTime();
}

QDateTime PhotoTakenTime(const QString& path, const QByteArray& fileBytes)
{
    if (PhotoKindOf(path) == TPhotoKind::Jpeg) {
        if (auto t = ExifTakenTime(fileBytes))
            return *t;
    }
    return FileCreationTime(path);
}

} // namespace PictureOps
