/*
 * Tests the GEDCOM date parser and writer. TGEDCOMDate reads a calendar escape, a day, a month, a
 * year, a two-digit year modifier and a B.C. mark from text, and StringValue writes them back.
 * TGEDCOMDateValue picks a concrete date class from the first keyword and hands the text to it.
 * Table-driven cases pin each parse step, the text each parse leaves unread and the normalized
 * written form. Seeded random tests either build values field by field or glue and mutate text
 * fragments, and they require that the written text reads back to the same fields and the same
 * text. ReadFileDate and SameDateText are checked against a grammar-based generator and against
 * every DATE line in the shared test files.
 */
#include "gedcom/GedComDate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

#include "TestSupport.h"
#include "gedcom/GedComUtils.h"

namespace {

// One row of the plain-date table. It holds the input, every field expected after ParseString, the
// tail the parse returns unread and the text StringValue then writes. Day 0, an empty Month and
// Year -1 mark an absent field, as the row for the empty text shows.
struct TParseCase
{
    // Read through QString::fromUtf8, like every text column, so rows may hold non-ASCII input.
    const char* Text;
    // dcGregorian is also what remains when an escape is rejected, for example "@#dJulian@" in
    // lower case.
    TGEDCOMCalendar Calendar;
    int Day;
    // Stored in upper case whatever the input case: "31 dec 1999" gives "DEC", and the Hebrew
    // "tsh" gives "TSH".
    const char* Month;
    // -1 when no year was read, including digits that overflow int: "1 JAN 2147483648" keeps day
    // and month but has year -1.
    int Year;
    // Only exactly two digits after '/' count: "1699/00" gives "00", while "1699/0" and "1699/ab"
    // leave the slash and what follows unread.
    const char* Modifier;
    bool BC;
    // The unread tail starts exactly where reading stopped, with any space before it, as in " BCx"
    // and " /00".
    const char* Remainder;
    // The writer normalizes: upper case, single spaces, "B.C." with no space before it, and no
    // Gregorian escape. A day or month is always followed by a space, so "1 JAN" writes "1 JAN ".
    // The modifier is written on the Gregorian calendar only, so the Julian "1700/01" writes
    // "1700".
    const char* Written;
};

// Plain dates: every step of the parse, what stays behind and what is written back.
const TParseCase PlainCases[] = {
    {"1 JAN 1999", dcGregorian, 1, "JAN", 1999, "", false, "", "1 JAN 1999"},
    {"31 dec 1999", dcGregorian, 31, "DEC", 1999, "", false, "", "31 DEC 1999"},
    {"  1   Feb   1900", dcGregorian, 1, "FEB", 1900, "", false, "", "1 FEB 1900"},
    {"44B.C.", dcGregorian, 0, "", 44, "", true, "", "44B.C."},
    {"4b.c.", dcGregorian, 0, "", 4, "", true, "", "4B.C."},
    {"44 B.C.", dcGregorian, 0, "", 44, "", true, "", "44B.C."},
    {"44 BC", dcGregorian, 0, "", 44, "", true, "", "44B.C."},
    {"15 MAR 44 bce", dcGregorian, 15, "MAR", 44, "", true, "", "15 MAR 44B.C."},
    {"1900 BCx", dcGregorian, 0, "", 1900, "", false, " BCx", "1900"},
    {"JAN BC", dcGregorian, 0, "JAN", -1, "", false, "BC", "JAN "},
    {"150B.C.", dcGregorian, 0, "", 150, "", true, "", "150B.C."},
    {"1 JAN 44B.C.", dcGregorian, 1, "JAN", 44, "", true, "", "1 JAN 44B.C."},
    {"1699/00", dcGregorian, 0, "", 1699, "00", false, "", "1699/00"},
    {"1699/0", dcGregorian, 0, "", 1699, "", false, "/0", "1699"},
    {"1699/ab", dcGregorian, 0, "", 1699, "", false, "/ab", "1699"},
    {"1699 /00", dcGregorian, 0, "", 1699, "", false, " /00", "1699"},
    {"1699/00B.C.", dcGregorian, 0, "", 1699, "00", true, "", "1699/00B.C."},
    {"99/46b.c.", dcGregorian, 0, "", 99, "46", true, "", "99/46B.C."},
    {"99/46 B.C.", dcGregorian, 0, "", 99, "46", true, "", "99/46B.C."},
    // One or two digits are a year unless a month or the writer's space after a day follows.
    {"15", dcGregorian, 0, "", 15, "", false, "", "15"},
    {"15 ", dcGregorian, 15, "", -1, "", false, "", "15 "},
    {"5 1900", dcGregorian, 5, "", 1900, "", false, "", "5 1900"},
    {"5JAN1900", dcGregorian, 5, "JAN", 1900, "", false, "", "5 JAN 1900"},
    {"150", dcGregorian, 0, "", 150, "", false, "", "150"},
    {"0", dcGregorian, 0, "", 0, "", false, "", "0"},
    {"12 x", dcGregorian, 0, "", 12, "", false, " x", "12"},
    // A month code is a whole word: no December in "DECEASED", no January in "JANUARY".
    {"JANUARY 1900", dcGregorian, 0, "", -1, "", false, "JANUARY 1900", ""},
    {"DECEASED", dcGregorian, 0, "", -1, "", false, "DECEASED", ""},
    {"1 JAN. 1900", dcGregorian, 1, "JAN", -1, "", false, ". 1900", "1 JAN "},
    {"@#DFRENCH R@ 10", dcFrench, 0, "", 10, "", false, "", "@#DFRENCH R@ 10"},
    {"1 JAN", dcGregorian, 1, "JAN", -1, "", false, "", "1 JAN "},
    {"JAN 5", dcGregorian, 0, "JAN", 5, "", false, "", "JAN 5"},
    {"@#DJULIAN@ 1 JAN 1700/01", dcJulian, 1, "JAN", 1700, "01", false, "", "@#DJULIAN@ 1 JAN 1700"},
    {"@#DFRENCH R@ 1 VEND 12", dcFrench, 1, "VEND", 12, "", false, "", "@#DFRENCH R@ 1 VEND 12"},
    {"@#DFRENCH R@ 1 JAN 12", dcFrench, 0, "", 1, "", false, " JAN 12", "@#DFRENCH R@ 1"},
    {"@#DHEBREW@ tsh 5700", dcHebrew, 0, "TSH", 5700, "", false, "", "@#DHEBREW@ TSH 5700"},
    {"@#DROMAN@ 2000", dcRoman, 0, "", 2000, "", false, "", "@#DROMAN@ 2000"},
    {"@#DUNKNOWN@", dcUnknown, 0, "", -1, "", false, "", "@#DUNKNOWN@ "},
    {"@#DGREGORIAN@ 1 MAR 1800", dcGregorian, 1, "MAR", 1800, "", false, "", "1 MAR 1800"},
    {"@#dJulian@ 1 JAN 1700", dcGregorian, 0, "", -1, "", false, "@#dJulian@ 1 JAN 1700", ""},
    {"@#DMAYAN@ 1 JAN 1700", dcGregorian, 0, "", -1, "", false, "@#DMAYAN@ 1 JAN 1700", ""},
    {"@#DJULIAN", dcGregorian, 0, "", -1, "", false, "@#DJULIAN", ""},
    {"\t1 JAN 1900", dcGregorian, 0, "", -1, "", false, "\t1 JAN 1900", ""},
    {"", dcGregorian, 0, "", -1, "", false, "", ""},
    {"2147483647", dcGregorian, 0, "", 2147483647, "", false, "", "2147483647"},
    // A year too large for the field is no year; it stays behind unread.
    {"1 JAN 2147483648", dcGregorian, 1, "JAN", -1, "", false, "2147483648", "1 JAN "},
    {"99999999999999999999999/00B.C.", dcGregorian, 0, "", -1, "", false, "99999999999999999999999/00B.C.", ""},
    {"0001999", dcGregorian, 0, "", 1999, "", false, "", "1999"},
    {"٣ JAN 1900", dcGregorian, 0, "", -1, "", false, "٣ JAN 1900", ""},
};

} // namespace

