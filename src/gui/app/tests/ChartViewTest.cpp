/*
 * Shows a chart view over a sample project and checks the series, axes, legend and indicator text
 * that it derives from the project and the chart's settings. The fixture makes its own chart and
 * materials, and project or chart changes run inside Edit, after which the tests read the view
 * afresh. Expected amounts come from a task's length times its density, and expected positions
 * from the view's own calendar axis, so points are compared in scene coordinates rather than as
 * dates.
 */
#include "GraphicalViewTestSupport.h"
#include "ShownViewFixture.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/DateText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/views/ChartView.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "charts/TimeSeriesCursor.h"
#include "domain/ActualHaul.h"
#include "domain/Haul.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Chart.h"
#include "presentation/Settings.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <any>

namespace {

namespace test = hl::gui::test;
using hl::charts::TimeSeries;
using hl::date::Date;
using hl::domain::Material;
using hl::domain::Task;
using hl::presentation::Chart;

// A chart of Earth and Clay (cut), which no sample task uses; every kind is
// drawn until a test says otherwise.
class ChartViewTest : public test::ShownViewFixture<hl::gui::ChartView> {
protected:
    ChartViewTest()
    {
        // The materials come first within the edit because the chart's factors refer to them. The
        // chart is created under the settings object, not under the project.
        Edit(QStringLiteral("Chart"), [this] {
            earth = AddMaterial("Earth", true);
            clay = AddMaterial("Clay", true);
            chart = hl::serialization::Create<Chart>(static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            chart->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            // With a factor of 1.0 a material's amount enters the chart unscaled, so 1000 units of
            // work are expected as 1000 on the curve.
            chart->SetMaterialFactor(*earth, 1.0);
            chart->SetMaterialFactor(*clay, 1.0);
        });
    }
    // Each call is one edit of its own, named after the property. The lambda captures by
    // reference, which relies on Edit running it before it returns.
    void Set(const char* property, bool value)
    {
        Edit(QString::fromLatin1(property), [&] { chart->SetProperty(property, value); });
    }
    // Writes all four flags in a single edit, so that exactly the named kind stays on:
    // "plannedHauls" sets that flag and clears the other three. A null kind clears all four. The
    // null test must stay ahead of the comparison, since a std::string cannot be built from a null
    // pointer.
    void OnlyKind(const char* kind)
    {
        Edit(QStringLiteral("Kinds"), [&] {
            for (const char* property : {"plannedQuantities", "actualQuantities", "plannedHauls", "actualHauls"}) {
                chart->SetProperty(property, kind != nullptr && std::string(kind) == property);
            }
        });
    }
    // The amount of the task is its length times the density, for example 500 long at 2.0 gives
    // 1000. Tasks added here share one start time and an 80 hour duration, so their curves overlap
    // in time. Tests read the finish from the task instead of adding 80 hours themselves.
    Task* AddTask(Material& material, double from, double to, double density)
    {
        Task* task = nullptr;
        Edit(QStringLiteral("Task"),
            [&] {
                task = hl::domain::test::AddSampleTask(Project(), material, Road(), from, to, density);
                task->SetProperty("startTime", Date(2024, 5, 6, 7));
                task->SetProperty("duration", hl::date::TimeDuration::FromHours(80.0));
            });
        return task;
    }
    std::vector<TimeSeries*> Series() const { return m_view.GetChart()->GetSeries(); }
    // Finds the first series that is not a stacked band. That is the total only while a single
    // kind is drawn; with several kinds it is merely the first of them. The result is null when
    // nothing is drawn.
    TimeSeries* Total() const
    {
        for (TimeSeries* series : Series()) {
            if (!series->IsStacked()) {
                return series;
            }
        }
        return nullptr;
    }
    double X(const Date& date) const { return m_view.GetCalendarAxis().MapToScene(date); }
    // A position without a value gives -1.0, which no expected amount equals, so a missing value
    // cannot pass for a zero.
    double ValueAt(const TimeSeries& series, const Date& date) const
    {
        return series.GetValueAt(X(date), false).value_or(-1.0);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const TimeSeries* series : Series()) {
            names.append(series->GetName());
        }
        return names;
    }
    static Date Middle(const Date& a, const Date& b) { return hl::date::Interpolate(a, b, 0.5); }
    static hl::date::TimeDuration Day() { return hl::date::TimeDuration::FromHours(24); }

