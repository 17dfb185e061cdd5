/*
 * Tests the manager style window and its editing controls against a scratch settings store.
 * StyleForm makes each new TManagerStyleForm over the same TAppSettings, so values applied by one
 * form are read back by the next. The tests drive tabs, spin boxes and picture pickers directly,
 * call ApplyBtnClick, ResetBtnClick or CancelBtnClick, and compare CurrentStyle, the sample
 * SheetRect and the stored keys. One ManagerTest case checks Apply on a live tree manager, and
 * standalone tests cover TGradientEditor, ColorAt and TColorPanelBox.
 */
#include "app/ManagerStyleFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/NewTreeRect.h"
#include "app/StyleControls.h"
#include "ManagerFixture.h"

namespace {

/// Style values equal, pictures compared by their pixels.
bool SameStyle(TManagerStyle a, TManagerStyle b)
{
    // Pictures are compared first and then cleared on both copies, so operator== compares only the
    // other fields. The parameters are taken by value, so the callers' styles stay untouched.
    const bool pictures = a.Sheet.Bitmap == b.Sheet.Bitmap && a.Background.Bitmap == b.Background.Bitmap;
    a.Sheet.Bitmap = b.Sheet.Bitmap = QImage();
    a.Background.Bitmap = b.Background.Bitmap = QImage();
    return pictures && a == b;
}

/// The manager style window over the settings of a scratch data folder.
class StyleForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data folder is resolved before the settings object exists, as in ManagerTest::SetUp.
        TreeUtils::ResolveDataDir();
        Settings = std::make_unique<TAppSettings>();
    }
    // Each call builds a new form, which reads whatever is stored at that moment.
    std::unique_ptr<TManagerStyleForm> NewForm() { return std::make_unique<TManagerStyleForm>(*Settings); }

    TScratchHome Home;
    std::unique_ptr<TAppSettings> Settings;
};

} // namespace

TEST_F(StyleForm, WithoutStoredKeysTheControlsShowTheDefaults)
{
    auto form = NewForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manager style"));
    // Five tabs; the fifth, index 4, is the background.
    EXPECT_EQ(form->TabControl1->count(), 5);
    EXPECT_EQ(form->TabControl1->tabText(4), QStringLiteral("Background"));
    EXPECT_EQ(form->SheetTabs->currentIndex(), 0);
    // The background tabs start at index 1, while the sheet tabs start at 0.
    EXPECT_EQ(form->BackgroundTabs->currentIndex(), 1);
    EXPECT_EQ(form->BackgroundGradientType->currentText(), QStringLiteral("Radial"));
    // Two stops each, given as an ARGB colour and an offset.
    EXPECT_EQ(form->BackgroundGradient->Stops(), (TGradientStops{{0xFF500B0B, 0}, {0xFFED0101, 1}}));
    EXPECT_EQ(form->SheetGradient->Stops(), (TGradientStops{{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}}));
    EXPECT_EQ(form->BorderWidth->value(), 0);
    EXPECT_EQ(form->BorderColor->Color(), 0xFFA9A9A9u);
    EXPECT_EQ(form->SymbolMarginLeft->value(), 40);
    EXPECT_EQ(form->SymbolMarginBottom->value(), 40);
    EXPECT_EQ(form->HeadMarginTop->value(), 35);
    EXPECT_EQ(form->HeadFontType->currentText(), QStringLiteral("Default"));
    EXPECT_TRUE(form->HeadBold->isChecked());
    EXPECT_FALSE(form->SideBold->isChecked());
    EXPECT_EQ(form->SideFontSize->value(), 12);
    // Colours are shown as #AARRGGBB, and the red box shows 0xDC = 220.
    EXPECT_EQ(form->BackgroundColor->HexEdit()->text(), QStringLiteral("#FFDCDCDC"));
    EXPECT_EQ(form->BackgroundColor->RedBox()->value(), 0xDC);
    // All controls together reproduce ManagerStyleDefaults exactly.
    EXPECT_EQ(form->CurrentStyle(), ManagerStyleDefaults());
    // The sample box shows the sample texts and the built-in sheet.
    EXPECT_EQ(form->SheetRect->HeadText(), QStringLiteral("Family Tree"));
    EXPECT_EQ(form->SheetRect->PersonCaption(), QStringLiteral("Persons:"));
    EXPECT_EQ(form->SheetRect->Look().Sheet.Bitmap, ManagerSheetSamples().first());
    EXPECT_EQ(form->SheetRect->size(), QSize(350, 200));
}

