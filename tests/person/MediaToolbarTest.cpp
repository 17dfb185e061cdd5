/*
 * Tests the media toolbar: which buttons show at which widths, where its drop-down panel sits, how
 * selection mode and select-all enable the file actions, and how delete asks first. Two tests call
 * the pure rules MediaButtonShown and DropDownLeft directly. The rest build a 600 × 400 page with
 * a toolbar of six actions. They drive it through buttons named after the actions with a "Btn"
 * suffix and menu entries with an "M" prefix, and watch its signals with QSignalSpy.
 */
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "DialogAnswer.h"
#include "TestSupport.h"
#include "person/MediaToolbar.h"
#include "settings/LangUtils.h"
#include "widgets/SlideOverlay.h"

namespace {

// A button shows when the width is at least its threshold: 400 hides it at 399 and shows it at
// 400. AlwaysShown shows even at 0, and NeverShown hides even at 5000.
TEST(MediaToolbar, ButtonsHideBelowTheirWidth)
{
    struct TCase
    {
        int HideBelow, Width;
        bool Shown;
    };
    const TCase cases[] = {
        {400, 399, false}, {400, 400, true}, {550, 549, false}, {550, 1000, true},
        {TMediaActionDef::AlwaysShown, 0, true}, {TMediaActionDef::NeverShown, 5000, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.HideBelow << " at " << c.Width);
        EXPECT_EQ(MediaButtonShown(c.HideBelow, c.Width), c.Shown);
    }
}

TEST(MediaToolbar, DropDownKeepsItsLeftMarginInsideThePage)
{
    // Width 250 or more gets the margin of 10, as far as the panel fits.
    const std::pair<int, int> cases[] = {{100, 0}, {249, 0}, {250, 0}, {255, 5}, {260, 10}, {900, 10}};
    // A 250-wide panel leaves width minus 250 for the margin, capped at 10: 255 gives 5, 260 gives
    // 10, and anything narrower than 250 gives 0.
    for (const auto& [width, left] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(TSlideOverlay::DropDownLeft(width), left);
    }
}

/// A page 600 × 400 with a toolbar of a few actions, English.
class MediaToolbarWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        Page.resize(600, 400);
        // Each def gives the action, icon name, text, hide-below width and a flag; Share, never
        // shown and with the flag false, gets no menu entry.
        Bar = new TMediaToolbar({{TMediaAction::Add, QStringLiteral("add_photo"), TxtAddPhoto, 400, true},
                                 {TMediaAction::SaveTo, QStringLiteral("save"), TxtSaveTo, 450, true},
                                 {TMediaAction::Share, QStringLiteral("share"), TxtShare,
                                  TMediaActionDef::NeverShown, false},
                                 {TMediaAction::Delete, QStringLiteral("delete"), TxtDelete, 450, true},
                                 {TMediaAction::SelectMode, QStringLiteral("select_mode"), TxtSelectMode, 350, true},
                                 {TMediaAction::SelectAll, QStringLiteral("select_all"), TxtSelectAllNone, 350, true}},
                                &Page, &Page);
        Bar->SetMenuAnimationMs(0);
        // At 600 wide every button with a threshold of 600 or less is shown at the start.
        Bar->setGeometry(0, 0, 600, TMediaToolbar::BarHeight);
        Page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    }

    QAbstractButton* Btn(const char* name) { return Child<QAbstractButton>(Page, name); }

    QWidget Page;
    TMediaToolbar* Bar = nullptr;
};

TEST_F(MediaToolbarWidget, ButtonsAreNamedAfterTheirHintsAndFollowTheWidth)
{
    EXPECT_EQ(Btn("AddBtn")->toolTip(), QStringLiteral("Add photo"));
    EXPECT_EQ(Btn("AddBtn")->accessibleName(), QStringLiteral("Add photo"));
    EXPECT_EQ(Btn("MenuBtn")->accessibleName(), QStringLiteral("Menu"));
    EXPECT_EQ(Btn("MSaveTo")->text(), QStringLiteral("Save to..."));
    EXPECT_FALSE(Btn("ShareBtn")->isVisible());
    EXPECT_EQ(Page.findChild<QAbstractButton*>(QStringLiteral("MShare")), nullptr);

    // At 420, Add (400) and SelectMode (350) show, while SaveTo and Delete (450) hide.
    Bar->resize(420, TMediaToolbar::BarHeight);
    EXPECT_TRUE(Btn("AddBtn")->isVisible());
    EXPECT_FALSE(Btn("SaveToBtn")->isVisible());
    EXPECT_FALSE(Btn("DeleteBtn")->isVisible());
    EXPECT_TRUE(Btn("SelectModeBtn")->isVisible());
    // At 349 even the 350 buttons hide, but the menu button stays so every action is still
    // reachable.
    Bar->resize(349, TMediaToolbar::BarHeight);
    EXPECT_FALSE(Btn("AddBtn")->isVisible());
    EXPECT_FALSE(Btn("SelectAllBtn")->isVisible());
    EXPECT_TRUE(Btn("MenuBtn")->isVisible());
}

