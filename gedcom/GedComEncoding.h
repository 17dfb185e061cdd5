#pragma once

// Reading the bytes of a GEDCOM file into text.
//
// The encoding is decided from the bytes, in this order: a byte-order mark
// (UTF-8, UTF-16 LE/BE); UTF-16 without a mark, recognised by where its zero
// bytes sit; valid UTF-8; the header's "1 CHAR ANSEL" (decoded with the ANSEL
// table, combining marks moved behind their base letter and composed);
// otherwise Windows-1252. Files in UTF-16 and ANSEL are common among older
// and Windows exports; reading them as single bytes gives empty or garbled
// trees.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

enum class TGEDCOMEncoding {
    Utf8,         ///< UTF-8 without a byte-order mark (plain ASCII included)
    Utf8Bom,      ///< UTF-8 with a byte-order mark
    Utf16LE,      ///< UTF-16 little-endian, with or without a mark
    Utf16BE,      ///< UTF-16 big-endian, with or without a mark
    Ansel,        ///< ANSEL (ANSI Z39.47), as the header declared
    Windows1252,  ///< the single-byte fallback
};

/// A short English name of the encoding ("UTF-8", "UTF-16LE", "ANSEL", ...).
QString GEDCOMEncodingName(TGEDCOMEncoding encoding);

/// Decides how `bytes` are to be read (see the order above).
TGEDCOMEncoding DetectGEDCOMEncoding(QByteArrayView bytes);

/// Decodes `bytes` in `encoding` (a byte-order mark at the start is skipped).
QString DecodeGEDCOMBytes(QByteArrayView bytes, TGEDCOMEncoding encoding);

/// ANSEL to Unicode: the special characters 0xA1-0xCF by the ANSEL table,
/// the combining marks 0xE0-0xFE placed after the letter that follows them
/// and composed with it where Unicode has a precomposed letter. Bytes ANSEL
/// leaves undefined become U+FFFD.
QString DecodeAnsel(QByteArrayView bytes);

/// Windows-1252 to Unicode; its five undefined bytes map to U+0081,
/// U+008D, U+008F, U+0090 and U+009D.
QString DecodeWindows1252(QByteArrayView bytes);

/// The value of the header's level-1 CHAR line, read from the raw bytes of
/// an ASCII-compatible file (empty text when there is none).
QString HeaderCharacterSet(QByteArrayView bytes);

/// Reads the whole file and decodes it. False when the file cannot be read
/// (missing, a folder, unreadable).
bool ReadGEDCOMFile(const QString& fileName, QString& text, TGEDCOMEncoding* encoding = nullptr);

/// Reads the whole file (false when it cannot be read: missing, a folder,
/// unreadable) and decides its encoding, without decoding it.
bool ReadGEDCOMBytes(const QString& fileName, QByteArray& bytes, TGEDCOMEncoding& encoding);

/// Calls `line` with each line of `bytes` decoded in `encoding` and its
/// 1-based number; lines are split as SplitGEDCOMLines does. Only one line
/// is decoded at a time, so a large file is never held as text as a whole.
/// The view passed is valid during the call only.
void ForEachGEDCOMLine(QByteArrayView bytes, TGEDCOMEncoding encoding,
                       const std::function<void(QStringView line, int number)>& line);

/// Splits text into lines at CR LF, CR and LF; a last line without a line
/// break counts, a final line break adds no empty line.
QStringList SplitGEDCOMLines(QStringView text);
