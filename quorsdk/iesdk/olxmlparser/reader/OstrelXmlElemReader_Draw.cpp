// Draw properties of points, lines and areas with their by-layer, by-block
// and undefined modes, and the custom styles they refer to: point symbols,
// line styles, textures and the images of textures.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"

#include "OstrelElementTags.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDrawProperties.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;
using detail::OstrelReaderCodeOf;
using detail::OstrelReaderWord;

namespace {

// Turns the draw elements of points, lines and areas into property objects, and the style elements
// into shared style objects that those properties point to. A property reader first collects the
// by-layer and by-block flags, then sets a mode or a value for a group, and hands ids of styles to
// AddPendingReference, as the style may come later. A style reader takes the id, fills a new
// object through ReadCustomStyle or from image data, offers it to m_listener and, once accepted,
// passes it to LinkObject, which fills the waiting references. Textures differ: their image must
// be linked first.
const char* const kDrawSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CommonData";

// Type codes the styles are linked under.
constexpr std::int32_t kPointSymbolType = 40;
constexpr std::int32_t kLineStyleType = 41;
constexpr std::int32_t kTextureImageType = 42;
constexpr std::int32_t kTextureType = 43;

// Reference kinds of draw properties and styles.
constexpr std::int32_t kSymbolKind = 92;
// A reference of this kind carries the position of its entry in the custom symbol list as the
// request value; the other kinds here are passed with 0.
constexpr std::int32_t kSymbolEntryKind = 93;
constexpr std::int32_t kLineStyleKind = 94;
constexpr std::int32_t kTextureKind = 95;
// Kinds and types are separate number ranges that overlap: 40 given to AddPendingReference asks
// for the entities of a symbol, while 40 given to LinkObject names the symbol itself. Mixing the
// two up still compiles.
constexpr std::int32_t kSymbolEntitiesKind = 40;
constexpr std::int32_t kLineStyleEntitiesKind = 41;

constexpr OstrelReaderWord kMarkStyleWords[] = {
    {u"dot", 0},
    {u"filled_rect", 1},
    {u"filled_diamond", 2},
    {u"filled_circle", 3},
    {u"filled_triangle", 4},
    {u"rect", 5},
    {u"diamond", 6},
    {u"circle", 7},
    {u"triangle", 8},
    {u"cross", 9},
    {u"tree", 10},
    {u"small_cross", 11},
    {u"upside_triangle", 12},
    {u"filled_upside_triangle", 13},
    {u"xcross", 14},
    {u"star_1", 15},
    {u"star_2", 16},
    {u"pin", 17},
    {u"rectangle_dot", 18},
    {u"rectangle_plus", 19},
    {u"rectangle_cross", 20},
    {u"rectangle_pin", 21},
    {u"rectangle_circle", 22},
    {u"rectangle_circle_dot", 23},
    {u"rectangle_circle_cross", 24},
    {u"rectangle_circle_plus", 25},
    {u"rectangle_circle_pin", 26},
    {u"diamond_cross", 27},
    {u"circle_dot", 28},
    {u"circle_cross", 29},
    {u"circle_plus", 30},
    {u"circle_pin", 31},
    {u"circle_circle", 32},
    {u"circle_filled_circle", 33},
    {u"custom_mark", 34},
    {u"none", 35},
};

// The same word can have another code in another table: "dot" is 2 here but 0 among the mark
// styles, and "solid" is 0 here but 1 among the fill styles. A word has to be looked up in the
// table of its own property.
constexpr OstrelReaderWord kDashStyleWords[] = {
    {u"solid", 0}, {u"dash", 1}, {u"dot", 2}, {u"dash_dot", 3}, {u"dash_dot_dot", 4}, {u"custom_line", 5},
};

constexpr OstrelReaderWord kFillStyleWords[] = {
    {u"none", 0},       {u"solid", 1}, {u"grid", 2},           {u"checkered", 3}, {u"horz_lines", 4},
    {u"vert_lines", 5}, {u"dots", 6},  {u"custom_pattern", 7}, {u"texture", 8},
};

constexpr OstrelReaderWord kSymbolDefinitionWords[] = {{u"individual", 0}, {u"code", 1}, {u"layer", 2}};

// The codes are the DexClipMode enumerators, so the number found here can be cast straight back to
// the enumeration.
constexpr OstrelReaderWord kClipModeWords[] = {
    {u"no_clip", cmNoClip}, {u"rectangle", cmRectangle}, {u"auto_circle", cmAutoCircle},
    {u"polygon", cmPolygon}, {u"circle", cmCircle},
};

using detail::OstrelDrawTagNames;
using detail::OstrelDrawTags;

// The names of the styles and the default words of the draw properties.
struct OstrelStyleTags {
    // These words stand in for a missing element or attribute and are then looked up like words
    // from the document. Each has to stay in its table, or a missing element would end in the
    // unknown word warning.
    CJovStringW dot{u"dot"}, solid{u"solid"}, none{u"none"}, individual{u"individual"};
    CJovStringW name{u"jov:Name"}, description{u"jov:Description"}, scalable{u"jov:Scalable"};
    CJovStringW scaleFactor{u"jov:ScaleFactor"}, rotationAngle{u"jov:RotationAngle"};
    CJovStringW mode{u"jov:Mode"}, polygon{u"jov:Polygon"}, vertex{u"jov:Vertex"}, radius{u"jov:Radius"};
    CJovStringW entities{u"jov:Entities"}, clip{u"jov:Clip"}, northPoint{u"jov:NorthPoint"};
    CJovStringW patternLength{u"jov:PatternLength"}, repeatable{u"jov:Repeatable"};
    CJovStringW format{u"Format"}, data{u"jov:Data"}, imageRef{u"jov:ImageRef"}, idRef{u"idRef"};
    CJovStringW empty;
};

// The strings are built on the first call and shared from then on, so the readers do not build
// them again for each element. Callers get a constant reference that stays valid while the program
// runs.
const OstrelStyleTags& OstrelStyleTagNames()
{
    static const OstrelStyleTags tags;
    return tags;
}

// The two flags of a property group that can follow the layer or the block.
struct OstrelDrawFlags {
    bool byLayer = false;
    bool byBlock = false;
};

// A missing flag element counts as false. A null byBlock stands for a group without a by-block
// mode and gives false without a look-up.
OstrelDrawFlags ReadOstrelDrawFlags(const jov::XmlElement::Ptr& element, const CJovStringW& byLayer,
                                    const CJovStringW* byBlock)
{
    OstrelDrawFlags flags;
    flags.byLayer = element->GetChildBool(byLayer, false);
    flags.byBlock = byBlock != nullptr && element->GetChildBool(*byBlock, false);
    return flags;
}

// Contradicting flags are reported but do not stop the reading: the callers test byLayer first, so
// the layer wins when both are set.
void WarnOstrelBothFlags(const OstrelDrawFlags& flags, const char16_t* warning)
{
    if (flags.byLayer && flags.byBlock) {
        jov::XmlExpatHybridParser::Report(kDrawSource, __LINE__, jov::XmlExpatHybridParser::severityWarning,
                                          CJovStringW(warning));
    }
}

// Colour of any kind of properties: by layer, by block, else the value
// unless undefined.
void ReadOstrelDrawColor(DexDrawPropertiesBase& properties, const jov::XmlElement::Ptr& element,
                         const OstrelDrawFlags& flags, const CJovStringW& undefined, const CJovStringW& value)
{
    // The order of the tests is the precedence: layer, block, undefined, value. With both flags
    // set the colour follows the layer, and the value element is not read at all.
    if (flags.byLayer) {
        properties.SetColorByLayer();
    } else if (flags.byBlock) {
        properties.SetColorByBlock();
    } else if (!element->GetChildBool(undefined, false)) {
        // Reached when neither flag nor the undefined mark is set; a missing value element then
        // gives colour 0. With the undefined mark set no setter is called, and the colour the
        // properties came with stays.
        properties.SetColor(element->GetChildColor(value, 0));
    }
}

} // namespace

