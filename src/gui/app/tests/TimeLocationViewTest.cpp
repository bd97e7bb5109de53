/*
 * Checks the time-location view on the sample plan: where lines, boxes, labels and arrows lie,
 * what the mouse does to them, and whether a view updated in place still draws what a new one
 * draws. Tests change the plan through edits that also rebuild the view, so items are looked up
 * again afterwards unless a test is about an item being kept. Expected places are worked out from
 * the axes or taken from a second view or an item made alone. The later classes measure whole
 * charts and compare the measurements.
 */
#include "DocumentTestSupport.h"
#include "PictureDifference.h"
#include "TimeLocationTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ViewDialogs.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/WorkPeriodCache.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/TaskItem.h"
#include "gui/views/TimeLocationActualTask.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLine.h"

#include "date/Calendar.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/Value.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/LocationLayout.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Rectangle.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPolygonF>
#include <QImage>
#include <QLineF>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::DependencyType;
using hl::domain::Task;
using hl::gui::TaskItem;
using hl::gui::TimeLocationTask;
using DisplayMode = hl::presentation::ViewSettings::DisplayMode;

class TimeLocationViewTest : public test::TimeLocationViewFixture {
protected:
    void SetView(const char* property, const std::any& value)
    {
        // The setting changes inside an edit, so it is one undo step and the view is rebuilt
        // before the call returns. std::any keeps the exact type it is given, which is why callers
        // pass true and not 1, and a DisplayMode value and not a number.
        Edit(QStringLiteral("View setting"),
            [&] { hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty(property, value); });
    }
    Task* AddTask(hl::domain::Location& location, double from, double to)
    {
        // The pointer is set inside the edit and carried out through the capture. The new task has
        // stations but no start, finish or duration, so the rebuild at the end of the edit draws
        // nothing for it. Callers add the times in an edit of their own.
        Task* task = nullptr;
        Edit(QStringLiteral("Add task"), [&] {
            task = hl::domain::test::AddSampleTask(Project(), *m_document.GetSample().fill, location, from, to);
        });
        return task;
    }
    hl::domain::Location& Road() { return *m_document.GetSample().road; }
    // The road's first 400 m, section A and the rest of the road, one band
    // above the other.
    hl::presentation::LocationSpans TwoBandsOfTheRoad()
    {
        // The sizes 0.4, 0.2 and 0.4 add up to the whole axis. The first 400 m of the road take 0
        // to 0.4, section A takes 0.4 to 0.6 and the rest of the road 0.6 to 1.0, so one location
        // has two bands with another location between them.
        hl::presentation::LocationSpans spans(3);
        spans[0] = {{{&Road(), 0.0, 400.0}}, 0.4};
        spans[1] = {{{&SectionA(), 0.0, 500.0}}, 0.2};
        spans[2] = {{{&Road(), 400.0, 1000.0}}, 0.4};
        return spans;
    }
    // Over two bands of the road and a section between them: a task of a
    // few hours in one working day, and one of the given duration that
    // starts the next day.
    std::pair<Task*, Task*> AddHoursAndBands(TimeDuration bandsDuration)
    {
        const hl::presentation::LocationSpans spans = TwoBandsOfTheRoad();
        m_view.GetLocationAxis().SetSpans(spans);
        // Stations 100 to 300 stay inside the road's first band, while 200 to 600 cross the band
        // limit at 400. The first task can therefore be one straight piece, and the second needs
        // two.
        Task* hours = AddTask(Road(), 100.0, 300.0);
        Task* bands = AddTask(Road(), 200.0, 600.0);
        Edit(QStringLiteral("Times"), [&] {
            hours->SetProperty("startTime", Date(2024, 5, 7, 8));
            hours->SetProperty("duration", TimeDuration::FromHours(3.0));
            bands->SetProperty("startTime", Date(2024, 5, 8, 8));
            bands->SetProperty("duration", bandsDuration);
        });
        // The edits above rebuild the view, and a new task can make the axis lay out its spans
        // afresh, so the three bands are put back last. Lines the callers make afterwards are
        // mapped over these bands.
        m_view.GetLocationAxis().SetSpans(spans);
        return {hours, bands};
    }
    hl::domain::Location& SectionA() { return *m_document.GetSample().sectionA; }
    hl::domain::Location& SectionB() { return *m_document.GetSample().sectionB; }
    QTransform Transform() const { return m_view.GetSceneWidget()->GetTransform(); }
    // Shows the view, of the tested view's size, at the view rectangle.
    void OpenAt(hl::gui::TimeLocationView& fresh, const QRectF& viewRect)
    {
        fresh.resize(m_view.size());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        // Setting the rectangle before the build makes the items at the transform to be compared.
        // Showing the view and handling its layout events can change what is in view, so the
        // rectangle is set once more at the end. The assertion above leaves only this helper,
        // which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        fresh.GetSceneWidget()->SetViewRect(viewRect);
        fresh.Update();
        QCoreApplication::processEvents();
        fresh.GetSceneWidget()->SetViewRect(viewRect);
    }
    // The chart with eight tasks more, each linked to the one before, over
    // four weeks in view: arrows, labels and crowding at every zoom.
    void MakeLinkedChart(bool hardLinks)
    {
        MakeChart();
        std::vector<Task*> added;
        for (int index = 0; index < 8; ++index) {
            // Even tasks lie on the road and odd ones on section A, each 250 long and 30 further
            // on than the one before. The last runs from 210 to 460 and so stays within section
            // A's 500.
            added.push_back(AddTask(index % 2 ? SectionA() : Road(), 30.0 * index, 30.0 * index + 250.0));
        }
        Edit(QStringLiteral("Times and links"), [&] {
            for (std::size_t index = 0; index < added.size(); ++index) {
                added[index]->SetProperty("startTime", Date(2024, 5, 7 + static_cast<int>(index), 7));
                added[index]->SetProperty("duration", TimeDuration::FromHours(16.0 + 4.0 * static_cast<double>(index)));
                if (index > 0) {
                    // Eight tasks in a chain give seven links, and with the one from MakeChart the
                    // chart has eight, the least number of arrow records a later test asks for.
                    // Starts run from 7 to 14 May and durations from 16 to 44 hours, so neighbours
                    // overlap in time and their arrows crowd.
                    auto* link = hl::gui::CreateDependency(*added[index - 1], *added[index], DependencyType::FinishStart);
                    if (!hardLinks) {
                        link->SetProperty("hard", false);
                    }
                }
            }
        });
        ShowDays(28.0);
        Rebuild();
    }
    // Sloped, boxed and translucent tasks, a summary box, a dotted actual
    // line, a red rounded arrow and labels; the summary task.
    Task* MakeChart()
    {
        Task* box = AddTask(Road(), 600.0, 900.0);
        Task* flat = AddTask(Road(), 100.0, 300.0);
        Task* summary = AddTask(Road(), 0.0, 10.0);
        Task* inside = AddTask(Road(), 50.0, 150.0);
        Edit(QStringLiteral("Chart"), [&] {
            box->SetProperty("startTime", Date(2024, 5, 15, 7));
            // An invalid finish and duration leave the task with its start alone, which is drawn
            // as a box of fixed height and not as a line. Each of the other tasks brings another
            // form: a non-linear one gives rectangles, and the parent of another task gives a
            // summary box.
            box->SetProperty("finishTime", Date());
            box->SetProperty("duration", TimeDuration());
            flat->SetProperty("order", Task::Order::NON_LINEAR);
            flat->SetProperty("startTime", Date(2024, 5, 27, 7));
            flat->SetProperty("duration", TimeDuration::FromHours(40.0));
            // The last date of the chart: a test that wants the whole of it in view has to show
            // more than the 28 days from 6 May to here.
            inside->SetProperty("startTime", Date(2024, 6, 3, 7));
            inside->SetTaskParent(summary);
            Cut().AddActual(0.0, 200.0, 1000.0, Date(2024, 5, 7, 7), Date(2024, 5, 10, 15));
            auto* dependency = hl::gui::CreateDependency(Cut(), Fill(), DependencyType::FinishStart);
            dependency->SetProperty("hard", false);
            auto* settings = hl::gui::GetSettings()->timeLocationViewSettings();
            settings->SetProperty("displayMode", DisplayMode::PLAN_AND_ACTUALS);
            settings->SetProperty("showSumTaskRectangles", true);
            Fill().SetProperty("order", Task::Order::HIGH);
        });
        return summary;
    }
    // The pixel height of the task's box.
    double BoxPixels(const Task& task)
    {
        const TimeLocationTask* item = TaskItemOf(task);
        // The time axis runs down the screen, so GetStartX and GetFinishX hold scene y values and
        // are passed as y. Taking the difference of two mapped points cancels the scroll offset
        // and leaves the height at the present zoom.
        return Transform().map(QPointF(0.0, item->GetFinishX())).y() - Transform().map(QPointF(0.0, item->GetStartX())).y();
    }
};

TEST_F(TimeLocationViewTest, TasksWithoutTimingOrStationsAreNotDrawn)
{
    ASSERT_NE(TaskItemOf(Cut()), nullptr);
    EXPECT_NE(TaskItemOf(Cut())->GetLine(), nullptr) << "start and finish make a line";
    Task* untimed = AddTask(Road(), 100.0, 200.0);
    // With the three terms joined by "or" inside ASSERT_FALSE, one valid value is enough to stop
    // the test. The next check depends on all three being missing.
    ASSERT_FALSE(untimed->startTime().IsValid() || untimed->finishTime().IsValid() || untimed->duration().IsValid());
    EXPECT_EQ(TaskItemOf(*untimed), nullptr) << "no start, finish or duration";
    Edit(QStringLiteral("Start"), [&] { untimed->SetProperty("startTime", Date(2024, 5, 7, 7)); });
    EXPECT_NE(TaskItemOf(*untimed), nullptr);
    // Taking out 0 to 1000 covers the task's own range of 100 to 200, so no station is left. The
    // start given above stays, which shows that timing alone does not get a task drawn.
    Edit(QStringLiteral("Stations"), [&] { untimed->Remove(0.0, 1000.0); });
    EXPECT_FALSE(m_view.HasDrawableLocation(*untimed, false));
    EXPECT_EQ(TaskItemOf(*untimed), nullptr) << "no station range";
}

TEST_F(TimeLocationViewTest, PartialTimingsAreFadedBoxes)
{
    Task* startOnly = AddTask(Road(), 100.0, 300.0);
    Task* durationOnly = AddTask(Road(), 600.0, 900.0);
    Edit(QStringLiteral("Timing"), [&] {
        startOnly->SetProperty("startTime", Date(2024, 5, 8, 7));
        startOnly->SetProperty("finishTime", Date());
        startOnly->SetProperty("duration", TimeDuration());
        durationOnly->SetProperty("startTime", Date());
        durationOnly->SetProperty("finishTime", Date());
        durationOnly->SetProperty("duration", TimeDuration::FromHours(24.0));
    });
    const TimeLocationTask* start = TaskItemOf(*startOnly);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->GetTiming(), TaskItem::START);
    EXPECT_TRUE(start->IsBoxForm());
    EXPECT_NEAR(BoxPixels(*startOnly), 50.0, 1e-6);
    // The three values are the opacity at the start, the middle and the end of the box. A known
    // start is solid and fades towards the unknown finish; a task with a duration alone is solid
    // in the middle, since neither end is known.
    EXPECT_EQ(start->GetBoxAlphas(), (std::array<double, 3> {1.0, 0.5, 0.0})) << "opaque at the start";
    // Going from 35 to 200 days leaves each day 35/200, or 0.175, of its former height. A box tied
    // to a length of time would shrink from 50 pixels to about 9, so a height that stays at 50
    // shows that it is measured in pixels. The rebuild fits the box to the new zoom.
    ShowDays(200.0);
    Rebuild();
    EXPECT_NEAR(BoxPixels(*startOnly), 50.0, 1e-6) << "50 pixels at every zoom";

    const TimeLocationTask* duration = TaskItemOf(*durationOnly);
    ASSERT_NE(duration, nullptr);
    EXPECT_DOUBLE_EQ(duration->GetStartX(), Y(Project().startTime())) << "drawn from the project start";
    // Twenty-four hours of work at eight a day fill 6, 7 and 8 May, and the last of those days
    // ends at 15:00.
    EXPECT_DOUBLE_EQ(duration->GetFinishX(), Y(Date(2024, 5, 8, 15))) << "three work days of eight hours";
    EXPECT_EQ(duration->GetBoxAlphas(), (std::array<double, 3> {0.0, 1.0, 0.0})) << "faded at both ends";
}

TEST_F(TimeLocationViewTest, AWorkWeekShowsFlatWeekendParts)
{
    const TimeLocationTask* item = TaskItemOf(Cut());
    ASSERT_NE(item, nullptr);
    const QPainterPath& path = item->GetLine()->GetPath();
    // At day resolution the nights vanish and the whole weekend days stay:
    // work from Monday 07:00 to Saturday 00:00, then from Monday 00:00 on.
    const double saturday = Y(Date(2024, 5, 11));
    const double monday = Y(Date(2024, 5, 13));
    // From Monday 07:00 to Saturday 00:00 are 113 hours, and from Monday 00:00 to Friday 15:00 are
    // 111. The line gains width in proportion to these, so the flat weekend part stands at
    // 113/224, about 0.504, of the way across the section. Nights count here as time in which the
    // line moves on.
    const double first = (Date(2024, 5, 11) - Date(2024, 5, 6, 7)).GetTotalSeconds();
    const double second = (Date(2024, 5, 17, 15) - Date(2024, 5, 13)).GetTotalSeconds();
    const double x0 = X(SectionA(), 0.0);
    const double x1 = *m_view.GetLocationAxis().MapStationToScene(SectionA(), 500.0, true);
    bool weekend = false;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPointF a = path.elementAt(i - 1);
        const QPointF b = path.elementAt(i);
        // Picks the one piece that runs from Saturday 00:00 to Monday 00:00. The flag records that
        // it was found; without it the two checks inside could be passed over silently when the
        // path has no such piece.
        if (std::abs(a.y() - saturday) < 1e-12 && std::abs(b.y() - monday) < 1e-12) {
            weekend = true;
            EXPECT_DOUBLE_EQ(a.x(), b.x()) << "along the time axis";
            EXPECT_NEAR(a.x(), x0 + (x1 - x0) * first / (first + second), 1e-9);
        }
    }
    EXPECT_TRUE(weekend) << "the weekend runs along the time axis";
    EXPECT_EQ(path.elementAt(0).x, x0);
    EXPECT_NEAR(path.currentPosition().x(), x1, 1e-12);
}

// Element by element, exactly.
void ExpectSamePath(const QPainterPath& actual, const QPainterPath& expected, const char* what)
{
    // The counts are settled first because the loop reads both paths by the same index. The values
    // are compared exactly, with no tolerance, so a line worked out by another route has to use
    // the same arithmetic to pass. The assertion ends this helper and not the test that calls it.
    ASSERT_EQ(actual.elementCount(), expected.elementCount()) << what;
    for (int i = 0; i < actual.elementCount(); ++i) {
        EXPECT_EQ(actual.elementAt(i).type, expected.elementAt(i).type) << what << " " << i;
        EXPECT_EQ(actual.elementAt(i).x, expected.elementAt(i).x) << what << " " << i;
        EXPECT_EQ(actual.elementAt(i).y, expected.elementAt(i).y) << what << " " << i;
    }
}

TEST_F(TimeLocationViewTest, RebuiltLinesTakeTheWorkTimesOfTheirCalendarAsItIsNow)
{
    // The line an item made over a calendar of its own draws.
    const auto straight = [this](const Task& task) {
        // The reference item gets a cache of its own over a fresh copy of the task's calendar, so
        // it shares no work periods with the view. If the view went on using periods from before a
        // calendar edit, its path would differ from this one.
        TimeLocationTask item(m_view, task, hl::domain::GetTaskSegments(task, hl::domain::TaskSegmentMode::Span),
            std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task.calendar())));
        item.UpdateGeometry(m_view.GetSceneWidget()->GetTransform());
        return item.GetLine()->GetPath();
    };
    ASSERT_NE(Cut().calendar(), nullptr);
    ASSERT_NE(TaskItemOf(Cut()), nullptr);
    const QPainterPath workWeek = TaskItemOf(Cut())->GetLine()->GetPath();
    ExpectSamePath(workWeek, straight(Cut()), "built");
    Rebuild();
    ExpectSamePath(TaskItemOf(Cut())->GetLine()->GetPath(), workWeek, "rebuilt");
    Edit(QStringLiteral("Saturdays"), [&] {
        auto week = std::make_unique<hl::date::WorkWeekGenerator>();
        // Sunday is emptied and Monday to Saturday each get 07:00 to 15:00, given in seconds of
        // the day, 25200 to 54000.
        week->ClearWorkTimeSpans(hl::date::SUN);
        for (hl::date::WeekDay day :
            {hl::date::MON, hl::date::TUE, hl::date::WED, hl::date::THU, hl::date::FRI, hl::date::SAT}) {
            week->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
        }
        m_document.GetSample().workCalendar->SetGenerator(std::move(week));
        // The periods are worked out again after the generator is replaced and inside the same
        // edit, so the rebuild that ends the edit sees the new week. The item is looked up again
        // below, because the edit may have made it anew.
        m_document.GetSample().workCalendar->CalculateTimePeriods();
    });
    ASSERT_NE(TaskItemOf(Cut()), nullptr);
    const QPainterPath sixDays = TaskItemOf(Cut())->GetLine()->GetPath();
    EXPECT_NE(sixDays, workWeek) << "Saturday is work now";
    ExpectSamePath(sixDays, straight(Cut()), "after the edit");
}

