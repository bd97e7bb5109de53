#pragma once

// The interfaces a live-model component carries, chosen by their name.

#include "vr2/mfkInterfaceBase.h"
#include "vr2/mfkInterfaceData.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// An interface whose items are the objects of one array member.
class mfkItemListInterface : public mfkInterfaceBase
{
public:
    explicit mfkItemListInterface(const char16_t* member) : m_member(member) {}
    bool Read(const json::Value& object) override;

    mfkItemList<mfkInterfaceData> items;

private:
    const char16_t* m_member;
};

class mfkAsBuiltDefaultBehaviourInterface : public mfkItemListInterface
{
public:
    mfkAsBuiltDefaultBehaviourInterface() : mfkItemListInterface(u"data") {}
};

class mfkAsBuiltShapesInterface : public mfkItemListInterface
{
public:
    mfkAsBuiltShapesInterface() : mfkItemListInterface(u"shapes") {}
};

class mfkAuxControlDataInterface : public mfkItemListInterface
{
public:
    mfkAuxControlDataInterface() : mfkItemListInterface(u"data") {}
};

class mfkCollisionShapesInterface : public mfkItemListInterface
{
public:
    mfkCollisionShapesInterface() : mfkItemListInterface(u"shapes") {}
};

class mfkPointsOfInterestInterface : public mfkItemListInterface
{
public:
    mfkPointsOfInterestInterface() : mfkItemListInterface(u"points") {}
};

class mfkMeasurementsInterface : public mfkItemListInterface
{
public:
    mfkMeasurementsInterface() : mfkItemListInterface(u"measurements") {}
    bool Read(const json::Value& object) override;

    json::OptionalText applyMeasurementsB64;   // "apply_measurements_b64"
};

class mfkNodesInterface : public mfkInterfaceBase
{
public:
    bool Read(const json::Value& object) override;
    // The node with this id anywhere in the tree; nullptr when none.
    mfkInterfaceNode* FindNode(const std::u16string& id) const;

    mfkItemList<mfkInterfaceNode> nodes;
};

struct mfkReplicateEntry
{
    json::OptionalText valueRef;   // "value_ref": the path the value is set at
    json::OptionalText type;       // "float", "double", "int8", "int16", "int32"
};

class mfkReplicateInterface : public mfkInterfaceBase
{
public:
    bool Read(const json::Value& object) override;

    std::vector<mfkReplicateEntry> manifest;
};

class mfkTransformInterface : public mfkInterfaceBase
{
public:
    bool Read(const json::Value& object) override;

    mfkInterfaceData localPosition;   // "local_position"
    mfkInterfaceData localRotation;   // "local_rotation"
};

class mfkAttachInterface : public mfkInterfaceBase
{
public:
    bool Read(const json::Value& object) override;

    std::u16string localNodeRef;             // "local_node_ref"
    std::int32_t parentComponentIndex = -1;  // "parent_component_index"; -1 names no component
    std::u16string parentNodeRef;            // "parent_node_ref"
};

// A new interface of the class that reads the named interface; empty for a
// name no class reads. The interface and what it reads draw on the arena
// (none: on the heap).
boost::shared_ptr<mfkInterfaceBase> MakeMfkInterface(const std::u16string& name, const mfkArenaPtr& arena = {});

} // namespace jov::cloud::vr2
