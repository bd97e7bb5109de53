// The write side of a site's remote data model: every record goes to the
// site's event log as one event carrying the whole record as base64 JSON;
// sites are created at the owner service and given their first site record.
#include "vr2/Veyra2Sites.h"

#include "NotificationManager/MakeUuidText.h"
#include "json/FileJobJson.h"
#include "json/JsonBase64Text.h"
#include "json/SiteServiceJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"
#include "vr2/VrSite.h"

namespace jov::cloud::vr2 {
namespace {

constexpr long SiteWriteSeconds = 60;

// The event that carries a record: {"data_b64": base64 of its JSON}.
bool FillEventBody(const json::Value& record, json::Document& body)
{
    EventsBodyJson event;
    std::u16string encoded;
    if (!json::ToBase64Text(record, encoded))
        return false;
    event.dataB64 = std::move(encoded);
    body.SetObject();
    return event.Write(body, body);
}

// The site's own record as the site operations write it: the envelope, the
// name and time zone, the marker when given, and the discovery settings.
SiteJson SiteRecordJson(const std::u16string& name, const VrSiteMarker* marker, const std::u16string& timeZone,
                        const VrSiteContact* contact, bool discoverable)
{
    SiteJson site;
    site.header.at = NowMs();
    site.header.id = std::u16string(u"site");
    site.header.rev = MakeUuidText();
    site.header.type = std::u16string(u"vr::site");
    site.name = name;
    if (marker)
        site.marker = GeoPointJson{marker->latitude, marker->longitude};
    site.timezone = timeZone;
    SiteDiscoveryJson discovery;
    if (contact)
        discovery.contact = ContactJson{contact->name, contact->email, contact->phone};
    discovery.discoverable = discoverable;
    site.extra = SiteExtraJson{std::move(discovery)};
    return site;
}

bool FillSiteEventBody(const SiteJson& site, json::Document& body)
{
    json::Document record;
    record.SetObject();
    return site.Write(record, record) && FillEventBody(record, body);
}

std::string SiteEventsPath(const std::string& dataCentre, const std::u16string& siteId)
{
    return FormatRestPath("%s/rdm_log/v1/site/%s/domain/veyra/events", dataCentre.c_str(), ToUtf8(siteId).c_str());
}

} // namespace

bool CVeyra2Sites::PostEventBody(const std::string& path, json::Document& body)
{
    RestCall call("%s", path.c_str());
    call.request.Swap(body);
    return call.PostJson(m_connection->SiteClient(), SiteWriteSeconds);
}

bool CVeyra2Sites::SaveObjects(const RecordPtr& record)
{
    if (!record || !RefreshJwt(nullptr))
        return false;
    record->EnsureId(false);
    record->at = NowMs();
    record->rev = MakeUuidText();
    json::Document value;
    value.SetObject();
    json::Document body;
    if (!record->ToJson(value, value, this) || !FillEventBody(value, body))
        return false;
    const std::string path =
        FormatRestPath("%s/rdm_log/v1/site/%s/domain/%s/events", GetCurrentDataCentre().c_str(),
                       ToUtf8(GetCurrentSiteId()).c_str(), record->GetDomain().c_str());
    if (!PostEventBody(path, body))
        return false;
    std::lock_guard lock(m_sitesLock);
    CacheRecordLocked(record);
    return true;
}

bool CVeyra2Sites::PostSiteEvents(const std::u16string& siteId, const std::u16string& name,
                                  const VrSiteMarker* marker, const std::u16string& timeZone,
                                  const VrSiteContact* contact, bool discoverable)
{
    if (!RefreshJwt(nullptr))
        return false;
    json::Document body;
    if (!FillSiteEventBody(SiteRecordJson(name, marker, timeZone, contact, discoverable), body))
        return false;
    return PostEventBody(SiteEventsPath(GetCurrentDataCentre(), siteId), body);
}

bool CVeyra2Sites::CreateSite(const std::u16string& siteUuid, const std::u16string& name,
                              SiteInfo::DataCentre dataCentre, SiteInfo::SizeClass sizeClass,
                              const VrSiteMarker* marker, const std::u16string& timeZone,
                              const VrSiteContact* contact, bool discoverable, SiteInfo& entry)
{
    if (!RefreshJwt(nullptr))
        return false;
    CreateSiteRequestJson request;
    request.siteUuid = siteUuid;
    request.region = std::u16string(sizeClass == SiteInfo::Large ? u"large" : u"medium");
    const std::string code = SiteInfo::DataCentreCode(dataCentre);
    request.dc = std::u16string(code.begin(), code.end());
    request.name = name;
    RestCall create("us/siteowner/v1/owners/%s/create_site", PercentEncode(GetOwnerId()).c_str());
    create.request.SetObject();
    request.Write(create.request, create.request);
    if (!create.PostJson(m_connection->SiteClient(), SiteWriteSeconds) || !create.json.IsObject())
        return false;
    CreatedSiteJson created;
    if (!created.Read(create.json))
        return false;
    entry.AssignCreated(created);
    entry.markerLatitude = 0.0;
    entry.markerLongitude = 0.0;

    json::Document body;
    if (FillSiteEventBody(SiteRecordJson(name, marker, timeZone, contact, discoverable), body) &&
        PostEventBody(SiteEventsPath(code, entry.identifier), body)) {
        entry.rdmName = name;
        if (marker) {
            entry.markerLatitude = marker->latitude;
            entry.markerLongitude = marker->longitude;
        }
        entry.rdmTimeZone = timeZone;
    }
    std::lock_guard lock(m_sitesLock);
    m_sites[entry.identifier] = entry;
    return true;
}

bool CVeyra2Sites::FindObjectByName(const std::u16string& dataType, const std::u16string& name)
{
    std::lock_guard lock(m_sitesLock);
    const auto type = m_objects.find(dataType);
    if (type == m_objects.end())
        return false;
    for (const auto& entry : type->second)
        if (entry.second && entry.second->GetName() == name)
            return true;
    return false;
}

} // namespace jov::cloud::vr2
