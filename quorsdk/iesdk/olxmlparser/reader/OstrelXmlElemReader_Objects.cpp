// Plan entities of a dataset or of a block definition: design, PTL and
// sheet points, polylines, areas, breaklines, text labels, circles, arcs and
// block inserts, with what they all share: their creation and hand-over,
// their common parts (state, layer, photo notes) and their stations.
//
// A plan object is handed over and linked before its content is read: the
// listener gets an empty record that is complete when the reader returns.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieUtils/IEXmlLoggers.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"
#include "jovsys/jov_logging.h"
#include "jovxml/TimestampCache.h"

#include <boost/make_shared.hpp>

#include <set>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// The source name that goes with __LINE__ into each error, warning and debug check raised by the
// readers here, so a message can be followed back to its place.
const char* const kObjectsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_Objects";

// Request kinds of the data solver.
constexpr std::int32_t kObjectLayerKind = 72;
// Queued by ReadPolylinePoints for the profile named in "jov:ProfileRef". Polylines, areas and
// both sorts of breakline go through that method, so they all use this kind.
constexpr std::int32_t kLineProfileKind = 4;
// The link code of a block insert in OstrelLinkCodeOfObject is also 39, but the two numbers have
// different uses: this one says what a pending request wants, the other one says under which
// prefix an id is linked. ReportUnsolvedReferences tests this kind to word its message, so a
// change here affects reading and reporting together.
constexpr std::int32_t kInsertBlockKind = 39;
// Not a request kind: it is the type given to FindLinkedObject when the entry of a "jov:Code" is
// looked up. That result is cast to DexCodeDescription without a check, so nothing else may be
// linked under this type.
constexpr std::int32_t kCodeLibraryType = 1;

// The words with the "jov:" prefix are element names. Those without it are attribute names such as
// idRef, ph and bulge, or values that are compared or used as defaults, such as trueWord, existing
// and bottomLeft. One word may serve at several levels: height is both the text height of a label
// and the height of its bounding box.
struct OstrelObjectReadTags {
    CJovStringW csIdRef{u"csIdRef"}, idRef{u"idRef"}, byCode{u"byCode"}, trueWord{u"true"}, ph{u"ph"};
    CJovStringW bulge{u"bulge"}, state{u"jov:State"}, existing{u"existing"}, layer{u"jov:Layer"};
    CJovStringW layerRef{u"jov:LayerRef"}, photoNote{u"jov:PhotoNote"}, name{u"jov:Name"};
    CJovStringW position{u"jov:Position"}, pointFlags{u"jov:PointFlags"}, timeStamp{u"jov:TimeStamp"};
    CJovStringW notes{u"jov:Notes"}, geoidHeight{u"jov:GeoidHeight"}, ptlData{u"jov:PtlData"};
    CJovStringW firstPointIdRefs{u"jov:FirstPointIdRefs"}, secondPointIdRefs{u"jov:SecondPointIdRefs"};
    CJovStringW ptlPoint{u"jov:PtlPoint"}, pointDrawProperties{u"jov:PointDrawProperties"};
    CJovStringW drawProperties{u"jov:DrawProperties"}, code{u"jov:Code"};
    CJovStringW codeDescription{u"jov:CodeDescription"}, codeDescriptionRef{u"jov:CodeDescriptionRef"};
    CJovStringW station{u"jov:Station"}, usedInSurface{u"jov:UsedInSurface"}, offsetStation{u"jov:OffsetStation"};
    CJovStringW hi{u"jov:HI"}, hr{u"jov:HR"}, backsightPoint{u"jov:BacksightPoint"};
    CJovStringW backsightAzimut{u"jov:BacksightAzimut"}, occupationPoint{u"jov:OccupationPoint"};
    CJovStringW delta{u"jov:Delta"}, offsetDirection{u"jov:OffsetDirection"}, offsetDistance{u"jov:OffsetDistance"};
    CJovStringW alignChainage{u"jov:AlignChainage"}, alignEquationChainage{u"jov:AlignEquationChainage"};
    CJovStringW alignOffset{u"jov:AlignOffset"}, alignDelta{u"jov:AlignDelta"};
    CJovStringW useInAverageHoriz{u"jov:UseInAverageHoriz"}, useInAverageVert{u"jov:UseInAverageVert"};
    CJovStringW pointRef{u"jov:PointRef"}, gaps{u"jov:Gaps"}, closed{u"jov:Closed"};
    CJovStringW lineDrawProperties{u"jov:LineDrawProperties"}, areaDrawProperties{u"jov:AreaDrawProperties"};
    CJovStringW profileRef{u"jov:ProfileRef"}, surfaceName{u"jov:SurfaceName"};
    CJovStringW typeBreakline{u"jov:TypeBreakline"}, rotation{u"jov:Rotation"}, height{u"jov:Height"};
    CJovStringW text{u"jov:Text"}, fontName{u"jov:FontName"}, bold{u"jov:Bold"}, italic{u"jov:Italic"};
    CJovStringW underline{u"jov:Underline"}, drawBox{u"jov:DrawBox"}, opaque{u"jov:Opaque"};
    CJovStringW insertionMode{u"jov:InsertionMode"}, horizontal{u"jov:Horizontal"}, vertical{u"jov:Vertical"};
    CJovStringW insertMode{u"jov:InsertMode"}, bottomLeft{u"bottom_left"}, dynamicSize{u"jov:DynamicSize"};
    CJovStringW boundingBox{u"jov:BoundingBox"}, width{u"jov:Width"}, lineSpaceFactor{u"jov:LineSpaceFactor"};
    CJovStringW radius{u"jov:Radius"}, startAngle{u"jov:StartAngle"}, endAngle{u"jov:EndAngle"};
    CJovStringW clockWise{u"jov:ClockWise"}, endHeight{u"jov:EndHeight"}, block{u"jov:Block"};
    CJovStringW scaleFactor{u"jov:ScaleFactor"}, scaleFactorY{u"jov:ScaleFactorY"};
    CJovStringW rotationAngle{u"jov:RotationAngle"};
    CJovStringW empty;
};

