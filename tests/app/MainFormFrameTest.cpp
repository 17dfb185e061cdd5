/*
 * Checks the main window as a whole. It covers the first-start copy of the example tree, window
 * placement saved to the application settings and read back, and toolbar and overlay layout at
 * several widths. It also covers menu toggling, the about and progress overlays, the zoom-repeat
 * timers, the guarded error handler and a failed start in a child process. Most tests use the
 * MainFormFrame fixture: each gets its own scratch home and data folder, and MarkExampleExported
 * sets the settings flag so that constructing a TMainForm copies nothing. Window tests show the
 * form and wait until it is exposed before reading visibility or geometry, since child widgets
 * count as visible only once their top-level window is shown.
 */
#include "app/MainFrm.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Example.h"
#include "app/Wiring.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeUtils.h"
#include "widgets/MenuEntry.h"
#include "widgets/PanelEntry.h"
#include "widgets/ProgressOverlay.h"
#include "widgets/SlideOverlay.h"
#include "widgets/ToolButton.h"
#include "AppTestSupport.h"

namespace {

// Lists the tree files in a folder: every *.db file except settings.db, so the settings store is
// never counted as a tree.
QStringList TreeFiles(const QString& dir)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("*.db")}, QDir::Files);
    files.removeAll(QStringLiteral("settings.db"));
    return files;
}

/// A fresh data folder for each test, with the example already handed out
/// unless a test wants the first start.
class MainFormFrame : public ::testing::Test
{
protected:
    // Home is a member, so the scratch home already exists when SetUp resolves the data folder for
    // the test.
    void SetUp() override { TreeUtils::ResolveDataDir(); }
    // Sets the ExampleExported flag that FirstStartCopiesTheExampleOnce shows a form setting after
    // its copy; with it set, a new TMainForm leaves the data folder without tree files.
    void MarkExampleExported()
    {
        TAppSettings s;
        s.SetBoolean(QStringLiteral("ExampleExported"), true);
    }
    TScratchHome Home;
};

} // namespace

// The first form copies the bundled example under an eight-digit .db name, sets the flag and
// yields 25 persons; after the copy is deleted, a second form copies nothing because the flag
// stays set.
TEST_F(MainFormFrame, FirstStartCopiesTheExampleOnce)
{
    ASSERT_TRUE(QFileInfo::exists(ExampleTreeFile())) << "the build puts Example.db beside the test program";
    {
        // The form is scoped so it is destroyed before the second start is checked.
        TMainForm form;
        // The folder is read right after construction, so the copy must happen while the form is
        // built, before any show.
        const QStringList files = TreeFiles(Home.DataDirPath());
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}\\.db$")).match(files.first()).hasMatch());
        EXPECT_TRUE(form.Settings().GetBoolean(QStringLiteral("ExampleExported"), false));
        EXPECT_EQ(TreeUtils::TreePersonCount(Home.DataDirPath() + QLatin1Char('/') + files.first()), 25);
        // Deleting the copy makes the second start depend on the stored flag alone, not on a tree
        // file being present.
        QFile::remove(Home.DataDirPath() + QLatin1Char('/') + files.first());
    }
    TMainForm again;
    EXPECT_TRUE(TreeFiles(Home.DataDirPath()).isEmpty()) << "a deleted example does not come back";
}

// ExportExample returns an empty name without throwing when the source is missing, throws
// std::runtime_error when the target folder does not exist, and otherwise returns the name of the
// single tree file it wrote.
TEST(ExportExample, MissingSourceIsNoErrorAndCopyFailureIsRaised)
{
    TScratchHome home;
    const QString dir = TreeUtils::ResolveDataDir();
    // A missing source yields an empty name and leaves the data folder with no tree files.
    EXPECT_TRUE(ExportExample(home.Path() + QStringLiteral("/none/Example.db"), dir).isEmpty());
    EXPECT_TRUE(TreeFiles(dir).isEmpty());
    EXPECT_THROW(ExportExample(ExampleTreeFile(), home.Path() + QStringLiteral("/no/such/folder")), std::runtime_error);
    const QString name = ExportExample(ExampleTreeFile(), dir);
    EXPECT_EQ(TreeFiles(dir), QStringList{name});
}

