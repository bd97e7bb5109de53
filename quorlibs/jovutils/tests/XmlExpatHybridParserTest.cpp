// The hybrid parser: sub-trees handed to path callbacks, errors inside
// callbacks, stop paths and the three parse forms.

#include "XmlReaderTestSupport.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"

#include <gtest/gtest.h>

#include "ScopedSdkOptions.h"

#include "jovsys/jov_logger.h"
#include "jovsys/jov_logging.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using jov::XmlElement;
using jov::XmlExpatHybridParser;
using jov::test::RecordingHybridParser;
using jov::test::TempFolder;
using jov::test::Utf8;
using jov_text::CJovStringW;

const std::string twoB = "<root>\n"
                         "<a>\n"
                         "<b id=\"1\">x<c k=\"v\">y</c>z</b>\n"
                         "<b id=\"2\"/>\n"
                         "</a>\n"
                         "</root>\n";

// The values print as 0, 1 and 2 in failure messages, so the order here tells which form failed.
enum class Form { file, string, zip };

// Parses the bytes in one of the three forms.
class ParseForms {
public:
    // Feeds the same UTF-8 bytes to the parser by one of three routes, so that a test can demand
    // one result from all of them. The string form first widens the bytes to UTF-16, while the
    // file and zip forms hand them over unchanged. A block size or message pointer the caller
    // leaves out falls back to 4096 and null.
    bool Parse(XmlExpatHybridParser& parser, Form form, const std::string& bytes, int blockSize = 4096,
               CJovStringW* message = nullptr)
    {
        switch (form) {
        case Form::file:
            jov::test::WriteAll(m_folder.Path() / "doc.xml", bytes);
            return parser.ParseFile(m_folder.Wide("doc.xml"), blockSize, message);
        case Form::string:
            return parser.ParseString(CJovStringW(bytes.c_str(), int(bytes.size()), jov::text_traits::cpUtf8),
                                      blockSize, message);
        case Form::zip: {
            const CJovStringW path = m_folder.Wide("doc.zip");
            {
                // The inner block closes and destroys the writer before the reader opens the same
                // path, so the archive is complete on disk by then.
                CZipArchive writer;
                writer.Open(path.GetString(), 0);
                writer.OpenNewFile("doc.xml");
                writer.WriteInFile(bytes.data(), std::uint32_t(bytes.size()));
                writer.Close();
            }
            CUnZipArchive reader;
            reader.Open(path.GetString());
            reader.ReadEntries(false);
            // The archive holds a single entry, so index 0 is doc.xml. The entry has to be open
            // before the parser is given the reader.
            reader.OpenEntry(0);
            return parser.ParseZipEntry(reader, blockSize, message);
        }
        }
        return false;
    }

private:
    TempFolder m_folder;
};

const Form allForms[] = {Form::file, Form::string, Form::zip};

TEST(XmlExpatHybridParserTest, RegisteredPathGetsCompleteSubTrees)
{
    RecordingHybridParser parser;
    // The count comes before the names and has to match them: 3 for root, a and b. The callback
    // from Keep is what fills parser.received.
    parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
    ASSERT_TRUE(parser.ParseString(CJovStringW(twoB.c_str()), 4096));
    ASSERT_EQ(parser.received.size(), 2u);

    const XmlElement::Ptr& first = parser.received[0];
    EXPECT_EQ(Utf8(first->GetName()), "b");
    EXPECT_EQ(Utf8(first->GetRequiredAttribute(u"id")), "1");
    // The text of b on both sides of c is joined into "xz". The "y" in between belongs to c and is
    // found there, not in its parent.
    EXPECT_EQ(Utf8(first->GetText()), "xz");
    EXPECT_EQ(first->GetLine(), 3);
    ASSERT_EQ(first->GetChildCount(), 1);
    EXPECT_EQ(Utf8(first->GetRequiredChildText(u"c")), "y");
    EXPECT_EQ(Utf8(first->GetRequiredChildRequiredAttribute(u"c", u"k")), "v");

    EXPECT_EQ(Utf8(parser.received[1]->GetRequiredAttribute(u"id")), "2");
    EXPECT_FALSE(parser.received[1]->HasContent());
    // Both b elements are missing from this list because they went to the callback. Elements on
    // the way to a registered path are still passed on as ordinary start and end events.
    EXPECT_EQ(parser.others, (std::vector<std::string>{"+root", "+a", "-a", "-root"}));
    // A severity of -1 means that nothing at error level was reported.
    EXPECT_EQ(parser.GetWorstSeverity(), -1);
}

