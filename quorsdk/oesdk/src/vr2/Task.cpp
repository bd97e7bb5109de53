#include "vr2/Task.h"

#include "json/JsonRead.h"
#include "json/TaskJson.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

// A member that is there but holds no object counts as absent.
bool HasTaskObjectMember(const json::Value& value, std::u16string_view name)
{
    const json::Value* member = json::FindPresentMember(value, name);
    return member && member->IsObject();
}

TaskDesignReference TaskReferenceOf(const std::optional<DesignObjectRefJson>& wire)
{
    TaskDesignReference reference;
    if (wire) {
        reference.designObject = wire->designObject.value_or(u"");
        reference.locked = wire->locked.value_or(false);
    }
    return reference;
}

DesignObjectRefJson TaskReferenceJson(const TaskDesignReference& reference)
{
    DesignObjectRefJson wire;
    if (!reference.designObject.empty())
        wire.designObject = reference.designObject;
    wire.locked = reference.locked;
    return wire;
}

} // namespace

const OptionList& SequenceTypeClassTable()
{
    static const OptionList table = {{u"none", u"None"}, {u"level", u"Level"}, {u"shift", u"Shift"}};
    return table;
}

std::u16string Task::GetDataType(bool) const { return u"vr::task"; }
std::u16string Task::GetDisplayTypeName() const { return u"Task"; }
std::string Task::GetViewName() const { return "v_vr_task_by_name"; }
std::u16string Task::GetName() const { return name; }
void Task::SetName(const std::u16string& newName) { name = newName; }

boost::shared_ptr<VrRdmBase> Task::Clone(bool copy) const
{
    return copy ? boost::make_shared<Task>(*this) : boost::make_shared<Task>();
}

bool Task::SameContent(const Task& other) const
{
    return id == other.id && at == other.at && rev == other.rev && archived == other.archived && name == other.name &&
           code == other.code && design == other.design && materials == other.materials &&
           allRegions == other.allRegions && regions == other.regions && sequences == other.sequences;
}

bool Task::FromJson(const json::Value& value, IVeyra2Sites*)
{
    TaskJson wire;
    wire.Read(value);
    if (!wire.name)
        JOV_THROW_ERROR("task without \"name\"");
    name = *wire.name;
    code = wire.code.value_or(u"");

    design.designObjectSets.clear();
    if (wire.design && HasTaskObjectMember(value, u"design")) {
        design.alignment = TaskReferenceOf(wire.design->alignment);
        design.surface = TaskReferenceOf(wire.design->surface);
        design.designObjectSets = std::move(wire.design->designObjectSets);
        design.defaultElevationOffset = wire.design->defaultElevationOffset.value_or(0);
    }

    materials.defaultMaterial.clear();
    materials.available.clear();
    if (wire.materials && HasTaskObjectMember(value, u"materials")) {
        materials.allMaterials = !wire.materials->available;
        if (wire.materials->available)
            materials.available = std::move(*wire.materials->available);
        materials.defaultMaterial = wire.materials->defaultMaterial.value_or(u"");
    }

    allRegions = !wire.regions;
    if (wire.regions)
        regions = std::move(*wire.regions);

    sequences.sequenceType.clear();
    if (wire.extra && wire.extra->asBuilt && wire.extra->asBuilt->sequenceTypeClass &&
        HasTaskObjectMember(value, u"_extra")) {
        const SequenceTypeClassJson& typeClass = *wire.extra->asBuilt->sequenceTypeClass;
        sequences.sequenceTypeClass.value = typeClass.discriminator.value_or(u"none");
        if (typeClass.shift)
            sequences.sequenceType = typeClass.shift->sequenceType.value_or(u"");
    }
    return ReadEnvelope(wire.header);
}

bool Task::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    TaskJson wire;
    wire.name = name;
    wire.code = code;

    TaskDesignJson designJson;
    designJson.designObjectSets = design.designObjectSets;
    designJson.alignment = TaskReferenceJson(design.alignment);
    designJson.surface = TaskReferenceJson(design.surface);
    if (design.defaultElevationOffset != 0)
        designJson.defaultElevationOffset = design.defaultElevationOffset;
    wire.design = std::move(designJson);

    TaskMaterialsJson materialsJson;
    if (!materials.allMaterials)
        materialsJson.available = materials.available;
    if (!materials.defaultMaterial.empty())
        materialsJson.defaultMaterial = materials.defaultMaterial;
    wire.materials = std::move(materialsJson);

    if (!allRegions)
        wire.regions = regions;

    TaskExtraJson extra;
    if (!sequences.sequenceTypeClass.value.empty()) {
        SequenceTypeClassJson typeClass;
        typeClass.discriminator = sequences.sequenceTypeClass.value;
        if (!sequences.sequenceType.empty()) {
            SequenceShiftJson shift;
            shift.sequenceType = sequences.sequenceType;
            typeClass.shift = std::move(shift);
        }
        TaskAsBuiltJson asBuilt;
        asBuilt.sequenceTypeClass = std::move(typeClass);
        extra.asBuilt = std::move(asBuilt);
    }
    wire.extra = std::move(extra);

    return FillEnvelope(wire.header) && wire.Write(value, document);
}

} // namespace jov::cloud::vr2
