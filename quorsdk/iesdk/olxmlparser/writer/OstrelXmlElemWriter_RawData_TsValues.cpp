// One total-station measurement: the value element of its observation kind
// and how it was taken.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IETSRawData.h"

#include <vector>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;
using jov::ie::detail::OstrelWriteWord;

namespace jov::ie {

namespace {

// How a value of a measurement is written: a measure kind of the writer, or
// a vertical angle that first goes through the exchange conversion.
enum class TsValueForm { plain, linear, angle, vertical };

// One child element: index selects the value through GetValue, and form decides its conversion and
// unit. The position in the children list sets the order in the document.
struct TsValueChild {
    CJovStringW name;
    int index;
    TsValueForm form;
};

// Describes how one content type is laid out in XML, so WriteTsData can work from a table instead
// of a branch per type. It is filled by position as an aggregate, so the order of the fields
// matters to the initialisers below.
struct TsObservationKind {
    CJovStringW element;
    std::vector<TsValueChild> children; // none: the element holds value 0
    TsValueForm form = TsValueForm::plain;  // of value 0 when there are no children
    // Decimals for all values of the kind.
    std::uint16_t precision = 6;
};

// Size of the table; the content type is the index. A new kind needs a larger count and its own
// entry in the constructor.
constexpr int kTsKindCount = 14;
// Entry used for content types outside the table, so it has to stay below kTsKindCount.
constexpr int kTsUndefinedKind = 13;
constexpr int kTsContentHorizVertDistance = 10;
// Must match the position of the jov:NEH entry, because WriteTsData uses it to find the height
// that may be left out.
constexpr int kTsNorthEastHeight = 4;
constexpr int kPrismCode = 69;

struct TsValueTags {
    TsObservationKind kinds[kTsKindCount];
    CJovStringW method{u"jov:Method"}, offsetMode{u"jov:OffsetMode"}, setNum{u"jov:SetNum"};
    CJovStringW remeasured{u"jov:Remeasured"}, targetType{u"jov:TargetType"}, prismRef{u"jov:PrismRef"};
    CJovStringW contentType{u"jov:ContentType"}, hdvd{u"jov:HDVD"}, horizDistance{u"jov:HorizDistance"};
    CJovStringW vertDistance{u"jov:VertDistance"};

