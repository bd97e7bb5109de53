/*
 * Drives a connection against a loopback HTTP server: a test routes canned JSON replies, calls the
 * connection, and checks the objects it returns or the requests the server recorded. The fixture
 * selects a site first, since listings are refused without one, and then clears the recorded
 * requests, so that a test sees its own traffic. Listed materials and regions belong to the
 * connection, which keeps them by id and updates them in place on later listings. Adding to the
 * project works from those listed items, so a listing has to come first. Failures are compared by
 * error code.
 */
#include "VeyraLoopbackSupport.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "geometry/CoordinateSystemManager.h"
#include "serialization/Color.h"
#include "utils/Units.h"
#include "vr2/HaulTicket.h"

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace hl::importexport::test {
namespace {

// The site segment of these paths has to match the site that the fixture selects, which its set-up
// asserts. With another site the requests would miss the routes.
constexpr char ItemsJobsPath[] = "/haulserver/v1/sites/site-1/tickets";
constexpr char ItemsListPath[] = "/export/list";
constexpr char ItemsMaterialView[] = "/rdm/v1/site/site-1/domain/veyra/view/v_vr_material_by_name";
constexpr char ItemsRegionView[] = "/rdm/v1/site/site-1/domain/veyra/view/v_vr_region_by_name";
constexpr char ItemsEventsPath[] = "/rdm_log/v1/site/site-1/domain/veyra/events";
// Lower case matters: these texts are compared with the output of the uuid library, which prints
// lower-case digits.
constexpr char MaterialIdA[] = "0a1b2c3d-0000-4000-8000-00000000000a";
constexpr char MaterialIdB[] = "0a1b2c3d-0000-4000-8000-00000000000b";
constexpr char RegionIdA[] = "0a1b2c3d-0000-4000-8000-0000000000aa";

// A view page of records given as (id, value) texts.
std::string ItemsViewPage(const std::vector<std::pair<std::string, std::string>>& records)
{
    // The value is inserted as raw JSON while the id is put in quotes, so a value must already be
    // a complete JSON text. An empty list gives a page with no items.
    std::string body = R"({"items":[)";
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The std::string in the middle is needed because the separator and the literal after it
        // are both character pointers, which cannot be added.
        body += (i ? "," : "") + std::string(R"({"id":")") + records[i].first + R"(","value":)" + records[i].second + "}";
    }
    return body + "]}";
}

// States the density as a conversion: 1 cubic metre on the left equals the given number of tons on
// the right. std::to_string writes six decimals, so 1.8 goes out as 1.800000 and finer values
// would be rounded.
std::string ItemsMaterial(const std::string& id, const std::string& name, double tonsPerCubicMetre)
{
    return R"({"_id":")" + id + R"(","name":")" + name +
        R"(","acceptedMeasurements":[{"axis":"volume","volume":"cubic_metres"},{"axis":"weight","weight":"metric_tons"}],)"
        R"("states":{"defaultState":{"name":"Default","measurementConversions":[)"
        R"({"left":{"axis":{"axis":"volume","volume":"cubic_metres"},"factor":1},)"
        R"("right":{"axis":{"axis":"weight","weight":"metric_tons"},"factor":)" +
        std::to_string(tonsPerCubicMetre) + "}}]}}}";
}

// Vertices are given as latitude, longitude and a third value of 0, while the connection returns x
// as longitude and y as latitude. The middle vertex 60.5, 24.5 therefore reads back as x 24.5, y
// 60.5. Opacity is in percent: 40 reads back as 0.4.
std::string ItemsRegion(const std::string& id, const std::string& system)
{
    return R"({"_id":")" + id + R"(","name":"Pit","color":"#123456","opacity":40,"coordinate_system":")" + system +
        R"(","vertices":{"storage_type":"data","data":[[60.0,24.0,0],[60.5,24.5,0],[60.0,25.0,0]]}})";
}

// The record text of each site event written.
std::vector<rapidjson::Document> ItemsWrittenRecords(oesdk_test::LoopbackServer& server)
{
    // Keeps the order in which the requests arrived, so a test can match records to its calls by
    // index.
    std::vector<rapidjson::Document> records;
    for (const auto& request : server.Requests()) {
        if (request.method == "POST" && request.target == ItemsEventsPath) {
            // Parse copies the strings into the document, so the temporary record text may go away
            // after this statement. A text that is not JSON leaves a null document, not an
            // exception.
            records.emplace_back().Parse(oesdk_test::Veyra2EventRecord(request.body).c_str());
        }
    }
    return records;
}

