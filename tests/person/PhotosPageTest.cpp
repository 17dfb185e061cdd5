/*
 * Tests the photos page of the person editor from import to display: files are added and stored
 * (small JPEGs kept as they are, large ones reduced, BMPs converted, bad files reported), then the
 * grid, selection mode, delete with undo, save-to, the single-view carousel, the note and time
 * editors and the drop-down menu are driven through their buttons and keys. The fixture extends
 * PersonFormTest: it adds one person, opens it, finds the TPhotosPage and switches to its tab.
 * Each test then either imports through AddFiles and waits for the import queue to drain, or
 * stores photos straight into the database and reopens the person so the page reloads them.
 */
#include <QBuffer>
#include <QDateEdit>
#include <QImageReader>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimeEdit>
#include <QUndoStack>
#include <QPointer>
#include <QMessageBox>

#include "PersonFormFixture.h"
#include "imaging/PictureOps.h"
#include "imaging/resizeimageunit.h"
#include "person/MediaToolbar.h"
#include "person/PhotoImport.h"
#include "person/PhotoRect.h"
#include "person/PhotoViewer.h"
#include "person/PhotosPage.h"
#include "widgets/SlideOverlay.h"

namespace {

/// A picture split into a red left half and a blue right half.
QImage Halves(int w, int h)
{
    // Format_RGB32 gives an opaque picture. The colour changes at w / 2, so a 600-wide picture is
    // red for x 0 to 299 and blue from 300.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
    return image;
}

QByteArray Encode(const QImage& image, const char* format)
{
    // The writer fills `bytes` through the buffer. A failed write only marks the test as failed,
    // and whatever was written is still returned. Quality 90 matters only for the lossy jpeg
    // calls.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

/// `jpeg` with an EXIF block saying "turn 90° clockwise to show" (orientation 6).
QByteArray WithOrientation6(const QByteArray& jpeg)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                              // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12); // Orientation, SHORT, 1, 6
    tiff += QByteArray(4, '\0');                                  // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The length field counts the payload plus its own two bytes and is written high byte first.
    // The payload here is 6 + 8 + 2 + 12 + 4 = 32 bytes, so the length is 34, written as 0 then
    // 34.
    const int length = static_cast<int>(payload.size()) + 2;
    app1 += static_cast<char>(length >> 8);
    app1 += static_cast<char>(length & 0xFF);
    app1 += payload;
    // The segment goes straight after the first two bytes, the JPEG start-of-image marker, ahead
    // of every segment the encoder wrote.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

/// Answers every message box that comes up with "OK", keeping their texts.
class TAnswerAll : public QObject
{
public:
    // Polling is used because a modal box runs its own event loop. The timer keeps firing inside
    // that loop, so boxes opened from deep inside the import are still seen.
    TAnswerAll()
    {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            // FLast keeps one box from being recorded twice while its click is still being
            // handled. QPointer turns null when that box is destroyed, so a later box never
            // compares equal to it.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == FLast)
                return;
            FLast = box;
            Texts << box->text();
            // The '&' mnemonic markers are removed before comparing. Only a button reading "OK" is
            // clicked: a box without one is still recorded but stays open.
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    b->click();
        });
        FTimer.start();
    }
    QStringList Texts;

private:
    QTimer FTimer;
    QPointer<QMessageBox> FLast;
};

class PhotosPageTest : public PersonFormTest
{
protected:
    // SetDelays(0, 0) lets the page's timed steps run without waiting. Index 5 is the tab the
    // photo tests show; a later test uses index 4 to leave it.
    void SetUp() override
    {
        PersonFormTest::SetUp();
        Person = Db->AddPerson(0);
        Open(Person);
        Page = Form->findChild<TPhotosPage*>();
        ASSERT_NE(Page, nullptr);
        Page->SetDelays(0, 0);
        Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    }

    // Files lives in a QTemporaryDir, so everything written is removed with the fixture. The path
    // is returned even if opening failed, with a failed expectation left behind.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    /// Adds the files and waits until every one was handed back.
    void AddAndWait(const QStringList& files)
    {
        // Import runs on its own, so QTRY_COMPARE keeps processing events until Pending reaches 0,
        // for at most 20 s. The bad-files test relies on failed and skipped files also leaving the
        // queue.
        Page->AddFiles(files);
        QTRY_COMPARE_WITH_TIMEOUT(Page->ImportQueue()->Pending(), 0, 20000);
    }

