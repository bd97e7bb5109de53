/*
 * Starts haul inserts in the Gantt view with synthetic mouse events and checks which bars the
 * rubber band takes as its ends. The fixture opens the view and puts May and June 2024 into its
 * rectangle; a test then starts the insert, presses on the cut's bar and moves to the fill's. The
 * input handler is fetched from the view for each check and not kept. One test aims at bars looked
 * up as items, the other at bars known from the bar layer's records alone, so in the second one no
 * look-up may come before the insert.
 */
#include "ObjectGridTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/HaulItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttViewTask.h"

#include "date/Date.h"
#include "domain/Haul.h"
#include "domain/Task.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::domain::Task;
using hl::gui::HaulInputHandler;

class GanttHaulInputTest : public test::GridViewFixture {
protected:
    void SetUp() override
    {
        Open(std::make_unique<hl::gui::GanttView>(m_manager));
        auto& view = static_cast<hl::gui::GanttView&>(*m_view);
        hl::gui::SceneWidget& widget = *view.GetSceneWidget();
        QRectF rect = widget.GetViewRect();
        rect.setLeft(view.GetCoordinateAtDate(Date(2024, 5, 1)));
        rect.setRight(view.GetCoordinateAtDate(Date(2024, 7, 1)));
        widget.SetViewRect(rect);
        // The rectangle was set on the scene widget alone, so the scene is matched with the grid's
        // rows again. The pending events run after that, so that the points a test computes are
        // those of the settled view.
        view.SynchronizeSceneWithGrid();
        QCoreApplication::processEvents();
    }

    // The task's bar as its item, made where the bar layer paints it.
    hl::gui::GanttViewTask* BarOf(const Task& task) const
    {
        return static_cast<hl::gui::GanttView&>(*m_view).FindBar(task);
    }

    // Goes from scene to widget and from there to the window, because the QTest calls send their
    // events to the native window and expect its pixels.
    QPoint At(const QPointF& scenePoint) const
    {
        hl::gui::SceneWidget& widget = *m_view->GetSceneWidget();
        return widget.mapTo(widget.window(), widget.MapFromScene(scenePoint));
    }
    QWindow* Window() const { return m_view->window()->windowHandle(); }
    // The cast gives null when the view has no input handler or one of another class, so the tests
    // assert the result before they use it.
    HaulInputHandler* Handler() const { return dynamic_cast<HaulInputHandler*>(m_view->GetInputHandler()); }
};

TEST_F(GanttHaulInputTest, ACutBarStartsAHaulThatSnapsToTheFillBar)
{
    hl::gui::GanttViewTask* cut = BarOf(Cut());
    hl::gui::GanttViewTask* fill = BarOf(Fill());
    ASSERT_TRUE(cut && fill);
    ASSERT_TRUE(m_view->Insert(hl::domain::Haul::ClassId()));
    ASSERT_NE(Handler(), nullptr);
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(cut->GetAnchorPoint()));
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(Handler()->GetSource(), &Cut());
    EXPECT_EQ(Handler()->GetSourcePoint(), cut->GetAnchorPoint()) << "the centre of the bar";

    QTest::mouseMove(Window(), At(fill->GetAnchorPoint()));
    EXPECT_TRUE(Handler()->GetToolTipText().contains(QStringLiteral("Create haul")));
    EXPECT_TRUE(Handler()->GetToolTipText().contains(QStringLiteral("Cut &rarr; Fill")));
    ASSERT_NE(Handler()->GetRubberBand(), nullptr);
    EXPECT_EQ(Handler()->GetRubberBand()->GetEnd(), fill->GetAnchorPoint());

    // Over the cut bar again: not a destination, so the end follows the mouse.
    const QPoint away = At(cut->GetAnchorPoint()) + QPoint(0, 2);
    QTest::mouseMove(Window(), away);
    EXPECT_TRUE(Handler()->GetToolTipText().isEmpty());
    EXPECT_NE(Handler()->GetRubberBand()->GetEnd(), fill->GetAnchorPoint());
    m_view->CancelInsert();
    // Let go of the button, or the next test's mouse moves arrive as a drag.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, away);
}

TEST_F(GanttHaulInputTest, BarsTheLayerPaintsAreLitAndTakenAsTheHaulsEnds)
{
    auto& view = static_cast<hl::gui::GanttView&>(*m_view);
    hl::gui::GanttBarLayerItem* layer = view.GetBarLayer();
    ASSERT_NE(layer, nullptr);
    // A look-up by FindBar makes the item, so the test reads records and rectangles by index until
    // the insert has run.
    ASSERT_EQ(layer->CountRealized(), 0U);
    // The ends' middles as the layer's records have them: no item is made.
    QPointF cut;
    QPointF fill;
    for (std::uint32_t index = 0; index < layer->GetRecordCount(); ++index) {
        const Task* task = layer->GetRecord(index).task;
        if (task == &Cut()) {
            cut = layer->GetBarRect(index).center();
        } else if (task == &Fill()) {
            fill = layer->GetBarRect(index).center();
        }
    }
    // A default QPointF is 0, 0 and counts as null, so this fails when the loop did not meet one
    // of the two tasks.
    ASSERT_FALSE(cut.isNull() || fill.isNull());
    ASSERT_EQ(layer->CountRealized(), 0U);
    ASSERT_TRUE(m_view->Insert(hl::domain::Haul::ClassId()));
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(layer->CountRealized(), layer->GetRecordCount()) << "every bar is lit or dimmed as an item";
    EXPECT_EQ(view.FindBar(Cut())->opacity(), 1.0) << "a source";
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(cut));
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(Handler()->GetSource(), &Cut());
    EXPECT_EQ(Handler()->GetSourcePoint(), cut);
    QTest::mouseMove(Window(), At(fill));
    ASSERT_NE(Handler()->GetRubberBand(), nullptr);
    EXPECT_EQ(Handler()->GetRubberBand()->GetEnd(), fill);
    m_view->CancelInsert();
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(fill));
}

} // namespace
