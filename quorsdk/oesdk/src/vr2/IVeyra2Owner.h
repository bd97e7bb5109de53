#pragma once

#include "NotificationManager/RPCBase.h"

#include <string>

namespace jov::cloud::vr2 {

// A user of a legal entity who owns sites.
struct SiteOwner
{
    std::u16string legalEntityUuid;
    std::u16string ownerUuid;
    std::u16string ownerEmail;
};

class IVeyra2Owner : public virtual IRPCBase
{
public:
    // True when the service accepted the new owner.
    virtual bool CreateOwner(const SiteOwner& owner) = 0;
};

} // namespace jov::cloud::vr2
