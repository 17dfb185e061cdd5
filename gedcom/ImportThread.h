#pragma once

// Importing a file as a new tree of the data folder: a GEDCOM file (".ged")
// is converted, a tree file (".vlra") is copied after a check.
//
// The new tree is written under a name the tree manager never lists
// ("NNNNNNNN.db.part"), in one transaction, and gets its final name
// "NNNNNNNN.db" only when everything has been written: a crash, a kill or a
// power loss on the way never leaves a half-filled tree in the manager's
// list. A cancel or a failure removes the partial file.
//
// TImportJob does the work on the calling thread; TImportThread runs it as
// the worker thread of the tree manager and reports through three
// synchronous calls.

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include "threads/WorkerSteps.h"

/// What one import produced, for the summary shown after it.
struct TImportSummary
{
    QString FileName;           ///< full path of the new tree file (after success)
    QString TreeName;           ///< the "TreeName" stored in it
    QString Encoding;           ///< how a GEDCOM file's bytes were read ("UTF-8", "ANSEL", ...)
    int Persons = 0;            ///< individuals imported as persons
    int Couples = 0;            ///< families with both partners imported as couples
    int ParentLinks = 0;        ///< CHIL lines that gave an imported person parents
    int DatesKeptInNotes = 0;   ///< dates the date fields could not hold completely
    int DatesNormalised = 0;    ///< dates in a common form outside the grammar, stored in the standard form
    int OtherRecordsSkipped = 0; ///< records of other types (sources, notes, unknown types, ...)
    int LinesDropped = 0;       ///< lines outside any known record, and after TRLR
    /// Values that could not be read as what their tag says (a header TIME
    /// without minutes, ...) and were kept as text: "line N: TAG value".
    QStringList FieldsNotRead;
    /// Triggers, views and expression or partial indexes removed from a
    /// copied tree file (TreeUtils::ForeignSchemaObjects).
    int SchemaObjectsRemoved = 0;
};

enum class TImportResult {
    Success,   ///< the new tree file exists under its final name
    Failure,   ///< the file is not supported or could not be written; nothing is left behind
    Cancelled, ///< stopped on request; nothing is left behind
};

/// The progress text of the import panel: "0 %" when `count` ≤ 0, else
/// `currentPos` / (2 × `count`) × 100 rounded to the nearest integer
/// (halves to the even neighbour), followed by " %".
QString ImportProgressText(int currentPos, int count);
/// The rounded percentage of ImportProgressText (0 when `count` ≤ 0).
int ImportProgressPercent(int currentPos, int count);

/// One import, run on the calling thread. Never throws: every error ends in
/// TImportResult::Failure with the partial file removed.
class TImportJob
{
public:
    /// `dataFolder` receives the new tree file.
    TImportJob(const QString& importFileName, const QString& dataFolder);

    /// Called with CurrentPos and GedComTreeCount (the number of records)
    /// while a GEDCOM file is converted: once at the start of each record of
    /// each pass whenever the shown percentage changes, and once at the end
    /// with CurrentPos = 2 × count.
    std::function<void(int currentPos, int count)> OnProgress;
    /// Asked before each record of each pass and after the second pass.
    std::function<bool()> IsCancelled;
    /// The pause after the last progress call, so that the full bar is seen.
    int FinalPauseMs = 200;

    TImportResult Run();

    const TImportSummary& Summary() const { return FSummary; }
    /// Why the import failed, as one English sentence (the companion
    /// prints it; the tree manager shows "This file is not supported.").
    const QString& ErrorText() const { return FErrorText; }

private:
    class TConversion;

    TImportResult ImportGedCom(const QString& partPath);
    TImportResult CopyTreeFile(const QString& partPath);
    /// A fresh "NNNNNNNN" with neither ".db" nor ".db.part" in the data folder.
    QString NewTreeName() const;
    /// Removes what imports killed earlier left behind: ".db.part" files no
    /// connection holds that have not been written to for an hour.
    void RemoveStaleParts() const;
    static void RemovePartial(const QString& partPath);

    QString FImportFileName;
    QString FDataFolder;
    TImportSummary FSummary;
    QString FErrorText;
};

/// The import worker. Created by the tree manager with ImportFileName set,
/// then started; not freed by itself. Its three calls are signals emitted
/// on the thread that created the worker, each inside a synchronous step
/// during which the worker waits; the host connects them directly (a
/// blocking queued connection would wait for itself). The host's thread
/// serves the steps from its event loop, or from WaitUntilEnded or Cancel:
///
/// - Progress(CurrentPos, maximum = 2 × GedComTreeCount): update the panel
///   (ImportProgressText gives its text);
/// - Failure(): hide the panel and show "This file is not supported.";
/// - Success(): hide the panel and refresh the list of trees (Summary() and
///   the new file are ready).
///
/// At most one of Failure and Success is emitted; a cancelled import emits
/// neither. QThread::finished follows in every case.
class TImportThread : public QThread
{
    Q_OBJECT

public:
    explicit TImportThread(QObject* parent = nullptr);
    /// A worker still running is cancelled first (see Cancel).
    ~TImportThread() override;

    int GedComTreeCount = 0; ///< records of the GEDCOM document (header not counted)
    int CurrentPos = 0;      ///< progress position, 0 … 2 × GedComTreeCount
    QString ImportFileName;  ///< full path of the file to import; set before start()
    QString DataFolder;      ///< where the new tree goes; empty: TreeUtils::DataDir()
    int FinalPauseMs = 200;  ///< see TImportJob::FinalPauseMs

    /// The outcome; valid once the worker has finished (or inside Success).
    TImportResult Result() const { return FResult; }
    const TImportSummary& Summary() const { return FSummary; }
    const QString& ErrorText() const { return FErrorText; }

    /// Host thread only: sets the terminated flag and waits until the
    /// worker has ended, serving its synchronous calls meanwhile. Safe inside
    /// a posted event. Inside one of the worker's own calls it cannot wait:
    /// it returns false, and the worker ends once that call has returned.
    bool Cancel();
    /// Host thread only: waits until the worker has ended, serving its
    /// synchronous calls meanwhile (false, without waiting, inside one).
    bool WaitUntilEnded();

signals:
    void Progress(int currentPos, int maximum);
    void Failure();
    void Success();

protected:
    void run() override;

private:
    TWorkerSteps FSteps;
    TImportResult FResult = TImportResult::Failure;
    TImportSummary FSummary;
    QString FErrorText;
};
