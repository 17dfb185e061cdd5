// Person editor figures: LoadID of a person with many relatives and
// attachments up to the painted window, and one confirmed name change with
// the redraw of the person's box on a drawn tree of 100,000 persons.
//
// Runs under the offscreen platform with a scratch HOME; everything is
// written through the store and drawn by the real windows.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>

#include <cstdio>
#include <memory>

#include "app/MainFrm.h"
#include "person/InlineField.h"
#include "person/PersonFrm.h"
#include "app/Wiring.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

/// A person with 20 partners, 100 children, 500 photos and 200 documents.
int WriteBusyPerson(TTreeDataBase& db)
{
    TTreeDataBase::TBatch batch(db);
    const int id = db.AddPerson(0);
    db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QStringLiteral("Busy"));
    db.SetPersonString(id, QStringLiteral("BIRTHDATE"), QStringLiteral("ABT 1850"));
    db.SetPersonNote(id, QStringLiteral("A note\nof two lines"));
    QImage portrait(225, 300, QImage::Format_ARGB32);
    portrait.fill(Qt::darkGreen);
    db.SetPersonPhoto(id, portrait);
    for (int i = 0; i < 20; ++i)
        db.AddCouple(id, db.AddPerson(1));
    for (int i = 0; i < 100; ++i)
        db.SetPersonInteger(db.AddPerson(i % 2), QStringLiteral("PARENT1"), id);
    QImage thumb(128, 128, QImage::Format_ARGB32);
    thumb.fill(Qt::gray);
    QBuffer bytes;
    bytes.setData(QByteArray(2000, 'x'));
    bytes.open(QIODevice::ReadOnly);
    for (int i = 0; i < 500; ++i) {
        bytes.seek(0);
        db.AddPhoto(id, QDateTime::currentDateTime(), bytes, thumb);
    }
    for (int i = 0; i < 200; ++i) {
        bytes.seek(0);
        db.AddDocument(id, QStringLiteral("pdf"), QStringLiteral("Document %1").arg(i), bytes);
    }
    batch.Commit();
    return id;
}

void BM_LoadIDToPaintedWindow(benchmark::State& state)
{
    TAppSettings settings;
    TTreeDataBase db;
    const QString file = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000001.db"));
    QFile::remove(file);
    db.OpenDB(file);
    const int id = WriteBusyPerson(db);
    TTreeEdits edits(db);
    TPersonForm form(edits, settings);
    form.resize(1000, 700);
    form.show();
    Settle();
    for (auto _ : state) {
        form.LoadID(id);
        form.repaint();
    }
    state.counters["photos"] = db.GetPhotoCount();
}
BENCHMARK(BM_LoadIDToPaintedWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ConfirmedNameChangeWithRedraw(benchmark::State& state)
{
    const QString file = QStringLiteral("10000002.db");
    QFile::remove(QDir(TreeUtils::DataDir()).filePath(file));
    WriteConnectedTree(QDir(TreeUtils::DataDir()).filePath(file), 100000);
    TMainForm main;
    main.resize(1280, 800);
    main.show();
    Settle();
    main.OpenTree(file);
    while (main.Host().IsLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Settle();
    TPersonForm editor(main.Edits(), main.Settings());
    WirePersonForm(main, editor);
    editor.LoadID(1);
    editor.show();
    Settle();
    auto* field = editor.findChild<TInlineField*>(QStringLiteral("FirstName"));
    auto* edit = field->findChild<QLineEdit*>(QStringLiteral("Edit"));
    auto* view = main.findChild<QGraphicsView*>();
    int i = 0;
    for (auto _ : state) {
        field->Toggle();
        edit->setText(QStringLiteral("Name %1").arg(i++));
        field->Toggle();
        view->viewport()->repaint();
    }
    state.counters["persons"] = main.DataBase().GetPersonCount();
    editor.close();
    main.close();
    Settle();
}
BENCHMARK(BM_ConfirmedNameChangeWithRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
