// Station start tags and draw properties.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"

#include <cmath>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

constexpr std::uint16_t kDrawPrecision = 6;
constexpr std::uint16_t kBulgePrecision = 12;

const char16_t* const kMarkStyleWords[] = {
    u"dot",           u"filled_rect",     u"filled_diamond",   u"filled_circle",
    u"filled_triangle", u"rect",          u"diamond",          u"circle",
    u"triangle",      u"cross",           u"tree",             u"small_cross",
    u"upside_triangle", u"filled_upside_triangle", u"xcross",  u"star_1",
    u"star_2",        u"pin",             u"rectangle_dot",    u"rectangle_plus",
    u"rectangle_cross", u"rectangle_pin", u"rectangle_circle", u"rectangle_circle_dot",
    u"rectangle_circle_cross", u"rectangle_circle_plus", u"rectangle_circle_pin", u"diamond_cross",
    u"circle_dot",    u"circle_cross",    u"circle_plus",      u"circle_pin",
    u"circle_circle", u"circle_filled_circle", u"custom_mark", u"none",
};
const char16_t* const kDashStyleWords[] = {u"solid", u"dash", u"dot", u"dash_dot", u"dash_dot_dot", u"custom_line"};
const char16_t* const kFillStyleWords[] = {u"none", u"solid", u"grid", u"checkered", u"horz_lines",
                                           u"vert_lines", u"dots", u"custom_pattern", u"texture"};
const char16_t* const kSymbolDefinitionWords[] = {u"individual", u"code", u"layer"};

struct DrawTags {
    CJovStringW color{u"jov:Color"}, colorByLayer{u"jov:ColorByLayer"}, colorByBlock{u"jov:ColorByBlock"};
    CJovStringW colorUndefined{u"jov:ColorUndefined"};
    CJovStringW markStyle{u"jov:MarkStyle"}, markStyleByLayer{u"jov:MarkStyleByLayer"};
    CJovStringW markStyleUndefined{u"jov:MarkStyleUndefined"};
    CJovStringW customSymbols{u"jov:CustomSymbols"}, customSymbol{u"jov:CustomSymbol"};
    CJovStringW customSymbolRef{u"jov:CustomSymbolRef"}, customSymbolRotation{u"jov:CustomSymbolRotation"};
    CJovStringW customSymbolScale{u"jov:CustomSymbolScale"}, customSymbolScaleY{u"jov:CustomSymbolScaleY"};
    CJovStringW customSymbolsByLayer{u"jov:CustomSymbolsByLayer"};
    CJovStringW dashStyle{u"jov:DashStyle"}, dashStyleByLayer{u"jov:DashStyleByLayer"};
    CJovStringW dashStyleByBlock{u"jov:DashStyleByBlock"}, dashStyleUndefined{u"jov:DashStyleUndefined"};
    CJovStringW width{u"jov:Width"}, widthByLayer{u"jov:WidthByLayer"}, widthByBlock{u"jov:WidthByBlock"};
    CJovStringW widthUndefined{u"jov:WidthUndefined"}, widthInMm{u"jov:WidthInMm"};
    CJovStringW customLineStyle{u"jov:CustomLineStyle"}, customLineStyleScale{u"jov:CustomLineStyleScale"};
    CJovStringW floodColor{u"jov:FloodColor"}, floodColorByLayer{u"jov:FloodColorByLayer"};
    CJovStringW floodColorByBlock{u"jov:FloodColorByBlock"}, floodColorUndefined{u"jov:FloodColorUndefined"};
    CJovStringW fillStyle{u"jov:FillStyle"}, fillStyleByLayer{u"jov:FillStyleByLayer"};
    CJovStringW fillStyleUndefined{u"jov:FillStyleUndefined"};
    CJovStringW fillTransparency{u"jov:FillTransparency"}, fillTransparencyByLayer{u"jov:FillTransparencyByLayer"};
    CJovStringW fillTransparencyUndefined{u"jov:FillTransparencyUndefined"};
    CJovStringW texture{u"jov:Texture"}, customFillRotation{u"jov:CustomFillRotation"};
    CJovStringW customFillScale{u"jov:CustomFillScale"}, customFillOrigin{u"jov:CustomFillOrigin"};
    CJovStringW idAttribute{u"id"}, bulgeAttribute{u"bulge"}, phAttribute{u"ph"}, idRefAttribute{u"idRef"};
    CJovStringW definedByAttribute{u"definedBy"};
    CJovStringW empty;
};

