/*
 * Exercises the reader's parts one by one, from the word parsers and id attributes to linked ids,
 * pending references, positions and the text tokenizer. Most tests call the reader directly and
 * inspect the objects afterwards; two register callbacks and read a short document, because there
 * the order of elements or an exception thrown in a callback matters. The thread through the
 * middle tests is one mechanism: AddPendingReference queues a target under an id, LinkObject
 * delivers the object for that id, and the target is then filled in. A target that dies while
 * queued has to be withdrawn first.
 */
#include "OstrelReaderTestSupport.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/XmlTextTokenizer.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEResultCodes.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelTestLogger;
using test::OstrelTextReader;
using test::Wide;

// An unknown word is not an error: the parser answers with its own fallback and posts a warning.
// The fallback differs by parser, as the unknown state "gone" gives 1 while an unknown angle unit
// gives 0. For "CW" the fallback equals the code of "cw", so the warning alone shows that the word
// was not recognised and that matching is case sensitive.
TEST(OstrelReaderHelpersTest, WordsGiveTheirCodesOrAWarningAndTheFallback)
{
    using Parser = std::function<int(const jov_text::CJovStringW&)>;
    // The cast to int lets this parser share the Parser signature with the unit parsers, which go
    // into the table directly.
    const Parser clockwise = [](const jov_text::CJovStringW& word) {
        return int(OstrelXmlElemReader::ParseClockwise(word));
    };
    const struct {
        const char* what;
        Parser parse;
        const char* word;
        // For an unknown word this is the fallback, not a code of the word.
        int code;
        // Null stands for a row that must post no warning at all.
        const char* warning;
    } cases[] = {
        {"clockwise", clockwise, "cw", 1, nullptr},
        {"counter-clockwise", clockwise, "ccw", 0, nullptr},
        {"clockwise in capitals", clockwise, "CW", 1, "Unknown clockwise string (CW)"},
        {"mils as angle", OstrelXmlElemReader::ParseAngleUnit, "mils", 2, nullptr},
        {"mils as distance", OstrelXmlElemReader::ParseLinearUnit, "mils", 14, nullptr},
        {"parsecs", OstrelXmlElemReader::ParseLinearUnit, "parsecs", 26, nullptr},
        {"no cubic mils", OstrelXmlElemReader::ParseVolumeUnit, "cubic_mils", 0, "Unknown volume unit string (cubic_mils)"},
        {"cubic yards", OstrelXmlElemReader::ParseVolumeUnit, "cubic_us_yards", 16, nullptr},
        {"scale value", OstrelXmlElemReader::ParseValueUnits, "scale", 6, nullptr},
        {"volume value", OstrelXmlElemReader::ParseValueUnits, "volume", 7, nullptr},
        {"undefined state", OstrelXmlElemReader::ParseCurrentState, "undefined", 2, nullptr},
        {"unknown state", OstrelXmlElemReader::ParseCurrentState, "gone", 1, "Unknown current state string (gone)"},
        {"geotiff", OstrelXmlElemReader::ParseImageFormat, "geotiff", 7, nullptr},
        {"unknown scale", OstrelXmlElemReader::ParseScaleUnit, "PPM", 0, "Unknown scale unit string (PPM)"},
        {"unknown angle", OstrelXmlElemReader::ParseAngleUnit, "", 0, "Unknown angle unit string ()"},
    };
    OstrelTextReader text;
    for (const auto& entry : cases) {
        // A new logger for each row keeps a warning of one word from counting for the next.
        OstrelTestLogger logger;
        EXPECT_EQ(entry.parse(Wide(entry.word)), entry.code) << entry.what;
        EXPECT_EQ(OstrelMessageTexts(logger), test::ExpectedOstrelWarnings(entry.warning)) << entry.what;
    }
}

// Builds an element without parsing any text. Its name matters to the caller, since it shows up in
// the message about a missing id.
jov::XmlElement::Ptr OstrelElementWith(const jov::XmlAttributeMap& attributes)
{
    auto element = jov::XmlElement::Create(Wide("jov:Thing"), 3);
    element->SetAttributes(attributes);
    return element;
}

