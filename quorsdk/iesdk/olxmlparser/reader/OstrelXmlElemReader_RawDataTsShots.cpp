// Total-station shots a field controller records: backsights and their
// checks, foresights, sideshots, missing-line measurements, stake-outs, and
// raw notes, with the parts they share.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Builds total-station shot records from their XML elements. Each element reader takes the id,
// obtains a record from the listener through CreateTsRecord, and then fills it in layers:
// ReadTsRawPosition for the common part, ReadTsDataSight for sights, and ReadTsRawFsBody for
// foresights and sideshots. Measurement blocks are decoded in place by ReadTsRawData inside
// objects the record holds. Backsight points are queued as pending references, whereas code
// descriptions are looked up at once. Creation comes before most of the reading, so an error in
// the body is raised after the listener has already made the record.
const char* const kTsShotsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_RawDataTsShots";

// These kinds tell the listener which record to create, and each must match the type named in the
// CreateTsRecord call, or the cast there yields null. The two backsight kinds also label the
// pending reference to the backsight point.
constexpr std::int32_t kRawNoteKind = 27;
constexpr std::int32_t kBackSightCheckKind = 83;
constexpr std::int32_t kBackSightKind = 84;
constexpr std::int32_t kForeSightKind = 85;
constexpr std::int32_t kSideShotKind = 86;
constexpr std::int32_t kMissingLineKind = 87;
constexpr std::int32_t kStakeoutKind = 90;
// Selects the library that FindLinkedObject searches for code descriptions.
constexpr std::int32_t kShotsCodeLibraryType = 1;

// The code is passed as the variant at creation, so "hidden_point_offset" requests a foresight or
// sideshot with variant 5.
constexpr detail::OstrelReaderWord kFsMeasureTypeWords[] = {
    {u"simple_shot", 0},          {u"point_m_offset", 1},      {u"point_l_offset", 2},
    {u"two_points_had_offset", 3}, {u"ha_va_offset", 4},        {u"hidden_point_offset", 5},
    {u"two_lines_offset", 6},      {u"line_corner_offset", 7},  {u"plane_corner_offset", 8},
    {u"column_offset", 9},         {u"left_right_offset", 10},
};
// An absent NameSource is read as "db", which gives NameFromDatabase.
constexpr detail::OstrelReaderWord kNameSourceWords[] = {
    {u"db", IDexTSRawDataInterface::NameFromDatabase},
    {u"generated", IDexTSRawDataInterface::NameGenerated},
};

// Serves all the readers below. Besides tag and attribute names it holds default texts: db for the
// name source, existing for the state, and empty for optional text.
struct OstrelTsShotTags {
    CJovStringW measIdRef{u"measIdRef"}, idRef{u"idRef"}, name{u"jov:Name"}, targetHeight{u"jov:TargetHeight"};
    CJovStringW depth{u"jov:Depth"}, nameSource{u"jov:NameSource"}, time{u"jov:Time"}, tsData{u"jov:TSData"};
    CJovStringW averagedData{u"jov:TSAveragedData"}, weatherInfo{u"jov:WeatherInfo"};
    CJovStringW surveyorInfo{u"jov:SurveyorInfo"}, sessionPattern{u"jov:SessionPattern"};
    CJovStringW typeSun{u"jov:TypeSun"}, typeWind{u"jov:TypeWind"}, temperature{u"jov:Temperature"};
    CJovStringW pressure{u"jov:Pressure"}, ppm{u"jov:PPM"}, serialNumber{u"jov:SerialNumber"};
    CJovStringW session{u"jov:Session"}, date{u"jov:Date"}, typeSurveyor{u"jov:TypeSurveyor"};
    CJovStringW measureDirection{u"jov:MeasureDirection"}, horizSet{u"jov:HorizSet"}, vertSet{u"jov:VertSet"};
    CJovStringW slopeDistanceSet{u"jov:SlopeDistanceSet"}, slopeDistanceShots{u"jov:SlopeDistanceShots"};
    CJovStringW horizAngleDiffLimit{u"jov:HorizAngleDiffLimit"}, vertAngleDiffLimit{u"jov:VertAngleDiffLimit"};
    CJovStringW inSetDiffLimit{u"jov:InSetDiffLimit"}, betweenSetsDiffLimit{u"jov:BetweenSetsDiffLimit"};
    CJovStringW manualObservation{u"jov:ManualObservation"}, note{u"jov:Note"}, state{u"jov:State"};
    CJovStringW xyz{u"jov:XYZ"}, secondRawData{u"jov:SecondRawData"}, coordinates{u"jov:Coordinates"};
    CJovStringW photoNote{u"jov:PhotoNote"}, code{u"jov:Code"}, codeDescription{u"jov:CodeDescription"};
    CJovStringW typeMeasure{u"jov:TypeMeasure"}, bsPoint{u"jov:BSPoint"}, telescopicImage{u"jov:TelescopicImage"};
    CJovStringW wideviewImage{u"jov:WideviewImage"}, secondPointName{u"jov:SecondPointName"};
    CJovStringW designStation{u"jov:DesignStation"}, measuredStation{u"jov:MeasuredStation"};
    CJovStringW endStation{u"jov:EndStation"}, ptlStation{u"jov:PtlStation"}, text{u"jov:Text"};
    CJovStringW db{u"db"}, existing{u"existing"}, empty;
};

