#pragma once

// The expat parser with wide text: element names, attribute maps and
// character data are converted from UTF-8, and the names of the open
// elements are kept on a stack.

#include "jov_traits.h"
#include "jovtext/JovString.h"
#include "jovxml/XmlExpatParser.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jov {

class XmlExpatStrParser : public XmlExpatParser {
public:
    // Also empties the name stack.
    void Reset(const char* encoding) override;

    void OnStartElement(const char* name, const char** attributes) override;
    void OnNumberedStartElement(const char* name, std::uint32_t number, const char** attributes) override;
    void OnNameNumbering() override { m_numbered.clear(); }
    void OnEndElement(const char* name) override;
    void OnCharacterData(const char* text, int length) override;

    virtual void StartElement(const jov_text::CJovStringW& name, const XmlAttributeMap& attributes) = 0;
    virtual void EndElement(const jov_text::CJovStringW& name) = 0;
    virtual void CharacterData(const jov_text::CJovStringW& text) = 0;

    // The names of the open elements, innermost last.
    const std::vector<jov_text::CJovStringW>& GetNameStack() const { return m_names; }

    // Event text as a wide string; the empty string when it is not UTF-8.
    static jov_text::CJovStringW Utf8ToWide(const char* text, int length);

protected:
    // Character data known to be white space of at most 64 bytes: shared
    // without looking at it again.
    void OnBlankData(const char* text, int length)
    {
        CharacterData(SharedWide(std::string_view(text, std::size_t(length))));
    }

    // The attributes StartElement was given, open to be moved from when they
    // are this parser's own map of the element being opened; null for any
    // other map. Moving them out leaves nothing this parser needs.
    XmlAttributeMap* MovableAttributes(const XmlAttributeMap& given)
    {
        return &given == &m_opening ? &m_opening : nullptr;
    }

private:
    // The wide text of element and attribute names, and of short white space
    // between elements: a document repeats few of them, so each is converted
    // once and then shared.
    const jov_text::CJovStringW& SharedWide(std::string_view text);

    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    // Recently used shared texts by a cheap hash in front of the map, which
    // holds them all.
    struct RecentText {
        std::string text;
        jov_text::CJovStringW wide;
    };
    static constexpr std::size_t recentCount = 512;

    // The name goes on the stack before the attributes are converted.
    void StartNamed(const jov_text::CJovStringW& wideName, const char** attributes);

    std::vector<jov_text::CJovStringW> m_names;
    // The wide names of a tape by their numbers, empty where not seen yet.
    std::vector<jov_text::CJovStringW> m_numbered;
    // The attributes of the element being opened.
    XmlAttributeMap m_opening;
    std::unordered_map<std::string, jov_text::CJovStringW, ViewHash, std::equal_to<>> m_shared;
    std::array<RecentText, recentCount> m_recent;
};

} // namespace jov
