// Datum transformations and map projections of coordinate systems: their
// parameters are converted from the units each part declares.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelCsParsing.h"
#include "reader/OstrelReaderWords.h"

#include "ieObjects/IEDatum.h"
#include "ieObjects/IEGrid.h"
#include "ieUtils/IEUtils.h"

#include <boost/make_shared.hpp>

#include <string>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Reads datum transformations and map projections, converting their numbers to metres, degrees and
// plain scales on the way in. Each part declares its own units, which are stored on the
// transformation or projection first and then fetched from there by the methods that read the
// numbers, so the units have to be read before any parameter, boundary or table. A transformation
// takes one of several parameter forms, and a projection is defined by a table or by numbered
// parameters. Only a projection queues references here, for datums that it names by id.
const char* const kCsParametersSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CsParameters";

// Request kind of a datum a projection names by id.
constexpr std::int32_t kProjectionDatumRequest = 60;

// Value-unit codes of projection parameters that are converted.
constexpr int kDistanceValue = 1;
// These codes have to match what ParseValueUnits returns, since ReadParamsProjection switches on
// its result.
constexpr int kAngleValue = 2;
constexpr int kScaleValue = 6;

// At most this many numbered projection parameters, and at least the first
// three.
constexpr int kMaxProjectionParameters = 16;
// Counts from P0, so P0, P1 and P2 have to be present.
constexpr int kRequiredProjectionParameters = 3;

constexpr detail::OstrelReaderWord kHelmertMethodWords[] = {{u"strict", 0}, {u"linearized", 1}, {u"undefined", 2}};

CJovStringW ParamTag(const char16_t* name)
{
    return CJovStringW(name);
}

// For values that must be present. Optional ones call ConvertLengthToMeters directly with their
// own default.
double ReadLength(const jov::XmlElement::Ptr& element, const char16_t* tag, int unit)
{
    return ConvertLengthToMeters(element->GetRequiredChildDouble(ParamTag(tag)), unit);
}

// The unit is the one declared by the surrounding part: 3.6 in arc seconds becomes 0.001 degrees.
double ReadAngle(const jov::XmlElement::Ptr& element, const char16_t* tag, int unit)
{
    return ConvertAngleToDegrees(element->GetRequiredChildDouble(ParamTag(tag)), unit);
}

// A missing quality reads as 0, so it cannot be told apart from a quality written as 0. The values
// are narrowed from double to float.
void ReadQualities(float& horizontal, float& vertical, const jov::XmlElement::Ptr& element)
{
    horizontal = float(element->GetChildDouble(ParamTag(u"jov:HorizontalQuality"), 0.0));
    vertical = float(element->GetChildDouble(ParamTag(u"jov:VerticalQuality"), 0.0));
}

} // namespace

// The last argument, 2, is the code of "undefined". A missing Method element does not lead there,
// because ReadHelmertCore supplies "strict" for it, which gives 0.
int OstrelXmlElemReader::ParseHelmertMethod(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kHelmertMethodWords, word, kCsParametersSource,
                                      u"Unknown params datum method (%s)", 2);
}