TEST_F(StyleForm, ThreeGradientPointsRoundTrip)
{
    {
        auto form = NewForm();
        // Sheet tab 1 is the gradient tab; after the reload the kind reads Gradient.
        form->SheetTabs->setCurrentIndex(1);
        form->SheetGradient->SetCurrentIndex(0);
        form->SheetGradient->SetCurrentColor(0xFF102030);
        // The stop added at 0.25 is appended, so it becomes the third entry and is not sorted by
        // offset.
        form->SheetGradient->AddStop(0.25f);
        form->SheetGradientColor->SetColor(0x80FF0000);
        // The signal is emitted by hand so the selected stop takes the half-transparent red.
        emit form->SheetGradientColor->ColorChanged(0x80FF0000); // as the user's drag reports it
        // Index 1 of the type box reads back as Linear after the reload.
        form->SheetGradientType->setCurrentIndex(1);
        ASSERT_EQ(form->CurrentStyle().Sheet.Stops.size(), 3);
        form->ApplyBtnClick();
    }
    auto again = NewForm();
    // The stops come back in the stored order, with the added stop last.
    const TGradientStops expected{{0xFF102030, 0}, {0xFFFFFFFF, 1}, {0x80FF0000, 0.25f}};
    EXPECT_EQ(again->SheetGradient->Stops(), expected);
    EXPECT_EQ(again->CurrentStyle().Sheet.Kind, TFillKind::Gradient);
    EXPECT_EQ(again->CurrentStyle().Sheet.GradientType, TGradientKind::Linear);
    EXPECT_EQ(again->SheetTabs->currentIndex(), 1);
}

TEST_F(StyleForm, AFontThatIsNotInstalledShowsDefault)
{
    // One family that exists nowhere, and one that may be installed.
    Settings->SetString(ManagerKeys::HeadLabelFontType, QStringLiteral("Not Installed Anywhere"));
    Settings->SetString(ManagerKeys::SideLayoutFontType, QStringLiteral("DejaVu Serif"));
    auto form = NewForm();
    // Index 0 is Default, and the sample falls back to the application font.
    EXPECT_EQ(form->HeadFontType->currentIndex(), 0);
    EXPECT_EQ(form->HeadFontType->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(form->SheetRect->Look().HeadLabelFont.Font().family(), QApplication::font().family());
    // Checked only where the family is installed.
    if (form->SideFontType->findText(QStringLiteral("DejaVu Serif")) > 0) {
        EXPECT_EQ(form->SideFontType->currentText(), QStringLiteral("DejaVu Serif"));
    }
    // Every installed family is listed after "Default", each in its own font.
    ASSERT_GT(form->HeadFontType->count(), 1);
    const QString family = form->HeadFontType->itemText(1);
    // Each entry's FontRole data holds its own family.
    EXPECT_EQ(form->HeadFontType->itemData(1, Qt::FontRole).value<QFont>().family(), family);
}

TEST_F(StyleForm, TextSizeSetsTheRowHeights)
{
    auto form = NewForm();
    // The row heights follow the side font size: 20 gives rows 20 high.
    form->SideFontSize->setValue(20);
    const TTreeBoxLayout l = form->SheetRect->Layout();
    EXPECT_DOUBLE_EQ(l.PersonsRow.height(), 20);
    EXPECT_DOUBLE_EQ(l.SizeRow.height(), 20);
    EXPECT_EQ(form->CurrentStyle().SideLayoutFont.Size, 20.f);
    // The caption column is as wide as the wider caption + 3 in the new size.
    const QFontMetricsF fm(form->CurrentStyle().SideLayoutFont.Font());
    EXPECT_DOUBLE_EQ(l.CaptionWidth, std::max(fm.horizontalAdvance(QStringLiteral("Persons:")),
                                              fm.horizontalAdvance(QStringLiteral("Size:"))) + 3);
}

TEST_F(StyleForm, ResetThenCancelStoresNothing)
{
    {
        auto form = NewForm();
        // Stores a border width of 5 and a head size of 30 first.
        form->BorderWidth->setValue(5);
        form->HeadFontSize->setValue(30);
        form->ApplyBtnClick();
    }
    const TManagerStyle stored = LoadManagerStyle(*Settings);
    auto form = NewForm();
    form->show();
    // Reset refills the controls with defaults, including the first background sample, but stores
    // nothing.
    form->ResetBtnClick();
    EXPECT_EQ(form->BorderWidth->value(), 0);
    EXPECT_EQ(form->HeadFontSize->value(), qRound(ManagerDefaultTextSize()));
    EXPECT_EQ(form->CurrentStyle().Background.Bitmap, ManagerBackgroundSamples().first());
    // SameStyle is used because pictures have to be compared by their pixels.
    EXPECT_TRUE(SameStyle(LoadManagerStyle(*Settings), stored));
    // Cancel hides the form and returns the controls to the stored 5 and 30.
    form->CancelBtnClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(SameStyle(LoadManagerStyle(*Settings), stored));
    EXPECT_EQ(form->BorderWidth->value(), 5);
    EXPECT_EQ(form->HeadFontSize->value(), 30);
}

TEST_F(StyleForm, CancelDropsAnUnstoredCustomPicture)
{
    QTemporaryDir dir;
    QImage custom(8, 4, QImage::Format_ARGB32);
    // An 8×4 picture, recognisable later by its size.
    custom.fill(0xFF00FF00);
    const QString file = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(custom.save(file));
    auto form = NewForm();
    QString filter;
    // The dialog hook records the filter it is given and returns the saved picture.
    form->OpenFileDialog = [&](const QString&, const QString&, const QString& f) {
        filter = f;
        return file;
    };
    // The picture goes to the tab shown: 4 is the background, 0 the sheet.
    form->TabControl1->setCurrentIndex(4);
    form->CustomPictureClick();
    EXPECT_EQ(filter, QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(form->CurrentStyle().Background.Bitmap.size(), QSize(8, 4));
    // The picture's folder is remembered as InitialDir.
    EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), dir.path());
    form->TabControl1->setCurrentIndex(0);
    form->CustomPictureClick();
    EXPECT_EQ(form->CurrentStyle().Sheet.Bitmap.size(), QSize(8, 4));
    form->CancelBtnClick();
    // Cancel drops both unstored pictures: the background has no picture again, and the sheet gets
    // its first sample back.
    EXPECT_TRUE(form->CurrentStyle().Background.Bitmap.isNull());
    EXPECT_EQ(form->CurrentStyle().Sheet.Bitmap, ManagerSheetSamples().first());
}

