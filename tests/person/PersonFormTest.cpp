/*
 * Exercises the person editor on its own over a scratch tree file. Each test adds people straight
 * through the store, opens the editor, drives its widgets by object name and checks both what the
 * file holds and what the window shows. Writes are observed through the notifier's PersonChanged
 * and CoupleChanged signals and through the fixture's undo stack. TDialogAnswer objects answer the
 * message boxes raised by deleting and by refused pictures. Portraits are compared with
 * SamePixels.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

#include "PersonFormFixture.h"
#include "gedcom/GedComUtils.h"
#include "person/InlineField.h"
#include "treeview/TreeStyle.h"

namespace {

// Both images are converted to ARGB32 first, so the comparison rests on pixels alone, whatever
// format each side was produced in.
bool SamePixels(QImage a, QImage b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The label's pixmap is what the window actually shows, and the tests compare it with a picture
// scaled to the label's size.
QImage PortraitShown(QLabel* portrait)
{
    return portrait->pixmap().toImage();
}

} // namespace

TEST_F(PersonFormTest, EmptyPersonShowsEmptyFieldsMaleAliveAndTheMaleDefaultPicture)
{
    const int id = Db->AddPerson(0);
    // AddPerson stores a gender; a person missing every field reads as male.
    Db->SetPersonString(id, QStringLiteral("FIRSTNAME"), QString());
    Open(id);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Personal data"));
    for (const char* name : {"FirstName", "MiddleName", "Surname", "MarriedName", "BirthPlace", "DeathPlace"}) {
        SCOPED_TRACE(name);
        auto* field = Child<TInlineField>(QString::fromLatin1(name));
        EXPECT_EQ(field->Text(), QString());
        EXPECT_FALSE(field->Editing());
    }
    EXPECT_EQ(Child<TDateField>(QStringLiteral("BirthDate"))->Text(), QString());
    EXPECT_TRUE(Child<QRadioButton>(QStringLiteral("Male"))->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(QStringLiteral("Alive"))->isChecked());
    // Alive is checked, so both death rows are hidden.
    EXPECT_FALSE(Child(QStringLiteral("DeathDate"))->isVisible());
    EXPECT_FALSE(Child(QStringLiteral("DeathPlace"))->isVisible());
    // With no stored photo, the label shows the male default picture scaled to the label's size
    // with its aspect ratio kept.
    EXPECT_TRUE(SamePixels(PortraitShown(Child<QLabel>(QStringLiteral("Portrait"))),
                           DefaultPicture(0).scaled(Child<QLabel>(QStringLiteral("Portrait"))->size(),
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // There are seven pages, with the note at index 4, which later tests switch to directly.
    EXPECT_EQ(Child<QTabWidget>(QStringLiteral("Pages"))->count(), 7);
    EXPECT_EQ(Child<QTabWidget>(QStringLiteral("Pages"))->tabText(4), QStringLiteral("Note"));
}

TEST_F(PersonFormTest, InlineFieldsWriteOnConfirmAndDropUnconfirmedText)
{
    const int id = Db->AddPerson(0);
    Db->SetPersonString(id, QStringLiteral("SURNAME"), QStringLiteral("Old"));
    Open(id);
    // The spy starts after loading, so it counts only the confirmations below: one PersonChanged
    // per confirmed field, five in all, the first carrying the person's id.
    QSignalSpy changed(Notifier.get(), &TTreeNotifier::PersonChanged);

    // byEnter alternates the two ways of confirming a field: Return in the line edit, or a second
    // click on the field's button.
    struct Case { const char* field; const char* column; bool byEnter; };
    const Case cases[] = {
        {"FirstName", "FIRSTNAME", true}, {"MiddleName", "MIDDLENAME", false}, {"Surname", "SURNAME", true},
        {"MarriedName", "MARRYNAME", false}, {"BirthPlace", "BIRTHPLACE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString name = QString::fromLatin1(c.field);
        QTest::mouseClick(Child<QAbstractButton>(name, QStringLiteral("Button")), Qt::LeftButton);
        auto* edit = Child<QLineEdit>(name, QStringLiteral("Edit"));
        ASSERT_TRUE(edit->isVisible());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_FALSE(Child<QLabel>(name, QStringLiteral("Label"))->isVisible());
        // Selecting everything first makes the typed text replace the stored value, for example
        // Surname's "Old".
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Typed ") + name);
        if (c.byEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(Child<QAbstractButton>(name, QStringLiteral("Button")), Qt::LeftButton);
        EXPECT_EQ(Stored(id, c.column), QStringLiteral("Typed ") + name);
        EXPECT_EQ(Child<TInlineField>(name)->Text(), QStringLiteral("Typed ") + name);
        EXPECT_FALSE(edit->isVisible());
    }
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.first().first().toInt(), id);

    // Typed, never confirmed, window closed and opened again.
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("FirstName"), QStringLiteral("Button")), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(QStringLiteral("FirstName"), QStringLiteral("Edit")), QStringLiteral("Lost"));
    // Closing the window with a field still being edited must drop the typed text. After
    // reopening, the file and the field hold the last confirmed value, and the field is back in
    // label mode.
    Form->close();
    Open(id);
    EXPECT_EQ(Stored(id, "FIRSTNAME"), QStringLiteral("Typed FirstName"));
    EXPECT_FALSE(Child<TInlineField>(QStringLiteral("FirstName"))->Editing());
    EXPECT_TRUE(Child(QStringLiteral("FirstName"), QStringLiteral("Label"))->isVisible());
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("FirstName"))->Text(), QStringLiteral("Typed FirstName"));
}

TEST_F(PersonFormTest, PastedLongNameStoresTheFirst255Characters)
{
    const int id = Db->AddPerson(0);
    Open(id);
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("Surname"), QStringLiteral("Button")), Qt::LeftButton);
    auto* edit = Child<QLineEdit>(QStringLiteral("Surname"), QStringLiteral("Edit"));
    const QString pasted(10000, QLatin1Char('x'));
    // insert puts all 10000 characters in at once, as a paste does. After Return, the file must
    // hold only the first 255 of them.
    edit->insert(pasted);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Stored(id, "SURNAME"), pasted.left(255));
}

TEST_F(PersonFormTest, GenderWritesAndSwapsTheDefaultPictureOnlyWithoutAPortrait)
{
    const int plain = Db->AddPerson(0);
    const int withPhoto = Db->AddPerson(0);
    // The second person's 30 × 40 photo means its portrait is no default picture, so a gender
    // change must leave it alone.
    QImage photo(30, 40, QImage::Format_ARGB32);
    photo.fill(Qt::darkCyan);
    Db->SetPersonPhoto(withPhoto, photo);
    auto* portrait = Child<QLabel>(QStringLiteral("Portrait"));

    Open(plain);
    // Clicking Female writes gender 1 at once. With no photo stored, the portrait swaps to the
    // female default picture.
    Child<QRadioButton>(QStringLiteral("Female"))->click();
    EXPECT_EQ(Db->GetPersonInteger(plain, QStringLiteral("GENDER"), -1), 1);
    EXPECT_TRUE(SamePixels(PortraitShown(portrait), DefaultPicture(1).scaled(portrait->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Child<QRadioButton>(QStringLiteral("Male"))->click();
    EXPECT_EQ(Db->GetPersonInteger(plain, QStringLiteral("GENDER"), -1), 0);

    Open(withPhoto);
    const QImage before = PortraitShown(portrait);
    Child<QRadioButton>(QStringLiteral("Female"))->click();
    EXPECT_EQ(Db->GetPersonInteger(withPhoto, QStringLiteral("GENDER"), -1), 1);
    EXPECT_TRUE(SamePixels(PortraitShown(portrait), before));

    // Loading a female person checks "Female" without writing anything.
    QSignalSpy changed(Notifier.get(), &TTreeNotifier::PersonChanged);
    // The spy starts before this load, so any write triggered by "Female" being checked during
    // loading would be counted.
    Open(withPhoto);
    EXPECT_TRUE(Child<QRadioButton>(QStringLiteral("Female"))->isChecked());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PersonFormTest, AliveCollapsesTheDeathRowsAndKeepsTheStoredDeathData)
{
    const int id = Db->AddPerson(0);
    Db->SetPersonString(id, QStringLiteral("DEATHDATE"), QStringLiteral("31 DEC 1999"));
    Db->SetPersonString(id, QStringLiteral("DEATHPLACE"), QStringLiteral("Bern"));
    Open(id);
    auto* alive = Child<QCheckBox>(QStringLiteral("Alive"));
    ASSERT_TRUE(alive->isChecked());
    EXPECT_FALSE(Child(QStringLiteral("DeathDate"))->isVisible());

    // Unchecking Alive stores ALIVE as false and shows the death rows with the stored data. The
    // date "31 DEC 1999" is shown as "31. December 1999".
    alive->click();
    EXPECT_FALSE(Db->GetPersonBoolean(id, QStringLiteral("ALIVE"), true));
    EXPECT_TRUE(Child(QStringLiteral("DeathDate"))->isVisible());
    EXPECT_EQ(Child<TDateField>(QStringLiteral("DeathDate"))->Text(), QStringLiteral("31. December 1999"));
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("DeathPlace"))->Text(), QStringLiteral("Bern"));
    const int shownHeight = Child(QStringLiteral("PersonContent"))->height();

    // Checking Alive again hides the rows but leaves DEATHDATE and DEATHPLACE in the file as they
    // were.
    alive->click();
    EXPECT_TRUE(Db->GetPersonBoolean(id, QStringLiteral("ALIVE"), false));
    EXPECT_EQ(Stored(id, "DEATHDATE"), QStringLiteral("31 DEC 1999"));
    EXPECT_EQ(Stored(id, "DEATHPLACE"), QStringLiteral("Bern"));
    // Collapsed rows stay collapsed through a re-layout at another width.
    for (const int width : {360, 480, 650, 1000}) {
        SCOPED_TRACE(width);
        Form->resize(width, 600);
        QTRY_COMPARE(Form->width(), width);
        EXPECT_FALSE(Child(QStringLiteral("DeathDate"))->isVisible());
        EXPECT_FALSE(Child(QStringLiteral("DeathPlace"))->isVisible());
    }
    Form->resize(800, 600);
    QTRY_COMPARE(Form->width(), 800);
    // Adding 1 turns this into a less-or-equal check: back at 800 wide, the content may not be
    // taller than it was with the death rows shown.
    EXPECT_LT(Child(QStringLiteral("PersonContent"))->height(), shownHeight + 1);
}

TEST_F(PersonFormTest, BirthAndDeathDatesGoThroughTheDateDialog)
{
    const int id = Db->AddPerson(0);
    // The person is not alive, so the death date row is visible and its button can be clicked
    // below.
    Db->SetPersonBoolean(id, QStringLiteral("ALIVE"), false);
    Db->SetPersonString(id, QStringLiteral("DEATHDATE"), QStringLiteral("BET 1900 AND 1910"));
    Open(id);
    auto* overlay = Child(QStringLiteral("DateLayout"));

    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("BirthDate"), QStringLiteral("Button")), Qt::LeftButton);
    ASSERT_TRUE(overlay->isVisible());
    // The BirthDate button opens mode 1, the mode the tree tests use for the birth date.
    EXPECT_EQ(Form->SelectDateMode(), 1);
    // The qualifier dqAfter with year 1900 is saved as "AFT 1900" and shown as "After 1900".
    Child<QComboBox>(QStringLiteral("Qualifier"))->setCurrentIndex(dqAfter);
    Child<QSpinBox>(QStringLiteral("Year1"))->setValue(1900);
    // A second open while the dialog is up changes nothing.
    Form->OpenDateMenu(QStringLiteral("1 JAN 2000"), 2, 0);
    EXPECT_EQ(Form->SelectDateMode(), 1);
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
    EXPECT_EQ(Stored(id, "BIRTHDATE"), QStringLiteral("AFT 1900"));
    EXPECT_EQ(Child<TDateField>(QStringLiteral("BirthDate"))->Text(), QStringLiteral("After 1900"));
    QTRY_VERIFY(!overlay->isVisible());

    // The death date opens on its own text; Cancel writes nothing.
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("DeathDate"), QStringLiteral("Button")), Qt::LeftButton);
    // The dialog parses the stored "BET 1900 AND 1910", so the qualifier is dqBetween and Year2
    // holds 1910; Cancel then drops the change to 1920.
    EXPECT_EQ(Child<QComboBox>(QStringLiteral("Qualifier"))->currentIndex(), dqBetween);
    EXPECT_EQ(Child<QSpinBox>(QStringLiteral("Year2"))->value(), 1910);
    Child<QSpinBox>(QStringLiteral("Year2"))->setValue(1920);
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("CancelDate")), Qt::LeftButton);
    EXPECT_EQ(Stored(id, "DEATHDATE"), QStringLiteral("BET 1900 AND 1910"));
    QTRY_VERIFY(!overlay->isVisible());

    // Escape closes it as Cancel does.
    Form->OpenDateMenu(QStringLiteral("1 JAN 2000"), 2, 0);
    ASSERT_TRUE(overlay->isVisible());
    QTest::keyClick(Child(QStringLiteral("Qualifier")), Qt::Key_Escape);
    QTRY_VERIFY(!overlay->isVisible());
    EXPECT_EQ(Stored(id, "DEATHDATE"), QStringLiteral("BET 1900 AND 1910"));

    // Enter in the year confirms it and saves.
    Form->OpenDateMenu(QStringLiteral("BET 1900 AND 1910"), 2, 0);
    auto* year = Child<QSpinBox>(QStringLiteral("Year1"));
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("1899"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(Stored(id, "DEATHDATE"), QStringLiteral("BET 1899 AND 1910"));
    QTRY_VERIFY(!overlay->isVisible());
}

TEST_F(PersonFormTest, CoupleDateModesWriteTheCouple)
{
    const int a = Db->AddPerson(0);
    const int b = Db->AddPerson(1);
    const int couple = Db->AddCouple(a, b);
    Open(a);
    struct Case { int mode; const char* column; };
    // Mode 3 writes the couple's MARRIEDDATE and mode 4 its DIVORCEDDATE. The couple id is passed
    // as the third argument.
    for (const Case c : {Case{3, "MARRIEDDATE"}, Case{4, "DIVORCEDDATE"}}) {
        SCOPED_TRACE(c.mode);
        // Each round waits for the previous dialog to close, because opening while it is up
        // changes nothing.
        QTRY_VERIFY(!Child(QStringLiteral("DateLayout"))->isVisible());
        QSignalSpy written(Notifier.get(), &TTreeNotifier::CoupleChanged);
        Form->OpenDateMenu(QStringLiteral("ABT 1920"), c.mode, couple);
        EXPECT_EQ(Form->SelectCoupleID(), couple);
        EXPECT_EQ(Child<QComboBox>(QStringLiteral("Qualifier"))->currentIndex(), dqAbout);
        // Month index 6 applied to "ABT 1920" saves "ABT JUN 1920", with exactly one CoupleChanged
        // carrying the couple id.
        Child<QComboBox>(QStringLiteral("Month1"))->setCurrentIndex(6);
        QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
        EXPECT_EQ(Db->GetCoupleString(couple, QString::fromLatin1(c.column), QString()), QStringLiteral("ABT JUN 1920"));
        ASSERT_EQ(written.count(), 1);
        EXPECT_EQ(written.first().at(0).toInt(), couple);
    }
    // Neither couple date may touch the person's own birth date.
    EXPECT_EQ(Stored(a, "BIRTHDATE"), QString());
}

TEST_F(PersonFormTest, NoteRoundTripsWithNewlinesAndTakesTheFocus)
{
    const int id = Db->AddPerson(0);
    Db->SetPersonNote(id, QStringLiteral("first\nsecond"));
    Open(id);
    auto* pages = Child<QTabWidget>(QStringLiteral("Pages"));
    auto* memo = Child<QPlainTextEdit>(QStringLiteral("NoteMemo"));
    auto* save = Child<QAbstractButton>(QStringLiteral("NotePage"), QStringLiteral("SaveNoteBtn"));
    // The stored "first\nsecond" loads as two text blocks, and Save starts disabled because
    // nothing has changed yet.
    EXPECT_EQ(memo->document()->blockCount(), 2);
    EXPECT_FALSE(save->isEnabled());

    // Switching to page 4, the note, must give the memo focus.
    pages->setCurrentIndex(4);
    QTRY_VERIFY(memo->hasFocus());
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("third"));
    EXPECT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(Db->GetPersonNote(id), QStringLiteral("first\nsecond\nthird"));
    EXPECT_FALSE(save->isEnabled());

    // Unsaved text goes with the next load.
    QTest::keyClicks(memo, QStringLiteral(" lost"));
    // Reloading drops the unsaved " lost" and returns the pages to index 0.
    Open(id);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond\nthird"));
    EXPECT_EQ(pages->currentIndex(), 0) << "every load starts on the Person page";
}

TEST_F(PersonFormTest, EachWidthHasItsArrangement)
{
    const int id = Db->AddPerson(0);
    Open(id);
    auto* portrait = Child(QStringLiteral("Portrait"));
    auto* buttons = Child(QStringLiteral("ShowInTreeBtn"));
    auto* first = Child(QStringLiteral("FirstName"));
    QLabel* firstCaption = nullptr;
    // The caption is found by its English text among PersonContent's direct children.
    for (QLabel* l : Child(QStringLiteral("PersonContent"))->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("First name:"))
            firstCaption = l;
    ASSERT_NE(firstCaption, nullptr);
    struct Case { int width; bool captionLeft; bool gridRightOfPortrait; bool buttonsRightOfPortrait; };
    // At 1280, the caption sits left of its field and the grid right of the portrait. At 650, the
    // caption is no longer left of the field. At 480, the grid is no longer beside the portrait
    // but the buttons are. At 360, neither is.
    const Case cases[] = {
        {1280, true, true, false}, {650, false, true, false}, {480, false, false, true}, {360, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Form->resize(c.width, 700);
        QTRY_COMPARE(Form->width(), c.width);
        EXPECT_EQ(firstCaption->geometry().right() < first->geometry().left(), c.captionLeft);
        EXPECT_EQ(first->geometry().left() > portrait->geometry().right(), c.gridRightOfPortrait);
        EXPECT_EQ(buttons->geometry().left() > portrait->geometry().right(), c.buttonsRightOfPortrait);
        // The portrait keeps a 3:4 ratio through integer division: width 150 gives height 200, and
        // so does width 151.
        EXPECT_EQ(portrait->height(), portrait->width() / 3 * 4);
        // No field may reach past the scroll area's viewport, and the first name keeps at least 10
        // pixels from the content's left edge.
        EXPECT_LE(first->geometry().right(), Child<QScrollArea>(QStringLiteral("PersonPage"))->viewport()->width());
        auto* content = Child(QStringLiteral("PersonContent"));
        EXPECT_EQ(content->findChild<QWidget*>(QStringLiteral("FirstName"))->x() >= 10, true);
    }
}

TEST_F(PersonFormTest, PortraitIsCroppedFromTheFrameAndStored)
{
    const int id = Db->AddPerson(1);
    // Four quadrants of plain colours; the frame takes the middle of the
    // picture, so the stored portrait shows all four in its corners.
    QImage picture(120, 160, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelColor(x, y, x < 60 ? (y < 80 ? Qt::red : Qt::blue) : (y < 80 ? Qt::green : Qt::yellow));
    const QString file = Home.Path() + QStringLiteral("/portrait.png");
    ASSERT_TRUE(picture.save(file));
    Open(id);
    // ShowPhotoCrop returns true when it could read the file and shows the crop overlay.
    ASSERT_TRUE(Form->ShowPhotoCrop(file));
    auto* crop = Child(QStringLiteral("CropLayout"));
    EXPECT_TRUE(crop->isVisible());
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("CropDoneBtn")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Db->GetPersonPhoto(id).isNull(), 10000);
    const QImage stored = Db->GetPersonPhoto(id);
    // Stored portraits are 225 × 300. Sampling 20 pixels in from each corner finds the four
    // quadrant colours, so the frame is centred on the picture.
    EXPECT_EQ(stored.size(), QSize(225, 300));
    EXPECT_EQ(stored.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(stored.pixelColor(205, 20), QColor(Qt::green));
    EXPECT_EQ(stored.pixelColor(20, 280), QColor(Qt::blue));
    EXPECT_EQ(stored.pixelColor(205, 280), QColor(Qt::yellow));
    // The picture is narrower than the viewer and centred in it: the frame
    // in the middle shows picture on every edge, no empty strip.
    for (const QPoint p : {QPoint(1, 150), QPoint(223, 150), QPoint(112, 1), QPoint(112, 298)})
        EXPECT_EQ(stored.pixelColor(p).alpha(), 255) << p.x() << "," << p.y();
    // The shown portrait is compared only once the progress overlay is gone.
    QTRY_VERIFY(!Child(QStringLiteral("ProgressLayout"))->isVisible());
    EXPECT_TRUE(SamePixels(PortraitShown(Child<QLabel>(QStringLiteral("Portrait"))),
                           stored.scaled(Child<QLabel>(QStringLiteral("Portrait"))->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // A gender change keeps the portrait now.
    Child<QRadioButton>(QStringLiteral("Male"))->click();
    EXPECT_FALSE(Db->GetPersonPhoto(id).isNull());
}

TEST_F(PersonFormTest, UnusablePicturesAreRefusedAndNothingIsStored)
{
    const int id = Db->AddPerson(0);
    Open(id);
    const QString garbage = Home.Path() + QStringLiteral("/garbage.jpg");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 not really a picture");
    }
    // One file holds bytes no picture can be read from, and the other name points to no file. Both
    // must raise the "not supported" message, return false and leave the crop hidden.
    for (const QString& file : {garbage, Home.Path() + QStringLiteral("/missing.png")}) {
        SCOPED_TRACE(file.toStdString());
        TDialogAnswer answer(QStringLiteral("OK"));
        EXPECT_FALSE(Form->ShowPhotoCrop(file));
        // Answered shows that a message box was actually raised and answered with OK.
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(answer.Text(), QStringLiteral("This file is not supported."));
        EXPECT_FALSE(Child(QStringLiteral("CropLayout"))->isVisible());
    }
    // A sliver of a picture still gives a sound portrait, transparent
    // where the frame reaches past the picture, without building the
    // frame's thousands of empty pixels first.
    QImage sliver(1, 20000, QImage::Format_RGB32);
    sliver.fill(Qt::magenta);
    const QString file = Home.Path() + QStringLiteral("/sliver.png");
    ASSERT_TRUE(sliver.save(file));
    ASSERT_TRUE(Form->ShowPhotoCrop(file));
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("CropDoneBtn")), Qt::LeftButton);
    QTRY_VERIFY(!Child(QStringLiteral("ProgressLayout"))->isVisible());
    const QImage stored = Db->GetPersonPhoto(id);
    // Even a 1 × 20000 picture yields a portrait of 225 × 300.
    ASSERT_EQ(stored.size(), QSize(225, 300));

    // Escape leaves the crop as its "Cancel" does.
    ASSERT_TRUE(Form->ShowPhotoCrop(file));
    QTest::keyClick(Child(QStringLiteral("CropViewer")), Qt::Key_Escape);
    QTRY_VERIFY(!Child(QStringLiteral("CropLayout"))->isVisible());
    EXPECT_EQ(Db->GetPersonPhoto(id), stored);
    // At (0, 150) the frame reaches past the one-pixel-wide picture, so the pixel is fully
    // transparent.
    EXPECT_EQ(stored.pixelColor(0, 150).alpha(), 0);
}

TEST_F(PersonFormTest, DeleteAsksFirstAndNoKeepsEverything)
{
    const int id = Db->AddPerson(0);
    Open(id);
    QSignalSpy removed(Form.get(), &TPersonForm::RemovePersonRequested);
    {
        // "No", which must also be the prompt's default button, keeps the person and leaves the
        // window open.
        TDialogAnswer answer(QStringLiteral("No"));
        Child<QAbstractButton>(QStringLiteral("DeletePersonBtn"))->click();
        EXPECT_EQ(answer.Text(), QStringLiteral("Do you really want to delete this person?"));
        EXPECT_EQ(answer.DefaultButton(), QStringLiteral("No"));
    }
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(Form->isVisible());
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        Child<QAbstractButton>(QStringLiteral("DeletePersonBtn"))->click();
    }
    // "Yes" emits RemovePersonRequested once with the person's id and hides the window.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().first().toInt(), id);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(PersonFormTest, ClosingStoresThePlacement)
{
    Open(Db->AddPerson(0));
    Form->close();
    // Closing writes the width, the left position and a window state flag of false into the
    // settings.
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("PersonFormWidth"), 0), Form->width());
    EXPECT_TRUE(Settings->Exists(QStringLiteral("PersonFormLeft")));
    EXPECT_FALSE(Settings->GetBoolean(QStringLiteral("PersonFormWindowState"), true));
}

TEST_F(PersonFormTest, EveryControlHasANameAndIconButtonsATip)
{
    Open(Db->AddPerson(0));
    // Unchecking Alive shows the death rows, so their buttons are included in the checks below.
    Form->findChild<QCheckBox*>(QStringLiteral("Alive"))->click();
    EXPECT_EQ(Child<QAbstractButton>(QStringLiteral("FirstName"), QStringLiteral("Button"))->accessibleName(),
              QStringLiteral("First name"));
    EXPECT_EQ(Child<QAbstractButton>(QStringLiteral("DeathDate"), QStringLiteral("Button"))->accessibleName(),
              QStringLiteral("Date of death"));
    for (QAbstractButton* b : Form->findChildren<QAbstractButton*>()) {
        // Buttons hidden within the form and the tab bar's own buttons are skipped. Every other
        // button needs an accessible name or text, and one without text also needs a tooltip.
        if (!b->isVisibleTo(Form.get()) || b->inherits("QTabBar") || b->parent()->inherits("QTabBar"))
            continue;
        const QString name = b->accessibleName().isEmpty() ? b->text() : b->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << b->objectName().toStdString();
        if (b->text().isEmpty()) {
            EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
        }
    }
}

TEST_F(PersonFormTest, GermanCaptions)
{
    Open(Db->AddPerson(0));
    SelectLanguage(LangGerman);
    Form->SetLanguage();
    EXPECT_EQ(Form->windowTitle(), Lang(TxtPersonalData));
    EXPECT_EQ(Child<QAbstractButton>(QStringLiteral("DeletePersonBtn"))->text(), Lang(TxtDeleteThisPerson));
    EXPECT_EQ(Child<QTabWidget>(QStringLiteral("Pages"))->tabText(1), Lang(TxtParents));
    // This makes sure the German text really differs, so the checks above cannot pass on English
    // captions.
    EXPECT_NE(Lang(TxtParents), QStringLiteral("Parents"));
}

TEST_F(PersonFormTest, UndoAndRedoAreNamedAfterTheEditAndReachedByKeys)
{
    Open(Db->AddPerson(0));
    auto* undo = Child<QToolButton>(QStringLiteral("UndoBtn"));
    auto* redo = Child<QToolButton>(QStringLiteral("RedoBtn"));
    EXPECT_FALSE(undo->isEnabled()) << "no stack yet";

    // A command that counts, so the keys can be seen reaching the stack.
    struct TCount : QUndoCommand
    {
        // The command text "First name" is what the buttons, their tooltips and the menu show
        // after "Undo:" or "Redo:".
        TCount(int& value) : QUndoCommand(QStringLiteral("First name")), Value(value) {}
        void undo() override { --Value; }
        void redo() override { ++Value; }
        int& Value;
    };
    int value = 0;
    QUndoStack stack;
    // Setting another stack rebinds the buttons and the menu to it; pushing the command runs redo
    // at once, so value becomes 1.
    Form->SetUndoStack(&stack);
    stack.push(new TCount(value));
    ASSERT_EQ(value, 1);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo: First name"));
    EXPECT_EQ(undo->accessibleName(), QStringLiteral("Undo: First name"));
    QStringList menu;
    for (QAction* a : Child<QToolButton>(QStringLiteral("MenuBtn"))->menu()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Undo: First name"), QStringLiteral("Redo")}));

    // The key checks need the form to be the active window, so the test waits for that first.
    Form->activateWindow();
    QTRY_VERIFY(Form->isActiveWindow());
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(redo->toolTip(), QStringLiteral("Redo: First name"));
    // Ctrl+Z undoes the command and Ctrl+Shift+Z redoes it, as the counter shows.
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(value, 1);

    SelectLanguage(LangGerman);
    Form->SetLanguage();
    // The prefix follows the language, while the command text stays exactly as it was pushed.
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Rückgängig: First name"));
    SelectLanguage(LangEnglish);
    Form->SetLanguage();
    // The local stack is detached before it is destroyed at the end of the test, and with no stack
    // Undo turns disabled.
    Form->SetUndoStack(nullptr);
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(PersonFormTest, StoredChangesOfTheShownPersonShowAtOnce)
{
    const int id = Db->AddPerson(0);
    const int other = Db->AddPerson(0);
    Open(id);
    QSignalSpy written(Notifier.get(), &TTreeNotifier::PersonChanged);
    // What an undo writes behind the window's back, field by field.
    Db->SetPersonString(id, QStringLiteral("SURNAME"), QStringLiteral("Undone"));
    Db->SetPersonString(id, QStringLiteral("BIRTHDATE"), QStringLiteral("ABT 1850"));
    Db->SetPersonInteger(id, QStringLiteral("GENDER"), 1);
    Db->SetPersonBoolean(id, QStringLiteral("ALIVE"), false);
    Db->SetPersonNote(id, QStringLiteral("stored"));
    // The direct store writes raise no PersonChanged, as the final count shows. Each
    // ShowStoredField call re-reads one column of the shown person into its widget.
    for (const char* field : {"SURNAME", "BIRTHDATE", "GENDER", "ALIVE", "NOTE"})
        Form->ShowStoredField(id, QString::fromLatin1(field));
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("Surname"))->Text(), QStringLiteral("Undone"));
    EXPECT_EQ(Child<TDateField>(QStringLiteral("BirthDate"))->Text(), QStringLiteral("About 1850"));
    EXPECT_TRUE(Child<QRadioButton>(QStringLiteral("Female"))->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(QStringLiteral("Alive"))->isChecked());
    EXPECT_TRUE(Child(QStringLiteral("DeathDate"))->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>(QStringLiteral("NoteMemo"))->toPlainText(), QStringLiteral("stored"));
    EXPECT_EQ(written.count(), 0) << "showing writes nothing back";

    // Another person's change, and a field being typed, stay as they are.
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("FirstName"), QStringLiteral("Button")), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(QStringLiteral("FirstName"), QStringLiteral("Edit")), QStringLiteral("Typing"));
    Db->SetPersonString(id, QStringLiteral("FIRSTNAME"), QStringLiteral("Elsewhere"));
    Form->ShowStoredField(id, QStringLiteral("FIRSTNAME"));
    Form->ShowStoredField(other, QStringLiteral("SURNAME"));
    // A field that is being edited keeps its typed text and stays in edit mode. A change to
    // another id leaves Surname at "Undone".
    EXPECT_TRUE(Child<TInlineField>(QStringLiteral("FirstName"))->Editing());
    EXPECT_EQ(Child<QLineEdit>(QStringLiteral("FirstName"), QStringLiteral("Edit"))->text(), QStringLiteral("Typing"));
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("Surname"))->Text(), QStringLiteral("Undone"));
}

TEST_F(PersonFormTest, UndoingEveryEditOfTheWindowRestoresTheFileRowForRow)
{
    const int id = Db->AddPerson(0);
    const int partner = Db->AddPerson(1);
    const int couple = Db->AddCouple(id, partner);
    Db->SetPersonString(id, QStringLiteral("SURNAME"), QStringLiteral("Before"));
    // The raw PERSONS rows of both people and the COUPLES row are read, so the comparison covers
    // every column, not only those the window shows.
    const auto rows = [&] {
        QList<std::optional<TTreeDataBase::TRowValues>> all;
        for (const int p : {id, partner})
            all << Db->ReadRow(QStringLiteral("PERSONS"), p);
        all << Db->ReadRow(QStringLiteral("COUPLES"), couple);
        return all;
    };
    const auto start = rows();
    Open(id);

    // A name, the gender, alive, a date, the note, a couple date, a portrait.
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("Surname"), QStringLiteral("Button")), Qt::LeftButton);
    auto* edit = Child<QLineEdit>(QStringLiteral("Surname"), QStringLiteral("Edit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("After"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Child<QToolButton>(QStringLiteral("UndoBtn"))->toolTip(), QStringLiteral("Undo: Surname"));
    Child<QRadioButton>(QStringLiteral("Female"))->click();
    Child<QCheckBox>(QStringLiteral("Alive"))->click();
    Form->OpenDateMenu(QString(), 1, 0);
    Child<QSpinBox>(QStringLiteral("Year1"))->setValue(1900);
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
    QTRY_VERIFY(!Child(QStringLiteral("DateLayout"))->isVisible());
    Child<QTabWidget>(QStringLiteral("Pages"))->setCurrentIndex(4);
    QTest::keyClicks(Child<QPlainTextEdit>(QStringLiteral("NoteMemo")), QStringLiteral("a note"));
    Child<QAbstractButton>(QStringLiteral("NotePage"), QStringLiteral("SaveNoteBtn"))->click();
    Form->OpenDateMenu(QString(), 3, couple);
    Child<QSpinBox>(QStringLiteral("Year1"))->setValue(1925);
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("SaveDate")), Qt::LeftButton);
    QTRY_VERIFY(!Child(QStringLiteral("DateLayout"))->isVisible());
    QImage picture(60, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    const QString file = Home.Path() + QStringLiteral("/small.png");
    ASSERT_TRUE(picture.save(file));
    ASSERT_TRUE(Form->ShowPhotoCrop(file));
    QTest::mouseClick(Child<QAbstractButton>(QStringLiteral("CropDoneBtn")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Db->GetPersonPhoto(id).isNull(), 10000);
    const auto edited = rows();
    ASSERT_NE(edited, start);
    // There are seven edits: surname, gender, alive, birth date, note, marriage date and photo.
    // The photo comes last, so its name is the undo text.
    EXPECT_EQ(Undo->count(), 7);
    EXPECT_EQ(Undo->undoText(), QStringLiteral("Photo"));

    auto* undo = Child<QToolButton>(QStringLiteral("UndoBtn"));
    // Undo is clicked until it turns disabled, walking the whole stack back; the rows must then
    // equal the start exactly.
    while (undo->isEnabled())
        undo->click();
    EXPECT_EQ(rows(), start);
    // The window shows the file as it was again.
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("Surname"))->Text(), QStringLiteral("Before"));
    EXPECT_TRUE(Child<QRadioButton>(QStringLiteral("Male"))->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(QStringLiteral("Alive"))->isChecked());
    EXPECT_EQ(Child<TDateField>(QStringLiteral("BirthDate"))->Text(), QString());
    EXPECT_EQ(Child<QPlainTextEdit>(QStringLiteral("NoteMemo"))->toPlainText(), QString());

    auto* redo = Child<QToolButton>(QStringLiteral("RedoBtn"));
    // Redo is clicked until it turns disabled, which replays all seven edits; the rows must then
    // equal the edited state again.
    while (redo->isEnabled())
        redo->click();
    EXPECT_EQ(rows(), edited);
    EXPECT_EQ(Child<TInlineField>(QStringLiteral("Surname"))->Text(), QStringLiteral("After"));
}
