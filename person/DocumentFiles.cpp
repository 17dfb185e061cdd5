#include "person/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <climits>
#include <new>

#include "store/TreeUtils.h"

namespace DocumentFiles {

namespace {

/// Characters that end a name or that other systems refuse in one.
bool IsForbidden(char32_t c)
{
    switch (c) {
    case U'/': case U'\\': case U':': case U'*': case U'?': case U'"': case U'<': case U'>': case U'|':
        return true;
    default:
        break;
    }
    // Control characters (NUL included) and invisible formatting ones such as
    // the right-to-left override, which can make "txt.exe" read as "exe.txt".
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Other_Surrogate
        || cat == QChar::Other_NotAssigned || c == 0xFFFD;
}

bool IsTypeChar(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == U'+' || c == U'-' || c == U'_';
}

int Utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

QString FromUcs4(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

/// Drops leading and trailing dots and white space.
void TrimDotsAndSpaces(std::u32string& s)
{
    const auto strip = [](char32_t c) { return c == U'.' || QChar::isSpace(c); };
    while (!s.empty() && strip(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && strip(s[start]))
        ++start;
    s.erase(0, start);
}

/// Names that some systems treat as devices, whatever their extension.
bool IsReservedName(const QString& base)
{
    static const QStringList reserved = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                         QStringLiteral("NUL"), QStringLiteral("CLOCK$")};
    const QString upper = base.toUpper();
    if (reserved.contains(upper))
        return true;
    return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT")))
        && upper[3] >= QLatin1Char('0') && upper[3] <= QLatin1Char('9');
}

/// The mime types whose files run code when the system opens them.
bool IsExecutableMime(const QMimeType& mime)
{
    static const char* const roots[] = {
        "application/x-executable",       "application/x-sharedlib",
        "application/x-pie-executable",   "application/x-shellscript",
        "application/x-desktop",          "application/x-ms-dos-executable",
        "application/x-msdownload",       "application/vnd.microsoft.portable-executable",
        "application/x-msi",              "application/x-ms-shortcut",
        "application/x-java-archive",     "application/x-java-jnlp-file",
        "application/x-appimage",         "application/x-elf",
    };
    if (!mime.isValid())
        return false;
    for (const char* root : roots)
        if (mime.inherits(QLatin1String(root)))
            return true;
    return false;
}

QMimeDatabase& MimeDatabase()
{
    static QMimeDatabase db;
    return db;
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

/// Writes the whole of `content` to an opened file; on failure the file is
/// closed and removed so no partial document stays behind.
TWriteFile WriteAll(QFile& f, const QByteArray& content)
{
    TWriteFile out;
    out.Path = f.fileName();
    qint64 done = 0;
    while (done < content.size()) {
        const qint64 n = f.write(content.constData() + done, content.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done == content.size() && f.flush()) {
        f.close();
        if (f.error() == QFileDevice::NoError) {
            out.Result = TWriteFile::Written;
            return out;
        }
    }
    out.Result = TWriteFile::Failed;
    out.Error = f.errorString();
    f.close();
    f.remove();
    return out;
}

} // namespace

TDocumentName DocumentNameOf(const QString& filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    TDocumentName result;
    if (dot < 0) {
        result.Description = name;
        return result;
    }
    result.Description = name.left(dot);
    result.Type = name.mid(dot).toLower().remove(QLatin1Char('.'));
    return result;
}

QString SafeFileName(const QString& description, const QString& type)
{
    std::u32string kind;
    for (char32_t c : type.toUcs4())
        if (IsTypeChar(c) && kind.size() < 32)
            kind.push_back(c);

    std::u32string base;
    for (char32_t c : description.toUcs4())
        base.push_back(IsForbidden(c) ? U'_' : c);
    TrimDotsAndSpaces(base);

    // The type takes its share first; the description is cut to what is left.
    int budget = MaxNameBytes;
    for (char32_t c : kind)
        budget -= Utf8Bytes(c);
    if (!kind.empty())
        budget -= 1;
    size_t keep = 0;
    for (int used = 0; keep < base.size() && used + Utf8Bytes(base[keep]) <= budget; ++keep)
        used += Utf8Bytes(base[keep]);
    base.resize(keep);
    TrimDotsAndSpaces(base);

    QString name = FromUcs4(base);
    if (name.isEmpty())
        name = QStringLiteral("document");
    else if (IsReservedName(name.section(QLatin1Char('.'), 0, 0)))
        name.prepend(QLatin1Char('_'));
    if (!kind.empty())
        name += QLatin1Char('.') + FromUcs4(kind);
    return name;
}

bool IsExecutableName(const QString& fileName)
{
    static const QStringList runners = {
        QStringLiteral("exe"),  QStringLiteral("bat"),      QStringLiteral("cmd"),      QStringLiteral("com"),
        QStringLiteral("msi"),  QStringLiteral("sh"),       QStringLiteral("desktop"),  QStringLiteral("appimage"),
        QStringLiteral("jar"),  QStringLiteral("py"),       QStringLiteral("pl"),       QStringLiteral("scr"),
        QStringLiteral("pif"),  QStringLiteral("vbs"),      QStringLiteral("ps1"),      QStringLiteral("hta"),
        QStringLiteral("run"),  QStringLiteral("bash"),     QStringLiteral("lnk"),      QStringLiteral("pyw"),
    };
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (runners.contains(suffix))
        return true;
    return IsExecutableMime(MimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension));
}

bool IsExecutableContent(const QByteArray& content)
{
    if (content.isEmpty())
        return false;
    return IsExecutableMime(MimeDatabase().mimeTypeForData(content));
}

qint64 MaxDocumentBytes(qint64 lengthLimit, const QString& type, const QString& description)
{
    // The row's record also holds its header, the identifiers, the size and
    // both texts; 64 bytes cover the header and the numbers.
    const qint64 rest = type.toUtf8().size() + description.toUtf8().size() + 64;
    return std::clamp<qint64>(lengthLimit - rest, 0, INT_MAX);
}

TReadFile ReadDocumentFile(const QString& path, qint64 maxBytes)
{
    TReadFile out;
    const QFileInfo info(path);
    QFile f(path);
    // A device or pipe has no size and may never end: only plain files.
    if (!info.isFile()) {
        out.Error = info.exists() ? QStringLiteral("not a file") : QStringLiteral("no such file");
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        out.Error = f.errorString();
        return out;
    }
    const qint64 size = f.size();
    if (size > maxBytes) {
        out.Result = TReadFile::TooLarge;
        return out;
    }
    try {
        out.Content = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        qint64 done = 0;
        while (done < size) {
            const qint64 n = f.read(out.Content.data() + done, size - done);
            if (n < 0) {
                out.Content.clear();
                out.Error = f.errorString();
                return out;
            }
            if (n == 0)
                break; // it shrank meanwhile: what is there is the file
            done += n;
        }
        out.Content.truncate(static_cast<qsizetype>(done));
        // It may have grown meanwhile; the limit holds for what was read.
        char probe = 0;
        if (f.read(&probe, 1) == 1) {
            const QByteArray more = f.readAll();
            if (done + 1 + more.size() > maxBytes) {
                out.Content.clear();
                out.Result = TReadFile::TooLarge;
                return out;
            }
            out.Content.append(probe).append(more);
        }
    } catch (const std::bad_alloc&) {
        out.Content = QByteArray();
        out.Result = TReadFile::TooLarge;
        return out;
    }
    if (out.Content.isNull())
        out.Content = QByteArray("");
    out.Result = TReadFile::Read;
    return out;
}

QString PrivateOpenFolder(const QString& tempRoot)
{
    const QString user = TreeUtils::PrivateTempDir(tempRoot);
    if (user.isEmpty())
        return {};
    const QString folder = user + QStringLiteral("/documents");
    return TreeUtils::MakePrivateFolder(folder) ? folder : QString();
}

TWriteFile WriteForOpening(const QString& folder, const QString& description, const QString& type,
                           const QByteArray& content)
{
    const QString path = QDir(folder).filePath(SafeFileName(description, type));
    // Replacing: what is there goes first (a link is removed, not followed),
    // then the file is made new, so it never inherits rights or a target.
    if (Exists(path) && !QFile::remove(path)) {
        TWriteFile out;
        out.Path = path;
        out.Error = QStringLiteral("cannot replace the existing file");
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        TWriteFile out;
        out.Path = path;
        out.Error = f.errorString();
        return out;
    }
    return WriteAll(f, content);
}

TWriteFile SaveToFolder(const QString& folder, const QString& description, const QString& type,
                        const QByteArray& content)
{
    TWriteFile out;
    out.Path = QDir(folder).filePath(SafeFileName(description, type));
    QFile f(out.Path);
    // NewOnly makes the system create the file or fail in one step: a file
    // or link appearing meanwhile is never written through.
    const QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, rights)) {
        out.Result = Exists(out.Path) ? TWriteFile::Exists : TWriteFile::Failed;
        out.Error = f.errorString();
        return out;
    }
    return WriteAll(f, content);
}

} // namespace DocumentFiles