class VeyraItemsTest : public VeyraLoopbackTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps after it use the server and the
        // connection.
        VeyraLoopbackTest::SetUp();
        SelectSite();
        ASSERT_EQ(connection->GetSite(), "site-1");
        server->Route("GET", ItemsMaterialView, Json(200, R"({"items":[]})"));
        server->Route("POST", ItemsEventsPath, Json(200, "{}"));
        // Selecting the site sends requests of its own. Clearing them last leaves the tests with
        // those made afterwards.
        server->ClearRequests();
    }

    // A ticket fetch takes two steps: a job is posted, and its reply names the address of the
    // result, which is then downloaded. The job is complete in its first reply, so no test has to
    // wait for it.
    void RouteTickets(const std::string& page)
    {
        server->Route("POST", ItemsJobsPath,
            Json(200, R"({"uuid":"job-1","status":"COMPLETE","results":{"haulora_haul":{"url":"https://eu-api.test/export/list?k=1"}}})"));
        server->Route("GET", ItemsListPath, Json(200, page));
    }
};

TEST_F(VeyraItemsTest, HaulsAreTheSitesTicketsInOrder)
{
    RouteTickets(R"({"data":[{"uuid":"t1","wat":41,"quantity":8,"material":"Sand","material_uuid":"m-1",)"
                 R"("load_ms":1700000000500,"load_coordinate":{"lat":60.5,"lng":24.5,"at":0},)"
                 R"("dump_ms":1700000360999,"dump_coordinate":{"lat":61,"lng":25,"at":0},"distance":{"loaded":1200}},)"
                 R"({"uuid":"t2","wat":42,"quantity":2}]})");
    const std::vector<CartivoHaul> hauls = connection->GetHauls(41);
    ASSERT_EQ(hauls.size(), 2u);
    const CartivoHaul& haul = hauls[0];
    // Milliseconds are cut to whole seconds: 1700000000500 gives 22:13:20, and 1700000360999 gives
    // 22:19:20, not 22:19:21.
    EXPECT_EQ(haul.loadTime, date::Date(2023, 11, 14, 22, 13, 20));
    EXPECT_EQ(haul.dumpTime, date::Date(2023, 11, 14, 22, 19, 20));
    // Positions are pairs of longitude and latitude, the reverse of the order in the ticket.
    EXPECT_EQ(haul.loadPosition, std::make_pair(24.5, 60.5));
    EXPECT_EQ(haul.dumpPosition, std::make_pair(25.0, 61.0));
    EXPECT_DOUBLE_EQ(haul.amount, 8.0);
    EXPECT_EQ(haul.materialId, "m-1");
    EXPECT_EQ(haul.materialName, "Sand");
    EXPECT_EQ(haul.sequence, 41u);
    EXPECT_TRUE(haul.selected);
    EXPECT_EQ(hauls[1].sequence, 42u);
    // A ticket without a unit gets a readable text, not an empty one.
    EXPECT_EQ(hauls[1].unit, "unknown");
    // A ticket without times keeps its place with no dates.
    EXPECT_FALSE(hauls[1].loadTime.IsValid());
    EXPECT_FALSE(hauls[1].dumpTime.IsValid());
}

TEST_F(VeyraItemsTest, AnIncompleteTicketFetchRaisesServerErrorWithNoHauls)
{
    server->Route("POST", ItemsJobsPath, Json(200, R"({"uuid":"job-1","status":"FAILED"})"));
    // One placeholder haul is put in beforehand. It is still there afterwards because the call
    // throws before anything is assigned, so no partial result reaches the caller.
    std::vector<CartivoHaul> hauls {CartivoHaul {}};
    EXPECT_EQ(VeyraCodeOf([&] { hauls = connection->GetHauls(0); }), 11);
    EXPECT_EQ(hauls.size(), 1u);
}

// The truck-haul page stops waiting for a slow fetch on Cancel, while the
// fetch goes on on its worker: closing the document then must wait for it
// rather than tear the connection down under it.
TEST_F(VeyraItemsTest, AHaulFetchThatNeverEndsIsEndedByCancelAndByClosingTheConnection)
{
    RouteTickets(R"({"data":[{"uuid":"t1","wat":41,"quantity":8}]})");
    oesdk_test::LoopbackReply stalled = Json(200, R"({"data":[{"uuid":"t1","wat":41,"quantity":8}]})");
    stalled.stallAt = 0;
    // The stall of 20 seconds is far longer than the one second allowed below, so a worker that
    // merely waited for the reply would fail the test.
    stalled.stallMs = 20000;
    server->Route("GET", ItemsListPath, stalled);
    // Cancel has to come first: the second turn destroys the connection, and nothing could be
    // fetched after it.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closing the connection" : "Cancel");
        std::atomic<bool> started {false};
        std::atomic<bool> cancelled {false};
        std::thread worker([&] {
            started = true;
            try {
                // Other exceptions are not caught here. One that left the thread function would
                // end the whole test process.
                connection->GetHauls(0);
            } catch (const utils::UserCancelledException&) {
                cancelled = true;
            }
        });
        while (!started.load()) {
            std::this_thread::yield();
        }
        // The flag says that the thread runs, not that its request is out. The pause gives the
        // fetch time to reach the stalled download, so that a running fetch is what gets
        // interrupted.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        if (close) {
            // The worker is still inside a call on this connection, so the destructor has to end
            // that fetch and wait for it before members go away.
            connection.reset();
        } else {
            connection->CancelHaulFetch();
        }
        // The worker refers to the two flags by reference, so it must be joined before they go out
        // of scope.
        worker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(cancelled.load());
        if (!close) {
            // The next fetch runs as usual.
            server->Route("GET", ItemsListPath, Json(200, R"({"data":[{"uuid":"t1","wat":41,"quantity":8}]})"));
            // A cancel must not stick to the connection: a later fetch with a normal reply
            // succeeds.
            EXPECT_EQ(connection->GetHauls(0).size(), 1u);
            // The stalled reply is put back for the turn that closes the connection.
            server->Route("GET", ItemsListPath, stalled);
        }
    }
}