TEST(XmlExpatHybridParserTest, OuterRegisteredPathTakesTheInnerOnes)
{
    RecordingHybridParser parser;
    int innerCalls = 0;
    // The inner path is registered first, so being first gives it no priority: once a is collected
    // as a sub-tree, the b elements inside it arrive as its children and their own callback stays
    // at zero calls.
    parser.RegisterCallback([&](XmlExpatHybridParser*, XmlElement::Ptr) { ++innerCalls; }, 3, u"root", u"a", u"b");
    parser.RegisterCallback(parser.Keep(), 2, u"root", u"a");
    ASSERT_TRUE(parser.ParseString(CJovStringW(twoB.c_str()), 4096));
    EXPECT_EQ(innerCalls, 0);
    ASSERT_EQ(parser.received.size(), 1u);
    int bCount = 0;
    jov::XmlElementIterator children(parser.received[0], u"b");
    for (XmlElement::Ptr child; children.Next(child);) {
        ++bCount;
    }
    EXPECT_EQ(bCount, 2);
    // With a taken as a whole, root is the one element left for the ordinary events.
    EXPECT_EQ(parser.others, (std::vector<std::string>{"+root", "-root"}));
}

TEST(XmlExpatHybridParserTest, ErrorInACallbackEndsOnlyThatElement)
{
    RecordingHybridParser parser;
    int calls = 0;
    parser.RegisterCallback(
        [&](XmlExpatHybridParser*, XmlElement::Ptr element) {
            ++calls;
            if (calls == 1) {
                // ThrowError leaves the callback at once, so the warning below is not reached for
                // the first e. The parser records the error at severity 10 with the line of that
                // element, 2, and goes on with the next sibling.
                XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, u"first is broken");
            }
            XmlExpatHybridParser::Report(__FILE__, __LINE__, XmlExpatHybridParser::severityWarning, u"look");
            // Every e here has an id, so this required lookup succeeds and adds no message. The
            // log thus holds three: one error from the first call and one warning from each of the
            // other two.
            element->GetRequiredAttribute(u"id");
        },
        2, u"r", u"e");
    ASSERT_FALSE(parser.ParseString(u"<r>\n<e id=\"1\"/>\n<e id=\"2\"/>\n<e id=\"3\"/>\n</r>", 4096));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(parser.GetWorstSeverity(), 10);
    // The worst line stays at 2 although later elements report as well, because their warnings
    // rank below the error.
    EXPECT_EQ(parser.GetWorstLine(), 2);
    ASSERT_EQ(parser.log->messages.size(), 3u);
    EXPECT_EQ(parser.log->messages[0], std::make_tuple(10, std::int64_t(2), std::string("first is broken")));
    EXPECT_EQ(parser.log->messages[1], std::make_tuple(0, std::int64_t(3), std::string("look")));
}

TEST(XmlExpatHybridParserTest, WarningsAloneLeaveTheParseSuccessful)
{
    RecordingHybridParser parser;
    parser.RegisterCallback(
        [](XmlExpatHybridParser*, XmlElement::Ptr) {
            XmlExpatHybridParser::Report(__FILE__, __LINE__, XmlExpatHybridParser::severityWarning, u"careful");
        },
        2, u"r", u"e");
    EXPECT_TRUE(parser.ParseString(u"<r><e/><e/></r>", 4096));
    // Both warnings are in the log, yet the worst severity keeps its starting value: warnings do
    // not count towards it, and the result stays true.
    EXPECT_EQ(parser.GetWorstSeverity(), -1);
    EXPECT_EQ(parser.log->messages.size(), 2u);
}

