#include "vr2/Veyra2Login.h"

#include "restUtils/RestClientBase.h"

namespace jov::cloud::vr2 {

CVeyra2Login::CVeyra2Login(RestClientBase* accountClient) : m_accountClient(accountClient) {}

Account CVeyra2Login::GetCurrentAccount()
{
    std::lock_guard lock(m_currentLock);
    return m_current;
}

AccountList CVeyra2Login::GetAccounts()
{
    std::lock_guard lock(m_listLock);
    return m_accounts;
}

Account CVeyra2Login::GetAccount(const std::u16string& id)
{
    std::lock_guard lock(m_listLock);
    for (const Account& account : m_accounts)
        if (account.id == id)
            return account;
    return {};
}

AccountExtraList CVeyra2Login::GetExtraItems()
{
    std::lock_guard lock(m_extraLock);
    return m_extra;
}

bool CVeyra2Login::SetAccounts(const sso::TeamMap& teams)
{
    std::lock_guard lock(m_listLock);
    m_accounts.clear();
    if (teams.empty())
        return false;
    // The map is ordered by team id, and so is the list.
    for (const auto& [id, team] : teams)
        m_accounts.push_back(Account{id, team.name, team.description});
    return true;
}

void CVeyra2Login::SetCurrentAccount(const Account& account)
{
    std::lock_guard lock(m_currentLock);
    m_current = account;
}

void CVeyra2Login::ClearAccounts()
{
    {
        std::lock_guard lock(m_currentLock);
        m_current = Account{};
    }
    std::lock_guard lock(m_listLock);
    m_accounts.clear();
}

bool CVeyra2Login::ClearSessionHeaders()
{
    if (m_accountClient)
        m_accountClient->SetHeaders(nullptr, m_accountClient->IsSession());
    return true;
}

} // namespace jov::cloud::vr2