const OstrelTsShotTags& OstrelTsShotTagNames()
{
    // A single shared instance, built on first use. ReadTsRawStakeoutElement takes pointers to its
    // members, which works because the object is never rebuilt.
    static const OstrelTsShotTags tags;
    return tags;
}

// Gives null both for a refused creation and for a record of a different type, so the caller needs
// a single test.
template <class Record> Record* OstrelRawRecordAs(IDexRawDataInterface* created)
{
    return created == nullptr ? nullptr : dynamic_cast<Record*>(created);
}

} // namespace

// Used by the foresight and sideshot readers before they create a record, because the result
// selects the variant.
int OstrelXmlElemReader::ParseFsMeasureType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kFsMeasureTypeWords, word, kTsShotsSource, u"Unknown FS measure type (%s)", 0,
                                      true);
}

// Convenience form for records whose variant is known without reading the element. It takes the id
// and the session reference from the attributes and passes them to the overload below. Readers
// that need other data before creation, or have no session, call that overload directly.
template <class Record>
Record* OstrelXmlElemReader::CreateTsRecord(const jov::XmlElement::Ptr& element, std::int32_t kind,
                                            std::int32_t variant, const char16_t* refusal, bool withId)
{
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    return CreateTsRecord<Record>(id, session, kind, variant, refusal, withId);
}

// Does not return null: a refusal ends in ThrowError, so callers dereference the result without a
// test. The record is not deleted by the readers here.
template <class Record>
Record* OstrelXmlElemReader::CreateTsRecord(const CJovStringW& id, const CJovStringW& session, std::int32_t kind,
                                            std::int32_t variant, const char16_t* refusal, bool withId)
{
    auto* record = OstrelRawRecordAs<Record>(m_listener->CreateRawData(kind, id, session, variant));
    if (record == nullptr) {
        ThrowError(kTsShotsSource, __LINE__,
                   withId ? jov_text::Format(refusal, id.GetString()) : CJovStringW(refusal));
    }
    return record;
}

// Everything in the block is optional and becomes 0 when absent, so a missing temperature cannot
// be told from a reading of 0.
void OstrelXmlElemReader::ReadWeatherInfo(DexTSWeatherInfo& info, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for Weather info"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    info.TypeSun = element->GetChildInt(tags.typeSun, 0);
    info.TypeWind = element->GetChildInt(tags.typeWind, 0);
    info.Temperature = ReadChildMeasure(element, tags.temperature, 0.0, MeasurePlain);
    info.Pressure = ReadChildMeasure(element, tags.pressure, 0.0, MeasurePlain);
    info.PPM = ReadChildMeasure(element, tags.ppm, 0.0, MeasurePlain);
}

// Name, serial number and session are required; the date falls back to a default CTime and the
// type to 0. The fields are written directly, so a failure part way leaves info half filled. The
// caller passes a local for that reason to be harmless to its record.
void OstrelXmlElemReader::ReadSurveyorInfo(DexTSSurveyorInfo& info, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for Surveyor"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    info.Name = element->GetRequiredChildText(tags.name);
    info.SerialNumber = element->GetRequiredChildText(tags.serialNumber);
    info.Session = element->GetRequiredChildText(tags.session);
    info.Date = element->GetChildTime(tags.date, CTime());
    info.TypeSurveyor = element->GetChildInt(tags.typeSurveyor, 0);
}

