/*
 * Drives the tree manager screen through the main form, using a temporary data folder. Trees are
 * created on disk with MakeTree, Show lists them into TTreeRect boxes held by a TTreeGrid, and
 * SelectBox opens the options panel, whose entries are clicked by object name. NextInput,
 * NextSaveFile and NextOpenFile supply the answers of the input and file dialogs, while
 * InputCalls, ProposedPaths and DialogFilters record what those dialogs were asked. TModalWatcher
 * records the message boxes. Tests that open a tree wait with WaitLoaded before going back to the
 * manager or ending.
 */
#include "manager/TreeManager.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "app/Wiring.h"
#include "manager/NewTreeRect.h"
#include "settings/LangUtils.h"
#include "widgets/ToolButton.h"
#include "ManagerFixture.h"
#include "SqlOnFile.h"

// ---------------------------------------------------------------------------
// Listing

TEST_F(ManagerTest, ListingSetsAsideWhatIsNoTreeAndSkipsTheSettingsFile)
{
    // The third argument is the person count, which is read back below as "3".
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Miller"), 3);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Smith"), 0);
    {
        // A file with a .db name but text content, which the listing has to set aside.
        QFile f(DataPath(QStringLiteral("33333333.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, not a database\n");
    }
    Show();

    QStringList names = BoxNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Miller"), QStringLiteral("Smith")}));
    ASSERT_NE(Manager->NewTreeRect(), nullptr);
    EXPECT_EQ(Manager->Grid()->Boxes().first(), Manager->NewTreeRect());
    // The grid holds two trees plus the new tree box, which comes first.
    EXPECT_EQ(Manager->Grid()->Boxes().size(), 3);
    // The non-tree is renamed to .bak. The settings file stays in place and gets no box.
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("33333333.db.bak"))));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("33333333.db"))));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("settings.db"))));

    TTreeRect* miller = Manager->FindTreeRect(QStringLiteral("11111111.db"));
    ASSERT_NE(miller, nullptr);
    EXPECT_EQ(miller->PersonText(), QStringLiteral("3"));
    EXPECT_EQ(miller->SizeText(), TreeUtils::SizeText(TreeUtils::FileSizeOf(DataPath(QStringLiteral("11111111.db")))));
    EXPECT_EQ(miller->PersonCaption(), QStringLiteral("Persons:"));
    EXPECT_EQ(miller->SizeCaption(), QStringLiteral("Size:"));
    EXPECT_EQ(miller->OptionsCaption(), QStringLiteral("Options"));
    // A tree without a stored picture shows the built-in tree picture.
    EXPECT_EQ(miller->Photo(), ManagerTreePicture());

    // A second listing refreshes counts and keeps the boxes.
    {
        // The database closes at the end of the scope, so the next listing can read the new count.
        TTreeDataBase db;
        db.OpenDB(DataPath(QStringLiteral("11111111.db")));
        db.AddPerson(0);
        db.SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Renamed elsewhere"));
    }
    Manager->EnumDataDir();
    // The same box object is reused. The person count follows the file, but the head text keeps
    // the name read at the first listing.
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("11111111.db")), miller);
    EXPECT_EQ(miller->PersonText(), QStringLiteral("4"));
    EXPECT_EQ(miller->HeadText(), QStringLiteral("Miller")); // names are not refreshed
    EXPECT_EQ(Manager->Grid()->Boxes().size(), 3);
}

TEST_F(ManagerTest, AFileThatCannotBeSetAsideIsReportedAfterTheListing)
{
    Show();
    // The .bak name is already taken, so setting aside 33333333.db cannot succeed.
    for (const char* name : {"33333333.db", "33333333.db.bak"}) {
        QFile f(DataPath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Listed anyway"), 1);
    // The listing finishes before the error is thrown: the tree written beforehand is still boxed,
    // and the non-tree stays in place.
    EXPECT_THROW(Manager->EnumDataDir(), std::runtime_error);
    EXPECT_NE(Manager->FindTreeRect(QStringLiteral("11111111.db")), nullptr);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("33333333.db"))));
}

