/*
 * Opens a tree file as an SQLite database and reads and writes its persons, couples, photos,
 * documents and settings. Open checks the schema, then `EnsureTable` records each table's real
 * columns in a `TTableInfo`. Every later access checks that record, so a file that lacks a column
 * still opens: that value reads as its default and the insert leaves it out. `TTableInfo` also
 * holds prepared statements per column and per row insert, which `Reset` drops when a table is
 * re-read or the file closes. `TBatch` wraps writes in one transaction, and `SearchKeys` caches
 * the upper-cased name keys until the database's change count moves.
 */
#include "store/TreeDataBase.h"

#include <QIODevice>
#include <QStringEncoder>

#include <sqlite3.h>

#include <cmath>

#include "store/TreeColumns.h"
#include "store/TreeUtils.h"
#include "store/ValueText.h"

namespace {

// Schemas used only when a table is missing. They keep the file's upper-case names, which is why
// plain `INSERT INTO PERSONS` texts elsewhere match.
const char* const kCreatePersons =
    "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARENT1 INTEGER, PARENT2 INTEGER, "
    "FIRSTNAME NVARCHAR(512), MIDDLENAME NVARCHAR(512), SURNAME NVARCHAR(512), MARRYNAME NVARCHAR(512), "
    "GENDER SMALLINT, BIRTHDATE VARCHAR(256), BIRTHPLACE NVARCHAR(512), ALIVE BOOLEAN, DEATHDATE VARCHAR(256), "
    "DEATHPLACE NVARCHAR(512), PHOTO BLOB, NOTE TEXT)";
const char* const kCreateCouples =
    "CREATE TABLE COUPLES (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARTNER1 INTEGER, PARTNER2 INTEGER, "
    "RELATIONSHIP SMALLINT, MARRIEDDATE VARCHAR(256), MARRIEDPLACE NVARCHAR(512), DIVORCEDDATE VARCHAR(256))";
const char* const kCreatePhotos =
    "CREATE TABLE PHOTOS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PERSONID INTEGER, TAKENTIME TIMESTAMP, "
    "PHOTO BLOB, THUMBNAIL BLOB, NOTE TEXT)";
const char* const kCreateDocuments =
    "CREATE TABLE DOCUMENTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PERSONID INTEGER, DESCRIPTION NVARCHAR(512), "
    "FILETYPE NVARCHAR(512), SIZE INTEGER, DOCUMENT BLOB)";
// Two statements in one text, so whatever runs it must accept several statements; `EnsureTable`
// rewrites both prefixes for read-only files.
const char* const kCreateSettings =
    "CREATE TABLE SETTINGS (SETTING VARCHAR(256) NOT NULL, VALUE NVARCHAR(512), PHOTO BLOB, NOTE TEXT); "
    "CREATE UNIQUE INDEX IF NOT EXISTS index_setting ON SETTINGS (SETTING)";

/// Column expression for a SELECT: the column, or NULL when the table lacks it.
QString OrNull(bool has, const QString& column)
{
    // A missing column becomes the literal NULL, so the SELECT keeps its column count and
    // positions either way.
    return has ? QuoteIdentifier(column) : QStringLiteral("NULL");
}

} // namespace

bool TTreeDataBase::TTableInfo::Has(const QString& column) const
{
    // `Upper` holds the file's column names upper-cased by `EnsureTable`, so "note" and "NOTE"
    // both find a NOTE column.
    return Upper.contains(column.toUpper());
}

void TTreeDataBase::TTableInfo::Reset()
{
    // Drops the cached per-column and row-insert statements along with the names; they were built
    // from this column list and must not outlive it.
    Columns.clear();
    Upper.clear();
    Lookup.clear();
    Select.clear();
    Update.clear();
    RowHas.clear();
    RowSql.clear();
    RowStatement.reset();
    RowTexts.clear();
}

TTreeDataBase::TTreeDataBase()
    : FConnection(std::make_unique<TSqliteConnection>())
{
    // The names tie each `TTableInfo` to its SQLite table; `RowTable` also matches on them,
    // case-sensitively.
    FPersons.Name = TreeTables::Persons;
    FCouples.Name = TreeTables::Couples;
    FPhotos.Name = TreeTables::Photos;
    FDocuments.Name = TreeTables::Documents;
    FSettings.Name = TreeTables::Settings;
}

TTreeDataBase::~TTreeDataBase()
{
    CloseDB();
}

TSqliteConnection& TTreeDataBase::Db()
{
    // Every operation reaches the connection through here, so any call on a closed tree throws
    // SQLITE_MISUSE instead of touching a closed handle.
    if (!FConnection->IsOpen())
        throw EDatabaseError(std::string("the family tree is not open"), SQLITE_MISUSE);
    return *FConnection;
}

void TTreeDataBase::OpenDB(const QString& s)
{
    // Full syncing, with indexes built at once unless the file is read-only.
    Open(s, TOpenMode::Synced);
}

void TTreeDataBase::OpenUnsyncedDB(const QString& s)
{
    // Bulk-writer mode: durability is off and indexes wait for `SyncDB`, which must be called
    // before the data can be relied on.
    Open(s, TOpenMode::Unsynced);
}

void TTreeDataBase::OpenReadOnlyDB(const QString& s)
{
    Open(s, TOpenMode::ReadOnly);
}