TEST(XmlExpatHybridParserTest, FatalErrorInACallbackGoesOnButFailsTheParse)
{
    RecordingHybridParser parser;
    int calls = 0;
    parser.RegisterCallback(
        [&](XmlExpatHybridParser*, XmlElement::Ptr) {
            ++calls;
            // Report returns normally even for a fatal severity, unlike ThrowError, so the
            // callback finishes and the second e is delivered too. The recorded 100 is what turns
            // the result to false at the end.
            XmlExpatHybridParser::Report(__FILE__, __LINE__, XmlExpatHybridParser::severityFatal, u"fatal");
        },
        2, u"r", u"e");
    EXPECT_FALSE(parser.ParseString(u"<r><e/><e/></r>", 4096));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parser.GetWorstSeverity(), 100);
}

TEST(XmlExpatHybridParserTest, OtherExceptionsEndTheParseWithTheirText)
{
    TempFolder folder;
    jov::test::WriteAll(folder.Path() / "doc.xml", "<r><e/><e/></r>");
    RecordingHybridParser parser;
    int calls = 0;
    parser.RegisterCallback(
        [&](XmlExpatHybridParser*, XmlElement::Ptr) {
            ++calls;
            // An exception that is not the parser's own type ends the whole parse: the document
            // has two e elements, but the callback runs once. Its text is placed in the message
            // after the path of the file, and the severity becomes 100.
            throw std::runtime_error("disk gone");
        },
        2, u"r", u"e");
    CJovStringW message;
    EXPECT_FALSE(parser.ParseFile(folder.Wide("doc.xml"), 4096, &message));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Utf8(message), "Failed to read " + Utf8(folder.Wide("doc.xml")) + " (Error: disk gone)");
    EXPECT_EQ(parser.GetWorstSeverity(), 100);

    RecordingHybridParser other;
    other.RegisterCallback([](XmlExpatHybridParser*, XmlElement::Ptr) { throw std::runtime_error("bad"); }, 2, u"r",
                           u"e");
    EXPECT_FALSE(other.ParseString(u"<r><e/></r>", 4096, &message));
    // The string form has no path to name, so the message uses a fixed phrase instead. The same
    // message variable served the parse before, which shows that the old text is replaced.
    EXPECT_EQ(Utf8(message), "Failed to read the xml content string (Error: bad)");
}

TEST(XmlExpatHybridParserTest, NullCallbacksAreWarnedAboutAndSkipped)
{
    RecordingHybridParser parser;
    // Registering null is tolerated: the log gets one general message and one that names the
    // element e, whose callback could not be run. Neither makes the parse fail.
    parser.RegisterCallback(nullptr, 2, u"r", u"e");
    EXPECT_TRUE(parser.ParseString(u"<r><e/></r>", 4096));
    ASSERT_EQ(parser.log->messages.size(), 2u);
    EXPECT_EQ(std::get<2>(parser.log->messages[0]), "callback not valid");
    EXPECT_EQ(std::get<2>(parser.log->messages[1]), "Callback e not valid");
}

TEST(XmlExpatHybridParserTest, StopPathEndsTheParseAsSuccessInEveryForm)
{
    // What follows the first b would fail the parse if it were read.
    const std::string bytes = "<root><a><b n=\"1\"/>" + std::string(20000, ' ') + "<b n=\"2\"/><<</a></root>";
    // The first b ends at byte 19, inside the first block of 4096. The 20,000 blanks push the
    // malformed "<<" to about byte 20,029, in the fifth block, so a parser that stops in time
    // never gives it to expat.
    for (Form form : allForms) {
        ParseForms forms;
        RecordingHybridParser parser;
        parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
        // The stop path equals the callback path on purpose: the element that ends the parse is
        // still delivered complete before the stop. The second b is not.
        parser.SetStopPath(3, u"root", u"a", u"b");
        CJovStringW message;
        EXPECT_TRUE(forms.Parse(parser, form, bytes, 4096, &message)) << int(form) << " " << Utf8(message);
        ASSERT_EQ(parser.received.size(), 1u) << int(form);
        EXPECT_EQ(Utf8(parser.received[0]->GetRequiredAttribute(u"n")), "1");
    }
}