TEST_F(ManagerTest, ReceivedFilesAreListedButOnlyHarmlessOnesOpen)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Hostile"), 2);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Damaged"), 1);
    // Adds an index whose expression is computed for every row. The file is still a tree and is
    // listed with its count.
    ExecOnFile(DataPath(QStringLiteral("11111111.db")), QStringLiteral("CREATE INDEX costly ON PERSONS (length(zeroblob(1000)))"));
    {
        // A schema SQLite cannot read: the tables may still hold a family.
        QFile f(DataPath(QStringLiteral("22222222.db")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The table's schema text is located in the raw bytes, and its first six bytes are swapped
        // for a misspelling of the same length, so the file size and layout stay as they were.
        const qsizetype at = bytes.indexOf("CREATE TABLE PERSONS");
        ASSERT_GT(at, 0);
        bytes.replace(at, 6, "CRAETE");
        f.seek(0);
        f.write(bytes);
    }
    Show();
    // The damaged file gets no box, yet it is neither removed nor renamed.
    EXPECT_EQ(BoxNames(), QStringList{QStringLiteral("Hostile")});
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("11111111.db"))->PersonText(), QStringLiteral("2"));
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("22222222.db"))));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("22222222.db.bak"))));

    // Records every modal dialog shown while the watcher lives.
    TModalWatcher ok;
    SelectBox(QStringLiteral("11111111.db"));
    // Rectangle55 is the open entry. The costly file is refused with an error, no tree becomes
    // current, and its box stays.
    Child<TPanelEntry>(*Form, "Rectangle55")->click();
    EXPECT_EQ(ok.Texts, QStringList{Lang(TxtTreeFileRefused)});
    EXPECT_EQ(ok.Names, QStringList{QStringLiteral("ErrorDialog")});
    EXPECT_TRUE(Form->CurrentTreeFile().isEmpty());
    EXPECT_NE(Manager->FindTreeRect(QStringLiteral("11111111.db")), nullptr);
}

TEST_F(ManagerTest, LockedTreeFilesAreNeverSetAside)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Current"), 2);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Held elsewhere"), 1);
    Show();
    ASSERT_EQ(Manager->TreeRects().size(), 2);

    // The current tree, open and written in exclusive mode.
    Form->OpenTree(QStringLiteral("11111111.db"));
    WaitLoaded();
    // The current tree is opened and written, so the form's store holds it.
    Form->DataBase().AddPerson(1);
    Form->DataBase().SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Current"));
    // Another connection holding the other file exclusively.
    auto other = std::make_unique<TTreeDataBase>();
    // A second connection keeps the other file busy while the listing runs.
    other->OpenDB(DataPath(QStringLiteral("22222222.db")));
    other->AddPerson(0);

    Form->BackToManagerClick();
    // The listing cannot take either file for itself, yet both files keep their names and boxes.
    Manager->EnumDataDir();
    EXPECT_EQ(TreeFiles(), (QStringList{QStringLiteral("11111111.db"), QStringLiteral("22222222.db")}));
    EXPECT_EQ(Manager->TreeRects().size(), 2);
    TTreeRect* current = Manager->FindTreeRect(QStringLiteral("11111111.db"));
    ASSERT_NE(current, nullptr);
    // The count is 2 + 1 persons, read through the form's open store rather than from the file.
    EXPECT_EQ(current->PersonText(), QStringLiteral("3")); // read through the open store
    // The held file's box keeps its previous count of 1 until the connection is released.
    // Afterwards the listing reads 2.
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db"))->PersonText(), QStringLiteral("1"));
    other.reset();
    Manager->EnumDataDir();
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db"))->PersonText(), QStringLiteral("2"));
}

TEST_F(ManagerTest, ANewFileHeldElsewhereIsListedOnceItIsFree)
{
    Show();
    auto holder = std::make_unique<TTreeDataBase>();
    holder->OpenDB(DataPath(QStringLiteral("44444444.db")));
    holder->SetSettingString(QStringLiteral("TreeName"), QStringLiteral("Late"));
    // A new file that cannot be read is neither boxed nor set aside. Once the holder is gone, it
    // is listed with the name it stored.
    Manager->EnumDataDir();
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("44444444.db")), nullptr);
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("44444444.db"))));
    holder.reset();
    Manager->EnumDataDir();
    ASSERT_NE(Manager->FindTreeRect(QStringLiteral("44444444.db")), nullptr);
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("44444444.db"))->HeadText(), QStringLiteral("Late"));
}

