#include "fs/jov_ini_file.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using jov_settings::IniSections;
using jov_test::TestFolder;
using jov_test::Text;
using jov_test::W;
using jov_test::WriteFile;
using jov_text::CJovStringW;

namespace {

const std::string utf8Mark = "\xEF\xBB\xBF";

class JovIniFileTest : public ::testing::Test
{
protected:
    bool Read(const std::string& bytes)
    {
        WriteFile(m_folder.Path() / "test.ini", bytes);
        m_encoding = -1;
        return jov_settings::ReadIniFile(CJovStringW(m_folder.Sdk("test.ini")), m_sections, &m_encoding);
    }
    std::string Value(const char* section, const char* key, const char* fallback = "<missing>") const
    {
        return Text(jov_settings::GetIniValue(m_sections, W(section), W(key),
                                               W(fallback)));
    }

    TestFolder m_folder;
    IniSections m_sections;
    int m_encoding = -1;
};

std::string Utf16LE(const std::string& ascii)
{
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

} // namespace

TEST_F(JovIniFileTest, KeysAndValuesAreKeptAsWritten)
{
    ASSERT_TRUE(Read(utf8Mark + "[Directories]\r\nUser=C:\\x\\y\r\nkey = v\r\n\r\n\r\nEmpty=\r\n{guid}=1\r\n"));
    EXPECT_EQ(m_encoding, 3);
    EXPECT_EQ(Value("Directories", "User"), "C:\\x\\y");
    EXPECT_EQ(Value("Directories", "key "), " v");
    EXPECT_EQ(Value("Directories", "key"), "<missing>");
    EXPECT_EQ(Value("Directories", "Empty"), "");
    EXPECT_EQ(Value("Directories", "{guid}"), "1");
    EXPECT_EQ(Value("directories", "User"), "<missing>");
    EXPECT_EQ(Value("Directories", "user"), "<missing>");
    ASSERT_EQ(m_sections.size(), 1u);
    EXPECT_EQ(Text(m_sections.begin()->second.name), "Directories");
}

TEST_F(JovIniFileTest, LineStructure)
{
    ASSERT_TRUE(Read(utf8Mark + "top=0\n# comment\n; comment\n// comment\n[S]\na=1\n23\n[S]\nb=2\na=9\n[T]\n45\n"
                                "[ padded ]  \nin=p\n   \t\nafter=blank\n"));
    EXPECT_EQ(Value("", "top"), "0");
    EXPECT_EQ(Value("S", "a"), "9");
    EXPECT_EQ(Value("S", "b"), "2");
    EXPECT_EQ(Value("T", "45"), "<missing>"); // a continuation after a new header is dropped
    EXPECT_EQ(Value("", "after"), "blank");   // a blank line ends the section
    EXPECT_EQ(m_sections.count(CJovStringW(u" padded ")), 1u);

    ASSERT_TRUE(Read(utf8Mark + "[S]\na=1\n23\n"));
    EXPECT_EQ(Value("S", "a"), "123");
}

TEST_F(JovIniFileTest, RejectedLinesFailTheWholeRead)
{
    const char* bad[] = {
        "[S]\n  text\n",        // text after leading blanks
        "[S]\n23\n",            // continuation without a key
        "[S\n",                 // header without its bracket
        "[S]\n=value\n",        // no key
        "[S]\n-key=1\n",        // not a key character
        "[S]\n\xC3\xA9t\xC3\xA9=1\n", // a non-ASCII letter is no key start
        "[S]\n\xCE\xA9=1\n",         // nor is one above 255
        "[S]\nk=\xC3\n",              // broken UTF-8
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Read(utf8Mark + text));
        EXPECT_EQ(m_encoding, -1);
    }
    // What came before the bad line stays.
    EXPECT_FALSE(Read(utf8Mark + "[S]\na=1\n  bad\nb=2\n"));
    EXPECT_EQ(Value("S", "a"), "1");
    EXPECT_EQ(Value("S", "b"), "<missing>");
}

TEST_F(JovIniFileTest, EncodingsAndTheEndOfData)
{
    ASSERT_TRUE(Read(Utf16LE("[Directories]\r\nUser=C:\\u16\r\n")));
    EXPECT_EQ(m_encoding, 2);
    EXPECT_EQ(Value("Directories", "User"), "C:\\u16");

    ASSERT_TRUE(Read("\xFF\xFE" + Utf16LE("[W]\nk=v\n")));
    EXPECT_EQ(m_encoding, 2);
    EXPECT_EQ(Value("W", "k"), "v");

    ASSERT_TRUE(Read("[Plain]\nk=v\n"));
    EXPECT_EQ(m_encoding, 1);
    EXPECT_EQ(Value("Plain", "k"), "v");

    ASSERT_TRUE(Read(utf8Mark + "[N]\nk=caf\xC3\xA9\n"));
    EXPECT_EQ(jov_settings::GetIniValue(m_sections, CJovStringW(u"N"), CJovStringW(u"k"), CJovStringW()),
              CJovStringW(u"caf\u00E9"));

    ASSERT_TRUE(Read(utf8Mark + std::string("[Z]\na=1\n\0b=2\n", 14)));
    EXPECT_EQ(Value("Z", "a"), "1");
    EXPECT_EQ(Value("Z", "b"), "<missing>");
    ASSERT_TRUE(Read(Utf16LE(std::string("[Z]\na=1\0b=2\n", 12))));
    EXPECT_EQ(Value("Z", "a"), "1");
    EXPECT_EQ(Value("Z", "b"), "<missing>");
}

TEST_F(JovIniFileTest, MissingOrEmptyFilesAreNotRead)
{
    EXPECT_FALSE(jov_settings::ReadIniFile(CJovStringW(m_folder.Sdk("missing.ini")), m_sections, nullptr));
    EXPECT_FALSE(Read(""));
    EXPECT_FALSE(jov_settings::ReadIniFile(CJovStringW(m_folder.Sdk()), m_sections, nullptr));
}

TEST(JovIniValuesTest, SetCreatesAndReplaces)
{
    IniSections sections;
    jov_settings::SetIniValue(sections, CJovStringW(u"S"), CJovStringW(u"k"), CJovStringW(u"1"));
    jov_settings::SetIniValue(sections, CJovStringW(u"S"), CJovStringW(u"k"), CJovStringW(u"2"));
    EXPECT_EQ(Text(sections[CJovStringW(u"S")].name), "S");
    EXPECT_EQ(Text(jov_settings::GetIniValue(sections, CJovStringW(u"S"), CJovStringW(u"k"), CJovStringW())), "2");
    EXPECT_EQ(Text(jov_settings::GetIniValue(sections, CJovStringW(u"X"), CJovStringW(u"k"), CJovStringW(u"d"))), "d");
}
