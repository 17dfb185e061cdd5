#pragma once

#include <QDateTime>
#include <QImage>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

#include "store/Sqlite.h"

class QIODevice;

/// List of person, couple, photo or document identifiers.
using TIDList = QList<int>;

/// The program's gateway to one tree file (an SQLite database with the tables
/// PERSONS, COUPLES, PHOTOS, DOCUMENTS and SETTINGS).
///
/// Opened on one file at a time, in exclusive locking mode. Every write is
/// committed when the operation returns, except inside a batch (see TBatch).
/// Every database failure is raised as EDatabaseError carrying SQLite's
/// message; unknown identifiers are never errors. Column names passed as
/// `DataName` are checked against the real columns of the open file. Not
/// thread-safe: one thread at a time.
class TTreeDataBase
{
public:
    TTreeDataBase();
    ~TTreeDataBase();
    TTreeDataBase(const TTreeDataBase&) = delete;
    TTreeDataBase& operator=(const TTreeDataBase&) = delete;

    /// Opens (creating if missing) the tree file at `s` and any missing table.
    /// Tables already there are used unchanged. Call only on a closed store.
    /// Every open refuses, with TreeUtils::EForeignSchemaError, a file whose
    /// schema holds triggers, views or indexes this program never creates.
    void OpenDB(const QString& s);
    /// OpenDB for a new file that nobody else sees until it is complete (the
    /// GEDCOM import's private file): nothing waits for the disk, and the
    /// indexes are built, only at SyncDB. Never for a file the user already
    /// has: a crash could leave it damaged.
    void OpenUnsyncedDB(const QString& s);
    /// Opens an existing tree file only to read it: nothing is created or
    /// written (missing optional tables read as empty), and every write
    /// throws EDatabaseError. OpenDB on a write-protected file does the same.
    void OpenReadOnlyDB(const QString& s);
    /// True while the open file cannot be written.
    bool IsReadOnly() const { return FReadOnly; }
    /// Builds the indexes a file opened by OpenUnsyncedDB still lacks and
    /// waits until everything written is on the disk; writes wait for the
    /// disk from then on. Call outside a batch.
    void SyncDB();
    /// Closes the file; closing a closed store does nothing. A batch still
    /// open is rolled back.
    void CloseDB();
    bool IsOpen() const;
    /// Full path of the file opened last.
    const QString& FileName() const { return FFileName; }

    /// One transaction around many operations, for bulk writers such as the
    /// GEDCOM import. Commit() writes it; destroying an uncommitted batch
    /// rolls it back. Batches do not nest.
    class TBatch
    {
    public:
        explicit TBatch(TTreeDataBase& db);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;
        void Commit();

    private:
        TTreeDataBase& FDb;
        bool FOpen = true;
    };

    // --- persons ---
    int AddPerson(int Sex);
    void DeletePerson(int ID);
    bool PersonExists(int ID);
    int GetPersonCount();
    int GetFirstPersonID();
    /// Appends every person whose joined names contain `s` (case-insensitive).
    /// The names are read once and kept until anything is written through
    /// the store, so that typing a search runs over memory, not the file.
    void SearchPerson(const QString& s, TIDList& IDList);
    /// Reads the names SearchPerson uses now when they are not kept yet, so
    /// that the next search runs over memory (for idle moments).
    void PrepareSearch();
    /// Appends every person's search key as SearchPerson builds it (the four
    /// names joined without separators, NULL as nothing, UTF-8) with its
    /// identifier, in ascending identifier order: for callers that search
    /// the same tree many times in a row.
    void GetSearchKeys(TIDList& IDs, QList<QByteArray>& Keys);
    QString GetPersonString(int ID, const QString& DataName, const QString& Default);
    void SetPersonString(int ID, const QString& DataName, const QString& Value);
    bool GetPersonBoolean(int ID, const QString& DataName, bool Default);
    void SetPersonBoolean(int ID, const QString& DataName, bool Value);
    int GetPersonInteger(int ID, const QString& DataName, int Default);
    void SetPersonInteger(int ID, const QString& DataName, int Value);
    QString GetPersonNote(int ID);
    void SetPersonNote(int ID, const QString& Note);
    /// The person's picture, or a null image.
    QImage GetPersonPhoto(int ID);
    /// The stored bytes of the person's picture (empty without one), for
    /// readers that decode it their own way.
    QByteArray GetPersonPhotoBytes(int ID);
    /// Stores the picture as PNG, or clears it for a null image.
    void SetPersonPhoto(int ID, const QImage& Photo);

