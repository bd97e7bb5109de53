/*
 * Checks how a tree of location layouts is turned into the spans of a location axis. A root layout
 * holds main layouts, and those hold side layouts, which are either stacked over a stretch of
 * their main location or inserted as a stretch of their own. MakeSpans walks such a tree and
 * returns consecutive spans whose sizes are fractions of the whole, each with the locations and
 * station ranges it shows. The tests build locations and layouts in committed edits, then compare
 * the spans with fractions worked out by hand. Later ones cover generated side layouts, refused
 * values, cloning, undo and reopening a saved document.
 */
#include "DrawingFixture.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "presentation/LocationLayout.h"

#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using domain::Location;
using Part = LocationSpan::Part;

// Starts from an empty project with settings and one root layout without main layouts; the tests
// add their own locations.
class LocationLayoutTest : public ::testing::Test {
protected:
    // Must be declared before project and settings: members are initialised in this order, and
    // both references are obtained from the document.
    std::unique_ptr<Document> document = MakeEmptyWithSettings();
    domain::Project& project = document->GetProject();
    Settings& settings = GetSettings(*document);
    LocationLayout* root = nullptr;

    LocationLayoutTest()
    {
        // The overload that takes the settings makes the root; main and side layouts come from the
        // one that takes a parent layout and a location.
        Edit([&] { root = serialization::Create<LocationLayout>(&settings); });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // A straight location from station a to station b, at height y.
    Location* MakeLocation(double a, double b, double y = 0.0)
    {
        Location* location = nullptr;
        Edit([&] {
            location = serialization::Create<Location>(project.rootLocation());
            // NAN as the first station leaves the centerline unset, which gives a location without
            // stations.
            if (!std::isnan(a)) {
                Location::Centerline line {{a, {a, y}}};
                line.emplace(b, geometry::Point(b, y));
                location->GetProperty("centerline")->SetValue(std::any(line));
            }
        });
        return location;
    }

    LocationLayout* AddLayout(LocationLayout& parent, const Location& location)
    {
        LocationLayout* layout = nullptr;
        // The same call makes a main layout under the root and a side layout under a main one; the
        // parent decides the role.
        Edit([&] { layout = serialization::Create<LocationLayout>(parent, location); });
        return layout;
    }

    // A side layout placed by hand.
    LocationLayout* AddSide(LocationLayout& main, const Location& location, double stationParent,
        std::optional<double> stackStation, double scale = 1.0)
    {
        LocationLayout* side = AddLayout(main, location);
        // Creation has already filled in stations taken from the route, so they are replaced here.
        // A stackStation stacks the layout, with that station of the side location lying at
        // stationParent; std::nullopt inserts it there instead.
        Edit([&] {
            side->SetStationParent(stationParent);
            side->SetStackStation(stackStation);
            side->SetScale(scale);
        });
        return side;
    }

    static std::vector<double> Sizes(const LocationSpans& spans)
    {
        std::vector<double> sizes;
        for (const LocationSpan& span : spans) {
            sizes.push_back(span.size);
        }
        return sizes;
    }

    static void ExpectSizes(const LocationSpans& spans, const std::vector<double>& expected)
    {
        // Compared first, so that the loop cannot index past the end of the spans.
        ASSERT_EQ(spans.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(spans[i].size, expected[i], 1e-12) << "span " << i;
        }
    }
};

TEST_F(LocationLayoutTest, RolesFollowTheDepthInTheTree)
{
    Location* a = MakeLocation(0, 100);
    Location* b = MakeLocation(0, 100, 50);
    LocationLayout* main = AddLayout(*root, *a);
    LocationLayout* side = AddLayout(*main, *b);
    // The role comes from the depth alone: no parent layout, one above, or two above.
    EXPECT_TRUE(root->IsRoot() && !root->IsMainLocation() && !root->IsSideLocation());
    EXPECT_TRUE(main->IsMainLocation() && !main->IsRoot() && !main->IsSideLocation());
    EXPECT_TRUE(side->IsSideLocation() && !side->IsMainLocation());
    EXPECT_FALSE(root->IsInvisible());
    EXPECT_TRUE(main->IsInvisible());
    EXPECT_EQ(main->id(), 0);
    // The first location is that of the first main layout, as the root has none itself.
    EXPECT_EQ(root->GetFirstLocation(), a);
    EXPECT_EQ(main->stationParent(), 0.0);
    // A main layout is not stacked on anything, so it has no stack station.
    EXPECT_EQ(main->stackStation(), std::nullopt);
    document->CheckObjects();
}

TEST_F(LocationLayoutTest, SingleMainLocationGivesOneSpan)
{
    // A root without main layouts gives no spans and no first location, not an error.
    EXPECT_TRUE(MakeSpans(*root).empty());
    EXPECT_EQ(root->GetFirstLocation(), nullptr);
    Location* a = MakeLocation(0, 1000);
    AddLayout(*root, *a);
    const LocationSpans spans = MakeSpans(*root);
    ASSERT_EQ(spans.size(), 1u);
    // Sizes are shares of the total, so a lone location gets 1.0 whatever its length.
    EXPECT_EQ(spans[0].size, 1.0);
    EXPECT_EQ(spans[0].parts, (std::vector<Part> {{a, 0.0, 1000.0}}));
}

TEST_F(LocationLayoutTest, StackedSideLocationSharesTheMainStretch)
{
    Location* main = MakeLocation(0, 1000);
    Location* sideLocation = MakeLocation(0, 200, 50);
    LocationLayout* mainLayout = AddLayout(*root, *main);
    LocationLayout* side = AddSide(*mainLayout, *sideLocation, 400, 0.0);

    LocationSpans spans = MakeSpans(*root);
    // The side location covers main stations 400 to 600, so the main one is cut there: 400, 200
    // and 400 out of 1000.
    ExpectSizes(spans, {0.4, 0.2, 0.4});
    // The main location comes first among the parts of a shared span, the side location after it.
    EXPECT_EQ(spans[1].parts, (std::vector<Part> {{main, 400.0, 600.0}, {sideLocation, 0.0, 200.0}}));
    EXPECT_EQ(spans[0].parts, (std::vector<Part> {{main, 0.0, 400.0}}));

    // At scale 2 the 200 units of the side location cover 400 of the main one, so the second cut
    // moves from 600 to 800 while the side's own range stays 0 to 200.
    Edit([&] { side->SetScale(2.0); });
    spans = MakeSpans(*root);
    ExpectSizes(spans, {0.4, 0.4, 0.2});
    EXPECT_EQ(spans[1].parts, (std::vector<Part> {{main, 400.0, 800.0}, {sideLocation, 0.0, 200.0}}));
    // Side station 100 lies 100 units past the stack station 0; doubled and added to 400 that is
    // 600. ToChildStation goes the other way.
    EXPECT_DOUBLE_EQ(ToParentStation(100, *side), 600.0);
    EXPECT_DOUBLE_EQ(ToChildStation(600, *side), 100.0);
}

TEST_F(LocationLayoutTest, StackedSideLocationBeyondTheMainEndAddsItsOwnSpans)
{
    Location* main = MakeLocation(0, 100);
    Location* sideLocation = MakeLocation(0, 100, 50);
    LocationLayout* mainLayout = AddLayout(*root, *main);
    // Main stations 150 to 250 lie wholly past the main end at 100.
    AddSide(*mainLayout, *sideLocation, 150, 0.0);
    const LocationSpans spans = MakeSpans(*root);
    // [0, 100) main, nothing over [100, 150), [150, 250) the side alone.
    ExpectSizes(spans, {0.5, 0.5});
    // The gap between 100 and 150 takes no room, so the total is 200 and both spans get half. The
    // side is the only part of the second.
    EXPECT_EQ(spans[1].parts, (std::vector<Part> {{sideLocation, 0.0, 100.0}}));
}

TEST_F(LocationLayoutTest, InsertedSideLocationsTakeStretchesOfTheirOwn)
{
    Location* main = MakeLocation(0, 1000);
    Location* side = MakeLocation(0, 300, 50);
    LocationLayout* mainLayout = AddLayout(*root, *main);
    // Without a stack station the layout cuts the main location at 500 and adds its own length to
    // the total, which becomes 1300.
    LocationLayout* sideLayout = AddSide(*mainLayout, *side, 500, std::nullopt);

    LocationSpans spans = MakeSpans(*root);
    ExpectSizes(spans, {500.0 / 1300, 300.0 / 1300, 500.0 / 1300});
    EXPECT_EQ(spans[0].parts, (std::vector<Part> {{main, 0.0, 500.0}}));
    EXPECT_EQ(spans[1].parts, (std::vector<Part> {{side, 0.0, 300.0}}));
    EXPECT_EQ(spans[2].parts, (std::vector<Part> {{main, 500.0, 1000.0}}));

    Edit([&] {
        mainLayout->SetScale(2.0);
        sideLayout->SetScale(3.0);
    });
    // Scales multiply down the tree. The main halves take 500 * 2 = 1000 each and the inserted
    // stretch 300 * 3 * 2 = 1800, so the total is 3800.
    ExpectSizes(MakeSpans(*root), {1000.0 / 3800, 1800.0 / 3800, 1000.0 / 3800});
}

TEST_F(LocationLayoutTest, InsertedLayoutsAtOneStationFollowEachOtherAndOnesBelowTheStartComeFirst)
{
    Location* main = MakeLocation(100, 200);
    Location* first = MakeLocation(0, 10, 10);
    Location* second = MakeLocation(0, 20, 20);
    Location* before = MakeLocation(0, 30, 30);
    LocationLayout* mainLayout = AddLayout(*root, *main);
    AddSide(*mainLayout, *first, 150, std::nullopt);
    AddSide(*mainLayout, *second, 150, std::nullopt);
    // Station 50 lies before the main start at 100, so this layout comes ahead of the main
    // location although it was added last.
    AddSide(*mainLayout, *before, 50, std::nullopt);
    const LocationSpans spans = MakeSpans(*root);
    std::vector<const Location*> order;
    for (const LocationSpan& span : spans) {
        order.push_back(std::get<0>(span.parts.front()));
    }
    // The main location appears twice because it is cut at 150. The two layouts inserted there
    // keep the order in which they were added.
    EXPECT_EQ(order, (std::vector<const Location*> {before, main, first, second, main}));
    double sum = 0.0;
    for (double size : Sizes(spans)) {
        sum += size;
    }
    // Inserted stretches are part of the total too, so the shares still add up to one.
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST_F(LocationLayoutTest, TwoMainLayoutsFollowEachOther)
{
    Location* a = MakeLocation(0, 100);
    Location* b = MakeLocation(0, 300, 10);
    AddLayout(*root, *a);
    AddLayout(*root, *b);
    const LocationSpans spans = MakeSpans(*root);
    // The lengths 100 and 300 share a total of 400.
    ExpectSizes(spans, {0.25, 0.75});
    EXPECT_EQ(std::get<0>(spans[1].parts.front()), b);
}

TEST_F(LocationLayoutTest, StationRangesOfLocationsWithoutOrWithEqualStations)
{
    Location* none = MakeLocation(NAN, NAN);
    Location* point = MakeLocation(40, 40);
    // A location without stations is shown as 0 to 100. One whose stations are equal gets a range
    // of 10 around them, so 40 becomes 35 to 45 and the span has a width.
    const struct {
        const Location* location;
        Part part;
    } cases[] = {
        {none, {none, 0.0, 100.0}},
        {point, {point, 35.0, 45.0}},
    };
    for (const auto& c : cases) {
        // The cast selects the overload for a general object, which has to recognise a location
        // itself.
        const LocationSpans spans = MakeSpans(static_cast<const domain::Object*>(c.location));
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].size, 1.0);
        EXPECT_EQ(spans[0].parts, std::vector<Part> {c.part});
    }
    const LocationSpans list = MakeSpans(std::vector<const Location*> {none, point});
    // The replacement ranges count as lengths here: 100 and 10 out of 110.
    ExpectSizes(list, {100.0 / 110, 10.0 / 110});
    EXPECT_TRUE(MakeSpans(static_cast<const domain::Object*>(nullptr)).empty());
    // A null object, or one that is not a location, gives no spans, whereas an empty list of
    // locations is refused with an exception.
    EXPECT_TRUE(MakeSpans(static_cast<const domain::Object*>(&settings)).empty());
    EXPECT_EQ(ErrorOf([] { MakeSpans(std::vector<const Location*> {}); }), "!locations.empty()");
}

