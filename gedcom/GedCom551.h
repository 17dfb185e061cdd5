#pragma once

// The GEDCOM 5.5.1 document model and its reader.
//
// A document (TGEDCOMTree) holds a header and the records of a file in file
// order; every GEDCOM line below them is a tag. AddTag decides the class and
// the place of every new tag: typed classes for the structures that carry
// meaning (events with their details, pointers, names, notes, addresses,
// dates), special lists for the repeating ones (a family's children, a
// person's names, events and attributes, ...). Tags in a special list are
// not among the ordinary sub-tags: FindTag does not see them and Count does
// not count them.
//
// The reader (TGEDCOMTree::LoadFromStream / LoadFromText / LoadFromBytes)
// builds the document line by line. The document is built once and then only
// read. The tags the reader makes live in the document's arena: they must
// not outlive the document, and the document's Clear invalidates them.
//
// The reader tolerates one irregularity more than the GEDCOM standard: a
// line without a level number right below note text (NOTE, TEXT and their
// CONT/CONC lines) is kept as a continuation of that text, as hand-edited
// files break notes with bare line feeds. Anywhere else such a line is the
// syntax error.

#include "gedcom/GedComDate.h"
#include "gedcom/GedComEncoding.h"
#include "gedcom/GedComTag.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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
// Scanning functions, shared by the reader and the time tag. Each returns
// the text with the scanned part removed (a view into `text`).

/// Takes the leading run of decimal digits as `number`. Without digits:
/// tolerant → `number` = `defaultValue`, nothing removed; otherwise
/// EGEDCOMException "The string %s doesn't start with a valid number" (the
/// whole text). A run too big for a signed 32-bit integer throws
/// EGEDCOMConvertError.
QStringView TakeLeadingNumber(QStringView text, bool tolerant, int defaultValue, int& number);
/// Takes the characters before the first space as `word`; an empty text or
/// one that starts with a space gives `defaultValue` and removes nothing.
QStringView TakeWord(QStringView text, const QString& defaultValue, QString& word);
/// Takes "@id@" from the start of the text as `xref` (without the "@").
/// Unterminated or missing pointer: tolerant → `defaultValue`, nothing
/// removed; otherwise EGEDCOMException "The string %s contains an
/// unterminated XRef pointer" / "The string %s is expected to start with an
/// XRef pointer".
QStringView TakeXRef(QStringView text, bool tolerant, const QString& defaultValue, QString& xref);

/// A number too long for a signed 32-bit integer ("'%s' is not a valid
/// integer value"). Not an EGEDCOMException: the reader lets it through
/// unwrapped.
class EGEDCOMConvertError : public std::runtime_error
{
public:
    explicit EGEDCOMConvertError(const QString& digits);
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
    /// The parse of pointers that may carry text instead (notes, citations,
    /// links): without an XRef the whole remaining text is the value.
    QString ParsePointerOrText(const QString& text);

    /// True when FStringValue holds text rather than an XRef.
    bool FIsText = false;
};

/// A NOTE: a pointer to a note record, or the note's text itself (first line;
/// the continuation lines are CONT/CONC sub-tags).
class TGEDCOMNotes : public TGEDCOMPointer
{
public:
    TGEDCOMNotes(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMNotes)

    bool IsPointer() const { return !FIsText && !FStringValue.IsEmpty(); }
    /// The text lines: of the note record pointed to, or of this note.
    QStringList Notes() const;

    QString StringValue() const override;
    QString ParseString(const QString& text) override;
    bool IsEmpty() const override;
};

/// A SOUR citation: a pointer to a source record or a text.
class TGEDCOMSourceCitation : public TGEDCOMPointer
{
public:
    TGEDCOMSourceCitation(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMSourceCitation)