void OstrelXmlElemReader::ReadSessionPattern(DexTSSessionPattern& pattern, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for Session pattern"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    // Every field is required, and they are gathered in a local first, so pattern changes only
    // when the whole block could be read.
    DexTSSessionPattern read;
    read.Name = element->GetRequiredChildText(tags.name);
    read.MeasureDirection = element->GetRequiredChild(tags.measureDirection)->GetInt();
    read.HorizSet = ReadRequiredChildMeasure(element, tags.horizSet, MeasurePlain);
    read.VertSet = ReadRequiredChildMeasure(element, tags.vertSet, MeasurePlain);
    read.SlopeDistanceSet = ReadRequiredChildMeasure(element, tags.slopeDistanceSet, MeasurePlain);
    read.SlopeDistanceShots = ReadRequiredChildMeasure(element, tags.slopeDistanceShots, MeasurePlain);
    read.HorizAngleDiffLimit = element->GetRequiredChild(tags.horizAngleDiffLimit)->GetInt();
    read.VertAngleDiffLimit = element->GetRequiredChild(tags.vertAngleDiffLimit)->GetInt();
    read.InSetDiffLimit = element->GetRequiredChild(tags.inSetDiffLimit)->GetInt();
    read.BetweenSetsDiffLimit = element->GetRequiredChild(tags.betweenSetsDiffLimit)->GetInt();
    read.ManualObservation = element->GetRequiredChild(tags.manualObservation)->GetBool();
    pattern = read;
}

// The innermost layer, run for all shots but not for raw notes. At this level the name is the one
// required child; target height and depth default to 0.0, and the other blocks are handled if
// present.
void OstrelXmlElemReader::ReadTsRawPosition(IDexTSRawDataInterface& record, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for TS raw position"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    record.SetName(element->GetRequiredChildText(tags.name));
    record.SetTargetHeight(ReadChildMeasure(element, tags.targetHeight, 0.0, MeasureLength));
    record.SetDepth(ReadChildMeasure(element, tags.depth, 0.0, MeasureLength));
    record.SetNameSource(detail::OstrelReaderCodeOf(kNameSourceWords, element->GetChildText(tags.nameSource, tags.db),
                                                    kTsShotsSource, u"Unknown name source (%s)",
                                                    IDexTSRawDataInterface::NameFromDatabase, true));
    CTime time;
    // Without a readable time the setter is not called, and the record keeps the time it was
    // created with.
    if (element->TryGetChildTime(tags.time, time)) {
        record.SetTime(time);
    }
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.tsData, child)) {
        // The measurement must be decoded inside the record, because ReadTsRawData may queue the
        // address of the object it fills. An empty DexTSRawData is therefore set first when there
        // is none, and the pointer is fetched again afterwards.
        if (record.GetTSData() == nullptr) {
            record.SetTSData(DexTSRawData(0));
        }
        // Checks that the setter really left an object to fill before the pointer is dereferenced
        // below.
        if (record.GetTSData() == nullptr) {
            ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"TS Raw data invalid for TSRawPosition"));
        }
        ReadTsRawData(*record.GetTSData(), child, false);
    }
    // Handled separately from TSData, so an element may carry either block, both or neither.
    if (element->FindChild(tags.averagedData, child)) {
        if (record.GetTSAveragedData() == nullptr) {
            record.SetTSAveragedData(DexTSRawData(0));
        }
        if (record.GetTSAveragedData() == nullptr) {
            ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"TS Averaged Raw data invalid for TSRawPosition"));
        }
        ReadTsRawData(*record.GetTSAveragedData(), child, false);
    }
    // The weather, surveyor and pattern blocks are filled in locals and then set, so an error
    // inside a block does not leave that block partly written on the record.
    if (element->FindChild(tags.weatherInfo, child)) {
        DexTSWeatherInfo weather;
        ReadWeatherInfo(weather, child);
        record.SetWeatherInfo(weather);
    }
    if (element->FindChild(tags.surveyorInfo, child)) {
        DexTSSurveyorInfo surveyor;
        ReadSurveyorInfo(surveyor, child);
        record.SetSurveyorInfo(surveyor);
    }
    if (element->FindChild(tags.sessionPattern, child)) {
        DexTSSessionPattern pattern;
        ReadSessionPattern(pattern, child);
        record.SetSessionPattern(pattern);
    }
}

// Adds note, state and the XYZ measurement to the common position part. An absent state is parsed
// as "existing", so ParseCurrentState has to accept that word.
void OstrelXmlElemReader::ReadTsDataSight(DexTSRawDataSightInterface& record, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for TS data sight"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    ReadTsRawPosition(record, element);
    const CJovStringW note = element->GetChildText(tags.note, tags.empty);
    const CJovStringW state = element->GetChildText(tags.state, tags.existing);
    jov::XmlElement::Ptr child;
    // XYZ is decoded by the general measurement reader, so it must contain one of the layouts that
    // reader accepts, and it may carry its own prism reference. That is why it too is filled
    // inside the record.
    if (element->FindChild(tags.xyz, child)) {
        if (record.GetXYZ() == nullptr) {
            record.SetXYZ(DexTSRawData(0));
        }
        if (record.GetXYZ() == nullptr) {
            ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"XYZ data invalid for TSDataSight"));
        }
        ReadTsRawData(*record.GetXYZ(), child, false);
    }
    record.SetNote(note);
    record.SetState(ParseCurrentState(state));
}

