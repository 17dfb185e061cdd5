/*
 * Tests the tool's info and render commands against tree files. Each file is written through
 * TTreeDataBase and closed, then read by the tool in a separate run whose JSON output is compared
 * with what was stored. Broken inputs must fail with exit code 1 and a single line on standard
 * error. Reading must leave the tree file byte for byte as it was, with no other file beside it. A
 * file whose schema holds an expression index is refused by both commands.
 */
#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "SqlOnFile.h"
#include "TestSupport.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

namespace {

TEST(CliInfo, ReadsATreeTheStoreWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678.db"));
    {
        TTreeDataBase db;
        db.OpenDB(path);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Familie Müller"));
        // Three persons, one couple, one document and two photos, matching the counts checked
        // below.
        const int a = db.AddPerson(0);
        const int b = db.AddPerson(1);
        db.AddPerson(0);
        db.AddCouple(a, b);
        QByteArray bytes("doc");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        db.AddDocument(a, QStringLiteral("TXT"), QStringLiteral("Note"), buffer);
        db.AddPhoto(a, QDateTime::currentDateTime(), buffer, QImage(2, 2, QImage::Format_RGB32));
        db.AddPhoto(b, QDateTime::currentDateTime(), buffer, QImage(2, 2, QImage::Format_RGB32));
    }
    const TCliResult r = RunCli({QStringLiteral("info"), path});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
    EXPECT_TRUE(o.value(QStringLiteral("isTreeFile")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("treeName")).toString(), QStringLiteral("Familie Müller"));
    EXPECT_EQ(o.value(QStringLiteral("persons")).toInt(), 3);
    EXPECT_EQ(o.value(QStringLiteral("couples")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("photos")).toInt(), 2);
    EXPECT_EQ(o.value(QStringLiteral("documents")).toInt(), 1);
    const qint64 size = QFileInfo(path).size();
    // sizeBytes is the file's size on disk, and sizeText must equal TreeUtils::SizeText of that
    // same size.
    EXPECT_EQ(o.value(QStringLiteral("sizeBytes")).toInteger(), size);
    EXPECT_EQ(o.value(QStringLiteral("sizeText")).toString(), TreeUtils::SizeText(size));
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

TEST(CliInfo, MissingOrInvalidFilesFailInOneLine)
{
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("text.db")));
    text.open(QIODevice::WriteOnly);
    // 1100 bytes of plain text under a .db name, so the name alone cannot make the file pass.
    text.write(QByteArray("not a tree\n").repeated(100));
    text.close();
    struct Case { QString path; const char* fragment; };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.db")), "no such file"},
        {text.fileName(), "not a family tree file"},
        {dir.path(), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TCliResult r = RunCli({QStringLiteral("info"), c.path});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        // Exactly one newline: each failure is reported as a single line.
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.fragment)) << r.Err.toStdString();
    }
    // Reading a missing path must not create the file.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.db"))));
    // info without a path is a wrong call, exit code 2, unlike the exit code 1 of a bad file.
    EXPECT_EQ(RunCli({QStringLiteral("info")}).ExitCode, 2);
}

TEST(CliReading, InfoAndRenderLeaveTheFileAsItWas)
{
    QTemporaryDir dir;
    TScratchHome home;
    const QString path = dir.filePath(QStringLiteral("received.db"));
    {
        TTreeDataBase db;
        db.OpenDB(path);
        const int a = db.AddPerson(0);
        const int b = db.AddPerson(1);
        db.AddCouple(a, b);
        db.SetPersonInteger(db.AddPerson(1), QStringLiteral("PARENT1"), a);
    }
    // As another program might have written it: none of the store's indexes.
    ExecOnFile(path, QStringLiteral("DROP INDEX index_parent1; DROP INDEX index_parent2; DROP INDEX index_partner1;"
                                    "DROP INDEX index_partner2; DROP INDEX index_photo_person; DROP INDEX index_takentime;"
                                    "DROP INDEX index_document_person; VACUUM"));
    // Reads the whole file, or yields an empty array if it cannot be opened, so before and after
    // can be compared byte for byte.
    auto bytes = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    const TCliResult info = RunCli({QStringLiteral("info"), path});
    ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(info.Out).object().value(QStringLiteral("persons")).toInt(), 3);
    EXPECT_EQ(bytes(), before);

    const QString chart = dir.filePath(QStringLiteral("chart.png"));
    const TCliResult render = RunCli({QStringLiteral("render"), path, QStringLiteral("-o"), chart});
    ASSERT_EQ(render.ExitCode, 0) << render.Err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(render.Out).object().value(QStringLiteral("boxes")).toInt(), 3);
    EXPECT_FALSE(QImage(chart).isNull());
    EXPECT_EQ(bytes(), before);
    // Only the chart and the tree remain in the folder: reading left no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("chart.png"), QStringLiteral("received.db")}));

    // A file whose schema would run its maker's expressions is refused.
    ExecOnFile(path, QStringLiteral("CREATE INDEX costly ON PERSONS (length(zeroblob(1000)))"));
    // Both commands must refuse the file with exit code 1 and name the offending index in the
    // message.
    for (const QStringList& call : {QStringList{QStringLiteral("info"), path},
                                    QStringList{QStringLiteral("render"), path, QStringLiteral("-o"), chart}}) {
        SCOPED_TRACE(call.first().toStdString());
        const TCliResult r = RunCli(call);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.contains("index costly")) << r.Err.toStdString();
    }
}

} // namespace
