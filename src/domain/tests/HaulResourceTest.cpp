/*
 * Exercises a truck of the sample project through its named properties: speed and its view in user
 * units, extra duration, capacities per material, distance limit and suitable road classes. Writes
 * go through document edits, and refused ones are checked both for their exception code and for
 * the value that must survive. Later tests cover undo, change recording, saving and cloning, where
 * the truck has to keep following the materials its capacities refer to.
 */
#include "SampleProject.h"

#include "domain/HaulResource.h"
#include "domain/SpeedUnit.h"
#include "serialization/HistoryManager.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// The order of members matters: the sample is filled while the document is made, and the project
// is taken from that document.
struct HaulResourceFixture : ::testing::Test {
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    HaulResource* truck = nullptr;

    void SetUp() override
    {
        Edit([&] { truck = serialization::Create<HaulResource>(static_cast<Object*>(&project)); });
    }

    // Each call is one step for Undo, so what a test wants to undo separately needs its own Edit.
    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }
    void SetLengthUnit(const std::string& unit)
    {
        // A failing ASSERT leaves only this lambda; the test itself runs on.
        Edit([&] { ASSERT_TRUE(SetByName(project, "lengthUnit", unit)); });
    }
};

} // namespace

TEST_F(HaulResourceFixture, NewTruckHasTheDefaults)
{
    // Speed is stored per second: 100/9 m/s times 3.6 is 40 km/h.
    EXPECT_DOUBLE_EQ(truck->speed(), 100.0 / 9.0);
    EXPECT_EQ(truck->extraDuration(), date::TimeDuration::FromSeconds(0));
    EXPECT_TRUE(truck->capacities().empty());
    EXPECT_TRUE(truck->suitable());
    EXPECT_FALSE(truck->maxDistance().has_value());
    EXPECT_TRUE(truck->exceptions().empty());
    EXPECT_TRUE(truck->IsCloneable());
    EXPECT_EQ(project.GetHaulResources(), std::vector<HaulResource*>{truck});
}

TEST_F(HaulResourceFixture, SpeedShowsInTheProjectsSpeedUnit)
{
    struct Case {
        const char* lengthUnit;
        const char* speedUnit;
        double shown;
    };
    // Only the length unit changes between the cases; the stored 100/9 stays and is read as that
    // many length units per second. In feet it shows as 100/9 * 0.681818, about 7.58 mph, while km
    // has no hourly unit and shows the stored number.
    for (const Case& c : {Case {"m", "km/h", 40.0}, Case {"ft", "mph", 100.0 / 9.0 * 0.681818},
             Case {"yd", "mph", 100.0 / 9.0 * 2.04545}, Case {"km", "km/s", 100.0 / 9.0},
             Case {"", "-/s", 100.0 / 9.0}}) {
        SetLengthUnit(c.lengthUnit);
        EXPECT_EQ(GetSpeedUnit(project).unit, c.speedUnit) << c.lengthUnit;
        EXPECT_NEAR(GetByName<double>(*truck, "speedInUserUnit"), c.shown, 1e-9) << c.lengthUnit;
        const Quantity shown = GetByName<Quantity>(*truck, "speedInUserUnit_u");
        EXPECT_EQ(shown.GetUnit(), c.speedUnit);
        EXPECT_NEAR(shown.GetAmount(), c.shown, 1e-9);
    }
    // 0.681818 * 44 is 29.999992, while the exact ratio would give 30; the 1e-9 bound tells them
    // apart.
    EXPECT_NEAR(GetSpeedUnit("ft").factor * 44.0, 29.999992, 1e-9) << "the rounded factor, not 3600/5280";
}

