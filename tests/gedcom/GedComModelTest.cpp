/*
 * Tests the GEDCOM 5.5.1 object model built from literal file lines. The first tests show how
 * records sort their sub-lines into typed lists such as partners, children, events, attributes and
 * notes, with the rest left as plain tags counted by Count(). Later tests cover pointers and the
 * tree's case-insensitive XRef index, time parsing and its error text, header contacts, tag paths
 * and the tag factory, emptiness, name parts, the low-level scanners, and out-of-range access.
 * Load, RecordAs and ErrorOf are the shared helpers that every test goes through.
 */
#include "gedcom/GedCom551.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Converts each literal line from UTF-8 and loads the whole list into a new tree, which the caller
// then owns.
std::unique_ptr<TGEDCOMTree> Load(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    auto tree = std::make_unique<TGEDCOMTree>();
    tree->LoadFromStream(list);
    return tree;
}

template <class T>
T* RecordAs(const TGEDCOMTree& tree, int index)
{
    // A failed cast is only an EXPECT, so RecordAs returns null and callers ASSERT where they go
    // on to use the record.
    auto* record = dynamic_cast<T*>(tree.Records(index));
    EXPECT_NE(record, nullptr) << "record " << index << " is " << tree.Records(index)->ClassName();
    return record;
}

// Returns the message of an EGEDCOMException. If nothing is thrown, it returns a marker text, so
// the string comparison fails with readable output. Other exception types pass through.
QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EGEDCOMException& e) {
        return e.Message();
    }
    return QStringLiteral("<no EGEDCOMException>");
}

TEST(TGEDCOMFamilyRecord, PartnersChildrenAndEventsGoWhereTheyBelong)
{
    const auto tree = Load({"0 @F1@ FAM", "1 HUSB @I1@", "1 HUSB @I2@", "1 WIFE @I3@", "1 CHIL @I4@",
                            "1 CHIL @I5@", "1 RESI Farm", "1 MARR", "2 DATE 1 JAN 1900", "2 PLAC Town",
                            "1 _CUSTOM x"});
    auto* family = RecordAs<TGEDCOMFamilyRecord>(*tree, 0);
    ASSERT_NE(family, nullptr);
    // Two HUSB lines: the first one is the husband.
    EXPECT_EQ(family->Husband()->XRef(), QStringLiteral("I1"));
    EXPECT_EQ(family->Wife()->XRef(), QStringLiteral("I3"));
    // CHIL lines live in Children only.
    ASSERT_EQ(family->Children().Count(), 2);
    EXPECT_EQ(family->ChildrenItem(1)->XRef(), QStringLiteral("I5"));
    // No CHIL line remains as a plain tag.
    EXPECT_EQ(family->FindTag(QStringLiteral("CHIL"), 0), nullptr);
    EXPECT_EQ(family->Count(), 4); // HUSB, HUSB, WIFE, _CUSTOM
    // RESI is an event of a family; its sub-lines belong to the detail.
    ASSERT_EQ(family->FamilyEvents().Count(), 2);
    EXPECT_EQ(family->FamilyEventsItem(0)->Name(), QStringLiteral("RESI"));
    TGEDCOMFamilyEvent* marriage = family->FamilyEventsItem(1);
    EXPECT_EQ(marriage->Detail()->Date()->StringValue(), QStringLiteral("1 JAN 1900"));
    EXPECT_EQ(marriage->Detail()->Place(), QStringLiteral("Town"));
    // DATE and PLAC under MARR belong to its detail, so the event keeps no sub-tags of its own.
    EXPECT_EQ(marriage->Count(), 0);
    // The detail sits at the event line's level (1), and the DATE under it stays at level 2.
    EXPECT_EQ(marriage->Detail()->Level(), 1);
    EXPECT_EQ(marriage->Detail()->FindTag(QStringLiteral("DATE"), 0)->Level(), 2);
}

