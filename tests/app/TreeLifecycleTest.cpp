#include <QFile>
#include <QSignalSpy>

#include "TreeFixture.h"
#include "app/TreeManager.h"
#include "gedcom/ImportThread.h"
#include "store/Sqlite.h"

namespace {

constexpr char PictureFill = '\xAB';

/// Points every overflow page that holds nothing but `fill` at a page far
/// beyond the end of the file: the rows, the schema and the header stay
/// sound, but reading that value fails as a damaged file does. Returns the
/// number of pages broken.
int BreakOverflowPages(const QString& path, char fill)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return 0;
    QByteArray bytes = f.readAll();
    int pageSize = (static_cast<uchar>(bytes[16]) << 8) | static_cast<uchar>(bytes[17]);
    if (pageSize == 1)
        pageSize = 65536;
    int broken = 0;
    for (qsizetype at = 0; at + pageSize <= bytes.size(); at += pageSize) {
        const QByteArray content = bytes.mid(at + 4, pageSize - 4);
        if (content.count(fill) != content.size())
            continue;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = '\x7F';
        ++broken;
    }
    f.seek(0);
    f.write(bytes);
    return broken;
}

} // namespace

class TreeLifecycle : public MainFormTree
{
protected:
    /// A founder with `n` children, the last of them with a damaged
    /// portrait: only drawing that child's box reads the damaged pages.
    QString DamagedPortraitTree(int n)
    {
        int last = 0;
        const QString name = MakeTree(QStringLiteral("30000001.db"), [&](TTreeDataBase& db) {
            const int root = Person(db, QStringLiteral("Founder"), 0);
            for (int i = 0; i < n; ++i)
                last = Person(db, QStringLiteral("Child"), 1, root);
        });
        const QString path = QDir(TreeUtils::DataDir()).filePath(name);
        {
            TSqliteConnection c;
            c.Open(path, TSqliteOpenOptions());
            c.Cached(QStringLiteral("UPDATE PERSONS SET PHOTO=?1 WHERE ID=?2"))
                .BindBlob(1, QByteArray(64 * 1024, PictureFill))
                .Bind(2, last)
                .Execute();
            c.Close();
        }
        EXPECT_GT(BreakOverflowPages(path, PictureFill), 0);
        return name;
    }

    /// A small GEDCOM file outside the data folder.
    QString GedFile()
    {
        const QString path = Home.Path() + QStringLiteral("/handed.ged");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ada /Held/\n0 TRLR\n");
        return path;
    }

    int TreeFiles() const
    {
        return QDir(TreeUtils::DataDir()).entryList({QStringLiteral("*.db")}, QDir::Files).size()
            - (QFileInfo::exists(QDir(TreeUtils::DataDir()).filePath(QStringLiteral("settings.db"))) ? 1 : 0);
    }
};

TEST_F(TreeLifecycle, ALoadThatFailsShowsItsMessageAndReturnsToTheManager)
{
    const QString damaged = DamagedPortraitTree(5);
    const QString sound = MakeTree(QStringLiteral("30000002.db"), [](TTreeDataBase& db) {
        Person(db, QStringLiteral("Sound"), 0);
    });
    TDialogAnswer answer(QStringLiteral("OK"));
    Form->OpenTree(damaged);
    QTRY_VERIFY_WITH_TIMEOUT(answer.Answered(), 20000);
    EXPECT_TRUE(answer.Text().contains(QStringLiteral("malformed"))) << answer.Text().toStdString();
    // After "OK": the load has ended, the tree is closed, the manager shows.
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Host().IsLoading() && Form->ManagerLayout->isVisible(), 20000);
    EXPECT_TRUE(Form->CurrentTree.isEmpty());
    EXPECT_FALSE(Form->TreeLayout->isVisible());
    EXPECT_FALSE(Form->ProgressLayout->isVisible());
    EXPECT_EQ(Root(), nullptr);
    // The window goes on working: another tree opens and draws.
    OpenAndWait(sound);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Form->CurrentTree, sound);
}

TEST_F(TreeLifecycle, AFileHandedOverDuringALoadWaitsForItsEnd)
{
    const QString tree = MakeTree(QStringLiteral("30000003.db"), [](TTreeDataBase& db) {
        const int root = Person(db, QStringLiteral("Founder"), 0);
        for (int i = 0; i < 30; ++i)
            Person(db, QStringLiteral("Child"), i % 2, root);
    });
    const QString ged = GedFile();
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "load cancelled" : "load ended");
        const int before = TreeFiles();
        QSignalSpy ended(Form->TreeManager, &TTreeManager::ImportEnded);
        TDialogAnswer summary(QStringLiteral("OK"));
        Form->OpenTree(tree);
        // The loader cannot end before this thread serves its steps.
        ASSERT_TRUE(Form->Host().IsLoading());
        Form->InstanceFiles(ged);
        EXPECT_FALSE(Form->TreeManager->ImportRunning()) << "no import while the loader reads the store";
        if (cancel) {
            Form->Host().LoadProgressCancelBtnClick();
            EXPECT_TRUE(Form->CurrentTree.isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        EXPECT_TRUE(summary.Answered());
        EXPECT_EQ(TreeFiles(), before + 1);
        if (!cancel) {
            EXPECT_EQ(Form->CurrentTree, tree);
            Form->CloseTree();
        }
    }
}

TEST_F(TreeLifecycle, AHandedOverFileThatDoesNotExistIsReported)
{
    const QString missing = Home.Path() + QStringLiteral("/nowhere/family.ged");
    TDialogAnswer answer(QStringLiteral("OK"));
    Form->InstanceFiles(missing);
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(answer.Text().contains(QStringLiteral("The file cannot be found."))) << answer.Text().toStdString();
    EXPECT_TRUE(answer.Text().contains(missing));
    EXPECT_EQ(Form->TreeManager->ImportThread, nullptr);
}
