#include "gedcom/GedComEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool StartsWith(QByteArrayView bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < static_cast<qsizetype>(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

/// UTF-16 without a byte-order mark: in text of ASCII letters every other
/// byte is zero. Looks at the first 200 bytes.
bool BomlessUtf16(QByteArrayView bytes, TGEDCOMEncoding& result)
{
    qsizetype n = std::min<qsizetype>(bytes.size(), 200);
    n -= n % 2;
    if (n < 4)
        return false;
    qsizetype evenZero = 0, oddZero = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == 0)
            ++((i % 2) ? oddZero : evenZero);
    }
    const qsizetype pairs = n / 2;
    if (evenZero == 0 && oddZero * 10 >= pairs * 9) {
        result = TGEDCOMEncoding::Utf16LE;
        return true;
    }
    if (oddZero == 0 && evenZero * 10 >= pairs * 9) {
        result = TGEDCOMEncoding::Utf16BE;
        return true;
    }
    return false;
}

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no
/// surrogates, nothing beyond U+10FFFF). Checked without decoding.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += extra + 1;
    }
    return true;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = in[2 * i], b = in[2 * i + 1];
        out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return text;
}

// Windows-1252, bytes 0x80-0x9F (the rest is Latin-1).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// ANSEL (ANSI Z39.47 with the GEDCOM additions), bytes 0xA0-0xDF. Zero
// marks a byte the table leaves undefined.
constexpr std::array<char16_t, 64> kAnselSpacing = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, // A0-A7: Ł Ø Đ Þ Æ Œ ʹ
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BE, 0,      // A8-AF: · ♭ ® ± Ơ Ư ʾ
    0x02BF, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, // B0-B7: ʿ ł ø đ þ æ œ ʺ
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, // B8-BF: ı £ ð ơ ư □ ■
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, // C0-C7: ° ℓ ℗ © ♯ ¿ ¡ ß
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF, // C8-CF: € (midline e, o) ß
    0,      0,      0,      0,      0,      0,      0,      0,      // D0-D7
    0,      0,      0,      0,      0,      0,      0,      0,      // D8-DF
};

// ANSEL combining marks, bytes 0xE0-0xFF (written before their base letter).
constexpr std::array<char16_t, 32> kAnselCombining = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, // E0-E7: hook above, grave, acute, circumflex, tilde, macron, breve, dot above
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, // E8-EF: diaeresis, caron, ring, ligature halves, comma above right, double acute, candrabindu
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, // F0-F7: cedilla, ogonek, dot below, diaeresis below, ring below, double low line, low line, comma below
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0x0338, 0x0313, 0,      // F8-FF: left half ring below, breve below, double tilde halves, slash through, comma above
};

char16_t AnselChar(unsigned char b)
{
    if (b < 0x80)
        return b;
    switch (b) {
    case 0x88: return 0x0098; // non-sort begin
    case 0x89: return 0x009C; // non-sort end
    case 0x8D: return 0x200D; // joiner
    case 0x8E: return 0x200C; // non-joiner
    default: break;
    }
    if (b >= 0xA0 && b < 0xE0) {
        const char16_t c = kAnselSpacing[b - 0xA0];
        return c ? c : kReplacement;
    }
    return kReplacement;
}

