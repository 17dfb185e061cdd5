/*
 * Checks the helpers that move stored documents between the database and disk: splitting an added
 * file's name into type and description, building a file name with SafeFileName, spotting
 * executable names and content, bounding a document's size, reading a file in, and writing one out
 * either to a per-user open folder or into a folder the user picked. Tests build files in
 * QTemporaryDir trees and inspect them with Entries, a recursive listing that does not enter
 * linked directories, and ModeOf, which reads the permission bits of a path itself. Write tests
 * check both the written file and that nothing appeared elsewhere in the tree. Checks that depend
 * on a refused permission are skipped when running as root.
 */
#include "person/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"

using namespace DocumentFiles;

namespace {

/// Every entry below `dir`, hidden ones and links included, as relative paths.
QStringList Entries(const QString& dir)
{
    QStringList names;
    const QDir root(dir);
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : root.entryInfoList(filters)) {
        names << info.fileName();
        // Linked directories are listed but not entered, so a link to somewhere else neither loops
        // nor pulls outside entries into the listing.
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : Entries(info.filePath()))
                names << info.fileName() + QLatin1Char('/') + inner;
    }
    // Sorted so the listing compared against a fixed list does not depend on directory order.
    names.sort();
    return names;
}

mode_t ModeOf(const QString& path)
{
    // lstat describes a link itself rather than its target.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // Masking with 07777 drops the file-type bits and keeps permission, setuid, setgid and sticky
    // bits, so a directory with rwx for the owner only compares equal to 0700.
    return st.st_mode & 07777;
}

} // namespace