TEST(TreeGrid, PlacesItsBoxesInCentredColumns)
{
    // Three plain widgets are placed as boxes, with no manager involved.
    TTreeGrid grid;
    QList<QWidget*> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes << new QWidget;
        grid.Append(boxes.last());
    }
    struct TCase
    {
        int Width;
        int FirstX, SecondX, SecondY, Height;
    };
    // Each box is 20 inside its 390 by 240 cell. At 700 there is one column with a margin of 155,
    // so box 1 goes below box 0 at y 260. At 800 there are two columns with a margin of 10, so box
    // 1 starts at 10 + 390 + 20 = 420 on the first row. At 340 the column is the client width, and
    // boxes are 340 - 40 = 300 wide. Heights are rows * 240.
    for (const TCase& c : {TCase{700, 155 + 20, 155 + 20, 240 + 20, 720}, TCase{800, 10 + 20, 10 + 390 + 20, 20, 480},
                           TCase{340, 20, 20, 260, 720}}) {
        SCOPED_TRACE(c.Width);
        grid.resize(c.Width, 100);
        grid.Realign(); // a grid never shown gets its resize event only when shown
        EXPECT_EQ(boxes.at(0)->geometry(), QRect(c.FirstX, 20, c.Width >= 390 ? 350 : c.Width - 40, 200));
        EXPECT_EQ(boxes.at(1)->geometry().topLeft(), QPoint(c.SecondX, c.SecondY));
        EXPECT_EQ(grid.heightForWidth(c.Width), c.Height);
    }
    // The grid is still 340 wide from the last case, so with one box gone the next one moves into
    // the first cell at (20, 20).
    grid.Remove(boxes.at(0));
    delete boxes.at(0);
    grid.Realign();
    EXPECT_EQ(boxes.at(1)->geometry().topLeft(), QPoint(20, 20)); // moved up to the first cell
}

TEST_F(ManagerTest, TheScrollAreaScrollsTheGridVertically)
{
    // Nine trees plus the new tree box make the grid taller than the 500-high window.
    for (int i = 0; i < 9; ++i)
        MakeTree(QStringLiteral("1000000%1.db").arg(i), QStringLiteral("T%1").arg(i), 0);
    Form->resize(800, 500);
    Show();
    QScrollArea* area = Child<QScrollArea>(*Form, "ManagerScrollBox");
    // QTRY_VERIFY waits for the layout to set the scroll range.
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    const int w = area->viewport()->width();
    // The grid takes the viewport's width, so only the vertical bar scrolls, and its height is the
    // one computed for that width.
    EXPECT_EQ(Manager->Grid()->width(), w);
    EXPECT_EQ(Manager->Grid()->height(), Manager->Grid()->heightForWidth(w));
}

TEST_F(ManagerTest, NewTreeBoxFollowsTheSetting)
{
    {
        // The setting is written and closed before Show, so the manager reads it when it builds
        // the list.
        TAppSettings s;
        s.SetBoolean(QStringLiteral("ShowCreateNew"), false);
    }
    Show();
    EXPECT_EQ(Manager->NewTreeRect(), nullptr);
    // Creating the box puts it first in the grid. Freeing it leaves the grid empty, because no
    // trees exist.
    Manager->CreateNewTreeRect();
    ASSERT_NE(Manager->NewTreeRect(), nullptr);
    EXPECT_EQ(Manager->NewTreeRect()->HeadText(), QStringLiteral("Click here to create a new family tree"));
    EXPECT_EQ(Manager->Grid()->Boxes().first(), Manager->NewTreeRect());
    Manager->FreeNewTreeRect();
    EXPECT_EQ(Manager->NewTreeRect(), nullptr);
    EXPECT_TRUE(Manager->Grid()->Boxes().isEmpty());
}

TEST_F(ManagerTest, NewFamilyTreeOpensItAndListsItsBox)
{
    Show();
    ASSERT_NE(Manager->NewTreeRect(), nullptr);
    // Clicking the new tree box creates a file and opens it. The new tree is listed with the
    // default name and no persons, and it is the only tree file in the folder.
    QTest::mouseClick(Manager->NewTreeRect(), Qt::LeftButton);
    ASSERT_FALSE(Form->CurrentTreeFile().isEmpty());
    EXPECT_TRUE(Child<QWidget>(*Form, "TreeLayout")->isVisible());
    TTreeRect* box = Manager->FindTreeRect(Form->CurrentTreeFile());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->HeadText(), QStringLiteral("Family Tree"));
    EXPECT_EQ(box->PersonText(), QStringLiteral("0"));
    EXPECT_EQ(TreeFiles(), QStringList{Form->CurrentTreeFile()});
}

