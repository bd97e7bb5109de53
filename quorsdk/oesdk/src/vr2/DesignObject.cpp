/*
 * Maps a design object between JSON, the property list and memory, and derives its id, label, path
 * text and sort order. JSON passes through a DesignObjectJson, with the shared header handled by
 * the envelope functions. The number of path segments decides how an object is labelled and
 * compared: long paths use the design type, short ones fall back on the base class behaviour.
 */
#include "vr2/DesignObject.h"

#include "json/SiteObjectJson.h"
#include "restUtils/RestText.h"
#include "vr2/PropertyReading.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

// GetLabel and Compare share this threshold, so the objects labelled by design type are also the
// ones sorted by it.
constexpr std::size_t DesignObjectLongPath = 3;

} // namespace

bool DesignObject::EnsureId(bool force)
{
    // An existing id is kept unless forced, so after a change of name or design type it stays the
    // old one until a call with force.
    if (!force && !id.empty())
        return true;
    // Both parts are needed for a unique id. If one is missing, even a previous id is cleared and
    // the result is false.
    if (designType.empty() || name.empty())
        id.clear();
    else
        id = u"strategy:unique_by_design_type_by_name:design_type:" + designType + u":name:" + name;
    return !id.empty();
}

std::u16string DesignObject::GetDataType(bool) const { return u"vr::designObject"; }
std::u16string DesignObject::GetDisplayTypeName() const { return u"Design Object"; }
std::string DesignObject::GetViewName() const { return "v_vr_designObject_by_path"; }
std::u16string DesignObject::GetSubType() const { return designType; }
std::u16string DesignObject::GetName() const { return name; }
void DesignObject::SetName(const std::u16string& newName) { name = newName; }

bool DesignObject::FromJson(const json::Value& value, IVeyra2Sites*)
{
    DesignObjectJson wire;
    wire.Read(value);
    if (!wire.name)
        JOV_THROW_ERROR("design object without \"name\"");
    name = *wire.name;
    designType = wire.designType.value_or(u"");
    if (!wire.count)
        JOV_THROW_ERROR("design object without \"count\"");
    // Keeps the low 32 bits of the count through unsigned steps, so a large value wraps instead of
    // failing: 4294967297 becomes 1.
    count = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*wire.count)));
    doFileUuid = wire.doFileUUID.value_or(u"");
    importFileUuid = wire.importFileUUID.value_or(u"");
    path = std::move(wire.path);
    return ReadEnvelope(wire.header);
}

bool DesignObject::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    DesignObjectJson wire;
    wire.name = name;
    wire.designType = designType;
    wire.count = count;
    wire.doFileUUID = doFileUuid;
    wire.importFileUUID = importFileUuid;
    wire.path = path;
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::u16string DesignObject::GetLabel() const
{
    if (path.size() < DesignObjectLongPath)
        return GetDisplayName();
    return designType + u" (" + FromUtf8(std::to_string(count)) + u")";
}

std::u16string DesignObject::GetPath(IVeyra2Sites*, std::u16string_view separator) const
{
    std::u16string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        std::u16string_view piece = path[i];
        // The second segment is taken whole, the others lose their first character. With ">" as
        // separator, "/Site", "Level" and "/Wall" give "Site>Level>Wall". The empty check matters
        // because remove_prefix on an empty view is undefined.
        if (i != 1 && !piece.empty())
            piece.remove_prefix(1);
        // The test looks at the text so far, not at the segment: leading empty segments add no
        // separator, while an empty one in the middle leaves two in a row.
        if (!text.empty())
            text.append(separator);
        text.append(piece);
    }
    return text;
}

boost::shared_ptr<VrRdmBase> DesignObject::Clone(bool copy) const
{
    return copy ? boost::make_shared<DesignObject>(*this) : boost::make_shared<DesignObject>();
}

std::int32_t DesignObject::Compare(const VrRdmBase& other) const
{
    const auto* design = dynamic_cast<const DesignObject*>(&other);
    // Another type of object, or a short path on either side, is left to the base comparison.
    if (!design || path.size() < DesignObjectLongPath || design->path.size() < DesignObjectLongPath)
        return VrRdmBase::Compare(other);
    const int order = designType.compare(design->designType);
    // compare promises only a sign, so the result is reduced to -1, 0 or 1. Objects of the same
    // design type count as equal here whatever their names.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::int64_t DesignObject::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Design Type", boost::any(designType), KindPlain, true));
    // A zero count gets no entry, which moves Path from index 3 to index 2. Name and Design Type
    // keep their places, so only those can be addressed by a fixed index.
    if (count != 0)
        list.items.push_back(
            NamedProperty(u"Count", boost::any(jov_scalar_value<std::int32_t>(count, 0, 0)), KindPlain, true));
    list.items.push_back(NamedProperty(u"Path", boost::any(GetPath(site, u">")), KindPlain, true));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string DesignObject::SetProperties(const jov_properties& list) { return SetNameProperty(*this, list); }

} // namespace jov::cloud::vr2
