#include "app/MainFrm.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Example.h"
#include "widgets/SlideOverlay.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeUtils.h"
#include "AppTestSupport.h"

namespace {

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
    void SetUp() override { TreeUtils::ResolveDataDir(); }
    void MarkExampleExported()
    {
        TAppSettings s;
        s.SetBoolean(QStringLiteral("ExampleExported"), true);
    }
    TScratchHome Home;
};

} // namespace

TEST_F(MainFormFrame, FirstStartCopiesTheExampleOnce)
{
    ASSERT_TRUE(QFileInfo::exists(ExampleTreeFile())) << "the build puts Example.db beside the test program";
    {
        TMainForm form;
        const QStringList files = TreeFiles(Home.DataDirPath());
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}\\.db$")).match(files.first()).hasMatch());
        EXPECT_TRUE(form.Settings().GetBoolean(QStringLiteral("ExampleExported"), false));
        EXPECT_EQ(TreeUtils::TreePersonCount(Home.DataDirPath() + QLatin1Char('/') + files.first()), 25);
        QFile::remove(Home.DataDirPath() + QLatin1Char('/') + files.first());
    }
    TMainForm again;
    EXPECT_TRUE(TreeFiles(Home.DataDirPath()).isEmpty()) << "a deleted example does not come back";
}

TEST(ExportExample, MissingSourceIsNoErrorAndCopyFailureIsRaised)
{
    TScratchHome home;
    const QString dir = TreeUtils::ResolveDataDir();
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
    EXPECT_EQ(form.pos(), QPoint(qRound(screen.width() / 2.0 - size.width() / 2.0), qRound(screen.height() / 2.0 - size.height() / 2.0)));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Velmora"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.IsShowed);
    EXPECT_TRUE(form.ManagerLayout->isVisible());
    EXPECT_FALSE(form.TreeLayout->isVisible());
    EXPECT_TRUE(form.CurrentTree.isEmpty());
    for (TSlideOverlay* o : {form.Layout4, form.MenuLayout, form.OptionsLayout, form.OpenLayout, form.CreateLayout,
                             form.AboutLayout, form.ProgressLayout})
        EXPECT_FALSE(o->isVisible()) << o->objectName().toStdString();
}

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
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormLeft"), 0), -300);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("MainFormWidth"), 0), 700);
    EXPECT_FALSE(settings.GetBoolean(QStringLiteral("MainFormWindowState"), true));
    settings.SetInteger(QStringLiteral("MainFormLeft"), 5000);
    TMainForm form;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(form.pos(), QPoint(screen.width() - 700, 60));
    EXPECT_EQ(form.size(), QSize(700, 500));
}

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
    const QList<QWidget*> others = {form.NewTreeBtn,  form.ImportTreeBtn, form.ManagerStyleBtn, form.ManagerSettingsBtn,
                                    form.BackToManagerBtn, form.ZoomInBtn, form.ZoomOutBtn,    form.TreeStyleBtn,
                                    form.SearchBtn,     form.TreeSettingsBtn};
    for (int width : {480, 499, 500, 900}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        QCoreApplication::processEvents();
        const bool narrow = width < 500;
        for (QWidget* b : others)
            EXPECT_EQ(b->width(), narrow ? 0 : 40) << b->toolTip().toStdString();
        EXPECT_EQ(form.ManagerMenuBtn->width(), 40);
        EXPECT_EQ(form.TreeMenuBtn->width(), 40);
    }
    // Hints carry the texts of the menu entries they duplicate.
    EXPECT_EQ(form.ZoomInBtn->toolTip(), Lang(TxtZoomIn));
    EXPECT_EQ(form.TreeMenuBtn->toolTip(), Lang(TxtMenu));
    EXPECT_EQ(form.ManagerStyleBtn->toolTip(), form.MManagerStyle->text());
}

TEST_F(MainFormFrame, OverlayPanelSizes)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int width : {280, 800}) {
        SCOPED_TRACE(width);
        form.resize(width, 600);
        form.AboutLayout->Open();
        form.Layout4->Open();
        QTRY_VERIFY(!form.AboutLayout->Animating() && !form.Layout4->Animating());
        const QRect about = form.AboutLayout->Panel()->geometry();
        EXPECT_EQ(about.width(), std::min(300, width));
        EXPECT_NEAR(about.left() + about.width() / 2.0, width / 2.0, 1.0);
        EXPECT_NEAR(form.AboutLayout->DimOpacity(), 0.8, 1e-9);
        const QRect menu = form.Layout4->Panel()->geometry();
        EXPECT_EQ(menu.width(), std::min(250, width));
        EXPECT_EQ(menu.right(), width - 1);
        EXPECT_EQ(form.Layout4->DimOpacity(), 0.0);
        // Six entries: the menu ends one unit below the last.
        EXPECT_EQ(menu.height(), form.MManagerClose->geometry().bottom() + 1 + 1);
        form.Layout4->HideNow();
        form.AboutLayout->HideNow();
    }
}

