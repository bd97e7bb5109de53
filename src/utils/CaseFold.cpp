#include "utils/CaseFold.h"

#include "utils/Exception.h"

#include <boost/numeric/conversion/converter_policies.hpp>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hl::utils {

std::string FoldCase(std::string_view utf8)
{
    const bool ascii
        = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        // The common case, without a round trip through UTF-16.
        std::string result(utf8);
        for (char& c : result) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return result;
    }
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        HL_THROW(boost::numeric::positive_overflow());
    }
    icu::UnicodeString unicode
        = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

} // namespace hl::utils