TEST_F(LocationLayoutTest, NewSideLayoutTakesItsStationsFromTheRoute)
{
    Location* main = MakeLocation(0, 1000);
    Location* joined = MakeLocation(0, 300, 100);
    Location* apart = MakeLocation(0, 300, 500);
    // The two locations meet at station 400 of main and station 120 of joined.
    Edit([&] { serialization::Create<domain::Intersection>(*main, 400.0, *joined, 120.0, 0.0, false); });
    LocationLayout* mainLayout = AddLayout(*root, *main);
    LocationLayout* side = AddLayout(*mainLayout, *joined);
    EXPECT_EQ(side->stationParent(), 400.0);
    // Both stations of the meeting point are taken over, so station 120 of the side location lies
    // over station 400 of the main one.
    EXPECT_EQ(side->stackStation(), std::optional<double>(120.0));
    LocationLayout* lonely = AddLayout(*mainLayout, *apart);
    // Without a route between the two locations both stations fall back to 0, which still makes a
    // stacked layout, not an inserted one.
    EXPECT_EQ(lonely->stationParent(), 0.0);
    EXPECT_EQ(lonely->stackStation(), std::optional<double>(0.0));
}

TEST_F(LocationLayoutTest, GenerateSideLocationsMakesOneLayoutPerJoinedLocation)
{
    Location* main = MakeLocation(0, 1000);
    Location* often = MakeLocation(0, 300, 100);
    Location* once = MakeLocation(0, 300, 200);
    Location* unrelated = MakeLocation(0, 300, 300);
    Edit([&] {
        // The location called often meets main three times, once named first in the pair, and must
        // still get a single layout.
        serialization::Create<domain::Intersection>(*main, 100.0, *often, 0.0, 0.0, true);
        serialization::Create<domain::Intersection>(*often, 300.0, *main, 900.0, 0.0, true);
        serialization::Create<domain::Intersection>(*main, 500.0, *often, 150.0, 0.0, true);
        serialization::Create<domain::Intersection>(*once, 10.0, *main, 700.0, 0.0, true);
        // An intersection of main with itself must not make a side layout for main.
        serialization::Create<domain::Intersection>(*main, 50.0, *main, 950.0, 0.0, true);
        // This one joins just the two side locations, so unrelated has no direct contact with
        // main.
        serialization::Create<domain::Intersection>(*unrelated, 0.0, *once, 0.0, 0.0, true);
    });
    LocationLayout* mainLayout = AddLayout(*root, *main);
    // Made by hand beforehand; it is absent from the expected list, so generating replaces the
    // existing side layouts.
    AddLayout(*mainLayout, *unrelated);
    Edit([&] { mainLayout->GenerateSideLocations(); });
    std::vector<const Location*> locations;
    for (const LocationLayout* side : mainLayout->GetChildLayouts()) {
        locations.push_back(side->location());
    }
    // Sorted by address on both sides, because this comparison is about which locations appear and
    // not about their order.
    std::sort(locations.begin(), locations.end());
    std::vector<const Location*> expected {often, once};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(locations, expected);
    // By the station where the route leaves the main location.
    const auto sides = mainLayout->GetChildLayouts();
    EXPECT_LE(sides[0]->stationParent(), sides[1]->stationParent());
    // The root has no location to find intersections for, so the call is refused with the failed
    // condition as its text.
    EXPECT_EQ(ErrorOf([&] { document->Edit("x", [&] { root->GenerateSideLocations(); }); }), "IsMainLocation()");
    document->CheckObjects();
}

