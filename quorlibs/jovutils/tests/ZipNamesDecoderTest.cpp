#include "fs/zip_names_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The UTF-8 text a packer makes of UTF-8 name bytes that it reads as code page 437.
const std::string boxDrawnUmlaut = "\xE2\x94\x9C\xC3\xB1"; // "ä" (C3 A4) as U+251C U+00F1

} // namespace

TEST(ZipNamesDecoderTest, ReencodeResults)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::size_t bufferSize;
        int result;
        std::string output;
    };
    const Case cases[] = {
        {"ascii only", "plain/name.txt", 64, 2, ""},
        {"two-byte sequences", "\xC3\xB1\xC3\xA9", 64, 0, "\xA4\x82"},
        {"three-byte sequence", boxDrawnUmlaut.c_str(), 64, 1, "\xC3\xA4"},
        {"outside code page 437", "a\xE2\x82\xAC", 64, 3, "a"},
        {"lone continuation byte", "a\x80", 64, -2, ""},
        {"lead byte E0 is not accepted", "\xE0\xA4\x80", 64, -2, ""},
        {"buffer too small", "\xC3\xB1\xC3\xB1\xC3\xB1", 2, -1, ""},
    };
    ZipNamesDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buffer(c.bufferSize, '\x7F');
        EXPECT_EQ(decoder.ReencodeToCp437(c.bytes, buffer.data(), buffer.size()), c.result);
        if (c.result == 0 || c.result == 1 || c.result == 3)
            EXPECT_EQ(std::string(buffer.c_str()), c.output);
    }
    char buffer[4];
    EXPECT_EQ(decoder.ReencodeToCp437(nullptr, buffer, sizeof buffer), -3);
}

TEST(ZipNamesDecoderTest, DecodedNamesAreUsedOnlyWhenEveryNameTurnsBack)
{
    ZipNamesDecoder repaired;
    repaired.AddName(boxDrawnUmlaut.data(), boxDrawnUmlaut.size());
    repaired.AddName("readme.txt", 10);
    repaired.AddName("", 0);
    EXPECT_TRUE(repaired.UseDecodedNames());
    ASSERT_EQ(repaired.GetDecodedNames().size(), 3u);
    EXPECT_EQ(repaired.GetDecodedNames()[0], "\xC3\xA4");
    EXPECT_EQ(repaired.GetDecodedNames()[1], "readme.txt");
    EXPECT_EQ(repaired.GetStoredNames()[0], boxDrawnUmlaut);

    // Without a three-byte sequence nothing says the names were double-encoded.
    ZipNamesDecoder plain;
    plain.AddName("\xC3\xA4.txt", 6);
    EXPECT_FALSE(plain.UseDecodedNames());

    // One character outside code page 437 means the names were real UTF-8.
    ZipNamesDecoder mixed;
    mixed.AddName(boxDrawnUmlaut.data(), boxDrawnUmlaut.size());
    mixed.AddName("\xE2\x82\xAC.txt", 7);
    EXPECT_FALSE(mixed.UseDecodedNames());
    EXPECT_EQ(mixed.GetDecodedNames()[1], "\xE2\x82\xAC.txt");

    // Invalid UTF-8 stops the decoder; later names are not taken.
    ZipNamesDecoder broken;
    broken.AddName(boxDrawnUmlaut.data(), boxDrawnUmlaut.size());
    broken.AddName("x\xA9", 2);
    broken.AddName("late", 4);
    EXPECT_FALSE(broken.UseDecodedNames());
    EXPECT_EQ(broken.GetStoredNames().size(), 2u);
}
