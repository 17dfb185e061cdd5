#include "fuzz/FuzzEntries.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "gedcom/GedCom551.h"
#include "gedcom/GedComDate.h"
#include "gedcom/GedComEncoding.h"
#include "gedcom/ImportThread.h"
#include "imaging/PictureOps.h"

namespace VelmoraFuzz {

namespace {

constexpr qint64 MaxResampledPixels = 1 << 20;
constexpr int MaxResampledSide = 4096;

/// The scratch folder of imports: one per process, emptied after each input.
QTemporaryDir* ScratchDir()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir();
        d->setAutoRemove(true);
        return d;
    }();
    return dir;
}

QByteArray View(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

/// Parses and writes back; what is written must parse to the same text,
/// else the stored value would change each time a tree is saved.
template <class TDate>
void RoundTrip(const QString& text)
{
    const std::unique_ptr<TDate> date = TDate::CreateFromString(nullptr, nullptr, text);
    const QString written = date->StringValue();
    const std::unique_ptr<TDate> again = TDate::CreateFromString(nullptr, nullptr, written);
    if (again->StringValue() != written) {
        std::fprintf(stderr, "date text changes when written again: \"%s\" -> \"%s\"\n", qUtf8Printable(written),
                     qUtf8Printable(again->StringValue()));
        std::abort();
    }
    (void)date->IsEmpty();
}

} // namespace

void Initialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) {
        // The picture plugins are found through the application object.
        static int fakeArgc = 1;
        static char name[] = "velmora-fuzz";
        static char* fakeArgv[] = {name, nullptr};
        new QGuiApplication(argc ? *argc : fakeArgc, argv ? *argv : fakeArgv);
    }
    ScratchDir();
}

int FuzzDate(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(View(data, size));
    RoundTrip<TGEDCOMDate>(text);
    RoundTrip<TGEDCOMDateValue>(text);
    return 0;
}

int FuzzGedCom(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = View(data, size);
    const TGEDCOMEncoding encoding = DetectGEDCOMEncoding(bytes);
    TGEDCOMTree tree;
    try {
        tree.LoadFromBytes(bytes, encoding);
    } catch (const std::exception&) {
        // A refused file is a fine outcome; only crashes and hangs are faults.
    }
    (void)tree.ReadStats();
    return 0;
}

int FuzzImport(const std::uint8_t* data, std::size_t size)
{
    const QDir scratch(ScratchDir()->path());
    const QString input = scratch.filePath(QStringLiteral("input.ged"));
    const QString dataFolder = scratch.filePath(QStringLiteral("data"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QDir().mkpath(dataFolder);
    TImportJob job(input, dataFolder);
    job.FinalPauseMs = 0;
    (void)job.Run();
    QDir(dataFolder).removeRecursively();
    return 0;
}

int FuzzPicture(const std::uint8_t* data, std::size_t size)
{
    QImage picture;
    try {
        picture = PictureOps::DecodePicture(View(data, size));
    } catch (const PictureOps::EPictureError&) {
        return 0;
    }
    // A few bytes can claim and decode to tens of millions of pixels, or to
    // a strip tens of thousands long (a truncated BMP is filled up);
    // resampling those takes a fraction of a second, but many seconds under
    // the sanitizers, where it would only hide the next input. The big and
    // thin pictures' resampling has its tests and its benchmark.
    if (picture.isNull() || static_cast<qint64>(picture.width()) * picture.height() > MaxResampledPixels
        || std::max(picture.width(), picture.height()) > MaxResampledSide)
        return 0;
    (void)PictureOps::MakeThumbnail(picture);
    (void)PictureOps::MakeTreePicture(picture);
    return 0;
}

} // namespace VelmoraFuzz
