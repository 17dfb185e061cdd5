/*
 * Drives the date dialog through its public setters and its named child widgets, and checks the
 * stored text it builds from qualifier, day, month, year, B.C. flag and year modifier. Round-trip
 * tests save with DateText and reopen that text in a second dialog with Apply, requiring the same
 * qualifier, parts and text back. Each test gets a fresh dialog from the fixture, shown so that
 * isVisible on the second date set means something. Tests that switch language rely on TearDown to
 * put English back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gedcom/GedComUtils.h"
#include "person/DateDialog.h"
#include "settings/LangUtils.h"

/// Readable date parts in failure messages.
inline void PrintTo(const TDateParts& p, std::ostream* os)
{
    *os << "{day " << p.Day << ", month " << p.Month << ", year " << p.Year << (p.YearBC ? " B.C." : "")
        << ", modifier \"" << p.YearModifier.toStdString() << "\"}";
}

namespace {

// Fixture owning one dialog per test; widgets are found by object name, so the tests depend on
// those names rather than on the layout.
class DateDialog : public ::testing::Test
{
protected:
    // Showing the dialog is what lets isVisible report the second set's own state, since a hidden
    // parent makes every child report not visible.
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        Dialog.show();
    }
    // Restores English whatever language a test left selected, so later tests see English texts.
    void TearDown() override { SelectLanguage(LangEnglish); }

    template <class T>
    T* Child(const char* name)
    {
        // findChild searches recursively, so widgets nested inside the second set are found too.
        T* w = Dialog.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // the message carries the widget name.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Container of the second day/month/year set, which only the between qualifier uses.
    QWidget* SecondSet() { return Child<QWidget>("SecondSet"); }

    TDateDialog Dialog;
};

// Zero for day, month or year means that part is left out of the text, e.g. Parts(0, 0, 1850)
// under estimated gives "EST 1850".
TDateParts Parts(int day, int month, int year, bool bc = false, const char* modifier = "")
{
    TDateParts p;
    p.Day = day;
    p.Month = month;
    p.Year = year;
    p.YearBC = bc;
    p.YearModifier = QString::fromLatin1(modifier);
    return p;
}

} // namespace

TEST_F(DateDialog, EmptyDateShowsExactWithNothingChosenAndSavesTheEmptyText)
{
    Dialog.Apply(QString());
    EXPECT_EQ(Child<QComboBox>("Qualifier")->currentText(), QStringLiteral("Exact"));
    EXPECT_EQ(Child<QComboBox>("Day1")->currentText(), QStringLiteral("-"));
    EXPECT_EQ(Child<QComboBox>("Month1")->currentText(), QStringLiteral("-"));
    EXPECT_EQ(Child<QSpinBox>("Year1")->value(), 0);
    EXPECT_FALSE(SecondSet()->isVisible());
    EXPECT_EQ(Dialog.DateText(), QString());
}

TEST_F(DateDialog, ControlsBuildTheStoredTextOfEachQualifier)
{
    // Trace: calculated with Parts(0, 3, 1875) drops day 0 and writes month 3 as MAR, giving "CAL
    // MAR 1875". B.C. is glued to the year ("44B.C."), a modifier follows a slash ("1699/00"), and
    // a zero year leaves a trailing space ("ABT ", "5 JUN ").
    struct Case { int qualifier; TDateParts first, second; const char* text; };
    const Case cases[] = {
        {dqExact, Parts(1, 1, 1900), {}, "1 JAN 1900"},
        {dqAbout, Parts(1, 1, 1900), {}, "ABT 1 JAN 1900"},
        {dqCalculated, Parts(0, 3, 1875), {}, "CAL MAR 1875"},
        {dqEstimated, Parts(0, 0, 1850), {}, "EST 1850"},
        {dqAfter, Parts(0, 0, 1900), {}, "AFT 1900"},
        {dqBefore, Parts(2, 2, 1901), {}, "BEF 2 FEB 1901"},
        {dqBetween, Parts(1, 1, 1900), Parts(2, 2, 1901), "BET 1 JAN 1900 AND 2 FEB 1901"},
        {dqExact, Parts(0, 0, 44, true), {}, "44B.C."},
        {dqExact, Parts(0, 0, 1699, false, "00"), {}, "1699/00"},
        {dqAbout, Parts(0, 0, 0), {}, "ABT "},
        {dqExact, Parts(5, 6, 0), {}, "5 JUN "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both sets are filled before the qualifier, so the qualifier alone decides whether the
        // second set is written; an empty second set is ignored by single-date qualifiers.
        Dialog.SetParts(0, c.first);
        Dialog.SetParts(1, c.second);
        Dialog.SetQualifier(c.qualifier);
        EXPECT_EQ(Dialog.DateText(), QString::fromLatin1(c.text));
        // The second set is visible exactly when the qualifier is between.
        EXPECT_EQ(SecondSet()->isVisible(), c.qualifier == dqBetween);
    }
}

TEST_F(DateDialog, AfterAYearReopensAsAfterThatYear)
{
    Dialog.SetQualifier(dqAfter);
    Child<QSpinBox>("Year1")->setValue(1900);
    const QString text = Dialog.DateText();
    EXPECT_EQ(text, QStringLiteral("AFT 1900"));

    // A separate dialog proves the reading comes from the text alone, not from state left in the
    // first dialog.
    TDateDialog reopened;
    reopened.Apply(text);
    EXPECT_EQ(reopened.Qualifier(), dqAfter);
    EXPECT_EQ(reopened.Parts(0), Parts(0, 0, 1900));
}

TEST_F(DateDialog, BetweenReopensWithBothSetsAndExactKeepsOnlyTheFirst)
{
    Dialog.Apply(QStringLiteral("BET 1900 AND 1910"));
    EXPECT_EQ(Dialog.Qualifier(), dqBetween);
    EXPECT_TRUE(SecondSet()->isVisible());
    EXPECT_EQ(Child<QSpinBox>("Year1")->value(), 1900);
    EXPECT_EQ(Child<QSpinBox>("Year2")->value(), 1910);

    // Changing the combo index as a user would must hide the second set and drop it from the text.
    Child<QComboBox>("Qualifier")->setCurrentIndex(dqExact);
    EXPECT_FALSE(SecondSet()->isVisible());
    EXPECT_EQ(Dialog.DateText(), QStringLiteral("1900"));
}

// A FROM…TO period is not one of the dialog's qualifiers, so Apply must leave the earlier About, 3
// March 1850 untouched.
TEST_F(DateDialog, PeriodLeavesTheControlsAsTheyWere)
{
    Dialog.Apply(QStringLiteral("ABT 3 MAR 1850"));
    Dialog.Apply(QStringLiteral("FROM 1900 TO 1910"));
    EXPECT_EQ(Dialog.Qualifier(), dqAbout);
    EXPECT_EQ(Dialog.Parts(0), Parts(3, 3, 1850));
}

TEST_F(DateDialog, MonthPositionZeroIsADashInEveryLanguage)
{
    for (const int language : {LangEnglish, LangGerman, LangFrench, LangSpanish}) {
        SCOPED_TRACE(language);
        SelectLanguage(language);
        // SetLanguage refills the combo texts from the language selected just before.
        Dialog.SetLanguage();
        for (const char* name : {"Month1", "Month2"}) {
            auto* month = Child<QComboBox>(name);
            // Thirteen items: index 0 is the dash for no month and indexes 1 to 12 are the months,
            // so the index equals the month number.
            ASSERT_EQ(month->count(), 13);
            EXPECT_EQ(month->itemText(0), QStringLiteral("-"));
            for (int m = 1; m <= 12; ++m)
                EXPECT_EQ(month->itemText(m), LongMonthName(m));
        }
        EXPECT_EQ(Child<QComboBox>("Qualifier")->itemText(dqBetween), Lang(TxtBetween));
    }
}

TEST_F(DateDialog, BcAndModifierOnlyCountWithAYear)
{
    auto* year = Child<QSpinBox>("Year1");
    auto* bc = Child<QCheckBox>("BC1");
    auto* modifier = Child<QLineEdit>("Modifier1");
    year->setValue(0);
    EXPECT_FALSE(bc->isEnabled());
    EXPECT_FALSE(modifier->isEnabled());
    // Any year above zero enables the B.C. box and the modifier.
    year->setValue(1699);
    EXPECT_TRUE(bc->isEnabled());
    QTest::keyClicks(modifier, QStringLiteral("7x01"));
    // Typing "7x01": the letter is refused and the third digit does not fit, leaving "70".
    EXPECT_EQ(modifier->text(), QStringLiteral("70")) << "only digits, two at most";
    modifier->clear();
    QTest::keyClicks(modifier, QStringLiteral("7"));
    // A one-digit modifier is left out of the text, so 1699 with "7" saves as plain "1699".
    EXPECT_EQ(Dialog.DateText(), QStringLiteral("1699")) << "one digit would not read back";
    // The same upper bound the random round-trip test draws years up to.
    EXPECT_EQ(Child<QSpinBox>("Year1")->maximum(), 1'000'000'000);
}

// Whatever the dialog builds reads back into the same controls: random
// states of every control, saved and reopened.
TEST_F(DateDialog, EveryBuiltDateReadsBackIntoTheSameControls)
{
    // A fixed seed makes every run use the same 2000 states, so a failure repeats.
    QRandomGenerator random(20261212);
    const auto randomParts = [&random](bool wanted) {
        TDateParts p;
        // Years from the whole range, with the short ones (1 to 99) often,
        // since those look like days.
        const int kind = random.bounded(4);
        // bounded(a, b) excludes b, so kind 1 gives 1 to 99, kind 2 gives 100 to 2999 and kind 3
        // up to 1,000,000,000, the spin box maximum.
        p.Year = kind == 0 ? 0 : kind == 1 ? random.bounded(1, 100) : kind == 2 ? random.bounded(100, 3000) : random.bounded(1, 1'000'000'001);
        p.Day = random.bounded(3) == 0 ? 0 : random.bounded(1, 32);
        p.Month = random.bounded(3) == 0 ? 0 : random.bounded(1, 13);
        // B.C. and modifier only with a year, since the dialog disables them at year zero.
        if (p.Year > 0) {
            p.YearBC = random.bounded(4) == 0;
            if (random.bounded(4) == 0)
                p.YearModifier = QStringLiteral("%1").arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        }
        // A set the qualifier uses must hold something, or the range has
        // no such end at all.
        if (wanted && p.Year == 0 && p.Day == 0 && p.Month == 0)
            p.Month = 1;
        return p;
    };
    for (int i = 0; i < 2000; ++i) {
        // Qualifiers from dqAfter on in the enum need a non-empty first set; only between needs
        // the second.
        const int qualifier = random.bounded(static_cast<int>(DateQualifierCount));
        const TDateParts first = randomParts(qualifier >= dqAfter);
        const TDateParts second = randomParts(qualifier == dqBetween);
        Dialog.SetParts(0, first);
        Dialog.SetParts(1, second);
        Dialog.SetQualifier(qualifier);
        const QString text = Dialog.DateText();
        SCOPED_TRACE(text.toStdString());

        TDateDialog reopened;
        reopened.Apply(text);
        ASSERT_EQ(reopened.Qualifier(), qualifier);
        ASSERT_EQ(reopened.Parts(0), first);
        // The second set is compared only for between, since other qualifiers do not write it.
        if (qualifier == dqBetween) {
            ASSERT_EQ(reopened.Parts(1), second);
        }
        ASSERT_EQ(reopened.DateText(), text);
    }
}
