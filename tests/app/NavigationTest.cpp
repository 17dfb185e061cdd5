/*
 * Drives the tree view of the main window through zoom, wheel, drag, pinch, keys and the zoom
 * buttons' press-and-hold repeat. It also checks how the scale is kept per tree file and how trees
 * open, reopen and close. The Navigation fixture builds on MainFormTree: Wide writes a tree file
 * too big for the window and OpenAndWait loads it. ContentUnder maps a viewport point into content
 * units, so a test can check which tree point stays under the pointer. Zoom steps add or remove
 * 0.1 of scale, limited by ClampedScale to the range from the smaller of the fit scale and 0.05,
 * up to 4.
 */
#include <QScrollBar>
#include <QWheelEvent>

#include "TreeFixture.h"

// Adds a tree builder and a coordinate helper to MainFormTree for the navigation tests.
class Navigation : public MainFormTree
{
protected:
    /// A founder with `n` children, each with a child of its own: a tree
    /// much wider than the window and taller than it.
    QString Wide(int n = 12)
    {
        // The third argument alternates with i % 2 and each child gets one grandchild, so n
        // children give 2n + 1 persons.
        return MakeTree(QStringLiteral("11111111.db"), [n](TTreeDataBase& db) {
            const int root = Person(db, QStringLiteral("Founder"), 0);
            for (int i = 0; i < n; ++i) {
                const int c = Person(db, QStringLiteral("Child"), i % 2, root);
                Person(db, QStringLiteral("Grandchild"), 0, c);
            }
        });
    }
    // Maps a viewport point to content coordinates, the measure used to check what stays under the
    // pointer.
    QPointF ContentUnder(QPointF p) { return Form->ViewportToContent(p); }
};

// ClampedScale limits a requested scale against an 800 × 600 view: the upper bound is 4, and the
// lower bound is the smaller of 0.05 and the scale at which the whole content fits.
TEST(ClampedScale, RangeFromFitToFour)
{
    const QSizeF view(800, 600);
    struct Case
    {
        const char* What;
        qreal Scale;
        QSizeF Content;
        qreal Expected;
    };
    // For 40000 × 3000 the fit is min(800 / 40000, 600 / 3000) = 0.02, below 0.05, so 0.001 rises
    // to 0.02. For 3000 × 60000 the height gives 600 / 60000 = 0.01. For 360 × 300 the fit is 2,
    // so the bound is 0.05, and empty content also falls back to 0.05.
    const Case cases[] = {
        // The old rule refused this step (1900 × 1.1 ≥ 2000); zooming in is allowed now.
        {"1900 wide, zoom in from 1", 1.1, {1900, 600}, 1.1},
        {"1900 wide, zoom out from 1", 0.9, {1900, 600}, 0.9},
        {"upper bound", 4.05, {1900, 600}, 4.0},
        {"small tree: lower bound 0.05", 0.01, {360, 300}, 0.05},
        {"wide tree: lower bound lets it fit", 0.001, {40000, 3000}, 0.02},
        {"tall tree: height decides", 0.001, {3000, 60000}, 0.01},
        {"no tree", -0.5, {0, 0}, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_NEAR(ClampedScale(c.Scale, c.Content, view), c.Expected, 1e-9);
    }
}

// ZoomAt changes the scroll position along with the scale, so the content point under the pointer
// stays put.
TEST_F(Navigation, ZoomKeepsThePointUnderThePointer)
{
    OpenAndWait(Wide());
    Form->ScrollBox->SetScrollPosition({700, 0});
    const QPointF p(250, 200);
    const QPointF before = ContentUnder(p);
    const qreal s = Form->Scale();
    // ZoomAt adds its step to the scale, here 0.1.
    Form->ZoomAt(p, 0.1);
    EXPECT_NEAR(Form->Scale(), s + 0.1, 1e-6);
    const QPointF after = ContentUnder(p);
    // Scroll positions are whole units: the point stays within one unit.
    EXPECT_NEAR(after.x(), before.x(), 1.0 / Form->Scale() + 1e-6);
    EXPECT_NEAR(after.y(), before.y(), 1.0 / Form->Scale() + 1e-6);
}

TEST_F(Navigation, CtrlWheelZoomsOneStepPerEventPlainWheelScrolls)
{
    OpenAndWait(Wide());
    const qreal s = Form->Scale();
    const QPointF p(300, 250);
    // Sends a vertical wheel event at p straight to the viewport with the given modifiers.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(p, Viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Viewport(), &e);
    };
    const QPointF before = ContentUnder(p);
    wheel(720, Qt::ControlModifier);  // a big delta is still one step
    EXPECT_NEAR(Form->Scale(), s + 0.1, 1e-6);
    EXPECT_NEAR(ContentUnder(p).x(), before.x(), 1.0 / Form->Scale() + 1e-6);
    // A negative delta with Ctrl zooms one step back out.
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(Form->Scale(), s, 1e-6);
    const int v = Form->ScrollBox->verticalScrollBar()->value();
    // Without modifiers a downward wheel (negative delta) moves the vertical scroll bar down and
    // leaves the scale alone.
    wheel(-120, Qt::NoModifier);
    EXPECT_NEAR(Form->Scale(), s, 1e-6);
    EXPECT_GT(Form->ScrollBox->verticalScrollBar()->value(), v) << "without Ctrl the view scrolls";
}

