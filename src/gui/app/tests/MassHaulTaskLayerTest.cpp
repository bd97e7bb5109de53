// The amounts of the mass-haul tasks are painted by one layer from records;
// the user reaches a task through its own item, made where the user reaches
// it. The layer must paint what every task's own item paints, and the items
// must do all they did.

#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/SelectFlag.h"
#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SceneWidgetItemIndex.h"
#include "gui/views/MassHaulEnd.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulTaskLayerItem.h"
#include "gui/views/MassHaulView.h"

#include "domain/Haul.h"
#include "domain/Value.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Rectangle.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsScene>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::MassHaulTask;
using hl::gui::MassHaulTaskLayerItem;

class MassHaulTaskLayerTest : public test::MassHaulViewFixture {
protected:
    void SetUp() override
    {
        Edit(QStringLiteral("Plan"), [&] {
            // Sources above the line and destinations below, stacked over
            // each other, hauled whole, in part and not at all.
            m_wholeCut = AddTask(Rock(), 0.0, 300.0, 10.0);
            m_wholeCut->SetName("Whole cut");
            m_partCut = AddTask(Rock(), 250.0, 450.0, 20.0);
            m_partCut->SetName("Part cut");
            m_idleCut = AddTask(Rock(), 100.0, 200.0, 40.0);
            m_idleCut->SetName("Idle cut over the others");
            m_wholeFill = AddTask(FillMaterial(), 600.0, 900.0, 10.0);
            m_wholeFill->SetName("Whole fill");
            m_partFill = AddTask(FillMaterial(), 700.0, 1000.0, 20.0);
            m_partFill->SetName("Part fill");
            m_idleFill = AddTask(FillMaterial(), 650.0, 750.0, 40.0);
            m_idleFill->SetName("Idle fill");
            AddHaul(*m_wholeCut, *m_wholeFill, 3000.0, 600.0);
            AddHaul(*m_partCut, *m_partFill, 1000.0, 900.0);
        });
        ASSERT_EQ(Arrows().size(), 2U);
        ASSERT_NE(Layer(), nullptr);
    }

    void TearDown() override
    {
        hl::gui::BandedSceneRender::SetMaximumThreads(8);
        test::MassHaulViewFixture::TearDown();
    }

    MassHaulTaskLayerItem* Layer() const { return m_view.GetTaskLayer(); }
    hl::gui::SceneWidget& Widget() const { return *m_view.GetSceneWidget(); }
    // Painted without the kept picture.
    QImage Straight() const { return test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite); }

    std::optional<std::uint32_t> RecordOf(const Task& task) const
    {
        return Layer()->Find(task, task.material() && task.material()->IsSource());
    }

    // The picture with every task an item that paints its own amounts, in
    // the order of the build, as before the layer; the layer paints the
    // items' records again after.
    QImage EveryTaskItsOwnItem()
    {
        MassHaulTaskLayerItem& layer = *Layer();
        layer.RealizeAll();
        const double realizedZ = layer.GetRealized(0)->zValue();
        for (std::uint32_t index = 0; index < layer.GetRecordCount(); ++index) {
            MassHaulTask* item = layer.GetRealized(index);
            EXPECT_NE(item, nullptr);
            item->SetPaintsOwnAmounts(true);
            // Just below the layer, each after the one before it: put on top
            // first, as an item stacked before the layer already stays.
            item->setZValue(layer.zValue());
            m_view.GetScene().removeItem(item);
            m_view.GetScene().addItem(item);
            item->stackBefore(&layer);
            Widget().GetItemIndex().NoteStackedBefore(*item, layer);
        }
        const QImage picture = Straight();
        for (std::uint32_t index = 0; index < layer.GetRecordCount(); ++index) {
            layer.GetRealized(index)->SetPaintsOwnAmounts(false);
            layer.GetRealized(index)->setZValue(realizedZ);
        }
        return picture;
    }

    // A point inside the task's amounts on the widget, a third of the way
    // across, off the arrows' legs at their middles.
    QPoint Over(const Task& task) const
    {
        const std::optional<std::uint32_t> index = RecordOf(task);
        EXPECT_TRUE(index);
        if (!index) {
            return {};
        }
        const QRectF amounts = Layer()->GetRecord(*index).GetSceneRect();
        return WidgetAt(QPointF(amounts.left() + amounts.width() / 3.0, amounts.center().y()));
    }

    Task* m_wholeCut = nullptr;
    Task* m_partCut = nullptr;
    Task* m_idleCut = nullptr;
    Task* m_wholeFill = nullptr;
    Task* m_partFill = nullptr;
    Task* m_idleFill = nullptr;
};

