#pragma once

#include <QDir>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/FrameWidgets.h"
#include "app/MainFrm.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeUtils.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeViewHost.h"
#include "AppTestSupport.h"

/// A scratch data folder (example already handed out) and a shown main
/// window, with helpers to write tree files and to wait for loads.
class MainFormTree : public ::testing::Test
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
        // Nobody watches the full bar here.
        Form->Host().SetLoadEndPauseMs(0);
        Form->resize(800, 600);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override
    {
        if (Form)
            Form->close();
        Form.reset();
    }

    /// Writes the tree file `name` in the data folder through a store of its own.
    QString MakeTree(const QString& name, const std::function<void(TTreeDataBase&)>& fill)
    {
        TTreeDataBase db;
        db.OpenDB(QDir(TreeUtils::DataDir()).filePath(name));
        fill(db);
        db.CloseDB();
        return name;
    }

    static int Person(TTreeDataBase& db, const QString& first, int gender, int p1 = 0, int p2 = 0)
    {
        const int id = db.AddPerson(gender);
        db.SetPersonString(id, QStringLiteral("FIRSTNAME"), first);
        db.SetPersonInteger(id, QStringLiteral("PARENT1"), p1);
        db.SetPersonInteger(id, QStringLiteral("PARENT2"), p2);
        return id;
    }

    /// Waits until no load runs and the progress overlay is gone.
    void WaitLoaded()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Form->Host().IsLoading() && !Form->ProgressLayout->isVisible(), 20000);
    }

    void OpenAndWait(const QString& name)
    {
        Form->OpenTree(name);
        WaitLoaded();
    }

    TTreeDataBase& Db() { return Form->DataBase(); }
    TTreeControl* Root() { return Form->Host().Root(); }
    QWidget* Viewport() { return Form->ScrollBox->viewport(); }

    /// The viewport point at the centre of the first box showing `id`.
    QPoint BoxCentre(int id)
    {
        QList<TTreeControl*> nodes;
        Form->FindPerson(id, nodes);
        if (nodes.isEmpty())
            return {-1, -1};
        const TPersonRec& rec = nodes.first()->Persons[nodes.first()->IndexOfPerson(id)];
        const QPointF scene = rec.PersonRect->mapToScene(rec.PersonRect->boundingRect().center());
        return Form->ScrollBox->mapFromScene(scene);
    }

    TScratchHome Home;
    std::unique_ptr<TMainForm> Form;
};
