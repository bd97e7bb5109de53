/*
 * Checks the simulated haul service against a sample road project. A new document and a mock built
 * on its project are made before each test, so an edit committed through the document is what the
 * mock works from. Hauls are described as custom properties on a source task, and GetHauls turns
 * that description into single hauls, so a test has to commit the properties before it fetches.
 * The seed for scattered positions and the default mock account are shared beyond one test and are
 * put back after use.
 */
#include "CloudTestSupport.h"

#include "domain/Location.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/VeyraConnectionMock.h"
#include "utils/Random.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace hl::importexport {
namespace {

using date::Date;

// Turns an importexport Exception into its numeric code, so that a failure can be compared in one
// line. The value -1 means the action threw nothing. An exception of an unrelated type is not
// caught here and reaches the caller.
int MockCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return static_cast<int>(error.GetCode());
    }
    return -1;
}

class VeyraMockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterCloudTestClasses();
        document = domain::test::MakeSampleDocument(&sample);
        mock = std::make_unique<VeyraConnectionMock>(document->GetProject());
    }

    // The seed outlives the fixture, so without this a seed set in one test would carry over into
    // the draws of later ones.
    void TearDown() override { utils::SetRandomSeed(0); }

    // The cut task hauls to the fill task: four hauls of 25 from stations
    // 0 to 400, 08:00 to 12:00, exactly on the centre lines.
    void DescribeHauls(domain::Task& source, const domain::Task& destination)
    {
        // Everything goes into one edit, so a single Undo takes the whole description back.
        // SourcesFollowTheirTasksProperties counts on that.
        document->Edit("Describe", [&] {
            source.SetProperty("custom/cartivo_mock_destination_id", double(destination.id()));
            source.SetProperty("custom/cartivo_mock_number_of_hauls", 4.0);
            // The total is shared out evenly: 100 over 4 hauls gives 25 each.
            source.SetProperty("custom/cartivo_mock_total_amount", 100.0);
            source.SetProperty("custom/cartivo_from_station1", 0.0);
            source.SetProperty("custom/cartivo_mock_from_station2", 400.0);
            source.SetProperty("custom/cartivo_mock_to_station1", 0.0);
            source.SetProperty("custom/cartivo_mock_to_station2", 400.0);
            source.SetProperty("custom/cartivo_mock_start_time", Date(2024, 5, 7, 8).GetTime());
            source.SetProperty("custom/cartivo_mock_end_time", Date(2024, 5, 7, 12).GetTime());
            // Zero accuracy switches the scatter off, which lets positions be compared exactly.
            source.SetProperty("custom/cartivo_mock_accuracy", 0.0);
        });
    }

    domain::test::SampleProject sample;
    std::unique_ptr<domain::test::Document> document;
    // Declared after the document, so it is destroyed first, while the project it was built on
    // still exists.
    std::unique_ptr<VeyraConnectionMock> mock;
};

TEST_F(VeyraMockTest, TheSimulatedAccountAndItsFixedOrganizationsAndSites)
{
    EXPECT_TRUE(mock->IsMock());
    EXPECT_EQ(mock->GetAccounts(), (VeyraConnection::IdNames {{"id1", "Quorvane test1"}, {"id2", "Quorvane test2"}}));
    struct SitesCase {
        const char* account;
        VeyraConnection::IdNames sites;
    };
    // No sign-on is needed here. An empty or unknown account is accepted and has no sites, instead
    // of raising an exception.
    const SitesCase cases[] = {
        {"", {}},
        {"id1", {{"id1", "Helsinki testsite"}, {"id2", "Wasteland 3000"}}},
        {"id2", {{"id1", "Test1"}, {"id2", "Test2"}, {"id3", "Test3"}}},
        {"id3", {}},
    };
    for (const auto& c : cases) {
        mock->SetAccount(c.account);
        EXPECT_EQ(mock->GetSites(), c.sites) << c.account;
    }
}

