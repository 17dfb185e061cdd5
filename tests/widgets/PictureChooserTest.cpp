/*
 * Tests TPictureChooser, a panel that opens over a parent window with a list of pictures and a
 * callback. A click ticks a single entry at a time, and "Apply" hands the ticked picture to the
 * callback and closes. Cancel, Escape and a click outside close the panel without calling back.
 * The same file also tests the ArrangePanes layout rule, ChooseCustomPicture with a cancelled file
 * dialog, and the padding row of TMarginsEditor.
 */
#include "widgets/PictureChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/Settings.h"
#include "widgets/MarginsEditor.h"
#include "widgets/PaneArrangement.h"

namespace {

// Builds a solid-colour ARGB picture, 4x4 unless a size is given, so each entry can be told apart
// by its first pixel.
QImage Filled(QRgb color, QSize size = {4, 4})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

/// A window with the chooser over it, showing three pictures (the middle
/// one empty); what "Apply" hands on is collected.
class PictureChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 500-pixel-wide window is what gives the chooser's target panel its starting width of
        // 300.
        Window.resize(500, 600);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Chooser = new TPictureChooser(&Window);
        // The middle entry is a null QImage, which is used to check that an empty picture is never
        // handed on. Every picture the callback receives is appended to Taken.
        Chooser->Open({Filled(0xFFFF0000), QImage(), Filled(0xFF0000FF)}, [this](const QImage& p) { Taken << p; });
    }
    // Child looks a widget up by object name and throws std::logic_error when none is found, as
    // the MarginsEditor test shows.
    QAbstractButton* Apply() const { return Child<QAbstractButton>(*Chooser, "SampleApplyBtn"); }

    QWidget Window;
    TPictureChooser* Chooser = nullptr;
    QList<QImage> Taken;
};

} // namespace

TEST_F(PictureChooser, OpensUntickedAndTicksOneEntryAtATime)
{
    EXPECT_TRUE(Chooser->IsOpen());
    ASSERT_EQ(Chooser->Items().size(), 3);
    EXPECT_EQ(Chooser->Items().at(2)->objectName(), QStringLiteral("SampleItem2"));
    EXPECT_FALSE(Apply()->isEnabled());
    // Clicking entry 2 after entry 0 unticks entry 0, and Apply becomes enabled only once
    // something is ticked.
    Chooser->Items().at(0)->click();
    Chooser->Items().at(2)->click();
    EXPECT_FALSE(Chooser->Items().at(0)->isChecked());
    EXPECT_TRUE(Chooser->Items().at(2)->isChecked());
    EXPECT_TRUE(Apply()->isEnabled());
    EXPECT_EQ(Chooser->TargetPanelSize().width(), 300);
    Window.resize(220, 600);
    // The panel width follows the window, from 300 at 500 pixels wide down to 220 at 220 pixels
    // wide. It changes after the resize is handled, so the check is retried until it holds.
    QTRY_VERIFY(Chooser->TargetPanelSize().width() == 220);

    Apply()->click();
    ASSERT_EQ(Taken.size(), 1);
    // The third picture was filled with 0xFF0000FF, so its first pixel shows that the ticked
    // entry, not the first one, was handed on.
    EXPECT_EQ(Taken.first().pixel(0, 0), 0xFF0000FFu);
    QTRY_VERIFY(!Chooser->isVisible());

    // A new opening lists anew, nothing ticked.
    Chooser->Open({Filled(0xFF00FF00)}, [this](const QImage& p) { Taken << p; });
    ASSERT_EQ(Chooser->Items().size(), 1);
    EXPECT_FALSE(Chooser->Items().first()->isChecked());
    EXPECT_FALSE(Apply()->isEnabled());
    // Ticked reports -1 when no entry is ticked.
    EXPECT_EQ(Chooser->Ticked(), -1);
}

TEST_F(PictureChooser, AnEmptyPictureIsNotHandedOn)
{
    // Ticking the null middle picture and applying still closes the chooser, but the callback
    // never runs.
    Chooser->Items().at(1)->click();
    Apply()->click();
    EXPECT_TRUE(Taken.isEmpty());
    QTRY_VERIFY(!Chooser->isVisible());
}

