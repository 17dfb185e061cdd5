#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

/// The picture steps of portraits, photo imports and tree pictures, without
/// any window: decoding with a pixel limit, cutting, scaling (always the
/// Lanczos filter of the resampler), JPEG encoding and the taken time of a
/// photo. Every operation works on values only and may run on any thread.
namespace PictureOps {

/// What a picture that cannot be used is answered with, in English; callers
/// show the text of the current language instead.
inline constexpr const char* NotSupportedText = "This file is not supported.";

/// A picture that cannot be decoded or encoded; what() is the text handed
/// to the operation (NotSupportedText unless the caller chose another).
class EPictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Largest picture accepted by the decoder, in pixels.
constexpr qint64 MaxPicturePixels = 100'000'000;
/// Longest side accepted by the decoder, in pixels: a picture one pixel
/// thin and millions long passes the pixel limit but not this one.
constexpr int MaxPictureSide = 65535;
constexpr int PortraitWidth = 225;
constexpr int PortraitHeight = 300;
constexpr int ThumbnailSize = 128;
constexpr int TreePictureSize = 100;
/// Longest photo edge kept when "ReduceSize" is not set.
constexpr int DefaultReduceSize = 800;
constexpr int JpegQuality = 95;

/// Decodes a picture file held in memory (JPEG, PNG, BMP and the other
/// formats Qt reads), refusing from the header alone, before any pixel
/// memory is taken, a picture of more than MaxPicturePixels pixels or with a
/// side longer than MaxPictureSide. An EXIF orientation tag is applied, so
/// the picture comes out upright. Throws EPictureError(failText) when the bytes
/// are not a readable picture or too large.
QImage DecodePicture(const QByteArray& bytes, const QString& failText = QString::fromLatin1(NotSupportedText));

/// The size of the picture in `bytes` once its orientation is applied, from
/// the header alone; invalid when the header cannot be read.
QSize UprightSize(const QByteArray& bytes);

/// Reads a file and decodes it as DecodePicture does; an unreadable file
/// throws EPictureError(failText) too.
QImage LoadPicture(const QString& path, const QString& failText = QString::fromLatin1(NotSupportedText));

/// The portrait: `region` (picture pixels; parts outside the picture are
/// transparent) scaled to PortraitWidth × PortraitHeight, Format_ARGB32.
/// Throws std::invalid_argument for a null picture or an empty region.
QImage CropPortrait(const QImage& picture, const QRect& region);

/// A tree file's picture: the whole picture stretched to 100 × 100 (the
/// aspect ratio is not kept), Format_ARGB32. Throws std::invalid_argument
/// for a null picture.
QImage MakeTreePicture(const QImage& picture);

/// A transparent square, its side the picture's longer edge, with the
/// picture copied into its middle unscaled (Format_ARGB32).
QImage MakeSquareCanvas(const QImage& picture);

/// The 128 × 128 gallery thumbnail: the square canvas of the picture scaled
/// down (or up), so a picture that is not square gets transparent bars.
QImage MakeThumbnail(const QImage& picture);

/// "ReduceSize" as the photo import uses it: values below 1 (which would
/// give empty pictures) count as DefaultReduceSize.
int EffectiveReduceSize(int reduceSize);

/// The size a photo is stored at: `size` itself when neither edge exceeds
/// the reduce size R, otherwise the longer edge becomes R and the other is
/// rounded (half to even) keeping the aspect ratio, at least 1 pixel.
QSize ReducedSize(QSize size, int reduceSize);

/// JPEG file bytes of the picture at `quality` (0..100). Throws EPictureError
/// when Qt cannot encode it.
QByteArray EncodeJpeg(const QImage& picture, int quality = JpegQuality);

/// Photo files the gallery takes, by extension (case-insensitive).
enum class TPhotoKind {
    None, ///< any other extension: not imported
    Jpeg, ///< ".jpeg" or ".jpg"
    Bmp,  ///< ".bmp"
};
TPhotoKind PhotoKindOf(const QString& fileName);

/// What the gallery stores for one imported photo.
struct TPhotoImport
{
    QByteArray Photo;  ///< the bytes to store: the file itself, or a JPEG file made from it
    QImage Thumbnail;  ///< 128 × 128, Format_ARGB32, stored as PNG by the tree store
    QSize SourceSize;  ///< the decoded picture's size
    QSize PhotoSize;   ///< the stored picture's size
    bool Reencoded = false; ///< false when Photo is the file's bytes unchanged
};

/// The photo import on the file's bytes: decode (pixel limit), thumbnail, and
/// the stored bytes. JPEG files within `reduceSize` are kept byte for byte,
/// larger ones are reduced (the decoder shrinking them by 2, 4 or 8 first
/// where that leaves at least twice the target) and encoded as JPEG of
/// quality 95, their thumbnail made from the reduced picture; BMP files are
/// always encoded as JPEG, reduced first when larger. Throws
/// EPictureError(failText) for a file that cannot be decoded and
/// EPictureError when the encoding fails; nothing is to be stored then.
/// `decoded`, when given, runs once the picture is decoded, before the rest.
TPhotoImport ImportPhoto(const QByteArray& fileBytes, TPhotoKind kind, int reduceSize,
                         const QString& failText = QString::fromLatin1(NotSupportedText),
                         const std::function<void()>& decoded = {});

/// The date and time recorded in a JPEG file's EXIF data: DateTimeOriginal
/// with SubSecTimeOriginal, else DateTime with SubSecTime, as local time.
/// Nothing when neither is present and valid.
std::optional<QDateTime> ExifTakenTime(const QByteArray& jpegBytes);

/// The file's creation time where the file system keeps one, else its last
/// modification time, as local time; invalid when the file does not exist.
QDateTime FileCreationTime(const QString& path);

/// A photo's taken time: for JPEG files (by extension) the EXIF time when
/// there is one, otherwise (and for every other file) FileCreationTime.
QDateTime PhotoTakenTime(const QString& path, const QByteArray& fileBytes);

} // namespace PictureOps
