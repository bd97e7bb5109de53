// The quick text writers of the exchange writer must write what the general
// XmlWriter forms write, line ends and indentation included.

#include "OstrelWriterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;

// The whole file that `write` makes inside one element of a new document.
std::string QuickTextDocument(const std::function<void(OstrelXmlElemWriter&)>& write)
{
    OstrelTestDocument document;
    document.Open();
    document.Writer().WriteStartTag(Wide("jov:Outer"));
    write(document.Writer());
    document.Writer().WriteEndTag(Wide("jov:Outer"));
    return document.Finish();
}

TEST(OstrelQuickTextTest, SameAsTheGeneralForms)
{
    const jov_text::CJovStringW name = Wide("jov:Value");
    const char* const texts[] = {"", "plain", "a < b & c", "quote \" and '", "caf\xC3\xA9", "tab\there"};
    for (const char* text : texts) {
        const jov_text::CJovStringW value = Wide(text);
        EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteText(name, value); }),
                  QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteElement(name, value); }))
            << text;
        EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteText(name, value, Wide("plain")); }),
                  QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteString(name, value, Wide("plain")); }))
            << text;
    }
    const jov_text::CJovStringW withZero(u"ab\0cd", 5);
    EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteText(name, withZero); }),
              QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteElement(name, withZero); }));

    for (const int value : {0, -1, 7, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) {
                      w.WriteInteger(name, value);
                      w.WriteInteger(name, value, 0);
                  }),
                  QuickTextDocument([&](OstrelXmlElemWriter& w) {
                      w.WriteInt(name, value);
                      w.WriteInt(name, value, 0);
                  }))
            << value;
    }
    for (const bool value : {false, true}) {
        EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) {
                      w.WriteFlag(name, value);
                      w.WriteFlag(name, value, false);
                  }),
                  QuickTextDocument([&](OstrelXmlElemWriter& w) {
                      w.WriteBool(name, value);
                      w.WriteBool(name, value, false);
                  }))
            << value;
    }
    test::OstrelZonePin zone("Asia/Tokyo");
    for (const std::int64_t seconds : {std::int64_t(-5), std::int64_t(0), std::int64_t(1), std::int64_t(1709278200),
                                       std::int64_t(4102444799), std::int64_t(253402300799)}) {
        const CTime time(seconds);
        EXPECT_EQ(QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteUtcTime(name, time); }),
                  QuickTextDocument([&](OstrelXmlElemWriter& w) { w.WriteTime(name, time); }))
            << seconds;
    }
}

} // namespace
} // namespace jov::ie
