/*
 * Exercises the management records, such as tasks, locations, materials and quantities, and the
 * container that lists them. The container holds shared pointers and finds records by index or by
 * uuid, and a task lookup must keep up with uuids changed later. Tasks refer to parents and
 * children weakly, so a relative is found only while something else owns it. LinkParents fills in
 * parents from the child lists once the tasks have been added. Copies either share what the source
 * refers to or, given a cloner, point at records of the cloner's target.
 */
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPolyLine.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Builds a uuid from its first field and its very last byte, all else zero. Guid(7, 1) and Guid(7,
// 2) thus differ in the last byte alone, which catches a comparison that stops early.
GUID Guid(std::uint32_t first, std::uint8_t last = 0)
{
    GUID guid{};
    guid.Data1 = first;
    guid.Data4[7] = last;
    return guid;
}

// Gives the record a name at once, because the container turns away tasks, locations and materials
// that have none.
template <class T>
boost::shared_ptr<T> Named(const char16_t* name)
{
    auto record = boost::make_shared<T>();
    record->SetName(CJovStringW(name));
    return record;
}

TEST(ManagementTest, AddersRefuseWhatARecordNeedsAndTakeEverythingElseAgain)
{
    DexManagement management;
    auto task = boost::make_shared<DexTask>();
    EXPECT_FALSE(management.AddTask(task));
    EXPECT_FALSE(management.AddTask(nullptr));
    EXPECT_EQ(management.GetTaskCount(), 0);
    task->SetName(u"Strip topsoil");
    EXPECT_TRUE(management.AddTask(task));
    // The same pointer is listed twice: the container does not look for duplicates.
    EXPECT_TRUE(management.AddTask(task));
    EXPECT_EQ(management.GetTaskCount(), 2);

    auto location = Named<DexTaskLocation>(u"Cut 1");
    auto material = Named<DexTaskMaterial>(u"Clay");
    EXPECT_FALSE(management.AddLocation(boost::make_shared<DexTaskLocation>()));
    EXPECT_FALSE(management.AddMaterial(boost::make_shared<DexTaskMaterial>()));
    EXPECT_TRUE(management.AddLocation(location));
    EXPECT_TRUE(management.AddMaterial(material));

    EXPECT_FALSE(management.AddQuantity(boost::make_shared<DexTaskQuantity>(nullptr, material)));
    EXPECT_FALSE(management.AddQuantity(boost::make_shared<DexTaskQuantity>(location, nullptr)));
    EXPECT_TRUE(management.AddQuantity(boost::make_shared<DexTaskQuantity>(location, material)));

    EXPECT_FALSE(management.AddDependency(boost::make_shared<DexTaskDependency>(task, nullptr)));
    EXPECT_FALSE(management.AddDependency(boost::make_shared<DexTaskDependency>(nullptr, task)));
    // A task depending on itself is nobody's business here.
    EXPECT_TRUE(management.AddDependency(boost::make_shared<DexTaskDependency>(task, task)));

    auto crossing = boost::make_shared<DexLocationIntersection>(location, location);
    // Unlike quantities and dependencies, a crossing needs a name besides its two locations, which
    // may be one and the same.
    EXPECT_FALSE(management.AddLocationIntersection(crossing));
    crossing->SetName(u"X");
    EXPECT_TRUE(management.AddLocationIntersection(crossing));
    EXPECT_FALSE(management.AddLocationIntersection(boost::make_shared<DexLocationIntersection>(nullptr, location)));

    EXPECT_EQ(management.GetLocationCount(), 1);
    EXPECT_EQ(management.GetMaterialCount(), 1);
    EXPECT_EQ(management.GetQuantityCount(), 1);
    EXPECT_EQ(management.GetDependencyCount(), 1);
    EXPECT_EQ(management.GetLocationIntersectionCount(), 1);
}

TEST(ManagementTest, IndexLookupsOutsideTheListsAreEmpty)
{
    DexManagement management;
    management.AddTask(Named<DexTask>(u"T"));
    management.AddLocation(Named<DexTaskLocation>(u"L"));
    for (int index : {-1, 1, 1000}) {
        EXPECT_FALSE(management.GetTask(index)) << index;
        EXPECT_FALSE(management.GetLocation(index)) << index;
        EXPECT_FALSE(management.GetMaterial(index)) << index;
        EXPECT_FALSE(management.GetQuantity(index)) << index;
        EXPECT_FALSE(management.GetDependency(index)) << index;
        EXPECT_FALSE(management.GetLocationIntersection(index)) << index;
    }
    EXPECT_FALSE(management.GetTask(management.GetTaskCount()));
    EXPECT_TRUE(management.GetTask(0));
}

TEST(ManagementTest, UuidLookupsFindTheFirstRecordAddedAndTheZeroUuidTheFirstNeverSet)
{
    DexManagement management;
    auto unset = Named<DexTaskLocation>(u"unset");
    auto first = Named<DexTaskLocation>(u"first");
    auto second = Named<DexTaskLocation>(u"second");
    first->SetGuid(Guid(7, 1));
    second->SetGuid(Guid(7, 1));
    management.AddLocation(first);
    // The order of adding decides: first comes before second, which has the same uuid, and unset
    // sits between them with its zero uuid, found like any other value.
    management.AddLocation(unset);
    management.AddLocation(second);
    EXPECT_EQ(management.FindLocationByGuid(Guid(7, 1)), first);
    EXPECT_EQ(management.FindLocationByGuid(GUID{}), unset);
    EXPECT_FALSE(management.FindLocationByGuid(Guid(7, 2)));

    auto material = Named<DexTaskMaterial>(u"m");
    material->SetGuid(Guid(3));
    management.AddMaterial(material);
    EXPECT_EQ(management.FindMaterialByGuid(Guid(3)), material);
    auto quantity = boost::make_shared<DexTaskQuantity>(first, material);
    quantity->SetGuid(Guid(4));
    management.AddQuantity(quantity);
    EXPECT_EQ(management.FindQuantityByGuid(Guid(4)), quantity);
    EXPECT_FALSE(management.FindQuantityByGuid(Guid(3)));
}

TEST(ManagementTest, TaskLookupFollowsUuidsSetAfterTheTasksWereAddedAndLookedUp)
{
    DexManagement management;
    std::vector<boost::shared_ptr<DexTask>> tasks;
    for (std::uint32_t i = 0; i < 5; ++i) {
        tasks.push_back(Named<DexTask>(u"t"));
        tasks.back()->SetGuid(Guid(100 + i));
        management.AddTask(tasks.back());
    }
    // These lookups run before the changes below, so whatever they remembered must not hide a uuid
    // set later.
    EXPECT_EQ(management.FindTaskByGuid(Guid(102)), tasks[2]);
    EXPECT_FALSE(management.FindTaskByGuid(Guid(200)));

    // A later task with a uuid already held does not win; an earlier one
    // that takes it does.
    auto late = Named<DexTask>(u"late");
    late->SetGuid(Guid(102));
    management.AddTask(late);
    EXPECT_EQ(management.FindTaskByGuid(Guid(102)), tasks[2]);
    // Three tasks hold 102 from here on: tasks[0], tasks[2] and late. The lowest position wins,
    // not the latest change, and uuid 100 has no holder left.
    tasks[0]->SetGuid(Guid(102));
    EXPECT_EQ(management.FindTaskByGuid(Guid(102)), tasks[0]);
    EXPECT_FALSE(management.FindTaskByGuid(Guid(100)));
    tasks[4]->SetGuid(Guid(200));
    EXPECT_EQ(management.FindTaskByGuid(Guid(200)), tasks[4]);
    EXPECT_EQ(management.FindTaskByGuid(GUID{}), nullptr);
}

// Only a uuid that an index holds can make the index stale: setting the
// uuid of a record no index has seen (a copy being filled) keeps every
// index of every list as it is.
TEST(ManagementTest, UuidsOfRecordsNoIndexHoldsLeaveTheIndexesCurrent)
{
    DexManagement management;
    auto indexed = Named<DexTask>(u"indexed");
    indexed->SetGuid(Guid(1));
    management.AddTask(indexed);
    // The lookup is a needed step, not just a check: a uuid counts as held by an index only after
    // a lookup has read it.
    ASSERT_EQ(management.FindTaskByGuid(Guid(1)), indexed);

    // The count is one number for the whole class and earlier tests may have moved it, so it is
    // compared with the value taken here, not with a fixed one.
    const std::uint64_t before = DexGuidHolder::GetChangeCount();
    auto fresh = Named<DexTask>(u"fresh");
    fresh->SetGuid(Guid(2));
    fresh->SetGuid(Guid(3));
    EXPECT_EQ(DexGuidHolder::GetChangeCount(), before);

    // Listed but not yet looked up: the next lookup reads its uuid as it
    // is by then.
    management.AddTask(fresh);
    fresh->SetGuid(Guid(4));
    EXPECT_EQ(DexGuidHolder::GetChangeCount(), before);
    // This lookup brings fresh into the index under uuid 4, so from here on a change to its uuid
    // has to be noticed as well.
    EXPECT_EQ(management.FindTaskByGuid(Guid(4)), fresh);
    EXPECT_FALSE(management.FindTaskByGuid(Guid(3)));

    indexed->SetGuid(Guid(5));
    EXPECT_NE(DexGuidHolder::GetChangeCount(), before);
    EXPECT_EQ(management.FindTaskByGuid(Guid(5)), indexed);
    EXPECT_FALSE(management.FindTaskByGuid(Guid(1)));
    fresh->SetGuid(Guid(6));
    EXPECT_EQ(management.FindTaskByGuid(Guid(6)), fresh);
}

TEST(ManagementTest, NewRecordsStartWithTheirDefaults)
{
    DexTask task;
    EXPECT_EQ(task.GetConstraintType(), -1);
    EXPECT_EQ(task.GetStatus(), 0);
    EXPECT_EQ(task.GetStartTime().GetTime(), 0);
    EXPECT_EQ(task.GetDuration().GetTotalSeconds(), 0);
    EXPECT_TRUE(IsEqualGuidBytes(task.GetGuid(), GUID{}));

    DexTaskMaterial material;
    EXPECT_EQ(material.GetDimensionType(), 3);
    EXPECT_EQ(material.GetUsage(), 0);
    EXPECT_EQ(material.GetDistanceUnits(), 0);
    EXPECT_EQ(material.GetSwell(), 1.0);
    EXPECT_EQ(material.GetShrink(), 1.0);

    DexTaskDependency dependency(nullptr, nullptr);
    EXPECT_EQ(dependency.GetType(), 0);

    DexLocationIntersection crossing(nullptr, nullptr);
    EXPECT_FALSE(crossing.HasFromStation());
    EXPECT_FALSE(crossing.HasToStation());
    EXPECT_FALSE(crossing.HasDistance());
    // Unset stations and distances read as 0.0, so the value alone cannot tell unset from zero;
    // the Has methods can.
    EXPECT_EQ(crossing.GetFromStation() + crossing.GetToStation() + crossing.GetDistance(), 0.0);
    crossing.SetDistance(0.0);
    EXPECT_TRUE(crossing.HasDistance());
    EXPECT_FALSE(crossing.HasFromStation());
}

// Of the types tried, -1, 0 and 1 ignore the date handed in, while 2, 4 and 7, like the starting
// type 3, store and return it.
TEST(ManagementTest, OnlyDatedConstraintsTakeAndGiveTheirDate)
{
    const CTime early(1000), late(5000);
    struct Case {
        int type;
        bool dated;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{4, true},
                         Case{7, true}}) {
        DexTask task;
        task.SetConstraint(3, &early);
        task.SetConstraint(c.type, &late);
        EXPECT_EQ(task.GetConstraintType(), c.type);
        // 42 is neither of the two dates, so it shows whether GetConstraintDate wrote to its
        // argument; for an undated type it must return false and leave the argument alone.
        CTime date(42);
        EXPECT_EQ(task.GetConstraintDate(date), c.dated) << c.type;
        EXPECT_EQ(date.GetTime(), c.dated ? 5000 : 42) << c.type;
        // The earlier date stays behind an undated type.
        task.SetConstraint(3);
        // Back at type 3 the stored date shows again. After type 1 it is still 1000, since 5000
        // was ignored; after type 4 it is 5000.
        task.GetConstraintDate(date);
        EXPECT_EQ(date.GetTime(), c.dated ? 5000 : 1000) << c.type;
    }
}