TEST(VeyraHaulUnits, TicketUnitCodesBecomeUnitTexts)
{
    using jov::cloud::vr2::HaulTicketUnit;
    // The codes 6 and -3 have no unit of their own and stand for values a newer or faulty server
    // might send. They become "unknown" just as 0 does.
    const std::pair<int, const char*> cases[] = {
        {0, "unknown"}, {1, "m\u00b3"}, {2, "yd\u00b3"}, {3, "kg"}, {4, "t"}, {5, "us t"}, {6, "unknown"}, {-3, "unknown"}};
    for (const auto& [code, text] : cases) {
        jov::cloud::vr2::HaulTicket ticket;
        ticket.unit = static_cast<HaulTicketUnit>(code);
        // Less than a second cuts to zero seconds, which counts as no time, so the haul gets an
        // invalid date and not the start of 1970.
        ticket.load.time = 999;
        EXPECT_EQ(MakeCartivoHaul(ticket).unit, text) << code;
        EXPECT_FALSE(MakeCartivoHaul(ticket).loadTime.IsValid());
    }
    // Guards the comparison above: in UTF-8 the m takes one byte and the superscript three takes
    // two. Another execution character set would give another size.
    EXPECT_EQ(std::string("m\u00b3").size(), 3u);
}

TEST_F(VeyraItemsTest, ListingsNeedASite)
{
    // An empty text takes back the selection made in the set-up. Each listing must then fail with
    // code 10 before it sends a request.
    connection->SetSite("");
    EXPECT_EQ(VeyraCodeOf([&] { connection->GetHauls(0); }), 10);
    EXPECT_EQ(VeyraCodeOf([&] { connection->GetMaterials(); }), 10);
    EXPECT_EQ(VeyraCodeOf([&] { connection->GetLocations(); }), 10);
    // The live model's subscription, which the site selection started, may
    // try again at any time on its own thread; nothing else is asked for.
    for (const auto& request : server->Requests()) {
        EXPECT_NE(request.target.find("/mfk_live/v1/subscribe/"), std::string::npos)
            << request.method << " " << request.target;
    }
}

