/*
 * Checks the importer that turns a GEDCOM file, or a copied tree file, into a new tree in a data
 * folder. The fixture writes source files into one scratch folder, runs a TImportJob synchronously
 * against a second scratch folder, then opens the resulting tree through TTreeDataBase to check
 * persons, couples, notes and the job's summary. Later tests drive the same import through
 * TImportThread with signals delivered to a host object, run the command-line program as a child
 * process (killing it part-way in one test), and compare a shared corpus against independent
 * counts read from truth.json. Job keeps the last job alive so its Summary and ErrorText can be
 * read after Import returns.
 */
#include "gedcom/ImportThread.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "SqlOnFile.h"
#include "TestSupport.h"
#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"

namespace {

/// A scratch data folder, GEDCOM files written into it from lines, and
/// imports run synchronously with the worker's own code.
class TImportTest : public ::testing::Test
{
protected:
    // Both scratch folders must exist; a fatal failure here ends the test before any file is
    // written.
    void SetUp() override
    {
        ASSERT_TRUE(Source.isValid());
        ASSERT_TRUE(Data.isValid());
    }

    // Writes the bytes unchanged under the source folder and returns the full path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Source.filePath(name);
        QFile f(path);
        // A failed open is only a non-fatal expectation, so the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    /// A GEDCOM file of `lines`, with a header line first when they have none.
    QString WriteGed(std::initializer_list<const char*> lines, const QString& name = QStringLiteral("test.ged"))
    {
        // Builds the file from the given lines.
        QByteArray bytes;
        // Only an exact first line "0 HEAD" suppresses the extra header. {"0 @I1@ INDI"} becomes
        // "0 HEAD\r\n0 @I1@ INDI\r\n", and an empty list becomes the header alone.
        if (lines.size() == 0 || QByteArray(*lines.begin()) != "0 HEAD")
            bytes += "0 HEAD\r\n";
        // Every line ends in CRLF, so these tests read Windows line endings.
        for (const char* line : lines)
            bytes += QByteArray(line) + "\r\n";
        return Write(name, bytes);
    }

    /// Files of the data folder.
    QStringList DataFiles() const
    {
        // Hidden files are listed too, so dot-files left in the data folder also count. Sorting by
        // name keeps comparisons with expected lists stable.
        return QDir(Data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Each call replaces the previous job and destroys it, so a pointer handed out through jobOut
    // is valid only until the next Import.
    TImportResult Import(const QString& file, TImportJob** jobOut = nullptr)
    {
        Job = std::make_unique<TImportJob>(file, Data.path());
        // Every job in this file sets FinalPauseMs to 0 except the worker that is only expected to
        // fail.
        Job->FinalPauseMs = 0;
        // Calls is never cleared, so in a test with several imports it holds the reports of all of
        // them in order.
        Job->OnProgress = [this](int pos, int count) { Calls.push_back({pos, count}); };
        if (jobOut)
            *jobOut = Job.get();
        // Run works on the calling thread and returns only when the import has ended.
        return Job->Run();
    }

    /// Imports the lines and opens the new tree.
    void ImportLines(std::initializer_list<const char*> lines)
    {
        // An ASSERT inside a void helper returns only from the helper. On failure the database
        // stays closed, and the caller's checks then fail against it. The job's own error text is
        // printed to explain the failure.
        ASSERT_EQ(Import(WriteGed(lines)), TImportResult::Success) << Job->ErrorText().toStdString();
        // Summary().FileName is the path of the tree the import created in the data folder.
        Db.OpenDB(Job->Summary().FileName);
    }

    // The "<null>" default tells a NULL column apart from an empty string, so couples without an
    // event can be checked separately from events without a date.
    QString Person(int id, const char* column) { return Db.GetPersonString(id, QLatin1String(column), "<null>"); }
    QString Couple(int id, const char* column) { return Db.GetCoupleString(id, QLatin1String(column), "<null>"); }

    // Source holds the files to import; Data plays the data folder where the trees are made.
    QTemporaryDir Source, Data;
    std::unique_ptr<TImportJob> Job;
    // Every progress report as a (position, count) pair.
    std::vector<std::pair<int, int>> Calls;
    // Reused across imports; a test that imports more than once closes it before reopening.
    TTreeDataBase Db;
};

TEST_F(TImportTest, NamesAndGender)
{
    // Cases covered: a slash-delimited surname, underscores inside words, a second NAME after the
    // first, doubled and trailing spaces, an individual with no NAME, a surname written first with
    // a suffix after it, and SEX values M, F, U and an invalid x.
    ImportLines({"0 HEAD", "0 @I1@ INDI", "1 NAME John Henry /Smith/", "1 SEX M", "1 NAME Second /Name/",
                 "0 @I2@ INDI", "1 NAME John_Paul /Van_Dyke/", "1 SEX F", "0 @I3@ INDI", "1 NAME  Mary  Ann Lee ",
                 "1 SEX U", "0 @I4@ INDI", "0 @I5@ INDI", "1 NAME /Livia/ Sr.", "1 SEX x"});
    // Gender is expected to be 1 only for SEX F; M, U, x and a missing SEX all give 0.
    struct Row { const char* first; const char* middle; const char* surname; int gender; };
    // "  Mary  Ann Lee " with no slashes gives first name "Mary" and middle " Ann Lee". The
    // doubled inner space leaves one leading blank, and the trailing blank is gone. "/Livia/ Sr."
    // keeps only the surname.
    const Row rows[] = {{"John", "Henry", "Smith", 0},
                        {"John Paul", "", "Van Dyke", 1},
                        {"Mary", " Ann Lee", "", 0},
                        {"", "", "", 0},
                        {"", "", "Livia", 0}};
    // The individual without any NAME or SEX still counts as a person.
    ASSERT_EQ(Db.GetPersonCount(), 5);
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        const Row& r = rows[id - 1];
        EXPECT_EQ(Person(id, "FIRSTNAME"), QString::fromUtf8(r.first));
        EXPECT_EQ(Person(id, "MIDDLENAME"), QString::fromUtf8(r.middle));
        EXPECT_EQ(Person(id, "SURNAME"), QString::fromUtf8(r.surname));
        EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("GENDER"), -1), r.gender);
        EXPECT_EQ(Person(id, "MARRYNAME"), QString());
        // No DEAT line, so every one of the five is expected to be alive.
        EXPECT_TRUE(Db.GetPersonBoolean(id, QStringLiteral("ALIVE"), false));
        EXPECT_EQ(Db.GetPersonNote(id), QString());
    }
    // Without a header product name the tree is named after the file.
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("test"));
    // The summary's tree name matches the setting stored in the tree.
    EXPECT_EQ(Job->Summary().TreeName, QStringLiteral("test"));
}

TEST_F(TImportTest, MarriedNameInBothPlaces)
{
    // _MARNM is read below the first NAME only, at level 2 or 3: under a NOTE for I2, and under
    // SURN for I3 after an empty _MARNM. I3's second NAME and I4's level-1 _MARNM must not be
    // used.
    ImportLines({"0 @I1@ INDI", "1 NAME Ann /Lee/", "2 GIVN Ann", "2 _MARNM Van_Dyke", "0 @I2@ INDI",
                 "1 NAME Eve /Lee/", "2 NOTE married name", "3 _MARNM Smith", "0 @I3@ INDI", "1 NAME Kim /Lee/",
                 "2 _MARNM", "2 SURN Lee", "3 _MARNM Brown", "1 NAME Other /Name/", "2 _MARNM Later",
                 "0 @I4@ INDI", "1 NAME Joy /Lee/", "1 _MARNM Not below the name"});
    // The underscore in Van_Dyke becomes a space, as in names.
    EXPECT_EQ(Person(1, "MARRYNAME"), QStringLiteral("Van Dyke"));
    EXPECT_EQ(Person(2, "MARRYNAME"), QStringLiteral("Smith"));
    // The first non-empty value, in file order; later NAMEs are not read.
    EXPECT_EQ(Person(3, "MARRYNAME"), QStringLiteral("Brown"));
    // QString() compares equal to an empty result.
    EXPECT_EQ(Person(4, "MARRYNAME"), QString());
}

