#include "gedcom/GedCom551.h"
#include "gedcom/GedComEncoding.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}

std::unique_ptr<TGEDCOMTree> Load(std::initializer_list<const char*> lines)
{
    auto tree = std::make_unique<TGEDCOMTree>();
    tree->LoadFromStream(Lines(lines));
    return tree;
}

TGEDCOMIndividualRecord* Person(const TGEDCOMTree& tree, int index)
{
    return dynamic_cast<TGEDCOMIndividualRecord*>(tree.Records(index));
}

TEST(GEDCOMReader, LineSyntax)
{
    const auto tree = Load({"0 HEAD", "1 SOUR X", "2 NAME Product", "  0 @I1@ INDI", "\t 1 NAME  John /Smith/",
                            "1\tSEX F", "1 @X9@ SEX M", "1 sex  ", "1", "0 @I2@ INDI   ignored value"});
    EXPECT_EQ(tree->Header()->SourceProductName(), QStringLiteral("Product"));
    ASSERT_EQ(tree->Count(), 2);
    TGEDCOMIndividualRecord* p = Person(*tree, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->XRef(), QStringLiteral("I1"));
    // Indented lines are accepted; of two spaces before a value one stays.
    EXPECT_EQ(p->PersonalNamesItem(0)->StringValue(), QStringLiteral(" John /Smith/"));
    // A tab after the level is part of the tag, which then matches no rule.
    EXPECT_EQ(p->Tags(0)->Name(), QStringLiteral("\tSEX"));
    EXPECT_EQ(p->Tags(0)->StringValue(), QStringLiteral("F"));
    // An XRef on a deeper line is read and dropped; tags are upper-cased;
    // a missing tag gives an empty name.
    EXPECT_EQ(p->Tags(1)->Name(), QStringLiteral("SEX"));
    EXPECT_EQ(p->Tags(1)->StringValue(), QStringLiteral("M"));
    EXPECT_EQ(p->Tags(2)->Name(), QStringLiteral("SEX"));
    EXPECT_EQ(p->Tags(2)->StringValue(), QStringLiteral(" "));
    EXPECT_EQ(p->Tags(3)->Name(), QString());
    EXPECT_EQ(p->Sex(), svMale);
    EXPECT_EQ(Person(*tree, 1)->Count(), 0);
}

TEST(GEDCOMReader, RecordsAndDroppedLines)
{
    const auto tree = Load({"1 SOUR before any record", "0 HEAD", "", "0 @N1@ NOTE Some text", "1 CONT More",
                            "0 _CUSTOM x", "1 NAME dropped", "2 _SUB dropped", "0 @S1@ SOUR", "1 TITL Register",
                            "0 @U1@ SUBM", "0 @R1@ REPO", "1 PHON 1", "0 @O1@ OBJE", "1 FILE a.jpg",
                            "0 @B1@ SUBN", "0 TRLR", "0 @I9@ INDI", "The end"});
    EXPECT_EQ(tree->Count(), 6);
    const char* classes[] = {"TGEDCOMNoteRecord",       "TGEDCOMSourceRecord",     "TGEDCOMSubmitterRecord",
                             "TGEDCOMRepositoryRecord", "TGEDCOMMultimediaRecord", "TGEDCOMSubmissionRecord"};
    for (int i = 0; i < tree->Count(); ++i)
        EXPECT_STREQ(tree->Records(i)->ClassName(), classes[i]);
    // A note record's text starts on its level-0 line; its CONT lines follow.
    auto* note = dynamic_cast<TGEDCOMNoteRecord*>(tree->Records(0));
    EXPECT_EQ(note->Note(), QStringList({QStringLiteral("Some text"), QStringLiteral("More")}));
    auto* repository = dynamic_cast<TGEDCOMRepositoryRecord*>(tree->Records(3));
    ASSERT_NE(repository->Address(), nullptr);
    EXPECT_EQ(repository->Address()->PhoneNumbers().Count(), 1);
    auto* media = dynamic_cast<TGEDCOMMultimediaRecord*>(tree->Records(4));
    EXPECT_EQ(media->FileReferences().Count(), 1);
    const TGEDCOMReadStats& stats = tree->ReadStats();
    EXPECT_EQ(stats.Lines, 19);
    EXPECT_EQ(stats.DroppedRecords, 1);
    // the line before the first record, the custom record's three, and two after TRLR
    EXPECT_EQ(stats.DroppedLines, 6);
    EXPECT_EQ(tree->XRefSearch(QStringLiteral("I9")), nullptr);
}

