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
    // Ids, numbers and words are short and ASCII: widened in place, without
    // the measuring pass of the general conversion.
    constexpr int asciiMax = 64;
    if (length <= asciiMax) {
        char16_t wide[asciiMax];
        int i = 0;
        for (; i < length && static_cast<unsigned char>(text[i]) < 0x80; ++i) {
            wide[i] = static_cast<char16_t>(text[i]);
        }
        if (i == length) {
            return CJovStringW(wide, length);
        }
    }
    return CJovStringW(text, length, jov::text_traits::cpUtf8);
}

void XmlExpatStrParser::Reset(const char* encoding)
{
    XmlExpatParser::Reset(encoding);
    m_names.clear();
}

namespace {

// Texts longer than this are converted every time.
constexpr std::size_t sharedTextMax = 64;
// The shared texts are dropped once there are this many: a document with
// ever new names costs conversions, not memory.
constexpr std::size_t sharedTextCount = 4096;

bool IsXmlWhiteSpace(std::string_view text)
{
    for (const char ch : text) {
        if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

const CJovStringW& XmlExpatStrParser::SharedWide(std::string_view text)
{
    // A few characters from both ends and the middle tell most names apart.
    const std::size_t length = text.size();
    std::size_t hash = length * 131;
    if (length > 0) {
        hash += std::size_t(static_cast<unsigned char>(text[length - 1])) * 31 +
                std::size_t(static_cast<unsigned char>(text[length / 2])) * 7 +
                std::size_t(static_cast<unsigned char>(text[length / 3]));
    }
    RecentText& recent = m_recent[hash % recentCount];
    if (recent.text == text) {
        return recent.wide;
    }
    auto found = m_shared.find(text);
    if (found == m_shared.end()) {
        if (m_shared.size() >= sharedTextCount) {
            m_shared.clear();
        }
        found = m_shared.emplace(std::string(text), Utf8ToWide(text.data(), int(text.size()))).first;
    }
    recent.text.assign(text);
    recent.wide = found->second;
    return recent.wide;
}

void XmlExpatStrParser::OnStartElement(const char* name, const char** attributes)
{
    StartNamed(name != nullptr ? SharedWide(name) : CJovStringW(), attributes);
}

void XmlExpatStrParser::OnNumberedStartElement(const char* name, std::uint32_t number, const char** attributes)
{
    if (number >= m_numbered.size()) {
        m_numbered.resize(std::size_t(number) + 1);
    }
    CJovStringW& wideName = m_numbered[number];
    if (wideName.IsEmpty()) {
        wideName = SharedWide(name);
    }
    StartNamed(wideName, attributes);
}

void XmlExpatStrParser::StartNamed(const CJovStringW& wideName, const char** attributes)
{
    // On the stack first: the shared text it may be is replaced while the
    // attributes are converted.
    m_names.push_back(wideName);
    XmlAttributeMap& map = m_opening;
    map.clear();
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        if (pair[1] == nullptr) {
            jov_logging::DbgChk("XmlExpatParser", __LINE__, "");
            break;
        }
        // emplace keeps the first value of a repeated name.
        map.emplace(SharedWide(pair[0]), Utf8ToWide(pair[1], int(std::strlen(pair[1]))));
    }
    StartElement(m_names.back(), map);
    map.clear();
}

void XmlExpatStrParser::OnEndElement(const char* name)
{
    // Expat checks that the end tag closes the innermost open element.
    if (!m_names.empty()) {
        EndElement(m_names.back());
    } else {
        EndElement(name != nullptr ? SharedWide(name) : CJovStringW());
    }
    if (!m_names.empty()) {
        m_names.pop_back();
    }
}

void XmlExpatStrParser::OnCharacterData(const char* text, int length)
{
    if (text != nullptr && length > 0 && std::size_t(length) <= sharedTextMax &&
        IsXmlWhiteSpace(std::string_view(text, std::size_t(length)))) {
        CharacterData(SharedWide(std::string_view(text, std::size_t(length))));
        return;
    }
    CharacterData(Utf8ToWide(text, length));
}

} // namespace jov
