/*
 * These tests change the sample plan as edit steps, let the mass-haul view rebuild, and then read
 * back the scene items it made for tasks, hauls and intersections. The fixture's Edit runs a step
 * and rebuilds, so an item pointer taken before an edit is looked up again after it, unless the
 * test is about the item being kept. Scene y grows downwards with the centre line at zero: cuts
 * and upper bands have negative y, fills and lower bands positive y, and the bands end at -1 and
 * 1. Heights stand for amounts scaled to the highest stack, and widths follow the location axis.
 * Where properties cannot prove the drawing, two rendered pictures are compared.
 */
#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulCenterLine.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Rectangle.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <typeinfo>
#include <utility>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::domain::Intersection;
using hl::domain::Task;
using hl::gui::MassHaulRect;
using Mode = hl::gui::MassHaulView::DisplayMode;

// Dimmed as the user sees it, by an effect or by the item's opacity.
bool IsItemDimmed(const QGraphicsItem* item)
{
    // The diagram's own items report a dimming factor, where 1.0 means lit. Other graphics items
    // count as dimmed when they carry an effect or are partly transparent. A null item fails the
    // cast and then the null check, so it counts as lit.
    const auto* own = dynamic_cast<const hl::gui::GraphicsItem*>(item);
    return own ? own->GetDimming() < 1.0 : item && (item->graphicsEffect() || item->opacity() < 1.0);
}

// Adds to the shared fixture a switch of the display mode and searches over the scene. The
// searches walk the live scene at each call and keep nothing between builds.
class MassHaulViewTest : public test::MassHaulViewFixture {
protected:
    // The mode lives in the view settings, not in the view, so it is changed through Edit, which
    // also rebuilds the scene. Items fetched before the call may be gone after it.
    void SetMode(Mode mode)
    {
        Edit(QStringLiteral("Display mode"),
            [mode] { hl::gui::GetSettings()->massHaulViewSettings()->SetProperty("displayMode", mode); });
    }

    // Matches by dynamic cast, so subclasses of T are found too. The order is the scene's stacking
    // order, so callers use the count, or the front item once they know there is just one.
    template <class T>
    std::vector<T*> ItemsOfType() const
    {
        std::vector<T*> items;
        for (QGraphicsItem* item : m_view.GetScene().items()) {
            if (auto* typed = dynamic_cast<T*>(item)) {
                items.push_back(typed);
            }
        }
        return items;
    }

    // Gives the first rectangle on the asked side, or null when there is none. Callers assert the
    // result before they use it.
    static MassHaulRect* OnSide(const std::vector<MassHaulRect*>& rects, bool lower)
    {
        for (MassHaulRect* rect : rects) {
            if (rect->IsLower() == lower) {
                return rect;
            }
        }
        return nullptr;
    }

