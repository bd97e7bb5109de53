/*
 * Checks how a haul is divided when one of its tasks is cut at a station, and how many trucks a
 * haul needs. A split test creates the haul, cuts the task's intervals, creates a part task for
 * the rest and then calls SplitAtStation, which shares the quantity by what the two tasks hold on
 * each side. The truck tests turn distance, speed, loading time and work time into a number of
 * trucks and follow it into the resource usage. Results are read back from the source task's
 * children and the destination's incoming hauls.
 */
#include "HaulFixture.h"

#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "domain/ResourceUsage.h"

#include <cmath>
#include <tuple>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Interval = boost::icl::interval<double>;

// The cut task split at a station as the task split leaves it: the cut keeps
// its quantities before the station, a new part task takes those after it.
struct HaulSplitFixture : HaulFixture {
    Task* part = nullptr;

    // Varies only the source range and the quantity. The destination range of 0 to 100, the
    // distance of 400, the route and the times are fixed, so a test can tell which values a split
    // on the source side has to leave alone.
    Haul* MakeSourceHaul(double start, double center, double end, double quantity)
    {
        Haul* haul = nullptr;
        Edit([&] {
            haul = serialization::Create<Haul>(*sample.cutTask, start, center, end, *sample.fillTask, 0.0, 50.0, 100.0,
                quantity, *sample.rock, nullptr, 400.0, route, date::Date(2024, 5, 7, 7), date::Date(2024, 5, 8, 15),
                true);
        });
        return haul;
    }

    // Must run before SplitAtStation, because the shares follow from the intervals of both tasks.
    // The ranges are right-open, so the station itself belongs to the part only. With station 40
    // and density 10 the cut task keeps 400 and the part takes 4600. A density of 0 gives ranges
    // that exist but hold nothing.
    void Split(double station, double density = 10.0)
    {
        Edit([&] {
            Task::Intervals before;
            Task::Intervals after;
            before.add({Interval::right_open(0.0, station), density});
            after.add({Interval::right_open(station, 500.0), density});
            SetByName(*sample.cutTask, "intervals", before);
            part = serialization::Create<Task>(*project.rootTask(), sample.rock, sample.sectionA, after);
        });
    }

    // A haul is a child of its source task, so this tells where a piece starts and not where it
    // leads. Other kinds of children are skipped before the cast. The result keeps the order of
    // the children, which the tests rely on when they index it.
    std::vector<Haul*> HaulsFrom(const Task& task)
    {
        std::vector<Haul*> result;
        for (Object* child : task.children()) {
            if (child->IsKindOf(Haul::ClassId())) {
                result.push_back(static_cast<Haul*>(child));
            }
        }
        return result;
    }
};

} // namespace

TEST_F(HaulSplitFixture, SplitInsideTheRangeSharesByAmount)
{
    // At density 10 the source range holds 400 before station 40 and 600 after it, so the 1000
    // hauled divide in the same ratio. Each centre lands in the middle of its piece: 20 for 0 to
    // 40 and 70 for 40 to 100.
    Haul* haul = MakeSourceHaul(0.0, 50.0, 100.0, 1000.0);
    Split(40.0);
    Edit([&] { haul->SplitAtStation(40.0, true, *part); });
    ASSERT_EQ(Hauls().size(), 2u);
    const auto first = HaulsFrom(*sample.cutTask);
    const auto second = HaulsFrom(*part);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]->sourceStartStation(), 0.0);
    EXPECT_DOUBLE_EQ(first[0]->sourceCenterStation(), 20.0);
    EXPECT_EQ(first[0]->sourceEndStation(), 40.0);
    EXPECT_DOUBLE_EQ(first[0]->quantity(), 400.0);
    EXPECT_EQ(second[0]->sourceStartStation(), 40.0);
    EXPECT_DOUBLE_EQ(second[0]->sourceCenterStation(), 70.0);
    EXPECT_EQ(second[0]->sourceEndStation(), 100.0);
    EXPECT_DOUBLE_EQ(second[0]->quantity(), 600.0);
    // Only the source side was cut, so both pieces keep the whole destination range, the route,
    // the distance and the calculated flag.
    for (const Haul* piece : {first[0], second[0]}) {
        EXPECT_EQ(piece->destination(), sample.fillTask);
        EXPECT_EQ(piece->destinationCenterStation(), 50.0);
        EXPECT_EQ(piece->distance(), 400.0);
        EXPECT_EQ(piece->route(), route);
        EXPECT_TRUE(piece->calculated());
        EXPECT_DOUBLE_EQ(piece->destinationQuantity(), piece->quantity()) << "made anew by the constructor";
        EXPECT_TRUE(Lists(sample.fillTask->incomingHauls(), piece));
    }
    // Exactly two entries: the haul that was split must not stay behind as a third one in the
    // destination's list.
    EXPECT_EQ(sample.fillTask->incomingHauls().size(), 2u);
    ASSERT_NO_THROW(document->CheckObjects());
}

