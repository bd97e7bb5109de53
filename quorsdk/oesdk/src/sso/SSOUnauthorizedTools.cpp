#include "sso/SSOUnauthorizedTools.h"

#include "json/JsonText.h"
#include "jovsys/jov_logging.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/CurlLists.h"
#include "restUtils/QuorvaneCloudClient.h"
#include "restUtils/RestText.h"
#include "sso/SSOCredentials.h"
#include "sso/SsoReply.h"

#include <cstdio>
#include <vector>

namespace jov::cloud::sso {

namespace {

constexpr const char* SsoJsonType = "application/json;charset=UTF-8";

} // namespace

CSSOUnauthorizedTools::CSSOUnauthorizedTools(const char* credentials, CCoreEventHandling* sink) : m_sink(sink)
{
    SSOCredentials read;
    if (credentials && *credentials && !SSOCredentials::Read(credentials, read))
        JOV_DBGCHK("");
    m_client = std::make_unique<CQuorvaneCloudClient>(sink, read.baseAddress);
    curl_slist* headers = nullptr;
    if (!AppendHeaderValue(headers, "x-client-id", read.clientId))
        JOV_DBGCHK("");
    m_client->SetHeaders(headers, true);
    FreeHeaders(headers);
}

CSSOUnauthorizedTools::~CSSOUnauthorizedTools() = default;

bool CSSOUnauthorizedTools::SignUp(const UserProfileInfo& profile, const std::u16string& password,
                                   const std::u16string& inviteToken, bool mailingFromBilling)
{
    UserJson user;
    user.billingcity = profile.billingCity;
    user.billingcountry = profile.billingCountry;
    user.billingpostalcode = profile.billingPostalCode;
    user.billingstate = profile.billingState;
    user.billingstreet = profile.billingStreet;
    user.companyname = profile.companyName;
    user.currency = profile.currency;
    user.email = profile.email;
    user.fax = profile.fax;
    user.firstname = profile.firstName;
    user.language = profile.language;
    user.lastname = profile.lastName;
    user.mobilephone = profile.mobilePhone;
    user.phone = profile.phone;
    user.username = profile.userName;
    user.mailingcity = mailingFromBilling ? profile.billingCity : profile.mailingCity;
    user.mailingcountry = mailingFromBilling ? profile.billingCountry : profile.mailingCountry;
    user.mailingpostalcode = mailingFromBilling ? profile.billingPostalCode : profile.mailingPostalCode;
    user.mailingstate = mailingFromBilling ? profile.billingState : profile.mailingState;
    user.mailingstreet = mailingFromBilling ? profile.billingStreet : profile.mailingStreet;
    user.password = password;
    user.inviteToken = inviteToken;

    json::Document document;
    document.SetObject();
    std::string body;
    if (!WriteUser(user, document, document) || !json::WriteJsonText(document, body)) {
        JOV_DBGCHK("");
        return false;
    }
    const RestResponse response = m_client->Post("/v1/users", SsoJsonType, body, SsoRequestTimeout(*m_client));
    json::Document reply;
    return ParseSuccessReply(*m_client, response, reply) && response.status == 201;
}

bool CSSOUnauthorizedTools::PostLoginAction(const char* format, const std::u16string& login)
{
    std::vector<char> path(std::char_traits<char>::length(format) + PercentEncode(login).size() + 1);
    std::snprintf(path.data(), path.size(), format, PercentEncode(login).c_str());
    const RestResponse response = m_client->Post(path.data(), SsoJsonType, std::string(), SsoRequestTimeout(*m_client));
    json::Document document;
    if (!ParseSuccessReply(*m_client, response, document))
        return false;
    SuccessResponse result;
    result.Read(document);
    if (!result.success) {
        JOV_DBGCHK("");
        return false;
    }
    return *result.success;
}

bool CSSOUnauthorizedTools::SendActivationMail(const std::u16string& login)
{
    return PostLoginAction("/v1/users/%s/activation", login);
}

bool CSSOUnauthorizedTools::ResetPassword(const std::u16string& login)
{
    return PostLoginAction("/v1/users/%s/resetpassword", login);
}

bool CSSOUnauthorizedTools::GetSystemLinks(SystemLinkMap& out)
{
    SystemLinkMap links;
    {
        std::lock_guard lock(m_mutex);
        if (m_links)
            links = *m_links;
    }
    if (!links.empty()) {
        out = std::move(links);
        return true;
    }
    const RestResponse response = m_client->Get("/v1/systemlinks", SsoRequestTimeout(*m_client));
    json::Document document;
    std::vector<SystemLink> list;
    if (!ParseSuccessReply(*m_client, response, document) || !ReadSystemLinks(document, list))
        return false;
    for (const SystemLink& link : list)
        if (link.name && link.url)
            links[*link.name] = *link.url;
    auto cache = std::make_unique<SystemLinkMap>(links);
    {
        std::lock_guard lock(m_mutex);
        m_links.swap(cache);
    }
    out = std::move(links);
    return true;
}

bool CSSOUnauthorizedTools::Ping(std::int64_t* serverTime)
{
    const RestResponse response = m_client->Get("/v1/ping", SsoRequestTimeout(*m_client));
    json::Document document;
    if (!ParseSuccessReply(*m_client, response, document))
        return false;
    const std::int64_t localMs = NowMs();
    SuccessResponse result;
    result.Read(document);
    if (!result.success) {
        JOV_DBGCHK("");
        return false;
    }
    if (!*result.success)
        return false;
    if (result.timestamp) {
        const std::int64_t serverMs = ParseIsoTimeMs(*result.timestamp);
        if (serverTime)
            *serverTime = serverMs;
        SetClockCorrection((serverMs - localMs) * 1000);
    }
    return true;
}

std::optional<std::int64_t> CSSOUnauthorizedTools::ClockCorrection() const
{
    const std::int64_t value = m_clockCorrection.load();
    if (value == Unmeasured)
        return std::nullopt;
    return value;
}

void CSSOUnauthorizedTools::SetClockCorrection(std::int64_t microseconds)
{
    m_clockCorrection.store(microseconds == Unmeasured ? Unmeasured + 1 : microseconds);
}

std::int64_t CSSOUnauthorizedTools::RequestTimeMs()
{
    if (!ClockCorrection())
        Ping(nullptr);
    const std::int64_t now = NowMs();
    const auto correction = ClockCorrection();
    return correction ? now + *correction / 1000 : now;
}

bool CSSOUnauthorizedTools::IsDottedQuad(const std::string& text)
{
    int groups = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t end = at;
        int value = 0;
        while (end < text.size() && end - at < 4 && text[end] >= '0' && text[end] <= '9')
            value = value * 10 + (text[end++] - '0');
        if (end == at || end - at > 3 || value > 255)
            return false;
        ++groups;
        if (end == text.size())
            return groups == 4;
        if (text[end] != '.' || groups == 4)
            return false;
        at = end + 1;
    }
}