TEST_F(Navigation, ZoomOutReachesTheWholeTreeAndStops)
{
    // Forty children make the tree wider than 10000 units, so its fit scale falls below 0.05 and
    // becomes the floor; forty −0.1 steps are more than enough to reach it.
    OpenAndWait(Wide(40));
    const QSizeF tree(Root()->Width(), Root()->Height());
    ASSERT_GT(tree.width(), 10000);
    for (int i = 0; i < 40; ++i)
        Form->ZoomAt({100, 100}, -0.1);
    const QSize client = Form->ScrollBox->ClientSize();
    // The fit is the scale at which the whole tree fits the client area, taken from the smaller of
    // its two ratios.
    const qreal fit = std::min(client.width() / tree.width(), client.height() / tree.height());
    EXPECT_NEAR(Form->Scale(), std::min(fit, 0.05), 1e-6);
    // The whole tree is in view: no horizontal scrolling left.
    EXPECT_EQ(Form->ScrollBox->horizontalScrollBar()->maximum(), 0);
    // Sixty +0.1 steps climb past the upper bound, which holds the scale at 4.
    for (int i = 0; i < 60; ++i)
        Form->ZoomAt({100, 100}, 0.1);
    EXPECT_NEAR(Form->Scale(), 4.0, 1e-6);
}

TEST_F(Navigation, SmallTreeSitsCentredUntilItOutgrowsTheView)
{
    OpenAndWait(MakeTree(QStringLiteral("22222222.db"), [](TTreeDataBase& db) { db.AddPerson(0); }));
    const QSize c = Form->ScrollBox->ClientSize();
    // The lone box is centred: its left edge is half the client width minus 180 and its top half
    // the height minus 150, for a 360 × 300 box.
    EXPECT_NEAR(Root()->pos().x(), c.width() / 2.0 - 180, 0.01);
    EXPECT_NEAR(Root()->pos().y(), c.height() / 2.0 - 150, 0.01);
    // Zooming until the scaled box is wider than the client area makes the tree outgrow the view,
    // after which it sits at the left edge.
    while (Form->Scale() * 360 <= c.width())
        Form->ZoomAt({10, 10}, 0.1);
    EXPECT_EQ(Root()->pos().x(), 0.0);
    // Resizing the window keeps the rule.
    while (Form->Scale() > 1.05)
        Form->ZoomAt({10, 10}, -0.1);
    // After a resize the centre is recomputed in content units, so half the client width is
    // divided by the scale before 180 is subtracted; a client 1000 wide at scale 1 would give 320.
    Form->resize(1000, 700);
    QCoreApplication::processEvents();
    const QSize c2 = Form->ScrollBox->ClientSize();
    EXPECT_NEAR(Root()->pos().x(), c2.width() / 2.0 / Form->Scale() - 180, 0.01);
}

