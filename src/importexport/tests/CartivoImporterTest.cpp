/*
 * Runs the importer against a connection that serves hauls from memory, and looks at the actual
 * hauls and the cursor that end up in the project. A test fills the connection, maps material
 * types in the settings, calls LoadHauls to get the list on offer, may change the ticks, and then
 * imports inside an Edit. The cursor is kept in the settings as nextAfter: LoadHauls sends it to
 * the connection and Import moves it on. The connection, the importer and the settings pointer all
 * depend on the document, which therefore goes last.
 */
#include "CloudTestSupport.h"

#include "domain/ActualHaul.h"
#include "geometry/CoordinateSystemManager.h"
#include "importexport/CartivoImporter.h"
#include "importexport/VeyraConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace hl::importexport {
namespace {

using date::Date;

// Hands out the hauls it holds from the paging value on.
class HaulConnection : public VeyraConnection {
public:
    using VeyraConnection::VeyraConnection;

    std::vector<CartivoHaul> GetHauls(std::uint64_t after) override
    {
        // Kept so that a test can check which cursor the importer asked with.
        lastAfter = after;
        std::vector<CartivoHaul> result;
        for (const CartivoHaul& haul : hauls) {
            // The bound is inclusive, so the cursor has to be one past the last haul that is done
            // with. After haul 9 it is 10; a cursor of 9 would deliver haul 9 again.
            if (haul.sequence >= after) {
                result.push_back(haul);
            }
        }
        return result;
    }
    bool IsMock() const override { return mock; }

    std::vector<CartivoHaul> hauls;
    std::uint64_t lastAfter = 0;
    bool mock = false;
};

// The sequence doubles as the loading hour, with dumping one hour later, so it should stay between
// 0 and 22. Different sequences thereby give different times. Positions are longitude first, then
// latitude.
CartivoHaul MakeHaul(std::uint64_t sequence, const std::string& type, double amount)
{
    CartivoHaul haul;
    haul.sequence = sequence;
    haul.materialId = type;
    haul.materialName = type + " name";
    haul.unit = "m³";
    haul.amount = amount;
    haul.loadPosition = {24.94, 60.17};
    haul.dumpPosition = {24.95, 60.18};
    // Each haul its own hour.
    haul.loadTime = Date(2024, 5, 7, static_cast<int>(sequence));
    haul.dumpTime = Date(2024, 5, 7, static_cast<int>(sequence) + 1);
    haul.loadedDistance = 1200.0;
    return haul;
}

class CartivoImporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterCloudTestClasses();
        document = domain::test::MakeSampleDocument(&sample);
        // Get creates the settings in the new project, hence the Edit. The pointer kept here
        // belongs to the document and is of no use once that is reset.
        document->Edit("Settings", [&] { settings = &CartivoImportSettings::Get(document->GetProject()); });
        connection = std::make_unique<HaulConnection>(document->GetProject());
        importer = std::make_unique<CartivoImporter>(document->GetProject(), *settings);
    }

    void TearDown() override
    {
        // The importer and the connection were built from the document's project, so they are
        // released before it.
        importer.reset();
        connection.reset();
        document.reset();
    }

    // The type has to equal the materialId given to MakeHaul. A null material records the choice
    // not to import that type, which differs from leaving the type unmapped.
    void Map(const std::string& type, double factor, const domain::Material* material)
    {
        document->Edit("Map", [&] { settings->SetMaterial(type, material, factor); });
    }

    // Import adds hauls to the project and moves the cursor, so it needs an Edit around it. In
    // spite of the name, hauls that are unticked are left out.
    void ImportAll()
    {
        document->Edit("Cartivo import", [&] { importer->Import(); });
    }

    std::vector<domain::ActualHaul*> Hauls()
    {
        std::vector<domain::ActualHaul*> hauls;
        for (domain::Object* child : document->GetProject().GetChildrenOfClass(domain::ActualHaul::ClassId())) {
            // The cast relies on the lookup having been limited to the class id of ActualHaul.
            hauls.push_back(static_cast<domain::ActualHaul*>(child));
        }
        return hauls;
    }

    domain::test::SampleProject sample;
    std::unique_ptr<domain::test::Document> document;
    CartivoImportSettings* settings = nullptr;
    std::unique_ptr<HaulConnection> connection;
    std::unique_ptr<CartivoImporter> importer;
};

