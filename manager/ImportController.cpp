#include "manager/ImportController.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QThread>

#include <utility>

#include "gedcom/ImportThread.h"
#include "manager/ManagerHost.h"
#include "settings/LangUtils.h"

QString ImportSummaryText(const TImportSummary& summary)
{
    const QLocale locale;
    auto line = [&locale](TLangKey caption, int n) { return Lang(caption) + QStringLiteral(": ") + locale.toString(n); };
    QStringList lines;
    lines << Lang(TxtImportedTree).arg(summary.TreeName) << QString();
    lines << line(TxtImportPersons, summary.Persons) << line(TxtImportCouples, summary.Couples)
          << line(TxtImportParentLinks, summary.ParentLinks) << line(TxtImportDatesAsText, summary.DatesKeptInNotes)
          << line(TxtImportSkippedRecords, summary.OtherRecordsSkipped)
          << line(TxtDatesNormalised, summary.DatesNormalised);
    if (summary.SchemaObjectsRemoved > 0)
        lines << line(TxtForeignObjectsRemoved, summary.SchemaObjectsRemoved);
    if (!summary.FieldsNotRead.isEmpty()) {
        // Named one by one (a few), so that the user can look them up in the file.
        lines << line(TxtImportValuesNotRead, static_cast<int>(summary.FieldsNotRead.size()));
        for (const QString& field : summary.FieldsNotRead.mid(0, 5))
            lines << QStringLiteral("    ") + field;
    }
    return lines.join(QLatin1Char('\n'));
}

TImportController::TImportController(TManagerHost& host, QObject* parent)
    : QObject(parent)
    , FHost(host)
{
    setObjectName(QStringLiteral("ImportController"));
}

TImportController::~TImportController()
{
    if (FThread) {
        // Nothing may reach this object any more: the worker's remaining
        // calls are served without a listener until it has stopped.
        disconnect(FThread, nullptr, this, nullptr);
        FThread->Cancel();
        delete FThread;
        FThread = nullptr;
    }
}

bool TImportController::Running() const
{
    return FThread && !FThread->isFinished();
}

bool TImportController::HoldWhileLoading(const QString& path)
{
    // The loader reads the store and owns the progress overlay until it has
    // ended; the file waits for that.
    if (!FHost.TreeLoading())
        return false;
    if (FHeld.isEmpty())
        FHeld = path;
    return true;
}

QString TImportController::TakeHeld()
{
    if (FHeld.isEmpty() || FHost.TreeLoading())
        return QString();
    return std::exchange(FHeld, QString());
}

void TImportController::Start(const QString& path, bool overlayFirst)
{
    if (overlayFirst)
        emit ShowOverlay();
    if (Running())
        return;
    if (!overlayFirst)
        emit ShowOverlay();
    if (FThread) {
        delete FThread;
        FThread = nullptr;
    }
    FCancelled = false;
    const quint64 generation = ++FGeneration;
    auto* t = new TImportThread(this);
    t->ImportFileName = path;
    t->FinalPauseMs = FinalPauseMs;
    // The worker's calls arrive on this thread while it waits for them.
    connect(t, &TImportThread::Progress, this, [this](int currentPos, int maximum) {
        emit ProgressChanged(currentPos, maximum, ImportProgressText(currentPos, maximum / 2));
    });
    connect(t, &TImportThread::Failure, this, &TImportController::Failed);
    connect(t, &TImportThread::Success, this, &TImportController::Succeeded);
    connect(t, &QThread::finished, this, [this, generation] { WorkerFinished(generation); }, Qt::QueuedConnection);
    FThread = t;
    t->start();
}

void TImportController::WorkerFinished(quint64 generation)
{
    // A worker that was cancelled, or replaced by a newer import, has nothing to say.
    if (generation != FGeneration || !FThread || FCancelled)
        return;
    // Everything is copied first: a file handed over while a dialog is open
    // starts the next import, which frees this worker.
    const TImportResult result = FThread->Result();
    const bool gedcom =
        QFileInfo(FThread->ImportFileName).suffix().compare(QStringLiteral("ged"), Qt::CaseInsensitive) == 0;
    const QString summary =
        result == TImportResult::Success && gedcom ? ImportSummaryText(FThread->Summary()) : QString();
    emit Finished(result == TImportResult::Failure, summary);
}

void TImportController::Cancel()
{
    if (FThread) {
        FCancelled = true;
        // Inside one of the worker's own calls it cannot be waited for; it
        // ends after that call and is freed with the next import.
        if (FThread->Cancel()) {
            delete FThread;
            FThread = nullptr;
        }
        ++FGeneration;
    }
    emit Cancelled();
}
