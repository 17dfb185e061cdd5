#pragma once

// The tree manager's work on tree files in the data folder, without any
// window: what a listing considers, setting a foreign file aside, copying,
// exporting and removing. Errors carry the system's own message.

#include <QList>
#include <QString>

namespace TreeFiles {

/// A file of the data folder that may be a tree file.
struct TCandidate
{
    QString Name; ///< file name, no folder
    QString Path; ///< clean absolute path
    bool operator==(const TCandidate&) const = default;
};

/// Every "*.db" file directly in `dataDir` except `settingsFile` (compared
/// as clean absolute paths), in no particular order. Empty when `dataDir`
/// is empty or missing.
QList<TCandidate> Candidates(const QString& dataDir, const QString& settingsFile);

/// Sets a file that is not a tree file aside for good: renamed to
/// `path` + ".bak", which no listing matches. Returns the system's message
/// when that fails, otherwise an empty text.
QString SetAside(const QString& path);

/// Copies `source` to `dest`, replacing `dest` only once the copy is
/// complete (the bytes go to a temporary file beside it that is renamed
/// over it at the end). Throws std::runtime_error.
void ReplaceCopy(const QString& source, const QString& dest);

/// Copies tree file `source` to the new file `target` (which must not exist)
/// and names the copy `treeName`. Throws std::runtime_error or EDatabaseError.
void Duplicate(const QString& source, const QString& target, const QString& treeName);

/// Removes `path` when it exists. Throws std::runtime_error.
void Remove(const QString& path);

/// The file name an export proposes for a tree named `treeName`: the dashed
/// name with ".vlra", "FamilyTree.vlra" for an unnamed tree; never a path.
QString ExportFileName(const QString& treeName);

} // namespace TreeFiles
