/*
 * Checks how JSON text becomes SSO records and error records, and how a user is written back as
 * JSON, without a server or a connection. A member of the wrong JSON type counts as absent: the
 * field stays unset or empty and the rest is still read. Numbers lose their fraction where the
 * field is an integer. A record's own Read returns false for JSON that is not an object.
 */
#include "JsonTestSupport.h"
#include "json/JsonText.h"
#include "json/SsoJson.h"
#include "sso/ServerErrorBodies.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using namespace jov::cloud;
using namespace jov::cloud::sso;

// 1800.5 becomes 1800. A user that is a string is skipped without failing the whole token, whereas
// an array at the top is refused and leaves earlier values alone.
TEST(SsoRecordsTest, TokenResponseTruncatesExpiryAndReadsUserOnlyFromAnObject)
{
    TokenResponse token;
    ReadJsonInto(token, R"({"access_token":"a=","token_type":"Bearer","expires_in":1800.5,
        "user":{"id":"u1","username":"ann","email":"a@x","teams":[{"id":"t1"},{"id":"t2"}]}})");
    EXPECT_EQ(token.accessToken, u"a=");
    EXPECT_EQ(token.expiresIn, 1800);
    EXPECT_EQ(token.userId, u"u1");
    EXPECT_EQ(token.userName, u"ann");
    ASSERT_TRUE(token.teams);
    EXPECT_EQ(token.teams->size(), 2u);

    TokenResponse bare;
    ReadJsonInto(bare, R"({"access_token":"x","user":"nobody"})");
    EXPECT_FALSE(bare.userId);
    EXPECT_FALSE(bare.teams);

    TokenResponse untouched;
    untouched.accessToken = u"kept";
    EXPECT_FALSE(untouched.Read(ParseJsonOrFail("[1]")));
    EXPECT_EQ(untouched.accessToken, u"kept");
}

TEST(SsoRecordsTest, TeamListsAndTypedMembers)
{
    std::vector<TeamJson> teams;
    ASSERT_TRUE(ReadTeamList(ParseJsonOrFail(R"({"id":"t","isDefault":"true","role":"Admin"})"), teams));
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_FALSE(teams[0].isDefault);
    EXPECT_EQ(teams[0].role, u"Admin");

    EXPECT_FALSE(ReadTeamList(ParseJsonOrFail("42"), teams));
    EXPECT_EQ(teams.size(), 1u);

    // The list is replaced, not extended: size 2, not 3. The 7 keeps its place as a team without
    // an id, so positions match the array.
    ASSERT_TRUE(ReadTeamList(ParseJsonOrFail(R"([{"id":"a","isDefault":true}, 7])"), teams));
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].isDefault, true);
    EXPECT_FALSE(teams[1].id);

    SiteJson site;
    ReadJsonInto(site, R"({"clientId":"c","active":null,"portalDisplay":true,"publicURL":"https://s"})");
    EXPECT_FALSE(site.active);
    EXPECT_EQ(site.portalDisplay, true);
    EXPECT_EQ(site.publicUrl, u"https://s");

    std::vector<SystemLink> links;
    ASSERT_TRUE(ReadSystemLinks(ParseJsonOrFail(R"([{"name":"a","url":"u"},{"name":"b"}])"), links));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_FALSE(links[1].url);

    vr2::ServiceTokenResponse service;
    ReadJsonInto(service, R"({"access_token":"s","token_type":"Bearer","expires_in":60,"scope":"x"})");
    EXPECT_EQ(service.expiresIn, 60);
    EXPECT_EQ(service.scope, u"x");
}

// The order comes from the writer: email precedes password though it was set later. An unset field
// is left out, while one set to empty text is written as "".
TEST(SsoRecordsTest, WriteUserWritesPresentFieldsInWireOrder)
{
    UserJson user;
    user.password = u"p";
    user.email = u"e";
    json::Document document;
    json::Value out(rapidjson::kObjectType);
    ASSERT_TRUE(WriteUser(user, out, document));
    EXPECT_EQ(json::ToJsonText(out), R"({"email":"e","password":"p"})");

    user.fax = u"";
    json::Value withEmpty(rapidjson::kObjectType);
    WriteUser(user, withEmpty, document);
    EXPECT_EQ(json::ToJsonText(withEmpty), R"({"email":"e","fax":"","password":"p"})");
}

TEST(SsoRecordsTest, ServerErrorBodies)
{
    ServerStatusError status;
    ReadJsonInto(status, R"({"statusCode":404.9,"errorMessages":"one","ostrelErrorCode":7})");
    EXPECT_EQ(status.statusCode, 404);
    EXPECT_EQ(status.serviceErrorCode, 7);
    EXPECT_TRUE(status.errorMessages.empty());
    ReadJsonInto(status, R"({"errorMessages":["a",3]})");
    // The number 3 becomes empty text rather than being dropped, so the list keeps its length.
    EXPECT_EQ(status.errorMessages, (json::TextList{u"a", u""}));

    ServerErrorReport report;
    ReadJsonInto(report, R"({"ostrelErrorCode":12,"message":"m","code":"text"})");
    EXPECT_EQ(report.serviceErrorCode, 12.0);
    EXPECT_EQ(report.message, u"m");
    EXPECT_FALSE(report.code);
    EXPECT_FALSE(report.extraText);

    ServerCodeError code;
    ReadJsonInto(code, R"({"code":5,"description":"d"})");
    // Here a numeric code is ignored, while ServerErrorReport above ignores a textual one.
    EXPECT_EQ(code.code, u"");
    EXPECT_EQ(code.description, u"d");

    const auto array = ParseJsonOrFail(R"([{"statusCode":1}])");
    // An array holding a valid object is still refused here, unlike in the team list.
    EXPECT_FALSE(report.Read(array));
    EXPECT_FALSE(status.Read(array));
    EXPECT_FALSE(code.Read(array));

    OAuthError oauth;
    ReadJsonInto(oauth, R"({"error":"invalid_grant","error_description":"bad"})");
    EXPECT_EQ(oauth.errorDescription, u"bad");
}

} // namespace
} // namespace oesdk_test
