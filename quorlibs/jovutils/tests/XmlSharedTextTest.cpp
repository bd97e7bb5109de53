// What the parser shares between elements (their names, the white space
// between them, the blocks they live in) reads back as if each had its own.

#include "XmlReaderTestSupport.h"

#include "formats/jov_formats.h"

#include <gtest/gtest.h>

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
    // The white space between the children, piece by piece as expat hands
    // it over: each line end on its own.
    EXPECT_EQ(Utf8(root->GetText()), "\n  \n  \n  \n");
    ASSERT_EQ(root->GetTextBuffer().GetPieceCount(), 7u);
    EXPECT_EQ(root->GetTextBuffer().GetPiece(1).GetString(), root->GetTextBuffer().GetPiece(3).GetString());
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
            if (numberFirst) {
                EXPECT_EQ(v->GetDouble(), number);
            }
            EXPECT_EQ(Utf8(v->GetText()), c.text);
            EXPECT_EQ(v->GetTextBuffer().GetPieceCount(), c.pieces);
            EXPECT_EQ(v->GetDouble(), number);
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
