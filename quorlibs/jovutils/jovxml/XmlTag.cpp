/*
 * Keeps attributes as name and value pairs and hands them back by index; problems go to
 * XmlWriter::Report as warnings, which do not throw, so both calls carry on.
 */
#include "jovxml/XmlTag.h"

#include "jovxml/XmlWriter.h"

using jov_text::CJovStringW;

void XmlTag::AddAttribute(const CJovStringW& name, const CJovStringW& value)
{
    if (name.IsEmpty()) {
        XmlWriter::Report(__FILE__, __LINE__, true,
                          jov_text::Format(u"Attribute name for tag %s is empty", m_name.GetString()));
    }
    m_attributes.emplace_back(name, value);
}

bool XmlTag::GetAttribute(int index, CJovStringW& name, CJovStringW& value) const
{
    if (index < 0 || index >= GetAttributeCount()) {
        XmlWriter::Report(
            __FILE__, __LINE__, true,
            jov_text::Format(u"Attribute index %d is not valid for element %s", index, m_name.GetString()));
        // Cleared so that values from an earlier index cannot pass for this one's.
        name.Empty();
        value.Empty();
        return false;
    }
    name = m_attributes[std::size_t(index)].first;
    value = m_attributes[std::size_t(index)].second;
    return true;
}
