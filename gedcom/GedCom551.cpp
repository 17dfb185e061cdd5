#include "gedcom/GedCom551.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

/// Leading spaces (U+0020 only) removed; all of them, or at most `limit`.
QStringView SkipSpaceChars(QStringView text, int limit = 0)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() == ' ' && (limit <= 0 || i < limit))
        ++i;
    return text.mid(i);
}

/// Trailing characters up to the space removed (spaces and control characters).
QString TrimRight(QStringView text)
{
    qsizetype n = text.size();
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

/// Whether `upperName` is exactly the ASCII literal `name` (inlined: the
/// routing rules compare every new tag's name with several literals).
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

/// `name` in capitals. Names read from a file already are, and then no
/// copy is made: the routing rules ask this for every new tag.
const QString& UpperName(const QString& name, QString& storage)
{
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || u >= 0x80) {
            storage = name.toUpper();
            return storage;
        }
    }
    return name;
}

bool IsContactName(const QString& upperName)
{
    return NameIs(upperName, "PHON") || NameIs(upperName, "EMAIL") || NameIs(upperName, "FAX")
        || NameIs(upperName, "WWW");
}

/// Makes a tag of `tagClass` (or by the factory) whose parent is `parent`.
std::unique_ptr<TGEDCOMCustomTag> Make(const TGEDCOMTagClass* tagClass, TGEDCOMTree* owner,
                                       TGEDCOMObject* parent, const QString& name, const QString& value)
{
    return MakeTag(tagClass, owner, parent, name, value);
}

template <class T>
T* FindTagAs(const TGEDCOMCustomTag* tag, const char* path)
{
    return dynamic_cast<T*>(tag->FindTag(QLatin1String(path), 0));
}

} // namespace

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

// ---------------------------------------------------------------------------
// Special lists

TGEDCOMCustomTag* TGEDCOMTagList::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1); %2 items").arg(index).arg(Count()).toStdString());
    return Items()[index];
}

TGEDCOMCustomTag* TGEDCOMTagList::Add(std::unique_ptr<TGEDCOMCustomTag> tag)
{
    if (!FBlock || FBlock->Count == FBlock->Capacity) {
        const std::int32_t capacity = FBlock ? FBlock->Capacity * 2 : 2;
        const size_t bytes = sizeof(TBlock) + sizeof(TGEDCOMCustomTag*) * static_cast<size_t>(capacity);
        auto* block = static_cast<TBlock*>(GEDCOMAllocate(bytes));
        block->Count = 0;
        block->Capacity = capacity;
        if (FBlock) {
            block->Count = FBlock->Count;
            std::memcpy(reinterpret_cast<TGEDCOMCustomTag**>(block + 1), Items(),
                        sizeof(TGEDCOMCustomTag*) * static_cast<size_t>(FBlock->Count));
            GEDCOMFree(FBlock);
        }
        FBlock = block;
    }
    TGEDCOMCustomTag* raw = tag.release();
    Items()[FBlock->Count++] = raw;
    return raw;
}

void TGEDCOMTagList::Clear()
{
    if (!FBlock)
        return;
    TGEDCOMCustomTag** items = Items();
    const std::int32_t count = FBlock->Count;
    TBlock* block = FBlock;
    FBlock = nullptr;
    for (std::int32_t i = 0; i < count; ++i)
        delete items[i];
    GEDCOMFree(block);
}

TGEDCOMCustomTag* TGEDCOMCommonLists::TryAdd(TGEDCOMTree* owner, TGEDCOMCustomTag* parent,
                                             const QString& upperName, const QString& name,
                                             const QString& value)
{
    if (FLists.Contains(stNotes) && NameIs(upperName, "NOTE"))
        return FNotes.Add(TagClassOf<TGEDCOMNotes>()->CreateTag(owner, parent, name, value));
    if (FLists.Contains(stSource) && NameIs(upperName, "SOUR"))
        return FSourceCitations.Add(TagClassOf<TGEDCOMSourceCitation>()->CreateTag(owner, parent, name, value));
    if (FLists.Contains(stMultimedia) && NameIs(upperName, "OBJE"))
        return FMultimediaLinks.Add(TagClassOf<TGEDCOMMultimediaLink>()->CreateTag(owner, parent, name, value));
    return nullptr;
}

bool TGEDCOMCommonLists::IsEmpty() const
{
    return FNotes.IsEmpty() && FSourceCitations.IsEmpty() && FMultimediaLinks.IsEmpty();
}

void TGEDCOMCommonLists::Clear()
{
    FNotes.Clear();
    FSourceCitations.Clear();
    FMultimediaLinks.Clear();
}

// ---------------------------------------------------------------------------
// Pointers

QString TGEDCOMPointer::XRef() const
{
    if (FIsText)
        return QString();
    QString x = FStringValue.ToString();
    if (x.startsWith(QLatin1Char('@')))
        x.remove(0, 1);
    if (x.endsWith(QLatin1Char('@')))
        x.chop(1);
    return x;
}

void TGEDCOMPointer::SetXRef(const QString& xref)
{
    QString x = xref;
    if (!x.startsWith(QLatin1Char('@')))
        x.prepend(QLatin1Char('@'));
    if (!x.endsWith(QLatin1Char('@')) || x.size() == 1)
        x.append(QLatin1Char('@'));
    FIsText = false;
    FStringValue.Assign(x);
}

TGEDCOMRecord* TGEDCOMPointer::Value() const
{
    return FOwner ? FOwner->XRefSearch(XRef()) : nullptr;
}

QString TGEDCOMPointer::StringValue() const
{
    return FIsText ? QString() : FStringValue.ToString();
}

QStringView TGEDCOMPointer::ParsePointer(QStringView text)
{
    FStringValue.Clear();
    FIsText = false;
    const QStringView s = SkipSpaceChars(text);
    if (s.startsWith(QLatin1Char('@'))) {
        const qsizetype close = s.indexOf(QLatin1Char('@'), 2);
        if (close >= 0) {
            FStringValue.Assign(s.left(close + 1));
            return s.mid(close + 1);
        }
    }
    return text;
}

QString TGEDCOMPointer::ParseString(const QString& text)
{
    return ParsePointer(text).toString();
}

