// Timing of the picture resampler and of the whole photo import, side by
// side with two peers on the same decoded pictures: Pillow's LANCZOS and
// libvips' resize (lanczos3, gap 0) with 1 and 2 threads, run through
// bench/peers_resample.py with /usr/bin/python3 when they are installed;
// their runs alternate with ours, so both see the same load.
// Prints median seconds and the ratios ours/peer; asserts nothing.
//
// Then thin pictures (one pixel high or wide, up to the decoder's side
// limit): seconds and peak memory of each picture step, each case in a
// child process of its own so that its peak is its own.
//
// Usage: bench_resample [--runs N] [--keep FOLDER] [--thin-only]
//        bench_resample --thin WxH   (one thin case, run by the parent)

#include "person/PictureOps.h"
#include "person/resizeimageunit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A deterministic picture with the texture of a photo: soft gradients,
// some sharp edges and fine noise (so JPEG and the filters have work).
QImage MakePhotoLike(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>((state >> 24) & 31) - 16;
            const double fx = static_cast<double>(x) / w;
            const double fy = static_cast<double>(y) / h;
            int r = static_cast<int>(128 + 100 * std::sin(fx * 7.0 + fy * 3.0)) + noise;
            int g = static_cast<int>(128 + 90 * std::cos(fy * 9.0 - fx * 2.0)) + noise;
            int b = static_cast<int>(((x / 97 + y / 61) % 2) ? 200 : 60) + noise / 2;
            r = std::clamp(r, 0, 255);
            g = std::clamp(g, 0, 255);
            b = std::clamp(b, 0, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    return img;
}

// The machine's load average, printed beside the figures: other work on
// the same cores makes every timing here slower.
QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double TimeMedian(int runs, const std::function<void()>& fn)
{
    fn(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    return Median(times);
}

bool SavePng(const QImage& img, const QString& path)
{
    QImageWriter w(path, "png");
    w.setQuality(100); // no compression: only the pixels matter
    return w.write(img);
}

// Processor seconds this process has used: on a busy machine a fairer
// figure than the wall clock.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Peak resident memory of this process so far, in megabytes.
double PeakMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// One thin case: a picture as thin as `size` made in memory, then each step
// a decoded picture goes through; prints seconds and the peak growth.
int RunThinCase(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) {
        std::printf("  %dx%d: cannot allocate the picture\n", size.width(), size.height());
        return 1;
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255);
    }
    const double base = PeakMB();
    const double sourceMB = static_cast<double>(picture.sizeInBytes()) / (1024.0 * 1024.0);
    struct TStep
    {
        const char* Name;
        std::function<void()> Run;
    };
    const TStep steps[] = {
        {"tree picture 100x100", [&] { PictureOps::MakeTreePicture(picture); }},
        {"thumbnail 128x128", [&] { PictureOps::MakeThumbnail(picture); }},
        {"portrait 225x300", [&] { ResampleImage(picture, QSize(PictureOps::PortraitWidth, PictureOps::PortraitHeight)); }},
        {"reduce to 800", [&] { ResampleImage(picture, PictureOps::ReducedSize(picture.size(), PictureOps::DefaultReduceSize)); }},
    };
    std::printf("  %dx%d (source %.1f MB)\n", size.width(), size.height(), sourceMB);
    for (const TStep& step : steps) {
        QElapsedTimer t;
        t.start();
        const double cpu = CpuSeconds();
        step.Run();
        std::printf("    %-22s %.4f s (processor %.4f s)   peak +%.1f MB\n", step.Name,
                    static_cast<double>(t.nsecsElapsed()) / 1e9, CpuSeconds() - cpu, PeakMB() - base);
        std::fflush(stdout);
    }
    return 0;
}

