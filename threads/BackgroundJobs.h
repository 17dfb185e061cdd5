#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <thread>
#include <type_traits>
#include <utility>

/// Short jobs that run on a worker thread of their own and finish on the
/// thread this object lives in (its owner's, normally the main thread).
///
/// A job never touches windows or the store of the owner; what it produces
/// is handed to its finishing part, which runs later from the owner's event
/// loop. A job that throws finishes with its failure part instead, given the
/// exception's message. Destroying this object waits for the jobs still
/// running and drops the finishing parts that have not run yet, so a window
/// that owns it can go at any time.
class TBackgroundJobs : public QObject
{
    Q_OBJECT

public:
    explicit TBackgroundJobs(QObject* parent = nullptr);
    /// Waits for every job still running; their finishing parts never run.
    ~TBackgroundJobs() override;

    /// Runs `job` on a new worker thread, then, on this object's thread,
    /// `done` with what it returned (nothing for a job returning void) or
    /// `failed` with the message of what it threw.
    template <class Job, class Done>
    void Run(Job job, Done done, std::function<void(const QString&)> failed)
    {
        using R = std::invoke_result_t<Job&>;
        Start([job = std::move(job), done = std::move(done)]() mutable -> std::function<void()> {
            if constexpr (std::is_void_v<R>) {
                job();
                return [done = std::move(done)]() mutable { done(); };
            } else {
                return [done = std::move(done), result = job()]() mutable { done(std::move(result)); };
            }
        }, std::move(failed));
    }

    /// Jobs started and not yet finished (their finishing part has not run).
    int Running() const { return static_cast<int>(FThreads.size()); }

private:
    /// Runs `work` on a new thread; the function it returns (or `failed`,
    /// when it throws) runs on this object's thread.
    void Start(std::function<std::function<void()>()> work, std::function<void(const QString&)> failed);
    void Finish(quint64 id, const std::function<void()>& finish);

    std::map<quint64, std::jthread> FThreads;
    quint64 FNextId = 0;
};
