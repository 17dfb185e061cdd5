/*
 * Records and replays user edits of a family-tree database as undoable commands. TTreeEdits::Run
 * builds a TEditWriter over a TTreeEdit and calls the edit's apply step inside one database batch.
 * Each writer method keeps the touched row's before-image (Touch) or notes a created row
 * (Created), then writes to the database. After the step, Run reads every kept row again as its
 * after-image, commits, diffs the two images into TTreeChanges, hands the edit to Done, and then
 * announces it. Undo and Redo write the kept images back in one batch and announce the reversed or
 * forward diff.
 */
#include "store/TreeEdits.h"

#include <QBuffer>

#include <utility>

#include "store/TreeColumns.h"
#include "store/TreeNotifier.h"

using namespace TreeColumns;

// Falls through to Documents for TTreeRecord::Document, and also for any value outside the enum,
// because the switch has no default.
const QString& RecordTable(TTreeRecord Record)
{
    switch (Record) {
    case TTreeRecord::Person:
        return TreeTables::Persons;
    case TTreeRecord::Couple:
        return TreeTables::Couples;
    case TTreeRecord::Photo:
        return TreeTables::Photos;
    case TTreeRecord::Document:
        break;
    }
    return TreeTables::Documents;
}

// --- change sets ------------------------------------------------------------

namespace {

// Finds the field by its position in the column list and reads the same index of the row. Returns
// 0 for a missing column, a short row or a NULL value. For example, with columns {"A","B"} and row
// {5}, asking for "B" gives index 1, which is not below size 1, so the result is 0.
int IntOf(const QStringList& columns, const TTreeDataBase::TRowValues& row, const QString& field)
{
    const qsizetype i = columns.indexOf(field);
    if (i < 0 || i >= row.size() || row[i].isNull())
        return 0;
    return row[i].toInt();
}

} // namespace

int TRecordChange::IntBefore(const QString& Field) const
{
    return IntOf(Columns, Before, Field);
}

int TRecordChange::IntAfter(const QString& Field) const
{
    return IntOf(Columns, After, Field);
}

// Linear scan, so the IDs come out in the order the records were recorded in Diff.
TIDList TTreeChanges::Added(TTreeRecord Record) const
{
    TIDList ids;
    for (const TRecordChange& r : Records)
        if (r.Record == Record && r.Kind == TRecordChange::Added)
            ids.append(r.ID);
    return ids;
}

TIDList TTreeChanges::Removed(TTreeRecord Record) const
{
    TIDList ids;
    for (const TRecordChange& r : Records)
        if (r.Record == Record && r.Kind == TRecordChange::Removed)
            ids.append(r.ID);
    return ids;
}

// An empty Field matches every Changed record of the kind.
TIDList TTreeChanges::ChangedIn(TTreeRecord Record, const QString& Field) const
{
    TIDList ids;
    for (const TRecordChange& r : Records)
        if (r.Record == Record && r.Kind == TRecordChange::Changed && (Field.isEmpty() || r.Fields.contains(Field)))
            ids.append(r.ID);
    return ids;
}

// Returns the first match as a pointer into Records; the pointer is only valid while this object
// and its list are unchanged.
const TRecordChange* TTreeChanges::Find(TTreeRecord Record, int ID) const
{
    for (const TRecordChange& r : Records)
        if (r.Record == Record && r.ID == ID)
            return &r;
    return nullptr;
}

// Any added or removed person or couple counts, as does a change to a parent or partner column.
// Photo and document records never make the result true.
bool TTreeChanges::Structural() const
{
    for (const TRecordChange& r : Records) {
        if (r.Record == TTreeRecord::Person) {
            if (r.Kind != TRecordChange::Changed || r.Fields.contains(Parent1) || r.Fields.contains(Parent2))
                return true;
        } else if (r.Record == TTreeRecord::Couple) {
            if (r.Kind != TRecordChange::Changed || r.Fields.contains(Partner1) || r.Fields.contains(Partner2))
                return true;
        }
    }
    return false;
}

// --- one edit ---------------------------------------------------------------

TTreeEdit::TTreeEdit(TTreeEditKind Kind, int Focus, TApply Apply)
    : FKind(Kind)
    , FFocus(Focus)
    , FApply(std::move(Apply))
{
}

TTreeEdit::~TTreeEdit() = default;