    /// A photo stored directly, with a thumbnail of `colour`.
    int StorePhoto(QRgb colour, const QImage& picture = QImage(8, 6, QImage::Format_RGB32))
    {
        // Import is bypassed here: the picture is filled with one colour, encoded and stored with
        // the fixed time 2000-01-01 00:00, which the time-editor test expects to read back. The
        // page only shows such photos after Open(Person) is called again.
        QImage p = picture;
        p.fill(colour);
        const QByteArray bytes = Encode(p, "jpeg");
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        return Db->AddPhoto(Person, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), stream, PictureOps::MakeThumbnail(p));
    }

    QByteArray StoredPhoto(int id)
    {
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        Db->GetPhoto(id, stream);
        return bytes;
    }

    // Sorting makes the list follow id order. Tests that compare ids[i] with the i-th file chosen
    // therefore rely on ids growing in the order photos are stored.
    TIDList Photos()
    {
        TIDList list;
        Db->GetPhotos(Person, list);
        std::sort(list.begin(), list.end());
        return list;
    }

    /// A button of the page's toolbar or drop-down.
    QAbstractButton* Btn(const char* name)
    {
        // findChild searches the whole page, so toolbar buttons and the entries of the drop-down
        // menu are found alike.
        auto* b = Page->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    QTemporaryDir Files;
    int Person = 0;
    TPhotosPage* Page = nullptr;
};