// An unknown word becomes 35, the code of "none", after a warning. That differs from a missing
// element, for which ReadDrawProperties supplies "dot", code 0.
int OstrelXmlElemReader::ParseMarkStyle(const CJovStringW& word)
{
    return OstrelReaderCodeOf(kMarkStyleWords, word, kDrawSource, u"Unknown mark style string (%s)", 35);
}

// Fills colour, mark style and custom symbols, in that order, from one element. Symbols that are
// not linked yet are left as requests holding the address of properties, so that object must stay
// where it is until they are solved.
void OstrelXmlElemReader::ReadDrawProperties(DexDrawPointProperties& properties, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Element not valid for Point draw properties"));
    }
    const OstrelDrawTags& tags = OstrelDrawTagNames();
    const OstrelDrawFlags color = ReadOstrelDrawFlags(element, tags.colorByLayer, &tags.colorByBlock);
    const bool markByLayer = element->GetChildBool(tags.markStyleByLayer, false);
    const bool symbolsByLayer = element->GetChildBool(tags.customSymbolsByLayer, false);

    WarnOstrelBothFlags(color, u"Point draw property has both color by layer and color by block");
    ReadOstrelDrawColor(properties, element, color, tags.colorUndefined, tags.color);

    // Marks have a by-layer mode but no by-block mode here, so one flag is enough and no clash has
    // to be reported.
    if (markByLayer) {
        properties.SetMarkStyleByLayer();
    } else if (!element->GetChildBool(tags.markStyleUndefined, false)) {
        properties.SetMarkStyle(ParseMarkStyle(element->GetChildText(tags.markStyle, OstrelStyleTagNames().dot)));
    }

    // With symbols by layer the method ends here, and customSymbol or customSymbols elements of
    // the same point are ignored. Whatever is to be read regardless of this flag has to come
    // before this test.
    if (symbolsByLayer) {
        properties.SetCustomSymbolsByLayer();
        return;
    }
    jov::XmlElement::Ptr child;
    // The single symbol and the list are read independently, so an element that has both gets one
    // reference of kind 92 and one of kind 93 for each list entry with an id.
    if (element->FindChild(tags.customSymbol, child)) {
        AddPendingReference(&properties, kSymbolKind, child->GetRequiredAttribute(tags.idRefAttribute), 0);
    }
    if (element->FindChild(tags.customSymbols, child)) {
        jov::XmlElementIterator entries(child, tags.customSymbol);
        jov::XmlElement::Ptr entry;
        while (entries.Next(entry)) {
            const double rotation = ReadChildMeasure(entry, tags.customSymbolRotation, 0.0, MeasureAngle);
            const double scale = entry->GetChildDouble(tags.customSymbolScale, 1.0);
            // The vertical scale follows the horizontal one unless it is given: a scale of 2.0
            // alone gives 2.0 and 2.0, a scaleY of 3.0 beside it gives 2.0 and 3.0.
            const double scaleY = entry->GetChildDouble(tags.customSymbolScaleY, scale);
            const jov::XmlElement::Ptr reference = entry->GetRequiredChild(tags.customSymbolRef);
            const CJovStringW source =
                reference->GetAttribute(tags.definedByAttribute, OstrelStyleTagNames().individual);
            const int definedBy = OstrelReaderCodeOf(kSymbolDefinitionWords, source, kDrawSource,
                                                     u"Unknown symbol definition type string (%s)", 0);
            // The entry starts without a symbol, because the symbol may not have been read yet;
            // the request added below is what supplies it.
            DexCustomSymbolInfo info(nullptr, definedBy);
            info.SetRotation(rotation);
            info.SetScale(scale, scaleY);
            // The count has to be taken before the new entry is stored, as it then equals the
            // position of that entry: with two entries present it is 2, the zero-based place of
            // the third.
            const std::uint64_t index = std::uint64_t(properties.GetCustomSymbolCount());
            // The entry has to be stored before the reference is added. AddPendingReference solves
            // the request at once when the symbol is already linked, and the entry at that index
            // must exist by then.
            properties.SetCustomSymbolInfo(info);
            CJovStringW symbolId;
            // The id is optional here, unlike that of the single customSymbol above: an entry
            // without one stays in the list with its rotation, scale and definition but gets no
            // request.
            if (reference->TryGetAttribute(tags.idRefAttribute, symbolId)) {
                AddPendingReference(&properties, kSymbolEntryKind, symbolId, index);
            }
        }
    }
}

