// Tree files made by someone else: what their schema may hold, and that
// reading them never writes.
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "SqlOnFile.h"
using namespace TreeUtils;

namespace {

// An unreadable or missing file gives an empty array, so it compares equal to an empty file.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A tree file as the store writes it, with two persons and `extraSql` run
/// on it afterwards through a plain connection.
QString MakeTree(const QTemporaryDir& dir, const char* name, const char* extraSql)
{
    // The store is closed at the end of the block, before extraSql runs, so the plain connection
    // is alone on the file.
    const QString path = dir.filePath(QString::fromLatin1(name));
    {
        TTreeDataBase db;
        db.OpenDB(path);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Elsewhere"));
        db.AddPerson(0);
        db.AddPerson(1);
    }
    // An empty extraSql leaves the file as the store wrote it.
    if (*extraSql)
        ExecOnFile(path, QString::fromLatin1(extraSql));
    return path;
}

/// A minimal tree file of another writer: the three tables a tree file
/// needs, no PHOTOS, no DOCUMENTS and none of the store's indexes.
QString MakeBareTree(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // The file is written through a plain connection, not the store, so it holds only these three
    // tables. The persons get IDs 1 to 3 in insert order, which makes person 2 Bob.
    TSqliteConnection c;
    c.Open(path, TSqliteOpenOptions());
    c.Exec(QStringLiteral(
        "CREATE TABLE SETTINGS (SETTING VARCHAR(256) NOT NULL, VALUE NVARCHAR(512), PHOTO BLOB, NOTE TEXT);"
        "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARENT1 INTEGER, PARENT2 INTEGER, "
        "GENDER INTEGER, FIRSTNAME NVARCHAR(512), SURNAME NVARCHAR(512), PHOTO BLOB);"
        "CREATE TABLE COUPLES (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARTNER1 INTEGER, PARTNER2 INTEGER);"
        "INSERT INTO SETTINGS (SETTING, VALUE) VALUES ('TreeName', 'Bare');"
        "INSERT INTO PERSONS (GENDER, FIRSTNAME) VALUES (0, 'Ann'), (1, 'Bob'), (0, 'Cid');"));
    return path;
}

// In the last case Foreign is in a different order from the creation order, so the asserted order
// comes from ForeignSchemaObjects itself.
struct TSchemaCase
{
    const char* Name;
    const char* Sql;
    QStringList Foreign;
};

} // namespace

