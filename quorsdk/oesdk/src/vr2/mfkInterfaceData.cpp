#include "vr2/mfkInterfaceData.h"

#include "vr2/mfkInterfaceBase.h"

#include <boost/make_shared.hpp>

#include <utility>

namespace jov::cloud::vr2 {

namespace {

// One item per object element of the array; false when it is no array.
template <class Item>
bool ReadMfkItemList(const json::Value& array, mfkInterfaceBase& owner, std::vector<boost::shared_ptr<Item>>& list)
{
    list.clear();
    if (!array.IsArray())
        return false;
    list.reserve(array.Size());
    for (const json::Value& element : array.GetArray()) {
        if (!element.IsObject())
            continue;
        auto item = boost::make_shared<Item>();
        item->Read(element, owner);
        list.push_back(std::move(item));
    }
    return true;
}

} // namespace

double mfkInterfaceData::GetDouble(const std::u16string& key) const
{
    const auto found = find(key);
    return found != end() && found->second && found->second->IsNumber() ? found->second->GetDouble() : 0.0;
}

std::u16string mfkInterfaceData::GetString(const std::u16string& key) const
{
    const auto found = find(key);
    if (found == end() || !found->second || !found->second->IsString())
        return {};
    return std::u16string(found->second->GetString(), found->second->GetStringLength());
}

void mfkInterfaceData::ReadMember(std::u16string name, const json::Value& value, mfkInterfaceBase& owner)
{
    const bool isId = name == u"id" && value.IsString();
    insert_or_assign(std::move(name), owner.MakeValue(value));
    if (isId)
        owner.IndexItem(std::u16string(value.GetString(), value.GetStringLength()), this);
}

bool mfkInterfaceData::Read(const json::Value& object, mfkInterfaceBase& owner)
{
    clear();
    if (!object.IsObject())
        return false;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        ReadMember(std::u16string(it->name.GetString(), it->name.GetStringLength()), it->value, owner);
    return true;
}

bool mfkInterfaceData::ReadList(const json::Value& array, mfkInterfaceBase& owner,
                                std::vector<boost::shared_ptr<mfkInterfaceData>>& list)
{
    return ReadMfkItemList(array, owner, list);
}

bool mfkInterfaceNode::Read(const json::Value& object, mfkInterfaceBase& owner)
{
    clear();
    children.clear();
    if (!object.IsObject())
        return false;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        std::u16string name(it->name.GetString(), it->name.GetStringLength());
        if (name == u"nodes" && it->value.IsArray())
            ReadList(it->value, owner, children);
        else
            ReadMember(std::move(name), it->value, owner);
    }
    return true;
}

bool mfkInterfaceNode::ReadList(const json::Value& array, mfkInterfaceBase& owner,
                                std::vector<boost::shared_ptr<mfkInterfaceNode>>& list)
{
    return ReadMfkItemList(array, owner, list);
}

} // namespace jov::cloud::vr2