const DrawTags& DrawTagNames()
{
    static const DrawTags tags;
    return tags;
}

// The colour pair of any kind under the given element names.
struct ColorModes {
    bool explicitColor;
    DexColor color;
    bool byLayer;
    bool byBlock;
    bool Undefined() const { return !explicitColor && !byLayer && !byBlock; }
};

ColorModes ColorModesOf(const DexDrawPropertiesBase& properties)
{
    ColorModes modes{};
    modes.explicitColor = properties.GetColor(modes.color);
    modes.byLayer = properties.IsColorByLayer();
    modes.byBlock = properties.IsColorByBlock();
    return modes;
}

bool HasColorContent(const DexDrawPropertiesBase& properties)
{
    const ColorModes modes = ColorModesOf(properties);
    return !modes.Undefined();
}

// A custom fill origin is written only with plane coordinates and a height.
bool HasFillOrigin(const DexStation& origin)
{
    if (std::isnan(origin.X) || std::isnan(origin.Y)) {
        return false;
    }
    const bool geoidHeight = origin.HasGeoidHeight() && IsValueSet(origin.GetGeoidHeight());
    return geoidHeight || IsValueSet(origin.Z);
}

} // namespace

CJovStringW OstrelXmlElemWriter::MarkStyleWord(int code)
{
    return OstrelWordOf(kMarkStyleWords, code, u"none", u"Unknown mark style (%d)");
}

CJovStringW OstrelXmlElemWriter::DashStyleWord(int code)
{
    return OstrelWordOf(kDashStyleWords, code, u"solid", u"Unknown dash style (%d)");
}

CJovStringW OstrelXmlElemWriter::FillStyleWord(int code)
{
    return OstrelWordOf(kFillStyleWords, code, u"none", u"Unknown fill style (%d)");
}

CJovStringW OstrelXmlElemWriter::SymbolDefinitionWord(int code)
{
    return OstrelWordOf(kSymbolDefinitionWords, code, u"individual", u"Unknown symbol definition type (%d)");
}

void OstrelXmlElemWriter::WriteStationStartTag(const CJovStringW& name, const DexStation& station,
                                               const CJovStringW& id, double bulge)
{
    const DrawTags& tags = DrawTagNames();
    XmlTag tag(name);
    AddAttribute(tag, tags.idAttribute, id, tags.empty);
    AddMeasureAttribute(tag, tags.bulgeAttribute, bulge, 0.0, MeasureNumber, kBulgePrecision);
    const int primaryHeight = station.GetPrimaryHeight();
    if (primaryHeight == 1) {
        tag.AddAttribute(tags.phAttribute, CJovStringW(u"g"));
    } else if (primaryHeight == 2) {
        tag.AddAttribute(tags.phAttribute, CJovStringW(u"e"));
    } else if (primaryHeight != 0) {
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown primary height format (%d)", primaryHeight));
    }
    WriteOpenTag(tag);
}

void OstrelXmlElemWriter::WriteReference(const CJovStringW& name, int code, const void* object)
{
    WriteStartTag(name, DrawTagNames().idRefAttribute, m_ids->GetId(code, object, true), true, false);
}

bool OstrelXmlElemWriter::HasPointDrawProperties(const DexDrawPointProperties* properties)
{
    if (properties == nullptr) {
        return false;
    }
    DexMarkStyle style = 0;
    return HasColorContent(*properties) || properties->GetMarkStyle(style) || properties->IsMarkStyleByLayer() ||
        properties->GetCustomSymbolCount() > 0;
}

bool OstrelXmlElemWriter::HasLineDrawProperties(const DexDrawLineProperties* properties)
{
    if (properties == nullptr) {
        return false;
    }
    DexDashStyle style = 0;
    std::uint8_t width = 0;
    return HasColorContent(*properties) || properties->GetDashStyle(style) || properties->IsDashStyleByLayer() ||
        properties->IsDashStyleByBlock() || properties->GetWidth(width) || properties->IsWidthByLayer() ||
        properties->IsWidthByBlock() || properties->GetCustomLineStyle() != nullptr;
}

