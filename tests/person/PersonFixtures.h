#pragma once

#include <QDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/MainFrm.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "treeview/TreeViewHost.h"

/// A tree file "10000001.db" in a scratch data folder, open in a store whose
/// edits a notifier announces, and the application settings; English.
class TreeFileFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        TreeUtils::ResolveDataDir();
        Settings = std::make_unique<TAppSettings>();
        Db = std::make_unique<TTreeDataBase>();
        Db->OpenDB(QDir(TreeUtils::DataDir()).filePath(QStringLiteral("10000001.db")));
        Notifier = std::make_unique<TTreeNotifier>();
        Edits = std::make_unique<TTreeEdits>(*Db, Notifier.get());
    }
    void TearDown() override
    {
        Edits.reset();
        Notifier.reset();
        Db.reset();
        Settings.reset();
    }

    TScratchHome Home;
    std::unique_ptr<TAppSettings> Settings;
    std::unique_ptr<TTreeDataBase> Db;
    std::unique_ptr<TTreeNotifier> Notifier;
    std::unique_ptr<TTreeEdits> Edits;
};

/// The main window shown at 900 × 700 in a scratch data folder (the example
/// already handed out), English; the windows under test are added and wired
/// to it by the deriving fixture.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectLanguage(LangEnglish);
        TreeUtils::ResolveDataDir();
        {
            TAppSettings s;
            s.SetBoolean(QStringLiteral("ExampleExported"), true);
        }
        Main = std::make_unique<TMainForm>();
        Main->resize(900, 700);
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
    }
    void TearDown() override
    {
        if (Main)
            Main->close();
        Main.reset();
    }

    /// Writes the tree file `file` of the data folder through a store of its own.
    static void MakeTree(const QString& file, const std::function<void(TTreeDataBase&)>& fill)
    {
        TTreeDataBase db;
        db.OpenDB(QDir(TreeUtils::DataDir()).filePath(file));
        fill(db);
    }
    /// Waits until no load runs and the progress overlay is gone.
    void WaitLoaded()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Main->Host().IsLoading()
                                     && !Main->findChild<QWidget*>(QStringLiteral("ProgressLayout"))->isVisible(),
                                 20000);
    }
    static int Person(TTreeDataBase& db, const char* first, int gender, int p1 = 0, int p2 = 0)
    {
        const int id = db.AddPerson(gender);
        db.SetPersonString(id, QStringLiteral("FIRSTNAME"), QString::fromLatin1(first));
        db.SetPersonParents(id, p1, p2);
        return id;
    }

    TScratchHome Home;
    std::unique_ptr<TMainForm> Main;
};
