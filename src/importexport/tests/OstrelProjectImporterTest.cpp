/*
 * Runs an OstrelProjectImporter from a source project into a target project and checks which
 * source objects merge onto target objects, which are created anew and which stay out. Most tests
 * fill the projects through EditTarget and EditSource, keep pointers to the objects, run
 * ImportSource and then look for the outcome in the target by object id. The first callback of
 * ImportSource gets the importer while mappings can still be read or changed; the second gets it
 * after the run, when GetImported has its results. The parameterized suites run one body over
 * several cases, for name matching and for leaving objects out.
 */
#include "ProjectImportFixture.h"

#include "importexport/CartivoImportSettings.h"

#include "domain/Intersection.h"
#include "presentation/Filter.h"
#include "serialization/ObjectManager.h"

#include <boost/uuid/uuid.hpp>

#include <functional>
#include <vector>

namespace hl::importexport {
namespace {

using test::AddIntervalTask;
using test::AddNamedLocation;
using test::AddNamedMaterial;

class OstrelImporterMappingTest : public test::ProjectImportTest {};

// The two names differ on purpose, so a match by name cannot explain the mapping and the shared
// object id must.
TEST_F(OstrelImporterMappingTest, ASourceWithATargetObjectIdMergesOntoItWhateverItsName)
{
    domain::Location* targetLocation = nullptr;
    EditTarget([&] { targetLocation = &AddNamedLocation(Target(), "Main road"); });
    domain::Location* sourceLocation = nullptr;
    EditSource([&] {
        sourceLocation = &AddNamedLocation(Source(), "Another name");
        // The target has to be edited first, because its id is read here.
        sourceLocation->SetObjectId(targetLocation->GetObjectId());
    });
    ImportSource([&](OstrelProjectImporter& importer) {
        // A mapping that holds a pointer means merging onto that object; one that holds nullptr
        // means creating a new object. The expected value is wrapped in an optional of the base
        // pointer so that both sides compare as the same type.
        EXPECT_EQ(importer.GetMapping(*sourceLocation), std::optional<domain::Object*>(targetLocation));
    });
    EXPECT_EQ(TargetObjects<domain::Location>().size(), 2u) << "the root location and the merged one";
    EXPECT_EQ(targetLocation->name(), "Main road") << "a merged target keeps its name";
}

// The ids are made equal and the merge is then switched off by hand, so the copy needs an id that
// the target already uses.
TEST_F(OstrelImporterMappingTest, ACreatedCopyWhoseIdIsTakenGetsARandomId)
{
    domain::Location* targetLocation = nullptr;
    EditTarget([&] { targetLocation = &AddNamedLocation(Target(), "Kept"); });
    domain::Location* sourceLocation = nullptr;
    EditSource([&] {
        sourceLocation = &AddNamedLocation(Source(), "Copied");
        sourceLocation->SetObjectId(targetLocation->GetObjectId());
    });
    domain::Object* created = nullptr;
    // Without this call the equal ids would merge the pair, as in the test above. Mapping to
    // nullptr forces a new object. The result is fetched in the second callback because it exists
    // only once the run is over.
    ImportSource([&](OstrelProjectImporter& importer) { importer.SetMapping(*sourceLocation, nullptr); },
        [&](OstrelProjectImporter& importer) { created = importer.GetImported(*sourceLocation); });
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, targetLocation);
    EXPECT_NE(created->GetObjectId(), targetLocation->GetObjectId());
    // Version 4 marks a random uuid, so the new id is neither the source id nor one computed from
    // a name.
    EXPECT_EQ(created->GetObjectId().version(), boost::uuids::uuid::version_random_number_based);
    EXPECT_EQ(created->name(), "Copied");
}

// With no clash in the target the copy takes over the source id. Other tests rely on this when
// they find a copy by passing the source object's id to TargetWithId.
TEST_F(OstrelImporterMappingTest, CreatedCopiesKeepTheSourceId)
{
    domain::Material* material = nullptr;
    EditSource([&] { material = &AddNamedMaterial(Source(), "Sand"); });
    ImportSource();
    auto* copy = TargetWithId<domain::Material>(material->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Sand");
}

// Which source objects merge onto a target object of the same name.
struct NameMatchCase {
    const char* description;
    // True compares two interval tasks, false two locations.
    bool task;
    // Applies to the source object; the target object keeps the name it was given.
    bool autoname;
    // True expects the target object as the mapping, false expects nullptr, which means a new
    // object.
    bool merged;
};

class OstrelImporterNameMatchTest : public test::ProjectImportTest,
                                    public ::testing::WithParamInterface<NameMatchCase> {};

// No ids are shared here, so the name is the one thing that could bring source and target object
// together.
TEST_P(OstrelImporterNameMatchTest, MergesOnlyNamedNonTaskObjects)
{
    const NameMatchCase& c = GetParam();
    domain::Object* targetObject = nullptr;
    EditTarget([&] {
        domain::Location& location = AddNamedLocation(Target(), "Road");
        if (c.task) {
            domain::Material& material = AddNamedMaterial(Target(), "Rock");
            targetObject = &AddIntervalTask(Target(), material, location, 0.0, 10.0);
            targetObject->SetName("Dig");
        } else {
            targetObject = &location;
        }
    });
    domain::Object* sourceObject = nullptr;
    EditSource([&] {
        // In the task case the location and the material get names unlike those in the target, so
        // the tasks' shared name "Dig" is the only possible match.
        domain::Location& location = AddNamedLocation(Source(), c.task ? "Other road" : "Road");
        if (c.task) {
            domain::Material& material = AddNamedMaterial(Source(), "Other rock");
            sourceObject = &AddIntervalTask(Source(), material, location, 0.0, 10.0);
            sourceObject->SetName("Dig");
        } else {
            sourceObject = &location;
        }
        // Done last, so that it overrides the name set above for either kind of object.
        if (c.autoname) {
            sourceObject->SetName("");
        }
    });
    ImportSource([&](OstrelProjectImporter& importer) {
        const auto mapping = importer.GetMapping(*sourceObject);
        // An object that will be created anew still has an entry, whose pointer is null. A missing
        // entry would be a different result, and dereferencing it below would be undefined.
        ASSERT_TRUE(mapping.has_value());
        EXPECT_EQ(*mapping, c.merged ? targetObject : nullptr) << c.description;
    });
}

// The flags are task, autoname and merged, in that order. For example, false, true, false builds
// two locations called "Road", renames the source one and expects no merge.
INSTANTIATE_TEST_SUITE_P(Cases, OstrelImporterNameMatchTest,
    ::testing::Values(NameMatchCase {"a named location merges by name", false, false, true},
        NameMatchCase {"an automatically named location is created anew", false, true, false},
        NameMatchCase {"a task of the same name is created anew", true, false, false}));

TEST_F(OstrelImporterMappingTest, OfTwoTargetMaterialsNamedAlikeTheLastEnumeratedWins)
{
    EditTarget([&] {
        AddNamedMaterial(Target(), "Clay");
        AddNamedMaterial(Target(), "Clay");
    });
    domain::Material* sourceMaterial = nullptr;
    EditSource([&] { sourceMaterial = &AddNamedMaterial(Source(), "Clay"); });
    domain::Object* lastEnumerated = nullptr;
    // The expected winner is found by walking the manager's own container instead of assuming that
    // it lists objects in the order they were added. The target must not be edited between this
    // loop and the import, or the last match could change.
    for (const auto& entry : m_target->GetManager().GetObjectManager().GetObjects()) {
        // The cast gives null for an entry that is not a domain object, and the null test keeps
        // IsKindOf from being called on it.
        auto* object = dynamic_cast<domain::Object*>(entry.second);
        if (object != nullptr && object->IsKindOf(domain::Material::ClassId()) && object->name() == "Clay") {
            lastEnumerated = object;
        }
    }
    ImportSource([&](OstrelProjectImporter& importer) {
        EXPECT_EQ(importer.GetMapping(*sourceMaterial), std::optional<domain::Object*>(lastEnumerated));
    });
}

// A small plan whose location every task and intersection depends on.
struct DependentPlan {
    // Used by roadTask, child and crossing, so leaving it out takes those three along.
    domain::Location* road = nullptr;
    // The far end of crossing; no task uses it.
    domain::Location* ramp = nullptr;
    // Used by spareTask alone, which lets a case show that tasks on other locations are
    // unaffected.
    domain::Location* spare = nullptr;
    domain::Material* rock = nullptr;
    domain::Task* roadTask = nullptr;
    // Created under roadTask, which turns roadTask into a summary task.
    domain::Task* child = nullptr;
    domain::Task* spareTask = nullptr;
    domain::Intersection* crossing = nullptr;
};

// Has to run while the project is open for editing, as the caller does inside EditSource. The
// returned plan holds plain pointers to objects in that project and is of use only while they
// exist.
DependentPlan BuildDependentPlan(domain::Project& project)
{
    DependentPlan plan;
    plan.road = &AddNamedLocation(project, "Road");
    plan.ramp = &AddNamedLocation(project, "Ramp");
    plan.spare = &AddNamedLocation(project, "Spare");
    plan.rock = &AddNamedMaterial(project, "Rock");
    // Must exist before the child, which is created with this task as its parent.
    plan.roadTask = &AddIntervalTask(project, *plan.rock, *plan.road, 0.0, 100.0);
    // A summary task takes its location from its children.
    plan.child = serialization::Create<domain::Task>(*plan.roadTask, plan.rock, plan.road, domain::Task::Intervals());
    plan.spareTask = &AddIntervalTask(project, *plan.rock, *plan.spare, 0.0, 50.0);
    // Depends on two locations at once: it leaves Road at station 10 and leads to Ramp, so losing
    // either one should keep it out.
    plan.crossing = serialization::Create<domain::Intersection>(*plan.road, 10.0, *plan.ramp, 0.0, 0.0, true);
    return plan;
}

// How a case leaves objects out, and what it then keeps out and lets in.
struct LeaveOutCase {
    const char* description;
    // Runs before the import and changes the importer's classes or mappings.
    std::function<void(OstrelProjectImporter&, const DependentPlan&)> leaveOut;
    // The lists are functions of the plan because the cases are built when the suite is
    // instantiated, before a test has created any objects to point to.
    std::function<std::vector<const domain::Object*>(const DependentPlan&)> notImported;
    // Of those, the objects CanImport refuses: an object's own entry does not count.
    std::function<std::vector<const domain::Object*>(const DependentPlan&)> refused;
    // Checked twice: CanImport must accept these objects before the run, and GetImported must
    // return something for them after it.
    std::function<std::vector<const domain::Object*>(const DependentPlan&)> imported;
};

class OstrelImporterLeaveOutTest : public test::ProjectImportTest,
                                   public ::testing::WithParamInterface<LeaveOutCase> {};

// The same plan is checked on both sides of the run: CanImport has to predict beforehand what the
// import then does. Only the source is filled, so an object found in the target by a source id
// would have come from this import.
TEST_P(OstrelImporterLeaveOutTest, KeepsTheObjectAndWhatDependsOnItOut)
{
    const LeaveOutCase& c = GetParam();
    DependentPlan plan;
    EditSource([&] { plan = BuildDependentPlan(Source()); });
    ImportSource(
        [&](OstrelProjectImporter& importer) {
            // Comes before the CanImport checks, which have to see the changed settings.
            c.leaveOut(importer, plan);
            for (const domain::Object* object : c.refused(plan)) {
                EXPECT_FALSE(importer.CanImport(*object)) << c.description << ": " << object->name();
            }
            for (const domain::Object* object : c.imported(plan)) {
                EXPECT_TRUE(importer.CanImport(*object)) << c.description << ": " << object->name();
            }
        },
        [&](OstrelProjectImporter& importer) {
            for (const domain::Object* object : c.notImported(plan)) {
                EXPECT_EQ(importer.GetImported(*object), nullptr) << c.description;
                // GetImported alone would not notice an object that was created but not recorded,
                // so the target is searched by id as well.
                EXPECT_EQ(TargetWithId<domain::Object>(object->GetObjectId()), nullptr) << c.description;
            }
            for (const domain::Object* object : c.imported(plan)) {
                EXPECT_NE(importer.GetImported(*object), nullptr) << c.description;
            }
        });
}

INSTANTIATE_TEST_SUITE_P(Cases, OstrelImporterLeaveOutTest,
    ::testing::Values(
        LeaveOutCase {"an excluded class",
            [](OstrelProjectImporter& importer, const DependentPlan&) {
                // Excluding locations reaches every task and the intersection, since each of them
                // needs a location. The material needs none and is the one object left.
                importer.SetClassImported(domain::Location::ClassId(), false);
            },
            [](const DependentPlan& plan) {
                return std::vector<const domain::Object*> {plan.road, plan.ramp, plan.spare, plan.roadTask,
                    plan.child, plan.spareTask, plan.crossing};
            },
            [](const DependentPlan& plan) {
                // The same list as above: when the class is excluded, CanImport refuses the
                // locations themselves and not just what depends on them.
                return std::vector<const domain::Object*> {plan.road, plan.ramp, plan.spare, plan.roadTask,
                    plan.child, plan.spareTask, plan.crossing};
            },
            [](const DependentPlan& plan) { return std::vector<const domain::Object*> {plan.rock}; }},
        LeaveOutCase {"a removed entry",
            [](OstrelProjectImporter& importer, const DependentPlan& plan) { importer.RemoveMapping(*plan.road); },
            [](const DependentPlan& plan) {
                // Removing Road takes out its task, the child and the crossing. The child goes as
                // well because it was created with Road as its own location.
                return std::vector<const domain::Object*> {plan.road, plan.roadTask, plan.child, plan.crossing};
            },
            [](const DependentPlan& plan) {
                // Road is missing here because CanImport does not look at an object's own entry,
                // although Road is not imported either.
                return std::vector<const domain::Object*> {plan.roadTask, plan.child, plan.crossing};
            },
            [](const DependentPlan& plan) {
                // Ramp stays although the crossing ends on it: the crossing depends on the ramp,
                // not the other way round.
                return std::vector<const domain::Object*> {plan.ramp, plan.spare, plan.rock, plan.spareTask};
            }}));

// One end of the intersection merges and the other is created, so the copy has to be connected to
// one existing and one new location.
TEST_F(OstrelImporterMappingTest, AnIntersectionJoinsTheTargetsOfItsLocations)
{
    domain::Intersection* between = nullptr;
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Location& ramp = AddNamedLocation(Source(), "Ramp");
        between = serialization::Create<domain::Intersection>(road, 10.0, ramp, 0.0, 3.0, false);
    });
    domain::Location* targetRamp = nullptr;
    // Shares its name but not its id with the source ramp, so the merge goes by name.
    EditTarget([&] { targetRamp = &AddNamedLocation(Target(), "Ramp"); });
    ImportSource();
    const auto* copy = TargetWithId<domain::Intersection>(between->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->stationFrom(), 10.0);
    EXPECT_EQ(copy->length(), 3.0);
    EXPECT_FALSE(copy->twoWay());
    EXPECT_EQ(copy->locationTo(), targetRamp) << "the ramp merged by name";
    // Road has no counterpart and is created with the source id. The ids are compared because the
    // two pointers belong to different projects.
    EXPECT_EQ(copy->locationFrom()->GetObjectId(), between->locationFrom()->GetObjectId());
}