// With undo set, the images swap roles, so a record the edit added is reported as Removed by its
// undo. Focus is copied from the edit in both directions.
TTreeChanges TTreeEdit::Diff(TTreeDataBase& db, bool undo) const
{
    TTreeChanges changes;
    changes.Focus = FFocus;
    // One cached column list per record kind, indexed by the enum value, so each table's columns
    // are read at most once per call.
    QStringList columns[4];
    for (const TRow& row : FRows) {
        const auto& from = undo ? row.After : row.Before;
        const auto& to = undo ? row.Before : row.After;
        // A row with neither image has nothing to report.
        if (!from && !to)
            continue;
        QStringList& cols = columns[static_cast<int>(row.Record)];
        if (cols.isEmpty())
            cols = db.TableColumns(RecordTable(row.Record));
        TRecordChange change;
        change.Record = row.Record;
        change.ID = row.ID;
        change.Columns = cols;
        if (from)
            change.Before = *from;
        if (to)
            change.After = *to;
        if (!from) {
            change.Kind = TRecordChange::Added;
        } else if (!to) {
            change.Kind = TRecordChange::Removed;
        } else {
            change.Kind = TRecordChange::Changed;
            // Bounded by all three sizes, so rows of unequal length compare only their common
            // prefix.
            for (qsizetype c = 0; c < cols.size() && c < from->size() && c < to->size(); ++c) {
                // Same value in the same storage class; an integer 1 and a
                // text "1" differ, as they do in the file.
                const QVariant& a = (*from)[c];
                const QVariant& b = (*to)[c];
                if (a.isNull() != b.isNull() || a.typeId() != b.typeId() || a != b)
                    change.Fields << cols[c];
            }
            // Every column compared equal, as when a write stored the value already there. Such a
            // row is dropped, and an edit made only of such writes ends empty.
            if (change.Fields.isEmpty())
                continue;
        }
        changes.Records.append(change);
    }
    return changes;
}

// --- the writer -------------------------------------------------------------

TEditWriter::TEditWriter(TTreeEdits& edits, TTreeEdit& edit)
    : FEdits(edits)
    , FEdit(edit)
    , FDb(edits.FDb)
{
}

// Counts the write before anything else, so an injected failure throws before the database is
// touched. The before-image is kept only on the first touch of a record within the edit, so Before
// is the state prior to the whole edit. After stays empty until Run reads it.
void TEditWriter::Touch(TTreeRecord Record, int ID)
{
    FEdits.CountWrite();
    for (const TTreeEdit::TRow& row : FEdit.FRows)
        if (row.Record == Record && row.ID == ID)
            return;
    // Read before the caller's write, which follows this call.
    FEdit.FRows.push_back({Record, ID, FDb.ReadRow(RecordTable(Record), ID), std::nullopt});
}

// Counts no write itself; the Add methods count before inserting. A later Touch of the same record
// finds this row and returns, so a created record keeps an empty Before and is reported as Added.
void TEditWriter::Created(TTreeRecord Record, int ID)
{
    // A new identifier is never handed out twice, so no earlier image of it exists.
    FEdit.FRows.push_back({Record, ID, std::nullopt, std::nullopt});
}

// Counting before the insert lets an injected failure throw with nothing written.
int TEditWriter::AddPerson(int Sex)
{
    FEdits.CountWrite();
    const int id = FDb.AddPerson(Sex);
    Created(TTreeRecord::Person, id);
    return id;
}

// Touch first, so the full row is kept for the undo to write back.
void TEditWriter::DeletePerson(int ID)
{
    Touch(TTreeRecord::Person, ID);
    FDb.DeletePerson(ID);
}

void TEditWriter::SetPersonString(int ID, const QString& Field, const QString& Value)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonString(ID, Field, Value);
}

void TEditWriter::SetPersonInteger(int ID, const QString& Field, int Value)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonInteger(ID, Field, Value);
}

void TEditWriter::SetPersonBoolean(int ID, const QString& Field, bool Value)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonBoolean(ID, Field, Value);
}

void TEditWriter::SetPersonNote(int ID, const QString& Note)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonNote(ID, Note);
}

void TEditWriter::SetPersonPhoto(int ID, const QImage& Photo)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonPhoto(ID, Photo);
}

// A single Touch covers both parent slots.
void TEditWriter::SetPersonParents(int ID, int Parent1, int Parent2)
{
    Touch(TTreeRecord::Person, ID);
    FDb.SetPersonParents(ID, Parent1, Parent2);
}