TEST_F(CartivoImporterTest, TheCursorPassesEveryShownHaulTickedOrNot)
{
    // The highest sequence is in the middle, so taking the last element for the cursor would give
    // 9 instead of 10.
    connection->hauls = {MakeHaul(7, "rock", 1), MakeHaul(9, "rock", 1), MakeHaul(8, "rock", 1)};
    Map("rock", 1.0, sample.rock);
    ASSERT_TRUE(importer->LoadHauls(*connection));
    EXPECT_EQ(connection->lastAfter, 0u);
    for (CartivoHaul& haul : importer->GetHauls()) {
        haul.selected = haul.sequence == 8;
    }
    ImportAll();
    // One past the highest shown sequence, 9 + 1, although just haul 8 was ticked and recorded.
    // Hauls left unticked count as dealt with and are not offered again.
    EXPECT_EQ(settings->nextAfter(), 10u);
    ASSERT_EQ(Hauls().size(), 1u);

    // The next load starts there and finds nothing new.
    EXPECT_FALSE(importer->LoadHauls(*connection));
    EXPECT_EQ(connection->lastAfter, 10u);
}

TEST_F(CartivoImporterTest, TheCursorStopsBeforeTheFirstHaulOfAnUnmappedType)
{
    connection->hauls = {MakeHaul(7, "rock", 1), MakeHaul(8, "clay", 1), MakeHaul(9, "rock", 1), MakeHaul(10, "skip", 1)};
    Map("rock", 1.0, sample.rock);
    // Mapped to "(Don't import)": a choice made, which never holds the cursor.
    Map("skip", 1.0, nullptr);
    ASSERT_TRUE(importer->LoadHauls(*connection));
    ImportAll();
    // Clay, haul 8, has no mapping and holds the cursor at 8. The import still goes on behind it:
    // 7 and 9 are recorded, while 10 is left out by choice, which makes two hauls.
    EXPECT_EQ(settings->nextAfter(), 8u);
    EXPECT_EQ(Hauls().size(), 2u);

    // Once its type is mapped the haul is offered again; the one behind it
    // that is recorded already starts unticked.
    Map("clay", 1.0, sample.fill);
    ASSERT_TRUE(importer->LoadHauls(*connection));
    EXPECT_EQ(connection->lastAfter, 8u);
    const auto& hauls = importer->GetHauls();
    // Loading from 8 brings 8, 9 and 10. Haul 9 was recorded by the first import, so it comes
    // unticked; importing it again would create a duplicate.
    ASSERT_EQ(hauls.size(), 3u);
    EXPECT_EQ(hauls[0].sequence, 8u);
    EXPECT_TRUE(hauls[0].selected);
    EXPECT_FALSE(hauls[1].selected);
    ImportAll();
    EXPECT_EQ(Hauls().size(), 3u);
    // With clay mapped nothing holds the cursor any more, and it goes to 10 + 1. Just haul 8 was
    // added, which brings the count from two to three.
    EXPECT_EQ(settings->nextAfter(), 11u);
}

