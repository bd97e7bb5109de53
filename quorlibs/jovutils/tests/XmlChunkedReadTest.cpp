// Large files are read by expat in chunks on other threads: whatever the
// document holds where it is cut, and whether it is well formed or not,
// the parser must hand on the same sub-trees, events, lines, messages and
// result as when expat reads the same bytes in one stream, as it reads the
// entry of a zip archive.

#include "XmlReaderTestSupport.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using jov::XmlElement;
using jov::XmlExpatHybridParser;
using jov::test::RecordingHybridParser;
using jov::test::TempFolder;
using jov::test::Utf8;
using jov_text::CJovStringW;

// Over the size from which files are read in chunks, in chunks of a few
// megabytes.
constexpr std::size_t documentBytes = std::size_t(9) << 20;

// One record, its number in its attribute and text.
std::string Record(std::size_t number, const char* lineEnd)
{
    const std::string n = std::to_string(number);
    return std::string("\t\t<rec id=\"") + n + "\" note='a > b \"q\"'>" + lineEnd + "\t\t\t<v>" + n +
           " &amp; &#x41;</v>" + lineEnd + "\t\t\t<w/>" + lineEnd + "\t\t</rec>" + lineEnd;
}

// Records up to the size, with `twist` of the megabyte written wherever the
// text has passed one more, so that some of them straddle the places where
// it is cut.
std::string Document(const std::string& head, const std::function<std::string(std::size_t)>& twist,
                     const char* lineEnd = "\n", std::size_t bytes = documentBytes)
{
    std::string text = head + "<root>" + lineEnd + "\t<list>" + lineEnd;
    std::size_t number = 0;
    std::size_t megabytes = 0;
    while (text.size() < bytes) {
        text += Record(number++, lineEnd);
        if (text.size() >> 20 > megabytes) {
            text += twist(++megabytes);
        }
    }
    return text + "\t</list>" + lineEnd + "</root>" + lineEnd;
}

std::string Tree(const XmlElement& element)
{
    std::string text = Utf8(element.GetName()) + "@" + std::to_string(element.GetLine());
    for (const auto& [name, value] : element.GetAttributes()) {
        text += " " + Utf8(name) + "=" + Utf8(value);
    }
    text += "[" + Utf8(element.GetText()) + "]";
    for (const XmlElement::Ptr& child : element.GetChildren()) {
        text += "(" + Tree(*child) + ")";
    }
    return text;
}

struct Outcome {
    bool read = false;
    std::string message;
    int worst = 0;
    std::int64_t worstLine = 0;
    std::vector<std::string> trees;
    std::vector<std::string> others;
    std::vector<double> progress;
    std::vector<std::string> log;
};

// Registers the callbacks; what they are given is written down in `trees`.
using ReaderSetup = std::function<void(RecordingHybridParser&, std::vector<std::string>& trees)>;

XmlExpatHybridParser::Callback WriteDown(std::vector<std::string>& trees)
{
    return [&trees](XmlExpatHybridParser*, XmlElement::Ptr element) { trees.push_back(Tree(*element)); };
}

void KeepRecords(RecordingHybridParser& parser, std::vector<std::string>& trees)
{
    parser.RegisterCallback(WriteDown(trees), 3, u"root", u"list", u"rec");
}

Outcome Collect(RecordingHybridParser& parser, bool read, const CJovStringW& message, Outcome outcome)
{
    outcome.read = read;
    outcome.message = Utf8(message);
    outcome.worst = parser.GetWorstSeverity();
    outcome.worstLine = parser.GetWorstLine();
    outcome.others = parser.others;
    outcome.progress = parser.progress;
    for (const auto& [severity, line, text] : parser.log->messages) {
        outcome.log.push_back(std::to_string(severity) + "@" + std::to_string(line) + " " + text);
    }
    return outcome;
}