int TEditWriter::AddCouple(int Partner1, int Partner2)
{
    FEdits.CountWrite();
    const int id = FDb.AddCouple(Partner1, Partner2);
    Created(TTreeRecord::Couple, id);
    return id;
}

void TEditWriter::DeleteCouple(int ID)
{
    Touch(TTreeRecord::Couple, ID);
    FDb.DeleteCouple(ID);
}

void TEditWriter::SetCoupleString(int ID, const QString& Field, const QString& Value)
{
    Touch(TTreeRecord::Couple, ID);
    FDb.SetCoupleString(ID, Field, Value);
}

void TEditWriter::SetCoupleInteger(int ID, const QString& Field, int Value)
{
    Touch(TTreeRecord::Couple, ID);
    FDb.SetCoupleInteger(ID, Field, Value);
}

// The database call takes a stream, so the bytes are wrapped in a read-only QBuffer over a local
// QByteArray.
int TEditWriter::AddPhoto(int PersonID, const QDateTime& TakenTime, const QByteArray& Photo, const QImage& Thumbnail)
{
    FEdits.CountWrite();
    QByteArray bytes = Photo;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    const int id = FDb.AddPhoto(PersonID, TakenTime, stream, Thumbnail);
    Created(TTreeRecord::Photo, id);
    return id;
}

void TEditWriter::DeletePhoto(int ID)
{
    Touch(TTreeRecord::Photo, ID);
    FDb.DeletePhoto(ID);
}

void TEditWriter::SetPhotoNote(int ID, const QString& Note)
{
    Touch(TTreeRecord::Photo, ID);
    FDb.SetPhotoNote(ID, Note);
}

void TEditWriter::SetPhotoTime(int ID, const QDateTime& TakenTime)
{
    Touch(TTreeRecord::Photo, ID);
    FDb.SetPhotoTime(ID, TakenTime);
}

void TEditWriter::DeleteDocument(int ID)
{
    Touch(TTreeRecord::Document, ID);
    FDb.DeleteDocument(ID);
}

int TEditWriter::AddDocument(int PersonID, const QString& FileType, const QString& Description,
                             const QByteArray& Content)
{
    FEdits.CountWrite();
    const int id = FDb.AddDocument(PersonID, FileType, Description, Content);
    Created(TTreeRecord::Document, id);
    return id;
}

void TEditWriter::SetDocumentDescription(int ID, const QString& Description)
{
    Touch(TTreeRecord::Document, ID);
    FDb.SetDocumentDescription(ID, Description);
}

// --- the edits --------------------------------------------------------------

TTreeEdits::TTreeEdits(TTreeDataBase& db, TTreeNotifier* notifier)
    : FDb(db)
    , FNotifier(notifier)
{
}

TTreeEdits::~TTreeEdits() = default;

// Any negative value disables the check, zero throws, and a positive value counts down. For
// example, with 2 the first two writes pass (2 to 1 to 0) and the third throws. The throw happens
// inside the caller's open batch, so its Commit is never reached.
void TTreeEdits::CountWrite()
{
    if (FailAfterWrites < 0)
        return;
    if (FailAfterWrites == 0)
        throw EDatabaseError(std::string("write refused: injected failure"));
    --FailAfterWrites;
}

// Without a notifier the changes are computed but go nowhere.
void TTreeEdits::Announce(const TTreeChanges& changes)
{
    if (FNotifier)
        FNotifier->Notify(changes);
}

int TTreeEdits::Run(std::unique_ptr<TTreeEdit> Edit)
{
    TTreeEdit& edit = *Edit;
    {
        // The batch scope ends at Commit. An exception from the step or from CountWrite leaves Run
        // here, so the edit is neither stacked nor announced.
        TTreeDataBase::TBatch batch(FDb);
        TEditWriter writer(*this, edit);
        // The first run is the only one (undo and redo write kept rows):
        // what the step captured, a document's content say, goes with it.
        const TTreeEdit::TApply apply = std::move(edit.FApply);
        edit.FResult = apply(writer);
        // Read once after the whole step, so several writes to one row collapse into a single
        // after-image.
        for (TTreeEdit::TRow& row : edit.FRows)
            row.After = FDb.ReadRow(RecordTable(row.Record), row.ID);
        batch.Commit();
    }
    // Diffed outside the batch, from the kept images; the database supplies only the column lists.
    edit.FChanges = edit.Diff(FDb, false);
    const int result = edit.FResult;
    // Nothing differed, as with AddParent on a person who has two parents. The edit is destroyed
    // on return, but its result is still returned.
    if (edit.FChanges.IsEmpty())
        return result;
    // Stacked before it is announced: the edit is in the file now, and a
    // view that fails to follow it must not cost its undo.
    const TTreeChanges changes = edit.FChanges;
    // Without Done, the edit is destroyed here yet still announced.
    if (Done)
        Done(std::move(Edit));
    Announce(changes);
    return result;
}

