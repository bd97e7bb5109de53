#include "vr2/VR2UnauthorizedTools.h"

#include "json/JsonRead.h"
#include "json/SiteServiceJson.h"
#include "jovsys/jov_logging.h"
#include "jovtext/jov_numbers.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/RestCall.h"

namespace jov::cloud::vr2 {

namespace {

constexpr long DiscoveryRequestSeconds = 60;

DiscoveredSite DiscoveredSiteFrom(const SiteRefJson& ref)
{
    DiscoveredSite site;
    site.name = ref.name.value_or(u"");
    site.ownerName = ref.ownerName.value_or(u"");
    site.reference = ref.siteIdentifierRef.value_or(u"");
    if (ref.contact) {
        site.contactName = ref.contact->name.value_or(u"");
        site.contactEmail = ref.contact->email.value_or(u"");
        site.contactPhone = ref.contact->phone.value_or(u"");
    }
    if (ref.marker) {
        site.latitude = ref.marker->lat.value_or(0.0);
        site.longitude = ref.marker->lon.value_or(0.0);
    }
    if (ref.boundary) {
        for (const BoundaryRing& ring : *ref.boundary) {
            DiscoveredSite::Ring points;
            for (const GeoPointJson& point : ring) {
                if (!point.lat || !point.lon)
                    JOV_THROW_ERROR("a boundary point lacks a coordinate");
                points.emplace_back(*point.lat, *point.lon);
            }
            site.boundary.push_back(std::move(points));
        }
    }
    site.active = ref.status.value_or(u"") == u"Active";
    site.discoverable = ref.visibility.value_or(u"") == u"Discoverable";
    site.created = ref.createTimestampMs.value_or(0);
    site.modified = ref.modifyTimestampMs.value_or(0);
    return site;
}

std::string CoordinateText(double value)
{
    const jov_text::CJovStringW text = jov_text::DoubleToString(value);
    return ToUtf8(std::u16string(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

} // namespace

void CVR2UnauthorizedTools::MakeToolsClient(CCoreEventHandling* sink, const std::string& apiAddress)
{
    m_toolsClient = std::make_unique<CQuorvaneCloudClient>(sink, apiAddress, true);
}

bool CVR2UnauthorizedTools::DiscoverByReference(const std::u16string& reference, const std::u16string& pin,
                                                const std::u16string& deviceId, std::u16string& accessToken,
                                                DiscoveredSiteConfig& config, DiscoveredSite& site)
{
    if (!m_toolsClient)
        return false;
    // The logged address leaves the PIN out; the reply is never logged.
    const std::string path = "/discovery/v1/sites/byref/" + PercentEncode(reference) + "?pin=" + PercentEncode(pin) +
                             "&device_id=" + PercentEncode(deviceId);
    RestReply reply;
    reply.reply = m_toolsClient->Get(path, DiscoveryRequestSeconds);
    if (!reply.IsSuccessJson())
        return false;
    DiscoveredSiteJson found;
    found.Read(reply.json);
    if (!found.auth || found.auth->empty())
        return false;
    if (!found.siteConfig)
        JOV_THROW_ERROR("the discovered site has no \"site_config\"");
    if (!found.siteRef)
        JOV_THROW_ERROR("the discovered site has no \"site_ref\"");
    DiscoveredSite read = DiscoveredSiteFrom(*found.siteRef);
    accessToken = found.auth->front();
    config.algorithm = found.siteConfig->algorithm.value_or(u"");
    config.documentB64 = found.siteConfig->documentB64.value_or(u"");
    config.signatureB64 = found.siteConfig->signatureB64.value_or(u"");
    site = std::move(read);
    return true;
}

bool CVR2UnauthorizedTools::DiscoverByLocation(double latitude, double longitude, std::vector<DiscoveredSite>& sites)
{
    if (!m_toolsClient)
        return false;
    const std::string path =
        "/discovery/v1/refs?latitude=" + CoordinateText(latitude) + "&longitude=" + CoordinateText(longitude);
    RestReply reply;
    reply.reply = m_toolsClient->Get(path, DiscoveryRequestSeconds);
    if (!reply.IsSuccessJson())
        return false;
    std::vector<SiteRefJson> refs;
    json::GetRecordList(refs, reply.json);
    std::vector<DiscoveredSite> read;
    read.reserve(refs.size());
    for (const SiteRefJson& ref : refs)
        read.push_back(DiscoveredSiteFrom(ref));
    sites = std::move(read);
    return true;
}

} // namespace jov::cloud::vr2
