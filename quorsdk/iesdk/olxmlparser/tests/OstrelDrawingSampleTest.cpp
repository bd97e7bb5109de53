// One document holding a sample of the code library, custom styles,
// textures, regions, surfaces and images: well formed, and every reference
// names an id of the document.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IESurface.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;

// The section and one item with "id", its children written by `write`.
void WriteDrawingSampleSection(OstrelXmlElemWriter& writer, const char* section, const char* item, int code,
                               const void* object, const std::function<void()>& write)
{
    writer.WriteStartTag(Wide(section));
    // The id is made from the item's code and the object's address. A record that refers to this
    // object therefore matches only if it asks for the id of the same object, not of an equal
    // copy.
    writer.WriteStartTag(Wide(item), Wide("id"), writer.GetIdGenerator().GetId(code, object, false), false, false);
    write();
    writer.WriteEndTag(Wide(item));
    writer.WriteEndTag(Wide(section));
}

TEST(OstrelDrawingSampleTest, EveryFamilyWritesAWellFormedDocument)
{
    DexLayer layer;
    // The names here and below carry markup characters (&, <, >, and both quotes). Written raw,
    // the ampersands and opening angle brackets would break the parse at the end of the test.
    layer.SetName(Wide("Ground & <works>"));

    DexCodeDescription code(Wide("EP\"1\""));
    code.SetTypeCode(2);
    code.SetLayer(&layer);
    auto attribute = std::make_unique<DexAttributeDescription>(Wide("Kind"), DexAttributeDescription::TypeList);
    attribute->AddListValue(Wide("a<b"));
    code.AddAttribute(std::move(attribute));

    DexCustomPointSymbol symbol;
    symbol.SetName(Wide("Sym'1'"));
    symbol.SetClipMode(cmPolygon);
    symbol.AddVertex(DexPosition2D(1, 2));
    // Shared, because the texture keeps the image and the image is also written as an element of
    // its own. Its id is taken from image.get(), the object the texture was built on.
    const auto image = boost::make_shared<DexTextureImage>();
    // Bytes such as 1, 2 and 3 are not allowed as characters in XML 1.0, so the data must be
    // encoded as text for the document to stay well formed.
    image->SetData(ifPng, {1, 2, 3, 250, 251});
    DexTexture texture(image);
    texture.SetName(Wide("Grass"));

    DexSurface surface;
    surface.SetName(Wide("Top & bottom"));
    surface.SetLayer(&layer);
    surface.AddPoint(DexPosition3D(1, 2, 3));
    surface.AddPoint(DexPosition3D(4, 5, 6));
    surface.AddPoint(DexPosition3D(7, 8, 9));
    // The corners are zero-based indices into the surface's points, so 0, 1 and 2 need the three
    // points added above.
    surface.AddTriangle(DexTriangle{{0, 1, 2}, true});

    DexRegion region;
    region.SetName(Wide("Cut <A>"));
    region.SetRegionType(1);
    region.SetLayer(&layer);
    region.AddVertex(DexPositionWithBulge(1, 2, 3, 0));
    // The region is written before this surface, so its reference points forward in the document.
    // That works because references are resolved only after the whole text has been parsed.
    region.SetSurface(false, &surface);

    DexBackgroundImage background;
    background.SetName(Wide("Map & more"));
    background.SetLayer(&layer);
    background.SetWorldPlacement(1, 1, 10, 0);

    OstrelTestDocument document;
    // Must come before any write: a document that was never opened refuses them, as the next test
    // shows.
    document.Open();
    OstrelXmlElemWriter& w = document.Writer();
    ASSERT_TRUE(w.WriteRootAttributes());
    // Set before the first record, so that the whole sample is written under one setting.
    w.SetLinearUnits(2);
    WriteDrawingSampleSection(w, "jov:Layers", "jov:Layer", 22, &layer, [&] { w.WriteLayer(layer); });
    WriteDrawingSampleSection(w, "jov:CodeDescriptions", "jov:CodeDescription", 1, &code,
                              [&] { w.WriteCodeDescription(code); });
    WriteDrawingSampleSection(w, "jov:CustomPoints", "jov:PointSymbol", 40, &symbol,
                              [&] { w.WritePointSymbol(symbol); });
    // Written out by hand because this section holds two items with different codes, while
    // WriteDrawingSampleSection writes one item to a section.
    w.WriteStartTag(Wide("jov:Textures"));
    w.WriteStartTag(Wide("jov:TextureImage"), Wide("id"), w.GetIdGenerator().GetId(42, image.get(), false), false,
                    false);
    w.WriteTextureImage(*image);
    w.WriteEndTag(Wide("jov:TextureImage"));
    w.WriteStartTag(Wide("jov:Texture"), Wide("id"), w.GetIdGenerator().GetId(43, &texture, false), false, false);
    w.WriteTexture(texture);
    w.WriteEndTag(Wide("jov:Texture"));
    w.WriteEndTag(Wide("jov:Textures"));
    WriteDrawingSampleSection(w, "jov:Regions", "jov:Region", 35, &region, [&] { w.WriteRegion(region); });
    WriteDrawingSampleSection(w, "jov:Surfaces", "jov:Surface", 24, &surface, [&] { w.WriteSurface(surface); });
    w.WriteStartTag(Wide("jov:BackgroundImages"));
    // This call makes the id itself from the object and the code 50, so there is no separate GetId
    // call.
    w.WriteStartTagWithId(Wide("jov:BkgImage"), &background, 50, false, nullptr);
    w.WriteImage(background);
    w.WriteEndTag(Wide("jov:BkgImage"));
    w.WriteEndTag(Wide("jov:BackgroundImages"));

    const std::string whole = document.Finish();
    test::OstrelIdCensus census;
    // The parse returns an error text, empty on success, and fills the census with the ids and
    // references it meets.
    EXPECT_EQ(test::ParseOstrelDocument(whole, census), "");
    test::ExpectOstrelReferencesResolve(census);
    // One id for each object written: layer, code description, point symbol, texture image,
    // texture, region, surface and background image. An object that lost its id, or an extra one,
    // changes the count.
    EXPECT_EQ(census.ids.size(), 8u);
}

