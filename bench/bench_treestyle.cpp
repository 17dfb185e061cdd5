// Tree style window figures on a drawn tree of 100,000 persons: "Apply" with
// a changed line thickness (store, restyle and re-arrange every node behind
// the busy card), "Apply" with colours only (store and restyle in place),
// and one control change up to the repainted preview.
//
//   bench_treestyle [--persons=N] [google benchmark flags]
//
// Runs under the offscreen platform with a scratch HOME; the tree is written
// through the store and drawn by the real loader.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QSpinBox>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/MainFrm.h"
#include "app/Wiring.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeStyleFrm.h"
#include "treeview/TreeViewHost.h"
#include "widgets/ColorComboBox.h"
#include "widgets/ProgressOverlay.h"

namespace {

int TreePersons = 100000;
const QString TreeFile = QStringLiteral("10000000.db");

struct TWindows
{
    std::unique_ptr<TMainForm> Main;
    std::unique_ptr<TTreeStyleForm> Style;
};

/// The main window with the big tree drawn and the style window wired, once.
TWindows& BigTree()
{
    static TWindows w;
    if (!w.Main) {
        WriteConnectedTree(QDir(TreeUtils::DataDir()).filePath(TreeFile), TreePersons);
        w.Main = std::make_unique<TMainForm>();
        w.Style = std::make_unique<TTreeStyleForm>(w.Main->Settings(), TreeStyle());
        WireTreeStyleForm(*w.Main, *w.Style);
        w.Main->resize(1280, 800);
        w.Main->show();
        QElapsedTimer t;
        t.start();
        w.Main->OpenTree(TreeFile);
        auto* progress = w.Main->findChild<TProgressOverlay*>(QStringLiteral("ProgressLayout"));
        while (w.Main->Host().IsLoading() || progress->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const TTreeControl* root = w.Main->Host().Root();
        std::printf("drawn tree: %d persons, %.0f x %.0f units, loaded in %lld ms\n", TreePersons,
                    root ? root->Width() : 0.0, root ? root->Height() : 0.0, static_cast<long long>(t.elapsed()));
    }
    return w;
}

/// A few places of the drawing that a re-arrangement moves.
QList<double> Places(const TTreeControl* root)
{
    QList<double> p{root->Width(), root->Height()};
    const TTreeControl* n = root;
    while (n) {
        p << n->x() << n->Persons[0].ParentLine.Rect.x() << n->HorizChildLine.Rect.x();
        n = n->Childs.isEmpty() ? nullptr : n->Childs.last();
    }
    return p;
}

void ApplyWith(benchmark::State& state, bool thickness)
{
    TWindows& w = BigTree();
    auto* lineSize = w.Style->findChild<QSpinBox*>(QStringLiteral("LineSize"));
    auto* lineColor = w.Style->findChild<TColorComboBox*>(QStringLiteral("LineColor"));
    bool moved = false;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Style->show();
        if (thickness) {
            lineSize->setValue(lineSize->value() == 4 ? 2 : 4);
        } else {
            const QRgb c = (i % 2) ? 0xFF336699 : 0xFFDAA520;
            lineColor->SetColor(c);
            emit lineColor->ColorChanged(c);
        }
        const QList<double> before = Places(w.Main->Host().Root());
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w.Style->findChild<QAbstractButton*>(QStringLiteral("ApplyBtn"))->click();
        w.Main->findChild<QWidget*>(QStringLiteral("ScrollBox"))->repaint();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.PauseTiming();
        moved = moved || Places(w.Main->Host().Root()) != before;
        ++i;
        state.ResumeTiming();
    }
    state.counters["moved"] = moved ? 1 : 0;
}

void BM_ApplyLineThickness(benchmark::State& state)
{
    ApplyWith(state, true);
}
BENCHMARK(BM_ApplyLineThickness)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ApplyColoursOnly(benchmark::State& state)
{
    ApplyWith(state, false);
}
BENCHMARK(BM_ApplyColoursOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

/// One control change: the template, the preview's node and its repaint.
void BM_PreviewControlChange(benchmark::State& state)
{
    TWindows& w = BigTree();
    w.Style->show();
    auto* border = w.Style->findChild<QSpinBox*>(QStringLiteral("BorderWidth"));
    QWidget* preview = w.Style->findChild<QWidget*>(QStringLiteral("Rectangle24"));
    int i = 0;
    for (auto _ : state) {
        border->setValue(++i % 10);
        // Painted into a picture, as the screen would get it.
        benchmark::DoNotOptimize(preview->grab());
    }
    w.Style->findChild<QAbstractButton*>(QStringLiteral("CancelBtn"))->click();
}
BENCHMARK(BM_PreviewControlChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // Taken out of the command line: the main window would import it as a file.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--persons=", 10) == 0)
            TreePersons = std::atoi(argv[i] + 10);
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    return RunWindowBenchmarks(kept, argv);
}
