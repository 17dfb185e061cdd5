// Persons list figures: one keystroke in the search field up to the
// repainted list, on a tree of 100,000 persons ("Person <n> Family").
//
// The key goes through the window's own event path (the search waits for
// its zero-delay timer), the rows are rebuilt from the store and the window
// is painted before the clock stops. The names the search runs over are kept
// in memory until the next write; the window reads them again in an idle
// moment after an announced edit, and a key after a write nobody announced
// reads them itself (the worst case). Runs under the offscreen platform with
// a scratch HOME.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "person/ListRect.h"
#include "person/PersonsFrm.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"

namespace {

constexpr int Persons = 100000;

/// The tree file, written once for every benchmark of the run.
QString TreeFile()
{
    static const QString file = [] {
        const QString path = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000001.db"));
        QFile::remove(path);
        WriteConnectedTree(path, Persons);
        return path;
    }();
    return file;
}

/// Sends one key as the keyboard does and waits until the list it asks for
/// has been filled and painted.
void Keystroke(TPersonsForm& form, QLineEdit& edit, QTimer& search, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &release);
    while (search.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    form.repaint();
}

/// Types `prefix` (untimed), then times the keystroke of `key` after it.
enum class TBefore {
    Nothing,
    AnnouncedEdit,   ///< a name edited through the tree's edits, then idle time
    UnannouncedWrite ///< a name written straight into the store: the names are read on the key
};

/// Types `prefix` (untimed), then times the keystroke of `key` after it,
/// with `before` done (untimed) before each keystroke.
void BM_KeystrokeToRepaintedList(benchmark::State& state, const QString& prefix, const QString& key,
                                 TBefore before = TBefore::Nothing)
{
    TAppSettings settings;
    TTreeDataBase db;
    db.OpenDB(TreeFile());
    TTreeNotifier notifier;
    TTreeEdits edits(db, &notifier);
    TPersonsForm form(db, &notifier, settings);
    form.TreeOpened(QStringLiteral("10000001.db"));
    form.show();
    QCoreApplication::processEvents();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
    auto* search = form.findChild<QTimer*>(QStringLiteral("SearchTimer"));
    edit->setText(prefix);
    while (search->isActive())
        QCoreApplication::processEvents();
    qint64 matches = 0;
    int editCount = 0;
    for (auto _ : state) {
        if (before != TBefore::Nothing) {
            state.PauseTiming();
            const QString name = QString::number(editCount++);
            if (before == TBefore::AnnouncedEdit)
                edits.SetPersonString(1, QStringLiteral("MIDDLENAME"), name);
            else
                db.SetPersonString(1, QStringLiteral("MIDDLENAME"), name);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        Keystroke(form, *edit, *search, key.at(0).unicode(), key);
        state.PauseTiming();
        matches = form.Rows().size();
        Keystroke(form, *edit, *search, Qt::Key_Backspace, QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["persons"] = db.GetPersonCount();
    state.counters["rows"] = static_cast<double>(matches);
    form.close();
}

void BM_FirstKeyMatchesEveryone(benchmark::State& state)
{
    BM_KeystrokeToRepaintedList(state, QString(), QStringLiteral("p"));
}
BENCHMARK(BM_FirstKeyMatchesEveryone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FirstKeyAfterAnEdit(benchmark::State& state)
{
    BM_KeystrokeToRepaintedList(state, QString(), QStringLiteral("p"), TBefore::AnnouncedEdit);
}
BENCHMARK(BM_FirstKeyAfterAnEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FirstKeyReadingTheNames(benchmark::State& state)
{
    BM_KeystrokeToRepaintedList(state, QString(), QStringLiteral("p"), TBefore::UnannouncedWrite);
}
BENCHMARK(BM_FirstKeyReadingTheNames)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NarrowingKeyFewMatches(benchmark::State& state)
{
    BM_KeystrokeToRepaintedList(state, QStringLiteral("person 4567"), QStringLiteral("8"));
}
BENCHMARK(BM_NarrowingKeyFewMatches)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NonAsciiKeyNoMatch(benchmark::State& state)
{
    BM_KeystrokeToRepaintedList(state, QStringLiteral("famil"), QStringLiteral("ü"));
}
BENCHMARK(BM_NonAsciiKeyNoMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The store's part of a keystroke alone, for comparison.
void BM_SearchPersonAlone(benchmark::State& state, const QString& text)
{
    TTreeDataBase db;
    db.OpenDB(TreeFile());
    qint64 matches = 0;
    for (auto _ : state) {
        TIDList list;
        db.SearchPerson(text, list);
        matches = list.size();
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK_CAPTURE(BM_SearchPersonAlone, ascii, QStringLiteral("p"))->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_SearchPersonAlone, nonAscii, QStringLiteral("familü"))->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
