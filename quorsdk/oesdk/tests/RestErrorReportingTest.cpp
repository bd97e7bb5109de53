// Failed requests become one error entry each, with a readable message from
// the error headers, the JSON error body or the two tables.
#include "CloudHubTestSupport.h"

#include "restUtils/ErrorTexts.h"
#include "restUtils/QuorvaneCloudClient.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using jov::cloud::RPCErrorInfo;

// One failed reply and its outcome. The members up to status go in; those from kind on are
// expected in the hub's entry, except for the log line, which goes to the subscriber.
struct ErrorReportCase
{
    const char* name;
    bool useHeaders;
    std::string headers;
    std::u16string body;
    int status;
    int kind;
    int code;
    std::u16string message;
    std::u16string source;
    std::u16string details;
    // Kept narrow for easy reading and widened by U16 when it is compared.
    std::string logLine;
    friend void PrintTo(const ErrorReportCase& c, std::ostream* out) { *out << c.name; }
};

class RestErrorReport : public ::testing::TestWithParam<ErrorReportCase>
{
};

TEST_P(RestErrorReport, DecodesTheFailureIntoOneEntryAndOneLogLine)
{
    const auto& param = GetParam();
    jov::cloud::CCoreEventHandling hub;
    RecordingSubscriber recorder;
    // Subscribed before the client is built and the failure is decoded, so the count of log lines
    // below covers all that happens.
    hub.Subscribe(&recorder);
    // The flag given to the client and the parse method called below go together: both follow
    // useHeaders.
    jov::cloud::CQuorvaneCloudClient client(&hub, "https://api.test", param.useHeaders);
    if (param.useHeaders)
        client.ParseErrorHeaders(param.body, param.headers, param.status);
    else
        client.ParseErrorBody(param.body, param.status);

    const auto errors = hub.GetErrors();
    // Stops the test here if there is no entry, since front() of an empty list is undefined.
    ASSERT_EQ(errors.size(), 1u);
    const RPCErrorInfo& entry = errors.front();
    EXPECT_EQ(entry.kind, param.kind);
    EXPECT_EQ(entry.code, param.code);
    EXPECT_EQ(entry.message, param.message);
    EXPECT_EQ(entry.source, param.source);
    EXPECT_EQ(entry.details, param.details);
    // The decoder is called directly, without a command number, and the entry shows zero.
    EXPECT_EQ(entry.commandNumber, 0u);
    const auto logs = recorder.LogTexts();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], U16(param.logLine));
}