TEST(XmlExpatHybridParserTest, DocumentCutOffInsideAnElementFails)
{
    // The three cuts fall between elements with a and root still open, in the middle of an end
    // tag, and within an attribute value. In the first two a complete b has already been seen,
    // which must not make the result a success.
    for (const std::string& bytes :
         {std::string("<root><a><b>x</b>"), std::string("<root><a><b>x</b></a"), std::string("<root><a n=\"1")}) {
        for (Form form : allForms) {
            ParseForms forms;
            RecordingHybridParser parser;
            parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
            CJovStringW message;
            EXPECT_FALSE(forms.Parse(parser, form, bytes, 4096, &message)) << bytes << " form " << int(form);
            // Searching backwards from position 0 can match at the very start alone, so the result
            // is 0 exactly when the message begins with this text. The code that follows is left
            // open.
            EXPECT_EQ(Utf8(message).rfind("Failed to parse. Error code: ", 0), 0u) << Utf8(message);
            EXPECT_EQ(parser.GetWorstSeverity(), 100);
        }
    }
}

TEST(XmlExpatHybridParserTest, MalformedXmlReportsExpatsErrorCode)
{
    RecordingHybridParser parser;
    CJovStringW message;
    EXPECT_FALSE(parser.ParseString(u"<r><e></r>", 4096, &message));
    // The end tag of r arrives while e is still open. The expected number is taken from expat's
    // own constant, so the test holds no copy of it.
    EXPECT_EQ(Utf8(message), "Failed to parse. Error code: " + std::to_string(int(XML_ERROR_TAG_MISMATCH)));
}

TEST(XmlExpatHybridParserTest, InputEndingAtABlockBoundaryParses)
{
    const int blockSize = 64;
    // Padded with blanks inside the root so that the lengths come out even.
    auto padded = [](std::size_t length) {
        const std::string head = "<root><a><b/></a>";
        const std::string tail = "</root>";
        // Head and tail take 17 and 7 characters, so a length of 128 gets 104 blanks. The length
        // must be at least 24, since the unsigned subtraction would wrap below that.
        return head + std::string(length - head.size() - tail.size(), ' ') + tail;
    };
    struct Case {
        Form form;
        std::size_t length;
    };
    // At an exact multiple the last block is full, so no short block announces the end of the
    // input. The file form is tried at 128 and 133 bytes. The string form uses steps of 63, giving
    // 126 and 129, and the zip form is tried at 126 and 128.
    const Case cases[] = {{Form::file, 2 * blockSize},         {Form::file, 2 * blockSize + 5},
                          {Form::string, 2 * (blockSize - 1)}, {Form::string, 2 * (blockSize - 1) + 3},
                          {Form::zip, 2 * (blockSize - 1)},    {Form::zip, 2 * blockSize}};
    for (const Case& c : cases) {
        ParseForms forms;
        RecordingHybridParser parser;
        parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
        CJovStringW message;
        EXPECT_TRUE(forms.Parse(parser, c.form, padded(c.length), blockSize, &message))
            << int(c.form) << " " << c.length << " " << Utf8(message);
        EXPECT_EQ(parser.received.size(), 1u);
    }
}

TEST(XmlExpatHybridParserTest, EmptyInputFailsWithoutARootElement)
{
    for (Form form : allForms) {
        ParseForms forms;
        RecordingHybridParser parser;
        CJovStringW message;
        EXPECT_FALSE(forms.Parse(parser, form, "", 4096, &message)) << int(form);
        // Empty input gets a message of its own instead of an expat error code, the same in all
        // three forms, and no element events are sent.
        EXPECT_EQ(Utf8(message), "no root element") << int(form);
        EXPECT_EQ(parser.GetWorstSeverity(), 100);
        EXPECT_TRUE(parser.others.empty());
    }
}

TEST(XmlExpatHybridParserTest, MissingFileFailsToOpen)
{
    TempFolder folder;
    RecordingHybridParser parser;
    CJovStringW message;
    // The folder exists but nothing was written to it, so opening fails before any reading starts.
    // The message carries no path here, unlike the one for a failed read.
    EXPECT_FALSE(parser.ParseFile(folder.Wide("missing.xml"), 4096, &message));
    EXPECT_EQ(Utf8(message), "Failed to open file");
    EXPECT_EQ(parser.GetWorstSeverity(), 100);
}

