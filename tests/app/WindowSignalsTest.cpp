/*
 * Checks that the main window reports its state through signals: one tree load emits TreeBusy
 * twice, closing the tree emits TreeClosing once, and each toolbar button emits its request
 * signal. The button checks cover both the tree view and, after going back, the manager view.
 */
#include <QSignalSpy>

#include "TreeFixture.h"

namespace {

class WindowSignals : public MainFormTree
{
};

} // namespace

TEST_F(WindowSignals, ALoadIsAnnouncedAroundAndClosingTheTreeOnce)
{
    QSignalSpy busy(Form.get(), &TMainForm::TreeBusy);
    OpenAndWait(MakeTree(QStringLiteral("10000009.db"), [](TTreeDataBase& db) { Person(db, QStringLiteral("Ada"), 1); }));
    // A single load gives exactly two emissions, its start and its end; the first argument carries
    // the busy flag.
    ASSERT_EQ(busy.size(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());

    QSignalSpy closing(Form.get(), &TMainForm::TreeClosing);
    Form->CloseTree();
    EXPECT_EQ(closing.size(), 1);
    EXPECT_TRUE(Form->CurrentTreeFile().isEmpty());
}

TEST_F(WindowSignals, ButtonsAskForTheOtherWindows)
{
    OpenAndWait(MakeTree(QStringLiteral("10000010.db"), [](TTreeDataBase& db) { Person(db, QStringLiteral("Ada"), 1); }));
    struct TCase
    {
        const char* Button;
        // The signal a button must emit, kept as a member pointer so each case can build its own
        // QSignalSpy on it.
        void (TMainForm::*Request)();
    };
    const TCase cases[] = {
        {"SearchBtn", &TMainForm::PersonsListRequested},
        {"TreeStyleBtn", &TMainForm::TreeStyleRequested},
        {"TreeSettingsBtn", &TMainForm::SettingsRequested},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        QSignalSpy asked(Form.get(), c.Request);
        Child<TToolButton>(*Form, c.Button)->click();
        EXPECT_EQ(asked.size(), 1);
    }
    // The manager view has style and settings buttons of its own; SettingsRequested is the same
    // signal the tree view's settings button emits.
    Form->BackToManagerClick();
    QSignalSpy style(Form.get(), &TMainForm::ManagerStyleRequested);
    QSignalSpy settings(Form.get(), &TMainForm::SettingsRequested);
    Child<TToolButton>(*Form, "ManagerStyleBtn")->click();
    Child<TToolButton>(*Form, "ManagerSettingsBtn")->click();
    EXPECT_EQ(style.size(), 1);
    EXPECT_EQ(settings.size(), 1);
}
