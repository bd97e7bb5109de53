#pragma once

// A picture or PDF document carried inside the project and drawn on a view,
// placed by two reference points on the picture and the two view positions
// they fall on. The bytes decide the kind: "%PDF" first is a PDF, anything
// else a raster picture.

#include "presentation/GraphicsObject.h"
#include "utils/Logging.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::presentation {

// A text property whose change log line names the property without the
// value: it holds a secret that the file format keeps in plain text.
template <serialization::PropertyName Name>
class SecretTextProperty : public serialization::StaticValueProperty<std::string, Name> {
    using Base = serialization::StaticValueProperty<std::string, Name>;

public:
    using Base::Base;

    bool SetValueImpl(const std::string& value) override
    {
        if (this->GetValueRef() == value) {
            return true;
        }
        this->NotifyOwnerChange();
        this->SetValueDirect(value);
        if (this->IsLogging()) {
            HL_LOG(info) << *this->GetOwner() << ": " << Name.m_text;
        }
        this->GetOwner()->RestoreSubjects();
        this->GetChangedSignal()();
        return true;
    }
};

class Image : public GraphicsObject {
public:
    using Bytes = std::vector<std::uint8_t>;

    static const boost::uuids::uuid& ClassId();

    // Takes a copy of the bytes and slides under the view's locations and
    // drawings.
    Image(const std::uint8_t* bytes, std::size_t size, ViewSettings& parent);
    Image(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Image(const Image& other);
    ~Image() override = default;

    const char* GetClassName() const override { return "hl::presentation::Image"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    double imageX1() const { return m_imageX1.GetValueRef(); }
    double imageY1() const { return m_imageY1.GetValueRef(); }
    double imageX2() const { return m_imageX2.GetValueRef(); }
    double imageY2() const { return m_imageY2.GetValueRef(); }
    double worldX1() const { return m_worldX1.GetValueRef(); }
    double worldY1() const { return m_worldY1.GetValueRef(); }
    double worldX2() const { return m_worldX2.GetValueRef(); }
    double worldY2() const { return m_worldY2.GetValueRef(); }
    const Bytes& data() const { return m_data.GetValueRef(); }
    int pageNumber() const { return m_pageNumber.GetValueRef(); }
    const std::string& password() const { return m_password.GetValueRef(); }
    bool invertX() const { return m_invertX.GetValueRef(); }
    bool invertY() const { return m_invertY.GetValueRef(); }
    bool grayscale() const { return m_grayscale.GetValueRef(); }
    bool maintainAspectRatio() const { return m_maintainAspectRatio.GetValueRef(); }

    // Replaces the bytes, recorded as a change even when they are the same.
    void SetData(const std::uint8_t* bytes, std::size_t size);
    // Whether the bytes hold a PDF document.
    bool IsPdf() const;

private:
    void StoreBytes(const std::uint8_t* bytes, std::size_t size);

    serialization::StaticValueProperty<double, "imageX1"> m_imageX1 {this, 0.0};
    serialization::StaticValueProperty<double, "imageY1"> m_imageY1 {this, 0.0};
    serialization::StaticValueProperty<double, "imageX2"> m_imageX2 {this, 0.0};
    serialization::StaticValueProperty<double, "imageY2"> m_imageY2 {this, 0.0};
    serialization::StaticValueProperty<double, "worldX1"> m_worldX1 {this, 0.0};
    serialization::StaticValueProperty<double, "worldY1"> m_worldY1 {this, 0.0};
    serialization::StaticValueProperty<double, "worldX2"> m_worldX2 {this, 0.0};
    serialization::StaticValueProperty<double, "worldY2"> m_worldY2 {this, 0.0};
    serialization::StaticReadValueProperty<Bytes, "data"> m_data {this};
    serialization::StaticValueProperty<std::int32_t, "pageNumber"> m_pageNumber {this, 1};
    SecretTextProperty<"password"> m_password {this};
    serialization::StaticValueProperty<bool, "invertX"> m_invertX {this, false};
    serialization::StaticValueProperty<bool, "invertY"> m_invertY {this, false};
    serialization::StaticValueProperty<bool, "grayscale"> m_grayscale {this, false};
    serialization::StaticValueProperty<bool, "maintainAspectRatio"> m_maintainAspectRatio {this, false};
};

} // namespace hl::presentation
