#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/TreeDataBase.h"

class TTreeNotifier;
class TEditWriter;

/// The kinds of record an edit touches, one per table.
enum class TTreeRecord { Person, Couple, Photo, Document };

/// The table of a record kind ("PERSONS", ...).
const QString& RecordTable(TTreeRecord Record);

/// One record that an edit (or its undo or redo) added, removed or changed.
struct TRecordChange
{
    enum TKind { Added, Removed, Changed };

    TTreeRecord Record = TTreeRecord::Person;
    int ID = 0;
    TKind Kind = Changed;
    /// The columns whose value differs (Changed only).
    QStringList Fields;
    /// The table's columns, and the whole row before and after; Before is
    /// empty for an added record, After for a removed one.
    QStringList Columns;
    TTreeDataBase::TRowValues Before, After;

    /// A column's value before or after, as an integer (0 for NULL, for a
    /// missing row or column).
    int IntBefore(const QString& Field) const;
    int IntAfter(const QString& Field) const;
};

/// Everything one edit, or its undo or redo, changed in the tree file.
struct TTreeChanges
{
    QList<TRecordChange> Records;
    /// The person the edit was made for (the person of the action menu or of
    /// the editor); 0 when there is none.
    int Focus = 0;
    /// An undo or redo rather than the edit itself.
    bool Replay = false;

    /// Identifiers of the records of one kind that were added, removed, or
    /// changed in `Field` (any field when `Field` is empty).
    TIDList Added(TTreeRecord Record) const;
    TIDList Removed(TTreeRecord Record) const;
    TIDList ChangedIn(TTreeRecord Record, const QString& Field = QString()) const;
    /// The change of one record, or null.
    const TRecordChange* Find(TTreeRecord Record, int ID) const;
    /// Whether persons, couples or parent links were added or removed, i.e.
    /// the shape of the family changed, not only data shown in boxes.
    bool Structural() const;
    bool IsEmpty() const { return Records.isEmpty(); }
};

/// What an edit does, for texts such as "Undo remove person".
enum class TTreeEditKind {
    SetPersonField,
    SetCoupleField,
    AddFirstPerson,
    AddParent,
    AddSpouse,
    AddChild,
    RemovePerson,
    LinkParent,
    LinkPartner,
    LinkChild,
    UnlinkParent,
    UnlinkPartner,
    UnlinkChild,
    MoveParent,
    AddDocument,
    DeleteDocuments,
    SetDocumentField,
    AddPhoto,
    DeletePhotos,
    SetPhotoField,
};

/// One user edit of the tree file as a command. Its first run (through
/// TTreeEdits) writes its rows in one transaction and keeps the whole rows
/// it touched as they were before and after; undo and redo write those rows
/// back, each in one transaction. So an undo restores exactly the rows of
/// the edit, identifiers included. Undo and redo must be applied in stack
/// order (the file as the edit left it, or as its undo left it).
class TTreeEdit
{
public:
    using TApply = std::function<int(TEditWriter&)>;

    TTreeEdit(TTreeEditKind Kind, int Focus, TApply Apply);
    ~TTreeEdit();
    TTreeEdit(const TTreeEdit&) = delete;
    TTreeEdit& operator=(const TTreeEdit&) = delete;

    TTreeEditKind Kind() const { return FKind; }
    /// The person the edit was made for.
    int Focus() const { return FFocus; }
    /// What the first run returned: the person (or couple) it created, or 1
    /// / 0 for edits that may find nothing to do.
    int Result() const { return FResult; }
    /// What the first run changed, as a redo changes it.
    const TTreeChanges& Changes() const { return FChanges; }

private:
    friend class TTreeEdits;
    friend class TEditWriter;
    struct TRow
    {
        TTreeRecord Record;
        int ID;
        std::optional<TTreeDataBase::TRowValues> Before, After;
    };

    TTreeChanges Diff(TTreeDataBase& db, bool undo) const;

    TTreeEditKind FKind;
    int FFocus;
    TApply FApply;
    int FResult = 0;
    std::vector<TRow> FRows;
    TTreeChanges FChanges;
};

