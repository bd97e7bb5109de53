#include "vr2/mfkInterfaceData.h"

#include "vr2/mfkInterfaceBase.h"

#include <boost/smart_ptr/make_shared_object.hpp>

#include <string>
#include <string_view>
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

// Appends one item per object element of the array, each made on the
// owner's memory and read there.
template <class Item>
void AppendMfkItems(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<Item>& list)
{
    list.reserve(list.size() + array.Size());
    const auto itemMemory = owner.Memory<Item>();
    const auto memberMemory = owner.Memory<mfkMemberMap::value_type>();
    for (const json::Value& element : array.GetArray()) {
        if (!element.IsObject())
            continue;
        auto item = boost::allocate_shared<Item>(itemMemory, memberMemory);
        item->ReadMembers(element, owner);
        list.push_back(std::move(item));
    }
}

// One item per object element of the array; false when it is no array.
template <class Item>
bool ReadMfkItems(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<Item>& list)
{
    // Cleared, and drawing on the owner's arena from now on.
    list = mfkItemList<Item>(owner.Memory<boost::shared_ptr<Item>>());
    if (!array.IsArray())
        return false;
    AppendMfkItems(array, owner, list);
    return true;
}

// As ReadMfkItems, with room made first in the owner for all the values the
// list makes, its children's included.
template <class Item>
bool ReadMfkItemList(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<Item>& list)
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
        owner.IndexItem(std::u16string_view(value.GetString(), value.GetStringLength()), this);
}

void mfkInterfaceData::ReadMembers(const json::Value& object, mfkInterfaceBase& owner)
{
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        ReadMember(std::u16string(it->name.GetString(), it->name.GetStringLength()), it->value, owner);
}

bool mfkInterfaceData::Read(const json::Value& object, mfkInterfaceBase& owner)
{
    // Cleared, and drawing on the owner's arena from now on.
    mfkMemberMap::operator=(mfkMemberMap(owner.Memory<value_type>()));
    if (!object.IsObject())
        return false;
    ReadMembers(object, owner);
    return true;
}

bool mfkInterfaceData::ReadList(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<mfkInterfaceData>& list)
{
    return ReadMfkItemList(array, owner, list);
}

void mfkInterfaceNode::ReadMembers(const json::Value& object, mfkInterfaceBase& owner)
{
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        std::u16string name(it->name.GetString(), it->name.GetStringLength());
        if (name == u"nodes" && it->value.IsArray()) {
            // A later "nodes" array replaces the children of an earlier one.
            children.clear();
            AppendMfkItems(it->value, owner, children);
        } else {
            ReadMember(std::move(name), it->value, owner);
        }
    }
}

bool mfkInterfaceNode::Read(const json::Value& object, mfkInterfaceBase& owner)
{
    // Both cleared, and drawing on the owner's arena from now on.
    mfkMemberMap::operator=(mfkMemberMap(owner.Memory<value_type>()));
    children = mfkItemList<mfkInterfaceNode>(owner.Memory<boost::shared_ptr<mfkInterfaceNode>>());
    if (!object.IsObject())
        return false;
    ReadMembers(object, owner);
    return true;
}

bool mfkInterfaceNode::ReadList(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<mfkInterfaceNode>& list)
{
    return ReadMfkItemList(array, owner, list);
}

} // namespace jov::cloud::vr2