// The strings are built once, at the first call, and shared by all readers afterwards.
// Initialization of a local static is thread-safe in C++, and the const reference stays valid
// until the program ends, so callers keep it instead of copying.
const OstrelObjectReadTags& OstrelObjectReadTagNames()
{
    // The member empty is the shared default for absent texts and attributes, so it has to stay
    // empty.
    static const OstrelObjectReadTags tags;
    return tags;
}

using ObjectWord = detail::OstrelReaderWord;

// The codes are bit positions, not masks: ParsePointAttributes shifts 1 by them, so "topo" with
// code 3 becomes 8. No word may have the code 0, because the same method uses 0 for "not found
// yet".
constexpr ObjectWord kPointAttributeWords[] = {
    {u"unknown", 1}, {u"manual", 2}, {u"topo", 3}, {u"auto_topo", 4},
    {u"control", 5}, {u"staked", 6}, {u"checkpoint", 7},
};

// The codes go straight into DexBreakline, through its constructor for a plan breakline and
// through SetKind for a surface breakline. Here 0 is a real type, "standard", and also the code
// passed for an unknown word.
constexpr ObjectWord kBreaklineTypeReadWords[] = {
    {u"standard", 0}, {u"non_destructive", 1}, {u"border", 2}, {u"hole", 3}, {u"contour", 4}, {u"texture", 5},
};

// Horizontal code * 10 + vertical code.
constexpr ObjectWord kInsertionPointWords[] = {
    {u"bottom_left", 11}, {u"bottom_center", 21}, {u"bottom_right", 31},
    {u"center_left", 12}, {u"center_center", 22}, {u"center_right", 32},
    {u"top_left", 13},    {u"top_center", 23},    {u"top_right", 33},
};

// The horizontal codes are the tens digits of kInsertionPointWords and the vertical ones its units
// digits, so both spellings of an insertion point give the same pair: "center" with "top" is {2,
// 3}, just as "top_center" is 23. The tables have to change together. The vertical word "base" has
// no counterpart in the combined table.
constexpr ObjectWord kHorizontalInsertionWords[] = {{u"left", 1}, {u"center", 2}, {u"right", 3}};
constexpr ObjectWord kVerticalInsertionWords[] = {{u"bottom", 1}, {u"center", 2}, {u"top", 3}, {u"base", 4}};

// The prefix code of the ids a plan object of the type is linked under.
std::int32_t OstrelLinkCodeOfObject(int objectType)
{
    // Design points and PTL points share the code 2, so an id that refers to a point is found
    // without knowing which of the two kinds the point turned out to be. Another plan type needs a
    // case here as well as in its creation, otherwise its objects are linked under -1.
    switch (objectType) {
    case otDesignPoint:
    case otPtlPoint:
        return 2;
    case otSheetPoint:
        return 3;
    case otPolyLine:
        return 4;
    case otArc:
        return 5;
    case otCircle:
        return 6;
    case otArea:
        return 7;
    case otBreakline:
        return 8;
    case otTextLabel:
        return 9;
    case otBlockInsert:
        return 39;
    default:
        return -1;
    }
}

// Makes the empty record for the types that need nothing from the element to be constructed.
// Polylines, areas and breaklines are absent because their constructors have to know whether the
// line consists of point references; their readers make them directly. For those types, and for
// any type that is no plan object, the result is null and the caller decides what that means.
std::unique_ptr<DexObject> OstrelNewPlanRecord(std::uint16_t type)
{
    switch (type) {
    case otDesignPoint:
        return std::make_unique<DexDesignPoint>();
    case otPtlPoint:
        return std::make_unique<DexPtlPoint>();
    case otSheetPoint:
        return std::make_unique<DexSheetPoint>();
    case otArc:
        return std::make_unique<DexArc>();
    case otTextLabel:
        return std::make_unique<DexTextLabel>();
    case otCircle:
        return std::make_unique<DexCircle>();
    case otBlockInsert:
        return std::make_unique<DexBlockInsert>();
    default:
        return nullptr;
    }
}

// The common starting state of the stations of plan objects. ReadStation replaces the default
// point flags with those of the document, while the coordinate kind is set here and not by
// ReadStation itself.
DexStation OstrelNewPlanStation()
{
    return DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
}

bool OstrelIsLineBreak(char16_t ch)
{
    return ch == u'\r' || ch == u'\n';
}

// One blank-separated word of a point attribute list: white space around it
// and every line break in it removed.
CJovStringW OstrelPointAttributeWord(std::u16string_view piece)
{
    // The white space at both ends is trimmed by moving two indexes, without a copy. The loop
    // after it drops line breaks inside the word, so a word that was wrapped in the document, such
    // as "auto_", a line feed and "topo", comes out as "auto_topo". A piece of nothing but white
    // space gives an empty word.
    std::size_t first = 0;
    std::size_t last = piece.size();
    while (first < last && detail::OstrelIsSpace(piece[first])) {
        ++first;
    }
    while (last > first && detail::OstrelIsSpace(piece[last - 1])) {
        --last;
    }
    std::u16string word;
    word.reserve(last - first);
    // Only line breaks are dropped here. Any other white space inside the word, a tab for
    // instance, stays and keeps the word from matching the table.
    for (std::size_t i = first; i < last; ++i) {
        if (!OstrelIsLineBreak(piece[i])) {
            word.push_back(piece[i]);
        }
    }
    return CJovStringW(word.c_str());
}

