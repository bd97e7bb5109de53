// Datums with their ellipsoids and datum transformations. Their numbers are
// written in the units each definition names, not in the document's.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEDatum.h"
#include "ieUtils/IEUtils.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

// WriteDatum uses this code both for the id attribute of a transformation and for the reference to
// the active one. The two uses must share the code, or the reference would not be looked up as the
// same kind of object.
constexpr int kDatumTransformationCode = 58;

// Element and attribute names are kept as ready-made string objects, so writing many datums
// doesn't build them again for every element.
struct DatumTags {
    CJovStringW name{u"jov:Name"}, comment{u"jov:Comment"}, epsgCode{u"jov:EpsgCode"}, source{u"jov:Source"};
    CJovStringW displayName{u"jov:DisplayName"}, aliasDatum{u"jov:AliasDatum"}, ctCode{u"jov:CTCode"};
    CJovStringW ellipsoidDefinition{u"jov:EllipsoidDefinition"}, units{u"jov:Units"};
    CJovStringW a{u"jov:A"}, invF{u"jov:InvF"}, e{u"jov:E"}, b{u"jov:B"};
    CJovStringW datumTransformation{u"jov:DatumTransformation"};
    CJovStringW activeTransformation{u"jov:ActiveTransformation"};
    CJovStringW id{u"id"}, idRef{u"idRef"};
    CJovStringW toLocal{u"jov:ToLocal"}, datumToFrom{u"jov:DatumToFrom"};
    CJovStringW helmert{u"jov:HelmertParameters"}, helmertTime{u"jov:HelmertTimeDependentParameters"};
    CJovStringW badekas{u"jov:MolodenskyBdksParameters"}, custom{u"jov:CustomTransformation"};
    CJovStringW molodenskyBlh{u"jov:MolodenskyBLH"};
    CJovStringW distanceUnits{u"jov:DistanceUnits"}, angleUnits{u"jov:AngleUnits"};
    CJovStringW scaleUnits{u"jov:ScaleUnits"}, latLonUnits{u"jov:LatLonUnits"};
    CJovStringW boundaries{u"jov:DatumTransformationBoundaries"}, correctionTable{u"jov:CorrectionTable"};
    CJovStringW method{u"jov:Method"}, dx{u"jov:DX"}, dy{u"jov:DY"}, dz{u"jov:DZ"};
    CJovStringW rx{u"jov:RX"}, ry{u"jov:RY"}, rz{u"jov:RZ"}, scale{u"jov:Scale"};
    CJovStringW t0{u"jov:T0"}, vdx{u"jov:VDX"}, vdy{u"jov:VDY"}, vdz{u"jov:VDZ"};
    CJovStringW vrx{u"jov:VRX"}, vry{u"jov:VRY"}, vrz{u"jov:VRZ"}, vscale{u"jov:VScale"};
    CJovStringW p0x{u"jov:P0X"}, p0y{u"jov:P0Y"}, p0z{u"jov:P0Z"};
    CJovStringW horizontalQuality{u"jov:HorizontalQuality"}, verticalQuality{u"jov:VerticalQuality"};
    CJovStringW isAbridged{u"jov:IsAbridged"}, da{u"jov:DA"}, df{u"jov:DF"};
    CJovStringW dllName{u"jov:DllName"}, dataFile{u"jov:DataFile"}, parameterDataFile{u"jov:ParameterDataFile"};
    CJovStringW referenceDatum{u"jov:ReferenceDatum"};
    // These are not element names but values: the writers pass them as the default that goes with
    // a text, for example "WGS84" for the datum a transformation relates to.
    CJovStringW empty, undefined{u"undefined"}, wgs84{u"WGS84"}, strict{u"strict"}, meters{u"meters"};
};

// The table is built on the first call and shared by all later ones. Being a local static, it
// doesn't depend on the order in which globals of different source files are initialised, and the
// language makes its first construction thread-safe.
const DatumTags& DatumTagNames()
{
    static const DatumTags tags;
    return tags;
}

