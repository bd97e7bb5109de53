/*
 * Checks how a project lists its locations, intersections, usage breaks and road classes, and how
 * this network survives saving and loading. The lookup tests query a project in memory. The others
 * save a document, in some cases after damaging it or altering the saved text, open the result and
 * look at what loading restored or repaired. A reloaded document has objects of its own, so they
 * are found by the ids of the originals. CheckObjects then confirms that the loaded links agree
 * with each other.
 */
#include "SampleProject.h"

#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/UsageBreak.h"
#include "serialization/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Gives null both for an unknown id and for an object of another type, so one null check covers
// both. Use the result just with its own document: pointers from the original and the reloaded one
// never match.
template <class T>
T* Find(Document& document, const boost::uuids::uuid& id)
{
    auto* object = document.GetManager().GetObjectManager().GetObject(id);
    return object != nullptr ? dynamic_cast<T*>(object) : nullptr;
}

} // namespace

TEST(LocationLookups, ANewProjectHasNoNetwork)
{
    Document document;
    const Project& project = document.GetProject();
    // The project does have a root location, but the lookups leave it out.
    EXPECT_TRUE(project.GetLocations().empty());
    EXPECT_TRUE(project.GetLocations(true).empty());
    EXPECT_TRUE(project.GetIntersections().empty());
    EXPECT_TRUE(project.GetUsageBreaks().empty());
    EXPECT_TRUE(project.GetRoadClasses().empty());
}

TEST(LocationLookups, TreeOrderAndTheOwnedIntersections)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    SampleNetwork network;
    Location* subB = nullptr;
    document->Edit("Network", [&] {
        network = AddSampleNetwork(sample);
        subB = serialization::Create<Location>(sample.sectionB);
        sample.sectionA->GetProperty("roadClass")->SetValue(std::any(std::string("gravel")));
        sample.road->GetProperty("roadClass")->SetValue(std::any(std::string("asphalt")));
    });
    // Without the flag just the first level is listed. With it, each location is followed directly
    // by its descendants, so subB comes before the side road.
    EXPECT_EQ(project.GetLocations(), (std::vector<Location*> {sample.road, network.sideRoad}));
    EXPECT_EQ(project.GetLocations(true),
        (std::vector<Location*> {sample.road, sample.sectionA, sample.sectionB, subB, network.sideRoad}));
    // Listed under the from-location only, in location order.
    EXPECT_EQ(project.GetIntersections(), (std::vector<Intersection*> {network.roadToSideRoad, network.sectionAToB}));
    EXPECT_EQ(project.GetUsageBreaks(), std::vector<UsageBreak*> {network.roadBreak});
    // A set, so the result is sorted and a class used by several locations appears once. Classes
    // of nested sections count as well.
    EXPECT_EQ(project.GetRoadClasses(), (std::set<std::string> {"asphalt", "gravel"}));

    // The trucks' exceptions count too, empty ones included.
    document->Edit("Truck", [&] {
        auto* truck = serialization::Create<HaulResource>(static_cast<Object*>(&project));
        truck->GetProperty("exceptions")->SetValue(std::any(HaulResource::Exceptions {"", "gravel", "forest"}));
    });
    EXPECT_EQ(project.GetRoadClasses(), (std::set<std::string> {"", "asphalt", "forest", "gravel"}));
}

TEST(LocationLookups, EnsureNonRoot)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    document->Edit("Check", [&] {
        EXPECT_EQ(project.EnsureNonRoot(sample.sectionA), sample.sectionA);
        EXPECT_EQ(project.EnsureNonRoot(sample.road), sample.road);
        // A usable location is returned as it is, nested or not. The root and null are both
        // replaced by the first first-level location.
        EXPECT_EQ(project.EnsureNonRoot(project.rootLocation()), sample.road);
        EXPECT_EQ(project.EnsureNonRoot<Location>(nullptr), sample.road);
    });
    // The existing road was reused, so no location was added.
    EXPECT_EQ(project.GetLocations().size(), 1u);

    Document empty;
    Location* made = nullptr;
    // With nothing to fall back on, the call creates a location below the root. It can therefore
    // change the project and belongs inside an edit.
    empty.Edit("Make", [&] { made = empty.GetProject().EnsureNonRoot<Location>(nullptr); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), empty.GetProject().rootLocation());
    EXPECT_EQ(empty.GetProject().GetLocations(), std::vector<Location*> {made});
}