// The gap indexes of a "jov:Gaps" text; false for a negative one.
bool OstrelReadGapSet(const CJovStringW& text, std::set<std::int64_t>& gaps)
{
    // Duplicates collapse in the set, and the order of the indexes in the text does not matter.
    // The value is inserted before its sign is tested, so after a false result the set may hold a
    // negative index and must not be used; ReadPolylinePoints throws in that case.
    return detail::OstrelForEachBlankToken(text.View(), [&gaps](std::u16string_view token) {
        const std::int64_t value = detail::OstrelLeadingInteger(token);
        gaps.insert(value);
        return value >= 0;
    });
}

} // namespace

// ---- creation and common parts ----

DexObject* OstrelXmlElemReader::HandOverPlanObject(std::unique_ptr<DexObject> object, const CJovStringW& dataset,
                                                   bool line)
{
    // The raw pointer is taken before ownership moves, because it is what the caller goes on to
    // link and fill. It stays usable as long as the new owner keeps the record, so the owner must
    // not drop it while its element is being read.
    DexObject* record = object.get();
    if (record == nullptr) {
        return nullptr;
    }
    // Inside a block definition the object belongs to the block: the listener is not asked, and
    // both the dataset and the line flag are ignored. The shared pointer takes over the released
    // record, so there is no moment in which nobody owns it.
    if (m_blockDefinition) {
        m_blockDefinition->AddObject(boost::shared_ptr<DexObject>(object.release()));
        return record;
    }
    // The listener gets the unique pointer by reference and has to move the record out of it as
    // well as return true. If it returns true but leaves the record in place, the record would be
    // destroyed at the end of this method, so null is returned instead of a dangling pointer.
    const bool taken = line ? m_listener->OnLineObject(object, dataset) : m_listener->OnPointObject(object, dataset);
    // A record the listener left in place dies here.
    return taken && !object ? record : nullptr;
}

// Creates, hands over and links the record in one step, for points, labels, circles, arcs and
// block inserts. There are two kinds of failure: a name without a known type, or a type without a
// plan record, gives null, and the calling reader skips the element; a record that nobody takes
// throws, with name and id in the message.
DexObject* OstrelXmlElemReader::CreatePlanObject(const CJovStringW& name, const CJovStringW& id,
                                                 const CJovStringW& dataset)
{
    const std::optional<std::uint16_t> type = FindObjectType(name);
    if (!type) {
        jov_logging::DbgChk(kObjectsSource, __LINE__, "");
        return nullptr;
    }
    std::unique_ptr<DexObject> record = OstrelNewPlanRecord(*type);
    if (!record) {
        return nullptr;
    }
    // The flag false sends the record to OnPointObject. Labels, circles, arcs and inserts take
    // this way too, although they are no points; OnLineObject is used for the polyline family.
    DexObject* object = HandOverPlanObject(std::move(record), dataset, false);
    if (object == nullptr) {
        ThrowError(kObjectsSource, __LINE__,
                   jov_text::Format(u"Object %s %s not added", name.GetString(), id.GetString()));
    }
    // Linked before the content is read, so that references queued while reading can already name
    // this object by its id. The type is asked from the record itself, which matters for a PTL
    // point: its element name is not the name it was created under.
    LinkObject(id, object, OstrelLinkCodeOfObject(object->GetObjectType()));
    return object;
}

// Reads what a plan object shares with the others: state, layer and photo notes. A missing state
// counts as "existing". The layer is not resolved here but queued by ReadLayerReference, so the
// object may still have no layer when this returns.
void OstrelXmlElemReader::ReadObjectCommon(DexObject& object, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Object"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW state = element->GetChildText(tags.state, tags.existing);
    ReadLayerReference(object, element, tags.layer);
    std::unique_ptr<DexPhotoNotes> notes;
    jov::XmlElementIterator photos(element, tags.photoNote);
    jov::XmlElement::Ptr child;
    while (photos.Next(child)) {
        // The collection is made when the first photo note appears, so an object without notes
        // gets no collection at all instead of an empty one.
        if (!notes) {
            notes = std::make_unique<DexPhotoNotes>();
        }
        auto note = std::make_unique<DexPhotoNote>();
        ReadPhotoNote(*note, child);
        notes->AddPhotoNote(std::move(note));
    }
    if (notes) {
        object.SetPhotoNotes(std::move(notes));
    }
    object.SetState(ParseCurrentState(state));
}

// The tag is a parameter because block inserts keep their layer under "jov:LayerRef" and the other
// objects under "jov:Layer". If the child is missing, the object's layer is left as it was.
void OstrelXmlElemReader::ReadLayerReference(DexObject& object, const jov::XmlElement::Ptr& element,
                                             const CJovStringW& tag)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Object"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    jov::XmlElement::Ptr child;
    if (!element->FindChild(tag, child)) {
        return;
    }
    CJovStringW value;
    // The two attributes are independent: with byCode="true" and an idRef, the object is marked as
    // drawn by code and the layer reference is queued too. The comparison wants exactly the word
    // "true"; any other value of byCode has no effect.
    if (child->TryGetAttribute(tags.byCode, value) && value.Compare(tags.trueWord) == 0) {
        object.SetLayer(nullptr, true);
        MarkDrawnByCode(&object);
    }
    // The reference is queued with the raw address of the object, since the layer may not be known
    // yet. The object therefore has to stay alive until its pending references have been solved or
    // dropped.
    if (child->TryGetAttribute(tags.idRef, value)) {
        AddPendingReference(&object, kObjectLayerKind, value, 0);
    }
}