TEST(GEDCOMReader, MissingTrailerAndLevelJumps)
{
    const auto tree = Load({"0 @I1@ INDI", "1 BIRT", "3 DATE 1900", "2 PLAC Town", "1 _A", "3 _B", "4 _C",
                            "2 _D"});
    TGEDCOMIndividualRecord* p = Person(*tree, 0);
    // A level that jumps attaches the line to the previous tag.
    TGEDCOMIndividualEvent* birth = p->IndividualEventsItem(0);
    EXPECT_EQ(birth->Detail()->Date()->StringValue(), QStringLiteral("1900"));
    EXPECT_EQ(birth->Detail()->Place(), QStringLiteral("Town"));
    TGEDCOMCustomTag* a = p->FindTag(QStringLiteral("_A"), 0);
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Tags(0)->Name(), QStringLiteral("_B"));
    EXPECT_EQ(a->Tags(0)->Tags(0)->Name(), QStringLiteral("_C"));
    EXPECT_EQ(a->Tags(1)->Name(), QStringLiteral("_D"));
}

TEST(GEDCOMReader, SyntaxErrorNamesTheLine)
{
    TGEDCOMTree tree;
    try {
        tree.LoadFromStream(Lines({"0 HEAD", "", "0 @I1@ INDI", "1 SEX M", "X NAME John", "0 @I2@ INDI"}));
        FAIL() << "no exception";
    } catch (const EGEDCOMException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Syntax error in line 5.\rThe string X NAME John doesn't start "
                                              "with a valid number"));
    }
    // What was built so far stays.
    EXPECT_EQ(tree.Count(), 1);
    // A level too big for an integer is the conversion error itself.
    EXPECT_THROW(tree.LoadFromStream(Lines({"0 HEAD", "99999999999 NAME x"})), EGEDCOMConvertError);
}

TEST(GEDCOMReader, ValuesTheirClassCannotReadAreKeptAsText)
{
    // A header field its class cannot read must not cost the whole file:
    // the line stays, as plain text, and is reported.
    struct Case { const char* line; const char* notRead; };
    const Case cases[] = {
        {"2 TIME 12", "line 3: TIME 12"},
        {"2 TIME 12:xx", "line 3: TIME 12:xx"},
        {"2 TIME 99999999999:00", "line 3: TIME 99999999999:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TGEDCOMTree tree;
        tree.LoadFromStream(Lines({"0 HEAD", "1 DATE 1 JAN 2000", c.line, "0 @I1@ INDI"}));
        EXPECT_EQ(tree.Count(), 1);
        EXPECT_EQ(tree.ReadStats().ValuesNotRead, QStringList(QString::fromUtf8(c.notRead)));
        const TGEDCOMCustomTag* time = tree.Header()->FindTag(QStringLiteral("DATE\\TIME"), 0);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->StringValue(), QString::fromUtf8(c.line).mid(7));
        EXPECT_EQ(tree.Header()->TransmissionTime(), nullptr);
    }
    TGEDCOMTree good;
    good.LoadFromStream(Lines({"0 HEAD", "1 DATE 1 JAN 2000", "2 TIME 12:30"}));
    EXPECT_TRUE(good.ReadStats().ValuesNotRead.isEmpty());
    ASSERT_NE(good.Header()->TransmissionTime(), nullptr);
    EXPECT_EQ(good.Header()->TransmissionTime()->StringValue(), QStringLiteral("12:30:00"));
}

