#pragma once

#include "vr2/IVeyra2ConnectionSSO.h"
#include "vr2/Veyra2API.h"

#include <cstdint>

namespace jov::cloud::vr2 {

// The sign-on's own disconnection, apart from the session's one of the
// same name.
class CVeyra2SignOnPart : public virtual IVeyra2SignOn
{
public:
    bool Disconnect() final { return AbandonSignOnCommand(); }

protected:
    virtual bool AbandonSignOnCommand() = 0;
};

// The site-service connection inside the connection object: it signs on to
// the site service with a transfer code of the single sign-on that the same
// object holds.
class CVeyra2SSO : public virtual IVeyra2ConnectionSSO, public CVeyra2API, public CVeyra2SignOnPart
{
public:
    // The site service's client at the single sign-on.
    static constexpr const char16_t* SiteServiceClient = u"veyraV2";

    CVeyra2SSO(CVR2Connection& hub, CRPCAsyncQueue& queue, const char* apiAddress, const char* webAddress,
               const char* supportPageAddress);
    ~CVeyra2SSO() override = default;

    std::uint32_t Connect(std::uint64_t context, std::uint32_t unused) override;
    void SubscribeNotifications(ISubscriable* sink) override;
    sso::SSOUserInfo GetSsoUserInfo() override;

    // The queued sign-on; runs on the command worker.
    bool SignOn();

protected:
    bool AbandonSignOnCommand() override;

private:
    // An error entry for a step that failed without a request error, so the
    // caller learns why.
    void RecordSignOnFailure(std::uint32_t command, const char16_t* reason);
};

} // namespace jov::cloud::vr2
