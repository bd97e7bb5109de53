#pragma once

// The floor of the XML figures: expat with handlers that do nothing.

#include <expat.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace hl::bench {

inline void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL NoEnd(void*, const XML_Char*) {}
inline void XMLCALL NoText(void*, const XML_Char*, int) {}

inline void SetEmptyHandlers(XML_Parser parser)
{
    XML_SetElementHandler(parser, &NoStart, &NoEnd);
    XML_SetCharacterDataHandler(parser, &NoText);
}

// Parses the text in chunks of 64 KiB with the empty handlers; false when
// it is not well-formed.
inline bool ParseWithEmptyHandlers(std::string_view text)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    SetEmptyHandlers(parser);
    constexpr std::size_t chunk = 1 << 16;
    bool parsed = true;
    for (std::size_t offset = 0; parsed && offset < text.size(); offset += chunk) {
        const std::size_t count = std::min(chunk, text.size() - offset);
        parsed = XML_Parse(parser, text.data() + offset, static_cast<int>(count), offset + count == text.size())
            != XML_STATUS_ERROR;
    }
    XML_ParserFree(parser);
    return parsed;
}

} // namespace hl::bench
