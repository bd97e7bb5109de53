/*
 * Draws the sample plan's lines through one layer item and compares the pictures, records and
 * routes with those of a plan drawn by an item per line. UseLayer switches between the two ways
 * and rebuilds, Frame renders the scene widget, and RecordOf turns a task into the index by which
 * the layer's look-ups go. Mouse tests aim at a record's path, so that aiming does not make an
 * item. Checks of GetRealized come before calls such as LabelOf or FindItem, because a look-up
 * makes the very item whose absence is tested.
 */
#include "PictureDifference.h"
#include "TimeLocationTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/TaskItem.h"
#include "gui/views/TimeLocationActualTask.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationTaskRecord.h"

#include "date/TimeDuration.h"
#include "domain/Dependency.h"
#include "domain/Task.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/ViewSettings.h"

#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::Task;
using hl::gui::TimeLocationTask;
using hl::gui::TimeLocationTaskLayerItem;
using DisplayMode = hl::presentation::ViewSettings::DisplayMode;

// The sample plan's lines painted by the task layer: what the user sees and
// reaches is what the lines' own items gave.
class TimeLocationTaskLayerTest : public test::TimeLocationViewFixture {
protected:
    // A threshold of 0 is reached by a plan of whatever size and the largest size_t by none that
    // fits into memory, so the two values force the layer on or off. The rebuild follows at the
    // same view rectangle, which lets the frames of the two ways be compared pixel by pixel.
    void UseLayer(bool layer)
    {
        m_view.SetTaskLayerThreshold(layer ? 0 : std::numeric_limits<std::size_t>::max());
        Rebuild();
    }
    // Needs a build with the layer on: the expectation records a failure but does not stop the
    // test, and the reference is taken right after it. Tests call this again after a rebuild
    // instead of holding on to the reference.
    TimeLocationTaskLayerItem& Layer()
    {
        TimeLocationTaskLayerItem* layer = m_view.GetTaskLayer();
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    // Searches the records in order and compares task addresses. The result is empty for a task
    // the layer holds no record of, and it is looked up again after a rebuild, since an index
    // belongs to the records of one build.
    std::optional<std::uint32_t> RecordOf(const Task& task)
    {
        TimeLocationTaskLayerItem& layer = Layer();
        for (std::uint32_t index = 0; index < layer.GetRecordCount(); ++index) {
            if (layer.GetRecord(index).task == &task) {
                return index;
            }
        }
        return std::nullopt;
    }
    // A pixel on the line the layer paints, at the fraction of its length,
    // found without making the task's item.
    QPoint OnRecordLine(const Task& task, double fraction)
    {
        const std::optional<std::uint32_t> index = RecordOf(task);
        EXPECT_TRUE(index.has_value());
        // The path is in scene units, so the fraction is one of scene length and not of pixels.
        // With a path 2.0 long, a fraction of 0.3 asks for the point 0.6 along it, which WidgetAt
        // then turns into a widget pixel.
        const QPainterPath path = Layer().GetRecord(*index).line.GetPath();
        return WidgetAt(path.pointAtPercent(path.percentAtLength(fraction * path.length())));
    }
    QImage Frame() { return test::RenderOnWhite(*m_view.GetSceneWidget()); }
};

TEST_F(TimeLocationTaskLayerTest, PaintsTheFramesTheLinesItemsPaint)
{
    for (const double days : {35.0, 7.0, 120.0}) {
        ShowDays(days);
        UseLayer(false);
        ASSERT_EQ(m_view.GetTaskLayer(), nullptr);
        // Both frames of a pair are taken at the same number of days, one build after the other.
        // The count of realized items is read before the layer's frame is rendered, so the picture
        // compared is painted from records alone.
        const QImage items = Frame();
        UseLayer(true);
        ASSERT_NE(m_view.GetTaskLayer(), nullptr);
        EXPECT_EQ(Layer().CountRealized(), 0U) << "nothing reached a line yet";
        EXPECT_EQ(Frame(), items) << days << " days";
    }
}

TEST_F(TimeLocationTaskLayerTest, AClickOnAPaintedLineSelectsItsTaskAndMakesItsItem)
{
    UseLayer(true);
    const std::optional<std::uint32_t> cut = RecordOf(Cut());
    ASSERT_TRUE(cut.has_value());
    ASSERT_EQ(Layer().GetRealized(*cut), nullptr);
    const QImage before = Frame();
    // Without steps DragPixels presses and releases on one pixel, which is a click.
    DragPixels(OnRecordLine(Cut(), 0.5), {});
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet {&Cut()});
    const TimeLocationTask* item = Layer().GetRealized(*cut);
    ASSERT_NE(item, nullptr) << "the click made the line's item";
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->GetLabel(), &*LabelOf(Cut())) << "the item holds the record's label";
    // The selection has to go before the rebuild, because a selected task keeps its item. The
    // index is then looked up again, and the last frame must equal the one taken before the click.
    m_view.Select({});
    Rebuild();
    EXPECT_EQ(Layer().GetRealized(*RecordOf(Cut())), nullptr) << "let go at the next build";
    EXPECT_EQ(Frame(), before);
}