TEST_F(HaulSplitFixture, SplitAtOrOutsideTheEnds)
{
    // The haul covers 100 to 200 and the tasks are cut at 250, so the part holds nothing in the
    // haul's range. A share by amount could give the part nothing here, so the station's place
    // relative to the haul's ends has to decide.
    Haul* haul = MakeSourceHaul(100.0, 150.0, 200.0, 300.0);
    Split(250.0);
    // At the end, a hair past it and well past it, nothing of the haul lies beyond the station.
    // The comparison is by pointer: the same object must remain, and the next split uses it again.
    for (double station : {200.0, 200.0 + 1e-10, 260.0}) {
        Edit([&] { haul->SplitAtStation(station, true, *part); });
        EXPECT_EQ(HaulsFrom(*sample.cutTask), std::vector<Haul*> {haul}) << station;
    }
    // A station at the start leaves nothing before it, so the haul goes over to the part whole,
    // with its stations, centre and quantity unchanged.
    Edit([&] { haul->SplitAtStation(100.0, true, *part); });
    EXPECT_TRUE(HaulsFrom(*sample.cutTask).empty());
    const auto moved = HaulsFrom(*part);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]->sourceStartStation(), 100.0);
    EXPECT_EQ(moved[0]->sourceCenterStation(), 150.0);
    EXPECT_EQ(moved[0]->sourceEndStation(), 200.0);
    EXPECT_EQ(moved[0]->quantity(), 300.0);
    EXPECT_EQ(moved[0]->destination(), sample.fillTask);
}

TEST_F(HaulSplitFixture, RangeWithoutAmountSplitsByLength)
{
    // With density 0 on both sides there are no amounts to form a ratio from, so length decides:
    // 25 of 100 gives 250 and the other 75 give 750.
    Haul* haul = MakeSourceHaul(0.0, 50.0, 100.0, 1000.0);
    Split(25.0, 0.0);
    Edit([&] { haul->SplitAtStation(25.0, true, *part); });
    const auto first = HaulsFrom(*sample.cutTask);
    const auto second = HaulsFrom(*part);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(first[0]->quantity(), 250.0);
    EXPECT_DOUBLE_EQ(second[0]->quantity(), 750.0);
    EXPECT_DOUBLE_EQ(first[0]->sourceCenterStation(), 12.5);
    EXPECT_DOUBLE_EQ(second[0]->sourceCenterStation(), 62.5) << "the middle of the part's covered range";
}