// A whole 24-bit BMP file of `size` (black): what a hostile file would be.
QByteArray ThinBmp(QSize size)
{
    const quint64 rowBytes = (static_cast<quint64>(size.width()) * 3 + 3) / 4 * 4;
    QByteArray b(static_cast<qsizetype>(54 + rowBytes * static_cast<quint64>(size.height())), '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = static_cast<char>((v >> (8 * k)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<quint32>(54 + rowBytes * static_cast<quint64>(size.height())));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(size.width()));
    put32(22, static_cast<quint32>(size.height()));
    b[26] = 1;
    b[28] = 24;
    return b;
}

void RunThinCases(const QString& program)
{
    std::printf("thin pictures: seconds and peak memory above the source of each step (one process per case); "
                "load average %s\n",
                qPrintable(LoadAverage()));
    std::fflush(stdout);
    const QSize sizes[] = {{65535, 1}, {1, 65535}, {65535, 2}, {65535, 1525}, {1525, 65535}};
    for (QSize size : sizes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QStringLiteral("--thin"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
        child.waitForFinished(-1);
    }
    std::printf("decoding thin BMP files over the side limit\n");
    for (QSize size : {QSize(20'000'000, 1), QSize(1, 20'000'000), QSize(1'769'473, 1), QSize(65536, 1)}) {
        const QByteArray file = ThinBmp(size);
        QElapsedTimer t;
        t.start();
        const char* outcome = "decoded";
        try {
            PictureOps::DecodePicture(file);
        } catch (const PictureOps::EPictureError&) {
            outcome = "refused";
        }
        std::printf("  %dx%d BMP: %s in %.4f s\n", size.width(), size.height(), outcome,
                    static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
}

struct TCase
{
    const char* Name;
    const QImage* Source;
    int Width;
    int Height;
    double Ours[2] = {0, 0};
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    QString keep;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
        else if (args[i] == QLatin1String("--thin")) {
            const QStringList wh = args[i + 1].split(QLatin1Char('x'));
            return RunThinCase(QSize(wh.value(0).toInt(), wh.value(1).toInt()));
        }
    }
    if (args.contains(QStringLiteral("--thin-only"))) {
        RunThinCases(QCoreApplication::applicationFilePath());
        return 0;
    }

    QTemporaryDir tmp;
    const QString dir = keep.isEmpty() ? tmp.path() : keep;

    // The photo as a camera would hand it in, and its decoded pixels, which
    // every resampler below starts from.
    const QByteArray jpeg = PictureOps::EncodeJpeg(MakePhotoLike(4000, 3000, 1), 92);
    {
        QFile f(dir + QStringLiteral("/photo.jpg"));
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
    }
    const QImage photo = PictureOps::DecodePicture(jpeg);
    const QImage portrait = MakePhotoLike(1000, 1333, 2);
    if (!SavePng(photo, dir + QStringLiteral("/photo.png")) || !SavePng(portrait, dir + QStringLiteral("/portrait.png"))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(dir));
        return 1;
    }

    std::vector<TCase> cases = {
        {"4000x3000->800x600", &photo, 800, 600},
        {"4000x3000->128x128", &photo, 128, 128},
        {"1000x1333->225x300", &portrait, 225, 300},
    };

    // The peers answer one timed run per request, so that their runs and
    // ours alternate and see the same load on a shared machine.
    const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/peers_resample.py");
    QProcess peers;
    bool havePeers = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) && QFileInfo::exists(script);
    if (havePeers) {
        peers.start(QStringLiteral("/usr/bin/python3"), {script, dir, QStringLiteral("--serve")});
        havePeers = peers.waitForStarted();
    }
    auto peerRun = [&](const char* peer, const char* name) {
        if (!havePeers)
            return -1.0;
        peers.write(QByteArray(peer) + ' ' + name + '\n');
        while (!peers.canReadLine())
            if (!peers.waitForReadyRead(120000))
                return -1.0;
        return peers.readLine().trimmed().toDouble();
    };

    const char* peerNames[] = {"pillow", "vips1", "vips2"};
    double peerMedian[3][3] = {};
    std::printf("load average at start: %s\n", qPrintable(LoadAverage()));
    std::printf("resampling (Lanczos 3), median of %d runs alternating with the peers, seconds\n", runs);
    for (size_t ci = 0; ci < cases.size(); ++ci) {
        TCase& c = cases[ci];
        QImage dst(c.Width, c.Height, QImage::Format_ARGB32);
        const TBitmapData s = MapBitmapRead(*c.Source);
        const TBitmapData d = MapBitmapWrite(dst);
        auto ours = [&](int threads) {
            QElapsedTimer t;
            t.start();
            ResampleBitmap(s, 0, 0, s.Width, s.Height, d, 0, 0, d.Width, d.Height, LanczosFilter, false, threads);
            return static_cast<double>(t.nsecsElapsed()) / 1e9;
        };
        ours(1); // warm-up
        std::vector<double> mine[2], theirs[3];
        for (int r = 0; r < runs; ++r) {
            mine[0].push_back(ours(1));
            for (int p = 0; p < 2; ++p)
                theirs[p].push_back(peerRun(peerNames[p], c.Name));
            mine[1].push_back(ours(2));
            theirs[2].push_back(peerRun(peerNames[2], c.Name));
        }
        c.Ours[0] = Median(mine[0]);
        c.Ours[1] = Median(mine[1]);
        for (int p = 0; p < 3; ++p)
            peerMedian[ci][p] = Median(theirs[p]);
        std::printf("  %-20s ours 1 thread %.4f   2 threads %.4f   Pillow %.4f  vips1 %.4f  vips2 %.4f\n", c.Name,
                    c.Ours[0], c.Ours[1], peerMedian[ci][0], peerMedian[ci][1], peerMedian[ci][2]);
    }
    std::printf("load average after the resampling runs: %s\n", qPrintable(LoadAverage()));
    if (havePeers) {
        peers.closeWriteChannel();
        peers.waitForFinished(30000);
        std::printf("ratios ours/peer (1 thread against Pillow and vips 1 thread; 2 threads against vips 2 threads and "
                    "the best peer)\n");
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (size_t ci = 0; ci < cases.size(); ++ci) {
            const TCase& c = cases[ci];
            double best = 0;
            for (double v : peerMedian[ci])
                if (v > 0 && (best == 0 || v < best))
                    best = v;
            std::printf("  %-20s 1 thread: /Pillow %.2f  /vips1 %.2f    2 threads: /vips2 %.2f  /best %.2f\n", c.Name,
                        ratio(c.Ours[0], peerMedian[ci][0]), ratio(c.Ours[0], peerMedian[ci][1]),
                        ratio(c.Ours[1], peerMedian[ci][2]), ratio(c.Ours[1], best));
        }
    } else {
        std::printf("peers: /usr/bin/python3 or %s missing, not measured\n", qPrintable(script));
    }

    // The whole import of the 4000 x 3000 JPEG, and its steps.
    const int importRuns = std::max(3, runs / 3);
    const double whole = TimeMedian(importRuns, [&] {
        PictureOps::ImportPhoto(jpeg, PictureOps::TPhotoKind::Jpeg, PictureOps::DefaultReduceSize);
    });
    const double decode = TimeMedian(importRuns, [&] { PictureOps::DecodePicture(jpeg); });
    const double thumb = TimeMedian(importRuns, [&] { PictureOps::MakeThumbnail(photo); });
    QImage reduced;
    const double reduce = TimeMedian(importRuns, [&] {
        reduced = ResampleImage(photo, PictureOps::ReducedSize(photo.size(), PictureOps::DefaultReduceSize));
    });
    const double encode = TimeMedian(importRuns, [&] { PictureOps::EncodeJpeg(reduced); });
    std::printf("photo import of a 4000x3000 JPEG (%lld bytes), median of %d runs: %.4f s\n",
                static_cast<long long>(jpeg.size()), importRuns, whole);
    std::printf("  steps: decode %.4f, canvas+thumbnail %.4f, reduce to 800x600 %.4f, JPEG encode %.4f\n", decode,
                thumb, reduce, encode);

    RunThinCases(QCoreApplication::applicationFilePath());

    return 0;
}
