/*
 * Builds the GEDCOM record types as their tags arrive, and reads values back from them.
 * TGEDCOMRecordWithLists::AddTag tries three stages in turn: the record's virtual AddRecordTag,
 * then the common note, source and multimedia lists, then the ordinary sub-tag rule. Each
 * AddRecordTag keeps a static route table that sends tag names either to a numbered list of the
 * record or to a typed own tag. When no route matches, it falls back to its parent class's
 * AddRecordTag, so the CHAN rule reaches every such record. The getters find tags by backslash
 * paths such as SOUR\CORP\ADDR.
 */
#include "gedcom/GedComRecords.h"

#include "gedcom/GedCom551.h"

#include <deque>
#include <unordered_map>

using namespace GEDCOMScan;

// ---------------------------------------------------------------------------
// Records

void TGEDCOMRecord::SetXRef(const QString& xref)
{
    // With an owner, the tree stores and indexes the XRef. A record that is not yet in a tree only
    // keeps the value in FXRef, and nothing is registered.
    if (FOwner)
        FOwner->SetXRef(this, xref);
    else
        FXRef.Assign(xref);
}

void TGEDCOMRecord::NewXRef()
{
    // The next free XRef comes from the owning tree, so on a record without an owner this call
    // changes nothing.
    if (FOwner)
        SetXRef(FOwner->NewXRef());
}

bool TGEDCOMRecordWithLists::IsEmpty() const
{
    // The record is empty only when its own tags and its common lists all hold nothing; subclasses
    // add their own lists to this test.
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
    // upper may refer to upperStorage, so the storage must outlive it. When the name has no
    // lower-case or non-ASCII character, upper refers to name itself and no copy is made.
    QString upperStorage;
    const QString& upper = UpperName(name, upperStorage);
    // A non-null result means the tag was placed, so each later stage runs only when the earlier
    // ones did not take the name. A record's own route for a name therefore shadows the common
    // lists.
    if (TGEDCOMCustomTag* tag = AddRecordTag(upper, name, value, tagClass))
        return tag;
    // Second stage: the common lists this record was built with get their chance at the tag.
    if (TGEDCOMCustomTag* tag = FCommon.TryAdd(FOwner, this, upper, name, value))
        return tag;
    // Last stage: a tag that neither stage took becomes an ordinary sub-tag, and the caller's
    // tagClass is passed on.
    return TGEDCOMRecord::AddTag(name, value, tagClass);
}

TGEDCOMCustomTag* TGEDCOMRecordWithLists::AddRecordTag(const QString&, const QString& name, const QString& value,
                                                       const TGEDCOMTagClass* tagClass)
{
    // Every record keeps its change date as an ordinary sub-tag of its class.
    static const TGEDCOMRoutes routes{
        {{"CHAN"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMChangeDate>())},
    };
    // The fallback returns null, so any name other than CHAN goes on to the common lists in
    // AddTag. Subclasses reach this table through their own fallback lambdas.
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [] { return nullptr; });
}


// Header

TGEDCOMCharacterSet TGEDCOMHeader::CharacterSet() const
{
    // The value is trimmed and upper-cased first, so " utf8 " gives csUTF8. A spelling the code
    // does not list, such as "UTF-8", or an empty value falls through to csASCII.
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
    // FindTagAs looks for DATE as TGEDCOMDateExact, the class that AddTag gives DATE in the
    // header.
    return FindTagAs<TGEDCOMDateExact>(this, "DATE");
}

TGEDCOMTime* TGEDCOMHeader::TransmissionTime() const
{
    // The path is split at the backslash: TIME is looked for below the header's DATE tag.
    return FindTagAs<TGEDCOMTime>(this, "DATE\\TIME");
}

