#pragma once

#include <QString>
#include <QThread>

#include <functional>

#include "threads/WorkerSteps.h"

class TTreeViewHost;
class TTreeControl;

/// The progress text of the loader: "0 %" without a maximum, otherwise the
/// rounded percentage (halves to even) followed by " %".
QString LoadProgressText(int position, int maximum);

/// The background loader of the drawn tree: walks the store from the start
/// person (descendants with partners, then the line of ancestors with their
/// partners and other children) and builds the nodes through synchronous
/// steps on the main thread, where the host lives.
///
/// Created by TTreeViewHost::LoadID and started at once; runs once. While
/// it runs, the main thread must keep serving its steps (its event loop, or
/// Steps().WaitFor through TTreeViewHost::WaitForLoad): each step is a
/// blocking call into the host's thread. The store is read from the loader thread between steps,
/// so the main thread must not use the store then. A stop request
/// (requestInterruption) ends the walk at the next step; the final steps
/// (100 %, StopThread, CenterID) still run. Any exception ends the load and
/// is reported through the host's ErrorThread.
class TLoadThread : public QThread
{
    Q_OBJECT

public:
    /// Create: StartID := ID; MaxGenerations from the application settings
    /// ("LimitGenerations" and "MaxGenerations"), unless `generationLimit`
    /// is 0 or more, which is taken instead. Starts the thread.
    TLoadThread(TTreeViewHost& host, int ID, int generationLimit = -1);
    /// Stops a loader still running and waits for it. Never from inside one
    /// of its steps.
    ~TLoadThread() override;

    int StartID = 0;
    int MaxValue = 0;         ///< person count, the 100 % mark
    int CurrentPos = 0;       ///< progress steps done
    int MaxGenerations = 0;   ///< 0 = no limit
    QString ErrorMessage;
    /// The pause after the progress reached 100 %, so that the full bar is
    /// seen; taken from the host when the loader is created.
    int EndPauseMs = 100;

    /// The loader's steps into the host's thread, and the wait that serves them.
    TWorkerSteps& Steps() { return FSteps; }

    /// One progress step. Main thread only (the loader calls it in a step).
    void UpdateProgress();

protected:
    /// Execute.
    void run() override;

private:
    /// Runs `step` on the host's thread and waits for it; an exception in the
    /// step is raised again here. Returns false, without running it, when a
    /// stop was requested.
    bool Step(const std::function<void()>& step);
    /// Runs `step` on the host's thread whatever the stop request says.
    void Always(const std::function<void()>& step);
    bool Stopped() const { return isInterruptionRequested(); }

    void Execute();

    /// Builds the walk's nodes in the drawing, one step each.
    struct TBuilder;
    friend struct TBuilder;

    TTreeViewHost& FHost;
    TWorkerSteps FSteps;
};
