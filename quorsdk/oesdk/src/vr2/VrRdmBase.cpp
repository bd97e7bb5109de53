#include "vr2/VrRdmBase.h"

#include "NotificationManager/MakeUuidText.h"
#include "json/JsonRead.h"
#include "json/SiteObjectJson.h"
#include "vr2/IVeyra2Sites.h"

#include <cwctype>
#include <ctime>
#include <cwchar>

namespace jov::cloud::vr2 {

VrRdmBase::VrRdmBase(std::u16string id, std::u16string rev) : id(std::move(id)), rev(std::move(rev)) {}

VrRdmBase::~VrRdmBase() = default;

bool VrRdmBase::IsFile() const { return false; }
std::u16string VrRdmBase::GetParentId() const { return {}; }
std::u16string VrRdmBase::GetParentDataType() const { return {}; }
std::u16string VrRdmBase::GetChildDataType() const { return {}; }

bool VrRdmBase::EnsureId(bool force)
{
    if (!force && !id.empty())
        return true;
    id = MakeUuidText();
    return !id.empty();
}

std::u16string VrRdmBase::GetSubType() const { return GetDataType(false); }
std::string VrRdmBase::GetDomain() const { return "veyra"; }

bool VrRdmBase::ReadEnvelope(const RdmHeaderJson& header)
{
    id = header.id.value_or(std::u16string());
    rev = header.rev.value_or(std::u16string());
    at = header.at.value_or(0);
    archived = header.archived.value_or(false);
    return !id.empty();
}

bool VrRdmBase::FillEnvelope(RdmHeaderJson& header)
{
    EnsureId(false);
    header.id = id;
    header.type = GetDataType(false);
    header.rev = rev;
    header.at = at;
    header.archived = archived;
    return !id.empty();
}

bool VrRdmBase::FromJson(const json::Value& value, IVeyra2Sites*)
{
    RdmHeaderJson header;
    header.Read(value);
    return ReadEnvelope(header);
}

bool VrRdmBase::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    RdmHeaderJson header;
    const bool hasId = FillEnvelope(header);
    return hasId && header.Write(value, document);
}

std::u16string VrRdmBase::GetModifiedText() const
{
    const std::time_t seconds = static_cast<std::time_t>(at / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    wchar_t buffer[128];
    const std::size_t length = std::wcsftime(buffer, 128, L"%c", &local);
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char16_t>(buffer[i]));
    return text;
}

std::u16string VrRdmBase::GetDisplayName() const { return GetName(); }
std::u16string VrRdmBase::GetLabel() const { return GetDisplayName(); }

std::u16string VrRdmBase::GetPath(IVeyra2Sites* site, std::u16string_view separator) const
{
    std::u16string path = GetDisplayName();
    if (!IsFile() || !site)
        return path;
    std::u16string parentId = GetParentId();
    std::u16string parentType = GetParentDataType();
    // A folder tree read from the service could loop; a chain longer than the
    // cache can hold is one.
    for (int depth = 0; !parentId.empty() && depth < 4096; ++depth) {
        const RecordPtr parent = site->GetObject(parentType, parentId);
        if (!parent)
            break;
        path = parent->GetDisplayName() + std::u16string(separator) + path;
        parentId = parent->GetParentId();
        parentType = parent->GetParentDataType();
    }
    return path;
}

std::int32_t VrRdmBase::Compare(const VrRdmBase& other) const
{
    const std::u16string mine = GetLabel();
    const std::u16string theirs = other.GetLabel();
    const std::size_t common = std::min(mine.size(), theirs.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = static_cast<std::int32_t>(std::towlower(mine[i]));
        const auto b = static_cast<std::int32_t>(std::towlower(theirs[i]));
        if (a != b)
            return a - b;
    }
    if (mine.size() < theirs.size())
        return -static_cast<std::int32_t>(std::towlower(theirs[common]));
    if (mine.size() > theirs.size())
        return static_cast<std::int32_t>(std::towlower(mine[common]));
    if (at < other.at)
        return 1;
    if (at > other.at)
        return -1;
    return 0;
}

std::u16string VrRdmBase::SetProperties(const jov_properties&) { return {}; }
bool VrRdmBase::RefreshProperties(jov_properties&, IVeyra2Sites*) { return false; }
bool VrRdmBase::IsFolder() const { return false; }
bool VrRdmBase::IsListed() const { return false; }
bool VrRdmBase::IsFolderLike() const { return false; }

std::u16string RequiredValueText(std::u16string_view displayName)
{
    return u"A value is required for " + std::u16string(displayName);
}

bool JsonReadInt(const json::Value& value, std::int32_t& out)
{
    if (!value.IsNumber())
        return false;
    // Doubles truncate toward zero; integers keep their low 32 bits.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(json::NumberToInt64(value))));
    return true;
}

bool JsonReadText(const json::Value& value, std::u16string& out)
{
    if (!value.IsString())
        return false;
    out = json::StringUpToNul(value);
    return true;
}

} // namespace jov::cloud::vr2