// Order matters: the units come first, because the parameter forms, the boundaries and the
// correction tables are all given this transformation and depend on the units set on it.
void OstrelXmlElemReader::ReadDatumTransformation(cs_utils::DexDatumTransformation& transformation,
                                                  const jov::XmlElement::Ptr& element)
{
    CJovStringW id;
    if (TryReadIdAttribute(element, id)) {
        transformation.SetId(id);
    }
    transformation.SetName(element->GetChildText(ParamTag(u"jov:Name"), CJovStringW()));
    transformation.SetEpsgCode(element->GetChildText(ParamTag(u"jov:EpsgCode"), CJovStringW()));
    transformation.SetSource(ParseCsSource(element->GetChildText(ParamTag(u"jov:Source"), ParamTag(u"undefined"))));
    transformation.SetToLocal(element->GetChildBool(ParamTag(u"jov:ToLocal"), false));
    CJovStringW datumToFrom;
    // An empty DatumToFrom is treated like a missing one, so the setter is not called with empty
    // text.
    if (element->TryGetChildText(ParamTag(u"jov:DatumToFrom"), datumToFrom) && !datumToFrom.IsEmpty()) {
        transformation.SetDatumToFrom(datumToFrom);
    }
    jov::XmlElement::Ptr child;
    // Two levels of defaults apply. Without a Units element the transformation keeps the units it
    // was created with. With one, each missing child falls back to the word given here, so a Units
    // element that names only feet for distances still sets arc seconds, ppm and decimal degrees
    // for the rest.
    if (element->FindChild(ParamTag(u"jov:Units"), child)) {
        transformation.SetDistanceUnits(
            ParseLinearUnit(child->GetChildText(ParamTag(u"jov:DistanceUnits"), ParamTag(u"meters"))));
        transformation.SetAngleUnits(
            ParseAngleUnit(child->GetChildText(ParamTag(u"jov:AngleUnits"), ParamTag(u"arcsec"))));
        transformation.SetScaleUnits(
            ParseScaleUnit(child->GetChildText(ParamTag(u"jov:ScaleUnits"), ParamTag(u"ppm"))));
        transformation.SetLatLonUnits(
            ParseAngleUnit(child->GetChildText(ParamTag(u"jov:LatLonUnits"), ParamTag(u"dec_deg"))));
    }
    // At most one form is read, the first found in this order. An element with both
    // CustomTransformation and HelmertParameters yields only the custom one, and an element with
    // none leaves the parameters as they were created.
    if (element->FindChild(ParamTag(u"jov:CustomTransformation"), child)) {
        cs_utils::CustomTransformation custom;
        ReadCustomTransformation(custom, child);
        transformation.SetCustom(custom);
    } else if (element->FindChild(ParamTag(u"jov:HelmertParameters"), child)) {
        cs_utils::HelmertParameters parameters;
        // The transformation is passed along only as the source of the units. The numbers go into
        // a local block that is stored once it is complete, so a missing value that throws does
        // not leave a half-filled block behind.
        ReadHelmertParameters(parameters, transformation, child);
        transformation.SetHelmert(parameters);
    } else if (element->FindChild(ParamTag(u"jov:HelmertTimeDependentParameters"), child)) {
        cs_utils::HelmertTimeDependentParameters parameters;
        ReadHelmertTimeDependentParameters(parameters, transformation, child);
        transformation.SetHelmertTimeDependent(parameters);
    } else if (element->FindChild(ParamTag(u"jov:MolodenskyBdksParameters"), child)) {
        cs_utils::MolodenskyBadekasParameters parameters;
        ReadMolodenskyBadekasParameters(parameters, transformation, child);
        transformation.SetMolodenskyBadekas(parameters);
    } else if (element->FindChild(ParamTag(u"jov:MolodenskyBLH"), child)) {
        cs_utils::MolodenskyBLHParameters parameters;
        ReadMolodenskyBlhParameters(parameters, transformation, child);
        transformation.SetMolodenskyBLH(parameters);
    }
    if (element->FindChild(ParamTag(u"jov:DatumTransformationBoundaries"), child)) {
        cs_utils::Bounds bounds;
        // Has to be set before ReadBoundaries, which picks the conversion by this kind.
        bounds.CoordinateKind = cs_utils::ckGeographic;
        ReadBoundaries(bounds, child, transformation);
        transformation.SetBoundaries(bounds);
    }
    // Tables of a transformation are read as geographic, those of a projection in ReadProjection
    // as grid.
    ReadCorrectionTables(transformation, element, u"jov:CorrectionTable", cs_utils::ckGeographic);
    transformation.SetCTCode(element->GetChildText(ParamTag(u"jov:CTCode"), CJovStringW()));
}

// Shared by the plain Helmert, the time-dependent and the Molodensky-Badekas forms, whose
// parameter records are passed in as a HelmertBlock. All seven numbers are required; only the
// method may be missing and then counts as strict. Adding a required child here affects all three
// forms.
void OstrelXmlElemReader::ReadHelmertCore(cs_utils::HelmertBlock& block,
                                          const cs_utils::DexDatumTransformation& transformation,
                                          const jov::XmlElement::Ptr& element) const
{
    block.Method = ParseHelmertMethod(element->GetChildText(ParamTag(u"jov:Method"), ParamTag(u"strict")));
    const int linear = transformation.GetDistanceUnits();
    const int angle = transformation.GetAngleUnits();
    block.DX = ReadLength(element, u"jov:DX", linear);
    block.DY = ReadLength(element, u"jov:DY", linear);
    block.DZ = ReadLength(element, u"jov:DZ", linear);
    block.RX = ReadAngle(element, u"jov:RX", angle);
    block.RY = ReadAngle(element, u"jov:RY", angle);
    block.RZ = ReadAngle(element, u"jov:RZ", angle);
    block.Scale = ConvertScaleFromUnit(element->GetRequiredChildDouble(ParamTag(u"jov:Scale")),
                                       transformation.GetScaleUnits());
}

