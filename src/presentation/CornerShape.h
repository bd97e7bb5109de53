#pragma once

// The drawings that two points span (lines, rectangles, ellipses): the
// points stored exactly as set, whichever lies further left or higher. One
// class per kind of shape, named by its traits: the class id and the class
// name.

#include "presentation/GraphicsObject.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

template <class Traits>
class CornerShape : public GraphicsObject {
public:
    static const boost::uuids::uuid& ClassId()
    {
        static const boost::uuids::uuid id = serialization::ParseUuid(Traits::ClassIdText);
        return id;
    }

    // From the first point (x1, y1) to the second (x2, y2).
    CornerShape(double x1, double y1, double x2, double y2, ViewSettings& parent)
        : GraphicsObject(parent)
    {
        m_x1.SetValueDirect(x1);
        m_y1.SetValueDirect(y1);
        m_x2.SetValueDirect(x2);
        m_y2.SetValueDirect(y2);
    }
    CornerShape(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
        : GraphicsObject(manager, objectId)
    {
    }
    CornerShape(const CornerShape& other)
        : GraphicsObject(other)
    {
        m_x1.SetValueDirect(other.x1());
        m_y1.SetValueDirect(other.y1());
        m_x2.SetValueDirect(other.x2());
        m_y2.SetValueDirect(other.y2());
    }
    ~CornerShape() override = default;

    const char* GetClassName() const override { return Traits::ClassName; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override
    {
        return classId == ClassId() || GraphicsObject::IsKindOf(classId);
    }
    domain::Object* Clone() const override { return serialization::Create<CornerShape>(*this); }

    double x1() const { return m_x1.GetValueRef(); }
    double y1() const { return m_y1.GetValueRef(); }
    double x2() const { return m_x2.GetValueRef(); }
    double y2() const { return m_y2.GetValueRef(); }

private:
    serialization::StaticValueProperty<double, "x1"> m_x1 {this, 0.0};
    serialization::StaticValueProperty<double, "y1"> m_y1 {this, 0.0};
    serialization::StaticValueProperty<double, "x2"> m_x2 {this, 0.0};
    serialization::StaticValueProperty<double, "y2"> m_y2 {this, 0.0};
};

} // namespace hl::presentation
