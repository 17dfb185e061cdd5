/*
 * Checks that the row-based insert methods of TTreeDataBase store exactly what the older path of
 * AddPerson or AddCouple followed by one setter per column stores. Each row is read back raw
 * through a second SQLite connection, and the column names, storage classes and text are compared.
 * Further tests check SetPersonParents against two setters, an unsynced open with a batch followed
 * by SyncDB, and row inserts into a file whose tables lack most columns. Each TTreeDataBase is
 * scoped in braces, so it is destroyed before the file is read back.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "TestSupport.h"
#include "store/TreeDataBase.h"

namespace {

/// Every column of one row as "type:value" texts, read through a plain
/// second connection, so that storage classes are compared too.
QStringList RawRow(const QString& path, const char* table, int id)
{
    // If the open or the prepare fails, q stays null and an empty list is returned, and
    // sqlite3_finalize accepts a null statement.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    // The table name and id are pasted into the SQL text, so this is only fed fixed table names
    // and integer ids.
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE ID=" + QByteArray::number(id);
    sqlite3_prepare_v2(db, sql.constData(), -1, &q, nullptr);
    QStringList row;
    if (q && sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c) {
            // The type is read before sqlite3_column_text, because fetching the text can convert
            // the value and change what a later type call reports. A stored integer 5 in PARENT1
            // gives "PARENT1=1:5", since SQLITE_INTEGER is 1.
            const int type = sqlite3_column_type(q, c);
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, c));
            // NULL becomes "<null>" with type 5, and empty text becomes an empty value with type
            // 3, so the two never compare equal.
            row << QStringLiteral("%1=%2:%3")
                       .arg(QString::fromUtf8(sqlite3_column_name(q, c)))
                       .arg(type)
                       .arg(type == SQLITE_NULL ? QStringLiteral("<null>") : QString::fromUtf8(text));
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return row;
}

// Each test gets a fresh temporary directory, and Path names the database file inside it.
class TTreeRowTest : public ::testing::Test
{
protected:
    void SetUp() override { Path = Dir.filePath(QStringLiteral("tree.db")); }
    QTemporaryDir Dir;
    QString Path;
};

TEST_F(TTreeRowTest, PersonRowEqualsAddPersonAndSetters)
{
    struct Case { const char* name; TTreeDataBase::TPersonRow row; };
    TTreeDataBase::TPersonRow full;
    full.Gender = 1;
    full.Parent1 = 7;
    full.Parent2 = 9;
    full.FirstName = QStringLiteral("Anna");
    full.MiddleName = QStringLiteral("Maria");
    full.Surname = QStringLiteral("Müller");
    full.MarryName = QStringLiteral("Smith");
    full.BirthDate = QStringLiteral("ABT 1850");
    full.BirthPlace = QStringLiteral("Zürich");
    full.DeathDate = QStringLiteral("1 JAN 1900");
    full.DeathPlace = QStringLiteral("Bern");
    full.Alive = false;
    full.Note = QStringLiteral("Occupation: Weaver\n");
    // An empty but non-null note is told apart from the default null note at the check before
    // SetPersonNote, so this case requires an empty note to be written, not skipped.
    TTreeDataBase::TPersonRow emptyNote;
    emptyNote.Note = QStringLiteral("");
    // All cases write into the same file, so every iteration adds two more rows and the ids keep
    // growing.
    const Case cases[] = {{"defaults", TTreeDataBase::TPersonRow()}, {"every field", full}, {"empty note", emptyNote}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int byRow = 0, bySetters = 0;
        {
            TTreeDataBase db;
            db.OpenDB(Path);
            byRow = db.AddPersonRow(c.row);
            const TTreeDataBase::TPersonRow& r = c.row;
            // AddPerson takes only the gender, and each remaining column is written by its own
            // setter.
            bySetters = db.AddPerson(r.Gender);
            db.SetPersonInteger(bySetters, QStringLiteral("PARENT1"), r.Parent1);
            db.SetPersonInteger(bySetters, QStringLiteral("PARENT2"), r.Parent2);
            db.SetPersonString(bySetters, QStringLiteral("FIRSTNAME"), r.FirstName);
            db.SetPersonString(bySetters, QStringLiteral("MIDDLENAME"), r.MiddleName);
            db.SetPersonString(bySetters, QStringLiteral("SURNAME"), r.Surname);
            db.SetPersonString(bySetters, QStringLiteral("MARRYNAME"), r.MarryName);
            db.SetPersonString(bySetters, QStringLiteral("BIRTHDATE"), r.BirthDate);
            db.SetPersonString(bySetters, QStringLiteral("BIRTHPLACE"), r.BirthPlace);
            db.SetPersonString(bySetters, QStringLiteral("DEATHDATE"), r.DeathDate);
            db.SetPersonString(bySetters, QStringLiteral("DEATHPLACE"), r.DeathPlace);
            db.SetPersonBoolean(bySetters, QStringLiteral("ALIVE"), r.Alive);
            // A null note counts as unset, so the setter is skipped for the defaults case.
            if (!r.Note.isNull())
                db.SetPersonNote(bySetters, r.Note);
        }
        QStringList a = RawRow(Path, "PERSONS", byRow);
        QStringList b = RawRow(Path, "PERSONS", bySetters);
        // Only a is asserted non-empty, and an empty b then fails the comparison below.
        ASSERT_FALSE(a.isEmpty());
        a.removeFirst(); // the identifiers differ
        b.removeFirst();
        EXPECT_EQ(a, b);
    }
}

TEST_F(TTreeRowTest, CoupleRowEqualsAddCoupleAndSetters)
{
    TTreeDataBase::TCoupleRow married;
    married.Partner1 = 3;
    married.Partner2 = 4;
    married.Relationship = 2;
    married.MarriedDate = QStringLiteral("1 JAN 1900");
    // The optional is engaged with a null string, so MARRIEDPLACE is still written through the
    // setter.
    married.MarriedPlace = QString(); // set, but empty
    TTreeDataBase::TCoupleRow divorced = married;
    divorced.Relationship = 3;
    divorced.DivorcedDate = QStringLiteral("1910");
    TTreeDataBase::TCoupleRow bare;
    bare.Partner1 = 5;
    bare.Partner2 = 6;
    for (const TTreeDataBase::TCoupleRow& r : {bare, married, divorced}) {
        // The trace label is -1 for bare, 2 for married and 3 for divorced.
        SCOPED_TRACE(r.Relationship.value_or(-1));
        int byRow = 0, bySetters = 0;
        {
            TTreeDataBase db;
            db.OpenDB(Path);
            byRow = db.AddCoupleRow(r);
            bySetters = db.AddCouple(r.Partner1, r.Partner2);
            // Each optional column is set only when engaged, so an unset field must leave the same
            // value that AddCouple alone leaves.
            if (r.Relationship)
                db.SetCoupleInteger(bySetters, QStringLiteral("RELATIONSHIP"), *r.Relationship);
            if (r.MarriedDate)
                db.SetCoupleString(bySetters, QStringLiteral("MARRIEDDATE"), *r.MarriedDate);
            if (r.MarriedPlace)
                db.SetCoupleString(bySetters, QStringLiteral("MARRIEDPLACE"), *r.MarriedPlace);
            if (r.DivorcedDate)
                db.SetCoupleString(bySetters, QStringLiteral("DIVORCEDDATE"), *r.DivorcedDate);
        }
        QStringList a = RawRow(Path, "COUPLES", byRow);
        QStringList b = RawRow(Path, "COUPLES", bySetters);
        ASSERT_FALSE(a.isEmpty());
        a.removeFirst();
        b.removeFirst();
        EXPECT_EQ(a, b);
    }
}

TEST_F(TTreeRowTest, ParentsInOneStatementEqualTwoSetters)
{
    int a = 0, b = 0;
    {
        TTreeDataBase db;
        db.OpenDB(Path);
        a = db.AddPerson(0);
        b = db.AddPerson(0);
        db.SetPersonParents(a, 5, 0);
        db.SetPersonInteger(b, QStringLiteral("PARENT1"), 5);
        db.SetPersonInteger(b, QStringLiteral("PARENT2"), 0);
    }
    QStringList x = RawRow(Path, "PERSONS", a), y = RawRow(Path, "PERSONS", b);
    x.removeFirst();
    y.removeFirst();
    EXPECT_EQ(x, y);
    // Type 1 is SQLITE_INTEGER, so the parent must be stored as an integer, not as text.
    EXPECT_TRUE(x.contains(QStringLiteral("PARENT1=1:5")));
}

TEST_F(TTreeRowTest, UnsyncedFileIsCompleteAfterSync)
{
    {
        TTreeDataBase db;
        db.OpenUnsyncedDB(Path);
        // The batch is committed before SyncDB, and the 100 inserts and the setting all fall
        // inside it.
        TTreeDataBase::TBatch batch(db);
        TTreeDataBase::TPersonRow row;
        row.FirstName = QStringLiteral("Ann");
        for (int i = 0; i < 100; ++i)
            db.AddPersonRow(row);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Bulk"));
        batch.Commit();
        db.SyncDB();
        // This row makes the expected count 101 rather than 100.
        db.AddPerson(1); // writes go on as usual after the sync
    }
    TTreeDataBase db;
    // A plain OpenDB on the same file must see everything written before the first object was
    // destroyed.
    db.OpenDB(Path);
    EXPECT_EQ(db.GetPersonCount(), 101);
    EXPECT_EQ(db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Bulk"));
    // Id 100 is expected to be one of the batch rows, not the row added after the sync.
    EXPECT_EQ(db.GetPersonString(100, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Ann"));
}

TEST_F(TTreeRowTest, RowsOnlyUseTheColumnsTheFileHas)
{
    // A file of an older version without some columns.
    {
        sqlite3* db = nullptr;
        sqlite3_open(Path.toUtf8().constData(), &db);
        // PERSONS has no NOTE or parent columns, and COUPLES has no PARTNER2 or RELATIONSHIP, so
        // the row inserts must skip those fields.
        sqlite3_exec(db,
                     "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, FIRSTNAME TEXT, GENDER SMALLINT);"
                     "CREATE TABLE COUPLES (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARTNER1 INTEGER);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    TTreeDataBase db;
    db.OpenDB(Path);
    TTreeDataBase::TPersonRow person;
    person.FirstName = QStringLiteral("Old");
    // No NOTE column exists, so this value has nowhere to go, and the insert must still succeed
    // with the first name kept.
    person.Note = QStringLiteral("dropped");
    const int id = db.AddPersonRow(person);
    EXPECT_EQ(db.GetPersonString(id, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Old"));
    TTreeDataBase::TCoupleRow couple;
    couple.Partner1 = id;
    couple.Partner2 = 99;
    // Partner2 and Relationship have no columns here, and only PARTNER1 is read back.
    couple.Relationship = 2;
    const int c = db.AddCoupleRow(couple);
    EXPECT_EQ(db.GetCoupleInteger(c, QStringLiteral("PARTNER1"), 0), id);
}

} // namespace