TEST_F(MassHaulTaskLayerTest, LayerPaintsWhatEveryTaskAsItsOwnItemPaints)
{
    // Every task a record only, those at the arrows' ends lit, the others
    // dimmed.
    ASSERT_EQ(Layer()->CountRealized(), 0U) << "the arrows end at records";
    for (const Task* task : {m_wholeCut, m_partCut, m_wholeFill, m_partFill}) {
        ASSERT_TRUE(Layer()->IsLit(*RecordOf(*task))) << task->GetName();
    }
    ASSERT_FALSE(Layer()->IsLit(*RecordOf(*m_idleCut)));
    ASSERT_LT(Layer()->opacity(), 1.0) << "the records of tasks without arrows are dimmed";
    // The idle tasks highlighted, outlined through their own items.
    hl::presentation::Filter* idle = nullptr;
    Edit(QStringLiteral("Highlight"), [&] {
        idle = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        hl::serialization::Create<hl::presentation::Criterion>(idle->GetOrCreateFilterForClass(Task::ClassId()),
            "name", hl::presentation::Criterion::CONTAINS, hl::domain::Value(std::string("Idle")));
    });
    const struct {
        const char* what;
        std::size_t threads;
        // Items made by the layer where the mouse went first.
        bool hovered;
        bool highlighted;
    } cases[] = {
        {"on one thread", 1, false, false},
        {"in bands on worker threads", 8, false, false},
        {"in bands, items made where the mouse went", 8, true, false},
        {"in bands, the idle tasks highlighted", 8, false, true},
        {"on one thread, the idle tasks highlighted", 1, false, true},
    };
    for (const auto& entry : cases) {
        hl::gui::BandedSceneRender::SetMaximumThreads(entry.threads);
        m_view.SetActiveHighlight(entry.highlighted ? idle : nullptr);
        Rebuild();
        if (entry.highlighted) {
            for (const Task* task : {m_idleCut, m_idleFill}) {
                EXPECT_NE(Layer()->GetRealized(*RecordOf(*task)), nullptr) << entry.what << ": " << task->GetName();
            }
        }
        if (entry.hovered) {
            for (const Task* task : {m_idleCut, m_idleFill}) {
                QTest::mouseMove(Window(), WindowFromWidget(Over(*task)));
            }
            ASSERT_NE(Layer()->GetRealized(*RecordOf(*m_idleCut)), nullptr) << entry.what;
        }
        const std::uint64_t banded = hl::gui::BandedSceneRender::CountBandedFrames();
        const QImage layer = Straight();
        if (entry.threads > 1) {
            EXPECT_GT(hl::gui::BandedSceneRender::CountBandedFrames(), banded) << entry.what << ": painted in bands";
        }
        const QImage items = EveryTaskItsOwnItem();
        ASSERT_EQ(layer.size(), items.size()) << entry.what;
        EXPECT_EQ(test::ComparePictures(layer, items).worst, 0) << entry.what;
        EXPECT_EQ(test::ComparePictures(Straight(), layer).worst, 0) << entry.what << ": the items' records again";
    }
}

TEST_F(MassHaulTaskLayerTest, TheMouseAndTheSelectionReachTheTasksOwnItems)
{
    for (const Task* task : {m_idleCut, m_idleFill, m_partCut}) {
        const std::string what = task->GetName();
        Rebuild();
        const QPoint point = Over(*task);
        // Found under the mouse, its item made as the scene is searched.
        auto* item = dynamic_cast<MassHaulTask*>(Widget().ItemAt(point));
        ASSERT_NE(item, nullptr) << what;
        EXPECT_EQ(&item->GetTask(), task) << what;
        EXPECT_EQ(Layer()->GetRealized(*RecordOf(*task)), item) << what;
        EXPECT_EQ(m_view.FindItem(task), item) << what;
        EXPECT_TRUE(item->GetToolTip().contains(QString::fromStdString(task->GetName()))) << what;
        // A click selects the task and shows its item selected, through the
        // next build too.
        m_view.SelectObjectAt(point, {});
        ASSERT_EQ(m_view.GetSelection().size(), 1U) << what;
        EXPECT_TRUE(m_view.GetSelection().count(const_cast<Task*>(task))) << what;
        EXPECT_TRUE(item->isSelected()) << what;
        Rebuild();
        auto* kept = dynamic_cast<MassHaulTask*>(m_view.FindItem(task));
        ASSERT_NE(kept, nullptr) << what;
        EXPECT_TRUE(kept->isSelected()) << what << ": after a build";
        m_view.SelectObjectAt(QPoint(1, 1), {});
        EXPECT_TRUE(m_view.GetSelection().empty()) << what;
    }
    // Items nothing holds give their records back at the next build, those
    // at the arrows' ends too.
    Rebuild();
    EXPECT_EQ(Layer()->CountRealized(), 0U);
}

