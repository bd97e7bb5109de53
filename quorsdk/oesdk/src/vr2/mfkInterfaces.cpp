#include "vr2/mfkInterfaces.h"

#include "json/JsonRead.h"
#include "vr2/mfkRenderAssetsInterface.h"

#include <boost/smart_ptr/make_shared_object.hpp>

#include <map>
#include <utility>

namespace jov::cloud::vr2 {

bool mfkItemListInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    const json::Value* list = json::FindPresentMember(object, m_member);
    if (!list || !list->IsArray())
        return false;
    return mfkInterfaceData::ReadList(*list, *this, items);
}

bool mfkMeasurementsInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    json::GetOptionalString(u"apply_measurements_b64", applyMeasurementsB64, object);
    const json::Value* list = json::FindPresentMember(object, u"measurements");
    if (!list || !list->IsArray())
        return false;
    return mfkInterfaceData::ReadList(*list, *this, items);
}

bool mfkNodesInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    const json::Value* list = json::FindPresentMember(object, u"nodes");
    if (!list || !list->IsArray())
        return false;
    return mfkInterfaceNode::ReadList(*list, *this, nodes);
}

namespace {

mfkInterfaceNode* FindMfkNode(const mfkItemList<mfkInterfaceNode>& nodes, const std::u16string& id)
{
    for (const auto& node : nodes) {
        if (!node)
            continue;
        if (node->GetString(u"id") == id)
            return node.get();
        if (mfkInterfaceNode* found = FindMfkNode(node->children, id))
            return found;
    }
    return nullptr;
}

void ReadReplicateEntry(const json::Value& value, mfkReplicateEntry& entry)
{
    json::GetOptionalString(u"value_ref", entry.valueRef, value);
    json::GetOptionalString(u"type", entry.type, value);
}

} // namespace

mfkInterfaceNode* mfkNodesInterface::FindNode(const std::u16string& id) const
{
    return FindMfkNode(nodes, id);
}

bool mfkReplicateInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    const json::Value* list = json::FindPresentMember(object, u"manifest");
    if (list && list->IsObject()) {
        manifest.assign(1, mfkReplicateEntry{});
        ReadReplicateEntry(*list, manifest[0]);
    } else if (list && list->IsArray()) {
        manifest.assign(list->Size(), mfkReplicateEntry{});
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
            ReadReplicateEntry((*list)[i], manifest[i]);
    }
    return true;
}

bool mfkTransformInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    const std::pair<const json::Value*, mfkInterfaceData*> parts[] = {
        {json::FindPresentMember(object, u"local_position"), &localPosition},
        {json::FindPresentMember(object, u"local_rotation"), &localRotation}};
    std::size_t values = 0;
    for (const auto& [value, item] : parts)
        if (value && value->IsObject())
            values += value->MemberCount();
    ExpectValues(values);
    for (const auto& [value, item] : parts)
        if (value && value->IsObject())
            item->Read(*value, *this);
    return true;
}

bool mfkAttachInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    if (const json::Value* value = json::FindPresentMember(object, u"local_node_ref"); value && value->IsString())
        localNodeRef.assign(value->GetString(), value->GetStringLength());
    if (const json::Value* value = json::FindPresentMember(object, u"parent_node_ref"); value && value->IsString())
        parentNodeRef.assign(value->GetString(), value->GetStringLength());
    if (const json::Value* value = json::FindPresentMember(object, u"parent_component_index"); value && value->IsNumber())
        parentComponentIndex = static_cast<std::int32_t>(json::NumberToInt64(*value));
    return true;
}

namespace {

template <class Interface>
boost::shared_ptr<mfkInterfaceBase> MakeMfkInterfaceOf(const mfkArenaPtr& arena)
{
    auto made = boost::allocate_shared<Interface>(mfkArenaAllocator<Interface>(arena));
    made->UseArena(arena);
    return made;
}

} // namespace

boost::shared_ptr<mfkInterfaceBase> MakeMfkInterface(const std::u16string& name, const mfkArenaPtr& arena)
{
    using Maker = boost::shared_ptr<mfkInterfaceBase> (*)(const mfkArenaPtr&);
    static const std::map<std::u16string, Maker> makers = {
        {u"asbuilt_default_behaviour", MakeMfkInterfaceOf<mfkAsBuiltDefaultBehaviourInterface>},
        {u"asbuilt_shapes", MakeMfkInterfaceOf<mfkAsBuiltShapesInterface>},
        {u"aux_control_data", MakeMfkInterfaceOf<mfkAuxControlDataInterface>},
        {u"collision_shapes", MakeMfkInterfaceOf<mfkCollisionShapesInterface>},
        {u"measurements", MakeMfkInterfaceOf<mfkMeasurementsInterface>},
        {u"nodes", MakeMfkInterfaceOf<mfkNodesInterface>},
        {u"points_of_interest", MakeMfkInterfaceOf<mfkPointsOfInterestInterface>},
        {u"render_assets", MakeMfkInterfaceOf<mfkRenderAssetsInterface>},
        {u"replicate", MakeMfkInterfaceOf<mfkReplicateInterface>},
        {u"transform", MakeMfkInterfaceOf<mfkTransformInterface>},
        {u"attach", MakeMfkInterfaceOf<mfkAttachInterface>},
    };
    const auto found = makers.find(name);
    return found == makers.end() ? boost::shared_ptr<mfkInterfaceBase>() : found->second(arena);
}

} // namespace jov::cloud::vr2