// An element can name itself with id or point to another with idRef. When both are there id wins,
// and the flag tells the caller which of the two was read.
TEST(OstrelReaderHelpersTest, IdAttributes)
{
    OstrelTextReader text;
    // Starts as true so that the false expected below can only come from the call.
    bool isReference = true;
    EXPECT_EQ(jov::test::Utf8(OstrelXmlElemReader::ReadIdAttribute(
                  OstrelElementWith({{Wide("idRef"), Wide("LAY2")}, {Wide("id"), Wide("LAY1")}}), &isReference)),
              "LAY1");
    EXPECT_FALSE(isReference);
    EXPECT_EQ(jov::test::Utf8(
                  OstrelXmlElemReader::ReadIdAttribute(OstrelElementWith({{Wide("idRef"), Wide("LAY2")}}), &isReference)),
              "LAY2");
    EXPECT_TRUE(isReference);
    // With neither attribute the Try form answers false and the flag still reads true, as after
    // the call before. A caller must look at the return value before trusting the flag.
    jov_text::CJovStringW id;
    EXPECT_FALSE(OstrelXmlElemReader::TryReadIdAttribute(OstrelElementWith({}), id, &isReference));
    EXPECT_TRUE(isReference);
    OstrelTestLogger logger;
    // The form without Try posts a message and throws instead, so its caller needs no check of its
    // own.
    EXPECT_THROW(OstrelXmlElemReader::ReadIdAttribute(OstrelElementWith({})), jov::XmlExpatHybridParser::Exception);
    EXPECT_EQ(OstrelMessageTexts(logger), std::vector<std::string>{"Element id not found for Element jov:Thing"});
}

// An id belongs to the first object linked under it. Later attempts throw and must leave both the
// table and the listener's record as they were.
TEST(OstrelReaderHelpersTest, AnIdIsLinkedOnce)
{
    OstrelTextReader text;
    DexLayer first, second;
    text.reader.LinkObject(Wide("LAY1"), &first, 22);
    OstrelTestLogger logger;
    // Three calls are refused for different reasons: LAY1 is taken, LAY0 has the number zero, and
    // "nothing" has no known prefix. The last one posts two messages, one for the prefix "not" and
    // one for the whole id, which is why three exceptions leave four texts.
    EXPECT_THROW(text.reader.LinkObject(Wide("LAY1"), &second, 22), jov::XmlExpatHybridParser::Exception);
    EXPECT_THROW(text.reader.LinkObject(Wide("LAY0"), &second, 22), jov::XmlExpatHybridParser::Exception);
    EXPECT_THROW(text.reader.AddPendingReference(&second, 1, Wide("nothing"), 0), jov::XmlExpatHybridParser::Exception);
    EXPECT_EQ(OstrelMessageTexts(logger),
              (std::vector<std::string>{"Cannot link the object because the id provided (LAY1) is already linked",
                                        "Parsed an invalid id (LAY0)", "Unknown OLXML id (not)",
                                        "Parsed an invalid id (nothing)"}));
    // The refused link did not replace the first object.
    EXPECT_EQ(text.reader.FindLinkedObject(Wide("LAY1")), &first);
    // The listener hears of successful links only: type 22 and the number 1 taken from LAY1.
    EXPECT_EQ(text.listener.linked, std::vector<std::string>{"22:1"});
    // Breaklines have a table of their own.
    text.reader.LinkBreakline(boost::make_shared<DexBreakline>(Wide("S"), false), Wide("LAY1"));
    // LAY1 already names a layer, yet the breakline can use the same id because the lookups do not
    // share entries.
    EXPECT_TRUE(text.reader.FindBreakline(Wide("LAY1")));
    EXPECT_FALSE(text.reader.FindBreakline(Wide("LAY2")));
    // The four messages from above are still in the logger and would spoil the comparison below.
    logger.Clear();
    EXPECT_THROW(text.reader.LinkBreakline(boost::make_shared<DexBreakline>(Wide("S"), false), Wide("LAY1")),
                 jov::XmlExpatHybridParser::Exception);
    EXPECT_EQ(OstrelMessageTexts(logger),
              std::vector<std::string>{"Cannot link the Breakline because the id provided (LAY1) is already linked"});
}