    // Looks at the whole scene, so one dimmed item of whatever kind is enough for true.
    bool AnyItemDimmed() const
    {
        for (QGraphicsItem* item : m_view.GetScene().items()) {
            if (IsItemDimmed(item)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MassHaulViewTest, WithoutTasksOnlyTheLineAndTheIntersectionsAreDrawn)
{
    // Declared outside the edit, because the checks below need the intersections after the lambda
    // has returned.
    hl::domain::test::SampleNetwork network;
    Edit(QStringLiteral("Network"), [&] { network = hl::domain::test::AddSampleNetwork(m_document.GetSample()); });

    EXPECT_TRUE(ItemsOfType<hl::gui::MassHaulTask>().empty());
    EXPECT_EQ(ItemsOfType<hl::gui::MassHaulCenterLine>().size(), 1U);
    // Without tasks there is no highest stack to scale to. The scale is then zero, and a scene
    // size must convert to an amount of zero as well.
    EXPECT_EQ(m_view.GetAmountScale(), 0.0);
    EXPECT_EQ(m_view.ToAmount(0.5, 0.5), 0.0);

    // An intersection gives a rectangle per location and direction: two locations times two
    // directions make four here. The one-way intersection below gives two, its start above the
    // line and its end below.
    const auto twoWay = RectsOf(*network.roadToSideRoad);
    EXPECT_EQ(twoWay.size(), 4U) << "both locations on the axis, both directions";
    const auto oneWay = RectsOf(*network.sectionAToB);
    ASSERT_EQ(oneWay.size(), 2U);
    MassHaulRect* upper = OnSide(oneWay, false);
    MassHaulRect* lower = OnSide(oneWay, true);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->GetBandLocation(), m_document.GetSample().sectionA);
    EXPECT_EQ(lower->GetBandLocation(), m_document.GetSample().sectionB);
    EXPECT_EQ(lower->GetFromColor(), hl::gui::GetObjectColor(*m_document.GetSample().sectionB, 0.390625, false))
        << "the lower band shows locationTo's colour first";
    EXPECT_EQ(upper->GetFromColor(), hl::gui::GetObjectColor(*m_document.GetSample().sectionA, 0.390625, false));
    for (const MassHaulRect* rect : twoWay) {
        EXPECT_NEAR(rect->GetRectangle().height(), 0.1, 1e-12) << "a rectangle alone in its lanes";
    }
    EXPECT_NEAR(upper->GetRectangle().top(), -1.0, 1e-12);
    EXPECT_NEAR(lower->GetRectangle().bottom(), 1.0, 1e-12);

    // Station 500 is the end of Section A: the rectangle ends with its span.
    const auto end = m_view.GetLocationAxis().MapStationToScene(*m_document.GetSample().sectionA, 500.0, true);
    ASSERT_TRUE(end);
    EXPECT_NEAR(upper->GetRectangle().right(), *end, 1e-9);
    // The right edge alone would also fit a rectangle collapsed onto the end of the section, so
    // the width is checked too.
    EXPECT_GT(upper->GetRectangle().width(), 0.0);
    test::SaveScreenshot(m_view, QStringLiteral("mass-haul-intersections"));
}

TEST_F(MassHaulViewTest, ItemsWithoutAPixelMarginAreBoundedByTheirRectangle)
{
    Edit(QStringLiteral("Network"), [&] { hl::domain::test::AddSampleNetwork(m_document.GetSample()); });
    // The amount axis is a scene unit or two high: bounds off by one unit
    // would turn the line and every rectangle inside out.
    int checked = 0;
    for (QGraphicsItem* sceneItem : m_view.GetScene().items()) {
        const auto* item = dynamic_cast<const hl::gui::GraphicsItem*>(sceneItem);
        // Items with a pixel margin have bounds larger than their rectangle by intent, so they are
        // left out of the comparison.
        if (!item || item->GetPixelMargin() != 0) {
            continue;
        }
        ++checked;
        EXPECT_EQ(item->boundingRect(), item->GetRect()) << typeid(*item).name();
    }
    // Without this the test would pass on a scene where the loop skipped every item.
    EXPECT_GT(checked, 0);
}

TEST_F(MassHaulViewTest, OverlappingRectanglesShareTheirBands)
{
    const Intersection* first = nullptr;
    const Intersection* second = nullptr;
    const Intersection* opposite = nullptr;
    const Intersection* lone = nullptr;
    Edit(QStringLiteral("Crossings"), [&] {
        const auto network = hl::domain::test::AddSampleNetwork(m_document.GetSample());
        hl::domain::Location& side = *network.sideRoad;
        // Stations 100 and 105 on the road are close enough for the rectangles to overlap, and 102
        // lies between them from the other direction. Station 800 is far from all three.
        first = hl::serialization::Create<Intersection>(Road(), 100.0, side, 100.0, 0.0, false);
        second = hl::serialization::Create<Intersection>(Road(), 105.0, side, 200.0, 0.0, false);
        opposite = hl::serialization::Create<Intersection>(side, 150.0, Road(), 102.0, 0.0, false);
        lone = hl::serialization::Create<Intersection>(Road(), 800.0, side, 300.0, 0.0, false);
    });
    // The road is the start of the first, second and lone crossings, so their road rectangles lie
    // above the line. It is the end of the opposite one, whose road rectangle lies below.
    MassHaulRect* a = OnSide(RectsOf(*first), false);
    MassHaulRect* b = OnSide(RectsOf(*second), false);
    MassHaulRect* c = OnSide(RectsOf(*opposite), true);
    MassHaulRect* d = OnSide(RectsOf(*lone), false);
    ASSERT_TRUE(a && b && c && d);
    // A lone rectangle is 0.1 high, so two lanes get 0.05 each. Lane 0 starts at -1.0 and lane 1
    // at -1.0 + 0.05 = -0.95.
    EXPECT_NEAR(a->GetRectangle().top(), -1.0, 1e-12) << "lane 0 at the outer edge";
    EXPECT_NEAR(b->GetRectangle().top(), -0.95, 1e-12) << "lane 1 towards the centre";
    for (const MassHaulRect* rect : {a, b, c}) {
        EXPECT_NEAR(rect->GetRectangle().height(), 0.05, 1e-12) << "two lanes in the cluster";
    }
    // The opposite crossing lies in the outermost lane below the line, yet with the halved height
    // of the cluster. The lone crossing keeps the full 0.1.
    EXPECT_NEAR(c->GetRectangle().bottom(), 1.0, 1e-12);
    EXPECT_NEAR(d->GetRectangle().height(), 0.1, 1e-12);
}

TEST_F(MassHaulViewTest, TasksWithoutDrawnAmountsAreNarrowRectanglesInThePlanOnly)
{
    Task* loose = nullptr;
    Task* plant = nullptr;
    Edit(QStringLiteral("Tasks"), [&] {
        loose = AddTask(Rock(), 100.0, 300.0);
        // There are two ways for a task to have no drawn amount: it need not be hauled, or its
        // material is a facility. Refining Rock is what turns the new material into a facility,
        // which the assertion below confirms before the task is made.
        loose->SetProperty("mustHaul", false);
        auto* facility = hl::serialization::Create<hl::domain::Material>(&Project());
        auto* gravel = hl::serialization::Create<hl::domain::Material>(&Project());
        facility->AddOrUpdateRefining(Rock(), *gravel, 1.0);
        ASSERT_EQ(facility->GetMassUsage(), hl::domain::MassUsage::Facility);
        plant = AddTask(*facility, 700.0, 800.0);
    });
    for (const Task* task : {loose, plant}) {
        EXPECT_EQ(TaskItemOf(*task), nullptr);
        const auto rects = RectsOf(*task);
        ASSERT_EQ(rects.size(), 2U);
        // The rectangle marks the task's centre of mass, not its range. With an even density that
        // is station 200 for the task over 100 to 300, and 750 for the one over 700 to 800.
        const double center = X(Road(), *task->GetCenterOfMass());
        for (const MassHaulRect* rect : rects) {
            EXPECT_TRUE(rect->IsTaskRect());
            EXPECT_NEAR(rect->GetRectangle().center().x(), center, 1e-9);
            EXPECT_LE(rect->GetRectangle().width(), 0.02 + 1e-12);
        }
    }
    // Both other modes must drop these rectangles. Each mode is tried on one of the two tasks.
    SetMode(Mode::ACTUALS);
    EXPECT_TRUE(RectsOf(*loose).empty());
    SetMode(Mode::PLAN_AND_ACTUALS);
    EXPECT_TRUE(RectsOf(*plant).empty());
}

TEST_F(MassHaulViewTest, HauledPartsAreSolidAndTheRestHatched)
{
    Task* cut = nullptr;
    Task* fill = nullptr;
    Edit(QStringLiteral("Half hauled"), [&] {
        // The cut holds 500 stations at 10, which is 5000, and the fill 400 stations at 12.5, also
        // 5000. A haul of 2500 from stations 0 to 250 takes all of that half, so the hauled path
        // reaches the full height there and stops at station 250.
        cut = AddTask(Rock(), 0.0, 500.0);
        fill = AddTask(FillMaterial(), 600.0, 1000.0, 12.5);
        AddHaul(*cut, 0.0, 250.0, *fill, 2500.0, 600.0);
    });
    hl::gui::MassHaulTask* source = TaskItemOf(*cut);
    hl::gui::MassHaulTask* destination = TaskItemOf(*fill);
    ASSERT_TRUE(source && destination);
    EXPECT_TRUE(source->IsUpper());
    EXPECT_FALSE(destination->IsUpper());
    const QRectF all = source->GetPath().boundingRect();
    const QRectF hauled = source->GetHauledPath().boundingRect();
    // The bottom edge is the one nearest the line, so a negative value puts the whole cut above
    // it.
    EXPECT_LT(all.bottom(), 0.0) << "cut above the line";
    EXPECT_NEAR(all.left(), X(Road(), 0.0), 1e-9);
    EXPECT_NEAR(all.right(), X(Road(), 500.0), 1e-9);
    EXPECT_NEAR(hauled.left(), X(Road(), 0.0), 1e-9);
    EXPECT_NEAR(hauled.right(), X(Road(), 250.0), 1e-9) << "only the hauled stations are solid";
    EXPECT_NEAR(hauled.height(), all.height(), 1e-9) << "all of the hauled stations' amount";
    EXPECT_GT(destination->GetPath().boundingRect().top(), 0.0) << "fill below the line";
    // The fill's density of 12.5 is the highest and is drawn 0.5 high. The cut's 10 then comes to
    // 0.5 * 10 / 12.5 = 0.4.
    EXPECT_NEAR(destination->GetPath().boundingRect().bottom(), 0.5, 0.01) << "the highest stack reaches 0.5";
    EXPECT_NEAR(-all.top(), 0.4, 0.01) << "the cut's lower density in proportion";
    // The scene width of one station turns a scene area back into an amount. A height of 0.5
    // stands for 12.5, so a height of 1.0 stands for 25, and a width of 1.0 covers 1 /
    // widthPerStation stations.
    const double widthPerStation = (X(Road(), 500.0) - X(Road(), 0.0)) / 500.0;
    EXPECT_NEAR(m_view.ToAmount(1.0, 1.0), 2.0 * 12.5 / widthPerStation, 1e-6) << "twice the highest density";
    test::SaveScreenshot(m_view, QStringLiteral("mass-haul-hatched-cut-and-fill"));

    // The second haul takes the other 250 stations and their 2500, so nothing of the cut is left
    // to hatch.
    Edit(QStringLiteral("All hauled"), [&] { AddHaul(*cut, 250.0, 500.0, *fill, 2500.0, 600.0); });
    // The edit rebuilt the view, so the item is fetched again before it is read.
    source = TaskItemOf(*cut);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetHauledPath().boundingRect(), source->GetPath().boundingRect());
}

// Where an arrow attaches to a task of the source side: a fifth into the
// amount from either face, on the stack of the tasks below at that station.
TEST_F(MassHaulViewTest, HaulPointsStandOnTheStackBelow)
{
    Task* bottom = nullptr;
    Task* middle = nullptr;
    Task* top = nullptr;
    Task* under = nullptr;
    Task* step = nullptr;
    Task* split = nullptr;
    Edit(QStringLiteral("Stacks"), [&] {
        // The tasks stack in the order they are made. The top task lies on the bottom one over its
        // whole range, and on the middle one as well between stations 100 and 200.
        bottom = AddTask(Rock(), 0.0, 300.0, 10.0);
        middle = AddTask(Rock(), 100.0, 200.0, 20.0);
        top = AddTask(Rock(), 50.0, 250.0, 10.0);
        under = AddTask(Rock(), 350.0, 750.0, 5.0);
        step = AddTask(Rock(), 500.0, 580.0, 30.0);
        // Two pieces with a gap between them, over a step of the stack.
        hl::domain::Task::Intervals intervals;
        // The pieces cover 400 to 500 and 600 to 700. In the gap between them the step task ends
        // at 580, so the stack below differs between the two edges of the gap.
        intervals.add({boost::icl::interval<double>::right_open(400.0, 500.0), 10.0});
        intervals.add({boost::icl::interval<double>::right_open(600.0, 700.0), 10.0});
        split = hl::serialization::Create<Task>(*Project().rootTask(), &Rock(), &Road(), intervals);
    });
    // The base and the amount at the station, from the two attachments.
    const auto read = [&](const Task& task, double station) {
        const hl::gui::MassHaulTask* item = TaskItemOf(task);
        // An ASSERT cannot be used in a lambda that returns a value. A missing item is therefore
        // reported here and read as zeros.
        EXPECT_NE(item, nullptr);
        if (!item) {
            return std::pair<double, double>();
        }
        const double x = X(Road(), station);
        // The attachments lie at 0.2 and 0.8 of the amount, so their distance is 0.6 of it. With a
        // base of 0.1 and an amount of 0.2 they are at 0.14 and 0.26: 0.12 / 0.6 gives 0.2 back,
        // and 0.14 - 0.04 gives the base of 0.1. The signs are turned because scene y grows
        // downwards.
        const double upper = -item->GetHaulPoint(x, true).y();
        const double lower = -item->GetHaulPoint(x, false).y();
        const double amount = (upper - lower) / 0.6;
        return std::pair<double, double>(lower - 0.2 * amount, amount);
    };
    // Reference amounts read from the diagram itself, so the expected values do not depend on the
    // scale. By density b is twice a, e is half of a and f is three times a.
    const double a = read(*bottom, 150.0).second;
    const double b = read(*middle, 150.0).second;
    const double e = read(*under, 400.0).second;
    const double f = read(*step, 550.0).second;
    ASSERT_GT(a, 0.0);
    EXPECT_NEAR(b, 2.0 * a, 1e-9);
    // Ranges exclude their end: at station 200 the middle task no longer carries the top one, so
    // the base falls from a + b to a. Stations outside a task, such as 20 and 260 for the top one,
    // still give its full amount.
    const struct {
        const Task* task;
        double station;
        double base;
        double amount;
    } cases[] = {
        {top, 50.0, a, a},
        {top, 99.0, a, a},
        {top, 100.0, a + b, a},
        {top, 150.0, a + b, a},
        {top, 200.0, a, a},
        {top, 250.0, a, a},
        {top, 260.0, a, a},
        {top, 20.0, a, a},
        {middle, 200.0, a, b},
        {split, 450.0, e, a},
        {split, 500.0, e + f, a},
        {split, 540.0, e + f, a},
        {split, 550.0, e, a},
        {split, 650.0, e, a},
        {split, 700.0, e, a},
    };
    // In the gap of the split task the nearest piece decides. Station 540 goes back to 500, where
    // the step has begun, so the base is e + f. Station 550, halfway, goes on to 600, past the end
    // of the step, so the base is e.
    for (const auto& entry : cases) {
        const auto [base, amount] = read(*entry.task, entry.station);
        EXPECT_NEAR(base, entry.base, 1e-9) << entry.station;
        EXPECT_NEAR(amount, entry.amount, 1e-9) << entry.station;
    }
}

TEST_F(MassHaulViewTest, TaskLabelsNameTheTaskUnlessTurnedOff)
{
    Task* cut = nullptr;
    Edit(QStringLiteral("Cut"), [&] {
        cut = AddTask(Rock(), 0.0, 500.0);
        cut->SetName("Big dig");
    });
    ASSERT_NE(TaskItemOf(*cut), nullptr);
    EXPECT_EQ(TaskItemOf(*cut)->GetLabel(), QStringLiteral("Big dig"));
    // The label's text does not prove that it is painted. The diagram is therefore rendered with
    // labels and again without them, and the two pictures must differ visibly.
    const QImage labelled = test::RenderOnWhite(*m_view.GetSceneWidget());

    Edit(QStringLiteral("No labels"),
        [] { hl::gui::GetSettings()->massHaulViewSettings()->SetProperty("showTaskLabels", false); });
    ASSERT_NE(TaskItemOf(*cut), nullptr);
    EXPECT_TRUE(TaskItemOf(*cut)->GetLabel().isEmpty());
    const QImage plain = test::RenderOnWhite(*m_view.GetSceneWidget());
    EXPECT_GT(test::ComparePictures(labelled, plain).visible, 20) << "the label was drawn";
}

// The tool tip is made when first asked and kept as the item's own; a
// rename that keeps the item, which shows no label, makes it again from
// the new name.
TEST_F(MassHaulViewTest, TaskToolTipNamesTheTaskAndFollowsARename)
{
    Task* cut = nullptr;
    Edit(QStringLiteral("Cut"), [&] {
        hl::gui::GetSettings()->massHaulViewSettings()->SetProperty("showTaskLabels", false);
        cut = AddTask(Rock(), 0.0, 500.0);
        cut->SetName("Big dig");
    });
    // Selected, its item lives through the builds: one nothing holds is
    // given back to the layer at the next.
    m_view.Select({cut});
    hl::gui::MassHaulTask* item = TaskItemOf(*cut);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->toolTip().isEmpty()) << "not made before it is asked";
    const QString toolTip = item->GetToolTip();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("Big dig"))) << toolTip.toStdString();
    // As the first hover leaves it.
    item->setToolTip(toolTip);
    // With the text now stored on the item, asking again must give the same text while the name is
    // unchanged.
    EXPECT_EQ(item->GetToolTip(), toolTip);

    Edit(QStringLiteral("Rename"), [&] { cut->SetName("Small dig"); });
    hl::gui::MassHaulTask* renamed = TaskItemOf(*cut);
    // The pointer must be the same. A newly made item would carry the new name anyway and prove
    // nothing about renewing a stored tool tip.
    ASSERT_EQ(renamed, item) << "kept";
    EXPECT_FALSE(renamed->GetToolTip().contains(QStringLiteral("Big dig"))) << renamed->GetToolTip().toStdString();
    EXPECT_TRUE(renamed->GetToolTip().contains(QStringLiteral("Small dig"))) << renamed->GetToolTip().toStdString();
}