// Colour, dash style and width each follow the layer, the block or their own value, independently
// of one another. A line may take its colour from the layer and still have its own width.
void OstrelXmlElemReader::ReadDrawLineProperties(DexDrawLineProperties& properties,
                                                 const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Element not valid for Line draw properties"));
    }
    const OstrelDrawTags& tags = OstrelDrawTagNames();
    const OstrelDrawFlags color = ReadOstrelDrawFlags(element, tags.colorByLayer, &tags.colorByBlock);
    const OstrelDrawFlags dash = ReadOstrelDrawFlags(element, tags.dashStyleByLayer, &tags.dashStyleByBlock);
    const OstrelDrawFlags width = ReadOstrelDrawFlags(element, tags.widthByLayer, &tags.widthByBlock);
    WarnOstrelBothFlags(color, u"Line draw property has both color by layer and color by block");
    WarnOstrelBothFlags(dash, u"Line draw property has both style by layer and style by block");
    WarnOstrelBothFlags(width, u"Line draw property has both width by layer and width by block");

    ReadOstrelDrawColor(properties, element, color, tags.colorUndefined, tags.color);

    if (dash.byLayer) {
        properties.SetDashStyleByLayer();
    } else if (dash.byBlock) {
        properties.SetDashStyleByBlock();
    } else if (!element->GetChildBool(tags.dashStyleUndefined, false)) {
        const CJovStringW word = element->GetChildText(tags.dashStyle, OstrelStyleTagNames().solid);
        // A missing element and an unknown word both end at code 0, solid, but the unknown word
        // also leaves a warning.
        properties.SetDashStyle(
            OstrelReaderCodeOf(kDashStyleWords, word, kDrawSource, u"Unknown dash style string (%s)", 0));
    }

    if (width.byLayer) {
        properties.SetWidthByLayer();
    } else if (width.byBlock) {
        properties.SetWidthByBlock();
    } else {
        if (!element->GetChildBool(tags.widthUndefined, false)) {
            // The width is kept from 1 to 100; anything else is 1.
            const int value = element->GetChildInt(tags.width, 1);
            // The range is tested on the int before the cast to eight bits. Cast first, 300 would
            // become 44 and pass as a valid width; tested first, it becomes 1.
            properties.SetWidth(std::uint8_t(value >= 1 && value <= 100 ? value : 1));
        }
        double widthInMm = 0.0;
        // The width in millimetres is read even when the plain width is marked undefined, but not
        // when the width follows the layer or the block. Without the element the setter is not
        // called.
        if (element->TryGetChildDouble(tags.widthInMm, widthInMm)) {
            properties.SetWidthInMm(widthInMm);
        }
    }

    CJovStringW styleId;
    // The custom line style is referred to whatever the dash style says, also when that follows
    // the layer or the block. A missing element simply adds no request.
    if (element->TryGetChildRequiredAttribute(tags.customLineStyle, tags.idRefAttribute, styleId)) {
        AddPendingReference(&properties, kLineStyleKind, styleId, 0);
    }
    properties.SetCustomLineStyleScale(element->GetChildDouble(tags.customLineStyleScale, 1.0));
}

