/*
 * Declares the record classes of the GEDCOM model. TGEDCOMRecord adds XRef handling to
 * TGEDCOMCustomRecord. TGEDCOMRecordWithLists adds the common note, source and multimedia lists
 * and a virtual AddRecordTag, which each record type overrides with its own level-1 routes. The
 * concrete records add typed lists and getters over them. The header stands apart: it derives from
 * TGEDCOMCustomRecord directly, so it has neither the XRef methods nor the common lists declared
 * here.
 */
#pragma once

// The records of the GEDCOM model: the header and the eight record types a
// file holds at level 0, each with its rules for the sub-tags of level 1.

#include "gedcom/GedComStructures.h"

// ---------------------------------------------------------------------------
// Records

/// A record of the document: its XRef is registered with the document's
/// index when it is set.
class TGEDCOMRecord : public TGEDCOMCustomRecord
{
public:
    // Without an owner tree, SetXRef only stores the value and NewXRef leaves the record
    // unchanged.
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
    // lists names the common lists this record keeps, and each concrete record passes its own set.
    // For example, FAM passes {stNotes, stSource, stMultimedia}, while NOTE passes {stSource}
    // only.
    TGEDCOMRecordWithLists(TGEDCOMTree* owner, TGEDCOMObject* parent, TGEDCOMLists lists)
        : TGEDCOMRecord(owner, parent), FCommon(lists)
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMRecordWithLists)

    TGEDCOMLists Lists() const { return FCommon.Lists(); }
    // These are read-only views; within this class, only AddTag adds to the lists and only Clear
    // empties them.
    const TGEDCOMTagList& Notes() const { return FCommon.FNotes; }
    const TGEDCOMTagList& SourceCitations() const { return FCommon.FSourceCitations; }
    const TGEDCOMTagList& MultimediaLinks() const { return FCommon.FMultimediaLinks; }
    // ItemAs gives the note at index as TGEDCOMNotes; valid indexes run from 0 to NotesCount() -
    // 1.
    TGEDCOMNotes* NotesItem(int index) const { return FCommon.FNotes.ItemAs<TGEDCOMNotes>(index); }
    int NotesCount() const { return FCommon.FNotes.Count(); }

    bool IsEmpty() const override;
    void Clear() override;
    // Tries AddRecordTag, then the common lists, then the ordinary rule, and returns the first
    // non-null result.
    TGEDCOMCustomTag* AddTag(const QString& name, const QString& value,
                             const TGEDCOMTagClass* tagClass = nullptr) override;

protected:
    /// The record's own level-1 rules; none when the ordinary rule applies.
    virtual TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name,
                                           const QString& value, const TGEDCOMTagClass* tagClass);

private:
    // Holds the note, source citation and multimedia link lists named in the constructor.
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
    // The setters write values at the same paths that the getters read.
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

    // DATE becomes a TGEDCOMDateExact and SUBM/SUBN become pointers, so TransmissionDate,
    // Submitter and Submission find them with those types.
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
    // Each child is a CHIL pointer placed by AddRecordTag; ChildrenItem gives one of them as
    // TGEDCOMPointer.
    const TGEDCOMTagList& Children() const { return FChildren; }
    TGEDCOMPointer* ChildrenItem(int index) const { return FChildren.ItemAs<TGEDCOMPointer>(index); }
    const TGEDCOMTagList& FamilyEvents() const { return FFamilyEvents; }
    TGEDCOMFamilyEvent* FamilyEventsItem(int index) const
    {
        return FFamilyEvents.ItemAs<TGEDCOMFamilyEvent>(index);
    }
    const TGEDCOMTagList& SpouseSealing() const { return FSpouseSealing; }
    const TGEDCOMTagList& UserReferences() const { return FUserReferences; }

    // A family is empty only when the common lists and the four family lists all hold nothing.
    bool IsEmpty() const override;
    void Clear() override;

protected:
    // Routes CHIL, the family events, SLGS and REFN into the four lists below, and keeps HUSB/WIFE
    // as pointer own tags.
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    // These lists are filled only through AddRecordTag and emptied by Clear.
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

    // Each list getter returns the tags that AddRecordTag routed there. The Item helpers give one
    // entry with its type, for indexes 0 to Count() - 1.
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
    // Twelve lists, in the same order as route indexes 0 to 11 in AddRecordTag; IsEmpty and Clear
    // walk all of them.
    TGEDCOMTagList FPersonalNames, FIndividualEvents, FIndividualAttributes, FIndividualOrdinances,
        FChildToFamilyLinks, FSpouseToFamilyLinks, FAssociations, FSubmittors, FAliasses,
        FAncestorsInterest, FDescendantsInterest, FUserReferences;
};

/// OBJE.
class TGEDCOMMultimediaRecord : public TGEDCOMRecordWithLists
{
public:
    // A multimedia record is built with notes and sources, but without a multimedia list of its
    // own.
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
    // FILE references (with titles) and REFN items.
    TGEDCOMTagList FFileReferences, FUserReferences;
};

/// NOTE: its text starts on the level-0 line (the record's value); CONT and
/// CONC lines are sub-tags.
class TGEDCOMNoteRecord : public TGEDCOMRecordWithLists
{
public:
    // Among the common lists, a note record is built with stSource only.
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
    // Built with notes only. It has no lists of its own, so IsEmpty and Clear are inherited from
    // TGEDCOMRecordWithLists.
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
    // Built with notes and multimedia; source citations are not among its common lists.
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
    // Built with notes only; it has no lists of its own, so IsEmpty and Clear are inherited.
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
    // Built with notes and multimedia. NAME and ADDR are typed own tags, and LANG entries go to
    // FLanguages.
    TGEDCOMSubmitterRecord(TGEDCOMTree* owner, TGEDCOMObject* parent)
        : TGEDCOMRecordWithLists(owner, parent, {stNotes, stMultimedia})
    {
    }
    VELMORA_GEDCOM_CLASS(TGEDCOMSubmitterRecord)

    const TGEDCOMTagList& Languages() const { return FLanguages; }
    // Looked up by the ADDR name, which AddRecordTag types as TGEDCOMAddress.
    TGEDCOMAddress* Address() const;

    bool IsEmpty() const override;
    void Clear() override;

protected:
    TGEDCOMCustomTag* AddRecordTag(const QString& upperName, const QString& name, const QString& value,
                                   const TGEDCOMTagClass* tagClass) override;

private:
    TGEDCOMTagList FLanguages;
};
