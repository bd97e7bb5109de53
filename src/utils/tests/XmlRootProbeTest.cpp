/*
 * Checks root-element detection through both ways of calling it: on an open stream, where the
 * amount consumed also matters, and on a UTF-8 path. The stream cases show that an empty string is
 * the answer whenever no complete root tag is found.
 */
#include "utils/XmlRootProbe.h"
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using hl::utils::GetXmlRootElementName;

namespace {

std::string ProbeText(const std::string& text)
{
    std::istringstream stream(text);
    return GetXmlRootElementName(stream);
}

} // namespace

TEST(XmlRootProbe, ReadsOnlyTheFirstChunkForAnEarlyRoot)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- exported plan -->\n"
                       "<Project xmlns=\"http://example.invalid/project\">\n";
    for (int i = 0; i < 500; ++i) {
        text += "  <Task><Name>Task " + std::to_string(i) + "</Name></Task>\n";
    }
    text += "</Project>\n";
    ASSERT_GT(text.size(), 4096u);

    std::istringstream stream(text);
    EXPECT_EQ(GetXmlRootElementName(stream), "Project");
    // The root sits within the first 1024 bytes of over 4096, so one chunk must suffice. tellg()
    // would give -1 had the probe left the stream failed.
    EXPECT_EQ(stream.tellg(), 1024);
}

TEST(XmlRootProbe, NamesAsWrittenOrEmptyForNonXml)
{
    struct Case {
        std::string text;
        const char* name;
    };
    // The last two rows pass 1024 bytes: one starts its root at offset 3000, the other has a
    // 5000-character name.
    const Case cases[] = {
        {"<Archive applicationName=\"x\"/>", "Archive"},
        {"<p:Root xmlns:p=\"urn:x\"><p:Child/></p:Root>", "p:Root"},
        {"\xEF\xBB\xBF<Root/>", "Root"},
        {"<?xml version=\"1.0\"?><!DOCTYPE Root [<!ELEMENT Root ANY>]><Root>", "Root"},
        {"<Root", ""}, // truncated before the tag ends
        {"", ""},
        {"not xml at all", ""},
        {"\x1f\x8b\x08\x00 binary", ""},
        {"<?xml version=\"1.0\"?><!-- only a comment -->", ""},
        {std::string(3000, ' ') + "<Late/>", "Late"},
        {"<" + std::string(5000, 'N') + "/>", nullptr},
    };
    for (const auto& c : cases) {
        // A null name stands for the long name, which is built at run time.
        const std::string expected = c.name ? c.name : std::string(5000, 'N');
        EXPECT_EQ(ProbeText(c.text), expected) << c.text.substr(0, 40);
    }
}

TEST(XmlRootProbe, ReadsFilesByUtf8Path)
{
    const hl::utils::TemporaryDirectory directory;
    const auto path = directory.GetPath() / std::filesystem::path(u8"pl\u00e4n.xml");
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the probe opens the file.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n<Project/>";
    const std::u8string u8Path = path.u8string();
    const std::string utf8Path(u8Path.begin(), u8Path.end());

    EXPECT_EQ(GetXmlRootElementName(utf8Path), "Project");
    EXPECT_EQ(GetXmlRootElementName(utf8Path + ".missing"), "");
    // A directory yields an empty name, just like a missing file.
    EXPECT_EQ(GetXmlRootElementName(directory.GetPath().string()), "");
}
