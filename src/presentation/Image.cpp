/*
 * Keeps a picture's or PDF's bytes inside the drawing and replaces them in place. The constructor
 * and SetData follow the same sequence: announce the change, store the bytes, then raise the
 * changed signal.
 */
#include "presentation/Image.h"

#include "presentation/ViewSettings.h"
#include "serialization/StringConversion.h"

#include <cstring>

namespace hl::presentation {

const boost::uuids::uuid& Image::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("070a4662-39bf-4e27-85b2-61628e4e7a5b");
    return id;
}

Image::Image(const std::uint8_t* bytes, std::size_t size, ViewSettings& parent)
    : GraphicsObject(parent)
{
    // Comes before the write, so that the owner is told while the old bytes are still there.
    NotifyChange();
    StoreBytes(bytes, size);
    m_data.GetChangedSignal()();
    // The base constructor has already put the image last in the drawing order, which MoveUnder
    // needs to have happened.
    parent.MoveUnder(*this, false, true);
}

Image::Image(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Image::Image(const Image& other)
    : GraphicsObject(other)
{
    m_imageX1.SetValueDirect(other.imageX1());
    m_imageY1.SetValueDirect(other.imageY1());
    m_imageX2.SetValueDirect(other.imageX2());
    m_imageY2.SetValueDirect(other.imageY2());
    m_worldX1.SetValueDirect(other.worldX1());
    m_worldY1.SetValueDirect(other.worldY1());
    m_worldX2.SetValueDirect(other.worldX2());
    m_worldY2.SetValueDirect(other.worldY2());
    m_data.SetValueDirect(other.data());
    m_pageNumber.SetValueDirect(other.pageNumber());
    m_password.SetValueDirect(other.password());
    m_invertX.SetValueDirect(other.invertX());
    m_invertY.SetValueDirect(other.invertY());
    m_grayscale.SetValueDirect(other.grayscale());
    m_maintainAspectRatio.SetValueDirect(other.maintainAspectRatio());
}

bool Image::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Image::Clone() const
{
    return serialization::Create<Image>(*this);
}

void Image::StoreBytes(const std::uint8_t* bytes, std::size_t size)
{
    // Writes straight into the property's vector, which avoids a temporary one but notifies
    // nobody; callers do that around it. The source must not lie within the stored bytes, as
    // assign does not allow it.
    Bytes& stored = const_cast<Bytes&>(data());
    stored.assign(bytes, bytes + size);
}

void Image::SetData(const std::uint8_t* bytes, std::size_t size)
{
    NotifyChange();
    StoreBytes(bytes, size);
    m_data.GetChangedSignal()();
}

bool Image::IsPdf() const
{
    const Bytes& bytes = data();
    // The size test keeps memcmp within the buffer: empty or three-byte data is no PDF.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "%PDF", 4) == 0;
}

} // namespace hl::presentation
