/*
 * Tests the document grid geometry, the per-type icons and the documents page of a person: its
 * tiles, and adding, opening, saving, deleting and renaming stored documents. The fixture builds
 * an in-memory tree database with edits, an undo stack and settings kept in a scratch folder. It
 * replaces the page's opener and folder chooser with lambdas that only record what they get.
 * TEveryDialog answers the message boxes the page raises while a call blocks. Each test drives the
 * page through its buttons or methods, then checks the database, the tiles, the files written and
 * the undo stack.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <sys/stat.h>

#include "TestSupport.h"
#include "person/DocRect.h"
#include "person/DocumentFiles.h"
#include "person/DocumentsPage.h"
#include "person/MediaToolbar.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "treeview/TreeUndoStack.h"
#include "widgets/AppIcon.h"
#include "widgets/SlideOverlay.h"

namespace {

/// Answers every message box that opens while it lives with the button of
/// `buttonText`, keeping the boxes' texts and object names.
class TEveryDialog : public QObject
{
public:
    // The timer fires from whatever event loop runs, including the nested one of a box's exec(),
    // so a blocking box is still answered every 5 ms.
    explicit TEveryDialog(QString buttonText)
        : FButton(std::move(buttonText))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
            // Only a message box that is the active modal widget is handled; anything else is
            // skipped until the next tick.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box answered before is gone by now; a new one may reuse its
            // address, so the guard is a pointer that clears itself.
            if (!box || box == FLast.data())
                return;
            FLast = box;
            Texts << box->text();
            Names << box->objectName();
            // Mnemonic ampersands are removed before comparing, so "&Yes" matches "Yes"; a box
            // without a matching button is rejected, so it still closes.
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == FButton) {
                    b->click();
                    return;
                }
            box->reject();
        });
        FTimer.start();
    }
    // One entry per box answered, in the order the boxes came.
    QStringList Texts, Names;

private:
    QString FButton;
    QTimer FTimer;
    QPointer<QMessageBox> FLast;
};

// The table shows that a column needs more than 300 pixels: 601 and 900 give two columns, 901
// gives three. Zero width still gives one column. Height is 84 per row of tiles, so 7 tiles in 3
// columns make 3 rows, or 252.
TEST(DocRect, TheGridFollowsTheWidth)
{
    struct Case {
        int width, tiles, columns;
        double cell;
        int height;
    };
    const Case cases[] = {
        {0, 3, 1, 0, 252},      {300, 3, 1, 300, 252}, {301, 1, 1, 300, 84}, {601, 3, 2, 300, 168},
        {900, 4, 2, 449.5, 168}, {901, 0, 3, 300, 0},  {1000, 7, 3, 333, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.tiles << " tiles");
        const TDocGridGeometry g = DocGridGeometry(c.width, c.tiles);
        EXPECT_EQ(g.Columns, c.columns);
        EXPECT_DOUBLE_EQ(g.CellWidth, c.cell);
        EXPECT_EQ(g.Height, c.height);
    }
}

TEST(DocRect, EachTypeHasItsOwnIcon)
{
    // Fourteen known types, "jpeg" included; each maps to "doc_" plus the type, whatever its case.
    const QStringList types = {QStringLiteral("zip"), QStringLiteral("jpg"), QStringLiteral("html"),
                               QStringLiteral("png"), QStringLiteral("txt"), QStringLiteral("pdf"),
                               QStringLiteral("xls"), QStringLiteral("doc"), QStringLiteral("exe"),
                               QStringLiteral("xml"), QStringLiteral("avi"), QStringLiteral("mp4"),
                               QStringLiteral("mp3"), QStringLiteral("jpeg")};
    QSet<QString> names;
    for (const QString& type : types) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(DocTypeIconName(type), QStringLiteral("doc_") + type);
        EXPECT_EQ(DocTypeIconName(type.toUpper()), QStringLiteral("doc_") + type);
        names.insert(DocTypeIconName(type));
    }
    // An unknown type, an empty one or one that looks like a path all fall back to the generic
    // icon.
    for (const char* other : {"docx", "", "odt", "../pdf"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(DocTypeIconName(QString::fromUtf8(other)), QStringLiteral("doc_file"));
    }
    names.insert(QStringLiteral("doc_file"));
    // Fourteen type names plus doc_file make 15 distinct names; two types sharing an icon would
    // make the set smaller.
    ASSERT_EQ(names.size(), 15);
    // Every icon is there and draws something.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = ColourIcon(name);
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        // A 64 × 64 image has 4096 pixels; more than 500 with nonzero alpha shows that the icon is
        // not blank.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 500);
    }
}

/// A documents page over an in-memory tree with an undo stack, 700 × 500,
/// English. Kai has three documents; the system opener only records.
class DocumentsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        ASSERT_TRUE(Scratch.isValid());
        // Settings live in the scratch folder, so InitialDir written by the page can be read back
        // here.
        Settings = std::make_unique<TAppSettings>(Scratch.filePath(QStringLiteral("settings.db")));
        Db.OpenDB(QStringLiteral(":memory:"));
        Edits = std::make_unique<TTreeEdits>(Db, &Notifier);
        Undo = std::make_unique<TTreeUndoStack>(*Edits);
        Kai = Db.AddPerson(0);
        Lou = Db.AddPerson(1);
        // Stored in this order, these are Kai's first three documents, and the page lists them in
        // the same order. Report's 70000 bytes give it a size text other than zero.
        Letter = Store(Kai, "txt", "letter", "Dear Ada");
        Report = Store(Kai, "pdf", "report", QByteArray(70000, 'r'));
        Film = Store(Kai, "mp4", "wedding film", "film");
        Page = std::make_unique<TDocumentsPage>(*Edits, *Settings);
        Page->SetAnimationMs(0);
        // Files written for opening go under the scratch folder, so the folder and its contents
        // can be inspected.
        Page->TempRoot = Scratch.filePath(QStringLiteral("tmp"));
        QDir().mkpath(Page->TempRoot);
        Page->Opener = [this](const QString& path) { Opened << path; };
        // The chooser returns Folder and counts its calls; tests clear Folder to act as a
        // cancelled dialog.
        Page->ChooseFolder = [this] {
            ++FolderDialogs;
            return Folder;
        };
        Page->resize(700, 500);
        Page->LoadID(Kai);
        Page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    }
    void TearDown() override
    {
        // The page refers to Edits, and the undo stack is built over Edits, so they are released
        // in this order.
        Page.reset();
        Undo.reset();
        Edits.reset();
    }

    int Store(int person, const char* type, const char* description, const QByteArray& content)
    {
        return Db.AddDocument(person, QString::fromUtf8(type), QString::fromUtf8(description), content);
    }
    // Reads a document's content back from the database through an in-memory buffer.
    QByteArray Stored(int id)
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        Db.GetDocument(id, b);
        return b.data();
    }
    TIDList DocumentsOf(int person)
    {
        TIDList ids;
        Db.GetDocuments(person, ids);
        return ids;
    }
    TDocRect* Tile(int id) { return Page->Tile(id); }
    QAbstractButton* Btn(const char* name) { return Child<QAbstractButton>(*Page, name); }
    /// A click on the tile, and the queued action it starts.
    void ClickTile(int id)
    {
        QTest::mouseClick(Tile(id), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QCoreApplication::processEvents();
    }

    QTemporaryDir Scratch;
    std::unique_ptr<TAppSettings> Settings;
    TTreeDataBase Db;
    TTreeNotifier Notifier;
    std::unique_ptr<TTreeEdits> Edits;
    std::unique_ptr<TTreeUndoStack> Undo;
    std::unique_ptr<TDocumentsPage> Page;
    QStringList Opened;
    QString Folder;
    int FolderDialogs = 0;
    int Kai = 0, Lou = 0, Letter = 0, Report = 0, Film = 0;
};

TEST_F(DocumentsPageTest, TilesShowTheStoredDocumentsInTheGrid)
{
    ASSERT_EQ(Page->DocumentIDs(), QList<int>({Letter, Report, Film}));
    TDocRect* report = Tile(Report);
    EXPECT_EQ(report->Description(), QStringLiteral("report"));
    EXPECT_EQ(report->SizeText(), TreeUtils::SizeText(70000));
    EXPECT_EQ(report->IconName(), QStringLiteral("doc_pdf"));
    EXPECT_EQ(report->accessibleName(), QStringLiteral("report"));
    EXPECT_EQ(Tile(Film)->IconName(), QStringLiteral("doc_mp4"));
    // The name label shows the description in bold; the icon and edit button have fixed widths
    // from TDocRect.
    EXPECT_EQ(Child<QLabel>(*report, "NameLabel")->text(), QStringLiteral("report"));
    EXPECT_TRUE(Child<QLabel>(*report, "NameLabel")->font().bold());
    EXPECT_EQ(Child<QWidget>(*report, "SymbolGlyph")->width(), TDocRect::IconWidth);
    EXPECT_EQ(Child<QWidget>(*report, "EditBtn")->width(), TDocRect::ButtonWidth);
    EXPECT_EQ(Child<QWidget>(*report, "EditBtn")->accessibleName(), QStringLiteral("Edit description"));

    // Two columns at 700 (699 / 300), cells 84 high; one column when narrow.
    const int usable = Child<QScrollArea>(*Page, "DocumentGrid")->viewport()->width();
    // The grid is laid out in the scroll area's viewport, so its width, not the page's, decides
    // the columns.
    const TDocGridGeometry g = DocGridGeometry(usable, 3);
    ASSERT_EQ(g.Columns, 2);
    // Film, the third tile, wraps to the second row, one cell height plus the margin down.
    EXPECT_EQ(Tile(Film)->y(), TDocRect::CellHeight + TDocRect::Margin);
    // Report, the second tile, starts the second column at the rounded cell width plus the margin.
    EXPECT_EQ(Tile(Report)->x(), static_cast<int>(std::lround(g.CellWidth)) + TDocRect::Margin);
    Page->resize(360, 500);
    // The relayout after a resize arrives through events, so the check retries until it holds.
    QTRY_COMPARE(Tile(Report)->x(), TDocRect::Margin);
    EXPECT_EQ(Tile(Film)->y(), 2 * TDocRect::CellHeight + TDocRect::Margin);

    // Another person's page holds only that person's documents.
    Page->LoadID(Lou);
    EXPECT_TRUE(Page->DocumentIDs().isEmpty());
}

TEST_F(DocumentsPageTest, AddingFilesStoresTypeDescriptionAndContent)
{
    const QString in = Scratch.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    // The type is the last suffix in lower case, "pdf", and the description is the rest of the
    // name, "report.final".
    ASSERT_TRUE(WriteFileBytes(in + QStringLiteral("/report.final.PDF"), "%PDF-1.4 final"));
    // An empty file is still stored, with size 0.
    ASSERT_TRUE(WriteFileBytes(in + QStringLiteral("/empty.txt"), QByteArray()));
    Page->ChooseFiles = [&] {
        return QStringList{in + QStringLiteral("/report.final.PDF"), in + QStringLiteral("/empty.txt")};
    };
    Btn("AddBtn")->click();

    const TIDList ids = DocumentsOf(Kai);
    ASSERT_EQ(ids.size(), 5);
    // The three fixture documents come first, so the new ones are ids[3] and ids[4], in the order
    // chosen.
    const int report = ids[3], empty = ids[4];
    EXPECT_EQ(Db.GetDocumentType(report), QStringLiteral("pdf"));
    EXPECT_EQ(Db.GetDocumentDescription(report), QStringLiteral("report.final"));
    EXPECT_EQ(Stored(report), QByteArray("%PDF-1.4 final"));
    EXPECT_EQ(Db.GetDocumentSize(empty), 0);
    EXPECT_EQ(Stored(empty), QByteArray());
    EXPECT_EQ(Page->DocumentIDs(), QList<int>(ids.begin(), ids.end()));
    EXPECT_EQ(Tile(empty)->SizeText(), TreeUtils::SizeText(0));
    // The folder of the added files is remembered as InitialDir.
    EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), in);

    // One undo takes back one file.
    Undo->undo();
    EXPECT_EQ(DocumentsOf(Kai).size(), 4);
    EXPECT_EQ(Page->DocumentIDs().size(), 4);
}

TEST_F(DocumentsPageTest, FilesTooLargeOrUnreadableAreNamedAndTheOthersGoOn)
{
    const QString in = Scratch.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    const QString big = in + QStringLiteral("/big.bin");
    const QString small = in + QStringLiteral("/small.txt");
    ASSERT_TRUE(WriteFileBytes(big, QByteArray(5000, 'b')));
    ASSERT_TRUE(WriteFileBytes(small, "small"));
    // A file of this size is beyond what the tree file takes.
    Db.LengthLimit(2000);

    TEveryDialog answer(QStringLiteral("OK"));
    // The files are reported in the order given, too large first, then missing; the small file
    // after them is still stored.
    Page->AddFiles({big, in + QStringLiteral("/missing.doc"), small});
    ASSERT_EQ(answer.Texts.size(), 2);
    EXPECT_EQ(answer.Texts[0], Lang(TxtDocumentTooLarge).arg(big));
    // Only the start of the unreadable message is checked, with the path named in it.
    EXPECT_TRUE(answer.Texts[1].startsWith(Lang(TxtDocumentUnreadable).arg(in + QStringLiteral("/missing.doc"))));
    const TIDList ids = DocumentsOf(Kai);
    ASSERT_EQ(ids.size(), 4) << "only the small file is stored";
    EXPECT_EQ(Db.GetDocumentDescription(ids.last()), QStringLiteral("small"));
    // Only the stored file makes an undo step; rejected files leave none.
    EXPECT_EQ(Undo->count(), 1);
}

TEST_F(DocumentsPageTest, OpeningWritesIntoThePrivateFolderAndHandsItOn)
{
    ClickTile(Letter);
    ASSERT_EQ(Opened.size(), 1);
    const QString folder = DocumentFiles::PrivateOpenFolder(Page->TempRoot);
    // The file name is the description, a dot and the type, inside the private folder derived from
    // TempRoot.
    EXPECT_EQ(Opened[0], folder + QStringLiteral("/letter.txt"));
    EXPECT_EQ(ReadFileBytes(Opened[0]), QByteArray("Dear Ada"));
    struct stat st {};
    ::stat(QFile::encodeName(Opened[0]).constData(), &st);
    // Mode 0600 lets only the owner read and write the copy.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Enter on a focused tile opens it too; a file of the same name is replaced.
    const int again = Store(Kai, "txt", "letter", QByteArray(70000, 'r'));
    Page->LoadID(Kai);
    Tile(again)->setFocus();
    QTest::keyClick(Tile(again), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened[1], Opened[0]);
    EXPECT_EQ(ReadFileBytes(Opened[1]), QByteArray(70000, 'r'));

    // A hostile description from someone's tree file stays in the folder.
    const int evil = Store(Kai, "txt", "../../../evil", "x");
    Page->OpenDocument(evil);
    ASSERT_EQ(Opened.size(), 3);
    EXPECT_EQ(QFileInfo(Opened[2]).absolutePath(), folder);
    EXPECT_FALSE(QFileInfo::exists(Scratch.filePath(QStringLiteral("evil.txt"))));
}

TEST_F(DocumentsPageTest, AProgramIsNeverOpenedButCanBeSaved)
{
    // The type is txt, like Letter, which opens; here the content starting with #! is what keeps
    // it from opening.
    const int script = Store(Kai, "txt", "notes", "#!/bin/sh\necho owned\n");
    const int program = Store(Kai, "exe", "setup", "MZ");
    Folder = Scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(Folder);
    {
        // Answering No declines saving, so the folder chooser is never asked.
        TEveryDialog answer(QStringLiteral("No"));
        Page->OpenDocument(program);
        ASSERT_EQ(answer.Names, QStringList{QStringLiteral("NotOpenedDialog")});
        EXPECT_EQ(answer.Texts[0], Lang(TxtDocumentNotOpened).arg(QStringLiteral("setup.exe")));
    }
    EXPECT_EQ(FolderDialogs, 0);
    {
        // Answering Yes saves instead: the chooser is asked once and the copy lands in Folder.
        TEveryDialog answer(QStringLiteral("Yes"));
        Page->OpenDocument(script);
        EXPECT_EQ(answer.Names, QStringList{QStringLiteral("NotOpenedDialog")});
    }
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(FolderDialogs, 1);
    EXPECT_EQ(ReadFileBytes(Folder + QStringLiteral("/notes.txt")), QByteArray("#!/bin/sh\necho owned\n"));
    // The saved copy carries no owner execute bit.
    EXPECT_EQ(QFileInfo(Folder + QStringLiteral("/notes.txt")).permissions() & QFileDevice::ExeOwner, 0);
    // Nothing was written for opening either.
    const QString open = DocumentFiles::PrivateOpenFolder(Page->TempRoot);
    // Hidden files are listed too, so even a dot file left there would fail the check.
    EXPECT_TRUE(QDir(open).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DocumentsPageTest, SelectionSaveToAndDelete)
{
    using A = TMediaAction;
    TMediaToolbar* bar = Page->Toolbar();
    // Outside selection mode the file actions are disabled and the tiles show no check boxes.
    EXPECT_FALSE(bar->ActionEnabled(A::SaveTo));
    EXPECT_FALSE(Tile(Letter)->CheckBoxVisible());

    // In selection mode a click checks instead of opening.
    Btn("SelectModeBtn")->click();
    EXPECT_TRUE(bar->ActionEnabled(A::SaveTo));
    EXPECT_TRUE(bar->ActionEnabled(A::Delete));
    ASSERT_TRUE(Tile(Letter)->CheckBoxVisible());
    ClickTile(Letter);
    EXPECT_TRUE(Tile(Letter)->Checked());
    EXPECT_TRUE(Opened.isEmpty());

    // Two documents of the same description and type into one folder: the
    // first is written, the second left out, nothing overwritten.
    const int second = Store(Kai, "txt", "letter", "Second letter");
    Page->LoadID(Kai);
    Folder = Scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(Folder);
    // A file already in the target folder, to show that saving leaves it alone.
    ASSERT_TRUE(WriteFileBytes(Folder + QStringLiteral("/wedding film.mp4"), "already there"));
    Btn("SelectAllBtn")->click();
    ASSERT_TRUE(Tile(second)->Checked());
    Btn("SaveToBtn")->click();
    EXPECT_EQ(ReadFileBytes(Folder + QStringLiteral("/letter.txt")), QByteArray("Dear Ada"));
    EXPECT_EQ(ReadFileBytes(Folder + QStringLiteral("/report.pdf")), QByteArray(70000, 'r'));
    EXPECT_EQ(ReadFileBytes(Folder + QStringLiteral("/wedding film.mp4")), QByteArray("already there"));
    // Three files: the first letter, the report and the film that was already there; the second
    // letter is left out.
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), Folder);
    EXPECT_FALSE(bar->SelectMode());
    EXPECT_FALSE(Tile(Letter)->CheckBoxVisible());

    // A cancelled folder dialog ends selection mode too.
    Folder.clear();
    Btn("SelectAllBtn")->click();
    Btn("SaveToBtn")->click();
    EXPECT_FALSE(bar->SelectMode());

    // "Delete" asks first; one undo brings every deleted document back.
    Btn("SelectModeBtn")->click();
    ClickTile(Report);
    ClickTile(second);
    {
        TEveryDialog answer(QStringLiteral("Yes"));
        Btn("DeleteBtn")->click();
        EXPECT_EQ(answer.Texts, QStringList{Lang(TxtConfirmDeleteFiles)});
    }
    EXPECT_EQ(DocumentsOf(Kai), TIDList({Letter, Film}));
    EXPECT_EQ(Page->DocumentIDs(), QList<int>({Letter, Film}));
    EXPECT_FALSE(bar->SelectMode());
    Undo->undo();
    // One undo restores both, and the page lists them in id order with the second letter last.
    EXPECT_EQ(Page->DocumentIDs(), QList<int>({Letter, Report, Film, second}));
    EXPECT_EQ(Stored(Report), QByteArray(70000, 'r'));
}

TEST_F(DocumentsPageTest, TheEditButtonChangesTheDescription)
{
    QString asked;
    Page->AskDescription = [&](const QString& current) -> std::optional<QString> {
        asked = current;
        return QStringLiteral("Letter to Ada");
    };
    // The click on the edit button hands the current description to AskDescription and stores the
    // answer.
    QTest::mouseClick(Child<QWidget>(*Tile(Letter), "EditBtn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringLiteral("letter"));
    EXPECT_EQ(Db.GetDocumentDescription(Letter), QStringLiteral("Letter to Ada"));
    EXPECT_EQ(Tile(Letter)->Description(), QStringLiteral("Letter to Ada"));
    EXPECT_EQ(Tile(Letter)->accessibleName(), QStringLiteral("Letter to Ada"));
    EXPECT_TRUE(Opened.isEmpty()) << "the button does not open the document";

    // An answer of nullopt stands for a cancelled dialog and leaves the description as it is.
    Page->AskDescription = [](const QString&) -> std::optional<QString> { return std::nullopt; };
    Page->EditDescription(Letter);
    EXPECT_EQ(Db.GetDocumentDescription(Letter), QStringLiteral("Letter to Ada"));

    // The cancelled edit added no undo step, so one undo returns to the original "letter".
    Undo->undo();
    EXPECT_EQ(Tile(Letter)->Description(), QStringLiteral("letter"));
}

TEST_F(DocumentsPageTest, TheMenuRunsTheButtonsAndEscapeClosesIt)
{
    // The menu entries are the toolbar's "M" buttons; opening and closing are checked with
    // retries.
    Btn("MenuBtn")->click();
    TMediaToolbar* bar = Page->Toolbar();
    QTRY_VERIFY(bar->MenuOpen());
    // Escape reaches the drop-down through the entry that has the keyboard.
    QTest::keyClick(Btn("MAdd"), Qt::Key_Escape);
    QTRY_VERIFY(!bar->MenuOpen());

    Btn("MenuBtn")->click();
    QTRY_VERIFY(bar->MenuOpen());
    Btn("MSelectAll")->click();
    QTRY_VERIFY(!bar->MenuOpen());
    EXPECT_TRUE(bar->SelectMode());
    EXPECT_TRUE(Tile(Film)->Checked());
}

} // namespace