// Indexed by the Method code of a parameter block. "strict" is also the fallback for unknown codes
// and the default passed to WriteString.
const char16_t* const kDatumMethodWords[] = {u"strict", u"linearized"};

// The numbers of a transformation in its own units.
class TransformationUnits {
public:
    // Copies the three unit codes and keeps no reference to the transformation, so each writer can
    // create one on the stack and use it for all its numbers.
    explicit TransformationUnits(const cs_utils::DexDatumTransformation& transformation)
        : m_linear(transformation.GetDistanceUnits()),
          m_angle(transformation.GetAngleUnits()),
          m_scale(transformation.GetScaleUnits())
    {
    }
    // The model holds translations in metres. The rates and the rotation point go through here
    // too, so that all lengths of one parameter block share the unit named in its units element.
    double Translation(double meters) const { return ConvertLengthFromMeters(meters, m_linear); }
    // The model holds rotations in degrees. Note the argument order: the unit comes first here,
    // while the length and scale conversions take the value first, and swapping an int with a
    // double would still compile. The 6 is in the place where WriteProjectionParams passes a
    // parameter's precision, and it equals kTransformationPrecision; change both together.
    double Rotation(double degrees) const { return ConvertAngleFromDegrees(m_angle, degrees, 6); }
    double Scale(double scale) const { return ConvertScaleToUnit(scale, m_scale); }

private:
    int m_linear;
    int m_angle;
    int m_scale;
};

// Shared by the numbers of transformations and ellipsoids in this namespace, so that a value such
// as DX is written with the same precision in each kind of parameter block.
constexpr std::uint16_t kTransformationPrecision = 6;

} // namespace

// Writes the units that a transformation or projection names for its own numbers. Each code may be
// unset on its own: with just a distance unit, the units element holds a single child. Callers
// must pass the same codes they use to convert the numbers, as the reader has no other way to
// interpret them.
void OstrelXmlElemWriter::WriteCsUnits(int linear, int angle, int scale, int latLon)
{
    // With all four unset there is nothing to put inside, and returning before the start tag
    // avoids an empty units element.
    if (linear == LinearUnitNotSet && angle == AngleUnitNotSet && scale == cs_utils::ScaleUnitsNotSet &&
        latLon == AngleUnitNotSet) {
        return;
    }
    const DatumTags& tags = DatumTagNames();
    WriteStartTag(tags.units);
    if (linear != LinearUnitNotSet)
        WriteElement(tags.distanceUnits, DistanceUnitWord(unsigned(linear)));
    if (angle != AngleUnitNotSet)
        WriteElement(tags.angleUnits, AngleUnitWord(unsigned(angle)));
    // Scale has its own "not set" constant; comparing it with the one for lengths or angles would
    // test the wrong code.
    if (scale != cs_utils::ScaleUnitsNotSet)
        WriteElement(tags.scaleUnits, ScaleUnitWord(unsigned(scale)));
    // Latitude and longitude are angles, so their unit shares the words and the "not set" constant
    // of angle units.
    if (latLon != AngleUnitNotSet)
        WriteElement(tags.latLonUnits, AngleUnitWord(unsigned(latLon)));
    WriteEndTag(tags.units);
}

// Writes the path of an external file as resolved for the document being written. If the path
// can't be resolved, no element is written and no message is given here.
void OstrelXmlElemWriter::WritePlacedDataFile(const CJovStringW& name, const DexExternalDataFile& file)
{
    // Placing the file records where it went in the document's placements,
    // so a copy of the record places the same source under the same name.
    DexExternalDataFile placed(file);
    // Filled in by GetResolvedPath, which gets the document's own file name to work from.
    CJovStringW path;
    if (placed.GetResolvedPath(GetFileName(), path))
        WriteString(name, path, DatumTagNames().empty);
}