TEST_F(LocationLayoutTest, ScaleMustBePositive)
{
    Location* a = MakeLocation(0, 100);
    LocationLayout* main = AddLayout(*root, *a);
    // 1e-12 is positive but still refused, so values very close to zero count as zero.
    for (const double bad : {0.0, -1.0, 1e-12}) {
        EXPECT_EQ(domain::test::CodeOf([&] { document->Edit("Scale", [&] { main->SetScale(bad); }); }),
            domain::ExceptionCode::NEGATIVE_OR_ZERO)
            << bad;
        // The refused edit leaves the earlier scale in place.
        EXPECT_EQ(main->scale(), 1.0);
    }
    int signals = 0;
    signals::Observer observer;
    main->GetProperty("scale")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    // 1.0 is the current scale, so setting it again sends no signal.
    Edit([&] { main->SetScale(1.0); });
    EXPECT_EQ(signals, 0);
    Edit([&] { main->SetScale(2.5); });
    EXPECT_EQ(main->scale(), 2.5);
}

TEST_F(LocationLayoutTest, LayoutUnderASideLayoutIsRefusedAndLeavesNothing)
{
    Location* a = MakeLocation(0, 100);
    Location* b = MakeLocation(0, 100, 10);
    Location* c = MakeLocation(0, 100, 20);
    LocationLayout* main = AddLayout(*root, *a);
    LocationLayout* side = AddLayout(*main, *b);
    // Kept open by hand, not through Edit, so the checks below look at the state right after the
    // throw, before a rollback could tidy it up.
    serialization::Transaction transaction(document->GetManager().GetTransactionManager());
    EXPECT_EQ(ErrorOf([&] { serialization::Create<LocationLayout>(*side, *c); }),
        "Side location of side location is not supported");
    EXPECT_TRUE(side->children().empty());
    // Root, main and side; the refused fourth layout must not remain in the manager.
    EXPECT_EQ(domain::test::FindObjects<LocationLayout>(document->GetManager()).size(), 3u);
}

