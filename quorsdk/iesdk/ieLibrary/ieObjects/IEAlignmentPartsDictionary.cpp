/*
 * Holds the parts of an exchange alignment and turns their records into a maths alignment when a
 * point is first asked for. Adding a record only asks for StatusExtend; GetPointAtStation then
 * converts what is pending through the virtual Create functions and works on the result. Copying
 * runs from the base class down, and an optional cloner replaces pointers to other objects by
 * their counterparts; without one the copy refers to the same objects. The dictionary owns the
 * parts in one list per kind and finds them by index or name.
 */
#include "ieObjects/IEAlignmentPartsDictionary.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieUtils/IEGeometryUtils.h"

#include "alignment/HorzAndVertAlnt.h"
#include "alignment/VertAlntElemBase.h"
#include "jovsys/jov_logging.h"

#include <algorithm>

namespace jov::ie {

namespace {

constexpr const char* IEAlignmentPartsDictionarySource = "IEAlignmentPartsDictionary";
// These numbers are passed to DbgChk as they stand and do not follow the lines of this file, so
// moving code leaves the reports unchanged.
constexpr int NoStartLine = 1561;
constexpr int NoPairLine = 2270;
constexpr int NoRoadStringLine = 2345;
constexpr int WrongKindLine = 2422;
constexpr int NoPartLine = 2431;

} // namespace

// --- geometry -------------------------------------------------------------

DexAlignmentGeometry::DexAlignmentGeometry() = default;
DexAlignmentGeometry::~DexAlignmentGeometry() = default;

// A class whose element count can exceed 0 must override the matching Create function: the null
// returned here makes AppendFrom fail.
std::unique_ptr<CAlntHe> DexAlignmentGeometry::CreateHorizontalElement(int) const { return nullptr; }
std::unique_ptr<CAlntVe> DexAlignmentGeometry::CreateVerticalElement(int) const { return nullptr; }

void DexAlignmentGeometry::GetStartPoint(double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
}

// The maths alignment is copied in depth. Status and counts have to travel with it, because Extend
// takes the counts as the place to go on from.
void DexAlignmentGeometry::CopyFrom(const DexAlignmentGeometry& other)
{
    if (this == &other)
        return;
    m_status = other.m_status;
    m_alignment = other.m_alignment ? std::make_unique<CHorzAndVertAlnt>(*other.m_alignment) : nullptr;
    m_convertedHorizontal = other.m_convertedHorizontal;
    m_convertedVertical = other.m_convertedVertical;
}

// Conversion happens here, on demand: a successful Build or Extend leaves StatusBuilt, so the next
// call goes straight to the lookup. In any other state, such as StatusFailed, the call returns
// false without touching x and y.
bool DexAlignmentGeometry::GetPointAtStation(double station, double& x, double& y)
{
    switch (m_status) {
    case StatusBuilt:
        break;
    case StatusRebuild:
        if (!Build())
            return false;
        break;
    case StatusExtend:
        if (!Extend())
            return false;
        break;
    default:
        return false;
    }
    return m_alignment->GetPointAtStationInside(station, &x, &y);
}

// Converts the records from the two given indexes on, all horizontal ones before the vertical
// ones. A record that cannot be converted stops the run, but what was appended before it stays and
// is counted: if horizontal record 3 fails, records 0 to 2 are in, the count is 3, and a later
// Extend resumes with record 3.
bool DexAlignmentGeometry::AppendFrom(int firstHorizontal, int firstVertical)
{
    for (int i = firstHorizontal; i < GetHorizontalElementCount(); ++i) {
        const auto element = CreateHorizontalElement(i);
        if (!element) {
            m_status = StatusFailed;
            return false;
        }
        // An element the maths alignment refuses is left out.
        m_alignment->AppendElement(*element);
        // Counts the record even if the maths alignment refused the element, so the count is an
        // index into the records.
        m_convertedHorizontal = i + 1;
    }
    for (int i = firstVertical; i < GetVerticalElementCount(); ++i) {
        const auto element = CreateVerticalElement(i);
        if (!element) {
            m_status = StatusFailed;
            return false;
        }
        m_alignment->AppendVerticalElement(*element);
        m_convertedVertical = i + 1;
    }
    // Must follow the loops, since it reads the element count and the first vertical element.
    ApplyStart();
    m_status = StatusBuilt;
    return true;
}

// Starts over with an empty maths alignment. The counts go back to 0 with it, or they would claim
// records that the new alignment does not hold.
bool DexAlignmentGeometry::Build()
{
    m_alignment = std::make_unique<CHorzAndVertAlnt>();
    m_convertedHorizontal = 0;
    m_convertedVertical = 0;
    return AppendFrom(0, 0);
}

bool DexAlignmentGeometry::Extend()
{
    // Nothing was converted yet, so the extension amounts to a full build from record 0.
    if (!m_alignment) {
        m_alignment = std::make_unique<CHorzAndVertAlnt>();
        m_convertedHorizontal = 0;
        m_convertedVertical = 0;
    }
    // Counted in the records converted so far, not in the maths elements:
    // an element the maths alignment refused would otherwise shift the
    // count and convert the records after it again.
    return AppendFrom(m_convertedHorizontal, m_convertedVertical);
}

void DexAlignmentGeometry::ApplyStart()
{
    if (!m_alignment) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, NoStartLine);
        return;
    }
    double x = 0.0;
    double y = 0.0;
    // Without elements in the maths alignment the start stays at 0, 0 and the virtual
    // GetStartPoint is not asked.
    if (m_alignment->GetElementCount() > 0)
        GetStartPoint(x, y);
    // The start elevation comes from the first vertical element; an alignment without a profile
    // starts at 0.0.
    const CVertAlntElemBase* first = m_alignment->GetVertical().GetFirstElement();
    m_alignment->SetStartPoint(x, y, first ? first->StartElevation() : 0.0);
    m_alignment->SetStartStation(GetStartStation());
}