void TTreeDataBase::SyncDB()
{
    TSqliteConnection& db = Db();
    // Deferred indexes are built in one transaction, so every CREATE INDEX lands in a single
    // commit instead of one commit each.
    if (FIndexesDeferred) {
        TBatch batch(*this);
        EnsureIndexes();
        batch.Commit();
    }
    db.Exec(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE; PRAGMA cache_size=-2000"));
    // A commit that writes syncs the whole file, pages written before
    // included; rewriting the header's user version (unchanged) is one.
    TSqliteStatement& q = db.Cached(QStringLiteral("PRAGMA user_version"));
    // A file with no version row reads as 0, and 0 is written back.
    const int version = q.Step() ? q.Int(0) : 0;
    // The cached statement is reset before the next Exec so it does not stay mid-read.
    q.Reset();
    db.Exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

void TTreeDataBase::Open(const QString& s, TOpenMode mode)
{
    FFileName = s;
    // Cached keys belong to the previous file; a stale cache could otherwise match a change count
    // by chance.
    FSearchKeys.reset();
    TSqliteOpenOptions options;
    options.Create = mode != TOpenMode::ReadOnly;
    options.ReadOnly = mode == TOpenMode::ReadOnly;
    // Exclusive for all three modes; whether the file is really writable is read back below into
    // `FReadOnly` rather than taken from the mode.
    options.Exclusive = true;
    options.TempStoreMemory = true;
    FConnection->Open(s, options);
    try {
        // Tree files also come from other people: refuse one whose schema
        // would run its maker's expressions on our writes.
        const QStringList foreign = TreeUtils::ForeignSchemaObjects(*FConnection);
        if (!foreign.isEmpty())
            throw TreeUtils::EForeignSchemaError(foreign);
        // Read before `EnsureTable`, which uses it to choose between a real and a temporary table.
        FReadOnly = FConnection->IsReadOnly();
        const bool synced = mode != TOpenMode::Unsynced;
        if (!synced)
            FConnection->Exec(QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; "
                                             "PRAGMA cache_size=-65536"));
        EnsureTable(FPersons, QLatin1String(kCreatePersons));
        EnsureTable(FCouples, QLatin1String(kCreateCouples));
        EnsureTable(FPhotos, QLatin1String(kCreatePhotos));
        EnsureTable(FDocuments, QLatin1String(kCreateDocuments));
        EnsureTable(FSettings, QLatin1String(kCreateSettings));
        // A bulk writer's indexes are built once, over all its rows, by
        // SyncDB; a file only read gets none.
        FIndexesDeferred = !synced;
        // A read-only file gets no indexes, and an unsynced one sets `FIndexesDeferred` so
        // `SyncDB` builds them.
        if (synced && !FReadOnly)
            EnsureIndexes();
    } catch (...) {
        // Any failure after the connection opened, a foreign schema included, leaves the object
        // closed with flags cleared, so a retry starts clean.
        FConnection->Close();
        FReadOnly = false;
        throw;
    }
}

void TTreeDataBase::EnsureIndexes()
{
    // Relation queries must stay fast on large trees; the tables
    // themselves stay as they are.
    EnsureIndex(FPersons, QStringLiteral("index_parent1"), TreeColumns::Parent1);
    // `EnsureIndex` skips any column the table lacks, so this list is safe on old files; IF NOT
    // EXISTS makes repeated calls harmless.
    EnsureIndex(FPersons, QStringLiteral("index_parent2"), TreeColumns::Parent2);
    EnsureIndex(FCouples, QStringLiteral("index_partner1"), TreeColumns::Partner1);
    EnsureIndex(FCouples, QStringLiteral("index_partner2"), TreeColumns::Partner2);
    EnsureIndex(FPhotos, QStringLiteral("index_photo_person"), TreeColumns::PersonID);
    // TAKENTIME descending matches the ORDER BY in `GetPhotos`.
    EnsureIndex(FPhotos, QStringLiteral("index_takentime"), TreeColumns::TakenTime, true);
    EnsureIndex(FDocuments, QStringLiteral("index_document_person"), TreeColumns::PersonID);
    FIndexesDeferred = false;
}

void TTreeDataBase::EnsureTable(TTableInfo& info, const QString& createSql)
{
    // `ColumnsOf` returning an empty list is taken to mean the table does not exist.
    TSqliteConnection& db = Db();
    info.Columns = db.ColumnsOf(info.Name);
    if (info.Columns.isEmpty()) {
        // A file that cannot be written gets the missing table in memory
        // only: it reads as empty, and the file stays as it is.
        db.Exec(FReadOnly ? QString(createSql).replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TEMP TABLE "))
                                  .replace(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS "),
                                           QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS temp."))
                          : createSql);
        // Re-read after creating, so the list is the file's own spelling and order, not the CREATE
        // text's.
        info.Columns = db.ColumnsOf(info.Name);
    }
    // `Reset` also clears `Columns`, so the list is saved first and restored afterwards.
    const QStringList columns = info.Columns;
    info.Reset();
    info.Columns = columns;
    for (const QString& c : info.Columns)
        info.Upper.insert(c.toUpper());
    // One empty statement slot per column, filled on first use by `ReadValue` and `SetValue` and
    // indexed by `ColumnIndex`.
    info.Select.resize(info.Columns.size());
    info.Update.resize(info.Columns.size());
}

void TTreeDataBase::EnsureIndex(const TTableInfo& info, const QString& index, const QString& column, bool descending)
{
    // Absent column: no index and no error.
    if (!info.Has(column))
        return;
    Db().Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3%4)")
                  .arg(QuoteIdentifier(index), QuoteIdentifier(info.Name), QuoteIdentifier(column),
                       descending ? QStringLiteral(" DESC") : QString()));
}

void TTreeDataBase::CloseDB()
{
    // An unfinished batch is rolled back explicitly before the connection closes.
    if (FConnection->IsOpen() && FConnection->InTransaction()) {
        try {
            FConnection->Exec(QStringLiteral("ROLLBACK"));
        } catch (const EDatabaseError&) {
            // Closing discards the transaction anyway.
        }
    }
    // Cleared so a `TBatch` still alive for this connection skips its own ROLLBACK.
    FBatch = false;
    FReadOnly = false;
    // The next file counts its writes from zero again.
    FSearchKeys.reset();
    // The tables' statements go before the connection closes, so none outlives the connection it
    // was prepared on.
    for (TTableInfo* t : {&FSettings, &FDocuments, &FPhotos, &FCouples, &FPersons})
        t->Reset();
    FConnection->Close();
}

bool TTreeDataBase::IsOpen() const
{
    return FConnection->IsOpen();
}

// --- batch ------------------------------------------------------------------

TTreeDataBase::TBatch::TBatch(TTreeDataBase& db)
    : FDb(db)
{
    // Batches do not nest: a second one while one is open throws before any BEGIN.
    if (FDb.FBatch)
        throw EDatabaseError(std::string("a batch is already open"), SQLITE_MISUSE);
    FDb.Db().Exec(QStringLiteral("BEGIN"));
    // Set only after BEGIN succeeds, so a failed BEGIN leaves no batch marked open.
    FDb.FBatch = true;
}

TTreeDataBase::TBatch::~TBatch()
{
    // A committed batch, or one whose state `CloseDB` already cleared, does nothing here.
    if (!FOpen || !FDb.FBatch)
        return;
    FDb.FBatch = false;
    // A destructor must not throw, so errors from ROLLBACK are swallowed.
    try {
        if (FDb.FConnection->IsOpen())
            FDb.FConnection->Exec(QStringLiteral("ROLLBACK"));
    } catch (const EDatabaseError&) {
        // Nothing more can be done here; the transaction ends with the connection.
    }
}

void TTreeDataBase::TBatch::Commit()
{
    if (!FOpen)
        return;
    // If COMMIT throws, `FOpen` stays true and the destructor rolls the transaction back.
    FDb.Db().Exec(QStringLiteral("COMMIT"));
    FOpen = false;
    FDb.FBatch = false;
}

// --- shared row access ------------------------------------------------------

QString TTreeDataBase::Column(const TTableInfo& info, const QString& DataName) const
{
    // Returns the quoted name in the file's own spelling, so callers can use it to check that a
    // column exists before building SQL.
    for (const QString& c : info.Columns) {
        if (c.compare(DataName, Qt::CaseInsensitive) == 0)
            return QuoteIdentifier(c);
    }
    throw EDatabaseError(QStringLiteral("no such column: %1").arg(DataName), SQLITE_ERROR);
}

int TTreeDataBase::CountOf(const TTableInfo& info)
{
    // Cached statement shared by SQL text: it is reset after reading so the next call starts
    // fresh.
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(info.Name));
    const int n = q.Step() ? q.Int(0) : 0;
    q.Reset();
    return n;
}