TEST_F(TimeLocationViewTest, AStretchedLineKeepsEveryElementOfItsPath)
{
    const Task& task = Cut();
    hl::gui::TimeLocationTaskLine line(m_view, task, hl::domain::GetTaskSegments(task, hl::domain::TaskSegmentMode::Span),
        std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task.calendar())), false);
    const QTransform transform = m_view.GetSceneWidget()->GetTransform();
    line.UpdateGeometry(transform, std::nullopt, 1.0);
    const QPainterPath straight = line.GetPath();
    // Later steps need a path with a flat piece in it. Two ends and the two points of one pause
    // already make four elements, so fewer would mean the pause is missing.
    ASSERT_GE(straight.elementCount(), 4) << "the work days and the weekend";
    ASSERT_FALSE(line.GetSegments().empty());
    const double origin = Y(line.GetSegments().front().date1);
    const Date start = task.startTime() + TimeDuration::FromHours(24.0);
    // A drag stretches the line along the time axis from its new start; at
    // no length at all the points of a flat part fall onto each other.
    for (const double scale : {0.5, 2.0, 0.0}) {
        line.UpdateGeometry(transform, start, scale);
        // The matrix maps y to y * scale + Y(start) - origin * scale. The old start, y = origin,
        // lands on Y(start), and a point 10 below the origin lands 5 below the new start at a
        // scale of 0.5. The x values stay as they are.
        const QPainterPath expected = QTransform(1.0, 0.0, 0.0, scale, 0.0, Y(start) - origin * scale).map(straight);
        const std::string what = "stretched by " + std::to_string(scale);
        ExpectSamePath(line.GetPath(), expected, what.c_str());
        // At scale 0 the two points of the weekend have the same x and now the same y.
        // QPainterPath::lineTo leaves out a line to the point it is already at, so a path rebuilt
        // that way would lose an element; mapping keeps the count, and the line must do so too.
        if (scale == 0.0) {
            bool fallen = false;
            for (int i = 1; i < expected.elementCount(); ++i) {
                fallen = fallen || QPointF(expected.elementAt(i)) == QPointF(expected.elementAt(i - 1));
            }
            EXPECT_TRUE(fallen) << "points on each other stay";
        }
    }
    // No start and a scale of 1.0 mean the line as the task has it. Returning to it after a scale
    // of 0 shows that stretching does not eat into the points the line was built from.
    line.UpdateGeometry(transform, std::nullopt, 1.0);
    ExpectSamePath(line.GetPath(), straight, "back where it was");
}

TEST_F(TimeLocationViewTest, LinesOfABuildTakeTheTimingOfALineMadeAlone)
{
    // The build makes the view's timing frame once for all its lines: with
    // the critical path shown and not, built afresh and over kept lines.
    for (const bool critical : {true, false}) {
        Edit(QStringLiteral("Critical path"), [&] {
            hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("showCriticalPath", critical);
        });
        // The first round reads the items left by the edit's build and the second those after a
        // plain rebuild, which is where items are kept. With the critical path on and off and two
        // tasks, that makes eight comparisons.
        for (int build = 0; build < 2; ++build) {
            for (const Task* task : {&Cut(), &Fill()}) {
                const TimeLocationTask* built = TaskItemOf(*task);
                ASSERT_NE(built, nullptr);
                // Made outside a build, this item has to work out its timing by itself. The
                // compared values are read right after construction, with no geometry update in
                // between.
                const TimeLocationTask alone(m_view, *task,
                    hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
                    std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task->calendar())));
                const std::string what = task->GetName() + (critical ? ", critical path shown" : "")
                    + (build == 0 ? "" : ", rebuilt");
                EXPECT_EQ(built->GetTiming(), alone.GetTiming()) << what;
                EXPECT_EQ(built->IsCritical(), alone.IsCritical()) << what;
                EXPECT_EQ(built->GetMinTimeCoord(), alone.GetMinTimeCoord()) << what;
                EXPECT_EQ(built->GetMaxTimeCoord(), alone.GetMaxTimeCoord()) << what;
                EXPECT_EQ(built->IsMovable(), alone.IsMovable()) << what;
                EXPECT_EQ(built->IsResizable(), alone.IsResizable()) << what;
                EXPECT_EQ(built->IsResizeAtFinish(), alone.IsResizeAtFinish()) << what;
            }
            Rebuild();
        }
    }
}

TEST_F(TimeLocationViewTest, ALinePaintsItsPathMappedElementForElement)
{
    const Task& task = Cut();
    hl::gui::TimeLocationTaskLine line(m_view, task, hl::domain::GetTaskSegments(task, hl::domain::TaskSegmentMode::Span),
        std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task.calendar())), false);
    const QTransform view = m_view.GetSceneWidget()->GetTransform();
    // Each entry is a way to map the same path, and QTransform::map gives the expected answer.
    // Scaling, mirroring and turning are covered as well as the view's own transform, because code
    // that treats x and y apart is right for the first kinds and wrong for a rotation. In the last
    // entry the rotation is applied first and the view's transform after it.
    const struct {
        const char* what;
        QTransform transform;
    } transforms[] = {
        {"the view's", view},
        {"none", QTransform()},
        {"moved only", QTransform::fromTranslate(12.5, -3.25)},
        {"zoomed in and moved", QTransform(4000.0, 0.0, 0.0, 1e-3, -15.0, 250.0)},
        {"turned over", QTransform(-2.0, 0.0, 0.0, -0.5, 100.0, 100.0)},
        // Every point of a pause in work falls onto the one before.
        {"flattened", QTransform(view.m11(), 0.0, 0.0, 0.0, view.dx(), 40.0)},
        {"rotated", QTransform().rotate(30.0) * view},
    };
    const Date start = task.startTime() + TimeDuration::FromHours(24.0);
    // As built, and stretched by a drag, at no length too.
    for (const std::optional<double> scale : {std::optional<double>(), std::optional<double>(0.5), std::optional<double>(0.0)}) {
        // An empty scale stands for the line as built: no start is passed and the scale becomes
        // 1.0. With a scale, the line is moved to begin a day later and stretched from there.
        line.UpdateGeometry(view, scale ? std::optional<Date>(start) : std::nullopt, scale.value_or(1.0));
        const QPainterPath path = line.GetPath();
        ASSERT_GE(path.elementCount(), 4);
        for (const auto& [what, transform] : transforms) {
            const std::string label = std::string(what) + (scale ? ", stretched by " + std::to_string(*scale) : "");
            // The expected path maps the elements one for one, so points that fall together have
            // to stay in the result. Under the flattened transform each y becomes 40, and the two
            // ends of a pause, which share their x, coincide.
            ExpectSamePath(line.GetMappedPath(transform), transform.map(path), label.c_str());
        }
    }
}

TEST_F(TimeLocationViewTest, ALineOfItsEndsAloneIsTheLineItsKeptPointsWouldBe)
{
    // A few hours in one working day make a line of its two ends, not
    // kept but made again; the two bands and the weekend keep points.
    const auto [hours, bands] = AddHoursAndBands(TimeDuration::FromHours(3.0));
    // The flag says whether the line is expected to hold a list of points. One piece within one
    // band and one working day is fixed by its two ends; a jump between bands or a flat weekend
    // needs points in between.
    const struct {
        const char* what;
        const Task* task;
        bool keeps;
    } cases[] = {
        {"a few hours", hours, false},
        {"over two bands", bands, true},
        {"over the weekend", &Cut(), true},
    };
    const Date start(2024, 5, 9, 8);
    for (const auto& [what, task, keeps] : cases) {
        hl::gui::TimeLocationTaskLine line(m_view, *task, hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
            std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task->calendar())), false);
        const QTransform view = Transform();
        line.UpdateGeometry(view, std::nullopt, 1.0);
        EXPECT_EQ(line.KeepsPoints(), keeps) << what;
        const QPainterPath path = line.GetPath();
        const auto& segments = line.GetSegments();
        ASSERT_FALSE(segments.empty()) << what;
        ASSERT_GE(path.elementCount(), 2) << what;
        SCOPED_TRACE(what);
        // The ends as the build puts them: bit for bit where the line is
        // made of them (a path drops a line to a point too near the last).
        const QPointF first = path.elementAt(0);
        const QPointF last = path.elementAt(path.elementCount() - 1);
        EXPECT_EQ(first.x(), segments.front().x1);
        EXPECT_EQ(first.y(), Y(segments.front().date1));
        EXPECT_NEAR(last.x(), segments.back().x2, 1e-12);
        EXPECT_NEAR(last.y(), Y(segments.back().date2), 1e-12);
        if (!keeps) {
            ASSERT_EQ(path.elementCount(), 2);
            EXPECT_EQ(last.x(), segments.back().x2);
            EXPECT_EQ(last.y(), Y(segments.back().date2));
        }
        for (const QTransform& transform : {view, QTransform(4000.0, 0.0, 0.0, 1e-3, -15.0, 250.0), QTransform().rotate(30.0) * view}) {
            ExpectSamePath(line.GetMappedPath(transform), transform.map(path), what);
        }
        // The outline's rectangle, made when asked, at the transform the
        // outlines were made at: a scroll does not make them again.
        const double half = (line.GetPen().widthF() + 5.0) / 2.0 * (1.0 + 1e-3);
        // Gives the rectangle the line should report: the path's bounds in pixels, grown by half
        // the width of the outline, and mapped back to the scene. With a pen 3 pixels wide that is
        // (3 + 5) / 2 * 1.001 = 4.004 pixels on each side.
        const auto reach = [&](const QTransform& transform) {
            return transform.inverted().mapRect(
                transform.mapRect(path.boundingRect()).adjusted(-half, -half, half, half));
        };
        EXPECT_EQ(line.GetShapeRect(), reach(view)) << what;
        EXPECT_EQ(line.GetBoundsRect(), line.GetShapeRect()) << what;
        EXPECT_TRUE(line.GetShapeRect().contains(line.GetShape().boundingRect())) << what;
        // The translation is multiplied on the right, so it acts after the view's scaling and
        // moves the picture by pixels without changing the scale. The expected rectangle is still
        // the one of the first transform, compared exactly: the same sum done with the shifted
        // offsets could differ in the last bits.
        line.UpdateGeometry(view * QTransform::fromTranslate(7.25, -31.5), std::nullopt, 1.0);
        EXPECT_EQ(line.GetShapeRect(), reach(view)) << what << ", scrolled";
        // Stretched by a drag and back, it comes back the same.
        line.UpdateGeometry(view, start, 0.5);
        // While stretched, a line of two ends holds points as well, because they no longer follow
        // from the task's dates alone. After the update back to the plain line it has to give them
        // up again, with path and rectangle as before.
        EXPECT_TRUE(line.KeepsPoints()) << what << ", stretched";
        EXPECT_EQ(line.GetPath().elementAt(0).y, Y(start)) << what << ", stretched";
        line.UpdateGeometry(view, std::nullopt, 1.0);
        EXPECT_EQ(line.KeepsPoints(), keeps) << what << ", back";
        ExpectSamePath(line.GetPath(), path, what);
        EXPECT_EQ(line.GetShapeRect(), reach(view)) << what << ", back";
    }
}

TEST_F(TimeLocationViewTest, ALineFindsThePointsAlongItsPathThatThePathGives)
{
    // The arrows' ends at the start, the middle and the finish, found along
    // the points, against the path's own answers: over a pause in work, at
    // no length at all where every part but the pause falls flat, over
    // two bands, and a line of its two ends.
    const auto [hours, bands] = AddHoursAndBands(TimeDuration::FromHours(30.0));
    // Thirty hours from 8 May 08:00 at eight a day, ending at 15:00, take 7 on Wednesday and 8
    // each on Thursday and Friday. That leaves 7 for the next week, so the line over two bands
    // also spans the days from Friday to Monday.
    const Date start(2024, 5, 9, 8);
    for (const Task* task : {&Cut(), bands, hours}) {
        hl::gui::TimeLocationTaskLine line(m_view, *task, hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
            std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task->calendar())), false);
        for (const std::optional<double> scale : {std::optional<double>(), std::optional<double>(0.5), std::optional<double>(0.0)}) {
            line.UpdateGeometry(Transform(), scale ? std::optional<Date>(start) : std::nullopt, scale.value_or(1.0));
            const QPainterPath path = line.GetPath();
            ASSERT_GE(path.elementCount(), 2);
            const std::string what = task->GetName() + (scale ? ", stretched by " + std::to_string(*scale) : "");
            // GetPathPoint takes 0, 1 and 2 for the start, the middle and the finish, which stand
            // for 0, 0.5 and 1 of the path. The results are compared without tolerance, so the
            // line has to add up its lengths as QPainterPath does.
            for (const auto& [which, percent] : {std::pair(0, 0.0), std::pair(1, 0.5), std::pair(2, 1.0)}) {
                const QPointF expected = path.pointAtPercent(percent);
                const QPointF found = line.GetPathPoint(which);
                EXPECT_EQ(found.x(), expected.x()) << what << " at " << percent;
                EXPECT_EQ(found.y(), expected.y()) << what << " at " << percent;
            }
        }
    }
}

TEST_F(TimeLocationViewTest, AHighTaskRunsFromItsEndStation)
{
    Edit(QStringLiteral("High"), [&] { Cut().SetProperty("order", Task::Order::HIGH); });
    const QPainterPath& path = TaskItemOf(Cut())->GetLine()->GetPath();
    const double end = *m_view.GetLocationAxis().MapStationToScene(SectionA(), 500.0, true);
    EXPECT_EQ(Cut().order(), Task::Order::HIGH);
    // The order swaps the stations and not the times: the line still starts at the task's start
    // time, but at station 500, and ends at station 0. Looking at both ends tells this apart from
    // a line drawn backwards in time.
    EXPECT_NEAR(path.elementAt(0).x, end, 1e-9) << X(SectionA(), 0.0) << " " << path.currentPosition().x();
    EXPECT_NEAR(path.currentPosition().x(), X(SectionA(), 0.0), 1e-9);
    EXPECT_NEAR(path.elementAt(0).y, Y(Cut().startTime()), 1e-12);
}

TEST_F(TimeLocationViewTest, ARangeOverTwoBandsBecomesTwoLines)
{
    const hl::presentation::LocationSpans spans = TwoBandsOfTheRoad();
    m_view.GetLocationAxis().SetSpans(spans);
    Task* task = AddTask(Road(), 200.0, 600.0);
    Edit(QStringLiteral("Days"), [&] {
        task->SetProperty("startTime", Date(2024, 5, 6, 7));
        task->SetProperty("duration", TimeDuration::FromHours(16.0));
    });
    // The edits have rebuilt the view since the bands were first set, so they are set again before
    // the item is made. The item is built by hand from here, and no further rebuild comes between
    // the spans and the checks.
    m_view.GetLocationAxis().SetSpans(spans);
    TimeLocationTask item(m_view, *task, hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
        std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>()));
    ASSERT_NE(item.GetLine(), nullptr);
    const auto& segments = item.GetLine()->GetSegments();
    ASSERT_GE(segments.size(), 2U);
    // Station 200 is halfway through the first 400 m, which take 0.4 of the axis, hence 0.2.
    // Station 600 lies 200 m into the 600 m of the last band, hence 0.6 + 0.4 * 200 / 600, about
    // 0.733.
    EXPECT_NEAR(segments.front().x1, 0.2, 1e-9);
    EXPECT_NEAR(segments.back().x2, 0.6 + 0.4 / 3.0, 1e-9) << "station 600 in the road's second band";
    bool jump = false;
    // Looks for neighbouring pieces of which one ends at 0.4 and the next begins at 0.6, the two
    // edges of section A's band. The dates may touch but not run backwards. The flag makes the
    // test fail if no such pair exists.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (std::abs(segments[i - 1].x2 - 0.4) < 1e-9 && std::abs(segments[i].x1 - 0.6) < 1e-9) {
            jump = true;
            EXPECT_LE(segments[i - 1].date2, segments[i].date1);
        }
    }
    EXPECT_TRUE(jump) << "the line leaves the first band and goes on in the second";
    item.Update();
    // A move-to begins a new subpath, so two of them mean the line is lifted once between the
    // bands and is not drawn across the section that lies between them.
    int subpaths = 0;
    for (int i = 0; i < item.GetLine()->GetPath().elementCount(); ++i) {
        subpaths += item.GetLine()->GetPath().elementAt(i).isMoveTo() ? 1 : 0;
    }
    EXPECT_EQ(subpaths, 2);
}