// Writes the method and the seven parameters common to the Helmert, time-dependent and
// Molodensky-Badekas kinds. It opens no element of its own, as the caller has done so already. It
// also leaves out the quality values on purpose of order: in the other two kinds the rates or the
// rotation point come between the scale and the qualities, so each caller writes them at its own
// place.
void OstrelXmlElemWriter::WriteHelmertParameters(const cs_utils::HelmertBlock& parameters,
                                                 const cs_utils::DexDatumTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    const TransformationUnits units(transformation);
    // The Method code is turned into a word first, so an unknown code is reported and "strict" is
    // written in its place.
    WriteString(tags.method,
                detail::OstrelWordOf(kDatumMethodWords, parameters.Method, u"strict",
                                     u"Unknown params datum method (%d)"),
                tags.strict);
    const std::uint16_t p = kTransformationPrecision;
    // The seven base parameters are passed without a default value, whereas the rates and
    // qualities elsewhere pass 0.0 as theirs. MeasureNumber marks them as plain numbers, because
    // TransformationUnits has already converted them and the document's units must not be applied
    // on top.
    WriteMeasure(tags.dx, units.Translation(parameters.DX), MeasureNumber, p);
    WriteMeasure(tags.dy, units.Translation(parameters.DY), MeasureNumber, p);
    WriteMeasure(tags.dz, units.Translation(parameters.DZ), MeasureNumber, p);
    WriteMeasure(tags.rx, units.Rotation(parameters.RX), MeasureNumber, p);
    WriteMeasure(tags.ry, units.Rotation(parameters.RY), MeasureNumber, p);
    WriteMeasure(tags.rz, units.Rotation(parameters.RZ), MeasureNumber, p);
    WriteMeasure(tags.scale, units.Scale(parameters.Scale), MeasureNumber, p);
}

// Writes the common block first, then the reference time, the seven rates and the qualities. The
// parameters must be convertible to a HelmertBlock, as they are handed to WriteHelmertParameters
// unchanged.
void OstrelXmlElemWriter::WriteHelmertTimeDependentParameters(
    const cs_utils::HelmertTimeDependentParameters& parameters, const cs_utils::DexDatumTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    const TransformationUnits units(transformation);
    const std::uint16_t p = kTransformationPrecision;
    WriteHelmertParameters(parameters, transformation);
    // The reference time is a point in time, not a measure, so it bypasses the unit conversions.
    WriteTime(tags.t0, parameters.T0);
    // Rates use the same conversions as the values they change, so a rate in metres per time
    // becomes one in the transformation's distance unit per the same time. The time part is not
    // converted.
    WriteMeasure(tags.vdx, units.Translation(parameters.VDX), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vdy, units.Translation(parameters.VDY), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vdz, units.Translation(parameters.VDZ), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vrx, units.Rotation(parameters.VRX), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vry, units.Rotation(parameters.VRY), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vrz, units.Rotation(parameters.VRZ), 0.0, MeasureNumber, p);
    WriteMeasure(tags.vscale, units.Scale(parameters.VScale), 0.0, MeasureNumber, p);
    // The qualities are cast to double for WriteMeasure and don't pass through
    // TransformationUnits, so they are written as the model holds them.
    WriteMeasure(tags.horizontalQuality, double(parameters.HorizontalQuality), 0.0, MeasureNumber, p);
    WriteMeasure(tags.verticalQuality, double(parameters.VerticalQuality), 0.0, MeasureNumber, p);
}

