// Validation messages, the used-object set and the project analysis.

#include "HaulFixture.h"
#include "SchedulingPlan.h"

#include "domain/Baseline.h"
#include "domain/Message.h"
#include "domain/ProjectAnalysis.h"
#include "domain/Resource.h"
#include "domain/UsedObjects.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

static_assert(utils::AreEnumNamesUnique<Code>());

namespace {

// Messages are matched by the address of their object, so the object must come from the same
// document as the messages. The codes keep the order of the message list, so a comparison with a
// vector also pins that order and catches repeats.
std::vector<int> CodesOf(const std::vector<Message>& messages, const Object* object)
{
    std::vector<int> codes;
    for (const Message& message : messages) {
        if (&message.GetObject() == object) {
            codes.push_back(static_cast<int>(message.GetCode()));
        }
    }
    return codes;
}

int CountOf(const std::vector<Message>& messages, Code code)
{
    return static_cast<int>(std::count_if(
        messages.begin(), messages.end(), [code](const Message& message) { return message.GetCode() == code; }));
}

} // namespace

TEST(Messages, SeverityFollowsTheCodeRange)
{
    RegisterClasses();
    Document document;
    const Project& project = document.GetProject();
    using enum Message::Severity;
    struct Case {
        int code;
        std::optional<Message::Severity> severity;
    };
    // The table takes both ends of each band and the first numbers beyond: 999 and 4000 belong to
    // no severity, while 1999 and 2000 are neighbours with different ones.
    const Case cases[] = {{999, std::nullopt}, {1000, WARNING}, {1999, WARNING}, {2000, INFORMATION},
        {2999, INFORMATION}, {3000, ERROR}, {3999, ERROR}, {4000, std::nullopt}};
    for (const Case& c : cases) {
        const auto code = static_cast<Code>(c.code);
        if (c.severity) {
            EXPECT_EQ(Message::GetSeverity(code), *c.severity) << c.code;
            EXPECT_EQ(Message(project, code).GetSeverity(), *c.severity) << c.code;
        } else {
            // Outside the bands the static lookup and the constructor must both throw, so a
            // message without a severity cannot be built. Comparing the text also fails when
            // nothing is thrown, since ThrownText then returns "no exception".
            EXPECT_EQ(ThrownText([&] { Message::GetSeverity(code); }), "false") << c.code;
            EXPECT_EQ(ThrownText([&] { Message(project, code); }), "false") << c.code;
        }
    }
}

TEST(Messages, CodesHaveTheirNamesAndTexts)
{
    // Codes for haul problems are 1017 plus the problem number, so problem 10 is 1027.
    // OneHaulMessagePerTaskPairAndProblem relies on the same sum, and a renumbered enumerator
    // would break it.
    EXPECT_EQ(static_cast<int>(Code::WARNING_HAUL_NO_ROUTE), 1017 + 10);
    EXPECT_EQ(GetCodeName(Code::WARNING_HAUL_NO_ROUTE), "WARNING_HAUL_NO_ROUTE");
    EXPECT_EQ(GetCodeText(Code::WARNING_HAUL_NO_ROUTE), "No route");
    EXPECT_EQ(GetCodeText(Code::WARNING_RESOURCE_CONSTRAINT_BROKEN_IN_SINGLE_TASK),
        "Task allocates more resources than resource constraint allows");
    EXPECT_EQ(GetCodeText(Code::INFO_LOCATION_UNREACHABLE), "Project has unreachable locations");
    // 1013 lies in the warning band but has no entry, so both lookups return an empty string
    // instead of throwing.
    EXPECT_EQ(GetCodeName(static_cast<Code>(1013)), "");
    EXPECT_EQ(GetCodeText(static_cast<Code>(1013)), "");
    for (const auto& entry : utils::EnumNameTable<Code>) {
        EXPECT_FALSE(GetCodeText(entry.value).empty()) << entry.name;
    }
}

