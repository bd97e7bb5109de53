/*
 * Checks how a usage break is tied to its location, keeps its stations and refers to a timing
 * task. Each test creates one under a location of the sample project, changes it through
 * properties or setters inside edits, and reads the result back. Several tests end with the
 * document's own consistency check, so a state that reads well but breaks a rule fails too.
 */
#include "SampleProject.h"

#include "domain/Location.h"
#include "domain/UsageBreak.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// The sample is declared before the document because MakeSampleDocument fills it while the
// document is being initialized; in the other order, the sample's own initialization would come
// after it had been filled.
class UsageBreakFixture : public testing::Test {
protected:
    UsageBreakFixture()
        : m_document(MakeSampleDocument(&m_sample))
    {
    }

    Project& GetProject() { return m_document->GetProject(); }
    void Edit(const std::function<void()>& edit) { m_document->Edit("Edit", edit); }

    // Creates the usage break in an edit of its own, so a later Undo in a test takes back the
    // later edit and not the creation.
    UsageBreak* Close(Location& location)
    {
        UsageBreak* closed = nullptr;
        Edit([&] { closed = serialization::Create<UsageBreak>(location); });
        return closed;
    }

    SampleProject m_sample;
    std::unique_ptr<Document> m_document;
};

} // namespace

// The location serves as parent and location at once; the stations start at 0 and no timing task
// is set.
TEST_F(UsageBreakFixture, ANewUsageBreak)
{
    UsageBreak* closed = Close(*m_sample.sectionA);
    EXPECT_EQ(closed->parent(), m_sample.sectionA);
    EXPECT_EQ(closed->location(), m_sample.sectionA);
    EXPECT_EQ(closed->startStation(), 0.0);
    EXPECT_EQ(closed->endStation(), 0.0);
    EXPECT_EQ(closed->timingTask(), nullptr);
    EXPECT_EQ(m_sample.sectionA->GetUsageBreaks(), std::vector<UsageBreak*> {closed});
    EXPECT_EQ(std::string(closed->GetClassName()), "hl::domain::UsageBreak");
    EXPECT_GT(closed->id(), 0);
    EXPECT_FALSE(closed->IsPresent(*m_sample.cutTask));
    EXPECT_FALSE(closed->IsPresent(*closed));
    EXPECT_NO_THROW(m_document->CheckObjects());
}

// A start of 300 behind an end of 200 is neither swapped nor refused. The properties ending in _u
// take a quantity and convert it to metres: 0.5 km is stored as 500.
TEST_F(UsageBreakFixture, StationsAreStoredAsGiven)
{
    UsageBreak* closed = Close(*m_sample.road);
    Edit([&] {
        closed->GetProperty("startStation")->SetValue(std::any(300.0));
        closed->GetProperty("endStation")->SetValue(std::any(200.0));
    });
    EXPECT_EQ(closed->startStation(), 300.0);
    EXPECT_EQ(closed->endStation(), 200.0);

    Edit([&] { closed->GetProperty("endStation_u")->SetValue(std::any(Quantity(0.5, "km"))); });
    for (const char* name : {"startStation_u", "endStation_u"}) {
        // The exception has to leave Edit to reach CodeOf. A volume cannot become a length, so
        // both properties must refuse 1 m3.
        EXPECT_EQ(CodeOf([&] { Edit([&] { closed->GetProperty(name)->SetValue(std::any(Quantity(1.0, "m3"))); }); }),
            ExceptionCode::INCOMPATIBLE_UNITS)
            << name;
    }
    EXPECT_DOUBLE_EQ(closed->endStation(), 500.0);
    EXPECT_EQ(closed->startStation(), 300.0) << "a wrong unit changes nothing";
    EXPECT_EQ(closed->get_endStation_u(), Quantity(500.0, "m"));
    EXPECT_TRUE(closed->GetProperty("startStation_u")->IsEditable());
}

