// A mass-haul view rebuilt after an edit keeps the items the edit left as
// they were and moves or makes the others: through an edit, its undo and its
// redo, what it then shows must be what a view opened afresh on the same
// plan shows, item by item and pixel by pixel.

#include "GraphicalViewTestSupport.h"
#include "PictureDifference.h"
#include "ViewTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulTaskLayerItem.h"
#include "gui/views/MassHaulView.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;

constexpr int ViewWidth = 900;
constexpr int ViewHeight = 700;

// A mass-haul view of its own manager, shown and built.
struct ShownView {
    ShownView()
    {
        view.resize(ViewWidth, ViewHeight);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.Update();
        QCoreApplication::processEvents();
    }
    // A manager holds one view of a kind.
    hl::gui::DocumentViewManager manager;
    hl::gui::MassHaulView view {manager};
};

std::string Describe(const QRectF& rect)
{
    std::ostringstream text;
    text.precision(17);
    text << "[" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << "]";
    return text.str();
}

std::string Describe(const QPointF& point)
{
    std::ostringstream text;
    text.precision(17);
    text << "(" << point.x() << "," << point.y() << ")";
    return text.str();
}

std::string IdOf(const hl::domain::Object* object)
{
    return object ? boost::uuids::to_string(object->GetObjectId()) : std::string("none");
}