TEST_F(VeyraItemsTest, ListedItemsAreUpdatedInPlaceAndLiveWithTheConnection)
{
    // Three records are sent and two materials are expected: the one whose id is no uuid is left
    // out without failing the whole listing.
    server->Route("GET", ItemsMaterialView,
        Json(200, ItemsViewPage({{MaterialIdA, ItemsMaterial(MaterialIdA, "Sand", 1.8)},
                                 {"not-a-uuid", ItemsMaterial("not-a-uuid", "Odd", 1.0)},
                                 {MaterialIdB, ItemsMaterial(MaterialIdB, "Rock", 2.0)}})));
    auto first = connection->GetMaterials();
    ASSERT_EQ(first.size(), 2u);
    // Sorted by falling name, so that Sand comes before Rock and the checks do not depend on the
    // order of the listing.
    std::sort(first.begin(), first.end(), [](const auto* a, const auto* b) { return a->name > b->name; });
    EXPECT_EQ(first[0]->name, "Sand");
    EXPECT_EQ(boost::uuids::to_string(first[0]->id), MaterialIdA);
    EXPECT_EQ(first[0]->unit, "m3");
    // The conversion is stored the other way round from the reply: 1.8 tons per cubic metre become
    // 1 / 1.8, about 0.556 cubic metres per ton.
    EXPECT_DOUBLE_EQ(first[0]->unitConversions.at("t"), 1.0 / 1.8);
    EXPECT_EQ(first[1]->name, "Rock");

    server->Route("GET", ItemsMaterialView,
        Json(200, ItemsViewPage({{MaterialIdA, ItemsMaterial(MaterialIdA, "Sand 2", 1.5)}})));
    const auto second = connection->GetMaterials();
    // The second reply holds one record, but Rock is still listed: a material missing from a later
    // page is kept, and so its pointer stays valid.
    ASSERT_EQ(second.size(), 2u);
    // The earlier pointers still hold, and show what was listed last.
    EXPECT_NE(std::find(second.begin(), second.end(), first[0]), second.end());
    EXPECT_EQ(first[0]->name, "Sand 2");
    EXPECT_DOUBLE_EQ(first[0]->unitConversions.at("t"), 1.0 / 1.5);
    EXPECT_EQ(first[1]->name, "Rock");
}

