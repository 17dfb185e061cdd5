#pragma once

// What the tree manager's listing finds in the data folder, as plain values:
// which files are tree files, what their boxes show, which files to set
// aside and which to leave for a later listing. No window is involved; the
// manager turns the entries into boxes.

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace DataFolder {

/// What the listing does with one file of the data folder.
enum class TAction {
    Refresh,  ///< already shown: its person count and size are renewed
    Add,      ///< a tree file not shown yet: a new box
    SetAside, ///< not a tree file: renamed out of the listing's way
    Later,    ///< held by another connection or unreadable now: left alone
};

/// One file of the data folder and what the listing found out about it.
struct TEntry
{
    TAction Action = TAction::Later;
    QString Name; ///< file name, no folder
    QString Path; ///< clean absolute path
    /// The open tree: held by the tree store, so nothing below is read from
    /// the file but its size; the store tells the rest.
    bool Current = false;
    /// Rows of PERSONS; none for Refresh when the file is busy now (the box
    /// keeps what it shows) and for the open tree.
    std::optional<int> PersonCount;
    QString TreeName; ///< Add: the "TreeName" setting
    QImage Photo;     ///< Add: the "TreePhoto" picture; null when it has none
    qint64 Size = 0;  ///< Refresh, Add: file size in bytes
    /// A read failure other than a busy file: the listing reports it when it
    /// reaches this entry.
    std::exception_ptr Error;
};

/// Looks at every candidate file of `dataDir` (TreeFiles::Candidates, the
/// settings file left out) without changing any. `shown` holds the file
/// names that already have a box; `currentFile` is the open tree's file
/// name (empty when no tree is open). Entries come in the candidates' order.
QList<TEntry> List(const QString& dataDir, const QString& settingsFile, const QSet<QString>& shown,
                   const QString& currentFile);

} // namespace DataFolder
