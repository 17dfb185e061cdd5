/*
 * Tests the settings store of TTreeDataBase. Each test opens a new database file in a temporary
 * directory in SetUp, writes settings through the typed setters, and checks both the typed getters
 * and the raw SETTINGS row. RawValue closes the store, reads one key with a plain SQLite
 * connection, then reopens the store, so each check made through it sees the file as the store
 * left it. Rows is filled as a side effect of RawValue and is only read right after a call to it.
 */
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include <sqlite3.h>

#include "store/TreeDataBase.h"

namespace {

/// Sets the default locale for the scope of a test.
class TLocaleScope
{
public:
    // FOld is initialised from QLocale() before the body replaces the default, so it holds the
    // locale that was in force at construction, and the destructor puts it back when the enclosing
    // block ends.
    explicit TLocaleScope(QLocale::Language language, QLocale::Territory territory)
        : FOld(QLocale())
    {
        QLocale::setDefault(QLocale(language, territory));
    }
    ~TLocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

class TTreeSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Path = Dir.filePath(QStringLiteral("tree.db"));
        Db.OpenDB(Path);
    }

    /// The raw VALUE text of a key, read after closing the store.
    QString RawValue(const char* key)
    {
        // The store is closed so the raw connection reads the file on its own; reopening it at the
        // end lets the test go on using Db as before.
        Db.CloseDB();
        sqlite3* raw = nullptr;
        sqlite3_open(Path.toUtf8().constData(), &raw);
        sqlite3_stmt* q = nullptr;
        // The first column is the VALUE of a matching row and the second is how many rows carry
        // that key. ?1 appears twice, so the one binding serves both. For a missing key no row
        // comes back, v stays "<missing>" and Rows keeps its earlier value.
        sqlite3_prepare_v2(raw, "SELECT VALUE, (SELECT COUNT(*) FROM SETTINGS WHERE SETTING=?1) FROM SETTINGS WHERE SETTING=?1",
                           -1, &q, nullptr);
        // SQLITE_STATIC requires key to stay valid until the statement is finalized; the callers
        // pass string literals.
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        QString v = QStringLiteral("<missing>");
        if (sqlite3_step(q) == SQLITE_ROW) {
            // A NULL VALUE is reported as "<null>" rather than an empty string, so a picture-only
            // row can be told from stored empty text.
            v = sqlite3_column_type(q, 0) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            Rows = sqlite3_column_int(q, 1);
        }
        sqlite3_finalize(q);
        sqlite3_close(raw);
        Db.OpenDB(Path);
        return v;
    }

    // Members are destroyed in reverse order, so Db goes before Dir removes the folder with the
    // file in it.
    QTemporaryDir Dir;
    QString Path;
    TTreeDataBase Db;
    int Rows = 0;
};

TEST_F(TTreeSettingsTest, WritesAreUpsertsAndKeysAreCaseSensitive)
{
    // The second write replaces the first: one row remains with "Second". "treename" is a separate
    // key because keys compare case-sensitively.
    Db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("First"));
    Db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Second"));
    Db.SetSettingString(QStringLiteral("treename"), QStringLiteral("other"));
    EXPECT_EQ(RawValue("TreeName"), QStringLiteral("Second"));
    EXPECT_EQ(Rows, 1);
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Second"));
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("treename"), QString()), QStringLiteral("other"));
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST_F(TTreeSettingsTest, ConversionsAndDefaults)
{
    Db.SetSettingInteger(QStringLiteral("CurrentID"), 42);
    EXPECT_EQ(RawValue("CurrentID"), QStringLiteral("42"));
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 0), 42);
    // Text that is not a number under an integer key makes the getter return its default, 7, not
    // 0.
    Db.SetSettingString(QStringLiteral("CurrentID"), QStringLiteral("abc"));
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("CurrentID"), 7), 7);

    Db.SetSettingBoolean(QStringLiteral("Flag"), true);
    // A true boolean is stored as the text "-1".
    EXPECT_EQ(RawValue("Flag"), QStringLiteral("-1"));
    struct Case { const char* stored; bool fallback; bool expected; };
    // Reading accepts "-1" and "0", and "true" and "false" in any letter case. Other text, such as
    // "yes", yields the fallback, which is why the two "yes" rows give opposite results.
    const Case cases[] = {{"-1", false, true}, {"0", true, false}, {"True", false, true},
                          {"FALSE", true, false}, {"yes", true, true}, {"yes", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Db.SetSettingString(QStringLiteral("Flag"), QLatin1String(c.stored));
        EXPECT_EQ(Db.GetSettingBoolean(QStringLiteral("Flag"), c.fallback), c.expected);
    }
}