TEST(ManagementTest, WeakRelativesReadEmptyOnceGoneAndLinkParentsSkipsThem)
{
    DexManagement management;
    auto parent = Named<DexTask>(u"parent");
    auto kept = Named<DexTask>(u"kept");
    management.AddTask(parent);
    management.AddTask(kept);
    {
        // The only shared pointer to gone ends with this block, and the parent's child list does
        // not keep the task alive.
        auto gone = Named<DexTask>(u"gone");
        parent->AddChildTask(gone);
        parent->AddChildTask(kept);
        // Adding a child does not tell the child about its parent; that link is made by
        // LinkParents below.
        EXPECT_FALSE(gone->GetParentTask().lock());
    }
    // The dead child keeps its place in the count and reads as empty, just as index 2 past the end
    // does. Loops over children have to check each lock.
    EXPECT_EQ(parent->GetChildTaskCount(), 2);
    EXPECT_FALSE(parent->GetChildTask(0).lock());
    EXPECT_FALSE(parent->GetChildTask(2).lock());
    EXPECT_FALSE(kept->GetParentTask().lock());
    // LinkParents sets the parent of a child that is still alive, so it belongs after the adding
    // of children. The empty entry at 0 must not stop it before it gets to kept at 1.
    management.LinkParents();
    EXPECT_EQ(kept->GetParentTask().lock(), parent);

    // Null children and quantities are reported and not added.
    const int before = CountLogLines("IEManagement");
    parent->AddChildTask(nullptr);
    parent->AddQuantity(nullptr);
    EXPECT_EQ(parent->GetChildTaskCount(), 2);
    EXPECT_EQ(parent->GetQuantityCount(), 0);
    // With a negative count no comparison is made; otherwise the two null calls above must have
    // added two lines. The count is taken before them because earlier tests may have logged too.
    if (before >= 0)
        EXPECT_EQ(CountLogLines("IEManagement"), before + 2);
}