TEST_F(TimeLocationTaskLayerTest, ADragAlongTheDatesMovesTheTask)
{
    UseLayer(true);
    const auto start = Cut().startTime();
    // A label that was not moved stands at 0.5 of its line, so the press at 0.3 is aimed at the
    // line itself and drags the task, not the label.
    const QPoint press = OnRecordLine(Cut(), 0.3);
    DragPixels(press, {press + QPoint(0, 20), press + QPoint(0, 60)});
    EXPECT_GT(Cut().startTime(), start) << "time runs down";
    // The build after the commit draws the moved task as a view built anew.
    Rebuild();
    const QImage moved = Frame();
    UseLayer(false);
    EXPECT_EQ(moved, Frame());
}

TEST_F(TimeLocationTaskLayerTest, ALabelSlidAlongAPaintedLineKeepsItsPlace)
{
    UseLayer(true);
    const std::optional<std::uint32_t> cut = RecordOf(Cut());
    ASSERT_TRUE(cut.has_value());
    const hl::gui::MovableLabel* label = Layer().GetRecord(*cut).label.get();
    ASSERT_NE(label, nullptr);
    const double before = label->GetPosition();
    const QPoint grip = WidgetAt(label->GetPolygon().boundingRect().center());
    DragPixels(grip, {grip + QPoint(0, 10), OnRecordLine(Cut(), 0.9)});
    EXPECT_EQ(LastStep(), "Move label");
    const std::string key = m_view.MakeSettingsKey(QStringLiteral("labelPosition")).toStdString();
    // The fallback of -1.0 lies outside the range of positions, so the comparison with the old
    // position also fails when the drag stored nothing.
    const double slid = Cut().GetProperty<double>(key, -1.0);
    EXPECT_GT(slid, before);
    Rebuild();
    ASSERT_NE(LabelOf(Cut()), nullptr);
    EXPECT_DOUBLE_EQ(LabelOf(Cut())->GetPosition(), slid);
}

TEST_F(TimeLocationTaskLayerTest, ABuildAfterAnEditKeepsTheRecordsOfUnchangedTasks)
{
    UseLayer(true);
    // Addresses stand for identity here: the same address after the edit means a kept record,
    // another one a record made again. The old pointers are compared and not followed, since the
    // record of the edited task may be gone.
    const hl::gui::TimeLocationTaskRecord* fill = &Layer().GetRecord(*RecordOf(Fill()));
    const hl::gui::TimeLocationTaskRecord* cut = &Layer().GetRecord(*RecordOf(Cut()));
    Edit(QStringLiteral("Duration"), [&] { Cut().SetProperty("duration", Cut().duration() + TimeDuration::FromHours(48.0)); });
    EXPECT_EQ(&Layer().GetRecord(*RecordOf(Fill())), fill) << "kept as it was";
    EXPECT_NE(&Layer().GetRecord(*RecordOf(Cut())), cut) << "made again";
    // What was kept and what changed paint as a build of items does.
    const QImage edited = Frame();
    UseLayer(false);
    EXPECT_EQ(edited, Frame());
}

TEST_F(TimeLocationTaskLayerTest, ASelectionMadeElsewhereMakesTheItemsOfItsTasks)
{
    UseLayer(true);
    const std::optional<std::uint32_t> fill = RecordOf(Fill());
    ASSERT_TRUE(fill.has_value());
    m_view.Select({&Fill()});
    const TimeLocationTask* item = Layer().GetRealized(*fill);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(Layer().GetRealized(*RecordOf(Cut())), nullptr) << "only the selected task's";
    const QGraphicsItem* found = m_view.FindItem(&Cut());
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(found, Layer().GetRealized(*RecordOf(Cut()))) << "a look-up makes it";
}

