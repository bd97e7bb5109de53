/*
 * Checks the project tree against the sample project: folders and nesting, icons, filter, drag and
 * drop, rename, double click and deletion. Tests change the model through edits or the tree
 * through its items, call Settle, and then compare tree, objects and undo history. Drops are
 * imitated by taking items out and inserting them elsewhere, with no mouse drag sent. Items are
 * looked up again after Settle because a rebuild can replace them, while object pointers stay
 * usable as long as the object exists.
 */
#include "GraphicalViewTestSupport.h"
#include "SampleWindowTest.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Document.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/views/ProjectView.h"
#include "gui/views/ReportView.h"

#include "dock/DockWidget.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Filter.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::ProjectView;

class ProjectViewTest : public test::SampleWindowTest {
protected:
    ProjectView& View() const { return *m_window->GetProjectExplorer(); }
    QTreeWidget& Tree() const { return *View().GetTree(); }

    // Searches all levels for the exact text. When several items carry it the first one wins, so
    // objects with names that may repeat are better found by the overload below.
    QTreeWidgetItem* FindItem(const QString& text) const
    {
        const QList<QTreeWidgetItem*> found = Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Compares addresses, not names, so equal names do not matter. Folders yield a null object and
    // never match.
    QTreeWidgetItem* FindItem(const hl::domain::Object& object) const
    {
        for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
            if (View().GetItemObject(**it) == &object) {
                return *it;
            }
        }
        return nullptr;
    }
    QStringList ChildTexts(const QTreeWidgetItem& item) const
    {
        QStringList texts;
        for (int i = 0; i < item.childCount(); ++i) {
            texts << item.child(i)->text(0);
        }
        return texts;
    }
    // What the tree does on an internal move: the item leaves its place and
    // goes to the row of the new parent.
    void MoveItem(QTreeWidgetItem& item, QTreeWidgetItem& parent, int row)
    {
        // The item must have a parent, so the project itself cannot be moved. Between the two
        // calls the item belongs to nobody. The row counts after the removal, which matters when
        // old and new parent are the same.
        QTreeWidgetItem* taken = item.parent()->takeChild(item.parent()->indexOfChild(&item));
        parent.insertChild(row, taken);
        Settle();
    }
    // Walks from the current state back to the root and leaves the root out, so a document without
    // steps gives 0. After a rollback the count is what it was before.
    int UndoCount() const
    {
        int count = 0;
        for (const hl::serialization::Snapshot* node =
                 &hl::gui::GetDocument()->GetStateManager().GetHistoryManager().GetHead();
             node->GetParent() != nullptr; node = node->GetParent()) {
            ++count;
        }
        return count;
    }
    // Deleting the boxes makes each call report just those opened since the last one. Icon and
    // text are copied out first, and findChildren returns a list of its own, so deleting inside
    // the loop does not disturb it.
    std::vector<std::pair<QMessageBox::Icon, QString>> TakeBoxes()
    {
        std::vector<std::pair<QMessageBox::Icon, QString>> boxes;
        for (QMessageBox* box : m_window->findChildren<QMessageBox*>()) {
            boxes.emplace_back(box->icon(), box->text());
            delete box;
        }
        return boxes;
    }
    // Creating, nesting and naming happen in one edit and so make a single undo step. The tree is
    // settled before the return, so the caller can look up the item directly.
    hl::domain::Task* AddSubtask(hl::domain::Task& parent, const std::string& name)
    {
        hl::domain::Task* task = nullptr;
        test::Edit("Subtask", [&] {
            task = hl::domain::test::AddSampleTask(*hl::gui::GetProject(), *m_sample.rock, *m_sample.sectionA, 0.0,
                                                   100.0);
            task->SetProperty("taskParent", &parent);
            task->SetName(name);
        });
        Settle();
        return task;
    }

};

TEST_F(ProjectViewTest, WithoutAProjectTheTreeIsEmptyAndDisabled)
{
    QString question;
    // The answer must be ready before the command, because closing the changed sample project asks
    // first and waits.
    test::PressInNextMessageBox("Discard", &question);
    test::Command("Close")->trigger();
    Settle();
    View().Update();
    EXPECT_FALSE(View().isEnabled());
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
}

