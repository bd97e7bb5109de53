// Surfaces, planes and block definitions. A surface and a block definition
// are streamed: no element tree is built for them. Their children act when
// they end, and the position and triangle lists of a surface are parsed
// entry by entry while their text arrives, so only the entry being read is
// copied, never the list. A plane is small and read from its element tree.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kSurfacesSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

// The codes 24, 62, 8 and 38 are the ones kReaderIdPrefixes in OstrelXmlReader.cpp pairs with SUR,
// PLN, BRL and BLK, so the two places have to stay in step. The two kinds with the same values go
// to AddPendingReference instead and say which sort of reference is waiting.
constexpr std::int32_t kSurfaceType = 24;
constexpr std::int32_t kSurfaceLayerKind = 24;
constexpr std::int32_t kPlaneType = 62;
constexpr std::int32_t kPlaneReferenceKind = 62;
constexpr std::int32_t kBreaklineType = 8;
constexpr std::int32_t kBlockDefinitionType = 38;
// The shortest list entry with its separator: two blanks and a ";".
constexpr std::uint64_t kShortestSurfaceEntry = 3;

// Element and attribute names as ready-made strings, because the end handlers compare the name of
// an ended element against several of them in turn. The member empty is the default text for
// elements whose text may be missing.
struct OstrelSurfaceReadTags {
    CJovStringW surface{u"jov:Surface"}, positions{u"jov:Positions"}, triangles{u"jov:Triangles"};
    CJovStringW name{u"jov:Name"}, layer{u"jov:Layer"}, breakline{u"jov:Breakline"};
    CJovStringW creationTime{u"jov:CreationTime"}, count{u"count"}, idRef{u"idRef"};
    CJovStringW blockDefinition{u"jov:BlockDefinition"}, refPoint{u"jov:RefPoint"};
    CJovStringW x{u"jov:X"}, y{u"jov:Y"}, z{u"jov:Z"};
    CJovStringW boundary{u"jov:Boundary"}, pointRef{u"jov:PointRef"}, point{u"jov:Point"};
    CJovStringW constantElevation{u"jov:ConstantElevation"}, direction{u"jov:Direction"};
    CJovStringW mainfall{u"jov:Mainfall"}, crossfall{u"jov:Crossfall"}, gridInterval{u"jov:GridInterval"};
    CJovStringW gridIntervalCross{u"jov:GridIntervalCross"}, gridVisible{u"jov:GridVisible"};
    CJovStringW cutFillRatio{u"jov:CutFillRatio"}, extraImportVolume{u"jov:ExtraImportVolume"};
    CJovStringW active{u"jov:Active"}, valid{u"jov:Valid"}, plotByLayer{u"jov:PlotByLayer"}, plot{u"jov:Plot"};
    CJovStringW gridDrawProperties{u"jov:GridDrawProperties"}, layerRef{u"jov:LayerRef"};
    CJovStringW description{u"jov:Description"}, mainfallGridLineStyle{u"jov:MainfallGridLineStyle"};
    CJovStringW crossfallGridLineStyle{u"jov:CrossfallGridLineStyle"};
    CJovStringW empty;
};

const OstrelSurfaceReadTags& OstrelSurfaceReadTagNames()
{
    // Built on the first call and only read afterwards. Being local to the function, the strings
    // do not depend on the order in which the statics of different source files are initialised.
    static const OstrelSurfaceReadTags tags;
    return tags;
}

// A number of a position entry as strtod reads it: white space skipped,
// the longest number taken, what follows ignored; 0 without a number.
double OstrelSurfaceNumber(const char16_t* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && detail::OstrelIsSpace(text[i])) {
        ++i;
    }
    // std::from_chars accepts a minus but refuses a leading plus, so the plus has to be stepped
    // over by hand.
    if (i < length && text[i] == u'+') {
        ++i;
    }
    // std::from_chars works on char, so the text is narrowed into a fixed buffer without any
    // allocation. Copying ends at the first character outside ASCII or after 128 characters.
    // Parsing then stops at the first character that cannot belong to the number: "12.5m" gives
    // 12.5, whatever the locale.
    char digits[128];
    std::size_t count = 0;
    for (; i < length && count < sizeof digits && text[i] < 0x80; ++i) {
        digits[count++] = char(text[i]);
    }
    double value = 0.0;
    const auto result = std::from_chars(digits, digits + count, value);
    return result.ec == std::errc() ? value : 0.0;
}