TEST_F(TTreeSettingsTest, SinglesSurviveAChangeOfLocale)
{
    {
        TLocaleScope german(QLocale::German, QLocale::Germany);
        // The value is written with a decimal point even under a German default locale, so it
        // reads back unchanged under English.
        Db.SetSettingSingle(QStringLiteral("Scale"), 0.75f);
        EXPECT_EQ(RawValue("Scale"), QStringLiteral("0.75"));
        EXPECT_FLOAT_EQ(Db.GetSettingSingle(QStringLiteral("Scale"), 1.0f), 0.75f);
    }
    {
        TLocaleScope english(QLocale::English, QLocale::UnitedStates);
        EXPECT_FLOAT_EQ(Db.GetSettingSingle(QStringLiteral("Scale"), 1.0f), 0.75f);
        // A value stored in a decimal-comma form by an older version:
        Db.SetSettingString(QStringLiteral("Scale"), QStringLiteral("0,75"));
        // Under an English default locale the comma form is not a number, so the default 1.0 comes
        // back.
        EXPECT_FLOAT_EQ(Db.GetSettingSingle(QStringLiteral("Scale"), 1.0f), 1.0f);
    }
    {
        TLocaleScope german(QLocale::German, QLocale::Germany);
        // The same comma text parses once the default locale uses a decimal comma, so reading
        // accepts the locale's own form as well as the point form the setter writes.
        EXPECT_FLOAT_EQ(Db.GetSettingSingle(QStringLiteral("Scale"), 1.0f), 0.75f);
        Db.SetSettingString(QStringLiteral("Scale"), QStringLiteral("x"));
        EXPECT_FLOAT_EQ(Db.GetSettingSingle(QStringLiteral("Scale"), 1.0f), 1.0f);
    }
}

TEST_F(TTreeSettingsTest, PicturesLiveBesideTextValues)
{
    QImage fallback(1, 1, QImage::Format_RGB32);
    fallback.fill(Qt::green);
    // With no row for the key, the fallback image comes back unchanged.
    EXPECT_EQ(Db.GetSettingBitmap(QStringLiteral("TreePhoto"), fallback), fallback);

    QImage photo(4, 4, QImage::Format_ARGB32);
    photo.fill(Qt::yellow);
    Db.SetSettingBitmap(QStringLiteral("TreePhoto"), photo);
    // Storing a picture leaves VALUE NULL.
    EXPECT_EQ(RawValue("TreePhoto"), QStringLiteral("<null>"));
    EXPECT_EQ(Db.GetSettingBitmap(QStringLiteral("TreePhoto"), fallback).pixelColor(2, 2), QColor(Qt::yellow));
    // A key stored only as a picture reads as the default for every text kind.
    EXPECT_EQ(Db.GetSettingString(QStringLiteral("TreePhoto"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(Db.GetSettingInteger(QStringLiteral("TreePhoto"), 3), 3);

    // Storing a null image removes the picture, so the getter returns the fallback again.
    Db.SetSettingBitmap(QStringLiteral("TreePhoto"), QImage());
    EXPECT_EQ(Db.GetSettingBitmap(QStringLiteral("TreePhoto"), fallback), fallback);
    // Even for a new key, a null image creates a row with NULL VALUE: RawValue reports "<null>",
    // not "<missing>".
    Db.SetSettingBitmap(QStringLiteral("Blank"), QImage());
    EXPECT_EQ(RawValue("Blank"), QStringLiteral("<null>")); // the row is created
}

} // namespace