TEST_F(ProjectViewTest, FoldersSortByNameAndHoldTheirClassesOnly)
{
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem& project = *Tree().topLevelItem(0);
    EXPECT_EQ(View().GetItemObject(project), hl::gui::GetProject());
    EXPECT_EQ(ChildTexts(project),
              QStringList({"Baselines", "Calendars", "Datasets", "Filters", "Haul resources", "Location layouts",
                           "Locations", "Maps", "Materials", "Resources", "Tasks"}));
    for (int i = 0; i < project.childCount(); ++i) {
        EXPECT_EQ(View().GetItemObject(*project.child(i)), nullptr) << "folders have no object";
        EXPECT_FALSE(project.child(i)->flags() & Qt::ItemIsEditable);
    }
    // Sub-locations, intersections and usage breaks sit under their location.
    test::Edit("Network", [this] { hl::domain::test::AddSampleNetwork(m_sample); });
    Settle();
    QTreeWidgetItem* road = FindItem(*m_sample.road);
    // Stops here if the item is missing, as the next lines dereference it.
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->parent()->text(0), "Locations");
    EXPECT_EQ(FindItem(*m_sample.sectionA)->parent(), road);
    bool breakUnderRoad = false;
    for (int i = 0; i < road->childCount(); ++i) {
        // Folders and other classes give a null cast, so the flag turns true if at least one child
        // is a usage break.
        breakUnderRoad |= dynamic_cast<hl::domain::UsageBreak*>(View().GetItemObject(*road->child(i))) != nullptr;
    }
    EXPECT_TRUE(breakUnderRoad);
    // The null calendar, the null material and the default filter never show.
    EXPECT_EQ(FindItem(*hl::gui::GetDefaultFilter()), nullptr);
    for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
        if (hl::domain::Object* object = View().GetItemObject(**it)) {
            EXPECT_FALSE(object->IsInvisible()) << object->GetName();
        }
    }
}

TEST_F(ProjectViewTest, AnEmptyMaterialsFolderStays)
{
    test::Edit("Remove materials", [this] {
        for (hl::domain::Task* task : hl::gui::GetProject()->GetTasks(true)) {
            // The tasks let go of their materials first, so none still refers to one when it is
            // destroyed. The cast gives the null the pointer type that the property holds.
            task->SetProperty("material", static_cast<hl::domain::Material*>(nullptr));
        }
        m_sample.rock->Destroy();
        m_sample.fill->Destroy();
    });
    Settle();
    QTreeWidgetItem* materials = FindItem("Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->childCount(), 0);
}

TEST_F(ProjectViewTest, DefaultIsBoldAndUnusedObjectsAreFaded)
{
    hl::domain::Calendar* spare = nullptr;
    test::Edit("Calendar", [&] {
        // This calendar is neither the default nor used by a task, the one state in which the
        // faded icon is due.
        spare = hl::serialization::Create<hl::domain::Calendar>(static_cast<hl::domain::Object*>(hl::gui::GetProject()));
        spare->SetName("Spare");
    });
    Settle();
    QTreeWidgetItem* work = FindItem(*m_sample.workCalendar);
    QTreeWidgetItem* unused = FindItem(*spare);
    ASSERT_TRUE(work && unused);
    EXPECT_TRUE(work->font(0).bold());
    EXPECT_FALSE(unused->font(0).bold());
    const hl::gui::ClassIdTranslator& table = hl::gui::ClassIdTranslator::GetTable();
    // QIcon has no comparison of its own, so both icons are drawn at the same size and compared by
    // pixels.
    const auto sameIcon = [](const QIcon& a, const QIcon& b) {
        return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
    };
    const boost::uuids::uuid calendarClass = spare->GetClassId();
    // The second argument tells the icons apart: false gives the faded one, true the normal one.
    EXPECT_TRUE(sameIcon(unused->icon(0), table.GetIcon(calendarClass, false)));
    EXPECT_TRUE(sameIcon(work->icon(0), table.GetIcon(calendarClass, true)));
    // Tasks never fade.
    QTreeWidgetItem* task = FindItem(*m_sample.cutTask);
    EXPECT_TRUE(sameIcon(task->icon(0), table.GetIcon(m_sample.cutTask->GetClassId(), true)));
    // Once a task uses it, the next rebuild shows the normal icon.
    test::Edit("Use", [&] { m_sample.cutTask->SetProperty("calendar", spare); });
    Settle();
    // The item is looked up again, as the rebuild after the edit may have replaced the one in
    // unused.
    EXPECT_TRUE(sameIcon(FindItem(*spare)->icon(0), table.GetIcon(calendarClass, true)));
    test::SaveScreenshot(View(), "ProjectView-bold-default-faded-unused");
}

TEST_F(ProjectViewTest, FilterShowsMatchesWithAncestorsAndClearingShowsAll)
{
    // The upper-case "ROAD" in the middle of the name shows that the filter ignores case and
    // matches parts. As a subtask, the item has a task, a folder and the project above it to keep
    // visible.
    hl::domain::Task* main = AddSubtask(*m_sample.cutTask, "Main ROAD 2");
    View().GetFilterEdit()->setText("road");
    QTreeWidgetItem* item = FindItem(*main);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isHidden());
    for (QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        EXPECT_FALSE(ancestor->isHidden()) << ancestor->text(0).toStdString();
        EXPECT_TRUE(ancestor->isExpanded()) << ancestor->text(0).toStdString();
    }
    EXPECT_TRUE(FindItem("Calendars")->isHidden());

    View().GetFilterEdit()->setText("no such text anywhere");
    for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
        // Without a match even the project item at the top is hidden.
        EXPECT_TRUE((*it)->isHidden()) << (*it)->text(0).toStdString();
    }
    View().GetFilterEdit()->clear();
    for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
        EXPECT_FALSE((*it)->isHidden());
        // Items without children have nothing to expand, so their state does not count.
        EXPECT_TRUE((*it)->isExpanded() || (*it)->childCount() == 0);
    }
}