TEST_F(StyleForm, SamplePicturesOfTheTabShownAreOffered)
{
    auto form = NewForm();
    // The wide size, as in the layout test below.
    form->resize(713, 448);
    form->show();
    struct TCase
    {
        int Tab;
        QList<QImage> Samples;
    };
    for (const TCase& c : {TCase{0, ManagerSheetSamples()}, TCase{4, ManagerBackgroundSamples()}}) {
        SCOPED_TRACE(c.Tab);
        form->TabControl1->setCurrentIndex(c.Tab);
        form->SamplePictureClick();
        // The panel opens with one item per sample, and Apply stays disabled until an item is
        // ticked.
        EXPECT_TRUE(form->SampleLayout->IsOpen());
        ASSERT_EQ(form->SampleItems.size(), c.Samples.size());
        EXPECT_FALSE(form->SampleApplyBtn->isEnabled());
        form->SampleItems.at(0)->click();
        // The items act as an exclusive group, so ticking the second unticks the first.
        form->SampleItems.at(1)->click();
        EXPECT_FALSE(form->SampleItems.at(0)->isChecked());
        EXPECT_TRUE(form->SampleItems.at(1)->isChecked());
        EXPECT_TRUE(form->SampleApplyBtn->isEnabled());
        form->SampleApplyBtn->click();
        const TManagerStyle& s = form->CurrentStyle();
        // Tab 0 puts the sample into the sheet, tab 4 into the background.
        EXPECT_EQ(c.Tab == 0 ? s.Sheet.Bitmap : s.Background.Bitmap, c.Samples.at(1));
        // QTRY polls because the panel may not hide at once.
        QTRY_VERIFY(!form->SampleLayout->isVisible());
    }
    // Opened again: rebuilt, nothing ticked.
    form->SamplePictureClick();
    for (QAbstractButton* item : form->SampleItems)
        EXPECT_FALSE(item->isChecked());
    // Cancel keeps the background applied before, sample 1.
    form->SampleCancelBtn->click();
    EXPECT_EQ(form->CurrentStyle().Background.Bitmap, ManagerBackgroundSamples().at(1));
}

