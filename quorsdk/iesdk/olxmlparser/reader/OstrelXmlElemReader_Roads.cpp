// The road design around an alignment: road templates made of segments,
// cross-section sets naming the templates they use, road string sets tied to
// horizontal and vertical alignments, and surveyed cross-section sets.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IESurveyXSection.h"

namespace jov::ie {

using jov_text::CJovStringW;
using detail::OstrelReaderCodeOf;
using detail::OstrelReaderWord;

namespace {

const char* const kRoadsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_Alignments";

// These codes accompany an id into LinkObject, and ReadCrossSectionTemplates passes the same code
// 18 to FindLinkedObject. The code given when linking and the one given when looking up must
// agree, or the object is not found under its id.
constexpr std::int32_t kRoadTemplateType = 18;
constexpr std::int32_t kCrossSectionSetType = 19;
constexpr std::int32_t kRoadStringSetType = 20;
constexpr std::int32_t kSurveyXSectionSetType = 30;

// Kinds for AddPendingReference, a numbering apart from the type codes above. The value 30 occurs
// in both groups: here it marks a reference to a code description, there the type of a linked
// survey set. The two go to different calls, so they do not clash.
constexpr std::int32_t kCodeDescriptionKind = 30;
constexpr std::int32_t kRoadStringPairKind = 76;

constexpr OstrelReaderWord kUserModeWords[] = {{u"offset_height", 0}, {u"grade", 1}, {u"cl_offset", 2}, {u"rate", 3}};
// The codes double as a bool in ParseSide: 1 becomes true for right and 0 becomes false for left.
// Changing a code here changes the side of the cross sections that are read.
constexpr OstrelReaderWord kSideWords[] = {{u"right", 1}, {u"left", 0}};

// Holds the element and attribute names as ready-made strings, so the read loops do not build them
// again for each child. Some names serve several readers: offset is used for template segments and
// survey points alike, and offsetHeight is a default value rather than a tag.
struct OstrelRoadTags {
    CJovStringW name{u"jov:Name"}, cut{u"jov:Cut"}, fill{u"jov:Fill"}, templateSegment{u"jov:TemplateSegment"};
    CJovStringW offset{u"jov:Offset"}, height{u"jov:Height"}, userMode{u"jov:UserMode"};
    CJovStringW offsetHeight{u"offset_height"}, createMap{u"jov:CreateMap"}, crossSection{u"jov:CrossSection"};
    CJovStringW roadTemplate{u"jov:RoadTemplate"}, sta{u"jov:Sta"}, side{u"jov:Side"}, isEnd{u"jov:IsEnd"};
    CJovStringW roadString{u"jov:RoadString"}, staStart{u"jov:StaStart"}, length{u"jov:Length"};
    CJovStringW roadStringPair{u"jov:RoadStringPair"}, horizontalAlignment{u"jov:HorizontalAlignment"};
    CJovStringW verticalAlignment{u"jov:VerticalAlignment"}, csIdRef{u"csIdRef"};
    CJovStringW surveyPoint{u"jov:SurveyXSectionPoint"}, station{u"jov:Station"};
    CJovStringW stationOffset{u"jov:StationOffset"}, elevation{u"jov:Elevation"};
    CJovStringW codeDescriptionRef{u"jov:CodeDescriptionRef"}, idRef{u"idRef"}, empty;
};

const OstrelRoadTags& OstrelRoadTagNames()
{
    // Built on the first call and kept until the program ends, so the references the readers hold
    // stay valid. C++ makes this first construction happen once even when several threads arrive
    // together.
    static const OstrelRoadTags tags;
    return tags;
}

} // namespace

// Looks the word up in kUserModeWords, so "grade" gives 1 and "rate" gives 3. The 0 passed last
// equals the code of offset_height, the mode ReadTemplateSegment also takes when the element is
// missing.
int OstrelXmlElemReader::ParseUserMode(const CJovStringW& word)
{
    return OstrelReaderCodeOf(kUserModeWords, word, kRoadsSource, u"Unknown user mode string (%s)", 0);
}

// Turns the table code into a bool: "right" has code 1 and gives true, "left" has code 0 and gives
// false. The 1 passed last is the code of right.
bool OstrelXmlElemReader::ParseSide(const CJovStringW& word)
{
    return OstrelReaderCodeOf(kSideWords, word, kRoadsSource, u"Unknown side string (%s)", 1) != 0;
}

// Offset and height are running totals owned by ReadRoadTemplate: they come in as the end of the
// previous segment and go out as the end of this one. Segments must therefore be read in document
// order, with the same two variables for the whole template.
void OstrelXmlElemReader::ReadTemplateSegment(DexTemplateSegment& segment, double& offset, double& height,
                                              const jov::XmlElement::Ptr& element) const
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Element not valid for Template segment"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    segment.SetName(element->GetRequiredChildText(tags.name));
    const double segmentOffset = ReadRequiredChildMeasure(element, tags.offset, MeasureLength);
    const double segmentHeight = ReadRequiredChildMeasure(element, tags.height, MeasureLength);
    // The document gives each segment from the end of the one before.
    offset += segmentOffset;
    // With both totals at 0, a first segment of offset 3.0 and height -0.06 is stored at (3.0,
    // -0.06). A second one of 1.0 and -0.04 is then stored at (4.0, -0.10), not at its own written
    // values.
    height += segmentHeight;
    segment.SetPosition(DexTemplateSegment::Offset, offset);
    segment.SetPosition(DexTemplateSegment::Height, height);
    // The user mode is optional: a segment without the element is read as offset_height, which is
    // code 0.
    segment.SetUserMode(ParseUserMode(element->GetChildText(tags.userMode, tags.offsetHeight)));
}