TEST_F(HaulSplitFixture, DestinationSideSplit)
{
    Task* fillPart = nullptr;
    const Haul* haul = MakeSourceHaul(0.0, 50.0, 100.0, 1000.0);
    // The fill holds 80 * 12.5 = 1000 before the station and 20 * 12.5 = 250 after it within the
    // haul's range, so 1000 divides into 800 and 200. Passing false to SplitAtStation selects the
    // destination side, so the part passed in is a part of the fill task.
    Edit([&] {
        Task::Intervals before;
        Task::Intervals after;
        before.add({Interval::right_open(0.0, 80.0), 12.5});
        after.add({Interval::right_open(80.0, 400.0), 12.5});
        SetByName(*sample.fillTask, "intervals", before);
        fillPart = serialization::Create<Task>(*project.rootTask(), sample.fill, sample.sectionB, after);
        const_cast<Haul*>(haul)->SplitAtStation(80.0, false, *fillPart);
    });
    // Both pieces still start from the cut task, so both are among its children, with the piece
    // before the station first. The second centre, 90, is the middle of 80 to 100.
    const auto pieces = HaulsFrom(*sample.cutTask);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->destination(), sample.fillTask);
    EXPECT_EQ(pieces[0]->destinationEndStation(), 80.0);
    EXPECT_DOUBLE_EQ(pieces[0]->quantity(), 800.0);
    EXPECT_EQ(pieces[1]->destination(), fillPart);
    EXPECT_DOUBLE_EQ(pieces[1]->destinationCenterStation(), 90.0);
    EXPECT_DOUBLE_EQ(pieces[1]->quantity(), 200.0);
    EXPECT_EQ(pieces[1]->sourceCenterStation(), 50.0) << "the source side stays as it was";
    EXPECT_TRUE(Lists(fillPart->incomingHauls(), pieces[1]));
}

