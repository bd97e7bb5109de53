/*
 * Maps a character to its index by range arithmetic; IndexOf and Holds both go through Find, so
 * the three agree on the alphabet.
 */
#include "jovxml/XmlTagAlphabet.h"

#include "jovsys/jov_logging.h"

namespace jov {

int XmlTagAlphabet::Find(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') {
        return ch - u'0';
    }
    if (ch == u':') {
        return 10;
    }
    if (ch >= u'A' && ch <= u'Z') {
        return 11 + (ch - u'A');
    }
    if (ch >= u'a' && ch <= u'z') {
        // 'c' gives 37 + 2 = 39.
        return 37 + (ch - u'a');
    }
    if (ch == u'_') {
        return 63;
    }
    return -1;
}

int XmlTagAlphabet::IndexOf(char16_t ch)
{
    const int index = Find(ch);
    if (index < 0) {
        jov_logging::DbgChk("XmlTagAlphabet", __LINE__, "");
    }
    return index;
}

bool XmlTagAlphabet::Holds(const jov_text::CJovStringW& name)
{
    // An empty name passes, as the loop finds nothing to reject.
    const char16_t* text = name.GetString();
    for (int i = 0; i < name.GetLength(); ++i) {
        if (Find(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace jov