TEST(GEDCOMReader, DeeplyNestedLinesStayInTheirRecord)
{
    // Each line one level below the one before it, far deeper than any real
    // file: every tag hangs below the previous one, and the record is still
    // the one that routes them (a note at the bottom goes to its list).
    const int depth = 50000;
    QString text = QStringLiteral("0 HEAD\n0 @I1@ INDI\n1 BIRT\n");
    for (int level = 2; level < depth; ++level)
        text += QString::number(level) + QStringLiteral(" _X\n");
    text += QString::number(depth) + QStringLiteral(" NOTE bottom\nbare line\n0 @I2@ INDI\n1 NAME Next /One/\n");
    TGEDCOMTree tree;
    tree.LoadFromText(text);
    ASSERT_EQ(tree.Count(), 2);
    const TGEDCOMCustomTag* tag = Person(tree, 0)->IndividualEventsItem(0)->Detail();
    for (int level = 2; level < depth; ++level) {
        ASSERT_EQ(tag->Count(), 1) << level;
        tag = tag->Tags(0);
        ASSERT_EQ(tag->Level(), level);
    }
    ASSERT_EQ(tag->Count(), 1);
    EXPECT_EQ(tag->Tags(0)->Name(), QStringLiteral("NOTE"));
    QStringList lines;
    EXPECT_EQ(tag->Tags(0)->TagStrings(lines), QStringList({QStringLiteral("bottom"), QStringLiteral("bare line")}));
    EXPECT_EQ(Person(tree, 1)->PersonalNamesItem(0)->Surname(), QStringLiteral("One"));
}

TEST(GEDCOMReader, NoteTextBrokenByABareLineFeedIsKept)
{
    // Hand-edited files break a note's text without CONT; such a line below
    // note text continues the note instead of rejecting the whole file.
    const auto tree = Load({"0 @I1@ INDI", "1 NOTE First", "Second line", "  third, indented", "2 CONT Fourth",
                            "Fifth", "1 SEX F", "0 @N1@ NOTE", "Record text"});
    TGEDCOMIndividualRecord* p = Person(*tree, 0);
    QStringList lines;
    EXPECT_EQ(p->NotesItem(0)->TagStrings(lines),
              QStringList({QStringLiteral("First"), QStringLiteral("Second line"), QStringLiteral("  third, indented"),
                           QStringLiteral("Fourth"), QStringLiteral("Fifth")}));
    EXPECT_EQ(p->Sex(), svFemale);
    EXPECT_EQ(dynamic_cast<TGEDCOMNoteRecord*>(tree->Records(1))->Note(),
              QStringList({QString(), QStringLiteral("Record text")}));
    EXPECT_EQ(tree->ReadStats().ContinuedLines, 4);
    // Below anything but note text such a line is still an error.
    TGEDCOMTree other;
    EXPECT_THROW(other.LoadFromStream(Lines({"0 @I1@ INDI", "1 NAME John", "Smith"})), EGEDCOMException);
    EXPECT_THROW(other.LoadFromStream(Lines({"Smith", "0 HEAD"})), EGEDCOMException);
}

