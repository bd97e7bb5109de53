#pragma once

// A line drawn on a view: a band from the start point to the end point whose
// thickness runs from startWidth to endWidth, each end shaped by its head
// type. Widths and head sizes are screen pixels.

#include "presentation/GraphicsObject.h"
#include "utils/EnumNames.h"

#include <array>

namespace hl::presentation {

class Line : public GraphicsObject {
public:
    enum class HeadType : std::int32_t {
        FLAT = 0,
        SQUARE = 1,
        ROUND = 2,
        ARROW = 3,
    };
    friend constexpr auto EnumNames(HeadType)
    {
        using enum HeadType;
        return std::to_array<utils::EnumName<HeadType>>(
            {{FLAT, "FLAT"}, {SQUARE, "SQUARE"}, {ROUND, "ROUND"}, {ARROW, "ARROW"}});
    }

    static const boost::uuids::uuid& ClassId();

    Line(double x1, double y1, double x2, double y2, ViewSettings& parent);
    Line(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Line(const Line& other);
    ~Line() override = default;

    const char* GetClassName() const override { return "hl::presentation::Line"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    double x1() const { return m_x1.GetValueRef(); }
    double y1() const { return m_y1.GetValueRef(); }
    double x2() const { return m_x2.GetValueRef(); }
    double y2() const { return m_y2.GetValueRef(); }
    double startWidth() const { return m_startWidth.GetValueRef(); }
    double endWidth() const { return m_endWidth.GetValueRef(); }
    double headLength() const { return m_headLength.GetValueRef(); }
    double headThickness() const { return m_headThickness.GetValueRef(); }
    HeadType startType() const { return m_startType.GetValueRef(); }
    HeadType endType() const { return m_endType.GetValueRef(); }

private:
    serialization::StaticValueProperty<double, "x1"> m_x1 {this, 0.0};
    serialization::StaticValueProperty<double, "y1"> m_y1 {this, 0.0};
    serialization::StaticValueProperty<double, "x2"> m_x2 {this, 0.0};
    serialization::StaticValueProperty<double, "y2"> m_y2 {this, 0.0};
    serialization::StaticValueProperty<double, "startWidth"> m_startWidth {this, 1.0};
    serialization::StaticValueProperty<double, "endWidth"> m_endWidth {this, 1.0};
    serialization::StaticValueProperty<double, "headLength"> m_headLength {this, 10.0};
    serialization::StaticValueProperty<double, "headThickness"> m_headThickness {this, 5.0};
    domain::EnumNumberProperty<serialization::StaticValueProperty<HeadType, "startType">> m_startType {
        this, HeadType::FLAT};
    domain::EnumNumberProperty<serialization::StaticValueProperty<HeadType, "endType">> m_endType {
        this, HeadType::FLAT};
};

} // namespace hl::presentation
