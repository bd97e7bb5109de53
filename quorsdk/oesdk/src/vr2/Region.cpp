/*
 * Converts a region between its members, the JSON record exchanged with the service and a property
 * list for editing. FromJson and ToJson work through a RegionJson wire record and move a large
 * vertex list through a separate file of the site, so both may call the site and can fail for that
 * reason. GetProperties and SetProperties are tied together by position alone: a change of order
 * in one has to be made in the other. Colours are 0x00BBGGRR in memory and "#rrggbb" in JSON, and
 * the two colour functions swap the bytes.
 */
#include "vr2/Region.h"

#include "NotificationManager/MakeUuidText.h"
#include "json/JsonText.h"
#include "json/RegionJson.h"
#include "restUtils/RestText.h"
#include "vr2/IVeyra2Sites.h"
#include "vr2/ObjectOptions.h"
#include "vr2/PropertyReading.h"
#include "vr2/SiteSettingsTables.h"

#include <fs/platform_file.h>
#include <jovsys/jov_logging.h>
#include <jovtext/JovString.h>

#include <boost/make_shared.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace jov::cloud::vr2 {

// Both letter cases count, so 'f' and 'F' each give 15. The -1 is what ends the run of digits in
// ParseRegionColour.
int ColourHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

namespace {

// "%f" of any finite double: up to 309 integer digits, the point, six
// decimals and a sign. A value that JSON cannot hold is written as null,
// which reads back as 0 like any entry that is not a number.
void AppendFixed6(std::string& text, double value)
{
    if (!std::isfinite(value)) {
        text.append("null");
        return;
    }
    char digits[330];
    // The value is rounded, 51.12345678 to 51.123457; the sixth decimal of a degree of latitude is
    // about 0.11 m. to_chars writes no terminating null, so the append stops at result.ptr.
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    text.append(digits, result.ptr);
}

// Letters, digits, "-" and "_" only. A text such as "../x" or "a?b" is refused, since a slash, a
// dot or a question mark could change which address a request reaches.
bool IsSafePathSegment(std::u16string_view text)
{
    if (text.empty())
        return false;
    for (char16_t c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_'))
            return false;
    return true;
}

// A folder only this user can enter, with a random name, removed with
// everything in it when the scope ends.
class PrivateTempFolder
{
public:
    PrivateTempFolder()
    {
        jov_text::CJovStringW base;
        jov::fs::platform_file::getTempPath(base);
        std::string pattern = (std::filesystem::path(std::u16string(base.GetString())) / "quorvane-region-XXXXXX").string();
        // mkdtemp overwrites the six X in place, hence the writable string. When it fails m_path
        // stays empty, which IsValid reports and the destructor takes as nothing to remove.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateTempFolder()
    {
        // With an error_code a failed removal is reported here instead of thrown; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    // Two copies would own the same folder, and the first to go would delete it under the other.
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the last buffered bytes, so a full disk shows in the stream state tested
    // next; a test before the close could miss it. A file that did not open fails the same test.
    out.close();
    return static_cast<bool>(out);
}

// Uploads the vertices as a file named by a new uuid; the uuid, or empty
// when there is no site or the upload failed.
std::u16string UploadRegionVertices(const std::vector<RegionVertex>& vertices, IVeyra2Sites* site)
{
    if (!site)
        return {};
    // The folder has to outlive the UploadFile call below, which is given the path of a file in
    // it. Each way out of the function removes it.
    PrivateTempFolder folder;
    if (!folder.IsValid())
        return {};
    const std::filesystem::path file = folder.Path() / "vertices.json";
    if (!WriteTextFile(file, RegionVertexText(vertices)))
        return {};
    std::u16string uuid = MakeUuidText();
    std::u16string errorText;
    if (!site->UploadFile(uuid, file.u16string(), uuid, errorText, nullptr))
        return {};
    return uuid;
}

bool FetchRegionVertices(const std::u16string& fileUuid, IVeyra2Sites& site, std::vector<RegionVertex>& vertices)
{
    // The uuid comes from the service and goes into a request path.
    if (!IsSafePathSegment(fileUuid))
        return false;
    const std::string path = "/file/v1/sites/";
    const std::string url = site.GetCurrentDataCentre() + path + ToUtf8(site.GetCurrentSiteId()) + "/files/" +
                            ToUtf8(fileUuid);
    // An empty answer, or one that is no JSON array, gives false as well, so it is not mistaken
    // for a region without vertices.
    return ReadRegionVertexText(site.GetText(url), vertices);
}

void AppendVertex(const json::NumberList& numbers, std::vector<RegionVertex>& vertices)
{
    // Inline lists and vertex files both pass through here and follow one rule: [1, 2] is dropped,
    // and [3, 4, 5, 6] gives the vertex 3, 4, 5.
    if (numbers.size() >= 3)
        vertices.push_back({numbers[0], numbers[1], numbers[2]});
}

// SetProperties reads these cells back by position: 0 latitude, 1 longitude, 2 altitude.
jov_properties RegionVertexRow(const RegionVertex& vertex)
{
    jov_properties row;
    row.items.push_back(NamedProperty(u"Latitude", boost::any(jov_scalar_value<double>(vertex.latitude, 0.0, 0.0))));
    row.items.push_back(NamedProperty(u"Longitude", boost::any(jov_scalar_value<double>(vertex.longitude, 0.0, 0.0))));
    row.items.push_back(NamedProperty(u"Altitude", boost::any(jov_scalar_value<double>(vertex.altitude, 0.0, 0.0))));
    return row;
}

jov_option_string RegionRecordChoice(const std::u16string& dataType, const std::u16string& value, IVeyra2Sites* site)
{
    jov_option_string choice;
    // The id goes in before the options are filled, so FillObjectOptions receives the choice with
    // its current value.
    choice.value = value;
    FillObjectOptions(dataType, choice, site, true, false);
    return choice;
}

} // namespace

const OptionList& CoordinateSystemTable()
{
    static const OptionList table = {{u"wgs84", u"WGS84"}, {u"local", u"Local"}};
    return table;
}

const OptionList& RegionUsageTable()
{
    // The empty key is a real entry: a region without a usage stores an empty text and finds its
    // row here.
    static const OptionList table = {{u"", NoItemSelectedText}, {u"dump", u"Dump"}, {u"load", u"Load"}};
    return table;
}

// "#ff8000" is read as 0xFF8000 and returned as 0x000080FF. A text with no digit after its first
// character gives 0, which is black.
std::uint32_t ParseRegionColour(std::u16string_view text)
{
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int digit = ColourHexDigit(text[i]);
        if (digit < 0)
            break;
        // Too many digits saturate, as a long of 32 bits would.
        value = value > 0x07FFFFFFu ? 0x7FFFFFFFu : (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Swaps the first and third bytes and drops everything above 24 bits, so "#12345678" gives
    // 0x00785634. A saturated value ends up as 0x00FFFFFF, white.
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

std::u16string RegionColourText(std::uint32_t colour)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string text = u"#";
    // Red sits in the lowest byte, so the shifts 0, 8 and 16 write red, green and blue in turn:
    // 0x000080FF gives "#ff8000". The top byte is left out.
    for (int shift : {0, 8, 16}) {
        const std::uint32_t byte = (colour >> shift) & 0xFFu;
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xFu]);
    }
    return text;
}

std::string RegionVertexText(const std::vector<RegionVertex>& vertices)
{
    std::string text;
    // 48 characters per vertex is an estimate, not a limit; longer numbers only make the string
    // grow again. The 2 covers the outer brackets.
    text.reserve(vertices.size() * 48 + 2);
    text.push_back('[');
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (i)
            text.append(", ");
        text.push_back('[');
        AppendFixed6(text, vertices[i].latitude);
        text.append(", ");
        AppendFixed6(text, vertices[i].longitude);
        text.append(", ");
        AppendFixed6(text, vertices[i].altitude);
        text.push_back(']');
    }
    text.push_back(']');
    return text;
}

bool ReadRegionVertexText(std::u16string_view text, std::vector<RegionVertex>& vertices, std::size_t maxSize)
{
    if (text.empty() || text.size() > maxSize)
        return false;
    json::Document document;
    if (json::ParseJsonText(document, ToUtf8(std::u16string(text))).IsError() || !document.IsArray())
        return false;
    // The caller's list is replaced only from here on; the failures above leave it as it was.
    vertices.clear();
    vertices.reserve(document.Size());
    json::NumberList numbers;
    for (const json::Value& element : document.GetArray()) {
        numbers.clear();
        // An entry that is not a number counts as 0 so that those after it keep their place: [1,
        // null, 3] is latitude 1, longitude 0, altitude 3. An element that is no array leaves the
        // numbers empty, and AppendVertex skips it.
        if (element.IsArray())
            for (const json::Value& number : element.GetArray())
                numbers.push_back(number.IsNumber() ? number.GetDouble() : 0.0);
        AppendVertex(numbers, vertices);
    }
    return true;
}

std::u16string Region::GetDataType(bool) const { return u"vr::region"; }
std::u16string Region::GetDisplayTypeName() const { return u"Region"; }
std::string Region::GetViewName() const { return "v_vr_region_by_name"; }
std::u16string Region::GetName() const { return name; }
void Region::SetName(const std::u16string& newName) { name = newName; }

boost::shared_ptr<VrRdmBase> Region::Clone(bool copy) const
{
    // A copy takes the id and revision along with the content; otherwise the result is a new
    // region with the default values.
    return copy ? boost::make_shared<Region>(*this) : boost::make_shared<Region>();
}

// Two regions with the same polygon but another rev differ. Coordinates compare as exact doubles,
// so a vertex that went through a vertex file, rounded to six decimals, may differ from the one in
// memory. A new member has to join this chain, or changes to it go unnoticed.
bool Region::SameContent(const Region& other) const
{
    return id == other.id && at == other.at && rev == other.rev && archived == other.archived && name == other.name &&
           color == other.color && opacity == other.opacity && coordinate_system == other.coordinate_system &&
           is_site_discovery == other.is_site_discovery && vertices == other.vertices && haul == other.haul &&
           loadWeighing == other.loadWeighing;
}

bool Region::FromJson(const json::Value& value, IVeyra2Sites* site)
{
    RegionJson wire;
    wire.Read(value);
    // The name is the one region field without a fallback. It is checked before any member
    // changes, so a record without it leaves the region's old content in place.
    if (!wire.name)
        JOV_THROW_ERROR("region without \"name\"");
    name = *wire.name;
    // These fallbacks match the member initialisers in the class: "#ffff00" parses to 0x0000FFFF.
    // Change both together.
    color = ParseRegionColour(wire.color.value_or(u"#ffff00"));
    opacity = wire.opacity.value_or(50);
    coordinate_system = wire.coordinateSystem.value_or(u"wgs84");
    is_site_discovery = wire.isSiteDiscovery.value_or(false);

    vertices.clear();
    if (const auto& storage = wire.vertices) {
        // The file is fetched only when the storage type, the uuid and the site are all there. In
        // every other case the inline list is read, so a file reference read without a site yields
        // just what that list holds.
        if (storage->storageType == u"data_file_uuid" && storage->dataFileUuid && site) {
            // A failed fetch fails the whole read, so the region does not pass for one that has no
            // vertices.
            if (!FetchRegionVertices(*storage->dataFileUuid, *site, vertices)) {
                vertices.clear();
                return false;
            }
        } else {
            for (const json::NumberList& numbers : storage->data)
                AppendVertex(numbers, vertices);
        }
    }

    // Reset first, because the object may have been filled before: a record without "extra" must
    // not keep the settings of the earlier one.
    haul = RegionHaulSettings();
    loadWeighing = RegionLoadWeighing();
    if (const auto& extra = wire.extra) {
        if (const auto& haulJson = extra->haul) {
            haul.autoload_material = haulJson->autoloadMaterial.value_or(std::u16string());
            haul.autodump_material = haulJson->autodumpMaterial.value_or(std::u16string());
        }
        if (const auto& rds = extra->rds) {
            loadWeighing.material = rds->material.value_or(std::u16string());
            loadWeighing.location = rds->location.value_or(std::u16string());
            loadWeighing.destination = rds->destination.value_or(std::u16string());
            loadWeighing.usage = rds->usage.value_or(std::u16string());
        }
    }
    return ReadEnvelope(wire.header);
}

bool Region::ToJson(json::Value& value, json::Document& document, IVeyra2Sites* site)
{
    RegionJson wire;
    wire.name = name;
    wire.version = 1;
    wire.color = RegionColourText(color);
    wire.opacity = opacity;
    wire.coordinateSystem = coordinate_system;
    wire.isSiteDiscovery = is_site_discovery;

    VertexStorageJson storage;
    // 100 vertices still travel inline; 101 go to a file.
    if (vertices.size() <= MaxInlineRegionVertices) {
        storage.storageType = u"data";
        for (const RegionVertex& vertex : vertices)
            storage.data.push_back({vertex.latitude, vertex.longitude, vertex.altitude});
    } else {
        // The upload comes before the record is written, so the record does not name a file whose
        // upload failed. Each write of a large region uploads again under a new uuid, and without
        // a site such a region cannot be written.
        const std::u16string uuid = UploadRegionVertices(vertices, site);
        if (uuid.empty())
            return false;
        storage.storageType = u"data_file_uuid";
        storage.dataFileUuid = uuid;
    }
    wire.vertices = std::move(storage);

    RegionExtraJson extra;
    // Empty ids stay unset in the wire record, and FromJson turns an unset id back into an empty
    // text, so both directions agree. The group itself is set only when one of its ids is.
    if (!haul.autoload_material.empty() || !haul.autodump_material.empty()) {
        RegionHaulJson haulJson;
        if (!haul.autoload_material.empty())
            haulJson.autoloadMaterial = haul.autoload_material;
        if (!haul.autodump_material.empty())
            haulJson.autodumpMaterial = haul.autodump_material;
        extra.haul = std::move(haulJson);
    }
    const RegionLoadWeighing& lw = loadWeighing;
    if (!lw.material.empty() || !lw.location.empty() || !lw.destination.empty() || !lw.usage.empty()) {
        RegionRdsJson rds;
        for (auto [field, text] : {std::pair{&rds.material, &lw.material}, std::pair{&rds.location, &lw.location},
                                   std::pair{&rds.destination, &lw.destination}, std::pair{&rds.usage, &lw.usage}})
            if (!text->empty())
                *field = *text;
        extra.rds = std::move(rds);
    }
    wire.extra = std::move(extra);

    // The envelope has to be in the header before Write copies the wire record into the JSON
    // value.
    if (!FillEnvelope(wire.header) || !wire.Write(value, document))
        return false;
    // A vertex file stands in for the inline list, which the wire record
    // would write empty.
    if (wire.vertices->dataFileUuid) {
        // This can only follow Write, which is what puts "vertices" into the value.
        json::Value& written = value[u"vertices"];
        written.EraseMember(u"data");
    }
    return true;
}

// The order of the rows is the contract with SetProperties: 0 name, 1 colour, 2 opacity, 3
// coordinate system, 4 discoverable, 5 vertices, 6 haul settings, 7 load weighing. A row inserted
// in between shifts every later position there.
std::int64_t Region::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Color", boost::any(jov_scalar_value<std::uint32_t>(color, 0, 0)), KindColour));
    list.items.push_back(NamedProperty(u"Opacity", boost::any(jov_scalar_value<std::int32_t>(opacity, 0, 100))));
    list.items.push_back(
        NamedProperty(u"Coord System", boost::any(TableChoice(coordinate_system, CoordinateSystemTable())), KindPlain, true));
    list.items.push_back(NamedProperty(u"Discoverable", boost::any(is_site_discovery), KindSwitch));