TEST(Messages, SortByClassThenRunningIdThenCode)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    const Message cutLate(*sample.cutTask, Code::WARNING_TASK_HAS_UNHAULED_MASS);
    const Message cutEarly(*sample.cutTask, Code::WARNING_TASK_START_STATION_OUTSIDE_LOCATION);
    const Message fill(*sample.fillTask, Code::WARNING_TASK_START_STATION_OUTSIDE_LOCATION);
    ASSERT_LT(sample.cutTask->id(), sample.fillTask->id());
    EXPECT_LT(cutEarly, cutLate);
    EXPECT_FALSE(cutLate < cutEarly);
    EXPECT_LT(cutLate, fill) << "by running id before the code";
    document->Edit("Rename", [&] { sample.cutTask->SetName("Zzz"); });
    EXPECT_LT(cutLate, fill) << "whatever the names";
    const Message material(*sample.rock, Code::INFO_OBJECT_UNUSED);
    // Inequality of two bools holds only if exactly one is true, so this fails both for messages
    // that compare equal and for ones that each sort before the other.
    EXPECT_NE(material < fill, fill < material) << "classes apart";
    const bool materialFirst = Material::ClassId() < Task::ClassId();
    EXPECT_EQ(material < fill, materialFirst);
}

namespace {

class Usage : public ::testing::Test {
protected:
    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }
    bool Used(const Object& object) const { return IsUsedObject(object, MakeUsedObjectSet(project)); }

    // Declaration order matters: sample must exist before MakeSampleDocument fills it, and project
    // is taken from the finished document.
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
};

} // namespace

// Usage starts at the locations that tasks work on and spreads over intersections to the locations
// they join. An intersection has no usage of its own and follows the location that owns it.
TEST_F(Usage, LocationsAreUsedByTasksAndOverIntersections)
{
    SampleNetwork network;
    Edit([&] { network = AddSampleNetwork(sample); });
    EXPECT_TRUE(Used(*sample.sectionA));
    EXPECT_TRUE(Used(*sample.sectionB));
    EXPECT_TRUE(Used(*network.sectionAToB));
    EXPECT_FALSE(Used(*sample.road)) << "no task, no link to a task's location";
    EXPECT_FALSE(Used(*network.sideRoad));
    EXPECT_FALSE(Used(*network.roadToSideRoad)) << "owned by an unused location";
    EXPECT_FALSE(Used(*network.roadBreak));

    Intersection* loop = nullptr;
    Edit([&] { loop = serialization::Create<Intersection>(*sample.road, 100.0, *sample.road, 200.0, 0.0, true); });
    EXPECT_FALSE(Used(*sample.road)) << "a link to itself reaches nothing";
    EXPECT_FALSE(Used(*loop));

    // A task on the side road alone brings in the whole chain: the side road directly, the road
    // through the intersection between them, and then the road's own intersections, the loop
    // included.
    Edit([&] { AddSampleTask(project, *sample.rock, *network.sideRoad, 0.0, 100.0); });
    EXPECT_TRUE(Used(*network.sideRoad));
    EXPECT_TRUE(Used(*sample.road)) << "reached from the side road";
    EXPECT_TRUE(Used(*network.roadToSideRoad));
    EXPECT_TRUE(Used(*network.roadBreak));
    EXPECT_TRUE(Used(*loop));
}

