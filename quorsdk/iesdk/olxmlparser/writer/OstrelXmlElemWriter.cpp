/*
 * Turns unit, format and state codes into the words of the exchange document and writes positions
 * as runs of child elements. The code lookups go through OstrelWordOf, which uses the code as
 * index into a table below and falls back, with a warning, for a gap or a code past the end.
 * WriteStationCoordinates picks the element for a station's coordinate kind, writes its tags and
 * leaves the children to one of the position writers, which share a single set of tag names.
 */
#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECoords.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

constexpr std::uint16_t kCoordinatePrecision = 9;
constexpr std::uint16_t kLatLonPrecision = 12;

// An entry's position is its code, so the order must not change and new words belong at the end:
// code 15 is int_yards. The table's length is the upper limit of the lookup.
const char16_t* const kDistanceUnitWords[] = {
    u"meters",      u"us_feet",     u"int_feet",   u"us_feet_inches", u"int_feet_inches", u"us_chains",
    u"int_chains",  u"mile",        u"int_inches", u"us_inches",      u"millimeters",     u"centimeters",
    u"kilometers",  u"microinches", u"mils",       u"int_yards",      u"us_yards",        u"angstroms",
    u"nanometers",  u"microns",     u"decimeters", u"decameters",     u"hectometers",     u"gigameters",
    u"astronomical_units", u"light_years", u"parsecs",
};

// The two empty entries at 13 and 14 keep the later words on the codes of the distance table, with
// 15 for int yards in both. Code 17, angstroms as a distance, lies past the end and gives
// cubic_meters.
const char16_t* const kVolumeUnitWords[] = {
    u"cubic_meters",      u"cubic_us_feet",     u"cubic_int_feet",   u"cubic_us_feet_inches",
    u"cubic_int_feet_inches", u"cubic_us_chains", u"cubic_int_chains", u"cubic_mile",
    u"cubic_int_inches",  u"cubic_us_inches",   u"cubic_millimeters", u"cubic_centimeters",
    u"cubic_kilometers",  u"",                  u"",                 u"cubic_int_yards",
    u"cubic_us_yards",
};

const char16_t* const kAngleUnitWords[] = {u"radians", u"grad_gons", u"mils", u"dec_deg", u"dddmmsss", u"arcsec"};
const char16_t* const kPressureUnitWords[] = {u"mmhg", u"hpa", u"inhg", u"mbar"};
const char16_t* const kTemperatureUnitWords[] = {u"fahrenheit", u"celsius"};
const char16_t* const kScaleUnitWords[] = {u"decimal", u"ppm", u"ppb", u"denominator"};
// Code 5 is a gap: it is reported and gives nounits, while scale keeps code 6.
const char16_t* const kUnitTypeWords[] = {u"nounits", u"distance", u"angle", u"pressure",
                                          u"temperature", u"", u"scale", u"volume"};
// Code 0 has no word, so it is reported and written as bmp.
const char16_t* const kImageFormatWords[] = {u"", u"bmp", u"png", u"jpeg", u"tiff", u"tga", u"pdf", u"geotiff"};
const char16_t* const kObjectStateWords[] = {u"deleted", u"existing", u"undefined"};

struct PositionTags {
    CJovStringW x{u"jov:X"}, y{u"jov:Y"}, z{u"jov:Z"}, bulge{u"jov:Bulge"};
    CJovStringW latitude{u"jov:Latitude"}, longitude{u"jov:Longitude"}, height{u"jov:Height"};
    CJovStringW north{u"jov:North"}, east{u"jov:East"};
    CJovStringW xyz{u"jov:XYZ"}, blh{u"jov:BLH"}, neh{u"jov:NEH"};
};

// The names are built at the first call and then shared by all writers; C++ makes that
// construction happen once even when several threads arrive together.
const PositionTags& PositionTagNames()
{
    static const PositionTags tags;
    return tags;
}

} // namespace

OstrelXmlElemWriter::IWriterListener::~IWriterListener() = default;

OstrelXmlElemWriter::OstrelXmlElemWriter(const CJovStringW& fileName, int documentKind, IdGenerator* ids,
                                         IWriterListener* listener)
    : OstrelXmlWriter(fileName, documentKind), m_ids(ids), m_listener(listener)
{
}

OstrelXmlElemWriter::~OstrelXmlElemWriter() = default;

CJovStringW OstrelXmlElemWriter::DistanceUnitWord(unsigned code)
{
    return OstrelWordOf(kDistanceUnitWords, code, u"meters", u"Unknown distance unit (%d)");
}

CJovStringW OstrelXmlElemWriter::VolumeUnitWord(unsigned code)
{
    return OstrelWordOf(kVolumeUnitWords, code, u"cubic_meters", u"Unknown volume unit (%d)");
}

CJovStringW OstrelXmlElemWriter::AngleUnitWord(unsigned code)
{
    return OstrelWordOf(kAngleUnitWords, code, u"radians", u"Unknown angle unit (%d)");
}

