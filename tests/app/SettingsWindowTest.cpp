/*
 * Tests the settings window together with the main window, the person editor and the manager style
 * window. The fixture builds these windows and connects them to the main form and to one language
 * switch, over a data folder with one tree file. The tests change controls of the settings window
 * and check what follows: stored settings, texts of every window and of Qt's own dialogs, the main
 * window's placement after full screen, the manager's new-tree box, and the generation limit of a
 * load. A last test checks ApplyQtTranslation alone. Each test begins and ends in English.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "TreeFixture.h"
#include "app/QtTranslation.h"
#include "app/Wiring.h"
#include "manager/ManagerStyleFrm.h"
#include "manager/NewTreeRect.h"
#include "manager/TreeManager.h"
#include "manager/TreeRect.h"
#include "person/PersonFrm.h"
#include "settings/LangUtils.h"
#include "settings/SettingsFrm.h"
#include "treeview/LoadThread.h"
#include "widgets/MessageDialog.h"

namespace {

/// Every window of the program, wired as the program wires them, over a
/// scratch data folder with one tree file.
class SettingsWindow : public MainFormTree
{
protected:
    void SetUp() override
    {
        // English is selected before the base set-up so every window is made with English texts.
        SelectLanguage(LangEnglish);
        MainFormTree::SetUp();
        PersonForm = std::make_unique<TPersonForm>(Form->Edits(), Form->Settings());
        WirePersonForm(*Form, *PersonForm);
        Settings = std::make_unique<TSettingsForm>(Form->Settings());
        WireSettingsForm(*Form, *Settings);
        ManagerStyle = std::make_unique<TManagerStyleForm>(Form->Settings());
        WireWindows(*Form, *ManagerStyle);
        TProgramWindows windows;
        windows.Main = Form.get();
        windows.Settings = Settings.get();
        windows.ManagerStyle = ManagerStyle.get();
        windows.Person = PersonForm.get();
        // The language switch gets all four windows, so a new language re-texts each of them.
        WireLanguage(windows);
        // The file exists before EnumDataDir, so the manager lists it beside the new-tree box.
        MakeTree(QStringLiteral("10000001.db"), [](TTreeDataBase& db) { Person(db, QStringLiteral("Ada"), 1); });
        Form->EnumDataDir();
    }
    void TearDown() override
    {
        // The three windows are destroyed before the base fixture's teardown runs.
        ManagerStyle.reset();
        Settings.reset();
        PersonForm.reset();
        MainFormTree::TearDown();
        // Both the program's texts and Qt's translations go back to English, so the next test
        // starts as this one did.
        SelectLanguage(LangEnglish);
        ApplyQtTranslation(QStringLiteral("en"));
    }

    template <typename T>
    T* Control(const char* name) const
    {
        return Child<T>(*Settings, name);
    }

    /// The caption Qt gives its own standard "Cancel" button now.
    static QString QtCancelText()
    {
        // A box made now takes the current Qt translation; the mnemonic's & is removed so the
        // caption compares with plain text.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    }

    std::unique_ptr<TPersonForm> PersonForm;
    std::unique_ptr<TSettingsForm> Settings;
    std::unique_ptr<TManagerStyleForm> ManagerStyle;
};

} // namespace

TEST_F(SettingsWindow, TheToolbarButtonsOpenItNonModalAndAreNamedAfterTheirHint)
{
    for (const char* button : {"ManagerSettingsBtn", "TreeSettingsBtn"}) {
        SCOPED_TRACE(button);
        // Hidden first, so its being visible afterwards comes from this click.
        Settings->hide();
        auto* b = Child<TToolButton>(*Form, button);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), b->toolTip());
        EXPECT_EQ(b->toolTip(), QStringLiteral("Settings"));
        Form->SettingsClick();
        EXPECT_TRUE(Settings->isVisible());
        EXPECT_EQ(Settings->windowModality(), Qt::NonModal);
        EXPECT_TRUE(Settings->isWindow());
    }
    // Index 1 is German, as the cases of the next test show; the accessible name must follow the
    // new language.
    Control<QComboBox>("ComboBox1")->setCurrentIndex(1);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Child<TToolButton>(*Form, "ManagerSettingsBtn"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Einstellungen"));
}

TEST_F(SettingsWindow, ALanguageReTextsEveryWindowAndQtsOwnDialogs)
{
    ASSERT_NE(Form->Manager().FindTreeRect(QStringLiteral("10000001.db")), nullptr);
    OpenAndWait(QStringLiteral("10000001.db"));
    PersonForm->LoadID(Root()->PersonID);
    struct TCase
    {
        int Index;
        const char* Settings;
        const char* Close;
        const char* Persons;
        const char* NewTree;
        const char* ManagerStyle;
        const char* PersonEditor;
        const char* QtCancel;
    };
    // English comes last so the loop leaves every window in English.
    const TCase cases[] = {
        {1, "Einstellungen", "Programm beenden", "Personen:", "Hier klicken, um einen neuen Stammbaum zu erstellen",
         "Stil der Verwaltung", "Persönliche Daten", "Abbrechen"},
        {2, "Paramètres", "Quitter le programme", "Personnes:", "Cliquez ici pour créer un nouvel arbre généalogique",
         "Style du gestionnaire", "Données personnelles", "Annuler"},
        {3, "Configuración", "Cerrar el programa", "Personas:", "Haga clic aquí para crear un nuevo árbol genealógico",
         "Estilo del administrador", "Datos personales", "Cancelar"},
        {0, "Settings", "Close program", "Persons:", "Click here to create a new family tree", "Manager style",
         "Personal data", "Cancel"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Settings);
        Control<QComboBox>("ComboBox1")->setCurrentIndex(c.Index);
        // The stored Language is the combo index plus one, so German at index 1 is stored as 2.
        EXPECT_EQ(Form->Settings().GetInteger(QStringLiteral("Language"), 0), c.Index + 1);
        // The main window, its tree manager and the boxes listed before.
        EXPECT_EQ(Child<TMenuEntry>(*Form, "MTreeClose")->text(), QString::fromUtf8(c.Close));
        EXPECT_EQ(Form->Manager().FindTreeRect(QStringLiteral("10000001.db"))->PersonCaption(),
                  QString::fromUtf8(c.Persons));
        ASSERT_NE(Form->Manager().NewTreeRect(), nullptr);
        EXPECT_EQ(Form->Manager().NewTreeRect()->HeadText(), QString::fromUtf8(c.NewTree));
        // The settings window itself, the manager style window, the person editor.
        EXPECT_EQ(Settings->windowTitle(), QString::fromUtf8(c.Settings));
        // These two captions are checked against the text table rather than fixed strings.
        EXPECT_EQ(Control<QPushButton>("CloseBtn")->text(), Lang(TxtClose));
        EXPECT_EQ(Control<QCheckBox>("CheckBox1")->text(), Lang(TxtLimitTo) + QLatin1Char(':'));
        EXPECT_EQ(ManagerStyle->windowTitle(), QString::fromUtf8(c.ManagerStyle));
        EXPECT_EQ(PersonForm->windowTitle(), QString::fromUtf8(c.PersonEditor));
        // Qt's own buttons (file and input dialogs use them).
        EXPECT_EQ(QtCancelText(), QString::fromUtf8(c.QtCancel));
        // The drop-down's names are never translated.
        EXPECT_EQ(Control<QComboBox>("ComboBox1")->itemText(2), QStringLiteral("Français"));
    }
}

TEST_F(SettingsWindow, ProgramDialogsTakeTheirButtonsFromTheTable)
{
    SelectLanguage(LangSpanish);
    TDialogAnswer answer(QStringLiteral("No"));
    // Answering "No" makes ConfirmDialog return false; its buttons come from the Spanish table,
    // with "No" as the default.
    EXPECT_FALSE(ConfirmDialog(QStringLiteral("?"), Form.get()));
    EXPECT_EQ(answer.Buttons(), (QStringList{QStringLiteral("Sí"), QStringLiteral("No")}));
    EXPECT_EQ(answer.DefaultButton(), QStringLiteral("No"));
    TDialogAnswer ok(QStringLiteral("Aceptar"));
    // Answering "Aceptar" shows the error dialog's button carries the Spanish text.
    ShowErrorDialog(QStringLiteral("!"), Form.get());
    EXPECT_TRUE(ok.Answered());
}

TEST_F(SettingsWindow, FullScreenOffPutsTheStoredPlacementBack)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // With nothing stored the window takes 821×492, cut to the screen if smaller; on a 1920×1080
    // screen it sits at (549, 294), the halves rounded down by integer division.
    const QSize defaultSize = QSize(821, 492).boundedTo(screen);
    struct TCase
    {
        const char* Name;
        bool Stored;
        QRect Expected;
    };
    const TCase cases[] = {
        {"stored", true, QRect(60, 40, 700, 450)},
        {"nothing stored: centred at the default size (no larger than the screen)", false,
         QRect(QPoint((screen.width() - defaultSize.width()) / 2, (screen.height() - defaultSize.height()) / 2),
               defaultSize)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAppSettings& s = Form->Settings();
        // Every placement key is deleted first, so each case starts from nothing stored.
        for (const char* key : {"MainFormLeft", "MainFormTop", "MainFormWidth", "MainFormHeight", "MainFormWindowState"})
            s.Delete(QString::fromLatin1(key));
        if (c.Stored) {
            s.SetInteger(QStringLiteral("MainFormLeft"), c.Expected.left());
            s.SetInteger(QStringLiteral("MainFormTop"), c.Expected.top());
            s.SetInteger(QStringLiteral("MainFormWidth"), c.Expected.width());
            s.SetInteger(QStringLiteral("MainFormHeight"), c.Expected.height());
            s.SetBoolean(QStringLiteral("MainFormWindowState"), false);
        }
        auto* box = Control<QCheckBox>("FullScreenCheckBox");
        box->setChecked(true);
        EXPECT_TRUE(s.GetBoolean(QStringLiteral("FullScreen"), false));
        // Full screen may take effect later, hence a wait of up to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Form->isFullScreen(); }, 5000));
        box->setChecked(false);
        EXPECT_FALSE(s.GetBoolean(QStringLiteral("FullScreen"), true));
        EXPECT_FALSE(Form->isFullScreen());
        // The placement is the window's outer position and its client size.
        const auto placed = [this] { return QRect(Form->pos(), Form->size()); };
        // The result is read as pos() and size(), so Expected holds the outer position with the
        // client size.
        EXPECT_TRUE(QTest::qWaitFor([&] { return placed() == c.Expected; }, 5000));
        EXPECT_EQ(placed(), c.Expected);
    }
}

TEST_F(SettingsWindow, ShowOptionTakesTheNewTreeBoxAwayAndPutsItFirstAgain)
{
    TTreeManager& manager = Form->Manager();
    ASSERT_NE(manager.NewTreeRect(), nullptr);
    // One new-tree box and one box for the fixture's tree file.
    ASSERT_EQ(manager.Grid()->Boxes().size(), 2);
    auto* box = Control<QCheckBox>("ShowCreateNewCheckBox");
    box->setChecked(false);
    EXPECT_FALSE(Form->Settings().GetBoolean(QStringLiteral("ShowCreateNew"), true));
    // Unticking removes the box at once; ticking it again puts it back first, with the current
    // text.
    EXPECT_EQ(manager.NewTreeRect(), nullptr);
    ASSERT_EQ(manager.Grid()->Boxes().size(), 1);
    EXPECT_NE(qobject_cast<TTreeRect*>(manager.Grid()->Boxes().first()), nullptr);

    box->setChecked(true);
    ASSERT_NE(manager.NewTreeRect(), nullptr);
    ASSERT_EQ(manager.Grid()->Boxes().size(), 2);
    EXPECT_EQ(manager.Grid()->Boxes().first(), manager.NewTreeRect());
    EXPECT_EQ(manager.NewTreeRect()->HeadText(), Lang(TxtClickToCreateTree));
}

TEST_F(SettingsWindow, TickingLimitToAloneLimitsTheDrawingToTheNumberShown)
{
    // A line of eight generations, the first one the tree's start.
    QList<int> line;
    // Each generation is the PARENT1 child of the one before, genders alternating, and the tree
    // starts at G0, the oldest.
    MakeTree(QStringLiteral("10000002.db"), [&line](TTreeDataBase& db) {
        int parent = 0;
        for (int g = 0; g < 8; ++g) {
            parent = Person(db, QStringLiteral("G%1").arg(g), g % 2, parent);
            line << parent;
        }
        db.SetSettingInteger(QStringLiteral("CurrentID"), line.first());
    });
    // Ticking stores only the switch; the limit comes from the number box, which shows 3 here.
    Control<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_TRUE(Form->Settings().GetBoolean(QStringLiteral("LimitGenerations"), false));
    EXPECT_FALSE(Form->Settings().Exists(QStringLiteral("MaxGenerations"))) << "only the switch is stored";
    const int shown = Control<QSpinBox>("NumberBox2")->value();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Form->Host().EffectiveGenerationLimit(), shown);

    OpenAndWait(QStringLiteral("10000002.db"));
    ASSERT_NE(Form->Host().LoadThread(), nullptr);
    EXPECT_EQ(Form->Host().LoadThread()->MaxGenerations, shown);
    EXPECT_NE(Form->FindLayout(line.at(1)), nullptr);
    // With a limit of 3 around G0, G1 is drawn and G7 is not.
    EXPECT_EQ(Form->FindLayout(line.last()), nullptr) << "the far end of the line lies beyond the limit";

    // Unticked, the whole line is drawn again.
    Control<QCheckBox>("CheckBox1")->setChecked(false);
    // Cleared and loaded again so the unticked switch applies; MaxGenerations 0 then draws the
    // line down to G7.
    Form->Host().ClearDrawing();
    Form->LoadID(line.first());
    WaitLoaded();
    EXPECT_EQ(Form->Host().LoadThread()->MaxGenerations, 0);
    EXPECT_NE(Form->FindLayout(line.last()), nullptr);
}

TEST_F(SettingsWindow, ClosingTheMainWindowClosesItAndStoresItsPlace)
{
    Form->SettingsClick();
    ASSERT_TRUE(Settings->isVisible());
    // Closing the main window must hide the settings window and store its place, as
    // SettingsFormLeft shows.
    Form->close();
    EXPECT_FALSE(Settings->isVisible());
    EXPECT_TRUE(Form->Settings().Exists(QStringLiteral("SettingsFormLeft")));
}

TEST(QtTranslation, QtsOwnTextsFollowTheCodeAndFallBackToEnglish)
{
    struct TCase
    {
        const char* Code;
        bool Loaded;
        const char* Cancel;
    };
    // Installed by the project's install script (Debian's Qt translations).
    const TCase cases[] = {{"de", true, "Abbrechen"}, {"es", true, "Cancelar"}, {"xx", false, "Cancel"},
                           {"fr", true, "Annuler"},   {"en", true, "Cancel"}};
    // A tab bar made before the switch, its scroll arrows named by Qt then.
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("A"));
    // The scroll button is found by Qt's object name once, before any switch.
    auto* left = tabs.tabBar()->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
    ASSERT_NE(left, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(ApplyQtTranslation(QString::fromLatin1(c.Code)), c.Loaded);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QString::fromUtf8(c.Cancel));
        // Its accessible name must follow QTabBar's translation of "Scroll Left" after every
        // switch; the German case also checks it against fixed text.
        EXPECT_EQ(left->accessibleName(), QTabBar::tr("Scroll Left"));
        if (QString::fromLatin1(c.Code) == QLatin1String("de")) {
            EXPECT_EQ(left->accessibleName(), QStringLiteral("Nach links scrollen"));
        }
    }
}
