/*
 * Tests for TAppSettings, the per-user settings store kept as a SQLite file in the data folder.
 * Each test builds a fresh store inside a scratch home and checks its typed getters and setters
 * against what a separate plain SQLite connection reads from the SETTINGS table. The fixture's Raw
 * helper is that second reader, so a test can tell whether a write is committed, stored as NULL or
 * absent. The tests cover batches, number parsing under a decimal-comma locale, booleans written
 * as words, case-sensitive keys and the error raised for an unusable path.
 */
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestSupport.h"
#include "settings/Settings.h"
#include "store/Sqlite.h"
#include "store/TreeUtils.h"

namespace {

class TAppSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data folder is resolved before the store is built, because SettingsFile is expected
        // to sit directly in DataDir. Home is a member, so it already exists when SetUp runs.
        TreeUtils::ResolveDataDir();
        Settings = std::make_unique<TAppSettings>();
    }
    // One test changes the process-wide default locale; putting back the locale captured in
    // FLocale at construction keeps later tests from parsing numbers under a comma locale.
    void TearDown() override { QLocale::setDefault(FLocale); }

    /// The raw VALUE of a key as another program would see it ("<missing>", "<null>").
    QString Raw(const char* key)
    {
        // Each call opens and closes its own connection, so it sees only what the store has
        // committed, as an outside program would.
        sqlite3* raw = nullptr;
        sqlite3_open(Settings->SettingsFile().toUtf8().constData(), &raw);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(raw, "SELECT VALUE, PICTURE IS NULL FROM SETTINGS WHERE SETTING=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
        QString v = QStringLiteral("<missing>");
        // Only the first matching row is read. A NULL VALUE is told from an empty string by the
        // column type, not by the text.
        if (sqlite3_step(q) == SQLITE_ROW)
            v = sqlite3_column_type(q, 0) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        sqlite3_close(raw);
        return v;
    }

    TScratchHome Home;
    QLocale FLocale;
    // Declared last, so it is destroyed first, while the scratch home and the saved locale still
    // exist.
    std::unique_ptr<TAppSettings> Settings;
};

TEST_F(TAppSettingsTest, FileLivesInTheDataFolderAndIsShared)
{
    // The file name is fixed: settings.db directly in the data folder.
    EXPECT_EQ(Settings->SettingsFile(), TreeUtils::DataDir() + QStringLiteral("/settings.db"));
    Settings->SetString(QStringLiteral("InitialDir"), QStringLiteral("/tmp"));
    // A second reader (normal locking) sees the committed value at once.
    EXPECT_EQ(Raw("InitialDir"), QStringLiteral("/tmp"));
    // A second store on the same file reads the value back, so this store does not keep the file
    // to itself between calls.
    TAppSettings again;
    EXPECT_EQ(again.GetString(QStringLiteral("InitialDir"), QString()), QStringLiteral("/tmp"));
}

TEST_F(TAppSettingsTest, ABatchCommitsItsWritesTogetherOrNotAtAll)
{
    Settings->SetString(QStringLiteral("Kept"), QStringLiteral("old"));
    {
        // While the batch object lives, the writes stay in one open transaction. Leaving the scope
        // without Commit undoes both: "Kept" is "old" again and "Added" never existed.
        TAppSettings::TBatch batch(*Settings);
        Settings->SetString(QStringLiteral("Kept"), QStringLiteral("new"));
        Settings->SetInteger(QStringLiteral("Added"), 5);
        // Its own writes read back at once; nobody else sees them yet.
        EXPECT_EQ(Settings->GetInteger(QStringLiteral("Added"), 0), 5);
        EXPECT_EQ(Raw("Added"), QStringLiteral("<missing>"));
    }
    EXPECT_EQ(Settings->GetString(QStringLiteral("Kept"), QString()), QStringLiteral("old"));
    EXPECT_FALSE(Settings->Exists(QStringLiteral("Added")));
    {
        TAppSettings::TBatch batch(*Settings);
        Settings->SetString(QStringLiteral("Kept"), QStringLiteral("new"));
        Settings->SetInteger(QStringLiteral("Added"), 5);
        // Commit makes both writes visible to the outside reader at once.
        batch.Commit();
    }
    EXPECT_EQ(Raw("Kept"), QStringLiteral("new"));
    EXPECT_EQ(Raw("Added"), QStringLiteral("5"));
}

