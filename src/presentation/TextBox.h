#pragma once

// A text box drawn on a view: rich or plain text in a box centred on (x, y),
// width and height in screen pixels; -1 in either sizes the box to its text.

#include "presentation/GraphicsObject.h"

#include <string>

namespace hl::presentation {

class TextBox : public GraphicsObject {
public:
    static const boost::uuids::uuid& ClassId();

    TextBox(const std::string& text, double x, double y, int width, int height, ViewSettings& parent);
    TextBox(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    TextBox(const TextBox& other);
    ~TextBox() override = default;

    const char* GetClassName() const override { return "hl::presentation::TextBox"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    double x() const { return m_x.GetValueRef(); }
    double y() const { return m_y.GetValueRef(); }
    int width() const { return m_width.GetValueRef(); }
    int height() const { return m_height.GetValueRef(); }
    const std::string& text() const { return m_text.GetValueRef(); }

private:
    serialization::StaticValueProperty<double, "x"> m_x {this, 0.0};
    serialization::StaticValueProperty<double, "y"> m_y {this, 0.0};
    serialization::StaticValueProperty<std::int32_t, "width"> m_width {this, 0};
    serialization::StaticValueProperty<std::int32_t, "height"> m_height {this, 0};
    serialization::StaticValueProperty<std::string, "text"> m_text {this};
};

} // namespace hl::presentation