// --- part base ------------------------------------------------------------

IDexAlignmentPart::~IDexAlignmentPart() = default;

// Once MarkListed has been called, each call is counted, even one that sets the same name again.
// Names set before that, as when a clone is filled, go uncounted.
void IDexAlignmentPart::SetName(const jov_text::CJovStringW& name)
{
    IDexNameInterface::SetName(name);
    if (m_listed)
        CountListedNameChange();
}

// Passes no cloner, so the copy's pointers to other objects, such as the start point, are those of
// the original. A kind the factory does not know gives null.
std::unique_ptr<IDexAlignmentPart> IDexAlignmentPart::Clone() const
{
    auto copy = CreateAlignmentPart(GetPartKind());
    if (copy)
        copy->CopyFrom(*this, nullptr);
    return copy;
}

// Copies what all parts share; the overrides call this first and then add their own data. The
// listed mark is not copied, so a copy counts as unlisted until it is added to a dictionary
// itself.
void IDexAlignmentPart::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    SetName(other.GetName());
    SetId(other.GetId());
    SetState(other.GetState());
    m_startPoint = other.m_startPoint;
    // With a cloner the start point is swapped for the one the cloner gives for the source
    // dataset; otherwise the copy would still point at the original.
    if (cloner && m_startPoint)
        m_startPoint = cloner->CloneObjectInDataset(m_startPoint, cloner->GetSourceDataset());
    m_startStation = other.m_startStation;
    m_length = other.m_length;
}

IDexAlignmentStaEq::~IDexAlignmentStaEq() = default;

void IDexAlignmentStaEq::CopyFrom(const IDexAlignmentStaEq& other, DexDataCloner* cloner)
{
    m_set = other.m_set;
    if (cloner && m_set)
        m_set = cloner->CloneStaEquationSet(m_set);
}

DexHVAlignmentBase::~DexHVAlignmentBase() = default;

// A source of another class hands over only the fields that all parts share: the cast then gives
// null and the rest is skipped.
void DexHVAlignmentBase::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    IDexAlignmentPart::CopyFrom(other, cloner);
    const auto* alignment = dynamic_cast<const DexHVAlignmentBase*>(&other);
    if (!alignment || alignment == this)
        return;
    IDexAlignmentStaEq::CopyFrom(*alignment, cloner);
    DexAlignmentGeometry::CopyFrom(*alignment);
    // Reset first, so that a source without draw properties leaves none behind here.
    m_drawProperties.reset();
    if (alignment->m_drawProperties) {
        auto clone = alignment->m_drawProperties->Clone(cloner);
        if (auto* line = dynamic_cast<DexDrawLineProperties*>(clone.get())) {
            // Ownership is let go only after the cast succeeded. If it fails, clone still owns the
            // object and frees it, and the draw properties stay empty.
            clone.release();
            m_drawProperties.reset(line);
        }
    }
}

