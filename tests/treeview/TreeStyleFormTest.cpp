/*
 * Tests the tree style window TTreeStyleForm. It loads its controls from TAppSettings into a
 * TTreeStyle that the test owns. Edits show at once in a one-box preview host and in the
 * process-wide date formatting. Apply stores the style and emits Applied, and every way of closing
 * without Apply restores the stored values. The fixture gives each test a scratch settings file,
 * replaces the file dialog with a callback, and finds controls by object name; TearDown resets the
 * date options, which the form changes process-wide.
 */
#include "treeview/TreeStyleFrm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "DialogAnswer.h"
#include "TestSupport.h"
#include "gedcom/GedComUtils.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FillEditor.h"
#include "widgets/MarginsEditor.h"
#include "widgets/PictureChooser.h"
#include "widgets/PictureEditor.h"
#include "widgets/TextLookEditor.h"

namespace {

/// The tree style window over a scratch settings file and a template of
/// its own (the program's one template stays untouched).
class TreeStyleForm : public ::testing::Test
{
protected:
    // Each test gets its own settings database inside the temporary folder, so stored values never
    // carry over between tests.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Settings = std::make_unique<TAppSettings>(Dir.filePath(QStringLiteral("settings.db")));
    }
    void TearDown() override
    {
        Form.reset();
        // The date options are process-wide: back to the built-in ones.
        ApplyDateDisplayOptions(TTreeStyle());
    }
    // Replaces any earlier form. The default dialog callback returns an empty path, so no real
    // dialog appears; tests that need a file install their own callback.
    TTreeStyleForm& NewForm()
    {
        Form = std::make_unique<TTreeStyleForm>(*Settings, Style);
        Form->OpenFileDialog = [](const QString&, const QString&, const QString&) { return QString(); };
        return *Form;
    }
    template <typename T>
    T* Control(const char* name) const
    {
        return Child<T>(*Form, name);
    }
    void ShowPage(int index) { Control<QTabWidget>("TabControl1")->setCurrentIndex(index); }
    /// The preview's one box.
    const TPersonBox& PreviewBox() const { return *Form->PreviewHost().Root()->Persons[0].PersonRect; }

    QTemporaryDir Dir;
    std::unique_ptr<TAppSettings> Settings;
    TTreeStyle Style;
    std::unique_ptr<TTreeStyleForm> Form;
};

// Page indexes of TabControl1 in the order of its nine tabs, matching the tab captions checked in
// the language test.
enum { PersonTab, PhotoTab, FrameTab, TextTab, NameTab, DateTab, LinesTab, ExpandTab, BackgroundTab };

} // namespace

TEST_F(TreeStyleForm, CreationLoadsTheStoredStyleAndSetsTheDateOptions)
{
    Settings->SetSingle(QStringLiteral("TreeLineSize"), 6);
    Settings->SetBoolean(QStringLiteral("TreeDateLabelMonthBefore"), true);
    Settings->SetBoolean(QStringLiteral("TreeDateLabelLongMonth"), false);
    Settings->SetString(QStringLiteral("TreeDateLabelSeparator"), QStringLiteral("/"));
    NewForm();
    // Constructing the form already loads the stored style into the caller's TTreeStyle, before
    // any Apply.
    EXPECT_EQ(Style.LineSize, 6);
    EXPECT_EQ(Control<QSpinBox>("LineSize")->value(), 6);
    // Month before day, numeric months and "/" as separator turn 31 DEC 1999 into 12/31/1999.
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("12/31/1999"));
    // Nothing has been edited yet, so the line geometry is unchanged.
    EXPECT_FALSE(Form->LinesChanged());
    EXPECT_EQ(Form->windowTitle(), Lang(TxtFamilyTreeStyle));
    // A freshly created window shows the button bar and keeps the toolbar hidden.
    EXPECT_FALSE(Control<QWidget>("ToolBar1")->isVisibleTo(Form.get()));
    EXPECT_TRUE(Control<QWidget>("ButtonBar")->isVisibleTo(Form.get()));
}

