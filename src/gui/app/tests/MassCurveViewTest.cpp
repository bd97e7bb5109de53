/*
 * Checks the mass curve's values, scaling, ground zero and mouse read-out, and the label and cross
 * items it shows. The tests build a curve and tasks through document edits, then read the drawn
 * points back as amounts, so most expectations are in the curve's unit rather than in scene
 * coordinates. Scene x is read from 0 at the start of the axis to 1 at its end, and scene y falls
 * as the amount grows. Tasks need the materials of a curve made before them.
 */
#include "GraphicalViewTestSupport.h"
#include "ShownViewFixture.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/ValueAxis.h"
#include "gui/views/CrossItem.h"
#include "gui/views/LabelItem.h"
#include "gui/views/MassCurveItem.h"
#include "gui/views/MassCurveView.h"
#include "gui/views/MassHaulCenterLine.h"
#include "gui/views/MovableLabelItem.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/Settings.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <any>
#include <cmath>

namespace {

namespace test = hl::gui::test;
using hl::domain::Material;
using hl::domain::Task;
using hl::presentation::MassCurve;

// Earth (cut) and Sand (fill) belong to no sample task, so only the tasks a
// test makes count on the curve.
class MassCurveViewTest : public test::ShownViewFixture<hl::gui::MassCurveView> {
protected:
    // Each call makes new materials and a new curve and points the members at them. What an
    // earlier call made stays in the project, but its tasks use materials that have no factor on
    // the new curve.
    void MakeCurve(double earthFactor, double sandFactor)
    {
        Edit(QStringLiteral("Curve"), [&] {
            earth = AddMaterial("Earth", true);
            sand = AddMaterial("Sand", false);
            curve = hl::serialization::Create<MassCurve>(static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            curve->SetName("Balance");
            curve->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            curve->SetMaterialFactor(*earth, earthFactor);
            curve->SetMaterialFactor(*sand, sandFactor);
            hl::gui::GetSettings()->massCurveViewSettings()->SetProperty("massCurve", curve);
        });
    }
    // With density 1.0 a task counts one unit for each unit of station: 200 to 300 gives 100
    // before the material's factor.
    Task* AddTask(Material& material, double from, double to, double density = 1.0)
    {
        Task* task = nullptr;
        Edit(QStringLiteral("Task"),
            [&] { task = hl::domain::test::AddSampleTask(Project(), material, Road(), from, to, density); });
        return task;
    }
    void SetGroundZero(hl::domain::Location* location, double station)
    {
        Edit(QStringLiteral("Ground zero"), [&] {
            curve->SetProperty("groundZeroLocation", location);
            curve->SetProperty("groundZeroStation", station);
        });
    }
    // A station the axis cannot map gives -1.0, left of the 0 to 1 the tests read the curve over,
    // so it can't pass for a real place.
    double X(double station) const
    {
        return m_view.GetLocationAxis().MapStationToScene(*m_document.GetSample().road, station, false).value_or(-1.0);
    }
    // The curve's value at the scene x, between its points.
    double ValueAt(double x) const
    {
        const auto& points = m_view.GetCurveItem()->GetPoints();
        for (std::size_t i = 1; i < points.size(); ++i) {
            // The first segment that reaches x decides. Where the curve jumps at x, that is the
            // one ending there, so the value before the jump is returned.
            if (points[i - 1].x() <= x && x <= points[i].x()) {
                const double width = points[i].x() - points[i - 1].x();
                // A share of the segment's width, or 0 for a vertical one, which would otherwise
                // divide by zero. Between (0.2, 0) and (0.3, -1), x 0.25 gives t 0.5 and y -0.5,
                // which is 50 at a scale of 100.
                const double t = width > 0.0 ? (x - points[i - 1].x()) / width : 0.0;
                return m_view.SceneToValue(points[i - 1].y() + t * (points[i].y() - points[i - 1].y()));
            }
        }
        ADD_FAILURE() << "x " << x << " is off the curve";
        // NAN is near no number, so the caller's EXPECT_NEAR fails as well.
        return NAN;
    }
    template <class T>
    int Count() const
    {
        int count = 0;
        // The scene lists child items too, and the cast also accepts classes derived from T.
        for (QGraphicsItem* item : m_view.GetScene().items()) {
            count += dynamic_cast<T*>(item) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Null until MakeCurve has run, so a test calls that before it passes *earth or *sand to
    // AddTask. The objects are made in the document, and nothing here deletes them.
    Material* earth = nullptr;
    Material* sand = nullptr;
    MassCurve* curve = nullptr;
};

TEST_F(MassCurveViewTest, WithoutACurveOnlyTheCentreLineIsDrawn)
{
    EXPECT_EQ(m_view.GetCurveItem(), nullptr);
    EXPECT_EQ(Count<hl::gui::MassHaulCenterLine>(), 1);
    EXPECT_EQ(m_view.GetScene().items().size(), 1);
    EXPECT_EQ(m_view.GetValueRange(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(m_view.GetValueAxis().GetMinimum(), 0.0);
    EXPECT_EQ(m_view.GetValueAxis().GetMaximum(), 0.0);
    // With a range of 0 to 0 there is no scale to convert by, and both directions must answer 0
    // instead of dividing by it.
    EXPECT_EQ(m_view.ValueToScene(5.0), 0.0);
    EXPECT_EQ(m_view.SceneToValue(-1.0), 0.0);
}

TEST_F(MassCurveViewTest, CutRisesAndWeightedFillFalls)
{
    struct Case {
        bool cut;
        double factor;
        // The amount times the factor, negative for fill: 100 times 1 rises to 100, 100 times 2
        // falls to -200.
        double end;
    };
    for (const Case& c : {Case {true, 1.0, 100.0}, Case {false, 2.0, -200.0}}) {
        SCOPED_TRACE(c.cut ? "cut" : "fill");
        // The second round keeps the first round's cut over the same stations. The curve must
        // still be 0 at station 200 and end at -200, so only tasks of the newest materials count.
        MakeCurve(c.cut ? c.factor : 1.0, c.cut ? 1.0 : c.factor);
        AddTask(c.cut ? *earth : *sand, 200.0, 300.0);
        ASSERT_NE(m_view.GetCurveItem(), nullptr);
        EXPECT_NEAR(ValueAt(0.0), 0.0, 1e-9);
        EXPECT_NEAR(ValueAt(X(200.0)), 0.0, 1e-9);
        EXPECT_NEAR(ValueAt(X(250.0)), c.end / 2.0, 1e-6);
        EXPECT_NEAR(ValueAt(X(300.0)), c.end, 1e-6);
        EXPECT_NEAR(ValueAt(1.0), c.end, 1e-6) << "flat after the task";
        // The scale is the largest amount either way from zero, and the axis spans it on both
        // sides: a curve that only falls to -200 still gets -200 to 200.
        EXPECT_NEAR(m_view.GetScaleValue(), std::abs(c.end), 1e-6);
        EXPECT_NEAR(m_view.GetValueAxis().GetMinimum(), -std::abs(c.end), 1e-6);
        EXPECT_NEAR(m_view.GetValueAxis().GetMaximum(), std::abs(c.end), 1e-6);
        // Scene y points down, so the highest cut lies at -1 and the lowest fill at 1.
        EXPECT_NEAR(m_view.ValueToScene(c.end), c.cut ? -1.0 : 1.0, 1e-9);
        EXPECT_FALSE(m_view.GetGroundZeroX());
        EXPECT_EQ(Count<hl::gui::MovableLabelItem>(), 1);
        EXPECT_NE(m_view.FindItem(curve), nullptr);
    }
}

// The task from 200 to 400 is cut in two at station 300, and each side is summed away from there.
// Station 250 has the 50 between it and 300, station 350 the 50 on the other side, and both ends
// reach 100 where a sum from the start would reach 200.
TEST_F(MassCurveViewTest, GroundZeroSplitsTheSumOutward)
{
    MakeCurve(1.0, 1.0);
    AddTask(*earth, 200.0, 400.0);
    SetGroundZero(&Road(), 300.0);
    ASSERT_TRUE(m_view.GetGroundZeroX());
    EXPECT_NEAR(*m_view.GetGroundZeroX(), X(300.0), 1e-9);
    EXPECT_TRUE(m_view.GetGroundZeroText().startsWith(QStringLiteral("Start location: Road, station: 300")));
    EXPECT_NEAR(ValueAt(X(300.0)), 0.0, 1e-6);
    EXPECT_NEAR(ValueAt(X(250.0)), 50.0, 1e-6);
    EXPECT_NEAR(ValueAt(X(200.0)), 100.0, 1e-6);
    EXPECT_NEAR(ValueAt(0.0), 100.0, 1e-6) << "left of the task the whole left part";
    EXPECT_NEAR(ValueAt(X(350.0)), 50.0, 1e-6);
    EXPECT_NEAR(ValueAt(1.0), 100.0, 1e-6);
    EXPECT_NEAR(m_view.GetValueRange().first, 0.0, 1e-9);
    EXPECT_NEAR(m_view.GetValueRange().second, 100.0, 1e-6);

    // Hover at the ground zero's right side, high up the curve.
    MoveMouseTo(WidgetAt({X(600.0), m_view.ValueToScene(100.0)}));
    ASSERT_NE(m_view.GetCurveItem()->GetLabel(), nullptr);
    test::SaveScreenshot(m_view, QStringLiteral("mass-curve-ground-zero-read-out"));
}

TEST_F(MassCurveViewTest, GroundZeroOffTheAxisSumsFromTheStart)
{
    MakeCurve(1.0, 1.0);
    AddTask(*earth, 200.0, 400.0);
    // Only Road is on the axis; the ground zero lies on a location beside it.
    hl::domain::Location* elsewhere = nullptr;
    Edit(QStringLiteral("Elsewhere"), [&] {
        elsewhere = hl::serialization::Create<hl::domain::Location>(Project().rootLocation());
        elsewhere->SetName("Elsewhere");
        // Makes Road the only location shown, so the new one has no place on the axis.
        m_view.GetViewSettings()->SetProperty("activeLocation", static_cast<hl::domain::Object*>(&Road()));
    });
    SetGroundZero(elsewhere, 50.0);
    EXPECT_FALSE(m_view.GetGroundZeroX());
    // Without a ground zero on the axis the sum runs from the left end: 0 there, and the whole 200
    // where the task ends.
    EXPECT_NEAR(ValueAt(0.0), 0.0, 1e-9);
    EXPECT_NEAR(ValueAt(X(400.0)), 200.0, 1e-6);
}

TEST_F(MassCurveViewTest, GapsStayFlatAndOnlyShownCutOrFillCounts)
{
    MakeCurve(1.0, 1.0);
    AddTask(*earth, 100.0, 200.0);
    AddTask(*earth, 600.0, 700.0);
    // Between the tasks, from 200 to 600, nothing is added: the curve holds the first task's 100
    // until the second brings it to 200.
    EXPECT_NEAR(ValueAt(X(300.0)), 100.0, 1e-6);
    EXPECT_NEAR(ValueAt(X(500.0)), 100.0, 1e-6);
    EXPECT_NEAR(ValueAt(1.0), 200.0, 1e-6);

    Edit(QStringLiteral("Ignored"), [&] {
        auto* gravel = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&Project()));
        auto* plant = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&Project()));
        plant->AddOrUpdateRefining(*m_document.GetSample().rock, *gravel, 1.0);
        ASSERT_EQ(plant->GetMassUsage(), hl::domain::MassUsage::Facility);
        // The factor is given so that the material's usage, neither cut nor fill, is the only
        // thing left to keep its task out. Counted, its 100 stations at density 5 would add 500.
        curve->SetMaterialFactor(*plant, 1.0);
        hl::domain::test::AddSampleTask(Project(), *plant, Road(), 300.0, 400.0, 5.0);
        // On a section, which the axis hides once Road is the active location.
        hl::domain::test::AddSampleTask(Project(), *earth, *m_document.GetSample().sectionA, 0.0, 100.0, 5.0);
        m_view.GetViewSettings()->SetProperty("activeLocation", static_cast<hl::domain::Object*>(&Road()));
    });
    ASSERT_FALSE(m_view.GetLocationAxis().HasLocation(*m_document.GetSample().sectionA));
    // Still the 200 from before the edit: neither the facility's task nor the one on the hidden
    // section adds its 500.
    EXPECT_NEAR(ValueAt(1.0), 200.0, 1e-6);
    EXPECT_NEAR(m_view.GetScaleValue(), 200.0, 1e-6);

    Edit(QStringLiteral("Must haul only"), [&] {
        curve->SetProperty("onlyMustHaulTasks", true);
        for (Task* task : Project().GetTasks(true)) {
            // The task is found by the very object of its material and by its start station, which
            // is the 600.0 it was made with, so an exact comparison works. Only the task from 100
            // to 200 then still counts, which leaves 100.
            if (task->material() == earth && task->GetStartStation() == 600.0) {
                task->SetProperty("mustHaul", false);
            }
        }
    });
    EXPECT_NEAR(ValueAt(1.0), 100.0, 1e-6);
}

TEST_F(MassCurveViewTest, ZeroAmountsLeaveTheCurveOnTheZeroLine)
{
    MakeCurve(1.0, 1.0);
    // Density 0 makes a task without any amount. The curve item still exists, but its scale is 0,
    // so its points must lie on the zero line and not come from a division by zero.
    AddTask(*earth, 200.0, 300.0, 0.0);
    ASSERT_NE(m_view.GetCurveItem(), nullptr);
    EXPECT_EQ(m_view.GetScaleValue(), 0.0);
    for (const QPointF& point : m_view.GetCurveItem()->GetPoints()) {
        EXPECT_EQ(point.y(), 0.0);
    }
    EXPECT_EQ(m_view.SceneToValue(-1.0), 0.0);
}

// The read-out follows the mouse over the view's window.
class MassCurveReadOutTest : public MassCurveViewTest {
protected:
    // One cut of 100 sets the scale, so from station 300 on the curve is flat at scene y -1.
    void SetUp() override
    {
        MakeCurve(1.0, 1.0);
        AddTask(*earth, 200.0, 300.0);
    }
    // The widget point straight below the flat top of the curve.
    QPoint BelowTop(double station, int pixels) const
    {
        // Right only for stations from 300 on, where the curve has reached its top. The point is
        // rounded to whole pixels before the distance is added downwards.
        const QPointF top = m_view.GetSceneWidget()->GetTransform().map(QPointF(X(station), -1.0));
        return QPoint(static_cast<int>(std::lround(top.x())), static_cast<int>(std::lround(top.y())) + pixels);
    }
};

TEST_F(MassCurveReadOutTest, ShowsTheNearestPointWithinOneHundredPixels)
{
    // The tests stay one pixel to either side of the limit of 100, since rounding to whole pixels
    // may shift the distance by up to half a pixel.
    MoveMouseTo(BelowTop(700.0, 99));
    hl::gui::LabelItem* label = m_view.GetCurveItem()->GetLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(m_view.GetCurveItem()->GetCross(), nullptr);
    EXPECT_NEAR(label->GetAnchor().y(), -1.0, 1e-6) << "on the curve, not at the mouse";
    EXPECT_NEAR(m_view.GetCurveItem()->GetCross()->GetPosition().x(), label->GetAnchor().x(), 1e-12);
    EXPECT_TRUE(label->GetText().contains(QStringLiteral("<br>Amount: 100")));
    EXPECT_TRUE(label->GetText().endsWith(QStringLiteral(" m3")));
    EXPECT_TRUE(label->GetText().contains(QStringLiteral("Station: ")));
    // An empty shape keeps the label and the cross from being hit by the mouse they follow.
    EXPECT_TRUE(label->shape().isEmpty());
    EXPECT_TRUE(m_view.GetCurveItem()->GetCross()->shape().isEmpty());

    MoveMouseTo(BelowTop(700.0, 101));
    EXPECT_EQ(m_view.GetCurveItem()->GetLabel(), nullptr);
    // The items must be gone from the scene, not just forgotten by the curve item.
    EXPECT_EQ(Count<hl::gui::LabelItem>(), 0);
    EXPECT_EQ(Count<hl::gui::CrossItem>(), 0);

    MoveMouseTo(BelowTop(700.0, 40));
    ASSERT_NE(m_view.GetCurveItem()->GetLabel(), nullptr);
    // Leaving the view removes it too.
    QEvent leave(QEvent::Leave);
    // Sent directly and handled before the call returns, so the label can be checked at once and
    // the event may live on the stack.
    QCoreApplication::sendEvent(m_view.GetSceneWidget(), &leave);
    EXPECT_EQ(m_view.GetCurveItem()->GetLabel(), nullptr);
}

TEST_F(MassCurveReadOutTest, ListsEveryLocationAtAStation)
{
    // Road's first half and Section A side by side in one span: both are at
    // every x of it.
    const auto& sample = m_document.GetSample();
    m_view.GetLocationAxis().SetSpans({{{{sample.road, 0.0, 500.0}, {sample.sectionA, 0.0, 500.0}}, 1.0}});
    const std::optional<double> shared = 0.5;
    ASSERT_EQ(m_view.GetLocationAxis().GetStationsAt(*shared).size(), 2U);
    // Called directly, without the mouse, because the spans were changed on the axis alone. The
    // height is that of the curve's last point, to stay close to the curve.
    m_view.GetCurveItem()->ShowValueAt({*shared, m_view.GetCurveItem()->GetPoints().back().y()});
    ASSERT_NE(m_view.GetCurveItem()->GetLabel(), nullptr);
    EXPECT_TRUE(m_view.GetCurveItem()->GetLabel()->GetText().contains(QStringLiteral(";<br>")));
    EXPECT_TRUE(m_view.MakeLocationText(*shared, true).contains(QStringLiteral(";\n")));
    EXPECT_TRUE(m_view.MakeLocationText(*shared, false).contains(QStringLiteral(";")));
}

TEST_F(MassCurveReadOutTest, ACurveOfOnePointNeverShowsIt)
{
    auto* item = new hl::gui::MassCurveItem(m_view, *curve, {QPointF(0.5, -1.0)});
    // The scene takes ownership of the item, so the test doesn't delete it.
    m_view.GetScene().addItem(item);
    item->ShowValueAt({0.5, -1.0});
    EXPECT_EQ(item->GetLabel(), nullptr);
    // Even asked for exactly its own place, a single point is not found: there is no segment to
    // look along.
    EXPECT_FALSE(item->FindNearestPoint({0.5, -1.0}));
}

// Labels and crosses in the mass curve's scene widget.
using LabelItemTest = MassCurveViewTest;

TEST_F(LabelItemTest, SitsOnTheSideOfItsPointThatFacesTheMiddle)
{
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const QTransform& transform = widget.GetTransform();
    struct Case {
        QPoint pixel;
        bool left;
        bool above;
    };
    const int w = widget.width();
    const int h = widget.height();
    // One point in each quarter of the widget. In the right half the label goes to the left, in
    // the lower half it goes above, so it grows towards the middle and away from the nearest
    // edges.
    for (const Case& c : {Case {{w * 3 / 4, h * 3 / 4}, true, true}, Case {{w / 4, h / 4}, false, false},
             Case {{w * 3 / 4, h / 4}, true, false}, Case {{w / 4, h * 3 / 4}, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.pixel.x() << ", " << c.pixel.y());
        const QPointF anchor = transform.inverted().map(QPointF(c.pixel));
        auto* label = new hl::gui::LabelItem(QStringLiteral("<b>A</b> label"), anchor, widget, false, false);
        m_view.GetScene().addItem(label);
        const QRectF rect = label->GetPixelRect();
        EXPECT_GT(rect.width(), 0.0);
        // The edge facing the point is 5 pixels from it: for a point at x 600 in a widget 800
        // wide, the label's right edge is at 595.
        EXPECT_NEAR(c.left ? rect.right() : rect.left(), c.pixel.x() + (c.left ? -5.0 : 5.0), 1e-6);
        EXPECT_NEAR(c.above ? rect.bottom() : rect.top(), c.pixel.y() + (c.above ? -5.0 : 5.0), 1e-6);
        EXPECT_TRUE(label->GetRect().contains(transform.inverted().map(rect.center())));

        // With true the label is centred on the point instead, without the gap of 5 pixels.
        label->SetPosition(anchor, true);
        EXPECT_NEAR(label->GetPixelRect().center().x(), c.pixel.x(), 1e-6);
        EXPECT_NEAR(label->GetPixelRect().center().y(), c.pixel.y(), 1e-6);
        // Deleting an item also takes it out of its scene, so each case starts without the label
        // before.
        delete label;
    }
}

TEST_F(LabelItemTest, ResizesWithItsTextAndNeverTakesTheMouse)
{
    hl::gui::SceneWidget& widget = *m_view.GetSceneWidget();
    const QPointF anchor = widget.MapToScene(QPoint(200, 200));
    auto* label = new hl::gui::LabelItem(QStringLiteral("short"), anchor, widget, true, false);
    auto* cross = new hl::gui::CrossItem(true, true);
    m_view.GetScene().addItem(label);
    m_view.GetScene().addItem(cross);
    cross->SetPosition(anchor);
    const QRectF small = label->GetPixelRect();
    label->SetText(QStringLiteral("a much longer line<br>and a second one"));
    EXPECT_GT(label->GetPixelRect().width(), small.width());
    EXPECT_GT(label->GetPixelRect().height(), small.height());
    EXPECT_EQ(label->GetPixelRect().topLeft(), small.topLeft()) << "still below right of the same point";
    QCoreApplication::processEvents();
    test::SaveScreenshot(m_view, QStringLiteral("label-and-cross"));

    const QPoint inside = label->GetPixelRect().center().toPoint();
    // Neither the middle of the label nor the point under the cross may find an item, or the two
    // would get in the way of what lies below them.
    EXPECT_EQ(widget.ItemAt(inside), nullptr);
    EXPECT_EQ(widget.ItemAt(WidgetAt(anchor)), nullptr);
    EXPECT_FALSE(cross->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(cross->acceptedMouseButtons(), Qt::NoButton);
}

} // namespace
