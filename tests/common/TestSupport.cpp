/*
 * Saves HOME and the two XDG variables, creates Documents and .config in a temporary folder, and
 * points the variables there. On destruction it restores every saved value, unsetting the ones
 * that were unset.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

TScratchHome::TScratchHome()
    : FOldHome(qgetenv("HOME"))
    , FOldDocuments(qgetenv("XDG_DOCUMENTS_DIR"))
    , FOldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    QDir(FDir.path()).mkpath(QStringLiteral("Documents"));
    QDir(FDir.path()).mkpath(QStringLiteral(".config"));
    qputenv("HOME", FDir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (FDir.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (FDir.path() + QStringLiteral("/Documents")).toLocal8Bit());
}

TScratchHome::~TScratchHome()
{
    auto restore = [](const char* name, const QByteArray& value) {
        // A null array means the variable was unset, not set to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("HOME", FOldHome);
    restore("XDG_DOCUMENTS_DIR", FOldDocuments);
    restore("XDG_CONFIG_HOME", FOldConfig);
}

QString TScratchHome::DataDirPath() const
{
    return FDir.path() + QStringLiteral("/Documents/Velmora");
}

QString SharedDir()
{
    const QString dir = QStringLiteral(VELMORA_SHARED_DIR);
    // The folder counts as present only when it holds a testdata subfolder.
    return QFileInfo(dir + QStringLiteral("/testdata")).isDir() ? dir : QString();
}
