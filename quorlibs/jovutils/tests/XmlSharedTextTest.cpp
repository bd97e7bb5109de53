// What the parser shares between elements (their names, the white space
// between them, the blocks they live in) reads back as if each had its own.

#include "XmlReaderTestSupport.h"

#include "formats/jov_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using jov::XmlElement;
using jov::test::RecordingHybridParser;
using jov::test::Utf8;
using jov_text::CJovStringW;

CJovStringW SharedTextWide(const std::string& text)
{
    return CJovStringW(text.c_str(), int(text.size()), jov::text_traits::cpUtf8);
}

// The bytes as they are, through a file.
bool ParseSharedTextBytes(RecordingHybridParser& parser, const std::string& bytes)
{
    const jov::test::TempFolder folder;
    jov::test::WriteAll(folder.Path() / "doc.xml", bytes);
    return parser.ParseFile(folder.Wide("doc.xml"), 4096);
}

TEST(XmlSharedTextTest, NamesAndWhiteSpaceAreSharedAndReadAsBefore)
{
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 1, u"r");
    ASSERT_TRUE(parser.ParseString(SharedTextWide("<r>\n  <e a=\"1\">x</e>\n  <e>&#233; </e>\n  <f> </f>\n</r>"), 4096));
    ASSERT_EQ(parser.received.size(), 1u);
    const XmlElement::Ptr& root = parser.received[0];
    ASSERT_EQ(root->GetChildCount(), 3);
    const XmlElement::Ptr first = root->GetChild(0);
    const XmlElement::Ptr second = root->GetChild(1);
    const XmlElement::Ptr third = root->GetChild(2);
    EXPECT_EQ(first->GetName().GetString(), second->GetName().GetString());
    EXPECT_EQ(Utf8(first->GetText()), "x");
    EXPECT_EQ(Utf8(first->GetRequiredAttribute(u"a")), "1");
    EXPECT_EQ(Utf8(second->GetText()), "\xC3\xA9 ");
    EXPECT_EQ(Utf8(third->GetName()), "f");
    EXPECT_EQ(Utf8(third->GetText()), " ");
    // The white space between the children is one piece: the line ends that
    // expat hands over on their own and the indentation after them are
    // joined, and equal blank shares its text, here with the next document's.
    EXPECT_EQ(Utf8(root->GetText()), "\n  \n  \n  \n");
    ASSERT_EQ(root->GetTextBuffer().GetPieceCount(), 1u);
    ASSERT_TRUE(parser.ParseString(SharedTextWide("<r>\n  <g/>\n  <g/>\n  <g/>\n</r>"), 4096));
    ASSERT_EQ(parser.received.size(), 2u);
    const XmlTextBuffer& before = parser.received[0]->GetTextBuffer();
    const XmlTextBuffer& next = parser.received[1]->GetTextBuffer();
    ASSERT_EQ(next.GetPieceCount(), 1u);
    EXPECT_EQ(next.GetPiece(0).GetString(), before.GetPiece(0).GetString());
}

