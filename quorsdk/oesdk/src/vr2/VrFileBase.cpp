#include "vr2/VrFileBase.h"

#include "json/SiteObjectJson.h"
#include "restUtils/RestText.h"
#include "vr2/ObjectOptions.h"
#include "vr2/PropertyReading.h"

#include <boost/make_shared.hpp>

#include <cstdio>

namespace jov::cloud::vr2 {

std::u16string FileSizeLabel(std::u16string_view name, std::int64_t size)
{
    char number[64];
    const double kilobytes = static_cast<double>(static_cast<std::uint64_t>(size)) / 1024.0;
    std::snprintf(number, sizeof number, "%.1f", kilobytes);
    return std::u16string(name) + u" (" + FromUtf8(number) + u" KB)";
}

jov_property FileSizeProperty(std::int64_t size)
{
    return NamedProperty(u"Size", boost::any(jov_scalar_value<std::uint64_t>(static_cast<std::uint64_t>(size), 0, 0)),
                         KindPlain, true);
}

bool VrFileBase::IsFile() const { return true; }
std::u16string VrFileBase::GetParentId() const { return parent; }
std::u16string VrFileBase::GetParentDataType() const { return u"fs::folder"; }
std::u16string VrFileBase::GetChildDataType() const { return IsFolder() ? u"fs::folder" : u""; }
std::u16string VrFileBase::GetDataType(bool asFolder) const { return asFolder || IsFolder() ? u"fs::folder" : u"fs::file"; }
std::u16string VrFileBase::GetDisplayTypeName() const { return IsFolder() ? u"Folder" : u"File"; }
std::string VrFileBase::GetViewName() const { return "v_fs_files_by_folder"; }
std::string VrFileBase::GetDomain() const { return "file_system"; }
std::u16string VrFileBase::GetName() const { return name; }
void VrFileBase::SetName(const std::u16string& newName) { name = newName; }
bool VrFileBase::IsFolder() const { return uuid.empty(); }
std::u16string VrFileBase::GetUuid() const { return uuid; }
std::int64_t VrFileBase::GetSize() const { return size; }

std::u16string VrFileBase::GetLabel() const
{
    return IsFolder() ? GetDisplayName() : FileSizeLabel(GetDisplayName(), size);
}

boost::shared_ptr<VrRdmBase> VrFileBase::Clone(bool copy) const
{
    return copy ? boost::make_shared<VrFileBase>(*this) : boost::make_shared<VrFileBase>();
}

bool VrFileBase::FromJson(const json::Value& value, IVeyra2Sites*)
{
    FileJson wire;
    wire.Read(value);
    name = wire.name.value_or(u"");
    parent = wire.parent.value_or(u"");
    uuid = wire.uuid.value_or(u"");
    size = wire.size.value_or(0);
    return ReadEnvelope(wire.header);
}

bool VrFileBase::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    FileJson wire;
    wire.name = name;
    if (!parent.empty())
        wire.parent = parent;
    if (!uuid.empty()) {
        wire.uuid = uuid;
        wire.size = size;
    }
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::int64_t VrFileBase::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    jov_option_string parentChoice;
    parentChoice.value = parent;
    FillObjectOptions(u"fs::folder", parentChoice, site, true, true);
    list.items.push_back(NamedProperty(u"Parent", boost::any(std::move(parentChoice))));
    if (!IsFolder())
        list.items.push_back(FileSizeProperty(size));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string VrFileBase::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, 0);
    const auto& parentChoice = ListValue<jov_option_string>(list, 1);
    if (OffersRecords(parentChoice))
        parent = parentChoice.value;
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