// Runs every PlainCases row through a fresh date and compares all six fields, the returned tail
// and the written text. SCOPED_TRACE puts the input into each failure message.
TEST(TGEDCOMDate, ParsesEachPartAndWritesItBack)
{
    // Example: in "@#DFRENCH R@ 1 JAN 12", JAN is not a French month code, so the 1 becomes the
    // year and " JAN 12" comes back unread. The written form is then "@#DFRENCH R@ 1".
    for (const TParseCase& c : PlainCases) {
        SCOPED_TRACE(c.Text);
        // A new date for each row keeps one row's fields out of the next. Resetting on a second
        // parse is tested on its own below.
        TGEDCOMDate date(nullptr, nullptr);
        // ParseString returns the unread tail, which is empty when the whole text was consumed.
        const QString remainder = date.ParseString(QString::fromUtf8(c.Text));
        EXPECT_EQ(date.DateCalendar(), c.Calendar);
        EXPECT_EQ(date.Day(), c.Day);
        EXPECT_EQ(date.Month(), QString::fromUtf8(c.Month));
        EXPECT_EQ(date.Year(), c.Year);
        EXPECT_EQ(date.YearModifier(), QString::fromUtf8(c.Modifier));
        EXPECT_EQ(date.YearBC(), c.BC);
        EXPECT_EQ(remainder, QString::fromUtf8(c.Remainder));
        // The written text holds only what was read: "1900 BCx" writes "1900", since BC followed
        // by a letter is no era mark.
        EXPECT_EQ(date.StringValue(), QString::fromUtf8(c.Written));
    }
}

// A second ParseString must reset every field, not just overwrite the ones the new text names.
// Clear must return a date to its fresh state.
TEST(TGEDCOMDate, ParseResetsEveryFieldAndClearRestoresDefaults)
{
    TGEDCOMDate date(nullptr, nullptr);
    date.ParseString(QStringLiteral("@#DJULIAN@ 3 MAR 1699/00B.C."));
    // The Julian date keeps its B.C. mark in writing but drops the "/00" modifier.
    ASSERT_EQ(date.StringValue(), QStringLiteral("@#DJULIAN@ 3 MAR 1699B.C."));
    // A bare year must bring the calendar back to Gregorian and drop the stored "00" modifier.
    date.ParseString(QStringLiteral("1900"));
    EXPECT_EQ(date.StringValue(), QStringLiteral("1900"));
    EXPECT_EQ(date.DateCalendar(), dcGregorian);
    EXPECT_EQ(date.YearModifier(), QString());

    date.ParseString(QStringLiteral("@#DJULIAN@ 3 MAR 1699/00B.C."));
    // After Clear: empty, nothing written, year -1 and no B.C., the same state as a newly built
    // date.
    date.Clear();
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_EQ(date.StringValue(), QString());
    EXPECT_EQ(date.Year(), -1);
    EXPECT_FALSE(date.YearBC());
}

