/*
 * Stores a region's boundary, bounds and drawing properties and copies whole regions. CopyFrom
 * takes the plain values first and then settles the links to layer, alignment and surfaces, either
 * sharing the source's pointers or asking the cloner for counterparts. The region owns its bounds
 * and drawing properties, while those links are plain pointers.
 */
#include "ieObjects/IERegion.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEOwnedRecord.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

DexRegion::~DexRegion() = default;

const DexPositionWithBulge& DexRegion::GetVertex(int index) const
{
    if (index >= 0 && index < GetVertexCount())
        return m_vertices[std::size_t(index)];
    jov_logging::DbgChk("IERegion", __LINE__);
    // Static because a reference is returned, which must outlive the call.
    static const DexPositionWithBulge zero(0.0, 0.0, 0.0, 0.0);
    return zero;
}

void DexRegion::SetDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties)
{
    ReplaceOwned(m_drawProperties, std::move(properties));
}

// The new bound is built before the old one is released, so passing the region's own current bound
// works.
void DexRegion::SetBound(bool start, const DexRegionBound& bound)
{
    (start ? m_startBound : m_endBound) = std::make_unique<DexRegionBound>(bound);
}

void DexRegion::CopyFrom(const DexRegion& source, DexDataCloner* cloner)
{
    // Copying onto itself would append the vertex list to itself from iterators that the insertion
    // may invalidate.
    if (&source == this)
        return;
    SetId(source.GetId());
    SetName(source.GetName());
    m_regionType = source.m_regionType;
    m_plot = source.m_plot;
    m_discoverable = source.m_discoverable;
    m_vertices.insert(m_vertices.end(), source.m_vertices.begin(), source.m_vertices.end());
    // A bound missing in the source leaves this region's own bound in place.
    if (source.m_startBound)
        SetBound(true, *source.m_startBound);
    if (source.m_endBound)
        SetBound(false, *source.m_endBound);

    // This branch overwrites every link, even with null; the cloner branch below leaves a link
    // untouched where the source has none.
    if (!cloner) {
        m_layer = source.m_layer;
        m_alignment = source.m_alignment;
        m_upperSurface = source.m_upperSurface;
        m_lowerSurface = source.m_lowerSurface;
        m_drawProperties = source.m_drawProperties ? CloneDrawPropertiesAs(*source.m_drawProperties, nullptr) : nullptr;
        return;
    }
    if (source.m_layer)
        m_layer = cloner->CloneLayer(source.m_layer);
    if (source.m_drawProperties)
        m_drawProperties = CloneDrawPropertiesAs(*source.m_drawProperties, cloner);
    DexDataset* dataset = cloner->GetSourceDataset();
    if (source.m_alignment)
        m_alignment = cloner->CloneAlignment(source.m_alignment, dataset);
    if (source.m_upperSurface)
        m_upperSurface = cloner->CloneSurface(source.m_upperSurface, dataset);
    if (source.m_lowerSurface)
        m_lowerSurface = cloner->CloneSurface(source.m_lowerSurface, dataset);
}

} // namespace jov::ie