TEST_F(TImportTest, BirthDeathAndDates)
{
    // Cases covered: I1 has two BIRT records, I2 has a place without a date and "DEAT Y", I3 has a
    // phrase date and a common-form date next to its own note, and I4 has a range and a CHR.
    ImportLines({"0 @I1@ INDI", "1 BIRT", "2 DATE ABT 1850", "2 PLAC Bern", "1 BIRT", "2 DATE 1900", "1 DEAT",
                 "2 DATE 1 jan 1910", "2 PLAC Basel", "0 @I2@ INDI", "1 BIRT", "2 PLAC Only place", "1 DEAT Y",
                 "0 @I3@ INDI", "1 BIRT", "2 DATE (unknown, family bible lost)", "1 DEAT", "2 DATE Abt. 1920",
                 "1 NOTE Own note", "0 @I4@ INDI", "1 BIRT", "2 DATE BET 1900 AND 1910", "1 CHR", "2 DATE nonsense"});
    // The first BIRT wins; the later "DATE 1900" is ignored.
    EXPECT_EQ(Person(1, "BIRTHDATE"), QStringLiteral("ABT 1850"));
    EXPECT_EQ(Person(1, "BIRTHPLACE"), QStringLiteral("Bern"));
    // Lower-case "jan" is stored upper-cased. It is not counted as normalised, since the total
    // below is 1 and that one belongs to I3's death date.
    EXPECT_EQ(Person(1, "DEATHDATE"), QStringLiteral("1 JAN 1910"));
    EXPECT_EQ(Person(1, "DEATHPLACE"), QStringLiteral("Basel"));
    // A DEAT record, even without "Y", makes the person not alive.
    EXPECT_FALSE(Db.GetPersonBoolean(1, QStringLiteral("ALIVE"), true));
    EXPECT_EQ(Person(2, "BIRTHDATE"), QString());
    EXPECT_EQ(Person(2, "BIRTHPLACE"), QStringLiteral("Only place"));
    // "DEAT Y" alone ends ALIVE without giving a death date or place.
    EXPECT_FALSE(Db.GetPersonBoolean(2, QStringLiteral("ALIVE"), true));
    EXPECT_EQ(Person(2, "DEATHDATE"), QString());
    EXPECT_EQ(Person(2, "DEATHPLACE"), QString());
    // A phrase alone is the stored date; a date in a common form is stored
    // in the standard form, and the note keeps what the file said.
    EXPECT_EQ(Person(3, "BIRTHDATE"), QStringLiteral("(unknown, family bible lost)"));
    EXPECT_EQ(Person(3, "DEATHDATE"), QStringLiteral("ABT 1920"));
    // The person's own NOTE comes first; the line recording the file's date text follows, each
    // line ending in a newline.
    EXPECT_EQ(Db.GetPersonNote(3), QStringLiteral("Own note\nDeath date in the file: Abt. 1920\n"));
    EXPECT_EQ(Person(4, "BIRTHDATE"), QStringLiteral("BET 1900 AND 1910"));
    // Only dates that are stored count; the christening is not imported.
    EXPECT_EQ(Db.GetPersonNote(4), QString());
    // Only I3's "Abt. 1920" is counted. The CHR date "nonsense" is never stored, so it adds to
    // neither total.
    EXPECT_EQ(Job->Summary().DatesKeptInNotes, 0);
    EXPECT_EQ(Job->Summary().DatesNormalised, 1);
}

TEST_F(TImportTest, DatesAsRealFilesWriteThem)
{
    // DATE values of real files (most from the test corpus), each the birth
    // of one person: the stored text, its English display, and whether the
    // person's note keeps the file's text because the stored date is a
    // standard form of it (normalised) or says less (kept in the note).
    enum TKeeps { Stored, Normalised, InNote };
    // File is the DATE value written to the file, Stored the expected BIRTHDATE, Display its
    // English rendering, and Keeps the expected note outcome.
    struct TCase
    {
        const char* File;
        const char* Stored;
        const char* Display;
        TKeeps Keeps;
    };
    // Some stored forms keep blanks where a part is empty, for example "2 MAR " and "BET JAN  AND
    // JUL 1900", so the expected strings must keep those spaces exactly.
    const TCase cases[] = {
        // Within the grammar: stored as the program writes it, nothing in the note.
        {"1 Apr 1883", "1 APR 1883", "1. April 1883", Stored},
        {"10 Mar 0001", "10 MAR 1", "10. March 1", Stored},
        {"02 MAR", "2 MAR ", "2. March", Stored},
        {"19928", "19928", "19928", Stored},
        {"12", "12", "12", Stored},
        {"27 OCT 1699/00", "27 OCT 1699/00", "27. October 1699/00", Stored},
        {"26 JUN 34 B.C.", "26 JUN 34B.C.", "26. June 34 B.C.", Stored},
        {"5 MAY 0005 B.C.", "5 MAY 5B.C.", "5. May 5 B.C.", Stored},
        {"BEF 44 B.C.", "BEF 44B.C.", "Before 44 B.C.", Stored},
        {"@#DJULIAN@ 44 B.C.", "@#DJULIAN@ 44B.C.", "44 B.C.", Stored},
        {"ABT @#DGREGORIAN@ 1770", "ABT 1770", "About 1770", Stored},
        {"BET 1 AND 99999", "BET 1 AND 99999", "Between 1 and 99999", Stored},
        {"BET 5 APR 1712/13 AND 28 SEP 1714/15", "BET 5 APR 1712/13 AND 28 SEP 1714/15",
         "Between 5. April 1712/13 and 28. September 1714/15", Stored},
        {"BET JAN AND JUL 1900", "BET JAN  AND JUL 1900", "Between January and July 1900", Stored},
        {"FROM 1873 TO @#DHEBREW@ 1878", "FROM 1873 TO @#DHEBREW@ 1878", "From 1873 to 1878", Stored},
        {"BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELL 1897", "BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELL 1897",
         "Between AAV 1886 and ELL 1897", Stored},
        {"AFT @#DFRENCH R@ 3", "AFT @#DFRENCH R@ 3", "After 3", Stored},
        {"@#DFRENCH R@ 1 VEND 12", "@#DFRENCH R@ 1 VEND 12", "1. VEND 12", Stored},
        {"INT 1995 (from estimated age)", "INT 1995 (from estimated age)", "INT 1995 (from estimated age)", Stored},
        {"(No idea of the date)", "(No idea of the date)", "No idea of the date", Stored},
        {" ABT 1850", "ABT 1850", "About 1850", Stored}, // "2 DATE  ABT 1850"
        // Common forms outside the grammar: the standard form, and the note.
        {"ABT. 1880", "ABT 1880", "About 1880", Normalised},
        {"AFT. FEB 1922", "AFT FEB 1922", "After February 1922", Normalised},
        {"BET. 1881 - 1885", "BET 1881 AND 1885", "Between 1881 and 1885", Normalised},
        {"14/11/1931", "14 NOV 1931", "14. November 1931", Normalised},
        {"5 VEND 0010", "@#DFRENCH R@ 5 VEND 10", "5. VEND 10", Normalised},
        {"FROM 25 SVN 5757 TO 26 IYR 5757", "FROM @#DHEBREW@ 25 SVN 5757 TO @#DHEBREW@ 26 IYR 5757",
         "From 25. SVN 5757 to 26. IYR 5757", Normalised},
        {"Jan 1, 1900", "1 JAN 1900", "1. January 1900", Normalised},
        {"JANUARY 1900", "JAN 1900", "January 1900", Normalised},
        {"c. 1850", "ABT 1850", "About 1850", Normalised},
        {"1850?", "ABT 1850", "About 1850", Normalised},
        {"1900-01-01", "1 JAN 1900", "1. January 1900", Normalised},
        {"44 BC", "44B.C.", "44 B.C.", Normalised},
        // What the fields cannot hold: as much as is certain, the rest in the note.
        {"BET 1900", "AFT 1900", "After 1900", InNote},
        {"INT 1850", "INT 1850 ()", "INT 1850 ()", InNote},
        {"@#DJULIAN@ 1699/00", "@#DJULIAN@ 1699", "1699", InNote},
        {"1850 (about)", "1850", "1850", InNote},
        {"DECEASED", "", "", InNote},
        {"17 0ct 1986", "", "", InNote},
        {"Deceased abt 1990's", "", "", InNote},
        {"03/04/1900", "", "", InNote},
        {"BET @#DHEBREW@ AAV 1886 AND @#DHEBREW@ ELUL 1897", "", "", InNote},
    };
    // All cases go into one file.
    QByteArray file = "0 HEAD\n";
    int normalised = 0, inNote = 0;
    for (const TCase& c : cases) {
        // The records have no xref ("0 INDI"), so persons are numbered in file order: case i
        // becomes person i + 1.
        file += QByteArray("0 INDI\n1 BIRT\n2 DATE ") + c.File + "\n";
        // Each comparison adds 1 when true. By the table that is 12 normalised cases and 9 kept in
        // the note.
        normalised += c.Keeps == Normalised;
        inNote += c.Keeps == InNote;
    }
    // TRLR closes the file.
    ASSERT_EQ(Import(Write(QStringLiteral("dates.ged"), file + "0 TRLR\n")), TImportResult::Success);
    Db.OpenDB(Job->Summary().FileName);
    // English is chosen before FormatDisplayDate so that month names and words like "Before" and
    // "Between" match the table.
    SelectLanguage(LangEnglish);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.File);
        const QString stored = Person(i + 1, "BIRTHDATE");
        EXPECT_EQ(stored, QString::fromUtf8(c.Stored));
        EXPECT_EQ(FormatDisplayDate(stored), QString::fromUtf8(c.Display));
        // Stored cases expect no note; the others expect one line holding the file's text trimmed.
        // " ABT 1850" is a Stored case, so its leading blank never reaches a note.
        const QString note = c.Keeps == Stored ? QString()
                                               : QStringLiteral("Birth date in the file: %1\n").arg(
                                                     QString::fromUtf8(c.File).trimmed());
        EXPECT_EQ(Db.GetPersonNote(i + 1), note);
    }
    // Both totals must equal the per-case tallies, so adding a case with the wrong Keeps value
    // fails here as well as in the loop.
    EXPECT_EQ(Job->Summary().DatesNormalised, normalised);
    EXPECT_EQ(Job->Summary().DatesKeptInNotes, inNote);
}