TEST_F(MassHaulTaskLayerTest, ADeletedTaskAndItsUndoShowAsAFreshView)
{
    const std::uint32_t records = static_cast<std::uint32_t>(Layer()->GetRecordCount());
    hl::gui::Document& document = m_document.GetDocument();
    const auto expectFresh = [&](const std::string& what) {
        test::FreshMassHaulView fresh(m_view.size());
        EXPECT_EQ(test::ComparePictures(test::RenderOnWhite(Widget()), test::RenderOnWhite(*fresh.view.GetSceneWidget()))
                      .worst,
            0)
            << what;
        const QImage layer = Straight();
        EXPECT_EQ(test::ComparePictures(layer, EveryTaskItsOwnItem()).worst, 0) << what << ": as items";
    };
    const auto taskNamed = [&](const std::string& name) -> Task* {
        for (Task* each : Project().GetTasks(true)) {
            if (each->GetName() == name) {
                return each;
            }
        }
        return nullptr;
    };
    // An arrow's end, and a task of a record alone stacked over others.
    for (const std::string what : {"Whole cut", "Idle cut over the others"}) {
        ASSERT_NE(taskNamed(what), nullptr) << what;
        Edit(QStringLiteral("Delete"), [&] { taskNamed(what)->Destroy(); });
        EXPECT_EQ(Layer()->GetRecordCount(), records - 1) << what;
        expectFresh(what + " deleted");
        document.Undo();
        Rebuild();
        EXPECT_EQ(Layer()->GetRecordCount(), records) << what;
        expectFresh(what + ": its deletion undone");
        document.Redo();
        Rebuild();
        expectFresh(what + ": its deletion done again");
        document.Undo();
        Rebuild();
    }
}