// ---------------------------------------------------------------------------
// The entries of the options panel

TEST_F(ManagerTest, OptionsPanelShowsTheTreeAndOpenOpensIt)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Miller"), 2);
    Show();
    SelectBox(QStringLiteral("11111111.db"));
    // Selecting a box opens the sliding options panel, showing the tree's name and picture.
    EXPECT_TRUE(Child<TSlideOverlay>(*Form, "OptionsLayout")->IsOpen());
    EXPECT_EQ(Child<QLabel>(*Form, "OptionsName")->toolTip(), QStringLiteral("Miller"));
    EXPECT_FALSE(Child<QLabel>(*Form, "OptionsPhoto")->pixmap().isNull());
    // Rectangle55 opens the tree and hides the panel. WaitLoaded lets the load finish before
    // teardown.
    Child<TPanelEntry>(*Form, "Rectangle55")->click();
    EXPECT_FALSE(Child<TSlideOverlay>(*Form, "OptionsLayout")->isVisible());
    EXPECT_EQ(Form->CurrentTreeFile(), QStringLiteral("11111111.db"));
    WaitLoaded();
}

TEST_F(ManagerTest, RenameWritesTheFileOrTheOpenStore)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Other"), 1);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Current"), 1);
    Show();
    // The second tree becomes current, so renaming can take both paths.
    Form->OpenTree(QStringLiteral("22222222.db"));
    WaitLoaded();
    Form->BackToManagerClick();

    // Another tree: written into its file, the tree view untouched.
    SelectBox(QStringLiteral("11111111.db"));
    NextInput = QStringLiteral("Other renamed");
    // Rectangle15 is the rename entry. InputCalls records the prompt as the title, label and
    // prefilled name joined by bars.
    Child<TPanelEntry>(*Form, "Rectangle15")->click();
    EXPECT_EQ(InputCalls.last(), QStringLiteral("Rename|Name:|Other"));
    EXPECT_EQ(TreeUtils::ReadTreeName(DataPath(QStringLiteral("11111111.db"))), QStringLiteral("Other renamed"));
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("11111111.db"))->HeadText(), QStringLiteral("Other renamed"));
    EXPECT_EQ(Form->CurrentTreeFile(), QStringLiteral("22222222.db"));

    // The current tree: through the open store, and the title follows at once.
    SelectBox(QStringLiteral("22222222.db"));
    // An empty answer stores an empty name. The fallback "x" is not returned, so the key exists
    // with no text.
    NextInput = QString();
    Child<TPanelEntry>(*Form, "Rectangle15")->click();
    EXPECT_EQ(Form->DataBase().GetSettingString(QStringLiteral("TreeName"), QStringLiteral("x")), QString());
    EXPECT_EQ(Child<QLabel>(*Form, "TreeNameLabel")->toolTip(), QString());
    NextInput = QStringLiteral("Current renamed");
    Child<TPanelEntry>(*Form, "Rectangle15")->click();
    EXPECT_EQ(Form->DataBase().GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Current renamed"));
    EXPECT_EQ(Child<QLabel>(*Form, "TreeNameLabel")->toolTip(), QStringLiteral("Current renamed"));
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db"))->HeadText(), QStringLiteral("Current renamed"));
    EXPECT_EQ(Form->CurrentTreeFile(), QStringLiteral("22222222.db"));

    // Cancel changes nothing.
    NextInput.reset();
    // A reset NextInput answers the input dialog as Cancel, so the stored name stays.
    Child<TPanelEntry>(*Form, "Rectangle15")->click();
    EXPECT_EQ(Form->DataBase().GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Current renamed"));
}

TEST_F(ManagerTest, DuplicateCopiesUnderAFreshNameWithCopyInTheName)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Miller"), 5);
    Show();
    Form->OpenTree(QStringLiteral("11111111.db"));
    WaitLoaded();
    Form->BackToManagerClick();
    SelectBox(QStringLiteral("11111111.db"));
    // SpeedButton10 duplicates the tree. Because the duplicated tree is current, it is closed
    // before the copy is made.
    Child<TPanelEntry>(*Form, "SpeedButton10")->click();
    EXPECT_TRUE(Form->CurrentTreeFile().isEmpty()); // the duplicated current tree was closed first
    const QList<TTreeRect*> boxes = Manager->TreeRects();
    ASSERT_EQ(boxes.size(), 2);
    // The copy is boxed last, under a new file name, with " (Copy)" added to the tree name.
    TTreeRect* copy = boxes.last();
    EXPECT_NE(copy->FileName, QStringLiteral("11111111.db"));
    EXPECT_EQ(copy->HeadText(), QStringLiteral("Miller (Copy)"));
    EXPECT_EQ(copy->PersonText(), QStringLiteral("5"));
    EXPECT_EQ(TreeUtils::ReadTreeName(DataPath(QStringLiteral("11111111.db"))), QStringLiteral("Miller"));
}

