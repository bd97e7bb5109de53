// The task record: its wire record, its property list against the site's
// cached records, applying an edited list and refreshing its choices.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Material.h"
#include "vr2/ObjectOptions.h"
#include "vr2/Region.h"
#include "vr2/Task.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

const jov_properties& TaskGroupOf(const jov_property& property)
{
    return boost::any_cast<const jov_properties&>(property.value);
}

jov_properties& MutableTaskGroupOf(jov_property& property)
{
    return boost::any_cast<jov_properties&>(property.value);
}

const jov_option_string& TaskChoiceOf(const jov_property& property)
{
    return boost::any_cast<const jov_option_string&>(property.value);
}

std::vector<std::u16string> TaskItemTexts(const jov_properties& selection)
{
    std::vector<std::u16string> texts;
    for (const jov_property& item : selection.items)
        texts.push_back(TaskChoiceOf(item).options.at(0).second);
    return texts;
}

void AddTaskRegion(FakeSites& sites, const std::u16string& id, const std::u16string& name)
{
    auto region = boost::make_shared<Region>();
    region->id = id;
    region->name = name;
    sites.Add(region);
}

void AddTaskMaterial(FakeSites& sites, const std::u16string& id, const std::u16string& name)
{
    auto material = boost::make_shared<Material>();
    material->id = id;
    material->name = name;
    sites.Add(material);
}

void AddTaskDesignObject(FakeSites& sites, const std::u16string& id, const std::u16string& name,
                         const std::u16string& designType)
{
    auto object = boost::make_shared<DesignObject>();
    object->id = id;
    object->name = name;
    object->designType = designType;
    object->path = {u"/" + name};
    sites.Add(object);
}

void AddTaskDesignSet(FakeSites& sites, const std::u16string& id, const std::u16string& name,
                      std::vector<std::u16string> members)
{
    auto set = boost::make_shared<DesignObjectSet>();
    set->id = id;
    set->name = name;
    set->designObjects = std::move(members);
    sites.Add(set);
}

// A site with two regions, two materials, and two design sets sharing a road.
void FillTaskSite(FakeSites& sites)
{
    AddTaskRegion(sites, u"rB", u"B");
    AddTaskRegion(sites, u"rA", u"A");
    AddTaskMaterial(sites, u"m1", u"Clay");
    AddTaskMaterial(sites, u"m2", u"Sand");
    AddTaskDesignObject(sites, u"road", u"Main road", u"Roads");
    AddTaskDesignObject(sites, u"lower", u"Side road", u"roads");
    AddTaskDesignObject(sites, u"top", u"Top", u"Surfaces");
    AddTaskDesignSet(sites, u"s1", u"Set 1", {u"road", u"lower", u"top"});
    AddTaskDesignSet(sites, u"s2", u"Set 2", {u"road", u"missing"});
}

Task StoredTaskForTest()
{
    Task task;
    task.id = u"t1";
    task.name = u"Cut";
    task.regions = {u"rB", u"rA"};
    task.allRegions = false;
    task.materials.allMaterials = false;
    task.materials.available = {u"m1"};
    task.materials.defaultMaterial = u"m1";
    task.design.designObjectSets = {u"s1", u"s2"};
    task.design.alignment.designObject = u"road";
    task.design.surface.designObject = u"top";
    task.sequences.sequenceType = u"seq1";
    task.sequences.sequenceTypeClass.value = u"shift";
    return task;
}

} // namespace

TEST(TaskRecord, ADefaultTaskWritesItsFixedMembers)
{
    Task task;
    task.id = u"t1";
    const std::string text = RecordToJsonText(task);
    EXPECT_NE(text.find(R"("_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"none"}}},)"
                        R"("name":"","code":"","design":{"designObjectSets":[],"alignment":{"locked":false},)"
                        R"("surface":{"locked":false}},"materials":{}})"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("regions"), std::string::npos);
    EXPECT_EQ(text.find("defaultElevationOffset"), std::string::npos);
}

