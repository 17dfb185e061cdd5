/*
 * Exercises the GEDCOM tag layer through its public calls: TCompactText storage of strings either
 * inline or in a block, the tree of sub-tags with levels, backslash paths and deletion, the
 * factory that turns DATE lines into date values, TagClass lookups, records that make the tags
 * below their own lines, and shared tag names. Each test builds its own tags with two null
 * constructor arguments, so no test depends on another's state.
 */
#include "gedcom/GedComTag.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gedcom/GedComDate.h"

TEST(TCompactText, KeepsAnyTextInlineOrInOneBlock)
{
    // The cases straddle the inline limit named in the comments: 15 Latin-1 characters stay inline
    // and 16 go to a block, while four UTF-16 characters still fit inline; the null string,
    // surrogate pairs and a 5000-character run cover the edges.
    const QString cases[] = {
        QString(),
        QStringLiteral("M"),
        QStringLiteral("@I123@"),
        QStringLiteral("1 JAN 1999 ABCD"),            // 15 Latin-1: inline
        QStringLiteral("1 JAN 1999 ABCDE"),           // 16: block
        QStringLiteral("Müller"),                     // Latin-1 beyond ASCII
        QStringLiteral("Łódź"),                       // UTF-16, inline
        QStringLiteral("Łódź, Województwo łódzkie"),  // UTF-16, block
        QStringLiteral("👪 family"),                  // surrogate pairs
        QString(5000, QLatin1Char('x')),
    };
    for (const QString& s : cases) {
        SCOPED_TRACE(s.toStdString());
        TCompactText text(s);
        EXPECT_EQ(text.ToString(), s);
        EXPECT_EQ(text.Size(), s.size());
        EXPECT_TRUE(text.Equals(s));
        // Equals must compare the whole length, so the same text with one extra character at the
        // end is not equal.
        EXPECT_FALSE(text.Equals(s + QLatin1Char('!')));

        TCompactText copy(text);
        TCompactText moved(std::move(copy));
        EXPECT_EQ(moved.ToString(), s);
        // The moved-from object must be left empty, and the test relies on that rather than on
        // some unspecified state.
        EXPECT_TRUE(copy.IsEmpty());
        // The target starts with a long text, so both copy- and move-assignment replace existing
        // block storage, including when the new value fits inline.
        TCompactText assigned(QStringLiteral("previous content that is long"));
        assigned = moved;
        EXPECT_EQ(assigned.ToString(), s);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.ToString(), s);
    }
    EXPECT_TRUE(TCompactText(QStringLiteral("1 JAN 1999 ABCD")).IsInline());
    EXPECT_FALSE(TCompactText(QStringLiteral("1 JAN 1999 ABCDE")).IsInline());
    EXPECT_TRUE(TCompactText(QStringLiteral("Łódź")).IsInline());

    // Assigning a view of its own text.
    TCompactText self(QStringLiteral("a long text that lives in a block"));
    const QString before = self.ToString();
    // The value passed to Assign equals the object's current text, and the object must still hold
    // exactly that text afterwards.
    self.Assign(before);
    EXPECT_EQ(self.ToString(), before);
}

