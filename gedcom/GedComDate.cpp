#include "gedcom/GedComDate.h"

#include <QVarLengthArray>

#include <algorithm>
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

inline bool IsLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    return c.isLetter();
}

/// StartsWithWord for a whole word: no letter may follow it ("DEC" is not
/// the start of "DECEASED", nor "JAN" of "JANUARY").
bool StartsWithWholeWord(QStringView text, const char* word)
{
    if (!StartsWithWord(text, word))
        return false;
    const auto length = static_cast<qsizetype>(std::char_traits<char>::length(word));
    return length == text.size() || !IsLetter(text[length]);
}

/// The length of a before-Christ mark at the start of `text`: "B.C." as the
/// writer puts it, or the words "BC" and "BCE"; 0 when there is none.
qsizetype BCMarkLength(QStringView text)
{
    if (text.isEmpty() || UpperChar(text[0]) != u'B')
        return 0;
    if (StartsWithWord(text, "B.C."))
        return 4;
    if (StartsWithWholeWord(text, "BCE"))
        return 3;
    if (StartsWithWholeWord(text, "BC"))
        return 2;
    return 0;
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
        if (StartsWithWholeWord(text, GEDCOMDateWord(p)))
            return p;
    return 0;
}

/// The month code of `calendar` at the start of `text`: its table position or 0.
int MatchCalendarMonth(QStringView text, TGEDCOMCalendar calendar)
{
    if (calendar == dcHebrew)
        return MatchMonth(text, GEDCOMFirstHebrewMonth, 13);
    if (calendar == dcFrench)
        return MatchMonth(text, GEDCOMFirstFrenchMonth, 13);
    return MatchMonth(text, GEDCOMFirstGregorianMonth, 12);
}

/// Whether one or two digits are a day rather than a year, when no month
/// follows them: `rest` is the text after the digits. They are a day when
/// the writer's space after a day follows: "5 " at the end, "5 1900", "5  AND
/// ..." (the space after the day and the one before the next word).
/// Otherwise they are a year: "12", "BET 1 AND 99", "44B.C.", "44 B.C.",
/// "99/46". (A following month always makes them a day.)
bool IsDayWithoutMonth(QStringView rest)
{
    if (rest.isEmpty() || rest[0] != QLatin1Char(' '))
        return false;
    const QStringView next = SkipSpaces(rest);
    if (next.isEmpty() || IsDigit(next[0]))
        return true;
    return rest.size() >= 2 && rest[1] == QLatin1Char(' ');
}

/// Reads "(phrase)" at the start of `s` (which starts with "(") into
/// `phrase`: up to the ")" that balances the first "(", or, unbalanced, the
/// whole rest without a final ")". Returns what follows.
QStringView ReadPhrase(QStringView s, TCompactText& phrase)
{
    int depth = 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('(')) {
            ++depth;
        } else if (s[i] == QLatin1Char(')') && --depth == 0) {
            phrase.Assign(s.mid(1, i - 1));
            return s.mid(i + 1);
        }
    }
    QStringView rest = s.mid(1);
    if (rest.endsWith(QLatin1Char(')')))
        rest.chop(1);
    phrase.Assign(rest);
    return s.mid(s.size());
}

/// Appends the decimal digits of `value` (a day or a year, not negative)
/// without a temporary string: the writer runs once per date of an import.
void AppendNumber(QString& out, std::int64_t value)
{
    char digits[24];
    int n = 0;
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < static_cast<int>(sizeof digits));
    out += QLatin1StringView(digits + sizeof digits - n, n);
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

    // Day: one or two digits that a month follows, or the writer's space
    // after a day (IsDayWithoutMonth); otherwise they are the year.
    const qsizetype dayDigits = LeadingDigits(s);
    int position = 0; // the month's table position
    if (dayDigits == 1 || dayDigits == 2) {
        const QStringView rest = s.mid(dayDigits);
        const QStringView next = SkipSpaces(rest);
        position = MatchCalendarMonth(next, FDateCalendar);
        if (position > 0 || IsDayWithoutMonth(rest)) {
            FDay = static_cast<std::uint16_t>(DigitRunValue(s.left(dayDigits)));
            s = next;
        }
    } else if (dayDigits == 0) {
        position = MatchCalendarMonth(s, FDateCalendar);
    }

    // Month, from the calendar's own codes, as a whole word.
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
    // The writer puts "B.C." right after the digits; files also write it
    // after a space, and as "BC" or "BCE". Only a year carries the mark.
    if (StartsWithWord(s, "B.C.")) {
        FYearBC = true;
        s = s.mid(4);
    } else if (FYear >= 0) {
        const QStringView mark = SkipSpaces(s);
        if (const qsizetype length = BCMarkLength(mark); length > 0) {
            FYearBC = true;
            s = mark.mid(length);
        }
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
        AppendNumber(out, FDay);
        out += QLatin1Char(' ');
    }
    if (!FMonth.IsEmpty()) {
        out += FMonth.ToString();
        out += QLatin1Char(' ');
    }
    if (FYear != -1) {
        AppendNumber(out, FYear);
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
    out.reserve(24);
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
    if (s.size() >= 2 && s[0] == QLatin1Char('('))
        return ReadPhrase(s, FDatePhrase);
    return s;
}