// The settings are the one thing put into the source, so they account for whatever the import
// adds.
TEST_F(OstrelImporterMappingTest, AnEmptySourceChangesOnlyTheTruckHaulAccount)
{
    EditSource([&] {
        auto& settings = CartivoImportSettings::Get(Source());
        settings.SetAccountId("acct");
        settings.SetSiteId("site");
    });
    const std::size_t objectsBefore = m_target->GetManager().GetObjectManager().GetObjects().size();
    ImportSource();
    // The single extra object is the settings object, which the target did not have before.
    EXPECT_EQ(m_target->GetManager().GetObjectManager().GetObjects().size(), objectsBefore + 1);
    const CartivoImportSettings* settings = CartivoImportSettings::Find(Target());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->accountId(), "acct");
    EXPECT_EQ(settings->siteId(), "site");
}

// The counterpart of the test above: once the target has an account, its settings are left as they
// are.
TEST_F(OstrelImporterMappingTest, ExistingSettingsWithAnAccountAreLeftAlone)
{
    EditTarget([&] { CartivoImportSettings::Get(Target()).SetAccountId("mine"); });
    EditSource([&] {
        auto& settings = CartivoImportSettings::Get(Source());
        settings.SetAccountId("theirs");
        settings.SetSiteId("their site");
    });
    ImportSource();
    EXPECT_EQ(CartivoImportSettings::Find(Target())->accountId(), "mine");
    // The source's site is not used to fill the gap, so an account from one project is never
    // paired with the site of another.
    EXPECT_EQ(CartivoImportSettings::Find(Target())->siteId(), "");
}

