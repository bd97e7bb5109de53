#include "vr2/VrSite.h"

#include "json/SiteJson.h"
#include "vr2/PropertyReading.h"
#include "vr2/SiteSettingsTables.h"

#include <boost/make_shared.hpp>

#include <iterator>

namespace jov::cloud::vr2 {

namespace {

constexpr char16_t SiteRecordId[] = u"site";

void ReadSiteUnit(const std::optional<UnitSettingJson>& wire, VrSiteUnit& unit, const char16_t* defaultUnit)
{
    if (!wire)
        return;
    unit.unit = wire->unit.value_or(defaultUnit);
    unit.precision = wire->precision.value_or(u"0");
}

UnitSettingJson SiteUnitJson(const VrSiteUnit& unit)
{
    UnitSettingJson wire;
    wire.unit = unit.unit;
    wire.precision = unit.precision;
    return wire;
}

jov_properties SiteUnitGroup(const VrSiteUnit& unit)
{
    jov_properties group;
    group.items.push_back(NamedProperty(u"Unit", boost::any(TableChoice(unit.unit, unit.GetUnitTable()))));
    group.items.push_back(NamedProperty(u"Precision", boost::any(TableChoice(unit.precision, PrecisionTable()))));
    return group;
}

} // namespace

const OptionList& VrSiteUnit::GetUnitTable() const { return GetUnitOptions(unit); }
double VrSiteUnit::GetConversionFactor() const { return vr2::GetConversionFactor(unit); }

VrSite::VrSite() : VrSite(std::u16string(), nullptr, DefaultSiteTimeZone, nullptr, true) {}

VrSite::VrSite(std::u16string siteName, const VrSiteMarker* siteMarker, std::u16string siteTimeZone,
               const VrSiteContact* contact, bool discoverable)
    : VrRdmBase(SiteRecordId), name(std::move(siteName)), timeZone(std::move(siteTimeZone))
{
    if (siteMarker)
        marker = *siteMarker;
    if (contact)
        discovery.contact = *contact;
    discovery.discoverable = discoverable;
}

bool VrSite::EnsureId(bool)
{
    id = SiteRecordId;
    return true;
}

std::u16string VrSite::GetDataType(bool) const { return u"vr::site"; }
std::u16string VrSite::GetDisplayTypeName() const { return u"Site"; }
std::string VrSite::GetViewName() const { return "v_vr_site_by_name"; }
std::u16string VrSite::GetName() const { return name; }
void VrSite::SetName(const std::u16string& newName) { name = newName; }

boost::shared_ptr<VrRdmBase> VrSite::Clone(bool copy) const
{
    return copy ? boost::make_shared<VrSite>(*this) : boost::make_shared<VrSite>();
}

bool VrSite::SameContent(const VrSite& other) const
{
    return id == other.id && at == other.at && rev == other.rev && archived == other.archived && name == other.name &&
           jobCode == other.jobCode && marker == other.marker && timeZone == other.timeZone && units == other.units &&
           stationing == other.stationing && discovery == other.discovery;
}

bool VrSite::FromJson(const json::Value& value, IVeyra2Sites*)
{
    SiteJson wire;
    wire.Read(value);
    name = wire.name.value_or(std::u16string());
    jobCode = wire.jobCode.value_or(std::u16string());
    if (wire.marker) {
        marker.latitude = wire.marker->lat.value_or(0.0);
        marker.longitude = wire.marker->lon.value_or(0.0);
    }
    timeZone = wire.timezone.value_or(DefaultSiteTimeZone);
    if (const auto& unitsJson = wire.units) {
        ReadSiteUnit(unitsJson->length, units.length, u"metres");
        ReadSiteUnit(unitsJson->area, units.area, u"square_metres");
        ReadSiteUnit(unitsJson->volume, units.volume, u"cubic_metres");
        ReadSiteUnit(unitsJson->weight, units.mass, u"metric_tons");
        ReadSiteUnit(unitsJson->temperature, units.temperature, u"celsius");
        units.currency = unitsJson->currency.value_or(u"USD");
        units.reported = unitsJson->reported.value_or(u"volume");
    }
    if (const auto& stationingJson = wire.stationing) {
        stationing.interval = stationingJson->interval.value_or(50);
        stationing.format = stationingJson->format.value_or(u"100.000");
    }
    if (wire.extra && wire.extra->siteDiscovery) {
        const SiteDiscoveryJson& discoveryJson = *wire.extra->siteDiscovery;
        discovery.discoverable = discoveryJson.discoverable.value_or(true);
        if (const auto& contact = discoveryJson.contact) {
            discovery.contact.name = contact->name.value_or(std::u16string());
            discovery.contact.email = contact->email.value_or(std::u16string());
            discovery.contact.phone = contact->phone.value_or(std::u16string());
        }
    }
    return ReadEnvelope(wire.header);
}

bool VrSite::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    SiteJson wire;
    wire.name = name;
    wire.jobCode = jobCode;
    wire.marker = GeoPointJson{marker.latitude, marker.longitude};
    wire.timezone = timeZone;
    SiteUnitsJson unitsJson;
    unitsJson.length = SiteUnitJson(units.length);
    unitsJson.area = SiteUnitJson(units.area);
    unitsJson.volume = SiteUnitJson(units.volume);
    unitsJson.weight = SiteUnitJson(units.mass);
    unitsJson.temperature = SiteUnitJson(units.temperature);
    unitsJson.currency = units.currency;
    unitsJson.reported = units.reported;
    wire.units = std::move(unitsJson);
    StationingJson stationingJson;
    stationingJson.interval = stationing.interval;
    stationingJson.format = stationing.format;
    wire.stationing = std::move(stationingJson);
    SiteDiscoveryJson discoveryJson;
    discoveryJson.discoverable = discovery.discoverable;
    discoveryJson.contact = ContactJson{discovery.contact.name, discovery.contact.email, discovery.contact.phone};
    SiteExtraJson extra;
    extra.siteDiscovery = std::move(discoveryJson);
    wire.extra = std::move(extra);
    FillEnvelope(wire.header);
    return wire.Write(value, document);
}