Outcome ReadFile(const std::string& bytes, const ReaderSetup& setup)
{
    TempFolder folder;
    jov::test::WriteAll(folder.Path() / "doc.xml", bytes);
    RecordingHybridParser parser;
    Outcome outcome;
    setup(parser, outcome.trees);
    CJovStringW message;
    const bool read = parser.ParseFile(folder.Wide("doc.xml"), 1 << 16, &message);
    return Collect(parser, read, message, std::move(outcome));
}

Outcome ReadStream(const std::string& bytes, const ReaderSetup& setup)
{
    TempFolder folder;
    const CJovStringW path = folder.Wide("doc.zip");
    {
        CZipArchive writer;
        writer.Open(path.GetString(), 0);
        writer.OpenNewFile("doc.xml");
        writer.WriteInFile(bytes.data(), std::uint32_t(bytes.size()));
        writer.Close();
    }
    CUnZipArchive reader;
    reader.Open(path.GetString());
    reader.ReadEntries(false);
    reader.OpenEntry(0);
    RecordingHybridParser parser;
    Outcome outcome;
    setup(parser, outcome.trees);
    CJovStringW message;
    const bool read = parser.ParseZipEntry(reader, 1 << 16, &message);
    return Collect(parser, read, message, std::move(outcome));
}

void ExpectSameAsStream(const std::string& bytes, const ReaderSetup& setup = KeepRecords)
{
    const Outcome chunks = ReadFile(bytes, setup);
    const Outcome stream = ReadStream(bytes, setup);
    EXPECT_EQ(chunks.read, stream.read);
    // The file's name is in the message of a failed read only.
    EXPECT_EQ(chunks.message.empty(), stream.message.empty());
    EXPECT_EQ(chunks.worst, stream.worst);
    EXPECT_EQ(chunks.worstLine, stream.worstLine);
    EXPECT_EQ(chunks.log, stream.log);
    EXPECT_EQ(chunks.others, stream.others);
    EXPECT_EQ(chunks.progress, stream.progress);
    ASSERT_EQ(chunks.trees.size(), stream.trees.size());
    for (std::size_t i = 0; i < chunks.trees.size(); ++i) {
        ASSERT_EQ(chunks.trees[i], stream.trees[i]) << "record " << i;
    }
}

struct DocumentCase {
    const char* what;
    std::string bytes;
};

// Well formed and not, all read the same in chunks and in a stream.
std::vector<DocumentCase> DocumentCases()
{
    const auto none = [](std::size_t) { return std::string(); };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::string cutOff = Document(declaration, none, "\n", std::size_t(12) << 20);
    cutOff.resize(std::size_t(10) << 20);
    return {
        {"plain records", Document(declaration, none)},
        {"a byte-order mark and no declaration", Document("\xEF\xBB\xBF", none)},
        {"windows line ends", Document(declaration, none, "\r\n")},
        {"old mac line ends", Document(declaration, none, "\r")},
        {"comments holding tags",
         Document(declaration, [](std::size_t n) {
             std::string fake = "<!-- ";
             for (int i = 0; i < 3000; ++i) {
                 fake += "<rec id=\"fake\"> </list>\n";
             }
             return fake + std::to_string(n) + " -->\n";
         })},
        {"character data holding tags",
         Document(declaration, [](std::size_t) {
             std::string fake = "<rec id=\"cdata\"><![CDATA[";
             for (int i = 0; i < 3000; ++i) {
                 fake += "</rec></list><rec>\n";
             }
             return fake + "]]></rec>\n";
         })},
        {"processing instructions holding tags",
         Document(declaration, [](std::size_t) {
             std::string fake = "<?note ";
             for (int i = 0; i < 3000; ++i) {
                 fake += "<rec> </list>\n";
             }
             return fake + "?>\n";
         })},
        {"long texts of numbers, encoded bytes and references",
         Document(declaration, [](std::size_t n) {
             std::string text = "<rec id=\"long\">";
             for (int i = 0; n == 2 && i < 200000; ++i) {
                 text += std::to_string(i) + " " + std::to_string(i + 1) + ";\r\n";
             }
             for (int i = 0; n == 4 && i < 30000; ++i) {
                 text += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0123456789+/==&amp;&#x263A;\xE2\x98\xBA";
             }
             return text + "</rec>\n";
         })},
        {"a document type with an entity",
         Document("<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY e \"text\">]>\n",
                  [](std::size_t) { return std::string("<rec>&e;</rec>\n"); })},
        {"an end tag that closes the wrong element past the first megabytes",
         Document(declaration, [](std::size_t n) {
             return n == 6 ? std::string("<rec><v></rec></v>\n") : std::string();
         })},
        {"an end tag too many", Document(declaration, [](std::size_t n) {
             return n == 6 ? std::string("</list></list>\n") : std::string();
         })},
        {"an unclosed comment", Document(declaration, [](std::size_t n) {
             return n == 5 ? std::string("<!-- never closed\n") : std::string();
         })},
        {"an undeclared entity", Document(declaration, [](std::size_t n) {
             return n == 5 ? std::string("<rec>&nope;</rec>\n") : std::string();
         })},
        {"elements nested far deeper than the parser takes", Document(declaration, [](std::size_t n) {
             std::string deep;
             for (int i = 0; n == 3 && i < 300000; ++i) {
                 deep += "<d>";
             }
             return deep;
         })},
        {"a document cut off", cutOff},
        {"text after the root", Document(declaration, none) + "<late/>\n"},
        {"a declared single-byte encoding",
         Document("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n",
                  [](std::size_t) { return std::string("<rec>caf\xE9</rec>\n"); })},
    };
}

