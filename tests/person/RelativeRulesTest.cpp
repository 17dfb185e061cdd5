/*
 * Checks the pure rules behind the relatives pages against tables of cases: which move buttons a
 * parent tile shows, which side of a couple is the partner, which partner rows show and how tall
 * the tile gets, what gender a new relative gets, and which persons the picker offers. Each table
 * test loops over its cases under SCOPED_TRACE, so a failure names its case. The last two tests
 * build persons in a store opened on ":memory:" and compare the picker's candidates and the
 * in-memory search index with what the store's own search returns.
 */
#include "person/RelativeRules.h"

#include <gtest/gtest.h>

#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"

using namespace RelativeRules;

TEST(RelativeRules, MoveButtonsFollowThePosition)
{
    // want holds the up and down flags. Only an inner position shows both. A count of 0 shows
    // neither, and so does an index outside 0..count-1, such as 2 of 2.
    struct Case { int index, count; TMoveButtons want; };
    const Case cases[] = {
        {0, 1, {false, false}}, // a single parent offers no move
        {0, 2, {false, true}},
        {1, 2, {true, false}},
        {0, 3, {false, true}},
        {1, 3, {true, true}},
        {2, 3, {true, false}},
        {0, 0, {false, false}},
        {2, 2, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(ParentMoveButtons(c.index, c.count), c.want);
    }
}

TEST(RelativeRules, APartnerIsTheOtherSideAndNeverNobodyOrThePersonItself)
{
    // p1 and p2 are the couple's two sides. want is the person id that gets a tile, where 0 means
    // no tile.
    struct Case { int p1, p2, person, want; };
    const Case cases[] = {
        {7, 3, 3, 7}, {3, 7, 3, 7}, // either side
        {0, 3, 3, 0}, {3, 0, 3, 0}, // the other partner is 0: no tile
        {3, 3, 3, 0},               // the person on both sides: no tile
        {5, 6, 3, 5},               // not the person's couple: the first side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << "/" << c.p2 << " seen from " << c.person);
        EXPECT_EQ(PartnerOf(c.p1, c.p2, c.person), c.want);
    }
}

TEST(RelativeRules, PartnerRowsAndHeightFollowTheRelationship)
{
    using namespace PartnerGeometry;
    // This is the height of a tile showing only the first row: the partner data part, one row with
    // its spacing, and the bottom margin. The check further down pins it at 123.
    const int one = DataHeight + RowHeight + RowSpacing + BottomSpacing;
    // Each further row adds one row and one spacing. Since PartnerRows(3) is 234, 123 + 3 * step =
    // 234 gives a step of 37, and relationship 2 then gives 123 + 74 = 197.
    const int step = RowHeight + RowSpacing;
    struct Case { int relationship; std::array<bool, 4> shown; int height; };
    // Relationship 2 adds rows 1 and 2, and 3 adds all four. The values 0 and 1, and values
    // outside 0..3 such as 7 or -1, all fall back to the first row alone.
    const Case cases[] = {
        {0, {true, false, false, false}, one},
        {1, {true, false, false, false}, one},
        {2, {true, true, true, false}, one + 2 * step},
        {3, {true, true, true, true}, one + 3 * step},
        {7, {true, false, false, false}, one},
        {-1, {true, false, false, false}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relationship);
        const TPartnerRows r = PartnerRows(c.relationship);
        EXPECT_EQ(r.Shown, c.shown);
        EXPECT_EQ(r.Height, c.height);
        // Shown rows stack without a gap under the partner part.
        int top = DataHeight;
        // Only shown rows advance top, so a hidden row leaves no gap. For relationship 2, rows 0,
        // 1 and 2 start at DataHeight, DataHeight + step and DataHeight + 2 * step.
        for (size_t i = 0; i < 4; ++i)
            if (r.Shown[i]) {
                EXPECT_EQ(r.Tops[i], top) << "row " << i;
                top += step;
            }
    }
    EXPECT_EQ(one, 123);
    EXPECT_EQ(PartnerRows(3).Height, 234);
    // The caption column width for these four caption widths is pinned at 105.
    EXPECT_EQ(CaptionColumnWidth({40, 95, 60, 10}), 105);
}

TEST(RelativeRules, NewRelativesGetTheGenderOfTheirRole)
{
    struct Case { int mode, firstParentGender; bool male; int want; };
    // mode is the kind of relative being added. firstParentGender is the gender of the existing
    // first parent tile, or -1 when there is none. A want of -1 means no person is created.
    const Case cases[] = {
        {SelectParent, -1, true, 0},  // no parent tile yet: a man
        {SelectParent, 0, true, 1},   // beside a father: a mother
        {SelectParent, 1, false, 0},  // beside a mother: a father
        {SelectParent, 5, true, 0},   // an odd stored gender counts as not male
        {SelectPartner, -1, true, 1}, // a man's partner is a woman
        {SelectPartner, -1, false, 0},
        {SelectChild, 1, false, 0},
        {SelectNone, 0, true, -1},    // nothing is created
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " parent " << c.firstParentGender);
        EXPECT_EQ(NewRelativeGender(c.mode, c.firstParentGender, c.male), c.want);
    }
}