TEST(LocationNetwork, SavesReloadsAndUndoesExactly)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    const std::string before = document->Save();
    SampleNetwork network;
    // All changes sit in one edit, so that a single Undo leads back to the text saved before and a
    // single Redo to the text saved after.
    document->Edit("Network", [&] {
        network = AddSampleNetwork(sample);
        network.sideRoad->AddPolygonPoint(1000.0, 1000.0);
        sample.road->RemapCoordinates(0.0, 2000.0);
    });
    document->CheckObjects();
    const std::string after = document->Save();
    // Without a difference the comparisons after Undo and Redo would prove nothing.
    ASSERT_NE(before, after);

    const auto reloaded = Document::Open(after);
    reloaded->CheckObjects();
    // Saving again must give the identical text, which also covers fields that are not checked one
    // by one below.
    EXPECT_EQ(reloaded->Save(), after);
    auto* side = Find<Location>(*reloaded, network.sideRoad->GetObjectId());
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->polygon(), network.sideRoad->polygon());
    EXPECT_TRUE(side->customPolygon());
    EXPECT_EQ(side->haulDirection(), Location::Direction::LOW_TO_HIGH);
    EXPECT_EQ(side->roadClass(), "gravel");
    auto* link = Find<Intersection>(*reloaded, network.roadToSideRoad->GetObjectId());
    ASSERT_NE(link, nullptr);
    // Compares pointers within the reloaded document: the link has to point to the very object
    // found by id, not to a copy.
    EXPECT_EQ(link->locationTo(), side);
    EXPECT_EQ(link->length(), 5.0);
    EXPECT_TRUE(link->twoWay());
    // The intersection belongs to the main road, so the side road can find it just through its own
    // registry, which loading has to fill.
    EXPECT_EQ(side->GetIntersections(false, true), std::vector<Intersection*> {link});
    auto* closed = Find<UsageBreak>(*reloaded, network.roadBreak->GetObjectId());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->startStation(), 600.0);
    // The reference to the task must lead to the reloaded task. Had both been null the check would
    // pass too, so it relies on the fill task being found.
    EXPECT_EQ(closed->timingTask(), Find<Task>(*reloaded, sample.fillTask->GetObjectId()));
    auto* road = Find<Location>(*reloaded, sample.road->GetObjectId());
    EXPECT_EQ(road->centerline(), sample.road->centerline());
    EXPECT_EQ(road->polygon(), sample.road->polygon());

    document->Undo();
    EXPECT_EQ(document->Save(), before);
    document->CheckObjects();
    document->Redo();
    EXPECT_EQ(document->Save(), after);
    document->CheckObjects();
}

TEST(LocationNetwork, AStoredPolygonIsRegeneratedOnLoadUnlessCustom)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    const boost::uuids::uuid roadId = sample.road->GetObjectId();
    // A file whose generated polygon does not fit its centerline.
    const std::string xml = EditObject(document->Save(), roadId,
        [](const std::string& element) { return ReplaceField(element, "width", "<width type=\"double\">2</width>"); });
    const auto reloaded = Document::Open(xml);
    const Location* road = Find<Location>(*reloaded, roadId);
    EXPECT_EQ(road->width(), 2.0);
    // Half of the new width of 2. The stored corner would still show the old half width, so this
    // proves that the polygon was rebuilt.
    EXPECT_EQ(road->polygon().front().y, 1.0);
    EXPECT_NO_THROW(reloaded->CheckObjects());
}

TEST(LocationNetwork, LoadingMovesIntersectionsAndUsageBreaksOffTheRootLocation)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    SampleNetwork network;
    document->Edit("Network", [&] { network = AddSampleNetwork(sample); });
    // A damaged file: both hang on the root location, past the re-parenting
    // rules, and the intersection is missing from its to-location's registry.
    document->Edit("Damage", [&] {
        Location* root = document->GetProject().rootLocation();
        // The qualified call runs the base class's function even where a derived class overrides
        // it, which is how the usual rules are bypassed.
        network.roadBreak->Object::SetParent(root);
        network.roadToSideRoad->Object::SetParent(root);
        // The registry is handed out as const, so the cast is needed to break one side of the link
        // while the intersection still names its to-location.
        const_cast<Location::Objects&>(network.sideRoad->objects()).erase(network.roadToSideRoad);
    });
    const std::string damaged = document->Save();

    const auto reloaded = Document::Open(damaged);
    // The damage was saved as it stood, so passing here shows that opening the document repaired
    // it.
    EXPECT_NO_THROW(reloaded->CheckObjects());
    auto* side = Find<Location>(*reloaded, network.sideRoad->GetObjectId());
    auto* closed = Find<UsageBreak>(*reloaded, network.roadBreak->GetObjectId());
    auto* link = Find<Intersection>(*reloaded, network.roadToSideRoad->GetObjectId());
    ASSERT_TRUE(side && closed && link);
    EXPECT_EQ(closed->location(), side) << "the last first-level location";
    // The side road now is both ends of this intersection, since its to-location was kept and the
    // repair picks the same location as the new start.
    EXPECT_EQ(link->locationFrom(), side);
    EXPECT_EQ(side->objects().count(link), 1u);
    // The repair moves the object but keeps its own data.
    EXPECT_EQ(closed->startStation(), 600.0);
}

