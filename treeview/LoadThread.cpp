#include "treeview/LoadThread.h"

#include <cmath>
#include <exception>

#include "store/TreeDataBase.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeViewHost.h"
#include "treeview/TreeWalk.h"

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
    MaxGenerations = generationLimit >= 0 ? generationLimit : host.EffectiveGenerationLimit();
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

struct TLoadThread::TBuilder
{
    using TNode = TTreeControl;

    TTreeControl* FindLayout(int ID) const { return T.FHost.FindLayout(ID); }
    bool HasPartner(TTreeControl* n, int ID) const { return n->HasPartner(ID); }
    bool HasChild(TTreeControl* n, int ID) const { return n->HasChild(ID); }
    TTreeControl* ParentNode(TTreeControl* n) const { return n->ParentNode(); }
    bool AddPartner(TTreeControl* n, int ID)
    {
        return T.Step([n, ID] { n->AddPartner(ID); });
    }
    bool AddChild(TTreeControl* n, int ID, TTreeControl*& out)
    {
        return T.Step([this, n, ID, &out] {
            out = n->AddChild(ID);
            T.UpdateProgress();
        });
    }
    bool AddParent(TTreeControl* n, int ID, TTreeControl*& out)
    {
        return T.Step([this, n, ID, &out] {
            out = n->AddParent(ID);
            T.UpdateProgress();
        });
    }

    TLoadThread& T;
};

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
            TBuilder builder{*this};
            TTreeWalk<TBuilder> walk(db, builder, MaxGenerations);
            if (walk.LoadChilds(StartID, 0, TC))
                walk.LoadParents(StartID, 0, 0, TC);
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