TEST_F(ProjectViewTest, CollapsingKeepsTheProjectOpen)
{
    QTreeWidgetItem& project = *Tree().topLevelItem(0);
    // The project opens again within this call; no Settle is needed before the check.
    project.setExpanded(false);
    EXPECT_TRUE(project.isExpanded());
    View().CollapseAll();
    EXPECT_TRUE(project.isExpanded());
    for (int i = 0; i < project.childCount(); ++i) {
        EXPECT_FALSE(project.child(i)->isExpanded());
    }
}

TEST_F(ProjectViewTest, DroppedTasksAndLocationsTakeTheirNewPlace)
{
    hl::domain::Task* cut = m_sample.cutTask;
    hl::domain::Task* fill = m_sample.fillTask;

    // A task dropped on a task becomes its child.
    MoveItem(*FindItem(*fill), *FindItem(*cut), 0);
    EXPECT_EQ(fill->GetTaskParent(), cut);
    EXPECT_EQ(FindItem(*fill)->parent(), FindItem(*cut));

    // Dropped on "Tasks" above the cut task, it is a first-level task before it.
    MoveItem(*FindItem(*fill), *FindItem("Tasks"), 0);
    // Collects tasks only, since the root task may have children of other classes, and keeps their
    // order for the comparison below.
    std::vector<hl::domain::Object*> firstLevel;
    for (hl::domain::Object* child : hl::gui::GetProject()->rootTask()->children()) {
        if (dynamic_cast<hl::domain::Task*>(child)) {
            firstLevel.push_back(child);
        }
    }
    // The sample may hold further tasks, so the test asks for at least two before it reads the
    // first two.
    ASSERT_GE(firstLevel.size(), 2U);
    EXPECT_EQ(firstLevel[0], static_cast<hl::domain::Object*>(fill));
    EXPECT_EQ(firstLevel[1], static_cast<hl::domain::Object*>(cut));

    // On a location it takes that location and keeps its place.
    MoveItem(*FindItem(*fill), *FindItem(*m_sample.sectionA), 0);
    EXPECT_EQ(fill->location(), m_sample.sectionA);
    // The drop changed the task's location, not its parent, so the rebuilt tree shows it under
    // "Tasks" again.
    EXPECT_EQ(FindItem(*fill)->parent()->text(0), "Tasks");

    // A location dropped on a location becomes a sub-location.
    MoveItem(*FindItem(*m_sample.sectionB), *FindItem(*m_sample.sectionA), 0);
    EXPECT_EQ(m_sample.sectionB->parent(), m_sample.sectionA);

    // A material dropped on a task changes nothing and goes back.
    const int steps = UndoCount();
    MoveItem(*FindItem(*m_sample.rock), *FindItem(*cut), 0);
    EXPECT_EQ(m_sample.rock->parent(), hl::gui::GetProject());
    EXPECT_EQ(FindItem(*m_sample.rock)->parent()->text(0), "Materials");
    // Leaves room for one step from the drop, but no more.
    EXPECT_LE(UndoCount(), steps + 1);
}

