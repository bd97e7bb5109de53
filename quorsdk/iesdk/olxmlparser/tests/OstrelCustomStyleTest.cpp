// Custom line styles, point symbols, texture images and textures, and the
// Base64 text of binary data.

#include "OstrelChildrenText.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECustomStyles.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

// Angle unit passed to WriteOstrelChildren for line styles. Under it the angle 90 set in a style
// is written as 100.000000, because 90 / 360 * 400 = 100.
constexpr int kStyleTestGons = 1;

TEST(OstrelPointSymbolTest, ClipModesWriteTheirOwnChildren)
{
    const std::string kHead = "<jov:Name>S</jov:Name>";
    // The text ends with the symbol's own name, so it has to agree with the "S" that the loop at
    // the end of the test gives each symbol.
    const std::string kMissing = "Missing drawing entities in Custom point symbol S";
    const struct {
        const char* what;
        std::function<void(DexCustomPointSymbol&)> change;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as created", [](DexCustomPointSymbol&) {},
         kHead + "<jov:Clip><jov:Mode>no_clip</jov:Mode></jov:Clip>", {kMissing}},
        {"polygon without vertices", [](DexCustomPointSymbol& s) { s.SetClipMode(cmPolygon); },
         kHead + "<jov:Clip><jov:Mode>polygon</jov:Mode><jov:Polygon></jov:Polygon></jov:Clip>", {kMissing}},
        {"polygon skips unset vertices",
         [](DexCustomPointSymbol& s) {
             s.SetClipMode(cmPolygon);
             s.AddVertex(DexPosition2D(1, 2));
             // DBL_MAX in one coordinate is enough to make the vertex count as unset: Y is a plain
             // 5 here, yet the whole Vertex element is left out and the two neighbours keep their
             // order.
             s.AddVertex(DexPosition2D(DBL_MAX, 5));
             s.AddVertex(DexPosition2D(3, 4));
         },
         kHead + "<jov:Clip><jov:Mode>polygon</jov:Mode><jov:Polygon>"
                 "<jov:Vertex><jov:XY><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y></jov:XY></jov:Vertex>"
                 "<jov:Vertex><jov:XY><jov:X>3.000000000</jov:X><jov:Y>4.000000000</jov:Y></jov:XY></jov:Vertex>"
                 "</jov:Polygon></jov:Clip>",
         {kMissing}},
        {"circle of radius 0", [](DexCustomPointSymbol& s) { s.SetClipMode(cmCircle); },
         kHead + "<jov:Clip><jov:Mode>circle</jov:Mode><jov:Radius>0.000000</jov:Radius></jov:Clip>", {kMissing}},
        {"rectangle keeps no radius or polygon",
         [](DexCustomPointSymbol& s) {
             // The radius and the vertex are set on purpose. They would show up in the text if the
             // writer looked at the stored data instead of the clip mode.
             s.SetClipMode(cmRectangle);
             s.SetRadius(2);
             s.AddVertex(DexPosition2D(1, 2));
         },
         kHead + "<jov:Clip><jov:Mode>rectangle</jov:Mode></jov:Clip>", {kMissing}},
        {"unknown mode",
         [](DexCustomPointSymbol& s) {
             // The cast makes a value outside the modes the writer knows. It is written as
             // no_clip, and the number itself goes into the warning. The warnings are compared in
             // order: the one about missing entities comes first, as Entities precede Clip.
             s.SetClipMode(static_cast<DexClipMode>(7));
             s.SetRadius(2);
             s.AddVertex(DexPosition2D(1, 2));
         },
         kHead + "<jov:Clip><jov:Mode>no_clip</jov:Mode></jov:Clip>", {kMissing, "Unknown clip mode (7)"}},
        {"entities and north point",
         [](DexCustomPointSymbol& s) {
             // A definition without a single object silences the warning, so what counts is that a
             // definition is there, not that it draws something. The reference is BLK1, the first
             // block id given out for this text.
             s.SetEntities(boost::make_shared<DexBlockDefinition>());
             // NorthPoint is written here because the flag is set; the cases above leave it as
             // created and expect no such element.
             s.SetNorthPoint(true);
         },
         kHead + "<jov:Entities idRef=\"BLK1\"/><jov:Clip><jov:Mode>no_clip</jov:Mode></jov:Clip>"
                 "<jov:NorthPoint>true</jov:NorthPoint>",
         {}},
    };
    for (const auto& c : cases) {
        DexCustomPointSymbol symbol;
        symbol.SetName(Wide("S"));
        // The change runs after the name is set and before the write, so a case states just what
        // differs from a symbol as created.
        c.change(symbol);
        // The logger has to exist before the write, since the warnings are raised while the
        // children are written. A new one for each case keeps the warnings of one case out of the
        // next.
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WritePointSymbol(symbol); }), c.expected)
            << c.what;
        EXPECT_EQ(logger.Texts(), c.warnings) << c.what;
    }
}

