/*
 * Checks which hauls a route criterion lets through, and how it stores, copies and loses the
 * location or intersection it names. The fixture creates one criterion under an object filter for
 * hauls, plus three hauls with known stations. A test then sets properties by name through Set and
 * asks IsPresent about a haul. Property writes run inside Edit and hand over a std::any, so the
 * exact type put into it matters. The table-driven tests reuse one criterion, so a setting from
 * the last row stays in force until it is overwritten.
 */
#include "FilterFixture.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Task.h"
#include "presentation/RouteCriterion.h"

namespace hl::presentation::test {
namespace {

// The members are initialised in the order they are declared, and that order matters: MakeRoute
// reads hauls, and the hauls down and up take spare as an end. A new member must stand below
// whatever it uses. GoogleTest builds a new fixture for each test, so property changes do not leak
// from one to the next.
class RouteCriterionTest : public FilterFixture {
protected:
    ObjectFilter* hauls = MakeObjectFilter(domain::Haul::ClassId());
    RouteCriterion* route = MakeRoute();
    domain::Task* spare = MakeTask("Spare", *sample.rock, *sample.sectionA, 100.0, 200.0);
    // Section A to Section B over the crossing.
    domain::Haul* across = MakeHaul(*sample.cutTask, 100.0, *sample.fillTask, 50.0);
    // Along Section A towards lower stations, 300 to 150.
    domain::Haul* down = MakeHaul(*sample.cutTask, 300.0, *spare, 150.0);
    // Along Section A towards higher stations, 150 to 300.
    domain::Haul* up = MakeHaul(*spare, 150.0, *sample.cutTask, 300.0);

    // The new criterion leaves the Edit callback through a captured local, because the callback
    // returns nothing.
    RouteCriterion* MakeRoute()
    {
        RouteCriterion* result = nullptr;
        Edit([&] { result = serialization::Create<RouteCriterion>(hauls); });
        return result;
    }

    // The std::any holds exactly T, which is why callers spell out std::optional<double> for a
    // station and pass object pointers through AsObject. ASSERT_TRUE returns from the lambda only:
    // a refused value is reported as a failure, but the test carries on with the old setting.
    template <class T>
    void Set(const std::string& property, const T& value)
    {
        Edit([&] { ASSERT_TRUE(route->GetProperty(property)->SetValue(std::any(value))) << property; });
    }

    // The std::string parameter turns a literal into a string before it is wrapped; std::any would
    // otherwise hold a const char pointer.
    void SetRoadClass(domain::Location& location, const std::string& roadClass)
    {
        Edit([&] { ASSERT_TRUE(location.GetProperty("roadClass")->SetValue(std::any(roadClass))); });
    }