// An equal id is not enough to merge; the class has to agree too. The names "Rock" and "Road"
// differ, so no match by name can step in.
TEST_F(OstrelImporterMappingTest, ATargetObjectOfAnotherClassWithTheIdIsNoMatch)
{
    domain::Material* targetMaterial = nullptr;
    EditTarget([&] { targetMaterial = &AddNamedMaterial(Target(), "Rock"); });
    domain::Location* sourceLocation = nullptr;
    EditSource([&] {
        sourceLocation = &AddNamedLocation(Source(), "Road");
        sourceLocation->SetObjectId(targetMaterial->GetObjectId());
    });
    domain::Object* created = nullptr;
    ImportSource([&](OstrelProjectImporter& importer) {
        EXPECT_EQ(importer.GetMapping(*sourceLocation), std::optional<domain::Object*>(nullptr));
    },
        [&](OstrelProjectImporter& importer) { created = importer.GetImported(*sourceLocation); });
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(domain::Location::ClassId()));
    // The material keeps its id, so the new location cannot take over the one it had in the
    // source.
    EXPECT_NE(created->GetObjectId(), targetMaterial->GetObjectId());
    EXPECT_EQ(created->name(), "Road");
}

TEST_F(OstrelImporterMappingTest, ASecondImportOrRunMakesNoSecondDependency)
{
    domain::Task* first = nullptr;
    domain::Task* second = nullptr;
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Material& rock = AddNamedMaterial(Source(), "Rock");
        first = &AddIntervalTask(Source(), rock, road, 0.0, 10.0);
        second = &AddIntervalTask(Source(), rock, road, 10.0, 20.0);
        serialization::Create<domain::Dependency>(
            *first, *second, domain::DependencyType::FinishStart, date::TimeDuration::FromHours(1.0), true, true);
    });
    // Counts the links on the copy of the first task. A missing copy counts as 0, so a failed
    // import shows up as a wrong number and not as a null dereference.
    const auto countLinks = [&] {
        auto* copy = TargetWithId<domain::Task>(first->GetObjectId());
        return copy == nullptr ? std::size_t(0) : copy->successors().size();
    };
    // The run has already copied the dependencies once, so this call goes over the same pair
    // again. The empty first callback is there to reach the second parameter.
    ImportSource([](OstrelProjectImporter&) {}, [](OstrelProjectImporter& importer) {
        importer.CopyDependencies();
    });
    EXPECT_EQ(countLinks(), 1u) << "a second pass over the same pair";
    // The tasks are in the target by now and merge by id, so the link between them has to be
    // recognised as well.
    ImportSource();
    EXPECT_EQ(countLinks(), 1u) << "a second import of the same projects";
    const domain::Dependency* link = TargetWithId<domain::Task>(first->GetObjectId())->successors().front();
    EXPECT_EQ(link->type(), domain::DependencyType::FinishStart);
    EXPECT_EQ(link->delay(), date::TimeDuration::FromHours(1.0));
    EXPECT_EQ(link->successor()->GetObjectId(), second->GetObjectId());
}

