/*
 * Exercises intersections against a sample document: creation, changes through setters and named
 * properties, unit conversion, deletion with undo and redo, and the consistency check. An
 * intersection hangs in the tree below its from-location and is registered in the object set of
 * its to-location, so the tests look at both sides after a change. Changes go through the
 * document's edit call, and one undo takes back one such call. Many tests end with CheckObjects,
 * which must not throw once the links on both sides agree.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

class IntersectionFixture : public testing::Test {
protected:
    IntersectionFixture()
        : m_document(MakeSampleDocument(&m_sample))
    {
    }

    Project& GetProject() { return m_document->GetProject(); }
    // Wraps a change in one undoable step, so the number of Undo calls in a test has to match the
    // number of Edit calls it wants to take back.
    void Edit(const std::function<void()>& edit) { m_document->Edit("Edit", edit); }

    // Creates a two-way intersection at stations 10 and 20 with length 3; tests rely on these
    // numbers later. The pointer comes out through the captured local because the edit callback
    // returns nothing.
    Intersection* Link(Location& from, Location& to)
    {
        Intersection* link = nullptr;
        Edit([&] { link = serialization::Create<Intersection>(from, 10.0, to, 20.0, 3.0, true); });
        return link;
    }

    // Looks in the location's object set, which is keyed by non-const pointers; the cast is there
    // for the lookup and changes nothing.
    static bool IsRegistered(const Location& location, const Intersection& link)
    {
        return location.objects().count(const_cast<Intersection*>(&link)) == 1;
    }

    // Must stay declared before m_document: members are constructed in declaration order, and the
    // constructor hands this one's address to MakeSampleDocument.
    SampleProject m_sample;
    std::unique_ptr<Document> m_document;
};

} // namespace

TEST_F(IntersectionFixture, ConstructorsAndDefaults)
{
    Location& road = *m_sample.road;
    Location& sectionA = *m_sample.sectionA;
    Intersection* full = Link(road, sectionA);
    EXPECT_EQ(full->parent(), &road);
    EXPECT_EQ(full->locationFrom(), &road);
    EXPECT_EQ(full->locationTo(), &sectionA);
    EXPECT_EQ(full->stationFrom(), 10.0);
    EXPECT_EQ(full->stationTo(), 20.0);
    EXPECT_EQ(full->length(), 3.0);
    EXPECT_TRUE(full->twoWay());
    EXPECT_EQ(full->timingTask(), nullptr);
    // Registration is one-sided: the to-location holds the link in its object set, while the
    // from-location has it as a child instead.
    EXPECT_TRUE(IsRegistered(sectionA, *full));
    EXPECT_FALSE(IsRegistered(road, *full));
    EXPECT_EQ(road.GetIntersections(true, false), std::vector<Intersection*> {full});
    EXPECT_EQ(sectionA.GetIntersections(false, true), std::vector<Intersection*> {full});
    EXPECT_EQ(full->GetOtherLocation(&road), &sectionA);
    EXPECT_EQ(full->GetOtherLocation(&sectionA), &road);

    // At the locations' start stations: the road's centerline starts at 0,
    // the new location has none.
    Location* bare = nullptr;
    Intersection* pair = nullptr;
    Intersection* single = nullptr;
    Edit([&] {
        bare = serialization::Create<Location>(GetProject());
        pair = serialization::Create<Intersection>(*bare, road);
        // With a single location given, both ends are that location.
        single = serialization::Create<Intersection>(road);
    });
    EXPECT_EQ(pair->stationFrom(), 0.0);
    EXPECT_EQ(pair->stationTo(), 0.0);
    EXPECT_EQ(pair->length(), 0.0);
    EXPECT_TRUE(pair->twoWay());
    EXPECT_EQ(single->locationFrom(), &road);
    EXPECT_EQ(single->locationTo(), &road);
    EXPECT_EQ(std::string(full->GetClassName()), "hl::domain::Intersection");
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(IntersectionFixture, ARootLocationStandsForTheLastFirstLevelLocation)
{
    Location* root = GetProject().rootLocation();
    Location* last = nullptr;
    Intersection* link = nullptr;
    Edit([&] {
        // Created before the link and in the same step, so it is already the last first-level
        // location when the root is resolved.
        last = serialization::Create<Location>(GetProject());
        link = serialization::Create<Intersection>(*root, 0.0, *root, 0.0, 0.0, false);
    });
    EXPECT_EQ(link->locationFrom(), last);
    EXPECT_EQ(link->locationTo(), last);

    Intersection* fromProject = nullptr;
    Edit([&] { fromProject = serialization::Create<Intersection>(GetProject()); });
    EXPECT_EQ(fromProject->locationFrom(), last);

    // A null to-location falls back to the last first-level location as well. Moving the from end
    // to the road first gives the SetParent call below something to change back.
    Edit([&] {
        link->GetProperty("locationTo")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr)));
        link->GetProperty("locationFrom")->SetValue(std::any(static_cast<serialization::StateObject*>(m_sample.road)));
    });
    EXPECT_EQ(link->locationTo(), last);
    EXPECT_EQ(link->locationFrom(), m_sample.road);
    Edit([&] { link->SetParent(&GetProject()); });
    EXPECT_EQ(link->locationFrom(), last);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(IntersectionFixture, AProjectWithoutLocationsGetsOne)
{
    // A fresh document instead of the fixture's sample, because the case needs a project that has
    // no location yet. Creating the link must add exactly one and use it for both ends.
    Document document;
    Project& project = document.GetProject();
    Intersection* link = nullptr;
    document.Edit("Link", [&] { link = serialization::Create<Intersection>(project); });
    ASSERT_EQ(project.GetLocations().size(), 1u);
    EXPECT_EQ(link->locationFrom(), project.GetLocations().front());
    EXPECT_EQ(link->locationTo(), project.GetLocations().front());
    EXPECT_NO_THROW(document.CheckObjects());
}

TEST_F(IntersectionFixture, ANegativeLengthIsRefusedByTheConstructorAndClampedAfterwards)
{
    const std::size_t before = FindObjects<Intersection>(m_document->GetManager()).size();
    // The exception passes out through Edit. The count and sectionB's object set are then compared
    // with the state before, so a half-built link left in either place would show.
    EXPECT_EQ(CodeOf([&] {
        Edit([&] { serialization::Create<Intersection>(*m_sample.road, 0.0, *m_sample.sectionB, 0.0, -1.0, true); });
    }),
        ExceptionCode::NEGATIVE);
    EXPECT_EQ(FindObjects<Intersection>(m_document->GetManager()).size(), before);
    EXPECT_TRUE(m_sample.sectionB->objects().size() == 1u) << "only the fill task";

    Intersection* link = nullptr;
    Edit([&] { link = serialization::Create<Intersection>(*m_sample.road, 0.0, *m_sample.sectionB, 0.0, 0.0, true); });
    Edit([&] { link->GetProperty("length")->SetValue(std::any(-5.0)); });
    EXPECT_EQ(link->length(), 0.0);
    // Raised to 7.5 first, so that the zero expected next can come from clamping length_u and not
    // from the earlier clamp of -5.0.
    Edit([&] { link->GetProperty("length")->SetValue(std::any(7.5)); });
    Edit([&] { link->GetProperty("length_u")->SetValue(std::any(Quantity(-5.0, "m"))); });
    EXPECT_EQ(link->length(), 0.0);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(IntersectionFixture, ChangingTheToLocationMovesTheRegistration)
{
    Location& a = *m_sample.road;
    Location& b = *m_sample.sectionA;
    Location& c = *m_sample.sectionB;
    Intersection* link = Link(a, b);
    Edit([&] { link->GetProperty("locationTo")->SetValue(std::any(&c)); });
    EXPECT_FALSE(IsRegistered(b, *link));
    EXPECT_TRUE(IsRegistered(c, *link));
    EXPECT_NO_THROW(m_document->CheckObjects());

    m_document->Undo();
    EXPECT_EQ(link->locationTo(), &b);
    EXPECT_TRUE(IsRegistered(b, *link));
    EXPECT_FALSE(IsRegistered(c, *link));
    m_document->Redo();
    EXPECT_TRUE(IsRegistered(c, *link));

    // Deleting the old to-location leaves it; deleting the new one takes it.
    const boost::uuids::uuid id = link->GetObjectId();
    // Looks the link up by id, since the pointer is no longer usable once the object has been
    // destroyed, and an undo may bring it back at another address.
    const auto alive = [&] { return m_document->GetManager().GetObjectManager().GetObject(id) != nullptr; };
    Edit([&] { b.Destroy(); });
    EXPECT_TRUE(alive());
    Edit([&] { c.Destroy(); });
    EXPECT_FALSE(alive());
    EXPECT_NO_THROW(m_document->CheckObjects());
    m_document->Undo();
    EXPECT_TRUE(alive());
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(IntersectionFixture, ChangingTheFromLocationMovesItInTheTree)
{
    Intersection* link = Link(*m_sample.road, *m_sample.sectionB);
    // Changing the from-location is a change of parent; the registration at sectionB must survive
    // the move.
    Edit([&] { link->SetLocationFrom(m_sample.sectionA); });
    EXPECT_EQ(link->parent(), m_sample.sectionA);
    EXPECT_TRUE(m_sample.road->GetIntersections(true, false).empty());
    EXPECT_EQ(m_sample.sectionA->GetIntersections(true, false), std::vector<Intersection*> {link});
    EXPECT_TRUE(IsRegistered(*m_sample.sectionB, *link));
}

TEST_F(IntersectionFixture, DeletingLocations)
{
    const auto count = [&] { return FindObjects<Intersection>(m_document->GetManager()).size(); };
    Location* loopLocation = nullptr;
    Edit([&] {
        loopLocation = serialization::Create<Location>(GetProject());
        // Here one location is both parent and to-location, so its deletion reaches the link from
        // two sides and must still remove it once.
        serialization::Create<Intersection>(*loopLocation);
    });
    Link(*m_sample.road, *m_sample.sectionB);
    ASSERT_EQ(count(), 2u);
    Edit([&] { loopLocation->Destroy(); });
    EXPECT_EQ(count(), 1u) << "an intersection to itself goes once";
    Edit([&] { m_sample.road->Destroy(); });
    EXPECT_EQ(count(), 0u);
    EXPECT_NO_THROW(m_document->CheckObjects());
    // Two undos for the two deletions: the road's comes back first, then the loop location's.
    m_document->Undo();
    m_document->Undo();
    EXPECT_EQ(count(), 2u);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

TEST_F(IntersectionFixture, TheTimingTaskCanGo)
{
    Intersection* link = Link(*m_sample.road, *m_sample.sectionB);
    Edit([&] {
        EXPECT_TRUE(link->GetProperty("timingTask")->SetValue(
            std::any(static_cast<serialization::StateObject*>(m_sample.fillTask))));
        // A location is refused with a false return, not an exception, and the task set just
        // before stays in place.
        EXPECT_FALSE(link->GetProperty("timingTask")->SetValue(
            std::any(static_cast<serialization::StateObject*>(m_sample.road))));
    });
    EXPECT_EQ(link->timingTask(), m_sample.fillTask);
    const boost::uuids::uuid taskId = m_sample.fillTask->GetObjectId();
    Edit([&] { m_sample.fillTask->Destroy(); });
    EXPECT_EQ(link->timingTask(), nullptr);
    m_document->Undo();
    // The undo brings the task back as a new object under its old id.
    auto* task = static_cast<Task*>(m_document->GetManager().GetObjectManager().GetObject(taskId));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(link->timingTask(), task);
    Edit([&] { task->Destroy(); });
    EXPECT_EQ(link->timingTask(), nullptr) << "the subscription is back after the undo";
}

TEST_F(IntersectionFixture, UnitCompanions)
{
    Intersection* link = Link(*m_sample.road, *m_sample.sectionB);
    EXPECT_EQ(link->get_stationFrom_u(), Quantity(10.0, "m"));
    Edit([&] {
        // Values are stored in metres: 0.25 km becomes 250 and 1 km becomes 1000.
        link->GetProperty("stationFrom_u")->SetValue(std::any(Quantity(0.25, "km")));
        link->GetProperty("length_u")->SetValue(std::any(Quantity(1.0, "km")));
    });
    EXPECT_DOUBLE_EQ(link->stationFrom(), 250.0);
    EXPECT_DOUBLE_EQ(link->length(), 1000.0);
    for (const char* name : {"stationFrom_u", "stationTo_u", "length_u"}) {
        // A volume cannot become a length, so the setter throws. The checks after the loop show
        // the earlier values kept, with stationTo still at the 20 given by Link.
        EXPECT_EQ(CodeOf([&] { Edit([&] { link->GetProperty(name)->SetValue(std::any(Quantity(3.0, "m3"))); }); }),
            ExceptionCode::INCOMPATIBLE_UNITS)
            << name;
    }
    EXPECT_DOUBLE_EQ(link->stationFrom(), 250.0);
    EXPECT_EQ(link->stationTo(), 20.0);
    EXPECT_DOUBLE_EQ(link->length(), 1000.0);
    for (const char* name : {"stationFrom_u", "stationTo_u", "length_u", "locationFrom", "twoWay"}) {
        EXPECT_TRUE(link->GetProperty(name)->IsEditable()) << name;
    }
}

TEST_F(IntersectionFixture, CheckObject)
{
    Intersection* link = Link(*m_sample.road, *m_sample.sectionB);
    // Removes the registration behind the link's back, leaving it with a to-location that doesn't
    // know it. The expected text is the checked condition itself, so rewording that condition in
    // CheckObject means changing it here too.
    Edit([&] { const_cast<Location::Objects&>(m_sample.sectionB->objects()).erase(link); });
    EXPECT_EQ(ThrownText([&] { link->CheckObject(); }), "objects.find(const_cast<Intersection*>(this)) != objects.end()");
}
