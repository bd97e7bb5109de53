// Station start tags, draw properties, the header sections and the codes of
// objects.

#include "writer/OstrelXmlElemWriter.h"

#include "OstrelElementTags.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IESettings.h"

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

using DrawTags = detail::OstrelDrawTags;

const DrawTags& DrawTagNames()
{
    return detail::OstrelDrawTagNames();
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
    // A reference without its target is left out: readers require "idRef" on
    // every reference element.
    if (object == nullptr)
        return;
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

// Header sections and layers.

namespace jov::ie {

namespace {

constexpr std::uint16_t kHeaderPrecision = 6;
constexpr int kJobInfoCode = 23;

const char16_t* const kAvoidanceModeWords[] = {u"off", u"2d", u"3d"};
const char16_t* const kSurfaceAvoidanceModeWords[] = {u"off", u"above", u"below", u"outside", u"above_and_below"};

struct HeaderTags {
    CJovStringW applicationInfo{u"jov:ApplicationInfo"}, application{u"jov:Application"};
    CJovStringW serialNumber{u"jov:SerialNumber"}, description{u"jov:Description"}, version{u"jov:Version"};
    CJovStringW projectInfo{u"jov:ProjectInfo"}, name{u"jov:Name"}, comment{u"jov:Comment"};
    CJovStringW surveyor{u"jov:Surveyor"}, creationTime{u"jov:CreationTime"};
    CJovStringW units{u"jov:Units"}, distanceUnits{u"jov:DistanceUnits"}, angleUnits{u"jov:AngleUnits"};
    CJovStringW pressureUnits{u"jov:PressureUnits"}, temperatureUnits{u"jov:TemperatureUnits"};
    CJovStringW volumeUnits{u"jov:VolumeUnits"};
    CJovStringW reportSettings{u"jov:ReportSettings"}, stakeReportTitle{u"jov:StakeReportTitle"};
    CJovStringW fieldReportTitle{u"jov:FieldReportTitle"}, logoFilePath{u"jov:LogoFilePath"};
    CJovStringW customSymbolSize{u"jov:CustomSymbolSize"}, proposedScale{u"jov:ProposedScale"};
    CJovStringW displayInfo{u"jov:DisplayCoordSystemInfo"}, displayType{u"jov:DisplayType"};
    CJovStringW planeCoordOrder{u"PlaneCoordOrder"}, grid{u"jov:Grid"}, datum{u"jov:Datum"};
    CJovStringW active{u"jov:Active"}, plot{u"jov:Plot"}, notes{u"jov:Notes"};
    CJovStringW pointDrawProperties{u"jov:PointDrawProperties"}, lineDrawProperties{u"jov:LineDrawProperties"};
    CJovStringW areaDrawProperties{u"jov:AreaDrawProperties"};
    CJovStringW avoidanceMode{u"jov:AvoidanceMode"}, surfaceAvoidanceMode{u"jov:SurfaceAvoidanceMode"};
    CJovStringW avoidanceProximity{u"jov:AvoidanceProximity"};
    CJovStringW off{u"off"}, hpa{u"hpa"}, celsius{u"celsius"}, idAttribute{u"id"};
    CJovStringW empty;
};

const HeaderTags& HeaderTagNames()
{
    static const HeaderTags tags;
    return tags;
}

} // namespace

CJovStringW OstrelXmlElemWriter::AvoidanceModeWord(int code)
{
    return OstrelWordOf(kAvoidanceModeWords, code, u"off", u"Unknown avoidance mode (%d)");
}

CJovStringW OstrelXmlElemWriter::SurfaceAvoidanceModeWord(int code)
{
    return OstrelWordOf(kSurfaceAvoidanceModeWords, code, u"off", u"Unknown surface avoidance mode (%d)");
}

bool OstrelXmlElemWriter::WriteApplicationInfo(const DexJobInfo& job)
{
    const HeaderTags& tags = HeaderTagNames();
    try {
        WriteStartTag(tags.applicationInfo);
        WriteElement(tags.application, job.Application);
        WriteString(tags.serialNumber, job.SerialNumber, tags.empty);
        WriteString(tags.description, job.Description, tags.empty);
        WriteString(tags.version, job.Version, tags.empty);
        WriteEndTag(tags.applicationInfo);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

bool OstrelXmlElemWriter::WriteProjectInfo(const DexJobInfo& job, DexSettings& settings)
{
    const HeaderTags& tags = HeaderTagNames();
    try {
        WriteStartTag(tags.projectInfo, tags.idAttribute, m_ids->GetId(kJobInfoCode, &job, false), false, false);
        WriteElement(tags.name, job.JobName);
        WriteString(tags.comment, job.Comment, tags.empty);
        WriteString(tags.surveyor, job.Surveyor, tags.empty);
        if (job.CreationTimeSet)
            WriteDateTime(tags.creationTime, CTime::FromFileTime(static_cast<jov::sys::FileTime>(job.CreationTime)));
        if (job.DisplayCoordSystemSet && !WriteDisplayCoordSystemInfo(job.DisplayCoordSystem))
            return false;

        const bool distanceSet = job.DistanceUnits != UnsetLinearUnits;
        const bool angleSet = job.AngleUnits != UnsetAngleUnits;
        const bool pressureSet = job.PressureUnits != UnsetPressureUnits;
        const bool temperatureSet = job.TemperatureUnits != UnsetTemperatureUnits;
        const bool volumeSet = job.VolumeUnits != UnsetLinearUnits;
        if (distanceSet || angleSet || pressureSet || temperatureSet || volumeSet) {
            WriteStartTag(tags.units);
            if (distanceSet)
                WriteElement(tags.distanceUnits, DistanceUnitWord(static_cast<unsigned>(job.DistanceUnits)));
            if (angleSet)
                WriteElement(tags.angleUnits, AngleUnitWord(static_cast<unsigned>(job.AngleUnits)));
            if (pressureSet)
                WriteElement(tags.pressureUnits, PressureUnitWord(static_cast<unsigned>(job.PressureUnits)));
            if (temperatureSet)
                WriteElement(tags.temperatureUnits,
                             TemperatureUnitWord(static_cast<unsigned>(job.TemperatureUnits)));
            if (volumeSet)
                WriteElement(tags.volumeUnits, VolumeUnitWord(static_cast<unsigned>(job.VolumeUnits)));
            WriteEndTag(tags.units);
        }

        if (settings.ReportSettingsPresent &&
            (!settings.StakeReportTitle.IsEmpty() || !settings.FieldReportTitle.IsEmpty() ||
             settings.LogoFile.IsValid())) {
            WriteStartTag(tags.reportSettings);
            WriteReportSettings(settings);
            WriteEndTag(tags.reportSettings);
        }
        WriteMeasure(tags.customSymbolSize, settings.CustomSymbolSize, 1.0, MeasureNumber, kHeaderPrecision);
        WriteMeasure(tags.proposedScale, settings.ProposedScale, 1.0, MeasureNumber, kHeaderPrecision);
        WriteEndTag(tags.projectInfo);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

bool OstrelXmlElemWriter::WriteDisplayCoordSystemInfo(const DexDisplayCoordSystem& display)
{
    const HeaderTags& tags = HeaderTagNames();
    try {
        WriteStartTag(tags.displayInfo);
        WriteElement(tags.displayType, tags.planeCoordOrder, CJovStringW(display.GetPlaneOrderText()),
                     CsTypeWord(static_cast<unsigned>(display.GetDisplayType())));
        if (!display.GetGridName().IsEmpty()) {
            WriteStartTag(tags.grid);
            WriteElement(tags.name, display.GetGridName());
            WriteEndTag(tags.grid);
        }
        if (!display.GetDatumName().IsEmpty()) {
            WriteStartTag(tags.datum);
            WriteElement(tags.name, display.GetDatumName());
            WriteEndTag(tags.datum);
        }
        WriteEndTag(tags.displayInfo);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

void OstrelXmlElemWriter::WriteReportSettings(DexSettings& settings)
{
    const HeaderTags& tags = HeaderTagNames();
    WriteString(tags.stakeReportTitle, settings.StakeReportTitle, tags.empty);
    WriteString(tags.fieldReportTitle, settings.FieldReportTitle, tags.empty);
    CJovStringW logoPath;
    if (settings.LogoFile.GetResolvedPath(GetFileName(), logoPath))
        WriteString(tags.logoFilePath, logoPath, tags.empty);
}

bool OstrelXmlElemWriter::WriteUnits(const DexSettings& settings, const DexJobInfo& job)
{
    const HeaderTags& tags = HeaderTagNames();
    try {
        WriteStartTag(tags.units);
        int linear = settings.DistanceUnitsOverride;
        if (linear == UnsetLinearUnits)
            linear = job.DistanceUnits == UnsetLinearUnits ? 0 : job.DistanceUnits;
        WriteElement(tags.distanceUnits, DistanceUnitWord(static_cast<unsigned>(linear)));
        SetLinearUnits(linear);

        const int angle = settings.AngleUnitsOverride == UnsetAngleUnits ? 3 : settings.AngleUnitsOverride;
        WriteElement(tags.angleUnits, AngleUnitWord(static_cast<unsigned>(angle)));
        SetAngleUnits(angle);

        WriteElement(tags.pressureUnits, tags.hpa);
        WriteElement(tags.temperatureUnits, tags.celsius);

        const int volume = settings.VolumeUnitsOverride == UnsetLinearUnits ? 0 : settings.VolumeUnitsOverride;
        WriteElement(tags.volumeUnits, VolumeUnitWord(static_cast<unsigned>(volume)));
        SetVolumeUnits(volume);
        WriteEndTag(tags.units);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

void OstrelXmlElemWriter::WriteLineDrawPropertiesElement(const DexDrawLineProperties* properties)
{
    if (!HasLineDrawProperties(properties))
        return;
    const CJovStringW& name = HeaderTagNames().lineDrawProperties;
    WriteStartTag(name);
    WriteLineDrawProperties(*properties);
    WriteEndTag(name);
}

void OstrelXmlElemWriter::WriteLayer(const DexLayer& layer)
{
    const HeaderTags& tags = HeaderTagNames();
    WriteElement(tags.name, layer.GetName());
    WriteBool(tags.active, layer.IsActive(), true);
    WriteBool(tags.plot, layer.IsPlot(), true);

    const auto* point = dynamic_cast<const DexDrawPointProperties*>(layer.GetDrawProperties(0));
    if (HasPointDrawProperties(point)) {
        WriteStartTag(tags.pointDrawProperties);
        WritePointDrawProperties(*point);
        WriteEndTag(tags.pointDrawProperties);
    }
    WriteLineDrawPropertiesElement(dynamic_cast<const DexDrawLineProperties*>(layer.GetDrawProperties(1)));
    const auto* area = dynamic_cast<const DexDrawAreaProperties*>(layer.GetDrawProperties(2));
    if (HasAreaDrawProperties(area)) {
        WriteStartTag(tags.areaDrawProperties);
        WriteAreaDrawProperties(*area);
        WriteEndTag(tags.areaDrawProperties);
    }
    WriteString(tags.notes, layer.GetNotes(), tags.empty);

    double proximity = 0;
    int surfaceMode = 0;
    const int mode = layer.GetAvoidance(proximity, surfaceMode);
    WriteString(tags.avoidanceMode, AvoidanceModeWord(mode), tags.off);
    WriteString(tags.surfaceAvoidanceMode, SurfaceAvoidanceModeWord(surfaceMode), tags.off);
    WriteMeasure(tags.avoidanceProximity, proximity, 0.0, MeasureLinear, kHeaderPrecision);
}

namespace {

// The object type code of code-library entries.
constexpr int kCodeLibraryEntryCode = 1;

struct CodeTags {
    CJovStringW codeDescription{u"jov:CodeDescription"}, codeDescriptionRef{u"jov:CodeDescriptionRef"};
    CJovStringW attribValue{u"jov:AttribValue"}, hasValue{u"hasValue"}, falseWord{u"false"};
    CJovStringW codeString{u"jov:CodeString"}, controlCode{u"jov:ControlCode"};
    CJovStringW name{u"jov:Name"}, quickCode{u"jov:QuickCode"}, row{u"row"}, column{u"column"};
};

const CodeTags& CodeTagNames()
{
    static const CodeTags tags;
    return tags;
}

} // namespace

void OstrelXmlElemWriter::WriteCodeValues(const DexCodeValues& code, bool fullReference)
{
    const CodeTags& tags = CodeTagNames();
    WriteReference(fullReference ? tags.codeDescription : tags.codeDescriptionRef, kCodeLibraryEntryCode,
                   code.GetCodeDescription());
    for (int i = 0; i < code.GetAttribValueCount(); ++i) {
        if (code.HasValue(i))
            WriteElement(tags.attribValue, code.GetValueText(i));
        else
            WriteElement(tags.attribValue, tags.hasValue, tags.falseWord, code.GetValueText(i));
    }
    for (int i = 0; i < code.GetCodeStringCount(); ++i)
        WriteElement(tags.codeString, code.GetCodeString(i));
    // A control code after an empty one is not written.
    for (int i = 0; i < DexCodeValues::ControlCodeCount; ++i) {
        const CJovStringW& control = code.GetControlCode(i);
        if (control.IsEmpty())
            break;
        WriteElement(tags.controlCode, control);
    }
}

void OstrelXmlElemWriter::WriteQuickCodesGroup(const DexQuickCodesGroup& group)
{
    const CodeTags& tags = CodeTagNames();
    WriteElement(tags.name, group.GetName());
    for (int i = 0; i < group.GetQuickCodeCount(); ++i) {
        const boost::shared_ptr<DexQuickCode> quickCode = group.GetQuickCode(i);
        if (!quickCode)
            continue;
        XmlTag tag(tags.quickCode);
        tag.AddAttribute(tags.row, jov_text::Format(u"%d", quickCode->GetRow()));
        tag.AddAttribute(tags.column, jov_text::Format(u"%d", quickCode->GetColumn()));
        WriteStartTag(tag, false, false);
        if (quickCode->GetCodeValuesCount() == 0)
            Report(__FILE__, __LINE__, true, CJovStringW(u"Missing codes from Quick Code"));
        // A quick code keeps only its reference, first code string and the
        // first two control codes, each on its own.
        for (int c = 0; c < quickCode->GetCodeValuesCount(); ++c) {
            const DexCodeValues* code = quickCode->GetCodeValues(c);
            if (code == nullptr)
                continue;
            WriteReference(tags.codeDescriptionRef, kCodeLibraryEntryCode, code->GetCodeDescription());
            if (code->GetCodeStringCount() > 0)
                WriteElement(tags.codeString, code->GetCodeString(0));
            WriteString(tags.controlCode, code->GetControlCode(0), CJovStringW());
            WriteString(tags.controlCode, code->GetControlCode(1), CJovStringW());
        }
        WriteEndTag(tags.quickCode);
    }
}

} // namespace jov::ie