TEST_F(HaulResourceFixture, SpeedWrittenInUserUnitIsStoredPerSecond)
{
    SetLengthUnit("ft");
    Edit([&] { EXPECT_TRUE(SetByName(*truck, "speedInUserUnit", 30.0)); });
    // Writing divides by the same rounded factor that reading multiplies by, so 30 mph becomes
    // about 44.0000117 ft/s and reads back as 30.
    EXPECT_DOUBLE_EQ(truck->speed(), 30.0 / 0.681818);
    EXPECT_NE(truck->speed(), 44.0);

    SetLengthUnit("m");
    // 72 km/h divided by 3.6 is 20 m/s.
    Edit([&] { EXPECT_TRUE(SetByName(*truck, "speedInUserUnit_u", Quantity(72.0, "km/h"))); });
    EXPECT_DOUBLE_EQ(truck->speed(), 20.0);
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, "speedInUserUnit_u", Quantity(72.0, "m")); }); }),
        ExceptionCode::INCOMPATIBLE_UNITS)
        << "a length is no speed";
    // An empty quantity is accepted and ignored here, unlike for maxDistance_u, where it clears
    // the limit.
    Edit([&] { EXPECT_TRUE(SetByName(*truck, "speedInUserUnit_u", Quantity())); });
    EXPECT_DOUBLE_EQ(truck->speed(), 20.0) << "no value leaves the speed";
}

TEST_F(HaulResourceFixture, SpeedMustBePositive)
{
    for (const char* property : {"speed", "speedInUserUnit"}) {
        // 1e-10 is above zero but still refused, so the check treats tiny speeds as zero.
        for (double value : {0.0, 1e-10, -3.0}) {
            EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, property, value); }); }),
                ExceptionCode::NEGATIVE_OR_ZERO)
                << property << " " << value;
            EXPECT_DOUBLE_EQ(truck->speed(), 100.0 / 9.0);
        }
    }
}

TEST_F(HaulResourceFixture, ExtraDurationRefusesNegativeAndMissingDurations)
{
    // A value other than the default is stored first, so the last check can tell a kept duration
    // from a reset one.
    Edit([&] { EXPECT_TRUE(SetByName(*truck, "extraDuration", date::TimeDuration::FromSeconds(600))); });
    EXPECT_EQ(truck->extraDuration(), date::TimeDuration::FromSeconds(600));
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, "extraDuration", date::TimeDuration::FromSeconds(-1)); }); }),
        ExceptionCode::NEGATIVE);
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, "extraDuration", date::TimeDuration()); }); }),
        ExceptionCode::IS_NULL)
        << "not-a-date-time would make every truck count meaningless";
    EXPECT_EQ(truck->extraDuration(), date::TimeDuration::FromSeconds(600));
}

TEST_F(HaulResourceFixture, CapacitiesAreAllPositiveOrNoneChanges)
{
    Edit([&] { truck->SetCapacities({{sample.rock, 10.0}}); });
    // Only the fill entry is bad. Rock would move from 10 to 12 if entries were applied one by
    // one, so the whole map has to be checked before it is stored.
    const HaulResource::Capacities bad {{sample.rock, 12.0}, {sample.fill, 0.0}};
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, "capacities", bad); }); }), ExceptionCode::NEGATIVE_OR_ZERO);
    EXPECT_EQ(truck->capacities(), (HaulResource::Capacities {{sample.rock, 10.0}}));
    EXPECT_TRUE(truck->HasCapacity(*sample.rock));
    EXPECT_EQ(truck->GetCapacity(*sample.rock), 10.0);
    EXPECT_FALSE(truck->HasCapacity(*sample.fill));
    // No capacity reads as 0.0, which cannot be mistaken for a stored one because the property
    // refuses zero.
    EXPECT_EQ(truck->GetCapacity(*sample.fill), 0.0);
}

TEST_F(HaulResourceFixture, DestroyedMaterialLeavesTheCapacities)
{
    Material* clay = nullptr;
    Edit([&] {
        clay = serialization::Create<Material>(static_cast<Object*>(&project));
        truck->SetCapacities({{sample.rock, 10.0}, {clay, 8.0}});
    });
    // Destroyed in an edit of its own, so that the Undo below brings back the material and its
    // capacity entry but not the truck's earlier state.
    Edit([&] { clay->Destroy(); });
    EXPECT_EQ(truck->capacities(), (HaulResource::Capacities {{sample.rock, 10.0}}));
    document->Undo();
    ASSERT_EQ(truck->capacities().size(), 2u);
    ASSERT_NO_THROW(document->CheckObjects());
    // The restored truck watches the restored material again.
    const Material* restored = nullptr;
    // The restored material is looked up in the truck's own map instead of through clay, which
    // pointed at the object before it was destroyed.
    for (const auto& entry : truck->capacities()) {
        if (entry.first != sample.rock) {
            restored = entry.first;
        }
    }
    Edit([&] { const_cast<Material*>(restored)->Destroy(); });
    EXPECT_EQ(truck->capacities().size(), 1u);
}

