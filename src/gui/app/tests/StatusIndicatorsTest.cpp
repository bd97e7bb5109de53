/*
 * Checks the zoom and position indicators of the sample window. The mapping between slider
 * positions and percentages is tested through static functions, without a window. The other tests
 * use the indicator widget that the fixture finds in the window, and follow the zoom in both
 * directions: a dragged slider must change the scene, and a zoom set on the indicator must move
 * the slider and its text.
 */
#include "SampleWindowTest.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/PositionIndicatorWidget.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ZoomIndicatorWidget.h"
#include "gui/views/ReportView.h"

#include "domain/tests/SampleProject.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::ZoomIndicatorWidget;

class StatusIndicatorsTest : public test::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        m_zoom = m_window->findChild<ZoomIndicatorWidget*>();
        ASSERT_NE(m_zoom, nullptr);
    }
    // The user dragging the handle to the position and letting go.
    void Drag(int position)
    {
        QSlider& slider = *m_zoom->GetSlider();
        // The slider must be down before it is moved: Qt reports sliderMoved only then, and
        // raising it afterwards gives the sliderReleased of a real drag.
        slider.setSliderDown(true);
        slider.setSliderPosition(position);
        slider.setSliderDown(false);
    }
    hl::gui::SceneWidget& Scene()
    {
        // Needs a graphical view as the active one, so a test opens such a view before calling
        // this.
        auto* view = dynamic_cast<hl::gui::GraphicalView*>(m_window->GetActiveDocumentView());
        return *view->GetSceneWidget();
    }

    ZoomIndicatorWidget* m_zoom = nullptr;
};

TEST(ZoomIndicatorMapping, SliderPositionsAndPercentagesMapBothWays)
{
    // The table fits two straight halves meeting at 500, which is 100 percent. Position 222 gives
    // 10 + 90 * 222 / 500 = 49.96, read as 50; position 563 gives 100 + 400 * 63 / 500 = 150.4,
    // read as 150.
    const std::tuple<int, int> cases[] = {{0, 10}, {222, 50}, {500, 100}, {563, 150}, {1000, 500}};
    for (const auto& [position, percent] : cases) {
        EXPECT_EQ(ZoomIndicatorWidget::ToPercent(position), percent) << position;
        EXPECT_EQ(ZoomIndicatorWidget::ToPosition(percent), position) << percent;
    }
}

TEST_F(StatusIndicatorsTest, DraggingNearTheMiddleSnapsToExactlyOneHundredPercent)
{
    m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId());
    Settle();
    ASSERT_TRUE(m_zoom->isEnabled());
    // 110 percent lies only about 13 positions past the middle, near enough to be pulled back to
    // 500; 150 percent, 63 positions past it, is left alone.
    Drag(static_cast<int>(ZoomIndicatorWidget::ToPosition(110)));
    EXPECT_EQ(m_zoom->GetSlider()->value(), 500);
    EXPECT_DOUBLE_EQ(Scene().GetZoom(), 1.0);

    Drag(static_cast<int>(ZoomIndicatorWidget::ToPosition(150)));
    EXPECT_EQ(m_zoom->GetSlider()->value(), 563);
    // Position 563 itself stands for 150.4 percent, so this narrow tolerance holds only if the
    // zoom is taken from the whole percentage.
    EXPECT_NEAR(Scene().GetZoom(), 1.5, 1e-9);
    EXPECT_EQ(m_zoom->GetPercentText(), QString("150") + QLocale().percent());
}

TEST_F(StatusIndicatorsTest, ShownZoomsSetTheSliderWithoutZooming)
{
    m_zoom->SetZoom(0.5);
    EXPECT_EQ(m_zoom->GetSlider()->value(), 222);
    EXPECT_EQ(m_zoom->GetPercentText(), QString("50") + QLocale().percent());
    // The slider ends at 500 percent but the text does not: a factor of 10 puts the handle at its
    // end and still reads 1000.
    m_zoom->SetZoom(10.0);
    EXPECT_EQ(m_zoom->GetSlider()->value(), m_zoom->GetSlider()->maximum());
    EXPECT_EQ(m_zoom->GetPercentText(), QString("1000") + QLocale().percent());
    // As a percentage this is far beyond the range of an int, so it must be limited before it
    // becomes a slider position.
    m_zoom->SetZoom(1e300);
    EXPECT_EQ(m_zoom->GetSlider()->value(), m_zoom->GetSlider()->maximum());
}

TEST_F(StatusIndicatorsTest, AReportViewDisablesTheZoomAtOneHundredPercent)
{
    m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId());
    Settle();
    // Moves the indicator away from 100 percent, so that the values checked below can only come
    // from opening the report.
    m_zoom->SetZoom(2.0);
    hl::presentation::Report* report = nullptr;
    test::Edit("Report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    m_window->OpenView(report->GetObjectId());
    Settle();
    ASSERT_NE(dynamic_cast<hl::gui::ReportView*>(m_window->GetActiveDocumentView()), nullptr);
    EXPECT_FALSE(m_zoom->isEnabled());
    EXPECT_EQ(m_zoom->GetSlider()->value(), 500);
    EXPECT_EQ(m_zoom->GetPercentText(), QString("100") + QLocale().percent());
}

TEST_F(StatusIndicatorsTest, TheZoomButtonsAreTheRibbonsCommands)
{
    QList<QAction*> actions;
    for (QToolButton* button : m_zoom->findChildren<QToolButton*>()) {
        actions << button->defaultAction();
    }
    // Compares the action pointers themselves, in child order, so a button with a look-alike
    // action of its own would fail.
    EXPECT_EQ(actions, QList<QAction*>({test::Command("DefaultZoom"), test::Command("ZoomOut"), test::Command("ZoomIn")}));
}

TEST_F(StatusIndicatorsTest, ThePositionIndicatorShowsItsText)
{
    hl::gui::PositionIndicatorWidget* position = m_window->GetPositionIndicator();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->sizeHint(), QSize(300, 16));
    m_window->SetProgressText("E 100 N 200");
    EXPECT_EQ(position->text(), "E 100 N 200");
}

} // namespace