TEST_F(TImportTest, NoteFromAttributesAndNotes)
{
    // Cases covered: attributes (one continued by CONT), DSCR, FACT, NCHI and NMR, two NOTEs (one
    // a pointer to a NOTE record), and a custom tag below the first note.
    ImportLines({"0 @I1@ INDI", "1 OCCU Weaver", "2 CONT and farmer", "1 DSCR tall", "1 RESI Farm", "1 TITL Sir",
                 "1 NOTE First line", "2 CONC  continued", "2 CONT Second line", "2 _X custom", "1 NOTE @N1@",
                 "1 EDUC School", "1 CAST c", "1 IDNO 1", "1 NATI n", "1 PROP p", "1 RELI r", "1 SSN s", "1 FACT f",
                 "1 NCHI 3", "1 NMR 1", "0 @N1@ NOTE Shared"});
    // Attribute lines come first in file order, even EDUC, which follows the NOTEs in the file.
    // Note text follows. "CONC  continued" adds " continued", giving one space. DSCR, FACT, NCHI
    // and NMR appear nowhere.
    EXPECT_EQ(Db.GetPersonNote(1), QStringLiteral("Occupation: Weaver\nand farmer\nResidence: Farm\nTitle: Sir\n"
                                                  "Education: School\nCaste: c\nID-Number: 1\nNationality: n\n"
                                                  "Possessions: p\nReligion: r\nSSN: s\n"
                                                  "First line continued\nSecond line\ncustom\nShared\n"));
}

TEST_F(TImportTest, FamiliesCouplesAndParents)
{
    // Cases covered: a header product name, a wife pointer in lower case, ENGA before MARR, a
    // child pointer to a missing individual, a DIV, a family with only a wife, MARC with ANUL, and
    // a family with a CENS and a second HUSB.
    ImportLines({"0 HEAD", "1 SOUR X", "2 NAME The Product", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @i2@",
                 "1 ENGA", "2 DATE 1899", "2 PLAC Church", "1 MARR", "2 DATE 1 JUN 1900", "2 PLAC Town Hall",
                 "1 CHIL @I3@", "1 CHIL @I99@", "0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR",
                 "2 DATE 1901", "1 DIV", "2 DATE 1905", "2 PLAC Court", "0 @F3@ FAM", "1 WIFE @I2@",
                 "1 CHIL @I4@", "0 @F4@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARC", "2 DATE 1898",
                 "1 ANUL", "0 @F5@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 CENS", "1 HUSB @I4@",
                 "0 @I1@ INDI", "1 SEX M", "0 @I2@ INDI", "1 SEX F", "0 @I3@ INDI", "0 @I4@ INDI", "0 TRLR"});
    // Named after the file, not after the program that wrote it.
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("test"));
    // Four couples from five families: F3, which has no husband, makes none.
    ASSERT_EQ(Db.GetCoupleCount(), 4);
    // Expected values per couple, where "<null>" means the column is NULL.
    struct Row { int relationship; const char* married; const char* place; const char* divorced; };
    // RELATIONSHIP is 2 with a marriage only, 3 when DIV or ANUL is present, and 0 with neither. A
    // MARR without PLAC gives "" rather than NULL, and ANUL without DATE gives "". F5 has no
    // event, so all three are NULL.
    const Row rows[] = {{2, "1 JUN 1900", "Town Hall", "<null>"},
                        {3, "1901", "", "1905"},
                        {3, "1898", "", ""},
                        {0, "<null>", "<null>", "<null>"}};
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        // Every couple has the first HUSB as PARTNER1. F5's second "HUSB @I4@" does not replace
        // I1, and F1's "@i2@" still finds I2.
        EXPECT_EQ(Db.GetCoupleInteger(id, QStringLiteral("PARTNER1"), 0), 1);
        EXPECT_EQ(Db.GetCoupleInteger(id, QStringLiteral("PARTNER2"), 0), 2);
        EXPECT_EQ(Db.GetCoupleInteger(id, QStringLiteral("RELATIONSHIP"), -1), rows[id - 1].relationship);
        EXPECT_EQ(Couple(id, "MARRIEDDATE"), QString::fromUtf8(rows[id - 1].married));
        EXPECT_EQ(Couple(id, "MARRIEDPLACE"), QString::fromUtf8(rows[id - 1].place));
        EXPECT_EQ(Couple(id, "DIVORCEDDATE"), QString::fromUtf8(rows[id - 1].divorced));
    }
    // A child of a family with only a wife gets PARENT1 0; a CHIL to a
    // missing individual changes nobody.
    EXPECT_EQ(Db.GetPersonInteger(3, QStringLiteral("PARENT1"), -1), 1);
    // I3 gets both partners of F1 as parents.
    EXPECT_EQ(Db.GetPersonInteger(3, QStringLiteral("PARENT2"), -1), 2);
    EXPECT_EQ(Db.GetPersonInteger(4, QStringLiteral("PARENT1"), -1), 0);
    EXPECT_EQ(Db.GetPersonInteger(4, QStringLiteral("PARENT2"), -1), 2);
    // I1 and I2 are children of no family, so both parent columns are 0.
    for (int id : {1, 2}) {
        EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("PARENT1"), -1), 0);
        EXPECT_EQ(Db.GetPersonInteger(id, QStringLiteral("PARENT2"), -1), 0);
    }
    const TImportSummary& s = Job->Summary();
    EXPECT_EQ(s.Persons, 4);
    EXPECT_EQ(s.Couples, 4);
    // Two links: I3 through F1 and I4 through F3. The CHIL to I99 adds none.
    EXPECT_EQ(s.ParentLinks, 2);
    // HEAD and TRLR are not counted as skipped records.
    EXPECT_EQ(s.OtherRecordsSkipped, 0);
}

