/*
 * Wraps the SQLite C API. EDatabaseError carries SQLite's message and code, and TSqliteStatement
 * owns one prepared statement for binding, stepping and reading columns. TSqliteConnection opens a
 * file with defensive settings, runs SQL, and keeps one prepared statement per exact SQL text in a
 * cache. Cached statements live until Close, which destroys them, and so finalizes them, before
 * closing the handle. Prepare, bind, step, exec and open failures all become EDatabaseError, with
 * the connection's message when a handle exists. UpsertKeyValue builds a key/value write from
 * cached statements, using QuoteIdentifier for the interpolated names.
 */
#include "store/Sqlite.h"

#include <sqlite3.h>

#include <utility>

EDatabaseError::EDatabaseError(const std::string& message, int code)
    : std::runtime_error(message)
    , FCode(code)
{
}

EDatabaseError::EDatabaseError(const QString& message, int code)
    : std::runtime_error(message.toStdString())
    , FCode(code)
{
}

bool EDatabaseError::IsBusy() const noexcept
{
    // Connections enable extended result codes, so the stored code may be an extended one. Its low
    // byte is the primary code; SQLITE_BUSY_SNAPSHOT, for example, reduces to SQLITE_BUSY.
    const int primary = FCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// --- TSqliteStatement -------------------------------------------------------

TSqliteStatement::TSqliteStatement(TSqliteConnection& connection, const QString& sql)
    : FDb(connection.Handle())
{
    const QByteArray utf8 = sql.toUtf8();
    // No tail pointer is taken, so only the first statement in `sql` is prepared; Exec is the path
    // for several statements.
    const int rc = sqlite3_prepare_v2(FDb, utf8.constData(), static_cast<int>(utf8.size()), &FStmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        // Raise throws, so a statement whose preparation failed is never constructed.
        connection.Raise(rc);
    }
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStmt);
}

// The moved-from object keeps null handles, and finalizing a null statement does nothing.
TSqliteStatement::TSqliteStatement(TSqliteStatement&& other) noexcept
    : FStmt(std::exchange(other.FStmt, nullptr))
    , FDb(std::exchange(other.FDb, nullptr))
{
}

TSqliteStatement& TSqliteStatement::operator=(TSqliteStatement&& other) noexcept
{
    // Without the self-check, moving onto itself would finalize the statement that is kept.
    if (this != &other) {
        sqlite3_finalize(FStmt);
        FStmt = std::exchange(other.FStmt, nullptr);
        FDb = std::exchange(other.FDb, nullptr);
    }
    return *this;
}

namespace {

[[noreturn]] void RaiseDb(sqlite3* db, int rc)
{
    // Without a handle only the code is known, so the code's generic text is used instead.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw EDatabaseError(std::string(message ? message : "unknown database error"),
                         db ? sqlite3_extended_errcode(db) : rc);
}

void CheckBind(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        RaiseDb(db, rc);
}

} // namespace