QString TGEDCOMPointer::ParsePointerOrText(const QString& text)
{
    const QStringView rest = ParsePointer(SkipSpaceChars(text));
    if (FStringValue.IsEmpty()) {
        FStringValue.Assign(rest);
        FIsText = true;
        return QString();
    }
    return rest.toString();
}

bool TGEDCOMPointer::IsEmpty() const
{
    return FIsText || FStringValue.IsEmpty();
}

void TGEDCOMPointer::Clear()
{
    TGEDCOMTag::Clear();
    FIsText = false;
}

// Notes, citations and links: a pointer, or text in its place.

QStringList TGEDCOMNotes::Notes() const
{
    QStringList lines;
    if (IsPointer()) {
        if (const auto* record = dynamic_cast<const TGEDCOMNoteRecord*>(Value()))
            return record->Note();
        return lines;
    }
    return TagStrings(lines);
}

QString TGEDCOMNotes::StringValue() const
{
    return FStringValue.ToString();
}

QString TGEDCOMNotes::ParseString(const QString& text)
{
    return ParsePointerOrText(text);
}

bool TGEDCOMNotes::IsEmpty() const
{
    return IsPointer() ? false : TGEDCOMCustomTag::IsEmpty();
}

QString TGEDCOMSourceCitation::StringValue() const
{
    return FStringValue.ToString();
}

QString TGEDCOMSourceCitation::ParseString(const QString& text)
{
    return ParsePointerOrText(text);
}

bool TGEDCOMSourceCitation::IsEmpty() const
{
    return IsPointer() ? false : TGEDCOMCustomTag::IsEmpty();
}

QString TGEDCOMMultimediaLink::StringValue() const
{
    return FStringValue.ToString();
}

QString TGEDCOMMultimediaLink::ParseString(const QString& text)
{
    return ParsePointerOrText(text);
}

bool TGEDCOMMultimediaLink::IsEmpty() const
{
    return IsPointer() ? false : TGEDCOMCustomTag::IsEmpty() && FFileReferences.IsEmpty();
}

void TGEDCOMMultimediaLink::Clear()
{
    TGEDCOMPointer::Clear();
    FFileReferences.Clear();
}

TGEDCOMCustomTag* TGEDCOMMultimediaLink::AddTag(const QString& name, const QString& value,
                                                const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "FILE"))
        return FFileReferences.Add(TagClassOf<TGEDCOMFileReference>()->CreateTag(FOwner, this, name, value));
    return TGEDCOMPointer::AddTag(name, value, tagClass);
}

void TGEDCOMPointerWithNotes::Clear()
{
    TGEDCOMPointer::Clear();
    FNotes.Clear();
}

TGEDCOMCustomTag* TGEDCOMPointerWithNotes::AddTag(const QString& name, const QString& value,
                                                  const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "NOTE"))
        return FNotes.Add(TagClassOf<TGEDCOMNotes>()->CreateTag(FOwner, this, name, value));
    return TGEDCOMPointer::AddTag(name, value, tagClass);
}

void TGEDCOMAssociation::Clear()
{
    TGEDCOMPointerWithNotes::Clear();
    FSourceCitations.Clear();
}

TGEDCOMCustomTag* TGEDCOMAssociation::AddTag(const QString& name, const QString& value,
                                             const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "SOUR"))
        return FSourceCitations.Add(TagClassOf<TGEDCOMSourceCitation>()->CreateTag(FOwner, this, name, value));
    return TGEDCOMPointerWithNotes::AddTag(name, value, tagClass);
}

// ---------------------------------------------------------------------------
// Time

QString TGEDCOMTime::StringValue() const
{
    if (FHour == 0 && FMinutes == 0 && FSeconds == 0)
        return FFraction == 0 ? QString() : QStringLiteral("00:00:00.%1").arg(FFraction);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString text = two(FHour) + QLatin1Char(':') + two(FMinutes) + QLatin1Char(':') + two(FSeconds);
    if (FFraction != 0)
        text += QLatin1Char('.') + QString::number(FFraction);
    return text;
}

QString TGEDCOMTime::ParseString(const QString& text)
{
    FHour = FMinutes = FSeconds = FFraction = 0;
    if (text.isEmpty())
        return QString();
    int hour = 0, minutes = 0, seconds = 0, fraction = 0;
    QStringView s = SkipSpaceChars(text);
    s = TakeLeadingNumber(s, false, 0, hour);
    if (s.startsWith(QLatin1Char(':')))
        s = s.mid(1);
    s = TakeLeadingNumber(s, false, 0, minutes);
    if (s.startsWith(QLatin1Char(':'))) {
        s = TakeLeadingNumber(s.mid(1), false, 0, seconds);
        if (s.startsWith(QLatin1Char('.')))
            s = TakeLeadingNumber(s.mid(1), false, 0, fraction);
    }
    FHour = hour;
    FMinutes = minutes;
    FSeconds = seconds;
    FFraction = fraction;
    return s.toString();
}

bool TGEDCOMTime::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FHour == 0 && FMinutes == 0 && FSeconds == 0 && FFraction == 0;
}

void TGEDCOMTime::Clear()
{
    TGEDCOMTag::Clear();
    FHour = FMinutes = FSeconds = FFraction = 0;
}

// ---------------------------------------------------------------------------
// Address

QStringList TGEDCOMAddress::Address() const
{
    QStringList lines;
    return TagStrings(lines);
}

bool TGEDCOMAddress::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FPhoneNumbers.IsEmpty() && FEmailAddresses.IsEmpty() && FFaxNumbers.IsEmpty()
        && FWebPages.IsEmpty();
}

void TGEDCOMAddress::Clear()
{
    TGEDCOMTag::Clear();
    FPhoneNumbers.Clear();
    FEmailAddresses.Clear();
    FFaxNumbers.Clear();
    FWebPages.Clear();
}

