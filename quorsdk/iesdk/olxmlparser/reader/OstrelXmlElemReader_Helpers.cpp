// The helpers every element reader uses: unit and enumeration words, id
// attributes, linking and pending references, coordinate groups, photo notes
// and polyline points.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "fs/jov_path.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Supplies the steps shared by the element readers: words become codes through tables, ids become
// ObjectId keys, and coordinate groups become positions. LinkObject enters an object in m_linked
// and then serves the requests parked in m_pending, while AddPendingReference looks in m_linked
// first and parks a request when nothing is found, so a reference may come before or after its
// object. Breaklines and observation infos are kept apart, in maps of shared pointers that are
// searched directly. Polyline vertices are gathered for each polyline in m_polylinePoints, in
// reading order.
const char* const kHelpersSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader";

using OstrelWord = detail::OstrelReaderWord;

struct OstrelCoordinateTags {
    CJovStringW x{u"jov:X"};
    CJovStringW y{u"jov:Y"};
    CJovStringW z{u"jov:Z"};
    CJovStringW xy{u"jov:XY"};
    CJovStringW bulge{u"jov:Bulge"};
    CJovStringW latitude{u"jov:Latitude"};
    CJovStringW longitude{u"jov:Longitude"};
    // Used at two levels: directly under a position element, where it means a height without a
    // horizontal position, and inside a BLH or NEH group as the optional third value.
    CJovStringW height{u"jov:Height"};
    CJovStringW north{u"jov:North"};
    CJovStringW east{u"jov:East"};
    CJovStringW blh{u"jov:BLH"};
    CJovStringW neh{u"jov:NEH"};
    CJovStringW xyz{u"jov:XYZ"};
};

// Made once: coordinates are read for nearly every record.
const OstrelCoordinateTags& OstrelCoordinateTagNames()
{
    static const OstrelCoordinateTags tags;
    return tags;
}

// The code of the word in the table, compared exactly; another word is the
// warning (with the word in place of %s) and the fallback code.
template <std::size_t N>
int OstrelCodeOfWord(const OstrelWord (&table)[N], const CJovStringW& word, const char16_t* warning, int fallback)
{
    return detail::OstrelReaderCodeOf(table, word, kHelpersSource, warning, fallback);
}

// The word "mils" is also in the linear table, with code 14 instead of 2, so the caller has to
// know which quantity it is reading.
constexpr OstrelWord kAngleUnitWords[] = {
    {u"radians", 0}, {u"grad_gons", 1}, {u"mils", 2}, {u"dec_deg", 3}, {u"dddmmsss", 4}, {u"arcsec", 5},
};

constexpr OstrelWord kLinearUnitWords[] = {
    {u"meters", 0},        {u"us_feet", 1},        {u"int_feet", 2},     {u"us_feet_inches", 3},
    {u"int_feet_inches", 4}, {u"us_chains", 5},    {u"int_chains", 6},   {u"mile", 7},
    {u"int_inches", 8},    {u"us_inches", 9},      {u"millimeters", 10}, {u"centimeters", 11},
    {u"kilometers", 12},   {u"microinches", 13},   {u"mils", 14},        {u"int_yards", 15},
    {u"us_yards", 16},     {u"angstroms", 17},     {u"nanometers", 18},  {u"microns", 19},
    {u"decimeters", 20},   {u"decameters", 21},    {u"hectometers", 22}, {u"gigameters", 23},
    {u"astronomical_units", 24}, {u"light_years", 25}, {u"parsecs", 26},
};

