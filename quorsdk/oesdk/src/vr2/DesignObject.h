#pragma once

// One item of a site's design data: a named object of a design type with a
// count, two file uuids and a path of segments shown as one text. Its id is
// derived from its design type and name.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

class DesignObject : public VrRdmBase
{
public:
    DesignObject() = default;

    // "strategy:unique_by_design_type_by_name:design_type:<type>:name:<name>";
    // empty without a design type or a name.
    bool EnsureId(bool force) override;
    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    std::u16string GetSubType() const override;
    // Throws the SDK's error without "name" (nothing changed) or without
    // "count" (name and design type already read).
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    // "<design type> (<count>)" for a path of three segments or more.
    std::u16string GetLabel() const override;
    // The segments joined by the separator, each but the second without its
    // first character.
    std::u16string GetPath(IVeyra2Sites* site, std::u16string_view separator) const override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    // By design type when both paths have three segments or more.
    std::int32_t Compare(const VrRdmBase& other) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;

    std::u16string name;
    std::u16string designType;
    std::int32_t count = 0;
    std::u16string doFileUuid;
    std::u16string importFileUuid;
    std::vector<std::u16string> path;
};

} // namespace jov::cloud::vr2
