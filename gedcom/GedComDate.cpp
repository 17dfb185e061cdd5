#include "gedcom/GedComDate.h"

#include <limits>

namespace {

inline bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline char16_t UpperChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - 32) : u;
    return c.toUpper().unicode();
}

/// True when `text` starts with `word` (ASCII capitals), ignoring case.
bool StartsWithWord(QStringView text, const char* word)
{
    qsizetype i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size() || UpperChar(text[i]) != static_cast<char16_t>(word[i]))
            return false;
    }
    return true;
}

/// True when `tail` (the text after a short digit run) is "B.C." or
/// "/" + two digits + "B.C.", in any case.
bool IsShortYearBC(QStringView tail)
{
    if (tail.size() >= 3 && tail[0] == QLatin1Char('/') && IsDigit(tail[1]) && IsDigit(tail[2]))
        tail = tail.mid(3);
    return StartsWithWord(tail, "B.C.");
}

qsizetype LeadingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    return n;
}

/// The value of an all-digit run, or -1 when it does not fit a signed 32-bit integer.
std::int64_t DigitRunValue(QStringView digits)
{
    std::int64_t value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return -1;
    }
    return value;
}

/// Looks the month code at the start of `text` up among `count` table
/// entries from `first`; returns the table position or 0.
int MatchMonth(QStringView text, int first, int count)
{
    for (int p = first; p < first + count; ++p)
        if (StartsWithWord(text, GEDCOMDateWord(p)))
            return p;
    return 0;
}

const QString* DateTagName()
{
    static const QString* const name = InternGEDCOMName(u"DATE");
    return name;
}

} // namespace

QStringView SkipSpaces(QStringView text, int limit)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == QLatin1Char(' ') && (limit <= 0 || n < limit))
        ++n;
    return text.mid(n);
}

QString SkipSpaces(const QString& text, int limit)
{
    const qsizetype skipped = text.size() - SkipSpaces(QStringView(text), limit).size();
    return skipped == 0 ? text : text.mid(skipped);
}

int MonthIndexOf(QStringView code)
{
    if (code.size() != 3)
        return 0;
    for (int m = 1; m <= 12; ++m)
        if (StartsWithWord(code, GEDCOMDateWord(m)))
            return m;
    return 0;
}

QString MonthCodeOf(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return QLatin1String(GEDCOMDateWord(month));
}

// ---------------------------------------------------------------------------
// TGEDCOMCustomDate