/// Every user edit of the open tree, headless: each one-line function makes
/// the edit as a command, runs it in one transaction, hands the command to
/// `Done` (the open tree's undo stack) and announces what changed through
/// the notifier. A failure (EDatabaseError) leaves the file as it was, and
/// nothing is announced or handed on. An edit that finds nothing to change
/// is neither announced nor handed on.
///
/// The gender rules of the person actions: a new parent gets the other
/// gender of a male or female existing parent and is male for a person
/// without parents; a new spouse gets the other gender (female for gender 0);
/// a new child is male. Main thread only; never while a tree load runs.
class TTreeEdits
{
public:
    /// Edits `db`, announcing through `notifier` when it is given. Both must
    /// outlive this object.
    explicit TTreeEdits(TTreeDataBase& db, TTreeNotifier* notifier = nullptr);
    ~TTreeEdits();
    TTreeEdits(const TTreeEdits&) = delete;
    TTreeEdits& operator=(const TTreeEdits&) = delete;

    TTreeDataBase& DataBase() const { return FDb; }
    TTreeNotifier* Notifier() const { return FNotifier; }

    /// Receives every edit that changed something, before it is announced.
    /// Without a receiver the edit is dropped (it cannot be undone).
    std::function<void(std::unique_ptr<TTreeEdit>)> Done;

    /// Fault injection for checking atomicity: the write after this many
    /// writes of the following runs, undos and redos raises EDatabaseError
    /// (counted down across them). -1, the default, never fails.
    int FailAfterWrites = -1;

    // --- single fields (the person editor) ---
    void SetPersonString(int ID, const QString& Field, const QString& Value);
    void SetPersonInteger(int ID, const QString& Field, int Value);
    void SetPersonBoolean(int ID, const QString& Field, bool Value);
    void SetPersonNote(int ID, const QString& Note);
    /// Stores the picture as PNG; a null image clears it.
    void SetPersonPhoto(int ID, const QImage& Photo);
    void SetCoupleString(int CoupleID, const QString& Field, const QString& Value);
    void SetCoupleInteger(int CoupleID, const QString& Field, int Value);

    // --- person actions of the tree view ---
    /// A male person with no relatives (the first person of an empty tree).
    int AddFirstPerson();
    /// A new parent of ID; when ID's first parent is set, the two parents
    /// become a couple. Returns the new person, or 0 (and changes nothing)
    /// when ID already has two parents.
    int AddParent(int ID);
    /// A new partner of ID, of the other gender; returns the new person.
    int AddSpouse(int ID);
    /// A new male child of ID (ID in its first parent slot); returns it.
    int AddChild(int ID);
    /// Removes the person with everything that belongs to it: its children
    /// lose it as parent (a second parent moves up into the first slot),
    /// its couples, photos and documents are deleted.
    void RemovePerson(int ID);

    // --- relatives (the person editor) ---
    /// Links `Parent` as a parent of ID: into the first free slot, and, when
    /// ID already has a parent that is not yet `Parent`'s partner (in either
    /// order), a new couple of the two parents. Returns
    /// false (nothing changed) when ID has two parents, when `Parent` is
    /// already one of them, is ID itself or does not exist.
    bool LinkParent(int ID, int Parent);
    /// A new couple of ID and `Partner`; returns its identifier, or 0 when
    /// `Partner` is ID itself or does not exist.
    int LinkPartner(int ID, int Partner);
    /// Links `Child` as a child of ID, into the child's first free parent
    /// slot. False (nothing changed) when the child has two parents already,
    /// has ID as parent, is ID itself or does not exist.
    bool LinkChild(int ID, int Child);
    /// A new person of gender `Sex` linked to ID as LinkParent, LinkPartner
    /// and LinkChild link an existing one, all in one edit. Returns the new
    /// person; 0 (nothing created) when ID does not exist, and for a parent
    /// when ID has two parents already.
    int CreateParent(int ID, int Sex);
    int CreatePartner(int ID, int Sex);
    int CreateChild(int ID, int Sex);
    /// `Parent` stops being a parent of ID; a second parent left alone moves
    /// into the first slot.
    void UnlinkParent(int ID, int Parent);
    /// Deletes the couple (the partners stay).
    void UnlinkPartner(int CoupleID);
    /// ID stops being a parent of `Child`; the child's other slot stays.
    void UnlinkChild(int ID, int Child);
    /// Swaps ID's two parent slots when `Parent` is the second (up) or the
    /// first (down) parent.
    void MoveParentUp(int ID, int Parent);
    void MoveParentDown(int ID, int Parent);

