/*
 * Tests for TTreeEdits, which turns each user action on the tree into one undoable edit. The tests
 * expect each action to write through TTreeDataBase, hand one TTreeEdit to the Done callback for
 * the undo stack, and announce one TTreeChanges through TTreeNotifier. A fixture builds a small
 * family. A parameterised suite runs every kind of edit and compares full dumps of the file,
 * showing that undo and redo restore it byte for byte and that a failure at any write leaves it
 * untouched. Further tests pin the gender and slot rules for new relatives, what a removal frees
 * or reassigns, which links create couples, the notifier's per-record signals, and a failure
 * raised by the database itself.
 */
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"

using namespace TreeColumns;

namespace {

/// Every row of every table of the file as "table|column=type:value" lines,
/// read through a plain connection. sqlite_sequence is left out unless asked
/// for: an undo does not give back the identifiers the edit used up.
QStringList DumpFile(const QString& path, bool withSequence = true)
{
    sqlite3* db = nullptr;
    // Opened read-only, so taking a dump cannot change the file it describes.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tables;
    sqlite3_stmt* q = nullptr;
    // Tables are taken in name order and rows in rowid order, so two dumps of the same content
    // compare equal line by line.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    QStringList lines;
    for (const QString& table : tables) {
        if (!withSequence && table == QLatin1String("sqlite_sequence"))
            continue;
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.constData(), -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            QString line = table;
            for (int c = 0; c < sqlite3_column_count(q); ++c) {
                const int type = sqlite3_column_type(q, c);
                // Each value is written as the hex of its raw bytes together with its storage
                // type. An integer 5 and the text "5" therefore give different lines.
                const QByteArray value(reinterpret_cast<const char*>(sqlite3_column_blob(q, c)),
                                       sqlite3_column_bytes(q, c));
                line += QStringLiteral("|%1=%2:%3")
                            .arg(QString::fromUtf8(sqlite3_column_name(q, c)))
                            .arg(type)
                            .arg(QString::fromLatin1(value.toHex()));
            }
            lines << line;
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return lines;
}

/// A small family in a temporary tree file:
///   Frank (m) + Mia (f), couple; their son Kai (m) with a photo and a
///   document; Kai + Wanda (f), couple; their daughter Gia; Lou (f) alone;
///   Ron (m) child of Mia only, in the second slot.
class TreeEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("tree.db"));
        Db.OpenDB(Path);
        // On a new file the identifiers are handed out in this order: persons Frank 1 to Ron 7,
        // and couples Frank and Mia 1, KaiWanda 2. The notifier test relies on this.
        Frank = Person(QStringLiteral("Frank"), 0);
        Mia = Person(QStringLiteral("Mia"), 1);
        Db.AddCouple(Frank, Mia);
        Kai = Person(QStringLiteral("Kai"), 0, Frank, Mia);
        Wanda = Person(QStringLiteral("Wanda"), 1);
        KaiWanda = Db.AddCouple(Kai, Wanda);
        Gia = Person(QStringLiteral("Gia"), 1, Kai, Wanda);
        Lou = Person(QStringLiteral("Lou"), 1);
        // Ron has 0 in the first slot and Mia in the second, a shape that several cases depend on.
        Ron = Person(QStringLiteral("Ron"), 0, 0, Mia);
        QBuffer data;
        data.setData("picture");
        data.open(QIODevice::ReadOnly);
        // The same buffer feeds both the photo and the document. The photo gets no thumbnail.
        Db.AddPhoto(Kai, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), data, QImage());
        Letter = Db.AddDocument(Kai, QStringLiteral("txt"), QStringLiteral("letter"), data);
        // Edits is created only after the family exists, so building the family lands neither on
        // the stack nor in Announced. Done collects each finished edit the way an undo stack
        // would.
        Edits = std::make_unique<TTreeEdits>(Db, &Notifier);
        Edits->Done = [this](std::unique_ptr<TTreeEdit> e) { Stack.push_back(std::move(e)); };
        // Announced keeps every Changed signal, in the order it arrived.
        QObject::connect(&Notifier, &TTreeNotifier::Changed, [this](const TTreeChanges& c) { Announced.append(c); });
    }

    int Person(const QString& name, int gender, int p1 = 0, int p2 = 0)
    {
        const int id = Db.AddPerson(gender);
        Db.SetPersonString(id, FirstName, name);
        // Both parent slots are written in one call.
        Db.SetPersonParents(id, p1, p2);
        return id;
    }

    /// The whole file as it is on disk now (the store is reopened after).
    QStringList Snapshot(bool withSequence = true)
    {
        // The store holds the file exclusively, so it must be closed before the dump and reopened
        // afterwards.
        Db.CloseDB();
        const QStringList rows = DumpFile(Path, withSequence);
        Db.OpenDB(Path);
        return rows;
    }

    // The default -1 tells a NULL or absent row apart from a real 0.
    int Int(int id, const QString& field) { return Db.GetPersonInteger(id, field, -1); }
    QList<int> Parents(int id) { return {Int(id, Parent1), Int(id, Parent2)}; }
    TIDList PartnersOf(int id)
    {
        TIDList list;
        Db.GetPartners(id, list);
        return list;
    }

    // Every commit waits for the disk; in memory when the system offers a
    // folder for that, so that the many snapshots stay quick.
    QTemporaryDir Dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/velmora-edits-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/velmora-edits-XXXXXX")};
    QString Path;
    TTreeDataBase Db;
    TTreeNotifier Notifier;
    std::unique_ptr<TTreeEdits> Edits;
    std::vector<std::unique_ptr<TTreeEdit>> Stack;
    QList<TTreeChanges> Announced;
    int Frank = 0, Mia = 0, Kai = 0, Wanda = 0, KaiWanda = 0, Gia = 0, Lou = 0, Ron = 0;
    int Letter = 0;
};

