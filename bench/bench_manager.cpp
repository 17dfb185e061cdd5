// Tree manager figures: listing a data folder of 200 tree files into the
// manager (first listing, and a refresh of the listed boxes), and start-up
// with that folder: the main window and the manager style window created,
// shown, listed, painted and the event loop idle.
//
// A small timing program (not Google Benchmark: every step needs the one Qt
// application and a fresh window). Runs under the offscreen platform with a
// scratch HOME; prints the figures and asserts nothing.
//
//   bench_manager [files=200] [runs=5]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/MainFrm.h"
#include "app/Wiring.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/TreeManager.h"
#include "manager/TreeRect.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeStyle.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Lets the window paint and the posted work run.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

/// A tree file with `persons` persons, a name and (every third file) a picture.
void WriteTemplate(const QString& path, int persons, bool photo)
{
    TTreeDataBase db;
    db.OpenDB(path);
    TTreeDataBase::TBatch batch(db);
    for (int i = 0; i < persons; ++i) {
        const int id = db.AddPerson(i % 2);
        db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QStringLiteral("Person %1").arg(i));
        db.SetPersonString(id, QStringLiteral("SURNAME"), QStringLiteral("Family"));
        db.SetPersonString(id, QStringLiteral("BIRTHDATE"), QStringLiteral("%1 MAR %2").arg(1 + i % 28).arg(1800 + i));
    }
    db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Template"));
    if (photo) {
        QImage pic(100, 100, QImage::Format_ARGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                pic.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
        db.SetSettingBitmap(QStringLiteral("TreePhoto"), pic);
    }
    batch.Commit();
}

/// `count` tree files named 10000000.db, 10000001.db, ... in `dir`.
void FillFolder(const QString& dir, const QString& templates, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1.db").arg(10000000 + i);
        const QString target = QDir(dir).filePath(name);
        QFile::copy(QDir(templates).filePath(QStringLiteral("t%1.db").arg(i % 3)), target);
        TreeUtils::WriteTreeName(target, QStringLiteral("Family tree number %1").arg(i));
    }
}

/// Copies every tree file of `from` into `to`.
void CopyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));

    QElapsedTimer appTimer;
    appTimer.start();
    QApplication app(argc, argv);
    const double appMs = appTimer.nsecsElapsed() / 1e6;
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    const QString dataDir = TreeUtils::ResolveDataDir();
    {
        TAppSettings s;
        s.SetBoolean(QStringLiteral("ExampleExported"), true);
    }
    // Templates of different sizes, copied into the folders below.
    QTemporaryDir templates;
    WriteTemplate(QDir(templates.path()).filePath(QStringLiteral("t0.db")), 50, false);
    WriteTemplate(QDir(templates.path()).filePath(QStringLiteral("t1.db")), 500, true);
    WriteTemplate(QDir(templates.path()).filePath(QStringLiteral("t2.db")), 2000, false);

    QTemporaryDir named;
    FillFolder(named.path(), templates.path(), files);

    std::printf("tree manager, %d tree files (50, 500 and 2000 persons; every third with a picture)\n", files);
    std::printf("QApplication (offscreen): %.1f ms\n", appMs);

    // --- listing: a shown manager over an empty folder, then the files arrive.
    std::vector<double> first, refresh;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir staging;
        CopyFolder(named.path(), staging.path());
        TMainForm form;
        TManagerStyleForm style(form.Settings());
        WireWindows(form, style);
        form.resize(1280, 800);
        form.show();
        Settle();
        for (const QString& name : QDir(staging.path()).entryList({QStringLiteral("*.db")}, QDir::Files))
            QFile::rename(QDir(staging.path()).filePath(name), QDir(dataDir).filePath(name));

        QElapsedTimer t;
        t.start();
        form.Manager().EnumDataDir();
        Settle();
        first.push_back(t.nsecsElapsed() / 1e6);
        if (form.Manager().TreeRects().size() != static_cast<qsizetype>(files))
            std::printf("  (listed %lld boxes)\n", static_cast<long long>(form.Manager().TreeRects().size()));

        t.restart();
        form.Manager().EnumDataDir();
        Settle();
        refresh.push_back(t.nsecsElapsed() / 1e6);
        form.close();
        // Empty the folder for the next run.
        for (const QString& name : QDir(dataDir).entryList({QStringLiteral("1*.db")}, QDir::Files))
            QFile::remove(QDir(dataDir).filePath(name));
    }
    std::printf("first listing:   median %.1f ms  (runs: %d)\n", Median(first), runs);
    std::printf("refresh:         median %.1f ms\n", Median(refresh));

    // --- start-up with the folder: windows created, shown, listed, painted.
    CopyFolder(named.path(), dataDir);
    std::vector<double> startup;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto form = std::make_unique<TMainForm>();
        LoadTreeStyle(TreeStyle(), form->Settings());
        auto style = std::make_unique<TManagerStyleForm>(form->Settings());
        WireWindows(*form, *style);
        form->resize(1280, 800);
        form->show();
        Settle();
        startup.push_back(t.nsecsElapsed() / 1e6);
        if (form->Manager().TreeRects().size() != static_cast<qsizetype>(files))
            std::printf("  (listed %lld boxes)\n", static_cast<long long>(form->Manager().TreeRects().size()));
        form->close();
        style.reset();
        form.reset();
    }
    std::printf("start-up to an idle, painted window: median %.1f ms (plus the QApplication above)\n",
                Median(startup));
    return 0;
}
