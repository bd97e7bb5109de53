// A zoom of the mass-haul diagram painted in slices leaves the geometry of
// its stacks, rectangles and arrows to the slices: the bounds they stand in
// with until then must hold the exact ones at every zoom, and the frame the
// slices end with is that of a view zoomed alike and painted whole.

#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"

#include "domain/Task.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::GraphicsItem;
using hl::gui::SceneWidget;

// In, in again, a step back, further in and out to where it started: each
// step changes the scale.
const std::vector<bool> ZOOMS = {true, true, true, false, true, true, false, false, false, false};

class MassHaulSlicedZoomTest : public test::MassHaulViewFixture {
protected:
    void SetUp() override
    {
        Edit(QStringLiteral("Plan"), [&] {
            hl::domain::test::AddSampleNetwork(m_document.GetSample());
            Task* cut = AddTask(Rock(), 0.0, 300.0);
            Task* otherCut = AddTask(Rock(), 250.0, 450.0);
            Task* fill = AddTask(FillMaterial(), 600.0, 800.0);
            Task* otherFill = AddTask(FillMaterial(), 700.0, 1000.0);
            Task* near = AddTask(FillMaterial(), 310.0, 330.0);
            AddHaul(*cut, *fill, 500.0, 600.0);
            AddHaul(*cut, *otherFill, 200.0, 1600.0);
            AddHaul(*otherCut, *otherFill, 900.0, 3600.0);
            // Ends a few pixels apart: the arrow turns back before it drops.
            AddHaul(*cut, *near, 50.0, 20.0);
        });
        ASSERT_EQ(Arrows().size(), 4U);
        ASSERT_GT(ItemsOf<hl::gui::MassHaulRect>(), 0U) << "the intersections";
    }

    SceneWidget& Widget() const { return *m_view.GetSceneWidget(); }

    template <class T>
    std::size_t ItemsOf() const
    {
        std::size_t count = 0;
        for (QGraphicsItem* item : Widget().GetScene().items()) {
            count += dynamic_cast<T*>(item) != nullptr ? 1 : 0;
        }
        return count;
    }

    static void Zoom(SceneWidget& widget, bool in)
    {
        const QPoint at(widget.width() / 3, widget.height() / 2);
        QWheelEvent event(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), QPoint(0, in ? 120 : -120),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
    }

    // Every zoom slices, from a kept picture: a part of the picture a
    // turn, or as many as fit in slice milliseconds.
    void SliceEveryZoom(double slice = 0.0)
    {
        Widget().SetSceneLayerSlicing(slice, 0.0);
        QApplication::processEvents();
        Widget().repaint();
        Widget().repaint();
        ASSERT_TRUE(Widget().HasSceneLayerPicture());
    }

    void Settle()
    {
        const QDeadlineTimer deadline(10000);
        while (Widget().IsRenderingSceneLayer() && !deadline.hasExpired()) {
            QApplication::processEvents();
        }
        ASSERT_FALSE(Widget().IsRenderingSceneLayer());
    }

    // A view opened afresh on the plan, zoomed by the same steps and
    // painted whole.
    QImage FreshZoomed(std::size_t steps) const
    {
        test::FreshMassHaulView fresh(m_view.size());
        for (std::size_t step = 0; step < steps; ++step) {
            Zoom(*fresh.view.GetSceneWidget(), ZOOMS[step]);
        }
        QApplication::processEvents();
        return test::RenderOnWhite(*fresh.view.GetSceneWidget());
    }
};

TEST_F(MassHaulSlicedZoomTest, BoundsWaitingForTheGeometryHoldTheExactOnesAtEveryZoom)
{
    SliceEveryZoom();
    std::map<std::string, int> waited;
    for (std::size_t step = 0; step < ZOOMS.size(); ++step) {
        Zoom(Widget(), ZOOMS[step]);
        for (QGraphicsItem* item : Widget().GetScene().items()) {
            auto* own = dynamic_cast<GraphicsItem*>(item);
            if (!own || !own->IsGeometryDeferred()) {
                continue;
            }
            const QRectF waiting = own->sceneBoundingRect();
            own->EnsureGeometry();
            ASSERT_FALSE(own->IsGeometryDeferred());
            const QRectF exact = own->sceneBoundingRect();
            EXPECT_TRUE(waiting.contains(exact))
                << typeid(*own).name() << " at zoom step " << step << ": waited in " << waiting.x() << ","
                << waiting.y() << " " << waiting.width() << "x" << waiting.height() << ", made " << exact.x()
                << "," << exact.y() << " " << exact.width() << "x" << exact.height();
            ++waited[typeid(*own).name()];
        }
        Widget().repaint();
        Settle();
    }
    // Each kind of item the step leaves to the slices waited at every step.
    const auto everyStep = [this](std::size_t items) { return static_cast<int>(ZOOMS.size() * items); };
    EXPECT_EQ(waited[typeid(hl::gui::MassHaulTask).name()], everyStep(ItemsOf<hl::gui::MassHaulTask>()));
    EXPECT_EQ(waited[typeid(hl::gui::MassHaulRect).name()], everyStep(ItemsOf<hl::gui::MassHaulRect>()));
    EXPECT_EQ(waited[typeid(hl::gui::MassHaulHaul).name()], everyStep(ItemsOf<hl::gui::MassHaulHaul>()));
}

// Slices of one part each, and of several parts, where those that cannot
// be split (the items looked up, the cover of the arrows cleared) wait for
// a turn of their own.
TEST_F(MassHaulSlicedZoomTest, FramesAfterSlicedZoomsAreThoseOfAFreshViewZoomedAlike)
{
    for (const double slice : {0.0, 0.2, 3.0}) {
        SCOPED_TRACE(testing::Message() << "slices of " << slice << " ms");
        SliceEveryZoom(slice);
        for (std::size_t step = 0; step < ZOOMS.size(); ++step) {
            Zoom(Widget(), ZOOMS[step]);
            Widget().repaint();
            ASSERT_TRUE(Widget().IsRenderingSceneLayer()) << step;
            Settle();
            const QImage frame = test::RenderOnWhite(Widget());
            const QImage fresh = FreshZoomed(step + 1);
            ASSERT_EQ(frame.size(), fresh.size());
            EXPECT_EQ(test::ComparePictures(frame, fresh).worst, 0) << "zoom step " << step;
        }
    }
}

} // namespace
