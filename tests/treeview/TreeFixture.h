#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "TestSupport.h"
#include "store/Sqlite.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "treeview/LoadThread.h"
#include "treeview/TreeControl.h"
#include "treeview/TreeStyle.h"
#include "treeview/TreeViewHost.h"

/// A scratch tree file, settings file and template with a host drawing them.
class TTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Db.OpenDB(Dir.filePath(QStringLiteral("tree.db")));
        Settings = std::make_unique<TAppSettings>(Dir.filePath(QStringLiteral("settings.db")));
        Host = std::make_unique<TTreeViewHost>(Db, *Settings, Style);
        // Nobody watches the full bar here.
        Host->SetLoadEndPauseMs(0);
    }

    void TearDown() override
    {
        Host.reset();
        Settings.reset();
        Db.CloseDB();
    }

    /// A person with the given names; parents 0 = none.
    int Person(const QString& first, int gender = 0, int parent1 = 0, int parent2 = 0,
               const QString& surname = QString())
    {
        const int id = Db.AddPerson(gender);
        Db.SetPersonString(id, QStringLiteral("FIRSTNAME"), first);
        if (!surname.isEmpty())
            Db.SetPersonString(id, QStringLiteral("SURNAME"), surname);
        if (parent1)
            Db.SetPersonInteger(id, QStringLiteral("PARENT1"), parent1);
        if (parent2)
            Db.SetPersonInteger(id, QStringLiteral("PARENT2"), parent2);
        return id;
    }

    int Couple(int a, int b) { return Db.AddCouple(a, b); }

    /// A root node for `id`, placed on the content layer.
    TTreeControl* Root(int id)
    {
        TTreeControl* node = Host->CreateRootNode();
        node->SetID(id);
        return node;
    }

    /// Loads around `id` and serves the loader until it has finished.
    void Load(int id)
    {
        Host->LoadID(id);
        Host->WaitForLoad();
    }

    QTemporaryDir Dir;
    TTreeDataBase Db;
    std::unique_ptr<TAppSettings> Settings;
    TTreeStyle Style;
    std::unique_ptr<TTreeViewHost> Host;
};

/// Every node of the drawing in pre-order.
inline QList<TTreeControl*> AllNodes(TTreeControl* root)
{
    QList<TTreeControl*> out;
    QList<TTreeControl*> stack;
    if (root)
        stack.append(root);
    while (!stack.isEmpty()) {
        TTreeControl* n = stack.takeLast();
        out.append(n);
        for (auto it = n->Childs.crbegin(); it != n->Childs.crend(); ++it)
            stack.append(*it);
    }
    return out;
}

/// The own persons of a node's child nodes, in order.
inline QList<int> ChildIDs(const TTreeControl* node)
{
    QList<int> ids;
    for (const TTreeControl* c : node->Childs)
        ids.append(c->PersonID);
    return ids;
}

/// The persons of a node's boxes, in order.
inline QList<int> BoxIDs(const TTreeControl* node)
{
    QList<int> ids;
    for (const TPersonRec& r : node->Persons)
        ids.append(r.ID());
    return ids;
}

inline bool ButtonShown(const TNodeRect& place, const TExpandButton* button)
{
    // The item exists once shown and follows the place's visibility.
    return place.Visible && button && button->isVisible();
}
