/*
 * A subcommand that runs the gallery's photo import on one .jpeg, .jpg or .bmp file without
 * opening a tree. It reads the whole file and reduces it through PictureOps::ImportPhoto. It
 * writes the stored bytes and the PNG thumbnail into an output folder under fixed names, then
 * prints sizes and the taken time as JSON. Every read, import or write failure is turned into an
 * ECliError whose message starts with the path involved.
 */
#include "CliCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "imaging/PictureOps.h"
#include "store/ValueText.h"

namespace {

// Truncates any existing file; a short write counts as a failure, and errorString gives the
// reason. The file closes when f goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw ECliError(QStringLiteral("%1: %2").arg(path, f.errorString()).toStdString());
}

int RunPhoto(const QStringList& arguments)
{
    const TCliArgs args(arguments, {QStringLiteral("--reduce")});
    args.ExpectPositional(2, 2);
    // A non-integer --reduce is a usage error; without it the gallery's DefaultReduceSize applies.
    const int reduce = args.IntValue(QStringLiteral("--reduce"), PictureOps::DefaultReduceSize);
    const QString in = args.Positional()[0];
    const QString outDir = args.Positional()[1];

    // The kind is checked before the file is opened, so an unsupported file fails without being
    // read.
    const PictureOps::TPhotoKind kind = PictureOps::PhotoKindOf(in);
    if (kind == PictureOps::TPhotoKind::None)
        throw ECliError(QStringLiteral("%1: the gallery takes only .jpeg, .jpg and .bmp files").arg(in).toStdString());
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        throw ECliError(QStringLiteral("%1: %2").arg(in, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    file.close();

    PictureOps::TPhotoImport photo;
    try {
        // Only EPictureError is rewritten with the source path; any other exception passes through
        // unchanged.
        photo = PictureOps::ImportPhoto(bytes, kind, reduce);
    } catch (const PictureOps::EPictureError& e) {
        throw ECliError(QStringLiteral("%1: %2").arg(in, QString::fromStdString(e.what())).toStdString());
    }
    const QDateTime taken = PictureOps::PhotoTakenTime(in, bytes);
    // "exif" is reported only for a JPEG whose EXIF data yields a time; every other case is
    // labelled "file", whatever PhotoTakenTime returned.
    const bool fromExif = kind == PictureOps::TPhotoKind::Jpeg && PictureOps::ExifTakenTime(bytes).has_value();

    // The folder is created only after the import has succeeded, so a rejected photo leaves no new
    // folder behind.
    if (!QDir().mkpath(outDir))
        throw ECliError(QStringLiteral("%1: cannot create the folder").arg(outDir).toStdString());
    const QString photoPath = QDir(outDir).filePath(QStringLiteral("photo.jpeg"));
    const QString thumbPath = QDir(outDir).filePath(QStringLiteral("thumbnail.png"));
    // Fixed names: photo.jpeg and thumbnail.png already in OUTDIR are overwritten.
    WriteFile(photoPath, photo.Photo);
    // The thumbnail exactly as the tree store encodes it.
    WriteFile(thumbPath, ValueText::ImageToPng(photo.Thumbnail));

    QJsonObject o;
    o.insert(QStringLiteral("source"), QFileInfo(in).fileName());
    // Any kind other than Jpeg is reported as "bmp"; None was rejected above.
    o.insert(QStringLiteral("kind"), kind == PictureOps::TPhotoKind::Jpeg ? QStringLiteral("jpeg") : QStringLiteral("bmp"));
    o.insert(QStringLiteral("sourceWidth"), photo.SourceSize.width());
    o.insert(QStringLiteral("sourceHeight"), photo.SourceSize.height());
    o.insert(QStringLiteral("photoFile"), photoPath);
    o.insert(QStringLiteral("photoWidth"), photo.PhotoSize.width());
    o.insert(QStringLiteral("photoHeight"), photo.PhotoSize.height());
    // The byte count of what was written to photo.jpeg.
    o.insert(QStringLiteral("photoBytes"), static_cast<qint64>(photo.Photo.size()));
    o.insert(QStringLiteral("reencoded"), photo.Reencoded);
    o.insert(QStringLiteral("thumbnailFile"), thumbPath);
    o.insert(QStringLiteral("thumbnailWidth"), photo.Thumbnail.width());
    o.insert(QStringLiteral("thumbnailHeight"), photo.Thumbnail.height());
    o.insert(QStringLiteral("takenTime"), ValueText::FromDateTime(taken));
    o.insert(QStringLiteral("takenTimeFrom"), fromExif ? QStringLiteral("exif") : QStringLiteral("file"));
    CliPrint(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return 0;
}

} // namespace

// Registered at static initialisation like the other commands.
VELMORA_CLI_COMMAND("photo", "IN OUTDIR [--reduce N]",
                    "Imports a photo as the gallery would: writes the stored bytes (photo.jpeg) and the thumbnail "
                    "(thumbnail.png) into OUTDIR and prints the taken time and sizes as JSON.",
                    RunPhoto);
