/*
 * Checks how a resource keeps its production rates, member units, haul resources and levelling
 * switch, and how a group passes on what its members hold. The tests change one small plan through
 * Edit, so that Undo takes back a whole edit, and read refused values as exception codes through
 * CodeOf before looking at the object again to see that the old values stand. A group is read both
 * by its own stored entries and by what follows from its members. The last test goes through saved
 * text.
 */
#include "SampleProject.h"

#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "serialization/StringConversion.h"

#include <gtest/gtest.h>

#include <map>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Excavators A (rate 100 of rock) and B (rate 50 of rock), a group G
// without rates of its own, and a truck.
struct ResourceFixture : ::testing::Test {
    // Members are initialised in the order they stand: sample must exist before MakeSampleDocument
    // fills it, and document before project binds to it.
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    Resource* a = nullptr;
    Resource* b = nullptr;
    Resource* g = nullptr;
    HaulResource* truck = nullptr;

    // One edit makes the whole setting, so a single Undo in a test takes back that test's last
    // edit and leaves these objects alone. G holds two of A and one of B: 2 * 100 + 1 * 50 = 250
    // of rock.
    void SetUp() override
    {
        Edit([&] {
            a = Make("A");
            b = Make("B");
            a->SetProductionRate(*sample.rock, 100.0);
            b->SetProductionRate(*sample.rock, 50.0);
            g = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{a, 2.0}, {b, 1.0}});
            g->SetName("G");
            truck = serialization::Create<HaulResource>(static_cast<Object*>(&project));
        });
    }

    Resource* Make(const std::string& name)
    {
        auto* resource = serialization::Create<Resource>(static_cast<Object*>(&project));
        resource->SetName(name);
        return resource;
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }
};

} // namespace

TEST_F(ResourceFixture, NewResourceHasNoRatesAndNoLevellingUntilItHasMaxUnits)
{
    Resource* r = nullptr;
    Edit([&] { r = Make("R"); });
    EXPECT_TRUE(r->GetProductionRates().empty());
    EXPECT_FALSE(r->maxUnits().has_value());
    EXPECT_FALSE(GetByName<bool>(*r, "canLevel")) << "no maximum units";
    EXPECT_FALSE(r->GetProperty("canLevel")->IsEditable());
    Edit([&] { EXPECT_TRUE(SetByName(*r, "maxUnits", 3)); });
    EXPECT_EQ(r->maxUnits(), std::optional<int>(3));
    EXPECT_TRUE(GetByName<bool>(*r, "canLevel")) << "the stored switch was on all along";
    EXPECT_TRUE(r->GetProperty("canLevel")->IsEditable());

    Edit([&] { EXPECT_TRUE(SetByName(*r, "maxUnits", 0)); });
    EXPECT_FALSE(r->maxUnits().has_value()) << "0 is no limit";
    Edit([&] { SetByName(*r, "maxUnits", std::optional<int>(2)); });
    EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*r, "maxUnits", -1); }); }), ExceptionCode::NEGATIVE);
    EXPECT_EQ(r->maxUnits(), std::optional<int>(2));
    EXPECT_EQ(project.GetResources(), (std::vector<Resource*> {a, b, g, r}));
}

TEST_F(ResourceFixture, GroupSumsTheRatesOfItsMembers)
{
    EXPECT_DOUBLE_EQ(g->GetProductionRate(*sample.rock), 250.0);
    EXPECT_TRUE(g->productionRates().empty()) << "nothing of its own";
    EXPECT_DOUBLE_EQ(g->GetProductionRate(*sample.fill), 0.0);

    Resource* top = nullptr;
    Edit([&] { top = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{g, 2.0}}); });
    EXPECT_DOUBLE_EQ(top->GetProductionRate(*sample.rock), 500.0) << "groups of groups";

    // G has read its rates from A and B so far. The first rate set on it stores the sums beside
    // the new one; otherwise rock would drop from 250 to nothing once G has rates of its own.
    Edit([&] { g->SetProductionRate(*sample.fill, 10.0); });
    EXPECT_EQ(g->productionRates(), (ProductionRates {{sample.rock, 250.0}, {sample.fill, 10.0}}))
        << "the summed rates become its own";
    // Zero removes the stored rock rate. A and B still have theirs, but G no longer adds them up,
    // as fill remains its own; top follows with 2 * 10 = 20 of fill.
    Edit([&] { g->SetProductionRate(*sample.rock, 0.0); });
    EXPECT_EQ(g->GetProductionRates(), (ProductionRates {{sample.fill, 10.0}}));
    EXPECT_DOUBLE_EQ(top->GetProductionRate(*sample.fill), 20.0);
}