void TGEDCOMDateInterpreted::Clear()
{
    TGEDCOMDate::Clear();
    FDatePhrase.Clear();
}

// ---------------------------------------------------------------------------
// TGEDCOMDatePhrase

QString TGEDCOMDatePhrase::StringValue() const
{
    if (FDatePhrase.IsEmpty())
        return QString();
    return QLatin1Char('(') + FDatePhrase.ToString() + QLatin1Char(')');
}

QStringView TGEDCOMDatePhrase::ParseView(QStringView s)
{
    FDatePhrase.Clear();
    s = SkipSpaces(s);
    if (s.startsWith(QLatin1Char('(')))
        return ReadPhrase(s, FDatePhrase);
    return s;
}

bool TGEDCOMDatePhrase::IsEmpty() const
{
    return IsEmptyTag() && FDatePhrase.IsEmpty();
}

void TGEDCOMDatePhrase::Clear()
{
    TGEDCOMCustomTag::Clear();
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
    else if (text.startsWith(QLatin1Char('(')))
        FValue = std::make_unique<TGEDCOMDatePhrase>(FOwner, this);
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

// ---------------------------------------------------------------------------
// Dates as files write them

namespace {

/// Spaces, tabs, no-break spaces and control characters: what separates the
/// words of a date in a file.
inline bool IsBlankChar(QChar c)
{
    return c.unicode() <= u' ' || c.unicode() == 0x00A0;
}

/// `text` without outer blanks and with every run of blanks inside made one
/// space. Returns a view of
/// `text` itself when nothing needs to change, else of `storage`.
QStringView TidyDateText(QStringView text, QString& storage)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlankChar(text[b]))
        ++b;
    while (e > b && IsBlankChar(text[e - 1]))
        --e;
    text = text.mid(b, e - b);
    bool tidy = true;
    for (qsizetype i = 0; i < text.size() && tidy; ++i) {
        if (IsBlankChar(text[i]))
            tidy = text[i] == QLatin1Char(' ') && !IsBlankChar(text[i + 1]);
    }
    if (tidy)
        return text;
    storage.clear();
    storage.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsBlankChar(text[i]))
            storage += text[i];
        else if (!IsBlankChar(text[i - 1]))
            storage += QLatin1Char(' ');
    }
    return storage;
}

bool IsBlankText(QStringView text)
{
    for (QChar c : text)
        if (!IsBlankChar(c))
            return false;
    return true;
}

using TDateChars = QVarLengthArray<char16_t, 64>;

/// The form of a date text that SameDateText compares: words in capitals
/// separated by one space, numbers without leading zeros, "B.C." joined to
/// the year before it, the Gregorian escape left out.
void CanonicalDateText(QStringView text, TDateChars& out)
{
    // Never longer than the text: written straight into the buffer.
    out.resize(text.size());
    char16_t* const first = out.data();
    char16_t* o = first;
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    const QStringView gregorian = u"@#DGREGORIAN@";
    while (p < end) {
        while (p < end && IsBlankChar(*p))
            ++p;
        const QChar* wordEnd = p;
        while (wordEnd < end && !IsBlankChar(*wordEnd))
            ++wordEnd;
        if (wordEnd == p)
            break;
        const QStringView word(p, wordEnd - p);
        p = wordEnd;
        if (word.size() == gregorian.size() && word == gregorian)
            continue;
        if (o != first && !(word.size() == 4 && StartsWithWord(word, "B.C.")))
            *o++ = u' ';
        bool inNumber = false;
        for (qsizetype k = 0; k < word.size(); ++k) {
            const QChar c = word[k];
            if (IsDigit(c)) {
                // A zero that starts a number and is not its last digit is left out.
                if (!inNumber && c == QLatin1Char('0') && k + 1 < word.size() && IsDigit(word[k + 1]))
                    continue;
                inNumber = true;
            } else {
                inNumber = false;
            }
            *o++ = UpperChar(c);
        }
    }
    out.resize(o - first);
}