TEST_F(TImportTest, MarriageDatesTheFieldCannotHoldGoToBothPartnersNotes)
{
    // Both family dates are outside the grammar.
    ImportLines({"0 @I1@ INDI", "1 NOTE His", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR",
                 "2 DATE BET. 1881 - 1885", "1 DIV", "2 DATE about 1890"});
    // They are stored in standard form on the couple.
    EXPECT_EQ(Couple(1, "MARRIEDDATE"), QStringLiteral("BET 1881 AND 1885"));
    EXPECT_EQ(Couple(1, "DIVORCEDDATE"), QStringLiteral("ABT 1890"));
    // The husband's own note comes first, then the marriage line, then the divorce line.
    EXPECT_EQ(Db.GetPersonNote(1), QStringLiteral("His\nMarriage date in the file: BET. 1881 - 1885\n"
                                                  "Divorce date in the file: about 1890\n"));
    EXPECT_EQ(Db.GetPersonNote(2), QStringLiteral("Marriage date in the file: BET. 1881 - 1885\n"
                                                  "Divorce date in the file: about 1890\n"));
    // Each date is counted once, not once per partner who receives the note line: 2 normalised, 0
    // kept.
    EXPECT_EQ(Job->Summary().DatesKeptInNotes, 0);
    EXPECT_EQ(Job->Summary().DatesNormalised, 2);
}

TEST_F(TImportTest, ProgressAndSummaryCounts)
{
    // The test has a SOUR and a NOTE record, an unknown _X record with a child line, a FAM without
    // members, and a line after TRLR.
    ASSERT_EQ(Import(WriteGed({"0 HEAD", "0 @I1@ INDI", "0 @S1@ SOUR", "0 _X dropped", "1 _Y dropped", "0 @F1@ FAM",
                               "0 @N1@ NOTE", "0 TRLR", "after"})),
              TImportResult::Success);
    // Four records: every record reports once in each pass here (each
    // step changes the percentage), then the end.
    const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4},
                                                       {6, 4}, {7, 4}, {8, 4}, {8, 4}};
    EXPECT_EQ(Calls, expected);
    const TImportSummary& s = Job->Summary();
    EXPECT_EQ(s.Persons, 1);
    // The INDI and FAM records are not among the skipped ones.
    EXPECT_EQ(s.OtherRecordsSkipped, 3); // SOUR, NOTE and the unknown _X
    EXPECT_EQ(s.LinesDropped, 3);
    // A file without CHAR and with only ASCII bytes is reported as UTF-8.
    EXPECT_EQ(s.Encoding, QStringLiteral("UTF-8"));
}