TEST_F(MassHaulViewTest, GapAndLineKeepTheirPixelsAtEveryZoom)
{
    Task* cut = nullptr;
    Edit(QStringLiteral("Cut"), [&] { cut = AddTask(Rock(), 0.0, 500.0); });
    const auto lines = ItemsOfType<hl::gui::MassHaulCenterLine>();
    ASSERT_EQ(lines.size(), 1U);
    // From 2.0 down to 0.05 the view is magnified forty times in height, always centred on the
    // line. A gap or thickness fixed in scene units would grow with it and miss the pixel sizes
    // below.
    for (const double height : {2.0, 0.5, 0.05}) {
        m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, -height / 2.0, 1.0, height));
        // Handles what the new view rectangle has posted before the item and its transform are
        // read.
        QCoreApplication::processEvents();
        hl::gui::MassHaulTask* item = TaskItemOf(*cut);
        ASSERT_NE(item, nullptr);
        const QTransform transform = item->GetViewTransform();
        const double lineY = transform.map(QPointF(0.0, 0.0)).y();
        const double bottom = transform.map(QPointF(0.0, item->GetPath().boundingRect().bottom())).y();
        // In pixels the cut ends 2 above the zero line, which is half of the line's thickness of
        // 4.
        EXPECT_NEAR(lineY - bottom, 2.0, 0.01) << "view height " << height;
        EXPECT_NEAR(transform.mapRect(lines.front()->GetPath().boundingRect()).height(), 4.0, 0.01)
            << "view height " << height;
    }
}

