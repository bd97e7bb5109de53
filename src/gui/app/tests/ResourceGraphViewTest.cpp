/*
 * Checks the resource graph against units assigned to the sample's cut and fill tasks: the values
 * of its series, their stacking and order, the legend, the value axis and the text for a position.
 * A second group compares painted frames, to show that a picture kept by the chart and copied on
 * repaint never differs from painting the series anew. Edits go through the document, and the view
 * is read right after them. The large fixture adds enough tasks to try painting on another thread,
 * where a mapped preview comes before the settled frame.
 */
#include "GraphicalViewTestSupport.h"
#include "ShownViewFixture.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DateText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/views/ResourceGraphView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/ResourceGraphViewSettings.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::domain::Resource;
using hl::domain::Task;

class ResourceGraphViewTest : public test::ShownViewFixture<hl::gui::ResourceGraphView> {
protected:
    Resource* AddResource(const std::string& name)
    {
        Resource* resource = nullptr;
        Edit(QStringLiteral("Resource"), [&] {
            resource = hl::serialization::Create<Resource>(&Project());
            resource->SetName(name);
        });
        return resource;
    }
    void Assign(Task& task, Resource& resource, double units)
    {
        Edit(QStringLiteral("Assign"), [&] { task.SetResourceUnits(resource, units); });
    }
    Task& Cut() { return *m_document.GetSample().cutTask; }
    Task& Fill() { return *m_document.GetSample().fillTask; }
    // Series are looked up by scene coordinate, so a date has to pass through the calendar axis
    // first.
    double X(const Date& date) const { return m_view.GetCalendarAxis().MapToScene(date); }
    std::vector<hl::charts::TimeSeries*> Series() const { return m_view.GetChart()->GetSeries(); }
    hl::charts::TimeSeries* SeriesOf(const std::string& name) const
    {
        for (hl::charts::TimeSeries* series : Series()) {
            if (series->GetName() == QString::fromStdString(name)) {
                return series;
            }
        }
        return nullptr;
    }
    // Both a missing series and a missing value come back as -1, which no assignment in these
    // tests can produce. The false asks for the series' own units, without those stacked below it.
    double UnitsAt(const std::string& name, const Date& date) const
    {
        hl::charts::TimeSeries* series = SeriesOf(name);
        if (!series) {
            ADD_FAILURE() << "no series " << name;
            return -1.0;
        }
        return series->GetValueAt(X(date), false).value_or(-1.0);
    }
    QStringList LegendTexts() const
    {
        QStringList texts;
        for (const auto& item : m_view.MakeLegendItems()) {
            texts.append(item.text);
        }
        return texts;
    }
    static Date Middle(const Date& a, const Date& b) { return hl::date::Interpolate(a, b, 0.5); }
    // Frames as the scene widget paints them, into one image.
    QImage& Paint()
    {
        const QSize size = m_view.GetSceneWidget()->size();
        // The image is made anew only when the widget's size changes. The result is a reference to
        // this one image, so a caller that wants to keep a frame must copy it into a QImage of its
        // own before the next call.
        if (m_frame.size() != size) {
            m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        }
        // Clears the last frame, which would otherwise show through wherever the scene paints
        // nothing.
        m_frame.fill(Qt::white);
        m_view.GetSceneWidget()->RenderTo(&m_frame);
        return m_frame;
    }
    // The frame without the chart's kept picture.
    QImage PaintStraight()
    {
        hl::charts::SeriesPicture& picture = m_view.GetChart()->GetPicture();
        // With the picture off, the series are drawn directly, which gives the reference for
        // comparing. It is turned on again before returning, so later frames can use it.
        picture.SetEnabled(false);
        QImage image = Paint();
        picture.SetEnabled(true);
        return image;
    }
    bool WasReplayed() const { return m_view.GetChart()->GetPicture().WasReplayed(); }

    QImage m_frame;
};

TEST_F(ResourceGraphViewTest, WithoutUsageThereAreNoSeries)
{
    ASSERT_NE(m_view.GetChart(), nullptr);
    EXPECT_TRUE(Series().empty());
    EXPECT_TRUE(m_view.MakeLegendItems().empty());
    EXPECT_TRUE(m_view.GetLegend()->GetItems().empty());
}