// Shared by foresights and sideshots, which works because a DexTSRawSS can be passed as a
// DexTSRawFS. Additions here affect both kinds of shot.
void OstrelXmlElemReader::ReadTsRawFsBody(DexTSRawFS& record, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Element not valid for TS raw fs"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    ReadTsDataSight(record, element);
    jov::XmlElement::Ptr child;
    // A second, independent measurement, created in the record on demand in the same way as
    // TSData.
    if (element->FindChild(tags.secondRawData, child)) {
        if (record.GetSecondRawData() == nullptr) {
            record.SetSecondRawData(DexTSRawData(0));
        }
        if (record.GetSecondRawData() == nullptr) {
            ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Second data invalid for TSRawFS"));
        }
        ReadTsRawData(*record.GetSecondRawData(), child, false);
    }
    if (element->FindChild(tags.coordinates, child)) {
        DexPosition3D position;
        ReadPosition3D(position, child);
        record.SetCoordinates(position);
    }
    // A null result means there were no photo notes, and the setter is then skipped.
    if (auto notes = ReadRawPhotoNotes(element)) {
        record.SetPhotoNotes(std::move(notes));
    }
    ReadRawCodes(record, element);
}

// Returns null, not an empty collection, when the element has no PhotoNote child. The caller owns
// the result and passes it on to the record.
std::unique_ptr<DexPhotoNotes> OstrelXmlElemReader::ReadRawPhotoNotes(const jov::XmlElement::Ptr& element)
{
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    std::unique_ptr<DexPhotoNotes> notes;
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator photoNotes(element, tags.photoNote);
    while (photoNotes.Next(child)) {
        // The collection is created with the first note, so three notes still share one
        // collection.
        if (!notes) {
            notes = std::make_unique<DexPhotoNotes>();
        }
        auto note = std::make_unique<DexPhotoNote>();
        // The note is filled before it is moved into the collection, so a failed read never leaves
        // an incomplete note there.
        ReadPhotoNote(*note, child);
        notes->AddPhotoNote(std::move(note));
    }
    return notes;
}

// Each Code child yields one DexCodeValues, in the order the iterator returns them; repeated codes
// are not merged here.
void OstrelXmlElemReader::ReadRawCodes(DexCodesDataInterface& record, const jov::XmlElement::Ptr& element)
{
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator codes(element, tags.code);
    while (codes.Next(child)) {
        const CJovStringW entryId = child->GetRequiredChildRequiredAttribute(tags.codeDescription, tags.idRef);
        // The description is looked up immediately, not queued, so it must be available before the
        // shot is read. The static_cast checks nothing at run time: the library type passed must
        // be the one whose objects are DexCodeDescription.
        auto values = std::make_unique<DexCodeValues>(
            static_cast<DexCodeDescription*>(FindLinkedObject(entryId, kShotsCodeLibraryType)));
        ReadCodes(*values, child);
        record.AddCodeValues(std::move(values));
    }
}

// The point is queued by its id, so it need not have been read yet. Callers pass the kind of the
// record itself, 84 for a backsight and 83 for a check; without a BSPoint nothing is queued.
void OstrelXmlElemReader::ReadBackSightPoint(DexTSRawBackSightBase& record, const jov::XmlElement::Ptr& element,
                                             std::int32_t kind)
{
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.bsPoint, child)) {
        AddPendingReference(&record, kind, child->GetRequiredAttribute(tags.idRef), 0);
    }
}

void OstrelXmlElemReader::ReadRawNoteElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for Raw note"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW text = element->GetRequiredChildText(tags.text);
    // A note has no measIdRef, so the overload that takes the session explicitly is called. The
    // text is read beforehand, so a note without text fails before a record is requested.
    auto* note = CreateTsRecord<DexRawNote>(id, tags.empty, kRawNoteKind, 0, u"Raw note %s not added", true);
    // The note's text is stored through the name setter.
    note->SetName(text);
    CTime time;
    if (element->TryGetChildTime(tags.time, time)) {
        note->SetTime(time);
    }
}

