#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <optional>

#include "imaging/PictureOps.h"

class TBackgroundJobs;

/// One chosen file, ready to be stored as a photo.
struct TPhotoFile
{
    QString Path;
    int PersonID = 0;
    QDateTime TakenTime; ///< EXIF time of a JPEG file, else the file's time
    PictureOps::TPhotoImport Import;
};

/// Reads and converts one photo file (any thread): the taken time, then
/// PictureOps::ImportPhoto. `pauseMs` is slept before decoding and again
/// after it. Throws EPictureError(failText) for a file that cannot be read
/// or decoded, EPictureError when the JPEG encoding fails.
TPhotoFile ReadPhotoFile(const QString& path, int reduceSize, const QString& failText, int pauseMs = 0);

/// The "Add photo" work: the chosen files, in order, converted on background
/// workers and handed back on the owner's thread in the order chosen.
///
/// Files whose extension is not .jpeg, .jpg or .bmp are dropped silently.
/// At most MaxParallel files are read and decoded at once, so choosing a
/// hundred large pictures holds a few of them in memory, not a hundred. The
/// first file of a batch carries the pauses (PauseMs before and after its
/// decoding) that let the "Please wait..." overlay be seen; later files do
/// not wait. Busy(true) comes before the first file of a batch is started,
/// Busy(false) once every file chosen so far has been handed back.
/// The receivers must not wait on a nested event loop (a modal dialog)
/// inside the signals: defer such work. Main thread only; destroying it waits for the workers that still run
/// and drops their results.
class TPhotoImportQueue : public QObject
{
    Q_OBJECT
public:
    explicit TPhotoImportQueue(QObject* parent = nullptr);
    ~TPhotoImportQueue() override;

    /// Queues the files for person `personID`, with "ReduceSize" `reduceSize`
    /// and `failText` (the current language's "This file is not supported.").
    /// Returns how many files were taken (the others have other extensions).
    int Add(const QStringList& files, int personID, int reduceSize, const QString& failText);

    /// Files chosen and not yet handed back.
    int Pending() const { return FOutstanding; }
    /// The most files decoded at the same time so far (benchmarks, tests).
    int PeakParallel() const { return FPeakRunning; }

    /// Files converted side by side; at least 1.
    int MaxParallel = 2;
    /// The overlay pause; tests and benchmarks set 0.
    int PauseMs = 500;

signals:
    /// A file is converted; store it.
    void Converted(const TPhotoFile& file);
    /// A file could not be used; `message` says why (the fail text).
    void Failed(const QString& path, const QString& message);
    void Busy(bool busy);

private:
    struct TJob
    {
        quint64 Order;
        QString Path;
        int PersonID;
        int ReduceSize;
        QString FailText;
    };
    struct TOutcome
    {
        std::optional<TPhotoFile> File;
        QString Path, Message;
    };

    void StartMore();
    void Finished(quint64 order, TOutcome outcome);

    TBackgroundJobs* FJobs;
    std::deque<TJob> FWaiting;
    std::map<quint64, TOutcome> FDone; ///< finished out of order, held until their turn
    quint64 FNextOrder = 0;            ///< order number of the next file queued
    quint64 FNextHanded = 0;           ///< order number of the next file to hand back
    int FRunning = 0;
    int FPeakRunning = 0;
    int FOutstanding = 0;
    bool FPauseNext = false;
    bool FBusy = false;
};
