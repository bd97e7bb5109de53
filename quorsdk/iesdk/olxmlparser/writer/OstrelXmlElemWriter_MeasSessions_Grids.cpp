// Grids with their projections, geoids and the grid-to-ground correction.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieUtils/IEUtils.h"

#include <cmath>

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

// Despite its name this code serves the datums of projections as well as those of geoids.
// References to the same datum need the same code to get the same id.
constexpr int kGeoidDatumCode = 57;
// A parameter projection names at least three and at most sixteen
// parameters; the format has no element past "jov:P15".
constexpr int kMinProjectionParams = 3;
constexpr int kMaxProjectionParams = 16;

struct GridTags {
    CJovStringW name{u"jov:Name"}, displayName{u"jov:DisplayName"}, comment{u"jov:Comment"};
    CJovStringW epsgCode{u"jov:EpsgCode"}, region{u"jov:Region"}, axes{u"jov:Axes"}, source{u"jov:Source"};
    CJovStringW projection{u"jov:Projection"}, ctCode{u"jov:CTCode"}, type{u"jov:Type"};
    CJovStringW tableProjection{u"jov:TableProjection"}, paramsProjection{u"jov:ParamsProjection"};
    CJovStringW correctionTable{u"jov:CorrectionTable"}, datum{u"jov:Datum"}, idRef{u"idRef"};
    CJovStringW dllName{u"jov:DllName"}, dataFile{u"jov:DataFile"}, parameterDataFile{u"jov:ParameterDataFile"};
    CJovStringW nameAttribute{u"name"}, typeAttribute{u"type"};
    CJovStringW regionalGeoid{u"jov:RegionalGeoid"}, tableGeoid{u"jov:TableGeoid"};
    CJovStringW scaleFactor{u"jov:ScaleFactor"}, rotation{u"jov:Rotation"}, northing{u"jov:Northing"};
    CJovStringW easting{u"jov:Easting"}, mapScaleFactor{u"jov:MapScaleFactor"}, elevation{u"jov:Elevation"};
    CJovStringW originPoint{u"jov:OriginPoint"}, coords{u"jov:Coords"}, north{u"jov:North"}, east{u"jov:East"};
    CJovStringW height{u"jov:Height"}, refPoint{u"jov:RefPoint"};
    CJovStringW empty, undefined{u"undefined"}, ne{u"NE"}, gff{u"gff"};
};

// Built on the first call and shared afterwards, so the strings exist whenever a writer asks for
// them.
const GridTags& GridTagNames()
{
    static const GridTags tags;
    return tags;
}

} // namespace

// Writes the grid's own data and nests its projection. The axes and the source are turned into
// words first, so an axes code of 0x12 becomes "NE", which is the default passed with it.
void OstrelXmlElemWriter::WriteGrid(const cs_utils::DexGrid& grid)
{
    const GridTags& tags = GridTagNames();
    WriteElement(tags.name, grid.GetName());
    WriteString(tags.displayName, grid.GetDisplayName(), tags.empty);
    WriteString(tags.comment, grid.GetComment(), tags.empty);
    WriteString(tags.epsgCode, grid.GetEpsgCode(), tags.empty);
    WriteString(tags.region, grid.GetRegion(), tags.empty);
    WriteString(tags.axes, AxesWord(unsigned(grid.GetAxes())), tags.ne);
    WriteString(tags.source, CsSourceWord(unsigned(grid.GetSource())), tags.undefined);
    // The projection is fetched only if the grid has one of its own; otherwise the element is left
    // out.
    if (grid.HasOwnProjection()) {
        WriteStartTag(tags.projection);
        WriteProjection(grid.GetProjection());
        WriteEndTag(tags.projection);
    }
    WriteString(tags.ctCode, grid.GetCTCode(), tags.empty);
}

