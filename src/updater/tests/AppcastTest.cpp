#include "updater/Appcast.h"

#include <gtest/gtest.h>

#include <vector>

using hl::updater::Appcast;
using hl::updater::AppcastItem;

namespace {

// A feed with the appcast namespace bound to "sparkle".
QByteArray AppcastFeed(const QByteArray& channel)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel>" +
           channel + "</channel></rss>";
}

} // namespace

namespace hl::updater {
void PrintTo(const AppcastItem& item, std::ostream* out)
{
    *out << "{" << item.version.toStdString() << ", " << item.url.toStdString() << ", "
         << item.installerArguments.toStdString() << ", " << item.shortVersionString.toStdString() << "}";
}
} // namespace hl::updater

TEST(Appcast, ReadsItemsOfTheFeed)
{
    struct Case {
        const char* name;
        QByteArray feed;
        std::vector<AppcastItem> items;
    };
    const std::vector<Case> cases = {
        {"two items in document order",
            AppcastFeed("<item><sparkle:version>1.0.0</sparkle:version>"
                        "<sparkle:shortVersionString>1.0</sparkle:shortVersionString>"
                        "<enclosure url=\"https://h/a-1.0.run\" length=\"3\" type=\"application/octet-stream\"/></item>"
                        "<item><sparkle:version>1.1.0</sparkle:version>"
                        "<sparkle:shortVersionString>1.1</sparkle:shortVersionString>"
                        "<enclosure url=\"https://h/a-1.1.run\"/></item>"),
            {{"1.0.0", "https://h/a-1.0.run", "", "1.0"}, {"1.1.0", "https://h/a-1.1.run", "", "1.1"}}},
        {"enclosure before the versions",
            AppcastFeed("<item><enclosure url=\"https://h/x.run\" sparkle:installerArguments=\"/q  /n\">"
                        "<ignored>text</ignored></enclosure>"
                        "<sparkle:version>2.0.0</sparkle:version>"
                        "<sparkle:shortVersionString>2.0</sparkle:shortVersionString></item>"),
            {{"2.0.0", "https://h/x.run", "/q  /n", "2.0"}}},
        {"version outside the namespace",
            AppcastFeed("<item><version>3.0.0</version><other:version xmlns:other=\"urn:other\">3.1.0</other:version>"
                        "<shortVersionString>3</shortVersionString><enclosure url=\"u\"/></item>"),
            {{"", "u", "", ""}}},
        {"installer arguments outside the namespace",
            AppcastFeed("<item><enclosure url=\"u\" installerArguments=\"/x\"/></item>"),
            {{"", "u", "", ""}}},
        {"namespace under another prefix",
            "<rss xmlns:s=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
            "<s:version>1.2.3</s:version><enclosure url=\"v\" s:installerArguments=\"a\"/></item></channel></rss>",
            {{"1.2.3", "v", "a", ""}}},
        {"later elements replace earlier ones",
            AppcastFeed("<item><sparkle:version>1.0.0</sparkle:version><sparkle:version>1.0.1</sparkle:version>"
                        "<enclosure url=\"a\"/><enclosure url=\"b\"/></item>"),
            {{"1.0.1", "b", "", ""}}},
        {"other elements are skipped with their content",
            AppcastFeed("<title>T</title><foo><item><sparkle:version>9.9.9</sparkle:version></item></foo>"
                        "<item><title>Release</title><description><![CDATA[<b>notes</b>]]></description>"
                        "<x:item xmlns:x=\"urn:x\"><sparkle:version>8.0.0</sparkle:version></x:item>"
                        "<sparkle:version>1.0.0</sparkle:version></item>"),
            {{"1.0.0", "", "", ""}}},
        {"several channels add to one record",
            "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
            "<channel><item><sparkle:version>1.0.0</sparkle:version></item></channel>"
            "<other/><channel><item><sparkle:version>2.0.0</sparkle:version></item></channel></rss>",
            {{"1.0.0", "", "", ""}, {"2.0.0", "", "", ""}}},
        {"items outside a channel do not count",
            "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
            "<item><sparkle:version>1.0.0</sparkle:version></item></rss>"
            "<channel><item><sparkle:version>2.0.0</sparkle:version></item></channel>",
            {}},
        {"an empty body", "", {}},
        {"no item", AppcastFeed("<title>Only a title</title>"), {}},
        {"not XML", "HTTP/1.1 301 Moved", {}},
        {"a fault keeps what was read before it",
            AppcastFeed("<item><sparkle:version>1.0.0</sparkle:version></item>"
                        "<item><sparkle:version>2.0.0</sparkle:version>"),
            {{"1.0.0", "", "", ""}}},
        {"an element inside a text is a fault",
            AppcastFeed("<item><sparkle:version>1.0.0</sparkle:version></item>"
                        "<item><sparkle:version>2.<b/>0.0</sparkle:version></item>"
                        "<item><sparkle:version>3.0.0</sparkle:version></item>"),
            {{"1.0.0", "", "", ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Appcast(c.feed).GetItems(), c.items) << c.name;
    }
}

TEST(Appcast, ReadsTheChannelTexts)
{
    const Appcast appcast(AppcastFeed("<title>Old</title><title>Stable</title><link>https://h/</link>"
                                      "<description>Releases</description>"));
    EXPECT_EQ(appcast.GetTitle(), "Stable");
    EXPECT_EQ(appcast.GetLink(), "https://h/");
    EXPECT_EQ(appcast.GetDescription(), "Releases");
}
