/*
 * Holds road templates as ordered segments plus a cut and a fill slope, and a dictionary that
 * finds templates by id. Segment positions are cumulative, so the size of one segment comes from
 * the difference to its predecessor, which Step computes. ConvertLastSegmentToSlope uses those
 * differences to replace the final segment with a slope. Indexed pairs accept only 0 and 1; other
 * indexes read 0 and are not stored.
 */
#include "ieObjects/IERoadTemplate.h"

#include "ieObjects/IEIndexedValues.h"

#include <cmath>

namespace jov::ie {

namespace {

// A last segment with less height change than this is level.
constexpr double kLevel = 1e-12;

bool IsPair(int index)
{
    return index == 0 || index == 1;
}

} // namespace

DexTemplateSegment::~DexTemplateSegment() = default;

void DexTemplateSegment::SetPosition(int index, double value)
{
    if (IsPair(index))
        m_position[index] = value;
}

double DexTemplateSegment::GetPosition(int index) const
{
    return IsPair(index) ? m_position[index] : 0.0;
}

DexRoadTemplate::~DexRoadTemplate() = default;

void DexRoadTemplate::SetSlope(int index, double value)
{
    if (IsPair(index))
        m_slopes[index] = value;
}

double DexRoadTemplate::GetSlope(int index) const
{
    return IsPair(index) ? m_slopes[index] : 0.0;
}

void DexRoadTemplate::AddSegment(std::unique_ptr<DexTemplateSegment> segment)
{
    if (segment)
        m_segments.push_back(std::move(segment));
}

DexTemplateSegment* DexRoadTemplate::GetSegment(int index) const
{
    return GetOwnedAt(m_segments, index);
}

double DexRoadTemplate::Step(int index, int position) const
{
    const DexTemplateSegment* segment = GetSegment(index);
    if (!segment)
        return 0.0;
    // The first segment has no predecessor and is measured from zero.
    const DexTemplateSegment* before = GetSegment(index - 1);
    return segment->GetPosition(position) - (before ? before->GetPosition(position) : 0.0);
}

void DexRoadTemplate::ConvertLastSegmentToSlope()
{
    const int last = GetSegmentCount() - 1;
    if (last < 0)
        return;
    const double dh = Step(last, DexTemplateSegment::Height);
    const double dx = Step(last, DexTemplateSegment::Offset);
    // This test also keeps the division below from a zero height change.
    if (dh >= -kLevel && dh <= kLevel) {
        SetSlope(Fill, 0.0);
    } else {
        // The slope is offset per unit of height. From offset 5, height 0 to offset 8, height 1.5
        // the ratio is 3 / 1.5 = 2, giving cut 2; with height -1.5 it is -2, giving fill 2. The
        // other slope keeps its value.
        const double ratio = dx / dh;
        SetSlope(ratio > 0.0 ? Cut : Fill, std::abs(ratio));
    }
    m_segments.pop_back();
}

void DexRoadTemplate::CopyFrom(const DexRoadTemplate& other)
{
    if (this == &other)
        return;
    m_auxIndex = other.m_auxIndex;
    SetName(other.GetName());
    SetId(other.GetId());
    // Segments are appended to those already here. AddSegment refuses null, so each one can be
    // cloned unchecked.
    for (const auto& segment : other.m_segments)
        m_segments.push_back(segment->Clone());
    for (int i : {Cut, Fill})
        SetSlope(i, other.GetSlope(i));
}

DexRoadTemplatesDictionary::~DexRoadTemplatesDictionary()
{
    m_superseded.clear();
    m_entries.clear();
}

DexRoadTemplate* DexRoadTemplatesDictionary::FindEntry(const jov_text::CJovStringW& id) const
{
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : found->second.get();
}

void DexRoadTemplatesDictionary::AddTemplate(std::unique_ptr<DexRoadTemplate> roadTemplate)
{
    if (!roadTemplate)
        return;
    if (roadTemplate->GetId().IsEmpty())
        roadTemplate->SetId(roadTemplate->GetName());
    auto& entry = m_entries[roadTemplate->GetId()];
    // A template replaced under the same id is kept alive, so pointers handed out by FindEntry
    // stay valid until the dictionary is destroyed; lookups then find the newer one.
    if (entry)
        m_superseded.push_back(std::move(entry));
    entry = std::move(roadTemplate);
}

} // namespace jov::ie