TEST(OstrelLineStyleTest, CommonChildrenThenEntitiesLengthAndRepeat)
{
    const struct {
        const char* what;
        std::function<void(DexCustomLineStyle&)> change;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as created", [](DexCustomLineStyle&) {},
         "<jov:Name>L</jov:Name><jov:PatternLength>0.000000</jov:PatternLength>",
         {"Missing drawing entities in Custom line style L"}},
        {"everything set",
         [](DexCustomLineStyle& s) {
             // The ampersand checks the escaping of text content: it has to arrive as &amp; in the
             // Description element.
             s.SetDescription(Wide("Fence & rail"));
             s.SetScalable(true);
             s.SetScaleFactor(2.5);
             // Given in degrees and written in the unit of kStyleTestGons, hence 100.000000 in the
             // expected text.
             s.SetRotationAngle(90);
             s.SetEntities(boost::make_shared<DexBlockDefinition>());
             s.SetPatternLength(1.25);
             // A style as created writes no Repeatable element, so false is the value that has to
             // be stated. PatternLength differs: it is written even when it is 0.
             s.SetRepeatable(false);
         },
         "<jov:Name>L</jov:Name><jov:Description>Fence &amp; rail</jov:Description>"
         "<jov:Scalable>true</jov:Scalable><jov:ScaleFactor>2.500000</jov:ScaleFactor>"
         "<jov:RotationAngle>100.000000</jov:RotationAngle><jov:Entities idRef=\"BLK1\"/>"
         "<jov:PatternLength>1.250000</jov:PatternLength><jov:Repeatable>false</jov:Repeatable>",
         {}},
        {"scale 1 and no rotation",
         [](DexCustomLineStyle& s) {
             // A factor of 1 and an angle of 0 change nothing in the drawing, and the writer
             // treats them like values that were not set: neither ScaleFactor nor RotationAngle
             // appears.
             s.SetScaleFactor(1.0);
             s.SetRotationAngle(0.0);
             s.SetEntities(boost::make_shared<DexBlockDefinition>());
         },
         "<jov:Name>L</jov:Name><jov:Entities idRef=\"BLK1\"/><jov:PatternLength>0.000000</jov:PatternLength>", {}},
    };
    for (const auto& c : cases) {
        DexCustomLineStyle style;
        style.SetName(Wide("L"));
        c.change(style);
        OstrelTestLogger logger;
        // With LinearUnitNotSet the pattern length goes out as stored, 1.25 as 1.250000, while the
        // angle unit still converts the rotation.
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteLineStyle(style); },
                                      OstrelXmlWriter::LinearUnitNotSet, kStyleTestGons),
                  c.expected)
            << c.what;
        EXPECT_EQ(logger.Texts(), c.warnings) << c.what;
    }
}