TEST_F(Usage, CalendarsResourcesAndMaterials)
{
    Calendar* spare = nullptr;
    Resource* crew = nullptr;
    Resource* group = nullptr;
    Resource* driver = nullptr;
    Edit([&] {
        spare = AddWorkWeekCalendar(project, "Spare");
        crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        group = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{crew, 1.0}});
        driver = serialization::Create<Resource>(static_cast<Object*>(&project));
        sample.cutTask->SetResourceUnits(*driver, 1.0);
    });
    EXPECT_TRUE(Used(*sample.workCalendar));
    EXPECT_FALSE(Used(*spare));
    EXPECT_FALSE(Used(*project.nullCalendar())) << "not a task's calendar";
    EXPECT_TRUE(Used(*driver));
    EXPECT_FALSE(Used(*crew)) << "only in another resource's groups";
    EXPECT_FALSE(Used(*group));
    EXPECT_TRUE(Used(*sample.rock));

    // A cut material no task uses counts when it goes to a used material and
    // is refined from used materials.
    Material* crushed = nullptr;
    Material* plant = nullptr;
    Edit([&] {
        plant = serialization::Create<Material>(static_cast<Object*>(&project));
        crushed = serialization::Create<Material>(static_cast<Object*>(&project));
        // Rock goes through the plant and becomes crushed, which is then a source of fill. Fill
        // and rock are already used by tasks, so only the plant is still unused when crushed is
        // first checked.
        plant->AddOrUpdateRefining(*sample.rock, *crushed, 1.0);
        sample.fill->AddOrUpdateSource(*crushed, 1.0);
    });
    ASSERT_EQ(crushed->massUsage(), MassUsage::Cut);
    EXPECT_FALSE(Used(*crushed)) << "the plant is unused";
    Edit([&] { AddSampleTask(project, *plant, *sample.sectionA, 0.0, 10.0); });
    EXPECT_TRUE(Used(*crushed));

    Baseline* baseline = nullptr;
    Edit([&] { baseline = serialization::Create<Baseline>(static_cast<Object*>(&project)); });
    // With an empty set there is nothing to find, so a true answer shows that tasks and baselines
    // count as used whatever the set holds.
    const UsedObjectSet none;
    for (const Object* object : std::initializer_list<const Object*> {sample.cutTask, baseline}) {
        EXPECT_TRUE(IsUsedObject(*object, none));
    }
}

namespace {

class Analysis : public HaulFixture {
protected:
    // The std::any holds exactly the type T, so callers pass the property's own type, such as
    // std::optional<int>(2) for maxUnits and not a plain 2. No transaction is opened here; the
    // tests call this inside Edit.
    template <class T>
    static void Set(Object& object, const std::string& property, const T& value)
    {
        object.GetProperty(property)->SetValue(std::any(value));
    }

    Location* AddFirstLevel(const std::string& name, const Location::Centerline& centerline)
    {
        Location* location = serialization::Create<Location>(project.rootLocation());
        location->SetName(name);
        if (!centerline.empty()) {
            Set(*location, "centerline", centerline);
        }
        return location;
    }
};

} // namespace

TEST(AnalysisOfNothing, FixedObjectsOnly)
{
    RegisterClasses();
    Document document;
    // Even an empty document holds fixed objects such as the root task and the null calendar. None
    // of them may draw a message.
    EXPECT_TRUE(AnalyzeProject(document.GetProject()).empty());
}

TEST_F(Analysis, StationsOutsideTheCenterline)
{
    Task* task = nullptr;
    Location* link = nullptr;
    Edit([&] {
        // Stations run from 100 to 900 here, not from zero, and the task below covers 50 to 950,
        // so it sticks out by 50 at each end. The 1008 expected with the station codes is the one
        // the untouched cut task draws in TaskChecks.
        link = AddFirstLevel("Link", {{100.0, {0.0, 0.0}}, {900.0, {800.0, 0.0}}});
        serialization::Create<Intersection>(*link, 100.0, *sample.road, 0.0, 5.0, true);
        task = AddSampleTask(project, *sample.rock, *link, 50.0, 950.0);
    });
    EXPECT_EQ(CodesOf(AnalyzeProject(project), task), (std::vector<int> {1000, 1001, 1008}));
    Edit([&] { Set(*task, "intervals", Task::Intervals()); });
    EXPECT_TRUE(CodesOf(AnalyzeProject(project), task).empty()) << "no amounts";
}