TEST(ManagementTest, LocationsKeepRepeatedReferencesAndRefuseNull)
{
    DexTaskLocation location;
    DexArea area(false);
    location.AddArea(&area);
    // Locations do not look for duplicates: one area added twice gives two entries with the same
    // pointer.
    location.AddArea(&area);
    location.AddArea(nullptr);
    location.AddAlignment(nullptr);
    location.AddRegion(nullptr);
    EXPECT_EQ(location.GetAreaCount(), 2);
    EXPECT_EQ(location.GetArea(1), &area);
    EXPECT_EQ(location.GetArea(2), nullptr);
    EXPECT_EQ(location.GetArea(-1), nullptr);
    EXPECT_EQ(location.GetAlignmentCount() + location.GetRegionCount(), 0);
    EXPECT_EQ(location.GetAlignment(0), nullptr);
}

TEST(ManagementTest, ALocationCopiedThroughAClonerDropsWhatTheSourceDocumentLacks)
{
    DexTaskLocation source;
    source.SetName(u"Cut");
    source.SetColor(0xFF);
    source.SetGuid(Guid(5));
    DexArea area(false);
    area.SetName(u"A1");
    source.AddArea(&area);

    DexTaskLocation plain;
    plain.CopyFrom(source, nullptr);
    EXPECT_EQ(plain.GetArea(0), &area);
    EXPECT_EQ(plain.GetColor(), 0xFF);

    jov::ie::test::TestCloner cloner;
    DexTaskLocation cloned;
    // The target starts with an area, so the count of 0 at the end shows that CopyFrom replaces
    // the list. The plain copy above kept the pointer; through the cloner, an area that the source
    // document does not hold has no counterpart and is dropped.
    cloned.AddArea(&area);
    cloned.CopyFrom(source, &cloner.Get());
    EXPECT_EQ(cloned.GetName(), CJovStringW(u"Cut"));
    EXPECT_TRUE(IsEqualGuidBytes(cloned.GetGuid(), Guid(5)));
    EXPECT_EQ(cloned.GetAreaCount(), 0);
}