TEST_F(Navigation, DragWithLeftButtonOnlyMovesTheView)
{
    OpenAndWait(Wide());
    // A point between the boxes: the background.
    const QPoint start(5, Form->ScrollBox->ClientSize().height() - 5);
    Form->ScrollBox->SetScrollPosition({600, 100});
    struct Case
    {
        const char* What;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Mods;
        bool Moves;
    };
    // Only a plain left-button drag scrolls; the right button and Shift with the left button must
    // leave the view where it was.
    const Case cases[] = {
        {"left button", Qt::LeftButton, Qt::NoModifier, true},
        {"right button", Qt::RightButton, Qt::NoModifier, false},
        {"left button with Shift", Qt::LeftButton, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from the same scroll position, (600, 100).
        Form->ScrollBox->SetScrollPosition({600, 100});
        const QPointF grabbed = ContentUnder(start);
        QTest::mousePress(Viewport(), c.Button, c.Mods, start);
        const QPoint to = start + QPoint(120, -40);
        QMouseEvent move(QEvent::MouseMove, to, Viewport()->mapToGlobal(to), Qt::NoButton, c.Button, c.Mods);
        QCoreApplication::sendEvent(Viewport(), &move);
        QTest::mouseRelease(Viewport(), c.Button, c.Mods, to);
        if (c.Moves) {
            // Dragging the pointer by (+120, −40) moves the scroll position the opposite way, to
            // (600 − 120, 100 + 40) = (480, 140), so the grabbed content point stays under the
            // pointer.
            EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(480, 140));
            EXPECT_NEAR(ContentUnder(to).x(), grabbed.x(), 1e-6);
        } else {
            EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(600, 100));
        }
        EXPECT_FALSE(Form->IsMoved);
    }
}

