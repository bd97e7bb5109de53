#include "jovtext/jov_strlist.h"

namespace jov_text {

bool FindString(const CJovStringWList& list, const CJovStringW& text, int* index)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].View() == text.View()) {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool SplitString(const char16_t* text, CJovStringWList& list, char16_t separator, const char16_t* refused)
{
    const CJovStringW whole(text);
    const int length = whole.GetLength();
    const bool checkRefused = refused && *refused;
    int start = 0;
    while (start <= length) {
        int end = whole.Find(separator, start);
        if (end < 0)
            end = length;
        CJovStringW field = whole.Mid(start, end - start);
        field.Trim();
        field.Remove(u'\r');
        field.Remove(u'\n');
        if (checkRefused) {
            for (const char16_t* r = refused; *r; ++r) {
                if (field.Find(*r) >= 0)
                    return false;
            }
        }
        list.push_back(field);
        start = end + 1;
    }
    return true;
}

} // namespace jov_text