// Each item of the scene in its stacking order: what it shows, where and
// how, as far as a build decides it.
std::vector<std::string> DescribeItems(const hl::gui::MassHaulView& view)
{
    std::vector<std::string> items;
    // Asked over an area, the scene sorts the items by how they stack; its
    // list of all keeps the order they came in.
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    for (QGraphicsItem* item : view.GetScene().items(everywhere, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
        std::ostringstream text;
        text.precision(17);
        // An arrow moved may keep bounds larger than a fresh one's, which
        // hold all it may reach: what it paints is told below.
        text << "z " << item->zValue() << " opacity " << item->opacity() << " visible " << item->isVisible()
             << " at " << Describe(item->pos()) << ": ";
        if (dynamic_cast<const hl::gui::MassHaulTask*>(item)) {
            // Told with the layer's records, where it stands among them.
            continue;
        }
        if (const auto* layer = dynamic_cast<const hl::gui::MassHaulTaskLayerItem*>(item)) {
            // Each task as it paints, whether the layer makes its item or not.
            for (std::uint32_t index = 0; index < layer->GetRecordCount(); ++index) {
                const hl::gui::MassHaulTaskRecord& record = layer->GetRecord(index);
                std::ostringstream task;
                task.precision(17);
                task << "z " << item->zValue() << " opacity " << layer->GetOpacity(index) << " visible "
                     << item->isVisible() << " at " << Describe(item->pos()) << ": task " << IdOf(record.task)
                     << " upper " << record.upper << " amounts " << record.inputKey << " rect "
                     << Describe(record.rect) << " scene " << Describe(record.GetSceneRect()) << " label "
                     << record.GetLabel(view).toStdString() << " offset " << layer->GetBaseOffset(record.upper);
                items.push_back(task.str());
            }
            continue;
        }
        if (const auto* arrow = dynamic_cast<const hl::gui::MassHaulHaul*>(item)) {
            text << "arrow";
            for (const hl::domain::Haul* haul : arrow->GetHauls()) {
                text << " " << IdOf(haul);
            }
            text << " from " << IdOf(arrow->GetSource().GetObject()) << " to "
                 << IdOf(arrow->GetDestination().GetObject()) << " level " << arrow->GetLevel() << " points "
                 << Describe(arrow->GetSourcePoint()) << Describe(arrow->GetDestinationPoint()) << " label "
                 << arrow->GetLabel().toStdString() << " in " << Describe(arrow->GetLabelRect()) << " pen "
                 << arrow->GetPen().widthF() << " route " << Describe(arrow->GetSceneRect());
        } else if (const auto* rect = dynamic_cast<const hl::gui::MassHaulRect*>(item)) {
            text << "rect " << IdOf(rect->GetObject()) << " lower " << rect->IsLower() << " "
                 << Describe(rect->GetRectangle());
        } else {
            text << "other";
        }
        items.push_back(text.str());
    }
    return items;
}

// The frame painted twice, as the second keeps the picture of the scene
// that the next rebuild mends and the arrows keep their paint.
QImage PaintTwice(const hl::gui::MassHaulView& view)
{
    test::RenderOnWhite(*view.GetSceneWidget());
    return test::RenderOnWhite(*view.GetSceneWidget());
}

// The rebuilt view as a fresh one: the same scale, items and picture.
void ExpectFreshView(const hl::gui::MassHaulView& view, const std::string& what)
{
    const QImage frame = test::RenderOnWhite(*view.GetSceneWidget());
    const ShownView fresh;
    EXPECT_EQ(view.GetAmountScale(), fresh.view.GetAmountScale()) << what;
    const std::vector<std::string> items = DescribeItems(view);
    const std::vector<std::string> freshItems = DescribeItems(fresh.view);
    EXPECT_EQ(items.size(), freshItems.size()) << what;
    for (std::size_t index = 0; index < std::min(items.size(), freshItems.size()); ++index) {
        EXPECT_EQ(items[index], freshItems[index]) << what << ", item " << index;
    }
    const QImage freshFrame = test::RenderOnWhite(*fresh.view.GetSceneWidget());
    ASSERT_EQ(frame.size(), freshFrame.size()) << what;
    EXPECT_EQ(test::ComparePictures(frame, freshFrame).worst, 0) << what;
}

std::vector<const hl::gui::MassHaulHaul*> ArrowsOf(const hl::gui::MassHaulView& view)
{
    std::vector<const hl::gui::MassHaulHaul*> arrows;
    for (QGraphicsItem* item : view.GetScene().items()) {
        if (const auto* arrow = dynamic_cast<const hl::gui::MassHaulHaul*>(item)) {
            arrows.push_back(arrow);
        }
    }
    return arrows;
}

// An arrow and where its ends attached.
struct EndPoints {
    const hl::gui::MassHaulHaul* arrow = nullptr;
    QPointF source;
    QPointF destination;
};

std::vector<EndPoints> EndPointsOf(const hl::gui::MassHaulView& view)
{
    std::vector<EndPoints> points;
    for (const hl::gui::MassHaulHaul* arrow : ArrowsOf(view)) {
        points.push_back({arrow, arrow->GetSourcePoint(), arrow->GetDestinationPoint()});
    }
    return points;
}

// The arrows of before still in the view whose ends attach elsewhere now.
std::size_t CountKeptWithMovedEnds(const std::vector<EndPoints>& before, const hl::gui::MassHaulView& view)
{
    const std::vector<const hl::gui::MassHaulHaul*> now = ArrowsOf(view);
    std::size_t count = 0;
    for (const EndPoints& points : before) {
        if (std::find(now.begin(), now.end(), points.arrow) != now.end()
            && (points.arrow->GetSourcePoint() != points.source
                || points.arrow->GetDestinationPoint() != points.destination)) {
            ++count;
        }
    }
    return count;
}

void AddPlannedHaul(Task& source, Task& destination, double quantity, double distance)
{
    const double sourceStart = *source.GetStartStation();
    const double sourceEnd = *source.GetEndStation();
    const double destinationStart = *destination.GetStartStation();
    const double destinationEnd = *destination.GetEndStation();
    hl::serialization::Create<hl::domain::Haul>(source, sourceStart, (sourceStart + sourceEnd) / 2.0, sourceEnd,
        destination, destinationStart, (destinationStart + destinationEnd) / 2.0, destinationEnd, quantity,
        *source.material(), nullptr, distance, hl::domain::Haul::Route(), hl::date::Date(), hl::date::Date(), false);
}

class MassHaulRebuildTest : public ::testing::Test {
protected:
    MassHaulRebuildTest()
    {
        // Tasks of both materials stacked over one another along the road,
        // the early ones under the later ones, and hauls between them that
        // share the bands of levels: a task gone sinks those above it and
        // moves the other arrows of its band.
        m_document.Edit(QStringLiteral("Plan"), [this] {
            hl::domain::Project& project = m_document.GetProject();
            const hl::domain::test::SampleProject& sample = m_document.GetSample();
            std::vector<Task*> cuts;
            std::vector<Task*> fills;
            for (int index = 0; index < 6; ++index) {
                const double from = 40.0 * index;
                Task* cut = hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, from, from + 260.0,
                    8.0 + index);
                cut->SetName("Cut " + std::to_string(index + 1));
                cuts.push_back(cut);
                Task* fill = hl::domain::test::AddSampleTask(project, *sample.fill, *sample.road, 500.0 + from,
                    760.0 + from, 9.0 + index);
                fill->SetName("Fill " + std::to_string(index + 1));
                fills.push_back(fill);
            }
            for (int index = 0; index < 6; ++index) {
                AddHaul(*cuts[index], *fills[(index * 5 + 1) % 6], 200.0 + 50.0 * index, 400.0 + 100.0 * index);
                AddHaul(*cuts[(index + 2) % 6], *fills[index], 150.0 + 30.0 * index, 700.0 + 50.0 * index);
            }
            // Alone above the line, and the tallest stack of all below it,
            // which the edits leave as it is: the scale of the amounts stays.
            Task* lone = hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, 900.0, 1000.0, 5.0);
            lone->SetName("Lone cut");
            Task* tallest = hl::domain::test::AddSampleTask(project, *sample.fill, *sample.road, 965.0, 1000.0, 80.0);
            tallest->SetName("Tallest fill");
            m_early = cuts[1]->GetObjectId();
            m_earlyFill = fills[0]->GetObjectId();
            m_lone = lone->GetObjectId();
        });
        m_view = std::make_unique<ShownView>();
    }

    static void AddHaul(Task& source, Task& destination, double quantity, double distance)
    {
        AddPlannedHaul(source, destination, quantity, distance);
    }

    Task* TaskOf(const boost::uuids::uuid& id)
    {
        for (Task* task : m_document.GetProject().GetTasks(true)) {
            if (task->GetObjectId() == id) {
                return task;
            }
        }
        return nullptr;
    }

    // The task's item, made where the task layer paints the task.
    const hl::gui::MassHaulTask* ItemOf(const boost::uuids::uuid& id)
    {
        const Task* task = TaskOf(id);
        return task ? dynamic_cast<const hl::gui::MassHaulTask*>(m_view->view.FindItem(task)) : nullptr;
    }

    // Whether the last build took the task's record back as it was.
    bool IsKept(const boost::uuids::uuid& id)
    {
        const Task* task = TaskOf(id);
        const hl::gui::MassHaulTaskLayerItem* layer = m_view->view.GetTaskLayer();
        const std::optional<std::uint32_t> index
            = task && layer ? layer->Find(*task, task->material() && task->material()->IsSource()) : std::nullopt;
        return index && layer->IsKept(*index);
    }

    std::size_t ArrowCount() const { return ArrowsOf(m_view->view).size(); }

    QImage Frame() { return PaintTwice(m_view->view); }

    void Rebuild()
    {
        m_view->view.Update();
        QCoreApplication::processEvents();
    }

    void ExpectFresh(const std::string& what) { ExpectFreshView(m_view->view, what); }

    test::SampleViewDocument m_document;
    boost::uuids::uuid m_early;
    boost::uuids::uuid m_earlyFill;
    boost::uuids::uuid m_lone;
    std::unique_ptr<ShownView> m_view;
};

