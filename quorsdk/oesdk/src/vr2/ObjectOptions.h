#pragma once

#include "vr2/PropertyValues.h"

#include <string>

namespace jov::cloud::vr2 {

class IVeyra2Sites;

// The text of the empty choice of an optional record choice.
inline constexpr char16_t NoItemSelectedText[] = u"-- No item selected --";

// Replaces the options of `target` with the site's cached records of
// `dataType` that are not archived (only folders with `foldersOnly`), keyed
// by id and shown by path, in ascending order of the shown text (equal texts
// in cache order), with the empty choice first among them when `allowNone`.
// A value that names none of them is cleared, or becomes the first option
// when no empty choice is allowed.
void FillObjectOptions(const std::u16string& dataType, jov_option_string& target, IVeyra2Sites* sites,
                       bool allowNone, bool foldersOnly);

} // namespace jov::cloud::vr2
