#pragma once

#include "NotificationManager/RPCBase.h"
#include "sso/SSOTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// A company account of the signed-in user: one of the user's teams.
struct Account
{
    std::u16string id;
    std::u16string name;
    std::u16string description;
};

// A further item of the account list; nothing fills them.
struct AccountExtraItem
{
    std::u16string text1;
    std::u16string text2;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

using AccountList = std::vector<Account>;
using AccountExtraList = std::vector<AccountExtraItem>;

class IVeyra2Account : public virtual IRPCBase
{
public:
    virtual Account GetCurrentAccount() = 0;
    // In ascending id order.
    virtual AccountList GetAccounts() = 0;
    // The account of exactly this id (case matters); an empty one when none.
    virtual Account GetAccount(const std::u16string& id) = 0;
    virtual AccountExtraList GetExtraItems() = 0;
    // One account per team; false, with the list empty, for no teams.
    virtual bool SetAccounts(const sso::TeamMap& teams) = 0;
};

} // namespace jov::cloud::vr2