// Blank text between elements comes from expat a line end at a time and
// is gathered up to the next tag: whatever its length, its line ends and the
// block size, the texts and the element lines are those of the document.
TEST(XmlSharedTextTest, BlankTextBetweenElementsReadsAsTheDocumentHasIt)
{
    struct Case {
        const char* what;
        std::string body;
        std::string rootText;
        std::string childText;
    };
    const std::string deep(100, '\t');
    const std::vector<Case> cases = {
        {"line ends with tabs", "\n\t\t<c>1</c>\n\t\t<c>2</c>\n", "\n\t\t\n\t\t\n", "1"},
        {"carriage returns", "\r\n  <c>1</c>\r\n  <c>2</c>\r\n", "\n  \n  \n", "1"},
        {"indentation longer than gathered", "\n" + deep + "<c>1</c>\n" + deep + deep + "<c>2</c>\n",
         "\n" + deep + "\n" + deep + deep + "\n", "1"},
        {"short runs longer together than a short value", "\n" + std::string(12, ' ') + "<c>1</c>\n" +
             std::string(12, ' ') + "<c>2</c>\n" + std::string(12, ' '),
         "\n" + std::string(12, ' ') + "\n" + std::string(12, ' ') + "\n" + std::string(12, ' '), "1"},
        {"blank before a value", "<c>\n  7</c><c>2</c>", "", "\n  7"},
        {"value before blank", "<c>7\n  </c><c>2</c>", "", "7\n  "},
        {"only blank in a child", "\n<c>\n\n \t</c><c>2</c>", "\n", "\n\n \t"},
        {"blank around a comment", "\n <!-- x --> \n<c>1</c><c>2</c>", "\n  \n", "1"},
        {"blank and text mixed", "\n a \n<c>1</c><c>2</c>", "\n a \n", "1"},
        {"blank around a child that is left out", "\n <c>1</c>\n <b\xC3\xA9>x\n</b\xC3\xA9>\n <c>2</c>\n",
         "\n \n \n \n", "1"},
    };
    for (const Case& c : cases) {
        for (const int blockSize : {7, 4096}) {
            SCOPED_TRACE(std::string(c.what) + ", block " + std::to_string(blockSize));
            const std::string document = "<r>\n<s>" + c.body + "</s>\n</r>";
            const jov::test::TempFolder folder;
            jov::test::WriteAll(folder.Path() / "doc.xml", document);
            RecordingHybridParser parser;
            parser.RegisterCallback(parser.Keep(), 2, u"r", u"s");
            ASSERT_TRUE(parser.ParseFile(folder.Wide("doc.xml"), blockSize));
            ASSERT_EQ(parser.received.size(), 1u);
            const XmlElement::Ptr& s = parser.received[0];
            EXPECT_EQ(Utf8(s->GetText(u"")), c.rootText);
            EXPECT_EQ(s->HasContent(), !c.rootText.empty());
            EXPECT_EQ(s->GetTextLength(), SharedTextWide(c.rootText).GetLength());
            ASSERT_EQ(s->GetChildCount(), 2);
            EXPECT_EQ(Utf8(s->GetChild(0)->GetText()), c.childText);
            EXPECT_EQ(s->GetChild(1)->GetInt(), 2);
            // Lines count from the document's own line ends, blank ones too.
            std::int64_t line = 1;
            const std::string before = document.substr(0, document.find("<c>"));
            for (std::size_t i = 0; i < before.size(); ++i) {
                line += before[i] == '\n' || (before[i] == '\r' && before[i + 1] != '\n') ? 1 : 0;
            }
            EXPECT_EQ(s->GetChild(0)->GetLine(), line);
        }
    }
}