// None of the writers may swallow the output's exception and go on.
TEST(OstrelDrawingSampleTest, AFailingOutputPassesTheError)
{
    DexCodeDescription code(Wide("C"));
    DexAttributeDescription attribute(Wide("A"), DexAttributeDescription::TypeString);
    DexCustomLineStyle style;
    DexCustomPointSymbol symbol;
    const auto image = boost::make_shared<DexTextureImage>();
    image->SetData(ifPng, {1, 2, 3});
    DexTexture texture(image);
    DexRegion region;
    // Gives the bounding writer something to write. The flag true is the same one passed to
    // WriteRegionBounding below.
    region.SetBound(true, DexRegionBound{1.0, Wide("CL"), DexRegionBound::SideLeft});
    DexSurface surface;
    surface.AddPoint(DexPosition3D(1, 2, 3));
    // All three corners use the single point 0. The triangle is flat, but it is enough to make the
    // writer attempt output.
    surface.AddTriangle(DexTriangle{{0, 0, 0}, true});
    DexBackgroundImage background;
    // Pairs a label for the failure message with a call. The lambdas capture the objects above by
    // reference, so those objects must outlive this array.
    const std::pair<const char*, std::function<void(OstrelXmlElemWriter&)>> writers[] = {
        {"code description", [&](OstrelXmlElemWriter& w) { w.WriteCodeDescription(code); }},
        {"attribute description", [&](OstrelXmlElemWriter& w) { w.WriteAttrDescription(attribute); }},
        {"style header", [&](OstrelXmlElemWriter& w) { w.WriteCustomStyleHeader(style); }},
        {"line style", [&](OstrelXmlElemWriter& w) { w.WriteLineStyle(style); }},
        {"point symbol", [&](OstrelXmlElemWriter& w) { w.WritePointSymbol(symbol); }},
        {"texture image", [&](OstrelXmlElemWriter& w) { w.WriteTextureImage(*image); }},
        {"texture", [&](OstrelXmlElemWriter& w) { w.WriteTexture(texture); }},
        {"region", [&](OstrelXmlElemWriter& w) { w.WriteRegion(region); }},
        {"region bounding", [&](OstrelXmlElemWriter& w) { w.WriteRegionBounding(region, true); }},
        {"surface", [&](OstrelXmlElemWriter& w) { w.WriteSurface(surface); }},
        {"triangles", [&](OstrelXmlElemWriter& w) { w.WriteSurfaceTriangles(surface); }},
        {"positions", [&](OstrelXmlElemWriter& w) { w.WriteSurfacePositions(surface); }},
        {"image", [&](OstrelXmlElemWriter& w) { w.WriteImage(background); }},
    };
    for (const auto& [what, write] : writers) {
        OstrelTestDocument document; // never opened: every write is refused
        EXPECT_THROW(write(document.Writer()), XmlWriter::Exception) << what;
    }
}

} // namespace
} // namespace jov::ie
