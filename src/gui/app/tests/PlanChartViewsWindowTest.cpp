/*
 * Opens the plan chart views in the sample main window and reads back what they show. One test
 * opens three views by the class ids of their settings and checks the widget type in each dock.
 * The other creates a chart definition, opens it by object id, and changes its properties through
 * named edits. After each edit it settles the window, then compares the head of the history and
 * the state of the open view.
 */
#include "SampleWindowTest.h"

#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/views/ChartView.h"
#include "gui/views/MassCurveView.h"
#include "gui/views/ResourceGraphView.h"

#include "dock/DockWidget.h"
#include "domain/Project.h"
#include "presentation/Chart.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;

class PlanChartViewsWindowTest : public test::SampleWindowTest {
protected:
    // The name of the history's head, which is the text given to the latest test::Edit.
    std::string LastStep() const
    {
        return hl::gui::GetProject()->GetStateManager().GetHistoryManager().GetHead().GetName();
    }
};

TEST_F(PlanChartViewsWindowTest, TheViewsOpenUnderTheirSettingsClassIds)
{
    hl::dock::DockWidget* curve = m_window->OpenView(hl::presentation::MassCurveViewSettings::ClassId());
    hl::dock::DockWidget* resources = m_window->OpenView(hl::presentation::ResourceGraphViewSettings::ClassId());
    hl::dock::DockWidget* chart = m_window->OpenView(hl::presentation::ChartViewSettings::ClassId());
    ASSERT_TRUE(curve && resources && chart);
    EXPECT_NE(qobject_cast<hl::gui::MassCurveView*>(curve->GetWidget()), nullptr);
    EXPECT_NE(qobject_cast<hl::gui::ResourceGraphView*>(resources->GetWidget()), nullptr);
    EXPECT_NE(qobject_cast<hl::gui::ChartView*>(chart->GetWidget()), nullptr);
    EXPECT_TRUE(m_window->findChildren<hl::gui::PlaceholderDocumentView*>().empty());
}

TEST_F(PlanChartViewsWindowTest, ASettingsEditIsOneStepThatTheViewShows)
{
    hl::presentation::Chart* definition = nullptr;
    test::Edit(QStringLiteral("Add chart"), [&] {
        definition = hl::serialization::Create<hl::presentation::Chart>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    Settle();
    // Opened by the id of this one definition, not by a class id as in the test above, so that the
    // view is tied to the object edited below.
    hl::dock::DockWidget* dock = m_window->OpenView(definition->GetObjectId());
    ASSERT_NE(dock, nullptr);
    auto* view = qobject_cast<hl::gui::ChartView*>(dock->GetWidget());
    ASSERT_NE(view, nullptr);
    Settle();
    EXPECT_EQ(view->GetDefinition(), definition);
    EXPECT_FALSE(view->GetValueAxis().IsHidden());

    // Taken before the edit, so it tells that adding the chart was already a step that could be
    // undone.
    const bool couldUndo = hl::gui::GetProject()->GetStateManager().GetHistoryManager().CanUndo();
    test::Edit(QStringLiteral("Rates"), [&] { definition->SetProperty("cumulative", false); });
    Settle();
    EXPECT_TRUE(couldUndo);
    EXPECT_EQ(LastStep(), "Rates");
    // The view pointer dates from before the edit, so the same widget has to follow the change:
    // its axis shows at first and hides once cumulative is false.
    EXPECT_TRUE(view->GetValueAxis().IsHidden()) << "rebuilt after the edit";
    test::Edit(QStringLiteral("Kinds"), [&] { definition->SetProperty("plannedHauls", false); });
    Settle();
    EXPECT_EQ(LastStep(), "Kinds");
    EXPECT_EQ(view->GetChart()->GetSeries().size(), 3U);
}

} // namespace
