#include "zip_entry_path.h"

#include <string_view>

bool IsSafeEntryPath(const char16_t* name)
{
    if (!name)
        return true;
    const std::u16string_view text(name);
    if (!text.empty() && (text[0] == u'/' || text[0] == u'\\'))
        return false;
    if (text.size() >= 2 && text[1] == u':')
        return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (text.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}