TEST_F(ResourceGraphViewTest, UsageIsZeroOutsideTheWorkAndSumsWhereItOverlaps)
{
    Resource* digger = AddResource("Digger");
    Assign(Cut(), *digger, 1.0);
    Assign(Fill(), *digger, 2.0);
    const Date cutStart = Cut().startTime();
    const Date cutFinish = Cut().finishTime();
    const Date fillStart = Fill().startTime();
    const Date fillFinish = Fill().finishTime();
    ASSERT_TRUE(cutStart.IsValid() && fillFinish.IsValid());
    ASSERT_EQ(Series().size(), 1U);
    // Outside the work the series still has a value, and that value is 0. A gap would come back
    // from UnitsAt as -1 and fail.
    EXPECT_EQ(UnitsAt("Digger", cutStart - hl::date::TimeDuration::FromHours(24)), 0.0) << "before any use";
    // The sample point lies between the cut's start and whichever comes first, the cut's finish or
    // the fill's start, so the cut's 1 unit stands alone there.
    EXPECT_EQ(UnitsAt("Digger", Middle(cutStart, std::min(cutFinish, fillStart))), 1.0);
    EXPECT_EQ(UnitsAt("Digger", std::max(cutFinish, fillFinish) + hl::date::TimeDuration::FromHours(24)), 0.0)
        << "after every use";
    // Dates far from the plan are covered as well, not just the days next to it.
    EXPECT_EQ(UnitsAt("Digger", Date(2000, 1, 1)), 0.0);
    EXPECT_EQ(UnitsAt("Digger", Date(2099, 12, 31)), 0.0);

    // Move the fill onto the cut's days: both tasks' units add up.
    Edit(QStringLiteral("Overlap"), [&] {
        Fill().SetProperty("startTime", cutStart);
    });
    // The times are read again because the edit moved the fill. The shared span runs from the
    // later start to the earlier finish, and the check after it makes sure that it is not empty.
    const Date overlapStart = std::max(Cut().startTime(), Fill().startTime());
    const Date overlapFinish = std::min(Cut().finishTime(), Fill().finishTime());
    ASSERT_LT(overlapStart, overlapFinish);
    // 1 unit from the cut and 2 from the fill give 3.
    EXPECT_EQ(UnitsAt("Digger", Middle(overlapStart, overlapFinish)), 3.0);
    EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), 3.0, 1e-9) << "the axis follows the stacked maximum";
}

TEST_F(ResourceGraphViewTest, SeriesStackInNaturalNameOrderAndFollowTheChosenResources)
{
    Resource* r10 = AddResource("R10");
    Resource* r2 = AddResource("R2");
    Resource* r1 = AddResource("r1");
    Assign(Cut(), *r10, 1.0);
    Assign(Cut(), *r2, 2.0);
    Assign(Fill(), *r1, 1.0);
    // Natural order ignores case and compares whole numbers. Plain text order would give R10, R2,
    // r1 instead.
    EXPECT_EQ(LegendTexts(), (QStringList {QStringLiteral("r1"), QStringLiteral("R2"), QStringLiteral("R10")}));
    ASSERT_EQ(Series().size(), 3U);
    for (hl::charts::TimeSeries* series : Series()) {
        EXPECT_TRUE(series->IsStacked());
        EXPECT_EQ(series->GetLinePen().widthF(), 5.0);
        EXPECT_EQ(series->GetLineShape(), hl::charts::TimeSeries::LineShape::StepAfter);
    }
    // The first series belongs to r1, so its color must be the one of that resource.
    EXPECT_EQ(Series()[0]->GetLinePen().color(), hl::gui::GetObjectColor(*r1, 1.0, false));
    const Date middle = hl::date::Interpolate(Cut().startTime(), Cut().finishTime(), 0.5);
    EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), 3.0, 1e-9) << "R10 and R2 stacked";
    // R10 is the topmost series. With stacking asked for, its own 1 unit is added to the 2 of R2
    // below it, and r1 adds nothing in the middle of the cut.
    EXPECT_EQ(Series()[2]->GetValueAt(X(middle), true).value_or(-1.0), 3.0);
    QCoreApplication::processEvents();
    test::SaveScreenshot(m_view, QStringLiteral("resource-graph-stacked-with-legend"));

    // Choosing resources changes the settings only. R2 stays alone with its 2 units, and the axis
    // shrinks from 3 to match.
    Edit(QStringLiteral("Only R2"), [&] {
        m_view.GetViewSettings()->SetProperty(
            "resources", hl::presentation::ResourceGraphViewSettings::Resources {r2});
    });
    ASSERT_EQ(Series().size(), 1U);
    EXPECT_EQ(Series()[0]->GetName(), QStringLiteral("R2"));
    EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), 2.0, 1e-9);
}