// Shows which set fields make a date non-empty and which the writer prints.
TEST(TGEDCOMDate, EmptinessAndWritingOfSetFields)
{
    TGEDCOMDate date(nullptr, nullptr);
    EXPECT_TRUE(date.IsEmpty());
    // 0 is a real year. Only -1 means that no year is stored.
    date.SetYear(0);
    EXPECT_FALSE(date.IsEmpty()) << "0 is a stored year";
    EXPECT_EQ(date.StringValue(), QStringLiteral("0"));
    date.SetYear(-1);
    // A calendar with no other field leaves the date empty, yet the writer still prints the escape
    // and a space.
    date.SetDateCalendar(dcJulian);
    EXPECT_TRUE(date.IsEmpty()) << "a calendar alone is no date";
    EXPECT_EQ(date.StringValue(), QStringLiteral("@#DJULIAN@ "));
    date.SetYearBC(true);
    date.SetYearModifier(QStringLiteral("01"));
    // Neither B.C. nor the modifier is printed while there is no year to attach them to.
    EXPECT_EQ(date.StringValue(), QStringLiteral("@#DJULIAN@ ")) << "no year, no mark";
    date.SetYear(1700);
    // With a year set, the Julian date prints B.C., but the stored "01" stays unprinted.
    EXPECT_EQ(date.StringValue(), QStringLiteral("@#DJULIAN@ 1700B.C.")) << "modifier is Gregorian only";

    TGEDCOMDate copy(nullptr, nullptr);
    // Assign copies the stored modifier too, even though neither date prints it.
    copy.Assign(&date);
    EXPECT_EQ(copy.StringValue(), date.StringValue());
    EXPECT_EQ(copy.YearModifier(), QStringLiteral("01"));
}

// Checks which class CreateFromString chooses for each text and how that class writes it back.
TEST(TGEDCOMDateValue, ChoosesTheClassByTheFirstWord)
{
    struct TCase
    {
        const char* Text;
        const char* ClassName;
        const char* Written;
    };
    // Keywords match without a following space ("EST1850"), and any text starting with "TO", in
    // any case, becomes a period: "Tomorrow" is a period that writes nothing. A range is written
    // by the ends it has, so "BET 1900" becomes "AFT 1900" and "BET AND 1910" becomes "BEF 1910".
    // An unclosed phrase is closed on writing. A leading space makes the text a plain date that
    // reads nothing.
    const TCase cases[] = {
        {"ABT 1850", "TGEDCOMDateApproximated", "ABT 1850"},
        {"cal 1 jan 1850", "TGEDCOMDateApproximated", "CAL 1 JAN 1850"},
        {"EST1850", "TGEDCOMDateApproximated", "EST 1850"},
        {"ABT ", "TGEDCOMDateApproximated", "ABT "},
        {"ABT", "TGEDCOMDateApproximated", "ABT "},
        {"INT 1850 (about then)", "TGEDCOMDateInterpreted", "INT 1850 (about then)"},
        {"INT (a (nested) phrase)", "TGEDCOMDateInterpreted", "INT  (a (nested) phrase)"},
        {"INT 1850 (open (phrase)", "TGEDCOMDateInterpreted", "INT 1850 (open (phrase)"},
        {"INT 1850 (x", "TGEDCOMDateInterpreted", "INT 1850 (x)"},
        {"INT 1850 (", "TGEDCOMDateInterpreted", "INT 1850 ()"},
        {"AFT MAR 1875", "TGEDCOMDateRange", "AFT MAR 1875"},
        {"BEF 1900", "TGEDCOMDateRange", "BEF 1900"},
        {"BET 1900 AND 1910", "TGEDCOMDateRange", "BET 1900 AND 1910"},
        {"bet 1900 and 1910", "TGEDCOMDateRange", "BET 1900 AND 1910"},
        {"BET 1900", "TGEDCOMDateRange", "AFT 1900"},
        {"BET 1 AND 99999", "TGEDCOMDateRange", "BET 1 AND 99999"},
        {"BET 100 B.C. AND 50 B.C.", "TGEDCOMDateRange", "BET 100B.C. AND 50B.C."},
        {"BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELL 1897", "TGEDCOMDateRange",
         "BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELL 1897"},
        {"AFT @#DFRENCH R@ 3", "TGEDCOMDateRange", "AFT @#DFRENCH R@ 3"},
        {"BET AND 1910", "TGEDCOMDateRange", "BEF 1910"},
        {"AFT", "TGEDCOMDateRange", ""},
        {"FROM 1900 TO 1910", "TGEDCOMDatePeriod", "FROM 1900 TO 1910"},
        {"FROM 1 JAN TO 1900", "TGEDCOMDatePeriod", "FROM 1 JAN  TO 1900"},
        {"FROM 1900", "TGEDCOMDatePeriod", "FROM 1900"},
        {"TO 1910", "TGEDCOMDatePeriod", "TO 1910"},
        {"to 1910", "TGEDCOMDatePeriod", "TO 1910"},
        {"Tomorrow", "TGEDCOMDatePeriod", ""},
        {" ABT 1850", "TGEDCOMDate", ""},
        {"(unknown)", "TGEDCOMDatePhrase", "(unknown)"},
        {"(about the time (of) the war) x", "TGEDCOMDatePhrase", "(about the time (of) the war)"},
        {"(open", "TGEDCOMDatePhrase", "(open)"},
        {"()", "TGEDCOMDatePhrase", ""},
        {"1 JAN 1999", "TGEDCOMDate", "1 JAN 1999"},
        {"", "TGEDCOMDate", ""},
        {"hello", "TGEDCOMDate", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Even for "" or "hello", CreateFromString returns a value whose inner Value is not null,
        // here a plain TGEDCOMDate that holds nothing.
        const auto value = TGEDCOMDateValue::CreateFromString(nullptr, nullptr, QString::fromUtf8(c.Text));
        ASSERT_NE(value->Value(), nullptr);
        // ClassName is compared as a C string, so the name must match exactly.
        EXPECT_STREQ(value->Value()->ClassName(), c.ClassName);
        EXPECT_EQ(value->StringValue(), QString::fromUtf8(c.Written));
    }
}

// Reads each kind through one TGEDCOMDateValue, which replaces its inner value on each parse. The
// test then checks the fields of that kind.
TEST(TGEDCOMDateValue, FieldsOfTheKinds)
{
    TGEDCOMDateValue value(nullptr, nullptr);
    value.ParseString(QStringLiteral("EST 2 FEB 1850"));
    // The dynamic_cast confirms the concrete class behind Value() before its own fields are read.
    const auto* approximated = dynamic_cast<TGEDCOMDateApproximated*>(value.Value());
    ASSERT_NE(approximated, nullptr);
    EXPECT_EQ(approximated->Approximated(), daEstimated);
    EXPECT_EQ(approximated->Day(), 2);

    // The phrase runs to the matching closing parenthesis, so the nested "(b)" stays inside it and
    // " rest" stays outside.
    value.ParseString(QStringLiteral("INT 1850 (a (b) c) rest"));
    const auto* interpreted = dynamic_cast<TGEDCOMDateInterpreted*>(value.Value());
    ASSERT_NE(interpreted, nullptr);
    EXPECT_EQ(interpreted->DatePhrase(), QStringLiteral("a (b) c"));
    EXPECT_EQ(interpreted->Year(), 1850);
    // The value's ParseString passes on the inner parse's unread tail.
    EXPECT_EQ(value.ParseString(QStringLiteral("INT 1850 (a) rest")), QStringLiteral(" rest"));

    value.ParseString(QStringLiteral("BET 1 JAN 1900 AND 2 FEB 1901"));
    const auto* range = dynamic_cast<TGEDCOMDateRange*>(value.Value());
    ASSERT_NE(range, nullptr);
    // After holds the date after BET and Before the date after AND.
    EXPECT_EQ(range->After()->StringValue(), QStringLiteral("1 JAN 1900"));
    EXPECT_EQ(range->Before()->StringValue(), QStringLiteral("2 FEB 1901"));

    value.ParseString(QStringLiteral("FROM 1900 TO 44B.C."));
    const auto* period = dynamic_cast<TGEDCOMDatePeriod*>(value.Value());
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->DateFrom()->Year(), 1900);
    EXPECT_TRUE(period->DateTo()->YearBC());

    // Clear drops the inner value itself, so Value() becomes null rather than an empty date.
    value.Clear();
    EXPECT_EQ(value.Value(), nullptr);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(value.StringValue(), QString());
}

