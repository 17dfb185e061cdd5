#pragma once

// The structures of the GEDCOM model below the records: the special lists,
// pointers and the notes, citations and links that may carry text instead,
// times, addresses, events with their details, and names. Each class
// decides where its sub-tags go (AddTag); records are in GedComRecords.h.

#include "gedcom/GedComDate.h"
#include "gedcom/GedComScan.h"
#include "gedcom/GedComTag.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <unordered_map>

class TGEDCOMTree;
class TGEDCOMRecord;
class TGEDCOMAddress;
class TGEDCOMNotes;
class TGEDCOMSourceCitation;
class TGEDCOMMultimediaLink;

// ---------------------------------------------------------------------------
// Enumerations

enum TGEDCOMSex : std::uint8_t { svNone, svMale, svFemale, svUndetermined };
enum TGEDCOMRestriction : std::uint8_t { rnNone, rnConfidential, rnLocked, rnPrivacy };
enum TGEDCOMCharacterSet : std::uint8_t { csASCII, csANSEL, csUNICODE, csUTF8 };
enum TGEDCOMListKind : std::uint8_t { stNotes, stSource, stMultimedia };

/// A set of TGEDCOMListKind: which of the three common lists a class keeps.
class TGEDCOMLists
{
public:
    constexpr TGEDCOMLists() = default;
    constexpr TGEDCOMLists(std::initializer_list<TGEDCOMListKind> kinds)
    {
        for (TGEDCOMListKind k : kinds)
            FBits = static_cast<std::uint8_t>(FBits | (1u << k));
    }
    constexpr bool Contains(TGEDCOMListKind kind) const { return (FBits >> kind) & 1u; }
    constexpr bool operator==(const TGEDCOMLists&) const = default;

private:
    std::uint8_t FBits = 0;
};

// ---------------------------------------------------------------------------
// Special lists

/// A list of tags kept apart from the ordinary sub-tags; owns its tags.
/// One pointer wide while empty, one heap block (count, capacity, items)
/// once used. `Item` outside 0..Count()-1 throws std::out_of_range.
class TGEDCOMTagList
{
public:
    TGEDCOMTagList() = default;
    ~TGEDCOMTagList() { Clear(); }
    TGEDCOMTagList(const TGEDCOMTagList&) = delete;
    TGEDCOMTagList& operator=(const TGEDCOMTagList&) = delete;

    int Count() const { return FBlock ? FBlock->Count : 0; }
    TGEDCOMCustomTag* Item(int index) const;
    template <class T>
    T* ItemAs(int index) const
    {
        return static_cast<T*>(Item(index));
    }
    /// Appends `tag` and takes ownership; returns it.
    TGEDCOMCustomTag* Add(std::unique_ptr<TGEDCOMCustomTag> tag);
    /// Frees every tag.
    void Clear();
    bool IsEmpty() const { return Count() == 0; }

private:
    /// The block's header; `Capacity` item pointers follow it.
    struct TBlock
    {
        std::int32_t Count;
        std::int32_t Capacity;
    };
    TGEDCOMCustomTag** Items() const { return reinterpret_cast<TGEDCOMCustomTag**>(FBlock + 1); }
    TBlock* FBlock = nullptr;
};

/// Where a new sub-tag of some name goes: among the ordinary sub-tags (with
/// a class of its own, or else the one asked for), into one of the class's
/// special lists, or into the class's ADDR sub-tag (made when missing).
struct TGEDCOMRoute
{
    enum TPlace : std::uint8_t { Own, List, Address };
    TPlace Place = Own;
    /// Own: the class (none: the one asked for); List: the class of the
    /// list's items (none: by the factory).
    const TGEDCOMTagClass* Class = nullptr;
    int ListIndex = 0; ///< List: which of the lists handed to Add

    static TGEDCOMRoute OwnTag(const TGEDCOMTagClass* tagClass = nullptr) { return {Own, tagClass, 0}; }
    static TGEDCOMRoute ToList(int index, const TGEDCOMTagClass* tagClass) { return {List, tagClass, index}; }
    static TGEDCOMRoute IntoAddress() { return {Address, nullptr, 0}; }
};

/// The routing rules of one class: tag names → routes. Every class that
/// sends some sub-tags elsewhere than its ordinary ones keeps one of these
/// (a static, built on first use) and asks it first in its AddTag.
class TGEDCOMRoutes
{
public:
    struct TRule
    {
        std::initializer_list<const char*> Names; ///< in capitals
        TGEDCOMRoute Route;
    };
    TGEDCOMRoutes(std::initializer_list<TRule> rules);
    TGEDCOMRoutes(const TGEDCOMRoutes&) = delete;
    TGEDCOMRoutes& operator=(const TGEDCOMRoutes&) = delete;