// ---------------------------------------------------------------------------
// The common forms outside the grammar. The text is cut into tokens and read
// by a small grammar of its own that writes the standard text; the date
// classes then read that text like any other, so that what is stored always
// follows the one grammar of the classes.

struct TDateToken
{
    enum TKind : std::uint8_t { Word, Number, Escape, Phrase, Mark };
    TKind Kind;
    bool SpaceBefore;
    QStringView Text;
};

constexpr qsizetype MaxDateTokens = 24;
using TDateTokens = QVarLengthArray<TDateToken, MaxDateTokens>;

/// Splits a tidy date text into words (letters, or "B.C."), numbers,
/// calendar escapes, phrases in parentheses and single marks. False when the
/// text has more tokens than any date.
bool TokeniseDate(QStringView s, TDateTokens& out)
{
    qsizetype i = 0;
    for (;;) {
        bool space = false;
        while (i < s.size() && s[i] == QLatin1Char(' ')) {
            ++i;
            space = true;
        }
        if (i >= s.size())
            return true;
        if (out.size() == MaxDateTokens)
            return false;
        const qsizetype start = i;
        const QChar c = s[i];
        TDateToken::TKind kind = TDateToken::Mark;
        if (IsDigit(c)) {
            kind = TDateToken::Number;
            while (i < s.size() && IsDigit(s[i]))
                ++i;
        } else if (StartsWithWord(s.mid(i), "B.C.")) {
            kind = TDateToken::Word;
            i += 4;
        } else if (IsLetter(c)) {
            kind = TDateToken::Word;
            while (i < s.size() && IsLetter(s[i]))
                ++i;
        } else if (c == QLatin1Char('@') && i + 1 < s.size() && s[i + 1] == QLatin1Char('#')
                   && s.indexOf(QLatin1Char('@'), i + 2) > 0) {
            kind = TDateToken::Escape;
            i = s.indexOf(QLatin1Char('@'), i + 2) + 1;
        } else if (c == QLatin1Char('(')) {
            kind = TDateToken::Phrase;
            TCompactText ignored;
            i = s.size() - ReadPhrase(s.mid(i), ignored).size();
        } else {
            ++i;
        }
        out.append({kind, space, s.mid(start, i - start)});
    }
}

/// Words that stand for a keyword of the grammar.
enum TDateKeyword : std::uint8_t { kwNone, kwAbout, kwCalculated, kwEstimated, kwBefore, kwAfter,
                                   kwBetween, kwAnd, kwFrom, kwTo, kwInterpreted };

TDateKeyword KeywordOf(QStringView word)
{
    struct TEntry
    {
        const char* Word;
        TDateKeyword Keyword;
    };
    static constexpr TEntry entries[] = {
        {"ABT", kwAbout},       {"ABOUT", kwAbout},         {"C", kwAbout},        {"CA", kwAbout},
        {"CIRCA", kwAbout},     {"CAL", kwCalculated},      {"CALCULATED", kwCalculated},
        {"EST", kwEstimated},   {"ESTIMATED", kwEstimated}, {"BEF", kwBefore},     {"BEFORE", kwBefore},
        {"AFT", kwAfter},       {"AFTER", kwAfter},         {"BET", kwBetween},    {"BETWEEN", kwBetween},
        {"AND", kwAnd},         {"FROM", kwFrom},           {"TO", kwTo},          {"INT", kwInterpreted},
    };
    for (const TEntry& e : entries)
        if (word.size() == static_cast<qsizetype>(std::char_traits<char>::length(e.Word)) && StartsWithWord(word, e.Word))
            return e.Keyword;
    return kwNone;
}

/// The grammar's word for a keyword.
const char* StandardKeyword(TDateKeyword keyword)
{
    static constexpr const char* words[] = {"", "ABT", "CAL", "EST", "BEF", "AFT", "BET", "AND", "FROM", "TO", "INT"};
    return words[keyword];
}

