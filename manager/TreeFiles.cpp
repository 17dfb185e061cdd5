/*
 * Implements the tree manager's file operations with Qt file classes. Each turns a failure into
 * the system's message: SetAside returns it, and the others throw it as std::runtime_error.
 */
#include "manager/TreeFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#include "store/TreeUtils.h"

namespace TreeFiles {

QList<TCandidate> Candidates(const QString& dataDir, const QString& settingsFile)
{
    QList<TCandidate> list;
    // QDir with an empty path means the current directory, so an empty name has to list nothing
    // instead.
    if (dataDir.isEmpty())
        return list;
    // Both sides are made absolute and clean, so a relative and an absolute spelling of the
    // settings file compare equal.
    const QString settings = QDir::cleanPath(QFileInfo(settingsFile).absoluteFilePath());
    const QFileInfoList files = QDir(dataDir).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (path != settings)
            list << TCandidate{info.fileName(), path};
    }
    return list;
}

QString SetAside(const QString& path)
{
    QFile f(path);
    // Returns empty text on success.
    return f.rename(path + QStringLiteral(".bak")) ? QString() : f.errorString();
}

void ReplaceCopy(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(in.errorString().toStdString());
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error(out.errorString().toStdString());
    // Copies in 1 MiB chunks. read returns -1 on error and 0 at the end of the file.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw std::runtime_error(in.errorString().toStdString());
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            throw std::runtime_error(out.errorString().toStdString());
    }
    // commit renames the temporary file over dest. If anything throws before this, the uncommitted
    // QSaveFile is discarded and dest stays as it was.
    if (!out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

void Duplicate(const QString& source, const QString& target, const QString& treeName)
{
    QFile f(source);
    // QFile::copy refuses an existing target, so no file is overwritten.
    if (!f.copy(target))
        throw std::runtime_error(f.errorString().toStdString());
    TreeUtils::WriteTreeName(target, treeName);
}

void Remove(const QString& path)
{
    QFile f(path);
    // A missing file counts as removed.
    if (f.exists() && !f.remove())
        throw std::runtime_error(f.errorString().toStdString());
}

QString ExportFileName(const QString& treeName)
{
    QString name = treeName.isEmpty() ? QStringLiteral("FamilyTree.vlra")
                                      : TreeUtils::DashedName(treeName) + QStringLiteral(".vlra");
    // Slashes become dashes so the proposed name stays a bare file name.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name;
}

} // namespace TreeFiles