TGEDCOMCustomDate::TGEDCOMCustomDate(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMTag(owner, parent)
{
    FName = DateTagName();
}

QString TGEDCOMCustomDate::ParseString(const QString& text)
{
    return ParseView(text).toString();
}

// ---------------------------------------------------------------------------
// TGEDCOMDate

std::unique_ptr<TGEDCOMDate> TGEDCOMDate::CreateFromString(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                           const QString& text)
{
    auto date = std::make_unique<TGEDCOMDate>(owner, parent);
    date->ParseView(text);
    return date;
}

QStringView TGEDCOMDate::ParseDate(QStringView s)
{
    FDateCalendar = dcGregorian;
    FYear = -1;
    FYearBC = false;
    FYearModifier.Clear();
    FMonth.Clear();
    FDay = 0;
    if (s.isEmpty())
        return s;

    s = SkipSpaces(s);

    // Calendar escape, compared exactly; an unknown one is left in place.
    if (s.startsWith(u"@#")) {
        const qsizetype close = s.indexOf(QLatin1Char('@'), 2);
        if (close >= 0) {
            const QStringView candidate = s.left(close + 1);
            for (int c = dcGregorian; c <= dcUnknown; ++c) {
                if (candidate == QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + c))) {
                    FDateCalendar = static_cast<TGEDCOMCalendar>(c);
                    s = s.mid(close + 1);
                    break;
                }
            }
        }
    }
    s = SkipSpaces(s);

    // Day: one or two digits. Digits directly followed by "B.C." (or by a
    // dual-year modifier and "B.C.") are a year instead: that is how a year
    // below 100 before Christ is written, and it must read back as one.
    const qsizetype dayDigits = LeadingDigits(s);
    if ((dayDigits == 1 || dayDigits == 2) && !IsShortYearBC(s.mid(dayDigits))) {
        FDay = static_cast<std::uint16_t>(DigitRunValue(s.left(dayDigits)));
        s = s.mid(dayDigits);
    }
    s = SkipSpaces(s);

    // Month, from the calendar's own codes.
    int position = 0;
    if (FDateCalendar == dcHebrew)
        position = MatchMonth(s, GEDCOMFirstHebrewMonth, 13);
    else if (FDateCalendar == dcFrench)
        position = MatchMonth(s, GEDCOMFirstFrenchMonth, 13);
    else
        position = MatchMonth(s, GEDCOMFirstGregorianMonth, 12);
    if (position > 0) {
        const char* code = GEDCOMDateWord(position);
        FMonth.Assign(QString::fromLatin1(code));
        s = s.mid(static_cast<qsizetype>(std::char_traits<char>::length(code)));
    }
    s = SkipSpaces(s);

    // Year: a digit run of any length. One too large for the field is not
    // a year at all and stays in the remainder (it must not fail the parse).
    const qsizetype yearDigits = LeadingDigits(s);
    if (yearDigits > 0) {
        const std::int64_t value = DigitRunValue(s.left(yearDigits));
        if (value >= 0) {
            FYear = static_cast<std::int32_t>(value);
            s = s.mid(yearDigits);
        }
    }
    if (s.size() >= 3 && s[0] == QLatin1Char('/') && IsDigit(s[1]) && IsDigit(s[2])) {
        FYearModifier.Assign(s.mid(1, 2));
        s = s.mid(3);
    }
    if (StartsWithWord(s, "B.C.")) {
        FYearBC = true;
        s = s.mid(4);
    }
    return s;
}

QStringView TGEDCOMDate::ParseView(QStringView text)
{
    return ParseDate(text);
}

void TGEDCOMDate::AppendDateText(QString& out) const
{
    if (FDateCalendar != dcGregorian) {
        out += QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + FDateCalendar));
        out += QLatin1Char(' ');
    }
    if (FDay != 0) {
        out += QString::number(FDay);
        out += QLatin1Char(' ');
    }
    if (!FMonth.IsEmpty()) {
        out += FMonth.ToString();
        out += QLatin1Char(' ');
    }
    if (FYear != -1) {
        out += QString::number(FYear);
        if (FDateCalendar == dcGregorian && !FYearModifier.IsEmpty()) {
            out += QLatin1Char('/');
            out += FYearModifier.ToString();
        }
        if (FYearBC)
            out += QLatin1String("B.C.");
    }
}

QString TGEDCOMDate::StringValue() const
{
    QString out;
    AppendDateText(out);
    return out;
}

bool TGEDCOMDate::IsEmpty() const
{
    return IsEmptyTag() && FYear <= -1 && FMonth.IsEmpty() && FDay == 0;
}

void TGEDCOMDate::Clear()
{
    TGEDCOMCustomTag::Clear();
    ParseDate(QStringView());
}

void TGEDCOMDate::Assign(const TGEDCOMCustomTag* source)
{
    const auto* date = dynamic_cast<const TGEDCOMDate*>(source);
    if (!date) {
        TGEDCOMCustomDate::Assign(source);
        return;
    }
    if (date == this)
        return;
    FDateCalendar = date->FDateCalendar;
    FYear = date->FYear;
    FYearBC = date->FYearBC;
    FYearModifier = date->FYearModifier;
    FMonth = date->FMonth;
    FDay = date->FDay;
}

// ---------------------------------------------------------------------------
// TGEDCOMDateApproximated

QString TGEDCOMDateApproximated::StringValue() const
{
    QString out;
    if (FDateApproximated != daExact) {
        out += QLatin1String(GEDCOMApproximatedKeywords[FDateApproximated]);
        out += QLatin1Char(' ');
    }
    AppendDateText(out);
    return out;
}

