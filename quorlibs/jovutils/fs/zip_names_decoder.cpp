#include "zip_names_decoder.h"

#include "cp437.h"
#include "utf_lenient.h"
#include "jovsys/jov_logging.h"

#include <stdexcept>

namespace {

struct CodeKey
{
    std::uint32_t key;
    int length;
};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The key of the UTF-8 sequence at `p`: ASCII bytes are their own key, two-byte
// sequences give their code point, three-byte sequences keep their whole lead
// byte so that their keys lie above every two-byte key.
CodeKey codeKeyAt(const unsigned char* p)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF && isContinuation(p[1]))
        return {std::uint32_t(lead & 0x1F) * 64 + (p[1] & 0x3F), 2};
    if (lead >= 0xE1 && lead <= 0xEC && isContinuation(p[1]) && isContinuation(p[2]))
        return {std::uint32_t(lead) * 4096 + std::uint32_t(p[1] & 0x3F) * 64 + (p[2] & 0x3F), 3};
    throw std::invalid_argument("U8_NEXT");
}

} // namespace

ZipNamesDecoder::ZipNamesDecoder()
{
    for (int b = 1; b <= 255; ++b) {
        const char16_t unit = char16_t(jov::fs::cp437ToUnicode(std::uint8_t(b)));
        const std::string utf8 = jov::fs::utf16ToUtf8Lenient(&unit, 1);
        m_codes[codeKeyAt(reinterpret_cast<const unsigned char*>(utf8.c_str())).key] =
            static_cast<unsigned char>(b);
    }
}

int ZipNamesDecoder::ReencodeToCp437(const char* bytes, char* buffer, std::size_t bufferSize) const
{
    if (!bytes)
        return -3;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    bool multiByte = false;
    for (const unsigned char* p = text; *p; ++p)
        multiByte = multiByte || isContinuation(*p);
    if (!multiByte)
        return 2;

    std::size_t out = 0;
    bool threeByte = false;
    try {
        for (const unsigned char* p = text; *p;) {
            const CodeKey code = codeKeyAt(p);
            const auto found = m_codes.find(code.key);
            const unsigned char byte = found == m_codes.end() ? 0 : found->second;
            if (out >= bufferSize)
                return -1;
            if (byte == 0) {
                buffer[out] = 0;
                return 3;
            }
            buffer[out++] = char(byte);
            threeByte = threeByte || code.length == 3;
            p += code.length;
        }
    } catch (const std::invalid_argument&) {
        return -2;
    }
    if (out >= bufferSize)
        return -1;
    buffer[out] = 0;
    return threeByte ? 1 : 0;
}

void ZipNamesDecoder::AddName(const char* bytes, std::size_t length)
{
    if (m_failed)
        return;
    std::string stored(bytes, length);
    if (length == 0) {
        m_storedNames.push_back(stored);
        m_decodedNames.push_back(stored);
        return;
    }
    m_buffer.assign(3 * length + 2, 0);
    const int result = ReencodeToCp437(stored.c_str(), m_buffer.data(), m_buffer.size());
    switch (result) {
    case 0:
    case 1:
        m_threeByte = m_threeByte || result == 1;
        m_decodedNames.emplace_back(m_buffer.data());
        break;
    case 2:
        m_decodedNames.push_back(stored);
        break;
    case 3:
        m_unmappable = true;
        m_decodedNames.push_back(stored);
        break;
    default:
        m_failed = true;
        m_decodedNames.push_back(stored);
        break;
    }
    m_storedNames.push_back(std::move(stored));
}

bool ZipNamesDecoder::UseDecodedNames() const
{
    if (m_storedNames.size() != m_decodedNames.size())
        jov_logging::DbgChk(__FILE__, __LINE__, "");
    return !m_failed && m_threeByte && !m_unmappable;
}
