/*
 * Constructs and copies lines, leaving the corner points to CornerShape.
 */
#include "presentation/Line.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

Line::Line(double x1, double y1, double x2, double y2, ViewSettings& parent)
    : CornerShape(x1, y1, x2, y2, parent)
{
}

Line::Line(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : CornerShape(manager, objectId)
{
}

Line::Line(const Line& other)
    : CornerShape(other)
{
    // The base copies its own part; widths, head sizes and end types must be listed here, or a
    // clone silently falls back to their defaults.
    m_startWidth.SetValueDirect(other.startWidth());
    m_endWidth.SetValueDirect(other.endWidth());
    m_headLength.SetValueDirect(other.headLength());
    m_headThickness.SetValueDirect(other.headThickness());
    m_startType.SetValueDirect(other.startType());
    m_endType.SetValueDirect(other.endType());
}

domain::Object* Line::Clone() const
{
    // Runs the copy constructor, so the clone also enters the drawing order directly in front of
    // this line.
    return serialization::Create<Line>(*this);
}

} // namespace hl::presentation
