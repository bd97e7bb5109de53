#include "ieObjects/IESurface.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEOwnedRecord.h"

#include "jovsys/jov_logging.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cwctype>

namespace jov::ie {

namespace {

constexpr const char* IESurfaceSource = "IESurface";
constexpr int LeafCapacity = 16;

bool IsSpace(char16_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

} // namespace

DexBreakline::DexBreakline(const jov_text::CJovStringW& surfaceName, bool referenceMode)
    : DexPolyLine(referenceMode), m_surfaceName(surfaceName)
{
}

DexBreakline::DexBreakline(int kind, bool referenceMode) : DexPolyLine(referenceMode), m_kind(kind) {}

DexBreakline::~DexBreakline() = default;

void DexBreakline::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexPolyLine::CopyFrom(source, cloner);
    if (const auto* breakline = dynamic_cast<const DexBreakline*>(&source)) {
        m_kind = breakline->m_kind;
        m_surfaceName = breakline->m_surfaceName;
    }
}

void DexBreakline::CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexPolyLine::CopyAttributesFrom(source, cloner);
    if (const auto* breakline = dynamic_cast<const DexBreakline*>(&source)) {
        m_kind = breakline->m_kind;
        m_surfaceName = breakline->m_surfaceName;
    }
}

void DexBreakline::SetKind(int kind)
{
    m_kind = kind;
    if (kind == KindBorder || kind == KindHole)
        SetClosed(true);
}

void DexBreakline::SetAreaDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties)
{
    ReplaceOwned(m_areaDrawProperties, std::move(properties));
}

std::unique_ptr<DexPolyLine> DexBreakline::MakeEmpty(bool referenceMode) const
{
    return std::make_unique<DexBreakline>(m_surfaceName, referenceMode);
}

DexSurface::DexSurface() : m_pointIndex(this, LeafCapacity) {}

DexSurface::~DexSurface()
{
    Clear();
}

void DexSurface::SetName(const jov_text::CJovStringW& name)
{
    const std::u16string_view text = name.View();
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    if (begin == 0 && end == text.size())
        IDexNameInterface::SetName(name);
    else
        IDexNameInterface::SetName(jov_text::CJovStringW(text.substr(begin, end - begin)));
}

void DexSurface::IndexPoint(std::int32_t index)
{
    const DexPosition3D& point = m_points[std::size_t(index)];
    // An unset or infinite coordinate would grow the tree without end.
    if (!IsValueSet(point.X) || !IsValueSet(point.Y) || !IsValueSet(point.Z))
        return;
    if (!m_pointIndex.Insert(index))
        jov_logging::DbgChk(IESurfaceSource, __LINE__);
}

std::int32_t DexSurface::AddPoint(const DexPosition3D& point)
{
    const auto index = std::int32_t(m_points.size());
    m_points.push_back(point);
    IndexPoint(index);
    return index;
}

void DexSurface::AddBreakline(const boost::shared_ptr<DexBreakline>& breakline)
{
    if (!breakline)
        return;
    std::vector<DexPolyLine*> pieces;
    auto created = breakline->SplitAtReturns(pieces);
    m_breaklines.push_back(breakline);
    for (auto& piece : created)
        m_breaklines.emplace_back(static_cast<DexBreakline*>(piece.release()));
}

boost::shared_ptr<DexBreakline> DexSurface::GetBreakline(std::int32_t index) const
{
    return (index >= 0 && index < GetBreaklineCount()) ? m_breaklines[std::size_t(index)]
                                                        : boost::shared_ptr<DexBreakline>();
}

void DexSurface::ReservePoints(std::int32_t count)
{
    if (count > 0)
        m_points.reserve(std::size_t(count));
}

void DexSurface::ReserveTriangles(std::int32_t count)
{
    if (count > 0)
        m_triangles.reserve(std::size_t(count));
}

void DexSurface::ResizePoints(std::int32_t count)
{
    count = std::max<std::int32_t>(count, 0);
    const bool shorter = count < GetPointCount();
    m_points.resize(std::size_t(count));
    if (!shorter)
        return;
    // The index must not keep the indices of points that are gone.
    m_pointIndex.Clear();
    for (std::int32_t i = 0; i < count; ++i)
        IndexPoint(i);
}

void DexSurface::ResizeTriangles(std::int32_t count)
{
    m_triangles.resize(std::size_t(std::max<std::int32_t>(count, 0)));
}

void DexSurface::Clear()
{
    m_triangles.clear();
    m_points.clear();
    m_breaklines.clear();
    m_pointIndex.Clear();
}

void DexSurface::DropHiddenTriangles()
{
    m_triangles.erase(std::remove_if(m_triangles.begin(), m_triangles.end(),
                                     [](const DexTriangle& triangle) { return !triangle.Visible; }),
                      m_triangles.end());
}

void DexSurface::SetDrawLineProperties(std::unique_ptr<DexDrawLineProperties> properties)
{
    ReplaceOwned(m_drawLineProperties, std::move(properties));
}

void DexSurface::SetDrawAreaProperties(std::unique_ptr<DexDrawAreaProperties> properties)
{
    ReplaceOwned(m_drawAreaProperties, std::move(properties));
}

void DexSurface::CopyFrom(const DexSurface& other, DexDataCloner* cloner)
{
    if (&other == this)
        return;
    Clear();
    SetName(other.GetName());
    SetId(other.GetId());
    m_creationTime = other.m_creationTime;
    m_triangles = other.m_triangles;
    m_points.reserve(other.m_points.size());
    for (const DexPosition3D& point : other.m_points)
        AddPoint(point);
    for (const auto& breakline : other.m_breaklines) {
        if (!cloner) {
            AddBreakline(breakline);
            continue;
        }
        auto copy = boost::make_shared<DexBreakline>(breakline->GetKind(), breakline->IsReferenceMode());
        copy->CopyFrom(*breakline, cloner);
        AddBreakline(copy);
    }
    if (other.m_layer)
        m_layer = cloner ? cloner->CloneLayer(other.m_layer) : other.m_layer;
    if (other.m_drawLineProperties)
        m_drawLineProperties = CloneDrawPropertiesAs(*other.m_drawLineProperties, cloner);
    if (other.m_drawAreaProperties)
        m_drawAreaProperties = CloneDrawPropertiesAs(*other.m_drawAreaProperties, cloner);
}

} // namespace jov::ie
