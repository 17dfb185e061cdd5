#include "treeview/TreeUndoStack.h"

#include <QHash>
#include <QUndoCommand>

#include "settings/LangUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeEdits.h"

namespace {

/// The name an edit goes by in "Undo: ..." and "Redo: ...", in the current
/// language: the caption of the field it wrote, or the person action.
QString EditName(const TTreeEdit& edit)
{
    switch (edit.Kind()) {
    case TTreeEditKind::SetPersonField:
    case TTreeEditKind::SetCoupleField:
    case TTreeEditKind::SetPhotoField: {
        const TTreeChanges& changes = edit.Changes();
        if (changes.Records.isEmpty() || changes.Records.first().Fields.isEmpty())
            return {};
        const TRecordChange& change = changes.Records.first();
        const QString& field = change.Fields.first();
        if (field == TreeColumns::Gender)
            return Lang(change.IntAfter(field) == 1 ? TxtFemale : TxtMale);
        static const QHash<QString, TLangKey> captions = {
            {TreeColumns::FirstName, TxtFirstName},     {TreeColumns::MiddleName, TxtMiddleName},
            {TreeColumns::Surname, TxtSurname},         {TreeColumns::MarryName, TxtMarriedName},
            {TreeColumns::BirthDate, TxtDateOfBirth},   {TreeColumns::BirthPlace, TxtPlaceOfBirth},
            {TreeColumns::Alive, TxtAlive},             {TreeColumns::DeathDate, TxtDateOfDeath},
            {TreeColumns::DeathPlace, TxtPlaceOfDeath}, {TreeColumns::Note, TxtNote},
            {TreeColumns::Photo, TxtPhoto},             {TreeColumns::Relationship, TxtRelationship},
            {TreeColumns::MarriedDate, TxtMarriedDate}, {TreeColumns::MarriedPlace, TxtMarriedPlace},
            {TreeColumns::DivorcedDate, TxtDivorceDate}, {TreeColumns::TakenTime, TxtEditTime},
        };
        // A photo's note is its description.
        if (edit.Kind() == TTreeEditKind::SetPhotoField && field == TreeColumns::Note)
            return Lang(TxtEditDescription);
        const auto it = captions.constFind(field);
        return it == captions.cend() ? field : Lang(it.value());
    }
    case TTreeEditKind::AddFirstPerson: return Lang(TxtAddPerson);
    case TTreeEditKind::AddParent:
    case TTreeEditKind::LinkParent: return Lang(TxtAddParent);
    case TTreeEditKind::AddSpouse:
    case TTreeEditKind::LinkPartner: return Lang(TxtAddSpouse);
    case TTreeEditKind::AddChild:
    case TTreeEditKind::LinkChild: return Lang(TxtAddChildren);
    case TTreeEditKind::RemovePerson: return Lang(TxtRemoveFromFamilyTree);
    case TTreeEditKind::UnlinkParent: return Lang(TxtRemoveAsParent);
    case TTreeEditKind::UnlinkPartner: return Lang(TxtRemoveAsSpouse);
    case TTreeEditKind::UnlinkChild: return Lang(TxtRemoveAsChild);
    case TTreeEditKind::MoveParent: return Lang(TxtParents);
    case TTreeEditKind::AddDocument: return Lang(TxtAddDocument);
    case TTreeEditKind::DeleteDocuments: return Lang(TxtDelete);
    case TTreeEditKind::SetDocumentField: return Lang(TxtEditDescription);
    case TTreeEditKind::AddPhoto: return Lang(TxtAddPhoto);
    case TTreeEditKind::DeletePhotos: return Lang(TxtDelete);
    }
    return {};
}

/// One done edit on the stack. Pushing calls redo at once; the edit has
/// been made already then, so the first redo writes nothing.
class TEditCommand : public QUndoCommand
{
public:
    TEditCommand(TTreeEdits& edits, std::unique_ptr<TTreeEdit> edit)
        : FEdits(edits)
        , FEdit(std::move(edit))
    {
        setText(EditName(*FEdit));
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
