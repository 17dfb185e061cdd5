/*
 * Drives the settings window against a real settings file: building it shows defaults or stored
 * values without writing, each control stores its value the moment it changes, closing hides the
 * window and stores its place, captions double as accessible names in Tab order, and the language
 * drop-down's width depends on the window's width. Each test arranges the settings first and only
 * then calls Create, because the form reads them while it is being built. Rows opens the file
 * separately with SQLite, so the checks see what was actually written and not what TAppSettings
 * holds in memory.
 */
#include "settings/SettingsFrm.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "TestSupport.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeUtils.h"

namespace {

class SettingsForm : public ::testing::Test
{
protected:
    // Home, a member, already exists when SetUp runs; English is chosen before any form is built
    // so its texts start in English.
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        TreeUtils::ResolveDataDir();
        Settings = std::make_unique<TAppSettings>();
    }
    void TearDown() override
    {
        // The form goes first, so the locale and language resets below happen with no form open.
        Form.reset();
        QLocale::setDefault(FLocale);
        SelectLanguage(LangEnglish);
    }

    // Replaces any earlier form, so a loop can rebuild it after each change to the settings. The
    // form is given Settings, which is declared before Form and so is destroyed after it.
    void Create() { Form = std::make_unique<TSettingsForm>(*Settings); }

    template <typename T>
    T* Control(const char* name) const
    {
        return Child<T>(*Form, name);
    }

    /// Every row of "SETTINGS" as another program would read it.
    QMap<QString, QString> Rows() const
    {
        // Keyed by setting name, so a repeated row would keep only its last value.
        QMap<QString, QString> rows;
        sqlite3* raw = nullptr;
        sqlite3_open(Settings->SettingsFile().toUtf8().constData(), &raw);
        sqlite3_stmt* q = nullptr;
        // IFNULL turns a NULL value into "<null>", so it stays apart from an empty text.
        sqlite3_prepare_v2(raw, "SELECT SETTING, IFNULL(VALUE, '<null>') FROM SETTINGS", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            rows.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))));
        sqlite3_finalize(q);
        sqlite3_close(raw);
        return rows;
    }

    TScratchHome Home;
    QLocale FLocale;
    std::unique_ptr<TAppSettings> Settings;
    std::unique_ptr<TSettingsForm> Form;
};

// The caption label's text is the key's text followed by a colon, e.g. "Aktuelle Sprache:" in
// German.
QString WithColonText(TLangKey key)
{
    return Lang(key) + QLatin1Char(':');
}

} // namespace

// Waits go through QTest::qWaitFor with a gtest assertion: Qt's QTRY_*
// macros report to Qt's own test log, which a gtest program never reads.

