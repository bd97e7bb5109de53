#pragma once

// Number parsing of coordinate-system parts: the decimals a projection
// parameter is written with, the value count a correction table's passport
// declares, and the node values of a table's text.

#include "jovxml/XmlTextBuffer.h"

#include <cstdint>
#include <string_view>

namespace jov::ie::cs_utils {

class IDexCsUnitsInterface;
struct TablePassport;

// A limit, step or mean position of a lattice by its kind: geographic ones
// into degrees from the owner's latitude and longitude unit, grid ones into
// metres from its linear unit; any other kind as written.
double ConvertLatticeValue(double value, int kind, const IDexCsUnitsInterface& units);

// Digits after the decimal point and before an exponent, less the exponent,
// never below 0: "12.500" 3, "1.25e1" 1, "1.5e-3" 4, "12" 0. White space at
// both ends is ignored.
int CountDecimals(std::u16string_view text);

// (A + 1)(B + 1) times the data dimension, where A and B are the intervals
// along each axis rounded to the nearest node, computed in 64 bits; -1 when
// a step is 0, negative or not a number or the extent gives no node.
std::int64_t DeclaredValueCount(const TablePassport& passport);

// The most values a text of that length can hold: one character each and a
// separator between two.
inline std::int64_t MostValuesInText(std::int64_t length)
{
    return length <= 0 ? 0 : (length + 1) / 2;
}

// Reads the numbers of the text, split at runs of tab, line feed, carriage
// return and space, into `values` until `limit` are stored; a token that does
// not start with a number gives 0. Returns the count stored. With no output
// the tokens are only counted, up to the limit.
std::int64_t ParseTableValues(const XmlTextBuffer& text, double* values, std::int64_t limit);

// The leading decimal number of a token as the C library reads it: 0 when
// the token does not start with one.
double ParseLeadingNumber(std::u16string_view token);

} // namespace jov::ie::cs_utils
