// Bodies of the site list, site discovery and sign-on calls.
#include "JsonTestSupport.h"

#include "json/SiteServiceJson.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

INSTANTIATE_TEST_SUITE_P(
    SitesAndSignOn, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"SiteListPage", RoundTripJson<SiteListPageJson>,
                       R"({"items":[{"uuid":"s1","identifier":"ID1","name":"Road","dc":"eu1","region":"eu",)"
                       R"("owner_email":"o@x.org","create_timestamp_ms":1600000000000,"modify_timestamp_ms":1600000001000,)"
                       R"("archived":false,"etag":"e1","rdm_name":"Road","rdm_marker":{"lat":1.5,"lon":2.5},)"
                       R"("rdm_timezone":"UTC"},{"uuid":"s2"}]})",
                       ""},
        WireRecordCase{"SiteListPageEmpty", RoundTripJson<SiteListPageJson>, R"({"items":[]})", ""},
        WireRecordCase{"CreateSiteRequest", RoundTripJson<CreateSiteRequestJson>,
                       R"({"site_uuid":"u","region":"eu","dc":"eu1","name":"N"})", ""},
        WireRecordCase{"CreatedSite", RoundTripJson<CreatedSiteJson>,
                       R"({"_id":"i","archived":true,"create_timestamp_ms":1,"dc":"d","etag":"e","identifier":"id",)"
                       R"("modify_timestamp_ms":2,"name":"n","owner_email":"o","owner_uuid":"ou","region":"r","rev":"1",)"
                       R"("type":"site","urn":"urn:s"})",
                       ""},
        WireRecordCase{"CreateOwnerRequest", RoundTripJson<CreateOwnerRequestJson>,
                       R"({"owner_email":"o@x.org","owner_uuid":"u","legal_entity_uuid":"l"})", ""},
        WireRecordCase{"DiscoveredSite", RoundTripJson<DiscoveredSiteJson>,
                       R"({"auth":["read","write"],"site_config":{"algorithm":"ES256","document_b64":"ZG9j",)"
                       R"("signature_b64":"c2ln"},"site_ref":{"name":"S","owner_name":"O","site_identifier_ref":"R",)"
                       R"("contact":{"name":"C","email":"c@x.org","phone":"1"},"marker":{"lat":1,"lon":2},)"
                       R"("boundary":[[{"lat":1,"lon":2},{"lat":3,"lon":4}],[]],"status":"active","visibility":"public",)"
                       R"("create_timestamp_ms":5,"modify_timestamp_ms":6}})",
                       ""},
        WireRecordCase{"SiteRefBoundaryFromOnePoint", RoundTripJson<SiteRefJson>,
                       R"({"boundary":{"lat":1,"lon":2}})", R"({"boundary":[[{"lat":1,"lon":2}]]})"},
        WireRecordCase{"SiteRefBoundaryOfWrongType", RoundTripJson<SiteRefJson>, R"({"boundary":"x"})", "{}"},
        WireRecordCase{"CodeGrant", RoundTripJson<CodeGrantJson>, R"({"grant_type":"authorization_code","code":"c"})",
                       ""},
        WireRecordCase{"AccessToken", RoundTripJson<AccessTokenJson>, R"({"access_token":"t"})", ""},
        WireRecordCase{"TeamToken", RoundTripJson<TeamTokenJson>, R"({"owner_uuid":"o","jwt":["a","b"]})", ""},
        WireRecordCase{"TeamTokenFromOneString", RoundTripJson<TeamTokenJson>, R"({"jwt":"a"})", R"({"jwt":[]})"},
        WireRecordCase{"TokenClaims", RoundTripJson<TokenClaimsJson>,
                       R"({"scp":"site","sub":"u1","iss":"https://id","exp":1700000000})", ""},
        WireRecordCase{"ViewCursor", RoundTripJson<ViewCursorJson>, R"({"id":"o1","key":["a","b"]})", ""},
        WireRecordCase{"ViewCursorAbsentElements", RoundTripJson<ViewCursorJson>, R"({"key":["a",null,5]})",
                       R"({"key":["a",null,null]})"},
        WireRecordCase{"ViewCursorKeyAsAString", RoundTripJson<ViewCursorJson>, R"({"key":"a"})", R"({"key":[]})"},
        WireRecordCase{"ViewCursorListKey", RoundTripJson<ViewCursorListKeyJson>,
                       R"({"id":"o","key":[["a","b"],null]})", ""},
        WireRecordCase{"ViewCursorListKeyInnerNonString", RoundTripJson<ViewCursorListKeyJson>,
                       R"({"key":[["a",1],"x",{}]})", R"({"key":[["a",""],null,null]})"}),
    WireRecordCaseName);

TEST(SiteServiceJson, CursorKeyElementsMayBeAbsent)
{
    ViewCursorJson cursor;
    ReadJsonInto(cursor, R"({"key":["a",null,5]})");
    ASSERT_TRUE(cursor.key);
    ASSERT_EQ(cursor.key->size(), 3u);
    EXPECT_EQ((*cursor.key)[0], u"a");
    EXPECT_FALSE((*cursor.key)[1]);
    EXPECT_FALSE((*cursor.key)[2]);
}

TEST(SiteServiceJson, BoundaryOfOnePointIsOneRingOfOnePoint)
{
    SiteRefJson site;
    ReadJsonInto(site, R"({"boundary":{"lat":48.5,"lon":9}})");
    ASSERT_TRUE(site.boundary);
    ASSERT_EQ(site.boundary->size(), 1u);
    ASSERT_EQ(site.boundary->front().size(), 1u);
    EXPECT_EQ(site.boundary->front().front().lat, 48.5);
    EXPECT_EQ(site.boundary->front().front().lon, 9.0);
}

} // namespace oesdk_test
