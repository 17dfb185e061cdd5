/*
 * Scans GEDCOM line text: it trims blanks, upper-cases tag names and takes a number, a word or an
 * @XRef@ from the front of a line. Each Take function stores what it read in an out parameter and
 * returns the rest of the view, so calls chain along a line. In tolerant mode a missing item gives
 * the default and leaves the text unconsumed.
 */
#include "gedcom/GedComScan.h"

#include "gedcom/GedComTag.h"

#include <climits>

namespace GEDCOMScan {

QStringView SkipSpaceChars(QStringView text, int limit)
{
    qsizetype i = 0;
    // Only the space character counts, not tabs. A limit of 0 or less means no limit, so "   x"
    // with limit 2 leaves " x".
    while (i < text.size() && text[i].unicode() == ' ' && (limit <= 0 || i < limit))
        ++i;
    return text.mid(i);
}

QString TrimRight(QStringView text)
{
    qsizetype n = text.size();
    // Any code unit up to ' ' counts as blank, so tabs, CR and LF are trimmed as well.
    while (n > 0 && text[n - 1].unicode() <= ' ')
        --n;
    return text.left(n).toString();
}

QString TrimLeft(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= ' ')
        ++i;
    return text.mid(i).toString();
}

QString NotANumberMessage(QStringView text)
{
    return QStringLiteral("The string %1 doesn't start with a valid number").arg(text);
}

const QString& UpperName(const QString& name, QString& storage)
{
    // Returns name itself when it has no a-z and no code unit at or above 0x80. Otherwise it
    // returns the upper-cased copy in storage, which the caller must keep alive.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || u >= 0x80) {
            storage = name.toUpper();
            return storage;
        }
    }
    return name;
}

} // namespace GEDCOMScan

using namespace GEDCOMScan;

// ---------------------------------------------------------------------------
// Scanning functions

EGEDCOMConvertError::EGEDCOMConvertError(const QString& digits)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(digits).toStdString())
{
}

QStringView TakeLeadingNumber(QStringView text, bool tolerant, int defaultValue, int& number)
{
    qsizetype n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    if (n == 0) {
        if (!tolerant)
            throw EGEDCOMException(NotANumberMessage(text));
        number = defaultValue;
        return text;
    }
    qint64 value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // The check runs per digit, so "2147483648" throws even in tolerant mode.
        if (value > INT_MAX)
            throw EGEDCOMConvertError(text.left(n).toString());
    }
    number = static_cast<int>(value);
    return text.mid(n);
}

QStringView TakeWord(QStringView text, const QString& defaultValue, QString& word)
{
    if (text.isEmpty() || text[0].unicode() == ' ') {
        word = defaultValue;
        return text;
    }
    qsizetype n = text.indexOf(QLatin1Char(' '));
    if (n < 0)
        n = text.size();
    word = text.left(n).toString();
    return text.mid(n);
}

QStringView TakeXRef(QStringView text, bool tolerant, const QString& defaultValue, QString& xref)
{
    if (text.startsWith(QLatin1Char('@'))) {
        // For "@I1@ INDI", xref becomes "I1" and the rest is " INDI".
        const qsizetype close = text.indexOf(QLatin1Char('@'), 1);
        if (close >= 0) {
            xref = text.mid(1, close - 1).toString();
            return text.mid(close + 1);
        }
        if (!tolerant)
            throw EGEDCOMException(
                QStringLiteral("The string %1 contains an unterminated XRef pointer").arg(text));
    } else if (!tolerant) {
        throw EGEDCOMException(QStringLiteral("The string %1 is expected to start with an XRef pointer").arg(text));
    }
    xref = defaultValue;
    return text;
}
