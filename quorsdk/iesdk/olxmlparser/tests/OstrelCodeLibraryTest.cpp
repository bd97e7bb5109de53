// Code descriptions and their attribute definitions.

#include "OstrelChildrenText.h"

#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

// Gives the entry a colour in every draw-property slot.
void GiveCodeTestDrawProperties(DexCodeDescription& entry, bool point, bool line, bool area)
{
    // The slots are chosen by the flags; one that is not asked for stays without properties. A
    // case can thus give an entry drawing that does not suit its type.
    if (point) {
        auto properties = std::make_unique<DexDrawPointProperties>();
        // The lowest byte is red and the text starts with red, so 0x0000ff is expected as ff0000.
        // The green used for lines reads the same in both orders and could not show a mix-up.
        properties->SetColor(0x0000ff);
        // Ownership moves to the entry, so the local pointer is empty afterwards and must not be
        // used again.
        entry.SetDrawProperties(IDexDrawProperties::KindPoint, std::move(properties));
    }
    if (line) {
        auto properties = std::make_unique<DexDrawLineProperties>();
        properties->SetColor(0x00ff00);
        entry.SetDrawProperties(IDexDrawProperties::KindLine, std::move(properties));
    }
    if (area) {
        auto properties = std::make_unique<DexDrawAreaProperties>();
        // The area slot is filled so that the cases can show it being dropped: neither the free
        // code nor the line code writes it.
        properties->SetColor(0xff0000);
        entry.SetDrawProperties(IDexDrawProperties::KindArea, std::move(properties));
    }
}

