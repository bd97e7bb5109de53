#include "RestRequest.h"

#include "DataReceivedCallback.h"
#include "NotificationManager/ProgressHandler.h"

#include <algorithm>
#include <cstring>

namespace jov::cloud {

RestRequest::RestRequest(RestResponse& response, std::uint64_t maxBodyBytes)
    : m_handle(curl_easy_init()), m_response(response), m_maxBodyBytes(maxBodyBytes)
{
    if (!m_handle)
        return;
    curl_easy_setopt(m_handle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &RestRequest::WriteBody);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &RestRequest::WriteHeader);
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, this);
    if (m_maxBodyBytes > 0)
        curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes));
}

RestRequest::~RestRequest()
{
    if (m_handle)
        curl_easy_cleanup(m_handle);
    for (curl_slist* list : m_lists)
        curl_slist_free_all(list);
}

curl_slist* RestRequest::Own(curl_slist* list)
{
    if (list)
        m_lists.push_back(list);
    return list;
}

void RestRequest::WriteToFile(std::FILE* target)
{
    m_target = target;
    // Unbuffered, so that a failed write fails its chunk and the transfer
    // instead of going unnoticed when the file is closed.
    std::setvbuf(target, nullptr, _IONBF, 0);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &RestRequest::WriteFile);
    // The cap holds for a file too: a stated length over it is refused
    // before any byte is written, and an unstated one is counted as it
    // streams (WriteFile).
}

void RestRequest::WriteToSink(IDataReceivedCallback* sink)
{
    m_sink = sink;
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &RestRequest::WriteSink);
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(0));
}

void RestRequest::ReadFromMemory(const std::string& data)
{
    m_uploadData = &data;
    m_uploadAt = 0;
    curl_easy_setopt(m_handle, CURLOPT_READFUNCTION, &RestRequest::ReadUpload);
    curl_easy_setopt(m_handle, CURLOPT_READDATA, this);
}

void RestRequest::ReadFromFile(std::FILE* source, std::uint64_t count)
{
    m_source = source;
    m_sourceLeft = count;
    curl_easy_setopt(m_handle, CURLOPT_READFUNCTION, &RestRequest::ReadUpload);
    curl_easy_setopt(m_handle, CURLOPT_READDATA, this);
}

void RestRequest::SetStallLimit(long seconds)
{
    m_stallSeconds = seconds;
    m_windowStart = std::chrono::steady_clock::now();
    m_movedAtWindowStart = 0;
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &RestRequest::OnTransferInfo);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
}

void RestRequest::SetProgress(IProgressHandle* progress)
{
    m_progress = progress;
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &RestRequest::OnTransferInfo);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
}

int RestRequest::AdjustResult(int code) const
{
    if (m_overflow)
        return CURLE_FILESIZE_EXCEEDED;
    if (m_stalled)
        return CURLE_OPERATION_TIMEDOUT;
    if (m_readFailed)
        return CURLE_READ_ERROR;
    return code;
}

int RestRequest::OnTransferInfo(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                                curl_off_t uploaded)
{
    auto* request = static_cast<RestRequest*>(self);
    if (request->m_progress)
        request->m_progress->OnProgress(downloadTotal, downloaded, uploadTotal, uploaded);
    if (request->m_stallSeconds <= 0)
        return 0;
    // Measured in whole windows: fewer bytes than seconds in one window is
    // a stall.
    const auto now = std::chrono::steady_clock::now();
    if (now - request->m_windowStart < std::chrono::seconds(request->m_stallSeconds))
        return 0;
    const curl_off_t moved = downloaded + uploaded;
    if (moved - request->m_movedAtWindowStart < request->m_stallSeconds) {
        request->m_stalled = true;
        return 1;
    }
    request->m_windowStart = now;
    request->m_movedAtWindowStart = moved;
    return 0;
}

RestRequest* RestRequest::FromHandle(CURL* handle)
{
    char* self = nullptr;
    if (!handle || curl_easy_getinfo(handle, CURLINFO_PRIVATE, &self) != CURLE_OK)
        return nullptr;
    return reinterpret_cast<RestRequest*>(self);
}

std::size_t RestRequest::ReadUpload(char* buffer, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<RestRequest*>(self);
    const std::size_t room = size * count;
    if (request->m_uploadData) {
        const std::string& data = *request->m_uploadData;
        const std::size_t n = std::min(room, data.size() - request->m_uploadAt);
        std::memcpy(buffer, data.data() + request->m_uploadAt, n);
        request->m_uploadAt += n;
        return n;
    }
    if (request->m_source) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, request->m_sourceLeft));
        if (wanted == 0)
            return 0;
        const std::size_t n = std::fread(buffer, 1, wanted, request->m_source);
        if (n == 0) {
            // The file ended early or could not be read: a read error, not
            // a cancellation.
            request->m_readFailed = true;
            return CURL_READFUNC_ABORT;
        }
        request->m_sourceLeft -= n;
        return n;
    }
    return 0;
}

std::size_t RestRequest::WriteBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<RestRequest*>(self);
    RestResponse& response = request->m_response;
    if (size == 1) {
        if (request->m_maxBodyBytes > 0 && response.body.size() + count > request->m_maxBodyBytes) {
            request->m_overflow = true;
            return 0;
        }
        response.body.insert(response.body.end(), data, data + count);
    } else if (size == 2) {
        const std::size_t old = response.text.size();
        response.text.resize(old + count);
        std::memcpy(response.text.data() + old, data, count * 2);
    }
    return size * count;
}

std::size_t RestRequest::WriteFile(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<RestRequest*>(self);
    const std::uint64_t bytes = std::uint64_t(size) * count;
    if (request->m_maxBodyBytes > 0 && request->m_written + bytes > request->m_maxBodyBytes) {
        request->m_overflow = true;
        return 0;
    }
    const std::size_t written = std::fwrite(data, size, count, request->m_target) * size;
    request->m_written += written;
    return written;
}

std::size_t RestRequest::WriteSink(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<RestRequest*>(self);
    if (request->m_sink)
        request->m_sink->OnDataReceived(data, 1, size * count);
    return size * count;
}

std::size_t RestRequest::WriteHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<RestRequest*>(self);
    request->m_response.headers.append(data, size * count);
    return size * count;
}

} // namespace jov::cloud