/// One edit of each kind, as the one-line functions make them.
struct TEditCase
{
    // Also the test name, once CaseName has replaced its non-alphanumeric characters.
    const char* Name;
    std::function<void(TreeEditsTest&)> Run;
};

// The fixture's members are protected; the cases reach them through this.
class TreeEditsCases : public TreeEditsTest
{
public:
    // The list is rebuilt on each call. Both the number of instances and each instance's case come
    // from it, so an entry's position is its parameter.
    static std::vector<TEditCase> All()
    {
        return {
            {"set first name", [](TreeEditsTest& t) { Of(t).Edits->SetPersonString(Of(t).Lou, FirstName, "Louise"); }},
            {"set gender", [](TreeEditsTest& t) { Of(t).Edits->SetPersonInteger(Of(t).Lou, Gender, 0); }},
            {"set alive", [](TreeEditsTest& t) { Of(t).Edits->SetPersonBoolean(Of(t).Lou, Alive, false); }},
            {"set note", [](TreeEditsTest& t) { Of(t).Edits->SetPersonNote(Of(t).Lou, "a note"); }},
            {"set photo",
             [](TreeEditsTest& t) {
                 QImage image(4, 4, QImage::Format_ARGB32);
                 image.fill(Qt::red);
                 Of(t).Edits->SetPersonPhoto(Of(t).Lou, image);
             }},
            {"set married place",
             [](TreeEditsTest& t) { Of(t).Edits->SetCoupleString(Of(t).KaiWanda, MarriedPlace, "Oslo"); }},
            {"set relationship",
             [](TreeEditsTest& t) { Of(t).Edits->SetCoupleInteger(Of(t).KaiWanda, Relationship, 2); }},
            {"add first person", [](TreeEditsTest& t) { Of(t).Edits->AddFirstPerson(); }},
            {"add parent", [](TreeEditsTest& t) { Of(t).Edits->AddParent(Of(t).Lou); }},
            {"add second parent", [](TreeEditsTest& t) { Of(t).Edits->AddParent(Of(t).Ron); }},
            {"add spouse", [](TreeEditsTest& t) { Of(t).Edits->AddSpouse(Of(t).Lou); }},
            {"add child", [](TreeEditsTest& t) { Of(t).Edits->AddChild(Of(t).Lou); }},
            {"remove person", [](TreeEditsTest& t) { Of(t).Edits->RemovePerson(Of(t).Kai); }},
            {"remove parent of two", [](TreeEditsTest& t) { Of(t).Edits->RemovePerson(Of(t).Mia); }},
            {"link parent", [](TreeEditsTest& t) { Of(t).Edits->LinkParent(Of(t).Ron, Of(t).Lou); }},
            {"link partner", [](TreeEditsTest& t) { Of(t).Edits->LinkPartner(Of(t).Lou, Of(t).Ron); }},
            {"link child", [](TreeEditsTest& t) { Of(t).Edits->LinkChild(Of(t).Lou, Of(t).Ron); }},
            {"unlink parent", [](TreeEditsTest& t) { Of(t).Edits->UnlinkParent(Of(t).Kai, Of(t).Frank); }},
            {"unlink partner", [](TreeEditsTest& t) { Of(t).Edits->UnlinkPartner(Of(t).KaiWanda); }},
            {"unlink child", [](TreeEditsTest& t) { Of(t).Edits->UnlinkChild(Of(t).Mia, Of(t).Kai); }},
            {"move parent down", [](TreeEditsTest& t) { Of(t).Edits->MoveParentDown(Of(t).Kai, Of(t).Frank); }},
            {"add document",
             [](TreeEditsTest& t) {
                 // Ten bytes with an embedded zero. The explicit length keeps the bytes after it.
                 Of(t).Edits->AddDocument(Of(t).Lou, "pdf", "report.final", QByteArray("%PDF-1.4\0x", 10));
             }},
            {"add empty document", [](TreeEditsTest& t) { Of(t).Edits->AddDocument(Of(t).Lou, "", "", QByteArray("")); }},
            // an identifier that is gone already is passed over
            {"delete documents", [](TreeEditsTest& t) { Of(t).Edits->DeleteDocuments(Of(t).Kai, {9999, Of(t).Letter}); }},
            {"set document description",
             [](TreeEditsTest& t) { Of(t).Edits->SetDocumentDescription(Of(t).Kai, Of(t).Letter, "a letter"); }},
            {"add photo",
             [](TreeEditsTest& t) {
                 QImage thumb(4, 4, QImage::Format_ARGB32);
                 thumb.fill(Qt::blue);
                 Of(t).Edits->AddPhoto(Of(t).Lou, QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5)), "jpeg bytes", thumb);
             }},
            {"delete photos", [](TreeEditsTest& t) { Of(t).Edits->DeletePhotos(Of(t).PhotosOf(Of(t).Kai)); }},
            {"set photo note",
             [](TreeEditsTest& t) { Of(t).Edits->SetPhotoNote(Of(t).PhotosOf(Of(t).Kai).value(0), "first\nsecond"); }},
            {"set photo time",
             [](TreeEditsTest& t) {
                 Of(t).Edits->SetPhotoTime(Of(t).PhotosOf(Of(t).Kai).value(0),
                                           QDateTime(QDate(1950, 6, 7), QTime(8, 9, 10)));
             }},
            {"create and link parent", [](TreeEditsTest& t) { Of(t).Edits->CreateParent(Of(t).Ron, 0); }},
            {"create and link partner", [](TreeEditsTest& t) { Of(t).Edits->CreatePartner(Of(t).Lou, 0); }},
            {"create and link child", [](TreeEditsTest& t) { Of(t).Edits->CreateChild(Of(t).Lou, 1); }},
        };
    }