// --- horizontal alignment -------------------------------------------------

DexHorizontalAlignment::~DexHorizontalAlignment() = default;

std::unique_ptr<CAlntHe> DexHorizontalAlignment::CreateHorizontalElement(int index) const
{
    const IDexAlignmentObjInterface* record = GetElement(index);
    if (!record)
        return nullptr;
    // Null is returned unless the conversion ends in kConvertDone, and AppendFrom takes null as
    // failure. The second argument is false for the first record only, which has no element before
    // it.
    int status = kConvertNothing;
    auto element = MakeHorizontalElement(record, index > 0, status);
    return status == kConvertDone ? std::move(element) : nullptr;
}

void DexHorizontalAlignment::GetStartPoint(double& x, double& y) const
{
    x = 0.0;
    y = 0.0;
    if (m_elements.empty())
        return;
    // The start is that of the first record, whatever its type; for an intersection point it is
    // the position of the point itself.
    const DexPosition2D start = m_elements.front()->GetStartPoint();
    x = start.X;
    y = start.Y;
}

// Null is dropped here, so the list holds no empty entries; GetStartPoint and CopyFrom dereference
// its elements on the strength of that.
void DexHorizontalAlignment::AddElement(std::unique_ptr<IDexAlignmentObjInterface> element)
{
    if (!element)
        return;
    m_elements.push_back(std::move(element));
    SetGeometryStatus(StatusExtend);
}

IDexAlignmentObjInterface* DexHorizontalAlignment::GetElement(int index) const
{
    return GetOwnedAt(m_elements, index);
}

void DexHorizontalAlignment::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    // The base call has to come first: it brings over the maths alignment and its counts, and
    // AddElement then asks for StatusExtend. Copying a built alignment of 3 records into a new one
    // gives a count of 3, so the next lookup finds nothing left to convert and only applies the
    // start again.
    DexHVAlignmentBase::CopyFrom(other, cloner);
    const auto* alignment = dynamic_cast<const DexHorizontalAlignment*>(&other);
    if (!alignment || alignment == this)
        return;
    for (const auto& element : alignment->m_elements)
        AddElement(element->Clone());
}

// --- vertical alignment ---------------------------------------------------

DexVerticalAlignment::~DexVerticalAlignment() = default;

// Explicit vertical elements take precedence: with 4 long sections and 2 elements the count is 2,
// and the sections serve only when there are no elements. CreateVerticalElement must make the same
// choice, or an index would point into the wrong list.
int DexVerticalAlignment::GetVerticalElementCount() const
{
    return m_verticalElements.empty() ? int(m_longSections.size()) : int(m_verticalElements.size());
}

std::unique_ptr<CAlntVe> DexVerticalAlignment::CreateVerticalElement(int index) const
{
    if (!m_verticalElements.empty())
        return ConvertVerticalElement(GetVerticalElement(index));
    return ConvertLongSection(GetElement(index));
}

void DexVerticalAlignment::AddLongSection(std::unique_ptr<DexLongSection> section)
{
    m_longSections.push_back(std::move(section));
    SetGeometryStatus(StatusExtend);
}

DexLongSection* DexVerticalAlignment::GetElement(int index) const
{
    return GetOwnedAt(m_longSections, index);
}

void DexVerticalAlignment::AddVerticalElement(std::unique_ptr<DexVerticalElement> element)
{
    m_verticalElements.push_back(std::move(element));
    SetGeometryStatus(StatusExtend);
}

DexVerticalElement* DexVerticalAlignment::GetVerticalElement(int index) const
{
    return GetOwnedAt(m_verticalElements, index);
}

void DexVerticalAlignment::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    DexHVAlignmentBase::CopyFrom(other, cloner);
    const auto* alignment = dynamic_cast<const DexVerticalAlignment*>(&other);
    if (!alignment || alignment == this)
        return;
    // Both lists may hold null entries. They are copied as null, so the indexes in the copy match
    // those in the source.
    for (const auto& section : alignment->m_longSections)
        AddLongSection(section ? section->Clone() : nullptr);
    for (const auto& element : alignment->m_verticalElements)
        AddVerticalElement(element ? element->Clone() : nullptr);
}

// --- cross sections -------------------------------------------------------

DexCrossSection::DexCrossSection(DexRoadTemplate* roadTemplate) : m_templates{roadTemplate} {}