// An index of a triangle entry as "%d" reads it; false for a negative
// index or one past 32 bits.
bool OstrelSurfaceIndex(const char16_t* text, std::size_t length, std::int32_t& index)
{
    std::size_t i = 0;
    while (i < length && detail::OstrelIsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Testing after each digit keeps the value at or below 2147483647 before the next
        // multiplication, so the 64-bit arithmetic cannot overflow however many digits follow.
        // "2147483647" is accepted, and "2147483648" is refused at its last digit.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
    }
    // "-0" passes as 0. Text without any digit also arrives here with the value 0 and counts as
    // index 0.
    if (negative && value != 0) {
        return false;
    }
    // Written on success only; a refused entry leaves the caller's index as it was.
    index = std::int32_t(value);
    return true;
}

} // namespace

// ---- surfaces ----

void OstrelXmlElemReader::BeginSurface()
{
    // m_surface is set from here until FinishSurface or DropOpenRecords takes it away, so a
    // surface that is still there means the previous one never reached its end.
    if (m_surface) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(u"Surface %s not closed", m_surface->GetName().GetString()));
    }
    m_surface = std::make_unique<DexSurface>();
    // The attribute is optional, and an empty one counts as missing. It is passed on at the
    // opening, before any child of the surface has been handled.
    if (m_openingAttributes != nullptr) {
        const auto system = m_openingAttributes->find(CJovStringW(u"csIdRef"));
        if (system != m_openingAttributes->end() && !system->second.IsEmpty()) {
            m_listener->OnRecordDataset(system->second);
        }
    }
}

// Runs once per ended child and needs an open surface. Children take effect in document order, so
// error messages about the lists can name the surface only when its name element came first. Names
// not listed here are passed over without a message.
void OstrelXmlElemReader::EndSurfaceElement(const jov::XmlElement::Ptr& element)
{
    const OstrelSurfaceReadTags& tags = OstrelSurfaceReadTagNames();
    const CJovStringW& name = element->GetName();
    if (name.Compare(tags.name) == 0) {
        m_surface->SetName(element->GetText(tags.empty));
    } else if (name.Compare(tags.layer) == 0) {
        AddPendingReference(m_surface.get(), kSurfaceLayerKind, element->GetRequiredAttribute(tags.idRef), 0);
    } else if (name.Compare(tags.triangles) == 0 || name.Compare(tags.positions) == 0) {
        EndSurfaceList();
    } else if (name.Compare(tags.breakline) == 0) {
        AddSurfaceBreakline(element->GetRequiredAttribute(tags.idRef));
    } else if (name.Compare(tags.creationTime) == 0) {
        m_surface->SetTime(element->GetTimeCached(GetTimestampCache()));
    } else if (name.Compare(tags.surface) == 0) {
        // The surface's own end comes after the ends of all its children, so both lists and the
        // breaklines are complete by now.
        FinishSurface(element);
    }
}