TEST(TaskRecord, WithoutNameThrowsAndChangesNothing)
{
    Task task = StoredTaskForTest();
    const Task before = task;
    EXPECT_THROW(RecordFromJsonText(task, R"({"_id":"t2","code":"C"})"), std::runtime_error);
    EXPECT_TRUE(task.SameContent(before));
}

TEST(TaskRecord, MaterialsAndRegionsReadAsAllOrAList)
{
    struct TaskListCase
    {
        const char* json;
        bool allMaterials;
        std::vector<std::u16string> available;
        bool allRegions;
        std::vector<std::u16string> regions;
        const char* writtenMaterials;
        const char* writtenRegions;   // nullptr: not written
    };
    const TaskListCase cases[] = {
        {R"({"_id":"t","name":"n","materials":{"default":"m1"}})", true, {}, true, {u"rB", u"rA"},
         R"("materials":{"default":"m1"})", nullptr},
        {R"({"_id":"t","name":"n","materials":{"available":[]},"regions":[]})", false, {}, false, {},
         R"("materials":{"available":[]})", R"("regions":[])"},
        {R"({"_id":"t","name":"n","materials":{"available":["m2"]},"regions":["r9"]})", false, {u"m2"}, false,
         {u"r9"}, R"("materials":{"available":["m2"]})", R"("regions":["r9"])"},
        // Without "materials" the all-materials switch is kept.
        {R"({"_id":"t","name":"n"})", false, {}, true, {u"rB", u"rA"}, R"("materials":{"available":[]})", nullptr},
    };
    for (const TaskListCase& c : cases) {
        SCOPED_TRACE(c.json);
        Task task = StoredTaskForTest();
        ASSERT_TRUE(RecordFromJsonText(task, c.json));
        EXPECT_EQ(task.materials.allMaterials, c.allMaterials);
        EXPECT_EQ(task.materials.available, c.available);
        EXPECT_EQ(task.allRegions, c.allRegions);
        EXPECT_EQ(task.regions, c.regions);
        const std::string text = RecordToJsonText(task);
        EXPECT_NE(text.find(c.writtenMaterials), std::string::npos) << text;
        if (c.writtenRegions)
            EXPECT_NE(text.find(c.writtenRegions), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("\"regions\""), std::string::npos) << text;
    }
}

TEST(TaskRecord, DesignReadAndWritten)
{
    struct TaskDesignCase
    {
        const char* json;
        std::vector<std::u16string> sets;
        std::u16string alignment;
        bool alignmentLocked;
        std::int32_t offset;
        const char* written;
    };
    const TaskDesignCase cases[] = {
        {R"({"_id":"t","name":"n","design":{"designObjectSets":["s9"],"alignment":{"designObject":"a","locked":true},)"
         R"("defaultElevationOffset":250}})",
         {u"s9"}, u"a", true, 250,
         R"("design":{"designObjectSets":["s9"],"alignment":{"designObject":"a","locked":true},)"
         R"("surface":{"locked":false},"defaultElevationOffset":250})"},
        {R"({"_id":"t","name":"n","design":{"defaultElevationOffset":0}})", {}, u"", false, 0,
         R"("design":{"designObjectSets":[],"alignment":{"locked":false},"surface":{"locked":false}})"},
        // Without "design" the sets are emptied, the defaults kept.
        {R"({"_id":"t","name":"n"})", {}, u"road", false, 0,
         R"("design":{"designObjectSets":[],"alignment":{"designObject":"road","locked":false},)"
         R"("surface":{"designObject":"top","locked":false}})"},
    };
    for (const TaskDesignCase& c : cases) {
        SCOPED_TRACE(c.json);
        Task task = StoredTaskForTest();
        ASSERT_TRUE(RecordFromJsonText(task, c.json));
        EXPECT_EQ(task.design.designObjectSets, c.sets);
        EXPECT_EQ(task.design.alignment.designObject, c.alignment);
        EXPECT_EQ(task.design.alignment.locked, c.alignmentLocked);
        EXPECT_EQ(task.design.defaultElevationOffset, c.offset);
        const std::string text = RecordToJsonText(task);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
    }
}

