#include "ieObjects/IEPolyLine.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEOwnedRecord.h"

#include "jovsys/jov_logging.h"

#include <algorithm>

namespace jov::ie {

namespace {

constexpr const char* IEPolyLineSource = "IEObjects";
constexpr int GeodeticKind = 1;

// How close two stations must be to count as one vertex.
double VertexTolerance(const DexStation& station)
{
    return station.GetCoordinateKind() == GeodeticKind ? 9e-10 : 1e-4;
}

} // namespace

DexPolyLine::DexPolyLine(bool referenceMode) : m_referenceMode(referenceMode) {}

DexPolyLine::~DexPolyLine() = default;

bool DexPolyLine::VisitPositions(DexPositionVisitor& visitor)
{
    if (m_referenceMode)
        return true;
    for (auto& vertex : m_vertices)
        if (!visitor.Visit(vertex))
            return false;
    return true;
}

void DexPolyLine::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation)
{
    for (auto& vertex : m_vertices)
        vertex.TransformWithHeight(shift, scaleX, scaleY, scaleZ, rotation);
}

void DexPolyLine::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    const auto* line = dynamic_cast<const DexPolyLine*>(&source);
    if (!line) {
        SetName(source.GetName());
        return;
    }
    if (line != this) {
        m_referenceMode = line->m_referenceMode;
        if (!line->m_referenceMode) {
            m_vertices.reserve(m_vertices.size() + line->m_vertices.size());
            for (const auto& vertex : line->m_vertices)
                AddVertex(vertex, false);
        } else if (cloner) {
            for (const auto& reference : line->m_references)
                AddReference(cloner->CloneObjectInDataset(reference.GetObject(), cloner->GetSourceDataset()),
                             reference.Bulge, false);
        } else {
            m_references = line->m_references;
        }
        m_gaps = line->m_gaps;
        m_closed = line->m_closed;
        m_lineAttribute = line->m_lineAttribute;
        m_secondAttribute = line->m_secondAttribute;
        m_profile = line->m_profile;
        m_thirdAttribute = line->m_thirdAttribute;
    }
    SetName(source.GetName());
    SetId(source.GetId());
}

void DexPolyLine::CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyAttributesFrom(source, cloner);
    SetName(source.GetName());
    SetId(source.GetId());
    if (const auto* line = dynamic_cast<const DexPolyLine*>(&source))
        m_lineAttribute = line->m_lineAttribute;
}

std::unique_ptr<DexPolyLine> DexPolyLine::MakeEmpty(bool referenceMode) const
{
    return std::make_unique<DexPolyLine>(referenceMode);
}

std::unique_ptr<DexPolyLine> DexPolyLine::CreateEmptyCopy() const
{
    auto copy = MakeEmpty(m_referenceMode);
    copy->CopyAttributesFrom(*this, nullptr);
    return copy;
}

void DexPolyLine::AddVertex(const DexStation& station, bool gap)
{
    if (!m_vertices.empty() && station.IsEqual(m_vertices.back(), VertexTolerance(station))) {
        m_vertices.back().SetBulge(station.GetBulge());
        if (!m_gaps.empty())
            m_gaps.back() = gap;
        return;
    }
    m_vertices.push_back(station);
    m_gaps.push_back(gap);
}

void DexPolyLine::AddReference(DexObject* object, double bulge, bool gap)
{
    AppendReference(DexVertexReference{object, nullptr, bulge}, gap);
}

void DexPolyLine::AddReference(const boost::shared_ptr<DexObject>& object, double bulge, bool gap)
{
    AppendReference(DexVertexReference{object.get(), object, bulge}, gap);
}

void DexPolyLine::AppendReference(DexVertexReference reference, bool gap)
{
    if (!m_references.empty() && m_references.back().GetObject() == reference.GetObject()) {
        if (!m_gaps.empty())
            m_gaps.back() = gap;
        return;
    }
    m_references.push_back(std::move(reference));
    m_gaps.push_back(gap);
}

void DexPolyLine::ReserveVertices(std::size_t count)
{
    if (m_referenceMode)
        m_references.reserve(count);
    else
        m_vertices.reserve(count);
    m_gaps.reserve(count);
}

