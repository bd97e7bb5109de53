#pragma once

// A kind of delay that a site's machines report: a name and a code.

#include "vr2/VrRdmBase.h"

#include <string>

namespace jov::cloud::vr2 {

class Delay : public VrRdmBase
{
public:
    Delay() = default;

    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    // Throws the SDK's error, changing nothing, without "name".
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;

    std::u16string name;
    std::u16string code;
};

} // namespace jov::cloud::vr2
