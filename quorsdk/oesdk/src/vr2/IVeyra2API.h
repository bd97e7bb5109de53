#pragma once

#include "vr2/ConnectionState.h"
#include "vr2/IVeyra2Account.h"
#include "vr2/IVeyra2Owner.h"
#include "vr2/IVeyra2SiteDiscovery.h"
#include "vr2/IVeyra2Sites.h"

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The session with the site service: its state, the selected account and
// site, and the service token.
class IVeyra2API : public virtual IVeyra2Account,
                   public virtual IVeyra2Owner,
                   public virtual IVeyra2Sites,
                   public virtual IVeyra2SiteDiscovery
{
public:
    virtual bool IsConnected() = 0;
    // True while a queued sign-on is outstanding.
    virtual bool IsBusy() = 0;
    virtual ConnectionState GetConnectionState() = 0;
    // Ends the site-service session; never fails.
    virtual bool Disconnect() = 0;
    virtual std::uint32_t DisconnectAsync(std::uint64_t context, bool urgent) = 0;
    virtual std::u16string GetUserName() = 0;
    virtual std::u16string GetOwnerId() = 0;
    virtual bool SetSite(const std::u16string& siteId) = 0;
    virtual std::uint32_t SetSiteAsync(std::u16string siteId, std::uint64_t context, bool urgent) = 0;
    virtual bool SetAccount(const std::u16string& accountId) = 0;
    virtual std::uint32_t SetAccountAsync(const std::u16string& accountId, std::uint64_t context, bool urgent) = 0;
    // A client-credentials grant of the site service; `credential` is the
    // client id and secret already encoded for the Basic scheme.
    virtual bool RequestServiceToken(const std::u16string& credential, const std::u16string& scope) = 0;
};

} // namespace jov::cloud::vr2
