/*
 * Drives tree imports through the main window and its tree manager. GEDCOM files from WriteGedcom
 * or from shared test data are handed over by the import menu or by InstanceFiles. The tests then
 * wait on ImportEnded, ImportRunning or Listed, while a TModalWatcher answers the summary and
 * error boxes and records their texts. Those texts are compared with the person, couple and
 * parent-link counts the input implies. The ManagerImport fixture adds a scratch directory for
 * input files, and the last tests check ImportSummaryText and DialogFilter on their own.
 */
#include "app/TreeManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "gedcom/ImportThread.h"
#include "settings/LangUtils.h"
#include "ManagerFixture.h"

namespace {

/// A GEDCOM file of `families` families, each with two partners and one child.
QString WriteGedcom(const QString& path, int families, const QString& source = QStringLiteral("Test Suite"))
{
    QFile f(path);
    // An empty return tells that the file could not be created.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The source name in the header is what the tests later see as the tree name, such as First
    // and Second.
    QByteArray text = "0 HEAD\n1 SOUR X\n2 NAME " + source.toUtf8() + "\n1 CHAR UTF-8\n";
    // Each family writes three INDI records and one FAM record, so n families give 3n persons, n
    // couples and n parent links: 2 families give 6 persons, 3 give 9.
    for (int i = 0; i < families; ++i) {
        // k = 1 is the female partner, k = 0 the male partner and k = 2 the child; each id is
        // @I<k>_<i>@.
        for (int k = 0; k < 3; ++k)
            text += QStringLiteral("0 @I%1_%2@ INDI\n1 NAME Person%1 /Family%2/\n1 SEX %3\n")
                        .arg(k)
                        .arg(i)
                        .arg(k == 1 ? QStringLiteral("F") : QStringLiteral("M"))
                        .toUtf8();
        // Links persons 0 and 1 of the family as partners and person 2 as their child.
        text += QStringLiteral("0 @F%1@ FAM\n1 HUSB @I0_%1@\n1 WIFE @I1_%1@\n1 CHIL @I2_%1@\n1 MARR\n2 DATE 1 JAN 1900\n")
                    .arg(i)
                    .toUtf8();
    }
    // One SOUR record and the trailer; with the families this gives 4n + 1 records, the count the
    // progress tests rely on.
    text += "0 @S1@ SOUR\n1 TITL A source\n0 TRLR\n";
    f.write(text);
    return path;
}

class ManagerImport : public ManagerTest
{
protected:
    void WaitIdle()
    {
        // Waits up to 30 s for the worker to stop.
        QTRY_VERIFY_WITH_TIMEOUT(!Manager->ImportRunning(), 30000);
        // The finished call comes queued after the worker's end.
        QTest::qWait(20);
    }
    // Holds the input files outside the data folder and is removed with the fixture.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ManagerImport, GedcomFromTheMenuBecomesABoxAndASummaryAfterTheWorkerEnded)
{
    VELMORA_REQUIRE_SHARED();
    const QString file = SharedDir() + QStringLiteral("/testdata/gedcom/5.5.1 sample 2.ged");
    QFile truthFile(SharedDir() + QStringLiteral("/testdata/gedcom/truth.json"));
    ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly));
    // The expected counts come from this file's entry in the truth file: indi for persons and
    // fam_with_husb_and_wife for couples.
    const QJsonObject counts = QJsonDocument::fromJson(truthFile.readAll())
                                   .object()[QStringLiteral("files")]
                                   .toObject()[QStringLiteral("5.5.1 sample 2.ged")]
                                   .toObject()[QStringLiteral("counts")]
                                   .toObject();
    const int persons = counts[QStringLiteral("indi")].toInt();
    const int couples = counts[QStringLiteral("fam_with_husb_and_wife")].toInt();
    ASSERT_GT(persons, 0);