bool IsAnselCombining(unsigned char b)
{
    return b >= 0xE0 && kAnselCombining[b - 0xE0] != 0;
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

QString GEDCOMEncodingName(TGEDCOMEncoding encoding)
{
    switch (encoding) {
    case TGEDCOMEncoding::Utf8: return QStringLiteral("UTF-8");
    case TGEDCOMEncoding::Utf8Bom: return QStringLiteral("UTF-8 BOM");
    case TGEDCOMEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TGEDCOMEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TGEDCOMEncoding::Ansel: return QStringLiteral("ANSEL");
    case TGEDCOMEncoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

QString HeaderCharacterSet(QByteArrayView bytes)
{
    // The header is at the start of the file; a megabyte is plenty.
    const qsizetype limit = std::min<qsizetype>(bytes.size(), 1 << 20);
    bool inHeader = false;
    qsizetype i = 0;
    while (i < limit) {
        qsizetype j = i;
        while (j < limit && !IsLineBreak(bytes[j]))
            ++j;
        QByteArrayView line = bytes.sliced(i, j - i).trimmed();
        i = j + 1;
        if (line.isEmpty())
            continue;
        // level, optional XRef, tag, value
        qsizetype k = 0;
        while (k < line.size() && line[k] >= '0' && line[k] <= '9')
            ++k;
        if (k == 0)
            continue;
        const QByteArrayView level = line.first(k);
        QByteArrayView rest = line.sliced(k).trimmed();
        if (rest.startsWith('@')) {
            const qsizetype close = rest.indexOf('@', 1);
            rest = close < 0 ? rest : rest.sliced(close + 1).trimmed();
        }
        qsizetype space = 0;
        while (space < rest.size() && rest[space] != ' ' && rest[space] != '\t')
            ++space;
        const QByteArray tag = rest.first(space).toByteArray().toUpper();
        if (level == "0") {
            if (inHeader)
                break;
            inHeader = tag == "HEAD";
            continue;
        }
        if (inHeader && level == "1" && tag == "CHAR")
            return QString::fromLatin1(rest.sliced(space).trimmed());
    }
    return QString();
}

TGEDCOMEncoding DetectGEDCOMEncoding(QByteArrayView bytes)
{
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return TGEDCOMEncoding::Utf8Bom;
    if (StartsWith(bytes, {0xFF, 0xFE}))
        return TGEDCOMEncoding::Utf16LE;
    if (StartsWith(bytes, {0xFE, 0xFF}))
        return TGEDCOMEncoding::Utf16BE;
    TGEDCOMEncoding utf16;
    if (BomlessUtf16(bytes, utf16))
        return utf16;
    if (IsValidUtf8(bytes))
        return TGEDCOMEncoding::Utf8;
    if (HeaderCharacterSet(bytes).compare(QLatin1String("ANSEL"), Qt::CaseInsensitive) == 0)
        return TGEDCOMEncoding::Ansel;
    return TGEDCOMEncoding::Windows1252;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
    }
    return text;
}

namespace {

/// Appends `base` (when there is one) followed by `marks` to `text` in composed form (what
/// normalising the cluster to NFC gives), in time linear in the marks: the
/// marks are put in canonical order (stable, by combining class), then each
/// is tried against the letter built so far. A mark that does not combine
/// blocks the later ones of its class, as in Unicode's composition, so only
/// the first few marks of a long run are ever tried.
void AppendComposed(QString& text, bool hasBase, QChar base, std::vector<char16_t>& marks)
{
    std::stable_sort(marks.begin(), marks.end(), [](char16_t a, char16_t b) {
        return QChar::combiningClass(a) < QChar::combiningClass(b);
    });
    QString letter(base);
    QString rest;
    std::vector<unsigned> blockedClasses;
    bool blocked = !hasBase;
    for (char16_t mark : marks) {
        const unsigned cls = QChar::combiningClass(mark);
        if (!blocked && std::find(blockedClasses.begin(), blockedClasses.end(), cls) == blockedClasses.end()) {
            const QString pair = (letter + QChar(mark)).normalized(QString::NormalizationForm_C);
            if (pair.size() == 1) {
                letter = pair;
                continue;
            }
            if (cls == 0)
                blocked = true;
            else
                blockedClasses.push_back(cls);
        }
        rest += QChar(mark);
    }
    if (hasBase)
        text += letter;
    text += rest;
}

} // namespace

QString DecodeAnsel(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    std::vector<char16_t> marks;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (!IsAnselCombining(b)) {
            text.append(QChar(AnselChar(b)));
            ++i;
            continue;
        }
        // One or more marks, then the letter they belong to.
        qsizetype marksEnd = i;
        while (marksEnd < n && IsAnselCombining(static_cast<unsigned char>(bytes[marksEnd])))
            ++marksEnd;
        const bool hasBase = marksEnd < n && !IsLineBreak(bytes[marksEnd]);
        const QChar base = hasBase ? QChar(AnselChar(static_cast<unsigned char>(bytes[marksEnd]))) : QChar();
        marks.clear();
        for (qsizetype m = i; m < marksEnd; ++m)
            marks.push_back(kAnselCombining[static_cast<unsigned char>(bytes[m]) - 0xE0]);
        AppendComposed(text, hasBase, base, marks);
        i = hasBase ? marksEnd + 1 : marksEnd;
    }
    return text;
}

QString DecodeGEDCOMBytes(QByteArrayView bytes, TGEDCOMEncoding encoding)
{
    switch (encoding) {
    case TGEDCOMEncoding::Utf8:
    case TGEDCOMEncoding::Utf8Bom:
        if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
            bytes = bytes.sliced(3);
        return QString::fromUtf8(bytes);
    case TGEDCOMEncoding::Utf16LE:
        if (StartsWith(bytes, {0xFF, 0xFE}))
            bytes = bytes.sliced(2);
        return DecodeUtf16(bytes, false);
    case TGEDCOMEncoding::Utf16BE:
        if (StartsWith(bytes, {0xFE, 0xFF}))
            bytes = bytes.sliced(2);
        return DecodeUtf16(bytes, true);
    case TGEDCOMEncoding::Ansel:
        return DecodeAnsel(bytes);
    case TGEDCOMEncoding::Windows1252:
        return DecodeWindows1252(bytes);
    }
    return QString();
}

bool ReadGEDCOMBytes(const QString& fileName, QByteArray& bytes, TGEDCOMEncoding& encoding)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    encoding = DetectGEDCOMEncoding(bytes);
    return true;
}

