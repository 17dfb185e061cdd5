#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

class TSqliteConnection;

/// Defaults of settings that several parts of the program read, so that
/// every reader means the same value as the window that shows it.
namespace SettingDefaults {
/// "ReduceSize": longest photo edge kept on import.
constexpr int ReduceSize = 800;
/// "MaxGenerations": the generation limit while "LimitGenerations" is on
/// and no number was stored yet.
constexpr int MaxGenerations = 3;
} // namespace SettingDefaults

/// The application's settings in "settings.db" of the data folder: a typed
/// key/value store whose values are kept as text (pictures as PNG).
///
/// Getters return their default for a missing row, a NULL value or text of
/// the wrong form, and never throw for those. Database failures (a file that
/// cannot be created or opened, a disk error) throw EDatabaseError with
/// SQLite's message. Every write is committed when the setter returns. Safe
/// to call from a background thread (the photo import reads "ReduceSize").
class TAppSettings
{
public:
    /// Opens or creates `file`; without one, "settings.db" in the data folder.
    explicit TAppSettings(const QString& file = QString());
    ~TAppSettings();
    TAppSettings(const TAppSettings&) = delete;
    TAppSettings& operator=(const TAppSettings&) = delete;

    /// Full path of the settings file.
    const QString& SettingsFile() const { return FSettingsFile; }

    bool Exists(const QString& Name);
    void Delete(const QString& Name);

    QString GetString(const QString& Name, const QString& Default);
    void SetString(const QString& Name, const QString& Value);
    int GetInteger(const QString& Name, int Default);
    void SetInteger(const QString& Name, int Value);
    /// Decimals are written locale-independently ("0.8") and read in that
    /// form or the user's locale form ("0,8" under German).
    float GetSingle(const QString& Name, float Default);
    void SetSingle(const QString& Name, float Value);
    bool GetBoolean(const QString& Name, bool Default);
    void SetBoolean(const QString& Name, bool Value);
    /// The decoded picture, or `Default` when missing, NULL or undecodable.
    QImage GetBitmap(const QString& Name, const QImage& Default);
    /// Stores the picture as PNG; a null or empty picture clears it. "VALUE"
    /// is not touched (it stays NULL on a new row).
    void SetBitmap(const QString& Name, const QImage& Bmp);

private:
    bool ReadValue(const QString& Name, QString& value);
    void WriteValue(const QString& Name, const QString& value);

    QString FSettingsFile;
    std::unique_ptr<TSqliteConnection> FConnection;
    std::mutex FMutex;
};