TEST_F(StyleForm, SettingsSitBesideOrAboveThePreview)
{
    auto form = NewForm();
    form->show();
    struct TCase
    {
        QSize Size;
        bool Wide;
        int PreviewHeight; ///< narrow arrangements
    };
    // At 713 wide the panes sit side by side. At 600 wide they stack, with a preview 220 high when
    // the window is 448 tall, and the preview filling the rest when it is 700 tall (marked by -1).
    for (const TCase& c : {TCase{{713, 448}, true, 0}, TCase{{600, 448}, false, 220}, TCase{{600, 700}, false, -1}}) {
        // Packs width and height into one trace number: 600 × 10000 + 448 = 6000448.
        SCOPED_TRACE(c.Size.width() * 10000 + c.Size.height());
        form->resize(c.Size);
        // Lets the resize and the new layout take effect.
        QTest::qWait(1);
        QApplication::processEvents();
        const QRect settings = form->SettingsPane->geometry();
        const QRect preview = form->PreviewPane->geometry();
        const QSize client = form->ContentScroll->viewport()->size();
        if (c.Wide) {
            // Wide: the settings pane is 380 px on the left, and the preview takes the rest.
            EXPECT_EQ(settings, QRect(0, 0, 380, client.height()));
            EXPECT_EQ(preview, QRect(380, 0, client.width() - 380, client.height()));
        } else {
            // Narrow: the settings pane is 400 px high on top, with the preview below.
            EXPECT_EQ(settings, QRect(0, 0, client.width(), 400));
            EXPECT_EQ(preview.top(), 400);
            EXPECT_EQ(preview.height(), c.PreviewHeight >= 0 ? c.PreviewHeight : client.height() - 400);
        }
    }
}

TEST_F(StyleForm, ClosingStoresThePlacement)
{
    auto form = NewForm();
    form->show();
    form->close();
    // Closing writes the window-state key.
    EXPECT_TRUE(Settings->Exists(QStringLiteral("ManagerStyleFormWindowState")));
}

// ---------------------------------------------------------------------------
// "Apply" on the tree manager

TEST_F(ManagerTest, ApplyRestylesBoxesButOnlyNewBoxesTakeTheRadius)
{
    // An empty tree exists before Show, so its box is there before Apply.
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Old"), 0);
    // Built over the main window, the style form becomes Form->ManagerStyleForm.
    TManagerStyleForm styleForm(*Form);
    EXPECT_EQ(Form->ManagerStyleForm, &styleForm);
    Show();
    TTreeRect* old = Manager->FindTreeRect(QStringLiteral("11111111.db"));
    ASSERT_NE(old, nullptr);

    // Radius 10 together with other changes; tab 2 of the sheet reads back as a plain colour fill.
    styleForm.BorderRadius->setValue(10);
    styleForm.BorderWidth->setValue(2);
    styleForm.SheetTabs->setCurrentIndex(2);
    styleForm.BackgroundTabs->setCurrentIndex(2);
    styleForm.HeadFontSize->setValue(24);
    styleForm.ApplyBtnClick();

    // The existing box keeps radius 0 while width, fill and font follow the new style.
    EXPECT_EQ(old->CornerRadius(), 0.f);
    EXPECT_EQ(old->Look().SheetBorderWidth, 2.f);
    EXPECT_EQ(old->Look().Sheet.Kind, TFillKind::Color);
    EXPECT_EQ(old->Look().HeadLabelFont.Size, 24.f);
    // The new-tree box takes the fill but also keeps radius 0.
    EXPECT_EQ(Manager->NewTreeRect()->Look().Sheet.Kind, TFillKind::Color);
    EXPECT_EQ(Manager->NewTreeRect()->CornerRadius(), 0.f);
    // The radius is still stored for later boxes.
    EXPECT_EQ(Form->Settings().GetSingle(ManagerKeys::SheetBorderRadius, 0), 10.f);

    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("New"), 0);
    // Relisting creates a box for the new file, and that box takes the stored radius.
    Manager->EnumDataDir();
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db"))->CornerRadius(), 10.f);

    // After a restart every box has the stored radius.
    Form->close();
    Form.reset();
    // A fresh window reads the stored radius for every box.
    TMainForm again;
    TManagerStyleForm againStyle(again);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    for (TTreeRect* box : again.TreeManager->TreeRects())
        EXPECT_EQ(box->CornerRadius(), 10.f);
    again.close();
}

// ---------------------------------------------------------------------------
// The editing controls