// Each edit, its undo, its redo and its undo again, each rebuilt over the
// kept items and their kept picture: the view then shows what a fresh one
// shows. The items of tasks the edit leaves alone, away from it, stay.
TEST_F(MassHaulRebuildTest, EditsUndoneAndRedoneShowAsAFreshView)
{
    const struct {
        const char* what;
        std::function<void()> edit;
        // Arrows after the edit, of the twelve.
        std::size_t arrows;
        // Whether arrows kept through the edit follow ends that sank.
        bool endsSink = false;
    } cases[] = {
        {"a task's duration", [&] {
             TaskOf(m_early)->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0));
         }, 12},
        {"an early cut deleted under the later ones", [&] { TaskOf(m_early)->Destroy(); }, 10, true},
        {"an early fill deleted under the later ones", [&] { TaskOf(m_earlyFill)->Destroy(); }, 10, true},
        {"a cut's name", [&] { TaskOf(m_early)->SetName("Renamed cut"); }, 12},
        {"a cut moved over the fills", [&] {
             TaskOf(m_early)->SetProperty("intervals", TaskOf(m_earlyFill)->intervals());
         }, 12},
    };
    hl::gui::Document& document = m_document.GetDocument();
    for (const auto& entry : cases) {
        const std::string what = entry.what;
        Frame();
        const hl::gui::MassHaulTask* lone = ItemOf(m_lone);
        ASSERT_NE(lone, nullptr);
        const std::vector<EndPoints> before = EndPointsOf(m_view->view);
        m_document.Edit(QString::fromLatin1(entry.what), entry.edit);
        Rebuild();
        EXPECT_EQ(ArrowCount(), entry.arrows) << what;
        if (entry.endsSink) {
            EXPECT_GT(CountKeptWithMovedEnds(before, m_view->view), 0U) << what;
        }
        EXPECT_TRUE(IsKept(m_lone)) << what << ": the lone fill's record is kept";
        ExpectFresh(what + ": the edit");
        Frame();
        document.Undo();
        Rebuild();
        EXPECT_EQ(ArrowCount(), 12U) << what;
        ExpectFresh(what + ": its undo");
        Frame();
        document.Redo();
        Rebuild();
        ExpectFresh(what + ": its redo");
        Frame();
        document.Undo();
        Rebuild();
        ExpectFresh(what + ": undone again");
    }
}