TEST_F(TAppSettingsTest, BooleansAcceptNumbersAndWords)
{
    Settings->SetBoolean(QStringLiteral("FullScreen"), true);
    // True is stored as "-1". Reading accepts any non-zero integer, or the words true and false in
    // any letter case, as the table of cases shows.
    EXPECT_EQ(Raw("FullScreen"), QStringLiteral("-1"));
    struct Case { const char* stored; bool expected; };
    const Case cases[] = {{"-1", true}, {"1", true}, {"7", true}, {"true", true}, {"TRUE", true},
                          {"0", false}, {"False", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings->SetString(QStringLiteral("B"), QLatin1String(c.stored));
        EXPECT_EQ(Settings->GetBoolean(QStringLiteral("B"), !c.expected), c.expected);
    }
    // "yes" is neither a number nor an accepted word, so whichever default is passed comes back
    // unchanged.
    Settings->SetString(QStringLiteral("B"), QStringLiteral("yes"));
    EXPECT_TRUE(Settings->GetBoolean(QStringLiteral("B"), true));
    EXPECT_FALSE(Settings->GetBoolean(QStringLiteral("B"), false));
}

TEST_F(TAppSettingsTest, IntegersFallBackOnBadOrMissingValues)
{
    // Integers are stored as plain decimal text.
    Settings->SetInteger(QStringLiteral("Language"), 3);
    EXPECT_EQ(Raw("Language"), QStringLiteral("3"));
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("Language"), 1), 3);
    // Non-numeric text, an absent key and a row whose VALUE is NULL all give the caller's default.
    Settings->SetString(QStringLiteral("N"), QStringLiteral("abc"));
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("N"), 5), 5);
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("Missing"), 5), 5);
    Settings->SetBitmap(QStringLiteral("P"), QImage()); // row with NULL VALUE
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("P"), 5), 5);
    // "ReduceSize" is written as a single by one window and read as an integer by another.
    Settings->SetSingle(QStringLiteral("ReduceSize"), 800.0f);
    // A value written by SetSingle must read back through GetInteger as 800, so whole singles are
    // stored in a form the integer read accepts.
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("ReduceSize"), 0), 800);
}

TEST_F(TAppSettingsTest, SinglesUnderDecimalCommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under a German default locale, SetSingle still writes a dot ("0.8"), so the stored text does
    // not depend on the user's locale.
    Settings->SetSingle(QStringLiteral("TreeLineSize"), 0.8f);
    EXPECT_EQ(Raw("TreeLineSize"), QStringLiteral("0.8"));
    EXPECT_FLOAT_EQ(Settings->GetSingle(QStringLiteral("TreeLineSize"), 1.0f), 0.8f);
    Settings->SetString(QStringLiteral("Old"), QStringLiteral("0,8")); // written by an older version
    EXPECT_FLOAT_EQ(Settings->GetSingle(QStringLiteral("Old"), 1.0f), 0.8f);
    // Once an English locale is the default, the dot value still reads as 0.8, but "0,8" falls
    // back to 1.0. Comma text is only understood while the current locale uses a decimal comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_FLOAT_EQ(Settings->GetSingle(QStringLiteral("TreeLineSize"), 1.0f), 0.8f);
    EXPECT_FLOAT_EQ(Settings->GetSingle(QStringLiteral("Old"), 1.0f), 1.0f);
}

TEST_F(TAppSettingsTest, PicturesExistenceDeleteAndCase)
{
    EXPECT_FALSE(Settings->Exists(QStringLiteral("TreeFrameBitmap")));
    // An empty image still creates the row, with VALUE set to NULL, so Exists reports the key even
    // though it holds no picture.
    Settings->SetBitmap(QStringLiteral("TreeFrameBitmap"), QImage());
    EXPECT_TRUE(Settings->Exists(QStringLiteral("TreeFrameBitmap")));
    EXPECT_EQ(Raw("TreeFrameBitmap"), QStringLiteral("<null>"));

    QImage pic(4, 4, QImage::Format_ARGB32);
    pic.fill(Qt::magenta);
    Settings->SetBitmap(QStringLiteral("TreeFrameBitmap"), pic);
    EXPECT_EQ(Settings->GetBitmap(QStringLiteral("TreeFrameBitmap"), QImage()).pixelColor(1, 1), QColor(Qt::magenta));
    // A text read of a picture row returns the default, because that row's VALUE column is NULL.
    EXPECT_EQ(Settings->GetString(QStringLiteral("TreeFrameBitmap"), QStringLiteral("d")), QStringLiteral("d"));
    // Keys are matched case-sensitively, so the lower-case name finds no picture.
    EXPECT_TRUE(Settings->GetBitmap(QStringLiteral("treeframebitmap"), QImage()).isNull());

    Settings->SetString(QStringLiteral("Key"), QStringLiteral("upper"));
    // "Key" and "key" are separate rows. Delete removes only the exact match and leaves the other.
    Settings->SetString(QStringLiteral("key"), QStringLiteral("lower"));
    EXPECT_EQ(Settings->GetString(QStringLiteral("Key"), QString()), QStringLiteral("upper"));
    Settings->Delete(QStringLiteral("Key"));
    EXPECT_FALSE(Settings->Exists(QStringLiteral("Key")));
    EXPECT_TRUE(Settings->Exists(QStringLiteral("key")));
    Settings->Delete(QStringLiteral("Key")); // nothing to delete: no error
}

TEST(TAppSettingsFile, UnusableFileRaisesTheEngineMessage)
{
    QTemporaryDir dir;
    // A path inside a folder that does not exist makes the constructor throw EDatabaseError, so no
    // half-built store is ever returned.
    EXPECT_THROW(TAppSettings settings(dir.filePath(QStringLiteral("no/such/folder/settings.db"))), EDatabaseError);
}

} // namespace
