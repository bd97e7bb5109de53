/*
 * Holds the records of one dataset and serves its plan objects through a view that is either the
 * owned object list or a derived list in which block inserts are expanded. The derived list holds
 * bare pointers to owned objects and to generated copies, so it has to be dropped before an owned
 * object is freed. SplitLines rewrites the owned list and does nothing once
 * PrepareObjectView(true) has closed it, so splitting comes before that call. PrepareObjectView
 * then selects the view that GetObjectCount, GetObject and FindObject read.
 */
#include "ieObjects/IEDataset.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IESurveyXSection.h"
#include "ieUtils/IEGeometryUtils.h"

#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

namespace jov::ie {

namespace {

// Nesting of block inserts deeper than this is taken for a loop.
constexpr int MaxBlockNesting = 100;

// The record at the index; one outside the list is reported under the
// given line.
void CheckIndex(std::size_t size, int index, int line)
{
    if (index < 0 || std::size_t(index) >= size)
        jov_logging::DbgChk("IEDataset", line);
}

// The check only reports: the result for a bad index is still whatever GetOwnedAt gives. The list
// keeps ownership of the record behind the bare pointer.
template <class T>
T* CheckedAt(const std::vector<std::unique_ptr<T>>& list, int index, int line)
{
    CheckIndex(list.size(), index, line);
    return GetOwnedAt(list, index);
}

// Hands out a share of the record, so the caller can keep it alive after the dataset has let go of
// it.
template <class T>
boost::shared_ptr<T> CheckedAt(const std::vector<boost::shared_ptr<T>>& list, int index, int line)
{
    CheckIndex(list.size(), index, line);
    return GetElementAt(list, index);
}

// Null is dropped here, which is why the loops over alignments and regions can call through each
// element without testing it.
template <class T>
void AppendOwned(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> record)
{
    if (record)
        list.push_back(std::move(record));
}

bool IsLineType(int type)
{
    return type == otPolyLine || type == otArea || type == otBreakline;
}

// Areas are missing on purpose of the rule: through IsLineType they are cut at returns like the
// other lines, but SplitLines passes over them and their gaps stay.
bool IsSplitType(int type)
{
    return type == otPolyLine || type == otBreakline;
}

// Zero counts as unset, as do NaN, the infinities and DBL_MAX; a negative finite station is taken
// as set.
bool IsUnsetStation(double station)
{
    return station == 0.0 || !std::isfinite(station) || station == DBL_MAX;
}

} // namespace

DexDataset::DexDataset(const jov_text::CJovStringW& name)
{
    SetName(name);
    // Reserves capacity only, the count stays 0. Growth past 1024 moves the unique_ptrs but not
    // the objects, so pointers in the derived list survive it.
    m_objects.reserve(1024);
}

DexDataset::~DexDataset()
{
    // The derived list goes first because it points into m_objects, which is emptied next.
    ClearDerivedObjects();
    m_objects.clear();
    m_surfaces.clear();
    m_alignments.clear();
    m_objectLists.clear();
    m_xSectionSets.clear();
    m_scanningSessions.clear();
    m_orientationJobs.clear();
    m_fieldReports.clear();
    m_regions.clear();
    m_rawData.reset();
    m_images.clear();
    m_planes.clear();
    m_stakeReports.clear();
}

void DexDataset::SetCoordinateSystem(const cs_utils::DexCoordinateSystemInfo& system)
{
    m_coordinateSystem = system;
}

void DexDataset::CopyFrom(const DexDataset& other, DexDataCloner* cloner)
{
    if (&other == this)
        return;
    SetName(other.GetName());
    m_coordinateSystem = cs_utils::DexCoordinateSystemInfo(other.m_coordinateSystem, cloner);
}

// ---- plan objects

void DexDataset::InsertObject(std::unique_ptr<DexObject> object, std::vector<std::unique_ptr<DexObject>>& list)
{
    // The object must not be null; AddObject and PiecesOf see to that. The type test is also what
    // justifies the static_cast below.
    if (!IsLineType(object->GetObjectType())) {
        list.push_back(std::move(object));
        return;
    }
    auto* line = static_cast<DexPolyLine*>(object.get());
    std::vector<DexPolyLine*> pieces;
    // The split changes the line while it is still held here; the line itself is then stored first
    // and the newly created pieces follow it, so the parts stay together in the list.
    auto created = line->SplitAtReturns(pieces);
    list.push_back(std::move(object));
    for (auto& piece : created)
        list.push_back(std::move(piece));
}

bool DexDataset::AddObject(std::unique_ptr<DexObject>& object)
{
    if (!m_acceptsObjects || !object)
        return false;
    // Only a breakline with a surface name is refused. One with an empty name goes on as an
    // ordinary object.
    if (object->GetObjectType() == otBreakline) {
        const auto* breakline = dynamic_cast<const DexBreakline*>(object.get());
        if (breakline && !breakline->GetSurfaceName().IsEmpty())
            return false;
    }
    // An expansion made before would leave the new object out of the view.
    if (!m_derivedObjects.empty())
        ResetView();
    // The caller's pointer is moved from here, so it is null after success and untouched after
    // each refusal above.
    InsertObject(std::move(object), m_objects);
    return true;
}

void DexDataset::ResetView()
{
    ClearDerivedObjects();
    m_view = View::Objects;
}

void DexDataset::DropFromObjectLists(const DexObject* object)
{
    for (const auto& list : m_objectLists)
        list->RemoveObject(object);
}

bool DexDataset::RemoveObject(int index)
{
    // The index counts m_objects even while the derived view is active. An index used with
    // GetObject may then mean a different object; GetOwnObject uses the same numbering as this
    // method.
    if (!m_acceptsObjects || index < 0 || std::size_t(index) >= m_objects.size())
        return false;
    // A derived view may point at the object: it is rebuilt by the next
    // preparation rather than left pointing at freed memory.
    ResetView();
    // The object lists are told while the pointer still refers to a live object, since the erase
    // below deletes it.
    DropFromObjectLists(m_objects[std::size_t(index)].get());
    m_objects.erase(m_objects.begin() + index);
    return true;
}

int DexDataset::GetObjectCount() const
{
    return m_view == View::Objects ? int(m_objects.size()) : int(m_derivedObjects.size());
}

DexObject* DexDataset::GetObject(int index) const
{
    // Either way the pointer is borrowed. One to a generated object is valid only until the
    // derived list is cleared.
    if (m_view == View::Objects)
        return GetOwnedAt(m_objects, index);
    return GetElementAt(m_derivedObjects, index);
}

DexObject* DexDataset::GetOwnObject(int index) const
{
    return GetOwnedAt(m_objects, index);
}

DexObject* DexDataset::FindObject(const jov_text::CJovStringW& name, int objectType) const
{
    // The search follows the view: after an expansion it finds the generated copies, and the
    // top-level inserts they came from are no longer among the candidates.
    const int count = GetObjectCount();
    for (int i = 0; i < count; ++i) {
        DexObject* object = GetObject(i);
        if (object && object->GetName().View() == name.View()
            && (objectType == -1 || object->GetObjectType() == objectType))
            return object;
    }
    return nullptr;
}

// ---- alignments

void DexDataset::AddAlignment(std::unique_ptr<DexAlignment> alignment)
{
    AppendOwned(m_alignments, std::move(alignment));
}

DexAlignment* DexDataset::GetAlignment(int index) const
{
    return GetOwnedAt(m_alignments, index);
}

DexAlignment* DexDataset::FindAlignmentByName(const jov_text::CJovStringW& name) const
{
    for (const auto& alignment : m_alignments)
        if (alignment->GetName().View() == name.View())
            return alignment.get();
    return nullptr;
}

int DexDataset::CountAlignments(int state) const
{
    if (state == IDexStateInterface::StateUndefined)
        return int(m_alignments.size());
    return int(std::count_if(m_alignments.begin(), m_alignments.end(),
                             [state](const auto& alignment) { return alignment->GetState() == state; }));
}

// With a horizontal alignment starting at 1000, a start station of 0 becomes 1000, while one of
// 250 is kept. Alignments without a horizontal part are left alone.
void DexDataset::UpdateAlignmentStartStations()
{
    for (const auto& alignment : m_alignments) {
        IDexAlignmentPart* horizontal = alignment->GetHorizontalAlignment();
        if (horizontal && IsUnsetStation(alignment->GetStartStation()))
            alignment->SetStartStation(horizontal->GetStartStation());
    }
}

// ---- other records

void DexDataset::AddSurface(std::unique_ptr<DexSurface> surface) { AppendOwned(m_surfaces, std::move(surface)); }
DexSurface* DexDataset::GetSurface(int index) const { return GetOwnedAt(m_surfaces, index); }

void DexDataset::SetRawData(std::unique_ptr<DexRawData> rawData)
{
    // The raw data held before is deleted; passing null just removes it.
    m_rawData = std::move(rawData);
}

bool DexDataset::AddObjectList(std::unique_ptr<DexObjectList>& list)
{
    if (!list)
        return false;
    // Names are kept unique by this comparison at insertion alone; it is exact.
    for (const auto& held : m_objectLists)
        if (held->GetName().View() == list->GetName().View())
            return false;
    m_objectLists.push_back(std::move(list));
    return true;
}

DexObjectList* DexDataset::GetObjectList(int index) const { return GetOwnedAt(m_objectLists, index); }

void DexDataset::AddSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet> set)
{
    AppendOwned(m_xSectionSets, std::move(set));
}
DexSurveyXSectionSet* DexDataset::GetSurveyXSectionSet(int index) const { return GetOwnedAt(m_xSectionSets, index); }

