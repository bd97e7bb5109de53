#include "vr2/Task.h"

#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/IVeyra2Sites.h"
#include "vr2/ObjectOptions.h"
#include "vr2/OptionKeyIndex.h"
#include "vr2/PropertyReading.h"
#include "vr2/RecordSelection.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace jov::cloud::vr2 {

namespace {

enum TaskEntry : std::size_t { TaskName = 0, TaskCode, TaskDesignGroup, TaskMaterialsGroup, TaskRegions, TaskSequencesGroup };
enum TaskDesignEntry : std::size_t { DesignSets = 0, DesignAlignment, DesignSurface, DesignOffset };

const OptionPair& TaskNoneOption()
{
    static const OptionPair none(std::u16string(), NoItemSelectedText);
    return none;
}

// The client's default alignments and surfaces: the roads and surfaces of the
// given design sets, each design object once, in the order found.
class TaskDesignChoices
{
public:
    TaskDesignChoices() : alignments{TaskNoneOption()}, surfaces{TaskNoneOption()} {}

    void AddSet(const std::u16string& setId, IVeyra2Sites& site)
    {
        // The data types are made once: a text per looked-up record would
        // cost an allocation each.
        static const std::u16string setType(u"vr::designObjectSet");
        static const std::u16string memberType(u"vr::designObject");
        const auto set = boost::dynamic_pointer_cast<DesignObjectSet>(site.GetObject(setType, setId));
        if (!set)
            return;
        for (const std::u16string& memberId : set->designObjects) {
            const auto member = boost::dynamic_pointer_cast<DesignObject>(site.GetObject(memberType, memberId));
            if (!member)
                continue;
            if (member->designType == u"Roads")
                Offer(alignments, m_alignmentIds, *member);
            else if (member->designType == u"Surfaces")
                Offer(surfaces, m_surfaceIds, *member);
        }
    }

    OptionList alignments;
    OptionList surfaces;

private:
    static void Offer(OptionList& choices, OptionKeyIndex& offered, const DesignObject& member)
    {
        if (offered.Find(choices, member.id) != OptionKeyIndex::NotFound)
            return;
        choices.emplace_back(member.id, member.name);
        offered.Enter(choices, choices.size() - 1);
    }

    // The design objects offered so far; the empty choice is none of them.
    OptionKeyIndex m_alignmentIds;
    OptionKeyIndex m_surfaceIds;
};

jov_properties TaskReferenceGroup(const TaskDesignReference& reference, const OptionList& choices)
{
    jov_properties group;
    group.items.push_back(NamedProperty(u"Name", boost::any(jov_option_string(reference.designObject, choices))));
    group.items.push_back(NamedProperty(u"Lock selection on client", boost::any(reference.locked), KindSwitch));
    return group;
}

bool HasOptionKey(const OptionList& options, const std::u16string& key)
{
    return std::any_of(options.begin(), options.end(), [&key](const OptionPair& option) { return option.first == key; });
}

// The client default material among the selected materials (every material
// when all are selected), after the empty choice.
OptionList TaskMaterialChoices(const jov_properties& selection)
{
    OptionList choices{TaskNoneOption()};
    if (selection.extraFlag2) {
        const auto found = selection.templates.find(std::u16string());
        const boost::any missing;
        const auto& catalogue =
            boost::any_cast<const jov_option_string&>(found == selection.templates.end() ? missing : found->second);
        choices.reserve(1 + catalogue.options.size());
        choices.insert(choices.end(), catalogue.options.begin(), catalogue.options.end());
    } else {
        AppendSelectionOptions(selection, choices);
    }
    return choices;
}

jov_option_string TaskDefaultMaterialChoice(const std::u16string& value, OptionList choices)
{
    jov_option_string choice;
    choice.value = HasOptionKey(choices, value) ? value : std::u16string();
    choice.options = std::move(choices);
    return choice;
}

template <class T>
bool ReplaceIfDifferent(T& target, T&& replacement)
{
    if (target == replacement)
        return false;
    target = std::move(replacement);
    return true;
}

bool SetVisible(jov_property& entry, bool visible)
{
    if (entry.visible == visible)
        return false;
    entry.visible = visible;
    return true;
}

bool IsShiftClass(const jov_option_string& typeClass) { return typeClass.value == u"shift"; }

} // namespace