TEST_F(MediaToolbarWidget, SelectionTogglesEnableTheFileActionsWithTheirEntries)
{
    QSignalSpy mode(Bar, &TMediaToolbar::SelectModeChanged);
    QSignalSpy all(Bar, &TMediaToolbar::SelectAllChanged);
    const auto fileActionsEnabled = [this](bool on) {
        // ShareBtn is checked though it is never visible, since being enabled does not depend on
        // being shown.
        for (const char* name : {"SaveToBtn", "DeleteBtn", "ShareBtn", "MSaveTo", "MDelete"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Btn(name)->isEnabled(), on);
        }
    };
    fileActionsEnabled(false);

    Btn("SelectModeBtn")->click();
    EXPECT_TRUE(Bar->SelectMode());
    fileActionsEnabled(true);
    ASSERT_EQ(mode.size(), 1);
    EXPECT_TRUE(mode.at(0).at(0).toBool());

    // Select all twice: everything, then nothing, and selection mode stays on.
    Btn("SelectAllBtn")->click();
    Btn("SelectAllBtn")->click();
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all.at(0).at(0).toBool());
    EXPECT_FALSE(all.at(1).at(0).toBool());
    EXPECT_TRUE(Bar->SelectMode());
    fileActionsEnabled(true);

    Btn("SelectAllBtn")->click();
    EXPECT_TRUE(Bar->SelectAll());
    // Leaving selection mode clears select-all too and disables the file actions again.
    Btn("SelectModeBtn")->click();
    EXPECT_FALSE(Bar->SelectMode());
    EXPECT_FALSE(Bar->SelectAll());
    fileActionsEnabled(false);

    // Select all from outside selection mode turns it on.
    Btn("SelectAllBtn")->click();
    EXPECT_TRUE(Bar->SelectMode());
    EXPECT_TRUE(Bar->SelectAll());
    fileActionsEnabled(true);
}

TEST_F(MediaToolbarWidget, DropDownOpensBelowTheBarAndClosesOnActionsAndEscape)
{
    QSignalSpy triggered(Bar, &TMediaToolbar::Triggered);
    Btn("MenuBtn")->click();
    ASSERT_TRUE(Bar->MenuOpen());
    // On the 600-wide page the panel sits at DropDownLeft(600), or 10, is 250 wide, and starts at
    // the bar's bottom edge.
    const QRect panel = Bar->Menu()->Panel()->geometry();
    EXPECT_EQ(panel.left(), 10);
    EXPECT_EQ(panel.width(), 250);
    EXPECT_EQ(panel.top(), TMediaToolbar::BarHeight);
    EXPECT_GT(panel.height(), 0);

    // Clicking an entry emits Triggered with its action and closes the drop-down.
    Btn("MAdd")->click();
    EXPECT_FALSE(Bar->MenuOpen());
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<TMediaAction>(), TMediaAction::Add);

    // A disabled entry does nothing and leaves the drop-down open.
    Bar->SetActionEnabled(TMediaAction::Add, false);
    EXPECT_FALSE(Btn("MAdd")->isEnabled());
    Btn("MenuBtn")->click();
    QTest::mouseClick(Btn("MAdd"), Qt::LeftButton);
    EXPECT_TRUE(Bar->MenuOpen());
    EXPECT_EQ(triggered.size(), 1);

    // Escape goes to whichever widget has focus, or else to the page, and closes the drop-down.
    QTest::keyClick(Page.focusWidget() ? Page.focusWidget() : &Page, Qt::Key_Escape);
    EXPECT_FALSE(Bar->MenuOpen());

    // On a 200-wide page the panel moves to the left edge and shrinks to the page width.
    Page.resize(200, 400);
    Btn("MenuBtn")->click();
    EXPECT_EQ(Bar->Menu()->Panel()->geometry().left(), 0);
    EXPECT_EQ(Bar->Menu()->Panel()->width(), 200);
}

TEST_F(MediaToolbarWidget, DeleteAsksAndGoesOnOnlyOnYes)
{
    QSignalSpy confirmed(Bar, &TMediaToolbar::DeleteConfirmed);
    // Delete only asks while selection mode is on.
    Bar->SetSelectMode(true);
    {
        TDialogAnswer answer(QStringLiteral("No"));
        Btn("DeleteBtn")->click();
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(answer.Text(), QStringLiteral("Are you sure you want to delete the selected files?"));
        // No is the default button, so a stray Enter does not delete.
        EXPECT_EQ(answer.DefaultButton(), QStringLiteral("No"));
    }
    EXPECT_EQ(confirmed.size(), 0);
    {
        TDialogAnswer answer(QStringLiteral("Yes"));
        Btn("MenuBtn")->click();
        Btn("MDelete")->click();
        EXPECT_TRUE(answer.Answered());
    }
    // Only the Yes answer, here reached through the menu entry, emits DeleteConfirmed, and it
    // closes the drop-down.
    EXPECT_EQ(confirmed.size(), 1);
    EXPECT_FALSE(Bar->MenuOpen());
}

} // namespace