void DexDataset::AddScanningSession(std::unique_ptr<DexScanningSession> session)
{
    AppendOwned(m_scanningSessions, std::move(session));
}
DexScanningSession* DexDataset::GetScanningSession(int index) const { return GetOwnedAt(m_scanningSessions, index); }

void DexDataset::AddOrientationJob(std::unique_ptr<DexOrientationJob> job)
{
    AppendOwned(m_orientationJobs, std::move(job));
}
DexOrientationJob* DexDataset::GetOrientationJob(int index) const { return GetOwnedAt(m_orientationJobs, index); }

void DexDataset::AddStakeReport(const boost::shared_ptr<DexStakeReport>& report)
{
    if (report)
        m_stakeReports.push_back(report);
}
boost::shared_ptr<DexStakeReport> DexDataset::GetStakeReport(int index) const
{
    return CheckedAt(m_stakeReports, index, 1359);
}

void DexDataset::AddFieldReport(std::unique_ptr<DexFieldReport> report)
{
    AppendOwned(m_fieldReports, std::move(report));
}
DexFieldReport* DexDataset::GetFieldReport(int index) const { return CheckedAt(m_fieldReports, index, 1407); }

void DexDataset::AddRegion(std::unique_ptr<DexRegion> region) { AppendOwned(m_regions, std::move(region)); }
DexRegion* DexDataset::GetRegion(int index) const { return CheckedAt(m_regions, index, 1430); }

