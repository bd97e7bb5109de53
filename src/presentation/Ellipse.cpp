/*
 * Implements a shape given by two opposite corners, kept as four coordinate properties on top of
 * GraphicsObject. Clone runs through the copy constructor.
 */
#include "presentation/Ellipse.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Ellipse::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("d6263e30-49d4-4103-b269-c93732e67db7");
    return id;
}

Ellipse::Ellipse(double x1, double y1, double x2, double y2, ViewSettings& parent)
    : GraphicsObject(parent)
{
    // The corners are stored as given, without sorting, so x1 may exceed x2.
    m_x1.SetValueDirect(x1);
    m_y1.SetValueDirect(y1);
    m_x2.SetValueDirect(x2);
    m_y2.SetValueDirect(y2);
}

Ellipse::Ellipse(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Ellipse::Ellipse(const Ellipse& other)
    : GraphicsObject(other)
{
    // A coordinate left out here would be missing from the result of Clone.
    m_x1.SetValueDirect(other.x1());
    m_y1.SetValueDirect(other.y1());
    m_x2.SetValueDirect(other.x2());
    m_y2.SetValueDirect(other.y2());
}

bool Ellipse::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Ellipse::Clone() const
{
    return serialization::Create<Ellipse>(*this);
}

} // namespace hl::presentation