// Header names match in either case. The generic key goes into details, and the id keeps its
// blanks as "  7", while the message " Broken " is trimmed. In the entry, 10001 turns "m" into
// "Session expired.", but the log line keeps "m". Of several errorMessages the first is used, with
// moreInfoUrl as the source. A numeric code without ostrelErrorCode is no shape, so the entry
// takes status 422 and the body itself as message. An empty body gives an empty message for 500,
// but the login text for 401.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestErrorReport,
    ::testing::Values(
        ErrorReportCase{"GenericMessageHeaderWithId", true,
                        "HTTP/1.1 404 Not Found\r\nX-Error-Generic-Message: NOT_FOUND\r\nx-error-id:  7\r\n\r\n", u"",
                        404, 5, 0, u"Not found.", u"  7", u"NOT_FOUND", "x-error-id (  7) code 0 occure:Not found."},
        ErrorReportCase{"UnknownKeyFallsBackToTheTrimmedMessage", true,
                        "HTTP/1.1 400 Bad\r\nx-error-generic-message: SOMETHING_ELSE\r\nx-error-message: Broken \r\n\r\n",
                        u"", 400, 5, 0, u"Broken", u"", u"SOMETHING_ELSE", "x-error-id () code 0 occure:Broken"},
        ErrorReportCase{"HeadersExplainingNothingFallBackToTheBody", true, "HTTP/1.1 500 Oops\r\n\r\n",
                        u"{\"error\":\"e\",\"error_description\":\"d\"}", 500, 5, 0, u"d", u"", u"",
                        "error type 0 code 0 occure:d"},
        ErrorReportCase{"SessionExpiredCode", false, "", u"{\"code\":401,\"ostrelErrorCode\":10001,\"message\":\"m\"}",
                        401, 3, 10001, u"Session expired.", u"", u"", "error type 10001 code 401 occure:m"},
        ErrorReportCase{"StatusCodeWithMessageList", false, "",
                        u"{\"statusCode\":400,\"errorMessages\":[\"a\",\"b\"],\"moreInfoUrl\":\"u\"}", 400, 3, 400, u"a",
                        u"u", u"", "error type 0 code 400 occure:a"},
        ErrorReportCase{"ErrorDescription", false, "", u"{\"error\":\"x\",\"error_description\":\"Bad grant\"}", 400, 5,
                        0, u"Bad grant", u"", u"", "error type 0 code 0 occure:Bad grant"},
        ErrorReportCase{"StringCodeWithDescription", false, "", u"{\"code\":\"E42\",\"description\":\"why\"}", 409, 6,
                        0, u"E42", u"why", u"", "error type 0 code 0 occure:E42"},
        ErrorReportCase{"NumberCodeWithoutOstrelCodeIsNoShape", false, "", u"{\"code\":5,\"message\":\"m\"}", 422, 1,
                        422, u"{\"code\":5,\"message\":\"m\"}", u"Failed to query server method.", u"",
                        "error type 0 code 422 occure:{\"code\":5,\"message\":\"m\"}"},
        ErrorReportCase{"EmptyServerError", false, "", u"", 500, 1, 500, u"", u"Failed to query server method.", u"",
                        "error type 0 code 500 occure:"},
        ErrorReportCase{"BareUnauthorized", false, "", u"", 401, 1, 401,
                        u"Login failed. Please check your login/password and try again.",
                        u"Failed to query server method.", u"", "error type 0 code 401 occure:"},
        ErrorReportCase{"WrongTypedMembersCountAsAbsent", false, "", u"{\"statusCode\":\"400\",\"code\":\"\"}", 400, 1,
                        400, u"{\"statusCode\":\"400\",\"code\":\"\"}", u"Failed to query server method.", u"",
                        "error type 0 code 400 occure:{\"statusCode\":\"400\",\"code\":\"\"}"}),
    [](const ::testing::TestParamInfo<ErrorReportCase>& info) { return std::string(info.param.name); });

TEST(RestErrorReportTransport, AbortedTransferReadsAsAbortedByUserAndOtherCodesGetTheLibraryText)
{
    jov::cloud::CCoreEventHandling hub;
    jov::cloud::CQuorvaneCloudClient client(&hub, "https://api.test");
    // Zero means that the transfer went well, so it must leave no entry.
    client.ReportTransportError(0);
    EXPECT_TRUE(hub.GetErrors().empty());
    // Code 42 has a message of its own; code 28 takes the one from libcurl.
    client.ReportTransportError(42);
    client.ReportTransportError(28);
    const auto errors = hub.GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    // The list runs from newest to oldest: 42 was reported first and so sits at the back, with 28
    // in front of it.
    const RPCErrorInfo& aborted = errors.back();
    EXPECT_EQ(aborted.kind, 2);
    EXPECT_EQ(aborted.code, 42);
    EXPECT_EQ(aborted.message, u"Operation was aborted by user request.");
    EXPECT_EQ(aborted.source, u"Failed to query server method.");
    EXPECT_EQ(errors.front().code, 28);
    // The expected text is asked from the linked libcurl, because its wording may differ between
    // library versions.
    EXPECT_EQ(errors.front().message, U16(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)));
}