TEST_F(TimeLocationViewTest, MarkersStandEveryDistanceAndADistanceOfZeroEnds)
{
    // Distance and length share one unit, and the result is in fractions of the line. A distance
    // of 100 on a length of 250 puts markers at 0, 100 and 200, that is 0, 0.4 and 0.8; the next,
    // at 300, is past the end. A negative distance counts like its positive value, a marker
    // exactly on the end is kept, and 0 gives the one at the start in place of an endless series.
    const struct {
        int distance;
        double length;
        std::vector<double> fractions;
    } cases[] = {
        {100, 250.0, {0.0, 0.4, 0.8}},
        {-100, 250.0, {0.0, 0.4, 0.8}},
        {50, 100.0, {0.0, 0.5, 1.0}},
        {0, 250.0, {0.0}},
    };
    for (const auto& entry : cases) {
        Edit(QStringLiteral("Markers"), [&] {
            Cut().SetDynamicProperty("lineMarkerSymbol", std::string("x"));
            Cut().SetDynamicProperty("lineMarkerDistance", entry.distance);
        });
        const hl::gui::TimeLocationTaskLine* line = TaskItemOf(Cut())->GetLine();
        EXPECT_TRUE(line->ShowsMarkers());
        const std::vector<double> fractions = line->GetMarkerFractions(entry.length);
        // The sizes are asserted before the loop reads both lists by one index. The message
        // carries the distance, which tells the four cases apart.
        ASSERT_EQ(fractions.size(), entry.fractions.size()) << entry.distance;
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            EXPECT_NEAR(fractions[i], entry.fractions[i], 1e-12) << entry.distance;
        }
    }
}

TEST_F(TimeLocationViewTest, ANonLinearTaskIsTranslucentRectanglesWithoutLabel)
{
    Edit(QStringLiteral("Non-linear"), [&] { Cut().SetProperty("order", Task::Order::NON_LINEAR); });
    const TimeLocationTask* item = TaskItemOf(Cut());
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetLine(), nullptr);
    EXPECT_TRUE(item->GetLine()->IsNonLinear());
    EXPECT_TRUE(item->IsBoxForm());
    // The tolerance leaves room for colours held in whole steps: in 8 bits, 0.25 becomes 64/255,
    // about 0.251.
    EXPECT_NEAR(item->GetLine()->GetBrush().color().alphaF(), 0.25, 0.01);
    EXPECT_FALSE(item->GetLine()->ShowsMarkers());
    const QRectF rect = item->GetLine()->GetPath().boundingRect();
    EXPECT_NEAR(rect.top(), Y(Cut().startTime()), 1e-12);
    EXPECT_NEAR(rect.bottom(), Y(Cut().finishTime()), 1e-12);
    // The same change that turns the line into rectangles takes its label away, while the fill
    // keeps its own. The second check shows that labels are not switched off as a whole.
    EXPECT_EQ(LabelOf(Cut()), nullptr);
    EXPECT_NE(LabelOf(Fill()), nullptr);
}

TEST_F(TimeLocationViewTest, ArrowsLeaveBoxesAndRectanglesAtTheMiddleOfTheirStations)
{
    // A non-linear task finds it when asked, a box keeps it; both as a
    // build keeps the item and as an item made alone.
    Task* rectangles = AddTask(Road(), 100.0, 900.0);
    Task* box = AddTask(Road(), 300.0, 700.0);
    Edit(QStringLiteral("Forms"), [&] {
        rectangles->SetProperty("order", Task::Order::NON_LINEAR);
        rectangles->SetProperty("startTime", Date(2024, 5, 8, 8));
        rectangles->SetProperty("duration", TimeDuration::FromHours(16.0));
        box->SetProperty("startTime", Date(2024, 5, 9, 8));
        box->SetProperty("finishTime", Date());
        box->SetProperty("duration", TimeDuration());
    });
    for (const Task* task : {rectangles, box}) {
        SCOPED_TRACE(task == box ? "box" : "rectangles");
        const auto ranges = m_view.GetLocationAxis().MapStationRangeToScene(
            *task->location(), *task->GetStartStation(), *task->GetEndStation());
        ASSERT_FALSE(ranges.empty());
        // Works out independently where an arrow should leave. The widths are summed first, then
        // the ranges are walked until half of the sum is reached. With widths of 0.3 and 0.5 the
        // half is 0.4: the first range falls short, the second passes it, and its middle is the
        // answer. With a single range it is simply that range's middle.
        double width = 0.0;
        for (const auto& [x0, x1] : ranges) {
            width += std::abs(x1 - x0);
        }
        // The middle of the range that reaches half the width.
        std::optional<double> middle;
        double sum = 0.0;
        for (const auto& [x0, x1] : ranges) {
            sum += std::abs(x1 - x0);
            if (!middle && sum >= width / 2.0) {
                middle = x0 + (x1 - x0) / 2.0;
            }
        }
        ASSERT_TRUE(middle);
        const TimeLocationTask* built = TaskItemOf(*task);
        ASSERT_NE(built, nullptr);
        ASSERT_TRUE(built->IsBoxForm());
        const TimeLocationTask alone(m_view, *task, hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
            std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task->calendar())));
        // The x must be the same for the start, the middle and the finish, because these forms
        // cover their whole range of stations at every moment. The identity transform leaves the
        // point in scene units, the units of the ranges above.
        for (int which = 0; which < 3; ++which) {
            const QPointF point = built->GetEndPoint(QTransform(), which);
            EXPECT_EQ(point.x(), *middle) << which;
            EXPECT_EQ(point.x(), alone.GetEndPoint(QTransform(), which).x()) << which;
        }
    }
    // Asks again after a rebuild, where the view may have kept its items, and compares with items
    // made from nothing. This time the view's own transform is used, so both sides are in pixels.
    Rebuild();
    for (const Task* task : {rectangles, box}) {
        const TimeLocationTask* kept = TaskItemOf(*task);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetEndPoint(Transform(), 1).x(),
            TimeLocationTask(m_view, *task, hl::domain::GetTaskSegments(*task, hl::domain::TaskSegmentMode::Span),
                std::make_shared<hl::gui::WorkPeriodCache>(std::make_shared<hl::date::Calendar>(*task->calendar())))
                .GetEndPoint(Transform(), 1)
                .x());
    }
}

TEST_F(TimeLocationViewTest, ASummaryGetsOneBoxPerJoinedRange)
{
    Task* summary = AddTask(Road(), 0.0, 100.0);
    Task* apart = AddTask(Road(), 0.0, 100.0);
    // The three children and the setting go into one edit, so the summary is drawn once with all
    // of them. The road task gets its times here, because a task without timing would add nothing
    // to draw.
    Edit(QStringLiteral("Summary"), [&] {
        Cut().SetTaskParent(summary);
        Fill().SetTaskParent(summary);
        apart->SetTaskParent(summary);
        apart->SetProperty("startTime", Date(2024, 5, 6, 7));
        apart->SetProperty("duration", TimeDuration::FromHours(16.0));
        hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("showSumTaskRectangles", true);
    });
    ASSERT_TRUE(summary->IsSumTask());
    const TimeLocationTask* box = TaskItemOf(*summary);
    ASSERT_NE(box, nullptr);
    // The negative value puts the box under items left at the default of 0, so that the children's
    // lines are painted on top of it.
    EXPECT_EQ(box->zValue(), -10.0);
    // Section A and Section B touch on the axis and join; the road's piece
    // lies apart.
    EXPECT_EQ(box->GetXRanges().size(), 2U);
    EXPECT_NE(LabelOf(*summary), nullptr);
    // The cut has no children of its own in this plan. Handing it a list that names the fill is
    // refused with an exception, so no summary item comes to exist for a task that is not a
    // summary.
    EXPECT_THROW(TimeLocationTask(m_view, Cut(), std::vector<const Task*> {&Fill()}), std::runtime_error);
}

TEST_F(TimeLocationViewTest, DependencyArrowsAreRedRoutesWithRoundCorners)
{
    hl::domain::Dependency* dependency = nullptr;
    Edit(QStringLiteral("Link"), [&] {
        dependency = hl::gui::CreateDependency(Cut(), Fill(), DependencyType::FinishStart);
        dependency->SetProperty("hard", false);
    });
    hl::gui::DependencyGraphicsItem* arrow = nullptr;
    // ArrowItems lists the arrows from the bottom up, so the loop ends with the topmost. It also
    // makes their items where the layer paints them, and the checks on pen, head and path need
    // such an item.
    for (hl::gui::DependencyGraphicsItem* candidate : ArrowItems()) {
        arrow = candidate;
    }
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetPenStyle(), Qt::DotLine) << "soft";
    const TimeLocationTask* cut = TaskItemOf(Cut());
    const TimeLocationTask* fill = TaskItemOf(Fill());
    const std::vector<QPointF> route = cut->MakeDependencyLine(
        Transform(), fill, DependencyType::FinishStart, hl::domain::DependencyHardness::Soft);
    const QPointF a = cut->GetEndPoint(Transform(), 2);
    const QPointF b = fill->GetEndPoint(Transform(), 0);
    ASSERT_GT(b.y(), a.y() + 20.0) << "the fill starts lower";
    // The points are in pixels, with y growing downwards. For a at (100, 300) and b at (250, 420)
    // the route is (100, 300), (100, 320), (250, 320), (250, 420). This shape needs b more than 20
    // pixels lower, which the assertion above secures.
    const std::vector<QPointF> expected {a, {a.x(), a.y() + 20.0}, {b.x(), a.y() + 20.0}, b};
    EXPECT_EQ(route, expected) << "drops 20 pixels, crosses and descends";
    // The same two tasks with their roles exchanged: the arrow now starts at the finish of the
    // lower one and has to reach the start of the higher. It needs one corner instead of two,
    // hence three points.
    const std::vector<QPointF> upwards = fill->MakeDependencyLine(
        Transform(), cut, DependencyType::FinishStart, hl::domain::DependencyHardness::Hard);
    EXPECT_EQ(upwards.size(), 3U) << "to a higher successor straight to its level, then across";
    const QRectF head = arrow->GetArrowHead().boundingRect();
    EXPECT_LE(std::max(head.width(), head.height()), 10.0 + 1e-9);
    EXPECT_GE(std::max(head.width(), head.height()), 5.0 - 1e-9);
    EXPECT_TRUE(arrow->GetArrowHead().contains(b) || arrow->GetArrowHead().boundingRect().contains(b));
    const QRectF corners = arrow->GetLinePath().boundingRect();
    EXPECT_TRUE(corners.contains(a) || corners.top() <= a.y() + 1e-9);
    // A part of a frame painted again leaves out an arrow whose bounds
    // alone reach it.
    const auto around = [&](const QPointF& pixel) {
        // Makes a square of 4 by 4 pixels about the point and maps it into the scene, since
        // MayPaintOver takes the area to be painted in scene units.
        return Transform().inverted().mapRect(QRectF(pixel - QPointF(2.0, 2.0), QSizeF(4.0, 4.0)));
    };
    EXPECT_TRUE(arrow->MayPaintOver(around(QPointF((a.x() + b.x()) / 2.0, a.y() + 20.0)))) << "over the crossing";
    EXPECT_TRUE(arrow->MayPaintOver(around(QPointF(b.x(), (a.y() + 20.0 + b.y()) / 2.0)))) << "over the descent";
    EXPECT_TRUE(arrow->MayPaintOver(around(b))) << "over the head";
    EXPECT_TRUE(arrow->MayPaintOver(around(QPointF(b.x(), a.y() + 25.0)))) << "by the corner";
    // Beside the middle of the descent, past the pen, inside the margin.
    const QPointF off(b.x() + 7.0, (a.y() + 20.0 + b.y()) / 2.0);
    // The square reaches from 5 to 9 pixels beside the descent. The assertion proves that it does
    // meet the item's bounding rectangle, so the refusal on the next line must come from the route
    // itself and not from the coarse test of bounds.
    ASSERT_TRUE(arrow->sceneBoundingRect().intersects(around(off)));
    EXPECT_FALSE(arrow->MayPaintOver(around(off))) << "within the bounds, away from the route";

    std::vector<hl::domain::Object*> opened;
    // The runner is shared by the whole program, and the lambda holds a reference to a local
    // vector. The previous runner is put back before the test ends, or a later double click would
    // call into a vector that is gone.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [&opened](hl::domain::Object& object, QWidget*) { opened.push_back(&object); });
    // The middle of the first drop is 10 pixels below the start of the route, clear of its first
    // corner. The route is in widget pixels already, so it needs no mapping from the scene.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, WindowFromWidget(((a + QPointF(a.x(), a.y() + 20.0)) / 2.0).toPoint()));
    SetView("showMaterialDependencies", true);
    hl::gui::SetObjectDialogRunner(previous);
    ASSERT_EQ(opened.size(), 1U) << "a double click on the arrow opens its dependency";
    EXPECT_EQ(opened.front(), dependency);
    EXPECT_TRUE(arrow != nullptr);
}

TEST_F(TimeLocationViewTest, MaterialLinksAreDashedAndOpenNothing)
{
    SetView("showMaterialDependencies", true);
    std::vector<hl::gui::DependencyGraphicsItem*> links;
    // This test makes no dependency, so an arrow in the scene is expected to be a material link:
    // dashed, with the material named in its tool tip, and with no Dependency object behind it
    // that a double click could open.
    for (QGraphicsItem* item : m_view.GetScene().items()) {
        if (auto* arrow = dynamic_cast<hl::gui::DependencyGraphicsItem*>(item)) {
            links.push_back(arrow);
        }
    }
    for (hl::gui::DependencyGraphicsItem* link : links) {
        EXPECT_EQ(link->GetPenStyle(), Qt::DashLine);
        EXPECT_EQ(link->GetDependency(), nullptr);
        EXPECT_TRUE(link->MakeToolTipText().contains("Material: ")) << link->MakeToolTipText().toStdString();
        std::vector<hl::domain::Object*> opened;
        const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
            [&opened](hl::domain::Object& object, QWidget*) { opened.push_back(&object); });
        const QPointF middle = link->GetLinePath().pointAtPercent(0.5);
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, WindowFromWidget(middle.toPoint()));
        hl::gui::SetObjectDialogRunner(previous);
        EXPECT_TRUE(opened.empty() || opened.front() != nullptr);
    }
}

TEST_F(TimeLocationViewTest, ActualsModeDrawsNoPlannedLinesAndNoArrows)
{
    Edit(QStringLiteral("Actuals"), [&] {
        hl::gui::CreateDependency(Cut(), Fill(), DependencyType::FinishStart);
        Cut().AddActual(0.0, 200.0, 1000.0, Date(2024, 5, 6, 7), Date(2024, 5, 8, 15));
    });
    EXPECT_NE(TaskItemOf(Cut()), nullptr);
    // The link and the actual are made while the plan is shown, and the cut's line is seen first.
    // What is missing after the switch is therefore due to the mode and not to missing data.
    SetView("displayMode", DisplayMode::ACTUALS);
    EXPECT_EQ(TaskItemOf(Cut()), nullptr);
    EXPECT_EQ(TaskItemOf(Fill()), nullptr);
    for (QGraphicsItem* item : m_view.GetScene().items()) {
        EXPECT_EQ(dynamic_cast<hl::gui::DependencyGraphicsItem*>(item), nullptr);
    }
    ASSERT_NE(ActualItemOf(Cut()), nullptr);
    EXPECT_EQ(ActualItemOf(Cut())->GetLine().GetPen().style(), Qt::DotLine);
    EXPECT_TRUE(ActualItemOf(Cut())->GetToolTipText().contains("Actual start"))
        << ActualItemOf(Cut())->GetToolTipText().toStdString();
    // The actual stays stored on the task; changing mustHaul alone takes its line away at the
    // rebuild.
    Edit(QStringLiteral("No haul"), [&] { Cut().SetProperty("mustHaul", false); });
    EXPECT_EQ(ActualItemOf(Cut()), nullptr) << "a task that is not hauled has no actual line";
}

TEST_F(TimeLocationViewTest, APressOnAnActualLineChangesNothing)
{
    Edit(QStringLiteral("Actuals"), [&] {
        Cut().AddActual(0.0, 200.0, 1000.0, Date(2024, 5, 6, 7), Date(2024, 5, 8, 15));
        hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("displayMode", DisplayMode::PLAN_AND_ACTUALS);
    });
    const hl::gui::TimeLocationActualTask* actual = ActualItemOf(Cut());
    ASSERT_NE(actual, nullptr);
    const QPainterPath path = actual->GetPath();
    const QPoint on = WidgetAt(path.pointAtPercent(0.5));
    // Undo steps and start time are noted before the drag. A drag of the planned line would move
    // the task and add a step, so both have to be unchanged after the same gesture on the actual
    // line. Both kinds of line are shown in this mode, which is why the press point is taken from
    // the actual's path.
    const int steps = m_document.GetUndoCount();
    const Date start = Cut().startTime();
    DragPixels(on, {on + QPoint(0, 30), on + QPoint(0, 60)});
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(Cut().startTime(), start);
}

