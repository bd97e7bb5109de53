#include "json/SiteJson.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

using namespace jov::cloud::json;

bool GeoPointJson::Read(const Value& in)
{
    GetOptionalDouble(u"lat", lat, in);
    GetOptionalDouble(u"lon", lon, in);
    return true;
}

bool GeoPointJson::Write(Value& out, Document& document) const
{
    SetOptionalDouble(u"lat", lat, out, document);
    SetOptionalDouble(u"lon", lon, out, document);
    return true;
}

bool UnitSettingJson::Read(const Value& in)
{
    GetOptionalString(u"unit", unit, in);
    GetOptionalString(u"precision", precision, in);
    return true;
}

bool UnitSettingJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"unit", unit, out, document);
    SetOptionalString(u"precision", precision, out, document);
    return true;
}

bool SiteUnitsJson::Read(const Value& in)
{
    GetOptionalRecord(u"length", length, in);
    GetOptionalRecord(u"area", area, in);
    GetOptionalRecord(u"volume", volume, in);
    GetOptionalRecord(u"weight", weight, in);
    GetOptionalRecord(u"temperature", temperature, in);
    GetOptionalString(u"currency", currency, in);
    GetOptionalString(u"reported", reported, in);
    return true;
}

bool SiteUnitsJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"length", length, out, document);
    SetOptionalRecord(u"area", area, out, document);
    SetOptionalRecord(u"volume", volume, out, document);
    SetOptionalRecord(u"weight", weight, out, document);
    SetOptionalRecord(u"temperature", temperature, out, document);
    SetOptionalString(u"currency", currency, out, document);
    SetOptionalString(u"reported", reported, out, document);
    return true;
}

bool StationingJson::Read(const Value& in)
{
    GetOptionalInt32(u"interval", interval, in);
    GetOptionalString(u"format", format, in);
    return true;
}

bool StationingJson::Write(Value& out, Document& document) const
{
    SetOptionalInt32(u"interval", interval, out, document);
    SetOptionalString(u"format", format, out, document);
    return true;
}

bool ContactJson::Read(const Value& in)
{
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"email", email, in);
    GetOptionalString(u"phone", phone, in);
    return true;
}

bool ContactJson::Write(Value& out, Document& document) const
{
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"email", email, out, document);
    SetOptionalString(u"phone", phone, out, document);
    return true;
}

bool SiteDiscoveryJson::Read(const Value& in)
{
    GetOptionalRecord(u"contact", contact, in);
    GetOptionalBool(u"discoverable", discoverable, in);
    return true;
}

bool SiteDiscoveryJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"contact", contact, out, document);
    SetOptionalBool(u"discoverable", discoverable, out, document);
    return true;
}

bool SiteExtraJson::Read(const Value& in)
{
    GetOptionalRecord(u"vr::site::site_discovery", siteDiscovery, in);
    return true;
}

bool SiteExtraJson::Write(Value& out, Document& document) const
{
    SetOptionalRecord(u"vr::site::site_discovery", siteDiscovery, out, document);
    return true;
}

bool SiteJson::Read(const Value& in)
{
    header.Read(in);
    GetOptionalString(u"name", name, in);
    GetOptionalString(u"job_code", jobCode, in);
    GetOptionalRecord(u"marker", marker, in);
    GetOptionalString(u"timezone", timezone, in);
    GetOptionalRecord(u"units", units, in);
    GetOptionalRecord(u"stationing", stationing, in);
    GetOptionalRecord(u"_extra", extra, in);
    return true;
}

bool SiteJson::Write(Value& out, Document& document) const
{
    header.Write(out, document);
    SetOptionalString(u"name", name, out, document);
    SetOptionalString(u"job_code", jobCode, out, document);
    SetOptionalRecord(u"marker", marker, out, document);
    SetOptionalString(u"timezone", timezone, out, document);
    SetOptionalRecord(u"units", units, out, document);
    SetOptionalRecord(u"stationing", stationing, out, document);
    SetOptionalRecord(u"_extra", extra, out, document);
    return true;
}

} // namespace jov::cloud::vr2