// Fills a station from an element that is either a station itself or, for an offset station,
// carries the same children. Position and point flags are required, name and geoid height are set
// only when present, and time stamp, notes and bulge fall back to defaults. The flag skipEmpty is
// passed on to the reading of the position; the readers here pass false.
void OstrelXmlElemReader::ReadStation(DexStation& station, const jov::XmlElement::Ptr& element, bool skipEmpty) const
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Station"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW ph = element->GetAttribute(tags.ph, tags.empty);
    // The height kind is 1 for "g", 2 for "e" and 0 for a missing or empty attribute. An unknown
    // letter gives a warning and also 0, so a bad value does not stop the import.
    int primaryHeight = 0;
    if (ph.Compare(u"g") == 0) {
        primaryHeight = 1;
    } else if (ph.Compare(u"e") == 0) {
        primaryHeight = 2;
    } else if (!ph.IsEmpty()) {
        Report(kObjectsSource, __LINE__, severityWarning,
               jov_text::Format(u"Unknown primary height string (%s)", ph.GetString()));
    }
    station.SetPrimaryHeight(primaryHeight);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.name, child)) {
        station.SetName(child->GetText(tags.empty));
    }
    ReadPosition3DElement(station, element->GetRequiredChild(tags.position), skipEmpty);
    ParsePointAttributes(station, element->GetRequiredChild(tags.pointFlags)->GetText(tags.empty));
    // Without a "jov:TimeStamp" child the station gets a default CTime, which is time zero and not
    // the time of the import.
    station.SetTimeStamp(element->GetChildTime(tags.timeStamp, CTime(), *GetTimestampCache()));
    station.SetNotes(element->GetChildText(tags.notes, tags.empty));
    if (element->FindChild(tags.geoidHeight, child)) {
        station.SetGeoidHeight(ReadMeasure(child, MeasureLength));
    }
    // The bulge is an attribute of the station element. ReadPolylinePoints takes it back from the
    // station for a line's own points in reference mode, so it has to be set by the time this
    // method returns.
    station.SetBulge(element->GetAttributeDouble(tags.bulge, 0.0));
}

// Turns a list of words into a bit mask and replaces the station's flags with it. For "topo
// staked" the codes are 3 and 6, so the flags are 8 | 64 = 72. A repeated word sets the same bit
// again and changes nothing. The result is always true; unknown words are reported, not returned
// as a failure.
bool OstrelXmlElemReader::ParsePointAttributes(DexStation& station, const CJovStringW& text) const
{
    const std::u16string_view view = text.View();
    int flags = 0;
    std::size_t start = 0;
    for (;;) {
        // Splitting is done on the plain blank alone. An empty text still gives one empty piece,
        // and so does a blank at the end, where start equals the length and substr yields an empty
        // view. Such pieces match no table word and go on to the lookup below.
        const std::size_t blank = view.find(u' ', start);
        const std::size_t end = blank == std::u16string_view::npos ? view.size() : blank;
        const std::u16string_view piece = view.substr(start, end - start);
        // The usual word, alone between its blanks, needs no cleaned copy.
        int code = 0;
        for (const ObjectWord& entry : kPointAttributeWords) {
            if (piece == entry.word) {
                code = entry.code;
                break;
            }
        }
        // Reached by words wrapped over lines, padded with other white space, empty or unknown.
        // They are cleaned and looked up again; the last argument, 1, is the code of "unknown", so
        // a word that still does not match counts as that attribute and the remaining words are
        // read as usual.
        if (code == 0) {
            code = detail::OstrelReaderCodeOf(kPointAttributeWords, OstrelPointAttributeWord(piece), kObjectsSource,
                                              u"Unknown point attribute (%s)", 1);
        }
        flags |= 1 << code;
        if (blank == std::u16string_view::npos) {
            break;
        }
        start = blank + 1;
    }
    station.SetPointFlags(flags);
    return true;
}

// ---- points ----

void OstrelXmlElemReader::ReadDesignPoint(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Design point"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    DexObject* record = nullptr;
    jov::XmlElement::Ptr ptl;
    // The presence of "jov:PtlData" decides the kind, not the element name: with it the record is
    // created under the PTL point name, without it under the element's own name. Both id lists are
    // read before the record is created, so an element that lacks one of them fails before an
    // object is handed over.
    if (element->FindChild(tags.ptlData, ptl)) {
        const CJovStringW first = ptl->GetRequiredChild(tags.firstPointIdRefs)->GetText(tags.empty);
        const CJovStringW second = ptl->GetRequiredChild(tags.secondPointIdRefs)->GetText(tags.empty);
        record = CreatePlanObject(tags.ptlPoint, id, dataset);
        if (auto* point = dynamic_cast<DexPtlPoint*>(record)) {
            // Only the two lists of ids come from the document; the mode the new record already
            // has is passed back unchanged.
            point->SetPtlData(first, second, point->GetPtlMode());
        }
    } else {
        record = CreatePlanObject(element->GetName(), id, dataset);
    }
    // Serves both branches. The cast is null when no record was created or when the name belonged
    // to another type, and then the content is skipped.
    if (auto* point = dynamic_cast<DexDesignPoint*>(record)) {
        ReadDesignPointContent(*point, element);
    }
}

// Reads the content into a point that is already handed over and linked. If a required part is
// missing, the error leaves a partly filled point with its owner, so the import must not be
// treated as complete after it.
void OstrelXmlElemReader::ReadDesignPointContent(DexDesignPoint& point, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Design point"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    ReadObjectCommon(point, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.pointDrawProperties, child)) {
        point.SetDrawProperties(detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawProperties));
    }
    jov::XmlElementIterator codes(element, tags.code);
    // A point may carry several codes, kept in document order. The code description is looked up
    // at once and not queued as a pending reference, so the descriptions have to be linked before
    // the points that use them are read.
    while (codes.Next(child)) {
        const CJovStringW entryId = child->GetRequiredChildRequiredAttribute(tags.codeDescription, tags.idRef);
        auto values = std::make_unique<DexCodeValues>(
            static_cast<DexCodeDescription*>(FindLinkedObject(entryId, kCodeLibraryType)));
        ReadCodes(*values, child);
        point.AddCodeValues(std::move(values));
    }
    DexStation station = OstrelNewPlanStation();
    // The station is read into a local and set as a whole, so the point does not show a half-read
    // station if a required child is missing.
    ReadStation(station, element->GetRequiredChild(tags.station), false);
    point.SetStation(station);
    // A point without this child takes part in surfaces; it has to be excluded explicitly with a
    // false value.
    point.SetUsedInSurface(element->GetChildBool(tags.usedInSurface, true));
}