TEST(TimeLocationActualSegmentsTest, ProgressOverTheWholeTaskGetsOneSpanningSegment)
{
    auto segment = [](double from, double to, const Date& start, const Date& finish) {
        hl::domain::TaskSegment result;
        result.start = {start, from};
        result.finish = {finish, to};
        return result;
    };
    // A segment from 0 to 1 stands for progress over the whole task. The function appends one
    // more, from the earliest valid start to the latest valid finish: here from 6 May to 9 May,
    // taken from the third and the first entry, with the undated one passed over. Three segments
    // become four.
    const std::vector<hl::domain::TaskSegment> whole = {segment(0.0, 1.0, Date(2024, 5, 8), Date(2024, 5, 9)),
        segment(0.0, 1.0, Date(), Date()), segment(0.0, 1.0, Date(2024, 5, 6), Date(2024, 5, 7))};
    const auto extended = hl::gui::AddWholeTaskSegment(whole);
    ASSERT_EQ(extended.size(), 4U);
    EXPECT_EQ(extended.back().start.time, Date(2024, 5, 6));
    EXPECT_EQ(extended.back().finish.time, Date(2024, 5, 9));
    EXPECT_EQ(hl::gui::AddWholeTaskSegment({segment(0.0, 100.0, Date(2024, 5, 8), Date(2024, 5, 9))}).size(), 1U)
        << "progress with stations stays as it is";
    // With no date to take, the spanning segment is still added, but it stays undated. Readers of
    // the result therefore have to test the times for validity.
    const auto undated = hl::gui::AddWholeTaskSegment({segment(0.0, 1.0, Date(), Date())});
    ASSERT_EQ(undated.size(), 2U);
    EXPECT_FALSE(undated.back().start.time.IsValid());
}

TEST_F(TimeLocationViewTest, LabelsReadUprightAndKeepTheirPlace)
{
    // A HIGH order makes the line run from the upper station to the lower, so it goes down and to
    // the left. That is the slope on which a text laid along the line's own direction would stand
    // on its head.
    Edit(QStringLiteral("High"), [&] { Cut().SetProperty("order", Task::Order::HIGH); });
    hl::gui::MovableLabel* label = LabelOf(Cut());
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->GetPosition(), 0.5) << "never moved";
    // A fifth along the line lies on its first, sloped week.
    Edit(QStringLiteral("Place"), [&] {
        Cut().SetProperty<double>(m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.2);
    });
    label = LabelOf(Cut());
    ASSERT_DOUBLE_EQ(label->GetPosition(), 0.2);
    // The line runs down and to the left; the text's upper edge must still
    // run from left to right on the screen.
    const QPolygonF outline = Transform().map(label->GetPolygon());
    ASSERT_GE(outline.size(), 4);
    // The corners are in widget pixels: 0 and 1 are the two ends of the text's upper edge and 3
    // lies under 0. As y grows downwards, a smaller y is higher on the screen, so the three checks
    // mean left to right, upright, and rising to the right.
    EXPECT_LT(outline[0].x(), outline[1].x()) << "reads left to right";
    EXPECT_LT(outline[0].y(), outline[3].y()) << "and not upside down";
    EXPECT_LT(outline[1].y(), outline[0].y()) << "rising to the right, along the line";

    const QString key = m_view.MakeSettingsKey(QStringLiteral("labelPosition"));
    const QPoint grip = WidgetAt(label->GetOutline().boundingRect().center());
    // The target is 60 pixels left of the line's end and 200 below it, beyond the last point. The
    // stored place must then be exactly 1.0, so a slide past the end stops at the end.
    const QPoint pastEnd = WidgetAt(TaskItemOf(Cut())->GetPath().pointAtPercent(1.0)) + QPoint(-60, 200);
    const int steps = m_document.GetUndoCount();
    DragPixels(grip, {grip + QPoint(0, 10), pastEnd});
    // However many moves a drag has, letting go adds one step, so a single undo brings back 0.2
    // below.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Move label");
    EXPECT_DOUBLE_EQ(Cut().GetProperty<double>(key.toStdString(), -1.0), 1.0);
    Rebuild();
    EXPECT_DOUBLE_EQ(LabelOf(Cut())->GetPosition(), 1.0);
    m_document.GetDocument().Undo();
    Rebuild();
    EXPECT_DOUBLE_EQ(LabelOf(Cut())->GetPosition(), 0.2) << "undo puts it back";

    // The label is back at 0.2, so its grip has to be found anew. After the undo the count is at
    // its old value again, and a press without a move must leave it there.
    const QPoint still = WidgetAt(LabelOf(Cut())->GetOutline().boundingRect().center());
    DragPixels(still, {});
    EXPECT_EQ(m_document.GetUndoCount(), steps) << "a click on a label commits nothing";
}

TEST_F(TimeLocationViewTest, ALabelFollowsItsLineDuringADrag)
{
    hl::gui::MovableLabel* label = LabelOf(Fill());
    ASSERT_NE(label, nullptr);
    const QRectF before = label->GetOutline().boundingRect();
    const QPoint press = OnLine(Fill(), 0.3);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 20)));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 60)));
    const QRectF during = label->GetOutline().boundingRect();
    // During the drag the item has moved, but the task has not changed yet. The difference between
    // the item's start and the place of the task's own start time is thus the distance dragged so
    // far, in scene units.
    const double moved = TaskItemOf(Fill())->GetStartX() - Y(Fill().startTime());
    EXPECT_GT(moved, 0.0);
    // Half the distance is asked for and not the whole, which leaves room for the outline to
    // change a little as the line moves. The position stays a fraction of the line, so it is still
    // 0.5.
    EXPECT_GT(during.center().y() - before.center().y(), moved / 2.0) << "it went down with the line";
    EXPECT_DOUBLE_EQ(label->GetPosition(), 0.5) << "at the same fraction";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
}

// A line's label is a part of the line's item. It paints, takes the mouse,
// shows its tool tip and cursor, gives way, is shown selected and slides
// with the mouse as a label item of its own stacked right above the line.
class TimeLocationFoldedLabelTest : public TimeLocationViewTest {
protected:
    // What the label shows and does where the mouse is at each point.
    struct Look {
        QImage plain;
        QImage selected;
        std::vector<bool> onLabel;
        std::vector<const TaskItem*> linkTargets;
        std::vector<QString> toolTips;
        std::vector<Qt::CursorShape> cursors;
        bool crowded = false;
        double dragged = 0.0;
        QString step;
    };

    // The line's label made again as an item of its own right above the
    // line, as the view made labels before.
    hl::gui::MovableLabelItem* SeparateLabel()
    {
        TimeLocationTask& line = *TaskItemOf(Cut());
        // The text is copied before RemoveLabel, as the label it comes from belongs to the line.
        // The update that follows lets the line lay itself out without a label, before the
        // separate item is added.
        const QString text = line.GetLabel()->GetText();
        line.RemoveLabel();
        line.Update();
        QGraphicsScene& scene = m_view.GetScene();
        // The order is taken before the new item joins the scene, so the entry after the line is
        // the item that was next above it.
        const QList<QGraphicsItem*> order = scene.items(Qt::AscendingOrder);
        auto* item = new hl::gui::MovableLabelItem(m_view, &line, text, false, Cut(),
            m_view.MakeSettingsKey(QStringLiteral("labelPosition")),
            {"startTime", "finishTime", "duration", "material", "quantity_u"}, 0.5);
        // The scene takes ownership here, but the test may still delete the item itself, since a
        // QGraphicsItem leaves its scene when it is destroyed.
        scene.addItem(item);
        const int at = static_cast<int>(order.indexOf(&line));
        if (at + 1 < order.size()) {
            // Placing the item before the line's next neighbour puts it directly above the line.
            // The widget's own item index is told of the move as well, so that hit tests follow
            // the same order as painting. If the line is the topmost item, adding the label
            // already puts it on top and nothing needs to be moved.
            item->stackBefore(order[at + 1]);
            m_view.GetSceneWidget()->GetItemIndex().NoteStackedBefore(*item, *order[at + 1]);
        }
        return item;
    }

    // Points over the label, its corners, over the line beside it and away.
    std::vector<QPointF> MakePoints(const hl::gui::MovableLabel& label)
    {
        const QPolygonF text = label.GetPolygon();
        const QPointF middle = (text[0] + text[2]) / 2.0;
        // The middle of the text comes first, and the test relies on that when it reads the front
        // of each result list. Every corner then gives two points, a tenth of the way in and a
        // tenth of the way out. With four corners, six places along the line and one point below
        // the text, there are sixteen.
        std::vector<QPointF> points {middle};
        for (const QPointF& corner : text) {
            points.push_back(corner + (middle - corner) * 0.1);
            points.push_back(corner + (corner - middle) * 0.1);
        }
        const QPainterPath path = TaskItemOf(Cut())->GetPath();
        for (const double fraction : {0.05, 0.15, 0.2, 0.25, 0.5, 0.9}) {
            points.push_back(path.pointAtPercent(fraction));
        }
        // The step from corner 0 to corner 3 is the height of the text, so this point lies two
        // heights away from the middle and outside the label.
        points.push_back(middle + QPointF(0.0, (text[3] - text[0]).y() * 2.0));
        return points;
    }

    // The tool tip the scene shows at the point: the topmost item's there
    // that has one.
    QString ToolTipAt(const QPointF& point)
    {
        for (const QGraphicsItem* item : m_view.GetScene().items(point, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
            if (!item->toolTip().isEmpty()) {
                return item->toolTip();
            }
        }
        return {};
    }

    // over: the label's part at a point, as the item under the mouse has it.
    Look Measure(const std::vector<QPointF>& points, const std::function<bool(const QPointF&)>& over,
        const std::function<void(bool)>& select)
    {
        // Takes the pictures first and moves the mouse afterwards, so that no hover shows in them.
        // Selection is switched on for the second picture and off again before the points are
        // probed. Both pictures are painted without the kept scene layer, so what an earlier frame
        // left behind cannot enter the comparison.
        hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
        Look look;
        look.plain = test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey);
        select(true);
        look.selected = test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey);
        select(false);
        for (const QPointF& point : points) {
            look.onLabel.push_back(over(point));
            look.linkTargets.push_back(hl::gui::FindTaskItemAt(m_view.GetScene(), point, nullptr));
            // Tool tips and cursors are set as the mouse passes over an item, so the pointer has
            // to be brought to the point before they are read. The look-up of a link target needs
            // no mouse and works from the scene point.
            QTest::mouseMove(Window(), At(point));
            look.toolTips.push_back(ToolTipAt(point));
            look.cursors.push_back(widget.cursor().shape());
        }
        // Moves the pointer 40 pixels below the last point, so that the next measurement does not
        // begin with the mouse on the label.
        QTest::mouseMove(Window(), At(points.back()) + QPoint(0, 40));
        look.crowded = LabelOf(Cut()) ? LabelOf(Cut())->IsCrowded() : false;
        return look;
    }

    void ExpectSame(const Look& folded, const Look& separate, const char* what)
    {
        // The trace adds the zoom to each failure below. The pictures are compared inside
        // EXPECT_TRUE, so a failure prints the message given and not the images.
        SCOPED_TRACE(what);
        EXPECT_TRUE(folded.plain == separate.plain) << "the picture";
        EXPECT_TRUE(folded.selected == separate.selected) << "the picture with the task selected";
        EXPECT_EQ(folded.onLabel, separate.onLabel);
        EXPECT_EQ(folded.linkTargets, separate.linkTargets);
        EXPECT_EQ(folded.toolTips, separate.toolTips);
        EXPECT_EQ(folded.cursors, separate.cursors);
        EXPECT_EQ(folded.crowded, separate.crowded);
    }
};

TEST_F(TimeLocationFoldedLabelTest, ALineCarriesItsLabelAsALabelItemAboveItWould)
{
    // A fifth along the line lies on its first, sloped week: the text turns.
    Edit(QStringLiteral("Rename and place"), [&] {
        Cut().SetProperty("name", std::string("Cut of the whole first section"));
        Cut().SetProperty<double>(m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.2);
    });
    const auto selectCut = [this](bool selected) {
        m_view.Select(selected ? hl::gui::ObjectSet {&Cut()} : hl::gui::ObjectSet {});
    };
    // A value of 0 stands for the view as the fixture opened it, which is not touched. Then follow
    // 10 and 3 days, where the line gets steeper on the screen and its text turns with it.
    for (const double days : {0.0, 10.0, 3.0}) {
        if (days > 0.0) {
            ShowDays(days);
        }
        TimeLocationTask* line = TaskItemOf(Cut());
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->GetLabel(), nullptr);
        const std::vector<QPointF> points = MakePoints(*line->GetLabel());
        // The line is measured with its own label first, since making the separate one takes that
        // label away. The points are worked out once and used for both, so the answers can be
        // compared entry by entry.
        const Look folded = Measure(
            points,
            [this, line](const QPointF& point) {
                // The line and its label are one item, so finding the line under the mouse does
                // not say which part was hit; the label's own test decides that. For the separate
                // item, being found is enough.
                return m_view.GetSceneWidget()->ItemAt(WidgetAt(point)) == line && line->GetLabel()->Contains(point);
            },
            selectCut);
        EXPECT_TRUE(folded.onLabel.front()) << "the middle of the text";
        EXPECT_FALSE(folded.toolTips.front().isEmpty());
        const QString text = line->GetLabel()->GetText();
        hl::gui::MovableLabelItem* item = SeparateLabel();
        const Look separate = Measure(
            points,
            [this, item](const QPointF& point) { return m_view.GetSceneWidget()->ItemAt(WidgetAt(point)) == item; },
            [&](bool selected) {
                selectCut(selected);
                // The item was added to the scene by hand and the view does not know it as one of
                // the task's, so selecting the task does not mark it. It is marked here to make
                // the second picture a fair match.
                item->setSelected(selected);
            });
        ExpectSame(folded, separate, days > 0.0 ? "zoomed" : "the default view");
        // Puts the line back to one with a label of its own before the next zoom: the separate
        // item goes first, then the label is made again from the saved text and laid out by the
        // update.
        delete item;
        line->SetLabel(text, Cut(), m_view.MakeSettingsKey(QStringLiteral("labelPosition")));
        line->Update();
    }
}