TEST_F(TreeStyleForm, PreviewFollowsEveryKindOfControlAtOnce)
{
    NewForm();
    const TPersonBox& box = PreviewBox();
    // The preview person's names are the translated field captions, so the expected text is built
    // from Lang. With every part shown it reads first, middle, married, then "(born surname)".
    const QString full = Lang(TxtFirstName) + QLatin1Char(' ') + Lang(TxtMiddleName) + QLatin1Char(' ')
        + Lang(TxtMarriedName) + QStringLiteral(" (") + Lang(TxtBorn) + QLatin1Char(' ') + Lang(TxtSurname)
        + QLatin1Char(')');
    EXPECT_EQ(box.NameText(), full);
    // Built-in date look: a prefix on each line, the day with a dot, the long month name, and
    // birth and death dates separated by CRLF.
    EXPECT_EQ(box.DateText(), QStringLiteral("* 1. January 1999\r\n\u2020 31. December 1999"));

    Control<QCheckBox>("ShowMiddleName")->setChecked(false);
    Control<QCheckBox>("ShowMarriedName")->setChecked(false);
    EXPECT_EQ(box.NameText(), Lang(TxtFirstName) + QLatin1Char(' ') + Lang(TxtSurname));

    Control<QCheckBox>("LongMonthNames")->setChecked(false);
    Control<QLineEdit>("DateSeparator")->setText(QStringLiteral("-"));
    Control<QLineEdit>("BirthPrefix")->setText(QStringLiteral("b. "));
    // Without long month names the month becomes two digits, and the separator goes between every
    // part.
    EXPECT_EQ(box.DateText(), QStringLiteral("b. 01-01-1999\r\n\u2020 31-12-1999"));
    // The options hold for every date text, not only the preview's.
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("2 FEB 2000")), QStringLiteral("02-02-2000"));

    Control<QSpinBox>("BorderWidth")->setValue(7);
    EXPECT_EQ(box.Look().BorderWidth, 7);
    Child<QSpinBox>(*Control<QWidget>("PhotoMargins"), "Padding")->setValue(9);
    // The photo rect sits Padding inside its layout rect, so their left edges differ by exactly
    // the padding.
    EXPECT_EQ(box.Look().PhotoRect.left() - box.Look().PhotoLayout.left(), 9);
    Child<QSpinBox>(*Control<QWidget>("TextMargins"), "MarginLeft")->setValue(12);
    // Checked on the style rather than the box: the form writes its changes straight into the
    // shared TTreeStyle.
    EXPECT_EQ(Style.TextMargins.Left, 12);
    Child<QSpinBox>(*Control<QWidget>("NameLook"), "FontSize")->setValue(31);
    EXPECT_EQ(box.Look().Name.Size, 31);

    const TPersonRec& rec = Form->PreviewHost().Root()->Persons[0];
    EXPECT_TRUE(rec.ParentLine.Visible);
    EXPECT_TRUE(rec.ChildLine.Visible);
    EXPECT_TRUE(rec.ParentButton && rec.ParentButton->isVisible());
    EXPECT_TRUE(rec.ChildButton && rec.ChildButton->isVisible());
    Control<TColorComboBox>("LineColor")->SetColor(0xFF0000FF);
    // The form is driven through the ColorChanged signal, emitted here by hand after SetColor.
    emit Control<TColorComboBox>("LineColor")->ColorChanged(0xFF0000FF);
    EXPECT_EQ(rec.ParentLine.Color, 0xFF0000FFu);
    Control<QSpinBox>("LineSize")->setValue(10);
    EXPECT_EQ(rec.ChildLine.Rect.width(), 10);
    // The vertical child line stays centred under the box whatever its width.
    EXPECT_EQ(rec.ChildLine.Rect.center().x(), box.x() + box.boundingRect().width() / 2);
    // A line size change alters the line geometry, which LinesChanged reports until the style is
    // applied or restored.
    EXPECT_TRUE(Form->LinesChanged());

    // The background: a colour fill, painted behind the box.
    ShowPage(BackgroundTab);
    auto* fill = Control<TFillEditor>("BackgroundFill");
    // Page 2 of the fill editor selects a plain colour fill.
    Child<QTabWidget>(*fill, "Tabs")->setCurrentIndex(2);
    EXPECT_EQ(Style.Background.Kind, TFillKind::Color);
    // Pixel (1, 1) of a 400 x 400 preview lies outside the box, so it must be exactly the
    // background colour.
    EXPECT_EQ(Form->PreviewImage(QSize(400, 400)).pixel(1, 1), Style.Background.Color);
}