// A value is empty exactly when its inner dates, or its phrase, are. A keyword or a calendar
// escape alone does not count: "ABT " and "@#DJULIAN@" are empty, while "0", "JAN" and "(x)" are
// not.
TEST(TGEDCOMDateValue, EmptinessFollowsTheInnerDates)
{
    struct TCase
    {
        const char* Text;
        bool Empty;
    };
    const TCase cases[] = {
        {"", true}, {"hello", true}, {"ABT ", true}, {"@#DJULIAN@", true}, {"TO", true},
        {"AFT", true}, {"BET 1900", false}, {"TO 1900", false}, {"0", false}, {"JAN", false},
        {"()", true}, {"(x)", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TGEDCOMDateValue::CreateFromString(nullptr, nullptr, QString::fromUtf8(c.Text))->IsEmpty(),
                  c.Empty);
    }
    // A value built with no text has a null Value and still answers IsEmpty.
    EXPECT_TRUE(TGEDCOMDateValue(nullptr, nullptr).IsEmpty());
}

// Each kind reparsed on the same object: a qualifier, phrase or period end from the first text
// must not survive the second parse.
TEST(TGEDCOMDateValue, ReparsingAKindReplacesTheOldState)
{
    // One object read twice (a tag whose value is written again) must not
    // keep the qualifier, the phrase or the period end of the first text.
    TGEDCOMDateApproximated approximated(nullptr, nullptr);
    approximated.ParseString(QStringLiteral("ABT 1850"));
    // Without a keyword in the new text, the ABT qualifier must be cleared, or it would still be
    // written.
    approximated.ParseString(QStringLiteral("1850"));
    EXPECT_EQ(approximated.StringValue(), QStringLiteral("1850"));

    TGEDCOMDateInterpreted interpreted(nullptr, nullptr);
    interpreted.ParseString(QStringLiteral("INT 1850 (old)"));
    interpreted.ParseString(QStringLiteral("INT 1851"));
    EXPECT_EQ(interpreted.DatePhrase(), QString());

    TGEDCOMDatePeriod period(nullptr, nullptr);
    period.ParseString(QStringLiteral("FROM 1800 TO 1810"));
    // The FROM end of the first text must be gone, leaving only the TO end.
    period.ParseString(QStringLiteral("TO 1900"));
    EXPECT_EQ(period.StringValue(), QStringLiteral("TO 1900"));
}