TEST_F(TimeLocationTaskLayerTest, ArrowsRunBetweenPaintedLinesAsBetweenTheirItems)
{
    Edit(QStringLiteral("Link"), [&] { hl::gui::CreateDependency(Cut(), Fill(), hl::domain::DependencyType::FinishStart); });
    UseLayer(false);
    const QImage items = Frame();
    UseLayer(true);
    ASSERT_NE(m_view.GetArrowLayer(), nullptr);
    EXPECT_EQ(Frame(), items);
    const std::uint32_t cut = *RecordOf(Cut());
    const std::uint32_t fill = *RecordOf(Fill());
    EXPECT_EQ(Layer().GetRealized(cut), nullptr) << "the link keeps no item of its ends";
    EXPECT_EQ(Layer().GetRealized(fill), nullptr);
    using hl::domain::DependencyHardness;
    using hl::domain::DependencyType;
    const QTransform transform = m_view.GetSceneWidget()->GetTransform();
    for (const DependencyType type :
        {DependencyType::FinishStart, DependencyType::StartStart, DependencyType::FinishFinish, DependencyType::StartFinish}) {
        for (const DependencyHardness hardness :
            {DependencyHardness::Hard, DependencyHardness::Soft, DependencyHardness::Material}) {
            // The first route is made before either end has an item, so it comes from the records.
            // RealizeEnd then makes both items, whose own route must be the same, and the layer is
            // asked once more now that they exist. Four types by three hardnesses give twelve
            // rounds.
            const std::vector<QPointF> route = Layer().MakeDependencyRoute(transform, cut, fill, type, hardness);
            const TimeLocationTask* from = static_cast<TimeLocationTask*>(Layer().RealizeEnd(cut));
            const TimeLocationTask* to = static_cast<TimeLocationTask*>(Layer().RealizeEnd(fill));
            EXPECT_EQ(route, from->MakeDependencyLine(transform, to, type, hardness))
                << static_cast<int>(type) << " " << static_cast<int>(hardness);
            EXPECT_EQ(Layer().MakeDependencyRoute(transform, cut, fill, type, hardness), route)
                << "the same through the items made";
        }
    }
    EXPECT_EQ(Layer().GetEndTask(cut), &Cut());
    EXPECT_EQ(Layer().GetRealizedEnd(fill), Layer().GetRealized(fill));
}

TEST_F(TimeLocationTaskLayerTest, ARecordsBoundsHoldItsLinesAtEveryScale)
{
    UseLayer(true);
    for (const double days : {35.0, 7.0, 120.0}) {
        ShowDays(days);
        Frame();
        for (std::uint32_t index = 0; index < Layer().GetRecordCount(); ++index) {
            const hl::gui::TimeLocationTaskRecord& record = Layer().GetRecord(index);
            const QRectF line = record.line.GetBoundsRect();
            // QRectF::contains answers false for a null rectangle, so a record without line bounds
            // is left out.
            if (!line.isNull()) {
                EXPECT_TRUE(record.GetRect().contains(line)) << days << " days, record " << index;
            }
        }
    }
    // Edges no float holds exactly, about zero and far from it: each rectangle
    // held, and those before it still.
    hl::gui::TimeLocationTaskRecord record(m_view, Cut(), {}, nullptr);
    // At 1e7 neighbouring floats are 1 apart, so 1e7 + 0.1 rounded to the nearest float becomes
    // 1e7 and a right edge kept that way would fall short of the rectangle. An edge kept in less
    // precision has to be rounded outwards to pass.
    const std::vector<QRectF> rects = {QRectF(QPointF(0.1, -0.1), QPointF(0.3, 1e-9)),
        QRectF(QPointF(-123456.789, 987654321.123), QPointF(-0.7, 987654322.456)),
        QRectF(QPointF(1.0 / 3.0, 2.0 / 3.0), QPointF(1e7 + 0.1, 1e7 + 0.3))};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        record.HoldRect(rects[i]);
        for (std::size_t held = 0; held <= i; ++held) {
            EXPECT_TRUE(record.GetRect().contains(rects[held])) << "after " << i << ", " << held;
        }
    }
}

TEST_F(TimeLocationTaskLayerTest, AnActualLineDotsItsOwnPenAlone)
{
    Edit(QStringLiteral("Actuals"), [&] {
        Cut().AddActual(0.0, 200.0, 1000.0, Date(2024, 5, 7, 7), Date(2024, 5, 10, 15));
        hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("displayMode", DisplayMode::PLAN_AND_ACTUALS);
    });
    UseLayer(true);
    const hl::gui::TimeLocationActualTask* actual = ActualItemOf(Cut());
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(actual->GetLine().GetPen().style(), Qt::DotLine);
    // The planned line of the task is drawn with the same look, solid.
    const std::optional<std::uint32_t> planned = RecordOf(Cut());
    ASSERT_TRUE(planned.has_value());
    const QPen& pen = Layer().GetRecord(*planned).line.GetPen();
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.color(), actual->GetLine().GetPen().color());
    // The edit gave actuals to the cut alone; the fill's line shows that the dotted style did not
    // spread to another task's pen.
    EXPECT_EQ(Layer().GetRecord(*RecordOf(Fill())).line.GetPen().style(), Qt::SolidLine);
}

} // namespace
