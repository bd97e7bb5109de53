#pragma once

#include "json/SsoJson.h"
#include "sso/SSOInterfaces.h"

#include <mutex>
#include <vector>

namespace jov::cloud {
class RestClientBase;
}

namespace jov::cloud::sso {

// The teams of the signed-in user, asked of the sign-on service through the
// session's client and kept until a non-empty list replaces them.
class CTeamsImpl : public virtual ITeams
{
public:
    explicit CTeamsImpl(RestClientBase* sessionClient);
    ~CTeamsImpl() override;

    TeamMap GetTeams(bool defaultOnly) override;
    bool GetTeam(const std::u16string& id, TeamInfo& out) override;

    // Converts the list into `result` (later teams win) and, when that is
    // not empty, makes it the cache with the list's default team.
    void AcceptTeamList(const std::vector<TeamJson>& list, TeamMap& result);
    // The teams that came with a password sign-on.
    void SetTeams(const std::vector<TeamJson>& list);

    static std::int32_t RoleCode(const std::u16string& role);

private:
    std::recursive_mutex m_mutex;
    TeamMap m_cache;
    std::u16string m_defaultTeamId;
    RestClientBase* m_sessionClient;
};

} // namespace jov::cloud::sso
