#pragma once

// The single-byte encodings that the XML readers accept beyond expat's own:
// "Windows-1252", "Windows-1251" and "ISO-8859-2", the name in any case.

#include <expat.h>

namespace jov {

// Fills expat's byte map for one of the three encodings (a byte that the
// encoding leaves undefined is -1, which fails the parse where it appears);
// false, leaving `info` alone, for any other name.
bool FillSingleByteEncoding(const char* name, XML_Encoding* info);

} // namespace jov
