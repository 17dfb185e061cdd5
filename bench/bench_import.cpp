// GEDCOM import figures on generated files of 10,000 and 100,000 persons
// (../shared/tools/gen_gedcom.py --persons N --seed 1): parsing alone (read,
// decode, build the document) and the whole import through the worker
// thread (read, build, write the tree file; without the 200 ms pause at the
// end), each in a fresh process so that its peak memory is its own; each
// figure is the median of three runs. Then the hostile shapes made here:
// one person nested 30,000 / 60,000 / 100,000 levels deep, and an ANSEL name
// with a run of 40,000 / 80,000 / 160,000 combining marks; each of these
// files is under 1 MB and must read in well under a second.
// Prints figures; asserts nothing.
//
//   bench_import                 both sizes and the hostile shapes, in a temporary folder
//   bench_import --hostile       the hostile shapes only
//   bench_import FILE...         the given files
//   bench_import --child parse|import FILE   one measurement (used internally)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "gedcom/GedCom551.h"
#include "gedcom/GedComEncoding.h"
#include "gedcom/ImportThread.h"

namespace {

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// CPU time of the process so far (user + system), in ms: on a shared
/// machine it tells the program's own cost apart from waiting.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

int Child(const QString& mode, const QString& file)
{
    QJsonObject o;
    QElapsedTimer t;
    t.start();
    const double cpuStart = CpuMs();
    if (mode == QLatin1String("parse")) {
        QByteArray bytes;
        TGEDCOMEncoding encoding;
        if (!ReadGEDCOMBytes(file, bytes, encoding))
            return 1;
        const double readMs = t.nsecsElapsed() / 1e6;
        TGEDCOMTree tree;
        tree.LoadFromBytes(bytes, encoding);
        bytes = QByteArray();
        o.insert(QStringLiteral("readMs"), readMs);
        o.insert(QStringLiteral("ms"), t.nsecsElapsed() / 1e6);
        o.insert(QStringLiteral("cpuMs"), CpuMs() - cpuStart);
        o.insert(QStringLiteral("records"), tree.Count());
        o.insert(QStringLiteral("lines"), tree.ReadStats().Lines);
    } else {
        QTemporaryDir dir;
        QObject host;
        TImportThread worker;
        worker.ImportFileName = file;
        worker.DataFolder = dir.path();
        worker.FinalPauseMs = 0;
        int progressCalls = 0;
        QObject::connect(&worker, &TImportThread::Progress, &host, [&](int, int) { ++progressCalls; });
        worker.start();
        worker.WaitUntilEnded();
        o.insert(QStringLiteral("ms"), t.nsecsElapsed() / 1e6);
        o.insert(QStringLiteral("cpuMs"), CpuMs() - cpuStart);
        o.insert(QStringLiteral("ok"), worker.Result() == TImportResult::Success);
        o.insert(QStringLiteral("persons"), worker.Summary().Persons);
        o.insert(QStringLiteral("couples"), worker.Summary().Couples);
        o.insert(QStringLiteral("progressCalls"), progressCalls);
        o.insert(QStringLiteral("fileMiB"), QFileInfo(worker.Summary().FileName).size() / 1048576.0);
    }
    o.insert(QStringLiteral("peakMiB"), PeakMiB());
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    return 0;
}

/// One individual whose lines nest `depth` levels below its NAME.
QByteArray DeepFile(int depth)
{
    QByteArray bytes = "0 HEAD\n0 @I1@ INDI\n1 NAME Deep /Nest/\n";
    for (int level = 2; level <= depth; ++level)
        bytes += QByteArray::number(level) + " _X\n";
    return bytes + "0 TRLR\n";
}

/// An ANSEL file whose one name carries `marks` combining marks on one letter.
QByteArray AnselMarksFile(int marks)
{
    QByteArray bytes = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME ";
    for (int i = 0; i < marks; ++i)
        bytes += (i % 3 == 0) ? '\xE2' : (i % 3 == 1) ? '\xF2' : '\xE8';
    return bytes + "a /Marks/\n0 TRLR\n";
}

/// The run with the median time of three (the machine may be shared).
QJsonObject RunChild(const QString& mode, const QString& file)
{
    QList<QJsonObject> runs;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, file});
        p.waitForFinished(-1);
        runs << QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    std::sort(runs.begin(), runs.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("ms")).toDouble() < b.value(QStringLiteral("ms")).toDouble();
    });
    return runs[1];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() == 3 && args[0] == QLatin1String("--child"))
        return Child(args[1], args[2]);

    QTemporaryDir dir;
    const bool hostileOnly = args == QStringList{QStringLiteral("--hostile")};
    QStringList files = hostileOnly ? QStringList() : args;
    if (files.isEmpty() && !hostileOnly) {
        const QString generator = QStringLiteral(VELMORA_SHARED_DIR "/tools/gen_gedcom.py");
        for (int persons : {10000, 100000}) {
            const QString file = dir.filePath(QStringLiteral("g%1.ged").arg(persons));
            QProcess gen;
            gen.start(QStringLiteral("python3"), {generator, QStringLiteral("--persons"), QString::number(persons),
                                                  QStringLiteral("--seed"), QStringLiteral("1"),
                                                  QStringLiteral("-o"), file});
            gen.waitForFinished(-1);
            if (gen.exitCode() != 0) {
                std::fprintf(stderr, "cannot run %s\n", qPrintable(generator));
                return 1;
            }
            files << file;
        }
    }
    const int generated = static_cast<int>(files.size());
    if (args.isEmpty() || hostileOnly) {
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            files << f.fileName();
        };
        for (int depth : {30000, 60000, 100000})
            write(QStringLiteral("deep%1k.ged").arg(depth / 1000), DeepFile(depth));
        for (int marks : {40000, 80000, 160000})
            write(QStringLiteral("marks%1k.ged").arg(marks / 1000), AnselMarksFile(marks));
    }

    std::printf("%-12s %6s %8s | %8s %8s %7s | %8s %8s %7s | %7s %5s\n", "file", "MB", "lines", "parse ms",
                "cpu ms", "MiB", "total ms", "cpu ms", "MiB", "persons", "calls");
    QList<QJsonObject> parses, imports;
    for (const QString& file : files) {
        const QJsonObject parse = RunChild(QStringLiteral("parse"), file);
        const QJsonObject import = RunChild(QStringLiteral("import"), file);
        parses << parse;
        imports << import;
        auto d = [](const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toDouble(); };
        std::printf("%-12s %6.1f %8d | %8.0f %8.0f %7.0f | %8.0f %8.0f %7.0f | %7d %5d\n",
                    qPrintable(QFileInfo(file).fileName()), QFileInfo(file).size() / 1e6,
                    parse.value(QStringLiteral("lines")).toInt(), d(parse, "ms"), d(parse, "cpuMs"),
                    d(parse, "peakMiB"), d(import, "ms"), d(import, "cpuMs"), d(import, "peakMiB"),
                    import.value(QStringLiteral("persons")).toInt(),
                    import.value(QStringLiteral("progressCalls")).toInt());
    }
    if (generated > 1) {
        auto ratio = [generated](const QList<QJsonObject>& l, const char* key) {
            return l.at(generated - 1).value(QLatin1String(key)).toDouble()
                 / l.first().value(QLatin1String(key)).toDouble();
        };
        std::printf("growth first -> last file: total %.1fx (cpu %.1fx), parse %.1fx (cpu %.1fx)\n",
                    ratio(imports, "ms"), ratio(imports, "cpuMs"), ratio(parses, "ms"), ratio(parses, "cpuMs"));
    }
    return 0;
}