TEST_F(TreeStyleForm, PicturesComeFromTheListOfTheActivePageOrFromAPngFile)
{
    NewForm();
    // Each case ties a style page to its list of built-in pictures and to the style member it
    // sets. Exactly one of Plain and Fill is non-null.
    struct TCase
    {
        int Tab;
        TBuiltinKind Kind;
        QImage TTreeStyle::*Plain; // null: the element is a fill
        TFill TTreeStyle::*Fill;
    };
    const TCase cases[] = {{PersonTab, TBuiltinKind::Sheet, nullptr, &TTreeStyle::Sheet},
                           {FrameTab, TBuiltinKind::Frame, &TTreeStyle::FramePicture, nullptr},
                           {ExpandTab, TBuiltinKind::Expand, &TTreeStyle::ExpandPicture, nullptr},
                           {BackgroundTab, TBuiltinKind::Background, nullptr, &TTreeStyle::Background}};
    // Returns the picture a case controls: a plain image member, or the Bitmap of a fill member.
    auto element = [this](const TCase& c) -> const QImage& {
        return c.Plain ? Style.*c.Plain : (Style.*c.Fill).Bitmap;
    };
    auto* chooser = Control<TPictureChooser>("SampleLayout");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tab);
        ShowPage(c.Tab);
        // Opening the chooser fills it with the active page's built-in pictures. Its Apply button
        // stays disabled until a picture is picked.
        Form->SamplePictureClick();
        const QList<QImage> offered = BuiltinPictures(c.Kind);
        ASSERT_EQ(chooser->Items().size(), offered.size());
        EXPECT_FALSE(Control<QAbstractButton>("SampleApplyBtn")->isEnabled());
        chooser->Items().last()->click();
        Control<QAbstractButton>("SampleApplyBtn")->click();
        EXPECT_EQ(element(c), offered.last());
        // QTRY_VERIFY waits, because the chooser is only hidden some time after the picture is
        // applied.
        QTRY_VERIFY(!chooser->isVisible());
    }
    // The expand picture reaches both buttons of the preview.
    const TPersonRec& rec = Form->PreviewHost().Root()->Persons[0];
    EXPECT_EQ(rec.ParentButton->Picture(), BuiltinPictures(TBuiltinKind::Expand).last());
    EXPECT_EQ(rec.ChildButton->Picture(), BuiltinPictures(TBuiltinKind::Expand).last());

    // "Custom picture": a PNG is taken, its folder remembered; anything else
    // is refused with the loader's message and changes nothing.
    QTemporaryDir files;
    QImage png(6, 3, QImage::Format_ARGB32);
    png.fill(0xFF00FF00);
    const QString good = files.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(png.save(good, "PNG"));
    // A JPEG saved under a .png name, a text file named .png, and a missing path must all be
    // refused, so the file name alone decides nothing.
    const QString jpeg = files.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(png.save(jpeg, "JPG"));
    const QString text = files.filePath(QStringLiteral("text.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QString missing = files.filePath(QStringLiteral("gone.png"));
    QString chosen, filter, start;
    // Records the start folder and filter the form passes, and returns whatever path the test put
    // into chosen.
    Form->OpenFileDialog = [&](const QString&, const QString& dir, const QString& f) {
        start = dir;
        filter = f;
        return chosen;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tab);
        ShowPage(c.Tab);
        const QImage before = element(c);
        for (const QString& bad : {jpeg, text, missing}) {
            chosen = bad;
            // TDialogAnswer answers the message box with OK and keeps its text for the check.
            TDialogAnswer answer(QStringLiteral("OK"));
            Form->CustomPictureClick();
            EXPECT_EQ(answer.Text(), Lang(TxtFileNotSupported));
            // Equal cache keys show that the very same image is still in place, not just an
            // equal-looking one.
            EXPECT_EQ(element(c).cacheKey(), before.cacheKey());
        }
        chosen = good;
        Form->CustomPictureClick();
        EXPECT_EQ(filter, QStringLiteral("PNG (*.png)"));
        EXPECT_EQ(element(c).size(), QSize(6, 3));
        // The accepted file's folder ends up stored as InitialDir, and the dialog was started in
        // that folder.
        EXPECT_EQ(Settings->GetString(QStringLiteral("InitialDir"), QString()), files.path());
        EXPECT_EQ(start, files.path());
    }
}