TEST(TGEDCOMCustomTag, SubTagsLevelsAndPaths)
{
    // A fresh root is level 0 and has no sub-tags, so asking for index 0 throws std::out_of_range
    // instead of returning null.
    TGEDCOMTag root(nullptr, nullptr);
    root.SetName(QStringLiteral("SOUR"));
    EXPECT_EQ(root.Level(), 0);
    EXPECT_EQ(root.Count(), 0);
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_THROW(root.Tags(0), std::out_of_range);

    // Two NAME tags are added so that FindTag's index and deletion by name can be checked with
    // duplicates.
    TGEDCOMCustomTag* name = root.AddTag(QStringLiteral("NAME"), QStringLiteral("Velmora"));
    TGEDCOMCustomTag* corp = root.AddTag(QStringLiteral("CORP"), QStringLiteral("Maker"));
    corp->AddTag(QStringLiteral("ADDR"), QStringLiteral("Street 1"));
    root.AddTag(QStringLiteral("NAME"), QStringLiteral("Second"));
    EXPECT_EQ(root.Count(), 3);
    EXPECT_FALSE(root.IsEmpty());
    EXPECT_EQ(name->Level(), 1);
    EXPECT_EQ(name->Parent(), &root);
    EXPECT_EQ(corp->Tags(0)->Level(), 2);
    EXPECT_EQ(root.IndexOfTag(corp), 1);

    // Lookups ignore letter case ("name" finds NAME), follow names separated by a backslash, and
    // give an empty string for a path that is missing.
    EXPECT_EQ(root.TagStringValue(QStringLiteral("name")), QStringLiteral("Velmora"));
    EXPECT_EQ(root.TagStringValue(QStringLiteral("CORP\\ADDR")), QStringLiteral("Street 1"));
    EXPECT_EQ(root.TagStringValue(QStringLiteral("CORP\\PHON")), QString());
    // The second argument of FindTag picks among tags of the same name: 1 is the second NAME, and
    // 3 is past the two that exist, so the result is null.
    EXPECT_EQ(root.FindTag(QStringLiteral("NAME"), 1)->StringValue(), QStringLiteral("Second"));
    EXPECT_EQ(root.FindTag(QStringLiteral("NAME"), 3), nullptr);

    // Setting a value along a path creates the tags that are missing: PHON is added under CORP,
    // making its count 2, and a new DATA tag with AGE is added at the root.
    root.SetTagStringValue(QStringLiteral("CORP\\PHON"), QStringLiteral("123"));
    root.SetTagIntegerValue(QStringLiteral("DATA\\AGE"), 42);
    EXPECT_EQ(root.TagIntegerValue(QStringLiteral("DATA\\AGE"), -1), 42);
    // The default comes back both when the value is not a number ("Velmora") and when the tag is
    // absent.
    EXPECT_EQ(root.TagIntegerValue(QStringLiteral("NAME"), -1), -1);
    EXPECT_EQ(root.TagIntegerValue(QStringLiteral("NONE"), 7), 7);
    EXPECT_EQ(corp->Count(), 2);

    // Deleting by name removes every tag of that name: the root held NAME, CORP, NAME and DATA, so
    // two remain.
    root.DeleteTag(QStringLiteral("name"));
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(root.FindTag(QStringLiteral("NAME")), nullptr);
    // Delete(0) removes CORP, leaving DATA first; index 5 is beyond the end and throws.
    root.Delete(0);
    EXPECT_EQ(root.Tags(0)->Name(), QStringLiteral("DATA"));
    EXPECT_THROW(root.Delete(5), std::out_of_range);
    root.Clear();
    EXPECT_TRUE(root.IsEmpty());
}

