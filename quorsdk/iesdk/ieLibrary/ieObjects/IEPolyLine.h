#pragma once

// Polylines and areas: a sequence of vertices that are either the line's own
// stations or references to point objects, each with a gap flag (no segment
// from this vertex to the next) and a bulge. An area is a polyline that is
// always closed and carries area drawing properties. Surface breaklines are
// polylines too.

#include "ieObjects/IEObjects.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace jov::ie {

class DexVerticalAlignment;

// A vertex given by a point object of the document.
struct DexVertexReference {
    // The object the vertex designates: the shared one when set.
    DexObject* GetObject() const { return Shared ? Shared.get() : Object; }

    DexObject* Object = nullptr;
    boost::shared_ptr<DexObject> Shared;
    double Bulge = 0.0;
};

class DexPolyLine : public DexObject {
public:
    explicit DexPolyLine(bool referenceMode);
    ~DexPolyLine() override;

    int GetObjectType() const override { return otPolyLine; }
    int GetGeometryType() const override { return gtLine; }
    // Own vertices only; a polyline of references visits nothing.
    bool VisitPositions(DexPositionVisitor& visitor) override;
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;
    // The base attributes, name, id and line attribute; no geometry.
    void CopyAttributesFrom(const DexObject& source, DexDataCloner* cloner) override;
    // Same class and mode, the attributes and the name, no vertices.
    virtual std::unique_ptr<DexPolyLine> CreateEmptyCopy() const;

    // A station equal to the last vertex (1e-4, or 9e-10 for geodetic
    // coordinates) is not appended: the last vertex takes its bulge and the
    // last gap flag becomes gap.
    void AddVertex(const DexStation& station, bool gap);
    // The object the last reference designates again only sets the last gap
    // flag.
    void AddReference(DexObject* object, double bulge, bool gap);
    void AddReference(const boost::shared_ptr<DexObject>& object, double bulge, bool gap);
    void ReserveVertices(std::size_t count);

    // References in reference mode, else own vertices.
    int GetPointCount() const { return m_referenceMode ? GetReferenceCount() : GetVertexCount(); }
    int GetVertexCount() const { return int(m_vertices.size()); }
    int GetReferenceCount() const { return int(m_references.size()); }
    // The index must be below the vertex count; outside it is reported and
    // a scratch station is handed out.
    DexStation& GetVertex(int index);
    const DexStation& GetVertex(int index) const;
    // Null outside the references.
    DexObject* GetReferencedObject(int index) const;
    double GetBulge(int index) const;

    bool IsGap(int index) const;
    int GetGapCount() const;

    bool IsClosed() const { return m_closed; }
    // A closed line stays closed.
    void SetClosed(bool closed) { m_closed = m_closed || closed; }
    bool IsReferenceMode() const { return m_referenceMode; }

    DexVerticalAlignment* GetProfile() const { return m_profile; }
    void SetProfile(DexVerticalAlignment* profile) { m_profile = profile; }

    int GetLineAttribute() const { return m_lineAttribute; }
    void SetLineAttribute(int value) { m_lineAttribute = value; }
    std::uint64_t GetSecondAttribute() const { return m_secondAttribute; }
    void SetSecondAttribute(std::uint64_t value) { m_secondAttribute = value; }
    std::uint16_t GetThirdAttribute() const { return m_thirdAttribute; }
    void SetThirdAttribute(std::uint16_t value) { m_thirdAttribute = value; }

    // Keeps the first n points and their gap flags.
    void Truncate(int count);
    // A new line with points first..last (0 <= first < last < count) and no
    // gaps; null for a bad range.
    std::unique_ptr<DexPolyLine> GetSubPolyline(int first, int last) const;
    // A new line of count points from first on that goes on past the last
    // point with the first one, as along a closed line's closing segment;
    // no gaps. Null unless 0 <= first < point count and 2 <= count <= point
    // count + 1.
    std::unique_ptr<DexPolyLine> GetWrappedSubPolyline(int first, int count) const;
    // Appends this line to the list, then cuts it wherever it comes back to
    // its start: closed rings, then the remainder, each appended in order.
    // This line keeps the first piece; the new ones are handed back.
    std::vector<std::unique_ptr<DexPolyLine>> SplitAtReturns(std::vector<DexPolyLine*>& pieces);

protected:
    // The class's own empty line with the given mode.
    virtual std::unique_ptr<DexPolyLine> MakeEmpty(bool referenceMode) const;

private:
    bool ReturnsToStart(int index) const;
    // Point index is the point start again (the start's tolerance).
    bool SamePoint(int index, int start) const;
    // Adding point index after point last would merge the two.
    bool MergesInto(int index, int last) const;
    void CopyRange(int first, int last, DexPolyLine& target) const;
    void AppendPoint(const DexPolyLine& source, int index);
    void AppendReference(DexVertexReference reference, bool gap);

    std::vector<DexStation> m_vertices;
    std::vector<DexVertexReference> m_references;
    std::vector<bool> m_gaps;
    DexVerticalAlignment* m_profile = nullptr;
    std::uint64_t m_secondAttribute = 0;
    int m_lineAttribute = 4;
    std::uint16_t m_thirdAttribute = 0;
    bool m_closed = false;
    bool m_referenceMode;
};

class DexArea : public DexPolyLine {
public:
    explicit DexArea(bool referenceMode);
    ~DexArea() override;

    int GetObjectType() const override { return otArea; }
    // The polyline's copy, then a clone of the source's area properties.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;
    // Also clones the area properties.
    std::unique_ptr<DexPolyLine> CreateEmptyCopy() const override;

    // Takes ownership; the previous properties are destroyed.
    void SetAreaDrawProperties(std::unique_ptr<IDexDrawProperties> properties);
    IDexDrawProperties* GetAreaDrawProperties() const { return m_areaDrawProperties.get(); }

protected:
    std::unique_ptr<DexPolyLine> MakeEmpty(bool referenceMode) const override;

private:
    std::unique_ptr<IDexDrawProperties> m_areaDrawProperties;
};

} // namespace jov::ie