TEST(OstrelTextureTest, ImagesWriteTheirBytesAndTexturesReferToThem)
{
    // The item element as the exporter opens it, around the contents.
    const auto writeItem = [](OstrelXmlElemWriter& w, const DexTextureImage& image) {
        XmlTag tag(Wide("jov:TextureImage"));
        // The id belongs to the image object: asking again for the same address in the same text
        // gives the same id, which is what lets a texture refer to the image. Each call of
        // WriteOstrelChildren counts afresh, so both images below are TEI1 in their own text.
        tag.AddAttribute(Wide("id"), w.GetIdGenerator().GetId(42, &image, false));
        tag.AddAttribute(Wide("Format"), OstrelXmlElemWriter::ImageFormatWord(unsigned(image.GetFormat())));
        w.WriteStartTag(tag, false, false);
        w.WriteTextureImage(image);
        w.WriteEndTag(Wide("jov:TextureImage"));
    };
    const auto empty = boost::make_shared<DexTextureImage>();
    // Without bytes the Data element is left out altogether, not written empty; the format is
    // still stated in the attribute.
    empty->SetData(ifPng, {});
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { writeItem(w, *empty); }),
              "<jov:TextureImage id=\"TEI1\" Format=\"png\"></jov:TextureImage>");
    const auto image = boost::make_shared<DexTextureImage>();
    // Four bytes give one full Base64 group and one padded group: "abc" becomes YWJj and the
    // remaining "d" becomes ZA==.
    image->SetData(ifJpeg, {'a', 'b', 'c', 'd'});
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { writeItem(w, *image); }),
              "<jov:TextureImage id=\"TEI1\" Format=\"jpeg\"><jov:Data>YWJjZA==</jov:Data></jov:TextureImage>");

    DexTexture texture(image);
    texture.SetName(Wide("Grass"));
    // A null image is allowed here. Such a texture still gets its name written, but no ImageRef,
    // and the log names it.
    DexTexture bare{boost::shared_ptr<DexTextureImage>()};
    bare.SetName(Wide("Sand"));
    OstrelTestLogger logger;
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) {
                  // The image and both textures pass through one writer and so share its ids,
                  // which is why the ImageRef of "Grass" repeats the TEI1 of the item.
                  writeItem(w, *image);
                  w.WriteTexture(texture);
                  w.WriteTexture(bare);
              }),
              "<jov:TextureImage id=\"TEI1\" Format=\"jpeg\"><jov:Data>YWJjZA==</jov:Data></jov:TextureImage>"
              "<jov:Name>Grass</jov:Name><jov:ImageRef idRef=\"TEI1\"/><jov:Name>Sand</jov:Name>");
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{"Missing image in Texture Sand"});
}

// The writer encodes binary data a slice at a time; whatever the size, the
// text is the one the XML writer makes of the whole data at once.
TEST(OstrelBinaryTest, SlicedBase64EqualsTheWholeEncoding)
{
    // Sizes 0 to 4 cover empty data, both padding lengths and a full group. 49152 is 3 * 16384 and
    // encodes without padding; 49151 leaves two bytes over and ends in one "=", 49153 leaves one
    // and ends in two. 250000 is large enough to go well past those sizes.
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(4),
                                   std::size_t(49151), std::size_t(49152), std::size_t(49153), std::size_t(250000)}) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 131 + i / 7);
        OstrelTestDocument sliced;
        sliced.Open();
        sliced.Writer().WriteStartTag(Wide("jov:Image"));
        sliced.Writer().WriteBinary(Wide("jov:Data"), bytes);
        sliced.Writer().WriteEndTag(Wide("jov:Image"));
        OstrelTestDocument whole;
        whole.Open();
        // The type has to be XmlWriter, so that the call below names the plain WriteBinary. With
        // auto& both documents would be written by the same function and the comparison would
        // prove nothing.
        XmlWriter& plain = whole.Writer();
        plain.WriteStartTag(Wide("jov:Image"));
        plain.WriteBinary(Wide("jov:Data"), bytes);
        plain.WriteEndTag(Wide("jov:Image"));
        EXPECT_EQ(sliced.Finish(), whole.Finish()) << size;
    }
}

} // namespace
} // namespace jov::ie