// Extends the common block by the point about which the rotation and scale are applied; a plain
// Helmert transformation uses the origin instead.
void OstrelXmlElemWriter::WriteMolodenskyBadekasParameters(const cs_utils::MolodenskyBadekasParameters& parameters,
                                                           const cs_utils::DexDatumTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    const TransformationUnits units(transformation);
    const std::uint16_t p = kTransformationPrecision;
    WriteHelmertParameters(parameters, transformation);
    // The rotation point is a position in metres in the model, so it needs the same conversion as
    // DX, DY and DZ. Left in metres next to converted translations, it would describe a different
    // transformation.
    WriteMeasure(tags.p0x, units.Translation(parameters.P0X), MeasureNumber, p);
    WriteMeasure(tags.p0y, units.Translation(parameters.P0Y), MeasureNumber, p);
    WriteMeasure(tags.p0z, units.Translation(parameters.P0Z), MeasureNumber, p);
    WriteMeasure(tags.horizontalQuality, double(parameters.HorizontalQuality), 0.0, MeasureNumber, p);
    WriteMeasure(tags.verticalQuality, double(parameters.VerticalQuality), 0.0, MeasureNumber, p);
}

// This kind doesn't go through WriteHelmertParameters: it has no method word, starts with the
// abridged flag, and passes 0.0 as the default for its rotations and scale, which the common block
// doesn't do.
void OstrelXmlElemWriter::WriteMolodenskyBlhParameters(const cs_utils::MolodenskyBLHParameters& parameters,
                                                       const cs_utils::DexDatumTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    const TransformationUnits units(transformation);
    const std::uint16_t p = kTransformationPrecision;
    WriteBool(tags.isAbridged, parameters.IsAbridged, false);
    WriteMeasure(tags.dx, units.Translation(parameters.DX), MeasureNumber, p);
    WriteMeasure(tags.dy, units.Translation(parameters.DY), MeasureNumber, p);
    WriteMeasure(tags.dz, units.Translation(parameters.DZ), MeasureNumber, p);
    // Rotations and scale have a default of zero here, while the translations above have none.
    WriteMeasure(tags.rx, units.Rotation(parameters.RX), 0.0, MeasureNumber, p);
    WriteMeasure(tags.ry, units.Rotation(parameters.RY), 0.0, MeasureNumber, p);
    WriteMeasure(tags.rz, units.Rotation(parameters.RZ), 0.0, MeasureNumber, p);
    WriteMeasure(tags.scale, units.Scale(parameters.Scale), 0.0, MeasureNumber, p);
    WriteMeasure(tags.da, parameters.DA, MeasureNumber, p);
    WriteMeasure(tags.df, parameters.DF, MeasureNumber, p);
    WriteMeasure(tags.horizontalQuality, double(parameters.HorizontalQuality), 0.0, MeasureNumber, p);
    WriteMeasure(tags.verticalQuality, double(parameters.VerticalQuality), 0.0, MeasureNumber, p);
}

// The transformation is computed by a named library with its data files, so there are no numbers
// to convert and no need for the units of the surrounding transformation. The library name is
// written as it stands, while the two files go through WritePlacedDataFile to get paths that fit
// the document.
void OstrelXmlElemWriter::WriteCustomTransformation(const cs_utils::CustomTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    WriteElement(tags.dllName, transformation.DllName);
    WritePlacedDataFile(tags.dataFile, transformation.DataFile);
    WritePlacedDataFile(tags.parameterDataFile, transformation.ParameterDataFile);
    WriteString(tags.referenceDatum, transformation.ReferenceDatum, tags.empty);
}

