/*
 * Runs the command-line tool through RunCli on pictures written into temporary directories, and
 * checks its exit code, the JSON it prints on standard output, its error text and the files it
 * writes. The resize command is checked for output size and the reported filter name. Malformed
 * arguments must exit with 2, while a file that does not decode exits with 1. The photo command is
 * checked for the reduced photo, the 128 by 128 thumbnail and the source of the taken time, and
 * for storing the input bytes unchanged when the picture already fits within --reduce.
 */
#include "CliRunner.h"

#include "imaging/PictureOps.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Saves img under name in dir, with the format taken from the file suffix; quality -1 leaves the
// writer's default. A failed save is recorded as a test failure, but the path is still returned.
QString WritePicture(const QTemporaryDir& dir, const QString& name, const QImage& img, int quality = -1)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, nullptr, quality));
    return path;
}

// Opaque gradient: red grows with x and green with y, each from 0 to just under 255 by integer
// division (x = 119 of 120 gives 252), with blue fixed at 90.
QImage Gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return img;
}

} // namespace

TEST(CliResize, WritesThePictureAtTheRequestedSize)
{
    QTemporaryDir dir;
    const QString in = WritePicture(dir, QStringLiteral("in.png"), Gradient(120, 90));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    // The numeric filter 9 is expected back by name, CatmullRom, in the JSON report.
    const TCliResult r = RunCli({QStringLiteral("resize"), in, out, QStringLiteral("--size"), QStringLiteral("37x51"),
                                 QStringLiteral("--filter"), QStringLiteral("9")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QImage written(out);
    EXPECT_EQ(written.size(), QSize(37, 51));
    const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
    EXPECT_EQ(o.value(QStringLiteral("width")).toInt(), 37);
    EXPECT_EQ(o.value(QStringLiteral("filter")).toString(), QStringLiteral("CatmullRom"));
}

TEST(CliResize, BadCallsAndBadFiles)
{
    QTemporaryDir dir;
    const QString in = WritePicture(dir, QStringLiteral("in.png"), Gradient(20, 20));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    // Each of these is a usage error and must exit with 2: no --size at all, a zero side, a size
    // not written as WxH, and filter 10.
    const QStringList usage[] = {
        {QStringLiteral("resize"), in, out},
        {QStringLiteral("resize"), in, out, QStringLiteral("--size"), QStringLiteral("0x5")},
        {QStringLiteral("resize"), in, out, QStringLiteral("--size"), QStringLiteral("5by5")},
        {QStringLiteral("resize"), in, out, QStringLiteral("--size"), QStringLiteral("5x5"), QStringLiteral("--filter"),
         QStringLiteral("10")},
    };
    for (const QStringList& args : usage) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(RunCli(args).ExitCode, 2);
    }
    // A file holding plain text is a runtime failure, not a usage error, so it exits with 1 and
    // the decoder's message goes to standard error.
    QFile bad(dir.filePath(QStringLiteral("bad.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    const TCliResult r =
        RunCli({QStringLiteral("resize"), bad.fileName(), out, QStringLiteral("--size"), QStringLiteral("5x5")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("This file is not supported.")) << r.Err.toStdString();
}

TEST(CliPhoto, WritesWhatTheGalleryStores)
{
    QTemporaryDir dir;
    const QString in = WritePicture(dir, QStringLiteral("big.jpg"), Gradient(1600, 1200), 80);
    const QString outDir = dir.filePath(QStringLiteral("out"));
    const TCliResult r = RunCli({QStringLiteral("photo"), in, outDir});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
    EXPECT_EQ(o.value(QStringLiteral("photoWidth")).toInt(), 800);
    EXPECT_EQ(o.value(QStringLiteral("photoHeight")).toInt(), 600);
    EXPECT_TRUE(o.value(QStringLiteral("reencoded")).toBool());
    // With no EXIF taken time in the input, the report names the file as the time's source and
    // still gives a non-empty time.
    EXPECT_EQ(o.value(QStringLiteral("takenTimeFrom")).toString(), QStringLiteral("file"));
    EXPECT_FALSE(o.value(QStringLiteral("takenTime")).toString().isEmpty());
    EXPECT_EQ(QImage(outDir + QStringLiteral("/photo.jpeg")).size(), QSize(800, 600));
    const QImage thumb(outDir + QStringLiteral("/thumbnail.png"));
    EXPECT_EQ(thumb.size(), QSize(128, 128));
    // The 4:3 landscape photo is centred on a square canvas, so the top middle of the thumbnail is
    // transparent padding.
    EXPECT_EQ(qAlpha(thumb.pixel(64, 0)), 0);

    // Within --reduce: the file's own bytes.
    const TCliResult kept = RunCli({QStringLiteral("photo"), in, outDir, QStringLiteral("--reduce"), QStringLiteral("2000")});
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err.toStdString();
    // The second run writes into the same directory, so photo.jpeg is replaced; 1600 by 1200 fits
    // within 2000, so the stored file must equal the input byte for byte.
    QFile original(in), stored(outDir + QStringLiteral("/photo.jpeg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), original.readAll());
}

TEST(CliPhoto, RefusesOtherFilesAndUndecodablePhotos)
{
    QTemporaryDir dir;
    const QString png = WritePicture(dir, QStringLiteral("picture.png"), Gradient(10, 10));
    // The photo command takes only JPEG and BMP names, so a valid PNG is refused with exit 1.
    EXPECT_EQ(RunCli({QStringLiteral("photo"), png, dir.filePath(QStringLiteral("o"))}).ExitCode, 1);
    QFile bad(dir.filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Starts with the JPEG start-of-image marker so the file is taken as a JPEG, but the rest does
    // not decode.
    bad.write("\xFF\xD8 not really");
    bad.close();
    const TCliResult r = RunCli({QStringLiteral("photo"), bad.fileName(), dir.filePath(QStringLiteral("o"))});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("This file is not supported.")) << r.Err.toStdString();
}