DexRegion* DexDataset::FindRegionByName(const jov_text::CJovStringW& name) const
{
    for (const auto& region : m_regions)
        if (region->GetName().View() == name.View())
            return region.get();
    return nullptr;
}

bool DexDataset::AddImage(const boost::shared_ptr<DexBackgroundImage>& image)
{
    // Validity is tested only on entry, not again when the image is read.
    if (!image || !image->IsValid())
        return false;
    m_images.push_back(image);
    return true;
}
boost::shared_ptr<DexBackgroundImage> DexDataset::GetImage(int index) const
{
    return CheckedAt(m_images, index, 1548);
}

bool DexDataset::AddPlane(const boost::shared_ptr<DexPlane>& plane)
{
    if (!plane)
        return false;
    m_planes.push_back(plane);
    return true;
}
boost::shared_ptr<DexPlane> DexDataset::GetPlane(int index) const { return CheckedAt(m_planes, index, 1462); }

// ---- export preparation

std::vector<std::unique_ptr<DexPolyLine>> DexDataset::PiecesOf(const DexPolyLine& line)
{
    struct Piece {
        int first;
        int count;
    };
    // Segment k runs from point k to point k + 1, and segment n - 1 is the closing one. With fewer
    // than two points the loop does not run and no piece results.
    const int n = line.GetPointCount();
    std::vector<Piece> pieces;
    int start = -1;
    for (int k = 0; k + 1 < n; ++k) {
        if (line.IsGap(k)) {
            // The gap starts at point k, which still ends the piece before it. For 5 points with a
            // gap at 2 the pieces are {0, 3} and, after the loop, {3, 2}.
            if (start >= 0)
                pieces.push_back({start, k - start + 1});
            start = -1;
        } else if (start < 0) {
            start = k;
        }
    }
    if (start >= 0)
        pieces.push_back({start, n - start});

    // A closed line also runs from its last point back to its first unless
    // that segment is a gap: the pieces on either side of it are one.
    if (line.IsClosed() && n >= 2 && !line.IsGap(n - 1)) {
        const bool endsAtLast = !pieces.empty() && pieces.back().first + pieces.back().count == n;
        const bool startsAtFirst = !pieces.empty() && pieces.front().first == 0;
        if (endsAtLast && startsAtFirst && pieces.size() > 1) {
            // For the 5 points above, closed, {3, 2} and {0, 3} become {3, 5}: points 3, 4, 0, 1,
            // 2. A piece may thus run past the last point, which is why the wrapping sub-polyline
            // call is used below.
            pieces.front() = {pieces.back().first, pieces.back().count + pieces.front().count};
            pieces.pop_back();
        } else if (endsAtLast) {
            // The last piece takes in the first point again: 4 points with a gap at 0 give {1, 3},
            // which becomes {1, 4}, points 1, 2, 3, 0.
            ++pieces.back().count;
        } else if (startsAtFirst) {
            // The first piece is begun one point earlier, at the last point: 4 points with a gap
            // at 2 give {0, 3}, which becomes {3, 4}, points 3, 0, 1, 2.
            pieces.front() = {n - 1, pieces.front().count + 1};
        } else {
            // Both neighbours of the closing segment are gaps, so it forms a piece of its own:
            // with 4 points and gaps at 0 and 2 this adds {3, 2} beside {1, 2}.
            pieces.push_back({n - 1, 2});
        }
    }

    std::vector<std::unique_ptr<DexPolyLine>> lines;
    lines.reserve(pieces.size());
    for (const Piece& piece : pieces)
        if (auto made = line.GetWrappedSubPolyline(piece.first, piece.count))
            lines.push_back(std::move(made));
    return lines;
}

