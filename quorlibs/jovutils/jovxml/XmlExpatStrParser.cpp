#include "jovxml/XmlExpatStrParser.h"

#include "jovsys/jov_logging.h"

#include <cstring>

namespace jov {

using jov_text::CJovStringW;

CJovStringW XmlExpatStrParser::Utf8ToWide(const char* text, int length)
{
    if (text == nullptr || length <= 0) {
        return {};
    }
    return CJovStringW(text, length, jov::text_traits::cpUtf8);
}

void XmlExpatStrParser::Reset(const char* encoding)
{
    XmlExpatParser::Reset(encoding);
    m_names.clear();
}

void XmlExpatStrParser::OnStartElement(const char* name, const char** attributes)
{
    const CJovStringW wideName = Utf8ToWide(name, name != nullptr ? int(std::strlen(name)) : 0);
    XmlAttributeMap map;
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        if (pair[1] == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            break;
        }
        // emplace keeps the first value of a repeated name.
        map.emplace(Utf8ToWide(pair[0], int(std::strlen(pair[0]))), Utf8ToWide(pair[1], int(std::strlen(pair[1]))));
    }
    m_names.push_back(wideName);
    StartElement(wideName, map);
}

void XmlExpatStrParser::OnEndElement(const char* name)
{
    EndElement(Utf8ToWide(name, name != nullptr ? int(std::strlen(name)) : 0));
    if (!m_names.empty()) {
        m_names.pop_back();
    }
}

void XmlExpatStrParser::OnCharacterData(const char* text, int length)
{
    CharacterData(Utf8ToWide(text, length));
}

} // namespace jov