// Covers both orders: a reference that comes before its object waits in the queue, and one that
// comes after it is solved within AddPendingReference.
TEST(OstrelReaderHelpersTest, ReferencesAreSolvedWhenTheirIdIsLinked)
{
    OstrelTextReader text;
    DexCodeDescription before(Wide("A")), after(Wide("B")), never(Wide("C"));
    DexLayer layer;
    OstrelTestLogger logger;
    text.reader.AddPendingReference(&before, 1, Wide("LAY1"), 0);
    text.reader.AddPendingReference(&never, 1, Wide("LAY7"), 0);
    // Both requests wait, since neither LAY1 nor LAY7 has been linked yet.
    EXPECT_EQ(text.reader.GetPendingRequestCount(), 2u);
    text.reader.LinkObject(Wide("LAY1"), &layer, 22);
    // LAY1 is known by now, so this request is applied at once and does not raise the pending
    // count.
    text.reader.AddPendingReference(&after, 1, Wide("LAY1"), 0);
    EXPECT_EQ(before.GetLayer(), &layer);
    EXPECT_EQ(after.GetLayer(), &layer);
    EXPECT_EQ(never.GetLayer(), nullptr);
    // Of the three requests only the one for LAY7 remains: the first left the queue with the link,
    // the second never stayed in it.
    EXPECT_EQ(text.reader.GetPendingRequestCount(), 1u);
    // An unsolved reference is silent while it waits; no warning is posted for LAY7 here.
    EXPECT_TRUE(logger.Texts().empty());
}

// The link itself succeeds when the waiting target cannot use the object. The solver posts a
// message and leaves the field null, and no exception reaches the caller of LinkObject.
TEST(OstrelReaderHelpersTest, AReferenceToAnotherKindIsNotApplied)
{
    OstrelTextReader text;
    auto material = boost::make_shared<DexTaskMaterial>();
    DexLayer layer;
    text.reader.AddPendingReference(material.get(), 45, Wide("LAY3"), 0);
    OstrelTestLogger logger;
    text.reader.LinkObject(Wide("LAY3"), &layer, 22);
    EXPECT_EQ(material->GetCodeDescription(), nullptr);
    EXPECT_EQ(OstrelMessageTexts(logger), std::vector<std::string>{"Unhandled request solver procedure"});
}