TEST(GEDCOMReader, DatesTheDateClassesCannotHoldAreRemembered)
{
    const auto tree = Load({"0 @I1@ INDI", "1 BIRT", "2 DATE ABT 1850", "1 DEAT", "2 DATE Abt. 1850", "1 BURI",
                            "2 DATE (unknown)", "1 CHR", "2 DATE 1 jan 1850 "});
    TGEDCOMIndividualRecord* p = Person(*tree, 0);
    struct Case { int event; const char* stored; const char* asWritten; };
    const Case cases[] = {
        {0, "ABT 1850", ""}, {1, "ABT 1850", "Abt. 1850"}, {2, "(unknown)", ""}, {3, "1 JAN 1850", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        TGEDCOMDateValue* date = p->IndividualEventsItem(c.event)->Detail()->Date();
        EXPECT_EQ(date->StringValue(), QString::fromUtf8(c.stored));
        EXPECT_EQ(tree->DateAsWritten(date), QString::fromUtf8(c.asWritten));
    }
    EXPECT_EQ(tree->ReadStats().DatesNotKept, 1);
}

TEST(GEDCOMReader, TextLinesSplitAtEveryLineBreak)
{
    const QString expected = QStringLiteral("0 @I1@ INDI|1 NAME A /B/|1 SEX F");
    for (const char* text : {"0 @I1@ INDI\r\n1 NAME A /B/\r\n1 SEX F\r\n", "0 @I1@ INDI\r1 NAME A /B/\r1 SEX F",
                             "0 @I1@ INDI\n1 NAME A /B/\n1 SEX F\n", "0 @I1@ INDI\r\n1 NAME A /B/\r1 SEX F\n"}) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(SplitGEDCOMLines(t).join(QLatin1Char('|')), expected);
        TGEDCOMTree tree;
        tree.LoadFromText(t);
        ASSERT_EQ(tree.Count(), 1);
        EXPECT_EQ(Person(tree, 0)->Sex(), svFemale);
        EXPECT_EQ(tree.ReadStats().Lines, 3);
    }
    // LF CR pairs give empty lines between, which count but do nothing.
    TGEDCOMTree tree;
    tree.LoadFromText(u"0 @I1@ INDI\n\r1 SEX F\n\r");
    EXPECT_EQ(tree.ReadStats().Lines, 4);
    EXPECT_EQ(Person(tree, 0)->Sex(), svFemale);
    tree.LoadFromText(QStringView());
    EXPECT_EQ(tree.Count(), 0);
}

// --- encodings ----------------------------------------------------------------

QByteArray Utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray out;
    if (bom)
        out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

