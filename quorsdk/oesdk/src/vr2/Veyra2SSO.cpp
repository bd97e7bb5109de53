#include "vr2/Veyra2SSO.h"

#include "restUtils/ServerErrorInfo.h"

namespace jov::cloud::vr2 {

CVeyra2SSO::CVeyra2SSO(CVR2Connection& hub, CRPCAsyncQueue& queue, const char* apiAddress, const char* webAddress,
                       const char* supportPageAddress)
    : CVeyra2API(hub, queue, apiAddress, webAddress, supportPageAddress)
{
}

std::uint32_t CVeyra2SSO::Connect(std::uint64_t context, std::uint32_t)
{
    if (IsBusy() || IsConnected())
        return LoginState().PendingCommand();
    LoginState().Attach();
    Hub().SetState(ConnectionState::LoggingIn);
    const std::uint32_t number =
        LoginState().EnqueuePending(new details::Async0ArgCaller<CVeyra2SSO>(this, &CVeyra2SSO::SignOn), context);
    Queue().Start();
    return number;
}

void CVeyra2SSO::RecordSignOnFailure(std::uint32_t command, const char16_t* reason)
{
    // A failed request has said why already; otherwise the step does.
    if (command != 0 && !Hub().GetError(command).message.empty())
        return;
    RPCErrorInfo entry;
    entry.kind = static_cast<std::int32_t>(RestErrorKind::ServerMessage);
    entry.message = reason;
    entry.source = u"site service sign-on";
    entry.commandNumber = command;
    Hub().AddError(entry);
}

bool CVeyra2SSO::SignOn()
{
    std::lock_guard lock(ConnectionLock());
    const std::uint32_t command = Queue().GetRunningCommand();
    auto* authentication = static_cast<sso::ISSOAuthentication*>(this);
    const std::u16string code = authentication->TransferToken(SiteServiceClient);
    Hub().SetState(ConnectionState::LoggingIn);
    if (code.empty()) {
        RecordSignOnFailure(command, u"The sign-on service gave no transfer code for the site service.");
        Hub().SetState(ConnectionState::LoginFailed, command);
        return false;
    }
    const sso::TeamMap teams = static_cast<sso::ITeams*>(this)->GetTeams(false);
    if (teams.empty()) {
        RecordSignOnFailure(command, u"The account belongs to no team of the site service.");
    } else if (ExchangeTransferCode(code)) {
        SetUserName(authentication->GetUserInfo().userName);
        return CompleteSignOn(command, teams);
    } else {
        RecordSignOnFailure(command, u"The site service did not take the sign-on.");
    }
    Hub().SetState(ConnectionState::LoginFailed, command);
    return false;
}

bool CVeyra2SSO::AbandonSignOnCommand()
{
    if (LoginState().PendingCommand() == 0)
        return false;
    Queue().Stop();
    Queue().CancelCommand(LoginState().PendingCommand());
    LoginState().Detach();
    return true;
}

void CVeyra2SSO::SubscribeNotifications(ISubscriable* sink)
{
    Hub().Subscribe(sink);
}

sso::SSOUserInfo CVeyra2SSO::GetSsoUserInfo()
{
    return static_cast<sso::ISSOAuthentication*>(this)->GetUserInfo();
}

} // namespace jov::cloud::vr2