// Writes the content of one transformation into an element that the caller has opened. The
// parameter block comes before the units element that explains its numbers, so a reader has to
// collect both before it can use the values.
void OstrelXmlElemWriter::WriteDatumTransformation(const cs_utils::DexDatumTransformation& transformation)
{
    const DatumTags& tags = DatumTagNames();
    WriteString(tags.name, transformation.GetName(), tags.empty);
    WriteString(tags.epsgCode, transformation.GetEpsgCode(), tags.empty);
    WriteString(tags.source, CsSourceWord(unsigned(transformation.GetSource())), tags.undefined);
    WriteBool(tags.toLocal, transformation.GetToLocal(), false);
    // "WGS84" is passed as the default, the usual counterpart of a local datum.
    WriteString(tags.datumToFrom, transformation.GetDatumToFrom(), tags.wgs84);

    using Kind = cs_utils::DexDatumTransformation;
    // The kind decides which getter may be used: each parameter block is fetched only in the case
    // that matches it.
    switch (transformation.GetParameterKind()) {
    // The braces give the reference its own scope; without them the later case labels would jump
    // past its initialisation, which C++ doesn't allow.
    case Kind::pkHelmert: {
        const cs_utils::HelmertParameters& helmert = transformation.GetHelmert();
        WriteStartTag(tags.helmert);
        WriteHelmertParameters(helmert, transformation);
        // The plain Helmert kind adds its qualities here, since WriteHelmertParameters stops after
        // the scale.
        WriteMeasure(tags.horizontalQuality, double(helmert.HorizontalQuality), 0.0, MeasureNumber,
                     kTransformationPrecision);
        WriteMeasure(tags.verticalQuality, double(helmert.VerticalQuality), 0.0, MeasureNumber,
                     kTransformationPrecision);
        WriteEndTag(tags.helmert);
        break;
    }
    case Kind::pkHelmertTimeDependent:
        WriteStartTag(tags.helmertTime);
        WriteHelmertTimeDependentParameters(transformation.GetHelmertTimeDependent(), transformation);
        WriteEndTag(tags.helmertTime);
        break;
    case Kind::pkMolodenskyBadekas:
        WriteStartTag(tags.badekas);
        WriteMolodenskyBadekasParameters(transformation.GetMolodenskyBadekas(), transformation);
        WriteEndTag(tags.badekas);
        break;
    case Kind::pkCustom:
        WriteStartTag(tags.custom);
        WriteCustomTransformation(transformation.GetCustom());
        WriteEndTag(tags.custom);
        break;
    case Kind::pkMolodenskyBLH:
        WriteStartTag(tags.molodenskyBlh);
        WriteMolodenskyBlhParameters(transformation.GetMolodenskyBLH(), transformation);
        WriteEndTag(tags.molodenskyBlh);
        break;
    // A kind without a case gets no parameter element and no message, but its units, boundaries
    // and correction tables are still written below.
    default:
        break;
    }

    // The lat/lon unit only matters to correction tables.
    const bool hasTables = transformation.GetCorrectionTableCount() > 0;
    // Without correction tables the lat/lon unit is passed as not set. A transformation that has
    // only a lat/lon unit and no tables therefore gets no units element at all.
    WriteCsUnits(transformation.GetDistanceUnits(), transformation.GetAngleUnits(), transformation.GetScaleUnits(),
                 hasTables ? transformation.GetLatLonUnits() : int(AngleUnitNotSet));

    if (transformation.HasBoundaries()) {
        WriteStartTag(tags.boundaries);
        WriteBoundaries(transformation.GetBoundaries(), transformation);
        WriteEndTag(tags.boundaries);
    }
    // Each table gets an element of its own, in the model's order. The pointer is dereferenced
    // directly, so every index below the count must hold a table. The transformation goes along as
    // the owner of the table.
    for (int i = 0; i < transformation.GetCorrectionTableCount(); ++i) {
        WriteStartTag(tags.correctionTable);
        WriteCorrectionTable(*transformation.GetCorrectionTable(i), transformation);
        WriteEndTag(tags.correctionTable);
    }
    WriteString(tags.ctCode, transformation.GetCTCode(), tags.empty);
}