private:
    // The lambdas receive the fixture as its base type. The cast is sound because every instance
    // is a TreeEditsEach, which derives from this class.
    static TreeEditsCases& Of(TreeEditsTest& t) { return static_cast<TreeEditsCases&>(t); }
    TIDList PhotosOf(int id)
    {
        TIDList list;
        Db.GetPhotos(id, list);
        return list;
    }
};

class TreeEditsEach : public TreeEditsCases, public ::testing::WithParamInterface<size_t>
{
};

std::string CaseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = TreeEditsCases::All()[info.param].Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

// Every edit: done once, undone, redone and undone again, the file is each
// time byte for byte what it was, identifiers included.
TEST_P(TreeEditsEach, UndoAndRedoRestoreTheWholeFile)
{
    // GetParam indexes the same list that the instantiation counted.
    const TEditCase c = All()[GetParam()];
    // Taken without sqlite_sequence, because an undo keeps the advanced counters. The full
    // snapshot `used` is the one compared after the redo.
    const QStringList before = Snapshot(false);
    c.Run(*this);
    ASSERT_EQ(Stack.size(), 1u) << "an edit that changes something goes to the undo stack";
    ASSERT_EQ(Announced.size(), 1);
    // The edit's own announcement is not a replay; the announcement of its undo is.
    EXPECT_FALSE(Announced[0].Replay);
    const QStringList after = Snapshot(false);
    const QStringList used = Snapshot(true);
    ASSERT_NE(after, before);

    Edits->Undo(*Stack.back());
    EXPECT_EQ(Snapshot(false), before);
    ASSERT_EQ(Announced.size(), 2);
    EXPECT_TRUE(Announced[1].Replay);
    Edits->Redo(*Stack.back());
    // The redo must reuse the identifiers the first run was given, so the full file, counters
    // included, has to match.
    EXPECT_EQ(Snapshot(true), used) << "a redo brings back the same identifiers";
    Edits->Undo(*Stack.back());
    EXPECT_EQ(Snapshot(false), before);
    // Identifiers the undone edit used are not handed out again.
    const int next = Db.AddPerson(0);
    for (const TRecordChange& r : Announced[0].Records) {
        if (r.Record == TTreeRecord::Person) {
            EXPECT_GT(next, r.ID);
        }
    }

    // What an undo announces is the edit's own change turned around.
    const TTreeChanges& done = Announced[0];
    const TTreeChanges& undone = Announced[1];
    ASSERT_EQ(done.Records.size(), undone.Records.size());
    for (qsizetype i = 0; i < done.Records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(done.Records[i].ID, undone.Records[i].ID);
        // Records come in the same order with the same identifiers and fields, and each record of
        // the undo has its After equal to the original Before.
        EXPECT_EQ(done.Records[i].Before, undone.Records[i].After);
        EXPECT_EQ(done.Records[i].Fields, undone.Records[i].Fields);
    }
}

