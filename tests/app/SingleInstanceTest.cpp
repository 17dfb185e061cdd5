#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "AppTestSupport.h"

namespace {

/// A scratch HOME and a scratch temporary folder for this process (and its
/// children), so that no real instance of the program is ever signalled.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FOldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", FTmp.path().toLocal8Bit());
        Name = QStringLiteral("test-") + QString::number(QCoreApplication::applicationPid());
    }
    void TearDown() override
    {
        if (FOldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FOldTmp);
    }

    /// Starts the real program with `args` as a second start (in `workDir`
    /// when given) and waits for it.
    int SecondStart(const QStringList& args, qint64* elapsedMs = nullptr, const QString& workDir = QString())
    {
        QProcess p;
        p.setProcessEnvironment(ChildEnvironment(Home.Path(), FTmp.path()));
        if (!workDir.isEmpty())
            p.setWorkingDirectory(workDir);
        QElapsedTimer t;
        t.start();
        p.start(ProgramPath(), args);
        // Serve the listener while the child talks to it.
        while (!p.waitForFinished(10)) {
            QCoreApplication::processEvents();
            if (t.elapsed() > 20000) {
                p.kill();
                p.waitForFinished();
                return -1;
            }
        }
        if (elapsedMs)
            *elapsedMs = t.elapsed();
        QCoreApplication::processEvents();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString EventName() const { return QString::fromLatin1(SingleInstanceEventName); }

    /// Whether an instance listens on the endpoint (a connection only; no signal).
    static bool Answers(const QString& socketPath)
    {
        QLocalSocket s;
        s.connectToServer(socketPath);
        const bool up = s.waitForConnected(1000);
        s.abort();
        return up;
    }

    TScratchHome Home;
    QTemporaryDir FTmp;
    QByteArray FOldTmp;
    QString Name;
};

} // namespace

TEST_F(SingleInstanceTest, UserTempDirIsPrivateToTheUser)
{
    const QString dir = UserTempDir();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(dir.startsWith(FTmp.path()));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    // Opened up by someone: closed again before use.
    ::chmod(QFile::encodeName(dir).constData(), 0777);
    EXPECT_EQ(UserTempDir(), dir);
    ::lstat(QFile::encodeName(dir).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted in its place is never followed.
    QDir(dir).removeRecursively();
    QDir(FTmp.path()).mkdir(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(FTmp.path() + QStringLiteral("/elsewhere"), dir));
    EXPECT_TRUE(UserTempDir().isEmpty());
    EXPECT_FALSE(SignalRunningInstance(Name, {QStringLiteral("x")}));
    EXPECT_FALSE(QFileInfo::exists(FTmp.path() + QStringLiteral("/elsewhere/") + Name));
}

TEST_F(SingleInstanceTest, NoRunningInstanceMeansNoSignalAndNoFile)
{
    EXPECT_FALSE(SignalRunningInstance(Name, {QStringLiteral("/some/file.ged")}));
    EXPECT_FALSE(QFileInfo::exists(HandOverFilePath(Name)));
}

TEST_F(SingleInstanceTest, StaleEndpointOfACrashedInstanceIsReplaced)
{
    // What a killed instance leaves behind: the endpoint file, nobody listening.
    const QString socketPath = UserTempDir() + QLatin1Char('/') + Name + QStringLiteral(".sock");
    {
        QFile f(socketPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(SignalRunningInstance(Name, {}));
    TSingleInstance listener(Name);
    EXPECT_TRUE(listener.Listening());
}

TEST_F(SingleInstanceTest, SecondProgramStartHandsOverFirstArgumentOnly)
{
    TSingleInstance listener(EventName());
    ASSERT_TRUE(listener.Listening());
    int activations = 0;
    QStringList handed;
    listener.Activate = [&] { ++activations; };
    listener.HandOver = [&](const QString& path) { handed << path; };

    qint64 elapsed = 0;
    EXPECT_EQ(SecondStart({QStringLiteral("/data/first family.ged"), QStringLiteral("/data/second.ged")}, &elapsed), 0);
    QTRY_COMPARE_WITH_TIMEOUT(activations, 1, 5000);
    EXPECT_EQ(handed, QStringList{QStringLiteral("/data/first family.ged")});
    // The hand-over file is consumed.
    EXPECT_FALSE(QFileInfo::exists(HandOverFilePath(EventName())));
    // The second start never got as far as a window or a data folder of its own.
    EXPECT_FALSE(QFileInfo::exists(Home.DataDirPath() + QStringLiteral("/settings.db")));
    EXPECT_LT(elapsed, 5000);
}

TEST_F(SingleInstanceTest, RelativePathIsHandedOverAsAbsolute)
{
    // "velmora family.ged" from the folder holding the file: the running
    // instance works in a folder of its own.
    TSingleInstance listener(EventName());
    QStringList handed;
    listener.HandOver = [&](const QString& path) { handed << path; };
    const QString folder = FTmp.path() + QStringLiteral("/family files");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(SecondStart({QStringLiteral("family.ged")}, nullptr, folder), 0);
    QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, 5000);
    EXPECT_EQ(handed.first(), QDir(folder).absoluteFilePath(QStringLiteral("family.ged")));
}

TEST_F(SingleInstanceTest, SecondStartWithoutArgumentOnlyActivates)
{
    TSingleInstance listener(EventName());
    int activations = 0;
    int handOvers = 0;
    listener.Activate = [&] {
        ++activations;
        // No file is written for a start without arguments.
        EXPECT_FALSE(QFileInfo::exists(HandOverFilePath(EventName())));
    };
    listener.HandOver = [&](const QString&) { ++handOvers; };
    EXPECT_EQ(SecondStart({}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(activations, 1, 5000);
    EXPECT_EQ(handOvers, 0);
}

TEST_F(SingleInstanceTest, TwoRealProcesses)
{
    QProcess first;
    first.setProcessEnvironment(ChildEnvironment(Home.Path(), FTmp.path()));
    first.start(ProgramPath(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString socketPath = UserTempDir() + QLatin1Char('/') + EventName() + QStringLiteral(".sock");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), 15000);
    // Give the first instance time to finish its start-up (window, example).
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Home.DataDirPath() + QStringLiteral("/settings.db")), 15000);

    const QString ged = FTmp.path() + QStringLiteral("/family.ged");
    {
        QFile f(ged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 HEAD\n0 TRLR\n");
    }
    EXPECT_EQ(SecondStart({ged}), 0);
    // The first instance took the file over.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(HandOverFilePath(EventName())), 5000);
    EXPECT_EQ(SecondStart({}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // An instance that ended abnormally does not block the next start.
    first.kill();
    first.waitForFinished(5000);
    QProcess again;
    again.setProcessEnvironment(ChildEnvironment(Home.Path(), FTmp.path()));
    again.start(ProgramPath(), {});
    ASSERT_TRUE(again.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(Answers(socketPath) || again.state() != QProcess::Running, 15000);
    EXPECT_EQ(again.state(), QProcess::Running) << "a new start after a crash must become the running instance";
    EXPECT_TRUE(Answers(socketPath));
    EXPECT_EQ(SecondStart({}), 0);
    again.kill();
    again.waitForFinished(5000);
}