/// The calendar of an escape, or -1 for one that is not known.
int CalendarOfEscape(QStringView escape)
{
    for (int c = dcGregorian; c <= dcUnknown; ++c)
        if (escape == QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + c)))
            return c;
    return -1;
}

/// The Gregorian month a word names: its code, its English name, or "SEPT"; 0 for none.
int GregorianMonthOfWord(QStringView word)
{
    static constexpr const char* names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                            "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    for (int m = 1; m <= 12; ++m) {
        const char* name = names[m - 1];
        if ((word.size() == 3 && StartsWithWord(word, GEDCOMDateWord(m)))
            || (word.size() == static_cast<qsizetype>(std::char_traits<char>::length(name)) && StartsWithWord(word, name)))
            return m;
    }
    return word.size() == 4 && StartsWithWord(word, "SEPT") ? 9 : 0;
}

/// Reads the tokens of a date text in the common forms and writes the
/// standard text of what they say.
class TCommonFormReader
{
public:
    explicit TCommonFormReader(const TDateTokens& tokens) : FTokens(tokens) {}

    /// The standard text in `out`; false when the tokens are no date this
    /// reader is certain of.
    bool Read(QString& out);

private:
    static constexpr int NoCalendar = -1;

    const TDateToken* At(qsizetype ahead = 0) const
    {
        const qsizetype i = FPos + ahead;
        return i < FTokens.size() ? &FTokens[i] : nullptr;
    }
    bool IsKind(qsizetype ahead, TDateToken::TKind kind) const
    {
        const TDateToken* t = At(ahead);
        return t && t->Kind == kind;
    }
    /// A mark `c` at `ahead`; `joined` asks for no space before it.
    bool IsMark(qsizetype ahead, char16_t c, bool joined) const
    {
        const TDateToken* t = At(ahead);
        return t && t->Kind == TDateToken::Mark && t->Text[0] == c && (!joined || !t->SpaceBefore);
    }
    bool IsNumber(qsizetype ahead, qsizetype minDigits, qsizetype maxDigits) const
    {
        const TDateToken* t = At(ahead);
        return t && t->Kind == TDateToken::Number && t->Text.size() >= minDigits && t->Text.size() <= maxDigits;
    }
    int NumberAt(qsizetype ahead) const { return static_cast<int>(DigitRunValue(At(ahead)->Text.left(9))); }
    TDateKeyword KeywordAt(qsizetype ahead = 0) const
    {
        const TDateToken* t = At(ahead);
        return t && t->Kind == TDateToken::Word ? KeywordOf(t->Text) : kwNone;
    }
    /// Takes the keyword word, and a dot written straight after it.
    void TakeKeyword()
    {
        ++FPos;
        if (IsMark(0, u'.', true))
            ++FPos;
    }
    /// The month table position the word at `ahead` names in `calendar`
    /// (NoCalendar: any, and the calendar follows from the month), or 0.
    int MonthAt(qsizetype ahead, int& calendar) const;
    /// Appends the standard text of the date at the current token; on
    /// failure nothing is taken.
    bool TakeDate(QString& out, int calendar);
    bool TakeDateParts(QString& out, int calendar);
    bool TakeYear(QString& out);

    const TDateTokens& FTokens;
    qsizetype FPos = 0;
};

int TCommonFormReader::MonthAt(qsizetype ahead, int& calendar) const
{
    if (!IsKind(ahead, TDateToken::Word))
        return 0;
    const QStringView word = At(ahead)->Text;
    if (calendar == NoCalendar || calendar == dcFrench) {
        if (const int p = MatchMonth(word, GEDCOMFirstFrenchMonth, 13); p > 0 && word.size() == 4) {
            calendar = dcFrench;
            return p;
        }
    }
    if (calendar == NoCalendar || calendar == dcHebrew) {
        if (const int p = MatchMonth(word, GEDCOMFirstHebrewMonth, 13); p > 0 && word.size() == 3) {
            calendar = dcHebrew;
            return p;
        }
    }
    if (calendar != dcFrench && calendar != dcHebrew)
        return GregorianMonthOfWord(word);
    return 0;
}