TEST(TGEDCOMFamilyRecord, MissingPartnerGivesAnEmptyPointer)
{
    const auto tree = Load({"0 @F1@ FAM", "1 WIFE @I3@"});
    auto* family = RecordAs<TGEDCOMFamilyRecord>(*tree, 0);
    // Husband() returns a pointer object even with no HUSB line: it is empty, has no XRef and
    // resolves to null.
    TGEDCOMPointer* husband = family->Husband();
    ASSERT_NE(husband, nullptr);
    EXPECT_TRUE(husband->IsEmpty());
    EXPECT_EQ(husband->XRef(), QString());
    EXPECT_EQ(husband->Value(), nullptr);
}

TEST(TGEDCOMIndividualRecord, ListsSexAndAttributesVersusEvents)
{
    // "1 SEX f " (lower case, trailing space) must still read as female.
    const auto tree = Load({"0 @I1@ INDI", "1 NAME John /Smith/", "1 NAME Johnny /Smith/", "1 SEX f ",
                            "1 RESI Old Farm", "1 OCCU Weaver", "2 CONT and farmer", "2 DATE 1900", "1 BIRT",
                            "1 FAMC @F1@", "1 FAMS @F2@", "1 NOTE @N1@", "1 SOUR @S1@", "1 OBJE @O1@",
                            "1 RESN Locked", "1 _UID 123"});
    auto* person = RecordAs<TGEDCOMIndividualRecord>(*tree, 0);
    EXPECT_EQ(person->Sex(), svFemale);
    EXPECT_EQ(person->Restriction(), rnLocked);
    EXPECT_EQ(person->PersonalNames().Count(), 2);
    // Only BIRT counts as an event here, while RESI and OCCU are attributes.
    EXPECT_EQ(person->IndividualEvents().Count(), 1);
    // RESI is an attribute of an individual.
    ASSERT_EQ(person->IndividualAttributes().Count(), 2);
    EXPECT_EQ(person->IndividualAttributesItem(0)->Name(), QStringLiteral("RESI"));
    TGEDCOMIndividualAttribute* occupation = person->IndividualAttributesItem(1);
    EXPECT_EQ(occupation->StringValue(), QStringLiteral("Weaver"));
    // PhysicalDescription lists the value and each CONT line as separate entries.
    EXPECT_EQ(occupation->PhysicalDescription(), QStringList({QStringLiteral("Weaver"), QStringLiteral("and farmer")}));
    // The DATE under OCCU goes to the attribute's detail, like an event's.
    EXPECT_EQ(occupation->Detail()->Date()->StringValue(), QStringLiteral("1900"));
    EXPECT_EQ(person->ChildToFamilyLinks().Count(), 1);
    EXPECT_EQ(person->SpouseToFamilyLinks().Count(), 1);
    EXPECT_EQ(person->NotesCount(), 1);
    EXPECT_EQ(person->SourceCitations().Count(), 1);
    EXPECT_EQ(person->MultimediaLinks().Count(), 1);
    EXPECT_EQ(person->Count(), 3); // SEX, RESN, _UID
}

TEST(TGEDCOMIndividualRecord, SexValues)
{
    struct Case { const char* line; TGEDCOMSex sex; };
    // Upper or lower case and a doubled space are accepted. An unknown letter, or a _NOSEX line
    // with no SEX line, gives svNone.
    const Case cases[] = {{"1 SEX M", svMale}, {"1 SEX F", svFemale}, {"1 SEX U", svUndetermined},
                          {"1 SEX X", svNone}, {"1 _NOSEX", svNone}, {"1 SEX  m", svMale}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto tree = Load({"0 @I1@ INDI", c.line});
        EXPECT_EQ(RecordAs<TGEDCOMIndividualRecord>(*tree, 0)->Sex(), c.sex);
    }
}

