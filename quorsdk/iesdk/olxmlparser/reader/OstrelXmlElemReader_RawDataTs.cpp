// The measurement contents of total-station observations: what was measured,
// how, and to which target and prism.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IETSRawData.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Decodes one total-station measurement element into a DexTSRawData. ReadTsRawData picks the
// content type from the child element it finds, collects up to four numbers in a local array, and
// writes type, numbers, method, offset mode and target type to the caller's object. The small
// parsers translate words through the tables below. The prism comes last, because without an
// explicit reference the target type decides whether one is looked up through the listener.
const char* const kRawDataTsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_RawDataTs";

// Request kind of a content's prism reference.
constexpr std::int32_t kTsPrismReferenceKind = 91;

// A missing Method element is read as "single", which gives 0.
constexpr detail::OstrelReaderWord kMethodWords[] = {
    {u"single", 0}, {u"two_face", 1}, {u"radial", 2}, {u"repeat", 3},
};
// The codes are neither contiguous nor all positive, so they cannot serve as array indexes.
// Similar words differ: "linear" is 1 but "linear_meas" is -2. A missing element is read as
// "null", which gives 0.
constexpr detail::OstrelReaderWord kOffsetModeWords[] = {
    {u"null", 0},         {u"linear", 1},           {u"radial", 2},     {u"side_meas", 3},
    {u"center_meas", 4},  {u"vertical_meas", 5},    {u"line_meas", 6},  {u"plane_meas", 7},
    {u"corner_meas", -8}, {u"horiz_vert_meas", -7}, {u"missing_point_meas", -6},
    {u"linear_meas", -2}, {u"hor_meas", -1},
};
constexpr detail::OstrelReaderWord kTargetTypeWords[] = {
    {u"prism", DexTSRawData::TargetPrism},
    {u"reflectorless", DexTSRawData::TargetReflectorless},
    {u"sheeting", DexTSRawData::TargetSheeting},
    {u"unknown", DexTSRawData::TargetUnknown},
};

// Holds attribute and element names, and also the words single, null and unknown, which stand in
// for the text of absent Method, OffsetMode and TargetType elements.
struct OstrelTsContentTags {
    CJovStringW method{u"jov:Method"}, offsetMode{u"jov:OffsetMode"}, setNum{u"jov:SetNum"};
    CJovStringW remeasured{u"jov:Remeasured"}, targetType{u"jov:TargetType"}, prismRef{u"jov:PrismRef"};
    CJovStringW prismConstant{u"jov:PrismConstant"}, idRef{u"idRef"};
    CJovStringW sd{u"jov:SD"}, hd{u"jov:HD"}, hv{u"jov:HV"}, offset{u"jov:Offset"}, neh{u"jov:NEH"};
    CJovStringW bb{u"jov:BB"}, haOnly{u"jov:HAOnly"}, vaOnly{u"jov:VAOnly"}, hvs{u"jov:HVS"};
    CJovStringW hdOnly{u"jov:HDOnly"}, vdOnly{u"jov:VDOnly"}, sdOnly{u"jov:SDOnly"};
    CJovStringW contentType{u"jov:ContentType"}, hdvd{u"jov:HDVD"}, undefined{u"jov:Undefined"};
    CJovStringW horizAngle{u"jov:HorizAngle"}, vertAngle{u"jov:VertAngle"}, slopeDistance{u"jov:SlopeDistance"};
    CJovStringW horizDistance{u"jov:HorizDistance"}, vertDistance{u"jov:VertDistance"};
    CJovStringW vertOffset{u"jov:VertOffset"}, alongLineOffset{u"jov:AlongLineOffset"};
    CJovStringW perpLineOffset{u"jov:PerpLineOffset"}, north{u"jov:North"}, east{u"jov:East"};
    CJovStringW height{u"jov:Height"}, bearing{u"jov:Bearing"}, angle{u"jov:Angle"};
    CJovStringW deltaHorizDistance{u"jov:DeltaHorizDistance"}, deltaVertDistance{u"jov:DeltaVertDistance"};
    CJovStringW deltaSlopeDistance{u"jov:DeltaSlopeDistance"}, value1st{u"jov:Value1st"};
    CJovStringW value2nd{u"jov:Value2nd"}, value3rd{u"jov:Value3rd"}, value4th{u"jov:Value4th"};
    CJovStringW single{u"single"}, null{u"null"}, unknown{u"unknown"};
};

