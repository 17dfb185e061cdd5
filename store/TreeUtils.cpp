#include "store/TreeUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>
#include <stdexcept>

#include "store/Sqlite.h"
#include "store/ValueText.h"

namespace TreeUtils {

namespace {

QString& DataDirValue()
{
    static QString dir;
    return dir;
}

/// Opens an existing file with the tree store's connection settings. Reading
/// a path never creates a file.
void OpenTreeConnection(TSqliteConnection& db, const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(QStringLiteral("unable to open database file"), 14 /* SQLITE_CANTOPEN */);
    TSqliteOpenOptions options;
    options.Create = false;
    options.Exclusive = true;
    options.TempStoreMemory = true;
    db.Open(path, options);
}

bool HasTable(TSqliteConnection& db, const QString& table)
{
    return db.TableNames().contains(table, Qt::CaseInsensitive);
}

} // namespace

QString ResolveDataDir()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString path = QDir(documents).filePath(QStringLiteral("Velmora"));
    QDir().mkpath(path);
    if (!QFileInfo(path).isDir())
        throw std::runtime_error(QStringLiteral("Cannot create directory: %1").arg(path).toStdString());
    DataDirValue() = path;
    return path;
}

QString DataDir()
{
    return DataDirValue();
}

QString RandomDigits(int count)
{
    QString digits;
    digits.reserve(count);
    for (int i = 0; i < count; ++i)
        digits += QLatin1Char(static_cast<char>('0' + QRandomGenerator::global()->bounded(10)));
    return digits;
}

QString NewTreeFileName()
{
    const QDir dir(DataDir());
    for (;;) {
        const QString name = RandomDigits(8) + QStringLiteral(".db");
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

TTreeFileState ProbeTreeFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return TTreeFileState::NotTreeFile;
    try {
        TSqliteConnection db;
        OpenTreeConnection(db, path);
        const QStringList tables = db.TableNames();
        for (const char* name : {"SETTINGS", "PERSONS", "COUPLES"}) {
            if (!tables.contains(QLatin1String(name), Qt::CaseInsensitive))
                return TTreeFileState::NotTreeFile;
        }
        return TTreeFileState::TreeFile;
    } catch (const EDatabaseError& e) {
        return e.IsBusy() ? TTreeFileState::Busy : TTreeFileState::NotTreeFile;
    }
}

bool IsTreeFile(const QString& path)
{
    return ProbeTreeFile(path) == TTreeFileState::TreeFile;
}

int TreePersonCount(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    if (!HasTable(db, QStringLiteral("PERSONS")))
        return 0;
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT COUNT(*) FROM PERSONS"));
    const int n = q.Step() ? q.Int(0) : 0;
    q.Reset();
    return n;
}

QString ReadTreeName(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    if (!HasTable(db, QStringLiteral("SETTINGS")))
        return QString();
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE SETTING='TreeName'"));
    QString name;
    if (q.Step() && !q.IsNull(0))
        name = q.Text(0);
    q.Reset();
    return name;
}

void WriteTreeName(const QString& path, const QString& name)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    if (!HasTable(db, QStringLiteral("SETTINGS")))
        return;
    const QString v = name.isNull() ? QStringLiteral("") : name;
    UpsertKeyValue(db, QStringLiteral("SETTINGS"), QStringLiteral("SETTING"), QStringLiteral("TreeName"), QStringLiteral("VALUE"), &v,
                   nullptr);
}

QImage ReadTreePhoto(const QString& path, const QImage& defaultPicture)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    if (!HasTable(db, QStringLiteral("SETTINGS")))
        return defaultPicture;
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT PHOTO FROM SETTINGS WHERE SETTING='TreePhoto'"));
    QByteArray bytes;
    if (q.Step() && !q.IsNull(0))
        bytes = q.Blob(0);
    q.Reset();
    const QImage image = ValueText::ImageFromBytes(bytes);
    return image.isNull() ? defaultPicture : image;
}

void WriteTreePhoto(const QString& path, const QImage& picture)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    if (!HasTable(db, QStringLiteral("SETTINGS")))
        return;
    const QByteArray png = ValueText::ImageToPng(picture);
    UpsertKeyValue(db, QStringLiteral("SETTINGS"), QStringLiteral("SETTING"), QStringLiteral("TreePhoto"), QStringLiteral("PHOTO"),
                   nullptr, &png);
}

void CompactTreeFile(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path);
    db.Exec(QStringLiteral("VACUUM"));
}

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

QString SizeText(qint64 bytes)
{
    const QLocale locale;
    double n = static_cast<double>(bytes);
    if (n > -1000 && n < 1000) {
        return locale.toString(static_cast<qlonglong>(bytes)) + QStringLiteral(" Bytes");
    }
    static const char* const units[] = {"KB", "MB", "GB"};
    for (const char* unit : units) {
        n /= 1024.0;
        if (n > -1000 && n < 1000)
            return locale.toString(n, 'f', 2) + QLatin1Char(' ') + QLatin1String(unit);
    }
    n /= 1024.0;
    return locale.toString(n, 'f', 2) + QStringLiteral(" TB");
}

QString GetVersionText()
{
    QStringList parts = QStringLiteral(VELMORA_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

void OpenWithShell(const QString& text)
{
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    QDesktopServices::openUrl(url);
}

QString DashedName(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(' '), QLatin1Char('-'));
    return s;
}

void ListFontFamilies(QStringList& list)
{
    for (const QString& family : QFontDatabase::families()) {
        if (!list.isEmpty() && list.last().compare(family, Qt::CaseInsensitive) == 0)
            continue;
        list << family;
    }
}

} // namespace TreeUtils