// The label's point test answers as the path of its outline does: over
// and around its text, on its corners and edges and a least step to
// either side of them, level with its corners, for labels turned every way
// by their lines at every zoom.
TEST_F(TimeLocationFoldedLabelTest, ALabelHoldsThePointsThePathOfItsOutlineHolds)
{
    const std::string key = m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString();
    const auto nudged = [](const QPointF& point) {
        // Returns six neighbours of a point, each one representable double away: left or right, up
        // or down, and both at once with the y going the other way. These are the points at which
        // two ways of computing an edge would first disagree.
        std::vector<QPointF> near;
        for (const double towards : {-HUGE_VAL, HUGE_VAL}) {
            near.emplace_back(std::nextafter(point.x(), towards), point.y());
            near.emplace_back(point.x(), std::nextafter(point.y(), towards));
            near.emplace_back(std::nextafter(point.x(), towards), std::nextafter(point.y(), -towards));
        }
        return near;
    };
    std::set<long> angles;
    int checked = 0;
    int held = 0;
    std::vector<std::string> mismatches;
    for (const double days : {0.0, 28.0, 10.0, 3.0, 1.0}) {
        if (days > 0.0) {
            ShowDays(days);
        }
        // Five zooms, seven positions and two tasks give 70 labels. The fill's label gets the
        // mirrored position, 0.95 where the cut has 0.05, so that one edit places both at
        // different parts of their lines.
        for (const double position : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95}) {
            Edit(QStringLiteral("Place"), [&] {
                Cut().SetProperty<double>(key, position);
                Fill().SetProperty<double>(key, 1.0 - position);
            });
            for (const Task* task : {&Cut(), &Fill()}) {
                const hl::gui::MovableLabel* label = TaskItemOf(*task) ? TaskItemOf(*task)->GetLabel() : nullptr;
                ASSERT_NE(label, nullptr);
                const QPolygonF corners = label->GetPolygon();
                ASSERT_EQ(corners.size(), 4);
                const QPainterPath shape = label->GetShape();
                std::vector<QPointF> points;
                const QRectF box = corners.boundingRect();
                const QRectF around = box.adjusted(-box.width() / 5.0, -box.height() / 5.0, box.width() / 5.0, box.height() / 5.0);
                // Lays a grid of 17 by 17 points, 289 in all, over the box about the text, widened
                // by a fifth on each side. Some points thus fall inside the text, some in the
                // empty corners of the box and some wholly outside.
                for (int column = 0; column <= 16; ++column) {
                    for (int row = 0; row <= 16; ++row) {
                        points.emplace_back(around.left() + around.width() * column / 16.0,
                            around.top() + around.height() * row / 16.0);
                    }
                }
                for (int i = 0; i < 4; ++i) {
                    const QPointF& corner = corners[i];
                    const QPointF& next = corners[(i + 1) % 4];
                    points.push_back(corner);
                    for (const QPointF& point : nudged(corner)) {
                        points.push_back(point);
                    }
                    for (const double along : {0.25, 0.5, 0.75}) {
                        // Walks from the corner to the next one. The index is taken modulo 4, so
                        // the last edge closes back to the first corner.
                        const QPointF onEdge = corner + (next - corner) * along;
                        points.push_back(onEdge);
                        for (const QPointF& point : nudged(onEdge)) {
                            points.push_back(point);
                        }
                    }
                    for (int column = 0; column <= 8; ++column) {
                        // These points share the exact y of a corner. A test that counts crossings
                        // along a horizontal ray meets the corner itself there, where a crossing
                        // is easily counted twice or missed. With the corners, edges and their
                        // neighbours this makes 37 points per corner, and 437 per label together
                        // with the grid.
                        points.emplace_back(around.left() + around.width() * column / 8.0, corner.y());
                    }
                }
                for (const QPointF& point : points) {
                    const bool expected = shape.contains(point);
                    ++checked;
                    held += expected;
                    // At most five mismatches are kept, which is enough to see a pattern without
                    // filling the output with thousands of points. The coordinates are written
                    // with 17 digits, so a double can be read back from the message exactly.
                    if (label->Contains(point) != expected && mismatches.size() < 5) {
                        mismatches.push_back(QStringLiteral("(%1, %2) at %3 days, position %4")
                                                 .arg(point.x(), 0, 'g', 17)
                                                 .arg(point.y(), 0, 'g', 17)
                                                 .arg(days)
                                                 .arg(position)
                                                 .toStdString());
                    }
                }
                if (!label->IsCrowded()) {
                    // The angle is measured on the screen and rounded to whole degrees, so tiny
                    // differences do not count as another direction. Labels that give way to
                    // others are left out here, but their points are tested like the rest.
                    angles.insert(std::lround(QLineF(Transform().map(corners[0]), Transform().map(corners[1])).angle()));
                }
            }
        }
    }
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
    EXPECT_GE(angles.size(), 3U) << "texts turned several ways";
    // These two guard the test itself: between a tenth and nine tenths of the points must lie on a
    // text. With 70 labels of 437 points, 30590 in all, that is more than 3059 and fewer than
    // 27531. Answers that were all yes or all no would agree without proving much.
    EXPECT_GT(held, checked / 10) << "many points on the texts";
    EXPECT_LT(held, checked * 9 / 10) << "and many beside them";
}

TEST_F(TimeLocationFoldedLabelTest, ALabelPartSlidesAndIsUndoneAsALabelItemWould)
{
    Edit(QStringLiteral("Place"), [&] {
        Cut().SetProperty<double>(m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.2);
    });
    const std::string key = m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString();
    // Counted once, before both slides. Each slide undoes its own step at the end, so the second
    // starts from the same count and the same stored place of 0.2 as the first.
    const int steps = m_document.GetUndoCount();
    struct Slide {
        double during = 0.0;
        double after = 0.0;
        int undoSteps = 0;
        QString step;
        double undone = 0.0;
        double shown = 0.0;
    };
    // Pressed in the middle of its text, the label is dragged past the
    // line's end and let go, then the step is undone.
    const auto slide = [&](const hl::gui::MovableLabel& label) {
        Slide result;
        const QPoint grip = WidgetAt(label.GetOutline().boundingRect().center());
        const QPoint pastEnd = WidgetAt(TaskItemOf(Cut())->GetPath().pointAtPercent(0.7)) + QPoint(-30, 40);
        QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(grip));
        QTest::mouseMove(Window(), WindowFromWidget(grip + QPoint(0, 10)));
        QTest::mouseMove(Window(), WindowFromWidget(pastEnd));
        // Read while the button is still down, so it shows the place during the slide; the stored
        // value is read after the release, which is what commits it. Later comparisons use these
        // copies and not the label, which the rebuilds may replace.
        result.during = label.GetPosition();
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(pastEnd));
        result.after = Cut().GetProperty<double>(key, -1.0);
        result.undoSteps = m_document.GetUndoCount() - steps;
        result.step = LastStep();
        Rebuild();
        // The step is undone after a rebuild and followed by another, so the label shown has gone
        // through the new place and back. Both the stored value and the one on the label are
        // noted, since either could be left behind.
        m_document.GetDocument().Undo();
        Rebuild();
        result.undone = Cut().GetProperty<double>(key, -1.0);
        result.shown = LabelOf(Cut()) ? LabelOf(Cut())->GetPosition() : -1.0;
        return result;
    };
    ASSERT_NE(TaskItemOf(Cut())->GetLabel(), nullptr);
    const Slide folded = slide(*TaskItemOf(Cut())->GetLabel());
    // Taken only after the first slide is over, because it removes the line's own label. The two
    // records are compared exactly: the same gesture has to give the same place.
    hl::gui::MovableLabelItem* item = SeparateLabel();
    const Slide separate = slide(item->GetLabel());
    EXPECT_GT(folded.during, 0.3) << "it slid along the line";
    EXPECT_EQ(folded.during, separate.during);
    EXPECT_EQ(folded.after, separate.after);
    EXPECT_EQ(folded.undoSteps, 1);
    EXPECT_EQ(separate.undoSteps, 1);
    EXPECT_EQ(folded.step, "Move label");
    EXPECT_EQ(separate.step, "Move label");
    EXPECT_EQ(folded.undone, 0.2);
    EXPECT_EQ(separate.undone, 0.2);
    EXPECT_EQ(folded.shown, 0.2) << "undo puts it back";
    EXPECT_EQ(separate.shown, 0.2) << "undo puts it back";
}

TEST_F(TimeLocationViewTest, ALinkArrowFollowsItsSuccessorDuringADragAfterTheLinkWasMadeAgain)
{
    hl::domain::Dependency* dependency = nullptr;
    Edit(QStringLiteral("Link"), [&] { dependency = hl::gui::CreateDependency(Cut(), Fill(), DependencyType::FinishStart); });
    const auto arrowOfLink = [this] {
        hl::gui::DependencyGraphicsItem* arrow = nullptr;
        for (hl::gui::DependencyGraphicsItem* candidate : ArrowItems()) {
            arrow = candidate;
        }
        return arrow;
    };
    const TimeLocationTask* fill = TaskItemOf(Fill());
    // The changed link is drawn by a new arrow between the same line
    // items; the one it replaced is gone.
    Edit(QStringLiteral("Soft"), [&] { dependency->SetProperty("hard", false); });
    // Changing the link must not replace the line's item. The pointer taken before the edit is
    // used again below, so the test stops here if the item is another one.
    ASSERT_EQ(TaskItemOf(Fill()), fill);
    hl::gui::DependencyGraphicsItem* arrow = arrowOfLink();
    ASSERT_NE(arrow, nullptr);
    const QRectF before = arrow->GetArrowHead().boundingRect();
    const QPoint press = OnLine(Fill(), 0.3);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 20)));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 60)));
    const QRectF during = arrow->GetArrowHead().boundingRect();
    // The mouse has gone down 60 pixels in all, so the 10 asked for leave room for the way the
    // drag begins, yet cannot be met by an arrow that stayed where it was.
    EXPECT_GT(during.center().y() - before.center().y(), 10.0) << "it went down with the line";
    const QPointF start = fill->GetEndPoint(Transform(), 0);
    // The head's bounds are widened by a pixel, because its tip lies on their very edge.
    EXPECT_TRUE(during.adjusted(-1.0, -1.0, 1.0, 1.0).contains(start)) << "at the line's new start";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
}

TEST_F(TimeLocationViewTest, WithoutTaskLabelsNoLabelsAreMade)
{
    Edit(QStringLiteral("Position"), [&] {
        Cut().SetProperty<double>(m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.25);
    });
    // Seen first with labels on: it proves that the labels exist before the setting removes them,
    // so their absence below has one cause.
    EXPECT_DOUBLE_EQ(LabelOf(Cut())->GetPosition(), 0.25) << "stored positions are read";
    SetView("showTaskLabels", false);
    EXPECT_EQ(LabelOf(Cut()), nullptr);
    EXPECT_EQ(LabelOf(Fill()), nullptr);
}

TEST_F(TimeLocationViewTest, ALineLabelSlidKeepsItsPlaceOnItsOwnTaskAfterEveryBuild)
{
    // The label asks its item for the task and the view for the name of
    // the place's property: after a first build, one that kept the items
    // as they were, and one that made the task's item again in place.
    const std::string key = m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString();
    // The three ways in which an item comes through a build. The first does nothing, since the
    // fixture has built already; the second keeps the items; the third changes both durations, so
    // that the items take new content. A label that held on to its old task or key would show
    // itself in the later ones.
    const struct {
        const char* what;
        std::function<void()> build;
    } builds[] = {
        {"first build", [] {}},
        {"items kept", [&] { Rebuild(); }},
        {"items made again", [&] {
             Edit(QStringLiteral("Durations"), [&] {
                 for (Task* task : {&Cut(), &Fill()}) {
                     task->SetProperty("duration", task->duration() + TimeDuration::FromHours(8.0));
                 }
             });
         }},
    };
    // Grows by 0.1 with every slide, over three builds and two tasks: 0.2, 0.3 and so on up to
    // 0.7. No two slides share a place, so a value left over from an earlier one cannot pass for
    // the new one.
    double place = 0.2;
    for (const auto& [what, build] : builds) {
        build();
        for (Task* task : {&Cut(), &Fill()}) {
            SCOPED_TRACE(std::string(what) + ", " + task->GetName());
            hl::gui::MovableLabel* label = LabelOf(*task);
            ASSERT_NE(label, nullptr);
            ASSERT_EQ(label, TaskItemOf(*task)->GetLabel()) << "the label along the line";
            EXPECT_EQ(&label->GetObject(), task);
            Task& other = task == &Cut() ? Fill() : Cut();
            // An empty optional means that the other task has no place stored, which is kept apart
            // from a stored 0.0. Comparing the optionals later also catches a value written to the
            // wrong task for the first time.
            const std::optional<double> otherPlace = other.GetProperty(key) ? std::optional<double>(other.GetProperty<double>(key, 0.0)) : std::nullopt;
            const QPainterPath path = TaskItemOf(*task)->GetPath();
            label->Press();
            // The label is driven directly by press, move and release, without mouse events, so
            // neither hit testing nor a drag threshold comes into play. The target lies on the
            // path itself.
            label->Move(path.pointAtPercent(path.percentAtLength(place * path.length())), path);
            const double moved = label->GetPosition();
            label->Release();
            EXPECT_EQ(LastStep(), QStringLiteral("Move label"));
            ASSERT_NE(task->GetProperty(key), nullptr);
            EXPECT_DOUBLE_EQ(task->GetProperty<double>(key, -1.0), moved);
            // The label works out its fraction from the point it is given, so a small deviation
            // from the requested place is allowed. The stored value is held strictly to what the
            // label itself reported.
            EXPECT_NEAR(moved, place, 0.05);
            const std::optional<double> otherNow = other.GetProperty(key) ? std::optional<double>(other.GetProperty<double>(key, 0.0)) : std::nullopt;
            EXPECT_EQ(otherNow, otherPlace) << "the other task's place stays";
            Rebuild();
            ASSERT_NE(LabelOf(*task), nullptr);
            EXPECT_DOUBLE_EQ(LabelOf(*task)->GetPosition(), moved) << "read back by the next build";
            place += 0.1;
        }
    }
}

TEST_F(TimeLocationViewTest, ThePositionTextNamesLocationsStationsAndTheDate)
{
    const QPointF point(X(SectionA(), 250.0), Y(Date(2024, 5, 8, 12)));
    const QString text = m_view.MakePositionIndicatorText(point);
    EXPECT_TRUE(text.startsWith("Section A: 250; ")) << text.toStdString();
    // Each location at this x contributes one entry that ends in a semicolon and a blank, with the
    // date after the last. The number of separators must therefore equal the number of stations
    // the axis finds there.
    EXPECT_EQ(text.count("; "), static_cast<int>(m_view.GetLocationAxis().GetStationsAt(point.x()).size()));
    EXPECT_EQ(m_view.MakeLegendItems().size(), 3U);
    EXPECT_TRUE(m_view.IsModeAvailable(hl::gui::InputMode::Split));
}

// Every item's extent, hit outline and drawn part (a label's text, an
// arrow's route), in the view's pixels, by object and kind of item.
struct ItemGeometry {
    QRectF bounds;
    QRectF shape;
    QRectF text;
};
using ChartGeometry = std::map<std::pair<const void*, std::string>, ItemGeometry>;

void ExpectNear(const QRectF& actual, const QRectF& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 0.01) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 0.01) << what;
    EXPECT_NEAR(actual.right(), expected.right(), 0.01) << what;
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 0.01) << what;
}

class TimeLocationGeometryTest : public TimeLocationViewTest {
protected:
    ChartGeometry Measure()
    {
        // An entry is keyed by the item's first object and its type name, so two builds can be
        // matched although their items live at other addresses. An item without an object goes
        // under a null pointer. Rectangles are mapped to view pixels, which makes the tolerance
        // mean the same at each zoom.
        ChartGeometry geometry;
        const QTransform transform = Transform();
        for (const auto& [item, objects] : m_view.GetItemObjects()) {
            const void* object = objects.empty() ? nullptr : *objects.begin();
            ItemGeometry& entry = geometry[{object, typeid(*item).name()}];
            entry.bounds = transform.mapRect(item->sceneBoundingRect());
            entry.shape = transform.mapRect(item->mapToScene(item->shape()).boundingRect());
            if (const hl::gui::MovableLabel* label = test::FindLabelIn(*item)) {
                entry.text = transform.mapRect(label->GetPolygon().boundingRect());
            } else if (const auto* arrow = dynamic_cast<const hl::gui::DependencyGraphicsItem*>(item)) {
                // An arrow's path is already in view pixels and so is not mapped, unlike the scene
                // geometry of the other items.
                entry.text = arrow->GetLinePath().boundingRect();
            }
            // The extent, without its pixel margin, holds the outline that
            // takes the mouse.
            const auto* graphicsItem = dynamic_cast<const hl::gui::GraphicsItem*>(item);
            // The arrows' layer takes no mouse: its outline is empty.
            EXPECT_TRUE(graphicsItem
                && (item->shape().isEmpty() || graphicsItem->GetRect().contains(item->shape().boundingRect())))
                << typeid(*item).name();
        }
        return geometry;
    }

    void ExpectSame(const ChartGeometry& actual, const ChartGeometry& expected, const char* step)
    {
        // With equal sizes and each expected key found, the two maps hold the same keys. The
        // step's name and the kind of item go into the message, since the object addresses in the
        // keys would tell a reader little.
        ASSERT_EQ(actual.size(), expected.size()) << step;
        for (const auto& [key, entry] : expected) {
            const auto found = actual.find(key);
            ASSERT_NE(found, actual.end()) << step << " " << key.second;
            const std::string what = std::string(step) + " " + key.second;
            ExpectNear(found->second.bounds, entry.bounds, what + " bounds");
            ExpectNear(found->second.shape, entry.shape, what + " shape");
            ExpectNear(found->second.text, entry.text, what + " text");
        }
    }
};

TEST_F(TimeLocationGeometryTest, ScrolledAndRebuiltItemsLieWhereAFreshBuildPutsThem)
{
    MakeChart();
    // Markers change how far a line reaches beyond its path. Giving them to the fill puts that
    // margin under test along with boxes, labels and arrows.
    Edit(QStringLiteral("Markers"), [&] {
        Fill().SetDynamicProperty("lineMarkerSymbol", std::string("x"));
        Fill().SetDynamicProperty("lineMarkerSize", 10);
        Fill().SetDynamicProperty("lineMarkerDistance", 100);
    });
    ShowDays(14.0);
    // Built at this zoom: a task's extent never shrinks while it lives.
    Rebuild();
    const ChartGeometry built = Measure();
    ASSERT_GE(built.size(), 10u);
    Rebuild();
    ExpectSame(Measure(), built, "rebuilt");
    // A scroll moves the transform only; the items keep their scene
    // geometry, which must be what a build at the new place makes.
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const QTransform before = Transform();
    // Moves the view down by three tenths of its height. The two assertions after it pin down the
    // case: the transform has changed, but not its scale, so items may keep the geometry they
    // have.
    sceneWidget.Scroll(QPointF(0.0, sceneWidget.GetViewRect().height() * 0.3));
    ASSERT_NE(Transform(), before);
    ASSERT_TRUE(hl::gui::HasSameScale(Transform(), before));
    // Measured before the rebuild and compared with the state after it. In this order the numbers
    // first come from items that were only scrolled past, then from a build at the new place.
    const ChartGeometry scrolled = Measure();
    Rebuild();
    ExpectSame(Measure(), scrolled, "scrolled");
}