const OstrelTsContentTags& OstrelTsContentTagNames()
{
    // Constructed once on first use; callers hold references to it, which stay valid until the
    // program ends.
    static const OstrelTsContentTags tags;
    return tags;
}

} // namespace

int OstrelXmlElemReader::ParseMethodType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kMethodWords, word, kRawDataTsSource, u"Unknown method type (%s)", 0, true);
}

int OstrelXmlElemReader::ParseOffsetMode(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kOffsetModeWords, word, kRawDataTsSource, u"Unknown offset type (%s)", 0,
                                      true);
}

int OstrelXmlElemReader::ParseTargetType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kTargetTypeWords, word, kRawDataTsSource, u"Unknown target type (%s)",
                                      DexTSRawData::TargetUnknown, true);
}

// ReadTsRawData sends its vertical angles through here, in the SD, HV and VAOnly layouts. The
// second angle of BB is stored without this step.
double OstrelXmlElemReader::ConvertVerticalAngle(double angle, bool negate)
{
    return VerticalAngleFromExchange(angle, negate);
}

// Returns null when the listener reports failure, so callers must test the result. The prism
// passed in is just a search key and may be a local; the returned pointer is the one the listener
// supplied.
DexPrismInfo* OstrelXmlElemReader::FindOrAddPrismInfo(const DexPrismInfo& prism)
{
    DexPrismInfo* found = nullptr;
    if (!m_listener->FindOrAddPrismInfo(prism, found)) {
        return nullptr;
    }
    return found;
}

