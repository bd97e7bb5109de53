/*
 * Carries a delay's name and code between JSON, the property list and memory. Both JSON directions
 * pass through a DelayJson and leave the shared header to the envelope functions, while the
 * property methods rely on a fixed order of entries.
 */
#include "vr2/Delay.h"

#include "json/SiteObjectJson.h"
#include "vr2/PropertyReading.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

std::u16string Delay::GetDataType(bool) const { return u"vr::delay"; }
std::u16string Delay::GetDisplayTypeName() const { return u"Delay"; }
std::string Delay::GetViewName() const { return "v_vr_delay_by_name"; }
std::u16string Delay::GetName() const { return name; }
void Delay::SetName(const std::u16string& newName) { name = newName; }

boost::shared_ptr<VrRdmBase> Delay::Clone(bool copy) const
{
    return copy ? boost::make_shared<Delay>(*this) : boost::make_shared<Delay>();
}

bool Delay::FromJson(const json::Value& value, IVeyra2Sites*)
{
    DelayJson wire;
    wire.Read(value);
    // Checked before anything is assigned, so the throw leaves the object untouched. A missing
    // code is no error and becomes empty.
    if (!wire.name)
        JOV_THROW_ERROR("delay without \"name\"");
    name = *wire.name;
    code = wire.code.value_or(u"");
    return ReadEnvelope(wire.header);
}

bool Delay::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    DelayJson wire;
    wire.name = name;
    wire.code = code;
    // The header is filled first; if that fails, nothing is written to the value.
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::int64_t Delay::GetProperties(jov_properties& list, IVeyra2Sites*)
{
    list.items.clear();
    // Name at index 0 and Code at index 1 are the positions SetProperties reads, so change both
    // together.
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Code", boost::any(code)));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string Delay::SetProperties(const jov_properties& list)
{
    // Values are stored before the check: an empty name is reported by the returned text but has
    // already replaced the old one. An empty return means accepted.
    name = ListValue<std::u16string>(list, 0);
    code = ListValue<std::u16string>(list, 1);
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