// The flood colour can follow the layer or the block, while fill style and transparency know just
// the layer. The texture reference and the rotation, scale and origin of the custom fill are read
// whatever the fill style is.
void OstrelXmlElemReader::ReadAreaDrawProperties(DexDrawAreaProperties& properties,
                                                 const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Element not valid for Area draw properties"));
    }
    const OstrelDrawTags& tags = OstrelDrawTagNames();
    const OstrelDrawFlags color = ReadOstrelDrawFlags(element, tags.floodColorByLayer, &tags.floodColorByBlock);
    const bool fillByLayer = element->GetChildBool(tags.fillStyleByLayer, false);
    const bool transparencyByLayer = element->GetChildBool(tags.fillTransparencyByLayer, false);

    WarnOstrelBothFlags(color, u"Area draw property has both color by layer and color by block");
    ReadOstrelDrawColor(properties, element, color, tags.floodColorUndefined, tags.floodColor);

    if (fillByLayer) {
        // A fill style by layer leaves the fillStyle element unread, so even an unknown word in it
        // gives no warning.
        properties.SetFillStyleByLayer();
    } else if (!element->GetChildBool(tags.fillStyleUndefined, false)) {
        const CJovStringW word = element->GetChildText(tags.fillStyle, OstrelStyleTagNames().none);
        properties.SetFillStyle(
            OstrelReaderCodeOf(kFillStyleWords, word, kDrawSource, u"Unknown fill style string (%s)", 0));
    }

    if (transparencyByLayer) {
        properties.SetFillTransparencyByLayer();
    } else if (!element->GetChildBool(tags.fillTransparencyUndefined, false)) {
        properties.SetFillTransparency(std::int16_t(element->GetChildInt(tags.fillTransparency, 0)));
    }

    CJovStringW textureId;
    if (element->TryGetChildRequiredAttribute(tags.texture, tags.idRefAttribute, textureId)) {
        AddPendingReference(&properties, kTextureKind, textureId, 0);
    }
    properties.SetCustomFillRotation(ReadChildMeasure(element, tags.customFillRotation, 0.0, MeasureAngle));
    properties.SetCustomFillScale(element->GetChildDouble(tags.customFillScale, 1.0));
    jov::XmlElement::Ptr origin;
    if (element->FindChild(tags.customFillOrigin, origin)) {
        DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
        // With false as the last argument an empty origin is not skipped quietly. An origin
        // element without a known coordinate group gives a station with X and Y at kUnsetValue,
        // and that station is still set.
        ReadPosition3DElement(station, origin, false);
        properties.SetCustomFillOrigin(station);
    }
}