TEST(TGEDCOMCustomTag, TextLinesClassesAndTheFactory)
{
    TGEDCOMTag note(nullptr, nullptr);
    note.SetStringValue(QStringLiteral("First"));
    note.AddTag(QStringLiteral("CONC"), QStringLiteral(" line"));
    note.AddTag(QStringLiteral("CONT"), QStringLiteral("Second"));
    note.AddTag(QStringLiteral("SOUR"), QStringLiteral("ignored"));
    note.AddTag(QStringLiteral("CONT"), QString());
    QStringList lines;
    // CONC text joins the previous line, CONT starts a new one (an empty CONT gives an empty
    // line), and other tags such as SOUR are skipped.
    EXPECT_EQ(note.TagStrings(lines), (QStringList{"First line", "Second", ""}));

    // DATE lines are date values; the name is kept as given.
    TGEDCOMTag event(nullptr, nullptr);
    TGEDCOMCustomTag* date = event.AddTag(QStringLiteral("DATE"), QStringLiteral("abt 1850"));
    ASSERT_NE(dynamic_cast<TGEDCOMDateValue*>(date), nullptr);
    // The date tag stores its value in normalised upper case, while its name is kept as it was
    // given.
    EXPECT_EQ(date->StringValue(), QStringLiteral("ABT 1850"));
    EXPECT_EQ(date->Name(), QStringLiteral("DATE"));
    EXPECT_EQ(date->Level(), 1);

    // TagClass: the existing tag of that class (or a subclass), a new one, or an error.
    EXPECT_EQ(event.TagClass<TGEDCOMCustomDate>(QStringLiteral("DATE")), date);
    auto* place = event.TagClass<TGEDCOMTag>(QStringLiteral("PLAC"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(event.Count(), 2);
    try {
        event.TagClass<TGEDCOMDatePeriod>(QStringLiteral("PLAC"));
        FAIL() << "expected EGEDCOMException";
    } catch (const EGEDCOMException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The tag PLAC is of type TGEDCOMTag, but type TGEDCOMDatePeriod was expected"));
    }
    // The class descriptor for TGEDCOMCustomDate refuses to create a tag and throws
    // std::logic_error.
    EXPECT_THROW(TagClassOf<TGEDCOMCustomDate>()->CreateTag(nullptr, nullptr, QStringLiteral("DATE"), QString()),
                 std::logic_error);
}

TEST(TGEDCOMCustomTag, InsideARecordTheRecordMakesTheTags)
{
    // A record that counts the tags it is asked to make for its sub-tags.
    class TCountingRecord : public TGEDCOMCustomRecord
    {
    public:
        using TGEDCOMCustomRecord::TGEDCOMCustomRecord;
        TGEDCOMCustomTag* AddSubTag(TGEDCOMCustomTag* parentTag, const QString& name, const QString& value,
                                    const TGEDCOMTagClass* tagClass) override
        {
            // Counts each sub-tag that the record is asked to make, then defers to the base class
            // so that the tag is still created.
            ++Made;
            return TGEDCOMCustomRecord::AddSubTag(parentTag, name, value, tagClass);
        }
        int Made = 0;
    };
    TCountingRecord record(nullptr, nullptr);
    record.SetXRef(QStringLiteral("I1"));
    EXPECT_EQ(record.XRef(), QStringLiteral("I1"));
    // A tag added directly to the record does not go through AddSubTag, so Made stays 0.
    auto* birth = static_cast<TGEDCOMTag*>(record.AddTag(QStringLiteral("BIRT"), QString()));
    EXPECT_EQ(record.Made, 0) << "the record's own lines follow the ordinary rule";
    EXPECT_EQ(birth->ParentRecord(), &record);
    TGEDCOMCustomTag* place = birth->AddTag(QStringLiteral("PLAC"), QStringLiteral("Hamburg"));
    auto* placeTag = dynamic_cast<TGEDCOMTag*>(place);
    ASSERT_NE(placeTag, nullptr);
    placeTag->AddTag(QStringLiteral("FORM"), QStringLiteral("City"));
    // PLAC under BIRT and FORM under PLAC were both made by the record, so the count is 2; the
    // nested tags still report the record as their ParentRecord.
    EXPECT_EQ(record.Made, 2);
    EXPECT_EQ(birth->Count(), 1);
    EXPECT_EQ(place->Parent(), birth);
    EXPECT_EQ(placeTag->ParentRecord(), &record);
    EXPECT_EQ(record.TagStringValue(QStringLiteral("BIRT\\PLAC\\FORM")), QStringLiteral("City"));

    TGEDCOMTag loose(nullptr, nullptr);
    // A tag that belongs to no record has no ParentRecord.
    EXPECT_EQ(loose.ParentRecord(), nullptr);
}

TEST(TGEDCOMCustomTag, NamesAreSharedAndTagsStaySmall)
{
    TGEDCOMTag a(nullptr, nullptr);
    TGEDCOMTag b(nullptr, nullptr);
    a.SetName(QStringLiteral("PLAC"));
    b.SetName(QString::fromLatin1("PLAC"));
    // Equal names share one interned string, compared by address, whether built from a literal or
    // from Latin-1.
    EXPECT_EQ(&a.Name(), &b.Name());
    EXPECT_EQ(InternGEDCOMName(u"DATE"), &TGEDCOMDate(nullptr, nullptr).Name());
    // Tag objects must stay within 64 bytes.
    EXPECT_LE(sizeof(TGEDCOMTag), 64u);
}