QStringView TGEDCOMDateApproximated::ParseView(QStringView s)
{
    // A new text decides the qualifier afresh; a value read before must
    // not leave its keyword behind.
    FDateApproximated = daExact;
    s = SkipSpaces(s);
    for (int a = daAbout; a <= daEstimated; ++a) {
        if (StartsWithWord(s, GEDCOMApproximatedKeywords[a])) {
            FDateApproximated = static_cast<TGEDCOMApproximated>(a);
            s = s.mid(3);
            break;
        }
    }
    s = SkipSpaces(s);
    return ParseDate(s);
}

void TGEDCOMDateApproximated::Clear()
{
    TGEDCOMDate::Clear();
    FDateApproximated = daExact;
}

// ---------------------------------------------------------------------------
// TGEDCOMDateInterpreted

QString TGEDCOMDateInterpreted::StringValue() const
{
    QString out = QStringLiteral("INT ");
    AppendDateText(out);
    out += QLatin1String(" (");
    out += FDatePhrase.ToString();
    out += QLatin1Char(')');
    return out;
}

QStringView TGEDCOMDateInterpreted::ParseView(QStringView s)
{
    FDatePhrase.Clear();
    s = SkipSpaces(s);
    if (StartsWithWord(s, "INT"))
        s = s.mid(3);
    s = SkipSpaces(s);
    s = ParseDate(s);
    s = SkipSpaces(s);
    if (s.size() >= 2 && s[0] == QLatin1Char('(')) {
        int depth = 1;
        for (qsizetype i = 1; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('(')) {
                ++depth;
            } else if (s[i] == QLatin1Char(')') && --depth == 0) {
                FDatePhrase.Assign(s.mid(1, i - 1));
                return s.mid(i + 1);
            }
        }
        // Unbalanced: the rest is the phrase, without a final ")".
        QStringView rest = s.mid(1);
        if (rest.endsWith(QLatin1Char(')')))
            rest.chop(1);
        FDatePhrase.Assign(rest);
        return s.mid(s.size());
    }
    return s;
}

void TGEDCOMDateInterpreted::Clear()
{
    TGEDCOMDate::Clear();
    FDatePhrase.Clear();
}

// ---------------------------------------------------------------------------
// TGEDCOMDatePeriod