TEST_F(HaulResourceFixture, DistanceLimitOfZeroOrLessIsNoLimit)
{
    for (double limit : {0.0, -5.0}) {
        // Puts a real limit in place before each write; otherwise the missing limit afterwards
        // would prove nothing.
        Edit([&] { truck->GetProperty("maxDistance")->SetValue(std::any(std::optional<double>(300.0))); });
        Edit([&] { EXPECT_TRUE(SetByName(*truck, "maxDistance", std::optional<double>(limit))); });
        EXPECT_FALSE(truck->maxDistance().has_value()) << limit;
        EXPECT_FALSE(GetByName<Quantity>(*truck, "maxDistance_u").IsValid());
    }
    Edit([&] { EXPECT_TRUE(SetByName(*truck, "maxDistance_u", Quantity(2.0, "km"))); });
    EXPECT_EQ(truck->maxDistance(), std::optional<double>(2000.0));
    // The limit reads back in the project's length unit, not in the unit it was written in.
    EXPECT_EQ(GetByName<Quantity>(*truck, "maxDistance_u"), Quantity(2000.0, "m"));
}

TEST_F(HaulResourceFixture, DistanceLimitInAWrongUnitIsRefusedAndKept)
{
    Edit([&] { SetByName(*truck, "maxDistance", std::optional<double>(500.0)); });
    // Tonnes cannot be converted to a length, so the write throws and the 500 stays, whereas an
    // empty quantity is a valid way to remove the limit.
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*truck, "maxDistance_u", Quantity(3.0, "t")); }); }),
        ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_EQ(truck->maxDistance(), std::optional<double>(500.0)) << "a wrong unit must not clear the limit";
    Edit([&] { SetByName(*truck, "maxDistance_u", Quantity()); });
    EXPECT_FALSE(truck->maxDistance().has_value()) << "no value clears it";
}

TEST_F(HaulResourceFixture, RoadClassesDecideWhereTheTruckDrives)
{
    // The suitable flag is the answer for road classes that are not listed, and the exceptions
    // turn it round for those that are. With suitable true and "Gravel" listed, a "Gravel" road is
    // refused but a "gravel" road is allowed, since names are compared by case.
    struct Case {
        bool suitable;
        HaulResource::Exceptions exceptions;
        const char* roadClass;
        bool expected;
    };
    const Case cases[] = {
        {false, {}, "", false},
        {false, {}, "Gravel", false},
        {true, {}, "", true},
        {true, {}, "Gravel", true},
        {true, {"Gravel"}, "Gravel", false},
        {true, {"Gravel"}, "gravel", true},
        {false, {"Gravel"}, "Gravel", true},
        {false, {"Gravel"}, "Paved", false},
        {false, {""}, "", true},
    };
    for (const Case& c : cases) {
        Edit([&] {
            SetByName(*truck, "suitable", c.suitable);
            SetByName(*truck, "exceptions", c.exceptions);
            SetByName(*sample.road, "roadClass", std::string(c.roadClass));
        });
        EXPECT_EQ(truck->IsSuitable(*sample.road), c.expected) << c.suitable << " '" << c.roadClass << "'";
    }
}

