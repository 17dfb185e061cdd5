/*
 * Implements the structures below records: an owned tag list, the name-to-route tables that most
 * AddTag overrides consult, pointers that may carry text, times, addresses, events and names. An
 * AddTag that routes builds a function-static TGEDCOMRoutes on first use and passes it the class's
 * special lists in ListIndex order, plus a fallback to a base AddTag. Each name then lands in a
 * list, becomes an ordinary sub-tag of a fixed class, or is sent into the ADDR sub-tag. Events and
 * attributes forward sub-tags to a detail object made in their constructor at their own level.
 * Pointer classes keep "@id@" with its delimiters in FStringValue, and FIsText marks a text value.
 */
#include "gedcom/GedComStructures.h"

#include "gedcom/GedComRecords.h"
#include "gedcom/GedCom551.h"

#include <cstring>

using namespace GEDCOMScan;

// ---------------------------------------------------------------------------
// Special lists

TGEDCOMCustomTag* TGEDCOMTagList::Item(int index) const
{
    // Count() is 0 while no block exists, so any index on an empty list throws; e.g. Item(0) on a
    // fresh list gives "List index out of bounds (0); 0 items".
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1); %2 items").arg(index).arg(Count()).toStdString());
    return Items()[index];
}

TGEDCOMCustomTag* TGEDCOMTagList::Add(std::unique_ptr<TGEDCOMCustomTag> tag)
{
    // Grows when there is no block yet or the block is full. Capacity starts at 2 and doubles, so
    // the 1st, 3rd, 5th and 9th Add allocate blocks of 2, 4, 8 and 16 pointers.
    if (!FBlock || FBlock->Count == FBlock->Capacity) {
        const std::int32_t capacity = FBlock ? FBlock->Capacity * 2 : 2;
        // The item pointers live in the same allocation right after the header, which is why
        // Items() is FBlock + 1.
        const size_t bytes = sizeof(TBlock) + sizeof(TGEDCOMCustomTag*) * static_cast<size_t>(capacity);
        auto* block = static_cast<TBlock*>(GEDCOMAllocate(bytes));
        block->Count = 0;
        block->Capacity = capacity;
        if (FBlock) {
            block->Count = FBlock->Count;
            // Only the pointers are copied, so the tags keep their addresses and pointers returned
            // by earlier Add calls stay valid across growth.
            std::memcpy(reinterpret_cast<TGEDCOMCustomTag**>(block + 1), Items(),
                        sizeof(TGEDCOMCustomTag*) * static_cast<size_t>(FBlock->Count));
            GEDCOMFree(FBlock);
        }
        FBlock = block;
    }
    // Ownership leaves the unique_ptr only after any growth, so if growth throws the tag is still
    // freed by it.
    TGEDCOMCustomTag* raw = tag.release();
    Items()[FBlock->Count++] = raw;
    return raw;
}

void TGEDCOMTagList::Clear()
{
    if (!FBlock)
        return;
    // FBlock is detached before any tag is deleted, so the list already reads as empty while the
    // tags' destructors run.
    TGEDCOMCustomTag** items = Items();
    const std::int32_t count = FBlock->Count;
    TBlock* block = FBlock;
    FBlock = nullptr;
    for (std::int32_t i = 0; i < count; ++i)
        delete items[i];
    GEDCOMFree(block);
}

