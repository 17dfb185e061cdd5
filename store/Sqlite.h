#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

/// The one error of the stores: its text is SQLite's message unchanged.
/// `Code()` is SQLite's primary result code (0 when the error did not come
/// from SQLite itself); the program shows only the text.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const std::string& message, int code = 0);
    explicit EDatabaseError(const QString& message, int code = 0);
    int Code() const noexcept { return FCode; }
    /// True when the file could not be used because another connection holds
    /// a lock on it (SQLITE_BUSY or SQLITE_LOCKED).
    bool IsBusy() const noexcept;

private:
    int FCode;
};

class TSqliteConnection;

/// A prepared statement. Owns its sqlite3_stmt; movable, not copyable.
/// Parameters are numbered from 1, result columns from 0.
class TSqliteStatement
{
public:
    TSqliteStatement() = default;
    TSqliteStatement(TSqliteConnection& connection, const QString& sql);
    ~TSqliteStatement();
    TSqliteStatement(TSqliteStatement&& other) noexcept;
    TSqliteStatement& operator=(TSqliteStatement&& other) noexcept;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    TSqliteStatement& Bind(int index, int value);
    TSqliteStatement& Bind(int index, qint64 value);
    TSqliteStatement& Bind(int index, double value);
    TSqliteStatement& Bind(int index, const QString& value);  ///< null QString binds NULL
    TSqliteStatement& BindBlob(int index, const QByteArray& value); ///< null array binds NULL
    /// Binds a blob without copying it (large contents): `bytes` must stay
    /// valid and unchanged until the statement is next reset. Never NULL.
    TSqliteStatement& BindBlobNoCopy(int index, QByteArrayView bytes);
    /// Binds UTF-8 text without copying it (bulk writers): `utf8` must stay
    /// valid and unchanged until the statement is next reset.
    TSqliteStatement& BindUtf8NoCopy(int index, QByteArrayView utf8);
    TSqliteStatement& BindNull(int index);

    /// Advances to the next row: true when a row is there, false when done.
    /// Throws EDatabaseError on failure (and resets the statement).
    bool Step();
    /// Runs a statement that returns no rows to its end, then resets it.
    void Execute();
    /// Resets the statement and clears its bindings so it can be reused.
    void Reset() noexcept;

    bool IsNull(int column) const;
    int Int(int column) const;
    qint64 Int64(int column) const;
    double Double(int column) const;
    QString Text(int column) const;
    /// The column's UTF-8 text without copying; valid until the next Step or Reset.
    QByteArrayView Utf8View(int column) const;
    /// The column as bytes: NULL gives a null array, a zero-length value an
    /// empty one that is not null.
    QByteArray Blob(int column) const;
    /// SQLite's storage class of the column in the current row.
    int Type(int column) const;

private:
    sqlite3_stmt* FStmt = nullptr;
    sqlite3* FDb = nullptr;
};

/// How a connection is opened.
struct TSqliteOpenOptions
{
    bool Create = true;          ///< create the file when it is missing (UTF-8)
    bool ReadOnly = false;       ///< never write: no creating, and every write fails
    bool Exclusive = false;      ///< locking_mode=EXCLUSIVE
    bool TempStoreMemory = true; ///< temp_store=MEMORY
    int BusyTimeoutMs = 0;       ///< wait this long for a lock (0: fail at once)
    bool SynchronousNormal = false;
    int PageSize = 0;            ///< page_size for a new file (0: SQLite's default)
};

/// One SQLite connection with the program's defensive settings: a file from
/// a stranger cannot act through its triggers, views or schema.
class TSqliteConnection
{
public:
    TSqliteConnection() = default;
    ~TSqliteConnection();
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    /// Opens `path`; throws EDatabaseError with SQLite's message on failure.
    void Open(const QString& path, const TSqliteOpenOptions& options);
    /// Finalises cached statements and closes; closing a closed connection does nothing.
    void Close() noexcept;
    bool IsOpen() const { return FDb != nullptr; }
    /// True when nothing can be written through this connection: opened
    /// read-only, or the file itself is write-protected.
    bool IsReadOnly() const;
    sqlite3* Handle() const { return FDb; }

    /// Runs SQL that returns no rows (may hold several statements).
    void Exec(const QString& sql);
    /// A statement kept for the life of the connection, reset and ready to bind.
    TSqliteStatement& Cached(const QString& sql);

    qint64 LastInsertRowId() const;
    /// SQLite's limit on the length of one text, blob or row for this
    /// connection, in bytes; `newLimit` >= 0 lowers (or raises up to the
    /// compiled maximum) it first.
    qint64 LengthLimit(int newLimit = -1);
    int Changes() const;
    /// Rows inserted, updated or deleted through this connection since it
    /// was opened (a rolled-back change counts too); 0 when closed.
    qint64 TotalChanges() const;
    bool InTransaction() const;

    /// Names of the ordinary tables (no views, no internal tables).
    QStringList TableNames();
    /// Column names of `table` in their stored order; empty when it does not exist.
    QStringList ColumnsOf(const QString& table);

    /// Raises the connection's last error as EDatabaseError.
    [[noreturn]] void Raise(int code) const;

private:
    sqlite3* FDb = nullptr;
    std::unordered_map<QString, std::unique_ptr<TSqliteStatement>> FCache;
};

/// Writes one value of a key/value table: updates `column` of the rows whose
/// `keyColumn` equals `key` exactly, or appends a row with the key when there
/// is none. Exactly one of `text` and `blob` is given; a null one writes NULL.
void UpsertKeyValue(TSqliteConnection& db, const QString& table, const QString& keyColumn, const QString& key,
                    const QString& column, const QString* text, const QByteArray* blob);

/// Quotes an SQL identifier ("name" with inner quotes doubled).
QString QuoteIdentifier(const QString& name);
