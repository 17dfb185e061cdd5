/*
 * Tests that TRoundTile emits Clicked for a left click released inside it or for a Return or Space
 * key. It also checks that a TRoundIconButton placed on the tile takes its own clicks without
 * clicking the tile, and that the button's hint becomes its accessible name and tool tip.
 */
#include "widgets/RoundTile.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(RoundTile, ClicksByMouseInsideAndByKeyButNotThroughItsButtons)
{
    TRoundTile tile;
    tile.resize(200, 80);
    auto* button = new TRoundIconButton(QStringLiteral("cancel"), &tile);
    button->SetHint(QStringLiteral("Remove"));
    // At (160, 10) the button sits inside the 200x80 tile, so a press on it would land on the tile
    // if the tile did not leave it out.
    button->move(160, 10);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy tileClicks(&tile, &TRoundTile::Clicked);
    QSignalSpy buttonClicks(button, &TRoundIconButton::clicked);

    // The point (20, 20) is clear of the button, so this click belongs to the tile alone.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(tileClicks.count(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(buttonClicks.count(), 1);
    EXPECT_EQ(tileClicks.count(), 1) << "a button click must not click the tile under it";

    // Pressed on the tile and released outside it: no click.
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(20, 20));
    // The release at x = 400 is outside the 200-pixel tile, so the press does not become a click.
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(tileClicks.count(), 1);

    // Return and Space each click both the tile and the button once, taking each count from 1 to
    // 3.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(&tile, key);
        QTest::keyClick(button, key);
    }
    EXPECT_EQ(tileClicks.count(), 3);
    EXPECT_EQ(buttonClicks.count(), 3);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Remove"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Remove"));
}