std::string CSSOUnauthorizedTools::GetPublicAddress()
{
    const std::vector<std::string> services = m_client->GetServiceSettings().publicAddressServices;
    const std::string proxy = m_client->GetProxy();
    for (std::size_t i = 0; i < services.size(); ++i) {
        CQuorvaneCloudClient probe(m_sink, services[i]);
        probe.SetProxy(proxy.c_str());
        const RestResponse response = probe.Get(i < 2 ? "/ip" : "", SsoRequestTimeout(probe));
        if (!response.Succeeded() || response.body.empty())
            continue;
        const std::string text(response.body.begin(), response.body.end());
        if (IsDottedQuad(text))
            return text;
    }
    return {};
}

void CSSOUnauthorizedTools::SetProxy(const char* proxy)
{
    m_client->SetProxy(proxy);
}

bool CSSOUnauthorizedTools::GetSiteClientId(const std::u16string& uniqueName, std::u16string& out)
{
    const RestResponse response = m_client->Get("/v1/sites?uniqueName=" + PercentEncode(uniqueName), SsoRequestTimeout(*m_client));
    json::Document document;
    std::vector<SiteJson> sites;
    if (!ParseSuccessReply(*m_client, response, document) || !ReadSiteList(document, sites) || sites.empty())
        return false;
    out = sites.front().clientId.value_or(u"");
    return true;
}

} // namespace jov::cloud::sso