TGEDCOMCustomTag* TGEDCOMAddress::AddTag(const QString& name, const QString& value,
                                         const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    TGEDCOMTagList* list = nullptr;
    if (NameIs(upper, "PHON"))
        list = &FPhoneNumbers;
    else if (NameIs(upper, "EMAIL"))
        list = &FEmailAddresses;
    else if (NameIs(upper, "FAX"))
        list = &FFaxNumbers;
    else if (NameIs(upper, "WWW"))
        list = &FWebPages;
    if (!list)
        return TGEDCOMTag::AddTag(name, value, tagClass);
    // The contact lines stand beside the address in the file: same level.
    std::unique_ptr<TGEDCOMCustomTag> tag = TagClassOf<TGEDCOMTag>()->CreateTag(FOwner, this, name, value);
    tag->SetLevel(Level());
    return list->Add(std::move(tag));
}

// ---------------------------------------------------------------------------
// Tags with lists, events and details

bool TGEDCOMTagWithLists::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FCommon.IsEmpty();
}

void TGEDCOMTagWithLists::Clear()
{
    TGEDCOMTag::Clear();
    FCommon.Clear();
}

TGEDCOMCustomTag* TGEDCOMTagWithLists::AddTag(const QString& name, const QString& value,
                                              const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (TGEDCOMCustomTag* tag = FCommon.TryAdd(FOwner, this, UpperName(name, upperStorage), name, value))
        return tag;
    return TGEDCOMTag::AddTag(name, value, tagClass);
}

TGEDCOMDateValue* TGEDCOMEventDetail::Date()
{
    return TagClass<TGEDCOMDateValue>(QStringLiteral("DATE"));
}

TGEDCOMAddress* TGEDCOMEventDetail::Address() const
{
    return FindTagAs<TGEDCOMAddress>(this, "ADDR");
}

TGEDCOMCustomTag* TGEDCOMEventDetail::AddTag(const QString& name, const QString& value,
                                             const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "DATE"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMDateValue>());
    if (NameIs(upper, "ADDR"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMAddress>());
    if (IsContactName(upper))
        return TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    return TGEDCOMTagWithLists::AddTag(name, value, tagClass);
}

TGEDCOMFamilyEvent::TGEDCOMFamilyEvent(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMTag(owner, parent)
    , FDetail(std::make_unique<TGEDCOMFamilyEventDetail>(owner, this))
{
    // The detail's lines are the event's own sub-lines in the file.
    FDetail->SetLevel(Level());
}

bool TGEDCOMFamilyEvent::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FDetail->IsEmpty();
}

void TGEDCOMFamilyEvent::Clear()
{
    TGEDCOMTag::Clear();
    FDetail->Clear();
}

TGEDCOMCustomTag* TGEDCOMFamilyEvent::AddTag(const QString& name, const QString& value,
                                             const TGEDCOMTagClass* tagClass)
{
    return FDetail->AddTag(name, value, tagClass);
}

TGEDCOMIndividualEvent::TGEDCOMIndividualEvent(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMTag(owner, parent)
    , FDetail(std::make_unique<TGEDCOMIndividualEventDetail>(owner, this))
{
    FDetail->SetLevel(Level());
}

bool TGEDCOMIndividualEvent::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FDetail->IsEmpty();
}

void TGEDCOMIndividualEvent::Clear()
{
    TGEDCOMTag::Clear();
    FDetail->Clear();
}

TGEDCOMCustomTag* TGEDCOMIndividualEvent::AddTag(const QString& name, const QString& value,
                                                 const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "FAMC"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMPointer>());
    return FDetail->AddTag(name, value, tagClass);
}

TGEDCOMIndividualAttribute::TGEDCOMIndividualAttribute(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMTag(owner, parent)
    , FDetail(std::make_unique<TGEDCOMIndividualEventDetail>(owner, this))
{
    FDetail->SetLevel(Level());
}

QStringList TGEDCOMIndividualAttribute::PhysicalDescription() const
{
    QStringList lines;
    return TagStrings(lines);
}

bool TGEDCOMIndividualAttribute::IsEmpty() const
{
    return TGEDCOMTag::IsEmpty() && FDetail->IsEmpty();
}

void TGEDCOMIndividualAttribute::Clear()
{
    TGEDCOMTag::Clear();
    FDetail->Clear();
}

TGEDCOMCustomTag* TGEDCOMIndividualAttribute::AddTag(const QString& name, const QString& value,
                                                     const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "CONC") || NameIs(upper, "CONT"))
        return TGEDCOMTag::AddTag(name, value, tagClass);
    return FDetail->AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMEvent::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "DATE"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMDatePeriod>());
    return TGEDCOMTag::AddTag(name, value, tagClass);
}

bool TGEDCOMData::IsEmpty() const
{
    return TGEDCOMTagWithLists::IsEmpty() && FEvents.IsEmpty();
}

void TGEDCOMData::Clear()
{
    TGEDCOMTagWithLists::Clear();
    FEvents.Clear();
}