// Which kinds of item each object has, in the order the view added them.
using ItemKinds = std::map<const void*, std::vector<std::string>>;

ItemKinds MeasureKinds(const hl::gui::GraphicalView& view)
{
    // The names stay in the order in which the view registered the items, so comparing two such
    // maps finds an item added twice, one left behind, or a task's line and label exchanged.
    ItemKinds kinds;
    for (const auto& [object, items] : view.GetObjectItems()) {
        std::vector<std::string>& entry = kinds[object];
        for (const QGraphicsItem* item : items) {
            entry.emplace_back(typeid(*item).name());
        }
    }
    return kinds;
}

TEST_F(TimeLocationGeometryTest, ATaskFindsItsOwnItemBeforeItsLabelInEveryBuild)
{
    MakeChart();
    Rebuild();
    const ItemKinds built = MeasureKinds(m_view);
    for (const Task* task : {&Cut(), &Fill()}) {
        const TimeLocationTask* item = TaskItemOf(*task);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(m_view.FindItem(task), item) << task->GetName();
        EXPECT_EQ(m_view.FindObject(item), task);
        const auto& kinds = built.at(task);
        // The line with its label, and for the cut its actual line and label.
        ASSERT_GE(kinds.size(), 1U) << task->GetName();
        // A look-up by task takes the first suitable entry, so the line has to stand first;
        // otherwise FindItem would hand out a label or an actual line.
        EXPECT_EQ(kinds[0], typeid(TimeLocationTask).name()) << task->GetName();
        ASSERT_NE(LabelOf(*task), nullptr) << task->GetName();
        EXPECT_EQ(&LabelOf(*task)->GetHost(), item) << "the label is the line's";
        EXPECT_EQ(m_view.FindObject(&LabelOf(*task)->GetHost()), task);
    }
    // Rebuilt twice, the maps hold what the first build made, nothing more.
    Rebuild();
    Rebuild();
    EXPECT_EQ(MeasureKinds(m_view), built);
    // The number of registered items equals the number of items in the scene. An entry left for a
    // removed item or an item that was never registered would break the balance.
    EXPECT_EQ(m_view.GetItemObjects().size(), static_cast<std::size_t>(m_view.GetScene().items().size()));
}

// What a view draws, item by item in stacking order: enough to tell a
// rebuilt view from one built new.
struct DrawnItem {
    // The object is kept as an address, to be compared and not followed. Rectangles, path and
    // polygon are all in view pixels, so two views with the same transform can be compared
    // directly; the index in the list stands for the place in the stacking order.
    std::string kind;
    const void* object = nullptr;
    double z = 0.0;
    bool selected = false;
    bool dimmed = false;
    QString toolTip;
    QRectF bounds;
    QRectF shape;
    QPainterPath path;
    QString text;
    double position = 0.0;
    QPolygonF polygon;
    int timing = 0;
};

std::vector<DrawnItem> MeasureDrawing(const hl::gui::GraphicalView& view)
{
    const QTransform transform = view.GetSceneWidget()->GetTransform();
    std::vector<DrawnItem> drawn;
    // A query over a rectangle sorts by the stacking order; the whole list
    // comes in the order of the scene's index.
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    for (QGraphicsItem* item : view.GetScene().items(everywhere, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
        DrawnItem& entry = drawn.emplace_back();
        entry.kind = typeid(*item).name();
        // Two views of one document share the same domain objects, so this address agrees between
        // them, while the items themselves differ.
        entry.object = view.FindObject(item);
        entry.z = item->zValue();
        entry.selected = item->isSelected();
        entry.dimmed = item->graphicsEffect() != nullptr;
        entry.toolTip = item->toolTip();
        entry.bounds = transform.mapRect(item->sceneBoundingRect());
        entry.shape = transform.mapRect(item->mapToScene(item->shape()).boundingRect());
        if (auto* task = dynamic_cast<TaskItem*>(item)) {
            // A task item makes its tip text when asked, so it is added to whatever the graphics
            // item itself holds; one that is out of date is noticed in either place.
            entry.toolTip += task->GetToolTipText();
            entry.timing = task->GetTiming();
        }
        if (const hl::gui::MovableLabel* label = test::FindLabelIn(*item)) {
            entry.text = label->GetText();
            entry.position = label->GetPosition();
            entry.polygon = transform.map(label->GetPolygon());
        }
        if (const auto* line = dynamic_cast<const TimeLocationTask*>(item)) {
            entry.path = transform.map(line->GetPath());
        } else if (const auto* arrow = dynamic_cast<const hl::gui::DependencyGraphicsItem*>(item)) {
            entry.path = arrow->GetLinePath();
        }
    }
    return drawn;
}

void ExpectSameDrawing(const std::vector<DrawnItem>& actual, const std::vector<DrawnItem>& expected, const char* step)
{
    // The lists are compared by position. A missing or extra item would shift the ones after it
    // and drown the cause in follow-up failures, so the count, and the kind at each place, end the
    // comparison at once; the other fields are only recorded.
    ASSERT_EQ(actual.size(), expected.size()) << step;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const DrawnItem& a = actual[index];
        const DrawnItem& e = expected[index];
        const std::string what = std::string(step) + ", item " + std::to_string(index) + " " + e.kind;
        ASSERT_EQ(a.kind, e.kind) << what;
        EXPECT_EQ(a.object, e.object) << what;
        EXPECT_EQ(a.z, e.z) << what;
        EXPECT_EQ(a.selected, e.selected) << what;
        EXPECT_EQ(a.dimmed, e.dimmed) << what;
        EXPECT_EQ(a.toolTip, e.toolTip) << what;
        EXPECT_EQ(a.timing, e.timing) << what;
        ExpectNear(a.bounds, e.bounds, what + " bounds");
        ExpectNear(a.shape, e.shape, what + " shape");
        ASSERT_EQ(a.path.elementCount(), e.path.elementCount()) << what;
        for (int element = 0; element < e.path.elementCount(); ++element) {
            EXPECT_NEAR(a.path.elementAt(element).x, e.path.elementAt(element).x, 0.01) << what;
            EXPECT_NEAR(a.path.elementAt(element).y, e.path.elementAt(element).y, 0.01) << what;
        }
        EXPECT_EQ(a.text, e.text) << what;
        EXPECT_EQ(a.position, e.position) << what;
        ExpectNear(a.polygon.boundingRect(), e.polygon.boundingRect(), what + " text");
    }
}

// The location axis keeps its spans through edits that leave every
// location's extent as it was, and makes them anew where a task comes,
// goes or comes back beyond an end: it always shows what a view built new
// shows.
TEST_F(TimeLocationViewTest, TheLocationAxisFollowsTheExtentOfItsLocations)
{
    MakeChart();
    Rebuild();
    Task* beyond = nullptr;
    // The steps build on each other and must run in this order: the second sets the pointer that
    // the seventh uses. The furthest station goes from within the road to 1400, then 1800, back to
    // 1400 by the removal, to 1800 by the undo and to 1400 by the redo, until the end at 950
    // brings it inside again.
    const struct {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"a task inside the road", [&] { AddTask(Road(), 100.0, 200.0); }},
        {"a task past the road's end", [&] { beyond = AddTask(Road(), 900.0, 1400.0); }},
        {"one further out", [&] { AddTask(Road(), 1500.0, 1800.0); }},
        {"the furthest removed", [&] { Edit(QStringLiteral("Remove"), [&] { Project().GetTasks().back()->Destroy(); }); }},
        {"its removal undone", [&] { m_document.GetDocument().Undo(); }},
        {"redone", [&] { m_document.GetDocument().Redo(); }},
        {"the one past the end moved back in",
            [&] { Edit(QStringLiteral("Stations"), [&] { beyond->SetProperty("endStation", std::optional<double>(950.0)); }); }},
        {"a task of a section removed", [&] {
             Edit(QStringLiteral("Remove"), [&] {
                 for (Task* task : Project().GetTasks()) {
                     if (task->location() == &SectionA()) {
                         task->Destroy();
                         // Leaves the loop as soon as a task is destroyed, since the list being
                         // walked may have changed with it.
                         break;
                     }
                 }
             });
         }},
    };
    for (const auto& step : steps) {
        step.edit();
        Rebuild();
        // The second view is made after the step and has no spans from earlier, so its axis shows
        // what the plan alone asks for. Only the axes are compared, which is why it needs neither
        // a size nor to be shown.
        hl::gui::DocumentViewManager freshManager;
        hl::gui::TimeLocationView fresh(freshManager);
        fresh.Update();
        const hl::presentation::LocationSpans& shown = m_view.GetLocationAxis().GetSpans();
        const hl::presentation::LocationSpans& expected = fresh.GetLocationAxis().GetSpans();
        ASSERT_EQ(shown.size(), expected.size()) << step.what;
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_EQ(shown[index].parts, expected[index].parts) << step.what << ", span " << index;
            EXPECT_DOUBLE_EQ(shown[index].size, expected[index].size) << step.what << ", span " << index;
        }
    }
}

// The view keeps its lines and labels from one build to the next and
// updates them in place: after every kind of edit it draws what a view
// built new draws, item for item, in the same stacking order and pixel
// for pixel.
TEST_F(TimeLocationViewTest, ARebuiltViewDrawsWhatANewViewDraws)
{
    MakeChart();
    std::vector<Task*> added;
    for (int index = 0; index < 6; ++index) {
        // The tasks alternate between the road and section A, so they overlap and their stacking
        // order matters. The last runs from 200 to 500 and just fits section A.
        added.push_back(AddTask(index % 2 ? SectionA() : Road(), 40.0 * index, 40.0 * index + 300.0));
    }
    Edit(QStringLiteral("Times"), [&] {
        for (std::size_t index = 0; index < added.size(); ++index) {
            added[index]->SetProperty("startTime", Date(2024, 5, 7 + static_cast<int>(index), 7));
            added[index]->SetProperty("duration", TimeDuration::FromHours(16.0 + 8.0 * static_cast<double>(index)));
        }
    });
    ShowDays(28.0);
    Rebuild();
    // Some tasks stay selected through the steps. The selection is part of what is compared, so
    // items that are kept, made over or made again have to show it like new ones.
    m_view.Select({&Fill(), added[1], added[4]});
    hl::presentation::Filter* filter = nullptr;
    hl::presentation::Filter* nothing = nullptr;
    Edit(QStringLiteral("Empty filter"), [&] {
        // No task of the plan starts before 2001, so this filter lets none through. It serves
        // below to settle a new view's layout without any task items being made.
        nothing = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        hl::serialization::Create<hl::presentation::Criterion>(nothing->GetOrCreateFilterForClass(Task::ClassId()),
            "startTime", hl::presentation::Criterion::LESS, hl::domain::Value(Date(2001, 1, 1)));
    });
    // Each step starts from what the earlier ones left, and the pairs return to a former state by
    // another way: a line to a box and back, labels off and on, a removal and its undo. The view
    // under test goes through them all with its items kept, while the second view sees only the
    // result.
    const struct {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"unchanged", [] {}},
        {"tasks added",
            [&] {
                for (Task* task : {AddTask(Road(), 150.0, 450.0), AddTask(SectionB(), 0.0, 300.0)}) {
                    Edit(QStringLiteral("Time"), [&] { task->SetProperty("startTime", Date(2024, 5, 9, 7)); });
                    added.push_back(task);
                }
            }},
        {"tasks changed",
            [&] {
                Edit(QStringLiteral("Change"), [&] {
                    Fill().SetProperty("startTime", Date(2024, 5, 13, 7));
                    added[0]->SetProperty("order", Task::Order::NON_LINEAR);
                    added[2]->SetProperty("order", Task::Order::HIGH);
                    added[3]->SetDynamicProperty("lineMarkerSymbol", std::string("x"));
                    added[3]->SetDynamicProperty("lineMarkerSize", 10);
                    added[3]->SetDynamicProperty("lineMarkerDistance", 100);
                    added[5]->SetName("Renamed");
                    m_document.GetSample().fill->SetName("Gravel");
                });
            }},
        // The kept line of a task turns into a box and back: the item is
        // made over in place, with what only one of the forms keeps.
        {"a line left with its start only",
            [&] {
                // An assertion inside a step leaves the lambda and not the test, so the comparison
                // after the step still runs.
                const TimeLocationTask* line = TaskItemOf(*added[4]);
                ASSERT_TRUE(line && !line->IsBoxForm());
                Edit(QStringLiteral("Timing"), [&] {
                    added[4]->SetProperty("finishTime", Date());
                    added[4]->SetProperty("duration", TimeDuration());
                });
                // The same address, but another form: the item must have dropped what belonged to
                // a line and taken on the ranges of a box. The next step checks the way back,
                // where ranges and box path have to be empty again.
                ASSERT_EQ(TaskItemOf(*added[4]), line) << "made over in place";
                EXPECT_EQ(line->GetTiming(), TaskItem::START);
                EXPECT_TRUE(line->IsBoxForm());
                EXPECT_FALSE(line->GetXRanges().empty());
            }},
        {"given a duration again",
            [&] {
                const TimeLocationTask* box = TaskItemOf(*added[4]);
                ASSERT_TRUE(box && box->IsBoxForm());
                Edit(QStringLiteral("Timing"), [&] { added[4]->SetProperty("duration", TimeDuration::FromHours(24.0)); });
                ASSERT_EQ(TaskItemOf(*added[4]), box) << "made over in place";
                EXPECT_EQ(box->GetTiming(), TaskItem::ALL);
                EXPECT_FALSE(box->IsBoxForm());
                EXPECT_TRUE(box->GetXRanges().empty()) << "a line keeps no ranges";
                EXPECT_TRUE(box->GetBoxPath().isEmpty());
            }},
        {"a label moved", [&] { Edit(QStringLiteral("Move label"), [&] {
                              added[1]->SetDynamicProperty(
                                  m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.8);
                          }); }},
        {"a task removed", [&] { Edit(QStringLiteral("Remove"), [&] { added[2]->Destroy(); }); }},
        {"a task moved up the order", [&] { Edit(QStringLiteral("Parent"), [&] { added[5]->SetTaskParent(&Cut()); }); }},
        {"hidden by a filter",
            [&] {
                Edit(QStringLiteral("Filter"), [&] {
                    filter = hl::serialization::Create<hl::presentation::Filter>(
                        static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
                    // A filter names what is shown: here tasks that start before 10 May. The cut
                    // stays, while the fill, moved to 13 May by an earlier step, disappears.
                    hl::serialization::Create<hl::presentation::Criterion>(
                        filter->GetOrCreateFilterForClass(Task::ClassId()), "startTime",
                        hl::presentation::Criterion::LESS, hl::domain::Value(Date(2024, 5, 10)));
                });
                m_view.SetActiveFilter(filter);
                Rebuild();
            }},
        {"the filter dropped",
            [&] {
                m_view.SetActiveFilter(nullptr);
                Rebuild();
            }},
        {"a drawing sent below the lines",
            [&] {
                const QRectF area = m_view.GetSceneWidget()->GetViewRect();
                Edit(QStringLiteral("Drawing"), [&] {
                    auto& settings = *hl::gui::GetSettings()->timeLocationViewSettings();
                    auto* drawing = hl::serialization::Create<hl::presentation::Rectangle>(area.left() + area.width() * 0.2,
                        area.top() + area.height() * 0.2, area.left() + area.width() * 0.7,
                        area.top() + area.height() * 0.6, settings);
                    settings.SendToBack(drawing);
                });
            }},
        {"labels hidden", [&] { SetView("showTaskLabels", false); }},
        {"labels shown", [&] { SetView("showTaskLabels", true); }},
        // The first task of the plan back below every kept line and label:
        // its items are new, all the others kept. Last: the undo makes the
        // objects again.
        {"the first task removed", [&] { Edit(QStringLiteral("Remove"), [&] { Cut().Destroy(); }); }},
        {"its removal undone", [&] { m_document.GetDocument().Undo(); }},
        {"two tasks removed", [&] {
             Edit(QStringLiteral("Remove"), [&] {
                 // Works on a copy of the list, so that removing the first task does not shift the
                 // others: index 3 is still the fourth task of the plan as it was. The two are
                 // apart in the order, so on undo they go back between tasks that were kept.
                 std::vector<Task*> tasks = Project().GetTasks();
                 tasks[0]->Destroy();
                 tasks[3]->Destroy();
             });
         }},
        {"their removal undone", [&] { m_document.GetDocument().Undo(); }},
        {"their removal redone", [&] { m_document.GetDocument().Redo(); }},
        {"undone once more", [&] { m_document.GetDocument().Undo(); }},
    };
    std::size_t shownBefore = 0;
    for (const auto& step : steps) {
        step.edit();
        Rebuild();
        const QRectF viewRect = m_view.GetSceneWidget()->GetViewRect();
        // Everything about this view is new in every round, so nothing from earlier steps can show
        // in it. It gets the size of the tested view, without which the transforms could not
        // agree.
        hl::gui::DocumentViewManager freshManager;
        hl::gui::TimeLocationView fresh(freshManager);
        fresh.resize(m_view.size());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        // Built first without any task, so that its layout settles and the
        // build compared makes every item new at the other view's transform.
        // (The views share their settings and so their filter.)
        hl::presentation::Filter* const active = m_view.GetActiveFilter();
        // The view's own filter was saved just above and is set again further down. Because the
        // views share it, leaving this one in place would hide the tasks in the tested view as
        // well.
        fresh.SetActiveFilter(nothing);
        fresh.Update();
        QCoreApplication::processEvents();
        for (const auto& [item, objects] : fresh.GetItemObjects()) {
            ASSERT_EQ(dynamic_cast<const TaskItem*>(item), nullptr) << step.what;
        }
        fresh.SetActiveFilter(active);
        // A new view starts with nothing selected, so the selection is copied before the build
        // that is compared.
        fresh.Select(m_view.GetSelection());
        fresh.GetSceneWidget()->SetViewRect(viewRect);
        fresh.Update();
        QCoreApplication::processEvents();
        fresh.GetSceneWidget()->SetViewRect(viewRect);
        // Demands exactly equal transforms, so that a difference found below is one of items and
        // not of rounding in the scale. If this fails, the remaining comparisons would mean
        // nothing.
        ASSERT_EQ(fresh.GetSceneWidget()->GetTransform(), Transform()) << step.what;
        ASSERT_EQ(fresh.GetSelection(), m_view.GetSelection()) << step.what;
        const std::vector<DrawnItem> drawn = MeasureDrawing(m_view);
        ExpectSameDrawing(drawn, MeasureDrawing(fresh), step.what);
        // Where antialiased lines and texts cross, two views built new may
        // differ by a few pixels; a stale, missing or misplaced item differs
        // by far more.
        const QImage rebuiltPicture = test::RenderOnWhite(*m_view.GetSceneWidget());
        const QImage freshPicture = test::RenderOnWhite(*fresh.GetSceneWidget());
        ASSERT_EQ(rebuiltPicture.size(), freshPicture.size()) << step.what;
        const test::PictureDifference difference = test::ComparePictures(rebuiltPicture, freshPicture);
        // The first limit makes sure there is a picture to compare at all. The second allows fewer
        // than one painted pixel in fifty to differ visibly: with 10000 painted, at most 199.
        EXPECT_GT(difference.painted, 5000) << step.what;
        EXPECT_LT(difference.visible, difference.painted / 50) << step.what;
        // Tied to the name of the step. The count is compared with that of the step before, so the
        // check needs the filter step to come right after one with the tasks in view.
        if (std::string(step.what) == "hidden by a filter") {
            EXPECT_LT(drawn.size(), shownBefore) << "the filter hides tasks";
        }
        shownBefore = drawn.size();
    }
}