    /// The route of a name already in capitals, or none.
    const TGEDCOMRoute* Find(const QString& upperName) const;

    /// Makes the sub-tag `name` of `tag` where its rule says and returns it.
    /// `lists` are the class's special lists in the order of the rules'
    /// ListIndex; `addOwn(class)` adds an ordinary sub-tag of that class
    /// (the base class's AddTag); `other()` makes a tag no rule names, by
    /// default an ordinary sub-tag of the class `asked` for.
    template <class AddOwn, class Other>
    TGEDCOMCustomTag* Add(TGEDCOMCustomTag* tag, std::initializer_list<TGEDCOMTagList*> lists, const QString& name,
                          const QString& value, const TGEDCOMTagClass* asked, AddOwn&& addOwn, Other&& other) const;
    template <class AddOwn>
    TGEDCOMCustomTag* Add(TGEDCOMCustomTag* tag, std::initializer_list<TGEDCOMTagList*> lists, const QString& name,
                          const QString& value, const TGEDCOMTagClass* asked, AddOwn&& addOwn) const
    {
        return Add(tag, lists, name, value, asked, addOwn, [&] { return addOwn(asked); });
    }

private:
    std::deque<QString> FNames; ///< the keys' storage; never moves
    std::unordered_map<QStringView, TGEDCOMRoute, TGEDCOMViewHash, TGEDCOMViewEqual> FRules;
};

/// The notes, source citations and multimedia links a class keeps in lists
/// of their own; which of the three is given by `Lists`.
class TGEDCOMCommonLists
{
public:
    explicit TGEDCOMCommonLists(TGEDCOMLists lists) : FLists(lists) {}

    TGEDCOMLists Lists() const { return FLists; }
    /// Makes NOTE, SOUR or OBJE in its list when the list is kept; none otherwise.
    TGEDCOMCustomTag* TryAdd(TGEDCOMTree* owner, TGEDCOMCustomTag* parent, const QString& upperName,
                             const QString& name, const QString& value);
    bool IsEmpty() const;
    void Clear();

    TGEDCOMTagList FNotes, FSourceCitations, FMultimediaLinks;

private:
    TGEDCOMLists FLists;
};

// ---------------------------------------------------------------------------
// Pointers, notes, citations

/// A tag whose value is a cross-reference "@id@" to a record. The value is
/// kept with its delimiters; `XRef` gives it without them.
class TGEDCOMPointer : public TGEDCOMTag
{
public:
    TGEDCOMPointer(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMPointer)

    /// The XRef without the "@" delimiters (one removed at either end).
    QString XRef() const;
    /// Stores the XRef, adding a missing "@" at either end.
    void SetXRef(const QString& xref);
    /// The record the XRef names in the owner document, or none.
    TGEDCOMRecord* Value() const;

    /// The XRef with its delimiters.
    QString StringValue() const override;
    /// Reads "@id@" after leading spaces (the second "@" from the third
    /// character on); without one nothing is consumed and the XRef is empty.
    QString ParseString(const QString& text) override;
    /// Empty when the XRef is empty.
    bool IsEmpty() const override;
    void Clear() override;

protected:
    /// The pointer parse; returns the remainder and sets FIsText = false.
    QStringView ParsePointer(QStringView text);

    /// True when FStringValue holds text rather than an XRef.
    bool FIsText = false;
};

/// A pointer that may carry text instead (notes, citations, links): only a
/// value that is one "@id@" token and nothing else is a pointer; any other
/// value is the text (its first line; CONT/CONC lines are sub-tags).
class TGEDCOMPointerOrText : public TGEDCOMPointer
{
public:
    TGEDCOMPointerOrText(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMPointerOrText)

    bool IsPointer() const { return !FIsText && !FStringValue.IsEmpty(); }
    /// The XRef with its delimiters, or the text.
    QString StringValue() const override;
    QString ParseString(const QString& text) override;
    /// A pointer is never empty; text is empty like a plain tag.
    bool IsEmpty() const override;
};