// upperName must already be in capitals. The owner argument is ignored: the new tag's owner comes
// from parent. A name other than NOTE, SOUR or OBJE, or a list this class does not keep, gives
// nullptr so the caller can fall back.
TGEDCOMCustomTag* TGEDCOMCommonLists::TryAdd(TGEDCOMTree*, TGEDCOMCustomTag* parent, const QString& upperName,
                                             const QString& name, const QString& value)
{
    // The list index is the list's kind, so that only kept lists take tags.
    static const TGEDCOMRoutes routes{
        {{"NOTE"}, TGEDCOMRoute::ToList(stNotes, TagClassOf<TGEDCOMNotes>())},
        {{"SOUR"}, TGEDCOMRoute::ToList(stSource, TagClassOf<TGEDCOMSourceCitation>())},
        {{"OBJE"}, TGEDCOMRoute::ToList(stMultimedia, TagClassOf<TGEDCOMMultimediaLink>())},
    };
    const TGEDCOMRoute* route = routes.Find(upperName);
    // ListIndex holds the TGEDCOMListKind value, so the same number both tests FLists and picks
    // from the list initializer below; the lists there must stay in stNotes, stSource,
    // stMultimedia order.
    if (!route || !FLists.Contains(static_cast<TGEDCOMListKind>(route->ListIndex)))
        return nullptr;
    // The addOwn lambda is never called: Find has already succeeded and every rule here is a List
    // route with a class, so Add goes straight to MakeTag and the list.
    return routes.Add(parent, {&FNotes, &FSourceCitations, &FMultimediaLinks}, name, value, nullptr,
                      [](const TGEDCOMTagClass*) { return nullptr; });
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

// Names are copied into a deque because the map keys are views into them; push_back on a deque
// never moves earlier elements, so those views stay valid. If a name appears twice, emplace keeps
// the first route.
TGEDCOMRoutes::TGEDCOMRoutes(std::initializer_list<TRule> rules)
{
    for (const TRule& rule : rules) {
        for (const char* n : rule.Names) {
            FNames.push_back(QString::fromLatin1(n));
            FRules.emplace(QStringView(FNames.back()), rule.Route);
        }
    }
}

// The lookup is an exact match on the stored capitals, so callers pass the name through UpperName
// first.
const TGEDCOMRoute* TGEDCOMRoutes::Find(const QString& upperName) const
{
    const auto it = FRules.find(QStringView(upperName));
    return it == FRules.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// Pointers

QString TGEDCOMPointer::XRef() const
{
    // A text value has no XRef.
    if (FIsText)
        return QString();
    // At most one "@" is removed from each end: "@I1@" gives "I1", and "@@" gives "".
    QString x = FStringValue.ToString();
    if (x.startsWith(QLatin1Char('@')))
        x.remove(0, 1);
    if (x.endsWith(QLatin1Char('@')))
        x.chop(1);
    return x;
}

void TGEDCOMPointer::SetXRef(const QString& xref)
{
    // Only missing delimiters are added: "I1", "@I1" and "I1@" all become "@I1@". "" and "@"
    // become "@@", through the size check.
    QString x = xref;
    if (!x.startsWith(QLatin1Char('@')))
        x.prepend(QLatin1Char('@'));
    if (!x.endsWith(QLatin1Char('@')) || x.size() == 1)
        x.append(QLatin1Char('@'));
    // Setting an XRef turns a text value back into a pointer.
    FIsText = false;
    FStringValue.Assign(x);
}

TGEDCOMRecord* TGEDCOMPointer::Value() const
{
    // Resolved on every call through the owner's XRefSearch; nothing is cached, and a pointer
    // without an owner gives none.
    return FOwner ? FOwner->XRefSearch(XRef()) : nullptr;
}

QString TGEDCOMPointer::StringValue() const
{
    return FIsText ? QString() : FStringValue.ToString();
}

QStringView TGEDCOMPointer::ParsePointer(QStringView text)
{
    // The old value is cleared first, so a failed parse leaves an empty XRef.
    FStringValue.Clear();
    FIsText = false;
    const QStringView s = SkipSpaceChars(text);
    if (s.startsWith(QLatin1Char('@'))) {
        // The search starts at index 2, so at least one character must sit between the delimiters.
        // "@I1@ rest" gives close 3, the value "@I1@" and the remainder " rest".
        const qsizetype close = s.indexOf(QLatin1Char('@'), 2);
        if (close >= 0) {
            FStringValue.Assign(s.left(close + 1));
            return s.mid(close + 1);
        }
    }
    // On failure the original text is returned, leading spaces included, so nothing counts as
    // consumed.
    return text;
}

QString TGEDCOMPointer::ParseString(const QString& text)
{
    // Returns the unparsed remainder, so a caller can see what followed the pointer.
    return ParsePointer(text).toString();
}


bool TGEDCOMPointer::IsEmpty() const
{
    // A text value counts as empty for a plain pointer; TGEDCOMPointerOrText overrides this.
    return FIsText || FStringValue.IsEmpty();
}

void TGEDCOMPointer::Clear()
{
    // FIsText is reset so a cleared tag is no longer taken as text.
    TGEDCOMTag::Clear();
    FIsText = false;
}

// Notes, citations and links: a pointer, or text in its place.

QStringList TGEDCOMNotes::Notes() const
{
    QStringList lines;
    // A pointer yields the lines of the note record only when the XRef resolves to a
    // TGEDCOMNoteRecord. A dangling pointer, or one to another kind of record, gives an empty
    // list.
    if (IsPointer()) {
        if (const auto* record = dynamic_cast<const TGEDCOMNoteRecord*>(Value()))
            return record->Note();
        return lines;
    }
    // A text note collects its value and continuation lines through TagStrings.
    return TagStrings(lines);
}

QString TGEDCOMPointerOrText::StringValue() const
{
    // Unlike the base class, text is returned as well as an XRef.
    return FStringValue.ToString();
}

QString TGEDCOMPointerOrText::ParseString(const QString& text)
{
    FStringValue.Clear();
    FIsText = false;
    const QStringView s = SkipSpaceChars(text);
    // Only a value that is one "@id@" token and nothing else points to a
    // record: a note such as "@john@example.com wrote this" is text.
    QStringView token = s;
    // Trailing spaces are cut only for the pointer test; SkipSpaceChars has already removed the
    // leading ones.
    while (!token.isEmpty() && token.back().unicode() == ' ')
        token.chop(1);
    const bool pointer = token.size() >= 3 && token.front() == QLatin1Char('@') && token.back() == QLatin1Char('@')
        && !token.mid(1, token.size() - 2).contains(QLatin1Char('@'))
        && !token.mid(1, token.size() - 2).contains(QLatin1Char(' '));
    if (pointer) {
        // A pointer is stored trimmed, while text below keeps its trailing spaces because it
        // assigns s, not token.
        FStringValue.Assign(token);
    } else {
        FStringValue.Assign(s);
        FIsText = true;
    }
    // The whole value is consumed either way, so the remainder is always empty.
    return QString();
}

bool TGEDCOMPointerOrText::IsEmpty() const
{
    // A pointer is never empty, even without sub-tags; text defers to the plain custom-tag check.
    return IsPointer() ? false : TGEDCOMCustomTag::IsEmpty();
}

bool TGEDCOMMultimediaLink::IsEmpty() const
{
    // An inline object that has only FILE references still counts as non-empty.
    return TGEDCOMPointerOrText::IsEmpty() && FFileReferences.IsEmpty();
}

void TGEDCOMMultimediaLink::Clear()
{
    TGEDCOMPointerOrText::Clear();
    FFileReferences.Clear();
}

TGEDCOMCustomTag* TGEDCOMMultimediaLink::AddTag(const QString& name, const QString& value,
                                                const TGEDCOMTagClass* tagClass)
{
    // FILE goes into FFileReferences as a TGEDCOMFileReference. Any other name goes through the
    // pointer's AddTag with the class asked for.
    static const TGEDCOMRoutes routes{
        {{"FILE"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMFileReference>())},
    };
    return routes.Add(this, {&FFileReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMPointer::AddTag(name, value, c); });
}

void TGEDCOMPointerWithNotes::Clear()
{
    TGEDCOMPointer::Clear();
    FNotes.Clear();
}

TGEDCOMCustomTag* TGEDCOMPointerWithNotes::AddTag(const QString& name, const QString& value,
                                                  const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"NOTE"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMNotes>())},
    };
    // NOTE goes into FNotes as TGEDCOMNotes, and every other name goes to a plain pointer sub-tag.
    return routes.Add(this, {&FNotes}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMPointer::AddTag(name, value, c); });
}

