#pragma once

// A unit of work planned on a cloud site for its field clients: the design
// they follow, the materials and regions they may use and the as-built
// sequence setting. Every reference is a record id of the site.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

struct TaskDesignReference
{
    std::u16string designObject;   // a "vr::designObject" id; empty for none
    bool locked = false;           // the choice is locked on the client
    friend bool operator==(const TaskDesignReference&, const TaskDesignReference&) = default;
};

struct TaskDesign
{
    std::vector<std::u16string> designObjectSets;   // "vr::designObjectSet" ids
    TaskDesignReference alignment;
    TaskDesignReference surface;
    std::int32_t defaultElevationOffset = 0;
    friend bool operator==(const TaskDesign&, const TaskDesign&) = default;
};

struct TaskMaterials
{
    bool allMaterials = true;                 // `available` is then not sent
    std::vector<std::u16string> available;    // "vr::material" ids
    std::u16string defaultMaterial;
    friend bool operator==(const TaskMaterials&, const TaskMaterials&) = default;
};

// The sequence type classes "none", "level" and "shift".
const OptionList& SequenceTypeClassTable();

struct TaskSequences
{
    jov_option_string sequenceTypeClass{u"none", SequenceTypeClassTable()};
    std::u16string sequenceType;   // a "vr::sequenceType" id
    friend bool operator==(const TaskSequences&, const TaskSequences&) = default;
};

class Task : public VrRdmBase
{
public:
    Task() = default;

    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    // Throws the SDK's error, changing nothing, without "name".
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    // Six entries; the choices are the site's cached records.
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    // A selection, or a choice, that offered no record (a list built without
    // a site) leaves the stored ids as they are.
    std::u16string SetProperties(const jov_properties& list) override;
    // The client defaults follow the selected design sets and materials, the
    // sequence type applies only to the class "shift".
    bool RefreshProperties(jov_properties& list, IVeyra2Sites* site) override;

    bool SameContent(const Task& other) const;

    std::u16string name;
    std::u16string code;
    TaskDesign design;
    TaskMaterials materials;
    bool allRegions = true;   // `regions` is then not sent
    std::vector<std::u16string> regions;
    TaskSequences sequences;
};

} // namespace jov::cloud::vr2