    // Plain pointers filled by the constructor's edit; the fixture does not delete what they point
    // to.
    Material* earth = nullptr;
    Material* clay = nullptr;
    Chart* chart = nullptr;
};

// The view keeps the pointer's leaving for its position indicator but passes
// it on: the cross hair and its tool tip go with the pointer.
TEST_F(ChartViewTest, TheCrossHairGoesWhenThePointerLeavesTheChart)
{
    AddTask(*earth, 0.0, 100.0, 1.0);
    hl::gui::SceneWidget* scene = m_view.GetSceneWidget();
    ASSERT_NE(scene, nullptr);
    const hl::charts::TimeSeriesCursor* cursor = m_view.GetChart()->GetCursor();
    // The two points differ, so the pointer really moves even if it already rested at the centre.
    QTest::mouseMove(scene, scene->rect().center());
    QTest::mouseMove(scene, scene->rect().center() + QPoint(5, 5));
    // Without this precondition the final check would also pass for a cross hair that had never
    // appeared.
    ASSERT_TRUE(cursor->IsShown());
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the result can be checked on the next line.
    QApplication::sendEvent(scene, &leave);
    EXPECT_FALSE(cursor->IsShown());
}

TEST_F(ChartViewTest, NoKindDrawsAnEmptyChartOnAThousandHighAxis)
{
    OnlyKind(nullptr);
    ASSERT_NE(m_view.GetChart(), nullptr);
    EXPECT_TRUE(Series().empty());
    // No series means no largest value to scale by, and the axis falls back to 0 to 1000. Charts
    // holding only zero lines get the same top.
    EXPECT_EQ(m_view.GetValueAxis().GetMinimum(), 0.0);
    EXPECT_EQ(m_view.GetValueAxis().GetMaximum(), 1000.0);
    EXPECT_TRUE(m_view.MakeLegendItems().empty());
}

TEST_F(ChartViewTest, KindsWithoutAmountsDrawZeroLinesOverTheProject)
{
    const double xs = X(Project().startTime());
    const double xf = X(Project().finishTime());
    // Were both ends at the same position, the checks of the first and last point below could not
    // tell them apart.
    ASSERT_LT(xs, xf);
    // This order is what the indexed checks here and in the test of the actual curves rely on:
    // amounts before hauls, and planned before actual within each.
    EXPECT_EQ(Names(), (QStringList {QStringLiteral("Planned amounts"), QStringLiteral("Actual amounts"),
                           QStringLiteral("Planned hauls"), QStringLiteral("Actual hauls")}));
    for (const TimeSeries* series : Series()) {
        SCOPED_TRACE(series->GetName().toStdString());
        const auto& points = series->GetData().GetData();
        // Two points are enough for a flat line, and front and back are only read once the points
        // are known to exist.
        ASSERT_EQ(points.size(), 2U);
        EXPECT_DOUBLE_EQ(points.front().first, xs);
        EXPECT_DOUBLE_EQ(points.back().first, xf) << "actual kinds without amounts end at the finish too";
        EXPECT_EQ(points.front().second, 0.0);
        EXPECT_EQ(points.back().second, 0.0);
    }
    // Colour separates actual from planned, and the dash separates hauls from amounts.
    EXPECT_EQ(Series()[1]->GetLinePen().color(), hl::gui::GetApplicationSettings().actualsColor);
    EXPECT_EQ(Series()[0]->GetLinePen().color(), QColor(Qt::black));
    EXPECT_EQ(Series()[2]->GetLinePen().style(), Qt::DashLine);
    EXPECT_EQ(Series()[0]->GetLinePen().style(), Qt::SolidLine);
    EXPECT_EQ(m_view.GetValueAxis().GetMaximum(), 1000.0);
    EXPECT_EQ(m_view.MakeLegendItems().size(), 4U);
}

TEST_F(ChartViewTest, MaterialsOutsideTheChartDrawZeroLines)
{
    // Removing both materials leaves the chart without any, yet the four kinds keep their lines
    // instead of vanishing.
    Edit(QStringLiteral("Foreign"), [&] {
        chart->RemoveMaterial(*earth);
        chart->RemoveMaterial(*clay);
    });
    EXPECT_EQ(Series().size(), 4U);
    EXPECT_EQ(m_view.GetValueAxis().GetMaximum(), 1000.0);
    for (const TimeSeries* series : Series()) {
        EXPECT_EQ(series->GetData().GetData().back().second, 0.0);
    }
}

TEST_F(ChartViewTest, RatesAreStepsAndRunningTotalsStayAtTheirEnd)
{
    OnlyKind("plannedQuantities");
    Set("cumulative", false);
    Task* task = AddTask(*earth, 0.0, 1000.0, 1.0);
    const Date start = task->startTime();
    const Date finish = task->finishTime();
    ASSERT_LT(start, finish);
    // Elapsed time from start to finish, not the task's duration property, is what the rate is
    // spread over.
    const double seconds = static_cast<double>(finish.GetAbsoluteSeconds() - start.GetAbsoluteSeconds());
    TimeSeries* total = Total();
    ASSERT_NE(total, nullptr);
    // The rate is per second: 1000 units over exactly 80 hours would be 1000 / 288000, about
    // 0.0035. Values that small need the tight tolerance.
    EXPECT_NEAR(ValueAt(*total, Middle(start, finish)), 1000.0 / seconds, 1e-12);
    EXPECT_EQ(total->GetData().GetData().front().second, 0.0);
    EXPECT_LE(total->GetData().GetData().front().first, X(start));
    // A day past the finish the step is back at zero. The curve must still reach that far, as
    // ValueAt would otherwise give -1.0.
    EXPECT_EQ(ValueAt(*total, finish + Day()), 0.0);
    EXPECT_TRUE(m_view.GetValueAxis().IsHidden()) << "rates show no value scale";
    EXPECT_EQ(total->GetLineShape(), TimeSeries::LineShape::StepAfter);

    Set("cumulative", true);
    // The series is looked up again because the edit may have replaced it, which would leave the
    // earlier pointer stale.
    total = Total();
    EXPECT_FALSE(m_view.GetValueAxis().IsHidden());
    EXPECT_EQ(total->GetLineShape(), TimeSeries::LineShape::Linear);
    // A running total rises evenly over the task, so halfway through it stands at half of 1000.
    EXPECT_NEAR(ValueAt(*total, Middle(start, finish)), 500.0, 1e-6);
    EXPECT_NEAR(ValueAt(*total, finish), 1000.0, 1e-6);
    EXPECT_NEAR(total->GetData().GetData().back().second, 1000.0, 1e-6);
    // The curve runs on to whichever finish is later, the project's or the task's, and holds its
    // final value there.
    EXPECT_DOUBLE_EQ(total->GetData().GetData().back().first, std::max(X(Project().finishTime()), X(finish)));
    EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), 1000.0, 1e-6);
    // The expected date is read back from the same coordinate rather than taken from the start, so
    // rounding in the mapping cannot make the texts differ.
    EXPECT_EQ(m_view.MakePositionIndicatorText({X(start), 0.5}),
        hl::gui::ToString(m_view.GetDateAtCoordinate(X(start)), QString()))
        << "a date only";
}

