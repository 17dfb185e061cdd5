/*
 * Finds the example tree next to the executable and copies it into the data folder. The copy gets
 * a name that no file there has yet, and its owner is given write permission.
 */
#include "app/Example.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "store/TreeUtils.h"

QString ExampleTreeFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Example.db"));
}

QString ExportExample(const QString& source, const QString& dataDir)
{
    if (!QFileInfo(source).isFile())
        return {};
    QString name;
    // Draws again while a file with that name exists; if "12345678.db" is taken, another eight
    // digits are tried.
    do
        name = TreeUtils::RandomDigits(8) + QStringLiteral(".db");
    while (QFileInfo::exists(QDir(dataDir).filePath(name)));
    QFile in(source);
    // On failure nothing is returned and the system's reason goes up as an exception.
    if (!in.copy(QDir(dataDir).filePath(name)))
        throw std::runtime_error(in.errorString().toStdString());
    // The copy must be writable even when the shipped file is not.
    QFile::setPermissions(QDir(dataDir).filePath(name),
                          QFile::permissions(QDir(dataDir).filePath(name)) | QFileDevice::WriteOwner);
    return name;
}