TGEDCOMCustomTag* TGEDCOMData::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "EVEN"))
        return FEvents.Add(TagClassOf<TGEDCOMEvent>()->CreateTag(FOwner, this, name, value));
    return TGEDCOMTagWithLists::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMDateStatus::AddTag(const QString& name, const QString& value,
                                            const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "DATE"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMDateExact>());
    return TGEDCOMTag::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMIndividualOrdinance::AddTag(const QString& name, const QString& value,
                                                     const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "DATE"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMDateValue>());
    if (NameIs(upper, "STAT"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMDateStatus>());
    if (NameIs(upper, "FAMC"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMPointer>());
    return TGEDCOMTagWithLists::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMSpouseSealing::AddTag(const QString& name, const QString& value,
                                               const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "DATE"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMDateValue>());
    if (NameIs(upper, "STAT"))
        return TGEDCOMTagWithLists::AddTag(name, value, TagClassOf<TGEDCOMDateStatus>());
    return TGEDCOMTagWithLists::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMChangeDate::AddTag(const QString& name, const QString& value,
                                            const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "DATE"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMDateExact>());
    if (NameIs(upper, "NOTE"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMNotes>());
    return TGEDCOMTag::AddTag(name, value, tagClass);
}

// ---------------------------------------------------------------------------
// Names

namespace GEDCOMName {

QString FirstPart(const QString& value)
{
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return value;
    return TrimRight(QStringView(value).left(slash));
}

QString Surname(const QString& value)
{
    const qsizetype first = value.indexOf(QLatin1Char('/'));
    if (first < 0)
        return QString();
    const qsizetype second = value.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return value.mid(first + 1);
    return value.mid(first + 1, second - first - 1);
}

QString LastPart(const QString& value)
{
    const qsizetype first = value.indexOf(QLatin1Char('/'));
    if (first < 0)
        return QString();
    const qsizetype second = value.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return QString();
    return TrimLeft(QStringView(value).mid(second + 1));
}

QString FullName(const QString& value)
{
    QString s = value;
    s.remove(QLatin1Char('/'));
    return s;
}

} // namespace GEDCOMName

TGEDCOMCustomTag* TGEDCOMPersonalName::AddTag(const QString& name, const QString& value,
                                              const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (NameIs(UpperName(name, upperStorage), "NAME"))
        return TGEDCOMTag::AddTag(name, value, TagClassOf<TGEDCOMNamePersonal>());
    return TGEDCOMTag::AddTag(name, value, tagClass);
}

// ---------------------------------------------------------------------------
// Records

void TGEDCOMRecord::SetXRef(const QString& xref)
{
    if (FOwner)
        FOwner->SetXRef(this, xref);
    else
        FXRef.Assign(xref);
}

void TGEDCOMRecord::NewXRef()
{
    if (FOwner)
        SetXRef(FOwner->NewXRef());
}

bool TGEDCOMRecordWithLists::IsEmpty() const
{
    return TGEDCOMRecord::IsEmpty() && FCommon.IsEmpty();
}

void TGEDCOMRecordWithLists::Clear()
{
    TGEDCOMRecord::Clear();
    FCommon.Clear();
}

TGEDCOMCustomTag* TGEDCOMRecordWithLists::AddTag(const QString& name, const QString& value,
                                                 const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (TGEDCOMCustomTag* tag = AddRecordTag(upper, name, value, tagClass))
        return tag;
    if (TGEDCOMCustomTag* tag = FCommon.TryAdd(FOwner, this, upper, name, value))
        return tag;
    return TGEDCOMRecord::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMRecordWithLists::AddRecordTag(const QString& upperName, const QString& name,
                                                       const QString& value, const TGEDCOMTagClass*)
{
    // Every record keeps its change date as an ordinary sub-tag of its class.
    if (NameIs(upperName, "CHAN"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMChangeDate>());
    return nullptr;
}

TGEDCOMCustomTag* TGEDCOMRecordWithLists::AddToList(TGEDCOMTagList& list, const TGEDCOMTagClass* tagClass,
                                                    const QString& name, const QString& value)
{
    return list.Add(Make(tagClass, FOwner, this, name, value));
}

// Header

TGEDCOMCharacterSet TGEDCOMHeader::CharacterSet() const
{
    const QString v = TagStringValue(QStringLiteral("CHAR")).trimmed().toUpper();
    if (v == QLatin1String("ANSEL"))
        return csANSEL;
    if (v == QLatin1String("UNICODE"))
        return csUNICODE;
    if (v == QLatin1String("UTF8"))
        return csUTF8;
    return csASCII;
}

TGEDCOMDateExact* TGEDCOMHeader::TransmissionDate() const
{
    return FindTagAs<TGEDCOMDateExact>(this, "DATE");
}

TGEDCOMTime* TGEDCOMHeader::TransmissionTime() const
{
    return FindTagAs<TGEDCOMTime>(this, "DATE\\TIME");
}

QString TGEDCOMHeader::Submitter() const
{
    const auto* p = FindTagAs<TGEDCOMPointer>(this, "SUBM");
    return p ? p->XRef() : QString();
}

QString TGEDCOMHeader::Submission() const
{
    const auto* p = FindTagAs<TGEDCOMPointer>(this, "SUBN");
    return p ? p->XRef() : QString();
}

QStringList TGEDCOMHeader::Notes() const
{
    QStringList lines;
    if (const TGEDCOMCustomTag* note = FindTag(QStringLiteral("NOTE"), 0))
        note->TagStrings(lines);
    return lines;
}

TGEDCOMAddress* TGEDCOMHeader::SourceBusinessAddress() const
{
    return FindTagAs<TGEDCOMAddress>(this, "SOUR\\CORP\\ADDR");
}

TGEDCOMCustomTag* TGEDCOMHeader::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    if (NameIs(upper, "DATE"))
        return TGEDCOMCustomRecord::AddTag(name, value, TagClassOf<TGEDCOMDateExact>());
    if (NameIs(upper, "SUBM") || NameIs(upper, "SUBN"))
        return TGEDCOMCustomRecord::AddTag(name, value, TagClassOf<TGEDCOMPointer>());
    return TGEDCOMCustomRecord::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMHeader::AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name, const QString& value,
                                           const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    if (parentTag && parentTag != this && IsContactName(UpperName(name, upperStorage))
        && parentTag == FindTag(QStringLiteral("SOUR\\CORP"), 0)) {
        return parentTag->TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    }
    return TGEDCOMCustomRecord::AddSubTag(parentTag, name, value, tagClass);
}

// Family

bool TGEDCOMFamilyRecord::IsEmpty() const
{
    return TGEDCOMRecordWithLists::IsEmpty() && FChildren.IsEmpty() && FFamilyEvents.IsEmpty()
        && FSpouseSealing.IsEmpty() && FUserReferences.IsEmpty();
}

void TGEDCOMFamilyRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    FChildren.Clear();
    FFamilyEvents.Clear();
    FSpouseSealing.Clear();
    FUserReferences.Clear();
}

namespace {

enum class TRule : std::uint8_t {
    None,
    Children,
    FamilyEvent,
    SpouseSealing,
    UserReference,
    Pointer,
    PersonalName,
    IndividualEvent,
    IndividualAttribute,
    Ordinance,
    ChildLink,
    SpouseLink,
    Association,
    Submittor,
    Alias,
    AncestorsInterest,
    DescendantsInterest,
};

/// Tag name → rule of one record class.
class TRuleTable
{
public:
    void Add(std::initializer_list<const char*> names, TRule rule)
    {
        for (const char* n : names) {
            FNames.push_back(QString::fromLatin1(n));
            FRules.emplace(QStringView(FNames.back()), rule);
        }
    }
    TRule Lookup(const QString& upperName) const
    {
        const auto it = FRules.find(QStringView(upperName));
        return it == FRules.end() ? TRule::None : it->second;
    }

private:
    std::deque<QString> FNames; // the keys' storage; never moves
    std::unordered_map<QStringView, TRule, TGEDCOMViewHash, TGEDCOMViewEqual> FRules;
};

TRule Lookup(const TRuleTable& rules, const QString& upperName)
{
    return rules.Lookup(upperName);
}

const TRuleTable& FamilyRules()
{
    static const TRuleTable rules = [] {
        TRuleTable r;
        r.Add({"CHIL"}, TRule::Children);
        r.Add({"ANUL", "CENS", "DIV", "DIVF", "ENGA", "MARB", "MARC", "MARR", "MARL", "MARS", "RESI", "EVEN"},
              TRule::FamilyEvent);
        r.Add({"SLGS"}, TRule::SpouseSealing);
        r.Add({"REFN"}, TRule::UserReference);
        r.Add({"HUSB", "WIFE"}, TRule::Pointer);
        return r;
    }();
    return rules;
}

const TRuleTable& IndividualRules()
{
    static const TRuleTable rules = [] {
        TRuleTable r;
        r.Add({"NAME"}, TRule::PersonalName);
        r.Add({"BIRT", "CHR", "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM", "BLES", "CHRA", "CONF",
               "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN"},
              TRule::IndividualEvent);
        r.Add({"CAST", "DSCR", "EDUC", "IDNO", "NATI", "NCHI", "NMR", "OCCU", "PROP", "RELI", "RESI", "SSN",
               "TITL", "FACT"},
              TRule::IndividualAttribute);
        r.Add({"BAPL", "CONL", "ENDL", "SLGC"}, TRule::Ordinance);
        r.Add({"FAMC"}, TRule::ChildLink);
        r.Add({"FAMS"}, TRule::SpouseLink);
        r.Add({"ASSO"}, TRule::Association);
        r.Add({"SUBM"}, TRule::Submittor);
        r.Add({"ALIA"}, TRule::Alias);
        r.Add({"ANCI"}, TRule::AncestorsInterest);
        r.Add({"DESI"}, TRule::DescendantsInterest);
        r.Add({"REFN"}, TRule::UserReference);
        return r;
    }();
    return rules;
}

} // namespace

TGEDCOMCustomTag* TGEDCOMFamilyRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                    const QString& value, const TGEDCOMTagClass* tagClass)
{
    switch (Lookup(FamilyRules(), upperName)) {
    case TRule::Children:
        return AddToList(FChildren, TagClassOf<TGEDCOMPointer>(), name, value);
    case TRule::FamilyEvent:
        return AddToList(FFamilyEvents, TagClassOf<TGEDCOMFamilyEvent>(), name, value);
    case TRule::SpouseSealing:
        return AddToList(FSpouseSealing, TagClassOf<TGEDCOMSpouseSealing>(), name, value);
    case TRule::UserReference:
        return AddToList(FUserReferences, TagClassOf<TGEDCOMUserReference>(), name, value);
    case TRule::Pointer:
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMPointer>());
    default:
        return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
    }
}

