// The accounts of the signed-in user.
#include "vr2/Veyra2Login.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::sso::TeamInfo;
using jov::cloud::sso::TeamMap;
using jov::cloud::vr2::Account;
using jov::cloud::vr2::CVeyra2Login;

TeamMap LoginTeams(std::initializer_list<const char16_t*> ids)
{
    TeamMap teams;
    for (const char16_t* id : ids)
        teams[id] = TeamInfo{id, std::u16string(u"name ") + id, std::u16string(u"about ") + id};
    return teams;
}

TEST(Veyra2Login, AccountsFollowTheTeamIdsInOrder)
{
    CVeyra2Login login(nullptr);
    EXPECT_TRUE(login.GetAccounts().empty());
    EXPECT_TRUE(login.GetExtraItems().empty());

    ASSERT_TRUE(login.SetAccounts(LoginTeams({u"b", u"a", u"c"})));
    const auto accounts = login.GetAccounts();
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].id, u"a");
    EXPECT_EQ(accounts[1].id, u"b");
    EXPECT_EQ(accounts[2].id, u"c");
    EXPECT_EQ(accounts[0].name, u"name a");
    EXPECT_EQ(accounts[0].description, u"about a");

    EXPECT_FALSE(login.SetAccounts({}));
    EXPECT_TRUE(login.GetAccounts().empty());
}

TEST(Veyra2Login, LookUpIsExactAndClearingEmptiesTheSelection)
{
    CVeyra2Login login(nullptr);
    login.SetAccounts(LoginTeams({u"abc"}));
    EXPECT_EQ(login.GetAccount(u"abc").name, u"name abc");
    EXPECT_TRUE(login.GetAccount(u"ABC").id.empty());
    EXPECT_TRUE(login.GetAccount(u"ab").id.empty());

    login.SetCurrentAccount(login.GetAccount(u"abc"));
    EXPECT_EQ(login.GetCurrentAccount().id, u"abc");
    login.ClearAccounts();
    EXPECT_TRUE(login.GetCurrentAccount().id.empty());
    EXPECT_TRUE(login.GetAccounts().empty());
    EXPECT_TRUE(login.ClearSessionHeaders());
}

} // namespace
} // namespace oesdk_test