TEST(TGEDCOMIndividualEvent, WithoutDateGivesAnEmptyDate)
{
    const auto tree = Load({"0 @I1@ INDI", "1 BIRT", "2 PLAC Here", "1 DEAT Y", "1 ADOP", "2 FAMC @F1@",
                            "2 AGE 3"});
    auto* person = RecordAs<TGEDCOMIndividualRecord>(*tree, 0);
    TGEDCOMIndividualEvent* birth = person->IndividualEventsItem(0);
    // No DATE sub-line exists before Date() is called.
    EXPECT_EQ(birth->Detail()->FindTag(QStringLiteral("DATE"), 0), nullptr);
    TGEDCOMDateValue* date = birth->Detail()->Date();
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_EQ(date->StringValue(), QString());
    EXPECT_EQ(birth->Detail()->Date(), date); // made once, then found
    // An event line's own value ("Y") stays as the event's StringValue.
    EXPECT_EQ(person->IndividualEventsItem(1)->StringValue(), QStringLiteral("Y"));
    // FAMC below an event stays with the event; everything else goes to the detail.
    TGEDCOMIndividualEvent* adoption = person->IndividualEventsItem(2);
    EXPECT_EQ(adoption->Family()->XRef(), QStringLiteral("F1"));
    EXPECT_EQ(adoption->Count(), 1);
    // AGE is read as a number under the detail.
    EXPECT_EQ(adoption->Detail()->Age(), 3);
}

TEST(TGEDCOMNotes, PointerOrText)
{
    const auto tree = Load({"0 @I1@ INDI", "1 NOTE @N1@", "1 NOTE @someone wrote this", "1 NOTE First line",
                            "2 CONC  continued", "2 CONT Second line", "1 NOTE @i9@", "0 @N1@ NOTE Shared text",
                            "1 CONT Shared line"});
    auto* person = RecordAs<TGEDCOMIndividualRecord>(*tree, 0);
    // Four NOTE lines, each one held in the notes list.
    ASSERT_EQ(person->NotesCount(), 4);
    TGEDCOMNotes* pointer = person->NotesItem(0);
    EXPECT_TRUE(pointer->IsPointer());
    // A pointer note keeps "@N1@" as its value, and XRef strips the at-signs.
    EXPECT_EQ(pointer->StringValue(), QStringLiteral("@N1@"));
    EXPECT_EQ(pointer->XRef(), QStringLiteral("N1"));
    // The note record's text starts on its own line.
    EXPECT_EQ(pointer->Notes(), QStringList({QStringLiteral("Shared text"), QStringLiteral("Shared line")}));
    TGEDCOMNotes* mail = person->NotesItem(1);
    EXPECT_FALSE(mail->IsPointer());
    EXPECT_EQ(mail->StringValue(), QStringLiteral("@someone wrote this"));
    TGEDCOMNotes* text = person->NotesItem(2);
    QStringList lines;
    // CONC joins onto the current line with its own leading space kept, so "First line" plus "
    // continued" gives "First line continued". CONT starts a new entry.
    EXPECT_EQ(text->TagStrings(lines),
              QStringList({QStringLiteral("First line continued"), QStringLiteral("Second line")}));
    EXPECT_EQ(text->Notes(), lines);
    // A pointer to a record that is missing gives no lines.
    EXPECT_TRUE(person->NotesItem(3)->Notes().isEmpty());
}

