/*
 * Tests the style editing widgets. TGradientEditor adds, drags, deletes and recolours gradient
 * points and works out the colour between points. TColorPanelBox shows ARGB components and hex
 * text. TFillEditor, TMarginsEditor and TTextLookEditor share a pattern: setting a value emits
 * nothing, while each user edit emits Changed once and changes only its own field.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "widgets/ColorPanel.h"
#include "widgets/ColorPanelBox.h"
#include "widgets/FillEditor.h"
#include "widgets/FontComboBox.h"
#include "widgets/GradientEditor.h"
#include "widgets/MarginsEditor.h"
#include "widgets/TextLookEditor.h"
#include "TestSupport.h"

TEST(GradientEditor, PointsAreAddedMovedAndRemovedWithTheMouse)
{
    TGradientEditor editor;
    editor.resize(212, editor.height());
    // Two stops, black at offset 0 and white at offset 1, so the middle of the bar is mid grey.
    editor.SetStops({{0xFF000000, 0}, {0xFFFFFFFF, 1}});
    QSignalSpy changed(&editor, &TGradientEditor::Changed);
    const QRectF bar = editor.BarRect();

    // A click on the bar adds a point in the colour the gradient has there.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPointF(bar.left() + bar.width() / 2, bar.center().y()).toPoint());
    ASSERT_EQ(editor.Stops().size(), 3);
    // A new point is added at the end of the list (index 2) rather than sorted in, and it becomes
    // the current point.
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_NEAR(editor.Stops().at(2).Offset, 0.5, 0.01);
    // Its colour is taken from the gradient at that spot, so red is near 128, halfway from black
    // to white.
    EXPECT_NEAR(qRed(editor.CurrentColor()), 128, 2);
    EXPECT_GE(changed.size(), 1);

    // Dragging its marker moves it.
    const QPoint from = editor.MarkerRect(2).center().toPoint();
    const QPoint to(static_cast<int>(bar.left() + bar.width() * 0.8), from.y());
    QTest::mousePress(&editor, Qt::LeftButton, {}, from);
    // The move is sent by hand so that it carries the held left button in its button state.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), editor.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&editor, &move);
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, to);
    EXPECT_NEAR(editor.Stops().at(2).Offset, 0.8, 0.01);

    // Delete removes the selected point, but two always stay.
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.Stops().size(), 2);
    QTest::keyClick(&editor, Qt::Key_Delete);
    // The second Delete finds only two points left, so it removes nothing.
    EXPECT_EQ(editor.Stops().size(), 2);

    // Selecting the other end marker.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.MarkerRect(1).center().toPoint());
    EXPECT_EQ(editor.CurrentIndex(), 1);
    editor.SetCurrentColor(0xFF00FF00);
    EXPECT_EQ(editor.Stops().at(1).Color, 0xFF00FF00u);
}

TEST(GradientEditor, ColourBetweenPoints)
{
    // The stops are given out of order, and ColorAt still uses them sorted by offset.
    const TGradientStops stops{{0xFFFFFFFF, 1}, {0xFF000000, 0}, {0x00FF0000, 0.5f}};
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0), 0xFF000000u);
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0.5f), 0x00FF0000u);
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 1), 0xFFFFFFFFu);
    // At 0.25, halfway between opaque black at 0 and transparent red at 0.5, every channel is
    // mixed: red and alpha each come to about 128, giving qRgba(128, 0, 0, 128).
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0.25f), qRgba(128, 0, 0, 128));
}

TEST(ColorPanelBox, ShowsComponentsAndHex)
{
    TColorPanelBox box;
    box.resize(260, 200);
    // In ARGB, 0x80102030 has alpha 0x80, red 0x10, green 0x20 and blue 0x30, and the hex text
    // keeps the alpha first.
    box.SetColor(0x80102030);
    EXPECT_EQ(box.RedBox()->value(), 0x10);
    EXPECT_EQ(box.GreenBox()->value(), 0x20);
    EXPECT_EQ(box.BlueBox()->value(), 0x30);
    EXPECT_EQ(box.HexEdit()->text(), QStringLiteral("#80102030"));
    EXPECT_TRUE(box.RedBox()->isReadOnly());
    // A click in the top-right corner of the square: full colour, full brightness.
    QSignalSpy spy(&box, &TColorPanelBox::ColorChanged);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    TColorPanel* panel = box.Panel();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 50, 2));
    ASSERT_EQ(spy.size(), 1);
    const QColor c = QColor::fromRgba(box.Color());
    EXPECT_GT(c.valueF(), 0.95);
    // The hex field is written in the ColorHexText format.
    EXPECT_EQ(box.HexEdit()->text(), ColorHexText(box.Color()));
}

TEST(FillEditor, ShowingEmitsNothingAndEachControlEditsOnlyItsPart)
{
    // The false argument gives an editor without the tiling ("Wrap") combo box, which only
    // background editors have.
    TFillEditor editor(false);
    QSignalSpy changed(&editor, &TFillEditor::Changed);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(0xFF336699);
    TFill fill;
    fill.Kind = TFillKind::Gradient;
    fill.Bitmap = picture;
    fill.Color = 0xFF102030;
    fill.GradientType = TGradientKind::Radial;
    fill.Stops = {{0xFF000000, 0}, {0xFFFFFFFF, 1}};
    fill.WrapMode = TWrapMode::Stretch;
    editor.SetFill(fill);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(editor.Fill(), fill);
    // A Gradient fill opens tab 1.
    EXPECT_EQ(Child<QTabWidget>(editor, "Tabs")->currentIndex(), 1);
    EXPECT_EQ(editor.findChild<QComboBox*>(QStringLiteral("Wrap")), nullptr) << "only backgrounds offer tiling";

    Child<QTabWidget>(editor, "Tabs")->setCurrentIndex(2);
    // The colour signal is emitted directly, as a user's click would report it, so the editor's
    // handling of it can be checked.
    emit Child<TColorPanelBox>(editor, "Color")->ColorChanged(0xFFABCDEF); // as the user's click reports it
    Child<QComboBox>(editor, "GradientType")->setCurrentIndex(1);
    EXPECT_EQ(changed.size(), 3);
    TFill expected = fill;
    expected.Kind = TFillKind::Color;
    expected.Color = 0xFFABCDEF;
    expected.GradientType = TGradientKind::Linear;
    // Tab 2 makes the kind Color, and GradientType index 1 makes the gradient Linear, each edit
    // emitting Changed once. The picture, the stops and the wrap mode stay as they were.
    EXPECT_EQ(editor.Fill(), expected) << "picture, points and wrap mode are kept";

    // The picture buttons only ask; a picture taken in is no user edit.
    QSignalSpy sample(&editor, &TFillEditor::SamplePictureRequested);
    QSignalSpy custom(&editor, &TFillEditor::CustomPictureRequested);
    Child<QPushButton>(editor, "SampleBtn")->click();
    Child<QPushButton>(editor, "CustomBtn")->click();
    EXPECT_EQ(sample.size(), 1);
    EXPECT_EQ(custom.size(), 1);
    editor.SetPicture(QImage());
    EXPECT_TRUE(editor.Fill().Bitmap.isNull());
    // SetPicture clears the picture without emitting Changed, so the count stays at 3.
    EXPECT_EQ(changed.size(), 3);
}

TEST(FillEditor, BackgroundsChooseTiledOrStretched)
{
    TFillEditor editor(true);
    TFill fill;
    fill.WrapMode = TWrapMode::Tile;
    editor.SetFill(fill);
    QSignalSpy changed(&editor, &TFillEditor::Changed);
    Child<QComboBox>(editor, "Wrap")->setCurrentIndex(1);
    EXPECT_EQ(changed.size(), 1);
    // In a background editor, Wrap index 1 switches a Tile fill to Stretch with one Changed.
    EXPECT_EQ(editor.Fill().WrapMode, TWrapMode::Stretch);
}

TEST(MarginsEditor, AFractionalSideStaysUntilItIsEdited)
{
    TMarginsEditor editor;
    QSignalSpy changed(&editor, &TMarginsEditor::Changed);
    editor.SetMargins({1.4f, 2.6f, 3, 4});
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(Child<QSpinBox>(editor, "MarginLeft")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>(editor, "MarginRight")->value(), 3);
    // The spin boxes show 1.4 as 1 and 2.6 as 3, but Margins keeps the exact fractions for any
    // side that is not edited.
    EXPECT_EQ(editor.Margins(), (TMargins{1.4f, 2.6f, 3, 4}));

    Child<QSpinBox>(editor, "MarginTop")->setValue(7);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(editor.Margins(), (TMargins{1.4f, 2.6f, 7, 4}));
    Child<QSpinBox>(editor, "MarginBottom")->setValue(500);
    // The bottom box stops at 99, so 500 is stored as 99.
    EXPECT_EQ(editor.Margins().Bottom, 99.f) << "the box holds at most 99";
}

TEST(TextLookEditor, ShowsWhatItCanHoldAndEditsOnlyThePartChanged)
{
    TTextLookEditor editor;
    QSignalSpy changed(&editor, &TTextLookEditor::Changed);
    editor.SetLook({QStringLiteral("Not Installed Anywhere"), 0xFF112233, 150, true});
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(Child<TFontComboBox>(editor, "FontType")->currentIndex(), 0);
    // The family "Not Installed Anywhere" is not offered, so the combo box falls back to index 0
    // and an empty family. A size of 150 is held to the box's 99, and the colour and bold flag are
    // kept.
    EXPECT_EQ(editor.Look(), (TTextLook{QString(), 0xFF112233, 99, true}))
        << "an unknown family is the default font, the size what the box holds";

    Child<QCheckBox>(editor, "Bold")->setChecked(false);
    Child<QSpinBox>(editor, "FontSize")->setValue(14);
    EXPECT_EQ(changed.size(), 2);
    // Unticking Bold and setting size 14 emit one Changed each and change only those two fields.
    EXPECT_EQ(editor.Look(), (TTextLook{QString(), 0xFF112233, 14, false}));
}