TEST_F(MainFormFrame, StartsInTheManagerWithDefaultSizeCentred)
{
    MarkExampleExported();
    TMainForm form;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The default size 821 × 492, no larger than the screen (the offscreen
    // screen is 800 wide).
    const QSize size = QSize(821, 492).boundedTo(screen);
    EXPECT_EQ(form.size(), size);
    // With the offscreen screen 800 wide, the bounded size is 800 × 492 and the centred left edge
    // is qRound(400 − 400) = 0.
    EXPECT_EQ(form.pos(), QPoint(qRound(screen.width() / 2.0 - size.width() / 2.0), qRound(screen.height() / 2.0 - size.height() / 2.0)));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Velmora"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.WasShown());
    // With no tree file current, the manager layout shows and the tree layout stays hidden.
    EXPECT_TRUE(Child<QWidget>(form, "ManagerLayout")->isVisible());
    EXPECT_FALSE(Child<QWidget>(form, "TreeLayout")->isVisible());
    EXPECT_TRUE(form.CurrentTreeFile().isEmpty());
    // Every slide-in overlay starts hidden, so no menu or panel covers the manager on the first
    // show.
    for (const char* name : {"Layout4", "MenuLayout", "OptionsLayout", "OpenLayout", "CreateLayout", "AboutLayout",
                             "ProgressLayout"})
        EXPECT_FALSE(Child<TSlideOverlay>(form, name)->isVisible()) << name;
}

// Placement is written when the window closes and is read back by the next form.
TEST_F(MainFormFrame, PlacementStoredOnCloseAndRestored)
{
    MarkExampleExported();
    {
        TMainForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.move(-300, 60);
        form.resize(700, 500);
        form.close();
    }
    TAppSettings settings;
    // The stored left edge keeps −300 although it lies off screen.
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormLeft"), 0), -300);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormWidth"), 0), 700);
    // Read with a default of true, so false shows a value was actually written.
    EXPECT_FALSE(settings.GetBoolean(QStringLiteral("MainFormWindowState"), true));
    // A left edge of 5000 lies past the screen; the next form pulls the window back until its
    // right edge meets the screen's, x = screen width − 700, while top 60 and size 700 × 500 are
    // kept.
    settings.SetInteger(QStringLiteral("MainFormLeft"), 5000);
    TMainForm form;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(form.pos(), QPoint(screen.width() - 700, 60));
    EXPECT_EQ(form.size(), QSize(700, 500));
}

// Starts from a stored placement of 11, 12, 613 × 414 with FullScreen set; closing in full screen
// must not overwrite that normal placement with the full-screen geometry.
TEST_F(MainFormFrame, FullScreenCloseKeepsThePlacementFromBefore)
{
    MarkExampleExported();
    TAppSettings settings;
    settings.SetInteger(QStringLiteral("MainFormLeft"), 11);
    settings.SetInteger(QStringLiteral("MainFormTop"), 12);
    settings.SetInteger(QStringLiteral("MainFormWidth"), 613);
    settings.SetInteger(QStringLiteral("MainFormHeight"), 414);
    settings.SetBoolean(QStringLiteral("FullScreen"), true);
    {
        TMainForm form;
        form.show();
        // QTRY_VERIFY polls the event loop until the full-screen state has been applied after
        // show.
        QTRY_VERIFY(form.windowState() & Qt::WindowFullScreen);
        form.close();
    }
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormLeft"), 0), 11);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormWidth"), 0), 613);
}

