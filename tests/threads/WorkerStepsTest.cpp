#include "threads/WorkerSteps.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

/// A worker that makes steps until it is asked to stop (or `Limit` steps
/// were made), each step counted on the owner's thread.
class TStepper : public QThread
{
public:
    TStepper() : Steps(*this) {}
    ~TStepper() override
    {
        requestInterruption();
        Steps.WaitFor();
    }

    TWorkerSteps Steps;
    int Limit = -1;
    /// Runs on the owner's thread inside step number `n` (from 1), if set.
    std::function<void(int n)> Inside;
    int Ran = 0;                  ///< steps run, counted on the owner's thread
    bool AllOnOwner = true;       ///< every step ran on the owner's thread
    QString Error;                ///< what a step threw, as the worker saw it

protected:
    void run() override
    {
        try {
            for (int n = 1; Limit < 0 || n <= Limit; ++n) {
                if (isInterruptionRequested())
                    return;
                Steps.Call([this, n] {
                    AllOnOwner = AllOnOwner && QThread::currentThread() == Steps.thread();
                    ++Ran;
                    if (Inside)
                        Inside(n);
                });
            }
        } catch (const std::exception& e) {
            Error = QString::fromUtf8(e.what());
        }
    }
};

} // namespace

TEST(WorkerSteps, StepsRunOnTheOwnerThreadAndTheirErrorsReachTheWorker)
{
    TStepper worker;
    worker.Limit = 5;
    worker.Inside = [](int n) {
        if (n == 3)
            throw std::runtime_error("step three failed");
    };
    QSignalSpy ended(&worker.Steps, &TWorkerSteps::Ended);
    worker.start();
    // The owner's event loop serves the steps.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    EXPECT_TRUE(worker.AllOnOwner);
    EXPECT_EQ(worker.Ran, 3) << "the worker stops at the step that threw";
    EXPECT_EQ(worker.Error, QStringLiteral("step three failed"));
}

TEST(WorkerSteps, WaitServesTheStepsWithoutAnEventLoop)
{
    TStepper worker;
    worker.Limit = 200;
    worker.start();
    EXPECT_TRUE(worker.Steps.WaitFor());
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(worker.Ran, 200);
    EXPECT_TRUE(worker.AllOnOwner);
    // Nothing to wait for any more, and nothing for a worker never started.
    EXPECT_TRUE(worker.Steps.WaitFor());
    TStepper idle;
    EXPECT_TRUE(idle.Steps.WaitFor());
}

TEST(WorkerSteps, StopAndWaitFromInsideAQueuedCall)
{
    // A cancel delivered as a posted event (a queued click, a deferred close)
    // waits while the worker keeps making steps.
    TStepper worker;
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(worker.Ran >= 3, 20000);
    bool waited = false;
    int ranAtStop = 0;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] {
        worker.requestInterruption();
        waited = worker.Steps.WaitFor();
        ranAtStop = worker.Ran;
    }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(waited, 20000);
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(worker.Ran, ranAtStop) << "no step runs after the wait";
}

TEST(WorkerSteps, WaitFromInsideTheWorkersOwnStepDoesNotBlock)
{
    TStepper worker;
    worker.Limit = 10;
    bool waitedInside = true;
    bool inStep = false;
    worker.Inside = [&](int n) {
        if (n != 2)
            return;
        inStep = worker.Steps.InStep();
        worker.requestInterruption();
        waitedInside = worker.Steps.WaitFor();
    };
    QSignalSpy ended(&worker.Steps, &TWorkerSteps::Ended);
    worker.start();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    EXPECT_TRUE(inStep);
    EXPECT_FALSE(waitedInside) << "the worker waits for this very step; waiting for it here would never end";
    EXPECT_EQ(worker.Ran, 2) << "the stop request made inside the step is seen right after it";
    EXPECT_TRUE(worker.Steps.WaitFor());
    EXPECT_FALSE(worker.Steps.InStep());
}

TEST(WorkerSteps, WaitForOneWorkerFromInsideAStepOfAnother)
{
    TStepper outer;
    TStepper inner;
    inner.start();
    outer.Limit = 1;
    bool innerWaited = false;
    outer.Inside = [&](int) {
        inner.requestInterruption();
        innerWaited = inner.Steps.WaitFor();
    };
    outer.start();
    EXPECT_TRUE(outer.Steps.WaitFor());
    EXPECT_TRUE(innerWaited);
    EXPECT_TRUE(inner.isFinished());
}

TEST(WorkerSteps, CallOnTheOwnerThreadRunsAtOnce)
{
    TStepper worker; // never started: only its steps object is used
    int ran = 0;
    worker.Steps.Call([&] {
        EXPECT_TRUE(worker.Steps.InStep());
        ++ran;
    });
    EXPECT_EQ(ran, 1);
    EXPECT_THROW(worker.Steps.Call([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_FALSE(worker.Steps.InStep());
}