TEST(LocationNetwork, AnIntersectionReadWithoutToLocationIsAttached)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    SampleNetwork network;
    document->Edit("Network", [&] { network = AddSampleNetwork(sample); });
    const boost::uuids::uuid id = network.sectionAToB->GetObjectId();
    // An empty replacement takes the whole field out of the element.
    std::string xml = EditObject(document->Save(), id,
        [](const std::string& element) { return ReplaceField(element, "locationTo", ""); });
    // Works on the text already changed above, not on a new save. Emptying section B's registry as
    // well removes the other trace of the link, so loading cannot recover the old target from
    // there.
    xml = EditObject(xml, sample.sectionB->GetObjectId(), [](const std::string& element) {
        return ReplaceField(element, "objects",
            "<objects type=\"container\" count=\"0\"/>");
    });
    const auto reloaded = Document::Open(xml);
    auto* link = Find<Intersection>(*reloaded, id);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->locationTo(), nullptr);
    // Which location is chosen is left open. It must not be the root, and it must list the
    // intersection in its registry.
    EXPECT_FALSE(link->locationTo()->IsRoot());
    EXPECT_EQ(link->locationTo()->objects().count(link), 1u);
}

TEST(LocationNetwork, CenterlineEntriesInTheFile)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    const boost::uuids::uuid id = sample.sectionA->GetObjectId();
    // Saves the untouched document on each call, so the two cases below do not build on each
    // other.
    const auto withCenterline = [&](const std::string& entries) {
        return EditObject(document->Save(), id, [&](const std::string& element) {
            return ReplaceField(element, "centerline", "<centerline type=\"container\">\n" + entries + "    </centerline>");
        });
    };
    // Builds one entry as nested containers: the station, then a point with the given x and y = 0.
    // The extra text lands after the point, as a third part of the entry.
    const auto entry = [](const std::string& station, const std::string& x, const std::string& extra = "") {
        return "      <centerline type=\"container\">\n        <centerline type=\"double\">" + station
            + "</centerline>\n        <centerline type=\"container\">\n          <centerline type=\"double\">" + x
            + "</centerline>\n          <centerline type=\"double\">0</centerline>\n        </centerline>\n" + extra
            + "      </centerline>\n";
    };

    // Of two entries at one station the first one read wins; the generated
    // polygon follows what was read.
    const auto reloaded = Document::Open(withCenterline(entry("0", "7") + entry("0", "9") + entry("40", "47")));
    const Location* section = Find<Location>(*reloaded, id);
    // Station 0 is given with x = 7 and then x = 9; the 7 stays. The later entry is dropped
    // without an error.
    EXPECT_EQ(section->centerline(), (Location::Centerline {{0.0, {7, 0}}, {40.0, {47, 0}}}));
    // Two points remain, giving two corners on each side.
    EXPECT_EQ(section->polygon().size(), 4u);
    EXPECT_NO_THROW(reloaded->CheckObjects());

    try {
        // An entry must be exactly a station and a point. Extra parts make loading fail with a
        // format error instead of being skipped.
        Document::Open(withCenterline(entry("0", "7", "        <centerline type=\"double\">1</centerline>\n")));
        // Reached just when opening succeeds. It records a failure without throwing, so the
        // handler below cannot hide it.
        ADD_FAILURE() << "an entry of three parts was read";
    } catch (const serialization::Exception& error) {
        EXPECT_EQ(error.GetCode(), serialization::ExceptionCode::InvalidFieldFormat);
    }
}