TEST_F(SettingsForm, LoadingShowsTheDefaultsAndStoresNothing)
{
    // With no stored "Language", the French locale decides what the drop-down shows.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Create();
    // An empty table proves the constructor wrote nothing, not even the values it displays.
    EXPECT_TRUE(Rows().isEmpty()) << "building the window wrote a setting";
    // "Language" missing: the system's language is shown, not stored.
    EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Français"));
    EXPECT_FALSE(Control<QCheckBox>("FullScreenCheckBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("OptionsMenuCheckBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("ShowCreateNewCheckBox")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(Control<QSpinBox>("NumberBox1")->value(), 800);
    EXPECT_EQ(Control<QSpinBox>("NumberBox2")->value(), 3);
    EXPECT_EQ(Form->size(), QSize(464, 531));
    EXPECT_EQ(Control<QPushButton>("CloseBtn")->size(), QSize(120, 30));
}

TEST_F(SettingsForm, LoadingShowsTheStoredValuesAndStoresNothing)
{
    // Each value differs from the default seen in the previous test, so showing it proves the
    // value was read; the two sizes are stored as singles but shown as whole numbers.
    Settings->SetInteger(QStringLiteral("Language"), LangSpanish);
    Settings->SetBoolean(QStringLiteral("FullScreen"), true);
    Settings->SetBoolean(QStringLiteral("OptionsMenu"), false);
    Settings->SetBoolean(QStringLiteral("ShowCreateNew"), false);
    Settings->SetBoolean(QStringLiteral("LimitGenerations"), true);
    Settings->SetSingle(QStringLiteral("ReduceSize"), 1200.0f);
    Settings->SetSingle(QStringLiteral("MaxGenerations"), 7.0f);
    const QMap<QString, QString> before = Rows();
    Create();
    // Same rows and values as before building: loading does not rewrite them.
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Español"));
    EXPECT_TRUE(Control<QCheckBox>("FullScreenCheckBox")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("OptionsMenuCheckBox")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("ShowCreateNewCheckBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(Control<QSpinBox>("NumberBox1")->value(), 1200);
    EXPECT_EQ(Control<QSpinBox>("NumberBox2")->value(), 7);
}

TEST_F(SettingsForm, LanguageNumbersAndTheDropDown)
{
    // The four items are each language's own name, in every language.
    struct TCase
    {
        int Stored;
        int Index;
    };
    // Stored number paired with the expected index; 1-4 give index n - 1, and here 7 and 0 both
    // land on index 0.
    const TCase cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 0}, {0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        Settings->SetInteger(QStringLiteral("Language"), c.Stored);
        Create();
        auto* combo = Control<QComboBox>("ComboBox1");
        EXPECT_EQ(combo->currentIndex(), c.Index);
        ASSERT_EQ(combo->count(), 4);
        // Item 2 is "Français" whatever language is stored, so items are not translated.
        EXPECT_EQ(combo->itemText(2), QStringLiteral("Français"));
    }

    Settings->Delete(QStringLiteral("Language"));
    // With no stored language and a British locale the drop-down starts at index 0, so the order
    // 1, 2, 3, 0 makes every setCurrentIndex a real change, including the last.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Create();
    auto* combo = Control<QComboBox>("ComboBox1");
    for (int index : {1, 2, 3, 0}) {
        SCOPED_TRACE(index);
        combo->setCurrentIndex(index);
        // Index i is stored as language i + 1, e.g. index 2 is stored as 3, French.
        EXPECT_EQ(Settings->GetInteger(QStringLiteral("Language"), 0), index + 1);
        // The choice is also applied at once, not only stored.
        EXPECT_EQ(CurrentLanguage(), index + 1);
    }
}

TEST_F(SettingsForm, EachControlWritesItsSettingAtOnce)
{
    Create();
    QSignalSpy fullScreen(Form.get(), &TSettingsForm::FullScreenChanged);
    QSignalSpy createNew(Form.get(), &TSettingsForm::ShowCreateNewChanged);

    struct TSwitch
    {
        const char* Control;
        const char* Key;
    };
    const TSwitch switches[] = {{"FullScreenCheckBox", "FullScreen"},
                                {"OptionsMenuCheckBox", "OptionsMenu"},
                                {"ShowCreateNewCheckBox", "ShowCreateNew"},
                                {"CheckBox1", "LimitGenerations"}};
    for (const TSwitch& s : switches) {
        SCOPED_TRACE(s.Control);
        auto* box = Control<QCheckBox>(s.Control);
        const QString key = QString::fromLatin1(s.Key);
        // The value the box will have after the first click.
        const bool first = !box->isChecked();
        box->click();
        ASSERT_TRUE(Settings->Exists(key));
        // The fallback is the wrong answer, so a missing or unreadable value fails the check.
        EXPECT_EQ(Settings->GetBoolean(key, !first), first);
        box->click();
        EXPECT_EQ(Settings->GetBoolean(key, first), !first);
    }
    // Full screen went on and off, the new-tree box off and on.
    ASSERT_EQ(fullScreen.size(), 2);
    EXPECT_TRUE(fullScreen.at(0).at(0).toBool());
    EXPECT_FALSE(fullScreen.at(1).at(0).toBool());
    ASSERT_EQ(createNew.size(), 2);
    EXPECT_FALSE(createNew.at(0).at(0).toBool());
    EXPECT_TRUE(createNew.at(1).at(0).toBool());

    // Numbers: whole, within their bounds, readable as integers too.
    struct TNumber
    {
        const char* Control;
        const char* Key;
        int Typed;
        int Stored;
    };
    // setValue clamps to the box's range, so storing 50 for 10 and 5000 for 9000 shows a range of
    // 50-5000 for ReduceSize, and 1 for 0 shows a floor of 1 for MaxGenerations.
    const TNumber numbers[] = {{"NumberBox1", "ReduceSize", 1234, 1234}, {"NumberBox1", "ReduceSize", 10, 50},
                               {"NumberBox1", "ReduceSize", 9000, 5000}, {"NumberBox2", "MaxGenerations", 12, 12},
                               {"NumberBox2", "MaxGenerations", 0, 1},   {"NumberBox2", "MaxGenerations", 6000, 5000}};
    for (const TNumber& n : numbers) {
        SCOPED_TRACE(testing::Message() << n.Control << " " << n.Typed);
        auto* box = Control<QSpinBox>(n.Control);
        box->setValue(n.Typed);
        // -1 marks a missing value; the stored number must read the same as a single and as an
        // integer.
        EXPECT_EQ(Settings->GetSingle(QString::fromLatin1(n.Key), -1), static_cast<float>(n.Stored));
        EXPECT_EQ(Settings->GetInteger(QString::fromLatin1(n.Key), -1), n.Stored);
    }
}

TEST_F(SettingsForm, CloseAndEscapeHideTheWindowAndStoreItsPlace)
{
    Create();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Control<QPushButton>("CloseBtn")->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Settings->Exists(QStringLiteral("SettingsFormLeft")));
    // The stored width matches the window's width as it was when it was hidden.
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("SettingsFormWidth"), 0), Form->width());

    Form->show();
    Form->activateWindow();
    // Escape only reaches a window that is active, so the test waits up to 5 seconds for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->isActiveWindow(); }, 5000));
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(SettingsForm, EveryControlIsNamedAfterItsCaptionAndTabWalksThemInOrder)
{
    // German is selected before Create so the captions are built in German.
    SelectLanguage(LangGerman);
    Create();
    struct TCase
    {
        const char* Control;
        TLangKey Key;
    };
    const TCase cases[] = {{"ComboBox1", TxtCurrentLanguage},      {"FullScreenCheckBox", TxtEnableFullScreenMode},
                           {"OptionsMenuCheckBox", TxtShowMenu},    {"ShowCreateNewCheckBox", TxtShowOption},
                           {"NumberBox1", TxtMaximumSize},          {"CheckBox1", TxtLimitTo},
                           {"NumberBox2", TxtLimitGenerationsTitle}, {"CloseBtn", TxtClose}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Control);
        QWidget* control = Control<QWidget>(c.Control);
        // The accessible name is the caption without its colon.
        EXPECT_EQ(control->accessibleName(), Lang(c.Key));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr);
        // A drop-down on Linux reports its current item as its name, and its
        // caption through the label it is labelled by.
        if (qobject_cast<QComboBox*>(control)) {
            QStringList labels;
            for (const auto& [other, relation] : a->relations(QAccessible::Label))
                labels << other->text(QAccessible::Name);
            EXPECT_TRUE(labels.contains(WithColonText(c.Key))) << labels.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(a->text(QAccessible::Name), Lang(c.Key));
        }
    }
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(Control<QCheckBox>("CheckBox1")->text(), QStringLiteral("Begrenzen auf:"));
    EXPECT_EQ(Control<QLabel>("CurrentLanguageLabel")->text(), QStringLiteral("Aktuelle Sprache:"));

    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->isActiveWindow(); }, 5000));
    // Tab starts from the drop-down, so the remaining seven controls, in table order, are the
    // expected stops.
    Control<QWidget>("ComboBox1")->setFocus();
    QStringList visited;
    for (size_t i = 1; i < std::size(cases); ++i) {
        // Each Tab goes to whichever widget holds the focus at that moment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        // A number box's text field has the focus for its box.
        if (w && qobject_cast<QSpinBox*>(w->parentWidget()))
            w = w->parentWidget();
        visited << (w ? w->objectName() : QString());
    }
    QStringList expected;
    for (size_t i = 1; i < std::size(cases); ++i)
        expected << QString::fromLatin1(cases[i].Control);
    EXPECT_EQ(visited, expected);
}

TEST_F(SettingsForm, TheDropDownKeepsItsWidthOnlyInAWideWindow)
{
    Create();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    auto* combo = Control<QComboBox>("ComboBox1");
    auto* content = Control<QWidget>("Rectangle3");
    auto* label = Control<QLabel>("CurrentLanguageLabel");

    Form->resize(600, 500);
    // Layout follows the resize only after events are processed, hence the waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->width() > TSettingsForm::WideContent; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->width() == TSettingsForm::ComboWidth; }, 5000)) << combo->width();
    // In a wide window it keeps its fixed width and stays within 20 pixels of its caption's right
    // edge.
    EXPECT_LT(combo->x(), label->x() + label->width() + 20) << "at the left of its row, beside its caption";

    Form->resize(360, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->width() <= TSettingsForm::WideContent; }, 5000));
    // The row's right edge: the content's width less its margins.
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->width() > TSettingsForm::ComboWidth; }, 5000));
    // The edge is the parent's width less its layout's right margin, the point a stretched
    // drop-down reaches.
    const int rowRight = combo->parentWidget()->width() - combo->parentWidget()->layout()->contentsMargins().right();
    EXPECT_EQ(combo->x() + combo->width(), rowRight) << "fills the row";
}