TEST_F(LocationLayoutTest, CloneCopiesTheWholeTree)
{
    std::vector<Location*> locations;
    for (int i = 0; i < 5; ++i) {
        locations.push_back(MakeLocation(0, 100, i * 10));
    }
    LocationLayout* first = AddLayout(*root, *locations[0]);
    LocationLayout* second = AddLayout(*root, *locations[1]);
    AddSide(*first, *locations[2], 60, 0.0);
    // Added after the layout at station 60 but placed at station 20, so it tests the order of the
    // children.
    AddSide(*first, *locations[3], 20, std::nullopt, 2.0);
    AddSide(*second, *locations[4], 30, 5.0);
    LocationLayout* copy = nullptr;
    Edit([&] { copy = static_cast<LocationLayout*>(root->Clone()); });
    // The tree has six layouts (one root, two main, three side), so the clone brings the total to
    // twelve.
    EXPECT_EQ(domain::test::FindObjects<LocationLayout>(document->GetManager()).size(), 12u);
    const auto mains = copy->GetChildLayouts();
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_NE(mains[0], first);
    // The layouts are copied, but the copies refer to the same locations.
    EXPECT_EQ(mains[0]->location(), locations[0]);
    const auto sides = mains[0]->GetChildLayouts();
    ASSERT_EQ(sides.size(), 2u);
    // Children are ordered by their station on the parent, so the one at 20 precedes the one at
    // 60.
    EXPECT_EQ(sides[0]->location(), locations[3]);
    EXPECT_EQ(sides[0]->scale(), 2.0);
    EXPECT_EQ(sides[1]->stackStation(), std::optional<double>(0.0));
    EXPECT_EQ(mains[1]->GetChildLayouts().size(), 1u);
    EXPECT_EQ(MakeSpans(*copy).size(), MakeSpans(*root).size());
    document->CheckObjects();
}

