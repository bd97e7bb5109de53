#pragma once

// A machine operator of a site: first name, last name and code. Its name is
// both names on two lines; it cannot be renamed through SetName.

#include "vr2/VrRdmBase.h"

#include <string>

namespace jov::cloud::vr2 {

class Operator : public VrRdmBase
{
public:
    Operator() = default;

    std::u16string GetChildDataType() const override;
    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    // First name, a line feed, last name.
    std::u16string GetName() const override;
    // Does nothing: the names are edited one by one.
    void SetName(const std::u16string& newName) override;
    // First name, a blank, last name.
    std::u16string GetDisplayName() const override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;

    std::u16string firstName;
    std::u16string lastName;
    std::u16string code;
};

} // namespace jov::cloud::vr2