// A sheet point holds any number of offset stations, including none, each owned by the point. Its
// name is a required child of its own, apart from the names of its stations, while draw properties
// are optional.
void OstrelXmlElemReader::ReadSheetPoint(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Sheet point"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto* point = dynamic_cast<DexSheetPoint*>(
        CreatePlanObject(element->GetName(), id, element->GetAttribute(tags.csIdRef, tags.empty)));
    if (point == nullptr) {
        return;
    }
    ReadObjectCommon(*point, element);
    point->SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElementIterator stations(element, tags.offsetStation);
    jov::XmlElement::Ptr child;
    while (stations.Next(child)) {
        auto station = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags,
                                                          DexStation::DefaultCoordinateKind);
        // Each station is read completely before the point takes it, so a station with a missing
        // value or a wrong number of deltas is not added.
        ReadOffsetStation(*station, child);
        point->AddOffsetStation(std::move(station));
    }
    if (element->FindChild(tags.drawProperties, child)) {
        point->SetDrawProperties(detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawProperties));
    }
}

// Reads the common station part and then the measured values of an offset. Apart from the two
// averaging flags, which default to false, the added values are required. Lengths and angles go
// through different measures, so a new field has to name the right one to be converted properly.
void OstrelXmlElemReader::ReadOffsetStation(DexOffsetStation& station, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Offset station"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    // Comes first because the error messages below name the station. As the station name is
    // optional, it may be empty in them.
    ReadStation(station, element, false);
    station.InstrumentHeight = ReadRequiredChildMeasure(element, tags.hi, MeasureLength);
    station.TargetHeight = ReadRequiredChildMeasure(element, tags.hr, MeasureLength);
    station.BacksightPoint = element->GetRequiredChild(tags.backsightPoint)->GetText(tags.empty);
    station.BacksightAzimuth = ReadRequiredChildMeasure(element, tags.backsightAzimut, MeasureAngle);
    station.OccupationPoint = element->GetRequiredChild(tags.occupationPoint)->GetText(tags.empty);
    int deltas = 0;
    jov::XmlElementIterator deltaChildren(element, tags.delta);
    jov::XmlElement::Ptr child;
    while (deltaChildren.Next(child)) {
        // Exactly three deltas are accepted. The count is tested before the write, so a fourth
        // child throws instead of being written behind the third place; fewer than three are
        // refused after the loop.
        if (deltas == 3) {
            ThrowError(kObjectsSource, __LINE__,
                       jov_text::Format(u"More than 3 delta for Offset station %s", station.GetName().GetString()));
        }
        station.Deltas[deltas++] = ReadMeasure(child, MeasureLength);
    }
    if (deltas < 3) {
        ThrowError(kObjectsSource, __LINE__,
                   jov_text::Format(u"Less than 3 delta for Offset station %s", station.GetName().GetString()));
    }
    station.OffsetDirection = ReadRequiredChildMeasure(element, tags.offsetDirection, MeasureAngle);
    station.OffsetDistance = ReadRequiredChildMeasure(element, tags.offsetDistance, MeasureLength);
    station.AlignChainage = ReadRequiredChildMeasure(element, tags.alignChainage, MeasureLength);
    station.AlignEquationChainage = ReadRequiredChildMeasure(element, tags.alignEquationChainage, MeasureLength);
    station.AlignOffset = ReadRequiredChildMeasure(element, tags.alignOffset, MeasureLength);
    station.AlignDelta = ReadRequiredChildMeasure(element, tags.alignDelta, MeasureLength);
    station.UseInAverageHoriz = element->GetChildBool(tags.useInAverageHoriz, false);
    station.UseInAverageVert = element->GetChildBool(tags.useInAverageVert, false);
}

// ---- lines ----

bool OstrelXmlElemReader::HasPointReferences(const jov::XmlElement::Ptr& element)
{
    jov::XmlElement::Ptr child;
    return element->FindChild(OstrelObjectReadTagNames().pointRef, child);
}

// Translates the type word for both kinds of breakline, for example "contour" into 4. For an
// unknown word the code passed along is 0, the standard type.
int OstrelXmlElemReader::ParseBreaklineType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kBreaklineTypeReadWords, word, kObjectsSource,
                                      u"Unknown breakline type string (%s)", 0);
}

// The line is handed over and linked before its vertices are read. Unlike the objects made by
// CreatePlanObject, it is constructed here, because the reference mode has to be known first.
void OstrelXmlElemReader::ReadPolyline(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Polyline"));
    }
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(OstrelObjectReadTagNames().csIdRef, CJovStringW());
    // The static cast is sound because HandOverPlanObject returns either null or the very record
    // it was given. The flag true selects OnLineObject. A null result is an error here, not a
    // reason to skip the element.
    auto* line = static_cast<DexPolyLine*>(
        HandOverPlanObject(std::make_unique<DexPolyLine>(HasPointReferences(element)), dataset, true));
    if (line == nullptr) {
        ThrowError(kObjectsSource, __LINE__, jov_text::Format(u"Polyline %s not added", id.GetString()));
    }
    LinkObject(id, line, OstrelLinkCodeOfObject(otPolyLine));
    ReadPolylinePoints(*line, element);
}

// An area is read as a polyline first and then gets its own area draw properties.
// ReadPolylinePoints already handles the common parts and the line draw properties, so they must
// not be read again here.
void OstrelXmlElemReader::ReadArea(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Area"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    auto* area = static_cast<DexArea*>(
        HandOverPlanObject(std::make_unique<DexArea>(HasPointReferences(element)), dataset, true));
    if (area == nullptr) {
        ThrowError(kObjectsSource, __LINE__, jov_text::Format(u"Area %s not added", id.GetString()));
    }
    LinkObject(id, area, OstrelLinkCodeOfObject(otArea));
    ReadPolylinePoints(*area, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.areaDrawProperties, child)) {
        area->SetAreaDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadAreaDrawProperties));
    }
}