void OstrelXmlElemReader::ReadTsRawBsElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw bs"));
    }
    // The variant is always 0 here, so the form that reads the attributes itself is enough.
    auto* record = CreateTsRecord<DexTSRawBS>(element, kBackSightKind, 0, u"TS raw bs %s not added", true);
    ReadTsDataSight(*record, element);
    ReadBackSightPoint(*record, element, kBackSightKind);
}

void OstrelXmlElemReader::ReadTsRawBkbElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw bkb"));
    }
    // The refusal text has no placeholder for the id, hence the false for withId.
    auto* record = CreateTsRecord<DexTSRawBkb>(element, kBackSightCheckKind, 0, u"TS raw bkb not added", false);
    ReadTsDataSight(*record, element);
    ReadBackSightPoint(*record, element, kBackSightCheckKind);
}

void OstrelXmlElemReader::ReadTsRawFsElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw fs"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    // The measure type must be known before the record exists, so id, session and type are read
    // here and the overload with explicit values is used. An absent TypeMeasure therefore fails
    // before creation.
    const int measureType = ParseFsMeasureType(element->GetRequiredChildText(tags.typeMeasure));
    auto* record = CreateTsRecord<DexTSRawFS>(id, session, kForeSightKind, measureType, u"TS raw fs %s not added",
                                              true);
    ReadTsRawFsBody(*record, element);
}

void OstrelXmlElemReader::ReadTsRawSsElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw ss"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    const int measureType = ParseFsMeasureType(element->GetRequiredChildText(tags.typeMeasure));
    // Follows the foresight steps but requests kind 86 and type DexTSRawSS; the two must stay in
    // step.
    auto* record = CreateTsRecord<DexTSRawSS>(id, session, kSideShotKind, measureType, u"TS raw ss %s not added",
                                              true);
    ReadTsRawFsBody(*record, element);
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator telescopic(element, tags.telescopicImage);
    while (telescopic.Next(child)) {
        // The first argument tells the image kinds apart: 1 for telescopic, 0 for wide view. All
        // telescopic images are added before the wide ones, whatever their order in the element.
        record->AddImage(1, child->GetText(tags.empty));
    }
    jov::XmlElementIterator wideView(element, tags.wideviewImage);
    while (wideView.Next(child)) {
        record->AddImage(0, child->GetText(tags.empty));
    }
}

void OstrelXmlElemReader::ReadTsRawMlmElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw mlm"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    // Read before creation, so an element without a second point name adds no record.
    const CJovStringW secondName = element->GetRequiredChildText(tags.secondPointName);
    auto* record = CreateTsRecord<DexTSRawMlm>(id, session, kMissingLineKind, 0, u"TS raw mlm %s not added", true);
    // Just the common position part is read: a Note, State or XYZ child of this element would be
    // ignored.
    ReadTsRawPosition(*record, element);
    record->SetSecondPointName(secondName);
}

void OstrelXmlElemReader::ReadTsRawStakeoutElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsShotsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw stakeout"));
    }
    const OstrelTsShotTags& tags = OstrelTsShotTagNames();
    auto* record = CreateTsRecord<DexTSRawStakeout>(element, kStakeoutKind, 0, u"TS raw stakeout %s not added", true);
    ReadTsRawPosition(*record, element);
    // The position in this list is the index given to SetStakeoutStation: 0 design, 1 measured, 2
    // end, 3 ptl. Reordering it would store stations under the wrong index, and a fifth entry
    // would also need a larger loop limit.
    const CJovStringW* slots[] = {&tags.designStation, &tags.measuredStation, &tags.endStation, &tags.ptlStation};
    for (int index = 0; index < 4; ++index) {
        // A fresh station for each pass, so nothing read for one index carries over to the next.
        DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
        // All four stations are required; if the third is missing, the first two have already been
        // set on the record.
        ReadStation(station, element->GetRequiredChild(*slots[index]), false);
        record->SetStakeoutStation(index, station);
    }
}

// The station setups read their records through the same creation.
template DexTSRawStn* OstrelXmlElemReader::CreateTsRecord<DexTSRawStn>(const jov::XmlElement::Ptr&, std::int32_t,
                                                                      std::int32_t, const char16_t*, bool);
// The template bodies live in this source, so another source can link only to the types
// instantiated here. A further record type used from outside needs its own line; instantiating
// this form also brings in the overload it calls.
template DexTSRawResShot* OstrelXmlElemReader::CreateTsRecord<DexTSRawResShot>(const jov::XmlElement::Ptr&,
                                                                              std::int32_t, std::int32_t,
                                                                              const char16_t*, bool);

} // namespace jov::ie
