/*
 * Stores application settings as rows of one SQLite table keyed by setting name, each with a text
 * VALUE and a PICTURE blob. The typed getters and setters convert through ValueText and funnel
 * into ReadValue, WriteValue or the picture queries. Every database call runs under FMutex, and
 * cached statements are reset after use so the next caller can rebind them. TBatch wraps several
 * writes in one transaction, committed by Commit and otherwise rolled back when it is destroyed.
 */
#include "settings/Settings.h"

#include <QDir>

#include "store/Sqlite.h"
#include "store/TreeUtils.h"
#include "store/ValueText.h"

TAppSettings::TAppSettings(const QString& file)
    : FSettingsFile(file.isEmpty() ? QDir(TreeUtils::DataDir()).filePath(QStringLiteral("settings.db")) : file)
    , FConnection(std::make_unique<TSqliteConnection>())
{
    TSqliteOpenOptions options;
    options.Create = true;
    options.Exclusive = false;
    options.SynchronousNormal = true;
    options.TempStoreMemory = true;
    options.PageSize = 8192;
    options.BusyTimeoutMs = 5000;
    FConnection->Open(FSettingsFile, options);
    try {
        // A table that reports no columns does not exist yet, so a new file gets the table and a
        // unique index on SETTING, which allows only one row per name.
        if (FConnection->ColumnsOf(QStringLiteral("SETTINGS")).isEmpty()) {
            FConnection->Exec(QStringLiteral(
                "CREATE TABLE SETTINGS (SETTING VARCHAR(256) NOT NULL, VALUE NVARCHAR(512), PICTURE BLOB, NOTE TEXT);"
                "CREATE UNIQUE INDEX IF NOT EXISTS index_setting ON SETTINGS (SETTING);"));
        }
    } catch (...) {
        // Closes the connection before rethrowing, since a constructor that throws runs no
        // destructor of TAppSettings.
        FConnection->Close();
        throw;
    }
}

TAppSettings::~TAppSettings() = default;

TAppSettings::TBatch::TBatch(TAppSettings& settings)
    : FSettings(settings)
{
    std::lock_guard lock(FSettings.FMutex);
    // BEGIN IMMEDIATE takes the write lock at once; FMutex is held only for this statement, so
    // calls from other threads on this connection run inside the open transaction.
    FSettings.FConnection->Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

TAppSettings::TBatch::~TBatch()
{
    // FOpen is cleared only by a successful Commit; if COMMIT throws, it stays set and ROLLBACK is
    // issued here.
    if (!FOpen)
        return;
    std::lock_guard lock(FSettings.FMutex);
    try {
        FSettings.FConnection->Exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing to do: a failed rollback leaves SQLite to roll back on close.
    }
}

void TAppSettings::TBatch::Commit()
{
    std::lock_guard lock(FSettings.FMutex);
    FSettings.FConnection->Exec(QStringLiteral("COMMIT"));
    FOpen = false;
}

bool TAppSettings::Exists(const QString& Name)
{
    std::lock_guard lock(FMutex);
    TSqliteStatement& q = FConnection->Cached(QStringLiteral("SELECT 1 FROM SETTINGS WHERE SETTING=?1"));
    q.Bind(1, Name);
    // A row counts even when its VALUE is NULL, unlike in ReadValue.
    const bool found = q.Step();
    q.Reset();
    return found;
}

void TAppSettings::Delete(const QString& Name)
{
    std::lock_guard lock(FMutex);
    TSqliteStatement& q = FConnection->Cached(QStringLiteral("DELETE FROM SETTINGS WHERE SETTING=?1"));
    q.Bind(1, Name);
    q.Execute();
}

bool TAppSettings::ReadValue(const QString& Name, QString& value)
{
    std::lock_guard lock(FMutex);
    TSqliteStatement& q = FConnection->Cached(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE SETTING=?1"));
    q.Bind(1, Name);
    // A NULL VALUE counts as absent, so the typed getters return their default.
    const bool found = q.Step() && !q.IsNull(0);
    if (found)
        value = q.Text(0);
    q.Reset();
    return found;
}

void TAppSettings::WriteValue(const QString& Name, const QString& value)
{
    const QString text = value.isNull() ? QStringLiteral("") : value;
    std::lock_guard lock(FMutex);
    UpsertKeyValue(*FConnection, QStringLiteral("SETTINGS"), QStringLiteral("SETTING"), Name, QStringLiteral("VALUE"),
                   &text, nullptr);
}

QString TAppSettings::GetString(const QString& Name, const QString& Default)
{
    QString v;
    return ReadValue(Name, v) ? v : Default;
}

void TAppSettings::SetString(const QString& Name, const QString& Value)
{
    WriteValue(Name, Value);
}

int TAppSettings::GetInteger(const QString& Name, int Default)
{
    QString v;
    return ReadValue(Name, v) ? ValueText::ToInt(v, Default) : Default;
}

void TAppSettings::SetInteger(const QString& Name, int Value)
{
    WriteValue(Name, ValueText::FromInt(Value));
}

float TAppSettings::GetSingle(const QString& Name, float Default)
{
    QString v;
    return ReadValue(Name, v) ? ValueText::ToSingle(v, Default) : Default;
}

void TAppSettings::SetSingle(const QString& Name, float Value)
{
    WriteValue(Name, ValueText::FromSingle(Value));
}

bool TAppSettings::GetBoolean(const QString& Name, bool Default)
{
    QString v;
    return ReadValue(Name, v) ? ValueText::ToBool(v, Default) : Default;
}

void TAppSettings::SetBoolean(const QString& Name, bool Value)
{
    WriteValue(Name, ValueText::FromBool(Value));
}

QImage TAppSettings::GetBitmap(const QString& Name, const QImage& Default)
{
    QByteArray bytes;
    {
        std::lock_guard lock(FMutex);
        TSqliteStatement& q = FConnection->Cached(QStringLiteral("SELECT PICTURE FROM SETTINGS WHERE SETTING=?1"));
        q.Bind(1, Name);
        if (q.Step() && !q.IsNull(0))
            bytes = q.Blob(0);
        q.Reset();
    }
    // Decoding runs after the lock is released; a missing row, a NULL picture or bytes that give a
    // null image all return Default.
    const QImage image = ValueText::ImageFromBytes(bytes);
    return image.isNull() ? Default : image;
}

void TAppSettings::SetBitmap(const QString& Name, const QImage& Bmp)
{
    // Encoding to PNG happens before the lock is taken, so only the database write runs while it
    // is held.
    const QByteArray png = ValueText::ImageToPng(Bmp);
    std::lock_guard lock(FMutex);
    UpsertKeyValue(*FConnection, QStringLiteral("SETTINGS"), QStringLiteral("SETTING"), Name, QStringLiteral("PICTURE"),
                   nullptr, &png);
}
