// Correction tables of coordinate-system definitions: the passport, the
// boundary rectangle and the node values.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieUtils/IECsUnits.h"
#include "ieUtils/IEUtils.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

struct CorrectionTableTags {
    CJovStringW minLatNorthing{u"jov:MinLatNorthing"}, minLonEasting{u"jov:MinLonEasting"};
    CJovStringW maxLatNorthing{u"jov:MaxLatNorthing"}, maxLonEasting{u"jov:MaxLonEasting"};
    CJovStringW latNorthingStep{u"jov:LatNorthingStep"}, lonEastingStep{u"jov:LonEastingStep"};
    CJovStringW dataDimension{u"jov:DataDimension"}, traversalOrder{u"jov:TraversalOrder"};
    CJovStringW meanLatNorthing{u"jov:MeanLatNorthing"}, meanLonEasting{u"jov:MeanLonEasting"};
    CJovStringW meanHeight{u"jov:MeanHeight"}, horizontalInterpolation{u"jov:HorizontalInterpolation"};
    CJovStringW verticalInterpolation{u"jov:VerticalInterpolation"};
    CJovStringW heightProcessMethod{u"jov:HeightProcessMethod"};
    CJovStringW horizontalTableQuality{u"jov:HorizontalTableQuality"};
    CJovStringW verticalTableQuality{u"jov:VerticalTableQuality"};
    CJovStringW modifiedJulianDay{u"jov:ModifiedJulianDay"}, passport{u"jov:Passport"}, data{u"jov:Data"};
    CJovStringW bilinear{u"bilinear"}, undefined{u"undefined"}, en{u"EN"};
};

const CorrectionTableTags& CorrectionTableTagNames()
{
    static const CorrectionTableTags tags;
    return tags;
}

const char16_t* const kTraversalOrderWords[] = {u"NE", u"ES", u"SE", u"EN", u"WN", u"WS", u"SW", u"NW"};
const char16_t* const kHeightProcessWords[] = {u"geometric", u"physical_target", u"physical_source", u"undefined"};
const char16_t* const kDataDimensionWords[] = {u"", u"1", u"2", u"3"};

// A limit, step or mean position in the owner's units, by the kind of
// coordinates the table holds.
struct TableCoordinate {
    double value;
    std::uint16_t precision;
};

TableCoordinate ConvertTableCoordinate(double stored, int coordinateKind, const cs_utils::IDexCsUnitsInterface& units)
{
    switch (coordinateKind) {
    case cs_utils::ckGeographic:
        return {ConvertAngleFromDegrees(units.GetLatLonUnits(), stored, 12), 12};
    case cs_utils::ckGrid:
        return {ConvertLengthFromMeters(stored, units.GetDistanceUnits()), 6};
    default:
        return {stored, 12};
    }
}

// The traversal orders whose rows run along the longitude or easting axis.
bool RowsRunAlongEasting(int traversalOrder)
{
    return traversalOrder == 1 || traversalOrder == 3 || traversalOrder == 4 || traversalOrder == 5;
}

// Values in one row of the data text; 0 when the passport gives no usable
// row (no step, reversed limits, no dimension): the text then has no breaks.
long long CorrectionRowLength(const cs_utils::TablePassport& passport)
{
    const bool alongEasting = RowsRunAlongEasting(passport.TraversalOrder);
    const double minimum = alongEasting ? passport.Area.MinLonEasting : passport.Area.MinLatNorthing;
    const double maximum = alongEasting ? passport.Area.MaxLonEasting : passport.Area.MaxLatNorthing;
    const double step = alongEasting ? passport.LonEastingStep : passport.LatNorthingStep;
    const double intervals = (maximum - minimum) / step + 0.5;
    // Outside the 32-bit range (a zero or undefined step among others) no
    // node count can be read off.
    if (!(intervals > -2147483648.0 && intervals < 2147483648.0))
        return 0;
    const long long length = (static_cast<long long>(static_cast<int>(intervals)) + 1) * passport.DataDimension;
    return length > 0 ? length : 0;
}

// Six significant digits as a stream prints a double by default; the unset
// value reads "INF" and the undefined one "NaN".
void AppendGeneralNumber(std::string& text, double value)
{
    if (std::isnan(value)) {
        text += "NaN";
        return;
    }
    if (value == DBL_MAX) {
        text += "INF";
        return;
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    text.append(digits, result.ptr);
}

} // namespace

void OstrelXmlElemWriter::WriteBoundaries(const cs_utils::Bounds& bounds, const cs_utils::IDexCsUnitsInterface& units)
{
    const CorrectionTableTags& tags = CorrectionTableTagNames();
    const auto write = [&](const CJovStringW& name, double stored) {
        const TableCoordinate coordinate = ConvertTableCoordinate(stored, bounds.CoordinateKind, units);
        WriteMeasure(name, coordinate.value, MeasureNumber, coordinate.precision);
    };
    write(tags.minLatNorthing, bounds.MinLatNorthing);
    write(tags.minLonEasting, bounds.MinLonEasting);
    write(tags.maxLatNorthing, bounds.MaxLatNorthing);
    write(tags.maxLonEasting, bounds.MaxLonEasting);
}

