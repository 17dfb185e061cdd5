/*
 * Checks that DataFolder::List sorts the files of a folder into actions without changing any of
 * them. Helpers build real tree databases through TTreeDataBase and then damage or extend them
 * with raw bytes or SQL. The first test snapshots every file's bytes, lists the folder, and
 * compares each entry by name against an expected action, person count, tree name and picture. The
 * second test keeps one tree open in the store and passes names that are already shown. It checks
 * that shown files get Refresh, that a failure travels in the entry's Error, and that the open
 * file is marked Current without being read.
 */
#include "manager/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "store/Sqlite.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

namespace {

using DataFolder::TAction;

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, so a later comparison fails instead of
    // the helper aborting.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on, and
    // its later checks on the file show the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

/// A tree file as the store writes it, named `treeName`, with `persons` rows
/// and, when `photo`, a tree picture.
QString MakeTree(const QDir& dir, const char* name, const QString& treeName, int persons, bool photo)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    TTreeDataBase db;
    db.OpenDB(path);
    db.SetSettingString(QStringLiteral("TreeName"), treeName);
    for (int i = 0; i < persons; ++i)
        db.AddPerson(i % 2);
    db.CloseDB();
    if (photo) {
        // Any non-null image does here; the tests only look at whether Photo is null.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        TreeUtils::WriteTreePhoto(path, picture);
    }
    return path;
}

void ExecOn(const QString& path, const QString& sql)
{
    TSqliteConnection c;
    c.Open(path, TSqliteOpenOptions{});
    c.Exec(sql);
}

} // namespace

TEST(DataFolder, TellsWhatTheListingDoesWithEachFile)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    MakeTree(d, "tree.db", QStringLiteral("Miller"), 3, true);
    MakeTree(d, "plain.db", QStringLiteral("Plain"), 0, false);
    WriteBytes(d.filePath(QStringLiteral("text.db")), "just some text");
    {
        // A readable database of someone else: no tree tables.
        ExecOn(d.filePath(QStringLiteral("other.db")), QStringLiteral("CREATE TABLE THINGS (ID INTEGER)"));
    }
    {
        // A syntax error in the stored schema: no table can be read, yet it
        // may hold a family.
        const QString damaged = MakeTree(d, "damaged.db", QStringLiteral("Damaged"), 1, false);
        QByteArray bytes = ReadBytes(damaged);
        // SQLite keeps each schema statement verbatim in the file, so the CREATE text can be found
        // in the raw bytes.
        const qsizetype at = bytes.indexOf("CREATE TABLE PERSONS");
        ASSERT_GT(at, 0);
        // Overwrites the six letters of CREATE with a misspelling of the same length, so the file
        // size and page layout stay intact while the schema no longer parses.
        bytes.replace(at, 6, "CRAETE");
        WriteBytes(damaged, bytes);
    }
    {
        // Schema objects the program never creates: still listed (opening it is refused elsewhere).
        const QString foreign = MakeTree(d, "foreign.db", QStringLiteral("Foreign"), 2, false);
        // A view is an object that MakeTree never produces.
        ExecOn(foreign, QStringLiteral("CREATE VIEW V AS SELECT * FROM PERSONS"));
    }
    MakeTree(d, "settings.db", QStringLiteral("Settings"), 1, false);

    // Snapshot of every file's bytes before listing, compared at the end to show that List only
    // reads.
    QHash<QString, QByteArray> before;
    for (const QString& name : d.entryList(QDir::Files))
        before.insert(name, ReadBytes(d.filePath(name)));

    const QList<DataFolder::TEntry> entries =
        DataFolder::List(dir.path(), d.filePath(QStringLiteral("settings.db")), {}, QString());
    QHash<QString, DataFolder::TEntry> byName;
    for (const DataFolder::TEntry& e : entries) {
        EXPECT_FALSE(e.Error) << e.Name.toStdString();
        // Paths come back cleaned and absolute, hence the comparison against cleanPath of the
        // absolute name.
        EXPECT_EQ(e.Path, QDir::cleanPath(d.absoluteFilePath(e.Name)));
        byName.insert(e.Name, e);
    }
    EXPECT_FALSE(byName.contains(QStringLiteral("settings.db")));

    struct TCase
    {
        const char* File;
        TAction Action;
        std::optional<int> Persons;
        QString TreeName;
        bool HasPhoto;
    };
    // text.db and other.db are set aside, and damaged.db is left for Later because its schema
    // cannot be read. foreign.db is still added with its 2 persons. Only the added trees carry a
    // count, a name and a picture.
    const TCase cases[] = {
        {"tree.db", TAction::Add, 3, QStringLiteral("Miller"), true},
        {"plain.db", TAction::Add, 0, QStringLiteral("Plain"), false},
        {"text.db", TAction::SetAside, std::nullopt, QString(), false},
        {"other.db", TAction::SetAside, std::nullopt, QString(), false},
        {"damaged.db", TAction::Later, std::nullopt, QString(), false},
        {"foreign.db", TAction::Add, 2, QStringLiteral("Foreign"), false},
    };
    // Six entries: the seven files minus settings.db.
    EXPECT_EQ(entries.size(), std::size(cases));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString name = QString::fromLatin1(c.File);
        ASSERT_TRUE(byName.contains(name));
        const DataFolder::TEntry& e = byName.value(name);
        EXPECT_EQ(e.Action, c.Action);
        EXPECT_FALSE(e.Current);
        EXPECT_EQ(e.PersonCount, c.Persons);
        EXPECT_EQ(e.TreeName, c.TreeName);
        EXPECT_EQ(!e.Photo.isNull(), c.HasPhoto);
        if (c.Action == TAction::Add) {
            // The file size is checked only for Add entries.
            EXPECT_EQ(e.Size, QFileInfo(d.filePath(name)).size());
        }
    }
    // Looking is all it does: no file is renamed or changed.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(ReadBytes(d.filePath(it.key())), it.value()) << it.key().toStdString();
    // No file was added or removed either.
    EXPECT_EQ(d.entryList(QDir::Files).size(), before.size());
}

