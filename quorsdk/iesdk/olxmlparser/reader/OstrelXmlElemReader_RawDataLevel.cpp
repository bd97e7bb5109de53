// Digital-level sights and their readings.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEDLRawData.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Turns a digital-level sight element into a DexDLRawDataSight that the listener creates.
// ReadDlRawDataSight reads the id, session and shot type first, because CreateRawData needs them,
// and then reads the other values and sets them on the record. ReadDlRawData fills the wire
// readings from whichever layout the element holds. A target point is not looked up here but
// queued as a pending reference. Failed checks go to ThrowError with this source name, and the
// code after them relies on that call not returning.
const char* const kRawDataLevelSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_RawDataLevel";

// Passed to CreateRawData, while the equal number below goes to AddPendingReference, so the two
// are separate settings.
constexpr std::int32_t kLevelSightKind = 77;
// Request kind of a sight's target point.
constexpr std::int32_t kLevelTargetPointKind = 77;

constexpr detail::OstrelReaderWord kShotTypeWords[] = {
    {u"void", DexDLRawDataSight::ShotNone},
    {u"bs", DexDLRawDataSight::ShotBackSight},
    {u"fs", DexDLRawDataSight::ShotForeSight},
    {u"ss", DexDLRawDataSight::ShotSideShot},
};

// The names without a prefix are attributes; the jov: names are child elements.
struct OstrelLevelTags {
    CJovStringW measIdRef{u"measIdRef"}, idRef{u"idRef"}, typeShot{u"jov:TypeShot"}, name{u"jov:Name"};
    CJovStringW bpName{u"jov:BPName"}, vertOffset{u"jov:VertOffset"}, distance{u"jov:Distance"}, hi{u"jov:HI"};
    CJovStringW elevation{u"jov:Elevation"}, measureData{u"jov:MeasureData"}, time{u"jov:Time"};
    CJovStringW targetPoint{u"jov:TargetPoint"}, oneWire{u"jov:OneWire"}, threeWire{u"jov:ThreeWire"};
    CJovStringW topWire{u"jov:TopWire"}, midWire{u"jov:MidWire"}, bottomWire{u"jov:BottomWire"};
    CJovStringW undefined{u"jov:Undefined"}, value1{u"jov:Value1"}, value2{u"jov:Value2"}, value3{u"jov:Value3"};
};

const OstrelLevelTags& OstrelLevelTagNames()
{
    // Built on the first call and shared afterwards, so the strings are not constructed again for
    // each sight.
    static const OstrelLevelTags tags;
    return tags;
}

} // namespace

// The code becomes the variant given to CreateRawData: "bs" asks the listener for a sight of
// ShotBackSight.
int OstrelXmlElemReader::ParseShotType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kShotTypeWords, word, kRawDataLevelSource, u"Unknown shot type (%s)",
                                      DexDLRawDataSight::ShotNone, true);
}

// Tries the layouts in a fixed order and takes the first one present, so an element with both
// OneWire and ThreeWire is read as one wire.
void OstrelXmlElemReader::ReadDlRawData(DexDLRawData& data, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kRawDataLevelSource, __LINE__, CJovStringW(u"Element not valid for DL raw data"));
    }
    const OstrelLevelTags& tags = OstrelLevelTagNames();
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.oneWire, child)) {
        data.SetKind(DexDLRawData::KindOneWire);
        // A lone reading goes into slot 1, the slot the middle wire takes below; slots 0 and 2
        // keep what data already held.
        data.SetValue(1, ReadMeasure(child, MeasureLength));
    } else if (element->FindChild(tags.threeWire, child)) {
        data.SetKind(DexDLRawData::KindThreeWire);
        data.SetValue(0, ReadRequiredChildMeasure(child, tags.topWire, MeasureLength));
        data.SetValue(1, ReadRequiredChildMeasure(child, tags.midWire, MeasureLength));
        data.SetValue(2, ReadRequiredChildMeasure(child, tags.bottomWire, MeasureLength));
    } else if (element->FindChild(tags.undefined, child)) {
        data.SetKind(DexDLRawData::KindUndefined);
        data.SetValue(0, ReadRequiredChildMeasure(child, tags.value1, MeasureLength));
        // Just the first undefined value is required. With Value1 alone, slots 1 and 2 become 0.0.
        data.SetValue(1, ReadChildMeasure(child, tags.value2, 0.0, MeasureLength));
        data.SetValue(2, ReadChildMeasure(child, tags.value3, 0.0, MeasureLength));
    } else {
        ThrowError(kRawDataLevelSource, __LINE__, CJovStringW(u"Data not valid for DL raw data"));
    }
}

void OstrelXmlElemReader::ReadDlRawDataSight(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRawDataLevelSource, __LINE__, CJovStringW(u"Element not valid for DL raw data sight"));
    }
    const OstrelLevelTags& tags = OstrelLevelTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    const int shotType = ParseShotType(element->GetRequiredChildText(tags.typeShot));
    IDexRawDataInterface* created = m_listener->CreateRawData(kLevelSightKind, id, session, shotType);
    auto* sight = created == nullptr ? nullptr : dynamic_cast<DexDLRawDataSight*>(created);
    // A refused creation and a record of another type both end here as a null pointer.
    if (sight == nullptr) {
        ThrowError(kRawDataLevelSource, __LINE__,
                   jov_text::Format(u"Data sight %s %d not found for DL raw data %s", session.GetString(), shotType,
                                    id.GetString()));
    }
    // The required values are read into locals before a setter runs, but the listener has already
    // created the record by then.
    const CJovStringW name = element->GetRequiredChildText(tags.name);
    const CJovStringW bpName = element->GetRequiredChildText(tags.bpName);
    const double vertOffset = ReadRequiredChildMeasure(element, tags.vertOffset, MeasureLength);
    const double distance = ReadRequiredChildMeasure(element, tags.distance, MeasureLength);
    const double hi = ReadRequiredChildMeasure(element, tags.hi, MeasureLength);
    const double elevation = ReadRequiredChildMeasure(element, tags.elevation, MeasureLength);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.measureData, child)) {
        // ReadDlRawData queues no reference to data, so a local can be filled and handed over.
        DexDLRawData data(DexDLRawData::KindUndefined);
        ReadDlRawData(data, child);
        sight->SetMeasureData(data);
    }
    if (element->FindChild(tags.time, child)) {
        sight->SetTime(child->GetTime());
    }
    if (element->FindChild(tags.targetPoint, child)) {
        AddPendingReference(sight, kLevelTargetPointKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    sight->SetName(name);
    sight->SetBPName(bpName);
    sight->SetVertOffset(vertOffset);
    sight->SetDistance(distance);
    sight->SetHI(hi);
    sight->SetElevation(elevation);
}

} // namespace jov::ie