std::int64_t VrSite::GetProperties(jov_properties& list, IVeyra2Sites*)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    list.items.push_back(NamedProperty(u"Job Code", boost::any(jobCode)));

    jov_properties markerGroup;
    markerGroup.items.push_back(
        NamedProperty(u"Latitude", boost::any(jov_scalar_value<double>(marker.latitude, -90.0, 90.0))));
    markerGroup.items.push_back(
        NamedProperty(u"Longitude", boost::any(jov_scalar_value<double>(marker.longitude, -180.0, 180.0))));
    list.items.push_back(GroupProperty(u"Marker", std::move(markerGroup)));

    list.items.push_back(NamedProperty(u"Timezone", boost::any(TableChoice(timeZone, TimeZoneTable()))));

    jov_properties unitsGroup;
    unitsGroup.items.push_back(GroupProperty(u"Length", SiteUnitGroup(units.length)));
    unitsGroup.items.push_back(GroupProperty(u"Area", SiteUnitGroup(units.area)));
    unitsGroup.items.push_back(GroupProperty(u"Volume", SiteUnitGroup(units.volume)));
    unitsGroup.items.push_back(GroupProperty(u"Weight", SiteUnitGroup(units.mass)));
    unitsGroup.items.push_back(GroupProperty(u"Temperature", SiteUnitGroup(units.temperature)));
    unitsGroup.items.push_back(NamedProperty(u"Currency", boost::any(TableChoice(units.currency, CurrencyTable()))));
    unitsGroup.items.push_back(
        NamedProperty(u"Reported", boost::any(TableChoice(units.reported, ReportedQuantityTable()))));
    list.items.push_back(GroupProperty(u"Units", std::move(unitsGroup)));

    jov_properties stationingGroup;
    stationingGroup.items.push_back(
        NamedProperty(u"Interval", boost::any(jov_scalar_value<std::int32_t>(stationing.interval, 10, 2147483647))));
    stationingGroup.items.push_back(
        NamedProperty(u"Format", boost::any(TableChoice(stationing.format, StationingFormatTable()))));
    list.items.push_back(GroupProperty(u"Site Stationing", std::move(stationingGroup)));

    jov_properties contactGroup;
    contactGroup.items.push_back(NamedProperty(u"Name", boost::any(discovery.contact.name)));
    contactGroup.items.push_back(NamedProperty(u"Email", boost::any(discovery.contact.email)));
    contactGroup.items.push_back(NamedProperty(u"Phone", boost::any(discovery.contact.phone)));
    jov_properties discoveryGroup;
    discoveryGroup.items.push_back(NamedProperty(u"Discoverable", boost::any(discovery.discoverable), KindSwitch));
    discoveryGroup.items.push_back(GroupProperty(u"Contact", std::move(contactGroup)));
    list.items.push_back(GroupProperty(u"Site Discovery", std::move(discoveryGroup)));
    return static_cast<std::int64_t>(list.items.size());
}

} // namespace jov::cloud::vr2

namespace jov::cloud::vr2 {

std::u16string VrSite::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, 0);
    jobCode = ListValue<std::u16string>(list, 1);
    const auto& markerGroup = ListValue<jov_properties>(list, 2);
    marker.latitude = ListValue<jov_scalar_value<double>>(markerGroup, 0).value;
    marker.longitude = ListValue<jov_scalar_value<double>>(markerGroup, 1).value;
    timeZone = ListChoiceKey(list, 3);

    const auto& unitsGroup = ListValue<jov_properties>(list, 4);
    VrSiteUnit* const unitSettings[] = {&units.length, &units.area, &units.volume, &units.mass, &units.temperature};
    for (std::size_t i = 0; i < std::size(unitSettings); ++i) {
        const auto& unitGroup = ListValue<jov_properties>(unitsGroup, i);
        unitSettings[i]->unit = ListChoiceKey(unitGroup, 0);
        unitSettings[i]->precision = ListChoiceKey(unitGroup, 1);
    }
    units.currency = ListChoiceKey(unitsGroup, 5);
    units.reported = ListChoiceKey(unitsGroup, 6);

    const auto& stationingGroup = ListValue<jov_properties>(list, 5);
    stationing.interval = ListValue<jov_scalar_value<std::int32_t>>(stationingGroup, 0).value;
    stationing.format = ListChoiceKey(stationingGroup, 1);

    const auto& discoveryGroup = ListValue<jov_properties>(list, 6);
    discovery.discoverable = ListValue<bool>(discoveryGroup, 0);
    const auto& contactGroup = ListValue<jov_properties>(discoveryGroup, 1);
    discovery.contact.name = ListValue<std::u16string>(contactGroup, 0);
    discovery.contact.email = ListValue<std::u16string>(contactGroup, 1);
    discovery.contact.phone = ListValue<std::u16string>(contactGroup, 2);
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