void TTreeEdits::Replay(TTreeEdit& Edit, bool undo)
{
    {
        TTreeDataBase::TBatch batch(FDb);
        for (const TTreeEdit::TRow& row : Edit.FRows) {
            // For undo the before-image is written back; for redo the after-image.
            const auto& image = undo ? row.Before : row.After;
            const auto& other = undo ? row.After : row.Before;
            // Rows whose two images match are skipped without counting a write.
            if (image == other)
                continue;
            CountWrite();
            FDb.WriteRow(RecordTable(row.Record), row.ID, image);
        }
        batch.Commit();
    }
    // Diffed from the kept images, not re-read from the file, so the report is correct only when
    // replays follow stack order.
    TTreeChanges changes = Edit.Diff(FDb, undo);
    changes.Replay = true;
    Announce(changes);
}

void TTreeEdits::Undo(TTreeEdit& Edit)
{
    Replay(Edit, true);
}

void TTreeEdits::Redo(TTreeEdit& Edit)
{
    Replay(Edit, false);
}

// --- single fields ----------------------------------------------------------

namespace {

/// An edit of one field of one record.
std::unique_ptr<TTreeEdit> FieldEdit(TTreeEditKind kind, int focus, std::function<void(TEditWriter&)> write)
{
    // Wraps a step that returns nothing so that Result is 0.
    return std::make_unique<TTreeEdit>(kind, focus, [write = std::move(write)](TEditWriter& w) {
        write(w);
        return 0;
    });
}

} // namespace

void TTreeEdits::SetPersonString(int ID, const QString& Field, const QString& Value)
{
    Run(FieldEdit(TTreeEditKind::SetPersonField, ID, [=](TEditWriter& w) { w.SetPersonString(ID, Field, Value); }));
}

void TTreeEdits::SetPersonInteger(int ID, const QString& Field, int Value)
{
    Run(FieldEdit(TTreeEditKind::SetPersonField, ID, [=](TEditWriter& w) { w.SetPersonInteger(ID, Field, Value); }));
}

void TTreeEdits::SetPersonBoolean(int ID, const QString& Field, bool Value)
{
    Run(FieldEdit(TTreeEditKind::SetPersonField, ID, [=](TEditWriter& w) { w.SetPersonBoolean(ID, Field, Value); }));
}

void TTreeEdits::SetPersonNote(int ID, const QString& Note)
{
    Run(FieldEdit(TTreeEditKind::SetPersonField, ID, [=](TEditWriter& w) { w.SetPersonNote(ID, Note); }));
}

void TTreeEdits::SetPersonPhoto(int ID, const QImage& Photo)
{
    Run(FieldEdit(TTreeEditKind::SetPersonField, ID, [=](TEditWriter& w) { w.SetPersonPhoto(ID, Photo); }));
}

void TTreeEdits::SetCoupleString(int CoupleID, const QString& Field, const QString& Value)
{
    // Couple and photo field edits carry focus 0, meaning no person.
    Run(FieldEdit(TTreeEditKind::SetCoupleField, 0,
                  [=](TEditWriter& w) { w.SetCoupleString(CoupleID, Field, Value); }));
}

void TTreeEdits::SetCoupleInteger(int CoupleID, const QString& Field, int Value)
{
    Run(FieldEdit(TTreeEditKind::SetCoupleField, 0,
                  [=](TEditWriter& w) { w.SetCoupleInteger(CoupleID, Field, Value); }));
}

// --- photos -----------------------------------------------------------------

int TTreeEdits::AddPhoto(int PersonID, const QDateTime& TakenTime, const QByteArray& Photo, const QImage& Thumbnail)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddPhoto, PersonID, [=](TEditWriter& w) {
        return w.AddPhoto(PersonID, TakenTime, Photo, Thumbnail);
    }));
}

void TTreeEdits::DeletePhotos(const TIDList& IDs)
{
    Run(FieldEdit(TTreeEditKind::DeletePhotos, 0, [IDs](TEditWriter& w) {
        for (const int id : IDs)
            w.DeletePhoto(id);
    }));
}