TEST_F(PhotosPageTest, SmallJpegIsStoredByteForByteAndALargeOneReduced)
{
    // Exactly two BusyChanged signals for a two-file import, true at the start and false at the
    // end, show that the overlay is raised once for the batch and not once per file.
    QSignalSpy busy(Page, &TPhotosPage::BusyChanged);
    const QByteArray small = Encode(Halves(600, 400), "jpeg");
    const QByteArray large = Encode(Halves(1600, 1200), "jpeg");
    AddAndWait({WriteFile(QStringLiteral("small.jpg"), small), WriteFile(QStringLiteral("large.JPEG"), large)});

    const TIDList ids = Photos();
    ASSERT_EQ(ids.size(), 2);
    // 600 × 400 is below the reduce size, so the file's bytes are kept unchanged.
    EXPECT_EQ(StoredPhoto(ids[0]), small);
    // The large one: resampled to 800 × 600 and encoded at quality 95.
    const QImage decoded = PictureOps::DecodePicture(large);
    // 1600 × 1200 with a reduce size of 800 halves both sides to 800 × 600. The comparison is byte
    // for byte, so it only holds while import uses this same resampler and quality 95 encoder.
    EXPECT_EQ(StoredPhoto(ids[1]), PictureOps::EncodeJpeg(ResampleImage(decoded, QSize(800, 600)), 95));
    EXPECT_EQ(QImage::fromData(StoredPhoto(ids[1])).size(), QSize(800, 600));
    // Tiles in the order chosen, and the overlay asked for and given back.
    EXPECT_EQ(Page->PhotoIDs(), QList<int>(ids.begin(), ids.end()));
    ASSERT_EQ(busy.size(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_FALSE(Child(QStringLiteral("ProgressLayout"))->isVisible());
    // Every photo edit is undoable as a whole.
    EXPECT_EQ(Undo->undoText(), QStringLiteral("Add photo"));
}

TEST_F(PhotosPageTest, BmpIsStoredAsJpegWithATransparentBarredThumbnail)
{
    // A standing 400 × 600 picture, so the thumbnail gets transparent bars on its sides.
    const QString bmp = WriteFile(QStringLiteral("tall.bmp"), Encode(Halves(400, 600), "bmp"));
    AddAndWait({bmp});
    const TIDList ids = Photos();
    ASSERT_EQ(ids.size(), 1);
    const QByteArray stored = StoredPhoto(ids[0]);
    EXPECT_TRUE(stored.startsWith("\xFF\xD8"));
    // format() reads the stored bytes themselves; no file name is involved, so this checks the
    // conversion to JPEG.
    EXPECT_EQ(QImageReader(new QBuffer(new QByteArray(stored))).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(400, 600));
    const QImage thumb = Db->GetThumbnail(ids[0]);
    ASSERT_EQ(thumb.size(), QSize(128, 128));
    // Probes at x 3 and x 124 sit near the left and right edges where the bars fall, and x 64 sits
    // in the picture itself.
    EXPECT_EQ(qAlpha(thumb.pixel(3, 64)), 0);
    EXPECT_EQ(qAlpha(thumb.pixel(124, 64)), 0);
    EXPECT_EQ(qAlpha(thumb.pixel(64, 64)), 255);
    // A BMP has no EXIF time: the file's own.
    EXPECT_EQ(Db->GetPhotoTime(ids[0], QDateTime()), PictureOps::FileCreationTime(bmp));
}

TEST_F(PhotosPageTest, JpegWithoutExifTimeGetsTheFileTime)
{
    const QString path = WriteFile(QStringLiteral("plain.jpg"), Encode(Halves(20, 10), "jpeg"));
    const QDateTime fileTime = PictureOps::FileCreationTime(path);
    // Checked first so that a system without file creation times fails here clearly, instead of
    // passing by comparing two invalid times.
    ASSERT_TRUE(fileTime.isValid());
    AddAndWait({path});
    ASSERT_EQ(Photos().size(), 1);
    EXPECT_EQ(Db->GetPhotoTime(Photos()[0], QDateTime()), fileTime);
}

TEST_F(PhotosPageTest, BadFilesAreReportedOrSkippedAndTheRestGoesOn)
{
    // A good JPEG, picture-less bytes under a .jpg name, a .txt file, a good BMP and a path that
    // does not exist. Only the broken picture and the missing file produce a box.
    const QStringList files = {
        WriteFile(QStringLiteral("a.jpg"), Encode(Halves(30, 20), "jpeg")),
        WriteFile(QStringLiteral("broken.jpg"), QByteArray("this is no picture")),
        WriteFile(QStringLiteral("notes.txt"), QByteArray("skipped without a word")),
        WriteFile(QStringLiteral("b.bmp"), Encode(Halves(30, 20), "bmp")),
        Files.filePath(QStringLiteral("missing.jpg")),
    };
    // Created before AddAndWait so that it is already polling when the first box opens during
    // import.
    TAnswerAll answers;
    AddAndWait(files);
    // The broken picture and the missing file, one box after the other.
    QTRY_COMPARE(answers.Texts.size(), 2);
    EXPECT_EQ(answers.Texts, QStringList({QStringLiteral("This file is not supported."),
                                          QStringLiteral("This file is not supported.")}));
    EXPECT_EQ(Photos().size(), 2);
    EXPECT_EQ(Page->PhotoIDs().size(), 2);
    EXPECT_FALSE(Child(QStringLiteral("ProgressLayout"))->isVisible());
}

TEST_F(PhotosPageTest, ManyFilesAreDecodedAFewAtATimeAndStoredInTheOrderChosen)
{
    const QRgb colours[] = {qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250), qRgb(250, 250, 0),
                            qRgb(0, 250, 250), qRgb(250, 0, 250), qRgb(250, 250, 250), qRgb(0, 0, 0)};
    QStringList files;
    for (int i = 0; i < 8; ++i) {
        // 900 × 700 is larger than the 800 reduce size, so every file is decoded and resampled,
        // which makes the parallel limit matter.
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(colours[i]);
        files << WriteFile(QStringLiteral("p%1.jpg").arg(i), Encode(image, "jpeg"));
    }
    // The queue's worker limit is lowered to 2; PeakParallel records the highest number of decodes
    // that ran at once.
    Page->ImportQueue()->MaxParallel = 2;
    AddAndWait(files);
    EXPECT_LE(Page->ImportQueue()->PeakParallel(), 2);
    const TIDList ids = Photos();
    ASSERT_EQ(ids.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Each colour is unique, so thumbnail i matching colour i proves files are stored in the
        // order chosen even if their decodes finish out of order. The tolerance of 12 allows for
        // JPEG loss.
        const QRgb centre = Db->GetThumbnail(ids[i]).pixel(64, 64);
        EXPECT_NEAR(qRed(centre), qRed(colours[i]), 12);
        EXPECT_NEAR(qGreen(centre), qGreen(colours[i]), 12);
        EXPECT_NEAR(qBlue(centre), qBlue(colours[i]), 12);
    }
}

TEST_F(PhotosPageTest, ExifOrientationTurnsThumbnailAndViewerButNotTheStoredFile)
{
    // 40 × 20 stored sideways, upright 20 × 40.
    const QByteArray sideways = WithOrientation6(Encode(Halves(40, 20), "jpeg"));
    // Larger than "ReduceSize": re-encoded upright (the encoder writes no
    // orientation, so the stored file is upright by its pixels).
    const QByteArray bigSideways = WithOrientation6(Encode(Halves(1600, 800), "jpeg"));
    AddAndWait({WriteFile(QStringLiteral("phone.jpg"), sideways), WriteFile(QStringLiteral("big.jpg"), bigSideways)});
    const TIDList ids = Photos();
    ASSERT_EQ(ids.size(), 2);

    // The small sideways file is stored byte for byte; only its thumbnail is turned.
    EXPECT_EQ(StoredPhoto(ids[0]), sideways);
    const QImage thumb = Db->GetThumbnail(ids[0]);
    // Turned upright, the picture is 20 × 40 and stands, so the probe at x 5 falls in a
    // transparent side bar while the top edge at (64, 5) is picture.
    EXPECT_EQ(qAlpha(thumb.pixel(5, 64)), 0);   // bars left and right: the picture stands
    EXPECT_EQ(qAlpha(thumb.pixel(64, 5)), 255);
    const QImage big = QImage::fromData(StoredPhoto(ids[1]));
    // 1600 × 800 turned is 800 × 1600; reducing the long edge to 800 gives 400 × 800. The decode
    // at the next line gives the same size, so no turn is applied a second time.
    EXPECT_EQ(big.size(), QSize(400, 800));
    EXPECT_EQ(PictureOps::DecodePicture(StoredPhoto(ids[1])).size(), QSize(400, 800));

    Page->OpenSingleView(ids[0]);
    EXPECT_EQ(Page->Viewer()->ActivePage()->View()->Picture().size(), QSize(20, 40));
}

TEST_F(PhotosPageTest, SelectAllTwiceLeavesSelectionOnWithNothingChecked)
{
    StorePhoto(qRgb(200, 0, 0));
    StorePhoto(qRgb(0, 200, 0));
    Open(Person);
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    ASSERT_EQ(Page->PhotoIDs().size(), 2);
    Btn("SelectAllBtn")->click();
    for (int id : Page->PhotoIDs()) {
        EXPECT_TRUE(Page->Tile(id)->CheckBoxVisible());
        EXPECT_TRUE(Page->Tile(id)->isChecked());
    }
    // The second click clears every tick but leaves selection mode on, with the boxes still shown.
    Btn("SelectAllBtn")->click();
    EXPECT_TRUE(Page->Toolbar()->SelectMode());
    for (int id : Page->PhotoIDs()) {
        EXPECT_TRUE(Page->Tile(id)->CheckBoxVisible());
        EXPECT_FALSE(Page->Tile(id)->isChecked());
    }
    // Delete and Save-to stay enabled in selection mode even with nothing ticked.
    EXPECT_TRUE(Btn("DeleteBtn")->isEnabled());
    EXPECT_TRUE(Btn("SaveToBtn")->isEnabled());
    // A click in selection mode ticks the tile instead of opening it.
    QTest::mouseClick(Page->Tile(Page->PhotoIDs()[1]), Qt::LeftButton);
    EXPECT_TRUE(Page->Tile(Page->PhotoIDs()[1])->isChecked());
    EXPECT_FALSE(Page->SingleView());
    // Off again: boxes hidden and cleared.
    Btn("SelectModeBtn")->click();
    for (int id : Page->PhotoIDs()) {
        EXPECT_FALSE(Page->Tile(id)->CheckBoxVisible());
        EXPECT_FALSE(Page->Tile(id)->isChecked());
    }
}

TEST_F(PhotosPageTest, DeleteRemovesTheCheckedPhotosAndUndoBringsThemBack)
{
    const int a = StorePhoto(qRgb(200, 0, 0));
    const int b = StorePhoto(qRgb(0, 200, 0));
    const int c = StorePhoto(qRgb(0, 0, 200));
    Open(Person);
    Btn("SelectModeBtn")->click();
    // In selection mode a click toggles the tile's tick instead of opening the photo.
    Page->Tile(a)->click();
    Page->Tile(c)->click();
    {
        // Answering "No" must leave all three photos in place.
        TDialogAnswer answer(QStringLiteral("No"));
        Btn("DeleteBtn")->click();
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(Photos().size(), 3);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        Btn("DeleteBtn")->click();
        EXPECT_TRUE(answer.Answered());
    }
    // Only the unticked photo remains, and deleting also ends selection mode.
    EXPECT_EQ(Photos(), TIDList({b}));
    EXPECT_EQ(Page->PhotoIDs(), QList<int>({b}));
    EXPECT_FALSE(Page->Toolbar()->SelectMode());
    EXPECT_FALSE(Btn("DeleteBtn")->isEnabled());

    // One undo brings back both deleted photos, showing they were removed as a single undo step.
    // The restored tiles come back unticked, without boxes.
    Undo->undo();
    EXPECT_EQ(Photos(), TIDList({a, b, c}));
    EXPECT_EQ(Page->PhotoIDs().size(), 3);
    EXPECT_FALSE(Page->Tile(a)->CheckBoxVisible());
}

TEST_F(PhotosPageTest, SaveToWritesEachCheckedPhotoUnderItsIdAndReplacesOldFiles)
{
    for (QRgb colour : {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)})
        StorePhoto(colour);
    Open(Person);
    // The save dialog is proposed a path inside InitialDir; the check at the end shows saving
    // leaves that setting as it was.
    Settings->SetString(QStringLiteral("InitialDir"), Files.path());
    const QList<int> order = Page->PhotoIDs();
    ASSERT_EQ(order.size(), 3);
    const auto pathOf = [this](int id) { return QDir(Files.path()).filePath(QString::number(id) + QStringLiteral(".jpeg")); };
    WriteFile(QString::number(order[0]) + QStringLiteral(".jpeg"), QByteArray("an older file"));
    QStringList proposed;
    // Replaces the file dialog: each call records the proposed <id>.jpeg path, and an empty return
    // cancels only that one file.
    Page->ChooseSaveFile = [&](const QString& path) {
        proposed << path;
        // The second dialog is cancelled.
        return proposed.size() == 2 ? QString() : path;
    };
    Btn("SelectAllBtn")->click();
    Btn("SaveToBtn")->click();
    // All three are proposed in grid order, so the cancel in the middle does not stop the third
    // save.
    ASSERT_EQ(proposed, QStringList({pathOf(order[0]), pathOf(order[1]), pathOf(order[2])}));
    for (int i : {0, 2}) {
        QFile f(proposed[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first file already existed with other content and now holds the stored bytes, so old
        // files are overwritten without asking.
        EXPECT_EQ(f.readAll(), StoredPhoto(order[i]));
    }
    EXPECT_FALSE(QFile::exists(proposed[1]));
    EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), Files.path());
    EXPECT_FALSE(Page->Toolbar()->SelectMode());
}

