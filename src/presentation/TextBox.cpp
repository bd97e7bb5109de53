#include "presentation/TextBox.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& TextBox::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("c4d88027-f613-42fc-b81a-93abfe234839");
    return id;
}

TextBox::TextBox(const std::string& text, double x, double y, int width, int height, ViewSettings& parent)
    : GraphicsObject(parent)
{
    m_x.SetValueDirect(x);
    m_y.SetValueDirect(y);
    m_width.SetValueDirect(width);
    m_height.SetValueDirect(height);
    m_text.SetValueDirect(text);
}

TextBox::TextBox(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

TextBox::TextBox(const TextBox& other)
    : GraphicsObject(other)
{
    m_x.SetValueDirect(other.x());
    m_y.SetValueDirect(other.y());
    m_width.SetValueDirect(other.width());
    m_height.SetValueDirect(other.height());
    m_text.SetValueDirect(other.text());
}

bool TextBox::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* TextBox::Clone() const
{
    return serialization::Create<TextBox>(*this);
}

} // namespace hl::presentation
