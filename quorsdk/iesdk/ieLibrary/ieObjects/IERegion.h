#pragma once

// A named area of the site: a boundary of bulged vertices with a purpose
// (cut, fill, import, export, stockpile, waste), optional drawing, and
// optional links to an alignment with start and end bounds along it and to
// an upper and a lower surface. Task locations refer to regions.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEObjects.h"

#include <memory>
#include <vector>

namespace jov::ie {

class DexAlignment;
class DexDataCloner;
class DexDrawAreaProperties;
class DexLayer;
class DexSurface;

// Where a region begins or ends along its alignment.
struct DexRegionBound {
    // Sides.
    static constexpr int SideNone = 0;
    static constexpr int SideLeft = 1;
    static constexpr int SideRight = 2;
    static constexpr int SideBoth = 3;

    double Station = 0.0;
    jov_text::CJovStringW Line;
    int Side = SideNone;
};

class DexRegion : public IDexObjInterface, public IDexNameInterface {
public:
    // Region types: 0 none given, 1 cut, 2 fill, 3 import, 4 export,
    // 5 stockpile, 6 waste. Plot: 0 plotted, 1 not, 2 as the layer says.
    DexRegion() = default;
    DexRegion(const DexRegion&) = delete;
    DexRegion& operator=(const DexRegion&) = delete;
    ~DexRegion() override;

    int GetObjectType() const override { return otRegion; }

    void SetRegionType(int type) { m_regionType = type; }
    int GetRegionType() const { return m_regionType; }
    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }
    void SetPlot(int plot) { m_plot = plot; }
    int GetPlot() const { return m_plot; }
    void SetDiscoverable(bool discoverable) { m_discoverable = discoverable; }
    bool IsDiscoverable() const { return m_discoverable; }
    void SetAlignment(DexAlignment* alignment) { m_alignment = alignment; }
    DexAlignment* GetAlignment() const { return m_alignment; }
    bool HasAlignment() const { return m_alignment != nullptr; }

    void AddVertex(const DexPositionWithBulge& vertex) { m_vertices.push_back(vertex); }
    int GetVertexCount() const { return int(m_vertices.size()); }
    // Out of range: reported, and a shared zero vertex.
    const DexPositionWithBulge& GetVertex(int index) const;

    // Takes ownership; the previous properties are destroyed.
    void SetDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties);
    DexDrawAreaProperties* GetDrawProperties() const { return m_drawProperties.get(); }

    // A copy of the bound replaces the start (true) or end (false) one.
    void SetBound(bool start, const DexRegionBound& bound);
    const DexRegionBound* GetBound(bool start) const { return (start ? m_startBound : m_endBound).get(); }
    bool HasBound(bool start) const { return GetBound(start) != nullptr; }

    // The lower surface (true) or the upper one (false).
    void SetSurface(bool lower, DexSurface* surface) { (lower ? m_lowerSurface : m_upperSurface) = surface; }
    DexSurface* GetSurface(bool lower) const { return lower ? m_lowerSurface : m_upperSurface; }
    bool HasSurface(bool lower) const { return GetSurface(lower) != nullptr; }

    // Meant for a new region: the source's vertices are appended. Without
    // a cloner the references are the source's and the drawing properties a
    // copy; with one, each reference the source has is mapped.
    void CopyFrom(const DexRegion& source, DexDataCloner* cloner);

private:
    std::vector<DexPositionWithBulge> m_vertices;
    std::unique_ptr<DexDrawAreaProperties> m_drawProperties;
    std::unique_ptr<DexRegionBound> m_startBound;
    std::unique_ptr<DexRegionBound> m_endBound;
    DexLayer* m_layer = nullptr;
    DexAlignment* m_alignment = nullptr;
    DexSurface* m_upperSurface = nullptr;
    DexSurface* m_lowerSurface = nullptr;
    int m_regionType = 0;
    int m_plot = 0;
    bool m_discoverable = true;
};

} // namespace jov::ie
