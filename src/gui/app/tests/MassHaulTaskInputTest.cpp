/*
 * Feeds scene points to the input handler of a mass-haul view and checks the tasks that come of
 * them. Most tests go through Make, which starts the input, gets the handler's band and lets it
 * make the task inside one edit; the fixture rebuilds the view after that, so later checks see the
 * task drawn. Negative heights lie above the line and give cut, positive ones lie below and give
 * fill. The last two tests leave Make out: one expects the handler to throw, the other sends mouse
 * events to the window.
 */
#include "MassHaulTestSupport.h"

#include "gui/framework/Exception.h"
#include "gui/graphics/GraphicsObjectItem.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulTaskInputHandler.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::domain::Material;
using hl::domain::Task;

class MassHaulTaskInputTest : public test::MassHaulViewFixture {
protected:
    // Insert puts the handler for the class in place, so it has to run before GetInputHandler is
    // read; the cast then proves that it is the one for tasks.
    hl::gui::MassHaulTaskInputHandler& StartInput()
    {
        EXPECT_TRUE(m_view.Insert(Task::ClassId()));
        auto* handler = dynamic_cast<hl::gui::MassHaulTaskInputHandler*>(m_view.GetInputHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }

    // Makes the task of a drag from one road station to another at those
    // heights, inside one step.
    Task* Make(double fromStation, double fromY, double toStation, double toY)
    {
        hl::gui::MassHaulTaskInputHandler& handler = StartInput();
        const QPointF first(X(Road(), fromStation), fromY);
        const QPointF second(X(Road(), toStation), toY);
        const auto band = handler.MakeItem(*m_view.GetSceneWidget(), first);
        Task* task = nullptr;
        // The band and both points are captured by reference and outlive the call, as Edit has run
        // the lambda and rebuilt the view when it returns.
        Edit(QStringLiteral("Make"), [&] { task = static_cast<Task*>(handler.MakeObject(*band, first, second)); });
        return task;
    }

    std::vector<Material*> Materials() { return Project().GetMaterials(); }
};

TEST_F(MassHaulTaskInputTest, AClickMakesANonLinearTaskAtTheStation)
{
    // A click is a drag whose two ends are the same point.
    Task* task = Make(300.0, -0.3, 300.0, -0.3);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->order(), Task::Order::NON_LINEAR);
    EXPECT_EQ(task->location(), &Road());
    ASSERT_TRUE(task->GetCenterOfMass());
    EXPECT_NEAR(*task->GetCenterOfMass(), 300.0, 1e-6);
    EXPECT_TRUE(!task->material() || task->material()->IsInvisible()) << "no material";
}

TEST_F(MassHaulTaskInputTest, DragsMakeLinearTasksRunningTheWayOfTheDrag)
{
    // Both cases use the same heights and the same two stations, so the direction alone decides
    // the order.
    const struct {
        double from;
        double to;
        Task::Order order;
    } cases[] = {{500.0, 200.0, Task::Order::HIGH}, {200.0, 500.0, Task::Order::LOW}};
    for (const auto& entry : cases) {
        Task* task = Make(entry.from, -0.4, entry.to, -0.1);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->order(), entry.order) << entry.from << " to " << entry.to;
        // The stations come out ascending either way: the drag from 500 to 200 also starts at 200,
        // and its direction is left to the order.
        EXPECT_NEAR(*task->GetStartStation(), 200.0, 1e-6);
        EXPECT_NEAR(*task->GetEndStation(), 500.0, 1e-6);
        EXPECT_EQ(task->material(), &Rock()) << "the first cut material above the line";
    }
}

TEST_F(MassHaulTaskInputTest, ADragInAnEmptyDiagramMakesTenThousand)
{
    // A scale of zero means no amounts are drawn, which holds here because the fixture hides the
    // sample's tasks. The dragged area then has no measure, and a fixed quantity is expected
    // instead.
    ASSERT_EQ(m_view.GetAmountScale(), 0.0);
    Task* task = Make(100.0, 0.2, 400.0, 0.4);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->GetQuantity());
    EXPECT_NEAR(*task->GetQuantity(), 10000.0, 1e-6);
    EXPECT_EQ(task->material(), &FillMaterial()) << "below the line";

    // With amounts drawn the dragged area is the amount.
    const double scale = m_view.GetAmountScale();
    // Read after the first task is drawn and before the second is made, since the rebuild that
    // ends Make can change the scale.
    ASSERT_GT(scale, 0.0);
    Task* second = Make(600.0, 0.1, 800.0, 0.3);
    ASSERT_NE(second, nullptr);
    // The height is 0.3 - 0.1 = 0.2 and the width is taken in scene units, not stations; the scale
    // turns that area into a quantity.
    EXPECT_NEAR(*second->GetQuantity(), 0.2 * (X(Road(), 800.0) - X(Road(), 600.0)) * scale, 1e-6);
}

TEST_F(MassHaulTaskInputTest, CutAndFillAreMadeOnceInAProjectWithoutThem)
{
    // Taking away the link between the two materials is enough for neither to serve as cut or
    // fill; both stay in the project and are counted in the number below.
    Edit(QStringLiteral("No cut and fill"), [&] { FillMaterial().RemoveSource(Rock()); });
    const std::size_t before = Materials().size();
    Task* upper = Make(100.0, -0.5, 300.0, -0.2);
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(Materials().size(), before + 2);
    const Material* cut = upper->material();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetName(), "Cut");
    EXPECT_EQ(cut->GetMassUsage(), hl::domain::MassUsage::Cut);
    Material* fill = nullptr;
    for (Material* material : Materials()) {
        // The fixture's own fill material is left out by address, so that it cannot be mistaken
        // for the new one whatever its name.
        if (material->GetName() == "Fill" && material != &FillMaterial()) {
            fill = material;
        }
    }
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(cut->HasDestination(*fill)) << "cut linked to fill";

    // A drag on the other side of the line must find the fill made along with the cut by the first
    // drag.
    Task* lower = Make(600.0, 0.2, 700.0, 0.5);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->material(), fill);
    EXPECT_EQ(Materials().size(), before + 2) << "nothing more is made";
}

TEST_F(MassHaulTaskInputTest, EndsOnTwoLocationsFail)
{
    hl::gui::MassHaulTaskInputHandler& handler = StartInput();
    const QPointF first(X(Road(), 100.0), -0.3);
    // The same station and height as the first end, so that only the location differs.
    const QPointF second(X(*m_document.GetSample().sectionB, 100.0), -0.3);
    const auto band = handler.MakeItem(*m_view.GetSceneWidget(), first);
    try {
        handler.MakeObject(*band, first, second);
        // Reached only when MakeObject returns, so a missing exception cannot pass unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const hl::gui::Exception& error) {
        EXPECT_EQ(error.GetMessage(), QStringLiteral("Both ends must be on the same location"));
    }

}

TEST_F(MassHaulTaskInputTest, AMouseDragIsOneStep)
{
    StartInput();
    const QPoint start = WidgetAt(QPointF(X(Road(), 100.0), -0.4));
    const QPoint end = WidgetAt(QPointF(X(Road(), 300.0), -0.1));
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(start));
    // Passes through the middle so that the drag has a position between press and release.
    QTest::mouseMove(Window(), WindowFromWidget((start + end) / 2));
    QTest::mouseMove(Window(), WindowFromWidget(end));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(end));
    QCoreApplication::processEvents();
    EXPECT_EQ(LastStep(), QStringLiteral("New Task"));
}

} // namespace
