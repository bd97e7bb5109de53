#pragma once

// The floor of the XML figures: expat with handlers that do nothing.

#include <expat.h>

namespace hl::bench {

inline void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL NoEnd(void*, const XML_Char*) {}
inline void XMLCALL NoText(void*, const XML_Char*, int) {}

inline void SetEmptyHandlers(XML_Parser parser)
{
    XML_SetElementHandler(parser, &NoStart, &NoEnd);
    XML_SetCharacterDataHandler(parser, &NoText);
}

} // namespace hl::bench
