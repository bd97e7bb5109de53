/*
 * Adds thickness and end shapes to the two-corner geometry that CornerShape supplies. The traits
 * struct hands the base this class's identity, and the properties register with the object through
 * the this pointer they are given.
 */
#pragma once

// A line drawn on a view: a band from the start point to the end point whose
// thickness runs from startWidth to endWidth, each end shaped by its head
// type. Widths and head sizes are screen pixels.

#include "presentation/CornerShape.h"
#include "utils/EnumNames.h"

#include <array>

namespace hl::presentation {

// Passed as the template argument of CornerShape, which is why Line itself declares neither a
// class id nor a class name.
struct LineTraits {
    static constexpr const char* ClassIdText = "b53a7fb3-dea9-45d5-840b-e008f88a842f";
    static constexpr const char* ClassName = "hl::presentation::Line";
};

class Line : public CornerShape<LineTraits> {
public:
    // The numbers are spelled out, so reordering the entries does not change their values.
    enum class HeadType : std::int32_t {
        FLAT = 0,
        SQUARE = 1,
        ROUND = 2,
        ARROW = 3,
    };
    // A friend defined in the class is found through its HeadType argument alone. A new head type
    // needs an entry here as well, because the list is written by hand.
    friend constexpr auto EnumNames(HeadType)
    {
        using enum HeadType;
        return std::to_array<utils::EnumName<HeadType>>(
            {{FLAT, "FLAT"}, {SQUARE, "SQUARE"}, {ROUND, "ROUND"}, {ARROW, "ARROW"}});
    }

    Line(double x1, double y1, double x2, double y2, ViewSettings& parent);
    Line(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Line(const Line& other);
    ~Line() override = default;

    domain::Object* Clone() const override;

    double startWidth() const { return m_startWidth.GetValueRef(); }
    double endWidth() const { return m_endWidth.GetValueRef(); }
    double headLength() const { return m_headLength.GetValueRef(); }
    double headThickness() const { return m_headThickness.GetValueRef(); }
    HeadType startType() const { return m_startType.GetValueRef(); }
    HeadType endType() const { return m_endType.GetValueRef(); }

private:
    // With these defaults a new line is one pixel thick along its whole length and flat at both
    // ends.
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