// The items arrows join stay lit and the others are dimmed, in a build
// that keeps items as in one made anew; a drawing below the diagram is
// dimmed with them, one above it is not.
TEST_F(MassHaulViewTest, OnlyTheItemsArrowsJoinStayLitThroughEdits)
{
    Task* cut = nullptr;
    Task* fill = nullptr;
    Task* lone = nullptr;
    Edit(QStringLiteral("Haul"), [&] {
        cut = AddTask(Rock(), 0.0, 300.0);
        fill = AddTask(FillMaterial(), 600.0, 1000.0);
        lone = AddTask(Rock(), 350.0, 450.0);
        AddHaul(*cut, *fill, 1000.0, 600.0);
    });
    // A missing item fails the expectation here and then counts as lit, so the step goes on
    // without reading through null.
    const auto dimmed = [this](const hl::domain::Object* object) {
        const QGraphicsItem* item = m_view.FindItem(object);
        EXPECT_NE(item, nullptr);
        return IsItemDimmed(item);
    };
    hl::presentation::ViewSettings& settings = *hl::gui::GetSettings()->massHaulViewSettings();
    hl::presentation::Rectangle* drawing = nullptr;
    // Set by the first step and checked after every step, so that step has to stay first.
    Task* added = nullptr;
    // An edit together with what must hold after it. The arrows, the cut and the fill must stay
    // lit throughout, so only the lone task and the drawing need a state of their own.
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool loneLit;
        bool drawingDimmed;
    };
    // The steps build on each other and run in this order. The lone task is lit from its haul
    // onwards, and the drawing is dimmed once it is moved to index 0. The last step checks that
    // both states outlast an unrelated edit.
    const std::vector<Step> steps {
        {"a task without hauls added", [&] { added = AddTask(Rock(), 460.0, 500.0); }, false, false},
        {"a haul from the lone task", [&] { AddHaul(*lone, *fill, 100.0, 400.0); }, true, false},
        {"a drawing above the diagram",
            [&] { drawing = hl::serialization::Create<hl::presentation::Rectangle>(0.1, 0.1, 0.2, 0.2, settings); },
            true, false},
        {"the drawing put below it",
            [&] { settings.MoveGraphicsObject(settings.GetGraphicsObjectIndex(drawing), 0); }, true, true},
        {"a task added under the drawing", [&] { AddTask(Rock(), 510.0, 540.0); }, true, true},
    };
    // The state before the first step: without a haul of its own the lone task starts out dimmed.
    EXPECT_FALSE(dimmed(cut));
    EXPECT_FALSE(dimmed(fill));
    EXPECT_TRUE(dimmed(lone));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Edit(QString::fromUtf8(step.name), step.edit);
        EXPECT_FALSE(dimmed(cut));
        EXPECT_FALSE(dimmed(fill));
        EXPECT_EQ(dimmed(lone), !step.loneLit);
        EXPECT_TRUE(dimmed(added));
        for (const hl::gui::MassHaulHaul* arrow : Arrows()) {
            EXPECT_FALSE(IsItemDimmed(arrow));
        }
        // Null until the third step creates the drawing.
        if (drawing) {
            EXPECT_EQ(dimmed(drawing), step.drawingDimmed);
        }
    }
}

