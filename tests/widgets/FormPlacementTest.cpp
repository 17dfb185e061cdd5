/*
 * Tests window placement in two steps. First, PlacementRect turns a stored rectangle, the window's
 * current size and the screen size into the rectangle to show. Then RestoreFormPlacement and
 * StoreFormPlacement read and write that rectangle and the maximised flag in TAppSettings under a
 * prefix such as "PersonForm". A left of -1 in a stored placement means nothing is stored.
 */
#include "widgets/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "store/TreeUtils.h"
#include "TestSupport.h"

TEST(PlacementRect, SharedRuleForEveryWindow)
{
    const QSize screen(1920, 1080);
    const QSize current(821, 492);
    struct Case
    {
        const char* What;
        TStoredPlacement Stored;
        QRect Expected;
    };
    // Worked numbers for 1920x1080: with nothing stored the 821x492 window is centred at
    // ((1920-821)/2, (1080-492)/2) = (549.5, 294), which rounds to 550. A left of 5000, or a left
    // exactly at 1920, is pulled back to 1920-900 = 1020 so the whole width is on screen. A top of
    // 2000 becomes 1080-600 = 480. Negative lefts and tops are not clamped.
    const Case cases[] = {
        {"nothing stored: centred, default size", {-1, 0, 0, 0}, QRect(550, 294, 821, 492)},
        {"stored inside the screen", {100, 50, 900, 600}, QRect(100, 50, 900, 600)},
        {"left beyond the right edge", {5000, 50, 900, 600}, QRect(1920 - 900, 50, 900, 600)},
        {"left exactly at the right edge", {1920, 50, 900, 600}, QRect(1020, 50, 900, 600)},
        {"top beyond the bottom edge", {10, 2000, 900, 600}, QRect(10, 1080 - 600, 900, 600)},
        {"negative positions stay", {-300, -20, 900, 600}, QRect(-300, -20, 900, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(PlacementRect(c.Stored, current, screen), c.Expected);
    }
    // A first start on a small screen: the default size shrinks to it.
    EXPECT_EQ(PlacementRect({-1, 0, 0, 0}, current, QSize(480, 800)), QRect(0, 154, 480, 492));
    // A stored size is kept as it is.
    EXPECT_EQ(PlacementRect({10, 10, 900, 600}, current, QSize(480, 800)), QRect(10, 10, 900, 600));
}

TEST(FormPlacement, RestoreAndStoreThroughTheSettings)
{
    TScratchHome home;
    // The scratch home and the data directory are set up before TAppSettings is constructed.
    TreeUtils::ResolveDataDir();
    TAppSettings settings;
    const QSize screen = QGuiApplication::primaryScreen()->size();

    QWidget w;
    w.resize(400, 300);
    RestoreFormPlacement(w, settings, QStringLiteral("PersonForm"));
    EXPECT_EQ(w.size(), QSize(400, 300));
    // With nothing stored, the window keeps its 400x300 size and is centred, giving (screen
    // width/2 - 200, screen height/2 - 150) after rounding.
    EXPECT_EQ(w.pos(), QPoint(qRound(screen.width() / 2.0 - 200), qRound(screen.height() / 2.0 - 150)));
    // Restoring writes nothing back, so no PersonFormLeft key appears.
    EXPECT_FALSE(settings.Exists(QStringLiteral("PersonFormLeft")));

    settings.SetInteger(QStringLiteral("PersonFormLeft"), 5000);
    settings.SetInteger(QStringLiteral("PersonFormTop"), 20);
    settings.SetInteger(QStringLiteral("PersonFormWidth"), 500);
    // no stored height: the current one stays
    QWidget w2;
    w2.resize(400, 300);
    RestoreFormPlacement(w2, settings, QStringLiteral("PersonForm"));
    // The stored left of 5000 is pulled back to screen width minus the stored width of 500.
    // Because PersonFormHeight is missing, the height falls back to the widget's own 300.
    EXPECT_EQ(w2.pos(), QPoint(screen.width() - 500, 20));
    EXPECT_EQ(w2.size(), QSize(500, 300));

    settings.SetInteger(QStringLiteral("PersonFormLeft"), -300);
    QWidget negative;
    RestoreFormPlacement(negative, settings, QStringLiteral("PersonForm"));
    EXPECT_EQ(negative.x(), -300);
    // A true PersonFormWindowState makes the restored window maximised.
    settings.SetBoolean(QStringLiteral("PersonFormWindowState"), true);
    QWidget w3;
    RestoreFormPlacement(w3, settings, QStringLiteral("PersonForm"));
    EXPECT_TRUE(w3.windowState() & Qt::WindowMaximized);

    // Closing a maximised window keeps the stored rectangle.
    StoreFormPlacement(w3, settings, QStringLiteral("PersonForm"));
    // Storing a maximised window leaves the saved rectangle (left -300) alone and keeps the
    // maximised flag true, so a later restore gets the normal size back.
    EXPECT_EQ(settings.GetInteger(QStringLiteral("PersonFormLeft"), 0), -300);
    EXPECT_TRUE(settings.GetBoolean(QStringLiteral("PersonFormWindowState"), false));

    QWidget w4;
    w4.move(30, 40);
    w4.resize(333, 222);
    // A normal window writes its position, size and a false window state.
    StoreFormPlacement(w4, settings, QStringLiteral("PersonForm"));
    EXPECT_EQ(settings.GetInteger(QStringLiteral("PersonFormLeft"), 0), 30);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("PersonFormTop"), 0), 40);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("PersonFormWidth"), 0), 333);
    EXPECT_EQ(settings.GetInteger(QStringLiteral("PersonFormHeight"), 0), 222);
    EXPECT_FALSE(settings.GetBoolean(QStringLiteral("PersonFormWindowState"), true));
}
