#pragma once

// An area of a site: a named polygon of geographic vertices with a colour,
// an opacity and a coordinate system, usable for site discovery, with the
// materials and bookings that trucks and load weighing use inside it.

#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

struct RegionVertex
{
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    friend bool operator==(const RegionVertex&, const RegionVertex&) = default;
};

struct RegionHaulSettings
{
    std::u16string autoload_material;
    std::u16string autodump_material;
    friend bool operator==(const RegionHaulSettings&, const RegionHaulSettings&) = default;
};

struct RegionLoadWeighing
{
    std::u16string material;
    std::u16string location;
    std::u16string destination;
    std::u16string usage;   // "dump", "load" or empty
    friend bool operator==(const RegionLoadWeighing&, const RegionLoadWeighing&) = default;
};

const OptionList& CoordinateSystemTable();
const OptionList& RegionUsageTable();

// Vertices up to this count travel inline; more go to a file of the site's
// file store.
inline constexpr std::size_t MaxInlineRegionVertices = 100;
// The largest vertex file a region reads back.
inline constexpr std::size_t MaxRegionVertexFileSize = 64u * 1024u * 1024u;

class Region : public VrRdmBase
{
public:
    Region() = default;

    std::u16string GetDataType(bool asFolder) const override;
    std::u16string GetDisplayTypeName() const override;
    std::string GetViewName() const override;
    bool FromJson(const json::Value& value, IVeyra2Sites* site) override;
    bool ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site) override;
    std::u16string GetName() const override;
    void SetName(const std::u16string& newName) override;
    boost::shared_ptr<VrRdmBase> Clone(bool copy) const override;
    std::int64_t GetProperties(jov_properties& list, IVeyra2Sites* site) override;
    // A record choice that offered no record (a list built without a site)
    // leaves the stored id.
    std::u16string SetProperties(const jov_properties& list) override;

    bool SameContent(const Region& other) const;

    std::u16string name;
    std::uint32_t color = 0x0000FFFF;   // 0x00BBGGRR
    std::int32_t opacity = 50;
    std::u16string coordinate_system = u"wgs84";
    bool is_site_discovery = false;
    std::vector<RegionVertex> vertices;
    RegionHaulSettings haul;
    RegionLoadWeighing loadWeighing;
};

// "#rrggbb" to 0x00BBGGRR: hexadecimal digits after the first character up to
// the first other character, whatever the process locale is.
std::uint32_t ParseRegionColour(std::u16string_view text);
// "#rrggbb" of 0x00BBGGRR in lower-case digits.
std::u16string RegionColourText(std::uint32_t colour);
// The value of a hexadecimal digit, or -1.
int ColourHexDigit(char16_t c);

// The vertex file's text: "[[lat, lon, alt], ...]" with six decimals each,
// whatever the process locale is.
std::string RegionVertexText(const std::vector<RegionVertex>& vertices);
// Reads the vertex file's text; false when it is empty, longer than
// `maxSize` characters or no JSON array. Vertices of fewer than three numbers
// are skipped.
bool ReadRegionVertexText(std::u16string_view text, std::vector<RegionVertex>& vertices,
                          std::size_t maxSize = MaxRegionVertexFileSize);

} // namespace jov::cloud::vr2