// A task hidden in the view stays hidden through edits of other tasks,
// which rebuild over kept items and their record of what was hidden, and
// shows again when no longer hidden.
TEST_F(MassHaulRebuildTest, TasksHiddenInTheViewShowAsInAFreshView)
{
    const auto hide = [&](bool hidden) {
        hl::gui::SetObjectVisible(m_view->view, *TaskOf(m_early), !hidden);
    };
    const struct {
        const char* what;
        std::function<void()> edit;
        bool shown;
    } steps[] = {
        {"the early cut hidden", [&] { hide(true); }, false},
        {"another task's duration", [&] {
             TaskOf(m_earlyFill)->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0));
         }, false},
        {"another task's name", [&] { TaskOf(m_lone)->SetName("Still lone"); }, false},
        {"the early cut shown again", [&] { hide(false); }, true},
        {"another task's name again", [&] { TaskOf(m_lone)->SetName("Lone again"); }, true},
    };
    for (const auto& step : steps) {
        Frame();
        m_document.Edit(QString::fromLatin1(step.what), step.edit);
        Rebuild();
        EXPECT_EQ(ItemOf(m_early) != nullptr, step.shown) << step.what;
        ExpectFresh(step.what);
    }
}

// A haul hidden in the view stays hidden through edits of other tasks,
// which rebuild over the kept arrows and the keys of the hauls drawn, and
// shows again when no longer hidden.
TEST_F(MassHaulRebuildTest, HaulsHiddenInTheViewShowAsInAFreshView)
{
    const auto hide = [&](bool hidden) {
        hl::gui::SetObjectVisible(m_view->view, *TaskOf(m_early)->GetOutgoingHauls().front(), !hidden);
    };
    const struct {
        const char* what;
        std::function<void()> edit;
        std::size_t arrows;
    } steps[] = {
        {"a haul of the early cut hidden", [&] { hide(true); }, 11},
        {"another task's duration", [&] {
             TaskOf(m_earlyFill)->SetProperty("duration", hl::date::TimeDuration::FromHours(30.0));
         }, 11},
        {"the haul shown again", [&] { hide(false); }, 12},
        {"another task's duration again", [&] {
             TaskOf(m_earlyFill)->SetProperty("duration", hl::date::TimeDuration::FromHours(20.0));
         }, 12},
    };
    for (const auto& step : steps) {
        Frame();
        m_document.Edit(QString::fromLatin1(step.what), step.edit);
        Rebuild();
        EXPECT_EQ(ArrowCount(), step.arrows) << step.what;
        ExpectFresh(step.what);
    }
}