// Individual

TGEDCOMSex TGEDCOMIndividualRecord::Sex() const
{
    const QString v = TagStringValue(QStringLiteral("SEX")).trimmed().toUpper();
    if (v == QLatin1String("M"))
        return svMale;
    if (v == QLatin1String("F"))
        return svFemale;
    if (v == QLatin1String("U"))
        return svUndetermined;
    return svNone;
}

TGEDCOMRestriction TGEDCOMIndividualRecord::Restriction() const
{
    const QString v = TagStringValue(QStringLiteral("RESN")).trimmed().toLower();
    if (v == QLatin1String("confidential"))
        return rnConfidential;
    if (v == QLatin1String("locked"))
        return rnLocked;
    if (v == QLatin1String("privacy"))
        return rnPrivacy;
    return rnNone;
}

bool TGEDCOMIndividualRecord::IsEmpty() const
{
    for (const TGEDCOMTagList* l :
         {&FPersonalNames, &FIndividualEvents, &FIndividualAttributes, &FIndividualOrdinances, &FChildToFamilyLinks,
          &FSpouseToFamilyLinks, &FAssociations, &FSubmittors, &FAliasses, &FAncestorsInterest,
          &FDescendantsInterest, &FUserReferences})
        if (!l->IsEmpty())
            return false;
    return TGEDCOMRecordWithLists::IsEmpty();
}

void TGEDCOMIndividualRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    for (TGEDCOMTagList* l :
         {&FPersonalNames, &FIndividualEvents, &FIndividualAttributes, &FIndividualOrdinances, &FChildToFamilyLinks,
          &FSpouseToFamilyLinks, &FAssociations, &FSubmittors, &FAliasses, &FAncestorsInterest,
          &FDescendantsInterest, &FUserReferences})
        l->Clear();
}

TGEDCOMCustomTag* TGEDCOMIndividualRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    switch (Lookup(IndividualRules(), upperName)) {
    case TRule::PersonalName:
        return AddToList(FPersonalNames, TagClassOf<TGEDCOMPersonalName>(), name, value);
    case TRule::IndividualEvent:
        return AddToList(FIndividualEvents, TagClassOf<TGEDCOMIndividualEvent>(), name, value);
    case TRule::IndividualAttribute:
        return AddToList(FIndividualAttributes, TagClassOf<TGEDCOMIndividualAttribute>(), name, value);
    case TRule::Ordinance:
        return AddToList(FIndividualOrdinances, TagClassOf<TGEDCOMIndividualOrdinance>(), name, value);
    case TRule::ChildLink:
        return AddToList(FChildToFamilyLinks, TagClassOf<TGEDCOMChildToFamilyLink>(), name, value);
    case TRule::SpouseLink:
        return AddToList(FSpouseToFamilyLinks, TagClassOf<TGEDCOMSpouseToFamilyLink>(), name, value);
    case TRule::Association:
        return AddToList(FAssociations, TagClassOf<TGEDCOMAssociation>(), name, value);
    case TRule::Submittor:
        return AddToList(FSubmittors, TagClassOf<TGEDCOMPointer>(), name, value);
    case TRule::Alias:
        return AddToList(FAliasses, TagClassOf<TGEDCOMPointer>(), name, value);
    case TRule::AncestorsInterest:
        return AddToList(FAncestorsInterest, TagClassOf<TGEDCOMPointer>(), name, value);
    case TRule::DescendantsInterest:
        return AddToList(FDescendantsInterest, TagClassOf<TGEDCOMPointer>(), name, value);
    case TRule::UserReference:
        return AddToList(FUserReferences, TagClassOf<TGEDCOMUserReference>(), name, value);
    default:
        return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
    }
}

