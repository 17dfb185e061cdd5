// Runs every file of a seed corpus through a fuzzed entry, with any compiler:
//   velmora-fuzz-seeds <date|gedcom|import|picture> <folder or file>...
// A crash, a sanitizer report or a hang shows as the failure of this program.
#include "fuzz/FuzzEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

using TEntry = int (*)(const std::uint8_t*, std::size_t);

// Looks the name up by exact, case-sensitive comparison; an unknown name gives nullptr, which main
// reports with exit code 2.
TEntry EntryNamed(const char* name)
{
    struct TNamed
    {
        const char* Name;
        TEntry Entry;
    };
    // Each row makes one entry selectable by the first command-line argument.
    static const TNamed entries[] = {
        {"date", VelmoraFuzz::FuzzDate},
        {"gedcom", VelmoraFuzz::FuzzGedCom},
        {"import", VelmoraFuzz::FuzzImport},
        {"picture", VelmoraFuzz::FuzzPicture},
    };
    for (const TNamed& e : entries) {
        if (std::strcmp(e.Name, name) == 0)
            return e.Entry;
    }
    return nullptr;
}

// False only when the file cannot be opened. The entry's result is ignored, so a bad input shows
// only as a crash, sanitizer report or hang.
bool RunFile(TEntry entry, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Printed before the run, so the last line before a crash names the seed that caused it.
    std::fprintf(stderr, "%s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <date|gedcom|import|picture> <folder or file>...\n", argv[0]);
        return 2;
    }
    const TEntry entry = EntryNamed(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "unknown entry: %s\n", argv[1]);
        return 2;
    }
    // Runs only once the entry name is known to be valid, and before any entry is called.
    VelmoraFuzz::Initialize(&argc, &argv);
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            // Only plain files directly in the folder, without subfolders, sorted by name so the
            // run order repeats.
            QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
            for (const QString& name : names) {
                // An unreadable seed ends the whole run with exit code 1.
                if (!RunFile(entry, QDir(path).filePath(name)))
                    return 1;
                ++files;
            }
        } else {
            if (!RunFile(entry, path))
                return 1;
            ++files;
        }
    }
    // An empty corpus would pass without running anything.
    if (files == 0) {
        std::fprintf(stderr, "no seed files found\n");
        return 1;
    }
    std::fprintf(stderr, "%d seeds ran\n", files);
    return 0;
}
