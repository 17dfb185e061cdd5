#include "manager/ManagerStyleFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "manager/NewTreeRect.h"
#include "widgets/ColorComboBox.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorPanelBox.h"
#include "widgets/FontComboBox.h"
#include "widgets/GradientEditor.h"
#include "widgets/FillEditor.h"
#include "widgets/MarginsEditor.h"
#include "widgets/TextLookEditor.h"
#include "ManagerFixture.h"

namespace {

/// Control `name` of the editor `editor` of a style window.
template <typename T>
T* Part(const QWidget& form, const char* editor, const char* name)
{
    return Child<T>(*Child<QWidget>(form, editor), name);
}

/// The items of the sample picture list now offered, in order.
QList<QAbstractButton*> SampleItems(const QWidget& form)
{
    QList<QAbstractButton*> items;
    while (auto* item = form.findChild<QAbstractButton*>(QStringLiteral("SampleItem%1").arg(items.size())))
        items << item;
    return items;
}


/// Style values equal, pictures compared by their pixels.
bool SameStyle(TManagerStyle a, TManagerStyle b)
{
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
        TreeUtils::ResolveDataDir();
        Settings = std::make_unique<TAppSettings>();
    }
    std::unique_ptr<TManagerStyleForm> NewForm() { return std::make_unique<TManagerStyleForm>(*Settings); }

    TScratchHome Home;
    std::unique_ptr<TAppSettings> Settings;
};

} // namespace

TEST_F(StyleForm, WithoutStoredKeysTheControlsShowTheDefaults)
{
    auto form = NewForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manager style"));
    EXPECT_EQ(Child<QTabWidget>(*form, "TabControl1")->count(), 5);
    EXPECT_EQ(Child<QTabWidget>(*form, "TabControl1")->tabText(4), QStringLiteral("Background"));
    EXPECT_EQ(Part<QTabWidget>(*form, "SheetFill", "Tabs")->currentIndex(), 0);
    EXPECT_EQ(Part<QTabWidget>(*form, "BackgroundFill", "Tabs")->currentIndex(), 1);
    EXPECT_EQ(Part<QComboBox>(*form, "BackgroundFill", "GradientType")->currentText(), QStringLiteral("Radial"));
    EXPECT_EQ(Part<TGradientEditor>(*form, "BackgroundFill", "Gradient")->Stops(), (TGradientStops{{0xFF500B0B, 0}, {0xFFED0101, 1}}));
    EXPECT_EQ(Part<TGradientEditor>(*form, "SheetFill", "Gradient")->Stops(), (TGradientStops{{0xFFC0C0C0, 0}, {0xFFFFFFFF, 1}}));
    EXPECT_EQ(Child<QSpinBox>(*form, "BorderWidth")->value(), 0);
    EXPECT_EQ(Child<TColorComboBox>(*form, "BorderColor")->Color(), 0xFFA9A9A9u);
    EXPECT_EQ(Part<QSpinBox>(*form, "SymbolMargins", "MarginLeft")->value(), 40);
    EXPECT_EQ(Part<QSpinBox>(*form, "SymbolMargins", "MarginBottom")->value(), 40);
    EXPECT_EQ(Part<QSpinBox>(*form, "HeadMargins", "MarginTop")->value(), 35);
    EXPECT_EQ(Part<TFontComboBox>(*form, "HeadLook", "FontType")->currentText(), QStringLiteral("Default"));
    EXPECT_TRUE(Part<QCheckBox>(*form, "HeadLook", "Bold")->isChecked());
    EXPECT_FALSE(Part<QCheckBox>(*form, "SideLook", "Bold")->isChecked());
    EXPECT_EQ(Part<QSpinBox>(*form, "SideLook", "FontSize")->value(), 12);
    EXPECT_EQ(Part<TColorPanelBox>(*form, "BackgroundFill", "Color")->HexEdit()->text(), QStringLiteral("#FFDCDCDC"));
    EXPECT_EQ(Part<TColorPanelBox>(*form, "BackgroundFill", "Color")->RedBox()->value(), 0xDC);
    EXPECT_EQ(form->CurrentStyle(), ManagerStyleDefaults());
    // The sample box shows the sample texts and the built-in sheet.
    EXPECT_EQ(Child<TTreeRect>(*form, "SheetRect")->HeadText(), QStringLiteral("Family Tree"));
    EXPECT_EQ(Child<TTreeRect>(*form, "SheetRect")->PersonCaption(), QStringLiteral("Persons:"));
    EXPECT_EQ(Child<TTreeRect>(*form, "SheetRect")->Look().Sheet.Bitmap, ManagerSheetSamples().first());
    EXPECT_EQ(Child<TTreeRect>(*form, "SheetRect")->size(), QSize(350, 200));
}

