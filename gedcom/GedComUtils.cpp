/*
 * Turns stored GEDCOM date text into display text, and converts it to and from the day, month and
 * year parts that a date editor works with. FormatDisplayDate parses the text into a temporary
 * TGEDCOMDateValue, picks the date kind by dynamic_cast, adds the language words for that kind and
 * hands each single date to FormatDatePart. FormatDatePart lays the date out according to the
 * three settings below. ReadQualifiedDate maps stored text to a qualifier with one or two
 * TDateParts. BuildQualifiedDate and BuildDateText go the other way, through ApplyDateParts.
 */
#include "gedcom/GedComUtils.h"

#include <cmath>

#include "gedcom/GedComDate.h"
#include "settings/LangUtils.h"

// Global layout settings that FormatDatePart reads on every call, so a change affects all text
// formatted afterwards.
bool MonthBeforeDay = false;
bool LongMonthNames = true;
QString DateSeparator = QStringLiteral(".");

QString LongMonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return Lang(MonthKey(month));
}

QString TwoDigits(int number)
{
    if (number < 10)
        return QLatin1Char('0') + QString::number(number);
    return QString::number(number);
}

QString FormatDatePart(const TGEDCOMDate& date)
{
    const int day = date.Day();
    const bool hasDay = day > 0;
    const QString monthCode = date.Month();
    const bool hasMonth = !monthCode.isEmpty();
    const bool hasYear = date.Year() > 0;
    // k is 0 when there is no month, so both month forms fall back to monthCode, which is then
    // empty.
    const int k = hasMonth ? MonthIndexOf(monthCode) : 0;
    // French republican and Hebrew months have neither a name in the
    // language tables nor a number that would not mislead: their code
    // stands for both.
    const QString longMonth = k > 0 ? LongMonthName(k) : monthCode;
    const QString shortMonth = k > 0 ? TwoDigits(k) : monthCode;

    QString out;
    out.reserve(24);
    // Example with day 5, month index 3 and year 1900: long names with the day first give "5. " +
    // LongMonthName(3) + " 1900". Numbers with separator "." give "05.03.1900". Long names with
    // the month first give LongMonthName(3) + " 05. 1900".
    if (hasDay && hasMonth) {
        if (MonthBeforeDay) {
            if (LongMonthNames)
                out = longMonth + QLatin1Char(' ') + TwoDigits(day) + QLatin1Char('.');
            else
                out = shortMonth + DateSeparator + TwoDigits(day);
        } else {
            if (LongMonthNames)
                out = QString::number(day) + QLatin1String(". ") + longMonth;
            else
                out = TwoDigits(day) + DateSeparator + shortMonth;
        }
        if (hasYear) {
            // Long names: "M dd. y" / "d. M y"; numbers: separator before the year.
            out += LongMonthNames ? QString(QLatin1Char(' ')) : DateSeparator;
            out += QString::number(date.Year());
        }
    } else if (hasDay) {
        // A day without a month gives "5. 1900", or "5." when there is no year.
        out = QString::number(day) + (hasYear ? QLatin1String(". ") + QString::number(date.Year())
                                              : QStringLiteral("."));
    } else if (hasMonth) {
        out = LongMonthNames ? longMonth : shortMonth;
        if (hasYear)
            out += QLatin1Char(' ') + QString::number(date.Year());
    } else if (hasYear) {
        out = QString::number(date.Year());
    }
    // The modifier and "B.C." are appended after any of the layouts above, but only when there is
    // a year. For example, year 1750 with modifier "51" ends in "1750/51".
    if (hasYear) {
        const QString modifier = date.YearModifier();
        if (!modifier.isEmpty())
            out += QLatin1Char('/') + modifier;
        if (date.YearBC())
            out += QLatin1String(" B.C.");
    }
    // A date with no day, no month and no year gives empty text.
    return out;
}

