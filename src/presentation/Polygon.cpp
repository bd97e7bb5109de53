/*
 * Edits the vertex list of a drawn polygon in place. The point operations call NotifyChange before
 * touching the stored vector and raise the property's changed signal by hand afterwards, because
 * writing through MutablePoints bypasses the property's own setter. Indices are int at the
 * interface and are checked before use.
 */
#include "presentation/Polygon.h"

#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <boost/numeric/conversion/cast.hpp>

namespace hl::presentation {

namespace {

int ToInt(std::size_t size)
{
    // Throws when the count does not fit an int, where a plain cast would silently give a wrong
    // number.
    return boost::numeric_cast<int>(size);
}

} // namespace

const boost::uuids::uuid& Polygon::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("eef9c68b-8c08-49d9-b277-5dfba9acb05e");
    return id;
}

Polygon::Polygon(const Points& points, ViewSettings& parent)
    : GraphicsObject(parent)
{
    m_points.SetValueDirect(points);
}

Polygon::Polygon(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Polygon::Polygon(const Polygon& other)
    : GraphicsObject(other)
{
    m_points.SetValueDirect(other.points());
}

bool Polygon::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Polygon::Clone() const
{
    return serialization::Create<Polygon>(*this);
}

std::size_t Polygon::CheckIndex(int index) const
{
    const Points& p = points();
    HL_ASSERT(index < ToInt(p.size()));
    // The assertion bounds the index from above only; a negative one is stopped here, as
    // numeric_cast throws instead of wrapping to a huge position.
    return boost::numeric_cast<std::size_t>(index);
}

void Polygon::AddPoint(double x, double y)
{
    NotifyChange();
    Points& p = MutablePoints();
    const int end = ToInt(p.size());
    p.insert(p.begin() + end, geometry::Point(x, y));
    m_points.GetChangedSignal()();
}

void Polygon::InsertPoint(int index, double x, double y)
{
    NotifyChange();
    Points& p = MutablePoints();
    // The count itself is allowed, so with 4 vertices index 4 appends. That is why CheckIndex,
    // which stops at 3, is not used.
    HL_ASSERT(index >= 0 && index <= ToInt(p.size()));
    p.insert(p.begin() + index, geometry::Point(x, y));
    m_points.GetChangedSignal()();
}

void Polygon::RemovePoint(int index)
{
    NotifyChange();
    Points& p = MutablePoints();
    // Keeps an outline from dropping below a triangle: 4 vertices can become 3, but 3 stay 3 and
    // no changed signal is sent.
    if (p.size() <= 3) {
        return;
    }
    const std::size_t position = CheckIndex(index);
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(position));
    m_points.GetChangedSignal()();
}

void Polygon::SetPoint(int index, double x, double y)
{
    NotifyChange();
    const std::size_t position = CheckIndex(index);
    MutablePoints()[position] = geometry::Point(x, y);
    m_points.GetChangedSignal()();
}

} // namespace hl::presentation