bool OstrelXmlElemWriter::HasAreaDrawProperties(const DexDrawAreaProperties* properties)
{
    if (properties == nullptr) {
        return false;
    }
    DexFillStyle style = 0;
    std::int16_t transparency = 0;
    return HasColorContent(*properties) || properties->GetFillStyle(style) || properties->IsFillStyleByLayer() ||
        properties->GetFillTransparency(transparency) || properties->IsFillTransparencyByLayer() ||
        properties->GetTexture() != nullptr;
}

void OstrelXmlElemWriter::WriteDrawColor(const DexDrawPropertiesBase& properties)
{
    const DrawTags& tags = DrawTagNames();
    const ColorModes modes = ColorModesOf(properties);
    if (modes.explicitColor) {
        WriteColor(tags.color, modes.color, 0);
    }
    WriteBool(tags.colorByLayer, modes.byLayer, false);
}

void OstrelXmlElemWriter::WritePointDrawProperties(const DexDrawPointProperties& properties)
{
    const DrawTags& tags = DrawTagNames();
    const ColorModes colorModes = ColorModesOf(properties);
    WriteDrawColor(properties);

    DexMarkStyle markStyle = 0;
    const bool explicitMark = properties.GetMarkStyle(markStyle);
    if (explicitMark) {
        WriteString(tags.markStyle, MarkStyleWord(markStyle), CJovStringW(u"dot"));
    }
    WriteBool(tags.markStyleByLayer, properties.IsMarkStyleByLayer(), false);
    if (colorModes.Undefined()) {
        WriteBool(tags.colorUndefined, true);
    }
    if (!explicitMark && !properties.IsMarkStyleByLayer()) {
        WriteBool(tags.markStyleUndefined, true);
    }

    if (properties.GetCustomSymbolCount() > 0) {
        WriteStartTag(tags.customSymbols);
        for (int i = 0; i < properties.GetCustomSymbolCount(); ++i) {
            const DexCustomSymbolInfo* entry = properties.GetCustomSymbol(i);
            WriteStartTag(tags.customSymbol);
            const CJovStringW source = SymbolDefinitionWord(entry->GetDefinedBy());
            if (entry->GetSymbol() == nullptr && entry->GetDefinedBy() == 0) {
                Report(__FILE__, __LINE__, true, jov_text::Format(u"Undefined Custom Symbol (%s)", source.GetString()));
            }
            XmlTag reference(tags.customSymbolRef);
            if (entry->GetSymbol() != nullptr) {
                reference.AddAttribute(tags.idRefAttribute,
                                       m_ids->GetId(object_code::PointSymbol, entry->GetSymbol(), true));
            }
            AddAttribute(reference, tags.definedByAttribute, source, CJovStringW(u"individual"));
            if (reference.GetAttributeCount() > 0) {
                WriteStartTag(reference, true, false);
            } else {
                WriteStartTag(tags.customSymbolRef, tags.idRefAttribute, tags.empty, true, false);
            }
            WriteMeasure(tags.customSymbolRotation, entry->GetRotation(), 0.0, MeasureAngle, kDrawPrecision);
            WriteMeasure(tags.customSymbolScale, entry->GetScale(), 1.0, MeasureNumber, kDrawPrecision);
            WriteMeasure(tags.customSymbolScaleY, entry->GetScaleY(), entry->GetScale(), MeasureNumber,
                         kDrawPrecision);
            WriteEndTag(tags.customSymbol);
        }
        WriteEndTag(tags.customSymbols);
    }
    WriteBool(tags.customSymbolsByLayer, properties.IsCustomSymbolsByLayer(), false);
    WriteBool(tags.colorByBlock, colorModes.byBlock, false);
}