TEST_F(StyleForm, ThreeGradientPointsRoundTrip)
{
    {
        auto form = NewForm();
        Part<QTabWidget>(*form, "SheetFill", "Tabs")->setCurrentIndex(1);
        Part<TGradientEditor>(*form, "SheetFill", "Gradient")->SetCurrentIndex(0);
        Part<TGradientEditor>(*form, "SheetFill", "Gradient")->SetCurrentColor(0xFF102030);
        Part<TGradientEditor>(*form, "SheetFill", "Gradient")->AddStop(0.25f);
        Part<TColorPanel>(*form, "SheetFill", "GradientColor")->SetColor(0x80FF0000);
        emit Part<TColorPanel>(*form, "SheetFill", "GradientColor")->ColorChanged(0x80FF0000); // as the user's drag reports it
        Part<QComboBox>(*form, "SheetFill", "GradientType")->setCurrentIndex(1);
        ASSERT_EQ(form->CurrentStyle().Sheet.Stops.size(), 3);
        form->ApplyBtnClick();
    }
    auto again = NewForm();
    const TGradientStops expected{{0xFF102030, 0}, {0xFFFFFFFF, 1}, {0x80FF0000, 0.25f}};
    EXPECT_EQ(Part<TGradientEditor>(*again, "SheetFill", "Gradient")->Stops(), expected);
    EXPECT_EQ(again->CurrentStyle().Sheet.Kind, TFillKind::Gradient);
    EXPECT_EQ(again->CurrentStyle().Sheet.GradientType, TGradientKind::Linear);
    EXPECT_EQ(Part<QTabWidget>(*again, "SheetFill", "Tabs")->currentIndex(), 1);
}

TEST_F(StyleForm, AFontThatIsNotInstalledShowsDefault)
{
    Settings->SetString(ManagerKeys::HeadLabelFontType, QStringLiteral("Not Installed Anywhere"));
    Settings->SetString(ManagerKeys::SideLayoutFontType, QStringLiteral("DejaVu Serif"));
    auto form = NewForm();
    EXPECT_EQ(Part<TFontComboBox>(*form, "HeadLook", "FontType")->currentIndex(), 0);
    EXPECT_EQ(Part<TFontComboBox>(*form, "HeadLook", "FontType")->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(Child<TTreeRect>(*form, "SheetRect")->Look().HeadLabelFont.Font().family(), QApplication::font().family());
    if (Part<TFontComboBox>(*form, "SideLook", "FontType")->findText(QStringLiteral("DejaVu Serif")) > 0) {
        EXPECT_EQ(Part<TFontComboBox>(*form, "SideLook", "FontType")->currentText(), QStringLiteral("DejaVu Serif"));
    }
    // Every installed family is listed after "Default", each in its own font.
    ASSERT_GT(Part<TFontComboBox>(*form, "HeadLook", "FontType")->count(), 1);
    const QString family = Part<TFontComboBox>(*form, "HeadLook", "FontType")->itemText(1);
    EXPECT_EQ(Part<TFontComboBox>(*form, "HeadLook", "FontType")->itemData(1, Qt::FontRole).value<QFont>().family(), family);
}

TEST_F(StyleForm, TextSizeSetsTheRowHeights)
{
    auto form = NewForm();
    Part<QSpinBox>(*form, "SideLook", "FontSize")->setValue(20);
    const TTreeBoxLayout l = Child<TTreeRect>(*form, "SheetRect")->Layout();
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
        Child<QSpinBox>(*form, "BorderWidth")->setValue(5);
        Part<QSpinBox>(*form, "HeadLook", "FontSize")->setValue(30);
        form->ApplyBtnClick();
    }
    const TManagerStyle stored = LoadManagerStyle(*Settings);
    auto form = NewForm();
    form->show();
    form->ResetBtnClick();
    EXPECT_EQ(Child<QSpinBox>(*form, "BorderWidth")->value(), 0);
    EXPECT_EQ(Part<QSpinBox>(*form, "HeadLook", "FontSize")->value(), qRound(ManagerDefaultTextSize()));
    EXPECT_EQ(form->CurrentStyle().Background.Bitmap, ManagerBackgroundSamples().first());
    EXPECT_TRUE(SameStyle(LoadManagerStyle(*Settings), stored));
    form->CancelBtnClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(SameStyle(LoadManagerStyle(*Settings), stored));
    EXPECT_EQ(Child<QSpinBox>(*form, "BorderWidth")->value(), 5);
    EXPECT_EQ(Part<QSpinBox>(*form, "HeadLook", "FontSize")->value(), 30);
}

