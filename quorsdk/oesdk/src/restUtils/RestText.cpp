#include "RestText.h"

#include "fs/utf_lenient.h"
#include "jovtext/text_traits.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace jov::cloud {

namespace {

constexpr std::size_t CodePageWindow = 300;

// The name after pattern, up to the next double quote inside the window.
bool FindQuotedName(std::string_view window, std::string_view pattern, std::string_view& name)
{
    for (std::size_t at = window.find(pattern); at != std::string_view::npos;
         at = window.find(pattern, at + 1)) {
        const std::size_t start = at + pattern.size();
        const std::size_t end = window.find('"', start);
        if (end == std::string_view::npos)
            return false;
        name = window.substr(start, end - start);
        return true;
    }
    return false;
}

} // namespace

int FindResponseCodePage(const std::uint8_t* body, std::size_t size)
{
    const std::string_view window(reinterpret_cast<const char*>(body), std::min(size, CodePageWindow));
    std::string_view name;
    if (!FindQuotedName(window, "encoding=\"", name) && !FindQuotedName(window, "charset=", name))
        return jov::text_traits::cpUtf8;
    return jov::text_traits::codePageFromName(name.data(), static_cast<int>(name.size()));
}

std::u16string DecodeResponseText(const std::uint8_t* body, std::size_t size)
{
    if (size == 0)
        return {};
    const char* bytes = reinterpret_cast<const char*>(body);
    const int codePage = FindResponseCodePage(body, size);
    if (codePage != jov::text_traits::cpUtf8 && size < std::size_t(INT32_MAX)) {
        const int count = static_cast<int>(size);
        const int length = jov::text_traits::getConvertedLengthImpl(bytes, count, codePage);
        if (length >= 0) {
            std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
            const int written = jov::text_traits::convertImpl(text.data(), length + 1, bytes, count, codePage);
            if (written >= 0) {
                text.resize(static_cast<std::size_t>(written));
                return text;
            }
        }
    }
    return jov::fs::utf8ToUtf16Lenient(bytes, size);
}

std::string MaskUrlSecrets(const std::string& url)
{
    const std::size_t query = url.find('?');
    if (query == std::string::npos)
        return url;
    const std::size_t fragment = url.find('#', query);
    const std::size_t queryEnd = fragment == std::string::npos ? url.size() : fragment;
    std::string masked = url.substr(0, query + 1);
    std::size_t at = query + 1;
    while (at <= queryEnd) {
        std::size_t end = url.find('&', at);
        if (end == std::string::npos || end > queryEnd)
            end = queryEnd;
        const std::string_view parameter(url.data() + at, end - at);
        const std::size_t equals = parameter.find('=');
        const std::string_view key = parameter.substr(0, equals);
        if (equals != std::string_view::npos && (key == "access_token" || key == "pin")) {
            masked.append(key);
            masked.append("=***");
        } else {
            masked.append(parameter);
        }
        if (end >= queryEnd)
            break;
        masked.push_back('&');
        at = end + 1;
    }
    masked.append(url, queryEnd, std::string::npos);
    return masked;
}

std::string ToUtf8(const std::u16string& text)
{
    return jov::fs::utf16ToUtf8Lenient(text.data(), text.size());
}

std::u16string FromUtf8(const std::string& text)
{
    return jov::fs::utf8ToUtf16Lenient(text.data(), text.size());
}

} // namespace jov::cloud
