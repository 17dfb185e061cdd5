#pragma once

#include <QObject>
#include <QString>

#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"

/// Announces every edit of the open tree, and every undo and redo, to the
/// views that show the tree (the drawn tree, the person editor, the persons
/// list): they update themselves from these signals, no window refreshes
/// another. The single signals come first, in the order added, removed,
/// changed per record kind; `Changed` with the whole edit comes last.
/// Main thread only.
class TTreeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Emits the signals for `changes` (nothing for an empty change).
    void Notify(const TTreeChanges& changes);

signals:
    void PersonsAdded(const TIDList& IDs);
    void PersonsRemoved(const TIDList& IDs);
    /// One signal per changed field of the person.
    void PersonChanged(int ID, const QString& Field);
    void CouplesAdded(const TIDList& IDs);
    void CouplesRemoved(const TIDList& IDs);
    void CoupleChanged(int ID, const QString& Field);
    void PhotosAdded(const TIDList& IDs);
    void PhotosRemoved(const TIDList& IDs);
    void PhotoChanged(int ID, const QString& Field);
    void DocumentsAdded(const TIDList& IDs);
    void DocumentsRemoved(const TIDList& IDs);
    void DocumentChanged(int ID, const QString& Field);
    /// The whole edit, after its single signals.
    void Changed(const TTreeChanges& changes);
};