void OstrelXmlElemReader::ReadHelmertParameters(cs_utils::HelmertParameters& parameters,
                                                const cs_utils::DexDatumTransformation& transformation,
                                                const jov::XmlElement::Ptr& element) const
{
    ReadHelmertCore(parameters, transformation, element);
    ReadQualities(parameters.HorizontalQuality, parameters.VerticalQuality, element);
}

// Extends the shared block with a reference time and seven rates. The time is required, the rates
// are optional and start from 0, so a document may list only those that differ from zero.
void OstrelXmlElemReader::ReadHelmertTimeDependentParameters(cs_utils::HelmertTimeDependentParameters& parameters,
                                                             const cs_utils::DexDatumTransformation& transformation,
                                                             const jov::XmlElement::Ptr& element) const
{
    ReadHelmertCore(parameters, transformation, element);
    parameters.T0 = element->GetRequiredChild(ParamTag(u"jov:T0"))->GetTime();
    const int linear = transformation.GetDistanceUnits();
    const int angle = transformation.GetAngleUnits();
    // The rates use the same unit as the matching constant value: VDX is converted like DX and VRX
    // like RX. There is no separate unit for rates.
    parameters.VDX = ConvertLengthToMeters(element->GetChildDouble(ParamTag(u"jov:VDX"), 0.0), linear);
    parameters.VDY = ConvertLengthToMeters(element->GetChildDouble(ParamTag(u"jov:VDY"), 0.0), linear);
    parameters.VDZ = ConvertLengthToMeters(element->GetChildDouble(ParamTag(u"jov:VDZ"), 0.0), linear);
    parameters.VRX = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:VRX"), 0.0), angle);
    parameters.VRY = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:VRY"), 0.0), angle);
    parameters.VRZ = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:VRZ"), 0.0), angle);
    parameters.VScale = ConvertScaleFromUnit(element->GetChildDouble(ParamTag(u"jov:VScale"), 0.0),
                                             transformation.GetScaleUnits());
    ReadQualities(parameters.HorizontalQuality, parameters.VerticalQuality, element);
}

// The shared block plus three P0 coordinates, which are required and converted with the distance
// unit of the transformation.
void OstrelXmlElemReader::ReadMolodenskyBadekasParameters(cs_utils::MolodenskyBadekasParameters& parameters,
                                                          const cs_utils::DexDatumTransformation& transformation,
                                                          const jov::XmlElement::Ptr& element) const
{
    ReadHelmertCore(parameters, transformation, element);
    const int linear = transformation.GetDistanceUnits();
    parameters.P0X = ReadLength(element, u"jov:P0X", linear);
    parameters.P0Y = ReadLength(element, u"jov:P0Y", linear);
    parameters.P0Z = ReadLength(element, u"jov:P0Z", linear);
    ReadQualities(parameters.HorizontalQuality, parameters.VerticalQuality, element);
}

// Does not use ReadHelmertCore, because its rules differ: there is no method, and the rotations
// are optional and default to 0, while the three shifts remain required.
void OstrelXmlElemReader::ReadMolodenskyBlhParameters(cs_utils::MolodenskyBLHParameters& parameters,
                                                      const cs_utils::DexDatumTransformation& transformation,
                                                      const jov::XmlElement::Ptr& element) const
{
    const int linear = transformation.GetDistanceUnits();
    const int angle = transformation.GetAngleUnits();
    parameters.IsAbridged = element->GetChildBool(ParamTag(u"jov:IsAbridged"), false);
    parameters.DX = ReadLength(element, u"jov:DX", linear);
    parameters.DY = ReadLength(element, u"jov:DY", linear);
    parameters.DZ = ReadLength(element, u"jov:DZ", linear);
    parameters.RX = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:RX"), 0.0), angle);
    parameters.RY = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:RY"), 0.0), angle);
    parameters.RZ = ConvertAngleToDegrees(element->GetChildDouble(ParamTag(u"jov:RZ"), 0.0), angle);
    parameters.Scale =
        ConvertScaleFromUnit(element->GetChildDouble(ParamTag(u"jov:Scale"), 1.0), transformation.GetScaleUnits());
    parameters.DA = ReadLength(element, u"jov:DA", linear);
    parameters.DF = ReadLength(element, u"jov:DF", linear);
    ReadQualities(parameters.HorizontalQuality, parameters.VerticalQuality, element);
}