TEST(RestErrorTables, IdsAndKeysGiveTheirTextsAndUnknownOnesLeaveTheMessage)
{
    // A failed lookup must not touch its output, because a caller may already have put its own
    // message there.
    std::u16string message = u"kept";
    EXPECT_FALSE(jov::cloud::GetErrorIdText(400, message));
    // Keys are matched with their case: NOT_FOUND gives a text in the header case above, while its
    // lower-case form is unknown.
    EXPECT_FALSE(jov::cloud::GetErrorKeyText(u"not_found", message));
    EXPECT_EQ(message, u"kept");
    struct IdCase { int id; const char16_t* text; };
    // Several ids may share a text, as 401 and 10003 do, and ids may be negative. The variable
    // still holds the last text on each round, so the comparison also shows that it was
    // overwritten.
    for (const IdCase& c : {IdCase{401, u"Login failed. Please check your login/password and try again."},
                            IdCase{10003, u"Login failed. Please check your login/password and try again."},
                            IdCase{51102, u"A folder with that name already exists. Please enter a different name."},
                            IdCase{-4, u"Timeout receiving a response from the server."}}) {
        EXPECT_TRUE(jov::cloud::GetErrorIdText(c.id, message)) << c.id;
        EXPECT_EQ(message, c.text) << c.id;
    }
    struct KeyCase { const char16_t* key; const char16_t* text; };
    // The texts are compared to the letter, odd spacing included. The first two keys begin alike,
    // so each must be matched as a whole.
    for (const KeyCase& c : {KeyCase{u"INVALID_COUNTRY_CODE", u"Invalid country code."},
                             KeyCase{u"INVALID_STATE_OR_COUNTRY_CODE", u"Invalid state or country code."},
                             KeyCase{u"UNAUTHORIZED_REQUIRES_CLIENT", u"Unauthorized, requires x - client - id header."},
                             KeyCase{u"ZUORA_OPERATION_ERROR", u"General failure with Zuora operation."}}) {
        EXPECT_TRUE(jov::cloud::GetErrorKeyText(c.key, message));
        EXPECT_EQ(message, c.text);
    }
}

} // namespace oesdk_test

namespace oesdk_test {

TEST(RestErrorExcerpt, AnErrorPageBecomesAShortPlainExcerptInTheEntryAndTheLog)
{
    jov::cloud::CCoreEventHandling hub;
    RecordingSubscriber recorder;
    hub.Subscribe(&recorder);
    jov::cloud::CQuorvaneCloudClient client(&hub, "https://api.test", false);
    // Mixes what an excerpt has to clear away: tags, a tab, line breaks and a control character.
    // The hex escape ends at the angle bracket because that is no hex digit; a letter from a to f
    // there would become part of it.
    std::u16string page = u"<!DOCTYPE html>\r\n<html><head><title>502 Bad Gateway</title></head>\n<body>\t<h1>Bad "
                          u"Gateway</h1>\x01<p>";
    // Makes the page far longer than an excerpt may be, so that the cut is tested too.
    page += std::u16string(20000, u'x');
    page += u"</p></body></html>";
    client.ParseErrorBody(page, 502);
    const auto errors = hub.GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    const std::u16string& message = errors.front().message;
    // The title gives "502 Bad Gateway" and the heading gives "Bad Gateway" again. The tags, the
    // tab and the control character between the words shrink to single blanks, and then the long
    // run of x begins.
    EXPECT_EQ(message.rfind(u"502 Bad Gateway Bad Gateway x", 0), 0u);
    // The three extra characters are the dots that mark a cut.
    EXPECT_LE(message.size(), jov::cloud::RestClientBase::MaxBodyExcerpt + 3);
    for (const char16_t c : message) {
        EXPECT_NE(c, u'<');
        EXPECT_GE(c, 0x20);
    }
    const auto logs = recorder.LogTexts();
    ASSERT_EQ(logs.size(), 1u);
    // The log line has to use the excerpt as well; with the raw page it would exceed 20000
    // characters.
    EXPECT_LT(logs[0].size(), 400u);
    EXPECT_EQ(logs[0].find(u"<html"), std::u16string::npos);

    // Runs of blanks and line breaks shrink to one blank, and none is left at either end.
    EXPECT_EQ(jov::cloud::RestClientBase::MakeBodyExcerpt(u"  plain\n\ntext  "), u"plain text");
    // A page of nothing but tags leaves an empty excerpt, without dots.
    EXPECT_EQ(jov::cloud::RestClientBase::MakeBodyExcerpt(u"<p></p>"), u"");
}

} // namespace oesdk_test
