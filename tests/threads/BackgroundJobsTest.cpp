/*
 * Tests TBackgroundJobs. It runs a job on another thread and then passes the job's result, or the
 * message of an exception it threw, to a finishing callback on the thread that owns the object.
 * These callbacks arrive through the owner's event loop, so the tests spin it with the QTRY
 * macros. Destroying the object waits for a running job and drops its pending finish.
 */
#include "threads/BackgroundJobs.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>

TEST(BackgroundJobs, JobOnAWorkerFinishOnTheOwner)
{
    TBackgroundJobs jobs;
    QThread* jobThread = nullptr;
    QThread* doneThread = nullptr;
    int result = 0;
    bool voidDone = false;
    QString failure;
    jobs.Run([&] {
        jobThread = QThread::currentThread();
        return 6 * 7;
    }, [&](int v) {
        doneThread = QThread::currentThread();
        result = v;
    }, [&](const QString& m) { failure = m; });
    // A job with no result is finished by a callback without arguments; an empty failure callback
    // is allowed.
    jobs.Run([] {}, [&] { voidDone = true; }, {});
    EXPECT_EQ(result, 0) << "the finishing part waits for the owner's event loop";
    QTRY_VERIFY_WITH_TIMEOUT(result != 0 && voidDone, 20000);
    EXPECT_EQ(result, 42);
    EXPECT_NE(jobThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(jobs.Running(), 0);
}

TEST(BackgroundJobs, AThrowingJobFinishesWithItsMessage)
{
    TBackgroundJobs jobs;
    QString failure;
    bool done = false;
    // When the job throws, only the failure callback runs, and it receives what() of the
    // exception.
    jobs.Run([]() -> int { throw std::runtime_error("disk full"); }, [&](int) { done = true; },
             [&](const QString& m) { failure = m; });
    QTRY_VERIFY_WITH_TIMEOUT(!failure.isEmpty(), 20000);
    EXPECT_EQ(failure, QStringLiteral("disk full"));
    EXPECT_FALSE(done);
}

TEST(BackgroundJobs, GoingAwayWaitsForTheJobAndDropsItsFinish)
{
    auto jobs = std::make_unique<TBackgroundJobs>();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> jobEnded = false;
    bool finished = false;
    jobs->Run([released, &jobEnded] {
        released.wait();
        jobEnded = true;
    }, [&] { finished = true; }, [&](const QString&) { finished = true; });
    release.set_value();
    // reset waits for the job to end. sendPostedEvents then delivers anything still queued, to
    // show that no finishing callback runs for the destroyed owner.
    jobs.reset();
    EXPECT_TRUE(jobEnded) << "the job was joined";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(finished) << "nothing runs for an owner that has gone";
}