TEST(ManagementTest, AmountsKeepOrderAndAnIndexOutsideGivesZero)
{
    DexTask task;
    task.AddAmount(0, 10, 5);
    task.AddAmount(0, 10, 5);
    task.AddAmount(5, 20, 1.5);
    ASSERT_EQ(task.GetAmountCount(), 3);
    EXPECT_EQ(task.GetAmount(2).StartStation, 5);
    EXPECT_EQ(task.GetAmount(2).Amount, 1.5);
    EXPECT_EQ(task.GetAmount(3).Amount, 0.0);

    // Copying a task onto itself keeps its amounts.
    task.CopyFrom(task, nullptr);
    // Clearing the list before reading it would leave 0 here, and appending without clearing would
    // leave 6.
    EXPECT_EQ(task.GetAmountCount(), 3);
}

TEST(ManagementTest, PlainCopiesShareReferencesAndClonedCopiesRepointThem)
{
    auto location = Named<DexTaskLocation>(u"L");
    auto material = Named<DexTaskMaterial>(u"M");
    auto quantity = boost::make_shared<DexTaskQuantity>(location, material);
    auto parent = Named<DexTask>(u"P");
    auto source = Named<DexTask>(u"S");
    auto child = Named<DexTask>(u"C");
    parent->SetGuid(Guid(7));
    child->SetGuid(Guid(8));
    source->SetGuid(Guid(9));
    source->SetParentTask(parent);
    source->AddChildTask(child);
    source->AddQuantity(quantity);
    source->SetLocation(location);
    source->SetMaterial(material);
    const CTime date(77);
    source->SetConstraint(5, &date);
    source->SetStatus(2);
    source->SetSurfaceName(u"Final");
    source->AddAmount(1, 2, 3);

    auto plain = boost::make_shared<DexTask>();
    plain->CopyFrom(*source, nullptr);
    EXPECT_EQ(plain->GetName(), CJovStringW(u"S"));
    EXPECT_TRUE(IsEqualGuidBytes(plain->GetGuid(), Guid(9)));
    EXPECT_EQ(plain->GetParentTask().lock(), parent);
    EXPECT_EQ(plain->GetChildTask(0).lock(), child);
    EXPECT_EQ(plain->GetQuantity(0), quantity);
    EXPECT_EQ(plain->GetLocation(), location);
    EXPECT_EQ(plain->GetStatus(), 2);
    EXPECT_EQ(plain->GetSurfaceName(), CJovStringW(u"Final"));
    CTime copied;
    ASSERT_TRUE(plain->GetConstraintDate(copied));
    EXPECT_EQ(copied.GetTime(), 77);
    EXPECT_EQ(plain->GetAmountCount(), 1);

    // Through a cloner the references become the target's copies, one per
    // record, and the parent is left for LinkParents.
    jov::ie::test::TestCloner cloner;
    // The same cloner serves the cloned copies from here to the dependency below. It has to,
    // because it is what ties a source record to its one copy.
    auto cloned = boost::make_shared<DexTask>();
    cloned->CopyFrom(*source, &cloner.Get());
    EXPECT_FALSE(cloned->GetParentTask().lock());
    ASSERT_EQ(cloned->GetChildTaskCount(), 1);
    ASSERT_TRUE(cloned->GetChildTask(0).lock());
    EXPECT_NE(cloned->GetChildTask(0).lock(), child);
    EXPECT_EQ(cloned->GetChildTask(0).lock()->GetName(), CJovStringW(u"C"));
    ASSERT_EQ(cloned->GetQuantityCount(), 1);
    ASSERT_TRUE(cloned->GetQuantity(0));
    EXPECT_NE(cloned->GetQuantity(0), quantity);
    ASSERT_TRUE(cloned->GetLocation());
    EXPECT_NE(cloned->GetLocation(), location);
    EXPECT_EQ(cloned->GetLocation()->GetName(), CJovStringW(u"L"));
    // The location is reached twice, through the task and through its quantity, yet both get the
    // same copy and the target lists just one.
    EXPECT_EQ(cloned->GetQuantity(0)->GetLocation(), cloned->GetLocation());
    EXPECT_EQ(cloner.Target().GetManagement().GetLocationCount(), 1);
    EXPECT_EQ(cloned->GetAmountCount(), 1);

    DexTaskQuantity quantityCopy(nullptr, nullptr);
    quantityCopy.CopyFrom(*quantity, nullptr);
    EXPECT_EQ(quantityCopy.GetLocation(), location);
    EXPECT_EQ(quantityCopy.GetMaterial(), material);

    // A dependency copied through a cloner points at the target's tasks:
    // the copy of the child made above, and a new copy of the parent.
    DexTaskDependency dependency(parent, child);
    dependency.SetType(1);
    DexTaskDependency dependencyCopy(source, source);
    dependencyCopy.CopyFrom(dependency, &cloner.Get());
    EXPECT_EQ(dependencyCopy.GetType(), 1);
    ASSERT_TRUE(dependencyCopy.GetPredecessor());
    EXPECT_NE(dependencyCopy.GetPredecessor(), parent);
    EXPECT_EQ(dependencyCopy.GetPredecessor()->GetName(), CJovStringW(u"P"));
    EXPECT_EQ(dependencyCopy.GetSuccessor(), cloned->GetChildTask(0).lock());

    DexLocationIntersection crossing(location, location);
    crossing.SetName(u"X");
    crossing.SetToStation(12.5);
    crossing.SetBidirectional(true);
    DexLocationIntersection crossingCopy(nullptr, nullptr);
    crossingCopy.CopyFrom(crossing, nullptr);
    EXPECT_EQ(crossingCopy.GetFromLocation(), location);
    EXPECT_TRUE(crossingCopy.HasToStation());
    EXPECT_EQ(crossingCopy.GetToStation(), 12.5);
    EXPECT_TRUE(crossingCopy.IsBidirectional());
    EXPECT_EQ(crossingCopy.GetName(), CJovStringW(u"X"));
}

