#include "ieObjects/IELayer.h"

namespace jov::ie {

DexLayer::~DexLayer() = default;

int DexLayer::GetAvoidance(double& proximity, int& surfaceMode) const
{
    proximity = m_avoidanceProximity;
    surfaceMode = m_surfaceAvoidanceMode;
    return m_avoidanceMode;
}

void DexLayer::SetAvoidance(int mode, int surfaceMode, double proximity)
{
    m_avoidanceMode = mode;
    m_surfaceAvoidanceMode = surfaceMode;
    m_avoidanceProximity = proximity;
}

IDexDrawProperties* DexLayer::GetDrawProperties(int kind) const { return m_drawProperties.Get(kind); }

std::unique_ptr<IDexDrawProperties> DexLayer::SetDrawProperties(int kind, std::unique_ptr<IDexDrawProperties> properties)
{
    return m_drawProperties.Set(kind, std::move(properties));
}

void DexLayer::CopyFrom(const DexLayer& other, DexDataCloner* cloner)
{
    if (&other == this)
        return;
    m_active = other.m_active;
    m_plot = other.m_plot;
    SetId(other.GetId());
    SetName(other.GetName());
    m_notes = other.m_notes;
    m_avoidanceProximity = other.m_avoidanceProximity;
    m_avoidanceMode = other.m_avoidanceMode;
    m_surfaceAvoidanceMode = other.m_surfaceAvoidanceMode;
    // Each layer owns its own records, also when copied without a cloner.
    m_drawProperties.CloneFrom(other.m_drawProperties, cloner, false);
}

DexDrawDictionary::~DexDrawDictionary() = default;

void DexDrawDictionary::AddLayer(std::unique_ptr<DexLayer> layer) { m_layers.push_back(std::move(layer)); }

DexLayer* DexDrawDictionary::GetLayer(int index) const
{
    return (index >= 0 && index < GetLayerCount()) ? m_layers[std::size_t(index)].get() : nullptr;
}

bool DexDrawDictionary::SetDefaultLayer(int index)
{
    if (index < 0 || index >= GetLayerCount())
        return false;
    m_defaultIndex = index;
    return true;
}

} // namespace jov::ie