// A drawing below the diagram is painted under the tasks: the mouse meets
// the task there, as the user sees it, and the arrows over the task first;
// a drawing above the diagram takes the mouse over both.
TEST_F(MassHaulTaskLayerTest, TheMouseMeetsTasksAndDrawingsInTheOrderTheyArePainted)
{
    // Made anew by a build that drops the kept items.
    const auto cutArrow = [&]() -> const hl::gui::MassHaulHaul* {
        for (const hl::gui::MassHaulHaul* each : Arrows()) {
            if (each->GetSource().GetObject() == m_wholeCut) {
                return each;
            }
        }
        return nullptr;
    };
    const hl::gui::MassHaulHaul* arrow = cutArrow();
    ASSERT_NE(arrow, nullptr);
    // A pixel over the whole cut's amounts that the arrow's shape holds.
    const QRectF cutRect = Layer()->GetRecord(*RecordOf(*m_wholeCut)).GetSceneRect();
    const QRect cutPixels = QRect(WidgetAt(cutRect.topLeft()), WidgetAt(cutRect.bottomRight())).normalized();
    std::optional<QPoint> overArrow;
    for (int y = cutPixels.top() + 1; !overArrow && y < cutPixels.bottom(); ++y) {
        for (int x = cutPixels.left() + 1; !overArrow && x < cutPixels.right(); ++x) {
            const QPoint point(x, y);
            const QPointF scenePoint = Widget().MapToScene(point);
            if (cutRect.contains(scenePoint) && arrow->shape().contains(arrow->mapFromScene(scenePoint))
                && Widget().ItemAt(point) == arrow) {
                overArrow = point;
            }
        }
    }
    ASSERT_TRUE(overArrow) << "no pixel of the arrow over the cut";

    hl::presentation::ViewSettings& settings = *hl::gui::GetSettings()->massHaulViewSettings();
    hl::presentation::Rectangle* drawing = nullptr;
    const QRectF covered = cutRect.united(Layer()->GetRecord(*RecordOf(*m_idleCut)).GetSceneRect());
    Edit(QStringLiteral("Drawing"), [&] {
        drawing = hl::serialization::Create<hl::presentation::Rectangle>(
            covered.left(), covered.top(), covered.right(), covered.bottom(), settings);
    });
    const auto moveDrawing = [&](bool below) {
        const int at = settings.GetGraphicsObjectIndex(drawing);
        const int to = below ? 0 : static_cast<int>(settings.graphicsObjects().size()) - 1;
        if (at != to) {
            Edit(QStringLiteral("Order"), [&] { settings.MoveGraphicsObject(at, to); });
        }
    };
    const struct {
        const char* what;
        bool below;
    } cases[] = {
        {"above the diagram", false},
        {"below the diagram", true},
        {"above it again", false},
        {"below it again", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        moveDrawing(entry.below);
        const QGraphicsItem* drawingItem = m_view.FindItem(drawing);
        ASSERT_NE(drawingItem, nullptr);
        ASSERT_TRUE(drawingItem->sceneBoundingRect().contains(Widget().MapToScene(*overArrow)));
        // The end of an arrow, made at the build, and a task made under the
        // mouse.
        for (Task* task : {m_wholeCut, m_idleCut}) {
            const std::string what = task->GetName();
            const QPoint point = Over(*task);
            ASSERT_TRUE(drawingItem->sceneBoundingRect().contains(Widget().MapToScene(point))) << what;
            QGraphicsItem* found = Widget().ItemAt(point);
            if (entry.below) {
                auto* item = dynamic_cast<MassHaulTask*>(found);
                ASSERT_NE(item, nullptr) << what;
                EXPECT_EQ(&item->GetTask(), task) << what;
                EXPECT_TRUE(item->GetToolTip().contains(QString::fromStdString(what))) << what;
            } else {
                EXPECT_EQ(found, drawingItem) << what;
            }
            m_view.SelectObjectAt(point, {});
            ASSERT_EQ(m_view.GetSelection().size(), 1U) << what;
            EXPECT_TRUE(m_view.GetSelection().count(entry.below ? static_cast<hl::domain::Object*>(task) : drawing))
                << what;
            m_view.SelectObjectAt(QPoint(1, 1), {});
            ASSERT_TRUE(m_view.GetSelection().empty()) << what;
            // The build makes the drawing's item anew.
            Rebuild();
            drawingItem = m_view.FindItem(drawing);
            ASSERT_NE(drawingItem, nullptr) << what;
        }
        arrow = cutArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(Widget().ItemAt(*overArrow), entry.below ? static_cast<const QGraphicsItem*>(arrow) : drawingItem);
    }
}

// An arrow ends at the records of its tasks: the mouse that reaches a task
// later makes its item, lit as its record was, and the arrow joins that
// item where it joined the record; the next build lets the item go and the
// arrow still ends there.
TEST_F(MassHaulTaskLayerTest, ArrowsJoinTheItemsTheMouseMakesOfTheirEnds)
{
    const auto arrowFrom = [&](const Task& task) -> hl::gui::MassHaulHaul* {
        for (hl::gui::MassHaulHaul* arrow : Arrows()) {
            if (arrow->GetSource().GetObject() == &task) {
                return arrow;
            }
        }
        return nullptr;
    };
    hl::gui::MassHaulHaul* arrow = arrowFrom(*m_wholeCut);
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->GetSource().IsRecord());
    ASSERT_TRUE(arrow->GetDestination().IsRecord());
    EXPECT_EQ(arrow->GetSource().GetItem(), nullptr);
    EXPECT_EQ(arrow->GetDestination().GetObject(), m_wholeFill);
    EXPECT_EQ(arrow->GetSource().FindRecord(), RecordOf(*m_wholeCut));
    const QPointF source = arrow->GetSourcePoint();
    const QPointF destination = arrow->GetDestinationPoint();
    const QImage before = Straight();

    for (const Task* task : {m_wholeCut, m_wholeFill}) {
        QTest::mouseMove(Window(), WindowFromWidget(Over(*task)));
    }
    MassHaulTask* cutItem = Layer()->GetRealized(*RecordOf(*m_wholeCut));
    MassHaulTask* fillItem = Layer()->GetRealized(*RecordOf(*m_wholeFill));
    ASSERT_NE(cutItem, nullptr);
    ASSERT_NE(fillItem, nullptr);
    EXPECT_EQ(arrow->GetSource().GetItem(), cutItem);
    EXPECT_EQ(arrow->GetDestination().GetItem(), fillItem);
    // The item stands for the record: an end made of it is the arrow's.
    EXPECT_EQ(hl::gui::MassHaulEnd(*cutItem), arrow->GetSource());
    EXPECT_EQ(cutItem->opacity(), 1.0) << "lit as its record, the others dimmed";
    EXPECT_LT(Layer()->opacity(), 1.0);
    arrow->UpdateGeometry(arrow->GetViewTransform());
    EXPECT_EQ(arrow->GetSourcePoint(), source);
    EXPECT_EQ(arrow->GetDestinationPoint(), destination);
    EXPECT_EQ(test::ComparePictures(Straight(), before).worst, 0) << "the items made change no pixel";

    QTest::mouseMove(Window(), WindowFromWidget(QPoint(1, 1)));
    Rebuild();
    EXPECT_EQ(Layer()->CountRealized(), 0U) << "nothing holds the items";
    arrow = arrowFrom(*m_wholeCut);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetSource().GetItem(), nullptr);
    EXPECT_EQ(arrow->GetSourcePoint(), source);
    EXPECT_EQ(arrow->GetDestinationPoint(), destination);
    EXPECT_EQ(test::ComparePictures(Straight(), before).worst, 0) << "after the build";
}