// Covers the shared lookup helpers used by the parser and by the tests below.
TEST(GEDCOMDateTables, MonthLookupsAndSkipSpaces)
{
    // MonthIndexOf ignores case and returns 1 to 12 for a Gregorian code. It returns 0 for
    // anything else: French or Hebrew months, longer words and the empty text.
    EXPECT_EQ(MonthIndexOf(u"jan"), 1);
    EXPECT_EQ(MonthIndexOf(u"Jan"), 1);
    EXPECT_EQ(MonthIndexOf(u"JAN"), 1);
    EXPECT_EQ(MonthIndexOf(u"DEC"), 12);
    EXPECT_EQ(MonthIndexOf(u"VEND"), 0);
    EXPECT_EQ(MonthIndexOf(u"TSH"), 0);
    EXPECT_EQ(MonthIndexOf(u"JANUARY"), 0);
    EXPECT_EQ(MonthIndexOf(u""), 0);
    // MonthCodeOf is the inverse over 1 to 12, and it gives an empty string for 0.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthIndexOf(MonthCodeOf(m)), m);
    EXPECT_EQ(MonthCodeOf(3), QStringLiteral("MAR"));
    EXPECT_EQ(MonthCodeOf(0), QString());

    // GEDCOMDateWord reads one shared word table. Calendar escapes sit at
    // GEDCOMFirstCalendarEscape plus the calendar value, and the tests below build texts from
    // these same indexes.
    EXPECT_STREQ(GEDCOMDateWord(13), "VEND");
    EXPECT_STREQ(GEDCOMDateWord(26), "TSH");
    EXPECT_STREQ(GEDCOMDateWord(GEDCOMFirstCalendarEscape + dcFrench), "@#DFRENCH R@");
    EXPECT_STREQ(GEDCOMDateWord(48), "AND");

    // SkipSpaces drops only ' ' characters: a tab stops it. The optional count limits how many it
    // drops, so with 2, "   x" keeps one space.
    EXPECT_EQ(SkipSpaces(QStringLiteral("   x ")), QStringLiteral("x "));
    EXPECT_EQ(SkipSpaces(QStringLiteral("   x"), 2), QStringLiteral(" x"));
    EXPECT_EQ(SkipSpaces(QStringLiteral("\t x")), QStringLiteral("\t x"));
    EXPECT_EQ(SkipSpaces(QStringLiteral("    ")), QString());
}

namespace {

/// The fields of a date, for comparing a value with what its text reads back to.
std::string DateFields(const TGEDCOMDate& d)
{
    // Puts all six fields into one string, so a failed comparison shows every field side by side.
    return QStringLiteral("cal=%1 day=%2 month=%3 year=%4 mod=%5 bc=%6")
        .arg(d.DateCalendar())
        .arg(d.Day())
        .arg(d.Month())
        .arg(d.Year())
        .arg(d.YearModifier())
        .arg(d.YearBC())
        .toStdString();
}

/// Every field of a value, inner dates included; an empty inner date counts
/// as absent (the writer leaves it out, whatever its calendar).
std::string ValueFields(const TGEDCOMCustomDate* v)
{
    // An empty inner date prints as "-". An unset end and an end holding only a calendar therefore
    // compare equal, since the writer leaves both out.
    auto part = [](const TGEDCOMDate* d) { return d->IsEmpty() ? std::string("-") : DateFields(*d); };
    // A TGEDCOMDateValue is unwrapped to its inner value, and that inner value is compared
    // instead.
    if (const auto* value = dynamic_cast<const TGEDCOMDateValue*>(v))
        return ValueFields(value->Value());
    // TGEDCOMDateInterpreted and TGEDCOMDateApproximated are both passed to DateFields as
    // TGEDCOMDate, so the plain TGEDCOMDate cast must stay last or it would catch them first.
    if (const auto* r = dynamic_cast<const TGEDCOMDateRange*>(v))
        return "range " + part(r->After()) + " / " + part(r->Before());
    if (const auto* p = dynamic_cast<const TGEDCOMDatePeriod*>(v))
        return "period " + part(p->DateFrom()) + " / " + part(p->DateTo());
    if (const auto* p = dynamic_cast<const TGEDCOMDatePhrase*>(v))
        return "phrase " + p->DatePhrase().toStdString();
    if (const auto* i = dynamic_cast<const TGEDCOMDateInterpreted*>(v))
        return "int " + DateFields(*i) + " (" + i->DatePhrase().toStdString() + ")";
    if (const auto* a = dynamic_cast<const TGEDCOMDateApproximated*>(v))
        return "approx " + std::to_string(a->Approximated()) + " " + DateFields(*a);
    if (const auto* d = dynamic_cast<const TGEDCOMDate*>(v))
        return DateFields(*d);
    // Reached for a null value, because dynamic_cast of null yields null in every branch.
    return "none";
}

} // namespace