TEST(RelativeRules, ThePickerOffersNeitherThePersonNorItsRelativesOfTheKind)
{
    // An in-memory store gives the test an empty family to build from.
    TTreeDataBase db;
    db.OpenDB(QStringLiteral(":memory:"));
    // Adds a person of gender 0 with the given surname and parent ids, where 0 means no parent in
    // that slot.
    auto person = [&](const char* name, int p1 = 0, int p2 = 0) {
        const int id = db.AddPerson(0);
        db.SetPersonString(id, TreeColumns::Surname, QString::fromLatin1(name));
        db.SetPersonParents(id, p1, p2);
        return id;
    };
    const int dad = person("Lind");
    const int mum = person("Lind");
    const int me = person("Lind", dad, mum);
    const int wife = person("Lind");
    db.AddCouple(me, wife);
    db.AddCouple(wife, me); // twice: listed twice by GetPartners, excluded once is enough
    const int son = person("Lind", me);
    const int stranger = person("Lind");
    const int other = person("Berg");

    struct Case { int mode; TIDList want; };
    // me is left out in every mode, SelectNone included. Each mode also drops the relatives of its
    // kind: dad and mum for SelectParent, wife for SelectPartner and son for SelectChild. other
    // never matches "lind", while lowercase "lind" does find every Lind.
    const Case cases[] = {
        {SelectParent, {wife, son, stranger}},
        {SelectPartner, {dad, mum, son, stranger}},
        {SelectChild, {dad, mum, wife, stranger}},
        {SelectNone, {dad, mum, wife, son, stranger}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(PickerCandidates(db, QStringLiteral("lind"), me, c.mode), c.want);
    }
    // A fragment from inside a surname, typed in the other case, still finds it: "ERG" matches
    // only Berg.
    EXPECT_EQ(PickerCandidates(db, QStringLiteral("ERG"), me, SelectChild), TIDList{other});
    // This person gets no name. An empty search text finds only such persons, so every named
    // person stays out.
    const int nameless = db.AddPerson(1);
    EXPECT_EQ(PickerCandidates(db, QString(), me, SelectChild), TIDList{nameless})
        << "an empty text finds the persons without names";
}

// The picker's in-memory search finds what the store's search finds, for
// any case, across the joints of the names, beyond ASCII and for no text.
TEST(RelativeRules, TheSearchIndexFindsWhatTheStoreFinds)
{
    TTreeDataBase db;
    db.OpenDB(QStringLiteral(":memory:"));
    // Columns are in the order first, middle, surname, married name. An empty string still writes
    // the column, while a null pointer leaves it unset.
    const char* names[][4] = {
        {"Anna", "", "Lind", ""},         {"", "", "", ""},           {"JAN", "Erik", "berg", "Holm"},
        {"Jörg", "", "Müller", ""},       {"ÄNNE", "", "Straße", ""}, {"ann", nullptr, "LINDQVIST", nullptr},
        {"Łukasz", "", "Żak", ""},
    };
    for (const auto& n : names) {
        const int id = db.AddPerson(0);
        const QString cols[] = {TreeColumns::FirstName, TreeColumns::MiddleName, TreeColumns::Surname,
                                TreeColumns::MarryName};
        for (int c = 0; c < 4; ++c)
            if (n[c])
                db.SetPersonString(id, cols[c], QString::fromUtf8(n[c]));
    }
    TSearchIndex index;
    index.Load(db);
    ASSERT_TRUE(index.IsLoaded());
    // The texts try both cases, runs that cross from one name into the next (such as "nl" in Anna
    // Lind or "nerik" across JAN Erik), letters beyond ASCII, both "strasse" and "straße", the
    // empty text, and texts without a match. For each text, the store's SearchPerson gives the
    // expected list, so the index must match it in order too.
    const char* texts[] = {"ann", "ANN", "nl", "annl", "nerik", "ERIKBERG", "müll", "MÜLL", "ä", "strasse",
                           "straße", "łuk", "ŻAK", "", "q", "holm", "xyz"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        TIDList expected;
        db.SearchPerson(QString::fromUtf8(t), expected);
        EXPECT_EQ(index.Find(QString::fromUtf8(t)), expected);
    }
    EXPECT_FALSE(index.Find(QStringLiteral("ann")).isEmpty());
    // After Clear, the index reports itself unloaded and finds nothing, even for a text that found
    // persons a moment before.
    index.Clear();
    EXPECT_FALSE(index.IsLoaded());
    EXPECT_TRUE(index.Find(QStringLiteral("ann")).isEmpty());
}
