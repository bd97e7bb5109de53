/*
 * Feeds small XML fragments to the reader and checks the objects its listener receives, the
 * messages reported and the references still waiting. Draw properties are tested through a layer,
 * whose slots 0, 1 and 2 hold the point, line and area records; an empty property element there
 * gives explicit defaults and not unset values. References to custom symbols may come before the
 * symbol and are filled in later, whereas a texture needs its image first. When the listener
 * refuses an object, the references that object had asked for must be withdrawn.
 */
#include "OstrelKeepingReader.h"

#include "ieObjects/IEDrawProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelKeepingReader;
using test::Wide;

// Wraps the text in one layer with the id LAY1 and the name L; the name returns in the message
// expected when the layer is refused. The text goes in unescaped, so it must be well-formed XML,
// and it may hold several property elements in a row.
std::string OstrelLayerWith(const std::string& properties)
{
    return "<jov:Layers><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name>" + properties + "</jov:Layer></jov:Layers>";
}

// Reads each case's content as the draw properties of a layer's slot and
// checks what came of it.
template <class Properties, class Cases>
void RunOstrelDrawCases(const Cases& cases, const std::string& tag, int kind)
{
    // The kind picks the layer's slot and must fit Properties, 0 for points and 1 for lines; with
    // a mismatch the dynamic_cast gives null. A failed ASSERT leaves this function at once, so the
    // remaining cases do not run.
    for (const auto& entry : cases) {
        // A new reader per case, because layers and messages gather in it and the size check below
        // counts on exactly one layer.
        OstrelKeepingReader read;
        read.Read(OstrelLayerWith("<" + tag + ">" + entry.content + "</" + tag + ">"));
        ASSERT_EQ(read.listener.layers.size(), 1u) << entry.what;
        const auto* properties = dynamic_cast<const Properties*>(read.listener.layers[0]->GetDrawProperties(kind));
        ASSERT_NE(properties, nullptr) << entry.what;
        entry.check(*properties);
        // The whole list is compared, in order, so a case with no messages also proves that
        // nothing was reported.
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// The record is reached through a layer kept in the reader's listener, so use the pointer only
// while the reader lives. Null means that no layer arrived or that slot 0 holds no point record,
// and callers have to test for it.
DexDrawPointProperties* OstrelPointsOf(const OstrelKeepingReader& read)
{
    return read.listener.layers.empty()
               ? nullptr
               : dynamic_cast<DexDrawPointProperties*>(read.listener.layers[0]->GetDrawProperties(0));
}

DexDrawLineProperties* OstrelLinesOf(const OstrelKeepingReader& read)
{
    return read.listener.layers.empty()
               ? nullptr
               : dynamic_cast<DexDrawLineProperties*>(read.listener.layers[0]->GetDrawProperties(1));
}

// Unset means that none of the three modes holds. A false result from GetColor is not enough, as
// by layer and by block have to be ruled out as well.
bool OstrelColorUnset(const DexDrawPropertiesBase& properties)
{
    DexColor color = 0;
    return !properties.GetColor(color) && !properties.IsColorByLayer() && !properties.IsColorByBlock();
}

// The cases fix the precedence within one group: an undefined flag beats a colour given beside it,
// and by layer beats by block with a warning.
TEST(OstrelDrawReadTest, PointPropertiesFollowTheirModes)
{
    using Check = std::function<void(const DexDrawPointProperties&)>;
    const struct {
        const char* what;
        const char* content;
        Check check;
        std::vector<std::string> messages;
    } cases[] = {
        {"empty: colour 0 and dot, both explicit", "",
         [](const DexDrawPointProperties& p) {
             // Starting at 7 shows that the getters really store the 0, as an untouched variable
             // would fail the check.
             DexColor color = 7;
             DexMarkStyle mark = 7;
             EXPECT_TRUE(p.GetColor(color));
             EXPECT_EQ(color, 0u);
             EXPECT_TRUE(p.GetMarkStyle(mark));
             EXPECT_EQ(mark, 0);
             EXPECT_EQ(p.GetCustomSymbolCount(), 0);
             EXPECT_FALSE(p.IsCustomSymbolsByLayer());
         },
         {}},
        {"undefined colour beside a colour stays unset",
         "<jov:Color>00FF00</jov:Color><jov:ColorUndefined>true</jov:ColorUndefined>",
         [](const DexDrawPointProperties& p) { EXPECT_TRUE(OstrelColorUnset(p)); }, {}},
        {"by layer and by block: by layer with one warning",
         "<jov:ColorByLayer>true</jov:ColorByLayer><jov:ColorByBlock>true</jov:ColorByBlock>",
         [](const DexDrawPointProperties& p) { EXPECT_TRUE(p.IsColorByLayer()); },
         {"Point draw property has both color by layer and color by block"}},
        {"colour pairs from the low byte up", "<jov:Color>0000FF</jov:Color>",
         [](const DexDrawPointProperties& p) {
             // The pairs 00, 00 and FF fill the bytes from the lowest up, so FF lands in the
             // third: 255 * 65536 = 16711680. The writer puts out its pairs in the same order.
             DexColor color = 0;
             EXPECT_TRUE(p.GetColor(color));
             EXPECT_EQ(color, 16711680u);
         },
         {}},
        {"mark words are case-sensitive", "<jov:MarkStyle>Dot</jov:MarkStyle>",
         [](const DexDrawPointProperties& p) {
             // An unknown word still leaves an explicit mark, with the value 35 and not the
             // default 0, and the message quotes the word.
             DexMarkStyle mark = 0;
             EXPECT_TRUE(p.GetMarkStyle(mark));
             EXPECT_EQ(mark, 35);
         },
         {"Unknown mark style string (Dot)"}},
        {"symbols by layer read no symbols",
         "<jov:CustomSymbolsByLayer>true</jov:CustomSymbolsByLayer><jov:CustomSymbols><jov:CustomSymbol>"
         "<jov:CustomSymbolRef idRef=\"SYM1\"/></jov:CustomSymbol></jov:CustomSymbols>",
         [](const DexDrawPointProperties& p) {
             // By layer wins over the list, so the reference to SYM1 leaves no entry behind and
             // causes no message.
             EXPECT_TRUE(p.IsCustomSymbolsByLayer());
             EXPECT_EQ(p.GetCustomSymbolCount(), 0);
         },
         {}},
        {"an entry keeps its scale as scale Y and its definition source",
         "<jov:CustomSymbols><jov:CustomSymbol><jov:CustomSymbolRef definedBy=\"code\"/>"
         "<jov:CustomSymbolRotation>90</jov:CustomSymbolRotation><jov:CustomSymbolScale>2.5</jov:CustomSymbolScale>"
         "</jov:CustomSymbol></jov:CustomSymbols>",
         [](const DexDrawPointProperties& p) {
             // This ASSERT leaves only the lambda, but it keeps the lines below from using an
             // entry that does not exist.
             ASSERT_EQ(p.GetCustomSymbolCount(), 1);
             const DexCustomSymbolInfo* entry = p.GetCustomSymbol(0);
             // Without an idRef there is no symbol, yet the entry is kept. The source word code is
             // read as 1, and the single scale 2.5 counts for Y too, which matches the writer,
             // where equal scales are written once.
             EXPECT_EQ(entry->GetSymbol(), nullptr);
             EXPECT_EQ(entry->GetDefinedBy(), 1);
             EXPECT_DOUBLE_EQ(entry->GetRotation(), 90.0);
             EXPECT_DOUBLE_EQ(entry->GetScale(), 2.5);
             EXPECT_DOUBLE_EQ(entry->GetScaleY(), 2.5);
         },
         {}},
    };
    RunOstrelDrawCases<DexDrawPointProperties>(cases, "jov:PointDrawProperties", 0);
}

TEST(OstrelDrawReadTest, LinePropertiesFollowTheirModes)
{
    using Check = std::function<void(const DexDrawLineProperties&)>;
    // Builds a check for one expected width; the inner lambda copies the number because the
    // argument is gone by the time the check runs. The cases pin the upper limit at 100: that
    // width is kept, while 101 and 255, like 0, fall back to 1 without a message.
    const auto widthIs = [](int expected) {
        return [expected](const DexDrawLineProperties& p) {
            std::uint8_t width = 0;
            EXPECT_TRUE(p.GetWidth(width));
            EXPECT_EQ(int(width), expected);
        };
    };
    const struct {
        const char* what;
        const char* content;
        Check check;
        std::vector<std::string> messages;
    } cases[] = {
        {"empty: colour 0, solid, width 1, all explicit, style scale 1", "",
         [](const DexDrawLineProperties& p) {
             // Width starts at 0 and the others at 7, so that each differs from the default it
             // must receive.
             DexColor color = 7;
             DexDashStyle dash = 7;
             std::uint8_t width = 0;
             EXPECT_TRUE(p.GetColor(color));
             EXPECT_EQ(color, 0u);
             EXPECT_TRUE(p.GetDashStyle(dash));
             EXPECT_EQ(dash, 0);
             EXPECT_TRUE(p.GetWidth(width));
             EXPECT_EQ(width, 1);
             EXPECT_DOUBLE_EQ(p.GetCustomLineStyleScale(), 1.0);
         },
         {}},
        {"width 0", "<jov:Width>0</jov:Width>", widthIs(1), {}},
        {"width 100", "<jov:Width>100</jov:Width>", widthIs(100), {}},
        {"width 101", "<jov:Width>101</jov:Width>", widthIs(1), {}},
        {"width 255", "<jov:Width>255</jov:Width>", widthIs(1), {}},
        {"undefined width with millimetres", "<jov:WidthUndefined>true</jov:WidthUndefined><jov:WidthInMm>0.35</jov:WidthInMm>",
         [](const DexDrawLineProperties& p) {
             // Undefined does not win here as it does for the colour: the record ends with an
             // explicit width of 1 and the millimetres beside it. The writer turns such a pair
             // back into WidthInMm alone.
             std::uint8_t width = 0;
             double millimetres = 0;
             EXPECT_TRUE(p.GetWidth(width));
             EXPECT_EQ(width, 1);
             EXPECT_TRUE(p.GetWidthInMm(millimetres));
             EXPECT_DOUBLE_EQ(millimetres, 0.35);
         },
         {}},
        {"millimetres by block are ignored",
         "<jov:WidthByBlock>true</jov:WidthByBlock><jov:WidthInMm>0.35</jov:WidthInMm>",
         [](const DexDrawLineProperties& p) { EXPECT_TRUE(p.IsWidthByBlock()); }, {}},
        {"every group by layer and by block",
         "<jov:ColorByLayer>true</jov:ColorByLayer><jov:ColorByBlock>true</jov:ColorByBlock>"
         "<jov:DashStyleByLayer>true</jov:DashStyleByLayer><jov:DashStyleByBlock>true</jov:DashStyleByBlock>"
         "<jov:WidthByLayer>true</jov:WidthByLayer><jov:WidthByBlock>true</jov:WidthByBlock>",
         [](const DexDrawLineProperties& p) {
             // Each group is settled on its own, so three conflicts in one element give three
             // messages, in the order colour, style, width.
             EXPECT_TRUE(p.IsColorByLayer());
             EXPECT_TRUE(p.IsDashStyleByLayer());
             EXPECT_TRUE(p.IsWidthByLayer());
         },
         {"Line draw property has both color by layer and color by block",
          "Line draw property has both style by layer and style by block",
          "Line draw property has both width by layer and width by block"}},
        {"unknown dash word", "<jov:DashStyle>dashed</jov:DashStyle>",
         [](const DexDrawLineProperties& p) {
             // An unknown dash word falls back to the default 0, unlike an unknown mark word,
             // which gives 35.
             DexDashStyle dash = 7;
             EXPECT_TRUE(p.GetDashStyle(dash));
             EXPECT_EQ(dash, 0);
         },
         {"Unknown dash style string (dashed)"}},
    };
    RunOstrelDrawCases<DexDrawLineProperties>(cases, "jov:LineDrawProperties", 1);
}

TEST(OstrelDrawReadTest, EmptyAreaPropertiesAreExplicitDefaults)
{
    OstrelKeepingReader read;
    // An element without content still creates a record, in slot 2. Fill style 0, which the writer
    // leaves out when it is explicit, therefore comes back as the same explicit value.
    read.Read(OstrelLayerWith("<jov:AreaDrawProperties/>"));
    ASSERT_EQ(read.listener.layers.size(), 1u);
    const auto* area = dynamic_cast<DexDrawAreaProperties*>(read.listener.layers[0]->GetDrawProperties(2));
    ASSERT_NE(area, nullptr);
    DexColor color = 7;
    DexFillStyle fill = 7;
    std::int16_t transparency = 7;
    EXPECT_TRUE(area->GetColor(color));
    EXPECT_EQ(color, 0u);
    EXPECT_TRUE(area->GetFillStyle(fill));
    EXPECT_EQ(fill, 0);
    EXPECT_TRUE(area->GetFillTransparency(transparency));
    EXPECT_EQ(transparency, 0);
    EXPECT_DOUBLE_EQ(area->GetCustomFillScale(), 1.0);
    EXPECT_DOUBLE_EQ(area->GetCustomFillRotation(), 0.0);
    EXPECT_TRUE(read.Messages().empty());
}

// One number serves for both id and name, so 3 gives SYM3 with the name S3. The clip mode is
// no_clip because polygon would require a jov:Polygon child.
std::string OstrelPointSymbolText(int number)
{
    const std::string n = std::to_string(number);
    return "<jov:PointSymbol id=\"SYM" + n + "\"><jov:Name>S" + n +
           "</jov:Name><jov:Entities idRef=\"BLK1\"/><jov:Clip><jov:Mode>no_clip</jov:Mode></jov:Clip>"
           "</jov:PointSymbol>";
}

TEST(OstrelDrawReadTest, SymbolEntriesGetTheSymbolsDefinedLater)
{
    // The layer stands before the styles in this document, so no symbol is known when the entries
    // are read and each reference has to wait for its definition.
    OstrelKeepingReader read;
    std::string entries;
    // The references run 3, 1, 2 and the definitions 1, 2, 3, so a reader that filled the entries
    // in order of arrival would mix them up.
    for (int number : {3, 1, 2}) {
        entries += "<jov:CustomSymbol><jov:CustomSymbolRef idRef=\"SYM" + std::to_string(number) +
                   "\"/></jov:CustomSymbol>";
    }
    EXPECT_EQ(read.Read(OstrelLayerWith("<jov:PointDrawProperties><jov:CustomSymbols>" + entries +
                                        "</jov:CustomSymbols></jov:PointDrawProperties>") +
                        "<jov:CustomStyles><jov:CustomPoints>" + OstrelPointSymbolText(1) + OstrelPointSymbolText(2) +
                        OstrelPointSymbolText(3) + "</jov:CustomPoints></jov:CustomStyles>"),
              42);
    const DexDrawPointProperties* properties = OstrelPointsOf(read);
    ASSERT_NE(properties, nullptr);
    ASSERT_EQ(properties->GetCustomSymbolCount(), 3);
    ASSERT_EQ(read.listener.symbols.size(), 3u);
    // The listener holds the symbols in order of definition: entry 0 asked for SYM3, found at
    // index 2, entry 1 for SYM1 at index 0, and entry 2 for SYM2 at index 1. Comparing addresses
    // proves that the entries point to the listener's own objects and not to copies.
    EXPECT_EQ(properties->GetCustomSymbol(0)->GetSymbol(), read.listener.symbols[2].get());
    EXPECT_EQ(properties->GetCustomSymbol(1)->GetSymbol(), read.listener.symbols[0].get());
    EXPECT_EQ(properties->GetCustomSymbol(2)->GetSymbol(), read.listener.symbols[1].get());
}

// Covers what survives a faulty style. A texture read before its image is dropped while the image
// stays; an unknown format costs only a message, but missing data costs the image.
TEST(OstrelDrawReadTest, StylesAndTheirFailures)
{
    // AQID is the Base64 form of the bytes 1, 2 and 3, which the loop looks for in the image that
    // was kept.
    const std::string image = "<jov:TextureImage id=\"TEI1\" Format=\"png\"><jov:Data>AQID</jov:Data></jov:TextureImage>";
    const std::string texture =
        "<jov:Texture id=\"TEX1\"><jov:Name>T</jov:Name><jov:ImageRef idRef=\"TEI1\"/></jov:Texture>";
    // The group is the element that holds one sort of style, such as jov:Textures. The body may
    // hold several definitions, and their order is part of what is tested.
    const auto styles = [](const std::string& group, const std::string& body) {
        return "<jov:CustomStyles><" + group + ">" + body + "</" + group + "></jov:CustomStyles>";
    };
    const std::string lineStyle = "<jov:LineStyle id=\"STY1\"><jov:Name>D</jov:Name><jov:Entities idRef=\"BLK1\"/>"
                                  "<jov:PatternLength>2.5</jov:PatternLength></jov:LineStyle>";
    const struct {
        const char* what;
        std::string document;
        const char* refuse;
        std::size_t textures;
        std::size_t textureImages;
        std::vector<std::string> messages;
    } cases[] = {
        {"an image before its texture", styles("jov:Textures", image + texture), "", 1, 1, {}},
        {"a texture before its image", styles("jov:Textures", texture + image), "", 0, 1,
         {"Image TEI1 not found for Texture TEX1"}},
        {"an unknown image format keeps the image",
         styles("jov:Textures", "<jov:TextureImage id=\"TEI1\" Format=\"webp\"><jov:Data>AQID</jov:Data></jov:TextureImage>"),
         "", 0, 1, {"Unknown image format string (webp)"}},
        {"an image without data", styles("jov:Textures", "<jov:TextureImage id=\"TEI1\" Format=\"png\"/>"), "", 0, 0,
         {"Data not found for Texture image TEI1"}},
        {"a refused line style", styles("jov:CustomLines", lineStyle), "lineStyle", 0, 0, {"Bad line style (STY1)"}},
        {"a polygon clip without its polygon",
         styles("jov:CustomPoints", "<jov:PointSymbol id=\"SYM1\"><jov:Name>S</jov:Name><jov:Entities idRef=\"BLK1\"/>"
                                    "<jov:Clip><jov:Mode>polygon</jov:Mode></jov:Clip></jov:PointSymbol>"),
         "", 0, 0, {"Required child jov:Polygon not found for element jov:Clip"}},
    };
    for (const auto& entry : cases) {
        OstrelKeepingReader read;
        // The refusal has to be entered before reading, because the listener is asked while the
        // document is being read.
        read.listener.refused.insert(entry.refuse);
        read.Read(entry.document);
        EXPECT_EQ(read.listener.textures.size(), entry.textures) << entry.what;
        EXPECT_EQ(read.listener.textureImages.size(), entry.textureImages) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        // Cases that expect no image skip the data check, which would otherwise index an empty
        // list.
        if (!read.listener.textureImages.empty()) {
            EXPECT_EQ(read.listener.textureImages[0]->GetData(), (std::vector<std::uint8_t>{1, 2, 3})) << entry.what;
        }
    }
}

TEST(OstrelDrawReadTest, AReferenceToARefusedStyleStaysUnsolved)
{
    OstrelKeepingReader read;
    // The style is read first and refused, so STY1 never becomes available to the layer that
    // follows.
    read.listener.refused.insert("lineStyle");
    read.Read("<jov:CustomStyles><jov:CustomLines><jov:LineStyle id=\"STY1\"><jov:Name>D</jov:Name>"
              "<jov:Entities idRef=\"BLK1\"/><jov:PatternLength>2</jov:PatternLength></jov:LineStyle>"
              "</jov:CustomLines></jov:CustomStyles>" +
              OstrelLayerWith("<jov:LineDrawProperties><jov:CustomLineStyle idRef=\"STY1\"/></jov:LineDrawProperties>"));
    const DexDrawLineProperties* properties = OstrelLinesOf(read);
    ASSERT_NE(properties, nullptr);
    // The record itself survives with a null style, so a missing style does not cost the layer its
    // line properties.
    EXPECT_EQ(properties->GetCustomLineStyle(), nullptr);
    // The refused style took back its own reference to its entities.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 1u);
}

TEST(OstrelDrawReadTest, AFailedLayerTakesBackTheReferencesOfItsProperties)
{
    OstrelKeepingReader read;
    // Refusing the layer also discards its line and area records, which have asked for STY1 and
    // TEX1 by then.
    read.listener.refused.insert("layer");
    read.Read(OstrelLayerWith("<jov:LineDrawProperties><jov:CustomLineStyle idRef=\"STY1\"/></jov:LineDrawProperties>"
                              "<jov:AreaDrawProperties><jov:Texture idRef=\"TEX1\"/></jov:AreaDrawProperties>"));
    EXPECT_EQ(read.Messages(), std::vector<std::string>{"Layer L not added"});
    // Both requests must be gone. A count of 2 would mean that they outlived the layer whose
    // records they were to fill.
    EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
}

} // namespace
} // namespace jov::ie
