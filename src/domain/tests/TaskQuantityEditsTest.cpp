/*
 * Checks how edits reshape the map of amounts a task holds along its stations, kept as entries of
 * lower station, upper station and density. A test usually puts a map on the task, changes it
 * through Replace or a named property inside a document transaction, and reads the stored entries
 * back. The amount of an entry is its length times its density, so most expected densities follow
 * from an amount divided by a length. Refused edits and undo are judged by comparing the saved
 * text of the whole document.
 */
#include "IntervalEntries.h"
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Resource.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// NaN makes every ordered comparison false, so it shows whether a check for negative or reversed
// values also catches what is neither.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A sample plan with one more rock task on Section A, given its map per test.
class QuantityEdits : public ::testing::Test {
protected:
    QuantityEdits()
        : document(MakeSampleDocument(&sample))
    {
        // The new task starts without a map; tests that do not call Hold rely on that.
        Edit([&] {
            task = serialization::Create<Task>(*document->GetProject().rootTask(), sample.rock, sample.sectionA);
        });
    }

    // Runs the change as one document transaction, and so as one undo step. An exception that
    // leaves the lambda also leaves this call.
    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // Replaces the whole map, whatever an earlier case left there, so one task can serve all rows
    // of a table.
    void Hold(const std::vector<Entry>& entries)
    {
        Edit([&] { ASSERT_TRUE(SetByName(*task, "intervals", MakeIntervals(entries))); });
    }

    // Stations and quantity are passed as optionals, because an empty one is how a test clears
    // them. The ASSERT returns from the lambda only, so a test runs on after a failure here.
    template <class T>
    void Set(const std::string& property, const T& value)
    {
        Edit([&] { ASSERT_TRUE(SetByName(*task, property, value)) << property; });
    }

    std::vector<Entry> Map() const { return Entries(task->GetStoredIntervals()); }

    // Has to stay above document: members are initialised in declaration order, and the
    // constructor passes the address of this one to MakeSampleDocument to be filled.
    SampleProject sample;
    std::unique_ptr<Document> document;
    Task* task = nullptr;
};

// Entries compared within the tolerance of station arithmetic: moving and
// stretching multiply and divide.
void ExpectMap(const std::vector<Entry>& actual, const std::vector<Entry>& expected)
{
    // Stops here on different sizes, since the loop indexes both vectors with the same i.
    ASSERT_EQ(actual.size(), expected.size());
    // The tolerance is 1e-9 for expected values up to 1 and relative above that, so 500 may be off
    // by 5e-7. NaN is near nothing.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto& [lower, upper, density] = actual[i];
        const auto& [wantedLower, wantedUpper, wantedDensity] = expected[i];
        EXPECT_TRUE(near(lower, wantedLower) && near(upper, wantedUpper) && near(density, wantedDensity))
            << i << ": [" << lower << ", " << upper << ") at " << density << " instead of [" << wantedLower << ", "
            << wantedUpper << ") at " << wantedDensity;
    }
}

} // namespace

