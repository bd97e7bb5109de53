// Localizations (site calibrations): their own datum, grid and geoid, the
// fitted parameters and the point pairs they were computed from.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELocalization.h"

#include <cfloat>
#include <climits>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;

namespace jov::ie {

namespace {

struct LocalizationTags {
    CJovStringW name{u"jov:Name"}, geoid{u"jov:Geoid"}, grid{u"jov:Grid"}, datum{u"jov:Datum"};
    CJovStringW parameters{u"jov:Parameters"}, placementIndex{u"jov:PlacementIndex"};
    CJovStringW calculationMode{u"jov:CalculationMode"}, keepScale1{u"jov:KeepScale1"}, other{u"jov:Other"};
    CJovStringW nOffset{u"jov:N_Offset"}, eOffset{u"jov:E_Offset"}, scale{u"jov:Scale"};
    CJovStringW rotationAngle{u"jov:RotationAngle"}, a0{u"jov:A0"}, ax{u"jov:AX"}, ay{u"jov:AY"};
    CJovStringW lat0{u"jov:Lat0"}, lon0{u"jov:Lon0"}, ell0{u"jov:Ell0"}, n0{u"jov:N0"}, e0{u"jov:E0"};
    CJovStringW h0{u"jov:H0"}, p{u"jov:P"}, q{u"jov:Q"}, localizationPoint{u"jov:LocalizationPoint"};
    CJovStringW geoidDefinition{u"jov:GeoidDefinition"}, positionData{u"jov:PositionData"}, id{u"id"};
    CJovStringW residuals{u"jov:Residuals"}, useHorizontal{u"jov:UseHorizontal"};
    CJovStringW useVertical{u"jov:UseVertical"}, rotationOnly{u"jov:RotationOnly"}, empty;
};

const LocalizationTags& LocalizationTagNames()
{
    static const LocalizationTags tags;
    return tags;
}

// Placement indexes from -3 on.
const char16_t* const kPlacementIndexWords[] = {u"first_point", u"center_point", u"user_defined", u"not_provided"};
const char16_t* const kCalculationModeWords[] = {u"not_provided", u"legacy", u"process_2013", u"process_2021"};

constexpr std::uint16_t kLocalizationPrecision = 6;
constexpr std::uint16_t kLocalizationScalePrecision = 12;
constexpr int kLocalizationPositionCode = 29;

// A parameter that holds a code, truncated toward zero; a value no integer
// holds gives the smallest integer, which no table knows.
long long LocalizationCode(double value)
{
    if (!(value > double(INT_MIN) - 1.0 && value < double(INT_MAX) + 1.0)) {
        return INT_MIN;
    }
    return static_cast<long long>(value);
}

} // namespace

void OstrelXmlElemWriter::WriteLocalization(const DexLocalization& localization)
{
    const LocalizationTags& tags = LocalizationTagNames();
    WriteText(tags.name, localization.GetName(), tags.empty);
    WriteText(tags.geoid, localization.GetGeoidName(), tags.empty);
    if (localization.HasGrid()) {
        WriteStartTag(tags.grid);
        WriteGrid(*localization.GetGrid());
        WriteEndTag(tags.grid);
    }
    if (localization.HasDatum()) {
        WriteStartTag(tags.datum);
        WriteDatum(*localization.GetDatum());
        WriteEndTag(tags.datum);
    }

    const auto parameter = [&](DexLocalization::Parameter index) { return localization.GetParameter(index); };
    WriteStartTag(tags.parameters);
    WriteWord(tags.placementIndex,
              OstrelWordFrom(kPlacementIndexWords, -3, LocalizationCode(parameter(DexLocalization::lpPlacementIndex)),
                             u"not_provided", u"Unknown placement index (%d)"));
    WriteWord(tags.calculationMode,
              OstrelWordFrom(kCalculationModeWords, 0, LocalizationCode(parameter(DexLocalization::lpCalculationMode)),
                             u"process_2021", u"Unknown localization method (%d)"));
    WriteFlag(tags.keepScale1, localization.IsKeepScale1());

    double rotation = 0.0;
    double scale = 0.0;
    localization.GetScaleAndRotation(rotation, scale);
    const std::uint16_t precision = kLocalizationPrecision;
    WriteStartTag(tags.other);
    WriteMeasure(tags.nOffset, parameter(DexLocalization::lpNorthOffset), MeasureLinear, precision);
    WriteMeasure(tags.eOffset, parameter(DexLocalization::lpEastOffset), MeasureLinear, precision);
    WriteMeasure(tags.scale, scale, MeasureNumber, kLocalizationScalePrecision);
    WriteMeasure(tags.rotationAngle, rotation, MeasureNumber, precision);
    WriteMeasure(tags.a0, parameter(DexLocalization::lpA0), MeasureLinear, precision);
    WriteMeasure(tags.ax, parameter(DexLocalization::lpAX), MeasureAngle, precision);
    WriteMeasure(tags.ay, parameter(DexLocalization::lpAY), MeasureAngle, precision);
    WriteMeasure(tags.lat0, parameter(DexLocalization::lpLat0), MeasureNumber, precision);
    WriteMeasure(tags.lon0, parameter(DexLocalization::lpLon0), MeasureNumber, precision);
    // The origin may be left unset.
    WriteMeasure(tags.ell0, parameter(DexLocalization::lpEll0), DBL_MAX, MeasureLinear, precision);
    WriteMeasure(tags.n0, parameter(DexLocalization::lpN0), DBL_MAX, MeasureLinear, precision);
    WriteMeasure(tags.e0, parameter(DexLocalization::lpE0), DBL_MAX, MeasureLinear, precision);
    WriteMeasure(tags.h0, parameter(DexLocalization::lpH0), DBL_MAX, MeasureLinear, precision);
    WriteMeasure(tags.p, parameter(DexLocalization::lpP), MeasureLinear, precision);
    WriteMeasure(tags.q, parameter(DexLocalization::lpQ), MeasureLinear, precision);
    WriteEndTag(tags.other);
    WriteEndTag(tags.parameters);

    for (int i = 0; i < localization.GetPointCount(); ++i) {
        const DexLocalizationPoint* point = localization.GetPoint(i);
        // A pair without its measured position ties nothing.
        if (point == nullptr || point->GetPositionData() == nullptr) {
            continue;
        }
        WriteStartTag(tags.localizationPoint);
        WriteLocalizationPoint(*point);
        WriteEndTag(tags.localizationPoint);
    }
    if (localization.HasGeoid()) {
        WriteStartTag(tags.geoidDefinition);
        WriteGeoid(*localization.GetGeoid());
        WriteEndTag(tags.geoidDefinition);
    }
}

void OstrelXmlElemWriter::WriteLocalizationPoint(const DexLocalizationPoint& point)
{
    const LocalizationTags& tags = LocalizationTagNames();
    if (const DexGpsPosition* position = point.GetPositionData()) {
        WriteStartTag(tags.positionData, tags.id, m_ids->GetId(kLocalizationPositionCode, position, false), false,
                      false);
        WriteGpsPosition(*position);
        WriteEndTag(tags.positionData);
    }
    if (const DexPosition3D* residuals = point.GetResiduals(); residuals != nullptr && residuals->IsValid()) {
        WriteStartTag(tags.residuals);
        WritePosition3D(*residuals);
        WriteEndTag(tags.residuals);
    }
    bool useHorizontal = false;
    bool useVertical = false;
    bool rotationOnly = false;
    point.GetFlags(useHorizontal, useVertical, rotationOnly);
    WriteFlag(tags.useHorizontal, useHorizontal, true);
    WriteFlag(tags.useVertical, useVertical, true);
    WriteFlag(tags.rotationOnly, rotationOnly, false);
}

} // namespace jov::ie
