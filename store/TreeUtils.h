#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "store/Sqlite.h"

/// Utilities around tree files that work without the tree store: each file
/// operation opens its own short-lived connection (exclusive locking, memory
/// temp store, defensive settings) and closes it before returning.
namespace TreeUtils {

/// The documents folder joined with "Velmora", created with its parents if
/// missing. Throws std::runtime_error "Cannot create directory: <path>" when
/// it cannot be created. Also remembers the result as DataDir().
QString ResolveDataDir();
/// The data folder resolved last by ResolveDataDir() (empty before).
QString DataDir();

/// `count` random decimal digits.
QString RandomDigits(int count);
/// A fresh tree-file name in DataDir(): eight random digits + ".db", drawn
/// again while such a file exists. Returns the name without folder.
QString NewTreeFileName();

/// What a look at a file found out.
enum class TTreeFileState {
    TreeFile,    ///< an SQLite database with SETTINGS, PERSONS and COUPLES tables
    NotTreeFile, ///< missing, not a database, or a readable database without those tables
    Busy,        ///< cannot be read now: another connection holds a lock on it
    Unreadable,  ///< an SQLite database whose tables cannot be read (damaged
                 ///< schema, read error): it may hold a tree, so it is left alone
};
/// Tells a tree file from other files, and both from a file that is merely
/// locked by another connection (the open tree, another instance). Opens the
/// file read-only: probing never changes it.
TTreeFileState ProbeTreeFile(const QString& path);
/// True only for a readable tree file; false on any error, also when busy.
bool IsTreeFile(const QString& path);

/// Rows of PERSONS; 0 when the table does not exist. Read-only. Throws EDatabaseError.
int TreePersonCount(const QString& path);
/// The "TreeName" setting; empty without table, row or value. Read-only.
/// Throws EDatabaseError.
QString ReadTreeName(const QString& path);
/// Updates or appends "TreeName"; nothing without a SETTINGS table. Throws EDatabaseError.
void WriteTreeName(const QString& path, const QString& name);
/// Side of the pictures the program stores as "TreePhoto".
constexpr int TreePhotoSide = 100;
/// The "TreePhoto" picture, or `defaultPicture` without table, row or
/// picture, and for one Qt cannot decode within its allocation limit. A
/// larger picture than the program stores (a file from elsewhere) is
/// decoded straight to TreePhotoSide × TreePhotoSide, so that listing many
/// trees never holds their full-size pictures. Read-only.
QImage ReadTreePhoto(const QString& path, const QImage& defaultPicture);
/// Writes the picture as PNG (NULL for a null image) into "TreePhoto".
void WriteTreePhoto(const QString& path, const QImage& picture);
/// VACUUM on the file. Throws EDatabaseError.
void CompactTreeFile(const QString& path);

/// A tree file from elsewhere refused because its schema holds objects this
/// program never creates (see ForeignSchemaObjects).
class EForeignSchemaError : public EDatabaseError
{
public:
    explicit EForeignSchemaError(const QStringList& objects);
    const QStringList& Objects() const { return FObjects; }

private:
    QStringList FObjects;
};

/// The schema objects of the open file this program never creates, as
/// "trigger NAME", "view NAME" or "index NAME": every trigger and view, and
/// every index on an expression or with a WHERE clause. Such objects would
/// run code chosen by whoever made the file on every write (the plain
/// column indexes are harmless and are not listed). Throws EDatabaseError.
QStringList ForeignSchemaObjects(TSqliteConnection& db);
/// ForeignSchemaObjects of the file at `path`, opened read-only.
QStringList ForeignSchemaObjects(const QString& path);
/// Drops every object ForeignSchemaObjects lists; returns how many.
/// Throws EDatabaseError.
int DropForeignSchemaObjects(TSqliteConnection& db);

/// The file's size in bytes; -1 when it does not exist or is a folder.
qint64 FileSizeOf(const QString& path);
/// Human-readable size: "999 Bytes", "0.98 KB", "1.46 MB" (user's decimal separator).
QString SizeText(qint64 bytes);
/// The program's version "major.minor.release.build".
QString GetVersionText();
/// Opens a file path or web address with the system's default handler.
void OpenWithShell(const QString& text);
/// Makes `path` a folder that only this user can enter (0700), creating it
/// when missing. An existing one is used only when it is a real folder (no
/// link) of this user; its rights are narrowed to 0700. Returns false when
/// the name is taken by anything else or cannot be made.
bool MakePrivateFolder(const QString& path);
/// This user's private folder inside the system's temporary folder (or
/// inside `tempRoot` when given): "velmora-" and the user's number, made by
/// MakePrivateFolder. Empty when it cannot be made.
QString PrivateTempDir(const QString& tempRoot = QString());
/// The text with every space replaced by "-".
QString DashedName(const QString& text);
/// Appends the installed font families, skipping a name equal
/// (case-insensitively) to the last one in the list.
void ListFontFamilies(QStringList& list);

} // namespace TreeUtils