bool TCommonFormReader::TakeYear(QString& out)
{
    if (!IsNumber(0, 1, 10))
        return false;
    out += At()->Text;
    ++FPos;
    if (IsMark(0, u'/', true) && IsNumber(1, 2, 2) && !At(1)->SpaceBefore) {
        out += QLatin1Char('/');
        out += At(1)->Text;
        FPos += 2;
    }
    if (IsKind(0, TDateToken::Word) && BCMarkLength(At()->Text) == At()->Text.size()) {
        out += QLatin1String("B.C.");
        ++FPos;
    }
    return true;
}

bool TCommonFormReader::TakeDate(QString& out, int calendar)
{
    const qsizetype start = out.size();
    const qsizetype startPos = FPos;
    if (!TakeDateParts(out, calendar)) {
        FPos = startPos;
        out.truncate(start);
        return false;
    }
    return true;
}

bool TCommonFormReader::TakeDateParts(QString& out, int calendar)
{
    const qsizetype start = out.size();
    if (IsKind(0, TDateToken::Escape)) {
        calendar = CalendarOfEscape(At()->Text);
        if (calendar < 0)
            return false;
        ++FPos;
    }
    const bool escapeGiven = calendar != NoCalendar;
    int day = 0;
    int month = 0; // table position
    QString year;

    if (IsNumber(0, 3, 4) && IsMark(1, u'-', true) && IsNumber(2, 1, 2) && !At(2)->SpaceBefore) {
        // 1900-01-01, 1900-01 (a month or day out of range is no such date)
        const int m = NumberAt(2);
        if (m < 1 || m > 12)
            return false;
        if (IsMark(3, u'-', true) && IsNumber(4, 1, 2) && !At(4)->SpaceBefore) {
            day = NumberAt(4);
            if (day < 1 || day > 31)
                return false;
        }
        year = At()->Text.toString();
        month = m;
        FPos += day > 0 ? 5 : 3;
    } else if (IsNumber(0, 1, 2) && (IsMark(1, u'/', true) || IsMark(1, u'.', true))
               && IsNumber(2, 1, 2) && !At(2)->SpaceBefore && IsMark(3, At(1)->Text[0].unicode(), true)
               && IsNumber(4, 3, 4) && !At(4)->SpaceBefore) {
        // 14/11/1931, 14.11.1931: a part over 12 is the day; the same
        // number twice is either. Any other order is not certain.
        const int a = NumberAt(0), b = NumberAt(2);
        if (a == b && a >= 1 && a <= 12) {
            day = month = a;
        } else if (a > 12 && a <= 31 && b >= 1 && b <= 12) {
            day = a;
            month = b;
        } else if (b > 12 && b <= 31 && a >= 1 && a <= 12) {
            day = b;
            month = a;
        } else {
            return false;
        }
        year = At(4)->Text.toString();
        FPos += 5;
    } else if (IsNumber(0, 1, 2) && MonthAt(1, calendar) > 0) {
        // 1 January 1900, 1 SEPT 1900, 1 JAN
        day = NumberAt(0);
        month = MonthAt(1, calendar);
        FPos += 2;
        if (IsMark(0, u'.', true))
            ++FPos;
        if (IsNumber(0, 1, 10) && !TakeYear(year))
            return false;
    } else if (MonthAt(0, calendar) > 0) {
        month = MonthAt(0, calendar);
        ++FPos;
        if (IsMark(0, u'.', true))
            ++FPos;
        if (IsNumber(0, 1, 2) && (IsMark(1, u',', true) || IsNumber(1, 3, 10))) {
            // Jan 1, 1900; January 1 1900
            day = NumberAt(0);
            FPos += IsMark(1, u',', true) ? 2 : 1;
            if (!TakeYear(year))
                return false;
        } else if (IsNumber(0, 1, 10)) {
            TakeYear(year);
        }
    } else if (!TakeYear(year)) {
        return false;
    }

    // French and Hebrew months carry their calendar even where the file
    // wrote no escape: their codes belong to no other calendar.
    if (escapeGiven || calendar == dcFrench || calendar == dcHebrew) {
        if (calendar != dcGregorian) {
            out += QLatin1String(GEDCOMDateWord(GEDCOMFirstCalendarEscape + calendar));
            out += QLatin1Char(' ');
        }
    }
    if (day > 0) {
        out += QString::number(day);
        out += QLatin1Char(' ');
    }
    if (month > 0) {
        out += QLatin1String(GEDCOMDateWord(month));
        out += QLatin1Char(' ');
    }
    out += year;
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out.size() > start;
}