int TTreeDataBase::ColumnIndex(TTableInfo& info, const QString& DataName)
{
    // `Lookup` is keyed by the caller's spelling, so "Note" and "NOTE" become two entries with the
    // same index.
    const auto it = info.Lookup.constFind(DataName);
    if (it != info.Lookup.constEnd())
        return *it;
    for (qsizetype i = 0; i < info.Columns.size(); ++i) {
        if (info.Columns[i].compare(DataName, Qt::CaseInsensitive) == 0) {
            info.Lookup.insert(DataName, static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    // An unknown column throws rather than returning a sentinel, so `Select` and `Update` are
    // never indexed out of range.
    throw EDatabaseError(QStringLiteral("no such column: %1").arg(DataName), SQLITE_ERROR);
}

bool TTreeDataBase::ReadValue(TTableInfo& info, int ID, const QString& DataName, TSqliteStatement*& row)
{
    const int column = ColumnIndex(info, DataName);
    // The reference points into `info.Select`, so assigning to it fills the slot for later calls.
    auto& stmt = info.Select[column];
    if (!stmt)
        stmt = std::make_unique<TSqliteStatement>(
            Db(), QStringLiteral("SELECT %1 FROM %2 WHERE ID=?1")
                      .arg(QuoteIdentifier(info.Columns[column]), QuoteIdentifier(info.Name)));
    TSqliteStatement& q = *stmt;
    // Reset before binding, since the same statement may still be on a row from an earlier read.
    q.Reset();
    q.Bind(1, ID);
    row = &q;
    // When this returns true, the statement is left on its row for the caller to read column 0 and
    // then reset; a missing row or a NULL value resets it here and gives false.
    if (!q.Step() || q.IsNull(0)) {
        q.Reset();
        return false;
    }
    return true;
}

QString TTreeDataBase::GetString(TTableInfo& info, int ID, const QString& DataName, const QString& Default)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(info, ID, DataName, q))
        return Default;
    // The text is copied out before `Reset`, after which the column's memory is no longer valid.
    QString v = q->Text(0);
    q->Reset();
    return v;
}

int TTreeDataBase::GetInteger(TTableInfo& info, int ID, const QString& DataName, int Default)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(info, ID, DataName, q))
        return Default;
    int v = Default;
    switch (q->Type(0)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // SQLite's int64 conversion truncates a real toward zero, so 2.7 reads as 2; the result is
        // then narrowed to int.
        v = static_cast<int>(q->Int64(0));
        break;
    default:
        // Text, and any other stored type, goes through `ValueText::ToInt` with the same default.
        v = ValueText::ToInt(q->Text(0), Default);
        break;
    }
    q->Reset();
    return v;
}

bool TTreeDataBase::GetBoolean(TTableInfo& info, int ID, const QString& DataName, bool Default)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(info, ID, DataName, q))
        return Default;
    bool v = Default;
    switch (q->Type(0)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Any non-zero number is true, so 0.5 reads as true and only 0 or 0.0 as false.
        v = q->Double(0) != 0.0;
        break;
    default:
        v = ValueText::ToBool(q->Text(0), Default);
        break;
    }
    q->Reset();
    return v;
}

void TTreeDataBase::SetValue(TTableInfo& info, int ID, const QString& DataName, const QString* text,
                             const int* number)
{
    // Exactly one of `text` and `number` is expected; when both are given, `text` wins.
    const int column = ColumnIndex(info, DataName);
    auto& stmt = info.Update[column];
    if (!stmt)
        stmt = std::make_unique<TSqliteStatement>(
            Db(), QStringLiteral("UPDATE %1 SET %2=?1 WHERE ID=?2")
                      .arg(QuoteIdentifier(info.Name), QuoteIdentifier(info.Columns[column])));
    TSqliteStatement& q = *stmt;
    q.Reset();
    // The value is ?1 and the ID is ?2, matching the cached UPDATE text.
    if (text)
        q.Bind(1, *text);
    else
        q.Bind(1, *number);
    q.Bind(2, ID);
    q.Execute();
}

bool TTreeDataBase::RowExists(const TTableInfo& info, int ID)
{
    // Keyed by table name, so each table gets its own cached statement.
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT 1 FROM %1 WHERE ID=?1").arg(QuoteIdentifier(info.Name)));
    q.Bind(1, ID);
    const bool found = q.Step();
    q.Reset();
    return found;
}

void TTreeDataBase::DeleteRow(const TTableInfo& info, int ID)
{
    TSqliteStatement& q = Db().Cached(QStringLiteral("DELETE FROM %1 WHERE ID=?1").arg(QuoteIdentifier(info.Name)));
    q.Bind(1, ID);
    q.Execute();
}

// Appends to `list` without clearing it; the callers that want a fresh list clear it first. `sql`
// must take the ID as ?1.
void TTreeDataBase::ListIDs(const QString& sql, int ID, TIDList& list)
{
    TSqliteStatement& q = Db().Cached(sql);
    q.Bind(1, ID);
    while (q.Step())
        list.append(q.Int(0));
    q.Reset();
}

// --- persons ----------------------------------------------------------------

int TTreeDataBase::AddPerson(int Sex)
{
    // Only the columns the file has; files of older versions may lack some.
    using namespace TreeColumns;
    // Columns and values grow in step, so the two joined lists stay aligned.
    QStringList columns;
    QStringList values;
    auto add = [&](const QString& column, const char* value) {
        if (FPersons.Has(column)) {
            columns << column;
            values << QLatin1String(value);
        }
    };
    // Only GENDER is a parameter; the rest are literals. A new person has parents 0, is alive, and
    // has empty names.
    add(Gender, "?1");
    add(Parent1, "0");
    add(Parent2, "0");
    add(Alive, "1");
    for (const QString* c : {&FirstName, &MiddleName, &Surname, &MarryName, &BirthDate, &BirthPlace, &DeathDate,
                             &DeathPlace})
        add(*c, "''");
    // With none of these columns present, the row still gets an ID from DEFAULT VALUES.
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO PERSONS DEFAULT VALUES")
                            : QStringLiteral("INSERT INTO PERSONS (%1) VALUES (%2)")
                                  .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    TSqliteStatement& q = Db().Cached(sql);
    // Binding only when ?1 is in the SQL; binding a parameter that does not exist would be an
    // error.
    if (FPersons.Has(TreeColumns::Gender))
        q.Bind(1, Sex);
    q.Execute();
    // The rowid is narrowed to int like every ID in this class.
    return static_cast<int>(Db().LastInsertRowId());
}

TSqliteStatement& TTreeDataBase::RowInsert(TTableInfo& info, std::initializer_list<QString> columns)
{
    // Built on the first call per table and kept until `Reset`, so every later call must pass the
    // same columns in the same order, or `RowHas` would not match its fields.
    if (info.RowSql.isEmpty()) {
        QStringList names, marks;
        info.RowHas.clear();
        for (const QString& c : columns) {
            const bool has = info.Has(c);
            info.RowHas.push_back(has);
            if (has) {
                names << c;
                // Numbered after appending, so kept columns get consecutive marks. Example:
                // without PARENT2, Gender is ?1, Parent1 ?2 and Alive ?3.
                marks << QStringLiteral("?%1").arg(names.size());
            }
        }
        info.RowSql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(info.Name))
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(QuoteIdentifier(info.Name), names.join(QLatin1Char(',')),
                                                 marks.join(QLatin1Char(',')));
        info.RowStatement = std::make_unique<TSqliteStatement>(Db(), info.RowSql);
    }
    // Reset clears the previous row's step state; old bindings stay until the binder overwrites
    // them.
    info.RowStatement->Reset();
    return *info.RowStatement;
}

namespace {

/// Binds the fields of a row INSERT in order, skipping the columns the
/// table lacks. A text is bound as given (a null text as empty text), a
/// missing value as NULL.
class TRowBinder
{
public:
    // `has` and `texts` live in the table's `TTableInfo`, so they outlive each row and back the
    // no-copy bindings.
    TRowBinder(TSqliteStatement& q, const std::vector<bool>& has, std::vector<QByteArray>& texts)
        : FQ(q), FHas(has), FTexts(texts), FEncoder(QStringEncoder::Utf8)
    {
        // One buffer per field, so two text fields in a row never share storage.
        FTexts.resize(has.size());
    }
    void Number(std::optional<int> value)
    {
        // `FField` counts every field in call order; `FIndex` counts only the kept ones and gives
        // the parameter number. Calls must follow the `RowInsert` column list exactly.
        if (!FHas[FField++])
            return;
        ++FIndex;
        if (value)
            FQ.Bind(FIndex, *value);
        else
            FQ.BindNull(FIndex);
    }
    void Text(const QString* value)
    {
        const size_t field = FField++;
        if (!FHas[field])
            return;
        ++FIndex;
        if (!value) {
            FQ.BindNull(FIndex);
            return;
        }
        // Encoded into a buffer kept from row to row and bound without a
        // copy: a bulk writer binds millions of texts.
        QByteArray& buffer = FTexts[field];
        // One UTF-16 unit needs at most three UTF-8 bytes, so this always suffices. Example: "ab€"
        // is 3 units, needing 9 bytes at most, and encodes to 5.
        const qsizetype needed = value->size() * 3;
        // The buffer only grows, so a long text early on spares later rows from reallocating.
        if (buffer.size() < needed)
            buffer.resize(needed);
        char* begin = buffer.data();
        char* end = FEncoder.appendToBuffer(begin, *value);
        // The bytes must stay put until `Execute`; the buffer is not touched again until this
        // field of the next row.
        FQ.BindUtf8NoCopy(FIndex, QByteArrayView(begin, end - begin));
    }

private:
    TSqliteStatement& FQ;
    const std::vector<bool>& FHas;
    std::vector<QByteArray>& FTexts;
    QStringEncoder FEncoder;
    size_t FField = 0;
    int FIndex = 0;
};

} // namespace