// A repaint of the same view copies the chart's kept picture; a zoom, a
// scroll or a changed plan paints anew, as painting without it would.
TEST_F(ResourceGraphViewTest, RepaintsAfterZoomScrollAndPlanChangesPaintAsWithoutKeptPictures)
{
    Resource* a = AddResource("A");
    Resource* b = AddResource("B");
    Assign(Cut(), *a, 2.0);
    Assign(Fill(), *b, 3.0);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // Copied into an image of its own, because the next Paint fills the shared frame again.
    const QImage first = Paint();
    EXPECT_FALSE(WasReplayed());
    EXPECT_EQ(Paint(), first);
    EXPECT_TRUE(WasReplayed()) << "nothing changed";

    sceneWidget.Zoom(sceneWidget.GetViewRect().center(), true, 1.3, true, true);
    const QImage zoomed = Paint();
    // This has to be asked before PaintStraight, which paints a frame too and would change the
    // answer.
    EXPECT_FALSE(WasReplayed());
    EXPECT_NE(zoomed, first);
    EXPECT_EQ(zoomed, PaintStraight());

    sceneWidget.Scroll(QPointF(sceneWidget.GetViewRect().width() * 0.05, 0.0));
    // The first frame after the scroll is not judged, as it may have to paint anew. The second has
    // nothing left to change and must be a copy.
    Paint();
    const QImage scrolled = Paint();
    EXPECT_TRUE(WasReplayed());
    EXPECT_EQ(scrolled, PaintStraight());

    // The view stays where it is and only the units change, so a picture kept by position alone
    // would show the old plan.
    Assign(Cut(), *a, 4.0);
    const QImage changed = Paint();
    EXPECT_NE(changed, scrolled);
    EXPECT_EQ(changed, PaintStraight());
}

// A graph of many long series, whose frame after a zoom step shows the last
// picture mapped while the series are painted on another thread.
class LargeResourceGraphViewTest : public ResourceGraphViewTest {
protected:
    static constexpr int RESOURCES = 30;

    void SetUp() override
    {
        ResourceGraphViewTest::SetUp();
        std::vector<Resource*> resources;
        for (int index = 0; index < RESOURCES; ++index) {
            resources.push_back(AddResource("Machine " + std::to_string(index)));
        }
        // All tasks are made in one edit, so the document changes once and not 1500 times.
        Edit(QStringLiteral("Tasks"), [&] {
            const hl::domain::test::SampleProject& sample = m_document.GetSample();
            for (int index = 0; index < 1500; ++index) {
                // Stepping by 37 and wrapping at 900 spreads the tasks along the road: index 25
                // gives 925, which becomes 25.
                const double from = (index * 37) % 900;
                Task* task = hl::domain::test::AddSampleTask(
                    Project(), index % 2 == 0 ? *sample.rock : *sample.fill, *sample.road, from, from + 50.0);
                task->SetProperty(
                    "startTime", Date(2024, 5, 6, 7) + hl::date::TimeDuration::FromHours(24.0 * (index % 300)));
                task->SetProperty("duration", hl::date::TimeDuration::FromHours(8.0));
                // Tasks whose indexes differ by 300 share a start day, a resource and their units.
                // Index 4, for example, gives resource 4 on day 4 with 2 units, and four more
                // tasks add the same, so their units sum to 10.
                task->SetResourceUnits(*resources[index % RESOURCES], 1.0 + index % 3);
            }
        });
    }
};