TEST_F(ProjectViewTest, ATaskDroppedOnItsOwnSubtaskRollsBackWithOneError)
{
    hl::domain::Task* sub = AddSubtask(*m_sample.cutTask, "Sub");
    // Clears boxes opened earlier, so the count at the end covers this drop alone.
    TakeBoxes();
    const int steps = UndoCount();
    QTreeWidgetItem* cutItem = FindItem(*m_sample.cutTask);
    QTreeWidgetItem* subItem = FindItem(*sub);
    QTreeWidgetItem* tasks = cutItem->parent();
    // The fill task and the cut task dropped together under the subtask; the
    // tree itself cannot hold the cut task there, so an item stands for it.
    auto* takenCut = new QTreeWidgetItem;
    // The view tells which object an item means by the class id and object id roles, so copying
    // these makes the new item count as the cut task.
    for (int role : {ProjectView::ClassIdRole, ProjectView::ObjectIdRole, int(Qt::DisplayRole)}) {
        takenCut->setData(0, role, cutItem->data(0, role));
    }
    QTreeWidgetItem* fillItem = FindItem(*m_sample.fillTask);
    QTreeWidgetItem* takenFill = tasks->takeChild(tasks->indexOfChild(fillItem));
    // Both items go in with one call and so form one drop. The fill task could move there, but the
    // cut task would end up below itself, and that failure must take back the valid move too.
    subItem->insertChildren(0, {takenFill, takenCut});
    Settle();
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(m_sample.fillTask->GetTaskParent(), hl::gui::GetProject()->rootTask());
    EXPECT_EQ(m_sample.cutTask->GetTaskParent(), hl::gui::GetProject()->rootTask());
    EXPECT_EQ(TakeBoxes().size(), 1U);
    EXPECT_EQ(FindItem(*m_sample.cutTask)->parent()->text(0), "Tasks");
}

TEST_F(ProjectViewTest, DeleteKeyRenameAndDoubleClick)
{
    hl::domain::Task* sub = AddSubtask(*m_sample.cutTask, "Sub");
    // In-place rename: one step "Rename".
    const int steps = UndoCount();
    // Changing the text is what the in-place editor does when it closes.
    FindItem(*sub)->setText(0, "Renamed");
    Settle();
    EXPECT_EQ(sub->GetName(), "Renamed");
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(hl::gui::GetDocument()->GetLastChangeDescription(), "Rename");

    // Double click: a report opens its view, a task its dialog.
    hl::presentation::Report* report = nullptr;
    test::Edit("Report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    Settle();
    std::vector<hl::domain::Object*> dialogs;
    // The runner is shared by the whole program and this one refers to a local vector, so the
    // previous runner has to be put back before the test ends.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [&dialogs](hl::domain::Object& object, QWidget*) { dialogs.push_back(&object); });
    Q_EMIT Tree().itemDoubleClicked(FindItem(*report), 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_NE(dynamic_cast<hl::gui::ReportView*>(m_window->GetActiveDocumentView()), nullptr);
    Q_EMIT Tree().itemDoubleClicked(FindItem(*sub), 0);
    EXPECT_EQ(dialogs, std::vector<hl::domain::Object*>({sub}));
    // A folder has no object, so nothing opens and the count stays at the one dialog of the task.
    Q_EMIT Tree().itemDoubleClicked(FindItem("Tasks"), 0);
    EXPECT_EQ(dialogs.size(), 1U);
    hl::gui::SetObjectDialogRunner(previous);

    // Delete in the tree removes the selection through the removal dialog.
    const boost::uuids::uuid subId = sub->GetObjectId();
    // The tree's view is made active and the old selection cleared, so that the key acts here and
    // removes just this task.
    m_window->SetActiveView(&View());
    Tree().clearSelection();
    FindItem(*sub)->setSelected(true);
    EXPECT_EQ(View().GetSelection().size(), 1U);
    // Set before the key press, which waits for the removal dialog to close.
    test::AnswerNextModal<QDialog>([](QDialog* dialog) { dialog->accept(); });
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    Settle();
    EXPECT_EQ(hl::gui::FindObject(subId), nullptr);
}

} // namespace
