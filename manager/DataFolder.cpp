#include "manager/DataFolder.h"

#include "manager/TreeFiles.h"
#include "store/Sqlite.h"
#include "store/TreeUtils.h"

namespace DataFolder {

namespace {

void RefreshEntry(TEntry& e)
{
    if (!e.Current) {
        try {
            e.PersonCount = TreeUtils::TreePersonCount(e.Path);
        } catch (const EDatabaseError& error) {
            // Busy now (being optimised, held elsewhere): the box keeps what it shows.
            if (!error.IsBusy())
                e.Error = std::current_exception();
        }
    }
    e.Size = TreeUtils::FileSizeOf(e.Path);
}

void AddEntry(TEntry& e)
{
    if (!e.Current) {
        try {
            e.PersonCount = TreeUtils::TreePersonCount(e.Path);
            e.TreeName = TreeUtils::ReadTreeName(e.Path);
            e.Photo = TreeUtils::ReadTreePhoto(e.Path, QImage());
        } catch (const EDatabaseError& error) {
            // Taken by another connection since it was probed: later.
            if (error.IsBusy()) {
                e.Action = TAction::Later;
                e.PersonCount.reset();
                e.TreeName.clear();
                e.Photo = QImage();
                return;
            }
            e.Error = std::current_exception();
            return;
        }
    }
    e.Size = TreeUtils::FileSizeOf(e.Path);
}

} // namespace

QList<TEntry> List(const QString& dataDir, const QString& settingsFile, const QSet<QString>& shown,
                   const QString& currentFile)
{
    QList<TEntry> entries;
    for (const auto& [name, path] : TreeFiles::Candidates(dataDir, settingsFile)) {
        TEntry e;
        e.Name = name;
        e.Path = path;
        e.Current = !currentFile.isEmpty() && name == currentFile;
        if (shown.contains(name)) {
            e.Action = TAction::Refresh;
            RefreshEntry(e);
        } else if (e.Current) {
            // Held in exclusive mode by the tree store: read through the store.
            e.Action = TAction::Add;
            AddEntry(e);
        } else {
            switch (TreeUtils::ProbeTreeFile(path)) {
            case TreeUtils::TTreeFileState::TreeFile:
                e.Action = TAction::Add;
                AddEntry(e);
                break;
            case TreeUtils::TTreeFileState::NotTreeFile:
                e.Action = TAction::SetAside;
                break;
            case TreeUtils::TTreeFileState::Busy:
                // Another connection holds it (another program, another
                // user's instance); it is listed once it is free. Never set aside.
            case TreeUtils::TTreeFileState::Unreadable:
                // A database whose tables cannot be read now may still hold
                // someone's family: neither listed nor set aside.
                e.Action = TAction::Later;
                break;
            }
        }
        entries << std::move(e);
    }
    return entries;
}

} // namespace DataFolder
