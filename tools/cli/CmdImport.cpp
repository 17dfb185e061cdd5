/*
 * A subcommand that imports a GEDCOM or tree file as a new tree by running the program's own
 * import worker on a second thread. The options choose the data folder, an optional progress bar
 * on standard error and JSON output. This thread starts the worker and blocks in WaitUntilEnded.
 * The worker's Progress, Success and Failure signals are tied to a local QObject that lives on
 * this thread. Failure is reported with the import's own error text and exit code 1, not through
 * an exception. On success it prints the new file's path or the summary as JSON.
 */
#include "CliCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

#include "gedcom/ImportThread.h"
#include "store/TreeUtils.h"

namespace {

/// A bar of 40 cells and the panel's percentage text, redrawn in place.
void DrawProgress(int currentPos, int maximum)
{
    // The panel helpers receive half of maximum as their count, e.g. maximum 1000 gives count 500.
    const int count = maximum / 2;
    const int percent = ImportProgressPercent(currentPos, count);
    // Scaled to 40 cells and clamped, so a percentage outside 0..100 still yields exactly 40
    // characters; e.g. 55% gives 55*40/100 = 22 '#' and 18 '.'.
    const int cells = std::clamp(percent * 40 / 100, 0, 40);
    const QByteArray bar = QByteArray(cells, '#') + QByteArray(40 - cells, '.');
    // "\r" returns to the start of the line, so each call overwrites the previous bar; standard
    // output stays free for the result.
    std::fprintf(stderr, "\r[%s] %s", bar.constData(), qPrintable(ImportProgressText(currentPos, count)));
    std::fflush(stderr);
}

int RunImport(const QStringList& arguments)
{
    const TCliArgs args(arguments, {QStringLiteral("--data-dir")},
                        {QStringLiteral("--progress"), QStringLiteral("--json")});
    args.ExpectPositional(1, 1);
    const bool progress = args.Has(QStringLiteral("--progress"));

    QString dataDir;
    if (args.Has(QStringLiteral("--data-dir"))) {
        // Made absolute and created with its parents; mkpath also succeeds when the folder already
        // exists.
        dataDir = QFileInfo(args.Value(QStringLiteral("--data-dir"))).absoluteFilePath();
        if (!QDir().mkpath(dataDir))
            throw ECliError(QStringLiteral("%1: cannot create the folder").arg(dataDir).toStdString());
    } else {
        // Without --data-dir, the data folder the program itself resolves.
        dataDir = TreeUtils::ResolveDataDir();
    }

    // The same worker the tree manager starts; this thread plays the main
    // window and serves its synchronous calls while it waits.
    QObject host;
    // Because host lives on this thread, signals the worker emits from its own thread are queued
    // here, so the lambdas and the locals they capture are only touched on this thread.
    TImportThread worker;
    worker.ImportFileName = QFileInfo(args.Positional()[0]).absoluteFilePath();
    worker.DataFolder = dataDir;
    // Stays false unless Success arrives; when both signals arrive, the later one decides.
    bool succeeded = false;
    bool drewProgress = false;
    QObject::connect(
        &worker, &TImportThread::Progress, &host,
        [&](int currentPos, int maximum) {
            // Nothing is drawn without --progress; drewProgress keeps the closing newline from
            // appearing when no bar was drawn.
            if (progress) {
                DrawProgress(currentPos, maximum);
                drewProgress = true;
            }
        });
    QObject::connect(&worker, &TImportThread::Success, &host, [&] { succeeded = true; });
    QObject::connect(&worker, &TImportThread::Failure, &host, [&] { succeeded = false; });
    worker.start();
    // The results read below (succeeded, the summary, the error text) are only final once this
    // wait returns.
    worker.WaitUntilEnded();
    if (drewProgress)
        std::fprintf(stderr, "\n");

    // Failure goes to standard error as "file: reason" and returns 1 directly rather than throwing
    // ECliError.
    if (!succeeded) {
        // The import's own reason: a file that is not supported, a full
        // disk and a lack of memory call for different remedies.
        std::fprintf(stderr, "%s: %s\n", qPrintable(worker.ImportFileName), qPrintable(worker.ErrorText()));
        return 1;
    }
    const TImportSummary& s = worker.Summary();
    // Plain output is just the new tree file's path, one line.
    if (args.Has(QStringLiteral("--json"))) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), s.FileName);
        o.insert(QStringLiteral("treeName"), s.TreeName);
        o.insert(QStringLiteral("encoding"), s.Encoding);
        o.insert(QStringLiteral("persons"), s.Persons);
        o.insert(QStringLiteral("couples"), s.Couples);
        o.insert(QStringLiteral("parentLinks"), s.ParentLinks);
        o.insert(QStringLiteral("datesKeptInNotes"), s.DatesKeptInNotes);
        o.insert(QStringLiteral("datesNormalised"), s.DatesNormalised);
        o.insert(QStringLiteral("otherRecordsSkipped"), s.OtherRecordsSkipped);
        o.insert(QStringLiteral("linesDropped"), s.LinesDropped);
        o.insert(QStringLiteral("schemaObjectsRemoved"), s.SchemaObjectsRemoved);
        CliPrint(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
    } else {
        CliPrint(s.FileName + QLatin1Char('\n'));
    }
    return 0;
}

} // namespace

// Registered at static initialisation like the other commands.
VELMORA_CLI_COMMAND("import", "FILE [--data-dir DIR] [--progress] [--json]",
                    "Imports a GEDCOM (.ged) or tree (.vlra) file as a new tree of the data folder; "
                    "prints the new file's path (or the summary as JSON).",
                    RunImport);
