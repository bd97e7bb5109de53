/*
 * Exercises locations of the sample project: their defaults, width and polygon, place in the
 * hierarchy, station range, registry of tasks and intersections, and cloning. The tests change the
 * document through the fixture's Edit and then read the location directly. Where a change must be
 * refused, they check the exception or the returned false and then that the old state still
 * stands. Several tests end with a consistency check of the whole document, because a location and
 * the objects placed on it refer to each other and must agree.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/UsageBreak.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

class LocationFixture : public testing::Test {
protected:
    LocationFixture()
        : m_document(MakeSampleDocument(&m_sample))
    {
    }

    Project& GetProject() { return m_document->GetProject(); }
    // An exception thrown inside the edit reaches the caller, which is what lets the tests wrap
    // this call in CodeOf or ThrownText.
    void Edit(const std::function<void()>& edit) { m_document->Edit("Edit", edit); }

    // The parent is taken as a plain Object, so the location is created through the same call
    // whatever kind of parent is given.
    Location* MakeLocation(Object& parent)
    {
        Location* location = nullptr;
        Edit([&] { location = serialization::Create<Location>(&parent); });
        return location;
    }

    // Declared before the document because the constructor passes its address to
    // MakeSampleDocument. Members are initialised in declaration order, so the other way round the
    // sample would be constructed after it had been filled.
    SampleProject m_sample;
    std::unique_ptr<Document> m_document;
};

} // namespace

TEST_F(LocationFixture, ANewLocation)
{
    Location* location = MakeLocation(*GetProject().rootLocation());
    EXPECT_EQ(location->width(), 10.0);
    EXPECT_EQ(location->haulDirection(), Location::Direction::TWO_WAY);
    EXPECT_TRUE(location->centerline().empty());
    EXPECT_TRUE(location->polygon().empty());
    EXPECT_FALSE(location->customPolygon());
    EXPECT_TRUE(location->roadClass().empty());
    // With no centerline and nothing placed there is no station to report. The plain getters
    // return an empty optional, and the companion with a unit returns an invalid quantity instead
    // of 0.
    EXPECT_FALSE(location->GetStartStation().has_value());
    EXPECT_FALSE(location->GetEndStation().has_value());
    EXPECT_FALSE(location->get_startStation_u().IsValid());
    // The status is derived from the tasks on the location, so without tasks it is Unknown.
    EXPECT_EQ(location->status(), TaskStatus::Unknown);
    EXPECT_TRUE(location->objects().empty());
    EXPECT_EQ(location->GetLocationParent(), GetProject().rootLocation());
    EXPECT_EQ(GetProject().rootLocation()->GetLocationParent(), nullptr) << "its parent is the project";
    EXPECT_FALSE(location->IsInvisible());
    EXPECT_TRUE(GetProject().rootLocation()->IsInvisible());
    EXPECT_EQ(GetProject().rootLocation()->id(), 0);
    EXPECT_NO_THROW(location->CheckObject());
    EXPECT_EQ(std::string(location->GetClassName()), "hl::domain::Location");
    // Status and start station are computed from other data, so their properties are read-only.
    EXPECT_EQ(location->GetProperty("status")->IsEditable(), false);
    EXPECT_EQ(location->GetProperty("startStation")->IsEditable(), false);
}

TEST_F(LocationFixture, WidthAndItsCompanion)
{
    Location& road = *m_sample.road;
    const Location::Polygon before = road.polygon();
    // A negative width throws, and neither the width nor the polygon derived from it may have
    // moved afterwards.
    EXPECT_EQ(CodeOf([&] { Edit([&] { road.GetProperty("width")->SetValue(std::any(-1.0)); }); }),
        ExceptionCode::NEGATIVE);
    EXPECT_EQ(road.width(), 10.0);
    EXPECT_EQ(road.polygon(), before);

    int signals = 0;
    hl::signals::Observer observer;
    road.GetProperty("width")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    // NaN is treated differently from a negative number: nothing is thrown, the width stays at 10
    // and no change signal is sent.
    Edit([&] { road.GetProperty("width")->SetValue(std::any(std::nan(""))); });
    EXPECT_EQ(road.width(), 10.0);
    EXPECT_EQ(signals, 0);

    EXPECT_EQ(road.get_width_u(), Quantity(10.0, "m"));
    struct Case {
        Quantity given;
        double width;
    };
    // The cases build on each other. 25 m gives 25, 0.5 km is converted to 500, and the empty
    // quantity is ignored, so the width is still the 500 of the case before.
    for (const Case& c : {Case {Quantity(25.0, "m"), 25.0}, Case {Quantity(0.5, "km"), 500.0},
             Case {Quantity(), 500.0}}) {
        Edit([&] { road.GetProperty("width_u")->SetValue(std::any(c.given)); });
        EXPECT_EQ(road.width(), c.width) << c.given;
    }
    // Cubic metres cannot be converted to a length, so this throws, unlike the empty quantity
    // above, which is passed over silently.
    EXPECT_EQ(CodeOf([&] { Edit([&] { road.GetProperty("width_u")->SetValue(std::any(Quantity(3.0, "m3"))); }); }),
        ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_EQ(road.width(), 500.0);
    // The polygon follows the width, with half of it on this side of the centerline: 500 / 2 =
    // 250.
    EXPECT_EQ(road.polygon().front().y, 250.0);
    EXPECT_EQ(CodeOf([&] { Edit([&] { road.GetProperty("width_u")->SetValue(std::any(Quantity(-2.0, "m"))); }); }),
        ExceptionCode::NEGATIVE);
    EXPECT_EQ(road.width(), 500.0);
    EXPECT_TRUE(road.GetProperty("width_u")->IsEditable());

    // Zero is the lowest width accepted. The polygon keeps its points and collapses onto the
    // centerline, and the document still passes its checks.
    Edit([&] { road.GetProperty("width")->SetValue(std::any(0.0)); });
    EXPECT_EQ(road.polygon().front().y, 0.0) << "a zero-width polygon";
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(LocationFixture, HaulDirectionTakesItsEnumeratorsAndTheirNumbers)
{
    Location& road = *m_sample.road;
    serialization::Property* direction = road.GetProperty("haulDirection");
    // The property takes the bare number of an enumerator as well as the enumerator itself.
    Edit([&] { EXPECT_TRUE(direction->SetValue(std::any(2))); });
    EXPECT_EQ(road.haulDirection(), Location::Direction::HIGH_TO_LOW);
    Edit([&] {
        EXPECT_TRUE(direction->SetValue(std::any(std::optional(Location::Direction::LOW_TO_HIGH))));
        // Numbers without an enumerator, an empty optional and the enumerator's name as text are
        // refused by returning false. Nothing is thrown, so the surrounding edit goes through and
        // keeps the value set first.
        EXPECT_FALSE(direction->SetValue(std::any(3)));
        EXPECT_FALSE(direction->SetValue(std::any(-1)));
        EXPECT_FALSE(direction->SetValue(std::any(std::optional<Location::Direction>())));
        EXPECT_FALSE(direction->SetValue(std::any(std::string("TWO_WAY"))));
    });
    EXPECT_EQ(road.haulDirection(), Location::Direction::LOW_TO_HIGH);
}

TEST_F(LocationFixture, EveryLocationButTheRootLiesUnderALocation)
{
    Location& sectionA = *m_sample.sectionA;
    Location* root = GetProject().rootLocation();
    EXPECT_EQ(sectionA.GetLocationParent(), m_sample.road);

    // A null parent does not detach the location; it moves to the root.
    Edit([&] { sectionA.SetLocationParent(nullptr); });
    EXPECT_EQ(sectionA.parent(), root);
    // std::any keeps the exact static type it is given, so the cast decides which type the
    // property receives.
    Edit([&] { sectionA.GetProperty("locationParent")->SetValue(std::any(static_cast<serialization::StateObject*>(m_sample.road))); });
    EXPECT_EQ(sectionA.parent(), m_sample.road);
    // The project is the root location's own parent, and giving it as the parent of another
    // location also leads to the root.
    Edit([&] { sectionA.GetProperty("parent")->SetValue(std::any(static_cast<Object*>(&GetProject()))); });
    EXPECT_EQ(sectionA.parent(), root);
    // A task is an Object too, so this compiles, but it cannot hold a location and the parent is
    // still the root afterwards.
    Edit([&] { sectionA.SetParent(m_sample.cutTask); });
    EXPECT_EQ(sectionA.parent(), root);
    // Through the property the same wrong parent is reported by a false result.
    Edit([&] { EXPECT_FALSE(sectionA.GetProperty("locationParent")->SetValue(std::any(static_cast<serialization::StateObject*>(m_sample.cutTask)))); });
    EXPECT_EQ(sectionA.parent(), root);

    // The first call is valid on its own, since section A lies under the root at this point. The
    // second would close a loop between the two. The edit is undone as a whole, so the road is
    // back under the root as well.
    EXPECT_EQ(CodeOf([&] { Edit([&] { m_sample.road->SetLocationParent(&sectionA); sectionA.SetLocationParent(m_sample.road); }); }),
        ExceptionCode::INVALID_HIERARCHY);
    EXPECT_EQ(m_sample.road->parent(), root);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(LocationFixture, StationRangeCoversTheCenterlineAndWhatIsPlacedOnIt)
{
    Location* location = MakeLocation(*GetProject().rootLocation());
    // Both ends in one pass are the ends asked one by one.
    const auto expectOnePassRange = [](const Location& place, const char* what) {
        // The ends are compared as optionals, so a location without stations must give an empty
        // pair and not a pair of zeros.
        for (const bool centerline : {true, false}) {
            EXPECT_EQ(place.GetStationRange(centerline),
                std::make_pair(place.GetStartStation(centerline), place.GetEndStation(centerline)))
                << what << (centerline ? ", with the centerline" : ", without the centerline");
        }
    };
    expectOnePassRange(*location, "nothing placed");
    Edit([&] {
        location->GetProperty("centerline")->SetValue(
            std::any(Location::Centerline {{100.0, {0.0, 0.0}}, {500.0, {400.0, 0.0}}}));
        // The centerline covers 100 to 500 and the task 50 to 120. Together they give 50 to 500;
        // without the centerline only the task counts, which gives 50 to 120.
        AddSampleTask(GetProject(), *m_sample.rock, *location, 50.0, 120.0);
    });
    EXPECT_EQ(location->GetStartStation(), 50.0);
    EXPECT_EQ(location->GetEndStation(), 500.0);
    EXPECT_EQ(location->GetStartStation(false), 50.0);
    EXPECT_EQ(location->GetEndStation(false), 120.0);
    EXPECT_EQ(location->get_endStation_u(), Quantity(500.0, "m"));
    EXPECT_EQ(std::any_cast<std::optional<double>>(location->GetProperty("startStation")->GetValue()), 50.0);
    expectOnePassRange(*location, "a centerline and a task");

    // Intersections at both of their ends and usage breaks with both stations.
    Edit([&] {
        // The location is the first side of one intersection, at 700, and the second side of the
        // other, at -30. Both must count, and stations may be negative.
        serialization::Create<Intersection>(*location, 700.0, *m_sample.road, 0.0, 0.0, true);
        serialization::Create<Intersection>(*m_sample.road, 0.0, *location, -30.0, 0.0, true);
        auto* closed = serialization::Create<UsageBreak>(*location);
        // The break starts at 900 and ends at 800, so the highest station is its start. A range
        // that took only end stations for its upper end would miss it.
        closed->GetProperty("startStation")->SetValue(std::any(900.0));
        closed->GetProperty("endStation")->SetValue(std::any(800.0));
    });
    EXPECT_EQ(location->GetStartStation(false), -30.0);
    EXPECT_EQ(location->GetEndStation(false), 900.0);
    expectOnePassRange(*location, "intersections and usage breaks");
    expectOnePassRange(*m_sample.road, "intersections only");

    // Sub-locations have their own stationing.
    EXPECT_EQ(m_sample.road->GetStartStation(false), 0.0) << "the intersections only";
    // Both intersections meet the road at station 0, so its range is the single point 0. The tasks
    // on its sections do not widen it.
    EXPECT_EQ(m_sample.road->GetEndStation(false), 0.0);
}

TEST_F(LocationFixture, AnIntersectionFromALocationToItself)
{
    Location* location = MakeLocation(*GetProject().rootLocation());
    Intersection* loop = nullptr;
    Edit([&] { loop = serialization::Create<Intersection>(*location, 10.0, *location, 90.0, 0.0, true); });
    // Both ends lie on this location, yet the intersection is listed once.
    EXPECT_EQ(location->GetIntersections(true, true), std::vector<Intersection*> {loop});
    EXPECT_EQ(location->GetIntersections(false, true), std::vector<Intersection*> {loop});
    // Each end counts with its own station, so the loop alone spans 10 to 90.
    EXPECT_EQ(location->GetStartStation(), 10.0);
    EXPECT_EQ(location->GetEndStation(), 90.0);
    // Seen from either side, the other location is the same one.
    EXPECT_EQ(loop->GetOtherLocation(location), location);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(LocationFixture, ContainsTaskAndIsPresent)
{
    Location* root = GetProject().rootLocation();
    // The root location contains every task tried here, the project's root task included, although
    // the two sample tasks lie on sections.
    for (Task* task : {m_sample.cutTask, m_sample.fillTask, GetProject().rootTask()}) {
        EXPECT_TRUE(root->ContainsTask(*task));
        EXPECT_TRUE(root->IsPresent(*task));
    }
    EXPECT_TRUE(m_sample.sectionA->ContainsTask(*m_sample.cutTask));
    EXPECT_FALSE(m_sample.sectionA->ContainsTask(*m_sample.fillTask));
    EXPECT_FALSE(m_sample.road->ContainsTask(*m_sample.cutTask)) << "the task lies on a sub-location";

    SampleNetwork network;
    Edit([&] { network = AddSampleNetwork(m_sample); });
    // An intersection is present on both locations it joins, but not on a section below one of
    // them.
    EXPECT_TRUE(m_sample.road->IsPresent(*network.roadToSideRoad));
    EXPECT_TRUE(network.sideRoad->IsPresent(*network.roadToSideRoad));
    EXPECT_FALSE(m_sample.sectionA->IsPresent(*network.roadToSideRoad));
    EXPECT_FALSE(m_sample.road->IsPresent(*network.roadBreak));
    // Lying directly under a location is not presence: section A is a child of the road and still
    // not present on it. Neither is a material.
    EXPECT_FALSE(m_sample.road->IsPresent(*m_sample.sectionA));
    EXPECT_FALSE(m_sample.road->IsPresent(*m_sample.rock));
}

TEST_F(LocationFixture, RegistryAndStatus)
{
    Location* location = MakeLocation(*GetProject().rootLocation());
    Task* task = nullptr;
    Edit([&] { task = AddSampleTask(GetProject(), *m_sample.rock, *location, 0.0, 10.0); });
    EXPECT_EQ(location->GetTasks(), std::vector<Task*> {task});
    EXPECT_EQ(location->status(), GetStatusFromTasks(TaskSet {task}));
    // Setting the task's location moves its registry entry, so the old location loses the task and
    // its status falls back to Unknown.
    Edit([&] { task->GetProperty("location")->SetValue(std::any(m_sample.road)); });
    EXPECT_TRUE(location->GetTasks().empty());
    EXPECT_EQ(location->status(), TaskStatus::Unknown);

    // AddTask and RemoveTask keep the registry in step with the task's own location, which must
    // already be this one. The task now lies on the road, so both calls break that precondition.
    EXPECT_EQ(ThrownText([&] { Edit([&] { location->AddTask(*task); }); }), "GetInternal(task.location) == this");
    EXPECT_EQ(ThrownText([&] { Edit([&] { location->RemoveTask(*task); }); }), "GetInternal(task.location) == this");
    Intersection* link = nullptr;
    // The link joins the road and section A, so neither of its ends is this location and both
    // registry calls below refuse it.
    Edit([&] { link = serialization::Create<Intersection>(*m_sample.road, *m_sample.sectionA); });
    EXPECT_EQ(ThrownText([&] { Edit([&] { location->AddIntersection(*link); }); }), "intersection.locationTo() == this");
    EXPECT_EQ(ThrownText([&] { Edit([&] { location->RemoveIntersection(*link); }); }),
        "intersection.locationTo() == this");
    // None of the four refused calls may leave an entry behind.
    EXPECT_TRUE(location->objects().empty());
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(LocationFixture, CheckObjectFindsABrokenRegistry)
{
    Location& sectionA = *m_sample.sectionA;
    // A registry entry for a task placed elsewhere.
    Edit([&] { const_cast<Location::Objects&>(sectionA.objects()).insert(m_sample.fillTask); });
    EXPECT_EQ(ThrownText([&] { sectionA.CheckObject(); }), "GetInternal(task->location) == this");
}

TEST_F(LocationFixture, CloneCopiesGeometryAndSettingsOnly)
{
    Location& road = *m_sample.road;
    Edit([&] {
        road.GetProperty("roadClass")->SetValue(std::any(std::string("asphalt")));
        road.GetProperty("haulDirection")->SetValue(std::any(Location::Direction::HIGH_TO_LOW));
        // A point added by hand makes the polygon a custom one, so the clone must take over that
        // flag along with the points.
        road.AddPolygonPoint(3, 3);
        // The intersection and the task give the original registry entries, so the empty registry
        // of the copy below means something.
        serialization::Create<Intersection>(*m_sample.sectionA, 0.0, road, 10.0, 0.0, true);
        AddSampleTask(GetProject(), *m_sample.rock, road, 0.0, 10.0);
    });
    Location* copy = nullptr;
    Edit([&] { copy = static_cast<Location*>(road.Clone()); });
    EXPECT_NE(copy->GetObjectId(), road.GetObjectId());
    EXPECT_EQ(copy->parent(), road.parent());
    EXPECT_EQ(copy->centerline(), road.centerline());
    EXPECT_EQ(copy->polygon(), road.polygon());
    EXPECT_TRUE(copy->customPolygon());
    EXPECT_EQ(copy->width(), road.width());
    EXPECT_EQ(copy->roadClass(), "asphalt");
    EXPECT_EQ(copy->haulDirection(), Location::Direction::HIGH_TO_LOW);
    // A task has one location and an intersection has fixed ends, so they stay with the original.
    // Without tasks the status of the copy is Unknown.
    EXPECT_TRUE(copy->objects().empty());
    EXPECT_EQ(copy->status(), TaskStatus::Unknown);
    // The copy gets an id of its own besides its new object id; sharing one would leave two
    // locations with the same number.
    EXPECT_NE(copy->id(), road.id());
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(LocationFixture, DistanceAlongTheLocation)
{
    const Location& road = *m_sample.road;
    EXPECT_EQ(road.GetDistance(100.0, 350.0), 250.0);
    // The distance has no sign: the order of the two stations does not matter.
    EXPECT_EQ(road.GetDistance(350.0, 100.0), 250.0);
    EXPECT_EQ(road.GetDistance(42.0, 42.0), 0.0);
}
