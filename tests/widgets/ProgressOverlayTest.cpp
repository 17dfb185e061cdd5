/*
 * Tests TProgressOverlay, which covers a parent window and shows either a progress bar with a
 * percent label or a busy message. Its Cancel button only emits CancelClicked, so hiding the
 * overlay is left to its owner.
 */
#include "widgets/ProgressOverlay.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(ProgressOverlay, PartsPositionAndCancel)
{
    QWidget window;
    window.resize(400, 300);
    TProgressOverlay overlay(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* bar = Child<QProgressBar>(overlay, "ProgressBar1");
    auto* text = Child<QLabel>(overlay, "Text3");

    // ShowProgress starts the label at "0 %" and switches the overlay out of busy mode.
    overlay.ShowProgress();
    EXPECT_TRUE(overlay.ShowsProgress());
    EXPECT_FALSE(overlay.ShowsBusy());
    EXPECT_EQ(text->text(), QStringLiteral("0 %"));

    // Whoever follows the bar reads the text that belongs to its value.
    QStringList seen;
    // The label text is recorded each time the bar's value changes, which checks that SetPosition
    // sets the text before the value.
    QObject::connect(bar, &QProgressBar::valueChanged, &overlay, [&](int) { seen << text->text(); });
    // A position of 150 against a maximum of 100 is held to 100.
    overlay.SetPosition(150, 100, QStringLiteral("a"));
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 100) << "the value is held to the maximum";
    // A maximum of 0 is raised to the given least of 1, and the negative position becomes 0.
    overlay.SetPosition(-5, 0, QStringLiteral("b"), 1);
    EXPECT_EQ(bar->maximum(), 1) << "the maximum is held to the given least";
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    QSignalSpy cancel(&overlay, &TProgressOverlay::CancelClicked);
    QTest::mouseClick(Child<QAbstractButton>(overlay, "Rectangle45"), Qt::LeftButton);
    EXPECT_EQ(cancel.size(), 1);
    EXPECT_TRUE(overlay.isVisible()) << "cancel only asks; the owner stops the job and hides the overlay";

    // SetTexts sets the cancel button's caption first and the busy label second, as the checks
    // below show.
    overlay.SetTexts(QStringLiteral("Stop"), QStringLiteral("Wait"));
    overlay.ShowBusy();
    EXPECT_TRUE(overlay.ShowsBusy());
    EXPECT_FALSE(overlay.ShowsProgress());
    EXPECT_EQ(Child<QLabel>(overlay, "PleaseWaitLabel")->text(), QStringLiteral("Wait"));
    EXPECT_EQ(Child<QAbstractButton>(overlay, "Rectangle45")->text(), QStringLiteral("Stop"));
    // HideNow leaves neither busy nor progress mode showing.
    overlay.HideNow();
    EXPECT_FALSE(overlay.ShowsBusy());
}
