// Digital-level sights with their staff readings, raw notes and the prism
// information of a job.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawData.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;

namespace jov::ie {

namespace {

// Writes the contents of level sights, raw notes and prism information, and leaves the surrounding
// tag of each to the caller. The three are independent entry points that share only the table of
// tag names. A sight writes its names, time, shot type and linear measures first, then passes any
// staff readings to WriteDlMeasureData, which chooses the layout by the kind of reading, and ends
// with a reference to its target point.
struct LevelTags {
    CJovStringW name{u"jov:Name"}, bpName{u"jov:BPName"}, time{u"jov:Time"}, typeShot{u"jov:TypeShot"};
    CJovStringW vertOffset{u"jov:VertOffset"}, distance{u"jov:Distance"}, hi{u"jov:HI"};
    CJovStringW elevation{u"jov:Elevation"}, measureData{u"jov:MeasureData"}, targetPoint{u"jov:TargetPoint"};
    CJovStringW oneWire{u"jov:OneWire"}, threeWire{u"jov:ThreeWire"}, topWire{u"jov:TopWire"};
    CJovStringW midWire{u"jov:MidWire"}, bottomWire{u"jov:BottomWire"}, undefined{u"jov:Undefined"};
    CJovStringW value1{u"jov:Value1"}, value2{u"jov:Value2"}, value3{u"jov:Value3"}, text{u"jov:Text"};
    CJovStringW constant{u"jov:Constant"}, empty;
};

const LevelTags& LevelTagNames()
{
    static const LevelTags tags;
    return tags;
}

// Shot types from -1 on.
const char16_t* const kLevelShotTypeWords[] = {u"void", u"bs", u"fs", u"ss"};

constexpr std::uint16_t kLevelPrecision = 6;
constexpr int kLevelDesignPointCode = 2;

} // namespace

void OstrelXmlElemWriter::WriteDlRawData(const DexDLRawDataSight& sight)
{
    const LevelTags& tags = LevelTagNames();
    WriteText(tags.name, sight.GetName());
    WriteText(tags.bpName, sight.GetBPName());
    WriteUtcTime(tags.time, sight.GetTime());
    // The second argument is the shot type of the first word. Type -1 therefore gives void, 0
    // gives bs, 1 gives fs and 2 gives ss.
    WriteWord(tags.typeShot, OstrelWordFrom(kLevelShotTypeWords, -1, sight.GetTypeShot(), u"void", u"Unknown shot type (%d)"));
    WriteMeasure(tags.vertOffset, sight.GetVertOffset(), MeasureLinear, kLevelPrecision);
    WriteMeasure(tags.distance, sight.GetDistance(), MeasureLinear, kLevelPrecision);
    WriteMeasure(tags.hi, sight.GetHI(), MeasureLinear, kLevelPrecision);
    WriteMeasure(tags.elevation, sight.GetElevation(), MeasureLinear, kLevelPrecision);
    // Readings and target point are both optional; when either is null, its element is left out.
    if (const DexDLRawData* data = sight.GetMeasureData()) {
        WriteStartTag(tags.measureData);
        WriteDlMeasureData(*data);
        WriteEndTag(tags.measureData);
    }
    if (sight.GetTargetPoint() != nullptr) {
        WriteReference(tags.targetPoint, kLevelDesignPointCode, sight.GetTargetPoint());
    }
}

void OstrelXmlElemWriter::WriteDlMeasureData(const DexDLRawData& data)
{
    const LevelTags& tags = LevelTagNames();
    switch (data.GetKind()) {
    case DexDLRawData::KindOneWire:
        // A single reading sits at index 1, the slot that holds the middle wire of a three-wire
        // reading, and not at index 0.
        WriteMeasure(tags.oneWire, data.GetValue(1), MeasureLinear, kLevelPrecision);
        break;
    case DexDLRawData::KindThreeWire:
        WriteStartTag(tags.threeWire);
        WriteMeasure(tags.topWire, data.GetValue(0), MeasureLinear, kLevelPrecision);
        WriteMeasure(tags.midWire, data.GetValue(1), MeasureLinear, kLevelPrecision);
        WriteMeasure(tags.bottomWire, data.GetValue(2), MeasureLinear, kLevelPrecision);
        WriteEndTag(tags.threeWire);
        break;
    default:
        // Kinds without a layout of their own keep all three slots. The tags count from 1 and the
        // slots from 0, so Value1 is slot 0.
        WriteStartTag(tags.undefined);
        WriteMeasure(tags.value1, data.GetValue(0), MeasureLinear, kLevelPrecision);
        WriteMeasure(tags.value2, data.GetValue(1), 0.0, MeasureLinear, kLevelPrecision);
        WriteMeasure(tags.value3, data.GetValue(2), 0.0, MeasureLinear, kLevelPrecision);
        WriteEndTag(tags.undefined);
        break;
    }
}

void OstrelXmlElemWriter::WriteRawNote(const DexRawNote& note)
{
    const LevelTags& tags = LevelTagNames();
    WriteUtcTime(tags.time, note.GetTime());
    // A note keeps its text in the name field, so GetName supplies the content here and not a
    // title.
    WriteText(tags.text, note.GetName());
}

void OstrelXmlElemWriter::WritePrismInfo(const DexPrismInfo& prism)
{
    const LevelTags& tags = LevelTagNames();
    WriteText(tags.name, prism.GetName(), tags.empty);
    WriteMeasure(tags.constant, prism.GetConstant(), 0.0, MeasureNumber, kLevelPrecision);
}

} // namespace jov::ie