// The element "jov:SurfaceName" is required but may be empty, and that decides the owner: with an
// empty name the breakline is a plan object of the dataset or block, with a name it belongs to the
// surface of that name.
void OstrelXmlElemReader::ReadBreakline(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Breakline"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW surfaceName = element->GetRequiredChild(tags.surfaceName)->GetText(tags.empty);
    if (surfaceName.IsEmpty()) {
        ReadPlanBreakline(element);
    } else {
        ReadSurfaceBreakline(element, surfaceName);
    }
}

void OstrelXmlElemReader::ReadPlanBreakline(const jov::XmlElement::Ptr& element)
{
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    // The type is read before the record is made, since it is a constructor argument. A missing
    // type therefore fails before anything has been handed over.
    const int type = ParseBreaklineType(element->GetRequiredChildText(tags.typeBreakline));
    auto* breakline = static_cast<DexBreakline*>(
        HandOverPlanObject(std::make_unique<DexBreakline>(type, HasPointReferences(element)), dataset, true));
    if (breakline == nullptr) {
        ThrowError(kObjectsSource, __LINE__, jov_text::Format(u"Breakline %s not added", id.GetString()));
    }
    LinkObject(id, breakline, OstrelLinkCodeOfObject(otBreakline));
    ReadPolylinePoints(*breakline, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.areaDrawProperties, child)) {
        breakline->SetAreaDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadAreaDrawProperties));
    }
}

// A breakline of a surface waits in the reader until its surface takes it.
void OstrelXmlElemReader::ReadSurfaceBreakline(const jov::XmlElement::Ptr& element, const CJovStringW& surfaceName)
{
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW type = element->GetRequiredChildText(tags.typeBreakline);
    // No listener and no block definition takes this breakline; the shared pointer here is its
    // owner until LinkBreakline has it. It is built with the surface name instead of a type, so
    // the type is set later through SetKind.
    const auto breakline = boost::make_shared<DexBreakline>(surfaceName, HasPointReferences(element));
    detail::OstrelPendingGuard guard(*this);
    // While the points are read, waiting vertices and references are stored under the breakline's
    // raw address. An exception would destroy the breakline and leave those addresses dangling, so
    // the guard has to be armed before ReadPolylinePoints and released only after the breakline
    // has been linked.
    guard.Add(breakline.get());
    ReadPolylinePoints(*breakline, element);
    breakline->SetKind(ParseBreaklineType(type));
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.areaDrawProperties, child)) {
        breakline->SetAreaDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadAreaDrawProperties));
    }
    LinkBreakline(breakline, id);
    guard.Release();
}

// The vertices keep their document order. In a line of point references
// its own stations wait with the references, each as a point of its own, so
// that a station between two references is not moved before them and the
// gap indexes, counted in document order, stay on their vertices.
void OstrelXmlElemReader::ReadPolylinePoints(DexPolyLine& line, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Element not valid for Polyline"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    ReadObjectCommon(line, element);
    line.SetName(element->GetRequiredChildText(tags.name));

    std::set<std::int64_t> gaps;
    jov::XmlElement::Ptr child;
    // A missing "jov:Gaps" means no gaps. The name is read before this because the error message
    // uses it.
    if (element->FindChild(tags.gaps, child) && !OstrelReadGapSet(child->GetText(tags.empty), gaps)) {
        ThrowError(kObjectsSource, __LINE__,
                   jov_text::Format(u"Gap data for polyline %s is not well formatted", line.GetName().GetString()));
    }

    const bool references = line.IsReferenceMode();
    // The line's waiting vertices, looked up once for all its references.
    PolylineVertices* points = nullptr;
    // The count of children is an upper limit, since names, properties and other children are
    // included. The address of the map entry is kept through the loop, so nothing called there may
    // erase or move that entry.
    if (references) {
        // One allocation for the line's vertices instead of a growing list.
        points = &m_polylinePoints[&line];
        points->points.reserve(points->points.size() + element->GetChildren().size());
    }
    std::int64_t index = 0;
    for (const jov::XmlElement::Ptr& vertex : element->GetChildren()) {
        const CJovStringW& name = vertex->GetName();
        const bool isReference = name.Compare(tags.pointRef) == 0;
        if (!isReference && name.Compare(tags.station) != 0) {
            continue;
        }
        // The index starts at 0 and advances for point references and stations alike, and for no
        // other child. With the vertices reference, station, reference and gaps "1", the gap falls
        // on the station. An index beyond the last vertex has no effect.
        const bool gap = gaps.count(index++) != 0;
        if (isReference) {
            const CJovStringW pointId = vertex->GetRequiredAttribute(tags.idRef);
            const double bulge = vertex->GetAttributeDouble(tags.bulge, 0.0);
            // An empty reference adds no waiting vertex through the usual way but has already used
            // up its index, so the gaps of the vertices after it keep their places.
            if (pointId.IsEmpty()) {
                AddPolylinePoint(&line, pointId, bulge, gap); // warns
                continue;
            }
            // Null here means that the line was not in reference mode although the element has a
            // point reference. The readers above derive the mode from the element, so this covers
            // a line that was made in another way.
            if (points == nullptr) {
                points = &m_polylinePoints[&line];
            }
            PushPolylinePoint(*points, pointId, bulge, gap);
            continue;
        }
        DexStation station = OstrelNewPlanStation();
        ReadStation(station, vertex, false);
        // In reference mode a station becomes a design point that belongs to this line alone: it
        // is not linked under an id and not handed to the listener. Otherwise the vertex goes into
        // the line at once.
        if (references) {
            auto point = boost::make_shared<DexDesignPoint>();
            point->SetStation(station);
            AddPolylineOwnPoint(&line, point, station.GetBulge(), gap);
        } else {
            line.AddVertex(station, gap);
        }
    }

    line.SetClosed(element->GetChildBool(tags.closed, false));
    if (element->FindChild(tags.lineDrawProperties, child)) {
        line.SetDrawProperties(detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties));
    }
    CJovStringW profile;
    // The profile may be read later than the line, so its id is queued. A "jov:ProfileRef" without
    // an idRef is passed over without an error.
    if (element->FindChild(tags.profileRef, child) && child->TryGetAttribute(tags.idRef, profile)) {
        AddPendingReference(&line, kLineProfileKind, profile, 0);
    }
}

