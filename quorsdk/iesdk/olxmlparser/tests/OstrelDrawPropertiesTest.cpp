/*
 * Checks which XML text the writer produces for point, line and area draw properties, and when it
 * finds such a record worth writing at all. Each table row fills a fresh record through a lambda,
 * the writer puts it into a newly opened document, and the compact text must equal the expected
 * string exactly, element order included. Explicit values that equal the reader's defaults, such
 * as colour 0 or width 1, are written as nothing, whereas an unset colour gets an Undefined
 * element.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDrawProperties.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

TEST(OstrelDrawPropertiesTest, NewRecordsHoldNothingToWrite)
{
    // A fresh record has its groups unset, and writing it would yield elements such as
    // ColorUndefined, so false here tells a caller not to write at all. The checks also have to
    // accept a null record and count it as nothing to write.
    const DexDrawPointProperties point;
    const DexDrawLineProperties line;
    const DexDrawAreaProperties area;
    EXPECT_FALSE(OstrelXmlElemWriter::HasPointDrawProperties(&point));
    EXPECT_FALSE(OstrelXmlElemWriter::HasLineDrawProperties(&line));
    EXPECT_FALSE(OstrelXmlElemWriter::HasAreaDrawProperties(&area));
    EXPECT_FALSE(OstrelXmlElemWriter::HasPointDrawProperties(nullptr));
    EXPECT_FALSE(OstrelXmlElemWriter::HasLineDrawProperties(nullptr));
    EXPECT_FALSE(OstrelXmlElemWriter::HasAreaDrawProperties(nullptr));
    // Custom symbols by layer alone are not worth a wrapper.
    DexDrawPointProperties symbolsByLayer;
    symbolsByLayer.SetCustomSymbolsByLayer();
    EXPECT_FALSE(OstrelXmlElemWriter::HasPointDrawProperties(&symbolsByLayer));
}

TEST(OstrelDrawPropertiesTest, PointBodies)
{
    // Captured by reference and handed to the records by address, so it has to outlive the loop
    // that runs the cases.
    DexCustomPointSymbol symbol;
    const struct {
        const char* what;
        std::function<void(DexDrawPointProperties&)> fill;
        const char* expected;
        const char* warning;
    } cases[] = {
        {"all by layer", [](DexDrawPointProperties& p) { p.SetAllByLayer(); },
         "<jov:ColorByLayer>true</jov:ColorByLayer><jov:MarkStyleByLayer>true</jov:MarkStyleByLayer>"
         "<jov:CustomSymbolsByLayer>true</jov:CustomSymbolsByLayer>",
         nullptr},
        {"colour and mark",
         [](DexDrawPointProperties& p) {
             // The colour is written as byte pairs from the lowest up: 0x332211 has the low byte
             // 11, then 22, then 33, which gives 112233.
             p.SetColor(0x332211);
             p.SetMarkStyle(7);
         },
         "<jov:Color>112233</jov:Color><jov:MarkStyle>circle</jov:MarkStyle>", nullptr},
        {"black dot by block",
         [](DexDrawPointProperties& p) {
             // For points, by block reaches only the colour. The mark keeps its explicit 0, which
             // is left out as the default, so neither a mark element nor MarkStyleUndefined may
             // appear.
             p.SetMarkStyle(0);
             p.SetAllByBlock();
         },
         "<jov:ColorByBlock>true</jov:ColorByBlock>", nullptr},
        {"unknown mark", [](DexDrawPointProperties& p) { p.SetMarkStyle(40); },
         "<jov:MarkStyle>none</jov:MarkStyle><jov:ColorUndefined>true</jov:ColorUndefined>",
         "Unknown mark style (40)"},
        {"symbols",
         [&symbol](DexDrawPointProperties& p) {
             p.SetColor(0);
             p.SetMarkStyle(34);
             // Equal scales are written once, so 2 and 2 give a single CustomSymbolScale. The
             // second constructor argument, 1, comes out as definedBy code.
             DexCustomSymbolInfo same(&symbol, 1);
             same.SetScale(2, 2);
             p.SetCustomSymbolInfo(same);
             // A second call adds an entry and does not replace the first. Source 0 gets no
             // attribute, and the differing scales 2 and 3 bring out CustomSymbolScaleY. Both
             // entries name SYM1 because they share one symbol.
             DexCustomSymbolInfo both(&symbol, 0);
             both.SetScale(2, 3);
             both.SetRotation(90);
             p.SetCustomSymbolInfo(both);
         },
         "<jov:MarkStyle>custom_mark</jov:MarkStyle><jov:CustomSymbols>"
         "<jov:CustomSymbol><jov:CustomSymbolRef idRef=\"SYM1\" definedBy=\"code\"/>"
         "<jov:CustomSymbolScale>2.000000</jov:CustomSymbolScale></jov:CustomSymbol>"
         "<jov:CustomSymbol><jov:CustomSymbolRef idRef=\"SYM1\"/>"
         "<jov:CustomSymbolRotation>90.000000</jov:CustomSymbolRotation>"
         "<jov:CustomSymbolScale>2.000000</jov:CustomSymbolScale>"
         "<jov:CustomSymbolScaleY>3.000000</jov:CustomSymbolScaleY></jov:CustomSymbol></jov:CustomSymbols>",
         nullptr},
        {"undefined symbol",
         [](DexDrawPointProperties& p) {
             // With no symbol behind it, the entry is still written with an empty CustomSymbolRef,
             // and the warning names source 0 as individual.
             DexCustomSymbolInfo none;
             none.SetDefinedBy(0);
             p.SetCustomSymbolInfo(none);
         },
         "<jov:ColorUndefined>true</jov:ColorUndefined><jov:MarkStyleUndefined>true</jov:MarkStyleUndefined>"
         "<jov:CustomSymbols><jov:CustomSymbol><jov:CustomSymbolRef/></jov:CustomSymbol></jov:CustomSymbols>",
         "Undefined Custom Symbol (individual)"},
    };
    for (const auto& c : cases) {
        // One logger per case keeps the warnings of one case out of the next.
        OstrelTestLogger logger;
        OstrelTestDocument document;
        document.Open();
        DexDrawPointProperties properties;
        c.fill(properties);
        EXPECT_TRUE(OstrelXmlElemWriter::HasPointDrawProperties(&properties)) << c.what;
        document.Writer().WritePointDrawProperties(properties);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
        EXPECT_EQ(logger.Texts(), test::ExpectedOstrelWarnings(c.warning))
            << c.what;
    }
}

TEST(OstrelDrawPropertiesTest, LineBodies)
{
    DexCustomLineStyle style;
    const struct {
        const char* what;
        std::function<void(DexDrawLineProperties&)> fill;
        const char* expected;
    } cases[] = {
        {"width 1 with millimetres",
         [](DexDrawLineProperties& p) {
             // Width 1 is the default and gets no element, and being explicit it gets no
             // WidthUndefined either. Colour and dash style were never set and get theirs.
             p.SetWidth(1);
             p.SetWidthInMm(0.35);
         },
         "<jov:WidthInMm>0.350000</jov:WidthInMm><jov:ColorUndefined>true</jov:ColorUndefined>"
         "<jov:DashStyleUndefined>true</jov:DashStyleUndefined>"},
        {"all by block", [](DexDrawLineProperties& p) { p.SetAllByBlock(); },
         "<jov:ColorByBlock>true</jov:ColorByBlock><jov:DashStyleByBlock>true</jov:DashStyleByBlock>"
         "<jov:WidthByBlock>true</jov:WidthByBlock>"},
        {"explicit everything",
         [&style](DexDrawLineProperties& p) {
             p.SetColor(0x0000ff);
             p.SetDashStyle(3);
             p.SetWidth(4);
             p.SetCustomLineStyle(&style);
             p.SetCustomLineStyleScale(2.5);
         },
         "<jov:Color>ff0000</jov:Color><jov:DashStyle>dash_dot</jov:DashStyle><jov:Width>4</jov:Width>"
         "<jov:CustomLineStyle idRef=\"STY1\"/><jov:CustomLineStyleScale>2.500000</jov:CustomLineStyleScale>"},
        {"by layer, unknown dash left out",
         [](DexDrawLineProperties& p) {
             // The order matters: the dash style set last ends its by-layer mode, so
             // DashStyleByLayer is gone. The value 9 has no word and is left out altogether,
             // unlike an unknown mark, which is written as none.
             p.SetAllByLayer();
             p.SetDashStyle(9);
         },
         "<jov:ColorByLayer>true</jov:ColorByLayer><jov:WidthByLayer>true</jov:WidthByLayer>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        DexDrawLineProperties properties;
        c.fill(properties);
        EXPECT_TRUE(OstrelXmlElemWriter::HasLineDrawProperties(&properties)) << c.what;
        document.Writer().WriteLineDrawProperties(properties);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
    }
}

// Of the area groups only the flood colour shows a by-block mode: SetAllByBlock on a new record
// leaves fill style and transparency unset, and they come out as Undefined elements.
TEST(OstrelDrawPropertiesTest, AreaBodies)
{
    // The records get only the raw pointer from get(), so this owner has to live until the last
    // case has run.
    auto texture = boost::make_shared<DexTexture>(boost::make_shared<DexTextureImage>());
    const struct {
        const char* what;
        std::function<void(DexDrawAreaProperties&)> fill;
        const char* expected;
    } cases[] = {
        {"transparency -1",
         [](DexDrawAreaProperties& p) {
             p.SetFillTransparency(-1);
             p.SetFillStyle(1);
             p.SetColor(0x0a0b0c);
         },
         "<jov:FloodColor>0c0b0a</jov:FloodColor><jov:FillStyle>solid</jov:FillStyle>"
         "<jov:FillTransparency>-1</jov:FillTransparency>"},
        {"all by block", [](DexDrawAreaProperties& p) { p.SetAllByBlock(); },
         "<jov:FillStyleUndefined>true</jov:FillStyleUndefined>"
         "<jov:FillTransparencyUndefined>true</jov:FillTransparencyUndefined>"
         "<jov:FloodColorByBlock>true</jov:FloodColorByBlock>"},
        {"texture, origin without height",
         [&texture](DexDrawAreaProperties& p) {
             // Texture and scale set afterwards do not end the by-layer modes, so both sets of
             // elements appear in the text.
             p.SetAllByLayer();
             p.SetTexture(texture.get());
             p.SetCustomFillScale(3);
             // X and Y are set but no height is given, and the writer then leaves out
             // CustomFillOrigin as a whole.
             DexStation origin(0, 2);
             origin.X = 1;
             origin.Y = 2;
             p.SetCustomFillOrigin(origin);
         },
         "<jov:FloodColorByLayer>true</jov:FloodColorByLayer><jov:FillStyleByLayer>true</jov:FillStyleByLayer>"
         "<jov:FillTransparencyByLayer>true</jov:FillTransparencyByLayer><jov:Texture idRef=\"TEX1\"/>"
         "<jov:CustomFillScale>3.000000</jov:CustomFillScale>"},
        {"origin with unset X and a height",
         [](DexDrawAreaProperties& p) {
             p.SetFillStyle(0);
             DexStation origin(0, 2);
             // DBL_MAX marks the coordinate as unset. Without X, Y is dropped too although it is
             // 2, and the position holds only the height taken from Z, 3.000000000. The primary
             // height 1 becomes the attribute ph with the value g.
             origin.X = DBL_MAX;
             origin.Y = 2;
             origin.Z = 3;
             origin.SetPrimaryHeight(1);
             p.SetCustomFillOrigin(origin);
         },
         "<jov:FloodColorUndefined>true</jov:FloodColorUndefined>"
         "<jov:FillTransparencyUndefined>true</jov:FillTransparencyUndefined>"
         "<jov:CustomFillOrigin ph=\"g\"><jov:Position><jov:Height>3.000000000</jov:Height></jov:Position>"
         "<jov:PointFlags></jov:PointFlags></jov:CustomFillOrigin>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        DexDrawAreaProperties properties;
        c.fill(properties);
        EXPECT_TRUE(OstrelXmlElemWriter::HasAreaDrawProperties(&properties)) << c.what;
        document.Writer().WriteAreaDrawProperties(properties);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
    }
}

} // namespace
} // namespace jov::ie