// Multimedia

bool TGEDCOMMultimediaRecord::IsEmpty() const
{
    return TGEDCOMRecordWithLists::IsEmpty() && FFileReferences.IsEmpty() && FUserReferences.IsEmpty();
}

void TGEDCOMMultimediaRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    FFileReferences.Clear();
    FUserReferences.Clear();
}

TGEDCOMCustomTag* TGEDCOMMultimediaRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "FILE"))
        return AddToList(FFileReferences, TagClassOf<TGEDCOMFileReferenceWithTitle>(), name, value);
    if (NameIs(upperName, "REFN"))
        return AddToList(FUserReferences, TagClassOf<TGEDCOMUserReference>(), name, value);
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// Note

QStringList TGEDCOMNoteRecord::Note() const
{
    QStringList lines;
    return TagStrings(lines);
}

bool TGEDCOMNoteRecord::IsEmpty() const
{
    return TGEDCOMRecordWithLists::IsEmpty() && FUserReferences.IsEmpty();
}

void TGEDCOMNoteRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    FUserReferences.Clear();
}

TGEDCOMCustomTag* TGEDCOMNoteRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                  const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "REFN"))
        return AddToList(FUserReferences, TagClassOf<TGEDCOMUserReference>(), name, value);
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// Repository

TGEDCOMAddress* TGEDCOMRepositoryRecord::Address() const
{
    return FindTagAs<TGEDCOMAddress>(this, "ADDR");
}

TGEDCOMCustomTag* TGEDCOMRepositoryRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "ADDR"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMAddress>());
    if (IsContactName(upperName))
        return TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// Source

bool TGEDCOMSourceRecord::IsEmpty() const
{
    return TGEDCOMRecordWithLists::IsEmpty() && FRepositoryCitations.IsEmpty() && FUserReferences.IsEmpty();
}

void TGEDCOMSourceRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    FRepositoryCitations.Clear();
    FUserReferences.Clear();
}

TGEDCOMCustomTag* TGEDCOMSourceRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                    const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "DATA"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMData>());
    if (NameIs(upperName, "REPO"))
        return AddToList(FRepositoryCitations, TagClassOf<TGEDCOMRepositoryCitation>(), name, value);
    if (NameIs(upperName, "REFN"))
        return AddToList(FUserReferences, TagClassOf<TGEDCOMUserReference>(), name, value);
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// Submission

TGEDCOMCustomTag* TGEDCOMSubmissionRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "SUBM"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMPointer>());
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// Submitter

TGEDCOMAddress* TGEDCOMSubmitterRecord::Address() const
{
    return FindTagAs<TGEDCOMAddress>(this, "ADDR");
}

bool TGEDCOMSubmitterRecord::IsEmpty() const
{
    return TGEDCOMRecordWithLists::IsEmpty() && FLanguages.IsEmpty();
}

void TGEDCOMSubmitterRecord::Clear()
{
    TGEDCOMRecordWithLists::Clear();
    FLanguages.Clear();
}

TGEDCOMCustomTag* TGEDCOMSubmitterRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                       const QString& value, const TGEDCOMTagClass* tagClass)
{
    if (NameIs(upperName, "NAME"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMNamePersonal>());
    if (NameIs(upperName, "ADDR"))
        return TGEDCOMRecord::AddTag(name, value, TagClassOf<TGEDCOMAddress>());
    if (IsContactName(upperName))
        return TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    if (NameIs(upperName, "LANG"))
        return AddToList(FLanguages, TagClassOf<TGEDCOMTag>(), name, value);
    return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass);
}

// ---------------------------------------------------------------------------
// XRef index

size_t TGEDCOMXRefIndex::THash::operator()(QStringView s) const noexcept
{
    size_t h = 14695981039346656037ull;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            u = static_cast<char16_t>(u - 'a' + 'A');
        else if (u >= 0x80)
            continue;
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

bool TGEDCOMXRefIndex::TEqual::operator()(QStringView a, QStringView b) const noexcept
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void TGEDCOMXRefIndex::Add(const QString& xref, TGEDCOMCustomRecord* record)
{
    if (xref.isEmpty() || !record)
        return;
    if (FMap.emplace(xref, record).second)
        FSortedValid = false;
}

void TGEDCOMXRefIndex::AddRecord(TGEDCOMCustomRecord* record)
{
    if (!record)
        return;
    const QString xref = record->XRef();
    if (xref.isEmpty() || Find(xref) == record)
        return;
    Add(xref, record);
}

void TGEDCOMXRefIndex::Delete(const QString& xref)
{
    const auto it = FMap.find(QStringView(xref));
    if (it != FMap.end()) {
        FMap.erase(it);
        FSortedValid = false;
    }
}

void TGEDCOMXRefIndex::DeleteRecord(const TGEDCOMCustomRecord* record)
{
    for (auto it = FMap.begin(); it != FMap.end(); ++it) {
        if (it->second == record) {
            FMap.erase(it);
            FSortedValid = false;
            return;
        }
    }
}

TGEDCOMCustomRecord* TGEDCOMXRefIndex::Find(QStringView xref) const
{
    if (xref.isEmpty())
        return nullptr;
    const auto it = FMap.find(xref);
    return it == FMap.end() ? nullptr : it->second;
}

void TGEDCOMXRefIndex::Sort() const
{
    if (FSortedValid)
        return;
    FSorted.clear();
    FSorted.reserve(FMap.size());
    for (const auto& entry : FMap)
        FSorted.push_back(&entry.first);
    std::sort(FSorted.begin(), FSorted.end(),
              [](const QString* a, const QString* b) { return a->compare(*b, Qt::CaseInsensitive) < 0; });
    FSortedValid = true;
}

void TGEDCOMXRefIndex::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1); %2 items").arg(index).arg(Count()).toStdString());
}

