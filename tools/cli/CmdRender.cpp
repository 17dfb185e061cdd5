/*
 * A subcommand that draws a tree file's chart the way the tree view does and saves it as a raster
 * picture or SVG. Options are parsed and checked first, before the tree file is touched. Next come
 * the settings: language and tree style from the data folder's settings file when it exists,
 * otherwise from a throwaway file in a temporary folder. The tree is opened read-only and a start
 * person is chosen. TTreeViewHost loads the chart, and WaitForLoad must return before the drawing
 * rectangle is read or rendered. It ends by printing the picture size and node and box counts as
 * JSON.
 */
#include "CliCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeRender.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"

namespace {

/// "-o OUT" is the usual short form; the shared reader knows only "--" options.
QStringList TakeShortOutput(QStringList args, QString& output)
{
    // Each "-o VALUE" pair is removed and the last one wins; --i re-examines the element shifted
    // into position i. E.g. ["a.db","-o","x.png","--scale","2"] becomes ["a.db","--scale","2"]
    // with output "x.png".
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                throw ECliUsage("option -o needs a value");
            output = args[i + 1];
            args.remove(i, 2);
            --i;
        }
    }
    return args;
}

/// The settings file of the data folder, without creating the folder.
QString DataFolderSettingsFile()
{
    // Only builds the path; nothing is created, so the caller can test whether the file exists.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(QDir(documents).filePath(QStringLiteral("Velmora"))).filePath(QStringLiteral("settings.db"));
}

void CountDrawing(const TTreeControl* node, int& nodes, int& boxes)
{
    // An explicit stack instead of recursion; nodes counts every control reached, and boxes sums
    // the persons of each.
    QList<const TTreeControl*> stack{node};
    while (!stack.isEmpty()) {
        const TTreeControl* n = stack.takeLast();
        ++nodes;
        boxes += static_cast<int>(n->Persons.size());
        for (const TTreeControl* c : n->Childs)
            stack.append(c);
    }
}

int RunRender(const QStringList& arguments)
{
    QString output;
    const TCliArgs args(TakeShortOutput(arguments, output),
                        {QStringLiteral("--person"), QStringLiteral("--generations"), QStringLiteral("--scale"),
                         QStringLiteral("--output")});
    args.ExpectPositional(1, 1);
    // --output overrides -o, because the -o value is only the fallback here.
    output = args.Value(QStringLiteral("--output"), output);
    if (output.isEmpty())
        throw ECliUsage("missing output file (-o OUT.png)");
    bool scaleOk = false;
    // Defaults to 1; non-numbers, zero and negatives are rejected, and so is NaN, since !(scale >
    // 0) is true for it.
    const double scale = args.Value(QStringLiteral("--scale"), QStringLiteral("1")).toDouble(&scaleOk);
    if (!scaleOk || !(scale > 0))
        throw ECliUsage("option --scale needs a number greater than 0");
    // -1 marks an absent option and is passed on as is; only an explicit negative value is an
    // error, and 0 means no limit.
    const int generations = args.IntValue(QStringLiteral("--generations"), -1);
    if (args.Has(QStringLiteral("--generations")) && generations < 0)
        throw ECliUsage("option --generations needs 0 (no limit) or more");

    const QString path = args.Positional()[0];
    // Checked after the options, so a usage error is reported before any file problem.
    RequireTreeFile(path);

    // Holds the fallback settings file; the folder and anything in it are removed when scratch
    // goes out of scope.
    QTemporaryDir scratch;

    // The style and language of the data folder in effect; the built-in
    // style when there is no settings file yet (none is created).
    const QString settingsFile = QFileInfo::exists(DataFolderSettingsFile())
        ? DataFolderSettingsFile()
        : scratch.filePath(QStringLiteral("settings.db"));
    TAppSettings settings(settingsFile);
    // The language is selected before the style is loaded, and the system language applies when
    // the settings hold none.
    SelectLanguage(settings.GetInteger(QStringLiteral("Language"), SystemLanguage()));
    TTreeStyle& style = TreeStyle();
    LoadTreeStyle(style, settings);

    // Read-only: drawing a chart never changes the user's file.
    TTreeDataBase db;
    db.OpenReadOnlyDB(path);
    // An explicit --person must exist. Otherwise the stored CurrentID is used, then the first
    // person when it is 0 or names a missing person; e.g. a CurrentID of 17 with no person 17
    // falls back to GetFirstPersonID.
    int person = args.IntValue(QStringLiteral("--person"), 0);
    if (args.Has(QStringLiteral("--person"))) {
        if (!db.PersonExists(person))
            throw ECliError(QStringLiteral("%1: no person %2").arg(path).arg(person).toStdString());
    } else {
        person = db.GetSettingInteger(QStringLiteral("CurrentID"), 0);
        if (person != 0 && !db.PersonExists(person))
            person = 0;
        if (person == 0)
            person = db.GetFirstPersonID();
        if (person == 0)
            throw ECliError(QStringLiteral("%1: the tree has no persons").arg(path).toStdString());
    }

    TTreeViewHost host(db, settings, style);
    host.SetGenerationLimit(generations);
    std::optional<QString> failure;
    // Keeps the last failure message; it is only checked once WaitForLoad has returned.
    QObject::connect(&host, &TTreeViewHost::LoadFailed, [&failure](const QString& message) { failure = message; });
    host.LoadID(person);
    host.WaitForLoad();
    if (failure)
        throw ECliError(QStringLiteral("%1: %2").arg(path, *failure).toStdString());

    const QRectF drawing = host.DrawingRect();
    // Scaled size rounded up; subtracting 1e-9 keeps a product that lands a hair above a whole
    // number from gaining a pixel, e.g. 100.0000000001 gives 100 while 500.8 gives 501.
    const QSize size(qCeil(drawing.width() * scale - 1e-9), qCeil(drawing.height() * scale - 1e-9));
    // A ".svg" suffix in any case selects vector output; every other name gets a raster image.
    if (output.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        if (!TreeRender::RenderSvg(host, scale, output))
            throw ECliError(QStringLiteral("%1: cannot write the picture").arg(output).toStdString());
    } else {
        const QImage image = TreeRender::RenderImage(host, scale);
        // A null image means the drawing was too large; the message carries the scale and the size
        // computed above.
        if (image.isNull())
            throw ECliError(QStringLiteral("the drawing is too large for one picture at scale %1 (%2 x %3)")
                                .arg(scale)
                                .arg(size.width())
                                .arg(size.height())
                                .toStdString());
        QImageWriter writer(output);
        if (writer.format().isEmpty())
            writer.setFormat("png");
        if (!writer.write(image))
            throw ECliError(QStringLiteral("%1: %2").arg(output, writer.errorString()).toStdString());
    }

    int nodes = 0;
    int boxes = 0;
    // With no root control, nodes and boxes are reported as 0.
    if (host.Root())
        CountDrawing(host.Root(), nodes, boxes);
    QJsonObject o;
    o.insert(QStringLiteral("output"), output);
    o.insert(QStringLiteral("person"), person);
    // The computed size is reported for SVG output too.
    o.insert(QStringLiteral("width"), size.width());
    o.insert(QStringLiteral("height"), size.height());
    o.insert(QStringLiteral("nodes"), nodes);
    o.insert(QStringLiteral("boxes"), boxes);
    CliPrint(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    return 0;
}

} // namespace

// Registered at static initialisation like the other commands.
VELMORA_CLI_COMMAND("render", "TREE.db [--person ID] [--generations N] [--scale S] -o OUT.png|OUT.svg",
                    "Draws the family tree as the tree view does and writes it as a PNG (or SVG) picture.",
                    RunRender);
