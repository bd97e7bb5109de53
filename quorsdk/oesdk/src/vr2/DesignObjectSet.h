#pragma once

// A named group of a site's design objects with a display colour; the
// members are design object ids.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::cloud::vr2 {

class DesignObjectSet : public VrRdmBase
{
public:
    DesignObjectSet() = default;

    std::u16string GetChildDataType() const override;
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
    // A member list built without any design object to choose from keeps the
    // stored members.
    std::u16string SetProperties(const jov_properties& list) override;

    std::u16string name;
    std::uint32_t colour = 0xFF7F00;   // 0x00BBGGRR
    std::vector<std::u16string> designObjects;
};

// "#rrggbb" to 0x00BBGGRR: the text after its first character read as a
// hexadecimal long would be (blanks, a sign and "0x" accepted, clamped to
// 32 bits), whatever the process locale is.
// Written back with RegionColourText.
std::uint32_t ParseDesignSetColour(std::u16string_view text);

} // namespace jov::cloud::vr2
