// The records of one REST request: paths built from formats, replies read
// as JSON and as text.
#include "RestLoopbackFixture.h"

#include "vr2/QueryText.h"
#include "vr2/RestCall.h"

#include "json/HaulTicketJson.h"
#include "json/JsonBase64Text.h"
#include "json/SiteJson.h"
#include "json/SiteServiceJson.h"

#include "restUtils/RestText.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud;

// The expected paths are whole strings, so a lost or swapped argument shows: with "us", "s1" and
// "k" the three placeholders fill from left to right.
TEST(RestCallPath, FormatsArgumentsIntoThePath)
{
    EXPECT_EQ(RestGet("/v1/sites/%s", "abc").path, "/v1/sites/abc");
    // Without arguments the text is taken as it stands, so a percent sign in a ready-made path is
    // not read as a placeholder.
    EXPECT_EQ(RestGet("/plain/%s").path, "/plain/%s");
    EXPECT_EQ(RestCall("%s/rdm/%s/x/%s", "us", "s1", "k").path, "us/rdm/s1/x/k");
    EXPECT_EQ(RestCall("%s-%s", "a", "b").path, "a-b");
}

TEST(RestCallPath, OverlongPathsBecomeAMarkedStub)
{
    // The slash adds one character, so 131070 letters give a path of exactly 131071, the longest
    // length that this test expects to come through whole.
    const std::string fits(131071 - 1, 'a');
    EXPECT_EQ(RestCall("/%s", fits.c_str()).path.size(), 131071u);
    for (std::size_t length : {131072u, 131073u, 200000u}) {
        // One less than the length, again for the slash: 131072 is the first length past the
        // limit. The stub has a fixed size of 100, whatever the length asked for.
        const std::string arg(length - 1, 'b');
        const std::string path = RestGet("/%s", arg.c_str()).path;
        EXPECT_EQ(path.size(), 100u) << length;
        EXPECT_EQ(path.rfind("!#!", 0), 0u) << length;
    }
}

TEST(RestReplyText, OnlySuccessfulStatusesGiveTheBody)
{
    struct StatusCase
    {
        std::int32_t status;
        std::int32_t transport;
        bool succeeds;
    };
    // Success is a list of statuses, not the whole 2xx range: 203, 205 and 206 fail. The last row
    // pairs status 200 with transport code 28, so a failed transfer outweighs a good status.
    const StatusCase cases[] = {{200, 0, true},  {201, 0, true},  {202, 0, true},  {204, 0, true}, {207, 0, true},
                                {203, 0, false}, {205, 0, false}, {206, 0, false}, {404, 0, false}, {200, 28, false}};
    for (const StatusCase& c : cases) {
        RestResponse response;
        response.status = c.status;
        response.transportCode = c.transport;
        response.text = u"{\"a\":1}";
        EXPECT_EQ(SuccessfulReplyText(response), c.succeeds ? u"{\"a\":1}" : u"") << c.status;
        RestGet get("/x");
        get.reply = response;
        EXPECT_EQ(get.IsSuccessJson(), c.succeeds) << c.status;
    }
    // A success without a body gives the same empty text as a failure, so a caller cannot tell the
    // two apart by the text alone.
    RestResponse empty204;
    empty204.status = 204;
    EXPECT_EQ(SuccessfulReplyText(empty204), u"");
}

TEST(RestReplyJson, ParsesTheBodyOfASuccessOnly)
{
    RestGet get("/x");
    get.reply.status = 200;
    get.reply.text = u"{\"name\":\"Clay\"}";
    // The reply is filled in by hand and no request is sent. This has to hold before the parsed
    // document is looked into, hence ASSERT.
    ASSERT_TRUE(get.IsSuccessJson());
    EXPECT_TRUE(get.json.IsObject());
    EXPECT_TRUE(get.json.HasMember(u"name"));

    RestGet broken("/x");
    broken.reply.status = 200;
    broken.reply.text = u"{not json";
    // Status 200 is not enough: a body that does not parse makes the same call answer false.
    EXPECT_FALSE(broken.IsSuccessJson());

    RestGet raw("/x");
    raw.reply.status = 200;
    const std::string body = "[1,2]";
    // The text member stays empty here, so the JSON has to come from the raw bytes of the body.
    raw.reply.body.assign(body.begin(), body.end());
    EXPECT_TRUE(raw.IsSuccessJson());
    EXPECT_TRUE(raw.json.IsArray());
}

class SiteTextLoopbackTest : public RestLoopbackTest
{
};

TEST_F(SiteTextLoopbackTest, AnswersTheBodyOfSuccessfulStatusesOnly)
{
    // Status 203 has a body, yet its text is dropped just like that of the 500.
    server->Route("GET", "/t203", Reply(203, "partial"));
    server->Route("GET", "/t204", Reply(204, ""));
    server->Route("GET", "/t200", Reply(200, "[[1,2,3]]"));
    server->Route("GET", "/t500", Reply(500, "broken"));
    EXPECT_EQ(GetSiteText(*client, "/t203"), u"");
    EXPECT_EQ(GetSiteText(*client, "/t204"), u"");
    EXPECT_EQ(GetSiteText(*client, "/t200"), u"[[1,2,3]]");
    EXPECT_EQ(GetSiteText(*client, "/t500"), u"");
}

TEST(RestCallQueryText, WireRecordsTravelAsBase64Json)
{
    std::u16string text;
    vr2::HaulCursorJson cursor;
    cursor.a = 5;
    ASSERT_TRUE(vr2::WriteQueryText(cursor, text));
    // These eight bytes, with the blank after the colon, become twelve base64 characters, the last
    // one padding. Any change in how the JSON is spaced changes this text.
    EXPECT_EQ(text, u"eyJhIjogNX0="); // {"a": 5}

    // A view cursor with an absent key element and a site record read back
    // as the same JSON.
    vr2::ViewCursorJson view;
    view.id = u"t-1";
    view.key = std::vector<json::OptionalText> {u"2024", std::nullopt};
    vr2::SiteJson site;
    site.name = u"Ring road";
    site.jobCode = u"R7";
    // An ASSERT inside the lambda leaves the lambda alone, so the second record is still tried
    // when the first one fails.
    const auto roundTrip = [](const auto& record, const char* what) {
        std::u16string encoded;
        ASSERT_TRUE(vr2::WriteQueryText(record, encoded)) << what;
        std::u16string decoded;
        json::Document parsed;
        ASSERT_TRUE(json::FromBase64Text(encoded, decoded, parsed)) << what;
        // The parameter is a const reference; decay strips that to give an empty record of the
        // same type to read into.
        std::decay_t<decltype(record)> back;
        ASSERT_TRUE(back.Read(parsed)) << what;
        json::Document first;
        first.SetObject();
        // Both records are written out again and compared as JSON, so they need no equality of
        // their own.
        record.Write(first, first);
        json::Document second;
        second.SetObject();
        back.Write(second, second);
        EXPECT_TRUE(first == second) << what;
    };
    roundTrip(view, "view cursor");
    roundTrip(site, "site");
}

} // namespace oesdk_test
