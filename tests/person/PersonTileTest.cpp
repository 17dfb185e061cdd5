/*
 * Tests the paging arithmetic behind the person list and a single person tile loaded from a store.
 * MakePageView is checked against a table of match counts and requested starts, including starts
 * past the end and below zero, for the page it settles on, its page list texts and the state of
 * the pager and its buttons. The tile test stores two persons, loads a tile for each and compares
 * the name, dates, accessible name, default picture and picture size the tile reports.
 */
#include "person/PersonPaging.h"
#include "person/PersonTile.h"

#include <gtest/gtest.h>

#include "settings/LangUtils.h"
#include "store/TreeColumns.h"
#include "store/TreeDataBase.h"
#include "treeview/TreeStyle.h"

TEST(PersonPaging, PagesOfTenWithTheirListAndButtons)
{
    struct Case {
        int n, start;
        int wantStart, wantShown;
        QStringList pages;
        bool pager, previous, next;
    };
    const QString a = QStringLiteral("1 - 10"), b = QStringLiteral("11 - 20"), c = QStringLiteral("21 - 25");
    // Pages hold ten persons and the last page text ends at the count, as in "21 - 25". The pager
    // is visible only when there are more than ten matches. A start past the end snaps to the
    // start of the last page (40 or 25 with 25 matches gives 20), a negative start gives 0, and
    // zero matches give no pages whatever the start.
    const Case cases[] = {
        {0, 0, 0, 0, {}, false, false, false},
        {3, 0, 0, 3, {QStringLiteral("1 - 3")}, false, false, false},
        {10, 0, 0, 10, {a}, false, false, false},
        {20, 10, 10, 10, {a, QStringLiteral("11 - 20")}, true, true, false},
        {25, 0, 0, 10, {a, b, c}, true, false, true},
        {25, 10, 10, 10, {a, b, c}, true, true, true},
        {25, 20, 20, 5, {a, b, c}, true, true, false},
        // the candidates shrank under a later page: the last page shows
        {25, 40, 20, 5, {a, b, c}, true, true, false},
        {25, 25, 20, 5, {a, b, c}, true, true, false},
        {12, 20, 10, 2, {a, QStringLiteral("11 - 12")}, true, true, false},
        {0, 30, 0, 0, {}, false, false, false},
        {25, -10, 0, 10, {a, b, c}, true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << k.n << " start=" << k.start);
        const TPageView v = MakePageView(k.n, k.start);
        EXPECT_EQ(v.Start, k.wantStart);
        EXPECT_EQ(v.Shown, k.wantShown);
        EXPECT_EQ(v.PageTexts, k.pages);
        // The page index is always the settled start divided by ten, so a start of 20 selects the
        // third entry.
        EXPECT_EQ(v.PageIndex, k.wantStart / 10);
        EXPECT_EQ(v.PagerVisible, k.pager);
        EXPECT_EQ(v.PreviousEnabled, k.previous);
        EXPECT_EQ(v.NextEnabled, k.next);
    }
}

TEST(PersonTile, ShowsTheStoredPersonAndIsNamedAfterIt)
{
    // The language is set first so that the tile's date text and BirthPrefix() are built in the
    // same language.
    SelectLanguage(LangEnglish);
    TTreeDataBase db;
    db.OpenDB(QStringLiteral(":memory:"));
    // The value passed to AddPerson is the one later given to DefaultPicture, so each person is
    // expected to show the default picture for that value.
    const int woman = db.AddPerson(1);
    db.SetPersonString(woman, TreeColumns::FirstName, QStringLiteral("Ada"));
    db.SetPersonString(woman, TreeColumns::Surname, QStringLiteral("Harrow"));
    db.SetPersonString(woman, TreeColumns::BirthDate, QStringLiteral("12 MAR 1901"));
    const int man = db.AddPerson(0);

    // The picture size follows from the third argument: a width of 51 gives a height of 51 / 3 * 4
    // = 68.
    TPersonTile tile(woman, 88, 51);
    tile.LoadContent(db);
    EXPECT_EQ(tile.Name(), QStringLiteral("Ada Harrow"));
    EXPECT_TRUE(tile.Dates().startsWith(BirthPrefix())) << tile.Dates().toStdString();
    EXPECT_TRUE(tile.Dates().contains(QStringLiteral("1901")));
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Ada Harrow"));
    EXPECT_EQ(tile.Picture(), DefaultPicture(1));
    EXPECT_EQ(tile.PictureSize(), QSize(51, 68));

    TPersonTile other(man, 116, 72);
    other.LoadContent(db);
    EXPECT_EQ(other.Picture(), DefaultPicture(0));
    // The second person has no stored name strings, so the tile's name stays empty.
    EXPECT_TRUE(other.Name().isEmpty());
}