TEST(OstrelCodeDescriptionTest, EntriesWriteTheirWordsAndOnlyTheDrawingTheirTypeCarries)
{
    // A new entry is a free code with the breakline flag, and both are written although nobody set
    // them. The attribute prompt, by contrast, is missing until it is changed.
    const std::string kFreshTail = "<jov:TypeCode>free</jov:TypeCode><jov:DTMCodeFlag>used_breakline</jov:DTMCodeFlag>";
    const struct {
        const char* what;
        std::function<void(DexCodeDescription&)> change;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as created", [](DexCodeDescription&) {}, "<jov:Name>TREE</jov:Name>" + kFreshTail,
         {}},
        {"free code with drawing",
         [](DexCodeDescription& e) { GiveCodeTestDrawProperties(e, true, true, true); },
         "<jov:Name>TREE</jov:Name>" + kFreshTail, {}},
        {"point code with line drawing",
         [](DexCodeDescription& e) {
             // Type 0 is a point code. Its line drawing is left out, as a point has no line to
             // draw.
             e.SetTypeCode(0);
             GiveCodeTestDrawProperties(e, false, true, false);
         },
         "<jov:Name>TREE</jov:Name><jov:TypeCode>point</jov:TypeCode>"
         "<jov:DTMCodeFlag>used_breakline</jov:DTMCodeFlag>",
         {}},
        {"area code with line drawing",
         [](DexCodeDescription& e) {
             // Type 2 is an area code and does write line drawing. Since just the colour was set,
             // the dash style and the width are reported as undefined.
             e.SetTypeCode(2);
             GiveCodeTestDrawProperties(e, false, true, false);
         },
         "<jov:Name>TREE</jov:Name><jov:LineDrawProperties>"
         "<jov:Color>00ff00</jov:Color><jov:DashStyleUndefined>true</jov:DashStyleUndefined><jov:WidthUndefined>true</jov:WidthUndefined></jov:LineDrawProperties>"
         "<jov:TypeCode>area</jov:TypeCode><jov:DTMCodeFlag>used_breakline</jov:DTMCodeFlag>",
         {}},
        {"line code with all drawing",
         [](DexCodeDescription& e) {
             // Type 1 is a line code. Of the three slots it writes point and line, in that order,
             // and leaves out the area.
             e.SetTypeCode(1);
             GiveCodeTestDrawProperties(e, true, true, true);
         },
         "<jov:Name>TREE</jov:Name><jov:PointDrawProperties><jov:Color>ff0000</jov:Color>"
         "<jov:MarkStyleUndefined>true</jov:MarkStyleUndefined></jov:PointDrawProperties>"
         "<jov:LineDrawProperties>"
         "<jov:Color>00ff00</jov:Color><jov:DashStyleUndefined>true</jov:DashStyleUndefined><jov:WidthUndefined>true</jov:WidthUndefined></jov:LineDrawProperties>"
         "<jov:TypeCode>line</jov:TypeCode><jov:DTMCodeFlag>used_breakline</jov:DTMCodeFlag>",
         {}},
        {"monument with layer, description, prompt and flag",
         [](DexCodeDescription& e) {
             e.SetTypeCode(3);
             // Prompt 1 is written as each_node and flag 3 as used_exclusion_area. The description
             // set last still comes before the type, because the order of the elements does not
             // follow the order of the calls.
             e.SetAttribPrompt(1);
             e.SetDtmFlag(3);
             e.SetDescription(Wide("Survey mark"));
         },
         "<jov:Name>TREE</jov:Name><jov:Description>Survey mark</jov:Description>"
         "<jov:TypeCode>monument</jov:TypeCode><jov:TypeAttribPrompt>each_node</jov:TypeAttribPrompt>"
         "<jov:DTMCodeFlag>used_exclusion_area</jov:DTMCodeFlag>",
         {}},
        {"unknown prompt and flag",
         [](DexCodeDescription& e) {
             e.SetTypeCode(0);
             // Numbers without a name fall back to a fixed word and log a warning: prompt 7
             // becomes start and flag -1 becomes unused. The warnings come in the order of the two
             // elements.
             e.SetAttribPrompt(7);
             e.SetDtmFlag(-1);
         },
         "<jov:Name>TREE</jov:Name><jov:TypeCode>point</jov:TypeCode>"
         "<jov:TypeAttribPrompt>start</jov:TypeAttribPrompt><jov:DTMCodeFlag>unused</jov:DTMCodeFlag>",
         {"Unknown attrib prompt type (7)", "Unknown dtm flag (-1)"}},
    };
    for (const auto& c : cases) {
        DexCodeDescription entry(Wide("TREE"));
        c.change(entry);
        // Created anew for each case and before the write, so that it holds the messages of this
        // entry alone when they are compared below.
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteCodeDescription(entry); }), c.expected)
            << c.what;
        EXPECT_EQ(logger.Texts(), c.warnings) << c.what;
    }
}

TEST(OstrelCodeDescriptionTest, AttributesAndLayerComeInTheirPlaces)
{
    // The entry gets the address of the layer, so the layer is declared first and outlives it. The
    // text holds a reference, LAY1, and not the layer's contents.
    DexLayer layer;
    DexCodeDescription entry(Wide("FENCE"));
    entry.SetTypeCode(1);
    entry.SetLayer(&layer);
    // The attributes are added after the type and the layer but written ahead of both, in their
    // own order of adding. The entry takes ownership of them.
    entry.AddAttribute(std::make_unique<DexAttributeDescription>(Wide("Height"), DexAttributeDescription::TypeReal));
    entry.AddAttribute(std::make_unique<DexAttributeDescription>(Wide("Kind"), DexAttributeDescription::TypeString));
    OstrelTestLogger logger;
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteCodeDescription(entry); }),
              "<jov:Name>FENCE</jov:Name>"
              "<jov:AttrDescription><jov:Type>real</jov:Type><jov:Name>Height</jov:Name></jov:AttrDescription>"
              "<jov:AttrDescription><jov:Type>string</jov:Type><jov:Name>Kind</jov:Name></jov:AttrDescription>"
              "<jov:Layer idRef=\"LAY1\"/><jov:TypeCode>line</jov:TypeCode>"
              "<jov:DTMCodeFlag>used_breakline</jov:DTMCodeFlag>");
    EXPECT_TRUE(logger.Texts().empty());
}