// A failure at any write of an edit, of its undo or of its redo leaves the
// file exactly as it was, and nothing is announced or stacked.
TEST_P(TreeEditsEach, AFailureAtAnyWriteChangesNothing)
{
    const TEditCase c = All()[GetParam()];
    const QStringList before = Snapshot();
    int failures = 0;
    // Each run lets n writes through and fails the next, starting from 0. Every failed run must
    // leave the full file, counters included, equal to before, with nothing stacked or announced.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        Edits->FailAfterWrites = n;
        try {
            c.Run(*this);
        } catch (const EDatabaseError&) {
            ++failures;
            EXPECT_EQ(Snapshot(), before);
            EXPECT_TRUE(Stack.empty());
            EXPECT_TRUE(Announced.isEmpty());
            continue;
        }
        break;
    }
    // The run with n = 0 must already fail; otherwise the loop ends at once with failures at 0.
    EXPECT_GE(failures, 1);
    // -1 turns the failure hook off.
    Edits->FailAfterWrites = -1;
    // Failed runs stack nothing, so only the final complete run is on the stack.
    ASSERT_EQ(Stack.size(), 1u);
    const QStringList after = Snapshot();

    // The undo is stepped the same way. Each failed undo leaves the file as it was after the edit,
    // and the loop ends once an undo completes.
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        Edits->FailAfterWrites = n;
        try {
            Edits->Undo(*Stack.back());
        } catch (const EDatabaseError&) {
            EXPECT_EQ(Snapshot(), after);
            continue;
        }
        break;
    }
    // Undone now; a redo that fails leaves it undone.
    const QStringList undone = Snapshot();
    // With 0, the redo's very first write fails.
    Edits->FailAfterWrites = 0;
    EXPECT_THROW(Edits->Redo(*Stack.back()), EDatabaseError);
    EXPECT_EQ(Snapshot(), undone);
}

// One test instance for each entry of All(), named by CaseName.
INSTANTIATE_TEST_SUITE_P(All, TreeEditsEach, ::testing::Range<size_t>(0, TreeEditsCases::All().size()), CaseName);