TEST_F(VeyraItemsTest, RegionsComeInProjectCoordinatesWhenBothSidesHaveASystem)
{
    // The conversion reads the coordinate systems from the PROJ database, so this test depends on
    // that file being installed at this path.
    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    struct RegionCase {
        const char* name;
        const char* projectSystem;
        const char* regionSystem;
        bool converted;
    };
    // Coordinates are converted when the project has a system and the region is in WGS 84. If
    // either is lacking, the numbers are passed on as they came.
    const RegionCase cases[] = {
        {"both", "EPSG:3067", "wgs84", true},
        {"no project system", "", "wgs84", false},
        {"a local region", "EPSG:3067", "local", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is wrapped as a std::string because std::any keeps the exact type: a bare
        // character pointer would be stored as a pointer.
        document->Edit("System", [&] { document->GetProject().GetProperty("coordinateSystem")->SetValue(std::any(std::string(c.projectSystem))); });
        server->Route("GET", ItemsRegionView, Json(200, ItemsViewPage({{RegionIdA, ItemsRegion(RegionIdA, c.regionSystem)}})));
        const auto regions = connection->GetLocations();
        // The same region id is listed in every turn, so the cached region is updated and the
        // count stays at one.
        ASSERT_EQ(regions.size(), 1u);
        const VeyraLocation& region = *regions[0];
        EXPECT_EQ(region.name, "Pit");
        EXPECT_EQ(region.color, 0x123456u);
        EXPECT_DOUBLE_EQ(region.opacity, 0.4);
        ASSERT_EQ(region.polygon.size(), 3u);
        if (c.converted) {
            const geometry::Point expected =
                geometry::CoordinateSystemManager::GetInstance().TransformFromWgs84("EPSG:3067", {24.5, 60.5});
            EXPECT_NEAR(region.polygon[1].x, expected.x, 1e-6);
            EXPECT_NEAR(region.polygon[1].y, expected.y, 1e-6);
            // Rules out degrees that were never converted: if both transformations returned their
            // input, the comparisons above would still agree.
            EXPECT_GT(region.polygon[1].x, 1000.0);
        } else {
            EXPECT_EQ(region.polygon[1].x, 24.5);
            EXPECT_EQ(region.polygon[1].y, 60.5);
        }
    }
}

TEST_F(VeyraItemsTest, AMaterialIsWrittenWithItsUnitsAsMeasurements)
{
    document->Edit("Units", [&] {
        sample.fill->SetUnit("m3");
        sample.fill->SetUnitConversions({{"t", 0.5}});
    });
    // With an empty id the connection makes a new one and returns it: 36 characters, the length of
    // a uuid text. A given id is kept, so the next call writes to that item.
    const std::string id = connection->AddMaterial(*sample.fill, "");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(connection->AddMaterial(*sample.fill, MaterialIdA), MaterialIdA);
    const auto records = ItemsWrittenRecords(*server);
    ASSERT_EQ(records.size(), 2u);
    const rapidjson::Value& record = records[0];
    ASSERT_TRUE(record.IsObject());
    EXPECT_STREQ(record["name"].GetString(), sample.fill->name().c_str());
    const auto& measurements = record["acceptedMeasurements"];
    // The weight comes first although the material is measured in m3, and the conversion below
    // also runs from weight to volume.
    ASSERT_EQ(measurements.Size(), 2u);
    EXPECT_STREQ(measurements[0]["axis"].GetString(), "weight");
    EXPECT_STREQ(measurements[0]["weight"].GetString(), "metric_tons");
    EXPECT_STREQ(measurements[1]["axis"].GetString(), "volume");
    EXPECT_STREQ(measurements[1]["volume"].GetString(), "cubic_metres");
    const auto& conversions = record["states"]["defaultState"]["measurementConversions"];
    ASSERT_EQ(conversions.Size(), 1u);
    EXPECT_STREQ(conversions[0]["left"]["axis"]["axis"].GetString(), "weight");
    // The left side is fixed at one ton and the right side carries the factor, so the record says
    // how many cubic metres one ton makes.
    EXPECT_DOUBLE_EQ(conversions[0]["left"]["factor"].GetDouble(), 1.0);
    EXPECT_STREQ(conversions[0]["right"]["axis"]["axis"].GetString(), "volume");
    EXPECT_DOUBLE_EQ(conversions[0]["right"]["factor"].GetDouble(),
        utils::GetUnitFactor("t", "m3", sample.fill->unitConversions()).first);
    EXPECT_STREQ(records[1]["_id"].GetString(), MaterialIdA);

    // A write that the server refuses is reported to the caller as code 11, the code that a failed
    // ticket fetch also gives.
    server->Route("POST", ItemsEventsPath, Json(500, "{}"));
    EXPECT_EQ(VeyraCodeOf([&] { connection->AddMaterial(*sample.fill, ""); }), 11);
}

TEST_F(VeyraItemsTest, ARegionIsWrittenWithItsColourOpacityAndCoordinates)
{
    document->Edit("Look", [&] {
        sample.sectionA->SetPolygonPoints({{10, 20}, {30, 20}, {30, 40}});
        // The top byte of the colour, ff, is its alpha. It is dropped in the record, which holds
        // the six digits 123456; opacity has a field of its own.
        sample.sectionA->SetProperty("color", serialization::Color(0xff123456));
    });
    connection->AddRegion(*sample.sectionA, "");
    auto records = ItemsWrittenRecords(*server);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]["color"].GetString(), "#123456");
    // The test has set no opacity up to here, and 70 percent is what is written.
    EXPECT_EQ(records[0]["opacity"].GetInt(), 70);
    // Plan coordinates of a project without a system are no latitudes.
    EXPECT_STREQ(records[0]["coordinate_system"].GetString(), "local");
    const auto& data = records[0]["vertices"]["data"];
    ASSERT_EQ(data.Size(), 3u);
    // The pair is swapped on writing as it is on reading: the point x 30, y 20 goes out as 20, 30.
    EXPECT_DOUBLE_EQ(data[1][0].GetDouble(), 20.0);
    EXPECT_DOUBLE_EQ(data[1][1].GetDouble(), 30.0);

    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    // The plan point is calculated from a known position, so the written vertex can be checked
    // against 60.5 and 24.5.
    const geometry::Point plan =
        geometry::CoordinateSystemManager::GetInstance().TransformFromWgs84("EPSG:3067", {24.5, 60.5});
    document->Edit("System", [&] {
        document->GetProject().GetProperty("coordinateSystem")->SetValue(std::any(std::string("EPSG:3067")));
        sample.sectionA->SetPolygonPoints({plan, {plan.x + 10, plan.y}, {plan.x, plan.y + 10}});
        // 0.255 is 25.5 percent and is written as 26, so the percentage is rounded and not cut
        // off.
        sample.sectionA->SetProperty("MapView/opacity", 0.255);
    });
    // Drops the first write, so that record 0 below is the one made with the project's coordinate
    // system.
    server->ClearRequests();
    connection->AddRegion(*sample.sectionA, RegionIdA);
    records = ItemsWrittenRecords(*server);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]["coordinate_system"].GetString(), "wgs84");
    EXPECT_EQ(records[0]["opacity"].GetInt(), 26);
    EXPECT_NEAR(records[0]["vertices"]["data"][0][0].GetDouble(), 60.5, 1e-6);
    EXPECT_NEAR(records[0]["vertices"]["data"][0][1].GetDouble(), 24.5, 1e-6);

    // What was written reads back as the same colour.
    server->Route("GET", ItemsRegionView, Json(200, ItemsViewPage({{RegionIdA, oesdk_test::Veyra2EventRecord(
                                                                        RequestsTo("POST", ItemsEventsPath)[0].body)}})));
    // The site's cache also holds the first region written.
    const auto regions = connection->GetLocations();
    // The first region was written under an id made by the connection and the second under the
    // given id, so they count as two although both come from one location.
    ASSERT_EQ(regions.size(), 2u);
    for (const VeyraLocation* region : regions) {
        EXPECT_EQ(region->color, 0x123456u);
    }
}