void DexDataset::SplitLines()
{
    if (!m_acceptsObjects)
        return;
    // Removing one line at a time would move the rest of the list each
    // time: the lines to go are marked, their pieces gathered in the order
    // the walk makes them, and the list is compacted once.
    std::vector<std::unique_ptr<DexObject>> added;
    std::vector<bool> removed;
    // Walking from the back puts the pieces of later lines first: if the lines at 2 and 5 are
    // split, those of 5 precede those of 2, and both follow all the kept objects.
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        DexObject* object = m_objects[i].get();
        if (!IsSplitType(object->GetObjectType()))
            continue;
        const auto& line = static_cast<const DexPolyLine&>(*object);
        const int gaps = line.GetGapCount();
        if (gaps == 0)
            continue;
        // A line with as many gaps as points has nothing to draw: no pieces are made, but it is
        // still marked for removal.
        if (gaps < line.GetPointCount())
            for (auto& piece : PiecesOf(line))
                InsertObject(std::move(piece), added);
        // The marks are sized on first use, so an empty vector also means that no line has to go,
        // and the view and lists are then left as they are.
        if (removed.empty())
            removed.resize(m_objects.size(), false);
        removed[i] = true;
    }
    if (removed.empty())
        return;
    // Must come before the objects are freed below, as the derived list may point at the lines
    // being removed.
    ResetView();
    // The object lists forget the removed lines in one walk each.
    std::unordered_set<const IDexObjInterface*> dropped;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (removed[i])
            dropped.insert(m_objects[i].get());
    for (const auto& list : m_objectLists)
        list->RemoveObjects(dropped);
    // Kept objects slide down in their old order. Until the first removal kept equals i, and
    // moving a unique_ptr onto itself leaves it holding its object.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (removed[i]) {
            m_objects[i].reset();
        } else {
            m_objects[kept++] = std::move(m_objects[i]);
        }
    }
    m_objects.resize(kept);
    for (auto& piece : added)
        m_objects.push_back(std::move(piece));
}