    Show();
    NextOpenFile = file;
    // Starts true so that the check fails if the summary never comes up.
    bool runningWhileSummary = true;
    TModalWatcher watcher;
    watcher.Handler = [&](QMessageBox* box) {
        runningWhileSummary = Manager->ImportRunning();
        TModalWatcher::Click(box, QStringLiteral("OK"));
    };
    QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
    // The open-file hook returns NextOpenFile, so the import starts without a real dialog.
    Form->ImportTreeClick();
    // The first filter offers tree files and GEDCOM files together.
    EXPECT_EQ(DialogFilters.last(),
              QStringLiteral("Velmora (*.vlra *.ged);;Velmora (*.vlra);;GedCom File (*.ged);;All (*.*)"));
    EXPECT_TRUE(Form->ProgressLayout->isVisible());
    // wait() runs the event loop, which lets the watcher's timer answer the summary.
    ASSERT_TRUE(ended.wait(30000));

    ASSERT_EQ(Manager->TreeRects().size(), 1);
    TTreeRect* box = Manager->TreeRects().first();
    EXPECT_EQ(box->PersonText(), QString::number(persons));
    EXPECT_EQ(TreeUtils::TreePersonCount(DataPath(box->FileName)), persons);
    EXPECT_FALSE(Form->ProgressLayout->isVisible());
    // The folder of the imported file is remembered as InitialDir.
    EXPECT_EQ(Form->Settings().GetString(QStringLiteral("InitialDir"), QString()),
              SharedDir() + QStringLiteral("/testdata/gedcom"));

    ASSERT_EQ(watcher.Names, QStringList{QStringLiteral("ImportSummaryDialog")});
    EXPECT_FALSE(runningWhileSummary); // shown after the worker ended
    EXPECT_TRUE(watcher.Texts.first().contains(QStringLiteral("Persons: %1").arg(persons)));
    EXPECT_TRUE(watcher.Texts.first().contains(QStringLiteral("Couples: %1").arg(couples)));
}

TEST_F(ManagerImport, AFileHandedOverDuringTheSummaryIsImportedToo)
{
    const QString first = WriteGedcom(Dir.filePath(QStringLiteral("First.ged")), 2, QStringLiteral("First"));
    const QString second = WriteGedcom(Dir.filePath(QStringLiteral("Second.GED")), 3, QStringLiteral("Second"));
    Show();
    TModalWatcher watcher;
    bool secondStarted = false;
    watcher.Handler = [&](QMessageBox* box) {
        // Only the first summary hands over the second file; the second summary is just confirmed.
        if (watcher.Texts.size() == 1) {
            // A second start hands a file over while the summary is open.
            Form->InstanceFiles(second);
            // The second import has to start at once, while the first summary is still modal.
            secondStarted = Manager->ImportRunning();
        }
        TModalWatcher::Click(box, QStringLiteral("OK"));
    };
    QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
    Form->InstanceFiles(first);
    // One ImportEnded per file.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 30000);
    EXPECT_TRUE(secondStarted);
    ASSERT_EQ(watcher.Texts.size(), 2);
    EXPECT_TRUE(watcher.Texts.at(0).contains(QStringLiteral("Persons: 6")));
    EXPECT_TRUE(watcher.Texts.at(1).contains(QStringLiteral("Persons: 9")));
    EXPECT_TRUE(watcher.Texts.at(1).contains(QStringLiteral("Couples: 3")));
    // Three families give three child links.
    EXPECT_TRUE(watcher.Texts.at(1).contains(QStringLiteral("Parent links: 3")));
    QStringList names = BoxNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
}