int TTreeDataBase::AddPersonRow(const TPersonRow& Row)
{
    using namespace TreeColumns;
    // The column list must stay the same on every call, since `RowInsert` builds its SQL only
    // once.
    TSqliteStatement& q = RowInsert(FPersons, {Gender, Parent1, Parent2, Alive, FirstName, MiddleName, Surname,
                                               MarryName, BirthDate, BirthPlace, DeathDate, DeathPlace, Note});
    TRowBinder bind(q, FPersons.RowHas, FPersons.RowTexts);
    bind.Number(Row.Gender);
    bind.Number(Row.Parent1);
    bind.Number(Row.Parent2);
    // The binder calls below follow the column list above one for one.
    bind.Number(Row.Alive ? 1 : 0);
    for (const QString* text : {&Row.FirstName, &Row.MiddleName, &Row.Surname, &Row.MarryName, &Row.BirthDate,
                                &Row.BirthPlace, &Row.DeathDate, &Row.DeathPlace})
        bind.Text(text);
    // The names above always bind as text, a null one as empty text; only a null note is stored as
    // NULL.
    bind.Text(Row.Note.isNull() ? nullptr : &Row.Note);
    q.Execute();
    return static_cast<int>(Db().LastInsertRowId());
}

void TTreeDataBase::SetPersonParents(int ID, int Parent1, int Parent2)
{
    // A file with both parent columns gets one UPDATE; otherwise each present column is set alone,
    // and absent ones are skipped.
    const bool has1 = FPersons.Has(TreeColumns::Parent1);
    const bool has2 = FPersons.Has(TreeColumns::Parent2);
    if (!has1 || !has2) {
        if (has1)
            SetPersonInteger(ID, TreeColumns::Parent1, Parent1);
        if (has2)
            SetPersonInteger(ID, TreeColumns::Parent2, Parent2);
        return;
    }
    TSqliteStatement& q = Db().Cached(QStringLiteral("UPDATE PERSONS SET PARENT1=?1, PARENT2=?2 WHERE ID=?3"));
    q.Bind(1, Parent1);
    q.Bind(2, Parent2);
    q.Bind(3, ID);
    q.Execute();
}

int TTreeDataBase::AddCoupleRow(const TCoupleRow& Row)
{
    TSqliteStatement& q =
        RowInsert(FCouples, {TreeColumns::Partner1, TreeColumns::Partner2, TreeColumns::Relationship,
                             TreeColumns::MarriedDate, TreeColumns::MarriedPlace, TreeColumns::DivorcedDate});
    // An absent optional gives a null pointer, which the binder stores as NULL.
    auto text = [](const std::optional<QString>& v) { return v ? &*v : nullptr; };
    TRowBinder bind(q, FCouples.RowHas, FCouples.RowTexts);
    bind.Number(Row.Partner1);
    bind.Number(Row.Partner2);
    bind.Number(Row.Relationship);
    bind.Text(text(Row.MarriedDate));
    bind.Text(text(Row.MarriedPlace));
    bind.Text(text(Row.DivorcedDate));
    q.Execute();
    return static_cast<int>(Db().LastInsertRowId());
}

void TTreeDataBase::DeletePerson(int ID)
{
    DeleteRow(FPersons, ID);
}

bool TTreeDataBase::PersonExists(int ID)
{
    return RowExists(FPersons, ID);
}

int TTreeDataBase::GetPersonCount()
{
    return CountOf(FPersons);
}

int TTreeDataBase::GetFirstPersonID()
{
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT MIN(ID) FROM PERSONS"));
    // MIN over an empty table is NULL, which reads as 0, so 0 means no person.
    const int id = (q.Step() && !q.IsNull(0)) ? q.Int(0) : 0;
    q.Reset();
    return id;
}

