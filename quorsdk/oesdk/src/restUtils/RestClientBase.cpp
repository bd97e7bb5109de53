#include "RestClientBase.h"

#include "NotificationManager/CoreEventHandling.h"
#include "NotificationManager/ProgressHandler.h"
#include "DataReceivedCallback.h"
#include "RestRequest.h"

#include <boost/thread/thread.hpp>
#include <openssl/err.h>

#include <sys/eventfd.h>
#include <sys/select.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

namespace jov::cloud {

namespace {

constexpr long ActivityWaitMs = 50;

// Takes a transfer out of the group when the waiting thread leaves early.
class GroupMembership
{
public:
    explicit GroupMembership(std::function<void()> leave) : m_leave(std::move(leave)) {}
    ~GroupMembership()
    {
        if (m_leave)
            m_leave();
    }
    void Release() { m_leave = nullptr; }

private:
    std::function<void()> m_leave;
};

} // namespace

RestClientBase::RestClientBase(CCoreEventHandling* sink, bool useErrorHeaders)
    : m_sink(sink), m_group(curl_multi_init()), m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    SetUseErrorHeaders(useErrorHeaders);
}

RestClientBase::~RestClientBase()
{
    {
        std::lock_guard lock(m_transferMutex);
        if (m_group)
            curl_multi_cleanup(m_group);
        m_group = nullptr;
        ERR_clear_error();
        m_parked.clear();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void RestClientBase::Perform(RestResponse& response, CURL* handle, bool decode)
{
    RestRequest* request = RestRequest::FromHandle(handle);
    RunInGroup(response, handle);
    if (request) {
        response.transportCode = request->AdjustResult(response.transportCode);
        if (request->Registered() && m_sink)
            m_sink->UnregisterTransfer(handle);
    }
    ReadTransferInfo(response, handle, decode);
    if (response.transportCode != 0)
        ReportTransportError(response.transportCode);
    else if (!RestResponse::IsSuccessStatus(response.status)) {
        if (UsesErrorHeaders())
            ParseErrorHeaders(response.text, response.headers, response.status);
        else
            ParseErrorBody(response.text, response.status);
    }
    std::lock_guard lock(m_transferMutex);
    ERR_clear_error();
}

void RestClientBase::RunInGroup(RestResponse& response, CURL* handle)
{
    if (!handle || !m_group)
        return;
    int running = 0;
    {
        std::lock_guard lock(m_transferMutex);
        curl_multi_add_handle(m_group, handle);
        curl_multi_perform(m_group, &running);
    }
    // An interruption while waiting leaves the group on the way out.
    GroupMembership membership([this, handle] {
        RemoveFromGroup(handle);
        if (m_sink)
            m_sink->UnregisterTransfer(handle);
    });
    bool ended = false;
    while (running != 0) {
        // A stop asked between two waits ends the request as one asked during
        // a wait does; only with interruption disabled does the loop end here.
        if (boost::this_thread::interruption_requested()) {
            boost::this_thread::interruption_point();
            break;
        }
        if (TakeCompletion(response, handle)) {
            ended = true;
            break;
        }
        WaitForActivity();
        std::lock_guard lock(m_transferMutex);
        curl_multi_perform(m_group, &running);
    }
    if (!ended && !TakeCompletion(response, handle)) {
        RemoveFromGroup(handle);
        response.transportCode = boost::this_thread::interruption_requested() ? CURLE_ABORTED_BY_CALLBACK
                                                                               : CURLE_GOT_NOTHING;
    }
    membership.Release();
}

bool RestClientBase::TakeCompletion(RestResponse& response, CURL* handle)
{
    std::lock_guard lock(m_transferMutex);
    bool parkedOther = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_group, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Read every message: another thread's result is parked for it,
        // so that it need not wait for activity that has already passed.
        if (m_parked.emplace(message->easy_handle, message->data.result).second && message->easy_handle != handle)
            parkedOther = true;
    }
    if (parkedOther)
        WakeWaiters();
    if (const auto it = m_parked.find(handle); it != m_parked.end()) {
        response.transportCode = it->second;
        m_parked.erase(it);
        curl_multi_remove_handle(m_group, handle);
        return true;
    }
    if (m_sink && m_sink->IsTransferCancelled(handle)) {
        curl_multi_remove_handle(m_group, handle);
        response.transportCode = CURLE_ABORTED_BY_CALLBACK;
        return true;
    }
    return false;
}

void RestClientBase::RemoveFromGroup(CURL* handle)
{
    std::lock_guard lock(m_transferMutex);
    if (m_group)
        curl_multi_remove_handle(m_group, handle);
    m_parked.erase(handle);
}

void RestClientBase::WakeWaiters()
{
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void RestClientBase::WaitForActivity()
{
    boost::this_thread::interruption_point();
    std::vector<pollfd> sockets;
    long timeout = ActivityWaitMs;
    {
        std::lock_guard lock(m_transferMutex);
        fd_set readSet;
        fd_set writeSet;
        fd_set errorSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&errorSet);
        int highest = -1;
        if (m_group && curl_multi_fdset(m_group, &readSet, &writeSet, &errorSet, &highest) == CURLM_OK) {
            for (int fd = 0; fd <= highest; ++fd) {
                short events = 0;
                if (FD_ISSET(fd, &readSet))
                    events |= POLLIN;
                if (FD_ISSET(fd, &writeSet))
                    events |= POLLOUT;
                if (FD_ISSET(fd, &errorSet))
                    events |= POLLPRI;
                if (events)
                    sockets.push_back(pollfd{fd, events, 0});
            }
        }
        long groupTimeout = -1;
        if (m_group && curl_multi_timeout(m_group, &groupTimeout) == CURLM_OK && groupTimeout >= 0)
            timeout = std::min(timeout, groupTimeout);
    }
    if (m_wakeFd >= 0)
        sockets.push_back(pollfd{m_wakeFd, POLLIN, 0});
    // The lock is free while waiting, so other threads drive the group.
    if (timeout > 0 && ::poll(sockets.data(), sockets.size(), static_cast<int>(timeout)) < 0 && errno != EINTR &&
        m_sink)
        m_sink->Log(2, "select socket error (%d)", errno);
    if (m_wakeFd >= 0 && !sockets.empty() && (sockets.back().revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_wakeFd, &count, sizeof count);
    }
    boost::this_thread::interruption_point();
}

void RestClientBase::AttachProgress(CURL* handle, IProgressHandle* progress)
{
    CCoreREST::AttachProgress(handle, progress);
    if (progress)
        RegisterForCommand(handle, progress->GetCommandNumber());
}

void RestClientBase::AttachDataCallback(CURL* handle, IDataReceivedCallback* callback)
{
    if (callback)
        RegisterForCommand(handle, callback->GetCommandNumber());
}

void RestClientBase::RegisterForCommand(CURL* handle, std::uint32_t command)
{
    if (command == 0 || !m_sink)
        return;
    m_sink->RegisterTransfer(command, handle);
    if (RestRequest* request = RestRequest::FromHandle(handle))
        request->MarkRegistered();
}

void RestClientBase::TraceHeaders(const curl_slist*)
{
    // Header lines are trace texts, which are never published: they are
    // not even formatted.
}

void RestClientBase::LogRequestStatistics()
{
    const std::uint64_t sent = m_totalSent.exchange(0);
    const std::uint64_t received = m_totalReceived.exchange(0);
    if (m_sink)
        m_sink->Log(0, "request stat: %.2fKb sent, %.2fKb received.", static_cast<double>(float(sent) / 1024.0f),
                    static_cast<double>(float(received) / 1024.0f));
    std::lock_guard lock(m_transferMutex);
    m_parked.clear();
}

void RestClientBase::AddTotals(const RestResponse& response)
{
    m_totalSent.fetch_add(static_cast<std::uint64_t>(response.bytesSent));
    m_totalReceived.fetch_add(static_cast<std::uint64_t>(response.bytesReceived));
}

} // namespace jov::cloud
