#pragma once

// A polygon drawn on a view: a closed outline through its vertices (the
// last joins the first, which is not repeated), in scene coordinates.

#include "geometry/Point.h"
#include "presentation/GraphicsObject.h"

#include <vector>

namespace hl::presentation {

class Polygon : public GraphicsObject {
public:
    using Points = std::vector<geometry::Point>;

    static const boost::uuids::uuid& ClassId();

    Polygon(const Points& points, ViewSettings& parent);
    Polygon(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Polygon(const Polygon& other);
    ~Polygon() override = default;

    const char* GetClassName() const override { return "hl::presentation::Polygon"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    const Points& points() const { return m_points.GetValueRef(); }
    void SetPoints(const Points& points) { m_points.SetValueImpl(points); }

    void AddPoint(double x, double y);
    // Before the vertex at index; index equal to the count appends. An index
    // outside 0 to count is refused.
    void InsertPoint(int index, double x, double y);
    // Nothing happens while the polygon has three vertices or fewer.
    void RemovePoint(int index);
    void SetPoint(int index, double x, double y);

private:
    Points& MutablePoints() { return const_cast<Points&>(points()); }
    // The index as a position in the list: "index < ToInt(p.size())" and not
    // negative.
    std::size_t CheckIndex(int index) const;

    serialization::StaticValueProperty<Points, "points"> m_points {this};
};

} // namespace hl::presentation
