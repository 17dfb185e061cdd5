/*
 * Works on tree files apart from the tree store: each operation opens its own local connection
 * through OpenTreeConnection, which refuses a missing path and opens read-only when only reading.
 * ProbeTreeFile classifies a file by its tables and by how opening fails. The name, photo and
 * person-count helpers read or upsert single rows. ForeignSchemaObjects lists triggers, views and
 * non-plain indexes, which DropForeignSchemaObjects then removes. The rest are small file, folder
 * and text helpers; DataDir returns only what ResolveDataDir stored.
 */
#include "store/TreeUtils.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "store/Sqlite.h"
#include "store/TreeColumns.h"
#include "store/ValueText.h"

namespace TreeUtils {

namespace {

// Function-local static, written only by ResolveDataDir; it stays empty until that call succeeds.
QString& DataDirValue()
{
    static QString dir;
    return dir;
}

enum class TAccess { Read, Write };

/// Opens an existing file with the tree store's connection settings. A path
/// is never created; a file only read is opened read-only, so that looking
/// at a tree (listing, counting) can never change it.
void OpenTreeConnection(TSqliteConnection& db, const QString& path, TAccess access)
{
    // Checked before Open because Create is false: a missing path or a folder throws an
    // EDatabaseError with code 14, so callers handle it like any failed open.
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(QStringLiteral("unable to open database file"), 14 /* SQLITE_CANTOPEN */);
    TSqliteOpenOptions options;
    options.Create = false;
    options.ReadOnly = access == TAccess::Read;
    options.Exclusive = true;
    options.TempStoreMemory = true;
    db.Open(path, options);
}

/// True when the file starts with the header every SQLite database has.
bool HasDatabaseHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the first 16 bytes including the trailing zero byte; a shorter file reads fewer
    // bytes and never matches.
    return file.read(16) == QByteArrayView("SQLite format 3\0", 16);
}

bool HasTable(TSqliteConnection& db, const QString& table)
{
    // Table names match regardless of letter case, as SQLite treats them.
    return db.TableNames().contains(table, Qt::CaseInsensitive);
}

} // namespace

QString ResolveDataDir()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString path = QDir(documents).filePath(QStringLiteral("Velmora"));
    // The result of mkpath is ignored; the isDir check decides, so an existing folder passes and a
    // file of that name throws.
    QDir().mkpath(path);
    if (!QFileInfo(path).isDir())
        throw std::runtime_error(QStringLiteral("Cannot create directory: %1").arg(path).toStdString());
    // Stored only after the check succeeds, so a failing call leaves DataDir() as it was.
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
    // Draws until the name is free in DataDir; eight digits give 100,000,000 possible names.
    for (;;) {
        const QString name = RandomDigits(8) + QStringLiteral(".db");
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

TTreeFileState ProbeTreeFile(const QString& path)
{
    // A missing path or a folder is answered without opening anything.
    if (!QFileInfo(path).isFile())
        return TTreeFileState::NotTreeFile;
    try {
        TSqliteConnection db;
        OpenTreeConnection(db, path, TAccess::Read);
        const QStringList tables = db.TableNames();
        // All three tables must exist; lacking any one makes even a valid database NotTreeFile.
        for (const char* name : {"SETTINGS", "PERSONS", "COUPLES"}) {
            if (!tables.contains(QLatin1String(name), Qt::CaseInsensitive))
                return TTreeFileState::NotTreeFile;
        }
        return TTreeFileState::TreeFile;
    } catch (const EDatabaseError& e) {
        // A lock held elsewhere is reported separately, so a tree that is open elsewhere is not
        // mistaken for a foreign file.
        if (e.IsBusy())
            return TTreeFileState::Busy;
        // A database whose schema cannot be read may still hold a family
        // tree; only a file that is no database at all is not a tree file.
        return HasDatabaseHeader(path) ? TTreeFileState::Unreadable : TTreeFileState::NotTreeFile;
    }
}

bool IsTreeFile(const QString& path)
{
    return ProbeTreeFile(path) == TTreeFileState::TreeFile;
}

int TreePersonCount(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Read);
    // A database without PERSONS counts as empty instead of failing on the query.
    if (!HasTable(db, TreeTables::Persons))
        return 0;
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT COUNT(*) FROM PERSONS"));
    const int n = q.Step() ? q.Int(0) : 0;
    // Reset returns the cached statement to its start so the next Cached call with this SQL can
    // run it again.
    q.Reset();
    return n;
}