    jov_properties vertexRows;
    // The template has the same three cells as a real row, all zero, so a row made from it can be
    // read back like the others.
    vertexRows.templates[u""] = jov_property(boost::any(), boost::any(RegionVertexRow(RegionVertex())), KindPlain, false, true);
    vertexRows.items.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertexRows.items[i].value = RegionVertexRow(vertices[i]);
    vertexRows.isRowList = true;
    list.items.push_back(GroupProperty(u"Vertices", std::move(vertexRows)));

    jov_properties haulList;
    haulList.items.push_back(
        NamedProperty(u"Auto-load Material", boost::any(RegionRecordChoice(u"vr::material", haul.autoload_material, site))));
    // Here the options are filled while the value is still empty and the stored id goes in
    // afterwards; the auto-load choice above has its id in place during the fill.
    jov_option_string autodump = RegionRecordChoice(u"vr::material", std::u16string(), site);
    autodump.value = haul.autodump_material;
    haulList.items.push_back(NamedProperty(u"Auto-dump Material", boost::any(std::move(autodump))));
    list.items.push_back(GroupProperty(u"Haul Settings", std::move(haulList)));

    jov_properties weighing;
    weighing.items.push_back(
        NamedProperty(u"Material", boost::any(RegionRecordChoice(u"vr::material", loadWeighing.material, site))));
    weighing.items.push_back(
        NamedProperty(u"Location", boost::any(RegionRecordChoice(u"vr::location", loadWeighing.location, site))));
    weighing.items.push_back(
        NamedProperty(u"Destination", boost::any(RegionRecordChoice(u"vr::destination", loadWeighing.destination, site))));
    weighing.items.push_back(NamedProperty(u"Usage", boost::any(TableChoice(loadWeighing.usage, RegionUsageTable()))));
    list.items.push_back(GroupProperty(u"Load-Weighing Settings", std::move(weighing)));
    return static_cast<std::int64_t>(list.items.size());
}

} // namespace jov::cloud::vr2