TEST_F(MainFormFrame, NarrowToolbarsShowOnlyTheMenuButton)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QList<QWidget*> others = {Child<TToolButton>(form, "NewTreeBtn"),  Child<TToolButton>(form, "ImportTreeBtn"), Child<TToolButton>(form, "ManagerStyleBtn"), Child<TToolButton>(form, "ManagerSettingsBtn"),
                                    Child<TToolButton>(form, "BackToManagerBtn"), Child<TToolButton>(form, "ZoomInBtn"), Child<TToolButton>(form, "ZoomOutBtn"),    Child<TToolButton>(form, "TreeStyleBtn"),
                                    Child<TToolButton>(form, "SearchBtn"),     Child<TToolButton>(form, "TreeSettingsBtn")};
    // Widths 480 and 499 are below the 500 threshold, so every button except the two menu buttons
    // collapses to width 0; at 500 and 900 each is 40 wide.
    for (int width : {480, 499, 500, 900}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        // Processing events lets the resize reach the layouts before the widths are read.
        QCoreApplication::processEvents();
        const bool narrow = width < 500;
        for (QWidget* b : others)
            EXPECT_EQ(b->width(), narrow ? 0 : 40) << b->toolTip().toStdString();
        EXPECT_EQ(Child<TToolButton>(form, "ManagerMenuBtn")->width(), 40);
        EXPECT_EQ(Child<TToolButton>(form, "TreeMenuBtn")->width(), 40);
    }
    // Hints carry the texts of the menu entries they duplicate.
    EXPECT_EQ(Child<TToolButton>(form, "ZoomInBtn")->toolTip(), Lang(TxtZoomIn));
    EXPECT_EQ(Child<TToolButton>(form, "TreeMenuBtn")->toolTip(), Lang(TxtMenu));
    // The style button's hint must equal the menu entry's text, so the two change together.
    EXPECT_EQ(Child<TToolButton>(form, "ManagerStyleBtn")->toolTip(), Child<TMenuEntry>(form, "MManagerStyle")->text());
}

TEST_F(MainFormFrame, OverlayPanelSizes)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // At 280 the panels are limited by the window (about panel 280, menu 250); at 800 the about
    // panel is 300 wide and centred, the menu 250 wide and flush right.
    for (int width : {280, 800}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        Child<TSlideOverlay>(form, "AboutLayout")->Open();
        Child<TSlideOverlay>(form, "Layout4")->Open();
        // Geometry is read only after both slide animations end, when the panels sit at their
        // final places.
        QTRY_VERIFY(!Child<TSlideOverlay>(form, "AboutLayout")->Animating() && !Child<TSlideOverlay>(form, "Layout4")->Animating());
        const QRect about = Child<TSlideOverlay>(form, "AboutLayout")->Panel()->geometry();
        EXPECT_EQ(about.width(), std::min(300, width));
        EXPECT_NEAR(about.left() + about.width() / 2.0, width / 2.0, 1.0);
        // The about panel dims the form behind it at 0.8, while the menu dims nothing.
        EXPECT_NEAR(Child<TSlideOverlay>(form, "AboutLayout")->DimOpacity(), 0.8, 1e-9);
        const QRect menu = Child<TSlideOverlay>(form, "Layout4")->Panel()->geometry();
        EXPECT_EQ(menu.width(), std::min(250, width));
        EXPECT_EQ(menu.right(), width - 1);
        EXPECT_EQ(Child<TSlideOverlay>(form, "Layout4")->DimOpacity(), 0.0);
        // Six entries: the menu ends one unit below the last.
        EXPECT_EQ(menu.height(), Child<TMenuEntry>(form, "MManagerClose")->geometry().bottom() + 1 + 1);
        // HideNow closes both panels without animation, so the next width starts from hidden
        // panels.
        Child<TSlideOverlay>(form, "Layout4")->HideNow();
        Child<TSlideOverlay>(form, "AboutLayout")->HideNow();
    }
}