TEST_F(Navigation, DragStartedOnABoxScrollsAndOpensNothing)
{
    OpenAndWait(Wide());
    const int first = Db().GetFirstPersonID();
    // CenterID brings the first person's box into view so that its centre can be pressed.
    Form->CenterID(first);
    const QPoint at = BoxCentre(first);
    const QPointF before = Form->ScrollBox->ScrollPosition();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    // Three moves of (−30, −10) each end 90 left and 30 above the press point; the scroll position
    // follows by (+90, +30).
    for (int i = 1; i <= 3; ++i) {
        const QPoint to = at - QPoint(30 * i, 10 * i);
        QMouseEvent move(QEvent::MouseMove, to, Viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(Viewport(), &move);
    }
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at - QPoint(90, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->ScrollBox->ScrollPosition(), before + QPointF(90, 30));
    // Because the pointer moved, the release does not count as a click on the box and the action
    // menu stays closed.
    EXPECT_FALSE(Form->OpenLayout->isVisible());

    // A press and release without moving opens the action menu.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxCentre(first));
    QTRY_VERIFY(Form->OpenLayout->isVisible());
    EXPECT_EQ(Form->OpenLayoutID, first);
}

TEST_F(Navigation, PressAndHoldRepeatsAfterAPause)
{
    OpenAndWait(Wide());
    const qreal s = Form->Scale();
    // A press zooms one step at once and starts the timer with the 500 ms pause.
    Form->SpeedButton1MouseDown();
    EXPECT_NEAR(Form->Scale(), s + 0.1, 1e-6) << "one step at once";
    EXPECT_TRUE(Form->ZoomInTimer->isActive());
    EXPECT_EQ(Form->ZoomInTimer->interval(), 500) << "the pause before the repeat";
    // The tick that ends the pause zooms nothing; each later one a step.
    Form->ZoomInTimerTimer();
    EXPECT_NEAR(Form->Scale(), s + 0.1, 1e-6);
    EXPECT_EQ(Form->ZoomInTimer->interval(), 50);
    // Three 50 ms ticks add 0.3, giving s + 0.4 in total.
    for (int i = 0; i < 3; ++i)
        Form->ZoomInTimerTimer();
    EXPECT_NEAR(Form->Scale(), s + 0.4, 1e-6);
    Form->SpeedButton1MouseUp();
    EXPECT_FALSE(Form->ZoomInTimer->isActive()) << "releasing stops the repeat";

    // The next press starts with the pause again; zooming out alike.
    Form->SpeedButton2MouseDown();
    // The zoom-out press subtracts 0.1 from s + 0.4 at once.
    EXPECT_NEAR(Form->Scale(), s + 0.3, 1e-6);
    EXPECT_EQ(Form->ZoomOutTimer->interval(), 500);
    Form->ZoomOutTimerTimer();
    EXPECT_NEAR(Form->Scale(), s + 0.3, 1e-6);
    // Only the second tick zooms: s + 0.3 − 0.1 = s + 0.2.
    Form->ZoomOutTimerTimer();
    EXPECT_NEAR(Form->Scale(), s + 0.2, 1e-6);
    Form->SpeedButton2MouseUp();
    EXPECT_FALSE(Form->ZoomOutTimer->isActive());
}

TEST_F(Navigation, HoldingTheZoomButtonRepeatsWithTheTimingsSet)
{
    OpenAndWait(Wide());
    // Both timings are cut to 1 ms so the real timer repeats quickly; a scale more than 0.35 above
    // s needs the first step plus at least three repeats.
    Form->ZoomRepeatDelayMs = 1;
    Form->ZoomRepeatIntervalMs = 1;
    const qreal s = Form->Scale();
    QTest::mousePress(Form->ZoomInBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Form->Scale() > s + 0.35, 20000);
    // A real release on the button stops the repeat.
    QTest::mouseRelease(Form->ZoomInBtn, Qt::LeftButton);
    EXPECT_FALSE(Form->ZoomInTimer->isActive());
}

TEST_F(Navigation, AZoomButtonHeldOutsideAndBackDoesNotZoomAgain)
{
    OpenAndWait(Wide());
    // Sends a mouse event straight to a button: moves carry no changing button, presses and
    // releases carry the left one, and held gives the buttons still down afterwards.
    auto send = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    for (TToolButton* button : {Form->ZoomInBtn, Form->ZoomOutBtn}) {
        SCOPED_TRACE(button == Form->ZoomInBtn ? "zoom in" : "zoom out");
        const QPoint inside = button->rect().center();
        // Forty units right of and below the button's far corner, clearly outside it.
        const QPoint outside(button->width() + 40, button->height() + 40);
        const qreal s = Form->Scale();
        send(button, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        const qreal pressed = Form->Scale();
        EXPECT_NE(pressed, s) << "a press zooms at once";
        // Leaving the button while it is held stops both repeat timers.
        send(button, QEvent::MouseMove, outside, Qt::LeftButton);
        EXPECT_FALSE(Form->ZoomInTimer->isActive() || Form->ZoomOutTimer->isActive());
        // Back over the button with the mouse button still down: no press.
        send(button, QEvent::MouseMove, inside, Qt::LeftButton);
        EXPECT_EQ(Form->Scale(), pressed);
        EXPECT_FALSE(Form->ZoomInTimer->isActive() || Form->ZoomOutTimer->isActive());
        send(button, QEvent::MouseButtonRelease, inside, Qt::NoButton);
        EXPECT_EQ(Form->Scale(), pressed);
        // The next real press zooms again.
        send(button, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        EXPECT_NE(Form->Scale(), pressed);
        send(button, QEvent::MouseButtonRelease, inside, Qt::NoButton);
        EXPECT_FALSE(Form->ZoomInTimer->isActive() || Form->ZoomOutTimer->isActive());
    }
}

TEST_F(Navigation, PinchZoomsByTenPercentPerEvent)
{
    OpenAndWait(Wide());
    const qreal s = Form->Scale();
    const QPointF p(200, 200);
    // The first event starts the gesture at distance 100 without zooming. Later events compare
    // with the previous distance: 110, 120 and 130 each multiply the scale by 1.1, and 130 again
    // changes nothing. The end event neither zooms nor replaces 130, so 120 afterwards multiplies
    // by 0.9.
    Form->ScrollBoxGesture(true, false, 100, p);
    Form->ScrollBoxGesture(false, false, 110, p);
    Form->ScrollBoxGesture(false, false, 120, p);
    Form->ScrollBoxGesture(false, false, 130, p);
    EXPECT_NEAR(Form->Scale(), s * 1.1 * 1.1 * 1.1, 1e-6);
    Form->ScrollBoxGesture(false, false, 130, p);  // no change in distance
    Form->ScrollBoxGesture(false, true, 90, p);    // the end flag does nothing
    EXPECT_NEAR(Form->Scale(), s * 1.1 * 1.1 * 1.1, 1e-6);
    Form->ScrollBoxGesture(false, false, 120, p);
    EXPECT_NEAR(Form->Scale(), s * 1.1 * 1.1 * 1.1 * 0.9, 1e-6);
}

TEST_F(Navigation, Keyboard)
{
    OpenAndWait(Wide());
    Form->ScrollBox->SetScrollPosition({300, 100});
    // Each arrow key scrolls by 10 units: right and down turn (300, 100) into (310, 110), then
    // left, left and up give (290, 100).
    QTest::keyClick(Form.get(), Qt::Key_Right);
    QTest::keyClick(Form.get(), Qt::Key_Down);
    EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(310, 110));
    QTest::keyClick(Form.get(), Qt::Key_Left);
    QTest::keyClick(Form.get(), Qt::Key_Left);
    QTest::keyClick(Form.get(), Qt::Key_Up);
    EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(290, 100));
    Form->ScrollBox->SetScrollPosition({0, 0});
    QTest::keyClick(Form.get(), Qt::Key_Left);
    EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(0, 0)) << "clipped by the scroll range";
    const qreal s = Form->Scale();
    // The '+' and '-' keys step the scale by 0.1, like the zoom buttons.
    QTest::keyClick(Form.get(), '+');
    EXPECT_NEAR(Form->Scale(), s + 0.1, 1e-6);
    QTest::keyClick(Form.get(), '-');
    QTest::keyClick(Form.get(), '-');
    EXPECT_NEAR(Form->Scale(), s - 0.1, 1e-6);
}