// Also names the units of its parameters, which WriteProjectionParams converts with the same codes
// taken from the same projection. A change to the units on one side has to be made on the other.
void OstrelXmlElemWriter::WriteProjection(const cs_utils::DexProjection& projection)
{
    const GridTags& tags = GridTagNames();
    WriteString(tags.name, projection.GetName(), tags.empty);
    WriteString(tags.displayName, projection.GetDisplayName(), tags.empty);
    WriteString(tags.comment, projection.GetComment(), tags.empty);
    WriteString(tags.epsgCode, projection.GetEpsgCode(), tags.empty);
    WriteString(tags.axes, AxesWord(unsigned(projection.GetAxes())), tags.ne);
    // A projection passes no lat/lon unit, so its units element can hold at most distance, angle
    // and scale units.
    WriteCsUnits(projection.GetDistanceUnits(), projection.GetAngleUnits(), projection.GetScaleUnits(),
                 AngleUnitNotSet);
    WriteString(tags.type, projection.GetType(), tags.empty);
    // The definition selects either a library with data files or a list of parameters. With any
    // other value neither element is written, and the correction tables and datums still follow.
    switch (projection.GetDefinition()) {
    case cs_utils::DexProjection::pdByTable:
        WriteStartTag(tags.tableProjection);
        WriteTableProjection(projection.GetTable());
        WriteEndTag(tags.tableProjection);
        break;
    case cs_utils::DexProjection::pdByParameters:
        WriteStartTag(tags.paramsProjection);
        WriteProjectionParams(projection.GetParameters(), projection);
        WriteEndTag(tags.paramsProjection);
        break;
    default:
        break;
    }
    for (int i = 0; i < projection.GetCorrectionTableCount(); ++i) {
        WriteStartTag(tags.correctionTable);
        WriteCorrectionTable(*projection.GetCorrectionTable(i), projection);
        WriteEndTag(tags.correctionTable);
    }
    for (int i = 0; i < projection.GetDatumCount(); ++i) {
        // Empty entries are skipped. The pointer declared in the condition keeps the datum alive
        // while its id and name are read.
        if (const boost::shared_ptr<cs_utils::DexDatum> datum = projection.GetDatum(i)) {
            // The datum isn't written out here: the element carries its id as a reference and its
            // name as text.
            WriteElement(tags.datum, tags.idRef, m_ids->GetId(kGeoidDatumCode, datum.get(), true), datum->GetName());
        }
    }
    WriteString(tags.ctCode, projection.GetCTCode(), tags.empty);
}

// Writes the parameters as numbered elements starting at "jov:P0". Their order in the vector
// determines the element names, so it must be the order the projection type expects.
void OstrelXmlElemWriter::WriteProjectionParams(const std::vector<cs_utils::ProjectionParameter>& parameters,
                                                const cs_utils::DexProjection& projection)
{
    const GridTags& tags = GridTagNames();
    const int count = static_cast<int>(parameters.size());
    // Too few parameters are reported but still written: two parameters give P0 and P1 along with
    // the message.
    if (count < kMinProjectionParams) {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Projection has %d params, but minimum is %d", count, kMinProjectionParams));
    } else if (count > kMaxProjectionParams) {
        // The parameters past the last element name cannot be written; the
        // export's messages must say they are missing.
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Projection has %d params, but maximum is %d", count, kMaxProjectionParams));
    }
    // Caps the loop at the last element name. With 18 parameters, P0 to P15 are written and the
    // last two are left out, which the message above has reported.
    const int written = count < kMaxProjectionParams ? count : kMaxProjectionParams;
    for (int i = 0; i < written; ++i) {
        const cs_utils::ProjectionParameter& parameter = parameters[std::size_t(i)];
        XmlTag tag(jov_text::Format(u"jov:P%d", i));
        tag.AddAttribute(tags.nameAttribute, parameter.Name);
        // Kind 0 gets no type attribute, and its value is written without conversion.
        if (parameter.UnitKind != 0)
            tag.AddAttribute(tags.typeAttribute, UnitTypeWord(unsigned(parameter.UnitKind)));
        double value = parameter.Value;
        // The model holds lengths in metres and angles in degrees. Kind 1 is converted as a
        // length, 2 as an angle and 6 as a scale, each into the projection's own unit: 500000
        // metres become about 1640419.95 in international feet. Other kinds keep their value, even
        // though their type attribute is written.
        switch (parameter.UnitKind) {
        case 1:
            value = ConvertLengthFromMeters(value, projection.GetDistanceUnits());
            break;
        case 2:
            // The parameter's own precision goes into the angle conversion as well as into
            // WriteDouble below, so both steps have to agree on it.
            value = ConvertAngleFromDegrees(projection.GetAngleUnits(), value, parameter.Precision);
            break;
        case 6:
            value = ConvertScaleToUnit(value, projection.GetScaleUnits());
            break;
        default:
            break;
        }
        WriteDouble(tag, value, parameter.Precision);
    }
}

// Like a custom transformation, a table projection names a library and up to two data files, whose
// paths are resolved for the document.
void OstrelXmlElemWriter::WriteTableProjection(const cs_utils::ProjectionTable& table)
{
    const GridTags& tags = GridTagNames();
    WriteElement(tags.dllName, table.DllName);
    WritePlacedDataFile(tags.dataFile, table.DataFile);
    WritePlacedDataFile(tags.parameterDataFile, table.ParameterDataFile);
}

