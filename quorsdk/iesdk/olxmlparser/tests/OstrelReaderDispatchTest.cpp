/*
 * Follows the elements of short documents to where the reader sends them. An element whose path
 * has a callback goes there with its children, and one without is passed to the listener as a
 * start and an end call. The later tests link objects to ids: a default layer that is not linked
 * reaches the listener as null, while polyline points may name design points that come later,
 * because they are resolved at the end of the plan entities.
 */
#include "OstrelReaderTestSupport.h"

#include "ieObjects/IELayer.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelTestLogger;
using test::OstrelTextReader;
using test::Wide;

// Only an element at a full bound path is kept from the listener, together with what lies below
// it. jov:Layer straight under the root is not at such a path, so it and its jov:Name are
// reported. In the second case jov:PointCloudSets is reported but the set inside it is not;
// jov:Units is bound itself and leaves just the root's two calls.
TEST(OstrelReaderDispatchTest, ElementsOutsideBoundPathsReachTheListenerOneByOne)
{
    const struct {
        const char* what;
        const char* document;
        std::vector<std::string> others;
    } cases[] = {
        {"a layer directly under the root",
         "<jov:OLXML><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name></jov:Layer></jov:OLXML>",
         {"+jov:OLXML", "+jov:Layer", "+jov:Name", "-jov:Name", "-jov:Layer", "-jov:OLXML"}},
        {"a point cloud set is read and dropped",
         "<jov:OLXML><jov:PointCloudSets><jov:PointCloudSet><jov:File>a</jov:File></jov:PointCloudSet>"
         "</jov:PointCloudSets></jov:OLXML>",
         {"+jov:OLXML", "+jov:PointCloudSets", "-jov:PointCloudSets", "-jov:OLXML"}},
        {"the units are bound",
         "<jov:OLXML><jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits></jov:Units></jov:OLXML>",
         {"+jov:OLXML", "-jov:OLXML"}},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text;
        text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
        EXPECT_EQ(text.Read(entry.document), result_code::Success) << entry.what;
        EXPECT_EQ(text.listener.others, entry.others) << entry.what;
    }
}

TEST(OstrelReaderDispatchTest, DocumentKindsWithoutBindings)
{
    const struct {
        int kind;
        std::vector<std::string> messages;
    } cases[] = {
        {OstrelXmlElemReader::DocumentJobHistory, {"Job History not supported"}},
        {5, {}},
        {-1, {}},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text;
        OstrelTestLogger logger;
        text.reader.RegisterCallbacks(entry.kind);
        EXPECT_EQ(text.Read("<jov:OLXML><jov:Units/></jov:OLXML>"), result_code::Success) << entry.kind;
        EXPECT_EQ(OstrelMessageTexts(logger), entry.messages) << entry.kind;
        // Nothing is bound for these kinds, so the root and jov:Units each give a start and an end
        // call, 2 * 2 = 4.
        EXPECT_EQ(text.listener.others.size(), 4u) << entry.kind;
    }
}

// Refusing a start is as fatal as refusing an end and gives the same message.
TEST(OstrelReaderDispatchTest, ARefusedStartEndsTheRead)
{
    OstrelTextReader text;
    text.listener.refusedStarts.insert("jov:Layers");
    OstrelTestLogger logger;
    EXPECT_EQ(text.Read("<jov:OLXML><jov:Layers/></jov:OLXML>"), result_code::FatalDocumentError);
    EXPECT_EQ(OstrelMessageTexts(logger),
              std::vector<std::string>{"Unspecified error on processing Element jov:Layers in sax mode"});
}

TEST(OstrelReaderDispatchTest, ProgressIsOneIntegralPercentAtMostPerStartTag)
{
    std::string document = "<jov:OLXML>";
    for (int i = 0; i < 200; ++i)
        document += "<jov:Other index=\"" + std::to_string(i) + "\"/>";
    document += "</jov:OLXML>";
    OstrelTextReader text;
    EXPECT_EQ(text.Read(document), result_code::Success);
    ASSERT_FALSE(text.listener.progress.empty());
    // There are 200 children plus the root, hence at most 201 steps.
    EXPECT_LE(text.listener.progress.size(), 201u);
    std::uint64_t last = 0;
    for (const auto& step : text.listener.progress) {
        EXPECT_EQ(step[0], 36u);
        EXPECT_EQ(step[2], 100u);
        EXPECT_LE(step[1], 100u);
        EXPECT_GE(step[1], last);
        last = step[1];
    }
    // The last start tag begins at byte 4,677 of 4,713, about 99 percent of the text, so the last
    // step must be past 90.
    EXPECT_GT(last, 90u);
}