TEST_F(Navigation, ScaleIsStoredPerTreeFile)
{
    const QString a = MakeTree(QStringLiteral("33333333.db"), [](TTreeDataBase& db) {
        db.AddPerson(0);
        // File a stores a scale of 1.7; file b stores none and opens at 1.0.
        db.SetSettingSingle(QStringLiteral("Scale"), 1.7f);
    });
    const QString b = MakeTree(QStringLiteral("44444444.db"), [](TTreeDataBase& db) { db.AddPerson(1); });
    OpenAndWait(a);
    EXPECT_NEAR(Form->Scale(), 1.7, 1e-6);
    // 1.7 − 0.2 = 1.5, which must be written when b is opened.
    Form->ZoomAt({10, 10}, -0.2);
    // Opening another tree first stores the scale of this one.
    OpenAndWait(b);
    EXPECT_NEAR(Form->Scale(), 1.0, 1e-6);
    OpenAndWait(a);
    EXPECT_NEAR(Form->Scale(), 1.5, 1e-6);
    Form->ZoomAt({10, 10}, 0.2);
    // CloseTree stores 1.5 + 0.2 = 1.7 again, clears the current tree and shows the manager.
    Form->CloseTree();
    EXPECT_TRUE(Form->CurrentTree.isEmpty());
    EXPECT_TRUE(Form->ManagerLayout->isVisible());
    OpenAndWait(a);
    EXPECT_NEAR(Form->Scale(), 1.7, 1e-6);
}