bool ReadGEDCOMFile(const QString& fileName, QString& text, TGEDCOMEncoding* encoding)
{
    QByteArray bytes;
    TGEDCOMEncoding used;
    if (!ReadGEDCOMBytes(fileName, bytes, used))
        return false;
    text = DecodeGEDCOMBytes(bytes, used);
    if (encoding)
        *encoding = used;
    return true;
}

void ForEachGEDCOMLine(QByteArrayView bytes, TGEDCOMEncoding encoding,
                       const std::function<void(QStringView line, int number)>& line)
{
    int number = 0;
    if (encoding == TGEDCOMEncoding::Utf16LE || encoding == TGEDCOMEncoding::Utf16BE) {
        const bool big = encoding == TGEDCOMEncoding::Utf16BE;
        if (StartsWith(bytes, big ? std::initializer_list<unsigned char>{0xFE, 0xFF}
                                  : std::initializer_list<unsigned char>{0xFF, 0xFE}))
            bytes = bytes.sliced(2);
        const qsizetype units = bytes.size() / 2;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        auto unit = [&](qsizetype i) -> char16_t {
            const unsigned a = in[2 * i], b = in[2 * i + 1];
            return static_cast<char16_t>(big ? (a << 8 | b) : (b << 8 | a));
        };
        QString buffer;
        qsizetype i = 0;
        while (i < units) {
            qsizetype j = i;
            while (j < units && unit(j) != u'\r' && unit(j) != u'\n')
                ++j;
            buffer.resize(j - i);
            char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
            for (qsizetype k = i; k < j; ++k)
                out[k - i] = unit(k);
            line(buffer, ++number);
            if (j < units)
                j += (unit(j) == u'\r' && j + 1 < units && unit(j + 1) == u'\n') ? 2 : 1;
            i = j;
        }
        return;
    }

    if (encoding == TGEDCOMEncoding::Utf8Bom && StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        bytes = bytes.sliced(3);
    QString buffer;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    // The next CR and the next LF at or after the current line; the C
    // library's searches find them faster than a loop over every byte, and
    // each is searched again only once passed.
    auto find = [&](char c, qsizetype from) {
        const void* p = std::memchr(data + from, c, static_cast<size_t>(n - from));
        return p ? static_cast<qsizetype>(static_cast<const char*>(p) - data) : n;
    };
    qsizetype nextCR = -1, nextLF = -1;
    qsizetype i = 0;
    while (i < n) {
        if (nextCR < i)
            nextCR = find('\r', i);
        if (nextLF < i)
            nextLF = find('\n', i);
        qsizetype j = std::min(nextCR, nextLF);
        const QByteArrayView raw(data + i, j - i);
        switch (encoding) {
        case TGEDCOMEncoding::Ansel:
            buffer = DecodeAnsel(raw);
            break;
        case TGEDCOMEncoding::Windows1252: {
            buffer.resize(raw.size());
            char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
            for (qsizetype k = 0; k < raw.size(); ++k) {
                const auto b = static_cast<unsigned char>(raw[k]);
                out[k] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
            }
            break;
        }
        default: {
            // Most lines are plain ASCII: widened directly; others go
            // through the decoder.
            buffer.resize(raw.size());
            char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
            unsigned char seen = 0;
            for (qsizetype k = 0; k < raw.size(); ++k) {
                const auto b = static_cast<unsigned char>(raw[k]);
                seen |= b;
                out[k] = b;
            }
            if (seen & 0x80) {
                QChar* end = utf8.appendToBuffer(buffer.data(), raw);
                buffer.truncate(end - buffer.constData());
            }
            break;
        }
        }
        line(buffer, ++number);
        if (j < n)
            j += (data[j] == '\r' && j + 1 < n && data[j + 1] == '\n') ? 2 : 1;
        i = j;
    }
}

QStringList SplitGEDCOMLines(QStringView text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && text[j] != QLatin1Char('\r') && text[j] != QLatin1Char('\n'))
            ++j;
        lines.append(text.mid(i, j - i).toString());
        if (j < n)
            j += (text[j] == QLatin1Char('\r') && j + 1 < n && text[j + 1] == QLatin1Char('\n')) ? 2 : 1;
        i = j;
    }
    return lines;
}