    // The body reads horizDistance and vertDistance. That works because the default member
    // initialisers run before the constructor body.
    TsValueTags()
    {
        using F = TsValueForm;
        const CJovStringW ha(u"jov:HorizAngle"), va(u"jov:VertAngle");
        // Four unconverted values under neutral names. It is copied into entries 10 and 13, so a
        // change here reaches both.
        const TsObservationKind undefined{CJovStringW(u"jov:Undefined"),
                                          {{CJovStringW(u"jov:Value1st"), 0, F::plain},
                                           {CJovStringW(u"jov:Value2nd"), 1, F::plain},
                                           {CJovStringW(u"jov:Value3rd"), 2, F::plain},
                                           {CJovStringW(u"jov:Value4th"), 3, F::plain}}};
        // For values 45, 90 and 12.5 this entry gives a horizontal angle of 45, a vertical angle
        // of 90 after its exchange conversion, and a slope distance of 12.5, each then put into
        // the writer's unit.
        kinds[0] = {CJovStringW(u"jov:SD"),
                    {{ha, 0, F::angle}, {va, 1, F::vertical}, {CJovStringW(u"jov:SlopeDistance"), 2, F::linear}}};
        kinds[1] = {CJovStringW(u"jov:HD"),
                    {{ha, 0, F::angle}, {horizDistance, 1, F::linear}, {vertDistance, 2, F::linear}}};
        kinds[2] = {CJovStringW(u"jov:HV"), {{ha, 0, F::angle}, {va, 1, F::vertical}}};
        kinds[3] = {CJovStringW(u"jov:Offset"),
                    {{CJovStringW(u"jov:VertOffset"), 0, F::linear},
                     {CJovStringW(u"jov:AlongLineOffset"), 1, F::linear},
                     {CJovStringW(u"jov:PerpLineOffset"), 2, F::linear}}};
        // Coordinates keep nine decimals, not six. The form F::plain has no effect on an entry
        // with children; it is spelled out because precision comes after it in the aggregate.
        kinds[4] = {CJovStringW(u"jov:NEH"),
                    {{CJovStringW(u"jov:North"), 0, F::linear},
                     {CJovStringW(u"jov:East"), 1, F::linear},
                     {CJovStringW(u"jov:Height"), 2, F::linear}},
                    F::plain,
                    9};
        kinds[5] = {CJovStringW(u"jov:BB"),
                    {{CJovStringW(u"jov:Bearing"), 0, F::angle}, {CJovStringW(u"jov:Angle"), 1, F::angle}}};
        // An empty child list means that the element itself carries value 0, in the form given
        // third.
        kinds[6] = {CJovStringW(u"jov:HAOnly"), {}, F::angle};
        kinds[7] = {CJovStringW(u"jov:VAOnly"), {}, F::vertical};
        kinds[8] = {CJovStringW(u"jov:HVS"),
                    {{CJovStringW(u"jov:DeltaHorizDistance"), 0, F::linear},
                     {CJovStringW(u"jov:DeltaVertDistance"), 1, F::linear},
                     {CJovStringW(u"jov:DeltaSlopeDistance"), 2, F::linear}}};
        kinds[9] = {CJovStringW(u"jov:SDOnly"), {}, F::linear};
        // Content type 10 writes its values under the neutral names here; WriteTsData adds them
        // again as distances in a separate element.
        kinds[10] = undefined;
        kinds[11] = {CJovStringW(u"jov:HDOnly"), {}, F::linear};
        kinds[12] = {CJovStringW(u"jov:VDOnly"), {}, F::linear};
        kinds[13] = undefined;
    }
};

const TsValueTags& TsValueTagNames()
{
    static const TsValueTags tags;
    return tags;
}

// The position is the code from 0 on, as in the target types below; the offset modes in between
// start at -8.
const char16_t* const kTsMethodWords[] = {u"single", u"two_face", u"radial", u"repeat"};
// Offset modes from -8 on; -5 to -3 have no word.
const char16_t* const kTsOffsetModeWords[] = {u"corner_meas", u"horiz_vert_meas", u"missing_point_meas", u"", u"",
                                              u"", u"linear_meas", u"hor_meas", u"null", u"linear", u"radial",
                                              u"side_meas", u"center_meas", u"vertical_meas", u"line_meas",
                                              u"plane_meas"};
const char16_t* const kTsTargetTypeWords[] = {u"prism", u"reflectorless", u"sheeting", u"unknown"};

} // namespace

// Writes the contents of a measurement without an enclosing element. The content type picks a
// table entry, the entry drives the value elements, and the details of how it was taken follow.
// The residuals flag affects vertical angles and nothing else.
void OstrelXmlElemWriter::WriteTsData(const DexTSRawData& data, bool residuals)
{
    const TsValueTags& tags = TsValueTagNames();
    const int code = data.GetContentType();
    // Both bounds are checked before indexing: -1 and 14 alike end up at entry 13.
    const TsObservationKind& kind = tags.kinds[code >= 0 && code < kTsKindCount ? code : kTsUndefinedKind];

    // Writes one value with the precision of the chosen kind. No default is passed, so a zero
    // reading still gets its element.
    const auto writeValue = [&](const CJovStringW& name, int index, TsValueForm form) {
        double value = data.GetValue(index);
        int measure = MeasureNumber;
        switch (form) {
        case TsValueForm::plain:
            break;
        case TsValueForm::linear:
            measure = MeasureLinear;
            break;
        case TsValueForm::angle:
            measure = MeasureAngle;
            break;
        case TsValueForm::vertical:
            // The exchange conversion works on the stored value and comes before the change to the
            // writer's angle unit, which happens inside WriteMeasure.
            value = VerticalAngleToExchange(value, residuals);
            measure = MeasureAngle;
            break;
        }
        WriteMeasure(name, value, measure, kind.precision);
    };

    // Two layouts: a kind without children becomes a single element with text, the others a
    // wrapper with one element per child.
    if (kind.children.empty()) {
        writeValue(kind.element, 0, kind.form);
    } else {
        WriteStartTag(kind.element);
        for (const TsValueChild& child : kind.children) {
            // A height that is not set is left out of north, east, height.
            if (code == kTsNorthEastHeight && child.index == 2 && !IsValueSet(data.GetValue(2))) {
                continue;
            }
            writeValue(child.name, child.index, child.form);
        }
        WriteEndTag(kind.element);
    }

    OstrelWriteWord(*this, tags.method,
                    OstrelWordFrom(kTsMethodWords, 0, data.GetMethod(), u"single", u"Unknown method type (%d)"),
                    u"single");
    // The table starts at -8, so the position is the code plus 8: mode 0 is at position 8, null,
    // and mode 7 at position 15, plane_meas.
    OstrelWriteWord(*this, tags.offsetMode,
                    OstrelWordFrom(kTsOffsetModeWords, -8, data.GetOffsetMode(), u"null", u"Unknown offset type (%d)"),
                    u"null");
    WriteInteger(tags.setNum, data.GetSetNum(), 0);
    WriteFlag(tags.remeasured, data.IsRemeasured(), false);
    OstrelWriteWord(*this, tags.targetType,
                    OstrelWordFrom(kTsTargetTypeWords, 0, data.GetTargetType(), u"unknown", u"Unknown target type (%d)"),
                    u"unknown");
    // A measurement without a prism gets no reference.
    if (data.GetPrism() != nullptr) {
        WriteReference(tags.prismRef, kPrismCode, data.GetPrism());
    }
    // Values 0 and 1 have already gone out as plain numbers under jov:Undefined. Here the same two
    // are written as lengths in the linear unit, so a reader can tell them apart as horizontal and
    // vertical distance.
    if (code == kTsContentHorizVertDistance) {
        WriteStartTag(tags.contentType);
        WriteStartTag(tags.hdvd);
        WriteMeasure(tags.horizDistance, data.GetValue(0), MeasureLinear, kind.precision);
        WriteMeasure(tags.vertDistance, data.GetValue(1), MeasureLinear, kind.precision);
        WriteEndTag(tags.hdvd);
        WriteEndTag(tags.contentType);
    }
}

// Lets callers choose the name of the enclosing element, so the same contents serve data, averaged
// data, coordinates and residuals.
void OstrelXmlElemWriter::WriteTsDataElement(const CJovStringW& name, const DexTSRawData& data, bool residuals)
{
    WriteStartTag(name);
    WriteTsData(data, residuals);
    WriteEndTag(name);
}

// The check comes before the start tag, so callers can pass the result of a getter directly and a
// missing position leaves no trace in the document.
void OstrelXmlElemWriter::WritePositionElement(const CJovStringW& name, const DexPosition3D* position)
{
    if (position == nullptr || !position->IsValid()) {
        return;
    }
    WriteStartTag(name);
    WritePosition3D(*position);
    WriteEndTag(name);
}

} // namespace jov::ie