// Goes through the ways a solved request changes its target: appending to a list, filling an entry
// at an index, adding an entry, and doing nothing when it was solved before.
TEST(OstrelReaderHelpersTest, SolverCases)
{
    OstrelTextReader text;
    // The tasks live in shared pointers although the reader gets raw ones: the parent hands back a
    // weak pointer, which could not lock to the child without such an owner.
    auto parent = boost::make_shared<DexTask>();
    auto child = boost::make_shared<DexTask>();
    auto quantity = boost::make_shared<DexTaskQuantity>(nullptr, nullptr);
    // A child named before it is read is appended when it arrives; the type
    // of what is linked decides, not the request kind.
    text.reader.AddPendingReference(parent.get(), 97, Wide("TSK2"), 0);
    text.reader.AddPendingReference(parent.get(), 96, Wide("TQU1"), 0);
    // Queuing alone adds no placeholder child.
    EXPECT_EQ(parent->GetChildTaskCount(), 0);
    text.reader.LinkObject(Wide("TSK2"), child.get(), 47);
    text.reader.LinkObject(Wide("TQU1"), quantity.get(), 46);
    ASSERT_EQ(parent->GetChildTaskCount(), 1);
    EXPECT_EQ(parent->GetChildTask(0).lock(), child);
    EXPECT_EQ(parent->GetQuantityCount(), 1);

    // The third custom symbol entry receives the symbol of kind 93, value 2.
    DexDrawPointProperties properties;
    // Three entries without a symbol, at indexes 0 to 2, give the indexed request something to
    // fill in.
    for (int i = 0; i < 3; ++i)
        properties.SetCustomSymbolInfo(DexCustomSymbolInfo(nullptr, 1));
    auto symbol = boost::make_shared<DexCustomPointSymbol>();
    // The last argument is the index for kind 93. Kind 92 does not use an existing entry but
    // appends one, so a single link of SYM1 fills entry 2 and creates entry 3, making four in all.
    text.reader.AddPendingReference(&properties, 93, Wide("SYM1"), 2);
    text.reader.AddPendingReference(&properties, 92, Wide("SYM1"), 0);
    text.reader.LinkObject(Wide("SYM1"), symbol.get(), 40);
    ASSERT_EQ(properties.GetCustomSymbolCount(), 4);
    EXPECT_EQ(properties.GetCustomSymbol(0)->GetSymbol(), nullptr);
    EXPECT_EQ(properties.GetCustomSymbol(2)->GetSymbol(), symbol.get());
    // Only the symbol of the entry is replaced; the value it was created with stays.
    EXPECT_EQ(properties.GetCustomSymbol(2)->GetDefinedBy(), 1);
    EXPECT_EQ(properties.GetCustomSymbol(3)->GetSymbol(), symbol.get());

    // A request solved before answers true and changes nothing.
    DexCodeDescription description(Wide("D"));
    DexLayer first, second;
    // The request is built by hand rather than queued, so that the same one can be passed to the
    // solver twice.
    auto request = boost::make_shared<OstrelXmlElemReader::OlxmlRequest>();
    request->kind = 1;
    request->target = &description;
    text.reader.ParseObjectId(Wide("LAY5"), request->id);
    EXPECT_TRUE(text.reader.SolveReferences(request, &first));
    EXPECT_TRUE(request->solved);
    // True means that the request is settled, not that this object was used: the description keeps
    // the first layer.
    EXPECT_TRUE(text.reader.SolveReferences(request, &second));
    EXPECT_EQ(description.GetLayer(), &first);

    OstrelTestLogger logger;
    // A null request is reported and answered with false; it does not throw.
    EXPECT_FALSE(text.reader.SolveReferences(nullptr, &first));
    EXPECT_EQ(OstrelMessageTexts(logger), std::vector<std::string>{"Bad request to solve"});
}

// A guard left without being released withdraws the references of every
// record it was given, however many; a released one leaves them waiting.
TEST(OstrelReaderHelpersTest, APendingGuardWithdrawsTheReferencesOfAllItsRecords)
{
    OstrelTextReader text;
    DexLayer layers[6];
    // The lambda gives the guard a scope of its own. Its destructor has run by the time the
    // pending count is checked.
    const auto guardAll = [&](bool release) {
        detail::OstrelPendingGuard guard(text.reader);
        for (int i = 0; i < 6; ++i) {
            // Ids run from LAY1 to LAY6; counting from zero would produce LAY0, which is refused
            // as invalid.
            text.reader.AddPendingReference(&layers[i], 72, Wide(("LAY" + std::to_string(i + 1)).c_str()), 0);
            guard.Add(&layers[i]);
        }
        if (release) {
            guard.Release();
        }
    };
    // This run leaves the queue empty, so the six requests found after the next one are all from
    // that run.
    guardAll(false);
    EXPECT_EQ(text.reader.GetPendingRequestCount(), 0u);
    guardAll(true);
    EXPECT_EQ(text.reader.GetPendingRequestCount(), 6u);
}

