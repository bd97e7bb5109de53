#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Document.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::gui::ObjectSelectionDialog;

class ObjectSelectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        test::Command("New")->trigger();
        ASSERT_NE(hl::gui::GetProject(), nullptr);
        test::Edit("Sample plan", [this] {
            hl::domain::Project& project = *hl::gui::GetProject();
            m_sample = hl::domain::test::BuildSampleProject(project);
            m_sample.cutTask->SetName("Cut");
            m_sample.fillTask->SetName("Fill");
            for (const char* name : {"Zed", "Alpha"}) {
                auto* sub = hl::serialization::Create<hl::domain::Task>(*m_sample.cutTask);
                sub->SetName(name);
                m_subtasks.push_back(sub);
            }
        });
    }
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    static hl::serialization::HistoryManager& History()
    {
        return hl::gui::GetDocument()->GetStateManager().GetHistoryManager();
    }

    static int StepCount()
    {
        int count = 0;
        for (const auto* node = &History().GetHead(); node->GetParent() != nullptr; node = node->GetParent()) {
            ++count;
        }
        return count;
    }

    static QStringList Names(const ObjectSelectionDialog& dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.GetTree()->topLevelItemCount(); ++row) {
            names.append(dialog.GetTree()->topLevelItem(row)->text(0));
        }
        return names;
    }

    static QStringList SelectedNames(const ObjectSelectionDialog& dialog)
    {
        QStringList names;
        for (const QTreeWidgetItem* item : dialog.GetTree()->selectedItems()) {
            names.append(item->text(0));
        }
        return names;
    }

    static QTreeWidgetItem* Item(const ObjectSelectionDialog& dialog, const QString& text)
    {
        const QList<QTreeWidgetItem*> found = dialog.GetTree()->findItems(text, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }

    static bool OkEnabled(const ObjectSelectionDialog& dialog)
    {
        return dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->isEnabled();
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<hl::gui::MainWindow> m_window;
    hl::domain::test::SampleProject m_sample;
    std::vector<hl::domain::Task*> m_subtasks;
};

TEST_F(ObjectSelectionFixture, TitleNamesTheClassInTheNumberOfTheSelection)
{
    const auto& classes = hl::gui::ClassIdTranslator::GetTable();
    const auto taskId = hl::domain::Task::ClassId();
    const struct {
        int flags;
        QString title;
        QAbstractItemView::SelectionMode mode;
    } cases[] = {
        {2, QStringLiteral("Select %1").arg(classes.GetName(taskId, false)), QAbstractItemView::SingleSelection},
        {4, QStringLiteral("Select %1").arg(classes.GetName(taskId, true)), QAbstractItemView::ExtendedSelection},
    };
    for (const auto& each : cases) {
        ObjectSelectionDialog dialog(taskId, each.flags, nullptr);
        EXPECT_EQ(dialog.windowTitle(), each.title);
        EXPECT_EQ(dialog.GetTree()->selectionMode(), each.mode);
        EXPECT_EQ(dialog.GetTree()->objectName(), QStringLiteral("objectSelectionTreeWidget"));
    }
}

TEST_F(ObjectSelectionFixture, ATaskIsFollowedByItsSubtasksWithTheirPaths)
{
    ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 2, nullptr);
    EXPECT_EQ(Names(dialog), (QStringList {"Cut", "Cut > Alpha", "Cut > Zed", "Fill"}));
    EXPECT_EQ(hl::gui::GetObjectPath(*m_subtasks[1]), QStringLiteral("Cut > Alpha"));
    EXPECT_EQ(hl::gui::GetObjectPath(*m_sample.sectionA), QString::fromStdString(m_sample.road->GetName()) + " > "
                                                               + QString::fromStdString(m_sample.sectionA->GetName()));

    // Given a task and its subtask, each shows once.
    ObjectSelectionDialog given(hl::domain::Task::ClassId(), {m_sample.cutTask, m_subtasks[0]}, 0, nullptr);
    EXPECT_EQ(Names(given), (QStringList {"Cut", "Cut > Alpha", "Cut > Zed"}));
}

TEST_F(ObjectSelectionFixture, TheFilterSelectsTheFirstMatchAndTheArrowsWalkTheShownItems)
{
    ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 0, nullptr);
    EXPECT_FALSE(OkEnabled(dialog));
    QTest::keyClicks(dialog.GetFilterEdit(), QStringLiteral("cut"));
    EXPECT_EQ(SelectedNames(dialog), QStringList {"Cut"});
    EXPECT_TRUE(Item(dialog, "Fill")->isHidden());
    EXPECT_TRUE(OkEnabled(dialog));
    QTest::keyClick(dialog.GetFilterEdit(), Qt::Key_Down);
    EXPECT_EQ(SelectedNames(dialog), QStringList {"Cut > Alpha"});
    QTest::keyClick(dialog.GetFilterEdit(), Qt::Key_Down);
    QTest::keyClick(dialog.GetFilterEdit(), Qt::Key_Down);
    EXPECT_EQ(SelectedNames(dialog), QStringList {"Cut > Zed"}) << "hidden items are skipped";
    QTest::keyClick(dialog.GetFilterEdit(), Qt::Key_Up);
    EXPECT_EQ(SelectedNames(dialog), QStringList {"Cut > Alpha"});
    EXPECT_EQ(dialog.GetFilterEdit()->text(), QStringLiteral("cut"));

    QTest::keyClicks(dialog.GetFilterEdit(), QStringLiteral("nothing"));
    EXPECT_TRUE(SelectedNames(dialog).isEmpty());
    EXPECT_FALSE(OkEnabled(dialog));
}