void OstrelXmlElemWriter::WritePassport(const cs_utils::TablePassport& passport,
                                        const cs_utils::IDexCsUnitsInterface& units)
{
    const CorrectionTableTags& tags = CorrectionTableTagNames();
    WriteBoundaries(passport.Area, units);
    const int kind = passport.Area.CoordinateKind;
    const TableCoordinate latStep = ConvertTableCoordinate(passport.LatNorthingStep, kind, units);
    WriteMeasure(tags.latNorthingStep, latStep.value, MeasureNumber, latStep.precision);
    const TableCoordinate lonStep = ConvertTableCoordinate(passport.LonEastingStep, kind, units);
    WriteMeasure(tags.lonEastingStep, lonStep.value, MeasureNumber, lonStep.precision);
    WriteElement(tags.dataDimension, detail::OstrelWordOf(kDataDimensionWords, passport.DataDimension, u"3",
                                                           u"Unknown data dimension type (%d)"));
    WriteString(tags.traversalOrder,
                detail::OstrelWordOf(kTraversalOrderWords, passport.TraversalOrder, u"EN",
                                     u"Unknown traversal order (%d)"),
                tags.en);
}

CJovStringW OstrelXmlElemWriter::CorrectionTableDataText(const cs_utils::CorrectionTable& table,
                                                         const cs_utils::IDexCsUnitsInterface& units)
{
    const cs_utils::TablePassport& passport = table.Passport;
    const long long rowLength = CorrectionRowLength(passport);
    const int dimension = passport.DataDimension;
    const bool allLengths = passport.Area.CoordinateKind == cs_utils::ckGrid || dimension == 1;
    const int linearUnit = units.GetDistanceUnits();
    const int angleUnit = units.GetLatLonUnits();
    const int count = table.GetValueCount();
    const double* values = table.GetValues().get();

    // Built in one growing text of single-byte characters: a table may hold
    // millions of values.
    std::string text;
    text.reserve(static_cast<std::size_t>(count > 0 ? count : 0) * 10 + 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ' ';
            if (rowLength > 0 && i % rowLength == 0)
                text += '\n';
        }
        const bool isLength = allLengths || (dimension == 3 && i % 3 == 2);
        const double converted = isLength ? ConvertLengthFromMeters(values[i], linearUnit)
                                          : ConvertAngleFromDegrees(angleUnit, values[i], 12);
        AppendGeneralNumber(text, converted);
    }
    text += '\n';

    CJovStringW wide;
    const int length = static_cast<int>(text.size());
    char16_t* out = wide.GetBuffer(length);
    for (int i = 0; i < length; ++i)
        out[i] = char16_t(static_cast<unsigned char>(text[std::size_t(i)]));
    wide.ReleaseBuffer(length);
    return wide;
}

void OstrelXmlElemWriter::WriteCorrectionTable(const cs_utils::CorrectionTable& table,
                                               const cs_utils::IDexCsUnitsInterface& units)
{
    const CorrectionTableTags& tags = CorrectionTableTagNames();
    const int kind = table.Passport.Area.CoordinateKind;
    const TableCoordinate meanLat = ConvertTableCoordinate(table.MeanLatNorthing, kind, units);
    WriteMeasure(tags.meanLatNorthing, meanLat.value, 0.0, MeasureNumber, meanLat.precision);
    const TableCoordinate meanLon = ConvertTableCoordinate(table.MeanLonEasting, kind, units);
    WriteMeasure(tags.meanLonEasting, meanLon.value, 0.0, MeasureNumber, meanLon.precision);
    WriteMeasure(tags.meanHeight, ConvertLengthFromMeters(table.MeanHeight, units.GetDistanceUnits()), 0.0,
                 MeasureNumber, 6);
    WriteString(tags.horizontalInterpolation, InterpolationWord(unsigned(table.HorizontalInterpolation)),
                tags.bilinear);
    WriteString(tags.verticalInterpolation, InterpolationWord(unsigned(table.VerticalInterpolation)), tags.bilinear);
    WriteString(tags.heightProcessMethod,
                detail::OstrelWordOf(kHeightProcessWords, table.HeightProcessMethod, u"undefined",
                                     u"Unknown process method (%d)"),
                tags.undefined);
    WriteMeasure(tags.horizontalTableQuality, double(table.HorizontalTableQuality), 0.0, MeasureNumber, 6);
    WriteMeasure(tags.verticalTableQuality, double(table.VerticalTableQuality), 0.0, MeasureNumber, 6);
    WriteInt(tags.modifiedJulianDay, table.ModifiedJulianDay, 0);
    WriteStartTag(tags.passport);
    WritePassport(table.Passport, units);
    WriteEndTag(tags.passport);
    WriteStartTag(tags.data);
    Write(CorrectionTableDataText(table, units));
    WriteEndTag(tags.data);
}

} // namespace jov::ie