TEST(GEDCOMEncoding, DetectionOrder)
{
    const QString text = QStringLiteral("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Björn /Lefèvre/\n");
    struct Case { const char* name; QByteArray bytes; TGEDCOMEncoding encoding; QString decoded; };
    const Case cases[] = {
        {"UTF-8 with BOM, CHAR says ANSEL", "\xEF\xBB\xBF" + text.toUtf8(), TGEDCOMEncoding::Utf8Bom, text},
        {"UTF-8", text.toUtf8(), TGEDCOMEncoding::Utf8, text},
        {"UTF-16LE with BOM", Utf16(text, false, true), TGEDCOMEncoding::Utf16LE, text},
        {"UTF-16BE with BOM", Utf16(text, true, true), TGEDCOMEncoding::Utf16BE, text},
        {"UTF-16LE without BOM", Utf16(text, false, false), TGEDCOMEncoding::Utf16LE, text},
        {"UTF-16BE without BOM", Utf16(text, true, false), TGEDCOMEncoding::Utf16BE, text},
        {"ANSEL by the header", QByteArray("0 HEAD\r\n 1 CHAR ansel \r\n0 @I1@ INDI\r\n1 NAME Bj\xE8orn /Lef\xE1" "evre/\r\n"),
         TGEDCOMEncoding::Ansel, QStringLiteral("0 HEAD\r\n 1 CHAR ansel \r\n0 @I1@ INDI\r\n1 NAME Björn /Lefèvre/\r\n")},
        {"single byte, CHAR ANSI", QByteArray("0 HEAD\n1 CHAR ANSI\n1 NOTE Bj\xF6rn \x80 \x9C \x81\n"),
         TGEDCOMEncoding::Windows1252, QStringLiteral("0 HEAD\n1 CHAR ANSI\n1 NOTE Björn € œ \u0081\n")},
        {"ANSEL declared after another record does not count",
         QByteArray("0 HEAD\n0 @I1@ INDI\n1 CHAR ANSEL\n1 NAME \xE8o\n"), TGEDCOMEncoding::Windows1252,
         QStringLiteral("0 HEAD\n0 @I1@ INDI\n1 CHAR ANSEL\n1 NAME èo\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGEDCOMEncoding encoding = DetectGEDCOMEncoding(c.bytes);
        EXPECT_EQ(static_cast<int>(encoding), static_cast<int>(c.encoding));
        EXPECT_EQ(DecodeGEDCOMBytes(c.bytes, encoding), c.decoded);
    }
}

TEST(GEDCOMEncoding, Utf8IsCheckedStrictly)
{
    struct Case { QByteArray bytes; bool utf8; };
    const Case cases[] = {
        {"plain ASCII text, long enough for the eight-byte steps", true},
        {"G\xC3\xBC" "ber \xE2\x82\xAC \xF0\x9F\x98\x80 and more ASCII after it", true},
        {"\xC3", false},                 // cut short
        {"ab\xE2\x82", false},          // cut short at the end
        {"\xC0\xAF", false},            // overlong
        {"\xE0\x80\xAF", false},       // overlong
        {"\xED\xA0\x80", false},       // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xC3\x28", false},            // bad continuation
        {"Br\xF8" "derbund", false},     // Latin-1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QByteArray file = "0 HEAD\n1 NOTE " + c.bytes + "\n";
        EXPECT_EQ(DetectGEDCOMEncoding(file) == TGEDCOMEncoding::Utf8, c.utf8);
    }
}

TEST(GEDCOMEncoding, LinesDecodedOneAtATimeEqualTheWholeText)
{
    const QString text = QStringLiteral("0 HEAD\r\n1 CHAR UTF-8\r0 @I1@ INDI\n1 NAME Bj\u00f6rn /\u0141\u00f3d\u017a/\n\r"
                                        "\n1 NOTE \u20ac 1 \u00e9t\u00e9\r\n0 TRLR");
    const QStringList expected = SplitGEDCOMLines(text);
    struct Case { TGEDCOMEncoding encoding; QByteArray bytes; };
    const Case cases[] = {
        {TGEDCOMEncoding::Utf8, text.toUtf8()},
        {TGEDCOMEncoding::Utf8Bom, "\xEF\xBB\xBF" + text.toUtf8()},
        {TGEDCOMEncoding::Utf16LE, Utf16(text, false, true)},
        {TGEDCOMEncoding::Utf16BE, Utf16(text, true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GEDCOMEncodingName(c.encoding).toStdString());
        QStringList lines;
        int last = 0;
        ForEachGEDCOMLine(c.bytes, c.encoding, [&](QStringView line, int number) {
            lines << line.toString();
            EXPECT_EQ(number, last + 1);
            last = number;
        });
        EXPECT_EQ(lines, expected);
        TGEDCOMTree tree;
        tree.LoadFromBytes(c.bytes, c.encoding);
        ASSERT_EQ(tree.Count(), 1);
        EXPECT_EQ(Person(tree, 0)->PersonalNamesItem(0)->Surname(), QStringLiteral("\u0141\u00f3d\u017a"));
        EXPECT_EQ(tree.ReadStats().Lines, expected.size());
    }
    // The single-byte encodings line by line, marks at a line's end included.
    QStringList lines;
    ForEachGEDCOMLine(QByteArray("a\xE2\r\n\xE8o\x80\nx"), TGEDCOMEncoding::Ansel,
                      [&](QStringView line, int) { lines << line.toString(); });
    EXPECT_EQ(lines, QStringList({QStringLiteral("a\u0301"), QStringLiteral("\u00f6\uFFFD"), QStringLiteral("x")}));
    lines.clear();
    ForEachGEDCOMLine(QByteArray("\xE8o\x80\r\r"), TGEDCOMEncoding::Windows1252,
                      [&](QStringView line, int) { lines << line.toString(); });
    EXPECT_EQ(lines, QStringList({QStringLiteral("\u00e8o\u20ac"), QString()}));
}

TEST(GEDCOMEncoding, AnselMarksComeAfterTheirLetter)
{
    struct Case { QByteArray ansel; QString unicode; };
    const Case cases[] = {
        {"\xE2" "e", QStringLiteral("é")},
        {"\xF0" "c\xE8u", QStringLiteral("çü")},
        {"\xE2" "b", QStringLiteral("b\u0301")},                 // no precomposed letter: mark after the base
        {"\xF2\xE3" "a", QStringLiteral("ậ")},                   // two marks on one letter
        {"\xA1\xB1\xA5\xB5\xB9\xC3\xCF\xC5", QStringLiteral("ŁłÆæ£©ß¿")},
        {"x\xE2\r\ny", QStringLiteral("x\u0301\r\ny")},          // a mark with no letter stays alone
        {"\xE2", QStringLiteral("\u0301")},
        {"\xA0\xD5", QStringLiteral("\uFFFD\uFFFD")},            // undefined bytes
        {"\xEB" "t\xEC" "s", QStringLiteral("t\uFE20s\uFE21")},  // ligature halves
        {"\xFD" "o", QStringLiteral("o\u0338")},                 // slash through
        {"\xFE" "a", QStringLiteral("a\u0313")},                 // comma above
        {"\xE3\xF2" "a", QStringLiteral("ậ")},                   // marks in any order compose alike
        {"\xE2\xE2" "a", QStringLiteral("á\u0301")},            // a second mark of one kind stays apart
        {"\xE8\xE2\xE8" "u", QStringLiteral("ǘ\u0308")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansel.toHex().toStdString());
        EXPECT_EQ(DecodeAnsel(c.ansel), c.unicode);
    }
}

TEST(GEDCOMEncoding, LongRunsOfMarksKeepEveryMark)
{
    // A hostile run of marks on one letter: the first of each kind that
    // combines is composed, every other mark is kept after the letter in
    // the canonical order (marks below before marks above).
    const int run = 30000;
    QByteArray ansel;
    for (int i = 0; i < run; ++i)
        ansel += (i % 2) ? '\xE2' : '\xF2';
    ansel += "a";
    const QString text = DecodeAnsel(ansel);
    ASSERT_EQ(text.size(), run);
    EXPECT_EQ(text.front(), QChar(0x1EA1)); // a with dot below
    EXPECT_EQ(text.mid(1, run / 2 - 1), QString(run / 2 - 1, QChar(0x0323)));
    EXPECT_EQ(text.mid(run / 2), QString(run / 2, QChar(0x0301)));
}

TEST(GEDCOMEncoding, HeaderCharacterSet)
{
    EXPECT_EQ(HeaderCharacterSet("0 HEAD\n1 SOUR X\n2 CHAR no\n1 CHAR UTF-8\n"), QStringLiteral("UTF-8"));
    EXPECT_EQ(HeaderCharacterSet("0 HEAD\r1 CHAR ANSEL\r2 VERS 1\r"), QStringLiteral("ANSEL"));
    EXPECT_EQ(HeaderCharacterSet("0 HEAD\n0 TRLR\n1 CHAR ANSEL\n"), QString());
    EXPECT_EQ(HeaderCharacterSet(""), QString());
}

TEST(GEDCOMEncoding, ReadingFiles)
{
    QTemporaryDir dir;
    QString text;
    EXPECT_FALSE(ReadGEDCOMFile(dir.filePath(QStringLiteral("missing.ged")), text));
    EXPECT_FALSE(ReadGEDCOMFile(dir.path(), text));
    QFile f(dir.filePath(QStringLiteral("a.ged")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Utf16(QStringLiteral("0 HEAD\r\n"), true, true));
    f.close();
    TGEDCOMEncoding encoding;
    ASSERT_TRUE(ReadGEDCOMFile(f.fileName(), text, &encoding));
    EXPECT_EQ(text, QStringLiteral("0 HEAD\r\n"));
    EXPECT_EQ(GEDCOMEncodingName(encoding), QStringLiteral("UTF-16BE"));
}

/// The value of the first PLAC below `event` of the individual `xref`.
QString PlaceOf(const TGEDCOMTree& tree, const char* xref, const char* event)
{
    auto* p = dynamic_cast<TGEDCOMIndividualRecord*>(tree.XRefSearch(QLatin1String(xref)));
    if (!p)
        return QStringLiteral("<no %1>").arg(QLatin1String(xref));
    for (int i = 0; i < p->IndividualEvents().Count(); ++i)
        if (p->IndividualEventsItem(i)->Name() == QLatin1String(event))
            return p->IndividualEventsItem(i)->Detail()->Place();
    return QString();
}

TEST(GEDCOMEncoding, AnselTestFileReadsLikeItsUnicodeTwin)
{
    VELMORA_REQUIRE_SHARED();
    // The corpus has one character-set test twice: in ANSEL and in UTF-16
    // without a mark. What the UTF-16 one spells out must come out of the
    // ANSEL one.
    const QString folder = SharedDir() + QStringLiteral("/testdata/gedcom/");
    QString ansel, unicode;
    TGEDCOMEncoding e1, e2;
    ASSERT_TRUE(ReadGEDCOMFile(folder + QStringLiteral("ANSEL.GED"), ansel, &e1));
    ASSERT_TRUE(ReadGEDCOMFile(folder + QStringLiteral("unicode-littleendian-crlf.ged"), unicode, &e2));
    EXPECT_EQ(static_cast<int>(e1), static_cast<int>(TGEDCOMEncoding::Ansel));
    EXPECT_EQ(static_cast<int>(e2), static_cast<int>(TGEDCOMEncoding::Utf16LE));
    TGEDCOMTree a, u;
    a.LoadFromText(ansel);
    u.LoadFromText(unicode);
    ASSERT_EQ(a.Count(), u.Count());

    // Special characters: the ones in parentheses, in order.
    static const QRegularExpression inParentheses(QStringLiteral("\\((.)\\)"));
    auto specials = [](const QString& text) {
        QString chars;
        for (const auto& m : inParentheses.globalMatch(text))
            chars += m.captured(1);
        return chars;
    };
    int checked = 0;
    for (const char* child : {"CHILD0", "CHILD1", "CHILD2", "CHILD3"}) {
        for (const char* event : {"BIRT", "DEAT"}) {
            SCOPED_TRACE(std::string(child) + " " + event);
            const QString expected = specials(PlaceOf(u, child, event));
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(specials(PlaceOf(a, child, event)), expected);
            ++checked;
        }
    }
    // Combined letters: every precomposed letter the UTF-16 file spells out
    // for a person (capitals and small letters) is in the ANSEL file's
    // places of that person.
    for (int n = 4; n <= 36; ++n) {
        const QByteArray child = "CHILD" + QByteArray::number(n);
        const QString expected = PlaceOf(u, child.constData(), "BIRT") + PlaceOf(u, child.constData(), "DEAT");
        // CHILD26 is ANSEL's underscore, U+0332 by the ANSEL table (and by its
        // name in both files); the UTF-16 twin spells it with the letters
        // that have a macron below (U+0331), which no table maps it to.
        if (expected.startsWith(QLatin1String("<no")) || n == 26)
            continue;
        SCOPED_TRACE(child.toStdString());
        const QString actual = PlaceOf(a, child.constData(), "BIRT") + PlaceOf(a, child.constData(), "DEAT");
        for (QChar c : expected) {
            if (c.unicode() > 0x7F) {
                EXPECT_TRUE(actual.contains(c)) << QString(c).toStdString() << " missing in "
                                                << actual.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(PlaceOf(a, "CHILD6", "DEAT").left(4), QStringLiteral("\u00E1b\u0301\u0107"));
}

} // namespace
