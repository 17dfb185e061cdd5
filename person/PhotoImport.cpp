/*
 * Converts chosen photo files on background workers and hands the results back in the order they
 * were queued. Add filters the files by kind and gives each one a rising order number, then
 * StartMore runs up to MaxParallel jobs through TBackgroundJobs. The success and failure callbacks
 * both go to Finished, which frees the slot, starts the next waiting file, and emits results only
 * once every earlier order number has been handed back. FOutstanding counts files queued but not
 * yet handed back, and a single Busy(true)/Busy(false) pair frames each run that starts from idle.
 */
#include "person/PhotoImport.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <thread>

#include "threads/BackgroundJobs.h"

namespace {

// Zero or a negative value skips the sleep, which is how every file except the first in a batch
// gets no pause.
void Pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

TPhotoFile ReadPhotoFile(const QString& path, int reduceSize, const QString& failText, int pauseMs)
{
    TPhotoFile file;
    file.Path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PictureOps::EPictureError(failText.toStdString());
    // The file is read once, and the same bytes serve both the taken-time lookup and the decoding.
    const QByteArray bytes = f.readAll();
    f.close();
    file.TakenTime = PictureOps::PhotoTakenTime(path, bytes);
    Pause(pauseMs);
    // The callback passed here lets ImportPhoto sleep again after decoding, on the worker thread.
    file.Import = PictureOps::ImportPhoto(bytes, PictureOps::PhotoKindOf(path), reduceSize, failText,
                                          [pauseMs] { Pause(pauseMs); });
    return file;
}

TPhotoImportQueue::TPhotoImportQueue(QObject* parent)
    : QObject(parent)
    , FJobs(new TBackgroundJobs(this))
{
}

TPhotoImportQueue::~TPhotoImportQueue() = default;

int TPhotoImportQueue::Add(const QStringList& files, int personID, int reduceSize, const QString& failText)
{
    int taken = 0;
    // This is read before anything is queued, so files added while others are pending get no new
    // pause and no second Busy(true).
    const bool idle = FOutstanding == 0;
    for (const QString& path : files) {
        if (PictureOps::PhotoKindOf(path) == PictureOps::TPhotoKind::None)
            continue;
        // Order numbers keep rising across batches, so FNextHanded carries on from where the
        // previous batch ended.
        FWaiting.push_back({FNextOrder++, path, personID, reduceSize, failText});
        ++taken;
    }
    // A list with no accepted file changes no state and emits nothing.
    if (taken == 0)
        return 0;
    FOutstanding += taken;
    if (idle) {
        FPauseNext = true;
        FBusy = true;
        emit Busy(true);
    }
    StartMore();
    return taken;
}

void TPhotoImportQueue::StartMore()
{
    // std::max keeps one worker running even when MaxParallel is 0 or negative.
    while (FRunning < std::max(1, MaxParallel) && !FWaiting.empty()) {
        TJob job = std::move(FWaiting.front());
        FWaiting.pop_front();
        const int pause = FPauseNext ? PauseMs : 0;
        FPauseNext = false;
        ++FRunning;
        FPeakRunning = std::max(FPeakRunning, FRunning);
        // These are copied before the job is moved into the work lambda, because the failure
        // callback still needs them.
        const quint64 order = job.Order;
        const QString path = job.Path;
        FJobs->Run(
            [job = std::move(job), pause] {
                TPhotoFile file = ReadPhotoFile(job.Path, job.ReduceSize, job.FailText, pause);
                file.PersonID = job.PersonID;
                return file;
            },
            [this, order](TPhotoFile file) {
                TOutcome outcome;
                outcome.Path = file.Path;
                outcome.File = std::move(file);
                Finished(order, std::move(outcome));
            },
            [this, order, path](const QString& message) { Finished(order, TOutcome{std::nullopt, path, message}); });
    }
}

void TPhotoImportQueue::Finished(quint64 order, TOutcome outcome)
{
    --FRunning;
    // Example: with files 0, 1 and 2 and two workers, file 1 finishing first waits here and file 2
    // starts. When file 0 finishes, files 0 and 1 are emitted together.
    FDone.emplace(order, std::move(outcome));
    // A worker's place goes to the next file before anything is stored, so
    // the workers never wait for the main thread.
    StartMore();
    // Handed back in the order chosen; a file finished early waits (only its
    // small results are held) for those before it.
    while (!FDone.empty() && FDone.begin()->first == FNextHanded) {
        TOutcome next = std::move(FDone.begin()->second);
        FDone.erase(FDone.begin());
        ++FNextHanded;
        --FOutstanding;
        if (next.File)
            emit Converted(*next.File);
        else
            emit Failed(next.Path, next.Message);
    }
    // FBusy makes Busy(false) fire once, and only after a Busy(true).
    if (FOutstanding == 0 && FBusy) {
        FBusy = false;
        emit Busy(false);
    }
}
