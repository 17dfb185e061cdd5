/*
 * Converts setting values to and from text: booleans, integers, floats, pictures and date-times.
 * The readers trim the text and return a fallback (a given default, a null image or an invalid
 * date-time) instead of failing.
 */
#include "store/ValueText.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace ValueText {

QString FromBool(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool ToBool(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Any integer counts, so "-1", "1" and "2" all read as true. Text that is not a plain integer
    // goes on to the word checks.
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QString FromInt(int value)
{
    return QString::number(value);
}

int ToInt(const QString& text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QString FromSingle(float value)
{
    // The shortest text that reads back as the same float ("0.8", not
    // "0.800000011920929").
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // result.ptr marks the end of the written characters. to_chars writes no terminating zero, so
    // the length is taken from the pointer.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

float ToSingle(const QString& text, float fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    QLocale c = QLocale::c();
    // Rejecting group separators stops the C locale from reading "1,5" as 15. That text then
    // reaches the user-locale attempt, where a comma-decimal locale reads it as 1.5.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    float v = c.toFloat(t, &ok);
    // Infinity and NaN are refused at both attempts, so they end in the fallback.
    if (ok && std::isfinite(v))
        return v;
    QLocale user;
    user.setNumberOptions(QLocale::RejectGroupSeparator);
    v = user.toFloat(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    return fallback;
}

QByteArray ImageToPng(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

QImage ImageFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage image;
    image.loadFromData(bytes);
    return image;
}

QString FromDateTime(const QDateTime& value)
{
    // An invalid value writes an empty string, which ToDateTime reads back as invalid.
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime ToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                          "yyyy-MM-dd"};
    // The stored form is tried first, then shorter ones. A date alone matches only the last format
    // and gives midnight of that day.
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // ISO forms with "T" are tried last, with milliseconds before without.
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (d.isValid())
        return d;
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace ValueText