TEST_F(Navigation, OpeningTheCurrentTreeAgainOnlySwitchesBack)
{
    const QString a = Wide();
    OpenAndWait(a);
    Form->ZoomAt({10, 10}, 0.3);
    Form->ScrollBox->SetScrollPosition({40, 30});
    TTreeControl* root = Root();
    // Going back to the manager keeps the tree loaded.
    Form->BackToManagerClick();
    EXPECT_TRUE(Form->ManagerLayout->isVisible());
    EXPECT_EQ(Form->CurrentTree, a) << "the tree stays open";
    // Opening the same file again starts no load: the same root control, the scale 1.0 + 0.3 and
    // the scroll position all come back.
    Form->OpenTree(a);
    EXPECT_FALSE(Form->Host().IsLoading());
    EXPECT_EQ(Root(), root);
    EXPECT_NEAR(Form->Scale(), 1.3, 1e-6);
    EXPECT_EQ(Form->ScrollBox->ScrollPosition(), QPointF(40, 30));
}

TEST_F(Navigation, StoredCurrentPersonThatWasDeletedOpensAtTheFirstPerson)
{
    int first = 0;
    const QString a = MakeTree(QStringLiteral("66666666.db"), [&](TTreeDataBase& db) {
        first = db.AddPerson(0);
        const int gone = db.AddPerson(1);
        // CurrentID is set to a person who is deleted right after, so the stored current person no
        // longer exists.
        db.SetSettingInteger(QStringLiteral("CurrentID"), gone);
        db.DeletePerson(gone);
    });
    OpenAndWait(a);
    ASSERT_NE(Root(), nullptr);
    // The view falls back to the first person and writes that ID back as the current one, without
    // showing the empty-tree panel.
    EXPECT_EQ(Root()->PersonID, first);
    EXPECT_EQ(Db().GetSettingInteger(QStringLiteral("CurrentID"), 0), first);
    EXPECT_FALSE(Form->CreateLayout->isVisible());
}

TEST_F(Navigation, NewTreeFileGetsItsNameAndTheFirstPersonPanel)
{
    // A file name not present in the data folder creates an empty tree with the default name and
    // the first-person panel, and nothing is drawn.
    Form->OpenTree(QStringLiteral("77777777.db"));
    EXPECT_EQ(Db().GetSettingString(QStringLiteral("TreeName"), QString()), QStringLiteral("Family Tree"));
    EXPECT_TRUE(Form->CreateLayout->isVisible());
    EXPECT_EQ(Root(), nullptr);

    // "Cancel": back to the manager, the tree stays current and unlisted.
    Form->Rectangle36Click();
    QTRY_VERIFY(Form->ManagerLayout->isVisible());
    EXPECT_FALSE(Form->CreateLayout->isVisible());
    EXPECT_EQ(Form->CurrentTree, QStringLiteral("77777777.db"));
    // Opening it again shows the panel again, without a load.
    Form->OpenTree(QStringLiteral("77777777.db"));
    EXPECT_TRUE(Form->TreeLayout->isVisible());
    EXPECT_TRUE(Form->CreateLayout->isVisible());
    EXPECT_FALSE(Form->Host().IsLoading());

    // "Add a person": one male person, drawn.
    QTRY_VERIFY(!Form->CreateLayout->Animating());
    // The panel's slide-in must finish first so that the click lands on the button.
    QTest::mouseClick(Form->CreateFirstBtn, Qt::LeftButton);
    WaitLoaded();
    EXPECT_EQ(Db().GetPersonCount(), 1);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Db().GetPersonInteger(Root()->PersonID, QStringLiteral("GENDER"), -1), 0);
    EXPECT_FALSE(Form->CreateLayout->isVisible());
}

TEST_F(Navigation, ClosingTheWindowDuringALoadStopsItAndStoresTheScale)
{
    // A large tree, so the load is still running when close is called right after OpenTree.
    const QString a = Wide(60);
    Form->OpenTree(a);
    Form->close();
    EXPECT_FALSE(Form->Host().IsLoading());
    EXPECT_TRUE(Form->CurrentTree.isEmpty());
    // The form is destroyed before the file is opened directly to read the stored scale.
    Form.reset();
    TTreeDataBase db;
    db.OpenDB(QDir(TreeUtils::DataDir()).filePath(a));
    // The read defaults to 0, so 1.0 shows the scale was written during the close.
    EXPECT_NEAR(db.GetSettingSingle(QStringLiteral("Scale"), 0), 1.0, 1e-6);
}