TSqliteStatement& TSqliteStatement::Bind(int index, int value)
{
    CheckBind(FDb, sqlite3_bind_int(FStmt, index, value));
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, qint64 value)
{
    CheckBind(FDb, sqlite3_bind_int64(FStmt, index, value));
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, double value)
{
    CheckBind(FDb, sqlite3_bind_double(FStmt, index, value));
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, const QString& value)
{
    // A null QString binds NULL, while an empty but non-null one binds empty text. The length is
    // in bytes: two per UTF-16 unit.
    if (value.isNull())
        return BindNull(index);
    // SQLite keeps its own copy, so the temporary UTF-16 buffer may go.
    CheckBind(FDb, sqlite3_bind_text16(FStmt, index, value.utf16(),
                                       static_cast<int>(value.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
    return *this;
}

TSqliteStatement& TSqliteStatement::BindBlob(int index, const QByteArray& value)
{
    if (value.isNull())
        return BindNull(index);
    CheckBind(FDb, sqlite3_bind_blob64(FStmt, index, value.constData(),
                                       static_cast<sqlite3_uint64>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

TSqliteStatement& TSqliteStatement::BindBlobNoCopy(int index, QByteArrayView bytes)
{
    // A null data pointer would bind NULL, so "" keeps a zero-length blob a value. SQLITE_STATIC
    // is why the caller must keep the bytes alive.
    CheckBind(FDb, sqlite3_bind_blob64(FStmt, index, bytes.data() ? bytes.data() : "",
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC));
    return *this;
}

TSqliteStatement& TSqliteStatement::BindUtf8NoCopy(int index, QByteArrayView utf8)
{
    // A null pointer would bind NULL; empty text stays text.
    CheckBind(FDb, sqlite3_bind_text(FStmt, index, utf8.data() ? utf8.data() : "",
                                     static_cast<int>(utf8.size()), SQLITE_STATIC));
    return *this;
}

TSqliteStatement& TSqliteStatement::BindNull(int index)
{
    CheckBind(FDb, sqlite3_bind_null(FStmt, index));
    return *this;
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message and code are read before Reset, so the exception carries the step's own error.
    const std::string message = sqlite3_errmsg(FDb);
    const int code = sqlite3_extended_errcode(FDb);
    Reset();
    throw EDatabaseError(message, code);
}

void TSqliteStatement::Execute()
{
    // Any rows are discarded. The final Reset clears the bindings, so buffers bound without
    // copying are no longer referenced afterwards.
    while (Step()) {
    }
    Reset();
}

void TSqliteStatement::Reset() noexcept
{
    // A default-constructed or moved-from statement has no handle to reset.
    if (FStmt) {
        sqlite3_reset(FStmt);
        sqlite3_clear_bindings(FStmt);
    }
}

bool TSqliteStatement::IsNull(int column) const
{
    // The column readers are meaningful only after Step returned true and before the next Step or
    // Reset.
    return sqlite3_column_type(FStmt, column) == SQLITE_NULL;
}

int TSqliteStatement::Int(int column) const
{
    return sqlite3_column_int(FStmt, column);
}

qint64 TSqliteStatement::Int64(int column) const
{
    return sqlite3_column_int64(FStmt, column);
}

double TSqliteStatement::Double(int column) const
{
    return sqlite3_column_double(FStmt, column);
}

QString TSqliteStatement::Text(int column) const
{
    // The pointer is fetched before the byte count, as SQLite requires after a text conversion.
    // For example, 10 bytes give 5 UTF-16 units. A NULL column gives a null QString.
    const void* data = sqlite3_column_text16(FStmt, column);
    const int bytes = sqlite3_column_bytes16(FStmt, column);
    if (!data)
        return QString();
    return QString(reinterpret_cast<const QChar*>(data), bytes / 2);
}

QByteArrayView TSqliteStatement::Utf8View(int column) const
{
    const unsigned char* data = sqlite3_column_text(FStmt, column);
    // The view points into SQLite's own buffer and is not copied.
    const int bytes = sqlite3_column_bytes(FStmt, column);
    if (!data)
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char*>(data), bytes);
}

QByteArray TSqliteStatement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(FStmt, column);
    const int bytes = sqlite3_column_bytes(FStmt, column);
    // SQLite gives no pointer for a zero-length blob; it is still a value
    // (an empty document), not NULL, and must be written back as one.
    if (!data)
        return sqlite3_column_type(FStmt, column) == SQLITE_NULL ? QByteArray() : QByteArray("");
    return QByteArray(static_cast<const char*>(data), bytes);
}

int TSqliteStatement::Type(int column) const
{
    return sqlite3_column_type(FStmt, column);
}

// --- TSqliteConnection ------------------------------------------------------

TSqliteConnection::~TSqliteConnection()
{
    Close();
}

void TSqliteConnection::Open(const QString& path, const TSqliteOpenOptions& options)
{
    // Reopening is allowed: any earlier handle and its cached statements are released first.
    Close();
    // NOMUTEX drops SQLite's per-connection mutex, so callers must not use one connection from two
    // threads at once.
    int flags = (options.ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // A read-only open never creates the file.
    if (options.Create && !options.ReadOnly)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    // SQLite may return a handle even on failure; it supplies the message and is then closed.
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw EDatabaseError(message, code);
    }
    FDb = db;
    // Extended codes are needed for the SQLITE_READONLY_ROLLBACK test below and for IsBusy's
    // masking.
    sqlite3_extended_result_codes(FDb, 1);
    // Files also come from outside: never let their schema run code on us.
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    try {
        if (options.BusyTimeoutMs > 0)
            sqlite3_busy_timeout(FDb, options.BusyTimeoutMs);
        QString pragmas = QStringLiteral("PRAGMA trusted_schema=OFF;");
        // SQLite honours page_size only before the file has content, so it affects only new files.
        if (options.PageSize > 0)
            pragmas += QStringLiteral("PRAGMA page_size=%1;").arg(options.PageSize);
        if (options.Create && !options.ReadOnly)
            pragmas += QStringLiteral("PRAGMA encoding='UTF-8';");
        pragmas += options.Exclusive ? QStringLiteral("PRAGMA locking_mode=EXCLUSIVE;")
                                     : QStringLiteral("PRAGMA locking_mode=NORMAL;");
        if (options.SynchronousNormal)
            pragmas += QStringLiteral("PRAGMA synchronous=NORMAL;");
        if (options.TempStoreMemory)
            pragmas += QStringLiteral("PRAGMA temp_store=MEMORY;");
        Exec(pragmas);
        if (options.ReadOnly)
            Exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
    } catch (const EDatabaseError& e) {
        Close();
        // Any error other than an interrupted write found by a read-only open is rethrown after
        // closing.
        if (!options.ReadOnly || e.Code() != SQLITE_READONLY_ROLLBACK)
            throw;
        // A write that a crash interrupted left its journal: only a writer
        // may undo it. Undoing it restores the file as it was last
        // committed; then it is read as asked.
        TSqliteOpenOptions writer = options;
        writer.ReadOnly = false;
        writer.Create = false;
        // The writer's first read undoes the interrupted write. The connection is then closed and
        // reopened with the caller's own options.
        Open(path, writer);
        Exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
        Close();
        Open(path, options);
    } catch (...) {
        // Other exceptions also close the connection, so no half-configured handle stays open.
        Close();
        throw;
    }
}

void TSqliteConnection::Close() noexcept
{
    // Destroying the cached statements finalizes them before the handle they belong to is closed.
    FCache.clear();
    if (FDb) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
}

void TSqliteConnection::Exec(const QString& sql)
{
    if (!FDb)
        throw EDatabaseError(std::string("database is not open"), SQLITE_MISUSE);
    const QByteArray utf8 = sql.toUtf8();
    char* error = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first failure; statements before
    // it stay applied.
    const int rc = sqlite3_exec(FDb, utf8.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(FDb);
        sqlite3_free(error);
        throw EDatabaseError(message, sqlite3_extended_errcode(FDb));
    }
}

TSqliteStatement& TSqliteConnection::Cached(const QString& sql)
{
    // The key is the exact SQL text, and a failed prepare throws before anything is stored.
    // Callers share the statement, so one use must be finished before the same text is requested
    // again, because this Reset discards its rows and bindings.
    auto it = FCache.find(sql);
    if (it == FCache.end())
        it = FCache.emplace(sql, std::make_unique<TSqliteStatement>(*this, sql)).first;
    it->second->Reset();
    return *it->second;
}

bool TSqliteConnection::IsReadOnly() const
{
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 when "main" is absent, so
    // only 1 counts.
    return FDb && sqlite3_db_readonly(FDb, "main") == 1;
}

qint64 TSqliteConnection::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

qint64 TSqliteConnection::TotalChanges() const
{
    return FDb ? sqlite3_total_changes64(FDb) : 0;
}

qint64 TSqliteConnection::LengthLimit(int newLimit)
{
    if (!FDb)
        return 0;
    if (newLimit >= 0)
        sqlite3_limit(FDb, SQLITE_LIMIT_LENGTH, newLimit);
    // A limit of -1 only queries the value, so this returns the limit now in force. That may be
    // lower than `newLimit` when SQLite caps it.
    return sqlite3_limit(FDb, SQLITE_LIMIT_LENGTH, -1);
}

int TSqliteConnection::Changes() const
{
    return sqlite3_changes(FDb);
}

bool TSqliteConnection::InTransaction() const
{
    // Autocommit is off only inside an explicit transaction.
    return FDb && sqlite3_get_autocommit(FDb) == 0;
}

QStringList TSqliteConnection::TableNames()
{
    QStringList names;
    TSqliteStatement& q = Cached(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.Step())
        names << q.Text(0);
    // Resetting after the loop ends the statement's read of the schema.
    q.Reset();
    return names;
}

QStringList TSqliteConnection::ColumnsOf(const QString& table)
{
    QStringList columns;
    TSqliteStatement& q = Cached(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    q.Bind(1, table);
    while (q.Step())
        columns << q.Text(0);
    q.Reset();
    return columns;
}

void TSqliteConnection::Raise(int code) const
{
    RaiseDb(FDb, code);
}

void UpsertKeyValue(TSqliteConnection& db, const QString& table, const QString& keyColumn, const QString& key,
                    const QString& column, const QString* text, const QByteArray* blob)
{
    // Both statements use ?1 for the value and ?2 for the key; `text` wins when given.
    auto bindValue = [&](TSqliteStatement& q) {
        if (text)
            q.Bind(1, *text);
        else
            q.BindBlob(1, *blob);
        q.Bind(2, key);
    };
    // Names are interpolated into the SQL text and therefore quoted; the key and value are always
    // bound.
    const QString t = QuoteIdentifier(table);
    const QString k = QuoteIdentifier(keyColumn);
    const QString c = QuoteIdentifier(column);
    TSqliteStatement& update = db.Cached(QStringLiteral("UPDATE %1 SET %2=?1 WHERE %3=?2").arg(t, c, k));
    bindValue(update);
    update.Execute();
    // SQLite counts a matched row as changed even when its value stays the same. Zero therefore
    // means no row has the key. For example, the first write of a key inserts, and every later
    // write updates.
    if (db.Changes() > 0)
        return;
    // With %1 as the table, %2 as the column and %3 as the key, this inserts (key, value) as (?2,
    // ?1).
    TSqliteStatement& insert = db.Cached(QStringLiteral("INSERT INTO %1 (%3, %2) VALUES (?2, ?1)").arg(t, c, k));
    bindValue(insert);
    insert.Execute();
}

QString QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    // For example, my"tab becomes "my""tab".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
