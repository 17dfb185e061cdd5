// Photos page figures: opening the page of a person with 2,000 photos up to
// the painted grid, moving Next in the single viewer over 800 × 600 photos,
// and adding twelve-megapixel JPEG files (wall time against decoding the
// same files one after another, and the peak memory of the process).
//
// VELMORA_BENCH_PHOTO_FILES sets the number of large files (default 100).
// Runs under the offscreen platform with a scratch HOME.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

#include "imaging/PictureOps.h"
#include "person/PhotoImport.h"
#include "person/PhotoViewer.h"
#include "person/PhotosPage.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"

namespace {

// Three rounds of event processing, so posted work such as layout, deferred deletes and paints has
// run before the caller goes on.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Encodes into memory through a QBuffer rather than a file; `quality` is QImageWriter's 0 to 100
// scale, and the encoded bytes are returned as written.
QByteArray Jpeg(const QImage& image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

/// Something like a photograph: smooth shading with detail, so the JPEG has
/// a realistic size.
QImage PhotoLike(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double v = std::sin((x + seed * 37) * 0.013) * std::cos(y * 0.011) * 60;
            // Multiplying by the constant scatters neighbouring positions over the 32-bit unsigned
            // range; the shift by 28 and the mask keep four bits, so grain is 0 to 15.
            const int grain = ((x * 7 + y * 13 + seed) * 2654435761u >> 28) & 15;
            // Clamping keeps each channel in 0 to 255: v lies in -60 to 60, so red spans 60 to 210
            // and blue 80 to 259 before clamping, which cuts blue's top at 255.
            line[x] = qRgb(std::clamp(120 + static_cast<int>(v) + grain, 0, 255),
                           std::clamp(100 + (x * 90) / w + grain, 0, 255),
                           std::clamp(140 - static_cast<int>(v) + (y * 60) / h, 0, 255));
        }
    }
    return image;
}