TEST_F(VeyraMockTest, SignOnTakesOnlyTheSimulatedCredentials)
{
    const VeyraMockAccount account = VeyraMockAccount::GetDefault();
    EXPECT_EQ(account.userName, "mock@quorvane.x");
    // Code 5 is the refusal of credentials. A wrong password and a wrong user name are tried
    // separately, since each alone must be enough to refuse.
    EXPECT_EQ(MockCodeOf([&] { mock->Login(account.userName, "wrong"); }), 5);
    EXPECT_EQ(MockCodeOf([&] { mock->Login("other@quorvane.x", account.password); }), 5);
    EXPECT_FALSE(mock->IsLoggedIn());
    EXPECT_EQ(mock->Login(account.userName, account.password), "kelmotrawbinqezhypcuvjo47xlgw");
    EXPECT_TRUE(mock->IsLoggedIn());

    mock->SetAccount("id2");
    mock->SetSite("id3");
    // Signing on again, even over a running session, drops the account and site selected before.
    mock->Login(account.token);
    EXPECT_TRUE(mock->IsLoggedIn());
    EXPECT_EQ(mock->GetAccount(), "");
    EXPECT_EQ(mock->GetSite(), "");
    // A refused token also ends the session that was in place.
    EXPECT_EQ(MockCodeOf([&] { mock->Login(std::string("bad-token")); }), 5);
    EXPECT_FALSE(mock->IsLoggedIn());

    // The credentials are settings.
    VeyraMockAccount changed = account;
    changed.password = "other";
    // The existing mock takes up the new password without being rebuilt, so the default account is
    // read at sign-on.
    VeyraMockAccount::SetDefault(changed);
    EXPECT_EQ(MockCodeOf([&] { mock->Login(account.userName, account.password); }), 5);
    EXPECT_NO_THROW(mock->Login(account.userName, "other"));
    // The default is shared, so later tests would meet the changed password without this. The
    // checks above are EXPECTs, which carry on after a failure and still let this line run.
    VeyraMockAccount::SetDefault(account);
}

TEST_F(VeyraMockTest, TheStoredSelectionReachesTheMockOnEveryCommit)
{
    mock->Login(VeyraMockAccount::GetDefault().token);
    // Nothing is called on the mock between the edit and the checks: the commit itself has to
    // carry both ids over.
    document->Edit("Select", [&] {
        auto& settings = CartivoImportSettings::Get(document->GetProject());
        settings.SetAccountId("id1");
        settings.SetSiteId("id2");
    });
    EXPECT_EQ(mock->GetAccount(), "id1");
    EXPECT_EQ(mock->GetSite(), "id2");
}

TEST_F(VeyraMockTest, HaulsAreSpreadOverTheSourcesStationsAndTimeSpan)
{
    DescribeHauls(*sample.cutTask, *sample.fillTask);
    const std::vector<CartivoHaul> hauls = mock->GetHauls(12345);
    ASSERT_EQ(hauls.size(), 4u);
    for (std::size_t i = 0; i < hauls.size(); ++i) {
        SCOPED_TRACE(i);
        // The span of 400 divided by 4 hauls gives steps of 100, so the loads lie at stations 0,
        // 100, 200 and 300. The end station 400 is not used.
        const double station = 100.0 * i;
        const auto from = sample.sectionA->GetCoordinateAtStation(station);
        const auto to = sample.sectionB->GetCoordinateAtStation(station);
        EXPECT_DOUBLE_EQ(hauls[i].amount, 25.0);
        EXPECT_EQ(hauls[i].loadPosition, std::make_pair(from.x, from.y));
        EXPECT_EQ(hauls[i].dumpPosition, std::make_pair(to.x, to.y));
        // Four hours over four hauls make one hour each. Haul 0 loads at 08:00 and dumps at 09:00,
        // just when haul 1 loads; haul 3 dumps at 12:00, the end of the span.
        EXPECT_EQ(hauls[i].loadTime, Date(2024, 5, 7, 8 + static_cast<int>(i)));
        EXPECT_EQ(hauls[i].dumpTime, Date(2024, 5, 7, 9 + static_cast<int>(i)));
        EXPECT_EQ(hauls[i].materialId, sample.rock->name());
        EXPECT_EQ(hauls[i].materialName, sample.rock->name());
        EXPECT_EQ(hauls[i].unit, "m3");
        EXPECT_TRUE(hauls[i].selected);
        EXPECT_EQ(hauls[i].loadedDistance, 0.0);
    }
    // The fill task has no haul description of its own, so it does not count as a second source.
    ASSERT_EQ(mock->GetHaulSources().size(), 1u);
    EXPECT_EQ(mock->GetHaulSources()[0].destination, sample.fillTask);
}

