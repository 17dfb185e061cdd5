/*
 * Tests the date helpers: FormatDisplayDate turns stored GEDCOM date texts into display text under
 * the global options MonthBeforeDay, LongMonthNames and DateSeparator and the selected language,
 * while BuildDateText and ReadQualifiedDate convert between dialog states (a qualifier plus day,
 * month and year parts) and stored text. The DateDisplay fixture selects English before each test
 * and restores the options afterwards, because they are shared globals that later tests read. The
 * last test checks the round trip for every exact date in a grid, and for random states of every
 * qualifier, against a model of what the dialog should show.
 */
#include "gedcom/GedComUtils.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>

#include "TestSupport.h"
#include "gedcom/GedComDate.h"
#include "settings/LangUtils.h"

namespace {

/// Restores the display options and the language after each test.
class DateDisplay : public ::testing::Test
{
protected:
    // The expected words in these tests are English, so each test starts in English even if an
    // earlier one switched the language.
    void SetUp() override { SelectLanguage(LangEnglish); }
    void TearDown() override
    {
        // Resets the globals to the values InitialOptions expects; without this, a test that
        // changes an option would change the results of the tests after it.
        MonthBeforeDay = false;
        LongMonthNames = true;
        DateSeparator = QStringLiteral(".");
        SelectLanguage(LangEnglish);
    }
    // Sets all three display options together, so a test never runs with a value left over from an
    // earlier case.
    static void Options(bool monthBefore, bool longNames, const char* separator)
    {
        MonthBeforeDay = monthBefore;
        LongMonthNames = longNames;
        DateSeparator = QString::fromUtf8(separator);
    }
};

} // namespace

TEST_F(DateDisplay, InitialOptions)
{
    // Checked before any test changes them (this suite restores them after each test).
    EXPECT_FALSE(MonthBeforeDay);
    EXPECT_TRUE(LongMonthNames);
    EXPECT_EQ(DateSeparator, QStringLiteral("."));
}

// Reading the table: with long month names, month-first gives "March 03. 1999" (day padded,
// followed by a fixed ". "), and day-first gives "3. March 1999" (day unpadded); short names pad
// both parts and join them with the separator. A day and year without a month always show as "3.
// 1999", a year of 0 or "0B.C." is dropped, a calendar escape alone shows nothing, and French and
// Hebrew months show their codes.
TEST_F(DateDisplay, EveryRowOfTheDisplayTable)
{
    struct TCase
    {
        const char* Stored;
        bool MonthBefore;
        bool LongNames;
        const char* Display;
    };
    // Separator "/" so that it cannot be confused with the fixed ". ".
    const TCase cases[] = {
        {"3 MAR 1999", true, true, "March 03. 1999"},
        {"3 MAR 1999", true, false, "03/03/1999"},
        {"3 MAR 1999", false, true, "3. March 1999"},
        {"3 MAR 1999", false, false, "03/03/1999"},
        {"3 FEB 1999", true, false, "02/03/1999"},
        {"3 FEB 1999", false, false, "03/02/1999"},
        {"3 FEB", true, true, "February 03."},
        {"3 FEB", true, false, "02/03"},
        {"3 FEB", false, true, "3. February"},
        {"3 FEB", false, false, "03/02"},
        {"3 1999", true, true, "3. 1999"},
        {"3 1999", false, false, "3. 1999"},
        {"3 ", true, false, "3."},
        {"3 ", false, true, "3."},
        {"FEB 1999", true, true, "February 1999"},
        {"FEB 1999", false, false, "02 1999"},
        {"FEB", false, true, "February"},
        {"FEB", true, false, "02"},
        {"1999", true, true, "1999"},
        {"1999", false, false, "1999"},
        {"@#DJULIAN@", false, true, ""},
        {"3 FEB 0", false, true, "3. February"},
        {"FEB 0", false, false, "02"},
        {"1699/00", false, true, "1699/00"},
        {"44B.C.", false, true, "44 B.C."},
        {"3 FEB 99/46B.C.", false, false, "03/02/99/46 B.C."},
        {"3 FEB 0B.C.", false, true, "3. February"},
        {"44 B.C.", false, true, "44 B.C."},
        {"@#DJULIAN@ 1 JAN 1700", false, true, "1. January 1700"},
        // French republican and Hebrew months show their code, in every option.
        {"@#DFRENCH R@ 1 VEND 12", false, true, "1. VEND 12"},
        {"@#DFRENCH R@ 1 VEND 12", false, false, "01/VEND/12"},
        {"@#DFRENCH R@ 1 VEND 12", true, true, "VEND 01. 12"},
        {"@#DFRENCH R@ 1 VEND 12", true, false, "VEND/01/12"},
        {"@#DFRENCH R@ VEND", false, false, "VEND"},
        {"@#DFRENCH R@ 3 COMP", true, true, "COMP 03."},
        {"@#DHEBREW@ TSH 5700", false, true, "TSH 5700"},
        {"@#DHEBREW@ 5 TSH 5780", false, true, "5. TSH 5780"},
        {"@#DHEBREW@ ELL 5780", true, false, "ELL 5780"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Stored << " monthBefore=" << c.MonthBefore
                                        << " long=" << c.LongNames);
        // The separator is "/" for every row, so only the two flags change between the cases.
        Options(c.MonthBefore, c.LongNames, "/");
        EXPECT_EQ(FormatDisplayDate(QString::fromUtf8(c.Stored)), QString::fromUtf8(c.Display));
    }
}