TEST_F(ChartViewTest, StackedTypesAreFilledBandsInNameOrderUnderTheTotal)
{
    OnlyKind("plannedQuantities");
    Set("stackTypes", true);
    // Earth gives 500 times 2.0, or 1000, and Clay 500 times 1.0, or 500; hence the 1500 expected
    // of the total and the axis. Earth is added first, so Clay leading the series shows that names
    // decide the order.
    AddTask(*earth, 0.0, 500.0, 2.0);
    AddTask(*clay, 500.0, 1000.0, 1.0);
    EXPECT_EQ(Names(), (QStringList {QStringLiteral("Clay"), QStringLiteral("Earth"), QStringLiteral("Planned amounts")}));
    ASSERT_EQ(Series().size(), 3U);
    EXPECT_TRUE(Series()[0]->IsStacked());
    EXPECT_TRUE(Series()[1]->IsStacked());
    EXPECT_EQ(Series()[0]->GetFillBrush().color(), hl::gui::MakeObjectBrush(*clay, 1.0).color());
    EXPECT_EQ(Series()[1]->GetFillBrush().color(), hl::gui::MakeObjectBrush(*earth, 1.0).color());
    EXPECT_EQ(Series()[0]->GetLinePen().style(), Qt::NoPen);
    EXPECT_NEAR(Total()->GetData().GetData().back().second, 1500.0, 1e-6);
    EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), 1500.0, 1e-6);
    const auto legend = m_view.MakeLegendItems();
    ASSERT_EQ(legend.size(), 3U);
    // Bands are shown in the legend by their fill and the total by its line, so the symbol's type
    // tells them apart.
    EXPECT_TRUE(std::holds_alternative<QBrush>(legend[0].symbol));
    EXPECT_TRUE(std::holds_alternative<QPen>(legend[2].symbol));
    // Lets pending events, repaints among them, run before the picture is taken.
    QCoreApplication::processEvents();
    test::SaveScreenshot(m_view, QStringLiteral("chart-stacked-cumulative"));
}