namespace jov::cloud::vr2 {

namespace {

// The chosen id, unless the choice offered no record to choose from.
void ReadRegionRecordChoice(const jov_properties& list, std::size_t position, std::u16string& stored)
{
    const auto& choice = ListValue<jov_option_string>(list, position);
    // Keeping the stored id lets a list built without a site be applied without touching the
    // record ids of the region.
    if (OffersRecords(choice))
        stored = choice.value;
}

} // namespace

std::u16string Region::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, 0);
    color = ListValue<jov_scalar_value<std::uint32_t>>(list, 1).value;
    opacity = ListValue<jov_scalar_value<std::int32_t>>(list, 2).value;
    coordinate_system = ListChoiceKey(list, 3);
    is_site_discovery = ListValue<bool>(list, 4);

    const auto& rows = ListValue<jov_properties>(list, 5);
    // The polygon grows or shrinks to the number of rows, and row order becomes vertex order. All
    // three coordinates are overwritten below, so nothing of an old vertex remains.
    vertices.resize(rows.items.size());
    for (std::size_t i = 0; i < rows.items.size(); ++i) {
        const auto& row = ListValue<jov_properties>(rows, i);
        vertices[i].latitude = ListValue<jov_scalar_value<double>>(row, 0).value;
        vertices[i].longitude = ListValue<jov_scalar_value<double>>(row, 1).value;
        vertices[i].altitude = ListValue<jov_scalar_value<double>>(row, 2).value;
    }

    const auto& haulList = ListValue<jov_properties>(list, 6);
    ReadRegionRecordChoice(haulList, 0, haul.autoload_material);
    ReadRegionRecordChoice(haulList, 1, haul.autodump_material);

    const auto& weighing = ListValue<jov_properties>(list, 7);
    ReadRegionRecordChoice(weighing, 0, loadWeighing.material);
    ReadRegionRecordChoice(weighing, 1, loadWeighing.location);
    ReadRegionRecordChoice(weighing, 2, loadWeighing.destination);
    // The usage comes from a fixed table that needs no site, so it is taken without the check for
    // offered records.
    loadWeighing.usage = ListChoiceKey(weighing, 3);
    // The name is tested last: when the message comes back, the region already holds the new
    // values, the empty name included. An empty result means that a name was given.
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
