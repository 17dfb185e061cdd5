/*
 * Tests the free functions of TreeUtils: locating and creating the data directory, naming new tree
 * files, probing whether a file is a tree file, reading and writing the name, photo and person
 * count of a closed tree file, compacting it, formatting sizes, and a few small helpers. Inputs
 * are made with WriteFile for raw bytes, MakeDatabase for a plain SQLite file built from arbitrary
 * SQL, and TTreeDataBase when a real tree file is needed. Several checks read with the store what
 * the utilities wrote, so both must use the same SETTINGS layout.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestSupport.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

using namespace TreeUtils;

namespace {

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& content)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// sqlite3_exec runs each statement of sql in turn, so one string can create several tables and
// views.
QString MakeDatabase(const QTemporaryDir& dir, const char* name, const char* sql)
{
    const QString path = dir.filePath(QLatin1String(name));
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

TEST(TreeUtils, DataDirIsCreatedInsideTheDocumentsFolder)
{
    TScratchHome home;
    const QString dir = ResolveDataDir();
    // Canonical paths are compared so that symbolic links in the temporary home do not make the
    // same folder look different.
    EXPECT_EQ(QDir(dir).canonicalPath(), QDir(home.DataDirPath()).canonicalPath());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // Once resolved, DataDir returns the same path.
    EXPECT_EQ(DataDir(), dir);

    const QString first = NewTreeFileName();
    // A new name is exactly eight digits followed by ".db".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{8}\\.db$")).match(first).hasMatch()) << first.toStdString();
    // After a file with the first name exists in the data folder, none of 50 further names may
    // repeat it, so the name of an existing file is not handed out again.
    QFile(QDir(dir).filePath(first)).open(QIODevice::WriteOnly);
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(NewTreeFileName(), first);
}

TEST(TreeUtils, DataDirFailureNamesThePath)
{
    TScratchHome home;
    // A file where the folder should be cannot be turned into a folder.
    QFile blocker(home.Path() + QStringLiteral("/Documents/Velmora"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        ResolveDataDir();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot create directory: ") + home.DataDirPath());
    }
}

TEST(TreeUtils, ProbeTellsTreeFilesOtherFilesAndBusyFiles)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("12345678.db"));
    {
        // The block ends before probing, so the store has closed and the file is a closed tree
        // file.
        TTreeDataBase db;
        db.OpenDB(tree);
    }
    struct Case { QString path; TTreeFileState expected; };
    // Neither a database with PERSONS alone nor one where SETTINGS is a view counts as a tree
    // file. Empty, text and missing files and a directory do not count either.
    const Case cases[] = {
        {tree, TTreeFileState::TreeFile},
        {WriteFile(dir, "text.txt", QByteArray("hello, world\n").repeated(100)), TTreeFileState::NotTreeFile},
        {WriteFile(dir, "empty.db", QByteArray()), TTreeFileState::NotTreeFile},
        {MakeDatabase(dir, "persons.db", "CREATE TABLE PERSONS (ID INTEGER)"), TTreeFileState::NotTreeFile},
        {MakeDatabase(dir, "views.db",
                      "CREATE TABLE PERSONS (ID INTEGER); CREATE TABLE COUPLES (ID INTEGER);"
                      "CREATE VIEW SETTINGS AS SELECT 1"),
         TTreeFileState::NotTreeFile},
        {dir.filePath(QStringLiteral("missing.db")), TTreeFileState::NotTreeFile},
        {dir.path(), TTreeFileState::NotTreeFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ProbeTreeFile(c.path), c.expected);
        EXPECT_EQ(IsTreeFile(c.path), c.expected == TTreeFileState::TreeFile);
    }
    // Probing a missing path must not create it, even though a default SQLite open would create
    // the file.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.db")))); // reading creates nothing

    // The very tree the program holds open (and has written) is busy, not foreign.
    TTreeDataBase open;
    open.OpenDB(tree);
    // After a write through the still-open store the probe reports Busy, IsTreeFile is false, and
    // ReadTreeName throws.
    open.AddPerson(0);
    EXPECT_EQ(ProbeTreeFile(tree), TTreeFileState::Busy);
    EXPECT_FALSE(IsTreeFile(tree));
    EXPECT_THROW(ReadTreeName(tree), EDatabaseError);
    open.CloseDB();
    // Once the store is closed, the same file probes as a tree file again.
    EXPECT_EQ(ProbeTreeFile(tree), TTreeFileState::TreeFile);
}

TEST(TreeUtils, NamePhotoAndCountOfClosedFiles)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree.db"));
    {
        TTreeDataBase db;
        db.OpenDB(tree);
        db.AddPerson(0);
        db.AddPerson(1);
    }
    EXPECT_EQ(TreePersonCount(tree), 2);
    // A tree whose name was never set reads as an empty string.
    EXPECT_EQ(ReadTreeName(tree), QString());
    WriteTreeName(tree, QStringLiteral("Müller family"));
    // The second write replaces the first name.
    WriteTreeName(tree, QStringLiteral("Miller family"));
    EXPECT_EQ(ReadTreeName(tree), QStringLiteral("Miller family"));

    QImage fallback(2, 2, QImage::Format_RGB32);
    fallback.fill(Qt::black);
    EXPECT_EQ(ReadTreePhoto(tree, fallback), fallback);
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    WriteTreePhoto(tree, picture);
    EXPECT_EQ(ReadTreePhoto(tree, fallback).pixelColor(50, 50), QColor(Qt::cyan));
    // Writing a null image removes the photo, so the fallback comes back.
    WriteTreePhoto(tree, QImage());
    EXPECT_EQ(ReadTreePhoto(tree, fallback), fallback);

    // The store sees what the utilities wrote, in the same format.
    {
        TTreeDataBase db;
        db.OpenDB(tree);
        EXPECT_EQ(db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Miller family"));
    }
    // Compacting keeps the data: the count is still 2.
    CompactTreeFile(tree);
    EXPECT_EQ(TreePersonCount(tree), 2);

    // Without a SETTINGS table nothing is written and nothing is created.
    const QString bare = MakeDatabase(dir, "bare.db", "CREATE TABLE OTHER (X)");
    WriteTreeName(bare, QStringLiteral("x"));
    EXPECT_EQ(ReadTreeName(bare), QString());
    // A file without PERSONS counts 0 persons.
    EXPECT_EQ(TreePersonCount(bare), 0);
    EXPECT_FALSE(IsTreeFile(bare));
}

TEST(TreeUtils, SizeTextThresholdsAndSeparator)
{
    // The default locale is saved here and restored at the end. The C locale gives a decimal
    // point.
    const QLocale old;
    QLocale::setDefault(QLocale::c());
    struct Case { qint64 bytes; const char* text; };
    // Below 1000 the count stays in bytes, including negatives. From 1000 on it is divided by 1024
    // per step with two decimals: 1000/1024 gives 0.98 KB, 1536000/1048576 gives 1.46 MB, and 2000
    // GiB/1024 gives 1.95 TB.
    const Case cases[] = {{0, "0 Bytes"},          {999, "999 Bytes"},   {1000, "0.98 KB"},
                          {1023, "1.00 KB"},      {1536000, "1.46 MB"}, {5LL * 1024 * 1024 * 1024, "5.00 GB"},
                          {2000LL * 1024 * 1024 * 1024, "1.95 TB"}, {-5, "-5 Bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeText(c.bytes), QLatin1String(c.text));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under a German default locale the decimal separator is a comma.
    EXPECT_EQ(SizeText(1536000), QStringLiteral("1,46 MB"));
    QLocale::setDefault(old);
}

TEST(TreeUtils, SmallServices)
{
    QTemporaryDir dir;
    // A directory and a missing file both give -1.
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
    EXPECT_EQ(FileSizeOf(dir.filePath(QStringLiteral("none"))), -1);
    EXPECT_EQ(FileSizeOf(WriteFile(dir, "f", QByteArray(1234, 'a'))), 1234);

    const QString dashed = DashedName(QStringLiteral("My  family tree"));
    // Each space becomes one dash, so the double space becomes two dashes.
    EXPECT_EQ(dashed, QStringLiteral("My--family-tree"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(GetVersionText()).hasMatch());
    EXPECT_EQ(RandomDigits(8).size(), 8);

    QStringList fonts;
    ListFontFamilies(fonts);
    // Neighbouring font names must differ even when letter case is ignored.
    for (qsizetype i = 1; i < fonts.size(); ++i)
        EXPECT_NE(fonts[i].compare(fonts[i - 1], Qt::CaseInsensitive), 0);
}

} // namespace
