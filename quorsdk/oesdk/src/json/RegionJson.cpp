#include "json/RegionJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

namespace {

// "data": an array of vertices, each an array of numbers; an element that is
// no array reads as an empty vertex. A single object is a list of one empty
// vertex; any other type leaves the list as it was.
void ReadVertexList(std::vector<NumberList>& vertices, const Value& in)
{
    const Value* member = FindPresentMember(in, u"data");
    if (!member)
        return;
    if (member->IsArray()) {
        vertices.assign(member->Size(), NumberList{});
        for (rapidjson::SizeType i = 0; i < member->Size(); ++i)
            if (!GetNumberList(vertices[i], (*member)[i]))
                vertices[i].clear();
    } else if (member->IsObject()) {
        vertices.assign(1, NumberList{});
    }
}

void WriteVertexList(const std::vector<NumberList>& vertices, Value& out, Document& document)
{
    Value list(rapidjson::kArrayType);
    list.Reserve(static_cast<rapidjson::SizeType>(vertices.size()), document.GetAllocator());
    for (const NumberList& vertex : vertices) {
        Value coordinates;
        SetNumberList(vertex, coordinates, document);
        list.PushBack(coordinates, document.GetAllocator());
    }
    AppendMember(u"data", std::move(list), out, document);
}

} // namespace

bool VertexStorageJson::Read(const Value& in)
{
    GetOptionalString(u"storage_type", storageType, in);
    ReadVertexList(data, in);
    GetOptionalString(u"data_file_uuid", dataFileUuid, in);
    return true;
}

bool VertexStorageJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"storage_type", storageType, out, document);
    WriteVertexList(data, out, document);
    SetOptionalString(u"data_file_uuid", dataFileUuid, out, document);
    return true;
}

bool RegionHaulJson::Read(const Value& in)
{
    GetOptionalString(u"autoload_material", autoloadMaterial, in);
    GetOptionalString(u"autodump_material", autodumpMaterial, in);
    return true;
}

bool RegionHaulJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"autoload_material", autoloadMaterial, out, document);
    SetOptionalString(u"autodump_material", autodumpMaterial, out, document);
    return true;
}

bool RegionRdsJson::Read(const Value& in)
{
    GetOptionalString(u"material", material, in);
    GetOptionalString(u"location", location, in);
    GetOptionalString(u"destination", destination, in);
    GetOptionalString(u"usage", usage, in);
    return true;
}

bool RegionRdsJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"material", material, out, document);
    SetOptionalString(u"location", location, out, document);
    SetOptionalString(u"destination", destination, out, document);
    SetOptionalString(u"usage", usage, out, document);
    return true;
}

bool RegionExtraJson::Read(const Value& in)
{
    GetOptionalRecord(u"vr::region::haul", haul, in);
    GetOptionalRecord(u"vr::region::rds", rds, in);
    return true;
}

bool RegionExtraJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"vr::region::haul", haul, out, document);
    SetOptionalRecord(u"vr::region::rds", rds, out, document);
    return true;
}

bool RegionJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalInt64(u"_v", version, in);
    GetOptionalString(u"color", color, in);
    GetOptionalInt32(u"opacity", opacity, in);
    GetOptionalString(u"coordinate_system", coordinateSystem, in);
    GetOptionalBool(u"is_site_discovery", isSiteDiscovery, in);
    GetOptionalRecord(u"vertices", vertices, in);
    GetOptionalRecord(u"_extra", extra, in);
    return true;
}

bool RegionJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalInt64(u"_v", version, out, document);
    SetOptionalString(u"color", color, out, document);
    SetOptionalInt32(u"opacity", opacity, out, document);
    SetOptionalString(u"coordinate_system", coordinateSystem, out, document);
    SetOptionalBool(u"is_site_discovery", isSiteDiscovery, out, document);
    SetOptionalRecord(u"vertices", vertices, out, document);
    SetOptionalRecord(u"_extra", extra, out, document);
    return true;
}

} // namespace jov::cloud::vr2
