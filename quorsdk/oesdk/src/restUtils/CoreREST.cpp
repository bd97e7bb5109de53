#include "CoreREST.h"

#include "CurlLists.h"
#include "NotificationManager/ProgressHandler.h"
#include "RestRequest.h"
#include "RestText.h"

#include <openssl/err.h>

#include <atomic>
#include <cstring>

namespace jov::cloud {

namespace {

std::mutex& CurlGlobalMutex()
{
    static std::mutex mutex;
    return mutex;
}

int& LiveCurlClients()
{
    static int count = 0;
    return count;
}

int CoreRestProgress(void* target, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                     curl_off_t uploaded)
{
    static_cast<IProgressHandle*>(target)->OnProgress(downloadTotal, downloaded, uploadTotal, uploaded);
    return 0;
}

} // namespace

CCoreREST::CCoreREST() : m_settings(ServiceSettings::Default())
{
    m_proxy = m_settings.proxy;
    // The global start-up completes before the first client can send.
    std::lock_guard lock(CurlGlobalMutex());
    if (LiveCurlClients()++ == 0)
        curl_global_init(CURL_GLOBAL_ALL);
}

CCoreREST::~CCoreREST()
{
    FreeHeaders(m_cookies);
    FreeHeaders(m_sessionHeaders);
    std::lock_guard lock(CurlGlobalMutex());
    if (--LiveCurlClients() == 0)
        curl_global_cleanup();
}

void CCoreREST::Perform(RestResponse& response, CURL* handle, bool decode)
{
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    response.transportCode = curl_easy_perform(handle);
    if (RestRequest* request = RestRequest::FromHandle(handle))
        response.transportCode = request->AdjustResult(response.transportCode);
    ReadTransferInfo(response, handle, decode);
    ERR_clear_error();
}

void CCoreREST::AttachProgress(CURL* handle, IProgressHandle* progress)
{
    if (!handle || !progress)
        return;
    if (RestRequest* request = RestRequest::FromHandle(handle)) {
        request->SetProgress(progress);
    } else {
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CoreRestProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, progress);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    progress->OnStart();
}

void CCoreREST::AttachDataCallback(CURL*, IDataReceivedCallback*) {}

void CCoreREST::TraceHeaders(const curl_slist*) {}

void CCoreREST::SetHeaders(const curl_slist* headers, bool session)
{
    std::lock_guard lock(m_cookieMutex);
    m_strictTls = true;
    if (headers != m_sessionHeaders) {
        curl_slist* copy = nullptr;
        CopyHeaders(headers, copy);
        FreeHeaders(m_sessionHeaders);
        m_sessionHeaders = copy;
    }
    m_session = session;
    if (!m_sessionHeaders && !session)
        FreeHeaders(m_cookies);
}

void CCoreREST::GetHeaders(curl_slist*& headers)
{
    curl_slist* cookies = nullptr;
    {
        std::lock_guard lock(m_cookieMutex);
        CopyHeaders(m_sessionHeaders, headers);
        CopyHeaders(m_cookies, cookies);
    }
    for (const curl_slist* line = cookies; line; line = line->next) {
        const std::string text = std::string("Cookie: ") + line->data;
        AppendHeader(headers, text.c_str());
    }
    FreeHeaders(cookies);
}

void CCoreREST::SetProxy(const char* proxy)
{
    std::lock_guard lock(m_cookieMutex);
    m_proxy = proxy ? proxy : "";
}

std::string CCoreREST::GetProxy()
{
    std::lock_guard lock(m_cookieMutex);
    return m_proxy;
}

void CCoreREST::SetPathAsIs(bool asIs)
{
    std::lock_guard lock(m_cookieMutex);
    m_pathAsIs = asIs;
}

bool CCoreREST::IsSession()
{
    std::lock_guard lock(m_cookieMutex);
    return m_session;
}

void CCoreREST::SetServiceSettings(const ServiceSettings& settings)
{
    std::lock_guard lock(m_cookieMutex);
    m_settings = settings;
    m_proxy = settings.proxy;
}

ServiceSettings CCoreREST::GetServiceSettings()
{
    std::lock_guard lock(m_cookieMutex);
    return m_settings;
}

curl_slist* CCoreREST::CopySessionHeaders()
{
    std::lock_guard lock(m_cookieMutex);
    curl_slist* copy = nullptr;
    CopyHeaders(m_sessionHeaders, copy);
    return copy;
}

void CCoreREST::ApplySharedOptions(RestRequest& request)
{
    CURL* handle = request.Handle();
    std::lock_guard lock(m_cookieMutex);
    if (m_session) {
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        for (const curl_slist* line = m_cookies; line; line = line->next)
            curl_easy_setopt(handle, CURLOPT_COOKIELIST, line->data);
    }
    if (!m_proxy.empty())
        curl_easy_setopt(handle, CURLOPT_PROXY, m_proxy.c_str());
    if (m_pathAsIs)
        curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);

    // Certificates and host names are always checked, and only TLS is
    // spoken: headers and cookies never travel in clear, also before the
    // first SetHeaders and after redirects.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    if (!m_settings.extraCaFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_settings.extraCaFile.c_str());
    if (!m_settings.connectTo.empty()) {
        curl_slist* pairs = nullptr;
        for (const std::string& pair : m_settings.connectTo)
            AppendHeader(pairs, pair.c_str());
        curl_easy_setopt(handle, CURLOPT_CONNECT_TO, request.Own(pairs));
    }
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, UserAgent);
}

void CCoreREST::ApplyStallLimit(RestRequest& request)
{
    long seconds = 0;
    {
        std::lock_guard lock(m_cookieMutex);
        seconds = m_settings.stallSeconds;
    }
    if (seconds > 0)
        request.SetStallLimit(seconds);
}

void CCoreREST::ReadTransferInfo(RestResponse& response, CURL* handle, bool decode)
{
    if (response.transportCode == CURLE_OK || response.transportCode == CURLE_GOT_NOTHING) {
        long status = 0;
        if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
            response.status = static_cast<std::int32_t>(status);
        curl_slist* cookies = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies) == CURLE_OK && cookies) {
            std::lock_guard lock(m_cookieMutex);
            const curl_slist* fresh = cookies;
            const curl_slist* kept = m_cookies;
            bool replace = false;
            for (; fresh; fresh = fresh->next, kept = kept ? kept->next : nullptr) {
                if (!kept || std::strcmp(fresh->data, kept->data) != 0) {
                    replace = true;
                    break;
                }
            }
            if (replace) {
                FreeHeaders(m_cookies);
                m_cookies = cookies;
                cookies = nullptr;
            }
        }
        curl_slist_free_all(cookies);
    }
    curl_off_t sent = 0;
    if (curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &sent) == CURLE_OK)
        response.bytesSent = static_cast<double>(sent);
    curl_off_t received = 0;
    if (curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK)
        response.bytesReceived = static_cast<double>(received);
    if (decode && response.text.empty() && !response.body.empty())
        response.text = DecodeResponseText(response.body.data(), response.body.size());
}

} // namespace jov::cloud