TEST_F(LocationLayoutTest, DestroyingALocationTakesItsLayoutsAndUndoBringsThemBack)
{
    Location* a = MakeLocation(0, 100);
    Location* b = MakeLocation(0, 100, 10);
    LocationLayout* main = AddLayout(*root, *a);
    AddLayout(*main, *b);
    // The layout of a goes and takes the nested layout of b with it, although b itself is not
    // destroyed.
    document->Edit("Delete", [&] { a->Destroy(); });
    EXPECT_TRUE(root->children().empty());
    document->Undo();
    ASSERT_EQ(root->GetChildLayouts().size(), 1u);
    // One Undo restores both levels. The layouts are read again through root, as the old main
    // pointer may no longer be used.
    EXPECT_EQ(root->GetChildLayouts()[0]->GetChildLayouts().size(), 1u);
    document->CheckObjects();
}

TEST_F(LocationLayoutTest, PresenceFollowsTheLocationsOfTheTree)
{
    SampleProject sample;
    auto sampleDocument = MakeSampleWithSettings(&sample);
    LocationLayout* layout = nullptr;
    // The layouts have to be made in the sample's own document, where its locations live, not in
    // the fixture's.
    sampleDocument->Edit("Layout", [&] {
        layout = serialization::Create<LocationLayout>(&GetSettings(*sampleDocument));
        auto* main = serialization::Create<LocationLayout>(*layout, *sample.sectionB);
        serialization::Create<LocationLayout>(*main, *sample.sectionA);
    });
    EXPECT_TRUE(layout->IsPresent(*sample.cutTask));
    EXPECT_TRUE(layout->IsPresent(*sample.fillTask));
    // sectionA is shown just by a side layout, so the search must go below the main level.
    EXPECT_TRUE(layout->IsPresent(*sample.sectionA));
    // The road has no layout in this tree and is therefore not present, even though the sample
    // contains it.
    EXPECT_FALSE(layout->IsPresent(*sample.road));
    EXPECT_FALSE(layout->IsPresent(*sample.rock));
    EXPECT_TRUE(layout->ContainsLocation(*sample.sectionA));
    EXPECT_FALSE(layout->ContainsLocation(*sample.road));
}