// A side of the station without amounts gets no haul of nothing: the other
// side takes the haul whole, within its own part of the range. A side
// without any interval has its centre in the middle of its part.
TEST_F(HaulSplitFixture, ASideWithoutAmountLeavesTheWholeHaulToTheOther)
{
    // Each case gives the intervals of both tasks separately, so that one side can be empty while
    // the other is not. The station is 40 in each of them.
    struct Case {
        const char* name;
        double haulStart, haulCenter, haulEnd;
        Task::Intervals cutKeeps;
        Task::Intervals partTakes;
        // Per remaining haul: on the part, stations, quantity.
        std::vector<std::tuple<bool, double, double, double, double>> expected;
    };
    // Builds intervals from triples of lower end, upper end and density.
    const auto map = [](std::initializer_list<std::tuple<double, double, double>> entries) {
        Task::Intervals result;
        for (const auto& [lower, upper, density] : entries) {
            result.add({Interval::right_open(lower, upper), density});
        }
        return result;
    };
    // In the first two cases one side has density 0, so the other takes all 1000 but only its own
    // stretch. In the third the cut task has no interval between 10 and 40 and the part holds no
    // amount, so length decides: 30 of 90 is a third. The centre 25 is the middle of 10 to 40.
    const std::vector<Case> cases {
        {"nothing beyond the station", 0.0, 50.0, 100.0, map({{0.0, 40.0, 10.0}}), map({{40.0, 500.0, 0.0}}),
            {{false, 0.0, 20.0, 40.0, 1000.0}}},
        {"nothing before the station", 0.0, 50.0, 100.0, map({{0.0, 40.0, 0.0}}), map({{40.0, 500.0, 10.0}}),
            {{true, 40.0, 70.0, 100.0, 1000.0}}},
        {"no interval before the station", 10.0, 55.0, 100.0, map({{0.0, 5.0, 0.0}}), map({{40.0, 500.0, 0.0}}),
            {{false, 10.0, 25.0, 40.0, 1000.0 / 3.0}, {true, 40.0, 70.0, 100.0, 2000.0 / 3.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Haul* haul = MakeSourceHaul(c.haulStart, c.haulCenter, c.haulEnd, 1000.0);
        Edit([&] {
            SetByName(*sample.cutTask, "intervals", c.cutKeeps);
            part = serialization::Create<Task>(*project.rootTask(), sample.rock, sample.sectionA, c.partTakes);
        });
        ASSERT_NO_THROW(Edit([&] { haul->SplitAtStation(40.0, true, *part); }));
        std::vector<Haul*> pieces = HaulsFrom(*sample.cutTask);
        const std::vector<Haul*> moved = HaulsFrom(*part);
        // Pieces left on the cut task come first and those on the part follow, the order in which
        // the expected entries are written.
        pieces.insert(pieces.end(), moved.begin(), moved.end());
        ASSERT_EQ(pieces.size(), c.expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto& [onPart, start, center, end, quantity] = c.expected[i];
            EXPECT_EQ(pieces[i]->source(), onPart ? part : sample.cutTask) << i;
            EXPECT_DOUBLE_EQ(pieces[i]->sourceStartStation(), start) << i;
            EXPECT_DOUBLE_EQ(pieces[i]->sourceCenterStation(), center) << i;
            EXPECT_DOUBLE_EQ(pieces[i]->sourceEndStation(), end) << i;
            EXPECT_DOUBLE_EQ(pieces[i]->quantity(), quantity) << i;
            EXPECT_EQ(pieces[i]->destination(), sample.fillTask) << i;
        }
        ASSERT_NO_THROW(document->CheckObjects());
        // The fixture is shared by the cases, so the pieces and the part have to go, or the next
        // case would find these hauls among the cut task's children.
        Edit([&] {
            for (Haul* piece : pieces) {
                piece->Destroy();
            }
            part->Destroy();
        });
    }
}

namespace {

// A truck of capacity 10 at speed 10, with 600 s of loading per trip.
struct TruckFixture : HaulFixture {
    HaulResource* truck = nullptr;

    TruckFixture()
    {
        Edit([&] {
            truck = serialization::Create<HaulResource>(static_cast<Object*>(&project));
            truck->SetCapacities({{sample.rock, 10.0}});
            SetByName(*truck, "speed", 10.0);
            SetByName(*truck, "extraDuration", date::TimeDuration::FromSeconds(600));
        });
    }

    // 10 hours of work: Monday 07:00 to 15:00 and Tuesday 07:00 to 09:00.
    Haul* MakeTimedHaul(double distance, double quantity = 1000.0)
    {
        Haul* haul = nullptr;
        Edit([&] {
            haul = serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0,
                quantity, *sample.rock, nullptr, distance, route, date::Date(2024, 5, 6, 7), date::Date(2024, 5, 7, 9),
                false);
        });
        return haul;
    }
};

} // namespace

TEST_F(TruckFixture, TrucksFollowFromTripsInTheWorkTime)
{
    // A trip is 5000 out and 5000 back at speed 10, which is 1000 s, plus 600 s of loading. The
    // 36000 s of work time hold 22.5 trips of 10, so one truck moves 225 and 1000 needs 4.44
    // trucks, rounded up to 5.
    EXPECT_EQ(MakeTimedHaul(5000.0)->GetHaulResourceUnits(*truck), 5.0) << "1600 s a trip, 225 a truck";
    // These two sit on the rounding edge. That 225 still fits one truck shows that the half trip
    // counts; 22 full trips would move only 220.
    EXPECT_EQ(MakeTimedHaul(5000.0, 225.0)->GetHaulResourceUnits(*truck), 1.0);
    EXPECT_EQ(MakeTimedHaul(5000.0, 226.0)->GetHaulResourceUnits(*truck), 2.0);
    EXPECT_EQ(MakeHaul()->GetHaulResourceUnits(*truck), 0.0) << "no times";

    // The haul runs from Saturday to Sunday, so its span has a length but contains no work time to
    // divide by. The answer is one truck, unlike the 0 of a haul without times.
    Haul* weekend = nullptr;
    Edit([&] {
        weekend = serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0,
            10.0, *sample.rock, nullptr, 400.0, route, date::Date(2024, 5, 11, 8), date::Date(2024, 5, 12, 8), false);
    });
    EXPECT_EQ(weekend->GetHaulResourceUnits(*truck), 1.0) << "no work time";
}

// A trip that takes no time would divide by zero; one truck moves it all.
TEST_F(TruckFixture, TripsWithoutDurationNeedOneTruck)
{
    Edit([&] { SetByName(*truck, "extraDuration", date::TimeDuration::FromSeconds(0)); });
    EXPECT_EQ(MakeTimedHaul(0.0)->GetHaulResourceUnits(*truck), 1.0);
}

TEST_F(TruckFixture, TrucksThatCannotServeTheHaulCountZero)
{
    const Haul* haul = MakeTimedHaul(5000.0);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"limit below the distance", [&] { SetByName(*truck, "maxDistance", std::optional<double>(4999.0)); }},
        {"no capacity for rock", [&] { truck->SetCapacities({{sample.fill, 10.0}}); }},
        {"source road", [&] { SetByName(*sample.sectionA, "roadClass", std::string("Paved")); }},
        {"destination road", [&] { SetByName(*sample.sectionB, "roadClass", std::string("Paved")); }},
    };
    // The exception for paved roads is set in each case, but it only matters once a section gets
    // that road class. Undo takes back both edits, and the return to 5 trucks shows that the
    // case's own edit caused the 0.
    for (const auto& [what, edit] : cases) {
        Edit([&] {
            SetByName(*truck, "exceptions", HaulResource::Exceptions {"Paved"});
            edit();
        });
        EXPECT_EQ(haul->GetHaulResourceUnits(*truck), 0.0) << what;
        document->Undo();
        // Undo may replace the truck's instance, so the pointer is fetched again. The edits
        // capture by reference and therefore use the new one in the next case.
        truck = FindObjects<HaulResource>(document->GetManager()).front();
        EXPECT_EQ(haul->GetHaulResourceUnits(*truck), 5.0) << what;
    }
    Edit([&] { SetByName(*truck, "maxDistance", std::optional<double>(5000.0)); });
    EXPECT_EQ(haul->GetHaulResourceUnits(*truck), 5.0) << "a limit equal to the distance";
}

