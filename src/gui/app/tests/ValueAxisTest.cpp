/*
 * Tests the axes beside a graphical view: the step between ticks, the mapping between values and
 * scene coordinates, and input that allows no ticks. The fixture fits a value axis 400 pixels high
 * to a scene of the same height that shows one unit, so the range from 0 to the maximum fills
 * those pixels. Tests set a range, update the layout and read the step, while a change of the view
 * rectangle reaches the axis through the scene.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/CoordinateAxis.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"

#include "presentation/ResourceGraphViewSettings.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace test = hl::gui::test;
using hl::gui::ValueAxis;

// A font whose ascent is the given number of pixels, when there is one.
std::optional<QFont> FindFontWithAscent(int ascent)
{
    // Tries pixel sizes 4 to 39 and returns the first that fits. Font metrics differ between
    // machines, so there may be none, and the caller then skips its test.
    QFont font;
    for (int size = 4; size < 40; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).ascent() == ascent) {
            return font;
        }
    }
    return std::nullopt;
}

class ValueAxisTest : public ::testing::Test {
protected:
    ValueAxisTest()
        : m_view(m_manager, hl::presentation::ResourceGraphViewSettings::ClassId(),
              hl::gui::GraphicalView::SceneFeature)
    {
        m_axis = new ValueAxis(&m_view);
        m_view.SetVerticalAxis(m_axis);
        m_axis->resize(50, 400);
        Scene().resize(400, 400);
        // A view one unit high on 400 pixels gives the scale that the expected steps below are
        // worked out from.
        Scene().SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    }
    void TearDown() override { test::RemoveTestContexts(); }

    hl::gui::SceneWidget& Scene() { return *m_view.GetSceneWidget(); }

    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
    ValueAxis* m_axis = nullptr;
};

TEST_F(ValueAxisTest, TheStepIsTheLongestRoundStepWithinThreeAscents)
{
    const std::optional<QFont> font = FindFontWithAscent(12);
    if (!font) {
        GTEST_SKIP() << "no font with an ascent of 12 pixels";
    }
    m_axis->setFont(*font);
    // Three ascents are 36 pixels. With 1000 over 400 pixels that is 90 units, and the longest
    // round step within it is 50. A maximum of 40 gives 3.6 units and a step of 2.5, 4 gives 0.36
    // and 0.25, and 100 gives 9 and 5.
    const struct {
        double maximum;
        double step;
    } cases[] = {{1000.0, 50.0}, {40.0, 2.5}, {4.0, 0.25}, {100.0, 5.0}};
    for (const auto& entry : cases) {
        m_axis->SetRange(0.0, entry.maximum);
        m_axis->UpdateLayout();
        EXPECT_EQ(m_axis->GetStep(), entry.step) << "range 0 to " << entry.maximum;
        // Zooms in and starts the view at an odd offset. Ticks must still be whole multiples of
        // the step, not counted from the visible edge.
        Scene().SetViewRect(QRectF(0.0, 0.13, 1.0, 0.5));
        const double step = m_axis->GetStep();
        ASSERT_FALSE(m_axis->GetTicks().empty());
        for (double tick : m_axis->GetTicks()) {
            EXPECT_EQ(tick, std::round(tick / step) * step);
        }
        // Restores the full view, so the next case is measured at the same scale.
        Scene().SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    }
    m_axis->SetRange(0.0, 1000.0);
    // The range alone would give 50 as above, so a result of 100 shows that the minimum step wins.
    m_axis->SetMinimumStep(100.0);
    m_axis->UpdateLayout();
    EXPECT_EQ(m_axis->GetStep(), 100.0) << "never below the minimum step";
}

TEST_F(ValueAxisTest, ScrollingKeepsTheStepAndZoomingRecomputesIt)
{
    m_axis->SetRange(0.0, 1000.0);
    m_axis->UpdateLayout();
    const double step = m_axis->GetStep();
    ASSERT_GT(step, 0.0);
    // A much larger font would ask for a longer step at once.
    QFont large = m_axis->font();
    large.setPixelSize(QFontMetrics(large).height() * 4);
    m_axis->setFont(large);
    // Moves the view but keeps its height, so the scale is unchanged and the larger font must not
    // yet matter.
    Scene().SetViewRect(QRectF(0.0, 0.25, 1.0, 1.0));
    EXPECT_EQ(m_axis->GetStep(), step) << "the same scale needs no new step";
    Scene().SetViewRect(QRectF(0.0, 0.25, 1.0, 0.5));
    // Halving the view's height doubles the pixels per value. With an ascent of 12 the old font
    // would go from 50 to 25, exactly half, which the strict comparison rejects. Only a choice
    // made with the larger font passes.
    EXPECT_GT(m_axis->GetStep(), step / 2.0) << "zooming chose again, with the larger font";
}

TEST_F(ValueAxisTest, ValuesMapByTheMaximumAndTheReversal)
{
    // The coordinates fit value / maximum, and reversal first mirrors the value to minimum +
    // maximum - value. In the range -10 to 10, a reversed 10 becomes -10 and maps to -1. In the
    // range 0 to 10 it becomes 0 and maps to 0.
    const struct {
        double minimum;
        double maximum;
        bool reversed;
        double value;
        double coordinate;
    } cases[] = {
        {0.0, 10.0, false, 10.0, 1.0},
        {0.0, 10.0, true, 10.0, 0.0},
        {0.0, 10.0, true, 0.0, 1.0},
        {-10.0, 10.0, true, 10.0, -1.0},
        {-10.0, 10.0, false, -5.0, -0.5},
        // A zero range maps everything to 0.
        {5.0, 5.0, false, 7.0, 0.0},
    };
    for (const auto& entry : cases) {
        m_axis->SetRange(entry.minimum, entry.maximum);
        m_axis->SetReversed(entry.reversed);
        EXPECT_EQ(m_axis->MapToScene(entry.value), entry.coordinate);
        // A zero range sends different values to the same coordinate, so there is no way back to
        // check.
        if (entry.minimum != entry.maximum) {
            EXPECT_EQ(m_axis->MapFromScene(entry.coordinate).toDouble(), entry.value);
        }
    }
}

TEST_F(ValueAxisTest, BadInputDrawsNoTicksAndReturns)
{
    QImage image(50, 400, QImage::Format_ARGB32);
    const struct {
        double minimum;
        double maximum;
        QSize size;
    } cases[] = {
        {5.0, 5.0, {50, 400}},
        {0.0, 0.0, {50, 400}},
        // Nothing but a minimum: the maximum 0 divides nothing.
        {-10.0, 0.0, {50, 400}},
        {0.0, 1000.0, {50, 0}},
        {0.0, std::numeric_limits<double>::quiet_NaN(), {50, 400}},
    };
    for (const auto& entry : cases) {
        // Each case gets a new axis, so a step of 0 cannot be left over from the case before.
        ValueAxis* axis = new ValueAxis(&m_view);
        m_view.SetVerticalAxis(axis);
        axis->resize(entry.size);
        axis->SetRange(entry.minimum, entry.maximum);
        axis->UpdateLayout();
        // A step of 0 stands for no ticks. Code that walks the ticks must check for it, since a
        // loop advancing by 0 would not end.
        EXPECT_EQ(axis->GetStep(), 0.0);
        EXPECT_TRUE(axis->GetTicks().empty());
        QPainter painter(&image);
        axis->Paint(painter, QRect(0, 0, 50, 400));
        // The mapping must stay finite even where the range is NaN or the maximum is 0, because
        // painting goes on with its result.
        EXPECT_TRUE(std::isfinite(axis->MapToScene(3.0)));
    }
    for (double scale : {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(hl::gui::FindRulerStep(scale, 100.0), 0.0);
        EXPECT_EQ(hl::gui::FindStationTickStep(scale, 1000.0), 0.0);
    }
    EXPECT_EQ(hl::gui::FindStationTickStep(300.0, 0.0), 0.0) << "a band without stations";
}

TEST_F(ValueAxisTest, ACoordinateAxisStepsTwoFiveOrTenTimesAPowerOfTen)
{
    auto* axis = new hl::gui::CoordinateAxis(&m_view);
    m_view.SetHorizontalAxis(axis);
    axis->resize(1000, 50);
    Scene().resize(1000, 400);
    Scene().SetViewRect(QRectF(0.0, 0.0, 1000.0, 1.0));
    axis->UpdateLayout();
    // 1000 units on 1000 pixels are one pixel per unit, the same scale as the first case below.
    EXPECT_EQ(axis->GetStep(), 200.0);
    // The second argument is a distance of 100 pixels that the step has to exceed. At 1 pixel per
    // unit a step of 100 would only equal it, so 200 follows. At 0.3 the distance is about 333
    // units, giving 500. At 1000 it is 0.1 unit, yet the step is 2 and not a fraction.
    const struct {
        double pixelsPerUnit;
        double step;
    } cases[] = {{1.0, 200.0}, {1000.0, 2.0}, {0.3, 500.0}, {0.001, 200000.0}};
    for (const auto& entry : cases) {
        EXPECT_EQ(hl::gui::FindRulerStep(entry.pixelsPerUnit, 100.0), entry.step);
    }
}

} // namespace