void TTreeEdits::SetPhotoNote(int ID, const QString& Note)
{
    Run(FieldEdit(TTreeEditKind::SetPhotoField, 0, [=](TEditWriter& w) { w.SetPhotoNote(ID, Note); }));
}

void TTreeEdits::SetPhotoTime(int ID, const QDateTime& TakenTime)
{
    Run(FieldEdit(TTreeEditKind::SetPhotoField, 0, [=](TEditWriter& w) { w.SetPhotoTime(ID, TakenTime); }));
}

// --- person actions ---------------------------------------------------------

namespace {

// Passes 0 as the default; 0 also marks an empty parent slot throughout this file.
int ParentOf(TTreeDataBase& db, int ID, const QString& slot)
{
    return db.GetPersonInteger(ID, slot, 0);
}

/// Writes the parent slots of ID that differ from what they hold now.
void SetParents(TEditWriter& w, int ID, int p1, int p2)
{
    // When both slots differ they are written in one combined write; when one differs it is
    // written alone; when neither differs nothing is touched, so no row is kept. For example, old
    // (5,9) and new (9,0) differ in both slots and go through SetPersonParents.
    TTreeDataBase& db = w.DataBase();
    const int old1 = ParentOf(db, ID, Parent1);
    const int old2 = ParentOf(db, ID, Parent2);
    if (old1 != p1 && old2 != p2)
        w.SetPersonParents(ID, p1, p2);
    else if (old1 != p1)
        w.SetPersonInteger(ID, Parent1, p1);
    else if (old2 != p2)
        w.SetPersonInteger(ID, Parent2, p2);
}

} // namespace

int TTreeEdits::AddFirstPerson()
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddFirstPerson, 0,
                                           [](TEditWriter& w) { return w.AddPerson(0); }));
}

int TTreeEdits::AddParent(int ID)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddParent, ID, [ID](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        const int p1 = ParentOf(db, ID, Parent1);
        const int p2 = ParentOf(db, ID, Parent2);
        // With both slots taken the new person would hang in the air.
        if (p1 != 0 && p2 != 0)
            return 0;
        // The partner of a new couple is only a parent in the first slot.
        const int existing = p1 != 0 ? p1 : p2;
        // Only a parent in the first slot gets a couple. For example, with p1=0 and p2=4 the
        // existing parent is 4, the partner is 0, and the new person goes into slot 1 with no
        // couple.
        const int partner = p1;
        // Gender 0 when there is no existing parent or the existing one has gender 1, otherwise 1.
        // An existing parent of gender 0 therefore gives a new parent of gender 1.
        const int gender = (existing == 0 || db.GetPersonInteger(existing, Gender, 0) == 1) ? 0 : 1;
        const int added = w.AddPerson(gender);
        if (partner != 0)
            w.AddCouple(added, partner);
        // The new person takes whichever slot is free.
        if (p1 != 0)
            w.SetPersonInteger(ID, Parent2, added);
        else
            w.SetPersonInteger(ID, Parent1, added);
        return added;
    }));
}

int TTreeEdits::AddSpouse(int ID)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddSpouse, ID, [ID](TEditWriter& w) {
        // Gender 0 gives a spouse of gender 1; any other value gives 0.
        const int g = w.DataBase().GetPersonInteger(ID, Gender, 0);
        const int added = w.AddPerson(g == 0 ? 1 : 0);
        w.AddCouple(ID, added);
        return added;
    }));
}

int TTreeEdits::AddChild(int ID)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddChild, ID, [ID](TEditWriter& w) {
        // The later SetPersonInteger finds the row Created kept, so the child is reported only as
        // Added.
        const int child = w.AddPerson(0);
        w.SetPersonInteger(child, Parent1, ID);
        return child;
    }));
}