CJovStringW OstrelXmlElemWriter::PressureUnitWord(unsigned code)
{
    return OstrelWordOf(kPressureUnitWords, code, u"mbar", u"Unknown pressure unit (%d)");
}

CJovStringW OstrelXmlElemWriter::TemperatureUnitWord(unsigned code)
{
    return OstrelWordOf(kTemperatureUnitWords, code, u"celsius", u"Unknown temperature unit (%d)");
}

CJovStringW OstrelXmlElemWriter::ScaleUnitWord(unsigned code)
{
    return OstrelWordOf(kScaleUnitWords, code, u"decimal", u"Unknown scale unit (%d)");
}

CJovStringW OstrelXmlElemWriter::UnitTypeWord(unsigned code)
{
    return OstrelWordOf(kUnitTypeWords, code, u"nounits", u"Unknown unit type (%d)");
}

CJovStringW OstrelXmlElemWriter::ImageFormatWord(unsigned code)
{
    return OstrelWordOf(kImageFormatWords, code, u"bmp", u"Unknown image format (%d)");
}

CJovStringW OstrelXmlElemWriter::ObjectStateWord(unsigned code)
{
    // The fallback is the word of code 1, not of code 0, so an unknown state is not written as
    // deleted.
    return OstrelWordOf(kObjectStateWords, code, u"existing", u"Unknown object state (%d)");
}

CJovStringW OstrelXmlElemWriter::RotationWord(bool clockwise)
{
    return CJovStringW(clockwise ? u"cw" : u"ccw");
}

void OstrelXmlElemWriter::WritePosition3D(const DexPosition3D& position)
{
    // One unset coordinate drops all three: a position with X and Y but no Z writes nothing here,
    // unlike the two writers below, which leave out only the height.
    if (!IsValueSet(position.X) || !IsValueSet(position.Y) || !IsValueSet(position.Z)) {
        return;
    }
    const PositionTags& tags = PositionTagNames();
    WriteMeasure(tags.x, position.X, MeasureLinear, kCoordinatePrecision);
    WriteMeasure(tags.y, position.Y, MeasureLinear, kCoordinatePrecision);
    WriteMeasure(tags.z, position.Z, MeasureLinear, kCoordinatePrecision);
}

void OstrelXmlElemWriter::WritePositionBLH(const DexPosition3D& position)
{
    const PositionTags& tags = PositionTagNames();
    // X holds the latitude and Y the longitude here; both go out as plain numbers, only the height
    // as a length.
    WriteMeasure(tags.latitude, position.X, MeasureNumber, kLatLonPrecision);
    WriteMeasure(tags.longitude, position.Y, MeasureNumber, kLatLonPrecision);
    if (IsValueSet(position.Z)) {
        WriteMeasure(tags.height, position.Z, MeasureLinear, kCoordinatePrecision);
    }
}

void OstrelXmlElemWriter::WritePositionNEH(const DexPosition3D& position)
{
    const PositionTags& tags = PositionTagNames();
    WriteMeasure(tags.north, position.X, MeasureLinear, kCoordinatePrecision);
    WriteMeasure(tags.east, position.Y, MeasureLinear, kCoordinatePrecision);
    if (IsValueSet(position.Z)) {
        WriteMeasure(tags.height, position.Z, MeasureLinear, kCoordinatePrecision);
    }
}

void OstrelXmlElemWriter::WriteBulgeVertex(const DexPositionWithBulge& vertex)
{
    WritePosition3D(vertex);
    WriteMeasure(PositionTagNames().bulge, vertex.Bulge, MeasureNumber, kCoordinatePrecision);
}

void OstrelXmlElemWriter::WriteStationCoordinates(const DexStation& station)
{
    const PositionTags& tags = PositionTagNames();
    if (station.HasPlaneCoordinates()) {
        const int type = station.GetCoordinateKind();
        // Kind 0 with an unset Z leaves an empty jov:XYZ element, because the start tag is written
        // before WritePosition3D looks at the values.
        if (type == 0) {
            WriteStartTag(tags.xyz);
            WritePosition3D(station);
            WriteEndTag(tags.xyz);
        } else if (type == 1) {
            WriteStartTag(tags.blh);
            WritePositionBLH(station);
            WriteEndTag(tags.blh);
        } else if (type >= 2 && type <= 5) {
            WriteStartTag(tags.neh);
            WritePositionNEH(station);
            WriteEndTag(tags.neh);
        } else {
            // Only the warning results: a station of unknown kind writes no coordinates, and its
            // height is not tried either.
            Report(__FILE__, __LINE__, true, jov_text::Format(u"An undefined or wrong CS type was detected (%d)", type));
        }
    } else if (station.HasHeight()) {
        WriteMeasure(tags.height, station.Z, MeasureLinear, kCoordinatePrecision);
    }
}

} // namespace jov::ie
