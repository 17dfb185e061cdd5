#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>

#include "TreeFixture.h"
#include "app/Wiring.h"
#include "settings/LangUtils.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeStyleFrm.h"
#include "widgets/ColorComboBox.h"
#include "widgets/FillEditor.h"

namespace {

/// Where everything of the drawing is: every node's scene position and size,
/// every box's, line's and button's place.
struct TPlaces
{
    QList<QRectF> Rects;
    bool operator==(const TPlaces&) const = default;
};

TPlaces Places(TTreeControl* root)
{
    TPlaces p;
    QList<TTreeControl*> stack{root};
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        p.Rects << QRectF(n->scenePos(), QSizeF(n->Width(), n->Height())) << n->PartnerLine.Rect
                << n->HorizChildLine.Rect;
        for (const TPersonRec& r : n->Persons)
            p.Rects << r.PersonRect->sceneBoundingRect() << r.ParentLine.Rect << r.ChildLine.Rect
                    << r.ParentExpandImage.Rect << r.ChildExpandImage.Rect;
        stack << n->Childs;
    }
    return p;
}

/// The main window with a family drawn (a couple, three children, one of
/// them with a child of its own) and the tree style window wired to it.
class TreeStyleWindow : public MainFormTree
{
protected:
    void SetUp() override
    {
        MainFormTree::SetUp();
        StyleForm = std::make_unique<TTreeStyleForm>(Form->Settings(), TreeStyle());
        WireTreeStyleForm(*Form, *StyleForm);
        OpenAndWait(MakeTree(QStringLiteral("10000077.db"), [](TTreeDataBase& db) {
            const int a = Person(db, QStringLiteral("Ada"), 1);
            const int b = Person(db, QStringLiteral("Bob"), 0);
            db.AddCouple(a, b);
            const int c = Person(db, QStringLiteral("Cy"), 0, a, b);
            Person(db, QStringLiteral("Di"), 1, a, b);
            Person(db, QStringLiteral("Ed"), 0, a, b);
            Person(db, QStringLiteral("Flo"), 1, c);
        }));
        ASSERT_TRUE(Root());
    }
    void TearDown() override
    {
        StyleForm.reset();
        MainFormTree::TearDown();
        // The program's one template: back to the built-in style for the next test.
        TreeStyle().ResetToDefaults();
        ApplyDateDisplayOptions(TreeStyle());
    }

    std::unique_ptr<TTreeStyleForm> StyleForm;
};

} // namespace

TEST_F(TreeStyleWindow, TheTreeViewMenuOpensItModally)
{
    Child<TToolButton>(*Form, "TreeStyleBtn")->click();
    EXPECT_TRUE(StyleForm->isVisible());
    EXPECT_EQ(StyleForm->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Child<TToolButton>(*Form, "TreeStyleBtn")->accessibleName(), Lang(TxtFamilyTreeStyle));
    Child<QAbstractButton>(*StyleForm, "CancelBtn")->click();
    EXPECT_FALSE(StyleForm->isVisible());
}

TEST_F(TreeStyleWindow, ColoursAloneRestyleInPlaceAndAThickerLineReArranges)
{
    const TPlaces before = Places(Root());
    const TFill backgroundBefore = Form->TreeBackground();

    // Colours only: nothing moves, the look follows.
    Form->TreeStyleClick();
    auto* lineColor = Child<TColorComboBox>(*StyleForm, "LineColor");
    lineColor->SetColor(0xFF112233);
    emit lineColor->ColorChanged(0xFF112233);
    Child<QSpinBox>(*StyleForm, "BorderWidth")->setValue(5);
    Child<QTabWidget>(*Child<TFillEditor>(*StyleForm, "BackgroundFill"), "Tabs")->setCurrentIndex(2);
    // Until "Apply" the tree view keeps its look.
    EXPECT_NE(Root()->Persons[0].ChildLine.Color, 0xFF112233u);
    EXPECT_EQ(Form->TreeBackground().Kind, backgroundBefore.Kind);
    Child<QAbstractButton>(*StyleForm, "ApplyBtn")->click();
    EXPECT_FALSE(StyleForm->isVisible());
    EXPECT_EQ(Places(Root()), before);
    EXPECT_EQ(Root()->Persons[0].ChildLine.Color, 0xFF112233u);
    EXPECT_EQ(Root()->HorizChildLine.Color, 0xFF112233u);
    EXPECT_EQ(Root()->Persons[0].PersonRect->Look().BorderWidth, 5);
    EXPECT_EQ(Form->TreeBackground().Kind, TFillKind::Color);

    // Thickness 2: the lines move to their new places, every node re-arranged.
    Form->TreeStyleClick();
    Child<QSpinBox>(*StyleForm, "LineSize")->setValue(2);
    Child<QAbstractButton>(*StyleForm, "ApplyBtn")->click();
    EXPECT_NE(Places(Root()), before);
    for (TTreeControl* n : QList<TTreeControl*>{Root(), Root()->Childs.first()}) {
        EXPECT_EQ(n->PartnerLine.Rect.y(), 149);
        EXPECT_EQ(n->HorizChildLine.Rect.y(), 298);
        EXPECT_EQ(n->HorizChildLine.Rect.height(), 2);
        for (const TPersonRec& r : n->Persons) {
            const QRectF box = r.PersonRect->mapRectToParent(r.PersonRect->boundingRect());
            EXPECT_EQ(r.ParentLine.Rect.width(), 2);
            EXPECT_EQ(r.ParentLine.Rect.center().x(), box.center().x());
        }
    }
    EXPECT_FALSE(Child<TProgressOverlay>(*Form, "ProgressLayout")->isVisible());
    EXPECT_EQ(Form->Settings().GetSingle(QStringLiteral("TreeLineSize"), 0), 2);
}