/// A NOTE: a pointer to a note record, or the note's text itself (first line;
/// the continuation lines are CONT/CONC sub-tags).
class TGEDCOMNotes : public TGEDCOMPointerOrText
{
public:
    TGEDCOMNotes(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerOrText(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMNotes)

    /// The text lines: of the note record pointed to, or of this note.
    QStringList Notes() const;
};

/// A SOUR citation: a pointer to a source record or a text.
class TGEDCOMSourceCitation : public TGEDCOMPointerOrText
{
public:
    TGEDCOMSourceCitation(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerOrText(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMSourceCitation)
};

/// A REPO citation inside a source record.
class TGEDCOMRepositoryCitation : public TGEDCOMPointer
{
public:
    TGEDCOMRepositoryCitation(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMRepositoryCitation)
};

/// An OBJE link: a pointer to a multimedia record, or an inline object with
/// FILE sub-tags in `FileReferences`.
class TGEDCOMMultimediaLink : public TGEDCOMPointerOrText
{
public:
    TGEDCOMMultimediaLink(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerOrText(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMMultimediaLink)

    const TGEDCOMTagList& FileReferences() const { return FFileReferences; }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMTagList FFileReferences;
};

/// A pointer with NOTE sub-tags in a list of their own.
class TGEDCOMPointerWithNotes : public TGEDCOMPointer
{
public:
    TGEDCOMPointerWithNotes(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMPointerWithNotes)

    const TGEDCOMTagList& Notes() const { return FNotes; }

    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMTagList FNotes;
};

/// FAMC of an individual.
class TGEDCOMChildToFamilyLink : public TGEDCOMPointerWithNotes
{
public:
    TGEDCOMChildToFamilyLink(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerWithNotes(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMChildToFamilyLink)
};

/// FAMS of an individual.
class TGEDCOMSpouseToFamilyLink : public TGEDCOMPointerWithNotes
{
public:
    TGEDCOMSpouseToFamilyLink(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerWithNotes(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMSpouseToFamilyLink)
};

/// ASSO of an individual: notes and source citations in lists of their own.
class TGEDCOMAssociation : public TGEDCOMPointerWithNotes
{
public:
    TGEDCOMAssociation(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointerWithNotes(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMAssociation)

    const TGEDCOMTagList& SourceCitations() const { return FSourceCitations; }
    /// The RELA sub-tag.
    QString Relation() const { return TagStringValue(QStringLiteral("RELA")); }

    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMTagList FSourceCitations;
};

// ---------------------------------------------------------------------------
// Time and address

/// TIME: hh:mm, hh:mm:ss or hh:mm:ss.ff. Every number must start with a
/// digit: "12" (no minutes) throws "The string  doesn't start with a valid
/// number" while the tag is made.
class TGEDCOMTime : public TGEDCOMTag
{
public:
    TGEDCOMTime(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMTime)

    int Hour() const { return FHour; }
    int Minutes() const { return FMinutes; }
    int Seconds() const { return FSeconds; }
    int Fraction() const { return FFraction; }

    /// "hh:mm:ss" (and ".f" when the fraction is not 0); empty for 00:00:00.
    QString StringValue() const override;
    QString ParseString(const QString& text) override;
    bool IsEmpty() const override;
    void Clear() override;

private:
    std::int32_t FHour = 0, FMinutes = 0, FSeconds = 0, FFraction = 0;
};

/// ADDR: the address lines (value and CONT sub-tags) and its contact tags
/// PHON, EMAIL, FAX and WWW in lists of their own, at the address's level.
class TGEDCOMAddress : public TGEDCOMTag
{
public:
    TGEDCOMAddress(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMAddress)

    const TGEDCOMTagList& PhoneNumbers() const { return FPhoneNumbers; }
    const TGEDCOMTagList& EmailAddresses() const { return FEmailAddresses; }
    const TGEDCOMTagList& FaxNumbers() const { return FFaxNumbers; }
    const TGEDCOMTagList& WebPages() const { return FWebPages; }
    /// The address lines (the value and its CONT/CONC lines).
    QStringList Address() const;

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMTagList FPhoneNumbers, FEmailAddresses, FFaxNumbers, FWebPages;
};

// ---------------------------------------------------------------------------
// Tags with lists, events and their details

/// A tag that keeps some of NOTE, SOUR and OBJE in lists of their own.
class TGEDCOMTagWithLists : public TGEDCOMTag
{
public:
    TGEDCOMTagWithLists(TGEDCOMTree* owner, TGEDCOMObject* parent, TGEDCOMLists lists)
        : TGEDCOMTag(owner, parent), FCommon(lists)
    {
    }
    /// Plain construction (for class references): no lists.
    TGEDCOMTagWithLists(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTagWithLists(owner, parent, {}) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMTagWithLists)