TEST_F(LocationLayoutTest, StoredLayoutsKeepTheirValuesRepairTheScaleAndSkipLostLocations)
{
    Location* a = MakeLocation(0, 1000);
    Location* b = MakeLocation(0, 200, 10);
    Location* c = MakeLocation(0, 500, 20);
    LocationLayout* main = AddLayout(*root, *a);
    LocationLayout* side = AddSide(*main, *b, 400, 0.0);
    LocationLayout* lost = AddLayout(*root, *c);
    const std::string xml = document->Save();
    auto reopened = OpenDocument(xml);
    auto* restored = domain::test::FindObject<LocationLayout>(reopened->GetManager(), root->GetObjectId());
    ASSERT_NE(restored, nullptr);
    // The main location is cut into 400, 200 and 400, and the second main layout adds 500, so the
    // total is 1500.
    ExpectSizes(MakeSpans(*restored), {400.0 / 1500, 200.0 / 1500, 400.0 / 1500, 500.0 / 1500});

    // A stored scale of 0 and a location reference that is not in the file.
    std::string edited = domain::test::EditObject(xml, side->GetObjectId(), [](const std::string& element) {
        // SetScale refuses 0, so the value is written straight into the saved text.
        return domain::test::ReplaceField(element, "scale", "<scale type=\"double\">0</scale>");
    });
    edited = domain::test::EditObject(edited, lost->GetObjectId(), [&](const std::string& element) {
        std::string result = element;
        const std::string id = boost::uuids::to_string(c->GetObjectId());
        // The new id has the same form but belongs to no object in the document, so the reference
        // cannot be resolved.
        result.replace(result.find(id), id.size(), "0d0d0d0d-0d0d-4d0d-8d0d-0d0d0d0d0d0d");
        return result;
    });
    auto repaired = OpenDocument(edited);
    auto* repairedSide = domain::test::FindObject<LocationLayout>(repaired->GetManager(), side->GetObjectId());
    ASSERT_NE(repairedSide, nullptr);
    // On opening, a stored 0 is replaced by 1.0 instead of making the document fail to open.
    EXPECT_EQ(repairedSide->scale(), 1.0);
    auto* repairedRoot = domain::test::FindObject<LocationLayout>(repaired->GetManager(), root->GetObjectId());
    // The layout without a location adds no span, so its 500 units are gone and the shares are
    // again out of 1000.
    ExpectSizes(MakeSpans(*repairedRoot), {0.4, 0.2, 0.4});
}

} // namespace
} // namespace hl::presentation::test