namespace {

bool IsAscii(QByteArrayView bytes)
{
    // A byte of 0x80 or more only occurs inside a multi-byte UTF-8 sequence.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

char AsciiUpper(char c)
{
    // Upper-cases only a to z, whatever the locale, so a key stays the same length and can be
    // changed in place.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

TSqliteStatement& TTreeDataBase::SearchKeyQuery()
{
    // A name column the table lacks reads as NULL, which adds nothing.
    const QString sql = QStringLiteral("SELECT ID, %1, %2, %3, %4 FROM PERSONS ORDER BY ID")
                            .arg(OrNull(FPersons.Has(TreeColumns::FirstName), TreeColumns::FirstName),
                                 OrNull(FPersons.Has(TreeColumns::MiddleName), TreeColumns::MiddleName),
                                 OrNull(FPersons.Has(TreeColumns::Surname), TreeColumns::Surname),
                                 OrNull(FPersons.Has(TreeColumns::MarryName), TreeColumns::MarryName));
    return Db().Cached(sql);
}

/// Per person, in ascending identifier order, the search key: "FIRSTNAME",
/// "MIDDLENAME", "SURNAME" and "MARRYNAME" joined without separators (a NULL
/// contributing nothing), upper-cased. A key of plain ASCII is kept as bytes
/// (all such keys in one buffer); any other key as text.
struct TTreeDataBase::TSearchKeys {
    // The change count the keys were read at; -1 forces a rebuild on the next call.
    qint64 ReadAtChanges = -1;
    // `IDs`, `AsciiEnds` and `Unicode` get one entry per person, at the same position.
    std::vector<int> IDs;
    // An ASCII key runs from the previous entry's end to its own; a non-ASCII key's end equals the
    // previous end, giving an empty slice.
    std::vector<qsizetype> AsciiEnds; ///< end of each ASCII key in AsciiText (empty for other keys)
    QByteArray AsciiText;
    std::vector<QString> Unicode;     ///< upper-cased non-ASCII keys (null for ASCII keys)
};

const TTreeDataBase::TSearchKeys& TTreeDataBase::SearchKeys()
{
    TSqliteConnection& db = Db();
    const qint64 changes = db.TotalChanges();
    // Reused only while no write has happened on the connection since the keys were read.
    if (FSearchKeys && FSearchKeys->ReadAtChanges == changes)
        return *FSearchKeys;
    auto keys = std::make_unique<TSearchKeys>();
    TSqliteStatement& q = SearchKeyQuery();
    QByteArray& text = keys->AsciiText;
    while (q.Step()) {
        // The key goes straight into the buffer; a key that turns out not
        // to be ASCII moves out of it into its own text.
        const qsizetype start = text.size();
        // Columns 1 to 4 are the four names; a NULL adds no bytes. Example: "Ann", NULL, "Lee",
        // NULL append "AnnLee", which becomes "ANNLEE".
        for (int c = 1; c <= 4; ++c)
            text.append(q.Utf8View(c));
        keys->IDs.push_back(q.Int(0));
        char* key = text.data() + start;
        const qsizetype length = text.size() - start;
        if (IsAscii(QByteArrayView(key, length))) {
            // Upper-cased in the buffer, byte by byte.
            for (qsizetype i = 0; i < length; ++i)
                key[i] = AsciiUpper(key[i]);
            keys->Unicode.emplace_back();
        } else {
            keys->Unicode.push_back(QString::fromUtf8(key, length).toUpper());
            // The bytes just appended are removed from the ASCII buffer, so it holds ASCII keys
            // only.
            text.truncate(start);
        }
        keys->AsciiEnds.push_back(text.size());
    }
    q.Reset();
    // Rows read inside a transaction may still be rolled back: those keys
    // serve this search only. Any later write moves the count on.
    keys->ReadAtChanges = db.InTransaction() ? -1 : changes;
    FSearchKeys = std::move(keys);
    return *FSearchKeys;
}

void TTreeDataBase::PrepareSearch()
{
    // Builds the cache ahead of time, so the first `SearchPerson` does not pay for the read.
    SearchKeys();
}

void TTreeDataBase::SearchPerson(const QString& s, TIDList& IDList)
{
    const TSearchKeys& keys = SearchKeys();
    // The needle is upper-cased the same way as non-ASCII keys; ASCII keys were upper-cased byte
    // by byte, which agrees for a to z.
    const QString needle = s.toUpper();
    const QByteArray asciiNeedle = needle.toUtf8();
    const bool needleAscii = IsAscii(asciiNeedle);
    const QByteArrayView text(keys.AsciiText);
    qsizetype start = 0;
    // Appends matching IDs in ascending order without clearing `IDList`.
    for (size_t i = 0; i < keys.IDs.size(); ++i) {
        const QByteArrayView asciiKey = text.sliced(start, keys.AsciiEnds[i] - start);
        start = keys.AsciiEnds[i];
        const QString& unicodeKey = keys.Unicode[i];
        bool match;
        // An empty needle matches only a person whose four names are all empty or NULL; a
        // non-ASCII key is never empty, so it never matches then.
        if (!unicodeKey.isNull())
            match = !needle.isEmpty() && unicodeKey.contains(needle);
        else if (needle.isEmpty())
            match = asciiKey.isEmpty();
        else
            // Upper-casing ASCII gives ASCII, byte by byte: an ASCII key
            // never holds a needle that is not ASCII once upper-cased.
            match = needleAscii && asciiKey.contains(QByteArrayView(asciiNeedle));
        if (match)
            IDList.append(keys.IDs[i]);
    }
}

void TTreeDataBase::GetSearchKeys(TIDList& IDs, QList<QByteArray>& Keys)
{
    // Reads the database afresh: keys are neither cached nor upper-cased, and are UTF-8 bytes in
    // ascending ID order. Both lists are appended to.
    TSqliteStatement& q = SearchKeyQuery();
    while (q.Step()) {
        QByteArray key;
        for (int c = 1; c <= 4; ++c)
            key.append(q.Utf8View(c));
        IDs.append(q.Int(0));
        Keys.append(key);
    }
    q.Reset();
}

QString TTreeDataBase::GetPersonString(int ID, const QString& DataName, const QString& Default)
{
    return GetString(FPersons, ID, DataName, Default);
}

void TTreeDataBase::SetPersonString(int ID, const QString& DataName, const QString& Value)
{
    // An empty text is stored as empty text, never as NULL.
    const QString v = Value.isNull() ? QStringLiteral("") : Value;
    SetValue(FPersons, ID, DataName, &v, nullptr);
}

bool TTreeDataBase::GetPersonBoolean(int ID, const QString& DataName, bool Default)
{
    return GetBoolean(FPersons, ID, DataName, Default);
}

void TTreeDataBase::SetPersonBoolean(int ID, const QString& DataName, bool Value)
{
    const int v = Value ? 1 : 0;
    SetValue(FPersons, ID, DataName, nullptr, &v);
}

int TTreeDataBase::GetPersonInteger(int ID, const QString& DataName, int Default)
{
    return GetInteger(FPersons, ID, DataName, Default);
}

void TTreeDataBase::SetPersonInteger(int ID, const QString& DataName, int Value)
{
    SetValue(FPersons, ID, DataName, nullptr, &Value);
}

QString TTreeDataBase::GetPersonNote(int ID)
{
    // Without a NOTE column, reads give a null text and `SetPersonNote` does nothing, instead of
    // `ColumnIndex` throwing.
    if (!FPersons.Has(TreeColumns::Note))
        return QString();
    return GetString(FPersons, ID, TreeColumns::Note, QString());
}

void TTreeDataBase::SetPersonNote(int ID, const QString& Note)
{
    if (!FPersons.Has(TreeColumns::Note))
        return;
    const QString v = Note.isNull() ? QStringLiteral("") : Note;
    SetValue(FPersons, ID, TreeColumns::Note, &v, nullptr);
}

QImage TTreeDataBase::GetPersonPhoto(int ID)
{
    // The bytes are the stored PHOTO blob, which `SetPersonPhoto` writes as PNG.
    return ValueText::ImageFromBytes(GetPersonPhotoBytes(ID));
}

QByteArray TTreeDataBase::GetPersonPhotoBytes(int ID)
{
    if (!FPersons.Has(TreeColumns::Photo))
        return QByteArray();
    TSqliteStatement* q = nullptr;
    if (!ReadValue(FPersons, ID, TreeColumns::Photo, q))
        return QByteArray();
    const QByteArray bytes = q->Blob(0);
    q->Reset();
    return bytes;
}

void TTreeDataBase::SetPersonPhoto(int ID, const QImage& Photo)
{
    // A missing person is a quiet no-op; a missing PHOTO column still makes `Column` throw.
    if (!PersonExists(ID))
        return;
    TSqliteStatement& q = Db().Cached(
        QStringLiteral("UPDATE PERSONS SET %1=?1 WHERE ID=?2").arg(Column(FPersons, TreeColumns::Photo)));
    q.BindBlob(1, ValueText::ImageToPng(Photo));
    q.Bind(2, ID);
    q.Execute();
}

// --- couples ----------------------------------------------------------------

int TTreeDataBase::AddCouple(int Partner1, int Partner2)
{
    const bool has1 = FCouples.Has(TreeColumns::Partner1);
    const bool has2 = FCouples.Has(TreeColumns::Partner2);
    QString sql;
    // ?2 can stand alone in the PARTNER2-only text, since SQLite takes numbered parameters as
    // written; the Bind calls follow the same flags.
    if (has1 && has2)
        sql = QStringLiteral("INSERT INTO COUPLES (PARTNER1, PARTNER2) VALUES (?1, ?2)");
    else if (has1)
        sql = QStringLiteral("INSERT INTO COUPLES (PARTNER1) VALUES (?1)");
    else if (has2)
        sql = QStringLiteral("INSERT INTO COUPLES (PARTNER2) VALUES (?2)");
    else
        sql = QStringLiteral("INSERT INTO COUPLES DEFAULT VALUES");
    TSqliteStatement& q = Db().Cached(sql);
    if (has1)
        q.Bind(1, Partner1);
    if (has2)
        q.Bind(2, Partner2);
    q.Execute();
    // The rowid is narrowed to int like every ID here.
    return static_cast<int>(Db().LastInsertRowId());
}

void TTreeDataBase::DeleteCouple(int ID)
{
    DeleteRow(FCouples, ID);
}

void TTreeDataBase::GetCouples(int ID, TIDList& PartnerList)
{
    // Both partner columns are required; with either missing the list stays empty.
    PartnerList.clear();
    if (!FCouples.Has(TreeColumns::Partner1) || !FCouples.Has(TreeColumns::Partner2))
        return;
    // UNION drops the duplicate when one couple names the same person twice, and ORDER BY 1 sorts
    // by couple ID.
    ListIDs(QStringLiteral("SELECT ID FROM COUPLES WHERE PARTNER1=?1 UNION "
                           "SELECT ID FROM COUPLES WHERE PARTNER2=?1 ORDER BY 1"),
            ID, PartnerList);
}

void TTreeDataBase::GetPartners(int ID, TIDList& PartnerList)
{
    PartnerList.clear();
    if (!FCouples.Has(TreeColumns::Partner1) || !FCouples.Has(TreeColumns::Partner2))
        return;
    TSqliteStatement& q = Db().Cached(QStringLiteral(
        "SELECT ID, PARTNER1, PARTNER2 FROM COUPLES WHERE PARTNER1=?1 UNION "
        "SELECT ID, PARTNER1, PARTNER2 FROM COUPLES WHERE PARTNER2=?1 ORDER BY 1"));
    q.Bind(1, ID);
    while (q.Step()) {
        // NULL reads as 0, and zero or negative partners are not listed, so a couple without a
        // second partner adds nothing.
        const int p1 = q.IsNull(1) ? 0 : q.Int(1);
        const int p2 = q.IsNull(2) ? 0 : q.Int(2);
        // The person is left out of their own list; a partner found in several couples is appended
        // once per couple.
        if (p1 != ID && p1 > 0)
            PartnerList.append(p1);
        if (p2 != ID && p2 > 0)
            PartnerList.append(p2);
    }
    q.Reset();
}

QString TTreeDataBase::GetCoupleString(int ID, const QString& DataName, const QString& Default)
{
    return GetString(FCouples, ID, DataName, Default);
}

void TTreeDataBase::SetCoupleString(int ID, const QString& DataName, const QString& Value)
{
    const QString v = Value.isNull() ? QStringLiteral("") : Value;
    SetValue(FCouples, ID, DataName, &v, nullptr);
}

bool TTreeDataBase::GetCoupleBoolean(int ID, const QString& DataName, bool Default)
{
    return GetBoolean(FCouples, ID, DataName, Default);
}

void TTreeDataBase::SetCoupleBoolean(int ID, const QString& DataName, bool Value)
{
    const int v = Value ? 1 : 0;
    SetValue(FCouples, ID, DataName, nullptr, &v);
}

int TTreeDataBase::GetCoupleInteger(int ID, const QString& DataName, int Default)
{
    return GetInteger(FCouples, ID, DataName, Default);
}

void TTreeDataBase::SetCoupleInteger(int ID, const QString& DataName, int Value)
{
    SetValue(FCouples, ID, DataName, nullptr, &Value);
}

// --- children and parents ---------------------------------------------------

void TTreeDataBase::GetChilds(int ID, TIDList& ChildList)
{
    // With neither parent column the list stays empty.
    ChildList.clear();
    const bool has1 = FPersons.Has(TreeColumns::Parent1);
    const bool has2 = FPersons.Has(TreeColumns::Parent2);
    if (has1 && has2)
        ListIDs(QStringLiteral("SELECT ID FROM PERSONS WHERE PARENT1=?1 UNION "
                               "SELECT ID FROM PERSONS WHERE PARENT2=?1 ORDER BY 1"),
                ID, ChildList);
    else if (has1 || has2)
        ListIDs(QStringLiteral("SELECT ID FROM PERSONS WHERE %1=?1 ORDER BY ID")
                    .arg(has1 ? TreeColumns::Parent1 : TreeColumns::Parent2),
                ID, ChildList);
}

bool TTreeDataBase::HasChild(int ID)
{
    const bool has1 = FPersons.Has(TreeColumns::Parent1);
    const bool has2 = FPersons.Has(TreeColumns::Parent2);
    if (!has1 && !has2)
        return false;
    QString sql;
    // Two EXISTS probes, each able to use its own parent index.
    if (has1 && has2)
        sql = QStringLiteral("SELECT EXISTS(SELECT 1 FROM PERSONS WHERE PARENT1=?1) OR "
                             "EXISTS(SELECT 1 FROM PERSONS WHERE PARENT2=?1)");
    else
        sql = QStringLiteral("SELECT EXISTS(SELECT 1 FROM PERSONS WHERE %1=?1)")
                  .arg(has1 ? TreeColumns::Parent1 : TreeColumns::Parent2);
    TSqliteStatement& q = Db().Cached(sql);
    q.Bind(1, ID);
    // Without a row, or with 0, there is no child.
    const bool found = q.Step() && q.Int(0) != 0;
    q.Reset();
    return found;
}

bool TTreeDataBase::HasOwnChild(int ID, int PersonID)
{
    const bool has1 = FPersons.Has(TreeColumns::Parent1);
    const bool has2 = FPersons.Has(TreeColumns::Parent2);
    if (!has1 && !has2)
        return false;
    if (!has1 || !has2)
        return HasChild(ID); // one parent column: every child's other parent is "NULL", never skipped
    TSqliteStatement& q = Db().Cached(QStringLiteral(
        "SELECT ID, PARENT1, PARENT2 FROM PERSONS WHERE PARENT1=?1 UNION "
        "SELECT ID, PARENT1, PARENT2 FROM PERSONS WHERE PARENT2=?1 ORDER BY 1"));
    q.Bind(1, ID);
    bool own = false;
    while (q.Step()) {
        // A child is skipped only when both parents are set and one of them is `PersonID`.
        // Example: (ID, PersonID) is skipped; (ID, NULL) and (ID, 0) count as own.
        const bool skipped = !q.IsNull(1) && !q.IsNull(2) && (q.Int(1) == PersonID || q.Int(2) == PersonID);
        if (!skipped) {
            own = true;
            break;
        }
    }
    q.Reset();
    return own;
}

void TTreeDataBase::GetParents(int ID, TIDList& ParentList)
{
    const bool has1 = FPersons.Has(TreeColumns::Parent1);
    const bool has2 = FPersons.Has(TreeColumns::Parent2);
    // Absent columns read as NULL, so column positions 0 and 1 stay fixed.
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT %1, %2 FROM PERSONS WHERE ID=?1")
                                          .arg(OrNull(has1, TreeColumns::Parent1),
                                               OrNull(has2, TreeColumns::Parent2)));
    q.Bind(1, ID);
    // Appends to `ParentList` without clearing it; a missing person adds nothing.
    if (q.Step()) {
        for (int c = 0; c < 2; ++c) {
            const int p = q.IsNull(c) ? 0 : q.Int(c);
            // Zero, negative or NULL parents are not listed.
            if (p > 0)
                ParentList.append(p);
        }
    }
    q.Reset();
}

bool TTreeDataBase::HasParents(int ID)
{
    // A fresh local list, so `GetParents`' append does not matter here.
    TIDList parents;
    GetParents(ID, parents);
    return !parents.isEmpty();
}

// --- photos -----------------------------------------------------------------

void TTreeDataBase::GetPhotos(int ID, TIDList& PhotoList)
{
    PhotoList.clear();
    // Newest photos first; without TAKENTIME the first key is NULL for every row, leaving ID
    // descending as the order.
    ListIDs(QStringLiteral("SELECT ID FROM PHOTOS WHERE PERSONID=?1 ORDER BY %1 DESC, ID DESC")
                .arg(OrNull(FPhotos.Has(TreeColumns::TakenTime), TreeColumns::TakenTime)),
            ID, PhotoList);
}

namespace {

QByteArray ReadWholeDevice(QIODevice& device)
{
    // A random-access device is rewound so the whole content is read, not just what follows its
    // current position. A sequential one yields only what is still unread.
    if (!device.isSequential())
        device.seek(0);
    return device.readAll();
}

} // namespace

int TTreeDataBase::AddPhoto(int PersonID, const QDateTime& TakenTime, QIODevice& Photo, const QImage& Thumbnail)
{
    // The whole photo is held in memory while it is inserted.
    const QByteArray content = ReadWholeDevice(Photo);
    TSqliteStatement& q = Db().Cached(
        QStringLiteral("INSERT INTO PHOTOS (PERSONID, TAKENTIME, PHOTO, THUMBNAIL, NOTE) VALUES (?1, ?2, ?3, ?4, NULL)"));
    q.Bind(1, PersonID);
    q.Bind(2, ValueText::FromDateTime(TakenTime));
    // A null array becomes an empty blob, so PHOTO is never NULL, which `ReadValue` would treat as
    // no photo.
    q.BindBlob(3, content.isNull() ? QByteArray("") : content);
    // The thumbnail is stored as PNG, the same form as person photos.
    q.BindBlob(4, ValueText::ImageToPng(Thumbnail));
    q.Execute();
    return static_cast<int>(Db().LastInsertRowId());
}

void TTreeDataBase::DeletePhoto(int ID)
{
    DeleteRow(FPhotos, ID);
}

void TTreeDataBase::GetPhoto(int ID, QIODevice& PhotoStream)
{
    TSqliteStatement* q = nullptr;
    // A missing photo or a NULL blob writes nothing to the stream.
    if (!ReadValue(FPhotos, ID, TreeColumns::Photo, q))
        return;
    const QByteArray bytes = q->Blob(0);
    q->Reset();
    PhotoStream.write(bytes);
}

QImage TTreeDataBase::GetThumbnail(int ID)
{
    return ValueText::ImageFromBytes(GetThumbnailBytes(ID));
}

QByteArray TTreeDataBase::GetThumbnailBytes(int ID)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(FPhotos, ID, TreeColumns::Thumbnail, q))
        return QByteArray();
    const QByteArray bytes = q->Blob(0);
    q->Reset();
    return bytes;
}