TEST(TGEDCOMNotes, OnlyOneWholeTokenIsAPointer)
{
    struct Case { const char* value; bool pointer; const char* text; };
    // Only a single whole @...@ token without spaces, after trimming, is a pointer. Surrounding
    // spaces are dropped only in that case, and "@@" or "@" stay text.
    const Case cases[] = {
        {"@N1@", true, "@N1@"},
        {"  @N1@  ", true, "@N1@"},
        {"@john@example.com wrote this", false, "@john@example.com wrote this"},
        {"@N1@ and more", false, "@N1@ and more"},
        {"@N 1@", false, "@N 1@"},
        {"@@", false, "@@"},
        {"@", false, "@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TGEDCOMNotes note(nullptr, nullptr);
        note.SetStringValue(QString::fromUtf8(c.value));
        EXPECT_EQ(note.IsPointer(), c.pointer);
        EXPECT_EQ(note.StringValue(), QString::fromUtf8(c.text));
    }
}

TEST(TGEDCOMPointer, XRefsIgnoreCase)
{
    // "@i1@" still finds record I1, and the WIFE value with trailing text is stored as just
    // "@I1@".
    const auto tree = Load({"0 @I1@ INDI", "0 @F1@ FAM", "1 HUSB @i1@", "1 WIFE  @I1@ extra"});
    auto* family = RecordAs<TGEDCOMFamilyRecord>(*tree, 1);
    EXPECT_EQ(family->Husband()->Value(), tree->Records(0));
    EXPECT_EQ(family->Wife()->StringValue(), QStringLiteral("@I1@"));
    EXPECT_EQ(tree->XRefSearch(QStringLiteral("i1")), tree->Records(0));

    TGEDCOMPointer p(nullptr, nullptr);
    // ParseString skips leading spaces, reads one XRef and returns the rest with its space.
    EXPECT_EQ(p.ParseString(QStringLiteral("  @X7@ rest")), QStringLiteral(" rest"));
    EXPECT_EQ(p.XRef(), QStringLiteral("X7"));
    p.SetXRef(QStringLiteral("Y2"));
    EXPECT_EQ(p.StringValue(), QStringLiteral("@Y2@"));
    // The second "@" must come from the third character on.
    EXPECT_EQ(p.ParseString(QStringLiteral("@@x")), QStringLiteral("@@x"));
    EXPECT_TRUE(p.IsEmpty());
}

TEST(TGEDCOMXRefIndex, SortedCaseInsensitiveFirstWins)
{
    TGEDCOMTree tree;
    TGEDCOMXRefIndex& index = tree.XRefIndex();
    // Each record is built with the tree passed as both constructor arguments.
    TGEDCOMIndividualRecord a(&tree, &tree), b(&tree, &tree), c(&tree, &tree);
    index.Add(QStringLiteral("I10"), &a);
    index.Add(QStringLiteral("i2"), &b);
    index.Add(QStringLiteral("I2"), &c); // same key: ignored
    // An empty key and a null record are both ignored, so only I10 and i2 are counted.
    index.Add(QString(), &c);
    index.Add(QStringLiteral("X"), nullptr);
    EXPECT_EQ(index.Count(), 2);
    EXPECT_EQ(index.Find(QStringLiteral("I2")), &b);
    // Keys sort without regard to case, so "I10" comes before "i2" because '1' < '2'.
    EXPECT_EQ(index.XRefs(0), QStringLiteral("I10"));
    EXPECT_EQ(index.XRefs(1), QStringLiteral("i2"));
    EXPECT_EQ(index.IndexOf(QStringLiteral("I2")), 1);
    EXPECT_EQ(index.IndexOfRecord(&a), 0);
    // NewXRef gives the first unused decimal number: "0" while none is used, "2" once "0" and "1"
    // are taken.
    EXPECT_EQ(index.NewXRef(), QStringLiteral("0"));
    index.Add(QStringLiteral("0"), &c);
    index.Add(QStringLiteral("1"), &c);
    EXPECT_EQ(index.NewXRef(), QStringLiteral("2"));
    // Renaming re-sorts the index. The keys "0", "1", "I10", "i2" become "0", "1", "A", "I10", so
    // "a" is found at 2.
    index.SetXRefs(index.IndexOf(QStringLiteral("i2")), QStringLiteral("A"));
    EXPECT_EQ(index.XRefs(0), QStringLiteral("0"));
    EXPECT_EQ(index.IndexOf(QStringLiteral("a")), 2);
    // DeleteRecord removes the entry by record, not by key.
    index.DeleteRecord(&a);
    EXPECT_EQ(index.Find(QStringLiteral("I10")), nullptr);
    EXPECT_THROW(index.Items(9), std::out_of_range);
    index.Clear();
    EXPECT_EQ(index.Count(), 0);
}

TEST(TGEDCOMRecord, SettingTheXRefReindexes)
{
    TGEDCOMTree tree;
    // AddRecord takes ownership of the record and returns a raw pointer to it.
    TGEDCOMRecord* record = tree.AddRecord(std::make_unique<TGEDCOMNoteRecord>(&tree, &tree));
    record->SetXRef(QStringLiteral("N1"));
    EXPECT_EQ(tree.XRefSearch(QStringLiteral("n1")), record);
    // Renaming removes the old key from the tree's index, so only the new key resolves.
    record->SetXRef(QStringLiteral("N2"));
    EXPECT_EQ(tree.XRefSearch(QStringLiteral("N1")), nullptr);
    EXPECT_EQ(tree.XRefSearch(QStringLiteral("N2")), record);
    EXPECT_EQ(tree.XRefOf(record), QStringLiteral("N2"));
    TGEDCOMRecord* other = tree.AddRecord(std::make_unique<TGEDCOMNoteRecord>(&tree, &tree));
    // "N2" is not numeric, so the first free number, "0", is chosen.
    other->NewXRef();
    EXPECT_EQ(other->XRef(), QStringLiteral("0"));
    // Deleting removes the record from the tree and its key from the index.
    tree.DeleteRecord(record);
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.XRefSearch(QStringLiteral("N2")), nullptr);
}