bool TCommonFormReader::Read(QString& out)
{
    out.clear();
    FPos = 0;
    // A calendar escape before the keyword holds for every date after it.
    int calendar = NoCalendar;
    if (IsKind(0, TDateToken::Escape) && KeywordAt(1) != kwNone) {
        calendar = CalendarOfEscape(At()->Text);
        if (calendar < 0)
            return false;
        ++FPos;
    }
    const TDateKeyword keyword = KeywordAt();
    if (keyword == kwAnd)
        return false;
    if (keyword == kwNone) {
        if (IsKind(0, TDateToken::Phrase) && FTokens.size() == FPos + 1) {
            out = At()->Text.toString();
            ++FPos;
            return true;
        }
        if (!TakeDate(out, calendar))
            return false;
        if (IsMark(0, u'?', false)) {
            // "1850?": the writer's doubt, which the grammar calls "about".
            out.prepend(QLatin1String("ABT "));
            ++FPos;
        }
        return FPos == FTokens.size();
    }

    TakeKeyword();
    out = QLatin1String(StandardKeyword(keyword)) + QLatin1Char(' ');
    // An interpreted date may be the phrase alone.
    if (!TakeDate(out, calendar) && keyword != kwInterpreted)
        return false;
    if (keyword == kwBetween || keyword == kwFrom) {
        // The second date: after "AND" / "TO", or after a dash ("1900 - 1910").
        const TDateKeyword joint = keyword == kwBetween ? kwAnd : kwTo;
        if (KeywordAt() == joint) {
            TakeKeyword();
        } else if (IsMark(0, u'-', false)) {
            ++FPos;
        } else {
            // A period may have no end; a range between one date is none.
            return keyword == kwFrom && FPos == FTokens.size();
        }
        out += QLatin1Char(' ') + QLatin1String(StandardKeyword(joint)) + QLatin1Char(' ');
        if (!TakeDate(out, calendar))
            return false;
    } else if (keyword == kwInterpreted && IsKind(0, TDateToken::Phrase)) {
        out += QLatin1Char(' ');
        out += At()->Text;
        ++FPos;
    }
    return FPos == FTokens.size();
}

/// The standard text of a date in one of the common forms; false when the
/// text is in none of them.
bool ReadCommonForm(QStringView text, QString& standard)
{
    TDateTokens tokens;
    if (!TokeniseDate(text, tokens))
        return false;
    return TCommonFormReader(tokens).Read(standard);
}

/// True when `rest` is one phrase in parentheses and nothing more.
bool IsPhraseOnly(QStringView rest)
{
    rest = SkipSpaces(rest);
    if (!rest.startsWith(QLatin1Char('(')))
        return false;
    TCompactText ignored;
    return IsBlankText(ReadPhrase(rest, ignored));
}

} // namespace

bool SameDateText(QStringView a, QStringView b)
{
    TDateChars ca, cb;
    CanonicalDateText(a, ca);
    CanonicalDateText(b, cb);
    return ca.size() == cb.size() && std::equal(ca.begin(), ca.end(), cb.begin());
}

TFileDateReading ReadFileDate(TGEDCOMCustomDate& date, QStringView fileText)
{
    QString tidied;
    const QStringView text = TidyDateText(fileText, tidied);
    if (IsBlankText(date.ParseView(text)) && SameDateText(date.StringValue(), text))
        return TFileDateReading::Kept;

    QString standard;
    if (ReadCommonForm(text, standard) && IsBlankText(date.ParseView(standard)) && !date.IsEmpty())
        return SameDateText(date.StringValue(), standard) ? TFileDateReading::Normalised : TFileDateReading::Changed;

    // Within the grammar, but not all of it kept ("BET 1900" is stored as
    // "AFT 1900"), or a date followed by words in parentheses: the fields
    // keep what they can. Any other text left over means the reading is not
    // a date: a part of it would mislead ("DECEASED" is no December).
    const QStringView rest = date.ParseView(text);
    if (!date.IsEmpty() && (IsBlankText(rest) || IsPhraseOnly(rest)))
        return TFileDateReading::Changed;
    date.Clear();
    return TFileDateReading::NotADate;
}

TFileDateReading ReadFileDate(QStringView fileText, QString* storedText)
{
    TGEDCOMDateValue value(nullptr, nullptr);
    const TFileDateReading reading = ReadFileDate(value, fileText);
    if (storedText)
        *storedText = value.StringValue();
    return reading;
}
