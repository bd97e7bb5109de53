#pragma once

#include "vr2/IVeyra2Account.h"

#include <mutex>

namespace jov::cloud {
class RestClientBase;
}

namespace jov::cloud::vr2 {

// The company accounts of the signed-in user and the selected one. Each
// field has its own lock and every getter answers a copy.
class CVeyra2Login : public virtual IVeyra2Account
{
public:
    // `accountClient`: the client of the code exchange and team tokens,
    // whose session this part ends.
    explicit CVeyra2Login(RestClientBase* accountClient);
    ~CVeyra2Login() override = default;

    Account GetCurrentAccount() override;
    AccountList GetAccounts() override;
    Account GetAccount(const std::u16string& id) override;
    AccountExtraList GetExtraItems() override;
    bool SetAccounts(const sso::TeamMap& teams) override;

    void SetAccountClient(RestClientBase* accountClient) { m_accountClient = accountClient; }
    void SetCurrentAccount(const Account& account);
    void ClearAccounts();
    // Drops the default request headers of the account client.
    bool ClearSessionHeaders();

private:
    RestClientBase* m_accountClient;
    std::mutex m_currentLock;
    Account m_current;
    std::mutex m_listLock;
    AccountList m_accounts;
    std::mutex m_extraLock;
    AccountExtraList m_extra;
};

} // namespace jov::cloud::vr2
