#pragma once

#include <QUndoStack>

#include <memory>

class TTreeEdit;
class TTreeEdits;

/// The undo stack of the open tree: every edit made through its TTreeEdits
/// lands here once done, and undo and redo write the edit's rows back through
/// the same TTreeEdits (which announces them). Cleared when the tree closes.
/// An undo or redo that fails leaves the file and the stack's position as
/// they were and lets the store's exception through. Main thread only.
class TTreeUndoStack : public QUndoStack
{
    Q_OBJECT

public:
    /// How many edits can be undone.
    static constexpr int UndoLimit = 200;

    /// Takes over `edits.Done`; `edits` must outlive the stack.
    explicit TTreeUndoStack(TTreeEdits& edits, QObject* parent = nullptr);
    ~TTreeUndoStack() override;

private:
    TTreeEdits& FEdits;
};
