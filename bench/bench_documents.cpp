// Documents page figure: adding a 200 MB document, from the file on disk to
// the stored row with its undo step and its tile. Also the peak memory of
// the process, which the undo step's copy of the content dominates.
//
// Runs under the offscreen platform with a scratch HOME; the tree file lies
// in the scratch data folder on disk.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <sys/resource.h>

#include "person/DocumentsPage.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "treeview/TreeUndoStack.h"

namespace {

/// A file of `bytes` bytes that does not compress to nothing.
QString WriteBigFile(qint64 bytes)
{
    const QString path = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("scan.pdf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    for (qint64 done = 0; done < bytes; done += block.size())
        f.write(block.constData(), std::min<qint64>(block.size(), bytes - done));
    return path;
}

double PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_AddDocument(benchmark::State& state)
{
    const qint64 size = state.range(0) << 20;
    const QString source = WriteBigFile(size);
    const QString file = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000003.db"));
    QFile::remove(file);
    TAppSettings settings;
    TTreeDataBase db;
    db.OpenDB(file);
    const int person = db.AddPerson(0);
    TTreeNotifier notifier;
    TTreeEdits edits(db, &notifier);
    TTreeUndoStack undo(edits);
    TDocumentsPage page(edits, settings);
    page.resize(800, 600);
    page.LoadID(person);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.AddFiles({source});
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (page.DocumentIDs().size() != 1)
            state.SkipWithError("the document was not stored");
        // The next round starts from an empty person again.
        undo.undo();
        undo.clear();
    }
    state.counters["MB"] = static_cast<double>(size >> 20);
    state.counters["peak_MiB"] = PeakMiB();
    QFile::remove(source);
}
BENCHMARK(BM_AddDocument)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