TEST_F(ManagerImport, ASecondImportWhileOneRunsStartsNothing)
{
    // With 20 families (60 persons), the first import is still running when the second file
    // arrives.
    const QString first = WriteGedcom(Dir.filePath(QStringLiteral("a.ged")), 20);
    const QString second = WriteGedcom(Dir.filePath(QStringLiteral("b.ged")), 5);
    Show();
    TModalWatcher watcher;
    Form->InstanceFiles(first);
    // The worker waits for its first progress call, which needs this thread.
    ASSERT_TRUE(Manager->ImportRunning());
    // Kept to show that later requests do not replace the running thread.
    TImportThread* running = Manager->ImportThread;

    Form->InstanceFiles(second);
    EXPECT_EQ(Manager->ImportThread, running);
    // Hiding the overlay first makes the later visibility check show that the menu path brought it
    // back.
    Form->HideProgress();
    NextOpenFile = second;
    Form->ImportTreeClick();
    EXPECT_EQ(Manager->ImportThread, running);
    EXPECT_TRUE(Form->ProgressLayout->isVisible()); // the menu path shows the overlay anyway

    WaitIdle();
    // Only the first file became a tree: 20 families × 3 persons = 60.
    EXPECT_EQ(TreeFiles().size(), 1);
    EXPECT_EQ(Manager->TreeRects().size(), 1);
    EXPECT_EQ(Manager->TreeRects().first()->PersonText(), QStringLiteral("60"));
}