TEST(DocumentFiles, TypeAndDescriptionOfAnAddedFile)
{
    struct Case {
        const char* path;
        const char* type;
        const char* description;
    };
    // The type is the text after the last dot, lowercased ("PDF" to "pdf"), and the description
    // the rest of the file name without its folder; ".bashrc" gives an empty description and
    // "bashrc" as type, and a trailing dot gives an empty type.
    const Case cases[] = {
        {"/home/u/report.final.PDF", "pdf", "report.final"},
        {"letter.txt", "txt", "letter"},
        {"/tmp/README", "", "README"},
        {"archive.tar.GZ", "gz", "archive.tar"},
        {"/x/.bashrc", "bashrc", ""},
        {"trailing.", "", "trailing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TDocumentName n = DocumentNameOf(QString::fromUtf8(c.path));
        EXPECT_EQ(n.Type, QString::fromUtf8(c.type));
        EXPECT_EQ(n.Description, QString::fromUtf8(c.description));
    }
}

TEST(DocumentFiles, SafeNamesArePlainNonEmptyNamesThatFit)
{
    struct Case {
        QString description, type, want;
    };
    const QString rlo = QString(QChar(0x202E));
    // Slashes, backslashes, NUL, newline, tab, the right-to-left override and ? * : < > | " each
    // become "_"; a description that is empty, "..", or only dots and spaces becomes "document".
    // The type is cleaned too: "../../etc" keeps "etc", while "..." leaves nothing and so no dot
    // is added. Device names such as CON and lpt1 get a leading "_".
    const Case cases[] = {
        {QStringLiteral("report.final"), QStringLiteral("pdf"), QStringLiteral("report.final.pdf")},
        {QStringLiteral("Brief an Jürgen"), QStringLiteral("odt"), QStringLiteral("Brief an Jürgen.odt")},
        {QStringLiteral("../../.bashrc"), QString(), QStringLiteral("_.._.bashrc")},
        {QStringLiteral("..\\..\\autorun"), QStringLiteral("inf"), QStringLiteral("_.._autorun.inf")},
        {QStringLiteral("a/b\\c"), QStringLiteral("txt"), QStringLiteral("a_b_c.txt")},
        {QStringLiteral(".."), QStringLiteral("txt"), QStringLiteral("document.txt")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("document")},
        {QStringLiteral(""), QStringLiteral("profile"), QStringLiteral("document.profile")},
        {QStringLiteral("  . "), QStringLiteral("pdf"), QStringLiteral("document.pdf")},
        {QStringLiteral("x"), QStringLiteral("../../etc"), QStringLiteral("x.etc")},
        {QStringLiteral("x"), QStringLiteral("p/d\\f"), QStringLiteral("x.pdf")},
        {QStringLiteral("x"), QStringLiteral("..."), QStringLiteral("x")},
        {QString::fromUtf8("nul\0l", 5), QStringLiteral("txt"), QStringLiteral("nul_l.txt")},
        {QStringLiteral("line\nbreak\ttab"), QStringLiteral("txt"), QStringLiteral("line_break_tab.txt")},
        {QStringLiteral("invoice") + rlo + QStringLiteral("fdp"), QStringLiteral("exe"),
         QStringLiteral("invoice_fdp.exe")},
        {QStringLiteral("CON"), QStringLiteral("txt"), QStringLiteral("_CON.txt")},
        {QStringLiteral("lpt1"), QStringLiteral("doc"), QStringLiteral("_lpt1.doc")},
        {QStringLiteral("what? *now*: <a|b> \"q\""), QStringLiteral("txt"),
         QStringLiteral("what_ _now__ _a_b_ _q_.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString() + " / " + c.type.toStdString());
        EXPECT_EQ(SafeFileName(c.description, c.type), c.want);
    }

    // Over-long names are cut to the limit, never in the middle of a character.
    for (const QString& unit : {QStringLiteral("a"), QStringLiteral("ä"), QStringLiteral("\U0001F600")}) {
        SCOPED_TRACE(unit.toStdString());
        // Four hundred copies of a one-, two- or four-byte UTF-8 unit plus ".pdf" exceed
        // MaxNameBytes, so the name must be cut.
        const QString name = SafeFileName(unit.repeated(400), QStringLiteral("pdf"));
        EXPECT_LE(name.toUtf8().size(), MaxNameBytes);
        // Greater than MaxNameBytes - 4 means at most three bytes are left unused, the most a
        // whole four-byte character can need.
        EXPECT_GT(name.toUtf8().size(), MaxNameBytes - 4);
        EXPECT_TRUE(name.endsWith(QLatin1String(".pdf")));
        // Decoding the UTF-8 back gives the same string only if no surrogate pair or multi-byte
        // sequence was split.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no broken character";
    }
}

TEST(DocumentFiles, ExecutablesAreKnownByNameAndByContent)
{
    // Extensions count whatever their case ("run.BAT", "tool.AppImage"); a bare "exe" with no dot
    // does not.
    for (const char* name : {"setup.exe", "run.BAT", "x.cmd", "x.com", "x.msi", "install.sh", "app.desktop",
                             "tool.AppImage", "lib.jar", "script.py", "script.pl", "script.rb", "x.bash"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsExecutableName(QString::fromUtf8(name)));
    }
    for (const char* name : {"report.pdf", "letter.txt", "photo.jpeg", "archive.zip", "page.html", "sheet.xls",
                             "document", "exe"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsExecutableName(QString::fromUtf8(name)));
    }

    struct Content {
        const char* what;
        QByteArray bytes;
        bool executable;
    };
    // /proc/self/exe is the running test binary on Linux; its first 4096 bytes are the start of a
    // real program file.
    QFile self(QStringLiteral("/proc/self/exe"));
    QByteArray program;
    if (self.open(QIODevice::ReadOnly))
        program = self.read(4096);
    const Content contents[] = {
        {"shell script", "#!/bin/sh\nrm -rf ~\n", true},
        {"python script", "#!/usr/bin/env python3\nprint(1)\n", true},
        {"perl script", "#!/usr/bin/perl\nprint 1;\n", true},
        {"desktop entry", "[Desktop Entry]\nType=Application\nExec=sh -c id\n", true},
        {"windows program", QByteArray("MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff", 14), true},
        {"this test program", program, true},
        {"plain text", "Dear Ada,\nthe letter.\n", false},
        {"pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", false},
        {"png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"empty", QByteArray(""), false},
    };
    for (const Content& c : contents) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsExecutableContent(c.bytes), c.executable);
        // A harmless name does not make harmful content openable.
        EXPECT_EQ(IsExecutableDocument(QStringLiteral("note.txt"), c.bytes), c.executable);
    }
}

TEST(DocumentFiles, TheLargestDocumentLeavesRoomForTheRestOfTheRow)
{
    // Worked: limit 1000, type "pdf" (3 bytes) and description "ab" (2 bytes) leave 1000 - 3 - 2 -
    // 64 = 931; "ä" counts as its 2 UTF-8 bytes, so lengths are UTF-8 bytes, with 64 more kept for
    // the rest of the row.
    EXPECT_EQ(MaxDocumentBytes(1000, QStringLiteral("pdf"), QStringLiteral("ab")), 1000 - 3 - 2 - 64);
    EXPECT_EQ(MaxDocumentBytes(1000, QString(), QStringLiteral("ä")), 1000 - 2 - 64);
    // A limit of 10 would go below zero and is clamped to 0.
    EXPECT_EQ(MaxDocumentBytes(10, QStringLiteral("pdf"), QStringLiteral("x")), 0);
    // The stored size is a 32-bit number.
    EXPECT_EQ(MaxDocumentBytes(qint64(1) << 40, QString(), QString()), INT_MAX);
}

TEST(DocumentFiles, ReadingAFileToAdd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    const QString some = dir.filePath(QStringLiteral("some.bin"));
    const QString locked = dir.filePath(QStringLiteral("locked.txt"));
    ASSERT_TRUE(WriteFileBytes(empty, QByteArray()));
    ASSERT_TRUE(WriteFileBytes(some, QByteArray(100, 'z')));
    ASSERT_TRUE(WriteFileBytes(locked, "secret"));
    // Only the owner's write bit remains, so a non-root user cannot open it for reading.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);

    TReadFile r = ReadDocumentFile(empty, 1000);
    EXPECT_EQ(r.Result, TReadFile::Read);
    EXPECT_TRUE(r.Content.isEmpty());
    // An empty file must come back as a non-null empty array, distinct from no content.
    EXPECT_FALSE(r.Content.isNull()) << "an empty file is stored as zero bytes, not as nothing";

    r = ReadDocumentFile(some, 100);
    EXPECT_EQ(r.Result, TReadFile::Read);
    EXPECT_EQ(r.Content, QByteArray(100, 'z'));

    // One byte over the limit gives TooLarge and no partial content.
    r = ReadDocumentFile(some, 99);
    EXPECT_EQ(r.Result, TReadFile::TooLarge);
    EXPECT_TRUE(r.Content.isEmpty());

    // A missing path, a directory and a device file are each Unreadable with an error text.
    for (const QString& bad : {dir.filePath(QStringLiteral("missing")), dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(bad.toStdString());
        r = ReadDocumentFile(bad, 1000);
        EXPECT_EQ(r.Result, TReadFile::Unreadable);
        EXPECT_FALSE(r.Error.isEmpty());
    }
    // Root reads the file whatever its permission bits, so the check would not hold there.
    if (::geteuid() != 0) {
        r = ReadDocumentFile(locked, 1000);
        EXPECT_EQ(r.Result, TReadFile::Unreadable);
        EXPECT_FALSE(r.Error.isEmpty());
    }
}

TEST(DocumentFiles, TheOpenFolderIsPrivateAndNeverTheTempTop)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = PrivateOpenFolder(temp.path());
    ASSERT_FALSE(folder.isEmpty());
    // The folder lies below the temp top, not at it, with owner-only rights on both it and its
    // parent.
    EXPECT_NE(QDir(folder), QDir(temp.path()));
    EXPECT_TRUE(folder.startsWith(temp.path() + QLatin1Char('/')));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(QFileInfo(folder).path()), 0700u);
    // Repeated calls return the same path, so opened documents reuse one folder.
    EXPECT_EQ(PrivateOpenFolder(temp.path()), folder) << "the same folder each time";

    // Loose rights on our own folder are narrowed again.
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    EXPECT_EQ(PrivateOpenFolder(temp.path()), folder);
    EXPECT_EQ(ModeOf(folder), 0700u);

    // A link planted where the folder would be is never used.
    QTemporaryDir other, elsewhere;
    // The per-user name is built from a fixed prefix and the real user id; a symlink there must
    // make the call return an empty path and create nothing inside the link's target.
    const QString user = QStringLiteral("%1/velmora-%2").arg(other.path()).arg(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), user));
    EXPECT_TRUE(PrivateOpenFolder(other.path()).isEmpty());
    EXPECT_TRUE(Entries(elsewhere.path()).isEmpty());
}