// A build makes the arrows in the order of the objects they join, source
// first, as domain::Object::Less orders them: the stacking and the levels
// then follow the plan, not the heap. Fresh and rebuilt over kept items.
TEST_F(MassHaulRebuildTest, ArrowsStackInTheOrderOfTheObjectsTheyJoin)
{
    const auto expectOrdered = [&](const std::string& what) {
        const hl::domain::Object::Less less;
        const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
        std::vector<std::pair<const hl::domain::Object*, const hl::domain::Object*>> ends;
        for (QGraphicsItem* item :
            m_view->view.GetScene().items(everywhere, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
            if (const auto* arrow = dynamic_cast<const hl::gui::MassHaulHaul*>(item)) {
                ends.emplace_back(arrow->GetSource().GetObject(), arrow->GetDestination().GetObject());
            }
        }
        ASSERT_GT(ends.size(), 1U) << what;
        for (std::size_t index = 1; index < ends.size(); ++index) {
            const auto& [source, destination] = ends[index];
            const auto& [lastSource, lastDestination] = ends[index - 1];
            EXPECT_FALSE(less(source, lastSource)) << what << ", arrow " << index;
            if (source == lastSource) {
                EXPECT_FALSE(less(destination, lastDestination)) << what << ", arrow " << index;
            }
        }
    };
    expectOrdered("fresh");
    m_document.Edit(QStringLiteral("Rename"), [&] { TaskOf(m_early)->SetName("Renamed cut"); });
    Rebuild();
    expectOrdered("rebuilt");
}

// A haul given to a task that had none, or taken from one, changes the
// task it is a part of: the rebuild, which walks only the tasks that had
// hauls or changed, finds it and shows what a fresh view shows.
TEST_F(MassHaulRebuildTest, HaulsGivenToOrTakenFromATaskShowAsAFreshView)
{
    const struct {
        const char* what;
        std::function<void()> edit;
        std::size_t arrows;
    } steps[] = {
        {"a haul from the lone cut", [&] { AddHaul(*TaskOf(m_lone), *TaskOf(m_earlyFill), 120.0, 900.0); }, 13},
        {"the haul gone again", [&] { TaskOf(m_lone)->GetOutgoingHauls().front()->Destroy(); }, 12},
        {"a haul of the early cut carrying less", [&] {
             TaskOf(m_early)->GetOutgoingHauls().front()->SetProperty("quantity", 60.0);
         }, 12},
        {"the early cut's hauls gone", [&] {
             for (hl::domain::Haul* haul : TaskOf(m_early)->GetOutgoingHauls()) {
                 haul->Destroy();
             }
         }, 10},
    };
    hl::gui::Document& document = m_document.GetDocument();
    for (const auto& step : steps) {
        Frame();
        m_document.Edit(QString::fromLatin1(step.what), step.edit);
        Rebuild();
        EXPECT_EQ(ArrowCount(), step.arrows) << step.what;
        ExpectFresh(step.what);
        Frame();
        document.Undo();
        Rebuild();
        ExpectFresh(std::string(step.what) + ": its undo");
        Frame();
        document.Redo();
        Rebuild();
        EXPECT_EQ(ArrowCount(), step.arrows) << step.what << ": its redo";
        ExpectFresh(std::string(step.what) + ": its redo");
    }
}

// A task without amounts shows as a rectangle along an edge, which takes a
// new height when another one moves to share its place, though the task
// itself did not change: an arrow to it follows the new rectangle, as it
// does in a fresh view, through the change, its undo and its redo.
TEST_F(MassHaulRebuildTest, ArrowsToRectanglesThatMoveShowAsAFreshView)
{
    const hl::domain::test::SampleProject& sample = m_document.GetSample();
    boost::uuids::uuid empty;
    boost::uuids::uuid other;
    m_document.Edit(QStringLiteral("Empty fills"), [&] {
        Task* task = hl::domain::test::AddSampleTask(m_document.GetProject(), *sample.fill, *sample.road, 300.0, 400.0, 0.0);
        task->SetName("Empty fill");
        AddHaul(*TaskOf(m_lone), *task, 100.0, 600.0);
        empty = task->GetObjectId();
        Task* away = hl::domain::test::AddSampleTask(m_document.GetProject(), *sample.fill, *sample.road, 600.0, 700.0, 0.0);
        away->SetName("Another empty fill");
        other = away->GetObjectId();
    });
    Rebuild();
    ExpectFresh("a haul to a task without amounts");
    const auto rectanglesOf = [&] {
        std::vector<const QGraphicsItem*> found;
        for (QGraphicsItem* item : m_view->view.GetScene().items()) {
            if (const auto* rect = dynamic_cast<const hl::gui::MassHaulRect*>(item);
                rect && rect->GetObject() == TaskOf(empty)) {
                found.push_back(item);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // Every arrow joins two items of the scene or records of its task
    // layer, never one the build let go.
    const auto expectJoined = [&](const std::string& what) {
        const QList<QGraphicsItem*> items = m_view->view.GetScene().items();
        const std::set<const QGraphicsItem*> shown(items.begin(), items.end());
        for (const hl::gui::MassHaulHaul* arrow : ArrowsOf(m_view->view)) {
            for (const hl::gui::MassHaulEnd* end : {&arrow->GetSource(), &arrow->GetDestination()}) {
                if (end->IsRecord()) {
                    EXPECT_EQ(end->GetLayer(), m_view->view.GetTaskLayer()) << what;
                    EXPECT_TRUE(shown.count(end->GetLayer())) << what;
                    EXPECT_TRUE(end->FindRecord().has_value()) << what;
                } else {
                    EXPECT_TRUE(shown.count(end->GetItem())) << what;
                }
            }
        }
        ExpectFresh(what);
    };
    const std::vector<const QGraphicsItem*> before = rectanglesOf();
    ASSERT_FALSE(before.empty());
    hl::gui::Document& document = m_document.GetDocument();
    Frame();
    m_document.Edit(QStringLiteral("Beside"), [&] {
        Task::Intervals beside;
        beside.add({boost::icl::interval<double>::right_open(350.0, 450.0), 0.0});
        TaskOf(other)->SetProperty("intervals", beside);
    });
    Rebuild();
    EXPECT_NE(rectanglesOf(), before) << "the rectangles of the unchanged task are made anew";
    expectJoined("another task without amounts moved beside it");
    Frame();
    document.Undo();
    Rebuild();
    expectJoined("the other one moved away again");
    Frame();
    document.Redo();
    Rebuild();
    expectJoined("the other one beside it again");
}

// The same deletion and undo before and after the fills are drawn on a
// larger scale, which rebuilds everything: the tasks the later rebuilds
// read again show the amounts of the new scale.
TEST_F(MassHaulRebuildTest, EditsAfterTheScaleChangedShowAsAFreshView)
{
    hl::gui::Document& document = m_document.GetDocument();
    const auto deleteAndUndo = [&](const std::string& when) {
        Frame();
        m_document.Edit(QStringLiteral("Delete"), [&] { TaskOf(m_earlyFill)->Destroy(); });
        Rebuild();
        ExpectFresh("the early fill deleted " + when);
        Frame();
        document.Undo();
        Rebuild();
        ExpectFresh("its deletion undone " + when);
        Frame();
        document.Redo();
        Rebuild();
        ExpectFresh("its deletion redone " + when);
        Frame();
        document.Undo();
        Rebuild();
        ExpectFresh("its deletion undone again " + when);
    };
    deleteAndUndo("before the new scale");
    const double scale = m_view->view.GetAmountScale();
    Frame();
    m_document.Edit(QStringLiteral("Scale"), [&] {
        m_document.GetSample().fill->SetProperty<double>(
            m_view->view.MakeSettingsKey(QStringLiteral("scale")).toStdString(), 1.5);
    });
    Rebuild();
    ExpectFresh("the fills on a larger scale");
    ASSERT_NE(m_view->view.GetAmountScale(), scale) << "the tallest fill sets the scale";
    deleteAndUndo("on the new scale");
}

// A band of hundreds of arrows, one of which comes and goes: every other
// arrow of the band takes a new level a fraction of a pixel away. Those
// still drawn on the same pixels keep what they kept of their paint, and
// the view still shows what a fresh one shows, through the deletion, its
// undo and its redo.
TEST(MassHaulBandTest, ArrowsMovedWithinTheirPixelsShowAsAFreshView)
{
    test::SampleViewDocument document;
    boost::uuids::uuid lone;
    document.Edit(QStringLiteral("Plan"), [&] {
        hl::domain::Project& project = document.GetProject();
        const hl::domain::test::SampleProject& sample = document.GetSample();
        std::vector<Task*> cuts;
        std::vector<Task*> fills;
        for (int index = 0; index < 16; ++index) {
            const double from = 20.0 * index;
            cuts.push_back(hl::domain::test::AddSampleTask(
                project, *sample.rock, *sample.road, from, from + 200.0, 8.0 + index % 5));
            fills.push_back(hl::domain::test::AddSampleTask(
                project, *sample.fill, *sample.road, 520.0 + from, 720.0 + from, 9.0 + index % 4));
        }
        // Each pair its own arrow, of widths between one and three pixels.
        for (int cut = 0; cut < 16; ++cut) {
            for (int fill = 0; fill < 16; ++fill) {
                AddPlannedHaul(*cuts[cut], *fills[fill], 10.0 + (cut * 7 + fill * 3) % 40, 300.0 + 10.0 * fill);
            }
        }
        Task* loneCut = hl::domain::test::AddSampleTask(project, *sample.rock, *sample.road, 100.0, 140.0, 3.0);
        AddPlannedHaul(*loneCut, *fills[3], 25.0, 450.0);
        lone = loneCut->GetObjectId();
    });
    ShownView shown;
    const hl::gui::MassHaulView& view = shown.view;
    const auto loneTask = [&]() -> Task* {
        for (Task* task : document.GetProject().GetTasks(true)) {
            if (task->GetObjectId() == lone) {
                return task;
            }
        }
        return nullptr;
    };
    const auto rebuild = [&] {
        shown.view.Update();
        QCoreApplication::processEvents();
    };
    // How many arrows of the last build took a new level and still paint
    // what they kept.
    const auto keptMoved = [&](const std::vector<std::pair<const hl::gui::MassHaulHaul*, double>>& before) {
        const std::vector<const hl::gui::MassHaulHaul*> now = ArrowsOf(view);
        std::size_t count = 0;
        for (const auto& [arrow, level] : before) {
            if (std::find(now.begin(), now.end(), arrow) != now.end() && arrow->GetLevel() != level
                && arrow->KeepsParts()) {
                ++count;
            }
        }
        return count;
    };
    const auto levels = [&] {
        std::vector<std::pair<const hl::gui::MassHaulHaul*, double>> found;
        for (const hl::gui::MassHaulHaul* arrow : ArrowsOf(view)) {
            found.emplace_back(arrow, arrow->GetLevel());
        }
        return found;
    };
    ASSERT_EQ(ArrowsOf(view).size(), 257U);
    const struct {
        const char* what;
        std::function<void()> step;
        std::size_t arrows;
    } steps[] = {
        {"the lone cut deleted", [&] { document.Edit(QStringLiteral("Delete"), [&] { loneTask()->Destroy(); }); },
            256},
        {"its undo", [&] { document.GetDocument().Undo(); }, 257},
        {"its redo", [&] { document.GetDocument().Redo(); }, 256},
        {"undone again", [&] { document.GetDocument().Undo(); }, 257},
    };
    for (const auto& step : steps) {
        PaintTwice(view);
        const auto before = levels();
        step.step();
        rebuild();
        EXPECT_EQ(ArrowsOf(view).size(), step.arrows) << step.what;
        EXPECT_GT(keptMoved(before), 0U) << step.what << ": some arrows stay on their pixels";
        ExpectFreshView(view, step.what);
    }
}

} // namespace
