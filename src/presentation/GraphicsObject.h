#pragma once

// Base of every drawing placed on a view (shapes, polygons, images, map
// layers): fill and outline colours, outline width, opacity, the visible
// and locked switches and an optional link to another object of the
// project. A drawing is a child of one view settings object and stands
// exactly once in its drawing order.

#include "domain/Object.h"
#include "domain/Properties.h"
#include "serialization/Color.h"

namespace hl::presentation {

class ViewSettings;

class GraphicsObject : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    // Appended last (frontmost) to the parent's drawing order.
    explicit GraphicsObject(ViewSettings& parent);
    GraphicsObject(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Placed directly in front of the other drawing.
    GraphicsObject(const GraphicsObject& other);
    // Leaves the drawing order; never throws.
    ~GraphicsObject() override;

    const char* GetClassName() const override { return "hl::presentation::GraphicsObject"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    serialization::Color color() const { return m_color.GetValueRef(); }
    serialization::Color strokeColor() const { return m_strokeColor.GetValueRef(); }
    domain::Object* link() const { return m_link.GetValueRef(); }
    double opacity() const { return m_opacity.GetValueRef(); }
    bool visible() const { return m_visible.GetValueRef(); }
    bool locked() const { return m_locked.GetValueRef(); }
    double strokeWidth() const { return m_strokeWidth.GetValueRef(); }

    void SetColor(serialization::Color color) { m_color.SetValueImpl(color); }
    void SetStrokeColor(serialization::Color color) { m_strokeColor.SetValueImpl(color); }
    void SetLink(domain::Object* object) { m_link.SetValueImpl(object); }
    void SetOpacity(double opacity) { m_opacity.SetValueImpl(opacity); }
    void SetVisible(bool visible) { m_visible.SetValueImpl(visible); }
    void SetLocked(bool locked) { m_locked.SetValueImpl(locked); }
    void SetStrokeWidth(double width) { m_strokeWidth.SetValueImpl(width); }

protected:
    // The view settings object that owns the drawing; null when the parent
    // is none.
    ViewSettings* GetViewSettings() const;

private:
    serialization::StaticValueProperty<serialization::Color, "color"> m_color {
        this, serialization::Color(0xFFFFFFFFu)};
    serialization::StaticValueProperty<serialization::Color, "strokeColor"> m_strokeColor {
        this, serialization::Color(0xFF000000u)};
    domain::ObjectReferenceProperty<serialization::StaticValueProperty<domain::Object*, "link">> m_link {
        this, nullptr};
    serialization::StaticValueProperty<double, "opacity"> m_opacity {this, 1.0};
    serialization::StaticValueProperty<bool, "visible"> m_visible {this, true};
    serialization::StaticValueProperty<bool, "locked"> m_locked {this, false};
    serialization::StaticValueProperty<double, "strokeWidth"> m_strokeWidth {this, 0.0};
};

} // namespace hl::presentation