TEST_F(CartivoImporterTest, AmountsTakeTheFactorAndZeroAmountsAreLeftOut)
{
    struct Case {
        const char* name;
        double factor;
        double amount;
        std::size_t created;
        double quantity;
    };
    const Case cases[] = {
        {"factor 1.5", 1.5, 10.0, 1, 15.0},
        {"factor 0", 0.0, 10.0, 0, 0.0},
        {"amount 0", 2.0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project for each case; the connection goes before its project.
        importer.reset();
        connection.reset();
        document.reset();
        // SetUp is called by hand to build a new document, settings, connection and importer, so
        // neither hauls nor cursor carry over from the case before.
        SetUp();
        connection->hauls = {MakeHaul(1, "rock", c.amount)};
        Map("rock", c.factor, sample.rock);
        ASSERT_TRUE(importer->LoadHauls(*connection));
        ImportAll();
        const auto hauls = Hauls();
        ASSERT_EQ(hauls.size(), c.created);
        if (c.created) {
            // The quantity is the amount times the mapped factor: 10.0 * 1.5 = 15.0.
            EXPECT_DOUBLE_EQ(hauls[0]->quantity(), c.quantity);
            EXPECT_EQ(hauls[0]->material(), sample.rock);
            EXPECT_EQ(hauls[0]->from(), geometry::Point(24.94, 60.17));
            // The expected time goes through the same conversion to local time, so the check holds
            // in whatever zone the test runs.
            EXPECT_EQ(hauls[0]->startTime(), Date(2024, 5, 7, 1).ToLocalTime());
        }
        // The cursor passes haul 1 even when its quantity is 0 and nothing is created, so the haul
        // does not return with the next load.
        EXPECT_EQ(settings->nextAfter(), 2u);
    }
}

TEST_F(CartivoImporterTest, TimesBecomeLocalAndPositionsStayWithoutASystemOrWithTheSimulation)
{
    const char* formerZone = std::getenv("TZ");
    // The text is copied because the pointer from getenv may become invalid when setenv changes
    // the variable.
    const std::string former = formerZone ? formerZone : "";
    ::setenv("TZ", "EET-2", 1);
    ::tzset();
    CartivoHaul noon = MakeHaul(1, "rock", 1);
    // POSIX zone strings count westwards, so "EET-2" is two hours ahead of UTC, and it names no
    // summer time. 12:00 UTC in May therefore becomes 14:00.
    noon.loadTime = Date(2024, 5, 7, 12);
    noon.dumpTime = Date(2024, 5, 7, 13);
    connection->hauls = {noon};
    ASSERT_TRUE(importer->LoadHauls(*connection));
    const CartivoHaul& haul = importer->GetHauls().front();
    EXPECT_EQ(haul.loadTime, Date(2024, 5, 7, 14));
    EXPECT_EQ(haul.dumpTime, Date(2024, 5, 7, 15));
    EXPECT_EQ(haul.loadPosition, std::make_pair(24.94, 60.17));
    if (formerZone) {
        ::setenv("TZ", former.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();

    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    document->Edit("System", [&] { document->GetProject().SetProperty("coordinateSystem", std::string("EPSG:3067")); });
    // The project now has a coordinate system, yet a mock connection's positions must stay as they
    // are. Nothing was imported, so the cursor is still 0 and the same haul is loaded again.
    connection->mock = true;
    ASSERT_TRUE(importer->LoadHauls(*connection));
    EXPECT_EQ(importer->GetHauls().front().loadPosition, std::make_pair(24.94, 60.17));
}

TEST_F(CartivoImporterTest, PositionsMoveIntoTheProjectSystemAndRejectedOnesAreSkipped)
{
    geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    document->Edit("System", [&] { document->GetProject().SetProperty("coordinateSystem", std::string("EPSG:3067")); });
    CartivoHaul outside = MakeHaul(2, "rock", 1);
    // Degrees of 1000 lie outside any longitude or latitude, so the conversion rejects them. The
    // loading position is fine, but one bad end is enough to skip the whole haul.
    outside.dumpPosition = {1000.0, 1000.0};
    connection->hauls = {MakeHaul(1, "rock", 1), outside, MakeHaul(3, "rock", 1)};
    ASSERT_TRUE(importer->LoadHauls(*connection));
    ASSERT_EQ(importer->GetHauls().size(), 2u);
    EXPECT_EQ(importer->GetSkippedCount(), 1u);
    const CartivoHaul& haul = importer->GetHauls().front();
    // Helsinki in ETRS-TM35FIN: about 385 km east, 6672 km north.
    EXPECT_NEAR(haul.loadPosition.first, 385700.0, 2000.0);
    EXPECT_NEAR(haul.loadPosition.second, 6672000.0, 2000.0);
    Map("rock", 1.0, sample.rock);
    ImportAll();
    EXPECT_EQ(Hauls().size(), 2u);
    // The skipped haul never blocks the cursor.
    EXPECT_EQ(settings->nextAfter(), 4u);
}

} // namespace
} // namespace hl::importexport