int TGEDCOMXRefIndex::IndexOf(const QString& xref) const
{
    Sort();
    const auto it = std::lower_bound(FSorted.begin(), FSorted.end(), xref, [](const QString* a, const QString& b) {
        return a->compare(b, Qt::CaseInsensitive) < 0;
    });
    return (it != FSorted.end() && (*it)->compare(xref, Qt::CaseInsensitive) == 0)
               ? static_cast<int>(it - FSorted.begin())
               : -1;
}

int TGEDCOMXRefIndex::IndexOfRecord(const TGEDCOMCustomRecord* record) const
{
    Sort();
    for (size_t i = 0; i < FSorted.size(); ++i)
        if (FMap.find(QStringView(*FSorted[i]))->second == record)
            return static_cast<int>(i);
    return -1;
}

TGEDCOMCustomRecord* TGEDCOMXRefIndex::Items(int index) const
{
    CheckIndex(index);
    Sort();
    return FMap.find(QStringView(*FSorted[static_cast<size_t>(index)]))->second;
}

QString TGEDCOMXRefIndex::XRefs(int index) const
{
    CheckIndex(index);
    Sort();
    return *FSorted[static_cast<size_t>(index)];
}

void TGEDCOMXRefIndex::SetXRefs(int index, const QString& xref)
{
    TGEDCOMCustomRecord* record = Items(index);
    Delete(*FSorted[static_cast<size_t>(index)]);
    Add(xref, record);
}

void TGEDCOMXRefIndex::Clear()
{
    FMap.clear();
    FSorted.clear();
    FSortedValid = true;
}

QString TGEDCOMXRefIndex::NewXRef() const
{
    for (int i = 0;; ++i) {
        const QString candidate = QString::number(i);
        if (!FMap.contains(candidate))
            return candidate;
    }
}

// ---------------------------------------------------------------------------
// The document

TGEDCOMTree::TGEDCOMTree()
    : FArena(std::make_unique<TGEDCOMTagArena>())
    , FRecords(this)
    , FHeader(std::make_unique<TGEDCOMHeader>(this, this))
    , FXRefIndex(this)
{
    FHeader->SetName(QStringLiteral("HEAD"));
}

TGEDCOMTree::~TGEDCOMTree() = default;

TGEDCOMRecord* TGEDCOMTree::Records(int index) const
{
    return static_cast<TGEDCOMRecord*>(FRecords.Items(index));
}

void TGEDCOMTree::Clear()
{
    FRecords.Clear();
    FXRefIndex.Clear();
    FDatesAsWritten.clear();
    FReadStats = TGEDCOMReadStats();
    // A new header, as the old one may hold memory of the arena; then
    // nothing of the arena is in use any more.
    FHeader = std::make_unique<TGEDCOMHeader>(this, this);
    FHeader->SetName(QStringLiteral("HEAD"));
    FArena = std::make_unique<TGEDCOMTagArena>();
}

TGEDCOMRecord* TGEDCOMTree::AddRecord(std::unique_ptr<TGEDCOMRecord> record)
{
    TGEDCOMRecord* raw = FRecords.Add(std::move(record));
    FXRefIndex.AddRecord(raw);
    return raw;
}

void TGEDCOMTree::SetXRef(TGEDCOMCustomRecord* record, const QString& xref)
{
    const QString old = record->XRef();
    if (!old.isEmpty() && FXRefIndex.Find(old) == record)
        FXRefIndex.Delete(old);
    record->TGEDCOMCustomRecord::SetXRef(xref);
    FXRefIndex.Add(xref, record);
}

TGEDCOMRecord* TGEDCOMTree::XRefSearch(const QString& xref) const
{
    return dynamic_cast<TGEDCOMRecord*>(FXRefIndex.Find(xref));
}

QString TGEDCOMTree::XRefOf(const TGEDCOMCustomRecord* record) const
{
    const int i = FXRefIndex.IndexOfRecord(record);
    return i < 0 ? QString() : FXRefIndex.XRefs(i);
}

void TGEDCOMTree::DeleteRecord(TGEDCOMRecord* record)
{
    FXRefIndex.DeleteRecord(record);
    FRecords.DeleteObject(record);
}

// ---------------------------------------------------------------------------
// The reader

/// Builds the document line by line; keeps the current record and the tag
/// made by the previous line.
class TGEDCOMTree::TReader
{
public:
    explicit TReader(TGEDCOMTree& tree) : FTree(tree) {}

    /// Reads one line (without its line break); `number` is its 1-based position.
    void Line(QStringView line, int number);

private:
    /// Tag names as the file spells them → the name in capitals. Names in a
    /// file are few; this spares an allocation per line.
    const QString& TagName(QStringView word);
    /// A line without a level number right below note text: a hand-edited
    /// note broken by a bare line feed. Kept as a continuation line.
    bool ContinueText(QStringView line);
    TGEDCOMCustomTag* AddLineTag(TGEDCOMCustomTag* parent, const QString& name, QStringView value);

    TGEDCOMTree& FTree;
    TGEDCOMCustomRecord* FRecord = nullptr;
    TGEDCOMCustomTag* FPrevious = nullptr;
    bool FStopped = false;
    std::deque<QString> FSpellings;
    std::unordered_map<QStringView, QString, TGEDCOMViewHash, TGEDCOMViewEqual> FNames;
};

const QString& TGEDCOMTree::TReader::TagName(QStringView word)
{
    const auto it = FNames.find(word);
    if (it != FNames.end())
        return it->second;
    FSpellings.push_back(word.toString());
    const QString& stored = FSpellings.back();
    // The interned copy, so that every tag of that name shares it.
    return FNames.emplace(QStringView(stored), *InternGEDCOMName(stored.toUpper())).first->second;
}