// The declared count reserves room, but never more than the rest of the
// document can hold: a count far beyond its text must not take the memory.
void OstrelXmlElemReader::BeginSurfaceList(SurfaceList::Kind kind)
{
    const OstrelSurfaceReadTags& tags = OstrelSurfaceReadTagNames();
    const auto count = m_openingAttributes != nullptr ? m_openingAttributes->find(tags.count)
                                                      : XmlAttributeMap::const_iterator();
    // The null test has to come first: without attributes the iterator is a default-constructed
    // one that must not be compared with anything.
    if (m_openingAttributes == nullptr || count == m_openingAttributes->end()) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(u"Required attribute %s not found for element %s", tags.count.GetString(),
                                    (kind == SurfaceList::Positions ? tags.positions : tags.triangles).GetString()));
    }
    m_surfaceList = SurfaceList();
    // The count is kept exactly as declared, even when it is negative or too large. Only the
    // reservation is limited; EndSurfaceList compares this number with the entries really read, so
    // a wrong count still fails there.
    m_surfaceList.declared = detail::OstrelLeadingInteger(count->second.View());
    m_surfaceList.kind = kind;
    const std::uint64_t position = GetCurrentByteIndex();
    // Both numbers are unsigned. Without the test, a position at or past the known size would wrap
    // round to a huge remainder and lift the limit on the reservation.
    const std::uint64_t rest = m_inputSize > position ? m_inputSize - position : 0;
    // With 3000 bytes left there is room for at most 1000 entries: a declared 5000000 reserves
    // 1000, a declared 800 reserves 800 and a declared -5 reserves nothing. The second limit keeps
    // the result within the 32-bit argument of the reserve calls.
    const std::int64_t room = std::int64_t(std::min<std::uint64_t>(rest / kShortestSurfaceEntry,
                                                                    std::numeric_limits<std::int32_t>::max()));
    const auto reserve = std::int32_t(std::clamp<std::int64_t>(m_surfaceList.declared, 0, room));
    if (kind == SurfaceList::Positions) {
        m_surface->ReservePoints(std::int32_t(m_surface->GetPointCount()) + reserve);
    } else {
        m_surface->ReserveTriangles(std::int32_t(m_surface->GetTriangleCount()) + reserve);
    }
}

// Entries end at ";"; runs of ";" count as one. The start of an entry that
// the piece cuts off waits for the next piece.
void OstrelXmlElemReader::FeedSurfaceList(const char16_t* text, std::size_t length)
{
    // Works through one piece of text and keeps its state in m_surfaceList between calls. Given "1
    // 2 3;4 5" and then " 6;", the first call reads "1 2 3" in place and stores "4 5"; the second
    // appends " 6" and reads "4 5 6". Once an entry is malformed the remaining text is ignored,
    // and the error is raised when the list ends.
    SurfaceList& list = m_surfaceList;
    std::size_t start = 0;
    for (std::size_t i = 0; i < length && !list.malformed; ++i) {
        if (text[i] != u';') {
            continue;
        }
        // Text left from the previous piece belongs in front of this entry. The part added may be
        // empty, when the new piece opens with the ";" that was still due.
        if (!list.partial.empty()) {
            list.partial.append(text + start, i - start);
            ReadSurfaceListEntry(list.partial.data(), list.partial.size());
            list.partial.clear();
        } else if (i > start) {
            ReadSurfaceListEntry(text + start, i - start);
        }
        start = i + 1;
    }
    // A malformed list stores nothing more, so the rest of its text cannot pile up in partial.
    if (!list.malformed && start < length) {
        list.partial.append(text + start, length - start);
    }
}

// Splits one entry at its blanks and hands the point or triangle to the surface. Exactly two
// blanks are required: "10 20 30" has them at 2 and 5, which gives three fields of length 2, while
// a doubled blank makes the list malformed. Only the space character separates fields; a line
// break in front of a number is skipped by the number readers, so entries may start on new lines.
void OstrelXmlElemReader::ReadSurfaceListEntry(const char16_t* entry, std::size_t length)
{
    SurfaceList& list = m_surfaceList;
    std::size_t blanks[2] = {0, 0};
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (entry[i] == u' ') {
            // Counting goes on past two so that surplus blanks are noticed, but only the first two
            // positions are stored, as the array has room for no more.
            if (count < 2) {
                blanks[count] = i;
            }
            ++count;
        }
    }
    if (count != 2) {
        list.malformed = true;
        return;
    }
    const char16_t* second = entry + blanks[0] + 1;
    const char16_t* third = entry + blanks[1] + 1;
    const std::size_t firstLength = blanks[0];
    const std::size_t secondLength = blanks[1] - blanks[0] - 1;
    const std::size_t thirdLength = length - blanks[1] - 1;
    if (list.kind == SurfaceList::Positions) {
        m_surface->AddPoint(
            DexPosition3D(ConvertFromFileUnits(OstrelSurfaceNumber(entry, firstLength), MeasureLength),
                          ConvertFromFileUnits(OstrelSurfaceNumber(second, secondLength), MeasureLength),
                          ConvertFromFileUnits(OstrelSurfaceNumber(third, thirdLength), MeasureLength)));
    } else {
        // Only the form of the indices is checked here. Whether they name existing positions is
        // left to FinishSurface, because the positions may come after the triangles.
        DexTriangle triangle;
        if (!OstrelSurfaceIndex(entry, firstLength, triangle.Vertices[0]) ||
            !OstrelSurfaceIndex(second, secondLength, triangle.Vertices[1]) ||
            !OstrelSurfaceIndex(third, thirdLength, triangle.Vertices[2])) {
            list.malformed = true;
            return;
        }
        m_surface->AddTriangle(triangle);
    }
    // Reached only by entries that were added, so found is the number EndSurfaceList can hold
    // against the declared one.
    ++list.found;
}