QDateTime TTreeDataBase::GetPhotoTime(int ID, const QDateTime& Default)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(FPhotos, ID, TreeColumns::TakenTime, q))
        return Default;
    QDateTime t;
    if (q->Type(0) == SQLITE_FLOAT || q->Type(0) == SQLITE_INTEGER) {
        // Julian day number, as SQLite's own date functions keep it.
        const double jd = q->Double(0);
        // Julian days begin at noon; adding 0.5 moves the start to midnight. Example: jd = N.25
        // gives day N plus 0.75 × 86400000 ms = 64800000 ms, that is 18:00.
        t = QDateTime(QDate::fromJulianDay(static_cast<qint64>(jd + 0.5)), QTime(0, 0))
                .addMSecs(static_cast<qint64>((jd + 0.5 - std::floor(jd + 0.5)) * 86400000.0));
    } else {
        // Text goes through `ValueText::ToDateTime`; an invalid result, here or above, gives
        // `Default`.
        t = ValueText::ToDateTime(q->Text(0));
    }
    q->Reset();
    return t.isValid() ? t : Default;
}

void TTreeDataBase::SetPhotoTime(int ID, const QDateTime& TakenTime)
{
    // Stored as text, the same form `AddPhoto` writes.
    const QString v = ValueText::FromDateTime(TakenTime);
    SetValue(FPhotos, ID, TreeColumns::TakenTime, &v, nullptr);
}