TEST_F(HaulResourceFixture, EqualValueRecordsNoChange)
{
    Edit([&] { truck->SetCapacities({{sample.rock, 10.0}}); });
    // Opened directly instead of through Edit, so the pending changes can be inspected while the
    // transaction is still running.
    serialization::Transaction transaction(document->GetManager().GetTransactionManager());
    EXPECT_TRUE(SetByName(*truck, "speed", 100.0 / 9.0));
    EXPECT_TRUE(SetByName(*truck, "capacities", HaulResource::Capacities {{sample.rock, 10.0}}));
    EXPECT_TRUE(SetByName(*truck, "suitable", true));
    EXPECT_TRUE(SetByName(*truck, "maxDistance", std::optional<double>()));
    // The sample counts in metres, so 40 km/h converts back to the stored 100/9 and must count as
    // equal.
    EXPECT_TRUE(SetByName(*truck, "speedInUserUnit", 40.0));
    EXPECT_FALSE(document->GetManager().GetHistoryManager().IsChangesPending());
}

TEST_F(HaulResourceFixture, SavedAndOpenedWithAColour)
{
    // Sets values that differ from a new truck's defaults, so a property lost in saving would
    // show. The colour is left unset on purpose for the checks further down.
    Edit([&] {
        truck->SetName("Dumper");
        truck->SetCapacities({{sample.rock, 10.0}});
        SetByName(*truck, "extraDuration", date::TimeDuration::FromSeconds(300));
        SetByName(*truck, "maxDistance", std::optional<double>(1500.0));
        SetByName(*truck, "exceptions", HaulResource::Exceptions {"Paved", "Gravel"});
        SetByName(*truck, "suitable", false);
        SetByName(*truck, "speed", 12.5);
    });
    const std::string saved = document->Save();
    EXPECT_EQ(saved.find("<speedInUserUnit"), std::string::npos) << "computed views are not stored";
    const auto opened = Document::Open(saved);
    const auto trucks = FindObjects<HaulResource>(opened->GetManager());
    ASSERT_EQ(trucks.size(), 1u);
    const HaulResource& copy = *trucks.front();
    EXPECT_EQ(copy.speed(), 12.5);
    EXPECT_EQ(copy.extraDuration(), date::TimeDuration::FromSeconds(300));
    EXPECT_EQ(copy.maxDistance(), std::optional<double>(1500.0));
    // Written as Paved, Gravel and compared as Gravel, Paved: the order of exceptions carries no
    // meaning.
    EXPECT_EQ(copy.exceptions(), (HaulResource::Exceptions {"Gravel", "Paved"}));
    EXPECT_FALSE(copy.suitable());
    ASSERT_EQ(copy.capacities().size(), 1u);
    // Compared by name, because the opened document has material objects of its own and
    // sample.rock belongs to the first one.
    EXPECT_EQ(copy.capacities().begin()->first->GetName(), "Rock");
    const auto color = copy.GetProperty("color");
    ASSERT_NE(color, nullptr) << "a truck read without a colour gets one";
    const auto value = std::any_cast<serialization::Color>(color->GetValue()).GetValue();
    EXPECT_EQ(value >> 24, 0u) << "alpha byte 0";

    // A second round of saving and opening compares the colour given at the first opening with the
    // one read now, so a colour chosen anew at each opening would be noticed.
    const std::string again = opened->Save();
    const auto reopened = Document::Open(again);
    EXPECT_EQ(std::any_cast<serialization::Color>(
                  FindObjects<HaulResource>(reopened->GetManager()).front()->GetProperty("color")->GetValue()),
        std::any_cast<serialization::Color>(color->GetValue()))
        << "a stored colour is kept";
}

TEST_F(HaulResourceFixture, CloneCopiesTheStoredValues)
{
    HaulResource* copy = nullptr;
    Edit([&] {
        truck->SetCapacities({{sample.rock, 10.0}});
        SetByName(*truck, "maxDistance", std::optional<double>(800.0));
        copy = static_cast<HaulResource*>(truck->Clone());
    });
    EXPECT_EQ(copy->capacities(), truck->capacities());
    EXPECT_EQ(copy->maxDistance(), truck->maxDistance());
    EXPECT_EQ(copy->parent(), &project);
    // Copying the map alone would leave the clone with a pointer to a destroyed material; its
    // entry has to go as the original's does.
    Edit([&] { sample.rock->Destroy(); });
    EXPECT_TRUE(copy->capacities().empty()) << "the copy watches its materials too";
}
