// Which hauls and dependencies belong to a location or an intersection, as
// filters and views ask.

#include "HaulFixture.h"

#include "domain/Dependency.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Adds a second way between the two sections to what the haul fixture provides. Both intersections
// are created in the constructor, so a test can put them on a route or leave them out and compare
// the answers.
struct LocationPresence : HaulFixture {
    // A detour from Section A over the side road to Section B.
    Location* detour = nullptr;
    Intersection* intoDetour = nullptr;
    Intersection* outOfDetour = nullptr;

    LocationPresence()
    {
        Edit([&] {
            detour = serialization::Create<Location>(project);
            // The detour is entered from station 250 of section A at its own station 0, and left
            // at its station 100 for station 200 of section B.
            intoDetour = serialization::Create<Intersection>(*sample.sectionA, 250.0, *detour, 0.0, 0.0, true);
            outOfDetour = serialization::Create<Intersection>(*detour, 100.0, *sample.sectionB, 200.0, 0.0, false);
        });
    }
};

} // namespace

TEST_F(LocationPresence, HaulsBelongToTheLocationsOfTheirTasksAndRoutes)
{
    // Each crossing: the side it is entered from, then the side it leaves by.
    route = {{intoDetour, true}, {intoDetour, false}, {outOfDetour, true}, {outOfDetour, false}};
    Haul* haul = MakeHaul();
    EXPECT_TRUE(sample.sectionA->IsPresent(*haul)) << "its source task";
    EXPECT_TRUE(sample.sectionB->IsPresent(*haul)) << "its destination task";
    EXPECT_TRUE(detour->IsPresent(*haul)) << "its route";
    EXPECT_TRUE(project.rootLocation()->IsPresent(*haul));
    // The sections are children of the road, yet their tasks do not count for it. The root
    // location is the exception and answers true.
    EXPECT_FALSE(sample.road->IsPresent(*haul)) << "the tasks lie on sub-locations";

    EXPECT_TRUE(intoDetour->IsPresent(*haul));
    EXPECT_TRUE(outOfDetour->IsPresent(*haul));
    EXPECT_FALSE(crossing->IsPresent(*haul));
    // An intersection does not answer for a task, for a location it touches or for another
    // intersection.
    for (const Object* other : {static_cast<const Object*>(sample.cutTask), static_cast<const Object*>(detour),
             static_cast<const Object*>(crossing)}) {
        EXPECT_FALSE(intoDetour->IsPresent(*other));
    }
}

TEST_F(LocationPresence, AnIntersectionCrossedBackwardsIsPresentToo)
{
    // The route is not set here, so the haul takes the one the fixture starts with, which uses the
    // crossing and not the detour.
    Haul* haul = MakeHaul();
    EXPECT_TRUE(crossing->IsPresent(*haul));
    EXPECT_FALSE(intoDetour->IsPresent(*haul));
    EXPECT_FALSE(detour->IsPresent(*haul));
}

TEST_F(LocationPresence, DependenciesBelongToTheLocationsOfTheirTasks)
{
    // The link runs from the cut task on section A to the fill task on section B, so it is present
    // at both ends.
    Dependency* link = nullptr;
    Edit([&] {
        link = serialization::Create<Dependency>(
            *sample.cutTask, *sample.fillTask, DependencyType::FinishStart, date::TimeDuration::FromSeconds(0.0), true, true);
    });
    EXPECT_TRUE(sample.sectionA->IsPresent(*link));
    EXPECT_TRUE(sample.sectionB->IsPresent(*link));
    EXPECT_FALSE(detour->IsPresent(*link));
    EXPECT_FALSE(sample.road->IsPresent(*link));

    // What a selection of one location holds.
    const std::vector<Object*> present
        = project.GetObjectsPresentIn(std::unordered_set<Object*> {sample.sectionA}, Dependency::ClassId());
    // The class id narrows the result: the cut task also lies on section A but is not returned.
    EXPECT_EQ(present, std::vector<Object*> {link});
}