// The module name is kept as text: nothing is loaded from it.
void OstrelXmlElemReader::ReadCustomTransformation(cs_utils::CustomTransformation& transformation,
                                                   const jov::XmlElement::Ptr& element) const
{
    transformation.DllName = element->GetRequiredChildText(ParamTag(u"jov:DllName"));
    CJovStringW file;
    // The same variable serves both file names, and each is used only when its child was found.
    // Either file may be missing, in which case its record stays as created.
    if (element->TryGetChildText(ParamTag(u"jov:DataFile"), file)) {
        ReadDocumentFile(transformation.DataFile, file);
    }
    if (element->TryGetChildText(ParamTag(u"jov:ParameterDataFile"), file)) {
        ReadDocumentFile(transformation.ParameterDataFile, file);
    }
    transformation.ReferenceDatum = element->GetChildText(ParamTag(u"jov:ReferenceDatum"), CJovStringW());
}

// Serves any part that can supply units through the interface; a datum transformation passes
// itself. The caller has to fill CoordinateKind first. All four limits are required.
void OstrelXmlElemReader::ReadBoundaries(cs_utils::Bounds& bounds, const jov::XmlElement::Ptr& element,
                                         const cs_utils::IDexCsUnitsInterface& units) const
{
    // Captures the bounds by reference, so the kind is looked up at each call. Only the four
    // limits are written below, so every limit is converted by the same kind.
    const auto convert = [&](double value) {
        return cs_utils::ConvertLatticeValue(value, bounds.CoordinateKind, units);
    };
    bounds.MinLatNorthing = convert(element->GetRequiredChildDouble(ParamTag(u"jov:MinLatNorthing")));
    bounds.MinLonEasting = convert(element->GetRequiredChildDouble(ParamTag(u"jov:MinLonEasting")));
    bounds.MaxLatNorthing = convert(element->GetRequiredChildDouble(ParamTag(u"jov:MaxLatNorthing")));
    bounds.MaxLonEasting = convert(element->GetRequiredChildDouble(ParamTag(u"jov:MaxLonEasting")));
}

// Datums referenced by id are queued on the address of this projection. A caller that passes a
// temporary, as ReadGrid does, has to guard it and retarget the requests after copying.
void OstrelXmlElemReader::ReadProjection(cs_utils::DexProjection& projection, const jov::XmlElement::Ptr& element)
{
    projection.SetName(element->GetChildText(ParamTag(u"jov:Name"), CJovStringW()));
    projection.SetDisplayName(element->GetChildText(ParamTag(u"jov:DisplayName"), CJovStringW()));
    projection.SetComment(element->GetChildText(ParamTag(u"jov:Comment"), CJovStringW()));
    projection.SetEpsgCode(element->GetChildText(ParamTag(u"jov:EpsgCode"), CJovStringW()));
    projection.SetAxes(ParseAxesDirections(element->GetChildText(ParamTag(u"jov:Axes"), ParamTag(u"NE"))));
    jov::XmlElement::Ptr child;
    // Has to come before the parameters, which are converted with these units. The fallback words
    // differ from those of a transformation: angles default to dddmmsss instead of arc seconds,
    // and scales to decimal instead of ppm.
    if (element->FindChild(ParamTag(u"jov:Units"), child)) {
        projection.SetDistanceUnits(
            ParseLinearUnit(child->GetChildText(ParamTag(u"jov:DistanceUnits"), ParamTag(u"meters"))));
        projection.SetAngleUnits(
            ParseAngleUnit(child->GetChildText(ParamTag(u"jov:AngleUnits"), ParamTag(u"dddmmsss"))));
        projection.SetScaleUnits(
            ParseScaleUnit(child->GetChildText(ParamTag(u"jov:ScaleUnits"), ParamTag(u"decimal"))));
    }
    projection.SetType(element->GetChildText(ParamTag(u"jov:Type"), CJovStringW()));
    // A table takes precedence over parameters when both are present. With neither, the definition
    // kind stays as the projection was created.
    if (element->FindChild(ParamTag(u"jov:TableProjection"), child)) {
        cs_utils::ProjectionTable table;
        ReadTableProjection(table, child);
        projection.SetTable(table);
        projection.SetDefinition(cs_utils::DexProjection::pdByTable);
    } else if (element->FindChild(ParamTag(u"jov:ParamsProjection"), child)) {
        ReadParamsProjection(projection, child);
        // Set after reading, so the projection is marked as defined by parameters only once they
        // were read without error.
        projection.SetDefinition(cs_utils::DexProjection::pdByParameters);
    }
    ReadCorrectionTables(projection, element, u"jov:CorrectionTable", cs_utils::ckGrid);
    // A projection may list several datums, in two forms. One with an idRef attribute waits for
    // the referenced datum, and its text is not read. One without it, such as a Datum element with
    // the text WGS84, becomes a new datum that has only this name.
    jov::XmlElementIterator datums(element, ParamTag(u"jov:Datum"));
    while (datums.Next(child)) {
        CJovStringW reference;
        if (child->TryGetAttribute(ParamTag(u"idRef"), reference)) {
            AddPendingReference(&projection, kProjectionDatumRequest, reference, 0);
        } else {
            auto datum = boost::make_shared<cs_utils::DexDatum>();
            datum->SetName(child->GetText(CJovStringW()));
            projection.AddDatum(datum);
        }
    }
    projection.SetCTCode(element->GetChildText(ParamTag(u"jov:CTCode"), CJovStringW()));
}