// Reads the part that point symbols, line styles and textures have in common. Of these elements
// just the name is required; the others have defaults, with scale factor 1.0 and rotation 0.0.
void OstrelXmlElemReader::ReadCustomStyle(DexCustomStyle& style, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Element not valid for Custom style"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    const CJovStringW name = element->GetRequiredChildText(tags.name);
    const CJovStringW description = element->GetChildText(tags.description, tags.empty);
    const bool scalable = element->GetChildBool(tags.scalable, false);
    const double scaleFactor = element->GetChildDouble(tags.scaleFactor, 1.0);
    const double rotation = ReadChildMeasure(element, tags.rotationAngle, 0.0, MeasureAngle);
    // The setters start after the last read, so a missing name or another read that throws leaves
    // the style as it was.
    style.SetName(name);
    style.SetDescription(description);
    style.SetScalable(scalable);
    style.SetScaleFactor(scaleFactor);
    style.SetRotationAngle(rotation);
}

void OstrelXmlElemReader::ReadPointSymbolClip(DexCustomPointSymbol& symbol, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Element not valid for Custom symbol clip"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    // An unknown word is a warning and means no clipping, so neither a polygon nor a radius is
    // asked for. A missing mode element is an error instead, because the text is required.
    const int mode = OstrelReaderCodeOf(kClipModeWords, element->GetRequiredChildText(tags.mode), kDrawSource,
                                        u"Unknown clip mode string (%s)", cmNoClip);
    symbol.SetClipMode(DexClipMode(mode));
    // Just the polygon and the circle need further data, and for these the child is required. The
    // rectangle and automatic circle modes are complete with the mode itself.
    if (mode == cmPolygon) {
        jov::XmlElementIterator vertices(element->GetRequiredChild(tags.polygon), tags.vertex);
        jov::XmlElement::Ptr vertex;
        while (vertices.Next(vertex)) {
            DexPosition2D position;
            ReadPosition2D(position, vertex);
            symbol.AddVertex(position);
        }
    } else if (mode == cmCircle) {
        symbol.SetRadius(element->GetRequiredChildDouble(tags.radius));
    }
}

// Builds the symbol, registers its entities as a reference and offers it to the listener.
// LinkObject gets a bare pointer, so an accepted symbol has to be kept alive by whoever holds the
// shared pointer passed on.
void OstrelXmlElemReader::ReadPointSymbol(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Dom element not valid for Point symbol"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const auto symbol = boost::make_shared<DexCustomPointSymbol>();
    // The request for the entities holds a bare pointer to the new symbol. The guard is told of
    // the symbol before that request exists and is released after acceptance, so it still covers a
    // thrown error and a refusal by the listener.
    detail::OstrelPendingGuard guard(*this);
    guard.Add(symbol.get());
    ReadCustomStyle(*symbol, element);
    AddPendingReference(symbol.get(), kSymbolEntitiesKind,
                        element->GetRequiredChildRequiredAttribute(tags.entities, tags.idRef), 0);
    ReadPointSymbolClip(*symbol, element->GetRequiredChild(tags.clip));
    symbol->SetNorthPoint(element->GetChildBool(tags.northPoint, false));
    // A refused symbol costs a warning, not the whole document. Its id stays unlinked, so
    // references to it are not solved by this element.
    if (!m_listener->OnPointSymbol(symbol)) {
        Report(kDrawSource, __LINE__, severityWarning, jov_text::Format(u"Bad point symbol (%s)", id.GetString()));
        return;
    }
    guard.Release();
    LinkObject(id, symbol.get(), kPointSymbolType);
}