TEST_F(ResourceFixture, RatesMustBePositive)
{
    // The setter for one material takes zero as a removal, so it refuses negative numbers and NaN
    // with NEGATIVE. NaN needs its own case because it compares false with any number, and a plain
    // test for below zero lets it through.
    EXPECT_EQ(CodeOf([&] { Edit([&] { a->SetProductionRate(*sample.fill, -1.0); }); }), ExceptionCode::NEGATIVE);
    EXPECT_EQ(CodeOf([&] { Edit([&] { a->SetProductionRate(*sample.fill, std::nan("")); }); }), ExceptionCode::NEGATIVE);
    // The whole map knows no removal by zero, and 1e-10 counts as zero. The valid rock rate of 3
    // in the same map must not be stored either, which the 100 read at the end shows.
    for (double rate : {0.0, 1e-10, -2.0}) {
        EXPECT_EQ(CodeOf([&] {
            Edit([&] { SetByName(*a, "productionRates", ProductionRates {{sample.rock, 3.0}, {sample.fill, rate}}); });
        }),
            ExceptionCode::NEGATIVE_OR_ZERO)
            << rate;
    }
    EXPECT_EQ(a->GetProductionRates(), (ProductionRates {{sample.rock, 100.0}}));
}

TEST_F(ResourceFixture, GroupsRefuseCycles)
{
    EXPECT_EQ(CodeOf([&] { Edit([&] { a->SetResourceUnits(*g, 1.0); }); }), ExceptionCode::CIRCULAR_RESOURCE_GROUP);
    EXPECT_EQ(CodeOf([&] { Edit([&] { g->SetResourceUnits(*g, 1.0); }); }), ExceptionCode::CIRCULAR_RESOURCE_GROUP);
    Resource* top = nullptr;
    Edit([&] { top = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{g, 1.0}}); });
    EXPECT_EQ(CodeOf([&] { Edit([&] { a->SetResourceUnits(*top, 1.0); }); }), ExceptionCode::CIRCULAR_RESOURCE_GROUP)
        << "through a group of groups";
    EXPECT_EQ(CodeOf([&] {
        Edit([&] { serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{a, 0.0}}); });
    }),
        ExceptionCode::NEGATIVE_OR_ZERO);
    for (double units : {0.0, -1.0, 1e-10}) {
        EXPECT_EQ(CodeOf([&] { Edit([&] { SetByName(*g, "resourceUnits", ResourceUnits {{a, units}}); }); }),
            ExceptionCode::NEGATIVE_OR_ZERO)
            << units;
    }
    EXPECT_EQ(g->resourceUnits(), (ResourceUnits {{a, 2.0}, {b, 1.0}}));
    EXPECT_TRUE(a->resourceUnits().empty());
}

TEST_F(ResourceFixture, SingleEntriesOfZeroRemove)
{
    // SetResourceUnits with zero takes the entry out, where assigning the whole property with a
    // zero is refused. 1e-10 counts as zero here too and removes B.
    Edit([&] { g->SetResourceUnits(*a, 0.0); });
    EXPECT_EQ(g->resourceUnits(), (ResourceUnits {{b, 1.0}}));
    Edit([&] { g->SetResourceUnits(*b, 1e-10); });
    EXPECT_TRUE(g->resourceUnits().empty());
    Edit([&] { g->SetResourceUnits(*a, 2.0); });
    EXPECT_EQ(g->GetResourceUnits(*a), std::optional<double>(2.0));
    EXPECT_FALSE(g->GetResourceUnits(*b).has_value());
}