// A record refused after it queued references and polyline points must not
// be written to afterwards.
TEST(OstrelReaderHelpersTest, ARefusedRecordWithdrawsItsRequests)
{
    OstrelTextReader text;
    text.reader.RegisterCallback(
        [&text](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr) {
            // The callback owns the polyline until it is accepted. When the exception below leaves
            // the callback, the polyline is destroyed, so no request may still point to it.
            auto polyline = std::make_unique<DexPolyLine>(true);
            text.reader.AddPendingReference(static_cast<DexObject*>(polyline.get()), 72, Wide("LAY9"), 0);
            text.reader.AddPolylinePoint(polyline.get(), Wide("DPT1"), 0.0, false);
            // The layer reference was queued under the DexObject pointer and the point under the
            // DexPolyLine pointer, so each is withdrawn with the pointer it was queued with. The
            // two addresses need not be equal when a class has several bases.
            text.reader.WithdrawTarget(static_cast<DexObject*>(polyline.get()));
            text.reader.WithdrawTarget(polyline.get());
            jov::XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, Wide("Polyline not added"));
        },
        3, u"jov:OLXML", u"jov:PlanEntities", u"jov:Polyline");
    text.reader.RegisterCallback(
        [&text](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr) {
            auto layer = std::make_unique<DexLayer>();
            // The same case for a part of a record: the properties are the target, not the layer,
            // and they too die when the exception is thrown.
            auto properties = std::make_unique<DexDrawPointProperties>();
            text.reader.AddPendingReference(properties.get(), 92, Wide("SYM1"), 0);
            text.reader.WithdrawTarget(properties.get());
            jov::XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, Wide("Layer not added"));
        },
        3, u"jov:OLXML", u"jov:Layers", u"jov:Layer");
    // These are declared outside the callbacks because the reader keeps their addresses after a
    // callback has returned.
    DexLayer layer;
    DexDesignPoint point;
    auto symbol = boost::make_shared<DexCustomPointSymbol>();
    text.reader.RegisterCallback(
        [&](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr) {
            // Runs after the polyline has been destroyed. A point request left in the queue would
            // be solved here and write to freed memory.
            text.reader.LinkObject(Wide("DPT1"), static_cast<DexObject*>(&point), 2);
        },
        3, u"jov:OLXML", u"jov:PlanEntities", u"jov:DesignPoint");
    // This element comes last in the document and delivers LAY9 and SYM1, the ids both refused
    // records were waiting for.
    text.reader.RegisterCallback(
        [&](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr) {
            text.reader.LinkObject(Wide("LAY9"), &layer, 22);
            text.reader.LinkObject(Wide("SYM1"), symbol.get(), 40);
        },
        2, u"jov:OLXML", u"jov:Late");
    // The order of the elements is the test: both refusals first, then the objects. The exceptions
    // cost only their own elements, so reading goes on to the end and reports DoneWithErrors.
    EXPECT_EQ(text.Read("<jov:OLXML><jov:Layers><jov:Layer/></jov:Layers><jov:PlanEntities><jov:Polyline/>"
                        "<jov:DesignPoint/></jov:PlanEntities><jov:Late/></jov:OLXML>"),
              result_code::DoneWithErrors);
    EXPECT_EQ(text.reader.GetPendingRequestCount(), 0u);
}