    bool IsPointer() const { return !FIsText && !FStringValue.IsEmpty(); }
    QString StringValue() const override;
    QString ParseString(const QString& text) override;
    bool IsEmpty() const override;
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
class TGEDCOMMultimediaLink : public TGEDCOMPointer
{
public:
    TGEDCOMMultimediaLink(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMPointer(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMMultimediaLink)

    bool IsPointer() const { return !FIsText && !FStringValue.IsEmpty(); }
    const TGEDCOMTagList& FileReferences() const { return FFileReferences; }

    QString StringValue() const override;
    QString ParseString(const QString& text) override;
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

// ---------------------------------------------------------------------------
// Records

/// A record of the document: its XRef is registered with the document's
/// index when it is set.
class TGEDCOMRecord : public TGEDCOMCustomRecord
{
public:
    TGEDCOMRecord(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomRecord(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMRecord)

    /// Stores the XRef and registers the record under it (updating the
    /// entry when the record was indexed under another XRef).
    void SetXRef(const QString& xref) override;
    /// Gives the record the document's next free XRef ("0", "1", ...).
    void NewXRef();
};

/// A record with the common lists given by `lists`.
class TGEDCOMRecordWithLists : public TGEDCOMRecord
{
public:
    TGEDCOMRecordWithLists(TGEDCOMTree* owner, TGEDCOMObject* parent, TGEDCOMLists lists)
        : TGEDCOMRecord(owner, parent), FCommon(lists)
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMRecordWithLists)

    TGEDCOMLists Lists() const { return FCommon.Lists(); }
    const TGEDCOMTagList& Notes() const { return FCommon.FNotes; }
    const TGEDCOMTagList& SourceCitations() const { return FCommon.FSourceCitations; }
    const TGEDCOMTagList& MultimediaLinks() const { return FCommon.FMultimediaLinks; }
    TGEDCOMNotes* NotesItem(int index) const { return FCommon.FNotes.ItemAs<TGEDCOMNotes>(index); }
    int NotesCount() const { return FCommon.FNotes.Count(); }

    bool IsEmpty() const override;
    void Clear() override;
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

protected:
    /// The record's own level-1 rules; none when the ordinary rule applies.
    virtual TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name,
                                           const QString& value, const TGEDCOMTagClass* tagClass);
    /// Makes a tag of `tagClass` with this record as parent and puts it in `list`.
    TGEDCOMCustomTag* AddToList(TGEDCOMTagList& list, const TGEDCOMTagClass* tagClass, const QString& name,
                                const QString& value);

private:
    TGEDCOMCommonLists FCommon;
};

/// HEAD: the header of the document.
class TGEDCOMHeader : public TGEDCOMCustomRecord
{
public:
    TGEDCOMHeader(TGEDCOMTree* owner, TGEDCOMObject* parent) : TGEDCOMCustomRecord(owner, parent) {}
    VELMORA_GEDCOM_CLASS(TGEDCOMHeader)

    QString Source() const { return TagStringValue(QStringLiteral("SOUR")); }
    QString SourceVersion() const { return TagStringValue(QStringLiteral("SOUR\\VERS")); }
    QString SourceProductName() const { return TagStringValue(QStringLiteral("SOUR\\NAME")); }
    QString SourceBusinessName() const { return TagStringValue(QStringLiteral("SOUR\\CORP")); }
    QString ReceivingSystemName() const { return TagStringValue(QStringLiteral("DEST")); }
    QString FileName() const { return TagStringValue(QStringLiteral("FILE")); }
    QString Language() const { return TagStringValue(QStringLiteral("LANG")); }
    QString GEDCOMVersion() const { return TagStringValue(QStringLiteral("GEDC\\VERS")); }
    QString GEDCOMForm() const { return TagStringValue(QStringLiteral("GEDC\\FORM")); }
    QString CharacterSetVersion() const { return TagStringValue(QStringLiteral("CHAR\\VERS")); }
    QString PlaceHierarchy() const { return TagStringValue(QStringLiteral("PLAC\\FORM")); }
    void SetSource(const QString& v) { SetTagStringValue(QStringLiteral("SOUR"), v); }
    void SetSourceProductName(const QString& v) { SetTagStringValue(QStringLiteral("SOUR\\NAME"), v); }

