#include "gedcom/GedComRecords.h"

#include "gedcom/GedCom551.h"

#include <deque>
#include <unordered_map>

using namespace GEDCOMScan;

namespace {

/// Makes a tag of `tagClass` (or by the factory) whose parent is `parent`.
std::unique_ptr<TGEDCOMCustomTag> Make(const TGEDCOMTagClass* tagClass, TGEDCOMTree* owner,
                                       TGEDCOMObject* parent, const QString& name, const QString& value)
{
    return MakeTag(tagClass, owner, parent, name, value);
}

} // namespace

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
