/*
 * Checks the XML text that the element writer makes from code values and from quick codes groups.
 * A test builds a library entry in memory, puts values on it, and hands a lambda with the write
 * call to WriteOstrelTextAfterUnits, which returns the text to compare and, where asked, the
 * warnings. The entry stays owned by the test and is passed on as a raw pointer, so it is declared
 * before the values and outlives them. The last test has no text to compare: it writes to a
 * document that was not opened and expects an exception.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEDataDictionary.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// A library entry with the attributes a, b, c and d.
std::unique_ptr<DexCodeDescription> MakeCodesTestEntry()
{
    auto entry = std::make_unique<DexCodeDescription>(Wide("TREE"));
    // The order of the names matters: it gives a, b, c and d the positions 0 to 3, by which the
    // writer lays out the values.
    for (const char* name : {"a", "b", "c", "d"})
        entry->AddAttribute(std::make_unique<DexAttributeDescription>(Wide(name), DexAttributeDescription::TypeString));
    return entry;
}

// Sets both the number and the text whatever the kind, so a case can show which of the two the
// writer reads.
DexAttribValue CodesTestValue(int kind, double number, const char* text = "")
{
    DexAttribValue value;
    value.Kind = kind;
    value.Number = number;
    value.Text = Wide(text);
    return value;
}

TEST(OstrelCodesTest, AttributeValuesTheirKindsAndMissingValues)
{
    const std::unique_ptr<DexCodeDescription> entry = MakeCodesTestEntry();
    // An integer is cut toward zero, not rounded: 7.9 gives 7 and -7.9 gives -7, where rounding
    // down would give -8. The text case also carries the number 99, which must not show up in the
    // output.
    const struct {
        const char* what;
        DexAttribValue value;
        const char* text;
    } cases[] = {
        {"integer", CodesTestValue(DexAttribValue::KindInteger, 7.9), "7"},
        {"negative integer", CodesTestValue(DexAttribValue::KindInteger, -7.9), "-7"},
        {"real", CodesTestValue(DexAttribValue::KindReal, 2.5), "2.5"},
        {"whole real", CodesTestValue(DexAttribValue::KindReal, 3.0), "3"},
        {"text", CodesTestValue(DexAttribValue::KindText, 99.0, "oak & ash"), "oak &amp; ash"},
    };
    for (const auto& c : cases) {
        // Values at 0, 1 and 3: the one at 2 only fills the gap.
        DexCodeValues code(entry.get());
        code.SetValue(Wide("a"), c.value);
        code.SetValueText(Wide("b"), Wide("x"));
        code.SetValueText(Wide("d"), Wide("y"));
        const std::string text =
            WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteCodeValues(code, true); });
        // The values carry no names in the XML, so a reader can tell them apart by position alone.
        // Without the hasValue="false" element for c, the y of d would be taken for the third
        // value.
        EXPECT_EQ(text, std::string("<jov:CodeDescription idRef=\"COD1\"/>") + "<jov:AttribValue>" + c.text +
                            "</jov:AttribValue><jov:AttribValue>x</jov:AttribValue>"
                            "<jov:AttribValue hasValue=\"false\"></jov:AttribValue>"
                            "<jov:AttribValue>y</jov:AttribValue>")
            << c.what;
    }
}

TEST(OstrelCodesTest, ReferencesCodeStringsAndControlCodes)
{
    const std::unique_ptr<DexCodeDescription> entry = MakeCodesTestEntry();
    // Empty texts are treated in two ways here. An empty code string is still written as an empty
    // element, while an empty control code ends the list: A, empty, C writes A alone, and empty,
    // B, C writes none.
    const struct {
        const char* what;
        bool withEntry;
        bool fullReference;
        std::vector<const char*> codeStrings;
        std::array<const char*, 3> controls;
        const char* expected;
    } cases[] = {
        {"full reference", true, true, {}, {"", "", ""}, "<jov:CodeDescription idRef=\"COD1\"/>"},
        {"short reference", true, false, {}, {"", "", ""}, "<jov:CodeDescriptionRef idRef=\"COD1\"/>"},
        {"no library entry", false, true, {}, {"", "", ""}, ""},
        {"code strings, an empty one too", true, false, {"S1", "", "S3"}, {"", "", ""},
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:CodeString>S1</jov:CodeString>"
         "<jov:CodeString></jov:CodeString><jov:CodeString>S3</jov:CodeString>"},
        {"all control codes", true, false, {}, {"A", "B", "C"},
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:ControlCode>A</jov:ControlCode>"
         "<jov:ControlCode>B</jov:ControlCode><jov:ControlCode>C</jov:ControlCode>"},
        {"a gap ends the control codes", true, false, {}, {"A", "", "C"},
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:ControlCode>A</jov:ControlCode>"},
        {"no first control code", true, false, {}, {"", "B", "C"}, "<jov:CodeDescriptionRef idRef=\"COD1\"/>"},
    };
    for (const auto& c : cases) {
        // With no entry there is nothing to refer to, and the expected text is empty even though
        // the full reference is asked for.
        DexCodeValues code(c.withEntry ? entry.get() : nullptr);
        for (const char* text : c.codeStrings)
            code.AddCodeString(Wide(text));
        // The three control codes are set in any case, the empty ones too, so the writer itself
        // has to find the gap.
        for (int i = 0; i < 3; ++i)
            code.SetControlCode(i, Wide(c.controls[std::size_t(i)]));
        std::vector<std::string> warnings;
        const std::string text = WriteOstrelTextAfterUnits(
            [&](OstrelXmlElemWriter& w) { w.WriteCodeValues(code, c.fullReference); }, &warnings);
        EXPECT_EQ(text, c.expected) << c.what;
        // None of these cases warns, not even the missing entry or the control code dropped after
        // a gap.
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.what;
    }
}

// Makes a quick code from rows of four texts: the code string first, then the three control codes.
// An empty list of rows gives a quick code without codes.
boost::shared_ptr<DexQuickCode> MakeQuickCode(DexCodeDescription* entry, int row, int column,
                                              std::vector<std::array<const char*, 4>> codes)
{
    // Made without an entry it starts with no code.
    auto quickCode = boost::make_shared<DexQuickCode>(nullptr);
    quickCode->SetRow(row);
    quickCode->SetColumn(column);
    for (const auto& fields : codes) {
        auto code = std::make_unique<DexCodeValues>(entry);
        // An empty first field adds no code string at all, as an added empty one could be written
        // as an empty element. The second string is there to prove that a quick code writes just
        // the first: the expected text has S and no "second string".
        if (fields[0][0] != '\0') {
            code->AddCodeString(Wide(fields[0]));
            code->AddCodeString(Wide("second string"));
        }
        // Control code i comes from field i + 1, because field 0 is the code string.
        for (int i = 0; i < 3; ++i)
            code->SetControlCode(i, Wide(fields[std::size_t(i) + 1]));
        // The quick code takes over the code values; the local pointer is empty afterwards.
        quickCode->AddCodeValues(std::move(code));
    }
    return quickCode;
}

TEST(OstrelCodesTest, QuickCodeGroups)
{
    const std::unique_ptr<DexCodeDescription> entry = MakeCodesTestEntry();
    const std::unique_ptr<DexCodeDescription> other = std::make_unique<DexCodeDescription>(Wide("FENCE"));
    // Unlike plain code values, a quick code skips an empty first control code and goes on to the
    // second: S, empty, B, C writes B. The third is left out even when it is set.
    const struct {
        const char* what;
        std::function<void(DexQuickCodesGroup&)> fill;
        const char* expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"no quick codes", [](DexQuickCodesGroup&) {}, "<jov:Name>Trees</jov:Name>", {}},
        {"second control code after an empty first, never the third",
         [&](DexQuickCodesGroup& g) { g.AddQuickCode(MakeQuickCode(entry.get(), 1, 2, {{"S", "", "B", "C"}})); },
         "<jov:Name>Trees</jov:Name><jov:QuickCode row=\"1\" column=\"2\">"
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:CodeString>S</jov:CodeString>"
         "<jov:ControlCode>B</jov:ControlCode></jov:QuickCode>",
         {}},
        {"two codes, no code string",
         [&](DexQuickCodesGroup& g) {
             // Both codes share one entry and so repeat the same COD1. The second has neither
             // string nor control code and shrinks to its reference.
             g.AddQuickCode(MakeQuickCode(entry.get(), 0, 3, {{"", "A", "B", ""}, {"", "", "", ""}}));
         },
         "<jov:Name>Trees</jov:Name><jov:QuickCode row=\"0\" column=\"3\">"
         "<jov:CodeDescriptionRef idRef=\"COD1\"/><jov:ControlCode>A</jov:ControlCode>"
         "<jov:ControlCode>B</jov:ControlCode><jov:CodeDescriptionRef idRef=\"COD1\"/></jov:QuickCode>",
         {}},
        {"a quick code without codes",
         [&](DexQuickCodesGroup& g) {
             // No code is made here, so the entry passed in is never referred to. That is why the
             // other entry in the next quick code gets COD1. The empty quick code keeps its
             // element and adds the one warning.
             g.AddQuickCode(MakeQuickCode(entry.get(), 4, 5, {}));
             g.AddQuickCode(MakeQuickCode(other.get(), 6, 7, {{"", "", "", ""}}));
         },
         "<jov:Name>Trees</jov:Name><jov:QuickCode row=\"4\" column=\"5\"></jov:QuickCode>"
         "<jov:QuickCode row=\"6\" column=\"7\"><jov:CodeDescriptionRef idRef=\"COD1\"/></jov:QuickCode>",
         {"Missing codes from Quick Code"}},
    };
    for (const auto& c : cases) {
        DexQuickCodesGroup group(Wide("Trees"), false);
        c.fill(group);
        std::vector<std::string> warnings;
        const std::string text =
            WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteQuickCodesGroup(group); }, &warnings);
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
}

TEST(OstrelCodesTest, AFailingOutputPassesTheError)
{
    DexCodeDescription entry(Wide("TREE"));
    DexCodeValues code(&entry);
    OstrelTestDocument document; // never opened
    // The code has a valid entry, so the exception comes from the unopened output and not from the
    // values.
    EXPECT_THROW(document.Writer().WriteCodeValues(code, true), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