TEST_F(StyleForm, CancelDropsAnUnstoredCustomPicture)
{
    QTemporaryDir dir;
    QImage custom(8, 4, QImage::Format_ARGB32);
    custom.fill(0xFF00FF00);
    const QString file = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(custom.save(file));
    auto form = NewForm();
    QString filter;
    form->OpenFileDialog = [&](const QString&, const QString&, const QString& f) {
        filter = f;
        return file;
    };
    Child<QTabWidget>(*form, "TabControl1")->setCurrentIndex(4);
    form->CustomPictureClick();
    EXPECT_EQ(filter, QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(form->CurrentStyle().Background.Bitmap.size(), QSize(8, 4));
    EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), dir.path());
    Child<QTabWidget>(*form, "TabControl1")->setCurrentIndex(0);
    form->CustomPictureClick();
    EXPECT_EQ(form->CurrentStyle().Sheet.Bitmap.size(), QSize(8, 4));
    form->CancelBtnClick();
    EXPECT_TRUE(form->CurrentStyle().Background.Bitmap.isNull());
    EXPECT_EQ(form->CurrentStyle().Sheet.Bitmap, ManagerSheetSamples().first());
}

TEST_F(StyleForm, SamplePicturesOfTheTabShownAreOffered)
{
    auto form = NewForm();
    form->resize(713, 448);
    form->show();
    struct TCase
    {
        int Tab;
        QList<QImage> Samples;
    };
    for (const TCase& c : {TCase{0, ManagerSheetSamples()}, TCase{4, ManagerBackgroundSamples()}}) {
        SCOPED_TRACE(c.Tab);
        Child<QTabWidget>(*form, "TabControl1")->setCurrentIndex(c.Tab);
        form->SamplePictureClick();
        EXPECT_TRUE(Child<TSlideOverlay>(*form, "SampleLayout")->IsOpen());
        ASSERT_EQ(SampleItems(*form).size(), c.Samples.size());
        EXPECT_FALSE(Child<TPanelEntry>(*form, "SampleApplyBtn")->isEnabled());
        SampleItems(*form).at(0)->click();
        SampleItems(*form).at(1)->click();
        EXPECT_FALSE(SampleItems(*form).at(0)->isChecked());
        EXPECT_TRUE(SampleItems(*form).at(1)->isChecked());
        EXPECT_TRUE(Child<TPanelEntry>(*form, "SampleApplyBtn")->isEnabled());
        Child<TPanelEntry>(*form, "SampleApplyBtn")->click();
        const TManagerStyle& s = form->CurrentStyle();
        EXPECT_EQ(c.Tab == 0 ? s.Sheet.Bitmap : s.Background.Bitmap, c.Samples.at(1));
        QTRY_VERIFY(!Child<TSlideOverlay>(*form, "SampleLayout")->isVisible());
    }
    // Opened again: rebuilt, nothing ticked.
    form->SamplePictureClick();
    for (QAbstractButton* item : SampleItems(*form))
        EXPECT_FALSE(item->isChecked());
    Child<TPanelEntry>(*form, "SampleCancelBtn")->click();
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
    for (const TCase& c : {TCase{{713, 448}, true, 0}, TCase{{600, 448}, false, 220}, TCase{{600, 700}, false, -1}}) {
        SCOPED_TRACE(c.Size.width() * 10000 + c.Size.height());
        form->resize(c.Size);
        QTest::qWait(1);
        QApplication::processEvents();
        const QRect settings = Child<QWidget>(*form, "SettingsPane")->geometry();
        const QRect preview = Child<QWidget>(*form, "PreviewPane")->geometry();
        const QSize client = Child<QScrollArea>(*form, "ContentScroll")->viewport()->size();
        if (c.Wide) {
            EXPECT_EQ(settings, QRect(0, 0, 380, client.height()));
            EXPECT_EQ(preview, QRect(380, 0, client.width() - 380, client.height()));
        } else {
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
    EXPECT_TRUE(Settings->Exists(QStringLiteral("ManagerStyleFormWindowState")));
}

// ---------------------------------------------------------------------------
// "Apply" on the tree manager

TEST_F(ManagerTest, ApplyRestylesBoxesButOnlyNewBoxesTakeTheRadius)
{
    MakeTree(QStringLiteral("11111111.db"), QStringLiteral("Old"), 0);
    TManagerStyleForm styleForm(Form->Settings());
    WireWindows(*Form, styleForm);
    Show();
    // The manager style button opens the window wired to the main window.
    Child<TToolButton>(*Form, "ManagerStyleBtn")->click();
    EXPECT_TRUE(styleForm.isVisible());
    styleForm.hide();
    TTreeRect* old = Manager->FindTreeRect(QStringLiteral("11111111.db"));
    ASSERT_NE(old, nullptr);

    Child<QSpinBox>(styleForm, "BorderRadius")->setValue(10);
    Child<QSpinBox>(styleForm, "BorderWidth")->setValue(2);
    Part<QTabWidget>(styleForm, "SheetFill", "Tabs")->setCurrentIndex(2);
    Part<QTabWidget>(styleForm, "BackgroundFill", "Tabs")->setCurrentIndex(2);
    Part<QSpinBox>(styleForm, "HeadLook", "FontSize")->setValue(24);
    styleForm.ApplyBtnClick();

    EXPECT_EQ(old->CornerRadius(), 0.f);
    EXPECT_EQ(old->Look().SheetBorderWidth, 2.f);
    EXPECT_EQ(old->Look().Sheet.Kind, TFillKind::Color);
    EXPECT_EQ(old->Look().HeadLabelFont.Size, 24.f);
    EXPECT_EQ(Manager->NewTreeRect()->Look().Sheet.Kind, TFillKind::Color);
    EXPECT_EQ(Manager->NewTreeRect()->CornerRadius(), 0.f);
    EXPECT_EQ(Form->Settings().GetSingle(ManagerKeys::SheetBorderRadius, 0), 10.f);

    MakeTree(QStringLiteral("22222222.db"), QStringLiteral("New"), 0);
    Manager->EnumDataDir();
    EXPECT_EQ(Manager->FindTreeRect(QStringLiteral("22222222.db"))->CornerRadius(), 10.f);

    // After a restart every box has the stored radius.
    Form->close();
    Form.reset();
    TMainForm again;
    TManagerStyleForm againStyle(again.Settings());
    WireWindows(again, againStyle);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    for (TTreeRect* box : again.Manager().TreeRects())
        EXPECT_EQ(box->CornerRadius(), 10.f);
    again.close();
}

TEST_F(StyleForm, ApplyKeepsStoredValuesTheUserDidNotChange)
{
    struct Case
    {
        const QString& Key;
        float Stored;
        float AfterApply;
    };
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
        EXPECT_FLOAT_EQ(Settings->GetSingle(c.Key, -1), c.AfterApply);
    }

    // A value the user changes is stored as the box shows it.
    Settings->SetSingle(ManagerKeys::HeadLabelFontSize, 12.5f);
    auto form = NewForm();
    Part<QSpinBox>(*form, "HeadLook", "FontSize")->setValue(20);
    form->ApplyBtnClick();
    EXPECT_FLOAT_EQ(Settings->GetSingle(ManagerKeys::HeadLabelFontSize, -1), 20.0f);
    EXPECT_FLOAT_EQ(Settings->GetSingle(ManagerKeys::SymbolMarginLeft, -1), 2.5f);
}