TEST_F(Analysis, TaskChecks)
{
    Task* loose = nullptr;
    Task* empty = nullptr;
    Resource* crew = nullptr;
    Edit([&] {
        Task::Intervals amounts;
        amounts.add({Task::Interval::right_open(0.0, 100.0), 5.0});
        loose = serialization::Create<Task>(*project.rootTask(), nullptr, project.rootLocation(), amounts);
        Set(*loose, "location", project.rootLocation());
        Set(*loose, "mustHaul", false);
        empty = AddSampleTask(project, *sample.rock, *sample.sectionA, 0.0, 10.0, 0.0);
        crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        // The task asks for 3 units where at most 2 are allowed. That gives 1017, the only code to
        // go once the maximum is taken away below.
        Set(*crew, "maxUnits", std::optional<int>(2));
        empty->SetResourceUnits(*crew, 3.0);
    });
    ASSERT_EQ(loose->location(), project.rootLocation());
    const std::vector<Message> messages = AnalyzeProject(project);
    EXPECT_EQ(CodesOf(messages, loose), (std::vector<int> {1003, 1012}));
    EXPECT_EQ(CodesOf(messages, empty), (std::vector<int> {1004, 1007, 1017}));
    EXPECT_EQ(CodesOf(messages, sample.cutTask), (std::vector<int> {1008}));

    Edit([&] { Set(*crew, "maxUnits", std::optional<int>()); });
    EXPECT_EQ(CodesOf(AnalyzeProject(project), empty), (std::vector<int> {1004, 1007})) << "no maximum, no limit";
}

TEST_F(Analysis, HaulingMoreThanTheQuantity)
{
    // Without a haul the cut task draws 1008, as TaskChecks shows; a haul above its quantity
    // replaces that with 1009. The same haul is too much for both of its ends, so each task gets
    // its own message.
    MakeHaul(6000.0);
    const std::vector<Message> messages = AnalyzeProject(project);
    EXPECT_EQ(CodesOf(messages, sample.cutTask), (std::vector<int> {1009}));
    EXPECT_EQ(CodesOf(messages, sample.fillTask), (std::vector<int> {1009})) << "6000 arrive for 5000";
}

TEST_F(Analysis, TimesAndConstraints)
{
    Task* before = nullptr;
    Task* late = nullptr;
    Edit([&] {
        before = AddTimedTask(project, 40.0, Task::ConstraintType::MUST_START_ON);
        // 40 hours of work from 6 May 07:00 cannot end by 7 May 07:00, one day later, so the
        // linked task has to start after its latest allowed date.
        Set(*before, "constraintDate", date::Date(2024, 5, 6, 7));
        late = AddTimedTask(project, 8.0, Task::ConstraintType::START_NO_LATER_THAN);
        Set(*late, "constraintDate", date::Date(2024, 5, 7, 7));
        Link(*before, *late);
    });
    ASSERT_LT(late->constraintDate(), late->startTime()) << "the hard link wins over the constraint";
    EXPECT_EQ(CodesOf(AnalyzeProject(project), late), (std::vector<int> {1015}));
    Edit([&] { Set(*late, "constraintDate", date::Date()); });
    EXPECT_TRUE(CodesOf(AnalyzeProject(project), late).empty()) << "no date, nothing to break";

    // Placed by hand before the project starts, and ending after it ends.
    Task* early = nullptr;
    Task* longer = nullptr;
    {
        // The guard covers the whole edit, and its block ends before the analysis. With the
        // scheduler running, the start times set by hand could be replaced by calculated ones.
        SchedulerOff off;
        Edit([&] {
            Set(project, "autoFinishTime", false);
            Set(project, "finishTime", date::Date(2024, 7, 1));
            early = AddTimedTask(project, 8.0, Task::ConstraintType::NO_CONSTRAINT);
            Set(*early, "startTime", date::Date(2024, 5, 1, 7));
            longer = AddTimedTask(project, 16.0, Task::ConstraintType::NO_CONSTRAINT);
            // 28 June 2024 is a Friday. Eight of the 16 hours fit into that day and the rest falls
            // on Monday 1 July, past the finish time set at the start of that day.
            Set(*longer, "startTime", date::Date(2024, 6, 28, 7));
        });
    }
    ASSERT_LT(early->finishTime(), project.startTime());
    const std::vector<Message> messages = AnalyzeProject(project);
    // 1006 is expected for a finish on either side of the project: this task ends before the
    // project starts, the longer one after it finishes. 1005 comes on top only here, where the
    // start lies outside too.
    EXPECT_EQ(CodesOf(messages, early), (std::vector<int> {1005, 1006}));
    EXPECT_EQ(CodesOf(messages, longer), (std::vector<int> {1006}));
}