TEST_F(ResourceFixture, ExpansionLooksThroughGroups)
{
    Resource* x = nullptr;
    Resource* top = nullptr;
    // B is taken out to leave one path: top holds G, G holds A, and A holds X.
    Edit([&] {
        x = Make("X");
        g->SetResourceUnits(*b, 0.0);
        a->SetResourceUnits(*x, 3.0);
        top = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{g, 5.0}});
    });
    // Units are those given by the direct group and are not multiplied on the way down: X reads 3,
    // not 2 * 3 = 6. Production rates differ in this, as they are multiplied at each level.
    EXPECT_EQ(g->GetAllResourceUnits(true), (ResourceUnits {{a, 2.0}, {x, 3.0}}));
    EXPECT_EQ(g->GetAllResourceUnits(false), (ResourceUnits {{a, 2.0}}));
    EXPECT_EQ(top->GetAllResourceUnits(true), (ResourceUnits {{g, 5.0}, {a, 2.0}, {x, 3.0}}));
    EXPECT_TRUE(g->HasResource(*x, true));
    EXPECT_FALSE(g->HasResource(*x, false));
    EXPECT_TRUE(top->HasResource(*x, true));
}

TEST_F(ResourceFixture, TrucksOfMembersBelongToTheGroup)
{
    Edit([&] { a->AddHaulResource(*truck); });
    EXPECT_TRUE(g->HasHaulResource(*truck, true));
    EXPECT_FALSE(g->HasHaulResource(*truck, false));
    EXPECT_EQ(g->GetHaulResources(true), (HaulResources {truck}));
    EXPECT_TRUE(g->GetHaulResources(false).empty());

    const std::string before = document->Save();
    Edit([&] { a->AddHaulResource(*truck); });
    Edit([&] { b->RemoveHaulResource(*truck); });
    EXPECT_EQ(document->Save(), before) << "adding twice and removing what is not there change nothing";

    Edit([&] { truck->Destroy(); });
    EXPECT_TRUE(a->haulResources().empty());
    // One step brings back both the truck and its place in A. The count is checked rather than the
    // pointer, as undo may make a deleted object anew.
    document->Undo();
    EXPECT_EQ(a->haulResources().size(), 1u);
}

TEST_F(ResourceFixture, DestroyedMaterialLeavesTheRatesAndGroupsKeepTheRest)
{
    Resource* h = nullptr;
    Edit([&] {
        a->SetProductionRate(*sample.fill, 4.0);
        h = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{a, 2.0}, {b, 1.0}});
    });
    EXPECT_TRUE(h->productionRates().empty());
    // Until now h has read 250 of rock and 2 * 4 = 8 of fill from its members; from here it stores
    // the rock. Undo must reverse that as well, so that h ends without rates of its own and
    // follows A and B again.
    Edit([&] { sample.fill->Destroy(); });
    EXPECT_EQ(a->GetProductionRates(), (ProductionRates {{sample.rock, 100.0}}));
    EXPECT_EQ(h->productionRates(), (ProductionRates {{sample.rock, 250.0}}))
        << "the group takes its members' other rates as its own";
    document->Undo();
    EXPECT_EQ(a->GetProductionRates().size(), 2u);
    EXPECT_TRUE(h->productionRates().empty());
    ASSERT_NO_THROW(document->CheckObjects());
}

TEST_F(ResourceFixture, DestroyedMemberLeavesItsGroups)
{
    Edit([&] { a->Destroy(); });
    EXPECT_EQ(g->resourceUnits(), (ResourceUnits {{b, 1.0}}));
    EXPECT_DOUBLE_EQ(g->GetProductionRate(*sample.rock), 50.0);
}

TEST_F(ResourceFixture, MemberChangesReachWhoWatchesTheGroup)
{
    // Counts the signals, so that a missing one and a doubled one both fail. The watched object,
    // top, holds A through G, so a change has to pass two levels.
    struct Watcher : signals::Observer {
        int rates = 0;
        int units = 0;
    } watcher;
    Resource* top = nullptr;
    Edit([&] { top = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{g, 1.0}}); });
    top->GetProperty("productionRates")->GetChangedSignal().Connect(watcher, [&] { ++watcher.rates; });
    top->GetProperty("resourceUnits")->GetChangedSignal().Connect(watcher, [&] { ++watcher.units; });
    Edit([&] { a->SetProductionRate(*sample.rock, 120.0); });
    EXPECT_EQ(watcher.rates, 1);
    Resource* x = nullptr;
    // Two changes in one edit give one signal for the units. The entries of top itself stay the
    // same; its expansion gains X through G and A.
    Edit([&] {
        x = Make("X");
        a->SetResourceUnits(*x, 1.0);
    });
    EXPECT_EQ(watcher.units, 1);
}

