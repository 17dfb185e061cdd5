#pragma once

// Showing stored date texts to the user, and the qualifier vocabulary the
// person editor offers. All words come from the current language table at
// the moment of the call. User-interface thread only (the display options
// and the language table are not guarded).

#include <QString>
#include <QStringList>

#include <memory>

class TGEDCOMDate;
class TGEDCOMCustomDate;

/// Display options, process-wide; set only by the tree style.
/// Put the month before the day (initially false).
extern bool MonthBeforeDay;
/// Show months as words from the language table, else as two digits (initially true).
extern bool LongMonthNames;
/// Separator between numeric day, month and year (initially ".").
extern QString DateSeparator;

/// The display text of a stored date text; empty text gives empty text.
/// Never throws: text that matches nothing displays as empty text; a date
/// given only as a phrase ("(unknown)") displays as its words.
QString FormatDisplayDate(const QString& storedText);
/// The display text of one date alone (calendar never shown; a year of 0
/// or less counts as no year). A month without a name in the language
/// tables (French republican, Hebrew) shows as its code, also where months
/// show as numbers.
QString FormatDatePart(const TGEDCOMDate& date);
/// Month name 1-12 of the current language; empty text for other numbers.
QString LongMonthName(int month);
/// Decimal text with a leading "0" below 10 (0 gives "00").
QString TwoDigits(int number);
/// The two-line birth and death text of a person box: prefix + display
/// text for each non-empty date, the lines joined by CR LF.
QString LifeDatesText(const QString& birthText, const QString& deathText,
                      const QString& birthPrefix, const QString& deathPrefix);

/// The qualifiers of the person editor's date dialog, by position.
enum TDateQualifier : int {
    dqExact,
    dqAbout,
    dqCalculated,
    dqEstimated,
    dqAfter,
    dqBefore,
    dqBetween,
    DateQualifierCount
};

/// The word of qualifier 0-6 in the current language ("Exact" ... "Between");
/// empty text for other numbers.
QString DateQualifierWord(int qualifier);
/// The seven words in order, for the qualifier list.
QStringList DateQualifierWords();

/// One set of date controls: day 0-31 (0 = none), month 0-12 (0 = none),
/// the year entry (used when > 0, truncated), the B.C. box and the modifier.
struct TDateParts
{
    int Day = 0;
    int Month = 0;
    double Year = 0;
    bool YearBC = false;
    QString YearModifier;

    bool operator==(const TDateParts&) const = default;
};

/// Fills `date` from entered parts (the editor's rules: month by its code,
/// year only when > 0, modifier unchanged).
void ApplyDateParts(TGEDCOMDate& date, const TDateParts& parts);
/// The parts the controls show for `date` (an unset year shows as 0, an
/// unknown month as 0).
TDateParts DatePartsOf(const TGEDCOMDate& date);

/// The value the editor builds for qualifier 0-6: an approximated date for
/// 0-3 (from `first`), a range for 4-6 (after from `first`, before from
/// `first` for 5, before from `second` for 6). Other numbers count as 0.
std::unique_ptr<TGEDCOMCustomDate> BuildQualifiedDate(int qualifier, const TDateParts& first,
                                                      const TDateParts& second = {});
/// The stored text of that value.
QString BuildDateText(int qualifier, const TDateParts& first, const TDateParts& second = {});

/// What a stored text puts into the date dialog. `Qualifier` is -1 when the
/// text leaves the choice as it was (a period, or a range without ends);
/// then `HasFirst` and `HasSecond` are false as well.
struct TQualifiedDate
{
    int Qualifier = -1;
    bool HasFirst = false;
    TDateParts First;
    bool HasSecond = false;
    TDateParts Second;
};
TQualifiedDate ReadQualifiedDate(const QString& storedText);
/// The qualifier a stored text selects, or `current` when it leaves it as it was.
int QualifierIndexOf(const QString& storedText, int current);