void TTreeEdits::RemovePerson(int ID)
{
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::RemovePerson, ID, [ID](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        // The person row is deleted first; the children, couples, photos and documents are then
        // looked up through the database by ID.
        w.DeletePerson(ID);
        TIDList list;
        db.GetChilds(ID, list);
        for (const int c : std::as_const(list)) {
            int p1 = ParentOf(db, c, Parent1);
            int p2 = ParentOf(db, c, Parent2);
            // The removed person leaves the first slot, and a remaining second parent moves up.
            // For example, (ID,8) becomes (8,0), and (3,ID) becomes (3,0).
            if (p1 == ID) {
                p1 = 0;
                if (p2 > 0 && p2 != ID) {
                    p1 = p2;
                    p2 = 0;
                }
            }
            if (p2 == ID)
                p2 = 0;
            SetParents(w, c, p1, p2);
        }
        // Deleting through the writer keeps each couple's, photo's and document's row, so an undo
        // restores them with the person.
        db.GetCouples(ID, list);
        for (const int couple : std::as_const(list))
            w.DeleteCouple(couple);
        db.GetPhotos(ID, list);
        for (const int photo : std::as_const(list))
            w.DeletePhoto(photo);
        db.GetDocuments(ID, list);
        for (const int document : std::as_const(list))
            w.DeleteDocument(document);
        return 0;
    }));
}

// --- relatives --------------------------------------------------------------

namespace {

// True when b appears among a's partners as the database lists them.
bool ArePartners(TTreeDataBase& db, int a, int b)
{
    TIDList partners;
    db.GetPartners(a, partners);
    return partners.contains(b);
}

/// The rows of linking `Parent` to ID; false when there is nothing to link.
bool LinkParentRows(TEditWriter& w, int ID, int Parent)
{
    TTreeDataBase& db = w.DataBase();
    const int p1 = ParentOf(db, ID, Parent1);
    const int p2 = ParentOf(db, ID, Parent2);
    // Any of these cases leaves nothing to link and writes nothing, so the edit ends empty.
    if (Parent == ID || !db.PersonExists(Parent) || Parent == p1 || Parent == p2 || (p1 != 0 && p2 != 0))
        return false;
    // The two parents become a couple unless they are one already: a second
    // couple row of the same two would draw the partner twice.
    const int existing = p1 != 0 ? p1 : p2;
    if (existing > 0 && !ArePartners(db, Parent, existing))
        w.AddCouple(Parent, existing);
    // The new parent takes the first free slot.
    if (p1 != 0)
        w.SetPersonInteger(ID, Parent2, Parent);
    else
        w.SetPersonInteger(ID, Parent1, Parent);
    return true;
}

bool LinkChildRows(TEditWriter& w, int ID, int Child)
{
    TTreeDataBase& db = w.DataBase();
    if (Child == ID || !db.PersonExists(Child))
        return false;
    const int p1 = ParentOf(db, Child, Parent1);
    const int p2 = ParentOf(db, Child, Parent2);
    if (p1 == ID || p2 == ID)
        return false;
    // The child's first free slot receives ID; with both slots taken nothing is written.
    if (p1 == 0)
        w.SetPersonInteger(Child, Parent1, ID);
    else if (p2 == 0)
        w.SetPersonInteger(Child, Parent2, ID);
    else
        return false;
    return true;
}

} // namespace

bool TTreeEdits::LinkParent(int ID, int Parent)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkParent, ID, [ID, Parent](TEditWriter& w) {
        // The 1 or 0 result becomes the bool. On false nothing was written, so the edit is dropped
        // unstacked.
        return LinkParentRows(w, ID, Parent) ? 1 : 0;
    })) != 0;
}

int TTreeEdits::LinkPartner(int ID, int Partner)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkPartner, ID, [ID, Partner](TEditWriter& w) {
        if (Partner == ID || !w.DataBase().PersonExists(Partner))
            return 0;
        // Returns the new couple's ID, with Partner in the first position and ID in the second.
        return w.AddCouple(Partner, ID);
    }));
}

bool TTreeEdits::LinkChild(int ID, int Child)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkChild, ID, [ID, Child](TEditWriter& w) {
        return LinkChildRows(w, ID, Child) ? 1 : 0;
    })) != 0;
}

int TTreeEdits::CreateParent(int ID, int Sex)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkParent, ID, [ID, Sex](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        // With both slots taken the new person would belong to nobody.
        if (!db.PersonExists(ID) || (ParentOf(db, ID, Parent1) != 0 && ParentOf(db, ID, Parent2) != 0))
            return 0;
        const int added = w.AddPerson(Sex);
        // The result is ignored; the step returns the new person either way.
        LinkParentRows(w, ID, added);
        return added;
    }));
}

int TTreeEdits::CreatePartner(int ID, int Sex)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkPartner, ID, [ID, Sex](TEditWriter& w) {
        if (!w.DataBase().PersonExists(ID))
            return 0;
        const int added = w.AddPerson(Sex);
        w.AddCouple(added, ID);
        return added;
    }));
}