TEST(DataFolder, ShownFilesAreRefreshedAndTheOpenTreeIsLeftToTheStore)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    MakeTree(d, "shown.db", QStringLiteral("Shown"), 4, false);
    WriteBytes(d.filePath(QStringLiteral("gone.db")), "no longer a tree");
    const QString open = MakeTree(d, "open.db", QStringLiteral("Open"), 1, false);

    // The tree store holds the open tree exclusively: the listing must not read it.
    TTreeDataBase db;
    // Held open for the whole listing and closed only at the end of the test.
    db.OpenDB(open);
    ASSERT_TRUE(db.IsOpen());

    const QList<DataFolder::TEntry> entries = DataFolder::List(
        dir.path(), QString(), {QStringLiteral("shown.db"), QStringLiteral("gone.db")}, QStringLiteral("open.db"));
    ASSERT_EQ(entries.size(), 3);
    for (const DataFolder::TEntry& e : entries) {
        SCOPED_TRACE(e.Name.toStdString());
        // Only gone.db carries an Error.
        EXPECT_EQ(bool(e.Error), e.Name == QStringLiteral("gone.db"));
        if (e.Name == QStringLiteral("shown.db")) {
            EXPECT_EQ(e.Action, TAction::Refresh);
            EXPECT_EQ(e.PersonCount, 4);
            EXPECT_EQ(e.Size, QFileInfo(d.filePath(e.Name)).size());
        } else if (e.Name == QStringLiteral("gone.db")) {
            // Shown already but no database any more: the failure travels
            // with the entry for the listing to report, not hidden.
            EXPECT_EQ(e.Action, TAction::Refresh);
            EXPECT_FALSE(e.PersonCount);
            // The stored exception_ptr rethrows as EDatabaseError.
            EXPECT_THROW(std::rethrow_exception(e.Error), EDatabaseError);
        } else {
            // The open tree is reported as Add and Current, with a size but no count or name,
            // since its contents are not read.
            EXPECT_EQ(e.Action, TAction::Add);
            EXPECT_TRUE(e.Current);
            EXPECT_FALSE(e.PersonCount);
            EXPECT_TRUE(e.TreeName.isEmpty());
            EXPECT_GT(e.Size, 0);
        }
    }
    db.CloseDB();
}
