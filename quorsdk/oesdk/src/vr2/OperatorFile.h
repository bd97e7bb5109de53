#pragma once

// A file of a machine operator, kept in the site's file store: its name, its
// operator, the id of its contents and their size.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

class OperatorFile : public VrRdmBase
{
public:
    OperatorFile() = default;

    bool IsFile() const override;
    std::u16string GetParentId() const override;
    std::u16string GetParentDataType() const override;
    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    std::string GetDomain() const override;
    // Throws the SDK's error, changing nothing, without "name".
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    // The name with the size in kilobytes.
    std::u16string GetLabel() const override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;

    std::u16string name;
    std::u16string operatorId;
    std::u16string fileId;
    std::int64_t size = 0;
};

} // namespace jov::cloud::vr2
