/*
 * Checks the translation tables and the language selection built on them: every table has a text
 * for every key, keys keep fixed positions and English texts, month keys run in order, selected
 * translations and language names match, system codes map to language numbers, and SelectLanguage
 * switches the table that Lang reads and reports each change. The current language and the default
 * QLocale are shared by the whole test program, so the fixture puts both back after every test.
 */
#include "settings/LangUtils.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "TestSupport.h"
#include "settings/LangTables.h"

namespace {

/// Restores the default locale and English after each test.
class Languages : public ::testing::Test
{
protected:
    // The locale goes back first; English is then selected by number, which lies inside the
    // accepted range.
    void TearDown() override
    {
        QLocale::setDefault(FSavedLocale);
        SelectLanguage(LangEnglish);
    }
    // Default-constructed when the fixture is built, before the test body changes anything, so it
    // holds the default locale in force at that point.
    QLocale FSavedLocale;
};

} // namespace

TEST_F(Languages, EveryKeyHasATextInEveryTable)
{
    // Relies on the language numbers running without gaps from English to Spanish (1 to 4, as the
    // code cases below show).
    for (int language = LangEnglish; language <= LangSpanish; ++language) {
        const TLangTable& table = LangTableOf(language);
        for (int key = 0; key < LangKeyCount; ++key) {
            SCOPED_TRACE(testing::Message() << "language " << language << " key " << key);
            // Trimming makes a text of only spaces count as missing.
            EXPECT_FALSE(table[static_cast<size_t>(key)].trimmed().isEmpty());
        }
    }
    // The 172 keys of the windows come first, in their order; the
    // program's own later texts follow them, the count of normalised dates
    // first.
    EXPECT_EQ(TxtConfirmDeleteFiles + 1, 172);
    // The first key after the window keys sits right after the last one: 171 + 1 = 172.
    EXPECT_EQ(TxtDatesNormalised, 172);
}

TEST_F(Languages, KeysKeepTheirOrderAndEnglishTexts)
{
    // First, last and a few fixed positions of the key list.
    EXPECT_EQ(TxtClose, 0);
    // With 172 window keys numbered from 0, the last of them is 171.
    EXPECT_EQ(TxtConfirmDeleteFiles, 171);
    const TLangTable& en = LangEnTable();
    EXPECT_EQ(en[TxtClose], QStringLiteral("Close"));
    EXPECT_EQ(en[TxtFamilyTree], QStringLiteral("Family Tree"));
    EXPECT_EQ(en[TxtBorn], QStringLiteral("born"));
    EXPECT_EQ(en[TxtTo], QStringLiteral("to"));
    EXPECT_EQ(en[TxtAboutMenu], QStringLiteral("About..."));
    EXPECT_EQ(en[TxtConfirmDeleteFiles], QStringLiteral("Are you sure you want to delete the selected files?"));
    // The seven qualifier words are consecutive, "Exact" first.
    EXPECT_EQ(TxtBetween - TxtExact, 6);
}

TEST_F(Languages, MonthKeysAreConsecutive)
{
    // With MonthKey(1) at January and a gap of 11 up to December, month m maps to TxtJanuary + m -
    // 1, e.g. MonthKey(3) is March.
    EXPECT_EQ(MonthKey(1), TxtJanuary);
    EXPECT_EQ(MonthKey(12), TxtDecember);
    EXPECT_EQ(TxtDecember - TxtJanuary, 11);
    // Lang reads the current table, so English is selected explicitly before English names are
    // expected.
    SelectLanguage(LangEnglish);
    EXPECT_EQ(Lang(MonthKey(3)), QStringLiteral("March"));
    const char* english[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Lang(MonthKey(m)), QLatin1String(english[m - 1]));
    // The same key gives the German name as soon as the language changes.
    SelectLanguage(LangGerman);
    EXPECT_EQ(Lang(MonthKey(3)), QStringLiteral("März"));
}

TEST_F(Languages, QuotedAndCorrectedTexts)
{
    // One key with its expected German, French and Spanish texts as UTF-8 literals, turned into
    // QString for the comparison.
    struct TRow
    {
        TLangKey Key;
        const char* De;
        const char* Fr;
        const char* Es;
    };
    const TRow rows[] = {
        {TxtClose, "Schließen", "Fermer", "Cerrar"},
        {TxtOpen, "Öffnen", "Ouvrir", "Abrir"},
        {TxtCopy, "Kopie", "Copie", "Copia"},
        {TxtFamilyTree, "Stammbaum", "Arbre généalogique", "Árbol genealógico"},
        {TxtZoomIn, "Vergrößern", "Agrandir", "Acercar"},
        {TxtFileNotSupported, "Diese Datei wird nicht unterstützt.", "Ce fichier n'est pas supporté.",
         "Este archivo no es compatible."},
        {TxtBorn, "geb.", "né", "nacido"},
        {TxtAbout, "Etwa", "Vers", "Hacia"},
        {TxtTo, "bis", "à", "a"},
        {TxtJanuary, "Januar", "Janvier", "Enero"},
        {TxtAboutMenu, "Über...", "À propos...", "Acerca de..."},
        {TxtPleaseWait, "Bitte warten...", "Veuillez patienter...", "Espere, por favor..."},
    };
    for (const TRow& r : rows) {
        // Prints the key's number when a row fails.
        SCOPED_TRACE(r.Key);
        EXPECT_EQ(LangDeTable()[r.Key], QString::fromUtf8(r.De));
        EXPECT_EQ(LangFrTable()[r.Key], QString::fromUtf8(r.Fr));
        EXPECT_EQ(LangEsTable()[r.Key], QString::fromUtf8(r.Es));
    }
    EXPECT_EQ(LanguageDisplayName(LangEnglish), QStringLiteral("English"));
    EXPECT_EQ(LanguageDisplayName(LangGerman), QStringLiteral("Deutsch"));
    EXPECT_EQ(LanguageDisplayName(LangFrench), QStringLiteral("Français"));
    EXPECT_EQ(LanguageDisplayName(LangSpanish), QStringLiteral("Español"));
    // A number outside 1-4 gives an empty name.
    EXPECT_EQ(LanguageDisplayName(5), QString());
}