TEST_F(TImportTest, KeepsWhatTheFileSays)
{
    // Each case is a separate import, and person 1 is checked in the named column, "NOTE" standing
    // for the person's note.
    struct Case { const char* name; std::initializer_list<const char*> lines; const char* column; const char* value; };
    const Case cases[] = {
        {"a note starting with @ is text", {"0 @I1@ INDI", "1 NOTE @john@example.com wrote this"}, "NOTE",
         "@john@example.com wrote this\n"},
        {"a note pointer brings the record's text",
         {"0 @I1@ INDI", "1 NOTE @N1@", "0 @N1@ NOTE Shared te", "1 CONC xt", "1 CONT next line"}, "NOTE",
         "Shared text\nnext line\n"},
        {"a pointer to no record keeps its text", {"0 @I1@ INDI", "1 NOTE @N9@"}, "NOTE", "@N9@\n"},
        {"CONC joins a note's lines", {"0 @I1@ INDI", "1 NOTE Wo", "2 CONC rd", "2 CONT Line"}, "NOTE", "Word\nLine\n"},
        {"CONC joins an attribute's lines", {"0 @I1@ INDI", "1 OCCU Wea", "2 CONC ver"}, "NOTE",
         "Occupation: Weaver\n"},
        {"CONC joins a place's lines", {"0 @I1@ INDI", "1 BIRT", "2 PLAC Ber", "3 CONC n"}, "BIRTHPLACE", "Bern"},
        {"a bad header TIME costs nothing",
         {"0 HEAD", "1 DATE 1 JAN 2000", "2 TIME 12", "0 @I1@ INDI", "1 NAME Ann /Lee/"}, "FIRSTNAME", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first lets OpenDB switch to the tree just made.
        Db.CloseDB();
        ASSERT_EQ(Import(WriteGed(c.lines)), TImportResult::Success) << Job->ErrorText().toStdString();
        Db.OpenDB(Job->Summary().FileName);
        // "NOTE" is not a column here; it selects GetPersonNote instead.
        const QString actual = QLatin1String(c.column) == QLatin1String("NOTE") ? Db.GetPersonNote(1)
                                                                               : Person(1, c.column);
        EXPECT_EQ(actual, QString::fromUtf8(c.value));
    }
    // The unread header field is named in the summary.
    EXPECT_EQ(Job->Summary().FieldsNotRead, QStringList(QStringLiteral("line 3: TIME 12")));
}

TEST_F(TImportTest, TreeIsNamedAfterTheFile)
{
    // The tree name drops only the last extension: "Smith family.1890.ged" gives "Smith
    // family.1890", and the header's program name is not used.
    ASSERT_EQ(Import(WriteGed({"0 HEAD", "1 SOUR X", "2 NAME Some Program", "0 @I1@ INDI"},
                              QStringLiteral("Smith family.1890.ged"))),
              TImportResult::Success);
    EXPECT_EQ(Job->Summary().TreeName, QStringLiteral("Smith family.1890"));
    Db.OpenDB(Job->Summary().FileName);
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Smith family.1890"));
}

TEST_F(TImportTest, WhatIsNotGedcomIsRefused)
{
    struct Case { const char* name; QByteArray bytes; };
    // Zero bytes, blank lines only, and records without a header all fail with the same text.
    const Case cases[] = {
        {"empty.ged", ""},
        {"blank.ged", "\r\n   \r\n\t\n"},
        {"noheader.ged", "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(Write(QString::fromUtf8(c.name), c.bytes)), TImportResult::Failure);
        EXPECT_EQ(Job->ErrorText(), QStringLiteral("This is not a GEDCOM file: it has no header record (0 HEAD)."));
        // A refused file leaves no file in the data folder.
        EXPECT_EQ(DataFiles(), QStringList());
    }
    // A real GEDCOM file without individuals is an empty tree.
    ASSERT_EQ(Import(Write(QStringLiteral("nobody.ged"), "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 TRLR\n")),
              TImportResult::Success);
    Db.OpenDB(Job->Summary().FileName);
    EXPECT_EQ(Db.GetPersonCount(), 0);
}

TEST_F(TImportTest, TheTreeIsListedOnlyWhenComplete)
{
    // At every point the worker reports, the new tree exists only under the
    // name the tree manager never lists; the listed name appears at the end.
    auto matching = [this](const char* pattern) {
        return DataFiles().filter(QRegularExpression(QLatin1String(pattern)));
    };
    int checks = 0;
    TImportJob job(WriteGed({"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@"}),
                   Data.path());
    job.FinalPauseMs = 0;
    job.OnProgress = [&](int, int) {
        // While the job reports, no name ends in ".db". "\\.db$" does not match "x.db.part".
        EXPECT_EQ(matching("\\.db$"), QStringList());
        // There is exactly one private file, eight digits followed by ".db.part".
        EXPECT_EQ(matching("^[0-9]{8}\\.db\\.part$").size(), 1);
        ++checks;
    };
    ASSERT_EQ(job.Run(), TImportResult::Success);
    // At least two reports ran the checks above.
    EXPECT_GE(checks, 2);
    EXPECT_EQ(matching("\\.part"), QStringList());
    // Afterwards no ".part" remains, and the only listed tree is the file the summary names.
    EXPECT_EQ(matching("^[0-9]{8}\\.db$"), QStringList(QFileInfo(job.Summary().FileName).fileName()));
}

TEST(ImportProgress, PercentTextRoundsHalvesToEven)
{
    struct Case { int pos; int count; const char* text; };
    // The text is pos out of 2 × count as a percentage, with halves rounded to even. For 1 of 4,
    // 1/8 = 12.5 gives "12 %", and 3 of 4 gives 37.5, or "38 %". For 5 of 200, 1.25 gives "1 %".
    // For 199999 of 100000, 99.9995 gives "100 %". A count of 0 or below gives "0 %".
    const Case cases[] = {{0, 0, "0 %"}, {5, -1, "0 %"}, {0, 4, "0 %"}, {1, 4, "12 %"}, {3, 4, "38 %"}, {1, 8, "6 %"},
                          {1, 200, "0 %"}, {3, 200, "1 %"}, {5, 200, "1 %"}, {7, 200, "2 %"}, {1, 1, "50 %"},
                          {2, 1, "100 %"}, {199999, 100000, "100 %"}, {1, 100000, "0 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + "/" + std::to_string(c.count));
        EXPECT_EQ(ImportProgressText(c.pos, c.count), QString::fromUtf8(c.text));
    }
}

TEST_F(TImportTest, LargeFilesReportEachPercentOnce)
{
    QByteArray bytes = "0 HEAD\n";
    // 1000 individuals make 2000 steps over the two passes.
    for (int i = 1; i <= 1000; ++i)
        bytes += "0 @I" + QByteArray::number(i) + "@ INDI\n";
    ASSERT_EQ(Import(Write(QStringLiteral("many.ged"), bytes)), TImportResult::Success);
    ASSERT_FALSE(Calls.empty());
    // 2000 steps would give 2000 reports if each were sent. At most 110 allows about one per
    // percent from 0 to 100 plus a few extra.
    EXPECT_LE(Calls.size(), 110u);
    int last = -1;
    for (const auto& [pos, count] : Calls) {
        EXPECT_EQ(count, 1000);
        // Positions never go back, and the count stays at the number of records.
        EXPECT_GE(pos, last);
        last = pos;
    }
    // The last report is at 2 × count.
    EXPECT_EQ(Calls.back().first, 2000);
}

TEST_F(TImportTest, EncodingsGiveTheRightNames)
{
    // The same text is used in each encoding, and %1 is filled with the CHAR value the file
    // declares.
    const QString lines = QStringLiteral("0 HEAD\r\n1 CHAR %1\r\n0 @I1@ INDI\r\n1 NAME Björn Søren /Lefèvre/\r\n"
                                         "1 BIRT\r\n2 PLAC Zürich\r\n0 TRLR\r\n");
    // Writes each UTF-16 code unit as two bytes in the chosen order, with an optional byte-order
    // mark. This is enough because every character here is a single code unit.
    auto utf16 = [](const QString& text, bool bigEndian, bool bom) {
        QByteArray out;
        if (bom)
            out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
            out.append(bigEndian ? hi : lo);
            out.append(bigEndian ? lo : hi);
        }
        return out;
    };
    struct Case { const char* name; QByteArray bytes; const char* encoding; };
    // Cases covered: a byte-order mark beats the declared ANSEL and is reported as "UTF-8 BOM",
    // UTF-16 without a mark is still found as little-endian, and CHAR ANSI with Latin-1 bytes is
    // reported as Windows-1252.
    const Case cases[] = {
        {"utf8.ged", lines.arg(QStringLiteral("UTF-8")).toUtf8(), "UTF-8"},
        {"bom.ged", "\xEF\xBB\xBF" + lines.arg(QStringLiteral("ANSEL")).toUtf8(), "UTF-8 BOM"},
        {"le.ged", utf16(lines.arg(QStringLiteral("UNICODE")), false, true), "UTF-16LE"},
        {"be.ged", utf16(lines.arg(QStringLiteral("UNICODE")), true, true), "UTF-16BE"},
        {"lenobom.ged", utf16(lines.arg(QStringLiteral("UNICODE")), false, false), "UTF-16LE"},
        {"cp1252.ged", lines.arg(QStringLiteral("ANSI")).toLatin1(), "Windows-1252"},
        {"ansel.ged",
         QByteArray("0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Bj\xE8orn S\xB2ren /Lef\xE1" "evre/\r\n"
                    "1 BIRT\r\n2 PLAC Z\xE8urich\r\n0 TRLR\r\n"),
         "ANSEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Import(Write(QString::fromUtf8(c.name), c.bytes)), TImportResult::Success);
        // A database per case, so each new tree is opened fresh.
        TTreeDataBase db;
        db.OpenDB(Job->Summary().FileName);
        EXPECT_EQ(Job->Summary().Encoding, QString::fromUtf8(c.encoding));
        EXPECT_EQ(db.GetPersonCount(), 1);
        EXPECT_EQ(db.GetPersonString(1, QStringLiteral("FIRSTNAME"), QString()), QStringLiteral("Björn"));
        EXPECT_EQ(db.GetPersonString(1, QStringLiteral("MIDDLENAME"), QString()), QStringLiteral("Søren"));
        EXPECT_EQ(db.GetPersonString(1, QStringLiteral("SURNAME"), QString()), QStringLiteral("Lefèvre"));
        EXPECT_EQ(db.GetPersonString(1, QStringLiteral("BIRTHPLACE"), QString()), QStringLiteral("Zürich"));
    }
}

TEST_F(TImportTest, FailuresLeaveNothingBehind)
{
    struct Case { const char* name; QByteArray bytes; };
    // Cases covered: a line whose level is not a number, good content with a .txt extension, a
    // file without extension, and a tree-file extension on bytes that are not a database.
    const Case cases[] = {
        {"syntax.ged", "0 HEAD\n0 @I1@ INDI\nX NAME John\n"},
        {"notes.txt", "0 HEAD\n0 @I1@ INDI\n"},
        {"noextension", "0 HEAD\n"},
        {"bad.vlra", "not a tree file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(Write(QString::fromUtf8(c.name), c.bytes)), TImportResult::Failure);
        // A failed job reports no file name.
        EXPECT_EQ(Job->Summary().FileName, QString());
        EXPECT_EQ(DataFiles(), QStringList());
    }
    // The path does not exist.
    EXPECT_EQ(Import(Source.filePath(QStringLiteral("missing.ged"))), TImportResult::Failure);
    EXPECT_EQ(Import(Source.path() + QStringLiteral("/folder.ged")), TImportResult::Failure);
    // Nothing was created by any of the failures.
    EXPECT_EQ(DataFiles(), QStringList());
}

TEST_F(TImportTest, ErrorsInsideTheConversionEndInFailure)
{
    // Whatever fails inside the conversion (here the progress call itself)
    // ends as a failure with the partial file removed.
    TImportJob job(WriteGed({"0 @I1@ INDI", "0 @I2@ INDI"}), Data.path());
    job.FinalPauseMs = 0;
    job.OnProgress = [this](int pos, int) {
        // The private ".db.part" exists at each report before the throw.
        EXPECT_EQ(DataFiles().filter(QRegularExpression(QStringLiteral("\\.db\\.part$"))).size(), 1);
        if (pos == 3)
            throw std::runtime_error("disk full");
    };
    EXPECT_EQ(job.Run(), TImportResult::Failure);
    // The exception's own message becomes the error text, and the private file is gone afterwards.
    EXPECT_EQ(job.ErrorText(), QStringLiteral("disk full"));
    EXPECT_EQ(DataFiles(), QStringList());
    // Running out of memory says so, not what the library calls it.
    TImportJob hungry(WriteGed({"0 @I1@ INDI"}), Data.path());
    hungry.FinalPauseMs = 0;
    // The first report throws std::bad_alloc, which gets its own message instead of the
    // exception's text.
    hungry.OnProgress = [](int, int) { throw std::bad_alloc(); };
    EXPECT_EQ(hungry.Run(), TImportResult::Failure);
    EXPECT_EQ(hungry.ErrorText(), QStringLiteral("There is not enough memory to import this file."));
    EXPECT_EQ(DataFiles(), QStringList());
    // A data folder that is not there: the store cannot be made.
    TImportJob nowhere(WriteGed({"0 @I1@ INDI"}), Data.filePath(QStringLiteral("missing")));
    EXPECT_EQ(nowhere.Run(), TImportResult::Failure);
    // The data folder path names a file.
    TImportJob onAFile(WriteGed({"0 @I1@ INDI"}), WriteGed({"0 HEAD"}, QStringLiteral("plain.ged")));
    EXPECT_EQ(onAFile.Run(), TImportResult::Failure);
}

TEST_F(TImportTest, CancelInTheSecondPassLeavesNoFile)
{
    // The same five lines make three records, as the worker test's first "17 %" (1/6) shows.
    TImportJob job(WriteGed({"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@"}),
                   Data.path());
    job.FinalPauseMs = 0;
    bool cancelled = false;
    int lastPos = 0;
    job.OnProgress = [&](int pos, int count) {
        lastPos = pos;
        // The first position past count is the first report of the second pass.
        if (pos > count)
            cancelled = true;
    };
    // Polled by the job; it turns true only after that report.
    job.IsCancelled = [&] { return cancelled; };
    EXPECT_EQ(job.Run(), TImportResult::Cancelled);
    // 4 is the first position past a count of 3, so no report follows the one that set the flag.
    EXPECT_EQ(lastPos, 4);
    EXPECT_EQ(DataFiles(), QStringList());
}

TEST_F(TImportTest, ExtensionsInAnyCase)
{
    // An extension in mixed case, ".Ged", is accepted, and the tree name drops it.
    EXPECT_EQ(Import(WriteGed({"0 @I1@ INDI"}, QStringLiteral("Family.Ged"))), TImportResult::Success);
    EXPECT_EQ(Job->Summary().TreeName, QStringLiteral("Family"));
    const QString first = Job->Summary().FileName;
    // New trees get an eight-digit name ending ".db" inside the data folder.
    EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegularExpression(QStringLiteral("^[0-9]{8}\\.db$"))));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(Data.path()).absoluteFilePath());
    // A copied tree file.
    const QString vlra = Source.filePath(QStringLiteral("Export.VLRA"));
    {
        TTreeDataBase db;
        db.OpenDB(vlra);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Exported"));
        db.AddPerson(0);
        db.AddPerson(1);
    }
    // An upper-case tree-file extension is accepted.
    EXPECT_EQ(Import(vlra), TImportResult::Success);
    const QString second = Job->Summary().FileName;
    // The copy gets its own new name next to the first tree.
    EXPECT_NE(second, first);
    EXPECT_EQ(Job->Summary().TreeName, QStringLiteral("Exported"));
    EXPECT_EQ(Job->Summary().Persons, 2);
    EXPECT_EQ(Job->Summary().SchemaObjectsRemoved, 0);
    // The source file is kept, not moved.
    EXPECT_TRUE(QFileInfo::exists(vlra));
    EXPECT_EQ(DataFiles().size(), 2);
    // Both trees are complete, so no ".part" name remains.
    EXPECT_TRUE(DataFiles().filter(QStringLiteral(".part")).isEmpty());
}

TEST_F(TImportTest, TreeFilesFromElsewhereArriveWithoutForeignSchemaObjects)
{
    const QString vlra = Source.filePath(QStringLiteral("Received.vlra"));
    {
        TTreeDataBase db;
        db.OpenDB(vlra);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Received"));
        db.AddPerson(0);
    }
    // Five schema objects are added: an expression index, a partial index, a trigger that empties
    // PERSONS on each insert, a view, and a plain index.
    ExecOnFile(vlra, QStringLiteral("CREATE INDEX costly ON PERSONS (length(zeroblob(100000)));"
                                    "CREATE INDEX part ON COUPLES (PARTNER1) WHERE PARTNER2 > 0;"
                                    "CREATE TRIGGER wipe AFTER INSERT ON PERSONS BEGIN DELETE FROM PERSONS; END;"
                                    "CREATE VIEW everyone AS SELECT * FROM PERSONS;"
                                    "CREATE INDEX by_surname ON PERSONS (SURNAME);"));
    // The source bytes are taken here so they can be compared after the import.
    QFile source(vlra);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray before = source.readAll();
    source.close();

    ASSERT_EQ(Import(vlra), TImportResult::Success) << Job->ErrorText().toStdString();
    // Four of the five are removed; only the plain index by_surname stays.
    EXPECT_EQ(Job->Summary().SchemaObjectsRemoved, 4);
    const QString copy = Job->Summary().FileName;
    EXPECT_EQ(TreeUtils::ForeignSchemaObjects(copy), QStringList());
    // The copy opens and takes writes; the plain index came along.
    TTreeDataBase db;
    db.OpenDB(copy);
    // If the trigger had stayed, this insert would empty PERSONS, and the count below would not be
    // 2.
    db.AddPerson(1);
    EXPECT_EQ(db.GetPersonCount(), 2);
    db.CloseDB();
    // A separate read-only connection queries the schema table directly.
    TSqliteConnection c;
    TSqliteOpenOptions options;
    options.ReadOnly = true;
    c.Open(copy, options);
    TSqliteStatement& q = c.Cached(QStringLiteral("SELECT name FROM sqlite_schema WHERE name = 'by_surname'"));
    // A row means by_surname exists in the copy.
    EXPECT_TRUE(q.Step());
    q.Reset();
    // The received file itself is left as it came.
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), before);
}