TEST_F(PhotosPageTest, TwoPhotosOpenTheSecondInTheCentreWithTheRightPageDisabled)
{
    const int first = StorePhoto(qRgb(200, 0, 0), QImage(80, 60, QImage::Format_RGB32));
    const int second = StorePhoto(qRgb(0, 200, 0), QImage(60, 80, QImage::Format_RGB32));
    Open(Person);
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    const QList<int> order = Page->PhotoIDs();
    ASSERT_EQ(order.size(), 2);
    QTest::mouseClick(Page->Tile(order[1]), Qt::LeftButton);
    ASSERT_TRUE(Page->SingleView());
    TPhotoViewer* v = Page->Viewer();
    // With two photos and the second opened, the carousel is {first, second, 0} with the centre
    // active, and the right page is disabled, as in the TCarousel::Open cases.
    EXPECT_EQ(v->Carousel().Pages, (std::array<int, 3>{order[0], order[1], 0}));
    EXPECT_EQ(v->Carousel().Active, 1);
    EXPECT_FALSE(v->Page(2)->isEnabled());
    EXPECT_EQ(v->ActivePage()->View()->Picture().size(), QImage::fromData(StoredPhoto(order[1])).size());

    // The single view's buttons, and the grid's disabled.
    for (const char* on : {"BackBtn", "NextBtn", "ZoomInBtn", "ZoomOutBtn", "MultiViewBtn", "MBack"})
        EXPECT_TRUE(Btn(on)->isEnabled()) << on;
    for (const char* off : {"AddBtn", "SaveToBtn", "DeleteBtn", "SelectModeBtn", "SelectAllBtn", "SingleViewBtn",
                            "MSingleView"})
        EXPECT_FALSE(Btn(off)->isEnabled()) << off;

    // Next is refused, Right too; Left and Back go to the first photo.
    Btn("NextBtn")->click();
    EXPECT_EQ(v->ActivePhotoID(), order[1]);
    QTest::keyClick(v, Qt::Key_Left);
    EXPECT_EQ(v->ActivePhotoID(), order[0]);
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_EQ(v->ActivePhotoID(), order[1]);

    // Zoom steps of 0.05 that never reach zero.
    const double fit = v->ActivePage()->View()->Scale();
    Btn("ZoomInBtn")->click();
    // One zoom step adds 0.05 to the fit scale.
    EXPECT_NEAR(v->ActivePage()->View()->Scale(), fit + 0.05, 1e-9);
    // 400 steps out go well past any fit scale, yet the scale stays above zero.
    for (int i = 0; i < 400; ++i)
        Btn("ZoomOutBtn")->click();
    EXPECT_GT(v->ActivePage()->View()->Scale(), 0.0);

    // Another page of the editor brings the grid back.
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(4);
    EXPECT_FALSE(Page->SingleView());
    EXPECT_TRUE(Btn("SingleViewBtn")->isEnabled());
    EXPECT_FALSE(Btn("BackBtn")->isEnabled());
    (void)first;
    (void)second;
}