int TTreeEdits::CreateChild(int ID, int Sex)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::LinkChild, ID, [ID, Sex](TEditWriter& w) {
        if (!w.DataBase().PersonExists(ID))
            return 0;
        const int added = w.AddPerson(Sex);
        // The new person has no parents yet, so ID lands in its first slot.
        LinkChildRows(w, ID, added);
        return added;
    }));
}

void TTreeEdits::UnlinkParent(int ID, int Parent)
{
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::UnlinkParent, ID, [ID, Parent](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        int p1 = ParentOf(db, ID, Parent1);
        int p2 = ParentOf(db, ID, Parent2);
        // Same slot rule as RemovePerson: removing the first parent moves the second up. For
        // example, (Parent,6) becomes (6,0).
        if (p1 == Parent) {
            p1 = 0;
            if (p2 > 0 && p2 != Parent) {
                p1 = p2;
                p2 = 0;
            }
        } else if (p2 == Parent) {
            p2 = 0;
        } else {
            // Parent is in neither slot; nothing is written and the empty edit is dropped.
            return 0;
        }
        SetParents(w, ID, p1, p2);
        return 0;
    }));
}

void TTreeEdits::UnlinkPartner(int CoupleID)
{
    int focus = 0;
    // The focus is read before the edit runs and only when the file is open; it is the couple's
    // first partner.
    if (FDb.IsOpen())
        focus = FDb.GetCoupleInteger(CoupleID, Partner1, 0);
    Run(FieldEdit(TTreeEditKind::UnlinkPartner, focus, [CoupleID](TEditWriter& w) { w.DeleteCouple(CoupleID); }));
}

void TTreeEdits::UnlinkChild(int ID, int Child)
{
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::UnlinkChild, ID, [ID, Child](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        // Each slot holding ID is cleared and the other slot is not moved up, unlike UnlinkParent.
        // If both slots hold ID, both are cleared.
        if (ParentOf(db, Child, Parent1) == ID)
            w.SetPersonInteger(Child, Parent1, 0);
        if (ParentOf(db, Child, Parent2) == ID)
            w.SetPersonInteger(Child, Parent2, 0);
        return 0;
    }));
}

namespace {

TTreeEdit::TApply SwapParentsWhen(int ID, int Parent, const QString& slot)
{
    return [ID, Parent, slot](TEditWriter& w) {
        TTreeDataBase& db = w.DataBase();
        const int p1 = ParentOf(db, ID, Parent1);
        const int p2 = ParentOf(db, ID, Parent2);
        // Swaps only when Parent sits in the given slot; a Parent of 0 never swaps. For example,
        // with (3,7), MoveParentUp(ID,7) checks the second slot and writes (7,3).
        if (Parent != 0 && ParentOf(db, ID, slot) == Parent)
            SetParents(w, ID, p2, p1);
        return 0;
    };
}

} // namespace

void TTreeEdits::MoveParentUp(int ID, int Parent)
{
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::MoveParent, ID, SwapParentsWhen(ID, Parent, Parent2)));
}

void TTreeEdits::MoveParentDown(int ID, int Parent)
{
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::MoveParent, ID, SwapParentsWhen(ID, Parent, Parent1)));
}

// --- documents --------------------------------------------------------------

int TTreeEdits::AddDocument(int PersonID, const QString& FileType, const QString& Description,
                            const QByteArray& Content)
{
    return Run(std::make_unique<TTreeEdit>(TTreeEditKind::AddDocument, PersonID, [=](TEditWriter& w) {
        return w.AddDocument(PersonID, FileType, Description, Content);
    }));
}

void TTreeEdits::DeleteDocuments(int PersonID, const TIDList& IDs)
{
    // All deletions share one batch and one edit, so a single undo restores every document.
    Run(std::make_unique<TTreeEdit>(TTreeEditKind::DeleteDocuments, PersonID, [IDs](TEditWriter& w) {
        for (const int id : IDs)
            w.DeleteDocument(id);
        return 0;
    }));
}

void TTreeEdits::SetDocumentDescription(int PersonID, int ID, const QString& Description)
{
    // The focus is the owning person, not the document.
    Run(FieldEdit(TTreeEditKind::SetDocumentField, PersonID,
                  [=](TEditWriter& w) { w.SetDocumentDescription(ID, Description); }));
}