TEST(TaskRecord, SequencesReadAndWritten)
{
    struct TaskSequenceCase
    {
        const char* json;
        std::u16string typeClass;
        std::u16string type;
        const char* written;
    };
    const TaskSequenceCase cases[] = {
        {R"({"_id":"t","name":"n","_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"shift",)"
         R"("shift":{"sequenceType":"q1","shiftSequenceTypes":[{"sequenceType":"x"}]}}},"vr::task::haul":{}}})",
         u"shift", u"q1",
         R"("_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"shift",)"
         R"("shift":{"sequenceType":"q1","shiftSequenceTypes":[]}}}},)"},
        {R"({"_id":"t","name":"n","_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"shift":{}}}}})", u"none", u"",
         R"("_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"none"}}},)"},
        {R"({"_id":"t","name":"n","_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"odd"}}}})",
         u"odd", u"", R"({"discriminator":"odd"})"},
    };
    for (const TaskSequenceCase& c : cases) {
        SCOPED_TRACE(c.json);
        Task task = StoredTaskForTest();
        ASSERT_TRUE(RecordFromJsonText(task, c.json));
        EXPECT_EQ(task.sequences.sequenceTypeClass.value, c.typeClass);
        EXPECT_EQ(task.sequences.sequenceType, c.type);
        EXPECT_EQ(task.sequences.sequenceTypeClass.options, SequenceTypeClassTable());
        const std::string text = RecordToJsonText(task);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        EXPECT_EQ(text.find("vr::task::haul"), std::string::npos) << text;
    }
}

TEST(TaskRecord, CloneCopiesOrMakesADefault)
{
    const Task task = StoredTaskForTest();
    const auto copy = boost::dynamic_pointer_cast<Task>(task.Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->SameContent(task));
    const auto blank = boost::dynamic_pointer_cast<Task>(task.Clone(false));
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->SameContent(Task()));
}