DexCrossSection::~DexCrossSection() = default;

// A part without an entry reads 0.0, the same as a stored 0.0. The key is the pointer, so the name
// of the part plays no role.
double DexCrossSection::GetObjectValue(IDexAlignmentPart* part) const
{
    const auto found = m_partValues.find(part);
    return found == m_partValues.end() ? 0.0 : found->second;
}

// Null is ignored here, whereas the constructor stores its template even if it is null; a null
// entry can therefore stand at index 0.
void DexCrossSection::AddRoadTemplate(DexRoadTemplate* roadTemplate)
{
    if (roadTemplate)
        m_templates.push_back(roadTemplate);
}

DexRoadTemplate* DexCrossSection::GetRoadTemplate(int index) const
{
    return (index >= 0 && index < GetRoadTemplateCount()) ? m_templates[std::size_t(index)] : nullptr;
}

void DexCrossSection::CopyFrom(const DexCrossSection& other, DexDataCloner* cloner)
{
    if (this == &other)
        return;
    SetName(other.GetName());
    m_station = other.m_station;
    m_side = other.m_side;
    m_isEnd = other.m_isEnd;
    m_templates.clear();
    for (DexRoadTemplate* roadTemplate : other.m_templates) {
        DexRoadTemplate* mapped = cloner ? cloner->CloneRoadTemplate(roadTemplate) : roadTemplate;
        // With a cloner, templates that come back null are left out, so later ones may move to a
        // lower index. Without one the list is copied as it is, null entry included.
        if (!cloner || mapped)
            m_templates.push_back(mapped);
    }
    m_partValues.clear();
    // The values are entered again under the mapped parts. Parts that come back null are skipped,
    // since they would all share the null key and overwrite each other.
    for (const auto& [part, value] : other.m_partValues) {
        IDexAlignmentPart* mapped = cloner ? cloner->CloneAlignmentPart(part) : part;
        if (!cloner || mapped)
            m_partValues[mapped] = value;
    }
}

DexCrossSectionSet::~DexCrossSectionSet() = default;

bool DexCrossSectionSet::AddCrossSection(std::unique_ptr<DexCrossSection> section)
{
    if (!section)
        return false;
    // Names are collected only at this moment: a template added to the section later is not
    // entered. Two templates of the same name make one entry.
    if (m_createMap)
        for (int i = 0; i < section->GetRoadTemplateCount(); ++i)
            // The first template may be none: it has no name to enter.
            if (const DexRoadTemplate* roadTemplate = section->GetRoadTemplate(i))
                m_templateNames[roadTemplate->GetName()] = 0;
    m_sections.push_back(std::move(section));
    return true;
}

DexCrossSection* DexCrossSectionSet::GetCrossSection(int index) const
{
    return GetOwnedAt(m_sections, index);
}

void DexCrossSectionSet::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    IDexAlignmentPart::CopyFrom(other, cloner);
    const auto* set = dynamic_cast<const DexCrossSectionSet*>(&other);
    if (!set || set == this)
        return;
    // Has to be set before the sections are added, because AddCrossSection reads it to decide
    // whether to collect template names.
    m_createMap = set->m_createMap;
    for (const auto& section : set->m_sections) {
        // The null template is just a start value; CopyFrom clears the list before it fills it.
        auto copy = std::make_unique<DexCrossSection>(nullptr);
        copy->CopyFrom(*section, cloner);
        AddCrossSection(std::move(copy));
    }
}

// --- road strings ---------------------------------------------------------

DexRoadStringPair::~DexRoadStringPair() = default;

// The pair refers to its two alignments by pointer. Without a cloner the copy names the same two;
// with one it takes whatever the cloner returns.
std::unique_ptr<DexRoadStringPair> DexRoadStringPair::Clone(DexDataCloner* cloner) const
{
    if (!cloner)
        return std::make_unique<DexRoadStringPair>(m_horizontal, m_vertical);
    return std::make_unique<DexRoadStringPair>(cloner->CloneAlignmentPart(m_horizontal),
                                               cloner->CloneAlignmentPart(m_vertical));
}

DexRoadString::~DexRoadString() = default;