// The codes run parallel to the linear units: cubic_kilometers is 12 like kilometers, and
// cubic_int_yards is 15 like int_yards. The gap at 13 and 14 belongs to linear units without a
// cubic word here, so do not close it by renumbering.
constexpr OstrelWord kVolumeUnitWords[] = {
    {u"cubic_meters", 0},          {u"cubic_us_feet", 1},     {u"cubic_int_feet", 2},
    {u"cubic_us_feet_inches", 3},  {u"cubic_int_feet_inches", 4}, {u"cubic_us_chains", 5},
    {u"cubic_int_chains", 6},      {u"cubic_mile", 7},        {u"cubic_int_inches", 8},
    {u"cubic_us_inches", 9},       {u"cubic_millimeters", 10}, {u"cubic_centimeters", 11},
    {u"cubic_kilometers", 12},     {u"cubic_int_yards", 15},  {u"cubic_us_yards", 16},
};

// Code 5 has no word, so the codes are not positions in the table; "scale" is the sixth word but
// has code 6, with "nounits" starting at 0.
constexpr OstrelWord kValueUnitWords[] = {
    {u"nounits", 0}, {u"distance", 1}, {u"angle", 2}, {u"pressure", 3},
    {u"temperature", 4}, {u"scale", 6}, {u"volume", 7},
};

constexpr OstrelWord kScaleUnitWords[] = {{u"decimal", 0}, {u"ppm", 1}, {u"ppb", 2}, {u"denominator", 3}};

// The codes start at 1, which leaves 0 free as the fallback of ParseImageFormat: a caller can tell
// an unknown word from the known formats.
constexpr OstrelWord kImageFormatWords[] = {
    {u"bmp", 1}, {u"png", 2}, {u"jpeg", 3}, {u"tiff", 4}, {u"tga", 5}, {u"pdf", 6}, {u"geotiff", 7},
};

constexpr OstrelWord kCurrentStateWords[] = {{u"deleted", 0}, {u"existing", 1}, {u"undefined", 2}};

constexpr OstrelWord kClockwiseWords[] = {{u"cw", 1}, {u"ccw", 0}};

constexpr OstrelWord kPressureUnitWords[] = {{u"mmhg", 0}, {u"hpa", 1}, {u"inhg", 2}, {u"mbar", 3}};

constexpr OstrelWord kTemperatureUnitWords[] = {{u"fahrenheit", 0}, {u"celsius", 1}};

constexpr OstrelWord kCoordinateKindWords[] = {
    {u"datum_xyz", 0}, {u"datum_lbh", 1}, {u"grid", 2}, {u"ground", 3}, {u"local", 4}, {u"undefined", 5},
};

} // namespace

int OstrelXmlElemReader::ParseLinearUnit(const CJovStringW& word)
{
    return OstrelCodeOfWord(kLinearUnitWords, word, u"Unknown distance unit string (%s)", 0);
}

int OstrelXmlElemReader::ParseAngleUnit(const CJovStringW& word)
{
    return OstrelCodeOfWord(kAngleUnitWords, word, u"Unknown angle unit string (%s)", 0);
}

int OstrelXmlElemReader::ParseVolumeUnit(const CJovStringW& word)
{
    return OstrelCodeOfWord(kVolumeUnitWords, word, u"Unknown volume unit string (%s)", 0);
}

int OstrelXmlElemReader::ParseValueUnits(const CJovStringW& word)
{
    return OstrelCodeOfWord(kValueUnitWords, word, u"Unknown value units string (%s)", 0);
}

int OstrelXmlElemReader::ParseScaleUnit(const CJovStringW& word)
{
    return OstrelCodeOfWord(kScaleUnitWords, word, u"Unknown scale unit string (%s)", 0);
}

int OstrelXmlElemReader::ParseImageFormat(const CJovStringW& word)
{
    return OstrelCodeOfWord(kImageFormatWords, word, u"Unknown image format string (%s)", 0);
}

int OstrelXmlElemReader::ParseCurrentState(const CJovStringW& word)
{
    // An unknown state counts as 1, existing, so a word that is not understood does not turn an
    // object into a deleted one.
    return OstrelCodeOfWord(kCurrentStateWords, word, u"Unknown current state string (%s)", 1);
}

