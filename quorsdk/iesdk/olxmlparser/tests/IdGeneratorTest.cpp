/*
 * Tests the ids of exported objects on three levels: a prefix joined to a given number, running
 * numbers handed out per object, and the id attributes in written start tags. The generator tests
 * send a fixed order of requests to one generator, because each answer depends on the numbers
 * given before. The start tag test takes a new document for each case, so its numbers begin at 1
 * again.
 */
#include "OstrelWriterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

std::string OstrelIdText(const jov_text::CJovStringW& id)
{
    return ::jov::test::Utf8(id);
}

TEST(OstrelIdGeneratorTest, PrefixesAndIds)
{
    IdGenerator_Exporter ids;
    const struct {
        int code;
        const char* prefix;
    } cases[] = {{0, "STA"}, {21, "COS"}, {47, "TSK"}, {57, "DTM"}, {59, "GRD"}, {60, ""},  {61, "GEO"},
                 {71, "PCL"}, {72, ""},   {73, "ALM"}, {74, ""},    {-1, ""}};
    // A code without a prefix, -1 included, still gives an id, made of the number alone. The
    // number is the largest unsigned 64-bit value, so a signed or narrower conversion on the way
    // would show.
    for (const auto& c : cases) {
        EXPECT_EQ(OstrelIdText(ids.GetPrefix(c.code)), c.prefix) << c.code;
        EXPECT_EQ(OstrelIdText(ids.MakeId(c.code, 18446744073709551615ull)), std::string(c.prefix) + "18446744073709551615");
    }
    EXPECT_EQ(OstrelIdText(ids.MakeId(47, 0)), "TSK0");
}

TEST(OstrelIdGeneratorTest, RunningNumbersPerCodeFixedAtTheFirstRequest)
{
    // The values are never read. Only the addresses count, and each array element has its own, so
    // each one stands for a separate object.
    const int tasks[3] = {};
    const int locations[2] = {};
    const int unnamed[2] = {};
    struct Request {
        int code;
        const void* object;
        bool reference;
        const char* expected;
    };
    // The rows depend on their order. Codes 47 and 44 count separately, and so do 60 and 72, which
    // both answer "1" although neither has a prefix. A null object gets an empty id, not a number.
    const std::vector<Request> requests = {
        {47, &tasks[0], false, "TSK1"},
        {44, &locations[0], false, "TLO1"},
        {47, &tasks[1], true, "TSK2"},  // a reference first ...
        {44, &locations[1], false, "TLO2"},
        {47, &tasks[2], false, "TSK3"},
        {47, &tasks[1], false, "TSK2"}, // ... and the definition after share the id
        {47, &tasks[0], true, "TSK1"},
        {44, &tasks[0], true, "TSK1"},  // another code keeps the first id
        {60, &unnamed[0], false, "1"},
        {72, &unnamed[1], false, "1"},
        {60, nullptr, false, ""},
        {47, nullptr, true, ""},
    };
    IdGenerator_Exporter ids;
    for (const Request& r : requests) {
        EXPECT_EQ(OstrelIdText(ids.GetId(r.code, r.object, r.reference)), r.expected) << r.expected;
    }
}

TEST(OstrelIdGeneratorTest, ASecondDefinitionGetsTheNextNumberAndReferencesKeepTheFirst)
{
    // A datum shared by two coordinate systems is written by each of them.
    const int datum = 0;
    const int other = 0;
    IdGenerator_Exporter ids;
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &datum, false)), "DTM1");
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &datum, true)), "DTM1");
    // The first definition took DTM1, so defining the same object again takes the next free
    // number, while a reference still answers DTM1.
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &datum, false)), "DTM2");
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &other, false)), "DTM3");
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &datum, true)), "DTM1");
    // The number is 4 because the other object took 3 in between: the count runs per code, not per
    // object.
    EXPECT_EQ(OstrelIdText(ids.GetId(57, &datum, false)), "DTM4");
    // Referred to first, then defined twice.
    const int information = 0;
    // A reference that comes first reserves the number, and the first definition then uses it up.
    // Only the second definition moves on to OBS2.
    EXPECT_EQ(OstrelIdText(ids.GetId(37, &information, true)), "OBS1");
    EXPECT_EQ(OstrelIdText(ids.GetId(37, &information, false)), "OBS1");
    EXPECT_EQ(OstrelIdText(ids.GetId(37, &information, false)), "OBS2");
    EXPECT_EQ(OstrelIdText(ids.GetId(37, &information, true)), "OBS1");
}

// Records which objects the writer reports and adds an attribute to the tag it is handed. The
// attribute appearing in the expected text shows that the call comes before the tag is written
// out.
class OstrelMeasListener : public OstrelXmlElemWriter::IWriterListener {
public:
    void OnObjectWritten(XmlTag& tag, const void* object) override
    {
        objects.push_back(object);
        tag.AddAttribute(Wide("measIdRef"), Wide("MSS1"));
    }
    std::vector<const void*> objects;
};

TEST(OstrelIdGeneratorTest, StartTagsWithIds)
{
    const int point = 0;
    const int coordinateSystem = 0;
    const int raw = 0;
    // Of these cases only code 28 reaches the listener. Code 44 draws a warning, yet its tag is
    // written in full, and a null object leaves a tag without any id.
    const struct {
        const char* name;
        const void* object;
        int code;
        bool reference;
        const void* cs;
        const char* expected;
        const char* warning;
        bool listened;
    } cases[] = {
        {"jov:DesignPoint", &point, 2, false, &coordinateSystem, "<jov:DesignPoint id=\"DPT1\" csIdRef=\"COS1\">",
         nullptr, false},
        {"jov:DesignPoint", &point, 2, true, nullptr, "<jov:DesignPoint idRef=\"DPT1\">", nullptr, false},
        {"jov:Image", &point, 50, false, nullptr, "<jov:Image id=\"BKI1\">", nullptr, false},
        {"jov:TSRaw", &raw, 28, false, &coordinateSystem, "<jov:TSRaw id=\"RTS1\" measIdRef=\"MSS1\">", nullptr,
         true},
        {"jov:TaskLocation", &point, 44, false, &coordinateSystem,
         "<jov:TaskLocation id=\"TLO1\" csIdRef=\"COS1\">", "Invalid object 44", false},
        {"jov:DesignPoint", nullptr, 2, false, nullptr, "<jov:DesignPoint>", nullptr, false},
    };
    for (const auto& c : cases) {
        OstrelTestLogger logger;
        OstrelMeasListener listener;
        OstrelTestDocument document(0, &listener);
        document.Open();
        document.Writer().WriteStartTagWithId(Wide(c.name), c.object, c.code, c.reference, c.cs);
        EXPECT_EQ(document.Compact(), c.expected) << c.name << " " << c.code;
        EXPECT_EQ(listener.objects.size(), c.listened ? 1u : 0u) << c.code;
        if (c.warning) {
            ASSERT_EQ(logger.Texts(), std::vector<std::string>{c.warning});
        } else {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(logger.Texts().empty()) << c.code << " " << logger.Texts().front();
        }
    }
}

} // namespace
} // namespace jov::ie