TEST_F(ManagerTest, ExportProposesTheDashedNameAndReplacesOnlyWhatTheUserConfirmed)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("My tree"), 2);
    MakeTree(QStringLiteral("22222222.db"), QString(), 0);
    Show();
    QTemporaryDir out;
    Form->Settings().SetString(QStringLiteral("InitialDir"), out.path());

    SelectBox(QStringLiteral("22222222.db"));
    // An empty save path cancels the dialog, so nothing is written to out.
    NextSaveFile.clear(); // the user cancels
    Child<TPanelEntry>(*Form, "Rectangle26")->click();
    // A tree without a name is proposed as FamilyTree.vlra in InitialDir.
    EXPECT_EQ(ProposedPaths.last(), QDir(out.path()).filePath(QStringLiteral("FamilyTree.vlra")));
    EXPECT_EQ(DialogFilters.last(), QStringLiteral("Velmora (*.vlra)"));
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    SelectBox(QStringLiteral("11111111.db"));
    QDir(out.path()).mkdir(QStringLiteral("sub"));
    NextSaveFile = QDir(out.path()).filePath(QStringLiteral("sub/export.vlra"));
    Child<TPanelEntry>(*Form, "Rectangle26")->click();
    // "My tree" is proposed as My-tree.vlra.
    EXPECT_EQ(ProposedPaths.last(), QDir(out.path()).filePath(QStringLiteral("My-tree.vlra")));
    const QString exported = NextSaveFile;
    ASSERT_TRUE(QFile::exists(exported));
    EXPECT_EQ(TreeUtils::TreePersonCount(exported), 2);
    // The folder of the accepted path becomes the new InitialDir.
    EXPECT_EQ(Form->Settings().GetString(QStringLiteral("InitialDir"), QString()), QDir(out.path()).filePath(QStringLiteral("sub")));

    // Exporting onto an existing file the user agreed to replace.
    SelectBox(QStringLiteral("22222222.db"));
    // The save dialog is answered with the existing export, as if the user agreed to replace it.
    NextSaveFile = exported;
    Child<TPanelEntry>(*Form, "Rectangle26")->click();
    // The proposal now starts in the sub folder remembered from the last export.
    EXPECT_EQ(ProposedPaths.last(), QDir(out.path()).filePath(QStringLiteral("sub/FamilyTree.vlra")));
    // The replaced file now holds the empty tree, and no other file is left next to it.
    EXPECT_EQ(TreeUtils::TreePersonCount(exported), 0);
    EXPECT_EQ(QDir(out.path()).filePath(QStringLiteral("sub")), QFileInfo(exported).absolutePath());
    EXPECT_EQ(QDir(QFileInfo(exported).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("export.vlra")});
}

TEST_F(ManagerTest, ExportOfTheCurrentTreeClosesItFirst)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Open one"), 1);
    Show();
    Form->OpenTree(QStringLiteral("11111111.db"));
    WaitLoaded();
    // One person is added through the open store before exporting.
    Form->DataBase().AddPerson(0);
    Form->BackToManagerClick();
    QTemporaryDir out;
    SelectBox(QStringLiteral("11111111.db"));
    NextSaveFile = QDir(out.path()).filePath(QStringLiteral("Open-one.vlra"));
    Child<TPanelEntry>(*Form, "Rectangle26")->click();
    EXPECT_TRUE(Form->CurrentTreeFile().isEmpty());
    // The exported file counts 1 + 1 persons, so the person added through the open store is
    // included in the copy.
    EXPECT_EQ(TreeUtils::TreePersonCount(NextSaveFile), 2);
}

