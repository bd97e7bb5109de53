#pragma once

#include "NotificationManager/RPCAsyncQueue.h"
#include "sso/SSOInterfaces.h"
#include "vr2/IVeyra2API.h"

#include <cstdint>

namespace jov::cloud {

// The command side of a connection: notifications, errors and the queue.
class IRPCCommands : public virtual IRPCEventHandling, public virtual IRPCErrors, public virtual IRPCAsyncQueue
{
};

} // namespace jov::cloud

namespace jov::cloud::sso {

// The single sign-on as the application holds it.
class IQuorvaneOneConnection : public virtual IRPCEventHandling,
                               public virtual IRPCErrors,
                               public virtual IQuorvaneOneAPI
{
public:
    // Registers one sink for every notification kind of the connection it
    // implements.
    virtual void SubscribeNotifications(ISubscriable* sink) = 0;
};

} // namespace jov::cloud::sso

namespace jov::cloud::vr2 {

// The sign-on to the site service that follows the single sign-on.
class IVeyra2SignOn : public virtual IRPCBase
{
public:
    // Queues the sign-on; the command's number, or the outstanding one (0
    // when connected and idle) without doing anything.
    virtual std::uint32_t Connect(std::uint64_t context, std::uint32_t unused) = 0;
    // Abandons an outstanding sign-on; false when there is none.
    virtual bool Disconnect() = 0;
};

// The one object the cloud SDK hands the application. Its two
// disconnections share a name: call them through their interfaces, or
// through EndSession and AbandonSignOn.
class IVeyra2ConnectionSSO : public virtual sso::IQuorvaneOneConnection,
                             public virtual IRPCCommands,
                             public virtual IVeyra2API,
                             public virtual IVeyra2SignOn
{
public:
    // Ends every running transfer of the connection at once (transport code
    // 42) and refuses new ones until called with false.
    virtual void CancelTransfers(bool cancelled) = 0;

    bool EndSession() { return static_cast<IVeyra2API*>(this)->Disconnect(); }
    bool AbandonSignOn() { return static_cast<IVeyra2SignOn*>(this)->Disconnect(); }
};

} // namespace jov::cloud::vr2
