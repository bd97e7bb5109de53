#include "sso/TeamsImpl.h"

#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestClientBase.h"
#include "sso/SsoReply.h"

namespace jov::cloud::sso {

CTeamsImpl::CTeamsImpl(RestClientBase* sessionClient) : m_sessionClient(sessionClient) {}

CTeamsImpl::~CTeamsImpl()
{
    TeamMap released;
    std::lock_guard lock(m_mutex);
    released.swap(m_cache);
}

std::int32_t CTeamsImpl::RoleCode(const std::u16string& role)
{
    if (role.empty())
        return 0;
    switch (role.front()) {
    case u'A':
        return 3;
    case u'M':
        return 2;
    case u'P':
        return 1;
    default:
        return 0;
    }
}

TeamMap CTeamsImpl::GetTeams(bool defaultOnly)
{
    TeamMap result;
    {
        std::lock_guard lock(m_mutex);
        if (defaultOnly) {
            if (const auto it = m_cache.find(m_defaultTeamId); it != m_cache.end())
                result.insert(*it);
        } else {
            result = m_cache;
        }
    }
    if (!result.empty() || !m_sessionClient)
        return result;

    const RestResponse response =
        m_sessionClient->Get(defaultOnly ? "/v1/teams?defaultOnly=true" : "/v1/teams", SsoRequestTimeout(*m_sessionClient));
    json::Document document;
    std::vector<TeamJson> list;
    if (ParseSuccessReply(*m_sessionClient, response, document) && ReadTeamList(document, list))
        AcceptTeamList(list, result);
    return result;
}

bool CTeamsImpl::GetTeam(const std::u16string& id, TeamInfo& out)
{
    std::lock_guard lock(m_mutex);
    return CopyCachedEntry(m_cache, id, out);
}

void CTeamsImpl::AcceptTeamList(const std::vector<TeamJson>& list, TeamMap& result)
{
    std::u16string defaultId;
    for (const TeamJson& record : list) {
        TeamInfo team;
        team.id = record.id.value_or(u"");
        team.name = record.name.value_or(u"");
        team.description = record.description.value_or(u"");
        team.role = RoleCode(record.role.value_or(u""));
        team.createdById = record.createdById.value_or(u"");
        team.createdByName = record.createdByName.value_or(u"");
        if (record.createdDate && !record.createdDate->empty())
            team.createdTime = ParseIsoTimeMs(*record.createdDate);
        if (record.isDefault.value_or(false))
            defaultId = team.id;
        result[team.id] = std::move(team);
    }
    if (result.empty())
        return;
    TeamMap copy = result;
    {
        std::lock_guard lock(m_mutex);
        m_cache.swap(copy);
        m_defaultTeamId = defaultId;
    }
}

void CTeamsImpl::SetTeams(const std::vector<TeamJson>& list)
{
    TeamMap discarded;
    AcceptTeamList(list, discarded);
}

} // namespace jov::cloud::sso