// Closes whichever list is open, reads what is still waiting and then checks the result. The kind
// None means that no list was begun, and then there is nothing to check.
void OstrelXmlElemReader::EndSurfaceList()
{
    if (m_surfaceList.kind == SurfaceList::None) {
        return;
    }
    // The last entry needs no ";" after it. Without one it is still in partial and is read here,
    // which can itself mark the list as malformed.
    if (!m_surfaceList.malformed && !m_surfaceList.partial.empty()) {
        ReadSurfaceListEntry(m_surfaceList.partial.data(), m_surfaceList.partial.size());
    }
    // The state is taken out and reset before anything below can throw, so no open list is left
    // behind by an error.
    const SurfaceList list = std::move(m_surfaceList);
    m_surfaceList = SurfaceList();
    const bool positions = list.kind == SurfaceList::Positions;
    // Tested before the count, because reading stopped at the bad entry and found would give a
    // misleading number.
    if (list.malformed) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(positions ? u"Position data for surface %s is not well formatted"
                                              : u"Triangle data for surface %s is not well formatted",
                                    m_surface->GetName().GetString()));
    }
    if (list.found != list.declared) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(positions ? u"Found %lld positions, but %lld were declared"
                                              : u"Found %lld triangles, but %lld were declared",
                                    static_cast<long long>(list.found), static_cast<long long>(list.declared)));
    }
}

// Looks for the breakline in two steps. One that FindBreakline knows is shared with the surface.
// Otherwise a warning is reported and the linked objects are searched; a breakline found there is
// copied, and only when this fails too does reading the surface stop with an error.
void OstrelXmlElemReader::AddSurfaceBreakline(const CJovStringW& id)
{
    if (const boost::shared_ptr<DexBreakline> breakline = FindBreakline(id)) {
        m_surface->AddBreakline(breakline);
        return;
    }
    const CJovStringW message = jov_text::Format(u"Breakline %s not found", id.GetString());
    Report(kSurfacesSource, __LINE__, severityWarning, message);
    const auto* linked = dynamic_cast<const DexBreakline*>(
        static_cast<DexObject*>(FindLinkedObject(id, kBreaklineType)));
    if (linked == nullptr) {
        ThrowError(kSurfacesSource, __LINE__, message);
    }
    // The surface gets a copy of its own, because the copy is given this surface's name and the
    // linked breakline must keep its data unchanged.
    auto copy = boost::make_shared<DexBreakline>(linked->GetKind(), linked->IsReferenceMode());
    copy->CopyFrom(*linked, nullptr);
    copy->SetSurfaceName(m_surface->GetName());
    m_surface->AddBreakline(copy);
}