TEST_F(Analysis, SoftLinkAgainstAHardChain)
{
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Dependency* soft = nullptr;
    Edit([&] {
        a = AddTimedTask(project, 8.0);
        b = AddTimedTask(project, 8.0);
        c = AddTimedTask(project, 8.0);
        Link(*a, *b);
        Link(*b, *c);
        // The last argument makes the link soft, which is why it may close a loop over the hard
        // chain. The chain puts c after a, so the link cannot be met, and the message is expected
        // on the link itself.
        soft = Link(*c, *a, DependencyType::FinishStart, 0.0, false);
    });
    EXPECT_EQ(CodesOf(AnalyzeProject(project), soft), (std::vector<int> {1002}));
}

// Links are only checked for loops as they are made: a file can hold a hard
// loop (a soft link made hard by hand). The file opens, and the analysis
// names every task on the loop, also one that is on it through its sum task,
// but not a task that only waits behind it.
TEST_F(Analysis, AHardLoopFromAFileIsAnErrorOnEachTaskOnIt)
{
    Task* a = nullptr;
    Task* summary = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Task* behind = nullptr;
    Dependency* soft = nullptr;
    Edit([&] {
        a = AddTimedTask(project, 8.0);
        summary = serialization::Create<Task>(*project.rootTask());
        b = AddTimedTask(project, 8.0, Task::ConstraintType::AS_SOON_AS_POSSIBLE, summary);
        c = AddTimedTask(project, 8.0);
        behind = AddTimedTask(project, 8.0);
        // The link ends at the summary, so b waits for a only through its parent. The way round is
        // a, the summary with b inside, c and back to a; the task behind hangs off c and leads
        // nowhere.
        Link(*a, *summary);
        Link(*b, *c);
        Link(*c, *behind);
        soft = Link(*c, *a, DependencyType::FinishStart, 0.0, false);
    });
    // While the closing link is soft, the same network must give no error at all, so the errors
    // found after reopening come from that one changed field.
    for (const Message& message : AnalyzeProject(project)) {
        EXPECT_NE(message.GetSeverity(), Message::Severity::ERROR) << GetCodeName(message.GetCode());
    }
    const std::string saved = EditObject(document->Save(), soft->GetObjectId(),
        [](const std::string& element) { return ReplaceField(element, "hard", "<hard type=\"bool\">true</hard>"); });
    std::unique_ptr<Document> opened;
    ASSERT_NO_THROW(opened = Document::Open(saved));
    serialization::StateManager& manager = opened->GetManager();
    // The objects are collected over the whole project without a filter, so an extra one, such as
    // behind or summary, makes the comparison fail.
    std::vector<const Object*> named;
    for (const Message& message : AnalyzeProject(opened->GetProject())) {
        if (message.GetCode() == Code::ERROR_CIRCULAR_HARD_DEPENDENCY) {
            EXPECT_EQ(message.GetSeverity(), Message::Severity::ERROR);
            named.push_back(&message.GetObject());
        }
    }
    // The opened document has objects of its own, so the expected ones are looked up by id;
    // pointers into the first document would never match. The order is compared too.
    const std::vector<const Object*> expected {FindObject<Task>(manager, a->GetObjectId()),
        FindObject<Task>(manager, b->GetObjectId()), FindObject<Task>(manager, c->GetObjectId())};
    EXPECT_EQ(named, expected);
    EXPECT_TRUE(FindObject<Dependency>(manager, soft->GetObjectId())->hard());
}