QString TTreeDataBase::GetPhotoNote(int ID)
{
    return GetString(FPhotos, ID, TreeColumns::Note, QString());
}

void TTreeDataBase::SetPhotoNote(int ID, const QString& Note)
{
    const QString v = Note.isNull() ? QStringLiteral("") : Note;
    SetValue(FPhotos, ID, TreeColumns::Note, &v, nullptr);
}

// --- documents --------------------------------------------------------------

void TTreeDataBase::GetDocuments(int ID, TIDList& DocumentList)
{
    DocumentList.clear();
    // Oldest first by ID, unlike photos.
    ListIDs(QStringLiteral("SELECT ID FROM DOCUMENTS WHERE PERSONID=?1 ORDER BY ID"), ID, DocumentList);
}

int TTreeDataBase::AddDocument(int PersonID, const QString& FileType, const QString& Description, QIODevice& Document)
{
    // The temporary array from `ReadWholeDevice` lives until this call returns, which covers the
    // no-copy bind and `Execute` in the overload.
    return AddDocument(PersonID, FileType, Description, ReadWholeDevice(Document));
}

int TTreeDataBase::AddDocument(int PersonID, const QString& FileType, const QString& Description,
                               const QByteArray& content)
{
    TSqliteStatement& q = Db().Cached(QStringLiteral(
        "INSERT INTO DOCUMENTS (PERSONID, DESCRIPTION, FILETYPE, SIZE, DOCUMENT) VALUES (?1, ?2, ?3, ?4, ?5)"));
    q.Bind(1, PersonID);
    // Null texts become empty texts, so these columns are not NULL.
    q.Bind(2, Description.isNull() ? QStringLiteral("") : Description);
    q.Bind(3, FileType.isNull() ? QStringLiteral("") : FileType);
    // SIZE holds the byte length, bound as a 64-bit integer.
    q.Bind(4, static_cast<qint64>(content.size()));
    // Documents can be hundreds of megabytes: bound in place, not copied.
    q.BindBlobNoCopy(5, content);
    q.Execute();
    return static_cast<int>(Db().LastInsertRowId());
}

void TTreeDataBase::DeleteDocument(int ID)
{
    DeleteRow(FDocuments, ID);
}

void TTreeDataBase::GetDocument(int ID, QIODevice& Document)
{
    TSqliteStatement* q = nullptr;
    if (!ReadValue(FDocuments, ID, TreeColumns::Document, q))
        return;
    const QByteArray bytes = q->Blob(0);
    q->Reset();
    // A missing document writes nothing, so the device's content is unchanged.
    Document.write(bytes);
}

QString TTreeDataBase::GetDocumentDescription(int ID)
{
    return GetString(FDocuments, ID, TreeColumns::Description, QString());
}

void TTreeDataBase::SetDocumentDescription(int ID, const QString& Description)
{
    const QString v = Description.isNull() ? QStringLiteral("") : Description;
    SetValue(FDocuments, ID, TreeColumns::Description, &v, nullptr);
}

QString TTreeDataBase::GetDocumentType(int ID)
{
    return GetString(FDocuments, ID, TreeColumns::FileType, QString());
}

int TTreeDataBase::GetDocumentSize(int ID)
{
    // Read through `GetInteger`, so the stored 64-bit size is narrowed to int; 0 when missing.
    return GetInteger(FDocuments, ID, TreeColumns::Size, 0);
}

qint64 TTreeDataBase::LengthLimit(int newLimit)
{
    // Passed straight to the connection and returns whatever it reports.
    return Db().LengthLimit(newLimit);
}

// --- tree settings ----------------------------------------------------------

bool TTreeDataBase::ReadSettingValue(const QString& DataName, QString& value)
{
    // `Column` throws when SETTINGS has no VALUE column, before any SQL is prepared.
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT %1 FROM SETTINGS WHERE SETTING=?1")
                                          .arg(Column(FSettings, TreeColumns::Value)));
    q.Bind(1, DataName);
    // A key whose VALUE is NULL, such as a row that holds only a photo, counts as not found.
    const bool found = q.Step() && !q.IsNull(0);
    if (found)
        value = q.Text(0);
    q.Reset();
    return found;
}

