// Response text decoding and the addresses written to the log.
#include "restUtils/RestText.h"

#include <gtest/gtest.h>

#include <string>

namespace oesdk_test {

struct RestDecodeCase
{
    const char* name;
    std::string body;
    std::u16string text;
    friend void PrintTo(const RestDecodeCase& c, std::ostream* out) { *out << c.name; }
};

class RestTextDecoding : public ::testing::TestWithParam<RestDecodeCase>
{
};

TEST_P(RestTextDecoding, BodyIsDecodedFromTheCodePageItNamesNearItsStart)
{
    const auto& param = GetParam();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(param.body.data());
    EXPECT_EQ(jov::cloud::DecodeResponseText(bytes, param.body.size()), param.text);
}

const std::string RestLatinDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
const std::u16string RestLatinDeclarationWide = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

INSTANTIATE_TEST_SUITE_P(
    Bodies, RestTextDecoding,
    ::testing::Values(
        RestDecodeCase{"XmlDeclaration", RestLatinDeclaration + "\xE9", RestLatinDeclarationWide + u"\u00e9"},
        RestDecodeCase{"Charset", "<meta content=\"text/html; charset=ISO-8859-1\">\xE9", u"<meta content=\"text/html; charset=ISO-8859-1\">\u00e9"},
        RestDecodeCase{"NoNameIsUtf8", "caf\xC3\xA9", u"caf\u00e9"},
        RestDecodeCase{"ClosingQuotePastTheWindowIsUtf8",
                       std::string(280, ' ') + "encoding=\"ISO-8859-1\"\xC3\xA9",
                       std::u16string(280, u' ') + u"encoding=\"ISO-8859-1\"\u00e9"},
        RestDecodeCase{"Empty", "", u""}),
    [](const ::testing::TestParamInfo<RestDecodeCase>& info) { return std::string(info.param.name); });

TEST(RestTextMasking, AccessTokenAndPinValuesAreHidden)
{
    struct Case { const char* url; const char* logged; };
    for (const Case& c : {Case{"https://a.test/x?access_token=abc", "https://a.test/x?access_token=***"},
                          Case{"https://a.test/x?v=1&pin=1234&w=2", "https://a.test/x?v=1&pin=***&w=2"},
                          Case{"https://a.test/x?my_pin=1&pin=2#f", "https://a.test/x?my_pin=1&pin=***#f"},
                          Case{"https://a.test/access_token=abc", "https://a.test/access_token=abc"},
                          Case{"https://a.test/x?pin", "https://a.test/x?pin"}})
        EXPECT_EQ(jov::cloud::MaskUrlSecrets(c.url), c.logged) << c.url;
}

} // namespace oesdk_test
