/*
 * Reads a column's cell from an object, trying the remembered property position first, then a
 * search by name, and last the object's own lookup, which also serves dotted paths.
 */
#include "presentation/ReportColumnReader.h"

#include "serialization/Property.h"
#include "serialization/PropertyTable.h"

#include <cstring>
#include <utility>

namespace hl::presentation {

ReportColumnReader::ReportColumnReader(std::string name)
    : m_name(std::move(name))
    , m_isPath(m_name.find('.') != std::string::npos)
{
}

domain::Value ReportColumnReader::Read(const domain::Object& object)
{
    if (!m_isPath) {
        const auto& properties = object.GetProperties().GetList();
        if (m_position && *m_position < properties.size()
            && std::strcmp(properties[*m_position]->GetName(), m_name.c_str()) == 0) {
            return domain::ToValue(properties[*m_position]->GetValue());
        }
        for (std::size_t i = 0; i < properties.size(); ++i) {
            if (std::strcmp(properties[i]->GetName(), m_name.c_str()) == 0) {
                m_position = i;
                return domain::ToValue(properties[i]->GetValue());
            }
        }
    }
    return domain::ToValue(object.GetPropertyValue(m_name));
}

} // namespace hl::presentation