QString FormatDisplayDate(const QString& storedText)
{
    if (storedText.isEmpty())
        return QString();
    // The value has no owner and no parent, and lives only for this call.
    TGEDCOMDateValue value(nullptr, nullptr);
    value.ParseView(storedText);
    const TGEDCOMCustomDate* v = value.Value();

    // A period becomes the From word followed by the first date, then the To word followed by the
    // second date. Either side may be missing.
    if (const auto* period = dynamic_cast<const TGEDCOMDatePeriod*>(v)) {
        QString out;
        if (!period->DateFrom()->IsEmpty())
            out = Lang(TxtFrom) + QLatin1Char(' ') + FormatDatePart(*period->DateFrom());
        if (!period->DateTo()->IsEmpty()) {
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += Lang(TxtTo) + QLatin1Char(' ') + FormatDatePart(*period->DateTo());
        }
        return out;
    }
    if (const auto* interpreted = dynamic_cast<const TGEDCOMDateInterpreted*>(v))
        return interpreted->StringValue();
    if (const auto* phrase = dynamic_cast<const TGEDCOMDatePhrase*>(v))
        return phrase->DatePhrase();
    if (const auto* range = dynamic_cast<const TGEDCOMDateRange*>(v)) {
        const bool after = !range->After()->IsEmpty();
        const bool before = !range->Before()->IsEmpty();
        if (after && before)
            return Lang(TxtBetween) + QLatin1Char(' ') + FormatDatePart(*range->After()) + QLatin1Char(' ')
                   + Lang(TxtAnd) + QLatin1Char(' ') + FormatDatePart(*range->Before());
        if (after)
            return Lang(TxtAfter) + QLatin1Char(' ') + FormatDatePart(*range->After());
        if (before)
            return Lang(TxtBefore) + QLatin1Char(' ') + FormatDatePart(*range->Before());
        return QString();
    }
    // This check must come before the plain TGEDCOMDate check. TGEDCOMDateApproximated is passed
    // as a TGEDCOMDate, so the later cast would also match it and the qualifier word would be
    // lost.
    if (const auto* approximated = dynamic_cast<const TGEDCOMDateApproximated*>(v))
        return DateQualifierWord(approximated->Approximated()) + QLatin1Char(' ')
               + FormatDatePart(*approximated);
    if (const auto* date = dynamic_cast<const TGEDCOMDate*>(v))
        return FormatDatePart(*date);
    // Reached when Value() matches none of the kinds, and also when it is null, because
    // dynamic_cast of null gives null.
    return QString();
}