QString TGEDCOMHeader::Submitter() const
{
    const auto* p = FindTagAs<TGEDCOMPointer>(this, "SUBM");
    // A header without a SUBM pointer gives empty text rather than a null string from the pointer.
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
    // Only the first NOTE (index 0) is read; a header without one gives an empty list.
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
    // The header derives from TGEDCOMCustomRecord rather than TGEDCOMRecord, so it has no common
    // lists and no CHAN route. These three names get a fixed class here.
    static const TGEDCOMRoutes routes{
        {{"DATE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMDateExact>())},
        {{"SUBM", "SUBN"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMPointer>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMCustomRecord::AddTag(name, value, c); });
}

TGEDCOMCustomTag* TGEDCOMHeader::AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name, const QString& value,
                                           const TGEDCOMTagClass* tagClass)
{
    QString upperStorage;
    // The conditions run cheapest first: the FindTag lookup happens only for a contact name under
    // a tag other than the header itself. Only the first SOUR\CORP counts, so a contact under a
    // second SOUR\CORP stays a plain sub-tag of that tag.
    if (parentTag && parentTag != this && IsContactName(UpperName(name, upperStorage))
        && parentTag == FindTag(QStringLiteral("SOUR\\CORP"), 0)) {
        // TagClass gets the ADDR below this CORP tag, making it when it is missing, and the
        // contact tag is added inside that address.
        return parentTag->TagClass<TGEDCOMAddress>(QStringLiteral("ADDR"))->AddTag(name, value);
    }
    return TGEDCOMCustomRecord::AddSubTag(parentTag, name, value, tagClass);
}

// Family

bool TGEDCOMFamilyRecord::IsEmpty() const
{
    // Beyond the common lists, a family is empty only when it has no children, events, sealings or
    // user references.
    return TGEDCOMRecordWithLists::IsEmpty() && FChildren.IsEmpty() && FFamilyEvents.IsEmpty()
        && FSpouseSealing.IsEmpty() && FUserReferences.IsEmpty();
}

void TGEDCOMFamilyRecord::Clear()
{
    // The base clears the record's own tags and common lists; the family's four lists are cleared
    // after it.
    TGEDCOMRecordWithLists::Clear();
    FChildren.Clear();
    FFamilyEvents.Clear();
    FSpouseSealing.Clear();
    FUserReferences.Clear();
}


TGEDCOMCustomTag* TGEDCOMFamilyRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                    const QString& value, const TGEDCOMTagClass* tagClass)
{
    // The first argument of ToList matches the position in the vector passed to routes.Add below:
    // 0 FChildren, 1 FFamilyEvents, 2 FSpouseSealing, 3 FUserReferences. Keep the table and the
    // vector in step. The table is static, so it is built once for all families.
    static const TGEDCOMRoutes routes{
        {{"CHIL"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMPointer>())},
        {{"ANUL", "CENS", "DIV", "DIVF", "ENGA", "MARB", "MARC", "MARR", "MARL", "MARS", "RESI", "EVEN"},
         TGEDCOMRoute::ToList(1, TagClassOf<TGEDCOMFamilyEvent>())},
        {{"SLGS"}, TGEDCOMRoute::ToList(2, TagClassOf<TGEDCOMSpouseSealing>())},
        {{"REFN"}, TGEDCOMRoute::ToList(3, TagClassOf<TGEDCOMUserReference>())},
        {{"HUSB", "WIFE"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMPointer>())},
    };
    // HUSB and WIFE take the ordinary tag path as pointers, which is where Husband() and Wife()
    // look for them. Names not in the table go to the parent rule for CHAN and otherwise return
    // null to AddTag.
    return routes.Add(this, {&FChildren, &FFamilyEvents, &FSpouseSealing, &FUserReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
}

// Individual

TGEDCOMSex TGEDCOMIndividualRecord::Sex() const
{
    // Case and surrounding blanks are ignored, so " m" gives svMale. An empty value or any other
    // letter gives svNone.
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
    // The value is lower-cased, unlike in Sex, so "Locked" and "LOCKED" both give rnLocked;
    // unknown values give rnNone.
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
    // The loop stops at the first non-empty list, so the base test runs only when all twelve lists
    // are empty.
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
    // This must name the same twelve lists as IsEmpty, or a cleared record could still report
    // content.
    for (TGEDCOMTagList* l :
         {&FPersonalNames, &FIndividualEvents, &FIndividualAttributes, &FIndividualOrdinances, &FChildToFamilyLinks,
          &FSpouseToFamilyLinks, &FAssociations, &FSubmittors, &FAliasses, &FAncestorsInterest,
          &FDescendantsInterest, &FUserReferences})
        l->Clear();
}

TGEDCOMCustomTag* TGEDCOMIndividualRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    // Indexes 0 to 11 follow the order of the list vector passed below. Each name sits in one row
    // only: RESI and FACT are attributes (list 2), while CENS and EVEN are events (list 1). SUBM,
    // ALIA, ANCI and DESI each keep their pointers in a list of their own, lists 7 to 10.
    static const TGEDCOMRoutes routes{
        {{"NAME"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMPersonalName>())},
        {{"BIRT", "CHR", "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM", "BLES", "CHRA", "CONF", "FCOM",
          "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN"},
         TGEDCOMRoute::ToList(1, TagClassOf<TGEDCOMIndividualEvent>())},
        {{"CAST", "DSCR", "EDUC", "IDNO", "NATI", "NCHI", "NMR", "OCCU", "PROP", "RELI", "RESI", "SSN", "TITL",
          "FACT"},
         TGEDCOMRoute::ToList(2, TagClassOf<TGEDCOMIndividualAttribute>())},
        {{"BAPL", "CONL", "ENDL", "SLGC"}, TGEDCOMRoute::ToList(3, TagClassOf<TGEDCOMIndividualOrdinance>())},
        {{"FAMC"}, TGEDCOMRoute::ToList(4, TagClassOf<TGEDCOMChildToFamilyLink>())},
        {{"FAMS"}, TGEDCOMRoute::ToList(5, TagClassOf<TGEDCOMSpouseToFamilyLink>())},
        {{"ASSO"}, TGEDCOMRoute::ToList(6, TagClassOf<TGEDCOMAssociation>())},
        {{"SUBM"}, TGEDCOMRoute::ToList(7, TagClassOf<TGEDCOMPointer>())},
        {{"ALIA"}, TGEDCOMRoute::ToList(8, TagClassOf<TGEDCOMPointer>())},
        {{"ANCI"}, TGEDCOMRoute::ToList(9, TagClassOf<TGEDCOMPointer>())},
        {{"DESI"}, TGEDCOMRoute::ToList(10, TagClassOf<TGEDCOMPointer>())},
        {{"REFN"}, TGEDCOMRoute::ToList(11, TagClassOf<TGEDCOMUserReference>())},
    };
    return routes.Add(this, {&FPersonalNames, &FIndividualEvents, &FIndividualAttributes, &FIndividualOrdinances,
                             &FChildToFamilyLinks, &FSpouseToFamilyLinks, &FAssociations, &FSubmittors, &FAliasses,
                             &FAncestorsInterest, &FDescendantsInterest, &FUserReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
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
    // FILE goes to list 0 (FFileReferences) and REFN to list 1; every other name falls back to the
    // CHAN rule.
    static const TGEDCOMRoutes routes{
        {{"FILE"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMFileReferenceWithTitle>())},
        {{"REFN"}, TGEDCOMRoute::ToList(1, TagClassOf<TGEDCOMUserReference>())},
    };
    return routes.Add(this, {&FFileReferences, &FUserReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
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
    // Only REFN has a route here. CONT, CONC and every other name except CHAN are left to the
    // later stages of AddTag.
    static const TGEDCOMRoutes routes{
        {{"REFN"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMUserReference>())},
    };
    return routes.Add(this, {&FUserReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
}

// Repository

TGEDCOMAddress* TGEDCOMRepositoryRecord::Address() const
{
    return FindTagAs<TGEDCOMAddress>(this, "ADDR");
}

TGEDCOMCustomTag* TGEDCOMRepositoryRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    // PHON, EMAIL, FAX and WWW at level 1 take the IntoAddress route, as in the submitter record.
    // The repository has no lists of its own, hence the empty vector.
    static const TGEDCOMRoutes routes{
        {{"ADDR"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMAddress>())},
        {{"PHON", "EMAIL", "FAX", "WWW"}, TGEDCOMRoute::IntoAddress()},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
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
    // DATA is kept as one typed own tag, while REPO citations and REFN items go to lists 0 and 1.
    static const TGEDCOMRoutes routes{
        {{"DATA"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMData>())},
        {{"REPO"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMRepositoryCitation>())},
        {{"REFN"}, TGEDCOMRoute::ToList(1, TagClassOf<TGEDCOMUserReference>())},
    };
    return routes.Add(this, {&FRepositoryCitations, &FUserReferences}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
}

// Submission

TGEDCOMCustomTag* TGEDCOMSubmissionRecord::AddRecordTag(const QString& upperName, const QString& name,
                                                        const QString& value, const TGEDCOMTagClass* tagClass)
{
    // Here SUBM is a single pointer own tag, unlike the individual record's SUBM, which collects
    // pointers in a list.
    static const TGEDCOMRoutes routes{
        {{"SUBM"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMPointer>())},
    };
    return routes.Add(this, {}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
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
    // NAME is a TGEDCOMNamePersonal own tag here, not the personal-name list an individual uses.
    // LANG collects plain TGEDCOMTag items in FLanguages, list 0.
    static const TGEDCOMRoutes routes{
        {{"NAME"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMNamePersonal>())},
        {{"ADDR"}, TGEDCOMRoute::OwnTag(TagClassOf<TGEDCOMAddress>())},
        {{"PHON", "EMAIL", "FAX", "WWW"}, TGEDCOMRoute::IntoAddress()},
        {{"LANG"}, TGEDCOMRoute::ToList(0, TagClassOf<TGEDCOMTag>())},
    };
    return routes.Add(this, {&FLanguages}, name, value, tagClass,
                      [&](const TGEDCOMTagClass* c) { return TGEDCOMRecord::AddTag(name, value, c); },
                      [&] { return TGEDCOMRecordWithLists::AddRecordTag(upperName, name, value, tagClass); });
}
