/*
 * Implements the rectangle shape: its identity, its cloning and the storage of its two corners in
 * four coordinate properties.
 */
#include "presentation/Rectangle.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Rectangle::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("c793fef3-1483-403d-8280-bc58d5a1a9b7");
    return id;
}

// The corners are kept as given, not sorted: x1 = 10 with x2 = 4 stays that way, so x1 need not be
// the left side.
Rectangle::Rectangle(double x1, double y1, double x2, double y2, ViewSettings& parent)
    : GraphicsObject(parent)
{
    m_x1.SetValueDirect(x1);
    m_y1.SetValueDirect(y1);
    m_x2.SetValueDirect(x2);
    m_y2.SetValueDirect(y2);
}

Rectangle::Rectangle(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Rectangle::Rectangle(const Rectangle& other)
    : GraphicsObject(other)
{
    m_x1.SetValueDirect(other.x1());
    m_y1.SetValueDirect(other.y1());
    m_x2.SetValueDirect(other.x2());
    m_y2.SetValueDirect(other.y2());
}

bool Rectangle::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Rectangle::Clone() const
{
    return serialization::Create<Rectangle>(*this);
}

} // namespace hl::presentation