TEST(XmlChunkedReadTest, LargeFilesReadAsTheyReadInOneStream)
{
    for (const DocumentCase& given : DocumentCases()) {
        SCOPED_TRACE(given.what);
        ExpectSameAsStream(given.bytes);
    }
}

TEST(XmlChunkedReadTest, ElementsOutsideTheRegisteredPathsComeInOrder)
{
    // Nothing registered: every element goes to the element handlers, each
    // with its line and progress.
    ExpectSameAsStream(Document("", [](std::size_t) { return std::string(); }, "\n", std::size_t(9) << 20),
                       [](RecordingHybridParser&, std::vector<std::string>&) {});
}

TEST(XmlChunkedReadTest, CallbacksThatFailOrStopActWhereTheyWouldInAStream)
{
    const std::string bytes = Document("", [](std::size_t n) {
        return n >= 6 ? std::string("\t\t<stop/>\n") : std::string();
    });
    const auto failingAt = [](int severity) {
        return ReaderSetup([severity](RecordingHybridParser& parser, std::vector<std::string>& trees) {
            parser.RegisterCallback(
                [severity, &trees](XmlExpatHybridParser*, XmlElement::Ptr element) {
                    trees.push_back(Tree(*element));
                    if (element->GetRequiredAttribute(u"id").Compare(u"60000") == 0) {
                        XmlExpatHybridParser::Report(__FILE__, __LINE__, severity, CJovStringW(u"refused"));
                    }
                },
                3, u"root", u"list", u"rec");
        });
    };
    for (const int severity : {XmlExpatHybridParser::severityWarning, XmlExpatHybridParser::severityError,
                               XmlExpatHybridParser::severityFatal}) {
        SCOPED_TRACE(severity);
        ExpectSameAsStream(bytes, failingAt(severity));
    }
    const ReaderSetup stopping = [](RecordingHybridParser& parser, std::vector<std::string>& trees) {
        KeepRecords(parser, trees);
        parser.SetStopPath(3, u"root", u"list", u"stop");
    };
    ExpectSameAsStream(bytes, stopping);
    const Outcome stopped = ReadFile(bytes, stopping);
    EXPECT_TRUE(stopped.read);
    EXPECT_GT(stopped.trees.size(), 60000u);
    EXPECT_LT(stopped.trees.size(), 90000u);
}

} // namespace
