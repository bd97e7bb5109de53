#include "jovxml/ISO8601DateTimeAlphabet.h"

#include "jovsys/jov_logging.h"

namespace jov {

int Iso8601DateTimeAlphabet::IndexOf(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') {
        return ch - u'0';
    }
    switch (ch) {
    case u':':
        return 10;
    case u'T':
        return 11;
    case u'Z':
        return 12;
    case u'-':
        return 13;
    case u'+':
        return 14;
    default:
        break;
    }
    jov_logging::DbgChk("ISO8601DateTimeAlphabet", __LINE__, "");
    return -1;
}

} // namespace jov