// A usage break never stays on the root location: the root, no location or a parent of another
// type all lead to the last location on the first level.
TEST_F(UsageBreakFixture, ARootLocationStandsForTheLastFirstLevelLocation)
{
    Location* last = nullptr;
    // Added after the sample's own locations, so it is the last one and can be told apart from
    // sections A and B.
    Edit([&] { last = serialization::Create<Location>(GetProject()); });
    UsageBreak* closed = Close(*GetProject().rootLocation());
    EXPECT_EQ(closed->location(), last);

    // std::any keeps the exact pointer type it is given, so the cast decides what the property
    // receives.
    Edit([&] { closed->GetProperty("location")->SetValue(std::any(static_cast<serialization::StateObject*>(m_sample.sectionB))); });
    EXPECT_EQ(closed->location(), m_sample.sectionB);
    for (Object* target : {static_cast<Object*>(nullptr), static_cast<Object*>(GetProject().rootLocation()),
             static_cast<Object*>(m_sample.cutTask)}) {
        // Back to section B before each target; otherwise the result of the previous round would
        // already be the expected one.
        Edit([&] { closed->SetLocation(m_sample.sectionB); });
        Edit([&] { closed->GetProperty("parent")->SetValue(std::any(target)); });
        EXPECT_EQ(closed->location(), last);
    }
    Edit([&] { closed->SetLocation(nullptr); });
    EXPECT_EQ(closed->location(), last);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

// The two references differ: destroying the timing task only clears the pointer to it, while
// destroying the location removes the usage break as well.
TEST_F(UsageBreakFixture, GoesWithItsLocationAndOutlivesItsTimingTask)
{
    UsageBreak* closed = Close(*m_sample.sectionB);
    Edit([&] { closed->GetProperty("timingTask")->SetValue(std::any(static_cast<const Task*>(m_sample.fillTask))); });
    Edit([&] { m_sample.fillTask->Destroy(); });
    EXPECT_EQ(closed->timingTask(), nullptr);
    // The id is taken while the object still exists. After that the test looks it up by id and no
    // longer touches the pointer.
    const boost::uuids::uuid id = closed->GetObjectId();
    Edit([&] { m_sample.sectionB->Destroy(); });
    EXPECT_EQ(m_document->GetManager().GetObjectManager().GetObject(id), nullptr);
    m_document->Undo();
    EXPECT_NE(m_document->GetManager().GetObjectManager().GetObject(id), nullptr);
    EXPECT_NO_THROW(m_document->CheckObjects());
}

// The copy's timing task is a tracked reference of its own: destroying the task must clear it in
// the copy too.
TEST_F(UsageBreakFixture, CloneKeepsLocationStationsAndTimingTask)
{
    UsageBreak* closed = Close(*m_sample.road);
    Edit([&] {
        closed->GetProperty("startStation")->SetValue(std::any(10.0));
        closed->GetProperty("endStation")->SetValue(std::any(20.0));
        closed->GetProperty("timingTask")->SetValue(std::any(static_cast<const Task*>(m_sample.cutTask)));
    });
    UsageBreak* copy = nullptr;
    Edit([&] { copy = static_cast<UsageBreak*>(closed->Clone()); });
    EXPECT_EQ(copy->location(), m_sample.road);
    EXPECT_EQ(copy->startStation(), 10.0);
    EXPECT_EQ(copy->endStation(), 20.0);
    EXPECT_EQ(copy->timingTask(), m_sample.cutTask);
    Edit([&] { m_sample.cutTask->Destroy(); });
    EXPECT_EQ(copy->timingTask(), nullptr);
}

// The qualified call picks the base class's SetParent, which leaves the root in place as parent,
// and CheckObject must then name the rule that this breaks.
TEST_F(UsageBreakFixture, CheckObject)
{
    UsageBreak* closed = Close(*m_sample.road);
    // Past the re-parenting rules, as a damaged file would have it.
    Edit([&] { closed->Object::SetParent(GetProject().rootLocation()); });
    EXPECT_EQ(ThrownText([&] { closed->CheckObject(); }), "location() && !location()->IsRoot()");
}