TEST_F(TreeStyleForm, CancelRestoresTheStoredStyleAndTheDateTextsEverywhere)
{
    Settings->SetBoolean(QStringLiteral("TreeDateLabelLongMonth"), false);
    Settings->SetSingle(QStringLiteral("TreeLineSize"), 3);
    NewForm();
    // The stored options (short months, day first, dot separator) produce this text, which every
    // close below must bring back.
    const QString stored = FormatDisplayDate(QStringLiteral("31 DEC 1999"));
    EXPECT_EQ(stored, QStringLiteral("31.12.1999"));
    Form->show();
    Control<QCheckBox>("MonthBeforeDay")->setChecked(true);
    Control<QCheckBox>("LongMonthNames")->setChecked(true);
    Control<QLineEdit>("DeathPrefix")->setText(QStringLiteral("d. "));
    Control<QSpinBox>("LineSize")->setValue(8);
    // The edits apply to every formatted date at once, before any Apply.
    EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), QStringLiteral("December 31. 1999"));

    struct TClose
    {
        const char* Name;
        std::function<void(TTreeStyleForm&)> Close;
    };
    // Four ways of closing without Apply; each one must behave like Cancel.
    const TClose ways[] = {{"Cancel", [](TTreeStyleForm& f) { Child<QAbstractButton>(f, "CancelBtn")->click(); }},
                           {"back arrow", [](TTreeStyleForm& f) { Child<QAbstractButton>(f, "BackBtn")->click(); }},
                           {"Escape", [](TTreeStyleForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
                           {"frame", [](TTreeStyleForm& f) { f.close(); }}};
    for (const TClose& way : ways) {
        SCOPED_TRACE(way.Name);
        // The edits are made again each round, because the previous close already undid them.
        Form->show();
        Control<QCheckBox>("MonthBeforeDay")->setChecked(true);
        Control<QLineEdit>("DeathPrefix")->setText(QStringLiteral("d. "));
        Control<QSpinBox>("LineSize")->setValue(8);
        way.Close(*Form);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(FormatDisplayDate(QStringLiteral("31 DEC 1999")), stored);
        // The death prefix returns to its built-in value because nothing was stored for it.
        EXPECT_EQ(Style.DeathPrefix, QStringLiteral("\u2020 "));
        EXPECT_EQ(Style.LineSize, 3);
        EXPECT_EQ(Control<QSpinBox>("LineSize")->value(), 3);
        EXPECT_FALSE(Control<QCheckBox>("MonthBeforeDay")->isChecked());
        // The template is the applied style again: nothing to re-arrange.
        EXPECT_FALSE(Form->LinesChanged());
        // Closing without Apply writes nothing: the death prefix key still does not exist.
        EXPECT_FALSE(Settings->Exists(QStringLiteral("TreeDateLabelDeathPrefix")));
    }
}

TEST_F(TreeStyleForm, ReopeningShowsTheAppliedValuesAfterApplyAndTheStoredOnesAfterCancel)
{
    NewForm();
    QList<bool> applied;
    // Collects the argument of every Applied signal; true asks for the tree to be re-arranged.
    QObject::connect(Form.get(), &TTreeStyleForm::Applied, [&](bool resize) { applied << resize; });
    Form->show();
    Control<QSpinBox>("BorderRadius")->setValue(12);
    Control<QSpinBox>("LineSize")->setValue(2);
    Control<QLineEdit>("DateSeparator")->setText(QStringLiteral("/"));
    Control<QCheckBox>("ShowMarriedName")->setChecked(false);
    Control<QAbstractButton>("ApplyBtn")->click();
    EXPECT_FALSE(Form->isVisible());
    // Apply closes the window and, because the line size changed, asks for re-arranging exactly
    // once.
    EXPECT_EQ(applied, QList<bool>{true});
    EXPECT_FALSE(Form->LinesChanged());

    // A colour alone: applied without re-arranging.
    Form->show();
    Control<QSpinBox>("BorderWidth")->setValue(3);
    // The toolbar's Apply works like the button bar's; a border width change alone is reported
    // with false.
    Control<QAbstractButton>("ToolApplyBtn")->click();
    EXPECT_EQ((applied), (QList<bool>{true, false}));

    Form->show();
    Control<QSpinBox>("BorderRadius")->setValue(40);
    Control<QLineEdit>("DateSeparator")->setText(QStringLiteral("#"));
    Control<QAbstractButton>("CancelBtn")->click();
    // After Cancel, reopening shows the values of the last Apply, not the cancelled edits.
    Form->show();
    EXPECT_EQ(Control<QSpinBox>("BorderRadius")->value(), 12);
    EXPECT_EQ(Control<QSpinBox>("BorderWidth")->value(), 3);
    EXPECT_EQ(Control<QSpinBox>("LineSize")->value(), 2);
    EXPECT_EQ(Control<QLineEdit>("DateSeparator")->text(), QStringLiteral("/"));
    EXPECT_FALSE(Control<QCheckBox>("ShowMarriedName")->isChecked());
    Form->close();

    // A new window over the same settings (the next start) shows them too.
    TTreeStyle other;
    // A second form over the same settings loads what Apply stored into a fresh style.
    TTreeStyleForm next(*Settings, other);
    EXPECT_EQ(Child<QSpinBox>(next, "BorderRadius")->value(), 12);
    EXPECT_EQ(Child<QSpinBox>(next, "LineSize")->value(), 2);
    // With the applied line size 2, the partner line starts at 150 - 1 = 149 and the horizontal
    // child line at 300 - 2 = 298.
    EXPECT_EQ(other.PartnerLineRect().y(), 149);
    EXPECT_EQ(other.HorizChildLineRect().y(), 298);
}

TEST_F(TreeStyleForm, ResetFillsTheControlsWithTheBuiltInValuesAndCancelThenStoresNothing)
{
    Settings->SetSingle(QStringLiteral("TreeLineSize"), 7);
    Settings->SetInteger(QStringLiteral("TreeSheetType"), 2);
    Settings->SetSingle(QStringLiteral("TreePhotoMarginLeft"), 50);
    Settings->SetBoolean(QStringLiteral("TreeNameLabelShowMiddleName"), false);
    NewForm();
    Form->show();
    // Reset keeps the window open and puts the built-in values into both the controls and the
    // shared style.
    Control<QAbstractButton>("ResetBtn")->click();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Control<QSpinBox>("LineSize")->value(), 4);
    EXPECT_TRUE(Form->LinesChanged());
    // Fill page 0 is the picture fill, the built-in sheet kind; for the background, page 1 is the
    // built-in gradient.
    EXPECT_EQ(Child<QTabWidget>(*Control<QWidget>("SheetFill"), "Tabs")->currentIndex(), 0);
    EXPECT_EQ(Style.Sheet.Bitmap, BuiltinPictures(TBuiltinKind::Sheet).first());
    EXPECT_EQ(Style.FramePicture, BuiltinPictures(TBuiltinKind::Frame).at(1));
    EXPECT_EQ(Child<QSpinBox>(*Control<QWidget>("PhotoMargins"), "MarginLeft")->value(), 30);
    EXPECT_EQ(Child<QSpinBox>(*Control<QWidget>("PhotoMargins"), "Padding")->value(), 3);
    EXPECT_EQ(Child<QSpinBox>(*Control<QWidget>("TextMargins"), "MarginRight")->value(), 25);
    EXPECT_TRUE(Control<QCheckBox>("ShowMiddleName")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("BirthPrefix")->text(), QStringLiteral("* "));
    EXPECT_EQ(Child<QTabWidget>(*Control<QWidget>("BackgroundFill"), "Tabs")->currentIndex(), 1);
    EXPECT_EQ(Style.Background.Stops, TTreeStyle::DefaultBackgroundStops());
    EXPECT_EQ(Style.LineColor, 0xFFDAA520u);

    Control<QAbstractButton>("ToolResetBtn")->click();
    // Reset followed by Cancel stores nothing: the old values remain, and none of the listed keys
    // is written.
    Control<QAbstractButton>("CancelBtn")->click();
    EXPECT_EQ(Settings->GetSingle(QStringLiteral("TreeLineSize"), 0), 7);
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("TreeSheetType"), 0), 2);
    EXPECT_EQ(Settings->GetSingle(QStringLiteral("TreePhotoMarginLeft"), 0), 50);
    for (const char* key : {"TreeSheetBitmap", "TreeLineColor", "TreeFrameBitmap", "TreeDateLabelSeparator",
                            "TreeBackgroundType", "TreeSheetGradientPointColor0", "TreeNameLabelFontSize"})
        EXPECT_FALSE(Settings->Exists(QString::fromLatin1(key))) << key;
    // Cancel also puts the stored values back into the style.
    EXPECT_EQ(Style.LineSize, 7);
    EXPECT_FALSE(Style.ShowMiddleName);
}