TEST_F(ObjectSelectionFixture, OkNeedsASelectionUnlessEmptyIsAllowed)
{
    const struct {
        int flags;
        bool okWithout;
    } cases[] = {{0, false}, {4, false}, {1, true}, {5, true}};
    for (const auto& each : cases) {
        ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), each.flags, nullptr);
        EXPECT_EQ(OkEnabled(dialog), each.okWithout) << each.flags;
        Item(dialog, "Fill")->setSelected(true);
        EXPECT_TRUE(OkEnabled(dialog)) << each.flags;
        dialog.FindAction(QStringLiteral("Clear selection"))->trigger();
        EXPECT_EQ(OkEnabled(dialog), each.okWithout) << each.flags;
    }
}

TEST_F(ObjectSelectionFixture, NewObjectIsMadeInItsOwnStepSelectedAndOpenForItsName)
{
    ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 2, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString newText = QStringLiteral("New %1").arg(
        hl::gui::ClassIdTranslator::GetTable().GetName(hl::domain::Task::ClassId(), false));
    QAction* create = dialog.FindAction(newText);
    ASSERT_NE(create, nullptr);
    const int steps = StepCount();
    const std::size_t tasks = hl::gui::GetProject()->GetTasks(true).size();
    create->trigger();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(History().GetHead().GetName(), newText.toStdString());
    QApplication::processEvents();
    QTreeWidget* tree = dialog.GetTree();
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*> {last});
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new object's name is open for editing";
    EXPECT_TRUE(editor->isVisible());
    dialog.reject();
    EXPECT_EQ(hl::gui::GetProject()->GetTasks(true).size(), tasks + 1);
    EXPECT_TRUE(dialog.GetSelectedObjects().empty());

    ObjectSelectionDialog plain(hl::domain::Task::ClassId(), 4, nullptr);
    EXPECT_EQ(plain.FindAction(newText), nullptr);
}

// The name column edits the object's own name: the path before it is never
// stored in the name.
TEST_F(ObjectSelectionFixture, RenameStoresTheNameAloneResortsAndKeepsTheSelection)
{
    const struct {
        const char* typed;
        const char* name;
        bool step;
    } cases[] = {
        {"Beta", "Beta", true},
        {"Cut > Gamma", "Gamma", true},
        {"Alpha", "Alpha", false},
        {"Cut > Alpha", "Alpha", false},
    };
    hl::domain::Task* alpha = m_subtasks[1];
    for (const auto& each : cases) {
        test::Edit("Reset name", [alpha] { alpha->SetName("Alpha"); });
        ObjectSelectionDialog dialog(hl::domain::Task::ClassId(), 0, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidgetItem* item = Item(dialog, "Cut > Alpha");
        ASSERT_NE(item, nullptr);
        dialog.GetTree()->setCurrentItem(item);
        dialog.FindAction(QStringLiteral("Rename"))->trigger();
        auto* editor = dialog.GetTree()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << each.typed;
        EXPECT_EQ(editor->text(), QStringLiteral("Alpha")) << "the editor starts from the name alone";
        editor->setText(QString::fromUtf8(each.typed));
        const int steps = StepCount();
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(alpha->GetName(), each.name) << each.typed;
        EXPECT_EQ(StepCount(), steps + (each.step ? 1 : 0)) << each.typed;
        if (each.step) {
            EXPECT_EQ(History().GetHead().GetName(), "Rename");
        }
        const QString shown = QStringLiteral("Cut > ") + QString::fromUtf8(each.name);
        EXPECT_EQ(SelectedNames(dialog), QStringList {shown}) << each.typed;
        QStringList expected {"Cut", shown, "Cut > Zed", "Fill"};
        std::sort(expected.begin() + 1, expected.begin() + 3);
        EXPECT_EQ(Names(dialog), expected) << each.typed;
    }
}

TEST_F(ObjectSelectionFixture, GoToListsExactlyTheGivenObjects)
{
    const hl::gui::ObjectSet given {m_sample.cutTask, m_sample.road, m_sample.rock};
    ObjectSelectionDialog dialog(hl::domain::Object::ClassId(), given, 4 | 2, nullptr);
    EXPECT_EQ(dialog.GetTree()->topLevelItemCount(), 3);
    EXPECT_EQ(Item(dialog, "Cut > Alpha"), nullptr);
    for (QAction* action : dialog.findChildren<QAction*>()) {
        EXPECT_FALSE(action->text().startsWith(QStringLiteral("New"))) << action->text().toStdString();
    }
    dialog.FindAction(QStringLiteral("Select all"))->trigger();
    dialog.accept();
    EXPECT_EQ(dialog.GetSelectedObjects(), given);
}

TEST_F(ObjectSelectionFixture, PickObjectsChoosesSeveralAndCancelGivesNone)
{
    const std::unordered_set<hl::domain::Location*> locations {m_sample.road, m_sample.sectionA, m_sample.sectionB};
    test::AnswerNextModal<ObjectSelectionDialog>([](ObjectSelectionDialog* dialog) {
        EXPECT_EQ(dialog->GetTree()->selectionMode(), QAbstractItemView::ExtendedSelection);
        dialog->GetTree()->selectAll();
        dialog->resize(640, 300);
        EXPECT_TRUE(dialog->grab().save(test::GetTestArtifactsFolder() + "/object_selection_dialog.png"));
        dialog->reject();
    });
    EXPECT_TRUE(hl::gui::PickObjects(nullptr, locations, 0).empty());

    test::AnswerNextModal<ObjectSelectionDialog>([](ObjectSelectionDialog* dialog) {
        dialog->GetTree()->topLevelItem(0)->setSelected(true);
        dialog->GetTree()->topLevelItem(1)->setSelected(true);
        dialog->accept();
    });
    EXPECT_EQ(hl::gui::PickObjects(nullptr, locations, 0).size(), 2U);
}

} // namespace