QString LifeDatesText(const QString& birthText, const QString& deathText,
                      const QString& birthPrefix, const QString& deathPrefix)
{
    // Each date is formatted on its own. A prefix is added only when its date is not empty, and
    // CRLF is added only when both dates are present.
    const QString b = FormatDisplayDate(birthText);
    const QString e = FormatDisplayDate(deathText);
    QString out;
    if (!b.isEmpty())
        out = birthPrefix + b;
    if (!e.isEmpty()) {
        if (!out.isEmpty())
            out += QLatin1String("\r\n");
        out += deathPrefix + e;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Qualifier vocabulary

QString DateQualifierWord(int qualifier)
{
    // The seven words are consecutive in the table, "Exact" first.
    if (qualifier < 0 || qualifier >= DateQualifierCount)
        return QString();
    return Lang(static_cast<TLangKey>(TxtExact + qualifier));
}

// The list is in qualifier order, so the position of a word equals the qualifier value that
// DateQualifierWord takes.
QStringList DateQualifierWords()
{
    QStringList words;
    for (int q = 0; q < DateQualifierCount; ++q)
        words << DateQualifierWord(q);
    return words;
}

void ApplyDateParts(TGEDCOMDate& date, const TDateParts& parts)
{
    // A day of 0 or less is stored as 0. The month and the year are written only when positive, so
    // otherwise the date keeps its current month and year. The BC flag and the modifier are always
    // overwritten.
    date.SetDay(static_cast<std::uint16_t>(parts.Day > 0 ? parts.Day : 0));
    if (parts.Month > 0)
        date.SetMonth(MonthCodeOf(parts.Month));
    // The spin box holds whole numbers up to 10^9; anything beyond the field
    // (not reachable from the box) is clamped rather than wrapped.
    if (parts.Year > 0)
        date.SetYear(static_cast<std::int32_t>(std::min(std::trunc(parts.Year), 2147483647.0)));
    date.SetYearBC(parts.YearBC);
    date.SetYearModifier(parts.YearModifier);
}

TDateParts DatePartsOf(const TGEDCOMDate& date)
{
    TDateParts parts;
    parts.Day = date.Day();
    parts.Month = MonthIndexOf(date.Month());
    // Negative years are shown as 0.
    parts.Year = date.Year() < 0 ? 0 : date.Year();
    parts.YearBC = date.YearBC();
    parts.YearModifier = date.YearModifier();
    return parts;
}

std::unique_ptr<TGEDCOMCustomDate> BuildQualifiedDate(int qualifier, const TDateParts& first,
                                                      const TDateParts& second)
{
    // After and Before each fill one side of the range from `first`. Between puts `first` into
    // After() and `second` into Before().
    if (qualifier >= dqAfter && qualifier <= dqBetween) {
        auto range = std::make_unique<TGEDCOMDateRange>(nullptr, nullptr);
        if (qualifier == dqAfter) {
            ApplyDateParts(*range->After(), first);
        } else if (qualifier == dqBefore) {
            ApplyDateParts(*range->Before(), first);
        } else {
            ApplyDateParts(*range->After(), first);
            ApplyDateParts(*range->Before(), second);
        }
        return range;
    }
    auto date = std::make_unique<TGEDCOMDateApproximated>(nullptr, nullptr);
    // A qualifier outside dqExact..dqEstimated and outside the range kinds leaves Approximated()
    // at its default.
    if (qualifier >= dqExact && qualifier <= dqEstimated)
        date->SetApproximated(static_cast<TGEDCOMApproximated>(qualifier));
    ApplyDateParts(*date, first);
    return date;
}

QString BuildDateText(int qualifier, const TDateParts& first, const TDateParts& second)
{
    // The temporary date is used only to produce its text, and is freed when the call returns.
    return BuildQualifiedDate(qualifier, first, second)->StringValue();
}

TQualifiedDate ReadQualifiedDate(const QString& storedText)
{
    TQualifiedDate result;
    TGEDCOMDateValue value(nullptr, nullptr);
    value.ParseView(storedText);
    const TGEDCOMCustomDate* v = value.Value();
    // A range with neither side set returns the result with its default fields.
    if (const auto* range = dynamic_cast<const TGEDCOMDateRange*>(v)) {
        const bool after = !range->After()->IsEmpty();
        const bool before = !range->Before()->IsEmpty();
        if (after && before) {
            result.Qualifier = dqBetween;
            result.HasFirst = result.HasSecond = true;
            result.First = DatePartsOf(*range->After());
            result.Second = DatePartsOf(*range->Before());
        } else if (after) {
            result.Qualifier = dqAfter;
            result.HasFirst = true;
            result.First = DatePartsOf(*range->After());
        } else if (before) {
            result.Qualifier = dqBefore;
            result.HasFirst = true;
            result.First = DatePartsOf(*range->Before());
        }
        return result;
    }
    if (const auto* approximated = dynamic_cast<const TGEDCOMDateApproximated*>(v)) {
        result.Qualifier = approximated->Approximated();
        result.HasFirst = true;
        result.First = DatePartsOf(*approximated);
        return result;
    }
    // Periods have no matching qualifier, so the result keeps its defaults. This check must come
    // before the plain-date check in case a period is also a TGEDCOMDate.
    if (dynamic_cast<const TGEDCOMDatePeriod*>(v))
        return result;
    if (const auto* date = dynamic_cast<const TGEDCOMDate*>(v)) {
        result.Qualifier = dqExact;
        result.HasFirst = true;
        result.First = DatePartsOf(*date);
    }
    return result;
}

int QualifierIndexOf(const QString& storedText, int current)
{
    // A negative qualifier means the text gave none, and the caller's current choice is returned
    // instead.
    const int q = ReadQualifiedDate(storedText).Qualifier;
    return q < 0 ? current : q;
}