void TGEDCOMAssociation::Clear()
{
    TGEDCOMPointerWithNotes::Clear();
    FSourceCitations.Clear();
}

TGEDCOMCustomTag* TGEDCOMAssociation::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"SOUR"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMSourceCitation>())},
    };
    // The routing chains: SOUR is handled here, NOTE through TGEDCOMPointerWithNotes, and anything
    // else ends at TGEDCOMPointer::AddTag.
    return routes.Add(this, {&FSourceCitations}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMPointerWithNotes::AddTag(name, value, c); });
}

// ---------------------------------------------------------------------------
// Time

QString TGEDCOMTime::StringValue() const
{
    // Midnight without a fraction prints as empty text. A fraction alone at midnight gives e.g.
    // "00:00:00.5". 9:05:00 gives "09:05:00".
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
    // The fields are zeroed before parsing and set only at the end, so a throw from
    // TakeLeadingNumber leaves 00:00:00 rather than a partial time.
    FHour = FMinutes = FSeconds = FFraction = 0;
    if (text.isEmpty())
        return QString();
    int hour = 0, minutes = 0, seconds = 0, fraction = 0;
    QStringView s = SkipSpaceChars(text);
    // Hour and minutes are read non-tolerantly, so missing digits throw. "1230" takes 1230 as the
    // hour and then throws for the minutes, because nothing is left.
    s = TakeLeadingNumber(s, false, 0, hour);
    if (s.startsWith(QLatin1Char(':')))
        s = s.mid(1);
    s = TakeLeadingNumber(s, false, 0, minutes);
    // Seconds and fraction are read only after their separator, so "12:30" keeps seconds 0.
    // "12:30:15.5 x" gives 12, 30, 15, 5 and the remainder " x".
    if (s.startsWith(QLatin1Char(':'))) {
        s = TakeLeadingNumber(s.mid(1), false, 0, seconds);
        if (s.startsWith(QLatin1Char('.')))
            s = TakeLeadingNumber(s.mid(1), false, 0, fraction);
    }
    FHour = hour;
    FMinutes = minutes;
    FSeconds = seconds;
    FFraction = fraction;
    // Whatever follows the time is handed back as the remainder.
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
    // TagStrings fills the list from the address value and its continuation sub-tags.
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

TGEDCOMCustomTag* TGEDCOMAddress::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"PHON"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMTag>())},
        {{"EMAIL"}, TGEDCOMRoute::ToList(1, TagClassOf<TGEDCOMTag>())},
        {{"FAX"}, TGEDCOMRoute::ToList(2, TagClassOf<TGEDCOMTag>())},
        {{"WWW"}, TGEDCOMRoute::ToList(3, TagClassOf<TGEDCOMTag>())},
    };
    // contact turns false only when the fallback runs, so only the four routed contact tags are
    // moved to the address's level.
    bool contact = true;
    // The addOwn lambda is never called, because every rule is a List route. Contact tags become
    // plain TGEDCOMTag items, and indices 0 to 3 follow the order of the four lists.
    TGEDCOMCustomTag* tag = routes.Add(this, {&FPhoneNumbers, &FEmailAddresses, &FFaxNumbers, &FWebPages}, name,
                                       value, tagClass, [](const TGEDCOMTagClass*) { return nullptr; }, [&] {
                                           contact = false;
                                           return TGEDCOMTag::AddTag(name, value, tagClass);
                                       });
    // The contact lines stand beside the address in the file: same level.
    if (contact)
        tag->SetLevel(Level());
    return tag;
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
    // The capitalised name is computed here because TryAdd expects capitals. NOTE, SOUR or OBJE
    // for a list not kept, and every other name, become ordinary sub-tags of the asked class.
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
    // Unlike Date(), this does not create the sub-tag.
    return FindTagAs<TGEDCOMAddress>(this, "ADDR");
}

