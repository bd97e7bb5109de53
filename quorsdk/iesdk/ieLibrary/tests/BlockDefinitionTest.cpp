/*
 * Tests block definitions with the dictionary that holds them, and custom styles (point symbols,
 * line styles, textures and texture images) with theirs. The dictionary tests add entries, some of
 * which must be refused, then look them up by name or index. The copy tests follow what a null
 * cloner does: plain values are overwritten, lists grow after the entries already held, and
 * referenced objects are shared by pointer. Two small builders supply definitions and images for
 * several of the tests.
 */
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEPoints.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Builds a definition holding the given number of default points. It comes back in a shared
// pointer because the dictionary takes one and shared_from_this depends on such an owner.
boost::shared_ptr<DexBlockDefinition> Definition(const char16_t* name, int objects = 0)
{
    auto definition = boost::make_shared<DexBlockDefinition>();
    definition->SetName(CJovStringW(name));
    for (int i = 0; i < objects; ++i)
        definition->AddObject(std::make_unique<DexDesignPoint>());
    return definition;
}

TEST(BlockDefinitionTest, NamesDifferingInCaseDependOnTheFlag)
{
    // With the flag false names compare exactly, so "Tree" and "TREE" are both taken. With it
    // true, "tree" meets a name already held and is refused. An empty name and a null definition
    // are refused as well, which leaves a count of 2.
    DexBlockDefinitionsDictionary dictionary;
    EXPECT_TRUE(dictionary.AddBlockDefinition(Definition(u"Tree"), false));
    EXPECT_TRUE(dictionary.AddBlockDefinition(Definition(u"TREE"), false));
    EXPECT_FALSE(dictionary.AddBlockDefinition(Definition(u"tree"), true));
    EXPECT_FALSE(dictionary.AddBlockDefinition(Definition(u"Tree"), false));
    EXPECT_FALSE(dictionary.AddBlockDefinition(Definition(u""), false));
    EXPECT_FALSE(dictionary.AddBlockDefinition(nullptr, false));
    EXPECT_EQ(dictionary.GetBlockDefinitionCount(), 2);

    EXPECT_EQ(dictionary.FindBlockDefinition(u"TREE", false)->GetName(), CJovStringW(u"TREE"));
    // Ignoring case, "tReE" matches both entries, and the one added first is returned.
    EXPECT_EQ(dictionary.FindBlockDefinition(u"tReE", true)->GetName(), CJovStringW(u"Tree"));
    EXPECT_FALSE(dictionary.FindBlockDefinition(u"tReE", false));
    EXPECT_FALSE(dictionary.FindBlockDefinition(u"", true));
    // The whole name must match; a leading part of it finds nothing.
    EXPECT_FALSE(dictionary.FindBlockDefinition(u"Tre", true));
    // Two entries occupy indices 0 and 1, so index 2 is just past the end and gives null.
    EXPECT_FALSE(dictionary.GetBlockDefinition(2));
}

TEST(BlockDefinitionTest, ObjectsAreAddedAndReadByIndex)
{
    DexBlockDefinition definition;
    // A null object is refused through either kind of smart pointer and leaves no empty slot in
    // the list.
    EXPECT_FALSE(definition.AddObject(std::unique_ptr<DexObject>()));
    EXPECT_FALSE(definition.AddObject(boost::shared_ptr<DexObject>()));
    EXPECT_EQ(definition.GetObjectCount(), 0);
    EXPECT_FALSE(definition.GetRefPoint().IsValid());
    EXPECT_TRUE(definition.AddObject(std::make_unique<DexDesignPoint>()));
    EXPECT_TRUE(definition.GetObject(0));
    EXPECT_FALSE(definition.GetObject(1));
}