TEST(XmlExpatHybridParserTest, ProgressRisesWithTheStartTags)
{
    std::string bytes = "<root>";
    // Each e takes 57 bytes, so the document has 6 + 200 * 57 + 7 = 11,413 bytes and spans many
    // blocks of 512.
    for (int i = 0; i < 200; ++i) {
        bytes += "<e>" + std::string(50, 'x') + "</e>";
    }
    bytes += "</root>";
    TempFolder folder;
    jov::test::WriteAll(folder.Path() / "doc.xml", bytes);
    RecordingHybridParser parser;
    ASSERT_TRUE(parser.ParseFile(folder.Wide("doc.xml"), 512));
    // One progress value per start tag: root and the 200 e elements.
    ASSERT_EQ(parser.progress.size(), 201u);
    // The values are percentages of the position in the document, not of the blocks read: one
    // block of 512 bytes would already be about 4.5. The last start tag lies at byte 11,349, about
    // 99.4 percent, which is why the end is checked against 95.
    EXPECT_LT(parser.progress.front(), 1.0);
    EXPECT_GT(parser.progress.back(), 95.0);
    EXPECT_TRUE(std::is_sorted(parser.progress.begin(), parser.progress.end()));
}

TEST(XmlExpatHybridParserTest, NameOutsideTheTagAlphabetInsideASubTreeIsSkipped)
{
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 2, u"r", u"e");
    CJovStringW message;
    // Outside every registered sub-tree such a name is only passed on.
    EXPECT_TRUE(parser.ParseString(u"<r><x-y/><e/></r>", 4096, &message)) << Utf8(message);
    EXPECT_EQ(parser.received.size(), 1u);

    // Inside one the element is left out with its content, with a warning,
    // and the elements after it still arrive.
    parser.received.clear();
    // The recorder keeps its lists across parses, so the e and the messages of the first half have
    // to go before the counts below mean anything.
    parser.log->messages.clear();
    EXPECT_TRUE(parser.ParseString(u"<r><e n=\"1\">\n<x-y>t<k>0</k><p-q/></x-y><k>1</k></e><e n=\"2\"/></r>", 4096,
                                   &message))
        << Utf8(message);
    ASSERT_EQ(parser.received.size(), 2u);
    // The child that remains is the k with "1" behind the skipped element. The k with "0" sits
    // inside x-y and is dropped along with it.
    ASSERT_EQ(parser.received[0]->GetChildCount(), 1u);
    EXPECT_EQ(Utf8(parser.received[0]->GetChildText(u"k", u"")), "1");
    EXPECT_EQ(Utf8(parser.received[1]->GetRequiredAttribute(u"n")), "2");
    // One warning covers the whole skipped element: p-q, whose name also has a hyphen, lies inside
    // x-y and adds none. The line is 2 because of the break after the start tag of e.
    ASSERT_EQ(parser.log->messages.size(), 1u);
    EXPECT_EQ(std::get<0>(parser.log->messages[0]), 0);
    EXPECT_EQ(std::get<1>(parser.log->messages[0]), 2);
    EXPECT_EQ(std::get<2>(parser.log->messages[0]),
              "Element x-y skipped: its name holds characters outside the tag alphabet");
}

TEST(XmlExpatHybridParserTest, NestingDeeperThanTheLimitFails)
{
    const auto nested = [](int depth) {
        std::string bytes;
        for (int i = 0; i < depth; ++i) {
            bytes += "<e>";
        }
        for (int i = 0; i < depth; ++i) {
            bytes += "</e>";
        }
        return bytes;
    };
    struct Case {
        std::uint32_t limit; // 0: the default
        int depth;
        bool parses;
    };
    // Each limit is tried exactly at its value, which still parses, and one level above it, which
    // fails: 1000 and 1001 for the default, 20 and 21 for a limit of 20.
    const Case cases[] = {{0, 1000, true}, {0, 1001, false}, {20, 20, true}, {20, 21, false}};
    for (const Case& c : cases) {
        jov_options::SdkOptions options;
        if (c.limit != 0) {
            options.maxElementDepth = c.limit;
        }
        // Has to stay alive for both parses below, which are meant to run under the limit of this
        // case.
        jov::test::ScopedSdkOptions scoped(options);
        // Bound to the outermost e, the whole document becomes one sub-tree. Unbound, no element
        // is collected. The depth limit has to hold either way.
        for (bool bound : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.limit << " " << c.depth << " " << bound);
            RecordingHybridParser parser;
            if (bound) {
                parser.RegisterCallback(parser.Keep(), 1, u"e");
            }
            CJovStringW message;
            EXPECT_EQ(parser.ParseString(CJovStringW(nested(c.depth).c_str()), 4096, &message), c.parses);
            if (!c.parses) {
                const unsigned limit = c.limit != 0 ? c.limit : 1000u;
                EXPECT_NE(Utf8(message).find("nested deeper than " + std::to_string(limit) + " elements"),
                          std::string::npos)
                    << Utf8(message);
                EXPECT_EQ(parser.GetWorstSeverity(), 100);
            }
        }
    }
}