TEST_F(TImportTest, LeftoversOfKilledImportsGoAway)
{
    // What a killed import leaves: an old private file and its journal.
    const QString stale = Data.filePath(QStringLiteral("12345678.db.part"));
    const QString fresh = Data.filePath(QStringLiteral("87654321.db.part"));
    // Each of the three files is written, and only the stale one is back-dated below.
    for (const QString& path : {stale, stale + QStringLiteral("-journal"), fresh}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a tree");
    }
    {
        QFile f(stale);
        // setFileTime needs an open file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Two hours old is old enough to remove; a file just written is not.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(Import(WriteGed({"0 @I1@ INDI"})), TImportResult::Success);
    const QStringList files = DataFiles();
    // The stale file and its journal are both removed by the next import.
    EXPECT_FALSE(files.contains(QStringLiteral("12345678.db.part")));
    EXPECT_FALSE(files.contains(QStringLiteral("12345678.db.part-journal")));
    // A recent one may belong to an import still running elsewhere.
    EXPECT_TRUE(files.contains(QStringLiteral("87654321.db.part")));
}

// --- the worker thread ---------------------------------------------------------

TEST_F(TImportTest, WorkerCallsTheHostOnItsThread)
{
    // The host lives on the test thread, so signal handlers connected through it run there.
    QObject host;
    TImportThread worker;
    // Three records, so maximum is 6.
    worker.ImportFileName = WriteGed({"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@"});
    worker.DataFolder = Data.path();
    worker.FinalPauseMs = 0;
    std::vector<QString> texts;
    int successes = 0, failures = 0;
    QObject::connect(
        &worker, &TImportThread::Progress, &host,
        [&](int pos, int maximum) {
            // Each Progress handler runs on the host's thread, not the worker's.
            EXPECT_EQ(QThread::currentThread(), host.thread());
            // The worker waits: its fields hold what the call reports.
            EXPECT_EQ(worker.CurrentPos, pos);
            // The signal's maximum is twice the record count, the same scale ImportProgressText
            // uses.
            EXPECT_EQ(2 * worker.GedComTreeCount, maximum);
            texts.push_back(ImportProgressText(worker.CurrentPos, worker.GedComTreeCount));
        });
    QObject::connect(&worker, &TImportThread::Success, &host, [&] {
        ++successes;
        // When Success arrives, the new tree already exists.
        EXPECT_TRUE(QFileInfo::exists(worker.Summary().FileName));
    });
    QObject::connect(&worker, &TImportThread::Failure, &host, [&] { ++failures; });
    worker.start();
    EXPECT_TRUE(worker.WaitUntilEnded());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(worker.Result(), TImportResult::Success);
    EXPECT_EQ(worker.Summary().Couples, 1);
    // The first report is 1 of 3, or 1/6 ≈ 16.7, giving "17 %". The last is "100 %".
    EXPECT_EQ(texts.front(), QStringLiteral("17 %"));
    EXPECT_EQ(texts.back(), QStringLiteral("100 %"));
}

TEST_F(TImportTest, WorkerReportsFailureAndCancelEndsQuietly)
{
    {
        QObject host;
        TImportThread worker;
        // A .txt extension makes the import fail.
        worker.ImportFileName = Write(QStringLiteral("x.txt"), "0 HEAD\n");
        worker.DataFolder = Data.path();
        int failures = 0;
        QObject::connect(&worker, &TImportThread::Failure, &host, [&] { ++failures; });
        worker.start();
        EXPECT_TRUE(worker.WaitUntilEnded());
        EXPECT_EQ(failures, 1);
    }
    {
        // Cancel from inside a progress call of the second pass, as the
        // panel's cancel button would between two calls.
        QObject host;
        TImportThread worker;
        // Four records, so maximum / 2 is 4.
        worker.ImportFileName = WriteGed({"0 @I1@ INDI", "0 @I2@ INDI", "0 @I3@ INDI", "0 @F1@ FAM"});
        worker.DataFolder = Data.path();
        bool cancelRequested = false;
        int outcomes = 0;
        QObject::connect(
            &worker, &TImportThread::Progress, &host,
            [&](int pos, int maximum) {
                // Positions above half the maximum belong to the second pass; the flag makes sure
                // the cancel is requested only once.
                if (pos > maximum / 2 && !cancelRequested) {
                    cancelRequested = true;
                    // The posted call runs Cancel on the host thread after this handler returns.
                    QTimer::singleShot(0, &host, [&] { worker.Cancel(); });
                }
            });
        QObject::connect(&worker, &TImportThread::Success, &host, [&] { ++outcomes; });
        QObject::connect(&worker, &TImportThread::Failure, &host, [&] { ++outcomes; });
        // Records finished so the wait below can end without WaitUntilEnded.
        QSignalSpy finished(&worker, &QThread::finished);
        worker.start();
        // The event loop serves the calls until the posted cancel runs.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
        EXPECT_TRUE(cancelRequested);
        EXPECT_EQ(worker.Result(), TImportResult::Cancelled);
        // A cancelled import sends neither Success nor Failure.
        EXPECT_EQ(outcomes, 0);
    }
    // Neither the failed nor the cancelled import left a file.
    EXPECT_EQ(DataFiles(), QStringList());
}

// --- the real program ---------------------------------------------------------

TEST_F(TImportTest, CommandLineImport)
{
    const QString file = WriteGed({"0 HEAD", "1 SOUR X", "2 NAME Prog", "0 @I1@ INDI", "1 NAME A /B/"});
    // A plain run prints the new tree's path on stdout.
    TCliResult r = RunCli({QStringLiteral("import"), file, QStringLiteral("--data-dir"), Data.path()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QString path = QString::fromUtf8(r.Out).trimmed();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(Data.path()).absoluteFilePath());

    // --json prints the summary as JSON on stdout, and --progress writes percentages to stderr.
    r = RunCli({QStringLiteral("import"), file, QStringLiteral("--data-dir"), Data.path(), QStringLiteral("--json"),
                QStringLiteral("--progress")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
    EXPECT_EQ(o.value(QStringLiteral("persons")).toInt(), 1);
    // The tree name comes from the file name "test.ged", not from the header's "Prog".
    EXPECT_EQ(o.value(QStringLiteral("treeName")).toString(), QStringLiteral("test"));
    EXPECT_TRUE(r.Err.contains("100 %")) << r.Err.toStdString();

    const QString bad = Write(QStringLiteral("bad.ged"), "X\n");
    r = RunCli({QStringLiteral("import"), bad, QStringLiteral("--data-dir"), Data.path()});
    // Exit code 1 for a failed import.
    EXPECT_EQ(r.ExitCode, 1);
    // The import's own reason, not one text for every failure.
    EXPECT_EQ(QString::fromUtf8(r.Err), QFileInfo(bad).absoluteFilePath()
                                            + QStringLiteral(": Syntax error in line 1. The string X doesn't start "
                                                             "with a valid number\n"));
    EXPECT_TRUE(r.Out.isEmpty());
    // Two trees from the two successful runs; the failed run adds none.
    EXPECT_EQ(DataFiles().size(), 2);
    // Exit code 2 for "import" without a file.
    EXPECT_EQ(RunCli({QStringLiteral("import")}).ExitCode, 2);
}

TEST_F(TImportTest, KillingTheImportLeavesNoTreeFile)
{
    // A file big enough that the import is still running when it is killed.
    QByteArray bytes = "0 HEAD\n1 CHAR UTF-8\n";
    // 60000 persons and 30000 families keep the process running long enough to be killed part-way.
    const int persons = 60000;
    for (int i = 1; i <= persons; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += "0 @I" + n + "@ INDI\n1 NAME Person" + n + " /Family" + QByteArray::number(i % 97)
               + "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " + QByteArray::number(1 + i % 28)
               + " MAR 18" + QByteArray::number(10 + i % 90) + "\n2 PLAC Town " + QByteArray::number(i % 50)
               + "\n1 NOTE Some words about person " + n + "\n";
    }
    for (int i = 1; i + 1 <= persons; i += 2)
        bytes += "0 @F" + QByteArray::number(i) + "@ FAM\n1 HUSB @I" + QByteArray::number(i) + "@\n1 WIFE @I"
               + QByteArray::number(i + 1) + "@\n1 MARR\n2 DATE 1870\n";
    const QString file = Write(QStringLiteral("big.ged"), bytes);

    // Killed at several points of its run (as soon as it reports, part-way
    // through each pass, and once it has written everything): whatever the
    // moment, the data folder holds no tree the manager lists, or the whole
    // tree. The private file is made before the first report; the visible
    // one appears only after 100 %.
    for (const int killAt : {0, 30, 70, 100}) {
        SCOPED_TRACE(killAt);
        QTemporaryDir data;
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // Progress arrives on stderr, so that is the channel read.
        p.setReadChannel(QProcess::StandardError);
        p.start(CliPath(), {QStringLiteral("import"), file, QStringLiteral("--data-dir"), data.path(),
                            QStringLiteral("--progress")});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray err;
        bool killed = false;
        QElapsedTimer waited;
        waited.start();
        // Waits up to 60 s in all.
        while (!killed && waited.elapsed() < 60000) {
            // Stops once no output arrives within a second and the process has ended.
            if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning)
                break;
            const QByteArray chunk = p.readAllStandardError();
            err += chunk;
            // Only the last report in each chunk is read: the number after the last "]", which
            // must be followed by " %". Chunks without one are skipped.
            const qsizetype at = chunk.lastIndexOf('[');
            if (at < 0 || chunk.indexOf(" %", at) < 0)
                continue;
            const int percent = chunk.mid(chunk.indexOf(']', at) + 1).trimmed().split(' ').value(0).toInt();
            // The kill happens at the first report at or above the threshold.
            if (percent >= killAt) {
                p.kill();
                killed = true;
            }
        }
        p.waitForFinished();
        const QStringList files = QDir(data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const QStringList trees = files.filter(QRegularExpression(QStringLiteral("\\.db$")));
        // Below 100 the kill must have happened and ended the process abnormally; at 100 the
        // import may finish first.
        if (killAt < 100) {
            ASSERT_TRUE(killed) << "the import ended before it could be killed: " << err.toStdString();
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        }
        // At most one tree under a listed name.
        ASSERT_LE(trees.size(), 1) << files.join(' ').toStdString();
        // If none is listed, the private file must still be there.
        if (trees.isEmpty()) {
            // The half-written tree has a name the tree manager never lists.
            EXPECT_FALSE(files.filter(QStringLiteral(".db.part")).isEmpty()) << files.join(' ').toStdString();
        } else {
            // It got its visible name before the kill: then it is whole.
            TTreeDataBase db;
            db.OpenDB(QDir(data.path()).filePath(trees.first()));
            // A listed tree holds every person of the file.
            EXPECT_EQ(db.GetPersonCount(), persons);
        }
    }
}

// --- the corpus --------------------------------------------------------------------

TEST(ImportCorpus, EveryFileAgreesWithTheIndependentCounts)
{
    VELMORA_REQUIRE_SHARED();
    const QString folder = SharedDir() + QStringLiteral("/testdata/gedcom");
    QFile truthFile(folder + QStringLiteral("/truth.json"));
    ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly));
    // The "files" object maps each corpus file name to its counts.
    const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object().value(QStringLiteral("files")).toObject();
    ASSERT_GE(truth.size(), 30);
    // One data folder serves all files, since each import makes a new name.
    QTemporaryDir data;
    for (auto it = truth.begin(); it != truth.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject counts = it.value().toObject().value(QStringLiteral("counts")).toObject();
        TImportJob job(folder + QLatin1Char('/') + it.key(), data.path());
        job.FinalPauseMs = 0;
        ASSERT_EQ(job.Run(), TImportResult::Success) << job.ErrorText().toStdString();
        const TImportSummary& s = job.Summary();
        EXPECT_EQ(s.Persons, counts.value(QStringLiteral("indi")).toInt());
        // Only families with both HUSB and WIFE count as couples, as with F3 in the fixture tests.
        EXPECT_EQ(s.Couples, counts.value(QStringLiteral("fam_with_husb_and_wife")).toInt());
        EXPECT_EQ(s.ParentLinks, counts.value(QStringLiteral("chil_links")).toInt());
        TTreeDataBase db;
        db.OpenDB(s.FileName);
        EXPECT_EQ(db.GetPersonCount(), s.Persons);
        EXPECT_EQ(db.GetCoupleCount(), s.Couples);
        // Women: SEX F gives gender 1.
        int women = 0;
        for (int id = 1; id <= s.Persons; ++id)
            women += db.GetPersonInteger(id, QStringLiteral("GENDER"), 0) == 1;
        EXPECT_EQ(women, counts.value(QStringLiteral("indi_sex_f")).toInt());
        // The tree name is the file name without its last extension.
        EXPECT_EQ(s.TreeName, QFileInfo(it.key()).completeBaseName());
    }
}

TEST(ImportCorpus, NamesAndPlacesOfTheUnicodeAndAnselFiles)
{
    VELMORA_REQUIRE_SHARED();
    const QString folder = SharedDir() + QStringLiteral("/testdata/gedcom/");
    QTemporaryDir data;
    struct Case { const char* file; int id; const char* column; QString value; };
    const Case cases[] = {
        // UTF-16 without a byte-order mark
        {"unicode-littleendian-crlf.ged", 1, "SURNAME", QStringLiteral("cyrillic")},
        {"unicode-littleendian-crlf.ged", 1, "BIRTHPLACE", QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")},
        {"unicode-littleendian-crlf.ged", 2, "DEATHPLACE", QStringLiteral("αβγδεζηθικλμνξοπρςστυφχψω")},
        // ANSEL: special characters, and marks composed with their letters
        {"ANSEL.GED", 3, "BIRTHPLACE",
         QStringLiteral("slash l - uppercase (Ł), slash o - uppercase (Ø), slash d - uppercase (Đ), "
                        "thorn - uppercase (Þ)")},
        {"ANSEL.GED", 8, "BIRTHPLACE",
         QStringLiteral("\u00c0B\u0300C\u0300D\u0300\u00c8F\u0300G\u0300H\u0300\u00ccJ\u0300K\u0300L\u0300M\u0300"
                        "\u01f8\u00d2P\u0300Q\u0300R\u0300S\u0300T\u0300\u00d9V\u0300\u1e80X\u0300\u1ef2Z\u0300")},
        {"ANSEL.GED", 15, "DEATHPLACE",
         QStringLiteral("\u00e4b\u0308c\u0308d\u0308\u00ebf\u0308g\u0308\u1e27\u00efj\u0308k\u0308l\u0308m\u0308"
                        "n\u0308\u00f6p\u0308q\u0308r\u0308s\u0308\u1e97\u00fcv\u0308\u1e85\u1e8d\u00ffz\u0308")},
    };
    // Each corpus file is imported once.
    QHash<QString, QString> imported;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.column);
        // operator[] inserts an empty path the first time a file is met, which triggers the import
        // below.
        QString& path = imported[QString::fromUtf8(c.file)];
        if (path.isEmpty()) {
            TImportJob job(folder + QString::fromUtf8(c.file), data.path());
            job.FinalPauseMs = 0;
            ASSERT_EQ(job.Run(), TImportResult::Success);
            path = job.Summary().FileName;
        }
        TTreeDataBase db;
        db.OpenDB(path);
        EXPECT_EQ(db.GetPersonString(c.id, QLatin1String(c.column), QString()), c.value);
    }
}

} // namespace
