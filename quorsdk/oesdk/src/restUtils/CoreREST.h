#pragma once

#include "RestResponse.h"
#include "ServiceSettings.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace jov::cloud {

class IProgressHandle;
class IDataReceivedCallback;
class RestRequest;

// The lowest layer of the REST client: the session's headers and cookies
// and the transport options every request shares.
class CCoreREST
{
public:
    static constexpr const char* UserAgent = "restclient-cpp/5.0.0";

    CCoreREST();
    virtual ~CCoreREST();
    CCoreREST(const CCoreREST&) = delete;
    CCoreREST& operator=(const CCoreREST&) = delete;

    virtual void Perform(RestResponse& response, CURL* handle, bool decode);
    virtual void AttachProgress(CURL* handle, IProgressHandle* progress);
    virtual void AttachDataCallback(CURL* handle, IDataReceivedCallback* callback);
    virtual void TraceHeaders(const curl_slist* headers);

    // Replaces the session headers (a copy of headers) and sets the session
    // flag; with no headers and no session the cookies are forgotten too.
    void SetHeaders(const curl_slist* headers, bool session);
    // Appends the session headers, then one "Cookie: " line per cookie.
    void GetHeaders(curl_slist*& headers);
    void SetProxy(const char* proxy);
    std::string GetProxy();
    // Sends request paths exactly as built, with no folding of "." and ".."
    // segments: for requests whose path is signed.
    void SetPathAsIs(bool asIs);

    bool IsSession();
    // Replaces the transport settings this client started from.
    void SetServiceSettings(const ServiceSettings& settings);
    ServiceSettings GetServiceSettings();

protected:
    // A snapshot of the session headers, owned by the caller.
    curl_slist* CopySessionHeaders();
    // Cookies, proxy, TLS, user agent: what every request carries.
    void ApplySharedOptions(RestRequest& request);
    // Applies the stall limit of transfers that have no time-out.
    void ApplyStallLimit(RestRequest& request);
    // Status, cookies, byte counts and, when asked, the decoded text.
    void ReadTransferInfo(RestResponse& response, CURL* handle, bool decode);
    bool UsesErrorHeaders() const { return m_useErrorHeaders; }
    void SetUseErrorHeaders(bool use) { m_useErrorHeaders = use; }

private:
    curl_slist* m_cookies = nullptr;
    curl_slist* m_sessionHeaders = nullptr;
    bool m_session = false;
    bool m_strictTls = false;
    bool m_useErrorHeaders = false;
    bool m_pathAsIs = false;
    std::string m_proxy;
    ServiceSettings m_settings;
    std::mutex m_cookieMutex;
};

} // namespace jov::cloud