bool TGEDCOMTree::TReader::ContinueText(QStringView line)
{
    if (!FRecord)
        return false;
    TGEDCOMCustomTag* target = nullptr;
    if (FPrevious) {
        const QString& name = FPrevious->Name();
        if (NameIs(name, "NOTE") || NameIs(name, "TEXT"))
            target = FPrevious;
        else if (NameIs(name, "CONT") || NameIs(name, "CONC"))
            target = FPrevious->Parent() ? FPrevious->Parent()->AsTag() : nullptr;
    } else if (dynamic_cast<TGEDCOMNoteRecord*>(FRecord)) {
        target = FRecord;
    }
    if (!target)
        return false;
    FPrevious = target->AddTag(QStringLiteral("CONT"), line.toString());
    ++FTree.FReadStats.ContinuedLines;
    return true;
}

TGEDCOMCustomTag* TGEDCOMTree::TReader::AddLineTag(TGEDCOMCustomTag* parent, const QString& name,
                                                   QStringView value)
{
    // The value is handed on without a copy: every tag class copies what it
    // keeps into its own fields, and the line outlives the call.
    const QString text = QString::fromRawData(value.data(), value.size());
    if (!NameIs(name, "DATE"))
        return parent->AddTag(name, text);
    // Read the date here rather than inside AddTag, so that it is known
    // whether the date fields keep all of it; when they do not, what the
    // file said is kept for whoever needs it (the import keeps it in the
    // person's note).
    TGEDCOMCustomTag* tag = parent->AddTag(name, QString());
    if (auto* date = dynamic_cast<TGEDCOMCustomDate*>(tag)) {
        if (ReadFileDate(*date, value) != TFileDateReading::Kept) {
            FTree.FDatesAsWritten.insert(date, value.toString());
            ++FTree.FReadStats.DatesNotKept;
        }
    } else if (tag) {
        tag->SetStringValue(text);
    }
    return tag;
}

void TGEDCOMTree::TReader::Line(QStringView line, int number)
{
    TGEDCOMReadStats& stats = FTree.FReadStats;
    QStringView s = line;
    qsizetype blanks = 0;
    while (blanks < s.size() && (s[blanks].unicode() == ' ' || s[blanks].unicode() == '\t'))
        ++blanks;
    s = s.mid(blanks);
    if (s.isEmpty())
        return;
    if (FStopped) {
        ++stats.DroppedLines;
        return;
    }
    if (!IsDigit(s[0])) {
        if (ContinueText(line))
            return;
        throw EGEDCOMException(QStringLiteral("Syntax error in line %1.\r").arg(number) + NotANumberMessage(s));
    }

    int level = 0;
    s = TakeLeadingNumber(s, false, 0, level);
    s = SkipSpaceChars(s);
    QString xref;
    s = TakeXRef(s, true, QString(), xref);
    s = SkipSpaceChars(s);
    qsizetype wordEnd = 0;
    while (wordEnd < s.size() && s[wordEnd].unicode() != ' ')
        ++wordEnd;
    const QStringView word = s.left(wordEnd);
    s = s.mid(wordEnd);
    const QString& tagName = TagName(word);
    const QStringView value = SkipSpaceChars(s, 1);

    if (level == 0) {
        FPrevious = nullptr;
        std::unique_ptr<TGEDCOMRecord> record;
        if (NameIs(tagName, "HEAD")) {
            FRecord = FTree.FHeader.get();
        } else if (NameIs(tagName, "TRLR")) {
            FRecord = nullptr;
            FStopped = true;
            return;
        } else if (NameIs(tagName, "INDI")) {
            record = std::make_unique<TGEDCOMIndividualRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "FAM")) {
            record = std::make_unique<TGEDCOMFamilyRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "NOTE")) {
            record = std::make_unique<TGEDCOMNoteRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SOUR")) {
            record = std::make_unique<TGEDCOMSourceRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "OBJE")) {
            record = std::make_unique<TGEDCOMMultimediaRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "REPO")) {
            record = std::make_unique<TGEDCOMRepositoryRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SUBN")) {
            record = std::make_unique<TGEDCOMSubmissionRecord>(&FTree, &FTree);
        } else if (NameIs(tagName, "SUBM")) {
            record = std::make_unique<TGEDCOMSubmitterRecord>(&FTree, &FTree);
        } else {
            // An unknown record type: it and everything below it is dropped.
            FRecord = nullptr;
            ++stats.DroppedRecords;
            ++stats.DroppedLines;
            return;
        }
        if (record) {
            record->SetName(tagName);
            FRecord = FTree.AddRecord(std::move(record));
        }
        if (!xref.isEmpty())
            FRecord->SetXRef(xref);
        return;
    }

    if (!FRecord) {
        ++stats.DroppedLines;
        return;
    }
    TGEDCOMCustomTag* parent = FRecord;
    if (level > 1 && FPrevious) {
        parent = FPrevious;
        while (parent->Level() >= level) {
            TGEDCOMCustomTag* up = parent->Parent() ? parent->Parent()->AsTag() : nullptr;
            if (!up)
                break;
            parent = up;
        }
    }
    FPrevious = AddLineTag(parent, tagName, value);
}

void TGEDCOMTree::LoadFromStream(const QStringList& lines)
{
    Clear();
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        FReadStats.Lines = number;
        reader.Line(line, number);
    }
}

void TGEDCOMTree::LoadFromText(QStringView text)
{
    Clear();
    // Roughly one record in ten lines; spares the index its rehashing.
    FXRefIndex.Reserve(static_cast<int>(std::min<qsizetype>(text.size() / 200, 1 << 22)));
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    int number = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && p[j] != u'\r' && p[j] != u'\n')
            ++j;
        ++number;
        FReadStats.Lines = number;
        reader.Line(text.mid(i, j - i), number);
        if (j < n)
            j += (p[j] == u'\r' && j + 1 < n && p[j + 1] == u'\n') ? 2 : 1;
        i = j;
    }
}

void TGEDCOMTree::LoadFromBytes(QByteArrayView bytes, TGEDCOMEncoding encoding)
{
    Clear();
    FXRefIndex.Reserve(static_cast<int>(std::min<qsizetype>(bytes.size() / 100, 1 << 22)));
    TGEDCOMTagArena::TScope arena(FArena.get());
    TReader reader(*this);
    ForEachGEDCOMLine(bytes, encoding, [&](QStringView line, int number) {
        FReadStats.Lines = number;
        reader.Line(line, number);
    });
}
