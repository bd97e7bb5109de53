#include "jovtext/text_traits.h"

#include "jovsys/jov_logging.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cstring>

namespace jov::text_traits {
namespace {

// Linux has no system code page of its own: the system text is UTF-8.
bool IsUtf8(CodePageEnum codePage)
{
    return codePage == cpUtf8 || codePage == cpSystem;
}

// The error code Windows gives for a code page it cannot convert.
constexpr unsigned invalidParameter = 87;

int NarrowLength(const char* text, int count)
{
    const void* zero = std::memchr(text, 0, std::size_t(count));
    return zero != nullptr ? int(static_cast<const char*>(zero) - text) : count;
}

// Copies at most the capacity, stopping after the first zero; the result is
// the number of characters before it.
template <class C>
int CopyUpToZero(C* destination, int capacity, const C* source, int count)
{
    const int n = std::min(count, capacity);
    for (int i = 0; i < n; ++i) {
        destination[i] = source[i];
        if (source[i] == 0) {
            return i;
        }
    }
    return n;
}

} // namespace

int getConvertedLengthImpl(const char* text, int count, CodePageEnum codePage)
{
    if (count == 0 || text == nullptr) {
        return 0;
    }
    if (IsUtf8(codePage)) {
        return decodeUtf8(nullptr, 0, text, count);
    }
    const int length = count < 0 ? int(std::strlen(text)) : NarrowLength(text, count);
    QTextCodec* codec = codecForCodePage(codePage);
    const int units = (codec != nullptr && length > 0) ? int(codec->toUnicode(text, length).size()) : 0;
    if (units == 0) {
        jov_logging::LogMessage("%s err code: %u", __PRETTY_FUNCTION__, invalidParameter);
    }
    return units;
}

int getConvertedLengthImpl(const char16_t* text, int count, CodePageEnum codePage)
{
    if (count == 0 || text == nullptr) {
        return 0;
    }
    if (IsUtf8(codePage)) {
        return encodeUtf8(nullptr, 0, text, count);
    }
    QTextCodec* codec = codecForCodePage(codePage);
    if (codec == nullptr) {
        return 0;
    }
    if (count < 0) {
        count = int(std::char_traits<char16_t>::length(text));
    }
    return int(codec->fromUnicode(reinterpret_cast<const QChar*>(text), count).size());
}

int convertImpl(char16_t* destination, int capacity, const char* text, int count, CodePageEnum codePage)
{
    if (IsUtf8(codePage)) {
        return decodeUtf8(destination, capacity, text, count);
    }
    QTextCodec* codec = codecForCodePage(codePage);
    if (codec == nullptr || text == nullptr || count == 0) {
        return 0;
    }
    const QString units = codec->toUnicode(text, count < 0 ? int(std::strlen(text)) : count);
    return CopyUpToZero(destination, capacity, reinterpret_cast<const char16_t*>(units.utf16()), int(units.size()));
}

int convertImpl(char* destination, int capacity, const char16_t* text, int count, CodePageEnum codePage)
{
    if (IsUtf8(codePage)) {
        return encodeUtf8(destination, capacity, text, count);
    }
    QTextCodec* codec = codecForCodePage(codePage);
    if (codec == nullptr || text == nullptr || count == 0) {
        return 0;
    }
    if (count < 0) {
        count = int(std::char_traits<char16_t>::length(text));
    }
    const QByteArray bytes = codec->fromUnicode(reinterpret_cast<const QChar*>(text), count);
    return CopyUpToZero(destination, capacity, bytes.constData(), int(bytes.size()));
}

// The given characters must equal the start of a table name; the first such
// name wins, so a prefix of an earlier name (or an empty name) matches it.
CodePageEnum codePageFromName(const char* name, int length)
{
    if (name == nullptr) {
        return cpSystem;
    }
    if (length < 0) {
        length = int(std::strlen(name));
    }
    static constexpr struct {
        const char* name;
        CodePageEnum codePage;
    } table[] = {
        {"ISO-8859-1", 28591},  {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},  {"ISO-8859-4", 28594},
        {"ISO-8859-5", 28595},  {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},  {"ISO-8859-8", 28598},
        {"ISO-8859-9", 28599},  {"ISO-8859-10", 28600}, {"ISO-8859-11", 28601}, {"ISO-8859-13", 28603},
        {"ISO-8859-14", 28604}, {"ISO-8859-15", 28605}, {"ISO-8859-16", 28606}, {"UTF-8", cpUtf8},
        {"UTF-16", cpUtf16},    {"UTF-32", cpUtf32},    {"Shift-JIS", cpShiftJis},
    };
    for (const auto& entry : table) {
        if (std::size_t(length) <= std::strlen(entry.name) && std::memcmp(name, entry.name, std::size_t(length)) == 0) {
            return entry.codePage;
        }
    }
    return cpSystem;
}

QTextCodec* codecForCodePage(CodePageEnum codePage)
{
    int mib = 0;
    if (codePage == cpSystem) {
        return QTextCodec::codecForLocale();
    } else if (codePage == cpOem) {
        mib = 2086; // IBM866
    } else if (codePage == cpShiftJis) {
        mib = 17;
    } else if (codePage >= 28591 && codePage <= 28600) {
        mib = 4 + (codePage - 28591); // ISO-8859-1 .. ISO-8859-10
    } else if (codePage == 28601) {
        mib = 2259; // TIS-620
    } else if (codePage >= 28603 && codePage <= 28606) {
        mib = 109 + (codePage - 28603); // ISO-8859-13 .. ISO-8859-16
    } else if (codePage == cpUtf8) {
        mib = 106;
    } else {
        return nullptr;
    }
    return QTextCodec::codecForMib(mib);
}

} // namespace jov::text_traits