// A triangle may name any index while the lists arrive, in either order;
// once the surface is complete every corner must be one of its positions.
void OstrelXmlElemReader::FinishSurface(const jov::XmlElement::Ptr& element)
{
    // m_surface is empty from here on, so a failure below does not leave a surface open. The raw
    // pointer is kept because the unique_ptr is emptied when the listener takes the surface, while
    // the linking at the end still needs the address.
    std::unique_ptr<DexSurface> surface = std::move(m_surface);
    DexSurface* record = surface.get();
    bool handedOver = false;
    // Undoes the pending references on every way out by an exception until the surface is handed
    // over. It is declared after the unique_ptr and is therefore destroyed before it, so the
    // surface still exists when its references are withdrawn.
    struct Withdraw {
        OstrelXmlElemReader& reader;
        const DexSurface& surface;
        const bool& handedOver;
        ~Withdraw()
        {
            if (!handedOver) {
                reader.WithdrawSurface(surface);
            }
        }
    } withdraw{*this, *record, handedOver};

    const CJovStringW id = ReadIdAttribute(element);
    const std::int32_t points = record->GetPointCount();
    for (std::int32_t i = 0; i < record->GetTriangleCount(); ++i) {
        const DexTriangle& triangle = record->GetTriangle(i);
        for (const std::int32_t corner : triangle.Vertices) {
            // With 4 positions the corners 0 to 3 are valid and 4 is refused. Without any position
            // a single triangle is enough to fail the surface.
            if (corner < 0 || corner >= points) {
                ThrowError(kSurfacesSource, __LINE__,
                           jov_text::Format(u"Triangle data for surface %s is not well formatted",
                                            record->GetName().GetString()));
            }
        }
    }
    // The listener must both return true and take the pointer. If it agreed but left the pointer
    // filled, the surface would be destroyed at the end of this method while its address had been
    // linked.
    if (!m_listener->OnSurface(surface) || surface) {
        ThrowError(kSurfacesSource, __LINE__, jov_text::Format(u"Surface %s not added", id.GetString()));
    }
    // Set before the linking: from here the listener owns the surface, and an error in LinkObject
    // must no longer withdraw the references it is waiting for.
    handedOver = true;
    LinkObject(id, record, kSurfaceType);
}

// The draw properties are withdrawn as well as the surface, since pending references are held by
// the address of their target and these parts can be targets themselves.
void OstrelXmlElemReader::WithdrawSurface(const DexSurface& surface)
{
    WithdrawTarget(&surface);
    WithdrawTarget(surface.GetDrawLineProperties());
    WithdrawTarget(surface.GetDrawAreaProperties());
}

void OstrelXmlElemReader::ReadSurfaceLineDrawProperties(const jov::XmlElement::Ptr& element)
{
    if (!m_surface) {
        return;
    }
    // A second element of this kind replaces the first. The references waiting for the old
    // properties have to go before the setter replaces them, or they would later be resolved into
    // an object that may be gone.
    if (DexDrawLineProperties* previous = m_surface->GetDrawLineProperties()) {
        WithdrawTarget(previous);
    }
    m_surface->SetDrawLineProperties(
        detail::OstrelReadGuarded(*this, element, &OstrelXmlElemReader::ReadDrawLineProperties));
}

void OstrelXmlElemReader::ReadSurfaceAreaDrawProperties(const jov::XmlElement::Ptr& element)
{
    if (!m_surface) {
        return;
    }
    if (DexDrawAreaProperties* previous = m_surface->GetDrawAreaProperties()) {
        WithdrawTarget(previous);
    }
    m_surface->SetDrawAreaProperties(
        detail::OstrelReadGuarded(*this, element, &OstrelXmlElemReader::ReadAreaDrawProperties));
}

// ---- planes ----