// Writes the geoid's own data, the datum it relates to and then either a model file or correction
// tables, depending on its kind.
void OstrelXmlElemWriter::WriteGeoid(const cs_utils::DexGeoid& geoid)
{
    const GridTags& tags = GridTagNames();
    WriteElement(tags.name, geoid.GetName());
    WriteString(tags.comment, geoid.GetComment(), tags.empty);
    WriteString(tags.epsgCode, geoid.GetEpsgCode(), tags.empty);
    WriteString(tags.source, CsSourceWord(unsigned(geoid.GetSource())), tags.undefined);
    const CJovStringW& datumName = geoid.GetDatumName();
    const boost::shared_ptr<cs_utils::DexDatum> datum = geoid.GetDatum();
    // The datum object and its name may each be missing. With both, the element has a reference
    // and the name as text; with the object alone, just a reference; with the name alone, just the
    // text; with neither, there is no element. The case with both must be tested first, or the
    // name would be lost.
    if (datum && !datumName.IsEmpty())
        WriteElement(tags.datum, tags.idRef, m_ids->GetId(kGeoidDatumCode, datum.get(), true), datumName);
    else if (datum)
        WriteReference(tags.datum, kGeoidDatumCode, datum.get());
    else if (!datumName.IsEmpty())
        WriteElement(tags.datum, datumName);
    switch (geoid.GetGeoidKind()) {
    case cs_utils::DexGeoid::gkModelFile:
        WriteStartTag(tags.regionalGeoid);
        WriteRegionalGeoid(geoid.GetRegionalGeoid());
        WriteEndTag(tags.regionalGeoid);
        break;
    // Each table gets its own element, so a geoid of this kind with an empty list leaves no trace
    // of its kind in the document.
    case cs_utils::DexGeoid::gkTables:
        for (int i = 0; i < geoid.GetCorrectionTableCount(); ++i) {
            WriteStartTag(tags.tableGeoid);
            WriteCorrectionTable(*geoid.GetCorrectionTable(i), geoid);
            WriteEndTag(tags.tableGeoid);
        }
        break;
    default:
        break;
    }
    WriteString(tags.ctCode, geoid.GetCTCode(), tags.empty);
}

void OstrelXmlElemWriter::WriteRegionalGeoid(const cs_utils::DexRegionalGeoid& geoid)
{
    const GridTags& tags = GridTagNames();
    // Unlike other data files, the model file's element is always there.
    DexExternalDataFile placed(geoid);
    CJovStringW path;
    // The result is ignored on purpose of the element below, which is written either way; if
    // nothing is filled in, the path is still the empty string it was created as.
    placed.GetResolvedPath(GetFileName(), path);
    WriteElement(tags.dataFile, path);
    // The kind name from the model is translated by GeoidTypeWord, so an unlisted one is reported
    // there and arrives here as "unknown", which differs from the default "gff".
    WriteString(tags.type, GeoidTypeWord(geoid.Type), tags.gff);
}

// The scale factor is written in every case, and the other values only if the correction has them,
// so a missing rotation stays distinct from a rotation of zero. Unlike the numbers of datums, the
// lengths and the angle are marked as such for WriteMeasure and not converted here beforehand.
void OstrelXmlElemWriter::WriteGrid2Ground(const cs_utils::DexGrid2Ground& correction)
{
    const GridTags& tags = GridTagNames();
    WriteMeasure(tags.scaleFactor, correction.GetScaleFactor(), MeasureNumber, 12);
    if (correction.HasRotation())
        WriteMeasure(tags.rotation, correction.GetRotation(), MeasureAngle, 12);
    if (correction.HasNorthing())
        WriteMeasure(tags.northing, correction.GetNorthing(), MeasureLinear, 9);
    if (correction.HasEasting())
        WriteMeasure(tags.easting, correction.GetEasting(), MeasureLinear, 9);
    if (correction.HasMapScaleFactor())
        WriteMeasure(tags.mapScaleFactor, correction.GetMapScaleFactor(), MeasureNumber, 12);
    if (correction.HasElevation())
        WriteMeasure(tags.elevation, correction.GetElevation(), MeasureLinear, 9);
    if (correction.HasOriginPoint()) {
        WriteStartTag(tags.originPoint);
        WriteOriginPoint(correction.GetOriginPoint());
        WriteEndTag(tags.originPoint);
    }
}

// Writes the point twice over if possible: its coordinates as numbers, and a reference to the
// design point it was taken from.
void OstrelXmlElemWriter::WriteOriginPoint(const cs_utils::Grid2GroundOrigin& origin)
{
    const GridTags& tags = GridTagNames();
    WriteStartTag(tags.coords);
    WriteMeasure(tags.north, origin.North, MeasureLinear, 9);
    WriteMeasure(tags.east, origin.East, MeasureLinear, 9);
    // DBL_MAX is the default that stands for a height that isn't set; zero can't take that role
    // because it is a valid height. North and east have no such value.
    WriteMeasure(tags.height, origin.Height, DBL_MAX, MeasureLinear, 9);
    WriteEndTag(tags.coords);
    WriteString(tags.name, origin.Name, tags.empty);
    // The reference point may be null, in which case the coordinates and the name stand alone.
    if (origin.RefPoint != nullptr)
        WriteReference(tags.refPoint, object_code::DesignPoint, origin.RefPoint);
}

} // namespace jov::ie