TEST_F(MainFormFrame, MenusCloseEachOtherAndToggle)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // OpenLayout is the action menu; opening the tree menu closes it at once, with no animation to
    // wait for.
    Child<TSlideOverlay>(form, "OpenLayout")->Open();
    form.TreeMenuBtnClick();
    EXPECT_FALSE(Child<TSlideOverlay>(form, "OpenLayout")->isVisible()) << "the action menu closes first";
    EXPECT_TRUE(Child<TSlideOverlay>(form, "MenuLayout")->IsOpen());
    QTRY_VERIFY(!Child<TSlideOverlay>(form, "MenuLayout")->Animating());
    // A second click on the same menu button closes the open menu.
    form.TreeMenuBtnClick();
    QTRY_VERIFY(!Child<TSlideOverlay>(form, "MenuLayout")->isVisible());

    Child<TSlideOverlay>(form, "OptionsLayout")->Open();
    form.ManagerMenuBtnClick();
    EXPECT_FALSE(Child<TSlideOverlay>(form, "OptionsLayout")->isVisible());
    QTRY_VERIFY(!Child<TSlideOverlay>(form, "Layout4")->Animating());
    // "About..." closes both menus and opens the panel; a click outside closes it.
    QTest::mouseClick(Child<TMenuEntry>(form, "MManagerAbout"), Qt::LeftButton);
    EXPECT_FALSE(Child<TSlideOverlay>(form, "Layout4")->isVisible());
    EXPECT_TRUE(Child<TSlideOverlay>(form, "AboutLayout")->isVisible());
    QTRY_VERIFY(!Child<TSlideOverlay>(form, "AboutLayout")->Animating());
    // The point (3, 3) lies on the dimmed area outside the centred about panel, so the click
    // closes the overlay.
    QTest::mouseClick(Child<TSlideOverlay>(form, "AboutLayout"), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!Child<TSlideOverlay>(form, "AboutLayout")->isVisible());
}

TEST_F(MainFormFrame, AboutPanelShowsVersionAndLocalisedHomepage)
{
    MarkExampleExported();
    TMainForm form;
    EXPECT_EQ(Child<QLabel>(form, "AboutVersionLabel")->text(), QStringLiteral("Version: ") + TreeUtils::GetVersionText());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(TreeUtils::GetVersionText()).hasMatch());
    EXPECT_TRUE(TMainForm::HomepageUrl().endsWith(QStringLiteral("/en/")));
    EXPECT_TRUE(Child<QLabel>(form, "AboutHomepageLabel")->text().contains(TMainForm::HomepageUrl()));
    // A language change reaches the window through the program's wiring.
    TProgramWindows windows;
    windows.Main = &form;
    WireLanguage(windows);
    // Switching to German must update both the static homepage address and the label that was
    // already built.
    SelectLanguage(LangGerman);
    EXPECT_TRUE(TMainForm::HomepageUrl().endsWith(QStringLiteral("/de/")));
    EXPECT_TRUE(Child<QLabel>(form, "AboutHomepageLabel")->text().contains(QStringLiteral("/de/"))) << "texts follow a language change";
    EXPECT_EQ(Child<TMenuEntry>(form, "MTreeClose")->text(), Lang(TxtCloseProgram));
    // English is restored, since the language selection outlives this form and other tests compare
    // English texts.
    SelectLanguage(LangEnglish);
}

TEST_F(MainFormFrame, ProgressOverlayParts)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int cancelled = 0;
    // The cancel callback counts its calls, so the click below can be shown to invoke it exactly
    // once.
    form.ShowProgress([&] { ++cancelled; });
    EXPECT_TRUE(Child<TProgressOverlay>(form, "ProgressLayout")->isVisible());
    // ShowProgress shows Layout2 and hides Layout8, starting the percentage at "0 %"; ShowBusy
    // swaps the two.
    EXPECT_TRUE(Child<QWidget>(form, "Layout2")->isVisible());
    EXPECT_FALSE(Child<QWidget>(form, "Layout8")->isVisible());
    EXPECT_EQ(Child<QLabel>(form, "Text3")->text(), QStringLiteral("0 %"));
    EXPECT_NEAR(Child<TProgressOverlay>(form, "ProgressLayout")->DimOpacity(), 0.8, 1e-9);
    QTest::mouseClick(Child<QAbstractButton>(form, "Rectangle45"), Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
    // ShowBusy switches the open overlay to the wait message without closing it.
    form.ShowBusy();
    EXPECT_FALSE(Child<QWidget>(form, "Layout2")->isVisible());
    EXPECT_TRUE(Child<QWidget>(form, "Layout8")->isVisible());
    EXPECT_EQ(Child<QLabel>(form, "PleaseWaitLabel")->text(), QStringLiteral("Please wait..."));
    // HideProgress closes the overlay from the busy mode.
    form.HideProgress();
    EXPECT_FALSE(Child<TProgressOverlay>(form, "ProgressLayout")->isVisible());
}