TEST(TaskProperties, SixEntriesWithSortedSelections)
{
    FakeSites sites;
    FillTaskSite(sites);
    Task task = StoredTaskForTest();
    jov_properties list;
    list.items.resize(9);
    ASSERT_EQ(task.GetProperties(list, &sites), 6);
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(boost::any_cast<std::u16string>(list.items[0].key), u"Name");

    const jov_properties& regions = TaskGroupOf(list.items[4]);
    EXPECT_EQ(TaskItemTexts(regions), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(regions.extra2, 20);
    EXPECT_TRUE(regions.extraFlag1);
    EXPECT_FALSE(regions.extraFlag2);
    EXPECT_EQ(regions.templates.size(), 3u);
    EXPECT_TRUE(boost::any_cast<const jov_property&>(regions.templates.at(u"rA")).readOnly);

    const jov_properties& design = TaskGroupOf(list.items[2]);
    const jov_properties& sets = TaskGroupOf(design.items[0]);
    EXPECT_EQ(sets.extra2, 5);
    EXPECT_FALSE(sets.extraFlag1);
    EXPECT_EQ(TaskItemTexts(sets), (std::vector<std::u16string>{u"Set 1", u"Set 2"}));
    // The road of both sets once, the lower-case "roads" never.
    const jov_option_string& alignment = TaskChoiceOf(TaskGroupOf(design.items[1]).items[0]);
    EXPECT_EQ(OptionKeysOf(alignment), (std::vector<std::u16string>{u"", u"road"}));
    EXPECT_EQ(alignment.value, u"road");
    const jov_option_string& surface = TaskChoiceOf(TaskGroupOf(design.items[2]).items[0]);
    EXPECT_EQ(OptionKeysOf(surface), (std::vector<std::u16string>{u"", u"top"}));
    const auto& offset = boost::any_cast<const jov_scalar_value<std::int32_t>&>(design.items[3].value);
    EXPECT_EQ(offset, jov_scalar_value<std::int32_t>(0, -100, 100));

    const jov_properties& materials = TaskGroupOf(list.items[3]);
    const jov_option_string& clientDefault = TaskChoiceOf(materials.items[1]);
    EXPECT_EQ(OptionKeysOf(clientDefault), (std::vector<std::u16string>{u"", u"m1"}));
    EXPECT_EQ(clientDefault.value, u"m1");
    EXPECT_TRUE(materials.items[1].visible);
}

TEST(TaskProperties, SequenceTypeIsVisibleForShiftOnly)
{
    const std::pair<std::u16string, bool> cases[] = {
        {u"shift", true}, {u"Shift", false}, {u"level", false}, {u"none", false}};
    for (const auto& [typeClass, visible] : cases) {
        Task task;
        task.sequences.sequenceTypeClass.value = typeClass;
        jov_properties list;
        task.GetProperties(list, nullptr);
        const jov_properties& sequences = TaskGroupOf(list.items[5]);
        EXPECT_EQ(sequences.items[1].visible, visible) << jov::cloud::ToUtf8(typeClass);
        EXPECT_EQ(TaskChoiceOf(sequences.items[0]).value, typeClass);
    }
}

TEST(TaskProperties, WithoutASiteOnlyEmptyChoices)
{
    Task task = StoredTaskForTest();
    jov_properties list;
    task.GetProperties(list, nullptr);
    const jov_properties& regions = TaskGroupOf(list.items[4]);
    EXPECT_TRUE(regions.items.empty());
    EXPECT_EQ(regions.templates.size(), 1u);
    const jov_properties& materials = TaskGroupOf(list.items[3]);
    EXPECT_EQ(OptionKeysOf(TaskChoiceOf(materials.items[1])), std::vector<std::u16string>{u""});
    EXPECT_FALSE(materials.items[1].visible);
}

TEST(TaskProperties, ApplyingAListBuiltWithoutASiteKeepsTheStoredIds)
{
    Task task = StoredTaskForTest();
    const Task before = task;
    jov_properties list;
    task.GetProperties(list, nullptr);
    EXPECT_EQ(task.SetProperties(list), u"");
    EXPECT_EQ(task.regions, before.regions);
    EXPECT_EQ(task.materials.available, before.materials.available);
    EXPECT_EQ(task.materials.defaultMaterial, before.materials.defaultMaterial);
    EXPECT_EQ(task.design.designObjectSets, before.design.designObjectSets);
    EXPECT_EQ(task.design.alignment, before.design.alignment);
    EXPECT_EQ(task.sequences.sequenceType, before.sequences.sequenceType);
    EXPECT_TRUE(task.SameContent(before));
}

TEST(TaskProperties, ApplyingAnEditedListWritesEveryEntry)
{
    FakeSites sites;
    FillTaskSite(sites);
    Task task = StoredTaskForTest();
    jov_properties list;
    task.GetProperties(list, &sites);
    list.items[0].value = std::u16string(u"Fill");
    list.items[1].value = std::u16string(u"F1");
    jov_properties& design = MutableTaskGroupOf(list.items[2]);
    MutableTaskGroupOf(design.items[0]).items.pop_back();   // drops "Set 2"
    MutableTaskGroupOf(design.items[2]).items[1].value = true;
    design.items[3].value = jov_scalar_value<std::int32_t>(7, -100, 100);
    jov_properties& materials = MutableTaskGroupOf(list.items[3]);
    MutableTaskGroupOf(materials.items[0]).extraFlag2 = true;
    jov_properties& regions = MutableTaskGroupOf(list.items[4]);
    regions.items.erase(regions.items.begin());   // drops "A"
    regions.extraFlag2 = false;

    EXPECT_EQ(task.SetProperties(list), u"");
    EXPECT_EQ(task.name, u"Fill");
    EXPECT_EQ(task.code, u"F1");
    EXPECT_EQ(task.design.designObjectSets, std::vector<std::u16string>{u"s1"});
    EXPECT_EQ(task.design.alignment.designObject, u"road");
    EXPECT_TRUE(task.design.surface.locked);
    EXPECT_EQ(task.design.defaultElevationOffset, 7);
    EXPECT_TRUE(task.materials.allMaterials);
    EXPECT_EQ(task.materials.available, std::vector<std::u16string>{u"m1"});
    EXPECT_EQ(task.regions, std::vector<std::u16string>{u"rB"});
    EXPECT_FALSE(task.allRegions);
    EXPECT_EQ(task.sequences.sequenceTypeClass.value, u"shift");

    list.items[0].value = std::u16string();
    EXPECT_EQ(task.SetProperties(list), u"A value is required for Name");
    EXPECT_EQ(task.name, u"");
}

TEST(TaskProperties, RefreshFollowsTheEditedChoices)
{
    FakeSites sites;
    FillTaskSite(sites);
    Task task = StoredTaskForTest();
    jov_properties list;
    task.GetProperties(list, &sites);
    EXPECT_FALSE(task.RefreshProperties(list, &sites));

    // Without design sets the road and the surface are no longer offered.
    jov_properties& design = MutableTaskGroupOf(list.items[2]);
    MutableTaskGroupOf(design.items[0]).items.clear();
    // An empty, not-all material selection leaves only the empty choice.
    jov_properties& materials = MutableTaskGroupOf(list.items[3]);
    MutableTaskGroupOf(materials.items[0]).items.clear();
    jov_properties& sequences = MutableTaskGroupOf(list.items[5]);
    boost::any_cast<jov_option_string&>(sequences.items[0].value).value = u"level";

    EXPECT_TRUE(task.RefreshProperties(list, &sites));
    const jov_option_string& alignment = TaskChoiceOf(TaskGroupOf(design.items[1]).items[0]);
    EXPECT_EQ(OptionKeysOf(alignment), std::vector<std::u16string>{u""});
    EXPECT_EQ(alignment.value, u"");
    EXPECT_EQ(OptionKeysOf(TaskChoiceOf(materials.items[1])), std::vector<std::u16string>{u""});
    EXPECT_EQ(TaskChoiceOf(materials.items[1]).value, u"");
    EXPECT_FALSE(materials.items[1].visible);
    EXPECT_FALSE(sequences.items[1].visible);
    EXPECT_FALSE(task.RefreshProperties(list, &sites));

    // All materials offers the whole catalogue again.
    MutableTaskGroupOf(materials.items[0]).extraFlag2 = true;
    EXPECT_TRUE(task.RefreshProperties(list, &sites));
    EXPECT_EQ(OptionKeysOf(TaskChoiceOf(materials.items[1])), (std::vector<std::u16string>{u"", u"m1", u"m2"}));
    EXPECT_TRUE(materials.items[1].visible);
}

TEST(TaskProperties, RefreshWithoutASiteEmptiesTheClientDefaults)
{
    FakeSites sites;
    FillTaskSite(sites);
    Task task = StoredTaskForTest();
    jov_properties list;
    task.GetProperties(list, &sites);
    EXPECT_TRUE(task.RefreshProperties(list, nullptr));
    const jov_properties& design = TaskGroupOf(list.items[2]);
    EXPECT_EQ(TaskChoiceOf(TaskGroupOf(design.items[1]).items[0]).value, u"");
    EXPECT_EQ(TaskChoiceOf(TaskGroupOf(design.items[2]).items[0]).value, u"");
}

TEST(TaskProperties, ADesignSetItemHoldingTextThrows)
{
    FakeSites sites;
    FillTaskSite(sites);
    Task task = StoredTaskForTest();
    jov_properties list;
    task.GetProperties(list, &sites);
    jov_properties& design = MutableTaskGroupOf(list.items[2]);
    MutableTaskGroupOf(design.items[0]).items[0].value = std::u16string(u"s1");
    EXPECT_THROW(task.RefreshProperties(list, &sites), boost::bad_any_cast);
    EXPECT_THROW(task.SetProperties(list), boost::bad_any_cast);
    jov_properties shortList;
    shortList.items.resize(2);
    EXPECT_THROW(task.SetProperties(shortList), boost::bad_any_cast);
}

} // namespace oesdk_test