    /// From the CHAR value ("ASCII", "ANSEL", "UNICODE", "UTF8"; anything else ASCII).
    TGEDCOMCharacterSet CharacterSet() const;
    /// The DATE sub-tag, or none.
    TGEDCOMDateExact* TransmissionDate() const;
    /// The TIME below DATE, or none.
    TGEDCOMTime* TransmissionTime() const;
    /// The XRef of SUBM / SUBN (without "@"), or empty text.
    QString Submitter() const;
    QString Submission() const;
    /// The lines of the header's NOTE.
    QStringList Notes() const;
    /// The address at SOUR\CORP\ADDR, or none.
    TGEDCOMAddress* SourceBusinessAddress() const;

    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;
    /// Contact tags (PHON, EMAIL, FAX, WWW) below SOUR\CORP go into the
    /// address at SOUR\CORP\ADDR, made when missing.
    TGEDCOMCustomTag* AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name, const QString& value,
                                const TGEDCOMTagClass* tagClass = nullptr) override;
};

/// FAM.
class TGEDCOMFamilyRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMFamilyRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stSource, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMFamilyRecord)

    /// The first HUSB / WIFE pointer; an empty one is added when missing.
    TGEDCOMPointer* Husband() { return TagClass<TGEDCOMPointer>(QStringLiteral("HUSB")); }
    TGEDCOMPointer* Wife() { return TagClass<TGEDCOMPointer>(QStringLiteral("WIFE")); }
    const TGEDCOMTagList& Children() const { return FChildren; }
    TGEDCOMPointer* ChildrenItem(int index) const { return FChildren.ItemAs<TGEDCOMPointer>(index); }
    const TGEDCOMTagList& FamilyEvents() const { return FFamilyEvents; }
    TGEDCOMFamilyEvent* FamilyEventsItem(int index) const
    {
        return FFamilyEvents.ItemAs<TGEDCOMFamilyEvent>(index);
    }
    const TGEDCOMTagList& SpouseSealing() const { return FSpouseSealing; }
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FChildren, FFamilyEvents, FSpouseSealing, FUserReferences;
};

/// INDI.
class TGEDCOMIndividualRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMIndividualRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stSource, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMIndividualRecord)

    /// From the SEX value, trimmed and upper-cased: "M", "F", "U"; otherwise svNone.
    TGEDCOMSex Sex() const;
    /// From RESN, read without regard to case.
    TGEDCOMRestriction Restriction() const;

    const TGEDCOMTagList& PersonalNames() const { return FPersonalNames; }
    TGEDCOMPersonalName* PersonalNamesItem(int index) const
    {
        return FPersonalNames.ItemAs<TGEDCOMPersonalName>(index);
    }
    const TGEDCOMTagList& IndividualEvents() const { return FIndividualEvents; }
    TGEDCOMIndividualEvent* IndividualEventsItem(int index) const
    {
        return FIndividualEvents.ItemAs<TGEDCOMIndividualEvent>(index);
    }
    const TGEDCOMTagList& IndividualAttributes() const { return FIndividualAttributes; }
    TGEDCOMIndividualAttribute* IndividualAttributesItem(int index) const
    {
        return FIndividualAttributes.ItemAs<TGEDCOMIndividualAttribute>(index);
    }
    const TGEDCOMTagList& IndividualOrdinances() const { return FIndividualOrdinances; }
    const TGEDCOMTagList& ChildToFamilyLinks() const { return FChildToFamilyLinks; }
    const TGEDCOMTagList& SpouseToFamilyLinks() const { return FSpouseToFamilyLinks; }
    const TGEDCOMTagList& Associations() const { return FAssociations; }
    const TGEDCOMTagList& Submittors() const { return FSubmittors; }
    const TGEDCOMTagList& Aliasses() const { return FAliasses; }
    const TGEDCOMTagList& AncestorsInterest() const { return FAncestorsInterest; }
    const TGEDCOMTagList& DescendantsInterest() const { return FDescendantsInterest; }
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FPersonalNames, FIndividualEvents, FIndividualAttributes, FIndividualOrdinances,
        FChildToFamilyLinks, FSpouseToFamilyLinks, FAssociations, FSubmittors, FAliasses,
        FAncestorsInterest, FDescendantsInterest, FUserReferences;
};