void OstrelXmlElemWriter::WriteLineDrawProperties(const DexDrawLineProperties& properties)
{
    const DrawTags& tags = DrawTagNames();
    const ColorModes colorModes = ColorModesOf(properties);
    WriteDrawColor(properties);

    DexDashStyle dashStyle = 0;
    const bool explicitDash = properties.GetDashStyle(dashStyle);
    if (explicitDash) {
        WriteString(tags.dashStyle, DashStyleWord(dashStyle), CJovStringW(u"solid"));
    }
    WriteBool(tags.dashStyleByLayer, properties.IsDashStyleByLayer(), false);

    std::uint8_t width = 1;
    const bool explicitWidth = properties.GetWidth(width);
    if (explicitWidth) {
        WriteInt(tags.width, width, 1);
    }
    WriteBool(tags.widthByLayer, properties.IsWidthByLayer(), false);
    if (properties.GetCustomLineStyle() != nullptr) {
        WriteReference(tags.customLineStyle, object_code::LineStyle, properties.GetCustomLineStyle());
    }
    double widthInMm = 0;
    if (explicitWidth && properties.GetWidthInMm(widthInMm) && widthInMm > 0) {
        WriteMeasure(tags.widthInMm, widthInMm, MeasureNumber, kDrawPrecision);
    }
    if (colorModes.Undefined()) {
        WriteBool(tags.colorUndefined, true);
    }
    if (!explicitDash && !properties.IsDashStyleByLayer() && !properties.IsDashStyleByBlock()) {
        WriteBool(tags.dashStyleUndefined, true);
    }
    if (!explicitWidth && !properties.IsWidthByLayer() && !properties.IsWidthByBlock()) {
        WriteBool(tags.widthUndefined, true);
    }
    WriteMeasure(tags.customLineStyleScale, properties.GetCustomLineStyleScale(), 1.0, MeasureNumber,
                 kDrawPrecision);
    WriteBool(tags.colorByBlock, colorModes.byBlock, false);
    WriteBool(tags.dashStyleByBlock, properties.IsDashStyleByBlock(), false);
    WriteBool(tags.widthByBlock, properties.IsWidthByBlock(), false);
}

void OstrelXmlElemWriter::WriteAreaDrawProperties(const DexDrawAreaProperties& properties)
{
    const DrawTags& tags = DrawTagNames();
    const ColorModes colorModes = ColorModesOf(properties);
    if (colorModes.explicitColor) {
        WriteColor(tags.floodColor, colorModes.color, 0);
    }
    WriteBool(tags.floodColorByLayer, colorModes.byLayer, false);

    DexFillStyle fillStyle = 0;
    const bool explicitFill = properties.GetFillStyle(fillStyle);
    if (explicitFill) {
        WriteString(tags.fillStyle, FillStyleWord(fillStyle), CJovStringW(u"none"));
    }
    WriteBool(tags.fillStyleByLayer, properties.IsFillStyleByLayer(), false);

    std::int16_t transparency = 0;
    const bool explicitTransparency = properties.GetFillTransparency(transparency);
    if (explicitTransparency) {
        WriteInt(tags.fillTransparency, transparency, 0);
    }
    WriteBool(tags.fillTransparencyByLayer, properties.IsFillTransparencyByLayer(), false);
    if (properties.GetTexture() != nullptr) {
        WriteReference(tags.texture, object_code::Texture, properties.GetTexture());
    }
    if (colorModes.Undefined()) {
        WriteBool(tags.floodColorUndefined, true);
    }
    if (!explicitFill && !properties.IsFillStyleByLayer()) {
        WriteBool(tags.fillStyleUndefined, true);
    }
    if (!explicitTransparency && !properties.IsFillTransparencyByLayer()) {
        WriteBool(tags.fillTransparencyUndefined, true);
    }
    WriteMeasure(tags.customFillRotation, properties.GetCustomFillRotation(), 0.0, MeasureAngle, kDrawPrecision);
    WriteMeasure(tags.customFillScale, properties.GetCustomFillScale(), 1.0, MeasureNumber, kDrawPrecision);

    DexStation origin(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    properties.GetCustomFillOrigin(origin);
    if (HasFillOrigin(origin)) {
        WriteStationStartTag(tags.customFillOrigin, origin, tags.empty, 0.0);
        WriteStation(origin, true);
        WriteEndTag(tags.customFillOrigin);
    }
    WriteBool(tags.floodColorByBlock, colorModes.byBlock, false);
}

} // namespace jov::ie
