#include "treeview/LoadThread.h"

#include <cmath>
#include <exception>

#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeViewHost.h"

namespace {

// The walks recurse once per generation; long lines of ancestors or
// descendants need more than a default thread stack.
constexpr uint LoaderStackSize = 256u * 1024u * 1024u;

} // namespace

QString LoadProgressText(int position, int maximum)
{
    if (maximum <= 0)
        return QStringLiteral("0 %");
    // nearbyint rounds halves to even in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(position) / maximum * 100.0);
    return QString::number(static_cast<long long>(percent)) + QStringLiteral(" %");
}

TLoadThread::TLoadThread(TTreeViewHost& host, int ID, int generationLimit)
    : FHost(host)
    , FSteps(*this)
{
    StartID = ID;
    if (generationLimit >= 0) {
        MaxGenerations = generationLimit;
    } else {
        TAppSettings& settings = host.Settings();
        MaxGenerations = settings.GetBoolean(QStringLiteral("LimitGenerations"), false)
            ? settings.GetInteger(QStringLiteral("MaxGenerations"), 0)
            : 0;
    }
    EndPauseMs = host.LoadEndPauseMs();
    setStackSize(LoaderStackSize);
    start();
}

TLoadThread::~TLoadThread()
{
    // The host waits for the loader before freeing it; this only guards
    // against a loader left running, which would block on its next step.
    if (isRunning()) {
        requestInterruption();
        FSteps.WaitFor();
    }
}

void TLoadThread::run()
{
    Execute();
}

void TLoadThread::UpdateProgress()
{
    CurrentPos = CurrentPos + 1;
    FHost.SetProgress(CurrentPos, MaxValue);
}

void TLoadThread::Always(const std::function<void()>& step)
{
    FSteps.Call(step);
}

bool TLoadThread::Step(const std::function<void()>& step)
{
    if (Stopped())
        return false;
    Always(step);
    return true;
}

void TLoadThread::Execute()
{
    bool failed = false;
    try {
        TTreeDataBase& db = FHost.DataBase();
        TTreeControl* TC = FHost.FindLayout(StartID);
        if (!TC) {
            if (Step([this] { FHost.ClearDrawing(); }))
                Step([this, &TC] {
                    TC = FHost.CreateRootNode();
                    TC->SetID(StartID);
                });
        }
        MaxValue = db.GetPersonCount();
        CurrentPos = 0;
        if (TC) {
            LoadChilds(StartID, 0, TC);
            LoadParents(StartID, 0, 0, TC);
        }
        // The end runs also after a stop request: the display must end at
        // 100 % and be taken down.
        CurrentPos = MaxValue - 1;
        Always([this] { UpdateProgress(); });
        if (EndPauseMs > 0)
            msleep(static_cast<unsigned long>(EndPauseMs));
        Always([this] {
            FHost.StopThread();
            FHost.CenterID(StartID);
        });
    } catch (const std::exception& e) {
        failed = true;
        ErrorMessage = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        ErrorMessage = QStringLiteral("Unknown error");
    }
    if (failed) {
        try {
            Always([this] { FHost.ErrorThread(ErrorMessage); });
        } catch (...) {
            // Nothing is left to report to.
        }
    }
}

void TLoadThread::LoadChilds(int ID, int Generation, TTreeControl* TC)
{
    TTreeDataBase& db = FHost.DataBase();
    TIDList partners;
    db.GetPartners(ID, partners);
    for (const int P : std::as_const(partners)) {
        if (!TC->HasPartner(P) && !Step([TC, P] { TC->AddPartner(P); }))
            return;
    }
    if (MaxGenerations > 0 && Generation >= MaxGenerations)
        return;
    TIDList childs;
    db.GetChilds(ID, childs);
    for (const int C : std::as_const(childs)) {
        if (TC->HasChild(C) || FHost.FindLayout(C))
            continue;
        TTreeControl* N = nullptr;
        if (!Step([this, TC, C, &N] {
                N = TC->AddChild(C);
                UpdateProgress();
            }))
            return;
        LoadChilds(C, Generation + 1, N);
    }
}

void TLoadThread::LoadParents(int ID, int Generation, int ChildGeneration, TTreeControl* TC)
{
    if (MaxGenerations > 0 && Generation >= MaxGenerations)
        return;
    TTreeDataBase& db = FHost.DataBase();
    const int P1 = db.GetPersonInteger(ID, QStringLiteral("PARENT1"), 0);
    const int P2 = db.GetPersonInteger(ID, QStringLiteral("PARENT2"), 0);
    int Q = 0;
    if (P1 > 0) {
        if (FHost.FindLayout(P1))
            return;
        if (P2 > 0) {
            if (FHost.FindLayout(P2))
                return;
            Q = P2;
        } else {
            Q = P1;
        }
    } else {
        if (P2 <= 0 || FHost.FindLayout(P2))
            return;
        Q = P2;
    }
    if (!db.PersonExists(Q))
        return;
    // Only the root can take a parent node. A start node that hangs below
    // another node (drawn earlier as somebody's child) keeps its place.
    if (TC->ParentNode())
        return;

    TTreeControl* A = nullptr;
    if (!Step([this, TC, Q, &A] {
            A = TC->AddParent(Q);
            UpdateProgress();
        }))
        return;
    if (!A)
        return;

    TIDList partners;
    db.GetPartners(Q, partners);
    for (const int P : std::as_const(partners)) {
        if (!A->HasPartner(P) && !Step([A, P] { A->AddPartner(P); }))
            return;
    }
    TIDList childs;
    db.GetChilds(Q, childs);
    for (const int C : std::as_const(childs)) {
        if (A->HasChild(C))
            continue;
        const bool drawn = FHost.FindLayout(C) != nullptr;
        TTreeControl* N = nullptr;
        if (!Step([this, A, C, &N] {
                N = A->AddChild(C);
                UpdateProgress();
            }))
            return;
        if (!drawn)
            LoadChilds(C, ChildGeneration + 1, N);
    }
    LoadParents(Q, Generation + 1, ChildGeneration, A);
}
