#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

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
    NotTreeFile, ///< missing, not a database, or without those tables
    Busy,        ///< cannot be read now: another connection holds a lock on it
};
/// Tells a tree file from other files, and both from a file that is merely
/// locked by another connection (the open tree, another instance).
TTreeFileState ProbeTreeFile(const QString& path);
/// True only for a readable tree file; false on any error, also when busy.
bool IsTreeFile(const QString& path);

/// Rows of PERSONS; 0 when the table does not exist. Throws EDatabaseError.
int TreePersonCount(const QString& path);
/// The "TreeName" setting; empty without table, row or value. Throws EDatabaseError.
QString ReadTreeName(const QString& path);
/// Updates or appends "TreeName"; nothing without a SETTINGS table. Throws EDatabaseError.
void WriteTreeName(const QString& path, const QString& name);
/// The "TreePhoto" picture, or `defaultPicture` without table, row or picture.
QImage ReadTreePhoto(const QString& path, const QImage& defaultPicture);
/// Writes the picture as PNG (NULL for a null image) into "TreePhoto".
void WriteTreePhoto(const QString& path, const QImage& picture);
/// VACUUM on the file. Throws EDatabaseError.
void CompactTreeFile(const QString& path);

/// The file's size in bytes; -1 when it does not exist or is a folder.
qint64 FileSizeOf(const QString& path);
/// Human-readable size: "999 Bytes", "0.98 KB", "1.46 MB" (user's decimal separator).
QString SizeText(qint64 bytes);
/// The program's version "major.minor.release.build".
QString GetVersionText();
/// Opens a file path or web address with the system's default handler.
void OpenWithShell(const QString& text);
/// The text with every space replaced by "-".
QString DashedName(const QString& text);
/// Appends the installed font families, skipping a name equal
/// (case-insensitively) to the last one in the list.
void ListFontFamilies(QStringList& list);

} // namespace TreeUtils