// Builds the whole template before the listener sees it, so an error in a segment leaves nothing
// behind with the listener. The id is linked last, and from then on cross-section sets can name
// the template.
void OstrelXmlElemReader::ReadRoadTemplate(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Dom element not valid for Road template"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    auto roadTemplate = std::make_unique<DexRoadTemplate>();
    const CJovStringW id = ReadIdAttribute(element);
    roadTemplate->SetId(id);
    roadTemplate->SetName(element->GetRequiredChildText(tags.name));
    // Cut and fill are slopes: taken as written.
    roadTemplate->SetSlope(DexRoadTemplate::Cut, ReadRequiredChildMeasure(element, tags.cut, MeasurePlain));
    roadTemplate->SetSlope(DexRoadTemplate::Fill, ReadRequiredChildMeasure(element, tags.fill, MeasurePlain));
    // The totals start at zero for each template, so the first segment is measured from the
    // template's own origin.
    double offset = 0.0;
    double height = 0.0;
    jov::XmlElementIterator segments(element, tags.templateSegment);
    jov::XmlElement::Ptr child;
    while (segments.Next(child)) {
        auto segment = std::make_unique<DexTemplateSegment>();
        ReadTemplateSegment(*segment, offset, height, child);
        roadTemplate->AddSegment(std::move(segment));
    }
    // The raw pointer is taken beforehand because the listener empties roadTemplate when it
    // accepts. After that call, record is the way left to reach the object for linking.
    DexRoadTemplate* record = roadTemplate.get();
    // Acceptance needs both signs: the listener returns true and has moved the object out. If it
    // returns true but leaves the pointer filled, this counts as a refusal, since the object would
    // die at the end of this method while its id stayed linked.
    if (!m_listener->OnRoadTemplate(roadTemplate) || roadTemplate) {
        roadTemplate.reset();
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Road template not added"));
    }
    LinkObject(id, record, kRoadTemplateType);
}