void DexDataset::PrepareObjectView(bool keepBlocks)
{
    // Keeping blocks makes AddObject, RemoveObject and SplitLines refuse work until a later call
    // with keepBlocks false opens the dataset again. The derived list is not cleared, only put out
    // of view.
    m_acceptsObjects = !keepBlocks;
    if (keepBlocks) {
        m_view = View::Objects;
        return;
    }
    // A filled list is taken as current, which relies on changes to m_objects having dropped it
    // through ResetView.
    if (!m_derivedObjects.empty()) {
        m_view = View::Derived;
        return;
    }
    const bool hasInserts = std::any_of(m_objects.begin(), m_objects.end(), [](const auto& object) {
        return object->GetObjectType() == otBlockInsert;
    });
    // Without inserts both lists would be equal, so the object list serves directly.
    if (!hasInserts) {
        m_view = View::Objects;
        return;
    }
    ClearDerivedObjects();
    // The walk keeps the order of m_objects: the objects of an insert stand where the insert
    // stood, and other objects are shared by pointer, not copied.
    for (const auto& object : m_objects) {
        if (object->GetObjectType() == otBlockInsert)
            ExpandBlockInsert(static_cast<const DexBlockInsert&>(*object));
        else
            m_derivedObjects.push_back(object.get());
    }
    m_view = View::Derived;
}

int DexDataset::ExpandBlockInsert(const DexBlockInsert& insert)
{
    // This entry neither clears the derived list nor switches the view; PrepareObjectView does
    // both around its calls.
    std::set<const DexBlockDefinition*> open;
    return ExpandBlockInsert(insert, open, 0);
}

