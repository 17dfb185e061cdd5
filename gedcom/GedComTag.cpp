/*
 * Stores tag text in 16-byte TCompactText values and names in a shared pool, and builds and
 * searches trees of GEDCOM tags. Text too long to fit inline goes through GEDCOMAllocate, which
 * takes memory from the thread's current TGEDCOMTagArena while a TScope is active and from the
 * heap otherwise. An 8-byte prefix on each piece records where it came from, so GEDCOMFree deletes
 * only heap pieces. Arena pieces are freed only when the arena itself is destroyed, so text
 * allocated inside a scope must not outlive that arena. Sub-tags are created through MakeTag and
 * stored in lazily created TGEDCOMList children; TGEDCOMTag::AddTag routes creation through the
 * record in scope or the nearest ancestor record.
 */
#include "gedcom/GedComTag.h"

#include "gedcom/GedCom551.h"
#include "gedcom/GedComDate.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>

// ---------------------------------------------------------------------------
// EGEDCOMException

EGEDCOMException::EGEDCOMException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

// ---------------------------------------------------------------------------
// TCompactText

namespace {

// Empty text counts as Latin-1; any UTF-16 unit above 0xFF, including every surrogate half, forces
// the two-byte form.
bool IsLatin1(QStringView text) noexcept
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

TCompactText::TCompactText() noexcept
{
    // All-zero bytes are the empty inline form: flag byte zero, so size 0 and no heap block.
    std::memset(FBytes, 0, sizeof FBytes);
}

TCompactText::TCompactText(QStringView text)
    : TCompactText()
{
    Assign(text);
}

// Inline text is copied bytewise; heap text is assigned again, so the copy gets its own block,
// taken from whatever arena is current now rather than sharing the source's block.
TCompactText::TCompactText(const TCompactText& other)
    : TCompactText()
{
    if (other.IsInline())
        std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    else
        Assign(other.ToString());
}

TCompactText::TCompactText(TCompactText&& other) noexcept
{
    // The heap pointer, if any, moves with the bytes; zeroing the source leaves it empty so its
    // destructor frees nothing.
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    std::memset(other.FBytes, 0, sizeof other.FBytes);
}

TCompactText& TCompactText::operator=(const TCompactText& other)
{
    if (this != &other) {
        // For inline sources the old block is released before overwriting; for heap sources Assign
        // builds the new block first, so a throwing allocation keeps the old text.
        if (other.IsInline()) {
            Release();
            std::memcpy(FBytes, other.FBytes, sizeof FBytes);
        } else {
            Assign(other.ToString());
        }
    }
    return *this;
}

TCompactText& TCompactText::operator=(TCompactText&& other) noexcept
{
    if (this != &other) {
        Release();
        std::memcpy(FBytes, other.FBytes, sizeof FBytes);
        std::memset(other.FBytes, 0, sizeof other.FBytes);
    }
    return *this;
}

TCompactText::~TCompactText()
{
    Release();
}

qsizetype TCompactText::Size() const noexcept
{
    // The heap form keeps a 32-bit character count at offset 8; the inline form keeps it in the
    // flag bits. The count is in characters, so 7 wide characters occupy 14 bytes.
    if (Flags() & HeapFlag) {
        std::uint32_t size;
        std::memcpy(&size, FBytes + 8, sizeof size);
        return size;
    }
    return Flags() & LengthMask;
}

const void* TCompactText::Data() const noexcept
{
    if (Flags() & HeapFlag) {
        const void* p;
        std::memcpy(&p, FBytes, sizeof p);
        return p;
    }
    return FBytes;
}

QString TCompactText::ToString() const
{
    const qsizetype n = Size();
    if (n == 0)
        return QString();
    // Wide storage is read back as raw UTF-16 units; the narrow form is widened from Latin-1
    // bytes.
    if (Flags() & WideFlag)
        return QString(static_cast<const QChar*>(Data()), n);
    return QString::fromLatin1(static_cast<const char*>(Data()), n);
}

void TCompactText::Release() noexcept
{
    // Arena pieces pass through GEDCOMFree untouched; either way the value ends up as empty inline
    // text.
    if (Flags() & HeapFlag) {
        void* p;
        std::memcpy(&p, FBytes, sizeof p);
        GEDCOMFree(p);
    }
    std::memset(FBytes, 0, sizeof FBytes);
}

void TCompactText::Clear() noexcept
{
    Release();
}

// Example: "INDI" is Latin-1, 4 bytes, at most 15, so it is stored inline with 4 in the last byte.
// Eight characters including one above 0xFF need 16 bytes, more than the 14-byte wide limit, so
// they go to a heap block with HeapFlag|WideFlag. The last byte is never used for characters,
// which sets the inline limits at 15 Latin-1 or 7 wide characters.
void TCompactText::Assign(QStringView text)
{
    const qsizetype n = text.size();
    // The heap form stores the count in a uint32, so longer text cannot be represented.
    if (n > static_cast<qsizetype>(std::numeric_limits<std::uint32_t>::max()))
        throw std::length_error("text too long");
    const bool latin1 = IsLatin1(text);
    const qsizetype bytes = latin1 ? n : n * 2;
    // Build the new content first, so that assigning a view of ourselves
    // (or a failing allocation) leaves the old text intact.
    unsigned char next[16];
    std::memset(next, 0, sizeof next);
    if (bytes <= (latin1 ? 15 : 14)) {
        if (latin1) {
            for (qsizetype i = 0; i < n; ++i)
                next[i] = static_cast<unsigned char>(text[i].unicode());
        } else {
            std::memcpy(next, text.data(), static_cast<size_t>(bytes));
        }
        // n is at most 15 here, so it fits in the flag byte beside WideFlag.
        next[15] = static_cast<unsigned char>(n) | (latin1 ? 0 : WideFlag);
    } else {
        void* block = GEDCOMAllocate(static_cast<size_t>(bytes));
        if (latin1) {
            auto* out = static_cast<unsigned char*>(block);
            for (qsizetype i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(text[i].unicode());
        } else {
            std::memcpy(block, text.data(), static_cast<size_t>(bytes));
        }
        const auto size = static_cast<std::uint32_t>(n);
        // The block pointer fills the first bytes and the count sits at offset 8; the last byte
        // carries only flags.
        std::memcpy(next, &block, sizeof block);
        std::memcpy(next + 8, &size, sizeof size);
        next[15] = HeapFlag | (latin1 ? 0 : WideFlag);
    }
    Release();
    std::memcpy(FBytes, next, sizeof FBytes);
}

// Compares without building a QString; different lengths return false before any characters are
// read.
bool TCompactText::Equals(QStringView text) const noexcept
{
    const qsizetype n = Size();
    if (n != text.size())
        return false;
    if (Flags() & WideFlag)
        return QStringView(static_cast<const QChar*>(Data()), n) == text;
    return QLatin1StringView(static_cast<const char*>(Data()), n) == text;
}

// ---------------------------------------------------------------------------
// TGEDCOMTagArena

namespace {

// Null means GEDCOMAllocate falls back to the heap; each thread has its own current arena.
thread_local TGEDCOMTagArena* CurrentTagArena = nullptr;

// Every piece is preceded by one word that tells where it came from.
constexpr size_t TagPrefix = 8;
constexpr std::uint64_t FromHeap = 0;
// Any prefix other than FromHeap stops GEDCOMFree from deleting the piece.
constexpr std::uint64_t FromArena = 0xA7E4A7E4A7E4A7E4ull;

} // namespace

TGEDCOMTagArena::~TGEDCOMTagArena()
{
    for (void* block : FBlocks)
        ::operator delete(block);
}

// Bump allocation: pieces are never freed one by one, and space left at the end of a block is
// abandoned when a new block starts.
void* TGEDCOMTagArena::Allocate(size_t size)
{
    // Rounds up to a multiple of 8, e.g. 13 becomes 16, so every piece stays 8-byte aligned.
    size = (size + 7) & ~size_t(7);
    if (static_cast<size_t>(FEnd - FNext) < size) {
        // Blocks grow with the document, from 64 KiB to 4 MiB.
        const size_t blockSize = std::max(size, std::min<size_t>(size_t(64) << (10 + FBlocks.size() / 2), 4 << 20));
        // Reserving first means push_back cannot throw after the new block exists, so the block
        // cannot leak.
        FBlocks.reserve(FBlocks.size() + 1);
        char* block = static_cast<char*>(::operator new(blockSize));
        FBlocks.push_back(block);
        FNext = block;
        FEnd = block + blockSize;
    }
    void* p = FNext;
    FNext += size;
    return p;
}

// Scopes nest: each one remembers the arena it replaced and puts it back when destroyed.
TGEDCOMTagArena::TScope::TScope(TGEDCOMTagArena* arena)
    : FPrevious(CurrentTagArena)
{
    CurrentTagArena = arena;
}

TGEDCOMTagArena::TScope::~TScope()
{
    CurrentTagArena = FPrevious;
}

// Example: a request of 20 bytes asks the arena for 28, rounded to 32; the caller gets the address
// 8 bytes past the origin word.
void* GEDCOMAllocate(size_t size)
{
    char* raw;
    std::uint64_t origin;
    if (CurrentTagArena) {
        raw = static_cast<char*>(CurrentTagArena->Allocate(size + TagPrefix));
        origin = FromArena;
    } else {
        raw = static_cast<char*>(::operator new(size + TagPrefix));
        origin = FromHeap;
    }
    std::memcpy(raw, &origin, sizeof origin);
    return raw + TagPrefix;
}

void GEDCOMFree(void* p) noexcept
{
    // Null is ignored; p must come from GEDCOMAllocate, since the word before it is read as the
    // origin.
    if (!p)
        return;
    char* raw = static_cast<char*>(p) - TagPrefix;
    std::uint64_t origin;
    std::memcpy(&origin, raw, sizeof origin);
    if (origin == FromHeap)
        ::operator delete(raw);
    // Arena memory goes back with the whole arena.
}

// ---------------------------------------------------------------------------
// Name pool

namespace {

// Looked up by view, so that finding a name already in the pool (the
// usual case: once per GEDCOM line) allocates nothing.
struct TNamePool
{
    // Guards Names across threads; the per-thread cache in InternGEDCOMName is read without it.
    std::mutex Mutex;
    // Set elements keep their addresses across rehashing, and nothing here removes names, so
    // returned pointers stay valid for the life of the pool.
    std::unordered_set<QString, TGEDCOMViewHash, TGEDCOMViewEqual> Names; // nodes never move
};

TNamePool& NamePool()
{
    static TNamePool pool;
    return pool;
}

} // namespace

// Equal contents always yield the same pointer; every empty name maps to one static empty string.
const QString* InternGEDCOMName(QStringView name)
{
    static const QString empty;
    if (name.isEmpty())
        return &empty;
    // The reader names every line with one of a few strings it keeps: a
    // small cache per thread, keyed by where the text lies and checked by
    // content, answers those without the lock.
    struct TCacheEntry
    {
        const void* Data;
        const QString* Name;
    };
    thread_local TCacheEntry cache[64] = {};
    // Slot chosen from address bits 4 to 9, e.g. data at 0x1230 gives slot 0x23. A hit needs the
    // same address and the same content, so a reused buffer holding different text falls through
    // to the pool.
    TCacheEntry& entry = cache[(reinterpret_cast<quintptr>(name.data()) >> 4) & 63];
    if (entry.Data == name.data() && entry.Name && QStringView(*entry.Name) == name)
        return entry.Name;
    TNamePool& pool = NamePool();
    const QString* interned;
    {
        std::lock_guard<std::mutex> lock(pool.Mutex);
        const auto it = pool.Names.find(name);
        interned = it != pool.Names.end() ? &*it : &*pool.Names.insert(name.toString()).first;
    }
    // A miss overwrites the slot, so the most recent name at that slot wins.
    entry = TCacheEntry{name.data(), interned};
    return interned;
}

// ---------------------------------------------------------------------------
// TGEDCOMList

namespace {

[[noreturn]] void ThrowIndex(int index, int count)
{
    throw std::out_of_range(QStringLiteral("List index out of bounds (%1); %2 items")
                                .arg(index)
                                .arg(count)
                                .toStdString());
}

} // namespace

// The list takes ownership; the returned pointer stays valid until the item is deleted, or for as
// long as a later owner keeps it after Extract.
TGEDCOMObject* TGEDCOMList::Add(std::unique_ptr<TGEDCOMObject> item)
{
    TGEDCOMObject* raw = item.get();
    FList.push_back(std::move(item));
    return raw;
}

void TGEDCOMList::Delete(int index)
{
    if (index < 0 || index >= Count())
        ThrowIndex(index, Count());
    // Erasing the owning pointer destroys the object, and later indices shift down by one.
    FList.erase(FList.begin() + index);
}

void TGEDCOMList::DeleteObject(const TGEDCOMObject* item)
{
    const int i = IndexOfObject(item);
    // An object not in the list is ignored.
    if (i >= 0)
        FList.erase(FList.begin() + i);
}

std::unique_ptr<TGEDCOMObject> TGEDCOMList::Extract(int index)
{
    if (index < 0 || index >= Count())
        ThrowIndex(index, Count());
    // Ownership passes back to the caller, so the object survives removal.
    std::unique_ptr<TGEDCOMObject> item = std::move(FList[static_cast<size_t>(index)]);
    FList.erase(FList.begin() + index);
    return item;
}

TGEDCOMObject* TGEDCOMList::Items(int index) const
{
    if (index < 0 || index >= Count())
        ThrowIndex(index, Count());
    return FList[static_cast<size_t>(index)].get();
}

int TGEDCOMList::IndexOfObject(const TGEDCOMObject* item) const
{
    // Linear search by identity, not by content; -1 when absent.
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// TGEDCOMTagClass and the factory

std::unique_ptr<TGEDCOMCustomTag> TGEDCOMTagClass::CreateTag(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                             const QString& name,
                                                             const QString& value) const
{
    // A class without a constructor, or one whose constructor returns null, is rejected with
    // std::logic_error.
    if (!Construct)
        throw std::logic_error(std::string("cannot create an instance of ") + Name);
    std::unique_ptr<TGEDCOMCustomTag> tag(Construct(owner, parent));
    if (!tag)
        throw std::logic_error(std::string("cannot create an instance of ") + Name);
    tag->SetName(name);
    tag->SetStringValue(value);
    return tag;
}

std::unique_ptr<TGEDCOMCustomTag> MakeTagForName(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                 const QString& name, const QString& value)
{
    // Names with a class of their own; every other name is a plain tag.
    // Compared in place: upper-casing a copy for every tag of a large file
    // costs more than the comparisons.
    auto is = [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    // Matching is case-insensitive and tried only for four-character names. DATE keeps the
    // caller's spelling, e.g. "date", while TIME and ADDR are stored upper-case.
    if (name.size() == 4) {
        if (is("DATE"))
            return TagClassOf<TGEDCOMDateValue>()->CreateTag(owner, parent, name, value);
        if (is("TIME"))
            return TagClassOf<TGEDCOMTime>()->CreateTag(owner, parent, QStringLiteral("TIME"), value);
        if (is("ADDR"))
            return TagClassOf<TGEDCOMAddress>()->CreateTag(owner, parent, QStringLiteral("ADDR"), value);
    }
    return TagClassOf<TGEDCOMTag>()->CreateTag(owner, parent, name, value);
}

std::unique_ptr<TGEDCOMCustomTag> MakeTag(const TGEDCOMTagClass* tagClass, TGEDCOMTree* owner,
                                          TGEDCOMObject* parent, const QString& name,
                                          const QString& value)
{
    // An explicit class wins over the name; null selects the class by name.
    if (tagClass)
        return tagClass->CreateTag(owner, parent, name, value);
    return MakeTagForName(owner, parent, name, value);
}

// ---------------------------------------------------------------------------
// TGEDCOMCustomTag

TGEDCOMCustomTag::TGEDCOMCustomTag(TGEDCOMTree* owner, TGEDCOMObject* parent)
    : FOwner(owner)
    , FParent(parent)
    , FName(InternGEDCOMName(QStringView()))
    , FLevel(0)
{
    // Level is parent level plus one only under a tag; under a non-tag object or no parent it
    // stays 0.
    if (const TGEDCOMCustomTag* parentTag = parent ? parent->AsTag() : nullptr)
        FLevel = parentTag->Level() + 1;
}

TGEDCOMCustomTag::~TGEDCOMCustomTag() = default;

int TGEDCOMCustomTag::Count() const
{
    return FTags ? FTags->Count() : 0;
}

TGEDCOMCustomTag* TGEDCOMCustomTag::Tags(int index) const
{
    // Without a child list any index is out of range, reported with a count of 0. AppendTag only
    // ever adds tags, which the cast below relies on.
    if (!FTags)
        ThrowIndex(index, 0);
    return static_cast<TGEDCOMCustomTag*>(FTags->Items(index));
}

QString TGEDCOMCustomTag::StringValue() const
{
    return FStringValue.ToString();
}

void TGEDCOMCustomTag::SetStringValue(const QString& value)
{
    // Any remainder ParseString returns is discarded.
    ParseString(value);
}

void TGEDCOMCustomTag::Assign(const TGEDCOMCustomTag* source)
{
    // Copies only the value; name and sub-tags stay as they are.
    if (source && source != this)
        SetStringValue(source->StringValue());
}

TGEDCOMCustomTag* TGEDCOMCustomTag::AddTag(const QString& name, const QString& value,
                                           const TGEDCOMTagClass* tagClass)
{
    return AppendTag(MakeTag(tagClass, FOwner, this, name, value));
}

QString TGEDCOMCustomTag::ParseString(const QString& text)
{
    // The base parser keeps the whole text and reports no remainder.
    FStringValue.Assign(text);
    return QString();
}

bool TGEDCOMCustomTag::IsEmpty() const
{
    return FStringValue.IsEmpty() && Count() == 0;
}

void TGEDCOMCustomTag::Clear()
{
    FStringValue.Clear();
    ClearTags();
}

void TGEDCOMCustomTag::ClearTags()
{
    // Destroys all sub-tags along with the list.
    FTags.reset();
}

TGEDCOMCustomTag* TGEDCOMCustomTag::AppendTag(std::unique_ptr<TGEDCOMCustomTag> tag)
{
    // Null is ignored and yields null. The list is created only on first use, so a leaf tag
    // carries just a null pointer, which the size check at the end counts on.
    if (!tag)
        return nullptr;
    if (!FTags) {
        FTags = std::make_unique<TGEDCOMList>(this);
        // Most tags with sub-tags have a few; spares the first regrowths.
        FTags->Reserve(4);
    }
    return FTags->Add(std::move(tag));
}

// Segments are separated by backslashes, e.g. "BIRT\\DATE" finds the first BIRT child, then its
// first DATE. Only ASCII a–z in the path is upper-cased, and stored names are compared as they
// are, so lower-case stored names never match. startIndex applies only to the last segment, and
// negative values count as 0. Paths containing any non-ASCII character go through FindTagUpper
// instead.
TGEDCOMCustomTag* TGEDCOMCustomTag::FindTag(const QString& path, int startIndex) const
{
    // Called for every date, place and partner the import reads: the common
    // path of ASCII names is compared in place, without a list of copies.
    bool ascii = true;
    for (QChar c : path)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii)
        return FindTagUpper(path.toUpper(), startIndex);
    const TGEDCOMCustomTag* current = this;
    qsizetype from = 0;
    for (;;) {
        const qsizetype separator = path.indexOf(QLatin1Char('\\'), from);
        const bool last = separator < 0;
        const QStringView name = QStringView(path).mid(from, last ? path.size() - from : separator - from);
        const int count = current->Count();
        TGEDCOMCustomTag* match = nullptr;
        for (int i = last ? std::max(startIndex, 0) : 0; i < count && !match; ++i) {
            TGEDCOMCustomTag* t = current->Tags(i);
            const QString& tagName = t->Name();
            if (tagName.size() != name.size())
                continue;
            qsizetype k = 0;
            while (k < name.size()) {
                char16_t c = name[k].unicode();
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char16_t>(c - 'a' + 'A');
                if (tagName[k].unicode() != c)
                    break;
                ++k;
            }
            if (k == name.size())
                match = t;
        }
        if (!match)
            return nullptr;
        current = match;
        if (last)
            return const_cast<TGEDCOMCustomTag*>(current);
        from = separator + 1;
    }
}

TGEDCOMCustomTag* TGEDCOMCustomTag::FindTagUpper(const QString& upperPath, int startIndex) const
{
    // Segments are compared exactly, so the caller must pass an already upper-cased path.
    const QStringList names = upperPath.split(QLatin1Char('\\'));
    const TGEDCOMCustomTag* current = this;
    for (qsizetype n = 0; n < names.size(); ++n) {
        const bool last = n == names.size() - 1;
        const int count = current->Count();
        TGEDCOMCustomTag* match = nullptr;
        for (int i = last ? std::max(startIndex, 0) : 0; i < count; ++i) {
            TGEDCOMCustomTag* t = current->Tags(i);
            if (t->Name() == names[n]) {
                match = t;
                break;
            }
        }
        if (!match)
            return nullptr;
        current = match;
    }
    return const_cast<TGEDCOMCustomTag*>(current);
}

QString TGEDCOMCustomTag::TagStringValue(const QString& path) const
{
    const TGEDCOMCustomTag* tag = FindTag(path, 0);
    return tag ? tag->StringValue() : QString();
}

int TGEDCOMCustomTag::TagIntegerValue(const QString& path, int defaultValue) const
{
    const QString text = TagStringValue(path);
    // A missing tag, empty text or an unparsable number all give defaultValue; surrounding spaces
    // are trimmed, so " 42 " yields 42 while "4x" yields the default.
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

TGEDCOMCustomTag* TGEDCOMCustomTag::TagClass(const QString& name, const TGEDCOMTagClass* tagClass)
{
    // The first match is reused; a missing one is added with an empty value.
    TGEDCOMCustomTag* tag = FindTag(name, 0);
    if (!tag)
        return AddTag(name, QString(), tagClass);
    // An existing tag of another class throws EGEDCOMException rather than being replaced.
    if (!tagClass || tagClass->IsInstance(tag))
        return tag;
    throw EGEDCOMException(QStringLiteral("The tag %1 is of type %2, but type %3 was expected")
                               .arg(name, QLatin1String(tag->ClassName()),
                                    QLatin1String(tagClass->Name)));
}

// CONC children extend the current line and CONT children start a new one; other children are
// skipped. Example: value "ab", CONC "cd", CONT "ef" gives "abcd" and "ef". Names are compared
// case-sensitively.
QStringList& TGEDCOMCustomTag::TagStrings(QStringList& lines) const
{
    lines.clear();
    lines.append(StringValue());
    for (int i = 0; i < Count(); ++i) {
        const TGEDCOMCustomTag* t = Tags(i);
        if (t->Name() == QLatin1String("CONC"))
            lines.last().append(t->StringValue());
        else if (t->Name() == QLatin1String("CONT"))
            lines.append(t->StringValue());
    }
    return lines;
}

void TGEDCOMCustomTag::SetTagStringValue(const QString& path, const QString& value)
{
    if (TGEDCOMCustomTag* tag = FindTag(path, 0)) {
        tag->SetStringValue(value);
        return;
    }
    // Walks segment by segment, creating missing tags with empty values and giving only the last
    // one the value; e.g. "ADDR\\CITY" without ADDR creates ADDR, then CITY.
    const QStringList names = path.toUpper().split(QLatin1Char('\\'));
    TGEDCOMCustomTag* current = this;
    for (qsizetype n = 0; n < names.size(); ++n) {
        const bool last = n == names.size() - 1;
        TGEDCOMCustomTag* next = current->FindTag(names[n], 0);
        if (!next)
            next = current->AddTag(names[n], last ? value : QString(), nullptr);
        else if (last)
            next->SetStringValue(value);
        current = next;
    }
}

void TGEDCOMCustomTag::SetTagIntegerValue(const QString& path, int value)
{
    SetTagStringValue(path, QString::number(value));
}

int TGEDCOMCustomTag::IndexOfTag(const TGEDCOMCustomTag* tag) const
{
    return FTags ? FTags->IndexOfObject(tag) : -1;
}

void TGEDCOMCustomTag::Delete(int index)
{
    if (!FTags)
        ThrowIndex(index, 0);
    FTags->Delete(index);
}

void TGEDCOMCustomTag::DeleteTag(const QString& name)
{
    if (!FTags)
        return;
    const QString upper = name.toUpper();
    // Removes every direct child with that upper-cased name; walking backwards keeps the remaining
    // indices valid after each erase.
    for (int i = FTags->Count() - 1; i >= 0; --i)
        if (Tags(i)->Name() == upper)
            FTags->Delete(i);
}

// ---------------------------------------------------------------------------
// TGEDCOMTag

TGEDCOMCustomRecord* TGEDCOMTag::ParentRecord() const
{
    // Climbs tag parents from this tag's parent, returning the first one that is a record and
    // stopping at the first parent that is not a tag.
    for (TGEDCOMCustomTag* tag = FParent ? FParent->AsTag() : nullptr; tag;
         tag = tag->Parent() ? tag->Parent()->AsTag() : nullptr) {
        if (TGEDCOMCustomRecord* record = tag->AsRecord())
            return record;
    }
    return nullptr;
}

namespace {

// Set by TGEDCOMRecordScope for the current thread; nested scopes restore the previous record.
thread_local TGEDCOMCustomRecord* CurrentScopeRecord = nullptr;

} // namespace

TGEDCOMRecordScope::TGEDCOMRecordScope(TGEDCOMCustomRecord* record)
    : FPrevious(CurrentScopeRecord)
{
    CurrentScopeRecord = record;
}

TGEDCOMRecordScope::~TGEDCOMRecordScope()
{
    CurrentScopeRecord = FPrevious;
}

TGEDCOMCustomRecord* TGEDCOMRecordScope::Current() noexcept
{
    return CurrentScopeRecord;
}

TGEDCOMCustomTag* TGEDCOMTag::AddTag(const QString& name, const QString& value,
                                     const TGEDCOMTagClass* tagClass)
{
    // A record in scope takes precedence over the ancestor record; with neither, the tag appends
    // the child itself.
    TGEDCOMCustomRecord* record = TGEDCOMRecordScope::Current();
    if (!record)
        record = ParentRecord();
    if (record)
        return record->AddSubTag(this, name, value, tagClass);
    return TGEDCOMCustomTag::AddTag(name, value, tagClass);
}

// ---------------------------------------------------------------------------
// TGEDCOMCustomRecord

TGEDCOMCustomTag* TGEDCOMCustomRecord::AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name,
                                                 const QString& value,
                                                 const TGEDCOMTagClass* tagClass)
{
    // A null parent tag attaches the new tag directly to the record.
    if (!parentTag)
        parentTag = this;
    return parentTag->AppendTag(MakeTag(tagClass, FOwner, parentTag, name, value));
}

// The inline layout with its flag byte last depends on exactly 16 bytes.
static_assert(sizeof(TCompactText) == 16, "compact text must stay 16 bytes");
// Keeps the size of a tag with no children bounded.
static_assert(sizeof(TGEDCOMCustomTag) <= 64, "a tag without sub-tags must stay small");