// Reads four positions under document units that scale lengths by 0.3048, so 10 in the text
// becomes 3.048 in the station.
TEST(OstrelReaderHelpersTest, PositionsFromTheirCoordinateGroups)
{
    OstrelTextReader text;
    text.reader.TakeDocumentUnits(2, 6, 2, 4, 27);
    std::vector<DexStation> stations;
    text.reader.RegisterCallback(
        [&](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
            // The station starts with known values and kind 5, so that the checks can tell what
            // was overwritten, cleared or left alone.
            DexStation station(2, 5);
            station.Set(1.0, 2.0, 3.0);
            text.reader.ReadPosition3DElement(station, element, element->GetAttributeBool(Wide("skip"), false));
            // Reached only if the position was read without an exception, hence three stations for
            // four elements.
            stations.push_back(station);
        },
        2, u"jov:OLXML", u"jov:Position");
    OstrelTestLogger logger;
    EXPECT_EQ(text.Read("<jov:OLXML>"
                        "<jov:Position><jov:Height>10</jov:Height><jov:XYZ><jov:X>1</jov:X><jov:Y>1</jov:Y>"
                        "<jov:Z>1</jov:Z></jov:XYZ></jov:Position>"
                        "<jov:Position><jov:NEH><jov:North>10</jov:North><jov:East>20</jov:East></jov:NEH>"
                        "</jov:Position>"
                        "<jov:Position skip=\"true\"><jov:NEH><jov:North>10</jov:North><jov:East></jov:East>"
                        "</jov:NEH></jov:Position>"
                        "<jov:Position><jov:NEH><jov:North>10</jov:North><jov:East></jov:East></jov:NEH>"
                        "</jov:Position>"
                        "</jov:OLXML>"),
              result_code::DoneWithErrors);
    ASSERT_EQ(stations.size(), 3u);
    // Height comes before the XYZ group and wins: X is unset, Z is 10 scaled to 3.048, and the
    // kind stays at 5.
    EXPECT_EQ(stations[0].X, kUnsetValue);
    EXPECT_NEAR(stations[0].Z, 3.048, 1e-12);
    EXPECT_EQ(stations[0].GetCoordinateKind(), 5);
    // North goes to X and East to Y. The group has no height, so the preset Z of 3 is cleared
    // instead of being kept.
    EXPECT_NEAR(stations[1].X, 3.048, 1e-12);
    EXPECT_NEAR(stations[1].Y, 6.096, 1e-12);
    EXPECT_FALSE(stations[1].HasHeight());
    EXPECT_EQ(stations[1].GetCoordinateKind(), 4);
    // With the skip attribute an incomplete group leaves the station at its preset values. The
    // same gap without the attribute ends the callback and accounts for the single message.
    EXPECT_EQ(stations[2].X, 1.0);
    EXPECT_EQ(stations[2].Z, 3.0);
    EXPECT_EQ(logger.Texts().size(), 1u);
}

// A buffer of the pieces as the parser might have delivered them.
XmlTextBuffer OstrelPieces(const std::vector<const char*>& pieces)
{
    XmlTextBuffer buffer;
    for (const char* piece : pieces)
        buffer.Append(Wide(piece));
    return buffer;
}

// Splitting must not depend on where the pieces end. The second case joins to ";10;2;;33;" and
// gives 10, 2 and 33: leading and doubled separators yield no empty tokens, and the one at the end
// is used up with the last token.
TEST(OstrelReaderHelpersTest, TokensRunAcrossPieces)
{
    const struct {
        const char* what;
        std::vector<const char*> pieces;
        std::vector<std::string> tokens;
    } cases[] = {
        {"one piece", {";1;2;;3;"}, {"1", "2", "3"}},
        {"split tokens and separators", {";1", "0;2", ";", ";3", "3;"}, {"10", "2", "33"}},
        {"one character a piece", {"4", "5", ";", "6"}, {"45", "6"}},
        {"separators only", {";;", ";"}, {""}},
        {"empty", {}, {""}},
    };
    for (const auto& entry : cases) {
        const XmlTextBuffer buffer = OstrelPieces(entry.pieces);
        detail::XmlTextTokenizer tokens(buffer);
        std::vector<std::string> read;
        // Counts through the whole buffer, not within a piece; each call reads it and moves it on.
        std::int64_t position = 0;
        // The body runs once even for an empty buffer, which is why the expected list there holds
        // one empty token rather than none.
        do {
            const std::int64_t before = position;
            read.push_back(jov::test::Utf8(tokens.NextToken(u';', position)));
            // A position that went back would make this loop read the same text again without end.
            EXPECT_GE(position, before) << entry.what;
        } while (position < buffer.GetLength());
        EXPECT_EQ(read, entry.tokens) << entry.what;
        EXPECT_EQ(position, buffer.GetLength()) << entry.what;
        // At the end every further token is empty.
        EXPECT_TRUE(tokens.NextToken(u';', position).IsEmpty()) << entry.what;
        EXPECT_EQ(position, buffer.GetLength()) << entry.what;
    }
    const XmlTextBuffer buffer = OstrelPieces({"a b"});
    detail::XmlTextTokenizer tokens(buffer);
    std::int64_t position = 0;
    // With the null character as separator the result is empty, and the position still moves to
    // the end, so a loop such as the one above would stop.
    EXPECT_TRUE(tokens.NextToken(u'\0', position).IsEmpty());
    EXPECT_EQ(position, 3);
}

} // namespace
} // namespace jov::ie
