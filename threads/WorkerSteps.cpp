#include "threads/WorkerSteps.h"

#include <QThread>

TWorkerSteps::TWorkerSteps(QThread& worker, QObject* parent)
    : QObject(parent)
    , FWorker(worker)
{
    // Both run on the worker's own thread, so the owner learns of the end
    // even while it is blocked in WaitFor.
    connect(&worker, &QThread::started, this, [this] {
        std::lock_guard lock(FMutex);
        FWorkerEnded = false;
    }, Qt::DirectConnection);
    connect(&worker, &QThread::finished, this, [this] {
        {
            std::lock_guard lock(FMutex);
            FWorkerEnded = true;
        }
        FOwnerWake.notify_all();
    }, Qt::DirectConnection);
    // Queued behind every step the worker posted before it ended.
    connect(&worker, &QThread::finished, this, &TWorkerSteps::Ended, Qt::QueuedConnection);
}

TWorkerSteps::~TWorkerSteps() = default;

void TWorkerSteps::Call(const std::function<void()>& step)
{
    if (QThread::currentThread() == thread()) {
        TPending pending{&step, {}, false};
        Run(pending);
        if (pending.Error)
            std::rethrow_exception(pending.Error);
        return;
    }
    TPending pending{&step, {}, false};
    {
        std::lock_guard lock(FMutex);
        FQueue.push_back(&pending);
    }
    FOwnerWake.notify_all();
    // The owner's event loop runs it, unless a wait of the owner does first.
    // One step for each posted call: whatever the owner's loop was asked to
    // do in the meantime (a cancel, say) comes before the worker's next step.
    QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
    std::unique_lock lock(FMutex);
    FWorkerWake.wait(lock, [&pending] { return pending.Done; });
    lock.unlock();
    if (pending.Error)
        std::rethrow_exception(pending.Error);
}

void TWorkerSteps::Run(TPending& pending)
{
    ++FDepth;
    try {
        (*pending.Step)();
    } catch (...) {
        pending.Error = std::current_exception();
    }
    --FDepth;
}

bool TWorkerSteps::RunNext()
{
    TPending* pending = nullptr;
    {
        std::lock_guard lock(FMutex);
        if (FQueue.empty())
            return false;
        pending = FQueue.front();
        FQueue.pop_front();
    }
    Run(*pending);
    {
        std::lock_guard lock(FMutex);
        pending->Done = true;
    }
    FWorkerWake.notify_all();
    return true;
}

bool TWorkerSteps::WaitFor()
{
    if (InStep())
        return false;
    if (!FWorker.isRunning()) {
        FWorker.wait();
        return true;
    }
    for (;;) {
        {
            std::unique_lock lock(FMutex);
            FOwnerWake.wait(lock, [this] { return !FQueue.empty() || FWorkerEnded; });
            if (FQueue.empty())
                break;
        }
        RunNext();
    }
    // After its finished signal the thread makes no more steps; this only
    // waits for it to leave.
    FWorker.wait();
    return true;
}