// Follows the same steps as ReadPointSymbol: guard first, then common part, entities and own
// values, then listener, release and link. Keep that order when a field is added, as any of the
// required reads may throw.
void OstrelXmlElemReader::ReadLineStyle(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Dom element not valid for Line style"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const auto style = boost::make_shared<DexCustomLineStyle>();
    detail::OstrelPendingGuard guard(*this);
    guard.Add(style.get());
    ReadCustomStyle(*style, element);
    AddPendingReference(style.get(), kLineStyleEntitiesKind,
                        element->GetRequiredChildRequiredAttribute(tags.entities, tags.idRef), 0);
    style->SetPatternLength(element->GetRequiredChildDouble(tags.patternLength));
    // A line style repeats its pattern unless the document says otherwise, whereas the other flags
    // of the styles default to false.
    style->SetRepeatable(element->GetChildBool(tags.repeatable, true));
    if (!m_listener->OnLineStyle(style)) {
        Report(kDrawSource, __LINE__, severityWarning, jov_text::Format(u"Bad line style (%s)", id.GetString()));
        return;
    }
    guard.Release();
    LinkObject(id, style.get(), kLineStyleType);
}

// Has no guard, because an image refers to nothing else and leaves no request behind that could
// point to it after a refusal.
void OstrelXmlElemReader::ReadTextureImage(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Dom element not valid for Texture image"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const auto image = boost::make_shared<DexTextureImage>();
    // An unknown format word is a warning and code 0, which none of the words in the image format
    // table has; the data is still read and passed on. A missing attribute is an error.
    const int format = ParseImageFormat(element->GetRequiredAttribute(tags.format));
    jov::XmlElement::Ptr data;
    if (!element->FindChild(tags.data, data)) {
        ThrowError(kDrawSource, __LINE__, jov_text::Format(u"Data not found for Texture image %s", id.GetString()));
    }
    image->SetData(DexImageFormat(format), data->GetBinary64());
    if (!m_listener->OnTextureImage(image)) {
        Report(kDrawSource, __LINE__, severityWarning, jov_text::Format(u"Bad image (%s)", id.GetString()));
        return;
    }
    LinkObject(id, image.get(), kTextureImageType);
}

void OstrelXmlElemReader::ReadTexture(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kDrawSource, __LINE__, CJovStringW(u"Dom element not valid for Texture"));
    }
    const OstrelStyleTags& tags = OstrelStyleTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW imageId = element->GetRequiredChildRequiredAttribute(tags.imageRef, tags.idRef);
    // The cast from void* relies on the type argument: an object is returned just when both the
    // prefix of its id and the type it was linked under are kTextureImageType, and
    // ReadTextureImage links a DexTextureImage pointer under it.
    auto* linked = static_cast<DexTextureImage*>(FindLinkedObject(imageId, kTextureImageType));
    // The link table keeps bare pointers, so shared ownership is regained through the object
    // itself; the texture can then keep its image alive. An id that is unknown or of another type
    // gives an empty pointer and ends in the error below.
    const boost::shared_ptr<DexTextureImage> image =
        linked != nullptr ? linked->weak_from_this().lock() : boost::shared_ptr<DexTextureImage>();
    if (!image) {
        ThrowError(kDrawSource, __LINE__,
                   jov_text::Format(u"Image %s not found for Texture %s", imageId.GetString(), id.GetString()));
    }
    const auto texture = boost::make_shared<DexTexture>(image);
    // The common part comes after the image look-up, so a texture without its image fails before
    // its name is read.
    ReadCustomStyle(*texture, element);
    if (!m_listener->OnTexture(texture)) {
        Report(kDrawSource, __LINE__, severityWarning, jov_text::Format(u"Bad texture (%s)", id.GetString()));
        return;
    }
    LinkObject(id, texture.get(), kTextureType);
}

} // namespace jov::ie