bool OstrelXmlElemReader::ParseClockwise(const CJovStringW& word)
{
    // The fallback 1 is the code of "cw", so an unknown word gives true after the warning, and
    // just the exact word "ccw" gives false.
    return OstrelCodeOfWord(kClockwiseWords, word, u"Unknown clockwise string (%s)", 1) != 0;
}

int OstrelXmlElemReader::ParsePressureUnit(const CJovStringW& word)
{
    // The fallback is 1, hpa, and not the first entry. As words are compared exactly, "hPa" is
    // also unknown: it causes the warning and reaches code 1 through the fallback.
    return OstrelCodeOfWord(kPressureUnitWords, word, u"Unknown pressure unit (%s)", 1);
}

int OstrelXmlElemReader::ParseTemperatureUnit(const CJovStringW& word)
{
    return OstrelCodeOfWord(kTemperatureUnitWords, word, u"Unknown temperature unit (%s)", 1);
}

int OstrelXmlElemReader::ParseCoordinateKind(const CJovStringW& word)
{
    // An unknown word ends at 5, the code of "undefined", and so is not taken for one of the real
    // coordinate systems.
    return OstrelCodeOfWord(kCoordinateKindWords, word, u"Unknown CS type (%s)", 5);
}

// ---- ids ----

namespace {

// Asked of almost every record: made once, not for every look-up.
const CJovStringW& IdAttributeName()
{
    static const CJovStringW name(u"id");
    return name;
}

} // namespace

const CJovStringW& OstrelXmlElemReader::IdRefAttributeName()
{
    static const CJovStringW name(u"idRef");
    return name;
}

const CJovStringW& OstrelXmlElemReader::CsIdRefAttributeName()
{
    static const CJovStringW name(u"csIdRef");
    return name;
}

// Looks for id first and for idRef second, so an element with both counts as a definition. The
// flag is optional and is written just on success; when the method returns false, the caller's
// value is unchanged.
bool OstrelXmlElemReader::TryReadIdAttribute(const jov::XmlElement::Ptr& element, CJovStringW& id, bool* isReference)
{
    if (element->TryGetAttribute(IdAttributeName(), id)) {
        if (isReference != nullptr) {
            *isReference = false;
        }
        return true;
    }
    if (element->TryGetAttribute(IdRefAttributeName(), id)) {
        if (isReference != nullptr) {
            *isReference = true;
        }
        return true;
    }
    return false;
}

// The throwing form, for elements that cannot do without an id. An element with just an idRef is
// accepted too, and a caller that has to tell the two apart must pass isReference.
CJovStringW OstrelXmlElemReader::ReadIdAttribute(const jov::XmlElement::Ptr& element, bool* isReference)
{
    CJovStringW id;
    if (!TryReadIdAttribute(element, id, isReference)) {
        ThrowError(kHelpersSource, __LINE__,
                   jov_text::Format(u"Element id not found for Element %s", element->GetName().GetString()));
    }
    return id;
}

namespace {

// The decimal digits of an id's number, as the listener receives them; one
// of these is made for every object read.
CJovStringW OstrelIdNumberText(std::uint64_t number)
{
    // The largest 64-bit number, 18446744073709551615, has 20 digits, so 24 characters are enough
    // and the conversion cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    char16_t wide[24];
    const auto length = static_cast<int>(end - digits);
    std::copy(digits, end, wide);
    // The length is passed along because to_chars writes no terminating zero. For 407 the buffers
    // hold three characters and the length is 3; what follows them is not set.
    return CJovStringW(wide, length);
}

} // namespace

// An object is found when the prefix of its id and the type it was linked under agree. If an id
// with prefix type 41 was linked as type 40, the entry exists but the result is null, as for an
// unknown id.
void* OstrelXmlElemReader::FindLinked(const ObjectId& id) const
{
    const OstrelLinkTable::Entry* found = m_linked.Find(id.type, id.number);
    // A record linked under the prefix of another kind is not of this kind.
    if (found == nullptr || found->linkType != id.type) {
        return nullptr;
    }
    return found->object;
}