TEST_F(VeyraMockTest, TheSameSeedGivesTheSameHauls)
{
    DescribeHauls(*sample.cutTask, *sample.fillTask);
    document->Edit("Scatter", [&] { sample.cutTask->SetProperty("custom/cartivo_mock_accuracy", 10.0); });
    // Each thread's generator starts from the seed of the moment it first draws.
    const auto onFreshThread = [&](std::uint32_t seed) {
        utils::SetRandomSeed(seed);
        // The async policy keeps the fetch off the calling thread, whose generator may already
        // have started from an older seed. Waiting with get() ensures that the next call cannot
        // change the seed during the draws.
        return std::async(std::launch::async, [&] { return mock->GetHauls(0); }).get();
    };
    const auto first = onFreshThread(7);
    const auto again = onFreshThread(7);
    const auto other = onFreshThread(8);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(again.size(), 4u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].loadPosition, again[i].loadPosition);
        EXPECT_EQ(first[i].dumpPosition, again[i].dumpPosition);
        EXPECT_NE(first[i].loadPosition, other[i].loadPosition);
        // Within the square of the accuracy around the centre line.
        EXPECT_LE(std::abs(first[i].loadPosition.second), 5.0);
    }
}

TEST_F(VeyraMockTest, SourcesFollowTheirTasksProperties)
{
    struct SourceCase {
        const char* name;
        std::function<void()> edit;
        std::size_t hauls;
        Date firstLoad;
    };
    domain::Task* nowhere = nullptr;
    // The edits run later, inside document->Edit, on top of a newly made description. In the first
    // case the end of 1 May lies before the start of 7 May, so the first load moves to the start
    // of the project. The empty Date in cases without hauls is never compared.
    const SourceCase cases[] = {
        {"an end before the start takes the project's span",
            [&] { sample.cutTask->SetProperty("custom/cartivo_mock_end_time", Date(2024, 5, 1).GetTime()); }, 4,
            document->GetProject().startTime()},
        {"no hauls", [&] { sample.cutTask->SetProperty("custom/cartivo_mock_number_of_hauls", 0.0); }, 0, Date()},
        {"a negative number of hauls", [&] { sample.cutTask->SetProperty("custom/cartivo_mock_number_of_hauls", -3.0); },
            0, Date()},
        {"a destination that names the source itself",
            [&] { sample.cutTask->SetProperty("custom/cartivo_mock_destination_id", double(sample.cutTask->id())); }, 4,
            Date(2024, 5, 7, 8)},
        {"a destination that does not exist",
            [&] { sample.cutTask->SetProperty("custom/cartivo_mock_destination_id", 9999.0); }, 0, Date()},
        {"a destination without coordinates is skipped",
            [&] {
                auto* location = serialization::Create<domain::Location>(document->GetProject());
                // The task is made inside the edit, so undoing the case removes it again together
                // with its location.
                nowhere = domain::test::AddSampleTask(document->GetProject(), *sample.fill, *location, 0.0, 10.0);
                sample.cutTask->SetProperty("custom/cartivo_mock_destination_id", double(nowhere->id()));
            },
            0, Date()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DescribeHauls(*sample.cutTask, *sample.fillTask);
        document->Edit("Case", c.edit);
        std::vector<CartivoHaul> hauls;
        // A destination that cannot be used gives an empty list, not an exception.
        ASSERT_NO_THROW(hauls = mock->GetHauls(0));
        ASSERT_EQ(hauls.size(), c.hauls);
        if (!hauls.empty()) {
            EXPECT_EQ(hauls[0].loadTime, c.firstLoad);
        }
        // Two steps back, one for the case's edit and one for DescribeHauls, so that the next case
        // starts from the plain sample.
        document->Undo();
        document->Undo();
    }

    // A number of hauls outside the 32-bit range fails the fetch.
    DescribeHauls(*sample.cutTask, *sample.fillTask);
    // 1e12 is far above 2147483647, the largest signed 32-bit value. The failure is a
    // std::overflow_error, unlike the negative count above, which fits the range and just gives no
    // hauls.
    document->Edit("Too many", [&] { sample.cutTask->SetProperty("custom/cartivo_mock_number_of_hauls", 1e12); });
    EXPECT_THROW(mock->GetHauls(0), std::overflow_error);
}

TEST_F(VeyraMockTest, ItemOperationsAreTheUnsignedConnections)
{
    // Without a sign-on or a selection, the item calls raise code 10, while the token and the
    // region are merely empty.
    EXPECT_EQ(MockCodeOf([&] { mock->GetMaterials(); }), 10);
    EXPECT_EQ(MockCodeOf([&] { mock->GetLocations(); }), 10);
    EXPECT_EQ(mock->GetAuthToken(), "");
    EXPECT_EQ(mock->GetRegion(), "");
}

} // namespace
} // namespace hl::importexport