// Replace clears the old range and spreads the amount evenly over the new one. In the first row
// 300 over [50, 150) gives density 3, and the neighbour that began at 100 keeps only [150, 200).
TEST_F(QuantityEdits, ReplaceSwapsOneRangeForAnother)
{
    struct Case {
        const char* name;
        std::vector<Entry> before;
        double oldStart, oldEnd, newStart, newEnd, amount;
        // When false, the new range may not meet what remains after the old range is cleared.
        // Ranges are half open, so ending at 50 and starting at 50 do not meet.
        bool allowOverlap;
        std::vector<Entry> after;
    };
    // Clearing can cut an interval in two: taking [50, 150) out of [0, 200) leaves both ends at
    // density 1, and 400 over the 100 stations between them gives 4. An amount of 0 still leaves
    // an interval, with density 0.
    const std::vector<Case> cases {
        {"overlap allowed replaces what lies there", {{0, 100, 5.0}, {100, 200, 1.0}}, 0, 100, 50, 150, 300, true,
            {{50, 150, 3.0}, {150, 200, 1.0}}},
        {"touching neighbours do not collide", {{0, 50, 1.0}, {50, 100, 2.0}}, 0, 50, 0, 50, 100, false,
            {{0, 50, 2.0}, {50, 100, 2.0}}},
        {"moved into the gap", {{0, 50, 1.0}, {100, 150, 2.0}}, 0, 50, 50, 100, 25, false,
            {{50, 100, 0.5}, {100, 150, 2.0}}},
        {"the middle of one interval", {{0, 200, 1.0}}, 50, 150, 50, 150, 400, false,
            {{0, 50, 1.0}, {50, 150, 4.0}, {150, 200, 1.0}}},
        {"an old range that holds nothing", {{0, 100, 1.0}}, 300, 400, 100, 120, 0, false,
            {{0, 100, 1.0}, {100, 120, 0.0}}},
        {"into an empty map", {}, 0, 10, 20, 40, 10, false, {{20, 40, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.before);
        Edit([&] { task->Replace(c.oldStart, c.oldEnd, c.newStart, c.newEnd, c.amount, c.allowOverlap); });
        ExpectMap(Map(), c.after);
    }
}

// The quantity table refuses an edit without losing what the task held,
// also within the transaction that tried it.
TEST_F(QuantityEdits, ARefusedReplaceChangesNothing)
{
    Hold({{0, 100, 5.0}, {100, 200, 1.0}});
    const std::vector<Entry> before = Map();
    // The saved text also reveals changes outside the map.
    const std::string saved = document->Save();
    struct Case {
        double oldStart, oldEnd, newStart, newEnd, amount;
        ExceptionCode code;
    };
    // An amount of NaN counts as negative. Reversed, empty and NaN ranges share one code, for the
    // old range as well as the new one.
    const std::vector<Case> cases {
        {0, 100, 50, 150, 300, ExceptionCode::QUANTITIES_INTERSECT},
        {0, 100, 150, 250, 300, ExceptionCode::QUANTITIES_INTERSECT},
        {0, 100, 0, 100, -1, ExceptionCode::NEGATIVE},
        {0, 100, 0, 100, NaN, ExceptionCode::NEGATIVE},
        {100, 0, 0, 100, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {0, 100, 100, 100, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
        {0, 100, NaN, 100, 1, ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION},
    };
    for (const Case& c : cases) {
        // CodeOf catches the exception inside the lambda, so the transaction ends normally and
        // rolls nothing back. The map can only be unchanged if Replace checks everything before it
        // erases.
        Edit([&] {
            EXPECT_EQ(CodeOf([&] { task->Replace(c.oldStart, c.oldEnd, c.newStart, c.newEnd, c.amount, false); }),
                c.code);
            EXPECT_EQ(Map(), before) << "nothing erased before the refusal";
        });
    }
    EXPECT_EQ(document->Save(), saved);
}

TEST_F(QuantityEdits, ReplaceIsOneUndoStep)
{
    Hold({{0, 100, 5.0}, {100, 200, 1.0}});
    const std::string before = document->Save();
    // Replace both erases and adds, yet a single Undo has to bring back the state saved after
    // Hold.
    Edit([&] { task->Replace(0, 100, 50, 150, 300, true); });
    const std::string after = document->Save();
    document->Undo();
    EXPECT_EQ(document->Save(), before);
    document->Redo();
    EXPECT_EQ(document->Save(), after);
}

// Stations map linearly from the extent of the map, here [0, 200), and densities change inversely
// to keep the amounts. For [-10, 20) the factor is 30 / 200 = 0.15: station 50 goes to -10 + 7.5 =
// -2.5, and the 50 units there get density 50 / 7.5.
TEST(QuantityTransform, MapsStationsLinearlyAndKeepsAmounts)
{
    const Task::Intervals map = MakeIntervals({{0, 50, 1.0}, {100, 200, 2.0}});
    ExpectMap(Entries(Transform(map, 0, 400)), {{0, 100, 0.5}, {200, 400, 1.0}});
    ExpectMap(Entries(Transform(map, 1000, 1200)), {{1000, 1050, 1.0}, {1100, 1200, 2.0}});
    ExpectMap(Entries(Transform(map, -10, 20)), {{-10, -2.5, 50 / 7.5}, {5, 20, 200 / 15.0}});
    EXPECT_EQ(CodeOf([&] { Transform(map, 100, 0); }),
        ExceptionCode::BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION);
    // These two stations are in the right order but equal within the tolerance, so a separate
    // assertion stops them; the thrown text is its condition.
    EXPECT_EQ(ThrownText([&] { Transform(map, 5, 5 + 1e-12); }), "!utils::AreEqual(newStart, newEnd)");
    EXPECT_EQ(ThrownText([&] { Transform({}, 0, 10); }), "!map.empty()");
}

// A new station that leaves some length stretches or shrinks the map and keeps the amount: start
// 150 puts 500 on 50 stations, density 10. A station at or past the opposite end moves the map at
// its old length instead, so start 250 gives [250, 350).
TEST_F(QuantityEdits, StationsMoveOrStretchTheMap)
{
    struct Case {
        const char* property;
        double station;
        // The rows with 1e-10 show that nearly reaching the opposite end counts as reaching it.
        // Shrinking 500 units onto that sliver would give a density of 5e12.
        std::vector<Entry> after;
    };
    // The task holds 500 over [100, 200).
    const std::vector<Case> cases {
        {"startStation", 150, {{150, 200, 10.0}}},
        {"startStation", 50, {{50, 200, 500.0 / 150}}},
        {"startStation", 250, {{250, 350, 5.0}}},
        {"startStation", 200, {{200, 300, 5.0}}},
        {"startStation", 200 - 1e-10, {{200 - 1e-10, 300 - 1e-10, 5.0}}},
        {"endStation", 150, {{100, 150, 10.0}}},
        {"endStation", 300, {{100, 300, 2.5}}},
        {"endStation", 100, {{0, 100, 5.0}}},
        {"endStation", 50, {{-50, 50, 5.0}}},
        {"endStation", 100 + 1e-10, {{1e-10, 100 + 1e-10, 5.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.station));
        Hold({{100, 200, 5.0}});
        Set(c.property, std::optional<double>(c.station));
        ExpectMap(Map(), c.after);
        EXPECT_DOUBLE_EQ(*task->GetQuantity(), 500.0);
    }
}

TEST_F(QuantityEdits, StationsKeepTheShapeOfSeveralIntervals)
{
    // The last interval holds nothing but still sets the end of the extent at 200. Start 100
    // therefore halves all lengths and doubles the densities, and end 300 then doubles the lengths
    // again, gap included.
    Hold({{0, 50, 1.0}, {50, 100, 3.0}, {150, 200, 0.0}});
    Set("startStation", std::optional<double>(100.0));
    ExpectMap(Map(), {{100, 125, 2.0}, {125, 150, 6.0}, {175, 200, 0.0}});
    Set("endStation", std::optional<double>(300.0));
    ExpectMap(Map(), {{100, 150, 1.0}, {150, 200, 3.0}, {250, 300, 0.0}});
}

TEST_F(QuantityEdits, StationsOnATaskWithoutAmountsMakeTenUnits)
{
    Set("endStation", std::optional<double>(40.0));
    EXPECT_EQ(Map(), (std::vector<Entry> {{30, 40, 0.0}}));
    // Clearing either station drops the whole map, so the next station set starts a new range of
    // ten instead of moving the old one.
    Set("startStation", std::optional<double>());
    EXPECT_TRUE(Map().empty());
    Set("startStation", std::optional<double>(40.0));
    EXPECT_EQ(Map(), (std::vector<Entry> {{40, 50, 0.0}}));
    Set("endStation", std::optional<double>());
    EXPECT_TRUE(Map().empty());
    // No map means no quantity at all, which differs from a quantity of 0 held over a range.
    EXPECT_EQ(task->GetQuantity(), std::nullopt);
}

// With an amount present, densities are scaled by new over old: 200 to 300 is a factor of 1.5.
// With none, the amount is spread over the covered length without gaps: 300 over 200 stations is
// 1.5.
TEST_F(QuantityEdits, QuantityScalesOrSpreadsTheAmounts)
{
    struct Case {
        const char* name;
        std::vector<Entry> before;
        double quantity;
        std::vector<Entry> after;
    };
    const std::vector<Case> cases {
        {"a gap counts for nothing", {{0, 100, 0.0}, {200, 300, 0.0}}, 300, {{0, 100, 1.5}, {200, 300, 1.5}}},
        {"the shape is kept", {{0, 50, 1.0}, {50, 100, 3.0}}, 300, {{0, 50, 1.5}, {50, 100, 4.5}}},
        {"zero densities stay zero", {{0, 50, 2.0}, {50, 100, 0.0}}, 50, {{0, 50, 1.0}, {50, 100, 0.0}}},
        {"to nothing", {{0, 50, 2.0}}, 0, {{0, 50, 0.0}}},
        {"from nothing to nothing", {{0, 50, 0.0}}, 0, {{0, 50, 0.0}}},
        {"a first amount lies on the stations Section A's tasks cover", {}, 1000, {{0, 500, 2.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.before);
        Set("quantity", std::optional<double>(c.quantity));
        ExpectMap(Map(), c.after);
    }
    Set("quantity", std::optional<double>());
    EXPECT_TRUE(Map().empty());
}

TEST_F(QuantityEdits, AFirstQuantityWithoutAnyRangeLiesOnZeroToOne)
{
    Location* bare = nullptr;
    Edit([&] {
        // The new location has no other tasks whose stations could supply a range.
        bare = serialization::Create<Location>(static_cast<Object*>(document->GetProject().rootLocation()));
        SetByName(*task, "location", bare);
    });
    Set("quantity", std::optional<double>(7.0));
    EXPECT_EQ(Map(), (std::vector<Entry> {{0, 1, 7.0}}));
}

TEST_F(QuantityEdits, BadQuantitiesAreRefusedAndSumTasksIgnoreThem)
{
    Hold({{0, 100, 1.0}});
    const std::string saved = document->Save();
    for (double quantity : {-1.0, -1e-12, NaN}) {
        // Here the exception does pass through Edit, unlike a refusal caught within the
        // transaction. Even -1e-12 is refused, so there is no tolerance below zero.
        EXPECT_EQ(CodeOf([&] { Edit([&] { task->SetQuantity(quantity); }); }), ExceptionCode::NEGATIVE) << quantity;
    }
    EXPECT_EQ(document->Save(), saved);

    Task* child = nullptr;
    // A child turns the task into a sum task. SetQuantity then neither changes the stored map nor
    // hands the amount down.
    Edit([&] { child = serialization::Create<Task>(*task, sample.rock, sample.sectionA); });
    ASSERT_TRUE(task->IsSumTask());
    const std::vector<Entry> stored = Map();
    Edit([&] { task->SetQuantity(50.0); });
    EXPECT_EQ(Map(), stored);
    EXPECT_EQ(child->GetQuantity(), std::nullopt);
}

TEST_F(QuantityEdits, QuantityKeepsAnAutomaticDuration)
{
    Resource* digger = nullptr;
    Edit([&] {
        digger = serialization::Create<Resource>(static_cast<Object*>(&document->GetProject()));
        // Ten units per hour, given per second, so the 10 units added next take one hour, 25 take
        // 2.5 and 5 take half an hour.
        digger->SetProductionRate(*sample.rock, 10.0 / 3600);
        task->Add(0, 100, 10, false);
        task->SetResourceUnits(*digger, 1.0);
    });
    ASSERT_TRUE(task->autoDuration());
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(1.0));
    Set("quantity", std::optional<double>(25.0));
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(2.5));
    Edit([&] { task->Replace(0, 100, 0, 50, 5, false); });
    EXPECT_EQ(task->duration(), date::TimeDuration::FromHours(0.5));
}

TEST_F(QuantityEdits, CompanionsShowThePlainValuesInTheirUnits)
{
    Hold({{100, 200, 5.0}});
    Edit([&] {
        SetByName(*task, "maximumHaulDistance", std::optional<double>(800.0));
        SetByName(*task, "offset", 12.0);
        SetByName(*task, "actuals", Task::Actuals {{100, 110, 40, date::Date(2024, 5, 6, 8), date::Date(2024, 5, 6, 9)}});
        SetByName(*task, "duration", date::TimeDuration::FromHours(10.0));
    });
    struct Case {
        const char* property;
        double value;
        const char* unit;
        bool withMaterial;
    };
    // The map gives 500 units centred at 150. The actual of 40 leaves 460 remaining, and 500 over
    // the ten hours set above gives 50 per hour. Amounts and rates carry the material, lengths do
    // not.
    const std::vector<Case> cases {
        {"quantity_u", 500, "m3", true},
        {"hauledQuantity_u", 0, "m3", true},
        {"unhauledQuantity_u", 500, "m3", true},
        {"actualQuantity_u", 40, "m3", true},
        {"remainingQuantity_u", 460, "m3", true},
        {"startStation_u", 100, "m", false},
        {"endStation_u", 200, "m", false},
        {"centerOfMass_u", 150, "m", false},
        {"maximumHaulDistance_u", 800, "m", false},
        {"offset_u", 12, "m", false},
        {"productionPerHour_u", 50, "m3/h", true},
    };
    for (const Case& c : cases) {
        const Quantity shown = GetByName<Quantity>(*task, c.property);
        ASSERT_TRUE(shown.IsValid()) << c.property;
        EXPECT_DOUBLE_EQ(shown.GetAmount(), c.value) << c.property;
        EXPECT_EQ(shown.GetUnit(), c.unit) << c.property;
        EXPECT_EQ(shown.GetMaterial(), c.withMaterial ? sample.rock : nullptr) << c.property;
    }

    // Clearing the quantity empties the map, which takes both stations and the centre of mass with
    // it.
    Set("quantity", std::optional<double>());
    Set("maximumHaulDistance", std::optional<double>());
    for (const char* property :
        {"quantity_u", "startStation_u", "endStation_u", "centerOfMass_u", "maximumHaulDistance_u"}) {
        EXPECT_FALSE(GetByName<Quantity>(*task, property).IsValid()) << property;
    }
    EXPECT_TRUE(GetByName<Quantity>(*task, "offset_u").IsValid()) << "the offset is always set";
}