TEST(TGEDCOMTime, ReadsHoursMinutesSecondsAndFraction)
{
    struct Case { const char* value; const char* text; };
    // HH:MM gains ":00", a one-digit hour is zero-padded and a fraction of a second is kept.
    // "00:00" and "" both write nothing.
    const Case cases[] = {{"12:30", "12:30:00"}, {"12:30:15", "12:30:15"}, {" 9:05:01.25", "09:05:01.25"},
                          {"00:00", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TGEDCOMTime time(nullptr, nullptr);
        time.SetStringValue(QString::fromUtf8(c.value));
        EXPECT_EQ(time.StringValue(), QString::fromUtf8(c.text));
    }
    // Each malformed time throws an EGEDCOMException whose message ends with the same phrase.
    for (const char* bad : {"12", "12:", "ab:30", "12:30:x"}) {
        SCOPED_TRACE(bad);
        TGEDCOMTime time(nullptr, nullptr);
        EXPECT_TRUE(ErrorOf([&] { time.SetStringValue(QString::fromUtf8(bad)); })
                        .endsWith(QStringLiteral("doesn't start with a valid number")));
    }
    // The message quotes the text left to read, here nothing after "12", which is why two spaces
    // appear.
    EXPECT_EQ(ErrorOf([] { TGEDCOMTime(nullptr, nullptr).SetStringValue(QStringLiteral("12")); }),
              QStringLiteral("The string  doesn't start with a valid number"));
}

TEST(TGEDCOMHeader, TextsDatesAndTheCorporationsContacts)
{
    // PHON and WWW under CORP go into the address, and PHON directly under HEAD stays a plain tag.
    const auto tree = Load({"0 HEAD", "1 SOUR PROG", "2 VERS 5", "2 NAME Product", "2 CORP Maker",
                            "3 ADDR Street 1", "4 CONT Town", "3 PHON 555", "3 WWW example.org", "1 DATE 1 JAN 2000",
                            "2 TIME 10:20", "1 CHAR ANSEL", "1 SUBM @U1@", "1 GEDC", "2 VERS 5.5.1", "1 PHON 777"});
    TGEDCOMHeader* header = tree->Header();
    EXPECT_EQ(header->Source(), QStringLiteral("PROG"));
    EXPECT_EQ(header->SourceVersion(), QStringLiteral("5"));
    EXPECT_EQ(header->SourceProductName(), QStringLiteral("Product"));
    EXPECT_EQ(header->SourceBusinessName(), QStringLiteral("Maker"));
    EXPECT_EQ(header->GEDCOMVersion(), QStringLiteral("5.5.1"));
    EXPECT_EQ(header->CharacterSet(), csANSEL);
    // Submitter returns the XRef without its at-signs.
    EXPECT_EQ(header->Submitter(), QStringLiteral("U1"));
    ASSERT_NE(header->TransmissionDate(), nullptr);
    EXPECT_EQ(header->TransmissionDate()->StringValue(), QStringLiteral("1 JAN 2000"));
    ASSERT_NE(header->TransmissionTime(), nullptr);
    // The transmission time is written with seconds added.
    EXPECT_EQ(header->TransmissionTime()->StringValue(), QStringLiteral("10:20:00"));
    // PHON and WWW below the corporation go into its address, at the
    // address's own level.
    TGEDCOMAddress* address = header->SourceBusinessAddress();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->Address(), QStringList({QStringLiteral("Street 1"), QStringLiteral("Town")}));
    ASSERT_EQ(address->PhoneNumbers().Count(), 1);
    EXPECT_EQ(address->PhoneNumbers().Item(0)->StringValue(), QStringLiteral("555"));
    EXPECT_EQ(address->PhoneNumbers().Item(0)->Level(), address->Level());
    EXPECT_EQ(address->WebPages().Count(), 1);
    EXPECT_EQ(header->FindTag(QStringLiteral("SOUR\\CORP\\PHON"), 0), nullptr);
    // Elsewhere in the header a PHON is an ordinary tag.
    EXPECT_EQ(header->TagStringValue(QStringLiteral("PHON")), QStringLiteral("777"));

    // Without an address line, the first contact makes one.
    const auto other = Load({"0 HEAD", "1 SOUR PROG", "2 CORP Maker", "3 EMAIL a@b.c"});
    ASSERT_NE(other->Header()->SourceBusinessAddress(), nullptr);
    EXPECT_EQ(other->Header()->SourceBusinessAddress()->EmailAddresses().Count(), 1);
}

