/*
 * Sets up a person editor that stands alone, without a main window. It builds on the tree file
 * fixture's store, edits and notifier, and adds an undo stack over those edits that the editor is
 * given, so every edit made in the window can be undone. Open() loads a person before showing the
 * window. The Child helpers find widgets by object name and record a failure when one is missing.
 * Stored() reads a person column straight from the file, with an empty string as the fallback.
 */
#pragma once

#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "DialogAnswer.h"
#include "PersonFixtures.h"
#include "TestSupport.h"
#include "person/PersonFrm.h"
#include "settings/LangUtils.h"
#include "settings/Settings.h"
#include "store/TreeDataBase.h"
#include "store/TreeEdits.h"
#include "store/TreeNotifier.h"
#include "store/TreeUtils.h"
#include "treeview/TreeUndoStack.h"

/// A person editor over a tree file in a scratch data folder, shown at
/// 800 × 600, English.
class PersonFormTest : public TreeFileFixture
{
protected:
    void SetUp() override
    {
        TreeFileFixture::SetUp();
        Undo = std::make_unique<TTreeUndoStack>(*Edits);
        Form = std::make_unique<TPersonForm>(*Edits, *Settings);
        Form->SetUndoStack(Undo.get());
        Form->PortraitDelayMs = 0;
        Form->resize(800, 600);
    }
    // Teardown runs in reverse order of building: the editor was given the undo stack, and both
    // rest on the base fixture's edits.
    void TearDown() override
    {
        Form.reset();
        Undo.reset();
        TreeFileFixture::TearDown();
    }
    /// Loads `id` and shows the window.
    void Open(int id)
    {
        Form->LoadID(id);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    template <class T = QWidget>
    T* Child(const QString& name) const
    {
        T* w = Form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    /// A child of the named child.
    template <class T = QWidget>
    T* Child(const QString& parent, const QString& name) const
    {
        QWidget* p = Child<QWidget>(parent);
        T* w = p ? p->findChild<T*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << parent.toStdString() << "/" << name.toStdString();
        return w;
    }

    QString Stored(int id, const char* column) { return Db->GetPersonString(id, QString::fromLatin1(column), QString()); }

    std::unique_ptr<TTreeUndoStack> Undo;
    std::unique_ptr<TPersonForm> Form;
};