TEST(XmlExpatHybridParserTest, OnlyElementsOfSubTreesKeepTheirTextUpToTheLimit)
{
    jov_options::SdkOptions options;
    // Small enough that one character more or less decides the outcome in the documents below.
    options.maxElementText = 100;
    jov::test::ScopedSdkOptions scoped(options);
    for (Form form : allForms) {
        SCOPED_TRACE(int(form));
        ParseForms forms;
        RecordingHybridParser parser;
        parser.RegisterCallback(parser.Keep(), 2, u"r", u"e");
        // A long text outside the sub-trees is neither kept nor limited.
        const std::string bytes = "<r><o>" + std::string(5000, 'o') + "</o><e>" + std::string(60, 'x') + "<c>" +
                                  std::string(100, 'y') + "</c>" + std::string(40, 'x') + "</e></r>";
        CJovStringW message;
        ASSERT_TRUE(forms.Parse(parser, form, bytes, 512, &message)) << Utf8(message);
        EXPECT_TRUE(parser.othersWithText.empty());
        ASSERT_EQ(parser.received.size(), 1u);
        EXPECT_EQ(parser.received[0]->GetText().GetLength(), 100);
        EXPECT_EQ(parser.received[0]->GetChildText(u"c", u"").GetLength(), 100);

        RecordingHybridParser tooLong;
        tooLong.RegisterCallback(tooLong.Keep(), 2, u"r", u"e");
        // A single character above the limit fails the parse. The limit is hit before e is
        // complete, so the callback never receives it.
        EXPECT_FALSE(forms.Parse(tooLong, form, "<r><e>" + std::string(101, 'x') + "</e></r>", 512, &message));
        EXPECT_NE(Utf8(message).find("Text of element e longer than 100 characters"), std::string::npos)
            << Utf8(message);
        EXPECT_TRUE(tooLong.received.empty());
        EXPECT_EQ(tooLong.GetWorstSeverity(), 100);
    }
}

TEST(XmlExpatHybridParserTest, TagIdsThatRanOutNeverReachAnotherPathsCallback)
{
    // The test cache's ids are 16 bits: root, a and b take 0 to 2, and after
    // 65,534 more names the ids start again, so that zzfirst and zzsecond
    // get the ids of a and b.
    std::string bytes = "<root>";
    // The names n0 to n65532 take the ids 3 to 65535, and n65533 wraps round to 0, the id of root.
    // The next two new names therefore get 1 and 2. With fewer names the ids would not collide and
    // the test would show nothing.
    for (int i = 0; i < 65534; ++i) {
        bytes += "<n" + std::to_string(i) + "/>";
    }
    // By id alone, root/zzfirst/zzsecond looks just like root/a/b. The attribute k tells which of
    // the two elements reached the callback.
    bytes += "<zzfirst><zzsecond k=\"wrong\"/></zzfirst><a><b k=\"right\"/></a></root>";
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
    CJovStringW message;
    ASSERT_TRUE(parser.ParseString(CJovStringW(bytes.c_str()), 4096, &message)) << Utf8(message);
    ASSERT_EQ(parser.received.size(), 1u);
    EXPECT_EQ(Utf8(parser.received[0]->GetName()), "b");
    EXPECT_EQ(Utf8(parser.received[0]->GetRequiredAttribute(u"k")), "right");
    // zzfirst and zzsecond are ordinary elements outside the sub-trees.
    EXPECT_NE(std::find(parser.others.begin(), parser.others.end(), "-zzsecond"), parser.others.end());
}