// Takes the type from the id text itself. Text that is not an id gives null and no exception, so
// the caller cannot tell it from an id that is not linked.
void* OstrelXmlElemReader::FindLinkedObject(const CJovStringW& text) const
{
    ObjectId id;
    if (!ParseObjectId(text, id, false)) {
        return nullptr;
    }
    return FindLinked(id);
}

// The type is compared before the table is searched, so an id of another kind gives null even when
// its object is linked. Callers that cast the result depend on this.
void* OstrelXmlElemReader::FindLinkedObject(const CJovStringW& text, std::int32_t type) const
{
    ObjectId id;
    if (!ParseObjectId(text, id, false) || id.type != type) {
        return nullptr;
    }
    return FindLinked(id);
}

// Enters the object under its id, tells the listener and then fills the references that were
// waiting. The object is kept as a bare pointer, so it has to outlive its use through the table.
void OstrelXmlElemReader::LinkObject(const CJovStringW& text, void* object, std::int32_t type)
{
    ObjectId id;
    if (!ParseObjectId(text, id)) {
        ThrowError(kHelpersSource, __LINE__, jov_text::Format(u"Parsed an invalid id (%s)", text.GetString()));
    }
    // The entry is made before the waiting requests are solved, so a reference to the same id
    // added by a solver finds the object at once and is not parked. An id already in the table is
    // an error and keeps its first object.
    if (!m_linked.Add(id.type, id.number, object, type)) {
        ThrowError(kHelpersSource, __LINE__,
                   jov_text::Format(u"Cannot link the object because the id provided (%s) is already linked",
                                    text.GetString()));
    }
    if (m_listener != nullptr) {
        m_listener->OnObjectLinked(object, type, OstrelIdNumberText(id.number));
    }
    if (type != id.type) {
        // Linked, so that the id stays taken, but nothing waiting for an id
        // of the prefix's kind may receive it.
        return;
    }
    // Each waiting request is solved once: the id cannot be linked again.
    const auto [first, last] = m_pending.equal_range(id);
    // The requests are copied out and removed from m_pending before the first one is solved. A
    // solver may add references of its own, and this loop then does not walk a container that is
    // changing; the shared pointers keep the requests alive.
    std::vector<RequestPtr> waiting;
    for (auto request = first; request != last; ++request) {
        waiting.push_back(request->second);
    }
    m_pending.erase(first, last);
    for (const RequestPtr& request : waiting) {
        // A request that no solver handles is reported and dropped, and the remaining ones are
        // still solved. It has already left m_pending, so it is not tried again.
        if (!SolveReferences(request, object)) {
            Report(kHelpersSource, __LINE__, severityWarning, CJovStringW(u"Unhandled request solver procedure"));
        }
    }
}

// Asks for the object with the given id to be put into target, in the way kind and value describe.
// The target is a bare pointer and has to live until the request is solved or removed. Text that
// is not an id is an error here, unlike in the look-ups.
void OstrelXmlElemReader::AddPendingReference(void* target, std::int32_t kind, const CJovStringW& text,
                                              std::uint64_t value)
{
    ObjectId id;
    if (!ParseObjectId(text, id)) {
        ThrowError(kHelpersSource, __LINE__, jov_text::Format(u"Parsed an invalid id (%s)", text.GetString()));
    }
    // The line is taken now, because a parked request is solved while the reader is at the element
    // of the object, not at that of the reference.
    const std::int64_t line = GetCurrentElementLine();
    if (void* linked = FindLinked(id)) {
        // Solved at once, as most are: one request is filled again for each,
        // unless the solver kept the last one. Held here while it is solved,
        // so that a reference added meanwhile gets a request of its own.
        if (!m_immediateRequest || m_immediateRequest.use_count() != 1) {
            m_immediateRequest = boost::make_shared<OlxmlRequest>();
        }
        // This copy raises the count from 1 to 2. A reference added during the solving then sees a
        // count other than 1, makes a new request for itself and leaves the fields of this one
        // unchanged.
        const RequestPtr request = m_immediateRequest;
        *request = OlxmlRequest{id, kind, target, value, false, false, line};
        SolveReferences(request, linked);
        return;
    }
    auto request = boost::make_shared<OlxmlRequest>();
    request->id = id;
    request->kind = kind;
    request->target = target;
    request->value = value;
    request->line = line;
    // Several requests can wait under the same id, for example many points using one symbol that
    // comes later; LinkObject collects the whole range at once.
    m_pending.emplace(id, std::move(request));
}

