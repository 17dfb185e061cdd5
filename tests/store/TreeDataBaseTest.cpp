/*
 * Tests for TTreeDataBase, the family-tree store over one SQLite file. Each fixture test opens a
 * new file in a temporary folder and works through persons, couples, photos, documents and
 * batches. RawExec and direct sqlite3 calls act as a second program; they show that the store
 * keeps the file locked while open and what it has committed. The free-standing tests build older
 * or foreign files by hand. They check that OpenDB fills in missing tables, tolerates missing
 * columns, rejects files that are not databases and refuses files that carry triggers.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include <sqlite3.h>

#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "SqlOnFile.h"

namespace {

class TTreeDataBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("tree.db"));
        // OpenDB on a path that does not exist yet creates the file with its tables, so every
        // fixture test starts from an empty tree.
        Db.OpenDB(Path);
    }

    /// Runs SQL on a file through a plain second connection.
    static int RawExec(const QString& path, const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }

    QTemporaryDir Dir;
    QString Path;
    // Declared after Dir, so the store is closed before the temporary folder is removed.
    TTreeDataBase Db;
};

TEST_F(TTreeDataBaseTest, NewFileHasFiveEmptyTablesAndNewPersonDefaults)
{
    // An empty tree reports 0 both as its count and as its first identifier, so 0 stands for "no
    // person" throughout the store.
    EXPECT_EQ(Db.GetPersonCount(), 0);
    EXPECT_EQ(Db.GetFirstPersonID(), 0);
    // The argument is the gender. The first identifier in a new file is 1.
    const int id = Db.AddPerson(1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Db.GetFirstPersonID(), 1);
    for (const char* column : {"FIRSTNAME", "MIDDLENAME", "SURNAME", "MARRYNAME", "BIRTHDATE", "BIRTHPLACE",
                               "DEATHDATE", "DEATHPLACE"}) {
        SCOPED_TRACE(column);
        // Empty text, not NULL: a NULL would give the default back.
        EXPECT_EQ(Db.GetPersonString(id, QLatin1String(column), QStringLiteral("<null>")), QString());
    }
    // A new person has the gender passed in, is alive, has 0 in both parent slots, and has no
    // photo and no note.
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("GENDER"), -1), 1);
    EXPECT_TRUE(Db.GetPersonBoolean(id, QStringLiteral("ALIVE"), false));
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("PARENT1"), -1), 0);
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("PARENT2"), -1), 0);
    EXPECT_TRUE(Db.GetPersonPhoto(id).isNull());
    EXPECT_EQ(Db.GetPersonNote(id), QString());
    // Integer columns read as text give their decimal text.
    EXPECT_EQ(Db.GetPersonString(id, QStringLiteral("gender"), QString()), QStringLiteral("1"));
}

TEST_F(TTreeDataBaseTest, UnknownIdentifiersAreNotErrors)
{
    // An identifier that matches no row gives the passed default, an empty value or false on read.
    // Writes and deletes on it change nothing and raise nothing; the zero count afterwards shows
    // that no row was created.
    EXPECT_FALSE(Db.PersonExists(42));
    EXPECT_EQ(Db.GetPersonString(42, QStringLiteral("FIRSTNAME"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(Db.GetCoupleInteger(42, QStringLiteral("RELATIONSHIP"), 7), 7);
    EXPECT_TRUE(Db.GetPersonPhoto(42).isNull());
    EXPECT_EQ(Db.GetPersonNote(42), QString());
    Db.DeletePerson(42);
    Db.DeleteCouple(42);
    Db.SetPersonNote(42, QStringLiteral("x"));
    Db.SetPersonPhoto(42, QImage(4, 4, QImage::Format_ARGB32));
    Db.SetPersonString(42, QStringLiteral("FIRSTNAME"), QStringLiteral("x"));
    EXPECT_EQ(Db.GetPersonCount(), 0);
    EXPECT_EQ(Db.GetDocumentSize(42), 0);
    EXPECT_EQ(Db.GetPhotoTime(42, QDateTime()), QDateTime());
}

TEST_F(TTreeDataBaseTest, UnknownColumnRaisesWithClearMessage)
{
    const int id = Db.AddPerson(0);
    try {
        // The whole string, quote and SQL words included, is taken as one column name. The message
        // repeats it exactly instead of running it.
        Db.GetPersonString(id, QStringLiteral("NOSUCH\" OR 1=1 --"), QString());
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "no such column: NOSUCH\" OR 1=1 --");
    }
    // Couple columns and person columns are kept apart, so a person column used on a couple also
    // raises EDatabaseError.
    EXPECT_THROW(Db.SetCoupleInteger(id, QStringLiteral("FIRSTNAME"), 1), EDatabaseError);
}

TEST_F(TTreeDataBaseTest, ValuesRoundTripAndIntegerNullGivesDefault)
{
    const int id = Db.AddPerson(0);
    // Non-ASCII text round-trips unchanged.
    Db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QStringLiteral("Zoë Ångström"));
    Db.SetPersonInteger(id, QStringLiteral("PARENT1"), 17);
    Db.SetPersonBoolean(id, QStringLiteral("ALIVE"), false);
    Db.SetPersonNote(id, QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(Db.GetPersonString(id, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("PARENT1"), 0), 17);
    EXPECT_FALSE(Db.GetPersonBoolean(id, QStringLiteral("ALIVE"), true));
    EXPECT_EQ(Db.GetPersonNote(id), QStringLiteral("line 1\nline 2"));

    // While the store is open, another connection cannot even read. The store holds the file
    // exclusively, so the raw GENDER change has to wait for CloseDB.
    ASSERT_EQ(RawExec(Path, "SELECT COUNT(*) FROM PERSONS"), SQLITE_BUSY); // still held exclusively
    Db.CloseDB();
    // Writes NULL from outside the store. After reopening, the integer read returns whatever
    // default is passed (0, then 5), which shows that NULL is not turned into 0.
    ASSERT_EQ(RawExec(Path, "UPDATE PERSONS SET GENDER=NULL"), SQLITE_OK);
    Db.OpenDB(Path);
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("GENDER"), 0), 0);
    EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("GENDER"), 5), 5);

    QImage photo(4, 3, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    // A photo round-trips with its size and pixels; setting an empty image clears it again.
    Db.SetPersonPhoto(id, photo);
    const QImage back = Db.GetPersonPhoto(id);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(4, 3));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
    Db.SetPersonPhoto(id, QImage());
    EXPECT_TRUE(Db.GetPersonPhoto(id).isNull());
}

TEST_F(TTreeDataBaseTest, DeletedIdentifiersAreNotReused)
{
    const int a = Db.AddPerson(0);
    const int b = Db.AddPerson(0);
    // Deleting the newest person does not free its identifier. The next one is b + 1, and the
    // counter survives closing and reopening, giving b + 2.
    Db.DeletePerson(b);
    EXPECT_EQ(Db.AddPerson(0), b + 1);
    const int c = Db.AddCouple(a, b);
    Db.DeleteCouple(c);
    EXPECT_EQ(Db.AddCouple(a, b), c + 1);
    Db.CloseDB();
    Db.OpenDB(Path);
    EXPECT_EQ(Db.AddPerson(0), b + 2);
}

TEST_F(TTreeDataBaseTest, RelationQueriesClearOrAppendAsDocumented)
{
    const int p = Db.AddPerson(0);
    const int q = Db.AddPerson(1);
    const int r = Db.AddPerson(1);
    const int c1 = Db.AddCouple(p, q);
    // Couples are not checked for duplicates or for a missing or repeated partner; each of these
    // rows is stored as given.
    const int c2 = Db.AddCouple(q, p); // same pair again: counts twice
    const int c3 = Db.AddCouple(p, 0); // no partner
    const int c4 = Db.AddCouple(p, p); // the person on both sides
    Db.AddCouple(q, r);

    TIDList list{99};
    // GetCouples returns every couple naming p in either slot, in identifier order. Like
    // GetPartners and GetChilds, it clears the list first, which is why the 99 disappears.
    Db.GetCouples(p, list);
    EXPECT_EQ(list, (TIDList{c1, c2, c3, c4}));
    list = {99};
    Db.GetPartners(p, list);
    // Partners are listed once per couple, so q appears twice. The couple with partner 0 and the
    // couple of p with itself add no partner.
    EXPECT_EQ(list, (TIDList{q, q}));

    const int child1 = Db.AddPerson(0);
    const int child2 = Db.AddPerson(0);
    Db.SetPersonInteger(child1, QStringLiteral("PARENT1"), p);
    Db.SetPersonInteger(child2, QStringLiteral("PARENT2"), p);
    list = {99};
    // A child counts whether p is in its first or its second parent slot.
    Db.GetChilds(p, list);
    EXPECT_EQ(list, (TIDList{child1, child2}));
    EXPECT_TRUE(Db.HasChild(p));
    EXPECT_FALSE(Db.HasChild(q));

    Db.SetPersonInteger(child2, QStringLiteral("PARENT1"), q);
    list = {99};
    Db.GetParents(child2, list); // appends
    // Unlike the other relation queries, GetParents appends after what the list holds. It gives
    // the first slot, then the second.
    EXPECT_EQ(list, (TIDList{99, q, p}));
    EXPECT_TRUE(Db.HasParents(child2));
    EXPECT_FALSE(Db.HasParents(p));
    list.clear();
    // An unknown person appends nothing.
    Db.GetParents(12345, list);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(TTreeDataBaseTest, HasOwnChildSkipsOnlySharedChildrenWithBothParents)
{
    const int a = Db.AddPerson(0);
    const int b = Db.AddPerson(1);
    const int shared1 = Db.AddPerson(0);
    const int shared2 = Db.AddPerson(0);
    for (int c : {shared1, shared2}) {
        Db.SetPersonInteger(c, QStringLiteral("PARENT1"), a);
        Db.SetPersonInteger(c, QStringLiteral("PARENT2"), b);
    }
    // HasOwnChild(a, b) asks whether a has a child that does not also have b as a parent. Two
    // shared children give false, and with 999, which is nobody's parent, every child of a counts
    // as a's own.
    EXPECT_FALSE(Db.HasOwnChild(a, b));
    EXPECT_TRUE(Db.HasOwnChild(a, 999));
    EXPECT_FALSE(Db.HasOwnChild(b, a));

    // A child whose other slot is 0 counts as a's own. That turns the answer for (a, b) to true,
    // while (b, a) stays false because b has no child without a.
    const int single = Db.AddPerson(0); // other parent 0: not B's child
    Db.SetPersonInteger(single, QStringLiteral("PARENT1"), a);
    EXPECT_TRUE(Db.HasOwnChild(a, b));
    EXPECT_FALSE(Db.HasOwnChild(b, a));
}

TEST_F(TTreeDataBaseTest, SearchPersonJoinsNamesAndIgnoresCase)
{
    const int anna = Db.AddPerson(1);
    Db.SetPersonString(anna, QStringLiteral("FIRSTNAME"), QStringLiteral("Anna"));
    Db.SetPersonString(anna, QStringLiteral("SURNAME"), QStringLiteral("MÜLLER"));
    const int nameless = Db.AddPerson(0);
    const int bert = Db.AddPerson(0);
    Db.SetPersonString(bert, QStringLiteral("MARRYNAME"), QStringLiteral("Annaberg"));

    struct Case { const char* text; TIDList expected; };
    // All name parts are searched as one string with nothing between them, and letter case is
    // ignored for non-ASCII letters too. So "müll" finds "MÜLLER", and "aMü" matches across the
    // end of "Anna" and the start of the surname. A match in the married name counts as well, as
    // bert shows.
    const Case cases[] = {
        {"anna", {anna, bert}},
        {"müll", {anna}},
        {"aMü", {anna}},   // across the boundary of first name and surname
        {"", {nameless}},  // only persons without any name
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts with 7 to show that results are appended after what is already there.
        TIDList list{7};
        Db.SearchPerson(QString::fromUtf8(c.text), list);
        TIDList expected{7};
        expected += c.expected;
        EXPECT_EQ(list, expected);
    }
}

TEST_F(TTreeDataBaseTest, SearchPersonSeesEveryWriteSinceTheLastSearch)
{
    // Each search starts from an empty list, so results compare as a whole.
    const auto search = [this](const char* text) {
        TIDList list;
        Db.SearchPerson(QString::fromUtf8(text), list);
        return list;
    };
    const QString first = QStringLiteral("FIRSTNAME");
    const int anna = Db.AddPerson(1);
    Db.SetPersonString(anna, first, QStringLiteral("Anna"));
    ASSERT_EQ(search("ann"), TIDList{anna});

    // Renaming, adding and deleting must each show at the very next search. "jur" finding nothing
    // shows that accented letters are not matched by their plain forms.
    Db.SetPersonString(anna, first, QStringLiteral("Jürgen"));
    EXPECT_EQ(search("ann"), TIDList{});
    EXPECT_EQ(search("jür"), TIDList{anna});
    EXPECT_EQ(search("jur"), TIDList{});
    const int hanna = Db.AddPerson(1);
    Db.SetPersonString(hanna, QStringLiteral("SURNAME"), QStringLiteral("Hanna"));
    EXPECT_EQ(search("ann"), TIDList{hanna});
    Db.DeletePerson(hanna);
    EXPECT_EQ(search("ann"), TIDList{});
    {
        // Found inside the batch; gone with its rollback.
        TTreeDataBase::TBatch batch(Db);
        // A write inside an open batch is found by the search. The rollback at the end of the
        // scope must take it out of the results too.
        Db.SetPersonString(Db.AddPerson(0), first, QStringLiteral("Annette"));
        EXPECT_EQ(search("ann").size(), 1);
    }
    EXPECT_EQ(search("ann"), TIDList{});

    // Another file whose write count matches the first one's: its own names.
    TTreeDataBase other;
    other.OpenDB(Dir.filePath(QStringLiteral("a.db")));
    other.SetPersonString(other.AddPerson(0), first, QStringLiteral("Anna"));
    TIDList found;
    other.SearchPerson(QStringLiteral("ann"), found);
    ASSERT_EQ(found, TIDList{1});
    other.CloseDB();
    other.OpenDB(Dir.filePath(QStringLiteral("b.db")));
    other.SetPersonString(other.AddPerson(0), first, QStringLiteral("Zora"));
    found.clear();
    other.SearchPerson(QStringLiteral("ann"), found);
    EXPECT_EQ(found, TIDList{});
    // found is not cleared here, because it is still empty after the failed search.
    other.SearchPerson(QStringLiteral("zor"), found);
    EXPECT_EQ(found, TIDList{1});
}

TEST_F(TTreeDataBaseTest, PhotosNewestFirstAndStreamsReadWhole)
{
    const int p = Db.AddPerson(0);
    QByteArray content("picture bytes");
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    // The same buffer, left wherever each call leaves it, feeds all three photos.
    stream.seek(content.size()); // at its end: the whole content is still stored
    QImage thumb(4, 4, QImage::Format_ARGB32);
    thumb.fill(Qt::blue);
    const int old = Db.AddPhoto(p, QDateTime(QDate(1999, 5, 1), QTime(10, 0)), stream, thumb);
    const int recent = Db.AddPhoto(p, QDateTime(QDate(2001, 1, 1), QTime(9, 30, 15, 250)), stream, thumb);
    // A photo of a different person, which shows that GetPhotos filters by owner.
    const int other = Db.AddPhoto(p + 1, QDateTime(QDate(2005, 1, 1), QTime()), stream, thumb);
    Q_UNUSED(other);

    TIDList list{5};
    Db.GetPhotos(p, list);
    // GetPhotos clears the 5 and lists the newest first. The stored time keeps its milliseconds.
    EXPECT_EQ(list, (TIDList{recent, old}));
    EXPECT_EQ(Db.GetPhotoTime(recent, QDateTime()), QDateTime(QDate(2001, 1, 1), QTime(9, 30, 15, 250)));

    QByteArray out(">");
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly | QIODevice::Append);
    // GetPhoto writes at the sink's position, so the ">" already there stays in front of the
    // stored bytes.
    Db.GetPhoto(old, sink);
    EXPECT_EQ(out, QByteArray(">picture bytes"));
    EXPECT_EQ(Db.GetThumbnail(old).pixelColor(0, 0), QColor(Qt::blue));

    // Moving the old photo's time later than the other one reverses the order.
    Db.SetPhotoTime(old, QDateTime(QDate(2010, 1, 1), QTime()));
    Db.GetPhotos(p, list);
    EXPECT_EQ(list, (TIDList{old, recent}));
    Db.SetPhotoNote(old, QStringLiteral("beach"));
    EXPECT_EQ(Db.GetPhotoNote(old), QStringLiteral("beach"));
    Db.DeletePhoto(old);
    Db.GetPhotos(p, list);
    EXPECT_EQ(list, (TIDList{recent}));
}

TEST_F(TTreeDataBaseTest, DocumentsKeepContentTypeAndSize)
{
    const int p = Db.AddPerson(0);
    // 70000 bytes that start with a zero byte, so the content is neither short nor text and still
    // has to come back byte for byte.
    QByteArray content(70000, 'x');
    content[0] = '\0';
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    const int d1 = Db.AddDocument(p, QStringLiteral("PDF"), QStringLiteral("Birth certificate"), in);
    const int d2 = Db.AddDocument(p, QStringLiteral("TXT"), QStringLiteral("Letter"), in);
    TIDList list{1};
    Db.GetDocuments(p, list);
    // Documents come in identifier order rather than newest first, and the list is cleared of its
    // 1.
    EXPECT_EQ(list, (TIDList{d1, d2}));
    EXPECT_EQ(Db.GetDocumentSize(d1), 70000);
    EXPECT_EQ(Db.GetDocumentType(d1), QStringLiteral("PDF"));
    Db.SetDocumentDescription(d1, QStringLiteral("Certificate"));
    EXPECT_EQ(Db.GetDocumentDescription(d1), QStringLiteral("Certificate"));
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    Db.GetDocument(d1, sink);
    EXPECT_EQ(out, content);
    Db.DeleteDocument(d1);
    // After deletion the description reads as empty text instead of raising.
    EXPECT_EQ(Db.GetDocumentDescription(d1), QString());
}

TEST_F(TTreeDataBaseTest, SecondConnectionFailsWithLockingErrorAfterWrite)
{
    Db.AddPerson(0);
    sqlite3* other = nullptr;
    // After one write by the store, a plain connection still opens without error, but its first
    // read is refused with SQLITE_BUSY.
    ASSERT_EQ(sqlite3_open(Path.toUtf8().constData(), &other), SQLITE_OK);
    const int rc = sqlite3_exec(other, "SELECT COUNT(*) FROM PERSONS", nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_BUSY);
    EXPECT_STREQ(sqlite3_errmsg(other), "database is locked");
    sqlite3_close(other);

    // And the store reports the same engine message when it is the one locked out.
    TTreeDataBase second;
    try {
        // A second store opening the same file gets EDatabaseError with SQLite's own message.
        // IsBusy tells this lock case apart from other failures.
        second.OpenDB(Path);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "database is locked");
        EXPECT_TRUE(e.IsBusy());
    }
}

TEST_F(TTreeDataBaseTest, BatchCommitsOnceAndRollsBackWhenAbandoned)
{
    {
        // Ten additions inside one batch become visible together at the single Commit.
        TTreeDataBase::TBatch batch(Db);
        for (int i = 0; i < 10; ++i)
            Db.AddPerson(i % 2);
        batch.Commit();
    }
    EXPECT_EQ(Db.GetPersonCount(), 10);
    {
        TTreeDataBase::TBatch batch(Db);
        Db.AddPerson(0);
        // Opening a second batch on a store that already has one throws. The outer batch then ends
        // without Commit, so its one addition is rolled back, and the count stays 10 even after
        // reopening.
        EXPECT_THROW(TTreeDataBase::TBatch nested(Db), EDatabaseError);
    }
    EXPECT_EQ(Db.GetPersonCount(), 10);
    Db.CloseDB();
    Db.OpenDB(Path);
    EXPECT_EQ(Db.GetPersonCount(), 10);
}

TEST(TTreeDataBaseFiles, PartialAndOldFilesAreCompletedAndReadLeniently)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    sqlite3* raw = nullptr;
    // Builds by hand a file in an older layout, with one person and a SETTINGS table whose columns
    // differ from those the Raw helper of the settings tests reads.
    sqlite3_open(path.toUtf8().constData(), &raw);
    // An older file: PERSONS without NOTE and PHOTO, no PHOTOS/DOCUMENTS tables.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARENT1 INTEGER, PARENT2 "
                           "INTEGER, FIRSTNAME NVARCHAR(512), GENDER SMALLINT);"
                           "INSERT INTO PERSONS (FIRSTNAME, GENDER) VALUES ('Ida', 1);"
                           "CREATE TABLE COUPLES (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARTNER1 INTEGER);"
                           "CREATE TABLE SETTINGS (SETTING VARCHAR(256), VALUE NVARCHAR(512), PHOTO BLOB, NOTE TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    TTreeDataBase db;
    // OpenDB accepts the file and adds the missing tables but not the missing columns. A note
    // reads as empty, a note write is dropped without error, and a photo write raises.
    db.OpenDB(path);
    EXPECT_EQ(db.GetPersonCount(), 1);
    EXPECT_EQ(db.GetPersonString(1, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Ida"));
    EXPECT_EQ(db.GetPersonNote(1), QString());
    db.SetPersonNote(1, QStringLiteral("ignored"));
    EXPECT_EQ(db.GetPersonNote(1), QString());
    EXPECT_TRUE(db.GetPersonPhoto(1).isNull());
    EXPECT_THROW(db.SetPersonPhoto(1, QImage(2, 2, QImage::Format_RGB32)), EDatabaseError);
    // The new row gets empty text, not NULL, in FIRSTNAME, since the default "x" does not come
    // back.
    const int added = db.AddPerson(0); // only the columns the file has
    EXPECT_EQ(db.GetPersonString(added, QStringLiteral("FIRSTNAME"), QStringLiteral("x")), QString());
    TIDList list{1};
    // Partners are read from both partner slots. Without PARTNER2 none are found, and the 1 is
    // still cleared.
    db.GetPartners(1, list); // COUPLES lacks PARTNER2
    EXPECT_TRUE(list.isEmpty());
    TIDList photos{3};
    db.GetPhotos(1, photos); // the missing table was created
    EXPECT_TRUE(photos.isEmpty());
    // Tree settings can be written to and read from this older SETTINGS table.
    db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Old"));
    EXPECT_EQ(db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Old"));
}

TEST(TTreeDataBaseFiles, NonDatabaseFileRaisesEngineMessageAndStaysUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray text = QByteArray("This is just a text file, long enough to look like a header.\n").repeated(40);
    f.write(text);
    f.close();
    // OpenDB must fail with SQLite's message and leave the store closed. The file is then compared
    // byte for byte to show that nothing was written to it.
    TTreeDataBase db;
    try {
        db.OpenDB(path);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "file is not a database");
    }
    EXPECT_FALSE(db.IsOpen());
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), text);
}

TEST(TTreeDataBaseFiles, CraftedTriggersDoNotRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.vlra"));
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // The trigger adds a row to LOG on every insert into PERSONS, so a LOG count of 0 at the end
    // means it never fired.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARENT1 INTEGER, PARENT2 "
                           "INTEGER, FIRSTNAME NVARCHAR(512), GENDER SMALLINT);"
                           "CREATE TABLE LOG (X TEXT);"
                           "CREATE TRIGGER t AFTER INSERT ON PERSONS BEGIN INSERT INTO LOG VALUES ('ran'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    {
        // The store refuses such a file outright, and the program's
        // connections never run a file's triggers in the first place.
        TTreeDataBase db;
        EXPECT_THROW(db.OpenDB(path), TreeUtils::EForeignSchemaError);
        // ExecOnFile inserts a person into the refused file directly; the empty LOG checked
        // afterwards shows the trigger did not fire on that insert either.
        ExecOnFile(path, QStringLiteral("INSERT INTO PERSONS (GENDER) VALUES (0)"));
    }
    // A fresh plain connection counts the LOG rows after both attempts.
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM LOG", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 0);
    sqlite3_finalize(q);
    sqlite3_close(raw);
}

} // namespace
