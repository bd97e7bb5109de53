// Sloped design planes: boundary, point, fall, grid and volume figures.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/IdGenerator.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPlane.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kPlanePrecision = 6;
constexpr int kPlaneLayerCode = 22;
// Creation times from this year on are placeholders, never written.
constexpr int kPlaneLastYear = 3000;

struct PlaneTags {
    CJovStringW name{u"jov:Name"}, boundary{u"jov:Boundary"}, pointRef{u"jov:PointRef"}, point{u"jov:Point"};
    CJovStringW constantElevation{u"jov:ConstantElevation"}, direction{u"jov:Direction"};
    CJovStringW mainfall{u"jov:Mainfall"}, crossfall{u"jov:Crossfall"}, gridInterval{u"jov:GridInterval"};
    CJovStringW gridIntervalCross{u"jov:GridIntervalCross"}, cutFillRatio{u"jov:CutFillRatio"};
    CJovStringW extraImportVolume{u"jov:ExtraImportVolume"}, active{u"jov:Active"}, valid{u"jov:Valid"};
    CJovStringW plot{u"jov:Plot"}, plotByLayer{u"jov:PlotByLayer"}, gridDrawProperties{u"jov:GridDrawProperties"};
    CJovStringW layerRef{u"jov:LayerRef"}, creationTime{u"jov:CreationTime"}, description{u"jov:Description"};
    CJovStringW mainfallGridLineStyle{u"jov:MainfallGridLineStyle"};
    CJovStringW crossfallGridLineStyle{u"jov:CrossfallGridLineStyle"}, gridVisible{u"jov:GridVisible"};
};

const PlaneTags& PlaneTagNames()
{
    static const PlaneTags tags;
    return tags;
}

} // namespace

void OstrelXmlElemWriter::WritePlane(const DexPlane& plane)
{
    const PlaneTags& tags = PlaneTagNames();
    WriteElement(tags.name, plane.GetName());
    if (const auto& boundary = plane.GetBoundary()) {
        WriteStartTag(tags.boundary);
        WritePolyline(*boundary);
        WriteEndTag(tags.boundary);
    }
    if (plane.HasPointRef()) {
        // The point object's own id, as its element was written with.
        WriteReference(tags.pointRef, object_code::DesignPoint, static_cast<const DexObject*>(plane.GetPointRef()));
    } else {
        WriteStartTag(tags.point);
        WritePositionNEH(plane.GetPoint());
        WriteEndTag(tags.point);
    }
    WriteBool(tags.constantElevation, plane.GetElevationMode() == 0, true);
    double direction = 0.0;
    double mainfall = 0.0;
    double crossfall = 0.0;
    plane.GetFall(direction, mainfall, crossfall);
    WriteMeasure(tags.direction, direction, 0.0, MeasureAngle, kPlanePrecision);
    WriteMeasure(tags.mainfall, mainfall, 0.0, MeasureAngle, kPlanePrecision);
    WriteMeasure(tags.crossfall, crossfall, 0.0, MeasureAngle, kPlanePrecision);
    WriteMeasure(tags.gridInterval, plane.GetGridInterval(), 1.0, MeasureLinear, kPlanePrecision);
    WriteMeasure(tags.gridIntervalCross, plane.GetGridIntervalCross(), 1.0, MeasureLinear, kPlanePrecision);
    WriteMeasure(tags.cutFillRatio, plane.GetCutFillRatio(), 1.0, MeasureNumber, kPlanePrecision);
    WriteMeasure(tags.extraImportVolume, plane.GetExtraImportVolume(), 0.0, MeasureVolume, kPlanePrecision);
    WriteBool(tags.active, plane.GetActive(), true);
    WriteBool(tags.valid, plane.GetValid(), true);
    if (plane.GetPlotMode() == DexPlane::NotPlotted) {
        WriteBool(tags.plot, false);
    } else if (plane.GetPlotMode() == DexPlane::PlottedByLayer) {
        WriteBool(tags.plotByLayer, true);
    }
    if (HasAreaDrawProperties(plane.GetGridDrawProperties())) {
        WriteStartTag(tags.gridDrawProperties);
        WriteAreaDrawProperties(*plane.GetGridDrawProperties());
        WriteEndTag(tags.gridDrawProperties);
    }
    if (plane.GetLayer() != nullptr) {
        WriteReference(tags.layerRef, kPlaneLayerCode, plane.GetLayer());
    }
    const CTime created = plane.GetTime();
    if (created.GetTime() > 0 && created.GetYear() < kPlaneLastYear) {
        WriteTime(tags.creationTime, created);
    }
    if (!plane.GetDescription().IsEmpty()) {
        WriteElement(tags.description, plane.GetDescription());
    }
    const std::pair<const CJovStringW*, const DexDrawLineProperties*> gridLines[] = {
        {&tags.mainfallGridLineStyle, plane.GetMainfallGridLineStyle()},
        {&tags.crossfallGridLineStyle, plane.GetCrossfallGridLineStyle()},
    };
    for (const auto& [name, style] : gridLines) {
        if (HasLineDrawProperties(style)) {
            WriteStartTag(*name);
            WriteLineDrawProperties(*style);
            WriteEndTag(*name);
        }
    }
    WriteBool(tags.gridVisible, plane.GetGridVisible(), true);
}

} // namespace jov::ie