TEST(DocumentFiles, WritingForOpeningReplacesInsideThePrivateFolderOnly)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = PrivateOpenFolder(temp.path());
    ASSERT_FALSE(folder.isEmpty());

    TWriteFile w = WriteForOpening(folder, QStringLiteral("report.final"), QStringLiteral("pdf"), "one");
    ASSERT_EQ(w.Result, TWriteFile::Written);
    EXPECT_EQ(w.Path, folder + QStringLiteral("/report.final.pdf"));
    EXPECT_EQ(ReadFileBytes(w.Path), QByteArray("one"));
    // Mode 0600: owner read and write only, no execute bit.
    EXPECT_EQ(ModeOf(w.Path), 0600u) << "only the user reads it, nothing executes it";

    // The next opening of a document of that name replaces the file, also
    // one left executable, and a link is replaced rather than followed.
    QFile::setPermissions(w.Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    w = WriteForOpening(folder, QStringLiteral("report.final"), QStringLiteral("pdf"), "two");
    ASSERT_EQ(w.Result, TWriteFile::Written);
    EXPECT_EQ(ReadFileBytes(w.Path), QByteArray("two"));
    EXPECT_EQ(ModeOf(w.Path), 0600u);

    QTemporaryDir victim;
    const QString target = victim.filePath(QStringLiteral("precious"));
    ASSERT_TRUE(WriteFileBytes(target, "keep"));
    // A link planted under the name the next write will use, pointing at a file outside the
    // folder.
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/letter.txt")));
    w = WriteForOpening(folder, QStringLiteral("letter"), QStringLiteral("txt"), "new");
    ASSERT_EQ(w.Result, TWriteFile::Written);
    // The target keeps its content and the written path is a plain file, so the link was replaced,
    // not written through.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(w.Path).isSymLink());

    // Hostile names stay inside the folder.
    const QStringList before = Entries(temp.path());
    for (const QString& description : {QStringLiteral("../../evil"), QStringLiteral("../x"), QStringLiteral(".."),
                                       QStringLiteral("/etc/passwd"), QStringLiteral("a\\..\\..\\b")}) {
        SCOPED_TRACE(description.toStdString());
        w = WriteForOpening(folder, description, QStringLiteral("txt"), "x");
        ASSERT_EQ(w.Result, TWriteFile::Written);
        // Each result lies directly in the open folder, whatever dots, slashes or backslashes the
        // description held.
        EXPECT_EQ(QFileInfo(w.Path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
    for (const QString& entry : Entries(temp.path()))
        if (!before.contains(entry)) {
            SCOPED_TRACE(entry.toStdString());
            // The prefix is the open folder's parent relative to the temp top, so every new entry
            // must lie under the per-user folder.
            EXPECT_TRUE(entry.startsWith(QFileInfo(folder).path().mid(temp.path().size() + 1)));
        }
}

TEST(DocumentFiles, SavingToAFolderNeverOverwritesAndStaysInside)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = base.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Two documents of the same description and type: only the first is written.
    TWriteFile w = SaveToFolder(folder, QStringLiteral("letter"), QStringLiteral("txt"), "first");
    ASSERT_EQ(w.Result, TWriteFile::Written);
    // No execute bit for anyone on the saved file.
    EXPECT_EQ(ModeOf(w.Path) & 0111, 0u);
    w = SaveToFolder(folder, QStringLiteral("letter"), QStringLiteral("txt"), "second");
    // A second save of the same name reports Exists and leaves the first content in place.
    EXPECT_EQ(w.Result, TWriteFile::Exists);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/letter.txt")), QByteArray("first"));

    // A link in the way is not written through, not even a dangling one.
    const QString target = base.filePath(QStringLiteral("outside"));
    // A dangling link: its target does not exist yet.
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/notes.txt")));
    w = SaveToFolder(folder, QStringLiteral("notes"), QStringLiteral("txt"), "x");
    EXPECT_EQ(w.Result, TWriteFile::Exists);
    // The target was never created, so the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(target));

    // Hostile names land inside the chosen folder and nowhere else; a
    // description without a name gives no hidden file.
    const QStringList hostile = {QStringLiteral("../../.bashrc"), QStringLiteral("../outside2"),
                                 QStringLiteral("/tmp/abs"), QStringLiteral(".."), QString()};
    for (qsizetype i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].toStdString());
        // Types are numbered so no two names collide and each save is a new file.
        w = SaveToFolder(folder, hostile[i], QStringLiteral("profile%1").arg(i), "x");
        ASSERT_EQ(w.Result, TWriteFile::Written);
        EXPECT_EQ(QFileInfo(w.Path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        // No saved name starts with a dot, even for the empty description.
        EXPECT_FALSE(QFileInfo(w.Path).fileName().startsWith(QLatin1Char('.')));
    }
    // Entries without a slash are the top level of the base folder, which must hold only "chosen",
    // so nothing landed beside it.
    EXPECT_EQ(Entries(base.path()).filter(QRegularExpression(QStringLiteral("^[^/]+$"))),
              QStringList({QStringLiteral("chosen")}));

    // A zero-byte document is a zero-byte file.
    w = SaveToFolder(folder, QStringLiteral("empty"), QStringLiteral("txt"), QByteArray(""));
    ASSERT_EQ(w.Result, TWriteFile::Written);
    EXPECT_EQ(QFileInfo(w.Path).size(), 0);

    // A folder that cannot be written fails without a file.
    if (::geteuid() != 0) {
        const QString closed = base.filePath(QStringLiteral("closed"));
        ASSERT_TRUE(QDir().mkpath(closed));
        // Read and search only, so creating a file inside must fail.
        QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        w = SaveToFolder(closed, QStringLiteral("x"), QStringLiteral("txt"), "x");
        EXPECT_EQ(w.Result, TWriteFile::Failed);
        EXPECT_FALSE(w.Error.isEmpty());
        // Write access is given back so the temporary directory can delete it.
        QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