TEST_F(TreeStyleForm, StoredValuesOutOfRangeOpenTheWindowWithSafeValues)
{
    Settings->SetSingle(QStringLiteral("TreePhotoMarginLeft"), -20);
    Settings->SetSingle(QStringLiteral("TreeTextMarginTop"), -1);
    Settings->SetSingle(QStringLiteral("TreePhotoPadding"), 500);
    Settings->SetSingle(QStringLiteral("TreeSheetBorderWidth"), -3);
    Settings->SetSingle(QStringLiteral("TreeNameLabelFontSize"), 150);
    Settings->SetSingle(QStringLiteral("TreeDateLabelFontSize"), -4);
    Settings->SetSingle(QStringLiteral("TreeLineSize"), -2);
    Settings->SetInteger(QStringLiteral("TreeSheetType"), 7);
    Settings->SetInteger(QStringLiteral("TreeBackgroundType"), -1);
    Settings->SetInteger(QStringLiteral("TreeBackgroundWrapMode"), 9);
    Settings->SetString(QStringLiteral("TreeNameLabelFontType"), QStringLiteral("No Such Family 123"));
    NewForm();
    // Negative margins and widths become 0, sizes are held between 1 and 99, unknown type and wrap
    // codes fall back to the built-in choice, and an unknown font family leaves the family empty.
    EXPECT_EQ(Style.PhotoMargins.Left, 0);
    EXPECT_EQ(Style.TextMargins.Top, 0);
    EXPECT_EQ(Style.PhotoPadding, 99);
    EXPECT_EQ(Style.SheetBorderWidth, 0);
    EXPECT_EQ(Style.NameFont.Size, 99);
    EXPECT_EQ(Style.DateFont.Size, 1);
    EXPECT_EQ(Style.LineSize, 0);
    EXPECT_EQ(Style.Sheet.Kind, TFillKind::Picture);
    EXPECT_EQ(Style.Background.Kind, TFillKind::Gradient);
    EXPECT_EQ(Style.Background.WrapMode, TWrapMode::Tile);
    EXPECT_TRUE(Style.NameFont.Family.isEmpty());
    EXPECT_EQ(Child<QSpinBox>(*Control<QWidget>("PhotoMargins"), "MarginLeft")->value(), 0);
    EXPECT_EQ(Child<QSpinBox>(*Control<QWidget>("NameLook"), "FontSize")->value(), 99);
    // The box the preview draws stays inside itself.
    const TreeLayout::TBoxLook& look = PreviewBox().Look();
    // Even with these clamped values, the photo and text layout rects fit inside the box.
    const QRectF box(QPointF(0, 0), look.Size);
    EXPECT_TRUE(box.contains(look.PhotoLayout));
    EXPECT_TRUE(box.contains(look.TextLayout));
}