// An edit that gives an end new amounts, or takes a task away, moves the
// arrows at the records as a view opened afresh lays them out, without
// making an item of any task; so do its undo and its redo.
TEST_F(MassHaulTaskLayerTest, ArrowEndsFollowTheirTasksWithoutItems)
{
    const auto intervals = [](double from, double to, double density) {
        Task::Intervals made;
        made.add({boost::icl::interval<double>::right_open(from, to), density});
        return made;
    };
    const auto expectFresh = [&](const std::string& what) {
        EXPECT_EQ(Layer()->CountRealized(), 0U) << what;
        test::FreshMassHaulView fresh(m_view.size());
        std::vector<hl::gui::MassHaulHaul*> freshArrows;
        for (QGraphicsItem* item : fresh.view.GetScene().items(Qt::AscendingOrder)) {
            if (auto* arrow = dynamic_cast<hl::gui::MassHaulHaul*>(item)) {
                freshArrows.push_back(arrow);
            }
        }
        const std::vector<hl::gui::MassHaulHaul*> arrows = Arrows();
        ASSERT_EQ(arrows.size(), freshArrows.size()) << what;
        // A new arrow stands above the kept ones: matched by its hauls.
        for (const hl::gui::MassHaulHaul* each : arrows) {
            const hl::gui::MassHaulHaul& arrow = *each;
            const auto found = std::find_if(freshArrows.begin(), freshArrows.end(),
                [&](const hl::gui::MassHaulHaul* made) { return made->GetHauls() == arrow.GetHauls(); });
            ASSERT_NE(found, freshArrows.end()) << what;
            const hl::gui::MassHaulHaul& made = **found;
            EXPECT_TRUE(arrow.GetSource().IsRecord()) << what;
            EXPECT_EQ(arrow.GetSourcePoint(), made.GetSourcePoint()) << what;
            EXPECT_EQ(arrow.GetDestinationPoint(), made.GetDestinationPoint()) << what;
            EXPECT_EQ(arrow.GetLevel(), made.GetLevel()) << what;
            EXPECT_EQ(arrow.GetLabelRect(), made.GetLabelRect()) << what;
        }
        EXPECT_EQ(test::ComparePictures(test::RenderOnWhite(Widget()), test::RenderOnWhite(*fresh.view.GetSceneWidget()))
                      .worst,
            0)
            << what;
    };
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"the whole fill twice as dense", [&] { m_wholeFill->SetProperty("intervals", intervals(600.0, 900.0, 20.0)); }},
        {"the whole cut moved along", [&] { m_wholeCut->SetProperty("intervals", intervals(50.0, 350.0, 10.0)); }},
        {"the whole cut under the part cut deleted", [&] { m_wholeCut->Destroy(); }},
        {"the part fill's amounts halved", [&] { m_partFill->SetProperty("intervals", intervals(700.0, 1000.0, 10.0)); }},
    };
    hl::gui::Document& document = m_document.GetDocument();
    for (const auto& entry : cases) {
        const std::string what = entry.what;
        Edit(QString::fromLatin1(entry.what), entry.edit);
        expectFresh(what);
        document.Undo();
        Rebuild();
        expectFresh(what + ", undone");
        document.Redo();
        Rebuild();
        expectFresh(what + ", redone");
        document.Undo();
        Rebuild();
    }
}

} // namespace
