#pragma once

#include <QByteArray>
#include <QString>

/// The file side of a person's documents, without any window: what a file
/// added from disk is stored as, and how a stored document becomes a file
/// again for opening or for "Save to...".
///
/// Descriptions and types are read from tree files that may come from anyone,
/// so every file name made from them is made safe first: it is one plain
/// name inside the chosen folder, never a path, never empty.
namespace DocumentFiles {

/// Type and description of a document as the page stores them.
struct TDocumentName
{
    QString Type;        ///< the extension in lower case, every "." removed ("pdf")
    QString Description; ///< the file name without its extension ("report.final")
};

/// The stored type and description of a file added from `filePath`
/// ("/x/report.final.PDF" -> "pdf", "report.final"; "README" -> "", "README").
TDocumentName DocumentNameOf(const QString& filePath);

/// Longest file name the written files get, in UTF-8 bytes (the usual limit
/// of one name on the file systems the program writes to).
constexpr int MaxNameBytes = 255;

/// One plain, non-empty file name for a document of `description` and
/// `type`: description + "." + type, or the description alone without a
/// type. Folder separators, "..", control and formatting characters, the
/// characters other systems refuse in names and leading or trailing dots and
/// spaces are replaced or dropped; the type keeps only letters, digits, "+",
/// "-" and "_"; reserved device names get a "_" in front; an empty result
/// becomes "document"; the description is shortened so the whole name fits
/// MaxNameBytes. The result never starts with "." (no hidden file).
QString SafeFileName(const QString& description, const QString& type);

/// Whether a file named `fileName` would run a program when the system opens
/// it: by its extension (exe, bat, cmd, com, msi, sh, desktop, appimage,
/// jar, py, pl and a few more runners), or because the system's type for
/// that name is an executable, shared library, script or desktop entry.
bool IsExecutableName(const QString& fileName);
/// Whether `content` is, by its first bytes, an executable, shared library,
/// script or desktop entry, whatever its name says.
bool IsExecutableContent(const QByteArray& content);
/// A document that is never handed to the system for opening.
inline bool IsExecutableDocument(const QString& fileName, const QByteArray& content)
{
    return IsExecutableName(fileName) || IsExecutableContent(content);
}

/// The largest content a document of this type and description can have in
/// a tree file whose connection allows rows of `lengthLimit` bytes (SQLite's
/// length limit): the rest of the row takes its share, and the stored size
/// is a 32-bit number.
qint64 MaxDocumentBytes(qint64 lengthLimit, const QString& type, const QString& description);

/// The outcome of reading a file to add it.
struct TReadFile
{
    enum TResult { Read, Unreadable, TooLarge };
    TResult Result = Unreadable;
    QByteArray Content;  ///< the whole file when Read (empty, not null, for an empty file)
    QString Error;       ///< the system's reason when Unreadable
};

/// Reads the whole file at `path`. A file larger than `maxBytes`, or one
/// whose content does not fit into memory, is TooLarge and nothing is kept;
/// a missing file, a folder, a device or a failing read is Unreadable.
TReadFile ReadDocumentFile(const QString& path, qint64 maxBytes);

/// The private folder documents are written to for opening: a folder of
/// this user inside `tempRoot` (the system's temporary folder), readable
/// only by the user (0700). An existing folder of that name is used only
/// when it is a real folder (no link) of this user; its rights are then
/// narrowed to 0700. When the name is taken by someone else a fresh private
/// folder is made instead. Returns an empty text when no folder can be made.
QString PrivateOpenFolder(const QString& tempRoot);

/// The outcome of writing a document out.
struct TWriteFile
{
    enum TResult { Written, Exists, Failed };
    TResult Result = Failed;
    QString Path;  ///< the file written, or the one that was in the way
    QString Error; ///< the system's reason when Failed
};

/// Writes `content` into `folder` (PrivateOpenFolder) as SafeFileName for
/// opening: a file of that name there is replaced (a link is removed, not
/// followed). The new file is readable and writable by the user only, never
/// executable.
TWriteFile WriteForOpening(const QString& folder, const QString& description, const QString& type,
                           const QByteArray& content);

/// Writes `content` into the chosen `folder` as SafeFileName for "Save to...".
/// The file is created only when no file (nor link) of that name exists,
/// decided by the system in one step, so nothing there is ever overwritten:
/// Exists then. The file gets the user's usual rights without any execute
/// bit. A failed write leaves no partial file.
TWriteFile SaveToFolder(const QString& folder, const QString& description, const QString& type,
                        const QByteArray& content);

} // namespace DocumentFiles