TEST_F(TreeStyleForm, StoredMaximisedOpensMaximisedAndKeepsItsNormalSize)
{
    Settings->SetInteger(QStringLiteral("TreeStyleFormLeft"), 30);
    Settings->SetInteger(QStringLiteral("TreeStyleFormTop"), 40);
    Settings->SetInteger(QStringLiteral("TreeStyleFormWidth"), 900);
    Settings->SetInteger(QStringLiteral("TreeStyleFormHeight"), 610);
    // The normal geometry and the maximised flag are stored separately.
    Settings->SetBoolean(QStringLiteral("TreeStyleFormWindowState"), true);
    NewForm();
    Form->show();
    EXPECT_TRUE(Form->isMaximized());
    Form->close();
    // Closing while maximised keeps the flag and the stored normal size of 900 x 610, not the
    // maximised size.
    EXPECT_TRUE(Settings->GetBoolean(QStringLiteral("TreeStyleFormWindowState"), false));
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("TreeStyleFormWidth"), 0), 900);
    EXPECT_EQ(Settings->GetInteger(QStringLiteral("TreeStyleFormHeight"), 0), 610);
}

TEST_F(TreeStyleForm, PagesStandLeftWhenWideAndOnTopWhenNarrow)
{
    NewForm();
    Form->show();
    struct TCase
    {
        QSize Window;
        bool Wide;
        bool PreviewFills;
    };
    // From a width of 850 up, the settings pane is a 520-wide left column. Below that it is 400
    // high on top, and the preview fills the rest of the scroll area, except in the 600-high
    // window, where it keeps a height of 300.
    for (const TCase& c : {TCase{{1000, 640}, true, true}, TCase{{850, 500}, true, true},
                           TCase{{849, 760}, false, true}, TCase{{700, 600}, false, false}}) {
        SCOPED_TRACE(c.Window.width());
        Form->resize(c.Window);
        // Resizing a shown window takes effect later, so the test waits for the new size before
        // arranging.
        QTRY_VERIFY(Form->size() == c.Window);
        // Called directly so the layout is computed for this size before the geometry is read.
        Form->ArrangeContent();
        const QRect pages = Control<QWidget>("SettingsPane")->geometry();
        const QRect preview = Control<QWidget>("PreviewPane")->geometry();
        if (c.Wide) {
            EXPECT_EQ(pages.topLeft(), QPoint(0, 0));
            EXPECT_EQ(pages.width(), 520);
            EXPECT_EQ(preview.left(), 520);
        } else {
            EXPECT_EQ(pages.height(), 400);
            EXPECT_EQ(preview.top(), 400);
            if (c.PreviewFills)
                EXPECT_EQ(preview.bottom(), Control<QWidget>("ContentScroll")->height() - 1);
            else
                EXPECT_EQ(preview.height(), 300);
        }
    }
}