void OstrelXmlElemReader::ReadPlane(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kSurfacesSource, __LINE__, CJovStringW(u"Dom element not valid for Plane"));
    }
    const OstrelSurfaceReadTags& tags = OstrelSurfaceReadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const auto plane = boost::make_shared<DexPlane>();
    // The guard covers the plane and each part added to it while an error can still abandon them.
    // A part is added by its raw address before it is moved into the plane, which is sound because
    // moving the owning pointer does not move the object.
    detail::OstrelPendingGuard guard(*this);
    guard.Add(plane.get());
    plane->SetName(element->GetRequiredChildText(tags.name));

    jov::XmlElement::Ptr child;
    boost::shared_ptr<DexPolyLine> boundary;
    if (element->FindChild(tags.boundary, child)) {
        // Whether the boundary is made of point references or of coordinates has to be known when
        // the polyline is constructed, so the element is examined first.
        boundary = boost::make_shared<DexPolyLine>(HasPointReferences(child));
        guard.Add(boundary.get());
        ReadPolylinePoints(*boundary, child);
        guard.Add(boundary->GetDrawProperties());
        plane->SetBoundary(boundary);
    }
    if (element->FindChild(tags.pointRef, child)) {
        AddPendingReference(plane.get(), kPlaneReferenceKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    if (element->FindChild(tags.point, child)) {
        DexStation point(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
        ReadNeh(point, child);
        plane->SetPoint(point);
    }
    plane->SetElevationMode(element->GetChildBool(tags.constantElevation, true) ? 0 : 1);
    plane->SetFall(ReadChildMeasure(element, tags.direction, 0.0, MeasureAngle),
                   ReadChildMeasure(element, tags.mainfall, 0.0, MeasureAngle),
                   ReadChildMeasure(element, tags.crossfall, 0.0, MeasureAngle));
    // The default passes through the unit conversion like a value that was read: a missing
    // interval means one length unit of the document, not necessarily one metre.
    plane->SetGridInterval(ReadChildMeasure(element, tags.gridInterval, 1.0, MeasureLength));
    plane->SetGridIntervalCross(ReadChildMeasure(element, tags.gridIntervalCross, 1.0, MeasureLength));
    plane->SetGridVisible(element->GetChildBool(tags.gridVisible, true));
    plane->SetCutFillRatio(element->GetChildDouble(tags.cutFillRatio, 1.0));
    plane->SetExtraImportVolume(ReadChildMeasure(element, tags.extraImportVolume, 0.0, MeasureVolume));
    plane->SetActive(element->GetChildBool(tags.active, true));
    plane->SetValid(element->GetChildBool(tags.valid, true));
    // PlotByLayer wins over Plot. With PlotByLayer true, a Plot of false has no effect; with
    // neither element present the plane is plotted.
    if (element->GetChildBool(tags.plotByLayer, false)) {
        plane->SetPlotMode(DexPlane::PlottedByLayer);
    } else {
        plane->SetPlotMode(element->GetChildBool(tags.plot, true) ? DexPlane::Plotted : DexPlane::NotPlotted);
    }
    if (element->FindChild(tags.gridDrawProperties, child)) {
        auto properties = detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadAreaDrawProperties);
        guard.Add(properties.get());
        plane->SetGridDrawProperties(std::move(properties));
    }
    if (element->FindChild(tags.layerRef, child)) {
        AddPendingReference(plane.get(), kPlaneReferenceKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
    CTime created;
    if (element->TryGetChildTime(tags.creationTime, created)) {
        plane->SetTime(created);
    }
    plane->SetDescription(element->GetChildText(tags.description, tags.empty));
    if (element->FindChild(tags.mainfallGridLineStyle, child)) {
        auto style = detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties);
        guard.Add(style.get());
        plane->SetMainfallGridLineStyle(std::move(style));
    }
    if (element->FindChild(tags.crossfallGridLineStyle, child)) {
        auto style = detail::OstrelReadGuarded(*this, child, &OstrelXmlElemReader::ReadDrawLineProperties);
        guard.Add(style.get());
        plane->SetCrossfallGridLineStyle(std::move(style));
    }

    // The order matters: the listener receives the plane first, then the guard lets go of it, and
    // only then is the id linked. The boundary points are resolved last, so an error there is
    // raised when the listener already has the plane.
    m_listener->OnPlane(plane);
    guard.Release();
    LinkObject(id, plane.get(), kPlaneType);
    if (boundary && !ResolvePolylinePoints(boundary.get())) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(u"Not all points in polylines are successfully resolved for plane %s",
                                    id.GetString()));
    }
}

// ---- block definitions ----

void OstrelXmlElemReader::BeginBlockDefinition()
{
    if (m_blockDefinition) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(u"Block definition %s not closed", m_blockDefinition->GetName().GetString()));
    }
    // FinishBlockDefinition resolves the collected polyline points, so points left from earlier
    // records must not be among them.
    m_polylinePoints.clear();
    m_blockDefinition = boost::make_shared<DexBlockDefinition>();
    m_blockRefPoint.reset();
}