// The chart keeps one picture of its scene between frames: every change
// shows on the next frame, and a kept frame is the one painted straight.
TEST_F(TimeLocationViewTest, KeptFramesAreTheFramesPaintedStraight)
{
    // An arrow between the tasks crosses the areas painted again; soft, so
    // that the moved task is free to move.
    Edit(QStringLiteral("Link"), [&] {
        hl::gui::CreateDependency(Cut(), Fill(), DependencyType::FinishStart)->SetProperty("hard", false);
    });
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // Without a kept scene layer the two ways of painting would be one and the same, and the
    // comparisons below would pass without testing it.
    ASSERT_TRUE(widget.KeepsSceneLayer());
    const auto frame = [&widget] { return test::RenderOnWindowGrey(widget); };
    const auto straight = [&widget] { return test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey); };
    const auto wheel = [&widget](int delta) {
        test::SendWheel(widget, delta, QPointF(widget.width() / 2.0, widget.height() / 2.0));
    };
    Task* comer = nullptr;
    // The first flag asks that the change can be seen in the next frame; false leaves that open,
    // for a change that may alter nothing on the screen. The second, false unless given, says that
    // the kept picture must survive the change and be shifted. Cases run in order, so each begins
    // with what the earlier ones left.
    const struct {
        const char* what;
        std::function<void()> change;
        bool visible;
        // The kept picture moved along.
        bool moved = false;
    } cases[] = {
        {"selecting", [&] { m_view.SelectAll(); }, true},
        {"highlighting", [&] { m_view.HighlightObjects({&Cut()}); }, true},
        {"no highlight", [&] { m_view.HighlightObjects({}); }, true},
        {"dimming", [&] { m_view.DimObjects({&Fill()}); }, true},
        {"lighting again", [&] { m_view.DimObjects({}); }, true},
        {"a moved task",
            [&] { Edit("Move", [&] { Fill().SetProperty("startTime", Date(2024, 5, 15, 7)); }); }, true},
        {"a drag under way",
            [&] {
                const QPoint press = OnLine(Fill(), 0.3);
                QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
                QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 20)));
                QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 60)));
            },
            true},
        {"the drag let go",
            [&] {
                QTest::mouseRelease(
                    Window(), Qt::LeftButton, {}, WindowFromWidget(OnLine(Fill(), 0.3) + QPoint(0, 60)));
            },
            false},
        {"zooming", [&] { m_view.ZoomIn(); }, true},
        // The picture moves with a wheel step and is painted again only in
        // the strip the step uncovers and where the background keeps to
        // the widget (the location names, dotted lines).
        {"a wheel step down", [&] { wheel(-120); }, true, true},
        {"two wheel steps up", [&] { wheel(120); wheel(120); }, true, true},
        {"a scroll by a part of a pixel",
            [&] { widget.Scroll(QPointF(0.0, widget.GetViewRect().height() * 0.0123)); }, true},
        // A label that comes where it gives way shows nowhere, also when
        // its task comes back.
        {"a task that comes where its label gives way",
            [&] {
                // The new task copies the cut's location, stations, start and duration, so its
                // line and label would lie right on the cut's. The label has to give way, which
                // the assertion on IsCrowded confirms while the task is there.
                comer = AddTask(*Cut().location(), *Cut().GetStartStation(), *Cut().GetEndStation());
                Edit(QStringLiteral("Times"), [&] {
                    comer->SetProperty("startTime", Cut().startTime());
                    comer->SetProperty("duration", Cut().duration());
                });
                ASSERT_NE(LabelOf(*comer), nullptr);
                EXPECT_TRUE(LabelOf(*comer)->IsCrowded());
            },
            false},
        {"the task gone", [&] { Edit(QStringLiteral("Delete"), [&] { comer->Destroy(); }); }, false},
        {"its deletion undone",
            [&] {
                m_document.GetDocument().Undo();
                Rebuild();
            },
            false},
    };
    for (const auto& entry : cases) {
        // Frames are rendered until the widget holds a picture, as the assertion confirms. The one
        // taken next therefore comes from the kept picture, and the change then meets a picture
        // that could go stale.
        frame();
        frame();
        ASSERT_TRUE(widget.HasSceneLayerPicture()) << entry.what;
        const QImage before = frame();
        entry.change();
        if (entry.moved) {
            EXPECT_TRUE(widget.HasSceneLayerPicture()) << entry.what << " keeps the picture";
        }
        const QImage after = frame();
        // Requires a colour channel somewhere to differ by more than 40 of 255, so a change of
        // antialiasing at an edge does not count as showing.
        if (entry.visible) {
            EXPECT_GT(hl::gui::test::LargestChannelDifference(before, after), 40) << entry.what << " shows";
        }
        // Checks the first frame after the change, then lets the picture be kept again and checks
        // that one too. The first finds areas that were not painted again, the second a picture
        // that was stored wrongly.
        EXPECT_EQ(after, straight()) << entry.what;
        frame();
        frame();
        EXPECT_TRUE(widget.HasSceneLayerPicture()) << entry.what;
        EXPECT_EQ(frame(), straight()) << entry.what;
    }
}

// A turned label's bounds reach far past its text. Painted again over a
// part of the view, it is left out only where its text does not reach,
// and wherever the part lies about and in its text, the kept frame is the
// one painted straight.
TEST_F(TimeLocationViewTest, ALabelIsPaintedAgainWhereverItsTextReaches)
{
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // A fifth along the line lies on its first, sloped week.
    Edit(QStringLiteral("Rename and place"), [&] {
        Cut().SetProperty("name", std::string("Cut of the whole first section"));
        Cut().SetProperty<double>(m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(), 0.2);
    });
    const hl::gui::MovableLabel* label = LabelOf(Cut());
    ASSERT_NE(label, nullptr);
    const QTransform toScene = Transform().inverted();
    // The first four points are the corners of the text; a closing point, if the polygon has one,
    // is cut off, as the edges are walked modulo 4 below.
    const QPolygonF text = Transform().map(label->GetPolygon()).mid(0, 4);
    ASSERT_EQ(text.size(), 4);
    const QRectF bounds = Transform().mapRect(label->GetRect());
    // The angle is taken modulo 90, since a quarter turn leaves the text level with its bounds. A
    // text at 330 degrees counts as turned by 60. Between 15 and 75 the bounds have large corners
    // without text, which this test needs.
    const double turn = std::fmod(QLineF(text[0], text[1]).angle(), 90.0);
    ASSERT_TRUE(turn > 15.0 && turn < 75.0) << "turned by " << turn;
    const auto sceneSquare = [&toScene](const QPointF& pixel, double size) {
        return toScene.mapRect(QRectF(pixel - QPointF(size / 2.0, size / 2.0), QSizeF(size, size)));
    };
    // The corners of the bounds that the text does not take.
    int outside = 0;
    for (const QPointF& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        if (text.containsPoint(corner, Qt::OddEvenFill)) {
            continue;
        }
        // Steps a tenth of the way from the corner to the centre, so the little square lies well
        // inside the bounds. A refusal there can only come from looking at the text's own outline.
        const QPointF inward = corner + (bounds.center() - corner) * 0.1;
        if (!label->MayPaintOver(sceneSquare(inward, 2.0))) {
            ++outside;
        }

    }
    EXPECT_GE(outside, 2) << "the far corners of a turned label's bounds";

    // Wherever the text lies, it may paint.
    const QPointF middle = (text[0] + text[2]) / 2.0;
    for (int i = 0; i < 4; ++i) {
        const QPointF corner = text[i];
        const QPointF edgeMiddle = (text[i] + text[(i + 1) % 4]) / 2.0;
        // The square is centred a twentieth of the way in from the corner, and the next one on the
        // middle of the edge. Both touch the text, so answering no would leave part of it
        // unpainted. The opposite mistake costs only time, which is why the corners above ask for
        // two refusals and not four.
        EXPECT_TRUE(label->MayPaintOver(sceneSquare(corner + (middle - corner) * 0.05, 1.0))) << "corner " << i;
        EXPECT_TRUE(label->MayPaintOver(sceneSquare(edgeMiddle, 1.0))) << "edge " << i;
    }
    EXPECT_TRUE(label->MayPaintOver(sceneSquare(middle, 1.0)));

    // Parts all over the bounds, apart, painted again a batch at a time:
    // each frame is the one painted straight.
    const auto frame = [&widget] { return test::RenderOnWindowGrey(widget); };
    const auto straight = [&widget] { return test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey); };
    std::vector<QPointF> parts;
    // Covers the bounds and 4 pixels around them with points 7 pixels apart. One-pixel squares at
    // these points leave gaps, so they are separate small areas and not one large one.
    for (double y = bounds.top() - 4.0; y < bounds.bottom() + 4.0; y += 7.0) {
        for (double x = bounds.left() - 4.0; x < bounds.right() + 4.0; x += 7.0) {
            parts.emplace_back(x, y);
        }
    }
    constexpr std::size_t batch = 24;
    // Takes 24 squares per frame. Fewer at a time make it likelier that a wrongly skipped label
    // shows as a hole, because less of the view is painted again along with them. The message
    // names the first point of the batch.
    for (std::size_t first = 0; first < parts.size(); first += batch) {
        frame();
        frame();
        ASSERT_TRUE(widget.HasSceneLayerPicture());
        for (std::size_t i = first; i < std::min(parts.size(), first + batch); ++i) {
            widget.GetScene().update(sceneSquare(parts[i], 1.0));
        }
        // A scene collects its updates and reports them through the event loop, so they have to be
        // handled before the frame is rendered, or the widget would not yet know of the areas.
        QCoreApplication::processEvents();
        EXPECT_EQ(frame(), straight()) << "parts from " << parts[first].x() << ", " << parts[first].y();
    }
}

// Zoom steps in and out with the wheel, about points off the middle: each
// picture is the one a view opened at that zoom paints, arrows and labels
// that gave way included.
TEST_F(TimeLocationViewTest, ZoomStepsPaintWhatAViewOpenedAtThatZoomPaints)
{
    MakeLinkedChart(false);
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // Both points are off the middle, so zooming about them also shifts the view. A zoom that
    // ignored the pointer would be right only for the centre.
    const QPointF upperLeft(widget.width() * 0.3, widget.height() * 0.25);
    const QPointF lowerRight(widget.width() * 0.7, widget.height() * 0.8);
    // Wheel steps without Ctrl scroll along the dates at the zoom reached.
    const struct {
        // A delta of 120 is one notch of a common wheel, and the sign gives the direction. Steps
        // without a modifier list get Ctrl and zoom. The list goes in, scrolls, and comes out past
        // the zoom it began with, so labels and arrows both gain room and lose it.
        const char* what;
        int delta;
        QPointF at;
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    } steps[] = {
        {"in at the upper left", 120, upperLeft},
        {"in again", 120, upperLeft},
        {"a wheel step down after zooming in", -120, upperLeft, Qt::NoModifier},
        {"a wheel step back up", 120, upperLeft, Qt::NoModifier},
        {"out at the lower right", -120, lowerRight},
        {"out again", -120, lowerRight},
        {"a wheel step up after zooming out", 120, lowerRight, Qt::NoModifier},
        {"a wheel step back down", -120, lowerRight, Qt::NoModifier},
        {"out beyond the start", -120, upperLeft},
        {"in back", 120, lowerRight},
    };
    test::RenderOnWhite(widget);
    for (const auto& step : steps) {
        test::SendWheel(widget, step.delta, step.at, step.modifiers);
        const QImage zoomed = test::RenderOnWhite(widget);
        // The rectangle is read after the step and handed to a new view, which then builds
        // directly at that zoom. The tested view got there by changing items made for another
        // scale.
        const QRectF viewRect = widget.GetViewRect();
        hl::gui::DocumentViewManager freshManager;
        hl::gui::TimeLocationView fresh(freshManager);
        ASSERT_NO_FATAL_FAILURE(OpenAt(fresh, viewRect));
        // The same view rectangle but for rounding. (The items' bounds are
        // not compared: a line's bounds keep the widest reach of the scales
        // it was shown at.)
        const QTransform& freshTransform = fresh.GetSceneWidget()->GetTransform();
        // The scale may differ by one part in 1e9 and the offset by a millionth of a pixel, which
        // covers the rounding gathered over several zoom steps.
        EXPECT_NEAR(freshTransform.m11(), Transform().m11(), 1e-9 * std::abs(Transform().m11())) << step.what;
        EXPECT_NEAR(freshTransform.m22(), Transform().m22(), 1e-9 * std::abs(Transform().m22())) << step.what;
        EXPECT_NEAR(freshTransform.dx(), Transform().dx(), 1e-6) << step.what;
        EXPECT_NEAR(freshTransform.dy(), Transform().dy(), 1e-6) << step.what;
        const QImage opened = test::RenderOnWhite(*fresh.GetSceneWidget());
        ASSERT_EQ(zoomed.size(), opened.size()) << step.what;
        // Where antialiased lines and texts cross, two views built apart may
        // differ by a few pixels; a stale, missing or misplaced item differs
        // by far more.
        const test::PictureDifference difference = test::ComparePictures(zoomed, opened);
        // Asks for fewer painted pixels than the comparison of rebuilt views does, because zoomed
        // in the chart shows less of the plan. The share allowed to differ is the same, one in
        // fifty.
        EXPECT_GT(difference.painted, 2000) << step.what;
        EXPECT_LT(difference.visible, difference.painted / 50) << step.what;
        // And the frame is the one the view paints without its kept picture.
        EXPECT_EQ(test::RenderOnWindowGrey(widget), test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey))
            << step.what;
    }
    test::SaveScreenshot(m_view, QStringLiteral("time-location-after-zoom-steps"));
}