TEST_F(ResourceFixture, CopyTakesTheValuesAsRead)
{
    Resource* copy = nullptr;
    Edit([&] {
        g->AddHaulResource(*truck);
        copy = static_cast<Resource*>(g->Clone());
    });
    EXPECT_EQ(copy->productionRates(), (ProductionRates {{sample.rock, 250.0}})) << "summed rates become own rates";
    EXPECT_EQ(copy->resourceUnits(), g->resourceUnits());
    EXPECT_EQ(copy->haulResources(), g->haulResources());
    // G has no maximum units and reads canLevel as false, and this false is what the copy stores.
    // maxUnits is set first, since the switch is not editable without it.
    Edit([&] {
        SetByName(*copy, "maxUnits", 2);
        EXPECT_TRUE(SetByName(*copy, "canLevel", true));
    });
    EXPECT_TRUE(copy->IsCanLevel()) << "the copy's switch follows the source's read value";
    Resource* second = nullptr;
    // Clearing maxUnits makes copy read its switch as off though it was turned on before. second
    // takes over the off, so a later maximum of 4 does not turn it on, unlike in a new resource.
    Edit([&] {
        SetByName(*copy, "maxUnits", 0);
        second = static_cast<Resource*>(copy->Clone());
        SetByName(*second, "maxUnits", 4);
    });
    EXPECT_FALSE(second->IsCanLevel()) << "copied from a resource without maximum units";
}

TEST_F(ResourceFixture, SavedOpenedAndReadFromOlderFields)
{
    Edit([&] {
        SetByName(*a, "maxUnits", 4);
        SetByName(*a, "canLevel", false);
        a->AddHaulResource(*truck);
    });
    const std::string saved = document->Save();
    {
        const auto opened = Document::Open(saved);
        std::map<std::string, Resource*> byName;
        for (Resource* r : FindObjects<Resource>(opened->GetManager())) {
            byName[r->GetName()] = r;
        }
        const Resource& copyA = *byName.at("A");
        EXPECT_EQ(copyA.maxUnits(), std::optional<int>(4));
        EXPECT_FALSE(copyA.IsCanLevel());
        EXPECT_EQ(copyA.haulResources().size(), 1u);
        ASSERT_EQ(copyA.productionRates().size(), 1u);
        // Rates are keyed by the material object, so the rate of G must be asked for with the
        // opened document's rock, not with sample.rock.
        const Material& rock = *copyA.productionRates().begin()->first;
        EXPECT_EQ(rock.GetName(), "Rock");
        EXPECT_DOUBLE_EQ(byName.at("G")->GetProductionRate(rock), 250.0);
        EXPECT_NE(copyA.GetProperty("color"), nullptr);
    }

    // The same resource as an older version wrote it: the fields under their former names.
    const auto rename = [](std::string text, const std::string& from, const std::string& to) {
        for (const std::string tag : {"<", "</"}) {
            // The search matches the start of a tag name and leaves what follows it in place. It
            // may go on from the same position because no new name begins with the old one:
            // maxUnits becomes constraint and is not found again.
            for (std::size_t at = text.find(tag + from); at != std::string::npos; at = text.find(tag + from, at)) {
                text.replace(at + tag.size(), from.size(), to);
            }
        }
        return text;
    };
    // The change is limited to A; the other objects keep the present names, so both kinds stand in
    // one document.
    const std::string older = EditObject(saved, a->GetObjectId(), [&](const std::string& element) {
        std::string text = rename(element, "maxUnits", "constraint");
        text = rename(text, "canLevel", "leveling");
        return rename(text, "productionRates", "map");
    });
    // If the renaming had matched nothing, the checks below would pass on the present names and
    // prove nothing.
    ASSERT_NE(older.find("<constraint"), std::string::npos);
    ASSERT_NE(older.find("<map"), std::string::npos);
    const auto opened = Document::Open(older);
    for (Resource* r : FindObjects<Resource>(opened->GetManager())) {
        if (r->GetName() == "A") {
            EXPECT_EQ(r->maxUnits(), std::optional<int>(4));
            EXPECT_FALSE(r->IsCanLevel());
            ASSERT_EQ(r->productionRates().size(), 1u);
            EXPECT_EQ(r->productionRates().begin()->second, 100.0);
        }
    }
}
