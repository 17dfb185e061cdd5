#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class QThread;

/// The synchronous steps of one worker thread into the thread that owns it
/// (the thread this object lives in), and the owner's wait for the worker.
///
/// The worker hands each piece of work that must run on the owner's thread
/// to Call, which returns once the owner has run it. The owner runs steps
/// from its event loop, and also while it waits in WaitFor: that wait runs
/// no event loop and delivers no other events, so it is safe anywhere on the
/// owner's thread, also inside the delivery of a posted event. Called from
/// inside one of the worker's own steps (where the worker is blocked until
/// the step returns) it cannot wait; it says so instead of hanging.
///
/// Create it on the owner's thread before the worker starts; one worker per
/// object, run once. The worker must have ended before this object goes.
class TWorkerSteps : public QObject
{
    Q_OBJECT

public:
    explicit TWorkerSteps(QThread& worker, QObject* parent = nullptr);
    ~TWorkerSteps() override;

    /// Worker thread: runs `step` on the owner's thread and waits until it
    /// has run. An exception thrown by the step is thrown again here. On the
    /// owner's thread itself the step simply runs.
    void Call(const std::function<void()>& step);

    /// Owner thread: waits until the worker has ended, running its steps
    /// meanwhile, and returns true. Returns false at once, without waiting,
    /// when called from inside one of this worker's steps: the worker cannot
    /// end before that step returns. Returns true at once for a worker that
    /// is not running.
    bool WaitFor();

    /// Owner thread: whether the caller runs inside one of the worker's steps.
    bool InStep() const { return FDepth > 0; }

signals:
    /// The worker has ended (its thread's finished signal, delivered on the
    /// owner's thread after every step it made has run).
    void Ended();

private:
    struct TPending
    {
        const std::function<void()>* Step = nullptr;
        std::exception_ptr Error;
        bool Done = false;
    };

    /// Runs the oldest step waiting, if any (owner thread).
    bool RunNext();
    void Run(TPending& pending);

    QThread& FWorker;
    std::mutex FMutex;
    std::condition_variable FOwnerWake;  ///< a step was queued, or the worker ended
    std::condition_variable FWorkerWake; ///< a step has run
    std::deque<TPending*> FQueue;
    bool FWorkerEnded = false;
    int FDepth = 0;
};
