// Regions with their boundary, drawing, alignment boundings and surfaces.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IERegion.h"

#include <utility>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

constexpr std::uint16_t kRegionStationPrecision = 6;
constexpr int kRegionLayerCode = 22;
constexpr int kRegionSurfaceCode = 24;
constexpr int kRegionAlignmentCode = 73;

const char16_t* const kRegionTypeWords[] = {u"unknown", u"cut",    u"fill", u"import",
                                            u"export",  u"stockpile", u"waste"};
// 0 means no side and writes nothing.
const char16_t* const kRegionSideWords[] = {u"", u"left", u"right", u"both"};

struct RegionTags {
    CJovStringW name{u"jov:Name"}, typeRegion{u"jov:TypeRegion"}, layer{u"jov:Layer"};
    CJovStringW areaDrawProperties{u"jov:AreaDrawProperties"}, vertices{u"jov:Vertices"}, vertex{u"jov:Vertex"};
    CJovStringW plot{u"jov:Plot"}, plotByLayer{u"jov:PlotByLayer"}, alignmentRef{u"jov:AlignmentRef"};
    CJovStringW startBounding{u"jov:StartBounding"}, endBounding{u"jov:EndBounding"};
    CJovStringW upperSurface{u"jov:UpperSurface"}, lowerSurface{u"jov:LowerSurface"};
    CJovStringW discoverable{u"jov:Discoverable"}, station{u"jov:Station"}, line{u"jov:Line"}, side{u"jov:Side"};
    CJovStringW idRef{u"idRef"}, empty;
};

const RegionTags& RegionTagNames()
{
    static const RegionTags tags;
    return tags;
}

// The word of a road side; empty for no side and, after a warning, for an
// unknown one.
CJovStringW RegionSideWord(int side)
{
    if (side == DexRegionBound::SideNone) {
        return {};
    }
    return OstrelWordOf(kRegionSideWords, side, u"", u"Unknown road side type (%d)");
}

} // namespace

CJovStringW OstrelXmlElemWriter::RegionTypeWord(int code)
{
    return OstrelWordOf(kRegionTypeWords, code, u"unknown", u"Unknown region type (%d)");
}

void OstrelXmlElemWriter::WriteRegion(const DexRegion& region)
{
    const RegionTags& tags = RegionTagNames();
    WriteElement(tags.name, region.GetName());
    WriteElement(tags.typeRegion, RegionTypeWord(region.GetRegionType()));
    if (region.GetLayer() != nullptr) {
        WriteReference(tags.layer, kRegionLayerCode, region.GetLayer());
    }
    if (HasAreaDrawProperties(region.GetDrawProperties())) {
        WriteStartTag(tags.areaDrawProperties);
        WriteAreaDrawProperties(*region.GetDrawProperties());
        WriteEndTag(tags.areaDrawProperties);
    }
    if (region.GetVertexCount() > 0) {
        WriteStartTag(tags.vertices);
        for (int i = 0; i < region.GetVertexCount(); ++i) {
            WriteStartTag(tags.vertex);
            WriteBulgeVertex(region.GetVertex(i));
            WriteEndTag(tags.vertex);
        }
        WriteEndTag(tags.vertices);
    }
    if (region.GetPlot() == 1) {
        WriteBool(tags.plot, false);
    } else if (region.GetPlot() == 2) {
        WriteBool(tags.plotByLayer, true);
    }
    if (region.HasAlignment()) {
        // A container: closed by its own end tag even when it holds nothing.
        WriteStartTag(tags.alignmentRef, tags.idRef,
                      GetIdGenerator().GetId(kRegionAlignmentCode, region.GetAlignment(), true), false, false);
        const std::pair<bool, const CJovStringW*> boundings[] = {{true, &tags.startBounding},
                                                                 {false, &tags.endBounding}};
        for (const auto& [start, name] : boundings) {
            if (region.HasBound(start)) {
                WriteStartTag(*name);
                WriteRegionBounding(region, start);
                WriteEndTag(*name);
            }
        }
        WriteEndTag(tags.alignmentRef);
    }
    if (region.HasSurface(false)) {
        WriteReference(tags.upperSurface, kRegionSurfaceCode, region.GetSurface(false));
    }
    if (region.HasSurface(true)) {
        WriteReference(tags.lowerSurface, kRegionSurfaceCode, region.GetSurface(true));
    }
    WriteBool(tags.discoverable, region.IsDiscoverable(), true);
}

void OstrelXmlElemWriter::WriteRegionBounding(const DexRegion& region, bool start)
{
    const DexRegionBound* bound = region.GetBound(start);
    if (bound == nullptr) {
        return;
    }
    const RegionTags& tags = RegionTagNames();
    WriteMeasure(tags.station, bound->Station, 0.0, MeasureLinear, kRegionStationPrecision);
    WriteString(tags.line, bound->Line, tags.empty);
    WriteString(tags.side, RegionSideWord(bound->Side), tags.empty);
}

} // namespace jov::ie