DexStation& DexPolyLine::GetVertex(int index)
{
    if (index >= 0 && index < GetVertexCount())
        return m_vertices[std::size_t(index)];
    jov_logging::DbgChk(IEPolyLineSource, 768);
    thread_local DexStation scratch(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    scratch.Reset();
    return scratch;
}

const DexStation& DexPolyLine::GetVertex(int index) const
{
    return const_cast<DexPolyLine*>(this)->GetVertex(index);
}

DexObject* DexPolyLine::GetReferencedObject(int index) const
{
    return (index >= 0 && index < GetReferenceCount()) ? m_references[std::size_t(index)].GetObject() : nullptr;
}

double DexPolyLine::GetBulge(int index) const
{
    if (m_referenceMode)
        return (index >= 0 && index < GetReferenceCount()) ? m_references[std::size_t(index)].Bulge : 0.0;
    return GetVertex(index).GetBulge();
}

bool DexPolyLine::IsGap(int index) const
{
    return index >= 0 && std::size_t(index) < m_gaps.size() && m_gaps[std::size_t(index)];
}

int DexPolyLine::GetGapCount() const
{
    return int(std::count(m_gaps.begin(), m_gaps.end(), true));
}

void DexPolyLine::Truncate(int count)
{
    count = std::clamp(count, 0, GetPointCount());
    if (m_referenceMode)
        m_references.resize(std::size_t(count));
    else
        m_vertices.erase(m_vertices.begin() + count, m_vertices.end());
    // The flags of dropped vertices go too: they would still be counted as
    // gaps and cut the line in the wrong places.
    m_gaps.resize(std::size_t(count), false);
}

void DexPolyLine::AppendPoint(const DexPolyLine& source, int index)
{
    const auto i = std::size_t(index);
    if (source.m_referenceMode) {
        const DexVertexReference& reference = source.m_references[i];
        if (reference.Shared)
            AddReference(reference.Shared, reference.Bulge, false);
        else
            AddReference(reference.Object, reference.Bulge, false);
    } else {
        AddVertex(source.m_vertices[i], false);
    }
}

void DexPolyLine::CopyRange(int first, int last, DexPolyLine& target) const
{
    if (first >= last || last >= GetPointCount() || target.GetPointCount() != 0)
        jov_logging::DbgChk(IEPolyLineSource, 1313);
    if (first < 0 || last < first || last >= GetPointCount())
        return;
    target.ReserveVertices(std::size_t(last - first + 1));
    for (int i = first; i <= last; ++i)
        target.AppendPoint(*this, i);
}

std::unique_ptr<DexPolyLine> DexPolyLine::GetSubPolyline(int first, int last) const
{
    if (first < 0 || first >= last || last >= GetPointCount()) {
        jov_logging::DbgChk(IEPolyLineSource, 1380);
        return nullptr;
    }
    auto piece = CreateEmptyCopy();
    CopyRange(first, last, *piece);
    return piece;
}

std::unique_ptr<DexPolyLine> DexPolyLine::GetWrappedSubPolyline(int first, int count) const
{
    const int points = GetPointCount();
    if (first < 0 || first >= points || count < 2 || count > points + 1)
        return nullptr;
    auto piece = CreateEmptyCopy();
    piece->ReserveVertices(std::size_t(count));
    for (int k = 0; k < count; ++k)
        piece->AppendPoint(*this, (first + k) % points);
    return piece;
}

bool DexPolyLine::ReturnsToStart(int index) const
{
    return SamePoint(index, 0);
}

bool DexPolyLine::SamePoint(int index, int start) const
{
    if (m_referenceMode)
        return m_references[std::size_t(index)].GetObject() == m_references[std::size_t(start)].GetObject();
    const DexStation& first = m_vertices[std::size_t(start)];
    return m_vertices[std::size_t(index)].IsEqual(first, VertexTolerance(first));
}

bool DexPolyLine::MergesInto(int index, int last) const
{
    if (m_referenceMode)
        return m_references[std::size_t(index)].GetObject() == m_references[std::size_t(last)].GetObject();
    const DexStation& station = m_vertices[std::size_t(index)];
    return station.IsEqual(m_vertices[std::size_t(last)], VertexTolerance(station));
}

std::vector<std::unique_ptr<DexPolyLine>> DexPolyLine::SplitAtReturns(std::vector<DexPolyLine*>& pieces)
{
    std::vector<std::unique_ptr<DexPolyLine>> created;
    pieces.push_back(this);
    const int count = GetPointCount();
    if (count < 2)
        return created;
    int cut = 1;
    while (cut < count && !ReturnsToStart(cut))
        ++cut;
    if (cut == count)
        return created;
    m_closed = true;
    if (cut == count - 1) {
        Truncate(count - 1);
        return created;
    }

    // The later pieces are found on this line's own points first (a point
    // equal to the piece's last one would be merged into it), then each is
    // filled once with room for exactly its points.
    struct Range {
        int first;
        int last;
        bool closed;
    };
    std::vector<Range> ranges;
    int start = cut;
    int lastKept = cut;
    bool dropRest = false;
    for (int i = cut + 1; i < count && !dropRest; ++i) {
        if (MergesInto(i, lastKept))
            continue;
        lastKept = i;
        if (!SamePoint(i, start))
            continue;
        ranges.push_back({start, i - 1, true});
        int rest = i + 1;
        while (rest < count && MergesInto(rest, i))
            ++rest;
        dropRest = rest == count;
        start = i;
    }
    if (!dropRest)
        ranges.push_back({start, count - 1, false});

    const DexPolyLine* cutFrom = this;
    for (const Range& range : ranges) {
        created.push_back(cutFrom->CreateEmptyCopy());
        DexPolyLine& piece = *created.back();
        pieces.push_back(&piece);
        piece.ReserveVertices(std::size_t(range.last - range.first + 1));
        for (int i = range.first; i <= range.last; ++i)
            piece.AppendPoint(*this, i);
        piece.m_closed = piece.m_closed || range.closed;
        cutFrom = &piece;
    }
    Truncate(cut);
    return created;
}

DexArea::DexArea(bool referenceMode) : DexPolyLine(referenceMode)
{
    SetClosed(true);
}

DexArea::~DexArea() = default;

void DexArea::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexPolyLine::CopyFrom(source, cloner);
    const auto* area = dynamic_cast<const DexArea*>(&source);
    if (area && area != this && area->m_areaDrawProperties)
        m_areaDrawProperties = area->m_areaDrawProperties->Clone(cloner);
}

std::unique_ptr<DexPolyLine> DexArea::CreateEmptyCopy() const
{
    auto copy = DexPolyLine::CreateEmptyCopy();
    if (m_areaDrawProperties)
        static_cast<DexArea&>(*copy).m_areaDrawProperties = m_areaDrawProperties->Clone(nullptr);
    return copy;
}

void DexArea::SetAreaDrawProperties(std::unique_ptr<IDexDrawProperties> properties)
{
    ReplaceOwned(m_areaDrawProperties, std::move(properties));
}

std::unique_ptr<DexPolyLine> DexArea::MakeEmpty(bool referenceMode) const
{
    return std::make_unique<DexArea>(referenceMode);
}

} // namespace jov::ie
