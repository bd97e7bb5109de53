/*
 * Keeps the tag names as ready-made wide strings in two plain structs, one for draw properties and
 * one for images. Each struct is reached through an inline accessor that returns a constant
 * reference to a single function-local object, so callers share the strings and do not build them
 * per element.
 */
#pragma once

// Element and attribute names that the exchange XML writer writes and the
// reader reads back: draw properties and images. One table for both sides,
// built once.

#include "jovtext/JovString.h"

namespace jov::ie::detail {

// Most properties come as a family: the plain name carries a value, while the ByLayer, ByBlock and
// Undefined names stand for the states without one. Not every family is complete; mark style, fill
// style and fill transparency have no ByBlock name.
struct OstrelDrawTags {
    jov_text::CJovStringW color{u"jov:Color"}, colorByLayer{u"jov:ColorByLayer"}, colorByBlock{u"jov:ColorByBlock"};
    jov_text::CJovStringW colorUndefined{u"jov:ColorUndefined"};
    jov_text::CJovStringW markStyle{u"jov:MarkStyle"}, markStyleByLayer{u"jov:MarkStyleByLayer"};
    jov_text::CJovStringW markStyleUndefined{u"jov:MarkStyleUndefined"};
    jov_text::CJovStringW customSymbols{u"jov:CustomSymbols"}, customSymbol{u"jov:CustomSymbol"};
    jov_text::CJovStringW customSymbolRef{u"jov:CustomSymbolRef"}, customSymbolRotation{u"jov:CustomSymbolRotation"};
    jov_text::CJovStringW customSymbolScale{u"jov:CustomSymbolScale"}, customSymbolScaleY{u"jov:CustomSymbolScaleY"};
    jov_text::CJovStringW customSymbolsByLayer{u"jov:CustomSymbolsByLayer"};
    jov_text::CJovStringW dashStyle{u"jov:DashStyle"}, dashStyleByLayer{u"jov:DashStyleByLayer"};
    jov_text::CJovStringW dashStyleByBlock{u"jov:DashStyleByBlock"}, dashStyleUndefined{u"jov:DashStyleUndefined"};
    jov_text::CJovStringW width{u"jov:Width"}, widthByLayer{u"jov:WidthByLayer"}, widthByBlock{u"jov:WidthByBlock"};
    jov_text::CJovStringW widthUndefined{u"jov:WidthUndefined"}, widthInMm{u"jov:WidthInMm"};
    jov_text::CJovStringW customLineStyle{u"jov:CustomLineStyle"}, customLineStyleScale{u"jov:CustomLineStyleScale"};
    jov_text::CJovStringW floodColor{u"jov:FloodColor"}, floodColorByLayer{u"jov:FloodColorByLayer"};
    jov_text::CJovStringW floodColorByBlock{u"jov:FloodColorByBlock"}, floodColorUndefined{u"jov:FloodColorUndefined"};
    jov_text::CJovStringW fillStyle{u"jov:FillStyle"}, fillStyleByLayer{u"jov:FillStyleByLayer"};
    jov_text::CJovStringW fillStyleUndefined{u"jov:FillStyleUndefined"};
    jov_text::CJovStringW fillTransparency{u"jov:FillTransparency"};
    jov_text::CJovStringW fillTransparencyByLayer{u"jov:FillTransparencyByLayer"};
    jov_text::CJovStringW fillTransparencyUndefined{u"jov:FillTransparencyUndefined"};
    jov_text::CJovStringW texture{u"jov:Texture"}, customFillRotation{u"jov:CustomFillRotation"};
    jov_text::CJovStringW customFillScale{u"jov:CustomFillScale"}, customFillOrigin{u"jov:CustomFillOrigin"};
    // Attribute names carry no jov: prefix, unlike the element names above. Changing any of these
    // literals makes documents written earlier unreadable under the new name.
    jov_text::CJovStringW idAttribute{u"id"}, bulgeAttribute{u"bulge"}, phAttribute{u"ph"}, idRefAttribute{u"idRef"};
    jov_text::CJovStringW definedByAttribute{u"definedBy"};
    jov_text::CJovStringW empty;
};

inline const OstrelDrawTags& OstrelDrawTagNames()
{
    // Built on the first call, with initialization that C++ guarantees to be thread-safe. The
    // function is inline, so all translation units share this one object. The reference stays
    // valid until static objects are destroyed at program exit.
    static const OstrelDrawTags tags;
    return tags;
}

struct OstrelImageTags {
    jov_text::CJovStringW sourcePath{u"jov:SourcePath"}, raster{u"jov:Raster"}, format{u"jov:Format"};
    // jov:Width is also the line width name in the draw table, so the element name alone does not
    // tell the two apart; the enclosing element has to.
    jov_text::CJovStringW width{u"jov:Width"}, height{u"jov:Height"}, world{u"jov:World"};
    jov_text::CJovStringW worldFile{u"jov:WorldFile"}, worldUnits{u"jov:WorldUnits"}, insertPoint{u"jov:InsertPoint"};
    jov_text::CJovStringW scaleX{u"jov:ScaleX"}, scaleY{u"jov:ScaleY"}, rotation{u"jov:Rotation"};
    jov_text::CJovStringW shearFactor{u"jov:ShearFactor"}, name{u"jov:Name"}, visible{u"jov:Visible"};
    jov_text::CJovStringW transparency{u"jov:Transparency"}, layerRef{u"jov:LayerRef"};
    jov_text::CJovStringW empty;
};

inline const OstrelImageTags& OstrelImageTagNames()
{
    // Independent of the draw table: using one does not build the other.
    static const OstrelImageTags tags;
    return tags;
}

} // namespace jov::ie::detail