// Round-trip property test over values built field by field.
TEST(TGEDCOMDateValue, WrittenTextsReadBackToTheSameFields)
{
    // Values built field by field over the whole range of every field,
    // written and read back: the same fields, and nothing left over. What
    // the writer never writes is not built: a modifier other than two digits,
    // or on another calendar than the Gregorian; a day above 99 (three
    // digits read as a year); a phrase that the parentheses cannot hold.
    QRandomGenerator rng(20240601);
    // Phrases include nested parentheses that the writer can still close correctly. Entry 0, the
    // empty phrase, is drawn only for interpreted dates.
    const char* phrases[] = {"", "about then", "a (b) c", "x", "(b) c", "a (b)"};
    auto randomDate = [&](TGEDCOMDate& d) {
        // Draws one of the first six calendar values, and each value's months and modifier are
        // chosen to match it below.
        const auto cal = static_cast<TGEDCOMCalendar>(rng.bounded(6));
        d.SetDateCalendar(cal);
        if (rng.bounded(2))
            d.SetDay(static_cast<std::uint16_t>(1 + rng.bounded(rng.bounded(4) == 0 ? 99 : 31)));
        if (rng.bounded(2)) {
            // Months come from the calendar's own list: 13 words for French, 13 for Hebrew, and
            // the 12 Gregorian codes for every other calendar.
            if (cal == dcFrench)
                d.SetMonth(QLatin1String(GEDCOMDateWord(GEDCOMFirstFrenchMonth + rng.bounded(13))));
            else if (cal == dcHebrew)
                d.SetMonth(QLatin1String(GEDCOMDateWord(GEDCOMFirstHebrewMonth + rng.bounded(13))));
            else
                d.SetMonth(MonthCodeOf(1 + rng.bounded(12)));
        }
        // Three times in four a year is set, and only then B.C. and a modifier, since neither is
        // written without a year.
        if (rng.bounded(4) != 0) {
            const int scale = static_cast<int>(rng.bounded(3));
            // Three scales: below 100 (one or two digits, which the parser must tell apart from a
            // day), below 3000, and up to 1,000,000,000, which still fits in an int.
            d.SetYear(scale == 0 ? rng.bounded(100) : scale == 1 ? rng.bounded(3000) : rng.bounded(1000000001));
            d.SetYearBC(rng.bounded(3) == 0);
            // The modifier is zero-padded to two digits (7 becomes "07") and set on Gregorian
            // only, because other calendars do not write it.
            if (cal == dcGregorian && rng.bounded(4) == 0)
                d.SetYearModifier(QString::number(rng.bounded(100)).rightJustified(2, QLatin1Char('0')));
        }
    };
    // The fixed seed makes every run build the same 20000 values, so a failure can be reproduced.
    for (int i = 0; i < 20000; ++i) {
        std::unique_ptr<TGEDCOMCustomDate> value;
        switch (rng.bounded(6)) {
        case 0: {
            auto d = std::make_unique<TGEDCOMDateApproximated>(nullptr, nullptr);
            randomDate(*d);
            // Approximated is drawn from 1 to 3; the value 0 is never built.
            d->SetApproximated(static_cast<TGEDCOMApproximated>(1 + rng.bounded(3)));
            value = std::move(d);
            break;
        }
        case 1: {
            auto d = std::make_unique<TGEDCOMDateInterpreted>(nullptr, nullptr);
            randomDate(*d);
            d->SetDatePhrase(QLatin1String(phrases[rng.bounded(6)]));
            value = std::move(d);
            break;
        }
        case 2: {
            auto r = std::make_unique<TGEDCOMDateRange>(nullptr, nullptr);
            // Each end is filled two times in three, so ranges with one end or with none are also
            // built.
            if (rng.bounded(3) != 0)
                randomDate(*r->After());
            if (rng.bounded(3) != 0)
                randomDate(*r->Before());
            value = std::move(r);
            break;
        }
        case 3: {
            auto p = std::make_unique<TGEDCOMDatePeriod>(nullptr, nullptr);
            if (rng.bounded(3) != 0)
                randomDate(*p->DateFrom());
            if (rng.bounded(3) != 0)
                randomDate(*p->DateTo());
            value = std::move(p);
            break;
        }
        case 4: {
            auto p = std::make_unique<TGEDCOMDatePhrase>(nullptr, nullptr);
            // Plain phrases skip the empty entry, since "()" writes nothing.
            p->SetDatePhrase(QLatin1String(phrases[1 + rng.bounded(5)]));
            value = std::move(p);
            break;
        }
        default: {
            auto d = std::make_unique<TGEDCOMDate>(nullptr, nullptr);
            randomDate(*d);
            value = std::move(d);
        }
        }
        // The written text is read back through TGEDCOMDateValue, so the keyword must also lead to
        // the original class.
        const QString written = value->StringValue();
        SCOPED_TRACE(written.toStdString());
        TGEDCOMDateValue reread(nullptr, nullptr);
        // The whole written text must be consumed, with no tail left over.
        EXPECT_EQ(reread.ParseString(written), QString());
        EXPECT_EQ(reread.StringValue(), written);
        // A value without parts (an approximated one keeps its keyword) reads
        // back as no parts; a range or period without ends as nothing at all.
        if (!value->IsEmpty() || dynamic_cast<TGEDCOMDateApproximated*>(value.get())
            || dynamic_cast<TGEDCOMDateInterpreted*>(value.get()))
            EXPECT_EQ(ValueFields(&reread), ValueFields(value.get()));
        else
            EXPECT_TRUE(reread.IsEmpty());
    }
}

// Pins written forms that do not read back to themselves, so a change in these limits shows up
// here.
TEST(TGEDCOMDateValue, TextsThatCannotReadBackToThemselves)
{
    // Documented limits of the text form, kept visible here.
    struct TCase
    {
        const char* Written;
        const char* Reread;
    };
    const TCase cases[] = {
        {"1699/0", "1699"},      // a one-digit modifier is not read
        {"-5", ""},              // no sign in the grammar
        {"150 JAN 1900", "150"}, // a day above 99 reads as a year
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_EQ(TGEDCOMDateValue::CreateFromString(nullptr, nullptr, QString::fromUtf8(c.Written))->StringValue(),
                  QString::fromUtf8(c.Reread));
    }
}

// Robustness and fixed-point test on texts glued from fragments and then mutated.
TEST(TGEDCOMDateValue, RandomAndMutatedTextsNeverThrow)
{
    // Fragments of real date texts glued and mutated at random: parsing and
    // writing must never throw or crash, and the written text must read back
    // to itself. Read as a file's value, the stored text is a file value
    // kept as it stands.
    const char* fragments[] = {
        "ABT", "CAL", "EST", "INT", "AFT", "BEF", "BET", "AND", "FROM", "TO", "B.C.", "b.c.", "/",
        "/00", "(", ")", "@#DJULIAN@", "@#DHEBREW@", "@#DFRENCH R@", "@#", "@", "JAN", "VEND", "TSH",
        "1", "31", "1999", "99999999999", "2147483648", "0", " ", "  ", "\t", "x", "é", "ß", "ı",
        "ABT.", "c.", "-", "?", ",", ".", "January", "SEPT", "BC", "BETWEEN", "12", "-01"};
    const int fragmentCount = static_cast<int>(std::size(fragments));
    QRandomGenerator rng(7);
    for (int i = 0; i < 300000; ++i) {
        QString text;
        // Zero to seven fragments, so the empty text is tried too.
        const int parts = static_cast<int>(rng.bounded(8));
        for (int p = 0; p < parts; ++p)
            text += QString::fromUtf8(fragments[rng.bounded(fragmentCount)]);
        // Mutations: drop, duplicate or replace a character.
        const int mutations = static_cast<int>(rng.bounded(3));
        // Up to two mutations. The loop stops on an empty text, since a position cannot be drawn
        // from an empty text.
        for (int m = 0; m < mutations && !text.isEmpty(); ++m) {
            const int at = static_cast<int>(rng.bounded(static_cast<int>(text.size())));
            switch (rng.bounded(3)) {
            case 0: text.remove(at, 1); break;
            case 1: text.insert(at, text[at]); break;
            // The replacement can be any code below 0x80, control characters included.
            default: text[at] = QChar(static_cast<char16_t>(rng.bounded(0x80)));
            }
        }
        TGEDCOMDateValue value(nullptr, nullptr);
        QString written;
        // Parsing, writing and the emptiness check must all run without throwing. The input text
        // is streamed into the failure message.
        ASSERT_NO_THROW({
            value.ParseString(text);
            written = value.StringValue();
            value.IsEmpty();
        }) << text.toStdString();
        // Whatever the first parse wrote must be a fixed point: read again, it writes the same
        // text.
        TGEDCOMDateValue again(nullptr, nullptr);
        again.ParseString(written);
        ASSERT_EQ(again.StringValue(), written) << text.toStdString();

        QString stored, storedAgain;
        // ReadFileDate puts the text to store in its out parameter and returns how it read the
        // input.
        ASSERT_NO_THROW(ReadFileDate(text, &stored)) << text.toStdString();
        // Whatever was stored must itself read as Kept and come back unchanged, so storing twice
        // changes nothing.
        ASSERT_EQ(ReadFileDate(stored, &storedAgain), TFileDateReading::Kept)
            << text.toStdString() << " -> " << stored.toStdString();
        ASSERT_EQ(storedAgain, stored) << text.toStdString();
    }
}

