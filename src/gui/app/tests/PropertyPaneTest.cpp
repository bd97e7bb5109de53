/*
 * Runs a whole main window and checks its property pane from outside. SetUp clears the contexts,
 * makes the window, triggers "New" to get a project, fills it with the sample plan and looks up
 * the pane among the window's children. The test then changes the selection in a view of that
 * window and reads the pane after each change; it never hands objects to the pane itself.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/View.h"
#include "gui/properties/PropertyWidget.h"

#include "dock/DockWidget.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/GanttViewSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;

// The main window's "Properties" pane follows the active view's selection.
class PropertyPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        test::Command("New")->trigger();
        ASSERT_NE(hl::gui::GetProject(), nullptr);
        test::Edit("Sample plan", [this] { m_sample = hl::domain::test::BuildSampleProject(*hl::gui::GetProject()); });
        // findChild gives null when the window has no such pane, so the test asserts m_pane before
        // it uses it.
        m_pane = m_window->findChild<hl::gui::PropertyWidget*>();
    }
    void TearDown() override
    {
        // Reset here rather than by the member's destructor, so the window is gone before the
        // contexts are removed.
        m_window.reset();
        test::RemoveTestContexts();
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<hl::gui::MainWindow> m_window;
    hl::domain::test::SampleProject m_sample;
    hl::gui::PropertyWidget* m_pane = nullptr;
};

TEST_F(PropertyPaneTest, ThePaneShowsTheSelectionOfTheActiveViewAndItsSettingsWithout)
{
    ASSERT_NE(m_pane, nullptr);
    EXPECT_FALSE(m_pane->GetTree()->GetSettingsKey().isEmpty()) << "the main window's panel keeps its split";
    auto* view = qobject_cast<hl::gui::View*>(
        m_window->OpenView(hl::presentation::GanttViewSettings::ClassId())->GetWidget());
    ASSERT_NE(view, nullptr);

    view->Select({m_sample.cutTask, m_sample.fillTask});
    EXPECT_EQ(m_pane->GetObjects().size(), 2u);
    EXPECT_EQ(m_pane->GetTitle(), "2 objects");

    view->ClearSelection();
    // The pane falls back to one object, the view's settings, so the expected size is 1 and not 0.
    ASSERT_EQ(m_pane->GetObjects().size(), 1u);
    EXPECT_EQ(m_pane->GetObjects().front()->GetClassId(), hl::presentation::GanttViewSettings::ClassId());

    // Closing the document leaves nothing behind that could dangle.
    QString question;
    // Arranged before the command is triggered, so the answer is ready when closing asks about the
    // edits made in SetUp.
    test::PressInNextMessageBox("Discard", &question);
    test::Command("Close")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(m_pane->GetObjects().empty());
    EXPECT_FALSE(m_pane->isEnabled());
}

} // namespace