QString ReadTreeName(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Read);
    if (!HasTable(db, TreeTables::Settings))
        return QString();
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE SETTING='TreeName'"));
    QString name;
    // A missing row and a NULL value both leave the null QString.
    if (q.Step() && !q.IsNull(0))
        name = q.Text(0);
    q.Reset();
    return name;
}

void WriteTreeName(const QString& path, const QString& name)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Write);
    if (!HasTable(db, TreeTables::Settings))
        return;
    // A null name is turned into an empty string before it is passed on.
    const QString v = name.isNull() ? QStringLiteral("") : name;
    UpsertKeyValue(db, TreeTables::Settings, TreeColumns::Setting, TreeKeys::TreeName, TreeColumns::Value, &v,
                   nullptr);
}

QImage ReadTreePhoto(const QString& path, const QImage& defaultPicture)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Read);
    if (!HasTable(db, TreeTables::Settings))
        return defaultPicture;
    TSqliteStatement& q = db.Cached(QStringLiteral("SELECT PHOTO FROM SETTINGS WHERE SETTING='TreePhoto'"));
    QByteArray bytes;
    if (q.Step() && !q.IsNull(0))
        bytes = q.Blob(0);
    q.Reset();
    if (bytes.isEmpty())
        return defaultPicture;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the image header, so the check costs no full decode. An unknown size is
    // invalid and leaves the picture at its own size.
    const QSize size = reader.size();
    // Either side above 100 sets an exact 100×100 target. A 300×150 picture therefore comes out
    // 100×100, without keeping its aspect ratio.
    if (size.isValid() && (size.width() > TreePhotoSide || size.height() > TreePhotoSide))
        reader.setScaledSize(QSize(TreePhotoSide, TreePhotoSide));
    QImage image;
    // A failed decode falls back to the default picture, the same as a missing one.
    if (!reader.read(&image))
        return defaultPicture;
    return image;
}

void WriteTreePhoto(const QString& path, const QImage& picture)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Write);
    if (!HasTable(db, TreeTables::Settings))
        return;
    // A null or empty picture gives an empty array from ImageToPng.
    const QByteArray png = ValueText::ImageToPng(picture);
    UpsertKeyValue(db, TreeTables::Settings, TreeColumns::Setting, TreeKeys::TreePhoto, TreeColumns::Photo,
                   nullptr, &png);
}

void CompactTreeFile(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Write);
    // Opened for writing, since VACUUM rewrites the file.
    db.Exec(QStringLiteral("VACUUM"));
}

EForeignSchemaError::EForeignSchemaError(const QStringList& objects)
    : EDatabaseError(QStringLiteral("the tree file holds objects this program does not create: %1")
                         .arg(objects.join(QStringLiteral(", "))))
    , FObjects(objects)
{
}

QStringList ForeignSchemaObjects(TSqliteConnection& db)
{
    QStringList found;
    // Every trigger and view is listed, whatever it does. Sorting by type and name keeps the list,
    // and so the drop order, stable.
    TSqliteStatement& objects = db.Cached(QStringLiteral(
        "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') ORDER BY type, name"));
    while (objects.Step())
        found << objects.Text(0) + QLatin1Char(' ') + objects.Text(1);
    objects.Reset();
    // An index is plain when it has no WHERE clause and every key column is
    // a column of its table (an expression's column number is -2).
    TSqliteStatement& indexes = db.Cached(QStringLiteral(
        "SELECT i.name FROM sqlite_schema AS t, pragma_index_list(t.name) AS i "
        "WHERE t.type = 'table' AND (i.partial <> 0 OR EXISTS "
        "(SELECT 1 FROM pragma_index_xinfo(i.name) AS x WHERE x.key <> 0 AND x.cid = -2)) ORDER BY i.name"));
    while (indexes.Step())
        found << QStringLiteral("index ") + indexes.Text(0);
    indexes.Reset();
    return found;
}

