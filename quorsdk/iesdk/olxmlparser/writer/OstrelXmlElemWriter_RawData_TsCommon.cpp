// The children every total-station record begins with (name, heights,
// measurements, time, weather, surveyor and session pattern), and the
// sights: backsights and backsight checks.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawSights.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;
using jov::ie::detail::OstrelWriteWord;

namespace jov::ie {

namespace {

// Element names used by the writers below, held as ready strings so that writing a record does not
// build them again. falseWord, existing and empty are no element names: they are texts written as
// a value or passed as the default a value is compared with.
struct TsCommonTags {
    CJovStringW name{u"jov:Name"}, targetHeight{u"jov:TargetHeight"}, depth{u"jov:Depth"};
    CJovStringW tsData{u"jov:TSData"}, tsAveragedData{u"jov:TSAveragedData"}, nameSource{u"jov:NameSource"};
    CJovStringW time{u"jov:Time"}, weatherInfo{u"jov:WeatherInfo"}, surveyorInfo{u"jov:SurveyorInfo"};
    CJovStringW sessionPattern{u"jov:SessionPattern"};
    CJovStringW typeSun{u"jov:TypeSun"}, typeWind{u"jov:TypeWind"}, temperature{u"jov:Temperature"};
    CJovStringW pressure{u"jov:Pressure"}, ppm{u"jov:PPM"};
    CJovStringW serialNumber{u"jov:SerialNumber"}, session{u"jov:Session"}, date{u"jov:Date"};
    CJovStringW typeSurveyor{u"jov:TypeSurveyor"};
    CJovStringW measureDirection{u"jov:MeasureDirection"}, horizSet{u"jov:HorizSet"}, vertSet{u"jov:VertSet"};
    CJovStringW slopeDistanceSet{u"jov:SlopeDistanceSet"}, slopeDistanceShots{u"jov:SlopeDistanceShots"};
    CJovStringW horizAngleDiffLimit{u"jov:HorizAngleDiffLimit"}, vertAngleDiffLimit{u"jov:VertAngleDiffLimit"};
    CJovStringW inSetDiffLimit{u"jov:InSetDiffLimit"}, betweenSetsDiffLimit{u"jov:BetweenSetsDiffLimit"};
    CJovStringW vertAngleAveraging{u"jov:VertAngleAveraging"}, manualObservation{u"jov:ManualObservation"};
    CJovStringW falseWord{u"false"};
    CJovStringW note{u"jov:Note"}, state{u"jov:State"}, xyz{u"jov:XYZ"}, bsPoint{u"jov:BSPoint"};
    CJovStringW existing{u"existing"}, empty;
};

const TsCommonTags& TsCommonTagNames()
{
    // Built on the first call and shared from then on. The language guarantees a single
    // initialisation even when several threads arrive together, and the const reference keeps
    // callers from changing the shared names.
    static const TsCommonTags tags;
    return tags;
}

// The position in the table is the code: 0 gives db and 1 gives generated. A new word belongs at
// the position of its code.
const char16_t* const kTsNameSourceWords[] = {u"db", u"generated"};

// Number of decimals for the measures written here; a height of 1.5 m comes out as 1.500000 when
// the linear unit is the metre.
constexpr std::uint16_t kTsCommonPrecision = 6;
constexpr int kTsStationSetupKind = 8;
constexpr int kTsDesignPointCode = 2;

} // namespace

// The writers of the concrete records call this first and add their own children afterwards. The
// calls run in the order in which the children appear in the document, so moving one moves its
// element. Optional parts are fetched before their start tag goes out, so a missing part leaves no
// empty wrapper behind.
void OstrelXmlElemWriter::WriteTsRawDataCommon(const IDexTSRawDataInterface& record)
{
    const TsCommonTags& tags = TsCommonTagNames();
    WriteText(tags.name, record.GetName());
    // The 0.0 is the default: a height of exactly zero leaves the element out. The same holds for
    // the depth.
    WriteMeasure(tags.targetHeight, record.GetTargetHeight(), 0.0, MeasureLinear, kTsCommonPrecision);
    WriteMeasure(tags.depth, record.GetDepth(), 0.0, MeasureLinear, kTsCommonPrecision);
    // The false says that these are readings and not residuals, which matters to the conversion of
    // vertical angles in WriteTsData.
    if (const DexTSRawData* data = record.GetTSData()) {
        WriteTsDataElement(tags.tsData, *data, false);
    }
    if (const DexTSRawData* data = record.GetTSAveragedData()) {
        WriteTsDataElement(tags.tsAveragedData, *data, false);
    }
    // An unknown code falls back to db, the same word that is passed as the default.
    OstrelWriteWord(*this, tags.nameSource,
                    OstrelWordFrom(kTsNameSourceWords, 0, record.GetNameSource(), u"db", u"Unknown name source (%d)"),
                    u"db");
    // A time of zero or less writes nothing, so a record without a time has no such child.
    WriteUtcTime(tags.time, record.GetTime());

    // Weather is asked for on records of the station setup kind and on no others, even if another
    // record could supply it. The struct is filled by the getter, and its contents count only when
    // the getter returns true.
    if (record.GetTSKind() == kTsStationSetupKind) {
        DexTSWeatherInfo weather;
        if (record.GetWeatherInfo(weather)) {
            WriteStartTag(tags.weatherInfo);
            WriteWeatherInfo(weather);
            WriteEndTag(tags.weatherInfo);
        }
    }
    DexTSSurveyorInfo surveyor;
    if (record.GetSurveyorInfo(surveyor)) {
        WriteStartTag(tags.surveyorInfo);
        WriteSurveyorInfo(surveyor);
        WriteEndTag(tags.surveyorInfo);
    }
    DexTSSessionPattern pattern;
    if (record.GetSessionPattern(pattern)) {
        WriteStartTag(tags.sessionPattern);
        WriteSessionPattern(pattern);
        WriteEndTag(tags.sessionPattern);
    }
}

// Writes children only; the caller supplies the enclosing element. Zero is the default of all five
// values, so weather with nothing but zeros gives an empty weather element, not a missing one.
void OstrelXmlElemWriter::WriteWeatherInfo(const DexTSWeatherInfo& weather)
{
    const TsCommonTags& tags = TsCommonTagNames();
    WriteInteger(tags.typeSun, weather.TypeSun, 0);
    WriteInteger(tags.typeWind, weather.TypeWind, 0);
    // Temperature, pressure and PPM go out as plain numbers: MeasureNumber applies no unit
    // conversion, whatever units the writer is set to.
    WriteMeasure(tags.temperature, weather.Temperature, 0.0, MeasureNumber, kTsCommonPrecision);
    WriteMeasure(tags.pressure, weather.Pressure, 0.0, MeasureNumber, kTsCommonPrecision);
    WriteMeasure(tags.ppm, weather.PPM, 0.0, MeasureNumber, kTsCommonPrecision);
}

// The three texts have no default and are written even when empty, while a date of zero or less
// and a surveyor type of 0 are left out.
void OstrelXmlElemWriter::WriteSurveyorInfo(const DexTSSurveyorInfo& surveyor)
{
    const TsCommonTags& tags = TsCommonTagNames();
    WriteText(tags.name, surveyor.Name);
    WriteText(tags.serialNumber, surveyor.SerialNumber);
    WriteText(tags.session, surveyor.Session);
    WriteUtcTime(tags.date, surveyor.Date);
    WriteInteger(tags.typeSurveyor, surveyor.TypeSurveyor, 0);
}

// Unlike the weather, the counts and limits use the overloads without a default, so a zero is
// written too.
void OstrelXmlElemWriter::WriteSessionPattern(const DexTSSessionPattern& pattern)
{
    const TsCommonTags& tags = TsCommonTagNames();
    WriteText(tags.name, pattern.Name);
    WriteInteger(tags.measureDirection, pattern.MeasureDirection);
    // The set and shot counts are written as measures and so carry decimals: a count of 2 becomes
    // 2.000000. The four limits further down are plain integers without unit conversion.
    WriteMeasure(tags.horizSet, pattern.HorizSet, MeasureNumber, kTsCommonPrecision);
    WriteMeasure(tags.vertSet, pattern.VertSet, MeasureNumber, kTsCommonPrecision);
    WriteMeasure(tags.slopeDistanceSet, pattern.SlopeDistanceSet, MeasureNumber, kTsCommonPrecision);
    WriteMeasure(tags.slopeDistanceShots, pattern.SlopeDistanceShots, MeasureNumber, kTsCommonPrecision);
    WriteInteger(tags.horizAngleDiffLimit, pattern.HorizAngleDiffLimit);
    WriteInteger(tags.vertAngleDiffLimit, pattern.VertAngleDiffLimit);
    WriteInteger(tags.inSetDiffLimit, pattern.InSetDiffLimit);
    WriteInteger(tags.betweenSetsDiffLimit, pattern.BetweenSetsDiffLimit);
    // The model keeps no averaging switch.
    WriteText(tags.vertAngleAveraging, tags.falseWord);
    WriteFlag(tags.manualObservation, pattern.ManualObservation);
}

// Shared start of the sight records: the common children first, then note, state and coordinates.
// An empty note and the state existing equal their defaults and are left out.
void OstrelXmlElemWriter::WriteTsSightCommon(const DexTSRawDataSightInterface& sight)
{
    const TsCommonTags& tags = TsCommonTagNames();
    WriteTsRawDataCommon(sight);
    WriteText(tags.note, sight.GetNote(), tags.empty);
    WriteText(tags.state, ObjectStateWord(unsigned(sight.GetState())), tags.existing);
    if (const DexTSRawData* xyz = sight.GetXYZ()) {
        WriteTsDataElement(tags.xyz, *xyz, false);
    }
}

// A backsight is a sight plus a reference to its point. Without a point the reference is left out,
// and the rest of the record is unchanged.
void OstrelXmlElemWriter::WriteTsRawBS(const DexTSRawBackSightBase& backsight)
{
    WriteTsSightCommon(backsight);
    if (backsight.GetBSPoint() != nullptr) {
        WriteReference(TsCommonTagNames().bsPoint, kTsDesignPointCode, backsight.GetBSPoint());
    }
}

} // namespace jov::ie