int DexDataset::ExpandBlockInsert(const DexBlockInsert& insert, std::set<const DexBlockDefinition*>& open, int depth)
{
    const boost::shared_ptr<DexBlockDefinition> definition = insert.GetBlockDefinition();
    if (!definition)
        return 0;
    // A block that inserts itself, directly or further down, would never end.
    if (depth >= MaxBlockNesting || !open.insert(definition.get()).second) {
        jov_logging::DbgChk("IEDataset", __LINE__, "block insert nested in itself");
        return 0;
    }
    const double sx = insert.GetScale(0);
    const double sy = insert.GetScale(1);
    // Height has no scale of its own here and takes the larger of the two: 2 and 3 give 3.
    const double sz = std::max(sx, sy);
    const double rotation = insert.GetRotation();
    const DexPosition3D& origin = insert.GetStation();
    const bool uniform = sx == sy;
    DexLayer* layer = insert.GetLayer();
    const bool layerByCode = insert.IsLayerByCode();

    // Copies refer to the records of this dataset's own document, which
    // outlives the derived list.
    int added = 0;
    const int count = definition->GetObjectCount();
    for (int i = 0; i < count; ++i) {
        const boost::shared_ptr<DexObject> object = definition->GetObject(unsigned(i));
        if (!object)
            continue;
        const int type = object->GetObjectType();
        if (type == otBlockInsert) {
            // The shared definition never changes: a copy of the nested
            // insert is placed by this insert and expanded.
            std::unique_ptr<DexObject> nested = object->Clone();
            if (!nested)
                continue;
            // Layer and by-block drawing are handed to the nested insert before it is expanded, so
            // they carry down through each level. The transform places it in the outer insert's
            // frame, and the recursion then reads the combined placement from it.
            nested->SetLayer(layer, layerByCode);
            CopyDrawProperties(*nested, insert);
            nested->Transform(origin, sx, sy, sz, rotation);
            // The nested copy enters neither list and is deleted after this pass; only the objects
            // made from it remain.
            added += ExpandBlockInsert(static_cast<const DexBlockInsert&>(*nested), open, depth + 1);
            continue;
        }
        std::unique_ptr<DexObject> copy;
        // Unequal scales turn a circle into an ellipse: radius 1 scaled by 2 and 1 is no longer a
        // circle. Arcs and circles are therefore turned into polylines first, in block
        // coordinates, and the transform below stretches the points.
        if (uniform || (type != otArc && type != otCircle)) {
            copy = object->Clone();
        } else {
            auto line = std::make_unique<DexPolyLine>(false);
            const DexPosition3D normal(0.0, 0.0, 1.0);
            if (type == otArc)
                ApproximateArc(static_cast<const DexArc&>(*object), normal, m_coordinateSystem, *line);
            else
                ApproximateCircle(static_cast<const DexCircle&>(*object), normal, m_coordinateSystem, *line);
            copy = std::move(line);
        }
        if (!copy)
            continue;
        copy->SetGenerated(true);
        copy->SetLayer(layer, layerByCode);
        copy->Transform(origin, sx, sy, sz, rotation);
        CopyDrawProperties(*copy, insert);
        // The bare pointer is taken before the move empties copy. The object's address does not
        // change with its owner, so the pointer stays good while m_generatedObjects holds it.
        m_derivedObjects.push_back(copy.get());
        m_generatedObjects.push_back(std::move(copy));
        ++added;
    }
    // Closing the definition lets the same block be used again side by side: A may insert B twice,
    // while B inserting A inside A is stopped.
    open.erase(definition.get());
    return added;
}

void DexDataset::CopyDrawProperties(DexObject& copy, const DexObject& insert) const
{
    const IDexDrawProperties* own = copy.GetDrawProperties();
    const IDexDrawProperties* block = insert.GetDrawProperties();
    if (!own || !block)
        return;
    // The changes are made on a clone that replaces the copy's properties only at the end, so an
    // early return leaves the copy as it was.
    std::unique_ptr<IDexDrawProperties> clone = own->Clone(nullptr);
    if (!clone) {
        jov_logging::DbgChk("IEDataset", 1848);
        return;
    }
    DexColor color{};
    // Where the insert has no colour to give, the copy stays "by block"; dash style and width
    // below follow the same rule.
    if (clone->IsColorByBlock() && block->GetColor(color))
        clone->SetColor(color);
    auto* line = dynamic_cast<DexDrawLineProperties*>(clone.get());
    const auto* blockLine = dynamic_cast<const DexDrawLineProperties*>(block);
    // Dash style and width are passed on only if both sides have line properties; otherwise the
    // colour alone is.
    if (line && blockLine) {
        DexDashStyle dash{};
        if (line->IsDashStyleByBlock() && blockLine->GetDashStyle(dash))
            line->SetDashStyle(dash);
        std::uint8_t width = 0;
        if (line->IsWidthByBlock() && blockLine->GetWidth(width))
            line->SetWidth(width);
    }
    copy.SetDrawProperties(std::move(clone));
}

void DexDataset::ClearDerivedObjects()
{
    // The pointers are emptied before the objects they refer to are freed. Ordinary objects are
    // untouched, as m_objects owns them.
    m_derivedObjects.clear();
    m_generatedObjects.clear();
    if (m_view == View::Derived)
        m_view = View::Objects;
}

} // namespace jov::ie