// For references that may be left out: a missing idRef and an empty one are treated alike, with a
// warning that names the element and false for the caller. Nothing is thrown.
bool OstrelXmlElemReader::TryReadReferenceId(const jov::XmlElement::Ptr& element, CJovStringW& idRef)
{
    if (element->TryGetAttribute(IdRefAttributeName(), idRef) && !idRef.IsEmpty())
        return true;
    Report(kHelpersSource, __LINE__, severityWarning,
           jov_text::Format(u"Reference %s without idRef skipped", element->GetName().GetString()));
    return false;
}

// Keeps a record in a table of its own that shares ownership of it. Unlike LinkObject it neither
// tells the listener nor solves waiting requests, so the record has to be linked before it is
// searched for.
template <class Record>
void OstrelXmlElemReader::LinkShared(std::map<ObjectId, boost::shared_ptr<Record>>& table,
                                     const boost::shared_ptr<Record>& record, const CJovStringW& text,
                                     const char16_t* what)
{
    ObjectId id;
    if (!ParseObjectId(text, id)) {
        ThrowError(kHelpersSource, __LINE__,
                   jov_text::Format(u"Parsed an invalid id (%s) for %s", text.GetString(), what));
    }
    // An id already in the table leaves the first record in place and raises the error. The check
    // covers just this table, so it does not notice the same id in m_linked.
    if (!table.emplace(id, record).second) {
        ThrowError(kHelpersSource, __LINE__,
                   jov_text::Format(u"Cannot link the %s because the id provided (%s) is already linked", what,
                                    text.GetString()));
    }
}

// Gives an empty pointer both for text that is not an id and for an id not in the table; callers
// have to test the result.
template <class Record>
boost::shared_ptr<Record> OstrelXmlElemReader::FindShared(const std::map<ObjectId, boost::shared_ptr<Record>>& table,
                                                          const CJovStringW& text) const
{
    ObjectId id;
    if (!ParseObjectId(text, id, false)) {
        return {};
    }
    const auto found = table.find(id);
    return found == table.end() ? boost::shared_ptr<Record>() : found->second;
}

void OstrelXmlElemReader::LinkBreakline(const boost::shared_ptr<DexBreakline>& breakline, const CJovStringW& text)
{
    LinkShared(m_breaklines, breakline, text, u"Breakline");
}

void OstrelXmlElemReader::LinkObservationInfo(const boost::shared_ptr<DexObservationInfo>& info,
                                              const CJovStringW& text)
{
    LinkShared(m_observationInfos, info, text, u"Observation info");
}

boost::shared_ptr<DexBreakline> OstrelXmlElemReader::FindBreakline(const CJovStringW& text) const
{
    return FindShared(m_breaklines, text);
}

boost::shared_ptr<DexObservationInfo> OstrelXmlElemReader::FindObservationInfo(const CJovStringW& text) const
{
    return FindShared(m_observationInfos, text);
}

// ---- coordinates ----