TEST(ForeignSchemaObjects, ListedRefusedByTheStoreAndDroppedWhilePlainIndexesStay)
{
    // Plain column indexes, with or without a collation and direction, are not reported. An index
    // with an expression, even beside a column, a partial index, a trigger and a view are each
    // reported as kind and name.
    const TSchemaCase cases[] = {
        {"nothing added", "", {}},
        {"plain index", "CREATE INDEX plain ON PERSONS (SURNAME)", {}},
        {"plain index on two columns", "CREATE INDEX two ON PERSONS (SURNAME, FIRSTNAME COLLATE NOCASE DESC)", {}},
        {"expression index", "CREATE INDEX costly ON PERSONS (length(zeroblob(1000)))", {"index costly"}},
        {"column and expression", "CREATE INDEX mixed ON PERSONS (SURNAME, PARENT1 + 1)", {"index mixed"}},
        {"partial index", "CREATE INDEX part ON PERSONS (SURNAME) WHERE PARENT1 > 0", {"index part"}},
        {"trigger", "CREATE TRIGGER t AFTER INSERT ON PERSONS BEGIN DELETE FROM COUPLES; END", {"trigger t"}},
        {"view", "CREATE VIEW v AS SELECT * FROM PERSONS", {"view v"}},
        {"all at once",
         "CREATE INDEX plain ON PERSONS (SURNAME); CREATE VIEW v AS SELECT 1;"
         "CREATE TRIGGER t BEFORE UPDATE ON SETTINGS BEGIN SELECT 1; END;"
         "CREATE INDEX e ON COUPLES (PARTNER1 * 2)",
         {"trigger t", "view v", "index e"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const TSchemaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own file, t1.db, t2.db and so on, so a drop in one case cannot affect
        // the next.
        const QString path = MakeTree(dir, QStringLiteral("t%1.db").arg(++n).toLatin1().constData(), c.Sql);
        // These bytes are compared after listing, probing and counting, which must not change the
        // file.
        const QByteArray before = FileBytes(path);
        EXPECT_EQ(ForeignSchemaObjects(path), c.Foreign);
        // Still a tree file: the manager lists it.
        EXPECT_EQ(ProbeTreeFile(path), TTreeFileState::TreeFile);
        EXPECT_EQ(TreePersonCount(path), 2);
        EXPECT_EQ(FileBytes(path), before);

        TTreeDataBase db;
        // With nothing foreign, the read-write open succeeds and the case ends there.
        if (c.Foreign.isEmpty()) {
            EXPECT_NO_THROW(db.OpenDB(path));
            db.CloseDB();
            continue;
        }
        // Both kinds of open refuse the file, leave the store closed, and carry the same list as
        // ForeignSchemaObjects.
        for (bool readOnly : {false, true}) {
            try {
                readOnly ? db.OpenReadOnlyDB(path) : db.OpenDB(path);
                ADD_FAILURE() << "opened, read-only " << readOnly;
            } catch (const EForeignSchemaError& e) {
                EXPECT_EQ(e.Objects(), c.Foreign);
                EXPECT_FALSE(db.IsOpen());
            }
        }

        TSqliteConnection raw;
        TSqliteOpenOptions options;
        options.Create = false;
        raw.Open(path, options);
        // The return value is the number of objects dropped, and afterwards nothing foreign is
        // listed.
        EXPECT_EQ(DropForeignSchemaObjects(raw), c.Foreign.size());
        EXPECT_EQ(ForeignSchemaObjects(raw), QStringList());
        TSqliteStatement& plain = raw.Cached(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'plain'"));
        ASSERT_TRUE(plain.Step());
        // The plain index survives the drop in each case that created one.
        EXPECT_EQ(plain.Int(0), QByteArray(c.Sql).contains("plain") ? 1 : 0);
        plain.Reset();
        raw.Close();
        // After the drop the store opens the file and both persons are still there.
        EXPECT_NO_THROW(db.OpenDB(path));
        EXPECT_EQ(db.GetPersonCount(), 2);
    }
}

TEST(TreeFileReading, LeavesTheFileByteForByteAsItWas)
{
    QTemporaryDir dir;
    const QString path = MakeBareTree(dir, "bare.db");
    const QByteArray before = FileBytes(path);

    EXPECT_EQ(ProbeTreeFile(path), TTreeFileState::TreeFile);
    EXPECT_EQ(TreePersonCount(path), 3);
    EXPECT_EQ(ReadTreeName(path), QStringLiteral("Bare"));
    // A file without a photo gives the null fallback.
    EXPECT_TRUE(ReadTreePhoto(path, QImage()).isNull());
    EXPECT_EQ(ForeignSchemaObjects(path), QStringList());

    // The store's read-only open: no tables or indexes added, missing tables
    // read as empty, and a write fails instead of changing the file.
    TTreeDataBase db;
    db.OpenReadOnlyDB(path);
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_EQ(db.GetPersonCount(), 3);
    // The missing PHOTOS and DOCUMENTS tables read as zero counts.
    EXPECT_EQ(db.GetPhotoCount(), 0);
    EXPECT_EQ(db.GetDocumentCount(), 0);
    EXPECT_EQ(db.GetPersonString(2, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Bob"));
    EXPECT_EQ(db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Bare"));
    // Writes through a read-only open throw EDatabaseError instead of changing the file.
    EXPECT_THROW(db.AddPerson(0), EDatabaseError);
    EXPECT_THROW(db.SetSettingInteger(QStringLiteral("CurrentID"), 2), EDatabaseError);
    db.CloseDB();

    EXPECT_EQ(FileBytes(path), before);
    // No side file such as a journal is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bare.db")});

    // The read-write open is what adds the store's tables and indexes.
    db.OpenDB(path);
    EXPECT_FALSE(db.IsReadOnly());
    db.CloseDB();
    EXPECT_NE(FileBytes(path), before);
}

TEST(TreeFileReading, TreePicturesFromElsewhereAreReadAtTheStoredSize)
{
    QTemporaryDir dir;
    const QString path = MakeTree(dir, "pictured.db", "");
    QImage fallback(3, 3, QImage::Format_RGB32);
    fallback.fill(Qt::red);
    struct TCase
    {
        const char* Name;
        QImage Stored;
        QSize Read; // invalid: the fallback
    };
    QImage huge(3000, 2000, QImage::Format_RGB32);
    huge.fill(Qt::blue);
    // A 40 by 30 picture keeps its size, while the 3000 by 2000 one comes back as 100 by 100, so
    // the aspect ratio is not kept.
    const TCase cases[] = {
        {"stored by the program", QImage(TreePhotoSide, TreePhotoSide, QImage::Format_RGB32), QSize(100, 100)},
        {"small", QImage(40, 30, QImage::Format_RGB32), QSize(40, 30)},
        {"from elsewhere, huge", huge, QSize(100, 100)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteTreePhoto(path, c.Stored);
        EXPECT_EQ(ReadTreePhoto(path, fallback).size(), c.Read);
    }
    // The last picture stored was the huge blue one, so the middle of the 100 by 100 result is
    // blue.
    EXPECT_EQ(ReadTreePhoto(path, fallback).pixel(50, 50), QColor(Qt::blue).rgb());
    // A short PHOTO blob that does not decode as a picture gives the fallback.
    ExecOnFile(path, QStringLiteral("UPDATE SETTINGS SET PHOTO = x'89504e470d0a1a0a0000' WHERE SETTING = 'TreePhoto'"));
    EXPECT_EQ(ReadTreePhoto(path, fallback), fallback);
}

TEST(TreeFileReading, WriteProtectedFileOpensReadOnly)
{
    // As superuser the read-only permission would not stop writes.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString path = MakeBareTree(dir, "locked.db");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    const QByteArray before = FileBytes(path);
    EXPECT_EQ(ProbeTreeFile(path), TTreeFileState::TreeFile);
    EXPECT_EQ(TreePersonCount(path), 3);
    TTreeDataBase db;
    // Opening a write-protected file read-write does not fail; the store ends up read-only and the
    // file bytes stay the same.
    db.OpenDB(path);
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_EQ(db.GetPersonCount(), 3);
    db.CloseDB();
    EXPECT_EQ(FileBytes(path), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(TreeFileReading, ProbeTellsDamagedDatabasesFromOtherFiles)
{
    QTemporaryDir dir;
    const QString damaged = MakeTree(dir, "damaged.db", "");
    {
        // A syntax error in the stored schema: SQLite cannot read any table.
        QByteArray bytes = FileBytes(damaged);
        // Swapping the six bytes of "CREATE" in the stored schema text keeps the file a SQLite
        // database, but its schema no longer parses, which the probe reports as Unreadable rather
        // than NotTreeFile. at must be found past the file start.
        const qsizetype at = bytes.indexOf("CREATE TABLE PERSONS");
        ASSERT_GT(at, 0);
        bytes.replace(at, 6, "CRAETE");
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    const QString text = dir.filePath(QStringLiteral("text.db"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text");
    }
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        TSqliteConnection c;
        c.Open(other, TSqliteOpenOptions());
        c.Exec(QStringLiteral("CREATE TABLE OTHER (X)"));
    }
    struct TCase
    {
        QString Path;
        TTreeFileState State;
    };
    const TCase cases[] = {
        {damaged, TTreeFileState::Unreadable},
        {text, TTreeFileState::NotTreeFile},
        {other, TTreeFileState::NotTreeFile},
        {dir.filePath(QStringLiteral("missing.db")), TTreeFileState::NotTreeFile},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(ProbeTreeFile(c.Path), c.State);
    }
}

TEST(TreeFileReading, AWriteACrashInterruptedIsUndoneBeforeReading)
{
    QTemporaryDir dir;
    const QString path = MakeTree(dir, "live.db", "");
    const QString crashed = dir.filePath(QStringLiteral("crashed.db"));
    {
        // A writer in the middle of a transaction whose pages already reached
        // the file; copying file and journal now is what a crash leaves.
        TSqliteConnection c;
        TSqliteOpenOptions options;
        options.Create = false;
        options.TempStoreMemory = false;
        c.Open(path, options);
        // With cache_size=1, changed pages are pushed out to the file before commit, so the file
        // holds uncommitted pages while the journal holds the originals. 2000 rows of 400 hex
        // characters make many such pages.
        c.Exec(QStringLiteral("PRAGMA cache_size=1; BEGIN; "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO PERSONS (FIRSTNAME) SELECT hex(randomblob(200)) FROM n"));
        // Both the file and its journal are copied while the transaction is open. The copied
        // journal lets SQLite restore the original pages of the copy.
        ASSERT_TRUE(QFile::copy(path, crashed));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
        // The rollback restores live.db; only the copy keeps the interrupted state.
        c.Exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(ProbeTreeFile(crashed), TTreeFileState::TreeFile);
    // The copy shows the two persons from before the transaction, so the interrupted insert is
    // undone before anything is read.
    EXPECT_EQ(TreePersonCount(crashed), 2);
    TTreeDataBase db;
    db.OpenReadOnlyDB(crashed);
    EXPECT_EQ(db.GetPersonCount(), 2);
}
