// Tree view figures: a full load (every synchronous step, the layout, the
// boxes filled from the store) of generated connected trees, and of one line
// of 3,000 generations; memory per drawn box; the check of the drawing
// against a fresh load that follows a removal; clearing and rendering.
// Prints figures; asserts nothing.
//
//   bench_treeview [PERSONS...] [chain]   (default: 10000 100000, then the chain)
//
// Trees come from the shared generator (one connected clan) through the
// program's GEDCOM import.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

#include "gedcom/ImportThread.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeRender.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

/// Generates a GEDCOM file and imports it; returns the tree file, or empty.
QString MakeTree(const QTemporaryDir& dir, const QStringList& generatorArgs, const QString& name)
{
    const QString ged = dir.filePath(name + QStringLiteral(".ged"));
    QProcess gen;
    gen.start(QStringLiteral("python3"), QStringList{QStringLiteral(VELMORA_SHARED_DIR "/tools/gen_gedcom.py")}
                                             + generatorArgs + QStringList{QStringLiteral("-o"), ged});
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
        std::fprintf(stderr, "generator failed: %s\n", gen.readAllStandardError().constData());
        return {};
    }
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    TImportJob job(ged, folder);
    job.FinalPauseMs = 0;
    if (job.Run() != TImportResult::Success) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(job.ErrorText()));
        return {};
    }
    return job.Summary().FileName;
}

struct TFigures
{
    double LoadMs = 0;
    int Nodes = 0;
    int Boxes = 0;
    double BytesPerBox = 0;
    double ClearMs = 0;
    double RenderMs = 0;
    double CheckMs = 0;
    bool Matches = false;
    QSize Drawing;
};

/// Loads the whole tree around `start` (no generation limit) and measures.
TFigures LoadTree(const QString& treeFile, const QString& settingsFile, int start, bool render)
{
    TFigures f;
    TTreeDataBase db;
    db.OpenDB(treeFile);
    TAppSettings settings(settingsFile);
    TTreeStyle& style = TreeStyle();
    TTreeViewHost host(db, settings, style);
    host.SetGenerationLimit(0);

    const size_t before = HeapInUse();
    QElapsedTimer t;
    t.start();
    host.LoadID(start);
    host.WaitForLoad();
    f.LoadMs = t.nsecsElapsed() / 1e6;
    QCoreApplication::sendPostedEvents(); // the scene's pending bookkeeping belongs to the drawing
    const size_t after = HeapInUse();

    QList<const TTreeControl*> stack{host.Root()};
    while (!stack.isEmpty()) {
        const TTreeControl* n = stack.takeLast();
        ++f.Nodes;
        f.Boxes += static_cast<int>(n->Persons.size());
        for (const TTreeControl* c : n->Childs)
            stack.append(c);
    }
    f.BytesPerBox = f.Boxes ? static_cast<double>(after - before) / f.Boxes : 0;
    f.Drawing = host.DrawingRect().size().toSize();

    if (render) {
        t.restart();
        // A picture of at most 32767 pixels a side: scale the drawing down.
        const double scale = std::min(1.0, 16000.0 / std::max(f.Drawing.width(), f.Drawing.height()));
        const QImage image = TreeRender::RenderImage(host, scale);
        f.RenderMs = t.nsecsElapsed() / 1e6;
        std::printf("    render at scale %.4f: %dx%d in %.0f ms\n", scale, image.width(), image.height(), f.RenderMs);
    }

    // What a removal costs on top of its edit: the plan of a fresh load
    // compared with the drawing.
    t.restart();
    f.Matches = host.MatchesFreshLoad();
    f.CheckMs = t.nsecsElapsed() / 1e6;

    t.restart();
    host.ClearDrawing();
    f.ClearMs = t.nsecsElapsed() / 1e6;
    return f;
}

void Print(const char* what, const TFigures& f)
{
    // Per-box memory only means something for drawings of some size.
    const QString perBox = f.Boxes >= 1000 ? QStringLiteral("%1 B").arg(f.BytesPerBox, 0, 'f', 0) : QStringLiteral("-");
    std::printf("%-34s load %9.0f ms (%.0f ms without the final 100 ms pause)  nodes %7d  boxes %7d"
                "  drawing %dx%d  heap/box %s  clear %6.0f ms  fresh-load check %6.0f ms (%s)\n",
                what, f.LoadMs, f.LoadMs - 100, f.Nodes, f.Boxes, f.Drawing.width(), f.Drawing.height(),
                qPrintable(perBox), f.ClearMs, f.CheckMs, f.Matches ? "matches" : "DIFFERS");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    bool chainOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLatin1(argv[i]) == QLatin1String("chain"))
            chainOnly = true;
        else
            sizes.append(QString::fromLatin1(argv[i]).toInt());
    }
    if (sizes.isEmpty() && !chainOnly)
        sizes = {10000, 100000};

    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.db"));

    double perPerson10k = 0;
    for (int persons : sizes) {
        const QString tree = MakeTree(dir,
                                      {QStringLiteral("--persons"), QString::number(persons),
                                       QStringLiteral("--founders"), QStringLiteral("1"), QStringLiteral("--seed"),
                                       QStringLiteral("1")},
                                      QStringLiteral("clan%1").arg(persons));
        if (tree.isEmpty())
            return 1;
        // The founder: his descendants are the whole clan.
        const TFigures f = LoadTree(tree, settingsFile, 1, persons <= 10000);
        Print(qPrintable(QStringLiteral("clan of %1 persons").arg(persons)), f);
        const double perPerson = (f.LoadMs - 100) / persons;
        if (persons == sizes.first())
            perPerson10k = perPerson;
        else
            std::printf("    per person %.1f us (first size: %.1f us)\n", perPerson * 1000, perPerson10k * 1000);
    }

    // One line of 3,000 generations. Each generation is a couple and the
    // line continues through the husband: drawn from the top ancestor it is
    // 3,000 nested nodes.
    const QString chain = MakeTree(dir, {QStringLiteral("--chain"), QStringLiteral("3000")}, QStringLiteral("chain"));
    if (chain.isEmpty())
        return 1;
    int top = 0;
    {
        TTreeDataBase db;
        db.OpenDB(chain);
        // The last husband written is the top of the line.
        for (int id = db.GetPersonCount(); id > 0 && !top; --id)
            if (db.GetPersonInteger(id, QStringLiteral("GENDER"), 1) == 0 && !db.HasParents(id))
                top = id;
    }
    Print("chain of 3000 generations, top", LoadTree(chain, settingsFile, top, false));
    Print("chain of 3000 generations, bottom", LoadTree(chain, settingsFile, 1, false));
    return 0;
}