TEST_F(PhotosPageTest, NoteAndTimeEditorsWriteTheActivePhoto)
{
    const int id = StorePhoto(qRgb(200, 0, 0), QImage(80, 60, QImage::Format_RGB32));
    Open(Person);
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    Page->OpenSingleView(id);
    TPhotoViewPage* page = Page->Viewer()->ActivePage();
    EXPECT_EQ(page->NoteLine()->text(), QStringLiteral("Edit description"));

    page->NoteLine()->click();
    auto* note = Child<TSlideOverlay>(QStringLiteral("PhotoNoteLayout"));
    ASSERT_TRUE(note->IsOpen());
    auto* save = Child<QPushButton>(QStringLiteral("PhotoNoteLayout"), QStringLiteral("SavePhotoNoteBtn"));
    // Save is disabled until the text differs from the stored note.
    EXPECT_FALSE(save->isEnabled());
    auto* memo = Child<QPlainTextEdit>(QStringLiteral("PhotoNoteMemo"));
    QTest::keyClicks(memo, QStringLiteral("At the lake"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("with Anna"));
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_EQ(Db->GetPhotoNote(id), QStringLiteral("At the lake\nwith Anna"));
    // A multi-line note shows its first line followed by "...", and the tile's accessible name
    // takes that first line alone.
    EXPECT_EQ(page->NoteLine()->text(), QStringLiteral("At the lake..."));
    EXPECT_FALSE(note->IsOpen());
    EXPECT_EQ(Page->Tile(id)->accessibleName(), QStringLiteral("At the lake"));

    // Escape leaves the note editor without saving.
    page->NoteLine()->click();
    ASSERT_TRUE(note->IsOpen());
    QTest::keyClicks(memo, QStringLiteral(" lost"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(note->IsOpen());
    EXPECT_EQ(Db->GetPhotoNote(id), QStringLiteral("At the lake\nwith Anna"));

    // Time: Escape leaves it, Enter saves it.
    page->TimeLine()->click();
    auto* time = Child<TSlideOverlay>(QStringLiteral("PhotoTimeLayout"));
    ASSERT_TRUE(time->IsOpen());
    // The editor starts from the time StorePhoto gave the photo.
    EXPECT_EQ(Child<QDateEdit>(QStringLiteral("PhotoDate"))->date(), QDate(2000, 1, 1));
    Child<QDateEdit>(QStringLiteral("PhotoDate"))->setDate(QDate(1961, 8, 13));
    QTest::keyClick(Child<QDateEdit>(QStringLiteral("PhotoDate")), Qt::Key_Escape);
    EXPECT_FALSE(time->IsOpen());
    EXPECT_EQ(Db->GetPhotoTime(id, QDateTime()), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    page->TimeLine()->click();
    Child<QDateEdit>(QStringLiteral("PhotoDate"))->setDate(QDate(1961, 8, 13));
    Child<QTimeEdit>(QStringLiteral("PhotoTime"))->setTime(QTime(6, 7, 8));
    QTest::keyClick(Child<QDateEdit>(QStringLiteral("PhotoDate")), Qt::Key_Return);
    EXPECT_FALSE(time->IsOpen());
    const QDateTime stored(QDate(1961, 8, 13), QTime(6, 7, 8));
    EXPECT_EQ(Db->GetPhotoTime(id, QDateTime()), stored);
    EXPECT_EQ(page->TimeLine()->text(),
              QLocale().toString(stored.date(), QLocale::LongFormat) + QStringLiteral(" ")
                  + QLocale().toString(stored.time(), QLocale::LongFormat));

    // The last undoable edit is the time change, so undo removes 1961 from the time line.
    Undo->undo();
    EXPECT_EQ(page->TimeLine()->text().contains(QStringLiteral("1961")), false);
}

TEST_F(PhotosPageTest, MenuDropsDownOverThePageAndEscapeClosesIt)
{
    StorePhoto(qRgb(200, 0, 0));
    Open(Person);
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    QTest::mouseClick(Btn("MenuBtn"), Qt::LeftButton);
    auto* menu = Child<TSlideOverlay>(QStringLiteral("PhotoMenuLayout"));
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(menu->Panel()->height(), 200);
    // The drop-down panel sits 10 pixels in from the page's left and is taller than 200 pixels.
    EXPECT_EQ(menu->Panel()->geometry().left(), 10);
    EXPECT_TRUE(Btn("MSingleView")->isVisible());
    // Escape goes to whichever widget has focus once the menu opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(menu->IsOpen());
    // Entries run their action and close the drop-down.
    QTest::mouseClick(Btn("MenuBtn"), Qt::LeftButton);
    Btn("MSingleView")->click();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Page->SingleView());
}

TEST_F(PhotosPageTest, GridFollowsTheWidthAndTilesAreNamed)
{
    for (int i = 0; i < 5; ++i)
        StorePhoto(qRgb(40 * i, 0, 0));
    Open(Person);
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(5);
    auto* grid = Child<QScrollArea>(QStringLiteral("PhotoGrid"));
    const int usable = grid->viewport()->width();
    const QList<int> ids = Page->PhotoIDs();
    // Columns follow the 128-pixel thumbnail size. The tiles share the remaining width, so each is
    // about usable / columns wide and square, and the second tile starts right where the first
    // ends.
    const int columns = usable / 128;
    ASSERT_GT(columns, 0);
    EXPECT_NEAR(Page->Tile(ids[0])->width(), usable / columns, 1);
    EXPECT_EQ(Page->Tile(ids[0])->width(), Page->Tile(ids[0])->height());
    EXPECT_EQ(Page->Tile(ids[1])->x(), Page->Tile(ids[0])->width());
    // A photo without a note is named "Photo ..." for screen readers, and tiles accept Tab focus,
    // so Enter can open them.
    EXPECT_TRUE(Page->Tile(ids[0])->accessibleName().startsWith(QStringLiteral("Photo ")));
    EXPECT_EQ(Page->Tile(ids[0])->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Enter on a tile opens it.
    QTest::keyClick(Page->Tile(ids[2]), Qt::Key_Return);
    EXPECT_TRUE(Page->SingleView());
    EXPECT_EQ(Page->Viewer()->ActivePhotoID(), ids[2]);
}

} // namespace