/// OBJE.
class TGEDCOMMultimediaRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMMultimediaRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stSource})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMMultimediaRecord)

    const TGEDCOMTagList& FileReferences() const { return FFileReferences; }
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FFileReferences, FUserReferences;
};

/// NOTE (the text on the level-0 line is not kept; CONT/CONC lines are sub-tags).
class TGEDCOMNoteRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMNoteRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stSource})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMNoteRecord)

    /// The note's text lines.
    QStringList Note() const;
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FUserReferences;
};

/// REPO.
class TGEDCOMRepositoryRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMRepositoryRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMRepositoryRecord)

    QString RepositoryName() const { return TagStringValue(QStringLiteral("NAME")); }
    /// The ADDR sub-tag, or none.
    TGEDCOMAddress* Address() const;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;
};

/// SOUR.
class TGEDCOMSourceRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMSourceRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMSourceRecord)

    QString Title() const { return TagStringValue(QStringLiteral("TITL")); }
    QString Originator() const { return TagStringValue(QStringLiteral("AUTH")); }
    const TGEDCOMTagList& RepositoryCitations() const { return FRepositoryCitations; }
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FRepositoryCitations, FUserReferences;
};

/// SUBN.
class TGEDCOMSubmissionRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMSubmissionRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMSubmissionRecord)

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;
};

/// SUBM.
class TGEDCOMSubmitterRecord : public TGEDCOMRecordWithLists
{
public:
    TGEDCOMSubmitterRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMSubmitterRecord)

    const TGEDCOMTagList& Languages() const { return FLanguages; }
    TGEDCOMAddress* Address() const;

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FLanguages;
};

// ---------------------------------------------------------------------------
// The XRef index and the document

/// Map from XRef text to record. Keys compare without regard to case; a key
/// already present is ignored on Add (the first record keeps it). Lookups
/// by XRef are hashed; positions follow the sorted order of the keys.
class TGEDCOMXRefIndex
{
public:
    explicit TGEDCOMXRefIndex(TGEDCOMTree* owner = nullptr) : FOwner(owner) {}
    TGEDCOMXRefIndex(const TGEDCOMXRefIndex&) = delete;
    TGEDCOMXRefIndex& operator=(const TGEDCOMXRefIndex&) = delete;

    /// Ignored when `xref` is empty, `record` is none or the key is present.
    void Add(const QString& xref, TGEDCOMCustomRecord* record);
    /// Adds the record under its XRef unless it is indexed already or has none.
    void AddRecord(TGEDCOMCustomRecord* record);
    void Delete(const QString& xref);
    void DeleteRecord(const TGEDCOMCustomRecord* record);
    /// The record of `xref`, or none.
    TGEDCOMCustomRecord* Find(QStringView xref) const;
    /// Sorted position of `xref`, -1 when absent.
    int IndexOf(const QString& xref) const;
    int IndexOfRecord(const TGEDCOMCustomRecord* record) const;
    /// Record / XRef by sorted position (std::out_of_range outside 0..Count()-1).
    TGEDCOMCustomRecord* Items(int index) const;
    QString XRefs(int index) const;
    /// Replaces the key at `index` (the order is kept sorted).
    void SetXRefs(int index, const QString& xref);
    int Count() const { return static_cast<int>(FMap.size()); }
    void Clear();
    /// The smallest non-negative integer whose decimal text is not a key.
    QString NewXRef() const;
    /// Room for `count` keys without rehashing.
    void Reserve(int count) { FMap.reserve(static_cast<size_t>(count)); }

private:
    /// Hash and equality that ignore case (ASCII letters folded in the hash;
    /// other characters left out of it, so that equal keys always hash alike).
    struct THash
    {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept;
    };
    struct TEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept;
    };
    void Sort() const;
    void CheckIndex(int index) const;

    std::unordered_map<QString, TGEDCOMCustomRecord*, THash, TEqual> FMap; ///< XRef as added → record
    mutable std::vector<const QString*> FSorted; ///< the keys in sorted order, made on demand
    mutable bool FSortedValid = true;
    TGEDCOMTree* FOwner;
};

