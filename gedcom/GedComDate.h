#pragma once

// Date values in the GEDCOM 5.5.1 date syntax: the text every stored date
// column holds ("1 JAN 1999", "ABT 1850", "BET 1900 AND 1910", "44B.C.",
// "@#DJULIAN@ 1 JAN 1700", "(unknown)", ...). The classes parse such a text
// into fields and write the fields back as text. Parsing never rejects text
// and never throws: what is not understood stays in the returned remainder.
//
// Every text the classes write reads back to the same fields. The one place
// where that needs care is a number of one or two digits: it is a year
// ("12", "BET 1 AND 99", "44 B.C."), unless a month follows it, or the
// space the writer puts after a day ("5 " for the 5th of no month, "5 1900",
// "BET 5  AND 1900").
//
// ReadFileDate reads a DATE value as files write it: besides the grammar it
// understands the common non-standard forms ("ABT. 1880", "c. 1850",
// "Jan 1, 1900", "1900-01-01", "14/11/1931", ...) and says whether the
// stored text keeps everything the file said.
//
// The classes are GEDCOM tags named "DATE" but need no document: create them
// with owner and parent none (as the display and the person editor do).

#include "gedcom/GedComTag.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>

enum TGEDCOMCalendar : std::uint8_t { dcGregorian, dcJulian, dcHebrew, dcFrench, dcRoman, dcUnknown };
enum TGEDCOMApproximated : std::uint8_t { daExact, daAbout, daCalculated, daEstimated };

/// The month codes and keywords, one ordered table; positions 1-48:
/// 1-12 Gregorian months (also Julian, Roman, unknown), 13-25 French
/// republican months, 26-38 Hebrew months, 39-44 calendar escapes in
/// TGEDCOMCalendar order, 45-48 "AFT", "BEF", "BET", "AND".
inline constexpr std::array<const char*, 48> GEDCOMDateTable = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
    "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM", "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP",
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL",
    "@#DGREGORIAN@", "@#DJULIAN@", "@#DHEBREW@", "@#DFRENCH R@", "@#DROMAN@", "@#DUNKNOWN@",
    "AFT", "BEF", "BET", "AND"};
inline constexpr int GEDCOMFirstGregorianMonth = 1;
inline constexpr int GEDCOMFirstFrenchMonth = 13;
inline constexpr int GEDCOMFirstHebrewMonth = 26;
inline constexpr int GEDCOMFirstCalendarEscape = 39;
inline constexpr int GEDCOMFirstRangeKeyword = 45;

/// The text at `position` (1-48) of GEDCOMDateTable.
inline const char* GEDCOMDateWord(int position)
{
    return GEDCOMDateTable[static_cast<size_t>(position - 1)];
}

/// The approximation keywords by TGEDCOMApproximated ("" for daExact).
inline constexpr std::array<const char*, 4> GEDCOMApproximatedKeywords = {"", "ABT", "CAL", "EST"};

/// Removes leading spaces (U+0020 only; a tab stays): all of them when
/// `limit` is 0 or less, at most `limit` of them otherwise.
QString SkipSpaces(const QString& text, int limit = 0);
QStringView SkipSpaces(QStringView text, int limit = 0);

/// 1-12 for a Gregorian month code in any case ("jan", "Jan", "JAN" give 1);
/// 0 for anything else, French and Hebrew codes included.
int MonthIndexOf(QStringView code);
/// The code "JAN" ... "DEC" of month 1-12; empty text for other numbers.
QString MonthCodeOf(int month);

/// Abstract base of every date value. Tag name "DATE".
class TGEDCOMCustomDate : public TGEDCOMTag
{
public:
    TGEDCOMCustomDate(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMCustomDate)

    /// The stored text form of the value.
    QString StringValue() const override = 0;
    /// Fills the fields from `text`; returns what was not consumed.
    QString ParseString(const QString& text) override;
    /// The parser proper: returns the unconsumed tail of `text`.
    virtual QStringView ParseView(QStringView text) = 0;
    bool IsEmpty() const override = 0;
    void Clear() override = 0;

protected:
    /// Empty as a tag: no value of its own and no sub-tags.
    bool IsEmptyTag() const { return TGEDCOMCustomTag::IsEmpty(); }
};