TEST(BlockDefinitionTest, CopyWithoutClonerSharesObjectsAfterThoseHeld)
{
    auto source = Definition(u"Src", 3);
    source->SetId(u"b1");
    source->SetRefPoint(DexPosition3D(1, 2, 3));
    auto target = Definition(u"Dst", 2);
    // Kept so that the copy can be seen to append to the target's objects and not replace them.
    const auto firstOwn = target->GetObject(0);
    // With no cloner the object pointers themselves are copied. The target's own two stay at 0 and
    // 1 and the source's three follow at 2 to 4, while name, id and reference point are
    // overwritten.
    target->CopyFrom(*source, nullptr);
    EXPECT_EQ(target->GetObjectCount(), 5);
    EXPECT_EQ(target->GetObject(0), firstOwn);
    EXPECT_EQ(target->GetObject(2), source->GetObject(0));
    EXPECT_EQ(target->GetName(), CJovStringW(u"Src"));
    EXPECT_EQ(target->GetId(), CJovStringW(u"b1"));
    EXPECT_EQ(target->GetRefPoint().Z, 3);

    // A change through one definition shows through the other.
    target->GetObject(4)->SetName(u"shared");
    // Index 4 in the target is its two own objects plus index 2 of the source.
    EXPECT_EQ(source->GetObject(2)->GetName(), CJovStringW(u"shared"));

    // Copying from itself doubles the list without walking the new entries.
    source->CopyFrom(*source, nullptr);
    // The three entries held before the call are appended once, 3 + 3 = 6. A loop that read the
    // growing count at each step would not end.
    EXPECT_EQ(source->GetObjectCount(), 6);
}

TEST(BlockDefinitionTest, SharesComeFromTheDefinitionItself)
{
    auto definition = Definition(u"D");
    EXPECT_EQ(definition->shared_from_this(), definition);
    // An object on the stack has no shared owner, so boost throws here instead of handing out a
    // second, unrelated owner.
    DexBlockDefinition unshared;
    EXPECT_THROW(unshared.shared_from_this(), boost::bad_weak_ptr);
}

// Builds an image of the given size with every byte 7. A size of 0 yields an image with a format
// but no data, which the dictionary test below needs as a refused case.
boost::shared_ptr<DexTextureImage> Image(DexImageFormat format, std::size_t bytes)
{
    auto image = boost::make_shared<DexTextureImage>();
    image->SetData(format, std::vector<std::uint8_t>(bytes, 7));
    return image;
}

TEST(CustomStylesTest, PointSymbolNamesFollowTheCaseFlag)
{
    // The flag has the opposite sense to the one of the block definitions dictionary: here true
    // compares case and false ignores it. So "STAR" is refused beside "Star" with false and taken
    // with true.
    DexCustomStylesDictionary dictionary;
    auto first = boost::make_shared<DexCustomPointSymbol>();
    first->SetName(u"Star");
    auto second = boost::make_shared<DexCustomPointSymbol>();
    second->SetName(u"STAR");
    EXPECT_TRUE(dictionary.AddPointSymbol(first, false));
    EXPECT_FALSE(dictionary.AddPointSymbol(second, false));
    EXPECT_TRUE(dictionary.AddPointSymbol(second, true));
    EXPECT_EQ(dictionary.GetPointSymbolCount(), 2);
    // Both symbols match when case is ignored; the first added is returned.
    EXPECT_EQ(dictionary.FindPointSymbol(u"star", false), first);
    EXPECT_FALSE(dictionary.FindPointSymbol(u"star", true));

    // Line styles compare exactly.
    auto line = boost::make_shared<DexCustomLineStyle>();
    line->SetName(u"Dash");
    // Needed for the style to be accepted: without a pattern length, a style is valid only when it
    // is not repeatable.
    line->SetRepeatable(false);
    auto upper = boost::make_shared<DexCustomLineStyle>();
    upper->SetName(u"DASH");
    upper->SetRepeatable(false);
    EXPECT_TRUE(dictionary.AddLineStyle(line));
    EXPECT_TRUE(dictionary.AddLineStyle(upper));
    EXPECT_FALSE(dictionary.AddLineStyle(line));
    EXPECT_EQ(dictionary.FindLineStyle(u"DASH"), upper);
}

