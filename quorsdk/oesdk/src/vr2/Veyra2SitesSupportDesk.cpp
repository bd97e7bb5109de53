// Remote support of a paired device: the site's support desk is leased, the
// device looked up in the remote-support directory with requests signed by
// the lease, and the address of the page that opens the connection made.

#include "vr2/Veyra2Sites.h"

#include "json/JsonText.h"
#include "json/RemoteSupportJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "restUtils/RestText.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"

#include <jovtext/jov_base64.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <ctime>

namespace jov::cloud::vr2 {

namespace {

constexpr long DeskRequestSeconds = 60;
constexpr std::int64_t DeskLeaseMarginSeconds = 3600;
constexpr int MaxDirectoryPages = 10000;

std::string DeskBase64(const std::string& bytes)
{
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    text.resize(text.find('\0'));
    return text;
}

// "Fri, 18 Dec 2026 06:40:00 GMT" in English whatever the locale.
std::string DeskHttpDate(std::int64_t seconds)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[parts.tm_wday], parts.tm_mday,
                  months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string DeskHmacSha1Hex(const std::string& key, const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest.data(), &size))
        return {};
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

} // namespace

std::string DeskSignedText(const std::string& credential, const std::string& path, const std::string& query,
                           const std::string& date)
{
    return credential + "\nGET\n" + path + "\n" + query + "\nDate: " + date +
           "\nContent-MD5: 1B2M2Y8AsgTpgAmY7PhCfg==\n\n";
}

std::u16string CVeyra2Sites::FindDeskPairing(const DeskLease& lease, const std::u16string& deviceId)
{
    const std::string directory = m_connection->SiteClient().GetServiceSettings().supportDirectory;
    if (directory.rfind("https://", 0) != 0)
        return {};
    // A client of its own: the directory gets the three signed headers and
    // nothing of the session.
    CQuorvaneCloudClient client(&m_connection->Hub(), directory);
    client.SetServiceSettings(m_connection->SiteClient().GetServiceSettings());
    const std::string credential = ToUtf8(lease.credential);
    const std::string token = DeskBase64(credential);
    const std::string path = "/v1/support_desks/" + PercentEncode(lease.uuid) + "/pairings";
    int index = 0;
    for (int page = 0; page < MaxDirectoryPages; ++page) {
        const std::string query = "fetch_size=100&first_index=" + std::to_string(index);
        const std::string date = DeskHttpDate(m_connection->NowSeconds());
        const std::string signature = DeskHmacSha1Hex(ToUtf8(lease.secret), DeskSignedText(credential, path, query, date));
        curl_slist* headers = nullptr;
        for (const std::string& line : {"X-Date: " + date, std::string("Content-MD5: 1B2M2Y8AsgTpgAmY7PhCfg=="),
                                        "Authorization: Bearer " + token + "." + signature})
            headers = curl_slist_append(headers, line.c_str());
        client.SetHeaders(headers, true);
        curl_slist_free_all(headers);
        const RestResponse reply = client.Get(path + "?" + query, DeskRequestSeconds);
        if (!reply.Succeeded())
            return {};
        json::Document document;
        const std::string_view body(reinterpret_cast<const char*>(reply.body.data()), reply.body.size());
        if (json::ParseJsonText(document, body).IsError())
            return {};
        SupportPairingPageJson pairings;
        pairings.Read(document);
        for (const SupportPairingJson& pairing : pairings.values) {
            const bool paired = pairing.client && pairing.client->externalIds &&
                                pairing.client->externalIds->jovDidFp.value_or(u"") == deviceId;
            if (!paired)
                continue;
            if (pairing.uuid && !pairing.uuid->empty())
                return *pairing.uuid;
            break;
        }
        // The next page must lie further on, or the search would not end.
        if (!pairings.nextIndex || *pairings.nextIndex < 0 || *pairings.nextIndex <= index)
            return {};
        index = *pairings.nextIndex;
    }
    return {};
}

std::u16string CVeyra2Sites::LeaseRemoteSupportDesk(const std::u16string& deviceId, bool viewOnly)
{
    if (!RefreshJwt(nullptr))
        return {};
    const std::u16string siteId = GetCurrentSiteId();
    const std::string dataCentre = GetCurrentDataCentre();
    const std::string site = PercentEncode(siteId);
    RestCall call("%s/remote_support/v1/site/%s/desk_lease", dataCentre.c_str(), site.c_str());
    call.request.SetObject();
    if (!call.PostJson(m_connection->SiteClient(), DeskRequestSeconds))
        return {};
    DeskLease lease;
    {
        std::lock_guard lock(m_sitesLock);
        if (m_lease.uuid.empty() || m_lease.expires - m_connection->NowSeconds() <= DeskLeaseMarginSeconds) {
            SupportDeskLeaseJson answer;
            answer.Read(call.json);
            m_lease = DeskLease::FromJson(answer);
        }
        lease = m_lease;
    }
    const std::u16string pairing = FindDeskPairing(lease, deviceId);
    if (pairing.empty())
        return {};
    const std::string jwt = ToUtf8(GetJwt());
    const std::string apiUrl = m_connection->SiteClient().MakeUrl(dataCentre + "/");
    const std::string context = "{\"deskType\":\"site\", \"identifier\" : \"" + ToUtf8(siteId) + "\", \"jwt\" : [\"" +
                                jwt + "\"] , \"apiUrl\" : \"" + apiUrl + "\"}";
    const std::string address = m_supportPageAddress + "?uuid=" + ToUtf8(lease.uuid) + "&pairing=" + ToUtf8(pairing) +
                                "&facility=" + (viewOnly ? "vnc.view" : "vnc.control") +
                                "&context=" + DeskBase64(context);
    return FromUtf8(address);
}

} // namespace jov::cloud::vr2