TEST_F(ChartViewTest, HaulsCountWhenLoadedAndWhenDumped)
{
    OnlyKind("plannedHauls");
    Task* cut = AddTask(*earth, 0.0, 100.0, 10.0);
    // Sand is the sample's own fill material and not yet in the chart, so it needs a factor before
    // its task can count.
    Material& sand = *m_document.GetSample().fill;
    Edit(QStringLiteral("Fill"), [&] { chart->SetMaterialFactor(sand, 1.0); });
    Task* fill = AddTask(sand, 300.0, 500.0, 5.0);
    Task* plant = nullptr;
    const Date start = Project().startTime();
    const Date finish = start + Day();
    Edit(QStringLiteral("Hauls"), [&] {
        hl::serialization::Create<hl::domain::Haul>(*cut, 0.0, 50.0, 100.0, *fill, 300.0, 350.0, 400.0, 300.0,
            *earth, nullptr, 300.0, hl::domain::Haul::Route(), start, finish, false);
        Material* gravel = AddMaterial("Gravel", true);
        auto* facility = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&Project()));
        facility->SetName("Plant");
        // The refining is what makes this material a facility; the check after it guards the
        // premise of the whole test.
        facility->AddOrUpdateRefining(*m_document.GetSample().rock, *gravel, 1.0);
        ASSERT_EQ(facility->GetMassUsage(), hl::domain::MassUsage::Facility);
        plant = hl::domain::test::AddSampleTask(Project(), *facility, Road(), 800.0, 810.0, 1.0);
        hl::serialization::Create<hl::domain::Haul>(*plant, 800.0, 805.0, 810.0, *fill, 400.0, 450.0, 500.0, 50.0,
            *gravel, nullptr, 350.0, hl::domain::Haul::Route(), start, finish, false);
        chart->SetMaterialFactor(*gravel, 1.0);
    });
    ASSERT_NE(Total(), nullptr);
    // Each haul can count twice, once where it is loaded and once where it is dumped. The cut's
    // 300 counts on both sides and the plant's 50 only at the fill, which gives 650.
    EXPECT_NEAR(Total()->GetData().GetData().back().second, 2.0 * 300.0 + 50.0, 1e-6)
        << "both sides of the cut's haul, only the dumping side of the plant's";
    // Now the plant's loading side counts as well, adding another 50 for 700.
    Set("includeFacilityHauls", true);
    EXPECT_NEAR(Total()->GetData().GetData().back().second, 2.0 * 300.0 + 2.0 * 50.0, 1e-6);
}

TEST_F(ChartViewTest, ActualCurvesRunToNowAndPlannedOnesToTheFinish)
{
    Edit(QStringLiteral("Recorded"), [&] {
        const Date start = Project().startTime();
        // A single recorded haul of 40, lasting a day from the project's start, is the only actual
        // data in this test.
        hl::serialization::Create<hl::domain::ActualHaul>(Project(), hl::geometry::Point(0.0, 0.0),
            hl::geometry::Point(100.0, 0.0), 40.0, *earth, 100.0, start, start + Day());
    });
    AddTask(*earth, 0.0, 100.0, 1.0);
    ASSERT_EQ(Series().size(), 4U);
    const double now = X(Date::Now());
    const double finish = X(Project().finishTime());
    // The test needs the sample project to have finished before today; otherwise the two expected
    // ends could not be told apart.
    ASSERT_LT(finish, now);
    EXPECT_DOUBLE_EQ(Series()[0]->GetData().GetData().back().first, finish) << "planned amounts";
    EXPECT_DOUBLE_EQ(Series()[2]->GetData().GetData().back().first, finish) << "planned hauls without any";
    // The view and the test may read the clock at slightly different moments, hence a tolerance
    // here and closer comparisons for the finish.
    EXPECT_NEAR(Series()[3]->GetData().GetData().back().first, now, 1e-6) << "actual hauls";
    EXPECT_NEAR(Series()[3]->GetData().GetData().back().second, 40.0, 1e-6);
    EXPECT_DOUBLE_EQ(Series()[1]->GetData().GetData().back().first, finish) << "actual amounts without any";
}

} // namespace
