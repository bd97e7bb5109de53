#include "vr2/mfkInterfaceData.h"

#include "vr2/mfkInterfaceBase.h"

#include <boost/make_shared.hpp>

#include <string>
#include <type_traits>
#include <utility>

namespace jov::cloud::vr2 {

namespace {

// The values that reading the object elements of `array` makes: every
// member of each, but for nodes a "nodes" array, whose elements are counted
// as the node's children.
template <class Item>
std::size_t CountMfkValues(const json::Value& array)
{
    std::size_t values = 0;
    for (const json::Value& element : array.GetArray()) {
        if (!element.IsObject())
            continue;
        for (auto it = element.MemberBegin(); it != element.MemberEnd(); ++it) {
            if constexpr (std::is_same_v<Item, mfkInterfaceNode>) {
                const json::Value& name = it->name;
                if (it->value.IsArray() && name.GetStringLength() == 5 &&
                    std::char_traits<char16_t>::compare(name.GetString(), u"nodes", 5) == 0) {
                    values += CountMfkValues<Item>(it->value);
                    continue;
                }
            }
            ++values;
        }
    }
    return values;
}

// One item per object element of the array; false when it is no array.
template <class Item>
bool ReadMfkItems(const json::Value& array, mfkInterfaceBase& owner, std::vector<boost::shared_ptr<Item>>& list)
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

// As ReadMfkItems, with room made first in the owner for all the values the
// list makes, its children's included.
template <class Item>
bool ReadMfkItemList(const json::Value& array, mfkInterfaceBase& owner, std::vector<boost::shared_ptr<Item>>& list)
{
    if (array.IsArray())
        owner.ExpectValues(CountMfkValues<Item>(array));
    return ReadMfkItems(array, owner, list);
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
            ReadMfkItems(it->value, owner, children);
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