TEST_F(ManagerImport, CancelInTheSecondPassLeavesNothingAndListsNothing)
{
    // 150 families give enough progress steps to cancel partway.
    const QString file = WriteGedcom(Dir.filePath(QStringLiteral("big.ged")), 150);
    Show();
    QSignalSpy listed(Manager, &TTreeManager::Listed);
    bool cancelPosted = false;
    int maximum = 0;
    // With Manager as the context object, the lambda runs in the GUI thread for each new value.
    QObject::connect(Form->ProgressBar1, &QProgressBar::valueChanged, Manager, [&](int value) {
        maximum = Form->ProgressBar1->maximum();
        // Posts the click only once, when the value first passes half the maximum.
        if (!cancelPosted && maximum > 0 && value > maximum / 2) {
            cancelPosted = true;
            // As a click would: from the event loop, not inside the worker's call.
            QTimer::singleShot(0, Form->Rectangle45, [&] { Form->Rectangle45->click(); });
        }
    });
    QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
    TModalWatcher watcher;
    Form->InstanceFiles(file);
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(cancelPosted);
    // 150 × 4 + 1 = 601 records, counted once in each of the two passes: 1202.
    EXPECT_EQ(maximum, 2 * (150 * 4 + 1));
    EXPECT_EQ(Manager->ImportThread, nullptr);
    EXPECT_FALSE(Form->ProgressLayout->isVisible());
    // Lets queued events run before the folder is inspected.
    QTest::qWait(50);
    EXPECT_TRUE(TreeFiles().isEmpty());
    // No leftover *.part file either.
    EXPECT_TRUE(QDir(TreeUtils::DataDir()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    // A cancelled import must not relist the folder.
    EXPECT_EQ(listed.size(), 0);
    EXPECT_TRUE(watcher.Texts.isEmpty());
}

TEST_F(ManagerImport, ProgressShowsThePercentage)
{
    const QString file = WriteGedcom(Dir.filePath(QStringLiteral("p.ged")), 10);
    Show();
    QStringList texts;
    QObject::connect(Form->ProgressBar1, &QProgressBar::valueChanged, Manager,
                     [&](int) { texts << Form->Text3->text(); });
    TModalWatcher watcher;
    QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
    Form->InstanceFiles(file);
    // The label reads 0 % right after the start, before any progress arrives.
    EXPECT_EQ(Form->Text3->text(), QStringLiteral("0 %"));
    ASSERT_TRUE(ended.wait(30000));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("100 %"));
    // 10 × 4 + 1 = 41 records, counted twice.
    EXPECT_EQ(Form->ProgressBar1->maximum(), 2 * 41);
}

TEST_F(ManagerImport, UnsupportedFilesFailWithOneDialog)
{
    const QString text = Dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    const QString fakeTree = Dir.filePath(QStringLiteral("fake.vlra"));
    {
        QFile f(fakeTree);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a tree");
    }
    Show();
    // A text file and a file with the tree extension but no database each end with a single "not
    // supported" box and no overlay.
    for (const QString& path : {text, fakeTree}) {
        SCOPED_TRACE(path.toStdString());
        TModalWatcher watcher;
        QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
        Form->InstanceFiles(path);
        ASSERT_TRUE(ended.wait(30000));
        EXPECT_EQ(watcher.Texts, QStringList{QStringLiteral("This file is not supported.")});
        EXPECT_FALSE(Form->ProgressLayout->isVisible());
    }
    EXPECT_TRUE(TreeFiles().isEmpty());
    // A missing file starts nothing; the user is told why.
    TImportThread* before = Manager->ImportThread;
    TModalWatcher watcher;
    Form->InstanceFiles(Dir.filePath(QStringLiteral("missing.ged")));
    EXPECT_EQ(watcher.Texts.size(), 1);
    // Same pointer as before, so no thread was created.
    EXPECT_EQ(Manager->ImportThread, before);
    EXPECT_FALSE(Manager->ImportRunning());
    EXPECT_FALSE(Form->ProgressLayout->isVisible());
}

TEST_F(ManagerImport, TreeFileImportIsCopiedWithoutSummary)
{
    // A real tree is built in the data folder, copied out as a .vlra file and removed, so the data
    // folder starts empty.
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Source"), 4);
    const QString vlra = Dir.filePath(QStringLiteral("Source.vlra"));
    ASSERT_TRUE(QFile::copy(DataPath(QStringLiteral("11111111.db")), vlra));
    QFile::remove(DataPath(QStringLiteral("11111111.db")));
    Show();
    TModalWatcher watcher;
    QSignalSpy ended(Manager, &TTreeManager::ImportEnded);
    Form->InstanceFiles(vlra);
    ASSERT_TRUE(ended.wait(30000));
    // The copy path raises no box at all.
    EXPECT_TRUE(watcher.Texts.isEmpty());
    ASSERT_EQ(Manager->TreeRects().size(), 1);
    EXPECT_EQ(Manager->TreeRects().first()->HeadText(), QStringLiteral("Source"));
    EXPECT_EQ(Manager->TreeRects().first()->PersonText(), QStringLiteral("4"));
}

TEST(ImportSummaryText, ListsEveryCount)
{
    // Every count is distinct, so each line of the text matches exactly one field.
    TImportSummary s;
    s.TreeName = QStringLiteral("Smith");
    s.Persons = 12;
    s.Couples = 4;
    s.ParentLinks = 7;
    s.DatesKeptInNotes = 2;
    s.DatesNormalised = 3;
    s.OtherRecordsSkipped = 9;
    const QString text = ImportSummaryText(s);
    for (const char* part : {"Smith", "Persons: 12", "Couples: 4", "Parent links: 7",
                             "Dates kept only as written text: 2", "Dates normalised: 3",
                             "Records of other types skipped: 9"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // With FieldsNotRead empty, the section about unread values is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("could not be read")));
    // A value the import had to keep as text is named with its line.
    s.FieldsNotRead = QStringList{QStringLiteral("line 3: TIME 12")};
    const QString withField = ImportSummaryText(s);
    // The section gives the count and then each entry on its own indented line.
    EXPECT_TRUE(withField.contains(QStringLiteral("Values that could not be read, kept as text: 1\n    line 3: TIME 12")))
        << withField.toStdString();
    // Every language has its own texts.
    SelectLanguage(LangGerman);
    EXPECT_TRUE(ImportSummaryText(s).contains(QStringLiteral("Personen: 12")));
    // Switching back keeps English texts for later tests.
    SelectLanguage(LangEnglish);
}

TEST(DialogFilterText, TurnsPipeFiltersIntoQtFilters)
{
    // The pipe format alternates descriptions and patterns. Only the descriptions are kept, with
    // ";" inside them turned into spaces, and ";;" joins the filters.
    EXPECT_EQ(DialogFilter(QStringLiteral("PNG (*.png)|*.png")), QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(DialogFilter(QStringLiteral("A (*.a;*.b)|*.a;*.b|All (*.*)|*.*")), QStringLiteral("A (*.a *.b);;All (*.*)"));
}