TEST_F(TreeStyleForm, EscapeClosesTheChooserFirstThenCancelsTheWindow)
{
    NewForm();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Control<QSpinBox>("LineSize")->setValue(9);
    ShowPage(FrameTab);
    Form->SamplePictureClick();
    auto* chooser = Control<TPictureChooser>("SampleLayout");
    // On the frame page the chooser's picture panel is 300 wide.
    EXPECT_EQ(chooser->TargetPanelSize().width(), 300);
    // The key goes to the focused widget, so Escape reaches the chooser before the window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form.get(), Qt::Key_Escape);
    QTRY_VERIFY(!chooser->isVisible());
    EXPECT_TRUE(Form->isVisible());
    // Closing the chooser keeps the pending line size edit.
    EXPECT_EQ(Style.LineSize, 9);
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    // The second Escape cancels the window and restores the built-in line size 4, since nothing
    // was stored.
    EXPECT_EQ(Style.LineSize, 4);
}

TEST_F(TreeStyleForm, EveryControlIsNamedAfterItsCaptionInTheCurrentLanguage)
{
    NewForm();
    // Checks the title, tab texts, captions, accessible names and the preview's name against the
    // language currently selected.
    auto check = [this] {
        EXPECT_EQ(Form->windowTitle(), Lang(TxtFamilyTreeStyle));
        auto* tabs = Control<QTabWidget>("TabControl1");
        const TLangKey keys[] = {TxtPerson, TxtPhoto, TxtFrame, TxtText, TxtName,
                                 TxtDate, TxtLines, TxtBranch, TxtBackground};
        ASSERT_EQ(tabs->count(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(tabs->tabText(i), Lang(keys[i]));
        int captions = 0;
        for (QLabel* label : Form->findChildren<QLabel*>()) {
            // Only labels with a buddy count as captions of a control.
            if (!label->buddy())
                continue;
            ++captions;
            EXPECT_FALSE(label->text().isEmpty());
            // A check box is named by its own text ("Bold" under "Font style:").
            if (auto* box = qobject_cast<QCheckBox*>(label->buddy())) {
                EXPECT_FALSE(box->text().isEmpty());
                continue;
            }
            // A control's accessible name must equal the text of its caption.
            EXPECT_EQ(label->buddy()->accessibleName(), label->text()) << label->text().toStdString();
        }
        EXPECT_GT(captions, 20);
        EXPECT_EQ(Control<QAbstractButton>("ApplyBtn")->text(), Lang(TxtApply));
        EXPECT_EQ(Control<QCheckBox>("ShowMarriedName")->text(), Lang(TxtShowMarriedName));
        EXPECT_EQ(Child<QAbstractButton>(*Control<QWidget>("FramePicture"), "SampleBtn")->text(),
                  Lang(TxtSamplePicture));
        // Icon buttons carry their hint as tooltip and name.
        for (const char* name : {"BackBtn", "ToolApplyBtn", "ToolResetBtn"}) {
            auto* b = Control<QAbstractButton>(name);
            EXPECT_FALSE(b->toolTip().isEmpty()) << name;
            EXPECT_EQ(b->accessibleName(), b->toolTip()) << name;
        }
        // The preview name starts with the translated first-name caption, so SetLanguage must also
        // rebuild the preview.
        EXPECT_EQ(PreviewBox().NameText().left(Lang(TxtFirstName).size()), Lang(TxtFirstName));
    };
    check();
    // Switching to German and back shows that SetLanguage retranslates everything, with nothing
    // left in the other language.
    SelectLanguage(LangGerman);
    Form->SetLanguage();
    check();
    SelectLanguage(LangEnglish);
    Form->SetLanguage();
    check();
}
