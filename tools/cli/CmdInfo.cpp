#include "CliCommand.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

namespace {

int RunInfo(const QStringList& arguments)
{
    const TCliArgs args(arguments, {});
    args.ExpectPositional(1, 1);
    const QString path = args.Positional()[0];
    RequireTreeFile(path);

    // The same store the program opens trees with, so the counts are the
    // ones the program would show; read-only, so that looking changes nothing.
    TTreeDataBase db;
    db.OpenReadOnlyDB(path);
    QJsonObject o;
    o.insert(QStringLiteral("isTreeFile"), true);
    o.insert(QStringLiteral("treeName"), db.GetSettingString(QStringLiteral("TreeName"), QString()));
    o.insert(QStringLiteral("persons"), db.GetPersonCount());
    o.insert(QStringLiteral("couples"), db.GetCoupleCount());
    o.insert(QStringLiteral("photos"), db.GetPhotoCount());
    o.insert(QStringLiteral("documents"), db.GetDocumentCount());
    db.CloseDB();
    const qint64 size = TreeUtils::FileSizeOf(path);
    o.insert(QStringLiteral("sizeBytes"), size);
    o.insert(QStringLiteral("sizeText"), TreeUtils::SizeText(size));
    CliPrint(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND("info", "FILE", "Prints a tree file's name, counts and size as one JSON object.", RunInfo);