QStringList ForeignSchemaObjects(const QString& path)
{
    TSqliteConnection db;
    OpenTreeConnection(db, path, TAccess::Read);
    return ForeignSchemaObjects(db);
}

int DropForeignSchemaObjects(TSqliteConnection& db)
{
    const QStringList objects = ForeignSchemaObjects(db);
    for (const QString& object : objects) {
        // Each entry is the kind, one space, then the name, so the split is at the first space and
        // the name keeps its own spaces. For example, "view my view" runs DROP VIEW IF EXISTS with
        // "my view" passed through QuoteIdentifier.
        const qsizetype space = object.indexOf(QLatin1Char(' '));
        db.Exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(object.left(space).toUpper(), QuoteIdentifier(object.mid(space + 1))));
    }
    // The count returned is the number of listed objects, one DROP statement each.
    return static_cast<int>(objects.size());
}

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    // Only a missing path or a folder gives -1; an empty file gives 0.
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

QString SizeText(qint64 bytes)
{
    const QLocale locale;
    double n = static_cast<double>(bytes);
    // Below 1000 in magnitude the exact count is shown. From 1000 upward each step divides by
    // 1024: 1000 bytes gives "0.98 KB", and 1,536,000 gives 1500 KB, which is still too large, so
    // the next step gives "1.46 MB".
    if (n > -1000 && n < 1000) {
        return locale.toString(static_cast<qlonglong>(bytes)) + QStringLiteral(" Bytes");
    }
    static const char* const units[] = {"KB", "MB", "GB"};
    for (const char* unit : units) {
        n /= 1024.0;
        if (n > -1000 && n < 1000)
            return locale.toString(n, 'f', 2) + QLatin1Char(' ') + QLatin1String(unit);
    }
    // Any value still 1000 or more after GB is shown in TB, with no further bound.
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
    // An existing path opens as a local file. Anything else goes through fromUserInput, which
    // turns a bare host name into a web address.
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    QDesktopServices::openUrl(url);
}

bool MakePrivateFolder(const QString& path)
{
#ifdef Q_OS_UNIX
    const uid_t uid = ::getuid();
    const QByteArray native = QFile::encodeName(path);
    // mkdir uses mode 0700, further narrowed by the umask. An existing entry of that name is not
    // an error here; the checks below decide whether it can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // A real folder of ours that nobody else can enter: otherwise another
    // user could read what we put there or plant links in it.
    struct stat st {};
    // lstat does not follow links, so a symbolic link of that name fails S_ISDIR. A folder owned
    // by another user fails the uid test.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return false;
    // The permission bits must be exactly 0700. Any other bits are reset with chmod, and its
    // result decides the outcome.
    return (st.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
#else
    // On other systems the folder is created or reused and rejected only when it is a symbolic
    // link; there is no owner or rights check.
    return QDir().mkpath(path) && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
#endif
}

QString PrivateTempDir(const QString& tempRoot)
{
    const QString root = tempRoot.isEmpty() ? QDir::tempPath() : tempRoot;
#ifdef Q_OS_UNIX
    // The user number keeps each user's folder apart: root "/tmp" and uid 1000 give
    // "/tmp/velmora-1000".
    const QString dir = root + QStringLiteral("/velmora-") + QString::number(::getuid());
#else
    const QString dir = root + QStringLiteral("/velmora");
#endif
    // Failure yields an empty string, which callers have to test for.
    return MakePrivateFolder(dir) ? dir : QString();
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
        // Only the last entry is compared, so duplicates are skipped only when adjacent. An entry
        // already at the end of the list before the call also counts.
        if (!list.isEmpty() && list.last().compare(family, Qt::CaseInsensitive) == 0)
            continue;
        list << family;
    }
}

} // namespace TreeUtils
