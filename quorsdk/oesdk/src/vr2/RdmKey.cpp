/*
 * Turns a text into base64 that can stand in a path or a query: EncodeRdmKey encodes the bytes and
 * hands the result to PathSafeBase64.
 */
#include "vr2/RdmKey.h"

#include "jovtext/jov_base64.h"

namespace jov::cloud::vr2 {

std::string PathSafeBase64(const std::string& base64)
{
    std::size_t end = base64.size();
    while (end > 0 && base64[end - 1] == '=')
        --end;
    std::string out;
    out.reserve(end + 8);
    // For example, "ab+/==" comes out as "ab%2B%2F".
    for (std::size_t i = 0; i < end; ++i) {
        if (base64[i] == '+')
            out += "%2B";
        else if (base64[i] == '/')
            out += "%2F";
        else
            out += base64[i];
    }
    return out;
}

std::string EncodeRdmKey(const std::string& text)
{
    if (text.empty())
        return {};
    std::string encoded(jov::base64EncodedSize(text.size()), '\0');
    if (!jov::base64Encode(text.data(), text.size(), encoded.data(), encoded.size()))
        return {};
    // Base64 text holds no null character, so the first one marks its end.
    encoded.resize(encoded.find('\0'));
    return PathSafeBase64(encoded);
}

} // namespace jov::cloud::vr2
