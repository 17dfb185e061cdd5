#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/MainFrm.h"
#include "app/Wiring.h"
#include "manager/TreeManager.h"
#include "manager/TreeRect.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeViewHost.h"
#include "widgets/MenuEntry.h"
#include "widgets/PanelEntry.h"
#include "widgets/ProgressOverlay.h"
#include "widgets/SlideOverlay.h"
#include "widgets/ToolButton.h"
#include "TestSupport.h"

/// Answers the modal message boxes that come up while it lives: records each
/// box's object name and text, then lets `Handler` act on it (by default it
/// clicks the button whose text is `DefaultButton`).
class TModalWatcher : public QObject
{
public:
    explicit TModalWatcher(QString defaultButton = QStringLiteral("OK"))
        : DefaultButton(std::move(defaultButton))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }

    /// Clicks the button of `box` whose text (without "&") is `text`; false when none.
    static bool Click(QMessageBox* box, const QString& text)
    {
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == text) {
                b->click();
                return true;
            }
        return false;
    }

    QString DefaultButton;
    std::function<void(QMessageBox*)> Handler;
    QStringList Names, Texts, DefaultButtons;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == FLast)
            return;
        FLast = box;
        Names << box->objectName();
        Texts << box->text();
        DefaultButtons << (box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QString());
        if (Handler)
            Handler(box);
        else if (!Click(box, DefaultButton))
            box->reject();
    }

    QTimer FTimer;
    QPointer<QMessageBox> FLast;
};

/// A scratch data folder and a main window with its tree manager; the
/// manager's pauses are off and its dialogs are answered by the test.
class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TreeUtils::ResolveDataDir();
        {
            TAppSettings s;
            s.SetBoolean(QStringLiteral("ExampleExported"), true);
        }
        Form = std::make_unique<TMainForm>();
        Manager = &Form->Manager();
        ASSERT_NE(Manager, nullptr);
        Manager->PictureDelayMs = 0;
        Manager->ImportFinalPauseMs = 0;
        Manager->OpenFileDialog = [this](const QString&, const QString& dir, const QString& filter) {
            DialogDirs << dir;
            DialogFilters << filter;
            return NextOpenFile;
        };
        Manager->SaveFileDialog = [this](const QString&, const QString& path, const QString& filter) {
            ProposedPaths << path;
            DialogFilters << filter;
            return NextSaveFile;
        };
        Manager->InputDialog = [this](const QString& title, const QString& label,
                                      const QString& value) -> std::optional<QString> {
            InputCalls << (title + QLatin1Char('|') + label + QLatin1Char('|') + value);
            return NextInput;
        };
        Form->resize(800, 600);
    }

    void TearDown() override
    {
        if (Form && Form->isVisible())
            Form->close();
        Form.reset();
    }

    /// Shows the window: the first show lists the data folder.
    void Show()
    {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    static QString DataPath(const QString& name) { return QDir(TreeUtils::DataDir()).filePath(name); }

    /// Writes tree file `file` with the tree name `treeName` and `persons` persons.
    static QString MakeTree(const QString& file, const QString& treeName, int persons)
    {
        TTreeDataBase db;
        db.OpenDB(DataPath(file));
        db.SetSettingString(QStringLiteral("TreeName"), treeName);
        for (int i = 0; i < persons; ++i) {
            const int id = db.AddPerson(i % 2);
            db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QStringLiteral("P%1").arg(i));
        }
        db.CloseDB();
        return file;
    }

    /// The tree-file names in the data folder (settings.db excluded).
    static QStringList TreeFiles()
    {
        QStringList files = QDir(TreeUtils::DataDir()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        files.removeAll(QStringLiteral("settings.db"));
        return files;
    }

    QStringList BoxNames() const
    {
        QStringList names;
        for (TTreeRect* box : Manager->TreeRects())
            names << box->HeadText();
        return names;
    }

    /// Opens the options panel of the box of `file`.
    void SelectBox(const QString& file)
    {
        TTreeRect* box = Manager->FindTreeRect(file);
        ASSERT_NE(box, nullptr) << file.toStdString();
        box->OptionsButton()->click();
        ASSERT_EQ(Manager->SelectedFileName(), file);
    }

    void WaitLoaded()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Form->Host().IsLoading() && !Child<TProgressOverlay>(*Form, "ProgressLayout")->isVisible(), 20000);
    }

    TScratchHome Home;
    std::unique_ptr<TMainForm> Form;
    TTreeManager* Manager = nullptr;
    QString NextOpenFile, NextSaveFile;
    std::optional<QString> NextInput;
    QStringList DialogDirs, DialogFilters, ProposedPaths, InputCalls;
};
