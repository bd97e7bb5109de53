/*
 * Checks when the find-or-create functions of an import workspace return an object that is already
 * there and when they make one. The tests call them inside an edit of the source or target
 * document, then compare addresses, ids and counts. Names lead to ids that depend on the
 * workspace, and an object found again keeps what it was made with. The last test covers the
 * shortcuts for dependencies and intersections.
 */
#include "ProjectImportFixture.h"

#include "importexport/WorkspaceObjects.h"

#include "domain/Intersection.h"

#include <set>
#include <vector>

namespace hl::importexport {
namespace {

class WorkspaceObjectsTest : public test::ProjectImportTest {};

// The location names two exchange files of one import mention, and how many
// workspace locations they make.
struct WorkspaceNamesCase {
    std::vector<std::string> firstFile;
    std::vector<std::string> secondFile;
    std::size_t locations;
};

class WorkspaceNamesTest : public test::ProjectImportTest,
                           public ::testing::WithParamInterface<WorkspaceNamesCase> {};

TEST_P(WorkspaceNamesTest, OneNameMeansOneObject)
{
    const WorkspaceNamesCase& c = GetParam();
    std::set<domain::Location*> found;
    // Each file is read in an edit of its own, so the second has to find locations made in an
    // earlier edit.
    for (const auto* file : {&c.firstFile, &c.secondFile}) {
        EditSource([&] {
            for (const std::string& name : *file) {
                domain::Location& location = FindOrCreateLocationByName(Source(), name);
                EXPECT_EQ(location.name(), name);
                // The set holds addresses, so a location found again adds nothing: "Road" in both
                // files leaves one entry.
                found.insert(&location);
            }
        });
    }
    EXPECT_EQ(found.size(), c.locations);
    // The workspace's own count must agree, which shows that no location was made besides those
    // returned.
    EXPECT_EQ(Source().GetLocations(true).size(), c.locations);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceNamesTest,
    ::testing::Values(WorkspaceNamesCase {{"Road"}, {"Road"}, 1}, WorkspaceNamesCase {{"Road"}, {"Ramp"}, 2},
        WorkspaceNamesCase {{"Road", "Ramp"}, {"Ramp", "Road"}, 2}));

TEST_F(WorkspaceObjectsTest, TwoWorkspacesGiveOneNameDifferentIds)
{
    boost::uuids::uuid first;
    boost::uuids::uuid second;
    EditSource([&] { first = FindOrCreateMaterialByName(Source(), "Rock").GetObjectId(); });
    EditTarget([&] { second = FindOrCreateMaterialByName(Target(), "Rock").GetObjectId(); });
    EXPECT_NE(first, second);
    // The id can be worked out again from the workspace, the class name and the object's name, so
    // it is not random. The same "Rock" in the other workspace gets another id.
    EXPECT_EQ(first, MakeNameId(Source(), "hl::domain::Material", "Rock"));
    EXPECT_EQ(first.version(), boost::uuids::uuid::version_name_based_sha1);
}

TEST_F(WorkspaceObjectsTest, ATaskFoundByNameKeepsItsParentMaterialAndLocation)
{
    EditSource([&] {
        domain::Location& road = FindOrCreateLocationByName(Source(), "Road");
        domain::Location& ramp = FindOrCreateLocationByName(Source(), "Ramp");
        domain::Material& rock = FindOrCreateMaterialByName(Source(), "Rock");
        domain::Material& sand = FindOrCreateMaterialByName(Source(), "Sand");
        domain::Task& parent = FindOrCreateTaskByName(Source(), "Earthworks", *Source().rootTask(), nullptr, nullptr);
        domain::Task& task = FindOrCreateTaskByName(Source(), "Dig", parent, &rock, &road);
        // Parent, material and location all differ from the first call, but the name "Dig" alone
        // decides. The arguments are ignored for a task that exists, so it is neither moved nor
        // changed.
        domain::Task& again = FindOrCreateTaskByName(Source(), "Dig", *Source().rootTask(), &sand, &ramp);
        EXPECT_EQ(&again, &task);
        EXPECT_EQ(again.GetTaskParent(), &parent);
        EXPECT_EQ(again.material(), &rock);
        EXPECT_EQ(again.location(), &road);
        EXPECT_EQ(again.name(), "Dig");
        EXPECT_TRUE(again.GetStoredIntervals().empty());
    });
}

TEST_F(WorkspaceObjectsTest, AnIdHeldByAnotherClassIsRefused)
{
    // The id belongs to a material, so asking for a location with it has to throw rather than give
    // one id to two objects. The exception has to pass through EditSource to be seen here.
    EXPECT_THROW(EditSource([&] {
        const boost::uuids::uuid id = FindOrCreateMaterialByName(Source(), "Rock").GetObjectId();
        FindOrCreateLocationById(Source(), id);
    }),
        std::runtime_error);
}

TEST_F(WorkspaceObjectsTest, TheShortcutsUseTheImportDefaults)
{
    EditSource([&] {
        domain::Location& road = FindOrCreateLocationByName(Source(), "Road");
        domain::Location& ramp = FindOrCreateLocationByName(Source(), "Ramp");
        domain::Material& rock = FindOrCreateMaterialByName(Source(), "Rock");
        domain::Task& first = FindOrCreateTaskByName(Source(), "A", *Source().rootTask(), &rock, &road);
        domain::Task& second = FindOrCreateTaskByName(Source(), "B", *Source().rootTask(), &rock, &road);
        const domain::Dependency& link = CreateImportDependency(
            first, second, domain::DependencyType::StartStart, date::TimeDuration::FromHours(2.0), true);
        EXPECT_TRUE(link.hard());
        EXPECT_EQ(link.type(), domain::DependencyType::StartStart);
        const domain::Intersection& crossing = CreateImportIntersection(road, 5.0, ramp, 0.0);
        // Neither the length nor the two-way flag is passed in, so both are defaults of the
        // shortcut. The 5.0 is the station on the first location, the road.
        EXPECT_EQ(crossing.length(), 0.0);
        EXPECT_TRUE(crossing.twoWay());
        EXPECT_EQ(crossing.stationFrom(), 5.0);
    });
}

} // namespace
} // namespace hl::importexport