// The reference point is kept as written: it is in the block's own units.
void OstrelXmlElemReader::EndBlockDefinitionElement(const jov::XmlElement::Ptr& element)
{
    if (!m_blockDefinition) {
        ThrowError(kSurfacesSource, __LINE__, CJovStringW(u"Block definition not initialized"));
    }
    const OstrelSurfaceReadTags& tags = OstrelSurfaceReadTagNames();
    const CJovStringW& name = element->GetName();
    if (name.Compare(tags.name) == 0) {
        // The reference point is open only between the end of the name and the end of RefPoint. X,
        // Y and Z elements outside that span, such as those of points in the block's objects after
        // it, find no open point and are ignored. A coordinate that is missing stays 0.
        m_blockRefPoint = std::make_unique<DexPosition3D>(0.0, 0.0, 0.0);
        m_blockDefinition->SetName(element->GetText(tags.empty));
    } else if (name.Compare(tags.x) == 0 || name.Compare(tags.y) == 0 || name.Compare(tags.z) == 0) {
        if (m_blockRefPoint) {
            const double value = element->GetDouble();
            (name.Compare(tags.x) == 0 ? m_blockRefPoint->X
                                       : name.Compare(tags.y) == 0 ? m_blockRefPoint->Y : m_blockRefPoint->Z) = value;
        }
    } else if (name.Compare(tags.refPoint) == 0) {
        if (m_blockRefPoint) {
            m_blockDefinition->SetRefPoint(*m_blockRefPoint);
            m_blockRefPoint.reset();
        }
    } else if (name.Compare(tags.blockDefinition) == 0) {
        FinishBlockDefinition(element);
    }
}

// Empties the members first, so that no error below leaves a block open. Until the listener
// accepts the block, each failure withdraws the references of its objects; afterwards they stay
// pending. The id is linked only when the polyline points are resolved.
void OstrelXmlElemReader::FinishBlockDefinition(const jov::XmlElement::Ptr& element)
{
    const boost::shared_ptr<DexBlockDefinition> definition = std::move(m_blockDefinition);
    m_blockDefinition.reset();
    m_blockRefPoint.reset();
    CJovStringW id;
    if (!TryReadIdAttribute(element, id)) {
        WithdrawBlockDefinition(*definition);
        ThrowError(kSurfacesSource, __LINE__, CJovStringW(u"Block definition id not found"));
    }
    if (!m_listener->OnBlockDefinition(definition)) {
        WithdrawBlockDefinition(*definition);
        ThrowError(kSurfacesSource, __LINE__, jov_text::Format(u"Block definition %s not added", id.GetString()));
    }
    if (!ResolvePolylinePoints()) {
        ThrowError(kSurfacesSource, __LINE__,
                   jov_text::Format(u"Not all points in polylines are successfully resolved for block definition %s",
                                    id.GetString()));
    }
    LinkObject(id, definition.get(), kBlockDefinitionType);
}

void OstrelXmlElemReader::WithdrawBlockDefinition(const DexBlockDefinition& definition)
{
    for (int i = 0; i < definition.GetObjectCount(); ++i) {
        if (const boost::shared_ptr<DexObject> object = definition.GetObject(unsigned(i))) {
            WithdrawTarget(object.get());
            WithdrawTarget(object->GetDrawProperties());
        }
    }
}

// Gives up whatever is half read. Each record is withdrawn before it is destroyed, because the
// withdrawal needs the addresses of its parts. The streaming state is cleared too, so text of an
// abandoned element does not run into the next one.
void OstrelXmlElemReader::DropOpenRecords()
{
    if (m_surface) {
        WithdrawSurface(*m_surface);
        m_surface.reset();
    }
    if (m_blockDefinition) {
        WithdrawBlockDefinition(*m_blockDefinition);
        m_blockDefinition.reset();
    }
    m_blockRefPoint.reset();
    if (m_bimProject) {
        WithdrawBimProject(*m_bimProject);
        m_bimProject.reset();
    }
    m_surfaceList = SurfaceList();
    m_streamText.Empty();
    m_innermostOther = false;
}

} // namespace jov::ie