/// Peak resident memory of this process since the last reset, in MiB.
double PeakMiB()
{
    // VmHWM is given in kB, so dividing by 1024 gives MiB, e.g. "VmHWM:  524288 kB" becomes 512.
    // Returns 0 when the file cannot be read or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// On Linux, writing "5" to clear_refs resets the peak resident size to the current one. If the
// file cannot be opened, nothing is reset and PeakMiB reports the older peak.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Members are built in declaration order, so the store is opened before Edits is made on it, and
// Edits is destroyed before Db and Notifier.
struct TTree
{
    TAppSettings Settings;
    TTreeDataBase Db;
    TTreeNotifier Notifier;
    std::unique_ptr<TTreeEdits> Edits;
    explicit TTree(const QString& name)
    {
        const QString file = QDir(TreeUtils::DataDir()).filePath(name);
        // Removing a leftover file from an earlier run makes every benchmark start from an empty
        // tree.
        QFile::remove(file);
        Db.OpenDB(file);
        Edits = std::make_unique<TTreeEdits>(Db, &Notifier);
    }
};

void BM_OpenPhotosPageWith2000Photos(benchmark::State& state)
{
    TTree tree(QStringLiteral("10000011.db"));
    const int person = tree.Db.AddPerson(0);
    {
        TTreeDataBase::TBatch batch(tree.Db);
        QBuffer bytes;
        bytes.setData(QByteArray(3000, 'x'));
        bytes.open(QIODevice::ReadOnly);
        for (int i = 0; i < 2000; ++i) {
            // Thumbnails as the import makes them, each a little different.
            const QImage thumb = PictureOps::MakeThumbnail(PhotoLike(160, 120, i));
            bytes.seek(0);
            // Each photo is dated one second earlier than the one before, so the 2,000 dates all
            // differ; the bytes are the same 3,000 for all of them.
            tree.Db.AddPhoto(person, QDateTime::currentDateTime().addSecs(-i), bytes, thumb);
        }
        batch.Commit();
    }
    TPhotosPage page(*tree.Edits, tree.Settings);
    page.resize(1000, 700);
    page.show();
    Settle();
    for (auto _ : state) {
        // The grid of another person (none) is cleared untimed.
        state.PauseTiming();
        page.LoadID(0);
        // Settling here lets the cleared tiles be freed outside the timed part.
        Settle();
        state.ResumeTiming();
        page.LoadID(person);
        // repaint paints at once, so the painting falls inside the timing.
        page.repaint();
    }
    state.counters["tiles"] = static_cast<double>(page.PhotoIDs().size());
}
BENCHMARK(BM_OpenPhotosPageWith2000Photos)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NextInTheSingleViewer(benchmark::State& state)
{
    TTree tree(QStringLiteral("10000012.db"));
    const int person = tree.Db.AddPerson(0);
    for (int i = 0; i < 30; ++i) {
        const QImage picture = PhotoLike(800, 600, i);
        QBuffer bytes;
        bytes.setData(Jpeg(picture, 95));
        bytes.open(QIODevice::ReadOnly);
        tree.Db.AddPhoto(person, QDateTime::currentDateTime().addSecs(-i), bytes, PictureOps::MakeThumbnail(picture));
    }
    TPhotosPage page(*tree.Edits, tree.Settings);
    page.resize(1000, 700);
    page.show();
    page.LoadID(person);
    Settle();
    const QList<int> ids = page.PhotoIDs();
    // Opening the viewer happens after Settle so the page's photo list is loaded.
    page.OpenSingleView(ids.first());
    Settle();
    TPhotoViewer* viewer = page.Viewer();
    for (auto _ : state) {
        // When Next returns false, the viewer is reopened on the first photo untimed, so the 30
        // photos can be cycled for as long as the benchmark runs.
        if (!viewer->Next()) {
            state.PauseTiming();
            page.OpenSingleView(ids.first());
            Settle();
            state.ResumeTiming();
            continue;
        }
        viewer->repaint();
    }
}
BENCHMARK(BM_NextInTheSingleViewer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Adding N twelve-megapixel JPEG files through the page's import, without
/// the overlay pauses, against decoding the same files one after another.
void BM_AddLargeJpegs(benchmark::State& state)
{
    // qEnvironmentVariableIntValue gives 0 for a value that is not a number, so a set but
    // unreadable variable means no files.
    const int count = qEnvironmentVariableIsSet("VELMORA_BENCH_PHOTO_FILES")
                          ? qEnvironmentVariableIntValue("VELMORA_BENCH_PHOTO_FILES")
                          : 100;
    QTemporaryDir dir;
    // A few different pictures, written under N names.
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const QString master = dir.filePath(QStringLiteral("master%1.jpg").arg(i));
        QFile f(master);
        f.open(QIODevice::WriteOnly);
        f.write(Jpeg(PhotoLike(4000, 3000, i)));
    }
    for (int i = 0; i < count; ++i) {
        const QString name = dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        // Symbolic links share four pictures on disk; the name is padded to three digits and i % 4
        // picks the picture, e.g. i = 5 gives photo005.jpg linked to master1.jpg.
        QFile::link(dir.filePath(QStringLiteral("master%1.jpg").arg(i % 4)), name);
        files << name;
    }
    // Only the first picture's size is reported; the other three may differ a little.
    const qint64 fileSize = QFileInfo(dir.filePath(QStringLiteral("master0.jpg"))).size();

    TTree tree(QStringLiteral("10000013.db"));
    const int person = tree.Db.AddPerson(0);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QString& path : files) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(PictureOps::DecodePicture(f.readAll()));
        }
        // elapsed() is in milliseconds, so dividing by 1000 gives seconds.
        const double decode = t.elapsed() / 1000.0;

        // A new page each iteration starts with an empty import queue.
        TPhotosPage page(*tree.Edits, tree.Settings);
        page.SetDelays(0, 0);
        page.LoadID(person);
        // The peak is reset only now, so the reported figure covers the import and not the serial
        // decoding above.
        ResetPeak();
        t.restart();
        page.AddFiles(files);
        // WaitForMoreEvents with a 50 ms limit blocks between events instead of spinning while the
        // queue still has pending files.
        while (page.ImportQueue()->Pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        const double import = t.elapsed() / 1000.0;
        const double peak = PeakMiB();

        state.counters["files"] = count;
        state.counters["file_MB"] = fileSize / 1e6;
        state.counters["decode_s"] = decode;
        state.counters["import_s"] = import;
        // A ratio above 1 means the import took longer than decoding the same files one after
        // another.
        state.counters["ratio"] = import / decode;
        state.counters["peak_MiB"] = peak;
        state.counters["stored"] = static_cast<double>(page.PhotoIDs().size());
        std::printf("adding %d files of %.1f MB (4000x3000): decoding one after another %.2f s, import %.2f s "
                    "(%.2fx), peak memory %.0f MiB, at most %d decoded at once\n",
                    count, fileSize / 1e6, decode, import, import / decode, peak,
                    page.ImportQueue()->PeakParallel());
    }
}
// A single iteration, since one pass already takes seconds and the figures are printed for that
// pass.
BENCHMARK(BM_AddLargeJpegs)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