TEST(CustomStylesTest, LineStyleValidity)
{
    DexCustomLineStyle style;
    EXPECT_FALSE(style.IsValid());
    style.SetName(u"L");
    // A name alone is not enough, because a new style is repeatable and has no usable pattern
    // length yet.
    EXPECT_FALSE(style.IsValid());
    style.SetPatternLength(2);
    EXPECT_TRUE(style.IsValid());
    style.SetPatternLength(0);
    style.SetRepeatable(false);
    EXPECT_TRUE(style.IsValid());

    DexCustomStylesDictionary dictionary;
    auto invalid = boost::make_shared<DexCustomLineStyle>();
    // Named but still repeatable with no pattern length, so the dictionary refuses it by the
    // validity rule shown above.
    invalid->SetName(u"Bad");
    EXPECT_FALSE(dictionary.AddLineStyle(invalid));
    EXPECT_FALSE(dictionary.AddLineStyle(nullptr));
}

TEST(CustomStylesTest, PointSymbolValidityByClipMode)
{
    // A polygon needs at least three vertices, so 2 fails and 3 passes. A circle fails with radius
    // 0 and passes with 0.5. The other named modes need neither. Mode 9 is none of the named ones
    // and fails even with vertices and a radius present.
    const struct {
        DexClipMode mode;
        int vertices;
        double radius;
        bool valid;
    } cases[] = {
        {cmNoClip, 0, 0, true},   {cmRectangle, 0, 0, true}, {cmAutoCircle, 0, 0, true},
        {cmPolygon, 2, 0, false}, {cmPolygon, 3, 0, true},   {cmCircle, 0, 0, false},
        {cmCircle, 0, 0.5, true}, {DexClipMode(9), 3, 1, false},
    };
    for (const auto& c : cases) {
        DexCustomPointSymbol symbol;
        symbol.SetName(u"S");
        symbol.SetClipMode(c.mode);
        symbol.SetRadius(c.radius);
        // AddVertex returns the count after adding, so the first call gives 1.
        for (int i = 0; i < c.vertices; ++i)
            EXPECT_EQ(symbol.AddVertex(DexPosition2D(i, i)), i + 1);
        EXPECT_EQ(symbol.IsValid(), c.valid) << int(c.mode) << " with " << c.vertices;
    }
    DexCustomPointSymbol unnamed;
    EXPECT_FALSE(unnamed.IsValid());
    EXPECT_EQ(unnamed.GetVertex(0), nullptr);
}

TEST(CustomStylesTest, TexturesAndTheirImages)
{
    DexCustomStylesDictionary dictionary;
    auto image = Image(ifPng, 4);
    EXPECT_TRUE(dictionary.AddTextureImage(image));
    // Adding an image already held succeeds without a second entry: true means the image is in the
    // set, not that it is new.
    EXPECT_TRUE(dictionary.AddTextureImage(image));
    EXPECT_EQ(dictionary.GetTextureImageCount(), 1);
    // An image needs both data and a format to be taken.
    EXPECT_FALSE(dictionary.AddTextureImage(Image(ifPng, 0)));
    EXPECT_FALSE(dictionary.AddTextureImage(Image(ifNone, 3)));

    // Unnamed textures are all taken; their image goes into the set once.
    auto first = boost::make_shared<DexTexture>(image);
    auto second = boost::make_shared<DexTexture>(image);
    EXPECT_TRUE(dictionary.AddTexture(first));
    EXPECT_TRUE(dictionary.AddTexture(second));
    EXPECT_EQ(dictionary.GetTextureImageCount(), 1);

    auto named = boost::make_shared<DexTexture>(Image(ifJpeg, 2));
    named->SetName(u"Grass");
    auto again = boost::make_shared<DexTexture>(Image(ifJpeg, 2));
    again->SetName(u"Grass");
    EXPECT_TRUE(dictionary.AddTexture(named));
    EXPECT_FALSE(dictionary.AddTexture(again));
    // The refused texture carried an image of its own, which must stay out of the set. The two
    // images are the PNG and the one of the accepted "Grass".
    EXPECT_EQ(dictionary.GetTextureImageCount(), 2);
    EXPECT_EQ(dictionary.FindTexture(u"Grass"), named);
    EXPECT_FALSE(dictionary.AddTexture(boost::make_shared<DexTexture>(nullptr)));
    // The two unnamed textures and one "Grass"; the refused ones leave no trace.
    EXPECT_EQ(dictionary.GetTextureCount(), 3);
    EXPECT_FALSE(dictionary.GetTextureImage(2));
}