/// One calendar date with any of its parts missing.
class TGEDCOMDate : public TGEDCOMCustomDate
{
public:
    TGEDCOMDate(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomDate(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDate)

    /// A new date read from `text` (remainder dropped).
    static std::unique_ptr<TGEDCOMDate> CreateFromString(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                         const QString& text);

    TGEDCOMCalendar DateCalendar() const { return FDateCalendar; }
    void SetDateCalendar(TGEDCOMCalendar value) { FDateCalendar = value; }
    /// -1 means no year; 0 is a valid stored year.
    std::int32_t Year() const { return FYear; }
    void SetYear(std::int32_t value) { FYear = value; }
    bool YearBC() const { return FYearBC; }
    void SetYearBC(bool value) { FYearBC = value; }
    /// The part after the slash of a dual year (the "00" of 1699/00).
    QString YearModifier() const { return FYearModifier.ToString(); }
    void SetYearModifier(const QString& value) { FYearModifier.Assign(value); }
    /// The month code in capitals ("JAN", "VEND", "TSH", ...), or empty.
    QString Month() const { return FMonth.ToString(); }
    void SetMonth(const QString& value) { FMonth.Assign(value); }
    /// 0 means no day.
    std::uint16_t Day() const { return FDay; }
    void SetDay(std::uint16_t value) { FDay = value; }

    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    bool IsEmpty() const override;
    void Clear() override;
    /// Copies the six fields when `source` is a TGEDCOMDate, else its text.
    void Assign(const TGEDCOMCustomTag* source) override;

protected:
    /// The date parse shared by the subclasses: resets the six fields and
    /// reads calendar, day, month and year.
    QStringView ParseDate(QStringView text);
    /// Writes the date text into `out` (appending).
    void AppendDateText(QString& out) const;

private:
    TCompactText FYearModifier;
    TCompactText FMonth;
    std::int32_t FYear = -1;
    std::uint16_t FDay = 0;
    TGEDCOMCalendar FDateCalendar = dcGregorian;
    bool FYearBC = false;
};

/// A date of a transmission or change; its text is that of TGEDCOMDate.
class TGEDCOMDateExact : public TGEDCOMDate
{
public:
    TGEDCOMDateExact(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMDate(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDateExact)
};

/// A date with an optional ABT / CAL / EST qualifier.
class TGEDCOMDateApproximated : public TGEDCOMDate
{
public:
    TGEDCOMDateApproximated(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMDate(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDateApproximated)

    TGEDCOMApproximated Approximated() const { return FDateApproximated; }
    void SetApproximated(TGEDCOMApproximated value) { FDateApproximated = value; }

    /// The keyword and a space (none for daExact), then the date text; the
    /// keyword is written even when the date has no parts.
    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    void Clear() override;

private:
    TGEDCOMApproximated FDateApproximated = daExact;
};

/// "INT date (phrase)": a date with the phrase it was read from.
class TGEDCOMDateInterpreted : public TGEDCOMDate
{
public:
    TGEDCOMDateInterpreted(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMDate(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDateInterpreted)

    QString DatePhrase() const { return FDatePhrase.ToString(); }
    void SetDatePhrase(const QString& value) { FDatePhrase.Assign(value); }

    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    void Clear() override;

private:
    TCompactText FDatePhrase;
};

/// "(phrase)": a date given only in words, kept as its text.
class TGEDCOMDatePhrase : public TGEDCOMCustomDate
{
public:
    TGEDCOMDatePhrase(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomDate(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDatePhrase)

    /// The words without the parentheses.
    QString DatePhrase() const { return FDatePhrase.ToString(); }
    void SetDatePhrase(const QString& value) { FDatePhrase.Assign(value); }

    /// "(" + phrase + ")", or empty text for an empty phrase.
    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    bool IsEmpty() const override;
    void Clear() override;

private:
    TCompactText FDatePhrase;
};

/// "FROM date TO date", either end optional. Owns its two dates.
class TGEDCOMDatePeriod : public TGEDCOMCustomDate
{
public:
    TGEDCOMDatePeriod(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMDatePeriod)

    TGEDCOMDate* DateFrom() const { return FDateFrom.get(); }
    TGEDCOMDate* DateTo() const { return FDateTo.get(); }

    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    bool IsEmpty() const override;
    void Clear() override;

private:
    std::unique_ptr<TGEDCOMDate> FDateFrom;
    std::unique_ptr<TGEDCOMDate> FDateTo;
};

/// "AFT date", "BEF date" or "BET date AND date". Owns its two dates; the
/// kind follows from which of them are non-empty.
class TGEDCOMDateRange : public TGEDCOMCustomDate
{
public:
    TGEDCOMDateRange(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMDateRange)

    TGEDCOMDate* After() const { return FDateAfter.get(); }
    TGEDCOMDate* Before() const { return FDateBefore.get(); }

    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    bool IsEmpty() const override;
    void Clear() override;

private:
    std::unique_ptr<TGEDCOMDate> FDateAfter;
    std::unique_ptr<TGEDCOMDate> FDateBefore;
};

/// Any stored date text: picks the concrete class by the text's first word
/// (a text that opens with "(" is a phrase) and owns the value it made. The
/// class through which every stored text is read.
class TGEDCOMDateValue : public TGEDCOMCustomDate
{
public:
    TGEDCOMDateValue(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomDate(owner, parent) {}
    ~TGEDCOMDateValue() override;
    VELMORA_GEDCOM_CLASS(TGEDCOMDateValue)

    /// A new value read from `text` (remainder dropped).
    static std::unique_ptr<TGEDCOMDateValue> CreateFromString(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                              const QString& text);

    /// The concrete date, or none before the first parse / after Clear.
    TGEDCOMCustomDate* Value() const { return FValue.get(); }

    QString StringValue() const override;
    QStringView ParseView(QStringView text) override;
    bool IsEmpty() const override;
    void Clear() override;

private:
    std::unique_ptr<TGEDCOMCustomDate> FValue;
};

/// What became of a DATE value of a file in the date fields (ReadFileDate).
enum class TFileDateReading : std::uint8_t {
    Kept,       ///< the stored text says what the file said (case, spaces and leading zeros aside)
    Normalised, ///< a common form outside the grammar, read completely and stored in the standard form
    Changed,    ///< stored, but the stored text says less than the file or something else
    NotADate,   ///< nothing is stored: the text is not a date, or its reading is not certain
};

/// Reads a DATE value as a file wrote it into `date` (outer spaces and
/// runs of spaces do not count). Whenever the result is not Kept, the
/// caller should keep `fileText` elsewhere, since the fields do not hold all
/// of it; for NotADate `date` is cleared. Never throws.
TFileDateReading ReadFileDate(TGEDCOMCustomDate& date, QStringView fileText);
/// The same for a text alone: its reading, and the stored text it gives.
TFileDateReading ReadFileDate(QStringView fileText, QString* storedText = nullptr);
/// True when two date texts say the same: compared without regard to case,
/// outer and repeated spaces, leading zeros of numbers, a space before
/// "B.C." and the Gregorian escape (which the writer leaves out).
bool SameDateText(QStringView a, QStringView b);