TEST_F(MainFormFrame, LeavingAZoomControlStopsTheRepeat)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The loop runs once for a tool button and once for a menu entry: either control receiving
    // Leave must stop both repeat timers.
    for (QAbstractButton* control : {static_cast<QAbstractButton*>(Child<TToolButton>(form, "ZoomInBtn")), static_cast<QAbstractButton*>(Child<TMenuEntry>(form, "MZoomOut"))}) {
        // Both mouse-down handlers start their timers, so one Leave is shown to stop zoom in and
        // zoom out alike.
        form.SpeedButton1MouseDown();
        form.SpeedButton2MouseDown();
        EXPECT_TRUE(Child<QTimer>(form, "ZoomInTimer")->isActive());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
        EXPECT_FALSE(Child<QTimer>(form, "ZoomInTimer")->isActive());
        EXPECT_FALSE(Child<QTimer>(form, "ZoomOutTimer")->isActive());
    }
}

TEST(GlobalErrorHandler, ShowsTheMessageWithOkAndGoesOn)
{
    TDialogAnswer answer(QStringLiteral("OK"));
    // RunGuarded must catch the exception, show its message with a single OK button and return
    // false; a body that returns true passes its result through.
    const bool result = RunGuarded([]() -> bool { throw std::runtime_error("disk I/O error"); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Text(), QStringLiteral("disk I/O error"));
    EXPECT_EQ(answer.Buttons(), QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(RunGuarded([] { return true; }));
}

// The program runs as a separate process so that its exit code and standard error can be checked.
TEST(ProgramStart, DataFolderThatCannotBeCreatedStopsTheStart)
{
    TScratchHome home;
    QTemporaryDir tmp;
    // A file where the documents folder should be.
    QDir(home.Path()).rmdir(QStringLiteral("Documents"));
    {
        QFile f(home.Path() + QStringLiteral("/Documents"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QProcess p;
    QProcessEnvironment env = ChildEnvironment(home.Path(), tmp.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(ProgramPath(), {});
    // The wait is capped at 20 seconds; on timeout waitForFinished returns false and the assertion
    // fails instead of hanging.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    // The failure is reported on standard error and ends the process with exit code 1.
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("Cannot create directory: ")));
}

TEST_F(MainFormFrame, SizeGripsInTheNormalStateOnly)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The tree layout is shown and raised by hand because no tree is open; the grip must then sit
    // flush with its bottom-right corner.
    Child<QWidget>(form, "TreeLayout")->show();
    Child<QWidget>(form, "TreeLayout")->raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QSizeGrip>(form, "TreeSizeGrip")->isVisible());
    EXPECT_EQ(Child<QSizeGrip>(form, "TreeSizeGrip")->geometry().bottomRight(), Child<QWidget>(form, "TreeLayout")->rect().bottomRight());
    // No tree, no scroll bars: no filler under the grip.
    EXPECT_FALSE(Child<QWidget>(form, "TreeGripFiller")->isVisible());
    // Maximising hides both grips; returning to the normal state shows the tree grip again.
    form.showMaximized();
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(Child<QSizeGrip>(form, "TreeSizeGrip")->isVisible());
    EXPECT_FALSE(Child<QSizeGrip>(form, "ManagerSizeGrip")->isVisible());
    form.showNormal();
    QTRY_VERIFY(Child<QSizeGrip>(form, "TreeSizeGrip")->isVisible());
}

TEST_F(MainFormFrame, SecondStartRestoresAMinimisedWindow)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
    // ActivateFromSecondStart must clear the minimised state and leave the window visible.
    form.ActivateFromSecondStart();
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form.isVisible());
}