std::int64_t Task::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Code", boost::any(code)));

    RecordSelectionStyle setStyle;
    setStyle.extra2 = 5;
    std::vector<bool> setOffered;
    jov_properties selectedSets = BuildRecordSelection(RecordCatalogue(u"vr::designObjectSet", site),
                                                       design.designObjectSets, setStyle, &setOffered);
    // The stored sets that the catalogue offers, in stored order.
    TaskDesignChoices choices;
    if (site)
        for (std::size_t i = 0; i < design.designObjectSets.size(); ++i)
            if (setOffered[i])
                choices.AddSet(design.designObjectSets[i], *site);
    jov_properties designList;
    designList.items.push_back(GroupProperty(u"Selected Design Sets", std::move(selectedSets)));
    designList.items.push_back(
        GroupProperty(u"Client Default Alignment", TaskReferenceGroup(design.alignment, choices.alignments)));
    designList.items.push_back(
        GroupProperty(u"Client Default Surface", TaskReferenceGroup(design.surface, choices.surfaces)));
    designList.items.push_back(NamedProperty(u"Client Default Elevation Offset",
                                             boost::any(jov_scalar_value<std::int32_t>(design.defaultElevationOffset, -100, 100))));
    list.items.push_back(GroupProperty(u"Design", std::move(designList)));

    RecordSelectionStyle materialStyle;
    materialStyle.extra2 = 20;
    materialStyle.extraFlag1 = true;
    materialStyle.extraFlag2 = materials.allMaterials;
    jov_properties selectedMaterials =
        BuildRecordSelection(RecordCatalogue(u"vr::material", site), materials.available, materialStyle);
    jov_option_string defaultMaterial =
        TaskDefaultMaterialChoice(materials.defaultMaterial, TaskMaterialChoices(selectedMaterials));
    const bool defaultApplies = materials.allMaterials || !selectedMaterials.items.empty();
    jov_properties materialList;
    materialList.items.push_back(GroupProperty(u"Selected Materials", std::move(selectedMaterials)));
    materialList.items.push_back(NamedProperty(u"Client Default", boost::any(std::move(defaultMaterial))));
    materialList.items.back().visible = defaultApplies;
    list.items.push_back(GroupProperty(u"Materials", std::move(materialList)));

    RecordSelectionStyle regionStyle;
    regionStyle.extra2 = 20;
    regionStyle.extraFlag1 = true;
    regionStyle.extraFlag2 = allRegions;
    list.items.push_back(
        GroupProperty(u"Regions", BuildRecordSelection(RecordCatalogue(u"vr::region", site), regions, regionStyle)));

    jov_properties sequenceList;
    sequenceList.items.push_back(NamedProperty(u"Sequence Type Class", boost::any(sequences.sequenceTypeClass)));
    jov_option_string sequenceType;
    sequenceType.value = sequences.sequenceType;
    FillObjectOptions(u"vr::sequenceType", sequenceType, site, true, true);
    sequenceList.items.push_back(NamedProperty(u"Sequence Type", boost::any(std::move(sequenceType))));
    sequenceList.items.back().visible = IsShiftClass(sequences.sequenceTypeClass);
    list.items.push_back(GroupProperty(u"Sequences", std::move(sequenceList)));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string Task::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, TaskName);
    code = ListValue<std::u16string>(list, TaskCode);

    const auto& designList = ListValue<jov_properties>(list, TaskDesignGroup);
    const auto& sets = ListValue<jov_properties>(designList, DesignSets);
    // Without design sets to choose from the list never offered the stored
    // sets nor their roads and surfaces.
    const bool setsOffered = SelectionHasCatalogue(sets);
    if (setsOffered)
        ReadRecordSelection(sets, design.designObjectSets);
    for (auto [position, reference] : {std::pair{DesignAlignment, &design.alignment}, std::pair{DesignSurface, &design.surface}}) {
        const auto& group = ListValue<jov_properties>(designList, position);
        const auto& choice = ListValue<jov_option_string>(group, 0);
        if (setsOffered)
            reference->designObject = choice.value;
        reference->locked = ListValue<bool>(group, 1);
    }
    design.defaultElevationOffset = ListValue<jov_scalar_value<std::int32_t>>(designList, DesignOffset).value;

    const auto& materialList = ListValue<jov_properties>(list, TaskMaterialsGroup);
    const auto& selectedMaterials = ListValue<jov_properties>(materialList, 0);
    const bool materialsOffered = SelectionHasCatalogue(selectedMaterials);
    materials.allMaterials = selectedMaterials.extraFlag2;
    if (materialsOffered)
        ReadRecordSelection(selectedMaterials, materials.available);
    const auto& defaultMaterial = ListValue<jov_option_string>(materialList, 1);
    if (materialsOffered)
        materials.defaultMaterial = defaultMaterial.value;

    const auto& regionList = ListValue<jov_properties>(list, TaskRegions);
    allRegions = regionList.extraFlag2;
    if (SelectionHasCatalogue(regionList))
        ReadRecordSelection(regionList, regions);

    const auto& sequenceList = ListValue<jov_properties>(list, TaskSequencesGroup);
    sequences.sequenceTypeClass = ListValue<jov_option_string>(sequenceList, 0);
    const auto& sequenceType = ListValue<jov_option_string>(sequenceList, 1);
    if (OffersRecords(sequenceType))
        sequences.sequenceType = sequenceType.value;

    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

bool Task::RefreshProperties(jov_properties& list, IVeyra2Sites* site)
{
    bool changed = false;

    auto& designList = MutableListValue<jov_properties>(list, TaskDesignGroup);
    TaskDesignChoices choices;
    for (const jov_property& item : ListValue<jov_properties>(designList, DesignSets).items) {
        const auto& set = boost::any_cast<const jov_option_string&>(item.value);
        if (site)
            choices.AddSet(set.value, *site);
    }
    for (auto [position, options] :
         {std::pair{DesignAlignment, &choices.alignments}, std::pair{DesignSurface, &choices.surfaces}}) {
        auto& choice = MutableListValue<jov_option_string>(MutableListValue<jov_properties>(designList, position), 0);
        changed |= ReplaceIfDifferent(choice, jov_option_string(choice.value, *options));
    }

    auto& materialList = MutableListValue<jov_properties>(list, TaskMaterialsGroup);
    const auto& selectedMaterials = ListValue<jov_properties>(materialList, 0);
    const bool defaultApplies = selectedMaterials.extraFlag2 || !selectedMaterials.items.empty();
    OptionList materialChoices = TaskMaterialChoices(selectedMaterials);
    auto& defaultMaterial = MutableListValue<jov_option_string>(materialList, 1);
    changed |= ReplaceIfDifferent(defaultMaterial, TaskDefaultMaterialChoice(defaultMaterial.value, std::move(materialChoices)));
    changed |= SetVisible(ListEntry(materialList, 1), defaultApplies);

    auto& sequenceList = MutableListValue<jov_properties>(list, TaskSequencesGroup);
    const bool shift = IsShiftClass(ListValue<jov_option_string>(sequenceList, 0));
    changed |= SetVisible(ListEntry(sequenceList, 1), shift);
    return changed;
}

} // namespace jov::cloud::vr2