TEST_F(TreeEditsTest, NewRelativesFollowTheGenderRulesOfThePersonActions)
{
    const int dad = Person(QStringLiteral("Dad"), 0);
    const int mum = Person(QStringLiteral("Mum"), 1);
    struct Case
    {
        const char* Name;
        int Parent1, Parent2;   // of the person before the action
        int Gender;             // of the new parent
        QList<int> Parents;     // of the person after; -1 stands for the new one
        bool Couple;            // the new parent and the first parent become a couple
    };
    // The four cases run one after another, each on a new child, and follow this rule: the new
    // parent takes the free slot with the gender opposite the existing parent's, or 0 when there
    // is none. It becomes a couple only with a first-slot parent. An existing second-slot parent
    // gets no couple.
    const Case cases[] = {
        {"no parents: a man in the first slot", 0, 0, 0, {-1, 0}, false},
        {"a father: a woman in the second slot", dad, 0, 1, {dad, -1}, true},
        {"a mother: a man in the second slot", mum, 0, 0, {mum, -1}, true},
        {"only a second-slot mother: a man in the first slot", 0, mum, 0, {-1, mum}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id = Person(QStringLiteral("Child"), 0, c.Parent1, c.Parent2);
        const int couples = Db.GetCoupleCount();
        const int added = Edits->AddParent(id);
        ASSERT_GT(added, 0);
        EXPECT_EQ(Int(added, Gender), c.Gender);
        QList<int> expected = c.Parents;
        for (int& p : expected)
            if (p == -1)
                p = added;
        EXPECT_EQ(Parents(id), expected);
        EXPECT_EQ(Db.GetCoupleCount(), couples + (c.Couple ? 1 : 0));
        if (c.Couple) {
            EXPECT_EQ(PartnersOf(added), TIDList{c.Parent1});
        }
    }

    // Two parents already: nothing is added at all.
    const int full = Person(QStringLiteral("Full"), 0, dad, mum);
    const QStringList before = Snapshot();
    Stack.clear();
    // With both slots taken, AddParent returns 0, leaves the file as it was and stacks nothing.
    EXPECT_EQ(Edits->AddParent(full), 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Stack.empty());

    struct Spouse
    {
        int Gender, NewGender;
    };
    // A spouse of gender 0 or 1 gets the other gender. Any other value, such as 5, gives a spouse
    // of gender 0.
    for (const Spouse s : {Spouse{0, 1}, Spouse{1, 0}, Spouse{5, 0}}) {
        SCOPED_TRACE(s.Gender);
        const int id = Person(QStringLiteral("P"), s.Gender);
        const int added = Edits->AddSpouse(id);
        EXPECT_EQ(Int(added, Gender), s.NewGender);
        EXPECT_EQ(PartnersOf(id), TIDList{added});
    }

    // A new child gets gender 0, the person in its first slot, and an empty first name.
    const int child = Edits->AddChild(Lou);
    EXPECT_EQ(Int(child, Gender), 0);
    EXPECT_EQ(Parents(child), (QList<int>{Lou, 0}));
    EXPECT_EQ(Db.GetPersonString(child, FirstName, QStringLiteral("?")), QString());
}

TEST_F(TreeEditsTest, RemovingAPersonTakesItsCouplesPhotosAndDocumentsAndFreesItsChildren)
{
    // Children with the removed person in every slot combination.
    const int other = Person(QStringLiteral("Other"), 1);
    struct Case
    {
        const char* Name;
        int Parent1, Parent2;
        QList<int> After;
    };
    // x is Kai, who from SetUp also has the child Gia, the couple with Wanda, one photo and one
    // document.
    const int x = Kai;
    // When x held the first slot, the other parent moves up into it. When x held the second slot,
    // that slot simply becomes 0, and a child with x in both slots is left with no parents.
    const Case cases[] = {
        {"first slot, other parent moves up", x, other, {other, 0}},
        {"second slot, first stays", other, x, {other, 0}},
        {"only parent", x, 0, {0, 0}},
        {"only parent, second slot", 0, x, {0, 0}},
        {"both slots", x, x, {0, 0}},
    };
    QList<int> children;
    for (const Case& c : cases)
        children << Person(QString::fromLatin1(c.Name), 0, c.Parent1, c.Parent2);
    // Ron has no tie to Kai; his slots are recorded to check that they stay as they were.
    const QList<int> bystander = Parents(Ron);

    Edits->RemovePerson(x);
    EXPECT_FALSE(Db.PersonExists(x));
    for (qsizetype i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(Parents(children[i]), cases[i].After);
    }
    // Gia had Kai first and Wanda second, so Wanda moves up into the first slot.
    EXPECT_EQ(Parents(Gia), (QList<int>{Wanda, 0}));
    EXPECT_EQ(Parents(Ron), bystander);
    EXPECT_TRUE(PartnersOf(Wanda).isEmpty());
    EXPECT_EQ(PartnersOf(Frank), TIDList{Mia}) << "other couples stay";
    EXPECT_EQ(Db.GetPhotoCount(), 0);
    EXPECT_EQ(Db.GetDocumentCount(), 0);

    // One announcement with every record it touched.
    ASSERT_EQ(Announced.size(), 1);
    const TTreeChanges& c = Announced[0];
    EXPECT_EQ(c.Focus, x);
    EXPECT_EQ(c.Removed(TTreeRecord::Person), TIDList{x});
    EXPECT_EQ(c.Removed(TTreeRecord::Couple), TIDList{KaiWanda});
    // Kai's one photo and one document are removed with him.
    EXPECT_EQ(c.Removed(TTreeRecord::Photo).size(), 1);
    EXPECT_EQ(c.Removed(TTreeRecord::Document).size(), 1);
    // ChangedIn covers persons that were changed rather than added or removed. The list is sorted
    // because its order is not fixed.
    TIDList changed = c.ChangedIn(TTreeRecord::Person);
    std::sort(changed.begin(), changed.end());
    TIDList expected = children;
    expected << Gia;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(changed, expected);
    const TRecordChange* first = c.Find(TTreeRecord::Person, children[0]);
    ASSERT_NE(first, nullptr);
    // Both slots are named for the first child, because moving the other parent up changes both of
    // them.
    EXPECT_EQ(first->Fields, (QStringList{Parent1, Parent2}));
    EXPECT_EQ(first->IntBefore(Parent1), x);
    EXPECT_EQ(first->IntAfter(Parent1), other);
    EXPECT_TRUE(c.Structural());
}

TEST_F(TreeEditsTest, LinksAndUnlinksOfRelatives)
{
    const int dad = Person(QStringLiteral("Dad"), 0);
    const int mum = Person(QStringLiteral("Mum"), 1);
    struct Case
    {
        const char* Name;
        std::function<bool(TTreeEdits&, int id)> Edit; // returns what the edit returned
        int Parent1, Parent2;                           // of the person before
        bool Result;
        QList<int> After;                               // the person's parents after
        int NewCouples;
    };
    // The person's own id is filled in by the loop; a linked person that is
    // the person itself is passed as 0 and replaced.
    const Case cases[] = {
        {"link a first parent", [&](TTreeEdits& e, int id) { return e.LinkParent(id, dad); }, 0, 0, true, {dad, 0}, 0},
        {"link a second parent makes a couple", [&](TTreeEdits& e, int id) { return e.LinkParent(id, mum); }, dad, 0,
         true, {dad, mum}, 1},
        // Dad and Mum are partners since the case before: no second couple.
        {"link a parent beside a second-slot parent", [&](TTreeEdits& e, int id) { return e.LinkParent(id, dad); }, 0,
         mum, true, {dad, mum}, 0},
        {"link a third parent does nothing", [&](TTreeEdits& e, int id) { return e.LinkParent(id, Lou); }, dad, mum,
         false, {dad, mum}, 0},
        {"link a parent twice does nothing", [&](TTreeEdits& e, int id) { return e.LinkParent(id, dad); }, dad, 0,
         false, {dad, 0}, 0},
        {"link oneself as parent does nothing", [&](TTreeEdits& e, int id) { return e.LinkParent(id, id); }, 0, 0,
         false, {0, 0}, 0},
        {"link a missing person does nothing", [&](TTreeEdits& e, int id) { return e.LinkParent(id, 9999); }, 0, 0,
         false, {0, 0}, 0},
        {"unlink the first parent moves the second up",
         [&](TTreeEdits& e, int id) { e.UnlinkParent(id, dad); return true; }, dad, mum, true, {mum, 0}, 0},
        {"unlink the second parent", [&](TTreeEdits& e, int id) { e.UnlinkParent(id, mum); return true; }, dad, mum,
         true, {dad, 0}, 0},
        {"unlink as child keeps the other slot",
         [&](TTreeEdits& e, int id) { e.UnlinkChild(dad, id); return true; }, dad, mum, true, {0, mum}, 0},
        {"move the second parent up", [&](TTreeEdits& e, int id) { e.MoveParentUp(id, mum); return true; }, dad, mum,
         true, {mum, dad}, 0},
        {"move the first parent up does nothing",
         [&](TTreeEdits& e, int id) { e.MoveParentUp(id, dad); return true; }, dad, mum, true, {dad, mum}, 0},
        {"move the first parent down", [&](TTreeEdits& e, int id) { e.MoveParentDown(id, dad); return true; }, dad,
         mum, true, {mum, dad}, 0},
        {"link as child fills the first free slot", [&](TTreeEdits& e, int id) { return e.LinkChild(mum, id); }, dad,
         0, true, {dad, mum}, 0},
        {"link as child with two parents does nothing", [&](TTreeEdits& e, int id) { return e.LinkChild(Lou, id); },
         dad, mum, false, {dad, mum}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id = Person(QStringLiteral("Child"), 0, c.Parent1, c.Parent2);
        const int couples = Db.GetCoupleCount();
        Stack.clear();
        // UnlinkParent, UnlinkChild and the move calls return nothing, and their lambdas return
        // true, so Result only tests the Link calls.
        EXPECT_EQ(c.Edit(*Edits, id), c.Result);
        EXPECT_EQ(Parents(id), c.After);
        EXPECT_EQ(Db.GetCoupleCount(), couples + c.NewCouples);
        // An edit must be on the stack exactly when the slots changed or a couple was added. "Move
        // the first parent up" changes nothing and must not be stacked.
        const bool changed = Parents(id) != QList<int>{c.Parent1, c.Parent2} || c.NewCouples > 0;
        EXPECT_EQ(Stack.size(), changed ? 1u : 0u) << "only edits that change something are stacked";
    }

    const int couple = Edits->LinkPartner(Lou, Ron);
    EXPECT_GT(couple, 0);
    EXPECT_EQ(PartnersOf(Lou), TIDList{Ron});
    // Linking a person to itself as a partner returns 0.
    EXPECT_EQ(Edits->LinkPartner(Lou, Lou), 0);
    // Unlinking removes only the couple; both persons remain.
    Edits->UnlinkPartner(couple);
    EXPECT_TRUE(PartnersOf(Lou).isEmpty());
    EXPECT_TRUE(Db.PersonExists(Ron));
}

TEST_F(TreeEditsTest, ANotifierSignalNamesEachRecordAndField)
{
    QStringList heard;
    // hear builds a slot that logs the signal's name followed by each argument: every identifier
    // of a TIDList, a string as it is, and any other value as a number.
    auto hear = [&heard](const char* what) {
        return [&heard, what](auto&&... args) {
            QStringList parts{QString::fromLatin1(what)};
            (
                [&] {
                    if constexpr (std::is_same_v<std::decay_t<decltype(args)>, TIDList>) {
                        for (int id : args)
                            parts << QString::number(id);
                    } else if constexpr (std::is_same_v<std::decay_t<decltype(args)>, QString>) {
                        parts << args;
                    } else {
                        parts << QString::number(args);
                    }
                }(),
                ...);
            heard << parts.join(QLatin1Char(' '));
        };
    };
    QObject::connect(&Notifier, &TTreeNotifier::PersonsAdded, hear("persons added"));
    QObject::connect(&Notifier, &TTreeNotifier::PersonsRemoved, hear("persons removed"));
    QObject::connect(&Notifier, &TTreeNotifier::PersonChanged, hear("person changed"));
    QObject::connect(&Notifier, &TTreeNotifier::CouplesAdded, hear("couples added"));
    QObject::connect(&Notifier, &TTreeNotifier::CouplesRemoved, hear("couples removed"));
    QObject::connect(&Notifier, &TTreeNotifier::CoupleChanged, hear("couple changed"));
    QObject::connect(&Notifier, &TTreeNotifier::PhotosRemoved, hear("photos removed"));
    QObject::connect(&Notifier, &TTreeNotifier::DocumentsRemoved, hear("documents removed"));
    QObject::connect(&Notifier, &TTreeNotifier::Changed, [&heard](const TTreeChanges&) { heard << "changed"; });

    const int photo = [&] {
        TIDList l;
        Db.GetPhotos(Kai, l);
        return l.value(0);
    }();
    const int document = [&] {
        TIDList l;
        Db.GetDocuments(Kai, l);
        return l.value(0);
    }();
    const QString n = QString::number(Kai);
    struct Case
    {
        const char* Name;
        std::function<void()> Edit;
        QStringList Heard;
    };
    // Every expected list ends with "changed", so Changed comes after the per-record signals, and
    // writing a value already stored emits nothing. The new spouse and couple are Ron + 1 and
    // KaiWanda + 1, the next free identifiers after SetUp. No "added" signals for photos or
    // documents are connected, so the undo lists none even though the photo returns.
    const Case cases[] = {
        {"a name", [&] { Edits->SetPersonString(Lou, FirstName, QStringLiteral("Louise")); },
         {QStringLiteral("person changed %1 FIRSTNAME").arg(Lou), "changed"}},
        {"the same name again", [&] { Edits->SetPersonString(Lou, FirstName, QStringLiteral("Louise")); }, {}},
        {"a marriage date", [&] { Edits->SetCoupleString(KaiWanda, MarriedDate, QStringLiteral("1 JAN 2000")); },
         {QStringLiteral("couple changed %1 MARRIEDDATE").arg(KaiWanda), "changed"}},
        {"a new spouse", [&] { Edits->AddSpouse(Lou); },
         {QStringLiteral("persons added %1").arg(Ron + 1), QStringLiteral("couples added %1").arg(KaiWanda + 1),
          "changed"}},
        {"a removal",
         [&] { Edits->RemovePerson(Kai); },
         {QStringLiteral("persons removed %1").arg(n), QStringLiteral("person changed %1 PARENT1").arg(Gia),
          QStringLiteral("person changed %1 PARENT2").arg(Gia), QStringLiteral("couples removed %1").arg(KaiWanda),
          QStringLiteral("photos removed %1").arg(photo), QStringLiteral("documents removed %1").arg(document),
          "changed"}},
        {"its undo",
         [&] { Edits->Undo(*Stack.back()); },
         {QStringLiteral("persons added %1").arg(n), QStringLiteral("person changed %1 PARENT1").arg(Gia),
          QStringLiteral("person changed %1 PARENT2").arg(Gia), QStringLiteral("couples added %1").arg(KaiWanda),
          "changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        heard.clear();
        c.Edit();
        EXPECT_EQ(heard, c.Heard);
    }
    EXPECT_EQ(Db.GetPhotoCount(), 1) << "undo brings the photo back";
    EXPECT_EQ(Parents(Gia), (QList<int>{Kai, Wanda}));
}

// A failure the database itself raises halfway through (here a rule of the
// file's own schema) is rolled back like any other.
TEST(TreeEditsFile, ADatabaseErrorHalfwayLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.db"));
    {
        sqlite3* raw = nullptr;
        // The CHECK rule lives in the file's own schema, so the store learns of the violation only
        // from SQLite.
        sqlite3_open(path.toUtf8().constData(), &raw);
        // The child "Fixed" must keep a first parent.
        sqlite3_exec(raw,
                     "CREATE TABLE PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARENT1 INTEGER, PARENT2 INTEGER, "
                     "FIRSTNAME NVARCHAR(512), MIDDLENAME NVARCHAR(512), SURNAME NVARCHAR(512), MARRYNAME "
                     "NVARCHAR(512), GENDER SMALLINT, BIRTHDATE VARCHAR(256), BIRTHPLACE NVARCHAR(512), ALIVE BOOLEAN, "
                     "DEATHDATE VARCHAR(256), DEATHPLACE NVARCHAR(512), PHOTO BLOB, NOTE TEXT, "
                     "CHECK (FIRSTNAME IS NOT 'Fixed' OR PARENT1 > 0))",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    TTreeDataBase db;
    db.OpenDB(path);
    const int parent = db.AddPerson(0);
    const int partner = db.AddPerson(1);
    db.AddCouple(parent, partner);
    const int child = db.AddPerson(0);
    db.SetPersonInteger(child, Parent1, parent);
    db.SetPersonString(child, FirstName, QStringLiteral("Fixed"));
    db.CloseDB();
    const QStringList before = DumpFile(path);
    db.OpenDB(path);

    // Built with the store alone; no notifier is passed.
    TTreeEdits edits(db);
    // The person row goes first; freeing the child then breaks the rule.
    EXPECT_THROW(edits.RemovePerson(parent), EDatabaseError);
    db.CloseDB();
    // The dump includes sqlite_sequence, so even the counters must be back to their earlier
    // values.
    EXPECT_EQ(DumpFile(path), before);
}

// A second parent who is already the first one's partner (the couple written
// either way round) keeps that one couple: a second row would draw the
// partner twice. Strangers still become a couple.
TEST_F(TreeEditsTest, ASecondParentMakesACoupleOnlyWithAStranger)
{
    struct Case
    {
        const char* Name;
        bool CoupleFirstSecond, CoupleSecondFirst;
        int NewCouples;
    };
    const Case cases[] = {
        {"strangers", false, false, 1},
        {"partners, new parent first", true, false, 0},
        {"partners, new parent second", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int first = Person(QStringLiteral("First"), 0);
        const int second = Person(QStringLiteral("Second"), 1);
        // The existing couple row is written in either order, and both orders must be recognised.
        if (c.CoupleFirstSecond)
            Db.AddCouple(second, first);
        if (c.CoupleSecondFirst)
            Db.AddCouple(first, second);
        const int child = Person(QStringLiteral("Child"), 0, first);
        const int couples = Db.GetCoupleCount();
        ASSERT_TRUE(Edits->LinkParent(child, second));
        EXPECT_EQ(Parents(child), (QList<int>{first, second}));
        EXPECT_EQ(Db.GetCoupleCount(), couples + c.NewCouples);
        // In every case, first ends up with exactly one partner, second.
        EXPECT_EQ(PartnersOf(first), TIDList{second});
    }
}

// A person made in the picker and linked is one edit: one undo removes the
// person and its link, and the gender asked for is stored.
TEST_F(TreeEditsTest, CreatedRelativesAreOneEditWithTheirLink)
{
    struct Case
    {
        const char* Name;
        std::function<int()> Create;
        // Run once after creation and again after the undo, to show that the link went away
        // together with the person.
        std::function<bool(int added)> Linked;
        int Sex;
    };
    // Ron has only Mia, in the second slot. Unlike AddParent in the same situation, the created
    // parent goes into the first slot and also becomes Mia's partner.
    const Case cases[] = {
        {"a second parent beside Mia", [&] { return Edits->CreateParent(Ron, 0); },
         [&](int added) { return Parents(Ron) == QList<int>{added, Mia} && PartnersOf(Mia).contains(added); }, 0},
        {"a partner", [&] { return Edits->CreatePartner(Lou, 0); },
         [&](int added) { return PartnersOf(Lou) == TIDList{added}; }, 0},
        {"a child", [&] { return Edits->CreateChild(Lou, 1); },
         [&](int added) { return Parents(added) == QList<int>{Lou, 0}; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int persons = Db.GetPersonCount();
        Stack.clear();
        const int added = c.Create();
        ASSERT_GT(added, 0);
        EXPECT_TRUE(c.Linked(added));
        // The gender argument is stored as given.
        EXPECT_EQ(Db.GetPersonInteger(added, Gender, -1), c.Sex);
        ASSERT_EQ(Stack.size(), 1u);
        Edits->Undo(*Stack.back());
        EXPECT_FALSE(Db.PersonExists(added));
        EXPECT_FALSE(c.Linked(added));
        // One undo removes the person and its link together, and the person count is back to what
        // it was.
        EXPECT_EQ(Db.GetPersonCount(), persons);
    }
    // Kai has two parents: no third is made.
    Stack.clear();
    // Kai has two parents, so nothing is created: the call returns 0 and stacks nothing.
    EXPECT_EQ(Edits->CreateParent(Kai, 1), 0);
    EXPECT_TRUE(Stack.empty());
}

// A document the file cannot take (a row beyond SQLite's length limit) is
// refused whole: nothing stored, nothing stacked or announced; the next one
// goes in.
TEST_F(TreeEditsTest, ADocumentBeyondTheLengthLimitStoresNothing)
{
    // Sets the store's length limit to 1000, which the getter reads back. A 2000-byte document
    // exceeds it.
    Db.LengthLimit(1000);
    EXPECT_EQ(Db.LengthLimit(), 1000);
    EXPECT_THROW(Edits->AddDocument(Lou, QStringLiteral("bin"), QStringLiteral("big"), QByteArray(2000, 'x')),
                 EDatabaseError);
    TIDList docs;
    Db.GetDocuments(Lou, docs);
    EXPECT_TRUE(docs.isEmpty());
    EXPECT_TRUE(Stack.empty());
    EXPECT_TRUE(Announced.isEmpty());

    // A 500-byte document fits, and GetDocument returns all of it unchanged.
    const int id = Edits->AddDocument(Lou, QStringLiteral("txt"), QStringLiteral("small"), QByteArray(500, 'y'));
    Db.GetDocuments(Lou, docs);
    EXPECT_EQ(docs, TIDList{id});
    EXPECT_EQ(Db.GetDocumentSize(id), 500);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Db.GetDocument(id, out);
    EXPECT_EQ(out.data(), QByteArray(500, 'y'));
}
