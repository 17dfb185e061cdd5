/*
 * Tests the tree manager's file helpers on real files in temporary directories. Candidates lists a
 * folder's .db files except the settings file. SetAside renames a file to .bak and reports failure
 * as text. ReplaceCopy, Remove and Duplicate throw std::runtime_error when they fail.
 * ExportFileName turns a tree name into a bare .vlra file name.
 */
#include "manager/TreeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "TestSupport.h"

namespace {

// ASSERT_TRUE in a void helper ends only the helper on failure, and the test itself goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty, so the comparisons fail instead of the test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TreeFiles, CandidatesAreTheDbFilesButTheSettings)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Only a.db and b.db qualify: settings.db is excluded, notes.txt and c.db.bak do not end in
    // .db, and folder.db is a directory.
    for (const char* name : {"a.db", "b.db", "settings.db", "notes.txt", "c.db.bak"})
        WriteBytes(d.filePath(QLatin1String(name)), "x");
    ASSERT_TRUE(d.mkdir(QStringLiteral("folder.db")));

    // The settings file is recognised however its path is written.
    QList<TreeFiles::TCandidate> found =
        TreeFiles::Candidates(dir.path(), d.filePath(QStringLiteral("./sub/../settings.db")));
    // The results are sorted by name so the test does not depend on listing order.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.Name < y.Name; });
    // Paths come back cleaned, so the expected paths are cleaned too.
    const QList<TreeFiles::TCandidate> expected{{QStringLiteral("a.db"), QDir::cleanPath(d.filePath(QStringLiteral("a.db")))},
                                                {QStringLiteral("b.db"), QDir::cleanPath(d.filePath(QStringLiteral("b.db")))}};
    EXPECT_EQ(found, expected);
    // An empty folder path lists nothing.
    EXPECT_TRUE(TreeFiles::Candidates(QString(), QString()).isEmpty());
}

TEST(TreeFiles, ASetAsideFileLeavesTheListing)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("foreign.db"));
    WriteBytes(path, "not a tree");
    // An empty result means the file was renamed; otherwise the result holds the reason.
    EXPECT_TRUE(TreeFiles::SetAside(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".bak")), QByteArray("not a tree"));
    // The .bak name does not end in .db, so the file no longer counts as a candidate.
    EXPECT_TRUE(TreeFiles::Candidates(dir.path(), QString()).isEmpty());
    EXPECT_FALSE(TreeFiles::SetAside(path).isEmpty()) << "a file that is gone reports why";
}

TEST(TreeFiles, CopiesReplaceOnlyWhenCompleteAndRemovalReportsFailure)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString source = d.filePath(QStringLiteral("source.db"));
    const QString dest = d.filePath(QStringLiteral("dest.vlra"));
    WriteBytes(source, "new");
    WriteBytes(dest, "old");
    // The existing destination is overwritten with the source's bytes.
    TreeFiles::ReplaceCopy(source, dest);
    EXPECT_EQ(ReadBytes(dest), QByteArray("new"));
    // A source that cannot be read leaves the old file whole.
    EXPECT_THROW(TreeFiles::ReplaceCopy(d.filePath(QStringLiteral("missing.db")), dest), std::runtime_error);
    EXPECT_EQ(ReadBytes(dest), QByteArray("new"));

    // A missing file is not an error for Remove, but a folder that still has content makes it
    // throw.
    TreeFiles::Remove(dest);
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_NO_THROW(TreeFiles::Remove(dest)) << "nothing to remove is no fault";
    ASSERT_TRUE(d.mkdir(QStringLiteral("full")));
    WriteBytes(d.filePath(QStringLiteral("full/inside")), "x");
    EXPECT_THROW(TreeFiles::Remove(d.filePath(QStringLiteral("full"))), std::runtime_error);
}

TEST(TreeFiles, DuplicateNamesTheCopyAndKeepsTheOriginal)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // The scope closes the database before it is copied.
    const QString source = d.filePath(QStringLiteral("10000001.db"));
    {
        TTreeDataBase db;
        db.OpenDB(source);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Miller"));
        db.AddPerson(0);
        db.CloseDB();
    }
    const QString target = d.filePath(QStringLiteral("10000002.db"));
    TreeFiles::Duplicate(source, target, QStringLiteral("Miller (copy)"));
    EXPECT_EQ(TreeUtils::ReadTreeName(target), QStringLiteral("Miller (copy)"));
    EXPECT_EQ(TreeUtils::TreePersonCount(target), 1);
    EXPECT_EQ(TreeUtils::ReadTreeName(source), QStringLiteral("Miller"));
    // The target already exists from the first call, so the second call throws rather than writing
    // over it.
    EXPECT_THROW(TreeFiles::Duplicate(source, target, QStringLiteral("again")), std::runtime_error)
        << "an existing file is never overwritten";
}

TEST(TreeFiles, ExportNamesAreFileNamesNeverPaths)
{
    // Cases with a null File check only that the name has no separator and ends in .vlra.
    const struct
    {
        const char* Tree;
        const char* File;
    } cases[] = {
        {"", "FamilyTree.vlra"},
        {"../../etc/passwd", nullptr},
        {"a\\b", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tree);
        const QString name = TreeFiles::ExportFileName(QString::fromUtf8(c.Tree));
        if (c.File) {
            EXPECT_EQ(name, QLatin1String(c.File));
        }
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(".vlra")));
    }
    // A non-empty name goes through TreeUtils::DashedName, while the empty name gives
    // FamilyTree.vlra.
    EXPECT_EQ(TreeFiles::ExportFileName(QStringLiteral("Miller")), TreeUtils::DashedName(QStringLiteral("Miller")) + ".vlra");
}