TEST_F(ManagerTest, DeleteAsksWithNoAsDefault)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Keep"), 1);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Current"), 1);
    Show();
    Form->OpenTree(QStringLiteral("22222222.db"));
    WaitLoaded();
    Form->BackToManagerClick();

    {
        // The watcher answers the question with No.
        TModalWatcher no(QStringLiteral("No"));
        SelectBox(QStringLiteral("11111111.db"));
        Child<TPanelEntry>(*Form, "Rectangle34")->click();
        ASSERT_EQ(no.Texts.size(), 1);
        EXPECT_EQ(no.Texts.first(), QStringLiteral("Do you really want to delete this family tree?"));
        // No is the dialog's default button.
        EXPECT_EQ(no.DefaultButtons.first(), QStringLiteral("No"));
    }
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("11111111.db"))));
    EXPECT_NE(Manager->FindTreeRect(QStringLiteral("11111111.db")), nullptr);

    {
        // Answering Yes for the current tree closes it, shows the manager again, deletes the file
        // and removes its box.
        TModalWatcher yes(QStringLiteral("Yes"));
        SelectBox(QStringLiteral("22222222.db"));
        Child<TPanelEntry>(*Form, "Rectangle34")->click();
        EXPECT_EQ(yes.Texts.size(), 1);
    }
    EXPECT_TRUE(Form->CurrentTreeFile().isEmpty());
    EXPECT_TRUE(Child<QWidget>(*Form, "ManagerLayout")->isVisible());
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("22222222.db"))));
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db")), nullptr);
    EXPECT_EQ(Manager->TreeRects().size(), 1);
}

TEST_F(ManagerTest, PictureBecomesA100By100TreePicture)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Other"), 0);
    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("Current"), 1);
    Show();
    QTemporaryDir dir;
    // The picture is 400 by 200, so fitting it into a square means either stretching or cropping.
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            wide.setPixel(x, y, qRgb(200, 30, 30)); // left half red
    NextOpenFile = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(NextOpenFile));

    // The picture is processed in the background, and PictureChanged signals the end.
    QSignalSpy changed(Manager, &TTreeManager::PictureChanged);
    SelectBox(QStringLiteral("11111111.db"));
    Child<TPanelEntry>(*Form, "Rectangle28")->click();
    // These are the filters the open dialog offers.
    EXPECT_EQ(DialogFilters.last(), QStringLiteral("All (*.*);;Jpeg (*.jpeg);;Jpg (*.jpg);;Bitmap (*.bmp)"));
    // Waits up to 10 seconds for the signal.
    ASSERT_TRUE(changed.wait(10000));
    const QImage stored = TreeUtils::ReadTreePhoto(DataPath(QStringLiteral("11111111.db")), QImage());
    ASSERT_EQ(stored.size(), QSize(100, 100));
    // Stretched, not cut: the left half stays red, the right half white.
    EXPECT_EQ(qRed(stored.pixel(10, 50)), 200);
    EXPECT_EQ(qGreen(stored.pixel(90, 50)), 255);
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("11111111.db"))->Photo().size(), QSize(100, 100));
    EXPECT_FALSE(Child<TProgressOverlay>(*Form, "ProgressLayout")->isVisible());
    // The picture's folder becomes InitialDir.
    EXPECT_EQ(Form->Settings().GetString(QStringLiteral("InitialDir"), QString()), dir.path());

    // The current tree's picture goes through the open store and into the toolbar.
    Form->OpenTree(QStringLiteral("22222222.db"));
    WaitLoaded();
    Form->BackToManagerClick();
    SelectBox(QStringLiteral("22222222.db"));
    Child<TPanelEntry>(*Form, "Rectangle28")->click();
    // The spy has already counted the first signal, so wait returns only on a new emission.
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(Form->DataBase().GetSettingBitmap(QStringLiteral("TreePhoto"), QImage()).size(), QSize(100, 100));
    EXPECT_EQ(Child<QLabel>(*Form, "TreePhotoBox")->pixmap().size(), QSize(100, 100));
    EXPECT_EQ(Form->CurrentTreeFile(), QStringLiteral("22222222.db"));
}