TEST(GradientEditor, PointsAreAddedMovedAndRemovedWithTheMouse)
{
    TGradientEditor editor;
    editor.resize(212, editor.height());
    // Two stops, black to white.
    editor.SetStops({{0xFF000000, 0}, {0xFFFFFFFF, 1}});
    QSignalSpy changed(&editor, &TGradientEditor::Changed);
    const QRectF bar = editor.BarRect();

    // A click on the bar adds a point in the colour the gradient has there.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPointF(bar.left() + bar.width() / 2, bar.center().y()).toPoint());
    // A click at mid-bar adds a third, selected stop at 0.5, coloured halfway, so red is near 128.
    ASSERT_EQ(editor.Stops().size(), 3);
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_NEAR(editor.Stops().at(2).Offset, 0.5, 0.01);
    EXPECT_NEAR(qRed(editor.CurrentColor()), 128, 2);
    EXPECT_GE(changed.size(), 1);

    // Dragging its marker moves it.
    const QPoint from = editor.MarkerRect(2).center().toPoint();
    const QPoint to(static_cast<int>(bar.left() + bar.width() * 0.8), from.y());
    QTest::mousePress(&editor, Qt::LeftButton, {}, from);
    // A move with the left button held, between press and release, drags the marker to 80 %.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), editor.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&editor, &move);
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, to);
    EXPECT_NEAR(editor.Stops().at(2).Offset, 0.8, 0.01);

    // Delete removes the selected point, but two always stay.
    editor.setFocus();
    // The first Delete removes the added stop; the second leaves the last two in place.
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.Stops().size(), 2);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.Stops().size(), 2);

    // Selecting the other end marker.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.MarkerRect(1).center().toPoint());
    EXPECT_EQ(editor.CurrentIndex(), 1);
    editor.SetCurrentColor(0xFF00FF00);
    EXPECT_EQ(editor.Stops().at(1).Color, 0xFF00FF00u);
}

TEST(GradientEditor, ColourBetweenPoints)
{
    // The stops are given out of order; ColorAt goes by offset.
    const TGradientStops stops{{0xFFFFFFFF, 1}, {0xFF000000, 0}, {0x00FF0000, 0.5f}};
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0), 0xFF000000u);
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0.5f), 0x00FF0000u);
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 1), 0xFFFFFFFFu);
    // Halfway between opaque black at 0 and transparent red at 0.5, the channels average: red 128,
    // alpha 128.
    EXPECT_EQ(TGradientEditor::ColorAt(stops, 0.25f), qRgba(128, 0, 0, 128));
}

TEST(ColorPanelBox, ShowsComponentsAndHex)
{
    TColorPanelBox box;
    box.resize(260, 200);
    // ARGB: alpha 0x80, red 0x10, green 0x20, blue 0x30.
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
    // A click near the top right of the panel gives exactly one ColorChanged and a colour of
    // almost full value.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 50, 2));
    ASSERT_EQ(spy.size(), 1);
    const QColor c = QColor::fromRgba(box.Color());
    EXPECT_GT(c.valueF(), 0.95);
    // The hex edit follows the picked colour in the ColorHexText format.
    EXPECT_EQ(box.HexEdit()->text(), ColorHexText(box.Color()));
}

TEST_F(StyleForm, ApplyKeepsStoredValuesTheUserDidNotChange)
{
    struct Case
    {
        // A reference to the key constants, which outlive the array.
        const QString& Key;
        float Stored;
        float AfterApply;
    };
    // Stored floats, some of them fractional such as 2.5. Values the boxes can show have to
    // survive an Apply untouched.
    const Case cases[] = {
        {ManagerKeys::SymbolMarginLeft, 2.5f, 2.5f},
        {ManagerKeys::HeadLabelMarginTop, 7.25f, 7.25f},
        {ManagerKeys::SideLayoutMarginBottom, 0.5f, 0.5f},
        {ManagerKeys::HeadLabelFontSize, 12.5f, 12.5f},
        {ManagerKeys::SideLayoutFontSize, 9.75f, 9.75f},
        {ManagerKeys::SheetBorderWidth, 1.5f, 1.5f},
        {ManagerKeys::SheetBorderRadius, 10.5f, 10.5f},
        // What no box can show takes the nearest end of its range.
        {ManagerKeys::SheetBorderRadius, 150.0f, 99.0f},
        {ManagerKeys::HeadLabelFontSize, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key.toStdString() + " = " + std::to_string(c.Stored));
        Settings->SetSingle(c.Key, c.Stored);
        auto form = NewForm();
        form->ApplyBtnClick();
        // Unchanged values are written back as stored, and out-of-range ones are clamped: 150
        // becomes 99, 0.5 becomes 1.
        EXPECT_FLOAT_EQ(Settings->GetSingle(c.Key, -1), c.AfterApply);
    }

    // A value the user changes is stored as the box shows it.
    Settings->SetSingle(ManagerKeys::HeadLabelFontSize, 12.5f);
    auto form = NewForm();
    form->HeadFontSize->setValue(20);
    form->ApplyBtnClick();
    // The edited field takes the box's 20, while the untouched margin keeps its stored 2.5.
    EXPECT_FLOAT_EQ(Settings->GetSingle(ManagerKeys::HeadLabelFontSize, -1), 20.0f);
    EXPECT_FLOAT_EQ(Settings->GetSingle(ManagerKeys::SymbolMarginLeft, -1), 2.5f);
}