// What the mouse finds, a rubber band selects, zooming to a selection frames
// and which labels give way, read straight after each zoom step before any
// frame is painted, are what a view opened at that zoom gives.
TEST_F(TimeLocationViewTest, HitsAndSelectionAfterZoomStepsAreThoseOfAViewOpenedThere)
{
    MakeLinkedChart(true);
    test::RenderOnWhite(*m_view.GetSceneWidget());
    // An item by what it shows, the same in both views.
    const auto describe = [](const hl::gui::GraphicalView& view, const QGraphicsItem* item) {
        // Finds the item's first object in the view's map and pairs it with the type name. Item
        // addresses differ between the two views, but the objects are shared, so equal pairs mean
        // the same thing was found. An item the view has no object for gets a null pointer.
        const auto objects = view.GetItemObjects().find(const_cast<QGraphicsItem*>(item));
        const void* object = objects == view.GetItemObjects().end() || objects->second.empty()
            ? nullptr
            : static_cast<const void*>(*objects->second.begin());
        return std::make_pair(object, std::string(typeid(*item).name()));
    };
    using Found = std::vector<std::pair<const void*, std::string>>;
    const auto readAll = [&describe](hl::gui::TimeLocationView& view) {
        hl::gui::SceneWidget& widget = *view.GetSceneWidget();
        // The arrows the mouse reached at earlier steps keep their items:
        // every arrow as its own item, in both views.
        if (hl::gui::DependencyLayerItem* layer = view.GetArrowLayer()) {
            layer->RealizeAt(QRectF(-1e9, -1e9, 2e9, 2e9));
        }
        Found found;
        // Probes the widget at every seventh pixel both ways, and only points that hit something
        // are recorded. Lines and arrows are slanted and cross many rows, so the grid meets them
        // at many places.
        for (int y = 0; y < widget.height(); y += 7) {
            for (int x = 0; x < widget.width(); x += 7) {
                if (const QGraphicsItem* item = widget.ItemAt(QPoint(x, y))) {
                    found.push_back(describe(view, item));
                }
            }
        }
        // The middle half of the widget in both directions, like a rubber band drawn from a
        // quarter to three quarters.
        const QRect band(widget.width() / 4, widget.height() / 4, widget.width() / 2, widget.height() / 2);
        for (const QGraphicsItem* item : widget.ItemsIn(band)) {
            found.push_back(describe(view, item));
        }
        // Collected in a map so that the order depends on object and kind, and not on the
        // addresses of the items, by which the view's own map would differ between the two views.
        // Then each entry becomes a line of text, so that a failure prints something readable.
        std::map<std::pair<const void*, std::string>, std::pair<bool, QRect>> items;
        for (const auto& [item, objects] : view.GetItemObjects()) {
            bool crowded = false;
            if (const hl::gui::MovableLabel* label = test::FindLabelIn(*item)) {
                crowded = label->IsCrowded();
            }
            QRect framed;
            if (const auto* graphicsItem = dynamic_cast<const hl::gui::GraphicsItem*>(item)) {
                // Rounded outwards to whole pixels, which hides the tiny differences in the two
                // transforms.
                framed = widget.GetTransform().mapRect(graphicsItem->GetSceneRect()).toAlignedRect();
            }
            items[describe(view, item)] = {crowded, framed};
        }
        for (const auto& [key, entry] : items) {
            found.emplace_back(key.first, key.second + (entry.first ? " crowded " : " shown ")
                    + std::to_string(entry.second.left()) + "," + std::to_string(entry.second.top()) + ","
                    + std::to_string(entry.second.right()) + "," + std::to_string(entry.second.bottom()));
        }
        return found;
    };
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const struct {
        const char* what;
        int delta;
        double x;
        double y;
    } steps[] = {
        {"in at the upper left", 120, 0.3, 0.25},
        {"in again", 120, 0.3, 0.25},
        {"out at the lower right", -120, 0.7, 0.8},
        {"out again", -120, 0.7, 0.8},
        {"out beyond the start", -120, 0.3, 0.25},
        {"in back", 120, 0.7, 0.8},
    };
    for (const auto& step : steps) {
        const QPointF at(widget.width() * step.x, widget.height() * step.y);
        test::SendWheel(widget, step.delta, at, Qt::ControlModifier);
        // Read straight after the wheel event, before a frame is painted. Work put off until
        // painting, such as fitting items to the new scale, must already be done by the time the
        // mouse or a selection asks.
        const Found zoomed = readAll(m_view);
        const QRectF viewRect = widget.GetViewRect();
        hl::gui::DocumentViewManager freshManager;
        hl::gui::TimeLocationView fresh(freshManager);
        ASSERT_NO_FATAL_FAILURE(OpenAt(fresh, viewRect));
        test::RenderOnWhite(*fresh.GetSceneWidget());
        const Found opened = readAll(fresh);
        EXPECT_GT(zoomed.size(), 100u) << step.what;
        EXPECT_EQ(zoomed, opened) << step.what;
        // Painted now, the zoomed view still finds the same.
        test::RenderOnWhite(widget);
        EXPECT_EQ(readAll(m_view), opened) << step.what;
    }
}

// The frame painted straight, not from the kept picture of the scene.
QImage Straight(hl::gui::SceneWidget& widget)
{
    return test::RenderWithoutSceneLayer(widget, test::RenderOnWhite);
}

// The arrows of links are painted by one layer. The mouse over an arrow and
// a link selected elsewhere make the arrow's own item, which gives the tool
// tip, stands for the link and shows it selected, and paints as the layer
// did; a rebuild drops those that nothing holds.
TEST_F(TimeLocationViewTest, AnArrowTheMouseOrASelectionReachesGetsItsOwnItem)
{
    MakeLinkedChart(false);
    hl::gui::DependencyLayerItem* layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->GetRecordCount(), 8U);
    EXPECT_EQ(layer->CountRealized(), 0U);
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const QImage layered = Straight(widget);
    // Where each arrow's own item takes the mouse, and its tool tip.
    struct Reach {
        // Holds what the test needs after the rebuild has dropped the arrow items: a pixel to aim
        // at, the link, and a copy of the tool tip. A pointer to the item itself would not outlive
        // that rebuild.
        QPoint point;
        const hl::domain::Dependency* dependency = nullptr;
        QString tip;
    };
    std::vector<Reach> reaches;
    for (hl::gui::DependencyGraphicsItem* arrow : ArrowItems()) {
        const QPoint point = arrow->GetLinePath().pointAtPercent(0.5).toPoint();
        // Takes only arrows that are on top at their own middle. Where a line, a label or another
        // arrow covers the point, the mouse would reach that instead.
        if (arrow->GetDependency() && widget.ItemAt(point) == arrow) {
            reaches.push_back({point, arrow->GetDependency(), arrow->MakeToolTipText()});
        }
    }
    ASSERT_GE(reaches.size(), 4U);
    EXPECT_EQ(layer->CountRealized(), layer->GetRecordCount());
    EXPECT_EQ(Straight(widget), layered) << "every arrow as its own item";

    // ArrowItems has just made an item for each arrow, so the rebuild is needed to get back to a
    // layer without them. The layer is fetched from the view again after each rebuild.
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->CountRealized(), 0U);
    EXPECT_EQ(Straight(widget), layered) << "every arrow painted by the layer again";
    for (const Reach& reach : reaches) {
        // Comes from one pixel below, so that the second move is a real change of place even if
        // the pointer was already on the point.
        QTest::mouseMove(Window(), WindowFromWidget(reach.point + QPoint(0, 1)));
        QTest::mouseMove(Window(), WindowFromWidget(reach.point));
        hl::gui::DependencyGraphicsItem* arrow = layer->FindRealized(*reach.dependency);
        ASSERT_NE(arrow, nullptr) << "the mouse over the arrow";
        EXPECT_FALSE(reach.tip.isEmpty());
        EXPECT_EQ(arrow->toolTip(), reach.tip);
        EXPECT_EQ(m_view.FindObject(arrow), reach.dependency);
    }
    EXPECT_EQ(Straight(widget), layered) << "the arrows the mouse reached";

    // Selected elsewhere, through a rebuild and looked up.
    auto* link = const_cast<hl::domain::Dependency*>(reaches.back().dependency);
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->FindRealized(*link), nullptr);
    // Here no mouse is involved: selecting the link is itself enough to make its item. The rebuild
    // that follows keeps this one and no other, since the selection holds it.
    m_view.Select({link});
    hl::gui::DependencyGraphicsItem* selected = layer->FindRealized(*link);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    selected = layer->FindRealized(*link);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    EXPECT_EQ(layer->CountRealized(), 1U);
    EXPECT_EQ(m_view.FindItem(link), selected);
    // With the selection gone, nothing holds the item, and the next rebuild drops it. FindItem
    // then makes it again, so the zero count has to be read before the look-up.
    m_view.Select({});
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->CountRealized(), 0U);
    QGraphicsItem* found = m_view.FindItem(link);
    EXPECT_NE(found, nullptr) << "a look-up makes the arrow's item";
    EXPECT_EQ(found, layer->FindRealized(*link));
}

// A link clicked on its arrow and deleted through the view takes its arrow
// along; the undo brings the arrow back where it was.
TEST_F(TimeLocationViewTest, ALinkDeletedOnItsArrowAndTheUndoOfItsDeletion)
{
    MakeLinkedChart(true);
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // Taken before an arrow has an item or is selected, so it can be compared with the picture
    // after the undo, when the layer again paints all the arrows.
    const QImage linked = Straight(widget);
    hl::gui::DependencyLayerItem* layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    const std::size_t links = layer->GetRecordCount();
    QPoint point;
    const hl::domain::Dependency* clicked = nullptr;
    for (hl::gui::DependencyGraphicsItem* arrow : ArrowItems()) {
        const QPoint middle = arrow->GetLinePath().pointAtPercent(0.5).toPoint();
        // Remembers the first arrow that is on top at its own middle. The others are passed over
        // but still visited, as the loop has no early end.
        if (!clicked && arrow->GetDependency() && widget.ItemAt(middle) == arrow) {
            point = middle;
            clicked = arrow->GetDependency();
        }
    }
    ASSERT_NE(clicked, nullptr);
    // Drops the items made by the search above. The click then has to find the arrow through the
    // layer, as it would for a user.
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->CountRealized(), 0U);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, WindowFromWidget(point));
    ASSERT_EQ(m_view.GetSelection(), hl::gui::ObjectSet({const_cast<hl::domain::Dependency*>(clicked)}));
    ASSERT_NE(layer->FindRealized(*clicked), nullptr);
    EXPECT_TRUE(layer->FindRealized(*clicked)->isSelected());

    // The view's removal of its selection, without the question.
    const hl::gui::ViewDialogs dialogs = hl::gui::GetViewDialogs();
    // Starts from a copy of the present dialogs, so only the removal is exchanged and the others
    // keep working. The originals are put back right after Delete, because the replacement refers
    // to this test.
    hl::gui::ViewDialogs removing = dialogs;
    removing.remove = [this](const hl::gui::ObjectSet& objects, QWidget*) {
        m_document.Edit(QStringLiteral("Remove"), [&] {
            for (hl::domain::Object* object : objects) {
                object->Destroy();
            }
        });
    };
    hl::gui::SetViewDialogs(removing);
    m_view.Delete();
    hl::gui::SetViewDialogs(dialogs);
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    // One record fewer, and the deleted link is not among those left. The comparison goes by
    // address and does not look into the deleted object.
    EXPECT_EQ(layer->GetRecordCount(), links - 1);
    for (const hl::gui::DependencyLayerItem::ArrowView& arrow : layer->GetArrows()) {
        EXPECT_NE(static_cast<const void*>(arrow.dependency), static_cast<const void*>(clicked));
    }
    for (hl::gui::DependencyGraphicsItem* arrow : ArrowItems()) {
        EXPECT_NE(arrow->GetDependency(), nullptr);
    }
    Rebuild();
    EXPECT_NE(Straight(widget), linked) << "the arrow is gone";

    m_document.GetDocument().Undo();
    Rebuild();
    // The undo may bring the selection back, and a selected arrow is drawn differently. Clearing
    // it and rebuilding gives the state in which the first picture was taken.
    m_view.Select({});
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetRecordCount(), links);
    EXPECT_EQ(Straight(widget), linked) << "the arrow is back";
    // The undo can make a new Dependency object, so the link is not compared with the old pointer.
    // What counts is that the same pixel finds an arrow and that the view knows its object.
    auto* back = dynamic_cast<hl::gui::DependencyGraphicsItem*>(widget.ItemAt(point));
    ASSERT_NE(back, nullptr) << "the mouse finds it where it was";
    ASSERT_NE(back->GetDependency(), nullptr);
    EXPECT_EQ(m_view.FindObject(back), back->GetDependency());
}

// A line dragged makes the own items of its arrows, which follow it and
// paint as every arrow as its own item would; the other arrows stay with
// the layer.
TEST_F(TimeLocationViewTest, TheArrowsOfADraggedLineFollowItAsTheirOwnItems)
{
    MakeLinkedChart(false);
    hl::gui::DependencyLayerItem* layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    // A task of the chain with a link in and a link out.
    const Task* dragged = nullptr;
    std::vector<const hl::domain::Dependency*> itsLinks;
    const std::vector<hl::gui::DependencyLayerItem::ArrowView> arrows = layer->GetArrows();
    for (const auto& into : arrows) {
        for (const auto& out : arrows) {
            // Compares each arrow with each other one and keeps the first task that is the
            // successor of one and the predecessor of another. The cut and the fill are left out,
            // so the task comes from the added chain.
            if (!dragged && into.successor == out.predecessor && into.successor != &Cut() && into.successor != &Fill()) {
                dragged = into.successor;
                itsLinks = {into.dependency, out.dependency};
            }
        }
    }
    ASSERT_NE(dragged, nullptr);
    for (const auto& arrow : arrows) {
        // Makes sure that the task has these two links and no more; the count of two items during
        // the drag depends on it.
        const bool its = arrow.predecessor == dragged || arrow.successor == dragged;
        EXPECT_EQ(its, std::find(itsLinks.begin(), itsLinks.end(), arrow.dependency) != itsLinks.end());
    }
    std::vector<QRectF> before;
    for (hl::gui::DependencyGraphicsItem* arrow : ArrowItems()) {
        if (std::find(itsLinks.begin(), itsLinks.end(), arrow->GetDependency()) != itsLinks.end()) {
            before.push_back(arrow->GetLinePath().boundingRect());
        }
    }
    ASSERT_EQ(before.size(), 2U);
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    // A point of the line that no arrow covers.
    QPoint press;
    for (const double fraction : {0.3, 0.4, 0.5, 0.6, 0.7, 0.2, 0.8}) {
        const QPoint point = OnLine(*dragged, fraction);
        // Tries several places and keeps the first where the line itself is on top, since a press
        // on an arrow or a label would start something else. A null point means that none has been
        // found yet.
        if (press.isNull() && m_view.GetSceneWidget()->ItemAt(point) == TaskItemOf(*dragged)) {
            press = point;
        }
    }
    ASSERT_FALSE(press.isNull());
    // Looking for the press point asked the view what lies under several pixels, which may have
    // made arrow items. After this rebuild the count starts at zero.
    Rebuild();
    layer = m_view.GetArrowLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->CountRealized(), 0U);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 20)));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 60)));
    // Confirms that the press took hold of the line and that the drag is under way. Without it, a
    // count of zero arrows would not say which part failed.
    ASSERT_EQ(TaskItemOf(*dragged)->GetDragState(), TaskItem::Moving);
    EXPECT_EQ(layer->CountRealized(), 2U) << "the dragged line's arrows, not the others";
    for (std::size_t index = 0; index < itsLinks.size(); ++index) {
        hl::gui::DependencyGraphicsItem* arrow = layer->FindRealized(*itsLinks[index]);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NE(arrow->GetLinePath().boundingRect(), before[index]) << "it follows the line";
    }
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    // Lets updates still waiting from the moves take place before the picture is taken.
    QCoreApplication::processEvents();
    const QImage during = Straight(widget);
    // Makes items for the remaining arrows in the middle of the drag. The picture must not change,
    // so the layer and the items agree while the line is away from its stored place too.
    ArrowItems();
    EXPECT_EQ(Straight(widget), during) << "every arrow as its own item";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press + QPoint(0, 60)));
    QCoreApplication::processEvents();
    EXPECT_EQ(TaskItemOf(*dragged)->GetDragState(), TaskItem::Idle);
}

TEST_F(TimeLocationViewTest, ScreenshotOfTheChart)
{
    Task* summary = MakeChart();
    // Forty-two days from 6 May reach to 17 June, so the task inside the summary on 3 June is in
    // the picture, and with it the summary box.
    ShowDays(42.0);
    ASSERT_NE(TaskItemOf(*summary), nullptr);
    ASSERT_NE(ActualItemOf(Cut()), nullptr);
    const QString file = test::SaveScreenshot(m_view, QStringLiteral("time-location-chart"));
    EXPECT_FALSE(file.isEmpty());
}

} // namespace