    TGEDCOMLists Lists() const { return FCommon.Lists(); }
    const TGEDCOMTagList& Notes() const { return FCommon.FNotes; }
    const TGEDCOMTagList& SourceCitations() const { return FCommon.FSourceCitations; }
    const TGEDCOMTagList& MultimediaLinks() const { return FCommon.FMultimediaLinks; }
    TGEDCOMNotes* NotesItem(int index) const { return FCommon.FNotes.ItemAs<TGEDCOMNotes>(index); }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMCommonLists FCommon;
};

/// The details of an event (DATE, PLAC, ADDR, notes, ...), at the event's
/// own level.
class TGEDCOMEventDetail : public TGEDCOMTagWithLists
{
public:
    TGEDCOMEventDetail(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMTagWithLists(owner, parent, {stNotes, stSource, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMEventDetail)

    /// The DATE sub-tag; an empty date is added when there is none.
    TGEDCOMDateValue* Date();
    /// The PLAC value, or empty text.
    QString Place() const { return TagStringValue(QStringLiteral("PLAC")); }
    /// The ADDR sub-tag, or none.
    TGEDCOMAddress* Address() const;

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

class TGEDCOMFamilyEventDetail : public TGEDCOMEventDetail
{
public:
    TGEDCOMFamilyEventDetail(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMEventDetail(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMFamilyEventDetail)

    /// HUSB\AGE and WIFE\AGE; -1 when absent or not a number.
    int HusbandAge() const { return TagIntegerValue(QStringLiteral("HUSB\\AGE"), -1); }
    int WifeAge() const { return TagIntegerValue(QStringLiteral("WIFE\\AGE"), -1); }
};

class TGEDCOMIndividualEventDetail : public TGEDCOMEventDetail
{
public:
    TGEDCOMIndividualEventDetail(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMEventDetail(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMIndividualEventDetail)

    /// AGE; -1 when absent or not a number.
    int Age() const { return TagIntegerValue(QStringLiteral("AGE"), -1); }
};

/// An event of a family (MARR, DIV, ...); every sub-tag goes to its detail.
class TGEDCOMFamilyEvent : public TGEDCOMTag
{
public:
    TGEDCOMFamilyEvent(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMFamilyEvent)

    TGEDCOMFamilyEventDetail* Detail() const { return FDetail.get(); }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    std::unique_ptr<TGEDCOMFamilyEventDetail> FDetail;
};

/// An event of an individual (BIRT, DEAT, ...): FAMC stays among its own
/// sub-tags, every other sub-tag goes to its detail.
class TGEDCOMIndividualEvent : public TGEDCOMTag
{
public:
    TGEDCOMIndividualEvent(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMIndividualEvent)

    TGEDCOMIndividualEventDetail* Detail() const { return FDetail.get(); }
    /// The FAMC pointer (adopting family of ADOP, ...); added empty when missing.
    TGEDCOMPointer* Family() { return TagClass<TGEDCOMPointer>(QStringLiteral("FAMC")); }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    std::unique_ptr<TGEDCOMIndividualEventDetail> FDetail;
};

/// An attribute of an individual (OCCU, RESI, ...): the value with its
/// CONC/CONT lines among its own sub-tags, everything else in its detail.
class TGEDCOMIndividualAttribute : public TGEDCOMTag
{
public:
    TGEDCOMIndividualAttribute(TGEDCOMTree* owner, TGEDCOMObject* parent);
    VELMORA_GEDCOM_CLASS(TGEDCOMIndividualAttribute)

    TGEDCOMIndividualEventDetail* Detail() const { return FDetail.get(); }
    /// The value joined with its continuation lines.
    QStringList PhysicalDescription() const;

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    std::unique_ptr<TGEDCOMIndividualEventDetail> FDetail;
};

/// EVEN inside a source's DATA: its DATE is a period.
class TGEDCOMEvent : public TGEDCOMTag
{
public:
    TGEDCOMEvent(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMEvent)

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// DATA of a source record: EVEN in `Events`, notes in a list.
class TGEDCOMData : public TGEDCOMTagWithLists
{
public:
    TGEDCOMData(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTagWithLists(owner, parent, {stNotes}) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMData)

    const TGEDCOMTagList& Events() const { return FEvents; }
    QString Agency() const { return TagStringValue(QStringLiteral("AGNC")); }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

private:
    TGEDCOMTagList FEvents;
};

/// STAT of an LDS ordinance: its DATE is exact.
class TGEDCOMDateStatus : public TGEDCOMTag
{
public:
    TGEDCOMDateStatus(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMDateStatus)

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// BAPL, CONL, ENDL, SLGC of an individual.
class TGEDCOMIndividualOrdinance : public TGEDCOMTagWithLists
{
public:
    TGEDCOMIndividualOrdinance(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMTagWithLists(owner, parent, {stNotes, stSource})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMIndividualOrdinance)

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// SLGS of a family.
class TGEDCOMSpouseSealing : public TGEDCOMTagWithLists
{
public:
    TGEDCOMSpouseSealing(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMTagWithLists(owner, parent, {stNotes, stSource})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMSpouseSealing)

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// CHAN of a record: an exact DATE (with TIME below it) and notes.
class TGEDCOMChangeDate : public TGEDCOMTag
{
public:
    TGEDCOMChangeDate(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMChangeDate)

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// REFN of a record.
class TGEDCOMUserReference : public TGEDCOMTag
{
public:
    TGEDCOMUserReference(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMUserReference)

    QString ReferenceType() const { return TagStringValue(QStringLiteral("TYPE")); }
};

/// FILE of a multimedia link.
class TGEDCOMFileReference : public TGEDCOMTag
{
public:
    TGEDCOMFileReference(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMFileReference)

    /// The path of the media-type sub-tag.
    virtual QString MediaTypeTagName() const { return QStringLiteral("FORM\\MEDI"); }
    QString MultimediaFormat() const { return TagStringValue(QStringLiteral("FORM")); }
    QString MediaType() const { return TagStringValue(MediaTypeTagName()); }
};

/// FILE of a multimedia record, with a title.
class TGEDCOMFileReferenceWithTitle : public TGEDCOMFileReference
{
public:
    TGEDCOMFileReferenceWithTitle(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMFileReference(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMFileReferenceWithTitle)

    QString MediaTypeTagName() const override { return QStringLiteral("FORM\\TYPE"); }
    QString Title() const { return TagStringValue(QStringLiteral("TITL")); }
};

/// Readings of a GEDCOM name value "Given names /Surname/ suffix".
namespace GEDCOMName {
/// The text before the first "/" without trailing spaces; the whole value without "/".
QString FirstPart(const QString& value);
/// The text between the first and the next "/" (or the end); empty without "/".
QString Surname(const QString& value);
/// The text after the second "/" without leading blanks; empty without two "/".
QString LastPart(const QString& value);
/// The value with every "/" removed.
QString FullName(const QString& value);
} // namespace GEDCOMName

/// NAME (of a submitter, or below a personal name).
class TGEDCOMNamePersonal : public TGEDCOMTag
{
public:
    TGEDCOMNamePersonal(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMNamePersonal)

    QString FullName() const { return GEDCOMName::FullName(StringValue()); }
    QString FirstPart() const { return GEDCOMName::FirstPart(StringValue()); }
    QString Surname() const { return GEDCOMName::Surname(StringValue()); }
    QString LastPart() const { return GEDCOMName::LastPart(StringValue()); }
};

/// NAME of an individual; a NAME below it is its TGEDCOMNamePersonal.
class TGEDCOMPersonalName : public TGEDCOMTag
{
public:
    TGEDCOMPersonalName(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMTag(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMPersonalName)

    QString FullName() const { return GEDCOMName::FullName(StringValue()); }
    QString FirstPart() const { return GEDCOMName::FirstPart(StringValue()); }
    QString Surname() const { return GEDCOMName::Surname(StringValue()); }
    QString LastPart() const { return GEDCOMName::LastPart(StringValue()); }
    /// The NAME sub-tag; added empty when missing.
    TGEDCOMNamePersonal* NamePersonal() { return TagClass<TGEDCOMNamePersonal>(QStringLiteral("NAME")); }

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
};

template <class AddOwn, class Other>
TGEDCOMCustomTag* TGEDCOMRoutes::Add(TGEDCOMCustomTag* tag, std::initializer_list<TGEDCOMTagList*> lists,
                                     const QString& name, const QString& value, const TGEDCOMTagClass* asked,
                                     AddOwn&& addOwn, Other&& other) const
{
    QString upperStorage;
    const TGEDCOMRoute* route = Find(GEDCOMScan::UpperName(name, upperStorage));
    if (!route)
        return other();
    switch (route->Place) {
    case TGEDCOMRoute::List:
        return lists.begin()[route->ListIndex]->Add(MakeTag(route->Class, tag->Owner(), tag, name, value));
    case TGEDCOMRoute::Address:
        return tag->TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    case TGEDCOMRoute::Own:
        break;
    }
    return addOwn(route->Class ? route->Class : asked);
}