void OstrelXmlElemReader::ReadPosition3D(DexPosition3D& position, const jov::XmlElement::Ptr& element) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for XYZ coords"));
    }
    position.X = ReadRequiredChildMeasure(element, tags.x, MeasureLength);
    position.Y = ReadRequiredChildMeasure(element, tags.y, MeasureLength);
    position.Z = ReadRequiredChildMeasure(element, tags.z, MeasureLength);
}

void OstrelXmlElemReader::ReadPosition2D(DexPosition2D& position, const jov::XmlElement::Ptr& element) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for Position 2D"));
    }
    // The two values sit one level deeper than in ReadPosition3D, inside a required XY group. For
    // a clip vertex the path is jov:Vertex, jov:XY, then jov:X and jov:Y.
    const jov::XmlElement::Ptr xy = element->GetRequiredChild(tags.xy);
    position.X = ReadRequiredChildMeasure(xy, tags.x, MeasureLength);
    position.Y = ReadRequiredChildMeasure(xy, tags.y, MeasureLength);
}

void OstrelXmlElemReader::ReadPositionWithBulge(DexPositionWithBulge& position,
                                                const jov::XmlElement::Ptr& element) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    // The position is read first because this call also rejects a null element; the bulge line
    // below uses the element without a test of its own.
    ReadPosition3D(position, element);
    position.Bulge = ReadRequiredChildMeasure(element, tags.bulge, MeasurePlain);
}

void OstrelXmlElemReader::ReadBlh(DexPosition3D& position, const jov::XmlElement::Ptr& element) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for BLH coords"));
    }
    position.X = ReadRequiredChildMeasure(element, tags.latitude, MeasurePlain);
    position.Y = ReadRequiredChildMeasure(element, tags.longitude, MeasurePlain);
    // The height may be missing, and it is then cleared explicitly, so a height from an earlier
    // use of the position does not remain. Latitude, stored in X, and longitude, stored in Y, are
    // required.
    if (!TryReadChildMeasure(element, tags.height, MeasureLength, position.Z)) {
        position.ClearHeight();
    }
}

void OstrelXmlElemReader::ReadNeh(DexPosition3D& position, const jov::XmlElement::Ptr& element) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for NEH coords"));
    }
    // North goes to X and east to Y, so X is the northward value here. Code that takes X for the
    // east axis would swap the two.
    position.X = ReadRequiredChildMeasure(element, tags.north, MeasureLength);
    position.Y = ReadRequiredChildMeasure(element, tags.east, MeasureLength);
    if (!TryReadChildMeasure(element, tags.height, MeasureLength, position.Z)) {
        position.ClearHeight();
    }
}

// Looks two levels down, at the groups and at their values. One empty value is enough: an NEH
// group with north and east filled in but an empty height element counts as empty.
bool OstrelXmlElemReader::HasEmptyCoordinates(const jov::XmlElement::Ptr& element)
{
    if (element->GetChildCount() == 0) {
        return true;
    }
    for (const jov::XmlElement::Ptr& child : element->GetChildren()) {
        if (child->GetChildCount() == 0) {
            return true;
        }
        for (const jov::XmlElement::Ptr& grandchild : child->GetChildren()) {
            if (grandchild->GetTextBuffer().GetLength() == 0) {
                return true;
            }
        }
    }
    return false;
}

// Takes the first group it finds, in the order height, BLH, NEH, XYZ, and ignores the others. The
// three full groups also set the coordinate kind to 1, 4 or 0, while a height alone leaves the
// kind as it was.
void OstrelXmlElemReader::ReadPosition3DElement(DexStation& station, const jov::XmlElement::Ptr& element,
                                                bool skipEmpty) const
{
    const OstrelCoordinateTags& tags = OstrelCoordinateTagNames();
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for Position 3D"));
    }
    // Skipping leaves the station untouched, which is not the same as the last branch below, where
    // X and Y are set to kUnsetValue and the height is cleared.
    if (skipEmpty && HasEmptyCoordinates(element)) {
        return;
    }
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.height, child)) {
        // A height alone says nothing about the place, so X and Y are marked as unset and do not
        // keep values from before.
        station.X = kUnsetValue;
        station.Y = kUnsetValue;
        station.Z = ReadMeasure(child, MeasureLength);
    } else if (element->FindChild(tags.blh, child)) {
        ReadBlh(station, child);
        station.SetCoordinateKind(1);
    } else if (element->FindChild(tags.neh, child)) {
        ReadNeh(station, child);
        station.SetCoordinateKind(4);
    } else if (element->FindChild(tags.xyz, child)) {
        ReadPosition3D(station, child);
        station.SetCoordinateKind(0);
    } else {
        station.X = kUnsetValue;
        station.Y = kUnsetValue;
        station.ClearHeight();
    }
}