TEST_F(ManagerTest, PictureThatCannotBeReadIsNotSupported)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("T"), 0);
    Show();
    QTemporaryDir dir;
    NextOpenFile = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(NextOpenFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file with a .jpg name but text content.
        f.write("not a picture");
    }
    TModalWatcher ok;
    SelectBox(QStringLiteral("11111111.db"));
    Child<TPanelEntry>(*Form, "Rectangle28")->click();
    // The error is reported in a dialog, and the progress overlay is hidden again.
    EXPECT_EQ(ok.Texts, QStringList{QStringLiteral("This file is not supported.")});
    EXPECT_EQ(ok.Names, QStringList{QStringLiteral("ErrorDialog")});
    EXPECT_FALSE(Child<TProgressOverlay>(*Form, "ProgressLayout")->isVisible());
}

TEST_F(ManagerTest, OptimizeCompactsAndRefreshesTheSize)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Big"), 0);
    {
        TTreeDataBase db;
        db.OpenDB(DataPath(QStringLiteral("11111111.db")));
        // All writes go into one batch. The 400 persons with 2000-character notes are added and
        // deleted again, leaving space in the file that compaction can give back.
        TTreeDataBase::TBatch batch(db);
        QList<int> ids;
        for (int i = 0; i < 400; ++i) {
            const int id = db.AddPerson(0);
            db.SetPersonNote(id, QString(2000, QLatin1Char('x')));
            ids << id;
        }
        for (int id : ids)
            db.DeletePerson(id);
        batch.Commit();
    }
    Show();
    const qint64 before = TreeUtils::FileSizeOf(DataPath(QStringLiteral("11111111.db")));
    // Optimizing runs in the background and emits Optimized when it is done.
    QSignalSpy done(Manager, &TTreeManager::Optimized);
    SelectBox(QStringLiteral("11111111.db"));
    // Rectangle18 is the optimize entry.
    Child<TPanelEntry>(*Form, "Rectangle18")->click();
    ASSERT_TRUE(done.wait(10000));
    const qint64 after = TreeUtils::FileSizeOf(DataPath(QStringLiteral("11111111.db")));
    EXPECT_LT(after, before);
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("11111111.db"))->SizeText(), TreeUtils::SizeText(after));
    EXPECT_FALSE(Child<TProgressOverlay>(*Form, "ProgressLayout")->isVisible());
}

TEST_F(ManagerTest, BoxesFollowTheLanguage)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("T"), 0);
    Show();
    TProgramWindows windows;
    windows.Main = Form.get();
    // WireLanguage connects the main window to language changes. Switching the language updates
    // the existing boxes and panel entries, and switching back restores the English captions.
    WireLanguage(windows);
    SelectLanguage(LangGerman);
    TTreeRect* box = Manager->FindTreeRect(QStringLiteral("11111111.db"));
    EXPECT_EQ(box->PersonCaption(), Lang(TxtPersons) + QLatin1Char(':'));
    EXPECT_EQ(Child<TPanelEntry>(*Form, "Rectangle34")->text(), Lang(TxtDelete));
    SelectLanguage(LangEnglish);
    EXPECT_EQ(box->PersonCaption(), QStringLiteral("Persons:"));
}

// ---------------------------------------------------------------------------
// What a screen reader finds

TEST_F(ManagerTest, ScreenReadersFindTheBoxesAndIconButtonsByTheirCaptionOrHint)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Miller"), 3);
    Show();

    // Every icon-only button is named after its hint.
    const QList<TToolButton*> buttons = Form->findChildren<TToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (TToolButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_EQ(a->text(QAccessible::Name), b->toolTip());
    }

    // The boxes are buttons named after their caption; pressing one does what a click does.
    QAccessibleInterface* newTree = QAccessible::queryAccessibleInterface(Manager->NewTreeRect());
    ASSERT_NE(newTree, nullptr);
    // The new tree box also reports the Button role, with its head text as its name.
    EXPECT_EQ(newTree->role(), QAccessible::Button);
    EXPECT_EQ(newTree->text(QAccessible::Name), QStringLiteral("Click here to create a new family tree"));

    QAccessibleInterface* miller = QAccessible::queryAccessibleInterface(Manager->FindTreeRect(QStringLiteral("11111111.db")));
    ASSERT_NE(miller, nullptr);
    EXPECT_EQ(miller->role(), QAccessible::Button);
    EXPECT_EQ(miller->text(QAccessible::Name), QStringLiteral("Miller"));
    ASSERT_NE(miller->actionInterface(), nullptr);
    miller->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Form->CurrentTreeFile(), QStringLiteral("11111111.db"));
    EXPECT_TRUE(Child<QWidget>(*Form, "TreeLayout")->isVisible());
}