// Resolves the references at once instead of leaving them pending, so the templates must have been
// read before the set that names them. The result holds non-owning pointers in document order, and
// a template named twice appears twice.
void OstrelXmlElemReader::ReadCrossSectionTemplates(std::vector<DexRoadTemplate*>& templates,
                                                    const jov::XmlElement::Ptr& element) const
{
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    jov::XmlElementIterator references(element, tags.roadTemplate);
    jov::XmlElement::Ptr child;
    bool any = false;
    while (references.Next(child)) {
        any = true;
        const CJovStringW idRef = child->GetRequiredAttribute(tags.idRef);
        // Only a road template counts: an id of another kind is not found.
        auto* found = static_cast<DexRoadTemplate*>(FindLinkedObject(idRef, kRoadTemplateType));
        // An unresolved id ends the reading of the set. A null pointer never gets into the list,
        // so the caller can use the entries without checking them.
        if (found == nullptr) {
            ThrowError(kRoadsSource, __LINE__, jov_text::Format(u"Road template %s not found", idRef.GetString()));
        }
        templates.push_back(found);
    }
    // This check is what lets ReadCrossSectionSet call templates.front(): on a normal return the
    // list has at least one entry.
    if (!any) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Road template list is empty"));
    }
}

void OstrelXmlElemReader::ReadCrossSectionSet(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Dom element not valid for X section set"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    auto set = std::make_unique<DexCrossSectionSet>(element->GetChildBool(tags.createMap, false));
    detail::OstrelPendingGuard guard(*this);
    // The set is added under its alignment part base pointer, the same type in which it is later
    // handed over and linked. With multiple bases, the address of the base part can differ from
    // that of the whole object, so the cast matters. The guard is declared after the set and so
    // goes first if reading throws.
    guard.Add(static_cast<IDexAlignmentPart*>(set.get()));
    ReadAlignmentPart(*set, element);
    jov::XmlElementIterator sections(element, tags.crossSection);
    jov::XmlElement::Ptr child;
    while (sections.Next(child)) {
        std::vector<DexRoadTemplate*> templates;
        ReadCrossSectionTemplates(templates, child);
        // The constructor takes the first template, and the loop adds the rest from index 1. For
        // references A, B and C, A goes to the constructor, then B and C are added; starting at 0
        // would enter A twice.
        auto section = std::make_unique<DexCrossSection>(templates.front());
        for (std::size_t i = 1; i < templates.size(); ++i) {
            section->AddRoadTemplate(templates[i]);
        }
        section->SetStation(ReadRequiredChildMeasure(child, tags.sta, MeasureLength));
        section->SetSide(ParseSide(child->GetRequiredChildText(tags.side)));
        section->SetIsEnd(child->GetChildBool(tags.isEnd, false));
        set->AddCrossSection(std::move(section));
    }
    IDexAlignmentPart* record = set.get();
    // The listener takes a unique_ptr of the base type, so ownership moves from set to part. From
    // here set is null, and record is what still points to the object.
    std::unique_ptr<IDexAlignmentPart> part(set.release());
    if (!m_listener->OnCrossSectionSet(part) || part) {
        part.reset();
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"X section set not added"));
    }
    // Released only after the listener has taken the set. Every error exit above leaves with the
    // guard still active.
    guard.Release();
    LinkObject(ReadIdAttribute(element), record, kCrossSectionSetType);
}

// Leaves both alignments as pending references, so they need not have been read yet. The pair's
// address is stored as the target, so the pair must stay at that address; ReadRoadString moves
// just the unique_ptr that owns it.
void OstrelXmlElemReader::ReadRoadStringPair(DexRoadStringPair& pair, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Element not valid for Road string pair"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    const CJovStringW first = element->GetRequiredChildRequiredAttribute(tags.horizontalAlignment, tags.idRef);
    // Both ids are read before either reference is registered. If the vertical alignment is
    // missing, the error comes while nothing is pending for this pair.
    const CJovStringW second = element->GetRequiredChildRequiredAttribute(tags.verticalAlignment, tags.idRef);
    // The two calls pass the same kind and the same last argument, so they differ in nothing but
    // the id and their order: horizontal first, then vertical.
    AddPendingReference(&pair, kRoadStringPairKind, first, 0);
    AddPendingReference(&pair, kRoadStringPairKind, second, 0);
}

