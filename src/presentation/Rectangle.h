#pragma once

// A rectangle drawn on a view, spanned by two opposite corners stored exactly
// as set.

#include "presentation/GraphicsObject.h"

namespace hl::presentation {

class Rectangle : public GraphicsObject {
public:
    static const boost::uuids::uuid& ClassId();

    Rectangle(double x1, double y1, double x2, double y2, ViewSettings& parent);
    Rectangle(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Rectangle(const Rectangle& other);
    ~Rectangle() override = default;

    const char* GetClassName() const override { return "hl::presentation::Rectangle"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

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