void TTreeDataBase::UpsertSetting(const QString& DataName, const QString* value, const QByteArray* photo)
{
    // Column() checks that the file has the column before any SQL is built.
    const QString column = value ? TreeColumns::Value : TreeColumns::Photo;
    Column(FSettings, column);
    UpsertKeyValue(Db(), FSettings.Name, TreeColumns::Setting, DataName, column, value, photo);
}

QString TTreeDataBase::GetSettingString(const QString& DataName, const QString& Default)
{
    QString v;
    return ReadSettingValue(DataName, v) ? v : Default;
}

void TTreeDataBase::SetSettingString(const QString& DataName, const QString& DataValue)
{
    const QString v = DataValue.isNull() ? QStringLiteral("") : DataValue;
    UpsertSetting(DataName, &v, nullptr);
}

int TTreeDataBase::GetSettingInteger(const QString& DataName, int Default)
{
    QString v;
    // A stored text that `ValueText::ToInt` cannot read gives its default, here `Default`.
    return ReadSettingValue(DataName, v) ? ValueText::ToInt(v, Default) : Default;
}

void TTreeDataBase::SetSettingInteger(const QString& DataName, int DataValue)
{
    // Numbers are stored as text in VALUE, so readers parse them back through `ValueText`.
    const QString v = ValueText::FromInt(DataValue);
    UpsertSetting(DataName, &v, nullptr);
}

float TTreeDataBase::GetSettingSingle(const QString& DataName, float Default)
{
    QString v;
    return ReadSettingValue(DataName, v) ? ValueText::ToSingle(v, Default) : Default;
}

void TTreeDataBase::SetSettingSingle(const QString& DataName, float DataValue)
{
    const QString v = ValueText::FromSingle(DataValue);
    UpsertSetting(DataName, &v, nullptr);
}

bool TTreeDataBase::GetSettingBoolean(const QString& DataName, bool Default)
{
    QString v;
    return ReadSettingValue(DataName, v) ? ValueText::ToBool(v, Default) : Default;
}

void TTreeDataBase::SetSettingBoolean(const QString& DataName, bool DataValue)
{
    const QString v = ValueText::FromBool(DataValue);
    UpsertSetting(DataName, &v, nullptr);
}

QImage TTreeDataBase::GetSettingBitmap(const QString& DataName, const QImage& Default)
{
    TSqliteStatement& q = Db().Cached(QStringLiteral("SELECT %1 FROM SETTINGS WHERE SETTING=?1")
                                          .arg(Column(FSettings, TreeColumns::Photo)));
    q.Bind(1, DataName);
    QByteArray bytes;
    // No key, or a NULL PHOTO, leaves the bytes empty.
    if (q.Step() && !q.IsNull(0))
        bytes = q.Blob(0);
    q.Reset();
    const QImage image = ValueText::ImageFromBytes(bytes);
    // Whenever the decoded image is null, `Default` is returned.
    return image.isNull() ? Default : image;
}

void TTreeDataBase::SetSettingBitmap(const QString& DataName, const QImage& Bmp)
{
    // Stored as PNG in PHOTO; the key's VALUE is left to `UpsertKeyValue`.
    const QByteArray png = ValueText::ImageToPng(Bmp);
    UpsertSetting(DataName, nullptr, &png);
}

// --- whole rows ---------------------------------------------------------------

TTreeDataBase::TTableInfo& TTreeDataBase::RowTable(const QString& Table)
{
    // SETTINGS is not among them: it has no ID column, so whole-row access does not apply to it.
    for (TTableInfo* t : {&FPersons, &FCouples, &FPhotos, &FDocuments}) {
        if (t->Name == Table)
            return *t;
    }
    // Names match case-sensitively, so "persons" throws.
    throw EDatabaseError(QStringLiteral("no such table: %1").arg(Table), SQLITE_ERROR);
}

QStringList TTreeDataBase::TableColumns(const QString& Table)
{
    // Called for its check only: a closed tree has cleared column lists and would otherwise return
    // an empty list instead of throwing.
    Db();
    return RowTable(Table).Columns;
}

std::optional<TTreeDataBase::TRowValues> TTreeDataBase::ReadRow(const QString& Table, int ID)
{
    TTableInfo& info = RowTable(Table);
    QStringList quoted;
    // All of the file's columns in their stored order, so values line up with `TableColumns`.
    for (const QString& c : std::as_const(info.Columns))
        quoted << QuoteIdentifier(c);
    TSqliteStatement& q = Db().Cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID=?1").arg(quoted.join(QLatin1Char(',')), QuoteIdentifier(info.Name)));
    q.Bind(1, ID);
    // No row with this ID gives nullopt.
    if (!q.Step())
        return std::nullopt;
    TRowValues row;
    row.reserve(info.Columns.size());
    for (int c = 0; c < info.Columns.size(); ++c) {
        // Each value keeps its SQLite storage type: integers as qint64, reals as double, text as
        // QString, blobs as QByteArray, NULL as an invalid QVariant.
        switch (q.Type(c)) {
        case SQLITE_INTEGER:
            row.append(QVariant(q.Int64(c)));
            break;
        case SQLITE_FLOAT:
            row.append(QVariant(q.Double(c)));
            break;
        case SQLITE_TEXT:
            row.append(QVariant(q.Text(c)));
            break;
        case SQLITE_BLOB:
            row.append(QVariant(q.Blob(c)));
            break;
        default:
            row.append(QVariant());
            break;
        }
    }
    q.Reset();
    return row;
}

void TTreeDataBase::WriteRow(const QString& Table, int ID, const std::optional<TRowValues>& Row)
{
    TTableInfo& info = RowTable(Table);
    // The count check comes before the delete, so a wrong row leaves the table unchanged.
    if (Row && Row->size() != info.Columns.size())
        throw EDatabaseError(QStringLiteral("%1 values for the %2 columns of %3")
                                 .arg(Row->size())
                                 .arg(info.Columns.size())
                                 .arg(info.Name),
                             SQLITE_MISMATCH);
    // Writing is delete-then-insert, and a nullopt row only deletes; the ID comes back only if the
    // row supplies it in the ID column.
    DeleteRow(info, ID);
    if (!Row)
        return;
    QStringList quoted, marks;
    for (qsizetype c = 0; c < info.Columns.size(); ++c) {
        quoted << QuoteIdentifier(info.Columns[c]);
        marks << QStringLiteral("?%1").arg(c + 1);
    }
    TSqliteStatement& q = Db().Cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(QuoteIdentifier(info.Name), quoted.join(QLatin1Char(',')),
                                               marks.join(QLatin1Char(','))));
    for (int c = 0; c < Row->size(); ++c) {
        const QVariant& v = Row->at(c);
        const int index = c + 1;
        // Binds the four types `ReadRow` produces; any other type, int and bool included, binds
        // NULL.
        switch (v.typeId()) {
        case QMetaType::LongLong:
            q.Bind(index, v.toLongLong());
            break;
        case QMetaType::Double:
            q.Bind(index, v.toDouble());
            break;
        case QMetaType::QString:
            q.Bind(index, v.toString());
            break;
        case QMetaType::QByteArray:
            q.BindBlob(index, v.toByteArray());
            break;
        default:
            q.BindNull(index);
            break;
        }
    }
    q.Execute();
}

int TTreeDataBase::GetCoupleCount()
{
    return CountOf(FCouples);
}

int TTreeDataBase::GetPhotoCount()
{
    return CountOf(FPhotos);
}

int TTreeDataBase::GetDocumentCount()
{
    // Counts all rows, whoever they belong to.
    return CountOf(FDocuments);
}