// Records the attributes of every element outside the sub-trees as it
// starts (the map handed on) and as it ends (its element).
class AttributeKeepingHybridParser : public RecordingHybridParser {
public:
    // Writes each pair as "name=value;" in the order of the map, so an empty map gives an empty
    // string.
    static std::string Flatten(const jov::XmlAttributeMap& attributes)
    {
        std::string text;
        for (const auto& [name, value] : attributes) {
            text += Utf8(name) + "=" + Utf8(value) + ";";
        }
        return text;
    }
    void StartElement(const CJovStringW& name, const jov::XmlAttributeMap& attributes) override
    {
        // OnOtherStartElement receives the name alone, and the base class calls it from within its
        // StartElement. The pointer lends it the map for the length of that call and is cleared
        // afterwards, because the map belongs to the caller. A "?" in starts would mean a call
        // from elsewhere.
        m_opening = &attributes;
        RecordingHybridParser::StartElement(name, attributes);
        m_opening = nullptr;
    }
    void OnOtherStartElement(const CJovStringW& name) override
    {
        starts.push_back(Utf8(name) + ":" + (m_opening != nullptr ? Flatten(*m_opening) : "?"));
    }
    void OnOtherEndElement(const std::shared_ptr<XmlElement>& element) override
    {
        ends.push_back(Utf8(element->GetName()) + ":" + Flatten(element->GetAttributes()));
    }

    std::vector<std::string> starts;
    std::vector<std::string> ends;

private:
    const jov::XmlAttributeMap* m_opening = nullptr;
};

TEST(XmlExpatHybridParserTest, EveryElementKeepsItsOwnAttributes)
{
    // Elements with and without attributes follow each other inside and
    // outside the sub-trees: none may keep or lose another's attributes.
    const std::string bytes = "<root r=\"0\"><a x=\"1\" y=\"\u00e9\"><b id=\"1\" k=\"2\"><c/><c n=\"4\"/></b>"
                              "<b/><b id=\"3\"/></a><z/><z q=\"5\"/></root>";
    ParseForms forms;
    for (const Form form : allForms) {
        AttributeKeepingHybridParser parser;
        parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
        // Blocks of 7 are shorter than every tag here that has attributes, so each such tag is
        // split over several blocks.
        ASSERT_TRUE(forms.Parse(parser, form, bytes, 7));
        ASSERT_EQ(parser.received.size(), 3u);
        const struct {
            std::size_t index;
            std::string attributes;
            std::vector<std::string> children;
        } cases[] = {
            {0, "id=1;k=2;", {"", "n=4;"}},
            {1, "", {}},
            {2, "id=3;", {}},
        };
        for (const auto& expected : cases) {
            const XmlElement::Ptr& b = parser.received[expected.index];
            EXPECT_EQ(AttributeKeepingHybridParser::Flatten(b->GetAttributes()), expected.attributes)
                << expected.index;
            std::vector<std::string> children;
            for (const XmlElement::Ptr& child : b->GetChildren()) {
                children.push_back(AttributeKeepingHybridParser::Flatten(child->GetAttributes()));
            }
            EXPECT_EQ(children, expected.children) << expected.index;
        }
        // The b elements and their c children are missing because they went to the callback. The
        // ends come in closing order, so root, the first to start, is last.
        EXPECT_EQ(parser.starts, (std::vector<std::string>{"root:r=0;", "a:x=1;y=\u00e9;", "z:", "z:q=5;"}));
        EXPECT_EQ(parser.ends, (std::vector<std::string>{"a:x=1;y=\u00e9;", "z:", "z:q=5;", "root:r=0;"}));
    }
}