TGEDCOMCustomTag* TGEDCOMEventDetail::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    // Contact tags that arrive directly under the event are sent into its ADDR sub-tag, made when
    // missing, and land in that address's lists at its level.
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateValue>())},
        {{"ADDR"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMAddress>())},
        {{"PHON", "EMAIL", "FAX", "WWW"}, TGEDCOMRoute::IntoAddress()},
    };
    // Unrouted names fall through to TGEDCOMTagWithLists, so NOTE, SOUR and OBJE reach the event's
    // common lists.
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTagWithLists::AddTag(name, value, c); });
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
    // No routing happens here: every sub-tag, unknown ones included, is made in the detail.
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
    // Only FAMC stays on the event, as a TGEDCOMPointer. The second lambda sends every other name,
    // unrouted ones included, to the detail.
    static const TGEDCOMRoutes routes{
        {{"FAMC"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMPointer>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); },
                      [&] { return FDetail->AddTag(name, value, tagClass); });
}

TGEDCOMIndividualAttribute::TGEDCOMIndividualAttribute(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : TGEDCOMTag(owner, parent)
    , FDetail(std::make_unique<TGEDCOMIndividualEventDetail>(owner, this))
{
    FDetail->SetLevel(Level());
}

QStringList TGEDCOMIndividualAttribute::PhysicalDescription() const
{
    // TagStrings joins the value with the CONC/CONT lines kept on this tag.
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
    // CONC and CONT stay on the attribute with the class asked for, so PhysicalDescription can
    // join them. Everything else goes to the detail.
    static const TGEDCOMRoutes routes{
        {{"CONC", "CONT"}, TGEDCOMRoute::OwnTag()},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); },
                      [&] { return FDetail->AddTag(name, value, tagClass); });
}