    /// Every field of a new person, for writers that add many at once.
    struct TPersonRow
    {
        int Gender = 0;
        int Parent1 = 0;
        int Parent2 = 0;
        QString FirstName, MiddleName, Surname, MarryName;
        QString BirthDate, BirthPlace, DeathDate, DeathPlace;
        bool Alive = true;
        QString Note; ///< a null text leaves NOTE NULL, as AddPerson does
    };
    /// Adds a person with all fields in one statement. The row equals the
    /// one AddPerson(Gender) followed by the setters of these fields gives
    /// (a null text is written as empty text, as the setters do). Returns
    /// the new identifier.
    int AddPersonRow(const TPersonRow& Row);

    /// Sets PARENT1 and PARENT2 in one statement; the row equals the one the
    /// two SetPersonInteger calls give.
    void SetPersonParents(int ID, int Parent1, int Parent2);

    // --- couples ---
    int AddCouple(int Partner1, int Partner2);
    /// Every field of a new couple; fields left unset stay NULL, as after AddCouple.
    struct TCoupleRow
    {
        int Partner1 = 0;
        int Partner2 = 0;
        std::optional<int> Relationship;
        std::optional<QString> MarriedDate, MarriedPlace, DivorcedDate;
    };
    /// Adds a couple with all fields in one statement; the row equals the one
    /// AddCouple and the setters of the set fields give. Returns the new identifier.
    int AddCoupleRow(const TCoupleRow& Row);
    void DeleteCouple(int ID);
    void GetCouples(int ID, TIDList& PartnerList);
    void GetPartners(int ID, TIDList& PartnerList);
    QString GetCoupleString(int ID, const QString& DataName, const QString& Default);
    void SetCoupleString(int ID, const QString& DataName, const QString& Value);
    bool GetCoupleBoolean(int ID, const QString& DataName, bool Default);
    void SetCoupleBoolean(int ID, const QString& DataName, bool Value);
    int GetCoupleInteger(int ID, const QString& DataName, int Default);
    void SetCoupleInteger(int ID, const QString& DataName, int Value);

    // --- children and parents ---
    void GetChilds(int ID, TIDList& ChildList);
    bool HasChild(int ID);
    /// Whether `ID` has a child that is not also a child of `PersonID`.
    bool HasOwnChild(int ID, int PersonID);
    /// Appends PARENT1 and PARENT2 when greater than 0.
    void GetParents(int ID, TIDList& ParentList);
    bool HasParents(int ID);

    // --- photos ---
    /// Clears the list, then adds the person's photos, newest first.
    void GetPhotos(int ID, TIDList& PhotoList);
    /// Stores the whole content of `Photo` (read from its start) and the
    /// thumbnail as PNG. Returns the new identifier.
    int AddPhoto(int PersonID, const QDateTime& TakenTime, QIODevice& Photo, const QImage& Thumbnail);
    void DeletePhoto(int ID);
    /// Writes the stored picture file into `PhotoStream` at its position.
    void GetPhoto(int ID, QIODevice& PhotoStream);
    QImage GetThumbnail(int ID);
    /// The stored thumbnail file (PNG) undecoded; empty when there is none.
    QByteArray GetThumbnailBytes(int ID);
    QDateTime GetPhotoTime(int ID, const QDateTime& Default);
    void SetPhotoTime(int ID, const QDateTime& TakenTime);
    QString GetPhotoNote(int ID);
    void SetPhotoNote(int ID, const QString& Note);

    // --- documents ---
    void GetDocuments(int ID, TIDList& DocumentList);
    int AddDocument(int PersonID, const QString& FileType, const QString& Description, QIODevice& Document);
    /// AddDocument of content already in memory, without copying it.
    /// EDatabaseError (SQLITE_TOOBIG) when the row would exceed LengthLimit().
    int AddDocument(int PersonID, const QString& FileType, const QString& Description, const QByteArray& Content);
    void DeleteDocument(int ID);
    void GetDocument(int ID, QIODevice& Document);
    QString GetDocumentDescription(int ID);
    void SetDocumentDescription(int ID, const QString& Description);
    QString GetDocumentType(int ID);
    int GetDocumentSize(int ID);
    /// The longest text, blob or row the open file takes, in bytes (SQLite's
    /// length limit of the connection); `newLimit` >= 0 sets it first.
    qint64 LengthLimit(int newLimit = -1);

    // --- tree settings ---
    QString GetSettingString(const QString& DataName, const QString& Default);
    void SetSettingString(const QString& DataName, const QString& DataValue);
    int GetSettingInteger(const QString& DataName, int Default);
    void SetSettingInteger(const QString& DataName, int DataValue);
    float GetSettingSingle(const QString& DataName, float Default);
    void SetSettingSingle(const QString& DataName, float DataValue);
    bool GetSettingBoolean(const QString& DataName, bool Default);
    void SetSettingBoolean(const QString& DataName, bool DataValue);
    /// The decoded picture, or `Default` when missing, NULL or undecodable.
    QImage GetSettingBitmap(const QString& DataName, const QImage& Default);
    /// Stores the picture as PNG (NULL for a null image); "VALUE" untouched.
    void SetSettingBitmap(const QString& DataName, const QImage& Bmp);

