/*
 * Implements the page set-up object: its class id, construction, copying, and access to the six
 * header and footer texts. The texts live in six separate properties, and GetHeader and SetHeader
 * both reach them through the index that HeaderIndex computes, so their two switches must keep the
 * same numbering. Clone goes through the copy constructor, which carries the properties over one
 * by one.
 */
#include "presentation/PrintSettings.h"

#include "serialization/StringConversion.h"
#include "utils/Exception.h"

namespace hl::presentation {

const boost::uuids::uuid& PrintSettings::ClassId()
{
    // Parsed on the first call only; the reference returned stays valid for the rest of the
    // program.
    static const boost::uuids::uuid id = serialization::ParseUuid("8e101255-e247-4ecd-81df-b8ba232fa0df");
    return id;
}

PrintSettings::PrintSettings(domain::Object* parent)
    : domain::Object(parent)
{
}

PrintSettings::PrintSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

PrintSettings::PrintSettings(const PrintSettings& other)
    : domain::Object(other)
{
    // Each property has to be listed here. One left out would keep its default from the header in
    // every clone, for example a magnification of 1.0 in place of the value set.
    m_layoutPageSizeWidth.SetValueDirect(other.m_layoutPageSizeWidth.GetValueRef());
    m_layoutPageSizeHeight.SetValueDirect(other.m_layoutPageSizeHeight.GetValueRef());
    m_layoutPageOrientation.SetValueDirect(other.m_layoutPageOrientation.GetValueRef());
    m_layoutPageMarginsLeft.SetValueDirect(other.m_layoutPageMarginsLeft.GetValueRef());
    m_layoutPageMarginsTop.SetValueDirect(other.m_layoutPageMarginsTop.GetValueRef());
    m_layoutPageMarginsRight.SetValueDirect(other.m_layoutPageMarginsRight.GetValueRef());
    m_layoutPageMarginsBottom.SetValueDirect(other.m_layoutPageMarginsBottom.GetValueRef());
    m_horizontalScaling.SetValueDirect(other.m_horizontalScaling.GetValueRef());
    m_verticalScaling.SetValueDirect(other.m_verticalScaling.GetValueRef());
    m_rasterizationQuality.SetValueDirect(other.m_rasterizationQuality.GetValueRef());
    m_useCustomViewRect.SetValueDirect(other.m_useCustomViewRect.GetValueRef());
    m_customViewRectLeft.SetValueDirect(other.m_customViewRectLeft.GetValueRef());
    m_customViewRectTop.SetValueDirect(other.m_customViewRectTop.GetValueRef());
    m_customViewRectRight.SetValueDirect(other.m_customViewRectRight.GetValueRef());
    m_customViewRectBottom.SetValueDirect(other.m_customViewRectBottom.GetValueRef());
    m_headerLeft.SetValueDirect(other.m_headerLeft.GetValueRef());
    m_headerCenter.SetValueDirect(other.m_headerCenter.GetValueRef());
    m_headerRight.SetValueDirect(other.m_headerRight.GetValueRef());
    m_footerLeft.SetValueDirect(other.m_footerLeft.GetValueRef());
    m_footerCenter.SetValueDirect(other.m_footerCenter.GetValueRef());
    m_footerRight.SetValueDirect(other.m_footerRight.GetValueRef());
    m_printLegendPage.SetValueDirect(other.m_printLegendPage.GetValueRef());
    m_magnification.SetValueDirect(other.m_magnification.GetValueRef());
}

bool PrintSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* PrintSettings::Clone() const
{
    return serialization::Create<PrintSettings>(*this);
}

int PrintSettings::HeaderIndex(HeaderType type, HeaderPosition position)
{
    // Without this test a bad pair could land on another text: type 0 with position 3 would give
    // index 3, the left footer.
    if ((type != Header && type != Footer) || (position != Left && position != Center && position != Right)) {
        HL_ASSERT(false);
    }
    // Three positions per type, so the center footer is 1 * 3 + 1 = 4.
    return type * 3 + position;
}

const std::string& PrintSettings::GetHeader(HeaderType type, HeaderPosition position) const
{
    switch (HeaderIndex(type, position)) {
    case 0:
        return m_headerLeft.GetValueRef();
    case 1:
        return m_headerCenter.GetValueRef();
    case 2:
        return m_headerRight.GetValueRef();
    case 3:
        return m_footerLeft.GetValueRef();
    case 4:
        return m_footerCenter.GetValueRef();
    // Index 5, the right footer. As the default branch it also gives every path a return value.
    default:
        return m_footerRight.GetValueRef();
    }
}

void PrintSettings::SetHeader(HeaderType type, HeaderPosition position, const std::string& text)
{
    // Through the properties: an unchanged text records nothing.
    switch (HeaderIndex(type, position)) {
    case 0:
        m_headerLeft.SetValueImpl(text);
        break;
    case 1:
        m_headerCenter.SetValueImpl(text);
        break;
    case 2:
        m_headerRight.SetValueImpl(text);
        break;
    case 3:
        m_footerLeft.SetValueImpl(text);
        break;
    case 4:
        m_footerCenter.SetValueImpl(text);
        break;
    // Index 5 again, matching the default branch of GetHeader.
    default:
        m_footerRight.SetValueImpl(text);
        break;
    }
}

} // namespace hl::presentation