namespace {

/// One random DATE value built from the GEDCOM 5.5.1 date grammar, with
/// what files vary within it (case, leading zeros, runs of spaces, the
/// Gregorian escape written out, B.C. with and without a space), and the
/// text the program stores for it.
struct TGrammarDate
{
    // The text as a file might write it, with the variations described above.
    QString File;
    // The text ReadFileDate is expected to store for File: upper case, single spaces, no Gregorian
    // escape, no leading zeros, and "B.C." with no space before it.
    QString Stored;
};

// Builds File and Stored side by side from one random draw, and each variation is added to File
// only.
TGrammarDate GrammarDateValue(QRandomGenerator& rng)
{
    // One space, or two one time in six.
    auto space = [&rng] { return QString(1 + (rng.bounded(6) == 0 ? 1 : 0), QLatin1Char(' ')); };
    // A number of up to `digits` digits, sometimes with leading zeros (a
    // day keeps to its two digits: "05").
    auto number = [&rng](int digits, TGrammarDate& d, bool day = false) {
        // n is drawn from 1 to 10^digits - 1, so it is never 0 and never has a leading zero. For
        // digits 2 it lies between 1 and 99.
        const QString n = QString::number(1 + rng.bounded(static_cast<int>(std::pow(10, digits)) - 1));
        // A leading zero is added one time in eight, and to a day only when it has one digit, so
        // "5" may become "05" but no day grows to three digits. Stored never gets the zero.
        d.File += rng.bounded(8) == 0 && (!day || n.size() == 1) ? QStringLiteral("0") + n : n;
        d.Stored += n;
    };
    auto date = [&](TGrammarDate& d) {
        // Values 0 to 3 are used as calendars, and 4 stands for Gregorian with its escape written
        // out.
        const int calendar = static_cast<int>(rng.bounded(5)); // 4: the Gregorian escape written out
        if (calendar != dcGregorian) {
            const int shown = calendar == 4 ? dcGregorian : calendar;
            d.File += QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + shown)) + space();
            // Stored drops the Gregorian escape and keeps every other escape, followed by one
            // space.
            if (shown != dcGregorian)
                d.Stored += QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + shown)) + QLatin1Char(' ');
        }
        const bool gregorian = calendar == dcGregorian || calendar == 4;
        const int form = static_cast<int>(rng.bounded(3)); // year, month year, day month year
        if (form == 2) {
            // A day of one or two digits, with the day flag so that padding never makes it three.
            number(static_cast<int>(1 + rng.bounded(2)), d, true);
            d.File += space();
            d.Stored += QLatin1Char(' ');
        }
        if (form >= 1) {
            // The month list follows the calendar, and every calendar other than Hebrew and French
            // uses the Gregorian list.
            const int first = calendar == dcHebrew  ? GEDCOMFirstHebrewMonth
                              : calendar == dcFrench ? GEDCOMFirstFrenchMonth
                                                     : GEDCOMFirstGregorianMonth;
            const QString month =
                QLatin1String(GEDCOMDateWord(first + rng.bounded(gregorian || calendar == dcJulian ? 12 : 13)));
            // One time in four the file writes the month in lower case, while Stored keeps upper
            // case.
            d.File += (rng.bounded(4) == 0 ? month.toLower() : month) + space();
            d.Stored += month + QLatin1Char(' ');
        }
        number(static_cast<int>(1 + rng.bounded(6)), d);
        // The "/NN" modifier goes on Gregorian years only, one time in five, identically in File
        // and Stored.
        if (gregorian && rng.bounded(5) == 0) {
            const QString modifier = QLatin1Char('/') + QString::number(rng.bounded(100)).rightJustified(2, QLatin1Char('0'));
            d.File += modifier;
            d.Stored += modifier;
        }
        if (rng.bounded(5) == 0) {
            // File writes B.C. with or without a space before it, and Stored always without one.
            d.File += rng.bounded(2) ? QStringLiteral(" B.C.") : QStringLiteral("B.C.");
            d.Stored += QStringLiteral("B.C.");
        }
    };
    // A keyword is followed by one or two spaces in File and by exactly one in Stored.
    auto word = [&](TGrammarDate& d, const QString& keyword) {
        d.File += keyword + space();
        d.Stored += keyword + QLatin1Char(' ');
    };
    const char* phrases[] = {"unknown", "Stillborn", "about the time of the war", "see (the) notes"};
    auto phrase = [&](TGrammarDate& d) {
        const QString p = QStringLiteral("(%1)").arg(QLatin1String(phrases[rng.bounded(4)]));
        d.File += p;
        d.Stored += p;
    };
    TGrammarDate d;
    switch (rng.bounded(9)) {
    case 0: date(d); break;
    // Draws entries 1 to 3 of GEDCOMApproximatedKeywords; entry 0 is never used.
    case 1: word(d, QLatin1String(GEDCOMApproximatedKeywords[1 + rng.bounded(3)])); date(d); break;
    case 2: word(d, rng.bounded(2) ? QStringLiteral("BEF") : QStringLiteral("AFT")); date(d); break;
    // File may get two or three spaces before AND, from space() plus the leading space of " AND".
    // Stored gets just the one.
    case 3: word(d, QStringLiteral("BET")); date(d); d.File += space(); word(d, QStringLiteral(" AND")); date(d); break;
    case 4: word(d, QStringLiteral("FROM")); date(d); break;
    case 5: word(d, QStringLiteral("TO")); date(d); break;
    case 6: word(d, QStringLiteral("FROM")); date(d); d.File += space(); word(d, QStringLiteral(" TO")); date(d); break;
    // The space before the phrase is added to Stored by hand, since phrase() adds none.
    case 7: word(d, QStringLiteral("INT")); date(d); d.File += space(); d.Stored += QLatin1Char(' '); phrase(d); break;
    default: phrase(d);
    }
    return d;
}

} // namespace

