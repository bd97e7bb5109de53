/*
 * Runs the remove and rename dialogs against a sample document and checks what they list, what
 * they change and how many undo steps they leave. Modal dialogs block their caller, so
 * AnswerNextDialog queues the answer before it starts the action that opens one. Undo and rollback
 * can replace objects, which is why the tests keep ids and look the objects up again instead of
 * holding on to pointers. Two tests build a RemoveDialog without running it, just to read its
 * tree.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/Transaction.h"
#include "gui/widgets/RemoveDialog.h"
#include "gui/widgets/RenameDialog.h"
#include "gui/widgets/TextEdit.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hl::gui::ObjectSet;
using hl::gui::RemoveDialog;
namespace test = hl::gui::test;

class RemoveRenameTest : public ::testing::Test {
protected:
    void TearDown() override { test::RemoveTestContexts(); }

    // Each call is an edit of its own, so a test that compares undo counts must read the first
    // count after its last AddTask.
    hl::domain::Task* AddTask(hl::domain::Task& parent, const std::string& name)
    {
        hl::domain::Task* task = nullptr;
        m_document.Edit("Task", [&] {
            task = hl::serialization::Create<hl::domain::Task>(parent);
            task->SetName(name);
        });
        return task;
    }

    hl::domain::Task& Root() { return *m_document.GetProject().rootTask(); }

    // Runs the action while the next modal dialog gets the answer.
    static void AnswerNextDialog(const std::function<void(QDialog&)>& answer, const std::function<void()>& action)
    {
        // The timer is queued first and fires once an event loop runs, which is the dialog's own
        // loop inside the action. The answer is captured by copy because the timer may outlive
        // this call. If the action opens no dialog, the timer finds no modal widget and does
        // nothing.
        QTimer::singleShot(0, test::GetTestScope(), [answer] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answer(*dialog);
            }
        });
        action();
    }

    QString LastStep() { return m_document.GetDocument().GetLastChangeDescription(); }
    void Undo() { m_document.GetDocument().GetStateManager().GetHistoryManager().Undo(); }

    test::SampleViewDocument m_document;
};

TEST_F(RemoveRenameTest, PlainObjectsGoAtOnceInOneStep)
{
    hl::domain::Task* first = AddTask(Root(), "First");
    hl::domain::Task* second = AddTask(Root(), "Second");
    // The ids are taken while the tasks exist, since the pointers are of no use after the removal.
    const boost::uuids::uuid ids[] = {first->GetObjectId(), second->GetObjectId()};
    const int steps = m_document.GetUndoCount();
    // No answer is queued here: tasks without subtasks must go without a question, and a dialog
    // opened by mistake would wait for one.
    EXPECT_TRUE(RemoveDialog::Remove({first, second}, nullptr));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Two objects removed in one call make one step, so a single undo brings both back.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Remove");
    for (const auto& id : ids) {
        EXPECT_EQ(hl::gui::FindObject(id), nullptr);
    }
    Undo();
    for (const auto& id : ids) {
        EXPECT_NE(hl::gui::FindObject(id), nullptr) << "undo brings it back";
    }
}

TEST_F(RemoveRenameTest, ASummaryTaskAsksFirstAndNoKeepsEverything)
{
    hl::domain::Task* summary = AddTask(Root(), "Summary");
    hl::domain::Task* sub = AddTask(*summary, "Sub");
    const int steps = m_document.GetUndoCount();
    QStringList listed;
    const auto decline = [&listed](QDialog& dialog) {
        if (auto* tree = dialog.findChild<QTreeWidget*>()) {
            tree->expandAll();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                // A subtask gets one dash in front, as the comparison with a null parent yields 0
                // or 1 for the repeat count.
                listed << QString(static_cast<int>((*it)->parent() != nullptr), QLatin1Char('-')) + (*it)->text(0);
            }
            dialog.grab().save(test::GetTestArtifactsFolder() + "/remove-dialog.png");
        }
        dialog.reject();
    };
    // Declining comes back to the caller as an exception, not as a false result, so that an
    // enclosing edit can be abandoned.
    EXPECT_THROW(AnswerNextDialog(decline, [&] { RemoveDialog::Remove({summary}, nullptr); }),
        hl::utils::UserCancelledException);
    EXPECT_EQ(listed, (QStringList {"Task: Summary", "-Task: Sub"}));
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    // A rolled-back step may replace objects: they are found again by id.
    const auto subId = sub->GetObjectId();
    const auto summaryId = summary->GetObjectId();
    ASSERT_NE(hl::gui::FindObject(subId), nullptr);
    ASSERT_NE(hl::gui::FindObject(summaryId), nullptr);

    bool removed = false;
    AnswerNextDialog([](QDialog& dialog) { dialog.accept(); }, [&] {
        // The subtask is named next to its summary task, although it goes with it anyway. That
        // must still make a single step, which one undo reverses.
        removed = RemoveDialog::Remove({hl::gui::FindObject(summaryId), hl::gui::FindObject(subId)}, nullptr);
    });
    EXPECT_TRUE(removed);
    EXPECT_EQ(LastStep(), "Remove");
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(hl::gui::FindObject(subId), nullptr);
    Undo();
    EXPECT_NE(hl::gui::FindObject(subId), nullptr);
}

TEST_F(RemoveRenameTest, TheDialogShowsLongEntriesWhole)
{
    hl::domain::Task* summary = AddTask(Root(), "Earthworks of the northern carriageway");
    AddTask(*summary, "Excavate cut Section 12 and haul it to the fill of Section 14");
    AddTask(*summary, "Sub");
    QStringList cut;
    AnswerNextDialog([&cut](QDialog& dialog) {
        // Item rectangles and the viewport width mean something only after the dialog is shown and
        // laid out, so the events run before anything is measured.
        dialog.show();
        QCoreApplication::processEvents();
        auto* tree = dialog.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect text = tree->visualItemRect(*it);
            // An entry needs its indentation, its text and room for the icon. If that is wider
            // than the viewport the entry would be cut off, so its text is collected for the
            // failure message.
            const int needed = text.left() + tree->fontMetrics().horizontalAdvance((*it)->text(0))
                + tree->iconSize().width();
            if (needed > tree->viewport()->width()) {
                cut << (*it)->text(0);
            }
        }
        dialog.grab().save(test::GetTestArtifactsFolder() + "/remove-dialog-long-names.png");
        dialog.reject();
    }, [&] {
        // The dialog is rejected after the measuring, so the removal ends in the cancel exception,
        // which has to be caught inside the action.
        EXPECT_THROW(RemoveDialog::Remove({summary}, nullptr), hl::utils::UserCancelledException);
    });
    EXPECT_TRUE(cut.empty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RemoveRenameTest, ATaskWithItsOwnSubtaskIsDestroyedOnce)
{
    hl::domain::Task* parent = AddTask(Root(), "Parent");
    hl::domain::Task* child = AddTask(*parent, "Child");
    const auto parentId = parent->GetObjectId();
    const auto childId = child->GetObjectId();
    // Destroying the parent takes the child along, so the child, being in the set as well, must
    // not be destroyed a second time.
    EXPECT_NO_THROW(m_document.Edit("Remove", [&] { RemoveDialog::DestroyObjects({parent, child}); }));
    EXPECT_EQ(hl::gui::FindObject(parentId), nullptr);
    EXPECT_EQ(hl::gui::FindObject(childId), nullptr);
    // An empty set is allowed and does nothing.
    EXPECT_NO_THROW(m_document.Edit("Nothing", [&] { RemoveDialog::DestroyObjects({}); }));
}

TEST_F(RemoveRenameTest, TheListFollowsNaturalOrder)
{
    // Plain text order would put Task 10 before Task 9, because 1 sorts before 9. Natural order
    // compares the numbers as a whole.
    hl::domain::Task* ten = AddTask(Root(), "Task 10");
    hl::domain::Task* nine = AddTask(Root(), "Task 9");
    AddTask(*ten, "Sub");
    RemoveDialog dialog({ten, nine}, nullptr);
    QTreeWidget* tree = dialog.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Task: Task 9");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Task: Task 10");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
}

TEST_F(RemoveRenameTest, ARingOfDependentObjectsIsWalkedOnce)
{
    hl::domain::Task* a = AddTask(Root(), "A");
    hl::domain::Task* b = AddTask(Root(), "B");
    // Each is destroyed together with the other.
    a->WhenDestroyedDestroy(*b);
    b->WhenDestroyedDestroy(*a);
    QStringList listed;
    {
        // The inner block ends the dialog before the ring that it listed is taken apart.
        RemoveDialog dialog({a}, nullptr);
        for (QTreeWidgetItemIterator it(dialog.GetTree()); *it; ++it) {
            // The depth is the number of parents above an item, and the expected texts show it as
            // dashes.
            int depth = 0;
            for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) {
                ++depth;
            }
            listed << QString(depth, QLatin1Char('-')) + (*it)->text(0);
        }
    }
    // A comes up again below B but is not opened a second time, which is what ends the walk round
    // the ring.
    EXPECT_EQ(listed, (QStringList {"Task: A", "-Task: B", "--Task: A"}));
    // The ring goes; the tasks keep what they really depend on.
    a->RestoreSubjects();
    b->RestoreSubjects();
}

TEST_F(RemoveRenameTest, RenamingExpandsTheTextForEachObject)
{
    std::vector<boost::uuids::uuid> ids;
    for (const char* name : {"a", "b", "c"}) {
        ids.push_back(AddTask(Root(), name)->GetObjectId());
    }
    // Looks the objects up anew at each call, because a rename or an undo in between may have
    // replaced them.
    const auto current = [&ids] {
        ObjectSet objects;
        for (const auto& id : ids) {
            objects.insert(hl::gui::FindObject(id));
        }
        return objects;
    };
    const auto nameOf = [](const boost::uuids::uuid& id) {
        return QString::fromStdString(hl::gui::FindObject(id)->GetName());
    };
    const auto rename = [&](const ObjectSet& set, const QString& text) {
        AnswerNextDialog(
            [text](QDialog& dialog) {
                auto* edit = dialog.findChild<hl::gui::TextEdit*>();
                edit->SetText(text);
                if (text.isEmpty()) {
                    dialog.grab().save(test::GetTestArtifactsFolder() + "/rename-dialog.png");
                }
                dialog.accept();
            },
            [&] {
                hl::gui::RenameDialog dialog(set, nullptr);
                // 1 is the value of QDialog::Accepted, so this also checks that the queued answer
                // reached the dialog.
                EXPECT_EQ(dialog.exec(), 1);
            });
    };
    // The fields in brackets are filled in for each object separately, so one text gives three
    // different names.
    rename(current(), "[className] [uuid]");
    EXPECT_EQ(LastStep(), "Rename");
    for (const auto& id : ids) {
        EXPECT_EQ(nameOf(id), "Task " + hl::gui::ToString(id));
    }

    hl::domain::Material* none = m_document.GetProject().nullMaterial();
    ASSERT_NE(none, nullptr);
    const auto noneId = none->GetObjectId();
    // The set mixes a task with the project's null material. The task takes the new name, while
    // the null material keeps its own and does not stop the rename.
    rename({hl::gui::FindObject(ids[0]), none}, "Same");
    EXPECT_EQ(nameOf(ids[0]), "Same");
    EXPECT_EQ(nameOf(noneId), "(None)");

    // An empty name is the automatic one again.
    rename(current(), "");
    // The stored name is empty and the automatic naming is on again, rather than an empty text
    // being shown as the name.
    for (const auto& id : ids) {
        EXPECT_EQ(hl::gui::FindObject(id)->name(), "");
        EXPECT_TRUE(hl::gui::FindObject(id)->autoname());
    }
    // The first undo takes back the empty name and the second the rename to Same, which leaves the
    // names made from class and id.
    Undo();
    Undo();
    for (const auto& id : ids) {
        EXPECT_EQ(nameOf(id), "Task " + hl::gui::ToString(id)) << "undo brings the names back";
    }

    hl::gui::RenameDialog dialog(current(), nullptr);
    QComboBox* fields = dialog.GetEdit()->GetFieldsComboBox();
    // findData gives -1 for a field that is not offered: a page means nothing for the name of an
    // object, while the name itself can be reused.
    EXPECT_EQ(fields->findData("[page]"), -1);
    EXPECT_GE(fields->findData("[name]"), 0);
}

} // namespace