TEST(OstrelReaderDispatchTest, DefaultLayerNamesALinkedLayerOrNothing)
{
    DexLayer layer;
    DexLayer misnamed;
    OstrelTextReader text;
    text.reader.LinkObject(Wide("LAY1"), &layer, 22);
    // A layer linked under a design point's id is no design point and no
    // layer of that id either.
    text.reader.LinkObject(Wide("DPT1"), &misnamed, 22);
    // An id that is unknown, of another type or unreadable is no error: the listener still gets
    // one call per element, with null in place of the layer. Leaving idRef out altogether, as
    // further down, is fatal.
    EXPECT_EQ(text.Read("<jov:OLXML><jov:DefaultLayer idRef=\"LAY1\"/><jov:DefaultLayer idRef=\"LAY2\"/>"
                        "<jov:DefaultLayer idRef=\"DPT1\"/><jov:DefaultLayer idRef=\"bad\"/></jov:OLXML>"),
              result_code::Success);
    EXPECT_EQ(text.listener.defaultLayers, (std::vector<DexLayer*>{&layer, nullptr, nullptr, nullptr}));
    EXPECT_EQ(text.reader.FindLinkedObject(Wide("DPT1")), nullptr);
    EXPECT_EQ(text.reader.FindLinkedObject(Wide("LAY1")), &layer);

    OstrelTextReader missing;
    OstrelTestLogger logger;
    EXPECT_EQ(missing.Read("<jov:OLXML><jov:DefaultLayer/></jov:OLXML>"), result_code::FatalDocumentError);
    EXPECT_EQ(OstrelMessageTexts(logger),
              std::vector<std::string>{"Required attribute idRef not found for element jov:DefaultLayer"});
}

// Plan entities as the object readers file them: design points are linked,
// polylines record their points by id.
class OstrelPlanEntitiesBinding {
public:
    // Both callbacks capture this, so the binding must stay alive and in place until the read is
    // over.
    explicit OstrelPlanEntitiesBinding(OstrelXmlElemReader& reader) : m_reader(reader)
    {
        reader.RegisterCallback(
            [this](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
                points.push_back(std::make_unique<DexDesignPoint>());
                // The reader is given a bare pointer. Each point has its own allocation, so that
                // pointer stays valid when the vector grows.
                m_reader.LinkObject(OstrelXmlElemReader::ReadIdAttribute(element), points.back().get(), 2);
            },
            3, u"jov:OLXML", u"jov:PlanEntities", u"jov:DesignPoint");
        reader.RegisterCallback(
            [this](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
                lines.push_back(std::make_unique<DexPolyLine>(true));
                jov::XmlElementIterator refs(element, Wide("jov:PointRef"));
                for (jov::XmlElement::Ptr ref; refs.Next(ref);)
                    m_reader.AddPolylinePoint(lines.back().get(), ref->GetAttribute(Wide("idRef"), Wide("")), 0.0,
                                              false);
            },
            3, u"jov:OLXML", u"jov:PlanEntities", u"jov:Polyline");
    }

    std::vector<std::unique_ptr<DexDesignPoint>> points;
    std::vector<std::unique_ptr<DexPolyLine>> lines;

private:
    OstrelXmlElemReader& m_reader;
};

// DPT2 is declared after the polyline that uses it and still resolves. The empty idRef adds no
// vertex and logs one message without lowering the result, so three references leave two, with
// DPT2 at index 1.
TEST(OstrelReaderDispatchTest, PolylinePointsResolveAtTheEndOfThePlanEntities)
{
    OstrelTextReader text;
    OstrelPlanEntitiesBinding plan(text.reader);
    OstrelTestLogger logger;
    EXPECT_EQ(text.Read("<jov:OLXML><jov:PlanEntities><jov:DesignPoint id=\"DPT1\"/>"
                        "<jov:Polyline><jov:PointRef idRef=\"DPT1\"/><jov:PointRef idRef=\"\"/>"
                        "<jov:PointRef idRef=\"DPT2\"/></jov:Polyline>"
                        "<jov:DesignPoint id=\"DPT2\"/></jov:PlanEntities></jov:OLXML>"),
              result_code::Success);
    ASSERT_EQ(plan.lines.size(), 1u);
    ASSERT_EQ(plan.lines[0]->GetReferenceCount(), 2);
    EXPECT_EQ(plan.lines[0]->GetReferencedObject(0), plan.points[0].get());
    EXPECT_EQ(plan.lines[0]->GetReferencedObject(1), plan.points[1].get());
    EXPECT_EQ(OstrelMessageTexts(logger), std::vector<std::string>{"Point not added to polyline"});

    OstrelTextReader unresolved;
    OstrelPlanEntitiesBinding broken(unresolved.reader);
    OstrelTestLogger brokenLogger;
    // An id that is still unlinked at the end is an error, but only the vertex is lost: the read
    // finishes with DoneWithErrors.
    EXPECT_EQ(unresolved.Read("<jov:OLXML><jov:PlanEntities><jov:Polyline><jov:PointRef idRef=\"DPT9\"/>"
                              "</jov:Polyline></jov:PlanEntities></jov:OLXML>"),
              result_code::DoneWithErrors);
    EXPECT_EQ(brokenLogger.Texts(),
              std::vector<std::string>{"Polyline without name: point DPT9 not found, the vertex is left out (line: 1)"});
}

} // namespace
} // namespace jov::ie
