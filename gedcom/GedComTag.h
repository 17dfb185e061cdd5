#pragma once

// The base of the GEDCOM document model: the root object, the owning list,
// the tag classes every GEDCOM line is made of, and the small helpers they
// share (compact text, interned tag names, class references).
//
// Tags are kept small because a large file has millions of them: a tag
// without sub-tags owns no container, its name is a pointer into a shared
// pool of names, and its value lives in 16 bytes unless it is long.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

/// Hash and equality over string views for hashed containers keyed by the
/// short texts of a GEDCOM file (tag names, cross-references): looking a
/// key up by view allocates nothing. FNV-1a over the UTF-16 units.
struct TGEDCOMViewHash
{
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept
    {
        size_t h = 14695981039346656037ull;
        for (QChar c : s)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
};

struct TGEDCOMViewEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

class TGEDCOMTree;
class TGEDCOMCustomTag;
class TGEDCOMCustomRecord;

/// The one exception class of the GEDCOM model; `what()` is the UTF-8 text
/// of `Message()`.
class EGEDCOMException : public std::runtime_error
{
public:
    explicit EGEDCOMException(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

/// Root class of the GEDCOM model. Objects are owned by whoever holds them in
/// a `TGEDCOMList` or a `std::unique_ptr`; the destructor is virtual so that
/// owners free any subclass.
class TGEDCOMObject
{
public:
    TGEDCOMObject() = default;
    virtual ~TGEDCOMObject() = default;
    TGEDCOMObject(const TGEDCOMObject&) = delete;
    TGEDCOMObject& operator=(const TGEDCOMObject&) = delete;

    /// This object as a tag, or none (cheaper than a dynamic_cast, which the
    /// reader would otherwise do for every line).
    virtual TGEDCOMCustomTag* AsTag() noexcept { return nullptr; }
    const TGEDCOMCustomTag* AsTag() const noexcept { return const_cast<TGEDCOMObject*>(this)->AsTag(); }
};

/// Memory for the parts of tags (tag objects, sub-tag lists, long texts):
/// from the thread's TGEDCOMTagArena while one is in scope, otherwise from
/// the heap. Give it back with GEDCOMFree, whatever thread or scope.
void* GEDCOMAllocate(size_t size);
void GEDCOMFree(void* p) noexcept;

/// Allocator over GEDCOMAllocate, for the containers inside tags.
template <class T>
struct TGEDCOMAllocator
{
    using value_type = T;
    TGEDCOMAllocator() = default;
    template <class U>
    TGEDCOMAllocator(const TGEDCOMAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(GEDCOMAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { GEDCOMFree(p); }
    template <class U>
    bool operator==(const TGEDCOMAllocator<U>&) const noexcept { return true; }
};

/// Text stored in 16 bytes: up to 15 Latin-1 characters or 7 UTF-16 code
/// units inline, anything longer in one heap block (one byte per character
/// when the text is Latin-1). Copies are deep; moves steal the block.
class TCompactText
{
public:
    TCompactText() noexcept;
    explicit TCompactText(QStringView text);
    TCompactText(const TCompactText& other);
    TCompactText(TCompactText&& other) noexcept;
    TCompactText& operator=(const TCompactText& other);
    TCompactText& operator=(TCompactText&& other) noexcept;
    ~TCompactText();

    bool IsEmpty() const noexcept { return Size() == 0; }
    qsizetype Size() const noexcept;
    /// The text as a QString (allocates for text longer than Qt keeps inline).
    QString ToString() const;
    /// Replaces the text; throws std::length_error beyond 4 Gi characters.
    void Assign(QStringView text);
    void Clear() noexcept;
    bool Equals(QStringView text) const noexcept;
    /// True when the text is kept inside the object, without a heap block.
    bool IsInline() const noexcept { return (Flags() & HeapFlag) == 0; }

private:
    static constexpr unsigned char HeapFlag = 0x80;
    static constexpr unsigned char WideFlag = 0x40;
    static constexpr unsigned char LengthMask = 0x1F;
    unsigned char Flags() const noexcept { return FBytes[15]; }
    const void* Data() const noexcept;
    void Release() noexcept;

    // Inline: characters from byte 0, length and flags in byte 15.
    // Heap: block pointer in bytes 0-7, length in bytes 8-11, flags in 15.
    alignas(8) unsigned char FBytes[16];
};

/// Memory for the tags one document's reader makes: handed out from large
/// blocks and released all at once with the arena, which the document frees
/// after its tags. While a TScope is alive on a thread, every tag made on
/// that thread comes from the scope's arena; freeing such a tag gives
/// nothing back. A tag made in a scope must not outlive the arena.
class TGEDCOMTagArena
{
public:
    TGEDCOMTagArena() = default;
    ~TGEDCOMTagArena();
    TGEDCOMTagArena(const TGEDCOMTagArena&) = delete;
    TGEDCOMTagArena& operator=(const TGEDCOMTagArena&) = delete;

    /// `size` bytes aligned to 8.
    void* Allocate(size_t size);

    /// Makes `arena` the one new tags of this thread come from, until destroyed.
    class TScope
    {
    public:
        explicit TScope(TGEDCOMTagArena* arena);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TGEDCOMTagArena* FPrevious;
    };

private:
    std::vector<void*> FBlocks;
    char* FNext = nullptr;
    char* FEnd = nullptr;
};

/// Returns the shared copy of a tag name. Names are kept for the whole run
/// (the set of names in real files is small); safe to call from any thread.
const QString* InternGEDCOMName(QStringView name);

/// An ordered list that owns its items: removing or clearing frees them.
/// `Items` outside 0..Count()-1 throws std::out_of_range.
class TGEDCOMList
{
public:
    explicit TGEDCOMList(TGEDCOMObject* owner = nullptr) : FOwner(owner) {}
    TGEDCOMList(const TGEDCOMList&) = delete;
    TGEDCOMList& operator=(const TGEDCOMList&) = delete;
    static void* operator new(size_t size) { return GEDCOMAllocate(size); }
    static void operator delete(void* p) noexcept { GEDCOMFree(p); }

    /// Appends and takes ownership; returns the item.
    TGEDCOMObject* Add(std::unique_ptr<TGEDCOMObject> item);
    template <class T>
    T* Add(std::unique_ptr<T> item)
    {
        T* raw = item.get();
        FList.push_back(std::unique_ptr<TGEDCOMObject>(item.release()));
        return raw;
    }
    /// Frees the item at `index` (std::out_of_range outside the list).
    void Delete(int index);
    /// Frees `item` when it is in the list; does nothing otherwise.
    void DeleteObject(const TGEDCOMObject* item);
    /// Takes the item at `index` out of the list without freeing it.
    std::unique_ptr<TGEDCOMObject> Extract(int index);
    /// Frees every item and the list's storage.
    void Clear() { decltype(FList)().swap(FList); }
    /// Room for `count` items without growing.
    void Reserve(int count) { FList.reserve(static_cast<size_t>(count)); }
    TGEDCOMObject* Items(int index) const;
    int Count() const { return static_cast<int>(FList.size()); }
    int IndexOfObject(const TGEDCOMObject* item) const;
    TGEDCOMObject* Owner() const { return FOwner; }

private:
    std::vector<std::unique_ptr<TGEDCOMObject>, TGEDCOMAllocator<std::unique_ptr<TGEDCOMObject>>> FList;
    TGEDCOMObject* FOwner;
};

/// A class reference ("class or none" where the model asks for one): its
/// name, how to make an instance, and whether a tag is of it or a subclass.
/// Get one with `TagClassOf<T>()`; the object lives for the whole run.
struct TGEDCOMTagClass
{
    const char* Name;
    /// Makes a tag with default fields; null for abstract classes.
    TGEDCOMCustomTag* (*Construct)(TGEDCOMTree* owner, TGEDCOMObject* parent);
    bool (*IsInstance)(const TGEDCOMCustomTag* tag);

    /// `Create` (owner, parent), then the name, then the value written
    /// through `SetStringValue`, so that it goes through the class's parser.
    /// Throws std::logic_error for an abstract class.
    std::unique_ptr<TGEDCOMCustomTag> CreateTag(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                const QString& name, const QString& value) const;
};

/// Declares the class name a tag class reports (used in messages and by
/// `TagClassOf`). Put it in the public part of every concrete tag class.
#define VELMORA_GEDCOM_CLASS(ClassIdent)                                   \
    static constexpr const char* StaticClassName = #ClassIdent;            \
    const char* ClassName() const override { return StaticClassName; }

template <class T>
const TGEDCOMTagClass* TagClassOf()
{
    static const TGEDCOMTagClass info{
        T::StaticClassName,
        [](TGEDCOMTree* owner, TGEDCOMObject* parent) -> TGEDCOMCustomTag* {
            if constexpr (std::is_abstract_v<T>)
                return nullptr;
            else
                return new T(owner, parent);
        },
        [](const TGEDCOMCustomTag* tag) { return dynamic_cast<const T*>(tag) != nullptr; }};
    return &info;
}

/// One GEDCOM line with its sub-tags. The owner is the document (may be
/// none), the parent is a tag or, for records, the document (may be none).
/// Owner and parent are plain references; a tag owns its sub-tags.
///
/// The value is kept as text in `FStringValue` by plain tags; structured
/// subclasses (dates, pointers, ...) parse it into fields in `ParseString`
/// and rebuild it in `StringValue`.
class TGEDCOMCustomTag : public TGEDCOMObject
{
public:
    /// `Create`: no sub-tags, empty value, level = parent's level + 1 when
    /// the parent is a tag, else 0.
    TGEDCOMCustomTag(TGEDCOMTree* owner, TGEDCOMObject* parent);
    ~TGEDCOMCustomTag() override;

    static constexpr const char* StaticClassName = "TGEDCOMCustomTag";
    virtual const char* ClassName() const { return StaticClassName; }

    /// Tags come from GEDCOMAllocate.
    static void* operator new(size_t size) { return GEDCOMAllocate(size); }
    static void operator delete(void* p) noexcept { GEDCOMFree(p); }

    // Properties.
    /// Number of ordinary sub-tags (0 while none was ever added).
    int Count() const;
    /// Ordinary sub-tag by position; std::out_of_range outside 0..Count()-1.
    TGEDCOMCustomTag* Tags(int index) const;
    int Level() const { return FLevel; }
    void SetLevel(int level) { FLevel = level; }
    const QString& Name() const { return *FName; }
    void SetName(const QString& name) { FName = InternGEDCOMName(name); }
    TGEDCOMTree* Owner() const { return FOwner; }
    TGEDCOMObject* Parent() const { return FParent; }

    // Virtual operations.
    /// The value text: `FStringValue` for plain tags, rebuilt by structured ones.
    virtual QString StringValue() const;
    /// Runs `ParseString` on the value and drops the remainder.
    virtual void SetStringValue(const QString& value);
    /// Copies the content of `source` (plain tags: its value through `StringValue`).
    virtual void Assign(const TGEDCOMCustomTag* source);
    /// Makes a new sub-tag of class `tagClass` (or by `MakeTagForName` when
    /// none is given), appends it and returns it. Subclasses route some
    /// names elsewhere; tags inside a record let the record make them.
    virtual TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                                     const TGEDCOMTagClass* tagClass = nullptr);
    /// Reads `text` into the tag; returns what was not consumed. Plain tags
    /// keep the whole text as their value. Never throws for bad text unless
    /// the subclass says so.
    virtual QString ParseString(const QString& text);
    /// Plain tags: no value and no sub-tags.
    virtual bool IsEmpty() const;
    /// Clears the value and frees the sub-tags.
    virtual void Clear();
    /// The record this tag is (records override), or none.
    virtual TGEDCOMCustomRecord* AsRecord() { return nullptr; }
    TGEDCOMCustomTag* AsTag() noexcept override { return this; }
    using TGEDCOMObject::AsTag;

    // Operations on sub-tags. A path is one or more tag names joined by "\".
    /// First sub-tag matching the path (compared in capitals); the search for
    /// the last name starts at `startIndex`. None when any name has no match.
    TGEDCOMCustomTag* FindTag(const QString& path, int startIndex = 0) const;
    /// `StringValue` of `FindTag(path)`, or empty text.
    QString TagStringValue(const QString& path) const;
    /// The integer in `TagStringValue(path)`; `defaultValue` when empty or not a number.
    int TagIntegerValue(const QString& path, int defaultValue) const;
    /// The sub-tag named `name` when it is of `tagClass` (or a subclass); a
    /// new one made by `AddTag` when there is none. Throws EGEDCOMException
    /// "The tag %s is of type %s, but type %s was expected" otherwise.
    TGEDCOMCustomTag* TagClass(const QString& name, const TGEDCOMTagClass* tagClass);
    template <class T>
    T* TagClass(const QString& name)
    {
        return static_cast<T*>(TagClass(name, TagClassOf<T>()));
    }
    /// Fills `lines` (cleared first) with the value and the CONT/CONC lines.
    QStringList& TagStrings(QStringList& lines) const;
    /// Writes `value` into the tag at `path`, creating missing tags along it.
    void SetTagStringValue(const QString& path, const QString& value);
    void SetTagIntegerValue(const QString& path, int value);
    /// Position of `tag` among the ordinary sub-tags, -1 when absent.
    int IndexOfTag(const TGEDCOMCustomTag* tag) const;
    /// Frees the sub-tag at `index` (std::out_of_range outside the list).
    void Delete(int index);
    /// Frees every sub-tag named `name` (compared in capitals).
    void DeleteTag(const QString& name);
    /// Appends an already made tag to the ordinary sub-tags (creating the
    /// list on first use) and returns it. For `AddTag` implementations.
    TGEDCOMCustomTag* AppendTag(std::unique_ptr<TGEDCOMCustomTag> tag);

protected:
    /// Frees the sub-tag list (used by `Clear`).
    void ClearTags();
    /// FindTag for a path already in capitals.
    TGEDCOMCustomTag* FindTagUpper(const QString& upperPath, int startIndex) const;

    std::unique_ptr<TGEDCOMList> FTags; ///< created on the first sub-tag
    TGEDCOMTree* FOwner;
    TGEDCOMObject* FParent;
    const QString* FName;               ///< interned, never null
    TCompactText FStringValue;
    std::int32_t FLevel;
};

/// Names, while alive, the record that every tag made on this thread lies
/// in, so that a new tag need not find its record by walking up through
/// all its parents (a walk as long as the tag is deep, once per line). The
/// reader opens one around each line it adds; scopes nest.
class TGEDCOMRecordScope
{
public:
    explicit TGEDCOMRecordScope(TGEDCOMCustomRecord* record);
    ~TGEDCOMRecordScope();
    TGEDCOMRecordScope(const TGEDCOMRecordScope&) = delete;
    TGEDCOMRecordScope& operator=(const TGEDCOMRecordScope&) = delete;

    /// The record of the innermost scope of this thread, or none.
    static TGEDCOMCustomRecord* Current() noexcept;

private:
    TGEDCOMCustomRecord* FPrevious;
};

/// The ordinary tag class.
class TGEDCOMTag : public TGEDCOMCustomTag
{
public:
    TGEDCOMTag(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMTag)

    /// The nearest record found by walking up the parents while they are
    /// tags, or none.
    TGEDCOMCustomRecord* ParentRecord() const;
    /// Inside a record, the record makes the sub-tag (`AddSubTag`); outside
    /// one, the ordinary rule of `TGEDCOMCustomTag::AddTag` applies.
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// Base of the records and the header: a level-0 tag with a cross-reference
/// identifier (kept without the "@" delimiters).
class TGEDCOMCustomRecord : public TGEDCOMCustomTag
{
public:
    TGEDCOMCustomRecord(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMCustomRecord)

    QString XRef() const { return FXRef.ToString(); }
    /// Stores the identifier; records that register themselves with their
    /// document override this.
    virtual void SetXRef(const QString& xref) { FXRef.Assign(xref); }
    TGEDCOMCustomRecord* AsRecord() override { return this; }
    /// Makes a tag of `tagClass` (or by `MakeTagForName`) with `parentTag` as
    /// parent and appends it to `parentTag`'s sub-tags. Records with special
    /// lists override this to route names into them.
    virtual TGEDCOMCustomTag* AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name,
                                        const QString& value, const TGEDCOMTagClass* tagClass = nullptr);

protected:
    TCompactText FXRef;
};

/// The tag factory used whenever a sub-tag is added without a class: chosen
/// by the name in capitals ("DATE" gives a `TGEDCOMDateValue` read from the
/// value; names without a class of their own give a `TGEDCOMTag`).
std::unique_ptr<TGEDCOMCustomTag> MakeTagForName(TGEDCOMTree* owner, TGEDCOMObject* parent,
                                                 const QString& name, const QString& value);

/// Makes a tag by class reference, or by the factory when `tagClass` is none.
std::unique_ptr<TGEDCOMCustomTag> MakeTag(const TGEDCOMTagClass* tagClass, TGEDCOMTree* owner,
                                          TGEDCOMObject* parent, const QString& name,
                                          const QString& value);