void OstrelXmlElemReader::ReadRoadString(DexRoadString& roadString, const jov::XmlElement::Ptr& element,
                                         detail::OstrelPendingGuard& guard)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Element not valid for Road string"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    roadString.SetName(element->GetRequiredChildText(tags.name));
    roadString.SetStaStart(ReadRequiredChildMeasure(element, tags.staStart, MeasureLength));
    roadString.SetLength(ReadRequiredChildMeasure(element, tags.length, MeasureLength));
    jov::XmlElementIterator pairs(element, tags.roadStringPair);
    jov::XmlElement::Ptr child;
    while (pairs.Next(child)) {
        auto pair = std::make_unique<DexRoadStringPair>();
        // The pair joins the caller's guard before its references are registered, so an error at
        // any later point of the set still finds it covered. The guard belongs to
        // ReadRoadStringSet because pairs of earlier strings need cover until the whole set is
        // accepted.
        guard.Add(pair.get());
        ReadRoadStringPair(*pair, child);
        roadString.AddPair(std::move(pair));
    }
}

// One guard covers the set and the pairs of all its strings. It is released once the listener has
// taken the set, and the id is linked after that.
void OstrelXmlElemReader::ReadRoadStringSet(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Dom element not valid for Road string set"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto set = std::make_unique<DexRoadStringSet>();
    detail::OstrelPendingGuard guard(*this);
    guard.Add(static_cast<IDexAlignmentPart*>(set.get()));
    ReadAlignmentPart(*set, element);
    jov::XmlElementIterator strings(element, tags.roadString);
    jov::XmlElement::Ptr child;
    while (strings.Next(child)) {
        auto roadString = std::make_unique<DexRoadString>();
        ReadRoadString(*roadString, child, guard);
        set->AddRoadString(std::move(roadString));
    }
    IDexAlignmentPart* record = set.get();
    std::unique_ptr<IDexAlignmentPart> part(set.release());
    if (!m_listener->OnRoadStringSet(part) || part) {
        part.reset();
        ThrowError(kRoadsSource, __LINE__, jov_text::Format(u"Road string set %s not added", id.GetString()));
    }
    guard.Release();
    LinkObject(id, record, kRoadStringSetType);
}

// Unlike the other readers here, this one hands over the set while it is still empty and fills it
// through the raw pointer. An error in a later point leaves the set with the listener, linked and
// holding the points read so far.
void OstrelXmlElemReader::ReadSurveyXSectionSet(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kRoadsSource, __LINE__, CJovStringW(u"Dom element not valid for Survey x section set"));
    }
    const OstrelRoadTags& tags = OstrelRoadTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    // The csIdRef attribute is optional; without it the listener gets an empty string.
    const CJovStringW dataset = element->GetAttribute(tags.csIdRef, tags.empty);
    auto set = std::make_unique<DexSurveyXSectionSet>();
    DexSurveyXSectionSet* record = set.get();
    if (!m_listener->OnSurveyXSectionSet(set, dataset) || set) {
        set.reset();
        ThrowError(kRoadsSource, __LINE__, jov_text::Format(u"Survey x section set %s not added", id.GetString()));
    }
    LinkObject(id, record, kSurveyXSectionSetType);
    record->SetName(element->GetChildText(tags.name, tags.empty));
    jov::XmlElementIterator points(element, tags.surveyPoint);
    jov::XmlElement::Ptr child;
    while (points.Next(child)) {
        auto point = std::make_unique<DexSurveyXSectionPoint>();
        point->SetStation(ReadRequiredChildMeasure(child, tags.station, MeasureLength));
        point->SetStationOffset(ReadRequiredChildMeasure(child, tags.stationOffset, MeasureLength));
        point->SetOffset(ReadRequiredChildMeasure(child, tags.offset, MeasureLength));
        point->SetElevation(ReadRequiredChildMeasure(child, tags.elevation, MeasureLength));
        CJovStringW codeId;
        // The code description is optional. A reference that is present stays pending under the
        // point's address, so it need not be resolvable yet.
        if (child->TryGetChildAttribute(tags.codeDescriptionRef, tags.idRef, codeId)) {
            AddPendingReference(point.get(), kCodeDescriptionKind, codeId, 0);
        }
        // AddPoint receives the ownership, so the address is kept for the case that the point is
        // refused. It then serves as a key to withdraw the pending reference and is not
        // dereferenced here.
        const DexSurveyXSectionPoint* added = point.get();
        if (!record->AddPoint(std::move(point))) {
            WithdrawTarget(added);
        }
    }
}

} // namespace jov::ie
