#pragma once

// Data items of the live machine model: the members of one JSON object kept
// as deep copies, reachable through their interface's index by the item's
// "id". Nodes add children and the world matrix the pose update gives them.

#include "json/JsonTypes.h"
#include "vr2/mfkArenaAllocator.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

class mfkInterfaceBase;

using mfkValuePtr = boost::shared_ptr<json::Value>;
// The members of an item by name; read from a configuration they draw on its
// arena.
using mfkMemberMap = std::map<std::u16string, mfkValuePtr, std::less<std::u16string>,
                              mfkArenaAllocator<std::pair<const std::u16string, mfkValuePtr>>>;
// A list of items of an interface; read from a configuration it draws on its
// arena.
template <class Item>
using mfkItemList = std::vector<boost::shared_ptr<Item>, mfkArenaAllocator<boost::shared_ptr<Item>>>;

class mfkInterfaceData : public mfkMemberMap
{
public:
    mfkInterfaceData() = default;
    // Members draw on the given memory.
    explicit mfkInterfaceData(const mfkArenaAllocator<mfkMemberMap::value_type>& memory) : mfkMemberMap(memory) {}
    virtual ~mfkInterfaceData() = default;
    // The member's number (0.0 when absent or not a number) and text (empty
    // when absent or not a string).
    virtual double GetDouble(const std::u16string& key) const;
    virtual std::u16string GetString(const std::u16string& key) const;

    // Copies the object's members from the interface's pool and indexes the
    // item under a string "id"; false when the value is no object. The
    // members then draw on the interface's arena.
    bool Read(const json::Value& object, mfkInterfaceBase& owner);
    // One item per object element of the array; false when it is no array.
    static bool ReadList(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<mfkInterfaceData>& list);

    // As Read, into an item that is empty and made on the owner's memory, for
    // an object.
    void ReadMembers(const json::Value& object, mfkInterfaceBase& owner);

protected:
    void ReadMember(std::u16string name, const json::Value& value, mfkInterfaceBase& owner);
};

class mfkInterfaceNode : public mfkInterfaceData
{
public:
    static constexpr std::array<double, 16> Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    mfkInterfaceNode() = default;
    // Members and children draw on the given memory.
    explicit mfkInterfaceNode(const mfkArenaAllocator<mfkMemberMap::value_type>& memory)
        : mfkInterfaceData(memory), children(memory)
    {
    }

    mfkItemList<mfkInterfaceNode> children;
    // Column-major 4x4 world matrix, translation in elements 12 to 14.
    std::array<double, 16> matrix = Identity;

    // As the item's reader; a "nodes" array becomes the children, indexed in
    // the same interface.
    bool Read(const json::Value& object, mfkInterfaceBase& owner);
    static bool ReadList(const json::Value& array, mfkInterfaceBase& owner, mfkItemList<mfkInterfaceNode>& list);
    // As Read, into a node that is empty and made on the owner's memory, for
    // an object.
    void ReadMembers(const json::Value& object, mfkInterfaceBase& owner);
};

} // namespace jov::cloud::vr2