TEST(TGEDCOMCustomTag, PathsValuesAndClasses)
{
    TGEDCOMTree tree;
    TGEDCOMHeader* header = tree.Header();
    // A path uses backslashes, matches tags in any case and creates the missing SOUR parent with
    // an empty value.
    header->SetTagStringValue(QStringLiteral("sour\\name"), QStringLiteral("X"));
    EXPECT_EQ(header->SourceProductName(), QStringLiteral("X"));
    EXPECT_EQ(header->Source(), QString());
    header->SetSourceProductName(QStringLiteral("Y"));
    EXPECT_EQ(header->TagStringValue(QStringLiteral("SOUR\\NAME")), QStringLiteral("Y"));
    // The setter reuses the existing SOUR\NAME, so SOUR still has one child.
    EXPECT_EQ(header->FindTag(QStringLiteral("SOUR"), 0)->Count(), 1);

    header->SetTagStringValue(QStringLiteral("_N"), QStringLiteral("12"));
    // TagIntegerValue returns the default when the value is not a number or the tag is missing.
    EXPECT_EQ(header->TagIntegerValue(QStringLiteral("_N"), -1), 12);
    header->SetTagStringValue(QStringLiteral("_N"), QStringLiteral("twelve"));
    EXPECT_EQ(header->TagIntegerValue(QStringLiteral("_N"), -1), -1);
    EXPECT_EQ(header->TagIntegerValue(QStringLiteral("_MISSING"), 7), 7);

    // TagClass on a tag of another class.
    EXPECT_EQ(ErrorOf([&] { header->TagClass<TGEDCOMPointer>(QStringLiteral("_N")); }),
              QStringLiteral("The tag _N is of type TGEDCOMTag, but type TGEDCOMPointer was expected"));
    // A subclass is accepted.
    TGEDCOMCustomTag* submitter = header->AddTag(QStringLiteral("SUBM"), QStringLiteral("@U1@"));
    EXPECT_EQ(header->TagClass<TGEDCOMTag>(QStringLiteral("SUBM")), submitter);
    // AddTag appends, so the new tag is last.
    EXPECT_EQ(header->IndexOfTag(submitter), header->Count() - 1);
    // DeleteTag matches the name in any case.
    header->DeleteTag(QStringLiteral("subm"));
    EXPECT_EQ(header->IndexOfTag(submitter), -1);
    // The factory: DATE, TIME and ADDR get their classes.
    TGEDCOMCustomTag* plain = header->AddTag(QStringLiteral("_X"), QString());
    // The factory matches names in any case, so "date" yields a TGEDCOMDateValue.
    EXPECT_NE(dynamic_cast<TGEDCOMDateValue*>(plain->AddTag(QStringLiteral("date"), QStringLiteral("1900"))), nullptr);
    EXPECT_NE(dynamic_cast<TGEDCOMTime*>(plain->AddTag(QStringLiteral("TIME"), QStringLiteral("1:02"))), nullptr);
    EXPECT_NE(dynamic_cast<TGEDCOMAddress*>(plain->AddTag(QStringLiteral("ADDR"), QString())), nullptr);
    // NOTE under a plain tag gets no special class.
    EXPECT_EQ(dynamic_cast<TGEDCOMTag*>(plain->AddTag(QStringLiteral("NOTE"), QString()))->ClassName(),
              std::string("TGEDCOMTag"));
}