// The module name is kept as text: nothing is loaded from it.
void OstrelXmlElemReader::ReadTableProjection(cs_utils::ProjectionTable& table,
                                              const jov::XmlElement::Ptr& element) const
{
    // Required once the element exists, while both files below are optional. The method does not
    // need the projection or its units, because no numbers are converted here.
    table.DllName = element->GetRequiredChildText(ParamTag(u"jov:DllName"));
    CJovStringW file;
    if (element->TryGetChildText(ParamTag(u"jov:DataFile"), file)) {
        ReadDocumentFile(table.DataFile, file);
    }
    if (element->TryGetChildText(ParamTag(u"jov:ParameterDataFile"), file)) {
        ReadDocumentFile(table.ParameterDataFile, file);
    }
}

// Reads P0, P1 and so on up to P15 and converts each by its own type and the projection's units.
// The parameters are collected locally and set together at the end, so a failure partway leaves
// those of the projection unchanged.
void OstrelXmlElemReader::ReadParamsProjection(cs_utils::DexProjection& projection,
                                               const jov::XmlElement::Ptr& element) const
{
    std::vector<cs_utils::ProjectionParameter> parameters;
    for (int index = 0; index < kMaxProjectionParameters; ++index) {
        const std::u16string tag = u"jov:P" + [index] {
            // The digits are plain ASCII, so widening each char gives the correct UTF-16 text:
            // index 10 produces the tag jov:P10.
            std::string digits = std::to_string(index);
            return std::u16string(digits.begin(), digits.end());
        }();
        jov::XmlElement::Ptr child;
        // The first missing number ends the list. With P0, P1, P2 and P4, three parameters are
        // kept and P4 is never reached. With only P0 and P1, index 2 is still below the required 3
        // and the reading fails.
        if (!element->FindChild(CJovStringW(tag.c_str()), child)) {
            if (index < kRequiredProjectionParameters) {
                ThrowError(kCsParametersSource, __LINE__,
                           jov_text::Format(u"CS params projection has less than %d parameters",
                                            kRequiredProjectionParameters));
            }
            break;
        }
        cs_utils::ProjectionParameter parameter;
        parameter.Name = child->GetAttribute(ParamTag(u"name"), CJovStringW());
        parameter.UnitKind = ParseValueUnits(child->GetAttribute(ParamTag(u"type"), ParamTag(u"nounits")));
        const double value = child->GetDouble();
        const CJovStringW text = child->GetText(CJovStringW());
        // Counted from the text, because the number loses trailing zeros: 500.00 and 500 give the
        // same double. The precision describes the value as written in the document, before the
        // conversion below.
        parameter.Precision = cs_utils::CountDecimals(std::u16string_view(text.GetString(), std::size_t(text.GetLength())));
        // Distances, angles and scales each use their own unit of the projection. Any other kind
        // keeps its number exactly as written.
        switch (parameter.UnitKind) {
        case kDistanceValue:
            parameter.Value = ConvertLengthToMeters(value, projection.GetDistanceUnits());
            break;
        case kAngleValue:
            parameter.Value = ConvertAngleToDegrees(value, projection.GetAngleUnits());
            break;
        case kScaleValue:
            parameter.Value = ConvertScaleFromUnit(value, projection.GetScaleUnits());
            break;
        default:
            parameter.Value = value;
            break;
        }
        parameters.push_back(parameter);
    }
    // The position in the list equals the number in the tag, because the loop stops at the first
    // gap: entry 2 always comes from P2.
    projection.SetParameters(parameters);
}

} // namespace jov::ie