TEST(XmlExpatHybridParserTest, ResetStartsEveryParseAfresh)
{
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 3, u"root", u"a", u"b");
    // Path and stop path are set once and serve all four parses, so a reset must keep them while
    // it drops the state of the parse.
    parser.SetStopPath(3, u"root", u"a", u"b");
    CJovStringW message;
    // Stopped with root and a still open.
    ASSERT_TRUE(parser.ParseString(CJovStringW(twoB.c_str()), 4096, &message)) << Utf8(message);
    ASSERT_EQ(parser.received.size(), 1u);
    ASSERT_TRUE(parser.ParseString(CJovStringW(twoB.c_str()), 4096, &message)) << Utf8(message);
    // The recorder's list grows across parses. One more element per parse shows that the stop path
    // still works: without it each run over twoB would add two.
    ASSERT_EQ(parser.received.size(), 2u);
    EXPECT_EQ(Utf8(parser.received[1]->GetName()), "b");

    // A failed parse, ended inside an open sub-tree, spoils none after it.
    EXPECT_FALSE(parser.ParseString(u"<root><a><b><c>", 4096, &message));
    EXPECT_EQ(parser.GetWorstSeverity(), 100);
    ASSERT_TRUE(parser.ParseString(CJovStringW(twoB.c_str()), 4096, &message)) << Utf8(message);
    EXPECT_EQ(parser.GetWorstSeverity(), -1);
    ASSERT_EQ(parser.received.size(), 3u);
    // One child, the c of this document. The c left open by the failed parse must not turn up
    // here.
    EXPECT_EQ(parser.received[2]->GetChildCount(), 1u);
}

TEST(XmlExpatHybridParserTest, FailedChecksOfAParseReachTheLogFileAtItsEnd)
{
    auto& logger = jov_logging::CJovLogger::Instance();
    if (!logger.IsOpen()) {
        GTEST_SKIP() << "the process-wide log file could not be opened";
    }
    const std::string path = Utf8(logger.GetPath());
    // Lines still waiting from earlier tests have to reach the file before its size is taken, or
    // they would be counted as this parse's own.
    jov_logging::Flush();
    const std::size_t before = jov::test::ReadAll(path).size();
    RecordingHybridParser parser;
    // Each name outside the alphabet is a failed check of the tag cache.
    std::string bytes = "<r>";
    for (int i = 0; i < 200; ++i) {
        bytes += "<x-y/>";
    }
    bytes += "</r>";
    ASSERT_TRUE(parser.ParseString(CJovStringW(bytes.c_str()), 4096));
    // Reads the file without another flush: the parse itself must have brought its lines there by
    // the time it returns.
    const std::string after = jov::test::ReadAll(path).substr(before);
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = after.find(" ; DBGCHK  trie:", at)) != std::string::npos; ++at) {
        ++lines;
    }
    // The test cache looks each name up and then tries to add it, a failed
    // check each time, except the very first lookup, which ends at the
    // unknown "x" before it meets the hyphen.
    EXPECT_EQ(lines, 2u * 200 - 1);
}

TEST(XmlExpatHybridParserTest, LoggerBelongsToTheLastParserUntilOneIsDestroyed)
{
    auto first = std::make_shared<jov::test::RecordingParserLogger>();
    auto second = std::make_shared<jov::test::RecordingParserLogger>();
    {
        RecordingHybridParser a(first);
        RecordingHybridParser b(second);
        // Report is static and takes no parser, so the logger of the parser built last, b, gets
        // the message and the one of a stays empty.
        XmlExpatHybridParser::Report(__FILE__, __LINE__, 0, u"to b");
    }
    // Both parsers are gone, b first and then a, and destroying b did not hand the logger back to
    // a. Without a logger Report drops the message, while ThrowError below still throws.
    XmlExpatHybridParser::Report(__FILE__, __LINE__, 0, u"to nobody");
    EXPECT_TRUE(first->messages.empty());
    ASSERT_EQ(second->messages.size(), 1u);
    EXPECT_THROW(XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, u"thrown all the same"),
                 XmlExpatHybridParser::Exception);
}

#ifndef _WIN32
// The text goes to expat in the system code page, which is UTF-8 here.
TEST(XmlExpatHybridParserTest, StringWithNonAsciiTextReadsBack)
{
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 2, u"r", u"e");
    CJovStringW message;
    EXPECT_TRUE(parser.ParseString(u"<r><e>\u00E9\u4E2D</e></r>", 4096, &message)) << Utf8(message);
    ASSERT_EQ(parser.received.size(), 1u);
    // The two characters take two and three bytes in UTF-8, so a conversion that went byte by byte
    // would not give them back.
    EXPECT_EQ(parser.received[0]->GetText(), u"\u00E9\u4E2D");
}
#endif

} // namespace
