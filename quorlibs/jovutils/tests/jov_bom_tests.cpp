#include "jovtext/jov_bom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BomCase {
    std::string bytes;
    int result;
    int markLength; // -1: left as it was
};

TEST(DetectByteOrderMark, RecognisesMarksInOrder)
{
    using namespace std::string_literals;
    const BomCase cases[] = {
        {"\xEF\xBB\xBFtext"s, 3, 3},
        {"\xFF\xFE\x00\x00"s, 0, 4}, // UTF-32LE, not UTF-16LE
        {"\xFF\xFE" "a\x00"s, 2, 2},
        {"\xFF\xFE"s, 2, 2},
        {"\x2B\x2F\x76\x38"s, 0, 4},
        {"\x2B\x2F\x76\x2F"s, 0, 4},
        {"\x2B\x2F\x76\x41xxxxxx"s, 1, -1}, // not UTF-7: plain text
        {"\xFE\xFF\x00" "a"s, 0, 2},
        {"\x00\x00\xFE\xFF"s, 0, 4},
        {"\xFB\xEE\x28"s, 0, 3},
        {"\x0E\xFE\xFF"s, 0, 3},
        {"\xDD\x73\x66\x73"s, 0, 4},
        {"x"s, 0, -1},
        {""s, 0, -1},
        {"abcdefg"s, 1, -1},
        {"abcdefgh"s, 1, -1},
        {"a\x00" "b\x00" "c\x00" "d\x00" "e"s, 2, -1}, // UTF-16LE without a mark
        {"a\x00" "b\x00" "c\x00" "d\x00"s, 1, -1},      // only 8 bytes
        {"\x00\x00\x00\x00\x00\x00\x00\x00\x00"s, 1, -1},
        {"a\x00" "b\x01" "c\x00" "d\x00" "e"s, 1, -1},
    };
    for (const auto& c : cases) {
        int markLength = -1;
        EXPECT_EQ(jov::detectByteOrderMark(c.bytes.data(), c.bytes.size(), &markLength), c.result)
            << testing::PrintToString(c.bytes);
        EXPECT_EQ(markLength, c.markLength) << testing::PrintToString(c.bytes);
    }
}

TEST(DetectByteOrderMark, NullBufferAndOptionalLength)
{
    EXPECT_EQ(jov::detectByteOrderMark(nullptr, 10), 0);
    EXPECT_EQ(jov::detectByteOrderMark("\xEF\xBB\xBF", 3), 3);
}

} // namespace
