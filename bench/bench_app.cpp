// Main window figures: start-up to the first shown window, one zoom step on
// a drawn tree of 10,000 persons, one frame of dragging that tree (the
// scroll and the repaint of the view), at several scales, and a switch of
// the language with every window of the program created and shown.
//
// Runs under the offscreen platform with a scratch HOME; the tree is written
// through the store and drawn by the real loader.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QComboBox>

#include "app/MainFrm.h"
#include "app/Wiring.h"
#include "manager/ManagerStyleFrm.h"
#include "person/PersonFrm.h"
#include "settings/LangUtils.h"
#include "settings/SettingsFrm.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"
#include "widgets/ProgressOverlay.h"

namespace {

constexpr int TreePersons = 10000;
const QString TreeFile = QStringLiteral("10000000.db");

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

/// The main window with the big tree open, created once.
TMainForm& BigTree()
{
    static std::unique_ptr<TMainForm> form;
    if (!form) {
        WriteConnectedTree(QDir(TreeUtils::DataDir()).filePath(TreeFile), TreePersons);
        form = std::make_unique<TMainForm>();
        form->resize(1280, 800);
        form->show();
        Settle();
        QElapsedTimer t;
        t.start();
        form->OpenTree(TreeFile);
        while (form->Host().IsLoading() || form->findChild<TProgressOverlay*>(QStringLiteral("ProgressLayout"))->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
        const TTreeControl* root = form->Host().Root();
        std::printf("drawn tree: %d persons, %.0f x %.0f units, loaded and drawn in %lld ms\n", TreePersons,
                    root ? root->Width() : 0.0, root ? root->Height() : 0.0, static_cast<long long>(t.elapsed()));
    }
    return *form;
}

/// Sets the scale; 0 means the smallest, where the whole tree fits.
void SetScale(TMainForm& form, double scale)
{
    const TTreeControl* root = form.Host().Root();
    const double s = ClampedScale(scale <= 0 ? 0.0001 : scale, QSizeF(root->Width(), root->Height()),
                                  QSizeF(form.findChild<TScrollBox*>(QStringLiteral("ScrollBox"))->ClientSize()));
    form.ZoomAt({0, 0}, s - form.Scale());
    form.CenterID(1);
    Settle();
}

void BM_StartUpToFirstShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto form = std::make_unique<TMainForm>();
        form->show();
        while (!form->windowHandle() || !form->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        form->repaint();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.PauseTiming();
        form->close();
        form.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ZoomStep(benchmark::State& state)
{
    TMainForm& form = BigTree();
    const double scale = state.range(0) / 100.0;
    SetScale(form, scale);
    const QSize client = form.findChild<TScrollBox*>(QStringLiteral("ScrollBox"))->ClientSize();
    const QPointF centre(client.width() / 2.0, client.height() / 2.0);
    bool in = true;
    for (auto _ : state) {
        // One step and the repaint it causes; alternate so the scale stays put.
        form.ZoomAt(centre, in ? 0.1 * std::max(scale, 0.1) : -0.1 * std::max(scale, 0.1));
        form.findChild<TScrollBox*>(QStringLiteral("ScrollBox"))->viewport()->repaint();
        in = !in;
    }
    state.counters["scale"] = form.Scale();
}
BENCHMARK(BM_ZoomStep)->Arg(100)->Arg(30)->Arg(10)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DragFrame(benchmark::State& state)
{
    TMainForm& form = BigTree();
    SetScale(form, state.range(0) / 100.0);
    const QPointF grabbed = form.ViewportToContent({400, 300});
    int i = 0;
    for (auto _ : state) {
        // The pointer moves a few units per frame, as a hand does.
        const QPointF pointer(400 + (i % 40) * 6, 300 + (i % 40) * 3);
        form.ScrollContentPointTo(pointer, grabbed);
        form.findChild<TScrollBox*>(QStringLiteral("ScrollBox"))->viewport()->repaint();
        ++i;
    }
    state.counters["scale"] = form.Scale();
}
BENCHMARK(BM_DragFrame)->Arg(100)->Arg(30)->Arg(10)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// A switch of the language in the settings window's drop-down, German and
/// English in turn, with the main window (the big tree open and 30 tree
/// boxes in the manager), the person editor on a person with 20 partners,
/// the manager style window and the settings window all created and shown:
/// the stored setting, every window's texts, Qt's own translation and the
/// events that follow.
void BM_LanguageSwitch(benchmark::State& state)
{
    TMainForm& form = BigTree();
    static std::unique_ptr<TPersonForm> person;
    static std::unique_ptr<TSettingsForm> settings;
    static std::unique_ptr<TManagerStyleForm> managerStyle;
    if (!settings) {
        for (int i = 0; i < 30; ++i) {
            TTreeDataBase db;
            db.OpenDB(QDir(TreeUtils::DataDir()).filePath(QStringLiteral("2%1.db").arg(i, 7, 10, QLatin1Char('0'))));
            db.AddPerson(0);
            db.CloseDB();
        }
        form.EnumDataDir();
        // Person 1 of the big tree, given 20 partners.
        for (int i = 0; i < 20; ++i)
            form.DataBase().AddCouple(1, form.DataBase().AddPerson(1));
        person = std::make_unique<TPersonForm>(form.Edits(), form.Settings());
        WirePersonForm(form, *person);
        settings = std::make_unique<TSettingsForm>(form.Settings());
        WireSettingsForm(form, *settings);
        managerStyle = std::make_unique<TManagerStyleForm>(form.Settings());
        WireWindows(form, *managerStyle);
        TProgramWindows windows;
        windows.Main = &form;
        windows.Settings = settings.get();
        windows.ManagerStyle = managerStyle.get();
        windows.Person = person.get();
        WireLanguage(windows);
        person->LoadID(1);
        for (QWidget* w : std::initializer_list<QWidget*>{person.get(), settings.get(), managerStyle.get()})
            w->show();
        Settle();
    }
    auto* combo = settings->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    int i = 0;
    for (auto _ : state) {
        combo->setCurrentIndex(i++ % 2 == 0 ? 1 : 0);
        QCoreApplication::processEvents();
    }
    combo->setCurrentIndex(0);
    Settle();
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