// The frame that settles is the one painted at once, zooming out and in
// across.
TEST_F(LargeResourceGraphViewTest, ZoomStepsSettleOnWhatPaintingAtOnceGives)
{
    ASSERT_EQ(Series().size(), static_cast<std::size_t>(RESOURCES));
    hl::charts::SeriesPicture& picture = m_view.GetChart()->GetPicture();
    ASSERT_TRUE(picture.IsProgressive());
    // Whatever the first frame costs on this machine.
    picture.SetProgressive(true, 0.0);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    QImage last = Paint();
    const QPointF center = sceneWidget.GetViewRect().center();
    // The first value of a pair is the zoom direction and the second whether the vertical axis
    // takes part: first out on both axes, then in along the dates alone.
    const auto steps = {std::pair {false, true}, std::pair {true, false}};
    for (const auto& [in, vertically] : steps) {
        sceneWidget.Zoom(center, in, 1.6, true, vertically);
        // The first frame after the zoom has only the mapped old picture to show. Once the pending
        // work is done, the next frame copies the finished one.
        Paint();
        EXPECT_TRUE(picture.WasPreviewed()) << in;
        picture.WaitForPending();
        const QImage settled = Paint();
        EXPECT_TRUE(WasReplayed()) << in;
        EXPECT_FALSE(picture.IsPending()) << in;
        EXPECT_NE(settled, last) << in;
        last = settled;
        // Turning progressive painting off and dropping the picture forces this frame to be
        // painted at once. The mode is set back afterwards so that the next step previews again.
        picture.SetProgressive(false);
        picture.Clear();
        EXPECT_EQ(Paint(), settled) << in;
        picture.SetProgressive(true, 0.0);
    }
}

// On the screen, the frame after a zoom step shows the mapped picture, and
// the next frame once the series are painted copies them.
TEST_F(LargeResourceGraphViewTest, ShownWidgetCopiesTheSeriesOnceDone)
{
    hl::charts::SeriesPicture& picture = m_view.GetChart()->GetPicture();
    picture.SetProgressive(true, 0.0);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // repaint() paints before it returns, so there is a picture to map when the zoom comes.
    sceneWidget.repaint();
    QCoreApplication::processEvents();
    sceneWidget.Zoom(sceneWidget.GetViewRect().center(), false, 1.6, true, true);
    sceneWidget.repaint();
    ASSERT_TRUE(picture.WasPreviewed());
    picture.WaitForPending();
    // Unlike the test above, nothing paints by hand here. The event loop runs for up to ten
    // seconds until the widget has taken over the finished series in a frame of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!picture.IsPending(), 10000);
    EXPECT_TRUE(WasReplayed());
}

TEST_F(ResourceGraphViewTest, TickStepsFollowTheSmallestFraction)
{
    Resource* a = AddResource("A");
    Resource* b = AddResource("B");
    Assign(Cut(), *a, 2.0);
    Assign(Fill(), *b, 3.0);
    EXPECT_EQ(m_view.GetValueAxis().GetMinimumSize(), 1.0) << "whole units never get finer ticks";
    Assign(Cut(), *a, 2.5);
    Assign(Fill(), *b, 1.25);
    // 0.25 fits both values, 10 times into 2.5 and 5 times into 1.25, while 0.5 would miss 1.25.
    EXPECT_EQ(m_view.GetValueAxis().GetMinimumSize(), 0.25);
    for (double tick : m_view.GetValueAxis().GetTicks()) {
        // Each tick must be a multiple of the step, so the remainder is 0.
        EXPECT_NEAR(std::fmod(tick, 0.25), 0.0, 1e-9);
    }
}

TEST_F(ResourceGraphViewTest, PositionTextIsTheDateAndTheValue)
{
    Resource* a = AddResource("A");
    // Two decimal places make the value read 3.00, which shows that the text follows the project's
    // setting.
    Edit(QStringLiteral("Decimals"), [&] { Project().SetProperty("decimalPlaces", 2); });
    Assign(Cut(), *a, 3.0);
    const Date date = hl::date::Interpolate(Cut().startTime(), Cut().finishTime(), 0.5);
    const QPointF point(X(date), m_view.GetValueAxis().MapToScene(3.0));
    const QString text = m_view.MakePositionIndicatorText(point);
    // The expected date is read back from the coordinate instead of taken from the date above, as
    // the way through scene coordinates may not return exactly the same instant.
    EXPECT_EQ(text, hl::gui::ToString(m_view.GetDateAtCoordinate(point.x()), QString()) + QStringLiteral("; 3.00"));
}

} // namespace