TEST(OstrelAttrDescriptionTest, OnlyValuesBesideTheirDefaultsAreWritten)
{
    const struct {
        const char* what;
        int type;
        std::function<void(DexAttributeDescription&)> change;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"real with default lengths", DexAttributeDescription::TypeReal,
         [](DexAttributeDescription& a) {
             // For a real, 18 is the default of both lengths, so setting it explicitly writes
             // nothing. The next case changes the text length to 20, and that one alone appears.
             a.SetTextLength(18);
             a.SetFractLength(18);
         },
         "<jov:Type>real</jov:Type><jov:Name>A</jov:Name>", {}},
        {"real with text length 20", DexAttributeDescription::TypeReal,
         [](DexAttributeDescription& a) { a.SetTextLength(20); },
         "<jov:Type>real</jov:Type><jov:Name>A</jov:Name><jov:TextLength>20</jov:TextLength>", {}},
        {"bool with text length 255 and fraction 2", DexAttributeDescription::TypeBool,
         [](DexAttributeDescription& a) {
             // Other types have other defaults: for a bool both 255 and 2 differ from them and are
             // written.
             a.SetTextLength(255);
             a.SetFractLength(2);
         },
         "<jov:Type>bool</jov:Type><jov:Name>A</jov:Name><jov:TextLength>255</jov:TextLength>"
         "<jov:FractLength>2</jov:FractLength>",
         {}},
        {"list of three", DexAttributeDescription::TypeList,
         [](DexAttributeDescription& a) {
             a.AddListValue(Wide("oak"));
             // The empty value in the middle keeps its place as an empty element, so the list
             // still has three entries when it is read back in order.
             a.AddListValue(Wide(""));
             a.AddListValue(Wide("pine"));
         },
         "<jov:Type>list</jov:Type><jov:Name>A</jov:Name><jov:ListValue>oak</jov:ListValue>"
         "<jov:ListValue></jov:ListValue><jov:ListValue>pine</jov:ListValue>",
         {}},
        {"list values of a text", DexAttributeDescription::TypeString,
         [](DexAttributeDescription& a) { a.AddListValue(Wide("oak")); },
         "<jov:Type>string</jov:Type><jov:Name>A</jov:Name>", {}},
        {"flags, default and range", DexAttributeDescription::TypeInteger,
         [](DexAttributeDescription& a) {
             // Nullable is written when false and AlphaSorted when true, the opposite of what an
             // untouched attribute has. The default and the range are kept as text, even for an
             // integer.
             a.SetNullable(false);
             a.SetAlphaSorted(true);
             a.SetDefaultValue(Wide("5"));
             a.SetRangeMin(Wide("1"));
             a.SetRangeMax(Wide("9"));
         },
         "<jov:Type>integer</jov:Type><jov:Name>A</jov:Name><jov:Nullable>false</jov:Nullable>"
         "<jov:AlphaSorted>true</jov:AlphaSorted><jov:DefaultValue>5</jov:DefaultValue>"
         "<jov:RangeMin>1</jov:RangeMin><jov:RangeMax>9</jov:RangeMax>",
         {}},
        {"date and time with its default length", DexAttributeDescription::TypeDateTime,
         [](DexAttributeDescription&) {}, "<jov:Type>date_time</jov:Type><jov:Name>A</jov:Name>", {}},
        {"unknown type", DexAttributeDescription::TypeString,
         [](DexAttributeDescription& a) { a.SetType(9); },
         "<jov:Type>string</jov:Type><jov:Name>A</jov:Name>", {"Unknown attribute description type (9)"}},
    };
    for (const auto& c : cases) {
        // The type goes in through the constructor, before the case's changes, so the cases start
        // from an attribute of their own type.
        DexAttributeDescription attribute(Wide("A"), c.type);
        c.change(attribute);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteAttrDescription(attribute); }),
                  c.expected)
            << c.what;
        EXPECT_EQ(logger.Texts(), c.warnings) << c.what;
    }
}

} // namespace
} // namespace jov::ie