TEST(TGEDCOMCustomTag, Emptiness)
{
    const auto tree = Load({"0 @I1@ INDI", "1 BIRT", "1 DEAT", "2 NOTE x", "1 NOTE", "1 NOTE @N1@", "1 _A",
                            "1 _B", "2 _C", "0 @F1@ FAM", "1 HUSB", "1 WIFE @I1@"});
    auto* person = RecordAs<TGEDCOMIndividualRecord>(*tree, 0);
    // BIRT with no value or sub-lines is empty, while DEAT with a NOTE sub-line is not.
    EXPECT_TRUE(person->IndividualEventsItem(0)->IsEmpty());
    EXPECT_FALSE(person->IndividualEventsItem(1)->IsEmpty());
    // A NOTE line with no value is empty, and a pointer note is not.
    EXPECT_TRUE(person->NotesItem(0)->IsEmpty());
    EXPECT_FALSE(person->NotesItem(1)->IsEmpty());
    // _B is non-empty only because of its child _C.
    EXPECT_TRUE(person->FindTag(QStringLiteral("_A"), 0)->IsEmpty());
    EXPECT_FALSE(person->FindTag(QStringLiteral("_B"), 0)->IsEmpty());
    EXPECT_FALSE(person->IsEmpty());
    auto* family = RecordAs<TGEDCOMFamilyRecord>(*tree, 1);
    // HUSB with no value gives an empty pointer, and WIFE with one does not.
    EXPECT_TRUE(family->Husband()->IsEmpty());
    EXPECT_FALSE(family->Wife()->IsEmpty());
    TGEDCOMIndividualRecord fresh(nullptr, nullptr);
    EXPECT_TRUE(fresh.IsEmpty());
    // Clear removes every sub-tag, the typed lists included.
    person->Clear();
    EXPECT_TRUE(person->IsEmpty());
    EXPECT_EQ(person->NotesCount(), 0);
}