// Short values are kept as read until asked for; whatever follows them, and
// whichever getter comes first, the text and its pieces are those expat
// handed over.
TEST(XmlSharedTextTest, ShortValuesReadLikeAnyOtherText)
{
    struct Case {
        std::string body;
        std::string text;
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {"12.5", "12.5", 1},
        {"-7", "-7", 1},
        {"12&amp;3", "12&3", 3},
        {"1<!--c-->2", "12", 2},
        {"&#233;1", "\xC3\xA9" "1", 2},
        {"\xC3\xA9" "1", "\xC3\xA9" "1", 1},
        {"12345678901234567890123456789012", "12345678901234567890123456789012", 1},
        {"123456789012345678901234567890123", "123456789012345678901234567890123", 1},
        {"-99.000000000", "-99.000000000", 1},
        {"-0", "-0", 1},
        {".5", ".5", 1},
        {"5.", "5.", 1},
        {"007", "007", 1},
        {"-", "-", 1},
        {".", ".", 1},
        {"1.2.3", "1.2.3", 1},
        {"--1", "--1", 1},
        {"1e5", "1e5", 1},
        {"+3", "+3", 1},
        {"0x1A", "0x1A", 1},
        {"NaN", "NaN", 1},
        {"12 ", "12 ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const double number = jov::formats::ParseDouble(SharedTextWide(c.text).GetString());
        for (const bool numberFirst : {true, false}) {
            RecordingHybridParser parser;
            parser.RegisterCallback(parser.Keep(), 2, u"r", u"v");
            ASSERT_TRUE(ParseSharedTextBytes(parser, "<r><v>" + c.body + "</v></r>"));
            ASSERT_EQ(parser.received.size(), 1u);
            const XmlElement::Ptr& v = parser.received[0];
            EXPECT_TRUE(v->HasContent());
            if (numberFirst && !std::isnan(number)) {
                EXPECT_EQ(v->GetDouble(), number);
            }
            EXPECT_EQ(Utf8(v->GetText()), c.text);
            EXPECT_EQ(v->GetTextBuffer().GetPieceCount(), c.pieces);
            if (std::isnan(number)) {
                EXPECT_TRUE(std::isnan(v->GetDouble()));
            } else {
                EXPECT_EQ(v->GetDouble(), number);
                EXPECT_EQ(std::signbit(v->GetDouble()), std::signbit(number));
            }
            EXPECT_EQ(v->GetTextLength(), SharedTextWide(c.text).GetLength());
        }
    }
}

// More names than the parser keeps shared: the ones dropped are converted
// again, in this parse and the next.
TEST(XmlSharedTextTest, DocumentsWithManyNamesReadEveryName)
{
    std::string document = "<r>";
    constexpr int names = 6000;
    for (int i = 0; i < names; ++i) {
        const std::string name = "n" + std::to_string(i);
        document += "<" + name + ">" + std::to_string(i) + "</" + name + ">";
        if (i % 3 == 0) {
            document += std::string(std::size_t(i % 70), ' ');
        }
    }
    document += "</r>";
    RecordingHybridParser parser;
    parser.RegisterCallback(parser.Keep(), 1, u"r");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        parser.received.clear();
        ASSERT_TRUE(parser.ParseString(SharedTextWide(document), 4096));
        ASSERT_EQ(parser.received.size(), 1u);
        const XmlElement::Ptr& root = parser.received[0];
        ASSERT_EQ(root->GetChildCount(), names);
        for (int i = 0; i < names; i += 7) {
            EXPECT_EQ(Utf8(root->GetChild(i)->GetName()), "n" + std::to_string(i));
            EXPECT_EQ(root->GetChild(i)->GetInt(), i);
        }
        std::int64_t spaces = 0;
        for (int i = 0; i < names; i += 3) {
            spaces += i % 70;
        }
        EXPECT_EQ(root->GetTextBuffer().GetLength(), spaces);
    }
}

// Elements come from blocks of the thread that made them; they may be
// dropped on another thread, also after their own thread ended.
TEST(XmlSharedTextTest, ElementsMayBeDroppedOnAnotherThread)
{
    const auto parse = [](std::vector<XmlElement::Ptr>& kept) {
        RecordingHybridParser parser;
        parser.RegisterCallback(parser.Keep(), 2, u"r", u"e");
        std::string document = "<r>";
        for (int i = 0; i < 500; ++i) {
            document += "<e><v>" + std::to_string(i) + "</v><w>a b</w></e>\n";
        }
        document += "</r>";
        ASSERT_TRUE(parser.ParseString(SharedTextWide(document), 4096));
        kept = parser.received;
    };
    std::vector<XmlElement::Ptr> fromThread;
    std::thread worker([&] { parse(fromThread); });
    worker.join();
    ASSERT_EQ(fromThread.size(), 500u);
    EXPECT_EQ(fromThread[499]->GetRequiredChildInt(u"v"), 499);
    fromThread.clear();

    std::vector<XmlElement::Ptr> fromHere;
    parse(fromHere);
    std::thread dropper([&] { fromHere.clear(); });
    dropper.join();
    // This thread's blocks are still good for the next parse.
    parse(fromHere);
    ASSERT_EQ(fromHere.size(), 500u);
    EXPECT_EQ(Utf8(fromHere[7]->GetRequiredChildText(u"w")), "a b");
}

} // namespace
