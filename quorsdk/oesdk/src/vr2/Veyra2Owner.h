#pragma once

#include "vr2/IJwtRefresher.h"
#include "vr2/IVeyra2Owner.h"

namespace jov::cloud::vr2 {

class CVeyra2API;

// Registers site owners with the site service under the team token.
class CVeyra2Owner : public virtual IVeyra2Owner, public virtual IJwtRefresher
{
public:
    explicit CVeyra2Owner(CVeyra2API* connection) : m_connection(connection) {}
    ~CVeyra2Owner() override = default;

    bool CreateOwner(const SiteOwner& owner) override;

private:
    CVeyra2API* m_connection;
};

} // namespace jov::cloud::vr2