/// What the reader did with lines it could not place.
struct TGEDCOMReadStats
{
    int Lines = 0;             ///< lines read, empty ones included
    int DroppedLines = 0;      ///< non-empty lines outside any known record (also after TRLR)
    int DroppedRecords = 0;    ///< level-0 lines of unknown record types
    int ContinuedLines = 0;    ///< lines without a level kept as CONT of the text above
    int DatesNotKept = 0;      ///< DATE values the date fields do not hold as the file wrote them
};

/// The document: a header and the records of one GEDCOM file, in file order,
/// with the XRef index of its records. Owns everything in it; freeing it
/// frees the whole tree. Used by one thread at a time.
class TGEDCOMTree : public TGEDCOMObject
{
public:
    TGEDCOMTree();
    ~TGEDCOMTree() override;

    /// Number of records (the header is not counted).
    int Count() const { return FRecords.Count(); }
    /// Record by position (std::out_of_range outside 0..Count()-1).
    TGEDCOMRecord* Records(int index) const;
    TGEDCOMHeader* Header() const { return FHeader.get(); }
    TGEDCOMXRefIndex& XRefIndex() { return FXRefIndex; }
    const TGEDCOMXRefIndex& XRefIndex() const { return FXRefIndex; }

    /// Frees the records, replaces the header by an empty one, empties the
    /// index and the reader's notes.
    void Clear();
    /// Appends a record (indexing it when it has an XRef); returns it.
    TGEDCOMRecord* AddRecord(std::unique_ptr<TGEDCOMRecord> record);
    int IndexOfRecord(const TGEDCOMRecord* record) const { return FRecords.IndexOfObject(record); }

    // The container of records and pointers.
    /// Registers `record` under `xref`, or updates its entry.
    void SetXRef(TGEDCOMCustomRecord* record, const QString& xref);
    /// The record of `xref` (case-insensitive, without "@"), or none.
    TGEDCOMRecord* XRefSearch(const QString& xref) const;
    /// The XRef the index holds for `record`, or empty text.
    QString XRefOf(const TGEDCOMCustomRecord* record) const;
    /// Removes the record from the index and the list, freeing it.
    void DeleteRecord(TGEDCOMRecord* record);
    QString NewXRef() const { return FXRefIndex.NewXRef(); }

    /// Clears the document and builds it from `lines` (GEDCOM text lines,
    /// one per item). Throws EGEDCOMException "Syntax error in line N.\r..."
    /// for a line without a level number; exceptions of tag creation (a
    /// TIME without minutes, ...) and EGEDCOMConvertError pass unwrapped.
    /// After a failure the document keeps what was built so far.
    void LoadFromStream(const QStringList& lines);
    /// The same for a whole text, split at CR LF, CR and LF.
    void LoadFromText(QStringView text);
    /// The same for the bytes of a file in `encoding`, decoded one line at
    /// a time (GedComEncoding.h).
    void LoadFromBytes(QByteArrayView bytes, TGEDCOMEncoding encoding);

    /// What the last load dropped or repaired.
    const TGEDCOMReadStats& ReadStats() const { return FReadStats; }
    /// The value of a DATE line as the file wrote it, when the date fields
    /// do not keep it as it stands (ReadFileDate; an empty text otherwise).
    QString DateAsWritten(const TGEDCOMCustomTag* date) const { return FDatesAsWritten.value(date); }

private:
    class TReader;
    friend class TReader;

    // The tags the reader makes live in the arena, which must therefore
    // outlast them: declared first, freed last.
    std::unique_ptr<TGEDCOMTagArena> FArena;
    TGEDCOMList FRecords;
    std::unique_ptr<TGEDCOMHeader> FHeader;
    TGEDCOMXRefIndex FXRefIndex;
    TGEDCOMReadStats FReadStats;
    QHash<const TGEDCOMCustomTag*, QString> FDatesAsWritten;
};