TGEDCOMDatePeriod::TGEDCOMDatePeriod(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMCustomDate(owner, parent)
    , FDateFrom(std::make_unique<TGEDCOMDate>(owner, this))
    , FDateTo(std::make_unique<TGEDCOMDate>(owner, this))
{
}

QString TGEDCOMDatePeriod::StringValue() const
{
    const bool from = !FDateFrom->IsEmpty();
    const bool to = !FDateTo->IsEmpty();
    QString out;
    if (from) {
        out += QLatin1String("FROM ");
        out += FDateFrom->StringValue();
        if (to)
            out += QLatin1String(" TO ");
    } else if (to) {
        out += QLatin1String("TO ");
    }
    if (to)
        out += FDateTo->StringValue();
    return out;
}

QStringView TGEDCOMDatePeriod::ParseView(QStringView s)
{
    // Both ends are read afresh, so that a period read before leaves nothing behind.
    FDateFrom->Clear();
    FDateTo->Clear();
    if (StartsWithWord(s, "FROM")) {
        s = SkipSpaces(s.mid(4));
        s = FDateFrom->ParseView(s);
        s = SkipSpaces(s);
    }
    if (StartsWithWord(s, "TO")) {
        s = SkipSpaces(s.mid(2));
        s = FDateTo->ParseView(s);
    }
    return s;
}

bool TGEDCOMDatePeriod::IsEmpty() const
{
    return IsEmptyTag() && FDateFrom->IsEmpty() && FDateTo->IsEmpty();
}

void TGEDCOMDatePeriod::Clear()
{
    TGEDCOMCustomTag::Clear();
    FDateFrom->Clear();
    FDateTo->Clear();
}

// ---------------------------------------------------------------------------
// TGEDCOMDateRange

TGEDCOMDateRange::TGEDCOMDateRange(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMCustomDate(owner, parent)
    , FDateAfter(std::make_unique<TGEDCOMDate>(owner, this))
    , FDateBefore(std::make_unique<TGEDCOMDate>(owner, this))
{
}

QString TGEDCOMDateRange::StringValue() const
{
    const bool after = !FDateAfter->IsEmpty();
    const bool before = !FDateBefore->IsEmpty();
    QString out;
    if (after && before) {
        out += QLatin1String("BET ");
        out += FDateAfter->StringValue();
        out += QLatin1String(" AND ");
        out += FDateBefore->StringValue();
    } else if (after) {
        out += QLatin1String("AFT ");
        out += FDateAfter->StringValue();
    } else if (before) {
        out += QLatin1String("BEF ");
        out += FDateBefore->StringValue();
    }
    return out;
}

QStringView TGEDCOMDateRange::ParseView(QStringView s)
{
    FDateAfter->Clear();
    FDateBefore->Clear();
    if (StartsWithWord(s, "AFT")) {
        s = FDateAfter->ParseView(SkipSpaces(s.mid(3)));
    } else if (StartsWithWord(s, "BEF")) {
        s = FDateBefore->ParseView(SkipSpaces(s.mid(3)));
    } else if (StartsWithWord(s, "BET")) {
        s = FDateAfter->ParseView(SkipSpaces(s.mid(3)));
        s = SkipSpaces(s);
        if (StartsWithWord(s, "AND"))
            s = FDateBefore->ParseView(SkipSpaces(s.mid(3)));
    }
    return s;
}

bool TGEDCOMDateRange::IsEmpty() const
{
    return IsEmptyTag() && FDateAfter->IsEmpty() && FDateBefore->IsEmpty();
}

void TGEDCOMDateRange::Clear()
{
    TGEDCOMCustomTag::Clear();
    FDateAfter->Clear();
    FDateBefore->Clear();
}

// ---------------------------------------------------------------------------
// TGEDCOMDateValue

TGEDCOMDateValue::~TGEDCOMDateValue() = default;

std::unique_ptr<TGEDCOMDateValue> TGEDCOMDateValue::CreateFromString(TGEDCOMTree* owner,
                                                                     TGEDCOMObject* parent,
                                                                     const QString& text)
{
    auto value = std::make_unique<TGEDCOMDateValue>(owner, parent);
    value->ParseView(text);
    return value;
}

QStringView TGEDCOMDateValue::ParseView(QStringView text)
{
    FValue.reset();
    // The class is chosen on the text as it stands (leading spaces included).
    if (StartsWithWord(text, "ABT") || StartsWithWord(text, "CAL") || StartsWithWord(text, "EST"))
        FValue = std::make_unique<TGEDCOMDateApproximated>(FOwner, this);
    else if (StartsWithWord(text, "INT"))
        FValue = std::make_unique<TGEDCOMDateInterpreted>(FOwner, this);
    else if (StartsWithWord(text, "AFT") || StartsWithWord(text, "BEF") || StartsWithWord(text, "BET"))
        FValue = std::make_unique<TGEDCOMDateRange>(FOwner, this);
    else if (StartsWithWord(text, "FROM") || StartsWithWord(text, "TO"))
        FValue = std::make_unique<TGEDCOMDatePeriod>(FOwner, this);
    else
        FValue = std::make_unique<TGEDCOMDate>(FOwner, this);
    return FValue->ParseView(text);
}

QString TGEDCOMDateValue::StringValue() const
{
    return FValue ? FValue->StringValue() : QString();
}

bool TGEDCOMDateValue::IsEmpty() const
{
    return !FValue || FValue->IsEmpty();
}

void TGEDCOMDateValue::Clear()
{
    TGEDCOMCustomTag::Clear();
    FValue.reset();
}
