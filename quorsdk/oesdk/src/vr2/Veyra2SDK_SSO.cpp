#include "vr2/Veyra2SDK_SSO.h"

namespace jov::cloud::vr2 {

CVeyra2SDK_SSO::CVeyra2SDK_SSO(const char* apiAddress, const char* webAddress, const char* supportPageAddress,
                               const char* credentialText)
    : sso::CSSOConnection(&m_sharedHub, credentialText ? credentialText : ""),
      CVeyra2SSO(m_sharedHub, m_sharedQueue, apiAddress, webAddress, supportPageAddress)
{
}

CVeyra2SDK_SSO::~CVeyra2SDK_SSO()
{
    try {
        auto* session = static_cast<IVeyra2API*>(this);
        if (session->IsConnected())
            session->Disconnect();
        ResetSession();
        StopSiteThreads();
        // No queued command may run while the parts go away.
        m_sharedQueue.Stop();
    } catch (...) {
    }
}

void CVeyra2SDK_SSO::Subscribe(ISubscriable* subscriber)
{
    m_sharedHub.Subscribe(subscriber);
}

void CVeyra2SDK_SSO::Unsubscribe(ISubscriable* subscriber)
{
    m_sharedHub.Unsubscribe(subscriber);
}

void CVeyra2SDK_SSO::CopyErrors(RPCErrorList& out)
{
    m_sharedHub.CopyErrors(out);
}

RPCErrorList CVeyra2SDK_SSO::GetErrors()
{
    return m_sharedHub.GetErrors();
}

RPCErrorInfo CVeyra2SDK_SSO::GetError(std::uint32_t commandNumber)
{
    return m_sharedHub.GetError(commandNumber);
}

bool CVeyra2SDK_SSO::CancelCommand(std::uint32_t number)
{
    return m_sharedQueue.CancelCommand(number);
}

void CVeyra2SDK_SSO::CancelTransfers(bool cancelled)
{
    m_sharedHub.SetAllTransfersCancelled(cancelled);
}

int CVeyra2SDK_SSO::GetCommandState(std::uint32_t number)
{
    return m_sharedQueue.GetCommandState(number);
}

void CVeyra2SDK_SSO::SetProxy(const char* proxy)
{
    sso::CSSOConnection::SetProxy(proxy);
    const char* shown = proxy ? proxy : "";
    SiteClient().SetProxy(shown);
    AccountClient().SetProxy(shown);
    if (ToolsClient())
        ToolsClient()->SetProxy(shown);
}

} // namespace jov::cloud::vr2