// Every generated text must be Kept, and stored exactly as the generator predicted.
TEST(ReadFileDate, EveryDateOfTheGrammarIsKept)
{
    QRandomGenerator rng(551);
    for (int i = 0; i < 20000; ++i) {
        const TGrammarDate d = GrammarDateValue(rng);
        SCOPED_TRACE(d.File.toStdString());
        QString stored;
        EXPECT_EQ(ReadFileDate(d.File, &stored), TFileDateReading::Kept);
        EXPECT_EQ(stored, d.Stored);
    }
}

// SameDateText must ignore case, spacing, leading zeros, the Gregorian escape and a one-digit
// versus two-digit modifier. It must still tell apart different dates, "BC" versus "B.C.", and an
// empty phrase versus no phrase.
TEST(ReadFileDate, TheSameDateTextDespiteCaseSpacesAndZeros)
{
    struct TCase
    {
        const char* A;
        const char* B;
        bool Same;
    };
    const TCase cases[] = {
        {"1 JAN 1900", " 01  jan 1900 ", true},
        {"44B.C.", "44 B.C.", true},
        {"1 JAN 1900", "@#DGREGORIAN@ 1 JAN 1900", true},
        {"1699/00", "1699/0", true},
        {"0", "00", true},
        {"AFT 1900", "BET 1900", false},
        {"44B.C.", "44 BC", false},
        {"@#DJULIAN@ 1700", "1700", false},
        {"1 JAN 1900", "10 JAN 1900", false},
        {"INT 1850 ()", "INT 1850", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " | " + c.B);
        const QString a = QString::fromUtf8(c.A), b = QString::fromUtf8(c.B);
        EXPECT_EQ(SameDateText(a, b), c.Same);
        // Checked in both orders, so the comparison must be symmetric.
        EXPECT_EQ(SameDateText(b, a), c.Same);
    }
}

// Corpus test over every distinct DATE value in the shared GEDCOM test files.
TEST(ReadFileDate, EveryDateOfTheCorpusIsStoredSoundly)
{
    // Every DATE value of the test files (those in an ASCII-compatible
    // encoding): what is stored reads back as itself, a text that is not a
    // date stores nothing, and no stored date shows a gap.
    VELMORA_REQUIRE_SHARED();
    const QDir folder(SharedDir() + QStringLiteral("/testdata/gedcom"));
    // Matches a level number, the DATE tag and an optional value after one space. A bare "DATE"
    // line captures a null string.
    const QRegularExpression dateLine(QStringLiteral("^\\s*\\d+\\s+DATE(?: (.*))?$"));
    QSet<QString> values;
    for (const QString& name : folder.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A file containing a zero byte is skipped as not ASCII-compatible.
        if (bytes.contains('\0'))
            continue;
        // Latin-1 decoding maps each byte to one character, and the split accepts CRLF, CR or LF
        // line ends.
        for (const QString& line : QString::fromLatin1(bytes).split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
            const QRegularExpressionMatch m = dateLine.match(line);
            if (m.hasMatch())
                values.insert(m.captured(1));
        }
    }
    // Guards against a missing or unreadable folder, which would otherwise pass with nothing
    // checked.
    ASSERT_GT(values.size(), 1000);
    for (const QString& text : values) {
        SCOPED_TRACE(text.toStdString());
        QString stored;
        const TFileDateReading reading = ReadFileDate(text, &stored);
        // A text read as NotADate must store nothing, and a Kept one must be the same date text as
        // its input. Any other result is held only to the read-back checks below.
        if (reading == TFileDateReading::NotADate) {
            EXPECT_EQ(stored, QString());
        } else if (reading == TFileDateReading::Kept) {
            EXPECT_TRUE(SameDateText(stored, text));
        }
        QString again;
        // Whatever was stored must read back as Kept and unchanged.
        EXPECT_EQ(ReadFileDate(stored, &again), TFileDateReading::Kept);
        EXPECT_EQ(again, stored);
        // The display form of any stored date must contain no double space.
        EXPECT_FALSE(FormatDisplayDate(stored).contains(QStringLiteral("  "))) << FormatDisplayDate(stored).toStdString();
    }
}
