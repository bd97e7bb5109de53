#include "vr2/mfkInterfaces.h"

#include "json/JsonRead.h"
#include "vr2/mfkRenderAssetsInterface.h"

#include <boost/make_shared.hpp>

#include <functional>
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

mfkInterfaceNode* FindMfkNode(const std::vector<boost::shared_ptr<mfkInterfaceNode>>& nodes, const std::u16string& id)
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

boost::shared_ptr<mfkInterfaceBase> MakeMfkInterface(const std::u16string& name)
{
    using Maker = std::function<boost::shared_ptr<mfkInterfaceBase>()>;
    static const std::map<std::u16string, Maker> makers = {
        {u"asbuilt_default_behaviour", [] { return boost::make_shared<mfkAsBuiltDefaultBehaviourInterface>(); }},
        {u"asbuilt_shapes", [] { return boost::make_shared<mfkAsBuiltShapesInterface>(); }},
        {u"aux_control_data", [] { return boost::make_shared<mfkAuxControlDataInterface>(); }},
        {u"collision_shapes", [] { return boost::make_shared<mfkCollisionShapesInterface>(); }},
        {u"measurements", [] { return boost::make_shared<mfkMeasurementsInterface>(); }},
        {u"nodes", [] { return boost::make_shared<mfkNodesInterface>(); }},
        {u"points_of_interest", [] { return boost::make_shared<mfkPointsOfInterestInterface>(); }},
        {u"render_assets", [] { return boost::make_shared<mfkRenderAssetsInterface>(); }},
        {u"replicate", [] { return boost::make_shared<mfkReplicateInterface>(); }},
        {u"transform", [] { return boost::make_shared<mfkTransformInterface>(); }},
        {u"attach", [] { return boost::make_shared<mfkAttachInterface>(); }},
    };
    const auto found = makers.find(name);
    return found == makers.end() ? boost::shared_ptr<mfkInterfaceBase>() : found->second();
}

} // namespace jov::cloud::vr2