// The trucks a haul needs count against their type over the haul's span; a
// task that is not hauled throughout uses its resources only while its
// hauls run.
TEST_F(TruckFixture, HaulsAddTheirTrucksAndTheTimeTheirTasksWork)
{
    Resource* crew = nullptr;
    // Turning mustHaul off is what ties the crew's two units to the hours in which the task's
    // hauls run.
    Edit([&] {
        sample.cutTask->AddHaulResource(*truck);
        crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        sample.cutTask->SetResourceUnits(*crew, 2.0);
        sample.cutTask->GetProperty("mustHaul")->SetValue(std::any(false));
    });
    ASSERT_TRUE(sample.rock->IsSource());
    const Haul* untimed = MakeHaul();
    const Haul* haul = MakeTimedHaul(5000.0);
    // Returns -1 when the owner has no entry or the time is outside its map, so that a missing
    // entry can be told from a recorded usage of 0.
    const auto at = [](const ResourceUsage::Usages& usages, const Object* owner, const date::Date& date) {
        const auto entry = usages.find(owner);
        if (entry == usages.end()) {
            return -1.0;
        }
        const auto found = entry->second.find(date.GetAbsoluteSeconds());
        return found == entry->second.end() ? -1.0 : found->second;
    };

    ResourceUsage::Usages trucks;
    // Usage adds up over calls: passing the same timed haul twice stands for two hauls of five
    // trucks each.
    AddHaulResourceUsage(trucks, *untimed);
    EXPECT_TRUE(trucks.empty()) << "a haul without times adds nothing";
    AddHaulResourceUsage(trucks, *haul);
    AddHaulResourceUsage(trucks, *haul);
    EXPECT_DOUBLE_EQ(at(trucks, truck, date::Date(2024, 5, 6, 8)), 10.0) << "five trucks for each of the two";
    EXPECT_DOUBLE_EQ(at(trucks, truck, date::Date(2024, 5, 7, 9)), 0.0) << "right-open; the entry covers all time";

    ResourceUsage usage(false);
    // The timed haul ends on Tuesday at 09:00, so the crew counts 2 on Monday at 08:00 and 0 on
    // Tuesday at 10:00.
    usage.AddTask(*sample.cutTask);
    ASSERT_TRUE(sample.cutTask->startTime().IsValid());
    EXPECT_DOUBLE_EQ(at(usage.GetUsages(), crew, date::Date(2024, 5, 6, 8)), 2.0) << "during the haul";
    EXPECT_DOUBLE_EQ(at(usage.GetUsages(), crew, date::Date(2024, 5, 7, 10)), 0.0) << "after it";
}
