#pragma once

#include "sso/SSOConnection.h"
#include "vr2/Veyra2SSO.h"

#include <string>

namespace jov::cloud::vr2 {

// The event hub and command queue that every part of the connection object
// shares; made first and gone last.
struct VR2ConnectionParts
{
    VR2ConnectionParts() : m_sharedQueue(m_sharedHub) {}

    CVR2Connection m_sharedHub;
    CRPCAsyncQueue m_sharedQueue;
};

// The connection object: single sign-on, command queue and site-service
// connection as one whole with one event hub.
class CVeyra2SDK_SSO final : private VR2ConnectionParts, public sso::CSSOConnection, public CVeyra2SSO
{
public:
    CVeyra2SDK_SSO(const char* apiAddress, const char* webAddress, const char* supportPageAddress,
                   const char* credentialText);
    ~CVeyra2SDK_SSO() override;

    // IRPCEventHandling and IRPCErrors: the event hub's.
    void Subscribe(ISubscriable* subscriber) override;
    void Unsubscribe(ISubscriable* subscriber) override;
    void CopyErrors(RPCErrorList& out) override;
    RPCErrorList GetErrors() override;
    RPCErrorInfo GetError(std::uint32_t commandNumber) override;
    // IRPCAsyncQueue: the command queue's.
    bool CancelCommand(std::uint32_t number) override;
    void CancelTransfers(bool cancelled) override;
    int GetCommandState(std::uint32_t number) override;
    // Every REST client of the connection takes the proxy; null clears it.
    void SetProxy(const char* proxy) override;
};

} // namespace jov::cloud::vr2
