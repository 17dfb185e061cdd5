#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

/// Text forms of setting values, shared by the tree settings and the
/// application settings so that both stores read and write alike.
namespace ValueText {

/// "-1" for true, "0" for false.
QString FromBool(bool value);
/// A number reads as false when 0 and true otherwise; "True"/"False" in any
/// letter case are accepted; anything else gives `fallback`.
bool ToBool(const QString& text, bool fallback);

/// Decimal integer text.
QString FromInt(int value);
/// The text as a decimal integer, or `fallback` when it is not one.
int ToInt(const QString& text, int fallback);

/// Shortest decimal text of the value with a "." separator, whatever the
/// user's locale, so a change of the system language never loses it.
QString FromSingle(float value);
/// Reads the locale-independent form, then the user's locale form (files
/// written by older versions in the user's format still read back);
/// `fallback` when neither parses.
float ToSingle(const QString& text, float fallback);

/// PNG bytes of the picture; a null array for a null or empty picture.
QByteArray ImageToPng(const QImage& image);
/// Decodes picture bytes of any supported format; a null image when they
/// are empty or cannot be decoded.
QImage ImageFromBytes(const QByteArray& bytes);

/// Date-time text as stored in a tree file ("yyyy-MM-dd HH:mm:ss.zzz").
QString FromDateTime(const QDateTime& value);
/// Reads the stored text (also ISO 8601 with "T", and without milliseconds);
/// an invalid date-time when it does not parse.
QDateTime ToDateTime(const QString& text);

} // namespace ValueText