    // Upcasts so that std::any holds a StateObject pointer and not, say, a Location pointer, which
    // std::any treats as a different type. A null argument gives a null pointer of that same type.
    static serialization::StateObject* AsObject(domain::Object* object) { return object; }
};

TEST_F(RouteCriterionTest, OnlyHaulsPass)
{
    EXPECT_EQ(route->op(), Criterion::MAX_OPERATORS);
    EXPECT_EQ(route->property(), "");
    EXPECT_TRUE(route->IsPresent(*across)) << "with nothing named every haul passes";
    EXPECT_TRUE(route->IsPresent(*down));
    // The criterion itself is among the rejected objects. The list type is written out because the
    // pointers have different static types and no common type could be deduced.
    for (const domain::Object* other :
        std::initializer_list<const domain::Object*> {sample.cutTask, sample.sectionA, crossing, route}) {
        EXPECT_FALSE(route->IsPresent(*other)) << other->GetClassName();
    }
    EXPECT_TRUE(hauls->IsPresent(*across)) << "as the object filter's criterion";
}

TEST_F(RouteCriterionTest, RoadClassModeLooksAtEveryLocationOfTheRoute)
{
    SetRoadClass(*sample.sectionA, "paved");
    SetRoadClass(*sample.sectionB, "Gravel");
    Set("useRoadClasses", true);
    EXPECT_FALSE(route->IsPresent(*across)) << "an empty list allows nothing";
    Set("roadClassAllow", false);
    EXPECT_TRUE(route->IsPresent(*across)) << "and avoids nothing";
    // The haul across touches Section A (paved) and Section B (Gravel), down only Section A.
    // Allowing passes a haul when at least one of its locations has a listed class: {"Gravel"}
    // lets across through although Section A is paved. Avoiding passes it only when none has, so
    // the same list then rejects across and keeps down. Case counts: "gravel" does not match
    // "Gravel".
    const struct {
        RouteCriterion::RoadClasses classes;
        bool allow;
        bool across;
        bool down;
    } cases[] = {
        {{"gravel"}, true, false, false},
        {{"Gravel"}, true, true, false},
        {{"Gravel"}, false, false, true},
        {{"paved"}, true, true, true},
        {{""}, true, false, false},
        {{"paved", "Gravel"}, false, false, false},
    };
    for (const auto& c : cases) {
        Set("roadClasses", c.classes);
        Set("roadClassAllow", c.allow);
        EXPECT_EQ(route->IsPresent(*across), c.across) << c.classes.size() << " allow " << c.allow;
        EXPECT_EQ(route->IsPresent(*down), c.down) << c.classes.size() << " allow " << c.allow;
    }
    // An empty road class is a value like the others. The {""} row above failed because neither
    // section had it; now Section A does.
    SetRoadClass(*sample.sectionA, "");
    Set("roadClasses", RouteCriterion::RoadClasses {""});
    Set("roadClassAllow", true);
    EXPECT_TRUE(route->IsPresent(*down)) << "the empty road class when listed";
}

TEST_F(RouteCriterionTest, ALocationIsPassedInADirection)
{
    Set("location", AsObject(sample.sectionA));
    EXPECT_EQ(route->GetLocation(), sample.sectionA);
    // Direction follows the stations on the named location. The haul across enters Section A at
    // 100 and leaves it at the crossing at 500, so it counts as forward like up (150 to 300),
    // while down (300 to 150) is backward.
    const struct {
        RouteCriterion::Direction direction;
        bool across;
        bool down;
        bool up;
    } cases[] = {
        {RouteCriterion::ANY, true, true, true},
        {RouteCriterion::FORWARD, true, false, true},
        {RouteCriterion::BACKWARD, false, true, false},
    };
    for (const auto& c : cases) {
        Set("direction", c.direction);
        EXPECT_EQ(route->IsPresent(*across), c.across) << c.direction;
        EXPECT_EQ(route->IsPresent(*down), c.down) << c.direction;
        EXPECT_EQ(route->IsPresent(*up), c.up) << c.direction;
    }
    // BACKWARD is still set from the last row. The stations rise by 1e-12, so an exact comparison
    // would call this haul forward and reject it; it passes because stations are compared with a
    // tolerance.
    domain::Haul* standing = MakeHaul(*spare, 150.0, *sample.cutTask, 150.0 + 1e-12);
    EXPECT_TRUE(route->IsPresent(*standing)) << "equal stations match every direction";

    Set("location", AsObject(sample.road));
    // Back to ANY, so that the direction cannot be the reason for the rejection: only the choice
    // of the parent road is.
    Set("direction", RouteCriterion::ANY);
    EXPECT_FALSE(route->IsPresent(*across)) << "spans on sub-locations do not count";
}

TEST_F(RouteCriterionTest, AStationMustLieWithinTheSpan)
{
    Set("location", AsObject(sample.sectionA));
    // The haul down covers 150 to 300. Both ends belong to the span whichever way it is travelled,
    // and 1e-10 beyond the end is still accepted, while a whole unit outside is not.
    const struct {
        double station;
        bool down;
    } cases[] = {
        {150.0, true},
        {300.0, true},
        {300.0 + 1e-10, true},
        {220.0, true},
        {149.0, false},
        {301.0, false},
    };
    for (const auto& c : cases) {
        Set("station", std::optional<double>(c.station));
        EXPECT_EQ(route->IsPresent(*down), c.down) << c.station;
    }
    Set("station", std::optional<double>(450.0));
    EXPECT_TRUE(route->IsPresent(*across)) << "Section A is passed from 100 to 500";
    // Station 450 stays set and is now read on Section B, since a station is measured along the
    // named location.
    Set("location", AsObject(sample.sectionB));
    EXPECT_FALSE(route->IsPresent(*across)) << "Section B only from 0 to 50";
}

TEST_F(RouteCriterionTest, AnIntersectionIsReachedOnOneSide)
{
    domain::Intersection* twoWay = nullptr;
    Edit([&] { twoWay = serialization::Create<domain::Intersection>(*sample.sectionA, 400.0, *sample.sectionB, 100.0, 0.0, true); });
    domain::Task* back = MakeTask("Back", *sample.rock, *sample.sectionA, 0.0, 50.0);
    // The route lists each intersection end in the order it is met. Here true is the end on
    // Section A at 400 and false the one on Section B at 100, so the forward haul runs 100 to 400
    // on Section A, then 100 to 200 on Section B.
    domain::Haul* forward = MakeHaul(*sample.cutTask, 100.0, *sample.fillTask, 200.0, {{twoWay, true}, {twoWay, false}});
    domain::Haul* backward = MakeHaul(*sample.fillTask, 200.0, *back, 20.0, {{twoWay, false}, {twoWay, true}});
    Set("intersection", AsObject(twoWay));
    EXPECT_EQ(route->GetIntersection(), twoWay);
    EXPECT_EQ(route->GetLocation(), nullptr);
    // For an intersection the direction means the side it is reached from: FORWARD from Section A,
    // the first location given to Create, BACKWARD from Section B.
    const struct {
        RouteCriterion::Direction direction;
        bool forward;
        bool backward;
    } cases[] = {
        {RouteCriterion::ANY, true, true},
        {RouteCriterion::FORWARD, true, false},
        {RouteCriterion::BACKWARD, false, true},
    };
    for (const auto& c : cases) {
        Set("direction", c.direction);
        EXPECT_EQ(route->IsPresent(*forward), c.forward) << c.direction;
        EXPECT_EQ(route->IsPresent(*backward), c.backward) << c.direction;
    }
    EXPECT_FALSE(route->IsPresent(*across)) << "a route over another intersection";
}

TEST_F(RouteCriterionTest, TheLocationAndIntersectionViewsShareOneObject)
{
    Set("intersection", AsObject(crossing));
    // Writing null through the view that does not match the held object is accepted but has no
    // effect. A non-null object of the wrong kind, as tried further down, is refused instead.
    Edit([&] { EXPECT_TRUE(route->GetProperty("location")->SetValue(std::any(AsObject(nullptr)))); });
    EXPECT_EQ(route->GetIntersection(), crossing) << "clearing the other kind changes nothing";
    Set("location", AsObject(sample.sectionB));
    EXPECT_EQ(route->object(), sample.sectionB);
    EXPECT_EQ(route->GetIntersection(), nullptr);
    Edit([&] { EXPECT_FALSE(route->GetProperty("location")->SetValue(std::any(AsObject(crossing)))); });
    EXPECT_EQ(route->object(), sample.sectionB) << "an intersection is no location";
    // The plain object property also takes a task. Neither view shows it, and the criterion then
    // passes hauls as if nothing were named.
    Set("object", AsObject(sample.cutTask));
    EXPECT_EQ(route->GetLocation(), nullptr);
    EXPECT_TRUE(route->IsPresent(*across)) << "an object of another kind names nothing";
}

TEST_F(RouteCriterionTest, DeletingTheNamedObjectDeletesTheCriterion)
{
    domain::Location* side = nullptr;
    Edit([&] { side = serialization::Create<domain::Location>(project.rootLocation()); });
    Set("location", AsObject(side));
    // Take the id first: the pointer must not be used once the criterion is deleted. The lookup by
    // id also works after Undo.
    const auto routeId = route->GetObjectId();
    Edit([&] { side->Destroy(); });
    EXPECT_FALSE(IsAlive(routeId));
    document->Undo();
    EXPECT_TRUE(IsAlive(routeId));
    document->CheckObjects();
}

TEST_F(RouteCriterionTest, TheDirectionTakesOnlyItsOwnValues)
{
    // The rows build on each other, because a refused value leaves the previous one in place. The
    // empty optional is refused and so still finds FORWARD from the row before. Integers are
    // accepted from 0 to 2; the double 2.0 is refused although its number would fit.
    const struct {
        std::any value;
        bool taken;
        RouteCriterion::Direction result;
    } cases[] = {
        {std::any(std::int32_t {3}), false, RouteCriterion::ANY},
        {std::any(std::int32_t {-1}), false, RouteCriterion::ANY},
        {std::any(2.0), false, RouteCriterion::ANY},
        {std::any(std::int32_t {2}), true, RouteCriterion::BACKWARD},
        {std::any(RouteCriterion::FORWARD), true, RouteCriterion::FORWARD},
        {std::any(std::optional<RouteCriterion::Direction>()), false, RouteCriterion::FORWARD},
    };
    for (const auto& c : cases) {
        Edit([&] { EXPECT_EQ(route->GetProperty("direction")->SetValue(c.value), c.taken); });
        EXPECT_EQ(route->direction(), c.result);
    }
    EXPECT_EQ(std::any_cast<std::int32_t>(route->GetPropertyValue("direction")), 1);
}

TEST_F(RouteCriterionTest, StoredRoadClassesAreSortedAndTheCriterionRoundTrips)
{
    Set("roadClasses", RouteCriterion::RoadClasses {"paved", "Gravel", "asphalt"});
    Set("station", std::optional<double>(12.5));
    Set("direction", RouteCriterion::BACKWARD);
    Set("location", AsObject(sample.sectionA));
    std::string element;
    const std::string text = document->Save();
    // EditObject serves as a reader here: the callback keeps a copy of the stored element and
    // returns it unchanged, and the edited text is dropped.
    domain::test::EditObject(text, route->GetObjectId(), [&](const std::string& stored) {
        element = stored;
        return stored;
    });
    const auto gravel = element.find(">Gravel<");
    const auto asphalt = element.find(">asphalt<");
    const auto paved = element.find(">paved<");
    ASSERT_NE(gravel, std::string::npos) << element;
    EXPECT_LT(gravel, asphalt) << "byte-wise order puts upper case first";
    EXPECT_LT(asphalt, paved);

    // The reopened document must stay alive as long as restored is used. Its objects are different
    // instances, so the location is compared by id and not by pointer.
    const auto reopened = OpenDocument(text);
    auto* restored
        = dynamic_cast<RouteCriterion*>(reopened->GetManager().GetObjectManager().GetObject(route->GetObjectId()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->roadClasses(), route->roadClasses());
    EXPECT_EQ(restored->station(), std::optional<double>(12.5));
    EXPECT_EQ(restored->direction(), RouteCriterion::BACKWARD);
    ASSERT_NE(restored->GetLocation(), nullptr);
    EXPECT_EQ(restored->GetLocation()->GetObjectId(), sample.sectionA->GetObjectId());
    reopened->CheckObjects();
}

TEST_F(RouteCriterionTest, CloneCopiesTheRoute)
{
    Set("location", AsObject(sample.sectionA));
    Set("direction", RouteCriterion::BACKWARD);
    Set("roadClasses", RouteCriterion::RoadClasses {"paved"});
    RouteCriterion* copy = nullptr;
    Edit([&] { copy = static_cast<RouteCriterion*>(route->Clone()); });
    EXPECT_EQ(copy->GetClassId(), RouteCriterion::ClassId());
    EXPECT_EQ(copy->object(), sample.sectionA);
    EXPECT_EQ(copy->direction(), RouteCriterion::BACKWARD);
    EXPECT_EQ(copy->roadClasses(), route->roadClasses());
    EXPECT_TRUE(copy->IsKindOf(Criterion::ClassId()));
    // Section A with BACKWARD accepts down (300 to 150) and rejects up, so the copied settings
    // take effect and are not merely stored.
    EXPECT_TRUE(copy->IsPresent(*down));
    EXPECT_FALSE(copy->IsPresent(*up));
    const auto copyId = copy->GetObjectId();
    Edit([&] { spare->Destroy(); });
    Edit([&] { sample.sectionA->Destroy(); });
    EXPECT_FALSE(IsAlive(copyId)) << "the copy is bound to the location too";
}

} // namespace
} // namespace hl::presentation::test