TEST_F(VeyraItemsTest, ListedItemsAreAddedToTheProjectAndMapped)
{
    server->Route("GET", ItemsMaterialView, Json(200, ItemsViewPage({{MaterialIdA, ItemsMaterial(MaterialIdA, "Sand", 2.0)}})));
    server->Route("GET", ItemsRegionView, Json(200, ItemsViewPage({{RegionIdA, ItemsRegion(RegionIdA, "local")}})));
    // Both listings have to run before anything is added, because the ids given below are looked
    // up among the listed items.
    connection->GetMaterials();
    connection->GetLocations();
    const boost::uuids::uuid materialId = boost::uuids::string_generator()(std::string(MaterialIdA));
    const boost::uuids::uuid regionId = boost::uuids::string_generator()(std::string(RegionIdA));
    CartivoImportSettings& settings = Settings();

    struct AddCase {
        const char* name;
        boost::uuids::uuid id;
        domain::Object* target;
        bool createsObject;
    };
    // A target is used when it is of the listed item's kind. With no target, or one of another
    // kind, a new object is made. The cases run on one document, so a later case replaces the
    // mapping that an earlier one left for the same id.
    const AddCase cases[] = {
        {"a material into a new material", materialId, nullptr, true},
        {"a material into the target", materialId, sample.rock, false},
        {"a material into a target of another kind", materialId, sample.road, true},
        {"a region into a new location", regionId, nullptr, true},
        {"a region into the target", regionId, sample.sectionB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material shows among the project's children and a new location in the search for
        // locations. The sum lets one comparison cover both kinds.
        const std::size_t before = document->GetProject().children().size() +
            domain::test::FindObjects<domain::Location>(document->GetManager()).size();
        document->Edit("Add", [&] { connection->AddToProject(c.id, settings, c.target); });
        const std::size_t after = document->GetProject().children().size() +
            domain::test::FindObjects<domain::Location>(document->GetManager()).size();
        EXPECT_EQ(after, before + (c.createsObject ? 1 : 0));
        // The mapping is stored under the text form of the id, and a new object must be entered
        // there just like a given target.
        const domain::Object* mapped = settings.GetObject(boost::uuids::to_string(c.id));
        ASSERT_NE(mapped, nullptr);
        if (!c.createsObject) {
            EXPECT_EQ(mapped, c.target);
        }
        if (c.id == materialId) {
            const auto* material = dynamic_cast<const domain::Material*>(mapped);
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->name(), "Sand");
            EXPECT_EQ(material->unit(), "m3");
            // The density of 2.0 tons per cubic metre becomes 1 / 2.0, so 0.5 cubic metres per
            // ton.
            EXPECT_EQ(material->unitConversions(), (domain::Material::UnitConversions {{"t", 0.5}}));
            // The second part of the mapping is the amount factor, which is 1 for a material that
            // takes over the listed unit.
            EXPECT_EQ(settings.GetMaterial(boost::uuids::to_string(c.id)).second, 1.0);
        } else {
            const auto* location = dynamic_cast<const domain::Location*>(mapped);
            ASSERT_NE(location, nullptr);
            EXPECT_EQ(location->name(), "Pit");
            ASSERT_EQ(location->polygon().size(), 3u);
            EXPECT_EQ(location->polygon()[1].x, 24.5);
            EXPECT_EQ(location->GetProperty<serialization::Color>("color", {}), serialization::Color(0x123456));
            EXPECT_DOUBLE_EQ(location->GetProperty<double>("MapView/opacity", 0.0), 0.4);
        }
    }
    document->Edit("Unknown", [&] {
        // An id that no listing has returned is refused with code 12.
        EXPECT_EQ(VeyraCodeOf([&] { connection->AddToProject(boost::uuids::uuid {}, settings, nullptr); }), 12);
    });
}

} // namespace
} // namespace hl::importexport::test