TEST_F(MassHaulViewTest, ActualModesDrawNoArrowsAndDimNothing)
{
    Edit(QStringLiteral("Haul"), [&] {
        Task* cut = AddTask(Rock(), 0.0, 500.0);
        Task* fill = AddTask(FillMaterial(), 600.0, 1000.0);
        // This task has no haul, so the plan has something to dim. Without it, finding nothing
        // dimmed in the other modes would mean little.
        AddTask(Rock(), 100.0, 200.0);
        AddHaul(*cut, *fill, 1000.0, 600.0);
    });
    EXPECT_EQ(Arrows().size(), 1U);
    EXPECT_TRUE(AnyItemDimmed()) << "the task without hauls is dimmed in the plan";
    // The haul stays in the project, so the arrow's absence comes from the mode alone.
    for (const Mode mode : {Mode::ACTUALS, Mode::PLAN_AND_ACTUALS}) {
        SetMode(mode);
        EXPECT_TRUE(Arrows().empty());
        EXPECT_FALSE(AnyItemDimmed());
    }
}

TEST_F(MassHaulViewTest, PositionTextAndLegend)
{
    hl::presentation::LocationSpans spans(1);
    // Two locations share one span, so a single position lies on both of them. The text must name
    // both, with one separator between them.
    spans[0] = {{{&Road(), 0.0, 1000.0}, {m_document.GetSample().sectionB, 0.0, 500.0}}, 1.0};
    m_view.GetLocationAxis().SetSpans(spans);
    ASSERT_EQ(m_view.GetLocationAxis().GetStationsAt(0.5).size(), 2U);
    const QString text = m_view.MakePositionIndicatorText(QPointF(0.5, 0.3));
    EXPECT_EQ(text.count(QStringLiteral("; ")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Road: ")) && text.contains(QStringLiteral("Section B: ")))
        << text.toStdString();

    Edit(QStringLiteral("Tasks"), [&] {
        AddTask(Rock(), 0.0, 500.0);
        AddTask(FillMaterial(), 600.0, 1000.0);
    });
    // The amount entries come first and then the materials by name: Fill before Rock, although the
    // Rock task was made first.
    const auto legend = m_view.MakeLegendItems();
    ASSERT_EQ(legend.size(), 4U);
    EXPECT_EQ(legend[0].text, QStringLiteral("Unhauled amount"));
    EXPECT_EQ(std::get<QBrush>(legend[0].symbol).style(), Qt::DiagCrossPattern);
    EXPECT_EQ(legend[1].text, QStringLiteral("Hauled amount"));
    EXPECT_EQ(legend[2].text, QStringLiteral("Fill")) << "materials by name";
    EXPECT_EQ(legend[3].text, QStringLiteral("Rock"));
    // The plan holds no actual amounts, so this mode has nothing to explain, while the mixed mode
    // still names the planned amount.
    SetMode(Mode::ACTUALS);
    EXPECT_TRUE(m_view.MakeLegendItems().empty()) << "no amount entries and no actual amounts drawn";
    SetMode(Mode::PLAN_AND_ACTUALS);
    EXPECT_EQ(m_view.MakeLegendItems()[0].text, QStringLiteral("Planned amount"));
}

// A diagram shrunk after its first frame is painted in full once more.
TEST_F(MassHaulViewTest, AFirstBuildKeepsItsSizeThroughTheNextEvents)
{
    Edit(QStringLiteral("Tasks"), [&] {
        AddTask(Rock(), 0.0, 500.0);
        AddTask(FillMaterial(), 600.0, 1000.0);
    });
    // The view under test gets a manager of its own, so its first build happens here and not in
    // the fixture.
    hl::gui::DocumentViewManager manager;
    test::TestMassHaulView view(manager);
    view.resize(900, 700);
    view.show();
    // The window has to be on the screen before the build, so that the size noted after Update is
    // one taken in a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.Update();
    const QSize built = view.GetSceneWidget()->size();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetSceneWidget()->size(), built) << "the legend and the boxes took their room in the build";
}

TEST_F(MassHaulViewTest, GoToOppositeLocationNeedsASelectedIntersection)
{
    hl::domain::test::SampleNetwork network;
    Edit(QStringLiteral("Network"), [&] { network = hl::domain::test::AddSampleNetwork(m_document.GetSample()); });
    // Setting the active location is not an edit, so the rebuild is asked for explicitly. The road
    // is one end of the intersection, which makes the side road the opposite one.
    m_view.SetActiveLocation(&Road());
    Rebuild();
    // The return type is spelled out because the lambda returns both an action and a plain
    // nullptr. Null means that the menu does not have the entry.
    const auto findAction = [](const QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->text() == QStringLiteral("Go to opposite location")) {
                return action;
            }
        }
        return nullptr;
    };
    {
        QMenu menu;
        m_view.AddContextMenuItems(menu, &m_view);
        EXPECT_EQ(findAction(menu), nullptr) << "nothing selected";
    }
    m_view.Select({network.roadToSideRoad});
    // A new menu, so that the entry found can only come from the call made with the selection.
    QMenu menu;
    m_view.AddContextMenuItems(menu, &m_view);
    QAction* action = findAction(menu);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(menu.defaultAction(), action);
    action->trigger();
    EXPECT_EQ(m_view.GetActiveLocation(), network.sideRoad);
}

} // namespace