void OstrelXmlElemReader::ReadPhotoNote(DexPhotoNote& note, const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kHelpersSource, __LINE__, CJovStringW(u"Element not valid for Photo note"));
    }
    const CJovStringW fileName = element->GetRequiredChildText(CJovStringW(u"jov:FileName"));
    note.SetFileFromPath(GetDocumentPath(), fileName);
    // Has to follow SetFileFromPath, because it normalizes the name that the note holds after that
    // call, not the text from the document.
    note.SetFileName(jov::fs::normalizePath(note.GetFileName()));
    note.SetValue(DexPhotoNote::Azimuth, ReadRequiredChildMeasure(element, CJovStringW(u"jov:Azimuth"), MeasureAngle));
    note.SetValue(DexPhotoNote::TiltX, ReadRequiredChildMeasure(element, CJovStringW(u"jov:TiltX"), MeasureLength));
    note.SetValue(DexPhotoNote::TiltY, ReadRequiredChildMeasure(element, CJovStringW(u"jov:TiltY"), MeasureLength));
}

// Adds a vertex given by the id of a point. A null polyline or an empty id is a warning and adds
// nothing, so the polyline then has one vertex less.
void OstrelXmlElemReader::AddPolylinePoint(DexPolyLine* polyline, const CJovStringW& pointId, double bulge, bool gap)
{
    if (polyline == nullptr || pointId.IsEmpty()) {
        Report(kHelpersSource, __LINE__, severityWarning, CJovStringW(u"Point not added to polyline"));
        return;
    }
    // The first point of a polyline creates its entry in the map; later points go to the same
    // entry, as the address of the polyline is the key.
    PushPolylinePoint(m_polylinePoints[polyline], pointId, bulge, gap);
}

void OstrelXmlElemReader::PushPolylinePoint(PolylineVertices& vertices, const CJovStringW& pointId,
                                            double bulge, bool gap)
{
    ObjectId id;
    // Text that cannot be parsed still gives a vertex, with a default id. The bulge and gap of
    // that place are kept, and the vertices after it do not move up.
    if (!ParseObjectId(pointId, id)) {
        id = ObjectId();
    }
    if (vertices.line == 0) {
        vertices.line = GetCurrentElementLine();
    }
    vertices.points.push_back(PolylinePoint{id, bulge, 0, gap});
}

// Adds a vertex whose point belongs to the polyline itself and has no id in the document. A null
// polyline or point is passed over without a warning.
void OstrelXmlElemReader::AddPolylineOwnPoint(DexPolyLine* polyline, const boost::shared_ptr<DexObject>& point,
                                              double bulge, bool gap)
{
    if (polyline != nullptr && point) {
        PolylineVertices& vertices = m_polylinePoints[polyline];
        vertices.own.push_back(point);
        // The number is taken after the point was stored and so counts from 1, while vertices
        // given by id carry 0. For an id, then two own points, the vertices hold 0, 1 and 2, and
        // number 1 stands for own[0].
        vertices.points.push_back(
            PolylinePoint{ObjectId(), bulge, static_cast<std::uint32_t>(vertices.own.size()), gap});
    }
}

} // namespace jov::ie