TEST(CustomStylesTest, ClonesCopyValuesAndShareWhatTheyReferTo)
{
    auto entities = boost::make_shared<DexBlockDefinition>();
    DexCustomPointSymbol symbol;
    symbol.SetName(u"P");
    symbol.SetId(u"p1");
    symbol.SetDescription(u"desc");
    symbol.SetScalable(true);
    symbol.SetScaleFactor(2);
    symbol.SetRotationAngle(30);
    symbol.SetNorthPoint(true);
    symbol.SetClipMode(cmPolygon);
    for (int i = 0; i < 3; ++i)
        symbol.AddVertex(DexPosition2D(i, 0));
    symbol.SetEntities(entities);

    // Clone returns a more general pointer, so the cast also proves that the copy has the symbol's
    // own class. The assertion guards the dereferences that follow.
    auto clone = boost::dynamic_pointer_cast<DexCustomPointSymbol>(symbol.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetName(), CJovStringW(u"P"));
    EXPECT_EQ(clone->GetId(), CJovStringW(u"p1"));
    EXPECT_EQ(clone->GetDescription(), CJovStringW(u"desc"));
    EXPECT_TRUE(clone->IsScalable());
    EXPECT_EQ(clone->GetScaleFactor(), 2);
    EXPECT_EQ(clone->GetRotationAngle(), 30);
    EXPECT_TRUE(clone->IsNorthPoint());
    EXPECT_EQ(clone->GetVertexCount(), 3);
    // The same definition, not a copy of it: the clone and its original share their entities.
    EXPECT_EQ(clone->GetEntities(), entities);
    EXPECT_EQ(clone->GetStyleKind(), DexCustomStyle::KindPointSymbol);

    // A further copy appends the polygon after the vertices held.
    clone->CopyFrom(symbol, nullptr);
    EXPECT_EQ(clone->GetVertexCount(), 6);

    DexCustomLineStyle line;
    line.SetPatternLength(3);
    line.SetEntities(entities);
    auto lineClone = boost::dynamic_pointer_cast<DexCustomLineStyle>(line.Clone());
    EXPECT_EQ(lineClone->GetPatternLength(), 3);
    EXPECT_EQ(lineClone->GetEntities(), entities);

    auto image = Image(ifPng, 1);
    DexTexture texture(image);
    texture.SetName(u"T");
    auto textureClone = boost::dynamic_pointer_cast<DexTexture>(texture.Clone());
    // The texture clone points at the very same image.
    EXPECT_EQ(textureClone->GetImage(), image);
    EXPECT_EQ(textureClone->GetName(), CJovStringW(u"T"));
    EXPECT_EQ(textureClone->GetStyleKind(), DexCustomStyle::KindTexture);

    auto imageCopy = boost::make_shared<DexTextureImage>();
    image->SetId(u"i1");
    imageCopy->CopyFrom(*image);
    EXPECT_EQ(imageCopy->GetId(), CJovStringW(u"i1"));
    // Copying an image, unlike cloning a texture, fills a separate image object with equal data,
    // id and format.
    EXPECT_EQ(imageCopy->GetData(), image->GetData());
    EXPECT_EQ(imageCopy->GetFormat(), ifPng);
}

} // namespace