// ---- labels, circles, arcs and block inserts ----

std::pair<int, int> OstrelXmlElemReader::ParseInsertionPoint(const CJovStringW& word)
{
    const int code = detail::OstrelReaderCodeOf(kInsertionPointWords, word, kObjectsSource,
                                                u"Unknown insertion point string (%s)", 11);
    return {code / 10, code % 10};
}

// The label is handed over, linked and given its common parts and station first. Its text values
// are then collected in locals and set together at the end, so a missing required child leaves
// none of them half applied.
void OstrelXmlElemReader::ReadTextLabel(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Text label"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto* label = dynamic_cast<DexTextLabel*>(
        CreatePlanObject(element->GetName(), id, element->GetAttribute(tags.csIdRef, tags.empty)));
    if (label == nullptr) {
        return;
    }
    ReadObjectCommon(*label, element);
    DexStation station = OstrelNewPlanStation();
    ReadStation(station, element->GetRequiredChild(tags.station), false);
    label->SetStation(station);
    const double rotation = ReadRequiredChildMeasure(element, tags.rotation, MeasureAngle);
    // The text height is read as a plain number, whereas the bounding box below uses the length
    // measure. The two also share the tag "jov:Height" and differ in the parent it is read from.
    const double height = ReadRequiredChildMeasure(element, tags.height, MeasurePlain);
    const CJovStringW text = element->GetRequiredChildText(tags.text);
    const CJovStringW fontName = element->GetRequiredChild(tags.fontName)->GetText(tags.empty);
    const bool bold = element->GetChildBool(tags.bold, false);
    const bool italic = element->GetChildBool(tags.italic, false);
    const bool underline = element->GetChildBool(tags.underline, false);
    const bool drawBox = element->GetChildBool(tags.drawBox, false);
    const bool opaque = element->GetChildBool(tags.opaque, false);

    std::pair<int, int> insertion;
    jov::XmlElement::Ptr child;
    // The form with separate horizontal and vertical words wins over "jov:InsertMode". Once
    // "jov:InsertionMode" is present, both of its children are required. With neither form the
    // default word "bottom_left" gives {1, 1}.
    if (element->FindChild(tags.insertionMode, child)) {
        insertion.first =
            detail::OstrelReaderCodeOf(kHorizontalInsertionWords, child->GetRequiredChildText(tags.horizontal),
                                       kObjectsSource, u"Unknown insertion point horizontal (%s)", 1);
        insertion.second =
            detail::OstrelReaderCodeOf(kVerticalInsertionWords, child->GetRequiredChildText(tags.vertical),
                                       kObjectsSource, u"Unknown insertion point vertical (%s)", 1);
    } else {
        insertion = ParseInsertionPoint(element->GetChildText(tags.insertMode, tags.bottomLeft));
    }
    if (element->FindChild(tags.lineDrawProperties, child)) {
        label->SetDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties));
    }
    const bool dynamicSize = element->GetChildBool(tags.dynamicSize, false);
    // The optional keeps "no box" apart from a box of size zero: without the child SetBoundingBox
    // is not called and the label keeps what it was created with.
    std::optional<std::pair<double, double>> box;
    if (element->FindChild(tags.boundingBox, child)) {
        box.emplace(ReadRequiredChildMeasure(child, tags.width, MeasureLength),
                    ReadRequiredChildMeasure(child, tags.height, MeasureLength));
    }
    const double lineSpaceFactor = element->GetChildDouble(tags.lineSpaceFactor, 1.0);

    label->SetRotation(rotation);
    label->SetHeight(height);
    label->SetText(text);
    label->SetFontName(fontName);
    label->SetInsertionMode(insertion);
    label->SetBold(bold);
    label->SetItalic(italic);
    label->SetUnderline(underline);
    label->SetDrawBox(drawBox);
    label->SetOpaque(opaque);
    label->SetDynamicSize(dynamicSize);
    if (box) {
        label->SetBoundingBox(box->first, box->second);
    }
    label->SetLineSpaceFactor(lineSpaceFactor);
}

// A circle is its station as centre and one required radius. The common parts come first, then the
// radius, the optional draw properties and the station.
void OstrelXmlElemReader::ReadCircle(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Circle"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto* circle = dynamic_cast<DexCircle*>(
        CreatePlanObject(element->GetName(), id, element->GetAttribute(tags.csIdRef, tags.empty)));
    if (circle == nullptr) {
        return;
    }
    ReadObjectCommon(*circle, element);
    // Index 0 is the radius of a circle; for arcs the same kind of setter is used with named
    // indexes.
    circle->SetValue(0, ReadRequiredChildMeasure(element, tags.radius, MeasureLength));
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.lineDrawProperties, child)) {
        circle->SetDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties));
    }
    DexStation station = OstrelNewPlanStation();
    ReadStation(station, element->GetRequiredChild(tags.station), false);
    circle->SetStation(station);
}

