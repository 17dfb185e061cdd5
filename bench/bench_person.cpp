// Person editor figures: LoadID of a person with many relatives and
// attachments up to the painted window, one confirmed name change with
// the redraw of the person's box on a drawn tree of 100,000 persons, one
// keystroke in the person picker's search on 100,000 persons up to the
// repainted list, and the "Spouses" page of a person with 20 partners.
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
#include <QTabWidget>

#include <cstdio>
#include <memory>

#include "app/MainFrm.h"
#include "person/InlineField.h"
#include "person/PersonFrm.h"
#include "person/PersonPicker.h"
#include "person/RelativesPages.h"
#include "widgets/SlideOverlay.h"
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

/// One keystroke in the picker's search field up to the repainted list:
/// the search over every person, the exclusion of the relatives and the
/// ten tiles. The text alternates between "Person 1" (about a tenth of the
/// tree matches) and "Person 12", as typing and deleting one digit does.
void BM_PickerKeystrokeToRepaintedList(benchmark::State& state)
{
    const QString file = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000003.db"));
    QFile::remove(file);
    WriteConnectedTree(file, 100000);
    TAppSettings settings;
    TTreeDataBase db;
    db.OpenDB(file);
    TTreeEdits edits(db);
    TPersonForm form(edits, settings);
    form.resize(1280, 800);
    form.show();
    form.LoadID(1);
    Settle();
    form.Relatives()->AddChildBtnClick();
    form.Relatives()->PickerLayout()->ShowNow();
    TPersonPicker* picker = form.Relatives()->Picker();
    auto* search = picker->findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
    search->setText(QStringLiteral("Person 1"));
    Settle();
    bool longer = true;
    for (auto _ : state) {
        if (longer)
            search->insert(QStringLiteral("2"));
        else
            search->backspace();
        longer = !longer;
        // The search runs from its zero-delay timer, as after a real keystroke.
        QCoreApplication::processEvents();
        picker->repaint();
    }
    state.counters["persons"] = db.GetPersonCount();
    state.counters["candidates"] = double(picker->Candidates().size());
    form.close();
    Settle();
}
BENCHMARK(BM_PickerKeystrokeToRepaintedList)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The "Spouses" page of a person with 20 partners, each with a portrait:
/// the tiles read (portraits decoded) and made, laid out and painted, with
/// the page in front (switching tabs is the toolkit's and not counted).
void BM_SpousesPageOfTwentyPartners(benchmark::State& state)
{
    TAppSettings settings;
    TTreeDataBase db;
    const QString file = QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000004.db"));
    QFile::remove(file);
    db.OpenDB(file);
    int id = 0;
    {
        TTreeDataBase::TBatch batch(db);
        id = db.AddPerson(0);
        QImage portrait(225, 300, QImage::Format_ARGB32);
        portrait.fill(Qt::darkCyan);
        for (int i = 0; i < 20; ++i) {
            const int partner = db.AddPerson(1);
            db.SetPersonString(partner, QStringLiteral("FIRSTNAME"), QStringLiteral("Partner %1").arg(i));
            db.SetPersonString(partner, QStringLiteral("BIRTHDATE"), QStringLiteral("ABT 19%1").arg(10 + i));
            db.SetPersonPhoto(partner, portrait);
            const int couple = db.AddCouple(id, partner);
            db.SetCoupleInteger(couple, QStringLiteral("RELATIONSHIP"), i % 4);
            db.SetCoupleString(couple, QStringLiteral("MARRIEDDATE"), QStringLiteral("12 MAY 1950"));
            db.SetCoupleString(couple, QStringLiteral("MARRIEDPLACE"), QStringLiteral("Bergen"));
        }
        batch.Commit();
    }
    TTreeEdits edits(db);
    TPersonForm form(edits, settings);
    form.resize(1000, 700);
    form.show();
    form.LoadID(id);
    Settle();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("Pages"));
    pages->setCurrentIndex(2);
    Settle();
    for (auto _ : state) {
        form.Relatives()->Load(id);
        // Layout and the freeing of the previous tiles, as the event loop does.
        QCoreApplication::processEvents();
        form.repaint();
    }
    state.counters["partners"] = double(form.Relatives()->PartnerList().size());
    form.close();
    Settle();
}
BENCHMARK(BM_SpousesPageOfTwentyPartners)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
