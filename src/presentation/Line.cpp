#include "presentation/Line.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Line::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("b53a7fb3-dea9-45d5-840b-e008f88a842f");
    return id;
}

Line::Line(double x1, double y1, double x2, double y2, ViewSettings& parent)
    : GraphicsObject(parent)
{
    m_x1.SetValueDirect(x1);
    m_y1.SetValueDirect(y1);
    m_x2.SetValueDirect(x2);
    m_y2.SetValueDirect(y2);
}

Line::Line(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Line::Line(const Line& other)
    : GraphicsObject(other)
{
    m_x1.SetValueDirect(other.x1());
    m_y1.SetValueDirect(other.y1());
    m_x2.SetValueDirect(other.x2());
    m_y2.SetValueDirect(other.y2());
    m_startWidth.SetValueDirect(other.startWidth());
    m_endWidth.SetValueDirect(other.endWidth());
    m_headLength.SetValueDirect(other.headLength());
    m_headThickness.SetValueDirect(other.headThickness());
    m_startType.SetValueDirect(other.startType());
    m_endType.SetValueDirect(other.endType());
}

bool Line::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Line::Clone() const
{
    return serialization::Create<Line>(*this);
}

} // namespace hl::presentation
