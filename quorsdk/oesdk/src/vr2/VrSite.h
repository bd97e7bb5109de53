#pragma once

// The settings record of a site: name and job code, a marker position, the
// time zone, the units, currency and reported quantity, how stations are
// written, and whether the site can be discovered. Each site has one, under
// the id "site".

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

struct VrSiteMarker
{
    double latitude = 0.0;
    double longitude = 0.0;
    friend bool operator==(const VrSiteMarker&, const VrSiteMarker&) = default;
};

struct VrSiteUnit
{
    std::u16string unit;
    std::u16string precision = u"0";

    VrSiteUnit() = default;
    explicit VrSiteUnit(std::u16string unitKey) : unit(std::move(unitKey)) {}
    // The unit table that holds the key, else the temperature table.
    const OptionList& GetUnitTable() const;
    double GetConversionFactor() const;
    friend bool operator==(const VrSiteUnit&, const VrSiteUnit&) = default;
};

struct VrSiteUnits
{
    VrSiteUnit length{u"metres"};
    VrSiteUnit area{u"square_metres"};
    VrSiteUnit volume{u"cubic_metres"};
    VrSiteUnit mass{u"metric_tons"};
    VrSiteUnit temperature{u"celsius"};
    std::u16string currency = u"USD";
    std::u16string reported = u"volume";
    friend bool operator==(const VrSiteUnits&, const VrSiteUnits&) = default;
};

struct VrSiteStationing
{
    std::int32_t interval = 50;
    std::u16string format = u"100.000";
    friend bool operator==(const VrSiteStationing&, const VrSiteStationing&) = default;
};

struct VrSiteContact
{
    std::u16string name;
    std::u16string email;
    std::u16string phone;
    friend bool operator==(const VrSiteContact&, const VrSiteContact&) = default;
};

struct VrSiteDiscovery
{
    bool discoverable = true;
    VrSiteContact contact;
    friend bool operator==(const VrSiteDiscovery&, const VrSiteDiscovery&) = default;
};

inline constexpr char16_t DefaultSiteTimeZone[] = u"Australia/Brisbane";

class VrSite : public VrRdmBase
{
public:
    // The default record: no name, no marker, Brisbane time, discoverable.
    VrSite();
    VrSite(std::u16string name, const VrSiteMarker* marker, std::u16string timeZone, const VrSiteContact* contact,
           bool discoverable);

    bool EnsureId(bool force) override;
    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    std::u16string SetProperties(const jov_properties& list) override;

    bool SameContent(const VrSite& other) const;

    std::u16string name;
    std::u16string jobCode;
    VrSiteMarker marker;
    std::u16string timeZone = DefaultSiteTimeZone;
    VrSiteUnits units;
    VrSiteStationing stationing;
    VrSiteDiscovery discovery;
};

} // namespace jov::cloud::vr2
