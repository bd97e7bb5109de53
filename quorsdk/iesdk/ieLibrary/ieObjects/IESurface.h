#pragma once

// A triangulated terrain model of a dataset: its points, the triangles over
// them, the breaklines that constrain it, a layer, drawing and a creation
// time; and the breakline, a polyline that belongs to a surface or stands in
// a dataset as a plan object. The surface keeps an octree of its points.

#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IEPolyLine.h"

#include "ntree/Octree.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;
class DexDrawAreaProperties;
class DexDrawLineProperties;
class DexLayer;

class DexBreakline : public DexPolyLine {
public:
    // Breakline kinds: 0 "standard", 1 "non_destructive", 2 "border",
    // 3 "hole", 4 "contour", 5 "texture".
    static constexpr int KindStandard = 0;
    static constexpr int KindNonDestructive = 1;
    static constexpr int KindBorder = 2;
    static constexpr int KindHole = 3;
    static constexpr int KindContour = 4;
    static constexpr int KindTexture = 5;

    // A breakline of the named surface.
    DexBreakline(const jov_text::CJovStringW& surfaceName, bool referenceMode);
    // A breakline that is a plan object of its dataset.
    DexBreakline(int kind, bool referenceMode);
    ~DexBreakline() override;

    int GetObjectType() const override { return otBreakline; }
    // The polyline's copy, then kind and surface name; the area drawing
    // stays.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;
    void CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner) override;
    virtual const jov_text::CJovStringW& GetSurfaceName() const { return m_surfaceName; }
    void SetSurfaceName(const jov_text::CJovStringW& name) { m_surfaceName = name; }

    // A border or a hole is closed.
    void SetKind(int kind);
    int GetKind() const { return m_kind; }

    // Takes ownership; the properties held before are destroyed.
    void SetAreaDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties);
    DexDrawAreaProperties* GetAreaDrawProperties() const { return m_areaDrawProperties.get(); }

protected:
    // Pieces of a line of point references keep referring to points.
    std::unique_ptr<DexPolyLine> MakeEmpty(bool referenceMode) const override;

private:
    jov_text::CJovStringW m_surfaceName;
    std::unique_ptr<DexDrawAreaProperties> m_areaDrawProperties;
    std::int32_t m_kind = KindStandard;
};

struct DexTriangle {
    std::int32_t Vertices[3] = {-1, -1, -1};
    // Hidden triangles are dropped by DropHiddenTriangles.
    bool Visible = true;
};

class DexSurface : public IDexNameInterface, public IDexIdInterface, public IDexTimeInterface {
public:
    DexSurface();
    DexSurface(const DexSurface&) = delete;
    DexSurface& operator=(const DexSurface&) = delete;
    ~DexSurface() override;

    // Stored without leading and trailing white space.
    void SetName(const jov_text::CJovStringW& name) override;
    // Everything but the other's plane positions; references the other lacks
    // stay, and the point index is rebuilt.
    virtual void CopyFrom(const DexSurface& other, DexDataCloner* cloner);
    // The creation time.
    void SetTime(const CTime& time) override { m_creationTime = time; }
    CTime GetTime() const override { return m_creationTime; }

    // Appends a copy and gives its index; equal points get their own
    // indices. Only points with three finite, set coordinates enter the
    // point index.
    std::int32_t AddPoint(const DexPosition3D& point);
    // Indices are not checked.
    void AddTriangle(const DexTriangle& triangle) { m_triangles.push_back(triangle); }
    // Appends the breakline cut at its returns to its start: the line keeps
    // the first piece, the others follow as new breaklines.
    void AddBreakline(const boost::shared_ptr<DexBreakline>& breakline);

    std::int32_t GetPointCount() const { return std::int32_t(m_points.size()); }
    std::int32_t GetTriangleCount() const { return std::int32_t(m_triangles.size()); }
    std::int32_t GetBreaklineCount() const { return std::int32_t(m_breaklines.size()); }
    // The index must be below the count.
    const DexPosition3D& GetPoint(std::int32_t index) const { return m_points[std::size_t(index)]; }
    const DexTriangle& GetTriangle(std::int32_t index) const { return m_triangles[std::size_t(index)]; }
    DexTriangle& GetTriangle(std::int32_t index) { return m_triangles[std::size_t(index)]; }
    // Empty past the end.
    boost::shared_ptr<DexBreakline> GetBreakline(std::int32_t index) const;

    void ReservePoints(std::int32_t count);
    void ReserveTriangles(std::int32_t count);
    // Shortens the points or adds unset ones; the point index then holds
    // the points kept.
    void ResizePoints(std::int32_t count);
    // Shortens the triangles or adds default ones.
    void ResizeTriangles(std::int32_t count);
    // Points, triangles, breaklines and the point index; the rest stays.
    void Clear();
    // Removes the hidden triangles, keeping the order of the others.
    void DropHiddenTriangles();

    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }
    void SetDrawLineProperties(std::unique_ptr<DexDrawLineProperties> properties);
    DexDrawLineProperties* GetDrawLineProperties() const { return m_drawLineProperties.get(); }
    void SetDrawAreaProperties(std::unique_ptr<DexDrawAreaProperties> properties);
    DexDrawAreaProperties* GetDrawAreaProperties() const { return m_drawAreaProperties.get(); }

private:
    void IndexPoint(std::int32_t index);

    std::vector<DexTriangle> m_triangles;
    std::vector<DexPosition3D> m_points;
    std::vector<boost::shared_ptr<DexBreakline>> m_breaklines;
    DexLayer* m_layer = nullptr;
    std::unique_ptr<DexDrawLineProperties> m_drawLineProperties;
    std::unique_ptr<DexDrawAreaProperties> m_drawAreaProperties;
    CTime m_creationTime;
    jov_math::Octree<DexSurface, DexPosition3D> m_pointIndex;
};

} // namespace jov::ie