// An ellipsoid is fixed by its semi-major axis and one further parameter, so A is written together
// with the one that ParamType names. For example, A = 6378137 with B = 6356752.314 describes the
// same shape as an inverse flattening of about 298.257, since A / (A - B) gives that number.
void OstrelXmlElemWriter::WriteEllipsoidDefinition(const cs_utils::DexEllipsoidDefinition& ellipsoid)
{
    const DatumTags& tags = DatumTagNames();
    WriteElement(tags.name, ellipsoid.Name);
    WriteString(tags.comment, ellipsoid.Comment, tags.empty);
    WriteString(tags.epsgCode, ellipsoid.EpsgCode, tags.empty);
    // Metres are the default unit passed for an ellipsoid.
    WriteString(tags.units, DistanceUnitWord(unsigned(ellipsoid.Units)), tags.meters);
    WriteString(tags.source, CsSourceWord(unsigned(ellipsoid.Source)), tags.undefined);
    const std::uint16_t p = kTransformationPrecision;
    WriteMeasure(tags.a, ellipsoid.A, 0.0, MeasureNumber, p);
    switch (ellipsoid.ParamType) {
    case cs_utils::DexEllipsoidDefinition::ptInvF:
        WriteMeasure(tags.invF, ellipsoid.GetInverseFlattening(), 0.0, MeasureNumber, p);
        break;
    case cs_utils::DexEllipsoidDefinition::ptE:
        WriteMeasure(tags.e, ellipsoid.GetEccentricity(), 0.0, MeasureNumber, p);
        break;
    case cs_utils::DexEllipsoidDefinition::ptB:
        WriteMeasure(tags.b, ellipsoid.GetSemiMinorAxis(), 0.0, MeasureNumber, p);
        break;
    // An unknown type is reported and the second parameter left out; the name, the semi-major axis
    // and the remaining texts are still written.
    default:
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Ellipsoid unknown param type (%d)", ellipsoid.ParamType));
        break;
    }
    WriteString(tags.ctCode, ellipsoid.CTCode, tags.empty);
}

// Writes the datum's own data with its ellipsoid nested inside, then its transformations, and last
// the reference to the active one. It expects the datum's element to be open already.
void OstrelXmlElemWriter::WriteDatum(const cs_utils::DexDatum& datum)
{
    const DatumTags& tags = DatumTagNames();
    WriteElement(tags.name, datum.GetName());
    WriteString(tags.comment, datum.GetComment(), tags.empty);
    // Holding the shared pointer in a local variable keeps the ellipsoid alive until its
    // definition is complete.
    const cs_utils::DexDatum::EllipsoidPtr ellipsoid = datum.GetEllipsoid();
    // The definition's name is written unconditionally, so an ellipsoid without one is treated
    // like a missing ellipsoid and skipped as a whole.
    if (ellipsoid && !ellipsoid->Name.IsEmpty()) {
        WriteStartTag(tags.ellipsoidDefinition);
        WriteEllipsoidDefinition(*ellipsoid);
        WriteEndTag(tags.ellipsoidDefinition);
    }
    WriteString(tags.displayName, datum.GetDisplayName(), tags.empty);
    WriteString(tags.epsgCode, datum.GetEpsgCode(), tags.empty);
    WriteString(tags.source, CsSourceWord(unsigned(datum.GetSource())), tags.undefined);
    WriteString(tags.aliasDatum, datum.GetAliasDatum(), tags.empty);
    // The pointers are dereferenced without a check, so every index below the count must hold a
    // transformation.
    for (int i = 0; i < datum.GetTransformationCount(); ++i) {
        const cs_utils::DexDatum::TransformationPtr transformation = datum.GetTransformation(i);
        // The id belongs to the object's address under kDatumTransformationCode. Passing a copy of
        // the transformation instead of the shared object would give an id that the reference to
        // the active transformation doesn't match. The last argument of GetId is false here, where
        // the object is defined, and true where the grid writers refer to a datum.
        WriteStartTag(tags.datumTransformation, tags.id,
                      m_ids->GetId(kDatumTransformationCode, transformation.get(), false), false, false);
        WriteDatumTransformation(*transformation);
        WriteEndTag(tags.datumTransformation);
    }
    // Follows the loop so that the transformations stand in the document before the reference to
    // one of them. The active transformation has to be the same object as in the list, not an
    // equal copy.
    if (datum.HasActiveTransformation())
        WriteReference(tags.activeTransformation, kDatumTransformationCode, datum.GetActiveTransformation().get());
    WriteString(tags.ctCode, datum.GetCTCode(), tags.empty);
}

} // namespace jov::ie