// The address of data is queued when there is a PrismRef, so callers must pass the object that the
// record keeps, not a temporary copy. The negate flag affects vertical angles alone.
void OstrelXmlElemReader::ReadTsRawData(DexTSRawData& data, const jov::XmlElement::Ptr& element, bool negate)
{
    if (!element) {
        ThrowError(kRawDataTsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw data"));
    }
    const OstrelTsContentTags& tags = OstrelTsContentTagNames();
    const CJovStringW method = element->GetChildText(tags.method, tags.single);
    const CJovStringW offsetMode = element->GetChildText(tags.offsetMode, tags.null);
    const int setNumber = element->GetChildInt(tags.setNum, 0);
    const bool remeasured = element->GetChildBool(tags.remeasured, false);

    // Slots that a layout does not use stay 0.0 and are still written to data, so refilling an
    // object leaves no old numbers behind. For example, HV fills slots 0 and 1 and sends 0.0 for
    // slots 2 and 3.
    double values[DexTSRawData::ValueCount] = {0.0, 0.0, 0.0, 0.0};
    const auto length = [&](const jov::XmlElement::Ptr& parent, const CJovStringW& tag) {
        return ReadRequiredChildMeasure(parent, tag, MeasureLength);
    };
    const auto angle = [&](const jov::XmlElement::Ptr& parent, const CJovStringW& tag) {
        return ReadRequiredChildMeasure(parent, tag, MeasureAngle);
    };
    const auto vertical = [&](double degrees) { return ConvertVerticalAngle(degrees, negate); };

    // Stays in force for the Undefined branch, which does not assign a type of its own.
    int type = DexTSRawData::ContentUndefined;
    jov::XmlElement::Ptr child;
    // The first layout found wins and the rest are ignored. The meaning of a slot depends on the
    // type: slot 1 is a vertical angle for SD but a horizontal distance for HD, so the numbers
    // must always be read together with the content type.
    if (element->FindChild(tags.sd, child)) {
        type = DexTSRawData::ContentSlopeDistance;
        values[0] = angle(child, tags.horizAngle);
        values[1] = vertical(angle(child, tags.vertAngle));
        values[2] = length(child, tags.slopeDistance);
    } else if (element->FindChild(tags.hd, child)) {
        type = DexTSRawData::ContentHorizDistance;
        values[0] = angle(child, tags.horizAngle);
        values[1] = length(child, tags.horizDistance);
        values[2] = length(child, tags.vertDistance);
    } else if (element->FindChild(tags.hv, child)) {
        type = DexTSRawData::ContentAngles;
        values[0] = angle(child, tags.horizAngle);
        values[1] = vertical(angle(child, tags.vertAngle));
    } else if (element->FindChild(tags.offset, child)) {
        type = DexTSRawData::ContentOffset;
        values[0] = length(child, tags.vertOffset);
        values[1] = length(child, tags.alongLineOffset);
        values[2] = length(child, tags.perpLineOffset);
    } else if (element->FindChild(tags.neh, child)) {
        type = DexTSRawData::ContentNorthEastHeight;
        values[0] = length(child, tags.north);
        values[1] = length(child, tags.east);
        // Height is the one optional number among these layouts; the slot starts at 0.0 in case
        // there is nothing to read.
        TryReadChildMeasure(child, tags.height, MeasureLength, values[2]);
    } else if (element->FindChild(tags.bb, child)) {
        type = DexTSRawData::ContentBearing;
        values[0] = angle(child, tags.bearing);
        values[1] = angle(child, tags.angle);
    } else if (element->FindChild(tags.haOnly, child)) {
        type = DexTSRawData::ContentHorizAngleOnly;
        // The "only" layouts carry the number in the element itself, so it is read from child
        // directly and not from a nested tag.
        values[0] = ReadMeasure(child, MeasureAngle);
    } else if (element->FindChild(tags.vaOnly, child)) {
        type = DexTSRawData::ContentVertAngleOnly;
        values[0] = vertical(ReadMeasure(child, MeasureAngle));
    } else if (element->FindChild(tags.hvs, child)) {
        type = DexTSRawData::ContentDeltas;
        values[0] = length(child, tags.deltaHorizDistance);
        values[1] = length(child, tags.deltaVertDistance);
        values[2] = length(child, tags.deltaSlopeDistance);
    } else if (element->FindChild(tags.hdOnly, child)) {
        type = DexTSRawData::ContentHorizDistanceOnly;
        values[0] = ReadMeasure(child, MeasureLength);
    } else if (element->FindChild(tags.vdOnly, child)) {
        type = DexTSRawData::ContentVertDistanceOnly;
        values[0] = ReadMeasure(child, MeasureLength);
    } else if (element->FindChild(tags.sdOnly, child)) {
        type = DexTSRawData::ContentSlopeDistanceOnly;
        values[0] = ReadMeasure(child, MeasureLength);
    } else if (element->FindChild(tags.contentType, child)) {
        jov::XmlElement::Ptr hdvd;
        // ContentType is a wrapper whose accepted content is HDVD; a wrapper without it is an
        // error, and the Undefined branch is not tried.
        if (!child->FindChild(tags.hdvd, hdvd)) {
            ThrowError(kRawDataTsSource, __LINE__, CJovStringW(u"Data not valid for TS raw data"));
        }
        type = DexTSRawData::ContentHorizVertDistance;
        values[0] = length(hdvd, tags.horizDistance);
        values[1] = length(hdvd, tags.vertDistance);
    } else if (element->FindChild(tags.undefined, child)) {
        // All four numbers are required and read as plain measures, since no length or angle
        // meaning is known for them. This is the one layout that fills slot 3.
        values[0] = ReadRequiredChildMeasure(child, tags.value1st, MeasurePlain);
        values[1] = ReadRequiredChildMeasure(child, tags.value2nd, MeasurePlain);
        values[2] = ReadRequiredChildMeasure(child, tags.value3rd, MeasurePlain);
        values[3] = ReadRequiredChildMeasure(child, tags.value4th, MeasurePlain);
    } else {
        ThrowError(kRawDataTsSource, __LINE__, CJovStringW(u"Data not valid for TS raw data"));
    }

    // Nothing is written to data before this point, so an element without a usable layout leaves
    // it unchanged. The word parsers run later, after the type and numbers are set.
    data.SetContentType(type);
    for (int index = 0; index < DexTSRawData::ValueCount; ++index) {
        data.SetValue(index, values[index]);
    }
    data.SetMethod(ParseMethodType(method));
    data.SetOffsetMode(ParseOffsetMode(offsetMode));
    data.SetSetNum(setNumber);
    data.SetRemeasured(remeasured);
    const int targetType = ParseTargetType(element->GetChildText(tags.targetType, tags.unknown));
    data.SetTargetType(targetType);

    // An explicit reference takes precedence, and PrismConstant is then not read.
    if (element->FindChild(tags.prismRef, child)) {
        AddPendingReference(&data, kTsPrismReferenceKind, child->GetRequiredAttribute(tags.idRef), 0);
    } else if (targetType == DexTSRawData::TargetPrism || targetType == DexTSRawData::TargetUnknown) {
        DexPrismInfo prism;
        prism.SetConstant(ReadChildMeasure(element, tags.prismConstant, 0.0, MeasurePlain));
        if (DexPrismInfo* found = FindOrAddPrismInfo(prism)) {
            data.SetPrism(found);
        }
    }
}

} // namespace jov::ie
