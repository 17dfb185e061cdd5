#include "treeview/TreeUndoStack.h"

#include <QUndoCommand>

#include "store/TreeEdits.h"

namespace {

/// One done edit on the stack. Pushing calls redo at once; the edit has
/// been made already then, so the first redo writes nothing.
class TEditCommand : public QUndoCommand
{
public:
    TEditCommand(TTreeEdits& edits, std::unique_ptr<TTreeEdit> edit)
        : FEdits(edits)
        , FEdit(std::move(edit))
    {
    }
    void undo() override { FEdits.Undo(*FEdit); }
    void redo() override
    {
        if (FFirst) {
            FFirst = false;
            return;
        }
        FEdits.Redo(*FEdit);
    }

private:
    TTreeEdits& FEdits;
    std::unique_ptr<TTreeEdit> FEdit;
    bool FFirst = true;
};

} // namespace

TTreeUndoStack::TTreeUndoStack(TTreeEdits& edits, QObject* parent)
    : QUndoStack(parent)
    , FEdits(edits)
{
    // An edit keeps whole rows, photos and documents of a removed person
    // included; the oldest edits go once this many are kept.
    setUndoLimit(UndoLimit);
    FEdits.Done = [this](std::unique_ptr<TTreeEdit> edit) { push(new TEditCommand(FEdits, std::move(edit))); };
}

TTreeUndoStack::~TTreeUndoStack()
{
    FEdits.Done = nullptr;
}
