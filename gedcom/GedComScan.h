#pragma once

// Scanning the parts of a GEDCOM line: shared by the reader, the structures
// whose values have a syntax of their own (times, pointers, names) and the
// routing of sub-tags by name.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <stdexcept>

// ---------------------------------------------------------------------------
// Scanning functions, shared by the reader and the time tag. Each returns
// the text with the scanned part removed (a view into `text`).

/// Takes the leading run of decimal digits as `number`. Without digits:
/// tolerant → `number` = `defaultValue`, nothing removed; otherwise
/// EGEDCOMException "The string %s doesn't start with a valid number" (the
/// whole text). A run too big for a signed 32-bit integer throws
/// EGEDCOMConvertError.
QStringView TakeLeadingNumber(QStringView text, bool tolerant, int defaultValue, int& number);
/// Takes the characters before the first space as `word`; an empty text or
/// one that starts with a space gives `defaultValue` and removes nothing.
QStringView TakeWord(QStringView text, const QString& defaultValue, QString& word);
/// Takes "@id@" from the start of the text as `xref` (without the "@").
/// Unterminated or missing pointer: tolerant → `defaultValue`, nothing
/// removed; otherwise EGEDCOMException "The string %s contains an
/// unterminated XRef pointer" / "The string %s is expected to start with an
/// XRef pointer".
QStringView TakeXRef(QStringView text, bool tolerant, const QString& defaultValue, QString& xref);

/// A number too long for a signed 32-bit integer ("'%s' is not a valid
/// integer value"). Not an EGEDCOMException: the reader lets it through
/// unwrapped.
class EGEDCOMConvertError : public std::runtime_error
{
public:
    explicit EGEDCOMConvertError(const QString& digits);
};

/// Small helpers of the model's own code.
namespace GEDCOMScan {

inline bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

/// Leading spaces (U+0020 only) removed; all of them, or at most `limit`.
QStringView SkipSpaceChars(QStringView text, int limit = 0);
/// Trailing / leading spaces and control characters removed.
QString TrimRight(QStringView text);
QString TrimLeft(QStringView text);
/// "The string %s doesn't start with a valid number".
QString NotANumberMessage(QStringView text);

/// Whether `upperName` is exactly the ASCII literal `name` (inlined: the
/// routing compares every new tag's name with a few literals).
template <size_t N>
bool NameIs(const QString& upperName, const char (&name)[N])
{
    if (upperName.size() != static_cast<qsizetype>(N - 1))
        return false;
    const QChar* d = upperName.constData();
    for (size_t i = 0; i + 1 < N; ++i)
        if (d[i].unicode() != static_cast<unsigned char>(name[i]))
            return false;
    return true;
}

/// The contact tags that go into an address: PHON, EMAIL, FAX, WWW.
inline bool IsContactName(const QString& upperName)
{
    return NameIs(upperName, "PHON") || NameIs(upperName, "EMAIL") || NameIs(upperName, "FAX")
        || NameIs(upperName, "WWW");
}

/// The sub-tag at `path` when it is a `T`, or none.
template <class T, class Tag>
T* FindTagAs(const Tag* tag, const char* path)
{
    return dynamic_cast<T*>(tag->FindTag(QLatin1String(path), 0));
}

/// `name` in capitals. Names read from a file already are, and then no
/// copy is made: the routing asks this for every new tag.
const QString& UpperName(const QString& name, QString& storage);

} // namespace GEDCOMScan
