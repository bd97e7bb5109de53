#pragma once

// Test helper: the units of an SDK string, for comparison with literals.

#include "jovtext/JovString.h"

#include <string>

namespace jov::test {

inline std::u16string Units(const jov_text::CJovStringW& s)
{
    return std::u16string(s.View());
}

} // namespace jov::test