TEST_F(OstrelImporterMappingTest, UnderTheUpdatePoliciesNewTasksAreNotCreatedNorLinked)
{
    domain::Task* first = nullptr;
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Material& rock = AddNamedMaterial(Source(), "Rock");
        first = &AddIntervalTask(Source(), rock, road, 0.0, 10.0);
        domain::Task& second = AddIntervalTask(Source(), rock, road, 10.0, 20.0);
        serialization::Create<domain::Dependency>(
            *first, second, domain::DependencyType::FinishStart, date::TimeDuration::FromHours(0.0), true, true);
    });
    // Both policies can share one target because neither pass may add a task or a dependency to
    // it.
    for (const auto policy : {OstrelProjectImporter::UPDATE_QUANTITIES, OstrelProjectImporter::IMPORT_ACTUALS}) {
        // For a task that is not created, GetImported returns the source task itself. A result
        // other than nullptr therefore does not prove that the target has a copy.
        ImportSource([&](OstrelProjectImporter& importer) { importer.m_taskImportPolicy = policy; },
            [&](OstrelProjectImporter& importer) { EXPECT_EQ(importer.GetImported(*first), first); });
        EXPECT_EQ(TargetWithId<domain::Task>(first->GetObjectId()), nullptr);
        EXPECT_TRUE(Target().GetDependencies().empty());
        // Since GetImported hands back source tasks here, linking its results would add a second
        // dependency inside the source. The count of 1 shows that this did not happen.
        EXPECT_EQ(first->successors().size(), 1u) << "the source is left as it was";
    }
}

TEST_F(OstrelImporterMappingTest, RefusesMappingsOfUnregisteredObjectsAndOtherClasses)
{
    domain::Location* location = nullptr;
    domain::Material* material = nullptr;
    EditSource([&] {
        location = &AddNamedLocation(Source(), "Road");
        material = &AddNamedMaterial(Source(), "Rock");
    });
    // The importer is built directly and not through ImportSource, so the test opens the
    // transaction on the target itself. Declared first, it also outlives the importer.
    serialization::Transaction transaction(m_target->GetManager().GetTransactionManager());
    OstrelProjectImporter importer(Target(), Source());
    // Both objects have entries, but a location cannot be mapped onto a material.
    EXPECT_THROW(importer.SetMapping(*location, material), std::runtime_error);
    // The project's root location and root task have no entries of their own. Setting or removing
    // a mapping for them throws instead of being ignored.
    EXPECT_THROW(importer.SetMapping(*Source().rootLocation(), nullptr), std::runtime_error);
    EXPECT_THROW(importer.RemoveMapping(*Source().rootTask()), std::runtime_error);
}

} // namespace
} // namespace hl::importexport