TEST(GEDCOMName, Parts)
{
    struct Case { const char* value; const char* first; const char* surname; const char* last; const char* full; };
    // The surname lies between slashes, and the closing slash may be missing. The first part keeps
    // its leading spaces but not those before the slash. The last part drops the spaces after the
    // closing slash but keeps trailing ones. The full name is the value with the slashes removed.
    const Case cases[] = {
        {"John Henry /Smith/", "John Henry", "Smith", "", "John Henry Smith"},
        {"John /Smith/ Jr.", "John", "Smith", "Jr.", "John Smith Jr."},
        {"John /Smith", "John", "Smith", "", "John Smith"},
        {"/Livia/", "", "Livia", "", "Livia"},
        {"John Henry", "John Henry", "", "", "John Henry"},
        {"  Ann  /Lee/  x ", "  Ann", "Lee", "x ", "  Ann  Lee  x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TGEDCOMPersonalName name(nullptr, nullptr);
        name.SetStringValue(QString::fromUtf8(c.value));
        EXPECT_EQ(name.FirstPart(), QString::fromUtf8(c.first));
        EXPECT_EQ(name.Surname(), QString::fromUtf8(c.surname));
        EXPECT_EQ(name.LastPart(), QString::fromUtf8(c.last));
        EXPECT_EQ(name.FullName(), QString::fromUtf8(c.full));
    }
}

TEST(GEDCOMScanning, NumbersWordsAndXRefs)
{
    int n = 0;
    // TakeLeadingNumber returns the text after the digits. With the second argument true and no
    // digits, it returns the text unchanged and sets the default (5).
    EXPECT_EQ(TakeLeadingNumber(u"12 INDI", false, 0, n), QStringView(u" INDI"));
    EXPECT_EQ(n, 12);
    EXPECT_EQ(TakeLeadingNumber(u"x", true, 5, n), QStringView(u"x"));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(ErrorOf([&] { TakeLeadingNumber(u"X NAME", false, 0, n); }),
              QStringLiteral("The string X NAME doesn't start with a valid number"));
    // INT_MAX reads and leaves nothing, while one more throws EGEDCOMConvertError.
    EXPECT_EQ(TakeLeadingNumber(u"2147483647", false, 0, n), QStringView());
    EXPECT_EQ(n, 2147483647);
    EXPECT_THROW(TakeLeadingNumber(u"2147483648 X", false, 0, n), EGEDCOMConvertError);

    QString word;
    // TakeWord reads up to a space. A leading space means no word, so the default is used and the
    // text is returned unchanged.
    EXPECT_EQ(TakeWord(u"NAME John", QStringLiteral("d"), word), QStringView(u" John"));
    EXPECT_EQ(word, QStringLiteral("NAME"));
    EXPECT_EQ(TakeWord(u" NAME", QStringLiteral("d"), word), QStringView(u" NAME"));
    EXPECT_EQ(word, QStringLiteral("d"));
    EXPECT_EQ(TakeWord(u"TRLR", QString(), word), QStringView());
    EXPECT_EQ(word, QStringLiteral("TRLR"));

    QString xref;
    // TakeXRef strips the at-signs. An unterminated or missing XRef gives the default when the
    // second argument is true and throws otherwise, each with its own message.
    EXPECT_EQ(TakeXRef(u"@I1@ INDI", false, QString(), xref), QStringView(u" INDI"));
    EXPECT_EQ(xref, QStringLiteral("I1"));
    EXPECT_EQ(TakeXRef(u"@I1 INDI", true, QStringLiteral("d"), xref), QStringView(u"@I1 INDI"));
    EXPECT_EQ(xref, QStringLiteral("d"));
    EXPECT_EQ(ErrorOf([&] { TakeXRef(u"@I1 INDI", false, QString(), xref); }),
              QStringLiteral("The string @I1 INDI contains an unterminated XRef pointer"));
    EXPECT_EQ(ErrorOf([&] { TakeXRef(u"INDI", false, QString(), xref); }),
              QStringLiteral("The string INDI is expected to start with an XRef pointer"));
}

TEST(TGEDCOMTagList, OutOfRangeIsAnError)
{
    const auto tree = Load({"0 @F1@ FAM", "1 CHIL @I1@"});
    auto* family = RecordAs<TGEDCOMFamilyRecord>(*tree, 0);
    // Typed lists, the records list and Tags all throw std::out_of_range on a bad index, negative
    // ones included.
    EXPECT_THROW(family->ChildrenItem(1), std::out_of_range);
    EXPECT_THROW(family->FamilyEventsItem(0), std::out_of_range);
    EXPECT_THROW(tree->Records(1), std::out_of_range);
    EXPECT_THROW(family->Tags(-1), std::out_of_range);
}

} // namespace