    // --- documents (the person editor) ---
    /// Stores `Content` as a new document of `PersonID`; returns its
    /// identifier. EDatabaseError when the file cannot take it (a row beyond
    /// SQLite's length limit), std::bad_alloc when memory runs out; either
    /// way nothing is stored. The edit keeps the content for its redo.
    int AddDocument(int PersonID, const QString& FileType, const QString& Description, const QByteArray& Content);
    /// Deletes the documents, as one edit.
    void DeleteDocuments(int PersonID, const TIDList& IDs);
    /// Sets the description of document `ID`, edited for `PersonID`.
    void SetDocumentDescription(int PersonID, int ID, const QString& Description);

    // --- photos (the person editor) ---
    /// A photo of person `PersonID`: the picture file `Photo` stored as it
    /// is, the thumbnail as PNG. Returns the new photo.
    int AddPhoto(int PersonID, const QDateTime& TakenTime, const QByteArray& Photo, const QImage& Thumbnail);
    /// Deletes the photos (one edit, undone together).
    void DeletePhotos(const TIDList& IDs);
    /// The note ("\n" between lines) and the taken time of a photo.
    void SetPhotoNote(int ID, const QString& Note);
    void SetPhotoTime(int ID, const QDateTime& TakenTime);

    /// Runs a command for the first time (see the class comment) and returns
    /// its result.
    int Run(std::unique_ptr<TTreeEdit> Edit);
    /// Writes back the rows of an edit as they were before it (Undo) or after
    /// it (Redo), in one transaction, and announces the change. On failure
    /// the file stays as it was and the exception propagates.
    void Undo(TTreeEdit& Edit);
    void Redo(TTreeEdit& Edit);

private:
    friend class TEditWriter;
    void Replay(TTreeEdit& Edit, bool undo);
    void Announce(const TTreeChanges& changes);
    /// Counts one write against FailAfterWrites.
    void CountWrite();

    TTreeDataBase& FDb;
    TTreeNotifier* FNotifier;
};

/// The writes an edit may make while it runs; each write first keeps the
/// row it touches as it was. Reads go to DataBase() directly.
class TEditWriter
{
public:
    TTreeDataBase& DataBase() const { return FDb; }

    int AddPerson(int Sex);
    void DeletePerson(int ID);
    void SetPersonString(int ID, const QString& Field, const QString& Value);
    void SetPersonInteger(int ID, const QString& Field, int Value);
    void SetPersonBoolean(int ID, const QString& Field, bool Value);
    void SetPersonNote(int ID, const QString& Note);
    void SetPersonPhoto(int ID, const QImage& Photo);
    void SetPersonParents(int ID, int Parent1, int Parent2);
    int AddCouple(int Partner1, int Partner2);
    void DeleteCouple(int ID);
    void SetCoupleString(int ID, const QString& Field, const QString& Value);
    void SetCoupleInteger(int ID, const QString& Field, int Value);
    int AddPhoto(int PersonID, const QDateTime& TakenTime, const QByteArray& Photo, const QImage& Thumbnail);
    void DeletePhoto(int ID);
    void SetPhotoNote(int ID, const QString& Note);
    void SetPhotoTime(int ID, const QDateTime& TakenTime);
    void DeleteDocument(int ID);
    int AddDocument(int PersonID, const QString& FileType, const QString& Description, const QByteArray& Content);
    void SetDocumentDescription(int ID, const QString& Description);

private:
    friend class TTreeEdits;
    TEditWriter(TTreeEdits& edits, TTreeEdit& edit);
    void Touch(TTreeRecord Record, int ID);
    void Created(TTreeRecord Record, int ID);

    TTreeEdits& FEdits;
    TTreeEdit& FEdit;
    TTreeDataBase& FDb;
};