TGEDCOMCustomTag* TGEDCOMEvent::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDatePeriod>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); });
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
    static const TGEDCOMRoutes routes{
        {{"EVEN"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMEvent>())},
    };
    // EVEN goes to FEvents and NOTE to the common notes list, the only list this class keeps. SOUR
    // and OBJE become ordinary sub-tags.
    return routes.Add(this, {&FEvents}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTagWithLists::AddTag(name, value, c); });
}

TGEDCOMCustomTag* TGEDCOMDateStatus::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateExact>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); });
}

TGEDCOMCustomTag* TGEDCOMIndividualOrdinance::AddTag(const QString& name, const QString& value,
                                                     const TGEDCOMTagClass* tagClass)
{
    // The STAT sub-tag becomes a TGEDCOMDateStatus, so a DATE below it is exact.
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateValue>())},
        {{"STAT"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateStatus>())},
        {{"FAMC"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMPointer>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTagWithLists::AddTag(name, value, c); });
}

TGEDCOMCustomTag* TGEDCOMSpouseSealing::AddTag(const QString& name, const QString& value,
                                               const TGEDCOMTagClass* tagClass)
{
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateValue>())},
        {{"STAT"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateStatus>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTagWithLists::AddTag(name, value, c); });
}

TGEDCOMCustomTag* TGEDCOMChangeDate::AddTag(const QString& name, const QString& value, const TGEDCOMTagClass* tagClass)
{
    // NOTE here is an ordinary sub-tag of class TGEDCOMNotes, not an item in a list.
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateExact>())},
        {{"NOTE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMNotes>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); });
}

// ---------------------------------------------------------------------------
// Names

namespace GEDCOMName {

// "John Paul /Smith/ Jr" gives "John Paul"; a value with no "/" is returned whole.
QString FirstPart(const QString& value)
{
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return value;
    return TrimRight(QStringView(value).left(slash));
}

QString Surname(const QString& value)
{
    // "John /Smith/ Jr" gives "Smith", and an unclosed "John /Smith" also gives "Smith".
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
    // "John /Smith/ Jr" gives "Jr"; "John /Smith" gives empty text.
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
    // Only the slashes are removed, and the spaces around them stay: "John /Smith/ Jr" gives "John
    // Smith Jr".
    s.remove(QLatin1Char('/'));
    return s;
}

} // namespace GEDCOMName

TGEDCOMCustomTag* TGEDCOMPersonalName::AddTag(const QString& name, const QString& value,
                                              const TGEDCOMTagClass* tagClass)
{
    // A NAME below a personal name becomes its TGEDCOMNamePersonal; other names keep the class
    // asked for.
    static const TGEDCOMRoutes routes{
        {{"NAME"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMNamePersonal>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMTag::AddTag(name, value, c); });
}