    // --- whole rows (undo and redo of edits) ---
    /// One whole row of PERSONS, COUPLES, PHOTOS or DOCUMENTS as SQLite holds
    /// it: a value per column of the table, in stored order (qint64, double,
    /// QString, QByteArray, or a null QVariant for NULL).
    using TRowValues = QVariantList;
    /// The columns of PERSONS, COUPLES, PHOTOS or DOCUMENTS in this file, in
    /// stored order. Raises EDatabaseError for another table name.
    QStringList TableColumns(const QString& Table);
    /// The row with identifier ID, or nothing when there is none.
    std::optional<TRowValues> ReadRow(const QString& Table, int ID);
    /// Makes the row with identifier ID hold exactly `Row`, or removes it when
    /// `Row` is empty. A row of the wrong width raises EDatabaseError.
    void WriteRow(const QString& Table, int ID, const std::optional<TRowValues>& Row);

    /// Number of couples, photos and documents (for summaries).
    int GetCoupleCount();
    int GetPhotoCount();
    int GetDocumentCount();

private:
    struct TTableInfo
    {
        QString Name;
        QStringList Columns;   // real columns, in stored order
        QSet<QString> Upper;   // upper-cased, for lookups
        // Column names as callers pass them, and per-column statements, so
        // the many single-field reads and writes build no SQL.
        QHash<QString, int> Lookup;
        std::vector<std::unique_ptr<TSqliteStatement>> Select, Update;
        // The whole-row INSERT of AddPersonRow / AddCoupleRow: which of its
        // fields the table has, and the SQL; made on first use.
        std::vector<bool> RowHas;
        QString RowSql;
        std::unique_ptr<TSqliteStatement> RowStatement;
        std::vector<QByteArray> RowTexts; ///< UTF-8 of the texts bound last, kept for their capacity
        bool Has(const QString& column) const;
        void Reset();
    };

    TSqliteConnection& Db();
    TTableInfo& RowTable(const QString& Table);
    enum class TOpenMode { Synced, Unsynced, ReadOnly };
    void Open(const QString& s, TOpenMode mode);
    void EnsureIndexes();
    void EnsureTable(TTableInfo& info, const QString& createSql);
    void EnsureIndex(const TTableInfo& info, const QString& index, const QString& column, bool descending = false);
    /// The column's quoted name; raises EDatabaseError for a column the table lacks.
    QString Column(const TTableInfo& info, const QString& DataName) const;
    int CountOf(const TTableInfo& info);

    int ColumnIndex(TTableInfo& info, const QString& DataName);
    /// The INSERT over those of `columns` the table has (cached in `info`).
    TSqliteStatement& RowInsert(TTableInfo& info, std::initializer_list<QString> columns);
    bool ReadValue(TTableInfo& info, int ID, const QString& DataName, TSqliteStatement*& row);
    /// ID and the four name columns of every person, ascending (SearchPerson, GetSearchKeys).
    TSqliteStatement& SearchKeyQuery();
    QString GetString(TTableInfo& info, int ID, const QString& DataName, const QString& Default);
    int GetInteger(TTableInfo& info, int ID, const QString& DataName, int Default);
    bool GetBoolean(TTableInfo& info, int ID, const QString& DataName, bool Default);
    void SetValue(TTableInfo& info, int ID, const QString& DataName, const QString* text, const int* number);
    bool RowExists(const TTableInfo& info, int ID);
    void DeleteRow(const TTableInfo& info, int ID);
    void ListIDs(const QString& sql, int ID, TIDList& list);

    /// Finds the SETTINGS row of a key: returns its VALUE statement row or nullptr.
    void UpsertSetting(const QString& DataName, const QString* value, const QByteArray* photo);
    bool ReadSettingValue(const QString& DataName, QString& value);

    /// The search keys of every person, and the write count they were read at.
    struct TSearchKeys;
    /// Reads the search keys when none are kept or something was written since.
    const TSearchKeys& SearchKeys();

    QString FFileName;
    std::unique_ptr<TSqliteConnection> FConnection;
    std::unique_ptr<TSearchKeys> FSearchKeys;
    TTableInfo FPersons, FCouples, FPhotos, FDocuments, FSettings;
    bool FBatch = false;
    bool FIndexesDeferred = false;
    bool FReadOnly = false;
};
