// Error bodies are the server's text like any other: the bodies that once
// crashed the number parse, read zero as a huge number or were cut at a NUL
// byte give one correct entry through a real failed request.
#include "RestLoopbackFixture.h"

#include "restUtils/RestResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace oesdk_test {
namespace {

// The client with the decoded failure at hand before it becomes an entry.
class ErrorCapturingClient : public jov::cloud::CQuorvaneCloudClient
{
public:
    using CQuorvaneCloudClient::CQuorvaneCloudClient;

    // Keeps a copy and then passes the failure on to the base class. Without that last call the
    // hub would get no entry, and the test could not compare the decoded numbers with what the
    // user sees.
    void ReportError(const jov::cloud::ServerErrorInfo& info, jov::cloud::RestErrorKind kind) override
    {
        reported = info;
        reportedKind = kind;
        CQuorvaneCloudClient::ReportError(info, kind);
    }

    std::optional<jov::cloud::ServerErrorInfo> reported;
    jov::cloud::RestErrorKind reportedKind = jov::cloud::RestErrorKind::Transport;
};

// One body with its expected outcome: kind, code and message belong to the hub's entry, the two
// optional numbers to the decoded failure that came before it.
struct ErrorBodyCase
{
    const char* name;
    std::string body;
    int kind;
    int code;
    std::u16string message;
    // The numbers read from a body with a recognised shape.
    std::optional<double> serverCode;
    std::optional<double> ostrelErrorCode;
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const ErrorBodyCase& c, std::ostream* out) { *out << c.name; }
};

// One power of ten for each of 350 digits goes beyond the range of a double, which ends near
// 1e308, so a parser that scales by the digit count leaves that range.
const std::string Zeros350(350, '0');

// Widens byte by byte, which is right for ASCII text alone.
std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

class RestErrorBody : public RestLoopbackTest, public ::testing::WithParamInterface<ErrorBodyCase>
{
};

TEST_P(RestErrorBody, FailedRequestGivesOneEntryWithTheValueOrTheExcerpt)
{
    const ErrorBodyCase& param = GetParam();
    auto capturing = std::make_unique<ErrorCapturingClient>(&hub, "https://api.test");
    // Taken before the move. The move hands over the pointer and leaves the object where it is, so
    // the reference holds for as long as the fixture keeps this client.
    ErrorCapturingClient& probe = *capturing;
    client = std::move(capturing);
    server->Route("GET", "/failing", Reply(400, param.body));

    const jov::cloud::RestResponse response = client->Get("/failing", 5);
    EXPECT_EQ(response.status, 400);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, param.kind);
    EXPECT_EQ(errors[0].code, param.code);
    EXPECT_EQ(errors[0].message, param.message);
    ASSERT_TRUE(probe.reported);
    // A body without a recognised shape is reported by its HTTP status, so there are no decoded
    // numbers to compare.
    if (param.kind == static_cast<int>(jov::cloud::RestErrorKind::HttpStatus))
        return;
    EXPECT_EQ(probe.reported->code, param.serverCode);
    EXPECT_EQ(probe.reported->ostrelErrorCode, param.ostrelErrorCode);
}

// What MakeBodyExcerpt keeps of a body too long for an entry.
std::u16string Excerpt(const std::string& body)
{
    // The dots are added without a look at the length, so this suits only bodies longer than the
    // limit, such as "0." with its 350 zeros.
    return Ascii(body.substr(0, jov::cloud::RestClientBase::MaxBodyExcerpt)) + u"...";
}

// Code 10001 has a text of its own that replaces the body's "m"; code 0 leaves "m" in place. The
// 29-digit number times 1e279 is about 1.23e307 and still fits a double, while 1e999 does not and
// spoils the whole shape. Bodies with a NUL need an explicit length, or the string would end
// there: 14 characters of JSON, the NUL and four brackets make 19. In the excerpt the NUL becomes
// a blank. A low surrogate without its high half refuses the shape, a proper pair becomes one
// character.
INSTANTIATE_TEST_SUITE_P(
    Reproducers, RestErrorBody,
    ::testing::Values(
        ErrorBodyCase{"ZerosAfterThePointReadAsZero",
                      R"({"ostrelErrorCode":10001,"code":0.)" + Zeros350 + R"(,"message":"m"})", 3, 10001,
                      u"Session expired.", 0.0, 10001.0},
        ErrorBodyCase{"ZerosAfterThePointAloneAreNoShape", "0." + Zeros350, 1, 400, Excerpt("0." + Zeros350),
                      std::nullopt, std::nullopt},
        ErrorBodyCase{"ZeroWithLargeExponentsIsZero", R"({"ostrelErrorCode":0e300,"code":0e97,"message":"m"})", 3, 0,
                      u"m", 0.0, 0.0},
        ErrorBodyCase{"ZeroWithNegativeExponentIsZero", R"({"ostrelErrorCode":0e-30,"code":403,"message":"m"})", 3, 0,
                      u"m", 403.0, 0.0},
        ErrorBodyCase{"LongSignificandWithLargeExponentIsRead",
                      R"({"ostrelErrorCode":10001,"code":12345678901234567890123456789e279,"message":"m"})", 3,
                      10001, u"Session expired.", 1.2345678901234567890123456789e307, 10001.0},
        ErrorBodyCase{"NumberBeyondTheDoubleRangeIsRefused", R"({"ostrelErrorCode":10001,"code":1e999})", 1, 400,
                      u"{\"ostrelErrorCode\":10001,\"code\":1e999}", std::nullopt, std::nullopt},
        ErrorBodyCase{"NulByteDoesNotEndTheBody", std::string("1\0[[[[", 6), 1, 400, u"1 [[[[", std::nullopt,
                      std::nullopt},
        ErrorBodyCase{"NulByteAfterAShapeRefusesIt", std::string("{\"code\":\"E42\"}\0[[[[", 19), 1, 400,
                      u"{\"code\":\"E42\"} [[[[", std::nullopt, std::nullopt},
        ErrorBodyCase{"LoneLowSurrogateIsRefused", R"({"code":"\udc00","description":"d"})", 1, 400,
                      u"{\"code\":\"\\udc00\",\"description\":\"d\"}", std::nullopt, std::nullopt},
        ErrorBodyCase{"PairedSurrogatesAreKept", R"({"code":"\ud83d\ude00","description":"d"})", 6, 0,
                      u"\U0001F600", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<ErrorBodyCase>& info) { return std::string(info.param.name); });

// The header form falls back to the body when its headers explain nothing,
// and takes the same guarded parse.
TEST(RestErrorBodyHeaders, ReproducersBehindEmptyHeadersAreRefusedAsExcerpts)
{
    jov::cloud::CCoreEventHandling hub;
    jov::cloud::CQuorvaneCloudClient client(&hub, "https://api.test", true);
    // The length keeps the NUL and the brackets behind it in the string; built from the literal
    // alone it would end after the closing brace.
    const std::u16string nul(u"{\"code\":\"E42\"}\0[[[[", 19);
    // The header block holds just a status line, so the decoder has to turn to the body.
    client.ParseErrorHeaders(nul, "HTTP/1.1 400 Bad\r\n\r\n", 400);
    client.ParseErrorHeaders(u"{\"code\":\"\\udc00\"}", "HTTP/1.1 400 Bad\r\n\r\n", 400);
    const auto errors = hub.GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& entry : errors) {
        // Kind 1 with the HTTP status as code means that the body was not accepted as a shape.
        EXPECT_EQ(entry.kind, 1);
        EXPECT_EQ(entry.code, 400);
    }
}

} // namespace
} // namespace oesdk_test
