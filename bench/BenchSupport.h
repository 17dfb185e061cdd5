#pragma once

// What the window benchmarks share: a scratch HOME for the run and a big
// connected tree written through the store.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <deque>

#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeStyle.h"

/// A connected tree of `persons`: a founder, and every person in turn gets
/// a partner and two or three children until the count is reached. The
/// founder (identifier 1) is the tree's current person.
inline void WriteConnectedTree(const QString& path, int persons)
{
    TTreeDataBase db;
    db.OpenDB(path);
    TTreeDataBase::TBatch batch(db);
    int count = 0;
    auto add = [&](int gender, int p1, int p2) {
        TTreeDataBase::TPersonRow row;
        row.Gender = gender;
        row.Parent1 = p1;
        row.Parent2 = p2;
        row.FirstName = QStringLiteral("Person %1").arg(count);
        row.Surname = QStringLiteral("Family");
        row.BirthDate = QStringLiteral("%1 MAR %2").arg(1 + count % 28).arg(1700 + count % 300);
        ++count;
        return db.AddPersonRow(row);
    };
    std::deque<int> queue{add(0, 0, 0)};
    while (count < persons && !queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const int partner = add(db.GetPersonInteger(p, QStringLiteral("GENDER"), 0) == 0 ? 1 : 0, 0, 0);
        db.AddCouple(p, partner);
        const int childs = 2 + count % 2;
        for (int i = 0; i < childs && count < persons; ++i)
            queue.push_back(add(i % 2, p, partner));
    }
    db.SetSettingInteger(QStringLiteral("CurrentID"), 1);
    batch.Commit();
    db.CloseDB();
}

/// The benchmarks' main: offscreen, a scratch HOME with its data folder and
/// settings (example already handed out, tree style loaded), then the
/// registered benchmarks.
inline int RunWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    TreeUtils::ResolveDataDir();
    QApplication app(argc, argv);
    {
        TAppSettings settings;
        settings.SetBoolean(QStringLiteral("ExampleExported"), true);
        LoadTreeStyle(TreeStyle(), settings);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