TEST_F(MainFormFrame, MenusCloseEachOtherAndToggle)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.OpenLayout->Open();
    form.TreeMenuBtnClick();
    EXPECT_FALSE(form.OpenLayout->isVisible()) << "the action menu closes first";
    EXPECT_TRUE(form.MenuLayout->IsOpen());
    QTRY_VERIFY(!form.MenuLayout->Animating());
    form.TreeMenuBtnClick();
    QTRY_VERIFY(!form.MenuLayout->isVisible());

    form.OptionsLayout->Open();
    form.ManagerMenuBtnClick();
    EXPECT_FALSE(form.OptionsLayout->isVisible());
    QTRY_VERIFY(!form.Layout4->Animating());
    // "About..." closes both menus and opens the panel; a click outside closes it.
    QTest::mouseClick(form.MManagerAbout, Qt::LeftButton);
    EXPECT_FALSE(form.Layout4->isVisible());
    EXPECT_TRUE(form.AboutLayout->isVisible());
    QTRY_VERIFY(!form.AboutLayout->Animating());
    QTest::mouseClick(form.AboutLayout, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!form.AboutLayout->isVisible());
}

TEST_F(MainFormFrame, AboutPanelShowsVersionAndLocalisedHomepage)
{
    MarkExampleExported();
    TMainForm form;
    EXPECT_EQ(form.AboutVersionLabel->text(), QStringLiteral("Version: ") + TreeUtils::GetVersionText());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(TreeUtils::GetVersionText()).hasMatch());
    EXPECT_TRUE(TMainForm::HomepageUrl().endsWith(QStringLiteral("/en/")));
    EXPECT_TRUE(form.AboutHomepageLabel->text().contains(TMainForm::HomepageUrl()));
    SelectLanguage(LangGerman);
    EXPECT_TRUE(TMainForm::HomepageUrl().endsWith(QStringLiteral("/de/")));
    EXPECT_TRUE(form.AboutHomepageLabel->text().contains(QStringLiteral("/de/"))) << "texts follow a language change";
    EXPECT_EQ(form.MTreeClose->text(), Lang(TxtCloseProgram));
    SelectLanguage(LangEnglish);
}

TEST_F(MainFormFrame, ProgressOverlayParts)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int cancelled = 0;
    form.ShowProgress([&] { ++cancelled; });
    EXPECT_TRUE(form.ProgressLayout->isVisible());
    EXPECT_TRUE(form.Layout2->isVisible());
    EXPECT_FALSE(form.Layout8->isVisible());
    EXPECT_EQ(form.Text3->text(), QStringLiteral("0 %"));
    EXPECT_NEAR(form.ProgressLayout->DimOpacity(), 0.8, 1e-9);
    QTest::mouseClick(form.Rectangle45, Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
    form.ShowBusy();
    EXPECT_FALSE(form.Layout2->isVisible());
    EXPECT_TRUE(form.Layout8->isVisible());
    EXPECT_EQ(form.PleaseWaitLabel->text(), QStringLiteral("Please wait..."));
    form.HideProgress();
    EXPECT_FALSE(form.ProgressLayout->isVisible());
}

TEST_F(MainFormFrame, LeavingAZoomControlStopsTheRepeat)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QAbstractButton* control : {static_cast<QAbstractButton*>(form.ZoomInBtn), static_cast<QAbstractButton*>(form.MZoomOut)}) {
        form.SpeedButton1MouseDown();
        form.SpeedButton2MouseDown();
        EXPECT_TRUE(form.ZoomInTimer->isActive());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
        EXPECT_FALSE(form.ZoomInTimer->isActive());
        EXPECT_FALSE(form.ZoomOutTimer->isActive());
    }
}

TEST(GlobalErrorHandler, ShowsTheMessageWithOkAndGoesOn)
{
    TDialogAnswer answer(QStringLiteral("OK"));
    const bool result = RunGuarded([]() -> bool { throw std::runtime_error("disk I/O error"); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Text(), QStringLiteral("disk I/O error"));
    EXPECT_EQ(answer.Buttons(), QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(RunGuarded([] { return true; }));
}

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
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("Cannot create directory: ")));
}

TEST_F(MainFormFrame, SizeGripsInTheNormalStateOnly)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.TreeLayout->show();
    form.TreeLayout->raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.TreeSizeGrip->isVisible());
    EXPECT_EQ(form.TreeSizeGrip->geometry().bottomRight(), form.TreeLayout->rect().bottomRight());
    // No tree, no scroll bars: no filler under the grip.
    EXPECT_FALSE(form.TreeGripFiller->isVisible());
    form.showMaximized();
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(form.TreeSizeGrip->isVisible());
    EXPECT_FALSE(form.ManagerSizeGrip->isVisible());
    form.showNormal();
    QTRY_VERIFY(form.TreeSizeGrip->isVisible());
}

TEST_F(MainFormFrame, SecondStartRestoresAMinimisedWindow)
{
    MarkExampleExported();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMinimized);
    form.ActivateFromSecondStart();
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form.isVisible());
}