TEST_F(DateDisplay, ExamplesWithEachOptionSet)
{
    // The defaults restored by TearDown put the day first with long month names, so "1 JAN 1999"
    // shows as "1. January 1999".
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("1 JAN 1999")), QStringLiteral("1. January 1999"));
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("31. December 1999"));
    // In short form, day and month are padded to two digits and joined with the separator: 1 JAN
    // 1999 becomes 01.01.1999.
    Options(false, false, ".");
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("1 JAN 1999")), QStringLiteral("01.01.1999"));
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("31.12.1999"));
    Options(true, true, ".");
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("1 JAN 1999")), QStringLiteral("January 01. 1999"));
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("December 31. 1999"));
}

TEST_F(DateDisplay, QualifiersRangesAndPeriods)
{
    struct TCase
    {
        const char* Stored;
        const char* Display;
    };
    // Qualifiers become words. A bare "AFT" or unrecognised text ("Tomorrow", "hello") shows
    // nothing, INT text is upper-cased and its missing ")" added, a parenthesised phrase alone
    // loses its outer brackets, calendar escapes inside a range are dropped, and a year too large
    // to read is left out.
    const TCase cases[] = {
        {"", ""},
        {"ABT 1850", "About 1850"},
        {"CAL 1850", "Calculated 1850"},
        {"EST 1 JAN 1850", "Estimated 1. January 1850"},
        {"ABT ", "About "},
        {"AFT MAR 1875", "After March 1875"},
        {"BEF 1900", "Before 1900"},
        {"BET 1900 AND 1910", "Between 1900 and 1910"},
        {"AFT", ""},
        {"FROM 1900 TO 1910", "From 1900 to 1910"},
        {"FROM 1900", "From 1900"},
        {"TO 1910", "to 1910"},
        {"Tomorrow", ""},
        {"INT 1850 (about then)", "INT 1850 (about then)"},
        {"int 1 jan 1850 (x", "INT 1 JAN 1850 (x)"},
        {"(Stillborn)", "Stillborn"},
        {"(about the time (of) the war)", "about the time (of) the war"},
        {"()", ""},
        {"BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELL 1897", "Between AAV 1886 and ELL 1897"},
        {"hello", ""},
        {"1 JAN 99999999999", "1. January"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        EXPECT_EQ(FormatDisplayDate(QString::fromUtf8(c.Stored)), QString::fromUtf8(c.Display));
    }
}

TEST_F(DateDisplay, WordsFollowTheCurrentLanguage)
{
    struct TCase
    {
        int Language;
        const char* Stored;
        const char* Display;
    };
    const TCase cases[] = {
        {LangGerman, "ABT 1850", "Etwa 1850"},
        {LangFrench, "ABT 1850", "Vers 1850"},
        {LangSpanish, "ABT 1850", "Hacia 1850"},
        {LangGerman, "3 MAR 1850", "3. März 1850"},
        {LangFrench, "1 AUG 1850", "1. Août 1850"},
        {LangSpanish, "1 JAN 1850", "1. Enero 1850"},
        {LangGerman, "FROM 1900 TO 1910", "Von 1900 bis 1910"},
        {LangFrench, "FROM 1900 TO 1910", "De 1900 à 1910"},
        {LangSpanish, "FROM 1900 TO 1910", "De 1900 a 1910"},
        {LangGerman, "TO 1910", "bis 1910"},
        {LangGerman, "BET 1900 AND 1910", "Zwischen 1900 und 1910"},
        {LangFrench, "BET 1900 AND 1910", "Entre 1900 et 1910"},
        {LangSpanish, "BET 1900 AND 1910", "Entre 1900 y 1910"},
        {LangGerman, "AFT 1900", "Nach 1900"},
        {LangFrench, "BEF 1900", "Avant 1900"},
        {LangSpanish, "AFT 1900", "Después de 1900"},
        {LangGerman, "EST 1900", "Geschätzt 1900"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        // Both the qualifier words and the month names come from the selected language; TearDown
        // switches back to English.
        SelectLanguage(c.Language);
        EXPECT_EQ(FormatDisplayDate(QString::fromUtf8(c.Stored)), QString::fromUtf8(c.Display));
    }
}

TEST_F(DateDisplay, HelpersAndLifeDates)
{
    // TwoDigits pads only values below 10 and leaves three digits as they are; LongMonthName gives
    // an empty string outside 1 to 12.
    EXPECT_EQ(TwoDigits(0), QStringLiteral("00"));
    EXPECT_EQ(TwoDigits(7), QStringLiteral("07"));
    EXPECT_EQ(TwoDigits(12), QStringLiteral("12"));
    EXPECT_EQ(TwoDigits(123), QStringLiteral("123"));
    EXPECT_EQ(LongMonthName(3), QStringLiteral("March"));
    EXPECT_EQ(LongMonthName(0), QString());
    EXPECT_EQ(LongMonthName(13), QString());

    const QString born = QStringLiteral("* ");
    const QString died = QStringLiteral("+ ");
    // The two lines are joined with CRLF. A date whose display text is empty is left out together
    // with its prefix, so two unreadable dates give an empty result.
    EXPECT_EQ(LifeDatesText(QStringLiteral("1 JAN 1999"), QStringLiteral("31 DEC 1999"), born, died),
              QStringLiteral("* 1. January 1999\r\n+ 31. December 1999"));
    EXPECT_EQ(LifeDatesText(QStringLiteral("1 JAN 1999"), QString(), born, died),
              QStringLiteral("* 1. January 1999"));
    EXPECT_EQ(LifeDatesText(QString(), QStringLiteral("ABT 1850"), born, died), QStringLiteral("+ About 1850"));
    EXPECT_EQ(LifeDatesText(QStringLiteral("Tomorrow"), QStringLiteral("xyz"), born, died), QString());
}

TEST_F(DateDisplay, QualifierVocabularyBuildsTheStoredTexts)
{
    // The words follow the qualifier indexes 0 to 6, so 7 is past the end and gives an empty
    // string.
    EXPECT_EQ(DateQualifierWords(),
              (QStringList{"Exact", "About", "Calculated", "Estimated", "After", "Before", "Between"}));
    EXPECT_EQ(DateQualifierWord(7), QString());

    // The year 1900.7 is written as 1900 and reads back as 1900; the second date is used only by
    // Between.
    const TDateParts first{1, 1, 1900.7, false, QString()};
    const TDateParts second{2, 2, 1901, false, QString()};
    const char* expected[] = {"1 JAN 1900",     "ABT 1 JAN 1900", "CAL 1 JAN 1900",
                              "EST 1 JAN 1900", "AFT 1 JAN 1900", "BEF 1 JAN 1900",
                              "BET 1 JAN 1900 AND 2 FEB 1901"};
    for (int q = 0; q < DateQualifierCount; ++q) {
        SCOPED_TRACE(q);
        const QString text = BuildDateText(q, first, second);
        EXPECT_EQ(text, QLatin1String(expected[q]));
        // Reading the text back selects the same qualifier and the same parts.
        const TQualifiedDate read = ReadQualifiedDate(text);
        EXPECT_EQ(read.Qualifier, q);
        ASSERT_TRUE(read.HasFirst);
        EXPECT_EQ(read.First, (TDateParts{1, 1, 1900, false, QString()}));
        EXPECT_EQ(read.HasSecond, q == dqBetween);
        if (q == dqBetween) {
            EXPECT_EQ(read.Second, second);
        }
    }

    // Entered parts: no year at 0, B.C. and modifier without a year dropped,
    // an About without parts is the keyword and a space.
    EXPECT_EQ(BuildDateText(dqExact, {}), QString());
    EXPECT_EQ(BuildDateText(dqAbout, {}), QStringLiteral("ABT "));
    // With year 0, both the B.C. flag and the modifier are dropped, so only the day and a trailing
    // space remain.
    EXPECT_EQ(BuildDateText(dqExact, {3, 0, 0, true, QStringLiteral("00")}), QStringLiteral("3 "));
    EXPECT_EQ(BuildDateText(dqExact, {0, 12, 0, false, QString()}), QStringLiteral("DEC "));
    // A B.C. year is written with no space before "B.C.", and a modifier is attached after a "/".
    EXPECT_EQ(BuildDateText(dqExact, {0, 0, 44, true, QString()}), QStringLiteral("44B.C."));
    EXPECT_EQ(BuildDateText(dqAfter, {0, 0, 1900, false, QString()}), QStringLiteral("AFT 1900"));
    EXPECT_EQ(BuildDateText(dqExact, {0, 0, 1699, false, QStringLiteral("00")}), QStringLiteral("1699/00"));

    // The B.C. year written by the editor reads back as a year, not as a day.
    const TQualifiedDate bc = ReadQualifiedDate(QStringLiteral("44B.C."));
    EXPECT_EQ(bc.First, (TDateParts{0, 0, 44, true, QString()}));
}

TEST_F(DateDisplay, ReadingAStoredTextIntoTheQualifierChoice)
{
    struct TCase
    {
        const char* Stored;
        int Qualifier;
    };
    const TCase cases[] = {
        {"", 0},          {"1 JAN 1900", 0}, {"INT 1900 (x)", 0}, {"ABT 1900", 1}, {"CAL 1900", 2},
        {"EST 1900", 3},  {"AFT 1900", 4},   {"BEF 1900", 5},     {"BET 1900 AND 1910", 6},
        {"BET 1900", 4},  {"AFT", -1},       {"FROM 1900 TO 1910", -1},        {"TO 1900", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        const QString stored = QString::fromUtf8(c.Stored);
        EXPECT_EQ(ReadQualifiedDate(stored).Qualifier, c.Qualifier);
        // When the text cannot be shown, QualifierIndexOf falls back to the default it was given,
        // here 5.
        EXPECT_EQ(QualifierIndexOf(stored, 5), c.Qualifier < 0 ? 5 : c.Qualifier);
    }
    // An empty text shows "Exact" with no parts (year 0).
    const TQualifiedDate empty = ReadQualifiedDate(QString());
    EXPECT_TRUE(empty.HasFirst);
    EXPECT_EQ(empty.First, TDateParts{});
    // A period changes nothing.
    EXPECT_FALSE(ReadQualifiedDate(QStringLiteral("FROM 1900")).HasFirst);
}

namespace {

/// What the date dialog shows after storing `parts`: the year only when
/// it is above 0 (truncated), and B.C. and the modifier only with a year.
TDateParts StoredParts(const TDateParts& parts)
{
    // For example, {3, 0, 0, true, "00"} becomes {3, 0, 0, false, ""}, which matches the stored
    // text "3 ".
    const double year = parts.Year > 0 ? std::trunc(parts.Year) : 0;
    return {parts.Day, parts.Month, year, year > 0 && parts.YearBC, year > 0 ? parts.YearModifier : QString()};
}

bool HasParts(const TDateParts& parts)
{
    return parts.Day > 0 || parts.Month > 0 || parts.Year > 0;
}

/// What reading back the text of a dialog state must give.
TQualifiedDate ExpectedReading(int qualifier, const TDateParts& first, const TDateParts& second)
{
    TQualifiedDate r;
    r.HasFirst = true;
    r.Qualifier = qualifier;
    // Exact, About, Calculated and Estimated keep only the first date, whatever the second holds.
    if (qualifier <= dqEstimated) {
        r.First = StoredParts(first);
        return r;
    }
    // A range keeps the ends that have parts; one without any is stored as
    // nothing, which reads as an exact date without parts.
    const bool a = HasParts(first);
    const bool b = qualifier == dqBetween && HasParts(second);
    // For example, Between with an empty first date and a second date of 1901 is stored as Before
    // 1901; Between with only a first date becomes After, and a range without any parts becomes
    // Exact.
    if (qualifier == dqBetween && a && b) {
        r.First = StoredParts(first);
        r.HasSecond = true;
        r.Second = StoredParts(second);
    } else if (qualifier == dqBetween && b) {
        r.Qualifier = dqBefore;
        r.First = StoredParts(second);
    } else if (a) {
        r.Qualifier = qualifier == dqBetween ? dqAfter : qualifier;
        r.First = StoredParts(first);
    } else {
        r.Qualifier = dqExact;
    }
    return r;
}

void ExpectDialogStateReadsBack(int qualifier, const TDateParts& first, const TDateParts& second)
{
    // Each field is compared on its own, so a failure names the field, and the trace shows the
    // stored text.
    const QString text = BuildDateText(qualifier, first, second);
    SCOPED_TRACE(testing::Message() << "qualifier " << qualifier << " stored \"" << text.toStdString() << '"');
    const TQualifiedDate expected = ExpectedReading(qualifier, first, second);
    const TQualifiedDate read = ReadQualifiedDate(text);
    EXPECT_EQ(read.Qualifier, expected.Qualifier);
    EXPECT_EQ(read.HasFirst, expected.HasFirst);
    EXPECT_EQ(read.First, expected.First);
    EXPECT_EQ(read.HasSecond, expected.HasSecond);
    EXPECT_EQ(read.Second, expected.Second);
}

} // namespace

TEST_F(DateDisplay, EveryDialogStateReadsBackToItsParts)
{
    // Every day and month with the years where day and year can be
    // confused (one and two digits), and the edges of the year entry.
    const double years[] = {0, 1, 9, 10, 12, 31, 99, 100, 1900, 1e9};
    for (int day = 0; day <= 31; ++day)
        for (int month = 0; month <= 12; ++month)
            for (double year : years)
                for (bool bc : {false, true})
                    ExpectDialogStateReadsBack(dqExact, {day, month, year, bc, QString()}, {});

    // Every qualifier, with random parts for both dates.
    QRandomGenerator rng(1850);
    auto randomParts = [&rng] {
        TDateParts p;
        // Each part is zero half the time; otherwise the day is 0 to 31 and the month 0 to 12, so
        // invalid zero values are also tried.
        p.Day = rng.bounded(2) ? static_cast<int>(rng.bounded(32)) : 0;
        p.Month = rng.bounded(2) ? static_cast<int>(rng.bounded(13)) : 0;
        const int scale = static_cast<int>(rng.bounded(4));
        // The scale picks a year of 0, below 100, below 3000, or up to 1e9 with equal odds.
        p.Year = scale == 0 ? 0 : scale == 1 ? rng.bounded(100) : scale == 2 ? rng.bounded(3000) : rng.bounded(1000000001);
        // B.C. comes up one time in three and a two-digit, zero-padded modifier one time in four;
        // both are dropped when the year is 0.
        p.YearBC = rng.bounded(3) == 0;
        if (rng.bounded(4) == 0)
            p.YearModifier = QString::number(rng.bounded(100)).rightJustified(2, QLatin1Char('0'));
        return p;
    };
    // 20000 random states spread over all seven qualifiers test both dates together.
    for (int i = 0; i < 20000; ++i) {
        const int qualifier = static_cast<int>(rng.bounded(DateQualifierCount));
        const TDateParts first = randomParts();
        const TDateParts second = randomParts();
        ExpectDialogStateReadsBack(qualifier, first, second);
    }
}