TEST_F(Languages, TranslationsDifferFromEnglishWhereTheWordsDiffer)
{
    // A key left in English would show up as the same text; only words that
    // are spelled alike in both languages may match.
    const QSet<QString> alike = {"Homepage", "Radial", "Version", "Name", "Text", "Person", "Options",
                                 "Photos",   "Photo",     "Documents", "Note", "Menu", "Date", "Linear", "Parents",
                                 "Exact",    "April",     "August", "September", "November", "Color", "Couples",
                                 "OK",       "No"};
    // Starts at German, so English is never compared with itself.
    for (int language = LangGerman; language <= LangSpanish; ++language) {
        const TLangTable& table = LangTableOf(language);
        for (int key = 0; key < LangKeyCount; ++key) {
            const QString& en = LangEnTable()[static_cast<size_t>(key)];
            // Only texts identical to English are checked; a missing translation would look like
            // this.
            if (table[static_cast<size_t>(key)] == en) {
                EXPECT_TRUE(alike.contains(en)) << "language " << language << ": " << en.toStdString();
            }
        }
    }
}

TEST_F(Languages, LanguageNumberFromTheSystemCode)
{
    struct TCase
    {
        const char* Code;
        int Number;
    };
    // Only bare two-letter codes match, in either case; a code with a region, an unknown code and
    // the empty code all give 1, English.
    const TCase cases[] = {{"de", 2}, {"DE", 2}, {"fr", 3}, {"es", 4}, {"en", 1},
                           {"it", 1}, {"de-DE", 1}, {"de_AT", 1}, {"", 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(LanguageNumberForCode(QString::fromUtf8(c.Code)), c.Number);
    }

    // SystemLanguage does map a locale with a region (Mexico, Austria) to its language, unlike the
    // "de_AT" code above.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    EXPECT_EQ(SystemLanguage(), LangSpanish);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    EXPECT_EQ(SystemLanguage(), LangGerman);
    QLocale::setDefault(QLocale(QLocale::Italian));
    EXPECT_EQ(SystemLanguage(), LangEnglish);
}

TEST_F(Languages, SelectingALanguage)
{
    QList<int> changes;
    // The lambda records the number each change reports.
    const QMetaObject::Connection connection = QObject::connect(
        &LanguageNotifier(), &TLanguageNotifier::LanguageChanged, [&](int number) { changes << number; });
    SelectLanguage(LangFrench);
    EXPECT_EQ(CurrentLanguage(), LangFrench);
    EXPECT_EQ(LanguageCode(), QStringLiteral("fr"));
    EXPECT_EQ(Lang(TxtClose), QStringLiteral("Fermer"));
    EXPECT_EQ(CurrentLangTable(), LangFrTable());
    EXPECT_EQ(changes, QList<int>{LangFrench});

    // A number outside 1-4 follows the system language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // 7 is out of range, so the Spanish default locale decides; the notifier reports 4, not 7.
    SelectLanguage(7);
    EXPECT_EQ(CurrentLanguage(), LangSpanish);
    EXPECT_EQ(LanguageCode(), QStringLiteral("es"));
    EXPECT_EQ(Lang(TxtOpen), QStringLiteral("Abrir"));
    QLocale::setDefault(QLocale(QLocale::Japanese));
    // 0 is also out of range, and Japanese has no table, so English is used.
    SelectLanguage(0);
    EXPECT_EQ(CurrentLanguage(), LangEnglish);
    EXPECT_EQ(LanguageCode(), QStringLiteral("en"));

    SelectLanguage(LangGerman);
    EXPECT_EQ(LanguageCode(), QStringLiteral("de"));
    EXPECT_EQ(Lang(TxtAboutMenu), QStringLiteral("Über..."));
    // One change per SelectLanguage call, each with the resolved number.
    EXPECT_EQ(changes, (QList<int>{LangFrench, LangSpanish, LangEnglish, LangGerman}));
    // Disconnecting before the list goes out of scope keeps later language changes from writing to
    // it.
    QObject::disconnect(connection);
}