TEST(ManagementTest, MaterialCopyKeepsEveryValueAndTheCodeDescription)
{
    DexTaskMaterial source;
    source.SetName(u"Rock");
    source.SetUnit(u"m3");
    // The values differ from those of a new material, such as usage 2 against 0, dimension type 1
    // against 3 and swell 1.3 against 1.0, so a field the copy missed would show.
    source.SetUsage(2);
    source.SetDimensionType(1);
    source.SetDistanceUnits(3);
    source.SetColor(0x102030);
    source.SetCost(12.5);
    source.SetSwell(1.3);
    source.SetShrink(0.9);
    DexCodeDescription entry(CJovStringW(u"ROCK"));
    DexCodeDescription* description = &entry;
    source.SetCodeDescription(description);
    jov::ie::test::TestCloner cloner;
    // The cast gives both list entries the type DexDataCloner*; with a bare nullptr the compiler
    // could not settle on one element type.
    for (DexDataCloner* with : {static_cast<DexDataCloner*>(nullptr), &cloner.Get()}) {
        DexTaskMaterial copy;
        copy.CopyFrom(source, with);
        EXPECT_EQ(copy.GetName(), CJovStringW(u"Rock"));
        EXPECT_EQ(copy.GetUnit(), CJovStringW(u"m3"));
        EXPECT_EQ(copy.GetUsage(), 2);
        EXPECT_EQ(copy.GetDimensionType(), 1);
        EXPECT_EQ(copy.GetDistanceUnits(), 3);
        EXPECT_EQ(copy.GetColor(), 0x102030);
        EXPECT_EQ(copy.GetCost(), 12.5);
        EXPECT_EQ(copy.GetSwell(), 1.3);
        EXPECT_EQ(copy.GetShrink(), 0.9);
        // The code description stays the same pointer even through a cloner, unlike the location
        // of a task, so the entry must outlive the materials that refer to it.
        EXPECT_EQ(copy.GetCodeDescription(), description);
    }
}

} // namespace
