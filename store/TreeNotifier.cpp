/*
 * Turns one tree edit into Qt signals. For each record kind in table order (person, couple, photo,
 * document) it emits the added IDs, then the removed IDs, then one signal per changed field.
 * Changed with the whole edit comes last.
 */
#include "store/TreeNotifier.h"

void TTreeNotifier::Notify(const TTreeChanges& changes)
{
    if (changes.IsEmpty())
        return;
    struct TSignals
    {
        TTreeRecord Record;
        void (TTreeNotifier::*Added)(const TIDList&);
        void (TTreeNotifier::*Removed)(const TIDList&);
        void (TTreeNotifier::*FieldChanged)(int, const QString&);
    };
    // Each row binds a record kind to its three signals as member pointers, so one loop serves all
    // kinds. The row order fixes the order in which kinds are announced.
    static const TSignals kinds[] = {
        {TTreeRecord::Person, &TTreeNotifier::PersonsAdded, &TTreeNotifier::PersonsRemoved,
         &TTreeNotifier::PersonChanged},
        {TTreeRecord::Couple, &TTreeNotifier::CouplesAdded, &TTreeNotifier::CouplesRemoved,
         &TTreeNotifier::CoupleChanged},
        {TTreeRecord::Photo, &TTreeNotifier::PhotosAdded, &TTreeNotifier::PhotosRemoved,
         &TTreeNotifier::PhotoChanged},
        {TTreeRecord::Document, &TTreeNotifier::DocumentsAdded, &TTreeNotifier::DocumentsRemoved,
         &TTreeNotifier::DocumentChanged},
    };
    for (const TSignals& kind : kinds) {
        const TIDList added = changes.Added(kind.Record);
        if (!added.isEmpty())
            emit(this->*kind.Added)(added);
        const TIDList removed = changes.Removed(kind.Record);
        if (!removed.isEmpty())
            emit(this->*kind.Removed)(removed);
        // The full record list is scanned once per kind. A changed record emits once per field, so
        // two changed fields give two signals.
        for (const TRecordChange& r : changes.Records) {
            if (r.Record != kind.Record || r.Kind != TRecordChange::Changed)
                continue;
            for (const QString& field : r.Fields)
                emit(this->*kind.FieldChanged)(r.ID, field);
        }
    }
    emit Changed(changes);
}