TEST_F(PictureChooser, CancelAClickOutsideOrEscapeCloseWithoutTaking)
{
    struct TWay
    {
        const char* Name;
        std::function<void(TPictureChooser&)> Close;
    };
    const TWay ways[] = {
        {"Cancel", [](TPictureChooser& c) { Child<QAbstractButton>(c, "SampleCancelBtn")->click(); }},
        {"outside", [](TPictureChooser& c) { QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(2, 2)); }},
        {"Escape", [](TPictureChooser&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }}};
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        // The chooser is reopened for each way of closing, and the test waits until its animation
        // ends before ticking the first entry.
        Chooser->Open({Filled(0xFFFF0000)}, [this](const QImage& p) { Taken << p; });
        QTRY_VERIFY(!Chooser->Animating());
        Chooser->Items().first()->click();
        way.Close(*Chooser);
        QTRY_VERIFY(!Chooser->isVisible());
        EXPECT_TRUE(Taken.isEmpty());
    }
}

TEST(PaneArrangement, PagesBesideThePreviewWhenWideAboveItWhenNarrow)
{
    // The cases bear out how these numbers act. An outer width of 850 or more puts the pages 520
    // wide beside the preview. Below that, the pages go on top at 400 high. The preview gets the
    // rest but never less than 300 high.
    const TPaneRule rule{850, 520, 400, 700, 300};
    struct TCase
    {
        int Outer;
        QSize Viewport;
        QRect Pages;
        QRect Preview;
        QSize Content;
    };
    const TCase cases[] = {
        {1000, {1000, 600}, {0, 0, 520, 600}, {520, 0, 480, 600}, {1000, 600}},
        {850, {850, 300}, {0, 0, 520, 300}, {520, 0, 330, 300}, {850, 300}},
        // Narrow: the choice goes by the outer width, not the viewport's.
        {849, {849, 900}, {0, 0, 849, 400}, {0, 400, 849, 500}, {849, 900}},
        {600, {600, 700}, {0, 0, 600, 400}, {0, 400, 600, 300}, {600, 700}},
        {600, {585, 699}, {0, 0, 585, 400}, {0, 400, 585, 300}, {585, 700}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Outer);
        const TPaneArrangement a = ArrangePanes(rule, c.Outer, c.Viewport);
        EXPECT_EQ(a.Pages, c.Pages);
        EXPECT_EQ(a.Preview, c.Preview);
        EXPECT_EQ(a.Content, c.Content);
    }
}

TEST(CustomPicture, CancelledDialogChangesNothing)
{
    QTemporaryDir dir;
    TAppSettings settings(dir.filePath(QStringLiteral("settings.db")));
    settings.SetString(QStringLiteral("InitialDir"), dir.path());
    QString start;
    const QImage picture = ChooseCustomPicture(settings, nullptr, [&](const QString&, const QString& d, const QString&) {
        start = d;
        return QString();
    });
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(start, dir.path());
    // A cancelled choice leaves the InitialDir setting as it was and returns a null picture.
    EXPECT_EQ(settings.GetString(QStringLiteral("InitialDir"), QString()), dir.path());
}

TEST(MarginsEditor, PaddingRowEditsThePaddingAlone)
{
    // The true argument is what gives the editor its "Padding" row, and a default-built editor has
    // none, so the Child lookup at the end throws.
    TMarginsEditor editor(true, nullptr);
    editor.SetMargins({1, 2, 3, 4});
    editor.SetPadding(5.4f);
    auto* padding = Child<QSpinBox>(editor, "Padding");
    EXPECT_EQ(padding->value(), 5);
    // The spin box shows the padding rounded to 5, while Padding keeps the exact 5.4 until the box
    // is edited.
    EXPECT_FLOAT_EQ(editor.Padding(), 5.4f);
    int changes = 0;
    QObject::connect(&editor, &TMarginsEditor::Changed, [&] { ++changes; });
    padding->setValue(9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor.Padding(), 9);
    // Editing the padding emits Changed once and leaves the margins as set.
    EXPECT_EQ(editor.Margins().Bottom, 4);
    EXPECT_THROW(Child<QSpinBox>(TMarginsEditor(), "Padding"), std::logic_error);
}
