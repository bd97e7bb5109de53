#include "jovtext/jov_base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encode(const std::string& bytes)
{
    std::string buffer(jov::base64EncodedSize(bytes.size()), '#');
    EXPECT_TRUE(jov::base64Encode(bytes.data(), bytes.size(), buffer.data(), buffer.size()));
    EXPECT_EQ(buffer.back(), '\0');
    buffer.pop_back();
    return buffer;
}

std::string Decoded(const char* text, bool expectedResult = true)
{
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(jov::base64Decode(text, bytes), expectedResult) << (text ? text : "(null)");
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, EncodesRfc4648Vectors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {std::string(1, '\0'), "AA=="},          {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Encode(bytes), text);
        EXPECT_EQ(Decoded(text.c_str()), bytes);
    }
}

TEST(Base64, EncodeFailsWhenTheTerminatorDoesNotFit)
{
    char buffer[5] = {'#', '#', '#', '#', '#'};
    EXPECT_FALSE(jov::base64Encode("abc", 3, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "YWJj"); // what fitted was written
    EXPECT_EQ(buffer[4], '#');
    EXPECT_FALSE(jov::base64Encode("abcd", 4, buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "YWJjZ");
    EXPECT_TRUE(jov::base64Encode("abc", 3, buffer, 5));
    EXPECT_FALSE(jov::base64Encode("", 0, buffer, 0));
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::string bytes;
    for (int i = 0; i < 256 * 3 + 1; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    EXPECT_EQ(Decoded(Encode(bytes).c_str()), bytes);
}

TEST(Base64, DecodeRefusesMalformedText)
{
    EXPECT_EQ(Decoded("YWJjZ", false), "");    // not a multiple of four
    EXPECT_EQ(Decoded("YW\nJj", false), "");
    EXPECT_EQ(Decoded("YWJj\r\nYW", false), "abc"); // bytes before the fault stay
    EXPECT_EQ(Decoded("YWJ ", false), "");
    EXPECT_EQ(Decoded("=WJj", false), "");
    EXPECT_EQ(Decoded("Y=Jj", false), "");
    EXPECT_EQ(Decoded("YW-j", false), "");
}

TEST(Base64, PaddingOnlyInTheLastTwoCharacters)
{
    EXPECT_EQ(Decoded(nullptr), "");
    EXPECT_EQ(Decoded(""), "");
    EXPECT_EQ(Decoded("YQ=x"), "a"); // the last character is not examined
    EXPECT_EQ(Decoded("YQ==YWJj", false), "");
    EXPECT_EQ(Decoded("YWJjYWI=YWJj", false), "abc");
    EXPECT_EQ(Decoded("YWJjYQ=="), "abca");
    EXPECT_EQ(Decoded("====", false), "");
}

} // namespace
