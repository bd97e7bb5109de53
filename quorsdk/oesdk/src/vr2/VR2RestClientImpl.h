#pragma once

#include "NotificationManager/RPCAsyncQueue.h"
#include "restUtils/RestClientBase.h"

#include <string>

namespace jov::cloud::vr2 {

// The REST client of the site service: request paths become addresses
// through the connection's address rule.
class VR2RestClientImpl : public RestClientBase
{
public:
    VR2RestClientImpl(CCoreEventHandling* sink, std::string baseAddress);

    std::string MakeUrl(const std::string& path) override { return MakeServiceUrl(path); }
    const std::string& BaseAddress() const { return m_baseAddress; }

    // The address of a request path; empty for one that must not be sent.
    virtual std::string MakeServiceUrl(const std::string& path) = 0;

private:
    std::string m_baseAddress;
};

// A site-service client whose failed requests are recorded under the number
// of the command that the connection's queue is running.
template <class Connection, class Impl>
class RestClientHelper : public Impl
{
public:
    RestClientHelper(CCoreEventHandling* sink, std::string baseAddress, CRPCAsyncQueue* queue, Connection* connection)
        : Impl(sink, std::move(baseAddress)), m_queue(queue), m_connection(connection)
    {
    }

    void ReportError(const ServerErrorInfo& info, RestErrorKind kind) override
    {
        this->AddErrorEntry(info, kind, m_queue ? m_queue->GetRunningCommand() : 0);
    }

    CRPCAsyncQueue* Queue() const { return m_queue; }
    Connection* StateConnection() const { return m_connection; }

private:
    CRPCAsyncQueue* m_queue;
    Connection* m_connection;
};

} // namespace jov::cloud::vr2