// The values of an arc are required except for the end height and the draw properties. Radius,
// angles and direction are all read before the first of them is set, so a missing one leaves the
// arc without a mixture of read and default values.
void OstrelXmlElemReader::ReadArc(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Arc"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto* arc = dynamic_cast<DexArc*>(
        CreatePlanObject(element->GetName(), id, element->GetAttribute(tags.csIdRef, tags.empty)));
    if (arc == nullptr) {
        return;
    }
    ReadObjectCommon(*arc, element);
    DexStation station = OstrelNewPlanStation();
    ReadStation(station, element->GetRequiredChild(tags.station), false);
    arc->SetStation(station);
    const double radius = ReadRequiredChildMeasure(element, tags.radius, MeasureLength);
    const double startAngle = ReadRequiredChildMeasure(element, tags.startAngle, MeasureAngle);
    const double endAngle = ReadRequiredChildMeasure(element, tags.endAngle, MeasureAngle);
    const bool clockwise = ParseClockwise(element->GetRequiredChildText(tags.clockWise));
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.lineDrawProperties, child)) {
        arc->SetDrawProperties(detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties));
    }
    arc->SetValue(DexArc::Radius, radius);
    arc->SetValue(DexArc::StartAngle, startAngle);
    arc->SetValue(DexArc::EndAngle, endAngle);
    // The end height is set only when the document has one, so an arc without it keeps the value
    // of a new record and is not given the height of its station here.
    if (element->FindChild(tags.endHeight, child)) {
        arc->SetValue(DexArc::EndHeight, ReadMeasure(child, MeasureLength));
    }
    arc->SetClockwise(clockwise);
}

// Reports what is still unsolved, grouped by the wanted id, and changes nothing but the reported
// mark. If three points and one insert want the same missing id, there are two messages: one for
// the insert by name, and one saying that 3 references are left out. It belongs after the solving
// of references, since a request still open counts as not found.
void OstrelXmlElemReader::ReportUnsolvedReferences()
{
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        // The entries of one id lie next to each other in m_pending, and last is the end of that
        // run. The inner loop moves entry up to it, so the outer loop needs no step of its own.
        // The id text has to be taken before the inner loop, as entry then points to the next id.
        const auto last = m_pending.upper_bound(entry->first);
        const CJovStringW id = ObjectIdText(entry->first);
        std::size_t others = 0;
        std::int64_t firstLine = 0;
        for (; entry != last; ++entry) {
            OlxmlRequest& request = *entry->second;
            if (request.solved || request.reported) {
                continue;
            }
            // The mark makes a second call silent about the same request, while requests added in
            // between are still reported.
            request.reported = true;
            // The cast relies on requests of this kind being queued with a block insert as their
            // target, as ReadBlockInsert does. A request without a target is counted with the
            // others.
            if (request.kind == kInsertBlockKind && request.target) {
                const auto* insert = static_cast<const DexBlockInsert*>(request.target);
                DexXmlImportLogger::LogErrorCopy(
                    severityWarning, request.line,
                    jov_text::Format(u"Block insert %s: block %s not found, the insert has no block",
                                     insert->GetName().GetString(), id.GetString()));
            } else if (others++ == 0) {
                // The shared message can give one line only and takes that of the first open
                // request in the group.
                firstLine = request.line;
            }
        }
        if (others > 0) {
            DexXmlImportLogger::LogErrorCopy(
                severityWarning, firstLine,
                jov_text::Format(u"%s not found: %d references to it are left out", id.GetString(), int(others)));
        }
    }
}

// An insert does not use ReadObjectCommon: its layer has a tag of its own, and state and photo
// notes are not read. The block is queued as a pending reference, so an insert may come before its
// block definition in the document.
void OstrelXmlElemReader::ReadBlockInsert(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kObjectsSource, __LINE__, CJovStringW(u"Dom element not valid for Block insert"));
    }
    const OstrelObjectReadTags& tags = OstrelObjectReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto* insert = dynamic_cast<DexBlockInsert*>(
        CreatePlanObject(element->GetName(), id, element->GetAttribute(tags.csIdRef, tags.empty)));
    if (insert == nullptr) {
        return;
    }
    ReadLayerReference(*insert, element, tags.layerRef);
    // An insert whose block was not known is written without "jov:Block".
    jov::XmlElement::Ptr block;
    CJovStringW blockId;
    if (element->FindChild(tags.block, block) && TryReadReferenceId(block, blockId))
        AddPendingReference(insert, kInsertBlockKind, blockId, 0);
    DexStation station = OstrelNewPlanStation();
    ReadStation(station, element->GetRequiredChild(tags.station), false);
    insert->SetStation(station);
    const double scaleX = element->GetChildDouble(tags.scaleFactor, 1.0);
    // The second factor defaults to the first one, not to 1. With "jov:ScaleFactor" 2 alone the
    // insert is scaled by 2 in both directions; with neither child both factors are 1.
    const double scaleY = element->GetChildDouble(tags.scaleFactorY, scaleX);
    insert->SetScale(0, scaleX);
    insert->SetScale(1, scaleY);
    insert->SetRotation(ReadChildMeasure(element, tags.rotationAngle, 0.0, MeasureAngle));
    jov::XmlElementIterator codes(element, tags.code);
    jov::XmlElement::Ptr child;
    while (codes.Next(child)) {
        // Inserts name the description under "jov:CodeDescriptionRef", design points under
        // "jov:CodeDescription". The lookup is the same and also immediate, so the descriptions
        // have to be linked beforehand.
        const CJovStringW entryId = child->GetRequiredChildRequiredAttribute(tags.codeDescriptionRef, tags.idRef);
        auto values = std::make_unique<DexCodeValues>(
            static_cast<DexCodeDescription*>(FindLinkedObject(entryId, kCodeLibraryType)));
        ReadCodes(*values, child);
        insert->AddCodeValues(std::move(values));
    }
    if (element->FindChild(tags.lineDrawProperties, child)) {
        insert->SetDrawProperties(
            detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties));
    }
}

} // namespace jov::ie