std::unique_ptr<DexRoadString> DexRoadString::Clone(DexDataCloner* cloner) const
{
    auto copy = std::make_unique<DexRoadString>();
    copy->SetName(GetName());
    copy->m_staStart = m_staStart;
    copy->m_length = m_length;
    // Pairs can be dereferenced unchecked, since AddPair lets no null into the list.
    for (const auto& pair : m_pairs)
        copy->AddPair(pair->Clone(cloner));
    return copy;
}

void DexRoadString::AddPair(std::unique_ptr<DexRoadStringPair> pair)
{
    if (!pair) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, NoPairLine);
        return;
    }
    m_pairs.push_back(std::move(pair));
}

DexRoadStringPair* DexRoadString::GetPair(int index) const
{
    return GetOwnedAt(m_pairs, index);
}

DexRoadStringSet::~DexRoadStringSet() = default;

// Null is reported and not stored, which lets CopyFrom clone the strings without a check.
void DexRoadStringSet::AddRoadString(std::unique_ptr<DexRoadString> roadString)
{
    if (!roadString) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, NoRoadStringLine);
        return;
    }
    m_strings.push_back(std::move(roadString));
}

DexRoadString* DexRoadStringSet::GetRoadString(int index) const
{
    return GetOwnedAt(m_strings, index);
}

void DexRoadStringSet::CopyFrom(const IDexAlignmentPart& other, DexDataCloner* cloner)
{
    IDexAlignmentPart::CopyFrom(other, cloner);
    const auto* set = dynamic_cast<const DexRoadStringSet*>(&other);
    if (!set || set == this)
        return;
    for (const auto& roadString : set->m_strings)
        AddRoadString(roadString->Clone(cloner));
}

// --- dictionary -----------------------------------------------------------

DexAlignmentPartsDictionary::~DexAlignmentPartsDictionary() = default;

// The range test guards the array of lists for the functions that go through here. Null means a
// wrong kind and is already reported, while a valid kind without parts gives an empty list.
const std::vector<std::unique_ptr<IDexAlignmentPart>>* DexAlignmentPartsDictionary::List(int kind) const
{
    if (kind < 0 || kind >= IDexAlignmentPart::KindCount) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, WrongKindLine);
        return nullptr;
    }
    return &m_parts[kind];
}

// Takes over the part. One of an unknown kind is reported and destroyed on return, as nothing else
// owns it any more.
void DexAlignmentPartsDictionary::AddPart(std::unique_ptr<IDexAlignmentPart> part)
{
    if (!part) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, NoPartLine);
        return;
    }
    const int kind = part->GetPartKind();
    if (kind < 0 || kind >= IDexAlignmentPart::KindCount) {
        jov_logging::DbgChk(IEAlignmentPartsDictionarySource, WrongKindLine);
        return;
    }
    // From here on a rename of the part is counted.
    part->MarkListed();
    m_parts[kind].push_back(std::move(part));
}

// An unknown kind gives -1, which keeps it apart from the 0 of a valid kind without parts.
int DexAlignmentPartsDictionary::GetPartCount(int kind) const
{
    const auto* list = List(kind);
    return list ? int(list->size()) : -1;
}

IDexAlignmentPart* DexAlignmentPartsDictionary::GetPart(int kind, int index) const
{
    const auto* list = List(kind);
    return list ? GetOwnedAt(*list, index) : nullptr;
}

IDexAlignmentPart* DexAlignmentPartsDictionary::FindPart(int kind, const jov_text::CJovStringW& name) const
{
    const auto* list = List(kind);
    if (!list)
        return nullptr;
    // The lookup for the kind is handed the current list with each search and answers with a
    // position in it, or a negative number if no part has the name.
    const std::ptrdiff_t found = m_names[kind].Find(*list, name);
    return found < 0 ? nullptr : (*list)[std::size_t(found)].get();
}

std::unique_ptr<IDexAlignmentPart> CreateAlignmentPart(int kind)
{
    switch (kind) {
    case IDexAlignmentPart::KindHorizontal:
        return std::make_unique<DexHorizontalAlignment>();
    case IDexAlignmentPart::KindVertical:
        return std::make_unique<DexVerticalAlignment>();
    case IDexAlignmentPart::KindCrossSectionSet:
        // The flag is provisional: CopyFrom replaces it by that of the source set.
        return std::make_unique<DexCrossSectionSet>(false);
    case IDexAlignmentPart::KindRoadStringSet:
        return std::make_unique<DexRoadStringSet>();
    default:
        return nullptr;
    }
}

} // namespace jov::ie