TEST_F(Analysis, LocationsMaterialsAndIntersections)
{
    Location* island = nullptr;
    Material* facility = nullptr;
    Material* both = nullptr;
    Intersection* point = nullptr;
    Edit([&] {
        point = serialization::Create<Intersection>(*sample.sectionA, 10.0, *sample.sectionB, 10.0, 1e-10, true);
        facility = serialization::Create<Material>(static_cast<Object*>(&project));
        // A coefficient of 1.2 for rock refined into itself draws 1014. The loop near the end of
        // the test tries 1.0 and 0.8, which leave only 2000, so 1.0 itself is still accepted.
        facility->AddOrUpdateRefining(*sample.rock, *sample.rock, 1.2);
        both = serialization::Create<Material>(static_cast<Object*>(&project));
        both->AddOrUpdateSource(*sample.rock, 1.0);
        sample.fill->AddOrUpdateSource(*both, 1.0);
    });
    std::vector<Message> messages = AnalyzeProject(project);
    EXPECT_EQ(CodesOf(messages, point), (std::vector<int> {1011}));
    // The analysis does not sort its result: 2000 stands ahead of 1014 on one object, which the
    // ordering of messages would turn round. Reordering the checks therefore changes these
    // vectors.
    EXPECT_EQ(CodesOf(messages, facility), (std::vector<int> {2000, 1014}));
    EXPECT_EQ(CodesOf(messages, both), (std::vector<int> {2000, 1010}));
    EXPECT_EQ(CountOf(messages, Code::INFO_LOCATION_UNREACHABLE), 0) << "one first-level location";

    Edit([&] { island = AddFirstLevel("Island", {}); });
    messages = AnalyzeProject(project);
    EXPECT_EQ(CodesOf(messages, island), (std::vector<int> {2000, 2001}));
    EXPECT_EQ(CodesOf(messages, &project), (std::vector<int> {2002}));
    EXPECT_EQ(CountOf(messages, Code::INFO_LOCATION_UNREACHABLE), 1);

    for (const double coefficient : {1.0, 0.8}) {
        Edit([&] { facility->AddOrUpdateRefining(*sample.rock, *sample.rock, coefficient); });
        EXPECT_EQ(CodesOf(AnalyzeProject(project), facility), (std::vector<int> {2000})) << coefficient;
    }
    // The Usage tests show that the null calendar is not a used object, yet no 2000 appears for
    // it: the fixed objects are left out of that report.
    EXPECT_TRUE(CodesOf(AnalyzeProject(project), project.nullCalendar()).empty());
    EXPECT_TRUE(CodesOf(AnalyzeProject(project), project.nullMaterial()).empty());
}

TEST_F(Analysis, OneHaulMessagePerTaskPairAndProblem)
{
    Haul* first = MakeHaul(100.0);
    Haul* second = MakeHaul(100.0);
    Task* other = nullptr;
    Haul* third = nullptr;
    Edit([&] {
        other = AddSampleTask(project, *sample.fill, *sample.sectionB, 100.0, 200.0);
        third = serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *other, 100.0, 150.0, 200.0, 50.0,
            *sample.rock, nullptr, 400.0, route, date::Date(), date::Date(), false);
    });
    // The finder returns the same list for each haul. Problem 10 comes twice and is reported once,
    // 15 becomes 1017 + 15 = 1032, and 0 and 16 produce no message. A 0 would otherwise land on
    // 1017, which TaskChecks expects for a resource limit.
    const HaulProblemFinder finder = [](const Haul&) { return std::vector<int> {10, 0, 10, 16, 15}; };
    std::vector<Message> messages;
    AddProjectMessages(project, messages, finder);
    EXPECT_EQ(CodesOf(messages, first), (std::vector<int> {1027, 1032}));
    // The second haul joins the same two tasks as the first, so its problems are already reported
    // and it stays silent. The third ends at another task and gets its own messages.
    EXPECT_TRUE(CodesOf(messages, second).empty());
    EXPECT_EQ(CodesOf(messages, third), (std::vector<int> {1027, 1032}));
    EXPECT_EQ(CountOf(AnalyzeProject(project), Code::WARNING_HAUL_NO_ROUTE), 0) << "no finder, no haul problems";
}
