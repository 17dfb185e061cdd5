#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// Points HOME (and the documents folder) of this test process at a fresh
/// scratch folder for the lifetime of the object, so that the data folder the
/// program resolves lies inside it. Restores the previous values afterwards.
class TScratchHome
{
public:
    TScratchHome();
    ~TScratchHome();
    TScratchHome(const TScratchHome&) = delete;
    TScratchHome& operator=(const TScratchHome&) = delete;

    /// The scratch HOME folder.
    QString Path() const { return FDir.path(); }
    /// Where the program's data folder will be: HOME/Documents/Velmora.
    QString DataDirPath() const;

private:
    QTemporaryDir FDir;
    QByteArray FOldHome;
    QByteArray FOldDocuments;
    QByteArray FOldConfig;
};

/// The shared test-data folder (../shared beside the checkout); empty when
/// it is absent, in which case tests that need it skip.
QString SharedDir();

/// GTEST_SKIP() unless the shared folder exists; use as the first statement.
#define VELMORA_REQUIRE_SHARED()                                                  \
    do {                                                                          \
        if (SharedDir().isEmpty())                                                \
            GTEST_SKIP() << "shared test data not found beside the checkout";     \
    } while (0)

#include <ostream>

#include <QFile>

/// The whole content of a file (empty when it cannot be read).
inline QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Writes a file whole; false when it cannot be written.
inline bool WriteFileBytes(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

/// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <QObject>

#include <stdexcept>
#include <string>

/// The descendant of `parent` named `name` of type T. Windows keep their
/// controls private; tests find them by the object name the window gives
/// them. Throws when there is none, which fails the test with the name.
template <typename T = QObject>
T* Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::logic_error(std::string("no child named ") + name + " of the expected type");
    return child;
}
